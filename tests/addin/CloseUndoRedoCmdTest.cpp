// The close, undo and redo commands: when they are enabled, the undo question, the steps they walk
// and what a close leaves behind.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "Commands/UndoConfirm.h"
#include "OpenFamilyFixture.h"
#include "vexa/DocumentManager.h"
#include "vexa/Tracking.h"
#include "vexa/UndoRedo.h"

using namespace vexa;

namespace {

// Gives the command itself, so that a test can ask for its state or execute it directly.
// RunCommand below goes through the manager, which refuses a disabled command. Calling
// ExecuteCommand on the command skips that check.
ICommand* Command(const wchar_t* id) { return ICommandManager::Get()->GetCommand(id); }
bool RunCommand(const wchar_t* id) { return ICommandManager::Get()->ExecuteCommand(id); }

// Renames the plan view in one committed step.
void Rename(IDocument* pDocument, const fixtures::SampleFamily& f, const std::wstring& name, bool redoable = true) {
    // The step carries the same name as the renamed view, so a test can recognise it in the text
    // of the undo question.
    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(pDocument, name);
    pDocument->GetElement(f.plan)->SetName(name);
    // Has to be set before the commit. A step that cannot be redone is the kind that makes undo
    // ask first.
    op->SetRedoable(redoable);
    op->Commit();
}

}  // namespace

// Adds a sample family that is saved to disk and then opened by the command, so the document under
// test has a file, a working folder and a running tool.
class CloseUndoRedoCmdTest : public OpenFamilyTest {
protected:
    // The sample saved and opened with the open command.
    fixtures::SampleFamily OpenSample(const std::wstring& name = L"sample.fmx") {
        // The returned ids, such as plan and level, come from the family as it was saved, and the
        // tests use them on the opened document.
        const fixtures::SampleFamily f = SaveSample(Path(name));
        EXPECT_TRUE(OpenPath(Path(name)));
        return f;
    }
};

// Each row brings a document into one state and reads all three commands. An animation blocks the
// close but not undo and redo, while an open transaction or group does the reverse.
TEST_F(CloseUndoRedoCmdTest, WhenTheCommandsAreEnabled) {
    // What is kept going while the commands are asked.
    enum Hold { Nothing, Animation, Transaction, Group };
    struct Case {
        const char* name;
        bool open;
        int steps;   // committed
        int undone;  // of them
        Hold hold;
        // The expected answers. For the close this covers visibility too, while undo and redo stay
        // visible as long as a document is open.
        bool close, undo, redo;
    };
    const Case cases[] = {
        {"no document", false, 0, 0, Nothing, false, false, false},
        {"nothing to undo", true, 0, 0, Nothing, true, false, false},
        {"a step", true, 1, 0, Nothing, true, true, false},
        {"the step undone", true, 1, 1, Nothing, true, false, true},
        {"two steps, one undone", true, 2, 1, Nothing, true, true, true},
        {"animation", true, 2, 1, Animation, false, true, true},
        {"a transaction open", true, 2, 1, Transaction, true, false, false},
        {"a tool's group open", true, 2, 1, Group, true, false, false},
    };
    for (const Case& c : cases) {
        Testing::ResetHostState();
        m_folders.reset(new fixtures::HostFolders());
        fixtures::SampleFamily f;
        // Without a document f stays empty and pDocument is null. That row has no steps, so
        // neither is used.
        if (c.open) f = OpenSample();
        IDocument* pDocument = CurrentDocument();
        for (int i = 0; i < c.steps; ++i) Rename(pDocument, f, L"step " + std::to_wstring(i));
        // No question object is passed; the steps made here can be redone, so none is needed.
        for (int i = 0; i < c.undone; ++i) UndoRedoUtils::Undo(pDocument, nullptr);
        // Declared in the loop body so that the transaction or group stays open during the checks
        // and goes away at the end of the pass.
        OwnerPtr<IUserTransaction> opTransaction;
        OwnerPtr<IUserTransactionGroup> opGroup;
        if (c.hold == Animation) Testing::SetAnimationEnvironment(true);
        if (c.hold == Transaction) opTransaction = IUserTransaction::Create(pDocument, L"open");
        if (c.hold == Group) opGroup = IUserTransactionGroup::Create(pDocument, L"tool");

        EXPECT_EQ(Command(L"zmCloseFile")->IsEnabled(), c.close) << c.name;
        EXPECT_EQ(Command(L"zmCloseFile")->IsVisible(), c.close) << c.name;
        EXPECT_EQ(Command(L"zmUndoCmd")->IsEnabled(), c.undo) << c.name;
        EXPECT_EQ(Command(L"zmRedoCmd")->IsEnabled(), c.redo) << c.name;
        EXPECT_EQ(Command(L"zmUndoCmd")->IsVisible(), c.open) << c.name;
        EXPECT_EQ(Command(L"zmRedoCmd")->IsVisible(), c.open) << c.name;
        EXPECT_TRUE(Warnings().empty()) << c.name;
    }
    // The close must not end the running tool, because the user may still cancel it. Undo does end
    // the tool, since it changes the document underneath it.
    EXPECT_FALSE(Command(L"zmCloseFile")->ShouldPopExistingActionsBeforeExecution());
    EXPECT_TRUE(Command(L"zmUndoCmd")->ShouldPopExistingActionsBeforeExecution());
}

