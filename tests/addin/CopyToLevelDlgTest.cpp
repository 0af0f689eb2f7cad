// The copy-to-level dialog, offscreen: its rows and source mark, clicks on one or several rows,
// partly checked rows, same-named levels, OK and Cancel through the modal-dialog seam.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>

#include "Screenshots.h"
#include "ShellFixture.h"
#include "common/FamilyFixtures.h"
#include "ui/QtCopyToLevelDlg.h"
#include "ui/QtLevelItemWidget.h"
#include "vexa/DocumentManager.h"
#include "vexa/CommonDialog.h"
#include "vexa/ModalDialogRunner.h"
#include "vexa/ModelElements.h"

using namespace vexa;

namespace {

// Drives a dialog that lists a document's levels with check boxes, without anyone at the screen.
// Each test starts from a document with four levels, two of which share a name, so rows have to be
// told apart by position or id. The helpers reach the list and its row widgets through the
// dialog's child objects, send clicks and read back check states: 0 unchecked, 1 partly checked, 2
// checked. Tests that end the dialog queue an answer first, run it modally, then read its exchange
// data.
class CopyToLevelDlgTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        m_pDoc = IDocumentManager::Get()->CreateDocument(L"项目");
        auto op = IUserTransaction::Create(m_pDoc, L"levels");
        // The cases below name levels by their index in this array, so a new entry or another
        // order shifts their expected rows. Indexes 1 and 2 share a name and differ only in
        // height.
        const std::pair<const wchar_t*, double> levels[] = {{L"标高 1", 0}, {L"标高 2", 3000}, {L"标高 2", 6000}, {L"屋顶", 9000}};
        for (const auto& level : levels) {
            auto* pLevel = fixtures::Add<Level_Deprecated>(m_pDoc, level.first);
            pLevel->SetLevelHeight(level.second);
            m_levels.push_back(pLevel);
        }
        op->Commit();
    }

    // The lookup goes by object name, so it must match the name the dialog gives its list;
    // findChild returns null when no child fits.
    static QListWidget* List(QtCopyToLevelDlg& dialog) { return dialog.findChild<QListWidget*>(QStringLiteral("listWidget")); }
    static QtLevelItemWidget* Row(QtCopyToLevelDlg& dialog, int row) {
        QListWidget* pList = List(dialog);
        // The cast gives null when a row holds another kind of widget, which the first test
        // asserts against row by row.
        return qobject_cast<QtLevelItemWidget*>(pList->itemWidget(pList->item(row)));
    }
    // Selects the rows as Ctrl-clicks would and sends the list's click.
    static void ClickRows(QtCopyToLevelDlg& dialog, const std::vector<int>& rows) {
        QListWidget* pList = List(dialog);
        // Without this, rows left selected by an earlier click would take part in the next one.
        pList->clearSelection();
        for (int row : rows) pList->item(row)->setSelected(true);
        // Selecting rows in code does not emit clicked, so the signal is sent by hand. It carries
        // the first row's index, so rows must not be empty.
        emit pList->clicked(pList->model()->index(rows.front(), 0));
    }
    static std::vector<int> States(QtCopyToLevelDlg& dialog) {
        std::vector<int> states;
        for (int row = 0; row < List(dialog)->count(); ++row) states.push_back(Row(dialog, row)->GetCheckBoxState());
        return states;
    }

    IDocument* m_pDoc = nullptr;
    // In creation order, which the tests also expect as the order of the rows.
    std::vector<Level_Deprecated*> m_levels;
};

TEST_F(CopyToLevelDlgTest, ListsEveryLevelAndMarksOnlyTheSourceRow) {
    struct Case {
        const char* name;
        int source;  // -1: no source level
    };
    const Case cases[] = {{"no source", -1}, {"the second 标高 2", 2}, {"the first level", 0}};
    for (const Case& c : cases) {
        QtCopyToLevelDlg dialog(m_pDoc, c.source < 0 ? nullptr : m_levels[c.source]);
        EXPECT_EQ(dialog.objectName(), QStringLiteral("QtCopyToLevelDlg")) << c.name;
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("选择标高")) << c.name;
        EXPECT_EQ(dialog.size(), QSize(221, 239)) << c.name;
        // An assert, because the loop below indexes four rows.
        ASSERT_EQ(List(dialog)->count(), 4) << c.name;
        EXPECT_EQ(List(dialog)->selectionMode(), QAbstractItemView::ExtendedSelection) << c.name;
        for (int row = 0; row < 4; ++row) {
            QtLevelItemWidget* pRow = Row(dialog, row);
            ASSERT_TRUE(pRow) << c.name << " row " << row;
            EXPECT_EQ(pRow->GetLevelName().toStdWString(), m_levels[row]->GetName()) << c.name << " row " << row;
            EXPECT_EQ(pRow->GetCheckBoxState(), 0) << c.name << " row " << row;
            // The object name is built from the level name, so both rows named 标高 2 carry the same
            // one. That is why Row finds a widget by position.
            EXPECT_EQ(pRow->objectName().toStdWString(), L"LevelItemWidget" + m_levels[row]->GetName()) << c.name;
            const auto* pMark = pRow->findChild<QLabel*>(QStringLiteral("SourceLevelMark"));
            // With source 2, row 1 has the same name as the source and must still show no mark.
            EXPECT_EQ(pMark != nullptr, row == c.source) << c.name << " row " << row;
            if (pMark) {
                EXPECT_EQ(pMark->text(), QString::fromUtf8("(源标高)")) << c.name;
                EXPECT_FALSE(pMark->isEnabled()) << c.name;
            }
        }
    }
}

