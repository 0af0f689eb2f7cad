// The in-place rich-text editor over a door family's plan: the key translation, the editor's
// creation, the rich-text tool reached through the command manager (typing, finishing, emptying,
// cancelling, placing by drag) and the two commands.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTest>

#include "Actions/DrawingTextEditAction.h"
#include "NewFamilyFixture.h"
#include "Screenshots.h"
#include "vexa/CommonDialog.h"
#include "common/PlayJournal.h"
#include "ryx/Ryx.h"
#include "tfam/AnnotationRichText.h"
#include "tfam/AnnotationTextInteraction.h"
#include "ui/FamilyCaxaTextEditor.h"
#include "ui/FamilyTextEditBarDialog.h"
#include "vexa/ActionManager.h"
#include "vexa/Document.h"
#include "vexa/ModelElements.h"
#include "vexa/Services.h"
#include "vexa/TextWindow.h"
#include "vexa/Ui.h"
#include "vexa/ViewInput.h"

using namespace vexa;

namespace {

// Searches the whole list for an exact match, because other messages may have been added after the
// wanted one.
bool HasWarning(const std::wstring& text) {
    for (const std::wstring& m : DebugMessageMgr::GetDebugMessageMgr()->GetMessageTexts())
        if (m == text) return true;
    return false;
}

// Qt holds back deferred deletions while events are processed by hand, so they are sent
// explicitly. Without the second call, widgets released with deleteLater could live on into the
// next step of a test.
void Flush() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Gives each test a new door family with its level plan open, and the steps a user would take
// there: placing a text, typing and pressing keys. The tool and editor are looked up anew at each
// call, because finishing an edit makes the tool start over and closes its editor.
class RichTextEditTest : public NewFamilyTest {
protected:
    void SetUp() override {
        NewFamilyTest::SetUp();
        m_pView = NewDoorFamilyInLevelPlan();
        ASSERT_NE(m_pView, nullptr);
        ASSERT_NE(UiViewWidget(m_pView), nullptr);
        m_pDoc = CurrentDocument();
        // Last step of the setup, so that tests which expect a warning, or none, do not see
        // messages from creating the family.
        DebugMessageMgr::GetDebugMessageMgr()->Clear();
    }
    void TearDown() override {
        // The running tool is ended and its deferred deletions are carried out before the base
        // fixture cleans up, so nothing of the tool is left to act during that cleanup.
        IActionManager::Get()->PopAllActions();
        Flush();
        NewFamilyTest::TearDown();
    }

    // Null when no action is current or when the current one is of another class. Tests use this
    // to tell whether the rich-text tool is running.
    tfam::DrawingTextEditAction* Tool() const {
        return dynamic_cast<tfam::DrawingTextEditAction*>(IActionManager::CurrentAction());
    }
    tfam::FamilyCaxaTextEditor* Editor() const {
        return Tool() ? dynamic_cast<tfam::FamilyCaxaTextEditor*>(Tool()->GetEditor()) : nullptr;
    }
    std::vector<tfam::IAnnotationRichText*> Texts() const {
        std::vector<tfam::IAnnotationRichText*> texts;
        // Transient texts are skipped, so the counts in the tests cover only texts that are meant
        // to stay in the document.
        for (tfam::IAnnotationRichText* p : m_pDoc->GetElementsOf<tfam::IAnnotationRichText>())
            if (!p->IsTransient()) texts.push_back(p);
        return texts;
    }
    // Starts the create tool and clicks at the point; the editor opens there.
    tfam::FamilyCaxaTextEditor* PlaceByClick(const Vector3d& point) {
        // A command that does not run gives null, as does a click that opens no editor, so callers
        // assert on the result before using it.
        if (!Run(L"zmTestDrawingTextEditCmd")) return nullptr;
        // Press and release fall on the same point with no move between them, which makes this a
        // click and not a drag.
        ViewInput::Press(m_pView, point);
        ViewInput::Release(m_pView, point);
        Flush();
        return Editor();
    }
    // Sends the whole string as one input-method commit, the way composed Chinese text arrives. It
    // therefore goes past the key translation, which only Key exercises.
    static void Type(QWidget* pWidget, const QString& text) {
        QInputMethodEvent event;
        event.setCommitString(text);
        QCoreApplication::sendEvent(pWidget, &event);
        Flush();
    }
    // Sends only the press, straight to the widget, so keyboard focus plays no part. The modifiers
    // travel in the event alone. Code that asks KeyboardState, as the key translation does, sees
    // Shift only if the test sets it there as well.
    static void Key(QWidget* pWidget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                    const QString& text = QString()) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QCoreApplication::sendEvent(pWidget, &press);
        Flush();
    }

