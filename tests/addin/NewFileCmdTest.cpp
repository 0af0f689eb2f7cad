// The new-family command from a template: where its dialog starts, its two forms in both UI
// generations, every refusal, and the copy it opens.
#include <sys/stat.h>

#include "Commands/NewFileCmd.h"
#include "Commands/OpenFileUtils.h"
#include "NewFamilyFixture.h"
#include "common/PlayJournal.h"
#include "common/ShowFailures.h"
#include "vexa/ZmModelViewUtil.h"
#include "tfam/Family.h"

using namespace vexa;

namespace {

// Runs the new-family command on template files and checks that a good one ends as an unsaved
// family opened from a copy, and that a bad one leaves no document open. The path arrives either
// as the FilePath parameter, as in a replayed journal, or as a queued answer to the file dialog.
// Refusals are compared word for word, as a notice to the user, a developer warning or both. The
// UI generation, the warnings and the message boxes are host-wide, so each loop sets, clears or
// counts them for every case.
const wchar_t* const kIllegalName =
    L"打开文件失败 | 文件名包含非法符号：\\, /, :, *, ?, \", <, >, |, '，请修改文件名后尝试重新打开！ | 1";

// Creates the folders first so that the file can be written, and replaces an earlier
// configuration. The profession goes into the attribute unescaped, so it must hold no quote and no
// "<".
void WriteProductConfig(const std::wstring& path, const std::string& professional) {
    FileUtility::CreateDirectories(FilePath(path).GetDirectoryName());
    FileUtility::WriteFile(path, "<CarvelConfig><CurrentProduct name=\"Carvel\" professional=\"" + professional +
                                     "\" folder=\"Products/Carvel\"/></CarvelConfig>");
}

}  // namespace

class NewFileCmdTest : public NewFamilyTest {};

// The folder is chosen in steps: the in-house record picks the branch, the product configuration
// picks the folder within it, and a folder that does not exist gives way to the executable's own.
TEST_F(NewFileCmdTest, TheTemplateFolderFollowsInHouseModeAndTheProductConfiguration) {
    const std::wstring exe = GetExeDirPath();
    ASSERT_FALSE(exe.empty());
    EXPECT_EQ(exe.back(), L'/') << "the separator is kept";
    EXPECT_TRUE(FileInfo(exe + L"carvel_addin_tests").IsFile()) << "the folder of this very executable";

    struct Case {
        const char* name;
        const wchar_t* inHouse;  // the record's value; null: no record
        bool config;
        std::wstring expected;  // "" when the folder is missing: the executable's folder
    };
    const std::wstring appData = Path(L"appdata");
    const std::wstring config = appData + L"/Orvane/Carvel/CarvelConfig.xml";
    // Paths are compared as strings, slashes included. The executable's folder already ends in
    // one, so its rows expect "//Carvel/", and the in-house product folder has none at the end. No
    // record behaves like an in-house one; only a published product uses the profession, here 建筑,
    // as a folder name.
    const Case cases[] = {
        {"no record, configuration", nullptr, true, appData + L"/Orvane/Carvel/Products/Carvel/Templates"},
        {"in-house, configuration", L"true", true, appData + L"/Orvane/Carvel/Products/Carvel/Templates"},
        {"in-house, no configuration", L"1", false, exe + L"/Carvel/"},
        {"no record, no configuration", nullptr, false, exe + L"/Carvel/"},
        {"published, configuration", L"false", true, appData + L"/Orvane/Carvel/建筑/Templates/"},
        {"published, no configuration", L"false", false, appData + L"/Orvane/Carvel/Templates/"},
    };
    // The in-house folder beside the executable exists only while this test needs it.
    const bool madeExeFolder = !FileInfo(exe + L"Carvel").Exists() && FileUtility::CreateDirectories(exe + L"Carvel");
    for (bool folderExists : {true, false}) {
        for (const Case& c : cases) {
            const std::string name = std::string(c.name) + (folderExists ? "" : ", folder missing");
            // Each row starts with an empty application data folder; a configuration or template
            // folder left by the row before would otherwise decide the result.
            FileUtility::RemoveAll(appData);
            if (c.inHouse) {
                Testing::SetPublishConfigRecord(PublishConfigRecordNames::InHouseMode, c.inHouse);
            } else {
                Testing::RemovePublishConfigRecord(PublishConfigRecordNames::InHouseMode);
            }
            if (c.config) WriteProductConfig(config, "建筑");
            // A prefix test: rfind from position 0 can match only at the start, so this is true
            // for the rows that expect the folder beside the executable.
            const bool exeFolder = c.expected.rfind(exe, 0) == 0;
            if (folderExists && !exeFolder) FileUtility::CreateDirectories(c.expected);
            // Skipped in the second round, because the folder beside the executable does exist
            // during the whole loop and cannot play the missing one.
            if (!folderExists && exeFolder) continue;
            EXPECT_EQ(NewFileCmd::GetTemplateFolderPath(), folderExists ? c.expected : exe) << name;
        }
    }
    // Removed only if this test made it; a folder that was there before stays.
    if (madeExeFolder) FileUtility::RemoveAll(exe + L"Carvel");

    // A profession that would lead out of the product folder counts as none.
    FileUtility::RemoveAll(appData);
    Testing::SetPublishConfigRecord(PublishConfigRecordNames::InHouseMode, L"false");
    WriteProductConfig(config, "../../..");
    FileUtility::CreateDirectories(appData + L"/Orvane/Carvel/Templates");
    // The doubled slash is the trace of the dropped profession: "/Orvane/Carvel/" + "" +
    // "/Templates/". The folder was created just above, so the result is not the fallback to the
    // executable's folder.
    EXPECT_EQ(NewFileCmd::GetTemplateFolderPath(), appData + L"/Orvane/Carvel//Templates/");
}

