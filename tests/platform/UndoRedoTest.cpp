// Undo and redo through the host's utilities: several steps, steps that cannot be redone, the
// states in which the document refuses, and transactions that outlive their document.
#include <gtest/gtest.h>

#include <functional>

#include "common/FamilyFixtures.h"
#include "common/HostFolderTest.h"
#include "vexa/DocumentManager.h"
#include "vexa/Testing.h"
#include "vexa/UndoRedo.h"

using namespace vexa;
using fixtures::Add;

namespace {

// Fixture holding one sample family. Its level's name serves as the visible state: it tells which
// committed step is in effect.
class UndoRedoTest : public fixtures::HostFolderTest {
protected:
    // Also called directly by a test that needs a fresh document for each of its cases.
    void SetUp() override {
        HostFolderTest::SetUp();
        m_family = fixtures::CreateSampleFamily(L"doc");
        m_pDoc = m_family.pDocument;
    }

    // Commits one step that renames the level.
    void Commit(const std::wstring& name, bool redoable = true) {
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pDoc, name);
        ASSERT_TRUE(op);
        m_pDoc->GetElement(m_family.level)->SetName(name);
        // Set before the commit, so the step enters the undo list already marked.
        op->SetRedoable(redoable);
        ASSERT_TRUE(op->Commit());
    }

    fixtures::SampleFamily m_family;
    IDocument* m_pDoc = nullptr;
};

// Answers as told and keeps what it was asked; it may also try something while it is asked.
struct ScriptedConfirm : IUndoConfirm {
    explicit ScriptedConfirm(bool answer) : m_answer(answer) {}
    bool Confirm(const std::wstring& text) override {
        m_texts.push_back(text);
        // Runs after the text is recorded and before the answer is returned, so the callback acts
        // while the undo is still waiting for its reply.
        if (m_whileAsked) m_whileAsked();
        return m_answer;
    }
    bool m_answer;
    std::vector<std::wstring> m_texts;
    std::function<void()> m_whileAsked;
};

}  // namespace

TEST_F(UndoRedoTest, SeveralStepsUndoAndRedoToTheExactStateOfEach) {
    // Each step changes the document its own way; states[i] is the model data after step i.
    const std::vector<std::pair<std::wstring, std::function<void()>>> steps = {
        {L"add a plane", [&] { Add<IReferencePlane>(m_pDoc, L"p")->SetOrigin(Vector3d(1, 2, 3)); }},
        {L"move the level", [&] { static_cast<Level_Deprecated*>(m_pDoc->GetElement(m_family.level))->SetLevelHeight(900); }},
        {L"delete the front view", [&] { m_pDoc->DeleteElement(m_family.front); }},
        {L"retype", [&] { static_cast<FamilyType*>(m_pDoc->GetElement(m_family.type))->SetFamilyParameter(L"宽度", L"800"); }},
    };
    // Starts with the state before any step, so four steps give five states: undoing step i must
    // lead to states[i], redoing it to states[i + 1].
    std::vector<std::string> states = {m_pDoc->GetModelDataXml()};
    for (const auto& s : steps) {
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pDoc, s.first);
        s.second();
        ASSERT_TRUE(op->Commit());
        states.push_back(m_pDoc->GetModelDataXml());
    }
    // The newest step comes first. The last entry, "create", stems from building the sample family
    // and is not one of the steps above.
    EXPECT_EQ(UndoRedoUtils::GetUndoNames(m_pDoc),
              std::vector<std::wstring>({L"retype", L"delete the front view", L"move the level", L"add a plane", L"create"}));

    // The test and decrement in one keep the unsigned index from wrapping: i runs 3, 2, 1, 0 and
    // the loop ends there.
    for (size_t i = steps.size(); i-- > 0;) {
        ASSERT_TRUE(UndoRedoUtils::Undo(m_pDoc, nullptr)) << StringUtil::ToString(steps[i].first);
        EXPECT_EQ(m_pDoc->GetModelDataXml(), states[i]) << "after undoing " << StringUtil::ToString(steps[i].first);
        // The step undone last is the first to be redone, so it stands at the front of the redo
        // names.
        EXPECT_EQ(UndoRedoUtils::GetRedoNames(m_pDoc).front(), steps[i].first);
    }
    for (size_t i = 0; i < steps.size(); ++i) {
        ASSERT_TRUE(UndoRedoUtils::Redo(m_pDoc)) << StringUtil::ToString(steps[i].first);
        EXPECT_EQ(m_pDoc->GetModelDataXml(), states[i + 1]) << "after redoing " << StringUtil::ToString(steps[i].first);
    }
    // With the redo list used up, Redo reports false instead of failing in some other way, and a
    // null document counts as having nothing to undo.
    EXPECT_FALSE(UndoRedoUtils::CanRedo(m_pDoc));
    EXPECT_FALSE(UndoRedoUtils::Redo(m_pDoc));
    EXPECT_FALSE(UndoRedoUtils::CanUndo(nullptr));
}

