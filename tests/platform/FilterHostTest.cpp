// What the host gives the filter panels: docks that hold panels, the UI-document event, the
// category library, display state outside the undo history, the modify tool's pick state, and
// the journal's panel entries and print records.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "common/FamilyFixtures.h"
#include "common/HostFolderTest.h"
#include "common/PlayJournal.h"
#include "fam/DisplayFilters.h"
#include "vexa/ActionManager.h"
#include "vexa/ActionModify.h"
#include "vexa/Category.h"
#include "vexa/Command.h"
#include "vexa/Dock.h"
#include "vexa/DocumentManager.h"
#include "vexa/ModalDialogRunner.h"
#include "vexa/Shell.h"
#include "vexa/Testing.h"
#include "vexa/Ui.h"
#include "vexa/ZmModelViewUtil.h"

using namespace vexa;
namespace BICU = vexa::BuiltInCategoryUniIdentities;

namespace {

// Writes each event it hears into a shared log.
class DocumentEventLog : public IUiDocumentEventHandler {
public:
    // The log is held by reference, so the vector must outlive the handler. Both handlers in the
    // test write to one vector, which is what makes the order between document and view events
    // checkable.
    explicit DocumentEventLog(std::vector<std::string>& log) : m_log(log) {}
    void On(IUiDocumentEventArgs* pArgs) override {
        // The entry is the event's number followed by the document's name, for example "document 1
        // A". The number is written raw, so the expected strings depend on the enum's values.
        m_log.push_back("document " + std::to_string(pArgs->GetEventType()) + " " +
                        StringUtil::ToString(pArgs->GetUiDocument()->GetDbDocument()->GetName()));
    }

private:
    std::vector<std::string>& m_log;
};

// Records view activations into the log it shares with DocumentEventLog, so one list holds both
// kinds in the order they were raised.
class ViewEventLog : public IUiViewEventHandler {
public:
    explicit ViewEventLog(std::vector<std::string>& log) : m_log(log) {}
    void On(IUiViewEventArgs* pArgs) override {
        // Other view events are dropped, so the expected lists need no entries for them. The "view
        // 2" is fixed text here, not the event's number turned into a string.
        if (pArgs->GetEventType() == UiViewEvent_Activated)
            m_log.push_back("view 2 " + StringUtil::ToString(pArgs->GetUiView()->GetModelView()->GetName()));
    }

private:
    std::vector<std::string>& m_log;
};

// A panel: a Qt widget with a check box, a combo box, a button and two trees (one model-based).
class TestPanel : public QWidget, public IWidget {
public:
    // pDestroyed is an optional counter owned by the test. It has to outlive the panel, because
    // the destructor writes to it.
    explicit TestPanel(int* pDestroyed = nullptr) : m_pDestroyed(pDestroyed) {
        auto* pLayout = new QVBoxLayout(this);
        auto* pBox = new QCheckBox(this);
        // Object names are the addresses the tests use: a journal entry such as "check=true" and
        // findChild both look the child up by this name.
        pBox->setObjectName(QStringLiteral("check"));
        pLayout->addWidget(pBox);
        auto* pCombo = new QComboBox(this);
        pCombo->setObjectName(QStringLiteral("combo"));
        // The first item added to an empty combo box becomes current, which is why the untouched
        // panel prints "甲 (current) | 乙".
        pCombo->addItems({QStringLiteral("甲"), QStringLiteral("乙")});
        pLayout->addWidget(pCombo);
        auto* pButton = new QPushButton(QStringLiteral("按钮"), this);
        pButton->setObjectName(QStringLiteral("button"));
        // The button is a child of the panel, so capturing this is enough: the connection ends
        // when the panel deletes its children.
        connect(pButton, &QPushButton::clicked, [this] { ++clicks; });
        pLayout->addWidget(pButton);

        auto* pTree = new QTreeWidget(this);
        pTree->setObjectName(QStringLiteral("tree"));
        pTree->setColumnCount(2);
        auto* pRoot = new QTreeWidgetItem(pTree, {QStringLiteral("根"), QStringLiteral("")});
        // With the user-tristate flag a click steps through unchecked, partial, checked and back.
        // Starting from partial, reaching unchecked therefore takes two clicks: partial to
        // checked, then checked to unchecked.
        pRoot->setFlags(pRoot->flags() | Qt::ItemIsUserTristate);
        pRoot->setCheckState(0, Qt::PartiallyChecked);
        auto* pLeaf = new QTreeWidgetItem(pRoot, {QStringLiteral("叶"), QStringLiteral("值")});
        pLeaf->setCheckState(0, Qt::Checked);
        // Column 1 gets a check box of its own, so that an entry naming a column, "tree[根/叶,1]",
        // has a different target from "tree[根/叶]".
        pLeaf->setCheckState(1, Qt::Unchecked);
        // No check state is set, so the row holds no check-state data and shows no box. It serves
        // the refusal case and the unmarked line in the printed tree.
        new QTreeWidgetItem(pRoot, {QStringLiteral("无框")});
        // Each click is stored as the text of column 0 and the clicked column, such as "叶,1". The
        // row's name is recorded even when another cell was clicked.
        connect(pTree, &QTreeWidget::itemClicked, [this](QTreeWidgetItem* pItem, int column) {
            treeClicks.push_back(pItem->text(0).toStdString() + "," + std::to_string(column));
        });
        pLayout->addWidget(pTree);

        auto* pModel = new QStandardItemModel(this);
        auto* pTop = new QStandardItem(QStringLiteral("顶"));
        auto* pChild = new QStandardItem(QStringLiteral("子"));
        // Standard items are not checkable by default, so the top row stays without a box and its
        // child has one.
        pChild->setCheckable(true);
        pChild->setCheckState(Qt::Unchecked);
        pTop->appendRow(pChild);
        pModel->appendRow(pTop);
        auto* pView = new QTreeView(this);
        pView->setObjectName(QStringLiteral("view"));
        pView->setModel(pModel);
        // This tree reports a bare name without a column, which keeps its entries apart from those
        // of the widget-based tree in the shared list.
        connect(pView, &QTreeView::clicked, [this](const QModelIndex& index) {
            treeClicks.push_back(index.data().toString().toStdString());
        });
        pLayout->addWidget(pView);
    }
    ~TestPanel() override {
        // Counting in the destructor lets a test see when an owner really let go of the panel,
        // without touching a pointer that may be dead.
        if (m_pDestroyed) ++*m_pDestroyed;
    }
    void SetEnabled(bool enabled) override { setEnabled(enabled); }
    void Refresh() override {}