// The replay and dialog forms must end in the same family; only the dialog's own settings and the
// way the UI is prepared may differ.
TEST_F(NewFileCmdTest, ANewFamilyFromATemplateInBothFormsAndBothUis) {
    struct Case {
        const char* name;
        bool newUi;
        bool dialog;
    };
    const Case cases[] = {{"replay, new UI", true, false}, {"dialog, new UI", true, true},
                          {"replay, classic UI", false, false}, {"dialog, classic UI", false, true}};
    for (const Case& c : cases) {
        Testing::ResetHostState();
        m_folders.reset(new fixtures::HostFolders());
        // The host folders were just replaced, so the setting made in SetUp no longer fits and is
        // made again for the new ones.
        Testing::SetCommonAppDataFolder(Path(L"appdata"));
        // A template folder of this test's own: the in-house one beside the executable is shared
        // with the tests running beside this one.
        Testing::SetPublishConfigRecord(PublishConfigRecordNames::InHouseMode, L"false");
        // With the published setting and no product configuration, this is the folder the file
        // dialog must start in. The template picked there lies elsewhere, in the build's output,
        // which the command accepts.
        FileUtility::CreateDirectories(Path(L"appdata/Orvane/Carvel/Templates"));
        Testing::SetNewUiEnabled(c.newUi);
        const std::wstring path = TemplatePath(L"门");
        if (c.dialog) {
            // Queued before the command runs, since the answer has to be waiting when the dialog
            // is asked.
            Testing::QueueOpenFileAnswer(path);
            ASSERT_TRUE(NewFamily()) << c.name;
            ASSERT_EQ(Testing::GetFileDialogs().size(), 1u) << c.name;
            EXPECT_EQ(Testing::GetFileDialogs()[0].title, L"打开构件样板") << c.name;
            EXPECT_EQ(Testing::GetFileDialogs()[0].filter, L"构件(*.fmx)") << c.name;
            EXPECT_EQ(Testing::GetFileDialogs()[0].folder, Path(L"appdata/Orvane/Carvel/Templates/")) << c.name;
        } else {
            ASSERT_TRUE(NewFamilyFrom(path)) << c.name;
        }
        IDocument* pDocument = CurrentDocument();
        ASSERT_NE(pDocument, nullptr) << c.name;
        EXPECT_EQ(pDocument->GetName(), L"族1") << c.name;
        EXPECT_FALSE(pDocument->HasFilePath()) << c.name << ": its next save asks where";
        EXPECT_FALSE(pDocument->IsReadOnly()) << c.name << ": the template is read-only, the new family is not";
        EXPECT_EQ(pDocument->GetFamilyCategory(), BuiltInCategoryUniIdentities::BICU_DOOR) << c.name;
        // The width of 900 is content of the template, so the family was really read from it and
        // not just created with the door category.
        EXPECT_EQ(ParameterOf(pDocument, L"宽度"), L"900") << c.name;
        EXPECT_TRUE(InModifyTool()) << c.name;
        EXPECT_TRUE(Testing::GetMessageBoxes().empty()) << c.name;
        EXPECT_TRUE(Warnings().empty()) << c.name;
        EXPECT_TRUE(Testing::GetTrackEvents().empty()) << c.name << ": a family from a template is not tracked";
        ASSERT_EQ(Testing::GetUsageLog().size(), 1u) << c.name;
        EXPECT_EQ(Testing::GetUsageLog()[0].actionId, L"ComponentFileCompositeCmd") << c.name;
        EXPECT_FALSE(IDocumentManager::Get()->IsDocumentOpened(path)) << c.name << ": the template itself stays free";
        // No view display-filter handler for a family from a template.
        for (IUiViewEventHandler* p : IUiDocumentViewManager::Get()->GetUiViewEvent()->GetHandlers())
            EXPECT_EQ(p->QueryObject<fam::FamModelViewDisplayFilterEventHandler>(), nullptr) << c.name;
        const std::vector<std::wstring> calls = Testing::GetHostCalls();
        // The two UI generations take different ways: the new one leaves the work to the host's
        // preparation, while the classic one skips that and shows the property panel itself,
        // exactly once.
        const bool prepared =
            std::find(calls.begin(), calls.end(), L"vexa::UiPlatformUtils::PrepareUiForNewDocument") != calls.end();
        EXPECT_EQ(prepared, c.newUi) << c.name;
        EXPECT_EQ(std::count(calls.begin(), calls.end(), L"PropertyPalette::DisplayPanel"), c.newUi ? 0 : 1) << c.name;
        // The view of the new UI is the one the host prepared, not a second one.
        EXPECT_EQ(IUiDocumentViewManager::Get()->GetCurrentUiDocument()->GetAllUiViews().size(), 1u) << c.name;
    }
}

