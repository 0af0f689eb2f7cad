#include "vexa/TitleBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QStyle>
#include <QToolButton>

namespace {

QToolButton* MakeButton(QWidget* pParent, const char* name, QStyle::StandardPixmap icon) {
    auto* pButton = new QToolButton(pParent);
    pButton->setObjectName(QString::fromLatin1(name));
    pButton->setIcon(pParent->style()->standardIcon(icon));
    pButton->setAutoRaise(true);
    pButton->setFocusPolicy(Qt::NoFocus);
    return pButton;
}

}  // namespace

ZmTitleBar::ZmTitleBar(const std::wstring& title, QWidget* pParent) : QWidget(pParent) {
    setAttribute(Qt::WA_StyledBackground);
    auto* pLayout = new QHBoxLayout(this);
    pLayout->setContentsMargins(6, 0, 0, 0);
    pLayout->setSpacing(4);
    m_pIcon = new QLabel(this);
    m_pIcon->setObjectName(QStringLiteral("trax_title_icon"));
    m_pIcon->setPixmap(style()->standardIcon(QStyle::SP_TitleBarMenuButton).pixmap(14, 14));
    m_pText = new QLabel(QString::fromStdWString(title), this);
    m_pText->setObjectName(QStringLiteral("trax_title_text"));
    m_pMin = MakeButton(this, "trax_title_min", QStyle::SP_TitleBarMinButton);
    m_pMax = MakeButton(this, "trax_title_max", QStyle::SP_TitleBarMaxButton);
    m_pClose = MakeButton(this, "trax_title_close", QStyle::SP_TitleBarCloseButton);
    pLayout->addWidget(m_pIcon);
    pLayout->addWidget(m_pText, 1);
    pLayout->addWidget(m_pMin);
    pLayout->addWidget(m_pMax);
    pLayout->addWidget(m_pClose);
    connect(m_pMin, &QToolButton::clicked, this, &ZmTitleBar::minimizeRequested);
    connect(m_pMax, &QToolButton::clicked, this, &ZmTitleBar::maximizeRequested);
    connect(m_pClose, &QToolButton::clicked, this, &ZmTitleBar::closeRequested);
}

void ZmTitleBar::setText(const QString& text) { m_pText->setText(text); }
QString ZmTitleBar::text() const { return m_pText->text(); }
void ZmTitleBar::setIconVisible(bool visible) { m_pIcon->setVisible(visible); }
void ZmTitleBar::setMaxButtonVisible(bool visible) { m_pMax->setVisible(visible); }
void ZmTitleBar::setMinButtonVisible(bool visible) { m_pMin->setVisible(visible); }
bool ZmTitleBar::isIconVisible() const { return m_pIcon->isVisibleTo(this); }
bool ZmTitleBar::isMaxButtonVisible() const { return m_pMax->isVisibleTo(this); }
bool ZmTitleBar::isMinButtonVisible() const { return m_pMin->isVisibleTo(this); }

void ZmTitleBar::mousePressEvent(QMouseEvent* pEvent) {
    if (pEvent->button() != Qt::LeftButton) return QWidget::mousePressEvent(pEvent);
    m_dragging = true;
    m_start = m_last = pEvent->globalPos();
}

void ZmTitleBar::mouseMoveEvent(QMouseEvent* pEvent) {
    if (!m_dragging) return QWidget::mouseMoveEvent(pEvent);
    const QPoint offset = pEvent->globalPos() - m_last;
    m_last = pEvent->globalPos();
    if (!offset.isNull()) emit moveRequested(m_start, offset);
}

void ZmTitleBar::mouseReleaseEvent(QMouseEvent* pEvent) {
    m_dragging = false;
    QWidget::mouseReleaseEvent(pEvent);
}

ZmStyleSheetHelper* ZmStyleSheetHelper::Instance() {
    static ZmStyleSheetHelper* s_helper = new ZmStyleSheetHelper();
    return s_helper;
}

std::wstring ZmStyleSheetHelper::GetCurrentStyleData() const {
    return L"QDialog{background-color: rgb(250, 250, 250);}"
           L"ZmTitleBar{background-color: rgb(232, 232, 232);}"
           L"QLabel#trax_title_text{color: rgb(51, 51, 51);}"
           L"QToolButton{border: none; padding: 2px;}"
           L"QToolButton:hover{background-color: rgb(210, 210, 210);}"
           L"QToolButton#trax_title_close:hover{background-color: rgb(232, 17, 35);}";
}