    int clicks = 0;
    std::vector<std::string> treeClicks;

private:
    int* m_pDestroyed;
};

// Reads a check state straight from the model. It works for both trees, as QTreeWidget is a
// QTreeView. The rows lead down from the top level: {0} is the first root and {0, 0} that root's
// first child.
Qt::CheckState StateOf(QWidget* pPanel, const char* tree, const std::vector<int>& rows, int column) {
    auto* pView = pPanel->findChild<QTreeView*>(QString::fromLatin1(tree));
    QModelIndex index;
    // Descent goes through column 0, where the children hang. The wanted column is applied at the
    // end by sibling(), so {0, 0} with column 1 gives the leaf's second cell.
    for (int row : rows) index = pView->model()->index(row, 0, index);
    return static_cast<Qt::CheckState>(index.sibling(index.row(), column).data(Qt::CheckStateRole).toInt());
}

}  // namespace

class FilterHostTest : public fixtures::HostFolderTest {};

TEST_F(FilterHostTest, UiDocumentEventsComeOnEachActivationOfAnotherDocumentAndBeforeAClose) {
    std::vector<std::string> log;
    DocumentEventLog documents(log);
    ViewEventLog views(log);
    IUiDocumentViewManager* pManager = IUiDocumentViewManager::Get();
    // Both handlers are registered before any document exists, so whatever creation raises also
    // lands in the log; the clear at the start of each step discards it.
    pManager->GetUiDocumentEvent()->Add(&documents);
    pManager->GetUiViewEvent()->Add(&views);
    Testing::ViewFixture a = Testing::CreateDocumentWithView(L"A", L"QDVI_3D", ModelViewKind_3D, L"a3d");
    IModelView* pPlan = Testing::AddModelView(a.pDocument, L"QDVI_BaseLevel", ModelViewKind_Plan, L"aplan");
    // Document A gets a second UI view, so that moving between views of one document can be told
    // from moving between documents.
    IUiView* pPlanUi = pManager->CreateUiView(a.pUiDocument, pPlan);
    Testing::ViewFixture b = Testing::CreateDocumentWithView(L"B", L"QDVI_3D", ModelViewKind_3D, L"b3d");
    // The steps are one sequence, each starting from the state the last one left. Closing B, for
    // instance, first reports "document 4 B", then A becomes current again with the view it last
    // had, aplan and not a3d. Closing A leaves nothing to activate, so a single entry follows.
    struct Step {
        const char* name;
        std::function<void()> act;
        std::vector<std::string> expected;
    } steps[] = {
        {"the first view", [&] { pManager->ActivateUiView(a.pUiView); }, {"document 1 A", "view 2 a3d"}},
        {"another view of the same document", [&] { pManager->ActivateUiView(pPlanUi); }, {"view 2 aplan"}},
        {"the same view again", [&] { pManager->ActivateUiView(pPlanUi); }, {}},
        {"a view of another document", [&] { pManager->ActivateUiView(b.pUiView); }, {"document 1 B", "view 2 b3d"}},
        {"closing the current one", [&] { pManager->CloseUiDocument(b.pUiDocument); },
         {"document 4 B", "document 1 A", "view 2 aplan"}},
        {"closing the last one", [&] { pManager->CloseUiDocument(a.pUiDocument); }, {"document 4 A"}},
    };
    for (const Step& s : steps) {
        // Cleared before acting, so each comparison covers exactly one step, and an empty expected
        // list proves that re-activating the current view raises nothing.
        log.clear();
        s.act();
        EXPECT_EQ(log, s.expected) << s.name;
    }
    // Activations and closes leave the handler registered once: it is neither dropped nor added
    // again along the way.
    EXPECT_EQ(pManager->GetUiDocumentEvent()->GetHandlers().size(), 1u);
}

