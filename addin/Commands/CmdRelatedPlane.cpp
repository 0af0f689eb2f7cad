/*
 * Four commands set or remove the related plane of selected elements. Three of them share
 * IsRelatedPlaneSelection for their availability: the general one forwards to the on-face command,
 * and the on-face and work-plane commands start the same tool in different modes. The removing
 * command starts no tool and edits the selected elements directly in one transaction. The
 * selection is the common input, read afresh on every availability query and execution, so nothing
 * is cached between them.
 */
#include "Commands/CmdRelatedPlane.h"

#include <vector>

#include "Actions/ActionSetupNewRelatedPlane.h"
#include "AddinCommon.h"
#include "tfam/Form.h"
#include "vexa/Category.h"
#include "vexa/Document.h"
#include "vexa/Instance.h"
#include "vexa/ReferenceElements.h"
#include "vexa/Shell.h"
#include "vexa/Ui.h"

using namespace vexa;

namespace {

// Gives null both without a document and for a reference whose element no longer exists; the
// callers skip such entries.
const IElement* SelectedElement(const IDocument* pDocument, const IGraphicsNodeReference& reference) {
    return pDocument ? pDocument->GetElement(reference.GetElementId()) : nullptr;
}

/*! The selection may go onto one related plane: only forms and point- or line-family instances,
    all on the same plane now. Missing elements are skipped. */
bool IsRelatedPlaneSelection() {
    if (!CmdAvailibilityUtils::IsInDocumentEnvironment()) return false;
    const ISelection* pSelection = ISelection::Get();
    UI_WARN_AND_RETURN_UNLESS(pSelection, false, L"无法获取选择集");
    // An empty selection is refused here, since the comparison at the end would accept an empty
    // list.
    if (pSelection->GetGraphicsNodeReferences().empty()) return false;
    const IDocument* pDocument = UiDocumentViewUtils::GetCurrentDocument();
    std::vector<ElementId> planeIds;
    for (const auto& opReference : pSelection->GetGraphicsNodeReferences()) {
        const IElement* pElement = SelectedElement(pDocument, *opReference);
        if (!pElement) continue;
        if (const auto* pForm = pElement->QueryObject<tfam::FamGeneralForm>()) {
            // A form needs no category check; its plane id goes straight into the comparison.
            planeIds.push_back(pForm->GetAssociatedPlaneId());
            continue;
        }
        const auto* pInstance = pElement->QueryObject<IInstance>();
        // One element that is neither a form nor an instance rules out the whole selection.
        if (!pInstance) return false;
        const IElementBasicInformation* pInformation = pInstance->GetBasicInformation();
        // An instance without basic information is passed over: it neither rejects the selection
        // nor adds a plane id.
        if (!pInformation) continue;
        const UniIdentity& category = pInformation->GetCategoryUid();
        if (category != BuiltInCategoryUniIdentities::BICU_POINT_FAMILY &&
            category != BuiltInCategoryUniIdentities::BICU_LINE_FAMILY)
            return false;
        planeIds.push_back(IElementPosition::GetAssociatedPlaneId(pInstance));
    }
    // Comparing neighbours is enough, because equality carries along the list: 7, 7, 9 passes at i
    // = 1 and fails at i = 2. Starting at 1 lets a list of no or one id pass.
    for (size_t i = 1; i < planeIds.size(); ++i)
        if (planeIds[i] != planeIds[i - 1]) return false;
    return true;
}

// The element must not be null; an element of another kind gives false, so callers can test
// without knowing the type.
bool IsFormWithRelatedPlane(const IElement* pElement) {
    const auto* pForm = pElement->QueryObject<tfam::FamGeneralForm>();
    return pForm && pForm->m_hasRelatedPlane == 1;
}

bool IsInstanceWithRelatedPlane(const IElement* pElement) {
    const auto* pInstance = pElement->QueryObject<IInstance>();
    return pInstance && pInstance->HasRelatedPlane();
}

// The selection holds an element whose related plane can be removed.
bool HasRemovableRelatedPlane() {
    if (!CmdAvailibilityUtils::IsInDocumentEnvironment()) return false;
    const IDocument* pDocument = UiDocumentViewUtils::GetCurrentDocument();
    // Unlike the test for setting a plane, one suitable element is enough, and the search stops at
    // the first; unsuitable ones do not spoil the result.
    for (const auto& opReference : ISelection::Get()->GetGraphicsNodeReferences()) {
        const IElement* pElement = SelectedElement(pDocument, *opReference);
        if (!pElement) continue;
        const auto* pLine = pElement->QueryObject<ReferenceLine>();
        if (IsFormWithRelatedPlane(pElement) || IsInstanceWithRelatedPlane(pElement) ||
            (pLine && pLine->GetLockedPlaneId().IsValid()))
            return true;
    }
    return false;
}

// The related-plane tool in that mode on a selection; none for an empty one.
OwnerPtr<IAction> StartRelatedPlaneTool(int mode) {
    // Checked again at execution, so the tool is never created without selected references.
    if (ISelection::Get()->GetGraphicsNodeReferences().empty()) return nullptr;
    return NewOwnerPtr<ActionSetupNewRelatedPlane>(mode);
}

}  // namespace

