// What the in-place text editor takes from the window system: a window's device context (a
// back-buffer image the widget shows when it paints) and the one system caret of the application,
// both on a widget's native id.
#pragma once

#include <QImage>
#include <QPoint>
#include <QWidget>

namespace vexa {

class WindowDeviceContext {
public:
    // The back buffer of the widget with that id, sized to it; null when the id names no widget.
    // The widget shows it when it paints; the buffer lives as long as the widget.
    static QImage* Get(WId window);
    // Whether the id names a widget.
    static bool IsWindow(WId window);
};

/*! The system caret: one per application, a solid block drawn over its widget. */
class SystemCaret {
public:
    struct State {
        WId window = 0;
        int width = 0, height = 0;
        QPoint position;
        bool visible = false;
        bool exists = false;
    };
    // Replaces the current caret; false when the id names no widget.
    static bool Create(WId window, int width, int height);
    static bool Destroy();
    static bool Show(WId window);
    static bool Hide(WId window);
    static bool SetPos(int x, int y);
    static bool GetPos(QPoint& position);
    static const State& GetState();
};

/*! The keyboard and mouse state the window system reports: Shift while a key with that modifier
    is delivered, the CapsLock toggle, the left button between a press and its release. */
class KeyboardState {
public:
    static void SetShiftDown(bool down);
    static void ToggleCapsLock();
    static void SetCapsLock(bool on);
    static void SetLeftButtonDown(bool down);
    static bool IsShiftDown();
    static bool IsCapsLockOn();
    static bool IsLeftButtonDown();
};

}  // namespace vexa

// The window system's key states by virtual key: the high bit while down, the low bit for a
// toggled key (CapsLock, 0x14). Shift is 0x10, the left button 0x01.
short GetKeyState(int virtualKey);
short GetAsyncKeyState(int virtualKey);
