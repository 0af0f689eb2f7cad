/*
 * Creates the snap settings form at fixed pixel positions and stores each widget in a public
 * member for the dialog that uses it. The helpers pair placing with a font and a translated text,
 * and setupUi calls them from top to bottom, parents before children, because a group box must
 * exist before anything is placed in it. Nothing is connected, checked or filled in here:
 * behaviour and starting values are left to the user of the form.
 */
#include "ui/ui_SnapSetDialog.h"

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ui/FormWidgets.h"
#include "ui/UiText.h"
#include "vexa/TitleBar.h"

namespace {

using carvel::Place;
using carvel::Tr;

// No size is given, so Qt picks its default. The family name is built at run time, not as a
// literal, because Qt's font cache may outlive this library.
QFont TextFont() { return QFont(QString::fromUtf8("微软雅黑")); }

// Buttons fix the size at 9 points instead of taking the default.
QFont ButtonFont() { return QFont(QString::fromUtf8("微软雅黑"), 9); }

// Takes the untranslated text and translates it itself, so callers must not pass a text that went
// through Tr already.
QCheckBox* PlaceCheckBox(QWidget* pParent, const char* name, const QRect& geometry, const wchar_t* text) {
    QCheckBox* pBox = Place<QCheckBox>(pParent, name, geometry);
    pBox->setFont(TextFont());
    pBox->setText(Tr(text));
    return pBox;
}

QPushButton* PlaceButton(QWidget* pParent, const char* name, const QRect& geometry, const wchar_t* text) {
    QPushButton* pButton = Place<QPushButton>(pParent, name, geometry);
    pButton->setFont(ButtonFont());
    pButton->setText(Tr(text));
    return pButton;
}

// Differs from the other helpers in setting a title, since a group box has no text property.
QGroupBox* PlaceGroupBox(QWidget* pParent, const char* name, const QRect& geometry, const wchar_t* title) {
    QGroupBox* pBox = Place<QGroupBox>(pParent, name, geometry);
    pBox->setFont(TextFont());
    pBox->setTitle(Tr(title));
    return pBox;
}

QLabel* PlaceLabel(QWidget* pParent, const char* name, const QRect& geometry, const wchar_t* text) {
    QLabel* pLabel = Place<QLabel>(pParent, name, geometry);
    pLabel->setFont(TextFont());
    pLabel->setText(Tr(text));
    return pLabel;
}

}  // namespace

namespace Ui {

// Must run before any member is used, as they are all null until then, and only once per dialog: a
// second call would lay a second set of widgets over the first and repoint the members.
void SnapSetDialog::setupUi(QDialog* pDialog) {
    pDialog->setObjectName(QString::fromUtf8("SnapSetDialog"));
    pDialog->resize(340, 494);

    trax_title = new ZmTitleBar(pDialog, QString());
    trax_title->setObjectName(QString::fromUtf8("trax_title"));
    // As wide as the dialog's starting size. No layout stretches it, so a change to the 340 in
    // resize must be repeated here.
    trax_title->setGeometry(0, 0, 340, 30);
    trax_title->setMinimumHeight(30);

    checkBox_closesnap = PlaceCheckBox(pDialog, "checkBox_closesnap", {20, 40, 140, 22}, L"关闭捕捉");

    groupBox = PlaceGroupBox(pDialog, "groupBox", {10, 70, 320, 150}, L"捕捉对象");
    // Positions count from the group box, not the dialog. The boxes form a grid with columns at x
    // 15, 115 and 215 and rows at y 25, 55 and 85; the last column ends at 315, inside the width
    // of 320.
    checkBox_end = PlaceCheckBox(groupBox, "checkBox_end", {15, 25, 95, 22}, L"端点");
    checkBox_perpecular = PlaceCheckBox(groupBox, "checkBox_perpecular", {115, 25, 95, 22}, L"垂足");
    checkBox_horver = PlaceCheckBox(groupBox, "checkBox_horver", {215, 25, 100, 22}, L"画线垂直水平");
    checkBox_centerpoint = PlaceCheckBox(groupBox, "checkBox_centerpoint", {15, 55, 95, 22}, L"中点");
    checkBox_tange = PlaceCheckBox(groupBox, "checkBox_tange", {115, 55, 95, 22}, L"切点");
    checkBox_online = PlaceCheckBox(groupBox, "checkBox_online", {215, 55, 100, 22}, L"最近点");
    checkBox_center = PlaceCheckBox(groupBox, "checkBox_center", {15, 85, 95, 22}, L"圆心");
    checkBox_quadrant = PlaceCheckBox(groupBox, "checkBox_quadrant", {115, 85, 95, 22}, L"象限点");
    checkBox_intersectpoint = PlaceCheckBox(groupBox, "checkBox_intersectpoint", {215, 85, 100, 22}, L"交点");
    pushButton_selAll = PlaceButton(groupBox, "pushButton_selAll", {140, 115, 80, 26}, L"全选");
    pushButton_deselall = PlaceButton(groupBox, "pushButton_deselall", {230, 115, 80, 26}, L"全不选");

    groupBox_3 = PlaceGroupBox(pDialog, "groupBox_3", {10, 230, 320, 60}, L"捕捉范围");
    label_3 = PlaceLabel(groupBox_3, "label_3", {15, 25, 60, 22}, L"捕捉距离");
    // Carries no validator and no value yet; the unit stands in the label to its right.
    lineEdit_snapDistance = Place<QLineEdit>(groupBox_3, "lineEdit_snapDistance", {80, 25, 150, 22});
    label_4 = PlaceLabel(groupBox_3, "label_4", {240, 25, 40, 22}, L"像素");

    groupBox_AnnoSnap = PlaceGroupBox(pDialog, "groupBox_AnnoSnap", {10, 300, 320, 140}, L"捕捉增量");
    // Each increment has a plain container for its check box and edit, so the pair can be moved or
    // hidden as one. Offsets add up: the length box at (10, 0) lies in a container at (5, 20) in a
    // group at (10, 300), which puts it at (25, 320) in the dialog.
    widget_17 = Place<QWidget>(groupBox_AnnoSnap, "widget_17", {5, 20, 310, 55});
    checkBox_Length = PlaceCheckBox(widget_17, "checkBox_Length", {10, 0, 290, 22}, L"长度增量捕捉");
    lineEdit_Length = Place<QLineEdit>(widget_17, "lineEdit_Length", {10, 27, 290, 22});
    widget_18 = Place<QWidget>(groupBox_AnnoSnap, "widget_18", {5, 78, 310, 55});
    checkBox_Degree = PlaceCheckBox(widget_18, "checkBox_Degree", {10, 0, 290, 22}, L"角度增量捕捉（单位：度））");
    lineEdit_Degree = Place<QLineEdit>(widget_18, "lineEdit_Degree", {10, 27, 290, 22});

    pushButton_AnnoDefault = PlaceButton(pDialog, "pushButton_AnnoDefault", {10, 452, 90, 28}, L"恢复默认值");
    pushButton_Ok = PlaceButton(pDialog, "pushButton_Ok", {160, 452, 80, 28}, L"确定");
    // Ends at 250 + 80 = 330, flush with the right edge of the groups at 10 + 320.
    pushButton_Cancel = PlaceButton(pDialog, "pushButton_Cancel", {250, 452, 80, 28}, L"取消");

    pDialog->setWindowTitle(Tr(L"捕捉设置"));
}

}  // namespace Ui
