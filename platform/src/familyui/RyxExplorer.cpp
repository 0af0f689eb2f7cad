/*
 * Provides one explorer object and a lazily built widget inside a dock area, with switches that
 * make either of them report null. The widgets live in shared state behind QPointer, which turns
 * null when Qt deletes them, so qtWidget builds them again on the next call.
 */
#include <QApplication>
#include <QPointer>
#include <QWidget>

#include "tfam/FamilyUi.h"

namespace tfam {
namespace {

struct ExplorerState {
    bool available = true;
    bool hasWidget = true;
    QPointer<QWidget> dockArea;
    QPointer<QWidget> widget;
};

ExplorerState& State() {
    static ExplorerState* s_state = new ExplorerState();
    return *s_state;
}

// Widgets must go before the application does.
void DestroyWidgets() {
    // Deleting the dock area also deletes the explorer widget as its child; deleting null does
    // nothing.
    delete State().dockArea.data();
    State().dockArea = nullptr;
    State().widget = nullptr;
}

}  // namespace

RyxExplorer* RyxExplorer::Get() {
    static RyxExplorer* s_explorer = new RyxExplorer();
    return State().available ? s_explorer : nullptr;
}

QWidget* RyxExplorer::qtWidget() {
    ExplorerState& state = State();
    // Widgets need a QApplication; a plain QCoreApplication, or none, gives null.
    if (!state.hasWidget || !qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
    if (!state.widget) {
        if (!state.dockArea) {
            state.dockArea = new QWidget();
            state.dockArea->setObjectName(QStringLiteral("ryx_dock_area"));
            static const bool s_routineAdded = (qAddPostRoutine(DestroyWidgets), true);
            (void)s_routineAdded;
        }
        state.widget = new QWidget(state.dockArea);
        state.widget->setObjectName(QStringLiteral("RyxExplorer"));
        state.widget->show();
    }
    return state.widget;
}

void RyxExplorer::setAvailable(bool available) { State().available = available; }
void RyxExplorer::setHasWidget(bool has) { State().hasWidget = has; }

void RyxExplorer::reset() {
    DestroyWidgets();
    State().available = true;
    State().hasWidget = true;
}

}  // namespace tfam
