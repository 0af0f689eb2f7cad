/*
 * Builds and searches a tree that groups element ids by category and, for instances, by family and
 * type. An add finds or creates its category, then for an instance the family and the type, and
 * puts the id in a set at the bottom, so repeating an add under the same names changes nothing.
 * The first add under a category name fixes whether it holds instances; a later add of the other
 * kind is reported and dropped. Lookups walk the same path and return null or an empty set when a
 * step is missing.
 */
#include "InfoOfElementWithCategory.h"

#include <algorithm>

#include "vexa/Services.h"

namespace cmds {
namespace {

// The UTF-16 code units of one character.
int CodeUnits(wchar_t c, char16_t units[2]) {
    // A character above 0xFFFF becomes a surrogate pair: 0x1F600 less 0x10000 is 0xF600, whose
    // upper bits give 0xD83D and whose low ten bits give 0xDE00.
    const uint32_t cp = static_cast<uint32_t>(c);
    if (cp < 0x10000) {
        units[0] = static_cast<char16_t>(cp);
        return 1;
    }
    units[0] = static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
    units[1] = static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    return 2;
}

std::u16string ToCodeUnits(const std::wstring& text) {
    std::u16string units;
    units.reserve(text.size());
    char16_t pair[2];
    // CodeUnits runs before append is entered, so pair is already filled when append copies one or
    // two units from it.
    for (wchar_t c : text) units.append(pair, CodeUnits(c, pair));
    return units;
}

// A name of the tree already belongs to a category of the other kind.
void ReportKindClash(const char* condition, int line, const char* function) {
    // The message goes to the assertion helper when asserts are on and to the log otherwise; the
    // caller then leaves the element out or returns null.
    if (vexa::IsAssertEnabled()) {
        vexa::AssertHelper::GetInstance()->Assert(condition, __FILE__, line);
        return;
    }
    vexa::DumpAssertToLog(condition, __FILE__, line, function);
}

}  // namespace

// Finds the first differing character and lets it decide. Equal names give false both ways, as the
// ordered map of types requires of its comparator.
bool CodeUnitLess::operator()(const std::wstring& a, const std::wstring& b) const {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        if (a[i] == b[i]) continue;
        // Characters from the basic plane compare as they are; the rest by their code units.
        if (static_cast<uint32_t>(a[i]) < 0xD800 && static_cast<uint32_t>(b[i]) < 0xD800) return a[i] < b[i];
        // Everything before i is equal, so only the tails need converting.
        return ToCodeUnits(a.substr(i)) < ToCodeUnits(b.substr(i));
    }
    return a.size() < b.size();
}

uint64_t FamilyInfoTree::GetCount() const {
    uint64_t count = 0;
    for (const auto& type : m_types) count += type.second.GetCount();
    return count;
}

// A type node is created together with its first id, so no type is added to the map empty.
void FamilyInfoTree::AddElement(const vexa::ElementId& id, const std::wstring& typeName) {
    auto it = m_types.find(typeName);
    if (it == m_types.end()) {
        m_types.emplace(typeName, TypeInfoTree(typeName, id));
        return;
    }
    it->second.AddElement(id);
}

uint64_t InstanceCategoryInfoTree::GetCount() const {
    uint64_t count = 0;
    for (const FamilyInfoTree& family : m_families) count += family.GetCount();
    return count;
}

// Families stay in the order they first came and are found by a linear search. The returned
// reference lasts only until another family is appended, since the vector may then move its
// elements; AddInstanceElementInfo uses it at once.
FamilyInfoTree& InstanceCategoryInfoTree::GetOrAddFamily(const std::wstring& name) {
    for (FamilyInfoTree& family : m_families)
        if (family.GetName() == name) return family;
    m_families.emplace_back(name);
    return m_families.back();
}

const FamilyInfoTree* InstanceCategoryInfoTree::FindFamily(const std::wstring& name) const {
    for (const FamilyInfoTree& family : m_families)
        if (family.GetName() == name) return &family;
    return nullptr;
}

const TypeInfoTree* InstanceCategoryInfoTree::FindType(const std::wstring& familyName, const std::wstring& typeName) const {
    const FamilyInfoTree* pFamily = FindFamily(familyName);
    if (!pFamily) return nullptr;
    auto it = pFamily->GetTypes().find(typeName);
    return it == pFamily->GetTypes().end() ? nullptr : &it->second;
}

ElementsWithCategoryInfoTree::ElementsWithCategoryInfoTree(ElementsWithCategoryInfoTree&& other) noexcept
    : m_categories(std::move(other.m_categories)) {
    other.m_categories.clear();
}

ElementsWithCategoryInfoTree& ElementsWithCategoryInfoTree::operator=(ElementsWithCategoryInfoTree&& other) noexcept {
    // Without this test a self-assignment would reach the clear below and lose the whole tree.
    if (this == &other) return *this;
    m_categories = std::move(other.m_categories);
    // A vector that was moved from may be left in any valid state, so it is emptied explicitly.
    other.m_categories.clear();
    return *this;
}

CategoryInfoTreeBase* ElementsWithCategoryInfoTree::FindCategory(const std::wstring& name) const {
    for (const vexa::OwnerPtr<CategoryInfoTreeBase>& opCategory : m_categories)
        if (opCategory->GetName() == name) return opCategory.get();
    return nullptr;
}

