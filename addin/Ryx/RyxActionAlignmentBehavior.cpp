/*
 * Keeps the offset distance of the alignment tool and forwards filtering, adjusting and aligning
 * to shared helpers. The distance is read from a preset when the panel is filled, follows the
 * panel's input and is passed on once a pair is picked. Each accepted input is written back to the
 * preset at once.
 */
#include "Ryx/RyxActionAlignmentBehavior.h"

#include "AddinCommon.h"
#include "LoadTimeStatics.h"
#include "Modify/ModifyCommandUtils.h"
#include "Ryx/RyxDynamicPanelUtils.h"
#include "tfam/Constraint.h"
#include "tfam/RyxDrawActions.h"
#include "tfam/Sketch.h"
#include "tfam/Solver.h"
#include "vexa/ActionEditing.h"
#include "vexa/CommonDialog.h"
#include "vexa/Document.h"
#include "vexa/Editing.h"
#include "vexa/ModelElements.h"
#include "vexa/Ui.h"
#include "vexa/ZmModelViewUtil.h"

namespace tfam {
namespace {

const wchar_t* const kPresetGroup = L"zmEditDistance";
const wchar_t* const kPresetKey = L"dynamicPanelEditDistance";
constexpr uint16_t kDistanceItemId = 0;

}  // namespace

// Returns a reference to the static, so the constructor and the destructor read and write the same
// variable; it starts at 0 on the first call.
double& RyxActionAlignmentBehavior::LastUsedDistance() {
    static double s_distance = 0.0;
    return s_distance;
}

// This start value holds only until InitDynamicPanelItems replaces it with the preset.
RyxActionAlignmentBehavior::RyxActionAlignmentBehavior()
    : m_distance(carvel::KeepsPreEditValue() ? LastUsedDistance() : 0.0) {}

RyxActionAlignmentBehavior::~RyxActionAlignmentBehavior() {
    // The setting is asked again here, so its value when the tool ends decides whether the
    // distance is remembered.
    if (carvel::KeepsPreEditValue()) LastUsedDistance() = m_distance;
}

bool RyxActionAlignmentBehavior::InitDynamicPanelItems(RyxActionBaseWithDynamicPanel* pAction) {
    UI_WARN_AND_RETURN_UNLESS(pAction, false, L"pAction为空");
    m_distance = carvel::ReadDynamicPanelPreset<double>(kPresetGroup, kPresetKey, 0.0);
    pAction->AddTextValueInput(kDistanceItemId, carvel::GetAlignmentOffsetText(), vexa::StringUtil::ToWString(m_distance, 1),
                               [this](ryx::ValueInputBase* pItem) { OnDistanceChanged(pItem); });
    return true;
}

void RyxActionAlignmentBehavior::OnDistanceChanged(ryx::ValueInputBase* pItem) {
    auto* pText = pItem ? pItem->QueryObject<ryx::TextValueInput>() : nullptr;
    UI_WARN_AND_RETURN_VOID_UNLESS(pText, L"itemPtr为空");
    double distance = 0;
    if (!carvel::ReadPanelNumber(pText->textControl()->text(), distance)) {
        // No finite distance: the one in force stays, and shows again.
        pText->textControl()->setText(vexa::StringUtil::ToWString(m_distance, 1), nullptr);
        return;
    }
    // The member keeps the number as it was read; only the text set from here is cut to one
    // decimal. The preset is written after the check, so a rejected input never reaches it.
    m_distance = distance;
    carvel::WriteDynamicPanelPreset(kPresetGroup, kPresetKey, vexa::Any(m_distance));
}

vexa::OwnerPtr<vexa::IPickFilter> RyxActionAlignmentBehavior::GetElementPickFilter(
    int state, vexa::IDocument* pDocument, const GraphicsNodeReferences& keptReferences, vexa::IUiView* pView) {
    return carvel::CreateAlignmentPickFilter(state, pDocument, keptReferences, pView);
}

void RyxActionAlignmentBehavior::AdjustPickedReferences(vexa::IDocument* pDocument,
                                                        GraphicsNodeReferences& pickedReferences) {
    carvel::AlignPlanesAsWhole(pDocument, pickedReferences);
}

void RyxActionAlignmentBehavior::OnAlignmentFinished(vexa::IUiView* pView, const vexa::IGraphicsNodeReference& first,
                                                     const vexa::IGraphicsNodeReference& second) {
    // The distance is read when the pair is complete, so an input made between the two picks still
    // counts.
    carvel::AlignInTransaction(pView, first, second, m_distance);
}

}  // namespace tfam
