// The display-filter and pick-filter panels, their event handlers and status-bar commands.
#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

#include "DisplayAndPickFilterInitalizer.h"
#include "DisplayFilterDialogEventHandlers.h"
#include "FamDocumentDisplayFilterUtils.h"
#include "FamModelViewDisplayFilterUtils.h"
#include "NewFamilyFixture.h"
#include "PickFilterDialogEventHandlers.h"
#include "Screenshots.h"
#include "common/PlayJournal.h"
#include "fam/DisplayFilters.h"
#include "ui/DisplayFilterDlg.h"
#include "ui/PickFilterDlg.h"
#include "vexa/ActionModify.h"
#include "vexa/Dock.h"
#include "vexa/ModalDialogRunner.h"
#include "vexa/PickNodeReferenceAction.h"

using namespace vexa;
using fam::FamDocumentDisplayFilterUtils;
namespace BICU = vexa::BuiltInCategoryUniIdentities;

namespace {

// The tests open family documents, show the two filter panels through their status-bar commands,
// and click in the category trees. A click in the display panel is followed into the document's
// visibility filter and the views, one in the pick panel into the application-wide pick state and
// the modify tool. Switching or closing documents sends events to the handlers, which reread,
// rebuild or detach the panels. The helpers turn trees, filters and recorded calls into plain text
// or sets, so a case can state its whole expected result. Many case tables run as a sequence, each
// case starting from the state the one before left.
const wchar_t* const kDisplayCmd = L"DisplayFilterStatusBarButton";
const wchar_t* const kPickCmd = L"traxStatusBarPickFilterCmd";
const wchar_t* const kDocFilter = L"FamDocumentDisplayFilter";
const wchar_t* const kRule = L"FamModelViewDisplayFilterWithinRange";

IDockManager* Docks() { return IUiManager::Get()->GetDockManager(); }

// The cast gives null until a panel of this class exists, so the tests run the status-bar command
// first.
fam::DisplayFilterDlg* DisplayPanel() { return dynamic_cast<fam::DisplayFilterDlg*>(fam::DisplayFilterDlg::Get()); }
PickFilterDlg* PickPanel() { return dynamic_cast<PickFilterDlg*>(PickFilterDlg::Get()); }

QTreeWidget* TreeOf(QWidget* pPanel) { return pPanel->findChild<QTreeWidget*>(QStringLiteral("treeWidget")); }

// The tree as text: the root's state, then each unchecked category; "x" checked, " " unchecked, "-" partial.
std::string States(QWidget* pPanel) {
    QTreeWidget* pTree = TreeOf(pPanel);
    QTreeWidgetItem* pRoot = pTree->topLevelItem(0);
    if (!pRoot) return "no root";
    // Indexed by Qt's check state: Unchecked is 0, PartiallyChecked 1 and Checked 2. A partly
    // checked root with the reference planes off reads "-: 参照平面", and a fully checked tree reads
    // "x:".
    const char marks[] = {' ', '-', 'x'};
    std::string text = std::string(1, marks[pRoot->checkState(0)]) + ":";
    for (int i = 0; i < pRoot->childCount(); ++i)
        if (pRoot->child(i)->checkState(0) != Qt::Checked) text += " " + pRoot->child(i)->text(0).toStdString();
    return text;
}

// A click on a row of the panel's tree, as the journal's "panel" record makes it.
std::wstring Click(QWidget* pPanel, const std::wstring& path, const std::wstring& value) {
    // Builds an entry such as "treeWidget[所有对象/参照平面]". An empty result means the click was made;
    // any other text is the reason it was not, which is why callers compare with L"".
    return WidgetEntries::Fill(pPanel, L"treeWidget[" + path + L"]", value);
}

std::set<UniIdentity> HiddenCategories(IDocument* pDoc) {
    // A missing filter and a filter that hides nothing both give the empty set; a test that cares
    // about the difference has to ask IsVisibilityFilterExist.
    auto* pFilter = dynamic_cast<fam::VexaFamDocumentDisplayFilter*>(
        pDoc->GetElementVisibilityFilterManager()->GetElementVisibilityFilter(kDocFilter));
    return pFilter ? pFilter->GetCategories() : std::set<UniIdentity>();
}

std::string CallText(const ElementCanBePickedByCategoryInModifyAction::Call& call) {
    // The operation comes first and each category follows after a space, as in
    // "SetCanNotBePickedCategory BICU_REFERENCE_PLANE". A call without categories is the bare
    // operation name.
    std::string text = StringUtil::ToString(call.operation);
    for (const UniIdentity& uid : call.categories) text += " " + StringUtil::ToString(uid.GetName());
    return text;
}

ElementCanBePickedByCategoryInModifyAction* PickState() {
    // Null when the installed state is of another class, so a non-null result also shows that the
    // pick panel has put its own in place.
    return dynamic_cast<ElementCanBePickedByCategoryInModifyAction*>(IElementCanBePickedInModifyAction::Get());
}

}  // namespace

class FilterPanelsTest : public NewFamilyTest {
protected:
    // The sample family, saved and opened with the open command.
    fixtures::SampleFamily OpenSample(const std::wstring& name) {
        fixtures::SampleFamily f = SaveSample(Path(name + L".fmx"));
        EXPECT_TRUE(OpenPath(Path(name + L".fmx")));
        // Opening the file gives the document the tests work on, so the pointer from SaveSample is
        // replaced. The element ids in f are kept and looked up in the opened document.
        f.pDocument = CurrentDocument();
        return f;
    }
    static std::vector<std::wstring> Committed(IDocument* pDoc) { return Testing::GetCommittedTransactionNames(pDoc); }
};

