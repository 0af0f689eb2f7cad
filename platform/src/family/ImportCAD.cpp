/*
 * Turns a list of CAD layer names into document content: a family named after the file, a category
 * and a style for each layer, and a new element that remembers the layers. Import checks its
 * arguments before it touches the document, then makes the family, the settings, the line types,
 * the layers, the type and the element in that order, because the later steps look up what the
 * earlier ones made. The file itself is not opened here, just its name is used. WriteFields and
 * ReadFields keep the layer list next to the fields of the base instance.
 */
#include <pugixml.hpp>
#include <set>

#include "vexa/Document.h"
#include "vexa/GraphicsMaterial.h"
#include "vexa/GraphicsSettingsElement.h"
#include "vexa/Instance.h"

namespace vexa {

using namespace ElementXml;

VEXA_REGISTER_ELEMENT_KIND(ImportCADElement);

namespace {

// The file name with its extension; the default one for a name without.
std::wstring FamilyNameOf(const std::wstring& fileName) {
    // A leading dot does not count as an extension: ".plan" gets the default one appended, while
    // "plan.v2" counts as having one and stays as it is.
    const size_t dot = fileName.rfind(L'.');
    return dot == std::wstring::npos || dot == 0 ? fileName + ImportCADElement::kDefaultExtension : fileName;
}

std::wstring ElementNameOf(const std::wstring& familyName) {
    // Cuts at the last dot, so "a.b.c" becomes "a.b". A name whose last dot comes first is kept
    // whole, so the result does not become empty.
    const size_t dot = familyName.rfind(L'.');
    return dot == std::wstring::npos || dot == 0 ? familyName : familyName.substr(0, dot);
}

template <class T>
T* AddNamed(IDocument* pDocument, const std::wstring& name) {
    // The element joins the document before it is named, so after a refused name it is still part
    // of the caller's transaction.
    T* p = pDocument->AddElementOf(NewOwnerPtr<T>());
    if (p && !p->SetName(name)) return nullptr;
    return p;
}

// The family of the file, with its one type; made in the open transaction on first import.
IFamily* GetOrCreateFamily(IDocument* pDocument, const std::wstring& familyName) {
    // The category is tested as well as the name, so an ordinary family that shares the file's
    // name is not taken over; a new family is added instead.
    if (IFamily* pFamily = IFamily::GetFamilyByName(pDocument, familyName))
        if (pFamily->GetCategoryUid() == BuiltInCategoryUniIdentities::BICU_IMPORTED_CAD_OBJECT) return pFamily;
    FamilyConfigElement* pFamily = AddNamed<FamilyConfigElement>(pDocument, familyName);
    if (!pFamily || !pFamily->SetCategoryUid(BuiltInCategoryUniIdentities::BICU_IMPORTED_CAD_OBJECT)) return nullptr;
    // The type bears the family's full name, extension included, because Import later asks
    // CreateOrGetType for exactly that name.
    return pFamily->AddFamilyType(familyName, {}) ? pFamily : nullptr;
}

// The layer's category and its style, each made when the document lacks it.
bool AddLayer(IDocument* pDocument, GraphicsSettingsElement* pSettings, const std::wstring& familyName,
              const std::wstring& layerName) {
    const std::wstring categoryName = familyName + L";" + layerName;
    const UniIdentity uid = ImportCADElement::GetLayerCategoryUid(familyName, layerName);
    if (!SubCategoryElement::GetOrCreate(pDocument, uid, categoryName,
                                         BuiltInCategoryUniIdentities::BICU_IMPORTED_CAD_OBJECT))
        return false;
    // An existing style is left as it is, so a second import of the file keeps line settings
    // changed since the first.
    if (pSettings->GetGraphicsStyleIdByCategory(uid).IsValid()) return true;
    IGraphicsStyle* pStyle = AddNamed<IGraphicsStyle>(pDocument, categoryName);
    if (!pStyle) return false;
    IGraphicsStyleData data;
    data.SetProjectionLineWidth(1);
    data.SetProjectionLineColor(Color(0, 0, 0, 255));
    data.SetProjectionLineTypeName(L"实线");
    if (!pStyle->SetGraphicsStyleData(data) || !pStyle->SetTargetCategoryUid(uid)) return false;
    // This is the link the check above looks for; without it a repeated import would add another
    // style for the layer.
    pSettings->SetStyleId(uid, L"", pStyle->GetElementId());
    return true;
}

}  // namespace

UniIdentity ImportCADElement::GetLayerCategoryUid(const std::wstring& familyName, const std::wstring& layerName) {
    const std::wstring name = familyName + L";" + layerName;
    // The identity is computed from the two names alone, so a repeated import finds the category
    // made by the first.
    return UniIdentity(GuidUtils::FromName(L"BICU_IMPORTED_CAD_OBJECT/" + name), name);
}

ImportCADElement* ImportCADElement::Import(IDocument* pDocument, const std::wstring& fileName,
                                           const std::vector<std::wstring>& layerNames, std::wstring* pError) {
    auto fail = [pError](const std::wstring& text) -> ImportCADElement* {
        if (pError) *pError = text;
        return nullptr;
    };
    if (!pDocument) return fail(L"没有文档");
    if (pDocument->IsFamilyDocument()) return fail(L"族文档不能导入CAD");
    if (fileName.empty()) return fail(L"CAD文件名为空");
    if (layerNames.empty()) return fail(L"CAD文件没有图层");
    // Equal names would fall on one category, so a repeat is refused. The comparison is exact:
    // "WALL" and "wall" are two layers.
    std::set<std::wstring> seen;
    for (const std::wstring& layer : layerNames) {
        if (layer.empty()) return fail(L"图层名为空");
        if (!seen.insert(layer).second) return fail(L"图层“" + layer + L"”重复");
    }
    const std::wstring familyName = FamilyNameOf(fileName);
    IFamily* pFamily = GetOrCreateFamily(pDocument, familyName);
    GraphicsSettingsElement* pSettings = GraphicsSettingsElement::Get(pDocument);
    if (!pSettings) pSettings = AddNamed<GraphicsSettingsElement>(pDocument, L"图形设置");
    // The layers' styles name "实线".
    if (!pFamily || !pSettings || !ILineTypeNew::AddDefaultLineTypes(pDocument)) return fail(L"文档拒绝了修改");
    for (const std::wstring& layer : layerNames)
        if (!AddLayer(pDocument, pSettings, familyName, layer)) return fail(L"文档拒绝了修改");
    InstanceType* pType = CreateInstanceUtility::CreateOrGetType(pDocument, pFamily->GetElementId(), familyName);
    ImportCADElement* pElement = pType ? pDocument->AddElementOf(NewOwnerPtr<ImportCADElement>()) : nullptr;
    // SetInstanceTypeId also takes over the type's family, so the family is not set separately.
    if (!pElement || !pElement->SetName(ElementNameOf(familyName)) ||
        !pElement->SetCategoryUid(BuiltInCategoryUniIdentities::BICU_IMPORTED_CAD_OBJECT) ||
        !pElement->SetInstanceTypeId(pType->GetElementId()) || !pElement->SetLayerNames(layerNames))
        return fail(L"文档拒绝了修改");
    return pElement;
}

void ImportCADElement::WriteFields(pugi::xml_node& node) const {
    IInstance::WriteFields(node);
    for (const std::wstring& layer : m_layerNames) {
        pugi::xml_node child = node.append_child("Layer");
        WriteText(child, "name", layer);
    }
}

bool ImportCADElement::ReadFields(const ElementXml::Reader& node) {
    if (!IInstance::ReadFields(node)) return false;
    m_layerNames.clear();
    for (pugi::xml_node child : node.Node().children("Layer")) {
        std::wstring layer;
        // An empty name makes the whole read fail, in line with Import's own rule; a node without
        // layers is accepted.
        if (!ReadText(child, "name", layer) || layer.empty()) return false;
        m_layerNames.push_back(layer);
    }
    return true;
}

}  // namespace vexa
