/*
 * Tests the command that removes the model view matching a given type and name. The command looks
 * up the view, refuses the current one, asks the user, and then deletes inside a transaction and
 * updates the UI document. Message-box answers are queued before the command runs, and the boxes
 * shown, committed steps, remaining elements and warnings are read afterwards. Tests with several
 * cases reset the host and call SetUp again, so each case starts from a newly built document.
 */
#include "ViewToolFixture.h"
#include "Commands/CmdRemoveSelectedModelViewFamily.h"
#include "vexa/Shell.h"

using namespace vexa;

namespace {

CommandParameters ViewParameters(const wchar_t* type, const wchar_t* name) {
    return {{L"ModelViewType", CommandParameterValue(type)}, {L"ModelViewName", CommandParameterValue(name)}};
}

}  // namespace

class ViewRemovalTest : public ViewToolTest {
protected:
    // Also called by the tests themselves after a host reset, so it must assign each member anew;
    // pointers kept from before the reset are not to be used.
    void SetUp() override {
        ViewToolTest::SetUp();
        m_p3D = AddView(L"QDVI_3D", L"三维", {}, {0, 0, -1}, {0, 1, 0});
        // A plan view with the 3D view's name: only the type tells them apart.
        m_pNamesake = AddView(L"QDVI_BaseLevel", L"三维", {}, {0, 0, -1}, {0, 1, 0});
        m_pNamesakeUi = IUiDocumentViewManager::Get()->CreateUiView(m_pUiDoc, m_pNamesake);
        // Counted last, so that the views added above are included and an equal count later means
        // nothing was removed.
        m_elementCount = m_pDoc->GetElementCount();
    }
    static bool Remove(const wchar_t* type, const wchar_t* name) {
        return ICommandManager::Get()->ExecuteCommand(L"zmFamilyRemoveSelectedModelViewCmd",
                                                      ViewParameters(type, name));
    }
    // Flattens each box into title, text and button value, so that one comparison covers the
    // content, number and order of the boxes.
    static std::vector<std::wstring> Boxes() {
        std::vector<std::wstring> boxes;
        for (const MessageBoxRecord& r : Testing::GetMessageBoxes())
            boxes.push_back(r.title + L"|" + r.text + L"|" + std::to_wstring(r.buttons));
        return boxes;
    }

    IModelView* m_p3D = nullptr;
    IModelView* m_pNamesake = nullptr;
    IUiView* m_pNamesakeUi = nullptr;
    size_t m_elementCount = 0;
};

TEST_F(ViewRemovalTest, TheViewMatchingTypeAndNameGoesAfterConsent) {
    // The id is saved first because the view's pointer can't be used once the view is deleted.
    const ElementId namesakeId = m_pNamesake->GetElementId();
    Testing::QueueMessageBoxAnswer(MessageBoxResult::Ok);
    ASSERT_TRUE(Remove(L"QDVI_BaseLevel", L"三维"));
    EXPECT_EQ(Boxes(), std::vector<std::wstring>({L"警告|是否删除三维视图?|5"}));
    EXPECT_EQ(m_pDoc->GetElement(namesakeId), nullptr);
    EXPECT_NE(m_pDoc->GetElement(m_p3D->GetElementId()), nullptr);
    EXPECT_EQ(Committed(), std::vector<std::wstring>({L"删除视图"}));
    // The UI document caught up: the deleted view's window is gone.
    EXPECT_EQ(m_pUiDoc->GetAllUiViews(), std::vector<IUiView*>({m_pUiView}));
    EXPECT_EQ(m_pUiDoc->GetUpdateViewCount(), 1);
    EXPECT_TRUE(Warnings().empty());

    ASSERT_TRUE(m_pDoc->Undo());  // one step brings it back
    EXPECT_NE(m_pDoc->GetElement(namesakeId), nullptr);
}

TEST_F(ViewRemovalTest, OfTwoMatchesTheFirstTheHostListsGoes) {
    // The twin is added after m_p3D and has the same type and name. That it alone remains shows
    // that a single match is removed, the one listed first.
    IModelView* pTwin = AddView(L"QDVI_3D", L"三维", {}, {0, 0, -1}, {0, 1, 0});
    Testing::QueueMessageBoxAnswer(MessageBoxResult::Ok);
    ASSERT_TRUE(Remove(L"QDVI_3D", L"三维"));
    EXPECT_EQ(ViewsOf(L"QDVI_3D"), std::vector<IModelView*>({pTwin}));
}

