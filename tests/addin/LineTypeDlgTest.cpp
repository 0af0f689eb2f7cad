// The line type dialog, offscreen, answered through the seam: its own transaction or the caller's,
// renames and descriptions written at once, refused names, the picked name; the command and the
// journal's print of line types across save and reopen.
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>

#include <sstream>

#include "GraphicsStyleFixture.h"
#include "Screenshots.h"
#include "ui/LineTypeDlg.h"
#include "vexa/Journal.h"
#include "vexa/ModalDialogRunner.h"

using namespace vexa;

namespace {

// Tests queue their entries and the closing button with AnswerDialog before the dialog runs, then
// start it through the command or run a LineTypeDlg directly. The command alone leaves the dialog
// to use its own transaction; a test that opens one first makes the dialog work inside it. Results
// are read from the document with Names and Description, not only from the table.
class LineTypeDlgTest : public GraphicsStyleTest {
protected:
    // The order is that of the document, which is also the order of the table rows. A rename keeps
    // the position, so a test can compare the full list.
    std::vector<std::wstring> Names() const {
        std::vector<std::wstring> names;
        for (const ILineTypeNew* p : ILineTypeNew::GetAllLineTypes(m_pDoc)) names.push_back(p->GetLineTypeData()->GetName());
        return names;
    }
    // A missing line type gives a text that matches no real description, so the check fails with a
    // readable message instead of using a null pointer.
    std::wstring Description(const std::wstring& name) const {
        const ILineTypeNew* p = ILineTypeNew::GetLineTypeByName(m_pDoc, name);
        return p ? p->GetLineTypeData()->GetDescription() : L"(none)";
    }
    static QTableView* View(LineTypeDlg& dialog) {
        return dialog.findChild<QTableView*>(QStringLiteral("LineTypeDlgTableView"));
    }
    static bool Run() { return ICommandManager::Get()->ExecuteCommand(L"zmViewLineTypeCmd", {}); }
    // Notices from earlier cases stay in the list, so tests compare the count before and after.
    static size_t Notices() { return Testing::GetMessageBoxes().size(); }

