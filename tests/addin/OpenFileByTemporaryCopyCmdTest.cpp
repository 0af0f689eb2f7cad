// Opening a family through a temporary copy: the parameter forms, the copy itself (never a stale
// one, never onto its source), the refusals, and the views of both UI generations.
#include <sys/stat.h>
#include <unistd.h>

#include "OpenFamilyFixture.h"
#include "vexa/DocumentManager.h"
#include "vexa/Tracking.h"

using namespace vexa;

namespace {

// Used both to run the command and as the action id expected in the usage log.
const wchar_t* const kId = L"zmCarvelOpenFileByTemporaryCopy";

// True does not mean that a document opened: the refusals tested below return true as well. The
// outcome has to be read from the message boxes, the warnings and the open documents.
bool OpenCopy(const CommandParameters& parameters = {}) { return ICommandManager::Get()->ExecuteCommand(kId, parameters); }

std::string Bytes(const std::wstring& path) {
    std::string bytes;
    FileUtility::ReadFile(path, bytes);
    return bytes;
}

// Records how many host calls had been made when a view became current.
struct ActivationProbe : IUiViewEventHandler {
    void On(IUiViewEventArgs* pArgs) override {
        if (pArgs->GetEventType() == UiViewEvent_Activated) callsAtActivation.push_back(Testing::GetHostCalls().size());
    }
    // Holds a count for each activation rather than a flag, which pins the order of events. A
    // single entry of 3 says that the view was activated once, after exactly three recorded host
    // calls.
    std::vector<size_t> callsAtActivation;
};

}  // namespace

// Every test starts with a family at src/sample.fmx, an empty folder named copies and no document
// left open by the setup. The bytes of the source are read before any command runs, so comparing
// them later shows whether opening a copy wrote to the source.
class OpenFileByTemporaryCopyCmdTest : public OpenFamilyTest {
protected:
    void SetUp() override {
        OpenFamilyTest::SetUp();
        m_source = Path(L"src/sample.fmx");
        FileUtility::CreateDirectories(Path(L"src"));
        FileUtility::CreateDirectories(Path(L"copies"));
        m_sample = SaveSample(m_source);
        m_sourceBytes = Bytes(m_source);
    }
    std::wstring HostTemp() const { return FileSystem::GetTempDirPath(); }
    // The level name of the current document tells the source's content from another.
    std::wstring CurrentLevelName() const {
        IDocument* pDocument = CurrentDocument();
        // The id comes from m_sample even when a family made by SaveOther is current. Both are
        // built by CreateSampleFamily, and the tests rely on the level having the same id in each.
        // Without a document or a level the result is an empty name, which equals none of the
        // expected ones.
        IElement* pLevel = pDocument ? pDocument->GetElement(m_sample.level) : nullptr;
        return pLevel ? pLevel->GetName() : L"";
    }
    // A family of the same file name with a level of another name, at a path.
    void SaveOther(const std::wstring& path, const wchar_t* levelName) {
        fixtures::SampleFamily f = fixtures::CreateSampleFamily(L"other");
        // The rename is made inside a user transaction and committed before the save, so that the
        // file on disk carries the new level name.
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(f.pDocument, L"rename");
        f.pDocument->GetElement(f.level)->SetName(levelName);
        op->Commit();
        fixtures::SaveFamily(f.pDocument, path);
        IDocumentManager::Get()->CloseDocument(f.pDocument);
    }

    std::wstring m_source;
    std::string m_sourceBytes;
    fixtures::SampleFamily m_sample;
};