    // A text of the view to lay an editor over.
    tfam::IAnnotationRichText* TemplateText() const {
        // The text is created inside a transaction of its own, which is committed before the
        // pointer is handed out, so the tests work on it with no transaction left open here.
        OwnerPtr<IUserTransaction> opTransaction = IUserTransaction::Create(m_pDoc, L"t");
        tfam::IAnnotationRichText* pText = tfam::AnnotationTextInterationUtil::CreateTempAnnotationText(m_pView);
        opTransaction->Commit();
        return pText;
    }

    IUiView* m_pView = nullptr;
    IDocument* m_pDoc = nullptr;
};

// Covers both results of the translation: the returned code, and the flag that tells a key which
// inserts itself from one handled by its code. Letters come back with their case already settled,
// and Shift and CapsLock together cancel out.
TEST(RichTextKeyTranslationTest, TranslatesKeysWithShiftCapsLockAndTheMendedPunctuation) {
    struct Case {
        int key;
        bool shift;
        bool capsLock;
        int expected;
        bool isCharacter;
        const char* name;
    };
    // Letters, digits and control keys return a code with the flag off, while the punctuation here
    // sets the flag. Function keys run up to F24 at 135; the next one, F25, gives 0.
    const Case cases[] = {
        {Qt::Key_A, false, false, 'a', false, "a"},
        {Qt::Key_A, true, false, 'A', false, "Shift+a"},
        {Qt::Key_A, false, true, 'A', false, "a with CapsLock"},
        {Qt::Key_A, true, true, 'a', false, "Shift+a with CapsLock"},
        {Qt::Key_5, false, false, '5', false, "digit"},
        {Qt::Key_Exclam, false, false, '!', true, "exclamation mark inserts itself"},
        {Qt::Key_QuoteLeft, false, false, '`', true, "grave accent inserts itself"},
        {Qt::Key_exclamdown, false, false, 0xA1, true, "inverted exclamation mark is its own text"},
        {Qt::Key_cent, false, false, 0xA2, true, "cent sign is its own text"},
        {Qt::Key_Percent, false, false, '%', true, "percent key is a plain character"},
        {Qt::Key_Return, false, false, 13, false, "Return"},
        {Qt::Key_Enter, false, false, 13, false, "Enter"},
        {Qt::Key_Left, false, false, 37, false, "Left"},
        {Qt::Key_End, false, false, 35, false, "End"},
        {Qt::Key_F24, false, false, 135, false, "F24"},
        {Qt::Key_F25, false, false, 0, false, "F25 is outside the table"},
    };
    for (const Case& c : cases) {
        KeyboardState::SetShiftDown(c.shift);
        KeyboardState::SetCapsLock(c.capsLock);
        // Starts as the opposite of the expected value, so the check passes only if the
        // translation really writes the flag.
        bool isCharacter = !c.isCharacter;
        EXPECT_EQ(tfam::FamilyCaxaTextEditor::TranslateQtKey(c.key, isCharacter), c.expected) << c.name;
        EXPECT_EQ(isCharacter, c.isCharacter) << c.name;
    }
    // The keyboard state is shared by the whole process, so a Shift or CapsLock left on would
    // change the keys of later tests.
    KeyboardState::SetShiftDown(false);
    KeyboardState::SetCapsLock(false);
}

