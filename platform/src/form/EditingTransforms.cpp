// The alignment, mirror and linear-array services of vexa/Editing.h.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "EditingInternal.h"
#include "tfam/Constraint.h"
#include "tfam/Dimension.h"
#include "tfam/Form.h"
#include "tfam/Sketch.h"
#include "vexa/Curve3d.h"
#include "vexa/Document.h"
#include "vexa/DocumentManager.h"
#include "vexa/Editing.h"
#include "vexa/GeometryAlgorithms.h"
#include "vexa/GraphicsNodeReference.h"
#include "vexa/GraphicsNodeUtils.h"
#include "vexa/Instance.h"
#include "vexa/ModelElements.h"
#include "vexa/Plane.h"
#include "vexa/ReferenceElements.h"

namespace vexa {

namespace {

bool Fail(std::wstring* pErrorText, const std::wstring& text) {
    if (pErrorText) *pErrorText = text;
    return false;
}

// ---- Alignment ----

// What a reference stands for in an alignment.
struct Feature {
    // None means the reference gives nothing to align by. For a line, plane or axis the point is
    // just some point on it, so only distances across or along the direction have a meaning, not
    // the point itself.
    enum class Kind { None, Point, Line, Plane, Axis } kind = Kind::None;
    Vector3d point;
    Vector3d direction;  // a line's or an axis' direction, a plane's normal; unit
};

Feature PointFeature(const Vector3d& p) { return {Feature::Kind::Point, p, Vector3d()}; }
// A picked end turns the line into a point; any other reference type keeps it whole, running from
// a with unit direction.
Feature LineFeature(const Vector3d& a, const Vector3d& b, int type) {
    if (type == GNRT_StartPoint) return PointFeature(a);
    if (type == GNRT_EndPoint) return PointFeature(b);
    return {Feature::Kind::Line, a, (b - a).Normalized()};
}

// Only lines and arcs can be aligned by. An arc picked as a whole counts as the axis through its
// centre, so two arcs align by becoming coaxial and their radii play no part.
Feature FeatureOfCurve(const ICurve3d& curve, int type) {
    if (curve.GetCurveType() == CT_Line) return LineFeature(curve.GetStartPoint(), curve.GetEndPoint(), type);
    if (const auto* pArc = curve.QueryObject<IArc3d>()) {
        if (type == GNRT_StartPoint) return PointFeature(curve.GetStartPoint());
        if (type == GNRT_EndPoint) return PointFeature(curve.GetEndPoint());
        return {Feature::Kind::Axis, pArc->GetCenter(), pArc->GetNormal().Normalized()};
    }
    return Feature();
}

Feature FeatureOfNode(const IGraphicsNode& node, int type) {
    if (const auto* pLine = node.QueryObject<IGraphicsLine>())
        return LineFeature(pLine->GetStartPoint(), pLine->GetEndPoint(), type);
    if (const auto* pArc = node.QueryObject<IGraphicsArc>()) {
        if (type == GNRT_StartPoint) return PointFeature(pArc->GetStartPoint());
        if (type == GNRT_EndPoint) return PointFeature(pArc->GetEndPoint());
        return {Feature::Kind::Axis, pArc->GetCenter(), pArc->GetNormal().Normalized()};
    }
    if (const auto* pCurve = node.QueryObject<IGraphicsCurve3d>())
        return pCurve->GetCurve() ? FeatureOfCurve(*pCurve->GetCurve(), type) : Feature();
    if (const auto* pEdge = node.QueryObject<IGraphicsBRepEdge>())
        return pEdge->GetCurve() ? FeatureOfCurve(*pEdge->GetCurve(), type) : Feature();
    if (const auto* pPoint = node.QueryObject<IGraphicsPoint>()) return PointFeature(pPoint->GetPosition());
    if (const auto* pFace = node.QueryObject<IGraphicsBRepFace>()) {
        // Any parameter pair would do for a planar face, since the point and normal there fix the
        // same plane.
        if (pFace->IsPlanar()) return {Feature::Kind::Plane, pFace->GetPoint(Vector2d()), pFace->GetNormal(Vector2d())};
        // A curved face is usable only when it is a cylinder, and then through its axis; other
        // surfaces end as None.
        OwnerPtr<ICylinder> opCylinder = GraphicsNodeInternalUtils::GetGmICylinderFromGface(pFace);
        if (opCylinder)
            return {Feature::Kind::Axis, opCylinder->GetCoordinate().GetOrigin(), opCylinder->GetCoordinate().GetZ()};
    }
    return Feature();
}

// Looks from the most certain source to the least: the plane of a plane element, the node the pick
// carries, the same node looked up in the model, and last the element's own curve.
Feature FeatureOf(const IDocument* pDocument, const IGraphicsNodeReference& reference) {
    const IElement* pElement = pDocument->GetElement(reference.GetElementId());
    if (!pElement) return Feature();
    const int type = reference.GetGraphicsNodeReferenceType();
    // A plane element's trace stands for its plane.
    if (type == GNRT_Node) {
        if (const auto* pPlane = pElement->QueryObject<IReferencePlane>())
            return {Feature::Kind::Plane, pPlane->GetOrigin(), pPlane->GetNormal().Normalized()};
        if (const auto* pSketchPlane = pElement->QueryObject<tfam::FamSketchPlane>())
            return {Feature::Kind::Plane, pSketchPlane->GetPlane().GetOrigin(), pSketchPlane->GetPlane().GetZ()};
    }
    const IGraphicsNode* pNode = reference.GetUntransformedIntersectGraphicsNode();
    if (!pNode) pNode = GNodeReferenceUtil::GetUntransformedModelGNode(pDocument, reference);
    // A group has no single geometry to align by, so the search goes on to the element's curve.
    if (pNode && !pNode->QueryObject<IGraphicsGroupBase>()) return FeatureOfNode(*pNode, type);
    if (const auto* pCurveElement = dynamic_cast<const ICurveElement*>(pElement)) {
        OwnerPtr<ICurve3d> opCurve = pCurveElement->GetCurve().GetCurve3d(pDocument);
        if (opCurve) return FeatureOfCurve(*opCurve, type);
    }
    return Feature();
}

// The part of the vector across the direction.
Vector3d Across(const Vector3d& v, const Vector3d& direction) { return v - direction * v.Dot(direction); }

// The kinds that MoveOne shifts as curves. Only for these does an alignment keep a distance;
// others are put right onto the first reference.
bool IsLineLike(const IElement* pElement) {
    return pElement->QueryObject<IModelLine>() || pElement->QueryObject<ReferenceLine>() ||
           pElement->QueryObject<tfam::FamSketchCurve>();
}

// The normal of the plane a sketch curve lies on; zero for another element.
Vector3d SketchPlaneNormal(const IDocument* pDocument, const IElement* pElement) {
    // Zero also stands for a sketch curve whose plane cannot be found, and callers then skip the
    // test against the sketch plane.
    const auto* pCurve = pElement->QueryObject<tfam::FamSketchCurve>();
    if (!pCurve) return Vector3d();
    Coordinate3d plane;
    return pCurve->GetCurve().GetPlaneCoordinate(pDocument, plane) ? plane.GetZ() : Vector3d();
}

/*! The move that puts the second feature onto the first, and the direction a distance is kept
    along (zero when none can be); false with the error for a pair that cannot be aligned. */
bool AlignmentMove(const Feature& f1, const Feature& f2, const Vector3d& workNormal, double tolerance, Vector3d& move,
                   Vector3d& across, EnAlignmentOperationErrors& error) {
    using K = Feature::Kind;
    // The gap leads from the second feature to the first. The cases below keep only the part of it
    // that has to be closed, so the second feature does not slide along the first without need.
    const Vector3d gap = f1.point - f2.point;
    across = Vector3d();
    switch (f1.kind) {
        case K::Plane: {
            const Vector3d& n = f1.direction;
            if (f2.kind == K::Line || f2.kind == K::Plane) {
                // The tests swap between the two kinds because a plane is described by its normal:
                // a line runs along the plane when it is perpendicular to n, another plane when
                // its normal is parallel to n. At a right angle the error says so; anything
                // slanted between is unsupported.
                const bool along = f2.kind == K::Line ? Vector3dUtils::IsPerpendicular(f2.direction, n, tolerance)
                                                      : Vector3dUtils::IsParallel(f2.direction, n, tolerance);
                const bool crossing = f2.kind == K::Line ? Vector3dUtils::IsParallel(f2.direction, n, tolerance)
                                                         : Vector3dUtils::IsPerpendicular(f2.direction, n, tolerance);
                if (crossing) return error = AOE_Perpendicular, false;
                if (!along) return error = AOE_Unsupported, false;
            } else if (f2.kind != K::Point) {
                return error = AOE_Unsupported, false;
            }
            // With n (1, 0, 0), the plane through (10, 0, 0) and a point at (4, 7, 0), the gap is
            // (6, -7, 0) and the move (6, 0, 0): the point reaches the plane and keeps its height
            // along it.
            move = n * gap.Dot(n);
            across = n;
            return true;
        }
        case K::Line: {
            const Vector3d& d = f1.direction;
            if (f2.kind == K::Line) {
                if (Vector3dUtils::IsPerpendicular(f2.direction, d, tolerance)) return error = AOE_Perpendicular, false;
                if (!Vector3dUtils::IsParallel(f2.direction, d, tolerance)) return error = AOE_Unsupported, false;
            } else if (f2.kind != K::Point) {
                return error = AOE_Unsupported, false;
            }
            // For the X axis through the origin and a point at (5, 3, 0), the gap (-5, -3, 0)
            // loses its X part and the move is (0, -3, 0).
            move = Across(gap, d);
            // The distance is measured within the work plane, at right angles to the line. A line
            // that runs along the work normal has no such direction, so the present offset between
            // the two features is used.
            across = d.Cross(workNormal).Normalized();
            if (across.IsZero()) across = Across(f2.point - f1.point, d).Normalized();
            return true;
        }
        case K::Point:
            if (f2.kind == K::Point) {
                move = gap;
                return true;
            }
            if (f2.kind == K::Line) {
                // The line takes the shortest way to the point, across itself. As for two points,
                // across stays zero here, and a distance asked for is not applied.
                move = Across(gap, f2.direction);
                return true;
            }
            return error = AOE_Unsupported, false;
        case K::Axis:
            if (f2.kind != K::Axis) return error = AOE_Unsupported, false;
            if (Vector3dUtils::IsPerpendicular(f2.direction, f1.direction, tolerance)) return error = AOE_Perpendicular, false;
            if (!Vector3dUtils::IsParallel(f2.direction, f1.direction, tolerance)) return error = AOE_Unsupported, false;
            // The axes become one line; how far the second lies along it is left as it was.
            move = Across(gap, f1.direction);
            return true;
        case K::None: break;
    }
    return error = AOE_Unsupported, false;
}

// The kept alignment of a family: a constraint to a plane or face, or a locked distance.
bool KeepAlignment(IDocument* pDocument, const IGraphicsNodeReference& first, const IGraphicsNodeReference& second,
                   const Feature& f1, double distance) {
    // Outside a family, or when the first reference is not a plane, there is nothing to keep and
    // the alignment counts as done.
    if (!pDocument->IsFamilyDocument() || f1.kind != Feature::Kind::Plane) return true;
    // A plane element is tied as a whole, not by the trace it was picked at.
    const IElement* pFirst = pDocument->GetElement(first.GetElementId());
    const bool planeElement = pFirst && (pFirst->QueryObject<IReferencePlane>() || pFirst->QueryObject<tfam::FamSketchPlane>());
    OwnerPtr<IGraphicsNodeReference> opFirst = planeElement ? IGraphicsNodeReference::Create(first.GetElementId()) : first.Clone();
    OwnerPtr<IGraphicsNodeReference> opSecond = second.Clone();
    // Without a distance, a single alignment constraint ties the two references. A distance needs
    // dimensions, which are made below.
    if (std::fabs(distance) < Constants::LENGTH_EPS)
        return tfam::ConstraintUtility::AddGeometryConstraint(pDocument, tfam::ECT_Alignment, opFirst.get(), opSecond.get(),
                                                              ElementId(), ElementId(), Coordinate3d()) != nullptr;
    // A line is held at its two ends, each the distance off the plane.
    for (int end : {GNRT_StartPoint, GNRT_EndPoint}) {
        // One dimension for each end: held at a single end, the line could still turn about it.
        const std::vector<tfam::DimensionReference> references = {
            {opFirst->GetElementId(), opFirst->GetGraphicsNodeIdPath(), opFirst->GetGraphicsNodeReferenceType()},
            {second.GetElementId(), second.GetGraphicsNodeIdPath(), end}};
        tfam::FamMultiDistanceDimension* pDimension = tfam::FamMultiDistanceDimension::CreateOnReferences(pDocument, references);
        if (!pDimension) return false;
        // A dimension that cannot be locked makes the whole alignment fail, since it would only
        // measure the distance and not hold it. The move has been made by then.
        for (tfam::FamDistanceConstraint* pSegment : pDimension->GetSegments())
            if (!pSegment->SetIsLocked(true)) return false;
    }
    return true;
}

// ---- Mirror ----

// The curve elements drawn on the plane element, by id.
std::vector<ElementId> CurvesOnPlane(const IDocument* pDocument, const ElementId& planeId) {
    std::vector<ElementId> ids;
    // Goes through the whole element index, because the binding is stored with the curves and not
    // with the plane.
    for (const auto& entry : pDocument->GetElementIndex().GetAll()) {
        const auto* pCurve = dynamic_cast<const ICurveElement*>(entry.second);
        if (pCurve && pCurve->GetCurve().IsOnPlane() && pCurve->GetCurve().GetPlaneId() == planeId)
            ids.push_back(entry.first);
    }
    return ids;
}

/*! A sketch plane keeps its normal mirrored (so that what stands on it stays on its side) and its
    X; its curves, which it carries in its own coordinates, are mirrored through the world. */
bool MirrorSketchPlane(IDocument* pDocument, tfam::FamSketchPlane* pPlane, const Matrix4d& matrix, std::wstring* pErrorText) {
    const ElementId planeId = pPlane->GetElementId();
    // The world curves have to be taken before the plane is changed, as they are computed through
    // it. Read afterwards, they would already have moved with the plane and the mirror would be
    // applied on top.
    std::vector<std::pair<ElementId, OwnerPtr<ICurve3d>>> mirrored;
    for (const ElementId& id : CurvesOnPlane(pDocument, planeId)) {
        const auto* pCurve = dynamic_cast<const ICurveElement*>(pDocument->GetElement(id));
        OwnerPtr<ICurve3d> opWorld = pCurve->GetCurve().GetCurve3d(pDocument);
        OwnerPtr<ICurve3d> opMirrored = opWorld ? TransformCurve3d(*opWorld, matrix) : OwnerPtr<ICurve3d>();
        if (!opMirrored) return Fail(pErrorText, EditingUtils::NameOf(pDocument->GetElement(id)) + L"的曲线无法镜像");
        mirrored.emplace_back(id, std::move(opMirrored));
    }
    const Coordinate3d& old = pPlane->GetPlane();
    const Vector3d x = matrix.TransformVector(old.GetX()).Normalized();
    const Vector3d z = matrix.TransformVector(old.GetZ()).Normalized();
    // A mirror reverses handedness, so Y is built from Z and X and not mirrored itself. For a
    // mirror that flips X, the axes X (-1, 0, 0) and Z (0, 0, 1) give Y (0, -1, 0). A curve at
    // world Y 5 therefore has local Y -5 afterwards, which is why the curves are written anew.
    const Coordinate3d plane(matrix.TransformPoint(old.GetOrigin()), x, z.Cross(x));
    if (!pPlane->SetPlane(plane)) return Fail(pErrorText, L"文档拒绝修改");
    OwnerPtr<IPlane> opPlane = ReferencePlaneUtils::CreateUnboundedPlane(plane);
    for (auto& entry : mirrored) {
        auto* pCurve = dynamic_cast<ICurveElement*>(pDocument->GetElementForModify(entry.first));
        // Projected onto the new plane, which gives the curve's coordinates in the new axes while
        // its id for the plane stays the same.
        OwnerPtr<ICurve2d> opCurve2d = AlgorithmProject::Project(entry.second.get(), opPlane.get());
        if (!pCurve || !opCurve2d || !pCurve->SetCurve(ElementCurve(planeId, std::move(opCurve2d))))
            return Fail(pErrorText, EditingUtils::NameOf(pDocument->GetElement(entry.first)) + L"的曲线无法镜像");
    }
    return true;
}

// Kinds for which a mirror differs from a turn are handled first; reference planes, curves and
// constraints fall through to the step that turns use.
bool MirrorOne(IDocument* pDocument, IElement* pElement, const Matrix4d& matrix, std::wstring* pErrorText) {
    if (auto* pLevel = pElement->QueryObject<Level_Deprecated>()) {
        // A level stays horizontal: only a mirror that keeps the vertical changes its height.
        if (!Vector3dUtils::IsParallel(matrix.TransformVector(Vector3d::UnitZ()), Vector3d::UnitZ()))
            return Fail(pErrorText, EditingUtils::NameOf(pElement) + L"不能镜像");
        // A mirror in the horizontal plane at 1000 takes a level at 300 to 1700. One in a vertical
        // plane gives the same height again, and the level is then not written.
        const double height = matrix.TransformPoint(Vector3d(0, 0, pLevel->GetLevelHeight())).Z();
        if (std::fabs(height - pLevel->GetLevelHeight()) >= Constants::LENGTH_EPS) pLevel->SetLevelHeight(height);
        return true;
    }
    if (auto* pSketchPlane = pElement->QueryObject<tfam::FamSketchPlane>())
        return MirrorSketchPlane(pDocument, pSketchPlane, matrix, pErrorText);
    if (const auto* pForm = pElement->QueryObject<tfam::FamForm>()) {
        // The parts come as sets, so a sketch plane shared by two members is mirrored once; a
        // second time would bring it back to where it was.
        std::set<ElementId> planes, curves;
        editing::FormParts(pDocument, pForm, planes, curves);
        for (const ElementId& id : planes) {
            auto* pPlane = dynamic_cast<tfam::FamSketchPlane*>(pDocument->GetElementForModify(id));
            if (!pPlane || !MirrorSketchPlane(pDocument, pPlane, matrix, pErrorText)) return false;
        }
        for (const ElementId& id : curves) {
            // Path curves have no sketch plane in the list to carry them, so they are transformed
            // one by one.
            auto* pCurve = dynamic_cast<ICurveElement*>(pDocument->GetElementForModify(id));
            if (!pCurve || !editing::TransformCurveElement(pCurve, pDocument, matrix, pErrorText)) return false;
        }
        return true;
    }
    // An instance is mirrored whole: its place, its axes and its own geometry.
    if (auto* pInstance = pElement->QueryObject<IInstance>())
        return pInstance->Transform(matrix) || Fail(pErrorText, L"文档拒绝修改");
    // Planes and curves take any transform as a turn does.
    const std::wstring refusal = EditingUtils::NameOf(pElement) + L"不能镜像";
    // The ending of the message RotateOne writes for kinds it cannot take. Only the ending is
    // compared, because the element's name stands before it; a different reason, such as a curve
    // leaving its plane, is passed on as it is.
    const std::wstring turnRefusal = L"不能旋转";
    if (!editing::TransformElement(pDocument, pElement, matrix, pErrorText)) {
        if (pErrorText && pErrorText->size() >= turnRefusal.size() &&
            pErrorText->compare(pErrorText->size() - turnRefusal.size(), turnRefusal.size(), turnRefusal) == 0)
            *pErrorText = refusal;
        return false;
    }
    return true;
}

// Copies of the ids in the same document, in order; false with the reason.
bool CopyInPlace(IDocument* pDocument, const std::vector<ElementId>& ids, std::vector<ElementId>& copies,
                 std::wstring* pErrorText) {
    // The id map is dropped, so callers learn of the copies of the ids they named and not of what
    // was copied along. The document needs an open transaction.
    std::map<ElementId, ElementId> idMap;
    copies.clear();
    return ElementCopyUtils::CopyElements(pDocument, ids, pDocument, idMap, copies, pErrorText);
}

}  // namespace

bool AlignmentUtils::AlignGraphicsNodeReference(IDocument* pDocument, const IPlane* pWorkPlane,
                                                const IGraphicsNodeReference& first, const IGraphicsNodeReference& second,
                                                double distance, EnAlignmentOperationErrors& error, double tolerance) {
    // Set before any test, so an early return reports a usable code. Success does not change it;
    // the returned value tells, not the error.
    error = AOE_Unsupported;
    if (!pDocument || !std::isfinite(distance)) return false;
    IElement* pSecond = pDocument->GetElement(second.GetElementId());
    // Both references on one element cannot be aligned: moving the second would carry the first
    // with it. The first element itself is never moved.
    if (!pSecond || first.GetElementId() == second.GetElementId()) return false;
    if (!EditingUtils::RefusalOf(pSecond, L"移动").empty()) return false;
    const Feature f1 = FeatureOf(pDocument, first), f2 = FeatureOf(pDocument, second);
    // Zero or a negative tolerance asks for the default.
    const double eps = tolerance > 0 ? tolerance : Constants::DOUBLE_EPS;
    const Vector3d sketchNormal = SketchPlaneNormal(pDocument, pSecond);
    // A sketch curve must stay on its sketch plane. The move runs along the first plane's normal,
    // so this normal has to lie within the sketch plane, that is, be perpendicular to the sketch's
    // own.
    if (f1.kind == Feature::Kind::Plane && !sketchNormal.IsZero() &&
        !Vector3dUtils::IsPerpendicular(f1.direction, sketchNormal, eps)) {
        error = AOE_NotPerpendicularToSketchPlane;
        return false;
    }
    const Vector3d workNormal = pWorkPlane ? pWorkPlane->GetNormal().Normalized() : Vector3d::UnitZ();
    Vector3d move, across;
    if (!AlignmentMove(f1, f2, workNormal, eps, move, across, error)) return false;
    if (IsLineLike(pSecond) && std::fabs(distance) >= Constants::LENGTH_EPS && !across.IsZero()) {
        // The side it came from; a line already on it goes the positive way.
        const double side = (f2.point - f1.point).Dot(across);
        // The line is first put onto the reference, then set off to the side it came from. With
        // the plane at X 0 and its normal along X, a line at X -8 and the distance 3, side is -8,
        // so the move of 8 becomes 5 and the line ends at X -3.
        move = move + across * (side < 0 ? -distance : distance);
    }
    std::wstring reason;
    IElement* pMoved = pDocument->GetElementForModify(second.GetElementId());
    if (!pMoved) return false;
    // A line already in place is not moved, yet the constraint below is still made, so aligning
    // what is aligned can serve to lock it.
    if (!move.IsZero(Constants::LENGTH_EPS) && !editing::MoveElement(pDocument, pMoved, move, &reason)) return false;
    // Other kinds were moved without the distance, so it is given as 0 and a plain alignment is
    // kept, matching where they now are.
    return KeepAlignment(pDocument, first, second, f1, IsLineLike(pSecond) ? distance : 0);
}

bool MirrorUtils::MirrorElements(IDocument* pDocument, const std::vector<ElementId>& ids, const Matrix4d& transform,
                                 bool copy, std::vector<ElementId>& resultIds, std::wstring* pErrorText) {
    // Cleared first and filled only at the very end, so a failed call gives no ids.
    resultIds.clear();
    if (!pDocument) return Fail(pErrorText, L"没有文档");
    std::vector<ElementId> mirrored;
    if (copy) {
        std::vector<ElementId> unique;
        for (const ElementId& id : ids) {
            const IElement* pElement = pDocument->GetElement(id);
            if (!pElement) return Fail(pErrorText, L"元素 " + std::to_wstring(id.AsInt64()) + L" 不存在");
            // Only the test for copying applies here, since the originals stay as they are; a
            // pinned element can thus be mirrored as a copy, while mirroring it in place is
            // refused.
            if (!EditingUtils::CanBeCopied(pElement)) return Fail(pErrorText, EditingUtils::NameOf(pElement) + L"不能镜像");
            if (std::find(unique.begin(), unique.end(), id) == unique.end()) unique.push_back(id);
        }
        if (unique.empty()) return Fail(pErrorText, L"没有要镜像的元素");
        // From here on the list holds the copies, and the loop below leaves the originals alone.
        if (!CopyInPlace(pDocument, unique, mirrored, pErrorText)) return false;
    } else if (!editing::CheckEditIds(pDocument, ids, L"镜像", mirrored, pErrorText)) {
        return false;
    }
    for (const ElementId& id : mirrored) {
        IElement* pElement = pDocument->GetElementForModify(id);
        if (!pElement) return Fail(pErrorText, L"文档拒绝修改");
        if (!MirrorOne(pDocument, pElement, transform, pErrorText)) return false;
    }
    // The solve comes after the whole list is mirrored, so constraints between two mirrored
    // elements do not meet one on the old side and one on the new.
    if (!EditingUtils::SolveAfterEdit(pDocument, mirrored, pErrorText)) return false;
    resultIds = mirrored;
    return true;
}

bool LinearArrayUtils::LinearArray(IDocument* pDocument, const std::vector<ElementId>& ids, const Vector3d& direction,
                                   double spacing, int count, std::vector<ElementId>* pCopies,
                                   std::vector<std::vector<ElementId>>* pMembers) {
    // The count includes the originals, so less than 2 would add nothing. A negative spacing is
    // allowed and runs against the direction; one near zero would stack the copies on the
    // originals.
    if (!pDocument || count < 2 || !direction.IsFinite() || direction.IsZero() || !std::isfinite(spacing) ||
        std::fabs(spacing) < Constants::LENGTH_EPS)
        return false;
    std::vector<ElementId> unique;
    for (const ElementId& id : ids)
        if (std::find(unique.begin(), unique.end(), id) == unique.end()) unique.push_back(id);
    if (unique.empty()) return false;
    // Only the direction's heading counts, its length does not: (2, 0, 0) with the spacing 500
    // gives the step (500, 0, 0).
    const Vector3d step = direction.Normalized() * spacing;
    std::vector<ElementId> all;
    std::vector<std::vector<ElementId>> members;
    std::wstring reason;
    for (int k = 1; k < count; ++k) {
        std::vector<ElementId> copies;
        // Each round copies the originals and not the copies before it, so offsets do not add up.
        // With a step of 500 and a count of 3, the copies land 500 and 1000 away.
        if (!CopyInPlace(pDocument, unique, copies, &reason)) return false;
        for (const ElementId& id : copies) {
            IElement* pCopy = pDocument->GetElementForModify(id);
            if (!pCopy || !editing::MoveElement(pDocument, pCopy, step * k, &reason)) return false;
        }
        all.insert(all.end(), copies.begin(), copies.end());
        // Kept by step, so entry 0 holds the copies one step away, while all has them in one flat
        // list for the solver.
        members.push_back(std::move(copies));
    }
    if (!EditingUtils::SolveAfterEdit(pDocument, all, &reason)) return false;
    // The outputs are written only after the solve succeeds; on failure the caller's lists keep
    // what they held.
    if (pCopies) *pCopies = all;
    if (pMembers) *pMembers = std::move(members);
    return true;
}

}  // namespace vexa