TEST_F(OpenFileByTemporaryCopyCmdTest, TheParametersChooseTheSourceAndTheCopyFolder) {
    // An empty copy path means that nothing may open, and an empty warning that none may be
    // raised. The two are independent: a cancelled dialog or a file that does not exist opens
    // nothing and still gives no warning.
    struct Case {
        const char* name;
        CommandParameters parameters;
        const wchar_t* dialogAnswer;  // nullptr: no dialog
        std::wstring copy;            // empty: nothing opened
        std::wstring warning;
    };
    const std::wstring copies = Path(L"copies");
    const Case cases[] = {
        {"the dialog", {}, m_source.c_str(), HostTemp() + L"/sample.fmx", L""},
        {"the dialog cancelled", {}, L"", L"", L""},
        {"FilePath", {{L"FilePath", m_source}}, nullptr, HostTemp() + L"/sample.fmx", L""},
        {"FilePath and TempDir", {{L"FilePath", m_source}, {L"TempDir", copies}}, nullptr, copies + L"/sample.fmx", L""},
        {"an empty TempDir", {{L"FilePath", m_source}, {L"TempDir", std::wstring()}}, nullptr,
         HostTemp() + L"/sample.fmx", L""},
        {"TempDir with dot parts", {{L"FilePath", m_source}, {L"TempDir", copies + L"/./x/.."}}, nullptr,
         copies + L"/sample.fmx", L""},
        {"one that is not FilePath", {{L"Path", m_source}}, nullptr, L"", L"所需的参数FilePath不存在"},
        {"two without FilePath", {{L"Path", m_source}, {L"TempDir", copies}}, nullptr, L"", L"所需的参数FilePath不存在"},
        {"two without TempDir", {{L"FilePath", m_source}, {L"Folder", copies}}, nullptr, L"", L"所需的参数TempDir不存在"},
        {"three", {{L"FilePath", m_source}, {L"TempDir", copies}, {L"x", true}}, nullptr, L"",
         L"OpenFileByTemporaryCopyCmd的参数个数应该为0、1或者2"},
        {"a file that is not there", {{L"FilePath", Path(L"src/none.fmx")}}, nullptr, L"", L""},
        {"a folder", {{L"FilePath", Path(L"src")}}, nullptr, L"", L""},
        // Taken as it is, not against the log folder the open command resolves it with.
        {"a relative path", {{L"FilePath", std::wstring(L"sample.fmx")}}, nullptr, L"", L""},
    };
    // A file of the same name waits in the log folder. If the command resolved the relative path
    // sample.fmx against that folder, the last case would open it instead of nothing.
    FileUtility::Copy(m_source, LogManager::Get()->GetLogsFolder() + L"/sample.fmx");
    for (const Case& c : cases) {
        // Documents and warnings start empty for each case, but the extensible data keeps growing.
        // Its size is therefore taken just before the command and compared as a difference.
        IDocumentManager::Get()->CloseAll();
        DebugMessageMgr::GetDebugMessageMgr()->Clear();
        // An empty string is itself an answer, that of a cancelled dialog. Testing the pointer and
        // not the text keeps that case apart from those which show no dialog.
        if (c.dialogAnswer) Testing::QueueOpenFileAnswer(c.dialogAnswer);
        const size_t logged = Testing::GetExtensibleData().size();
        ASSERT_TRUE(OpenCopy(c.parameters)) << c.name;
        EXPECT_EQ(Warnings(), c.warning.empty() ? std::vector<std::wstring>() : std::vector<std::wstring>({c.warning}))
            << c.name;
        EXPECT_TRUE(Testing::GetMessageBoxes().empty()) << c.name;
        EXPECT_EQ(Bytes(m_source), m_sourceBytes) << c.name << ": the source is only read";
        // The name is logged once the parameters were read, also for a cancelled dialog.
        EXPECT_EQ(Testing::GetExtensibleData().size(), logged + (c.warning.empty() ? 1 : 0)) << c.name;
        if (c.copy.empty()) {
            EXPECT_EQ(OpenDocumentCount(), 0) << c.name;
            continue;
        }
        ASSERT_NE(CurrentDocument(), nullptr) << c.name;
        // Both sides are compared in canonical form. For a TempDir of copies/./x/.. the parts "."
        // and "x/.." cancel out and leave copies/sample.fmx, even though the test creates no
        // folder x.
        EXPECT_EQ(CurrentDocument()->GetFilePath(), FileSystem::GetCanonicalPath(c.copy)) << c.name;
        EXPECT_EQ(CurrentDocument()->GetName(), L"sample") << c.name;
        // The sample was saved without a view settings file, and its 3D view is the one expected
        // then.
        EXPECT_EQ(CurrentViewId(), m_sample.view3d) << c.name;
        EXPECT_TRUE(InModifyTool()) << c.name;
        EXPECT_EQ(Bytes(c.copy), m_sourceBytes) << c.name;
    }
    EXPECT_EQ(Testing::GetFileDialogs()[0].title, L"打开构件");
    EXPECT_EQ(Testing::GetFileDialogs()[0].filter, L"构件(*.fmx)");
    EXPECT_EQ(Testing::GetFileDialogs()[0].folder, FileSystem::GetWorkingDirPath());
    // Entry 0 belongs to the first case, which opened the sample. Entry 1 is that of the cancelled
    // dialog, where the key is still written but the name is empty.
    EXPECT_EQ(Testing::GetExtensibleData()[1].key, L"prjname");
    EXPECT_EQ(Testing::GetExtensibleData()[1].value.ToWString(), L"");
    // The open command tracks an event for a successful open; this command tracks none, whether
    // the case opened a copy or not.
    EXPECT_TRUE(Testing::GetTrackEvents().empty());
}