TEST_F(RichTextEditTest, CreateRefusesANullOrNegativeTextAndAcceptsZeroSizes) {
    tfam::IAnnotationRichText* pText = TemplateText();
    ASSERT_NE(pText, nullptr);
    // A null text gives a null editor. The check for an empty message list at the end covers this
    // call too, so the refusal must be silent.
    EXPECT_EQ(tfam::RichTextEditWidget::Create(m_pView, nullptr, Vector3d(), 100, 100, true), nullptr);
    const std::unique_ptr<tfam::RichTextEditWidget> opEditor =
        tfam::RichTextEditWidget::Create(m_pView, pText, Vector3d(), 0, 0, true);
    EXPECT_NE(opEditor, nullptr) << "a width and height of 0 pass";
    EXPECT_TRUE(DebugMessageMgr::GetDebugMessageMgr()->GetMessageTexts().empty());
}

TEST_F(RichTextEditTest, ThemeOneGivesABlackBackground) {
    tfam::IAnnotationRichText* pText = TemplateText();
    ASSERT_NE(pText, nullptr);
    for (int theme : {0, 1}) {
        // Set before the editor is created, and each theme gets an editor of its own, so the
        // background is the one chosen for that theme at creation.
        ryx::BaseUtil::setCurrentTheme(theme);
        std::unique_ptr<tfam::RichTextEditWidget> opEditor =
            tfam::RichTextEditWidget::Create(m_pView, pText, Vector3d(), 500, 500, true);
        // Create hands back the base class; the frame with its background colour is reached
        // through the derived editor.
        auto* pEditor = dynamic_cast<tfam::FamilyCaxaTextEditor*>(opEditor.get());
        ASSERT_NE(pEditor, nullptr);
        EXPECT_EQ(pEditor->GetFrame().GetBackgroundColor(), theme == 1 ? 0 : 0xFFFFFF) << "theme " << theme;
    }
    // The theme is global, so it is put back for the tests that follow, the screenshots among
    // them.
    ryx::BaseUtil::setCurrentTheme(0);
}

TEST_F(RichTextEditTest, ATypedTextIsCommittedOnceWithItsContent) {
    tfam::FamilyCaxaTextEditor* pEditor = PlaceByClick(Vector3d(100, 200, 0));
    ASSERT_NE(pEditor, nullptr);
    ASSERT_NE(pEditor->GetFormatBar(), nullptr);
    // This canvas flag is on while the editor is open and must be off again once the edit has
    // ended, which is checked further down.
    EXPECT_TRUE(m_pView->GetCanvas()->GetCanvasFlag(2));
    // Counted with the editor already open, so the one extra step expected later is what finishing
    // the edit adds, however many characters were typed.
    const int undoBefore = static_cast<int>(m_pDoc->GetUndoStepNames().size());
    Type(pEditor, QString::fromUtf8("门窗"));
    // Escape finishes the edit and keeps the text. Throwing it away goes through ActionCancelled
    // instead.
    Key(pEditor, Qt::Key_Escape);
    const std::vector<tfam::IAnnotationRichText*> texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0]->GetContent().find(L"门窗"), std::wstring::npos);
    EXPECT_TRUE(texts[0]->GetStatus()->IsVisible());
    EXPECT_EQ(static_cast<int>(m_pDoc->GetUndoStepNames().size()), undoBefore + 1) << "one commit per edit";
    EXPECT_FALSE(m_pView->GetCanvas()->GetCanvasFlag(2));
    ASSERT_NE(Tool(), nullptr) << "create mode starts over";
    EXPECT_FALSE(pEditor->isVisible()) << "the editor closed";
    EXPECT_FALSE(Tool()->HasTransaction());
}

// Finishing without any typing must not leave an empty text in the document. The tool has to drop
// its transaction as well, or the next placement could not begin cleanly.
TEST_F(RichTextEditTest, AnEmptiedNewTextIsDeletedAndTheToolStartsOver) {
    tfam::FamilyCaxaTextEditor* pEditor = PlaceByClick(Vector3d(100, 200, 0));
    ASSERT_NE(pEditor, nullptr);
    Key(pEditor, Qt::Key_Escape);
    EXPECT_TRUE(Texts().empty());
    ASSERT_NE(Tool(), nullptr);
    EXPECT_FALSE(Tool()->HasTransaction());
    EXPECT_NE(PlaceByClick(Vector3d(300, 200, 0)), nullptr) << "the next text can be placed";
}

