// The in-place editor's caret: the system caret on the editor's window.
#pragma once

#include <QPoint>
#include <QWidget>
#include <memory>

namespace tfam {

class FamilyCaxaEditCaret {
public:
    // Keeps the handle when it names a window; the answer says whether it does.
    bool Attach(WId window);
    // Replaces the system caret by a solid one of that size and keeps the height.
    bool Create(int width, int height);
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    QPoint GetPosition() const;
    void SetPosition(const QPoint& position);
    void Hide();
    void Show();
    WId GetWindow() const { return m_window; }

private:
    bool HasWindow() const;
    WId m_window = 0;
    int m_width = 2;
    int m_height = 10;
};

// Hides and destroys the system caret with the object.
struct FamilyCaxaEditCaretDeleter {
    void operator()(FamilyCaxaEditCaret* pCaret) const;
};
using FamilyCaxaEditCaretPtr = std::unique_ptr<FamilyCaxaEditCaret, FamilyCaxaEditCaretDeleter>;

}  // namespace tfam
