/*
 * Translates the constraints and driving dimensions of a document or sketch into a system for the
 * slvs library, solves it and writes the result back. SolveConstraints drives the order: Build
 * fills the System, Solve computes new values, Check measures the constraints at them, and Apply
 * changes the elements only when that check passes. Entities are made on demand and kept per
 * element or face, so constraints naming the same geometry share its unknowns. The starting values
 * stay beside the solved ones, because holding a point and detecting movement both compare the
 * two.
 */
#include "SolverSystem.h"

// The library's header uses memset without including its header.
#include <cstring>

#include <slvs.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>

#include "SolverGeometry.h"
#include "tfam/Constraint.h"
#include "tfam/Dimension.h"
#include "vexa/Document.h"
#include "vexa/ReferenceElements.h"

namespace tfam {

using namespace vexa;

namespace {

// Slvs_Solve is called for kFree alone: parameters of that group are its unknowns, and those of
// kFixed are taken as given.
constexpr Slvs_hGroup kFixed = 1;
constexpr Slvs_hGroup kFree = 2;
// A constraint holds when its residual (millimetres, or sines and cosines) is below these.
constexpr double kLengthTolerance = 1e-6;
constexpr double kRatioTolerance = 1e-9;
// Apply leaves alone what shifted by no more than this, so rounding in the solver does not count
// as a change.
constexpr double kMoved = 1e-9;

// The axes u, v and n are plain values, not unknowns, since no plane turns during a solve. The
// value origin0 is where the plane stood when it was built, while the handle origin leads to its
// starting and solved positions.
struct PlaneEntity {
    Slvs_hEntity workplane = 0;
    Slvs_hEntity normal = 0;
    Slvs_hEntity origin = 0;
    Vector3d origin0, u, v, n;
    bool free = false;
};

/*! A curve element as the system sees it: a straight line (a segment) or an arc in its plane
    (slvs arcs turn counter-clockwise, so a clockwise one is made from its end), with free points;
    any other curve (a circle, an ellipse, a NURBS curve, an arc in space) keeps its points fixed. */
struct LineEntity {
    enum class Shape { Line, Arc, Fixed } shape = Shape::Fixed;
    Slvs_hEntity line = 0;  // the segment of a straight line
    Slvs_hEntity start = 0;
    Slvs_hEntity end = 0;
    Slvs_hEntity center = 0;  // 0 for a curve without
    ElementId planeId;  // the plane element of a curve on a plane
    Slvs_hEntity workplane = SLVS_FREE_IN_3D;
    bool counterClockwise = true;
};

// A face its owner moves by an offset along the normal.
struct CapEntity {
    PlaneEntity plane;
    // Kept after the build because Apply needs its setOffset and the offset the face started from.
    SolverGeometryAdapters::View view;
    ElementId owner;
};

// A reference as the system sees it.
struct Entity {
    enum class Kind { None, Plane, Point, Line } kind = Kind::None;
    Slvs_hEntity h = 0;  // the workplane, point or line
    // Points into the System's plane or cap map. A std::map keeps its nodes in place as more are
    // inserted, so the pointer outlives later EntityFor calls.
    const PlaneEntity* pPlane = nullptr;
};

// Handles of parameters, entities and constraints are their index in the matching vector plus one,
// which leaves 0 to mean none. Nothing may therefore be removed or reordered once added. Check,
// Apply and the Solved functions read m_solved and need a Solve before them.
class System {
public:
    explicit System(IDocument* pDocument) : m_pDocument(pDocument) {}

    // Reference adapters, by element kind: reference planes and levels, model and reference lines.
    Entity EntityFor(const DimensionReference& r, std::wstring& lost) {
        const IElement* pElement = m_pDocument->GetElement(r.elementId);
        if (!pElement) {
            lost = L"图元 " + std::to_wstring(r.elementId.AsInt64()) + L" 已不存在";
            return Entity();
        }
        SolverGeometryAdapters::View view;
        // Asked before ResolveReference, which would also turn a cap into a plane but lose that
        // its owner can move it. Past this block a plane result means that the element itself is
        // the plane.
        if (ViewOfReference(m_pDocument, r, view)) {
            if (!view.isCap)
                return EntityFor({view.substitute.GetElementId(), view.substitute.GetGraphicsNodeIdPath(),
                                  view.substitute.GetReferenceType()},
                                 lost);
            const PlaneEntity& cap = Cap(r, view);
            return {Entity::Kind::Plane, cap.workplane, &cap};
        }
        ResolvedGeometry g;
        if (!ResolveReference(m_pDocument, r, g)) {
            lost = L"图元 " + std::to_wstring(r.elementId.AsInt64()) + L" 的参照无法求解";
            return Entity();
        }
        if (g.kind == ResolvedGeometry::Kind::Plane) {
            const PlaneEntity& plane = Plane(*pElement);
            return {Entity::Kind::Plane, plane.workplane, &plane};
        }
        const LineEntity* pLine = Line(*pElement);
        // ResolveReference has shown that the geometry can be read; this asks whether the system
        // also has entities for it. A line reference needs a segment, while a point reference can
        // do without.
        if (!pLine || (g.kind == ResolvedGeometry::Kind::Line && !pLine->line)) {
            lost = L"图元 " + std::to_wstring(r.elementId.AsInt64()) + L" 不是直线";
            return Entity();
        }
        if (g.kind == ResolvedGeometry::Kind::Line) return {Entity::Kind::Line, pLine->line, nullptr};
        int point = r.referenceType;
        if (r.ids.size() == 1 && r.ids[0] == ElementCurve::StartNodeId) point = GNRT_StartPoint;
        else if (r.ids.size() == 1 && r.ids[0] == ElementCurve::EndNodeId) point = GNRT_EndPoint;
        else if (r.ids.size() == 1 && r.ids[0] == ElementCurve::CenterNodeId) point = GNRT_CenterPoint;
        // Both ends have handles for whatever Line returns, but the center handle is 0 for a curve
        // without one.
        const Slvs_hEntity h = point == GNRT_StartPoint ? pLine->start : point == GNRT_EndPoint ? pLine->end : pLine->center;
        if (!h) {
            lost = L"图元 " + std::to_wstring(r.elementId.AsInt64()) + L" 的参照无法求解";
            return Entity();
        }
        return {Entity::Kind::Point, h, nullptr};
    }

