// Elements that carry graphics of their own: generic elements, link-document elements and the
// proxies that stand for the elements of a linked document.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "vexa/Category.h"
#include "vexa/Element.h"
#include "vexa/GraphicsStyle.h"
#include "vexa/GraphicsNodes.h"

namespace vexa {

/*! The graphics an element keeps: a shape handed over once and never changed afterwards, so
    that copies of the element (transactions keep copies) can share it. */
class ElementGraphics {
public:
    // Takes the shape and gives its nodes their ids; an empty shape clears the graphics.
    void Set(OwnerPtr<IGraphicsElementShape> opShape);
    bool IsEmpty() const { return !m_pShape; }
    // The shape, carrying the owner's id.
    const IGraphicsElementShape* Get(const ElementId& ownerId) const;

    void Write(pugi::xml_node& node) const;
    // False for a malformed piece.
    bool Read(const pugi::xml_node& node);

private:
    mutable std::shared_ptr<const IGraphicsElementShape> m_pShape;
};

// What a generic element stands for besides its graphics, by the name the host gives it there.
using IExternalObject = IObject;

/*! An element made of the graphics given to it: lines, arcs, body faces and edges, texts. */
class IGenericElement : public ElementOf<IGenericElement> {
public:
    static constexpr const wchar_t* KindName = L"GenericElement";
    IGenericElement() : ElementOf(BuiltInCategoryUniIdentities::BICU_GENERIC_MODEL) {}

    void SetGraphics(OwnerPtr<IGraphicsElementShape> opShape);
    const IGraphicsElementShape* GetElementModelShape() const override { return m_graphics.Get(GetElementId()); }

    /*! What the element stands for besides its graphics (a hatch-pattern element's IFillPattern, a
        drawing's viewport or annotation text); null for none. */
    const IExternalObject* GetExternalObject() const { return m_pExternal ? m_pExternal.get() : m_pFillPattern.get(); }
    // The object the host hands the element; an annotation text is saved with it, others are not.
    void SetExternalObject(std::shared_ptr<const IObject> pObject) { SetField(m_pExternal, std::move(pObject)); }
    bool SetFillPattern(const IHatchPattern& pattern);
    // An annotation text of a model view answers for that view.
    const IElementViewSpecificComponent* GetViewSpecificComponent() const override;
    std::vector<ElementId> GetReferencedIds() const override;
    bool IsDeletedWithReferencedElement(const ElementId& id) const override;

    void WriteFields(pugi::xml_node& node) const override;
    bool ReadFields(const ElementXml::Reader& node) override;

private:
    ElementGraphics m_graphics;
    std::shared_ptr<const IFillPattern> m_pFillPattern;
    std::shared_ptr<const IObject> m_pExternal;
};

class IPureGraphicsElement;

/*! Gives a pure-graphics element its shape. */
class IGraphicsElementShapeBehavior {
public:
    explicit IGraphicsElementShapeBehavior(IPureGraphicsElement* pElement) : m_pElement(pElement) {}
    // The shape reports the element's transience (IsElementTransient).
    bool SetGraphicsElementShape(OwnerPtr<IGraphicsElementShape> opShape);

private:
    IPureGraphicsElement* m_pElement;
};

/*! Graphics of their own that a tool shows in one view: a rubber band, a marker. */
class IPureGraphicsElement : public ElementOf<IPureGraphicsElement> {
public:
    static constexpr const wchar_t* KindName = L"PureGraphicsElement";
    IPureGraphicsElement();
    IPureGraphicsElement(const IPureGraphicsElement& other);
    IPureGraphicsElement& operator=(const IPureGraphicsElement& other);

    /*! A new element of the document; a transient one is made outside transactions and never
        saved. The creation option is the host's (1: shown in one view). Null for no document. */
    static IPureGraphicsElement* Create(IDocument* pDocument, int creationOption, bool transient);

    const ElementId& GetViewId() const { return m_viewId; }
    bool SetViewId(const ElementId& id);
    IGraphicsElementShapeBehavior* GetShapeBehavior() { return &m_behavior; }
    bool SetShape(OwnerPtr<IGraphicsElementShape> opShape);
    const IGraphicsElementShape* GetElementModelShape() const override { return m_graphics.Get(GetElementId()); }
    // How many times the shape was given.
    int GetShapeCount() const { return m_shapeCount; }

    void WriteFields(pugi::xml_node& node) const override;
    bool ReadFields(const ElementXml::Reader& node) override;

private:
    ElementId m_viewId;
    ElementGraphics m_graphics;
    int m_shapeCount = 0;
    IGraphicsElementShapeBehavior m_behavior;
};

/*! The single-line text of an annotation, as a generic element carries it: one model view's own,
    on a plane of that view, with its font file, height and direction in the model. */
class IDrawingAnnotationText : public IObject, public IElementViewSpecificComponent {
public:
    explicit IDrawingAnnotationText(const std::wstring& text) : m_text(text) {}
    IDrawingAnnotationText(const std::wstring& text, const std::wstring& fontPath, const Vector3d& position,
                           const Vector3d& direction, const Vector3d& planeVector, double height,
                           const ElementId& planeId, const ElementId& modelViewId);

