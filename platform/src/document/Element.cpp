/*
 * Implements what model elements share: field changes, copying, constraint queries, the registry
 * that makes an element from its kind name, and the reading and writing of fields as XML
 * attributes. Setters store through SetField and tell others only after it succeeds. The read
 * functions share one contract: an absent attribute succeeds and leaves the caller's value as the
 * default, while text that does not parse returns false. They look attributes up through a Reader,
 * which is quickest when fields are read in the order they were written. Ids also pass through the
 * thread's innermost IdMapScope, if there is one.
 */
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <pugixml.hpp>

#include "vexa/Category.h"
#include "vexa/Document.h"
#include "vexa/Element.h"
#include "vexa/ModelElements.h"

namespace vexa {

// Under the address sanitizer each element keeps a heap block of its own, so that a use after
// its end or a leak is still found.
#if defined(__SANITIZE_ADDRESS__)
void* IElement::operator new(size_t size) { return ::operator new(size); }
void IElement::operator delete(void* p, size_t) { ::operator delete(p); }
#else
void* IElement::operator new(size_t size) { return ElementNodePool::Take(size); }
// The pool needs the same size that Take got. For a delete through a base pointer the language
// supplies it only if the destructor is virtual.
void IElement::operator delete(void* p, size_t size) { ElementNodePool::Give(p, size); }
#endif

bool IElementBasicInformation::SetName(const std::wstring& name) {
    auto* pElement = static_cast<IElement*>(this);
    if (!pElement->SetField(m_name, name)) return false;
    // Sent after the name is stored, and only for parameter definitions; when SetField returns
    // false nothing is sent.
    if (dynamic_cast<const FamilyParameterDefinition*>(pElement)) FamilyParameterDefinition::NoteFormulaChange();
    return true;
}

IElement* IElementBasicInformation::GetType() const {
    const ElementId id = GetTypeId();
    return m_pDocument && id.IsValid() ? m_pDocument->GetElement(id) : nullptr;
}

bool IElementBasicInformation::SetCategoryUid(const UniIdentity& category) {
    // Copied before SetField overwrites m_category, because NoteCategoryChange is given the old
    // category while the element already holds the new one.
    const UniIdentity from = m_category;
    if (!static_cast<IElement*>(this)->SetField(m_category, category)) return false;
    if (m_pDocument) m_pDocument->NoteCategoryChange(static_cast<IElement*>(this), from);
    return true;
}

bool IElementBasicInformation::SetElementUid(const UniIdentity& uid) {
    return static_cast<IElement*>(this)->SetField(m_uid, uid.GetGuid());
}

bool IElementStatus::SetIsVisible(bool visible) {
    // An unchanged value counts as success without going through SetField.
    if (m_visible == visible) return true;
    return static_cast<IElement*>(this)->SetField(m_visible, visible);
}

// The cast holds only while the behaviour object is the base part of an IElement; a standalone one
// would be undefined behaviour.
const IElement& IElementConstraintBehavior::Owner() const { return static_cast<const IElement&>(*this); }

// Adds nothing: it tells whether the id names another element of the same document, of the
// constraint category, whose referenced ids include the owner. Without a document the answer is
// false.
bool IElementConstraintBehavior::AddConstraint(const ElementId& constraintId) const {
    const IElement& owner = Owner();
    const IDocument* pDocument = owner.GetDocument();
    const IElement* pConstraint =
        pDocument && constraintId != owner.GetElementId() ? pDocument->GetElement(constraintId) : nullptr;
    if (!pConstraint || pConstraint->GetCategoryUid() != BuiltInCategoryUniIdentities::BICU_FAM_CONSTRAINT) return false;
    const std::vector<ElementId> ids = pConstraint->GetReferencedIds();
    return std::find(ids.begin(), ids.end(), owner.GetElementId()) != ids.end();
}

// Asks AddConstraint about each other element of the document, so the cost grows with the whole
// document and its references. The result is sorted, so it does not depend on the order of
// GetAllElements.
std::vector<ElementId> IElementConstraintBehavior::GetConstraintIds() const {
    std::vector<ElementId> constraints;
    const IElement& owner = Owner();
    if (!owner.GetDocument()) return constraints;
    for (const IElement* p : owner.GetDocument()->GetAllElements())
        if (p->GetElementId() != owner.GetElementId() && AddConstraint(p->GetElementId()))
            constraints.push_back(p->GetElementId());
    std::sort(constraints.begin(), constraints.end());
    return constraints;
}

// Null for an element that is itself a constraint, so callers must test the result.
IElementConstraintBehavior* IElement::GetElementConstraintBehavior() {
    return GetCategoryUid() == BuiltInCategoryUniIdentities::BICU_FAM_CONSTRAINT ? nullptr : this;
}

const IElementConstraintBehavior* IElement::GetElementConstraintBehavior() const {
    return GetCategoryUid() == BuiltInCategoryUniIdentities::BICU_FAM_CONSTRAINT ? nullptr : this;
}

// An element outside a document may be changed freely; inside one, the document's
// BeforeElementChange decides.
bool IElement::PrepareForModify() {
    IDocument* pDocument = GetDocument();
    return !pDocument || pDocument->BeforeElementChange(GetElementId());
}

// The id and the document are put back after AssignFields, so the element keeps its identity and
// its place whatever the snapshot holds. A snapshot that went through DetachCopy has a default id
// and no document.
void IElement::RestoreFrom(const IElement& snapshot) {
    const ElementId id = m_id;
    IDocument* pDocument = m_pDocument;
    AssignFields(snapshot);
    m_id = id;
    m_pDocument = pDocument;
}

OwnerPtr<IElement> IElement::CloneAsNewElement() const {
    OwnerPtr<IElement> opCopy = Clone();
    opCopy->m_pinned = false;
    // A default uid, so that the copy does not share the identity of its source.
    opCopy->m_uid = Guid();
    return opCopy;
}

void IElement::DetachCopy(IElement& copy) {
    copy.m_id = ElementId();
    copy.m_pDocument = nullptr;
}

std::wstring IElement::DescribeMissingReference(const ElementId& id) const {
    return L"元素“" + GetName() + L"”引用的元素 " + std::to_wstring(id.AsInt64()) + L" 不存在。";
}

bool IElement::CanBeDeleted(std::wstring&) const { return true; }

// The valid ids keep their order, and duplicates stay.
std::vector<ElementId> ValidElementIds(std::vector<ElementId> ids) {
    ids.erase(std::remove_if(ids.begin(), ids.end(), [](const ElementId& id) { return !id.IsValid(); }), ids.end());
    return ids;
}

void IElement::WriteFields(pugi::xml_node&) const {}
bool IElement::ReadFields(const ElementXml::Reader&) { return true; }

namespace {
std::map<std::wstring, ElementKindRegistry::Factory>& Kinds() {
    // Allocated once and never freed, so kinds can be registered and unregistered during static
    // construction and destruction, whatever the order of the source files. There is no lock
    // around it.
    static auto* s_kinds = new std::map<std::wstring, ElementKindRegistry::Factory>();
    return *s_kinds;
}
}  // namespace

// Registering a kind again replaces its factory.
void ElementKindRegistry::Register(const std::wstring& kind, Factory factory) { Kinds()[kind] = factory; }
void ElementKindRegistry::Unregister(const std::wstring& kind) { Kinds().erase(kind); }

ElementKindRegistry::Factory ElementKindRegistry::Find(const std::wstring& kind) {
    auto it = Kinds().find(kind);
    return it == Kinds().end() ? nullptr : it->second;
}

// An unknown kind gives null, as Find does.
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

// A kind made with the document is also a required one, so it goes into both lists. Calling again
// with false does not take it off the second list. Repeats are dropped, and the lists keep the
// order of the first calls.
void ElementKindRegistry::RequireInFamilyDocuments(const std::wstring& kind, bool madeWithDocument) {
    AddOnce(RequiredKinds(false), kind);
    if (madeWithDocument) AddOnce(RequiredKinds(true), kind);
}

std::vector<std::wstring> ElementKindRegistry::GetKindsRequiredInFamilyDocuments() { return RequiredKinds(false); }
std::vector<std::wstring> ElementKindRegistry::GetKindsMadeWithFamilyDocuments() { return RequiredKinds(true); }

std::vector<std::wstring> ElementKindRegistry::GetKinds() {
    std::vector<std::wstring> kinds;
    // The map is ordered, so the kinds come out sorted by name.
    for (const auto& k : Kinds()) kinds.push_back(k.first);
    return kinds;
}

namespace ElementXml {
namespace {

// From the first four letters: names of one element mostly differ there, and a clash only
// costs a scan.
uint32_t NameHash(const char* name) {
    uint32_t h = 0;
    // Names that share their first four letters get the same hash, such as "name" and "names"; the
    // full comparison in Find tells them apart.
    for (int i = 0; i < 4 && name[i]; ++i) h = (h ^ static_cast<unsigned char>(name[i])) * 0x9E3779B1u;
    // MayHave uses only the low 14 bits, so the high half is folded into them.
    return h ^ (h >> 16);
}

bool SameName(const char* a, const char* b) {
    while (*a && *a == *b) ++a, ++b;
    return *a == *b;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

/*! A plain decimal ("-12.375"), of at most 15 digits with at most 22 after the point, followed
    by white space or the end: its digits and the power of ten are both exact doubles, so one
    division rounds as from_chars does. False, `p` as it was, for anything else. */
bool ParsePlainDecimal(const char*& p, double& value) {
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const char* q = p;
    const bool negative = *q == '-';
    if (negative) ++q;
    // Text such as ".5" is left to from_chars. Scanning moves only `q`, so `p` is untouched on
    // failure.
    if (*q == '.') return false;
    uint64_t digits = 0;
    int count = 0;
    // Stays -1 until the point is met, then counts the digits after it. "12.375" ends with digits
    // 12375 and fraction 3, and the result is 12375 / 1000.
    int fraction = -1;
    for (;; ++q) {
        if (*q >= '0' && *q <= '9') {
            // A very long run of digits may wrap here without harm, since more than 15 digits are
            // refused below.
            digits = digits * 10 + static_cast<uint64_t>(*q - '0');
            ++count;
            if (fraction >= 0) ++fraction;
        } else if (*q == '.' && fraction < 0) {
            fraction = 0;
        } else {
            break;
        }
    }
    // Refuses no digits, too many digits, a point with nothing after it ("12.") and a number that
    // runs into other text, such as the "e" of "1e5". from_chars then gets those from the start.
    if (count == 0 || count > 15 || fraction == 0 || fraction > 22 || (*q && !IsSpace(*q))) return false;
    double v = static_cast<double>(digits);
    if (fraction > 0) v /= kPowers[fraction];
    // Negating the double rather than the integer keeps the sign of "-0".
    value = negative ? -v : v;
    p = q;
    return true;
}

// Numbers separated by spaces, nothing else; a sign "+" is allowed as "-" is.
bool ParseDoubles(const char* text, double* out, int count) {
    const char* p = text;
    const char* end = nullptr;  // found once from_chars needs it
    for (int i = 0; i < count; ++i) {
        while (IsSpace(*p)) ++p;
        // from_chars takes no leading plus, so it is skipped before either parser runs.
        if (*p == '+') ++p;
        if (ParsePlainDecimal(p, out[i])) continue;
        if (!end) end = p + std::strlen(p);
        // Also catches too few numbers: for "1 2" with a count of 3, the third round starts at the
        // end of the text and from_chars reports an error.
        const std::from_chars_result r = std::from_chars(p, end, out[i]);
        // "nan" and "inf" read as numbers but are no coordinates.
        if (r.ec != std::errc() || r.ptr == p || !std::isfinite(out[i])) return false;
        p = r.ptr;
    }
    while (*p == ' ') ++p;
    // Text left after the last number fails the read, so "1 2 3 4" is not accepted as three
    // numbers.
    return *p == '\0';
}

// An integer with optional white space around it.
bool ParseInt64(const char* text, int64_t& value) {
    const char* p = text;
    const char* end = text + std::strlen(text);
    while (p < end && IsSpace(*p)) ++p;
    while (end > p && IsSpace(end[-1])) --end;
    // The plus is skipped only when something other than a minus follows, so "+5" reads as 5 while
    // "+" and "+-5" fail in from_chars.
    if (p < end && *p == '+' && end - p > 1 && p[1] != '-') ++p;
    const std::from_chars_result r = std::from_chars(p, end, value);
    // The whole trimmed text must be used: "12x" stops at the "x" and fails. A number too large
    // for 64 bits comes back as an error.
    return r.ec == std::errc() && r.ptr == end && r.ptr != p;
}

// Appends the shortest text that reads back to `v`.
void AppendDouble(std::string& out, double v) {
    // The shortest form of a double takes at most 24 characters, so the buffer suffices and the
    // error code needs no test.
    char buffer[32];
    const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, v);
    out.append(buffer, r.ptr);
}

// A text buffer reused by every write of this thread, so that writing allocates nothing.
std::string& Scratch() {
    // Each call empties the same string, so a writer must pass its text to SetValue before
    // anything else on the thread calls Scratch.
    thread_local std::string s_text;
    s_text.clear();
    return s_text;
}

// Well-formed UTF-8 is decoded here; anything else as pugixml decodes it.
void DecodeUtf8(const char* text, std::wstring& out) {
    if (!StringUtil::TryDecodeUtf8(text, std::strlen(text), out)) out = pugi::as_wide(text);
}

void SetValue(pugi::xml_node& node, const char* name, const std::string& text) {
    // pugixml copies the text, so the scratch buffer can be reused at once.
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
        // The groups between the dashes have 8, 4, 4, 4 and 12 digits, all even, so reading in
        // pairs never straddles a dash and i + 1 stays within the 36 characters.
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
    // Stored only when complete, so a failed parse leaves the caller's guid as it was.
    guid = g;
    return true;
}

// As GuidUtils::ToString(guid, true, false) writes it.
void AppendGuid(std::string& out, const Guid& guid) {
    static const char kHex[] = "0123456789abcdef";
    // Two braces, 32 digits and four dashes, with no room for a terminator; the append below takes
    // the length instead.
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

// Keeps pointers to the names and values, not copies, so the XML must outlive the reader and stay
// unchanged. Attributes past kKept are only noted in m_more, and Find goes back to the node for
// them.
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
    // An attribute that was not kept is missing from the bits, so no name can be ruled out.
    if (m_more) return true;
    // The bits of the names are made at the first question the next attribute does not answer.
    if (!m_hashed) {
        for (int i = 0; i < m_count; ++i) {
            const uint32_t h = NameHash(m_attributes[i].name);
            // Each name sets two of 128 bits. For h = 200 the low six bits are 8 and bit 6 is 1,
            // giving bit 8 of word 1; h >> 7 is 1 and bit 13 is 0, giving bit 1 of word 0.
            m_names[(h >> 6) & 1] |= uint64_t(1) << (h & 63);
            m_names[(h >> 13) & 1] |= uint64_t(1) << ((h >> 7) & 63);
        }
        m_hashed = true;
    }
    const uint32_t h = NameHash(name);
    // One clear bit proves the name absent. Two set bits may come from other names, so Find still
    // compares.
    return (m_names[(h >> 6) & 1] & (uint64_t(1) << (h & 63))) &&
           (m_names[(h >> 13) & 1] & (uint64_t(1) << ((h >> 7) & 63)));
}

// Moves m_next, and may fill the bits through MayHave, although it is const, so one reader must
// not serve two threads at once.
const char* Reader::Find(const char* name) const {
    // Fields asked for in the order of the attributes are found here with a single comparison.
    if (m_next < m_count && SameName(m_attributes[m_next].name, name)) return m_attributes[m_next++].value;
    if (!MayHave(name)) return nullptr;
    for (int i = 0; i < m_count; ++i) {
        if (!SameName(m_attributes[i].name, name)) continue;
        // The guess resumes after the match, so a skipped optional attribute costs one scan and
        // the names after it are quick again.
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
    // The longest 64-bit value takes 20 characters with its sign.
    char buffer[24];
    const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, value);
    node.append_attribute(name).set_value(buffer, static_cast<size_t>(r.ptr - buffer));
}

bool ReadInt(const Reader& node, const char* name, int64_t& value) {
    const char* text = node.Find(name);
    return !text || ParseInt64(text, value);
}

bool ReadInt(const Reader& node, const char* name, int& value) {
    // Read as 64 bits first, so 3000000000 fails the range test instead of wrapping. For an absent
    // attribute `v` is still the caller's value.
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
    // Only the exact words count: "True" or "1" fails and leaves `value` as it was.
    const bool yes = text[0] == 't' && std::strcmp(text, "true") == 0;
    if (!yes && (text[0] != 'f' || std::strcmp(text, "false") != 0)) return false;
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
    // ParseDoubles may fill some entries before it fails, so the numbers land here first and
    // `value` changes only when all three are good.
    double v[3];
    if (!ParseDoubles(text, v, 3)) return false;
    value.Set(v[0], v[1], v[2]);
    return true;
}

void WriteDoubles(pugi::xml_node& node, const char* name, const std::vector<double>& values) {
    std::string& text = Scratch();
    // An empty vector is written as an empty attribute, which ReadDoubles turns back into an empty
    // vector; an absent attribute would keep the caller's values.
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0) text.push_back(' ');
        AppendDouble(text, values[i]);
    }
    SetValue(node, name, text);
}

bool ReadDoubles(const Reader& node, const char* name, std::vector<double>& values) {
    const char* text = node.Find(name);
    if (!text) return true;
    std::vector<double> read;
    for (const char* p = text; *p;) {
        const char* end = p;
        while (*end && *end != ' ') ++end;
        // Two spaces in a row give an empty piece, which is skipped: "1  2.5" reads as 1 and 2.5.
        if (end > p) {
            double v = 0;
            if (!ParseDoubles(std::string(p, end).c_str(), &v, 1)) return false;
            read.push_back(v);
        }
        // Steps over the space, or stays on the terminator so that the loop ends.
        p = *end ? end + 1 : end;
    }
    values = std::move(read);
    return true;
}

void WriteBox(pugi::xml_node& node, const char* name, const Box3d& value) {
    // An empty box is written as a word instead of its corners, and ReadBox turns that word back
    // into a default box.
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
    // The minimum corner comes first, in the order WriteBox uses.
    value.Set(Vector3d(v[0], v[1], v[2]), Vector3d(v[3], v[4], v[5]));
    return true;
}

void WriteId(pugi::xml_node& node, const char* name, const ElementId& value) { WriteInt(node, name, value.AsInt64()); }

namespace {
// The innermost scope of this thread; reads on other threads do not see it.
thread_local const IdMapScope* t_pIdMap = nullptr;
}  // namespace

IdMapScope::IdMapScope(const std::map<ElementId, ElementId>& ids, bool dropUnmapped)
    : m_pOuter(t_pIdMap), m_ids(ids), m_dropUnmapped(dropUnmapped) {
    // Scopes form a stack through m_pOuter, so they must end in reverse order, on the thread that
    // made them. An inner scope hides the outer one rather than adding to it.
    t_pIdMap = this;
}

IdMapScope::~IdMapScope() { t_pIdMap = m_pOuter; }

bool ReadId(const Reader& node, const char* name, ElementId& value) {
    int64_t v = value.AsInt64();
    if (!ReadInt(node, name, v)) return false;
    value = ElementId(v);
    // With a scope active, a default kept for an absent attribute is mapped too. If the map holds
    // 5 to 12, then 5 becomes 12, while an unlisted 7 stays 7, or becomes a default id when
    // m_dropUnmapped is set. The result is not looked up again.
    if (t_pIdMap && value.IsValid()) {
        auto it = t_pIdMap->m_ids.find(value);
        if (it != t_pIdMap->m_ids.end()) value = it->second;
        else if (t_pIdMap->m_dropUnmapped) value = ElementId();
    }
    return true;
}

void WriteIdentity(pugi::xml_node& node, const char* name, const UniIdentity& value) {
    std::string& text = Scratch();
    // An invalid identity leaves the text empty, and ReadIdentity reads that back as InvalidUid.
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
    // The few categories of a document, as found last, with their text.
    constexpr size_t kFound = 8;
    constexpr size_t kTextRoom = 40;
    // One cache per thread, so it needs no lock. It is keyed by the exact text, so the same guid
    // in another letter case takes a slot of its own.
    thread_local UniIdentity s_found[kFound];
    thread_local char s_texts[kFound][kTextRoom];
    thread_local size_t s_nextSlot = 0;
    for (size_t i = 0; i < kFound; ++i) {
        // Unused slots start with a terminator and cannot match, since `text` is not empty here.
        // The first two characters are compared first to avoid most calls of strcmp.
        if (s_texts[i][0] != text[0] || s_texts[i][1] != text[1] || std::strcmp(s_texts[i], text) != 0) continue;
        value = s_found[i];
        return true;
    }
    Guid guid;
    if (!ParseGuid(text, guid)) return false;
    const UniIdentity builtIn = BuiltInCategoryUniIdentities::FindByGuid(guid);
    value = builtIn.IsValid() ? builtIn : UniIdentity(guid, L"");
    // The slots are refilled in turn, so the ninth new text replaces the first.
    const size_t slot = s_nextSlot++ % kFound;
    s_found[slot] = value;
    const size_t length = std::strlen(text);
    if (length >= kTextRoom) {
        // s_found already holds the new identity, so the slot's old text must go, or it would be
        // answered with the wrong one.
        s_texts[slot][0] = '\0';
        return true;
    }
    std::memcpy(s_texts[slot], text, length + 1);
    return true;
}

}  // namespace ElementXml
}  // namespace vexa
