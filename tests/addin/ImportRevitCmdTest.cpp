/*
 * Runs the Revit import command on packages that the tests build, and compares the log, the
 * message boxes, the developer warnings and the folders left behind with what is expected. A test
 * writes its package into the fixture's folder and starts the command directly or through a
 * replayed journal; answers to dialogs have to be queued before that. The command reports success
 * even when it refuses a package, so the outcome has to be read from these records. They build up
 * during a test, which is why the tables reset the host, clear the warnings or compare sizes
 * between cases.
 */
#include <fstream>
#include <functional>

#include "ImportRevitFixture.h"
#include "common/PlayJournal.h"
#include "vexa/JournalManager.h"
#include "vexa/Tracking.h"

using namespace vexa;
using namespace importText;
using fixtures::FamilyAttributes;
using fixtures::RevitFamilyXml;
using fixtures::RevitPackage;

namespace {

// Turns wide text into narrow text, so that a failed check prints readable characters.
std::string Narrow(const std::wstring& w) { return StringUtil::ToString(w); }

// Joins the lines into one text, so that a single comparison covers their content, number and
// order, and a failure shows both lists in full.
std::string Lines(const std::vector<std::wstring>& lines) {
    std::string out;
    for (const std::wstring& l : lines) out += Narrow(l) + "\n";
    return out;
}

// Boxes are recorded as title, text and a number, joined by " | "; the expected texts have to
// follow that form.
const std::wstring kVersionMessage = L"导入Revit | 所选择的2fmx文件版本不一致，请重新生成2fmx文件。 | 1";

// Builds a package with nothing but a main document. With inProjectFolder false the document lies
// directly below instead of in the project folder; when a package has both, the one in the project
// folder is used.
RevitPackage Main(const std::string& attributes, bool inProjectFolder = true) {
    return RevitPackage().Main(RevitFamilyXml(attributes), inProjectFolder);
}

}  // namespace

