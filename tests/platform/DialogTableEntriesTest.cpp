// Combo boxes and table cells answered from the modal-dialog seam, and the list delegate of a
// table cell.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QSignalSpy>
#include <QTableWidget>
#include <sstream>

#include "vexa/Journal.h"
#include "vexa/ModalDialogRunner.h"
#include "vexa/TableItemDelegate.h"
#include "vexa/Testing.h"

using namespace vexa;

namespace {

// Index 0 is the empty text and means no link, so choosing it clears a cell.
QStringList Choices() { return {QString(), QStringLiteral("宽度"), QStringLiteral("深度")}; }

// A type list and a table of name, value and link; a link cell chooses through the delegate, and
// every change of the table is counted as the dialog would hear it.
class TypeDialog : public QDialog {
public:
    TypeDialog() {
        setObjectName(QStringLiteral("TypeDialog"));
        setWindowTitle(QStringLiteral("类型"));
        m_pTypes = new QComboBox(this);
        m_pTypes->setObjectName(QStringLiteral("types"));
        m_pTypes->addItems({QStringLiteral("600x400"), QStringLiteral("1600x800")});
        m_pTable = new QTableWidget(2, 3, this);
        m_pTable->setObjectName(QStringLiteral("table"));
        // The table does not take ownership of a delegate, so the dialog is given as its parent.
        // The other columns keep the table's own delegate.
        m_pTable->setItemDelegateForColumn(2, new TableItemDelegate(this));
        for (int row = 0; row < 2; ++row) {
            auto* pName = new QTableWidgetItem(QStringLiteral("p%1").arg(row));
            // Without flags the name cell is not editable, which is what the entry for cell 0,0
            // runs into.
            pName->setFlags(Qt::NoItemFlags);
            m_pTable->setItem(row, 0, pName);
            m_pTable->setItem(row, 1, new QTableWidgetItem(QStringLiteral("12.000000")));
            auto* pLink = new QTableWidgetItem(QString());
            pLink->setData(TableItemDelegate::kKindRole, 5);
            // Index 0 matches the cell's empty text. The two must agree, as the tests read both.
            pLink->setData(TableItemDelegate::kIndexRole, 0);
            pLink->setData(TableItemDelegate::kListRole, Choices());
            m_pTable->setItem(row, 2, pLink);
        }
        // Connected after the cells are filled, so the log holds none of the setup.
        connect(m_pTable, &QTableWidget::itemChanged, [this](QTableWidgetItem* pItem) {
            changes.push_back(QStringLiteral("%1,%2=%3").arg(pItem->row()).arg(pItem->column()).arg(pItem->text()));
        });
        // Adding the items has already made the first one current, before this connection. Picking
        // "600x400" again therefore changes nothing and logs nothing.
        connect(m_pTypes, QOverload<int>::of(&QComboBox::currentIndexChanged),
                [this](int) { changes.push_back(QStringLiteral("type=") + m_pTypes->currentText()); });
    }
    QString Text(int row, int column) const { return m_pTable->item(row, column)->text(); }
    int LinkIndex(int row) const { return m_pTable->item(row, 2)->data(TableItemDelegate::kIndexRole).toInt(); }
    QComboBox* m_pTypes;
    QTableWidget* m_pTable;
    QStringList changes;
};

class DialogTableEntriesTest : public ::testing::Test {
protected:
    // Queued answers and recorded errors belong to the host, not to a dialog. They are reset on
    // both sides so that no test sees another's.
    void SetUp() override { Testing::ResetHostState(); }
    void TearDown() override { Testing::ResetHostState(); }
};

}  // namespace

TEST_F(DialogTableEntriesTest, EntriesPickTypesAndEditCellsAsTheUserWould) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::wstring, std::wstring>> entries;
        int result;
        const char* changes;  // what the dialog heard, in order
        const char* value;    // cell 1,1
        const char* link;     // cell 0,2
        int linkIndex;
    };
    // Rows and columns count from 0, so table[1,1] is the value in the second row. The rejected
    // cases differ in what cannot be found or edited, and each leaves the dialog as it was built.
    const Case cases[] = {
        {"a type picked", {{L"types", L"1600x800"}}, QDialog::Accepted, "type=1600x800", "12.000000", "", 0},
        {"the shown type picked again", {{L"types", L"600x400"}}, QDialog::Accepted, "", "12.000000", "", 0},
        {"a value typed", {{L"table[1,1]", L"15"}}, QDialog::Accepted, "1,1=15", "15", "", 0},
        {"a link chosen", {{L"table[0,2]", L"深度"}}, QDialog::Accepted, "0,2=深度", "12.000000", "深度", 2},
        {"a link chosen, then cleared", {{L"table[0,2]", L"宽度"}, {L"table[0,2]", L""}}, QDialog::Accepted,
         "0,2=宽度|0,2=", "12.000000", "", 0},
        {"a type the list lacks", {{L"types", L"9x9"}}, QDialog::Rejected, "", "12.000000", "", 0},
        {"a link the list lacks", {{L"table[0,2]", L"高度"}}, QDialog::Rejected, "", "12.000000", "", 0},
        {"a cell that cannot be edited", {{L"table[0,0]", L"x"}}, QDialog::Rejected, "", "12.000000", "", 0},
        {"a cell outside the table", {{L"table[2,1]", L"x"}}, QDialog::Rejected, "", "12.000000", "", 0},
        {"a table the dialog lacks", {{L"grid[0,1]", L"x"}}, QDialog::Rejected, "", "12.000000", "", 0},
    };
    for (const Case& c : cases) {
        // Errors are counted exactly at the end of each round, so those of the round before must
        // be gone.
        Testing::ResetHostState();
        // The answer has to be queued before the dialog runs, and it names the dialog by object
        // name, not by window title.
        Testing::QueueDialogAnswer(ModalDialogAnswer{L"TypeDialog", c.entries, L"accept"});
        TypeDialog dialog;
        // Every answer ends in "accept", yet an entry that cannot be applied turns the result into
        // a rejection with one recorded error.
        EXPECT_EQ(ModalDialogRunner::Exec(&dialog), c.result) << c.name;
        EXPECT_EQ(dialog.changes.join(QLatin1Char('|')).toStdString(), c.changes) << c.name;
        EXPECT_EQ(dialog.Text(1, 1).toStdString(), c.value) << c.name;
        EXPECT_EQ(dialog.Text(0, 2).toStdString(), c.link) << c.name;
        EXPECT_EQ(dialog.LinkIndex(0), c.linkIndex) << c.name;
        EXPECT_EQ(Testing::GetDialogErrors().size(), c.result == QDialog::Accepted ? 0u : 1u) << c.name;
    }
}

