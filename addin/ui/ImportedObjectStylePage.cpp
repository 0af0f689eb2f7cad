/*
 * Fills the imported-object pages of the graphics style dialog and writes their edits back, one
 * page for the document's styles and one for a single view's overrides. Categories are grouped by
 * the file part of their names, read into plain content structs, and laid out as a two-level tree
 * of files and layers. From then on the tree model holds the state: delegates and click handlers
 * store new values and change marks in item roles, and nothing reaches the document or view until
 * OnApplied walks the rows. InitUI has to succeed before a page can be used, because it supplies
 * the document or view that OnApplied works on.
 */
#include "ui/ImportedObjectStylePage.h"

#include <QComboBox>
#include <QPainter>
#include <QStandardItemModel>
#include <QTreeView>
#include <QUuid>
#include <QVBoxLayout>

#include <cstring>
#include <functional>

#include "AddinCommon.h"
#include "ui/ChildCreation.h"
#include "ui/LineStyleDlg.h"
#include "ui/LineTypeDlg.h"
#include "vexa/Category.h"
#include "vexa/CommonDialog.h"
#include "vexa/Curve3d.h"
#include "vexa/Document.h"
#include "vexa/GraphicsMaterial.h"
#include "vexa/GraphicsSettingsElement.h"
#include "vexa/Instance.h"
#include "vexa/ModalDialogRunner.h"
#include "vexa/Ui.h"

namespace vexa {
namespace {

QString Q(const std::wstring& text) { return QString::fromStdWString(text); }
// The translated text for "no override" is for display and for the line style dialog only. In the
// view page's model a missing line type override is an empty string, so the two forms are
// converted on the way into and out of the dialog.
std::wstring NoOverride() { return CARVEL_TR(L"无替换"); }

// Model roles of both pages.
constexpr int kCategoryRole = Qt::UserRole + 1;
// The same role number means different things on the two pages, which works because each page owns
// its own model.
constexpr int kValueRole = Qt::UserRole + 2;       // document page: the cell's value; view page: a file's visibility
constexpr int kChangedRole = Qt::UserRole + 3;     // document page: the change mark
// Shares its number with kChangedRole, again on separate models. On the view page a layer's name
// item carries this role and a file item carries kValueRole, and OnItemDataChanged tells them
// apart by which of the two is set.
constexpr int kLayerVisibleRole = Qt::UserRole + 3;  // view page: a layer's visibility
// The seven roles from here to kOverrideLineTypeRole must stay consecutive:
// LineStyleItemDelegate::paint and the view page's OnItemClicked loop over the range to test
// whether a cell belongs to a layer. A role inserted in between that BuildTreeModel doesn't fill
// would make both ignore the layer cells.
constexpr int kDocWidthRole = Qt::UserRole + 4;
constexpr int kOverrideWidthRole = Qt::UserRole + 5;
constexpr int kDocColorRole = Qt::UserRole + 6;
constexpr int kOverrideColorRole = Qt::UserRole + 7;
constexpr int kColorOverriddenRole = Qt::UserRole + 8;
constexpr int kDocLineTypeRole = Qt::UserRole + 9;
constexpr int kOverrideLineTypeRole = Qt::UserRole + 10;
// Kept outside the range above because it is unset until something changes. Inside it, an
// untouched layer cell would fail the completeness test and never be painted.
constexpr int kViewChangedRole = Qt::UserRole + 11;

// Packs the identity's 16 guid bytes into a QUuid so that it can be stored in a QVariant item
// role. FromQUuid undoes this byte for byte, and only the guid makes the round trip.
QUuid ToQUuid(const UniIdentity& uid) {
    const Guid& guid = uid.GetGuid();
    return QUuid::fromRfc4122(QByteArray(reinterpret_cast<const char*>(guid.bytes.data()), 16));
}

UniIdentity FromQUuid(const QUuid& uuid) {
    const QByteArray bytes = uuid.toRfc4122();
    Guid guid;
    // The size check keeps the copy inside the 16-byte guid. With any other size the guid stays as
    // constructed, and LayerRowStyle tests the resulting identity with IsValid.
    if (bytes.size() == 16) std::memcpy(guid.bytes.data(), bytes.constData(), 16);
    return UniIdentity(guid, std::wstring());
}

// Drops the source alpha, so swatches and stored line colours start out fully opaque.
QColor Opaque(const Color& c) { return QColor(c.R, c.G, c.B, 255); }
// Carries the alpha over unchanged. Callers that must write an opaque colour pass the value
// through WithAlpha255 first.
Color ToColor(const QColor& c) {
    return Color(static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()), static_cast<uint8_t>(c.blue()),
                 static_cast<uint8_t>(c.alpha()));
}
QColor WithAlpha255(QColor color) {
    color.setAlpha(255);
    return color;
}

// The category's graphics style element; null when it has none.
IGraphicsStyle* StyleOf(IDocument* pDoc, const UniIdentity& category) {
    // The lookup runs from manager to style id to element to style interface, and a miss at any
    // step gives null without a warning. Callers issue their own message.
    const IGraphicsStyleManager* pManager = pDoc ? pDoc->GetGraphicsStyleManager() : nullptr;
    if (!pManager) return nullptr;
    const ElementId id = pManager->GetGraphicsStyleIdByCategory(category);
    IElement* pElement = id.IsValid() ? pDoc->GetElement(id) : nullptr;
    return pElement ? pElement->QueryObject<IGraphicsStyle>() : nullptr;
}

// Whether any instance of the family named so is visible in the view.
bool IsFileVisible(const IModelView* pModelView, const IDocument* pDoc, const std::wstring& fileName) {
    const IFamily* pFamily = IFamily::GetFamilyByName(pDoc, fileName);
    // An unknown family counts as not visible, and so does a family without instances, since the
    // loops below then find nothing.
    if (!pFamily) return false;
    bool visible = false;
    for (const FamilyType* pType : pFamily->GetFamilyTypes())
        for (const IInstance* pInstance : pType->GetInstances())
            if (pModelView->IsElementVisible(pInstance->GetElementId())) {
                visible = true;
                // Leaves only the instances of the current type. The remaining types are still
                // visited, but the flag is never reset, so one visible instance decides the
                // result.
                break;
            }
    return visible;
}

/*! The category of a layer row (column 0's identity) and its graphics style; null after the
    warning naming what is missing. */
IGraphicsStyle* LayerRowStyle(IDocument* pDoc, const QStandardItem* pCategoryItem, const wchar_t* missingStyle) {
    const QVariant varCategoryId = pCategoryItem->data(kCategoryRole);
    UI_WARN_AND_RETURN_UNLESS(varCategoryId.isValid(), nullptr, L"varCategoryId无效");
    const UniIdentity categoryId = FromQUuid(varCategoryId.toUuid());
    UI_WARN_AND_RETURN_UNLESS(categoryId.IsValid(), nullptr, L"categoryId无效");
    IGraphicsStyle* pStyle = StyleOf(pDoc, categoryId);
    UI_WARN_AND_RETURN_UNLESS(pStyle, nullptr, missingStyle);
    return pStyle;
}

// The form of both pages: the tree alone in a vertical layout, and the tree's model.
void BuildTreeForm(QWidget* pPage, const QString& treeName, QTreeView*& pTreeView, QStandardItemModel*& pModel) {
    auto* pLayout = carvel::NewChildWithParent<QVBoxLayout>(pPage);
    pTreeView = carvel::NewChildWithParent<QTreeView>(pPage);
    pModel = carvel::NewChildWithParent<QStandardItemModel>(pPage);
    if (!pLayout || !pTreeView) return;
    pTreeView->setObjectName(treeName);
    pTreeView->setSelectionBehavior(QAbstractItemView::SelectItems);
    pLayout->addWidget(pTreeView);
}

// Replaces the default flags of QStandardItem, which include editing. Cells made here therefore
// open no editor unless the caller passes the editable flag.
QStandardItem* NewItem(const QString& text, Qt::ItemFlags flags) {
    auto* pItem = new QStandardItem(text);
    pItem->setFlags(flags);
    return pItem;
}

}  // namespace

