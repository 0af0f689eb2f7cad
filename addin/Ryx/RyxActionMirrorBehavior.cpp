/*
 * Keeps the two choices of the mirror panel, how the axis is given and whether to copy, and
 * carries out the mirror. InitDynamicPanelItems adds both items to the tool's panel. Later changes
 * arrive through the items' callbacks or through onEvent, and either way the same handler stores
 * the value in a member and in a preset. The tool reads the members through IsPickAxis and IsCopy,
 * and OnMirrorFinished passes the copy flag on to the transaction.
 */
#include "Ryx/RyxActionMirrorBehavior.h"

#include <set>

#include "AddinCommon.h"
#include "LoadTimeStatics.h"
#include "Modify/MirrorPickFilter.h"
#include "Modify/ModifyCommandUtils.h"
#include "Ryx/RyxDynamicPanelUtils.h"
#include "tfam/RyxDrawActions.h"
#include "tfam/Sketch.h"
#include "vexa/ActionEditing.h"
#include "vexa/CommonDialog.h"
#include "vexa/Document.h"
#include "vexa/Editing.h"
#include "vexa/ModelElements.h"
#include "vexa/Ui.h"

namespace tfam {
namespace {

// onEvent tells the items apart by these ids, so they must differ and match the ones the items are
// added with.
constexpr uint16_t kAxisTypeItemId = 0;
constexpr uint16_t kCopyItemId = 1;

void WriteAxisTypePreset(bool pickAxis) {
    carvel::WriteDynamicPanelPreset(L"zmRadioAxisType", L"dynamicPanelBePickAxis", vexa::Any(pickAxis));
}

void WriteCopyPreset(bool copy) { carvel::WriteDynamicPanelPreset(L"zmCheckCopy", L"dynamicPanelBeCopy", vexa::Any(copy)); }

}  // namespace

RyxActionMirrorBehavior::RyxActionMirrorBehavior() = default;
RyxActionMirrorBehavior::~RyxActionMirrorBehavior() = default;

bool RyxActionMirrorBehavior::InitDynamicPanelItems(RyxActionBaseWithDynamicPanel* pAction) {
    UI_WARN_AND_RETURN_UNLESS(pAction, false, L"pAction为空");
    const carvel::MirrorOptionTexts texts = carvel::GetDynamicMirrorTexts();
    // The callbacks capture this behaviour, so it has to live as long as the items can report a
    // change.
    pAction->AddBoolValueInputGroup(kAxisTypeItemId, CARVEL_TR(L"轴类型"), {texts.pickAxis, texts.drawAxis},
                                    ryx::ECheckGroupStyle::RadioButton,
                                    [this](ryx::ValueInputBase* pItem) { OnAxisTypeChanged(pItem); }, 0, {});
    // The preset is read before the item is added, so the check box and m_isCopy start with the
    // same value.
    m_isCopy = carvel::ReadDynamicPanelPreset<bool>(L"zmCheckCopy", L"dynamicPanelBeCopy", true);
    pAction->AddBoolValueInput(kCopyItemId, texts.copy, m_isCopy,
                               [this](ryx::ValueInputBase* pItem) { OnCopyChanged(pItem); });
    return true;
}

void RyxActionMirrorBehavior::OnAxisTypeChanged(ryx::ValueInputBase* pItem) {
    auto* pGroup = pItem ? pItem->QueryObject<ryx::BoolValueInputGroup>() : nullptr;
    UI_WARN_AND_RETURN_VOID_UNLESS(pGroup, L"itemPtr为空");
    // Index 0 is the pick-axis text because InitDynamicPanelItems lists it first; swapping the
    // texts there would invert this test.
    m_isPickAxis = pGroup->index() == 0;
    WriteAxisTypePreset(m_isPickAxis);
}

void RyxActionMirrorBehavior::OnCopyChanged(ryx::ValueInputBase* pItem) {
    auto* pCheck = pItem ? pItem->QueryObject<ryx::BoolValueInput>() : nullptr;
    UI_WARN_AND_RETURN_VOID_UNLESS(pCheck, L"itemPtr为空");
    m_isCopy = pCheck->isChecked();
    WriteCopyPreset(m_isCopy);
}

// Events of other kinds or from other items return false. A change handled both here and in the
// item's callback does no harm, as the handlers just read the item's current value again.
bool RyxActionMirrorBehavior::onEvent(ryx::NotificationCenterEventArgs* pArgs) {
    UI_WARN_AND_RETURN_UNLESS(pArgs, false, L"pArgs为空");
    auto* pChange = dynamic_cast<ryx::ValueInputChangeEventArgs*>(pArgs);
    if (!pChange) return false;
    ryx::ValueInputBase* pValueInputBase = pChange->valueInput();
    UI_WARN_AND_RETURN_UNLESS(pValueInputBase, false, L"pValueInputBase为空");
    if (pValueInputBase->id() == kAxisTypeItemId) OnAxisTypeChanged(pValueInputBase);
    else if (pValueInputBase->id() == kCopyItemId) OnCopyChanged(pValueInputBase);
    else return false;
    return true;
}

vexa::OwnerPtr<vexa::IPickFilter> RyxActionMirrorBehavior::GetElementPickFilter(vexa::IDocument* pDocument) {
    return vexa::NewOwnerPtr<vexa::PickFilter>(pDocument);
}

vexa::OwnerPtr<vexa::IPickFilter> RyxActionMirrorBehavior::GetMirrorAxisPickFilter(vexa::IDocument* pDocument,
                                                                                   const GraphicsNodeReferences& objects) {
    return MirrorPickFilter::CreateAxisFilter(pDocument, objects);
}

void RyxActionMirrorBehavior::OnMirrorFinished(vexa::IUiView* pView, const vexa::Matrix4d& mirror,
                                               const GraphicsNodeReferences& objects) {
    // The flag is read at the very end, so a change of the copy check during the axis pick still
    // counts.
    carvel::MirrorInTransaction(pView, mirror, objects, m_isCopy);
}

}  // namespace tfam