TEST_F(OpenFileByTemporaryCopyCmdTest, AStaleCopyIsNeverOpened) {
    const std::wstring copies = Path(L"copies");
    const std::wstring stale = copies + L"/sample.fmx";
    // The leftover has the file name that the new copy will get but another level name, so both
    // its bytes and its opened content can be told from the source's.
    SaveOther(stale, L"旧的标高");
    const std::string staleBytes = Bytes(stale);

    // The copy fails: refused with a message, and the old copy stays unopened and untouched.
    Testing::SetFailingRenames(true);
    // With renames failing, the command must give up at the copy step. Falling back to the
    // sample.fmx already in the folder would show the user outdated content under the expected
    // name.
    ASSERT_TRUE(OpenCopy({{L"FilePath", m_source}, {L"TempDir", copies}}));
    // The path in the text is that of the intended copy, not that of the source.
    EXPECT_EQ(LastMessage(), L"复制文件失败 | 无法将文件复制到临时文件夹：" + stale + L" | 1");
    EXPECT_EQ(OpenDocumentCount(), 0);
    EXPECT_EQ(Bytes(stale), staleBytes);
    EXPECT_EQ(FileUtility::GetFilesRecursively(copies), std::vector<std::wstring>({L"sample.fmx"}))
        << "no partial copy is left";

    // The copy works: it replaces the old one, and the source's content opens.
    Testing::SetFailingRenames(false);
    ASSERT_TRUE(OpenCopy({{L"FilePath", m_source}, {L"TempDir", copies}}));
    // The bytes alone would show only that the file was replaced. The level name shows that the
    // document now open was read from the new content as well.
    EXPECT_EQ(CurrentLevelName(), L"参照标高");
    EXPECT_EQ(Bytes(stale), m_sourceBytes);
    EXPECT_EQ(FileUtility::GetFilesRecursively(copies), std::vector<std::wstring>({L"sample.fmx"}));
}