// The commands are asked from inside a save and from inside an undo, through the callbacks that
// each of them makes. Both must answer no there, although there are steps to walk.
TEST_F(CloseUndoRedoCmdTest, UndoAndRedoAreDisabledWhileTheDocumentIsSavedOrUndone) {
    const fixtures::SampleFamily f = OpenSample();
    IDocument* pDocument = CurrentDocument();
    Rename(pDocument, f, L"a");
    Rename(pDocument, f, L"b");
    // Two steps with one undone leave something to undo and something to redo, so a no during the
    // save can only come from the save.
    UndoRedoUtils::Undo(pDocument, nullptr);

    struct Handler : IDocumentSaveHandler {
        void OnDocumentSaving(IDocument*, const std::wstring&) override {
            undo = Command(L"zmUndoCmd")->IsEnabled();
            redo = Command(L"zmRedoCmd")->IsEnabled();
        }
        // Both flags start as true, so a handler that is never called fails the checks instead of
        // passing them.
        bool undo = true;
        bool redo = true;
    } handler;
    IDocumentManager::Get()->AddSaveHandler(&handler);
    bool written = false;
    DocumentSaveResult result;
    ASSERT_TRUE(pDocument->Save(written, result));
    EXPECT_FALSE(handler.undo);
    EXPECT_FALSE(handler.redo);

    struct Asking : IUndoConfirm {
        bool Confirm(const std::wstring&) override {
            undo = Command(L"zmUndoCmd")->IsEnabled();
            redo = Command(L"zmRedoCmd")->IsEnabled();
            // Declining makes Undo return false and keeps the step, so the undo command must be
            // enabled again right after.
            return false;
        }
        bool undo = true;
        bool redo = true;
    } confirm;
    // Not redoable, since otherwise Undo would not call the question object.
    Rename(pDocument, f, L"written", false);
    EXPECT_FALSE(UndoRedoUtils::Undo(pDocument, &confirm));
    EXPECT_FALSE(confirm.undo);
    EXPECT_FALSE(confirm.redo);
    EXPECT_TRUE(Command(L"zmUndoCmd")->IsEnabled()) << "and enabled again afterwards";
}