TEST_F(RichTextEditTest, ASecondClickOnlyEndsTheEdit) {
    tfam::FamilyCaxaTextEditor* pEditor = PlaceByClick(Vector3d(100, 200, 0));
    ASSERT_NE(pEditor, nullptr);
    Type(pEditor, QStringLiteral("ab"));
    // Far from the first point, so the click lands outside the editor. It is used up by ending the
    // edit: the typed text is kept, and no editor opens at the new point.
    ViewInput::Press(m_pView, Vector3d(5000, 5000, 0));
    ViewInput::Release(m_pView, Vector3d(5000, 5000, 0));
    Flush();
    EXPECT_EQ(Texts().size(), 1u);
    ASSERT_NE(Tool(), nullptr);
    EXPECT_EQ(Tool()->GetEditor(), nullptr) << "no second text was started";
}

TEST_F(RichTextEditTest, CancelRollsBackAndShowsTheText) {
    tfam::FamilyCaxaTextEditor* pEditor = PlaceByClick(Vector3d(100, 200, 0));
    ASSERT_NE(pEditor, nullptr);
    Type(pEditor, QStringLiteral("x"));
    // Called directly because the Escape key would commit. The text was created in the edit's own
    // transaction, so the rollback removes the element itself and not just the typed letter.
    Tool()->ActionCancelled();
    Flush();
    EXPECT_TRUE(Texts().empty()) << "the creation was rolled back";
}

TEST_F(RichTextEditTest, HotKeysAreClearedWhileTheToolRuns) {
    ASSERT_TRUE(Run(L"zmTestDrawingTextEditCmd"));
    // The receivers answer by writing to this object, and the flags are read right after sending.
    // Both must be false: the letter neither triggers a hot key nor goes on to the action, which
    // leaves it free for typing.
    ryx::HotkeysEventArgs args('A');
    ryx::NotificationCenter::get()->send(ryx::NotificationCenter::HotkeysChannel, &args);
    EXPECT_FALSE(args.m_bTriggerHotkey);
    EXPECT_FALSE(args.m_bPassToAction);
}

TEST_F(RichTextEditTest, AnExclamationKeyAndAControlLetter) {
    tfam::FamilyCaxaTextEditor* pEditor = PlaceByClick(Vector3d(100, 200, 0));
    ASSERT_NE(pEditor, nullptr);
    Key(pEditor, Qt::Key_Exclam, Qt::NoModifier, QStringLiteral("!"));
    // Sent without any text, as a control combination. The plain text checked below must not gain
    // a d from it.
    Key(pEditor, Qt::Key_D, Qt::ControlModifier);
    Key(pEditor, Qt::Key_Percent, Qt::NoModifier, QStringLiteral("%"));
    EXPECT_EQ(pEditor->GetDbText()->GetPlainText(), L"!%") << "Ctrl+D types nothing, the % key is plain";
}

// The anchor is the upper left corner of the dragged rectangle, measured along the right and up
// directions, whichever corner the drag started from. Pressing at (100, 100) and releasing at
// (300, 200) takes x from the press and y from the release, giving (100, 200).
TEST_F(RichTextEditTest, ADragAnchorsByItsDirection) {
    const Vector3d right(1, 0, 0), up(0, 1, 0);
    struct Case {
        Vector3d release;
        Vector3d anchor;
        const char* name;
    };
    const Vector3d press(100, 100, 0);
    const Case cases[] = {
        {{300, 200, 0}, {100, 200, 0}, "right and up: press moved up"},
        {{300, 0, 0}, {100, 100, 0}, "right and down: press"},
        {{0, 200, 0}, {0, 200, 0}, "left and up: release"},
        {{0, 0, 0}, {0, 100, 0}, "left and down: press moved left"},
    };
    for (const Case& c : cases) {
        // The call also fills in the width and height, but only the anchor is compared here.
        double width = 0, height = 0;
        const Vector3d anchor = tfam::DrawingTextEditAction::DragAnchor(press, c.release, right, up, width, height);
        EXPECT_TRUE(Vector3dUtils::IsEqual(anchor, c.anchor, 1e-9)) << c.name;
    }
}