TEST_F(OpenFileByTemporaryCopyCmdTest, ASourceIsNeverCopiedOntoItself) {
    // An empty folder means that TempDir is not passed. shownSource is the path as the message
    // prints it, which differs from the given one when that has dot parts: src/../src/sample.fmx
    // is shown as src/sample.fmx.
    struct Case {
        const char* name;
        std::wstring source;
        std::wstring folder;
        std::wstring shownSource;
    };
    // The first case needs a source that already lies in the host's temporary folder, so the
    // folder is created before the sample is copied there.
    FileUtility::CreateDirectories(HostTemp());
    const std::wstring inTemp = HostTemp() + L"/sample.fmx";
    FileUtility::Copy(m_source, inTemp);
    const std::wstring linked = Path(L"links");
    FileUtility::CreateDirectories(linked);
    // As text, links/sample.fmx and src/sample.fmx are different paths, yet they lead to the same
    // file. Comparing path strings would miss this; the command has to recognise the file behind
    // the link, or it would write the source onto itself.
    ASSERT_EQ(::symlink(StringUtil::ToString(m_source).c_str(), StringUtil::ToString(linked + L"/sample.fmx").c_str()), 0);
    const Case cases[] = {
        {"the source in the host's temporary folder", inTemp, L"", inTemp},
        {"the source in TempDir, named with dot parts", Path(L"src/../src/sample.fmx"), Path(L"src"), m_source},
        {"a link in TempDir to the source", m_source, linked, m_source},
    };
    for (const Case& c : cases) {
        // Read for each case from the path that is passed, because the first case uses the file in
        // the temporary folder and not m_source.
        const std::string before = Bytes(c.source);
        CommandParameters parameters = {{L"FilePath", c.source}};
        if (!c.folder.empty()) parameters[L"TempDir"] = c.folder;
        ASSERT_TRUE(OpenCopy(parameters)) << c.name;
        EXPECT_EQ(LastMessage(), L"复制文件失败 | 源文件就在临时文件夹中，不能复制到它自身：" + c.shownSource + L" | 1")
            << c.name;
        EXPECT_EQ(OpenDocumentCount(), 0) << c.name;
        EXPECT_EQ(Bytes(c.source), before) << c.name;
    }
    // The link is still the only entry: it was not replaced by a regular file, and no partial copy
    // was left beside it.
    EXPECT_EQ(FileUtility::GetFilesRecursively(linked), std::vector<std::wstring>({L"sample.fmx"}));

    // A TempDir that does not exist is refused with a message of its own, and the command does not
    // create the folder on the way.
    ASSERT_TRUE(OpenCopy({{L"FilePath", m_source}, {L"TempDir", Path(L"no such folder")}}));
    EXPECT_EQ(LastMessage(), L"复制文件失败 | 临时文件夹不存在：" + Path(L"no such folder") + L" | 1");
    EXPECT_FALSE(FileInfo(Path(L"no such folder")).Exists());
}

TEST_F(OpenFileByTemporaryCopyCmdTest, ADocumentOfTheSameNameIsRefusedBeforeAnythingIsCopied) {
    // An unrelated family of the same name, from another folder.
    SaveOther(Path(L"sample.fmx"), L"别的");
    // Opened through the ordinary open command, so that a document called sample is current before
    // the copy command runs.
    ASSERT_TRUE(OpenPath(Path(L"sample.fmx")));
    const std::wstring copies = Path(L"copies");
    ASSERT_TRUE(OpenCopy({{L"FilePath", m_source}, {L"TempDir", copies}}));
    EXPECT_EQ(LastMessage(), L"重复打开文件 | 已经有相同名称的文件被打开，请检查或关闭同名文件后操作。 | 4");
    // Had the copy been made before the name was checked, sample.fmx would already lie in this
    // folder.
    EXPECT_TRUE(FileUtility::GetFilesRecursively(copies).empty());
    EXPECT_EQ(OpenDocumentCount(), 1);
    EXPECT_EQ(CurrentLevelName(), L"别的");

    // The file of an open document is never replaced, whatever that document is called now.
    IDocumentManager::Get()->CloseAll();
    ASSERT_TRUE(OpenCopy({{L"FilePath", m_source}, {L"TempDir", copies}}));
    // After this the document is called 改名, while its file is still copies/sample.fmx. A check by
    // document name alone would now find no clash and let the next copy overwrite a file that is
    // in use.
    CurrentDocument()->SetName(L"改名");
    const std::string copyBytes = Bytes(copies + L"/sample.fmx");
    FileUtility::CreateDirectories(Path(L"other"));
    SaveOther(Path(L"other/sample.fmx"), L"别的");
    ASSERT_TRUE(OpenCopy({{L"FilePath", Path(L"other/sample.fmx")}, {L"TempDir", copies}}));
    EXPECT_EQ(LastMessage(), L"重复打开文件 | 已经有相同名称的文件被打开，请检查或关闭同名文件后操作。 | 4");
    // The refusal has to come before the copy step here too: the file behind the open document
    // keeps its bytes although other/sample.fmx holds a different family.
    EXPECT_EQ(Bytes(copies + L"/sample.fmx"), copyBytes);
}

