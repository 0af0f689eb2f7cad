// Graphics nodes: curves, groups and element shapes, as tools draw them for preview.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vexa/Core.h"
#include "vexa/Curve3d.h"
#include "vexa/Geometry.h"
#include "vexa/Surface3d.h"
#include "vexa/Matrix4d.h"

namespace vexa {

namespace GraphicsRenderLayer {
constexpr int Model = 0;
constexpr int TransientObject = 6;
}  // namespace GraphicsRenderLayer

// Node type codes of the host.
enum GraphicsNodeType : int {
    GNT_Line = 0,
    GNT_Point = 1,
    GNT_Arc = 3,
    GNT_Curve3d = 5,
    GNT_BRepBody = 13,
    GNT_BRepFace = 14,
    GNT_BRepEdge = 19,
    GNT_Text = 24,
    GNT_NodeGroup = 30,
    GNT_ElementShape = 31
};

/*! Names a node within its element's shape. A kind builds its shape with the same ids each time,
    so a reference by id finds the same piece after the shape is rebuilt. */
class GraphicsNodeId {
public:
    constexpr GraphicsNodeId() = default;
    constexpr explicit GraphicsNodeId(int64_t id) : m_id(id) {}

    constexpr int64_t AsInt64() const { return m_id; }
    constexpr bool IsValid() const { return m_id >= 0; }

    constexpr bool operator==(const GraphicsNodeId& o) const { return m_id == o.m_id; }
    constexpr bool operator!=(const GraphicsNodeId& o) const { return m_id != o.m_id; }
    constexpr bool operator<(const GraphicsNodeId& o) const { return m_id < o.m_id; }

private:
    int64_t m_id = -1;
};

// Ids from the element's shape down to a node, each found below the one before.
using GraphicsNodeIdPath = std::vector<GraphicsNodeId>;

class IGraphicsNode : public IObject {
public:
    ~IGraphicsNode() override = default;
    virtual int GetGraphicsNodeType() const = 0;
    virtual OwnerPtr<IGraphicsNode> Clone() const = 0;
    /*! Moves the node (a group: everything below it) by a rigid transform; false for a kind that
        cannot be moved so, which stays as it was. */
    virtual bool Transform(const Matrix4d& matrix);
    // The curve kind of a graphics curve (CurveType: CT_Line for a line); CT_None for any other node.
    virtual int GetCurveType() const { return CT_None; }
    // A line, an arc or a curve of the geometry library (a body edge is none).
    bool IsGraphicsCurve() const { return GetCurveType() != CT_None; }

    const ElementId& GetGraphicsStyleId() const { return m_styleId; }
    void SetGraphicsStyleId(const ElementId& styleId) { m_styleId = styleId; }
    // Invalid until the node's shape is given to an element or the kind sets it.
    const GraphicsNodeId& GetGraphicsNodeId() const { return m_nodeId; }
    void SetGraphicsNodeId(const GraphicsNodeId& id) { m_nodeId = id; }
    // What the node draws: 0 for model geometry, other values for the host's helper graphics.
    int GetGraphicsNodeProperty() const { return m_property; }
    void SetGraphicsNodeProperty(int property) { m_property = property; }
    // A display switch of the node (drawn when true).
    bool IsVisible() const { return m_visible; }
    void SetVisible(bool visible) { m_visible = visible; }
    // A display switch of the node: whether a pick may take it (tool previews switch it off).
    bool IsSelectable() const { return m_selectable; }
    void SetIsSelectable(bool selectable) { m_selectable = selectable; }

protected:
    // The style and the id, for copies made piece by piece.
    void CopyNodeFieldsTo(IGraphicsNode& target) const {
        target.m_styleId = m_styleId;
        target.m_nodeId = m_nodeId;
        target.m_property = m_property;
        target.m_visible = m_visible;
        target.m_selectable = m_selectable;
    }

private:
    ElementId m_styleId;
    GraphicsNodeId m_nodeId;
    int m_property = 0;
    bool m_visible = true;
    bool m_selectable = true;
};

/*! A point, such as the end of a reference plane's trace. */
class IGraphicsPoint : public IGraphicsNode {
public:
    static OwnerPtr<IGraphicsPoint> Create(const Vector3d& position) { return NewOwnerPtr<IGraphicsPoint>(position); }
    explicit IGraphicsPoint(const Vector3d& position) : m_position(position) {}

