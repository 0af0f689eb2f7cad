// The line style, face style and colour inquiry pickers, offscreen, answered through the seam;
// and the journal's pre-record functions on dialog buttons.
#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

#include "GraphicsStyleFixture.h"
#include "Screenshots.h"
#include "ui/FaceStyleSettingDialog.h"
#include "ui/GraphicsStyleDlg.h"
#include "ui/LineStyleDlg.h"
#include "vexa/GraphicsElements.h"
#include "vexa/ModalDialogRunner.h"

using namespace vexa;
namespace Bicu = BuiltInCategoryUniIdentities;

namespace {

// The pickers are built with known values, given an answer and run through
// ModalDialogRunner::Exec, and the tests then read what the dialog hands back. The answer must be
// queued before Exec, which does not return until the dialog has closed; a colour answer for a
// chooser opened inside it has to be queued by then too. Widgets are addressed by object name, and
// a table cell as tableView[row,column].
class StylePickerDialogsTest : public GraphicsStyleTest {
protected:
    // Reads the first row through the model. Column 0 is the width, 1 the colour and 2 the line
    // type, the same numbers as in answers such as tableView[0,2].
    static QString Cell(LineStyleDlg& dialog, int column) {
        auto* pView = dialog.findChild<QTableView*>(QStringLiteral("tableView"));
        return pView->model()->index(0, column).data().toString();
    }
    static void Prepare(LineStyleDlg& dialog, double width, bool colorOverridden, const std::wstring& type) {
        dialog.SetLineColor(Color(0, 0, 255));
        dialog.SetColorOverridden(colorOverridden);
        dialog.SetLineWidth(width);
        dialog.SetLineTypeName(type);
        // This comes last, because the table shows the values set above: after a width of 2.5 the
        // first cell reads "2.5".
        dialog.InitTableData();
    }
};

TEST_F(StylePickerDialogsTest, TheLineStyleDialogGivesBackWhatItWasGivenOrWhatWasPicked) {
    struct Case {
        const char* name;
        double width;
        std::vector<std::pair<std::wstring, std::wstring>> entries;
        const wchar_t* widthText;  // column 0 before the answer
        double widthBack;
        const wchar_t* typeBack;
    };
    // A width of -1.0 means no override in both directions: it is shown as 无替换, and picking that
    // text gives -1.0 back. A line type has no such number, so there the text itself comes back.
    // 13 is not among the offered widths and still survives an untouched OK.
    const Case cases[] = {
        {"no override", -1.0, {}, L"无替换", -1.0, L"实线"},
        {"whole", 3, {}, L"3", 3, L"实线"},
        {"fraction", 2.5, {}, L"2.5", 2.5, L"实线"},
        {"eight is offered", 3, {{L"tableView[0,0]", L"8"}}, L"3", 8, L"实线"},
        {"a width of its own", 13, {}, L"13", 13, L"实线"},
        {"picked line type", 1, {{L"tableView[0,2]", L"虚线"}}, L"1", 1, L"虚线"},
        {"none picked", 1, {{L"tableView[0,2]", L"无替换"}, {L"tableView[0,0]", L"无替换"}}, L"1", -1.0, L"无替换"},
    };
    for (const Case& c : cases) {
        LineStyleDlg dialog;
        Prepare(dialog, c.width, false, L"实线");
        EXPECT_EQ(Cell(dialog, 0).toStdWString(), c.widthText) << c.name;
        AnswerDialog(L"LineStyleDlg", c.entries, L"pushButtonOk");
        ASSERT_EQ(ModalDialogRunner::Exec(&dialog), QDialog::Accepted) << c.name;
        EXPECT_EQ(dialog.GetLineWidth(), c.widthBack) << c.name;
        EXPECT_EQ(dialog.GetLineTypeName(), c.typeBack) << c.name;
        EXPECT_FALSE(dialog.IsColorOverridden()) << c.name;
    }
    EXPECT_EQ(LineStyleDlg::GetWidthChoices().size(), 13u);
}

TEST_F(StylePickerDialogsTest, AWidthEditorClosedWithoutAPickOrAnUnreadableWidthKeepsTheWidth) {
    LineStyleDlg dialog;
    Prepare(dialog, 13, false, L"未知");
    auto* pView = dialog.findChild<QTableView*>(QStringLiteral("tableView"));
    const QModelIndex index = pView->model()->index(0, 0);
    // The delegate is driven by hand in the order a view uses: create the editor, load it from the
    // model, write it back. 13 is not on offer, so the combo box has no current entry; writing
    // back must then leave the cell alone instead of storing an empty text.
    QAbstractItemDelegate* pDelegate = pView->itemDelegateForColumn(0);
    QWidget* pEditor = pDelegate->createEditor(pView->viewport(), QStyleOptionViewItem(), index);
    pDelegate->setEditorData(pEditor, index);
    EXPECT_EQ(qobject_cast<QComboBox*>(pEditor)->currentIndex(), -1);
    pDelegate->setModelData(pEditor, pView->model(), index);
    delete pEditor;
    EXPECT_EQ(Cell(dialog, 0).toStdWString(), L"13");
    // A text that is no number cannot become a width, so OK falls back to the 13 given at the
    // start.
    pView->model()->setData(index, QStringLiteral("粗"));
    AnswerDialog(L"LineStyleDlg", {}, L"pushButtonOk");
    ASSERT_EQ(ModalDialogRunner::Exec(&dialog), QDialog::Accepted);
    EXPECT_EQ(dialog.GetLineWidth(), 13);
    // A line type the document has not got comes back as it went in.
    EXPECT_EQ(dialog.GetLineTypeName(), L"未知");
}

TEST_F(StylePickerDialogsTest, TheColourCellOpensTheChooserOnBlackAndClearResetsEverything) {
    LineStyleDlg dialog;
    Prepare(dialog, 4, true, L"虚线");
    // Queued before the dialog runs, since the click on the colour cell opens the chooser from
    // inside Exec. The chooser starts on black although Prepare set blue, and the picked alpha of
    // 128 comes back as 255.
    CommonDialogAnswers::QueueColorAnswer(true, Color(200, 10, 20, 128));
    AnswerDialog(L"LineStyleDlg", {{L"tableView[0,1]", L"click"}}, L"pushButtonOk");
    ASSERT_EQ(ModalDialogRunner::Exec(&dialog), QDialog::Accepted);
    ASSERT_EQ(CommonDialogAnswers::GetColorDialogs().size(), 1u);
    EXPECT_EQ(CommonDialogAnswers::GetColorDialogs()[0].initial, Color(0, 0, 0, 255));
    EXPECT_TRUE(dialog.IsColorOverridden());
    EXPECT_EQ(dialog.GetLineColor(), Color(200, 10, 20, 255));
    EXPECT_EQ(dialog.GetLineWidth(), 4);

    LineStyleDlg cleared;
    Prepare(cleared, 4, true, L"虚线");
    AnswerDialog(L"LineStyleDlg", {{L"pushButtonClearReplase", L"click"}}, L"pushButtonOk");
    ASSERT_EQ(ModalDialogRunner::Exec(&cleared), QDialog::Accepted);
    EXPECT_EQ(cleared.GetLineWidth(), -1.0);
    EXPECT_FALSE(cleared.IsColorOverridden());
    EXPECT_EQ(cleared.GetLineColor(), Color(0, 0, 0, 255));
    EXPECT_EQ(cleared.GetLineTypeName(), L"无替换");
    EXPECT_EQ(Cell(cleared, 1).toStdWString(), L"无替换");

    for (const wchar_t* button : {L"pushButtonCancel", L"reject"}) {
        LineStyleDlg rejected;
        Prepare(rejected, 4, false, L"虚线");
        AnswerDialog(L"LineStyleDlg", {}, button);
        EXPECT_EQ(ModalDialogRunner::Exec(&rejected), QDialog::Rejected);
    }
}

TEST_F(StylePickerDialogsTest, TheFaceStyleDialogSelectsTheLastEqualPatternAndHandsBackUntranslatedNames) {
    TranslatorManager::Get()->SetTranslation(L"CarvelUiPlatform", L"交叉线", L"Cross");
    ASSERT_TRUE(Change([&] {
        // The element is named 斜线 2 but its pattern is named 斜线, and the list takes the pattern's
        // name. That puts 斜线 into the list twice, at 2 and at 5.
        auto* pHatch = fixtures::Add<IGenericElement>(m_pDoc, L"斜线 2");
        pHatch->SetCategoryUid(Bicu::BICU_HATCH_PATTERN);
        pHatch->SetFillPattern(IHatchPattern(L"斜线", {}));
    }));
    const std::vector<std::wstring> names = FaceStyleSettingDialog::ReadFillPatternNames(m_pDoc);
    // The empty name at index 0 is the entry for no pattern. The parentheses are needed because
    // the macro would split the braced list at its commas.
    ASSERT_EQ(names, (std::vector<std::wstring>{L"", L"实体填充", L"斜线", L"交叉线", L"砖墙", L"斜线"}));
    struct Case {
        const wchar_t* stored;
        int selected;
        const wchar_t* back;
    };
    // 斜线 matches the entries 2 and 5, and the last one is selected. A name that is not in the list
    // selects entry 0 and so comes back empty; the line style dialog differs there and keeps an
    // unknown type.
    const Case cases[] = {{L"", 0, L""}, {L"交叉线", 3, L"交叉线"}, {L"斜线", 5, L"斜线"}, {L"未知", 0, L""}};
    for (const Case& c : cases) {
        FaceStyleSettingDialog dialog(m_pDoc, Color(10, 20, 30, 100), Color::Black, c.stored, Color::White, L"");
        auto* pCombo = dialog.findChild<QComboBox*>(QStringLiteral("comboBoxProjectionFaceHatchPattern"));
        EXPECT_EQ(pCombo->currentIndex(), c.selected) << S(c.stored);
        EXPECT_EQ(pCombo->itemText(3).toStdWString(), L"Cross");
        auto* pFace = dialog.findChild<QPushButton*>(QStringLiteral("pushButtonFaceColor"));
        // 10, 20 and 30 are 0a, 14 and 1e in hexadecimal. The style sheet leaves out the alpha of
        // 100, which must still come back in m_faceColor.
        EXPECT_EQ(pFace->styleSheet().toStdWString(), L"background-color:#0a141e");
        AnswerDialog(L"FaceStyleSettingDialogClass", {}, L"pushButtonOk");
        ASSERT_EQ(ModalDialogRunner::Exec(&dialog), QDialog::Accepted);
        EXPECT_EQ(dialog.m_projectionFaceHatchPattern, c.back) << S(c.stored);
        EXPECT_EQ(dialog.m_faceColor, Color(10, 20, 30, 100));
    }
    // A colour chosen, then cancelled: rejected.
    FaceStyleSettingDialog dialog(m_pDoc, Color::Black, Color::Black, L"", Color::Black, L"");
    CommonDialogAnswers::QueueColorAnswer(true, Color(1, 2, 3));
    AnswerDialog(L"FaceStyleSettingDialogClass", {{L"pushButtonSectionFillingColor", L"click"}}, L"pushButtonCancel");
    EXPECT_EQ(ModalDialogRunner::Exec(&dialog), QDialog::Rejected);
    EXPECT_EQ(CommonDialogAnswers::GetColorDialogs().back().initial, Color::Black);
}

TEST_F(StylePickerDialogsTest, TheColourInquiryHasThreeOutcomes) {
    struct Case {
        const char* name;
        const wchar_t* button;
        int colorAnswer;  // -1 none, 0 cancel, 1 a colour
        int result;
        bool overrideBack;
        QColor colorBack;
    };
    const QColor given(5, 6, 7);
    // After a cancelled chooser m_override is true just as after a picked colour, so a caller has
    // to look at the result before it reads the flag. The given colour comes back when none was
    // picked.
    const Case cases[] = {{"no override", L"noOverrideColorBtn", -1, QDialog::Accepted, false, given},
                          {"a colour", L"settingColorBtn", 1, QDialog::Accepted, true, QColor(90, 80, 70)},
                          {"chooser cancelled", L"settingColorBtn", 0, QDialog::Rejected, true, given}};
    for (const Case& c : cases) {
        ColorSettingInquiryDialog dialog(given, &m_dialog);
        if (c.colorAnswer >= 0) CommonDialogAnswers::QueueColorAnswer(c.colorAnswer == 1, Color(90, 80, 70));
        AnswerDialog(L"ColorSettingInquiryDialog", {}, c.button);
        EXPECT_EQ(ModalDialogRunner::Exec(&dialog), c.result) << c.name;
        EXPECT_EQ(dialog.m_override, c.overrideBack) << c.name;
        EXPECT_EQ(dialog.m_color, c.colorBack) << c.name;
    }
}

TEST_F(StylePickerDialogsTest, APressRunsTheButtonsPreRecordFunctionFirstAndNeverAfterUnregistration) {
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("probe"));
    auto* pOk = new QPushButton(QStringLiteral("OK"), &dialog);
    pOk->setObjectName(QStringLiteral("ok"));
    auto* pOther = new QPushButton(QStringLiteral("other"), &dialog);
    pOther->setObjectName(QStringLiteral("other"));
    pOther->move(0, 40);
    QObject::connect(pOk, &QPushButton::clicked, &dialog, &QDialog::accept);
    // Holds the number of journal records at each call of the function. That shows both how often
    // it ran and that it ran before the press was recorded.
    std::vector<size_t> recordsSeen;
    OwnerPtr<IJournalUiObject> opObject = IJournalUiObject::Create();
    opObject->SetUiObject(Any(static_cast<QObject*>(pOk)));
    OwnerPtr<IJournalUiEvent> opEvent = IJournalUiEvent::Create();
    QMouseEvent left(QEvent::MouseButtonPress, QPointF(0, 0), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    opEvent->SetUiEvent(Any(static_cast<QEvent*>(&left)));
    ASSERT_TRUE(JournalUtils::RegisterUiDataPreRecordFunction(opObject.get(), opEvent.get(), [&] {
        recordsSeen.push_back(IJournalManager::Get()->GetUiRecords().size());
    }));

    // A played press on another button, then on the button.
    AnswerDialog(L"probe", {{L"other", L"click"}}, L"ok");
    ASSERT_EQ(ModalDialogRunner::Exec(&dialog), QDialog::Accepted);
    // The press on the other button is the first record and does not run the function. On the
    // registered button the function runs first and sees 1, then the press is added, which makes
    // 2.
    EXPECT_EQ(recordsSeen, std::vector<size_t>{1});
    ASSERT_EQ(IJournalManager::Get()->GetUiRecords().size(), 2u);
    EXPECT_EQ(IJournalManager::Get()->GetUiRecords()[1].button, L"ok");
    EXPECT_EQ(IJournalManager::Get()->GetUiRecords()[1].dialog, L"probe");

    // A user's press: a left press on the button; a right press is not it.
    IJournalManager::WatchUserPresses();
    QMouseEvent right(QEvent::MouseButtonPress, QPointF(2, 2), Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(pOk, &right);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pOk, &press);
    // The second call sees 2: the right press neither ran the function nor added a record, or the
    // number would be 3. The left press is another event object at another position than the
    // registered one, so the match does not depend on either.
    EXPECT_EQ(recordsSeen, (std::vector<size_t>{1, 2}));

    // A new wrapper around the same event finds the registration, so a caller need not keep the
    // wrapper it registered with.
    OwnerPtr<IJournalUiEvent> opAgain = IJournalUiEvent::Create();
    opAgain->SetUiEvent(Any(static_cast<QEvent*>(&left)));
    EXPECT_TRUE(JournalUtils::UnregisterUiDataPreRecordFunction(opObject.get(), opAgain.get()));
    QMouseEvent later(QEvent::MouseButtonPress, QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pOk, &later);
    EXPECT_EQ(recordsSeen.size(), 2u);
    // Unregistering stops the function but not the journal: two played presses and two left
    // presses by the user make 4.
    EXPECT_EQ(IJournalManager::Get()->GetUiRecords().size(), 4u);
}

// Offscreen grabs of the dialogs for the README; written with VEXA_WRITE_SCREENSHOTS=1.
TEST_F(StylePickerDialogsTest, TheScreenshots) {
    // Declared first so that the dialogs are built and grabbed in this font, and destroyed last,
    // after them, when it puts the old font back.
    const fixtures::ScreenshotFont font;
    GraphicsStyleDlg documentDialog(UiDoc(), nullptr, L"对象样式设置");
    GraphicsStyleDlg viewDialog(UiDoc(), UiView(), L"视图对象样式");
    LineStyleDlg lineDialog;
    Prepare(lineDialog, 3, true, L"虚线");
    FaceStyleSettingDialog faceDialog(m_pDoc, Color(128, 128, 128), Color::Black, L"交叉线", Color(0, 0, 200), L"斜线");
    fixtures::Screenshot(&documentDialog, "graphics-style-dialog.png");
    fixtures::Screenshot(&viewDialog, "graphics-style-view-dialog.png");
    fixtures::Screenshot(&lineDialog, "line-style-dialog.png");
    fixtures::Screenshot(&faceDialog, "face-style-dialog.png");
}

}  // namespace