TEST_F(OpenFileByTemporaryCopyCmdTest, ACopyThatCannotBeShownIsClosedAgain) {
    // No view is added to this family, which is what the case "no model view" needs.
    IDocument* pEmpty = IDocumentManager::Get()->CreateFamilyDocument(L"empty", BuiltInCategoryUniIdentities::BICU_DOOR);
    fixtures::SaveFamily(pEmpty, Path(L"src/empty.fmx"));
    IDocumentManager::Get()->CloseDocument(pEmpty);
    IDocument* pProject = IDocumentManager::Get()->CreateDocument(L"project");
    fixtures::AddView(pProject, L"3D", L"View3DViewType", 0);
    // The project gets a readable version file, so that the refusal expected below is about the
    // kind of document and not about its version.
    fixtures::PutCustomFile(pProject, L"Config/carvel_version.xml", tfam::CarvelVersionToXML::ToXml(L"1.0.0.0"));
    bool written = false;
    DocumentSaveResult result;
    pProject->SaveAs(Path(L"src/project.fmx"), written, result);
    IDocumentManager::Get()->CloseDocument(pProject);

    // breakIt puts the host into the failing state just before the command; it is a plain function
    // pointer, so the lambdas in the table cannot capture anything. Null in warning or message
    // means that none is expected, and each case expects exactly one of the two.
    struct Case {
        const char* name;
        bool newUi;
        std::wstring source;
        void (*breakIt)();
        const wchar_t* warning;
        const wchar_t* message;
    };
    const Case cases[] = {
        {"not a family", true, Path(L"src/project.fmx"), [] {}, nullptr,
         L"打开文档错误 | 正在打开的文档不是族文档，请确认后重新打开。 | 1"},
        {"no model view", true, Path(L"src/empty.fmx"), [] {}, L"DB Document中没有ModelView！", nullptr},
        {"no view manager", true, m_source, [] { Testing::SetUiDocumentViewManagerAvailable(false); },
         L"pUiDocumentViewManager为空", nullptr},
        {"no view, classic", false, m_source, [] { IUiDocumentViewManager::Get()->SetCanOpenUiViews(false); },
         L"pUiView为空", nullptr},
    };
    for (const Case& c : cases) {
        Testing::SetNewUiEnabled(c.newUi);
        for (int attempt = 0; attempt < 2; ++attempt) {
            DebugMessageMgr::GetDebugMessageMgr()->Clear();
            const size_t boxes = Testing::GetMessageBoxes().size();
            // Broken anew for each attempt, because the host is restored right after the command
            // so that the checks can use its managers.
            c.breakIt();
            // Without TempDir both attempts aim at the same path in the host's temporary folder. A
            // document left open by the first attempt would therefore get in the way of the
            // second.
            ASSERT_TRUE(OpenCopy({{L"FilePath", c.source}})) << c.name;
            Testing::SetUiDocumentViewManagerAvailable(true);
            IUiDocumentViewManager::Get()->SetCanOpenUiViews(true);
            EXPECT_EQ(Warnings(), c.warning ? std::vector<std::wstring>({c.warning}) : std::vector<std::wstring>())
                << c.name << " " << attempt;
            // The second attempt fails the same way, not as "already open".
            EXPECT_EQ(Testing::GetMessageBoxes().size(), boxes + (c.message ? 1 : 0)) << c.name << " " << attempt;
            if (c.message) {
                EXPECT_EQ(LastMessage(), c.message) << c.name << " " << attempt;
            }
            // Checked in both rounds: the document was loaded before the failure, so the command
            // itself has to close it again.
            EXPECT_EQ(OpenDocumentCount(), 0) << c.name << " " << attempt;
        }
    }
    // Mended, the copy opens.
    ASSERT_TRUE(OpenCopy({{L"FilePath", m_source}}));
    EXPECT_TRUE(InModifyTool());
}