    // Adds a constraint that belongs to an element (invalid for the system's own).
    void Add(const ElementId& owner, int type, Slvs_hEntity workplane, double value, Slvs_hEntity ptA, Slvs_hEntity ptB,
             Slvs_hEntity entityA, Slvs_hEntity entityB) {
        // The owner is pushed in step with the constraint, so handle h has its owner at index h -
        // 1. Solve and Check depend on that to name the elements behind a failure.
        const Slvs_hConstraint h = static_cast<Slvs_hConstraint>(m_constraints.size() + 1);
        m_constraints.push_back(Slvs_MakeConstraint(h, kFree, type, workplane, value, ptA, ptB, entityA, entityB));
        m_owners.push_back(owner);
    }

    // Neither entity may be of kind None, since the last branch would take it for a line or a
    // point; Build returns before that can happen. The side is read from the starting positions,
    // not from the value.
    void AddDistance(const ElementId& owner, const Entity& a, const Entity& b, double value) {
        using K = Entity::Kind;
        if (a.kind == K::Plane && b.kind == K::Plane) {
            // Signed, so that the planes keep their order.
            const double side = (Position(b.pPlane->origin) - Position(a.pPlane->origin)).Dot(a.pPlane->n);
            // With a at z 0 facing up, b at z -300 and a value of 500, the side is -300 and the
            // constraint asks for -500. Plane b then moves down to z -500 instead of crossing to
            // +500. A plane starting exactly on the other goes to the positive side.
            Add(owner, SLVS_C_PT_PLANE_DISTANCE, SLVS_FREE_IN_3D, side < 0 ? -value : value, b.pPlane->origin, 0, a.h, 0);
        } else if (a.kind == K::Plane || b.kind == K::Plane) {
            const Entity& plane = a.kind == K::Plane ? a : b;
            const Entity& other = a.kind == K::Plane ? b : a;
            const Slvs_hEntity p = other.kind == K::Line ? LineStart(other.h) : other.h;
            // For a line the start alone picks the side, and both ends get the same sign. A line
            // that crosses the plane is thus pulled wholly to the side of its start.
            const double side = (Position(p) - Position(plane.pPlane->origin)).Dot(plane.pPlane->n);
            Add(owner, SLVS_C_PT_PLANE_DISTANCE, SLVS_FREE_IN_3D, side < 0 ? -value : value, p, 0, plane.h, 0);
            // A line keeps the distance at both ends, so that it stays parallel to the plane.
            if (other.kind == K::Line)
                Add(owner, SLVS_C_PT_PLANE_DISTANCE, SLVS_FREE_IN_3D, side < 0 ? -value : value, LineEnd(other.h), 0,
                    plane.h, 0);
        } else if (a.kind == K::Point && b.kind == K::Point) {
            // Point distances carry no sign, so this fixes how far apart the points are but not in
            // which direction.
            Add(owner, SLVS_C_PT_PT_DISTANCE, SLVS_FREE_IN_3D, value, a.h, b.h, 0, 0);
        } else {
            const Entity& line = a.kind == K::Line ? a : b;
            const Entity& other = a.kind == K::Line ? b : a;
            // When both are lines, a is the one measured to and the ends of b are the points.
            const Slvs_hEntity p = other.kind == K::Point ? other.h : LineStart(other.h);
            Add(owner, SLVS_C_PT_LINE_DISTANCE, SLVS_FREE_IN_3D, value, p, 0, line.h, 0);
            // Between two lines both ends keep the distance, so that the lines stay parallel.
            if (other.kind == K::Line) Add(owner, SLVS_C_PT_LINE_DISTANCE, SLVS_FREE_IN_3D, value, LineEnd(other.h), 0, line.h, 0);
        }
    }

    // Equal distances along a chain of planes or of points.
    bool AddEqualChain(const ElementId& owner, const std::vector<Entity>& chain) {
        std::vector<Slvs_hEntity> points;
        // True for an empty chain as well, and the plane branch then reads chain[0], so the chain
        // must not be empty. Build passes at least three entities.
        const bool planes = std::all_of(chain.begin(), chain.end(), [](const Entity& e) { return e.kind == Entity::Kind::Plane; });
        const bool pointsOnly = std::all_of(chain.begin(), chain.end(), [](const Entity& e) { return e.kind == Entity::Kind::Point; });
        if (!planes && !pointsOnly) return false;
        if (planes) {
            // Each plane's foot on one line along the first normal: the chain's distances lie on it.
            const Vector3d n = chain[0].pPlane->n;
            const Vector3d base = chain[0].pPlane->origin0;
            // The axis is made of fixed parameters: it stays where the first plane stood, even if
            // that plane moves along it.
            const Slvs_hEntity axis = FixedLine(base, base + n);
            for (const Entity& e : chain) {
                // The foot starts where the plane cuts the axis. Planes at 0, 1000 and 2500 along
                // the normal give feet at these distances, so the added points agree with the
                // starting geometry.
                const Vector3d foot = base + n * (Position(e.pPlane->origin) - base).Dot(n);
                const Slvs_hEntity q = Point3d(kFree, foot);
                // The foot has three unknowns: the plane takes one and the axis the other two, so
                // it adds no freedom and simply follows its plane. These helpers have no owner, so
                // only the equal lengths below are reported under the dimension.
                Add(ElementId(), SLVS_C_PT_IN_PLANE, SLVS_FREE_IN_3D, 0, q, 0, e.h, 0);
                Add(ElementId(), SLVS_C_PT_ON_LINE, SLVS_FREE_IN_3D, 0, q, 0, axis, 0);
                points.push_back(q);
            }
        } else {
            for (const Entity& e : chain) points.push_back(e.h);
        }
        std::vector<Slvs_hEntity> segments;
        // Four points give three segments and two equalities, each segment being tied to the next.
        // If planes at 0, 1000 and 2500 have their outer two held, the middle one goes to 1250.
        for (size_t i = 0; i + 1 < points.size(); ++i) segments.push_back(Segment(kFree, points[i], points[i + 1]));
        for (size_t i = 0; i + 1 < segments.size(); ++i)
            Add(owner, SLVS_C_EQUAL_LENGTH_LINES, SLVS_FREE_IN_3D, 0, 0, 0, segments[i], segments[i + 1]);
        return true;
    }