// Each file below is made to fail at one check only, so the message found names the check that
// refused it.
TEST_F(NewFileCmdTest, EveryRefusalIsExact) {
    const std::wstring good = CopyTemplate(L"常规构件", L"good.fmx");
    const std::wstring illegal = CopyTemplate(L"常规构件", L"a'b.fmx");
    FileUtility::WriteFile(Path(L"damaged.fmx"), "not a package");
    FileUtility::CreateDirectories(Path(L"folder.fmx"));
    fixtures::SampleFamily tooNew = fixtures::CreateSampleFamily(L"new");
    fixtures::PutCustomFile(tooNew.pDocument, L"Config/carvel_version.xml", tfam::CarvelVersionToXML::ToXml(L"9.0.0.0"));
    bool written = false;
    DocumentSaveResult result;
    tooNew.pDocument->SaveAs(Path(L"new.fmx"), written, result);
    // Closed again, because a file still open as a document is refused for that reason instead,
    // and the document counts below start from zero.
    IDocumentManager::Get()->CloseDocument(tooNew.pDocument);
    IDocument* pProject = IDocumentManager::Get()->CreateDocument(L"project");
    fixtures::AddView(pProject, L"3D", L"View3DViewType", 0);
    fixtures::PutCustomFile(pProject, L"Config/carvel_version.xml", tfam::CarvelVersionToXML::ToXml(L"1.0.0.0"));
    fixtures::SaveFamily(pProject, Path(L"project.fmx"));
    IDocumentManager::Get()->CloseDocument(pProject);

    struct Case {
        const char* name;
        bool newUi;
        CommandParameters parameters;
        const wchar_t* dialogAnswer;  // for the dialog form: a path of the table below, or "" to cancel
        std::wstring message;         // the notice, "" for none
        std::wstring warning;         // the developer warning, "" for none
        bool opens;
    };
    // The first row passes a parameter under another key: parameters without FilePath are a faulty
    // replay, while no parameters at all mean the dialog. The illegal name is refused only in the
    // new UI; the classic one opens it. The damaged file gives both a notice and a warning, the
    // others at most one of them.
    const Case cases[] = {
        {"no FilePath", true, {{L"Path", good}}, nullptr, L"", L"所需的参数FilePath不存在", false},
        {"a folder", false, {{L"FilePath", Path(L"folder.fmx")}}, nullptr, L"",
         L"打开文件命令在回放时没有找到指定的文件：" + Path(L"folder.fmx"), false},
        {"a missing file", true, {{L"FilePath", Path(L"none.fmx")}}, nullptr, L"",
         L"打开文件命令在回放时没有找到指定的文件：" + Path(L"none.fmx"), false},
        {"illegal name, replay", true, {{L"FilePath", illegal}}, nullptr, kIllegalName, L"", false},
        {"illegal name, dialog", true, {}, L"a'b.fmx", kIllegalName, L"", false},
        {"illegal name, classic", false, {{L"FilePath", illegal}}, nullptr, L"", L"", true},
        {"too new", true, {{L"FilePath", Path(L"new.fmx")}}, nullptr, L"打开文档错误 | 该族文件的版本过高，文件打开失败。 | 1",
         L"", false},
        {"damaged", false, {}, L"damaged.fmx", L"打开文档错误 | 文件破损 | 1",
         L"damaged family file: not a readable package: Not a zip archive", false},
        {"not a family", true, {{L"FilePath", Path(L"project.fmx")}}, nullptr,
         L"打开文档错误 | 正在打开的文档不是族文档，请确认后重新打开。 | 1", L"", false},
        {"cancelled", true, {}, L"", L"", L"", false},
    };
    for (const Case& c : cases) {
        Testing::SetNewUiEnabled(c.newUi);
        // Message boxes are never cleared in this loop, so each row is judged by how many it adds.
        const size_t boxes = Testing::GetMessageBoxes().size();
        DebugMessageMgr::GetDebugMessageMgr()->Clear();
        // Three meanings in one pointer: null queues nothing, an empty string cancels the dialog,
        // and anything else is a file in the test's folder.
        if (c.dialogAnswer) Testing::QueueOpenFileAnswer(*c.dialogAnswer ? Path(c.dialogAnswer) : L"");
        ASSERT_TRUE(NewFamily(c.parameters)) << c.name;
        EXPECT_EQ(Testing::GetMessageBoxes().size(), boxes + (c.message.empty() ? 0 : 1)) << c.name;
        // Read only when a notice is expected; otherwise the last message would be one from an
        // earlier row.
        if (!c.message.empty()) { EXPECT_EQ(LastMessage(), c.message) << c.name; }
        EXPECT_EQ(Warnings(), c.warning.empty() ? std::vector<std::wstring>() : std::vector<std::wstring>({c.warning}))
            << c.name;
        // A refused open leaves no document behind, not even one that opened and was no family.
        EXPECT_EQ(OpenDocumentCount(), c.opens ? 1 : 0) << c.name;
        // The row that does open a family would otherwise raise the count for the rows after it.
        IDocumentManager::Get()->CloseAll();
    }

    // A template that is open as a document is named in the notice; nothing is copied.
    ASSERT_TRUE(OpenPath(good));
    // Counted before the refused run: the check for an open document has to come before the
    // copying, or a stray copy would stay in the temporary folder.
    const size_t copies = TemplateCopies().size();
    ASSERT_TRUE(NewFamilyFrom(good));
    EXPECT_EQ(LastMessage(), L"重复打开文件 | 文件good已经被打开过，不能重复打开 | 4");
    EXPECT_EQ(TemplateCopies().size(), copies);
    EXPECT_EQ(OpenDocumentCount(), 1);
    EXPECT_TRUE(Testing::GetTrackEvents().size() == 1u) << "only the open of the template";
}

