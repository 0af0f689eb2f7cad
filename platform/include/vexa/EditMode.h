// Edit modes a document can be in, such as editing a sketch: they stack per document, and the top
// one says what may be edited meanwhile.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "vexa/Core.h"

namespace vexa {

class IDocument;
class IElement;

struct FamEditModeTypes {
    static constexpr const wchar_t* SketchModeType = L"SketchModeType";
    // The host's in-place editing of a family inside another document.
    static constexpr const wchar_t* InplaceEditModeType = L"InplaceEditModeType";
};

class Coordinate3d;

/*! What a mode lets the editing tools do besides its element test; tools type-test it for the
    parts they need. */
class IEditModeBehavior {
public:
    virtual ~IEditModeBehavior() = default;
};

/*! The copy and paste part of a mode's behaviour: the frame its content is copied and pasted in. */
class IEditModeCopyPasteComponent {
public:
    virtual ~IEditModeCopyPasteComponent() = default;
    virtual Coordinate3d GetCoordinate(const IDocument* pDocument) const = 0;
};

class IEditMode {
public:
    // Which elements may be picked and changed while the mode is on; null lets every one.
    using ElementTest = std::function<bool(const IElement* pElement)>;

    IEditMode(const std::wstring& type, const ElementId& editedElementId, ElementTest test)
        : m_type(type), m_editedElementId(editedElementId), m_test(std::move(test)) {}

    // The mode started last and not yet ended; null when the document is in none.
    static IEditMode* GetTopActiveEditMode(const IDocument* pDocument);
    // Starts a mode over the element it edits, on top of the others; null for no document.
    static IEditMode* StartEditMode(IDocument* pDocument, const std::wstring& type, const ElementId& editedElementId,
                                    ElementTest test = nullptr);
    // Ends the top mode; false when there is none.
    static bool EndEditMode(IDocument* pDocument);

    const std::wstring& GetEditModeType() const { return m_type; }
    // The element the mode edits (the sketch of a sketch mode).
    const ElementId& GetEditedElementId() const { return m_editedElementId; }
    // Null for a mode without one.
    IEditModeBehavior* GetEditModeBehavior() const { return m_opBehavior.get(); }
    void SetEditModeBehavior(std::unique_ptr<IEditModeBehavior> opBehavior) { m_opBehavior = std::move(opBehavior); }
    // False for no element or one the mode's test refuses.
    bool IsElementAllowed(const IElement* pElement) const { return pElement && (!m_test || m_test(pElement)); }

private:
    std::wstring m_type;
    ElementId m_editedElementId;
    ElementTest m_test;
    std::unique_ptr<IEditModeBehavior> m_opBehavior;
};

}  // namespace vexa
