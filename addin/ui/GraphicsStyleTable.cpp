/*
 * Shows a table with one row per styled category and writes the edits back, either as overrides of
 * a view (m_pUIView set, 8 columns) or to the document's own styles (9 columns). The constructor
 * copies style values into cell widgets and per-row members such as m_lineCells, m_buttonColors,
 * m_faceColors and m_faceHatchData; the click handlers edit these, and OnApplied reads them back.
 * Material choices wait in m_materialChanges, which both OnApplied and the journaling write to the
 * document. The row number ties it all together: filling, applying and journaling walk
 * m_categories and skip the unstyled ones, so they must count rows alike.
 */
#include "ui/GraphicsStyleTable.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>

#include <cstdio>
#include <functional>

#include "AddinCommon.h"
#include "ui/ChildCreation.h"
#include "ui/FaceStyleSettingDialog.h"
#include "ui/LineStyleDlg.h"
#include "ui/LineTypeDlg.h"
#include "vexa/Category.h"
#include "vexa/CommonDialog.h"
#include "vexa/Curve3d.h"
#include "vexa/Document.h"
#include "vexa/FileSystem.h"
#include "vexa/Geometry.h"
#include "vexa/GraphicsElements.h"
#include "vexa/GraphicsMaterial.h"
#include "vexa/GraphicsSettingsElement.h"
#include "vexa/Journal.h"
#include "vexa/JournalManager.h"
#include "vexa/ModalDialogRunner.h"
#include "vexa/ModelElements.h"
#include "vexa/Ui.h"
#include "tfam/Family.h"