TEST_F(DialogTableEntriesTest, JournalEntriesNameCellsByRowAndColumn) {
    // The registered callback captures nothing and can outlive this test body, so the result goes
    // through a static instead of a local.
    static QString s_seen;
    // This record opens the dialog in the middle of the journal. The answer line before it has
    // already queued what the dialog will be given.
    JournalPlayer::RegisterRecord(L"type-dialog", [](const JournalRecord&, JournalContext&) {
        TypeDialog dialog;
        ModalDialogRunner::Exec(&dialog);
        s_seen = dialog.changes.join(QLatin1Char('|'));
        return true;
    });
    std::ostringstream out;
    std::wstring error;
    // Entries of one answer line are split like other words, so quotes may enclose a whole entry.
    // A return of 0 means that every line was played.
    ASSERT_EQ(JournalPlayer::PlayText(L"answer dialog TypeDialog types=1600x800 table[1,1]=1500 \"table[1,2]=宽度\" accept\n"
                                      L"type-dialog\nprint dialogs",
                                      L".", out, &error),
              0)
        << StringUtil::ToString(error);
    // The changes appear in the order in which the entries were written.
    EXPECT_EQ(s_seen.toStdString(), "type=1600x800|1,1=1500|1,2=宽度");
    EXPECT_EQ(out.str(), "dialog: 类型 (TypeDialog) -> accepted\n");
}

TEST_F(DialogTableEntriesTest, TheDelegateOffersTheListAtTheCurrentIndexAndWritesTheChoice) {
    QTableWidget table(1, 2);
    // The delegate is not installed on the table. The test calls it by hand in the order a view
    // would: create the editor, fill it, write it back.
    TableItemDelegate delegate(&table);
    auto* pPlain = new QTableWidgetItem(QStringLiteral("abc"));
    table.setItem(0, 0, pPlain);
    auto* pLink = new QTableWidgetItem(QStringLiteral("宽度"));
    pLink->setData(TableItemDelegate::kIndexRole, 1);
    pLink->setData(TableItemDelegate::kListRole, Choices());
    table.setItem(0, 1, pLink);
    // Created after the cells are set up, so the spy counts just what the delegate writes.
    QSignalSpy changed(&table, &QTableWidget::itemChanged);

    const QModelIndex linkIndex = table.model()->index(0, 1);
    QWidget* pEditor = delegate.createEditor(table.viewport(), QStyleOptionViewItem(), linkIndex);
    auto* pBox = qobject_cast<QComboBox*>(pEditor);
    ASSERT_TRUE(pBox);
    delegate.setEditorData(pEditor, linkIndex);
    EXPECT_EQ(pBox->count(), 3);
    EXPECT_EQ(pBox->currentText().toStdString(), "宽度");
    // Moving the box to index 2 does not reach the cell by itself; that takes the write-back call.
    pBox->setCurrentIndex(2);
    delegate.setModelData(pEditor, table.model(), linkIndex);
    // No view manages this editor, so the test deletes it.
    delete pEditor;
    EXPECT_EQ(pLink->text().toStdString(), "深度");
    EXPECT_EQ(pLink->data(TableItemDelegate::kIndexRole).toInt(), 2);
    // One change reported, with both the text and the index set.
    EXPECT_EQ(changed.count(), 1);

    // A cell without a list is edited as text.
    const QModelIndex plainIndex = table.model()->index(0, 0);
    // This cell has no list under the list role, and that decides against a combo box.
    pEditor = delegate.createEditor(table.viewport(), QStyleOptionViewItem(), plainIndex);
    EXPECT_FALSE(qobject_cast<QComboBox*>(pEditor));
    delete pEditor;
}