TEST_F(FilterPanelsTest, TheInitializerOffersTwelveCategoriesOfFamilyDocumentsOnly) {
    TraxPickFilterWidgetInitalizer initializer;
    const std::vector<UniIdentity> twelve = {
        BICU::BICU_POINT_FAMILY,   BICU::BICU_LINE_FAMILY,     BICU::BICU_REFERENCE_PLANE,      BICU::BICU_REFERENCE_LINE,
        BICU::BICU_SKETCH_LINE,    BICU::BICU_MODEL_LINE,      BICU::BICU_DRAWING_LINE,         BICU::BICU_DIMENSION_TEXT,
        BICU::BICU_VIEW_SYMBOL,    BICU::BICU_FAM_CONSTRAINT,  BICU::BICU_SKETCH_LOCATION_LINE, BICU::BICU_MEPCONNECTOR};
    IDocument* pProject = IDocumentManager::Get()->CreateDocument(L"project");
    IDocument* pFamily = fixtures::CreateSampleFamily(L"family").pDocument;
    struct Case {
        const char* name;
        IDocument* pDoc;
        std::vector<UniIdentity> expected;
        std::vector<std::wstring> warnings;
    } cases[] = {
        {"no document", nullptr, {}, {L"pDocument指针为空，不合法"}},
        {"a project", pProject, {}, {}},
        {"a family", pFamily, twelve, {}},
    };
    for (const Case& c : cases) {
        // Cleared for each case so that Warnings() holds just what this one call reported.
        DebugMessageMgr::GetDebugMessageMgr()->Clear();
        EXPECT_EQ(initializer.GetCategories(c.pDoc), c.expected) << c.name;
        EXPECT_EQ(Warnings(), c.warnings) << c.name;
    }
    // Each offered category has a Chinese name in the library.
    for (const UniIdentity& uid : twelve) {
        const ICategory* pCategory = ICategoryLibrary::Get(pFamily)->GetCategory(uid);
        ASSERT_NE(pCategory, nullptr) << StringUtil::ToString(uid.GetName());
        // The CJK blocks of Unicode begin at U+2E80, so a name left in Latin letters fails here.
        // An empty name fails too, since index 0 of an empty string reads the terminating null.
        EXPECT_GT(pCategory->GetName()[0], 0x2E80) << StringUtil::ToString(uid.GetName());
    }
}