    // A point (or each end of a line) held in a plane.
    bool AddInPlane(const ElementId& owner, const Entity& plane, const Entity& other) {
        // Nothing has been added when this returns false, so a caller may try again with the two
        // entities swapped.
        if (plane.kind != Entity::Kind::Plane) return false;
        if (other.kind == Entity::Kind::Point) {
            Add(owner, SLVS_C_PT_IN_PLANE, SLVS_FREE_IN_3D, 0, other.h, 0, plane.h, 0);
        } else if (other.kind == Entity::Kind::Line) {
            Add(owner, SLVS_C_PT_IN_PLANE, SLVS_FREE_IN_3D, 0, LineStart(other.h), 0, plane.h, 0);
            Add(owner, SLVS_C_PT_IN_PLANE, SLVS_FREE_IN_3D, 0, LineEnd(other.h), 0, plane.h, 0);
        } else if (other.kind == Entity::Kind::Plane) {
            // The origin is enough for a parallel plane, as neither plane can turn.
            Add(owner, SLVS_C_PT_IN_PLANE, SLVS_FREE_IN_3D, 0, other.pPlane->origin, 0, plane.h, 0);
        } else {
            return false;
        }
        return true;
    }

    // Keeps the point at its starting parameters. Holds checks the same thing by comparing its
    // solved position with its starting one.
    void HoldWhereItIs(Slvs_hEntity point) { Add(ElementId(), SLVS_C_WHERE_DRAGGED, SLVS_FREE_IN_3D, 0, point, 0, 0, 0); }
    // A plane that is not free needs no constraint, as its parameters are in the fixed group
    // already. A line is held by both ends, which fixes its length too.
    void HoldEntity(const Entity& e) {
        if (e.kind == Entity::Kind::Point) HoldWhereItIs(e.h);
        else if (e.kind == Entity::Kind::Line) {
            HoldWhereItIs(LineStart(e.h));
            HoldWhereItIs(LineEnd(e.h));
        } else if (e.kind == Entity::Kind::Plane && e.pPlane->free) {
            HoldWhereItIs(e.pPlane->origin);
        }
    }

    // Includes the constraints without an owner, such as the track of a free plane, so it can
    // exceed the number of constraint elements.
    size_t ConstraintCount() const { return m_constraints.size(); }
    // Counts parameters before constraints are taken off: a free plane counts three here, though
    // its track leaves it one direction.
    int UnknownCount() const {
        return static_cast<int>(std::count_if(m_params.begin(), m_params.end(), [](const Slvs_Param& p) { return p.group == kFree; }));
    }

    // Solves; false with the slvs result when it did not converge or had too many unknowns.
    int Solve(bool calculateFaileds, std::vector<ElementId>& failed, int& dof) {
        // The library writes its results into the array it is given. Solving on a copy keeps
        // m_params at the starting values, which Position and a later run on a copied System rely
        // on.
        m_solved = m_params;
        std::vector<Slvs_hConstraint> failedHandles(m_constraints.size() + 1);
        Slvs_System sys = {};
        sys.param = m_solved.data();
        sys.params = static_cast<int>(m_solved.size());
        sys.entity = m_entities.data();
        sys.entities = static_cast<int>(m_entities.size());
        sys.constraint = m_constraints.data();
        sys.constraints = static_cast<int>(m_constraints.size());
        sys.failed = failedHandles.data();
        // This is the capacity on the way in and the number of failed handles on the way out. One
        // slot per constraint and one to spare hold any list the library can return.
        sys.faileds = static_cast<int>(failedHandles.size());
        sys.calculateFaileds = calculateFaileds ? 1 : 0;
        Slvs_Solve(&sys, kFree);
        dof = sys.dof;
        for (int i = 0; i < sys.faileds && calculateFaileds; ++i) {
            // A handle of 0 would wrap to a huge index and be dropped by the bounds test.
            // Constraints of the system's own have an invalid owner and are dropped too.
            const size_t index = failedHandles[i] - 1;
            if (index < m_owners.size() && m_owners[index].IsValid()) failed.push_back(m_owners[index]);
        }
        return sys.result;
    }

    // The owners of the constraints that do not hold at the solved values; the system's own count as invalid ids.
    bool Check(std::vector<ElementId>& violated) const {
        // Tracked apart from the list, because a constraint without an owner can fail and leave
        // the list empty.
        bool all = true;
        for (size_t i = 0; i < m_constraints.size(); ++i) {
            if (Holds(m_constraints[i])) continue;
            all = false;
            if (m_owners[i].IsValid()) violated.push_back(m_owners[i]);
        }
        // One element can own several constraints, such as the two ends of a line at a distance,
        // and is to be named once.
        std::sort(violated.begin(), violated.end());
        violated.erase(std::unique(violated.begin(), violated.end()), violated.end());
        return all;
    }

