// The new-family command's by-code branch: the type table, the display-filter handler it
// installs before the host prepares the UI, the command that switches the branch on, and the
// template selection dialog it asks.
#include <QApplication>
#include <QFontDatabase>
#include <QImage>
#include <cstdlib>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "Commands/NewFileCmd.h"
#include "FamModelViewDisplayFilterUtils.h"
#include "LoadTimeStatics.h"
#include "NewFamilyFixture.h"
#include "WidgetFit.h"
#include "common/PlayJournal.h"
#include "vexa/UndoRedo.h"
#include "tfam/FamilyTemplates.h"
#include "ui/SelectTemplateDlg.h"
#include "vexa/TitleBar.h"

using namespace vexa;
namespace BICU = vexa::BuiltInCategoryUniIdentities;

namespace {

// Runs the by-code command as a user would and checks the family and the host state it leaves. The
// command tests queue a button name as the dialog's answer, run the command, then read the current
// document, the developer warnings, the tracking events and the handlers on the view event. All of
// these belong to the host and outlive one run, so a loop that expects exact counts resets or
// clears them first. The type table calls the command's static functions without any dialog, and
// the dialog tests click the buttons without running the command.
std::vector<fam::FamModelViewDisplayFilterEventHandler*> DisplayFilterHandlers() {
    std::vector<fam::FamModelViewDisplayFilterEventHandler*> found;
    for (IUiViewEventHandler* p : IUiDocumentViewManager::Get()->GetUiViewEvent()->GetHandlers())
        if (auto* pHandler = p->QueryObject<fam::FamModelViewDisplayFilterEventHandler>()) found.push_back(pHandler);
    return found;
}

// Elements of different kinds can share a name, so the lookup by name is narrowed to reference
// planes; a level or a view called the same does not raise the count.
int PlanesNamed(IDocument* pDocument, const std::wstring& name) {
    int count = 0;
    for (IElement* p : DocUtil::GetElementsByName(pDocument, name))
        if (p->QueryObject<IReferencePlane>()) ++count;
    return count;
}

}  // namespace

class NewFamilyByCodeTest : public NewFamilyTest {
protected:
    // Call it only while a UI document is current, since the result is dereferenced at once.
    static int CurrentUiDocumentId() { return IUiDocumentViewManager::Get()->GetCurrentUiDocument()->GetId(); }
};

