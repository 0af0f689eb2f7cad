/*
 * Starts the placement of point family instances, on a face or on a work plane. Both commands run
 * through one shared function and differ in the place mode, the saved command id and the warning
 * text. That function takes the family and type names from the parameters or from the stored data
 * of the last placement, checks them against the current document, stores them for the next call
 * and returns the tool that fits the UI in use.
 */
#include "Commands/CmdCreatePointFamilyInstance.h"

#include <functional>
#include <map>

#include "Actions/ActionCreatePointFamilyInstance.h"
#include "AddinCommon.h"
#include "Ryx/RyxActionCreatePointFamilyInstance.h"
#include "ryx/Ryx.h"
#include "vexa/Category.h"
#include "vexa/Document.h"
#include "vexa/ModelElements.h"
#include "vexa/Ui.h"

using namespace vexa;

namespace {

// The value under the key, or an empty one with a warning.
CommandParameterValue GetCmdParam(const CommandParameters& parameters, const std::wstring& key) {
    // After a missing key the caller goes on with the empty value, and the lookup of the family or
    // type by that name decides what follows.
    auto it = parameters.find(key);
    UI_WARN_AND_RETURN_UNLESS(it != parameters.end(), CommandParameterValue(), L"没有找到所需参数");
    return it->second;
}

// Unlike visibility, this leaves the family edit mode out of account, so in that mode the commands
// are hidden but still report themselves enabled.
bool IsPlacementEnabled() { return CmdAvailibilityUtils::IsInDocumentEnvironment(); }

bool IsPlacementVisible() {
    return CmdAvailibilityUtils::IsInDocumentEnvironment() && !FamilyCmdAvailibilityUtils::IsInFamilyEditMode();
}

/*! What both commands do: the names from the parameters (or the last placement's), the family
    and type checked, the data saved, the tool of the UI in use. */
OwnerPtr<IAction> StartPlacement(const CommandParameters& parameters, int placeMode, const std::wstring& commandId,
                                 const std::wstring& valueWarning,
                                 const std::function<std::wstring(int)>& lastCommandData,
                                 const std::function<void(const std::map<int, std::wstring>&)>& save) {
    std::wstring familyName;
    std::wstring typeName;
    // Only a call with no parameters at all uses the stored names. One that brings some other
    // parameter but no names gets the warnings of the lookup instead.
    if (parameters.empty()) {
        // Keys 1 and 2 must stay the same as in the save below, which stores the family name under
        // 1 and the type name under 2.
        familyName = lastCommandData(1);
        typeName = lastCommandData(2);
    } else {
        familyName = GetCmdParam(parameters, L"FamilyName").AsWString();
        typeName = GetCmdParam(parameters, L"FamilyType").AsWString();
    }
    IUiDocumentViewManager* pManager = IUiDocumentViewManager::Get();
    IUiDocument* pUIDoc = pManager ? pManager->GetCurrentUiDocument() : nullptr;
    UI_WARN_AND_RETURN_UNLESS(pUIDoc, nullptr, L"pUIDoc为空");
    IDocument* pDoc = pUIDoc->GetDbDocument();
    UI_WARN_AND_RETURN_UNLESS(pDoc, nullptr, L"pDoc为空");
    // The cast gives null for an unknown name and for a family of another class alike, so both end
    // in the same warning.
    auto* pFamily = dynamic_cast<Family*>(IFamily::GetFamilyByName(pDoc, familyName));
    UI_WARN_AND_RETURN_UNLESS(pFamily, nullptr, valueWarning);
    UI_WARN_AND_RETURN_UNLESS(pFamily->GetFamilyTypeByName(typeName), nullptr, valueWarning);
    // Saved only once both names are found in the document, so a call with a wrong name leaves the
    // last placement's data for the next call without parameters.
    save({{1, familyName},
          {2, typeName},
          {3, BuiltInCategoryUniIdentities::BICU_POINT_FAMILY.GetGuidString()},
          {4, commandId}});
    IElementBasicInformation* pBasicInformation = pFamily->GetBasicInformation();
    UI_WARN_AND_RETURN_UNLESS(pBasicInformation, nullptr, L"pBasicInformation为空");
    const ElementId familyId = pBasicInformation->GetElementId();
    // Either tool gets the same mode, family id and type name, so the choice of UI does not change
    // what is placed.
    if (ryx::RyxMainWindow::ryxEnabled())
        return NewOwnerPtr<RyxActionCreatePointFamilyInstance>(placeMode, familyId, typeName);
    return NewOwnerPtr<ActionCreatePointFamilyInstance>(placeMode, familyId, typeName);
}

}  // namespace

CmdCreatePointFamilyInstanceOnFace::CmdCreatePointFamilyInstanceOnFace()
    : VexaCommandBase(L"zmCreatePointFamilyInstanceOnFace", false) {}

bool CmdCreatePointFamilyInstanceOnFace::IsEnabled() const { return IsPlacementEnabled(); }

bool CmdCreatePointFamilyInstanceOnFace::IsVisible() const { return IsPlacementVisible(); }

OwnerPtr<IAction> CmdCreatePointFamilyInstanceOnFace::ExecuteCommand(const CommandParameters& parameters) {
    // Mode 0 stands for the face, 1 for the work plane. The lambdas let the shared function, which
    // is no member, reach the command data functions called from inside the class.
    return StartPlacement(parameters, 0, GetCommandId(), L"CmdSetOnePointInstanceOnFace命令参数值不正确",
                          [](int key) { return GetLastCommandData(key); },
                          [](const std::map<int, std::wstring>& data) { SaveCurrentCommandData(data); });
}

CmdCreatePointFamilyInstanceOnWrokplane::CmdCreatePointFamilyInstanceOnWrokplane()
    : VexaCommandBase(L"zmCreatePointFamilyInstanceOnWorkplane", false) {}

bool CmdCreatePointFamilyInstanceOnWrokplane::IsEnabled() const { return IsPlacementEnabled(); }

bool CmdCreatePointFamilyInstanceOnWrokplane::IsVisible() const { return IsPlacementVisible(); }

OwnerPtr<IAction> CmdCreatePointFamilyInstanceOnWrokplane::ExecuteCommand(const CommandParameters& parameters) {
    // Takes the same route as the face command, with mode 1 and its own id stored under key 4.
    return StartPlacement(parameters, 1, GetCommandId(), L"CmdSetOnePointInstanceOnWrokplane命令参数值不正确",
                          [](int key) { return GetLastCommandData(key); },
                          [](const std::map<int, std::wstring>& data) { SaveCurrentCommandData(data); });
}