    // Writes the solved positions; the elements moved.
    std::vector<ElementId> Apply() {
        std::vector<ElementId> moved;
        for (auto& p : m_planes) {
            // Fixed planes and levels are in the same map but have no unknowns to write back.
            if (!p.second.free) continue;
            auto* pPlane = dynamic_cast<IReferencePlane*>(m_pDocument->GetElement(p.first));
            const Vector3d origin = Solved(p.second.origin);
            if (!pPlane || (origin - pPlane->GetOrigin()).Length() <= kMoved) continue;
            pPlane->SetOrigin(origin);
            moved.push_back(p.first);
        }
        for (auto& c : m_caps) {
            const PlaneEntity& plane = c.second.plane;
            // Only the part along the normal matters, since the owner is moved by an offset.
            const double shift = (Solved(plane.origin) - plane.origin0).Dot(plane.n);
            if (std::fabs(shift) <= kMoved || !c.second.view.setOffset) continue;
            // The owner is given the new offset, not the change: a face at 200 that shifted by 50
            // gets 250. If it refuses, the element is not reported as moved.
            if (!c.second.view.setOffset(m_pDocument, c.second.view.offset + shift)) continue;
            moved.push_back(c.second.owner);
        }
        for (auto& l : m_lines) {
            const LineEntity& e = l.second;
            if (e.shape == LineEntity::Shape::Fixed) continue;
            // A handle of 0 is a missing point and never counts as moved. Positions are compared
            // in space, so a curve on a plane that moved counts as moved even if its own u and v
            // stayed the same.
            auto movedBy = [this](Slvs_hEntity h) { return h && (Solved(h) - Position(h)).Length() > kMoved; };
            if (!movedBy(e.start) && !movedBy(e.end) && !movedBy(e.center)) continue;
            ElementCurve curve;
            if (e.shape == LineEntity::Shape::Arc) {
                // Built from the element's own start, end and sense of turning, so the swap made
                // for the library in Line does not reach the document.
                OwnerPtr<IArc2d> op = IArc2d::Create(Solved2d(e.center), Solved2d(e.start), Solved2d(e.end), e.counterClockwise);
                if (!op) continue;
                curve = ElementCurve(e.planeId, std::move(op));
            } else if (e.workplane != SLVS_FREE_IN_3D) {
                // A curve on a plane is written back in that plane's u and v and keeps its plane
                // id, so it stays a plane curve and does not become one in space.
                OwnerPtr<ILine2d> op = ILine2d::Create(Solved2d(e.start), Solved2d(e.end));
                if (!op) continue;
                curve = ElementCurve(e.planeId, std::move(op));
            } else {
                OwnerPtr<ILine3d> op = ILine3d::Create(Solved(e.start), Solved(e.end));
                if (!op) continue;
                curve = ElementCurve(std::move(op));
            }
            if (!ApplyCurve(m_pDocument->GetElement(l.first), curve)) continue;
            moved.push_back(l.first);
        }
        // Several faces of one owner can move in the same solve, which would list that owner more
        // than once.
        std::sort(moved.begin(), moved.end());
        moved.erase(std::unique(moved.begin(), moved.end()), moved.end());
        return moved;
    }

private:
    Slvs_hParam Param(Slvs_hGroup group, double value) {
        const Slvs_hParam h = static_cast<Slvs_hParam>(m_params.size() + 1);
        m_params.push_back(Slvs_MakeParam(h, group, value));
        return h;
    }
    // Valid only until the next entity is pushed. The points an entity is made of must exist
    // before its handle is asked for.
    Slvs_hEntity NextEntity() const { return static_cast<Slvs_hEntity>(m_entities.size() + 1); }
    Slvs_hEntity Point3d(Slvs_hGroup group, const Vector3d& p) {
        const Slvs_hParam x = Param(group, p.X()), y = Param(group, p.Y()), z = Param(group, p.Z());
        m_entities.push_back(Slvs_MakePoint3d(NextEntity(), group, x, y, z));
        return m_entities.back().h;
    }
    // The parameters are distances along the workplane's axes; At needs the plane to turn them
    // into a position in space.
    Slvs_hEntity Point2d(Slvs_hGroup group, Slvs_hEntity workplane, const Vector2d& p) {
        const Slvs_hParam u = Param(group, p.X()), v = Param(group, p.Y());
        m_entities.push_back(Slvs_MakePoint2d(NextEntity(), group, workplane, u, v));
        return m_entities.back().h;
    }
    Slvs_hEntity Segment(Slvs_hGroup group, Slvs_hEntity a, Slvs_hEntity b, Slvs_hEntity workplane = SLVS_FREE_IN_3D) {
        m_entities.push_back(Slvs_MakeLineSegment(NextEntity(), group, workplane, a, b));
        return m_entities.back().h;
    }
    Slvs_hEntity FixedLine(const Vector3d& a, const Vector3d& b) {
        // Both points are made as arguments, hence before Segment asks for its own handle.
        return Segment(kFixed, Point3d(kFixed, a), Point3d(kFixed, b));
    }

    // A plane element's workplane: a free plane moves along its normal only.
    const PlaneEntity& Plane(const IElement& element) {
        // The same element must give the same entity. A second set of unknowns would let two
        // constraints move one plane to two places.
        auto found = m_planes.find(element.GetElementId());
        if (found != m_planes.end()) return found->second;
        Coordinate3d c;
        if (const auto* pPlanar = dynamic_cast<const IPlanarElement*>(&element)) c = pPlanar->GetPlaneCoordinate3d();
        // Only a reference plane can be free, and only if IsFixedPlane does not hold it. Levels
        // and other planar elements stay put.
        const bool free = dynamic_cast<const IReferencePlane*>(&element) && !IsFixedPlane(&element);
        return m_planes.emplace(element.GetElementId(), NewPlane(c, free)).first->second;
    }

