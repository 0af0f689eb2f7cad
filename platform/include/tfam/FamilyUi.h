// Handlers and panels of the family UI library.
#pragma once

#include <string>
#include <vector>

#include "vexa/FamilyUtils.h"
#include "vexa/Ui.h"

class QWidget;

namespace tfam {

// The new UI's main-window widget; null when the host shows no main window.
QWidget* GetMainWindow();

class UiDocUtils {
public:
    // The UI view of the model view in the UI document (an open one, else a new one); null when
    // the id names no model view of its document.
    static vexa::IUiView* CreateUiView(vexa::IUiDocument* pUiDocument, const vexa::ElementId& modelViewId,
                                       const std::wstring& tag, QWidget* pParent);
};

/*! Keeps the element visibility of a model view in step with its filter; records what it saw. */
class RyxModelViewVisibilityFilterEventHandler : public vexa::IUiViewEventHandler {
public:
    RyxModelViewVisibilityFilterEventHandler();
    ~RyxModelViewVisibilityFilterEventHandler() override;
    void On(vexa::IUiViewEventArgs* pArgs) override;

    static int GetLiveCount();
    int GetEventCount() const { return m_eventCount; }

private:
    int m_eventCount = 0;
};

/*! Keeps the assistant panel in step with the selection once registered. */
class SelectionChangedAssistantPanelEventHandler {
public:
    static SelectionChangedAssistantPanelEventHandler* Get();
    void Register();
    bool IsRegistered() const;
};

class DisplayFilterBoard {
public:
    void RefreshPanel(vexa::IUiDocument* pUiDocument);
};

/*! The explorer panel of the new UI (views, families, the display-and-pick filter board), docked
    in the main window. */
class RyxExplorer {
public:
    // Null when the host shows no explorer.
    static RyxExplorer* Get();
    DisplayFilterBoard* displayFilterBoard() { return &m_board; }
    /*! The panel's widget, made on first use among the other panels of the host's dock area and
        shown; null when there is no Qt application to make widgets with. */
    QWidget* qtWidget();

    static void setAvailable(bool available);
    static void setHasWidget(bool has);
    // Destroys the widget and its dock area (host state reset).
    static void reset();

private:
    DisplayFilterBoard m_board;
};

// True when the host shows the classic UI generation.
bool IsOldUI();

class UIDocUtil {
public:
    // Shows the properties of the selection in the property panel, or of these families.
    static void UpdatePropertyPanel(const std::vector<vexa::IFamily*>& families);
};

class FamilyUIUtility {
public:
    /*! How a load of the file into the document is to treat a family of that name already there:
        when there is one, the user chooses (yes: overwrite the values of its types, no: keep
        them); false when the user calls the load off. Otherwise the strategy stays as given. */
    static bool GetFamilyLoadStrategy(vexa::IDocument* pDocument, const std::wstring& path,
                                      vexa::FamilyFoundStrategy& strategy);
};

/*! Load options that follow a chosen strategy; with FamilyFoundStrategy::Ask they ask the user
    when the family is found. */
class FamilyLoadOptionsWithUI : public vexa::IFamilyLoadOptions {
public:
    explicit FamilyLoadOptionsWithUI(vexa::FamilyFoundStrategy strategy) : m_strategy(strategy) {}
    // The strategy by its number (1 overwrites the values without asking).
    explicit FamilyLoadOptionsWithUI(int strategy) : m_strategy(static_cast<vexa::FamilyFoundStrategy>(strategy)) {}
    bool OnFamilyFound(const vexa::IFamily* pExisting, vexa::FamilyFoundStrategy& strategy) const override;

private:
    vexa::FamilyFoundStrategy m_strategy;
};

/*! The new UI's property panel of the element a tool works on; its calls are recorded. */
class IRyxPanel {
public:
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return m_enabled; }
    void SetElementId(const vexa::ElementId& id);
    const vexa::ElementId& GetElementId() const { return m_elementId; }
    void Refresh();
    // "SetEnabled true", "SetElementId 5", "Refresh", ... in order.
    const std::vector<std::wstring>& GetCalls() const { return m_calls; }
    void Reset() { *this = IRyxPanel(); }

private:
    bool m_enabled = true;
    vexa::ElementId m_elementId;
    std::vector<std::wstring> m_calls;
};

class IRyxUIFactory {
public:
    static IRyxUIFactory* Get();
    // Null when the host shows no panel.
    IRyxPanel* GetPanel();
    // The panel's mode (0: the element's own properties).
    static void SetMode(int mode);
    static int GetMode();
    // Every SetMode, in order.
    static const std::vector<int>& GetModeCalls();
    static void Reset();

private:
    IRyxPanel m_panel;
};

}  // namespace tfam
