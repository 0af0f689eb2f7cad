#include "vexa/GraphicsNodeReference.h"

namespace vexa {

OwnerPtr<IGraphicsNodeReference> IGraphicsNodeReference::Create() { return NewOwnerPtr<IGraphicsNodeReference>(); }

OwnerPtr<IGraphicsNodeReference> IGraphicsNodeReference::Create(const ElementId& elementId,
                                                                const GraphicsNodePath& nodePath, int referenceType) {
    return NewOwnerPtr<IGraphicsNodeReference>(elementId, nodePath, referenceType);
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
