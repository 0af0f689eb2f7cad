// The dockable panel "显示过滤": the categories the family document hides, and the display rule
// of the current view.
#pragma once

#include <QDialog>
#include <map>
#include <string>

#include "DisplayAndPickFilterInitalizer.h"
#include "vexa/Dock.h"

class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
class DisplayFilterUiDocumentEventHandler;
class DisplayFilterUiViewEventHandler;

namespace vexa {
class IDocument;
class IModelView;
class IUiDocument;
}  // namespace vexa

namespace fam {

/*! One panel while the host runs, owned by the dock "DisplayFilterDlg" and found again through it.
    A checked category is shown; an unchecked one is in the document filter
    "FamDocumentDisplayFilter" and hidden in every view. The panel follows the active document and
    view through the event handlers it owns. */
class DisplayFilterDlg : public QDialog, public vexa::IWidget {
    Q_OBJECT
    Q_INTERFACES(vexa::IWidget)

public:
    DisplayFilterDlg(vexa::IDocument* pDoc, vexa::OwnerPtrOfInitializer opInitializer, QWidget* parent = nullptr);
    ~DisplayFilterDlg() override;

    // Creates the dock and the panel for the UI document; null (the initializer released) on failure.
    static vexa::IWidget* Create(vexa::IUiDocument* pUiDoc, vexa::OwnerPtrOfInitializer opInitializer);
    static vexa::IWidget* Get();
    static vexa::IDock* GetOwnerDock();
    // The status-bar toggle: creates the panel when there is none, then shows or hides its dock.
    static void DisplayPanel(vexa::IUiDocument* pUiDoc);
    // Brings the existing panel in line with an activated UI document.
    static void RefreshPanel(vexa::IUiDocument* pUiDoc);
    // Resets the tree for a UI document about to close.
    static void ClearHide(vexa::IUiDocument* pUiDoc);

    void UIInit(vexa::IUiDocument* pUiDoc);
    // Refills the rule combo for an activated view, without activating a rule.
    virtual void OnViewChanged(vexa::IModelView* pModelView);

    void InitTree(vexa::IDocument* pDoc);
    void UpdateTreeFromFilter(vexa::IDocument* pDoc);
    void ApplyTreeToFilter(vexa::IDocument* pDoc);
    vexa::UniIdentity FindCategoryByKey(const std::wstring& key) const;
    void InitDisplayRule();
    void PopulateDisplayRules(vexa::IModelView* pModelView);

    void SetEnabled(bool enabled) override;
    void Refresh() override {}
    QSize sizeHint() const override;

public slots:
    void OnTreeItemClicked(QTreeWidgetItem* item, int index);
    void OnDisplayRuleChanged(int index);

protected:
    // Swallows Escape, which would reject and so hide the panel.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void SetupUi();
    QTreeWidgetItem* Root() const;

    QGridLayout* gridLayout = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QLabel* label = nullptr;
    QComboBox* comboBoxFilterRule = nullptr;
    QTreeWidget* treeWidget = nullptr;
    vexa::OwnerPtrOfInitializer m_opInitializer;
    vexa::OwnerPtr<DisplayFilterUiDocumentEventHandler> m_opDocumentEventHandler;
    vexa::OwnerPtr<DisplayFilterUiViewEventHandler> m_opViewEventHandler;
    std::map<std::wstring, vexa::UniIdentity> m_categoryByKey;
    bool m_isFamilyDocument = false;
};

}  // namespace fam
