/*
 * Draws a rectangle as four independent model lines. The picked corners go through GetRectCorners
 * and the resulting points are used directly in 3D, so no plane id or 2D mapping is involved. The
 * four lines share one transaction, committed only after the last is created.
 */
#include "FamDrawRectModelLineWithoutRefCmd.h"

#include "AddinCommon.h"
#include "vexa/Curve3d.h"
#include "vexa/Document.h"
#include "vexa/ModelElements.h"
#include "vexa/ReferenceElements.h"
#include "vexa/Ui.h"

namespace vexa {

FamDrawRectModelLineWithoutRefCmd::FamDrawRectModelLineWithoutRefCmd()
    : FamCmdCreateRectElement(L"famDrawRectModelLineWithoutReferenceCmd", false) {}

OwnerPtr<FamDrawRectElementBehavior> FamDrawRectModelLineWithoutRefCmd::CreateDrawRectElementBehavior() {
    return CreateBehaviorForCurrentDocument();
}

bool FamDrawRectModelLineWithoutRefCmd::OnRectFinish(IUiView* pView, const Vector3d& firstCorner,
                                                     const Vector3d& secondCorner, const ISnap*, const ISnap*) {
    UI_WARN_AND_RETURN_UNLESS(pView, false, L"pCurrentView为空");
    IDocument* pDoc = UiDocumentViewUtils::GetCurrentDocument();
    UI_WARN_AND_RETURN_UNLESS(pDoc, false, L"pDoc为空");
    IModelView* pModelView = UiDocumentViewUtils::GetCurrentModelView();
    UI_WARN_AND_RETURN_UNLESS(pModelView, false, L"pModelView为空");
    OwnerPtr<IUserTransaction> opTransaction = IUserTransaction::Create(pDoc, CARVEL_TR(L"绘制矩形模型线"), true);
    UI_WARN_AND_RETURN_UNLESS(opTransaction, false, L"事务创建不成功");
    std::vector<Vector3d> corners;
    UI_WARN_AND_RETURN_UNLESS(UiPlatformUtils::GetRectCorners(pModelView, firstCorner, secondCorner, corners), false,
                              L"获取矩形的四个角点失败");
    for (int k = 0; k < 4; ++k) {
        // The lines run 0-1, 1-2, 2-3 and 3-0; the modulo turns index 4 back to 0 for the last.
        OwnerPtr<ICurve3d> opLine(ILine3d::Create(corners[k], corners[(k + 1) % 4]));
        // A null result returns before Commit, so lines made in earlier passes are not committed
        // either.
        UI_WARN_AND_RETURN_UNLESS(IModelLine::Create(pDoc, std::move(opLine), 0), false, L"创建ModelLine失败");
    }
    opTransaction->Commit();
    return true;
}

}  // namespace vexa