// Goes straight to the static functions, so types whose button cannot be clicked in the dialog are
// covered as well. The numbers are the ones the dialog returns from GetTemplateType: 4 is the door
// in both tables.
TEST_F(NewFamilyByCodeTest, TheTypeTable) {
    struct Case {
        int type;
        const wchar_t* name;
        const UniIdentity* category;  // null: stays a point family
        const wchar_t* parameter;     // one the kind brings, null for none
        const wchar_t* plane;         // one reference plane the kind brings, null for none
    };
    // A null category and a null parameter are separate claims. Types 1, 10, 13 and 14 have a name
    // but change nothing, while type 20 ends as a point family and still brings its parameter and
    // plane. Four types share the pipe-fitting category, so only the parameter and the plane tell
    // an elbow from a tee there.
    const Case cases[] = {
        {1, L"常规构件", nullptr, nullptr, nullptr},
        {2, L"线性构件", &BICU::BICU_LINE_FAMILY, L"长度", L"终点"},
        {3, L"柱模板", &BICU::BICU_COLUMN, L"深度", L"左"},
        {4, L"门模板", &BICU::BICU_DOOR, L"高度", L"顶"},
        {5, L"窗模板", &BICU::BICU_WINDOW, L"默认窗台高度", L"底"},
        {6, L"弯头模板", &BICU::BICU_AIR_PIPE_FITTINGS, L"弯曲半径", L"接口2"},
        {7, L"三通模板", &BICU::BICU_AIR_PIPE_FITTINGS, L"支管直径", L"接口3"},
        {8, L"四通模板", &BICU::BICU_AIR_PIPE_FITTINGS, L"支管直径", L"接口4"},
        {9, L"过渡件模板", &BICU::BICU_AIR_PIPE_FITTINGS, L"出口直径", L"出口"},
        {10, L"嵌板模板", nullptr, nullptr, nullptr},
        {11, L"梁模板", &BICU::BICU_BEAM, L"高度", L"梁底"},
        {12, L"墙模板", &BICU::BICU_WALL, L"厚度", L"墙外侧"},
        {13, L"竖梃模板", nullptr, nullptr, nullptr},
        {14, L"竖梃轮廓模板", nullptr, nullptr, nullptr},
        {15, L"轮廓", &BICU::BICU_PROFILE, L"轮廓宽度", L"轮廓上"},
        {16, L"楼板", &BICU::BICU_FLOOR, L"厚度", L"板底"},
        {17, L"屋顶", &BICU::BICU_ROOF, L"坡度", L"屋面"},
        {18, L"楼梯", &BICU::BICU_STAIR, L"踏步高度", L"梯段终点"},
        {19, L"栏杆扶手", &BICU::BICU_RAILING, L"栏杆间距", L"终点"},
        {20, L"基于轮廓的族", &BICU::BICU_POINT_FAMILY, L"轮廓", L"路径终点"},
    };
    for (const Case& c : cases) {
        // Warnings pile up in one global list; without the clear, a warning from one type would
        // fail every later one.
        DebugMessageMgr::GetDebugMessageMgr()->Clear();
        EXPECT_EQ(NewFileCmd::ConvertEnSelectedTemplateType(c.type), c.name) << c.type;
        // Each type starts from a point family, so a null category in the table can be checked as
        // "still what it was".
        IDocument* pDocument = tfam::FamilyDocumentUtility::CreateFamilyDocument(BICU::BICU_POINT_FAMILY, L"");
        // Counted before the transaction, as the baseline for the kinds that must add nothing of
        // their own.
        const size_t elements = pDocument->GetElementCount();
        // The caller owns the transaction: the template function only fills the document, and the
        // commit below makes its changes final before anything is read back.
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(pDocument, L"初始化族模板");
        NewFileCmd::SetTemplateAndCategory(pDocument, c.type);
        ASSERT_TRUE(op->Commit()) << c.type;
        EXPECT_TRUE(Warnings().empty()) << c.type;
        EXPECT_EQ(pDocument->GetFamilyCategory(), c.category ? *c.category : BICU::BICU_POINT_FAMILY) << c.type;
        if (!c.parameter) {
            // Only the family manager, made at the commit that first asked for it.
            EXPECT_EQ(pDocument->GetElementCount(), elements + 1) << c.type << ": no initialisation";
        } else {
            EXPECT_NE(tfam::FamFamilyManager::GetFamilyManagerFW(pDocument)->GetFamilyParameter(c.parameter), nullptr)
                << c.type;
            // Exactly one, so a kind that laid out its planes twice fails as surely as one that
            // laid out none.
            EXPECT_EQ(PlanesNamed(pDocument, c.plane), 1) << c.type;
        }
        // Closed in each round, so twenty families do not stay open together.
        IDocumentManager::Get()->CloseDocument(pDocument);
    }

    // The values just outside 1 to 20 on both sides, and a negative one. Each returns the text
    // "Invalid" and adds one warning; nothing is thrown.
    for (int type : {0, 21, -1}) {
        DebugMessageMgr::GetDebugMessageMgr()->Clear();
        EXPECT_EQ(NewFileCmd::ConvertEnSelectedTemplateType(type), L"Invalid") << type;
        EXPECT_EQ(Warnings(), std::vector<std::wstring>({L"暂不支持的类型"})) << type;
    }
    IDocument* pDocument = tfam::FamilyDocumentUtility::CreateFamilyDocument(BICU::BICU_POINT_FAMILY, L"");
    // Cleared after the family is created, so the list compared below holds only what the three
    // calls report.
    DebugMessageMgr::GetDebugMessageMgr()->Clear();
    // Three refusals, compared as one list, so the order of the calls matters: an unknown type on
    // a good family, then a valid type on no document, then a valid type on a document that has no
    // family manager. Each stops at its first failed check and gives a single warning.
    NewFileCmd::SetTemplateAndCategory(pDocument, 21);
    NewFileCmd::SetTemplateAndCategory(nullptr, 3);
    NewFileCmd::SetTemplateAndCategory(IDocumentManager::Get()->CreateDocument(L"project"), 3);
    EXPECT_EQ(Warnings(), std::vector<std::wstring>({L"无法识别的文档类型", L"pDoc为空！", L"pFamManager为空"}));
}

