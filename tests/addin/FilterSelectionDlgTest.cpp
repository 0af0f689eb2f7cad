// The filter-selection dialog, offscreen: its rows, counts, buttons and title bar.
#include <QApplication>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "Screenshots.h"
#include "ShellFixture.h"
#include "WidgetFit.h"
#include "ui/FilterSelectionDlg.h"
#include "vexa/CommonDialog.h"
#include "vexa/ModalDialogRunner.h"
#include "vexa/TitleBar.h"

using cmds::ElementsWithCategoryInfoTree;
using vexa::ElementId;

namespace {

using Ids = std::set<ElementId>;

// The result is a set, so order and repeats in the list don't matter when it is compared with the
// dialog's recorded ids.
Ids MakeIds(std::initializer_list<int64_t> values) {
    Ids ids;
    for (int64_t v : values) ids.insert(ElementId(v));
    return ids;
}

// Reference planes 1 and 2, model lines 3; doors: family 门A with types 900 (4, 5) and 700 (6),
// family 门B with type 800 (7); categories added B-first so that sorting shows.
ElementsWithCategoryInfoTree SampleTree() {
    ElementsWithCategoryInfoTree tree;
    tree.AddNonInstanceElementInfo(ElementId(3), L"模型线");
    tree.AddInstanceElementInfo(ElementId(7), L"800", L"门B", L"门");
    tree.AddInstanceElementInfo(ElementId(4), L"900", L"门A", L"门");
    tree.AddInstanceElementInfo(ElementId(5), L"900", L"门A", L"门");
    tree.AddInstanceElementInfo(ElementId(6), L"700", L"门A", L"门");
    tree.AddNonInstanceElementInfo(ElementId(1), L"参照平面");
    tree.AddNonInstanceElementInfo(ElementId(2), L"参照平面");
    // Id 2 is added a second time on purpose: the tests expect its row to show 2 and the dialog's
    // total to be 7, so a repeated id must count once.
    tree.AddNonInstanceElementInfo(ElementId(2), L"参照平面");
    return tree;
}

QString Q(const wchar_t* text) { return QString::fromStdWString(text); }

// Helpers that reach the dialog's widgets by object name and hold no state of their own, so each
// test builds a dialog and passes it in. Renaming a widget in the form breaks these lookups.
class FilterSelectionDlgTest : public HostTest {
protected:
    static QTreeWidget* Tree(FilterSelectionDlg& dialog) { return dialog.findChild<QTreeWidget*>("treeWidget"); }
    static QString Count(FilterSelectionDlg& dialog) {
        return dialog.findChild<QLabel*>("labelSelectedCount")->text();
    }
    // Descends one level per name, starting at the top-level items while pItem is still null. {门,
    // 门A, 900} therefore ends at the type row. A name that is not found at its level gives null,
    // and so does an empty path.
    static QTreeWidgetItem* Row(FilterSelectionDlg& dialog, const std::vector<const wchar_t*>& path) {
        QTreeWidget* pTree = Tree(dialog);
        QTreeWidgetItem* pItem = nullptr;
        for (const wchar_t* name : path) {
            QTreeWidgetItem* pFound = nullptr;
            const int n = pItem ? pItem->childCount() : pTree->topLevelItemCount();
            for (int i = 0; i < n; ++i) {
                QTreeWidgetItem* pChild = pItem ? pItem->child(i) : pTree->topLevelItem(i);
                if (pChild->text(0) == Q(name)) pFound = pChild;
            }
            if (!pFound) return nullptr;
            pItem = pFound;
        }
        return pItem;
    }
    // The user's click on a row's check box, through the seam's entry.
    static std::wstring Set(FilterSelectionDlg& dialog, const std::wstring& path, const wchar_t* state) {
        // The path joins row names with slashes, so 门/门A/900 becomes the entry
        // treeWidget[门/门A/900]. The state is passed as the text true or false.
        return vexa::WidgetEntries::Fill(&dialog, L"treeWidget[" + path + L"]", state);
    }
    static void Press(FilterSelectionDlg& dialog, const char* button) {
        // Sends a real press and release to the button, so the dialog reacts through its own click
        // handling instead of a direct call.
        QTest::mouseClick(dialog.findChild<QPushButton*>(button), Qt::LeftButton);
    }
    // Every row from the top, "  " per level: "NAME COUNT STATE" (x, - or space).
    static std::vector<std::string> Rows(FilterSelectionDlg& dialog) {
        std::vector<std::string> rows;
        QTreeWidget* pTree = Tree(dialog);
        // A std::function rather than auto, because the lambda has to call itself through the
        // captured name. Each parent is pushed before its children, which gives the order seen on
        // screen with the tree fully expanded.
        std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* pItem, int depth) {
            // The count is the text of a QLabel set as the cell's widget in column 1, not the
            // item's own text. A row without that label prints a question mark, so the comparison
            // fails with a readable row instead of dereferencing null.
            const auto* pLabel = qobject_cast<QLabel*>(pTree->itemWidget(pItem, 1));
            const char state = pItem->checkState(0) == Qt::Checked ? 'x' : pItem->checkState(0) == Qt::Unchecked ? ' ' : '-';
            // Type 900 lies at depth 2, so it starts with four spaces and reads "    900 2 x" when
            // checked. An unchecked row ends in two spaces: the separator and the state.
            rows.push_back(std::string(2 * depth, ' ') + pItem->text(0).toStdString() + " " +
                           (pLabel ? pLabel->text().toStdString() : "?") + " " + state);
            for (int i = 0; i < pItem->childCount(); ++i) walk(pItem->child(i), depth + 1);
        };
        for (int i = 0; i < pTree->topLevelItemCount(); ++i) walk(pTree->topLevelItem(i), 0);
        return rows;
    }
};

}  // namespace