    // The line types of a fresh document in row order. The row numbers in the entries refer to it:
    // row 1 is 虚线, row 2 is 点划线.
    const std::vector<std::wstring> m_template = {L"实线", L"虚线", L"点划线"};
};

TEST_F(LineTypeDlgTest, TheTableListsEveryLineTypeWithItsDescriptionAndHeaders) {
    LineTypeDlg dialog;
    EXPECT_EQ(dialog.objectName(), QStringLiteral("LineTypeDlg"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("线型管理"));
    QTableView* pView = View(dialog);
    ASSERT_TRUE(pView);
    QAbstractItemModel* pModel = pView->model();
    ASSERT_EQ(pModel->rowCount(), 3);
    const char* headers[] = {"线型名称", "线型样式", "线型描述"};
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(pModel->headerData(c, Qt::Horizontal).toString(), QString::fromUtf8(headers[c])) << c;
        EXPECT_EQ(pModel->headerData(c, Qt::Horizontal, Qt::AccessibleDescriptionRole).toString(),
                  QString::fromUtf8(headers[c]))
            << c;
    }
    for (int r = 0; r < 3; ++r) {
        const QString name = QString::fromStdWString(m_template[r]);
        EXPECT_EQ(pModel->index(r, 0).data().toString(), name) << r;
        // The cell keeps the name a second time under UserRole, apart from the text on show. Both
        // must agree at the start and again after a refused rename.
        EXPECT_EQ(pModel->index(r, 0).data(Qt::UserRole).toString(), name) << r;
        EXPECT_EQ(pModel->index(r, 2).data().toString().toStdWString(), Description(m_template[r])) << r;
        EXPECT_EQ(pModel->headerData(r, Qt::Vertical, Qt::AccessibleDescriptionRole).toString(), name) << r;
    }
    EXPECT_TRUE(pView->verticalHeader()->isHidden());
    // The sample column opens no editor.
    EXPECT_EQ(pView->itemDelegateForColumn(1)->createEditor(pView->viewport(), QStyleOptionViewItem(), pModel->index(0, 1)),
              nullptr);
}

// Each case makes the same two edits and differs only in how the dialog closes. Since edits reach
// the document at once, every close but OK has to roll them back.
TEST_F(LineTypeDlgTest, AManagementRunKeepsItsEditsOnOkOnlyAndLeavesNoTransactionOpen) {
    struct Case {
        const char* name;
        const wchar_t* button;
        bool kept;
    };
    const Case cases[] = {
        {"ok", L"LineTypeDlgOkButton", true},
        {"cancel", L"cancelButton", false},
        {"reject", L"reject", false},
        {"title bar close", L"trax_title_close", false},
    };
    for (const Case& c : cases) {
        // Taken anew for each case, because the first one commits twice: once in the dialog and
        // once when the test restores the line type.
        const size_t committed = Testing::GetCommittedTransactionNames(m_pDoc).size();
        AnswerDialog(L"LineTypeDlg",
                     {{L"LineTypeDlgTableView[1,0]", L"长虚线"}, {L"LineTypeDlgTableView[1,2]", L"划 6 间隔 2"}},
                     c.button);
        ASSERT_TRUE(Run()) << c.name;
        EXPECT_FALSE(IUserTransaction::IsInUserTransaction(m_pDoc)) << c.name;
        if (c.kept) {
            EXPECT_EQ(Names(), (std::vector<std::wstring>{L"实线", L"长虚线", L"点划线"})) << c.name;
            EXPECT_EQ(Description(L"长虚线"), L"划 6 间隔 2") << c.name;
            // Two edited cells give a single commit, so one undo step covers the whole run.
            ASSERT_EQ(Testing::GetCommittedTransactionNames(m_pDoc).size(), committed + 1) << c.name;
            EXPECT_EQ(Testing::GetCommittedTransactionNames(m_pDoc).back(), L"修改线型属性") << c.name;
            // Puts name, description and pattern back, so that the next cases again find 虚线 in row
            // 1 and can compare with the template.
            ASSERT_TRUE(Change([&] { ILineTypeNew::GetLineTypeByName(m_pDoc, L"长虚线")->SetLineTypeData(
                                         ILineTypeData(L"虚线", L"划 3 间隔 1.5", {3, -1.5})); }));
        } else {
            EXPECT_EQ(Names(), m_template) << c.name;
            EXPECT_EQ(Testing::GetCommittedTransactionNames(m_pDoc).size(), committed) << c.name;
        }
    }
}

// The key goes straight to the dialog, without the answering seam, to cover the path a user takes
// with Escape.
TEST_F(LineTypeDlgTest, EscapeRollsBackTheDialogsOwnTransaction) {
    {
        LineTypeDlg dialog;
        QTableView* pView = View(dialog);
        // As the view does once an editor's text reached the cell.
        QLineEdit editor;
        pView->model()->setData(pView->model()->index(2, 0), QStringLiteral("点线"));
        pView->itemDelegate()->setEditorData(&editor, pView->model()->index(2, 0));
        EXPECT_EQ(editor.text(), QStringLiteral("点线"));
        // The new name is already in the document while the dialog is open, which is what gives
        // the rollback below something to undo.
        EXPECT_TRUE(ILineTypeNew::GetLineTypeByName(m_pDoc, L"点线"));
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&dialog, &escape);
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_FALSE(IUserTransaction::IsInUserTransaction(m_pDoc));
    }
    EXPECT_EQ(Names(), m_template);
}

TEST_F(LineTypeDlgTest, InsideTheCallersTransactionEveryCloseKeepsTheEditsForTheCallerToFinish) {
    const wchar_t* buttons[] = {L"LineTypeDlgOkButton", L"cancelButton", L"reject", L"trax_title_close"};
    for (const wchar_t* button : buttons) {
        const std::string name = S(button);
        // Opened before the dialog is built, so that the dialog finds a transaction running and
        // leaves its end to the caller.
        OwnerPtr<IUserTransaction> opCaller = IUserTransaction::Create(m_pDoc, L"修改图形显示样式");
        ASSERT_TRUE(opCaller) << name;
        {
            LineTypeDlg dialog;
            AnswerDialog(L"LineTypeDlg", {{L"LineTypeDlgTableView[0,0]", L"粗实线"}}, button);
            ModalDialogRunner::Exec(&dialog);
        }
        std::wstring open;
        EXPECT_TRUE(IUserTransaction::IsInUserTransaction(m_pDoc, &open)) << name;
        // The name shows that the open transaction is still the caller's and not one the dialog
        // started in its place.
        EXPECT_EQ(open, L"修改图形显示样式") << name;
        // Even cancel keeps the rename here; only the caller's rollback takes it away, which also
        // resets the names for the next button.
        EXPECT_EQ(Names().front(), L"粗实线") << name;
        opCaller->Rollback();
        EXPECT_EQ(Names(), m_template) << name;
    }
}

