/*
 * Drives the system caret for one window and remembers its size. Attach has to succeed before
 * Create, Hide or Show has an effect, while the position calls go straight to the system caret.
 */
#include "RichText/FamilyCaxaEditCaret.h"

#include "vexa/TextWindow.h"

namespace tfam {

// Asked anew on each use, because the window can be destroyed after Attach accepted it.
bool FamilyCaxaEditCaret::HasWindow() const { return vexa::WindowDeviceContext::IsWindow(m_window); }

bool FamilyCaxaEditCaret::Attach(WId window) {
    if (!vexa::WindowDeviceContext::IsWindow(window)) return false;
    m_window = window;
    return true;
}

bool FamilyCaxaEditCaret::Create(int width, int height) {
    if (!HasWindow()) return false;
    // The old caret goes first, so a failed creation leaves none, with the former size still in
    // the fields.
    vexa::SystemCaret::Destroy();
    if (!vexa::SystemCaret::Create(m_window, width, height)) return false;
    m_width = width;
    m_height = height;
    return true;
}

QPoint FamilyCaxaEditCaret::GetPosition() const {
    QPoint position;
    vexa::SystemCaret::GetPos(position);
    return position;
}

void FamilyCaxaEditCaret::SetPosition(const QPoint& position) { vexa::SystemCaret::SetPos(position.x(), position.y()); }

void FamilyCaxaEditCaret::Hide() {
    if (HasWindow()) vexa::SystemCaret::Hide(m_window);
}

void FamilyCaxaEditCaret::Show() {
    if (HasWindow()) vexa::SystemCaret::Show(m_window);
}

void FamilyCaxaEditCaretDeleter::operator()(FamilyCaxaEditCaret* pCaret) const {
    if (!pCaret) return;
    // Hiding needs the object's window, so it comes before the delete.
    pCaret->Hide();
    vexa::SystemCaret::Destroy();
    delete pCaret;
}

}  // namespace tfam