    // A cap's workplane, free along its normal; one per face referred to.
    const PlaneEntity& Cap(const DimensionReference& r, const SolverGeometryAdapters::View& view) {
        // Element 12 with the path 3, 7 gets the key 12/3/7, so two faces of one element move
        // apart from each other while repeated references to a face share one plane.
        std::wstring key = std::to_wstring(r.elementId.AsInt64());
        for (const GraphicsNodeId& id : r.ids) key += L"/" + std::to_wstring(id.AsInt64());
        auto found = m_caps.find(key);
        if (found != m_caps.end()) return found->second.plane;
        const Vector3d n = view.normal.Normalized();
        // Any direction across the normal will do for u, but crossing with a nearly parallel axis
        // would leave almost no length to normalize. For n (0,0,1) the X axis is used, giving u
        // (0,1,0) and then v (-1,0,0), and u cross v is n again.
        const Vector3d u = n.Cross(std::fabs(n.Z()) < 0.9 ? Vector3d::UnitZ() : Vector3d::UnitX()).Normalized();
        CapEntity cap{NewPlane(Coordinate3d(view.base + n * view.offset, u, n.Cross(u)), true), view, r.elementId};
        return m_caps.emplace(key, cap).first->second.plane;
    }

    PlaneEntity NewPlane(const Coordinate3d& c, bool free) {
        PlaneEntity plane;
        plane.origin0 = c.GetOrigin();
        plane.u = c.GetX();
        plane.v = c.GetY();
        plane.n = c.GetZ();
        plane.free = free;
        const Slvs_hGroup group = plane.free ? kFree : kFixed;
        plane.origin = Point3d(group, plane.origin0);
        double qw, qx, qy, qz;
        Slvs_MakeQuaternion(plane.u.X(), plane.u.Y(), plane.u.Z(), plane.v.X(), plane.v.Y(), plane.v.Z(), &qw, &qx, &qy, &qz);
        // The orientation is always in the fixed group, also for a free plane. That is what keeps
        // planes from turning and lets u, v and n be used as constants after the solve.
        const Slvs_hParam w = Param(kFixed, qw), x = Param(kFixed, qx), y = Param(kFixed, qy), z = Param(kFixed, qz);
        m_entities.push_back(Slvs_MakeNormal3d(NextEntity(), kFixed, w, x, y, z));
        const Slvs_hEntity normal = m_entities.back().h;
        plane.normal = normal;
        m_entities.push_back(Slvs_MakeWorkplane(NextEntity(), group, plane.origin, normal));
        plane.workplane = m_entities.back().h;
        if (plane.free) {
            // The free origin has three unknowns and this fixed line along the normal leaves it
            // one. Without it the origin could also slide within its own plane, which changes no
            // distance to the plane but adds freedom and carries along the curves drawn on it.
            const Slvs_hEntity track = FixedLine(plane.origin0, plane.origin0 + plane.n);
            Add(ElementId(), SLVS_C_PT_ON_LINE, SLVS_FREE_IN_3D, 0, plane.origin, 0, track, 0);
        }
        return plane;
    }

    // A curve element's entities: its points in its plane's workplane, or free in space.
    const LineEntity* Line(const IElement& element) {
        // Kept per element like the planes, so that constraints on the start and the end of one
        // curve act on the same points. A curve that cannot be read returns null before anything
        // is stored for it.
        auto found = m_lines.find(element.GetElementId());
        if (found != m_lines.end()) return &found->second;
        const auto* pCurveElement = dynamic_cast<const ICurveElement*>(&element);
        if (!pCurveElement) return nullptr;
        const ElementCurve& curve = pCurveElement->GetCurve();
        LineEntity line;
        if (curve.IsOnPlane()) {
            const ICurve2d* p2d = curve.GetCurve2d();
            const IElement* pPlane = m_pDocument->GetElement(curve.GetPlaneId());
            if (!pPlane || !dynamic_cast<const IPlanarElement*>(pPlane)) return nullptr;
            line.planeId = curve.GetPlaneId();
            // The plane's entities come first because the 2D points below need its workplane
            // handle.
            const PlaneEntity& plane = Plane(*pPlane);
            line.workplane = plane.workplane;
            const auto* pArc = dynamic_cast<const IArc2d*>(p2d);
            if (dynamic_cast<const ILine2d*>(p2d)) line.shape = LineEntity::Shape::Line;
            else if (pArc && !pArc->IsCircle()) line.shape = LineEntity::Shape::Arc;
            // Fixed here concerns u and v only: on a free plane, the points of such a curve still
            // travel in space with the plane's origin.
            const Slvs_hGroup group = line.shape == LineEntity::Shape::Fixed ? kFixed : kFree;
            line.start = Point2d(group, line.workplane, p2d->GetStartPoint());
            line.end = Point2d(group, line.workplane, p2d->GetEndPoint());
            Vector2d center;
            if (CenterOf(*p2d, center)) line.center = Point2d(group, line.workplane, center);
            if (line.shape == LineEntity::Shape::Line) {
                line.line = Segment(kFree, line.start, line.end, line.workplane);
            } else if (line.shape == LineEntity::Shape::Arc) {
                line.counterClockwise = pArc->IsCounterClockwise();
                // An arc drawn clockwise from (1,0) to (0,1) is given to the library as going from
                // (0,1) to (1,0), which is the same piece of circle turned counter-clockwise. The
                // fields start and end keep the element's own order, so references to either end
                // are not affected.
                const Slvs_hEntity from = line.counterClockwise ? line.start : line.end;
                const Slvs_hEntity to = line.counterClockwise ? line.end : line.start;
                // The handle is not kept, as constraints name the arc's points. The entity is
                // still needed: it makes the library keep both ends at one radius from the center.
                m_entities.push_back(
                    Slvs_MakeArcOfCircle(NextEntity(), kFree, line.workplane, plane.normal, line.center, from, to));
            }
        } else {
            const ICurve3d* p3d = curve.GetFreeCurve3d();
            if (!p3d) return nullptr;
            if (dynamic_cast<const ILine3d*>(p3d)) line.shape = LineEntity::Shape::Line;
            const Slvs_hGroup group = line.shape == LineEntity::Shape::Fixed ? kFixed : kFree;
            line.start = Point3d(group, p3d->GetStartPoint());
            line.end = Point3d(group, p3d->GetEndPoint());
            // The center is fixed because a curve in space other than a straight line does not
            // move at all here.
            if (const auto* pArc = dynamic_cast<const IArc3d*>(p3d)) line.center = Point3d(kFixed, pArc->GetCenter());
            else if (const auto* pEllipse = dynamic_cast<const IEllipse3d*>(p3d)) line.center = Point3d(kFixed, pEllipse->GetCenter());
            if (line.shape == LineEntity::Shape::Line) line.line = Segment(kFree, line.start, line.end);
        }
        return &m_lines.emplace(element.GetElementId(), line).first->second;
    }