TEST_F(FilterPanelsTest, EachStatusBarCommandCreatesItsDockOnceAndTogglesIt) {
    struct Case {
        const wchar_t* command;
        const wchar_t* dock;
        const wchar_t* title;
    } cases[] = {{kDisplayCmd, L"DisplayFilterDlg", L"显示过滤"}, {kPickCmd, L"PickFilterDlg", L"拾取过滤"}};
    OpenSample(L"toggle");
    for (const Case& c : cases) {
        const std::string name = StringUtil::ToString(c.command);
        // Read inside the loop because the first command's dock is still there when the second one
        // is tested: each command has to add exactly one.
        const size_t before = Docks()->GetDocksInStackingOrder().size();
        ASSERT_TRUE(Run(c.command)) << name;
        IDock* pDock = Docks()->GetDock(c.dock);
        ASSERT_NE(pDock, nullptr) << name;
        EXPECT_EQ(Docks()->GetDocksInStackingOrder().size(), before + 1) << name;
        EXPECT_EQ(pDock->GetTitle(), c.title) << name;
        EXPECT_FALSE(pDock->IsHidden()) << name << ": a new dock starts hidden, so the first click shows it";
        EXPECT_EQ(Docks()->GetDocksInStackingOrder().back(), pDock) << name << ": raised";
        EXPECT_EQ(pDock->GetArea(), 2) << name;
        EXPECT_EQ(pDock->GetPlacement(), 2) << name;
        // A cast across from the dock's widget interface to the Qt class, which works because the
        // panel derives from both. The pointer is compared again after two more toggles.
        auto* pPanel = dynamic_cast<QWidget*>(pDock->GetWidget());
        ASSERT_NE(pPanel, nullptr) << name;
        EXPECT_EQ(pPanel->minimumWidth(), 200) << name;
        EXPECT_EQ(pPanel->sizeHint(), QSize(200, 500)) << name;

        ASSERT_TRUE(Run(c.command)) << name;
        EXPECT_TRUE(pDock->IsHidden()) << name;
        ASSERT_TRUE(Run(c.command)) << name;
        EXPECT_FALSE(pDock->IsHidden()) << name;
        EXPECT_EQ(Docks()->GetDock(c.dock), pDock) << name << ": no second dock";
        EXPECT_EQ(dynamic_cast<QWidget*>(pDock->GetWidget()), pPanel) << name << ": no second panel";
    }
    // The meta-objects answer the interface names.
    EXPECT_NE(qobject_cast<IWidget*>(DisplayPanel()), nullptr);
    EXPECT_NE(qobject_cast<IDockablePickFilterWidget*>(PickPanel()), nullptr);
    EXPECT_EQ(PickPanel()->GetOwnerDock(), Docks()->GetDock(L"PickFilterDlg"));
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(FilterPanelsTest, EscapeNeitherClosesNorHidesAPanel) {
    OpenSample(L"escape");
    ASSERT_TRUE(Run(kDisplayCmd));
    ASSERT_TRUE(Run(kPickCmd));
    for (const wchar_t* dock : {L"DisplayFilterDlg", L"PickFilterDlg"}) {
        const std::string name = StringUtil::ToString(dock);
        auto* pPanel = dynamic_cast<QDialog*>(Docks()->GetDock(dock)->GetWidget());
        ASSERT_NE(pPanel, nullptr) << name;
        pPanel->show();
        // QDialog answers Escape with reject(), which hides the dialog and emits finished.
        // Counting that signal shows that the key was kept from the base class, beyond the panel
        // merely looking visible.
        QSignalSpy finished(pPanel, &QDialog::finished);
        QTest::keyClick(pPanel, Qt::Key_Escape);
        EXPECT_EQ(finished.count(), 0) << name << ": not rejected";
        EXPECT_TRUE(pPanel->isVisible()) << name;
        EXPECT_FALSE(Docks()->GetDock(dock)->IsHidden()) << name;
        pPanel->hide();
    }
}

TEST_F(FilterPanelsTest, TheCommandsAreAvailableInADocumentOutsideAMultiSelectPick) {
    struct Case {
        const char* name;
        bool document;
        bool animation;
        bool multiSelect;
        bool enabled;
        bool visible;
    } cases[] = {
        {"no document", false, false, false, false, false},
        {"a document", true, false, false, true, true},
        {"animation", true, true, false, true, false},
        {"multi-select pick", true, false, true, false, false},
        {"single pick", true, false, false, true, true},
    };
    for (const Case& c : cases) {
        // Every case starts from a host without documents, actions or animation, so the flags of
        // one row cannot carry over to the next.
        Testing::ResetHostState();
        if (c.document) OpenSample(L"availability");
        Testing::SetAnimationEnvironment(c.animation);
        std::vector<OwnerPtr<IGraphicsNodeReference>> picked;
        bool none = true;
        if (c.document) {
            // "a document" and "single pick" have the same flags, so the name decides which of
            // them starts a pick. Together they show that a pick of one node leaves the commands
            // available and a multi-select pick does not.
            const bool pickOne = !c.multiSelect && std::string(c.name) == "single pick";
            if (c.multiSelect || pickOne)
                IActionManager::Get()->StartAction(NewOwnerPtr<PickNodeReferenceAction>(
                    PickNodeReferenceExchangeData(pickOne, &picked, &none)));
        }
        EXPECT_EQ(CmdAvailibilityUtils::IsInPickNodeReferenceMultiSelectMode(), c.multiSelect) << c.name;
        for (const wchar_t* id : {kDisplayCmd, kPickCmd}) {
            const ICommand* pCommand = ICommandManager::Get()->GetCommand(id);
            ASSERT_NE(pCommand, nullptr) << StringUtil::ToString(id);
            // The animation case keeps the command enabled and hides it, so the two properties
            // have to be checked separately.
            EXPECT_EQ(pCommand->IsEnabled(), c.enabled) << c.name << " " << StringUtil::ToString(id);
            EXPECT_EQ(pCommand->IsVisible(), c.visible) << c.name << " " << StringUtil::ToString(id);
        }
        // The pick action was given the addresses of picked and none, so it has to be gone before
        // they leave scope at the end of this pass.
        IActionManager::Get()->PopAllActions();
    }
}

TEST_F(FilterPanelsTest, TheDocumentFilterIsAddedOnceInItsOwnTransactionKeepingUndo) {
    fixtures::SampleFamily f = OpenSample(L"added");
    IDocument* pDoc = f.pDocument;
    // A step to undo before the panel comes.
    ISelection::Get()->Add(f.plane);
    ASSERT_TRUE(Run(L"zmTemporaryHideSelection"));
    const std::vector<std::wstring> undo = pDoc->GetUndoStepNames();
    ASSERT_FALSE(undo.empty());
    ASSERT_FALSE(FamDocumentDisplayFilterUtils::IsVisibilityFilterExist(pDoc, kDocFilter));

    ASSERT_TRUE(Run(kDisplayCmd));
    EXPECT_TRUE(FamDocumentDisplayFilterUtils::IsVisibilityFilterExist(pDoc, kDocFilter));
    const std::vector<std::wstring> once = {L"添加文档显示过滤规则"};
    // Reads the commit list anew on every call, so the same count can be taken before and after
    // the switch of documents.
    auto added = [&] {
        const auto names = Committed(pDoc);
        return std::count(names.begin(), names.end(), once.front());
    };
    EXPECT_EQ(added(), 1);
    EXPECT_EQ(pDoc->GetUndoStepNames(), undo) << "the filter is no step, and the steps stay";
    EXPECT_TRUE(pDoc->IsModified());

    // Another document activated and this one again, toggles: the filter is found, not added.
    fixtures::SampleFamily g = OpenSample(L"other");
    ASSERT_TRUE(IUiDocumentViewManager::Get()->ActivateUiDocument(
        IUiDocumentViewManager::Get()->GetUiDocumentByDocument(pDoc)->GetId(), -1));
    // Two toggles hide the panel and show it again, ending where they began, and neither may add
    // the filter a second time.
    ASSERT_TRUE(Run(kDisplayCmd));
    ASSERT_TRUE(Run(kDisplayCmd));
    EXPECT_EQ(added(), 1);
    const std::vector<std::wstring> other = Committed(g.pDocument);
    EXPECT_EQ(std::count(other.begin(), other.end(), once.front()), 1)
        << "the other family got its own when it was activated";
    // The category writes leave undo and redo as they are.
    ASSERT_TRUE(pDoc->Undo());
    const std::vector<std::wstring> redo = pDoc->GetRedoStepNames();
    ASSERT_EQ(Click(DisplayPanel(), L"所有对象/参照平面", L"false"), L"");
    EXPECT_EQ(pDoc->GetRedoStepNames(), redo);
    EXPECT_TRUE(pDoc->Redo());
    EXPECT_EQ(HiddenCategories(pDoc), std::set<UniIdentity>({BICU::BICU_REFERENCE_PLANE}));
}

TEST_F(FilterPanelsTest, AFamilyFlagChangeRebuildsTheTreeTheSameFlagRereadsIt) {
    fixtures::SampleFamily f = OpenSample(L"flag");
    ASSERT_TRUE(Run(kDisplayCmd));
    ASSERT_EQ(Click(DisplayPanel(), L"所有对象/参照平面", L"false"), L"");
    QTreeWidget* pTree = TreeOf(DisplayPanel());
    // The root has one child for each of the twelve categories offered for a family document. This
    // is the count the switch to the project brings down to 0 and the switch back restores.
    ASSERT_EQ(pTree->topLevelItem(0)->childCount(), 12);

    // A project document offers no categories: the root alone, checked.
    Testing::ViewFixture project = Testing::CreateDocumentWithView(L"project", L"QDVI_3D", ModelViewKind_3D, L"三维");
    ASSERT_TRUE(IUiDocumentViewManager::Get()->ActivateUiView(project.pUiView));
    EXPECT_EQ(pTree->topLevelItem(0)->childCount(), 0);
    EXPECT_EQ(States(DisplayPanel()), "x:");
    // The root can still be clicked in a project, but it has no categories to pass on, so the
    // project ends up without hidden ones.
    EXPECT_EQ(Click(DisplayPanel(), L"所有对象", L"false"), L"");
    EXPECT_TRUE(HiddenCategories(project.pDocument).empty()) << "clicks write nothing";

    // Back to the family: rebuilt, and read from its filter.
    ASSERT_TRUE(IUiDocumentViewManager::Get()->ActivateUiDocument(
        IUiDocumentViewManager::Get()->GetUiDocumentByDocument(f.pDocument)->GetId(), -1));
    EXPECT_EQ(pTree->topLevelItem(0)->childCount(), 12);
    EXPECT_EQ(States(DisplayPanel()), "-: 参照平面");

    // Another family gets its filter, the tree built anew for it; back to the first, the same
    // flag and a filter found: the items stay and only their states are read again.
    OpenSample(L"flag2");
    EXPECT_EQ(States(DisplayPanel()), "x:");
    // Kept to tell a reread from a rebuild: a rebuild would create new items, while a reread
    // leaves this one in place and changes just its check state.
    QTreeWidgetItem* pFirst = pTree->topLevelItem(0)->child(0);
    ASSERT_TRUE(IUiDocumentViewManager::Get()->ActivateUiDocument(
        IUiDocumentViewManager::Get()->GetUiDocumentByDocument(f.pDocument)->GetId(), -1));
    EXPECT_EQ(pTree->topLevelItem(0)->child(0), pFirst) << "not rebuilt";
    EXPECT_EQ(States(DisplayPanel()), "-: 参照平面");
}

TEST_F(FilterPanelsTest, ClicksWriteTheTreeIntoTheFilterAndTheViewsFollow) {
    fixtures::SampleFamily f = OpenSample(L"clicks");
    IDocument* pDoc = f.pDocument;
    ASSERT_TRUE(Run(kDisplayCmd));
    IUiDocument* pUiDoc = IUiDocumentViewManager::Get()->GetCurrentUiDocument();
    const std::vector<UniIdentity> offered = TraxPickFilterWidgetInitalizer().GetCategories(pDoc);
    // The expected set for an unchecked root comes from the initializer itself, so it follows the
    // offered categories.
    const std::set<UniIdentity> all(offered.begin(), offered.end());
    // The rows build on one another. "Re-check one" needs the two categories unchecked above it,
    // and the root's box can turn a partial tree into a checked one only because the row before
    // left it partial.
    struct Case {
        const char* name;
        const wchar_t* path;
        const wchar_t* value;
        std::string states;
        std::set<UniIdentity> hidden;
    } cases[] = {
        {"uncheck a category", L"所有对象/参照平面", L"false", "-: 参照平面", {BICU::BICU_REFERENCE_PLANE}},
        {"uncheck another", L"所有对象/模型线", L"false", "-: 参照平面 模型线", {BICU::BICU_REFERENCE_PLANE, BICU::BICU_MODEL_LINE}},
        {"re-check one", L"所有对象/模型线", L"true", "-: 参照平面", {BICU::BICU_REFERENCE_PLANE}},
        {"a click on the root's text changes nothing", L"所有对象", L"click", "-: 参照平面", {BICU::BICU_REFERENCE_PLANE}},
        {"the root's box while partial checks all", L"所有对象", L"true", "x:", {}},
        {"the root unchecked", L"所有对象", L"false", " : 点族 线族 参照平面 参照线 草图线 模型线 详图线 尺寸标注 视图符号 族约束 草图定位线 机电连接件", all},
        {"the root checked again", L"所有对象", L"true", "x:", {}},
        {"one unchecked from all checked", L"所有对象/参照平面", L"false", "-: 参照平面", {BICU::BICU_REFERENCE_PLANE}},
    };
    for (const Case& c : cases) {
        const int refreshes = pUiDoc->GetRefreshViewsCount();
        ASSERT_EQ(Click(DisplayPanel(), c.path, c.value), L"") << c.name;
        EXPECT_EQ(States(DisplayPanel()), c.states) << c.name;
        EXPECT_EQ(HiddenCategories(pDoc), c.hidden) << c.name;
        // Exactly one refresh per click, also for the click on the root's text that leaves the
        // filter as it was.
        EXPECT_EQ(pUiDoc->GetRefreshViewsCount(), refreshes + 1) << c.name;
    }
    // The hidden reference plane is shown in no view; the level still is.
    for (IModelView* pView : IModelView::GetAllModelViews(pDoc)) {
        EXPECT_FALSE(pView->IsElementShown(pDoc->GetElement(f.plane))) << StringUtil::ToString(pView->GetName());
        // A level without a model shape has nothing to show, so the expected answer depends on the
        // shape. This keeps the filter from being blamed for an element that could not be drawn
        // anyway.
        EXPECT_EQ(pView->IsElementShown(pDoc->GetElement(f.level)), pDoc->GetElement(f.level)->GetElementModelShape() != nullptr);
    }
    ASSERT_EQ(Click(DisplayPanel(), L"所有对象/参照平面", L"true"), L"");
    EXPECT_EQ(States(DisplayPanel()), "x:");
    EXPECT_TRUE(IModelView::GetAllModelViews(pDoc).front()->IsElementShown(pDoc->GetElement(f.plane)));
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(FilterPanelsTest, ARuleChoiceActivatesTheRuleInEveryMultiRuleViewAndARefillActivatesNothing) {
    // The by-code family gives each view whose UI view is made its rules.
    ASSERT_TRUE(NewFamilyByCode(L"doorBtn"));
    IDocument* pDoc = CurrentDocument();
    IUiDocument* pUiDoc = IUiDocumentViewManager::Get()->GetCurrentUiDocument();
    std::vector<IModelView*> multi;
    for (IModelView* pView : IModelView::GetAllModelViews(pDoc))
        if (pView->GetViewType() == L"QDVI_3D" || pView->GetViewType() == L"QDVI_BaseLevel") multi.push_back(pView);
    // Two are needed at the least: one view loses its rule and another has to remain to have its
    // rule activated.
    ASSERT_GE(multi.size(), 2u);
    // Making the UI view is what gives a model view its rules, so every view is opened before the
    // rules are looked up below.
    for (IModelView* pView : multi) IUiDocumentViewManager::Get()->OpenUiView(pUiDoc->GetId(), pView->GetElementId(), L"", 0);
    // One view loses its rule; the others have theirs switched off.
    IModelView* pBare = multi.back();
    {
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(pDoc, L"set up");
        // Deleting the filter element leaves this view without the rule. That sets up both the
        // warning and the empty combo checked further down.
        ASSERT_TRUE(pDoc->DeleteElement(pBare->GetElementVisibilityFilter(kRule)->GetElementId()));
        for (IModelView* pView : multi)
            if (pView != pBare)
                pView->GetElementVisibilityFilter(kRule)->QueryObject<fam::VexaFamModelViewElementDisplayFilter>()->OnDeactived(pView);
        ASSERT_TRUE(op->Commit());
    }
    // The loop above opened pBare last, which would leave a view without rules current. Returning
    // to the front view gives the panel a rule to list when it is created.
    ASSERT_TRUE(IUiDocumentViewManager::Get()->OpenUiView(pUiDoc->GetId(), multi.front()->GetElementId(), L"", 0));

    ASSERT_TRUE(Run(kDisplayCmd));
    fam::DisplayFilterDlg* pPanel = DisplayPanel();
    auto* pCombo = pPanel->findChild<QComboBox*>(QStringLiteral("comboBoxFilterRule"));
    ASSERT_EQ(pCombo->count(), 1);
    EXPECT_EQ(pCombo->itemData(0, Qt::UserRole).toString().toStdWString(), kRule);
    EXPECT_EQ(pCombo->currentIndex(), 0) << "no rule active: the first entry stays current";

    // A refill for an activated view activates nothing.
    const auto committed = Committed(pDoc);
    // Together with the commit list this is the baseline for the refill. Filling a combo can emit
    // its change signal, and a panel that took that for a choice would commit a transaction and
    // refresh the views.
    const int refreshes = pUiDoc->GetRefreshViewsCount();
    pPanel->OnViewChanged(multi.front());
    EXPECT_EQ(Committed(pDoc), committed);
    EXPECT_EQ(pUiDoc->GetRefreshViewsCount(), refreshes);

    // The user's choice (the one entry is current already, so the slot is what the combo calls).
    DebugMessageMgr::GetDebugMessageMgr()->Clear();
    const int ribbon = IMainWindow::GetMainWindow()->GetRibbonBar()->GetRefreshCount();
    pPanel->OnDisplayRuleChanged(0);
    for (IModelView* pView : multi) {
        if (pView == pBare) continue;
        // The choice was made once in the panel, yet each view that has the rule must now report
        // it as active, not just the current one.
        EXPECT_EQ(fam::FamModelViewDisplayFilterUtils::Get()->GetModelViewCurrentActivedFilter(pView), kRule)
            << StringUtil::ToString(pView->GetName());
    }
    const auto names = Committed(pDoc);
    // The view without the rule is passed over, so three views would give two commits. It accounts
    // for the single warning expected below, and the views are still refreshed once for the whole
    // choice.
    EXPECT_EQ(std::count(names.begin(), names.end(), L"激活视图显示过滤规则"),
              static_cast<long>(multi.size() - 1)) << "one transaction per changed view";
    EXPECT_EQ(Warnings(), std::vector<std::wstring>({L"pVisibilityFilter为空"}));
    EXPECT_EQ(pUiDoc->GetRefreshViewsCount(), refreshes + 1);
    EXPECT_EQ(IMainWindow::GetMainWindow()->GetRibbonBar()->GetRefreshCount(), ribbon + 1);

    // A view without rules leaves the combo empty.
    pPanel->OnViewChanged(pBare);
    EXPECT_EQ(pCombo->count(), 0);
}

TEST_F(FilterPanelsTest, TheDisplayPanelHandlersTakeTheirEventTypesOnly) {
    fixtures::SampleFamily f = OpenSample(L"events");
    ASSERT_TRUE(Run(kDisplayCmd));
    IUiDocument* pUiDoc = IUiDocumentViewManager::Get()->GetCurrentUiDocument();
    ASSERT_EQ(Click(DisplayPanel(), L"所有对象/参照平面", L"false"), L"");
    DisplayFilterUiDocumentEventHandler documentHandler;
    // Each type from a tree that differs from the filter: 1 reads the filter, 4 checks all.
    struct DocumentCase {
        int type;
        std::string states;
    } documentCases[] = {{0, "x:"}, {1, "-: 参照平面"}, {2, "x:"}, {3, "x:"}, {4, "x:"}, {5, "x:"}};
    for (const DocumentCase& c : documentCases) {
        // The steps leave tree and filter in disagreement: the click writes the reference planes
        // into the filter, and the second InitTree shows everything checked again without writing.
        // A handler that reads the filter therefore changes the tree visibly, and one that ignores
        // the event leaves "x:".
        DisplayPanel()->InitTree(f.pDocument);
        ASSERT_EQ(Click(DisplayPanel(), L"所有对象/参照平面", L"false"), L"");
        DisplayPanel()->InitTree(f.pDocument);
        // Type 4 checks all, which could not be seen on a tree that is already checked, so this
        // case first makes the tree partial.
        if (c.type == 4) {
            ASSERT_EQ(Click(DisplayPanel(), L"所有对象/参照平面", L"false"), L"");
        }
        IUiDocumentEventArgs args(c.type, pUiDoc);
        documentHandler.On(&args);
        EXPECT_EQ(States(DisplayPanel()), c.states) << "document event " << c.type;
    }
    EXPECT_EQ(HiddenCategories(f.pDocument), std::set<UniIdentity>({BICU::BICU_REFERENCE_PLANE}))
        << "the clean-up before closing keeps the user's hidden categories";

    // The view handler refills the rule combo on activation (2) only.
    auto* pCombo = DisplayPanel()->findChild<QComboBox*>(QStringLiteral("comboBoxFilterRule"));
    IUiView* pPlanUi = IUiDocumentViewManager::Get()->GetCurrentUiView();
    IModelView* pPlan = pPlanUi->GetModelView();
    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(f.pDocument, L"rules");
    // Gives the view one rule, so a refill shows up as one entry in the combo. Without it an
    // activation would leave the combo empty, like the ignored events.
    pPlan->AddElementVisibilityFilter(fam::FamModelViewDisplayFilterUtils::Get()->CreateModelViewFilterRule(kRule));
    ASSERT_TRUE(op->Commit());
    DisplayFilterUiViewEventHandler viewHandler;
    for (int type = 0; type <= 4; ++type) {
        // Emptied before each event, so an entry found afterwards can only come from this event
        // and not from an earlier pass.
        pCombo->clear();
        IUiViewEventArgs args(type, pPlanUi);
        viewHandler.On(&args);
        EXPECT_EQ(pCombo->count(), type == UiViewEvent_Activated ? 1 : 0) << "view event " << type;
    }
    DebugMessageMgr::GetDebugMessageMgr()->Clear();
    documentHandler.On(nullptr);
    viewHandler.On(nullptr);
    // A UI view without a model view gets past the check of the arguments and reaches the one for
    // the model view. The three warnings are expected in the order of the three calls.
    IUiView noModelView(pUiDoc, nullptr);
    IUiViewEventArgs activated(UiViewEvent_Activated, &noModelView);
    viewHandler.On(&activated);
    EXPECT_EQ(Warnings(), std::vector<std::wstring>({L"pArgs为空。", L"pArgs为空", L"pModelView为空"}));
}

TEST_F(FilterPanelsTest, TheTreeOfAnotherDocumentsCleanUpIsNotWrittenIntoTheCurrentOne) {
    fixtures::SampleFamily a = OpenSample(L"kept");
    ASSERT_TRUE(Run(kDisplayCmd));
    ASSERT_EQ(Click(DisplayPanel(), L"所有对象/参照平面", L"false"), L"");
    fixtures::SampleFamily b = OpenSample(L"closing");
    // The family that closes is not the current one: the tree goes on showing the current one.
    ASSERT_TRUE(IUiDocumentViewManager::Get()->ActivateUiDocument(
        IUiDocumentViewManager::Get()->GetUiDocumentByDocument(a.pDocument)->GetId(), -1));
    ASSERT_TRUE(IUiDocumentViewManager::Get()->CloseUiDocument(IUiDocumentViewManager::Get()->GetUiDocumentByDocument(b.pDocument)));
    EXPECT_EQ(States(DisplayPanel()), "-: 参照平面");
    // The click writes the state of the whole tree. Had the closing family's clean-up checked
    // everything, the reference planes would drop out of the filter here and just the model lines
    // would stay hidden.
    ASSERT_EQ(Click(DisplayPanel(), L"所有对象/模型线", L"false"), L"");
    EXPECT_EQ(HiddenCategories(a.pDocument), std::set<UniIdentity>({BICU::BICU_REFERENCE_PLANE, BICU::BICU_MODEL_LINE}));
}

TEST_F(FilterPanelsTest, TheTreeAndItsRootDriveThePickStateAndTheModifyToolRefusesUnpickedCategories) {
    fixtures::SampleFamily f = OpenSample(L"pick");
    ASSERT_TRUE(Run(kPickCmd));
    PickFilterDlg* pPanel = PickPanel();
    ASSERT_NE(PickState(), nullptr) << "the panel installs a pick state by category";
    const std::vector<UniIdentity> offered = TraxPickFilterWidgetInitalizer().GetCategories(f.pDocument);
    EXPECT_EQ(pPanel->GetCategories(), offered);
    std::string all;
    // Every name gets a leading space, the same form CallText produces, so an operation name can
    // be joined to it directly.
    for (const UniIdentity& uid : offered) all += " " + StringUtil::ToString(uid.GetName());
    // The first row makes no click and sees the call from the panel's creation. After that a
    // single item sends one category, while the root sends the full list: ClearCategories when it
    // is unchecked, InitCategories when it is checked.
    struct Case {
        const char* name;
        const wchar_t* path;
        const wchar_t* value;
        std::string states;
        std::vector<std::string> calls;
    } cases[] = {
        {"created", nullptr, nullptr, "x:", {"InitCategories"}},
        {"uncheck an item", L"所有对象/参照平面", L"false", "-: 参照平面", {"SetCanNotBePickedCategory BICU_REFERENCE_PLANE"}},
        {"re-check it", L"所有对象/参照平面", L"true", "x:", {"SetCanBePickedCategory BICU_REFERENCE_PLANE"}},
        {"the root while all are checked", L"所有对象", L"false", " : 点族 线族 参照平面 参照线 草图线 模型线 详图线 尺寸标注 视图符号 族约束 草图定位线 机电连接件",
         {"ClearCategories" + all}},
        {"the root while some are unchecked", L"所有对象", L"true", "x:", {"InitCategories" + all}},
        {"an item again", L"所有对象/模型线", L"false", "-: 模型线", {"SetCanNotBePickedCategory BICU_MODEL_LINE"}},
    };
    // The pick state keeps one growing list of calls. This index marks where the previous case
    // ended, so each case compares its own calls alone.
    size_t seen = 0;
    for (const Case& c : cases) {
        if (c.path) {
            ASSERT_EQ(Click(pPanel, c.path, c.value), L"") << c.name;
        }
        EXPECT_EQ(States(pPanel), c.states) << c.name;
        std::vector<std::string> calls;
        for (size_t i = seen; i < PickState()->GetCalls().size(); ++i) calls.push_back(CallText(PickState()->GetCalls()[i]));
        seen = PickState()->GetCalls().size();
        EXPECT_EQ(calls, c.calls) << c.name;
    }
    EXPECT_EQ(PickState()->GetCanNotBePickedCategories(), std::set<UniIdentity>({BICU::BICU_MODEL_LINE}));

    // An item whose text names no offered category changes no rule; the root follows the items.
    QTreeWidgetItem* pStranger = new QTreeWidgetItem(TreeOf(pPanel)->topLevelItem(0));
    pStranger->setText(0, QStringLiteral("陌生"));
    pStranger->setCheckState(0, Qt::Unchecked);
    // Called directly, because setting the check state in code is not a click. The root's state is
    // worked out from the items, so the stranger counts there although it has no category to send.
    pPanel->OnTreeItemClicked(pStranger, 0);
    EXPECT_EQ(PickState()->GetCalls().size(), seen);
    EXPECT_EQ(States(pPanel), "-: 模型线 陌生");

    // The modify tool: a pick of an unpickable category is refused and the tool goes on.
    ASSERT_EQ(Click(pPanel, L"所有对象/参照平面", L"false"), L"");
    // The model lines are still unchecked from the table, so two categories are unpickable. The
    // plane is refused and the selection stays empty; the level is then picked by the same tool,
    // which the last line shows still running.
    const fixtures::Replay replay = fixtures::PlayJournal(L"select none\n"
                                                          L"pick " + std::to_wstring(f.plane.AsInt64()) + L"\n"
                                                          L"print selection\n"
                                                          L"print unpickable\n"
                                                          L"pick " + std::to_wstring(f.level.AsInt64()) + L"\n"
                                                          L"print selection\n"
                                                          L"print actions\n",
                                                          Path(L""));
    EXPECT_EQ(replay.failedLine, 0) << replay.error;
    EXPECT_EQ(replay.out, "selected: none\nunpickable: 参照平面, 模型线\nselected: " + std::to_string(f.level.AsInt64()) +
                              "\naction 1\n");
}

TEST_F(FilterPanelsTest, AfterItsDocumentClosesThePickPanelTouchesNothingUntilTheNextActivation) {
    fixtures::SampleFamily f = OpenSample(L"closed");
    ASSERT_TRUE(Run(kPickCmd));
    PickFilterDlg* pPanel = PickPanel();
    ASSERT_EQ(pPanel->GetDocument(), f.pDocument);
    ASSERT_TRUE(Run(L"zmCloseFile"));
    ASSERT_EQ(OpenDocumentCount(), 0);
    EXPECT_EQ(pPanel->GetDocument(), nullptr) << "never the closing document";
    EXPECT_FALSE(pPanel->isEnabled());
    // A click that reached the panel now would read the closed document's library (ASan says so).
    const size_t calls = PickState()->GetCalls().size();
    // Index 2 is the reference planes, third in the offered order; the tree keeps its items after
    // the document has closed.
    QTreeWidgetItem* pItem = TreeOf(pPanel)->topLevelItem(0)->child(2);
    pItem->setCheckState(0, Qt::Unchecked);
    // A direct call gets round the disabled state of the widget, so it tests the slot's own check
    // for a missing document.
    pPanel->OnTreeItemClicked(pItem, 0);
    EXPECT_EQ(PickState()->GetCalls().size(), calls);
    EXPECT_NE(Click(pPanel, L"所有对象/参照平面", L"true"), L"") << "the disabled panel takes no journal clicks";

    // The next activation names the new document and enables the panel.
    fixtures::SampleFamily g = OpenSample(L"next");
    EXPECT_EQ(pPanel->GetDocument(), g.pDocument);
    EXPECT_TRUE(pPanel->isEnabled());
    // Undoes the unchecking done by hand above. The item was kept through the activation, and the
    // click that follows has to be a real change from checked to unchecked.
    pItem->setCheckState(0, Qt::Checked);
    ASSERT_EQ(Click(pPanel, L"所有对象/参照平面", L"false"), L"");
    EXPECT_EQ(PickState()->GetCanNotBePickedCategories(), std::set<UniIdentity>({BICU::BICU_REFERENCE_PLANE}));

    // Another document closing leaves the panel on the current one.
    fixtures::SampleFamily h = OpenSample(L"third");
    ASSERT_TRUE(IUiDocumentViewManager::Get()->ActivateUiDocument(
        IUiDocumentViewManager::Get()->GetUiDocumentByDocument(g.pDocument)->GetId(), -1));
    ASSERT_TRUE(IUiDocumentViewManager::Get()->CloseUiDocument(IUiDocumentViewManager::Get()->GetUiDocumentByDocument(h.pDocument)));
    // The closing document is not the one the panel holds, so the panel must neither let go of its
    // document nor be disabled.
    EXPECT_EQ(pPanel->GetDocument(), g.pDocument);
    EXPECT_TRUE(pPanel->isEnabled());
}

TEST_F(FilterPanelsTest, ThePickPanelsDocumentHandlerTakesActivationAndPreCloseOnly) {
    fixtures::SampleFamily f = OpenSample(L"pickevents");
    ASSERT_TRUE(Run(kPickCmd));
    PickFilterDlg* pPanel = PickPanel();
    IUiDocument* pUiDoc = IUiDocumentViewManager::Get()->GetCurrentUiDocument();
    PickFilterDialogUiDocumentEventHandler handler;
    // pStart is the document the panel holds before the event and pAfter the one expected after
    // it. Types 0, 2, 3 and 5 start without one, so a handler that wrongly reacted to them like an
    // activation would be noticed.
    struct Case {
        int type;
        IDocument* pStart;
        IDocument* pAfter;
        bool enabled;
    } cases[] = {{0, nullptr, nullptr, true}, {1, nullptr, f.pDocument, true}, {2, nullptr, nullptr, true},
                 {3, nullptr, nullptr, true}, {4, f.pDocument, nullptr, false}, {5, nullptr, nullptr, true}};
    for (const Case& c : cases) {
        // Gives the panel the document first, whatever the previous case left, and ForgetDocument
        // takes it away again for the rows that start without one.
        PickFilterDlg::UpdateQTree(pUiDoc);
        if (!c.pStart) PickFilterDlg::ForgetDocument(pUiDoc);
        // Set after the two calls above and before the event, so a disabled panel at the end of
        // case 4 is the handler's doing.
        pPanel->setEnabled(true);
        IUiDocumentEventArgs args(c.type, pUiDoc);
        handler.On(&args);
        EXPECT_EQ(pPanel->GetDocument(), c.pAfter) << "document event " << c.type;
        EXPECT_EQ(pPanel->isEnabled(), c.enabled) << "document event " << c.type;
    }
    DebugMessageMgr::GetDebugMessageMgr()->Clear();
    handler.On(nullptr);
    // An activation that carries no UI document: the type passes, and the handler has to stop at
    // the document with its second warning.
    IUiDocumentEventArgs none(UiDocumentEvent_Activated, nullptr);
    handler.On(&none);
    EXPECT_EQ(Warnings(), std::vector<std::wstring>({L"pArgs为空。", L"pUIDoc不能为空"}));
}

// The screenshots in docs/images are made here: VEXA_WRITE_SCREENSHOTS=1 writes them again.
TEST_F(FilterPanelsTest, TheScreenshots) {
    // A family built by code: its views have the display rule the combo lists.
    ASSERT_TRUE(NewFamilyByCode(L"doorBtn"));
    ASSERT_TRUE(Run(kDisplayCmd));
    ASSERT_TRUE(Run(kPickCmd));
    // One category is switched off in each panel, a different one in each, so both images show a
    // partly checked root beside checked and unchecked items.
    ASSERT_EQ(Click(DisplayPanel(), L"所有对象/参照平面", L"false"), L"");
    ASSERT_EQ(Click(PickPanel(), L"所有对象/模型线", L"false"), L"");
    // Declared before the loop so that it stays in scope for both images.
    const fixtures::ScreenshotFont font;
    struct Case {
        QWidget* pPanel;
        const char* file;
    } cases[] = {{DisplayPanel(), "display-filter-panel.png"}, {PickPanel(), "pick-filter-panel.png"}};
    for (const Case& c : cases) {
        c.pPanel->resize(260, 420);
        fixtures::Screenshot(c.pPanel, c.file);
        // Qt does not shrink a widget below its minimum size, so this shows that the panel's
        // layout fits into 260 by 420 and the image has the intended size.
        EXPECT_EQ(c.pPanel->size(), QSize(260, 420)) << c.file;
    }
}
