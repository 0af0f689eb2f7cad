#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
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

bool IElementStatus::SetIsVisible(bool visible) {
    if (m_visible == visible) return true;
    return static_cast<IElement*>(this)->SetField(m_visible, visible);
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
bool IElement::ReadFields(const ElementXml::Reader&) { return true; }

namespace {
std::map<std::wstring, ElementKindRegistry::Factory>& Kinds() {
    static auto* s_kinds = new std::map<std::wstring, ElementKindRegistry::Factory>();
    return *s_kinds;
}
}  // namespace

void ElementKindRegistry::Register(const std::wstring& kind, Factory factory) { Kinds()[kind] = factory; }
void ElementKindRegistry::Unregister(const std::wstring& kind) { Kinds().erase(kind); }

ElementKindRegistry::Factory ElementKindRegistry::Find(const std::wstring& kind) {
    auto it = Kinds().find(kind);
    return it == Kinds().end() ? nullptr : it->second;
}

OwnerPtr<IElement> ElementKindRegistry::Create(const std::wstring& kind) {
    const Factory factory = Find(kind);
    return factory ? factory() : nullptr;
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

uint32_t NameHash(const char* name) {
    uint32_t h = 2166136261u;
    for (const char* p = name; *p; ++p) h = (h ^ static_cast<unsigned char>(*p)) * 16777619u;
    return h;
}

bool SameName(const char* a, const char* b) {
    while (*a && *a == *b) ++a, ++b;
    return *a == *b;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Numbers separated by spaces, nothing else; a sign "+" is allowed as "-" is.
bool ParseDoubles(const char* text, double* out, int count) {
    const char* p = text;
    const char* end = text + std::strlen(text);
    for (int i = 0; i < count; ++i) {
        while (p < end && IsSpace(*p)) ++p;
        if (p < end && *p == '+') ++p;
        const std::from_chars_result r = std::from_chars(p, end, out[i]);
        // "nan" and "inf" read as numbers but are no coordinates.
        if (r.ec != std::errc() || r.ptr == p || !std::isfinite(out[i])) return false;
        p = r.ptr;
    }
    while (p < end && *p == ' ') ++p;
    return p == end;
}

// An integer with optional white space around it.
bool ParseInt64(const char* text, int64_t& value) {
    const char* p = text;
    const char* end = text + std::strlen(text);
    while (p < end && IsSpace(*p)) ++p;
    while (end > p && IsSpace(end[-1])) --end;
    if (p < end && *p == '+' && end - p > 1 && p[1] != '-') ++p;
    const std::from_chars_result r = std::from_chars(p, end, value);
    return r.ec == std::errc() && r.ptr == end && r.ptr != p;
}

// Appends the shortest text that reads back to `v`.
void AppendDouble(std::string& out, double v) {
    char buffer[32];
    const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, v);
    out.append(buffer, r.ptr);
}

// A text buffer reused by every write of this thread, so that writing allocates nothing.
std::string& Scratch() {
    thread_local std::string s_text;
    s_text.clear();
    return s_text;
}

// Well-formed UTF-8 is decoded here; anything else as pugixml decodes it.
void DecodeUtf8(const char* text, std::wstring& out) {
    if (!StringUtil::TryDecodeUtf8(text, std::strlen(text), out)) out = pugi::as_wide(text);
}

void SetValue(pugi::xml_node& node, const char* name, const std::string& text) {
    node.append_attribute(name).set_value(text.c_str(), text.size());
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx", in braces or not, either case (as GuidUtils::FromString).
bool ParseGuid(const char* text, Guid& guid) {
    size_t length = std::strlen(text);
    if (length == 38 && text[0] == '{' && text[37] == '}') {
        ++text;
        length = 36;
    }
    if (length != 36) return false;
    Guid g;
    size_t byte = 0;
    for (size_t i = 0; i < 36;) {
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (text[i] != '-') return false;
            ++i;
            continue;
        }
        const int high = HexDigit(text[i]);
        const int low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0) return false;
        g.bytes[byte++] = static_cast<uint8_t>(high * 16 + low);
        i += 2;
    }
    guid = g;
    return true;
}

// As GuidUtils::ToString(guid, true, false) writes it.
void AppendGuid(std::string& out, const Guid& guid) {
    static const char kHex[] = "0123456789abcdef";
    char text[38];
    char* p = text;
    *p++ = '{';
    for (size_t i = 0; i < guid.bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) *p++ = '-';
        *p++ = kHex[guid.bytes[i] >> 4];
        *p++ = kHex[guid.bytes[i] & 15];
    }
    *p++ = '}';
    out.append(text, static_cast<size_t>(p - text));
}

}  // namespace

Reader::Reader(const pugi::xml_node& node) : m_pNode(node.internal_object()) {
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
        if (m_count == kKept) {
            m_more = true;
            break;
        }
        m_attributes[m_count++] = {a.name(), a.value()};
    }
}

pugi::xml_node Reader::Node() const { return pugi::xml_node(m_pNode); }

bool Reader::MayHave(const char* name) const {
    if (m_more) return true;
    // The bits of the names are made at the first question the next attribute does not answer.
    if (!m_hashed) {
        for (int i = 0; i < m_count; ++i) {
            const uint32_t h = NameHash(m_attributes[i].name);
            m_names[(h >> 6) & 1] |= uint64_t(1) << (h & 63);
            m_names[(h >> 13) & 1] |= uint64_t(1) << ((h >> 7) & 63);
        }
        m_hashed = true;
    }
    const uint32_t h = NameHash(name);
    return (m_names[(h >> 6) & 1] & (uint64_t(1) << (h & 63))) &&
           (m_names[(h >> 13) & 1] & (uint64_t(1) << ((h >> 7) & 63)));
}