TEST_F(ViewRemovalTest, NothingChangesUnlessTheUserAgreesToRemoveAnotherView) {
    struct Case {
        const char* name;
        const wchar_t* type;
        const wchar_t* viewName;
        // With -1 nothing is queued, because deleting the current view is refused with a notice
        // before any question is asked.
        int answer;  // -1: none asked
        std::vector<std::wstring> boxes;
        size_t refused;  // answers the box cannot give, which the host refuses
    };
    const Case cases[] = {
        {"the current view", L"QDVI_BaseLevel", L"标高 1", -1, {L"提示|不能删除当前视图|1"}, 0},
        {"cancelled", L"QDVI_3D", L"三维", MessageBoxResult::Cancel, {L"警告|是否删除三维视图?|5"}, 0},
        {"answered yes, not ok", L"QDVI_3D", L"三维", MessageBoxResult::Yes, {L"警告|是否删除三维视图?|5"}, 1},
    };
    for (const Case& c : cases) {
        Testing::ResetHostState();
        SetUp();
        if (c.answer >= 0) Testing::QueueMessageBoxAnswer(c.answer);
        ASSERT_TRUE(Remove(c.type, c.viewName)) << c.name;
        EXPECT_EQ(Boxes(), c.boxes) << c.name;
        EXPECT_EQ(m_pDoc->GetElementCount(), m_elementCount) << c.name;
        // No transaction may be committed without consent, not even an empty one; the undo list
        // below must stay empty too.
        EXPECT_TRUE(Committed().empty()) << c.name;
        EXPECT_TRUE(m_pDoc->GetUndoStepNames().empty()) << c.name;
        EXPECT_TRUE(Warnings().empty()) << c.name;
        // Yes is not among the answers this box accepts, so the host records one dialog error and
        // the view stays.
        EXPECT_EQ(Testing::GetDialogErrors().size(), c.refused) << c.name;
        Testing::ClearDialogErrors();
    }
}

TEST_F(ViewRemovalTest, AHostRefusalCommitsAnEmptyStepAndShowsTheReason) {
    // A viewport that shows the view is what makes the host refuse its deletion.
    auto opViewport = NewOwnerPtr<IDrawingViewport>();
    opViewport->SetModelViewId(m_p3D->GetElementId());
    m_pDoc->AddElementOf(std::move(opViewport));
    Testing::QueueMessageBoxAnswer(MessageBoxResult::Ok);
    ASSERT_TRUE(Remove(L"QDVI_3D", L"三维"));
    EXPECT_EQ(Boxes(), std::vector<std::wstring>({L"警告|是否删除三维视图?|5", L"提示|视图已放置在图纸上，不能删除|1"}));
    EXPECT_NE(m_pDoc->GetElement(m_p3D->GetElementId()), nullptr);
    // The refusal does not roll the transaction back: the step is still committed, and the UI
    // document is still updated once.
    EXPECT_EQ(Committed(), std::vector<std::wstring>({L"删除视图"}));
    EXPECT_EQ(m_pUiDoc->GetUpdateViewCount(), 1);
}

TEST_F(ViewRemovalTest, MissingPiecesAreReported) {
    struct Case {
        const char* name;
        CommandParameters parameters;
        std::function<void()> breakHost;
        const wchar_t* warning;  // null: nothing reported
    };
    const Case cases[] = {
        {"no view type", {{L"ModelViewName", CommandParameterValue(L"三维")}}, [] {}, L"无法找到参数ModelViewType"},
        {"no view name", {{L"ModelViewType", CommandParameterValue(L"QDVI_3D")}}, [] {}, L"无法找到参数ModelViewName"},
        {"no UI manager", ViewParameters(L"QDVI_3D", L"三维"), [] { Testing::SetUiManagerAvailable(false); },
         L"pIUiManager无效"},
        {"no main window", ViewParameters(L"QDVI_3D", L"三维"), [] { Testing::SetMainWindowAvailable(false); },
         L"pUIMainWnd不能为空"},
        {"no current UI document", ViewParameters(L"QDVI_3D", L"三维"),
         [] { IUiDocumentViewManager::Get()->CloseAll(); }, L"pUIDoc不能为空"},
        {"no such view", ViewParameters(L"QDVI_3D", L"标高 1"), [] {}, L"没找到要删除的视图"},
    };
    for (const Case& c : cases) {
        Testing::ResetHostState();
        SetUp();
        // Comes after SetUp, which itself needs the managers that some cases take away.
        c.breakHost();
        // Called directly: the command manager would not run it without a current document.
        CmdRemoveSelectedModelViewFamily().ExecuteCommand(c.parameters);
        // Exactly one warning means that the command stops at the first missing piece. In the last
        // case both the type and the name exist in the document but on different views, so they
        // must match on the same view.
        EXPECT_EQ(Warnings(), std::vector<std::wstring>({c.warning})) << c.name;
        EXPECT_TRUE(Testing::GetMessageBoxes().empty()) << c.name;
    }
}
