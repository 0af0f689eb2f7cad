// The line style picker: a width, a colour and a line type, each of which may be left without
// override ("无替换").
#pragma once

#include <QDialog>
#include <QItemDelegate>

#include <string>
#include <vector>

#include "vexa/GraphicsStyle.h"

class QModelIndex;
class QPushButton;
class QStandardItemModel;
class QTableView;
class QVBoxLayout;
class QHBoxLayout;
class ZmTitleBar;

namespace vexa {

class IDocument;

// The document of the current view; null, with a warning naming the missing link.
IDocument* GetCurrentViewDocument();

/*! A drop-down editor of fixed texts for one column; writes the picked text back. */
class LineStyleComboxDelegate : public QItemDelegate {
    Q_OBJECT
public:
    explicit LineStyleComboxDelegate(QObject* pParent) : QItemDelegate(pParent) {}
    void SetItems(const std::vector<std::wstring>& items) { m_items = items; }

    QWidget* createEditor(QWidget* pParent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* pEditor, const QModelIndex& index) const override;
    // Writes only when the editor has a current entry: closing it without a pick keeps the cell.
    void setModelData(QWidget* pEditor, QAbstractItemModel* pModel, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* pEditor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    std::vector<std::wstring> m_items;
};

class LineStyleDlg : public QDialog {
    Q_OBJECT
public:
    LineStyleDlg();
    ~LineStyleDlg() override;

    void SetLineWidth(double width) { m_lineWidth = width; }
    void SetLineColor(const Color& color) { m_lineColor = color; }
    void SetColorOverridden(bool overridden) { m_colorOverridden = overridden; }
    void SetLineTypeName(const std::wstring& name) { m_lineTypeName = name; }
    // The row's three cells from the values set.
    void InitTableData();

    double GetLineWidth() const { return m_lineWidth; }
    Color GetLineColor() const { return m_lineColor; }
    bool IsColorOverridden() const { return m_colorOverridden; }
    std::wstring GetLineTypeName() const { return m_lineTypeName; }

    // The offered widths: "无替换" (translated), then "1" to "12".
    static std::vector<std::wstring> GetWidthChoices();

private slots:
    void OnOK();
    void OnCancle();
    void OnCellClicked(const QModelIndex& index);
    void OnClearRepleaseClick();

private:
    void SetupUi();

    QVBoxLayout* m_pVerticalLayout2 = nullptr;
    ZmTitleBar* m_pTitleBar = nullptr;
    QVBoxLayout* m_pVerticalLayout = nullptr;
    QTableView* m_pTableView = nullptr;
    QHBoxLayout* m_pHorizontalLayout = nullptr;
    QPushButton* m_pClearButton = nullptr;
    QPushButton* m_pOkButton = nullptr;
    QPushButton* m_pCancelButton = nullptr;
    QStandardItemModel* m_pModel = nullptr;
    double m_lineWidth = -1.0;
    std::wstring m_lineTypeName;
    Color m_lineColor;
    bool m_colorOverridden = false;
    std::vector<std::wstring> m_widthChoices;
};

}  // namespace vexa
