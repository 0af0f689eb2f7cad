// Elements of a document: the base every element kind derives from, the kind registry that
// persistence uses, and the XML field helpers the kinds write and read their fields with.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "vexa/Core.h"
#include "vexa/Geometry.h"
#include "vexa/Guid.h"

namespace pugi {
class xml_node;
struct xml_node_struct;
struct xml_attribute_struct;
}  // namespace pugi

namespace vexa {

class IDocument;
class IGraphicsElementShape;
class IModelView;
namespace ElementXml {
class Reader;
}

/*! What every element has: its id, its document, its name and its category. */
/*! What the host keeps of an element besides its fields: whether it is shown. A hidden element
    is neither drawn nor picked, and stays hidden when saved. */
class IElementStatus {
public:
    virtual ~IElementStatus() = default;
    bool IsVisible() const { return m_visible; }
    // In the open transaction; false when the document refuses the change.
    bool SetIsVisible(bool visible);

private:
    friend class DocumentStore;
    bool m_visible = true;
};

class IElement;

/*! What an element knows of the constraints and dimensions on it: the constraint elements
    (category BICU_FAM_CONSTRAINT) of its document that refer to it, so it goes with them on
    save, undo and copy without a list of its own. */
class IElementConstraintBehavior {
public:
    virtual ~IElementConstraintBehavior() = default;
    // False when the id names no constraint of the document that refers to the element.
    bool AddConstraint(const ElementId& constraintId) const;
    // By id.
    std::vector<ElementId> GetConstraintIds() const;

private:
    const IElement& Owner() const;
};

/*! The points that place an element, such as an instance's insertion point (point 0). */
class IElementLocation {
public:
    virtual ~IElementLocation() = default;
    virtual int GetPointCount() const = 0;
    // The origin for an index out of range.
    virtual Vector3d GetPoint(int index) const = 0;
};

class IElementBasicInformation;
namespace Testing {
// Sets the host's state flag of an element (see IElementBasicInformation::GetStateFlag).
void SetElementStateFlag(IElementBasicInformation* pInformation, bool on);
// Pins an element or frees it (see tfam::ConstraintUtility::ElementIsPinned).
void SetElementPinned(IElementBasicInformation* pInformation, bool pinned);
}  // namespace Testing

class IElementBasicInformation {
public:
    virtual ~IElementBasicInformation() = default;

