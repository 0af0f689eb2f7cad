/*
 * Builds the tool that draws an arc from centre, start and end points. ExecuteCommand asks the
 * concrete command for a behaviour, fills in the handlers common to these commands, and hands it
 * to the host's creator. The finished action goes to the caller, while the command keeps a plain
 * pointer to it for setting a preset element. When an arc is complete, the behaviour calls back
 * into the concrete command's OnArcFinish.
 */
#include "FamCmdCreateArcByCenterEndPtElement.h"

#include "AddinCommon.h"
#include "ModelLineCommandUtils.h"
#include "vexa/Ui.h"

namespace vexa {

bool FamCmdCreateArcByCenterEndPtElement::IsEnabled() const { return CmdAvailibilityUtils::IsInFamilyEnvironment(); }

bool FamCmdCreateArcByCenterEndPtElement::IsVisible() const { return CmdAvailibilityUtils::IsInFamilyEnvironment(); }

bool FamCmdCreateArcByCenterEndPtElement::ResetCommand() {
    // Only the pointer is dropped; the action is not deleted, because this class does not own it.
    m_pDrawArcByCenterEndPtAction = nullptr;
    return true;
}

OwnerPtr<IAction> FamCmdCreateArcByCenterEndPtElement::ExecuteCommand(const CommandParameters&) {
    if (!CheckExecuteCondition()) return nullptr;
    UI_WARN_AND_RETURN_UNLESS(ResetCommand(), nullptr, L"ResetCommand失败");
    OwnerPtr<FamDrawArcByCenterEndPtElementBehavior> opBehavior = CreateDrawArcByCenterEndPtElementBehavior();
    if (!opBehavior) return nullptr;
    // The handler captures this command, so the command must outlive the behaviour that holds it.
    opBehavior->SetInitActionHandler([this](IUiView* pView) { return OnInitAction(pView); });
    opBehavior->SetActionFinishedHandler([] { return true; });
    opBehavior->SetCenterPointStateHandler([](IUiView*) { return true; });
    opBehavior->SetStartPointStateHandler([](IUiView*) { return true; });
    opBehavior->SetEndPointStateHandler([](IUiView*) { return true; });

    OwnerPtr<ActionBase> opAction = tfam::RyxActionDrawArcModelLineByCenterEndPtCreator::Create(
        NewOwnerPtr<tfam::RyxActionDrawArcByCenterEndPtInput>(std::move(opBehavior)));
    // The guard lets a failed creation reach the cast below, where a null action and one of the
    // wrong type both end in the same warning.
    if (opAction) opAction->SetCommandId(GetCommandId());
    m_pDrawArcByCenterEndPtAction = dynamic_cast<tfam::RyxActionBase*>(opAction.get());
    UI_WARN_AND_RETURN_UNLESS(m_pDrawArcByCenterEndPtAction, nullptr, L"m_pDrawArcByCenterEndPtAction为空");
    // The modify page is set up only once a usable tool exists, so the failures above leave it
    // untouched.
    tfam::AddDynamicPannelUtil::RyxSetupModelLineCreationContext(nullptr, ModelLineCommandUtils::kModifyPageId);
    return OwnerPtr<IAction>(std::move(opAction));
}

OwnerPtr<FamDrawArcByCenterEndPtElementBehavior>
FamCmdCreateArcByCenterEndPtElement::CreateBehaviorForCurrentDocument() {
    IDocument* pDoc = UiDocumentViewUtils::GetCurrentDocument();
    UI_WARN_AND_RETURN_UNLESS(pDoc, nullptr, L"pDoc为空");
    OwnerPtr<FamDrawArcByCenterEndPtElementBehavior> opBehavior =
        NewOwnerPtr<FamDrawArcByCenterEndPtElementBehavior>(pDoc);
    UI_WARN_AND_RETURN_UNLESS(opBehavior, nullptr, L"opGridNewBehavior为空");
    // The handler calls the virtual OnArcFinish, so each concrete command decides what the three
    // points become.
    opBehavior->SetArcFinishedHandler([this](IUiView* pView, const Vector3d& centre, const Vector3d& start,
                                             const Vector3d& end) { return OnArcFinish(pView, centre, start, end); });
    return opBehavior;
}

bool FamCmdCreateArcByCenterEndPtElement::OnInitAction(IUiView*) {
    ElementId presetId;
    // The action pointer is tested because it is null from ResetCommand until the creator has
    // returned; a call in that time sets no preset. True is returned even without a preset, so its
    // absence does not count as a failure.
    if (GetPreSetElementId(presetId) && m_pDrawArcByCenterEndPtAction)
        m_pDrawArcByCenterEndPtAction->SetPreSetElementId(presetId);
    return true;
}

}  // namespace vexa