    int GetGraphicsNodeType() const override { return GNT_Point; }
    OwnerPtr<IGraphicsNode> Clone() const override { return NewOwnerPtr<IGraphicsPoint>(*this); }
    bool Transform(const Matrix4d& matrix) override;
    const Vector3d& GetPosition() const { return m_position; }

private:
    Vector3d m_position;
};

/*! A straight segment; its origin is the start point. */
class IGraphicsLine : public IGraphicsNode {
public:
    static OwnerPtr<IGraphicsLine> Create() { return NewOwnerPtr<IGraphicsLine>(); }
    static OwnerPtr<IGraphicsLine> Create(const Vector3d& start, const Vector3d& end) {
        return NewOwnerPtr<IGraphicsLine>(start, end);
    }
    // The points point + t·direction for t over the interval; null for an empty interval or no direction.
    static OwnerPtr<IGraphicsLine> CreateByParametric(const Vector3d& point, const Vector3d& direction,
                                                      const Intervald& range);
    // The segment as a curve of the geometry library; null for a zero-length line.
    OwnerPtr<ILine3d> GetGeometry() const { return ILine3d::Create(m_start, m_end); }

    IGraphicsLine() = default;
    IGraphicsLine(const Vector3d& start, const Vector3d& end) : m_start(start), m_end(end) {}

    int GetGraphicsNodeType() const override { return GNT_Line; }
    int GetCurveType() const override { return CT_Line; }
    OwnerPtr<IGraphicsNode> Clone() const override;
    bool Transform(const Matrix4d& matrix) override;

    const Vector3d& GetStartPoint() const { return m_start; }
    const Vector3d& GetEndPoint() const { return m_end; }
    const Vector3d& GetOrigin() const { return m_start; }
    // Unit direction from start to end; zero for a zero-length line.
    Vector3d GetDirection() const { return (m_end - m_start).Normalized(); }
    void Set(const Vector3d& start, const Vector3d& end) { m_start = start; m_end = end; }

private:
    Vector3d m_start;
    Vector3d m_end;
};

/*! A circular arc turning counter-clockwise about its normal from the start point by the sweep
    angle; a sweep of a full turn is a circle. */
class IGraphicsArc : public IGraphicsNode {
public:
    IGraphicsArc(const Vector3d& center, const Vector3d& normal, const Vector3d& startPoint, double sweepAngle);

    int GetGraphicsNodeType() const override { return GNT_Arc; }
    int GetCurveType() const override { return CT_Arc; }
    OwnerPtr<IGraphicsNode> Clone() const override;
    bool Transform(const Matrix4d& matrix) override;

    const Vector3d& GetCenter() const { return m_center; }
    const Vector3d& GetNormal() const { return m_normal; }
    double GetRadius() const { return (m_start - m_center).Length(); }
    double GetSweepAngle() const { return m_sweep; }
    const Vector3d& GetStartPoint() const { return m_start; }
    Vector3d GetEndPoint() const { return GetPointAt(m_sweep); }
    // The point reached after turning by angle from the start point.
    Vector3d GetPointAt(double angle) const;
    bool IsCircle() const;

private:
    Vector3d m_center;
    Vector3d m_normal;
    Vector3d m_start;
    double m_sweep;
};

/*! A graphics curve carrying a curve of the geometry library. */
class IGraphicsCurve3d : public IGraphicsNode {
public:
    // A copy of the curve; null for none.
    static OwnerPtr<IGraphicsCurve3d> Create(const ICurve3d* pCurve);
    explicit IGraphicsCurve3d(OwnerPtr<ICurve3d> opCurve) : m_opCurve(std::move(opCurve)) {}

    int GetGraphicsNodeType() const override { return GNT_Curve3d; }
    // The kind of the curve it carries.
    int GetCurveType() const override { return m_opCurve ? m_opCurve->GetCurveType() : CT_None; }
    OwnerPtr<IGraphicsNode> Clone() const override;
    bool Transform(const Matrix4d& matrix) override;
    const ICurve3d* GetCurve() const { return m_opCurve.get(); }

private:
    OwnerPtr<ICurve3d> m_opCurve;
};

/*! An edge of a body: the boundary curve between faces. */
class IGraphicsBRepEdge : public IGraphicsNode {
public:
    static OwnerPtr<IGraphicsBRepEdge> Create(const ICurve3d* pCurve);
    explicit IGraphicsBRepEdge(OwnerPtr<ICurve3d> opCurve) : m_opCurve(std::move(opCurve)) {}