TEST_F(FilterHostTest, APanelDockStartsHiddenAndOwnsItsPanel) {
    IDockManager* pDocks = IUiManager::Get()->GetDockManager();
    // One counter serves every panel made in this test, so its value is a running total: three
    // refused panels bring it to 3, and the reset brings it to 4.
    int destroyed = 0;
    OwnerPtr<IDock> opDock = pDocks->CreateDock(L"Panel", L"面板");
    EXPECT_TRUE(opDock->IsHidden());
    EXPECT_EQ(opDock->GetTitle(), L"面板");
    EXPECT_EQ(pDocks->GetDock(L"Panel"), nullptr) << "not the manager's before it is added";
    // The panel passes to the dock here, and from then on its life follows the dock's.
    opDock->SetWidget(OwnerPtr<IWidget>(new TestPanel(&destroyed)));
    // The raw pointer is taken before the move, since opDock is empty once AddDock has taken the
    // dock. It is used afterwards to check identity.
    IDock* pDock = opDock.get();
    ASSERT_TRUE(pDocks->AddDock(std::move(opDock), 2, 2));
    EXPECT_EQ(pDocks->GetDock(L"Panel"), pDock);
    // A newly added dock goes to the end of the stacking order.
    EXPECT_EQ(pDocks->GetDocksInStackingOrder().back(), pDock);
    EXPECT_NE(dynamic_cast<TestPanel*>(pDock->GetWidget()), nullptr);

    // Each of these ids must be turned down. The last belongs to a dock the host already has,
    // although this test did not add it; "print docks" lists it first in the journal test.
    struct Case {
        const char* name;
        std::wstring id;
    } refused[] = {{"a taken id", L"Panel"}, {"no id", L""}, {"the view manager's id", L"traxModelViewDlg"}};
    for (const Case& c : refused) {
        OwnerPtr<IDock> opOther = pDocks->CreateDock(c.id, L"");
        opOther->SetWidget(OwnerPtr<IWidget>(new TestPanel(&destroyed)));
        // AddDock takes ownership even when it refuses, so the dock and its panel are destroyed by
        // the call. The caller gets nothing back to retry with.
        EXPECT_FALSE(pDocks->AddDock(std::move(opOther), 2, 2)) << c.name;
    }
    // A null dock is refused as well. It brings no panel, so the count below stays at 3.
    EXPECT_FALSE(pDocks->AddDock(OwnerPtr<IDock>(), 2, 2));
    EXPECT_EQ(destroyed, 3) << "a refused dock goes with its panel";
    // Reset drops the docks the manager holds. The accepted panel goes with its dock, and pDock
    // must not be used after this.
    pDocks->Reset();
    EXPECT_EQ(destroyed, 4);
    EXPECT_EQ(pDocks->GetDock(L"Panel"), nullptr);
}