namespace vexa {
namespace {

// Belongs to the document layout; in the view layout column 7 holds the transparency.
constexpr int kMaterialColumn = 7;
// The entry a combo box showed when the page was filled: apply writes only what the user changed.
constexpr const char* kLoadedEntry = "loadedEntry";

QString Q(const std::wstring& text) { return QString::fromStdWString(text); }
// More than a caption: as overrideLineTypeName this text marks a line type that is not overridden.
// Code that tests for the mark must compare with this function's result, since the text depends on
// the translation.
std::wstring NoOverride() { return CARVEL_TR(L"无替换"); }
QColor ToQColor(const Color& c) { return QColor(c.R, c.G, c.B, c.A); }
Color ToColor(const QColor& c) {
    return Color(static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()), static_cast<uint8_t>(c.blue()),
                 static_cast<uint8_t>(c.alpha()));
}
// QColor::name() gives #RRGGBB without alpha, so a button cannot show transparency. That is one
// reason to keep the real colours in members and not read them back from the sheet.
QString ColorSheet(const Color& c) { return QStringLiteral("background-color:%1").arg(ToQColor(c).name()); }

template <class T>
T* ElementAs(const IDocument* pDoc, const ElementId& id) {
    // Null for a null document, an invalid id, a missing element and an element of another type
    // alike, so callers need a single check.
    return pDoc && id.IsValid() ? dynamic_cast<T*>(pDoc->GetElement(id)) : nullptr;
}

// A disabled silver cell: the row's category takes no material.
QTableWidgetItem* SilverItem() {
    auto* pItem = new QTableWidgetItem();
    pItem->setFlags(pItem->flags() & ~Qt::ItemIsEnabled);
    pItem->setBackground(ToQColor(Color::Silver));
    return pItem;
}

QTableWidgetItem* TextItem(const std::wstring& text) {
    auto* pItem = new QTableWidgetItem(Q(text));
    // Replaces the default flags, which drops editing and selecting: the cell can be clicked but
    // not typed into.
    pItem->setFlags(Qt::ItemIsEnabled);
    return pItem;
}

// The names of the document's hatch patterns, in its order.
std::vector<std::wstring> HatchPatternNames(const IDocument* pDoc) {
    std::vector<std::wstring> names = FaceStyleSettingDialog::ReadFillPatternNames(pDoc);
    // The first entry of the list is not treated as a pattern. Erasing it needs a list that is not
    // empty, so ReadFillPatternNames has to return at least that entry.
    names.erase(names.begin());
    return names;
}

// The material instances of the document (graphics materials without category) with their names;
// one whose name cannot be read is left out with a warning.
std::vector<std::pair<IGraphicsMaterial*, std::wstring>> NamedInstances(const IDocument* pDoc) {
    std::vector<std::pair<IGraphicsMaterial*, std::wstring>> instances;
    for (IGraphicsMaterial* pMaterial : IGraphicsMaterial::GetAllGraphicsMaterials(pDoc)) {
        if (pMaterial->GetTargetCategoryUid().IsValid()) continue;
        std::wstring name;
        if (!pMaterial->GetMaterialInstanceName(name)) {
            UI_WARN(L"pGraphicsMaterial->GetMaterialInstanceName(materialName) 返回 false");
            continue;
        }
        instances.emplace_back(pMaterial, name);
    }
    return instances;
}

// Folds the bytes in one by one with xor and a multiplication that wraps at 64 bits, then writes
// the result as 16 hex digits with leading zeros. Equal content gives equal text, which
// RecordMaterialCommand uses to name texture copies; changing a constant would give the same
// texture a new name.
std::wstring HexOfContent(const std::string& bytes) {
    uint64_t hash = 1469598103934665603ull;
    for (unsigned char b : bytes) hash = (hash ^ b) * 1099511628211ull;
    // 16 digits and the terminating null.
    wchar_t text[17];
    swprintf(text, 17, L"%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// The projection or section line cell of a view row.
LineStyleCellData LineCell(bool widthOverridden, double overrideWidth, double baseWidth, bool colorOverridden,
                           const Color& overrideColor, const Color& baseColor, bool typeOverridden,
                           const std::wstring& overrideType, const std::wstring& baseType) {
    // Of each override and base pair of width and colour just one side is filled; the other keeps
    // the default of LineStyleCellData. The code relies on overrideWidth starting at -1.0, the
    // mark for "not overridden" that AnyOverride, paint and ApplyLineCell test. With an overridden
    // width of 5 the cell has overrideWidth 5 and an unset baseWidth; otherwise overrideWidth
    // stays -1.0 and baseWidth gets the category's width.
    LineStyleCellData cell;
    if (widthOverridden)
        cell.overrideWidth = overrideWidth;
    else
        cell.baseWidth = baseWidth;
    if (colorOverridden) {
        cell.overrideColor = overrideColor;
        cell.colorOverridden = true;
    } else {
        cell.baseColor = baseColor;
    }
    if (typeOverridden) {
        cell.overrideLineTypeName = overrideType;
    } else {
        // The line type has no flag of its own, so the mark must be set here explicitly; an empty
        // name would count as an override.
        cell.overrideLineTypeName = NoOverride();
        cell.baseLineTypeName = baseType;
    }
    return cell;
}

bool AnyOverride(const LineStyleCellData& cell) {
    return cell.colorOverridden || cell.overrideWidth != -1.0 || cell.overrideLineTypeName != NoOverride();
}

}  // namespace

// With a model view the values come from the view's record, whose first part holds the override
// flags and whose second the values. Without one they come from the style itself and the two
// overridden flags stay as they were, since a document has nothing to override. A null style
// leaves the data untouched.
void FaceHatchData::GetDataFrom(const IGraphicsStyle* pStyle, const IModelView* pModelView) {
    if (!pStyle) return;
    if (pModelView) {
        const auto record = pModelView->GetCategoryGraphicsStyleOverride(pStyle->GetTargetCategoryUid());
        projectionFillColor = record.second->GetProjectionFaceHatchColor();
        projectionPatternName = record.second->GetProjectionFaceHatchPattern();
        sectionFillColor = record.second->GetSectionFaceHatchColor();
        sectionPatternName = record.second->GetSectionFaceHatchPattern();
        projectionPatternOverridden = record.first->IsProjectionFaceHatchPatternOverridden();
        sectionPatternOverridden = record.first->IsSectionFaceHatchPatternOverridden();
        return;
    }
    const OwnerPtr<IGraphicsStyleData> opData = pStyle->GetGraphicsStyleData();
    UI_WARN_AND_RETURN_VOID_UNLESS(opData, L"opGStyleData 空指针");
    projectionFillColor = opData->GetProjectionFaceHatchColor();
    projectionPatternName = opData->GetProjectionFaceHatchPattern();
    sectionFillColor = opData->GetSectionFaceHatchColor();
    sectionPatternName = opData->GetSectionFaceHatchPattern();
}

DrawLineStyleDelegate::DrawLineStyleDelegate(GraphicsStyleTable* pParent) : QItemDelegate(pParent), m_pParent(pParent) {}

void DrawLineStyleDelegate::paint(QPainter* pPainter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // The base class draws background, text and selection first; the line sample goes on top of
    // them.
    QItemDelegate::paint(pPainter, option, index);
    UI_WARN_AND_RETURN_VOID_UNLESS(m_pParent, L"m_pParent 不能为空");
    const std::map<int, LineStyleCellData> cells = m_pParent->GetLineCells();
    // The same key as FillViewRow uses for m_lineCells: column 3, row 12 is 3012.
    auto it = cells.find(index.column() * 1000 + index.row());
    if (it == cells.end()) return;
    const LineStyleCellData& cell = it->second;
    const bool widthOverridden = cell.overrideWidth != -1.0;
    const bool typeOverridden = cell.overrideLineTypeName != NoOverride();
    // Without an override the cell's own text says so, and no sample is drawn.
    if (!cell.colorOverridden && !widthOverridden && !typeOverridden) return;
    // Once one attribute is overridden the sample shows the combined result, taking the others
    // from the category. With just the colour overridden, the width and line type are the base
    // ones.
    const Color color = cell.colorOverridden ? cell.overrideColor : cell.baseColor;
    int width = static_cast<int>(widthOverridden ? cell.overrideWidth : cell.baseWidth);
    // A base width above 12 is drawn as 1, while an overridden one is drawn as given: base 15
    // gives 1, base 8 gives 8, override 15 gives 15. The cast above drops fractions, so 0.35
    // becomes 0, which QPen draws as a one-pixel line.
    if (!widthOverridden && cell.baseWidth > 12) width = 1;
    QPen pen(QColor(color.R, color.G, color.B, 255));
    pen.setWidth(width);
    const QRect& r = option.rect;
    const double y = (r.top() + r.bottom()) * 0.5;
    const OwnerPtr<ILine3d> opLine = ILine3d::Create(Vector3d(r.left(), y, 0), Vector3d(r.right(), y, 0));
    std::wstring name = typeOverridden ? cell.overrideLineTypeName : cell.baseLineTypeName;
    // An empty name would find no line type, so the sample falls back to a solid line by this
    // name.
    if (name.empty()) name = L"StraightLine";
    IDocument* pDoc = GetCurrentViewDocument();
    if (!pDoc) return;
    const ILineTypeNew* pLineType = ILineTypeNew::GetLineTypeByName(pDoc, name);
    UI_WARN_AND_RETURN_VOID_UNLESS(pLineType, L"没找到对应线型");
    const ILineTypeData* pData = pLineType->GetLineTypeData();
    UI_WARN_AND_RETURN_VOID_UNLESS(pData, L"ILineTypeData为空");
    // The view uses one painter for many cells, so the pen must not leak into the next one. The
    // returns above all come before save(), which keeps save and restore paired.
    pPainter->save();
    pPainter->setPen(pen);
    if (opLine) DrawLineTypeSample(pPainter, *pData, *opLine);
    pPainter->restore();
}

// The page itself has no parent and is not what the tab shows: GetWidget hands out m_pTable, which
// starts as a child of the dialog and is moved into its tab by UpdateTabUi.
GraphicsStyleTable::GraphicsStyleTable(IUiDocument* pUiDoc, IUiView* pView, QWidget* pDialog,
                                       const std::vector<UniIdentity>& categories, const std::wstring& title)
    : QWidget(nullptr), m_title(title), m_pDialog(pDialog), m_categories(categories), m_pUIView(pView), m_pUIDoc(pUiDoc) {
    UI_WARN_AND_RETURN_VOID_UNLESS(m_pUIDoc, L"m_pUIDoc == nullptr");
    IDocument* pDoc = m_pUIDoc->GetDbDocument();
    UI_WARN_AND_RETURN_VOID_UNLESS(pDoc, L"doc 为空");
    m_pColorButtons = std::make_unique<QButtonGroup>();
    m_pLineTypeButtons = std::make_unique<QButtonGroup>();
    m_pFaceStyleButtons = std::make_unique<QButtonGroup>();
    // The per-row vectors are sized by all categories, though unstyled ones get no row, so a valid
    // row is always a valid index. With 5 categories of which 3 are styled, rows 0 to 2 are used
    // and the last two entries keep their defaults.
    const size_t n = m_categories.size();
    m_materialIds.assign(n, ElementId::InvalidID);
    m_faceColors.assign(n, QColor(0, 0, 0, 255));
    m_fillColorOverridden.assign(n, false);
    m_faceHatchData.assign(n, FaceHatchData());

    m_pTable = carvel::NewChildWithParent<QTableWidget>(m_pDialog);
    if (!m_pTable) return;
    m_pTable->setObjectName(QStringLiteral("GraphicsStyleTable"));
    m_pTable->verticalHeader()->hide();
    m_pTable->horizontalHeader()->setDefaultSectionSize(100);
    m_pTable->horizontalHeader()->setStretchLastSection(true);
    m_pTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Clicks on plain items arrive here; cells that hold a button report through the button groups
    // below, by id. In the document layout the row and column overload of OnClickCell returns
    // without doing anything.
    connect(m_pTable, &QTableWidget::cellClicked, this, QOverload<int, int>::of(&GraphicsStyleTable::OnClickCell));
    connect(m_pColorButtons.get(), &QButtonGroup::idClicked, this,
            QOverload<int>::of(&GraphicsStyleTable::OnClickCell));
    connect(m_pFaceStyleButtons.get(), &QButtonGroup::idClicked, this,
            &GraphicsStyleTable::OnClickCell_faceStyle);
    connect(m_pLineTypeButtons.get(), &QButtonGroup::idClicked, this,
            &GraphicsStyleTable::OnClickLineTypeCell);

    struct Header {
        const wchar_t* text;
        const wchar_t* description;
    };
    static const Header kViewHeaders[] = {{L"", L"可见性"},           {L"类别", L"类别"},
                                          {L"投影线", L"投影线"},     {L"截面线", L"截面线"},
                                          {L"填充颜色", L"填充颜色"}, {L"投影面填充图案", L"投影面填充图案"},
                                          {L"截面填充图案", L"截面填充图案"}, {L"面透明度", L"面透明度"}};
    static const Header kDocumentHeaders[] = {{L"类别", L"category"},   {L"投影线宽", L"投影线宽"},
                                              {L"线颜色", L"投影线颜色"}, {L"线型", L"投影线型"},
                                              {L"截面线宽", L"截面线宽"}, {L"线颜色", L"截面颜色"},
                                              {L"线型", L"截面线型"},     {L"材质", L"材质"},
                                              {L"面样式", L"面样式"}};
    // Whether there is a view decides the layout, here and in the filling and applying of rows.
    // The column numbers used there are positions in these two arrays, so a new column means
    // changing both sides.
    const Header* pHeaders = m_pUIView ? kViewHeaders : kDocumentHeaders;
    const int columns = m_pUIView ? 8 : 9;
    m_pTable->setColumnCount(columns);
    // Items set beyond the row count would be ignored, so the table starts with the largest
    // possible count and is cut to the rows really used at the end.
    m_pTable->setRowCount(static_cast<int>(n));
    QStringList labels;
    for (int c = 0; c < columns; ++c) labels << Q(CARVEL_TR(pHeaders[c].text));
    m_pTable->setHorizontalHeaderLabels(labels);
    // The document layout has two columns captioned 线颜色 and two captioned 线型; the description
    // tells projection from section.
    for (int c = 0; c < columns; ++c)
        m_pTable->model()->setHeaderData(c, Qt::Horizontal, Q(CARVEL_TR(pHeaders[c].description)),
                                         Qt::AccessibleDescriptionRole);
    if (m_pUIView) {
        m_pTable->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
        // The table does not take ownership of a delegate; as children of this page the two live
        // as long as the page does.
        m_pTable->setItemDelegateForColumn(2, new DrawLineStyleDelegate(this));
        m_pTable->setItemDelegateForColumn(3, new DrawLineStyleDelegate(this));
    }

    const IGraphicsStyleManager* pManager = pDoc->GetGraphicsStyleManager();
    UI_WARN_AND_RETURN_VOID_UNLESS(pManager, L"pGStyleManager 为空");
    const std::set<UniIdentity> styled = GetCategoriesWithGraphicsStyle(pDoc);
    const ICategoryLibrary* pLibrary = ICategoryLibrary::Get(pDoc);
    int row = 0;
    for (const UniIdentity& category : m_categories) {
        if (styled.count(category) == 0) continue;
        // Maps a row back to its category for the click handlers. It is filled before the checks
        // below, in step with row, so that the index and the row number stay equal.
        m_rowCategories.push_back(category);
        const auto* pStyle = ElementAs<IGraphicsStyle>(pDoc, pManager->GetGraphicsStyleIdByCategory(category));
        const ICategory* pCategory = pLibrary ? pLibrary->GetCategory(category) : nullptr;
        if (!pStyle) {
            UI_WARN(L"IGraphicsStyle is null");
        } else if (!pCategory) {
            UI_WARN(L"category为空");
        } else {
            const OwnerPtr<IGraphicsStyleData> opData = pStyle->GetGraphicsStyleData();
            m_pTable->setVerticalHeaderItem(row, new QTableWidgetItem(QString::number(row + 1)));
            m_pTable->model()->setHeaderData(row, Qt::Vertical, Q(pCategory->GetName()), Qt::AccessibleDescriptionRole);
            if (m_pUIView)
                FillViewRow(pDoc, row, category, pStyle, *opData);
            else
                FillDocumentRow(pDoc, row, category, pStyle, *opData);
        }
        // Counted even when the style or the category could not be read: the row stays empty but
        // keeps its number. OnApplied and RecordMaterialDatas count the same way, and skipping it
        // here would shift later rows onto the wrong category.
        ++row;
    }
    m_pTable->setRowCount(row);
}

GraphicsStyleTable::~GraphicsStyleTable() = default;

QWidget* GraphicsStyleTable::GetWidget() { return m_pTable; }

// A row outside the table gives the invalid identity, which callers pass on to a lookup without
// checking it first.
UniIdentity GraphicsStyleTable::GetRowCategory(int row) const {
    return row >= 0 && row < static_cast<int>(m_rowCategories.size()) ? m_rowCategories[static_cast<size_t>(row)]
                                                                      : UniIdentity::InvalidUid;
}

// Decides which cells are silver when a row is filled. The click handlers and ApplyViewRow ask
// again, so that a greyed cell is neither opened nor written. A category unknown to the library
// takes no material.
bool GraphicsStyleTable::CanCategoryHaveGraphicsMaterial(IDocument* pDoc, const UniIdentity& category) {
    UI_WARN_AND_RETURN_UNLESS(pDoc, false, L"pDocument为空");
    const ICategoryLibrary* pLibrary = ICategoryLibrary::Get(pDoc);
    UI_WARN_AND_RETURN_UNLESS(pLibrary, false, L"pCategoryLib为空");
    const ICategory* pCategory = pLibrary->GetCategory(category);
    return pCategory && pCategory->CanHaveGraphicsMaterial();
}

void GraphicsStyleTable::AddVisibilityCtrlToTable(QTableWidget* pTable, const IModelView* pModelView,
                                                  const UniIdentity& category, int row, int column) {
    UI_WARN_AND_RETURN_VOID_UNLESS(pTable && pModelView && m_pUIView, L"pModelView is null");
    // The box is not connected to anything; ApplyViewRow finds it again through cellWidget and
    // reads its state, so a click has no effect until OK.
    auto* pBox = new QCheckBox();
    pBox->setChecked(pModelView->IsCategoryVisible(category));
    pTable->setCellWidget(row, column, pBox);
}

// A whole width from 1 to 12 is written like the fixed entries, so that findText meets them;
// others get two decimals. 5 gives "5", 0.35 gives "0.35", 2.5 gives "2.50" and 13 gives "13.00".
QString GraphicsStyleTable::WidthEntryText(double width) {
    const double whole = static_cast<double>(static_cast<int>(width));
    if (whole == width && width >= 1 && width <= 12) return QString::number(static_cast<int>(width));
    return QString::number(width, 'f', 2);
}

QComboBox* GraphicsStyleTable::MakeWidthCombo(double width) const {
    auto* pBox = new QComboBox();
    for (int w = 1; w <= 12; ++w) pBox->addItem(QString::number(w));
    // A width that is not a whole 1 to 12 gets an entry of its own, so that it shows as it is.
    const QString text = WidthEntryText(width);
    // For 0.35 the new entry lands at index 12, behind the entries 1 to 12 at indices 0 to 11.
    if (pBox->findText(text) < 0) pBox->addItem(text);
    pBox->setCurrentIndex(pBox->findText(text));
    // The entry's text may be rounded, as 0.354 shows as "0.35". Remembering the index lets
    // ChangedWidth leave an untouched width alone instead of writing the rounded one.
    pBox->setProperty(kLoadedEntry, pBox->currentIndex());
    return pBox;
}

QComboBox* GraphicsStyleTable::MakePatternCombo(IDocument* pDoc, bool overridden, const std::wstring& name) const {
    auto* pBox = new QComboBox();
    const std::vector<std::wstring> names = HatchPatternNames(pDoc);
    if (names.empty()) {
        UI_WARN(L"没有面填充图案？");
        // ApplyViewRow passes over a disabled box, so without patterns the hatch overrides stay as
        // they are.
        pBox->setEnabled(false);
        return pBox;
    }
    // Entry 0 stands for no override and entry i + 1 for names[i]. ApplyViewRow turns the index
    // back the same way with a fresh list, so both must take the names in the same order.
    pBox->addItem(Q(NoOverride()));
    int current = 1;
    for (size_t i = 0; i < names.size(); ++i) {
        // Shown translated but compared and stored untranslated, which is why the index and not
        // the text is read back.
        pBox->addItem(Q(CARVEL_TR(names[i])));
        if (names[i] == name) current = static_cast<int>(i) + 1;
    }
    pBox->setCurrentIndex(overridden ? current : 0);
    return pBox;
}

// The data parameter is the category's own style; view and flags are this view's values and the
// marks saying which of them count. The row shows the view's value where it is flagged and falls
// back to the category otherwise.
void GraphicsStyleTable::FillViewRow(IDocument* pDoc, int row, const UniIdentity& category, const IGraphicsStyle* pStyle,
                                     const IGraphicsStyleData& data) {
    const IModelView* pModelView = m_pUIView->GetModelView();
    UI_WARN_AND_RETURN_VOID_UNLESS(pModelView, L"dynamic_cast<ModelView*>(GetModelView()) 返回空指针");
    const auto record = pModelView->GetCategoryGraphicsStyleOverride(category);
    const IGraphicsStyleOverrideItems& flags = *record.first;
    const IGraphicsStyleData& view = *record.second;
    m_pTable->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    AddVisibilityCtrlToTable(m_pTable, pModelView, category, row, 0);
    const ICategory* pCategory = ICategoryLibrary::Get(pDoc)->GetCategory(category);
    m_pTable->setItem(row, 1, TextItem(pCategory ? pCategory->GetName() : std::wstring()));
    const LineStyleCellData cells[2] = {
        LineCell(flags.IsProjectionLineWidthOverridden(), view.GetProjectionLineWidth(), data.GetProjectionLineWidth(),
                 flags.IsProjectionLineColorOverridden(), view.GetProjectionLineColor(), data.GetProjectionLineColor(),
                 flags.IsProjectionLineTypeNameOverridden(), view.GetProjectionLineTypeName(),
                 data.GetProjectionLineTypeName()),
        LineCell(flags.IsSectionLineWidthOverridden(), view.GetSectionLineWidth(), data.GetSectionLineWidth(),
                 flags.IsSectionLineColorOverridden(), view.GetSectionLineColor(), data.GetSectionLineColor(),
                 flags.IsSectionLineTypeNameOverridden(), view.GetSectionLineTypeName(), data.GetSectionLineTypeName())};
    for (int i = 0; i < 2; ++i) {
        const int column = 2 + i;
        // The column goes into the thousands and the row below them, so row 7 has the keys 2007
        // and 3007. The keys stay distinct as long as a table has fewer than 1000 rows.
        m_lineCells[(column * 1000) + row] = cells[i];
        // The item is needed even where the delegate draws the line: OnClickCell looks it up and
        // gives up when there is none.
        m_pTable->setItem(row, column, TextItem(AnyOverride(cells[i]) ? CARVEL_TR(L"") : NoOverride()));
    }
    const size_t r = static_cast<size_t>(row);
    // Taken over even when not overridden: it is then the colour the colour dialog starts with.
    // ApplyViewRow writes it just when m_fillColorOverridden is set.
    m_faceColors[r] = ToQColor(view.GetColor());
    m_fillColorOverridden[r] = flags.IsColorOverridden();
    const bool material = CanCategoryHaveGraphicsMaterial(pDoc, category);
    if (!material) {
        m_pTable->setItem(row, 4, SilverItem());
    } else if (m_fillColorOverridden[r]) {
        QTableWidgetItem* pItem = TextItem(CARVEL_TR(L""));
        pItem->setBackground(m_faceColors[r]);
        m_pTable->setItem(row, 4, pItem);
    } else {
        m_pTable->setItem(row, 4, TextItem(NoOverride()));
    }
    m_faceHatchData[r].GetDataFrom(pStyle, pModelView);
    const FaceHatchData& hatch = m_faceHatchData[r];
    // The fill colour, hatch and transparency cells go together: a category without a material
    // gets all four in silver, and no combo box that ApplyViewRow could read.
    if (!material) {
        m_pTable->setItem(row, 5, SilverItem());
        m_pTable->setItem(row, 6, SilverItem());
        m_pTable->setItem(row, 7, SilverItem());
        return;
    }
    m_pTable->setCellWidget(row, 5, MakePatternCombo(pDoc, hatch.projectionPatternOverridden, hatch.projectionPatternName));
    m_pTable->setCellWidget(row, 6, MakePatternCombo(pDoc, hatch.sectionPatternOverridden, hatch.sectionPatternName));
    auto* pTransparency = new QComboBox();
    pTransparency->addItem(Q(NoOverride()));
    // Entry 0 is no override, so the value v sits at entry v + 1 and the box has 257 entries.
    for (int i = 0; i <= 255; ++i) pTransparency->addItem(QString::number(i));
    int current = 0;
    // The stored share from 0 to 1 is rounded to a step of 255. 0.5 gives 0.5 * 255 + 0.5 = 128,
    // thus entry 129 with the text 128; 1.0 gives 255 and entry 256.
    if (flags.IsTransparencyOverridden())
        current = (static_cast<int>(view.GetTransparency() * 255 + 0.5) & 0xFF) + 1;
    pTransparency->setCurrentIndex(current);
    // Lets ApplyViewTransparency see whether the user picked another entry.
    pTransparency->setProperty(kLoadedEntry, current);
    m_pTable->setCellWidget(row, 7, pTransparency);
}

void GraphicsStyleTable::FillDocumentRow(IDocument* pDoc, int row, const UniIdentity& category,
                                         const IGraphicsStyle* pStyle, const IGraphicsStyleData& data) {
    const ICategory* pCategory = ICategoryLibrary::Get(pDoc)->GetCategory(category);
    m_pTable->setItem(row, 0, TextItem(pCategory ? pCategory->GetName() : std::wstring()));
    struct Line {
        int column;
        int id;
        double width;
        Color color;
        std::wstring type;
    };
    // Projection takes columns 1 to 3 and section columns 4 to 6, in the order width, colour, line
    // type. The button ids keep the two apart: row 3 has id 3 for projection and 1003 for section.
    // ApplyDocumentRow builds the same ids to find the values again.
    const Line lines[2] = {
        {1, row, data.GetProjectionLineWidth(), data.GetProjectionLineColor(), data.GetProjectionLineTypeName()},
        {4, row + 1000, data.GetSectionLineWidth(), data.GetSectionLineColor(), data.GetSectionLineTypeName()}};
    for (const Line& line : lines) {
        m_pTable->setCellWidget(row, line.column, MakeWidthCombo(line.width));
        auto* pColor = new QPushButton();
        pColor->setStyleSheet(ColorSheet(line.color));
        // The second part of the key is 2 for both lines, here as well as in OnClickCell and
        // ApplyDocumentRow; the id alone tells them apart.
        m_buttonColors[{line.id, 2}] = ToQColor(line.color);
        m_pColorButtons->addButton(pColor, line.id);
        m_pTable->setCellWidget(row, line.column + 1, pColor);
        // The button's text is the one place the chosen line type is kept: OnClickLineTypeCell
        // changes it and ApplyDocumentRow reads it.
        auto* pType = new QPushButton(Q(line.type));
        m_pLineTypeButtons->addButton(pType, line.id);
        m_pTable->setCellWidget(row, line.column + 2, pType);
    }
    // Called before the check below, since it also records the face data that ApplyDocumentRow
    // writes for silver rows too.
    InitMaterialCell(pDoc, row, category, pStyle);
    if (!CanCategoryHaveGraphicsMaterial(pDoc, category)) {
        m_pTable->setItem(row, 8, SilverItem());
        return;
    }
    auto* pFace = new QPushButton();
    pFace->setStyleSheet(ColorSheet(data.GetColor()));
    // OnClickCell_faceStyle gets a button id and finds the row through this map, by the window id
    // of the button.
    m_faceButtonRows[pFace->winId()] = row;
    m_pFaceStyleButtons->addButton(pFace, row + 1000);
    m_pTable->setCellWidget(row, 8, pFace);
}

void GraphicsStyleTable::RecordFaceData(int row, const IGraphicsStyle* pStyle) {
    if (row < 0 || row >= static_cast<int>(m_faceColors.size()) || !pStyle) return;
    const OwnerPtr<IGraphicsStyleData> opData = pStyle->GetGraphicsStyleData();
    UI_WARN_AND_RETURN_VOID_UNLESS(opData, L"pGStyleElement->GetGraphicsStyleData() 返回空指针");
    m_faceColors[static_cast<size_t>(row)] = ToQColor(opData->GetColor());
    // The null view selects the style's own values, also for a table that was opened for a view.
    m_faceHatchData[static_cast<size_t>(row)].GetDataFrom(pStyle, nullptr);
}

// The instance names come first, then "more" and "none": two instances A and B give A, B, 更多, 无.
// The texts are the link to the slot, which recognises the last two by comparing with the same
// translated strings.
std::vector<std::wstring> GraphicsStyleTable::CalcItemNames_inMaterialComboBox() const {
    std::vector<std::wstring> items;
    for (const auto& instance : NamedInstances(m_pUIDoc ? m_pUIDoc->GetDbDocument() : nullptr))
        items.push_back(instance.second);
    items.push_back(CARVEL_TR(L"更多"));
    items.push_back(CARVEL_TR(L"无"));
    return items;
}

void GraphicsStyleTable::InitMaterialCell(IDocument* pDoc, int row, const UniIdentity& category,
                                          const IGraphicsStyle* pStyle) {
    UI_WARN_AND_RETURN_VOID_UNLESS(pDoc, L"pDoc is null");
    // The face data come from the style whatever the material cell finds, so that apply never
    // writes the defaults.
    RecordFaceData(row, pStyle);
    if (!CanCategoryHaveGraphicsMaterial(pDoc, category)) {
        m_pTable->setItem(row, kMaterialColumn, SilverItem());
        return;
    }
    const std::vector<std::wstring> items = CalcItemNames_inMaterialComboBox();
    // What a category shows when it has no material, or has one that is not bound to an instance.
    std::wstring current = CARVEL_TR(L"无");
    const ElementId materialId = pDoc->GetGraphicsMaterialManager()->GetGraphicsMaterialIdByCategory(category);
    if (materialId.IsValid()) {
        // Keeps the category's material for RecordMaterialDatas, which passes it to the journal
        // command. It is the material that gets bound, not the instance, so it stays right when
        // the user picks another instance.
        m_materialIds[static_cast<size_t>(row)] = materialId;
        IElement* pElement = pDoc->GetElement(materialId);
        UI_WARN_AND_RETURN_VOID_UNLESS(pElement, L"pElement为空");
        const auto* pMaterial = dynamic_cast<const IGraphicsMaterial*>(pElement);
        UI_WARN_AND_RETURN_VOID_UNLESS(pMaterial, L"打开 IGraphicsMaterial 对象失败");
        if (pMaterial->IsBoundWithMaterialInstance()) {
            if (pMaterial->GetGraphicsMaterialDataFromMaterialInstance())
                pMaterial->GetMaterialInstanceName(current);
            else
                current = CARVEL_TR(L"<加载失败>");
        }
    }
    int index = 0;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i] == current) index = static_cast<int>(i);
    auto* pBox = new QComboBox();
    for (const std::wstring& item : items) pBox->addItem(Q(item));
    // Set before the signal is connected; otherwise filling the table would already count as a
    // change and land in m_materialChanges.
    pBox->setCurrentIndex(index);
    // The signal carries just the index, so the shared slot learns the row and column from the
    // sending box.
    pBox->setProperty("row", row);
    pBox->setProperty("col", kMaterialColumn);
    connect(pBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &GraphicsStyleTable::OnMaterialComboBox_currentIndexChanged);
    // Lets UpdateMaterialComboBoxes reach all the boxes when the list of instances grows.
    m_materialComboBoxes.push_back(pBox);
    m_pTable->setCellWidget(row, kMaterialColumn, pBox);
}

