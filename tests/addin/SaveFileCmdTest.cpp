// Save and save-as: in place or under an asked path, read-only documents, the status question,
// the parameter forms, tracking only what was written, and the tool they interrupt.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Commands/SaveFileUtils.h"
#include "common/PlayJournal.h"
#include "NewFamilyFixture.h"
#include "tfam/Family.h"
#include "vexa/ActionModify.h"
#include "vexa/Journal.h"
#include "vexa/JournalManager.h"
#include "vexa/Zip.h"

using namespace vexa;

namespace {

// LastMessage gives the title, the text and a number joined by " | ", so one comparison fixes all
// three parts.
const wchar_t* const kIllegalName =
    L"保存文件失败 | 文件名包含非法符号：\\, /, :, *, ?, \", <, >, |, '，请修改文件名后尝试重新保存！ | 1";

// A saved document is a zip archive; its model entry is returned as raw bytes, so that two states
// of a file can be compared and element names searched for. The result of ReadEntry is not
// checked: bytes starts empty and stays empty if nothing is read into it.
std::string ModelData(const std::wstring& path) {
    std::string bytes;
    ZipUtils::ReadEntry(path, L"Data/model.xml", bytes);
    return bytes;
}

// Commits one new level, which gives the document a change to save and a name that can be looked
// for in the written file.
void AddLevel(IDocument* pDocument, const wchar_t* name) {
    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(pDocument, L"change");
    fixtures::Add<Level_Deprecated>(pDocument, name);
    op->Commit();
}

// Collects the paths of the save events in the order they were recorded. at() throws when an event
// lacks the key, so such an event fails the test and is not passed over.
std::vector<std::wstring> TrackedPaths() {
    std::vector<std::wstring> paths;
    for (const TrackEvent& e : Testing::GetTrackEvents())
        if (e.event == L"saveComponentFile") paths.push_back(e.record.at(L"g_c_file_name"));
    return paths;
}

}  // namespace

class SaveFileCmdTest : public NewFamilyTest {
protected:
    // True means that the command ran, not that a file was written: refused and cancelled saves
    // return true as well. The tests therefore judge a save by its messages, files and tracked
    // paths.
    static bool Save(const CommandParameters& p = {}) { return Run(L"zmCarvelSaveFile", p); }
    static bool SaveAs(const CommandParameters& p = {}) { return Run(L"zmCarvelSaveFileAs", p); }
    // The sample family saved at the path and opened as the user opens it.
    IDocument* OpenSample(const std::wstring& name) {
        // The file has to exist before it can be opened. A document obtained this way has a path,
        // unlike one from NewFamilyFrom, and that difference decides whether a save asks for one.
        SaveSample(Path(name));
        OpenPath(Path(name));
        return CurrentDocument();
    }
};