// Follows one choice through the whole command: the clicked button decides category, content and
// tracked name, and the view opened afterwards must already carry its filter rule.
TEST_F(NewFamilyByCodeTest, BuildsTheChosenKindWithItsViewRulesSetUpAndTracksIt) {
    struct Case {
        const wchar_t* button;
        const UniIdentity* category;
        const wchar_t* name;
        const wchar_t* module;
        bool newUi;
    };
    // Both UI generations are mixed in, because the outcome must not depend on them. The first and
    // last rows end in the same category, so only the tracked name and module tell them apart.
    const Case cases[] = {
        {L"normalComponentBtn", &BICU::BICU_POINT_FAMILY, L"常规构件", L"基础模块", true},
        {L"linearComponentBtn", &BICU::BICU_LINE_FAMILY, L"线性构件", L"基础模块", false},
        {L"doorBtn", &BICU::BICU_DOOR, L"门模板", L"业务模块", true},
        {L"teeBtn", &BICU::BICU_AIR_PIPE_FITTINGS, L"三通模板", L"业务模块", false},
        {L"familyBasedOnProfileBtn", &BICU::BICU_POINT_FAMILY, L"基于轮廓的族", L"业务模块", true},
    };
    for (const Case& c : cases) {
        const std::string name = StringUtil::ToString(c.button);
        // The name 族1, the single tracking event and the single dialog checked below all count
        // from a fresh host; without the reset the second row would already find two of each.
        Testing::ResetHostState();
        m_folders.reset(new fixtures::HostFolders());
        Testing::SetNewUiEnabled(c.newUi);
        ASSERT_TRUE(NewFamilyByCode(c.button)) << name;
        IDocument* pDocument = CurrentDocument();
        ASSERT_NE(pDocument, nullptr) << name;
        // Named but without a file path: the family is new and unsaved, not an opened file.
        EXPECT_EQ(pDocument->GetName(), L"族1") << name;
        EXPECT_FALSE(pDocument->HasFilePath()) << name;
        EXPECT_EQ(pDocument->GetFamilyCategory(), *c.category) << name;
        // The order is part of the check: the document is created, then filled, and the view rule
        // comes last, because it is set when the host opens the first view.
        EXPECT_EQ(pDocument->GetCommittedTransactionNames(),
                  std::vector<std::wstring>({L"创建族文档", L"初始化族模板", L"初始化视图显示过滤规则"}))
            << name;
        EXPECT_TRUE(InModifyTool()) << name << ": the host's preparation leaves the user in the default tool";
        EXPECT_TRUE(Warnings().empty()) << name;
        // ASSERT rather than EXPECT, since the next line takes the first entry and must not run on
        // an empty list.
        ASSERT_EQ(Testing::GetTrackEvents().size(), 1u) << name;
        const TrackEvent& e = Testing::GetTrackEvents()[0];
        EXPECT_EQ(e.module, L"basics");
        EXPECT_EQ(e.event, L"newComponentFile");
        // The tracked name comes from the type table, not from the dialog's own log: the button
        // normalComponentBtn is tracked as 常规构件 here, but the dialog reports 点式构件 for it.
        EXPECT_EQ(e.record, (std::map<std::wstring, std::wstring>{{L"g_c_template_name", c.name},
                                                                   {L"g_c_template_type", c.module}}))
            << name;
        // The handler was on the event when the host opened the view: the view has its rule.
        IModelView* pView = IUiDocumentViewManager::Get()->GetCurrentUiView()->GetModelView();
        EXPECT_EQ(fam::FamModelViewDisplayFilterUtils::Get()->GetModelViewCurrentActivedFilter(pView),
                  L"FamModelViewDisplayFilterWithinRange")
            << name;
        EXPECT_EQ(DisplayFilterHandlers().size(), 1u) << name;
        // The dialog was parented to the main window and answered once.
        ASSERT_EQ(Testing::GetModalDialogs().size(), 1u) << name;
        EXPECT_EQ(Testing::GetModalDialogs()[0].title, L"选择模板") << name;
        EXPECT_EQ(Testing::GetModalDialogs()[0].result, QDialog::Accepted) << name;
    }
}