TEST_F(FilterSelectionDlgTest, TheFormTheFramelessWindowAndItsTitleBar) {
    FilterSelectionDlg dialog(SampleTree());
    // This object name is also the one under which the tests queue their answers for the dialog,
    // so the two must stay equal.
    EXPECT_EQ(dialog.objectName(), QString::fromUtf8("SelectInstanceBySearchDlg"));
    EXPECT_EQ(dialog.parent(), nullptr);
    EXPECT_EQ(dialog.size(), QSize(433, 584));
    EXPECT_TRUE(dialog.isSizeGripEnabled());
    for (Qt::WindowType flag : {Qt::FramelessWindowHint, Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint,
                                Qt::WindowMaximizeButtonHint})
        EXPECT_TRUE(dialog.windowFlags() & flag) << flag;
    EXPECT_EQ(dialog.windowTitle(), Q(L"搜索选择"));
    EXPECT_TRUE(dialog.property("use_trax_title").toBool());
    EXPECT_EQ(dialog.styleSheet(), ZmStyleSheetHelper::Instance()->GetCurrentStyleData());
    // Found by name here because the dialog has not been shown yet. The name changes when the
    // window loses activation, as the title bar test below checks.
    auto* pTitle = dialog.findChild<ZmTitleBar*>("trax_title");
    ASSERT_NE(pTitle, nullptr);
    EXPECT_EQ(pTitle->text(), Q(L"搜索选择"));
    EXPECT_FALSE(pTitle->isIconVisible() || pTitle->isMinButtonVisible() || pTitle->isMaxButtonVisible());

    // Both boxes use the standard Ok and Cancel roles, and the second relabels them as select all
    // and select none. A button is therefore identified by its box and role together, and then its
    // object name and text are checked.
    struct Button {
        const char* name;
        const char* box;
        QDialogButtonBox::StandardButton role;
        const wchar_t* text;
    } buttons[] = {{"buttonOK", "applyBtnBox", QDialogButtonBox::Ok, L"确定"},
                   {"buttonCancel", "applyBtnBox", QDialogButtonBox::Cancel, L"取消"},
                   {"buttonSelectAll", "selectBtnBox", QDialogButtonBox::Ok, L"全选"},
                   {"buttonSelectNone", "selectBtnBox", QDialogButtonBox::Cancel, L"全不选"}};
    for (const Button& b : buttons) {
        auto* pBox = dialog.findChild<QDialogButtonBox*>(b.box);
        // ASSERT rather than EXPECT, since the lines below dereference the box and its button.
        ASSERT_NE(pBox, nullptr) << b.box;
        ASSERT_NE(pBox->button(b.role), nullptr) << b.name;
        EXPECT_EQ(pBox->button(b.role)->objectName(), QString::fromLatin1(b.name));
        EXPECT_EQ(pBox->button(b.role)->text(), Q(b.text)) << b.name;
    }
    EXPECT_EQ(dialog.findChild<QLabel*>("label")->text(), Q(L"选中的构件数量："));

    QTreeWidget* pTree = Tree(dialog);
    EXPECT_EQ(pTree->headerItem()->text(0), Q(L"构件"));
    EXPECT_EQ(pTree->headerItem()->text(1), Q(L"数量"));
    EXPECT_EQ(pTree->header()->sectionResizeMode(0), QHeaderView::Stretch);
    EXPECT_EQ(pTree->header()->sectionResizeMode(1), QHeaderView::Fixed);
    EXPECT_EQ(pTree->columnWidth(1), 55);
    // With stretchLastSection on, Qt would stretch the count column over its Fixed mode, and the
    // width of 55 checked above would not hold.
    EXPECT_FALSE(pTree->header()->stretchLastSection());
    EXPECT_EQ(pTree->minimumSize(), QSize(413, 453));

    // Instance rows are auto-tristate, none selectable; counts right-aligned with their padding.
    struct RowCase {
        // 参照平面 was added as a non-instance category and has no rows below it, so it needs no
        // tristate. The door rows carry the flag at all three levels, the childless type row
        // included.
        std::vector<const wchar_t*> path;
        bool tristate;
    } rows[] = {{{L"参照平面"}, false}, {{L"门"}, true}, {{L"门", L"门A"}, true}, {{L"门", L"门A", L"900"}, true}};
    for (const RowCase& r : rows) {
        QTreeWidgetItem* pItem = Row(dialog, r.path);
        ASSERT_NE(pItem, nullptr);
        const std::string name = pItem->text(0).toStdString();
        // The flag test yields a QFlags value, which has to become a bool before it can be
        // compared with the expected one.
        EXPECT_EQ(bool(pItem->flags() & Qt::ItemIsAutoTristate), r.tristate) << name;
        EXPECT_TRUE(pItem->flags() & Qt::ItemIsUserCheckable) << name;
        EXPECT_FALSE(pItem->flags() & Qt::ItemIsSelectable) << name;
        auto* pLabel = qobject_cast<QLabel*>(pTree->itemWidget(pItem, 1));
        ASSERT_NE(pLabel, nullptr) << name;
        EXPECT_TRUE(pLabel->alignment() & Qt::AlignRight) << name;
        EXPECT_EQ(pLabel->styleSheet(), QString::fromUtf8("padding: 0px 2px 0px 0px")) << name;
    }
}

