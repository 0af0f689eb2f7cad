// The host's built-in categories and the category library of a document.
#pragma once

#include <string>
#include <vector>

#include "vexa/Guid.h"

namespace vexa {

class IDocument;

namespace BuiltInCategoryUniIdentities {
extern const UniIdentity BICU_MODEL_VIEW;
extern const UniIdentity BICU_DRAWING_LAYOUT;
extern const UniIdentity BICU_DRAWING_VIEWPORT;
extern const UniIdentity BICU_ELEVATION;  // levels
extern const UniIdentity BICU_REFERENCE_PLANE;
extern const UniIdentity BICU_REFERENCE_LINE;
extern const UniIdentity BICU_FAMILY_TYPE;
extern const UniIdentity BICU_FAMILY_PARAMETER;
extern const UniIdentity BICU_FAMILY_CONFIG;
extern const UniIdentity BICU_FAMILY_SETTINGS;
extern const UniIdentity BICU_FAMILY_MANAGER;
extern const UniIdentity BICU_MODEL_LINE;
extern const UniIdentity BICU_DRAWING_LINE;
extern const UniIdentity BICU_SKETCH_LINE;
extern const UniIdentity BICU_SKETCH_AXIS_LINE;
extern const UniIdentity BICU_SKETCH_LOCATION_LINE;
extern const UniIdentity BICU_PROFILE;
extern const UniIdentity BICU_FAM_CONSTRAINT;
extern const UniIdentity BICU_DIMENSION_TEXT;
extern const UniIdentity BICU_TEMP_STYLE;
extern const UniIdentity BICU_HATCH_PATTERN;
extern const UniIdentity BICU_VIEW_SYMBOL;
extern const UniIdentity BICU_LENGTH_MEASURE_TOOL;
extern const UniIdentity BICU_ANGLE_MEASURE_TOOL;
extern const UniIdentity BICU_IMPORTED_CAD_OBJECT;
extern const UniIdentity BICU_MEPCONNECTOR;
extern const UniIdentity BICU_POINT_FAMILY;
extern const UniIdentity BICU_LINE_FAMILY;
extern const UniIdentity BICU_AIR_PIPE_FITTINGS;
extern const UniIdentity BICU_WINDOW;
extern const UniIdentity BICU_DOOR;
extern const UniIdentity BICU_COLUMN;
extern const UniIdentity BICU_BEAM;
extern const UniIdentity BICU_WALL;
extern const UniIdentity BICU_FLOOR;
extern const UniIdentity BICU_ROOF;
extern const UniIdentity BICU_STAIR;
extern const UniIdentity BICU_RAILING;
extern const UniIdentity BICU_GENERIC_MODEL;
extern const UniIdentity BICU_LINK_DOCUMENT;
extern const UniIdentity BICU_GRAPHICS_STYLE;
extern const UniIdentity BICU_GRAPHICS_SETTINGS;
extern const UniIdentity BICU_VISIBILITY_FILTER;
extern const UniIdentity BICU_WORK_PLANE;
extern const UniIdentity BICU_SKETCH_PLANE;
extern const UniIdentity BICU_SKETCH;

// Every identity above, in this order.
const std::vector<UniIdentity>& GetAll();
// The built-in identity with this GUID, or InvalidUid.
UniIdentity FindByGuid(const Guid& guid);
}  // namespace BuiltInCategoryUniIdentities

/*! A category as the library of a document knows it. */
class ICategory {
public:
    ICategory(const UniIdentity& uid, const std::wstring& name, const UniIdentity& parentUid, bool canHaveMaterial)
        : m_uid(uid), m_name(name), m_parentUid(parentUid), m_canHaveMaterial(canHaveMaterial) {}

    // The name the user sees (Chinese).
    const std::wstring& GetName() const { return m_name; }
    const UniIdentity& GetUniIdentity() const { return m_uid; }
    // InvalidUid for a top-level category.
    const UniIdentity& GetParentCategoryUid() const { return m_parentUid; }
    // Whether the category's elements may be drawn with a graphics material.
    bool CanHaveGraphicsMaterial() const { return m_canHaveMaterial; }

private:
    UniIdentity m_uid;
    std::wstring m_name;
    UniIdentity m_parentUid;
    bool m_canHaveMaterial;
};

/*! The categories a document knows: every built-in one, then the sub-categories the document
    holds (SubCategoryElement, such as the layers of imported CAD files). Made on first use for
    each document and destroyed with it; a pointer from it must not outlive its document, and one
    to a sub-category not the element that holds it. */
class ICategoryLibrary {
public:
    // Null for a null document.
    static ICategoryLibrary* Get(IDocument* pDocument);

    // Null for a category the library does not know.
    const ICategory* GetCategory(const UniIdentity& uid) const;
    // The host's other spelling of GetCategory.
    const ICategory* FindCategoryEx(const UniIdentity& uid) const { return GetCategory(uid); }
    // In the order of BuiltInCategoryUniIdentities::GetAll, then the sub-categories by element id.
    std::vector<const ICategory*> GetAllCategories() const;

    ICategoryLibrary();

private:
    std::vector<ICategory> m_categories;
    const IDocument* m_pDocument = nullptr;
};

using CategoryLibrary = ICategoryLibrary;
using Category = ICategory;

}  // namespace vexa