// The command keeps one handler at a time: storing a new one frees the one before, which must also
// leave the event. Otherwise handlers would add up with each new family, or a freed one would
// still be called.
TEST_F(NewFamilyByCodeTest, EachFamilyBuiltByCodeReplacesTheHandlerOfTheOneBefore) {
    ASSERT_TRUE(NewFamilyByCode(L"columnBtn"));
    const std::vector<fam::FamModelViewDisplayFilterEventHandler*> first = DisplayFilterHandlers();
    ASSERT_EQ(first.size(), 1u);
    // The raw pointer in the list dangles once the second family is built; the weak pointer can
    // still be asked whether the object lives.
    WeakPtr<fam::FamModelViewDisplayFilterEventHandler> pFirst(first[0]);
    ASSERT_TRUE(NewFamilyByCode(L"beamBtn"));
    EXPECT_FALSE(pFirst.IsAlive()) << "freed when the second was stored";
    EXPECT_EQ(DisplayFilterHandlers().size(), 1u);

    // The kept handler serves every document: a view opened later in the first family gets rules.
    IDocument* pColumn = IDocumentManager::Get()->GetDocument(0);
    // The beam family is current by now, so the column's UI document has to be looked up from its
    // document.
    IUiDocument* pUiDocument = IUiDocumentViewManager::Get()->GetUiDocumentByDocument(pColumn);
    IModelView* pFront = dynamic_cast<IModelView*>(DocUtil::GetElementsByName(pColumn, L"前").front());
    ASSERT_NE(pFront, nullptr);
    // No filter before the view is opened, which proves that the rule found below comes from the
    // opening and not from building the family.
    EXPECT_EQ(pFront->GetElementVisibilityFilters().size(), 0u);
    IUiDocumentViewManager::Get()->OpenUiView(pUiDocument->GetId(), pFront->GetElementId(), L"", 0);
    EXPECT_EQ(fam::FamModelViewDisplayFilterUtils::Get()->GetModelViewCurrentActivedFilter(pFront),
              L"FamModelViewDisplayFilterWithinRange");
}