// The version is compared as a number: "1.00010" and " 1.0001" pass, while "1.0002", an empty one
// and a missing one bring up the version message. The type is read without regard to case. Each
// refusal still leaves the start line in the log, except when the instructions are cancelled,
// which happens before anything is logged.
TEST_F(ImportRevitTest, PlacesVersionsKindsAndAnswers) {
    // Says where the command gets its path from, or at which step the user gives up.
    enum class Ask { FilePath, OtherKey, Dialog, CancelDialog, CancelInstructions };
    struct Case {
        const char* name;
        RevitPackage package;
        Ask ask;
        std::vector<std::wstring> log;
        std::vector<std::wstring> boxes;
        std::wstring warning;  // a part of a developer warning that must be there
    } cases[] = {
        {"main document in the project folder", Main(FamilyAttributes("Shelf.rfa")), Ask::FilePath,
         Converted(L"Shelf"), {kInstructions, Summary(L"Shelf")}, L""},
        {"main document directly below", Main(FamilyAttributes("Shelf.rfa"), false), Ask::FilePath,
         Converted(L"Shelf"), {kInstructions, Summary(L"Shelf")}, L""},
        {"both places: the project folder's", Main(FamilyAttributes("Project.rfa"))
             .Main(RevitFamilyXml(FamilyAttributes("Direct.rfa")), false), Ask::FilePath,
         Converted(L"Project"), {kInstructions, Summary(L"Project")}, L""},
        {"a title with two dots", Main(FamilyAttributes("Fenster.Typ.rfa")), Ask::FilePath,
         Converted(L"Fenster.Typ"), {kInstructions, Summary(L"Fenster.Typ")}, L""},
        {"a title without a dot", Main(FamilyAttributes("Shelf")), Ask::FilePath, Converted(L"Shelf"),
         {kInstructions, Summary(L"Shelf")}, L""},
        {"version with a trailing zero", Main("version=\"1.00010\" type=\"family\" title=\"A.rfa\""), Ask::FilePath,
         Converted(L"A"), {kInstructions, Summary(L"A")}, L""},
        {"version with a leading blank", Main("version=\" 1.0001\" type=\"family\" title=\"A.rfa\""), Ask::FilePath,
         Converted(L"A"), {kInstructions, Summary(L"A")}, L""},
        {"another version", Main("version=\"1.0002\" type=\"family\" title=\"A.rfa\""), Ask::FilePath, {kStart},
         {kInstructions, kVersionMessage}, L""},
        {"an empty version", Main("version=\"\" type=\"family\" title=\"A.rfa\""), Ask::FilePath, {kStart},
         {kInstructions, kVersionMessage}, L""},
        {"no version", Main("type=\"family\" title=\"A.rfa\""), Ask::FilePath, {kStart},
         {kInstructions, kVersionMessage}, L""},
        {"type in capitals", Main("version=\"1.0001\" type=\"FAMILY\" title=\"A.rfa\""), Ask::FilePath,
         Converted(L"A"), {kInstructions, Summary(L"A")}, L""},
        {"type Family", Main("version=\"1.0001\" type=\"Family\" title=\"A.rfa\""), Ask::FilePath, Converted(L"A"),
         {kInstructions, Summary(L"A")}, L""},
        {"a project package", Main("version=\"1.0001\" type=\"project\" title=\"A.rvt\""), Ask::FilePath, {kStart},
         {kInstructions}, L"仅支持项目环境"},
        {"another type", Main("version=\"1.0001\" type=\"sheet\" title=\"A\""), Ask::FilePath, {kStart},
         {kInstructions}, L""},
        {"main document that does not parse", RevitPackage().Main("<InterOpToTRAX"), Ask::FilePath,
         {kStart, L"中间文件加载失败"}, {kInstructions}, L"加载XML文件失败"},
        {"another root", RevitPackage().Main("<Other version=\"1.0001\"/>"), Ask::FilePath, {kStart},
         {kInstructions}, L"rootNode为空"},
        {"no main document", RevitPackage().Raw("revit2TRAX/other.xml", "<a/>"), Ask::FilePath, {kStart},
         {kInstructions}, L"revit2TRAX/InterOpToTRAX.xml失败"},
        {"the path under another key", Main(FamilyAttributes("Shelf.rfa")), Ask::OtherKey, Converted(L"Shelf"),
         {kInstructions, Summary(L"Shelf")}, L""},
        {"the path from the dialog", Main(FamilyAttributes("Shelf.rfa")), Ask::Dialog, Converted(L"Shelf"),
         {kInstructions, Summary(L"Shelf")}, L""},
        {"the dialog cancelled", Main(FamilyAttributes("Shelf.rfa")), Ask::CancelDialog, {kStart}, {kInstructions},
         L""},
        {"the instructions cancelled", Main(FamilyAttributes("Shelf.rfa")), Ask::CancelInstructions, {},
         {L"导入Revit | 请在Revit中找到\"TRAX\"的选项卡，点击导出TRAX后，在TRAX中载入导出的文件即可。 | 5"}, L""},
    };
    for (Case& c : cases) {
        // Starts each case with a new family and empty records, since the log and the boxes are
        // compared as a whole.
        ResetWithFamily();
        const std::wstring path = Path(L"package.2fmx");
        ASSERT_TRUE(c.package.Write(path)) << c.name;
        // The instructions box is the first to open and takes this answer, so it has to be queued
        // before the command runs.
        Testing::QueueMessageBoxAnswer(c.ask == Ask::CancelInstructions ? MessageBoxResult::Cancel : MessageBoxResult::Ok);
        CommandParameters parameters;
        if (c.ask == Ask::FilePath) parameters[L"FilePath"] = CommandParameterValue(path);
        // The path is found although its key is not FilePath, and no file dialog opens.
        if (c.ask == Ask::OtherKey) parameters[L"Package"] = CommandParameterValue(path);
        if (c.ask == Ask::Dialog) Testing::QueueOpenFileAnswer(path);
        // An empty path stands for a cancelled dialog.
        if (c.ask == Ask::CancelDialog) Testing::QueueOpenFileAnswer(L"");
        // True is expected in every case, refused and cancelled ones included.
        EXPECT_TRUE(Run(L"zmImportRevit", parameters)) << c.name;
        EXPECT_EQ(Lines(Log()), Lines(c.log)) << c.name;
        EXPECT_EQ(Lines(Boxes()), Lines(c.boxes)) << c.name;
        EXPECT_TRUE(c.warning.empty() || HasWarningContaining(c.warning)) << c.name << ": " << Narrow(c.warning);
        // The file dialog may open only when the parameters hold no path, and then exactly once.
        EXPECT_EQ(Testing::GetFileDialogs().size(), c.ask == Ask::Dialog || c.ask == Ask::CancelDialog ? 1u : 0u)
            << c.name;
        // The folder for unpacking must be gone after failures and refusals too, not only after a
        // finished import.
        EXPECT_TRUE(Leftovers().empty()) << c.name;
        // An answer left over would mean that a box or dialog the case counts on did not open.
        EXPECT_TRUE(Testing::GetPendingAnswers().empty()) << c.name;
    }
}