// Only Yes counts as consent; an answer the box does not offer counts as a no. The second half
// runs the same question through the undo command on a real document.
TEST_F(CloseUndoRedoCmdTest, TheUndoQuestionAndItsAnswers) {
    // Neither the title nor the text is translated.
    TranslatorManager::Get()->SetTranslation(L"CarvelUiPlatform", L"请确认", L"Please confirm");
    struct Case {
        int answer;
        bool agreed;
        bool refused;  // not among the box's buttons: the host refuses it and closes the box
    };
    const Case cases[] = {{MessageBoxResult::Yes, true, false}, {MessageBoxResult::No, false, false},
                          {MessageBoxResult::Cancel, false, false}, {MessageBoxResult::Ok, false, true},
                          {7, false, true}};
    for (const Case& c : cases) {
        Testing::QueueMessageBoxAnswer(c.answer);
        UndoConfirm confirm;
        EXPECT_EQ(confirm.Confirm(L"写入文件\n载入族"), c.agreed) << c.answer;
        EXPECT_EQ(Testing::GetDialogErrors().size(), c.refused ? 1u : 0u) << c.answer;
        // Emptied so that an answer refused in one case is not counted in the next.
        Testing::ClearDialogErrors();
        const MessageBoxRecord& box = Testing::GetMessageBoxes().back();
        EXPECT_EQ(box.title, L"请确认");
        EXPECT_EQ(box.text, L"下列操作一旦撤消就不能再恢复：\n写入文件\n载入族\n是否继续执行“撤消”操作？");
        EXPECT_EQ(box.buttons, 10);
    }
    TranslatorManager::Get()->ClearTable();

    // Through the command: no leaves the document as it was, yes undoes.
    const fixtures::SampleFamily f = OpenSample();
    IDocument* pDocument = CurrentDocument();
    Rename(pDocument, f, L"写入文件", false);
    const std::string before = pDocument->GetModelDataXml();
    Testing::QueueMessageBoxAnswer(MessageBoxResult::No);
    // The command reports success even when the user declines. That nothing was undone shows in
    // the unchanged document data.
    ASSERT_TRUE(RunCommand(L"zmUndoCmd"));
    EXPECT_EQ(pDocument->GetModelDataXml(), before);
    EXPECT_EQ(Testing::GetMessageBoxes().back().text, L"下列操作一旦撤消就不能再恢复：\n写入文件\n是否继续执行“撤消”操作？");
    Testing::QueueMessageBoxAnswer(MessageBoxResult::Yes);
    ASSERT_TRUE(RunCommand(L"zmUndoCmd"));
    EXPECT_EQ(pDocument->GetElement(f.plan)->GetName(), L"参照标高");
    // The step was not redoable, so undoing it leaves nothing to redo, just as the question
    // warned.
    EXPECT_FALSE(Command(L"zmRedoCmd")->IsEnabled());
}

