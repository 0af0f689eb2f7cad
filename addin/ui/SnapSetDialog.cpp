/*
 * Shows the global snap settings in a form and writes them back when the user confirms. On
 * opening, ShowSettings fills the boxes and the distance, and SetGlobalAngleAndLength fills the
 * two increment lists, which are edited as text separated by semicolons. Clicks in between change
 * widgets alone, including the button that loads the defaults into the form. OKButtonPushed checks
 * the distance and both lists before its first write, so a refused entry leaves the global
 * settings as they were and the dialog open.
 */
#include "ui/SnapSetDialog.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <functional>

#include "AddinCommon.h"
#include "ui/ui_SnapSetDialog.h"
#include "vexa/SnapSettings.h"
#include "ui/UiText.h"
#include "vexa/TitleBar.h"
#include "vexa/Shell.h"

namespace {

using carvel::Tr;

// Six significant digits without trailing zeros: 90.0 becomes "90" and 22.5 stays "22.5".
QString FormatNumber(double value) { return QString::number(value, 'g', 6); }

// Writes the form that ParseIncrements reads back: {90, 45, 5} first gives "90 ; 45 ; 5 ; ", and
// chop removes the last three characters, leaving "90 ; 45 ; 5". An empty list gives an empty
// text, since chop on an empty string does nothing.
QString FormatList(const std::vector<double>& values) {
    QString text;
    for (double value : values) text += FormatNumber(value) + QString::fromUtf8(" ; ");
    text.chop(3);
    return text;
}

// Every entry between ";" must be a finite number above zero; an empty entry counts as one.
bool ParseIncrements(const QString& text, std::vector<double>& values) {
    // The result is meaningful only when true is returned; after a failure it holds the entries
    // read before the bad one, unsorted.
    values.clear();
    for (const QString& part : text.split(QLatin1Char(';'), Qt::KeepEmptyParts, Qt::CaseSensitive)) {
        bool ok = false;
        const double value = part.toDouble(&ok);
        if (!ok || !std::isfinite(value) || !(value > 0)) return false;
        values.push_back(value);
    }
    // Largest first, whatever order was typed: "5 ; 90 ; 45" gives {90, 45, 5}. Duplicates stay in
    // the list.
    std::sort(values.begin(), values.end(), std::greater<double>());
    return true;
}

void ShowInputError(const wchar_t* text) {
    vexa::UiCommonDialog::ShowMessageBox(CARVEL_TR(L"错误"), CARVEL_TR(text), 1);
}

}  // namespace

SnapSetDialog::SnapSetDialog(QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint), m_opUi(vexa::NewOwnerPtr<Ui::SnapSetDialog>()) {
    // Creates the widgets, so it must come before anything that reaches through m_opUi.
    m_opUi->setupUi(this);
    setStyleSheet(ZmStyleSheetHelper::Instance()->GetStyleData(QString::fromUtf8("new_trax")));

    ZmTitleBar* pTitle = m_opUi->trax_title;
    pTitle->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    pTitle->setIconVisible(false);
    pTitle->setMaxButtonVisible(false);
    pTitle->setMinButtonVisible(false);
    pTitle->setText(Tr(L"捕捉设置"));
    setProperty("use_trax_title", true);

    // These connections find signals and slots by name at run time. A renamed slot still compiles,
    // but its button then does nothing except log a warning.
    connect(m_opUi->pushButton_Ok, SIGNAL(clicked()), this, SLOT(OKButtonPushed()));
    connect(m_opUi->pushButton_Cancel, SIGNAL(clicked()), this, SLOT(CancelButtonPushed()));
    connect(m_opUi->pushButton_selAll, SIGNAL(clicked()), this, SLOT(SelectAllButtonPushed()));
    connect(m_opUi->pushButton_deselall, SIGNAL(clicked()), this, SLOT(DeselecAllButtonPushed()));
    connect(m_opUi->pushButton_AnnoDefault, SIGNAL(clicked()), this, SLOT(SetDefaultAngleAndLengthValue()));
    connect(m_opUi->checkBox_closesnap, SIGNAL(clicked()), this, SLOT(SetIsEnableSnap()));
    connect(m_opUi->checkBox_Length, SIGNAL(clicked()), this, SLOT(SetIsLengthSnap()));
    connect(m_opUi->checkBox_Degree, SIGNAL(clicked()), this, SLOT(SetIsAngleSnap()));
    // Closing from the title bar ends like the cancel button, with nothing written to the global
    // settings.
    connect(pTitle, &ZmTitleBar::closeRequested, this, &QDialog::reject);
    connect(pTitle, &ZmTitleBar::moveRequested, this, &SnapSetDialog::MoveByTitleBar);

    InitFromSnapSettings();
}

