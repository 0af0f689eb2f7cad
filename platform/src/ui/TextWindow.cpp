/*
 * Offers drawing surfaces, a caret and key states in the style of the Win32 API on top of Qt
 * widgets. Drawing goes into an image kept per widget, which an event filter copies to the screen
 * on each paint. The one caret is a child widget that PlaceBlock brings in line with the shared
 * state after a change. Key states are whatever the KeyboardState setters last stored; the
 * keyboard itself is not queried.
 */
#include "vexa/TextWindow.h"

#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <map>
#include <memory>

namespace vexa {
namespace {

/*! Keeps a widget's back buffer and paints it whenever the widget paints. */
class BackBuffer : public QObject {
public:
    // As a child of the widget, the buffer is deleted with it, and BufferOf can find it again
    // among the children.
    explicit BackBuffer(QWidget* pWidget) : QObject(pWidget), m_pWidget(pWidget) { pWidget->installEventFilter(this); }
    QImage* Image() {
        // At least one pixel each way, so that an empty widget still gets an image that can be
        // drawn on.
        const QSize size = m_pWidget->size().expandedTo(QSize(1, 1));
        // A change of size discards the old contents and starts white, so callers must draw
        // everything again.
        if (m_image.size() != size) {
            m_image = QImage(size, QImage::Format_ARGB32_Premultiplied);
            m_image.fill(Qt::white);
        }
        return &m_image;
    }
    bool eventFilter(QObject* pObject, QEvent* pEvent) override {
        if (pObject == m_pWidget && pEvent->type() == QEvent::Paint && !m_image.isNull()) {
            QPainter painter(m_pWidget);
            painter.drawImage(0, 0, m_image);
        }
        // Lets the event go on to the widget, whose own painting then lands on top of the buffer.
        return false;
    }

private:
    QWidget* m_pWidget;
    QImage m_image;
};

BackBuffer* BufferOf(QWidget* pWidget) {
    for (QObject* pChild : pWidget->children())
        if (auto* pBuffer = dynamic_cast<BackBuffer*>(pChild)) return pBuffer;
    return new BackBuffer(pWidget);
}

SystemCaret::State s_state;
// Becomes null by itself when Qt deletes the block along with its parent widget, and PlaceBlock
// then does nothing.
QPointer<QWidget> s_pBlock;

QWidget* WidgetOf(WId window) { return window ? QWidget::find(window) : nullptr; }

void PlaceBlock() {
    if (!s_pBlock) return;
    s_pBlock->setGeometry(s_state.position.x(), s_state.position.y(), s_state.width, s_state.height);
    s_pBlock->setVisible(s_state.visible);
    if (s_state.visible) s_pBlock->raise();
}

}  // namespace

QImage* WindowDeviceContext::Get(WId window) {
    QWidget* pWidget = WidgetOf(window);
    return pWidget ? BufferOf(pWidget)->Image() : nullptr;
}

bool WindowDeviceContext::IsWindow(WId window) { return WidgetOf(window) != nullptr; }

bool SystemCaret::Create(WId window, int width, int height) {
    QWidget* pWidget = WidgetOf(window);
    if (!pWidget) return false;
    // There is one caret for all windows, so a new one replaces the old. The window is checked
    // first, so a failed call leaves the existing caret alone.
    Destroy();
    s_state = State();
    s_state.window = window;
    s_state.width = width;
    s_state.height = height;
    s_state.exists = true;
    s_pBlock = new QWidget(pWidget);
    s_pBlock->setObjectName(QStringLiteral("SystemCaret"));
    // Lets clicks on the caret reach the widget underneath.
    s_pBlock->setAttribute(Qt::WA_TransparentForMouseEvents);
    s_pBlock->setAutoFillBackground(true);
    QPalette palette = s_pBlock->palette();
    palette.setColor(QPalette::Window, Qt::black);
    s_pBlock->setPalette(palette);
    PlaceBlock();
    return true;
}

bool SystemCaret::Destroy() {
    const bool existed = s_state.exists;
    delete s_pBlock.data();
    s_pBlock = nullptr;
    s_state = State();
    return existed;
}

bool SystemCaret::Show(WId window) {
    // A window of 0 means whichever window owns the caret. Calls do not nest: one Hide undoes any
    // number of Shows.
    if (!s_state.exists || (window && window != s_state.window)) return false;
    s_state.visible = true;
    PlaceBlock();
    return true;
}

bool SystemCaret::Hide(WId window) {
    if (!s_state.exists || (window && window != s_state.window)) return false;
    s_state.visible = false;
    PlaceBlock();
    return true;
}

bool SystemCaret::SetPos(int x, int y) {
    if (!s_state.exists) return false;
    s_state.position = QPoint(x, y);
    PlaceBlock();
    return true;
}

bool SystemCaret::GetPos(QPoint& position) {
    if (!s_state.exists) return false;
    position = s_state.position;
    return true;
}

const SystemCaret::State& SystemCaret::GetState() { return s_state; }

namespace {
struct Keys {
    bool shift = false;
    bool capsLock = false;
    bool leftButton = false;
};
Keys s_keys;
}  // namespace

void KeyboardState::SetShiftDown(bool down) { s_keys.shift = down; }
void KeyboardState::ToggleCapsLock() { s_keys.capsLock = !s_keys.capsLock; }
void KeyboardState::SetCapsLock(bool on) { s_keys.capsLock = on; }
void KeyboardState::SetLeftButtonDown(bool down) { s_keys.leftButton = down; }
bool KeyboardState::IsShiftDown() { return s_keys.shift; }
bool KeyboardState::IsCapsLockOn() { return s_keys.capsLock; }
bool KeyboardState::IsLeftButtonDown() { return s_keys.leftButton; }

}  // namespace vexa

short GetKeyState(int virtualKey) {
    // Follows the Win32 convention: the high bit makes the result negative while a key is down,
    // and the low bit reports a toggle that is on.
    constexpr short kDown = static_cast<short>(0x8000);
    if (virtualKey == 0x10) return vexa::KeyboardState::IsShiftDown() ? kDown : 0;
    if (virtualKey == 0x14) return vexa::KeyboardState::IsCapsLockOn() ? 1 : 0;
    if (virtualKey == 0x01) return vexa::KeyboardState::IsLeftButtonDown() ? kDown : 0;
    return 0;
}

// Answers for the left button alone; any other key, shift included, reads as up.
short GetAsyncKeyState(int virtualKey) { return virtualKey == 0x01 ? GetKeyState(0x01) : 0; }