// Records the choice in m_materialChanges and leaves the binding in the document as it is until
// UpdateMaterialChanges_to_doc runs. The index argument is not used, since the meaning of an entry
// lies in its text.
void GraphicsStyleTable::OnMaterialComboBox_currentIndexChanged(int) {
    IDocument* pDoc = m_pUIDoc ? m_pUIDoc->GetDbDocument() : nullptr;
    UI_WARN_AND_RETURN_VOID_UNLESS(pDoc, L"m_pUIDoc->GetDbDocument() 返回空指针");
    QObject* pSender = sender();
    if (!pSender) return;
    const int row = pSender->property("row").toInt();
    const int col = pSender->property("col").toInt();
    const UniIdentity category = GetRowCategory(row);
    IGraphicsMaterialManager* pManager = pDoc->GetGraphicsMaterialManager();
    UI_WARN_AND_RETURN_VOID_UNLESS(pManager, L"pDoc->GetGraphicsMaterialManager() 返回空指针");
    // The key is the category's own material, from which the category can be found again. A second
    // choice in the same row replaces the first, so the last one counts.
    const ElementId key = pManager->GetGraphicsMaterialIdByCategory(category);
    auto* pBox = qobject_cast<QComboBox*>(m_pTable->cellWidget(row, col));
    if (!pBox) return;
    const std::wstring text = pBox->currentText().toStdWString();
    if (text == CARVEL_TR(L"更多")) {
        // A replay must not stop at a dialog that waits for the user.
        if (JournalUtils::IsInReplay()) return;
        std::wstring token;
        std::wstring libraryId;
        std::wstring productCode;
        // Without the service the three strings stay empty and the dialog is opened all the same.
        if (const tfam::CarvelCloudTextureLibService* pService = tfam::CarvelCloudTextureLibService::Get()) {
            token = pService->GetToken();
            libraryId = pService->GetLibId();
            productCode = pService->GetProductCode();
        }
        ElementId chosen(-1);
        const int result = UiCommonDialog::ShowMaterialSelectionDialog(pDoc, chosen, token, libraryId, productCode, 0,
                                                                       ElementId::InvalidID, std::wstring());
        // A cancelled dialog or one without a choice records no change.
        if (result != 1 || !chosen.IsValid()) return;
        const auto* pMaterial = ElementAs<IGraphicsMaterial>(pDoc, chosen);
        UI_WARN_AND_RETURN_VOID_UNLESS(pMaterial,
                                       L"DocUtil::GetElement<IGraphicsMaterial>(pDoc, newMaterialElementId) 返回空指针");
        std::wstring name;
        UI_WARN_AND_RETURN_VOID_UNLESS(pMaterial->GetMaterialInstanceName(name),
                                       L"pGraphicsMaterial->GetMaterialInstanceName(materialName) 返回 false");
        // The chosen instance may be new to the document, so all the boxes get the new list, and
        // this row's box moves from "more" to the material's name. The box signals are blocked
        // meanwhile, hence the change is recorded explicitly below.
        UpdateMaterialComboBoxes(row, name);
        m_materialChanges[key] = chosen;
        return;
    }
    if (text == CARVEL_TR(L"无")) {
        // The invalid id means "unbind" to UpdateMaterialChanges_to_doc, which is not the same as
        // having no entry for the category.
        m_materialChanges[key] = ElementId::InvalidID;
        return;
    }
    // The first instance with the name is taken, in the order of the document's materials.
    for (const auto& instance : NamedInstances(pDoc))
        if (instance.second == text) {
            m_materialChanges[key] = instance.first->GetElementId();
            return;
        }
    UI_WARN(L"没有匹配的材质？");
}

