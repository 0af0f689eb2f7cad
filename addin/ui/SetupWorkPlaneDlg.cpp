/*
 * Builds a frameless modal form with two exclusive choices, a plane by name from a combo box or a
 * plane to be picked, and hands the answer back through the exchange record given to the
 * constructor. The constructor lays out the widgets, fills the combo from the record and then
 * connects the signals. The record is next written when the dialog ends: accept stores the kind of
 * choice and the row, reject stores 0 as the kind. The record may be null, in which case the form
 * still works but its choice reaches the caller only as the dialog's result code.
 */
#include "SetupWorkPlaneDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "AddinCommon.h"
#include "vexa/CommonDialog.h"
#include "vexa/TitleBar.h"
#include "vexa/Tracking.h"

using namespace vexa;

namespace {

QString ToQString(const std::wstring& text) { return QString::fromStdWString(text); }

// accept calls this with settingByName or settingBySelecting, so both choices are reported under
// one key and differ in the value.
void TrackChoice(const std::wstring& how) {
    UserBehaviorTrackManager::GetInstance()->Track(L"geo_modeling", L"working_plane", {{L"g_c_setting", how}},
                                                   std::wstring());
}

}  // namespace

namespace cmds {

SetupWorkPlaneDlg::SetupWorkPlaneDlg(SetupWorkPlaneDlgExchangeData* pData, QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint), m_pData(pData) {
    // Creates every widget the rest of the constructor uses; until it returns, the widget pointers
    // are null.
    SetupUi();
    // Both radio buttons have the group box as parent, so checking this one unchecks the pick
    // button. The combo box was never disabled, so it already matches this choice.
    m_pRbWorkPlaneNames->setChecked(true);

    setStyleSheet(ZmStyleSheetHelper::Instance()->GetCurrentStyleData());
    m_pTitleBar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_pTitleBar->setIconVisible(false);
    m_pTitleBar->setMaxButtonVisible(false);
    m_pTitleBar->setMinButtonVisible(false);
    m_pTitleBar->setText(ToQString(CARVEL_TR(L"工作平面")));
    setProperty("use_trax_title", true);

    if (m_pData) {
        for (const std::wstring& name : m_pData->workPlaneNames) m_pCbWorkPlaneNames->addItem(ToQString(name));
        // Has to follow the loop: adding the first item to an empty combo box makes row 0 current.
        // With three names and selectIndex -1 the box would otherwise show the first name; this
        // call clears it again.
        m_pCbWorkPlaneNames->setCurrentIndex(m_pData->selectIndex);
    }

    // clicked is emitted for the user's clicks and not for setChecked, so the calls above do not
    // run these handlers.
    connect(m_pRbPickPlane, &QRadioButton::clicked, this, &SetupWorkPlaneDlg::onRbPickPlaneClicked);
    connect(m_pRbWorkPlaneNames, &QRadioButton::clicked, this, &SetupWorkPlaneDlg::onRbWorkPlaneNamesClicked);
    // The title bar's close request goes through reject like the cancel button, so the record gets
    // settingType 0 on both ways out.
    connect(m_pTitleBar, &ZmTitleBar::closeRequested, this, &SetupWorkPlaneDlg::reject);
    connect(m_pTitleBar, &ZmTitleBar::moveRequested, this, &SetupWorkPlaneDlg::onMoveRequested);
    connect(m_pOkButton, &QPushButton::clicked, this, &SetupWorkPlaneDlg::accept);
    connect(m_pCancelButton, &QPushButton::clicked, this, &SetupWorkPlaneDlg::reject);
    // QOverload picks the int form, since in Qt 5 the signal also exists with a string argument.
    connect(m_pCbWorkPlaneNames, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &SetupWorkPlaneDlg::currentIndexChanged);
}

SetupWorkPlaneDlg::~SetupWorkPlaneDlg() = default;

void SetupWorkPlaneDlg::SetupUi() {
    setObjectName(QString::fromUtf8("QSetupWorkPlaneDlg"));
    resize(370, 270);
    setMinimumWidth(370);
    setWindowTitle(ToQString(CARVEL_TR(L"工作平面")));

    auto* pVerticalLayout = new QVBoxLayout(this);
    pVerticalLayout->setObjectName(QString::fromUtf8("verticalLayout"));
    pVerticalLayout->setSpacing(11);
    pVerticalLayout->setContentsMargins(1, 0, 0, 11);

    m_pTitleBar = new ZmTitleBar(this, QString());
    m_pTitleBar->setObjectName(QString::fromUtf8("trax_title"));
    pVerticalLayout->addWidget(m_pTitleBar);

    m_pGroup = new QGroupBox(ToQString(CARVEL_TR(L"指定新的工作面")), this);
    m_pGroup->setObjectName(QString::fromUtf8("gbNewWorkPlane"));
    auto* pGroupLayout = new QHBoxLayout(m_pGroup);
    pGroupLayout->setObjectName(QString::fromUtf8("horizontalLayout_3"));
    const QMargins groupMargins = pGroupLayout->contentsMargins();
    // Replaces the right margin with 4 and keeps the other three as the style supplies them.
    pGroupLayout->setContentsMargins(groupMargins.left(), groupMargins.top(), 4, groupMargins.bottom());
    auto* pGrid = new QGridLayout();
    pGrid->setObjectName(QString::fromUtf8("gridLayout"));
    pGrid->setHorizontalSpacing(85);
    pGrid->setVerticalSpacing(9);
    m_pRbWorkPlaneNames = new QRadioButton(ToQString(CARVEL_TR(L"名称")), m_pGroup);
    m_pRbWorkPlaneNames->setObjectName(QString::fromUtf8("rbWorkPlaneNames"));
    pGrid->addWidget(m_pRbWorkPlaneNames, 0, 0);
    m_pCbWorkPlaneNames = new QComboBox(m_pGroup);
    m_pCbWorkPlaneNames->setObjectName(QString::fromUtf8("cbWorkPlaneNames"));
    pGrid->addWidget(m_pCbWorkPlaneNames, 0, 1);
    m_pRbPickPlane = new QRadioButton(ToQString(CARVEL_TR(L"拾取一个平面")), m_pGroup);
    m_pRbPickPlane->setObjectName(QString::fromUtf8("rbPickPlane"));
    // The form starts on picking; the constructor turns the by-name choice on.
    m_pRbPickPlane->setChecked(true);
    // Row 1, column 0, one row high and two columns wide, so the button runs below both the name
    // button and the combo box.
    pGrid->addWidget(m_pRbPickPlane, 1, 0, 1, 2);
    pGroupLayout->addLayout(pGrid);
    pVerticalLayout->addWidget(m_pGroup);

    auto* pButtonLayout = new QHBoxLayout();
    pButtonLayout->setObjectName(QString::fromUtf8("hlayout1"));
    pButtonLayout->setSpacing(6);
    pButtonLayout->setContentsMargins(0, 0, 10, 0);
    // The expanding spacer takes the spare width and pushes the two buttons to the right edge.
    pButtonLayout->addItem(new QSpacerItem(131, 31, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_pOkButton = new QPushButton(ToQString(CARVEL_TR(L"确定")), this);
    m_pOkButton->setObjectName(QString::fromUtf8("okButton"));
    pButtonLayout->addWidget(m_pOkButton);
    m_pCancelButton = new QPushButton(ToQString(CARVEL_TR(L"取消")), this);
    m_pCancelButton->setObjectName(QString::fromUtf8("cancelButton"));
    pButtonLayout->addWidget(m_pCancelButton);
    pVerticalLayout->addLayout(pButtonLayout);
}

// Runs for the OK button and ends the dialog only through QDialog::accept. The checked radio
// button decides which settingType is stored.
void SetupWorkPlaneDlg::accept() {
    // -1 when the list is empty or no row is chosen. By name that is refused below; for picking it
    // is stored as it is.
    const int index = m_pCbWorkPlaneNames->currentIndex();
    if (m_pRbWorkPlaneNames->isChecked()) {
        // Reported before the index is looked at: a refused attempt counts too.
        TrackChoice(L"settingByName");
        if (index < 0) {
            UiCommonDialog::ShowMessageBox(CARVEL_TR(L"工作平面设置"), CARVEL_TR(L"请选择参考平面！"), 1);
            // Returning without QDialog::accept keeps the dialog open and the record unchanged, so
            // the user can choose a row and try again.
            return;
        }
        if (m_pData) {
            m_pData->settingType = 1;
            m_pData->selectIndex = index;
        }
        wex::WexClientUtil::LogCustomData(m_pRbWorkPlaneNames->text().toStdWString(),
                                          m_pCbWorkPlaneNames->currentText().toStdWString(), nullptr);
        // The qualified call reaches the base class; a plain accept() would call this override
        // again without end.
        QDialog::accept();
        return;
    }
    if (m_pRbPickPlane->isChecked()) {
        TrackChoice(L"settingBySelecting");
        if (m_pData) {
            m_pData->settingType = 2;
            // The combo box keeps its row while disabled, so the row comes back with settingType 2
            // as well. A caller has to look at settingType before it uses selectIndex.
            m_pData->selectIndex = index;
        }
        wex::WexClientUtil::LogCustomData(m_pRbPickPlane->text().toStdWString(), L"Yes", nullptr);
        QDialog::accept();
    }
}

void SetupWorkPlaneDlg::reject() {
    // selectIndex is left alone: if the dialog opened on row 1 and the user moved to row 2 before
    // cancelling, the record still says 1.
    if (m_pData) m_pData->settingType = 0;
    QDialog::reject();
}

void SetupWorkPlaneDlg::currentIndexChanged(int) {}

// Together with onRbPickPlaneClicked this keeps the combo box usable just while the by-name choice
// is on. Disabling it does not clear its row, so switching back shows the earlier name.
void SetupWorkPlaneDlg::onRbWorkPlaneNamesClicked() { m_pCbWorkPlaneNames->setEnabled(true); }

void SetupWorkPlaneDlg::onRbPickPlaneClicked() { m_pCbWorkPlaneNames->setEnabled(false); }

// The offset is added to the current position: a dialog at (100, 50) with an offset of (5, -3)
// goes to (105, 47). The cursor position is not needed. A frameless window has no system title bar
// to drag, so this does the moving.
void SetupWorkPlaneDlg::onMoveRequested(QPoint, QPoint offset) { move(pos() + offset); }

}  // namespace cmds
