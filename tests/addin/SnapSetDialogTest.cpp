// The snap settings dialog, offscreen, and its command.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

#include "Commands/CmdSnapSet.h"
#include "ShellFixture.h"
#include "ui/SnapSetDialog.h"
#include "ui/ui_SnapSetDialog.h"
#include "vexa/ActionBase.h"
#include "vexa/ActionManager.h"
#include "vexa/SnapSettings.h"
#include "vexa/TitleBar.h"
#include "vexa/Ui.h"

using namespace vexa;

namespace {

std::string S(const QString& text) { return text.toStdString(); }

// The nine kinds in the order of the form.
std::vector<QCheckBox*> Kinds(const Ui::SnapSetDialog& ui) {
    return {ui.checkBox_end,    ui.checkBox_perpecular, ui.checkBox_horver,   ui.checkBox_centerpoint,
            ui.checkBox_tange,  ui.checkBox_online,     ui.checkBox_center,   ui.checkBox_quadrant,
            ui.checkBox_intersectpoint};
}

// The tests fill the global snap settings, build a dialog, work its widgets through GetForm and
// look at the settings again. The dialog reads the global object when it is built, so the settings
// have to be in place first. The dialog tests click buttons directly without running the dialog;
// the command tests queue their answers beforehand, since the modal run happens inside
// ExecuteCommand.
class SnapSetDialogTest : public HostTest {
protected:
    static ISnapSettings* Settings() { return ISnapSettings::GetGlobalSnapSettings(); }
    // Settings unlike the defaults in every field.
    static void SetUserSettings() {
        // The global object is changed in place. In the order of Snapshot these values give
        // "000100010110 7 L250 L2.5 A60 A7.5"; expected strings further down build on that, and on
        // the angle increments being off at the start.
        ISnapSettings* p = Settings();
        p->SetSnapDisabled(false);
        p->SetEndPointSnap(false);
        p->SetMidPointSnap(false);
        p->SetNearestPointSnap(true);
        p->SetHorizontalVerticalSnap(false);
        p->SetPerpendicularSnap(false);
        p->SetIntersectionSnap(false);
        p->SetQuadrantSnap(true);
        p->SetCenterSnap(false);
        p->SetTangentSnap(true);
        p->SetLengthIncrementSnap(true);
        p->SetAngleIncrementSnap(false);
        p->SetSnapDistance(7);
        p->SetLengthIncrements({250, 2.5});
        p->SetAngleIncrements({60, 7.5});
    }
    // Packs the settings into one comparable string: twelve digits for the flags, the distance,
    // then the two lists. One comparison thus shows a half-written state. The digits are read by
    // position: the first is the switch that turns snapping off, the last two are the length and
    // angle increments.
    static std::string Snapshot(const ISnapSettings& s) {
        std::string text;
        for (bool b : {s.GetSnapDisabled(), s.GetEndPointSnap(), s.GetMidPointSnap(), s.GetNearestPointSnap(),
                       s.GetHorizontalVerticalSnap(), s.GetPerpendicularSnap(), s.GetIntersectionSnap(),
                       s.GetQuadrantSnap(), s.GetCenterSnap(), s.GetTangentSnap(), s.GetLengthIncrementSnap(),
                       s.GetAngleIncrementSnap()})
            text += b ? '1' : '0';
        text += " " + std::to_string(s.GetSnapDistance());
        for (double v : s.GetLengthIncrements()) text += " L" + S(QString::number(v));
        for (double v : s.GetAngleIncrements()) text += " A" + S(QString::number(v));
        return text;
    }
    static std::string DefaultSnapshot() {
        // A copy is restored, not the global object. Otherwise this call would itself bring the
        // global settings to the defaults, and a comparison with them could pass whatever the
        // dialog had written.
        ISnapSettings defaults = *Settings();
        defaults.RestoreDefaults();
        return Snapshot(defaults);
    }
};

}  // namespace

