/*
 * Holds the sketch elements of a family document: planes, flat sketches, spatial paths and their
 * curves. Curves point to their sketch or path by id, and the owner finds them through the
 * document's reverse references, so no list has to be kept in step. A factory turns world input
 * into geometry, then AddToSketch or AddToPath checks the owner and adds the element. Flat curves
 * are stored in plane coordinates and so follow the plane; a path curve may follow an edge of a
 * form. Moving elements and entering or leaving sketch editing are handled here too.
 */
#include "tfam/Sketch.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <pugixml.hpp>

#include "tfam/Constraint.h"
#include "vexa/Document.h"
#include "vexa/EditMode.h"
#include "vexa/Instance.h"
#include "vexa/Services.h"

namespace vexa {

namespace {

// A function-local static is built at first use, so movers can be registered from static
// initialisers elsewhere, whatever order those run in.
std::vector<MoveUtils::Mover>& Movers() {
    static std::vector<MoveUtils::Mover> s_movers;
    return s_movers;
}

}  // namespace

void MoveUtils::AddMover(Mover mover) { Movers().push_back(mover); }

void MoveUtils::RemoveMover(Mover mover) {
    std::vector<Mover>& movers = Movers();
    movers.erase(std::remove(movers.begin(), movers.end(), mover), movers.end());
}

// Planes, sketch planes and instances are handled directly, and other elements go to the
// registered movers in the order these were added. The failures raised here return false and put a
// text in pErrorText when that is given. A zero vector succeeds at once for the three built-in
// kinds, without touching the document.
bool MoveUtils::MoveElement(IElement* pElement, const Vector3d& vector, std::wstring* pErrorText) {
    auto fail = [pErrorText](const std::wstring& text) {
        if (pErrorText) *pErrorText = text;
        return false;
    };
    if (!pElement) return fail(L"没有要移动的元素");
    if (!vector.IsFinite()) return fail(L"移动的向量无效");
    if (auto* pPlane = pElement->QueryObject<IReferencePlane>()) {
        if (vector.IsZero()) return true;
        const Vector3d origin = pPlane->GetOrigin() + vector;
        pPlane->SetOrigin(origin);
        return pPlane->GetOrigin() == origin || fail(L"文档拒绝修改");
    }
    if (auto* pSketchPlane = pElement->QueryObject<tfam::FamSketchPlane>()) {
        if (vector.IsZero()) return true;
        const Coordinate3d& from = pSketchPlane->GetPlane();
        // Only the origin shifts; the axes are carried over, so geometry kept in plane coordinates
        // moves along without being turned.
        const Coordinate3d to(from.GetOrigin() + vector, from.GetX(), from.GetY());
        return pSketchPlane->SetPlane(to) || fail(L"文档拒绝修改");
    }
    if (auto* pInstance = pElement->QueryObject<IInstance>()) {
        if (vector.IsZero()) return true;
        return pInstance->SetPosition(pInstance->GetPosition() + vector) || fail(L"文档拒绝修改");
    }
    for (Mover mover : Movers()) {
        bool moved = false;
        // A mover returns true when it took the element on, and moved then carries the outcome.
        // False means it does not handle the element and the next one is asked. A mover that takes
        // the element but fails must write the error text itself.
        if (mover(pElement, vector, pErrorText, moved)) return moved;
    }
    return fail(L"只能移动参照平面、草图平面和实例");
}

}  // namespace vexa

