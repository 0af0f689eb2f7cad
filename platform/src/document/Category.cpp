/*
 * Defines the fixed set of built-in category identities and gives each document a library of
 * categories made from them. A table pairs each identity with a display name and a material flag,
 * and the library constructor turns its rows into category objects. ICategoryLibrary::Get keeps
 * the library in the document's service slot, makes it on first use and then ties it to that
 * document. Lookups and listings take the built-in categories first and the document's
 * SubCategoryElement objects after them. A new built-in identity needs a constant, an entry in
 * GetAll and a table row.
 */
#include "vexa/Category.h"

#include <unordered_map>

#include "vexa/Document.h"
#include "vexa/GraphicsSettingsElement.h"

namespace vexa {
namespace BuiltInCategoryUniIdentities {

// These constants are constructed during static initialization. Code in another source file that
// reads them from its own static initializers may run before they exist.
const UniIdentity BICU_MODEL_VIEW = UniIdentity::CreateBuiltIn(L"BICU_MODEL_VIEW");
const UniIdentity BICU_DRAWING_LAYOUT = UniIdentity::CreateBuiltIn(L"BICU_DRAWING_LAYOUT");
const UniIdentity BICU_DRAWING_VIEWPORT = UniIdentity::CreateBuiltIn(L"BICU_DRAWING_VIEWPORT");
const UniIdentity BICU_ELEVATION = UniIdentity::CreateBuiltIn(L"BICU_ELEVATION");
const UniIdentity BICU_REFERENCE_PLANE = UniIdentity::CreateBuiltIn(L"BICU_REFERENCE_PLANE");
const UniIdentity BICU_REFERENCE_LINE = UniIdentity::CreateBuiltIn(L"BICU_REFERENCE_LINE");
const UniIdentity BICU_FAMILY_TYPE = UniIdentity::CreateBuiltIn(L"BICU_FAMILY_TYPE");
const UniIdentity BICU_FAMILY_PARAMETER = UniIdentity::CreateBuiltIn(L"BICU_FAMILY_PARAMETER");
const UniIdentity BICU_FAMILY_CONFIG = UniIdentity::CreateBuiltIn(L"BICU_FAMILY_CONFIG");
const UniIdentity BICU_FAMILY_SETTINGS = UniIdentity::CreateBuiltIn(L"BICU_FAMILY_SETTINGS");
const UniIdentity BICU_FAMILY_MANAGER = UniIdentity::CreateBuiltIn(L"BICU_FAMILY_MANAGER");
const UniIdentity BICU_MODEL_LINE = UniIdentity::CreateBuiltIn(L"BICU_MODEL_LINE");
const UniIdentity BICU_DRAWING_LINE = UniIdentity::CreateBuiltIn(L"BICU_DRAWING_LINE");
const UniIdentity BICU_SKETCH_LINE = UniIdentity::CreateBuiltIn(L"BICU_SKETCH_LINE");
const UniIdentity BICU_SKETCH_AXIS_LINE = UniIdentity::CreateBuiltIn(L"BICU_SKETCH_AXIS_LINE");
const UniIdentity BICU_SKETCH_LOCATION_LINE = UniIdentity::CreateBuiltIn(L"BICU_SKETCH_LOCATION_LINE");
const UniIdentity BICU_PROFILE = UniIdentity::CreateBuiltIn(L"BICU_PROFILE");
const UniIdentity BICU_FAM_CONSTRAINT = UniIdentity::CreateBuiltIn(L"BICU_FAM_CONSTRAINT");
const UniIdentity BICU_DIMENSION_TEXT = UniIdentity::CreateBuiltIn(L"BICU_DIMENSION_TEXT");
const UniIdentity BICU_TEMP_STYLE = UniIdentity::CreateBuiltIn(L"BICU_TEMP_STYLE");
const UniIdentity BICU_HATCH_PATTERN = UniIdentity::CreateBuiltIn(L"BICU_HATCH_PATTERN");
const UniIdentity BICU_VIEW_SYMBOL = UniIdentity::CreateBuiltIn(L"BICU_VIEW_SYMBOL");
const UniIdentity BICU_LENGTH_MEASURE_TOOL = UniIdentity::CreateBuiltIn(L"BICU_LENGTH_MEASURE_TOOL");
const UniIdentity BICU_ANGLE_MEASURE_TOOL = UniIdentity::CreateBuiltIn(L"BICU_ANGLE_MEASURE_TOOL");
const UniIdentity BICU_IMPORTED_CAD_OBJECT = UniIdentity::CreateBuiltIn(L"BICU_IMPORTED_CAD_OBJECT");
const UniIdentity BICU_MEPCONNECTOR = UniIdentity::CreateBuiltIn(L"BICU_MEPCONNECTOR");
const UniIdentity BICU_POINT_FAMILY = UniIdentity::CreateBuiltIn(L"BICU_POINT_FAMILY");
const UniIdentity BICU_LINE_FAMILY = UniIdentity::CreateBuiltIn(L"BICU_LINE_FAMILY");
const UniIdentity BICU_AIR_PIPE_FITTINGS = UniIdentity::CreateBuiltIn(L"BICU_AIR_PIPE_FITTINGS");
const UniIdentity BICU_WINDOW = UniIdentity::CreateBuiltIn(L"BICU_WINDOW");
const UniIdentity BICU_DOOR = UniIdentity::CreateBuiltIn(L"BICU_DOOR");
const UniIdentity BICU_COLUMN = UniIdentity::CreateBuiltIn(L"BICU_COLUMN");
const UniIdentity BICU_BEAM = UniIdentity::CreateBuiltIn(L"BICU_BEAM");
const UniIdentity BICU_WALL = UniIdentity::CreateBuiltIn(L"BICU_WALL");
const UniIdentity BICU_FLOOR = UniIdentity::CreateBuiltIn(L"BICU_FLOOR");
const UniIdentity BICU_ROOF = UniIdentity::CreateBuiltIn(L"BICU_ROOF");
const UniIdentity BICU_STAIR = UniIdentity::CreateBuiltIn(L"BICU_STAIR");
const UniIdentity BICU_RAILING = UniIdentity::CreateBuiltIn(L"BICU_RAILING");
const UniIdentity BICU_GENERIC_MODEL = UniIdentity::CreateBuiltIn(L"BICU_GENERIC_MODEL");
const UniIdentity BICU_LINK_DOCUMENT = UniIdentity::CreateBuiltIn(L"BICU_LINK_DOCUMENT");
const UniIdentity BICU_GRAPHICS_STYLE = UniIdentity::CreateBuiltIn(L"BICU_GRAPHICS_STYLE");
const UniIdentity BICU_GRAPHICS_SETTINGS = UniIdentity::CreateBuiltIn(L"BICU_GRAPHICS_SETTINGS");
const UniIdentity BICU_VISIBILITY_FILTER = UniIdentity::CreateBuiltIn(L"BICU_VISIBILITY_FILTER");
const UniIdentity BICU_WORK_PLANE = UniIdentity::CreateBuiltIn(L"BICU_WORK_PLANE");
const UniIdentity BICU_SKETCH_PLANE = UniIdentity::CreateBuiltIn(L"BICU_SKETCH_PLANE");
const UniIdentity BICU_SKETCH = UniIdentity::CreateBuiltIn(L"BICU_SKETCH");

// Returns the built-in identities in declaration order. The list holds copies taken at the first
// call, so that call has to come after the constants above are constructed.
const std::vector<UniIdentity>& GetAll() {
    // Allocated once and not deleted, so a reference to the list stays good even while other
    // static objects are being destroyed at exit.
    static const std::vector<UniIdentity>* s_all = new std::vector<UniIdentity>{
        BICU_MODEL_VIEW,
        BICU_DRAWING_LAYOUT,
        BICU_DRAWING_VIEWPORT,
        BICU_ELEVATION,
        BICU_REFERENCE_PLANE,
        BICU_REFERENCE_LINE,
        BICU_FAMILY_TYPE,
        BICU_FAMILY_PARAMETER,
        BICU_FAMILY_CONFIG,
        BICU_FAMILY_SETTINGS,
        BICU_FAMILY_MANAGER,
        BICU_MODEL_LINE,
        BICU_DRAWING_LINE,
        BICU_SKETCH_LINE,
        BICU_SKETCH_AXIS_LINE,
        BICU_SKETCH_LOCATION_LINE,
        BICU_PROFILE,
        BICU_FAM_CONSTRAINT,
        BICU_DIMENSION_TEXT,
        BICU_TEMP_STYLE,
        BICU_HATCH_PATTERN,
        BICU_VIEW_SYMBOL,
        BICU_LENGTH_MEASURE_TOOL,
        BICU_ANGLE_MEASURE_TOOL,
        BICU_IMPORTED_CAD_OBJECT,
        BICU_MEPCONNECTOR,
        BICU_POINT_FAMILY,
        BICU_LINE_FAMILY,
        BICU_AIR_PIPE_FITTINGS,
        BICU_WINDOW,
        BICU_DOOR,
        BICU_COLUMN,
        BICU_BEAM,
        BICU_WALL,
        BICU_FLOOR,
        BICU_ROOF,
        BICU_STAIR,
        BICU_RAILING,
        BICU_GENERIC_MODEL,
        BICU_LINK_DOCUMENT,
        BICU_GRAPHICS_STYLE,
        BICU_GRAPHICS_SETTINGS,
        BICU_VISIBILITY_FILTER,
        BICU_WORK_PLANE,
        BICU_SKETCH_PLANE,
        BICU_SKETCH,
    };
    return *s_all;
}

namespace {

// Lets Guid serve as the key of an unordered_map. Equal byte sequences give equal hashes, which
// the map requires alongside Guid's equality.
struct GuidHash {
    size_t operator()(const Guid& guid) const {
        uint64_t h = 1469598103934665603ull;
        // Mixing in a byte before each multiplication makes the result depend on byte order as
        // well as on byte values. Overflow simply wraps, since the arithmetic is unsigned.
        for (uint8_t b : guid.bytes) h = (h ^ b) * 1099511628211ull;
        // Where size_t has 32 bits this keeps the low half of the hash. The value is used for
        // buckets in memory, so it may differ between platforms.
        return static_cast<size_t>(h);
    }
};

}  // namespace

// Maps a raw GUID back to its built-in identity through a table built at the first call. A GUID
// that belongs to no built-in category gives InvalidUid, so callers have to test the result.
UniIdentity FindByGuid(const Guid& guid) {
    static const auto* s_byGuid = [] {
        auto* pByGuid = new std::unordered_map<Guid, UniIdentity, GuidHash>();
        // An identity missing from GetAll cannot be found here. Should two identities share a
        // GUID, emplace keeps the one listed first.
        for (const UniIdentity& id : GetAll()) pByGuid->emplace(id.GetGuid(), id);
        return pByGuid;
    }();
    auto it = s_byGuid->find(guid);
    return it == s_byGuid->end() ? UniIdentity::InvalidUid : it->second;
}

}  // namespace BuiltInCategoryUniIdentities

namespace {

using namespace BuiltInCategoryUniIdentities;

// One built-in category as plain data, from which the library constructor makes an ICategory.
struct CategoryRow {
    // Points at the constant instead of copying it, so building the table does not read the
    // identity. The library constructor does read it, when it dereferences the pointer.
    const UniIdentity* pUid;
    const wchar_t* name;
    // Handed unchanged to the category. It is true for the rows from the point family to the
    // generic model and false for the rows before and after them.
    bool canHaveMaterial;
};

// One row per built-in identity, in the order of GetAll.
const std::vector<CategoryRow>& CategoryRows() {
    // Built at the first call and kept until the process ends. Row order decides the order of the
    // library's categories and so of the first part of GetAllCategories.
    static const std::vector<CategoryRow>* s_rows = new std::vector<CategoryRow>{
        {&BICU_MODEL_VIEW, L"视图", false},
        {&BICU_DRAWING_LAYOUT, L"图纸", false},
        {&BICU_DRAWING_VIEWPORT, L"视口", false},
        {&BICU_ELEVATION, L"标高", false},
        {&BICU_REFERENCE_PLANE, L"参照平面", false},
        {&BICU_REFERENCE_LINE, L"参照线", false},
        {&BICU_FAMILY_TYPE, L"族类型", false},
        {&BICU_FAMILY_PARAMETER, L"族参数", false},
        {&BICU_FAMILY_CONFIG, L"族配置", false},
        {&BICU_FAMILY_SETTINGS, L"族设置", false},
        {&BICU_FAMILY_MANAGER, L"族管理器", false},
        {&BICU_MODEL_LINE, L"模型线", false},
        {&BICU_DRAWING_LINE, L"详图线", false},
        {&BICU_SKETCH_LINE, L"草图线", false},
        {&BICU_SKETCH_AXIS_LINE, L"草图轴线", false},
        {&BICU_SKETCH_LOCATION_LINE, L"草图定位线", false},
        {&BICU_PROFILE, L"轮廓", false},
        {&BICU_FAM_CONSTRAINT, L"族约束", false},
        {&BICU_DIMENSION_TEXT, L"尺寸标注", false},
        {&BICU_TEMP_STYLE, L"临时样式", false},
        {&BICU_HATCH_PATTERN, L"填充图案", false},
        {&BICU_VIEW_SYMBOL, L"视图符号", false},
        {&BICU_LENGTH_MEASURE_TOOL, L"长度测量", false},
        {&BICU_ANGLE_MEASURE_TOOL, L"角度测量", false},
        {&BICU_IMPORTED_CAD_OBJECT, L"导入对象", false},
        {&BICU_MEPCONNECTOR, L"机电连接件", false},
        {&BICU_POINT_FAMILY, L"点族", true},
        {&BICU_LINE_FAMILY, L"线族", true},
        {&BICU_AIR_PIPE_FITTINGS, L"风管管件", true},
        {&BICU_WINDOW, L"窗", true},
        {&BICU_DOOR, L"门", true},
        {&BICU_COLUMN, L"柱", true},
        {&BICU_BEAM, L"梁", true},
        {&BICU_WALL, L"墙", true},
        {&BICU_FLOOR, L"楼板", true},
        {&BICU_ROOF, L"屋顶", true},
        {&BICU_STAIR, L"楼梯", true},
        {&BICU_RAILING, L"栏杆扶手", true},
        {&BICU_GENERIC_MODEL, L"常规模型", true},
        {&BICU_LINK_DOCUMENT, L"链接文档", false},
        {&BICU_GRAPHICS_STYLE, L"图形样式", false},
        {&BICU_GRAPHICS_SETTINGS, L"图形设置", false},
        {&BICU_VISIBILITY_FILTER, L"显示过滤器", false},
        {&BICU_WORK_PLANE, L"工作平面", false},
        {&BICU_SKETCH_PLANE, L"草图平面", false},
        {&BICU_SKETCH, L"草图", false},
    };
    return *s_rows;
}

// Keeps the library with its document.
class CategoryLibraryService : public IDocumentService {
public:
    // Held by value, so the pointer that Get returns lives exactly as long as this service stays
    // in the document.
    ICategoryLibrary library;
};

// Key of the service slot in the document. Get reads and writes the same key; another service
// stored under it would displace the library.
const char* const kLibraryKey = "vexa.CategoryLibrary";

}  // namespace

// Fills the library with the built-in categories. The document is not known yet at this point; Get
// sets it afterwards.
ICategoryLibrary::ICategoryLibrary() {
    // InvalidUid in the third place is the same for every built-in row, while identity, name and
    // material flag come from the table.
    for (const CategoryRow& row : CategoryRows())
        m_categories.emplace_back(*row.pUid, row.name, UniIdentity::InvalidUid, row.canHaveMaterial);
}

// Returns the document's library, making it on the first request. Later calls find the stored
// service and return the same object, so the table is turned into categories once per document.
ICategoryLibrary* ICategoryLibrary::Get(IDocument* pDocument) {
    if (!pDocument) return nullptr;
    // The cast gives null both when the slot is empty and when it holds some other type of
    // service. In either case a new library is stored below.
    if (auto* pService = dynamic_cast<CategoryLibraryService*>(pDocument->GetService(kLibraryKey)))
        return &pService->library;
    // Ownership passes to the document here, so the library is reached through the pointer
    // SetService returns, not through the one just given away.
    IDocumentService* pService = pDocument->SetService(kLibraryKey, NewOwnerPtr<CategoryLibraryService>());
    ICategoryLibrary* pLibrary = &static_cast<CategoryLibraryService*>(pService)->library;
    // Without this link the library would know the built-in categories but none of the document's
    // own subcategories.
    pLibrary->m_pDocument = pDocument;
    return pLibrary;
}

// Finds a category by identity: first a linear scan of the built-in ones, then the document's
// subcategories. The result points into the library or comes from the document, so the caller does
// not own it.
const ICategory* ICategoryLibrary::GetCategory(const UniIdentity& uid) const {
    for (const ICategory& category : m_categories)
        if (category.GetUniIdentity() == uid) return &category;
    // An invalid identity is turned away before the document is searched.
    if (!uid.IsValid()) return nullptr;
    return SubCategoryElement::Find(m_pDocument, uid);
}

// Lists the built-in categories in table order, followed by those of the document's subcategory
// elements. The vector is new at each call, but its pointers refer to live objects and must not
// outlast the document or a deleted subcategory.
std::vector<const ICategory*> ICategoryLibrary::GetAllCategories() const {
    std::vector<const ICategory*> all;
    for (const ICategory& category : m_categories) all.push_back(&category);
    // A library that is not tied to a document still lists its built-in categories.
    if (m_pDocument)
        for (const SubCategoryElement* pSub : m_pDocument->GetElementsOf<SubCategoryElement>())
            all.push_back(&pSub->GetCategory());
    return all;
}

}  // namespace vexa