// With views the host really creates: the first view of a document gets its rule while its UI
// document lists no view yet, which changes nothing the user would save or undo; a view opened
// later is a step of its own.
TEST_F(NewFamilyByCodeTest, TheFirstViewsRuleLeavesTheDocumentUnchanged) {
    // Copied into the test's folder, which is also the folder handed to the journal, so the
    // journal can name the file without a path.
    ASSERT_TRUE(FileUtility::Copy(StringUtil::ToWString(VEXA_SOURCE_DIR) + L"/examples/table.fmx", Path(L"table.fmx")));
    // The door is built first and the table opened over it, so closing the table makes the door
    // current again. Only then are the documents printed, and the absence of message boxes shows
    // that closing asked nothing.
    const fixtures::Replay replay = fixtures::PlayJournal(L"answer dialog doorBtn\n"
                                                          L"command zmCarvelNewFileUseTemplate\n"
                                                          L"command zmCarvelOpenProject FilePath=table.fmx\n"
                                                          L"print document\n"
                                                          L"command zmCloseFile\n"
                                                          L"print documents\n"
                                                          L"print messageboxes\n",
                                                          Path(L""));
    EXPECT_EQ(replay.failedLine, 0) << replay.error;
    // The first line is printed while the table is current; the second, after the close, lists the
    // door as the only document left.
    EXPECT_EQ(replay.out, "document: table (family)\ndocument: 族1 (family) (current)\nmessageboxes: none\n");

    IDocument* pDoor = CurrentDocument();
    ASSERT_NE(pDoor, nullptr);
    // The first view's rule was committed in a transaction too, yet it must count neither as a
    // change to save nor as a step to undo.
    EXPECT_FALSE(pDoor->IsModified());
    EXPECT_FALSE(UndoRedoUtils::CanUndo(pDoor)) << "no step takes the first view's rule away";
    IModelView* pFront = dynamic_cast<IModelView*>(DocUtil::GetElementsByName(pDoor, L"前").front());
    ASSERT_NE(pFront, nullptr);
    IUiDocumentViewManager::Get()->OpenUiView(CurrentUiDocumentId(), pFront->GetElementId(), L"", 0);
    EXPECT_EQ(fam::FamModelViewDisplayFilterUtils::Get()->GetModelViewCurrentActivedFilter(pFront),
              L"FamModelViewDisplayFilterWithinRange");
    EXPECT_TRUE(pDoor->IsModified());
    // A single entry: the later view's rule is one undo step, and the first view's rule has not
    // slipped into the list beside it.
    EXPECT_EQ(UndoRedoUtils::GetUndoNames(pDoor), std::vector<std::wstring>({L"初始化视图显示过滤规则"}));
}

// The command reports success in every row although nothing is made, so a refusal shows only in
// the warnings, the document count and the missing tracking event.
TEST_F(NewFamilyByCodeTest, NothingIsMadeWithoutAChoiceOrAWindow) {
    struct Case {
        const char* name;
        bool newUi;
        // Null queues no answer, for rows that must stop before any dialog is asked.
        const wchar_t* answer;
        // A plain function pointer: the lambdas in the table capture nothing and so convert to it.
        // An empty one breaks nothing.
        void (*breakIt)();
        const wchar_t* warning;
        int documents;
    };
    // The row without a view event gets a real choice, so it fails only after the dialog was
    // accepted; no document may be left from that. A missing window widget is warned about, a
    // missing main window ends the command silently.
    const Case cases[] = {
        {"closed, new UI", true, L"reject", [] {}, nullptr, 0},
        {"closed, classic", false, L"reject", [] {}, nullptr, 0},
        {"no window widget", true, nullptr, [] { Testing::SetMainWindowWidgetAvailable(false); }, L"pMainWindow为空", 0},
        {"no window widget, classic", false, nullptr, [] { Testing::SetMainWindowWidgetAvailable(false); },
         L"pMainWindow为空", 0},
        {"no view event", true, L"doorBtn", [] { IUiDocumentViewManager::Get()->SetHasUiViewEvent(false); },
         L"pUiViewEvent为空", 0},
        {"no main window", true, nullptr, [] { Testing::SetMainWindowAvailable(false); }, nullptr, 0},
    };
    for (const Case& c : cases) {
        Testing::ResetHostState();
        Testing::SetNewUiEnabled(c.newUi);
        // After the reset, which makes the window available again: done the other way round, the
        // fault would be gone before the command runs.
        c.breakIt();
        if (c.answer) Testing::QueueDialogAnswer(c.answer);
        ASSERT_TRUE(Run(L"zmCarvelNewFileUseTemplate")) << c.name;
        EXPECT_EQ(Warnings(), c.warning ? std::vector<std::wstring>({c.warning}) : std::vector<std::wstring>()) << c.name;
        EXPECT_EQ(OpenDocumentCount(), c.documents) << c.name << ": no unseen document stays open";
        EXPECT_TRUE(Testing::GetTrackEvents().empty()) << c.name;
        // Put back at the end of each round, so neither the next row nor the next test starts
        // without the event.
        IUiDocumentViewManager::Get()->SetHasUiViewEvent(true);
    }
}

