/*
 * Runs a loop of point pick, modal dialog and text creation. InitAction clears the selection and
 * highlights and starts the first pick, which reports through m_position and m_isPickNull;
 * OnChildActionFinished reads them once that child action ends. CreateText then maps the dialog's
 * direction onto the work plane, makes the text in one transaction and starts the next pick, so
 * the loop goes on until a pick comes back null.
 */
#include "Actions/CreateAnnotationTextAction.h"

#include "Actions/CreationTransaction.h"
#include "AddinCommon.h"
#include "ui/TextInfoDlg.h"
#include "vexa/AnnotationText.h"
#include "vexa/CommonDialog.h"
#include "vexa/Document.h"
#include "vexa/ModelElements.h"
#include "vexa/PickPointAction.h"
#include "vexa/ReferenceElements.h"
#include "vexa/Ui.h"

namespace vexa {

CreateAnnotationTextAction::~CreateAnnotationTextAction() = default;

void CreateAnnotationTextAction::InitAction(IUiView*) {
    IDocument* pDoc = GetDoc();
    UI_WARN_AND_RETURN_VOID_UNLESS(pDoc, L"pDbDoc指针为空");
    ISelection::Get()->Clear(pDoc);
    IHighlights::Get()->Clear();
    SetPromptMessage(CARVEL_TR(L"选择文字位置"));
    StartPointPick();
}

void CreateAnnotationTextAction::StartPointPick() {
    // The pick gets pointers to this object's members, so this action has to outlive its child.
    PickPointExchangeData exchange(&m_position, &m_isPickNull, &m_pickedPoints, nullptr, nullptr, 0, false, 1);
    StartChildAction(IPickPointAction::Create(exchange, nullptr, 0, false));
}

void CreateAnnotationTextAction::OnChildActionFinished(IUiView* pView) {
    if (m_isPickNull) {
        MarkFinishStatus(AFS_Finished);
        return;
    }
    TextInfoDlg dialog;
    if (UiCommonDialog::ExecModalDialog(&dialog) != QDialog::Accepted) return;
    std::wstring fontPath, text;
    double height = 0;
    Vector3d direction;
    dialog.GetTextInfo(fontPath, text, height, direction);
    CreateText(pView, fontPath, text, height, direction);
}

void CreateAnnotationTextAction::CreateText(IUiView* pView, const std::wstring& fontPath, const std::wstring& text,
                                            double height, const Vector3d& direction) {
    IDocument* pDoc = GetDoc();
    UI_WARN_AND_RETURN_VOID_UNLESS(pDoc, L"pDoc不能为空");
    IModelView* pModelView = pView ? pView->GetModelView() : nullptr;
    UI_WARN_AND_RETURN_VOID_UNLESS(pModelView, L"pModelView不能为空");
    const IElement* pWorkPlane = pDoc->GetElement(pModelView->GetWorkPlaneId());
    UI_WARN_AND_RETURN_VOID_UNLESS(pWorkPlane, L"plane不能为空");
    // A work plane that follows a reference plane gives that plane and its id.
    ElementId planeId = pWorkPlane->GetElementId();
    const IPlanarElement* pPlane = dynamic_cast<const IPlanarElement*>(pWorkPlane);
    // The reference plane replaces both the geometry source and the id handed to the text, so the
    // two describe the same element. With an invalid id, or an id whose element is not found, the
    // work plane itself stays in use.
    if (const auto* pElement = dynamic_cast<const WorkPlane*>(pWorkPlane)) {
        const ElementId namedId = pElement->GetReferencePlaneId();
        if (const IElement* pNamed = namedId.IsValid() ? pDoc->GetElement(namedId) : nullptr) {
            pPlane = dynamic_cast<const IReferencePlane*>(pNamed);
            UI_WARN_AND_RETURN_VOID_UNLESS(pPlane, L"pRefPlane不能为空");
            planeId = namedId;
        }
    }
    // Null here means that the work plane element is not an IPlanarElement and no reference plane
    // took its place.
    UI_WARN_AND_RETURN_VOID_UNLESS(pPlane, L"plane不能为空");
    const Coordinate3d coordinate = pPlane->GetPlaneCoordinate3d();
    // The dialog's X and Y are taken as components along the plane's own axes and its Z is
    // dropped, so the text runs within the plane. A direction of (0, 1, 0) gives the plane's Y
    // axis, however the plane is turned.
    const Vector3d modelDirection = coordinate.GetX() * direction.X() + coordinate.GetY() * direction.Y();

    OwnerPtr<IUserTransaction> opTransaction = IUserTransaction::Create(pDoc, CARVEL_TR(L"创建标注文字"), true);
    UI_WARN_AND_RETURN_VOID_UNLESS(opTransaction, L"事务创建不成功");
    const bool made = AnnotationTextUtility::CreateAnnotationText(pDoc, pModelView->GetElementId(), planeId, text,
                                                                  fontPath, m_position, modelDirection,
                                                                  coordinate.GetZ(), height, 0) != nullptr;
    // A failed creation does not end the tool: the view is updated and the next pick starts in
    // both cases.
    CommitOrReportFailure(*opTransaction, made, L"创建标注文字");
    UpdateView();
    StartPointPick();
}

}  // namespace vexa
