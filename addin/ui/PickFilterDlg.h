// The dockable panel "拾取过滤": the categories the modify tool may pick.
#pragma once

#include <QDialog>
#include <vector>

#include "vexa/Dock.h"

class QGridLayout;
class QTreeWidget;
class QTreeWidgetItem;

namespace vexa {

class IDocument;
class IUiDocument;
class PickFilterDialogUiDocumentEventHandler;
class PickFilterDialogUiViewEventHandler;

/*! One panel while the host runs, owned by the dock "PickFilterDlg". The pick rules live in the
    host's pick state, a ElementCanBePickedByCategoryInModifyAction the panel installs when none is:
    a checked category may be picked, an unchecked one not; the root checks or unchecks all. */
class PickFilterDlg : public QDialog, public IDockablePickFilterWidget {
    Q_OBJECT
    Q_INTERFACES(vexa::IDockablePickFilterWidget)

public:
    explicit PickFilterDlg(IDocument* pDoc, QWidget* parent = nullptr);
    ~PickFilterDlg() override;

    // Creates the dock and the panel for the current document, reading the categories once.
    static IDockablePickFilterWidget* Create(IPickFilterWidgetInitializer& initializer);
    static IDockablePickFilterWidget* Get();
    // Follows an activated UI document: the panel names its document and works again.
    static void UpdateQTree(IUiDocument* pUiDoc);
    /*! Before a UI document closes: a panel that names its document names none from then on
        and is disabled until the next activation; nothing is read from the closing document. */
    static void ForgetDocument(IUiDocument* pUiDoc);

    void InitQTree();
    IDock* GetOwnerDock() override;
    UniIdentity FindSelectedCategoryId(QTreeWidgetItem* pItem, int column) const;
    // Sets the flags of the states among the item's children; the flags are only ever set.
    bool WhetherChildItemsAllChecked(QTreeWidgetItem* pItem, bool& anyChecked, bool& anyUnchecked) const;

    IDocument* GetDocument() const { return m_pDoc; }
    const std::vector<UniIdentity>& GetCategories() const { return m_categories; }

    void SetEnabled(bool enabled) override;
    void Refresh() override {}
    QSize sizeHint() const override;

public slots:
    void OnTreeItemClicked(QTreeWidgetItem* pItem, int index);

protected:
    // Escape travels on to the parents: the dialog is not rejected, so it stays shown.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void SetupUi();
    void RebuildItems();
    QTreeWidgetItem* Root() const;

    QGridLayout* gridLayout = nullptr;
    QTreeWidget* treeWidget = nullptr;
    IDocument* m_pDoc;
    std::vector<UniIdentity> m_categories;
    OwnerPtr<PickFilterDialogUiDocumentEventHandler> m_opDocumentEventHandler;
    OwnerPtr<PickFilterDialogUiViewEventHandler> m_opViewEventHandler;
};

}  // namespace vexa