TEST_F(SnapSetDialogTest, ListsShowSixSignificantDigitsJoinedBySemicolons) {
    SnapSetDialog dialog;
    struct Case {
        std::vector<double> values;
        const char* text;
    };
    // 1234567 needs seven digits and so turns into 1.23457e+06, while 3.14159265 is rounded to
    // 3.14159. An empty list gives an empty field with no separator. The setters only format: -2
    // and 0 are shown here although OK refuses a length that is zero or negative.
    const Case cases[] = {
        {{90, 45, 30}, "90 ; 45 ; 30"}, {{0.5}, "0.5"},          {{1234567}, "1.23457e+06"},
        {{}, ""},                      {{3.14159265}, "3.14159"}, {{-2, 0}, "-2 ; 0"},
    };
    for (const Case& c : cases) {
        std::vector<double> values = c.values;
        dialog.SetAngleValue(values);
        EXPECT_EQ(S(dialog.GetForm()->lineEdit_Degree->text()), c.text);
        dialog.SetLengthValue(values);
        EXPECT_EQ(S(dialog.GetForm()->lineEdit_Length->text()), c.text);
    }
}

TEST_F(SnapSetDialogTest, OpensWithTheGlobalSettings) {
    SetUserSettings();
    SnapSetDialog dialog;
    const Ui::SnapSetDialog& ui = *dialog.GetForm();
    std::string kinds;
    for (QCheckBox* pBox : Kinds(ui)) kinds += pBox->isChecked() ? '1' : '0';
    // end, perpendicular, horizontal-vertical, mid, tangent, nearest, centre, quadrant, intersection
    EXPECT_EQ(kinds, "000011010");
    EXPECT_FALSE(ui.checkBox_closesnap->isChecked());
    EXPECT_EQ(S(ui.lineEdit_snapDistance->text()), "7");
    EXPECT_TRUE(ui.checkBox_Length->isChecked());
    EXPECT_FALSE(ui.checkBox_Degree->isChecked());
    EXPECT_EQ(S(ui.lineEdit_Length->text()), "250 ; 2.5");
    EXPECT_EQ(S(ui.lineEdit_Degree->text()), "60 ; 7.5");
    EXPECT_TRUE(ui.lineEdit_Length->isEnabled());
    EXPECT_FALSE(ui.lineEdit_Degree->isEnabled());
}

TEST_F(SnapSetDialogTest, EnableRules) {
    struct Case {
        const char* name;
        bool snapOff, lengthOn, angleOn;
        bool kindsEnabled, lengthEditEnabled, angleEditEnabled;
    };
    // The first flag turns snapping off, so the last row has both increments on and still expects
    // both fields disabled: a field needs snapping on and its own box ticked.
    const Case cases[] = {
        {"snapping on, both increments on", false, true, true, true, true, true},
        {"snapping on, length off", false, false, true, true, false, true},
        {"snapping on, both off", false, false, false, true, false, false},
        {"snapping off", true, true, true, false, false, false},
    };
    for (const Case& c : cases) {
        Settings()->SetSnapDisabled(c.snapOff);
        Settings()->SetLengthIncrementSnap(c.lengthOn);
        Settings()->SetAngleIncrementSnap(c.angleOn);
        SnapSetDialog dialog;
        const Ui::SnapSetDialog& ui = *dialog.GetForm();
        // These widgets follow the snapping switch alone. The two increment boxes are among them
        // and stay usable when unticked, or an increment could not be turned on again.
        for (QWidget* pWidget : std::vector<QWidget*>{ui.checkBox_end, ui.checkBox_intersectpoint, ui.pushButton_selAll,
                                                      ui.pushButton_deselall, ui.lineEdit_snapDistance,
                                                      ui.checkBox_Length, ui.checkBox_Degree})
            EXPECT_EQ(pWidget->isEnabled(), c.kindsEnabled) << c.name << " " << S(pWidget->objectName());
        EXPECT_EQ(ui.lineEdit_Length->isEnabled(), c.lengthEditEnabled) << c.name;
        EXPECT_EQ(ui.lineEdit_Degree->isEnabled(), c.angleEditEnabled) << c.name;
        // These do not depend on the switch: checkBox_closesnap must stay clickable to turn
        // snapping on again, and the defaults, OK and cancel buttons must work in either state.
        for (QWidget* pWidget : std::vector<QWidget*>{ui.checkBox_closesnap, ui.pushButton_AnnoDefault, ui.pushButton_Ok,
                                                      ui.pushButton_Cancel, ui.groupBox, ui.label_3})
            EXPECT_TRUE(pWidget->isEnabled()) << c.name << " " << S(pWidget->objectName());
    }

    // Clicking follows the same rules.
    Settings()->RestoreDefaults();
    Settings()->SetLengthIncrementSnap(false);
    SnapSetDialog dialog;
    Ui::SnapSetDialog& ui = *dialog.GetForm();
    EXPECT_FALSE(ui.lineEdit_Length->isEnabled());
    ui.checkBox_Length->click();
    EXPECT_TRUE(ui.lineEdit_Length->isEnabled());
    // Closing the snapping disables the field without clearing the length box: after the second
    // click the field is enabled again with no further click on checkBox_Length.
    ui.checkBox_closesnap->click();
    EXPECT_FALSE(ui.lineEdit_Length->isEnabled());
    EXPECT_FALSE(ui.checkBox_tange->isEnabled());
    ui.checkBox_closesnap->click();
    EXPECT_TRUE(ui.lineEdit_Length->isEnabled());
    EXPECT_TRUE(ui.checkBox_tange->isEnabled());
}