// Content.

bool ImportedObjectStylePageUtils::GetFamilyNameAndLayerNameFromCategory(const ICategory* pCategory,
                                                                         std::wstring& familyName,
                                                                         std::wstring& layerName) {
    UI_WARN_AND_RETURN_UNLESS(pCategory, false, L"pCategory为空");
    const std::wstring& name = pCategory->GetName();
    // Splits at the first semicolon, so a layer name may contain more of them: "a.dwg;WALL;1"
    // gives family "a.dwg" and layer "WALL;1". Without a semicolon the function returns false and
    // leaves both output strings as they were.
    const size_t semicolon = name.find(L';');
    UI_WARN_AND_RETURN_UNLESS(semicolon != std::wstring::npos, false,
                              L"导入对象的Catetgory名字不符合规则，规则是：<Family Name>;<Layer Name>");
    familyName = name.substr(0, semicolon);
    layerName = name.substr(semicolon + 1);
    return true;
}

// Reads the projection line values of each layer from the document's styles. A category that can't
// be resolved is skipped with a warning and doesn't fail the call; false is returned only for a
// null document.
bool ImportedObjectStylePageUtils::GetProjectContent(IDocument* pDoc, const ImportedObjectCategoryMap& categories,
                                                     std::vector<ImportedFileProjectStyle>& content) {
    UI_WARN_AND_RETURN_UNLESS(pDoc, false, L"pDoc为空");
    content.clear();
    const ICategoryLibrary* pLibrary = ICategoryLibrary::Get(pDoc);
    for (const auto& file : categories) {
        ImportedFileProjectStyle fileStyle;
        fileStyle.fileName = file.first;
        for (const UniIdentity& uid : file.second) {
            const ICategory* pCategory = pLibrary ? pLibrary->GetCategory(uid) : nullptr;
            if (!pCategory) {
                UI_WARN(L"pCategory为空");
                continue;
            }
            const IGraphicsStyle* pStyle = StyleOf(pDoc, uid);
            if (!pStyle) {
                UI_WARN(L"pStyle为空");
                continue;
            }
            std::wstring familyName;
            ImportedLayerProjectStyle layer;
            if (!GetFamilyNameAndLayerNameFromCategory(pCategory, familyName, layer.layerName)) {
                UI_WARN(L"GetCADFileNameWithExtensionAndLayerNameFromCategory失败");
                continue;
            }
            const OwnerPtr<IGraphicsStyleData> opData = pStyle->GetGraphicsStyleData();
            layer.categoryUid = uid;
            layer.lineWidth = opData->GetProjectionLineWidth();
            layer.lineColor = opData->GetProjectionLineColor();
            layer.lineTypeName = opData->GetProjectionLineTypeName();
            fileStyle.layers.push_back(layer);
        }
        // The file is added even when all of its layers were skipped, so it still gets a row in
        // the tree.
        content.push_back(fileStyle);
    }
    return true;
}

