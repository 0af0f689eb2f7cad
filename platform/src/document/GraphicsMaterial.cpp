/*
 * Defines materials and line types as document elements, with a per-document manager that looks
 * materials up. A material plays one of two roles: with a valid target category it only points to
 * an instance by id, and without one it is an instance that carries its own data. Lookups go
 * through GetInstance, which follows that pointer one step, and the manager scans the document's
 * materials on each call. Line types hold a pattern of signed lengths that DiscretizeCurve lays
 * along a straight line to produce dashes and dots.
 */
#include "vexa/GraphicsMaterial.h"

#include <cmath>

#include <pugixml.hpp>

#include "vexa/Document.h"

namespace vexa {

using namespace ElementXml;

VEXA_REGISTER_ELEMENT_KIND(IGraphicsMaterial);
VEXA_REGISTER_ELEMENT_KIND(ILineTypeNew);

namespace {

const char kMaterialManagerKey[] = "GraphicsMaterialManager";

// Ties the manager's lifetime to the document's service entry, and gives it the document whose
// materials it scans.
class MaterialManagerService : public IDocumentService {
public:
    explicit MaterialManagerService(const IDocument* pDocument) : manager(pDocument) {}
    IGraphicsMaterialManager manager;
};

}  // namespace

// Creates the service on the first call and finds it under the same key afterwards. The returned
// pointer leads into the service object, so it must not be deleted or kept longer than that
// service.
IGraphicsMaterialManager* IDocument::GetGraphicsMaterialManager() {
    if (auto* pService = dynamic_cast<MaterialManagerService*>(GetService(kMaterialManagerKey)))
        return &pService->manager;
    IDocumentService* pService = SetService(kMaterialManagerKey, NewOwnerPtr<MaterialManagerService>(this));
    return &static_cast<MaterialManagerService*>(pService)->manager;
}

std::vector<IGraphicsMaterial*> IGraphicsMaterial::GetAllGraphicsMaterials(const IDocument* pDocument) {
    return pDocument ? pDocument->GetElementsOf<IGraphicsMaterial>() : std::vector<IGraphicsMaterial*>();
}

bool IGraphicsMaterial::SetTargetCategoryUid(const UniIdentity& category) {
    if (category == m_targetCategory) return true;
    return SetField(m_targetCategory, category);
}

// An instance returns itself. A category material returns the bound element only if that one has
// no target category of its own, so bindings never form chains or loops.
const IGraphicsMaterial* IGraphicsMaterial::GetInstance() const {
    if (!m_targetCategory.IsValid()) return this;
    IDocument* pDocument = GetDocument();
    if (!pDocument || !m_instanceId.IsValid()) return nullptr;
    const auto* pInstance = dynamic_cast<const IGraphicsMaterial*>(pDocument->GetElement(m_instanceId));
    return pInstance && !pInstance->m_targetCategory.IsValid() ? pInstance : nullptr;
}

bool IGraphicsMaterial::IsBoundWithMaterialInstance() const { return GetInstance() != nullptr; }

// Only a category material can be bound, and only to an instance; this also rules out binding a
// material to itself. Repeating the current binding succeeds without touching the field.
bool IGraphicsMaterial::BindMaterialInstance(const ElementId& instanceId) {
    IDocument* pDocument = GetDocument();
    if (!m_targetCategory.IsValid() || !pDocument) return false;
    const auto* pInstance = dynamic_cast<const IGraphicsMaterial*>(pDocument->GetElement(instanceId));
    if (!pInstance || pInstance->m_targetCategory.IsValid()) return false;
    if (instanceId == m_instanceId) return true;
    return SetField(m_instanceId, instanceId);
}

// False also means that there was nothing to unbind.
bool IGraphicsMaterial::UnbindMaterialInstance() {
    if (!m_targetCategory.IsValid() || !m_instanceId.IsValid()) return false;
    return SetField(m_instanceId, ElementId::InvalidID);
}

// Hands out a clone, so changes made by the caller do not reach the instance; an unbound category
// material gives null.
OwnerPtr<IGraphicsMaterialData> IGraphicsMaterial::GetGraphicsMaterialDataFromMaterialInstance() const {
    const IGraphicsMaterial* pInstance = GetInstance();
    return pInstance ? pInstance->m_data.Clone() : OwnerPtr<IGraphicsMaterialData>();
}

// Leaves name as it was when there is no instance.
bool IGraphicsMaterial::GetMaterialInstanceName(std::wstring& name) const {
    const IGraphicsMaterial* pInstance = GetInstance();
    if (!pInstance) return false;
    name = pInstance->GetName();
    return true;
}

bool IGraphicsMaterial::SetOwnData(const IGraphicsMaterialData& data) {
    if (data == m_data) return true;
    return SetField(m_data, data);
}

std::vector<ElementId> IGraphicsMaterial::GetReferencedIds() const { return ValidElementIds({m_instanceId}); }

void IGraphicsMaterial::WriteFields(pugi::xml_node& node) const {
    // The role decides what is saved: a category material writes its target and binding and leaves
    // out m_data, an instance writes only its data. No separate flag is stored, since the target
    // read back tells the role.
    if (m_targetCategory.IsValid()) {
        WriteIdentity(node, "target", m_targetCategory);
        if (m_instanceId.IsValid()) WriteId(node, "instance", m_instanceId);
        return;
    }
    m_data.Write(node);
}

bool IGraphicsMaterial::ReadFields(const ElementXml::Reader& node) {
    return ReadIdentity(node, "target", m_targetCategory) && ReadId(node, "instance", m_instanceId) &&
           m_data.Read(node);
}

ElementId IGraphicsMaterialManager::GetGraphicsMaterialIdByCategory(const UniIdentity& category) const {
    // Instances hold an invalid category, so without this test an invalid argument could match one
    // of them.
    if (!category.IsValid()) return ElementId::InvalidID;
    // If several materials target the category, the first in document order of the scan wins.
    for (const IGraphicsMaterial* pMaterial : IGraphicsMaterial::GetAllGraphicsMaterials(m_pDocument))
        if (pMaterial->GetTargetCategoryUid() == category) return pMaterial->GetElementId();
    return ElementId::InvalidID;
}

std::vector<ElementId> IGraphicsMaterialManager::GetGraphicsMaterialIdsOfSameMaterialInstance(
    const IGraphicsMaterial* pMaterial) const {
    std::vector<ElementId> ids;
    if (!pMaterial || !pMaterial->IsBoundWithMaterialInstance()) return ids;
    // Instances count as bound to themselves, so the category test is what keeps them out. The
    // result can include pMaterial itself.
    for (const IGraphicsMaterial* pOther : IGraphicsMaterial::GetAllGraphicsMaterials(m_pDocument))
        if (pOther->GetTargetCategoryUid().IsValid() && pOther->IsBoundWithMaterialInstance() &&
            pOther->GetMaterialInstanceId() == pMaterial->GetMaterialInstanceId())
            ids.push_back(pOther->GetElementId());
    return ids;
}

// Positive pieces are dashes, negative ones gaps and zeros dots. Pattern 6, -1.5, 0, -1.5 on a
// line of length 10 at scale 1 gives a dash from 0 to 6, a dot at 7.5 and a cut dash from 9 to 10.
// Dash points come in start and end pairs, and both lists are appended to, not cleared. Curves
// other than straight lines return false.
bool ILineTypeData::DiscretizeCurve(const ICurve3d* pCurve, double scale, std::vector<Vector3d>& dashPoints,
                                    std::vector<Vector3d>& dotPoints) const {
    const auto* pLine = dynamic_cast<const ILine3d*>(pCurve);
    if (!pLine) return false;
    const Vector3d start = pLine->GetStartPoint();
    const double length = pLine->GetLength();
    const Vector3d direction = pLine->GetDirection();
    // No pattern means a solid line, given as one dash over the full length.
    if (m_pattern.empty()) {
        dashPoints.push_back(start);
        dashPoints.push_back(pLine->GetEndPoint());
        return true;
    }
    // Written as a negated comparison so that NaN falls back to 1 along with zero and negative
    // scales.
    if (!(scale > 0)) scale = 1;
    double period = 0;
    for (double piece : m_pattern) period += std::fabs(piece) * scale;
    // A pattern made only of zeros would never move position forward, and the loop below would not
    // end.
    if (!(period > 0)) return false;
    double position = 0;
    // The second condition lets a dot fall exactly on the end: with 6, -1.5, 0, -1.5 a line of
    // length 7.5 still gets its dot at 7.5.
    for (size_t i = 0; position < length || (position == length && m_pattern[i] == 0); i = (i + 1) % m_pattern.size()) {
        const double piece = m_pattern[i] * scale;
        if (piece == 0) {
            dotPoints.push_back(start + direction * position);
            // Stops several zeros in a row from repeating the dot at the end point.
            if (position == length) break;
            continue;
        }
        // Clipping sets position to exactly length at the end, which the equality tests in this
        // loop rely on.
        const double end = std::min(position + std::fabs(piece), length);
        if (piece > 0) {
            dashPoints.push_back(start + direction * position);
            dashPoints.push_back(start + direction * end);
        }
        position = end;
    }
    return true;
}

std::vector<ILineTypeNew*> ILineTypeNew::GetAllLineTypes(const IDocument* pDocument) {
    return pDocument ? pDocument->GetElementsOf<ILineTypeNew>() : std::vector<ILineTypeNew*>();
}

// Compares the name inside the line type data, not the element's name. A null document gives an
// empty list and so null.
ILineTypeNew* ILineTypeNew::GetLineTypeByName(const IDocument* pDocument, const std::wstring& name) {
    for (ILineTypeNew* pLineType : GetAllLineTypes(pDocument))
        if (pLineType->GetLineTypeData()->GetName() == name) return pLineType;
    return nullptr;
}

// Names already present are skipped, so it can be called again without adding doubles. If one type
// fails, those added before it stay in the document.
bool ILineTypeNew::AddDefaultLineTypes(IDocument* pDocument) {
    if (!pDocument) return false;
    // The empty pattern is the solid line; the second repeats every 4.5 units and the third every
    // 9, with its dot given by the zero.
    const ILineTypeData lineTypes[] = {
        ILineTypeData(L"实线", L"连续的实线", {}),
        ILineTypeData(L"虚线", L"划 3 间隔 1.5", {3, -1.5}),
        ILineTypeData(L"点划线", L"长划 6 点 间隔 1.5", {6, -1.5, 0, -1.5}),
    };
    for (const ILineTypeData& data : lineTypes) {
        if (GetLineTypeByName(pDocument, data.GetName())) continue;
        ILineTypeNew* pLineType = pDocument->AddElementOf(NewOwnerPtr<ILineTypeNew>());
        // The name is set on the element and again through the data, because GetLineTypeByName
        // looks only at the data.
        if (!pLineType || !pLineType->SetName(data.GetName()) || !pLineType->SetLineTypeData(data)) return false;
    }
    return true;
}

bool ILineTypeNew::SetLineTypeData(const ILineTypeData& data) {
    if (data == m_data) return true;
    return SetField(m_data, data);
}

bool ILineTypeNew::SetLineTypeData(OwnerPtr<ILineTypeData> opData) {
    return opData && SetLineTypeData(*opData);
}

void ILineTypeNew::WriteFields(pugi::xml_node& node) const {
    WriteText(node, "typeName", m_data.GetName());
    WriteText(node, "description", m_data.GetDescription());
    // One child per piece, in order and with its sign, since both carry the meaning of the
    // pattern.
    for (double piece : m_data.GetPattern()) {
        pugi::xml_node child = node.append_child("Dash");
        WriteDouble(child, "length", piece);
    }
}

// Collects everything in locals and replaces m_data only at the end, so a failed read leaves the
// old line type whole. Lengths that are infinite or NaN are refused here, before they can reach
// DiscretizeCurve.
bool ILineTypeNew::ReadFields(const ElementXml::Reader& node) {
    std::wstring name;
    std::wstring description;
    if (!ReadText(node, "typeName", name) || !ReadText(node, "description", description)) return false;
    std::vector<double> pattern;
    for (pugi::xml_node child : node.Node().children("Dash")) {
        double piece = 0;
        if (!ReadDouble(child, "length", piece) || !std::isfinite(piece)) return false;
        pattern.push_back(piece);
    }
    m_data = ILineTypeData(name, description, std::move(pattern));
    return true;
}

}  // namespace vexa