TEST_F(SaveFileCmdTest, InPlaceOrUnderAnAskedPath) {
    struct Case {
        const char* name;
        bool saveAs;
        const wchar_t* opened;  // the file the document was opened from; null: a new family
        bool family;
        bool asks;
    };
    // Save writes in place when a family's file ends in exactly .fmx, or when the document is a
    // project, whatever its extension here. The other rows ask for a path. The .FMX row shows that
    // the case of the extension counts.
    const Case cases[] = {
        {"save, family file", false, L"a.fmx", true, false},
        {"save, new family", false, nullptr, true, true},
        {"save, family with another extension", false, L"b.FMX", true, true},
        {"save, project with another extension", false, L"c.prj", false, false},
        {"save-as, family file", true, L"d.fmx", true, true},
        {"save-as, new family", true, nullptr, true, true},
    };
    for (const Case& c : cases) {
        // Each row starts with fresh host records and folders, so the dialogs, messages and
        // tracked paths counted below belong to that row alone.
        Testing::ResetHostState();
        m_folders.reset(new fixtures::HostFolders());
        IDocument* pDocument = nullptr;
        if (!c.opened) {
            ASSERT_TRUE(NewFamilyFrom(TemplatePath(L"常规构件"))) << c.name;
            pDocument = CurrentDocument();
        } else if (c.family) {
            pDocument = OpenSample(c.opened);
        } else {
            Testing::ViewFixture f = Testing::CreateDocumentWithView(L"project", L"View3DViewType", 0, L"3D");
            fixtures::SaveFamily(f.pDocument, Path(c.opened));
            IUiDocumentViewManager::Get()->ActivateUiView(f.pUiView);
            pDocument = f.pDocument;
        }
        ASSERT_NE(pDocument, nullptr) << c.name;
        // Taken before the level is added, as the reference for a save that goes elsewhere and
        // must leave the opened file as it was.
        const std::string before = c.opened ? ModelData(Path(c.opened)) : std::string();
        AddLevel(pDocument, L"新标高");
        const std::wstring target = Path(L"saved.fmx");
        // The answer has to be queued before the command runs, because the dialog is answered
        // while the command is executing.
        if (c.asks) Testing::QueueSaveFileAnswer(target);
        ASSERT_TRUE(c.saveAs ? SaveAs() : Save()) << c.name;

        EXPECT_TRUE(Testing::GetMessageBoxes().empty()) << c.name << ": " << StringUtil::ToString(LastMessage());
        EXPECT_EQ(Testing::GetFileDialogs().size(), c.asks ? 1u : 0u) << c.name;
        const std::wstring written = c.asks ? target : Path(c.opened);
        EXPECT_NE(ModelData(written).find("新标高"), std::string::npos) << c.name;
        if (c.asks && c.opened) { EXPECT_EQ(ModelData(Path(c.opened)), before) << c.name << ": the opened file is untouched"; }
        // A successful save ties the document to the written file, also when the dialog chose it.
        // The document holds the canonical path, so the expected one is made canonical too.
        EXPECT_EQ(pDocument->GetFilePath(), FileSystem::GetCanonicalPath(written)) << c.name;
        EXPECT_FALSE(pDocument->IsModified()) << c.name;
        EXPECT_EQ(TrackedPaths(), std::vector<std::wstring>({FileSystem::GetCanonicalPath(written)})) << c.name;
        // Only a save in place records the journal's place holder.
        const auto& extra = IJournalManager::Get()->GetExtraParameters();
        EXPECT_EQ(extra.size(), c.asks ? 0u : 1u) << c.name;
        if (!extra.empty()) { EXPECT_EQ(extra[0].first, L"PlaceHolder") << c.name; }
        if (c.asks) {
            const FileDialogRecord& d = Testing::GetFileDialogs()[0];
            EXPECT_EQ(d.title, L"另存构件") << c.name;
            EXPECT_EQ(d.filter, L"构件(*.fmx)") << c.name;
            EXPECT_EQ(d.folder, LogManager::Get()->GetLogsFolder()) << c.name;
        }
    }
}