// The exception must not escape the command. The second run in each round, with the fault switched
// off, shows that the first left nothing behind that blocks the same template.
TEST_F(NewFileCmdTest, AnOpenThatThrowsIsCaughtInBothUis) {
    for (bool newUi : {true, false}) {
        Testing::SetNewUiEnabled(newUi);
        Testing::SetOpenDocumentThrows(true);
        ASSERT_TRUE(NewFamilyFrom(TemplatePath(L"常规构件"))) << newUi;
        EXPECT_EQ(LastMessage(), L"打开文档错误 | 打开文档失败。 | 1") << newUi;
        EXPECT_EQ(OpenDocumentCount(), 0) << newUi;
        // The fault stays on until it is switched off here, so it would also hit the second run
        // and the next round.
        Testing::SetOpenDocumentThrows(false);
        ASSERT_TRUE(NewFamilyFrom(TemplatePath(L"常规构件"))) << newUi;
        EXPECT_NE(CurrentDocument(), nullptr) << newUi;
        IDocumentManager::Get()->CloseAll();
    }
}

// Every run copies the template under a new name, which lets the same template serve twice while
// the first family is still open.
TEST_F(NewFileCmdTest, EachRunOpensAUniqueCopyOfItsOwn) {
    const std::wstring path = TemplatePath(L"常规构件");
    ASSERT_TRUE(NewFamilyFrom(path));
    IDocument* pFirst = CurrentDocument();
    ASSERT_TRUE(NewFamilyFrom(path));
    IDocument* pSecond = CurrentDocument();
    ASSERT_NE(pFirst, pSecond);
    EXPECT_EQ(pFirst->GetName(), L"族1");
    EXPECT_EQ(pSecond->GetName(), L"族2");

    const std::vector<std::wstring> copies = TemplateCopies();
    ASSERT_EQ(copies.size(), 2u) << "the copies stay in the temporary folder";
    EXPECT_NE(copies[0], copies[1]);
    for (const std::wstring& copy : copies) {
        // "template", a GUID in upper case without braces, the family extension.
        EXPECT_EQ(copy.size(), std::wstring(L"template").size() + 36 + 4) << StringUtil::ToString(copy);
        Guid guid;
        EXPECT_TRUE(GuidUtils::FromString(copy.substr(8, 36), guid)) << StringUtil::ToString(copy);
        // Parsing proves that the text is a GUID; writing it out again with the same options
        // proves the spelling. The part starts at 8, the length of "template", and is 36
        // characters long, followed by the 4 of ".fmx".
        EXPECT_EQ(copy.substr(8, 36), GuidUtils::ToString(guid, false, true)) << StringUtil::ToString(copy);
        EXPECT_EQ(FilePath(copy).GetExtension(), L".fmx");
        // The listing gives names relative to the temporary folder, so they are joined to it
        // before the question. The new family must not count as the opened copy.
        EXPECT_FALSE(IDocumentManager::Get()->IsDocumentOpened(FilePath::Combine(FileSystem::GetTempDirPath(), copy)));
    }

    // A change to one new family touches neither the other nor the template.
    std::string templateBytes;
    // Read before the change, so the bytes after the commit have something to be compared with.
    FileUtility::ReadFile(path, templateBytes);
    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(pFirst, L"change");
    fixtures::Add<Level_Deprecated>(pFirst, L"新标高");
    op->Commit();
    EXPECT_TRUE(DocUtil::GetElementsByName(pSecond, L"新标高").empty());
    std::string after;
    FileUtility::ReadFile(path, after);
    EXPECT_EQ(after, templateBytes);
}

