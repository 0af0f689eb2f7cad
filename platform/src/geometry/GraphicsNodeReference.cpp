/*
 * Names a graphics node by element id and a path of node ids, so that it can be found again in a
 * shape of that element. A reference can be made from bare ids, without looking at a shape, or
 * through CreateInShapeByIds, which looks the node up first and stores its kind and a copy of it.
 * An empty path stands for the whole element. FindGraphicsNode later resolves the path against a
 * given shape, while the stored nodes and the picked point are extra data that the lookup does not
 * use.
 */
#include "vexa/GraphicsNodeReference.h"

namespace vexa {
namespace {

// Lines, arcs and general curves share one kind. Types not listed, such as groups, count as the
// element.
int KindOf(const IGraphicsNode& node) {
    switch (node.GetGraphicsNodeType()) {
        case GNT_BRepFace: return GNK_Face;
        case GNT_BRepEdge: return GNK_Edge;
        case GNT_Point: return GNK_Point;
        case GNT_Line:
        case GNT_Arc:
        case GNT_Curve3d: return GNK_Curve;
        default: return GNK_Element;
    }
}

}  // namespace

OwnerPtr<IGraphicsNodeReference> IGraphicsNodeReference::Create() { return NewOwnerPtr<IGraphicsNodeReference>(); }

OwnerPtr<IGraphicsNodeReference> IGraphicsNodeReference::Create(const ElementId& elementId,
                                                                const GraphicsNodeIdPath& ids, int referenceType) {
    return NewOwnerPtr<IGraphicsNodeReference>(elementId, ids, referenceType);
}

OwnerPtr<IGraphicsNodeReference> IGraphicsNodeReference::Create(const ElementId& elementId, const GraphicsNodeId& id,
                                                                int referenceType) {
    // An invalid id becomes an empty path, not a path holding an invalid id, so the result refers
    // to the whole element.
    return Create(elementId, id.IsValid() ? GraphicsNodeIdPath{id} : GraphicsNodeIdPath(), referenceType);
}

OwnerPtr<IGraphicsNodeReference> IGraphicsNodeReference::CreateInShapeByIds(const IGraphicsElementShape& shape,
                                                                            const GraphicsNodeIdPath& ids,
                                                                            int referenceType) {
    if (!shape.GetElementId().IsValid()) return nullptr;
    const IGraphicsNode* pNode = shape.FindNodeByIdPath(ids);
    if (!pNode) return nullptr;
    OwnerPtr<IGraphicsNodeReference> opReference =
        NewOwnerPtr<IGraphicsNodeReference>(shape.GetElementId(), ids, referenceType, KindOf(*pNode));
    // The copy keeps the reference usable after the shape is gone or has changed.
    opReference->SetIntersectGraphicsNode(pNode->Clone());
    return opReference;
}

OwnerPtr<IGraphicsNodeReference> IGraphicsNodeReference::CreateInShape(const IGraphicsElementShape& shape,
                                                                       const GraphicsNodePath& path) {
    GraphicsNodeIdPath ids;
    // Child positions are turned into node ids first, because the reference stores ids.
    // CreateInShapeByIds then looks the node up by those ids, so they need to be valid and unique
    // within the shape.
    if (!shape.GetNodeIdPathAt(path, ids)) return nullptr;
    return CreateInShapeByIds(shape, ids);
}

OwnerPtr<IGraphicsNodeReference> IGraphicsNodeReference::CreateGraphicsElementShapeReference(const ElementId& elementId) {
    return Create(elementId);
}

// An empty path given without a kind is marked GNK_Element, which IsValid requires of an empty
// path. A kind passed in explicitly is kept.
IGraphicsNodeReference::IGraphicsNodeReference(const ElementId& elementId, const GraphicsNodeIdPath& ids,
                                               int referenceType, int nodeKind)
    : m_elementId(elementId),
      m_ids(ids),
      m_referenceType(referenceType),
      m_nodeKind(ids.empty() && nodeKind == GNK_Unknown ? GNK_Element : nodeKind) {}

bool IGraphicsNodeReference::IsValid() const {
    if (!m_elementId.IsValid()) return false;
    // Without a path there is no node to refine, so a whole-element reference is valid solely with
    // the plain GNRT_Node type.
    if (m_ids.empty()) return m_nodeKind == GNK_Element && m_referenceType == GNRT_Node;
    for (const GraphicsNodeId& id : m_ids)
        if (!id.IsValid()) return false;
    return true;
}

// Shapes of another element give null, even if they happen to contain the same node ids. A node
// that is found still belongs to the shape and must not outlive it.
const IGraphicsNode* IGraphicsNodeReference::FindGraphicsNode(const IGraphicsElementShape& shape) const {
    if (shape.GetElementId() != m_elementId) return nullptr;
    return shape.FindNodeByIdPath(m_ids);
}

void IGraphicsNodeReference::SetIntersectGraphicsNode(OwnerPtr<IGraphicsNode> opNode) {
    // Ownership moves into a shared pointer to const, so copies made by Clone and Set share one
    // node instead of duplicating it.
    m_pNode = std::shared_ptr<const IGraphicsNode>(opNode.ReleaseOwnership());
}

void IGraphicsNodeReference::SetPlacedIntersectGraphicsNode(OwnerPtr<IGraphicsNode> opNode,
                                                            const Coordinate3d& placement) {
    // The node and its placement are set together, since one is of little use with the other's old
    // value.
    m_pPlacedNode = std::shared_ptr<const IGraphicsNode>(opNode.ReleaseOwnership());
    m_placement = placement;
}

void IGraphicsNodeReference::SetPickedPoint(const Vector3d& point) {
    m_pickedPoint = point;
    m_hasPickedPoint = true;
}

OwnerPtr<IGraphicsNodeReference> IGraphicsNodeReference::Clone() const {
    return NewOwnerPtr<IGraphicsNodeReference>(*this);
}

void IGraphicsNodeReference::Set(const IGraphicsNodeReference& other) { *this = other; }

// Compares what is referred to, plus the picked point. The node kind, the stored nodes and the
// placement are left out, so a reference made from bare ids can equal one made from a shape.
// Picked points are compared when both sides have one.
bool IGraphicsNodeReference::operator==(const IGraphicsNodeReference& other) const {
    return m_elementId == other.m_elementId && m_ids == other.m_ids && m_referenceType == other.m_referenceType &&
           m_hasPickedPoint == other.m_hasPickedPoint && (!m_hasPickedPoint || m_pickedPoint == other.m_pickedPoint);
}

}  // namespace vexa