namespace tfam {

using namespace vexa;
using namespace vexa::ElementXml;

VEXA_REGISTER_ELEMENT_KIND(FamSketchPlane);
VEXA_REGISTER_ELEMENT_KIND(FamSketch);
VEXA_REGISTER_ELEMENT_KIND(Fam2DSketchLine);
VEXA_REGISTER_ELEMENT_KIND(Fam2DSketchArc);
VEXA_REGISTER_ELEMENT_KIND(Fam2DSketchEllipse);
VEXA_REGISTER_ELEMENT_KIND(Fam2DSketchNurbs);
VEXA_REGISTER_ELEMENT_KIND(FamPath3d);
VEXA_REGISTER_ELEMENT_KIND(Fam3DSketchLine);
VEXA_REGISTER_ELEMENT_KIND(Fam3DSketchArc);

namespace {

// A curve of a shown sketch no form took: in a profile family, part of the profile it draws.
bool IsProfileCurve(IDocument& document, const IElement& element) {
    const auto* pCurve = element.QueryObject<FamSketchCurve>();
    if (!pCurve || pCurve->IsAxis()) return false;
    const IElement* pSketchElement = document.GetElement(pCurve->GetSketchId());
    const auto* pSketch = pSketchElement ? pSketchElement->QueryObject<FamSketch>() : nullptr;
    return pSketch && pSketch->IsSwitchedOn() && !pSketch->GetOwnerFormId().IsValid();
}

// Installs the rule for as long as this module is loaded and clears it again at unload, so no
// pointer to a function that is gone stays behind.
struct ProfileRuleRegistration {
    ProfileRuleRegistration() { FamilyTypeGraphics::SetProfileRule(IsProfileCurve); }
    ~ProfileRuleRegistration() { FamilyTypeGraphics::SetProfileRule(nullptr); }
};
const ProfileRuleRegistration s_profileRule;

bool IsFinite(const Vector3d& v) { return std::isfinite(v.X()) && std::isfinite(v.Y()) && std::isfinite(v.Z()); }

// Gives null alike for a null document, an invalid id, a missing element and one of another kind,
// so callers need a single test. The pointer is not const even from a const document.
template <class T>
T* ElementOfKind(const IDocument* pDocument, const ElementId& id) {
    IElement* pElement = pDocument && id.IsValid() ? pDocument->GetElement(id) : nullptr;
    return pElement ? pElement->QueryObject<T>() : nullptr;
}

// End points count as joined within LENGTH_EPS, because computed coordinates seldom match exactly.
bool Meets(const Vector2d& a, const Vector2d& b) { return (a - b).Length() <= Constants::LENGTH_EPS; }

// A sketch is copied and pasted in its sketch plane's frame.
class SketchModeBehavior : public IEditModeBehavior, public IEditModeCopyPasteComponent {
public:
    explicit SketchModeBehavior(const ElementId& sketchId) : m_sketchId(sketchId) {}
    Coordinate3d GetCoordinate(const IDocument* pDocument) const override {
        // The sketch is looked up by id at each call instead of being held as a pointer, so one
        // deleted during the mode gives the default frame, not a dangling access.
        const FamSketch* pSketch = ElementOfKind<FamSketch>(pDocument, m_sketchId);
        const FamSketchPlane* pPlane = pSketch ? pSketch->GetSketchPlane() : nullptr;
        return pPlane ? pPlane->GetPlane() : Coordinate3d();
    }

private:
    ElementId m_sketchId;
};

}  // namespace

// ---- FamSketchPlane ----

FamSketchPlane* FamSketchPlane::Create(IDocument* pDocument, const Coordinate3d& plane, const ElementId& hostPlaneId) {
    if (!pDocument || !IsFinite(plane.GetOrigin()) || !IsFinite(plane.GetX()) || !IsFinite(plane.GetY())) return nullptr;
    if (hostPlaneId.IsValid() && !dynamic_cast<const IPlanarElement*>(pDocument->GetElement(hostPlaneId))) return nullptr;
    OwnerPtr<FamSketchPlane> opPlane = NewOwnerPtr<FamSketchPlane>();
    opPlane->m_plane = plane;
    opPlane->m_hostPlaneId = hostPlaneId;
    return pDocument->AddElementOf(std::move(opPlane));
}

bool FamSketchPlane::SetPlane(const Coordinate3d& plane) { return SetField(m_plane, plane); }
bool FamSketchPlane::SetOwnerFormId(const ElementId& id) { return SetField(m_ownerFormId, id); }

ElementId FamSketchPlane::GetSketchId() const {
    return ElementOfKind<FamSketch>(GetDocument(), m_sketchId) ? m_sketchId : ElementId();
}

bool FamSketchPlane::SetSketchId(const ElementId& id) { return SetField(m_sketchId, id); }

// The owner form is no input: the form depends on the plane.
std::vector<ElementId> FamSketchPlane::GetReferencedIds() const { return ValidElementIds({m_hostPlaneId}); }

void FamSketchPlane::WriteFields(pugi::xml_node& node) const {
    WriteVector(node, "origin", m_plane.GetOrigin());
    WriteVector(node, "xAxis", m_plane.GetX());
    WriteVector(node, "yAxis", m_plane.GetY());
    if (m_hostPlaneId.IsValid()) WriteId(node, "hostPlane", m_hostPlaneId);
    if (m_ownerFormId.IsValid()) WriteId(node, "ownerForm", m_ownerFormId);
    if (m_sketchId.IsValid()) WriteId(node, "sketch", m_sketchId);
}

bool FamSketchPlane::ReadFields(const Reader& node) {
    // x and y begin as unit axes. Parallel or zero axes span no plane and are refused through the
    // cross product; accepted ones are brought to length 1, but not made perpendicular.
    Vector3d origin, x = Vector3d::UnitX(), y = Vector3d::UnitY();
    if (!ReadVector(node, "origin", origin) || !ReadVector(node, "xAxis", x) || !ReadVector(node, "yAxis", y) ||
        x.Cross(y).IsZero() || !ReadId(node, "hostPlane", m_hostPlaneId) || !ReadId(node, "ownerForm", m_ownerFormId) ||
        !ReadId(node, "sketch", m_sketchId))
        return false;
    m_plane = Coordinate3d(origin, x.Normalized(), y.Normalized());
    return true;
}

// ---- FamSketchBase ----

bool FamSketchBase::SetOwnerFormId(const ElementId& id) { return SetField(m_ownerFormId, id); }
// Switched off, the curves are hidden: still there for the forms and the solver, no longer drawn or picked.
bool FamSketchBase::SetSwitchedOn(bool on) {
    if (!SetField(m_switchedOn, on)) return false;
    IDocument* pDocument = GetDocument();
    // Outside a document there are no curves to switch; those added later get the flag's state
    // from HiddenWhenOff.
    if (!pDocument) return true;
    // The setter stands before the test of this flag, so one curve that refuses does not keep the
    // rest from being switched; the refusal still shows in the result.
    bool all = true;
    for (FamSketchCurve* pCurve : pDocument->GetElementsOf<FamSketchCurve>())
        if (pCurve->GetSketchId() == GetElementId() && pCurve->GetStatus()->IsVisible() != on)
            all = pCurve->GetStatus()->SetIsVisible(on) && all;
    return all;
}

// The owner form is no input: the form depends on the sketch.
std::vector<ElementId> FamSketchBase::GetReferencedIds() const { return {}; }

void FamSketchBase::WriteFields(pugi::xml_node& node) const {
    if (m_ownerFormId.IsValid()) WriteId(node, "ownerForm", m_ownerFormId);
    if (!m_switchedOn) WriteBool(node, "switchedOn", m_switchedOn);
}

bool FamSketchBase::ReadFields(const Reader& node) {
    return ReadId(node, "ownerForm", m_ownerFormId) && ReadBool(node, "switchedOn", m_switchedOn);
}

// ---- FamSketch ----

FamSketch* FamSketch::Create(IDocument* pDocument, const ElementId& sketchPlaneId) {
    DBG_WARN_AND_RETURN_UNLESS(ElementOfKind<FamSketchPlane>(pDocument, sketchPlaneId), nullptr, L"pSketchPlane为空",
                               L"tfam", L"2026-12-26");
    OwnerPtr<FamSketch> opSketch = NewOwnerPtr<FamSketch>();
    opSketch->m_sketchPlaneId = sketchPlaneId;
    return pDocument->AddElementOf(std::move(opSketch));
}

FamSketchPlane* FamSketch::GetSketchPlaneFW() const {
    return ElementOfKind<FamSketchPlane>(GetDocument(), m_sketchPlaneId);
}

const FamSketchPlane* FamSketch::GetSketchPlane() const {
    return ElementOfKind<FamSketchPlane>(GetDocument(), m_sketchPlaneId);
}

// Curves name their sketch in GetReferencedIds, and this asks the document for whoever refers
// back. Elements that are not curves may refer to the sketch as well, hence the test of kind and
// sketch id. The order is the document's, not that of the outline.
std::vector<FamSketchCurve*> FamSketch::GetCurves() const {
    std::vector<FamSketchCurve*> curves;
    const IDocument* pDocument = GetDocument();
    if (!pDocument) return curves;
    for (const ElementId& id : pDocument->GetReferringIds(GetElementId())) {
        auto* pCurve = ElementOfKind<FamSketchCurve>(pDocument, id);
        if (pCurve && pCurve->GetSketchId() == GetElementId()) curves.push_back(pCurve);
    }
    return curves;
}

// Chains the curves into outlines by their end points: take an unused piece, then keep adding an
// unused piece that touches the tip until the start is reached or nothing fits. With A
// (0,0)-(4,0), B (4,3)-(4,0) and C (4,3)-(0,0), A puts the tip at (4,0), B is run backwards to
// (4,3), and C leads back to (0,0): one closed polygon A, B, C. The polygons are filled in for an
// open sketch too.
EnSketchState FamSketch::GetPolygons(std::vector<SketchPolygon>& polygons) const {
    polygons.clear();
    struct Piece {
        ElementId id;
        Vector2d start, end;
        bool used = false;
    };
    std::vector<Piece> pieces;
    for (const FamSketchCurve* pCurve : GetCurves()) {
        const ICurve2d* pCurve2d = pCurve->GetCurve2d();
        if (pCurve->IsAxis() || !pCurve2d) continue;
        pieces.push_back({pCurve->GetElementId(), pCurve2d->GetStartPoint(), pCurve2d->GetEndPoint()});
    }
    bool allClosed = !pieces.empty();
    for (Piece& first : pieces) {
        if (first.used) continue;
        first.used = true;
        SketchPolygon polygon;
        polygon.curveIds.push_back(first.id);
        const Vector2d origin = first.start;
        Vector2d tip = first.end;
        // A closed curve (a circle, a full ellipse) is a loop of its own.
        polygon.closed = Meets(origin, tip);
        while (!polygon.closed) {
            Piece* pNext = nullptr;
            // The first match wins, so where more than two curves meet, the order of GetCurves()
            // picks the path.
            for (Piece& p : pieces) {
                if (p.used) continue;
                if (Meets(p.start, tip) || Meets(p.end, tip)) {
                    pNext = &p;
                    break;
                }
            }
            // The chain grows from its tip only. An open run entered in its middle therefore comes
            // out as several open polygons, with the state ESS_Open either way.
            if (!pNext) break;
            pNext->used = true;
            polygon.curveIds.push_back(pNext->id);
            tip = Meets(pNext->start, tip) ? pNext->end : pNext->start;
            polygon.closed = Meets(origin, tip);
        }
        allClosed = allClosed && polygon.closed;
        polygons.push_back(std::move(polygon));
    }
    return allClosed ? ESS_Closed : ESS_Open;
}

std::vector<ElementId> FamSketch::GetReferencedIds() const { return ValidElementIds({m_sketchPlaneId}); }

void FamSketch::WriteFields(pugi::xml_node& node) const {
    WriteId(node, "sketchPlane", m_sketchPlaneId);
    FamSketchBase::WriteFields(node);
}

bool FamSketch::ReadFields(const Reader& node) {
    return ReadId(node, "sketchPlane", m_sketchPlaneId) && FamSketchBase::ReadFields(node);
}

// ---- FamPath3d ----

FamPath3d* FamPath3d::Create(IDocument* pDocument) {
    if (!pDocument) return nullptr;
    return pDocument->AddElementOf(NewOwnerPtr<FamPath3d>());
}

std::vector<Fam3DSketchCurve*> FamPath3d::GetCurves() const {
    std::vector<Fam3DSketchCurve*> curves;
    const IDocument* pDocument = GetDocument();
    if (!pDocument) return curves;
    for (const ElementId& id : pDocument->GetReferringIds(GetElementId())) {
        auto* pCurve = ElementOfKind<Fam3DSketchCurve>(pDocument, id);
        if (pCurve && pCurve->GetSketchId() == GetElementId()) curves.push_back(pCurve);
    }
    return curves;
}

// ---- FamSketchCurve ----

bool FamSketchCurve::SketchPlaneCoordinate(const IDocument* pDocument, const ElementId& sketchPlaneId,
                                           Coordinate3d& coordinate) {
    // On failure coordinate stays as it was, so callers must test the result before using it.
    const FamSketchPlane* pPlane = ElementOfKind<FamSketchPlane>(pDocument, sketchPlaneId);
    if (!pPlane) return false;
    coordinate = pPlane->GetPlane();
    return true;
}

// Common last step of the flat curves' factories. The geometry is tested first because a factory
// passes null when its input yields no curve, as the ellipse does for a tilted normal. On success
// the document owns the element and the returned pointer only refers to it.
FamSketchCurve* FamSketchCurve::AddToSketch(IDocument* pDocument, OwnerPtr<FamSketchCurve> opCurve,
                                            const ElementId& sketchId, const ElementId& sketchPlaneId,
                                            OwnerPtr<ICurve2d> opCurve2d, bool isAxis) {
    DBG_WARN_AND_RETURN_UNLESS(opCurve2d, nullptr, L"草图曲线无法构成", L"tfam", L"2026-12-26");
    const FamSketch* pSketch = ElementOfKind<FamSketch>(pDocument, sketchId);
    DBG_WARN_AND_RETURN_UNLESS(pSketch, nullptr, L"pSketch无效", L"tfam", L"2026-12-26");
    // The 2D coordinates were worked out in the given plane; in a sketch on another plane the
    // curve would land in the wrong place.
    DBG_WARN_AND_RETURN_UNLESS(pSketch->GetSketchPlaneId() == sketchPlaneId, nullptr, L"草图平面不是草图所在的平面",
                               L"tfam", L"2026-12-26");
    opCurve->m_sketchId = sketchId;
    opCurve->m_curve = ElementCurve(sketchPlaneId, std::move(opCurve2d));
    opCurve->m_isAxis = isAxis;
    return HiddenWhenOff(pSketch, pDocument->AddElement(OwnerPtr<IElement>(std::move(opCurve))));
}

FamSketchCurve* FamSketchCurve::HiddenWhenOff(const FamSketchBase* pSketch, IElement* pAdded) {
    auto* pCurve = static_cast<FamSketchCurve*>(pAdded);
    // A curve added to a switched-off sketch must be hidden like its neighbours. The document may
    // have refused the element, hence the null test.
    if (pCurve && !pSketch->IsSwitchedOn()) pCurve->GetStatus()->SetIsVisible(false);
    return pCurve;
}

FamSketchCurve* FamSketchCurve::AddToPath(IDocument* pDocument, OwnerPtr<FamSketchCurve> opCurve,
                                          const ElementId& pathId, OwnerPtr<ICurve3d> opCurve3d) {
    DBG_WARN_AND_RETURN_UNLESS(opCurve3d, nullptr, L"路径曲线无法构成", L"tfam", L"2026-12-27");
    const FamPath3d* pPath = ElementOfKind<FamPath3d>(pDocument, pathId);
    DBG_WARN_AND_RETURN_UNLESS(pPath, nullptr, L"pPath3d无效", L"tfam", L"2026-12-27");
    // The path's id goes into the field the flat curves use for their sketch, which lets
    // GetSketchId() and SetSwitchedOn serve both kinds.
    opCurve->m_sketchId = pathId;
    opCurve->m_curve = ElementCurve(std::move(opCurve3d));
    return HiddenWhenOff(pPath, pDocument->AddElement(OwnerPtr<IElement>(std::move(opCurve))));
}

bool FamSketchCurve::SetCurve(const ElementCurve& curve) {
    // A new shape may not be empty, change between flat and spatial, or move to another plane,
    // since a flat curve has to stay on its sketch's plane.
    if (curve.IsEmpty() || curve.IsOnPlane() != m_curve.IsOnPlane() || curve.GetPlaneId() != m_curve.GetPlaneId())
        return false;
    return SetField(m_curve, curve);
}

bool FamSketchCurve::SetCurve2d(OwnerPtr<ICurve2d> opCurve) {
    if (!opCurve) return false;
    return SetField(m_curve, ElementCurve(m_curve.GetPlaneId(), std::move(opCurve)));
}

// The limits fix what GetPointAt takes as parameter: an angle for an arc, a length from the start
// for a line, and 0 to 1 for the rest. A line from (0,0,0) to (10,0,0) runs from 0 to 10, and 4
// gives (4,0,0).
double FamSketchCurve::GetStartLimit() const {
    OwnerPtr<ICurve3d> opCurve = m_curve.GetCurve3d(GetDocument());
    if (const auto* pArc = dynamic_cast<const IArc3d*>(opCurve.get())) return pArc->GetStartAngle();
    return 0;
}

double FamSketchCurve::GetEndLimit() const {
    OwnerPtr<ICurve3d> opCurve = m_curve.GetCurve3d(GetDocument());
    if (!opCurve) return 0;
    if (const auto* pArc = dynamic_cast<const IArc3d*>(opCurve.get())) return pArc->GetEndAngle();
    if (const auto* pLine = dynamic_cast<const ILine3d*>(opCurve.get())) return pLine->GetLength();
    return 1;
}

Vector3d FamSketchCurve::GetPointAt(double parameter) const {
    OwnerPtr<ICurve3d> opCurve = m_curve.GetCurve3d(GetDocument());
    if (!opCurve) return Vector3d();
    if (const auto* pArc = dynamic_cast<const IArc3d*>(opCurve.get())) return pArc->GetPointAtAngle(parameter);
    if (const auto* pLine = dynamic_cast<const ILine3d*>(opCurve.get()))
        return pLine->GetStartPoint() + pLine->GetDirection() * parameter;
    // Other curves: the chord, from 0 to 1.
    return opCurve->GetStartPoint() + (opCurve->GetEndPoint() - opCurve->GetStartPoint()) * parameter;
}

Vector3d FamSketchCurve::GetTangentAt(double parameter) const {
    OwnerPtr<ICurve3d> opCurve = m_curve.GetCurve3d(GetDocument());
    if (!opCurve) return Vector3d();
    if (const auto* pArc = dynamic_cast<const IArc3d*>(opCurve.get())) {
        // The normal crossed with the radius points counter-clockwise. With normal (0,0,1), centre
        // (0,0,0) and point (1,0,0) that is (0,1,0); a clockwise arc runs the other way, (0,-1,0).
        const Vector3d t = pArc->GetNormal().Cross(pArc->GetPointAtAngle(parameter) - pArc->GetCenter()).Normalized();
        return pArc->IsCounterClockwise() ? t : t * -1.0;
    }
    return (opCurve->GetEndPoint() - opCurve->GetStartPoint()).Normalized();
}

Vector3d FamSketchCurve::GetStartPoint() const {
    OwnerPtr<ICurve3d> opCurve = m_curve.GetCurve3d(GetDocument());
    return opCurve ? opCurve->GetStartPoint() : Vector3d();
}

Vector3d FamSketchCurve::GetEndPoint() const {
    OwnerPtr<ICurve3d> opCurve = m_curve.GetCurve3d(GetDocument());
    return opCurve ? opCurve->GetEndPoint() : Vector3d();
}

const IGraphicsElementShape* FamSketchCurve::GetElementModelShape() const {
    return m_curve.GetShape(GetDocument(), GetElementId());
}

// The owner's GetCurves() finds the curve by these references; leaving out m_sketchId would make
// it vanish from its sketch. A path curve is built without a plane, so its plane id is not among
// them.
std::vector<ElementId> FamSketchCurve::GetReferencedIds() const {
    return ValidElementIds({m_sketchId, m_curve.GetPlaneId()});
}

void FamSketchCurve::WriteFields(pugi::xml_node& node) const {
    WriteId(node, "sketch", m_sketchId);
    m_curve.Write(node);
    // Not "axis": arcs and ellipses keep their axis vector under that name.
    if (m_isAxis) WriteBool(node, "isAxis", m_isAxis);
}

bool FamSketchCurve::ReadFields(const Reader& node) {
    if (!ReadId(node, "sketch", m_sketchId) || !m_curve.Read(node) || !ReadBool(node, "isAxis", m_isAxis)) return false;
    // Files written before the flag was renamed keep it on straight lines as "axis".
    const bool straight = dynamic_cast<const ILine2d*>(m_curve.GetCurve2d()) != nullptr;
    return !straight || m_isAxis || ReadBool(node, "axis", m_isAxis);
}

// ---- Fam3DSketchCurve ----

namespace {

// The edge's curve turned, when needed, to run the way the curve ran.
OwnerPtr<ICurve3d> AlongCurve(const ICurve3d& edge, const Vector3d& start) {
    // The edge runs backwards when its end lies nearer to the curve's start than its own start
    // does: for start (0,0,0) and an edge from (10,0,0) to (0,0,0), 0 < 10, so it is turned. At
    // equal distances, as on a full circle, the edge's direction stays.
    const bool reversed = (edge.GetEndPoint() - start).Length() < (edge.GetStartPoint() - start).Length();
    if (!reversed) return edge.Clone();
    if (dynamic_cast<const ILine3d*>(&edge)) return ILine3d::Create(edge.GetEndPoint(), edge.GetStartPoint());
    // Three points rebuild the arc with its ends exchanged; keeping the middle point keeps it on
    // the same side of the chord.
    if (dynamic_cast<const IArc3d*>(&edge))
        return IArc3d::Create(edge.GetEndPoint(), edge.GetStartPoint(), edge.GetMiddlePoint());
    return edge.Clone();
}

std::wstring NodeIdsText(const GraphicsNodeIdPath& ids) {
    std::wstring text;
    for (const GraphicsNodeId& id : ids) text += (text.empty() ? L"" : L" ") + std::to_wstring(id.AsInt64());
    return text;
}

// Reads what NodeIdsText writes: "3 17" gives 3 and 17. Zero, a negative number or stray text is
// refused, and ids may then be partly filled. Empty text is accepted as an empty path, which
// ReadFields needs for curves that follow no edge.
bool ParseNodeIdsText(const std::wstring& text, GraphicsNodeIdPath& ids) {
    ids.clear();
    const wchar_t* p = text.c_str();
    while (*p) {
        wchar_t* pEnd = nullptr;
        const long long value = std::wcstoll(p, &pEnd, 10);
        if (pEnd == p || value <= 0) return false;
        ids.push_back(GraphicsNodeId(value));
        // Spaces are skipped here so that a trailing one ends the loop; otherwise wcstoll would
        // find no digits there and the text would be refused.
        p = pEnd;
        while (*p == L' ') ++p;
    }
    return true;
}

}  // namespace

bool Fam3DSketchCurve::SetGNodeRefObj(OwnerPtr<IGraphicsNodeReference> opReference) {
    // Null ends the link to the edge; the curve keeps its last shape.
    if (!opReference) return SetField(m_edge, IGraphicsNodeReference());
    const IElement* pForm = GetDocument() ? GetDocument()->GetElement(opReference->GetElementId()) : nullptr;
    DBG_WARN_AND_RETURN_UNLESS(pForm && pForm != this && !opReference->GetGraphicsNodeIdPath().empty(), false,
                               L"边的参照无效", L"tfam", L"2026-12-27");
    const IGraphicsNodeReference edge(opReference->GetElementId(), opReference->GetGraphicsNodeIdPath(),
                                      opReference->GetGraphicsNodeReferenceType(), GNK_Unknown);
    if (!SetField(m_edge, edge)) return false;
    Regenerate();
    return true;
}

std::vector<ElementId> Fam3DSketchCurve::GetReferencedIds() const {
    std::vector<ElementId> ids = FamSketchCurve::GetReferencedIds();
    if (m_edge.IsValid()) ids.push_back(m_edge.GetElementId());
    return ValidElementIds(ids);
}

// Follows the edge: the form's shape is searched for the referenced node and that node's curve is
// copied. When the form, its shape or the edge is gone, the method returns early and the last
// known curve stays. The present start point decides the direction, so that a rebuilt form whose
// edge runs the other way does not flip the path.
void Fam3DSketchCurve::Regenerate() {
    const IElement* pForm = m_edge.IsValid() && GetDocument() ? GetDocument()->GetElement(m_edge.GetElementId()) : nullptr;
    const IGraphicsElementShape* pShape = pForm ? pForm->GetElementModelShape() : nullptr;
    const auto* pEdge = pShape ? dynamic_cast<const IGraphicsBRepEdge*>(m_edge.FindGraphicsNode(*pShape)) : nullptr;
    if (!pEdge || !pEdge->GetCurve()) return;
    OwnerPtr<ICurve3d> opFollowed = AlongCurve(*pEdge->GetCurve(), GetStartPoint());
    if (!opFollowed) return;
    const ICurve3d* pNow = GetCurve().GetFreeCurve3d();
    auto same = [](const Vector3d& a, const Vector3d& b) { return (a - b).Length() <= Constants::LENGTH_EPS; };
    if (pNow && pNow->GetCurveType() == opFollowed->GetCurveType() && same(pNow->GetStartPoint(), opFollowed->GetStartPoint()) &&
        same(pNow->GetEndPoint(), opFollowed->GetEndPoint()) && same(pNow->GetMiddlePoint(), opFollowed->GetMiddlePoint()))
        return;
    SetCurve(ElementCurve(std::move(opFollowed)));
}

void Fam3DSketchCurve::WriteFields(pugi::xml_node& node) const {
    FamSketchCurve::WriteFields(node);
    if (!m_edge.IsValid()) return;
    WriteId(node, "edgeForm", m_edge.GetElementId());
    WriteText(node, "edgeNodes", NodeIdsText(m_edge.GetGraphicsNodeIdPath()));
}

bool Fam3DSketchCurve::ReadFields(const Reader& node) {
    if (!FamSketchCurve::ReadFields(node)) return false;
    ElementId formId;
    std::wstring nodes;
    GraphicsNodeIdPath ids;
    if (!ReadId(node, "edgeForm", formId) || !ReadText(node, "edgeNodes", nodes) || !ParseNodeIdsText(nodes, ids))
        return false;
    m_edge = formId.IsValid() ? IGraphicsNodeReference(formId, ids, GNRT_Node, GNK_Unknown) : IGraphicsNodeReference();
    // A form without node ids names no edge and fails the read; a curve with no form at all is
    // valid.
    return !formId.IsValid() || !ids.empty();
}

// Shared by Create and CreateAsAxis, which differ only in the axis flag. The world points are
// reduced to their two coordinates in the plane, so a distance from the plane is lost.
Fam2DSketchLine* Fam2DSketchLine::Make(IDocument* pDocument, const ElementId& sketchId, const ElementId& sketchPlaneId,
                                       const Vector3d& start, const Vector3d& end, bool isAxis) {
    Coordinate3d cs;
    if (!SketchPlaneCoordinate(pDocument, sketchPlaneId, cs)) return nullptr;
    return static_cast<Fam2DSketchLine*>(AddToSketch(pDocument, NewOwnerPtr<Fam2DSketchLine>(), sketchId,
                                                     sketchPlaneId,
                                                     ILine2d::Create(cs.GetLocalPointXY(start), cs.GetLocalPointXY(end)),
                                                     isAxis));
}

Fam2DSketchLine* Fam2DSketchLine::Create(IDocument* pDocument, const ElementId& sketchId, const ElementId& sketchPlaneId,
                                         const Vector3d& start, const Vector3d& end, int) {
    return Make(pDocument, sketchId, sketchPlaneId, start, end, false);
}

Fam2DSketchLine* Fam2DSketchLine::CreateAsAxis(IDocument* pDocument, const ElementId& sketchId,
                                               const ElementId& sketchPlaneId, const Vector3d& start,
                                               const Vector3d& end) {
    return Make(pDocument, sketchId, sketchPlaneId, start, end, true);
}

Vector3d Fam2DSketchLine::GetDirection() const {
    const Vector3d direction = GetEndPoint() - GetStartPoint();
    return direction.IsZero() ? Vector3d() : direction.Normalized();
}

double Fam2DSketchArc::GetRadius() const {
    const auto* pArc = dynamic_cast<const IArc2d*>(GetCurve2d());
    return pArc ? pArc->GetRadius() : 0;
}

Vector3d Fam2DSketchArc::GetCenter() const {
    const auto* pArc = dynamic_cast<const IArc2d*>(GetCurve2d());
    Coordinate3d cs;
    if (!pArc || !SketchPlaneCoordinate(GetDocument(), GetSketchPlaneId(), cs)) return Vector3d();
    // Back from plane to world coordinates. With origin (0,0,5), X axis (0,1,0), Y axis (-1,0,0)
    // and local centre (2,1) the result is (-1,2,5).
    return cs.GetOrigin() + cs.GetX() * pArc->GetCenter().X() + cs.GetY() * pArc->GetCenter().Y();
}

Fam2DSketchArc* Fam2DSketchArc::Create(IDocument* pDocument, const ElementId& sketchId, const ElementId& sketchPlaneId,
                                       const Vector3d& center, const Vector3d& start, const Vector3d& end,
                                       bool counterClockwise, int) {
    Coordinate3d cs;
    if (!SketchPlaneCoordinate(pDocument, sketchPlaneId, cs)) return nullptr;
    return static_cast<Fam2DSketchArc*>(
        AddToSketch(pDocument, NewOwnerPtr<Fam2DSketchArc>(), sketchId, sketchPlaneId,
                    IArc2d::Create(cs.GetLocalPointXY(center), cs.GetLocalPointXY(start), cs.GetLocalPointXY(end),
                                   counterClockwise),
                    false));
}

Fam2DSketchArc* Fam2DSketchArc::Create(IDocument* pDocument, const ElementId& sketchId, const ElementId& sketchPlaneId,
                                       const Vector3d& center, const Vector3d& xDirection, const Vector3d& yDirection,
                                       double radius, double startAngle, double endAngle, bool counterClockwise, int) {
    Coordinate3d cs;
    if (!SketchPlaneCoordinate(pDocument, sketchPlaneId, cs)) return nullptr;
    // The angles are measured in the given directions; the plane's own X axis may differ.
    const Vector2d x(xDirection.Dot(cs.GetX()), xDirection.Dot(cs.GetY()));
    const Vector2d y(yDirection.Dot(cs.GetX()), yDirection.Dot(cs.GetY()));
    if (x.IsZero() || y.IsZero()) return nullptr;
    // With xDirection along the plane's Y axis the offset is pi/2, so an unmirrored start angle of
    // 0 becomes pi/2 in the plane.
    const double offset = std::atan2(x.Y(), x.X());
    // Directions that turn clockwise in the plane mirror the angles.
    const bool mirrored = x.X() * y.Y() - x.Y() * y.X() < 0;
    // Mirrored example: x (1,0) and y (0,-1) give the cross value -1, so 0 to pi/2 becomes 0 to
    // -pi/2. The turning sense is reversed along with the angles, or the arc would take the other
    // way round.
    const double start = mirrored ? offset - startAngle : offset + startAngle;
    const double finish = mirrored ? offset - endAngle : offset + endAngle;
    return static_cast<Fam2DSketchArc*>(AddToSketch(
        pDocument, NewOwnerPtr<Fam2DSketchArc>(), sketchId, sketchPlaneId,
        IArc2d::Create(cs.GetLocalPointXY(center), radius, start, finish, mirrored ? !counterClockwise : counterClockwise),
        false));
}

Fam2DSketchEllipse* Fam2DSketchEllipse::Create(IDocument* pDocument, const ElementId& sketchId,
                                               const ElementId& sketchPlaneId, const Vector3d& center,
                                               const Vector3d& normal, const Vector3d& axis, double majorRadius,
                                               double minorRadius, double startAngle, double endAngle,
                                               bool counterClockwise, int) {
    Coordinate3d cs;
    if (!SketchPlaneCoordinate(pDocument, sketchPlaneId, cs)) return nullptr;
    OwnerPtr<IEllipse2d> opEllipse;
    // A normal tilted against the plane, or an axis with no part in it, leaves opEllipse null, and
    // AddToSketch then refuses the curve.
    const bool across = !Vector3dUtils::IsParallel(normal, cs.GetZ(), Constants::ANGLE_EPS);
    Vector2d x(axis.Dot(cs.GetX()), axis.Dot(cs.GetY()));
    if (!across && x.Normalize()) {
        // Turning clockwise about the normal is turning counter-clockwise about its opposite.
        const bool ccwAboutNormal = counterClockwise;
        const bool normalUp = normal.Dot(cs.GetZ()) > 0;
        // Both flags equal means counter-clockwise in the plane: clockwise about a normal pointing
        // down looks counter-clockwise from above.
        const bool ccw = ccwAboutNormal == normalUp;
        double major = majorRadius, minor = minorRadius, start = startAngle, end = endAngle;
        // The travel frame: x, and y a quarter turn from it the way the curve turns.
        Vector2d y = ccw ? Vector2d(-x.Y(), x.X()) : Vector2d(x.Y(), -x.X());
        // The larger radius is made the major one: the frame is turned a quarter and the angles
        // are set back by pi/2 to keep the points in place. Radii 2 and 5 with x (1,0),
        // counter-clockwise: the new x is (0,1), the radii are 5 and 2, and start 0 becomes -pi/2,
        // which still gives (2,0) from the centre.
        if (minor > major) {
            std::swap(major, minor);
            const Vector2d turned = y;
            y = x * -1;
            x = turned;
            start -= Constants::MATH_PI / 2;
            end -= Constants::MATH_PI / 2;
        }
        // In the plane's own sense the angles of a clockwise curve run the other way.
        opEllipse = IEllipse2d::Create(cs.GetLocalPointXY(center), x, major, minor, ccw ? start : -start,
                                       ccw ? end : -end, ccw);
    }
    return static_cast<Fam2DSketchEllipse*>(AddToSketch(pDocument, NewOwnerPtr<Fam2DSketchEllipse>(), sketchId,
                                                        sketchPlaneId, std::move(opEllipse), false));
}

Fam2DSketchNurbs* Fam2DSketchNurbs::CreateByControlPoints(IDocument* pDocument, const ElementId& sketchId,
                                                          const ElementId& sketchPlaneId, int degree,
                                                          const std::vector<Vector3d>& controlPoints,
                                                          const std::vector<double>& weights,
                                                          const std::vector<double>& knots, int) {
    Coordinate3d cs;
    if (!SketchPlaneCoordinate(pDocument, sketchPlaneId, cs)) return nullptr;
    std::vector<Vector2d> points;
    for (const Vector3d& p : controlPoints) points.push_back(cs.GetLocalPointXY(p));
    return static_cast<Fam2DSketchNurbs*>(AddToSketch(pDocument, NewOwnerPtr<Fam2DSketchNurbs>(), sketchId,
                                                      sketchPlaneId, INurbs2d::Create(degree, points, weights, knots),
                                                      false));
}

Fam3DSketchLine* Fam3DSketchLine::Create(IDocument* pDocument, const ElementId& pathId, const Vector3d& start,
                                         const Vector3d& end, int) {
    return static_cast<Fam3DSketchLine*>(
        AddToPath(pDocument, NewOwnerPtr<Fam3DSketchLine>(), pathId, ILine3d::Create(start, end)));
}

Fam3DSketchArc* Fam3DSketchArc::Create(IDocument* pDocument, const ElementId& pathId, const Vector3d& center,
                                       const Vector3d& start, const Vector3d& end, bool counterClockwise, int) {
    OwnerPtr<IArc3d> opArc;
    const Vector3d toStart = start - center, toEnd = end - center;
    // The arc's plane comes from the two radii, with the normal on the side from which start to
    // end is the shorter way counter-clockwise, so the angle found below lies between 0 and pi.
    // The length of this product is both radii times the sine of the angle between them; testing
    // it against ANGLE_EPS times the radii therefore judges the angle alone, whatever the arc's
    // size. A half circle is refused by it.
    const Vector3d normal = toStart.Cross(toEnd);
    // Points on one line with the centre leave the plane open: refused rather than guessed.
    if (IsFinite(normal) && toStart.Length() > Constants::LENGTH_EPS && toEnd.Length() > Constants::LENGTH_EPS &&
        normal.Length() > Constants::ANGLE_EPS * toStart.Length() * toEnd.Length()) {
        const Vector3d x = toStart.Normalized();
        const Vector3d y = normal.Normalized().Cross(x);
        // The radius is measured to the start, and end gives only a direction. For toStart (2,0,0)
        // and toEnd (0,3,0), x is (1,0,0), y is (0,1,0), the end angle pi/2 and the radius 2.
        opArc = IArc3d::Create(center, normal, toStart, toStart.Length(), 0, std::atan2(toEnd.Dot(y), toEnd.Dot(x)),
                               counterClockwise);
    }
    return static_cast<Fam3DSketchArc*>(AddToPath(pDocument, NewOwnerPtr<Fam3DSketchArc>(), pathId, std::move(opArc)));
}

Fam3DSketchArc* Fam3DSketchArc::Create(IDocument* pDocument, const ElementId& pathId, const Vector3d& center,
                                       const Vector3d& xDirection, const Vector3d& yDirection, double radius,
                                       double startAngle, double endAngle, bool counterClockwise, int) {
    // Angles count from xDirection; yDirection only settles, through the cross product, which way
    // the normal points.
    return static_cast<Fam3DSketchArc*>(
        AddToPath(pDocument, NewOwnerPtr<Fam3DSketchArc>(), pathId,
                  IArc3d::Create(center, xDirection.Cross(yDirection), xDirection, radius, startAngle, endAngle,
                                 counterClockwise)));
}

// ---- FamCurrentSketch ----

class CurrentSketchService : public IDocumentService {
public:
    explicit CurrentSketchService(const IDocument* pDocument) : current(pDocument) {}
    FamCurrentSketch current;
};

// Made on first request and then kept by the document as a service. The caller must not delete the
// pointer, which leads into that service. The const is cast away because even a plain query may
// have to create it.
FamCurrentSketch* FamCurrentSketch::Get(const IDocument* pDocument) {
    if (!pDocument) return nullptr;
    const char* const key = "tfam.currentSketch";
    auto* pService = dynamic_cast<CurrentSketchService*>(pDocument->GetService(key));
    if (!pService)
        pService = static_cast<CurrentSketchService*>(const_cast<IDocument*>(pDocument)->SetService(
            key, OwnerPtr<IDocumentService>(new CurrentSketchService(pDocument))));
    return &pService->current;
}

// The current sketch is stored nowhere; it is read from the edit mode on top. With another kind of
// mode above the sketch mode there is no current sketch.
FamSketch* FamCurrentSketch::GetCurSketchFW() const {
    const IEditMode* pMode = IEditMode::GetTopActiveEditMode(m_pDocument);
    if (!pMode || pMode->GetEditModeType() != FamEditModeTypes::SketchModeType) return nullptr;
    return ElementOfKind<FamSketch>(m_pDocument, pMode->GetEditedElementId());
}

FamSketchPlane* FamCurrentSketch::GetCurSketchPlaneFW() const {
    const FamSketch* pSketch = GetCurSketchFW();
    return pSketch ? ElementOfKind<FamSketchPlane>(m_pDocument, pSketch->GetSketchPlaneId()) : nullptr;
}

bool FamCurrentSketch::EnterSketchEditMode(IDocument* pDocument, const ElementId& sketchId) {
    const FamSketch* pSketch = ElementOfKind<FamSketch>(pDocument, sketchId);
    if (!pSketch) return false;
    const ElementId planeId = pSketch->GetSketchPlaneId();
    // Decides which elements belong to the edit mode: the sketch, its plane, and the curves and
    // constraints that name this sketch. The ids are captured by value, so the test stays usable
    // after this function has returned.
    auto test = [sketchId, planeId](const IElement* pElement) {
        const ElementId id = pElement->GetElementId();
        if (id == sketchId || id == planeId) return true;
        if (const auto* pCurve = pElement->QueryObject<FamSketchCurve>()) return pCurve->GetSketchId() == sketchId;
        if (const auto* pConstraint = pElement->QueryObject<FamConstraint>()) return pConstraint->GetSketchId() == sketchId;
        return false;
    };
    IEditMode* pMode = IEditMode::StartEditMode(pDocument, FamEditModeTypes::SketchModeType, sketchId, test);
    if (!pMode) return false;
    pMode->SetEditModeBehavior(std::make_unique<SketchModeBehavior>(sketchId));
    return true;
}

bool FamCurrentSketch::LeaveSketchEditMode(IDocument* pDocument) {
    const IEditMode* pMode = IEditMode::GetTopActiveEditMode(pDocument);
    // Ends the mode only if it is a sketch mode, so a different mode on top is not closed by
    // mistake.
    if (!pMode || pMode->GetEditModeType() != FamEditModeTypes::SketchModeType) return false;
    return IEditMode::EndEditMode(pDocument);
}

}  // namespace tfam