TEST_F(FilterHostTest, TheCategoryLibraryKnowsEveryBuiltInCategoryByItsChineseName) {
    IDocument* pDoc = IDocumentManager::Get()->CreateDocument(L"lib");
    IDocument* pOther = IDocumentManager::Get()->CreateDocument(L"other");
    EXPECT_EQ(ICategoryLibrary::Get(nullptr), nullptr);
    ICategoryLibrary* pLibrary = ICategoryLibrary::Get(pDoc);
    ASSERT_NE(pLibrary, nullptr);
    // Asking twice gives the same object, so pointers to a library can be compared and kept while
    // its document lives.
    EXPECT_EQ(ICategoryLibrary::Get(pDoc), pLibrary);
    EXPECT_NE(ICategoryLibrary::Get(pOther), pLibrary) << "one per document, gone with it";
    ASSERT_EQ(pLibrary->GetAllCategories().size(), BICU::GetAll().size());
    std::set<std::wstring> names;
    // The library keeps its categories in the order of the built-in list, so index i in one
    // matches index i in the other. Lookup by identity must lead to the same object as the list.
    for (size_t i = 0; i < BICU::GetAll().size(); ++i) {
        const ICategory* pCategory = pLibrary->GetAllCategories()[i];
        EXPECT_EQ(pCategory->GetUniIdentity(), BICU::GetAll()[i]);
        EXPECT_EQ(pLibrary->GetCategory(BICU::GetAll()[i]), pCategory);
        // A first character above 0x2E80 rules out a Latin name: "W" is 0x57, while 墙 is 0x5899.
        // An empty name fails too, as its element 0 is the terminating zero.
        EXPECT_GT(pCategory->GetName()[0], 0x2E80) << StringUtil::ToString(pCategory->GetUniIdentity().GetName());
        // The built-in categories are flat: none names a parent.
        EXPECT_FALSE(pCategory->GetParentCategoryUid().IsValid());
        // The set merges equal names, so a duplicate would leave it smaller than the list and fail
        // the size check after the loop.
        names.insert(pCategory->GetName());
    }
    EXPECT_EQ(names.size(), BICU::GetAll().size()) << "no two share a name";
    // The identity is held by reference to the built-in constant, and the material flag tells the
    // wall, which can have a graphics material, from the three others.
    struct Case {
        const UniIdentity& uid;
        const wchar_t* name;
        bool material;
    } cases[] = {{BICU::BICU_REFERENCE_PLANE, L"参照平面", false}, {BICU::BICU_ELEVATION, L"标高", false},
                 {BICU::BICU_MODEL_LINE, L"模型线", false}, {BICU::BICU_WALL, L"墙", true}};
    for (const Case& c : cases) {
        EXPECT_EQ(pLibrary->GetCategory(c.uid)->GetName(), c.name);
        EXPECT_EQ(pLibrary->GetCategory(c.uid)->CanHaveGraphicsMaterial(), c.material) << StringUtil::ToString(c.name);
    }
    // An invalid identity gives null, not some default category, so callers have to check before
    // using the result.
    EXPECT_EQ(pLibrary->GetCategory(UniIdentity::InvalidUid), nullptr);
}

