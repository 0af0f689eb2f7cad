/*
 * Shows the views handed to the constructor as rows of text, with each view's element id stored in
 * its row, and turns the row the user opens into m_selectedViewId. The constructor builds the
 * widgets, then fills the list, then connects the signals, since the later steps use the pointers
 * that SetupUi sets. Both ways of opening, the button and a double click, end in OnClick_openView,
 * the one place that writes the id after construction. Cancel and the title bar's close go
 * straight to reject, so the id then stays at -1. The view pointers are read only while the list
 * is filled and are not kept.
 */
#include "SwitchViewDlg.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "AddinCommon.h"
#include "vexa/Document.h"
#include "vexa/TitleBar.h"
#include "vexa/ZmModelViewUtil.h"

using namespace vexa;

namespace {

QString ToQString(const std::wstring& text) { return QString::fromStdWString(text); }

}  // namespace

SwitchViewDlg::SwitchViewDlg(const std::vector<IModelView*>& views, QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint), m_selectedViewId(ElementId(-1)) {
    SetupUi();
    FillViewList(views);
    // Preselects the first row so that the open button has a current item at once; an empty list
    // keeps none, and OnClick_openView then returns without closing.
    if (m_viewList->count() > 0) m_viewList->setCurrentRow(0);

    setStyleSheet(ZmStyleSheetHelper::Instance()->GetCurrentStyleData());
    m_pTitleBar->setIconVisible(false);
    m_pTitleBar->setMaxButtonVisible(false);
    m_pTitleBar->setMinButtonVisible(false);
    // The window is frameless, so the system draws no caption: this text is the heading the user
    // sees, while the window title set in SetupUi serves the window system.
    m_pTitleBar->setText(ToQString(CARVEL_TR(L"转到视图")));
    setProperty("use_trax_title", true);

    connect(m_pTitleBar, &ZmTitleBar::closeRequested, this, &QDialog::reject);
    connect(m_pTitleBar, &ZmTitleBar::moveRequested, this, &SwitchViewDlg::onMoveRequested);
    connect(m_bnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_bnOpenView, &QPushButton::clicked, this, &SwitchViewDlg::OnClick_openView);
    connect(m_viewList, &QListWidget::itemDoubleClicked, this, &SwitchViewDlg::OnDoubleClicked_OpenView);
    QMetaObject::connectSlotsByName(this);
}

SwitchViewDlg::~SwitchViewDlg() = default;

void SwitchViewDlg::SetupUi() {
    setObjectName(QString::fromUtf8("SwitchViewDlg"));
    resize(310, 300);
    setWindowTitle(ToQString(CARVEL_TR(L"转到视图")));

    auto* pVerticalLayout = new QVBoxLayout(this);
    pVerticalLayout->setObjectName(QString::fromUtf8("verticalLayout"));
    // No margin at the sides or top lets the title bar reach the window's edges; the inner layouts
    // bring their own side margins instead.
    pVerticalLayout->setContentsMargins(0, 0, 0, 10);

    m_pTitleBar = new ZmTitleBar(this, QString());
    m_pTitleBar->setObjectName(QString::fromUtf8("trax_title"));
    m_pTitleBar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    pVerticalLayout->addWidget(m_pTitleBar);

    auto* pListLayout = new QHBoxLayout();
    pListLayout->setObjectName(QString::fromUtf8("horizontalLayout_2"));
    const QMargins listMargins = pListLayout->contentsMargins();
    // Fixes only the sides at 10 pixels and keeps the top and bottom that the layout already
    // reports.
    pListLayout->setContentsMargins(10, listMargins.top(), 10, listMargins.bottom());
    m_viewList = new QListWidget(this);
    m_viewList->setObjectName(QString::fromUtf8("m_viewList"));
    pListLayout->addWidget(m_viewList);
    pVerticalLayout->addLayout(pListLayout);

    auto* pButtonLayout = new QHBoxLayout();
    pButtonLayout->setObjectName(QString::fromUtf8("horizontalLayout"));
    const QMargins buttonMargins = pButtonLayout->contentsMargins();
    pButtonLayout->setContentsMargins(buttonMargins.left(), buttonMargins.top(), 10, buttonMargins.bottom());
    // The expanding spacer takes the spare width, which keeps both buttons at the right when the
    // dialog grows.
    pButtonLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_bnOpenView = new QPushButton(ToQString(CARVEL_TR(L"打开视图")), this);
    m_bnOpenView->setObjectName(QString::fromUtf8("m_bnOpenView"));
    pButtonLayout->addWidget(m_bnOpenView);
    m_bnCancel = new QPushButton(ToQString(CARVEL_TR(L"取消")), this);
    m_bnCancel->setObjectName(QString::fromUtf8("m_bnCancel"));
    pButtonLayout->addWidget(m_bnCancel);
    pVerticalLayout->addLayout(pButtonLayout);
}

void SwitchViewDlg::FillViewList(const std::vector<IModelView*>& views) {
    for (IModelView* pView : views) {
        if (!pView) {
            UI_WARN(L"pView指针怎么会是null？");
            continue;
        }
        const std::wstring text =
            ZmModelViewUtil::GetModelViewTypeName(pView->GetViewType()) + L" - " + pView->GetName();
        auto* pItem = new QListWidgetItem(ToQString(text));
        // The id travels as qlonglong because OnClick_openView reads it back with toLongLong; the
        // row text is for display only, so two views of equal type and name remain distinct.
        pItem->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(pView->GetElementId().AsInt64()));
        m_viewList->addItem(pItem);
    }
}

void SwitchViewDlg::OnClick_openView() {
    QListWidgetItem* pItem = m_viewList->currentItem();
    if (!pItem) return;
    const qlonglong viewId = pItem->data(Qt::UserRole).toLongLong();
    // Negative ids are refused because -1 stands for no selection here; the dialog stays open and
    // m_selectedViewId is untouched.
    if (viewId < 0) {
        UI_WARN(L"视图Id非法");
        return;
    }
    // Set before accept(), so the id is in place when exec() returns to the caller.
    m_selectedViewId = ElementId(viewId);
    accept();
}

void SwitchViewDlg::OnDoubleClicked_OpenView(QListWidgetItem* item) {
    // OnClick_openView works on the current item, so the clicked row is made current first.
    m_viewList->setCurrentItem(item);
    OnClick_openView();
}

// The offset is added to the present position: a window at (100, 100) with an offset of (5, -3)
// moves to (105, 97). The cursor position is not needed.
void SwitchViewDlg::onMoveRequested(QPoint, QPoint offset) { move(pos() + offset); }
