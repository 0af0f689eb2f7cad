// The open command: its forms in both UI generations, its messages, and what it leaves behind.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Commands/OpenFileCmd.h"
#include "Commands/OpenFileUtils.h"
#include "LoadTimeStatics.h"
#include "OpenFamilyFixture.h"
#include "common/ShowFailures.h"
#include "ryx/Ryx.h"
#include "tfam/Family.h"

using namespace vexa;

namespace {

// The three ways to say which family to open: the file dialog when no parameters are given, a
// path, or the name of a family that the current project has loaded.
enum class Form { Dialog, FilePath, FamilyName };

const char* FormName(Form f) { return f == Form::Dialog ? "dialog" : f == Form::FilePath ? "FilePath" : "FamilyName"; }

// A project document whose current view is open, holding the record of a loaded family.
IUiDocument* OpenProjectWithFamily(const std::wstring& familyName, const std::wstring& familyPath) {
    Testing::ViewFixture project = Testing::CreateDocumentWithView(L"project", L"View3DViewType", 0, L"3D");
    // The record ties a family name to its file path. The command gets only the name and looks the
    // path up in the project, so without this element it reports that the family is not found.
    auto opConfig = NewOwnerPtr<FamilyConfigElement>();
    opConfig->SetName(familyName);
    opConfig->SetFamilyFilePath(familyPath);
    project.pDocument->AddElementOf(std::move(opConfig));
    // The command searches the current document for the record, so the project has to be current
    // before the command runs.
    IUiDocumentViewManager::Get()->ActivateUiView(project.pUiView);
    return project.pUiDocument;
}

}  // namespace

class OpenFileCmdTest : public OpenFamilyTest {};

TEST_F(OpenFileCmdTest, OpensASavedFamilyInEachFormAndBothUis) {
    // The six cases pair each form with each UI. The host state and the folders are renewed for
    // every pair, so the numbers of boxes, events and host calls below belong to one open alone.
    struct Case {
        Form form;
        bool newUi;
    };
    const Case cases[] = {{Form::Dialog, true},      {Form::FilePath, true},  {Form::FamilyName, true},
                          {Form::Dialog, false},     {Form::FilePath, false}, {Form::FamilyName, false}};
    for (const Case& c : cases) {
        const std::string name = std::string(FormName(c.form)) + (c.newUi ? " new UI" : " classic UI");
        Testing::ResetHostState();
        m_folders.reset(new fixtures::HostFolders());
        Testing::SetNewUiEnabled(c.newUi);
        const std::wstring path = Path(L"sample.fmx");
        // The sample's plan view has the id 7.
        const fixtures::SampleFamily f = SaveSample(path, fixtures::DocSettings("7"));

        CommandParameters parameters;
        IUiDocument* pProject = nullptr;
        // The dialog form passes no parameters at all; the path reaches the command as the queued
        // answer.
        if (c.form == Form::Dialog) Testing::QueueOpenFileAnswer(path);
        if (c.form == Form::FilePath) parameters[L"FilePath"] = path;
        if (c.form == Form::FamilyName) {
            // Done after the sample was saved and closed, so that the project's view is the
            // current one when the command starts.
            pProject = OpenProjectWithFamily(L"椅子", path);
            parameters[L"FamilyInProjectContainer"] = true;
            parameters[L"FamilyName"] = std::wstring(L"椅子");
        }
        ASSERT_TRUE(Open(parameters)) << name;

        IDocument* pDocument = CurrentDocument();
        ASSERT_NE(pDocument, nullptr) << name;
        EXPECT_EQ(pDocument->GetFilePath(), FileSystem::GetCanonicalPath(path)) << name;
        EXPECT_TRUE(pDocument->IsFamilyDocument()) << name;
        // The remembered view (id 7, the plan), not the first one.
        EXPECT_EQ(CurrentViewId(), f.plan) << name;
        EXPECT_TRUE(InModifyTool()) << name;
        EXPECT_TRUE(Testing::GetMessageBoxes().empty()) << name;
        EXPECT_TRUE(Warnings().empty()) << name;
        EXPECT_EQ(Testing::GetTrackEvents().size(), 1u) << name;
        // A family of a project holds no lock on its file.
        const int probe = ::open(StringUtil::ToString(path).c_str(), O_RDONLY);
        // A flock lock belongs to the open file description, so this second descriptor collides
        // with a lock held by the same process. LOCK_NB makes the call fail at once instead of
        // waiting. The dialog and the path form must therefore hold the lock while the document is
        // open, and the family name form must not.
        EXPECT_EQ(::flock(probe, LOCK_EX | LOCK_NB) == 0, c.form == Form::FamilyName) << name;
        ::close(probe);

        // The ids are read from the host after the open, because the expected call texts contain
        // them, as in "SideToolBarDlg::DisplayPanel " followed by the id.
        const std::wstring uiDoc = std::to_wstring(IUiDocumentViewManager::Get()->GetCurrentUiDocument()->GetId());
        const std::wstring window = std::to_wstring(IUiDocumentViewManager::Get()->GetCurrentUiView()->GetWindowId());
        std::vector<std::wstring> expected = {L"tfam::ConstraintAuxilaryElementManager::GetInstance",
                                              L"tfam::ConfigCustomParametersFromXML::GetInstance",
                                              L"tfam::ConfigCustomParametersToXML::GetInstance"};
        // The lists are compared as a whole, so the order counts too: in the new UI the window is
        // activated last, after the panel refresh and the texture service, and in the classic UI
        // the ribbon page comes after the panels.
        if (c.newUi) {
            for (const wchar_t* call : {L"tfam::ThumbnailManagerDocumentEventHandler::GetInstance",
                                        L"tfam::SelectionChangedAssistantPanelEventHandler::Register"})
                expected.push_back(call);
            expected.push_back(L"tfam::DisplayFilterBoard::RefreshPanel " + uiDoc);
            expected.push_back(L"tfam::CarvelCloudTextureLibService::Start");
            expected.push_back(L"IUiManager::ActivateWindow " + window);
        } else {
            expected.push_back(L"PropertyPalette::DisplayPanel");
            expected.push_back(L"ModelViewDlgUtils::DisplayPanel traxModelViewDlg " + uiDoc);
            expected.push_back(L"SideToolBarDlg::DisplayPanel " + uiDoc);
            expected.push_back(L"IRibbonBar::ActivatePage Family");
        }
        EXPECT_EQ(Testing::GetHostCalls(), expected) << name;
        // With the project open there are two UI documents: the drop-down points at 2.
        auto* pDropDown = dynamic_cast<ryx::DropdownMenuToolDefinition*>(
            ryx::ToolDefinitionManager::get()->toolDefinition(L"ryxDocumentDropDownButton"));
        // The number of calls is checked and not only the index: with a single document, or in the
        // classic UI, the drop-down must be left alone altogether.
        EXPECT_EQ(pDropDown->setCount(), c.newUi && pProject ? 1 : 0) << name;
        if (c.newUi && pProject) {
            EXPECT_EQ(pDropDown->currentIndex(), 2) << name;
        }
    }
}

