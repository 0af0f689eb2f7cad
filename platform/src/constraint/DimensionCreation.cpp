/*
 * Creates a linear dimension between two references and builds the graphics that show it.
 * MeasureOf is the common gate: it resolves both references, finds the measuring axis in the work
 * plane and rejects pairs that have no usable distance. CreateDimension passes that gate, then
 * adds the dimension, its single segment and a FamDimensionDrawing. The drawing holds only the
 * dimension's id and the finished shape; Regenerate reads the dimension again and has CreateGrep
 * rebuild the lines and text.
 */
#include <cmath>
#include <cstdio>
#include <pugixml.hpp>

#include "SolverGeometry.h"
#include "tfam/Dimension.h"
#include "vexa/Dimension.h"
#include "vexa/Document.h"
#include "vexa/GraphicsNodeReference.h"
#include "vexa/GraphicsNodes.h"

namespace vexa {
namespace {

VEXA_REGISTER_ELEMENT_KIND(FamDimensionDrawing);

using tfam::DimensionReference;
using tfam::ResolvedGeometry;

// Turns the interface object into a plain value that can be compared with == and stored in a
// dimension.
DimensionReference ToDimensionReference(const IGraphicsNodeReference& reference) {
    return {reference.GetElementId(), reference.GetGraphicsNodeIdPath(), reference.GetGraphicsNodeReferenceType()};
}

// The direction a piece gives in the work plane: a line's, a plane's trace; zero for a point.
Vector3d DirectionIn(const ResolvedGeometry& g, const Vector3d& planeNormal) {
    if (g.kind == ResolvedGeometry::Kind::Line) return (g.end - g.start).Normalized();
    // The sign of the trace does not matter here. It can only flip the measured axis, and
    // CreateGrep uses the axis twice in each product, so the flip cancels out.
    if (g.kind == ResolvedGeometry::Kind::Plane) return g.normal.Cross(planeNormal).Normalized();
    return Vector3d();
}

// The point of the piece nearest to the given one.
Vector3d NearestPoint(const ResolvedGeometry& g, const Vector3d& p) {
    switch (g.kind) {
        // Moves p along the normal onto the plane, which relies on a unit normal. For a plane
        // through the origin with normal (1,0,0), the point (300,50,0) lands on (0,50,0).
        case ResolvedGeometry::Kind::Plane: return p - g.normal * (p - g.origin).Dot(g.normal);
        case ResolvedGeometry::Kind::Line: {
            // The line is treated as endless: the foot point is not limited to the stretch between
            // start and end. For a line from (0,0,0) to (100,0,0), the point (250,40,0) gives
            // (250,0,0).
            const Vector3d d = (g.end - g.start).Normalized();
            return g.start + d * (p - g.start).Dot(d);
        }
        default: return g.point;
    }
}

// Both references resolved, the measured axis in the work plane and the distance.
struct Measure {
    // The contents count only when MeasureOf returned true; a failed call may leave them partly
    // filled. After success the axis is a unit vector and the value is above LENGTH_EPS.
    ResolvedGeometry first, second;
    Vector3d axis;
    double value = 0;
};

bool MeasureOf(const IDocument* pDocument, const Coordinate3d& coordinate, const IGraphicsNodeReference* pFirst,
               const IGraphicsNodeReference* pSecond, Measure& m) {
    if (!pDocument || !pFirst || !pSecond) return false;
    const DimensionReference a = ToDimensionReference(*pFirst), b = ToDimensionReference(*pSecond);
    // A reference measured against itself has no distance, so it is refused before any geometry is
    // resolved.
    if (a == b) return false;
    if (!tfam::ResolveReference(pDocument, a, m.first) || !tfam::ResolveReference(pDocument, b, m.second)) return false;
    const Vector3d normal = coordinate.GetZ().Normalized();
    const Vector3d d1 = DirectionIn(m.first, normal), d2 = DirectionIn(m.second, normal);
    // Two pieces that both have a direction must run parallel, otherwise their distance would vary
    // from place to place. A piece without a direction, such as a point, goes with either.
    if (!d1.IsZero() && !d2.IsZero() && !Vector3dUtils::IsParallel(d1, d2, Constants::LENGTH_EPS)) return false;
    const Vector3d along = !d1.IsZero() ? d1 : d2;
    if (!along.IsZero()) {
        // The axis lies in the work plane at right angles to the shared direction: normal (0,0,1)
        // and direction (1,0,0) give (0,1,0).
        m.axis = normal.Cross(along).Normalized();
    } else {
        // Without a direction the axis runs from point to point, with the part along the normal
        // removed. From (0,0,0) to (300,400,50) this leaves (300,400,0) and the axis (0.6,0.8,0).
        // Points directly above one another leave zero, which the next check rejects.
        Vector3d across = m.second.point - m.first.point;
        across = across - normal * across.Dot(normal);
        m.axis = across.Normalized();
    }
    if (m.axis.IsZero()) return false;
    m.value = tfam::MeasureDistance(m.first, m.second);
    return std::isfinite(m.value) && m.value > Constants::LENGTH_EPS;
}

std::wstring ValueText(double value) {
    wchar_t buffer[64];
    std::swprintf(buffer, 64, L"%.2f", value);
    return buffer;
}

void AddLine(IGraphicsElementShape& shape, const Vector3d& start, const Vector3d& end) {
    // Drops lines too short to see, such as the extension line of an anchor that already lies on
    // the dimension line.
    if ((end - start).Length() < Constants::LENGTH_EPS) return;
    shape.AddChild(IGraphicsLine::Create(start, end));
}

}  // namespace

tfam::FamMultiDistanceDimension* IDimension::CreateDimension(IDocument* pDocument, const ElementId& modelViewId,
                                                             const Coordinate3d& coordinate,
                                                             const IGraphicsNodeReference* pFirst,
                                                             const IGraphicsNodeReference* pSecond,
                                                             const Vector3d& position, int creationOption) {
    Measure m;
    // Measuring comes first, so references that cannot be dimensioned are refused while the
    // document is still unchanged. It also guarantees that the document and both references are
    // not null for the lines below.
    if (!MeasureOf(pDocument, coordinate, pFirst, pSecond, m)) return nullptr;
    // An invalid view id is accepted as "no view"; a valid one must exist in the document.
    if (modelViewId.IsValid() && !pDocument->GetElement(modelViewId)) return nullptr;
    const std::vector<DimensionReference> references{ToDimensionReference(*pFirst), ToDimensionReference(*pSecond)};
    auto* pDimension = tfam::FamMultiDistanceDimension::Create(pDocument, position, 500, ElementId(), ElementId(),
                                                               coordinate, false, creationOption);
    if (!pDimension) return nullptr;
    for (const DimensionReference& r : references) pDimension->AddReference(r);
    // The segment repeats the dimension's two references because the dimension's value is the sum
    // of its segments and would be NaN without one.
    tfam::FamDistanceConstraint* pSegment = tfam::FamDistanceConstraint::Create(
        pDocument, ElementId(), ElementId(), pDimension->GetElementId(), coordinate);
    if (!pSegment || !pDimension->AddConstraintObj(pSegment->GetElementId()) || !pSegment->AddReference(references[0]) ||
        !pSegment->AddReference(references[1]) || !pSegment->SetPosition(position))
        return nullptr;
    // The drawing comes last, since creating it regenerates at once and reads the references and
    // position set above.
    if (!FamDimensionDrawing::Create(pDocument, pDimension->GetElementId())) return nullptr;
    return pDimension;
}

FamDimensionDrawing* FamDimensionDrawing::Create(IDocument* pDocument, const ElementId& dimensionId) {
    if (!pDocument || !dynamic_cast<const tfam::FamMultiDistanceDimension*>(pDocument->GetElement(dimensionId)))
        return nullptr;
    FamDimensionDrawing* p = pDocument->AddElementOf(NewOwnerPtr<FamDimensionDrawing>());
    if (!p) return nullptr;
    p->SetField(p->m_dimensionId, dimensionId);
    // Needs the dimension id set on the line before, because Regenerate looks the dimension up
    // through it.
    p->Regenerate();
    return p;
}

std::vector<ElementId> FamDimensionDrawing::GetReferencedIds() const {
    // Listing the dimension records that the drawing depends on it.
    return m_dimensionId.IsValid() ? std::vector<ElementId>{m_dimensionId} : std::vector<ElementId>{};
}

void FamDimensionDrawing::Regenerate() {
    const auto* pDimension =
        GetDocument() ? dynamic_cast<const tfam::FamMultiDistanceDimension*>(GetDocument()->GetElement(m_dimensionId))
                      : nullptr;
    if (!pDimension) return;
    const std::vector<OwnerPtr<IGraphicsNodeReference>> references = pDimension->GetReferenceObjects();
    // Only a dimension with exactly two references is drawn; otherwise the previous graphics stay
    // as they are.
    if (references.size() != 2) return;
    OwnerPtr<IGraphicsElementShape> opShape =
        DimensionUtils::CreateGrep(GetDocument(), nullptr, pDimension->GetCoordinate(), references[0].get(),
                                   references[1].get(), pDimension->GetPosition(), false, false, 350.0, L"", 1.0);
    ModifyFields([&] { m_graphics.Set(std::move(opShape)); });
}

void FamDimensionDrawing::WriteFields(pugi::xml_node& node) const {
    ElementXml::WriteId(node, "dimension", m_dimensionId);
    m_graphics.Write(node);
}

bool FamDimensionDrawing::ReadFields(const ElementXml::Reader& node) {
    // The stored graphics are read back together with the id, so loading does not call Regenerate.
    return ElementXml::ReadId(node, "dimension", m_dimensionId) && m_graphics.Read(node.Node());
}

OwnerPtr<IGraphicsElementShape> DimensionUtils::CreateGrep(const IDocument* pDocument, const IModelView*,
                                                           const Coordinate3d& coordinate,
                                                           const IGraphicsNodeReference* pFirst,
                                                           const IGraphicsNodeReference* pSecond, const Vector3d& point,
                                                           bool, bool, double, const std::wstring&, double) {
    Measure m;
    if (!MeasureOf(pDocument, coordinate, pFirst, pSecond, m)) return nullptr;
    const Vector3d anchor1 = NearestPoint(m.first, point), anchor2 = NearestPoint(m.second, point);
    const Vector3d end1 = point + m.axis * (anchor1 - point).Dot(m.axis);
    const Vector3d end2 = point + m.axis * (anchor2 - point).Dot(m.axis);
    OwnerPtr<IGraphicsElementShape> opShape = IGraphicsElementShape::Create(GraphicsRenderLayer::TransientObject);
    AddLine(*opShape, anchor1, end1);
    AddLine(*opShape, anchor2, end2);
    AddLine(*opShape, end1, end2);
    opShape->AddChild(IGraphicsText::Create((end1 + end2) * 0.5, ValueText(m.value), 2.5));
    return opShape;
}

}  // namespace vexa