    int GetGraphicsNodeType() const override { return GNT_BRepEdge; }
    OwnerPtr<IGraphicsNode> Clone() const override;
    bool Transform(const Matrix4d& matrix) override;
    const ICurve3d* GetCurve() const { return m_opCurve.get(); }
    // The edge test: a straight edge.
    bool IsLinear() const { return m_opCurve && m_opCurve->GetCurveType() == CT_Line; }
    // The element whose body the edge bounds; invalid for a loose edge.
    const ElementId& GetOwnerElementId() const { return m_ownerId; }
    void SetOwnerElementId(const ElementId& id) { m_ownerId = id; }

private:
    OwnerPtr<ICurve3d> m_opCurve;
    ElementId m_ownerId;
};

/*! A face of a body: a planar parallelogram, the side of a cylinder, or a general face of a body
    on any surface, with its edges. */
class IGraphicsBRepFace : public IGraphicsNode {
public:
    /*! A face of a body on the surface (its normal turned when reversed, so that it points out of
        the body), its area centroid, box and edges, owned by an element. On a plane it is also the
        parallelogram of its extent along the plane's axes, so the planar calls answer for it. Null
        for no surface. */
    static OwnerPtr<IGraphicsBRepFace> CreateGeneral(std::shared_ptr<const ISurface3d> pSurface, bool reversed,
                                                     const Vector3d& centroid, const Box3d& box,
                                                     std::vector<std::shared_ptr<const IGraphicsBRepEdge>> edges,
                                                     const ElementId& ownerId);
    // The parallelogram at origin spanned by the two sides; null when they are parallel.
    static OwnerPtr<IGraphicsBRepFace> CreatePlanar(const Vector3d& origin, const Vector3d& uSide, const Vector3d& vSide);
    // The side about the axis through base, starting at refDirection, of the given radius and height.
    static OwnerPtr<IGraphicsBRepFace> CreateCylindrical(const Vector3d& base, const Vector3d& axis,
                                                         const Vector3d& refDirection, double radius, double height);

    int GetGraphicsNodeType() const override { return GNT_BRepFace; }
    OwnerPtr<IGraphicsNode> Clone() const override;
    bool Transform(const Matrix4d& matrix) override;

    bool IsPlanar() const { return m_planar; }
    // The side of a cylinder, or a general face on a cylindrical surface.
    bool IsCylindrical() const;
    // Parameters: planar, fractions of the two sides; cylindrical, the angle and the height.
    Vector3d GetPoint(const Vector2d& uv) const;
    // The unit outward normal at the parameters.
    Vector3d GetNormal(const Vector2d& uv) const;
    // The four corners of a planar face, in order; empty for a cylinder.
    std::vector<Vector3d> GetCornerPoints() const;

    // What it was made from: planar, the corner and the two sides; cylindrical, the axis base,
    // the unit reference direction and the unit axis, with the radius and the height.
    const Vector3d& GetOrigin() const { return m_origin; }
    const Vector3d& GetFirstDirection() const { return m_u; }
    const Vector3d& GetSecondDirection() const { return m_v; }
    double GetRadius() const { return m_radius; }
    double GetHeight() const { return m_height; }

    // A general face's surface; null for the parallelogram and cylinder forms.
    const ISurface3d* GetSurface() const { return m_pSurface.get(); }
    // The area centroid (the middle of the parallelogram, a point of the cylinder's axis halfway up).
    Vector3d GetCentroid() const;
    const Box3d& GetBox() const { return m_box; }
    std::vector<const IGraphicsBRepEdge*> GetEdges() const;
    // The edge of that node id; null for none.
    const IGraphicsBRepEdge* FindEdge(const GraphicsNodeId& id) const;
    const ElementId& GetOwnerElementId() const { return m_ownerId; }

private:
    IGraphicsBRepFace() = default;

    std::shared_ptr<const ISurface3d> m_pSurface;
    bool m_reversed = false;
    Vector3d m_centroid;
    Box3d m_box;
    std::vector<std::shared_ptr<const IGraphicsBRepEdge>> m_edges;
    ElementId m_ownerId;
    bool m_planar = true;
    Vector3d m_origin;
    Vector3d m_u;
    Vector3d m_v;
    double m_radius = 0;
    double m_height = 0;
};

/*! A text placed at a point, its height in world units. */
class IGraphicsText : public IGraphicsNode {
public:
    static OwnerPtr<IGraphicsText> Create(const Vector3d& position, const std::wstring& text, double height) {
        return NewOwnerPtr<IGraphicsText>(position, text, height);
    }
    IGraphicsText(const Vector3d& position, const std::wstring& text, double height)
        : m_position(position), m_text(text), m_height(height) {}