TEST_F(OpenFileCmdTest, EveryFailureTextIsShownExactly) {
    const std::wstring good = Path(L"sample.fmx");
    // Saved without the version writer, each keeps the version file it is given.
    auto familyWithVersionFile = [&](const wchar_t* name, const char* place, const std::string& content) {
        fixtures::SampleFamily f = fixtures::CreateSampleFamily(L"x");
        fixtures::PutCustomFile(f.pDocument, StringUtil::ToWString(place), content);
        bool written = false;
        DocumentSaveResult result;
        f.pDocument->SaveAs(Path(name), written, result);
        IDocumentManager::Get()->CloseDocument(f.pDocument);
        return Path(name);
    };
    const std::wstring noVersion = familyWithVersionFile(L"old.fmx", "Config/other.txt", "x");
    // The XML breaks off inside a tag, so the file is there but cannot be parsed. That has to be
    // told apart from a family with no version file at all.
    const std::wstring unreadable = familyWithVersionFile(L"broken.fmx", "Config/carvel_version.xml", "<Root><Carvel");
    const std::wstring tooNew = familyWithVersionFile(L"new.fmx", "Config/carvel_version.xml",
                                                      tfam::CarvelVersionToXML::ToXml(L"1.10.0.0"));
    FileUtility::WriteFile(Path(L"damaged.fmx"), "not a package");
    // A project document that carries a version file.
    IDocument* pProject = IDocumentManager::Get()->CreateDocument(L"project");
    fixtures::AddView(pProject, L"3D", L"View3DViewType", 0);
    fixtures::PutCustomFile(pProject, L"Config/carvel_version.xml", tfam::CarvelVersionToXML::ToXml(L"1.0.0.0"));
    bool written = false;
    DocumentSaveResult result;
    pProject->SaveAs(Path(L"project.fmx"), written, result);
    IDocumentManager::Get()->CloseDocument(pProject);
    SaveSample(good);

    struct Case {
        const char* name;
        bool newUi;
        std::wstring path;
        const wchar_t* expected;
    };
    // No file a'b.fmx is written in this test. That the message speaks of the name, and not of an
    // absent file, shows that the name is checked before the file is looked up.
    const Case cases[] = {
        {"illegal name", true, Path(L"a'b.fmx"),
         L"打开文件失败 | 文件名包含非法符号：\\, /, :, *, ?, \", <, >, |, '，请修改文件名后尝试重新打开！ | 1"},
        {"no version file", true, noVersion, L"打开文档错误 | 该族版本较低，与本版本不兼容，无法载入。 | 1"},
        {"unreadable version file", false, unreadable, L"打开文档错误 | 读取版本文件失败，请联系产品技术支持组。 | 1"},
        {"too new", true, tooNew, L"打开文档错误 | 该族文件的版本过高，文件打开失败。 | 1"},
        {"damaged", false, Path(L"damaged.fmx"), L"打开文档错误 | 文件破损 | 1"},
        {"not a family", true, Path(L"project.fmx"), L"打开文档错误 | 正在打开的文档不是族文档，请确认后重新打开。 | 1"},
    };
    for (const Case& c : cases) {
        Testing::SetNewUiEnabled(c.newUi);
        // The paths go in through the dialog and not through FilePath, so the failures are met the
        // way a user would meet them.
        Testing::QueueOpenFileAnswer(c.path);
        const size_t before = Testing::GetMessageBoxes().size();
        ASSERT_TRUE(Open()) << c.name;
        // Exactly one box for each failure: a second one, for example a general text after the
        // specific one, would fail here.
        EXPECT_EQ(Testing::GetMessageBoxes().size(), before + 1) << c.name;
        EXPECT_EQ(LastMessage(), c.expected) << c.name;
        EXPECT_EQ(OpenDocumentCount(), 0) << c.name;
    }
    // None of the failed opens above may leave a tracking event.
    EXPECT_TRUE(Testing::GetTrackEvents().empty());

    Testing::SetNewUiEnabled(true);
    ASSERT_TRUE(OpenPath(good));
    // The second open of the same path still returns true. The user gets a notice with the
    // document's name, and the document opened first stays the only one.
    EXPECT_TRUE(OpenPath(good));
    EXPECT_EQ(LastMessage(), L"重复打开文件 | 文件sample已经被打开过，不能重复打开 | 4");
    EXPECT_EQ(OpenDocumentCount(), 1);
}