    static bool CenterOf(const ICurve2d& curve, Vector2d& center) {
        if (const auto* pArc = dynamic_cast<const IArc2d*>(&curve)) center = pArc->GetCenter();
        else if (const auto* pEllipse = dynamic_cast<const IEllipse2d*>(&curve)) center = pEllipse->GetCenter();
        else return false;
        return true;
    }

    // False for a missing element and for one without a curve, since the cast gives null for both,
    // and also when the element refuses the curve.
    static bool ApplyCurve(IElement* pElement, const ElementCurve& curve) {
        auto* pCurveElement = dynamic_cast<ICurveElement*>(pElement);
        return pCurveElement && pCurveElement->SetCurve(curve);
    }

    // The handle must not be 0, which would index before the first entity.
    const Slvs_Entity& EntityOf(Slvs_hEntity h) const { return m_entities[h - 1]; }
    Slvs_hEntity LineStart(Slvs_hEntity line) const { return EntityOf(line).point[0]; }
    Slvs_hEntity LineEnd(Slvs_hEntity line) const { return EntityOf(line).point[1]; }
    // Null for SLVS_FREE_IN_3D and for any handle that is not the workplane of a stored plane or
    // cap.
    const PlaneEntity* PlaneOfWorkplane(Slvs_hEntity workplane) const {
        for (const auto& p : m_planes)
            if (p.second.workplane == workplane) return &p.second;
        for (const auto& c : m_caps)
            if (c.second.plane.workplane == workplane) return &c.second.plane;
        return nullptr;
    }

    // A point where the parameters put it.
    Vector3d At(const std::vector<Slvs_Param>& params, Slvs_hEntity h) const {
        const Slvs_Entity& e = EntityOf(h);
        auto value = [&](Slvs_hParam p) { return params[p - 1].val; };
        if (e.type == SLVS_E_POINT_IN_3D) return Vector3d(value(e.param[0]), value(e.param[1]), value(e.param[2]));
        const PlaneEntity* pPlane = PlaneOfWorkplane(e.wrkpl);
        if (!pPlane) return Vector3d();
        // With the origin at (0,0,100), u along X, v along Y and parameters 5 and 7, the point is
        // (5,7,100). The origin is read from the same parameters, so a solved point includes its
        // plane's own movement. It is a 3D point, so the call goes one level deep.
        return At(params, pPlane->origin) + pPlane->u * value(e.param[0]) + pPlane->v * value(e.param[1]);
    }
    Vector3d Position(Slvs_hEntity h) const { return At(m_params, h); }
    Vector3d Solved(Slvs_hEntity h) const { return At(m_solved, h); }
    // Only for points made by Point2d; for a 3D point the first two parameters would be x and y
    // instead of u and v.
    Vector2d Solved2d(Slvs_hEntity h) const {
        const Slvs_Entity& e = EntityOf(h);
        return Vector2d(m_solved[e.param[0] - 1].val, m_solved[e.param[1] - 1].val);
    }