void ElementsWithCategoryInfoTree::AddInstanceElementInfo(const vexa::ElementId& id, const std::wstring& typeName,
                                                          const std::wstring& familyName,
                                                          const std::wstring& categoryName) {
    CategoryInfoTreeBase* pCategory = FindCategory(categoryName);
    if (!pCategory) {
        m_categories.push_back(vexa::NewOwnerPtr<InstanceCategoryInfoTree>(categoryName));
        pCategory = m_categories.back().get();
    }
    // The flag set by the category's constructor stands in for a dynamic_cast and makes the
    // static_cast valid. A category just created above passes; one that AddNonInstanceElementInfo
    // created under this name does not.
    auto* pInstanceCategoryInfoTree = pCategory->IsInstance() ? static_cast<InstanceCategoryInfoTree*>(pCategory) : nullptr;
    if (!pInstanceCategoryInfoTree) {
        ReportKindClash("pInstanceCategoryInfoTree", __LINE__, "cmds::ElementsWithCategoryInfoTree::AddInstanceElementInfo");
        return;
    }
    pInstanceCategoryInfoTree->GetOrAddFamily(familyName).AddElement(id, typeName);
}

void ElementsWithCategoryInfoTree::AddNonInstanceElementInfo(const vexa::ElementId& id, const std::wstring& categoryName) {
    CategoryInfoTreeBase* pCategory = FindCategory(categoryName);
    if (!pCategory) {
        m_categories.push_back(vexa::NewOwnerPtr<NonInstanceCategoryInfoTree>(categoryName));
        pCategory = m_categories.back().get();
    }
    // Mirror of the test in AddInstanceElementInfo: here an instance category is the clash.
    auto* pNonInstanceCategoryInfoTree =
        pCategory->IsInstance() ? nullptr : static_cast<NonInstanceCategoryInfoTree*>(pCategory);
    if (!pNonInstanceCategoryInfoTree) {
        ReportKindClash("pNonInstanceCategoryInfoTree", __LINE__,
                        "cmds::ElementsWithCategoryInfoTree::AddNonInstanceElementInfo");
        return;
    }
    pNonInstanceCategoryInfoTree->AddElement(id);
}

// Returns a copy, so the caller's set does not follow later adds.
std::set<vexa::ElementId> ElementsWithCategoryInfoTree::GetElements(const std::wstring& categoryName) const {
    const NonInstanceCategoryInfoTree* pCategory = GetNonInstanceCategoryInfo(categoryName);
    return pCategory ? pCategory->GetElements() : std::set<vexa::ElementId>();
}

std::set<vexa::ElementId> ElementsWithCategoryInfoTree::GetElements(const std::wstring& categoryName,
                                                                    const std::wstring& familyName,
                                                                    const std::wstring& typeName) const {
    const InstanceCategoryInfoTree* pCategory = GetInstanceCategoryInfo(categoryName);
    const TypeInfoTree* pType = pCategory ? pCategory->FindType(familyName, typeName) : nullptr;
    return pType ? pType->GetElements() : std::set<vexa::ElementId>();
}

// The caller passes its own line and name so that the report names the public getter. A missing
// category gives null silently, for only a clash of kinds is reported.
const InstanceCategoryInfoTree* ElementsWithCategoryInfoTree::FindInstanceCategoryOrReport(const std::wstring& name,
                                                                                          int line,
                                                                                          const char* function) const {
    const CategoryInfoTreeBase* pCategory = FindCategory(name);
    if (!pCategory) return nullptr;
    const auto* pInstanceCategoryInfoTree =
        pCategory->IsInstance() ? static_cast<const InstanceCategoryInfoTree*>(pCategory) : nullptr;
    if (!pInstanceCategoryInfoTree) ReportKindClash("pInstanceCategoryInfoTree", line, function);
    return pInstanceCategoryInfoTree;
}

const FamilyInfoTree* ElementsWithCategoryInfoTree::GetFamilyInfo(const std::wstring& categoryName,
                                                                  const std::wstring& familyName) const {
    const InstanceCategoryInfoTree* pCategory =
        FindInstanceCategoryOrReport(categoryName, __LINE__, "cmds::ElementsWithCategoryInfoTree::GetFamilyInfo");
    return pCategory ? pCategory->FindFamily(familyName) : nullptr;
}

const TypeInfoTree* ElementsWithCategoryInfoTree::GetTypeInfo(const std::wstring& categoryName,
                                                              const std::wstring& familyName,
                                                              const std::wstring& typeName) const {
    const InstanceCategoryInfoTree* pCategory =
        FindInstanceCategoryOrReport(categoryName, __LINE__, "cmds::ElementsWithCategoryInfoTree::GetTypeInfo");
    return pCategory ? pCategory->FindType(familyName, typeName) : nullptr;
}

// Unlike GetFamilyInfo and GetTypeInfo, this gives null for a category of the other kind without a
// report, which lets the GetElements that takes three names probe quietly.
const InstanceCategoryInfoTree* ElementsWithCategoryInfoTree::GetInstanceCategoryInfo(
    const std::wstring& categoryName) const {
    const CategoryInfoTreeBase* pCategory = FindCategory(categoryName);
    return pCategory && pCategory->IsInstance() ? static_cast<const InstanceCategoryInfoTree*>(pCategory) : nullptr;
}

const NonInstanceCategoryInfoTree* ElementsWithCategoryInfoTree::GetNonInstanceCategoryInfo(
    const std::wstring& categoryName) const {
    const CategoryInfoTreeBase* pCategory = FindCategory(categoryName);
    return pCategory && !pCategory->IsInstance() ? static_cast<const NonInstanceCategoryInfoTree*>(pCategory) : nullptr;
}

}  // namespace cmds
