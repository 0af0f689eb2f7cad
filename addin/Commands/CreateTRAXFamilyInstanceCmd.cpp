/*
 * Turns a family name and a type name into an action that places an instance, and records the same
 * choice as the current command data. ExecuteCommand checks the parameters, then the document,
 * then the family and its type; only when all of these hold does it create the action and save the
 * data, so a refused call leaves the saved data as it was.
 */
#include "Commands/CreateTRAXFamilyInstanceCmd.h"

#include <map>

#include "Actions/CreateTRAXFamilyInstanceAction.h"
#include "AddinCommon.h"
#include "vexa/Category.h"
#include "vexa/Document.h"
#include "vexa/ModelElements.h"
#include "vexa/Ui.h"

using namespace vexa;

namespace {

// Used both to register the command and as entry 4 of the saved data, so the two stay equal.
constexpr const wchar_t* kCommandId = L"zmCreateTRAXFamilyInstance";

}  // namespace

namespace vexa {

CreateTRAXFamilyInstanceCmd::CreateTRAXFamilyInstanceCmd() : VexaCommandBase(kCommandId, false) {}

bool CreateTRAXFamilyInstanceCmd::IsEnabled() const {
    return VexaCommandBase::IsEnabled() && CmdAvailibilityUtils::IsInProjectEnvironment() &&
           !CmdAvailibilityUtils::IsInAnimationEnvironment();
}

bool CreateTRAXFamilyInstanceCmd::IsVisible() const {
    return CmdAvailibilityUtils::IsInProjectEnvironment() && !CmdAvailibilityUtils::IsInAnimationEnvironment();
}

OwnerPtr<IAction> CreateTRAXFamilyInstanceCmd::ExecuteCommand(const CommandParameters& parameters) {
    // Exactly two parameters are accepted; an extra one is refused even when both names are
    // present.
    UI_WARN_AND_RETURN_UNLESS(parameters.size() == 2, nullptr, L"CreateTRAXFamilyInstanceCmd命令参数个数不正确");
    auto nameIt = parameters.find(L"FamilyName");
    UI_WARN_AND_RETURN_UNLESS(nameIt != parameters.end(), nullptr, L"所需的参数不存在");
    const std::wstring familyName = nameIt->second.AsWString();
    auto typeIt = parameters.find(L"FamilyType");
    UI_WARN_AND_RETURN_UNLESS(typeIt != parameters.end(), nullptr, L"所需的参数不存在");
    const std::wstring typeName = typeIt->second.AsWString();
    UI_WARN_AND_RETURN_UNLESS(!familyName.empty() && !typeName.empty(), nullptr,
                              L"CreateTRAXFamilyInstanceCmd命令参数值不正确");

    IUiDocumentViewManager* pUiDocumentViewManager = IUiDocumentViewManager::Get();
    UI_WARN_AND_RETURN_UNLESS(pUiDocumentViewManager, nullptr, L"pUiDocumentViewManager为空");
    IUiDocument* pCurrentUiDocument = pUiDocumentViewManager->GetCurrentUiDocument();
    UI_WARN_AND_RETURN_UNLESS(pCurrentUiDocument, nullptr, L"pCurrentUiDocument为空");
    IDocument* pDocument = pCurrentUiDocument->GetDbDocument();
    UI_WARN_AND_RETURN_UNLESS(pDocument, nullptr, L"文档为空");

    IFamily* pFamily = IFamily::GetFamilyByName(pDocument, familyName);
    // An unknown family and an unknown type of a known family end the same way. The family is
    // tested first because the type is looked up through it.
    UI_WARN_AND_RETURN_UNLESS(pFamily && pFamily->GetFamilyTypeByName(typeName), nullptr,
                              L"CreateTRAXFamilyInstanceCmd命令参数值不正确");
    const UniIdentity category = pFamily->GetBasicInformation()->GetCategoryUid();
    auto opAction =
        NewOwnerPtr<CreateTRAXFamilyInstanceAction>(pFamily->GetBasicInformation()->GetElementId(), typeName);

    std::map<int, std::wstring> data = {
        {1, familyName}, {2, typeName}, {3, category.GetGuidString()}, {4, kCommandId}};
    // Entry 5, the text "0", exists only for columns: a column family saves five entries and any
    // other family four.
    if (category == BuiltInCategoryUniIdentities::BICU_COLUMN) data[5] = std::to_wstring(0);
    SaveCurrentCommandData(data);
    return opAction;
}

}  // namespace vexa
