// Closing UI documents: the host's question about unsaved changes, what closing takes with it,
// and which view is current afterwards.
#include <gtest/gtest.h>

#include "common/FamilyFixtures.h"
#include "common/HostFolderTest.h"
#include "vexa/ActionBase.h"
#include "vexa/ActionManager.h"
#include "vexa/DocumentManager.h"
#include "vexa/Shell.h"
#include "vexa/Testing.h"
#include "vexa/Ui.h"

using namespace vexa;

namespace {

// Fixture whose two helpers split the work: OpenSample yields a UI document backed by a file, and
// Rename turns its document into one with an unsaved change.
class UiDocumentCloseTest : public fixtures::HostFolderTest {
protected:
    static IUiDocumentViewManager* Manager() { return IUiDocumentViewManager::Get(); }

    // A saved sample family opened with a UI document and its plan view current.
    IUiDocument* OpenSample(const std::wstring& name) {
        const std::wstring path = *m_folders / (name + L".fmx");
        fixtures::WriteSampleFamily(path);
        DocumentOpenError error;
        IDocument* pDocument = IDocumentManager::Get()->OpenDocument(path, DocumentLoadOptions(), error, nullptr);
        IUiDocument* pUiDocument = Manager()->CreateUiDocument(pDocument);
        // Index 1 is the plan view, while Rename works on index 0, so the renamed view is not the
        // one opened here. Opening makes it the current UI view, which the closing test reads back
        // through GetCurrentUiView.
        Manager()->OpenUiView(pUiDocument->GetId(), IModelView::GetAllModelViews(pDocument)[1]->GetElementId(), L"", 0);
        return pUiDocument;
    }
    // Makes the document modified by committing a user transaction. The new name doubles as a
    // marker: a reopened file that shows it on view 0 must have been written after the change.
    static void Rename(IDocument* pDocument, const std::wstring& name) {
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(pDocument, L"rename");
        IModelView::GetAllModelViews(pDocument)[0]->SetName(name);
        op->Commit();
    }
};

// Adds nothing to ActionBase, because only its presence in the action count matters.
class IdleTool : public ActionBase {};

}  // namespace

TEST_F(UiDocumentCloseTest, AChangedDocumentAsksWhetherToSaveFirst) {
    struct Case {
        const char* name;
        bool changed;
        std::vector<int> answers;   // message boxes
        // An empty string differs from nullptr: the dialog is asked and the user cancels it.
        const wchar_t* saveAnswer;  // the save dialog's, when it is asked; nullptr: not asked
        bool withFile;
        // Kept apart from saved because the two can differ: answering no allows the closing
        // although the change reaches no file.
        bool mayClose;
        bool saved;  // the change reached a file
    };
    const Case cases[] = {
        {"unchanged", false, {}, nullptr, true, true, false},
        {"changed, no", true, {MessageBoxResult::No}, nullptr, true, true, false},
        {"changed, cancel", true, {MessageBoxResult::Cancel}, nullptr, true, false, false},
        {"changed, yes", true, {MessageBoxResult::Yes}, nullptr, true, true, true},
        {"changed, yes, no file of its own", true, {MessageBoxResult::Yes}, L"new.fmx", false, true, true},
        {"changed, yes, the save dialog cancelled", true, {MessageBoxResult::Yes}, L"", false, false, false},
    };
    for (const Case& c : cases) {
        // The rows share one test body, so the host is reset for each. GetMessageBoxes()[0]
        // further down has to be this row's question, not one left by the row before.
        ResetHost();
        IDocument* pDocument = nullptr;
        IUiDocument* pUiDocument = nullptr;
        if (c.withFile) {
            pUiDocument = OpenSample(L"sample");
            pDocument = pUiDocument->GetDbDocument();
        } else {
            // This document is built in memory and has no file of its own, so answering yes has to
            // go on to the save dialog for a path.
            pDocument = fixtures::CreateSampleFamily(L"unsaved").pDocument;
            pUiDocument = Manager()->CreateUiDocument(pDocument);
        }
        if (c.changed) Rename(pDocument, L"改过的三维");
        // Read before the question is asked, so the expected text holds the name as it stood then,
        // whatever a save under new.fmx does to it.
        const std::wstring name = pDocument->GetName();
        for (int a : c.answers) Testing::QueueMessageBoxAnswer(a);
        // A cancel is queued as a bare empty string. Joined with the folder it would become a
        // non-empty path and no longer mean cancel.
        if (c.saveAnswer) Testing::QueueSaveFileAnswer(*c.saveAnswer ? *m_folders / c.saveAnswer : L"");
        // This call asks and, on yes, saves, but it does not close: the document is still read
        // below and is closed by CloseAll.
        EXPECT_EQ(Manager()->CanCloseUiDocument(pUiDocument->GetId()), c.mayClose) << c.name;
        // An answer still queued would mean that an expected question was never put.
        EXPECT_TRUE(Testing::GetPendingAnswers().empty()) << c.name;
        EXPECT_TRUE(Testing::GetDialogErrors().empty()) << c.name;
        if (c.changed) {
            // Asserted rather than expected, since the next check indexes the first box.
            ASSERT_FALSE(Testing::GetMessageBoxes().empty()) << c.name;
            EXPECT_EQ(Testing::GetMessageBoxes()[0].text,
                      L"“" + name + L"”已修改，是否在关闭前保存？") << c.name;
        } else {
            EXPECT_TRUE(Testing::GetMessageBoxes().empty()) << c.name;
        }
        // What a reopened file holds tells whether the change was saved.
        const std::wstring file = c.withFile ? *m_folders / L"sample.fmx" : *m_folders / L"new.fmx";
        // Only a change that was not saved leaves the flag set. For "changed, no" that is true &&
        // !false, so still modified; for "changed, yes" it is true && !true, so clean.
        EXPECT_EQ(pDocument->IsModified(), c.changed && !c.saved) << c.name;
        // Closed before the reopening, so that the name checked below comes from the file and not
        // from the document in memory.
        IDocumentManager::Get()->CloseAll();
        if (!c.saved) continue;
        DocumentOpenError error;
        IDocument* pAgain = IDocumentManager::Get()->OpenDocument(file, DocumentLoadOptions(), error, nullptr);
        ASSERT_NE(pAgain, nullptr) << c.name;
        EXPECT_EQ(IModelView::GetAllModelViews(pAgain)[0]->GetName(), L"改过的三维") << c.name;
    }
}

