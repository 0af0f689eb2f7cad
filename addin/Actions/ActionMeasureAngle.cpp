/*
 * Runs the measurement as a small state machine on m_pickStatus: 1 while the first line is picked,
 * 2 from the start of the second pick until the next measurement, which includes the time the
 * result is on show. Each pick is a child action that fills m_pickResult and m_isPickNull, and
 * OnChildActionFinished uses them with the status to store the line, ask again, start over or
 * finish. Two lines that are not parallel go to CreateTempAngle. Filters and geometry all use the
 * work plane read in InitAction.
 */
#include "Actions/ActionMeasureAngle.h"

#include "Actions/MeasureAngleFilter.h"
#include "AddinCommon.h"
#include "tfam/AngleUtility.h"
#include "vexa/Document.h"
#include "vexa/GraphicsSettingsElement.h"
#include "vexa/PickNodeReferenceAction.h"
#include "vexa/TemporaryDimension.h"
#include "vexa/Ui.h"
#include "vexa/ZmModelViewUtil.h"

namespace cmds {
namespace {

vexa::TemporaryDimensionStyle AngleDimensionStyle() {
    vexa::TemporaryDimensionStyle style;
    style.m_lineWidth = 1.0;
    style.m_fontSize = 16.0f;
    style.m_arrowSize = 4.0;
    style.m_precision = 2;
    style.m_arrowType = 2;
    style.m_textAlignment = 2;
    style.m_backgroundAlpha = 60;
    style.m_textMargin = 20;
    style.m_textBoxHeight = 16.0;
    style.m_textBoxWidth = 44.0;
    style.m_radius = 200.0;
    return style;
}

}  // namespace

ActionMeasureAngle::~ActionMeasureAngle() { CleanupTempGraphicsShape(); }

void ActionMeasureAngle::InitAction(vexa::IUiView* pCurrentView) {
    UI_WARN_AND_RETURN_VOID_UNLESS(pCurrentView, L"pCurrentView为空");
    // Read once for the life of the tool, so both lines and the dimension are worked out in the
    // same plane even if the view's work plane changes in between.
    m_workPlaneCoord = vexa::ZmModelViewUtil::GetWorkPlaneCoordinate(pCurrentView->GetModelView());
    StartPickFirstLine();
}

bool ActionMeasureAngle::OnLButtonDown(vexa::IUiView*, const vexa::Vector3d&) {
    // While a pick runs it takes the clicks; a click here means a result is on show.
    if (m_pickStatus == 2) {
        CleanupTempGraphicsShape();
        UpdateView();
        StartPickFirstLine();
    }
    return true;
}

void ActionMeasureAngle::OnChildActionFinished(vexa::IUiView* pCurrentView) {
    UI_WARN_AND_RETURN_VOID_UNLESS(pCurrentView, L"pCurrentView为空");
    // Either sign counts as an ended pick. The test for an empty result also protects the calls of
    // front() below.
    const bool pickedNothing = m_isPickNull || m_pickResult.empty();
    if (m_pickStatus == 1) {
        if (pickedNothing) {
            CleanupTempGraphicsShape();
            MarkFinishStatus(vexa::AFS_Finished);
            UpdateView();
            return;
        }
        // m_pickResult is filled again by the next pick, so the line is kept as a clone of its
        // own.
        m_pickedLines.push_back(m_pickResult.front()->Clone());
        StartPickSecondLine();
        return;
    }
    if (m_pickStatus == 2) {
        if (pickedNothing) {
            // Ending the second pick drops the first line as well, since StartPickFirstLine
            // empties the list.
            StartPickFirstLine();
            UpdateView();
            return;
        }
        m_pickedLines.push_back(m_pickResult.front()->Clone());
        // The check needs both lines in the list, so the second is added first and taken out again
        // when it is parallel. The first line stays, and only the second pick is repeated.
        if (IsTwoLinesParallel()) {
            m_pickedLines.pop_back();
            StartPickSecondLine();
        } else {
            vexa::IHighlights::Get()->Clear();
            CreateTempAngle(pCurrentView);
        }
        UpdateView();
        return;
    }
    // Reached with status 0, before any pick has been started.
    UI_WARN(L"未知的拾取状态");
}

void ActionMeasureAngle::StartPickFirstLine() {
    m_pickStatus = 1;
    m_isPickNull = false;
    m_pickedLines.clear();
    // A new filter is made for each pick, because its ownership passes to the pick action.
    vexa::OwnerPtr<MeasureAngleFilter> opFilter = vexa::NewOwnerPtr<MeasureAngleFilter>(GetDoc());
    opFilter->SetWorkPlaneNormal(m_workPlaneCoord.GetZ());
    vexa::PickNodeReferenceExchangeData exchange(true, &m_pickResult, &m_isPickNull, nullptr, false, nullptr);
    vexa::OwnerPtr<vexa::PickNodeReferenceAction> opPick =
        vexa::NewOwnerPtr<vexa::PickNodeReferenceAction>(exchange, nullptr, false, 0);
    opPick->SetPickFilter(std::move(opFilter));
    StartChildAction(std::move(opPick));
}

void ActionMeasureAngle::StartPickSecondLine() {
    m_pickStatus = 2;
    m_isPickNull = false;
    vexa::OwnerPtr<MeasureAngleFilter> opFilter = vexa::NewOwnerPtr<MeasureAngleFilter>(GetDoc());
    opFilter->SetWorkPlaneNormal(m_workPlaneCoord.GetZ());
    // The list must hold the first line here. Both callers see to that: one has just added it, the
    // other has just removed only the second.
    opFilter->SetFirstLineReference(*m_pickedLines.front());
    vexa::PickNodeReferenceExchangeData exchange(true, &m_pickResult, &m_isPickNull, nullptr, false, nullptr);
    vexa::OwnerPtr<vexa::PickNodeReferenceAction> opPick =
        vexa::NewOwnerPtr<vexa::PickNodeReferenceAction>(exchange, nullptr, false, 0);
    opPick->SetPickFilter(std::move(opFilter));
    StartChildAction(std::move(opPick));
}

// False also covers a line that cannot be derived from its reference, so it does not prove that
// the lines meet; CreateTempAngle tests the intersection itself.
bool ActionMeasureAngle::IsTwoLinesParallel() const {
    if (m_pickedLines.size() != 2) return false;
    vexa::OwnerPtr<vexa::IGraphicsLine> opFirst = vexa::IGraphicsLine::Create();
    vexa::OwnerPtr<vexa::IGraphicsLine> opSecond = vexa::IGraphicsLine::Create();
    if (!AngleUtility::GetGraphicsLineFromNodeReference(opFirst, m_pickedLines[0].get(), m_workPlaneCoord)) return false;
    if (!AngleUtility::GetGraphicsLineFromNodeReference(opSecond, m_pickedLines[1].get(), m_workPlaneCoord)) return false;
    vexa::Vector3d first = opFirst->GetDirection();
    vexa::Vector3d second = opSecond->GetDirection();
    // Unit vectors keep the length of the picked lines out of the comparison with the tolerance.
    first.Normalize();
    second.Normalize();
    return vexa::Vector3dUtils::IsParallel(first, second, vexa::Constants::DOUBLE_EPS);
}

void ActionMeasureAngle::CreateTempAngle(vexa::IUiView* pCurrentView) {
    UI_WARN_AND_RETURN_VOID_UNLESS(pCurrentView, L"pCurrentView为空");
    vexa::IDocument* pDoc = GetDoc();
    UI_WARN_AND_RETURN_VOID_UNLESS(pDoc, L"pDoc为空");
    UI_WARN_AND_RETURN_VOID_UNLESS(m_pickedLines.size() == 2, L"拾取到的数量不为2");

    vexa::OwnerPtr<vexa::IGraphicsLine> opFirst = vexa::IGraphicsLine::Create();
    vexa::OwnerPtr<vexa::IGraphicsLine> opSecond = vexa::IGraphicsLine::Create();
    AngleUtility::GetGraphicsLineFromNodeReference(opFirst, m_pickedLines[0].get(), m_workPlaneCoord);
    AngleUtility::GetGraphicsLineFromNodeReference(opSecond, m_pickedLines[1].get(), m_workPlaneCoord);
    vexa::Vector3d centre;
    // Without a meeting point nothing is drawn. The status stays 2, so the next left click starts
    // a new measurement.
    if (!AngleUtility::CalIntersectPoint(opFirst.get(), opSecond.get(), centre)) return;

    const vexa::ElementId styleId = vexa::GraphicsSettingsElement::CategoryIdToGStyleId(
        pDoc, vexa::BuiltInCategoryUniIdentities::BICU_ANGLE_MEASURE_TOOL, 0, L"");
    const vexa::TemporaryDimensionStyle style = AngleDimensionStyle();
    vexa::TemporaryDimensionData data;
    // The meeting point is the centre, and the origins of the two lines give the directions of the
    // arms. The world width of one pixel ties the drawing to the view's scale at this moment.
    vexa::OwnerPtr<vexa::IGraphicsNodeGroup> opGroup = vexa::TemporaryDimensionCommonsUtils::GenerateRotationDimension(
        centre, opFirst->GetOrigin(), opSecond->GetOrigin(), m_workPlaneCoord, vexa::InputState(2), style,
        vexa::UiViewUtility::ComputeWorldWidthFromPixel(pCurrentView, 1), data);
    if (!opGroup) return;
    // The style goes to the group's direct children one by one, not to the group itself.
    for (vexa::IGraphicsNode* pChild : opGroup->GetChildren()) pChild->SetGraphicsStyleId(styleId);
    DrawTempGraphicsNodeGroup(std::move(opGroup));
    UpdateView();
}

}  // namespace cmds