    // The constraint measured at the solved values.
    bool Holds(const Slvs_Constraint& c) const {
        auto direction = [&](Slvs_hEntity line) { return Solved(LineEnd(line)) - Solved(LineStart(line)); };
        auto planeOf = [&](Slvs_hEntity workplane) { return PlaneOfWorkplane(workplane); };
        switch (c.type) {
            case SLVS_C_PT_PLANE_DISTANCE:
            case SLVS_C_PT_IN_PLANE: {
                const PlaneEntity* pPlane = planeOf(c.entityA);
                if (!pPlane) return false;
                const double d = (Solved(c.ptA) - Solved(pPlane->origin)).Dot(pPlane->n);
                // The distance keeps its sign, matching AddDistance: a point at the right distance
                // on the wrong side of the plane does not pass.
                return std::fabs(d - (c.type == SLVS_C_PT_IN_PLANE ? 0 : c.valA)) <= kLengthTolerance;
            }
            case SLVS_C_PT_PT_DISTANCE: return std::fabs((Solved(c.ptA) - Solved(c.ptB)).Length() - c.valA) <= kLengthTolerance;
            case SLVS_C_POINTS_COINCIDENT: return (Solved(c.ptA) - Solved(c.ptB)).Length() <= kLengthTolerance;
            case SLVS_C_PT_ON_LINE:
            case SLVS_C_PT_LINE_DISTANCE: {
                const Vector3d a = Solved(LineStart(c.entityA)), d = direction(c.entityA);
                // A line shrunk to a point has no direction to measure against, so the constraint
                // counts as broken instead of dividing by almost zero.
                if (d.Length() < kLengthTolerance) return false;
                const double distance = (Solved(c.ptA) - a).Cross(d).Length() / d.Length();
                return std::fabs(distance - (c.type == SLVS_C_PT_ON_LINE ? 0 : std::fabs(c.valA))) <= kLengthTolerance;
            }
            case SLVS_C_EQUAL_LENGTH_LINES:
                return std::fabs(direction(c.entityA).Length() - direction(c.entityB).Length()) <= kLengthTolerance;
            case SLVS_C_PARALLEL:
            case SLVS_C_PERPENDICULAR: {
                const Vector3d a = direction(c.entityA), b = direction(c.entityB);
                if (a.Length() < kLengthTolerance || b.Length() < kLengthTolerance) return false;
                // The cross product gives the sine, which is 0 for parallel lines in the same or
                // opposite direction; the dot product gives the cosine, which is 0 for
                // perpendicular ones.
                const double s = c.type == SLVS_C_PARALLEL ? a.Cross(b).Length() : std::fabs(a.Dot(b));
                // The limit works out at 1e-6, wider than the constant alone.
                return s / (a.Length() * b.Length()) <= kRatioTolerance * 1e3;
            }
            case SLVS_C_ANGLE: {
                const Vector3d a = direction(c.entityA), b = direction(c.entityB);
                if (a.Length() < kLengthTolerance || b.Length() < kLengthTolerance) return false;
                // Rounding can push the quotient slightly past 1 for lines in one direction, and
                // acos would then return NaN.
                const double cosine = std::max(-1.0, std::min(1.0, a.Dot(b) / (a.Length() * b.Length())));
                // Measured in degrees from 0 to 180, as Build hands the value over. Directions
                // (1,0,0) and (0,1,0) have cosine 0 and give 90.
                return std::fabs(std::acos(cosine) * 180 / Constants::MATH_PI - c.valA) <= 1e-6;
            }
            case SLVS_C_WHERE_DRAGGED: return (Solved(c.ptA) - Position(c.ptA)).Length() <= kLengthTolerance;
            // A constraint type added in Build needs a case here as well, or a solve using it is
            // reported as failed whatever its values.
            default: return false;
        }
    }