TEST_F(SnapSetDialogTest, SelectAllAndNoneTouchOnlyTheNineKinds) {
    Settings()->SetLengthIncrementSnap(true);
    SnapSetDialog dialog;
    Ui::SnapSetDialog& ui = *dialog.GetForm();
    // Selecting all comes first, so that selecting none finds nine ticked boxes to clear.
    for (bool all : {true, false}) {
        (all ? ui.pushButton_selAll : ui.pushButton_deselall)->click();
        for (QCheckBox* pBox : Kinds(ui)) EXPECT_EQ(pBox->isChecked(), all) << S(pBox->objectName());
        EXPECT_FALSE(ui.checkBox_closesnap->isChecked());
        EXPECT_TRUE(ui.checkBox_Length->isChecked());
        EXPECT_EQ(ui.checkBox_Degree->isChecked(), Settings()->GetAngleIncrementSnap());
    }
}

TEST_F(SnapSetDialogTest, OkChecksEveryEntryAndWritesNothingWhenOneIsWrong) {
    struct Case {
        const char* name;
        const char* distance;
        const char* lengths;
        const char* angles;
        const wchar_t* message;  // null: accepted
        const char* written;     // the settings after OK, when accepted
    };
    const Case cases[] = {
        {"blanks around numbers", " 15 ", "5;10", " 90 ; 45 ", nullptr, "15 L10 L5 A90 A45"},
        {"a repeated value", "3", "2 ; 2", "30", nullptr, "3 L2 L2 A30"},
        {"a distance that is no number", "abc", "5", "90", L"捕捉距离非法输入", nullptr},
        {"a distance that is not whole", "12.5", "5", "90", L"捕捉距离非法输入", nullptr},
        {"an empty distance", "", "5", "90", L"捕捉距离非法输入", nullptr},
        {"a zero distance", "0", "5", "90", L"捕捉距离非法输入", nullptr},
        {"a negative distance", "-4", "5", "90", L"捕捉距离非法输入", nullptr},
        {"an empty angle list", "10", "5", "", L"角度增量捕捉非法输入", nullptr},
        {"a trailing semicolon", "10", "5", "45;", L"角度增量捕捉非法输入", nullptr},
        {"a doubled semicolon", "10", "5;;10", "45", L"长度增量捕捉非法输入", nullptr},
        {"both lists wrong: the angles are named", "10", "x", "y", L"角度增量捕捉非法输入", nullptr},
        {"a zero length", "10", "0", "45", L"长度增量捕捉非法输入", nullptr},
        {"a negative length", "10", "-5", "45", L"长度增量捕捉非法输入", nullptr},
        {"a negative angle", "10", "5", "-45", L"角度增量捕捉非法输入", nullptr},
        {"an infinite angle", "10", "5", "inf", L"角度增量捕捉非法输入", nullptr},
        {"not a number", "10", "nan", "45", L"长度增量捕捉非法输入", nullptr},
    };
    for (const Case& c : cases) {
        // Each case needs an empty message box list, or the box of the case before would count in
        // boxes.size().
        Testing::ResetHostState();
        SetUserSettings();
        const std::string before = Snapshot(*Settings());
        SnapSetDialog dialog;
        // A dialog that is still open and a rejected one both give 0 from result(), so the
        // finished signal is what tells that a refused entry left the dialog open.
        QSignalSpy finished(&dialog, &QDialog::finished);
        Ui::SnapSetDialog& ui = *dialog.GetForm();
        ui.lineEdit_snapDistance->setText(QString::fromUtf8(c.distance));
        ui.lineEdit_Length->setText(QString::fromUtf8(c.lengths));
        ui.checkBox_Degree->click();  // on, so that the angle list can be typed into
        ui.lineEdit_Degree->setText(QString::fromUtf8(c.angles));
        ui.pushButton_Ok->click();
        const std::vector<MessageBoxRecord>& boxes = Testing::GetMessageBoxes();
        if (c.message) {
            // Has to stop the test on failure, since boxes[0] is read next and does not exist when
            // no message came.
            ASSERT_EQ(boxes.size(), 1u) << c.name;
            EXPECT_EQ(boxes[0].title, L"错误") << c.name;
            EXPECT_EQ(boxes[0].text, c.message) << c.name;
            EXPECT_EQ(boxes[0].buttons, 1) << c.name;
            // A refusal leaves no partial write: with a valid distance of 10 and an empty angle
            // list, the stored distance is still 7.
            EXPECT_EQ(Snapshot(*Settings()), before) << c.name;
            EXPECT_EQ(finished.count(), 0) << c.name << ": the dialog stays open";
            EXPECT_EQ(S(ui.lineEdit_Length->text()), c.lengths) << c.name << ": the entry stays";
        } else {
            EXPECT_TRUE(boxes.empty()) << c.name;
            EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.name;
            // These are the flags of SetUserSettings with the last digit turned on by the click on
            // checkBox_Degree: 000100010110 becomes 000100010111.
            EXPECT_EQ(Snapshot(*Settings()), "000100010111 " + std::string(c.written)) << c.name;
        }
    }
}

