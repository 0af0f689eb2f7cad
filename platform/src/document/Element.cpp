#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <pugixml.hpp>

#include "vexa/Category.h"
#include "vexa/Document.h"
#include "vexa/Element.h"

namespace vexa {

bool IElementBasicInformation::SetName(const std::wstring& name) {
    return static_cast<IElement*>(this)->SetField(m_name, name);
}

bool IElementBasicInformation::SetCategoryUid(const UniIdentity& category) {
    const UniIdentity from = m_category;
    if (!static_cast<IElement*>(this)->SetField(m_category, category)) return false;
    if (m_pDocument) m_pDocument->NoteCategoryChange(static_cast<IElement*>(this), from);
    return true;
}

bool IElement::PrepareForModify() {
    IDocument* pDocument = GetDocument();
    return !pDocument || pDocument->BeforeElementChange(GetElementId());
}

void IElement::RestoreFrom(const IElement& snapshot) {
    const ElementId id = m_id;
    IDocument* pDocument = m_pDocument;
    AssignFields(snapshot);
    m_id = id;
    m_pDocument = pDocument;
}

void IElement::DetachCopy(IElement& copy) {
    copy.m_id = ElementId();
    copy.m_pDocument = nullptr;
}

std::wstring IElement::DescribeMissingReference(const ElementId& id) const {
    return L"元素“" + GetName() + L"”引用的元素 " + std::to_wstring(id.AsInt64()) + L" 不存在。";
}

bool IElement::CanBeDeleted(std::wstring&) const { return true; }

std::vector<ElementId> ValidElementIds(std::vector<ElementId> ids) {
    ids.erase(std::remove_if(ids.begin(), ids.end(), [](const ElementId& id) { return !id.IsValid(); }), ids.end());
    return ids;
}

void IElement::WriteFields(pugi::xml_node&) const {}
bool IElement::ReadFields(const pugi::xml_node&) { return true; }

namespace {
std::map<std::wstring, ElementKindRegistry::Factory>& Kinds() {
    static auto* s_kinds = new std::map<std::wstring, ElementKindRegistry::Factory>();
    return *s_kinds;
}
}  // namespace

void ElementKindRegistry::Register(const std::wstring& kind, Factory factory) { Kinds()[kind] = factory; }
void ElementKindRegistry::Unregister(const std::wstring& kind) { Kinds().erase(kind); }

OwnerPtr<IElement> ElementKindRegistry::Create(const std::wstring& kind) {
    auto it = Kinds().find(kind);
    return it == Kinds().end() ? nullptr : it->second();
}

namespace {
std::vector<std::wstring>& RequiredKinds(bool madeWithDocument) {
    static auto* s_required = new std::vector<std::wstring>();
    static auto* s_made = new std::vector<std::wstring>();
    return madeWithDocument ? *s_made : *s_required;
}

void AddOnce(std::vector<std::wstring>& kinds, const std::wstring& kind) {
    if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) kinds.push_back(kind);
}
}  // namespace

void ElementKindRegistry::RequireInFamilyDocuments(const std::wstring& kind, bool madeWithDocument) {
    AddOnce(RequiredKinds(false), kind);
    if (madeWithDocument) AddOnce(RequiredKinds(true), kind);
}

std::vector<std::wstring> ElementKindRegistry::GetKindsRequiredInFamilyDocuments() { return RequiredKinds(false); }
std::vector<std::wstring> ElementKindRegistry::GetKindsMadeWithFamilyDocuments() { return RequiredKinds(true); }

std::vector<std::wstring> ElementKindRegistry::GetKinds() {
    std::vector<std::wstring> kinds;
    for (const auto& k : Kinds()) kinds.push_back(k.first);
    return kinds;
}

namespace ElementXml {
namespace {

std::string FormatDouble(double v) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return buffer;
}

bool ParseDoubles(const char* text, double* out, int count) {
    const char* p = text;
    for (int i = 0; i < count; ++i) {
        char* end = nullptr;
        errno = 0;
        out[i] = std::strtod(p, &end);
        // "nan" and "inf" read as numbers but are no coordinates.
        if (end == p || errno == ERANGE || !std::isfinite(out[i])) return false;
        p = end;
    }
    while (*p == ' ') ++p;
    return *p == '\0';
}

}  // namespace

void WriteText(pugi::xml_node& node, const char* name, const std::wstring& value) {
    node.append_attribute(name).set_value(pugi::as_utf8(value).c_str());
}