TEST_F(SaveFileCmdTest, ReadOnlyDocuments) {
    const std::wstring path = Path(L"ro.fmx");
    SaveSample(path);
    const std::wstring refused = L"文件以只读模式打开，不能保存";

    // Held by another program: save refuses, save-as writes elsewhere.
    const int fd = ::open(StringUtil::ToString(path).c_str(), O_RDONLY);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    ASSERT_TRUE(OpenPath(path));
    ASSERT_TRUE(CurrentDocument()->IsOpenedWhileOccupied());
    for (bool mode : {false, true}) {
        DEBUG_MODE_RemoveReadonlyWithNoTransactionAndNoSave.Set(mode);
        ASSERT_TRUE(Save());
        EXPECT_EQ(LastMessage(), L"保存构件 | " + refused + L" | 1") << mode << ": the debug mode does not lift it";
    }
    // Switched off again so that the save-as that follows succeeds without help from the debug
    // mode.
    DEBUG_MODE_RemoveReadonlyWithNoTransactionAndNoSave.Set(false);
    Testing::QueueSaveFileAnswer(Path(L"elsewhere.fmx"));
    ASSERT_TRUE(SaveAs());
    EXPECT_TRUE(FileInfo(Path(L"elsewhere.fmx")).IsFile());
    EXPECT_EQ(TrackedPaths().size(), 1u);
    ::close(fd);
    // The document opened under the lock has to go first, so that the next opening finds the file
    // unlocked and is read-only through its permissions alone.
    IDocumentManager::Get()->CloseAll();

    // Without write permission both refuse, unless the debug mode lets save-as try: the host
    // still writes nothing.
    ::chmod(StringUtil::ToString(path).c_str(), 0444);
    ASSERT_TRUE(OpenPath(path));
    ASSERT_TRUE(CurrentDocument()->IsOpenedWithoutWritePermission());
    // Both refusals show the same text, so LastMessage alone could not tell whether the second
    // command showed a box. The count must grow by exactly two.
    const size_t boxes = Testing::GetMessageBoxes().size();
    ASSERT_TRUE(Save());
    // The title tells the two refusals apart: a file held by another program gives 保存构件, missing
    // write permission gives 保存文档.
    EXPECT_EQ(LastMessage(), L"保存文档 | " + refused + L" | 1");
    ASSERT_TRUE(SaveAs());
    EXPECT_EQ(LastMessage(), L"保存文档 | " + refused + L" | 1");
    EXPECT_EQ(Testing::GetMessageBoxes().size(), boxes + 2);
    EXPECT_TRUE(Testing::GetFileDialogs().size() == 1u) << "no dialog for the refused ones";
    // The debug mode only lifts the command's early refusal. The dialog is then shown and
    // answered, but the write itself fails, which ends in the general error text and no file.
    DEBUG_MODE_RemoveReadonlyWithNoTransactionAndNoSave.Set(true);
    Testing::QueueSaveFileAnswer(Path(L"other.fmx"));
    ASSERT_TRUE(SaveAs());
    EXPECT_EQ(LastMessage(), L"另存文档错误 | 未知错误 | 1");
    EXPECT_FALSE(FileInfo(Path(L"other.fmx")).Exists());
    EXPECT_EQ(TrackedPaths().size(), 1u) << "the refused save is not tracked";
    ::chmod(StringUtil::ToString(path).c_str(), 0644);
}