// The switching command turns the mode on for its own run only and then puts back the value it
// found, which is not the same as turning it off.
TEST_F(NewFamilyByCodeTest, TheSwitchingCommandRestoresTheDebugMode) {
    DebugModeManager* pModes = DebugModeManager::Singleton();
    // The order matters: the last round leaves the mode on, and the part after the loop builds on
    // that.
    for (bool before : {false, true}) {
        pModes->SetDebugMode(L"CreateFamilyFileByCode", before);
        ASSERT_TRUE(NewFamilyByCode(L"windowBtn")) << before;
        EXPECT_EQ(CurrentDocument()->GetFamilyCategory(), BICU::BICU_WINDOW) << before;
        EXPECT_EQ(pModes->IsDebugModeSet(L"CreateFamilyFileByCode"), before) << before;
    }
    // With the mode on, the new-family command itself builds by code.
    ASSERT_TRUE(DEBUG_MODE_CreateFamilyFileByCode.IsSet());
    // Run without parameters, the new-family command would ask for a template file; with the mode
    // on it asks the template dialog instead, so a button name is the right answer to queue.
    Testing::QueueDialogAnswer(L"wallBtn");
    ASSERT_TRUE(NewFamily());
    EXPECT_EQ(CurrentDocument()->GetFamilyCategory(), BICU::BICU_WALL);

    struct Case {
        const wchar_t* record;  // null: none
        bool visible;
    };
    // A missing record counts as in-house, so the command is visible by default; letter case is
    // ignored, and both "false" and "0" hide it.
    const Case cases[] = {{nullptr, true}, {L"true", true}, {L"TRUE", true}, {L"false", false}, {L"0", false}};
    ICommand* pCommand = ICommandManager::Get()->GetCommand(L"zmCarvelNewFileUseTemplate");
    for (const Case& c : cases) {
        if (c.record) {
            Testing::SetPublishConfigRecord(PublishConfigRecordNames::InHouseMode, c.record);
        } else {
            Testing::RemovePublishConfigRecord(PublishConfigRecordNames::InHouseMode);
        }
        EXPECT_EQ(pCommand->IsVisible(), c.visible) << (c.record ? StringUtil::ToString(c.record) : "none");
    }
    Testing::SetAnimationEnvironment(true);
    EXPECT_FALSE(pCommand->IsEnabled());
}

class SelectTemplateDlgTest : public NewFamilyTest {};