SnapSetDialog::~SnapSetDialog() = default;

// Two steps, because ShowSettings leaves the text of the two increment lists to
// SetGlobalAngleAndLength.
void SnapSetDialog::InitFromSnapSettings() {
    ShowSettings(*vexa::ISnapSettings::GetGlobalSnapSettings());
    SetGlobalAngleAndLength();
}

// Takes the settings as an argument so that it serves both the global object and the copy holding
// the defaults. setChecked does not emit clicked, so the slots that enable and disable controls do
// not run from here.
void SnapSetDialog::ShowSettings(const vexa::ISnapSettings& settings) {
    Ui::SnapSetDialog& ui = *m_opUi;
    ui.checkBox_closesnap->setChecked(settings.GetSnapDisabled());
    ui.checkBox_end->setChecked(settings.GetEndPointSnap());
    ui.checkBox_perpecular->setChecked(settings.GetPerpendicularSnap());
    ui.checkBox_horver->setChecked(settings.GetHorizontalVerticalSnap());
    ui.checkBox_centerpoint->setChecked(settings.GetMidPointSnap());
    ui.checkBox_tange->setChecked(settings.GetTangentSnap());
    ui.checkBox_online->setChecked(settings.GetNearestPointSnap());
    ui.checkBox_center->setChecked(settings.GetCenterSnap());
    ui.checkBox_quadrant->setChecked(settings.GetQuadrantSnap());
    ui.checkBox_intersectpoint->setChecked(settings.GetIntersectionSnap());
    ui.lineEdit_snapDistance->setText(FormatNumber(static_cast<double>(settings.GetSnapDistance())));
    ui.checkBox_Length->setChecked(settings.GetLengthIncrementSnap());
    ui.checkBox_Degree->setChecked(settings.GetAngleIncrementSnap());
    // Must come last: it reads the length and angle boxes set just above to decide whether their
    // lists can be edited. With snapping on, length ticked and angle not, the length list is
    // enabled and the angle list is greyed.
    SetSnapControlsEnabled(!settings.GetSnapDisabled());
}

void SnapSetDialog::SetGlobalAngleAndLength() {
    const vexa::ISnapSettings* pSettings = vexa::ISnapSettings::GetGlobalSnapSettings();
    // A local copy is needed because SetAngleValue takes a non-const reference; the same holds for
    // the lengths.
    std::vector<double> angles = pSettings->GetAngleIncrements();
    SetAngleValue(angles);
    std::vector<double> lengths = pSettings->GetLengthIncrements();
    SetLengthValue(lengths);
}

void SnapSetDialog::SetAngleValue(std::vector<double>& angleValue) {
    m_opUi->lineEdit_Degree->setText(FormatList(angleValue));
}

void SnapSetDialog::SetLengthValue(std::vector<double>& lengthValue) {
    m_opUi->lineEdit_Length->setText(FormatList(lengthValue));
}

// The box that turns snapping off is not in the list, nor are the OK, cancel and defaults buttons,
// so the user can still turn snapping on again or leave.
void SnapSetDialog::SetSnapControlsEnabled(bool enabled) {
    Ui::SnapSetDialog& ui = *m_opUi;
    // The element type is spelled out because the list mixes check boxes, buttons and a line edit,
    // from which no common pointer type would be deduced.
    for (QWidget* pWidget : std::initializer_list<QWidget*>{
             ui.checkBox_end, ui.checkBox_perpecular, ui.checkBox_horver, ui.checkBox_centerpoint, ui.checkBox_tange,
             ui.checkBox_online, ui.checkBox_center, ui.checkBox_quadrant, ui.checkBox_intersectpoint,
             ui.pushButton_selAll, ui.pushButton_deselall, ui.lineEdit_snapDistance, ui.checkBox_Length,
             ui.checkBox_Degree})
        pWidget->setEnabled(enabled);
    // A list is editable when snapping is on and its own box is ticked, so turning snapping back
    // on does not open a list whose box is clear.
    ui.lineEdit_Length->setEnabled(enabled && ui.checkBox_Length->isChecked());
    ui.lineEdit_Degree->setEnabled(enabled && ui.checkBox_Degree->isChecked());
}

// Covers the nine object snaps. The length and angle increments and the box that turns snapping
// off keep their state.
void SnapSetDialog::SetAllSnapObjectsChecked(bool checked) {
    Ui::SnapSetDialog& ui = *m_opUi;
    for (QCheckBox* pBox : {ui.checkBox_end, ui.checkBox_perpecular, ui.checkBox_horver, ui.checkBox_centerpoint,
                            ui.checkBox_tange, ui.checkBox_online, ui.checkBox_center, ui.checkBox_quadrant,
                            ui.checkBox_intersectpoint})
        pBox->setChecked(checked);
}

