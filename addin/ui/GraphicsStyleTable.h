// The category style table of the graphics style dialog: one row per category of a group, in a
// document layout (line widths, colours, line types, material, face style) or a view-override
// layout (visibility, line overrides, fill colour, fill patterns, transparency).
#pragma once

#include <QItemDelegate>
#include <QWidget>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ui/GraphicsStyleDlg.h"
#include "vexa/Core.h"
#include "vexa/GraphicsStyle.h"
#include "vexa/Guid.h"

class QButtonGroup;
class QComboBox;
class QTableWidget;

namespace vexa {

class IDocument;
class IGraphicsStyle;
class IModelView;
class IUiDocument;
class IUiView;

/*! The data behind one view-layout line cell: the view's overrides and the category's own values. */
struct LineStyleCellData {
    double overrideWidth = -1.0;  // -1.0: no width override
    Color overrideColor;
    bool colorOverridden = false;
    std::wstring overrideLineTypeName;  // the translated "无替换": no line type override
    double baseWidth = -1.0;
    Color baseColor;
    std::wstring baseLineTypeName;
};

/*! The face fill data of one row. */
struct FaceHatchData {
    Color projectionFillColor = Color::Black;
    std::wstring projectionPatternName;
    bool projectionPatternOverridden = false;
    Color sectionFillColor = Color::Black;
    std::wstring sectionPatternName;
    bool sectionPatternOverridden = false;

    // From the view's override record of the style's category, or from the style's own data.
    void GetDataFrom(const IGraphicsStyle* pStyle, const IModelView* pModelView);
};

class GraphicsStyleTable;

/*! Paints the sample line of a view-layout line cell in its override's width, colour and type. */
class DrawLineStyleDelegate : public QItemDelegate {
    Q_OBJECT
public:
    explicit DrawLineStyleDelegate(GraphicsStyleTable* pParent);
    void paint(QPainter* pPainter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    GraphicsStyleTable* m_pParent;
};

class GraphicsStyleTable : public QWidget, public IGraphicsStylePage {
    Q_OBJECT
public:
    GraphicsStyleTable(IUiDocument* pUiDoc, IUiView* pView, QWidget* pDialog, const std::vector<UniIdentity>& categories,
                       const std::wstring& title);
    ~GraphicsStyleTable() override;

    QWidget* GetWidget() override;
    std::wstring GetTitle() override { return m_title; }
    void OnApplied() override;
    void RecordMaterialDatas() override;

    static bool CanCategoryHaveGraphicsMaterial(IDocument* pDoc, const UniIdentity& category);
    // The visibility check box of a row, from the category's visibility in the view.
    void AddVisibilityCtrlToTable(QTableWidget* pTable, const IModelView* pModelView, const UniIdentity& category,
                                  int row, int column);

    std::vector<std::wstring> CalcItemNames_inMaterialComboBox() const;
    void UpdateMaterialComboBoxes(int row, const std::wstring& name);
    void InitMaterialCell(IDocument* pDoc, int row, const UniIdentity& category, const IGraphicsStyle* pStyle);
    void UpdateMaterialChanges_to_doc();
    void RecordMaterialCommand(const std::wstring& commandId, const ElementId& materialId, const UniIdentity& category);

    // What the cells were filled from, by row.
    const std::map<int, LineStyleCellData>& GetLineCells() const { return m_lineCells; }
    const std::vector<QColor>& GetFaceColors() const { return m_faceColors; }
    const std::vector<FaceHatchData>& GetFaceHatchData() const { return m_faceHatchData; }
    const std::map<ElementId, ElementId>& GetPendingMaterialChanges() const { return m_materialChanges; }
    const std::vector<ElementId>& GetMaterialIds() const { return m_materialIds; }
    // The category shown in a row; InvalidUid for none.
    UniIdentity GetRowCategory(int row) const;

    // The text a width combo box shows for a width: "1" to "12" for those whole widths, else the
    // width with two decimals (an entry of its own).
    static QString WidthEntryText(double width);

private slots:
    void OnClickCell(int id);
    void OnClickCell_faceStyle(int id);
    void OnClickCell(int row, int column);
    void OnClickLineTypeCell(int id);
    void OnMaterialComboBox_currentIndexChanged(int index);

private:
    void FillViewRow(IDocument* pDoc, int row, const UniIdentity& category, const IGraphicsStyle* pStyle,
                     const IGraphicsStyleData& data);
    void FillDocumentRow(IDocument* pDoc, int row, const UniIdentity& category, const IGraphicsStyle* pStyle,
                         const IGraphicsStyleData& data);
    QComboBox* MakeWidthCombo(double width) const;
    QComboBox* MakePatternCombo(IDocument* pDoc, bool overridden, const std::wstring& name) const;
    // What apply writes for a row: the view's override record, or the style's attributes.
    void ApplyViewRow(IDocument* pDoc, int row, const UniIdentity& category, const IGraphicsStyle* pStyle);
    void ApplyViewTransparency(IDocument* pDoc, int row, const UniIdentity& category, const IGraphicsStyleData& own,
                               IGraphicsStyleOverrideItems& flags, IGraphicsStyleData& data);
    void ApplyDocumentRow(IDocument* pDoc, int row, IGraphicsStyle* pStyle);
    // The face colour and face hatch data of a row, from its style.
    void RecordFaceData(int row, const IGraphicsStyle* pStyle);

    std::wstring m_title;
    QWidget* m_pDialog;
    std::vector<UniIdentity> m_categories;
    IUiView* m_pUIView;
    IUiDocument* m_pUIDoc;
    QTableWidget* m_pTable = nullptr;
    std::unique_ptr<QButtonGroup> m_pColorButtons;
    std::unique_ptr<QButtonGroup> m_pLineTypeButtons;
    std::map<std::pair<int, int>, QColor> m_buttonColors;
    std::map<int, LineStyleCellData> m_lineCells;
    std::vector<bool> m_fillColorOverridden;
    std::vector<ElementId> m_materialIds;
    std::map<ElementId, ElementId> m_materialChanges;
    std::vector<QComboBox*> m_materialComboBoxes;
    std::vector<QColor> m_faceColors;
    std::vector<FaceHatchData> m_faceHatchData;
    std::unique_ptr<QButtonGroup> m_pFaceStyleButtons;
    std::map<WId, int> m_faceButtonRows;
    std::vector<UniIdentity> m_rowCategories;
};

}  // namespace vexa