void GraphicsStyleTable::UpdateMaterialComboBoxes(int row, const std::wstring& name) {
    const std::vector<std::wstring> items = CalcItemNames_inMaterialComboBox();
    for (QComboBox* pBox : m_materialComboBoxes) {
        // Read before clear() empties the box. The box of the given row moves to the new name, the
        // others keep what they show.
        const QString target = pBox->property("row").toInt() == row ? Q(name) : pBox->currentText();
        // Clearing and refilling change the current index, and each change would run the slot and
        // record a material nobody picked.
        const bool blocked = pBox->blockSignals(true);
        pBox->clear();
        int index = 0;
        for (size_t i = 0; i < items.size(); ++i) {
            pBox->addItem(Q(items[i]));
            if (Q(items[i]) == target) index = static_cast<int>(i);
        }
        pBox->setCurrentIndex(index);
        // Puts back the former state rather than simply unblocking, so a caller's own block
        // survives.
        pBox->blockSignals(blocked);
    }
}

// Binds or unbinds the recorded materials. Callers run it once per row, yet it handles the whole
// map and does not empty it, so a change is applied again on each call; code added here must stand
// being repeated.
void GraphicsStyleTable::UpdateMaterialChanges_to_doc() {
    IDocument* pDoc = m_pUIDoc ? m_pUIDoc->GetDbDocument() : nullptr;
    UI_WARN_AND_RETURN_VOID_UNLESS(pDoc, L"m_pUIDoc->GetDbDocument() 返回空指针");
    IGraphicsMaterialManager* pManager = pDoc->GetGraphicsMaterialManager();
    if (!pManager) return;
    const std::vector<IModelView*> views = IModelView::GetAllModelViews(pDoc);
    for (const auto& change : m_materialChanges) {
        // A key is invalid when the category had no material as the choice was made; that gives
        // null here and the change is passed over.
        auto* pMaterial = ElementAs<IGraphicsMaterial>(pDoc, change.first);
        if (!pMaterial) continue;
        const UniIdentity category = pMaterial->GetTargetCategoryUid();
        if (!category.IsValid()) {
            UI_WARN(L"只有针对类别的 IGraphicsMaterial 才能替换材质实例");
            continue;
        }
        if (!pManager->GetGraphicsMaterialIdByCategory(category).IsValid()) {
            UI_WARN(L"类别不能拥有材质");
            continue;
        }
        // "None" was picked: the material is unbound, and in the document layout the views'
        // material overrides for the category are removed too. A table opened for a view leaves
        // the views alone.
        if (!change.second.IsValid()) {
            if (pMaterial->IsBoundWithMaterialInstance() && !pMaterial->UnbindMaterialInstance()) {
                UI_WARN(L"pMaterialElement->UnbindMaterialInstance() 返回 false");
                continue;
            }
            if (m_pUIView) continue;
            for (IModelView* pView : views) {
                if (!pView) {
                    UI_WARN(L"dynamic_cast<ModelView*>(pModelView) 返回空指针");
                    continue;
                }
                if (pView->GetCategoryGraphicsMaterialOverride(category)) pView->SetCategoryGraphicsMaterialOverride(category, nullptr);
            }
            continue;
        }
        // An existing binding is released before the new one is made. If that fails the change is
        // left out and the next one goes on.
        if (pMaterial->IsBoundWithMaterialInstance() && !pMaterial->UnbindMaterialInstance()) {
            UI_WARN(L"pMaterialElement->UnbindMaterialInstance() 返回 false");
            continue;
        }
        if (!pMaterial->BindMaterialInstance(change.second)) {
            UI_WARN(L"pMaterialElement->BindMaterialInstance(newMaterialId) 返回 false");
            continue;
        }
        if (m_pUIView) continue;
        const OwnerPtr<IGraphicsMaterialData> opData = pMaterial->GetGraphicsMaterialDataFromMaterialInstance();
        if (!opData) {
            UI_WARN(L"pMaterialElement->GetGraphicsMaterialDataFromMaterialInstance() 返回空指针");
            continue;
        }
        for (IModelView* pView : views) {
            if (!pView) {
                UI_WARN(L"dynamic_cast<ModelView*>(pModelView) 返回空指针");
                continue;
            }
            // A view without an override of its own follows the document, so there is nothing to
            // carry over.
            const OwnerPtr<IGraphicsMaterialData> opOld = pView->GetCategoryGraphicsMaterialOverride(category);
            if (!opOld) continue;
            OwnerPtr<IGraphicsMaterialData> opNew = opData->Clone();
            // The view gets the new material but keeps the transparency set there: with an
            // override at 0.5 and a new instance at 0, it ends with the new colours at 0.5. The
            // clone keeps opData unchanged for the next view.
            opNew->SetTransparency(opOld->GetTransparency());
            pView->SetCategoryGraphicsMaterialOverride(category, opNew.get());
        }
    }
}