// The box means "off" when ticked, hence the negation. Ticks and texts are kept while the controls
// are grey.
void SnapSetDialog::SetIsEnableSnap() { SetSnapControlsEnabled(!m_opUi->checkBox_closesnap->isChecked()); }

// Needs no look at the snapping switch: this box is itself disabled while snapping is off, so a
// click on it means snapping is on. SetIsAngleSnap relies on the same rule.
void SnapSetDialog::SetIsLengthSnap() { m_opUi->lineEdit_Length->setEnabled(m_opUi->checkBox_Length->isChecked()); }

void SnapSetDialog::SetIsAngleSnap() { m_opUi->lineEdit_Degree->setEnabled(m_opUi->checkBox_Degree->isChecked()); }

void SnapSetDialog::SelectAllButtonPushed() { SetAllSnapObjectsChecked(true); }

void SnapSetDialog::DeselecAllButtonPushed() { SetAllSnapObjectsChecked(false); }

// Replaces the whole form, including the object snaps, the distance and the snapping switch, not
// just the angles and lengths. Edits not yet confirmed are overwritten.
void SnapSetDialog::SetDefaultAngleAndLengthValue() {
    // A copy restored to the defaults: the global settings change only on "确定".
    vexa::ISnapSettings defaults = *vexa::ISnapSettings::GetGlobalSnapSettings();
    defaults.RestoreDefaults();
    ShowSettings(defaults);
    std::vector<double> angles = defaults.GetAngleIncrements();
    SetAngleValue(angles);
    std::vector<double> lengths = defaults.GetLengthIncrements();
    SetLengthValue(lengths);
}

void SnapSetDialog::CancelButtonPushed() { reject(); }

void SnapSetDialog::MoveByTitleBar(const QPoint&, const QPoint& offset) { move(pos() + offset); }

// Validates in the order distance, angles, lengths and stops at the first bad entry with one
// message. The lists are checked even when their boxes are clear, because both are stored either
// way.
void SnapSetDialog::OKButtonPushed() {
    Ui::SnapSetDialog& ui = *m_opUi;
    bool isInteger = false;
    // isInteger becomes false for an empty text, for "10.5" and for a number too large for an int,
    // so "10" passes and those do not.
    const int snapDistance = ui.lineEdit_snapDistance->text().toInt(&isInteger, 10);
    // A distance in pixels: a whole number above zero.
    if (!isInteger || snapDistance <= 0) {
        ShowInputError(L"捕捉距离非法输入");
        return;
    }
    std::vector<double> angles;
    if (!ParseIncrements(ui.lineEdit_Degree->text(), angles)) {
        ShowInputError(L"角度增量捕捉非法输入");
        return;
    }
    std::vector<double> lengths;
    if (!ParseIncrements(ui.lineEdit_Length->text(), lengths)) {
        ShowInputError(L"长度增量捕捉非法输入");
        return;
    }

    // From here on nothing can be refused, so the settings are written as one complete set.
    vexa::ISnapSettings* pSettings = vexa::ISnapSettings::GetGlobalSnapSettings();
    pSettings->SetSnapDisabled(ui.checkBox_closesnap->isChecked());
    pSettings->SetSnapDistance(snapDistance);
    pSettings->SetCenterSnap(ui.checkBox_center->isChecked());
    pSettings->SetEndPointSnap(ui.checkBox_end->isChecked());
    pSettings->SetIntersectionSnap(ui.checkBox_intersectpoint->isChecked());
    // The box names differ from the settings: checkBox_centerpoint is the midpoint snap,
    // checkBox_center the centre snap and checkBox_online the nearest-point snap. ShowSettings
    // uses the same pairs, and the two must be changed together.
    pSettings->SetMidPointSnap(ui.checkBox_centerpoint->isChecked());
    pSettings->SetNearestPointSnap(ui.checkBox_online->isChecked());
    pSettings->SetPerpendicularSnap(ui.checkBox_perpecular->isChecked());
    pSettings->SetTangentSnap(ui.checkBox_tange->isChecked());
    pSettings->SetHorizontalVerticalSnap(ui.checkBox_horver->isChecked());
    // Stored in the descending order made by ParseIncrements, not in the order typed.
    pSettings->SetAngleIncrements(angles);
    pSettings->SetLengthIncrements(lengths);
    pSettings->SetQuadrantSnap(ui.checkBox_quadrant->isChecked());
    pSettings->SetAngleIncrementSnap(ui.checkBox_Degree->isChecked());
    pSettings->SetLengthIncrementSnap(ui.checkBox_Length->isChecked());
    accept();
}