// Tries all twenty buttons in both products. A button must be either fully usable or out of the
// user's reach, and a usable one must close the dialog with its own type and log its own text.
TEST_F(SelectTemplateDlgTest, TheClickTable) {
    struct Case {
        const char* button;
        int type;
        const wchar_t* reported;  // null: the button cannot be clicked
        bool familyEditorShows;
    };
    // The first two reported texts differ from the names in the type table, so the two tables
    // cannot be merged. Seven buttons are out of reach in both products; the family editor also
    // loses the profile and the profile-based family, so 13 usable buttons become 11.
    const Case cases[] = {
        {"normalComponentBtn", 1, L"点式构件", true},   {"linearComponentBtn", 2, L"线式构件", true},
        {"columnBtn", 3, L"柱模板", true},              {"doorBtn", 4, L"门模板", true},
        {"windowBtn", 5, L"窗模板", true},              {"elbowBtn", 6, L"弯头模板", true},
        {"teeBtn", 7, L"三通模板", true},               {"crossBtn", 8, L"四通模板", true},
        {"transitionBtn", 9, L"过渡件模板", true},      {"panelBtn", 10, nullptr, false},
        {"beamBtn", 11, L"梁模板", true},               {"wallBtn", 12, L"墙模板", true},
        {"mullionBtn", 13, nullptr, false},             {"mullionProfileBtn", 14, nullptr, false},
        {"profileBtn", 15, L"轮廓", false},             {"floorBtn", 16, nullptr, false},
        {"roofBtn", 17, nullptr, false},                {"stairBtn", 18, nullptr, false},
        {"railingBtn", 19, nullptr, false},             {"familyBasedOnProfileBtn", 20, L"基于轮廓的族", false},
    };
    for (bool familyEditor : {false, true}) {
        // Set before the dialogs of the second round are constructed and left on afterwards: the
        // check at the end of this test needs the family-editor layout as well.
        if (familyEditor) Testing::SetBehaviorConfigRecord(BehaviorConfigRecordNames::ProductType, ProductTypeRecordValues::FamilyEditor);
        for (const Case& c : cases) {
            const std::string name = std::string(c.button) + (familyEditor ? " (family editor)" : "");
            // A new dialog for each button, because a click accepts and hides it, and its type
            // would carry over to the next row.
            SelectTemplateDlg dialog(nullptr);
            dialog.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog)) << name;
            auto* pButton = dialog.findChild<QPushButton*>(c.button);
            ASSERT_NE(pButton, nullptr) << name;
            // What the user can reach: enabled, shown, inside the dialog.
            const QRect area(pButton->mapTo(&dialog, QPoint(0, 0)), pButton->size());
            // isVisible() says nothing about position: a button moved past the edge of the dialog
            // still counts as visible, so its rectangle is checked too.
            const bool reachable = pButton->isEnabled() && pButton->isVisible() && dialog.rect().contains(area);
            const bool expected = c.reported && (!familyEditor || c.familyEditorShows);
            EXPECT_EQ(reachable, expected) << name;
            if (!reachable) continue;
            // The log grows over the whole loop, so the click is judged by one added entry and not
            // by a total.
            const size_t logged = Testing::GetCustomData().size();
            QTest::mouseClick(pButton, Qt::LeftButton);
            EXPECT_EQ(dialog.result(), QDialog::Accepted) << name;
            EXPECT_FALSE(dialog.isVisible()) << name;
            EXPECT_EQ(dialog.GetTemplateType(), c.type) << name;
            ASSERT_EQ(Testing::GetCustomData().size(), logged + 1) << name;
            EXPECT_EQ(Testing::GetCustomData().back().key, L"模板类型") << name;
            EXPECT_EQ(Testing::GetCustomData().back().text, c.reported) << name;
        }
    }
    // Only the point-based template writes its two lines to the journal log.
    EXPECT_EQ(Testing::GetLogLines(L"journal"),
              std::vector<std::wstring>({L"before accept", L"after accept", L"before accept", L"after accept"}));

    // In the family-editor product the column of business templates ends with the transition.
    SelectTemplateDlg dialog(nullptr);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QPushButton* pLowest = nullptr;
    // The largest y wins among the visible buttons. y() is measured from a button's own parent, so
    // the comparison holds while the buttons sit directly in this column.
    for (QPushButton* p : dialog.findChild<QWidget*>("layoutWidget1")->findChildren<QPushButton*>())
        if (p->isVisible() && (!pLowest || p->y() > pLowest->y())) pLowest = p;
    ASSERT_NE(pLowest, nullptr);
    EXPECT_EQ(pLowest->objectName(), QString("transitionBtn"));
}