TEST_F(FilterSelectionDlgTest, OpensWithEveryRowCheckedSortedAtEveryLevel) {
    FilterSelectionDlg dialog(SampleTree());
    // Categories, families and types by name, whatever order they came in.
    EXPECT_EQ(Rows(dialog), (std::vector<std::string>{"参照平面 2 x", "模型线 1 x", "门 4 x", "  门A 3 x", "    700 1 x",
                                                      "    900 2 x", "  门B 1 x", "    800 1 x"}));
    // 2 reference planes, 1 model line and 4 doors.
    EXPECT_EQ(Count(dialog), QString::fromUtf8("7"));
    // Every row is checked, yet nothing is recorded: the set stays empty until the dialog is
    // accepted.
    EXPECT_TRUE(dialog.GetFilterationElements().empty());
}

TEST_F(FilterSelectionDlgTest, UncheckingOneTypeLeavesItsAncestorsPartlyChecked) {
    FilterSelectionDlg dialog(SampleTree());
    ASSERT_EQ(Set(dialog, L"门/门A/900", L"false"), L"");
    // The numbers are how many elements a row holds, not how many are checked, so 门 still shows 4
    // and 900 still shows 2. Only the state column changes, up through both ancestors.
    EXPECT_EQ(Rows(dialog), (std::vector<std::string>{"参照平面 2 x", "模型线 1 x", "门 4 -", "  门A 3 -", "    700 1 x",
                                                      "    900 2  ", "  门B 1 x", "    800 1 x"}));
    // The 7 elements less ids 4 and 5, which are the two of type 900.
    EXPECT_EQ(Count(dialog), QString::fromUtf8("5"));

    // OK through the seam records the ids under the checked rows.
    vexa::Testing::QueueDialogAnswer(vexa::ModalDialogAnswer{L"SelectInstanceBySearchDlg", {}, L"buttonOK"});
    // The answer is queued before Exec, because Exec blocks until the dialog is closed and the
    // queued button is what closes it.
    EXPECT_EQ(vexa::ModalDialogRunner::Exec(&dialog), QDialog::Accepted);
    EXPECT_EQ(dialog.GetFilterationElements(), MakeIds({1, 2, 3, 6, 7}));
}