TEST_F(UiDocumentCloseTest, NoQuestionWhileAnotherWindowKeepsTheDocumentOrWhileItIsSaved) {
    IUiDocument* pUiDocument = OpenSample(L"sample");
    IDocument* pDocument = pUiDocument->GetDbDocument();
    Rename(pDocument, L"x");
    // A second UI document on the same database document. Closing either one leaves the other
    // holding the change, so nothing would be lost and no answer needs to be queued.
    IUiDocument* pSecond = Manager()->CreateUiDocument(pDocument);
    EXPECT_TRUE(Manager()->CanCloseUiDocument(pSecond->GetId()));
    EXPECT_TRUE(Testing::GetMessageBoxes().empty());
    // An id that belongs to no UI document is answered with false.
    EXPECT_FALSE(Manager()->CanCloseUiDocument(-5));

    struct Handler : IDocumentSaveHandler {
        void OnDocumentSaving(IDocument*, const std::wstring&) override {
            // The handler receives only the database document, so it finds a UI document through
            // the manager. Both open ones show the document being saved, so the front one will do.
            IUiDocumentViewManager* pManager = IUiDocumentViewManager::Get();
            mayClose = pManager->CanCloseUiDocument(pManager->GetAllUiDocuments().front()->GetId());
        }
        // Starts as true so that a handler that never runs fails the check after the save.
        bool mayClose = true;
    } handler;
    IDocumentManager::Get()->AddSaveHandler(&handler);
    bool written = false;
    DocumentSaveResult result;
    ASSERT_TRUE(pDocument->Save(written, result));
    EXPECT_FALSE(handler.mayClose);
}

TEST_F(UiDocumentCloseTest, ClosingTakesTheDocumentItsToolsAndHandsTheCurrentViewBack) {
    IUiDocument* pFirst = OpenSample(L"first");
    // Taken while the first document's view is current; opening the second sample moves the
    // current view away from it.
    IUiView* pFirstView = Manager()->GetCurrentUiView();
    IUiDocument* pSecond = OpenSample(L"second");
    IDocument* pSecondDocument = pSecond->GetDbDocument();
    // Folder and path are copied out now because the document is gone once its last UI document
    // closes.
    const std::wstring folder = pSecondDocument->GetWorkingFolder();
    const std::wstring path = pSecondDocument->GetFilePath();
    // The tool starts while the second document's view is current, which ties it to that view.
    IActionManager::Get()->StartAction(NewOwnerPtr<IdleTool>());
    ASSERT_EQ(IActionManager::Get()->GetActionCount(), 1u);

    const int secondId = pSecond->GetId();
    ASSERT_TRUE(Manager()->CloseUiDocument(secondId));
    EXPECT_EQ(IActionManager::Get()->GetActionCount(), 0u) << "the tool ran in a view of the closed document";
    EXPECT_EQ(IDocumentManager::Get()->GetDocumentCount(), 1);
    EXPECT_FALSE(IDocumentManager::Get()->IsDocumentOpened(path));
    // The working folder on disk goes with the document.
    EXPECT_FALSE(FileInfo(folder).Exists());
    EXPECT_EQ(Manager()->GetCurrentUiView(), pFirstView);
    EXPECT_EQ(Manager()->GetCurrentUiDocument(), pFirst);
    EXPECT_FALSE(Manager()->CloseUiDocument(secondId)) << "closed already";

    // A tool of another document's view stays.
    IUiDocument* pThird = Manager()->CreateUiDocument(fixtures::CreateSampleFamily(L"third").pDocument);
    // The third document got no view, so the first one's is still current and this tool belongs to
    // it. Closing the third must leave the count at 1.
    IActionManager::Get()->StartAction(NewOwnerPtr<IdleTool>());
    ASSERT_TRUE(Manager()->CloseUiDocument(pThird->GetId()));
    EXPECT_EQ(IActionManager::Get()->GetActionCount(), 1u);
    EXPECT_EQ(Manager()->GetCurrentUiView(), pFirstView);
    IActionManager::Get()->PopAllActions();

    // The last document goes, so there is no view to fall back to and the current view becomes
    // null.
    ASSERT_TRUE(Manager()->CloseUiDocument(pFirst->GetId()));
    EXPECT_EQ(Manager()->GetCurrentUiView(), nullptr);
    EXPECT_EQ(IDocumentManager::Get()->GetDocumentCount(), 0);
}