TEST_F(RichTextEditTest, ADragPlacesAWrappingTextAndRemovesItsRubberBand) {
    ASSERT_TRUE(Run(L"zmTestDrawingTextEditCmd"));
    // The rubber band appears with the first move after the press. Later moves must reshape that
    // same element, which the unchanged id shows, so a long drag does not fill the document with
    // rectangles.
    ViewInput::Press(m_pView, Vector3d(0, 0, 0));
    ViewInput::MovePoint(m_pView, Vector3d(1000, -500, 0));
    ASSERT_NE(Tool(), nullptr);
    const ElementId band = Tool()->GetRectangleId();
    EXPECT_TRUE(band.IsValid());
    ViewInput::MovePoint(m_pView, Vector3d(2000, -800, 0));
    EXPECT_EQ(Tool()->GetRectangleId(), band) << "one rubber band, reshaped";
    ViewInput::Release(m_pView, Vector3d(2000, -800, 0));
    Flush();
    // The band is a document element, so it has to be gone once the button is released, or it
    // would stay in the plan beside the text.
    EXPECT_EQ(m_pDoc->GetElement(band), nullptr);
    ASSERT_NE(Tool()->GetText(), nullptr);
    EXPECT_FALSE(Tool()->GetText()->IsFit()) << "a drag wraps";
}

TEST_F(RichTextEditTest, ModifyWithANonTextSelectedRunsNothing) {
    IModelView* pPlan = m_pView->GetModelView();
    // The plan's own view element is selected, which is valid but not a text. The command must
    // then report a warning and start no tool.
    ISelection::Get()->Add(pPlan->GetElementId());
    Run(L"richText.modify");
    EXPECT_EQ(Tool(), nullptr) << "no rich-text tool runs";
    EXPECT_TRUE(HasWarning(L"pText不应该为空"));
}

TEST_F(RichTextEditTest, AJournalTypesFormatsAndFinishesAnEdit) {
    // Shift+Home selects the typed text so that the panel line formats it; without a selection the
    // bold code would not be put on those characters. The first Escape ends the edit, and create
    // mode starts over, which is why a second one follows.
    const fixtures::Replay replay = fixtures::PlayJournal(LR"(command zmTestDrawingTextEditCmd
point 100 200 0
input-method 门窗
key Shift+Home
panel TextEditBarDlg TextBoldId=click ChnFontId=黑体 TextRowSpace=1.5
key Escape
key Escape
print recorded-commands
)", L".");
    // A failed line of 0 means the journal ran to its end. This is asserted first, since the
    // checks below mean nothing after a broken replay.
    ASSERT_EQ(replay.failedLine, 0) << replay.error << replay.out;
    const std::vector<tfam::IAnnotationRichText*> texts = Texts();
    ASSERT_EQ(texts.size(), 1u) << replay.out;
    EXPECT_EQ(texts[0]->GetPlainText(), L"门窗");
    EXPECT_NE(texts[0]->GetContent().find(L"\\W700;"), std::wstring::npos) << "bold by the bar";
    // The recorded command must carry the text's content as an argument, which is what the next
    // test feeds back in.
    EXPECT_NE(replay.out.find("InitTextCadString"), std::string::npos) << replay.out;
}

TEST_F(RichTextEditTest, ARecordedModifyLineReplaysToTheSameContent) {
    // The content holds two backslashes between the first characters, which is the code for a
    // single literal one. The doubling below makes four of them, replay turns these back into two,
    // and the plain text shows one. The \P becomes a line break, and the weight code does not show
    // in plain text.
    const std::wstring content = L"\\W700;粗\\\\体\\P第二行";
    // Written as the recorder writes it: inside quotes each backslash doubled.
    std::wstring quoted;
    for (wchar_t c : content) quoted += c == L'\\' ? std::wstring(L"\\\\") : std::wstring(1, c);
    // No typing line follows the command: the text comes from the argument alone, the point places
    // it and Escape finishes.
    const fixtures::Replay replay = fixtures::PlayJournal(L"command richText.modify \"InitTextCadString=" + quoted +
                                                              L"\"\npoint 100 200 0\nkey Escape\nkey Escape\n",
                                                          L".");
    ASSERT_EQ(replay.failedLine, 0) << replay.error << replay.out;
    const std::vector<tfam::IAnnotationRichText*> texts = Texts();
    ASSERT_EQ(texts.size(), 1u) << replay.out;
    EXPECT_EQ(texts[0]->GetPlainText(), L"粗\\体\n第二行");
}