TEST_F(FilterHostTest, DisplayStateChangedOutsideAStepLeavesUndoAndRedo) {
    fixtures::SampleFamily f = fixtures::CreateSampleFamily(L"state");
    IDocument* pDoc = f.pDocument;
    // An ordinary commit, which goes into the undo history. It is the baseline against which the
    // alternate commit and the changes outside a transaction are measured.
    auto rename = [&](const wchar_t* name) {
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(pDoc, name);
        pDoc->GetElement(f.plane)->SetName(name);
        op->Commit();
    };
    rename(L"one");
    rename(L"two");
    ASSERT_TRUE(pDoc->Undo());
    // Two renames and one undo leave a step on each side. Both lists are needed, since a change
    // could keep the undo steps and still drop the redo steps.
    const auto undo = pDoc->GetUndoStepNames();
    const auto redo = pDoc->GetRedoStepNames();
    // The cast merely gives auto its pointer type. The first case fills the variable through the
    // lambda's reference capture and the next two use it, so the order of the cases matters.
    auto* pFilter = static_cast<fam::VexaFamDocumentDisplayFilter*>(nullptr);
    struct Case {
        const char* name;
        std::function<void()> change;
        bool keepsHistory;
    } cases[] = {
        {"the filter committed alternately", [&] {
             // The filter is added inside a transaction but committed alternately, which keeps it
             // out of the history. It is then looked up by name, because the manager took
             // ownership of the one just made.
             OwnerPtr<IUserTransaction> op = IUserTransaction::Create(pDoc, L"filter");
             pDoc->GetElementVisibilityFilterManager()->AddElementVisibilityFilter(NewOwnerPtr<fam::VexaFamDocumentDisplayFilter>());
             op->CommitAlternate();
             pFilter = dynamic_cast<fam::VexaFamDocumentDisplayFilter*>(
                 pDoc->GetElementVisibilityFilterManager()->GetElementVisibilityFilter(L"FamDocumentDisplayFilter"));
         }, true},
        {"a category hidden outside a transaction", [&] { pFilter->AddCategory(BICU::BICU_REFERENCE_PLANE); }, true},
        {"a category shown again", [&] { pFilter->RemoveCategory(BICU::BICU_REFERENCE_PLANE); }, true},
        {"a model change outside a transaction", [&] { pDoc->GetElement(f.level)->SetName(L"x"); }, false},
    };
    for (const Case& c : cases) {
        // The flag is reset before each change, so IsModified proves that this very change marked
        // the document. Keeping the history does not mean that the document counts as unmodified.
        pDoc->SetModified(false);
        c.change();
        EXPECT_TRUE(pDoc->IsModified()) << c.name;
        // Where the history is not kept, both lists must be empty, not just shorter: one model
        // change outside a transaction forgets undo and redo together.
        EXPECT_EQ(pDoc->GetUndoStepNames(), c.keepsHistory ? undo : std::vector<std::wstring>()) << c.name;
        EXPECT_EQ(pDoc->GetRedoStepNames(), c.keepsHistory ? redo : std::vector<std::wstring>()) << c.name;
        // Stops the loop if the first case did not produce the filter, before the next ones call
        // through the pointer.
        ASSERT_NE(pFilter, nullptr) << c.name;
    }
    // A commit made alternately that changes the model as well still forgets the history.
    rename(L"three");
    // The last case emptied the history, so the rename just above had to fill it again; without it
    // the final check would pass without showing anything. The filter change alone would keep that
    // step, and renaming the level is what drops it.
    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(pDoc, L"mixed");
    pFilter->AddCategory(BICU::BICU_ELEVATION);
    pDoc->GetElement(f.level)->SetName(L"y");
    ASSERT_TRUE(op->CommitAlternate());
    EXPECT_TRUE(pDoc->GetUndoStepNames().empty());
}

