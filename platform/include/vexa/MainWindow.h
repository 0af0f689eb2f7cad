// The host's main window and its UI manager.
#pragma once

#include <string>

#include "vexa/Core.h"

class QWidget;

namespace vexa {

class IDockManager;
class IUiView;

/*! The host's main window. Opening a model view shows it as the active view. */
class IMainWindow {
public:
    // Null when the host runs without a main window.
    static IMainWindow* GetMainWindow();

    /*! Opens (or finds) the UI view of the model view in the UI document of that id and makes it
        the current view; null when there is no such view. The parent and tag go to the view. */
    IUiView* OpenModelView(int uiDocumentId, const ElementId& modelViewId, QWidget* pParent, const std::wstring& tag);
    int GetWindowId() const { return 1; }
};

/*! The host's UI services: its main window and the docks around it. */
class IUiManager {
public:
    static IUiManager* Get();

    IMainWindow* GetMainWindow() const { return IMainWindow::GetMainWindow(); }
    IDockManager* GetDockManager() const;
};

}  // namespace vexa