const char* Reader::Find(const char* name) const {
    if (m_next < m_count && SameName(m_attributes[m_next].name, name)) return m_attributes[m_next++].value;
    if (!MayHave(name)) return nullptr;
    for (int i = 0; i < m_count; ++i) {
        if (!SameName(m_attributes[i].name, name)) continue;
        m_next = i + 1;
        return m_attributes[i].value;
    }
    if (!m_more) return nullptr;
    const pugi::xml_attribute a = Node().attribute(name);
    return a ? a.value() : nullptr;
}

void WriteText(pugi::xml_node& node, const char* name, const std::wstring& value) {
    std::string& text = Scratch();
    StringUtil::AppendUtf8(text, value);
    SetValue(node, name, text);
}

bool ReadText(const Reader& node, const char* name, std::wstring& value) {
    if (const char* text = node.Find(name)) DecodeUtf8(text, value);
    return true;
}

void WriteInt(pugi::xml_node& node, const char* name, int64_t value) {
    char buffer[24];
    const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, value);
    node.append_attribute(name).set_value(buffer, static_cast<size_t>(r.ptr - buffer));
}

bool ReadInt(const Reader& node, const char* name, int64_t& value) {
    const char* text = node.Find(name);
    return !text || ParseInt64(text, value);
}

bool ReadInt(const Reader& node, const char* name, int& value) {
    int64_t v = value;
    if (!ReadInt(node, name, v) || v < INT32_MIN || v > INT32_MAX) return false;
    value = static_cast<int>(v);
    return true;
}

void WriteBool(pugi::xml_node& node, const char* name, bool value) {
    node.append_attribute(name).set_value(value ? "true" : "false", value ? 4 : 5);
}

bool ReadBool(const Reader& node, const char* name, bool& value) {
    const char* text = node.Find(name);
    if (!text) return true;
    const bool yes = std::strcmp(text, "true") == 0;
    if (!yes && std::strcmp(text, "false") != 0) return false;
    value = yes;
    return true;
}

void WriteDouble(pugi::xml_node& node, const char* name, double value) {
    std::string& text = Scratch();
    AppendDouble(text, value);
    SetValue(node, name, text);
}

bool ReadDouble(const Reader& node, const char* name, double& value) {
    const char* text = node.Find(name);
    double v = 0;
    if (!text) return true;
    if (!ParseDoubles(text, &v, 1)) return false;
    value = v;
    return true;
}

void WriteVector(pugi::xml_node& node, const char* name, const Vector3d& value) {
    std::string& text = Scratch();
    AppendDouble(text, value.X());
    text.push_back(' ');
    AppendDouble(text, value.Y());
    text.push_back(' ');
    AppendDouble(text, value.Z());
    SetValue(node, name, text);
}

bool ReadVector(const Reader& node, const char* name, Vector3d& value) {
    const char* text = node.Find(name);
    if (!text) return true;
    double v[3];
    if (!ParseDoubles(text, v, 3)) return false;
    value.Set(v[0], v[1], v[2]);
    return true;
}

void WriteBox(pugi::xml_node& node, const char* name, const Box3d& value) {
    if (value.IsEmpty()) {
        node.append_attribute(name).set_value("empty", 5);
        return;
    }
    const Vector3d& a = value.GetMinPoint();
    const Vector3d& b = value.GetMaxPoint();
    std::string& text = Scratch();
    for (double d : {a.X(), a.Y(), a.Z(), b.X(), b.Y(), b.Z()}) {
        if (!text.empty()) text.push_back(' ');
        AppendDouble(text, d);
    }
    SetValue(node, name, text);
}

bool ReadBox(const Reader& node, const char* name, Box3d& value) {
    const char* text = node.Find(name);
    if (!text) return true;
    if (std::strcmp(text, "empty") == 0) {
        value = Box3d();
        return true;
    }
    double v[6];
    if (!ParseDoubles(text, v, 6)) return false;
    value.Set(Vector3d(v[0], v[1], v[2]), Vector3d(v[3], v[4], v[5]));
    return true;
}

void WriteId(pugi::xml_node& node, const char* name, const ElementId& value) { WriteInt(node, name, value.AsInt64()); }

bool ReadId(const Reader& node, const char* name, ElementId& value) {
    int64_t v = value.AsInt64();
    if (!ReadInt(node, name, v)) return false;
    value = ElementId(v);
    return true;
}

void WriteIdentity(pugi::xml_node& node, const char* name, const UniIdentity& value) {
    std::string& text = Scratch();
    if (value.IsValid()) AppendGuid(text, value.GetGuid());
    SetValue(node, name, text);
}

bool ReadIdentity(const Reader& node, const char* name, UniIdentity& value) {
    const char* text = node.Find(name);
    if (!text) return true;
    if (!*text) {
        value = UniIdentity::InvalidUid;
        return true;
    }
    Guid guid;
    if (!ParseGuid(text, guid)) return false;
    // The few categories of a document, as found last.
    thread_local UniIdentity s_found[8];
    thread_local size_t s_nextSlot = 0;
    for (const UniIdentity& found : s_found) {
        if (found.GetGuid() != guid || !found.IsValid()) continue;
        value = found;
        return true;
    }
    const UniIdentity builtIn = BuiltInCategoryUniIdentities::FindByGuid(guid);
    value = builtIn.IsValid() ? builtIn : UniIdentity(guid, L"");
    s_found[s_nextSlot++ % 8] = value;
    return true;
}

}  // namespace ElementXml
}  // namespace vexa
