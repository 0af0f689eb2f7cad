/*
 * Defines work planes, model lines and reference lines, with the curve storage the lines share and
 * helpers for reference planes. A curve is held either as a 2D curve plus the id of the plane it
 * lies on, or as a free 3D curve. The 2D form is placed in the world whenever it is asked for, so
 * it follows its plane. Shapes are built on request and kept until the element id or the geometry
 * they depend on differs. Saving and loading share a text tag per curve kind, so the write and
 * read functions must change together.
 */
#include "vexa/ReferenceElements.h"

#include <cmath>
#include <pugixml.hpp>

#include "vexa/Document.h"
#include "vexa/Services.h"
#include "vexa/ZmModelViewUtil.h"

namespace vexa {

using namespace ElementXml;

VEXA_REGISTER_ELEMENT_KIND(WorkPlane);
VEXA_REGISTER_ELEMENT_KIND(IModelLine);
VEXA_REGISTER_ELEMENT_KIND(ReferenceLine);

namespace {

// Z is left out because this code builds frames from an origin, X and Y alone, so those three
// settle whether a kept shape still fits.
bool SameCoordinate(const Coordinate3d& a, const Coordinate3d& b) {
    return a.GetOrigin() == b.GetOrigin() && a.GetX() == b.GetX() && a.GetY() == b.GetY();
}

// Gives a plane-local point a zero height, so (3, 4) becomes (3, 4, 0) and GetWorldPoint puts it
// on the plane itself. Flat undoes this on reading.
Vector3d Lift(const Vector2d& p) { return Vector3d(p.X(), p.Y(), 0); }

// The 2D curve placed on the XY plane of the coordinates.
OwnerPtr<ICurve3d> PlaceCurve(const ICurve2d& curve, const Coordinate3d& cs) {
    // Each branch turns plane-local data into world data. The kinds tested here match those of
    // Write2d, so a new 2D kind has to be added in both and in ReadCurve.
    if (const auto* pLine = curve.QueryObject<ILine2d>())
        return OwnerPtr<ICurve3d>(NewOwnerPtr<ILine3d>(cs.GetWorldPoint(Lift(pLine->GetStartPoint())),
                                                       cs.GetWorldPoint(Lift(pLine->GetEndPoint()))));
    // The plane's Z becomes the arc's normal and the plane's X its zero direction, so the start
    // angle keeps its meaning and the sweep can be passed on unchanged.
    if (const auto* pArc = curve.QueryObject<IArc2d>())
        return OwnerPtr<ICurve3d>(NewOwnerPtr<IArc3d>(cs.GetWorldPoint(Lift(pArc->GetCenter())), cs.GetZ(), cs.GetX(),
                                                      pArc->GetRadius(), static_cast<const ArcSweep&>(*pArc)));
    if (const auto* pEllipse = curve.QueryObject<IEllipse2d>()) {
        // The major axis is a direction, not a point, so it is turned by the plane's axes without
        // adding the origin. An axis of (0, 1) becomes exactly the plane's Y.
        const Vector2d axis = pEllipse->GetMajorAxis();
        const Vector3d worldAxis = cs.GetX() * axis.X() + cs.GetY() * axis.Y();
        return OwnerPtr<ICurve3d>(NewOwnerPtr<IEllipse3d>(cs.GetWorldPoint(Lift(pEllipse->GetCenter())), cs.GetZ(),
                                                          worldAxis, pEllipse->GetMajorRadius(),
                                                          pEllipse->GetMinorRadius(),
                                                          static_cast<const ArcSweep&>(*pEllipse)));
    }
    // Placing a NURBS curve moves only its control points. Degree, weights and knots do not depend
    // on the position and are passed through.
    if (const auto* pNurbs = curve.QueryObject<INurbs2d>()) {
        std::vector<Vector3d> points;
        for (const Vector2d& p : pNurbs->GetControlPoints()) points.push_back(cs.GetWorldPoint(Lift(p)));
        return OwnerPtr<ICurve3d>(
            NewOwnerPtr<INurbs3d>(pNurbs->GetDegree(), points, pNurbs->GetWeights(), pNurbs->GetKnots()));
    }
    // A kind not handled above gives null, which GetShape passes on as having no shape.
    return nullptr;
}

// A NURBS curve's data: its degree, its points' coordinates in a row, weights and knots.
void WriteNurbs(pugi::xml_node& node, int degree, const std::vector<double>& coordinates,
                const std::vector<double>& weights, const std::vector<double>& knots) {
    // The number of coordinates per point is not saved here. The reader takes it from the curve
    // tag, 2 for "nurbs2d" and 3 for "nurbs3d".
    WriteInt(node, "degree", degree);
    WriteDoubles(node, "points", coordinates);
    WriteDoubles(node, "weights", weights);
    WriteDoubles(node, "knots", knots);
}

// Stops at the first value that fails, so the outputs may be partly filled when this returns false
// and must not be used then.
bool ReadNurbs(const Reader& node, int& degree, std::vector<double>& coordinates, std::vector<double>& weights,
               std::vector<double>& knots) {
    return ReadInt(node, "degree", degree) && ReadDoubles(node, "points", coordinates) &&
           ReadDoubles(node, "weights", weights) && ReadDoubles(node, "knots", knots);
}

// Shared by arcs and ellipses, flat or in space. The direction is saved as its own flag and the
// sweep angle as a size, which ReadSweep requires to be positive.
void WriteSweep(pugi::xml_node& node, const ArcSweep& sweep) {
    WriteDouble(node, "startAngle", sweep.GetStartAngle());
    WriteDouble(node, "sweep", sweep.GetSweepAngle());
    WriteBool(node, "counterClockwise", sweep.IsCounterClockwise());
}

bool ReadSweep(const Reader& node, ArcSweep& sweep) {
    double start = 0, turn = 0;
    bool ccw = true;
    if (!ReadDouble(node, "startAngle", start) || !ReadDouble(node, "sweep", turn) ||
        !ReadBool(node, "counterClockwise", ccw))
        return false;
    // Written as a negated comparison so that NaN is refused along with zero and negative angles.
    // The caller's sweep is left alone on failure.
    if (!(turn > 0)) return false;
    sweep = ArcSweep(start, turn, ccw);
    return true;
}

// The "curve" text is the tag by which ReadCurve picks its branch, so these words must stay the
// same on both sides. Points are saved as 3D vectors with a zero Z, and a kind not listed writes
// nothing.
void Write2d(pugi::xml_node& node, const ICurve2d& curve) {
    if (const auto* pLine = curve.QueryObject<ILine2d>()) {
        WriteText(node, "curve", L"line2d");
        WriteVector(node, "start", Lift(pLine->GetStartPoint()));
        WriteVector(node, "end", Lift(pLine->GetEndPoint()));
    } else if (const auto* pArc = curve.QueryObject<IArc2d>()) {
        WriteText(node, "curve", L"arc2d");
        WriteVector(node, "center", Lift(pArc->GetCenter()));
        WriteDouble(node, "radius", pArc->GetRadius());
        WriteSweep(node, *pArc);
    } else if (const auto* pEllipse = curve.QueryObject<IEllipse2d>()) {
        WriteText(node, "curve", L"ellipse2d");
        WriteVector(node, "center", Lift(pEllipse->GetCenter()));
        WriteVector(node, "axis", Lift(pEllipse->GetMajorAxis()));
        WriteDouble(node, "majorRadius", pEllipse->GetMajorRadius());
        WriteDouble(node, "minorRadius", pEllipse->GetMinorRadius());
        WriteSweep(node, *pEllipse);
    } else if (const auto* pNurbs = curve.QueryObject<INurbs2d>()) {
        WriteText(node, "curve", L"nurbs2d");
        std::vector<double> coordinates;
        // Two numbers per point in a row: (1, 2) and (3, 4) are saved as 1, 2, 3, 4.
        for (const Vector2d& p : pNurbs->GetControlPoints()) coordinates.insert(coordinates.end(), {p.X(), p.Y()});
        WriteNurbs(node, pNurbs->GetDegree(), coordinates, pNurbs->GetWeights(), pNurbs->GetKnots());
    }
}

// Unlike the 2D form, arcs and ellipses here carry their own normal and axis, because there is no
// plane to supply them.
void Write3d(pugi::xml_node& node, const ICurve3d& curve) {
    if (const auto* pLine = curve.QueryObject<ILine3d>()) {
        WriteText(node, "curve", L"line3d");
        WriteVector(node, "start", pLine->GetStartPoint());
        WriteVector(node, "end", pLine->GetEndPoint());
    } else if (const auto* pArc = curve.QueryObject<IArc3d>()) {
        WriteText(node, "curve", L"arc3d");
        WriteVector(node, "center", pArc->GetCenter());
        WriteVector(node, "normal", pArc->GetNormal());
        WriteVector(node, "axis", pArc->GetXAxis());
        WriteDouble(node, "radius", pArc->GetRadius());
        WriteSweep(node, *pArc);
    } else if (const auto* pEllipse = curve.QueryObject<IEllipse3d>()) {
        WriteText(node, "curve", L"ellipse3d");
        WriteVector(node, "center", pEllipse->GetCenter());
        WriteVector(node, "normal", pEllipse->GetNormal());
        WriteVector(node, "axis", pEllipse->GetMajorAxis());
        WriteDouble(node, "majorRadius", pEllipse->GetMajorRadius());
        WriteDouble(node, "minorRadius", pEllipse->GetMinorRadius());
        WriteSweep(node, *pEllipse);
    } else if (const auto* pNurbs = curve.QueryObject<INurbs3d>()) {
        WriteText(node, "curve", L"nurbs3d");
        std::vector<double> coordinates;
        // Three numbers per point, which is the step ReadCurve uses for "nurbs3d".
        for (const Vector3d& p : pNurbs->GetControlPoints()) coordinates.insert(coordinates.end(), {p.X(), p.Y(), p.Z()});
        WriteNurbs(node, pNurbs->GetDegree(), coordinates, pNurbs->GetWeights(), pNurbs->GetKnots());
    }
}

// Drops Z, which Write2d always saves as zero, so a point survives the trip through Lift and back.
Vector2d Flat(const Vector3d& p) { return Vector2d(p.X(), p.Y()); }

// Allows for rounding in saved text by accepting lengths within LENGTH_EPS of 1. A NaN length
// fails the comparison and so is refused.
bool IsUnit(const Vector3d& v) { return std::fabs(v.Length() - 1) < Constants::LENGTH_EPS; }

// The curve of the saved text; null for an unknown or degenerate one.
void ReadCurve(const Reader& node, const std::wstring& kind, std::shared_ptr<const ICurve2d>& curve2d,
               std::shared_ptr<const ICurve3d>& curve3d) {
    // Failure is not returned but shown by both outputs staying as they came in, so the caller has
    // to clear them first. At most one of the two is set.
    Vector3d start, end, center, axis, normal;
    double radius = 0, minor = 0;
    // Only a starting value: the arc and ellipse branches are reached after ReadSweep has replaced
    // it.
    ArcSweep sweep(0, 0, true);
    if (kind == L"line2d" || kind == L"line3d") {
        if (!ReadVector(node, "start", start) || !ReadVector(node, "end", end)) return;
        if (kind == L"line2d") curve2d = std::shared_ptr<const ICurve2d>(ILine2d::Create(Flat(start), Flat(end)).ReleaseOwnership());
        else curve3d = std::shared_ptr<const ICurve3d>(ILine3d::Create(start, end).ReleaseOwnership());
        return;
    }
    if (kind == L"nurbs2d" || kind == L"nurbs3d") {
        int degree = 0;
        std::vector<double> coordinates, weights, knots;
        if (!ReadNurbs(node, degree, coordinates, weights, knots)) return;
        // The count must divide evenly: 6 numbers make three 2D points or two 3D points, while 7
        // fit neither. Without this check the loop below would read past the end of the vector on
        // the last point.
        const size_t dimension = kind == L"nurbs2d" ? 2 : 3;
        if (coordinates.size() % dimension != 0) return;
        std::vector<Vector2d> points2d;
        std::vector<Vector3d> points3d;
        for (size_t i = 0; i < coordinates.size(); i += dimension) {
            if (dimension == 2) points2d.emplace_back(coordinates[i], coordinates[i + 1]);
            else points3d.emplace_back(coordinates[i], coordinates[i + 1], coordinates[i + 2]);
        }
        if (dimension == 2)
            curve2d = std::shared_ptr<const ICurve2d>(INurbs2d::Create(degree, points2d, weights, knots).ReleaseOwnership());
        else
            curve3d = std::shared_ptr<const ICurve3d>(INurbs3d::Create(degree, points3d, weights, knots).ReleaseOwnership());
        return;
    }
    // The remaining kinds all have a centre and a sweep. An unknown kind also comes this way,
    // matches none of the branches and leaves both curves null.
    if (!ReadVector(node, "center", center) || !ReadSweep(node, sweep)) return;
    if (kind == L"arc2d") {
        if (ReadDouble(node, "radius", radius) && radius > 0)
            curve2d = std::make_shared<IArc2d>(Flat(center), radius, sweep);
    } else if (kind == L"ellipse2d") {
        // The ellipse is constructed directly from these values, so the radii and the axis length
        // are checked first; a value that fails leaves the curve null.
        if (ReadVector(node, "axis", axis) && ReadDouble(node, "majorRadius", radius) &&
            ReadDouble(node, "minorRadius", minor) && radius > 0 && minor > 0 && IsUnit(axis))
            curve2d = std::make_shared<IEllipse2d>(Flat(center), Flat(axis), radius, minor, sweep);
    } else if (kind == L"arc3d") {
        // Normal and axis were saved as separate vectors, so each is checked for unit length on
        // its own.
        if (ReadVector(node, "normal", normal) && ReadVector(node, "axis", axis) && ReadDouble(node, "radius", radius) &&
            radius > 0 && IsUnit(normal) && IsUnit(axis))
            curve3d = std::make_shared<IArc3d>(center, normal, axis, radius, sweep);
    } else if (kind == L"ellipse3d") {
        if (ReadVector(node, "normal", normal) && ReadVector(node, "axis", axis) &&
            ReadDouble(node, "majorRadius", radius) && ReadDouble(node, "minorRadius", minor) && radius > 0 &&
            minor > 0 && IsUnit(normal) && IsUnit(axis))
            curve3d = std::make_shared<IEllipse3d>(center, normal, axis, radius, minor, sweep);
    }
}

// The centre of an arc or ellipse; false for other curves.
bool CenterOf(const ICurve3d& curve, Vector3d& center) {
    // The output is written only when true is returned.
    if (const auto* pArc = curve.QueryObject<IArc3d>()) {
        center = pArc->GetCenter();
        return true;
    }
    if (const auto* pEllipse = curve.QueryObject<IEllipse3d>()) {
        center = pEllipse->GetCenter();
        return true;
    }
    return false;
}

// Uses the same IPlanarElement cast as GetPlaneCoordinate3d, so an element accepted here is one
// that can supply a frame. A null document or an invalid id gives false.
bool IsPlaneElement(const IDocument* pDocument, const ElementId& id) {
    const IElement* pElement = pDocument && id.IsValid() ? pDocument->GetElement(id) : nullptr;
    return pElement && dynamic_cast<const IPlanarElement*>(pElement);
}

}  // namespace

// ---- ElementCurve ----

ElementCurve::ElementCurve(const ElementId& planeId, OwnerPtr<ICurve2d> opCurve)
    : m_planeId(planeId), m_pCurve2d(opCurve.ReleaseOwnership()) {}

// The plane id keeps its default, as a free curve belongs to no plane.
ElementCurve::ElementCurve(OwnerPtr<ICurve3d> opCurve) : m_pCurve3d(opCurve.ReleaseOwnership()) {}

bool ElementCurve::GetPlaneCoordinate(const IDocument* pDocument, Coordinate3d& coordinate) const {
    // Without a 2D curve the answer is the default frame and true. That lets GetShape compare
    // frames in the same way for free curves. An empty curve also gets true here, so callers test
    // for that themselves.
    if (!m_pCurve2d) {
        coordinate = Coordinate3d();
        return true;
    }
    return ReferencePlaneUtils::GetPlaneCoordinate3d(pDocument, m_planeId, coordinate);
}

// A free curve is cloned so the caller owns its own copy. A planar one is placed afresh on each
// call from the plane's present frame, and gives null when the plane can't be found.
OwnerPtr<ICurve3d> ElementCurve::GetCurve3d(const IDocument* pDocument) const {
    if (m_pCurve3d) return m_pCurve3d->Clone();
    Coordinate3d cs;
    if (!m_pCurve2d || !GetPlaneCoordinate(pDocument, cs)) return nullptr;
    return PlaceCurve(*m_pCurve2d, cs);
}

// Returns a pointer that this curve keeps owning. It may stop being valid once a later call
// rebuilds the shape or Read drops it, so callers shouldn't hold on to it.
const IGraphicsElementShape* ElementCurve::GetShape(const IDocument* pDocument, const ElementId& elementId) const {
    Coordinate3d cs;
    if (IsEmpty() || !GetPlaneCoordinate(pDocument, cs)) return nullptr;
    // The shape is reused only for the same element and the same plane frame. If the plane moves,
    // the frame differs and the shape is rebuilt; the id test keeps a shape made for one element
    // from being handed out for another.
    if (m_pShape && m_pShape->GetElementId() == elementId && SameCoordinate(cs, m_shapeCoordinate))
        return m_pShape.get();
    OwnerPtr<ICurve3d> opCurve = GetCurve3d(pDocument);
    if (!opCurve) return nullptr;
    std::shared_ptr<IGraphicsElementShape> pShape(IGraphicsElementShape::Create().ReleaseOwnership());
    pShape->SetElementId(elementId);
    auto add = [&pShape](const GraphicsNodeId& id, OwnerPtr<IGraphicsNode> opNode) {
        opNode->SetGraphicsNodeId(id);
        pShape->AddChild(std::move(opNode));
    };
    // Straight curves get a real line node, not the general curve node, because
    // ReferenceLine::GetElementModelShape looks for an IGraphicsLine under CurveNodeId.
    if (const auto* pLine = opCurve->QueryObject<ILine3d>())
        add(CurveNodeId, IGraphicsLine::Create(pLine->GetStartPoint(), pLine->GetEndPoint()));
    else
        add(CurveNodeId, IGraphicsCurve3d::Create(opCurve.get()));
    // The end points and, for arcs and ellipses, the centre are nodes with fixed ids, so they can
    // be found again after a rebuild.
    add(StartNodeId, IGraphicsPoint::Create(opCurve->GetStartPoint()));
    add(EndNodeId, IGraphicsPoint::Create(opCurve->GetEndPoint()));
    Vector3d center;
    if (CenterOf(*opCurve, center)) add(CenterNodeId, IGraphicsPoint::Create(center));
    // The frame is stored together with the shape, since it is half of the key tested at the top.
    // Storing one without the other would let an outdated shape pass.
    m_pShape = pShape;
    m_shapeCoordinate = cs;
    return m_pShape.get();
}

void ElementCurve::Write(pugi::xml_node& node) const {
    // The plane id is saved only for planar curves. An empty curve writes no tag at all, which
    // Read treats as a valid state.
    if (m_pCurve2d) {
        WriteId(node, "plane", m_planeId);
        Write2d(node, *m_pCurve2d);
    } else if (m_pCurve3d) {
        Write3d(node, *m_pCurve3d);
    }
}

bool ElementCurve::Read(const Reader& node) {
    std::wstring kind;
    // The old curves are dropped only after both reads succeed. The kept shape goes with them,
    // because the reuse test in GetShape doesn't look at the curve itself.
    if (!ReadText(node, "curve", kind) || !ReadId(node, "plane", m_planeId)) return false;
    m_pCurve2d.reset();
    m_pCurve3d.reset();
    m_pShape.reset();
    // An element that was never given a curve has none to read.
    if (kind.empty()) return true;
    ReadCurve(node, kind, m_pCurve2d, m_pCurve3d);
    // A planar curve can't be placed without a plane, so a missing id fails the read. Whether that
    // plane exists is not looked up here but when a frame is needed.
    if (m_pCurve2d && !m_planeId.IsValid()) return false;
    // A free curve must not keep a plane id, whether it came from the text or from before.
    if (m_pCurve3d) m_planeId = ElementId();
    // A tag was present, so having no curve at this point means the kind was unknown or its data
    // was refused.
    return !IsEmpty();
}

// ---- WorkPlane ----

WorkPlane* WorkPlane::Create(IDocument* pDocument, const ElementId& viewId) {
    // Only the plane's side of the link is set here. The view learns the plane's id in
    // GetOrCreate, and until then Get does not find this plane.
    if (!pDocument) return nullptr;
    OwnerPtr<WorkPlane> opPlane = NewOwnerPtr<WorkPlane>();
    opPlane->m_viewId = viewId;
    return pDocument->AddElementOf(std::move(opPlane));
}

WorkPlane* WorkPlane::Get(const IModelView* pModelView) {
    const IDocument* pDocument = pModelView ? pModelView->GetDocument() : nullptr;
    const ElementId id = pModelView ? pModelView->m_workPlaneId : ElementId();
    IElement* pElement = pDocument && id.IsValid() ? pDocument->GetElement(id) : nullptr;
    WorkPlane* pPlane = pElement ? pElement->QueryObject<WorkPlane>() : nullptr;
    // The link must hold both ways: the view names the plane and the plane names the view. A view
    // carrying the id of another view's work plane therefore gets null.
    return pPlane && pPlane->GetModelViewId() == pModelView->GetElementId() ? pPlane : nullptr;
}

WorkPlane* WorkPlane::GetOrCreate(IModelView* pModelView) {
    if (WorkPlane* pPlane = Get(pModelView)) return pPlane;
    IDocument* pDocument = pModelView ? pModelView->GetDocument() : nullptr;
    if (!pDocument) return nullptr;
    WorkPlane* pPlane = Create(pDocument, pModelView->GetElementId());
    if (!pPlane) return nullptr;
    pModelView->SetWorkPlaneId(pPlane->GetElementId());
    // Goes through Get again so that the result meets the same two-way test; if the view did not
    // take the id, the caller gets null.
    return Get(pModelView);
}

bool WorkPlane::GetCoordinate(Coordinate3d& coordinate) const {
    // Reports only a frame set on this plane itself, leaving the output alone otherwise.
    // GetPlaneCoordinate3d is the one that also considers the reference plane and the view.
    if (m_hasCoordinate) coordinate = m_coordinate;
    return m_hasCoordinate;
}

bool WorkPlane::SetCoordinate(const Coordinate3d& coordinate) {
    // Frame and flag change inside one ModifyFields call, so they count as a single modification
    // and can't get out of step.
    return ModifyFields([&] {
        m_coordinate = coordinate;
        m_hasCoordinate = true;
    });
}

// Checks the stored id each time. If the element is gone or is not a reference plane, the answer
// is an invalid id, while the stored one stays as it was.
ElementId WorkPlane::GetReferencePlaneId() const {
    const IDocument* pDocument = GetDocument();
    const IElement* pElement = pDocument && m_referencePlaneId.IsValid() ? pDocument->GetElement(m_referencePlaneId) : nullptr;
    return pElement && pElement->QueryObject<IReferencePlane>() ? m_referencePlaneId : ElementId();
}

bool WorkPlane::SetReferencePlaneId(const ElementId& id) { return SetField(m_referencePlaneId, id); }
bool WorkPlane::SetWorkPlaneName(const std::wstring& name) { return SetField(m_workPlaneName, name); }

Coordinate3d WorkPlane::GetPlaneCoordinate3d() const {
    // The frame comes from the reference plane if there is one, then from the plane's own frame,
    // then from the view's default. The chain of calls below needs no null tests because
    // GetReferencePlaneId has just looked up the same element.
    const ElementId planeId = GetReferencePlaneId();
    if (planeId.IsValid())
        return GetDocument()->GetElement(planeId)->QueryObject<IReferencePlane>()->GetPlaneCoordinate3d();
    if (m_hasCoordinate) return m_coordinate;
    const IDocument* pDocument = GetDocument();
    const IElement* pView = pDocument ? pDocument->GetElement(m_viewId) : nullptr;
    return ZmModelViewUtil::GetDefaultWorkPlaneCoordinate(pView ? pView->QueryObject<IModelView>() : nullptr);
}

void WorkPlane::WriteFields(pugi::xml_node& node) const {
    WriteId(node, "view", m_viewId);
    // The presence of "origin" in the text stands for m_hasCoordinate, so it must not be written
    // when no frame was set.
    if (m_hasCoordinate) {
        WriteVector(node, "origin", m_coordinate.GetOrigin());
        WriteVector(node, "xAxis", m_coordinate.GetX());
        WriteVector(node, "yAxis", m_coordinate.GetY());
    }
    if (m_referencePlaneId.IsValid()) WriteId(node, "referencePlane", m_referencePlaneId);
    if (!m_workPlaneName.empty()) WriteText(node, "workPlaneName", m_workPlaneName);
}

bool WorkPlane::ReadFields(const Reader& node) {
    // Starting from the world axes means that axes the reads leave alone still pass the cross
    // product test below.
    Vector3d origin, x = Vector3d::UnitX(), y = Vector3d::UnitY();
    m_hasCoordinate = node.Find("origin") != nullptr;
    if (!ReadId(node, "view", m_viewId) || !ReadVector(node, "origin", origin) || !ReadVector(node, "xAxis", x) ||
        !ReadVector(node, "yAxis", y) || !ReadId(node, "referencePlane", m_referencePlaneId) ||
        !ReadText(node, "workPlaneName", m_workPlaneName))
        return false;
    // Axes that are parallel or zero span no plane: (1, 0, 0) and (2, 0, 0) have a zero cross
    // product and fail the read. Other lengths are accepted and normalized.
    if (x.Cross(y).IsZero()) return false;
    m_coordinate = Coordinate3d(origin, x.Normalized(), y.Normalized());
    return true;
}

// ---- IModelLine ----

IModelLine* IModelLine::Create(IDocument* pDocument, const ElementId& planeId, OwnerPtr<ICurve2d> opCurve, int) {
    DBG_WARN_AND_RETURN_UNLESS(pDocument && opCurve, nullptr, L"模型线缺少文档或曲线", L"vexa", L"2026-12-26");
    // Checked before the element is made, so a line can't be added on a plane that is absent at
    // that moment.
    DBG_WARN_AND_RETURN_UNLESS(IsPlaneElement(pDocument, planeId), nullptr, L"模型线所在的平面不存在", L"vexa",
                               L"2026-12-26");
    OwnerPtr<IModelLine> opLine = NewOwnerPtr<IModelLine>();
    opLine->m_curve = ElementCurve(planeId, std::move(opCurve));
    return pDocument->AddElementOf(std::move(opLine));
}

IModelLine* IModelLine::Create(IDocument* pDocument, OwnerPtr<ICurve3d> opCurve, int) {
    DBG_WARN_AND_RETURN_UNLESS(pDocument && opCurve, nullptr, L"模型线缺少文档或曲线", L"vexa", L"2026-12-26");
    OwnerPtr<IModelLine> opLine = NewOwnerPtr<IModelLine>();
    opLine->m_curve = ElementCurve(std::move(opCurve));
    return pDocument->AddElementOf(std::move(opLine));
}

bool IModelLine::SetCurve(const ElementCurve& curve) {
    // Refusing an empty curve means an existing line can't lose its geometry through this call.
    if (curve.IsEmpty()) return false;
    return SetField(m_curve, curve);
}

const IGraphicsElementShape* IModelLine::GetElementModelShape() const {
    return m_curve.GetShape(GetDocument(), GetElementId());
}

void IModelLine::WriteFields(pugi::xml_node& node) const { m_curve.Write(node); }
bool IModelLine::ReadFields(const Reader& node) { return m_curve.Read(node); }

// ---- ReferenceLine ----

bool ReferenceLine::SetCurve(const ElementCurve& curve) {
    // Only a 2D line or arc is taken, the same limit as in Create. A free 3D curve has no 2D curve
    // and is refused by the first test.
    const ICurve2d* pCurve = curve.GetCurve2d();
    if (!pCurve || !(pCurve->QueryObject<ILine2d>() || pCurve->QueryObject<IArc2d>())) return false;
    return SetField(m_curve, curve);
}

// The other creation methods end here, so the checks on curve kind and plane hold for them too.
ReferenceLine* ReferenceLine::Create(IDocument* pDocument, const ElementId& sketchPlaneId, OwnerPtr<ICurve2d> opCurve) {
    DBG_WARN_AND_RETURN_UNLESS(pDocument && opCurve, nullptr, L"参照线缺少文档或曲线", L"vexa", L"2026-12-26");
    DBG_WARN_AND_RETURN_UNLESS(opCurve->QueryObject<ILine2d>() || opCurve->QueryObject<IArc2d>(), nullptr,
                               L"参照线只能是直线或圆弧", L"vexa", L"2026-12-26");
    DBG_WARN_AND_RETURN_UNLESS(IsPlaneElement(pDocument, sketchPlaneId), nullptr, L"参照线所在的平面不存在", L"vexa",
                               L"2026-12-26");
    OwnerPtr<ReferenceLine> opLine = NewOwnerPtr<ReferenceLine>();
    opLine->m_curve = ElementCurve(sketchPlaneId, std::move(opCurve));
    return pDocument->AddElementOf(std::move(opLine));
}

ReferenceLine* ReferenceLine::CreateAsStraightLine(IDocument* pDocument, const ElementId& planeId, const Vector3d& start,
                                                  const Vector3d& end, int) {
    Coordinate3d plane;
    if (!ReferencePlaneUtils::GetPlaneCoordinate3d(pDocument, planeId, plane)) return nullptr;
    // The world points are turned into plane coordinates. Those have only X and Y, so any height
    // above the plane is not kept and the line always lies on it.
    OwnerPtr<ILine2d> opLine = ILine2d::Create(plane.GetLocalPointXY(start), plane.GetLocalPointXY(end));
    if (!opLine) return nullptr;
    return Create(pDocument, planeId, std::move(opLine));
}

ReferenceLine* ReferenceLine::CreateAsArcByCenterEnd(IDocument* pDocument, const ElementId& planeId,
                                                    const Vector3d& center, const Vector3d& start, const Vector3d& end,
                                                    int directionFlag, int) {
    Coordinate3d plane;
    if (!ReferencePlaneUtils::GetPlaneCoordinate3d(pDocument, planeId, plane)) return nullptr;
    // Any nonzero flag counts as true. All three points are brought into the plane's frame first,
    // because the arc is stored relative to the plane.
    OwnerPtr<IArc2d> opArc = IArc2d::Create(plane.GetLocalPointXY(center), plane.GetLocalPointXY(start),
                                            plane.GetLocalPointXY(end), directionFlag != 0);
    if (!opArc) return nullptr;
    return Create(pDocument, planeId, std::move(opArc));
}

ReferenceLine* ReferenceLine::CreateAsArcByAngle(IDocument* pDocument, const ElementId& planeId, const Vector3d& center,
                                                double radius, double startAngle, double endAngle, int directionFlag,
                                                int) {
    Coordinate3d plane;
    if (!ReferencePlaneUtils::GetPlaneCoordinate3d(pDocument, planeId, plane)) return nullptr;
    // Only the centre is converted. The angles are taken as already measured in the plane, where
    // PlaceCurve uses the plane's X as the zero direction.
    OwnerPtr<IArc2d> opArc =
        IArc2d::Create(plane.GetLocalPointXY(center), radius, startAngle, endAngle, directionFlag != 0);
    if (!opArc) return nullptr;
    return Create(pDocument, planeId, std::move(opArc));
}

bool ReferenceLine::LockToPlane(const ElementId& planeId) {
    if (!IsPlaneElement(GetDocument(), planeId)) return false;
    // Id and flag are set together. Locking again simply replaces the earlier plane, and the
    // curve's own plane is not touched.
    return ModifyFields([&] {
        m_lockedPlaneId = planeId;
        m_isLocked = 1;
    });
}

bool ReferenceLine::UnlockFromPlane() {
    // The id is cleared as well as the flag, since ReadFields works out the flag from whether the
    // id is valid.
    return ModifyFields([&] {
        m_lockedPlaneId = ElementId();
        m_isLocked = 0;
    });
}

bool ReferenceLine::SetProjectReferenceType(int type) {
    // Both end values are allowed; anything outside the range leaves the field unchanged.
    if (type < RLPT_None || type > RLPT_WeakReference) return false;
    return SetField(m_projectReferenceType, type);
}

bool ReferenceLine::IsStraightLine() const {
    // Tests the free curve too because ReadFields accepts whatever ElementCurve::Read does. A
    // dynamic_cast of a null pointer gives null, so an empty curve answers false.
    return dynamic_cast<const ILine2d*>(m_curve.GetCurve2d()) || dynamic_cast<const ILine3d*>(m_curve.GetFreeCurve3d());
}

const IGraphicsElementShape* ReferenceLine::GetElementModelShape() const {
    // Starts from the curve's own shape and, for a straight line on a plane, adds two faces
    // through it. Arcs and free curves fall out at the test below and return the plain curve
    // shape.
    const IGraphicsElementShape* pCurveShape = m_curve.GetShape(GetDocument(), GetElementId());
    const ILine2d* pLine = m_curve.GetCurve2d() ? m_curve.GetCurve2d()->QueryObject<ILine2d>() : nullptr;
    Coordinate3d cs;
    if (!pCurveShape || !pLine || !m_curve.GetPlaneCoordinate(GetDocument(), cs)) return pCurveShape;
    const IGraphicsNode* pCurveNode = pCurveShape->FindNodeById(ElementCurve::CurveNodeId);
    const IGraphicsLine* pGLine = pCurveNode ? pCurveNode->QueryObject<IGraphicsLine>() : nullptr;
    if (!pGLine) return pCurveShape;
    const IGraphicsNode* pKept = m_pShape ? m_pShape->FindNodeById(ElementCurve::CurveNodeId) : nullptr;
    const IGraphicsLine* pKeptLine = pKept ? pKept->QueryObject<IGraphicsLine>() : nullptr;
    // This shape has its own reuse test, apart from the one in ElementCurve. The normal is part of
    // it because a plane turned about the line leaves both end points in place but turns the
    // faces.
    if (pKeptLine && m_pShape->GetElementId() == GetElementId() && pKeptLine->GetStartPoint() == pGLine->GetStartPoint() &&
        pKeptLine->GetEndPoint() == pGLine->GetEndPoint() && m_shapeNormal == cs.GetZ())
        return m_pShape.get();
    std::shared_ptr<IGraphicsElementShape> pShape(IGraphicsElementShape::Create().ReleaseOwnership());
    pShape->SetElementId(GetElementId());
    // The children belong to the curve's kept shape, so they are cloned. The clones need to keep
    // their node ids, as the reuse test above finds the line by CurveNodeId.
    for (const IGraphicsNode* pChild : pCurveShape->GetChildren()) pShape->AddChild(pChild->Clone());
    const Vector3d along = pGLine->GetEndPoint() - pGLine->GetStartPoint();
    const Vector3d normal = cs.GetZ();
    // Square to the line yet within the plane: with normal (0, 0, 1) and a line along (10, 0, 0),
    // the cross product is (0, 10, 0), normalized to (0, 1, 0).
    const Vector3d inPlane = normal.Cross(along).Normalized();
    auto addFace = [&](const GraphicsNodeId& id, const Vector3d& side) {
        // The face runs the length of the line and is 1000 wide, centred on it. For a line from
        // (0, 0, 0) to (10, 0, 0) with side (0, 1, 0), the corner is (0, -500, 0) and the far edge
        // is at Y = 500.
        OwnerPtr<IGraphicsBRepFace> opFace = IGraphicsBRepFace::CreatePlanar(pGLine->GetStartPoint() - side * 500.0,
                                                                             along, side * 1000.0);
        // A face that can't be built is left out, and the rest of the shape is still used.
        if (!opFace) return;
        opFace->SetGraphicsNodeId(id);
        pShape->AddChild(std::move(opFace));
    };
    // The first face lies in the line's plane, the second stands upright on it.
    addFace(InPlaneFaceNodeId, inPlane);
    addFace(AcrossFaceNodeId, normal);
    m_pShape = pShape;
    m_shapeNormal = cs.GetZ();
    return m_pShape.get();
}

std::vector<ElementId> ReferenceLine::GetReferencedIds() const {
    // The plane the curve lies on and the plane it is locked to are separate references and may
    // differ.
    return ValidElementIds({m_curve.GetPlaneId(), GetLockedPlaneId()});
}

void ReferenceLine::WriteFields(pugi::xml_node& node) const {
    m_curve.Write(node);
    // The lock flag itself is not saved; a valid "lockedPlane" id stands for it on reading.
    if (m_isLocked) WriteId(node, "lockedPlane", m_lockedPlaneId);
    if (m_projectReferenceType != RLPT_None) WriteInt(node, "projectReferenceType", m_projectReferenceType);
}

bool ReferenceLine::ReadFields(const Reader& node) {
    if (!m_curve.Read(node) || !ReadId(node, "lockedPlane", m_lockedPlaneId) ||
        !ReadInt(node, "projectReferenceType", m_projectReferenceType))
        return false;
    m_isLocked = m_lockedPlaneId.IsValid() ? 1 : 0;
    return true;
}

// ---- ReferencePlaneUtils ----

bool ReferencePlaneUtils::GetPlaneCoordinate3d(const IDocument* pDocument, const ElementId& planeId,
                                               Coordinate3d& coordinate) {
    const IElement* pElement = pDocument && planeId.IsValid() ? pDocument->GetElement(planeId) : nullptr;
    // Casting a null element gives null, so a missing document, id or element and an element that
    // isn't planar all end in false with the output untouched.
    const auto* pPlane = dynamic_cast<const IPlanarElement*>(pElement);
    if (!pPlane) return false;
    coordinate = pPlane->GetPlaneCoordinate3d();
    return true;
}

OwnerPtr<IPlane> ReferencePlaneUtils::CreateUnboundedPlane(const Coordinate3d& coordinate) {
    // Both directions use the same infinite range, so the plane has no edges.
    const Intervald all(Constants::MATH_NEGINFINITY, Constants::MATH_INFINITY);
    return IPlane::Create(coordinate.GetOrigin(), coordinate.GetX(), coordinate.GetY(), all, all);
}

IReferencePlane* ReferencePlaneUtils::CreateByDirections(IDocument* pDocument, const Vector3d& origin,
                                                         const Vector3d& xAxis, const Vector3d& yAxis,
                                                         const Vector2d& min, const Vector2d& max, int /*option*/) {
    // yAxis serves only to fix the normal, so it need not be of unit length or square to xAxis:
    // (1, 0, 0) and (1, 1, 0) still give (0, 0, 1). Parallel axes span no plane, which is what the
    // zero test below is for.
    const Vector3d normal = xAxis.Cross(yAxis).Normalized();
    // The negated comparisons refuse empty and reversed extents and also NaN.
    if (!pDocument || !origin.IsFinite() || normal.IsZero() || !(min.X() < max.X()) || !(min.Y() < max.Y()))
        return nullptr;
    auto opPlane = NewOwnerPtr<IReferencePlane>();
    opPlane->SetOrigin(origin);
    opPlane->SetNormal(normal);
    opPlane->SetDirection(xAxis.Normalized());
    opPlane->SetExtents(min, max);
    // Added last, so the plane enters the document with its frame and extents already set.
    return pDocument->AddElementOf(std::move(opPlane));
}

IReferencePlane* ReferencePlaneUtils::CreateByPoints(IDocument* pDocument, const Vector3d& start, const Vector3d& end,
                                                     const Vector3d& direction, int option) {
    const Vector3d line = end - start;
    const double length = line.Length();
    // Points that coincide give no direction to build on; the negated form also stops a NaN
    // length.
    if (!(length >= Constants::DOUBLE_EPS)) return nullptr;
    // Makes a square centred between the points, as wide as they are apart. From (0, 0, 0) to (10,
    // 0, 0) the origin is (5, 0, 0) and the extents run from (-5, -5) to (5, 5). The direction
    // affects only the normal, not the size.
    const Vector3d half(length / 2, length / 2, 0);
    return CreateByDirections(pDocument, (start + end) * 0.5, line, direction, Vector2d(-half.X(), -half.Y()),
                              Vector2d(half.X(), half.Y()), option);
}

bool ReferencePlaneUtils::GetVisibleReferencePlanes(const IDocument* pDocument, const Coordinate3d& coordinate,
                                                    std::vector<IReferencePlane*>& planes) {
    if (!pDocument) return false;
    // Keeps planes whose normal is at right angles to the given Z, that is, those seen edge-on
    // along it. With Z at (0, 0, 1), a normal of (1, 0, 0) has dot product 0 and is kept, while
    // (0, 0, 1) gives 1 and is skipped. Results are added to what the vector already holds, and
    // finding none still returns true.
    for (IReferencePlane* pPlane : pDocument->GetElementsOf<IReferencePlane>())
        if (std::fabs(pPlane->GetNormal().Normalized().Dot(coordinate.GetZ())) < Constants::DOUBLE_EPS)
            planes.push_back(pPlane);
    return true;
}

}  // namespace vexa