namespace {

// Stores the view's override record of the category back as it is; null, with a warning, when
// the view has no model view.
IModelView* RestoreOverrideRecord(IUiView* pUiView, const UniIdentity& category) {
    IModelView* pModelView = pUiView->GetModelView();
    UI_WARN_AND_RETURN_UNLESS(pModelView, nullptr, L"dynamic_cast<ModelView*>(GetModelView()) 返回空指针");
    const auto record = pModelView->GetCategoryGraphicsStyleOverride(category);
    pModelView->SetCategoryGraphicsStyleOverride(category, *record.first, *record.second);
    return pModelView;
}

bool EntryChanged(const QComboBox* pBox) {
    // Missing boxes and boxes without a selection (index -1) count as unchanged. The box must
    // carry kLoadedEntry, since a missing property reads as 0 and would make entry 0 look loaded.
    return pBox && pBox->currentIndex() >= 0 && pBox->currentIndex() != pBox->property(kLoadedEntry).toInt();
}

// The line overrides of a cell into the view's record, the category's own values where none.
void ApplyLineCell(const LineStyleCellData& cell, bool projection, const IGraphicsStyleData& own,
                   IGraphicsStyleOverrideItems& flags, IGraphicsStyleData& data) {
    // The marks that LineCell sets, read the other way round: colour by its flag, width by -1.0,
    // line type by the text of NoOverride().
    const bool color = cell.colorOverridden;
    const bool width = cell.overrideWidth != -1.0;
    const bool type = cell.overrideLineTypeName != NoOverride();
    if (projection) {
        flags.SetProjectionLineColorOverridden(color);
        // Flag and value are set together. Where the override is gone the value returns to the
        // category's own, so no earlier override lingers in the record: with width -1.0 and an own
        // width of 3, the flag goes off and 3 is stored.
        data.SetProjectionLineColor(color ? cell.overrideColor : own.GetProjectionLineColor());
        flags.SetProjectionLineWidthOverridden(width);
        data.SetProjectionLineWidth(width ? cell.overrideWidth : own.GetProjectionLineWidth());
        flags.SetProjectionLineTypeNameOverridden(type);
        data.SetProjectionLineTypeName(type ? cell.overrideLineTypeName : own.GetProjectionLineTypeName());
        return;
    }
    flags.SetSectionLineColorOverridden(color);
    data.SetSectionLineColor(color ? cell.overrideColor : own.GetSectionLineColor());
    flags.SetSectionLineWidthOverridden(width);
    data.SetSectionLineWidth(width ? cell.overrideWidth : own.GetSectionLineWidth());
    flags.SetSectionLineTypeNameOverridden(type);
    data.SetSectionLineTypeName(type ? cell.overrideLineTypeName : own.GetSectionLineTypeName());
}

/*! One attribute of the document layout: whether the style has the page's value already, how to
    set it, and the flag by which a view keeps its own (none for the fill colours). */
struct StyleAttribute {
    // Called on the style's data to find out whether there is anything to write.
    std::function<bool(const IGraphicsStyleData&)> same;
    // Applied to the style's data and then to the views' records, so it must change this one
    // attribute and nothing else.
    std::function<void(IGraphicsStyleData&)> set;
    // May be null, in which case a view keeps its own value just when it is overridden as a whole.
    bool (IGraphicsStyleOverrideItems::*overridden)() const;
    const wchar_t* missingView;
};

// Writes a changed attribute to the style and into the views that take the document's value.
void ApplyStyleAttribute(IGraphicsStyle* pStyle, const std::vector<IModelView*>& views, const StyleAttribute& a) {
    OwnerPtr<IGraphicsStyleData> opData = pStyle->GetGraphicsStyleData();
    // Most cells reach this point without having been edited; when the style already has the
    // value, neither the style nor the views are written.
    if (!opData || a.same(*opData)) return;
    a.set(*opData);
    pStyle->SetGraphicsStyleData(*opData);
    const UniIdentity category = pStyle->GetTargetCategoryUid();
    for (IModelView* pView : views) {
        if (!pView) {
            UI_WARN(a.missingView);
            continue;
        }
        auto record = pView->GetCategoryGraphicsStyleOverride(category);
        // A view's own override wins over the document. If the document's line width goes from 3
        // to 5, a view with its own width of 8 keeps 8, and a view without one has 5 put into its
        // record.
        if (record.first->IsOverriddenAsAWhole() || (a.overridden && ((*record.first).*a.overridden)())) continue;
        a.set(*record.second);
        pView->SetCategoryGraphicsStyleOverride(category, *record.first, *record.second);
    }
}

// The width of a changed width entry; false when the entry was not changed or reads no number.
bool ChangedWidth(QTableWidget* pTable, int row, int column, double& width) {
    auto* pBox = qobject_cast<QComboBox*>(pTable->cellWidget(row, column));
    // Also guards against a cell without a combo box, for which pBox is null. Beyond this point
    // width is overwritten, with 0 when the text is no number, so callers may use it after a true
    // result.
    if (!EntryChanged(pBox)) return false;
    bool ok = false;
    width = pBox->currentText().toDouble(&ok);
    return ok;
}

}  // namespace

