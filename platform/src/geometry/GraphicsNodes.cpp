/*
 * Implements the graphics nodes of an element: lines, arcs, curves, edges and faces, and the
 * groups that hold them in a tree. Groups own their children, and Clone copies the tree
 * recursively, while a cloned face shares its surface and edges with the original. Nodes are
 * reached by child positions or by node ids, and GetNodeIdPathAt turns the first kind of path into
 * the second. Lookup by id relies on ids being unique within a shape, which AssignGraphicsNodeIds
 * arranges for the nodes held in groups.
 */
#include <algorithm>
#include <cmath>
#include <set>

#include "vexa/GraphicsNodes.h"

namespace vexa {

OwnerPtr<IGraphicsNode> IGraphicsLine::Clone() const { return NewOwnerPtr<IGraphicsLine>(*this); }

OwnerPtr<IGraphicsLine> IGraphicsLine::CreateByParametric(const Vector3d& point, const Vector3d& direction,
                                                          const Intervald& range) {
    if (range.IsEmpty() || direction.IsZero() || !point.IsFinite() || !direction.IsFinite()) return nullptr;
    return Create(point + direction * range.GetMin(), point + direction * range.GetMax());
}

OwnerPtr<IGraphicsCurve3d> IGraphicsCurve3d::Create(const ICurve3d* pCurve) {
    if (!pCurve) return nullptr;
    // The node holds its own copy, so the caller keeps ownership of pCurve.
    return NewOwnerPtr<IGraphicsCurve3d>(pCurve->Clone());
}

OwnerPtr<IGraphicsNode> IGraphicsCurve3d::Clone() const {
    // The new node is built from the curve alone, so the common node fields have to be copied
    // separately. A node without a curve is copied as such.
    OwnerPtr<IGraphicsNode> opCopy = NewOwnerPtr<IGraphicsCurve3d>(m_opCurve ? m_opCurve->Clone() : nullptr);
    CopyNodeFieldsTo(*opCopy);
    return opCopy;
}

OwnerPtr<IGraphicsBRepEdge> IGraphicsBRepEdge::Create(const ICurve3d* pCurve) {
    if (!pCurve) return nullptr;
    return NewOwnerPtr<IGraphicsBRepEdge>(pCurve->Clone());
}

OwnerPtr<IGraphicsNode> IGraphicsBRepEdge::Clone() const {
    // Kept as an edge pointer, not a node pointer, because m_ownerId is set through it below.
    OwnerPtr<IGraphicsBRepEdge> opCopy = NewOwnerPtr<IGraphicsBRepEdge>(m_opCurve ? m_opCurve->Clone() : nullptr);
    CopyNodeFieldsTo(*opCopy);
    opCopy->m_ownerId = m_ownerId;
    return opCopy;
}

// Builds a face on any surface. The centroid and box are taken from the caller and not checked
// against the surface. For a plane the origin and side vectors are also filled in, as GetPoint,
// GetNormal and GetCornerPoints use those for planar faces.
OwnerPtr<IGraphicsBRepFace> IGraphicsBRepFace::CreateGeneral(std::shared_ptr<const ISurface3d> pSurface, bool reversed,
                                                            const Vector3d& centroid, const Box3d& box,
                                                            std::vector<std::shared_ptr<const IGraphicsBRepEdge>> edges,
                                                            const ElementId& ownerId) {
    if (!pSurface) return nullptr;
    OwnerPtr<IGraphicsBRepFace> opFace(new IGraphicsBRepFace());
    opFace->m_planar = pSurface->GetSurfaceType() == ST_Plane;
    opFace->m_reversed = reversed;
    opFace->m_centroid = centroid;
    opFace->m_box = box;
    opFace->m_edges = std::move(edges);
    opFace->m_ownerId = ownerId;
    if (opFace->m_planar) {
        // The parameter box spans the face along the plane's axes; u × v points out of the body.
        const Vector2d lo = pSurface->GetMinUV(), hi = pSurface->GetMaxUV();
        const Vector3d p00 = pSurface->GetPoint(lo);
        // These are whole sides of the parameter box, not unit vectors, so in GetPoint a planar
        // face runs from 0 to 1 in both directions.
        Vector3d u = pSurface->GetPoint(Vector2d(hi.X(), lo.Y())) - p00;
        Vector3d v = pSurface->GetPoint(Vector2d(lo.X(), hi.Y())) - p00;
        opFace->m_origin = p00;
        // Starting from the opposite end of u turns the normal over but keeps the same rectangle.
        // With p00 at zero, u (2,0,0) and v (0,1,0), the origin becomes (2,0,0) and u (-2,0,0), so
        // u × v changes from +z to -z.
        if (reversed) {
            opFace->m_origin = p00 + u;
            u = u * -1.0;
        }
        opFace->m_u = u;
        opFace->m_v = v;
    }
    // Moved last, because the lines above still read pSurface.
    opFace->m_pSurface = std::move(pSurface);
    return opFace;
}

OwnerPtr<IGraphicsBRepFace> IGraphicsBRepFace::CreatePlanar(const Vector3d& origin, const Vector3d& uSide,
                                                            const Vector3d& vSide) {
    // Parallel or zero sides span no area and would give no normal.
    if (uSide.Cross(vSide).IsZero()) return nullptr;
    OwnerPtr<IGraphicsBRepFace> opFace(new IGraphicsBRepFace());
    opFace->m_origin = origin;
    opFace->m_u = uSide;
    opFace->m_v = vSide;
    return opFace;
}

// Uses the planar fields in another sense: m_u is the unit direction at angle 0 and m_v the unit
// axis, with the size held in m_radius and m_height. No surface object is set, which is how
// IsCylindrical and GetCentroid recognise such a face.
OwnerPtr<IGraphicsBRepFace> IGraphicsBRepFace::CreateCylindrical(const Vector3d& base, const Vector3d& axis,
                                                                 const Vector3d& refDirection, double radius,
                                                                 double height) {
    const Vector3d unitAxis = axis.Normalized();
    // The reference direction is made perpendicular to the axis.
    const Vector3d ref = (refDirection - unitAxis * refDirection.Dot(unitAxis)).Normalized();
    if (unitAxis.IsZero() || ref.IsZero() || !(radius > Constants::DOUBLE_EPS) || !(height > 0)) return nullptr;
    OwnerPtr<IGraphicsBRepFace> opFace(new IGraphicsBRepFace());
    opFace->m_planar = false;
    opFace->m_origin = base;
    opFace->m_u = ref;
    opFace->m_v = unitAxis;
    opFace->m_radius = radius;
    opFace->m_height = height;
    return opFace;
}

// The copy shares the surface and edges through pointers to const. That works because Transform
// puts new objects in their place and leaves the shared ones unchanged.
OwnerPtr<IGraphicsNode> IGraphicsBRepFace::Clone() const {
    OwnerPtr<IGraphicsNode> opCopy(new IGraphicsBRepFace(*this));
    return opCopy;
}

// The meaning of uv depends on the face: surface parameters for a curved general face, fractions
// of the sides for a planar one, and angle and height for a plain cylinder. A cylinder of radius 2
// on the origin, with axis z and reference x, gives (0,2,3) for uv = (π/2, 3).
Vector3d IGraphicsBRepFace::GetPoint(const Vector2d& uv) const {
    if (m_pSurface && !m_planar) return m_pSurface->GetPoint(uv);
    if (m_planar) return m_origin + m_u * uv.X() + m_v * uv.Y();
    return m_origin + GetNormal(uv) * m_radius + m_v * uv.Y();
}

Vector3d IGraphicsBRepFace::GetNormal(const Vector2d& uv) const {
    // The sign is applied just here; for a reversed planar face CreateGeneral has already turned
    // u, and a second change would undo it.
    if (m_pSurface && !m_planar) return m_pSurface->GetNormal(uv) * (m_reversed ? -1.0 : 1.0);
    if (m_planar) return m_u.Cross(m_v).Normalized();
    // Axis × reference, in this order, makes the angle run counter-clockwise about the axis: z × x
    // is y.
    return m_u * std::cos(uv.X()) + m_v.Cross(m_u) * std::sin(uv.X());
}

bool IGraphicsBRepFace::IsCylindrical() const {
    if (m_planar) return false;
    return !m_pSurface || m_pSurface->GetSurfaceType() == ST_Cylinder;
}

Vector3d IGraphicsBRepFace::GetCentroid() const {
    if (m_pSurface) return m_centroid;
    if (m_planar) return m_origin + (m_u + m_v) * 0.5;
    // The middle of the axis, which is inside the cylinder and not on the face.
    return m_origin + m_v * (m_height * 0.5);
}

// The pointers stay owned by the face. Transform may replace the edges, so don't keep the list
// across it.
std::vector<const IGraphicsBRepEdge*> IGraphicsBRepFace::GetEdges() const {
    std::vector<const IGraphicsBRepEdge*> edges;
    for (const auto& pEdge : m_edges) edges.push_back(pEdge.get());
    return edges;
}

const IGraphicsBRepEdge* IGraphicsBRepFace::FindEdge(const GraphicsNodeId& id) const {
    for (const auto& pEdge : m_edges)
        if (pEdge->GetGraphicsNodeId() == id) return pEdge.get();
    return nullptr;
}

// The corners go round the outline in order, without repeating the first. For a general planar
// face they are those of the parameter box, which the real outline need not fill.
std::vector<Vector3d> IGraphicsBRepFace::GetCornerPoints() const {
    if (!m_planar) return {};
    return {m_origin, m_origin + m_u, m_origin + m_u + m_v, m_origin + m_v};
}

IGraphicsArc::IGraphicsArc(const Vector3d& center, const Vector3d& normal, const Vector3d& startPoint, double sweepAngle)
    : m_center(center), m_normal(normal.Normalized()), m_start(startPoint), m_sweep(sweepAngle) {}

OwnerPtr<IGraphicsNode> IGraphicsArc::Clone() const { return NewOwnerPtr<IGraphicsArc>(*this); }

Vector3d IGraphicsArc::GetPointAt(double angle) const {
    // Rotation of the radius vector about the normal; the radius is perpendicular to it.
    const Vector3d radius = m_start - m_center;
    return m_center + radius * std::cos(angle) + m_normal.Cross(radius) * std::sin(angle);
}

// A full turn with a negative sweep does not count as a circle.
bool IGraphicsArc::IsCircle() const { return std::fabs(m_sweep - 2 * Constants::MATH_PI) < Constants::DOUBLE_EPS; }

bool IGraphicsGroupBase::AddChild(OwnerPtr<IGraphicsNode> opChild) {
    // Refusing null here lets the other methods use each child without testing it.
    if (!opChild) return false;
    m_children.push_back(std::move(opChild));
    return true;
}

std::vector<IGraphicsNode*> IGraphicsGroupBase::GetChildren() const {
    std::vector<IGraphicsNode*> children;
    for (const OwnerPtr<IGraphicsNode>& opChild : m_children) children.push_back(opChild.get());
    return children;
}

// Each index picks a child one level further down, and an empty path gives the group itself. Null
// results from an index out of range or from a path that continues below a node that is not a
// group.
const IGraphicsNode* IGraphicsGroupBase::GetNodeAt(const std::vector<int>& path) const {
    const IGraphicsNode* pNode = this;
    for (int index : path) {
        const IGraphicsGroupBase* pGroup = pNode->QueryObject<IGraphicsGroupBase>();
        if (!pGroup || index < 0 || static_cast<size_t>(index) >= pGroup->m_children.size()) return nullptr;
        pNode = pGroup->m_children[static_cast<size_t>(index)].get();
    }
    return pNode;
}

bool IGraphicsGroupBase::GetNodeIdPathAt(const std::vector<int>& path, GraphicsNodeIdPath& ids) const {
    GraphicsNodeIdPath found;
    const IGraphicsGroupBase* pGroup = this;
    for (int index : path) {
        if (!pGroup || index < 0 || static_cast<size_t>(index) >= pGroup->m_children.size()) return false;
        const IGraphicsNode* pNode = pGroup->m_children[static_cast<size_t>(index)].get();
        found.push_back(pNode->GetGraphicsNodeId());
        // Null for a node that is not a group. That is an error only if the path goes on, so it is
        // tested at the start of the next round.
        pGroup = pNode->QueryObject<IGraphicsGroupBase>();
    }
    // Written after the whole path has succeeded, so a failed call leaves the caller's ids as they
    // were.
    ids = found;
    return true;
}

// Searches the whole subtree depth first, and the first match wins. An invalid id is refused up
// front, as it could otherwise match a node that has not been numbered yet.
const IGraphicsNode* IGraphicsGroupBase::FindNodeById(const GraphicsNodeId& id) const {
    if (!id.IsValid()) return nullptr;
    for (const OwnerPtr<IGraphicsNode>& opChild : m_children) {
        if (opChild->GetGraphicsNodeId() == id) return opChild.get();
        const IGraphicsGroupBase* pGroup = opChild->QueryObject<IGraphicsGroupBase>();
        if (const IGraphicsNode* pFound = pGroup ? pGroup->FindNodeById(id) : nullptr) return pFound;
    }
    return nullptr;
}

// Each id is searched at any depth below the node found so far, so a path may leave out
// intermediate groups. An empty path gives the group itself, and an id following an edge gives
// null.
const IGraphicsNode* IGraphicsGroupBase::FindNodeByIdPath(const GraphicsNodeIdPath& ids) const {
    const IGraphicsNode* pNode = this;
    for (const GraphicsNodeId& id : ids) {
        // Below a face of a body lie the edges that bound it.
        if (const IGraphicsBRepFace* pFace = pNode->QueryObject<IGraphicsBRepFace>()) {
            pNode = pFace->FindEdge(id);
            if (!pNode) return nullptr;
            continue;
        }
        const IGraphicsGroupBase* pGroup = pNode->QueryObject<IGraphicsGroupBase>();
        pNode = pGroup ? pGroup->FindNodeById(id) : nullptr;
        if (!pNode) return nullptr;
    }
    return pNode;
}

// Adds to what the target already holds, so the Clone methods call it on a newly created group.
void IGraphicsGroupBase::CopyChildrenTo(IGraphicsGroupBase& target) const {
    CopyNodeFieldsTo(target);
    for (const OwnerPtr<IGraphicsNode>& opChild : m_children) target.AddChild(opChild->Clone());
}

OwnerPtr<IGraphicsNode> IGraphicsNodeGroup::Clone() const {
    OwnerPtr<IGraphicsNodeGroup> opCopy = Create();
    CopyChildrenTo(*opCopy);
    return OwnerPtr<IGraphicsNode>(std::move(opCopy));
}

OwnerPtr<IGraphicsNode> IGraphicsBRepBody::Clone() const {
    OwnerPtr<IGraphicsBRepBody> opCopy = Create();
    CopyChildrenTo(*opCopy);
    return OwnerPtr<IGraphicsNode>(std::move(opCopy));
}

// The index counts faces in GetFaces order, which need not be the position among the children.
const IGraphicsBRepFace* IGraphicsBRepBody::GetFace(int index) const {
    const std::vector<const IGraphicsBRepFace*> faces = GetFaces();
    return index >= 0 && index < static_cast<int>(faces.size()) ? faces[index] : nullptr;
}

namespace {

// Every node below the group, depth first.
void CollectAll(const IGraphicsGroupBase& group, std::vector<IGraphicsNode*>& nodes) {
    // A parent comes before its children. AssignGraphicsNodeIds derives new ids from positions in
    // this list, so changing the order changes the ids it gives out.
    for (IGraphicsNode* pChild : group.GetChildren()) {
        nodes.push_back(pChild);
        if (const auto* pGroup = pChild->QueryObject<IGraphicsGroupBase>()) CollectAll(*pGroup, nodes);
    }
}

}  // namespace

// Keeps valid ids and numbers the rest by position, starting at 1. With the ids 2, none, none, the
// second node would get 2, which is taken, so it gets 3; the third would then get 3 and gets 4.
// Edges held by a face are not children of a group and are not numbered here.
void IGraphicsElementShape::AssignGraphicsNodeIds() {
    std::vector<IGraphicsNode*> nodes;
    CollectAll(*this, nodes);
    std::set<int64_t> used;
    std::vector<size_t> unnamed;
    int64_t highest = 0;
    for (size_t i = 0; i < nodes.size(); ++i) {
        const GraphicsNodeId& id = nodes[i]->GetGraphicsNodeId();
        // Of several nodes with the same id, the first keeps it and the later ones are renumbered.
        if (!id.IsValid() || !used.insert(id.AsInt64()).second) {
            unnamed.push_back(i);
            continue;
        }
        highest = std::max(highest, id.AsInt64());
    }
    // Done in a second pass, when all ids that are kept are known; otherwise a new id could
    // collide with one found later.
    for (size_t i : unnamed) {
        int64_t id = static_cast<int64_t>(i) + 1;
        // highest is never below an id in use, so the next number is free.
        if (used.count(id)) id = ++highest;
        else highest = std::max(highest, id);
        used.insert(id);
        nodes[i]->SetGraphicsNodeId(GraphicsNodeId(id));
    }
}

OwnerPtr<IGraphicsNode> IGraphicsElementShape::Clone() const {
    // The layer, element id and transient flag belong to the shape, and CopyChildrenTo, which
    // works on groups, does not carry them.
    OwnerPtr<IGraphicsElementShape> opCopy = Create(m_renderLayer);
    opCopy->SetElementId(m_elementId);
    opCopy->SetElementTransient(m_transient);
    CopyChildrenTo(*opCopy);
    return OwnerPtr<IGraphicsNode>(std::move(opCopy));
}

}  // namespace vexa