// First writes the values the cells already have, then renames one row twice in a single run. The
// second rename, from 短虚线 to 细虚线, works only if the row looks itself up by its newest name, as 虚线
// no longer exists by then.
TEST_F(LineTypeDlgTest, ASecondRenameFindsTheFirstNewNameAndUnchangedCellsWriteNothing) {
    const std::string before = m_pDoc->GetModelDataXml();
    AnswerDialog(L"LineTypeDlg",
                 {{L"LineTypeDlgTableView[0,0]", L"实线"}, {L"LineTypeDlgTableView[0,2]", Description(L"实线")}},
                 L"LineTypeDlgOkButton");
    ASSERT_TRUE(Run());
    EXPECT_EQ(m_pDoc->GetModelDataXml(), before);

    AnswerDialog(L"LineTypeDlg",
                 {{L"LineTypeDlgTableView[1,0]", L"短虚线"}, {L"LineTypeDlgTableView[1,0]", L"细虚线"},
                  {L"LineTypeDlgTableView[1,2]", L"细"}},
                 L"LineTypeDlgOkButton");
    ASSERT_TRUE(Run());
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"实线", L"细虚线", L"点划线"}));
    EXPECT_EQ(Description(L"细虚线"), L"细");
    // Renaming and describing must leave the dash pattern alone.
    EXPECT_EQ(ILineTypeNew::GetLineTypeByName(m_pDoc, L"细虚线")->GetLineTypeData()->GetPattern(),
              (std::vector<double>{3, -1.5}));
}

TEST_F(LineTypeDlgTest, AnEmptyOrTakenNameIsRefusedWithANoticeAndTheCellShowsTheOldName) {
    struct Case {
        const char* name;
        const wchar_t* text;
    };
    // Blanks alone count as empty, and 点划线 is already the name of row 2. All three are tried on
    // row 1.
    const Case cases[] = {{"empty", L""}, {"blank", L"  "}, {"another's", L"点划线"}};
    const std::string before = m_pDoc->GetModelDataXml();
    for (const Case& c : cases) {
        const size_t notices = Notices();
        LineTypeDlg dialog;
        AnswerDialog(L"LineTypeDlg", {{L"LineTypeDlgTableView[1,0]", c.text}}, L"LineTypeDlgOkButton");
        // A refused name does not block OK: the dialog still closes as accepted, with nothing
        // changed.
        ASSERT_EQ(ModalDialogRunner::Exec(&dialog), QDialog::Accepted) << c.name;
        ASSERT_EQ(Notices(), notices + 1) << c.name;
        EXPECT_EQ(Testing::GetMessageBoxes().back().title, L"线型管理") << c.name;
        QAbstractItemModel* pModel = View(dialog)->model();
        EXPECT_EQ(pModel->index(1, 0).data().toString(), QStringLiteral("虚线")) << c.name;
        EXPECT_EQ(pModel->index(1, 0).data(Qt::UserRole).toString(), QStringLiteral("虚线")) << c.name;
        EXPECT_EQ(m_pDoc->GetModelDataXml(), before) << c.name;
    }
}