TEST_F(FilterHostTest, TheModifyToolSelectsAPickUnlessThePickStateRefusesIt) {
    fixtures::SampleFamily f = fixtures::CreateSampleFamily(L"modify");
    // Preparing the UI is what makes the modify tool the current action, so it has to come before
    // the cast below.
    ASSERT_TRUE(UiPlatformUtils::PrepareUiForNewDocument(f.pDocument));
    auto* pModify = dynamic_cast<ActionModify*>(IActionManager::CurrentAction());
    ASSERT_NE(pModify, nullptr);
    // Picks one element through the journal and returns what is then selected. Clearing the
    // selection first keeps an earlier pick from showing up in the answer, and a failedLine of 0
    // means that both journal lines ran.
    auto pick = [&](const ElementId& id) {
        ISelection::Get()->Clear(f.pDocument);
        const fixtures::Replay replay = fixtures::PlayJournal(L"pick " + std::to_wstring(id.AsInt64()) + L"\nprint selection\n", L"");
        EXPECT_EQ(replay.failedLine, 0) << replay.error;
        return replay.out;
    };
    const std::string plane = "selected: " + std::to_string(f.plane.AsInt64()) + "\n";
    EXPECT_EQ(pick(f.plane), plane) << "no pick state: everything may be picked";
    // Set takes ownership, so a raw pointer is kept to change the rules later. It stays usable as
    // long as this state remains installed.
    auto opState = NewOwnerPtr<ElementCanBePickedByCategoryInModifyAction>();
    ElementCanBePickedByCategoryInModifyAction* pState = opState.get();
    IElementCanBePickedInModifyAction::Set(std::move(opState));
    // The rules build on each other and refused is a running total: 1 after the first case, still
    // 1 once the category is pickable, 2 after clearing, still 2 after initialising. Clearing
    // makes the listed category unpickable, and initialising makes it pickable.
    struct Case {
        const char* name;
        std::function<void()> rule;
        std::string planePick;
        int refused;
    } cases[] = {
        {"unpickable", [&] { pState->SetCanNotBePickedCategory(BICU::BICU_REFERENCE_PLANE); }, "selected: none\n", 1},
        {"pickable again", [&] { pState->SetCanBePickedCategory(BICU::BICU_REFERENCE_PLANE); }, plane, 1},
        {"cleared", [&] { pState->ClearCategories({BICU::BICU_REFERENCE_PLANE}); }, "selected: none\n", 2},
        {"initialised", [&] { pState->InitCategories({BICU::BICU_REFERENCE_PLANE}); }, plane, 2},
    };
    for (const Case& c : cases) {
        c.rule();
        EXPECT_EQ(pick(f.plane), c.planePick) << c.name;
        // No rule names the level's category, so its pick must go through in every case and leave
        // the refusal count alone.
        EXPECT_EQ(pick(f.level), "selected: " + std::to_string(f.level.AsInt64()) + "\n") << c.name;
        EXPECT_EQ(pModify->GetRefusedCount(), c.refused) << c.name;
        // A refused pick is not an error: the journal line succeeds, the selection stays empty and
        // the same tool remains current.
        EXPECT_EQ(IActionManager::CurrentAction(), pModify) << c.name << ": the tool goes on";
    }
    // One recorded call for each of the four rule changes; the picks in between add none.
    EXPECT_EQ(pState->GetCalls().size(), 4u);
}