    IDocument* m_pDocument;
    // Starting values, left unchanged by Solve.
    std::vector<Slvs_Param> m_params;
    std::vector<Slvs_Param> m_solved;
    std::vector<Slvs_Entity> m_entities;
    std::vector<Slvs_Constraint> m_constraints;
    std::vector<ElementId> m_owners;
    std::map<ElementId, PlaneEntity> m_planes;
    std::map<std::wstring, CapEntity> m_caps;
    std::map<ElementId, LineEntity> m_lines;
};

// Null references are left out, so the list can be shorter than the constraint's own, and Build
// passes over a constraint left with fewer than two.
std::vector<DimensionReference> ReferencesOf(const FamConstraint& c) {
    std::vector<DimensionReference> refs;
    for (const IGraphicsNodeReference* p : c.GetReferenceObjects())
        if (p) refs.push_back({p->GetElementId(), p->GetGraphicsNodeIdPath(), p->GetGraphicsNodeReferenceType()});
    return refs;
}

// What the solve takes: the sketch's own or the whole document's, within the set when given.
template <class T>
std::vector<T*> Taken(IDocument* pDocument, const IElement* pSketch, const std::vector<ElementId>* pSet) {
    // A null set takes every element that belongs to the sketch, while an empty set takes none.
    std::vector<T*> taken;
    for (T* p : pDocument->GetElementsOf<T>()) {
        if (pSketch && p->GetSketchId() != pSketch->GetElementId()) continue;
        if (pSet && std::find(pSet->begin(), pSet->end(), p->GetElementId()) == pSet->end()) continue;
        taken.push_back(p);
    }
    return taken;
}

// Builds the constraints into the system; false with the lost reference.
bool Build(IDocument* pDocument, System& system, const IElement* pSketch, const std::vector<ElementId>* pSet,
           const std::vector<SolverReference>* pReferences, std::wstring& lost) {
    for (FamConstraint* pConstraint : Taken<FamConstraint>(pDocument, pSketch, pSet)) {
        const std::vector<DimensionReference> refs = ReferencesOf(*pConstraint);
        if (refs.size() < 2) continue;
        const Entity a = system.EntityFor(refs[0], lost);
        const Entity b = system.EntityFor(refs[1], lost);
        // EntityFor has already described the missing reference in lost.
        if (a.kind == Entity::Kind::None || b.kind == Entity::Kind::None) return false;
        const ElementId owner = pConstraint->GetElementId();
        bool known = true;
        switch (pConstraint->GetConstraintType()) {
            // Either side may be the plane, so the second order is tried when the first is turned
            // down.
            case ECT_Alignment: known = system.AddInPlane(owner, a, b) || system.AddInPlane(owner, b, a); break;
            case ECT_Coincident:
                if (a.kind == Entity::Kind::Point && b.kind == Entity::Kind::Point)
                    system.Add(owner, SLVS_C_POINTS_COINCIDENT, SLVS_FREE_IN_3D, 0, a.h, b.h, 0, 0);
                else known = false;
                break;
            case ECT_Parallel:
            case ECT_Perpendicular:
                if (a.kind == Entity::Kind::Line && b.kind == Entity::Kind::Line)
                    system.Add(owner, pConstraint->GetConstraintType() == ECT_Parallel ? SLVS_C_PARALLEL : SLVS_C_PERPENDICULAR,
                               SLVS_FREE_IN_3D, 0, 0, 0, a.h, b.h);
                else known = false;
                break;
            default: known = false;
        }
        if (!known) {
            lost = L"约束 " + std::to_wstring(owner.AsInt64()) + L" 的参照无法求解";
            return false;
        }
    }
    for (FamMultiDistanceDimension* pDimension : Taken<FamMultiDistanceDimension>(pDocument, pSketch, pSet)) {
        for (FamDistanceConstraint* pSegment : pDimension->GetSegments()) {
            double value = 0;
            // A segment without a driving value puts no constraint on the geometry.
            if (!pSegment->GetDrivingValue(value)) continue;
            const std::vector<DimensionReference>& refs = pSegment->GetReferences();
            if (refs.size() != 2 || !std::isfinite(pSegment->CalcDimValue())) {
                lost = L"尺寸 " + std::to_wstring(pSegment->GetElementId().AsInt64()) + L" 的参照无法测量";
                return false;
            }
            const Entity a = system.EntityFor(refs[0], lost);
            const Entity b = system.EntityFor(refs[1], lost);
            if (a.kind == Entity::Kind::None || b.kind == Entity::Kind::None) return false;
            // The owner is the segment, not the dimension around it, so a failure names the one
            // distance that does not hold.
            system.AddDistance(pSegment->GetElementId(), a, b, value);
        }
        // Equal division compares neighbouring distances, and it takes three references to have
        // two of them.
        if (!pDimension->IsEQConstraint() || pDimension->GetReferences().size() < 3) continue;
        std::vector<Entity> chain;
        for (const DimensionReference& r : pDimension->GetReferences()) {
            chain.push_back(system.EntityFor(r, lost));
            if (chain.back().kind == Entity::Kind::None) return false;
        }
        if (!system.AddEqualChain(pDimension->GetElementId(), chain)) {
            lost = L"等分尺寸 " + std::to_wstring(pDimension->GetElementId().AsInt64()) + L" 的参照无法求解";
            return false;
        }
    }
    for (FamAngleConstraint* pAngle : Taken<FamAngleConstraint>(pDocument, pSketch, pSet)) {
        double value = 0;
        if (!pAngle->GetDrivingValue(value)) continue;
        const std::vector<DimensionReference>& refs = pAngle->GetReferences();
        const Entity a = refs.size() == 2 ? system.EntityFor(refs[0], lost) : Entity();
        const Entity b = refs.size() == 2 ? system.EntityFor(refs[1], lost) : Entity();
        // Angles hold between lines; one naming a plane is not modelled yet and is reported, not dropped.
        if (a.kind != Entity::Kind::Line || b.kind != Entity::Kind::Line) {
            lost = L"角度尺寸 " + std::to_wstring(pAngle->GetElementId().AsInt64()) + L" 的参照无法求解";
            return false;
        }
        // The dimension holds radians and the library takes degrees: a value of pi / 2 is passed
        // as 90.
        system.Add(pAngle->GetElementId(), SLVS_C_ANGLE, SLVS_FREE_IN_3D, value * 180 / Constants::MATH_PI, 0, 0, a.h, b.h);
    }
    if (pReferences)
        for (const SolverReference& r : *pReferences) {
            const Entity e = system.EntityFor({r.GetElementId(), r.GetGraphicsNodeIdPath(), r.GetReferenceType()}, lost);
            if (e.kind == Entity::Kind::None) return false;
            // References given by the caller are pinned where they stand, so the rest of the
            // geometry has to adjust around them.
            system.HoldEntity(e);
        }
    return true;
}

}  // namespace

int SolveConstraints(IDocument* pDocument, const IElement* pSketch, const std::vector<ElementId>* pConstraintSet,
                     const std::vector<SolverReference>* pReferences, SolveReport& report) {
    // Cleared first, so that no field of an earlier solve survives the early returns below, each
    // of which leaves the document's elements as they were.
    report = SolveReport();
    System system(pDocument);
    if (!Build(pDocument, system, pSketch, pConstraintSet, pReferences, report.lostReference)) {
        report.code = SolveResult_LostReference;
        return report.code;
    }
    report.constraintCount = static_cast<int>(system.ConstraintCount());
    report.unknownCount = system.UnknownCount();
    if (system.ConstraintCount() == 0) return report.code;

    std::vector<ElementId> failed;
    // The failing constraints are not asked for here, as Check finds the violated ones from the
    // values.
    const int result = system.Solve(false, failed, report.degreesOfFreedom);
    report.libraryResult = result;
    if (result == SLVS_RESULT_TOO_MANY_UNKNOWNS) {
        report.code = SolveResult_TooManyUnknowns;
        return report.code;
    }
    // The library also calls implied constraints inconsistent: what holds at its values decides.
    if (!system.Check(report.violated)) {
        // The constraints do not hold in either case. A library result of okay or no convergence
        // is reported as not converged, and its other results as a conflict.
        report.code = result == SLVS_RESULT_OKAY || result == SLVS_RESULT_DIDNT_CONVERGE ? SolveResult_DidNotConverge
                                                                                          : SolveResult_Inconsistent;
        return report.code;
    }
    // Reached only when the constraints hold although the library objected, so what it names are
    // constraints that follow from others, not ones in conflict.
    if (result != SLVS_RESULT_OKAY) {
        // Asked only now, as it costs a solve per constraint; the values stay those of the first run.
        std::vector<ElementId> implied;
        int dof = 0;
        // The copy takes the second run's values, and the first System keeps its own for Apply.
        System again = system;
        again.Solve(true, implied, dof);
        std::sort(implied.begin(), implied.end());
        implied.erase(std::unique(implied.begin(), implied.end()), implied.end());
        report.implied = implied;
    }
    report.moved = system.Apply();
    return report.code;
}

}  // namespace tfam
