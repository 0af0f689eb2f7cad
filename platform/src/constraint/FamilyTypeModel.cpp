// The model graphics of a loaded family's type: its model data read into a private document, its
// type made current there at the values asked for, the constraints solved, and the model geometry
// taken out.
#include "../document/DocumentStore.h"
#include "tfam/FamilyManager.h"
#include "tfam/Solver.h"
#include "vexa/Document.h"
#include "vexa/Instance.h"
#include "vexa/Services.h"

namespace vexa {
namespace {

// Model geometry shows in an instance; reference geometry, sketches and annotations do not, but
// for what a profile family draws its profile with.
bool IsModelGeometry(IDocument& document, const IElement& element, const IGraphicsElementShape& shape) {
    if (element.GetCategoryUid() == BuiltInCategoryUniIdentities::BICU_MODEL_LINE) return true;
    tfam::FamFamilyManager* pManager = tfam::FamFamilyManager::GetFamilyManagerFW(&document);
    if (pManager && pManager->GetFamilyInfo()->GetCategoryUid() == BuiltInCategoryUniIdentities::BICU_PROFILE &&
        FamilyTypeGraphics::IsProfileGeometry(document, element))
        return true;
    return !shape.CollectNodesOf<IGraphicsBRepFace>().empty();
}

OwnerPtr<IGraphicsElementShape> BuildTypeModel(const IFamily& family, const FamilyType& type,
                                               const std::map<std::wstring, std::wstring>& values) {
    const auto* pRecord = family.QueryObject<FamilyConfigElement>();
    if (!pRecord || pRecord->GetModelData().empty()) return nullptr;
    OwnerPtr<IDocument> opCopy = NewOwnerPtr<IDocument>(family.GetName());
    int code = 0;
    if (!DocumentStore::ReadModelDataText(*opCopy, pRecord->GetModelData(), code)) {
        DBG_WARN(L"族“" + family.GetName() + L"”的模型数据无法读取", L"vexa", L"2026-12-27");
        return nullptr;
    }
    IDocument* pCopy = opCopy.get();
    OwnerPtr<IGraphicsElementShape> opShape = IGraphicsElementShape::Create();
    {
        OwnerPtr<IUserTransaction> opTransaction = IUserTransaction::Create(pCopy, L"族类型求解");
        tfam::FamFamilyManager* pManager = tfam::FamFamilyManager::GetFamilyManagerFW(pCopy);
        FamilyType* pOwn = pManager ? pManager->GetFamilyType(type.GetName()) : nullptr;
        if (!pOwn && pManager) pOwn = pManager->GetCurrentFamilyType();
        // The values given win: the loaded type's may have been edited in the loading document,
        // and an instance may hold its own.
        if (pOwn) {
            pOwn->SetParameterValues(values);
            pManager->SetCurrentFamilyType(pOwn);
            tfam::SolverHelper::SolveDocument(pCopy);
        }
        for (const IElement* pElement : pCopy->GetAllElements()) {
            const IGraphicsElementShape* pShape = pElement->GetElementModelShape();
            if (!pShape || !pElement->GetStatus()->IsVisible() || !IsModelGeometry(*pCopy, *pElement, *pShape)) continue;
            // One group per element, under the element's id in the family: paths stay the same
            // from one solve to the next.
            OwnerPtr<IGraphicsNodeGroup> opGroup = IGraphicsNodeGroup::Create();
            opGroup->SetGraphicsNodeId(GraphicsNodeId(pElement->GetElementId().AsInt64()));
            for (const IGraphicsNode* pChild : pShape->GetChildren()) opGroup->AddChild(pChild->Clone());
            opShape->AddChild(std::move(opGroup));
        }
        if (opTransaction) opTransaction->Rollback();
    }
    DocumentStore::Release(*pCopy, true);
    return opShape;
}

struct Registrar {
    Registrar() { FamilyTypeGraphics::SetBuilder(&BuildTypeModel); }
    ~Registrar() { FamilyTypeGraphics::SetBuilder(nullptr); }
};
const Registrar s_registrar;

}  // namespace
}  // namespace vexa