TEST_F(OpenFileByTemporaryCopyCmdTest, EachUiShowsTheViewItsWay) {
    struct Case {
        const char* name;
        bool newUi;
        bool ribbon;
        bool configuration;
    };
    const Case cases[] = {{"new UI", true, true, true},
                          {"classic", false, true, true},
                          {"classic without a ribbon bar", false, false, true},
                          {"classic without the UI configuration", false, true, false}};
    for (const Case& c : cases) {
        // The reset clears the host calls and the usage log of the previous case, so the expected
        // lists below can be compared in full. The folders are new as well, which is why m_source
        // has to be set and saved again.
        Testing::ResetHostState();
        m_folders.reset(new fixtures::HostFolders());
        FileUtility::CreateDirectories(Path(L"src"));
        m_source = Path(L"src/sample.fmx");
        SaveSample(m_source);
        Testing::SetNewUiEnabled(c.newUi);
        Testing::SetRibbonBarAvailable(c.ribbon);
        Testing::SetUiConfigurationAvailable(c.configuration);
        ActivationProbe probe;
        IUiDocumentViewManager::Get()->GetUiViewEvent()->Add(&probe);

        ASSERT_TRUE(OpenCopy({{L"FilePath", m_source}})) << c.name;
        IUiView* pView = IUiDocumentViewManager::Get()->GetCurrentUiView();
        ASSERT_NE(pView, nullptr) << c.name;
        EXPECT_TRUE(InModifyTool()) << c.name;
        const std::wstring uiDoc = std::to_wstring(pView->GetUiDocument()->GetId());
        // These three calls are expected in either UI and come before anything specific to one of
        // them. In the new UI nothing follows them.
        std::vector<std::wstring> expected = {L"tfam::ConstraintAuxilaryElementManager::GetInstance",
                                              L"tfam::ConfigCustomParametersFromXML::GetInstance",
                                              L"tfam::ConfigCustomParametersToXML::GetInstance"};
        if (!c.newUi) {
            expected.push_back(L"PropertyPalette::DisplayPanel");
            expected.push_back(L"ModelViewDlgUtils::DisplayPanel traxModelViewDlg " + uiDoc);
            expected.push_back(L"SideToolBarDlg::DisplayPanel " + uiDoc);
            // The Family page is activated only when both the ribbon bar and the UI configuration
            // are available. If either is absent this one call drops out, and the panels are shown
            // as before.
            if (c.ribbon && c.configuration) expected.push_back(L"IRibbonBar::ActivatePage Family");
        }
        EXPECT_EQ(Testing::GetHostCalls(), expected) << c.name;
        // The view is current before any panel is shown.
        EXPECT_EQ(probe.callsAtActivation, std::vector<size_t>({3})) << c.name;
        EXPECT_EQ(pView->GetCaption(), c.newUi ? L"三维" : L"") << c.name;
        EXPECT_TRUE(Warnings().empty()) << c.name;
        // One run leaves two entries, first the composite id shared with the open command and then
        // the command's own id.
        ASSERT_EQ(Testing::GetUsageLog().size(), 2u) << c.name;
        EXPECT_EQ(Testing::GetUsageLog()[0].actionId, L"ComponentFileCompositeCmd") << c.name;
        EXPECT_EQ(Testing::GetUsageLog()[1].actionId, kId) << c.name;
        EXPECT_EQ(Testing::GetUsageLog()[1].actionName, L"族文件") << c.name;
        // The probe lives only as long as this round of the loop, so it has to leave the event
        // list before it is destroyed.
        IUiDocumentViewManager::Get()->GetUiViewEvent()->Delete(&probe);
    }

    // The classic UI without its main window does nothing, not even log.
    Testing::ResetHostState();
    Testing::SetNewUiEnabled(false);
    Testing::SetMainWindowAvailable(false);
    // The folders object of the last case is kept, so m_source still names its file. That nothing
    // opens is then due to the main window and not to the path.
    ASSERT_TRUE(OpenCopy({{L"FilePath", m_source}}));
    EXPECT_TRUE(Testing::GetUsageLog().empty());
    EXPECT_EQ(OpenDocumentCount(), 0);
}

