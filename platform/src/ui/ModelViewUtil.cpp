/*
 * Answers two questions about a model view: the coordinate frame of its work plane, and which
 * element shapes it shows. Neither changes the document, and a null view gives a default frame or
 * an empty list.
 */
#include "vexa/ModelViewUtil.h"

#include "vexa/Document.h"

namespace vexa {

Coordinate3d ZmModelViewUtil::GetWorkPlaneCoordinate(const IModelView* pModelView) {
    if (!pModelView) return Coordinate3d();
    const int kind = pModelView->GetViewKind();
    if (kind == ModelViewKind_Elevation || kind == ModelViewKind_Section) {
        // Elevations and sections work in their own plane. If either direction is zero, control
        // falls through to the horizontal plane below.
        const Vector3d right = pModelView->GetRightDirection();
        const Vector3d up = pModelView->GetUpDirection();
        if (!right.IsZero() && !up.IsZero()) return Coordinate3d(pModelView->GetOrigin(), right, up);
    }
    double elevation = 0;
    IDocument* pDocument = pModelView->GetDocument();
    // Without a document, or when the work level id finds no level, the elevation stays 0. A level
    // at elevation 3 gives the horizontal plane through (0, 0, 3).
    if (const auto* pLevel = pDocument ? dynamic_cast<const Level_Deprecated*>(pDocument->GetElement(
                                             pModelView->GetWorkLevelId()))
                                       : nullptr)
        elevation = pLevel->GetElevation();
    return Coordinate3d(Vector3d(0, 0, elevation), Vector3d::UnitX(), Vector3d::UnitY());
}

std::vector<const IGraphicsElementShape*> ZmModelViewUtil::GetVisibleGrepsInModelViewWithoutCroppedByViewPort(
    const IModelView* pModelView) {
    std::vector<const IGraphicsElementShape*> shapes;
    IDocument* pDocument = pModelView ? pModelView->GetDocument() : nullptr;
    if (!pDocument) return shapes;
    for (const IElement* pElement : pDocument->GetAllElements()) {
        if (!pModelView->IsElementVisibleByElementId(pElement->GetElementId())) continue;
        if (const IGraphicsElementShape* pShape = pElement->GetElementModelShape()) shapes.push_back(pShape);
    }
    return shapes;
}

}  // namespace vexa
