// The testing API's reset puts the state of every area back and keeps the wiring between areas
// (the journal's recorder, the command area's answer to the UI's tool events).
#include <gtest/gtest.h>

#include <functional>

#include "common/FamilyFixtures.h"
#include "ryx/Ryx.h"
#include "tfam/Family.h"
#include "vexa/ActionModify.h"
#include "vexa/Command.h"
#include "vexa/Config.h"
#include "vexa/FileSystem.h"
#include "vexa/JournalManager.h"
#include "vexa/Services.h"
#include "vexa/Shell.h"
#include "vexa/Testing.h"
#include "vexa/Tracking.h"
#include "vexa/Ui.h"

using namespace vexa;

namespace {

// Resetting on both sides keeps settings left by earlier tests out of these ones, and theirs out
// of later tests.
class HostResetTest : public ::testing::Test {
protected:
    void SetUp() override { Testing::ResetHostState(); }
    void TearDown() override { Testing::ResetHostState(); }
};

// Probe for the failing-open setting. The path does not exist, so by default the open fails
// without an exception and this returns false. Only a thrown exception, of whatever type, gives
// true.
bool OpenThrows() {
    DocumentOpenError error;
    try {
        IDocumentManager::Get()->OpenDocument(L"/nonexistent/none.fmx", DocumentLoadOptions(), error, nullptr);
    } catch (...) {
        return true;
    }
    return false;
}

}  // namespace

// Each row goes through the same cycle: probe, change, probe, reset, probe. A new piece of host
// state can be covered by adding a row with a change and a matching probe.
TEST_F(HostResetTest, EveryAreaStateGoesBackToItsDefault) {
    // The change alters one piece of state, and the probe returns true while that alteration can
    // be observed. Both are stored as functions so that nothing runs while the table is being
    // built.
    struct Case {
        const char* name;
        std::function<void()> change;
        std::function<bool()> changed;
    };
    // The row for recorded questions asks a yes-or-no question with no answer queued, which leaves
    // both a message box record and a dialog error. Its probe is true if either remains, so the
    // reset has to clear both.
    const Case cases[] = {
        {"services: add-in manager", [] { Testing::SetAddinManagerAvailable(false); },
         [] { return IAddinManager::Get() == nullptr; }},
        {"services: temporary folder", [] { Testing::SetTempFolder(L"/elsewhere"); },
         [] { return FileSystem::GetTempDirPath() == L"/elsewhere"; }},
        {"services: configuration record", [] { Testing::SetPublishConfigRecord(L"InHouseMode", L"true"); },
         [] { return IPublishConfig::Get()->GetConfigRecord(L"InHouseMode") != nullptr; }},
        {"services: host calls", [] { PropertyPalette::DisplayPanel(); }, [] { return !Testing::GetHostCalls().empty(); }},
        {"document: failing open", [] { Testing::SetOpenDocumentThrows(true); }, [] { return OpenThrows(); }},
        {"family: editor version", [] { Testing::SetEditorVersion(L"9.9.9.9"); },
         [] { return tfam::CarvelInformation().GetVersion() == L"9.9.9.9"; }},
        {"family: product configuration", [] { Testing::SetProductConfigFile(L"/p/Config.xml"); },
         [] { return tfam::CarvelConfigTool::GetCurrentConfigXmlFilePath() == L"/p/Config.xml"; }},
        {"tracking: clock", [] { Testing::SetFixedDateTime(DateTime(1999, 1, 2, 3, 4, 5)); },
         [] { return DateTime::Now().GetYear() == 1999; }},
        {"tracking: usage log", [] { wex::WexClientUtil::InsertAnotherActionAndLog(L"a", L"b", true, {}, {}); },
         [] { return !Testing::GetUsageLog().empty(); }},
        {"dialog: queued answer", [] { Testing::QueueMessageBoxAnswer(MessageBoxResult::Yes); },
         [] { return !Testing::GetPendingAnswers().empty(); }},
        {"dialog: record of questions", [] { UiCommonDialog::ShowMessageBox(L"t", L"x", MessageBoxButtons::YesNo); },
         [] { return !Testing::GetMessageBoxes().empty() || !Testing::GetDialogErrors().empty(); }},
        {"ui: view manager", [] { Testing::SetUiDocumentViewManagerAvailable(false); },
         [] { return IUiDocumentViewManager::Get() == nullptr; }},
        {"shell: main window", [] { Testing::SetMainWindowAvailable(false); },
         [] { return IMainWindow::GetMainWindow() == nullptr; }},
        {"shell: docks", [] { Testing::SetDockManagerAvailable(false); },
         [] { return IUiManager::Get()->GetDockManager() == nullptr; }},
        {"ryx: UI generation", [] { Testing::SetNewUiEnabled(false); }, [] { return !ryx::RyxMainWindow::ryxEnabled(); }},
        {"ryx: canvas", [] { Testing::SetGraphicsCanvasAvailable(false); },
         [] { return ryx::GraphicsCanvas::get() == nullptr; }},
        {"command: edit mode", [] { Testing::SetEditMode(true); }, [] { return CmdAvailibilityUtils::IsInEditMode(); }},
        {"command: animation", [] { Testing::SetAnimationEnvironment(true); },
         [] { return CmdAvailibilityUtils::IsInAnimationEnvironment(); }},
    };
    for (const Case& c : cases) {
        // Probing first shows that the area is at its default and that no earlier row has left it
        // changed.
        ASSERT_FALSE(c.changed()) << c.name << ": changed before the change";
        c.change();
        // Without this check a change that had no effect would let the last check pass for
        // nothing.
        ASSERT_TRUE(c.changed()) << c.name << ": the change did not take";
        Testing::ResetHostState();
        // A failed reset is reported without stopping the loop, so one run can name several areas.
        // The two assertions above do stop it, since the row would prove nothing after them.
        EXPECT_FALSE(c.changed()) << c.name << ": the reset left it changed";
    }
}

// A reset must clear the records but not unhook the listeners that fill them. The test therefore
// resets first and then checks that running commands still reaches the journal and that closing a
// document still ends its tools.
TEST_F(HostResetTest, TheWiringBetweenAreasOutlivesTheReset) {
    Testing::ResetHostState();
    ASSERT_TRUE(ICommandManager::Get()->ExecuteCommand(ActionModify::CommandId));
    ASSERT_EQ(IJournalManager::Get()->GetCommandRecords().size(), 1u) << "the journal records every command run";
    EXPECT_EQ(IJournalManager::Get()->GetCommandRecords()[0].commandId, ActionModify::CommandId);
    // Clearing the running actions makes the count of one below belong to the view's default
    // command alone.
    IActionManager::Get()->PopAllActions();

    // A document shown for the first time starts its view's default command; closing its UI
    // document ends the tools working there.
    fixtures::SampleFamily f = fixtures::CreateSampleFamily(L"reset");
    ASSERT_TRUE(UiPlatformUtils::PrepareUiForNewDocument(f.pDocument));
    ASSERT_EQ(IActionManager::Get()->GetRunningActions().size(), 1u);
    // The journal was not cleared in between: one record is from the command run directly, the
    // second from the default command started by showing the document.
    EXPECT_EQ(IJournalManager::Get()->GetCommandRecords().size(), 2u);
    IUiDocumentViewManager::Get()->CloseUiDocument(IUiDocumentViewManager::Get()->GetCurrentUiDocument());
    EXPECT_TRUE(IActionManager::Get()->GetRunningActions().empty());
}