TEST_F(UndoRedoTest, AStepThatCannotBeRedoneIsUndoneOnlyWithConsent) {
    struct Case {
        const char* name;
        // 0 passes a null pointer to Undo, which has to count as a refusal when a question is
        // needed.
        int confirm;  // 0 none given, 1 refuses, 2 agrees
        bool undone;
    };
    const Case cases[] = {{"no confirmation", 0, false}, {"refused", 1, false}, {"agreed", 2, true}};
    for (const Case& c : cases) {
        // Each case undoes or keeps steps, so it starts from a new document.
        SetUp();
        // The order matters: the unredoable step lies under a and b. Undoing those two leaves it
        // next in line, with a and b waiting as redo steps that would be lost with it.
        Commit(L"write the file", false);
        Commit(L"a");
        Commit(L"b");
        ASSERT_TRUE(UndoRedoUtils::Undo(m_pDoc, nullptr));
        ASSERT_TRUE(UndoRedoUtils::Undo(m_pDoc, nullptr)) << c.name << ": redoable steps need no question";
        const std::string before = m_pDoc->GetModelDataXml();
        ScriptedConfirm confirm(c.confirm == 2);
        EXPECT_EQ(UndoRedoUtils::Undo(m_pDoc, c.confirm ? &confirm : nullptr), c.undone) << c.name;
        if (c.confirm) {
            // The step to undo first, then the redo steps that go with it.
            EXPECT_EQ(confirm.m_texts, std::vector<std::wstring>({L"write the file\na\nb"})) << c.name;
        }
        if (!c.undone) {
            // A refusal changes nothing: neither the model nor the redo steps that the question
            // had put at stake.
            EXPECT_EQ(m_pDoc->GetModelDataXml(), before) << c.name;
            EXPECT_EQ(UndoRedoUtils::GetRedoNames(m_pDoc), std::vector<std::wstring>({L"a", L"b"})) << c.name;
            continue;
        }
        // The level is back to the name it had in the sample family, before any Commit.
        EXPECT_EQ(m_pDoc->GetElement(m_family.level)->GetName(), L"参照标高") << c.name;
        EXPECT_FALSE(UndoRedoUtils::CanRedo(m_pDoc)) << c.name << ": nothing can be redone after it";
        EXPECT_EQ(UndoRedoUtils::GetUndoNames(m_pDoc), std::vector<std::wstring>({L"create"})) << c.name;
    }
}

TEST_F(UndoRedoTest, AGroupWithAStepThatCannotBeRedoneAsksToo) {
    {
        // The two commits merge into a single undo step named "tool". One unredoable member is
        // enough to make the whole group ask, and the question shows the group's name, not those
        // of its members.
        OwnerPtr<IUserTransactionGroup> opGroup = IUserTransactionGroup::Create(m_pDoc, L"tool");
        Commit(L"a");
        Commit(L"write the file", false);
        ASSERT_TRUE(opGroup->Commit());
    }
    ScriptedConfirm refuse(false);
    EXPECT_FALSE(UndoRedoUtils::Undo(m_pDoc, &refuse));
    EXPECT_EQ(refuse.m_texts, std::vector<std::wstring>({L"tool"}));
}

