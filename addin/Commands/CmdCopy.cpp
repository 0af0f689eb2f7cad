/*
 * Hands the ids of the selected elements to the host clipboard, together with the document and the
 * view they are copied from. Execution first resolves the manager, documents and views, then tests
 * the kind of view, then the selection, and each failed step ends the command without an action.
 */
#include "Commands/CmdCopy.h"

#include "AddinCommon.h"
#include "vexa/ClipBoard.h"
#include "vexa/CommonDialog.h"
#include "vexa/Document.h"
#include "vexa/EditMode.h"
#include "vexa/ModelElements.h"
#include "vexa/Ui.h"
#include "vexa/ZmModelViewUtil.h"

CmdCopy::CmdCopy() : vexa::CommandBase(L"zmCopyCmd", false) {}

bool CmdCopy::IsVisible() const { return vexa::CmdAvailibilityUtils::IsInDocumentEnvironment(); }

// Visibility asks only for a document, so with nothing selected the command is shown but disabled.
bool CmdCopy::IsEnabled() const {
    return vexa::CmdAvailibilityUtils::IsInDocumentEnvironment() && vexa::CommandBase::IsEnabled() &&
           vexa::Selection::Get()->GetCount() != 0;
}

vexa::OwnerPtr<vexa::IAction> CmdCopy::ExecuteCommand(const vexa::CommandParameters&) {
    vexa::IUiDocumentViewManager* pManager = vexa::IUiDocumentViewManager::Get();
    UI_WARN_AND_RETURN_UNLESS(pManager, nullptr, L"无效的pUiDocViewManager指针");
    vexa::IUiDocument* pUiDoc = pManager->GetCurrentUiDocument();
    UI_WARN_AND_RETURN_UNLESS(pUiDoc, nullptr, L"pUIDoc为空");
    vexa::IUiView* pCurrentUiView = pManager->GetCurrentUiView();
    UI_WARN_AND_RETURN_UNLESS(pCurrentUiView, nullptr, L"pCurrentUiView为空");
    vexa::IModelView* pModelView = pCurrentUiView->GetModelView();
    UI_WARN_AND_RETURN_UNLESS(pModelView, nullptr, L"pModelView为空");
    vexa::IDocument* pDoc = pUiDoc->GetDbDocument();
    UI_WARN_AND_RETURN_UNLESS(pDoc, nullptr, L"pDoc为空");

    const vexa::IEditMode* pEditMode = vexa::IEditMode::GetTopActiveEditMode(pDoc);
    const bool inSketch = pEditMode && pEditMode->GetEditModeType() == vexa::FamEditModeTypes::SketchModeType;
    // A view that is neither plan nor ceiling still passes while a sketch is the top active edit
    // mode.
    if (!vexa::ZmModelViewUtil::IsPlanOrCeilingView(pModelView) && !inSketch) {
        vexa::UiCommonDialog::ShowMessageBox(CARVEL_TR(L"复制不成功"),
                                             CARVEL_TR(L"除了在草图编辑模式内，其他非平面视图暂不支持复制操作！"), 1);
        return nullptr;
    }
    // Tested again at run time: an empty selection ends silently here, though in an unfit view the
    // message above has already been shown.
    if (!IsEnabled()) return nullptr;
    // One id for each reference; two references to the same element would give its id twice.
    std::vector<vexa::ElementId> ids;
    for (const vexa::OwnerPtr<vexa::IGraphicsNodeReference>& opReference :
         vexa::Selection::Get()->GetGraphicsNodeReferences())
        ids.push_back(opReference->GetElementId());
    // The copy goes through this concrete class, so a clipboard of another class gives null and
    // ends with the warning.
    auto* pClipBoard = dynamic_cast<vexa::ClipBoard_Deprecated*>(vexa::IClipBoard::Get());
    UI_WARN_AND_RETURN_UNLESS(pClipBoard, nullptr, L"获取默认的粘贴板管理器失败");
    if (!pClipBoard->Copy(pDoc, pModelView->GetElementId(), ids))
        vexa::UiCommonDialog::ShowMessageBox(CARVEL_TR(L"复制"), CARVEL_TR(L"复制不成功！"), 2);
    return nullptr;
}