// A file that is no archive and a file that does not exist end in the same way: one warning with
// the path, a normal return and no folder left behind.
TEST_F(ImportRevitTest, PackagesThatCannotBeOpenedOrUnpacked) {
    const std::wstring notAPackage = Path(L"plain.2fmx");
    ASSERT_TRUE(FileUtility::WriteFile(notAPackage, "not a zip"));
    const std::wstring missing = Path(L"missing.2fmx");
    struct Case {
        const char* name;
        std::wstring path;
        std::wstring warning;
    } cases[] = {
        {"not a package", notAPackage, L"打开文件：" + notAPackage + L"失败"},
        {"no file", missing, L"打开文件：" + missing + L"失败"},
    };
    for (const Case& c : cases) {
        // Without this, warnings from the case before could enter the count of exactly one.
        DebugMessageMgr::GetDebugMessageMgr()->Clear();
        EXPECT_TRUE(ImportPath(c.path)) << c.name;
        EXPECT_EQ(CountWarning(c.warning), 1) << c.name;
        EXPECT_TRUE(Leftovers().empty()) << c.name;
    }
}

TEST_F(ImportRevitTest, AFamilyPackageInAProjectIsRefusedAfterItsVersionIsChecked) {
    // The fixture's family has to go first, so that the project made here is the active document
    // when the command runs.
    ResetHost();
    Testing::ViewFixture project = Testing::CreateDocumentWithView(L"项目1", L"QDVI_BaseLevel", 1, L"标高1");
    // Stops the test before a null view could be passed on to ActivateUiView.
    ASSERT_NE(project.pUiView, nullptr);
    IUiDocumentViewManager::Get()->ActivateUiView(project.pUiView);
    ASSERT_TRUE(Main(FamilyAttributes("Shelf.rfa")).Write(Path(L"p.2fmx")));
    EXPECT_TRUE(Run(L"zmImportRevit", {{L"FilePath", Path(L"p.2fmx")}}));
    // The refusal is the only box: in a project the instructions are not shown for this package,
    // so no answer has to be queued.
    EXPECT_EQ(Lines(Boxes()), Lines({L"导入Revit | 所选择的为族文件，请在族文档下导入. | 1"}));
    EXPECT_EQ(Lines(Log()), Lines({kStart}));
    EXPECT_TRUE(Leftovers().empty());

    // This package is wrong in two ways, by its version and by being a family in a project. Only
    // the version message appears, so the version is checked first.
    ASSERT_TRUE(Main("version=\"2\" type=\"family\" title=\"A\"").Write(Path(L"v.2fmx")));
    EXPECT_TRUE(Run(L"zmImportRevit", {{L"FilePath", Path(L"v.2fmx")}}));
    // The boxes of both runs are listed, because nothing was reset between them.
    EXPECT_EQ(Lines(Boxes()), Lines({L"导入Revit | 所选择的为族文件，请在族文档下导入. | 1", kVersionMessage}));
}