// Walks the categories as the constructor did and writes row after row, to the view's record or to
// the document's style.
void GraphicsStyleTable::OnApplied() {
    if (!m_pUIDoc) return;
    IDocument* pDoc = m_pUIDoc->GetDbDocument();
    UI_WARN_AND_RETURN_VOID_UNLESS(pDoc, L"doc 为空");
    const std::set<UniIdentity> styled = GetCategoriesWithGraphicsStyle(pDoc);
    const IGraphicsStyleManager* pManager = pDoc->GetGraphicsStyleManager();
    UI_WARN_AND_RETURN_VOID_UNLESS(pManager, L"pGStyleManager 为空");
    int row = 0;
    for (const UniIdentity& category : m_categories) {
        if (styled.count(category) == 0) continue;
        // Taken before the checks below can leave the row, so that the numbers keep matching the
        // table's rows.
        const int r = row++;
        auto* pStyle = ElementAs<IGraphicsStyle>(pDoc, pManager->GetGraphicsStyleIdByCategory(category));
        if (!pStyle) continue;
        if (m_pUIView) {
            if (!RestoreOverrideRecord(m_pUIView, category)) continue;
            // Must come before the row is applied: ApplyViewTransparency builds the view's
            // material from the instance bound at that moment. Replay skips it, as
            // RecordMaterialDatas puts the materials into the journal as commands of their own.
            if (!JournalUtils::IsInReplay()) UpdateMaterialChanges_to_doc();
            ApplyViewRow(pDoc, r, category, pStyle);
            continue;
        }
        if (!JournalUtils::IsInReplay()) UpdateMaterialChanges_to_doc();
        ApplyDocumentRow(pDoc, r, pStyle);
    }
}

void GraphicsStyleTable::ApplyViewRow(IDocument* pDoc, int row, const UniIdentity& category, const IGraphicsStyle* pStyle) {
    IModelView* pModelView = m_pUIView->GetModelView();
    UI_WARN_AND_RETURN_VOID_UNLESS(pModelView, L"dynamic_cast<ModelView*>(GetModelView()) 返回空指针");
    // The category's own values, put back wherever the row has no override.
    const OwnerPtr<IGraphicsStyleData> opOwn = pStyle->GetGraphicsStyleData();
    if (!opOwn) return;
    const IGraphicsStyleData& own = *opOwn;
    if (auto* pBox = qobject_cast<QCheckBox*>(m_pTable->cellWidget(row, 0)))
        pModelView->SetCategoryVisible(category, pBox->isChecked());
    // The record is read once, changed by the steps below and stored once at the end. A return in
    // between leaves the view's stored record without these changes.
    auto record = pModelView->GetCategoryGraphicsStyleOverride(category);
    IGraphicsStyleOverrideItems& flags = *record.first;
    IGraphicsStyleData& data = *record.second;
    for (int column = 2; column <= 3; ++column) {
        const auto found = m_lineCells.find(column * 1000 + row);
        if (found != m_lineCells.end()) ApplyLineCell(found->second, column == 2, own, flags, data);
    }
    const size_t r = static_cast<size_t>(row);
    if (CanCategoryHaveGraphicsMaterial(pDoc, category) && r < m_faceColors.size()) {
        flags.SetColorOverridden(m_fillColorOverridden[r]);
        // Without the override the category's own colour is stored, not the one remembered in
        // m_faceColors.
        data.SetColor(m_fillColorOverridden[r] ? ToColor(m_faceColors[r]) : own.GetColor());
        IDocument* pDbDoc = m_pUIDoc->GetDbDocument();
        UI_WARN_AND_RETURN_VOID_UNLESS(pDbDoc, L"pDoc为空");
        const std::vector<std::wstring> names = HatchPatternNames(pDbDoc);
        for (int column = 5; column <= 6; ++column) {
            auto* pBox = qobject_cast<QComboBox*>(m_pTable->cellWidget(row, column));
            if (!pBox) {
                UI_WARN(L"下拉框不存在？");
                continue;
            }
            if (!pBox->isEnabled()) continue;
            const int entry = pBox->currentIndex();
            // Entry 0, no selection and an entry beyond the list all mean no override; entry 3
            // takes names[2].
            const bool on = entry > 0 && static_cast<size_t>(entry) <= names.size();
            if (column == 5) {
                flags.SetProjectionFaceHatchPatternOverridden(on);
                data.SetProjectionFaceHatchPattern(on ? names[static_cast<size_t>(entry - 1)] : own.GetProjectionFaceHatchPattern());
            } else {
                flags.SetSectionFaceHatchPatternOverridden(on);
                data.SetSectionFaceHatchPattern(on ? names[static_cast<size_t>(entry - 1)] : own.GetSectionFaceHatchPattern());
            }
        }
    }
    // Edits the same flags and data, so it has to run before they are stored. The view's material
    // override it writes to the view itself.
    ApplyViewTransparency(pDoc, row, category, own, flags, data);
    pModelView->SetCategoryGraphicsStyleOverride(category, flags, data);
}

void GraphicsStyleTable::ApplyViewTransparency(IDocument* pDoc, int row, const UniIdentity& category,
                                               const IGraphicsStyleData& own, IGraphicsStyleOverrideItems& flags,
                                               IGraphicsStyleData& data) {
    // A category without a material has no transparency to set; its cell is silver, so pBox is
    // null as well.
    const ElementId materialId = pDoc->GetGraphicsMaterialManager()->GetGraphicsMaterialIdByCategory(category);
    auto* pBox = qobject_cast<QComboBox*>(m_pTable->cellWidget(row, 7));
    // An untouched entry keeps the override as it is: its text is rounded to 1/255.
    if (!materialId.IsValid() || !EntryChanged(pBox)) return;
    IModelView* pModelView = m_pUIView->GetModelView();
    // Picking "no override" takes back both places where the view can hold a transparency, the
    // style record and the material override.
    if (pBox->currentIndex() == 0) {
        flags.SetTransparencyOverridden(false);
        data.SetTransparency(own.GetTransparency());
        pModelView->SetCategoryGraphicsMaterialOverride(category, nullptr);
        return;
    }
    int value = -1;
    if (!StringUtil::TryParseInt(pBox->currentText().toStdWString(), value) || value < 0 || value > 255) {
        UI_WARN(L"从控件获取的透明度值无法转换成[0,255]之间的整数");
        return;
    }
    // Turns the entry back into a share: 128 gives about 0.502, 255 gives 1.
    const double t = MathUtils::Clamp(value / 255.0, 0.0, 1.0);
    if (MathUtils::IsEqual(t, data.GetTransparency(), Constants::DOUBLE_EPS)) return;
    flags.SetTransparencyOverridden(true);
    data.SetTransparency(t);
    auto* pMaterial = ElementAs<IGraphicsMaterial>(pDoc, materialId);
    UI_WARN_AND_RETURN_VOID_UNLESS(pMaterial, L"quick_cast<IGraphicsMaterial>(pDoc->GetElement(docMaterialId)) 返回空指针");
    // Without a bound instance there is no material data to override; the style record alone
    // carries the transparency then.
    if (!pMaterial->IsBoundWithMaterialInstance()) return;
    OwnerPtr<IGraphicsMaterialData> opMaterial = pMaterial->GetGraphicsMaterialDataFromMaterialInstance();
    UI_WARN_AND_RETURN_VOID_UNLESS(opMaterial, L"pDocMaterial->GetGraphicsMaterialDataFromMaterialInstance() 返回空指针");
    // The view's material is the instance's data with the new transparency, so the view shows the
    // instance's other attributes unchanged.
    opMaterial->SetTransparency(t);
    pModelView->SetCategoryGraphicsMaterialOverride(category, opMaterial.get());
}