TEST_F(SaveFileCmdTest, OnlyWhatWasWrittenIsTracked) {
    struct Case {
        const char* name;
        bool saveAs;
        CommandParameters parameters;
        const wchar_t* answer;  // the save dialog's answer, null: not asked
        std::wstring message;   // "" for none
        std::wstring warning;   // "" for none; "%s" stands for the test's folder
        bool failRename;
    };
    const Case cases[] = {
        {"cancelled", true, {}, L"", L"", L"", false},
        {"cancelled, save", false, {}, L"", L"", L"", false},
        {"illegal name", true, {}, L"a'b.fmx", kIllegalName, L"", false},
        {"illegal name, save", false, {{L"FilePath", std::wstring(L"a*b.fmx")}}, nullptr, kIllegalName, L"", false},
        {"no such folder", true, {}, L"none/x.fmx", L"另存文档错误 | 路径不存在 | 1",
         L"save failed: no such folder: %s/none", false},
        {"no such folder, save", false, {}, L"none/x.fmx", L"保存文档错误 | 路径不存在 | 1",
         L"save failed: no such folder: %s/none", false},
        {"the rename fails", true, {}, L"x.fmx", L"另存文档错误 | 未知错误 | 1",
         L"save failed: Device or resource busy: %s/x.fmx", true},
        {"two parameters", true, {{L"FilePath", std::wstring(L"x.fmx")}, {L"More", true}}, nullptr, L"",
         L"SaveFileAsCmd的参数个数应该为0或1", false},
        {"two parameters, save", false, {{L"FilePath", std::wstring(L"x.fmx")}, {L"More", true}}, nullptr, L"",
         L"SaveFileCmd的参数个数应该为0或1", false},
        {"no FilePath", true, {{L"Path", std::wstring(L"x.fmx")}}, nullptr, L"", L"所需的参数FilePath不存在", false},
        {"an empty FilePath, save", false, {{L"FilePath", std::wstring()}}, nullptr, L"保存失败 | 路径为空 | 1", L"", false},
    };
    for (const Case& c : cases) {
        Testing::ResetHostState();
        m_folders.reset(new fixtures::HostFolders());
        ASSERT_TRUE(NewFamilyFrom(TemplatePath(L"常规构件"))) << c.name;
        // Set for every row, so a row with false also lifts the failure of the row before. The
        // failing row expects an error that names the target x.fmx.
        Testing::SetFailingRenames(c.failRename);
        // Three kinds of answer: null queues nothing because no dialog is expected, an empty
        // string queues an empty path, which counts as cancelling, and anything else becomes a
        // path in the test's folder.
        if (c.answer) Testing::QueueSaveFileAnswer(*c.answer ? Path(c.answer) : L"");
        ASSERT_TRUE(c.saveAs ? SaveAs(c.parameters) : Save(c.parameters)) << c.name;
        EXPECT_EQ(LastMessage(), c.message) << c.name;
        const std::wstring warning = StringUtil::FormatWString(c.warning, m_folders->Root().Path());
        // An empty warning stands for an empty list, not for a list holding one empty string,
        // hence the two forms. The root folder fills the %s; rows without one leave the argument
        // unused.
        EXPECT_EQ(Warnings(), warning.empty() ? std::vector<std::wstring>() : std::vector<std::wstring>({warning}))
            << c.name;
        // A save that did not succeed must leave no trace: no tracked event, no path on the
        // document and no file in the work folder, not even a partly written one from the failed
        // rename.
        EXPECT_TRUE(TrackedPaths().empty()) << c.name;
        EXPECT_FALSE(CurrentDocument()->HasFilePath()) << c.name;
        EXPECT_TRUE(FileUtility::GetFilesRecursively(m_folders->Root().Path() + L"/work").empty()) << c.name;
    }

    // During replay the path is resolved against the log folder, and that is the one tracked.
    Testing::ResetHostState();
    m_folders.reset(new fixtures::HostFolders());
    // Saving into a missing folder is an error, as the rows above show, so the log folder is
    // created before the relative name is resolved against it.
    FileUtility::CreateDirectories(LogManager::Get()->GetLogsFolder());
    ASSERT_TRUE(NewFamilyFrom(TemplatePath(L"常规构件")));
    ASSERT_TRUE(SaveAs({{L"FilePath", std::wstring(L"replayed.fmx")}}));
    const std::wstring resolved = FilePath::Combine(LogManager::Get()->GetLogsFolder(), L"replayed.fmx");
    EXPECT_TRUE(FileInfo(resolved).IsFile());
    EXPECT_EQ(TrackedPaths(), std::vector<std::wstring>({FileSystem::GetCanonicalPath(resolved)}));
    EXPECT_TRUE(Testing::GetFileDialogs().empty());
}