TEST_F(LineTypeDlgTest, OkGivesTheCurrentRowsNameAfterItsRenameOrNothingWithoutACurrentRow) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::wstring, std::wstring>> entries;
        const char* picked;
    };
    // The click on a sample cell shows that any column makes its row the current one. In the last
    // case the rename comes first, so the picked name must be the new one and not the one the
    // table was filled with.
    const Case cases[] = {
        {"no current row", {}, ""},
        {"a sample cell", {{L"LineTypeDlgTableView[2,1]", L"click"}}, "点划线"},
        {"renamed then picked",
         {{L"LineTypeDlgTableView[1,0]", L"虚线二"}, {L"LineTypeDlgTableView[1,2]", L"click"}},
         "虚线二"},
    };
    for (const Case& c : cases) {
        // Lets the rename of the last case be rolled back, since OK alone would keep it.
        OwnerPtr<IUserTransaction> opCaller = IUserTransaction::Create(m_pDoc, L"picker");
        LineTypeDlg dialog;
        EXPECT_TRUE(dialog.GetSelectedLineTypeName().isEmpty()) << c.name;
        AnswerDialog(L"LineTypeDlg", c.entries, L"LineTypeDlgOkButton");
        ASSERT_EQ(ModalDialogRunner::Exec(&dialog), QDialog::Accepted) << c.name;
        EXPECT_EQ(dialog.GetSelectedLineTypeName(), QString::fromUtf8(c.picked)) << c.name;
        opCaller->Rollback();
    }
}

// Counts dark pixels instead of comparing pictures, so small differences in drawing do not matter.
TEST_F(LineTypeDlgTest, TheSampleColumnDrawsEachLineType) {
    fixtures::ScreenshotFont font;
    LineTypeDlg dialog;
    QTableView* pView = View(dialog);
    // The dialog has to be shown and exposed before the grab, so that the columns have their final
    // widths.
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // The viewport is grabbed and not the dialog, because visualRect gives positions within the
    // viewport.
    const QImage image = pView->viewport()->grab().toImage();
    // Dark pixels along the middle of each sample cell: the solid line fills more than the dashes.
    std::vector<int> dark;
    const int width = pView->columnWidth(1);
    for (int r = 0; r < 3; ++r) {
        const QRect cell = pView->visualRect(pView->model()->index(r, 1));
        int count = 0;
        for (int x = cell.left(); x <= cell.right(); ++x)
            if (qGray(image.pixel(x, cell.center().y())) < 80) ++count;
        dark.push_back(count);
    }
    // A solid line must cover more than nine tenths of the column; the rest leaves room for
    // margins. The dashes need only show something and stay below the solid line.
    EXPECT_GT(dark[0], width * 0.9) << dark[0];
    EXPECT_GT(dark[1], 0);
    EXPECT_LT(dark[1], dark[0]);
    EXPECT_GT(dark[2], 0);
    fixtures::Screenshot(&dialog, "line-type-dialog.png");
}

TEST_F(LineTypeDlgTest, ARenameThroughTheJournalSurvivesSaveAndReopen) {
    const std::wstring file = Path(L"线型.fmx");
    // The first run renames row 2 and is kept, the second renames row 0 and is cancelled. The
    // print comes after the reopen, so it shows what the file holds and not what was in memory.
    const std::wstring journal =
        L"answer dialog LineTypeDlg LineTypeDlgTableView[2,0]=中心线 \"LineTypeDlgTableView[2,2]=长划 点\" LineTypeDlgOkButton\n"
        L"command zmViewLineTypeCmd\n"
        L"answer dialog LineTypeDlg LineTypeDlgTableView[0,0]=不留 cancelButton\n"
        L"command zmViewLineTypeCmd\n"
        L"command zmCarvelSaveFileAs FilePath=" + file + L"\n"
        L"command zmCloseFile\n"
        L"command zmCarvelOpenProject FilePath=" + file + L"\n"
        L"print line-types\n";
    std::ostringstream out;
    std::wstring error;
    ASSERT_EQ(JournalPlayer::PlayText(journal, m_folders->Root().Path(), out, &error), 0) << S(error) << out.str();
    EXPECT_NE(out.str().find("line-type \"实线\": "), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("line-type \"中心线\": 长划 点"), std::string::npos) << out.str();
    EXPECT_EQ(out.str().find("不留"), std::string::npos) << out.str();
    // The quotes limit the search to a printed name; the renamed line type must not appear under
    // its old one.
    EXPECT_EQ(out.str().find("\"点划线\""), std::string::npos) << out.str();
}

}  // namespace