TEST_F(OpenFileCmdTest, ReadOnlyOpensTellTheUserAndGoOn) {
    const std::wstring path = Path(L"sample.fmx");
    SaveSample(path);
    // The test's own descriptor plays the other program: while it holds the exclusive lock, the
    // command cannot get one.
    const int fd = ::open(StringUtil::ToString(path).c_str(), O_RDONLY);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    ASSERT_TRUE(OpenPath(path));
    EXPECT_EQ(LastMessage(), L"打开文档 | 文件已经被另一个程序占用，本次打开是只读模式，不允许保存 | 1");
    EXPECT_TRUE(InModifyTool());
    ::close(fd);
    // Closing the descriptor has released the lock. The document has to go too, or the next open
    // would run into the "already open" notice and not into the file mode set below.
    IDocumentManager::Get()->CloseAll();

    ::chmod(StringUtil::ToString(path).c_str(), 0444);
    ASSERT_TRUE(OpenPath(path));
    EXPECT_EQ(LastMessage(),
              L"打开文档 | 程序没有对文件的修改权限，本次打开是只读模式，不允许修改，保存，另存为 | 1");
    EXPECT_NE(CurrentDocument(), nullptr);
    // One box for each of the two opens, so neither case shows the other's message in addition.
    EXPECT_EQ(Testing::GetMessageBoxes().size(), 2u);
    ::chmod(StringUtil::ToString(path).c_str(), 0644);
}

TEST_F(OpenFileCmdTest, ADocumentThatCouldNotBeShownIsClosedSoThatARetryWorks) {
    using Case = fixtures::ShowFailureCase;
    // Each way of breaking the host is paired with the one that restores it. The warnings differ
    // between the two UIs, and the classic UI without a view gives none at all, so there the
    // closed document is the only sign of the failure.
    const Case cases[] = {
        {"no view manager", true, fixtures::RemoveViewManager, fixtures::RestoreViewManager,
         L"pUiDocmentViewManager为空？"},
        {"no view manager, classic", false, fixtures::RemoveViewManager, fixtures::RestoreViewManager,
         L"pUiDocumentViewManager为空"},
        {"no view", true, fixtures::RefuseUiViews, fixtures::AllowUiViews, L"pView为空"},
        {"no view, classic", false, fixtures::RefuseUiViews, fixtures::AllowUiViews, nullptr},
    };
    for (const Case& c : cases) {
        Testing::ResetHostState();
        m_folders.reset(new fixtures::HostFolders());
        Testing::SetNewUiEnabled(c.newUi);
        const std::wstring path = Path(L"sample.fmx");
        SaveSample(path);
        c.breakIt();
        ASSERT_TRUE(Open({{L"FilePath", path}})) << c.name;
        EXPECT_EQ(Warnings(), c.warning ? std::vector<std::wstring>({c.warning}) : std::vector<std::wstring>()) << c.name;
        // If the document stayed registered under this path, the retry below would end with the
        // "already open" notice and the user could not reach the family any more.
        EXPECT_FALSE(IDocumentManager::Get()->IsDocumentOpened(path)) << c.name;
        EXPECT_EQ(OpenDocumentCount(), 0) << c.name;
        c.mendIt();
        // The same path as in the failed attempt, now with the host restored: nothing from the
        // first attempt may stand in its way.
        ASSERT_TRUE(OpenPath(path)) << c.name;
        EXPECT_EQ(LastMessage(), L"") << c.name << ": no \"already open\" notice";
        EXPECT_EQ(CurrentDocument()->GetFilePath(), FileSystem::GetCanonicalPath(path)) << c.name;
        EXPECT_TRUE(InModifyTool()) << c.name;
    }

    // A family without model views, and a document that is no family, fail the same way again.
    Testing::ResetHostState();
    m_folders.reset(new fixtures::HostFolders());
    IDocument* pEmpty = IDocumentManager::Get()->CreateFamilyDocument(L"empty", BuiltInCategoryUniIdentities::BICU_DOOR);
    fixtures::SaveFamily(pEmpty, Path(L"empty.fmx"));
    IDocumentManager::Get()->CloseDocument(pEmpty);
    for (int attempt = 0; attempt < 2; ++attempt) {
        ASSERT_TRUE(OpenPath(Path(L"empty.fmx")));
        // The warnings are not cleared between the two attempts, so only the newest one is
        // compared.
        EXPECT_EQ(Warnings().back(), L"DB Document中没有ModelView！") << attempt;
        EXPECT_EQ(LastMessage(), L"") << attempt;
        EXPECT_EQ(OpenDocumentCount(), 0) << attempt;
    }
}