    ElementId GetElementId() const { return m_id; }
    IDocument* GetDocument() const { return m_pDocument; }
    const std::wstring& GetName() const { return m_name; }
    // Answers false when the document refuses the change (see IElement::PrepareForModify).
    bool SetName(const std::wstring& name);
    const UniIdentity& GetCategoryUid() const { return m_category; }
    bool SetCategoryUid(const UniIdentity& category);
    // A host flag that keeps the element out of face picks; only the testing API sets it.
    bool GetStateFlag() const { return m_stateFlag; }
    // Pinned by the user: editing tools leave it where it is. Only the testing API sets it.
    bool IsPinned() const { return m_pinned; }
    // The element's own identity, saved with it; invalid until one is set.
    UniIdentity GetElementUid() const { return UniIdentity(m_uid, std::wstring()); }
    // The element's type (an instance's InstanceType); invalid for a kind without types.
    virtual ElementId GetTypeId() const { return ElementId(); }
    // The element of GetTypeId in the element's document; null when there is none.
    class IElement* GetType() const;
    bool SetElementUid(const UniIdentity& uid);

protected:
    explicit IElementBasicInformation(const UniIdentity& category) : m_category(category) {}

private:
    friend class IDocument;
    friend class IElement;
    friend class DocumentStore;
    friend void Testing::SetElementStateFlag(IElementBasicInformation* pInformation, bool on);
    friend void Testing::SetElementPinned(IElementBasicInformation* pInformation, bool pinned);
    ElementId m_id;
    IDocument* m_pDocument = nullptr;
    std::wstring m_name;
    UniIdentity m_category;
    bool m_stateFlag = false;
    bool m_pinned = false;
    Guid m_uid;
};

/*! What makes an element one model view's own (an annotation of that view): it is drawn and
    picked there only. */
class IElementViewSpecificComponent {
public:
    virtual ~IElementViewSpecificComponent() = default;
    virtual ElementId GetOwnerModelViewId() const = 0;
    // True for the owner view only.
    virtual bool AcceptsModelView(const IModelView* pModelView) const = 0;
};

/*! An element kind derives from ElementOf<Kind> (or from ElementOf<Kind, SomeElementBase>), declares
    `static constexpr const wchar_t* KindName`, registers with VEXA_REGISTER_ELEMENT_KIND, keeps
    references to other elements as ElementIds (listed by GetReferencedIds), and changes its fields
    only through SetField or ModifyFields. Elements are copyable values: the transactions keep
    copies, not change logs. */
class IElement : public IObject,
                 public WeakReferenceable,
                 public IElementBasicInformation,
                 public IElementStatus,
                 public IElementConstraintBehavior {
public:
    ~IElement() override = default;

    // Elements come and go by the hundred thousand (an open, a close): their blocks come from
    // pools of one size each rather than one heap block apiece.
    static void* operator new(size_t size);
    static void operator delete(void* p, size_t size);

    IElementStatus* GetStatus() { return this; }
    const IElementStatus* GetStatus() const { return this; }

    // Null for an element that constraints do not refer to (a constraint or dimension itself).
    IElementConstraintBehavior* GetElementConstraintBehavior();
    const IElementConstraintBehavior* GetElementConstraintBehavior() const;

    IElementBasicInformation* GetBasicInformation() { return this; }
    const IElementBasicInformation* GetBasicInformation() const { return this; }

    // The key the element is saved under.
    virtual const wchar_t* GetKindName() const = 0;
    virtual OwnerPtr<IElement> Clone() const = 0;
    // A copy to add as a new element: of no document, not pinned, without the element's identity.
    OwnerPtr<IElement> CloneAsNewElement() const;
    // Fields of the kind, saved as attributes and children of the element's node. The node's
    // attributes "kind", "id", "name" and "category" belong to the base.
    virtual void WriteFields(pugi::xml_node& node) const;
    // Answers false when a field is present but malformed; a missing field keeps its default.
    virtual bool ReadFields(const ElementXml::Reader& node);

    // Copies the fields of a snapshot of the same element back into this one (id and document stay).
    void RestoreFrom(const IElement& snapshot);

    // The element's graphics in its own coordinates, carrying its id; null for an element that
    // draws nothing. Valid until the element changes.
    virtual const IGraphicsElementShape* GetElementModelShape() const { return nullptr; }
    // The points that place the element; null for a kind placed otherwise.
    virtual const IElementLocation* GetLocation() const { return nullptr; }
    // The view the element belongs to; null for an element of the model, shown in every view.
    virtual const IElementViewSpecificComponent* GetViewSpecificComponent() const { return nullptr; }

    // The valid ids of the elements this one refers to: what it is built from or belongs to.
    virtual std::vector<ElementId> GetReferencedIds() const { return {}; }
    // True when the element goes with the element of that id, one of its referenced ids: the
    // document deletes it too (see IDocument::DeleteElement).
    virtual bool IsDeletedWithReferencedElement(const ElementId& /*id*/) const { return false; }
    // The line a document check gives when a referenced element is missing.
    virtual std::wstring DescribeMissingReference(const ElementId& id) const;
    // False with the reason when the document must keep the element (asked before a user deletes it).
    virtual bool CanBeDeleted(std::wstring& reason) const;
    /*! Rebuilds what the element derives from the elements it refers to, through its setters;
        the regenerator calls it before a commit, after those elements. Nothing by default. */
    virtual void Regenerate() {}
    /*! Display state (what views hide) rather than the model: changed outside an undo step, it
        leaves undo and redo as they are. */
    virtual bool IsDisplayState() const { return false; }
    /*! A transient element lives outside the undo history: made, changed and deleted outside
        transactions, never saved. */
    bool IsTransient() const { return m_transient; }
    // Before the element is added.
    void SetTransient(bool transient) { m_transient = transient; }

protected:
    friend class IElementBasicInformation;
    friend class IElementStatus;
    explicit IElement(const UniIdentity& category) : IElementBasicInformation(category) {}
    IElement(const IElement&) = default;
    IElement& operator=(const IElement&) = default;

    /*! Every change of a field goes through one of these: the open transaction keeps the element's
        state first. They answer false, changing nothing, when the document refuses changes. */
    template <class Field, class Value>
    bool SetField(Field& field, Value&& value) {
        if (!PrepareForModify()) return false;
        field = std::forward<Value>(value);
        return true;
    }
    template <class Change>
    bool ModifyFields(Change&& change) {
        if (!PrepareForModify()) return false;
        change();
        return true;
    }
    // Copies every field of a same-kind element; ElementOf provides it.
    virtual void AssignFields(const IElement& other) = 0;
    // A copy belongs to no document until it is added to one.
    static void DetachCopy(IElement& copy);

private:
    bool m_transient = false;

    // Tells the document that this element is about to change; false when it refuses changes.
    bool PrepareForModify();
};

template <class Derived, class Base = IElement>
class ElementOf : public Base {
public:
    using Base::Base;