TEST_F(FilterHostTest, PanelEntriesWorkAPanelAsTheUserWould) {
    TestPanel panel;
    // An entry is a child's name, for trees with a row path in brackets: "tree[根/叶,1]" means row 叶
    // under 根, column 1. An empty refusal stands for success. The cases share one panel, so the
    // checks after the loop see their combined effect.
    struct Case {
        const char* name;
        std::wstring entry;
        std::wstring value;
        std::wstring refused;
    } cases[] = {
        {"a check box", L"check", L"true", L""},
        {"a combo entry", L"combo", L"乙", L""},
        {"a combo entry it lacks", L"combo", L"丙", L"the combo box \"combo\" has no entry \"丙\""},
        {"a button", L"button", L"click", L""},
        {"a button with a value", L"button", L"true", L"\"true\" is no value for the button \"button\" (click)"},
        {"a partial root unchecked: two clicks", L"tree[根]", L"false", L""},
        {"a leaf's cell", L"tree[根/叶,1]", L"true", L""},
        {"a row clicked", L"tree[根/叶]", L"click", L""},
        {"a row without a check box", L"tree[根/无框]", L"true", L"the row \"tree[根/无框]\" has no check box"},
        {"a row it lacks", L"tree[根/枝]", L"true", L"the tree \"tree\" has no row \"根/枝\""},
        {"a bad value", L"tree[根/叶]", L"maybe", L"\"maybe\" is no value for the tree row \"tree[根/叶]\" (true, false or click)"},
        {"a model-based view", L"view[顶/子]", L"true", L""},
        {"a tree it lacks", L"trees[根]", L"true", L"it has no tree \"trees\""},
        {"an entry it lacks", L"nothing", L"1", L"it has no entry \"nothing\" to fill in"},
    };
    for (const Case& c : cases) EXPECT_EQ(WidgetEntries::Fill(&panel, c.entry, c.value), c.refused) << c.name;
    EXPECT_TRUE(panel.findChild<QCheckBox*>(QStringLiteral("check"))->isChecked());
    EXPECT_EQ(panel.findChild<QComboBox*>(QStringLiteral("combo"))->currentText(), QStringLiteral("乙"));
    // Two entries addressed the button, but the one with the value "true" was refused before any
    // click.
    EXPECT_EQ(panel.clicks, 1);
    EXPECT_EQ(StateOf(&panel, "tree", {0}, 0), Qt::Unchecked);
    EXPECT_EQ(StateOf(&panel, "tree", {0, 0}, 1), Qt::Checked);
    EXPECT_EQ(StateOf(&panel, "view", {0, 0}, 0), Qt::Checked);
    // Unchecking the partial root gives "根,0" twice. The leaf's second cell gives "叶,1", the plain
    // row click falls back to column 0, and the model-based view adds "子". The refused rows leave
    // no trace.
    EXPECT_EQ(panel.treeClicks, std::vector<std::string>({"根,0", "根,0", "叶,1", "叶,0", "子"}))
        << "each click reaches the tree's own signal, one per click";
    // Disabling the parent widget disables its children in Qt, so the refusal names the tree
    // although the tree itself was not touched.
    panel.setEnabled(false);
    EXPECT_EQ(WidgetEntries::Fill(&panel, L"tree[根]", L"true"), L"its tree \"tree\" is disabled");
}

