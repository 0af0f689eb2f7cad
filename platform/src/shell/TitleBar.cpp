/*
 * Draws a dialog's own title bar and turns mouse input on it into signals; it does not move or
 * close a window itself. A left press starts a drag, each move while the button is held emits the
 * step since the previous event, and the release ends it, so whoever receives moveRequested must
 * apply the steps in turn. The same source also supplies named style sheet texts and records the
 * chosen style once its name is known.
 */
#include "vexa/TitleBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

ZmTitleBar::ZmTitleBar(QWidget* parent, const QString& text)
    : QWidget(parent),
      m_pIcon(new QLabel(this)),
      m_pText(new QLabel(text, this)),
      m_pMinButton(new QPushButton(QStringLiteral("-"), this)),
      m_pMaxButton(new QPushButton(QStringLiteral("□"), this)),
      m_pCloseButton(new QPushButton(QStringLiteral("×"), this)) {
    m_pIcon->setObjectName(QStringLiteral("trax_title_icon"));
    m_pText->setObjectName(QStringLiteral("trax_title_text"));
    m_pMinButton->setObjectName(QStringLiteral("trax_title_min"));
    m_pMaxButton->setObjectName(QStringLiteral("trax_title_max"));
    m_pCloseButton->setObjectName(QStringLiteral("trax_title_close"));
    // Square buttons of their own size: a dialog's style sheet for its push buttons (a minimum
    // width, padding) is not for these.
    for (QPushButton* pButton : {m_pMinButton, m_pMaxButton, m_pCloseButton}) {
        pButton->setStyleSheet(QStringLiteral("QPushButton { min-width: 0px; min-height: 0px; padding: 0px; }"));
        pButton->setFixedSize(22, 22);
        pButton->setFocusPolicy(Qt::NoFocus);
    }
    auto* pLayout = new QHBoxLayout(this);
    pLayout->setContentsMargins(8, 4, 4, 4);
    pLayout->addWidget(m_pIcon);
    // The stretch of 1 gives the title the spare width, which keeps the three buttons together at
    // the far edge.
    pLayout->addWidget(m_pText, 1);
    pLayout->addWidget(m_pMinButton);
    pLayout->addWidget(m_pMaxButton);
    pLayout->addWidget(m_pCloseButton);
    connect(m_pCloseButton, &QPushButton::clicked, this, &ZmTitleBar::closeRequested);
}

void ZmTitleBar::setText(const QString& text) { m_pText->setText(text); }
QString ZmTitleBar::text() const { return m_pText->text(); }
void ZmTitleBar::setIconVisible(bool visible) { m_pIcon->setVisible(visible); }
void ZmTitleBar::setMinButtonVisible(bool visible) { m_pMinButton->setVisible(visible); }
void ZmTitleBar::setMaxButtonVisible(bool visible) { m_pMaxButton->setVisible(visible); }

void ZmTitleBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    m_dragging = true;
    // Global, not local, coordinates: the window moves under the cursor while it is dragged, so a
    // local position would shift with it and spoil the offsets.
    m_lastCursorPos = event->globalPos();
}

void ZmTitleBar::mouseMoveEvent(QMouseEvent* event) {
    // The button state is tested besides the flag, so a drag whose release did not arrive here
    // emits nothing more once the button is up.
    if (!m_dragging || !(event->buttons() & Qt::LeftButton)) return QWidget::mouseMoveEvent(event);
    const QPoint cursorPos = event->globalPos();
    const QPoint offset = cursorPos - m_lastCursorPos;
    // Stored before the signal goes out. Each offset is thus relative to the last event: a cursor
    // at x 100, 104, 109 gives 4 and then 5.
    m_lastCursorPos = cursorPos;
    emit moveRequested(cursorPos, offset);
}

void ZmTitleBar::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) m_dragging = false;
    QWidget::mouseReleaseEvent(event);
}

ZmStyleSheetHelper* ZmStyleSheetHelper::Instance() {
    static ZmStyleSheetHelper* s_helper = new ZmStyleSheetHelper();
    return s_helper;
}

QString ZmStyleSheetHelper::GetStyleData(const QString& styleName) const {
    if (styleName == QLatin1String("light"))
        return QStringLiteral("QDialog { background: #f5f6f8; color: #202020; }\n"
                              "ZmTitleBar { background: #e3e6ea; }\n"
                              "QPushButton { min-width: 64px; padding: 3px 8px; }\n");
    if (styleName == QLatin1String("new_trax"))
        return QStringLiteral("QDialog[use_trax_title=\"true\"] { background: #f5f6f7; border: 1px solid #b4b9c0; }\n"
                              "ZmTitleBar { background: #2f5d8a; min-height: 30px; }\n"
                              "ZmTitleBar QLabel { color: #ffffff; }\n"
                              "QGroupBox { border: 1px solid #c8ccd2; margin-top: 8px; }\n"
                              "QLineEdit:disabled, QCheckBox:disabled { color: #9aa0a6; }\n");
    if (styleName == QLatin1String("dark"))
        return QStringLiteral("QDialog { background: #2b2d31; color: #e8e8e8; }\n"
                              "ZmTitleBar { background: #1f2023; }\n"
                              "QPushButton { min-width: 64px; padding: 3px 8px; }\n");
    return QString();
}

bool ZmStyleSheetHelper::SetCurrentStyle(const QString& styleName) {
    // A name without a sheet is refused and the current style stays as it was.
    if (GetStyleData(styleName).isEmpty()) return false;
    m_currentStyle = styleName;
    return true;
}

// isHidden() tells what was asked for, whereas isVisible() would be false for as long as the
// window itself is not shown.
bool ZmTitleBar::isIconVisible() const { return !m_pIcon->isHidden(); }
bool ZmTitleBar::isMinButtonVisible() const { return !m_pMinButton->isHidden(); }
bool ZmTitleBar::isMaxButtonVisible() const { return !m_pMaxButton->isHidden(); }