// Collects for each layer both the document's line values and the view's overrides, because the
// page needs the document values wherever the view overrides only some of them. Unresolvable
// categories are skipped with a warning, as in GetProjectContent.
bool ImportedObjectStylePageUtils::GetModelViewContent(IModelView* pModelView, const ImportedObjectCategoryMap& categories,
                                                       std::vector<ImportedFileModelViewStyle>& content) {
    UI_WARN_AND_RETURN_UNLESS(pModelView, false, L"pModelView为空");
    IDocument* pDoc = pModelView->GetDocument();
    UI_WARN_AND_RETURN_UNLESS(pDoc, false, L"pDoc为空");
    content.clear();
    const ICategoryLibrary* pLibrary = ICategoryLibrary::Get(pDoc);
    const IGraphicsStyleManager* pManager = pDoc->GetGraphicsStyleManager();
    for (const auto& file : categories) {
        ImportedFileModelViewStyle fileStyle;
        fileStyle.fileName = file.first;
        // A file's visibility comes from its family's instances, while a layer's comes from its
        // category further down. The two are independent, so a file can be visible while some of
        // its layers are hidden.
        fileStyle.isVisible = IsFileVisible(pModelView, pDoc, file.first);
        for (const UniIdentity& uid : file.second) {
            const ICategory* pCategory = pLibrary ? pLibrary->GetCategory(uid) : nullptr;
            if (!pCategory) {
                UI_WARN(L"pCategory为空");
                continue;
            }
            // Tests the style id separately, although StyleOf would also return null, so that a
            // category without a style gets a different warning from one whose style element can't
            // be fetched.
            if (!pManager || !pManager->GetGraphicsStyleIdByCategory(uid).IsValid()) {
                UI_WARN(L"HasVisibility失败");
                continue;
            }
            const IGraphicsStyle* pStyle = StyleOf(pDoc, uid);
            if (!pStyle) {
                UI_WARN(L"pDocStyle为空");
                continue;
            }
            const OwnerPtr<IGraphicsStyleData> opData = pStyle->GetGraphicsStyleData();
            // The override record is a pair: first holds the flags saying which values are
            // overridden, second holds the values. It is looked up by the style's target category,
            // the same key OnApplied uses to write it back.
            const auto record = pModelView->GetCategoryGraphicsStyleOverride(pStyle->GetTargetCategoryUid());
            std::wstring familyName;
            ImportedLayerModelViewStyle layer;
            if (!GetFamilyNameAndLayerNameFromCategory(pCategory, familyName, layer.layerName)) {
                UI_WARN(L"GetLayerNameFromCategory失败");
                continue;
            }
            const IGraphicsStyleOverrideItems& flags = *record.first;
            const IGraphicsStyleData& overrides = *record.second;
            layer.categoryUid = uid;
            layer.isVisible = pModelView->IsCategoryVisible(uid);
            layer.docLineWidth = opData->GetProjectionLineWidth();
            layer.docLineColor = opData->GetProjectionLineColor();
            layer.docLineTypeName = opData->GetProjectionLineTypeName();
            // Override values are copied only when their flag is set; otherwise the layer keeps
            // the struct's defaults. The tree and delegate read a width of -1.0, a cleared colour
            // flag and an empty line type name as "no override".
            if (flags.IsProjectionLineWidthOverridden()) layer.overrideLineWidth = overrides.GetProjectionLineWidth();
            layer.isLineColorOverridden = flags.IsProjectionLineColorOverridden();
            if (layer.isLineColorOverridden) layer.overrideLineColor = overrides.GetProjectionLineColor();
            if (flags.IsProjectionLineTypeNameOverridden()) layer.overrideLineTypeName = overrides.GetProjectionLineTypeName();
            fileStyle.layers.push_back(layer);
        }
        content.push_back(fileStyle);
    }
    return true;
}

// Builds the map both pages start from, with the file part of the category name as key and its
// layer categories as value. Within a file the categories keep the order in which
// GetCategoriesWithGraphicsStyle lists them.
bool GraphicsStyleDlg::GetImportedObjectCategories(IDocument* pDoc, ImportedObjectCategoryMap& categories) {
    UI_WARN_AND_RETURN_UNLESS(pDoc, false, L"pDoc为空");
    categories.clear();
    const ICategoryLibrary* pLibrary = ICategoryLibrary::Get(pDoc);
    for (const UniIdentity& uid : GetCategoriesWithGraphicsStyle(pDoc)) {
        const ICategory* pCategory = pLibrary ? pLibrary->GetCategory(uid) : nullptr;
        if (!pCategory) {
            UI_WARN(L"pCategory为空");
            continue;
        }
        // Keeps only direct children of the built-in imported CAD category, and compares guids
        // instead of whole identities.
        if (pCategory->GetParentCategoryUid().GetGuid() != BuiltInCategoryUniIdentities::BICU_IMPORTED_CAD_OBJECT.GetGuid())
            continue;
        // A name without ";" files the category under the empty family name.
        std::wstring familyName;
        std::wstring layerName;
        ImportedObjectStylePageUtils::GetFamilyNameAndLayerNameFromCategory(pCategory, familyName, layerName);
        auto found = categories.find(familyName);
        if (found == categories.end()) {
            const auto inserted = categories.emplace(familyName, std::vector<UniIdentity>());
            if (!inserted.second) {
                UI_WARN(L"objectName已经存在");
                continue;
            }
            found = inserted.first;
        }
        found->second.push_back(uid);
    }
    return true;
}

// The width editor.

QWidget* LineWidthItemComboxBoxDelegate::createEditor(QWidget* pParent, const QStyleOptionViewItem&,
                                                      const QModelIndex&) const {
    auto* pBox = carvel::NewChildWithParent<QComboBox>(pParent);
    if (!pBox) return nullptr;
    // The label is the visible text and the number is attached as item data, which is what
    // setModelData reads back. The choices come from a map keyed by width, so they are listed in
    // ascending order.
    for (const auto& choice : m_choices) pBox->addItem(QIcon(), choice.second, choice.first);
    return pBox;
}