TEST_F(FilterSelectionDlgTest, AnInstanceCategoryChecksAndUnchecksAsAWhole) {
    FilterSelectionDlg dialog(SampleTree());
    ASSERT_EQ(Set(dialog, L"门", L"false"), L"");
    // Picks the door category and everything indented. Indented rows can only be families and
    // types of doors here, as the other two categories have no children.
    for (const std::string& row : Rows(dialog))
        if (row.find("  ") == 0 || row.find("门") == 0) {
            EXPECT_EQ(row.back(), ' ') << row;
        }
    // Only the 2 reference planes and the model line are left.
    EXPECT_EQ(Count(dialog), QString::fromUtf8("3"));
    ASSERT_EQ(Set(dialog, L"门/门B/800", L"true"), L"");
    // Index 2 is the door category, third after 参照平面 and 模型线. Type 800 holds one element, so the
    // count below goes from 3 to 4 while 门A keeps its parent partly checked.
    EXPECT_EQ(Rows(dialog)[2], "门 4 -");
    EXPECT_EQ(Count(dialog), QString::fromUtf8("4"));
    ASSERT_EQ(Set(dialog, L"门", L"true"), L"");  // a partly checked row takes one click to be checked
    for (const std::string& row : Rows(dialog)) EXPECT_EQ(row.back(), 'x') << row;
    EXPECT_EQ(Count(dialog), QString::fromUtf8("7"));
}

TEST_F(FilterSelectionDlgTest, SelectNoneAndSelectAll) {
    FilterSelectionDlg dialog(SampleTree());
    // Starts from a mixed state, so that select none has to handle rows that are already unchecked
    // as well as checked ones.
    ASSERT_EQ(Set(dialog, L"模型线", L"false"), L"");
    Press(dialog, "buttonSelectNone");
    for (const std::string& row : Rows(dialog)) EXPECT_EQ(row.back(), ' ') << row;
    EXPECT_EQ(Count(dialog), QString::fromUtf8("0"));
    // Reaching zero logs this warning once. The same count is expected after select all, so going
    // back up to 7 must not log it again.
    EXPECT_EQ(CountWarning(L"filterationElementsCnt==0"), 1);
    EXPECT_EQ(dialog.result(), 0) << "the select buttons do not close the dialog";

    Press(dialog, "buttonSelectAll");
    for (const std::string& row : Rows(dialog)) EXPECT_EQ(row.back(), 'x') << row;
    EXPECT_EQ(Count(dialog), QString::fromUtf8("7"));
    EXPECT_EQ(CountWarning(L"filterationElementsCnt==0"), 1);

    // OK with nothing checked records nothing.
    vexa::Testing::QueueDialogAnswer(vexa::ModalDialogAnswer{L"SelectInstanceBySearchDlg", {{L"buttonSelectNone", L"click"}}, L"buttonOK"});
    // All rows are checked at this point, so the queued answer first clicks select none and then
    // OK. The dialog is accepted, but with an empty set.
    EXPECT_EQ(vexa::ModalDialogRunner::Exec(&dialog), QDialog::Accepted);
    EXPECT_TRUE(dialog.GetFilterationElements().empty());
}