TEST_F(SnapSetDialogTest, WithSnappingOffOkStillWritesEverySetting) {
    SetUserSettings();
    SnapSetDialog dialog;
    Ui::SnapSetDialog& ui = *dialog.GetForm();
    // The kinds are selected before snapping is closed, because click does nothing on a disabled
    // button and closing disables this one.
    ui.pushButton_selAll->click();
    ui.lineEdit_snapDistance->setText(QStringLiteral("12"));
    ui.checkBox_closesnap->click();
    ASSERT_FALSE(ui.lineEdit_snapDistance->isEnabled());
    ui.pushButton_Ok->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Read by position: 1 for snapping off, nine kinds selected, length increments on, angle
    // increments off. The distance typed before closing is written too, and so is the angle list,
    // although its increment is off.
    EXPECT_EQ(Snapshot(*Settings()), "111111111110 12 L250 L2.5 A60 A7.5");
}

TEST_F(SnapSetDialogTest, RestoringDefaultsShowsThemAndOnlyOkWritesThem) {
    // Both runs begin alike and differ in the last button only: after cancel the user settings
    // must still be there, after OK the defaults.
    for (bool confirm : {false, true}) {
        SetUserSettings();
        const std::string user = Snapshot(*Settings());
        SnapSetDialog dialog;
        Ui::SnapSetDialog& ui = *dialog.GetForm();
        ui.pushButton_AnnoDefault->click();
        EXPECT_EQ(Snapshot(*Settings()), user) << "restoring only shows the defaults";
        ISnapSettings defaults = *Settings();
        defaults.RestoreDefaults();
        EXPECT_EQ(ui.lineEdit_snapDistance->text().toInt(), defaults.GetSnapDistance());
        EXPECT_EQ(ui.checkBox_end->isChecked(), defaults.GetEndPointSnap());
        EXPECT_EQ(ui.lineEdit_Length->isEnabled(), defaults.GetLengthIncrementSnap());
        auto joined = [](const std::vector<double>& values) {
            QStringList parts;
            for (double v : values) parts << QString::number(v);
            return S(parts.join(QString::fromUtf8(" ; ")));
        };
        EXPECT_EQ(S(ui.lineEdit_Degree->text()), joined(defaults.GetAngleIncrements()));
        EXPECT_EQ(S(ui.lineEdit_Length->text()), joined(defaults.GetLengthIncrements()));
        (confirm ? ui.pushButton_Ok : ui.pushButton_Cancel)->click();
        EXPECT_EQ(dialog.result(), confirm ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(Snapshot(*Settings()), confirm ? DefaultSnapshot() : user) << confirm;
    }
}

TEST_F(SnapSetDialogTest, FramelessWithTheHostTitleBar) {
    // The translations have to be in the table while the dialog is built, for that is when it
    // takes its texts; those stay translated after the table is cleared. Texts without a
    // translation, such as 全不选, keep their Chinese form.
    TranslatorManager::Get()->SetTranslation(L"CarvelUiPlatform", L"捕捉设置", L"Snap settings");
    TranslatorManager::Get()->SetTranslation(L"CarvelUiPlatform", L"全选", L"All");
    SnapSetDialog dialog;
    TranslatorManager::Get()->ClearTable();
    Ui::SnapSetDialog& ui = *dialog.GetForm();
    EXPECT_EQ(S(dialog.objectName()), "SnapSetDialog");
    EXPECT_EQ(dialog.size(), QSize(340, 494));
    EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(dialog.property("use_trax_title").toBool());
    EXPECT_EQ(dialog.styleSheet(), ZmStyleSheetHelper::Instance()->GetStyleData(QStringLiteral("new_trax")));
    EXPECT_EQ(S(dialog.windowTitle()), "Snap settings");
    ZmTitleBar* pTitle = dialog.findChild<ZmTitleBar*>(QStringLiteral("trax_title"));
    ASSERT_EQ(pTitle, ui.trax_title);
    EXPECT_EQ(S(pTitle->text()), "Snap settings");
    // The check uses isHidden and not isVisible: the dialog is not shown here, so isVisible would
    // be false for the close button as well.
    for (const char* hidden : {"trax_title_icon", "trax_title_min", "trax_title_max"})
        EXPECT_TRUE(pTitle->findChild<QWidget*>(QString::fromLatin1(hidden))->isHidden()) << hidden;
    EXPECT_FALSE(pTitle->findChild<QWidget*>(QStringLiteral("trax_title_close"))->isHidden());
    EXPECT_EQ(S(ui.pushButton_selAll->text()), "All");

    struct Case {
        QAbstractButton* pButton;
        const char* text;
    };
    const Case texts[] = {
        {ui.checkBox_closesnap, "关闭捕捉"}, {ui.checkBox_perpecular, "垂足"},     {ui.checkBox_horver, "画线垂直水平"},
        {ui.checkBox_online, "最近点"},      {ui.checkBox_Length, "长度增量捕捉"}, {ui.checkBox_Degree, "角度增量捕捉（单位：度））"},
        {ui.pushButton_deselall, "全不选"},  {ui.pushButton_AnnoDefault, "恢复默认值"}, {ui.pushButton_Ok, "确定"},
        {ui.pushButton_Cancel, "取消"},
    };
    for (const Case& c : texts) EXPECT_EQ(S(c.pButton->text()), c.text);
    EXPECT_EQ(S(ui.groupBox_AnnoSnap->title()), "捕捉增量");
    EXPECT_EQ(S(ui.label_4->text()), "像素");
    EXPECT_EQ(ui.pushButton_Ok->font().family(), QStringLiteral("微软雅黑"));
    EXPECT_EQ(ui.pushButton_Ok->font().pointSize(), 9);

    const QPoint start = dialog.pos();
    // Only the second point moves the dialog: it is an offset added to the position. With (12, -3)
    // the dialog goes 12 to the right and 3 up, and (500, 500) has no effect on the result.
    emit pTitle->moveRequested(QPoint(500, 500), QPoint(12, -3));
    EXPECT_EQ(dialog.pos(), start + QPoint(12, -3));
    QSignalSpy rejected(&dialog, &QDialog::rejected);
    emit pTitle->closeRequested();
    EXPECT_EQ(rejected.count(), 1);
}

TEST_F(SnapSetDialogTest, TheCommandRunsTheDialogAndLeavesRunningToolsInPlace) {
    auto f = Testing::CreateDocumentWithView(L"doc", L"QDVI_BaseLevel", 1, L"plan");
    IUiDocumentViewManager::Get()->ActivateUiView(f.pUiView);
    // A running tool to be kept: the command does not ask for running actions to be popped, so the
    // count must still be 1 after it.
    IActionManager::Get()->StartAction(NewOwnerPtr<ActionBase>());
    ICommand* pCommand = ICommandManager::Get()->GetCommand(L"zmSnapSettingCmd");
    ASSERT_NE(pCommand, nullptr);
    EXPECT_TRUE(pCommand->IsEnabled());
    EXPECT_TRUE(pCommand->IsVisible());
    EXPECT_FALSE(pCommand->ShouldPopExistingActionsBeforeExecution());

    // Both answers are queued before the command runs, because ExecuteCommand returns only after
    // the dialog is closed. They are used in order: "x" is refused with a message, and the dialog,
    // still open, takes "20".
    Testing::QueueDialogAnswer({L"SnapSetDialog", {{L"lineEdit_snapDistance", L"x"}}, L"pushButton_Ok"});
    Testing::QueueDialogAnswer({L"SnapSetDialog", {{L"lineEdit_snapDistance", L"20"}, {L"checkBox_tange", L"true"}}, L"pushButton_Ok"});
    ASSERT_TRUE(ICommandManager::Get()->ExecuteCommand(L"zmSnapSettingCmd", {{L"ignored", L"1"}}));
    EXPECT_EQ(Settings()->GetSnapDistance(), 20);
    EXPECT_TRUE(Settings()->GetTangentSnap());
    ASSERT_EQ(Testing::GetMessageBoxes().size(), 1u);
    EXPECT_EQ(Testing::GetMessageBoxes()[0].text, L"捕捉距离非法输入");
    ASSERT_EQ(Testing::GetModalDialogs().size(), 1u);
    // One dialog with two answers used shows that the refusal kept the same dialog open; a
    // reopened one would have made a second entry.
    EXPECT_EQ(Testing::GetModalDialogs()[0].answersUsed, 2);
    EXPECT_EQ(IActionManager::Get()->GetActionCount(), 1u) << "the running tool stays";

    IUiDocumentViewManager::Get()->CloseAll();
    EXPECT_FALSE(pCommand->IsEnabled());
    EXPECT_FALSE(pCommand->IsVisible());
}

// Through the command, as the user reaches the dialog: a distance must be a whole number of pixels
// above zero; a refused one leaves the dialog open for the next answer (here its cancel button).
TEST_F(SnapSetDialogTest, TheCommandTakesOnlyDistancesAboveZero) {
    auto f = Testing::CreateDocumentWithView(L"doc", L"QDVI_BaseLevel", 1, L"plan");
    IUiDocumentViewManager::Get()->ActivateUiView(f.pUiView);
    struct Case {
        const char* name;
        const wchar_t* distance;
        int written;  // the distance afterwards; 7 was there before
        bool refused;
    };
    // Blanks around a number are accepted, as in the dialog test above. "-0" reads as 0 and is
    // refused for not being above zero.
    const Case cases[] = {
        {"zero", L"0", 7, true},
        {"negative", L"-12", 7, true},
        {"negative zero", L"-0", 7, true},
        {"one", L"1", 1, false},
        {"with blanks", L" 25 ", 25, false},
    };
    for (const Case& c : cases) {
        Settings()->SetSnapDistance(7);
        // The message boxes are not reset between these cases, so the expected count is the count
        // before plus one for a refusal.
        const size_t boxes = Testing::GetMessageBoxes().size();
        Testing::QueueDialogAnswer({L"SnapSetDialog", {{L"lineEdit_snapDistance", c.distance}}, L"pushButton_Ok"});
        if (c.refused) Testing::QueueDialogAnswer({L"SnapSetDialog", {}, L"pushButton_Cancel"});
        ASSERT_TRUE(ICommandManager::Get()->ExecuteCommand(L"zmSnapSettingCmd")) << c.name;
        EXPECT_EQ(Settings()->GetSnapDistance(), c.written) << c.name;
        ASSERT_EQ(Testing::GetMessageBoxes().size(), boxes + (c.refused ? 1 : 0)) << c.name;
        // The braces keep this if from pairing with the else inside the EXPECT_EQ macro. The
        // newest box is the last one, as older ones are still in the list.
        if (c.refused) { EXPECT_EQ(Testing::GetMessageBoxes().back().text, L"捕捉距离非法输入") << c.name; }
        // An empty queue shows that the refused cases went on to use the cancel answer, and that
        // nothing is left over for the next case.
        EXPECT_TRUE(Testing::GetPendingAnswers().empty()) << c.name;
    }
}
