/*
 * Offsets lines, arcs, reference planes and levels within a work plane, and arrays elements around
 * an axis. An offset takes two steps: curves are first computed from references without changing
 * the document, then OffsetElements writes them into the elements or into copies, which needs an
 * open transaction. In between, a signed distance carries the side: plus is left of a line or
 * outside an arc, so SideOf and Shifted must keep the same sign. The handlers decide which
 * elements the second step accepts.
 */
#include <cmath>

#include "EditCurves.h"
#include "tfam/Constraint.h"
#include "tfam/Dimension.h"
#include "tfam/FamilyManager.h"
#include "vexa/Document.h"
#include "vexa/Editing.h"
#include "vexa/GraphicsNodeReference.h"
#include "vexa/Instance.h"
#include "vexa/Plane.h"
#include "vexa/ReferenceElements.h"

namespace vexa {

namespace {

using EditCurves::Curve;
using EditCurves::Fail;

/*! The curve an element is offset by, in the work plane: its own line or arc, a reference plane's
    or level's trace across the work plane. False for anything else. */
bool OffsetCurveOf(const IDocument* pDocument, const IElement* pElement, const Coordinate3d& frame, Curve& curve) {
    // An element with a curve of its own is settled here: if that curve does not fit the work
    // plane the result is false, and the plane and level cases are not tried.
    if (OwnerPtr<ICurve3d> opCurve = EditCurves::ElementCurve3d(pDocument, pElement))
        return EditCurves::FromCurve3d(*opCurve, frame, curve);
    Vector3d point, normal;
    if (const auto* pPlane = pElement ? pElement->QueryObject<IReferencePlane>() : nullptr) {
        point = pPlane->GetOrigin();
        normal = pPlane->GetNormal();
    } else if (const auto* pLevel = pElement ? pElement->QueryObject<Level_Deprecated>() : nullptr) {
        // A level counts as a horizontal plane at its height, so it can share the trace
        // computation with reference planes.
        point = Vector3d(0, 0, pLevel->GetLevelHeight());
        normal = Vector3d::UnitZ();
    } else {
        return false;
    }
    return EditCurves::PlaneTrace(point, normal, frame, curve);
}

// The curve moved across itself by d: a line to its left (its direction turned counter-clockwise),
// an arc outwards. False for an arc whose radius would not be above zero.
bool Shifted(const Curve& curve, double d, Curve& result) {
    result = curve;
    if (curve.isArc) {
        // With radius 10, d = 5 gives 15, while d = -12 gives -2 and the arc is refused.
        result.radius = curve.radius + d;
        return result.radius > Constants::LENGTH_EPS;
    }
    // Turning (x, y) into (-y, x) is a quarter turn counter-clockwise: a line running along (1, 0)
    // moves towards (0, 1) for positive d.
    const Vector2d direction = (curve.end - curve.start).Normalized();
    const Vector2d left(-direction.Y(), direction.X());
    result.start = curve.start + left * d;
    result.end = curve.end + left * d;
    return true;
}

// The signed distance of the point from the curve across it: to the left of a line, outside a circle.
double SideOf(const Curve& curve, const Vector2d& point) {
    if (curve.isArc) return (point - curve.centre).Length() - curve.radius;
    const Vector2d direction = (curve.end - curve.start).Normalized();
    // The direction has unit length, so the cross product is the distance itself: for a line from
    // (0, 0) towards (10, 0), the point (3, -2) gives -2, which is to the right.
    return direction.Cross(point - curve.start);
}

// The shared loop of both public creators. They differ in distanceOf, which receives the curve in
// work plane coordinates and returns the signed shift, so one call can move different curves by
// different amounts.
template <class DistanceOf>
bool CreateOffsetCurves(const IDocument* pDocument, const IPlane* pWorkPlane,
                        const std::vector<OwnerPtr<IGraphicsNodeReference>>& references, DistanceOf distanceOf,
                        OffsetCurves& curves) {
    if (!pDocument || !pWorkPlane) return false;
    const Coordinate3d frame = pWorkPlane->GetCoordinate();
    OffsetCurves made;
    for (const OwnerPtr<IGraphicsNodeReference>& opReference : references) {
        if (!opReference) continue;
        const IElement* pElement = pDocument->GetElement(opReference->GetElementId());
        Curve curve, shifted;
        // A reference that has no usable curve, or an arc that would shrink away, is skipped
        // without failing the rest.
        if (!OffsetCurveOf(pDocument, pElement, frame, curve) || !Shifted(curve, distanceOf(curve), shifted)) continue;
        OwnerPtr<ICurve3d> opCurve = EditCurves::ToCurve3d(shifted, frame);
        if (!opCurve) continue;
        std::vector<OwnerPtr<ICurve3d>> list;
        list.push_back(std::move(opCurve));
        made.emplace_back(pElement->GetElementId(), std::move(list));
    }
    // The call fails when nothing could be offset. Results are gathered in made and appended at
    // the end, so a failure leaves curves as it was and a success keeps what the caller already
    // had in it.
    if (made.empty()) return false;
    for (auto& entry : made) curves.push_back(std::move(entry));
    return true;
}

// Puts the element onto the offset curve.
bool OffsetOne(IDocument* pDocument, IElement* pElement, const ICurve3d& curve, std::wstring* pErrorText) {
    if (auto* pPlane = pElement->QueryObject<IReferencePlane>()) {
        const Vector3d normal = pPlane->GetNormal();
        // Moves the origin along the normal alone, so it does not slide within the plane. With
        // origin (0, 0, 0), normal (1, 0, 0) and a curve starting at (300, -5000, 0), d is 300 and
        // the new origin is (300, 0, 0). This relies on a normal of unit length.
        const double d = (curve.GetStartPoint() - pPlane->GetOrigin()).Dot(normal);
        pPlane->SetOrigin(pPlane->GetOrigin() + normal * d);
        return true;
    }
    if (auto* pLevel = pElement->QueryObject<Level_Deprecated>()) {
        // A level's trace is horizontal, so its start point gives the height as well as any other
        // point on it.
        pLevel->SetLevelHeight(curve.GetStartPoint().Z());
        return true;
    }
    return EditCurves::SetElementCurve3d(pDocument, pElement, curve, pErrorText);
}

// Judges by the shape of the curve, not by the element's type: a curve element that is neither
// line nor arc gets this handler but is refused by it.
class CurveOffsetHandler : public ICommonEditOffsetHandler {
public:
    bool CanBeOffset(const IElement* pElement, const std::wstring&) const override {
        OwnerPtr<ICurve3d> opCurve = pElement ? EditCurves::ElementCurve3d(pElement->GetDocument(), pElement) : nullptr;
        return opCurve && (opCurve->GetCurveType() == CT_Line || opCurve->GetCurveType() == CT_Arc);
    }
};

// Needs no look at the geometry: being a reference plane or a level is enough.
class PlaneOffsetHandler : public ICommonEditOffsetHandler {
public:
    bool CanBeOffset(const IElement* pElement, const std::wstring&) const override {
        return pElement && (pElement->QueryObject<IReferencePlane>() || pElement->QueryObject<Level_Deprecated>());
    }
};

}  // namespace

// ---- ICommonEditOffsetManager ----

ICommonEditOffsetManager* ICommonEditOffsetManager::Get() {
    static ICommonEditOffsetManager s_manager;
    return &s_manager;
}

// Picks the handler by element type; null means the element cannot be offset. The handlers hold no
// state and live as static objects, so callers share them and must not delete them. A handler
// alone is no permission, CanBeOffset has to be asked as well.
const ICommonEditOffsetHandler* ICommonEditOffsetManager::GetOffsetHandler(const IElement* pElement) const {
    static const CurveOffsetHandler s_curves;
    static const PlaneOffsetHandler s_planes;
    if (!pElement) return nullptr;
    if (dynamic_cast<const ICurveElement*>(pElement) || ProjectUtils::IsWall(pElement)) return &s_curves;
    if (pElement->QueryObject<IReferencePlane>() || pElement->QueryObject<Level_Deprecated>()) return &s_planes;
    return nullptr;
}

// ---- OffsetUtils ----

bool OffsetUtils::CreateOffsetCurvesByFixedValue(const IDocument* pDocument, const IPlane* pWorkPlane,
                                                 const std::vector<OwnerPtr<IGraphicsNodeReference>>& references,
                                                 double distance, const Vector3d& sidePoint, OffsetCurves& curves) {
    // The distance must be above zero because the side comes from sidePoint alone. The work plane
    // is tested here since its coordinate system is needed before the shared loop makes its own
    // check.
    if (!std::isfinite(distance) || !(distance > 0) || !sidePoint.IsFinite() || !pWorkPlane) return false;
    const Vector2d side = pWorkPlane->GetCoordinate().GetLocalPointXY(sidePoint);
    // The side is decided per curve, so one point between two parallel lines draws both towards
    // it. A point exactly on the curve gives zero and counts as left or outside.
    return CreateOffsetCurves(pDocument, pWorkPlane, references,
                              [&](const Curve& curve) { return SideOf(curve, side) < 0 ? -distance : distance; }, curves);
}

bool OffsetUtils::CreateOffsetCurvesByTwoPoint(const IDocument* pDocument, const IPlane* pWorkPlane,
                                               const std::vector<OwnerPtr<IGraphicsNodeReference>>& references,
                                               const Vector3d& first, const Vector3d& second, OffsetCurves& curves) {
    if (!first.IsFinite() || !second.IsFinite() || !pWorkPlane) return false;
    const Coordinate3d frame = pWorkPlane->GetCoordinate();
    const Vector2d a = frame.GetLocalPointXY(first), b = frame.GetLocalPointXY(second);
    // The shift is how far the second point lies across the curve beyond the first. For a circle
    // of radius 5 about the origin, points (6, 0) and (9, 0) give 4 - 1 = 3, so the radius becomes
    // 8. Movement along a line adds nothing.
    return CreateOffsetCurves(pDocument, pWorkPlane, references,
                              [&](const Curve& curve) { return SideOf(curve, b) - SideOf(curve, a); }, curves);
}

// Stops at the first failure and undoes nothing itself, so earlier entries stay changed and listed
// in results; whoever opened the transaction decides what becomes of them.
bool OffsetUtils::OffsetElements(IDocument* pDocument, const IPlane* pWorkPlane, bool copy, const OffsetCurves& curves,
                                 std::vector<ElementId>& results, std::wstring* pErrorText) {
    results.clear();
    if (!pDocument || !pWorkPlane) return Fail(pErrorText, L"没有文档或工作平面");
    if (!pDocument->GetOpenTransaction()) return Fail(pErrorText, L"没有打开的事务");
    if (curves.empty()) return Fail(pErrorText, L"没有要偏移的元素");
    std::vector<ElementId> edited;
    for (const auto& entry : curves) {
        const IElement* pOriginal = pDocument->GetElement(entry.first);
        if (!pOriginal) return Fail(pErrorText, L"元素 " + std::to_wstring(entry.first.AsInt64()) + L" 不存在");
        const ICommonEditOffsetHandler* pHandler = ICommonEditOffsetManager::Get()->GetOffsetHandler(pOriginal);
        // The handler is tested before it is used, and the curve list before its first entry is
        // read. That first curve is the one applied to the element.
        if (!pHandler || !pHandler->CanBeOffset(pOriginal, std::wstring()) || entry.second.empty() || !entry.second.front())
            return Fail(pErrorText, EditingUtils::NameOf(pOriginal) + L"不能偏移");
        ElementId id = entry.first;
        // With copy set, the copy is moved and the original keeps its place. The refusal check
        // belongs to the other branch, because it concerns changing the original.
        if (copy) {
            std::map<ElementId, ElementId> idMap;
            std::vector<ElementId> copies;
            if (!ElementCopyUtils::CopyElements(pDocument, {entry.first}, pDocument, idMap, copies, pErrorText)) return false;
            id = copies.front();
        } else {
            const std::wstring refusal = EditingUtils::RefusalOf(pOriginal, L"偏移");
            if (!refusal.empty()) return Fail(pErrorText, refusal);
        }
        IElement* pElement = pDocument->GetElementForModify(id);
        if (!pElement) return Fail(pErrorText, L"文档拒绝修改");
        if (!OffsetOne(pDocument, pElement, *entry.second.front(), pErrorText)) return false;
        results.push_back(id);
        edited.push_back(id);
    }
    // Solving waits until each entry has been moved, so it runs once over the whole set and its
    // outcome is the result of the call.
    return EditingUtils::SolveAfterEdit(pDocument, edited, pErrorText);
}

// ---- RadialArrayUtils ----

bool RadialArrayUtils::IsElementArrayable(const IElement* pElement, const std::wstring&) {
    // Being copyable is the first condition, since an array is built from copies; the kinds below
    // are then ruled out even if they can be copied.
    if (!EditingUtils::CanBeCopied(pElement)) return false;
    return !pElement->QueryObject<Level_Deprecated>() && !pElement->QueryObject<tfam::FamConstraint>() &&
           !pElement->QueryObject<tfam::FamDimConstraint>() && !pElement->QueryObject<tfam::FamFamilyManager>();
}

bool RadialArrayUtils::CreateRadialArrayElements(IDocument* pDocument, const std::vector<ElementId>& ids,
                                                 const Vector3d& centre, const Vector3d& axis, int count, double step,
                                                 std::vector<ElementId>& created, std::wstring* pErrorText) {
    created.clear();
    if (!pDocument) return Fail(pErrorText, L"没有文档");
    if (!axis.IsFinite() || axis.Length() < Constants::DOUBLE_EPS || !centre.IsFinite())
        return Fail(pErrorText, L"阵列的旋转轴无效");
    if (!std::isfinite(step)) return Fail(pErrorText, L"阵列的角度无效");
    if (count < 2) return Fail(pErrorText, L"阵列个数不能小于2");
    if (ids.empty()) return Fail(pErrorText, L"没有要阵列的元素");
    // Checks the whole list before the first copy is made, so an element that cannot be arrayed
    // leaves the document unchanged.
    for (const ElementId& id : ids)
        if (!IsElementArrayable(pDocument->GetElement(id), std::wstring()))
            return Fail(pErrorText, EditingUtils::NameOf(pDocument->GetElement(id)) + L"不能阵列");
    std::vector<ElementId> made;
    // The originals count as the first member, so k starts at 1: count = 4 makes three sets of
    // copies, turned by step, 2 * step and 3 * step. Each set is copied from the originals and not
    // from the set before, so rounding does not build up.
    for (int k = 1; k < count; ++k) {
        std::map<ElementId, ElementId> idMap;
        std::vector<ElementId> copies;
        if (!ElementCopyUtils::CopyElements(pDocument, ids, pDocument, idMap, copies, pErrorText) ||
            !RotateUtils::RotateElements(pDocument, copies, centre, axis, k * step, pErrorText))
            return false;
        made.insert(made.end(), copies.begin(), copies.end());
    }
    // Handed over after the last set succeeds; on failure created stays empty, though sets made
    // before it are not removed here.
    created = made;
    return true;
}

}  // namespace vexa