TEST_F(OpenFileByTemporaryCopyCmdTest, AvailabilityAndRegistration) {
    ICommand* pCommand = ICommandManager::Get()->GetCommand(kId);
    ASSERT_NE(pCommand, nullptr);
    EXPECT_EQ(ICommandManager::Get()->GetCommandModule(kId), L"CarvelUiPlatform");
    EXPECT_TRUE(pCommand->ShouldPopExistingActionsBeforeExecution());
    EXPECT_TRUE(pCommand->ShouldClearSelectionBeforeExecution());
    // Visibility follows the same switch as availability here. The open command differs: it also
    // reacts to the edit mode, in which it is disabled but stays visible.
    for (bool animation : {false, true}) {
        Testing::SetAnimationEnvironment(animation);
        EXPECT_EQ(pCommand->IsEnabled(), !animation);
        EXPECT_EQ(pCommand->IsVisible(), !animation);
    }
}

// The copy is what the user edits and saves, whatever the mode of the file it was made from.
TEST_F(OpenFileByTemporaryCopyCmdTest, TheCopyOfAReadOnlyFileCanBeEditedAndSaved) {
    const std::wstring other = Path(L"src/other.fmx");
    // A second family that is loaded into the opened copy further down, as the edit to be saved.
    SaveOther(other, L"其他标高");
    struct Case {
        const char* name;
        mode_t sourceMode;
    };
    const Case cases[] = {
        {"a writable source", 0644},
        {"a read-only source, as installed templates are", 0444},
    };
    for (const Case& c : cases) {
        IDocumentManager::Get()->CloseAll();
        DebugMessageMgr::GetDebugMessageMgr()->Clear();
        const size_t boxes = Testing::GetMessageBoxes().size();
        // Each mode gets its own target folder, named after the decimal value of the mode: 0644
        // gives copies/420 and 0444 gives copies/292. The second case therefore does not meet the
        // copy left by the first.
        const std::wstring copies = Path(L"copies/") + StringUtil::ToWString(std::to_string(c.sourceMode));
        FileUtility::CreateDirectories(copies);
        ASSERT_EQ(::chmod(StringUtil::ToString(m_source).c_str(), c.sourceMode), 0) << c.name;
        ASSERT_TRUE(OpenCopy({{L"FilePath", m_source}, {L"TempDir", copies}})) << c.name;
        IDocument* pDocument = CurrentDocument();
        ASSERT_NE(pDocument, nullptr) << c.name;
        // If the copy took over mode 0444 along with the content, it would open without write
        // permission, and both the edit and the save below would be refused.
        EXPECT_FALSE(pDocument->IsOpenedWithoutWritePermission()) << c.name;

        // Loading a family changes the document and so needs a transaction. The warning counted
        // next is the one for a transaction that could not be created, and the number of families
        // shows that the load took effect.
        ASSERT_TRUE(ICommandManager::Get()->ExecuteCommand(L"zmCmdTestLoadFamilyWithFirstType", {{L"FilePath", other}}))
            << c.name;
        EXPECT_EQ(CountWarning(L"事务创建不成功"), 0) << c.name;
        EXPECT_EQ(IFamily::GetAllFamilies(pDocument).size(), 1u) << c.name;
        ASSERT_TRUE(ICommandManager::Get()->ExecuteCommand(L"zmCarvelSaveFile")) << c.name;
        // Compared with the count taken at the start of the case, because the boxes are not
        // cleared between cases. The text of the last one is added to the failure output to show
        // what went wrong.
        EXPECT_EQ(Testing::GetMessageBoxes().size(), boxes) << c.name << ": " << StringUtil::ToString(LastMessage());
        // The load had changed the document, so an unmodified state here shows that the save went
        // through and did not merely return.
        EXPECT_FALSE(pDocument->IsModified()) << c.name;
        EXPECT_EQ(Bytes(m_source), m_sourceBytes) << c.name << ": the source is only read";
    }
    ::chmod(StringUtil::ToString(m_source).c_str(), 0644);
}