TEST_F(OpenFileCmdTest, TheViewStateFileChoosesTheView) {
    // A null warning means that none is expected. When plan is false the 3D view must open, so an
    // unusable setting is answered with a default view and not with a refusal.
    struct Case {
        const char* name;
        std::string settings;  // "%" stands for the plan's id
        const char* place;
        bool plan;  // else the first model view
        const wchar_t* warning;
    };
    // With a plan id of 7, both "  7 " and "7x" are read as 7, while 99, -1, abc and 2 lead to the
    // 3D view without a warning. Among extra records the first CurrentView of the first DocState
    // counts, so the later entries with 6 are ignored. Only a file that cannot be parsed also
    // raises a warning.
    const Case cases[] = {
        {"no file", "", "Config/DocSettings.xml", false, nullptr},
        {"in Config", fixtures::DocSettings("%"), "Config/DocSettings.xml", true, nullptr},
        {"only in the family folder", fixtures::DocSettings("%"), "DocSettings.xml", true, nullptr},
        {"spaces around the id", fixtures::DocSettings("  % "), "Config/DocSettings.xml", true, nullptr},
        {"a number followed by letters", fixtures::DocSettings("%x"), "Config/DocSettings.xml", true, nullptr},
        {"a deleted view", fixtures::DocSettings("99"), "Config/DocSettings.xml", false, nullptr},
        {"negative", fixtures::DocSettings("-1"), "Config/DocSettings.xml", false, nullptr},
        {"no number", fixtures::DocSettings("abc"), "Config/DocSettings.xml", false, nullptr},
        {"the id of no view", fixtures::DocSettings("2"), "Config/DocSettings.xml", false, nullptr},
        {"another root", "<Other><DocState><CurrentView>%</CurrentView></DocState></Other>", "Config/DocSettings.xml",
         false, nullptr},
        {"no DocState", "<ConfigRoot><CurrentView>%</CurrentView></ConfigRoot>", "Config/DocSettings.xml", false, nullptr},
        {"extra records", "<ConfigRoot a=\"1\"><ViewState id=\"6\"/><DocState b=\"2\"><CurrentView>%</CurrentView>"
                          "<CurrentView>6</CurrentView></DocState><DocState><CurrentView>6</CurrentView></DocState>"
                          "</ConfigRoot>", "Config/DocSettings.xml", true, nullptr},
        {"malformed", "<ConfigRoot><DocState>", "Config/DocSettings.xml", false, L"load_file失败"},
        {"empty", " ", "Config/DocSettings.xml", false, L"load_file失败"},
    };
    for (const Case& c : cases) {
        Testing::ResetHostState();
        m_folders.reset(new fixtures::HostFolders());
        fixtures::SampleFamily f = fixtures::CreateSampleFamily(L"x");
        std::string settings = c.settings;
        const size_t at = settings.find('%');
        // The plan's id is known only once the family exists, so the table holds a placeholder.
        // One replacement is enough because no settings text contains more than one "%".
        if (at != std::string::npos) settings.replace(at, 1, std::to_string(f.plan.AsInt64()));
        // An empty text means that no file is written at all. The case called "empty" therefore
        // uses a single blank, which does create a file, though one without any XML in it.
        if (!settings.empty()) fixtures::PutCustomFile(f.pDocument, StringUtil::ToWString(c.place), settings);
        fixtures::SaveFamily(f.pDocument, Path(L"v.fmx"));
        IDocumentManager::Get()->CloseDocument(f.pDocument);

        ASSERT_TRUE(OpenPath(Path(L"v.fmx"))) << c.name;
        EXPECT_EQ(CurrentViewId(), c.plan ? f.plan : f.view3d) << c.name;
        EXPECT_EQ(Warnings(), c.warning ? std::vector<std::wstring>({c.warning}) : std::vector<std::wstring>()) << c.name;
    }

    // Both places: only the custom-data folder's file counts, even when it cannot be read.
    Testing::ResetHostState();
    m_folders.reset(new fixtures::HostFolders());
    fixtures::SampleFamily f = fixtures::CreateSampleFamily(L"x");
    fixtures::PutCustomFile(f.pDocument, L"Config/DocSettings.xml", "<broken");
    // This second file is valid and names the plan. If the command fell back to it after failing
    // to read the first, the plan would open in place of the 3D view.
    fixtures::PutCustomFile(f.pDocument, L"DocSettings.xml", fixtures::DocSettings(std::to_string(f.plan.AsInt64())));
    fixtures::SaveFamily(f.pDocument, Path(L"both.fmx"));
    IDocumentManager::Get()->CloseDocument(f.pDocument);
    ASSERT_TRUE(OpenPath(Path(L"both.fmx")));
    EXPECT_EQ(CurrentViewId(), f.view3d);
    EXPECT_EQ(Warnings(), std::vector<std::wstring>({L"load_file失败"}));
}