TEST_F(UndoRedoTest, TheDocumentRefusesWhileSavedMergingOrUndoing) {
    Commit(L"a");
    Commit(L"b");
    // Leaves a to undo and b to redo. Without both, the refusals below could come from empty lists
    // rather than from the busy state.
    UndoRedoUtils::Undo(m_pDoc, nullptr);

    // B: a tool's group is open.
    {
        // The group is never committed; leaving the block ends it, and the busy flag must clear
        // with it.
        OwnerPtr<IUserTransactionGroup> opGroup = IUserTransactionGroup::Create(m_pDoc, L"tool");
        EXPECT_TRUE(m_pDoc->IsBusyB());
        EXPECT_FALSE(UndoRedoUtils::Undo(m_pDoc, nullptr));
        EXPECT_FALSE(UndoRedoUtils::Redo(m_pDoc));
    }
    EXPECT_FALSE(m_pDoc->IsBusyB());

    // A: the save handlers run while the document is being saved.
    struct Handler : IDocumentSaveHandler {
        void OnDocumentSaving(IDocument* pDocument, const std::wstring&) override {
            busy = pDocument->IsBusyA();
            undone = UndoRedoUtils::Undo(pDocument, nullptr);
        }
        bool busy = false;
        // The starting values are the opposite of what is expected, so a handler that is not
        // called fails both checks.
        bool undone = true;
    } handler;
    IDocumentManager::Get()->AddSaveHandler(&handler);
    ASSERT_TRUE(fixtures::SaveFamily(m_pDoc, *m_folders / L"doc.fmx"));
    EXPECT_TRUE(handler.busy);
    EXPECT_FALSE(handler.undone);
    EXPECT_FALSE(m_pDoc->IsBusyA());

    // C: an undo runs, its question included; a second undo asked for meanwhile is refused.
    Commit(L"write the file", false);
    // The step just committed cannot be redone, which is what makes the undo ask and so run the
    // callback.
    ScriptedConfirm confirm(true);
    bool nested = true;
    bool busyWhileAsked = false;
    confirm.m_whileAsked = [&] {
        busyWhileAsked = m_pDoc->IsBusyC();
        // Redo is tried only when Undo has refused, so nested ends up false only if both were
        // refused.
        nested = UndoRedoUtils::Undo(m_pDoc, nullptr) || UndoRedoUtils::Redo(m_pDoc);
    };
    EXPECT_TRUE(UndoRedoUtils::Undo(m_pDoc, &confirm));
    EXPECT_TRUE(busyWhileAsked);
    EXPECT_FALSE(nested);
    EXPECT_FALSE(m_pDoc->IsBusyC());
    // Only the outer undo took effect: the level was named a, then b, back to a, then "write the
    // file", and now a again.
    EXPECT_EQ(m_pDoc->GetElement(m_family.level)->GetName(), L"a");
}

TEST_F(UndoRedoTest, AChangeWhileTheQuestionIsAskedVoidsTheAnswer) {
    Commit(L"write the file", false);
    ScriptedConfirm confirm(true);
    // The commit goes through although an undo is waiting, and puts a new step on top of the one
    // the question named.
    confirm.m_whileAsked = [&] { Commit(L"meanwhile"); };
    // The answer was yes, but it was given for "write the file", which is no longer the latest
    // step. Undoing now would remove a step nobody agreed to lose.
    EXPECT_FALSE(UndoRedoUtils::Undo(m_pDoc, &confirm));
    EXPECT_EQ(m_pDoc->GetElement(m_family.level)->GetName(), L"meanwhile");
    EXPECT_EQ(UndoRedoUtils::GetUndoNames(m_pDoc).front(), L"meanwhile");
}

TEST_F(UndoRedoTest, TransactionsAndGroupsOutlivingTheirDocumentAreClosed) {
    OwnerPtr<IUserTransactionGroup> opGroup = IUserTransactionGroup::Create(m_pDoc, L"tool");
    OwnerPtr<IUserTransaction> opTransaction = IUserTransaction::Create(m_pDoc, L"open");
    std::wstring name;
    EXPECT_TRUE(IUserTransaction::IsInUserTransaction(m_pDoc, &name));
    EXPECT_EQ(name, L"open");
    // Leaves an uncommitted change pending, so the document closes with the transaction and its
    // group both open and in use.
    Add<Level_Deprecated>(m_pDoc, L"L2");
    ASSERT_TRUE(IDocumentManager::Get()->CloseDocument(m_pDoc));
    // Under ASan any touch of the closed document fails the test.
    EXPECT_EQ(opTransaction->GetDocument(), nullptr);
    EXPECT_FALSE(opTransaction->Commit());
    EXPECT_FALSE(opGroup->Commit());
    EXPECT_FALSE(opGroup->Rollback());
    EXPECT_FALSE(IUserTransaction::IsInUserTransaction(nullptr, &name));
}