    const std::wstring& GetText() const { return m_text; }
    const std::wstring& GetFontPath() const { return m_fontPath; }
    const Vector3d& GetPosition() const { return m_position; }
    const Vector3d& GetDirection() const { return m_direction; }
    const Vector3d& GetPlaneVector() const { return m_planeVector; }
    double GetHeight() const { return m_height; }
    const ElementId& GetPlaneId() const { return m_planeId; }

    ElementId GetOwnerModelViewId() const override { return m_modelViewId; }
    bool AcceptsModelView(const IModelView* pModelView) const override;

    void Write(pugi::xml_node& parent) const;
    // Null for a node that is no annotation text or a malformed one.
    static std::shared_ptr<const IDrawingAnnotationText> Read(const pugi::xml_node& parent);

private:
    std::wstring m_text;
    std::wstring m_fontPath;
    Vector3d m_position;
    Vector3d m_direction;
    Vector3d m_planeVector;
    double m_height = 0;
    ElementId m_planeId;
    ElementId m_modelViewId;
};

class ILinkDocumentElement;

/*! Stands for one element of a linked document and shows its graphics. */
class ILinkElementProxy : public ElementOf<ILinkElementProxy> {
public:
    static constexpr const wchar_t* KindName = L"LinkElementProxy";
    ILinkElementProxy() : ElementOf(BuiltInCategoryUniIdentities::BICU_LINK_DOCUMENT) {}

    // The link-document element it belongs to, in its own document; null when missing.
    ILinkDocumentElement* GetLinkDocumentElement() const;
    ElementId GetLinkDocumentElementId() const { return m_linkDocumentElementId; }
    std::vector<ElementId> GetReferencedIds() const override;
    void SetLinkDocumentElementId(const ElementId& id);
    void SetGraphics(OwnerPtr<IGraphicsElementShape> opShape);
    const IGraphicsElementShape* GetElementModelShape() const override { return m_graphics.Get(GetElementId()); }

    void WriteFields(pugi::xml_node& node) const override;
    bool ReadFields(const ElementXml::Reader& node) override;

private:
    ElementId m_linkDocumentElementId;
    ElementGraphics m_graphics;
};

/*! A linked document placed in this one: its file, the proxies of its elements (its members)
    and graphics of its own (the frame it is shown in). */
class ILinkDocumentElement : public ElementOf<ILinkDocumentElement> {
public:
    static constexpr const wchar_t* KindName = L"LinkDocument";
    ILinkDocumentElement() : ElementOf(BuiltInCategoryUniIdentities::BICU_LINK_DOCUMENT) {}

    const std::wstring& GetLinkedFilePath() const { return m_filePath; }
    void SetLinkedFilePath(const std::wstring& path);
    // Its members refer to it (their link document), not it to them.
    const std::vector<ElementId>& GetMemberElementIds() const { return m_memberIds; }
    void AddMemberElementId(const ElementId& id);
    void SetGraphics(OwnerPtr<IGraphicsElementShape> opShape);
    const IGraphicsElementShape* GetElementModelShape() const override { return m_graphics.Get(GetElementId()); }

    void WriteFields(pugi::xml_node& node) const override;
    bool ReadFields(const ElementXml::Reader& node) override;

private:
    std::wstring m_filePath;
    std::vector<ElementId> m_memberIds;
    ElementGraphics m_graphics;
};

/*! A line drawn on a drawing, with two flags the drawing sets: whether it is a detail line the
    user drew, and whether it shows a curve of the model. */
class IDrawingLine : public ElementOf<IDrawingLine> {
public:
    static constexpr const wchar_t* KindName = L"DrawingLine";
    IDrawingLine() : ElementOf(BuiltInCategoryUniIdentities::BICU_DRAWING_LINE) {}

    // A line from start to end, in the open transaction; null for no document, a zero length or
    // a refused change.
    static IDrawingLine* Create(IDocument* pDocument, const Vector3d& start, const Vector3d& end, bool detailLine,
                                bool modelCurve);

    const Vector3d& GetStartPoint() const { return m_start; }
    const Vector3d& GetEndPoint() const { return m_end; }
    bool IsDetailLine() const { return m_detailLine; }
    bool IsModelCurve() const { return m_modelCurve; }
    bool SetFlags(bool detailLine, bool modelCurve);
    const IGraphicsElementShape* GetElementModelShape() const override { return m_graphics.Get(GetElementId()); }

    void WriteFields(pugi::xml_node& node) const override;
    bool ReadFields(const ElementXml::Reader& node) override;

private:
    void UpdateGraphics();

    Vector3d m_start;
    Vector3d m_end;
    bool m_detailLine = false;
    bool m_modelCurve = false;
    ElementGraphics m_graphics;
};

}  // namespace vexa