// Writes the row attribute by attribute, so that an edit of one does not touch the views' values
// of the others. Widths are passed on just when their entry changed; the remaining values always
// go to ApplyStyleAttribute, which drops those the style already has.
void GraphicsStyleTable::ApplyDocumentRow(IDocument* pDoc, int row, IGraphicsStyle* pStyle) {
    using O = IGraphicsStyleOverrideItems;
    using D = IGraphicsStyleData;
    const std::vector<IModelView*> views = IModelView::GetAllModelViews(pDoc);
    const wchar_t* missing = L"pCurModelView空指针";
    double width = 0;
    if (ChangedWidth(m_pTable, row, 1, width))
        ApplyStyleAttribute(pStyle, views,
                            {[=](const D& d) { return d.GetProjectionLineWidth() == width; },
                             [=](D& d) { d.SetProjectionLineWidth(width); }, &O::IsProjectionLineWidthOverridden,
                             L"dynamic_cast<ModelView*>(pModelView) 返回空指针"});
    struct Line {
        int id;
        int widthColumn;
        bool (O::*colorFlag)() const;
        bool (O::*typeFlag)() const;
        bool projection;
    };
    // Pairs the ids and columns from FillDocumentRow with the flags by which a view keeps its own
    // colour or line type.
    const Line lines[2] = {{row, 1, &O::IsProjectionLineColorOverridden, &O::IsProjectionLineTypeNameOverridden, true},
                           {row + 1000, 4, &O::IsSectionLineColorOverridden, &O::IsSectionLineTypeNameOverridden, false}};
    for (const Line& line : lines) {
        const bool projection = line.projection;
        // The projection width was written before the loop, so just the section's turn handles a
        // width.
        if (!projection && ChangedWidth(m_pTable, row, 4, width))
            ApplyStyleAttribute(pStyle, views,
                                {[=](const D& d) { return d.GetSectionLineWidth() == width; },
                                 [=](D& d) { d.SetSectionLineWidth(width); }, &O::IsSectionLineWidthOverridden, missing});
        const auto color = m_buttonColors.find({line.id, 2});
        if (color != m_buttonColors.end()) {
            const Color c = ToColor(color->second);
            ApplyStyleAttribute(
                pStyle, views,
                {[=](const D& d) { return (projection ? d.GetProjectionLineColor() : d.GetSectionLineColor()) == c; },
                 [=](D& d) { projection ? d.SetProjectionLineColor(c) : d.SetSectionLineColor(c); }, line.colorFlag,
                 missing});
        }
        // The text holds the style's line type name as loaded or the one picked in the dialog; the
        // group is searched by the same id as the colour.
        if (QAbstractButton* pType = m_pLineTypeButtons->button(line.id)) {
            const std::wstring name = pType->text().toStdWString();
            ApplyStyleAttribute(
                pStyle, views,
                {[=](const D& d) { return (projection ? d.GetProjectionLineTypeName() : d.GetSectionLineTypeName()) == name; },
                 [=](D& d) { projection ? d.SetProjectionLineTypeName(name) : d.SetSectionLineTypeName(name); },
                 line.typeFlag, missing});
        }
    }
    const size_t r = static_cast<size_t>(row);
    if (r >= m_faceColors.size()) return;
    const Color face = ToColor(m_faceColors[r]);
    // A copy, so the lambdas work on values of their own and not on the member.
    const FaceHatchData hatch = m_faceHatchData[r];
    ApplyStyleAttribute(pStyle, views,
                        {[=](const D& d) { return d.GetColor() == face; }, [=](D& d) { d.SetColor(face); },
                         &O::IsColorOverridden, missing});
    // Passes null because hatch colours have no flag to ask; the new colour goes into the record
    // of each view not overridden as a whole.
    ApplyStyleAttribute(pStyle, views,
                        {[=](const D& d) { return d.GetProjectionFaceHatchColor() == hatch.projectionFillColor; },
                         [=](D& d) { d.SetProjectionFaceHatchColor(hatch.projectionFillColor); }, nullptr, missing});
    ApplyStyleAttribute(pStyle, views,
                        {[=](const D& d) { return d.GetProjectionFaceHatchPattern() == hatch.projectionPatternName; },
                         [=](D& d) { d.SetProjectionFaceHatchPattern(hatch.projectionPatternName); },
                         &O::IsProjectionFaceHatchPatternOverridden, missing});
    ApplyStyleAttribute(pStyle, views,
                        {[=](const D& d) { return d.GetSectionFaceHatchColor() == hatch.sectionFillColor; },
                         [=](D& d) { d.SetSectionFaceHatchColor(hatch.sectionFillColor); }, nullptr, missing});
    ApplyStyleAttribute(pStyle, views,
                        {[=](const D& d) { return d.GetSectionFaceHatchPattern() == hatch.sectionPatternName; },
                         [=](D& d) { d.SetSectionFaceHatchPattern(hatch.sectionPatternName); },
                         &O::IsSectionFaceHatchPatternOverridden, missing});
}

// Journals one command per styled category, whether its material was changed or not, so a replay
// can restore the state before the OK press is played back.
void GraphicsStyleTable::RecordMaterialDatas() {
    if (!m_pUIDoc) return;
    IDocument* pDoc = m_pUIDoc->GetDbDocument();
    UI_WARN_AND_RETURN_VOID_UNLESS(pDoc, L"doc 为空");
    const std::set<UniIdentity> styled = GetCategoriesWithGraphicsStyle(pDoc);
    UI_WARN_AND_RETURN_VOID_UNLESS(pDoc->GetGraphicsStyleManager(), L"pGStyleManager 为空");
    size_t k = 0;
    for (const UniIdentity& category : m_categories) {
        if (styled.count(category) == 0) continue;
        const ElementId materialId = k < m_materialIds.size() ? m_materialIds[k] : ElementId::InvalidID;
        // Advanced before the checks that may leave the row, in step with the row count of the
        // constructor that filled m_materialIds.
        ++k;
        if (m_pUIView) {
            if (!RestoreOverrideRecord(m_pUIView, category)) continue;
            if (JournalUtils::IsInReplay()) continue;
            // The choices must be in the document first, since RecordMaterialCommand describes the
            // instance it finds bound there.
            UpdateMaterialChanges_to_doc();
            RecordMaterialCommand(L"zmViewMaterialSetCmd", materialId, category);
            continue;
        }
        if (JournalUtils::IsInReplay()) continue;
        UpdateMaterialChanges_to_doc();
        RecordMaterialCommand(L"zmProjectMaterialSetCmd", materialId, category);
    }
}

// Describes the instance bound to the category's material in full, so that the command does not
// depend on the instance being present already. For a material that is missing or not bound, the
// category is the one parameter recorded.
void GraphicsStyleTable::RecordMaterialCommand(const std::wstring& commandId, const ElementId& materialId,
                                               const UniIdentity& category) {
    UI_WARN_AND_RETURN_VOID_UNLESS(m_pUIDoc, L"m_pUIDoc == nullptr");
    IDocument* pDoc = m_pUIDoc->GetDbDocument();
    UI_WARN_AND_RETURN_VOID_UNLESS(pDoc, L"doc 为空");
    CommandParameters parameters;
    parameters[L"CategoryUid"] = CommandParameterValue(category.GetGuidString());
    const auto* pMaterial = ElementAs<IGraphicsMaterial>(pDoc, materialId);
    if (pMaterial && pMaterial->IsBoundWithMaterialInstance()) {
        const OwnerPtr<IGraphicsMaterialData> opData = pMaterial->GetGraphicsMaterialDataFromMaterialInstance();
        UI_WARN_AND_RETURN_VOID_UNLESS(opData, L"materialId 有效却无法得到 IGraphicsMaterialData 数据");
        IGraphicsMaterial* pInstance = nullptr;
        for (const ElementId& id : pDoc->GetGraphicsMaterialManager()->GetGraphicsMaterialIdsOfSameMaterialInstance(pMaterial)) {
            auto* pSame = ElementAs<IGraphicsMaterial>(pDoc, id);
            if (!pSame) {
                UI_WARN(L"pMaterialInstance 为空");
                continue;
            }
            // Of the materials sharing the instance, the one without a category is the instance
            // itself.
            if (pSame->GetTargetCategoryUid() == UniIdentity::InvalidUid) {
                pInstance = pSame;
                break;
            }
        }
        // The instance itself is not bound to itself: it is the one the materials are bound to.
        if (!pInstance) pInstance = ElementAs<IGraphicsMaterial>(pDoc, pMaterial->GetMaterialInstanceId());
        UI_WARN_AND_RETURN_VOID_UNLESS(pInstance, L"为什么没拿到使用相同材质实例的无类别图形材质？");
        // Ids of elements belong to one document, so the command names the instance by its uid. If
        // it has none, one is generated and stored in the element, and later commands will then
        // use the same.
        UniIdentity uid = pInstance->GetBasicInformation()->GetElementUid();
        if (!uid.IsValid()) {
            uid = UniIdentity::Create(GuidUtils::Generate(), std::wstring());
            pInstance->GetBasicInformation()->SetElementUid(uid);
        }
        std::wstring name;
        UI_WARN_AND_RETURN_VOID_UNLESS(pMaterial->GetMaterialInstanceName(name),
                                       L"pMaterialElement->GetMaterialInstanceName(materialInstanceName) 返回 false");
        std::wstring textureName;
        const std::wstring source = opData->GetDiffuseTextureFile();
        if (!source.empty()) {
            std::string bytes;
            // Without a readable texture no command is recorded for this category, rather than one
            // that points at a missing file.
            if (!FileInfo(source).IsFile() || !FileUtility::ReadFile(source, bytes)) {
                UI_WARN(L"没有找到纹理文件：" + source);
                return;
            }
            // Named by its content: another texture of the same name never meets a stale copy.
            textureName = HexOfContent(bytes) + L"_" + FilePath(source).GetFileName();
            const std::wstring target = LogManager::Get()->GetAbsolutePathForLog(textureName);
            // A copy that exists is reused: the name contains the digest of the content, as in 16
            // digits, "_" and wood.png.
            if (!FileInfo(target).Exists() && !FileUtility::CopyFileW(source, target)) {
                UI_WARN(L"纹理文件拷贝失败");
                return;
            }
        }
        // Writes one colour as four integers, so the prefix Ambient gives Ambient_R, Ambient_G,
        // Ambient_B and Ambient_A.
        auto color = [&parameters](const std::wstring& prefix, const Color& c) {
            parameters[prefix + L"_R"] = CommandParameterValue(static_cast<int>(c.R));
            parameters[prefix + L"_G"] = CommandParameterValue(static_cast<int>(c.G));
            parameters[prefix + L"_B"] = CommandParameterValue(static_cast<int>(c.B));
            parameters[prefix + L"_A"] = CommandParameterValue(static_cast<int>(c.A));
        };
        parameters[L"NoCategoryMaterialInstanceUid"] = CommandParameterValue(uid.GetGuidString());
        parameters[L"Name"] = CommandParameterValue(name);
        color(L"Ambient", opData->GetAmbient());
        color(L"Diffuse", opData->GetDiffuse());
        color(L"Specular", opData->GetSpecular());
        parameters[L"Transparency"] = CommandParameterValue(opData->GetTransparency());
        parameters[L"Shininess"] = CommandParameterValue(opData->GetShininess());
        parameters[L"IsDiffuseTextureEnabled"] = CommandParameterValue(opData->IsDiffuseTextureEnabled());
        // Placement and file name are recorded together, just when a texture was copied. The keys
        // go into the journal literally, so whatever reads the command needs the very same
        // spelling.
        if (!textureName.empty()) {
            parameters[L"DiffuseTexureFileName"] = CommandParameterValue(textureName);
            parameters[L"DiffuseTexureOffset_X"] = CommandParameterValue(opData->GetDiffuseTextureOffset().X());
            parameters[L"DiffuseTexureOffset_Y"] = CommandParameterValue(opData->GetDiffuseTextureOffset().Y());
            parameters[L"DiffuseTexureRotation"] = CommandParameterValue(opData->GetDiffuseTextureRotation());
            parameters[L"DiffuseTexureScale_X"] = CommandParameterValue(opData->GetDiffuseTextureScale().X());
            parameters[L"DiffuseTexureScale_Y"] = CommandParameterValue(opData->GetDiffuseTextureScale().Y());
        }
    }
    OwnerPtr<IJournalCommandData> opJournalCmdData = IJournalCommandData::Create();
    UI_WARN_AND_RETURN_VOID_UNLESS(opJournalCmdData, L"opJournalCmdData空指针");
    opJournalCmdData->SetCommandName(commandId);
    opJournalCmdData->SetCommandParameters(parameters);
    JournalUtils::RecordCommand(std::move(opJournalCmdData));
}