void LineWidthItemComboxBoxDelegate::setEditorData(QWidget* pEditor, const QModelIndex& index) const {
    auto* pBox = qobject_cast<QComboBox*>(pEditor);
    if (!pBox) return;
    // Finds the entry by the cell's text. A width with no matching entry, such as 2.5 among "1" to
    // "12", gives index -1 and leaves the box without a current entry, which setModelData relies
    // on.
    pBox->setCurrentIndex(pBox->findText(index.data(Qt::DisplayRole).toString(), Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void LineWidthItemComboxBoxDelegate::setModelData(QWidget* pEditor, QAbstractItemModel* pModel,
                                                  const QModelIndex& index) const {
    auto* pBox = qobject_cast<QComboBox*>(pEditor);
    // An editor left without a current entry writes nothing: the cell keeps its width.
    if (!pBox || !pModel || pBox->currentIndex() < 0) return;
    const int width = pBox->currentData().toInt();
    // Picking the width the cell already has leaves it unmarked. With 2.5 stored, choosing 3
    // compares 3.0 with 2.5 and goes on to store 3, set the change mark and update the text.
    if (static_cast<double>(width) == index.data(kValueRole).toDouble()) return;
    pModel->setData(index, width, kValueRole);
    pModel->setData(index, true, kChangedRole);
    pModel->setData(index, pBox->currentText(), Qt::DisplayRole);
}

void LineWidthItemComboxBoxDelegate::updateEditorGeometry(QWidget* pEditor, const QStyleOptionViewItem& option,
                                                          const QModelIndex&) const {
    if (pEditor) pEditor->setGeometry(option.rect);
}

// The document page.

ImportedObjectDocumentStylePage::ImportedObjectDocumentStylePage(QWidget* pParent) : QWidget(pParent) {
    BuildTreeForm(this, QStringLiteral("ImportedObjectProjectTreeView"), m_pTreeView, m_pModel);
}

ImportedObjectDocumentStylePage::~ImportedObjectDocumentStylePage() = default;

std::wstring ImportedObjectDocumentStylePage::GetTitle() { return CARVEL_TR(L"导入对象"); }

bool ImportedObjectDocumentStylePage::InitUI(IDocument* pDoc, const ImportedObjectCategoryMap& categories) {
    // Kept for OnApplied, which writes to this document, so the document has to outlive the page's
    // use of it.
    m_pDoc = pDoc;
    UI_WARN_AND_RETURN_UNLESS(m_pDoc, false, L"m_pDoc为空");
    std::vector<ImportedFileProjectStyle> content;
    UI_WARN_AND_RETURN_UNLESS(ImportedObjectStylePageUtils::GetProjectContent(m_pDoc, categories, content), false,
                              L"获取Style失败");
    UI_WARN_AND_RETURN_UNLESS(BuildTreeModel(content), false, L"BuildTreeModel失败");
    UI_WARN_AND_RETURN_UNLESS(SetDelegates(), false, L"SetDelegates失败");
    return true;
}

bool ImportedObjectDocumentStylePage::BuildTreeModel(const std::vector<ImportedFileProjectStyle>& content) {
    if (!m_pModel || !m_pTreeView) return false;
    // Clearing also removes the headers and columns, so they are set again on each build and
    // InitUI can be called repeatedly.
    m_pModel->clear();
    m_pModel->setColumnCount(4);
    const wchar_t* const headers[] = {L"导入对象", L"线宽", L"线颜色", L"线型"};
    for (int column = 0; column < 4; ++column)
        m_pModel->setHeaderData(column, Qt::Horizontal, Q(CARVEL_TR(headers[column])), Qt::EditRole);
    const Qt::ItemFlags nameFlags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    int fileRow = 0;
    for (const ImportedFileProjectStyle& file : content) {
        auto* pFileItem = NewItem(Q(file.fileName), nameFlags);
        m_pModel->setItem(fileRow, 0, pFileItem);
        // The file row gets inert placeholders. QStandardItemModel reports a cell without an item
        // as editable, so the width column could otherwise open an editor on a file row. The
        // placeholders carry no kValueRole either, which is how OnItemClicked recognises them.
        for (int column = 1; column < 4; ++column) m_pModel->setItem(fileRow, column, NewItem(QString(), Qt::NoItemFlags));
        int layerRow = 0;
        for (const ImportedLayerProjectStyle& layer : file.layers) {
            auto* pName = NewItem(Q(layer.layerName), nameFlags);
            pName->setData(ToQUuid(layer.categoryUid), kCategoryRole);
            // The only cell built without NewItem: it keeps the default flags, which include
            // editing, so that the width delegate can open its combo box here.
            auto* pWidth = new QStandardItem(Q(StringUtil::ToWString(layer.lineWidth, 20)));
            pWidth->setData(layer.lineWidth, kValueRole);
            auto* pColor = NewItem(QString(), Qt::NoItemFlags);
            pColor->setBackground(QBrush(Opaque(layer.lineColor)));
            // The value is stored separately from the background because OnItemClicked and
            // OnApplied read the role, while the brush is only what the user sees.
            pColor->setData(Opaque(layer.lineColor), kValueRole);
            auto* pLineType = NewItem(Q(layer.lineTypeName), Qt::ItemIsEnabled);
            pLineType->setData(Q(layer.lineTypeName), kValueRole);
            pFileItem->setChild(layerRow, 0, pName);
            pFileItem->setChild(layerRow, 1, pWidth);
            pFileItem->setChild(layerRow, 2, pColor);
            pFileItem->setChild(layerRow, 3, pLineType);
            ++layerRow;
        }
        ++fileRow;
    }
    // A unique connection keeps a second build from attaching the slot twice.
    connect(m_pModel, &QStandardItemModel::itemChanged, this, &ImportedObjectDocumentStylePage::OnItemDataChanged,
            Qt::UniqueConnection);
    m_pTreeView->setModel(m_pModel);
    // Has to follow setModel, since expanding works on the rows of the model the view currently
    // shows.
    m_pTreeView->expandAll();
    return true;
}

// Puts the width combo box on column 1 and routes clicks for the other two value columns to
// OnItemClicked. So widths are edited in place, while colours and line types are chosen in modal
// dialogs.
bool ImportedObjectDocumentStylePage::SetDelegates() {
    auto* pDelegate = carvel::NewChildWithParent<LineWidthItemComboxBoxDelegate>(this);
    if (!pDelegate || !m_pTreeView) return false;
    std::map<int, QString> choices;
    // Offers the whole widths 1 to 12, each labelled with its own number.
    for (int width = 1; width <= 12; ++width) choices[width] = QString::number(width);
    pDelegate->SetWidthChoices(choices);
    m_pTreeView->setItemDelegateForColumn(1, pDelegate);
    connect(m_pTreeView, &QTreeView::clicked, this, &ImportedObjectDocumentStylePage::OnItemClicked,
            Qt::UniqueConnection);
    return true;
}

// Nothing is needed here: the width delegate and OnItemClicked set the change mark themselves
// together with the new value.
void ImportedObjectDocumentStylePage::OnItemDataChanged(QStandardItem*) {}

void ImportedObjectDocumentStylePage::OnItemClicked(const QModelIndex& index) {
    if (index.column() != 2 && index.column() != 3) return;
    QStandardItem* pItem = m_pModel->itemFromIndex(index);
    UI_WARN_AND_RETURN_VOID_UNLESS(pItem, L"pItem为空");
    const QVariant current = pItem->data(kValueRole);
    // File rows stop here, as their placeholder cells hold no value.
    if (!current.isValid()) return;
    if (index.column() == 2) {
        const QColor currentColor = current.value<QColor>();
        Color chosen;
        if (!UiCommonDialog::ShowColorDialog(nullptr, ToColor(currentColor), std::wstring(), chosen)) return;
        const QColor color(chosen.R, chosen.G, chosen.B, chosen.A);
        // The comparison includes alpha, so the same red, green and blue with another alpha still
        // counts as a change. OnApplied makes the colour opaque before comparing it with the
        // style.
        if (color == currentColor) return;
        // Three writes belong together: the value OnApplied will read, the mark that makes it
        // look, and the brush that shows the choice.
        pItem->setData(color, kValueRole);
        pItem->setData(true, kChangedRole);
        pItem->setBackground(QBrush(color));
        return;
    }
    LineTypeDlg dialog;
    if (ModalDialogRunner::Exec(&dialog) != QDialog::Accepted) return;
    const QString name = dialog.GetSelectedLineTypeName();
    // OK with no current row names no line type.
    if (name.isEmpty() || name == current.toString()) return;
    pItem->setData(name, kValueRole);
    pItem->setData(true, kChangedRole);
    pItem->setText(name);
}

namespace {

/*! One value of a layer written to the document's style when it differs, then carried into every
    view whose record neither follows another as a whole nor overrides that value. */
struct DocumentValue {
    // The predicate and the setter must refer to the same property as the flag getter below. A
    // mismatch would skip needed writes or overwrite a view's own override.
    std::function<bool(const IGraphicsStyleData&)> isCurrent;
    std::function<void(IGraphicsStyleData&)> set;
    // A pointer to the flag getter lets WriteDocumentValue serve width, colour and line type with
    // the same code.
    bool (IGraphicsStyleOverrideItems::*overridden)() const;
};

// If the document's width goes from 1 to 3, a view without a width override gets 3 in its record
// with the flag still clear, while a view overriding it with 5 keeps 5.
void WriteDocumentValue(IGraphicsStyle* pStyle, const std::vector<IModelView*>& views, const DocumentValue& value) {
    // Fetched anew for each value, so that writing the colour of a layer starts from data that
    // already contains the width written just before.
    OwnerPtr<IGraphicsStyleData> opData = pStyle->GetGraphicsStyleData();
    // Returning here leaves the views untouched too: their records are updated only when the
    // document's value really changes.
    if (value.isCurrent(*opData)) return;
    value.set(*opData);
    pStyle->SetGraphicsStyleData(*opData);
    const UniIdentity& category = pStyle->GetTargetCategoryUid();
    for (IModelView* pView : views) {
        if (!pView) {
            UI_WARN(L"pCurModelView空指针");
            continue;
        }
        auto record = pView->GetCategoryGraphicsStyleOverride(category);
        const IGraphicsStyleOverrideItems& flags = *record.first;
        if (flags.IsOverriddenAsAWhole() || (flags.*value.overridden)()) continue;
        value.set(*record.second);
        // The flags go back unchanged. Only the value stored behind a clear flag moves, so the
        // view still counts as not overriding it.
        pView->SetCategoryGraphicsStyleOverride(category, flags, *record.second);
    }
}

// A cell that was never marked has no such role, and its invalid variant converts to false.
bool IsChanged(const QStandardItem* pItem) { return pItem->data(kChangedRole).toBool(); }

}  // namespace

// The change marks are not cleared here, so applying again visits the same cells. That is harmless
// because WriteDocumentValue compares first: a width changed from 2 to 5 and back to 2 stays
// marked but writes nothing.
void ImportedObjectDocumentStylePage::OnApplied() {
    UI_WARN_AND_RETURN_VOID_UNLESS(m_pDoc, L"m_pDoc为空");
    const std::vector<IModelView*> views = IModelView::GetAllModelViews(m_pDoc);
    using O = IGraphicsStyleOverrideItems;
    using D = IGraphicsStyleData;
    for (int fileRow = 0; fileRow < m_pModel->rowCount(); ++fileRow) {
        QStandardItem* pObjectItem = m_pModel->item(fileRow, 0);
        if (!pObjectItem) {
            UI_WARN(L"pObjectItem为空");
            continue;
        }
        for (int layerRow = 0; layerRow < pObjectItem->rowCount(); ++layerRow) {
            QStandardItem* pCells[4] = {pObjectItem->child(layerRow, 0), pObjectItem->child(layerRow, 1),
                                        pObjectItem->child(layerRow, 2), pObjectItem->child(layerRow, 3)};
            if (!pCells[0] || !pCells[1] || !pCells[2] || !pCells[3]) {
                UI_WARN(L"LineStyleItem为空");
                continue;
            }
            IGraphicsStyle* pStyle = LayerRowStyle(m_pDoc, pCells[0], L"pDocStyleElement为空");
            if (!pStyle) continue;
            if (IsChanged(pCells[1])) {
                // Only marked cells get here, and the mark is set by the width delegate together
                // with an integer, so reading an int loses no fraction.
                const double width = pCells[1]->data(kValueRole).toInt();
                WriteDocumentValue(pStyle, views,
                                   {[=](const D& d) { return d.GetProjectionLineWidth() == width; },
                                    [=](D& d) { d.SetProjectionLineWidth(width); }, &O::IsProjectionLineWidthOverridden});
            }
            if (IsChanged(pCells[2])) {
                // Forces full opacity, since the stored colour may carry an alpha picked in the
                // colour dialog.
                const Color color = ToColor(WithAlpha255(pCells[2]->data(kValueRole).value<QColor>()));
                WriteDocumentValue(pStyle, views,
                                   {[=](const D& d) { return d.GetProjectionLineColor() == color; },
                                    [=](D& d) { d.SetProjectionLineColor(color); }, &O::IsProjectionLineColorOverridden});
            }
            if (IsChanged(pCells[3])) {
                const std::wstring name = pCells[3]->data(kValueRole).toString().toStdWString();
                WriteDocumentValue(pStyle, views,
                                   {[=](const D& d) { return d.GetProjectionLineTypeName() == name; },
                                    [=](D& d) { d.SetProjectionLineTypeName(name); },
                                    &O::IsProjectionLineTypeNameOverridden});
            }
        }
    }
}

// The override cell of the view page.

void LineStyleItemDelegate::paint(QPainter* pPainter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // A cell lacking one of the layer roles, such as a file row's placeholder, is left unpainted.
    for (int role = kDocWidthRole; role <= kOverrideLineTypeRole; ++role)
        if (!index.data(role).isValid()) return;
    const double overrideWidth = index.data(kOverrideWidthRole).toDouble();
    const bool colorOverridden = index.data(kColorOverriddenRole).toBool();
    const QString overrideName = index.data(kOverrideLineTypeRole).toString();
    // The same test as HasNoOverride. They must agree, because that function decides when the
    // item's own text is left empty for the sample line.
    if (overrideWidth == -1.0 && !colorOverridden && overrideName.isEmpty()) {
        pPainter->drawText(option.rect, Qt::AlignLeft | Qt::AlignVCenter, Q(NoOverride()));
        return;
    }
    pPainter->save();
    QPen pen(WithAlpha255(index.data(colorOverridden ? kOverrideColorRole : kDocColorRole).value<QColor>()));
    // The pen takes whole widths, so an override of 2.5 is drawn 2 wide. The stored value is not
    // affected.
    pen.setWidth(static_cast<int>(overrideWidth != -1.0 ? overrideWidth : index.data(kDocWidthRole).toDouble()));
    // Dividing by 2.0 keeps the half: a cell from 10 to 29 gets its line at 19.5.
    const double y = (option.rect.top() + option.rect.bottom()) / 2.0;
    const OwnerPtr<ILine3d> opLine =
        ILine3d::Create(Vector3d(option.rect.left(), y, 0), Vector3d(option.rect.right(), y, 0));
    const std::wstring name =
        (overrideName.isEmpty() ? index.data(kDocLineTypeRole).toString() : overrideName).toStdWString();
    // The delegate holds no document of its own and looks the line type up in that of the current
    // view. Without a document it draws no sample and gives no warning.
    const IDocument* pDoc = GetCurrentViewDocument();
    const ILineTypeNew* pLineType = pDoc ? ILineTypeNew::GetLineTypeByName(pDoc, name) : nullptr;
    if (pDoc && !pLineType) UI_WARN(L"没找到对应线型");
    const ILineTypeData* pData = pLineType ? pLineType->GetLineTypeData() : nullptr;
    if (pLineType && !pData) UI_WARN(L"ILineTypeData为空");
    if (pData && opLine) {
        pPainter->setPen(pen);
        DrawLineTypeSample(pPainter, *pData, *opLine);
    }
    // Restores the painter before the base class uses it, so the sample's pen doesn't carry over
    // into this or later cells.
    pPainter->restore();
    // The item's text is empty whenever there is an override, so the base class writes nothing
    // over the sample.
    QStyledItemDelegate::paint(pPainter, option, index);
}

// The view page.

ImportedObjectModelViewStylePage::ImportedObjectModelViewStylePage(QWidget* pParent) : QWidget(pParent) {
    BuildTreeForm(this, QStringLiteral("ImportedObjectModelViewTreeView"), m_pTreeView, m_pModel);
}

ImportedObjectModelViewStylePage::~ImportedObjectModelViewStylePage() = default;

std::wstring ImportedObjectModelViewStylePage::GetTitle() { return CARVEL_TR(L"导入对象"); }

IDocument* ImportedObjectModelViewStylePage::GetDoc() const {
    UI_WARN_AND_RETURN_UNLESS(m_pCurrentModelView, nullptr, L"m_pCurrentModelView为空");
    return m_pCurrentModelView->GetDocument();
}

bool ImportedObjectModelViewStylePage::InitUI(IModelView* pModelView, const ImportedObjectCategoryMap& categories) {
    // Stored before it is checked. A null view makes GetModelViewContent fail just below, and
    // GetDoc warns about it if OnApplied is called all the same.
    m_pCurrentModelView = pModelView;
    std::vector<ImportedFileModelViewStyle> content;
    UI_WARN_AND_RETURN_UNLESS(ImportedObjectStylePageUtils::GetModelViewContent(pModelView, categories, content), false,
                              L"获取Style失败");
    UI_WARN_AND_RETURN_UNLESS(BuildTreeModel(content), false, L"BuildTreeModel失败");
    UI_WARN_AND_RETURN_UNLESS(SetDelegates(), false, L"SetDelegates失败");
    return true;
}

namespace {

// Decides whether a cell shows the "no override" text: (-1.0, false, "") gives true, while a width
// of 2.5 alone gives false. It is used both when the tree is built and after the dialog, so the
// two stay consistent.
bool HasNoOverride(double width, bool colorOverridden, const QString& lineTypeName) {
    return width == -1.0 && !colorOverridden && lineTypeName.isEmpty();
}

}  // namespace

bool ImportedObjectModelViewStylePage::BuildTreeModel(const std::vector<ImportedFileModelViewStyle>& content) {
    if (!m_pModel || !m_pTreeView) return false;
    m_pModel->clear();
    m_pModel->setColumnCount(2);
    m_pModel->setHeaderData(0, Qt::Horizontal, Q(CARVEL_TR(L"导入对象")), Qt::EditRole);
    m_pModel->setHeaderData(1, Qt::Horizontal, Q(CARVEL_TR(L"投影线")), Qt::EditRole);
    const Qt::ItemFlags checkFlags = Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled;
    int fileRow = 0;
    for (const ImportedFileModelViewStyle& file : content) {
        auto* pFileItem = NewItem(Q(file.fileName), checkFlags);
        pFileItem->setCheckState(file.isVisible ? Qt::Checked : Qt::Unchecked);
        // The visibility is stored next to the check state so that OnItemDataChanged can tell a
        // real toggle from any other change to the item.
        pFileItem->setData(file.isVisible, kValueRole);
        m_pModel->setItem(fileRow, 0, pFileItem);
        m_pModel->setItem(fileRow, 1, NewItem(QString(), Qt::NoItemFlags));
        int layerRow = 0;
        for (const ImportedLayerModelViewStyle& layer : file.layers) {
            auto* pName = NewItem(Q(layer.layerName), checkFlags);
            pName->setCheckState(layer.isVisible ? Qt::Checked : Qt::Unchecked);
            pName->setData(ToQUuid(layer.categoryUid), kCategoryRole);
            pName->setData(layer.isVisible, kLayerVisibleRole);
            const QString overrideName = Q(layer.overrideLineTypeName);
            auto* pLine = NewItem(HasNoOverride(layer.overrideLineWidth, layer.isLineColorOverridden, overrideName)
                                      ? Q(NoOverride())
                                      : QString(),
                                  Qt::ItemIsEnabled);
            // All seven values are stored even when nothing is overridden, because a missing one
            // would make the cell count as a file row and be neither painted nor clickable.
            pLine->setData(layer.docLineWidth, kDocWidthRole);
            pLine->setData(layer.overrideLineWidth, kOverrideWidthRole);
            pLine->setData(Opaque(layer.docLineColor), kDocColorRole);
            pLine->setData(Opaque(layer.overrideLineColor), kOverrideColorRole);
            pLine->setData(layer.isLineColorOverridden, kColorOverriddenRole);
            pLine->setData(Q(layer.docLineTypeName), kDocLineTypeRole);
            pLine->setData(overrideName, kOverrideLineTypeRole);
            pFileItem->setChild(layerRow, 0, pName);
            pFileItem->setChild(layerRow, 1, pLine);
            ++layerRow;
        }
        ++fileRow;
    }
    // On a rebuild the slot is already connected while the rows are filled. It then finds check
    // state and stored flag equal, as both come from the same value, and marks nothing.
    connect(m_pModel, &QStandardItemModel::itemChanged, this, &ImportedObjectModelViewStylePage::OnItemDataChanged,
            Qt::UniqueConnection);
    m_pTreeView->setModel(m_pModel);
    m_pTreeView->expandAll();
    return true;
}

bool ImportedObjectModelViewStylePage::SetDelegates() {
    auto* pDelegate = carvel::NewChildWithParent<LineStyleItemDelegate>(this);
    if (!pDelegate || !m_pTreeView) return false;
    m_pTreeView->setItemDelegateForColumn(1, pDelegate);
    connect(m_pTreeView, &QTreeView::clicked, this, &ImportedObjectModelViewStylePage::OnItemClicked,
            Qt::UniqueConnection);
    return true;
}

// Copies a toggled check box into the visibility role and marks the item. Line cells in column 1
// are skipped because OnItemClicked keeps their values and marks itself.
void ImportedObjectModelViewStylePage::OnItemDataChanged(QStandardItem* pItem) {
    if (!pItem || pItem->column() == 1) return;
    const bool checked = pItem->checkState() == Qt::Checked;
    for (const int role : {kLayerVisibleRole, kValueRole}) {
        const QVariant value = pItem->data(role);
        // This test also ends the recursion, since setData raises itemChanged again. Unchecking a
        // visible layer stores false, and the nested call then finds false equal to the check
        // state and stops. A role the item doesn't carry is invalid and skipped.
        if (!value.isValid() || value.toBool() == checked) continue;
        pItem->setData(checked, role);
        pItem->setData(true, kViewChangedRole);
    }
}

void ImportedObjectModelViewStylePage::OnItemClicked(const QModelIndex& index) {
    if (index.column() != 1) return;
    QStandardItem* pItem = m_pModel->itemFromIndex(index);
    UI_WARN_AND_RETURN_VOID_UNLESS(pItem, L"pItem为空");
    // File rows have none of these roles, so clicking their line cell opens no dialog.
    for (int role = kDocWidthRole; role <= kOverrideLineTypeRole; ++role)
        if (!pItem->data(role).isValid()) return;
    // The override width is a double: a 2.5 stays 2.5 when another value of the layer changes.
    const double width = pItem->data(kOverrideWidthRole).toDouble();
    const QColor color = WithAlpha255(pItem->data(kOverrideColorRole).value<QColor>());
    const bool colorOverridden = pItem->data(kColorOverriddenRole).toBool();
    const QString name = pItem->data(kOverrideLineTypeRole).toString();
    LineStyleDlg dialog;
    dialog.SetLineWidth(width);
    dialog.SetColorOverridden(colorOverridden);
    dialog.SetLineColor(ToColor(color));
    // The dialog expects the translated text where the model holds an empty name. The reverse
    // conversion after the dialog keeps that text from being stored as a real line type name.
    dialog.SetLineTypeName(name.isEmpty() ? NoOverride() : name.toStdWString());
    dialog.InitTableData();
    if (ModalDialogRunner::Exec(&dialog) != QDialog::Accepted) return;
    const double newWidth = dialog.GetLineWidth();
    const bool newColorOverridden = dialog.IsColorOverridden();
    const Color newColor = dialog.GetLineColor();
    QString newName = Q(dialog.GetLineTypeName());
    if (newName.toStdWString() == NoOverride()) newName.clear();
    // Each value is compared on its own, so confirming the dialog without a difference leaves the
    // cell unmarked and OnApplied won't rewrite the view's record.
    bool changed = false;
    if (newWidth != width) {
        pItem->setData(newWidth, kOverrideWidthRole);
        changed = true;
    }
    if (newColorOverridden != colorOverridden) {
        pItem->setData(newColorOverridden, kColorOverriddenRole);
        changed = true;
    }
    if (!(newColor == ToColor(color))) {
        pItem->setData(Opaque(newColor), kOverrideColorRole);
        changed = true;
    }
    if (newName != name) {
        pItem->setData(newName, kOverrideLineTypeRole);
        changed = true;
    }
    if (changed) pItem->setData(true, kViewChangedRole);
    // The text must be empty once something is overridden, or the base paint would print it across
    // the sample line.
    pItem->setText(HasNoOverride(newWidth, newColorOverridden, newName) ? Q(NoOverride()) : QString());
}

// Writes three independent things to the view: instance visibility for changed files, category
// visibility for each resolved layer, and line overrides for changed line cells.
void ImportedObjectModelViewStylePage::OnApplied() {
    IDocument* pDoc = GetDoc();
    UI_WARN_AND_RETURN_VOID_UNLESS(pDoc, L"pDoc为空");
    for (int fileRow = 0; fileRow < m_pModel->rowCount(); ++fileRow) {
        QStandardItem* pObjectItem = m_pModel->item(fileRow, 0);
        if (!pObjectItem) {
            UI_WARN(L"pObjectItem为空");
            continue;
        }
        // Testing for presence is enough here, because this role is only ever written as true.
        if (pObjectItem->data(kViewChangedRole).isValid()) {
            const bool visible = pObjectItem->data(kValueRole).toBool();
            // The family is found again by the file item's text, so that text must remain the
            // exact family name. Each instance of each of its types gets the new visibility; if no
            // family is found, nothing happens.
            if (const IFamily* pFamily = IFamily::GetFamilyByName(pDoc, pObjectItem->text().toStdWString()))
                for (const FamilyType* pType : pFamily->GetFamilyTypes())
                    for (const IInstance* pInstance : pType->GetInstances())
                        m_pCurrentModelView->SetElementVisible(pInstance->GetElementId(), visible);
        }
        for (int layerRow = 0; layerRow < pObjectItem->rowCount(); ++layerRow) {
            QStandardItem* pName = pObjectItem->child(layerRow, 0);
            QStandardItem* pLine = pObjectItem->child(layerRow, 1);
            if (!pName || !pLine) {
                UI_WARN(L"LineStyleItem为空");
                continue;
            }
            const IGraphicsStyle* pStyle = LayerRowStyle(pDoc, pName, L"pDocStyle为空");
            if (!pStyle) continue;
            // Read at apply time instead of taken from the tree's roles, so the fallback values
            // below are the document's current ones.
            const OwnerPtr<IGraphicsStyleData> opDocData = pStyle->GetGraphicsStyleData();
            const QVariant varVisible = pName->data(kLayerVisibleRole);
            if (!varVisible.isValid()) {
                UI_WARN(L"varVisible无效");
                continue;
            }
            const UniIdentity& category = pStyle->GetTargetCategoryUid();
            // Set for the layer whether or not it was toggled, unlike the line overrides below,
            // which need a change mark.
            m_pCurrentModelView->SetCategoryVisible(category, varVisible.toBool());
            if (!pLine->data(kViewChangedRole).toBool()) continue;
            // Starts from the view's existing record, so overrides this page doesn't show are
            // carried along when the record is written back.
            auto record = m_pCurrentModelView->GetCategoryGraphicsStyleOverride(category);
            IGraphicsStyleOverrideItems& flags = *record.first;
            IGraphicsStyleData& data = *record.second;
            const double width = pLine->data(kOverrideWidthRole).toDouble();
            flags.SetProjectionLineWidthOverridden(width != -1.0);
            // Flag and value are written as a pair. For a width of -1.0 the flag is cleared and
            // the document's width is stored, so the marker value never ends up in the record.
            // Colour and line type follow the same pattern.
            data.SetProjectionLineWidth(width != -1.0 ? width : opDocData->GetProjectionLineWidth());
            const bool colorOverridden = pLine->data(kColorOverriddenRole).toBool();
            flags.SetProjectionLineColorOverridden(colorOverridden);
            data.SetProjectionLineColor(colorOverridden
                                            ? ToColor(WithAlpha255(pLine->data(kOverrideColorRole).value<QColor>()))
                                            : opDocData->GetProjectionLineColor());
            const std::wstring name = pLine->data(kOverrideLineTypeRole).toString().toStdWString();
            flags.SetProjectionLineTypeNameOverridden(!name.empty());
            data.SetProjectionLineTypeName(!name.empty() ? name : opDocData->GetProjectionLineTypeName());
            // The edits above changed only the local record, and this call hands them to the view.
            m_pCurrentModelView->SetCategoryGraphicsStyleOverride(category, flags, data);
        }
    }
}

}  // namespace vexa
