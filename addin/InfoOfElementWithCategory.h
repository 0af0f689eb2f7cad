// The elements of a selection grouped by category and, for instances, by family and type; every
// node counts the distinct elements below it. Names are the keys; the caller resolves them.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "vexa/Core.h"

namespace cmds {

class ICountable {
public:
    virtual uint64_t GetCount() const = 0;

protected:
    ICountable() = default;
    ICountable(const ICountable&) = default;
    ICountable(ICountable&&) = default;
    ICountable& operator=(const ICountable&) = default;
    ICountable& operator=(ICountable&&) = default;
    ~ICountable() = default;
};

// Orders names by their UTF-16 code units, a prefix first.
struct CodeUnitLess {
    bool operator()(const std::wstring& a, const std::wstring& b) const;
};

class TypeInfoTree final : public ICountable {
public:
    TypeInfoTree(const std::wstring& name, const vexa::ElementId& id) : m_name(name), m_elements{id} {}
    TypeInfoTree(TypeInfoTree&&) = default;
    TypeInfoTree& operator=(TypeInfoTree&&) = default;

    uint64_t GetCount() const override { return m_elements.size(); }
    const std::wstring& GetName() const { return m_name; }
    const std::set<vexa::ElementId>& GetElements() const { return m_elements; }
    void AddElement(const vexa::ElementId& id) { m_elements.insert(id); }

private:
    std::wstring m_name;
    std::set<vexa::ElementId> m_elements;
};

class FamilyInfoTree final : public ICountable {
public:
    using Types = std::map<std::wstring, TypeInfoTree, CodeUnitLess>;

    explicit FamilyInfoTree(const std::wstring& name) : m_name(name) {}
    FamilyInfoTree(FamilyInfoTree&&) = default;
    FamilyInfoTree& operator=(FamilyInfoTree&&) = default;

    uint64_t GetCount() const override;
    std::wstring GetName() const { return m_name; }
    const Types& GetTypes() const { return m_types; }
    void AddElement(const vexa::ElementId& id, const std::wstring& typeName);

private:
    std::wstring m_name;
    Types m_types;
};

class CategoryInfoTreeBase : public ICountable {
public:
    uint64_t GetCount() const override = 0;
    virtual ~CategoryInfoTreeBase() = default;

    std::wstring GetName() const { return m_name; }
    bool IsInstance() const { return m_isInstance; }

protected:
    CategoryInfoTreeBase(const std::wstring& name, bool isInstance) : m_name(name), m_isInstance(isInstance) {}

private:
    std::wstring m_name;
    bool m_isInstance;
};

class InstanceCategoryInfoTree : public CategoryInfoTreeBase {
public:
    explicit InstanceCategoryInfoTree(const std::wstring& name) : CategoryInfoTreeBase(name, true) {}
    uint64_t GetCount() const override;
    ~InstanceCategoryInfoTree() override = default;

    const std::vector<FamilyInfoTree>& GetFamilies() const { return m_families; }
    // The family of that name, appended when missing.
    FamilyInfoTree& GetOrAddFamily(const std::wstring& name);
    const FamilyInfoTree* FindFamily(const std::wstring& name) const;
    const TypeInfoTree* FindType(const std::wstring& familyName, const std::wstring& typeName) const;

private:
    std::vector<FamilyInfoTree> m_families;
};

class NonInstanceCategoryInfoTree : public CategoryInfoTreeBase {
public:
    explicit NonInstanceCategoryInfoTree(const std::wstring& name) : CategoryInfoTreeBase(name, false) {}
    uint64_t GetCount() const override { return m_elements.size(); }
    ~NonInstanceCategoryInfoTree() override = default;

    const std::set<vexa::ElementId>& GetElements() const { return m_elements; }
    void AddElement(const vexa::ElementId& id) { m_elements.insert(id); }

private:
    std::set<vexa::ElementId> m_elements;
};

/*! The tree: its categories in the order they first came. An element that would go under a
    category of the other kind is reported through the host's assertion service and left out. */
class ElementsWithCategoryInfoTree {
public:
    ElementsWithCategoryInfoTree() = default;
    ElementsWithCategoryInfoTree(ElementsWithCategoryInfoTree&& other) noexcept;
    ElementsWithCategoryInfoTree& operator=(ElementsWithCategoryInfoTree&& other) noexcept;
    ElementsWithCategoryInfoTree(const ElementsWithCategoryInfoTree&) = delete;
    ElementsWithCategoryInfoTree& operator=(const ElementsWithCategoryInfoTree&) = delete;

    void AddInstanceElementInfo(const vexa::ElementId& id, const std::wstring& typeName, const std::wstring& familyName,
                                const std::wstring& categoryName);
    void AddNonInstanceElementInfo(const vexa::ElementId& id, const std::wstring& categoryName);

    // Empty for a missing category or an instance category.
    std::set<vexa::ElementId> GetElements(const std::wstring& categoryName) const;
    // Empty for a missing category, family or type, or a non-instance category.
    std::set<vexa::ElementId> GetElements(const std::wstring& categoryName, const std::wstring& familyName,
                                          const std::wstring& typeName) const;
    const FamilyInfoTree* GetFamilyInfo(const std::wstring& categoryName, const std::wstring& familyName) const;
    const TypeInfoTree* GetTypeInfo(const std::wstring& categoryName, const std::wstring& familyName,
                                    const std::wstring& typeName) const;
    const InstanceCategoryInfoTree* GetInstanceCategoryInfo(const std::wstring& categoryName) const;
    const NonInstanceCategoryInfoTree* GetNonInstanceCategoryInfo(const std::wstring& categoryName) const;

    const std::vector<vexa::OwnerPtr<CategoryInfoTreeBase>>& GetCategories() const { return m_categories; }

private:
    CategoryInfoTreeBase* FindCategory(const std::wstring& name) const;
    // Null for a missing category; a category of the other kind is reported first.
    const InstanceCategoryInfoTree* FindInstanceCategoryOrReport(const std::wstring& name, int line,
                                                                 const char* function) const;

    std::vector<vexa::OwnerPtr<CategoryInfoTreeBase>> m_categories;
};

}  // namespace cmds