// Handles clicks on plain cells of the view layout: columns 2 and 3 open the line dialog, column 4
// the fill colour dialog. The results stay in the members until ApplyViewRow writes them.
void GraphicsStyleTable::OnClickCell(int row, int column) {
    IDocument* pDoc = m_pUIDoc ? m_pUIDoc->GetDbDocument() : nullptr;
    UI_WARN_AND_RETURN_VOID_UNLESS(pDoc, L"pDoc 返回空指针");
    if (!m_pUIView) return;
    if (column == 2 || column == 3) {
        const int key = column * 1000 + row;
        const auto found = m_lineCells.find(key);
        // Works on a copy, so a cancelled dialog leaves the stored cell as it was.
        LineStyleCellData cell = found != m_lineCells.end() ? found->second : LineStyleCellData();
        LineStyleDlg dialog;
        dialog.SetLineColor(cell.overrideColor);
        dialog.SetColorOverridden(cell.colorOverridden);
        dialog.SetLineWidth(cell.overrideWidth);
        dialog.SetLineTypeName(cell.overrideLineTypeName);
        dialog.InitTableData();
        if (ModalDialogRunner::Exec(&dialog) != QDialog::Accepted) return;
        QTableWidgetItem* pItem = m_pTable->item(row, column);
        UI_WARN_AND_RETURN_VOID_UNLESS(pItem, L"找不到 QTableWidgetItem 对象");
        cell.overrideColor = dialog.GetLineColor();
        cell.overrideWidth = dialog.GetLineWidth();
        cell.overrideLineTypeName = dialog.GetLineTypeName();
        cell.colorOverridden = dialog.IsColorOverridden();
        pItem->setText(Q(AnyOverride(cell) ? CARVEL_TR(L"") : NoOverride()));
        // Both the delegate and ApplyViewRow read the cell from the map, so storing it here
        // changes the sample as well as what OK writes.
        if (found != m_lineCells.end()) found->second = cell;
        return;
    }
    if (column != 4 || row < 0 || row >= static_cast<int>(m_faceColors.size())) return;
    // A silver cell must not get a colour, as ApplyViewRow would not write it.
    if (!CanCategoryHaveGraphicsMaterial(pDoc, GetRowCategory(row))) return;
    const size_t r = static_cast<size_t>(row);
    ColorSettingInquiryDialog dialog(m_faceColors[r], m_pDialog);
    if (ModalDialogRunner::Exec(&dialog) != QDialog::Accepted) return;
    QTableWidgetItem* pItem = m_pTable->item(row, 4);
    if (!pItem) UI_WARN(L"找不到 QTableWidgetItem 对象");
    if (dialog.m_override) {
        m_fillColorOverridden[r] = true;
        m_faceColors[r] = dialog.m_color;
        if (pItem) {
            pItem->setBackground(m_faceColors[r]);
            pItem->setText(Q(CARVEL_TR(L"")));
        }
        return;
    }
    // The colour in m_faceColors is kept, so the dialog starts with it the next time; with the
    // flag off it is not written.
    m_fillColorOverridden[r] = false;
    if (pItem) {
        // Covers the colour the cell had while it was overridden.
        pItem->setBackground(QColor(255, 255, 255, 255));
        pItem->setText(Q(NoOverride()));
    }
}

// Serves the colour buttons of the document layout; the id is the row for projection and the row
// plus 1000 for section.
void GraphicsStyleTable::OnClickCell(int id) {
    auto* pButton = qobject_cast<QPushButton*>(m_pColorButtons->button(id));
    if (!pButton) return;
    const QColor current = m_buttonColors[{id, 2}];
    Color chosen;
    const bool picked = UiCommonDialog::ShowColorDialog(m_pDialog, ToColor(current), CARVEL_TR(L"选择颜色"), chosen);
    // After a cancel the current colour is simply set again, which leaves button and map as they
    // were.
    const QColor color = picked ? ToQColor(chosen) : current;
    pButton->setStyleSheet(QStringLiteral("background-color:%1").arg(color.name()));
    if (pButton->text() == QStringLiteral("Default")) pButton->setText(QString());
    m_buttonColors[{id, 2}] = color;
}

void GraphicsStyleTable::OnClickLineTypeCell(int id) {
    LineTypeDlg dialog;
    if (ModalDialogRunner::Exec(&dialog) != QDialog::Accepted) return;
    // The text is also the stored value, so a translated or shortened caption here would end up in
    // the style.
    if (QAbstractButton* pButton = m_pLineTypeButtons->button(id)) pButton->setText(dialog.GetSelectedLineTypeName());
}

void GraphicsStyleTable::OnClickCell_faceStyle(int id) {
    auto* pButton = qobject_cast<QPushButton*>(m_pFaceStyleButtons->button(id));
    if (!pButton) return;
    // The id is the row plus 1000, but the row is taken from the map that FillDocumentRow filled.
    const int row = m_faceButtonRows[pButton->winId()];
    IDocument* pDoc = m_pUIDoc ? m_pUIDoc->GetDbDocument() : nullptr;
    UI_WARN_AND_RETURN_VOID_UNLESS(pDoc, L"m_pUIDoc->GetDbDocument() 返回空指针");
    if (row < 0 || row >= static_cast<int>(m_faceColors.size())) return;
    if (!CanCategoryHaveGraphicsMaterial(pDoc, GetRowCategory(row))) return;
    const size_t r = static_cast<size_t>(row);
    const QColor& face = m_faceColors[r];
    // A reference, so what is assigned after the dialog goes straight into the row's data; a
    // cancel returns before that.
    FaceHatchData& hatch = m_faceHatchData[r];
    FaceStyleSettingDialog dialog(pDoc, ToColor(face), hatch.projectionFillColor, hatch.projectionPatternName, hatch.sectionFillColor,
                                  hatch.sectionPatternName);
    if (ModalDialogRunner::Exec(&dialog) != QDialog::Accepted) return;
    // Stores the alpha too, although the button's sheet below shows the colour without it.
    // ApplyDocumentRow compares these values with the style and writes the ones that differ.
    m_faceColors[r].setRgb(dialog.m_faceColor.R, dialog.m_faceColor.G, dialog.m_faceColor.B, dialog.m_faceColor.A);
    hatch.projectionFillColor = dialog.m_projectionFaceHatchColor;
    hatch.projectionPatternName = dialog.m_projectionFaceHatchPattern;
    hatch.sectionFillColor = dialog.m_sectionFaceHatchColor;
    hatch.sectionPatternName = dialog.m_sectionFaceHatchPattern;
    pButton->setStyleSheet(QStringLiteral("background-color:%1").arg(m_faceColors[r].name()));
}

}  // namespace vexa
