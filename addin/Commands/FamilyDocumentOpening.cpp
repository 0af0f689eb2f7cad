/*
 * Takes a family file from its path to a UI document with a chosen view. The caller runs
 * CreateValidator, OpenDocument, CheckOpenedDocument and PrepareUiDocument in that order and stops
 * at the first false. Later steps use the validator and the document without testing them, so
 * going on after a failure would dereference null. MarkShown ends the destructor's duty to close
 * the document.
 */
#include "Commands/FamilyDocumentOpening.h"

#include <exception>
#include <vector>

#include "AddinCommon.h"
#include "Commands/OpenFileUtils.h"
#include "UIDocViewConfig.h"
#include "vexa/Shell.h"
#include "vexa/Ui.h"

namespace vexa {


FamilyDocumentOpening::~FamilyDocumentOpening() {
    // Covers each early end after a successful open, such as a file that is no family or one
    // without a model view.
    if (m_pDocument && !m_shown) IDocumentManager::Get()->CloseDocument(m_pDocument);
}

bool FamilyDocumentOpening::CreateValidator(std::wstring& warning) {
    m_opValidator = NewOwnerPtr<TestFamilyDocumentOpenValidator>();
    if (!m_opValidator) {
        warning = L"opDocOpenValidator为空";
        return false;
    }
    return true;
}

bool FamilyDocumentOpening::OpenDocument(const std::wstring& path, const DocumentLoadOptions& options,
                                         PerformanceTimer* pTimer) {
    DocumentOpenError error;
    if (pTimer) pTimer->BeginCalculating();
    try {
        m_pDocument = IDocumentManager::Get()->OpenDocument(path, options, error, m_opValidator.get(), {});
    } catch (const std::exception&) {
        // The timer is stopped on this path too, so that each BeginCalculating has its
        // EndCalculating.
        if (pTimer) pTimer->EndCalculating();
        ShowNotice(L"打开文档错误", CARVEL_TR(L"打开文档失败。"));
        return false;
    }
    if (pTimer) pTimer->EndCalculating();
    if (m_pDocument) return true;

    // The validator's text is shown as it is; it is not translated again.
    std::wstring text = m_opValidator->GetErrorMessage();
    // The validator's text wins, then the text for the error code; with an empty text and code 0
    // the general message is shown.
    if (text.empty()) text = error.errorCode != 0 ? GetDocumentOpenErrorText(error.errorCode) : CARVEL_TR(L"打开文档失败。");
    ShowNotice(L"打开文档错误", text);
    return false;
}

bool FamilyDocumentOpening::CheckOpenedDocument() {
    if (!m_pDocument->IsFamilyDocument()) {
        ShowNotice(L"打开文档错误", CARVEL_TR(L"正在打开的文档不是族文档，请确认后重新打开。"));
        return false;
    }
    if (m_pDocument->IsOpenedWithoutWritePermission()) {
        ShowNotice(L"打开文档", CARVEL_TR(L"程序没有对文件的修改权限，本次打开是只读模式，不允许修改，保存，另存为"));
    } else if (m_pDocument->IsOpenedWhileOccupied()) {
        ShowNotice(L"打开文档", CARVEL_TR(L"文件已经被另一个程序占用，本次打开是只读模式，不允许保存"));
    }
    // A read-only open still counts as success: only a document that is no family ends the
    // command.
    return true;
}

bool FamilyDocumentOpening::PrepareUiDocument(const wchar_t* noManagerWarning, PerformanceTimer* pTimer,
                                              std::wstring& warning) {
    UserTransactionUtils::SetTransactionErrorProcessor(m_pDocument, NewOwnerPtr<UiTransactionErrorProcessor>());
    if (pTimer) pTimer->BeginCalculating();
    const std::vector<ElementId> modelViewIds =
        DocUtil::GetElementIdsByCategory(m_pDocument, BuiltInCategoryUniIdentities::BICU_MODEL_VIEW);
    if (modelViewIds.empty()) {
        warning = L"DB Document中没有ModelView！";
        return false;
    }
    m_pManager = IUiDocumentViewManager::Get();
    if (!m_pManager) {
        // The caller supplies this text, so each command can report a missing manager in its own
        // words.
        warning = noManagerWarning;
        return false;
    }
    m_pUiDocument = m_pManager->CreateUiDocument(m_pDocument);
    if (!m_pUiDocument) {
        warning = L"pUIDoc为空";
        return false;
    }
    m_viewId = UIDocViewConfig::ChooseModelView(m_pUiDocument, modelViewIds);
    return true;
}

}  // namespace vexa