TEST_F(OpenFileCmdTest, TrackingAndUsageLogging) {
    const std::wstring path = Path(L"sample.fmx");
    SaveSample(path);
    // The dialog form is used first because it is the one that records the file name.
    Testing::QueueOpenFileAnswer(path);
    ASSERT_TRUE(Open());
    ASSERT_EQ(Testing::GetTrackEvents().size(), 1u);
    const TrackEvent& e = Testing::GetTrackEvents()[0];
    EXPECT_EQ(e.module, L"basics");
    EXPECT_EQ(e.event, L"openComponentFile");
    EXPECT_EQ(e.text, L"");
    // Start and end are equal because the clock is pinned. The parts are written without leading
    // zeros, so 9:07:03 becomes 9时7分3秒. The whole map is compared, which means that an additional
    // key would fail the test as well.
    const std::map<std::wstring, std::wstring> expected = {
        {L"g_c_command_start", L"2021年3月5日 9时7分3秒"},
        {L"g_c_file_name", path},
        {L"g_c_prjsize", std::to_wstring(FileInfo(path).Size())},
        {L"g_c_file_version", L"1.2.0.0"},
        {L"g_c_command_end", L"2021年3月5日 9时7分3秒"}};
    EXPECT_EQ(e.record, expected);

    // A single open leaves two entries, the composite id first and the command's own id second.
    // Both carry the same action name.
    ASSERT_EQ(Testing::GetUsageLog().size(), 2u);
    EXPECT_EQ(Testing::GetUsageLog()[0].actionId, L"ComponentFileCompositeCmd");
    EXPECT_EQ(Testing::GetUsageLog()[1].actionId, L"zmCarvelOpenProject");
    for (const UsageLogEntry& u : Testing::GetUsageLog()) {
        EXPECT_EQ(u.actionName, L"族文件");
        EXPECT_TRUE(u.flag);
        EXPECT_TRUE(u.texts.empty() && u.values.empty());
    }
    ASSERT_EQ(Testing::GetExtensibleData().size(), 1u);
    EXPECT_EQ(Testing::GetExtensibleData()[0].key, L"prjname");
    // The logged name is the bare one, without folder and extension: sample.fmx gives sample.
    EXPECT_EQ(Testing::GetExtensibleData()[0].value.ToWString(), L"sample");
    EXPECT_EQ(Testing::GetFileDialogs()[0].title, L"打开构件");
    EXPECT_EQ(Testing::GetFileDialogs()[0].filter, L"构件(*.fmx)");
    EXPECT_EQ(Testing::GetFileDialogs()[0].folder, FileSystem::GetWorkingDirPath());

    // The file-path form has no file-name key.
    IDocumentManager::Get()->CloseAll();
    ASSERT_TRUE(OpenPath(path));
    ASSERT_EQ(Testing::GetTrackEvents().size(), 2u);
    EXPECT_EQ(Testing::GetTrackEvents()[1].record.count(L"g_c_file_name"), 0u);

    // A cancelled dialog logs an empty name and tracks nothing.
    Testing::QueueOpenFileAnswer(L"");
    ASSERT_TRUE(Open());
    EXPECT_EQ(Testing::GetExtensibleData().back().value.ToWString(), L"");
    EXPECT_EQ(Testing::GetTrackEvents().size(), 2u);
    EXPECT_TRUE(Testing::GetMessageBoxes().empty());

    struct Case {
        DateTime time;
        const wchar_t* text;
    };
    // Zero is written as a single digit and the year in full, so midnight on 25 December 2021
    // reads 0时0分9秒. Calling the function directly allows times other than the pinned one.
    for (const Case& c : {Case{DateTime(2021, 12, 25, 0, 0, 9), L"2021年12月25日 0时0分9秒"},
                          Case{DateTime(1999, 1, 1, 23, 59, 59), L"1999年1月1日 23时59分59秒"}})
        EXPECT_EQ(GetTrackingDateTimeText(c.time), c.text);
}

