// A reference to an element or to a piece of its graphics, as a pick hands it back.
#pragma once

#include <memory>
#include <vector>

#include "vexa/Core.h"
#include "vexa/Geometry.h"
#include "vexa/GraphicsNodes.h"

namespace vexa {

// What a reference means on the node it names: the node itself (the element for no node), or
// one of the node's points.
enum GraphicsNodeReferenceType : int { GNRT_Node = 0, GNRT_StartPoint = 1, GNRT_EndPoint = 2, GNRT_CenterPoint = 3 };

// What kind of graphics a reference names: a face, a body edge, a point, a loose curve, or else the
// element (a group or a text stands for it); unknown until the reference is looked up in the
// element's shape.
enum GraphicsNodeKind : int {
    GNK_Unknown = -1,
    GNK_Element = 0,
    GNK_Face = 1,
    GNK_Edge = 2,
    GNK_Point = 3,
    GNK_Curve = 4
};

// Indices from the element's shape down to a piece of it, child by child.
using GraphicsNodePath = std::vector<int>;

class IGraphicsNodeReference : public IObject {
public:
    // An empty reference, not valid until set.
    static OwnerPtr<IGraphicsNodeReference> Create();
    // The node the ids name in the element's shape; no ids for the whole element.
    static OwnerPtr<IGraphicsNodeReference> Create(const ElementId& elementId, const GraphicsNodeIdPath& ids = {},
                                                   int referenceType = GNRT_Node);
    // One node of the element's shape; an invalid id for the whole element.
    static OwnerPtr<IGraphicsNodeReference> Create(const ElementId& elementId, const GraphicsNodeId& id,
                                                   int referenceType);

    // The reference to the node the ids name in an element's graphics, carrying that node and its
    // kind; null when the shape belongs to no element or an id is not found in it.
    static OwnerPtr<IGraphicsNodeReference> CreateInShapeByIds(const IGraphicsElementShape& shape,
                                                               const GraphicsNodeIdPath& ids,
                                                               int referenceType = GNRT_Node);
    // The same for the node that child indices lead to, named by the ids of the nodes passed.
    static OwnerPtr<IGraphicsNodeReference> CreateInShape(const IGraphicsElementShape& shape,
                                                          const GraphicsNodePath& path);
    // The reference to an element's whole graphics.
    static OwnerPtr<IGraphicsNodeReference> CreateGraphicsElementShapeReference(const ElementId& elementId);

    IGraphicsNodeReference() = default;
    IGraphicsNodeReference(const ElementId& elementId, const GraphicsNodeIdPath& ids, int referenceType = GNRT_Node,
                           int nodeKind = GNK_Unknown);

    // A valid element id with either valid node ids or no node (the element itself, no point of it).
    bool IsValid() const;
    const ElementId& GetElementId() const { return m_elementId; }
    const GraphicsNodeIdPath& GetGraphicsNodeIdPath() const { return m_ids; }
    int GetGraphicsNodeReferenceType() const { return m_referenceType; }
    void SetGraphicsNodeReferenceType(int referenceType) { m_referenceType = referenceType; }
    // A GraphicsNodeKind; GNK_Element for no node.
    int GetGraphicsNodeKind() const { return m_nodeKind; }

    // The node the ids name in the shape (this element's shape, as rebuilt since); null when an
    // id is not found or the shape is another element's.
    const IGraphicsNode* FindGraphicsNode(const IGraphicsElementShape& shape) const;

    bool HasPickedPoint() const { return m_hasPickedPoint; }
    const Vector3d& GetPickedPoint() const { return m_pickedPoint; }
    void SetPickedPoint(const Vector3d& point);

    // The piece of graphics the reference hits, as the element draws it; null when the reference
    // was made from ids alone.
    const IGraphicsNode* GetUntransformedIntersectGraphicsNode() const { return m_pNode.get(); }
    void SetIntersectGraphicsNode(OwnerPtr<IGraphicsNode> opNode);
    /*! The same piece in the coordinates of the element that places it (an instance: its own,
        with its placement), which the placement takes to the world.*/
    void SetPlacedIntersectGraphicsNode(OwnerPtr<IGraphicsNode> opNode, const Coordinate3d& placement);
    /*! The piece with the placement that takes it to the world written into the transform when
        one is given: an instance's piece in the instance's coordinates with its placement, any
        other the piece as drawn with the world system. */
    const IGraphicsNode* GetIntersectGraphicsNode(Coordinate3d* pTransform = nullptr) const {
        if (pTransform) *pTransform = m_pPlacedNode ? m_placement : Coordinate3d();
        return m_pPlacedNode ? m_pPlacedNode.get() : m_pNode.get();
    }

    OwnerPtr<IGraphicsNodeReference> Clone() const;
    // Copies the other reference into this one.
    void Set(const IGraphicsNodeReference& other);
    // Same element, node ids, point type and picked point.
    bool operator==(const IGraphicsNodeReference& other) const;
    // Same element, node ids and point type, wherever it was picked.
    bool EqualTo(const IGraphicsNodeReference& other) const {
        return IsSameGraphicsNode(other) && m_referenceType == other.m_referenceType;
    }
    // Same element and node ids, whatever point of the node is meant.
    bool IsSameGraphicsNode(const IGraphicsNodeReference& other) const {
        return m_elementId == other.m_elementId && m_ids == other.m_ids;
    }

private:
    ElementId m_elementId;
    GraphicsNodeIdPath m_ids;
    int m_referenceType = GNRT_Node;
    int m_nodeKind = GNK_Element;
    bool m_hasPickedPoint = false;
    Vector3d m_pickedPoint;
    // Shared by copies: nobody changes a node once a reference holds it.
    std::shared_ptr<const IGraphicsNode> m_pNode;
    std::shared_ptr<const IGraphicsNode> m_pPlacedNode;
    Coordinate3d m_placement;
};

// The reference as a value callers make and hand on.
using GraphicsNodeReference = IGraphicsNodeReference;

}  // namespace vexa