// Without a window frame the dialog must move and close through its own title bar, so the bar is
// tested first by its signal and then by real mouse events.
TEST_F(SelectTemplateDlgTest, TheFramelessWindowAndItsTitleBar) {
    SelectTemplateDlg dialog(nullptr);
    EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(dialog.isModal());
    EXPECT_EQ(dialog.size(), QSize(556, 382));
    EXPECT_EQ(dialog.windowTitle(), QString::fromStdWString(L"选择模板"));
    EXPECT_EQ(dialog.property("use_trax_title").toBool(), true);
    EXPECT_EQ(dialog.styleSheet(), ZmStyleSheetHelper::Instance()->GetCurrentStyleData());
    // Found by object name; renaming the title bar object breaks this lookup even if the dialog
    // looks the same.
    auto* pTitle = dialog.findChild<ZmTitleBar*>("trax_title");
    ASSERT_NE(pTitle, nullptr);
    EXPECT_EQ(pTitle->text(), QString::fromStdWString(L"选择模板"));
    EXPECT_FALSE(pTitle->isIconVisible());
    EXPECT_FALSE(pTitle->isMinButtonVisible());
    EXPECT_FALSE(pTitle->isMaxButtonVisible());
    EXPECT_EQ(dialog.findChild<QLabel*>("label_normalComponent")->text(), QString::fromStdWString(L"一点坐标\n确定位置的构件"));

    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // A drag moves the dialog by the offset the title bar reports.
    const QPoint before = dialog.pos();
    // The first point is far from the dialog on purpose: only the second argument, the offset, may
    // move it.
    emit pTitle->moveRequested(QPoint(500, 500), QPoint(30, -12));
    EXPECT_EQ(dialog.pos(), before + QPoint(30, -12));
    const QPoint grab(200, 8);
    QTest::mousePress(pTitle, Qt::LeftButton, Qt::NoModifier, grab);
    const QPoint to = grab + QPoint(15, 5);
    // Built by hand to state that the left button is held during the move: no button causes the
    // event, but the left one is in the list of pressed buttons.
    QMouseEvent move(QEvent::MouseMove, to, pTitle->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pTitle, &move);
    QTest::mouseRelease(pTitle, Qt::LeftButton, Qt::NoModifier, to);
    // Both drags add up: 30 + 15 = 45 across and -12 + 5 = -7 down, measured from the position
    // before the first.
    EXPECT_EQ(dialog.pos(), before + QPoint(45, -7));

    // Closing through the title bar rejects and leaves the type at 0.
    QTest::mouseClick(pTitle->closeButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.GetTemplateType(), 0);
    EXPECT_TRUE(Testing::GetCustomData().empty());
}

// The screenshot in docs/images is made here: VEXA_WRITE_SCREENSHOTS=1 writes it again.
TEST_F(SelectTemplateDlgTest, TheScreenshot) {
    for (const char* icon : {":/images/template/NormalComponent.png", ":/images/template/door_16.png"})
        EXPECT_FALSE(QIcon(icon).isNull()) << icon << ": the host's resources provide it";
    const QFont oldFont = QApplication::font();
    // Font and substitution are set before the dialog exists, so its layout is worked out with
    // them. The substitution serves widgets that ask for 微软雅黑 by name where that font is not
    // installed.
    QFont font(QString::fromUtf8("WenQuanYi Micro Hei"), 9);
    QApplication::setFont(font);
    QFont::insertSubstitution(QString::fromUtf8("微软雅黑"), QString::fromUtf8("WenQuanYi Micro Hei"));
    {
        // The inner block ends the dialog's life before the fonts are put back below.
        SelectTemplateDlg dialog(nullptr);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        // What the screenshot shows is whole: no text cut off, the title bar with its buttons.
        for (const std::string& fault : fixtures::WidgetsThatDoNotFit(dialog)) ADD_FAILURE() << fault;
        const QImage image = dialog.grab().toImage();
        EXPECT_EQ(image.size(), QSize(556, 382));
        const std::string committed = std::string(VEXA_SOURCE_DIR) + "/docs/images/template-dialog.png";
        const char* write = std::getenv("VEXA_WRITE_SCREENSHOTS");
        // Only the exact value "1" writes; any other run leaves the committed picture alone and
        // merely reads it.
        if (write && std::string(write) == "1") {
            // The font is demanded only when the picture is written, because a run that just
            // compares sizes can do without it.
            const bool hasFont = QFontDatabase().families().contains(QString::fromUtf8("WenQuanYi Micro Hei"));
            ASSERT_TRUE(hasFont) << "the Chinese text needs the font";
            ASSERT_TRUE(image.save(QString::fromStdString(committed), "PNG"));
        }
        // Sizes are compared, not pixels, which depend on the fonts of the machine. A missing
        // picture loads as a null image of size 0 by 0 and fails here.
        EXPECT_EQ(QImage(QString::fromStdString(committed)).size(), image.size()) << "write it with VEXA_WRITE_SCREENSHOTS=1";
    }
    // Substitutions and the application font belong to the process; left in place, they would
    // change the dialogs of later tests.
    QFont::removeSubstitutions(QString::fromUtf8("微软雅黑"));
    QApplication::setFont(oldFont);
}
