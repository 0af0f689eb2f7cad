/*
 * Measures a length by reusing the straight-line drawing tool with two callbacks of this command.
 * ExecuteCommand builds the tool and attaches the callbacks; the tool then calls OnLineUpdate for
 * the preview of the current segment and DefinePromptMsg for the prompt of its current step. The
 * code here opens no transaction and adds no element: the result is a temporary group of graphics
 * handed back to the tool.
 */
#include "Commands/CmdMeasureLength.h"

#include "AddinCommon.h"
#include "ryx/Ryx.h"
#include "tfam/RyxActionDrawStraightElement.h"
#include "vexa/Curve3d.h"
#include "vexa/GraphicsSettingsElement.h"
#include "vexa/TemporaryDimension.h"
#include "vexa/Ui.h"
#include "vexa/ZmModelViewUtil.h"

namespace tfam {

CmdMeasureLength::CmdMeasureLength() : vexa::CommandBase(L"zmMeasureLengthCmd", false) {}

bool CmdMeasureLength::IsEnabled() const {
    return vexa::CommandBase::IsEnabled() && vexa::CmdAvailibilityUtils::IsInDocumentEnvironment();
}

bool CmdMeasureLength::IsVisible() const { return vexa::CmdAvailibilityUtils::IsInDocumentEnvironment(); }

vexa::OwnerPtr<vexa::IAction> CmdMeasureLength::ExecuteCommand(const vexa::CommandParameters&) {
    vexa::OwnerPtr<vexa::ActionDrawStraightElement> opAction;
    // Both variants are held through the base type, so the callbacks below are attached in the
    // same way whichever window is in use.
    if (ryx::RyxMainWindow::ryxEnabled()) opAction = vexa::NewOwnerPtr<tfam::RyxActionDrawStraightElement>();
    else opAction = vexa::NewOwnerPtr<vexa::ActionDrawStraightElement>();
    // Both lambdas capture this, so the command object must outlive the action it returns.
    opAction->SetOnLineUpdateCallback([this](vexa::IUiView* pView, const vexa::Vector3d& start,
                                             const vexa::Vector3d& end) { return OnLineUpdate(pView, start, end); });
    opAction->SetDefinePromptMsgCallback([this](vexa::DrawLineStatus status) { return DefinePromptMsg(status); });
    return vexa::OwnerPtr<vexa::IAction>(std::move(opAction));
}

vexa::OwnerPtr<vexa::IGraphicsNodeGroup> CmdMeasureLength::OnLineUpdate(vexa::IUiView* view,
                                                                        const vexa::Vector3d& start,
                                                                        const vexa::Vector3d& end) {
    if (vexa::Vector3dUtils::SqrDistance(start, end) < vexa::Constants::MIN_MODEL_SIZE) return nullptr;
    vexa::IDocument* pDoc = vexa::UiDocumentViewUtils::GetCurrentDocument();
    UI_WARN_AND_RETURN_UNLESS(pDoc, nullptr, L"无效的pDoc指针");

    // The style is looked up again on every update, so a change to it shows in the next preview.
    const vexa::ElementId styleId = vexa::GraphicsSettingsElement::CategoryIdToGStyleId(
        pDoc, vexa::BuiltInCategoryUniIdentities::BICU_LENGTH_MEASURE_TOOL, 0, L"");
    const vexa::Coordinate3d coordinates =
        vexa::ZmModelViewUtil::GetWorkPlaneCoordinate(view ? view->GetModelView() : nullptr);
    vexa::OwnerPtr<vexa::ITemporaryDimensionContext> opContext =
        vexa::ITemporaryDimensionContext::CreateLinearContext(start, end, true, true, coordinates);
    vexa::OwnerPtr<vexa::IGraphicsNodeGroup> opGroup =
        vexa::ITemporaryDimensionManager::Get()->GenerateTemporaryDimension(opContext.get());
    if (!opGroup) return nullptr;

    // Only the pieces inside the dimension's sub-groups take the measuring style.
    for (vexa::IGraphicsNode* pChild : opGroup->GetChildren()) {
        // Direct children that are not groups keep the style the dimension gave them.
        vexa::IGraphicsGroupBase* pSubGroup = pChild->QueryObject<vexa::IGraphicsGroupBase>();
        if (!pSubGroup) continue;
        for (vexa::IGraphicsNode* pPiece : pSubGroup->GetChildren()) pPiece->SetGraphicsStyleId(styleId);
    }
    vexa::OwnerPtr<vexa::ILine3d> opSegment = vexa::ILine3d::Create(start, end);
    // The measured line joins after the loop, so the measuring style is not put on it; the group
    // takes over the new curve node.
    opGroup->AddChild(vexa::IGraphicsCurve3d::Create(opSegment.get()));
    return opGroup;
}

// A status other than the two steps gives an empty prompt.
std::wstring CmdMeasureLength::DefinePromptMsg(vexa::DrawLineStatus status) {
    if (status == vexa::DLS_GettingStartPoint) return CARVEL_TR(L"请输入测量起始点");
    if (status == vexa::DLS_GettingEndPoint) return CARVEL_TR(L"测量长度");
    return std::wstring();
}

}  // namespace tfam