// Each package also has a good main document, so only the extra entry can be the cause of the
// refusal. One such entry is enough to refuse the whole package; the entries beside it are not
// imported either.
TEST_F(ImportRevitTest, HostileEntriesRefuseThePackageAndTouchNothingOutside) {
    const std::string main = RevitFamilyXml(FamilyAttributes("Shelf.rfa"));
    // The appdata folder is the fixture's own, so its path stays the same from case to case.
    const std::wstring appTrax = FileSystem::GetLocalAppDataDirPath(L"AppTrax");
    // The sentinel lies beside the per-run folders, exactly where "../x" would lead from inside
    // one of them.
    const std::wstring sentinel = FilePath::Combine(appTrax, L"x");
    struct Case {
        const char* name;
        RevitPackage package;
    } cases[] = {
        {"a parent part", RevitPackage().Main(main).Raw("../x", "changed")},
        {"an absolute name", RevitPackage().Main(main).Raw(Narrow(sentinel), "changed")},
        {"a parent part inside", RevitPackage().Main(main).Raw("a/../../x", "changed")},
        {"a backslash parent part", RevitPackage().Main(main).Raw("..\\x", "changed")},
        {"a dot part", RevitPackage().Main(main).Raw("revit2TRAX/./x", "changed")},
        {"an empty part", RevitPackage().Main(main).Raw("revit2TRAX//x", "changed")},
        {"a link and a file through it",
         RevitPackage().Link("revit2TRAX/Family", "../..").Raw("revit2TRAX/Family/x", "changed").Main(main)},
        {"a link alone", RevitPackage().Main(main).Link("revit2TRAX/out", Narrow(sentinel))},
    };
    ASSERT_TRUE(FileUtility::CreateDirectories(appTrax));
    ASSERT_TRUE(FileUtility::WriteFile(sentinel, "sentinel"));
    for (const Case& c : cases) {
        DebugMessageMgr::GetDebugMessageMgr()->Clear();
        const std::wstring path = Path(L"hostile.2fmx");
        ASSERT_TRUE(c.package.Write(path)) << c.name;
        // The log is not cleared between cases, so the size before the import is the base for the
        // one line that the refusal adds.
        const size_t logged = Log().size();
        EXPECT_TRUE(ImportPath(path)) << c.name;
        EXPECT_EQ(CountWarning(L"读取文件：" + path + L"失败"), 1) << c.name;
        EXPECT_EQ(Log().size(), logged + 1) << c.name;
        std::string bytes;
        // Reads the content back, since a file that was overwritten would still be there under the
        // same name.
        EXPECT_TRUE(FileUtility::ReadFile(sentinel, bytes) && bytes == "sentinel") << c.name;
        // Only the sentinel may remain: this shows both that the per-run folder was removed and
        // that no other file appeared beside it.
        EXPECT_EQ(Leftovers(), std::vector<std::string>{"x"}) << c.name;
    }
}

// The clock stands still during the test, so start and end of the command carry the same time and
// can be compared as fixed text.
TEST_F(ImportRevitTest, TracksThePackageUnderTheFixedClock) {
    ASSERT_TRUE(Import(Main(FamilyAttributes("Shelf.rfa")), L"shelf.2fmx"));
    // Picks out the import event, because other events may have been tracked during the same run.
    std::vector<TrackEvent> imports;
    for (const TrackEvent& e : Testing::GetTrackEvents())
        if (e.event == L"importFile") imports.push_back(e);
    ASSERT_EQ(imports.size(), 1u);
    EXPECT_EQ(imports[0].module, L"aided_modeling");
    // The whole record is compared, so an additional key fails as well as a missing one. The size
    // is read from the package just written and follows any change to its content.
    const std::map<std::wstring, std::wstring> expected = {
        {L"g_c_command_start", L"2021年3月5日 9时7分3秒"},
        {L"g_c_command_end", L"2021年3月5日 9时7分3秒"},
        {L"g_c_prjtype", L"importRevit"},
        {L"g_c_prjname", Path(L"shelf.2fmx")},
        {L"g_c_prjsize", std::to_wstring(FileInfo(Path(L"shelf.2fmx")).Size())},
    };
    EXPECT_EQ(imports[0].record, expected);
    ASSERT_FALSE(Testing::GetUsageLog().empty());
    EXPECT_EQ(Testing::GetUsageLog().back().actionId, L"ImportCompositeCmd");
    EXPECT_EQ(Testing::GetUsageLog().back().actionName, L"导入族");
}