TEST_F(SaveFileCmdTest, ADoubtfulDocumentIsSavedOnlyWhenTheUserAgrees) {
    IDocument* pDocument = OpenSample(L"s.fmx");
    // The plan's level goes: the view refers to an element that no longer exists.
    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(pDocument, L"delete");
    const ElementId level = DocUtil::GetElementsByName(pDocument, L"参照标高").front()->GetElementId();
    ASSERT_TRUE(pDocument->DeleteElement(level));
    op->Commit();
    // Read after the deletion is committed, but the file has not been saved since, so these bytes
    // still hold the model with its level.
    const std::string before = ModelData(Path(L"s.fmx"));
    const std::wstring question =
        L"文档状态检测（失败） | 视图“参照标高”的工作标高不存在。\n是否仍然保存？ | 10";
    for (bool saveAs : {false, true}) {
        Testing::QueueMessageBoxAnswer(MessageBoxResult::No);
        ASSERT_TRUE(saveAs ? SaveAs() : Save());
        EXPECT_EQ(LastMessage(), question) << saveAs;
        EXPECT_EQ(ModelData(Path(L"s.fmx")), before) << saveAs;
    }
    EXPECT_TRUE(TrackedPaths().empty());
    // Agreeing lets the same Save write the model without the level. Of the three commands run
    // here, the declined Save and this one each log a consistency check, while the declined
    // save-as logs none, which makes the two lines expected at the end.
    Testing::QueueMessageBoxAnswer(MessageBoxResult::Yes);
    ASSERT_TRUE(Save());
    EXPECT_NE(ModelData(Path(L"s.fmx")), before);
    EXPECT_EQ(TrackedPaths().size(), 1u);
    // Save checks before it asks, save-as only once the user agreed.
    EXPECT_EQ(Testing::GetLogLines(L"consistency").size(), 2u);
}

TEST_F(SaveFileCmdTest, TheRunningToolIsInterruptedAndStartedAgain) {
    ASSERT_TRUE(OpenSample(L"t.fmx"));
    // The commands are fetched to be called directly. Going through the command manager, as Run
    // does, pops tools before the command starts, so the command's own interruption could not be
    // seen separately.
    ICommand* pSave = ICommandManager::Get()->GetCommand(L"zmCarvelSaveFile");
    ICommand* pSaveAs = ICommandManager::Get()->GetCommand(L"zmCarvelSaveFileAs");
    ASSERT_TRUE(InModifyTool());
    EXPECT_EQ(IActionManager::CurrentAction()->GetCommandId(), L"zmModifyCmd");

    // Called as a host that keeps the tool running until the command stops it.
    struct Case {
        const char* name;
        ICommand* pCommand;
        const wchar_t* answer;  // null: not asked
        bool toolAfter;
    };
    const Case cases[] = {
        {"save in place", pSave, nullptr, true},
        {"save-as", pSaveAs, L"u.fmx", true},
        {"save-as cancelled", pSaveAs, L"", true},
    };
    for (const Case& c : cases) {
        const int resets = IActionManager::Get()->GetResetCount();
        if (c.answer) Testing::QueueSaveFileAnswer(*c.answer ? Path(c.answer) : L"");
        c.pCommand->ExecuteCommand({});
        EXPECT_EQ(InModifyTool(), c.toolAfter) << c.name;
        // Exactly one reset is expected, except for an empty answer: a cancelled save-as never
        // touches the tool, because it interrupts only once a path is chosen. A null answer is a
        // save in place and counts as one reset.
        EXPECT_EQ(IActionManager::Get()->GetResetCount(), resets + (c.answer && !*c.answer ? 0 : 1)) << c.name;
    }
    // Save of a family without a file: a cancelled dialog leaves the tool interrupted.
    ASSERT_TRUE(NewFamilyFrom(TemplatePath(L"常规构件")));
    ASSERT_TRUE(InModifyTool());
    // Unlike save-as, Save stops the tool before it asks for a path, so cancelling here comes too
    // late to keep the tool and no action is current afterwards.
    Testing::QueueSaveFileAnswer(L"");
    pSave->ExecuteCommand({});
    EXPECT_EQ(IActionManager::CurrentAction(), nullptr);
}