TEST_F(OpenFileCmdTest, TheOpenIsTimedOutsideTheQuestions) {
    const std::wstring path = Path(L"sample.fmx");
    SaveSample(path);
    // With this debug mode on, one open is expected to leave a single line in the performance log,
    // made up of the command's own timer followed by the two inner ones.
    DebugModeManager::Get()->SetDebugMode(L"CMD_FAMILY_OPEN_FILE_WITHOUT_USER_INPUT", true);
    ASSERT_TRUE(OpenPath(path));
    const std::vector<std::wstring> lines = Testing::GetLogLines(L"performance");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(StringUtil::StartsWith(lines[0], L"CMD_FAMILY_OPEN_FILE_WITHOUT_USER_INPUT: ")) << StringUtil::ToString(lines[0]);
    // The measured times change from run to run, so only the fixed text around them is compared.
    // Each search text begins with the end of the entry before it, which also shows that another
    // entry precedes it.
    EXPECT_NE(lines[0].find(L" s (1); TIMER_OPEN_DOCUMENT: "), std::wstring::npos) << StringUtil::ToString(lines[0]);
    EXPECT_NE(lines[0].find(L" s (1); TIMER_MODEL_VIEW_OPEN_OR_CREATE: "), std::wstring::npos);
    // The timers outlive the command. One left running, or a command count that is not back at 0,
    // would carry over into the measurement of the next open.
    EXPECT_FALSE(TIMER_CMD_FAMILY_OPEN_FILE_WITHOUT_USER_INPUT.IsRunning());
    EXPECT_EQ(TIMER_CMD_FAMILY_OPEN_FILE_WITHOUT_USER_INPUT.GetCalculationCount(), 0);
    EXPECT_FALSE(TIMER_OPEN_DOCUMENT.IsRunning());
    EXPECT_FALSE(TIMER_MODEL_VIEW_OPEN_OR_CREATE.IsRunning());
}

TEST_F(OpenFileCmdTest, ParametersChooseTheForm) {
    const std::wstring path = Path(L"sample.fmx");
    SaveSample(path);
    struct Case {
        const char* name;
        CommandParameters parameters;
        bool withProject;
        std::wstring warning;  // empty: it opens
    };
    const std::wstring missing = Path(L"none.fmx");
    // This path exists but is a folder, and it has to be refused with the same text as a path that
    // does not exist.
    const std::wstring folder = m_folders->Root().Path();
    const std::wstring notFound = L"打开文件命令在回放时没有找到指定的文件：";
    // With two parameters the names decide the form: NewProjectWithTemplate or InPlaceEdit beside
    // FilePath opens the path, while the other pairs are taken as a family name in the current
    // project. Three parameters pass only when InPlaceEdit is among them.
    const Case cases[] = {
        {"three without InPlaceEdit", {{L"FilePath", path}, {L"a", true}, {L"b", true}}, false,
         L"OpenFileCmd的参数个数应该为0或1"},
        {"one that is not FilePath", {{L"Other", path}}, false, L"所需的参数FilePath不存在"},
        {"a file that is not there", {{L"FilePath", missing}}, false, notFound + missing},
        {"a folder", {{L"FilePath", folder}}, false, notFound + folder},
        {"FamilyName without a document", {{L"FamilyName", std::wstring(L"椅子")}, {L"x", false}}, false, L"UIDoc不存在"},
        {"two without FamilyName", {{L"FamilyInProjectContainer", true}, {L"x", false}}, true, L"所需参数FamilyName不存在"},
        {"an unknown family", {{L"FamilyInProjectContainer", true}, {L"FamilyName", std::wstring(L"桌子")}}, true,
         L"对应FamilyConfigItem不存在"},
        {"two with NewProjectWithTemplate", {{L"FilePath", path}, {L"NewProjectWithTemplate", true}}, false, L""},
        {"two with InPlaceEdit", {{L"FilePath", path}, {L"InPlaceEdit", true}}, false, L""},
        {"three with InPlaceEdit", {{L"FilePath", path}, {L"InPlaceEdit", true}, {L"b", false}}, false, L""},
    };
    for (const Case& c : cases) {
        DebugMessageMgr::GetDebugMessageMgr()->Clear();
        IDocumentManager::Get()->CloseAll();
        if (c.withProject) OpenProjectWithFamily(L"椅子", path);
        // An open project already counts as one document, so the checks below compare with this
        // number and not with zero.
        const int before = OpenDocumentCount();
        ASSERT_TRUE(Open(c.parameters)) << c.name;
        if (c.warning.empty()) {
            EXPECT_TRUE(Warnings().empty()) << c.name;
            EXPECT_EQ(OpenDocumentCount(), before + 1) << c.name;
            continue;
        }
        EXPECT_EQ(OpenDocumentCount(), before) << c.name;
        EXPECT_EQ(Warnings(), std::vector<std::wstring>({c.warning})) << c.name;
        // Beyond the text, the place is checked: the recorded function shows that the command
        // itself raised the warning and not some helper or the host.
        EXPECT_NE(DebugMessageMgr::GetDebugMessageMgr()->GetMessages()[0].function.find(
                      L"vexa::OpenFileCmd::RyxUIExecuteCommand"),
                  std::wstring::npos)
            << c.name;
    }
    // Wrong parameters come from callers and not from the user, so in all these cases they show up
    // as warnings and not as message boxes.
    EXPECT_TRUE(Testing::GetMessageBoxes().empty());
}

