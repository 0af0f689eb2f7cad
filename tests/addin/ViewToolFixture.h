// A family document with a level and a plan view of it, shown and current, for the view tools.
#pragma once

#include <string>
#include <vector>

#include "ShellFixture.h"
#include "vexa/ActionManager.h"
#include "vexa/Command.h"
#include "vexa/Document.h"
#include "vexa/Testing.h"
#include "vexa/Ui.h"
#include "vexa/ViewInput.h"
#include "vexa/ZmModelViewUtil.h"

// Base for tests that drive view tools by clicks, moves and keys. The pointers are borrowed from
// the host and hold until it is reset; Build replaces them together.
class ViewToolTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        Build(true);
    }

    // The fixture's document, a family or a project, built outside any transaction.
    void Build(bool family) {
        vexa::IDocumentManager* pDocuments = vexa::IDocumentManager::Get();
        m_pDoc = family ? pDocuments->CreateFamilyDocument(L"族1", vexa::BuiltInCategoryUniIdentities::BICU_POINT_FAMILY)
                        : pDocuments->CreateDocument(L"项目1");
        // The order matters: the plan needs the level's id, the UI view needs both the UI document
        // and the plan, and activation comes last so that the view shown is already complete.
        m_pLevel = AddLevel(L"标高 1", 0);
        m_pPlan = AddView(L"QDVI_BaseLevel", L"标高 1", {0, 0, 0}, {0, 0, -1}, {0, 1, 0});
        m_pPlan->SetWorkLevelId(m_pLevel->GetElementId());
        vexa::IUiDocumentViewManager* pManager = vexa::IUiDocumentViewManager::Get();
        m_pUiDoc = pManager->CreateUiDocument(m_pDoc);
        m_pUiView = pManager->CreateUiView(m_pUiDoc, m_pPlan);
        pManager->ActivateUiView(m_pUiView);
    }

    // The document takes ownership, and the returned pointer is just for access. m_pDoc must be
    // set before the call.
    vexa::Level_Deprecated* AddLevel(const std::wstring& name, double elevation) {
        auto opLevel = vexa::NewOwnerPtr<vexa::Level_Deprecated>();
        opLevel->SetName(name);
        opLevel->SetLevelHeight(elevation);
        return m_pDoc->AddElementOf(std::move(opLevel));
    }
    // Adds the model view without opening a window for it; a test that needs one creates the UI
    // view itself.
    vexa::IModelView* AddView(const std::wstring& type, const std::wstring& name, const vexa::Vector3d& origin,
                              const vexa::Vector3d& direction, const vexa::Vector3d& up) {
        vexa::IModelView* pView = vexa::Testing::AddModelView(m_pDoc, type, 0, name);
        pView->SetOrigin(origin);
        pView->SetViewDirection(direction);
        pView->SetUpDirection(up);
        return pView;
    }
    // Swaps the family from SetUp for a project. The host is reset first, so pointers that a test
    // took earlier must be fetched again.
    void MakeProjectDocument() {
        vexa::Testing::ResetHostState();
        Build(false);
    }
    // Gives the plan a default-constructed id, so that it no longer refers to the level, which
    // itself stays in the document.
    void DropWorkLevel() { m_pPlan->SetWorkLevelId(vexa::ElementId()); }

    static bool Run(const wchar_t* id) { return vexa::ICommandManager::Get()->ExecuteCommand(id); }
    void Click(double x, double y, double z) { vexa::ViewInput::Click(m_pUiView, {x, y, z}); }
    void Move(double x, double y, double z) { vexa::ViewInput::MovePoint(m_pUiView, {x, y, z}); }
    void Key(int key) { vexa::ViewInput::Key(m_pUiView, key); }

    static vexa::IActionManager* Actions() { return vexa::IActionManager::Get(); }
    // Returns null when no view is current, so a test can compare the result without checking
    // first.
    static vexa::IModelView* CurrentModelView() {
        vexa::IUiView* pView = vexa::IUiDocumentViewManager::Get()->GetCurrentUiView();
        return pView ? pView->GetModelView() : nullptr;
    }
    // Returns the first prompt in the host's list, or an empty text if there is none, which avoids
    // calling front() on an empty list.
    static std::wstring TopPrompt() {
        const auto prompts = vexa::IActionManager::GetPromptMessages();
        return prompts.empty() ? L"" : prompts.front();
    }
    std::vector<vexa::IModelView*> ViewsOf(const wchar_t* type) const {
        return vexa::ZmModelViewUtil::GetModelViewByType(m_pDoc, type);
    }
    const std::vector<std::wstring>& Committed() const { return m_pDoc->GetCommittedTransactionNames(); }

    vexa::IDocument* m_pDoc = nullptr;
    vexa::Level_Deprecated* m_pLevel = nullptr;
    vexa::IModelView* m_pPlan = nullptr;
    vexa::IUiDocument* m_pUiDoc = nullptr;
    vexa::IUiView* m_pUiView = nullptr;
};

// Tests compare with an exact name made of a base and the counter's value.
inline std::wstring Numbered(const std::wstring& base, int n) { return base + std::to_wstring(n); }
// Reverses Numbered: with base "View", the name "View12" gives 12, while "Plan12" and "Vie" give
// -1 because they do not begin with the base.
inline int TrailingNumber(const std::wstring& name, const std::wstring& base) {
    if (name.compare(0, base.size(), base) != 0) return -1;
    int n = -1;
    // A failed parse returns -1 explicitly and does not rely on what the parser left in n.
    return vexa::StringUtil::TryParseInt(name.substr(base.size()), n) ? n : -1;
}
