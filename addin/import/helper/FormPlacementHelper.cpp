/*
 * Shifts forms and points between package position and family position, in point families by the
 * generic origin offset and in window families by the default sill height. The foundation helper
 * supplies both amounts, and the category given to Init decides which pair of methods acts. Forms
 * are moved by the negative amount, points by the positive one. In other families every method
 * returns false and changes nothing, so a caller can try them in turn.
 */
#include "import/helper/FormPlacementHelper.h"

#include <cmath>

#include "import/helper/FoundationHelper.h"
#include "tfam/Sketch.h"
#include "vexa/Category.h"

using namespace vexa;

namespace {
namespace C = BuiltInCategoryUniIdentities;
}  // namespace

FormPlacementHelper* FormPlacementHelper::Get() {
    static FormPlacementHelper s_helper;
    return &s_helper;
}

void FormPlacementHelper::Init(const UniIdentity* pCategory, IDocument* pDocument, pugi::xml_node xml,
                               helper::FoundationHelper* pFoundationHelper) {
    m_pCategory = pCategory;
    m_pDocument = pDocument;
    m_xml = xml;
    m_pFoundationHelper = pFoundationHelper;
}

// Compares through the stored pointer, so a category changed after Init takes effect at once.
// Without a category no correction applies.
bool FormPlacementHelper::IsCategory(const UniIdentity& category) const {
    return m_pCategory && *m_pCategory == category;
}

Vector3d FormPlacementHelper::GenericOriginOffset() const {
    Vector3d offset;
    if (m_pFoundationHelper) m_pFoundationHelper->GetOriginOffsetFromRefPlane4Generic(offset);
    return offset;
}

double FormPlacementHelper::SillHeight() const {
    return m_pFoundationHelper ? m_pFoundationHelper->GetDefaultWindowSillHeight() : 0;
}

bool FormPlacementHelper::MoveByGenericOriginOffset(IElement* pForm) const {
    if (!IsCategory(C::BICU_POINT_FAMILY)) return false;
    const Vector3d offset = GenericOriginOffset();
    if (!pForm) return false;
    // Z stays 0 because the origin offset applies in plan only: an offset of (300, -50) gives a
    // move of (-300, 50, 0).
    const Vector3d displacement(-offset.X(), -offset.Y(), 0);
    const double eps = Constants::DOUBLE_EPS;
    if (std::fabs(displacement.X()) > eps || std::fabs(displacement.Y()) > eps || std::fabs(displacement.Z()) > eps)
        MoveUtils::MoveElement(pForm, displacement, nullptr);
    return true;
}

bool FormPlacementHelper::MoveByDefaultSillHeight(IElement* pForm) const {
    if (!IsCategory(C::BICU_WINDOW) || !pForm) return false;
    // A sill height of 900 moves the form by (0, 0, -900). At height 0, which is also the value
    // without a foundation helper, the move is skipped and the result is still true.
    const Vector3d displacement(0, 0, -SillHeight());
    if (displacement.Length() > Constants::DOUBLE_EPS) MoveUtils::MoveElement(pForm, displacement, nullptr);
    return true;
}

bool FormPlacementHelper::OffsetPointByGenericOrigin(Vector3d& point) const {
    if (!IsCategory(C::BICU_POINT_FAMILY)) return false;
    const Vector3d offset = GenericOriginOffset();
    point = point + Vector3d(offset.X(), offset.Y(), 0);
    return true;
}

// Undoes the shift of MoveByDefaultSillHeight: with a sill height of 900, a point at Z 100 ends at
// Z 1000.
bool FormPlacementHelper::OffsetPointBySillHeight(Vector3d& point) const {
    if (!IsCategory(C::BICU_WINDOW)) return false;
    point = point + Vector3d(0, 0, SillHeight());
    return true;
}
