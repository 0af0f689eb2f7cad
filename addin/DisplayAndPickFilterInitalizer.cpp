/*
 * Supplies the filter panels with a fixed list of built-in categories, chosen only by whether the
 * document is a family document.
 */
#include "DisplayAndPickFilterInitalizer.h"

#include "AddinCommon.h"
#include "vexa/Category.h"
#include "vexa/Document.h"

namespace vexa {

std::vector<UniIdentity> TraxPickFilterWidgetInitalizer::GetCategories(IDocument* pDocument) {
    std::vector<UniIdentity> categories;
    UI_WARN_AND_RETURN_UNLESS(pDocument, categories, L"pDocument指针为空，不合法");
    // Another kind of document is a normal case and gives an empty list silently, while a null
    // document also triggers a developer warning.
    if (!pDocument->IsFamilyDocument()) return categories;
    namespace BICU = BuiltInCategoryUniIdentities;
    categories = {BICU::BICU_POINT_FAMILY,   BICU::BICU_LINE_FAMILY,      BICU::BICU_REFERENCE_PLANE,
                  BICU::BICU_REFERENCE_LINE, BICU::BICU_SKETCH_LINE,      BICU::BICU_MODEL_LINE,
                  BICU::BICU_DRAWING_LINE,   BICU::BICU_DIMENSION_TEXT,   BICU::BICU_VIEW_SYMBOL,
                  BICU::BICU_FAM_CONSTRAINT, BICU::BICU_SKETCH_LOCATION_LINE, BICU::BICU_MEPCONNECTOR};
    return categories;
}

}  // namespace vexa