// Run as the user runs them, through the command manager: the modify tool stays under the tools a
// command pops, so the save finds it, interrupts it and starts it again.
TEST_F(SaveFileCmdTest, RunAsTheUserRunsThemTheModifyToolRunsAgain) {
    ASSERT_TRUE(OpenSample(L"m.fmx"));
    struct Case {
        const char* name;
        const wchar_t* tool;  // started before the save; null: only the modify tool runs
        const wchar_t* command;
        const wchar_t* answer;  // the save dialog's answer; null: not asked, empty: cancelled
        bool interrupted;
    };
    const Case cases[] = {
        {"save in place", nullptr, L"zmCarvelSaveFile", nullptr, true},
        {"save-as", nullptr, L"zmCarvelSaveFileAs", L"m2.fmx", true},
        {"save-as cancelled", nullptr, L"zmCarvelSaveFileAs", L"", false},
        {"save while measuring", L"zmMeasureLengthCmd", L"zmCarvelSaveFile", nullptr, true},
        {"save-as while measuring", L"zmMeasureLengthCmd", L"zmCarvelSaveFileAs", L"m3.fmx", true},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(InModifyTool()) << c.name;
        // Kept to tell a tool that was left alone from one that was started again: after a
        // cancelled save-as the very same action object must still be current.
        IAction* pModify = IActionManager::CurrentAction();
        if (c.tool) {
            ASSERT_TRUE(Run(c.tool)) << c.name;
            EXPECT_EQ(IActionManager::Get()->GetActionCount(), 3u) << c.name << ": the tool and its pick over the modify tool";
        }
        // Read after the measuring tool is started, so whatever that start did to the count is
        // left out and only the save's single reset is measured.
        const int resets = IActionManager::Get()->GetResetCount();
        if (c.answer) Testing::QueueSaveFileAnswer(*c.answer ? Path(c.answer) : L"");
        ASSERT_TRUE(Run(c.command)) << c.name;
        EXPECT_TRUE(InModifyTool()) << c.name;
        EXPECT_EQ(IActionManager::Get()->GetActionCount(), 1u) << c.name;
        EXPECT_EQ(IActionManager::Get()->GetResetCount(), resets + (c.interrupted ? 1 : 0)) << c.name;
        if (!c.interrupted) { EXPECT_EQ(IActionManager::CurrentAction(), pModify) << c.name << ": left as it was"; }
    }
    // The same through a replayed journal.
    const fixtures::Replay replay = fixtures::PlayJournal(L"command zmMeasureLengthCmd\n"
                                                          L"command zmCarvelSaveFile\n"
                                                          L"print actions\n",
                                                          Path(L""));
    EXPECT_EQ(replay.failedLine, 0) << replay.error;
    EXPECT_EQ(replay.out, "action 1\n");
}

TEST_F(SaveFileCmdTest, AvailabilityAndErrorTexts) {
    ICommand* pSave = ICommandManager::Get()->GetCommand(L"zmCarvelSaveFile");
    EXPECT_FALSE(pSave->IsEnabled()) << "no document";
    EXPECT_FALSE(pSave->IsVisible());
    ASSERT_TRUE(OpenSample(L"v.fmx"));
    EXPECT_TRUE(pSave->IsEnabled());
    EXPECT_TRUE(pSave->IsVisible());
    // Each mode is switched off before the next is tried, so every refusal is caused by one mode
    // alone. The animation environment also hides the command, while the two edit modes are
    // checked for disabling it.
    Testing::SetEditMode(true);
    EXPECT_FALSE(pSave->IsEnabled());
    Testing::SetEditMode(false);
    Testing::SetInPlaceEditMode(true);
    EXPECT_FALSE(pSave->IsEnabled());
    Testing::SetInPlaceEditMode(false);
    Testing::SetAnimationEnvironment(true);
    EXPECT_FALSE(pSave->IsEnabled());
    EXPECT_FALSE(pSave->IsVisible());

    // Codes 0 to 2 have their own texts; 3 and codes outside the range on either side, -1 and 4,
    // share the text for an unknown error.
    const std::pair<int, const wchar_t*> texts[] = {{0, L"没有错误"}, {1, L"路径不存在"}, {2, L"材质不能保存"},
                                                    {3, L"未知错误"},  {-1, L"未知错误"},  {4, L"未知错误"}};
    for (const auto& t : texts) EXPECT_EQ(GetDocumentSaveErrorText(t.first), t.second) << t.first;
}