TEST_F(RichTextEditTest, ScreenshotsOfTheEditorAndItsBar) {
    fixtures::ScreenshotFont font;
    tfam::FamilyCaxaTextEditor* pEditor = PlaceByClick(Vector3d(-3000, 1500, 0));
    ASSERT_NE(pEditor, nullptr);
    tfam::FamilyTextEditBarDialog* pBar = pEditor->GetFormatBar();
    ASSERT_NE(pBar, nullptr);
    Type(pEditor, QString::fromUtf8("门窗说明 Note"));
    // Shift is set in KeyboardState as well as in the event, so that every reader of the modifier
    // agrees and Home extends the selection instead of just moving the caret. It is released right
    // after, or the next keys would count as shifted.
    KeyboardState::SetShiftDown(true);
    Key(pEditor, Qt::Key_Home, Qt::ShiftModifier);
    KeyboardState::SetShiftDown(false);
    pBar->findChild<QAbstractButton*>(QStringLiteral("TextBoldId"))->click();
    pBar->findChild<QComboBox*>(QStringLiteral("ChnFontId"))->setCurrentText(QString::fromUtf8("黑体"));
    Flush();
    // The answer has to be waiting before the click, because the click opens the colour dialog,
    // which takes its result from this queue.
    CommonDialogAnswers::QueueColorAnswer(true, Color(190, 30, 30, 255));
    pBar->findChild<QAbstractButton*>(QStringLiteral("TextColorId"))->click();
    pBar->findChild<QAbstractButton*>(QStringLiteral("HorizontalAlignMiddle"))->click();
    Flush();
    // End drops the selection, so the next text is added behind the formatted part and does not
    // replace it.
    Key(pEditor, Qt::Key_End);
    Type(pEditor, QString::fromUtf8("：宽 900"));
    ASSERT_NE(pEditor->GetDbText()->GetPlainText().find(L"宽 900"), std::wstring::npos);
    QWidget* pViewWidget = UiViewWidget(m_pView);
    // The rectangle encloses both the editor and the bar with a margin of 12 pixels on each side.
    // Their geometries are used as positions in the view widget, which is the one grabbed.
    const QRect area = pEditor->geometry().united(pBar->geometry()).adjusted(-12, -12, 12, 12);
    fixtures::SaveOrCheckScreenshot(pViewWidget->grab(area).toImage(), "rich-text-editor.png");
    fixtures::SaveOrCheckScreenshot(pBar->grab().toImage(), "format-bar.png");
}

TEST(RichTextFormatBarTest, ReadsHeightTextsInMillimetresWithOneDecimal) {
    struct Case {
        const char* text;
        double height;
        const char* written;
    };
    // Values are cut down to the next lower tenth, not rounded to the nearest: 2.34 gives 2.3, but
    // -2.34 gives -2.4. Only a bare number or one followed by mm is read; "5m" and an empty text
    // give 0. The written text is always the normalised form with one decimal and the unit.
    const Case cases[] = {{"2.34", 2.3, "2.3 mm"}, {"7", 7.0, "7.0 mm"}, {"5m", 0, "0.0 mm"},
                          {"-2.34", -2.4, "-2.4 mm"}, {"3.5 mm", 3.5, "3.5 mm"}, {"", 0, "0.0 mm"}};
    for (const Case& c : cases) {
        QString written;
        EXPECT_DOUBLE_EQ(tfam::FamilyTextEditBarDialog::ReadHeightText(QString::fromUtf8(c.text), written), c.height)
            << c.text;
        EXPECT_EQ(written.toStdString(), c.written) << c.text;
    }
}

