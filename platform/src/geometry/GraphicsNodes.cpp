#include <cmath>

#include "vexa/GraphicsNodes.h"

namespace vexa {

OwnerPtr<IGraphicsNode> IGraphicsLine::Clone() const { return NewOwnerPtr<IGraphicsLine>(*this); }

IGraphicsArc::IGraphicsArc(const Vector3d& center, const Vector3d& normal, const Vector3d& startPoint, double sweepAngle)
    : m_center(center), m_normal(normal.Normalized()), m_start(startPoint), m_sweep(sweepAngle) {}

OwnerPtr<IGraphicsNode> IGraphicsArc::Clone() const { return NewOwnerPtr<IGraphicsArc>(*this); }

Vector3d IGraphicsArc::GetPointAt(double angle) const {
    // Rotation of the radius vector about the normal; the radius is perpendicular to it.
    const Vector3d radius = m_start - m_center;
    return m_center + radius * std::cos(angle) + m_normal.Cross(radius) * std::sin(angle);
}

bool IGraphicsArc::IsCircle() const { return std::fabs(m_sweep - 2 * Constants::MATH_PI) < Constants::DOUBLE_EPS; }

bool IGraphicsGroupBase::AddChild(OwnerPtr<IGraphicsNode> opChild) {
    if (!opChild) return false;
    m_children.push_back(std::move(opChild));
    return true;
}

std::vector<IGraphicsNode*> IGraphicsGroupBase::GetChildren() const {
    std::vector<IGraphicsNode*> children;
    for (const OwnerPtr<IGraphicsNode>& opChild : m_children) children.push_back(opChild.get());
    return children;
}

void IGraphicsGroupBase::CopyChildrenTo(IGraphicsGroupBase& target) const {
    target.SetGraphicsStyleId(GetGraphicsStyleId());
    for (const OwnerPtr<IGraphicsNode>& opChild : m_children) target.AddChild(opChild->Clone());
}

OwnerPtr<IGraphicsNode> IGraphicsNodeGroup::Clone() const {
    OwnerPtr<IGraphicsNodeGroup> opCopy = Create();
    CopyChildrenTo(*opCopy);
    return OwnerPtr<IGraphicsNode>(std::move(opCopy));
}

OwnerPtr<IGraphicsNode> IGraphicsElementShape::Clone() const {
    OwnerPtr<IGraphicsElementShape> opCopy = Create(m_renderLayer);
    CopyChildrenTo(*opCopy);
    return OwnerPtr<IGraphicsNode>(std::move(opCopy));
}

}  // namespace vexa
