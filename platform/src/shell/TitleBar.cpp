#include "vexa/TitleBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

ZmTitleBar::ZmTitleBar(const QString& title, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ZmTitleBar"));
    m_pIcon = new QLabel(this);
    m_pIcon->setObjectName(QStringLiteral("icon"));
    m_pText = new QLabel(title, this);
    m_pText->setObjectName(QStringLiteral("text"));
    m_pMin = new QPushButton(QStringLiteral("-"), this);
    m_pMin->setObjectName(QStringLiteral("btn_min"));
    m_pMax = new QPushButton(QStringLiteral("□"), this);
    m_pMax->setObjectName(QStringLiteral("btn_max"));
    m_pClose = new QPushButton(QStringLiteral("×"), this);
    m_pClose->setObjectName(QStringLiteral("btn_close"));

    QHBoxLayout* pLayout = new QHBoxLayout(this);
    pLayout->setContentsMargins(8, 0, 0, 0);
    pLayout->addWidget(m_pIcon);
    pLayout->addWidget(m_pText, 1);
    pLayout->addWidget(m_pMin);
    pLayout->addWidget(m_pMax);
    pLayout->addWidget(m_pClose);

    connect(m_pMin, &QPushButton::clicked, this, &ZmTitleBar::minRequested);
    connect(m_pMax, &QPushButton::clicked, this, &ZmTitleBar::maxRequested);
    connect(m_pClose, &QPushButton::clicked, this, &ZmTitleBar::closeRequested);
}

void ZmTitleBar::setText(const QString& text) { m_pText->setText(text); }
QString ZmTitleBar::text() const { return m_pText->text(); }
void ZmTitleBar::setIconVisible(bool visible) { m_pIcon->setVisible(visible); }
void ZmTitleBar::setMinButtonVisible(bool visible) { m_pMin->setVisible(visible); }
void ZmTitleBar::setMaxButtonVisible(bool visible) { m_pMax->setVisible(visible); }
bool ZmTitleBar::isIconVisible() const { return !m_pIcon->isHidden(); }
bool ZmTitleBar::isMinButtonVisible() const { return !m_pMin->isHidden(); }
bool ZmTitleBar::isMaxButtonVisible() const { return !m_pMax->isHidden(); }

void ZmTitleBar::mousePressEvent(QMouseEvent* pEvent) {
    if (pEvent->button() != Qt::LeftButton) return QWidget::mousePressEvent(pEvent);
    m_dragging = true;
    m_lastGlobalPos = pEvent->globalPos();
}

void ZmTitleBar::mouseMoveEvent(QMouseEvent* pEvent) {
    if (!m_dragging || !(pEvent->buttons() & Qt::LeftButton)) return QWidget::mouseMoveEvent(pEvent);
    const QPoint offset = pEvent->globalPos() - m_lastGlobalPos;
    m_lastGlobalPos = pEvent->globalPos();
    emit moveRequested(m_lastGlobalPos, offset);
}

void ZmTitleBar::mouseReleaseEvent(QMouseEvent* pEvent) {
    if (pEvent->button() == Qt::LeftButton) m_dragging = false;
    QWidget::mouseReleaseEvent(pEvent);
}
