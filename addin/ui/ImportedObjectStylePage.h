// The imported CAD object pages of the graphics style dialog: the content gathered per imported
// file and layer, the document page (layer line widths, colours and line types) and the view page
// (file and layer visibility, line overrides with their sample).
#pragma once

#include <QStyledItemDelegate>
#include <QWidget>

#include <map>
#include <string>
#include <vector>

#include "ui/GraphicsStyleDlg.h"
#include "vexa/GraphicsStyle.h"
#include "vexa/Guid.h"

class QStandardItem;
class QStandardItemModel;
class QTreeView;

namespace vexa {

class ICategory;
class IDocument;
class IModelView;

struct ImportedLayerProjectStyle {
    UniIdentity categoryUid;
    std::wstring layerName;
    double lineWidth = 0;
    Color lineColor;
    std::wstring lineTypeName;
};

struct ImportedFileProjectStyle {
    std::wstring fileName;
    std::vector<ImportedLayerProjectStyle> layers;
};

/*! One layer in one model view; an override is absent as width -1.0, the colour flag false and an
    empty line type name. */
struct ImportedLayerModelViewStyle {
    UniIdentity categoryUid;
    std::wstring layerName;
    bool isVisible = false;
    double docLineWidth = 0;
    double overrideLineWidth = -1.0;
    Color docLineColor = Color(0, 0, 0, 255);
    Color overrideLineColor = Color(0, 0, 0, 255);
    bool isLineColorOverridden = false;
    std::wstring docLineTypeName;
    std::wstring overrideLineTypeName;
};

struct ImportedFileModelViewStyle {
    std::wstring fileName;
    // At least one instance of the file's family is visible in the view.
    bool isVisible = false;
    std::vector<ImportedLayerModelViewStyle> layers;
};

/*! Reads the imported-object styles of a document or a view; changes nothing. */
class ImportedObjectStylePageUtils {
public:
    // "<Family Name>;<Layer Name>" split at the first ";"; false (the strings kept) without one.
    static bool GetFamilyNameAndLayerNameFromCategory(const ICategory* pCategory, std::wstring& familyName,
                                                      std::wstring& layerName);
    static bool GetProjectContent(IDocument* pDoc, const ImportedObjectCategoryMap& categories,
                                  std::vector<ImportedFileProjectStyle>& content);
    static bool GetModelViewContent(IModelView* pModelView, const ImportedObjectCategoryMap& categories,
                                    std::vector<ImportedFileModelViewStyle>& content);
};

/*! The width drop-down of the document page: writes a chosen whole width only when an entry is
    current and its width differs from the cell's. */
class LineWidthItemComboxBoxDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit LineWidthItemComboxBoxDelegate(QObject* pParent) : QStyledItemDelegate(pParent) {}
    void SetWidthChoices(const std::map<int, QString>& choices) { m_choices = choices; }

    QWidget* createEditor(QWidget* pParent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* pEditor, const QModelIndex& index) const override;
    void setModelData(QWidget* pEditor, QAbstractItemModel* pModel, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* pEditor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    std::map<int, QString> m_choices;
};

/*! "导入对象" of the document dialog: per layer the projection line width, colour and line type
    of its category's style; the changed cells are written on OK and carried into the views that
    do not override them. */
class ImportedObjectDocumentStylePage : public QWidget, public IGraphicsStylePage {
    Q_OBJECT
public:
    explicit ImportedObjectDocumentStylePage(QWidget* pParent);
    ~ImportedObjectDocumentStylePage() override;

    bool InitUI(IDocument* pDoc, const ImportedObjectCategoryMap& categories);

    QWidget* GetWidget() override { return this; }
    std::wstring GetTitle() override;
    void OnApplied() override;
    void RecordMaterialDatas() override {}

    QTreeView* GetTreeView() const { return m_pTreeView; }
    QStandardItemModel* GetModel() const { return m_pModel; }

private slots:
    void OnItemClicked(const QModelIndex& index);
    void OnItemDataChanged(QStandardItem* pItem);

private:
    bool BuildTreeModel(const std::vector<ImportedFileProjectStyle>& content);
    bool SetDelegates();

    QTreeView* m_pTreeView = nullptr;
    QStandardItemModel* m_pModel = nullptr;
    IDocument* m_pDoc = nullptr;
};

/*! Paints a layer's override cell: "无替换", or a sample of the line the view draws. */
class LineStyleItemDelegate : public QStyledItemDelegate {
public:
    explicit LineStyleItemDelegate(QObject* pParent) : QStyledItemDelegate(pParent) {}
    ~LineStyleItemDelegate() override = default;
    void paint(QPainter* pPainter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

/*! "导入对象" of the view dialog: the visibility of each file and layer in the view and the view's
    line override per layer, written on OK. */
class ImportedObjectModelViewStylePage : public QWidget, public IGraphicsStylePage {
    Q_OBJECT
public:
    explicit ImportedObjectModelViewStylePage(QWidget* pParent);
    ~ImportedObjectModelViewStylePage() override;

    bool InitUI(IModelView* pModelView, const ImportedObjectCategoryMap& categories);

    QWidget* GetWidget() override { return this; }
    std::wstring GetTitle() override;
    void OnApplied() override;
    void RecordMaterialDatas() override {}

    QTreeView* GetTreeView() const { return m_pTreeView; }
    QStandardItemModel* GetModel() const { return m_pModel; }

private slots:
    void OnItemClicked(const QModelIndex& index);
    void OnItemDataChanged(QStandardItem* pItem);

private:
    IDocument* GetDoc() const;
    bool BuildTreeModel(const std::vector<ImportedFileModelViewStyle>& content);
    bool SetDelegates();

    QTreeView* m_pTreeView = nullptr;
    QStandardItemModel* m_pModel = nullptr;
    IModelView* m_pCurrentModelView = nullptr;
};

}  // namespace vexa
