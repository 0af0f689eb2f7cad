#include "vexa/GraphicsNodeUtils.h"

namespace vexa {

namespace {

int ClearStyles(IGraphicsNode& node) {
    int count = node.GetGraphicsStyleId().IsValid() ? 1 : 0;
    node.SetGraphicsStyleId(ElementId());
    if (auto* pGroup = node.QueryObject<IGraphicsGroupBase>())
        for (IGraphicsNode* pChild : pGroup->GetChildren()) count += ClearStyles(*pChild);
    return count;
}

}  // namespace

const IGraphicsNode* GraphicsNodeUtils::GetGraphicsNodeAndTransform(const IDocument*, const IGraphicsElementShape* pShape,
                                                                    const GraphicsNodeIdPath& path, Matrix4d* pTransform) {
    if (pTransform) *pTransform = Matrix4d();
    if (!pShape || path.empty()) return nullptr;
    return pShape->FindNodeByIdPath(path);
}

bool GraphicsNodeUtils::CleanGraphicsNodeStyleAndMaterial(const IDocument*, IGraphicsNode* pGroup) {
    if (!pGroup) return false;
    ClearStyles(*pGroup);
    return true;
}

OwnerPtr<IGraphicsNodeGroup> GRepUtils::TransferGRepToGGroup(OwnerPtr<IGraphicsElementShape> opShape) {
    if (!opShape) return nullptr;
    OwnerPtr<IGraphicsNodeGroup> opGroup = IGraphicsNodeGroup::Create();
    opGroup->SetGraphicsStyleId(opShape->GetGraphicsStyleId());
    for (const IGraphicsNode* pChild : opShape->GetChildren()) opGroup->AddChild(pChild->Clone());
    return opGroup;
}

OwnerPtr<IGraphicsElementShape> GRepUtils::CopyGRep(const IGraphicsElementShape* pShape) {
    if (!pShape) return nullptr;
    OwnerPtr<IGraphicsNode> opCopy = pShape->Clone();
    return OwnerPtr<IGraphicsElementShape>(static_cast<IGraphicsElementShape*>(opCopy.ReleaseOwnership()));
}

int GStyleAndMaterialCleanerVisitor::Traverse(IGraphicsNode* pNode) {
    if (!pNode || m_cleanType != 2) return 0;
    return ClearStyles(*pNode);
}

}  // namespace vexa