TEST_F(FilterHostTest, TheJournalWorksAndPrintsDocksPanelsFiltersAndPickState) {
    fixtures::SampleFamily f = fixtures::CreateSampleFamily(L"journal");
    ASSERT_TRUE(UiPlatformUtils::PrepareUiForNewDocument(f.pDocument));
    IDockManager* pDocks = IUiManager::Get()->GetDockManager();
    OwnerPtr<IDock> opDock = pDocks->CreateDock(L"Panel", L"面板");
    opDock->SetWidget(OwnerPtr<IWidget>(new TestPanel()));
    pDocks->AddDock(std::move(opDock), 2, 2);
    // This dock is given no panel and is shown before it is added. It covers the "holds no panel"
    // refusal, which a hidden dock would not reach.
    OwnerPtr<IDock> opEmpty = pDocks->CreateDock(L"Empty", L"");
    opEmpty->Show();
    pDocks->AddDock(std::move(opEmpty), 2, 2);

    // A failedLine of 0 means the whole journal ran; otherwise it is the number of the line that
    // failed. The output has to match exactly, while the error need only contain the given text.
    struct Case {
        const char* name;
        std::wstring journal;
        int failedLine;
        std::string out;
        std::string error;
    } cases[] = {
        {"docks", L"print docks\n", 0, "dock: traxModelViewDlg shown\ndock: Panel \"面板\" hidden\ndock: Empty shown\n", ""},
        {"a hidden dock", L"panel Panel check=true\n", 1, "", "panel: the dock \"Panel\" is hidden"},
        {"a dock without a panel", L"panel Empty check=true\n", 1, "", "panel: the dock \"Empty\" holds no panel"},
        {"no dock", L"panel None check=true\n", 1, "", "panel: no dock \"None\""},
        {"no entries", L"panel Panel\n", 1, "", "panel takes a dock id and entries ENTRY=VALUE"},
        {"the panel printed", L"print panel Panel\n", 0,
         "panel Panel:\n  combo combo: 甲 (current) | 乙\n  tree tree:\n    [-] 根\n      [x] 叶\n      无框\n  tree view:\n    顶\n      [ ] 子\n", ""},
        {"nothing hidden yet", L"print display-filter\nprint unpickable\n", 0, "display filter: none\npick state: none\n", ""},
    };
    // The Panel dock is still hidden here. Printing its panel works all the same, while filling it
    // in is refused. In the printed tree [-] is partial, [x] checked, [ ] unchecked, and a row
    // without a mark has no check box.
    for (const Case& c : cases) {
        const fixtures::Replay replay = fixtures::PlayJournal(c.journal, L"");
        EXPECT_EQ(replay.failedLine, c.failedLine) << c.name << ": " << replay.error;
        EXPECT_EQ(replay.out, c.out) << c.name;
        if (c.failedLine) {
            EXPECT_NE(replay.error.find(c.error), std::string::npos) << c.name << ": " << replay.error;
        }
    }
    // Entries are refused while a dock is hidden, so it has to be shown before the next journal
    // can work the panel.
    pDocks->GetDock(L"Panel")->Show();
    // One line may carry several entries for a panel. The print that follows in the same journal
    // shows their result: the leaf changes from [x] to [ ] and the current mark moves to 乙.
    const fixtures::Replay worked = fixtures::PlayJournal(L"panel Panel check=true tree[根/叶]=false combo=乙\nprint panel Panel\n", L"");
    EXPECT_EQ(worked.failedLine, 0) << worked.error;
    EXPECT_NE(worked.out.find("[ ] 叶"), std::string::npos) << worked.out;
    EXPECT_NE(worked.out.find("甲 | 乙 (current)"), std::string::npos) << worked.out;
    // The journal puts "panel Panel: " in front of the message that WidgetEntries::Fill gives for
    // the same fault, so the reader learns which dock was meant.
    const fixtures::Replay refused = fixtures::PlayJournal(L"panel Panel tree[根/枝]=true\n", L"");
    EXPECT_EQ(refused.error, "panel Panel: the tree \"tree\" has no row \"根/枝\"");

    // What the document filter hides, what the view shows, what may not be picked.
    const std::string shownBefore = fixtures::PlayJournal(L"print shown\n", L"").out;
    // The category is put into the filter before the manager takes it, so the filter is already
    // hiding reference planes when the transaction commits.
    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(f.pDocument, L"hide");
    auto opFilter = NewOwnerPtr<fam::VexaFamDocumentDisplayFilter>();
    opFilter->AddCategory(BICU::BICU_REFERENCE_PLANE);
    f.pDocument->GetElementVisibilityFilterManager()->AddElementVisibilityFilter(std::move(opFilter));
    op->Commit();
    auto opState = NewOwnerPtr<ElementCanBePickedByCategoryInModifyAction>();
    // Clearing is enough to make both categories unpickable, without initialising them first. The
    // state is set up before it is handed over.
    opState->ClearCategories({BICU::BICU_ELEVATION, BICU::BICU_REFERENCE_PLANE});
    IElementCanBePickedInModifyAction::Set(std::move(opState));
    const fixtures::Replay printed = fixtures::PlayJournal(L"print display-filter\nprint unpickable\nprint shown\n", L"");
    const std::string view = StringUtil::ToString(UiDocumentViewUtils::GetCurrentModelView()->GetName());
    // The text is cut at the first "shown", which leaves just the lines of the first two prints.
    // The third names the current view and element ids, so it is checked separately.
    EXPECT_EQ(printed.out.substr(0, printed.out.find("shown")),
              "display filter hides: 参照平面\nunpickable: 标高, 参照平面\n");
    // The plane was listed before the filter was added. Without this its absence further down
    // would say nothing about the filter.
    EXPECT_NE(shownBefore.find(std::to_string(f.plane.AsInt64())), std::string::npos) << shownBefore;
    EXPECT_EQ(printed.out.find("shown in " + view + ": ") != std::string::npos, true) << printed.out;
    EXPECT_EQ(printed.out.substr(printed.out.find("shown")).find(std::to_string(f.plane.AsInt64())), std::string::npos)
        << printed.out;
    // Zooming to fit takes what the view shows.
    for (const IGraphicsElementShape* pShape :
         ZmModelViewUtil::GetVisibleGrepsInModelViewWithoutCroppedByViewPort(UiDocumentViewUtils::GetCurrentModelView()))
        EXPECT_NE(pShape, f.pDocument->GetElement(f.plane)->GetElementModelShape());
}