// The document is already open when showing it fails, so the command has to close it itself;
// otherwise the user would have a family without a window.
TEST_F(NewFileCmdTest, AFamilyThatCouldNotBeShownIsClosedAgain) {
    using Case = fixtures::ShowFailureCase;
    // Refused views are warned about in the new UI but not in the classic one, hence the null.
    const Case cases[] = {
        {"no view, new UI", true, fixtures::RefuseUiViews, fixtures::AllowUiViews, L"pView为空"},
        {"no view, classic", false, fixtures::RefuseUiViews, fixtures::AllowUiViews, nullptr},
        {"no view manager", false, fixtures::RemoveViewManager, fixtures::RestoreViewManager,
         L"pUiDocmentViewManager为空？"},
    };
    for (const Case& c : cases) {
        Testing::SetNewUiEnabled(c.newUi);
        DebugMessageMgr::GetDebugMessageMgr()->Clear();
        c.breakIt();
        ASSERT_TRUE(NewFamilyFrom(TemplatePath(L"常规构件"))) << c.name;
        EXPECT_EQ(Warnings(), c.warning ? std::vector<std::wstring>({c.warning}) : std::vector<std::wstring>()) << c.name;
        EXPECT_EQ(OpenDocumentCount(), 0) << c.name;
        // Mended inside the loop, since the damage is host-wide and the next row expects only its
        // own.
        c.mendIt();
    }
    // The family without any view, built from such a template, fails the same way each time.
    IDocument* pEmpty = IDocumentManager::Get()->CreateFamilyDocument(L"empty", BuiltInCategoryUniIdentities::BICU_DOOR);
    // Saved without any view, so it opens as a family but offers nothing to show. It is closed
    // before use, as an open template would be refused earlier.
    fixtures::SaveFamily(pEmpty, Path(L"empty.fmx"));
    IDocumentManager::Get()->CloseDocument(pEmpty);
    // The second attempt must give the same single warning, which shows that the first left no
    // document and no other trace.
    for (int attempt = 0; attempt < 2; ++attempt) {
        DebugMessageMgr::GetDebugMessageMgr()->Clear();
        ASSERT_TRUE(NewFamilyFrom(Path(L"empty.fmx")));
        EXPECT_EQ(Warnings(), std::vector<std::wstring>({L"DB Document中没有ModelView！"})) << attempt;
        EXPECT_EQ(OpenDocumentCount(), 0) << attempt;
    }
}

