// Loads the add-in as the host does and watches what load and unload do.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>

#include "common/FamilyFixtures.h"
#include "vexa/Command.h"
#include "vexa/Dock.h"
#include "vexa/Shell.h"
#include "vexa/FileSystem.h"
#include "vexa/Services.h"
#include "vexa/Testing.h"
#include "vexa/Ui.h"

using namespace vexa;

namespace {
// Checks the CarvelUiPlatform add-in both inside the test process and through the vexa-host
// program: what it registers on loading must be gone after unloading, and the program must list
// the same commands. The in-process tests share one host, so they reset its state and set the
// add-ins folder before LoadAddin. OwnIds filters the command manager's events by kind and module
// and keeps their order, which lets a test compare the sequence of registrations with that of
// removals.
std::vector<std::wstring> OwnIds(CommandManagerEvent::Kind kind) {
    std::vector<std::wstring> ids;
    for (const auto& e : ICommandManager::Get()->GetEvents())
        if (e.kind == kind && e.module == L"CarvelUiPlatform") ids.push_back(e.commandId);
    return ids;
}
}  // namespace

TEST(LoadUnload, UnloadUndoesEveryLoadTimeRegistrationInReverse) {
    Testing::ResetHostState();
    Testing::SetAddinsFolder(StringUtil::ToWString(VEXA_BUILD_LIB_DIR));
    IAddinManager* pAddins = IAddinManager::Get();
    ASSERT_TRUE(pAddins->LoadAddin(L"CarvelUiPlatform"));
    // Copied while the add-in is loaded, so the ids stay usable after the library has gone.
    const std::vector<std::wstring> registered = OwnIds(CommandManagerEvent::Kind::Registered);
    // Finding the debug mode now gives the null check after the unload its meaning: it was
    // removed, not just absent all along.
    EXPECT_NE(DebugModeManager::Singleton()->FindDebugMode(L"CreateFamilyFileByCode"), nullptr);
    // InitializeAddin ran: the two handlers sit on the UI-view event.
    EXPECT_EQ(IUiDocumentViewManager::Get()->GetUiViewEvent()->GetHandlers().size(), 2u);

    ASSERT_TRUE(pAddins->UnloadAddin(L"CarvelUiPlatform"));
    std::vector<std::wstring> unregistered = OwnIds(CommandManagerEvent::Kind::Unregistered);
    // Commands registered as A, B, C must be removed as C, B, A, so the reversed list equals the
    // first one. The comparison also fails when a command is left out or removed twice.
    std::reverse(unregistered.begin(), unregistered.end());
    EXPECT_EQ(unregistered, registered);
    for (const std::wstring& id : registered) EXPECT_EQ(ICommandManager::Get()->GetCommand(id), nullptr);
    EXPECT_EQ(DebugModeManager::Singleton()->FindDebugMode(L"CreateFamilyFileByCode"), nullptr);
    EXPECT_EQ(TIMER_OPEN_DOCUMENT.GetParent(), nullptr);
    // The manager and its handlers are gone with the library.
    EXPECT_TRUE(IUiDocumentViewManager::Get()->GetUiViewEvent()->GetHandlers().empty());
}

// Gets the list from a separate host process and builds the expected one from the add-in loaded
// here, so no fixed list of commands has to be kept up to date. The order of the lines counts too.
TEST(LoadUnload, HostListsTheRegisteredCommands) {
    const std::string command = std::string(VEXA_BUILD_DIR) + "/bin/vexa-host --list-commands 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    // A line longer than 511 bytes arrives in pieces, which the loop joins again.
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
    // The pipe has been read to its end by now, so the host cannot be stuck writing while pclose
    // waits for it. Zero means it exited normally with status 0.
    ASSERT_EQ(pclose(pipe), 0);
    Testing::ResetHostState();
    Testing::SetAddinsFolder(StringUtil::ToWString(VEXA_BUILD_LIB_DIR));
    ASSERT_TRUE(IAddinManager::Get()->LoadAddin(L"CarvelUiPlatform"));
    std::string expected;
    // Each line is the module, a tab and the command id; commands of other modules are left out.
    for (const std::wstring& id : ICommandManager::Get()->GetCommandIds())
        if (ICommandManager::Get()->GetCommandModule(id) == L"CarvelUiPlatform")
            expected += StringUtil::ToString(ICommandManager::Get()->GetCommandModule(id) + L"\t" + id) + "\n";
    IAddinManager::Get()->UnloadAll();
    EXPECT_EQ(output, expected);
}