    const wchar_t* GetKindName() const override { return Derived::KindName; }
    OwnerPtr<IElement> Clone() const override {
        auto* pCopy = new Derived(static_cast<const Derived&>(*this));
        IElement::DetachCopy(*pCopy);
        return OwnerPtr<IElement>(pCopy);
    }

protected:
    void AssignFields(const IElement& other) override {
        if (const auto* p = dynamic_cast<const Derived*>(&other)) static_cast<Derived&>(*this) = *p;
    }
};

// The ids without the invalid ones, for GetReferencedIds.
std::vector<ElementId> ValidElementIds(std::vector<ElementId> ids);

/*! Creates elements by kind key when a document is read. */
class ElementKindRegistry {
public:
    using Factory = OwnerPtr<IElement> (*)();
    static void Register(const std::wstring& kind, Factory factory);
    static void Unregister(const std::wstring& kind);
    // Null for an unknown kind.
    static Factory Find(const std::wstring& kind);
    // Null for an unknown kind.
    static OwnerPtr<IElement> Create(const std::wstring& kind);
    static std::vector<std::wstring> GetKinds();
    /*! Kinds every family document has one element of: reading or saving a document without it
        makes one after its other elements. Made with the document: a new family document has it
        from the start. */
    static void RequireInFamilyDocuments(const std::wstring& kind, bool madeWithDocument = false);
    static std::vector<std::wstring> GetKindsRequiredInFamilyDocuments();
    static std::vector<std::wstring> GetKindsMadeWithFamilyDocuments();
};

template <class T>
struct ElementKindRegistration {
    ElementKindRegistration() {
        ElementKindRegistry::Register(T::KindName, []() { return OwnerPtr<IElement>(new T()); });
    }
    ~ElementKindRegistration() { ElementKindRegistry::Unregister(T::KindName); }
};

#define VEXA_REGISTER_ELEMENT_KIND(Class) \
    static ::vexa::ElementKindRegistration<Class> s_elementKindRegistration_##Class

/*! Field helpers: values are attributes of the element's node, written so that they read back
    exactly (doubles in the shortest text that reads back to the same value). Each reader answers
    false only for a present, malformed value. */
namespace ElementXml {

/*! The attributes of one node, gone over once when it is made. A reader that asks for them in the
    order they were written finds each at once, and one that asks for an attribute the node lacks
    is mostly answered without a search. A plain node converts to one. */
class Reader {
public:
    Reader(const pugi::xml_node& node);
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    pugi::xml_node Node() const;
    // The attribute's UTF-8 text, or null when the node has none of that name.
    const char* Find(const char* name) const;

private:
    struct Attribute {
        const char* name;
        const char* value;
    };
    static constexpr int kKept = 24;

    pugi::xml_node_struct* m_pNode = nullptr;
    Attribute m_attributes[kKept];
    int m_count = 0;
    // More attributes than are kept: the rest are looked up on the node.
    bool m_more = false;
    mutable int m_next = 0;
    // Two bits per attribute name the node has, by a hash of the name.
    mutable bool m_hashed = false;
    mutable uint64_t m_names[2] = {0, 0};

    // False when the node has no attribute of that name; true when it may have one.
    bool MayHave(const char* name) const;
};

void WriteText(pugi::xml_node& node, const char* name, const std::wstring& value);
bool ReadText(const Reader& node, const char* name, std::wstring& value);
void WriteInt(pugi::xml_node& node, const char* name, int64_t value);
bool ReadInt(const Reader& node, const char* name, int64_t& value);
bool ReadInt(const Reader& node, const char* name, int& value);
void WriteBool(pugi::xml_node& node, const char* name, bool value);
bool ReadBool(const Reader& node, const char* name, bool& value);
void WriteDouble(pugi::xml_node& node, const char* name, double value);
bool ReadDouble(const Reader& node, const char* name, double& value);
void WriteVector(pugi::xml_node& node, const char* name, const Vector3d& value);
bool ReadVector(const Reader& node, const char* name, Vector3d& value);
// Any number of doubles, separated by spaces.
void WriteDoubles(pugi::xml_node& node, const char* name, const std::vector<double>& values);
bool ReadDoubles(const Reader& node, const char* name, std::vector<double>& values);
void WriteBox(pugi::xml_node& node, const char* name, const Box3d& value);
bool ReadBox(const Reader& node, const char* name, Box3d& value);
void WriteId(pugi::xml_node& node, const char* name, const ElementId& value);
bool ReadId(const Reader& node, const char* name, ElementId& value);
void WriteIdentity(pugi::xml_node& node, const char* name, const UniIdentity& value);

/*! While one lives, ReadId on this thread reads an id of the map as the id it maps to, and an id
    the map lacks as itself, or as the invalid id when unmapped ids are dropped: fields read into a
    copy then name the copies of what the original named. */
class IdMapScope {
public:
    IdMapScope(const std::map<ElementId, ElementId>& ids, bool dropUnmapped);
    ~IdMapScope();
    IdMapScope(const IdMapScope&) = delete;
    IdMapScope& operator=(const IdMapScope&) = delete;

private:
    const IdMapScope* m_pOuter;
    friend bool ReadId(const Reader& node, const char* name, ElementId& value);
    const std::map<ElementId, ElementId>& m_ids;
    bool m_dropUnmapped;
};
bool ReadIdentity(const Reader& node, const char* name, UniIdentity& value);
}  // namespace ElementXml

}  // namespace vexa