// The views of a shipped template carry work levels as the host's views do: an elevation picked in
// its 3D view, where a new family comes up, takes the reference level and is kept.
TEST_F(NewFileCmdTest, AnElevationPickedInATemplates3DViewIsKept) {
    // The journal starts in the 3D view, as its print confirms, and gives the elevation command
    // two points 1000 apart along x.
    const fixtures::Replay replay = fixtures::PlayJournal(
        L"command zmCarvelNewProject FilePath=" + TemplatePath(L"常规构件") + L"\n"
        L"print current-view\n"
        L"command zmCreateElevationViewCmd\n"
        L"point 0 0 0\n"
        L"point 1000 0 0\n",
        L".");
    EXPECT_EQ(replay.failedLine, 0) << replay.error;
    EXPECT_EQ(replay.out, "current view: 三维 [QDVI_3D]\n");
    IDocument* pDocument = CurrentDocument();
    ASSERT_NE(pDocument, nullptr);
    const std::vector<IElement*> levels = DocUtil::GetElementsByName(pDocument, L"参照标高");
    // The level shares its name 参照标高 with a plan view, so the type decides which of the found
    // elements is meant.
    auto isLevel = [](IElement* p) { return dynamic_cast<Level_Deprecated*>(p) != nullptr; };
    auto itLevel = std::find_if(levels.begin(), levels.end(), isLevel);
    ASSERT_NE(itLevel, levels.end());
    const ElementId level = (*itLevel)->GetElementId();
    // Covers the template's own views and the elevation just made: each must point to the same
    // level.
    for (IModelView* pView : pDocument->GetModelViews()) {
        EXPECT_EQ(ZmModelViewUtil::GetWorkLevelId(pView), level) << StringUtil::ToString(pView->GetName());
    }
    IModelView* pCurrent = IUiDocumentViewManager::Get()->GetCurrentUiView()->GetModelView();
    ASSERT_NE(pCurrent, nullptr);
    // The 3D view was current when the journal printed it; now the elevation is, so the command
    // kept its view and switched to it.
    EXPECT_EQ(pCurrent->GetViewType(), L"QDVI_Elevation");
    EXPECT_TRUE(Warnings().empty());
}