TEST_F(RichTextEditTest, TheBarsControlsStandAtTheirPlaces) {
    tfam::FamilyCaxaTextEditor* pEditor = PlaceByClick(Vector3d(100, 200, 0));
    ASSERT_NE(pEditor, nullptr);
    tfam::FamilyTextEditBarDialog* pBar = pEditor->GetFormatBar();
    ASSERT_NE(pBar, nullptr);
    EXPECT_EQ(pBar->size(), QSize(420, 64));
    // QRect::bottom is the last row inside the rectangle, so adding 1 gives the first row below
    // the bar, where the editor must start.
    EXPECT_EQ(pBar->geometry().bottom() + 1, pEditor->geometry().top()) << "the bar sits on the editor";
    struct Case {
        const char* name;
        QRect geometry;
    };
    // Each geometry is x, y, width and height inside the 420 by 64 bar. The controls form two rows
    // at y 6 and y 38, and the rightmost ones end at 342 + 70 = 412, leaving 8 pixels. Moving a
    // control in the bar means changing its entry here.
    const Case cases[] = {{"FontId", {58, 6, 100, 20}},          {"ChnFontId", {212, 6, 100, 20}},
                          {"TextHeightId", {342, 6, 70, 20}},    {"TextBoldId", {8, 38, 24, 20}},
                          {"TextItalicId", {42, 38, 24, 20}},    {"TextUnderLineId", {76, 38, 24, 20}},
                          {"TextColorId", {110, 38, 24, 20}},    {"HorizontalAlignLeft", {204, 38, 24, 20}},
                          {"HorizontalAlignMiddle", {238, 38, 24, 20}}, {"HorizontalAlignRight", {272, 38, 24, 20}},
                          {"TextRowSpace", {342, 38, 70, 20}}};
    for (const Case& c : cases) {
        QWidget* pControl = pBar->findChild<QWidget*>(QString::fromLatin1(c.name));
        ASSERT_NE(pControl, nullptr) << c.name;
        EXPECT_EQ(pControl->geometry(), c.geometry) << c.name;
    }
    // Building the controls again adds one more label, then stops at the first box.
    pBar->InitTextEditBarDialog();
    EXPECT_TRUE(HasWarning(L"对话框已经添加了控件FontId"));
    EXPECT_TRUE(HasWarning(L"pFontComboBox为空"));
}

TEST_F(RichTextEditTest, TheBarSendsColoursAsTheLibraryTakesThem) {
    tfam::FamilyCaxaTextEditor* pEditor = PlaceByClick(Vector3d(100, 200, 0));
    ASSERT_NE(pEditor, nullptr);
    Type(pEditor, QStringLiteral("abc"));
    struct Case {
        bool smart;
        Color chosen;
        int sent;
        const char* name;
    };
    // White is sent with blue lowered to 254 and black with blue raised to 1, which is 65536, the
    // same values the style colours get. The smart answer sends the automatic colour, so the
    // colour in that row is unused.
    const Case cases[] = {{false, Color(255, 255, 255, 255), 255 + 255 * 256 + 254 * 65536, "white"},
                          {false, Color(0, 0, 0, 255), 65536, "black"},
                          {true, Color(), 0x20ffffff, "smart"}};
    QAbstractButton* pColor = pEditor->GetFormatBar()->findChild<QAbstractButton*>(QStringLiteral("TextColorId"));
    ASSERT_NE(pColor, nullptr);
    for (const Case& c : cases) {
        // The whole text is selected before each click, so every case recolours all three letters
        // and overwrites the colour of the case before.
        pEditor->GetSelection()->SelectAll();
        if (c.smart) CommonDialogAnswers::QueueSmartColorAnswer();
        else CommonDialogAnswers::QueueColorAnswer(true, c.chosen);
        pColor->click();
        Flush();
        // Selected again before reading, so the attribute is that of the whole text whatever the
        // click did to the selection.
        pEditor->GetSelection()->SelectAll();
        EXPECT_EQ(pEditor->GetSelection()->GetSelAttrib().Get(CXA_COLOR).toInt(), c.sent) << c.name;
    }
}

}  // namespace