// Fixes the position of the two commands in the command list and when they are shown.
TEST_F(ImportRevitTest, RegisteredInTheTableOrderAndShownInDocuments) {
    const std::vector<std::wstring> ids = ICommandManager::Get()->GetCommandIds();
    const auto importAt = std::find(ids.begin(), ids.end(), L"zmImportRevit");
    const auto exportAt = std::find(ids.begin(), ids.end(), L"zmExportRevitAutoTest");
    // Both commands must be found before the iterators are moved, since stepping past end() is
    // undefined.
    ASSERT_NE(importAt, ids.end());
    ASSERT_NE(exportAt, ids.end());
    EXPECT_EQ(importAt + 1, exportAt);
    EXPECT_EQ(*(importAt - 1), L"zmTileWindowCmd");
    for (const wchar_t* id : {L"zmImportRevit", L"zmExportRevitAutoTest"}) {
        ICommand* pCommand = ICommandManager::Get()->GetCommand(id);
        ASSERT_NE(pCommand, nullptr);
        EXPECT_TRUE(pCommand->IsVisible()) << Narrow(id);
        EXPECT_FALSE(pCommand->ShouldPopExistingActionsBeforeExecution()) << Narrow(id);
        EXPECT_FALSE(pCommand->ShouldClearSelectionBeforeExecution()) << Narrow(id);
    }
    // Without an open document both commands are hidden, yet the import stays enabled: being
    // visible and being enabled are separate answers.
    ResetHost();
    for (const wchar_t* id : {L"zmImportRevit", L"zmExportRevitAutoTest"})
        EXPECT_FALSE(ICommandManager::Get()->GetCommand(id)->IsVisible()) << Narrow(id);
    EXPECT_TRUE(ICommandManager::Get()->GetCommand(L"zmImportRevit")->IsEnabled());
}

// Covers the way from a journal text to the printed log, with one nested family in the package.
TEST_F(ImportRevitTest, AReplayedJournalImportsAndPrintsTheLog) {
    // The same id is used in the list of nested families and as the name of the folder, which is
    // how the import gets from one to the other.
    const std::string nested = "6f1c3a52-0b7e-4d1a-9a37-1d2f4e5a6b71";
    ASSERT_TRUE(RevitPackage()
                    .Main(RevitFamilyXml(FamilyAttributes("Shelf.rfa"), fixtures::NestedFamilyDirs({nested})))
                    .Nested(nested, "b.xml",
                            RevitFamilyXml(FamilyAttributes("Bracket.rfa") + " builtInCategory=\"OST_GenericModel\""))
                    .Write(Path(L"shelf.2fmx")));
    // The answer stands before the command because the instructions box takes it while the command
    // runs. The relative package path is resolved against the folder given as the second argument.
    const fixtures::Replay replay = fixtures::PlayJournal(
        L"answer messagebox ok\ncommand zmImportRevit FilePath=shelf.2fmx\nprint log Revit转TRAX\nprint families\n",
        m_folders->Root().Path());
    EXPECT_EQ(replay.failedLine, 0) << replay.error;
    // The connector and alignment lines appear twice: first for the nested Bracket, before the
    // nested count, and then for Shelf itself. Nested families are therefore finished before the
    // steps of the outer one go on.
    EXPECT_EQ(replay.out, "log: 开始Revit到TRAX文件转换...\n"
                          "log: 转换族: Shelf 开始\n"
                          "log: [族]转换嵌套族\n"
                          "log: 共0个MEP连接件，成功转换了0个\n"
                          "log: [族]检查模型线参照平面对齐\n"
                          "log: 共1个嵌套族，成功转换了1个\n"
                          "log: 共0个MEP连接件，成功转换了0个\n"
                          "log: [族]检查模型线参照平面对齐\n"
                          "log: 转换族: Shelf 完成\n"
                          "family: Bracket [默认]\n");
    ASSERT_FALSE(IJournalManager::Get()->GetJournalLines().empty());
    // The import is the last line recorded although two print lines follow it in the script, so
    // printing leaves no trace in the journal. The path is recorded as it was written, not as an
    // absolute one.
    EXPECT_EQ(IJournalManager::Get()->GetJournalLines().back(), L"command zmImportRevit FilePath=shelf.2fmx");
    EXPECT_TRUE(Leftovers().empty());
}
