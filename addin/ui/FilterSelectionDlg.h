// The dialog of the filter-selection command: the selected elements as a check tree of their
// categories, families and types, each row with its number of elements.
#pragma once

#include <QDialog>
#include <set>

#include "InfoOfElementWithCategory.h"
#include "vexa/Core.h"

class QTreeWidgetItem;

namespace Ui {
class SelectInstanceBySearchDlg;
}

/*! Frameless, with the host's title bar. Every row starts checked; OK records the ids under the
    checked rows (read them after exec() answered Accepted). It changes nothing itself. */
class FilterSelectionDlg : public QDialog {
    Q_OBJECT
public:
    explicit FilterSelectionDlg(cmds::ElementsWithCategoryInfoTree&& tree);
    ~FilterSelectionDlg() override;

    const std::set<vexa::ElementId>& GetFilterationElements() const { return m_filterationElements; }

private slots:
    void OnClickApply();
    void OnClickSelectAll();
    void OnClickSelectNone();
    void OnItemChanged(QTreeWidgetItem* pItem, int column);

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void UpdateUIOfInfoOfElementsWithCategory();
    std::set<vexa::ElementId> CountFilteration() const;
    size_t UpdateSelectedCount();
    void AddRow(QTreeWidgetItem* pParent, QTreeWidgetItem* pItem, uint64_t count);

    vexa::OwnerPtr<Ui::SelectInstanceBySearchDlg> m_opUi;
    cmds::ElementsWithCategoryInfoTree m_categoryTree;
    std::set<vexa::ElementId> m_filterationElements;
};