bool ReadText(const pugi::xml_node& node, const char* name, std::wstring& value) {
    pugi::xml_attribute a = node.attribute(name);
    if (a) value = pugi::as_wide(a.value());
    return true;
}

void WriteInt(pugi::xml_node& node, const char* name, int64_t value) {
    node.append_attribute(name).set_value(std::to_string(value).c_str());
}

bool ReadInt(const pugi::xml_node& node, const char* name, int64_t& value) {
    pugi::xml_attribute a = node.attribute(name);
    if (!a) return true;
    int64_t v = 0;
    if (!StringUtil::TryParseInt64(pugi::as_wide(a.value()), v)) return false;
    value = v;
    return true;
}

bool ReadInt(const pugi::xml_node& node, const char* name, int& value) {
    int64_t v = value;
    if (!ReadInt(node, name, v) || v < INT32_MIN || v > INT32_MAX) return false;
    value = static_cast<int>(v);
    return true;
}

void WriteBool(pugi::xml_node& node, const char* name, bool value) {
    node.append_attribute(name).set_value(value ? "true" : "false");
}

bool ReadBool(const pugi::xml_node& node, const char* name, bool& value) {
    pugi::xml_attribute a = node.attribute(name);
    if (!a) return true;
    const std::string v = a.value();
    if (v != "true" && v != "false") return false;
    value = v == "true";
    return true;
}

void WriteDouble(pugi::xml_node& node, const char* name, double value) {
    node.append_attribute(name).set_value(FormatDouble(value).c_str());
}

bool ReadDouble(const pugi::xml_node& node, const char* name, double& value) {
    pugi::xml_attribute a = node.attribute(name);
    if (!a) return true;
    double v = 0;
    if (!ParseDoubles(a.value(), &v, 1)) return false;
    value = v;
    return true;
}

void WriteVector(pugi::xml_node& node, const char* name, const Vector3d& value) {
    const std::string text = FormatDouble(value.X()) + " " + FormatDouble(value.Y()) + " " + FormatDouble(value.Z());
    node.append_attribute(name).set_value(text.c_str());
}

bool ReadVector(const pugi::xml_node& node, const char* name, Vector3d& value) {
    pugi::xml_attribute a = node.attribute(name);
    if (!a) return true;
    double v[3];
    if (!ParseDoubles(a.value(), v, 3)) return false;
    value.Set(v[0], v[1], v[2]);
    return true;
}

void WriteBox(pugi::xml_node& node, const char* name, const Box3d& value) {
    if (value.IsEmpty()) {
        node.append_attribute(name).set_value("empty");
        return;
    }
    const Vector3d& a = value.GetMinPoint();
    const Vector3d& b = value.GetMaxPoint();
    std::string text;
    for (double d : {a.X(), a.Y(), a.Z(), b.X(), b.Y(), b.Z()}) text += (text.empty() ? "" : " ") + FormatDouble(d);
    node.append_attribute(name).set_value(text.c_str());
}

bool ReadBox(const pugi::xml_node& node, const char* name, Box3d& value) {
    pugi::xml_attribute a = node.attribute(name);
    if (!a) return true;
    if (std::string(a.value()) == "empty") {
        value = Box3d();
        return true;
    }
    double v[6];
    if (!ParseDoubles(a.value(), v, 6)) return false;
    value.Set(Vector3d(v[0], v[1], v[2]), Vector3d(v[3], v[4], v[5]));
    return true;
}

void WriteId(pugi::xml_node& node, const char* name, const ElementId& value) { WriteInt(node, name, value.AsInt64()); }

bool ReadId(const pugi::xml_node& node, const char* name, ElementId& value) {
    int64_t v = value.AsInt64();
    if (!ReadInt(node, name, v)) return false;
    value = ElementId(v);
    return true;
}

void WriteIdentity(pugi::xml_node& node, const char* name, const UniIdentity& value) {
    WriteText(node, name, value.IsValid() ? value.GetGuidString() : std::wstring());
}

bool ReadIdentity(const pugi::xml_node& node, const char* name, UniIdentity& value) {
    pugi::xml_attribute a = node.attribute(name);
    if (!a) return true;
    const std::wstring text = pugi::as_wide(a.value());
    if (text.empty()) {
        value = UniIdentity::InvalidUid;
        return true;
    }
    Guid guid;
    if (!GuidUtils::FromString(text, guid)) return false;
    const UniIdentity builtIn = BuiltInCategoryUniIdentities::FindByGuid(guid);
    value = builtIn.IsValid() ? builtIn : UniIdentity(guid, L"");
    return true;
}

}  // namespace ElementXml
}  // namespace vexa
