/*
 * Supplies the alignment tool with its distance box, its pick filters and the final alignment. The
 * distance lives in one member: it is seeded on construction, changed by input events and read
 * when the second pick completes the alignment. A file-level variable carries it from one
 * behaviour object to the next. Filtering and geometry are delegated to shared helpers in carvel.
 */
#include "Modify/ActionAlignmentBehavior.h"

#include "AddinCommon.h"
#include "Modify/AlignmentPickFilter.h"
#include "Modify/EditPickFilterRules.h"
#include "Modify/ModifyCommandUtils.h"
#include "tfam/Constraint.h"
#include "tfam/Sketch.h"
#include "tfam/Solver.h"
#include "vexa/CommonDialog.h"
#include "vexa/Document.h"
#include "vexa/Editing.h"
#include "vexa/InputDialog.h"
#include "vexa/ModelElements.h"
#include "vexa/PickTarget.h"
#include "vexa/Plane.h"
#include "vexa/Ui.h"
#include "vexa/ZmModelViewUtil.h"

namespace vexa {

namespace {

// The distance of the last alignment, kept for the next while "KeepPreEditValue" is "true".
double s_lastDistance = 0.0;

}  // namespace

// The setting is read here and again in the destructor. With it off, the distance starts at 0 and
// the remembered value is left untouched.
ActionAlignmentBehavior::ActionAlignmentBehavior() : m_distance(carvel::KeepsPreEditValue() ? s_lastDistance : 0.0) {}

ActionAlignmentBehavior::~ActionAlignmentBehavior() {
    // The distance is saved when the behaviour ends, whether or not an alignment took place.
    if (carvel::KeepsPreEditValue()) s_lastDistance = m_distance;
}

bool ActionAlignmentBehavior::DefineInputDialog(std::wstring& title, std::vector<OwnerPtr<IControlDefinition>>& controls) {
    title = CARVEL_TR(L"对齐参数");
    OwnerPtr<ILineEditDefinition> opEdit =
        ILineEditDefinition::Create(L"zmEditDistance", CARVEL_TR(L"对齐后距离(仅直线型构件有效)"), LEIT_Double);
    opEdit->SetText(StringUtil::ToWString(m_distance, 3));
    controls.push_back(std::move(opEdit));
    return true;
}

void ActionAlignmentBehavior::OnActionInputEvent(IActionInputEventArgs* pArgs) {
    // The control id must match the one given in DefineInputDialog, or typed distances are
    // ignored.
    if (!pArgs || pArgs->GetControlId() != L"zmEditDistance") return;
    // The current distance is handed in as the default for an input that yields no number.
    m_distance = pArgs->GetInputValue().GetValue<double>(m_distance);
}

OwnerPtr<IPickFilter> ActionAlignmentBehavior::GetElementPickFilter(
    int pickStep, IDocument* pDocument, const std::vector<OwnerPtr<IGraphicsNodeReference>>& firstPicked, IUiView* pView) {
    return carvel::CreateAlignmentPickFilter(pickStep, pDocument, firstPicked, pView);
}

bool ActionAlignmentBehavior::AdjustPickedReferences(IDocument* pDocument,
                                                     std::vector<OwnerPtr<IGraphicsNodeReference>>& picked) {
    return carvel::AlignPlanesAsWhole(pDocument, picked);
}

void ActionAlignmentBehavior::OnAlignmentFinished(IUiView* pView, const IGraphicsNodeReference& first,
                                                  const IGraphicsNodeReference& second) {
    carvel::AlignInTransaction(pView, first, second, m_distance);
}

}  // namespace vexa