TEST_F(OpenFileCmdTest, ClassicInPlaceViewsAreTaggedWithACounter) {
    Testing::SetNewUiEnabled(false);
    std::vector<int> numbers;
    for (const wchar_t* name : {L"a.fmx", L"b.fmx"}) {
        SaveSample(Path(name));
        ASSERT_TRUE(Open({{L"FilePath", Path(name)}, {L"InPlaceEdit", true}}));
        const std::wstring tag = IUiDocumentViewManager::Get()->GetCurrentUiView()->GetTag();
        ASSERT_TRUE(StringUtil::StartsWith(tag, L"inplace_view_")) << StringUtil::ToString(tag);
        // The prefix "inplace_view_" is 13 characters long, so substr(13) leaves the number alone:
        // "inplace_view_4" gives 4.
        numbers.push_back(std::stoi(tag.substr(13)));
    }
    // Only the step of one is checked, so the test does not depend on where the counter stands
    // when it starts.
    EXPECT_EQ(numbers[1], numbers[0] + 1);
    SaveSample(Path(L"c.fmx"));
    ASSERT_TRUE(OpenPath(Path(L"c.fmx")));
    // A family opened without InPlaceEdit gets no tag, even right after two tagged views.
    EXPECT_EQ(IUiDocumentViewManager::Get()->GetCurrentUiView()->GetTag(), L"");
}

TEST_F(OpenFileCmdTest, AfterAnAbnormalExitTheUserMayRestore) {
    const std::wstring path = Path(L"sample.fmx");
    const fixtures::SampleFamily f = SaveSample(path);
    // Commits a rename, writes the recovery copy and ends without saving. From then on the file
    // still holds the level name 参照标高 while the recovery copy holds 改过, so the name seen after
    // reopening tells which of the two was loaded.
    auto crashWithRenamedLevel = [&] {
        ASSERT_TRUE(OpenPath(path));
        IDocument* pDocument = CurrentDocument();
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(pDocument, L"rename");
        pDocument->GetElement(f.level)->SetName(L"改过");
        op->Commit();
        pDocument->WriteRecoveryCopy();
        Testing::SimulateAbnormalExit();
    };
    struct Case {
        int answer;
        const wchar_t* levelName;
    };
    // Cancel has the same effect as No: the saved file opens without the recovered change, and the
    // open itself is not given up.
    for (const Case& c : {Case{MessageBoxResult::No, L"参照标高"}, Case{MessageBoxResult::Yes, L"改过"},
                          Case{MessageBoxResult::Cancel, L"参照标高"}}) {
        crashWithRenamedLevel();
        Testing::QueueMessageBoxAnswer(c.answer);
        ASSERT_TRUE(OpenPath(path));
        EXPECT_EQ(LastMessage(), L"提示 | " + path + L"上次异常退出。是否要恢复？ | 10");
        ASSERT_NE(CurrentDocument(), nullptr);
        EXPECT_EQ(CurrentDocument()->GetElement(f.level)->GetName(), c.levelName) << c.answer;
        // The recovered name is not saved before the document closes, so in the Cancel round the
        // file still holds 参照标高.
        IDocumentManager::Get()->CloseAll();
    }
    // The family of a project is opened without the question.
    crashWithRenamedLevel();
    OpenProjectWithFamily(L"椅子", path);
    // The rounds above have left their own boxes behind, so only a change in the number shows
    // whether the question was asked.
    const size_t boxes = Testing::GetMessageBoxes().size();
    ASSERT_TRUE(Open({{L"FamilyInProjectContainer", true}, {L"FamilyName", std::wstring(L"椅子")}}));
    EXPECT_EQ(Testing::GetMessageBoxes().size(), boxes);
    // A recovery copy with the other name was written again just before, yet the project's family
    // is loaded from the saved file.
    EXPECT_EQ(CurrentDocument()->GetElement(f.level)->GetName(), L"参照标高");
}