// Three renames give four snapshots, where states[k] is the document after k steps. Undo walks
// from the last one back to the first and redo returns, and the full data must match at each stop.
TEST_F(CloseUndoRedoCmdTest, UndoAndRedoWalkSeveralStepsBackAndForth) {
    const fixtures::SampleFamily f = OpenSample();
    IDocument* pDocument = CurrentDocument();
    IUiDocument* pUiDocument = IUiDocumentViewManager::Get()->GetCurrentUiDocument();
    std::vector<std::string> states = {pDocument->GetModelDataXml()};
    for (const wchar_t* name : {L"一", L"二", L"三"}) {
        Rename(pDocument, f, name);
        states.push_back(pDocument->GetModelDataXml());
    }
    // The counters are compared with the number of commands run so far, not with a difference.
    // Each undo or redo must therefore refresh exactly once: after three undos and three redos
    // they stand at 6.
    auto checkRefreshed = [&](const char* what, int round) {
        EXPECT_EQ(IActionManager::Get()->GetResetCount(), round) << what;
        EXPECT_EQ(IHighlights::Get()->GetClearCount(), round) << what;
        EXPECT_EQ(pUiDocument->GetUpdateViewCount(), round) << what;
        EXPECT_EQ(Testing::GetHostCalls().back(), L"UIDocUtil::UpdatePropertyPanel 0") << what;
        EXPECT_EQ(IActionManager::Get()->GetActionCount(), 0u) << what << ": the running tool ended";
    };
    // Selected once, before the first undo, so it is that undo which has something to clear.
    ISelection::Get()->Add(f.level);
    int round = 0;
    // The decrement sits in the condition because i is unsigned. With four states it starts at 3
    // and the body sees 2, 1 and 0, then the loop stops without using a wrapped value.
    for (size_t i = states.size() - 1; i-- > 0;) {
        ASSERT_TRUE(RunCommand(L"zmUndoCmd")) << i;
        EXPECT_EQ(pDocument->GetModelDataXml(), states[i]) << "undo to state " << i;
        checkRefreshed("undo", ++round);
        EXPECT_EQ(ISelection::Get()->GetCount(), 0);
    }
    EXPECT_FALSE(Command(L"zmUndoCmd")->IsEnabled());
    // The manager refuses the disabled command, so nothing is undone past the first state.
    EXPECT_FALSE(RunCommand(L"zmUndoCmd"));
    for (size_t i = 1; i < states.size(); ++i) {
        ASSERT_TRUE(RunCommand(L"zmRedoCmd")) << i;
        EXPECT_EQ(pDocument->GetModelDataXml(), states[i]) << "redo to state " << i;
        checkRefreshed("redo", ++round);
    }
    EXPECT_FALSE(Command(L"zmRedoCmd")->IsEnabled());
    EXPECT_TRUE(Warnings().empty());
    EXPECT_TRUE(Testing::GetMessageBoxes().empty());
}

// Redo ends the running tool and clears highlights and selection before it looks at the list. An
// empty list then leads to a warning, and the view is not updated.
TEST_F(CloseUndoRedoCmdTest, RedoWithNothingToRedoStillStopsTheToolsAndClears) {
    OpenSample();
    IUiDocument* pUiDocument = IUiDocumentViewManager::Get()->GetCurrentUiDocument();
    ASSERT_TRUE(InModifyTool());
    // Opening the sample may already have cleared these, so the checks below look for one more
    // than now.
    const int highlights = IHighlights::Get()->GetClearCount();
    const int selections = ISelection::Get()->GetClearCount();
    // Called as the host would when IsEnabled was answered before the list emptied.
    Command(L"zmRedoCmd")->ExecuteCommand({});
    EXPECT_EQ(Warnings(), std::vector<std::wstring>({L"Redo名字列表为空？"}));
    EXPECT_FALSE(InModifyTool());
    EXPECT_EQ(IHighlights::Get()->GetClearCount(), highlights + 1);
    EXPECT_EQ(ISelection::Get()->GetClearCount(), selections + 1);
    EXPECT_EQ(pUiDocument->GetUpdateViewCount(), 0) << "the view is refreshed only after a redo";

    // Without a current document both say so and do nothing else.
    IDocumentManager::Get()->CloseAll();
    // Drops the warning of the first half, so that the list below holds just one entry for each of
    // the two commands.
    DebugMessageMgr::GetDebugMessageMgr()->Clear();
    Command(L"zmUndoCmd")->ExecuteCommand({});
    Command(L"zmRedoCmd")->ExecuteCommand({});
    EXPECT_EQ(Warnings(), std::vector<std::wstring>({L"pUIDoc为空", L"pUIDoc为空"}));
}