    int GetGraphicsNodeType() const override { return GNT_Text; }
    OwnerPtr<IGraphicsNode> Clone() const override { return NewOwnerPtr<IGraphicsText>(*this); }
    bool Transform(const Matrix4d& matrix) override;
    const Vector3d& GetPosition() const { return m_position; }
    const std::wstring& GetText() const { return m_text; }
    double GetHeight() const { return m_height; }

private:
    Vector3d m_position;
    std::wstring m_text;
    double m_height;
};

class IGraphicsGroupBase : public IGraphicsNode {
public:
    // Takes the node; answers false for an empty one.
    bool AddChild(OwnerPtr<IGraphicsNode> opChild);
    std::vector<IGraphicsNode*> GetChildren() const;
    size_t GetChildCount() const { return m_children.size(); }
    // Every child; false when one could not be moved.
    bool Transform(const Matrix4d& matrix) override;
    // The node reached by child indices from this group; null when the path leads nowhere.
    const IGraphicsNode* GetNodeAt(const std::vector<int>& path) const;
    // The ids of the nodes that child indices pass through; false when the path leads nowhere.
    bool GetNodeIdPathAt(const std::vector<int>& path, GraphicsNodeIdPath& ids) const;
    // The first node of that id below this group, depth first; null for none.
    const IGraphicsNode* FindNodeById(const GraphicsNodeId& id) const;
    // The node the last id names, each id searched below the node of the one before; this group
    // for no ids, null when an id is not found.
    const IGraphicsNode* FindNodeByIdPath(const GraphicsNodeIdPath& ids) const;

    // Every node of type T below this group, depth first.
    template <class T>
    std::vector<const T*> CollectNodesOf() const {
        std::vector<const T*> nodes;
        CollectInto(nodes);
        return nodes;
    }

protected:
    void CopyChildrenTo(IGraphicsGroupBase& target) const;

private:
    template <class T>
    void CollectInto(std::vector<const T*>& nodes) const {
        for (const OwnerPtr<IGraphicsNode>& opChild : m_children) {
            const IGraphicsNode* pChild = opChild.get();
            if (const T* pNode = pChild->QueryObject<T>()) nodes.push_back(pNode);
            if (const IGraphicsGroupBase* pGroup = pChild->QueryObject<IGraphicsGroupBase>()) pGroup->CollectInto(nodes);
        }
    }

    std::vector<OwnerPtr<IGraphicsNode>> m_children;
};

class IGraphicsNodeGroup : public IGraphicsGroupBase {
public:
    static OwnerPtr<IGraphicsNodeGroup> Create() { return NewOwnerPtr<IGraphicsNodeGroup>(); }
    int GetGraphicsNodeType() const override { return GNT_NodeGroup; }
    OwnerPtr<IGraphicsNode> Clone() const override;
};

/*! A body: its faces in node-id order, then its edges, each edge also reached through the faces
    it bounds. */
class IGraphicsBRepBody : public IGraphicsGroupBase {
public:
    static OwnerPtr<IGraphicsBRepBody> Create() { return NewOwnerPtr<IGraphicsBRepBody>(); }
    int GetGraphicsNodeType() const override { return GNT_BRepBody; }
    OwnerPtr<IGraphicsNode> Clone() const override;
    int GetFaceCount() const { return static_cast<int>(GetFaces().size()); }
    // Null out of range.
    const IGraphicsBRepFace* GetFace(int index) const;
    std::vector<const IGraphicsBRepFace*> GetFaces() const { return CollectNodesOf<IGraphicsBRepFace>(); }
    std::vector<const IGraphicsBRepEdge*> GetEdges() const { return CollectNodesOf<IGraphicsBRepEdge>(); }
};

/*! The graphics of one element, or a tool's temporary graphics, in one render layer. */
class IGraphicsElementShape : public IGraphicsGroupBase {
public:
    static OwnerPtr<IGraphicsElementShape> Create(int renderLayer = GraphicsRenderLayer::Model) {
        return NewOwnerPtr<IGraphicsElementShape>(renderLayer);
    }
    explicit IGraphicsElementShape(int renderLayer) : m_renderLayer(renderLayer) {}

    int GetGraphicsNodeType() const override { return GNT_ElementShape; }
    OwnerPtr<IGraphicsNode> Clone() const override;
    int GetRenderLayer() const { return m_renderLayer; }
    // The element whose graphics these are; invalid for temporary graphics.
    const ElementId& GetElementId() const { return m_elementId; }
    void SetElementId(const ElementId& id) { m_elementId = id; }
    // Whether the shape belongs to a transient element.
    bool IsElementTransient() const { return m_transient; }
    void SetElementTransient(bool transient) { m_transient = transient; }
    // Gives every node below that has no id, or one an earlier node holds, its place in depth-first
    // order counted from 1, or the next id above the highest when that place is taken.
    void AssignGraphicsNodeIds();

private:
    int m_renderLayer;
    ElementId m_elementId;
    bool m_transient = false;
};

}  // namespace vexa
