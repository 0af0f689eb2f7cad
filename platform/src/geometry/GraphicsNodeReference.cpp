#include "vexa/GraphicsNodeReference.h"

#include "vexa/GraphicsNodes.h"

namespace vexa {

OwnerPtr<IGraphicsNodeReference> IGraphicsNodeReference::Create() { return NewOwnerPtr<IGraphicsNodeReference>(); }

OwnerPtr<IGraphicsNodeReference> IGraphicsNodeReference::Create(const ElementId& elementId,
                                                                const GraphicsNodePath& nodePath, int referenceType) {
    return NewOwnerPtr<IGraphicsNodeReference>(elementId, nodePath, referenceType);
}

OwnerPtr<IGraphicsNodeReference> IGraphicsNodeReference::CreateInShape(const IGraphicsElementShape& shape,
                                                                       const GraphicsNodePath& path) {
    const IGraphicsNode* pNode = shape.GetNodeAt(path);
    if (!pNode || !shape.GetElementId().IsValid()) return nullptr;
    int type = GNRT_Element;
    switch (pNode->GetGraphicsNodeType()) {
        case GNT_BRepFace: type = GNRT_Face; break;
        case GNT_BRepEdge: type = GNRT_Edge; break;
        case GNT_Line:
        case GNT_Arc:
        case GNT_Curve3d: type = GNRT_Curve; break;
        default: break;
    }
    OwnerPtr<IGraphicsNodeReference> opReference = Create(shape.GetElementId(), path, type);
    opReference->SetIntersectGraphicsNode(pNode->Clone());
    return opReference;
}

OwnerPtr<IGraphicsNodeReference> IGraphicsNodeReference::CreateGraphicsElementShapeReference(const ElementId& elementId) {
    return Create(elementId);
}

void IGraphicsNodeReference::SetIntersectGraphicsNode(OwnerPtr<IGraphicsNode> opNode) {
    m_pNode = std::shared_ptr<const IGraphicsNode>(opNode.ReleaseOwnership());
}

IGraphicsNodeReference::IGraphicsNodeReference(const ElementId& elementId, const GraphicsNodePath& nodePath,
                                               int referenceType)
    : m_elementId(elementId), m_nodePath(nodePath), m_referenceType(referenceType) {}

bool IGraphicsNodeReference::IsValid() const {
    if (!m_elementId.IsValid()) return false;
    return m_referenceType == GNRT_Element || !m_nodePath.empty();
}

void IGraphicsNodeReference::SetPickedPoint(const Vector3d& point) {
    m_pickedPoint = point;
    m_hasPickedPoint = true;
}

OwnerPtr<IGraphicsNodeReference> IGraphicsNodeReference::Clone() const {
    return NewOwnerPtr<IGraphicsNodeReference>(*this);
}

void IGraphicsNodeReference::Set(const IGraphicsNodeReference& other) { *this = other; }

bool IGraphicsNodeReference::operator==(const IGraphicsNodeReference& other) const {
    return m_elementId == other.m_elementId && m_nodePath == other.m_nodePath &&
           m_referenceType == other.m_referenceType && m_hasPickedPoint == other.m_hasPickedPoint &&
           (!m_hasPickedPoint || m_pickedPoint == other.m_pickedPoint);
}

}  // namespace vexa