TEST_F(FilterSelectionDlgTest, CancelEscapeAndTheTitleBarsCloseRecordNothing) {
    const std::wstring ways[] = {L"buttonCancel", L"reject", L"trax_title_close"};
    for (const std::wstring& way : ways) {
        // A new dialog for each way, so that no result or recorded set carries over from the
        // previous round.
        FilterSelectionDlg dialog(SampleTree());
        vexa::Testing::QueueDialogAnswer(way);
        EXPECT_NE(vexa::ModalDialogRunner::Exec(&dialog), QDialog::Accepted) << vexa::StringUtil::ToString(way);
        EXPECT_TRUE(dialog.GetFilterationElements().empty()) << vexa::StringUtil::ToString(way);
    }
    FilterSelectionDlg dialog(SampleTree());
    dialog.show();
    // The key press goes to a real shown window rather than through the seam, so the window has to
    // be exposed first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // Rejected is 0, which is also the result of a dialog that has not finished, so it is the
    // visibility that shows Escape closed it.
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(dialog.GetFilterationElements().empty());
}

TEST_F(FilterSelectionDlgTest, TheTitleBarMovesTheDialogAndFollowsActivation) {
    FilterSelectionDlg dialog(SampleTree());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // Looked up by type, because the object name changes with activation further down.
    auto* pTitle = dialog.findChild<ZmTitleBar*>();
    const QPoint before = dialog.pos();
    // The dialog must move by the second point, the offset, and not jump to the first. From (100,
    // 100) it would go to (125, 92).
    emit pTitle->moveRequested(QPoint(400, 300), QPoint(25, -8));
    EXPECT_EQ(dialog.pos(), before + QPoint(25, -8));

    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EXPECT_EQ(pTitle->objectName(), QString::fromUtf8("trax_title"));
    // A second top-level window takes the activation away. The title bar must take the inactive
    // name then and get the first one back when the dialog is active again.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_EQ(pTitle->objectName(), QString::fromUtf8("trax_title_dactive"));
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EXPECT_EQ(pTitle->objectName(), QString::fromUtf8("trax_title"));
}

// The screenshot in docs/images is made here: VEXA_WRITE_SCREENSHOTS=1 writes it again.
TEST_F(FilterSelectionDlgTest, TheScreenshot) {
    // Declared before the dialog, so it exists while the dialog is built and is destroyed after
    // it.
    const fixtures::ScreenshotFont font;
    FilterSelectionDlg dialog(SampleTree());
    // Unchecks one type so that the picture shows checked, partly checked and unchecked rows
    // together.
    ASSERT_EQ(Set(dialog, L"门/门A/900", L"false"), L"");
    Tree(dialog)->expandAll();
    // Clears the current item so that no row is drawn as the current one.
    Tree(dialog)->setCurrentItem(nullptr);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // Each widget that does not fit is reported as a failure of its own, and the test goes on to
    // take the picture.
    for (const std::string& fault : fixtures::WidgetsThatDoNotFit(dialog)) ADD_FAILURE() << fault;
    EXPECT_EQ(dialog.size(), QSize(433, 584));
    fixtures::Screenshot(&dialog, "filter-selection-dialog.png");
}
