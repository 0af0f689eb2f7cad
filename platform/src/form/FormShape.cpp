/*
 * Turns closed curve loops into planar OCCT faces, and finished OCCT shapes into bodies with named
 * faces and edges, graphics nodes and meshes. A profile starts from a sketch or from a family
 * instance; both paths gather loops of curves paired with their source ids and pass them to
 * FaceLoops, which builds the wires, sorts outer loops from holes and fills in either the faces or
 * an error text. MakeBody checks a shape, then names its faces first, because edge names are put
 * together from face names, and exchanges the names for node ids through TopologyNames. The
 * resulting FormBody reads from one shared data record, whose meshes are filled in on the first
 * request.
 */
#include "FormShape.h"

#include <algorithm>
#include <cmath>

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepGProp.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <GProp_GProps.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Ellipse.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <Geom_Surface.hxx>
#include <Poly_Triangulation.hxx>
#include <ShapeFix_Face.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Circ.hxx>
#include <gp_Elips.hxx>
#include <gp_Pln.hxx>

#include "vexa/Curve3d.h"
#include "vexa/Document.h"
#include "vexa/Instance.h"

namespace tfam {

using namespace vexa;

namespace {

gp_Pnt P(const Vector3d& v) { return gp_Pnt(v.X(), v.Y(), v.Z()); }
// gp_Dir normalises what it is given and raises an exception for a vector of zero length, so the
// argument must have a real direction.
gp_Dir D(const Vector3d& v) { return gp_Dir(v.X(), v.Y(), v.Z()); }
Vector3d V(const gp_XYZ& p) { return Vector3d(p.X(), p.Y(), p.Z()); }

Box3d BoxOf(const TopoDS_Shape& shape) {
    Bnd_Box bnd;
    BRepBndLib::Add(shape, bnd);
    // Get raises an exception on a void box, so a shape without geometry returns the default box
    // here. For other shapes the box includes OCCT's tolerance gap and is slightly larger than the
    // exact extent.
    if (bnd.IsVoid()) return Box3d();
    double x0, y0, z0, x1, y1, z1;
    bnd.Get(x0, y0, z0, x1, y1, z1);
    return Box3d(Vector3d(x0, y0, z0), Vector3d(x1, y1, z1));
}

// The surface of a face, as the general face of a body carries it.
class FaceSurface : public ISurface3d {
public:
    // BRep_Tool::Surface already applies the face's location, so points and normals come out in
    // the coordinates of the shape.
    explicit FaceSurface(const TopoDS_Face& face) : m_surface(BRep_Tool::Surface(face)) {
        BRepTools::UVBounds(face, m_u0, m_u1, m_v0, m_v1);
        // The false argument skips restricting the adaptor to the face's bounds; only the surface
        // type is wanted from it, and UVBounds has supplied the range.
        BRepAdaptor_Surface adaptor(face, false);
        switch (adaptor.GetType()) {
            case GeomAbs_Plane: m_type = ST_Plane; break;
            case GeomAbs_Cylinder: m_type = ST_Cylinder; break;
            case GeomAbs_Cone: m_type = ST_Cone; break;
            case GeomAbs_Sphere: m_type = ST_Sphere; break;
            case GeomAbs_Torus: m_type = ST_Torus; break;
            default: m_type = ST_Other; break;
        }
    }
    int GetSurfaceType() const override { return m_type; }
    Vector3d GetPoint(const Vector2d& uv) const override { return V(m_surface->Value(uv.X(), uv.Y()).XYZ()); }
    // The cross product follows the surface's own u and v directions and ignores the orientation
    // of the face. MakeBody has to flip it for a reversed face.
    Vector3d GetNormal(const Vector2d& uv) const override {
        gp_Pnt p;
        gp_Vec du, dv;
        m_surface->D1(uv.X(), uv.Y(), p, du, dv);
        return V(du.Crossed(dv).XYZ()).Normalized();
    }
    Vector2d GetMinUV() const override { return Vector2d(m_u0, m_v0); }
    Vector2d GetMaxUV() const override { return Vector2d(m_u1, m_v1); }

private:
    Handle(Geom_Surface) m_surface;
    double m_u0 = 0, m_u1 = 0, m_v0 = 0, m_v1 = 0;
    int m_type = ST_Other;
};

// An edge that is no line, arc or ellipse: a polyline through points along it.
class SampledCurve3d : public ICurve3d {
public:
    // The list must not be empty, because the accessors read the front, back and middle elements
    // unchecked. CurveOfEdge passes 17 points.
    explicit SampledCurve3d(std::vector<Vector3d> points) : m_points(std::move(points)) {}
    Vector3d GetStartPoint() const override { return m_points.front(); }
    Vector3d GetEndPoint() const override { return m_points.back(); }
    OwnerPtr<ICurve3d> Clone() const override { return NewOwnerPtr<SampledCurve3d>(*this); }
    // With 17 points this is index 8, the sample halfway through the parameter range, which need
    // not be halfway along the length.
    Vector3d GetMiddlePoint() const override { return m_points[m_points.size() / 2]; }

private:
    std::vector<Vector3d> m_points;
};

// The curve runs the way the edge is oriented. A Create call that returns null falls through to
// the sampling at the end, so the result is never null and MakeBody can dereference it unchecked.
std::shared_ptr<const ICurve3d> CurveOfEdge(const TopoDS_Edge& edge) {
    BRepAdaptor_Curve c(edge);
    double t0 = c.FirstParameter(), t1 = c.LastParameter();
    // From here on a reversed edge has t0 greater than t1. The circle and ellipse branches read
    // the direction from that.
    if (edge.Orientation() == TopAbs_REVERSED) std::swap(t0, t1);
    const Vector3d start = V(c.Value(t0).XYZ()), end = V(c.Value(t1).XYZ()), middle = V(c.Value((t0 + t1) / 2).XYZ());
    if (c.GetType() == GeomAbs_Line) {
        if (OwnerPtr<ILine3d> op = ILine3d::Create(start, end)) return std::shared_ptr<const ICurve3d>(op.ReleaseOwnership());
    } else if (c.GetType() == GeomAbs_Circle) {
        const gp_Circ circle = c.Circle();
        // On a full circle the start and end coincide, so three points cannot define it. It is
        // built from centre, axis and start direction instead, with a sweep of 0 to 2 pi.
        if (std::fabs(std::fabs(t1 - t0) - Constants::MATH_2PI) < 1e-9) {
            const gp_Ax2& ax = circle.Position();
            // The sweep passed on is always positive, so a reversed circle gets the opposite axis
            // to keep running in the edge's direction.
            const double sign = t1 > t0 ? 1 : -1;
            if (auto op = IArc3d::Create(V(ax.Location().XYZ()), V(ax.Direction().XYZ()) * sign, start - V(ax.Location().XYZ()),
                                         circle.Radius(), 0, Constants::MATH_2PI, true))
                return std::shared_ptr<const ICurve3d>(op.ReleaseOwnership());
        } else if (auto op = IArc3d::Create(start, end, middle)) {
            return std::shared_ptr<const ICurve3d>(op.ReleaseOwnership());
        }
    } else if (c.GetType() == GeomAbs_Ellipse && t1 > t0) {
        // Only forward edges come here. A reversed elliptical edge has t0 greater than t1 and is
        // sampled as a polyline below.
        const gp_Elips e = c.Ellipse();
        const gp_Ax2& ax = e.Position();
        if (auto op = IEllipse3d::Create(V(ax.Location().XYZ()), V(ax.Direction().XYZ()), V(ax.XDirection().XYZ()),
                                         e.MajorRadius(), e.MinorRadius(), t0, t1, true))
            return std::shared_ptr<const ICurve3d>(op.ReleaseOwnership());
    }
    std::vector<Vector3d> points;
    const int n = 16;
    // Both ends are included: i = 0 gives t0 and i = 16 gives t1, with 15 points evenly spaced in
    // parameter between them.
    for (int i = 0; i <= n; ++i) points.push_back(V(c.Value(t0 + (t1 - t0) * i / n).XYZ()));
    return std::make_shared<SampledCurve3d>(std::move(points));
}

Vector3d CentroidOf(const TopoDS_Shape& face, double* pArea = nullptr) {
    GProp_GProps props;
    BRepGProp::SurfaceProperties(face, props);
    // For surface properties the mass is the area.
    if (pArea) *pArea = props.Mass();
    return V(props.CentreOfMass().XYZ());
}

// Orders by x, then y, then z, and moves on to the next coordinate when two values lie within
// 1e-6. For (1.0000001, 5, 0) and (1, 2, 0) the x values count as equal, so y decides and the
// second point comes first.
bool Before(const Vector3d& a, const Vector3d& b) {
    const double eps = 1e-6;
    if (std::fabs(a.X() - b.X()) > eps) return a.X() < b.X();
    if (std::fabs(a.Y() - b.Y()) > eps) return a.Y() < b.Y();
    return a.Z() < b.Z() - eps;
}

// Gives each name that several pieces share a ":k" per piece, in the order of their points.
void MakeUnique(std::vector<std::wstring>& names, const std::vector<Vector3d>& points) {
    // For example, the names a, b, a at x = 5, 0, 2 become a:2, b, a:1. The numbers follow
    // position, so a new piece with the same name that sorts earlier shifts the numbers behind it.
    std::map<std::wstring, std::vector<size_t>> byName;
    for (size_t i = 0; i < names.size(); ++i) byName[names[i]].push_back(i);
    for (auto& [name, indices] : byName) {
        // A name that occurs once stays bare, without a suffix.
        if (indices.size() < 2) continue;
        // The stable sort keeps pieces whose points compare equal in their incoming order.
        std::stable_sort(indices.begin(), indices.end(), [&](size_t a, size_t b) { return Before(points[a], points[b]); });
        for (size_t k = 0; k < indices.size(); ++k) names[indices[k]] = name + L":" + std::to_wstring(k + 1);
    }
}

}  // namespace

bool ProfileCrosses(const std::vector<std::pair<TopoDS_Edge, ElementId>>& edges) {
    std::vector<Bnd_Box> boxes(edges.size());
    // The boxes serve as a cheap filter, so the costly distance calculation runs only for pairs
    // whose boxes touch.
    for (size_t i = 0; i < edges.size(); ++i) BRepBndLib::Add(edges[i].first, boxes[i]);
    for (size_t i = 0; i < edges.size(); ++i) {
        for (size_t j = i + 1; j < edges.size(); ++j) {
            if (boxes[i].IsOut(boxes[j])) continue;
            // Neighbours meet at their shared end; only others may not touch.
            TopoDS_Vertex a0, a1, b0, b1;
            TopExp::Vertices(edges[i].first, a0, a1);
            TopExp::Vertices(edges[j].first, b0, b1);
            // IsSame compares vertex identity and not position. It recognises neighbours only
            // because FaceLoops stores the edges as the wire holds them, with shared vertices.
            if (a0.IsSame(b0) || a0.IsSame(b1) || a1.IsSame(b0) || a1.IsSame(b1)) continue;
            BRepExtrema_DistShapeShape distance(edges[i].first, edges[j].first);
            if (distance.IsDone() && distance.Value() < 1e-7) return true;
        }
    }
    return false;
}

// IsSame ignores orientation, so a face is found even when the shape holds it reversed. An unknown
// face gives an empty string, which MakeBody replaces with a general name.
std::wstring NamedShape::NameOf(const TopoDS_Shape& face) const {
    for (const auto& [shape, name] : faces)
        if (shape.IsSame(face)) return name;
    return std::wstring();
}

// Returns a null edge for a curve kind it does not handle and for an arc that cannot be built;
// FaceLoops tests for that and names the curve in its error.
TopoDS_Edge MakeEdge(const ICurve3d& curve) {
    if (const auto* pLine = dynamic_cast<const ILine3d*>(&curve))
        return BRepBuilderAPI_MakeEdge(P(pLine->GetStartPoint()), P(pLine->GetEndPoint())).Edge();
    if (const auto* pArc = dynamic_cast<const IArc3d*>(&curve)) {
        if (pArc->IsCircle()) {
            // OCCT runs a circle counterclockwise about its axis, so a clockwise circle needs the
            // opposite normal.
            const Vector3d normal = pArc->IsCounterClockwise() ? pArc->GetNormal() : pArc->GetNormal() * -1.0;
            // The X direction points from the centre to the start point, which puts the closing
            // vertex of the circle at the curve's own start.
            gp_Circ circle(gp_Ax2(P(pArc->GetCenter()), D(normal), D(pArc->GetStartPoint() - pArc->GetCenter())),
                           pArc->GetRadius());
            return BRepBuilderAPI_MakeEdge(circle).Edge();
        }
        // Start, middle and end fix both the plane and the side the arc bulges to. Collinear
        // points leave the builder not done.
        GC_MakeArcOfCircle arc(P(pArc->GetStartPoint()), P(pArc->GetMiddlePoint()), P(pArc->GetEndPoint()));
        if (!arc.IsDone()) return TopoDS_Edge();
        return BRepBuilderAPI_MakeEdge(arc.Value()).Edge();
    }
    if (const auto* pEllipse = dynamic_cast<const IEllipse3d*>(&curve)) {
        Vector3d xAxis = pEllipse->GetMajorAxis();
        double major = pEllipse->GetMajorRadius(), minor = pEllipse->GetMinorRadius(), shift = 0;
        // OCCT's ellipse wants the larger radius first: turn the axes a quarter.
        if (major < minor) {
            xAxis = pEllipse->GetMinorAxis();
            std::swap(major, minor);
            // The new X axis lies a quarter turn ahead of the old one, so each angle measured from
            // it is pi/2 smaller. The point at 90 degrees, on the old minor axis, becomes angle 0.
            shift = -Constants::MATH_PI / 2;
        }
        Handle(Geom_Ellipse) ellipse = new Geom_Ellipse(
            gp_Elips(gp_Ax2(P(pEllipse->GetCenter()), D(pEllipse->GetNormal()), D(xAxis)), major, minor));
        if (pEllipse->IsFullTurn()) return BRepBuilderAPI_MakeEdge(ellipse).Edge();
        double a = pEllipse->GetStartAngle() + shift, b = pEllipse->GetEndAngle() + shift;
        // An ellipse is periodic, so OCCT would read a range from 3 to 1 as running on past 3 to 1
        // + 2 pi and build the complementary arc. Swapping keeps the stretch between the two
        // angles.
        if (a > b) std::swap(a, b);
        return BRepBuilderAPI_MakeEdge(ellipse, a, b).Edge();
    }
    if (const auto* pNurbs = dynamic_cast<const INurbs3d*>(&curve)) {
        const std::vector<Vector3d>& points = pNurbs->GetControlPoints();
        const std::vector<double>& flat = pNurbs->GetKnots();
        // OCCT arrays count from 1, hence the + 1 on each index below.
        TColgp_Array1OfPnt poles(1, static_cast<int>(points.size()));
        TColStd_Array1OfReal weights(1, static_cast<int>(points.size()));
        for (size_t i = 0; i < points.size(); ++i) {
            poles(static_cast<int>(i) + 1) = P(points[i]);
            // A pole without a weight of its own counts as 1, so a curve given without weights
            // becomes an ordinary B-spline.
            weights(static_cast<int>(i) + 1) = i < pNurbs->GetWeights().size() ? pNurbs->GetWeights()[i] : 1.0;
        }
        std::vector<double> knots;
        std::vector<int> mults;
        // OCCT wants distinct knots with multiplicities instead of a flat list. The knots 0 0 0 0
        // 1 1 1 1 become 0 and 1 with multiplicities 4 and 4.
        for (double k : flat) {
            if (!knots.empty() && std::fabs(k - knots.back()) < 1e-12) ++mults.back();
            else knots.push_back(k), mults.push_back(1);
        }
        TColStd_Array1OfReal knotArray(1, static_cast<int>(knots.size()));
        TColStd_Array1OfInteger multArray(1, static_cast<int>(knots.size()));
        for (size_t i = 0; i < knots.size(); ++i) {
            knotArray(static_cast<int>(i) + 1) = knots[i];
            multArray(static_cast<int>(i) + 1) = mults[i];
        }
        // For a non-periodic curve the multiplicities must add up to poles + degree + 1, or the
        // constructor raises an exception. A cubic with 4 poles needs 8.
        Handle(Geom_BSplineCurve) spline = new Geom_BSplineCurve(poles, weights, knotArray, multArray, pNurbs->GetDegree());
        return BRepBuilderAPI_MakeEdge(spline).Edge();
    }
    return TopoDS_Edge();
}

Profile MakeProfile(const IDocument* pDocument, const ElementId& sketchId, double offset, const gp_Trsf* pPlace) {
    Profile profile;
    const IElement* pElement = pDocument ? pDocument->GetElement(sketchId) : nullptr;
    const FamSketch* pSketch = pElement ? pElement->QueryObject<FamSketch>() : nullptr;
    const FamSketchPlane* pPlane = pSketch ? pSketch->GetSketchPlane() : nullptr;
    // A null document, an unknown id, an element that is no sketch and a sketch without a plane
    // all end here with the same error.
    if (!pPlane) {
        profile.error = L"草图不存在";
        return profile;
    }
    std::vector<SketchPolygon> polygons;
    if (pSketch->GetPolygons(polygons) != ESS_Closed) {
        profile.error = L"草图轮廓不封闭";
        return profile;
    }
    const Coordinate3d& cs = pPlane->GetPlane();
    // The offset runs along the normal of the sketch plane: with a vertical normal and an offset
    // of 100 the profile lies 100 higher.
    const Vector3d shift = cs.GetZ() * offset;
    profile.plane = gp_Ax3(P(cs.GetOrigin() + shift), D(cs.GetZ()), D(cs.GetX()));
    if (pPlace) profile.plane.Transform(*pPlace);
    gp_Trsf move;
    move.SetTranslation(gp_Vec(shift.X(), shift.Y(), shift.Z()));
    // PreMultiply puts the placement after the translation, so the curves are first offset along
    // the sketch normal and then placed. The plane above goes through the same two steps in the
    // same order; if they differed, the curves would leave the plane their faces are built on.
    if (pPlace) move.PreMultiply(*pPlace);
    std::vector<ProfileLoop> curveLoops;
    for (const SketchPolygon& polygon : polygons) {
        curveLoops.emplace_back();
        for (const ElementId& id : polygon.curveIds) {
            const auto* pCurve = pDocument->GetElement(id)->QueryObject<FamSketchCurve>();
            OwnerPtr<ICurve3d> opCurve = pCurve ? pCurve->GetCurve().GetCurve3d(pDocument) : nullptr;
            if (opCurve) curveLoops.back().emplace_back(std::shared_ptr<const ICurve3d>(opCurve.ReleaseOwnership()), id);
        }
    }
    FaceLoops(curveLoops, move, profile);
    return profile;
}

// The planar faces of closed loops of curves in the profile's plane, the curves moved first.
void FaceLoops(const std::vector<ProfileLoop>& curveLoops, const gp_Trsf& move, Profile& profile) {
    // The caller must have set profile.plane already, and it must contain the curves as they lie
    // after the move.
    const gp_Pln plane(profile.plane);

    // The probe is one vertex of the loop, used to test whether the loop lies inside another. The
    // depth counts the loops around it.
    struct Loop {
        TopoDS_Wire wire;
        TopoDS_Face face;
        double area = 0;
        gp_Pnt probe;
        int depth = 0;
    };
    std::vector<Loop> loops;
    for (const ProfileLoop& curveLoop : curveLoops) {
        BRepBuilderAPI_MakeWire wire;
        for (const auto& [pCurve, id] : curveLoop) {
            TopoDS_Edge edge = MakeEdge(*pCurve);
            if (edge.IsNull()) {
                profile.error = L"草图曲线" + std::to_wstring(id.AsInt64()) + L"无法用于轮廓";
                return;
            }
            // The true argument copies the geometry, so the move is built into the new edge.
            edge = TopoDS::Edge(BRepBuilderAPI_Transform(edge, move, true).Shape());
            wire.Add(edge);
            // Each edge has to connect to the wire built so far, so curves that are out of order
            // or leave a gap fail here.
            if (!wire.IsDone()) {
                profile.error = L"草图轮廓不封闭";
                return;
            }
            // The wire may have rebuilt the edge to share its neighbour's vertex.
            profile.edges.emplace_back(wire.Edge(), id);
        }
        Loop loop;
        loop.wire = wire.Wire();
        if (!BRep_Tool::IsClosed(loop.wire)) {
            profile.error = L"草图轮廓不封闭";
            return;
        }
        // The Inside flag makes OCCT bound the finite side of the wire whichever way it was drawn,
        // so the area compared below is that of the enclosed region.
        BRepBuilderAPI_MakeFace face(plane, loop.wire, true);
        if (!face.IsDone()) {
            profile.error = L"草图轮廓无法构成面";
            return;
        }
        loop.face = face.Face();
        CentroidOf(loop.face, &loop.area);
        TopExp_Explorer vertex(loop.wire, TopAbs_VERTEX);
        loop.probe = BRep_Tool::Pnt(TopoDS::Vertex(vertex.Current()));
        loops.push_back(loop);
    }
    // This has to come before the nesting test. One probe point can stand for a whole loop only
    // when no two loops cross.
    if (ProfileCrosses(profile.edges)) {
        profile.error = L"草图轮廓自相交";
        return;
    }
    // A loop inside an odd number of others is a hole of the smallest loop around it.
    for (Loop& inner : loops)
        for (const Loop& outer : loops)
            if (&inner != &outer && outer.area > inner.area &&
                BRepClass_FaceClassifier(outer.face, inner.probe, 1e-7).State() == TopAbs_IN)
                ++inner.depth;
    // Three nested squares have depths 0, 1 and 2. The first becomes a face with the second as its
    // hole, and the third becomes a separate face inside that hole.
    TopoDS_Compound compound;
    BRep_Builder builder;
    builder.MakeCompound(compound);
    int faceCount = 0;
    TopoDS_Face single;
    for (const Loop& outer : loops) {
        if (outer.depth % 2) continue;
        BRepBuilderAPI_MakeFace face(plane, outer.wire, true);
        // A hole is exactly one level deeper than its outer loop. A loop at depth 3 also lies
        // inside the one at depth 0, but the depth test leaves it to the loop at depth 2.
        for (const Loop& hole : loops)
            if (hole.depth == outer.depth + 1 && hole.area < outer.area &&
                BRepClass_FaceClassifier(outer.face, hole.probe, 1e-7).State() == TopAbs_IN)
                face.Add(hole.wire);
        ShapeFix_Face fix(face.Face());
        // Hole wires must run opposite to the outer wire, and the loops arrive in whatever
        // direction they were drawn. This turns them as needed.
        fix.FixOrientation();
        single = fix.Face();
        builder.Add(compound, single);
        ++faceCount;
    }
    // One face is handed over bare and several as a compound. Without loops the result is an empty
    // compound, not a null shape.
    if (faceCount == 1) profile.faces = single;
    else profile.faces = compound;
}

// Only children that are groups contribute curves. Each curve carries the node id of its child,
// not the id of a document element.
ProfileLoop InstanceCurves(const IGraphicsElementShape& shape) {
    ProfileLoop curves;
    auto add = [&curves](OwnerPtr<ICurve3d> opCurve, const ElementId& id) {
        if (opCurve) curves.emplace_back(std::shared_ptr<const ICurve3d>(opCurve.ReleaseOwnership()), id);
    };
    for (const IGraphicsNode* pChild : shape.GetChildren()) {
        const ElementId id(pChild->GetGraphicsNodeId().AsInt64());
        const auto* pGroup = pChild->QueryObject<IGraphicsGroupBase>();
        // Curves are collected by kind, first general curves, then lines, then arcs. Neighbours in
        // the list therefore need not touch, and MakeInstanceProfile has to chain them.
        for (const IGraphicsCurve3d* pNode : pGroup ? pGroup->CollectNodesOf<IGraphicsCurve3d>() : std::vector<const IGraphicsCurve3d*>())
            if (pNode->GetCurve()) add(pNode->GetCurve()->Clone(), id);
        for (const IGraphicsLine* pNode : pGroup ? pGroup->CollectNodesOf<IGraphicsLine>() : std::vector<const IGraphicsLine*>())
            add(pNode->GetGeometry(), id);
        // The arc is rebuilt from its ends and the point at half its sweep, which settles the side
        // it bulges to.
        for (const IGraphicsArc* pNode : pGroup ? pGroup->CollectNodesOf<IGraphicsArc>() : std::vector<const IGraphicsArc*>())
            add(IArc3d::Create(pNode->GetStartPoint(), pNode->GetEndPoint(), pNode->GetPointAt(pNode->GetSweepAngle() / 2)), id);
    }
    return curves;
}

Profile MakeInstanceProfile(const IDocument* pDocument, const ElementId& instanceId) {
    Profile profile;
    const IElement* pElement = pDocument ? pDocument->GetElement(instanceId) : nullptr;
    const auto* pInstance = pElement ? pElement->QueryObject<IInstance>() : nullptr;
    const IGraphicsElementShape* pShape = pInstance ? pInstance->GetElementModelShape() : nullptr;
    if (!pShape) {
        profile.error = L"轮廓族实例不存在";
        return profile;
    }
    const Coordinate3d& cs = pInstance->GetCoordinateSystem();
    profile.plane = gp_Ax3(P(cs.GetOrigin()), D(cs.GetZ()), D(cs.GetX()));
    const ProfileLoop curves = InstanceCurves(*pShape);
    if (curves.empty()) {
        profile.error = L"轮廓族没有轮廓线";
        return profile;
    }
    // Chained end to end into loops.
    auto meets = [](const Vector3d& a, const Vector3d& b) { return (a - b).Length() <= Constants::LENGTH_EPS; };
    std::vector<ProfileLoop> loops;
    std::vector<bool> used(curves.size(), false);
    // Each unused curve starts a loop, which then grows by the first unused curve that touches its
    // open end.
    for (size_t first = 0; first < curves.size(); ++first) {
        if (used[first]) continue;
        used[first] = true;
        loops.push_back({curves[first]});
        const Vector3d start = curves[first].first->GetStartPoint();
        Vector3d end = curves[first].first->GetEndPoint();
        // A curve that closes on itself, such as a circle, is a complete loop and skips the
        // search.
        for (bool found = !meets(start, end); found;) {
            found = false;
            for (size_t i = 0; i < curves.size() && !found; ++i) {
                if (used[i]) continue;
                const ICurve3d& next = *curves[i].first;
                if (!meets(next.GetStartPoint(), end) && !meets(next.GetEndPoint(), end)) continue;
                used[i] = found = true;
                loops.back().push_back(curves[i]);
                // A curve may be stored against the direction of the chain, so the open end moves
                // to whichever end does not meet the current one. The curve itself is not
                // reversed.
                end = meets(next.GetStartPoint(), end) ? next.GetEndPoint() : next.GetStartPoint();
            }
            // Stopping at closure keeps another curve that touches the same point out of this
            // loop. A chain that runs out of curves is still passed on, and FaceLoops reports it
            // as not closed.
            if (meets(start, end)) break;
        }
    }
    // The move is the identity, so the curves are used where the instance's shape has them.
    FaceLoops(loops, gp_Trsf(), profile);
    return profile;
}

// The name table is taken by value. The result carries the extended copy on success and the table
// as it came in on failure, so a failed build adds no names.
FamForm::Built MakeBody(const NamedShape& named, TopologyNames names, const ElementId& ownerId) {
    FamForm::Built built;
    built.names = names;
    if (named.shape.IsNull()) {
        built.error = L"形体为空";
        return built;
    }
    if (!BRepCheck_Analyzer(named.shape).IsValid()) {
        built.error = L"形体无效";
        return built;
    }
    GProp_GProps props;
    BRepGProp::VolumeProperties(named.shape, props);
    // The negated comparison also rejects a volume that is not a number. The absolute value is
    // needed because a solid with inward-facing orientation has a negative volume.
    if (!(std::fabs(props.Mass()) > 1e-12)) {
        built.error = L"形体体积为零";
        return built;
    }
    auto pData = std::make_shared<FormBody::Data>();
    pData->shape = named.shape;
    pData->volume = std::fabs(props.Mass());
    pData->box = BoxOf(named.shape);

    // The map holds each face once and counts from 1, while the vectors filled from it count from
    // 0. That is the reason for the - 1 and + 1 further down.
    TopTools_IndexedMapOfShape faceMap;
    TopExp::MapShapes(named.shape, TopAbs_FACE, faceMap);
    std::vector<std::wstring> faceNames;
    std::vector<Vector3d> centroids;
    std::vector<double> areas;
    for (int i = 1; i <= faceMap.Extent(); ++i) {
        std::wstring name = named.NameOf(faceMap(i));
        // Faces without a name share this one, and MakeUnique then numbers them if there are
        // several.
        faceNames.push_back(name.empty() ? L"face" : name);
        double area = 0;
        centroids.push_back(CentroidOf(faceMap(i), &area));
        areas.push_back(area);
    }
    MakeUnique(faceNames, centroids);

    // Faces in node-id order.
    std::vector<int> order;
    for (int i = 0; i < faceMap.Extent(); ++i) order.push_back(i);
    std::vector<GraphicsNodeId> faceIds;
    for (const std::wstring& name : faceNames) faceIds.push_back(names.Add(name));
    // Faces are listed by id, so their order in the body does not depend on the order in which
    // OCCT walks the shape.
    std::sort(order.begin(), order.end(), [&](int a, int b) { return faceIds[a] < faceIds[b]; });

    // Edges, named by the faces on either side.
    TopTools_IndexedDataMapOfShapeListOfShape edgeFaces;
    TopExp::MapShapesAndAncestors(named.shape, TopAbs_EDGE, TopAbs_FACE, edgeFaces);
    std::vector<std::wstring> edgeNames;
    std::vector<std::shared_ptr<const ICurve3d>> edgeCurves;
    std::vector<Vector3d> middles;
    for (int i = 1; i <= edgeFaces.Extent(); ++i) {
        std::vector<std::wstring> sides;
        for (const TopoDS_Shape& face : edgeFaces(i)) sides.push_back(faceNames[faceMap.FindIndex(face) - 1]);
        // Sorting makes the edge name independent of which face comes first: faces top and side
        // give edge:side|top either way.
        std::sort(sides.begin(), sides.end());
        // The seam of a cylinder has the same face on both sides, and the name should mention that
        // face once.
        sides.erase(std::unique(sides.begin(), sides.end()), sides.end());
        std::wstring name = L"edge:";
        for (size_t k = 0; k < sides.size(); ++k) name += (k ? L"|" : L"") + sides[k];
        edgeNames.push_back(name);
        edgeCurves.push_back(CurveOfEdge(TopoDS::Edge(edgeFaces.FindKey(i))));
        middles.push_back(edgeCurves.back()->GetMiddlePoint());
    }
    // Two faces can meet in several edges, which then share a name and are told apart by their
    // middle points.
    MakeUnique(edgeNames, middles);
    std::vector<GraphicsNodeId> edgeIds;
    for (const std::wstring& name : edgeNames) edgeIds.push_back(names.Add(name));

    OwnerPtr<IGraphicsBRepBody> opBody = IGraphicsBRepBody::Create();
    opBody->SetGraphicsNodeId(TopologyNames::BodyNodeId);
    std::vector<std::shared_ptr<const IGraphicsBRepEdge>> edgeNodes;
    for (size_t i = 0; i < edgeNames.size(); ++i) {
        pData->edges.push_back({edgeIds[i], edgeNames[i], edgeCurves[i]});
        auto pEdge = std::make_shared<IGraphicsBRepEdge>(edgeCurves[i]->Clone());
        pEdge->SetGraphicsNodeId(edgeIds[i]);
        pEdge->SetOwnerElementId(ownerId);
        edgeNodes.push_back(pEdge);
    }
    // Only the records are sorted. The vectors edgeIds and edgeNodes must stay in map order,
    // because the face loop below indexes them through edgeFaces.
    std::sort(pData->edges.begin(), pData->edges.end(),
              [](const FormBody::Edge& a, const FormBody::Edge& b) { return a.id < b.id; });
    for (int i : order) {
        const TopoDS_Face face = TopoDS::Face(faceMap(i + 1));
        FormBody::Face record;
        record.id = faceIds[i];
        record.name = faceNames[i];
        record.centroid = centroids[i];
        record.area = areas[i];
        record.box = BoxOf(face);
        auto pSurface = std::make_shared<FaceSurface>(face);
        record.surfaceType = pSurface->GetSurfaceType();
        const bool reversed = face.Orientation() == TopAbs_REVERSED;
        Vector2d uv(0, 0);
        if (record.IsPlanar()) {
            const Vector2d lo = pSurface->GetMinUV(), hi = pSurface->GetMaxUV();
            // A plane has the same normal everywhere, so the centre of the bounds serves as well
            // as any other point.
            uv = Vector2d((lo.X() + hi.X()) / 2, (lo.Y() + hi.Y()) / 2);
        }
        // The surface normal ignores the face's orientation, so it is turned round here for a
        // reversed face.
        record.normal = pSurface->GetNormal(uv) * (reversed ? -1.0 : 1.0);
        std::vector<std::shared_ptr<const IGraphicsBRepEdge>> faceEdges;
        for (TopExp_Explorer e(face, TopAbs_EDGE); e.More(); e.Next()) {
            const int index = edgeFaces.FindIndex(e.Current()) - 1;
            // The explorer visits a seam edge twice, once in each direction. The id is recorded
            // once.
            if (index < 0 || std::find(record.edgeIds.begin(), record.edgeIds.end(), edgeIds[index]) != record.edgeIds.end())
                continue;
            record.edgeIds.push_back(edgeIds[index]);
            faceEdges.push_back(edgeNodes[index]);
        }
        OwnerPtr<IGraphicsBRepFace> opFace =
            IGraphicsBRepFace::CreateGeneral(pSurface, reversed, record.centroid, record.box, faceEdges, ownerId);
        opFace->SetGraphicsNodeId(record.id);
        opBody->AddChild(std::move(opFace));
        // The records, shapes and named faces are appended together and must keep equal indices,
        // since GetFaceMesh finds a mesh by the position of its face.
        pData->faces.push_back(record);
        pData->faceShapes.push_back(face);
        pData->named.faces.emplace_back(face, record.name);
    }
    for (size_t i = 0; i < edgeNodes.size(); ++i) opBody->AddChild(edgeNodes[i]->Clone());
    pData->named.shape = named.shape;
    pData->pBody = std::shared_ptr<const IGraphicsBRepBody>(opBody.ReleaseOwnership());
    built.pBody = std::make_shared<FormBody>(pData);
    built.names = names;
    return built;
}

// ---- FormBody ----

double FormBody::GetVolume() const { return m_pData->volume; }
const Box3d& FormBody::GetBox() const { return m_pData->box; }
const std::vector<FormBody::Face>& FormBody::GetFaces() const { return m_pData->faces; }
const std::vector<FormBody::Edge>& FormBody::GetEdges() const { return m_pData->edges; }
const IGraphicsBRepBody* FormBody::GetGraphicsBRepBody() const { return m_pData->pBody.get(); }
// This becomes true once meshing has been attempted, even if the attempt failed.
bool FormBody::IsMeshed() const { return m_pData->meshed; }

// The pointer refers into the shared data and must not outlive it. An unknown id gives null.
const FormBody::Face* FormBody::FindFace(const GraphicsNodeId& id) const {
    for (const Face& face : m_pData->faces)
        if (face.id == id) return &face;
    return nullptr;
}

// The name must include any suffix given by MakeUnique, so a bare name does not find face:1.
const FormBody::Face* FormBody::FindFaceByName(const std::wstring& name) const {
    for (const Face& face : m_pData->faces)
        if (face.name == name) return &face;
    return nullptr;
}

const FormBody::Edge* FormBody::FindEdge(const GraphicsNodeId& id) const {
    for (const Edge& edge : m_pData->edges)
        if (edge.id == id) return &edge;
    return nullptr;
}

const FormBody::Mesh* FormBody::GetFaceMesh(const GraphicsNodeId& id) const {
    const Data& data = *m_pData;
    if (!data.meshed) {
        // Set before the work starts, so a failed meshing is not repeated: later calls find no
        // meshes and return null.
        data.meshed = true;
        try {
            // A deflection of a thousandth of the body's size.
            const double size = std::max(data.box.GetSize().Length(), 1.0);
            // The deflection is absolute: a box diagonal of 2000 gives 2, and diagonals below 1
            // give 0.001. The last argument limits the angle between neighbouring segments to 0.5
            // radians.
            BRepMesh_IncrementalMesh mesh(data.shape, size * 1e-3, false, 0.5);
            for (const TopoDS_Face& face : data.faceShapes) {
                Mesh m;
                TopLoc_Location location;
                Handle(Poly_Triangulation) triangulation = BRep_Tool::Triangulation(face, location);
                if (!triangulation.IsNull()) {
                    // Triangulation nodes are stored without the face's location, which has to be
                    // applied to bring them into the body's coordinates.
                    const gp_Trsf trsf = location.Transformation();
                    for (int i = 1; i <= triangulation->NbNodes(); ++i)
                        m.points.push_back(V(triangulation->Node(i).Transformed(trsf).XYZ()));
                    const bool reversed = face.Orientation() == TopAbs_REVERSED;
                    for (int i = 1; i <= triangulation->NbTriangles(); ++i) {
                        int a, b, c;
                        triangulation->Triangle(i).Get(a, b, c);
                        // Triangles are wound for the surface, so a reversed face needs the
                        // opposite winding. Triangle 1 2 3 is then stored as 0 2 1, counting from
                        // 0.
                        if (reversed) std::swap(b, c);
                        m.triangles.insert(m.triangles.end(), {a - 1, b - 1, c - 1});
                    }
                }
                // A face without a triangulation still adds an empty mesh, or the meshes after it
                // would belong to the wrong faces.
                data.meshes.push_back(std::move(m));
            }
        } catch (const Standard_Failure&) {
            // A failure part way through discards the meshes already gathered, so a body has
            // either a mesh entry for each face or none.
            data.meshes.clear();
        }
    }
    for (size_t i = 0; i < data.faces.size() && i < data.meshes.size(); ++i)
        if (data.faces[i].id == id) return &data.meshes[i];
    return nullptr;
}

}  // namespace tfam
