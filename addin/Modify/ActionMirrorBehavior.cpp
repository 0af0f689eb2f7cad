/*
 * Supplies the mirror tool with its options, its pick filters and the final mirroring. The option
 * bar writes two flags, one for picking or drawing the axis and one for keeping the originals. The
 * host reads both through the getters, and the copy flag is also passed on when the mirroring
 * runs. The option texts double as control ids, so the dialog and the event handler must take them
 * from the same source.
 */
#include "Modify/ActionMirrorBehavior.h"

#include <cmath>
#include <set>

#include "AddinCommon.h"
#include "LoadTimeStatics.h"
#include "Modify/MirrorPickFilter.h"
#include "Modify/ModifyCommandUtils.h"
#include "vexa/CommonDialog.h"
#include "vexa/Document.h"
#include "vexa/Editing.h"
#include "vexa/InputDialog.h"
#include "vexa/ModelElements.h"
#include "vexa/PickTarget.h"
#include "vexa/Plane.h"
#include "vexa/Ui.h"

namespace vexa {

bool ActionMirrorBehavior::DefineInputDialog(std::wstring& title, std::vector<OwnerPtr<IControlDefinition>>& controls) {
    const carvel::MirrorOptionTexts texts = carvel::GetClassicMirrorTexts();
    title = CARVEL_TR(L"镜像");
    OwnerPtr<IRadioButtonGroupDefinition> opAxis = IRadioButtonGroupDefinition::Create(L"zmRadioAxisType", CARVEL_TR(L"轴类型"));
    // The first text is the button's id and comes back as the value of the input event, where it
    // is compared with pickAxis.
    opAxis->AddRadioButton(texts.pickAxis, texts.pickAxis, texts.pickAxis);
    opAxis->AddRadioButton(texts.drawAxis, texts.drawAxis, texts.drawAxis);
    opAxis->SetCurrentRadioButton(texts.pickAxis);
    OwnerPtr<ICheckBoxGroupDefinition> opCopy = ICheckBoxGroupDefinition::Create(L"zmCheckCopy", L"zmCheckCopy");
    // The untranslated text is the box's id and the translated one is what the user sees, so the
    // event id does not change with the language.
    opCopy->AddCheckBox(texts.copy, CARVEL_TR(texts.copy), CARVEL_TR(texts.copy), m_isCopy ? CS_Checked : CS_Unchecked);
    controls.push_back(std::move(opAxis));
    controls.push_back(std::move(opCopy));
    return true;
}

void ActionMirrorBehavior::OnActionInputEvent(IActionInputEventArgs* pArgs) {
    if (!pArgs) return;
    const carvel::MirrorOptionTexts texts = carvel::GetClassicMirrorTexts();
    const std::wstring id = pArgs->GetControlId();
    // A radio group reports under its own id with the chosen button as value. The check box
    // reports under the group's id, an underscore and the box's id, with a bool as value, hence
    // the joined string in the second test.
    if (id == L"zmRadioAxisType") m_isPickAxis = pArgs->GetInputValue().GetValue<std::wstring>() == texts.pickAxis;
    else if (id == L"zmCheckCopy_" + texts.copy) m_isCopy = pArgs->GetInputValue().GetValue<bool>(m_isCopy);
}

OwnerPtr<IPickFilter> ActionMirrorBehavior::GetElementPickFilter(IDocument* pDocument) {
    return OwnerPtr<IPickFilter>(NewOwnerPtr<PickFilter>(pDocument));
}

OwnerPtr<IPickFilter> ActionMirrorBehavior::GetMirrorAxisPickFilter(
    IDocument* pDocument, const std::vector<OwnerPtr<IGraphicsNodeReference>>& objects) {
    // The objects go into the axis filter as well, so the choice of axis can depend on what is
    // being mirrored.
    return tfam::MirrorPickFilter::CreateAxisFilter(pDocument, objects);
}

void ActionMirrorBehavior::OnMirrorFinished(IUiView* pView, const Matrix4d& transform,
                                            const std::vector<OwnerPtr<IGraphicsNodeReference>>& objects) {
    carvel::MirrorInTransaction(pView, transform, objects, m_isCopy);
}

}  // namespace vexa