TEST_F(OpenFileCmdTest, TheDocumentDropDownFollowsTheNumberOfDocuments) {
    auto* pDropDown = dynamic_cast<ryx::DropdownMenuToolDefinition*>(
        ryx::ToolDefinitionManager::get()->toolDefinition(L"ryxDocumentDropDownButton"));
    ASSERT_NE(pDropDown, nullptr);
    std::vector<int> indexes;
    for (const wchar_t* name : {L"a.fmx", L"b.fmx", L"c.fmx"}) {
        SaveSample(Path(name));
        ASSERT_TRUE(OpenPath(Path(name)));
        // 0 stands for "never set", since currentIndex says nothing useful before the first call.
        indexes.push_back(pDropDown->setCount() ? pDropDown->currentIndex() : 0);
    }
    // The first document leaves the drop-down alone. After that the index equals the number of
    // open documents, 2 and then 3, and this makes two calls in all.
    EXPECT_EQ(indexes, std::vector<int>({0, 2, 3}));
    EXPECT_EQ(pDropDown->setCount(), 2);

    // Without the drop-down, the canvas or the UI manager the document still opens.
    Testing::SetDocumentDropDownAvailable(false);
    SaveSample(Path(L"d.fmx"));
    EXPECT_TRUE(OpenPath(Path(L"d.fmx")));
    // The drop-down stays unavailable here as well, so the last open has to do without both.
    Testing::SetGraphicsCanvasAvailable(false);
    SaveSample(Path(L"e.fmx"));
    EXPECT_TRUE(OpenPath(Path(L"e.fmx")));
    // An absent drop-down is passed over silently; only the absent canvas leaves a warning, and
    // neither stops the open.
    EXPECT_EQ(Warnings(), std::vector<std::wstring>({L"pGraphicsCanvas无效"}));
    EXPECT_EQ(OpenDocumentCount(), 5);
}

TEST_F(OpenFileCmdTest, WithoutAMainWindowNothingHappens) {
    for (bool newUi : {true, false}) {
        Testing::SetNewUiEnabled(newUi);
        Testing::SetMainWindowAvailable(false);
        // The dialog form is run without a queued answer. That neither a dialog nor a log entry
        // appears shows that the main window is checked before both.
        ASSERT_TRUE(Open());
        EXPECT_TRUE(Testing::GetUsageLog().empty());
        EXPECT_TRUE(Testing::GetFileDialogs().empty());
    }
}

TEST_F(OpenFileCmdTest, AvailabilityAndRegistration) {
    ICommand* pCommand = ICommandManager::Get()->GetCommand(L"zmCarvelOpenProject");
    ASSERT_NE(pCommand, nullptr);
    EXPECT_EQ(ICommandManager::Get()->GetCommandModule(L"zmCarvelOpenProject"), L"CarvelUiPlatform");
    EXPECT_TRUE(pCommand->ShouldPopExistingActionsBeforeExecution());
    EXPECT_TRUE(pCommand->ShouldClearSelectionBeforeExecution());
    struct Case {
        bool animation;
        bool edit;
        bool enabled;
        bool visible;
    };
    // Animation switches off both states. Edit mode only disables the command, which stays
    // visible; the case in which both apply at once is not covered by the table.
    for (const Case& c : {Case{false, false, true, true}, Case{true, false, false, false}, Case{false, true, false, true}}) {
        Testing::SetAnimationEnvironment(c.animation);
        Testing::SetEditMode(c.edit);
        EXPECT_EQ(pCommand->IsEnabled(), c.enabled);
        EXPECT_EQ(pCommand->IsVisible(), c.visible);
    }
}

// These are plain functions that need neither folders nor an open document, hence a test without
// the fixture.
TEST(OpenFileTexts, ErrorCodesAndNumbers) {
    const std::pair<int, const wchar_t*> codes[] = {
        {0, L"没有错误"}, {1, L"路径不存在"}, {2, L"不是文件"}, {3, L"文件破损"}, {4, L"模型加载错误"},
        {5, L"材质加载错误"}, {6, L"文件被另一个程序占用，以只读方式打开"}, {7, L"程序对文件没有写权限，以只读方式打开"},
        {8, L"文档已经打开，重复打开已打开的文档。"}, {9, L"文档已被链接方式打开"}, {10, L"对象含有错误数据"},
        {11, L"含有不认识的对象。比如数据定义模块未加载。"}, {12, L"未知错误"}, {-1, L"未知错误"}};
    // 12 and -1 share one text, so a code outside the known range still gives the user a readable
    // message and not an empty one.
    for (const auto& c : codes) EXPECT_EQ(GetDocumentOpenErrorText(c.first), c.second) << c.first;
    // INT64_MIN has no positive counterpart in 64 bits. A conversion that first negates the value
    // and then adds the minus sign would overflow on it, whereas -42 would not reveal that.
    const std::pair<int64_t, const wchar_t*> numbers[] = {
        {0, L"0"}, {123456789012345, L"123456789012345"}, {-42, L"-42"}, {INT64_MIN, L"-9223372036854775808"}};
    for (const auto& n : numbers) EXPECT_EQ(Int64ToWString(n.first), n.second) << n.first;
}