// Tries a temporary folder that cannot exist and one that can be created. The journal only echoes
// "started", which shows that the accepted run got as far as replaying it.
TEST(LoadUnload, TheHostRefusesATemporaryFolderThatIsAFile) {
    const fixtures::TempFolder folder;
    FileUtility::WriteFile(folder / L"a-file", "x");
    FileUtility::WriteFile(folder / L"j.journal", "echo started\n");
    struct Case {
        const char* name;
        std::wstring tempDir;
        int status;
        const char* said;  // on stdout and stderr
    };
    const Case cases[] = {
        {"a file", folder / L"a-file", 2, "is not a folder and cannot be made one"},
        {"below a file", folder / L"a-file/below", 2, "is not a folder and cannot be made one"},
        {"a folder to make", folder / L"made", 0, "started"},
    };
    for (const Case& c : cases) {
        // Stderr joins stdout in the pipe because the refusal and the echoed word are looked for
        // in the same text. The quotes keep paths with spaces whole.
        const std::string command = std::string(VEXA_BUILD_DIR) + "/bin/vexa-host --log-dir '" +
                                    StringUtil::ToString(folder / L"logs") + "' --temp-dir '" +
                                    StringUtil::ToString(c.tempDir) + "' --journal '" +
                                    StringUtil::ToString(folder / L"j.journal") + "' 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr) << c.name;
        std::string output;
        char buffer[512];
        while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
        const int status = pclose(pipe);
        // Here the expected status can be 2, so the wait status from pclose has to be unpacked
        // before it is compared.
        EXPECT_EQ(WEXITSTATUS(status), c.status) << c.name << ": " << output;
        EXPECT_NE(output.find(c.said), std::string::npos) << c.name << ": " << output;
    }
    // This folder was not there before the last case, so the host must have created it.
    EXPECT_TRUE(FileInfo(folder / L"made").IsDirectory());
}

// The filter panels are the library's widgets: unloading takes their docks (and the event
// handlers the panels own) before the library's code goes.
TEST(LoadUnload, UnloadTakesTheFilterPanelsWithIt) {
    Testing::ResetHostState();
    Testing::SetAddinsFolder(StringUtil::ToWString(VEXA_BUILD_LIB_DIR));
    IAddinManager* pAddins = IAddinManager::Get();
    ASSERT_TRUE(pAddins->LoadAddin(L"CarvelUiPlatform"));
    fixtures::SampleFamily f = fixtures::CreateSampleFamily(L"panels");
    ASSERT_TRUE(UiPlatformUtils::PrepareUiForNewDocument(f.pDocument));
    ASSERT_TRUE(ICommandManager::Get()->ExecuteCommand(L"DisplayFilterStatusBarButton"));
    ASSERT_TRUE(ICommandManager::Get()->ExecuteCommand(L"traxStatusBarPickFilterCmd"));
    IDockManager* pDocks = IUiManager::Get()->GetDockManager();
    // Both docks must exist before the unload, or finding none afterwards would prove nothing; the
    // handler count below serves the same end.
    ASSERT_NE(pDocks->GetDock(L"DisplayFilterDlg"), nullptr);
    ASSERT_NE(pDocks->GetDock(L"PickFilterDlg"), nullptr);
    EXPECT_EQ(IUiDocumentViewManager::Get()->GetUiDocumentEvent()->GetHandlers().size(), 2u);

    // Both panels are still open at this point, so the unload itself has to remove their docks and
    // handlers.
    ASSERT_TRUE(pAddins->UnloadAddin(L"CarvelUiPlatform"));
    EXPECT_EQ(pDocks->GetDock(L"DisplayFilterDlg"), nullptr);
    EXPECT_EQ(pDocks->GetDock(L"PickFilterDlg"), nullptr);
    EXPECT_TRUE(IUiDocumentViewManager::Get()->GetUiDocumentEvent()->GetHandlers().empty());
    // Events after the unload reach nothing of the library.
    Testing::ViewFixture other = Testing::CreateDocumentWithView(L"other", L"QDVI_3D", ModelViewKind_3D, L"三维");
    EXPECT_TRUE(IUiDocumentViewManager::Get()->ActivateUiView(other.pUiView));
    // The host is shared by the tests of this process, and this one opened two documents in it.
    Testing::ResetHostState();
}