CmdSetupNewRelatedPlane::CmdSetupNewRelatedPlane() : CommandBase(L"zmSetupNewRelatedPlane", false) {}

bool CmdSetupNewRelatedPlane::IsEnabled() const { return IsRelatedPlaneSelection(); }

bool CmdSetupNewRelatedPlane::IsVisible() const { return IsRelatedPlaneSelection(); }

OwnerPtr<IAction> CmdSetupNewRelatedPlane::ExecuteCommand(const CommandParameters& parameters) {
    if (ISelection::Get()->GetGraphicsNodeReferences().empty()) return nullptr;
    // The string must equal the name in the constructor of CmdSetupNewRelatedPlaneOnFace,
    // otherwise the request does not reach that command. The parameters are forwarded unchanged.
    ActionManager::SendCommand(L"zmSetupNewRelatedPlaneOnFace", parameters);
    // The controls are refreshed because the forwarded command may have started a tool; without a
    // main window this step is skipped.
    if (IMainWindow* pMainWindow = IMainWindow::GetMainWindow()) pMainWindow->RefreshControlStates();
    return nullptr;
}

CmdSetupNewRelatedPlaneOnFace::CmdSetupNewRelatedPlaneOnFace() : CommandBase(L"zmSetupNewRelatedPlaneOnFace", false) {}

bool CmdSetupNewRelatedPlaneOnFace::IsEnabled() const { return IsRelatedPlaneSelection(); }

bool CmdSetupNewRelatedPlaneOnFace::IsVisible() const { return IsRelatedPlaneSelection(); }

OwnerPtr<IAction> CmdSetupNewRelatedPlaneOnFace::ExecuteCommand(const CommandParameters&) {
    // The mode is all that separates this from the work-plane command, which passes 1.
    return StartRelatedPlaneTool(0);
}

CmdSetupNewRelatedPlaneOnWrokplane::CmdSetupNewRelatedPlaneOnWrokplane()
    : CommandBase(L"zmSetupNewRelatedPlaneOnWorkplane", false) {}

bool CmdSetupNewRelatedPlaneOnWrokplane::IsEnabled() const { return IsRelatedPlaneSelection(); }

bool CmdSetupNewRelatedPlaneOnWrokplane::IsVisible() const { return IsRelatedPlaneSelection(); }

OwnerPtr<IAction> CmdSetupNewRelatedPlaneOnWrokplane::ExecuteCommand(const CommandParameters&) {
    return StartRelatedPlaneTool(1);
}

CmdRemoveRelatedPlane::CmdRemoveRelatedPlane() : CommandBase(L"zmRemoveRelatedPlane", false) {}

bool CmdRemoveRelatedPlane::IsEnabled() const { return HasRemovableRelatedPlane(); }

bool CmdRemoveRelatedPlane::IsVisible() const { return HasRemovableRelatedPlane(); }

OwnerPtr<IAction> CmdRemoveRelatedPlane::ExecuteCommand(const CommandParameters&) {
    IUiDocumentViewManager* pManager = IUiDocumentViewManager::Get();
    IUiDocument* pUIDoc = pManager ? pManager->GetCurrentUiDocument() : nullptr;
    UI_WARN_AND_RETURN_UNLESS(pUIDoc, nullptr, L"pUIDoc为空");
    IDocument* pDoc = pUIDoc->GetDbDocument();
    UI_WARN_AND_RETURN_UNLESS(pDoc, nullptr, L"pDoc为空");
    const auto& references = ISelection::Get()->GetGraphicsNodeReferences();
    // Leaves before the transaction is created, so an empty selection opens none.
    if (references.empty()) return nullptr;
    OwnerPtr<IUserTransaction> opTransaction = IUserTransaction::Create(pDoc, CARVEL_TR(L"删除对象的关联平面"));
    UI_WARN_AND_RETURN_UNLESS(opTransaction, nullptr, L"事务创建不成功");
    // Records whether at least one element was altered, which decides how the transaction ends.
    bool changed = false;
    for (const auto& opReference : references) {
        IElement* pElement = pDoc->GetElement(opReference->GetElementId());
        if (!pElement) continue;
        // The kinds are tried in a fixed order and the first match wins, so a reference leads to
        // at most one removal.
        if (IsFormWithRelatedPlane(pElement)) {
            // The query cannot give null here, because the condition above has just found a form
            // in the same element.
            pElement->QueryObject<tfam::FamGeneralForm>()->RemoveRelatedPlane();
        } else if (IsInstanceWithRelatedPlane(pElement)) {
            pElement->QueryObject<IInstance>()->RemoveRelatedPlane();
        } else if (auto* pLine = pElement->QueryObject<ReferenceLine>(); pLine && pLine->m_isLocked == 1) {
            pLine->UnlockFromPlane();
        } else {
            // Skips the flag below, so elements with nothing to remove do not count as a change.
            continue;
        }
        changed = true;
    }
    // A selection in which nothing was removed is rolled back and leaves no empty undo step; one
    // altered element among ten is enough to commit.
    if (changed) {
        opTransaction->Commit();
    } else {
        opTransaction->Rollback();
    }
    pUIDoc->UpdateView(false);
    return nullptr;
}