// One dialog serves all the steps, so each step starts from the states the one before it left.
TEST_F(CopyToLevelDlgTest, ClicksToggleOneRowOrSetSeveralTogether) {
    QtCopyToLevelDlg dialog(m_pDoc, nullptr);
    struct Step {
        const char* name;
        std::vector<int> rows;
        std::vector<int> expected;
    };
    // Before the third step all rows are 0, so rows 0, 1 and 3 go to 2. The fourth finds all three
    // at 2 and clears them. Row 2 is not selected and stays 0 throughout.
    const Step steps[] = {
        {"one row checks it", {1}, {0, 2, 0, 0}},
        {"again unchecks it", {1}, {0, 0, 0, 0}},
        {"three rows, one unchecked: all checked", {0, 1, 3}, {2, 2, 0, 2}},
        {"again: all unchecked", {0, 1, 3}, {0, 0, 0, 0}},
    };
    for (const Step& s : steps) {
        ClickRows(dialog, s.rows);
        EXPECT_EQ(States(dialog), s.expected) << s.name;
    }
    // A partly checked row counts as set among several; alone, it becomes checked.
    Row(dialog, 0)->SetCheckBoxState(1);
    Row(dialog, 1)->SetCheckBoxState(2);
    // The states are 1 and 2, so no selected row is 0 and the whole group is cleared.
    ClickRows(dialog, {0, 1});
    EXPECT_EQ(States(dialog), (std::vector<int>{0, 0, 0, 0}));
    Row(dialog, 2)->SetCheckBoxState(1);
    ClickRows(dialog, {2});
    EXPECT_EQ(States(dialog), (std::vector<int>{0, 0, 2, 0}));
}

TEST_F(CopyToLevelDlgTest, OkHandsBackTheCheckedRowsAndCancelNothing) {
    struct Case {
        const char* name;
        // Pairs of a check box name and its new value. A suffix such as #2 picks the second of two
        // boxes with the same name.
        std::vector<std::pair<std::wstring, std::wstring>> entries;
        std::wstring button;
        bool accepted;
        std::vector<std::wstring> names;
        std::vector<int> levels;
    };
    // Names and ids are ordered differently: 屋 (U+5C4B) sorts before 标 (U+6807), so 屋顶 comes first
    // among the names, while the ids keep level order, 0 then 3. A shared name is listed once but
    // gives both ids.
    const Case cases[] = {
        {"nothing checked", {}, L"pushButtonOk", true, {}, {}},
        {"the second 标高 2 by its number", {{L"CheckBox标高 2#2", L"true"}}, L"pushButtonOk", true, {L"标高 2"}, {2}},
        {"both 标高 2: the name once, both ids",
         {{L"CheckBox标高 2#1", L"true"}, {L"CheckBox标高 2#2", L"true"}},
         L"pushButtonOk",
         true,
         {L"标高 2"},
         {1, 2}},
        {"names in code-unit order", {{L"CheckBox屋顶", L"true"}, {L"CheckBox标高 1", L"true"}}, L"pushButtonOk", true,
         {L"屋顶", L"标高 1"}, {0, 3}},
        {"Cancel", {{L"CheckBox屋顶", L"true"}}, L"pushButtonCancel", false, {}, {}},
        {"closed", {{L"CheckBox屋顶", L"true"}}, L"reject", false, {}, {}},
    };
    for (const Case& c : cases) {
        QtCopyToLevelDlg dialog(m_pDoc, nullptr);
        ModalDialogAnswer answer;
        answer.dialog = L"QtCopyToLevelDlg";
        answer.entries = c.entries;
        answer.button = c.button;
        // The answer has to be queued before Exec, which blocks until the dialog is ended.
        Testing::QueueDialogAnswer(answer);
        EXPECT_EQ(ModalDialogRunner::Exec(&dialog) == QDialog::Accepted, c.accepted) << c.name;
        // Also checked after Cancel and reject, where the box was ticked and the exchange data
        // must still be empty.
        EXPECT_EQ(dialog.GetExchangeData().GetLevelNames(), c.names) << c.name;
        std::vector<ElementId> ids;
        for (int level : c.levels) ids.push_back(m_levels[level]->GetElementId());
        EXPECT_EQ(dialog.GetExchangeData().m_levelIds, ids) << c.name;
    }
    // A partly checked row is not taken.
    QtCopyToLevelDlg dialog(m_pDoc, nullptr);
    Row(dialog, 3)->SetCheckBoxState(1);
    Testing::QueueDialogAnswer(L"pushButtonOk");
    ASSERT_EQ(ModalDialogRunner::Exec(&dialog), QDialog::Accepted);
    EXPECT_TRUE(dialog.GetExchangeData().GetLevelNames().empty());
}

TEST_F(CopyToLevelDlgTest, ADocumentWithoutLevelsShowsAnEmptyListAndOkAccepts) {
    // A second document, since the one from SetUp already has levels.
    IDocument* pEmpty = IDocumentManager::Get()->CreateDocument(L"空项目");
    QtCopyToLevelDlg dialog(pEmpty, nullptr);
    EXPECT_EQ(List(dialog)->count(), 0);
    Testing::QueueDialogAnswer(L"pushButtonOk");
    EXPECT_EQ(ModalDialogRunner::Exec(&dialog), QDialog::Accepted);
    EXPECT_TRUE(dialog.GetExchangeData().GetLevelNames().empty());
}

TEST_F(CopyToLevelDlgTest, Screenshot) {
    // Declared before the dialog, so it is in place when the dialog is built and is destroyed
    // after it.
    fixtures::ScreenshotFont font;
    QtCopyToLevelDlg dialog(m_pDoc, m_levels[0]);
    Row(dialog, 2)->SetCheckBoxState(2);
    fixtures::Screenshot(&dialog, "copy-to-level-dialog.png");
}

}  // namespace