// Closing must release whatever the open document held: the working folder, the restore record and
// the lock on the file. Opening the same file once more then works as if for the first time. It is
// checked with the new UI on and off.
TEST_F(CloseUndoRedoCmdTest, AClosedDocumentIsGoneAndItsFileOpensAgain) {
    for (bool newUi : {true, false}) {
        Testing::ResetHostState();
        m_folders.reset(new fixtures::HostFolders());
        // Comes after the reset, which would otherwise undo it, and before the sample is opened.
        Testing::SetNewUiEnabled(newUi);
        const std::wstring path = Path(L"sample.fmx");
        OpenSample();
        IDocument* pDocument = CurrentDocument();
        // Read now because the document no longer exists after the close.
        const std::wstring folder = pDocument->GetWorkingFolder();
        ASSERT_TRUE(RunCommand(L"zmCloseFile")) << newUi;

        EXPECT_EQ(OpenDocumentCount(), 0) << newUi;
        EXPECT_TRUE(IUiDocumentViewManager::Get()->GetAllUiDocuments().empty()) << newUi;
        EXPECT_FALSE(IDocumentManager::Get()->IsDocumentOpened(path)) << newUi;
        EXPECT_FALSE(FileInfo(folder).Exists()) << newUi << ": the working folder is removed";
        EXPECT_FALSE(FileRestoreUtils::ExitedAbnormally(path)) << newUi << ": no restore offer is left";
        // A flock belongs to the open file description, so this separate open would clash with a
        // lock the host still holds, even within the same process. LOCK_NB makes that an error
        // instead of a wait. Closing the descriptor gives the lock up again before the file is
        // reopened.
        const int probe = ::open(StringUtil::ToString(path).c_str(), O_RDONLY);
        EXPECT_EQ(::flock(probe, LOCK_EX | LOCK_NB), 0) << newUi << ": the file is no longer held";
        ::close(probe);
        EXPECT_FALSE(Command(L"zmCloseFile")->IsEnabled()) << newUi;
        EXPECT_EQ(Testing::GetUsageLog().back().actionId, L"ComponentFileCompositeCmd") << newUi;

        // Counted first, since the reopening is judged by the boxes it adds.
        const size_t boxes = Testing::GetMessageBoxes().size();
        ASSERT_TRUE(OpenPath(path)) << newUi;
        EXPECT_EQ(Testing::GetMessageBoxes().size(), boxes) << newUi << ": no \"already open\" notice";
        EXPECT_EQ(CurrentDocument()->GetFilePath(), FileSystem::GetCanonicalPath(path)) << newUi;
        EXPECT_TRUE(InModifyTool()) << newUi;
    }
}

// The question about unsaved changes comes from the host, not from the command. Cancel keeps
// document, view and tool; No discards the change, closes b and makes a the current document.
TEST_F(CloseUndoRedoCmdTest, CloseAsksNothingItselfAndHandsTheViewToTheOtherDocument) {
    const fixtures::SampleFamily f = OpenSample(L"a.fmx");
    OpenSample(L"b.fmx");
    IDocument* pB = CurrentDocument();
    // The ids come from the first file but fit the second one too, as both are saved from the same
    // sample. The rename makes b modified, so that closing it raises the question.
    Rename(pB, f, L"改");
    // The running tool is left to the host: a refused close keeps it.
    Testing::QueueMessageBoxAnswer(MessageBoxResult::Cancel);
    // True even though the user cancels: the command has run, and the document is still open.
    ASSERT_TRUE(RunCommand(L"zmCloseFile"));
    ASSERT_EQ(Testing::GetMessageBoxes().size(), 1u);
    EXPECT_EQ(Testing::GetMessageBoxes()[0].text, L"“b”已修改，是否在关闭前保存？");
    EXPECT_EQ(CurrentDocument(), pB);
    EXPECT_TRUE(InModifyTool());
    EXPECT_EQ(OpenDocumentCount(), 2);

    Testing::QueueMessageBoxAnswer(MessageBoxResult::No);
    ASSERT_TRUE(RunCommand(L"zmCloseFile"));
    EXPECT_EQ(OpenDocumentCount(), 1);
    ASSERT_NE(CurrentDocument(), nullptr);
    EXPECT_EQ(CurrentDocument()->GetName(), L"a");
    EXPECT_TRUE(Warnings().empty());
}
