/*
 * Stores drawn shapes on document elements and converts them to XML and back. ElementGraphics
 * holds one shape behind a shared const pointer; element setters pass shapes to it, and
 * WriteFields and ReadFields call its Write and Read. Writing walks the pieces depth first and
 * numbers those it writes, while reading rebuilds the tree and passes it to Set, which assigns
 * node ids before the shape becomes const. Copies of an element can share a shape until Get is
 * asked for it under another owner id. A drawing line instead saves its end points and flags and
 * rebuilds its shape from them.
 */
#include "vexa/GraphicsElements.h"

#include <pugixml.hpp>

#include "vexa/Curve3d.h"
#include "vexa/Document.h"
#include "vexa/ModelElements.h"

namespace vexa {

using namespace ElementXml;

VEXA_REGISTER_ELEMENT_KIND(IGenericElement);
VEXA_REGISTER_ELEMENT_KIND(ILinkElementProxy);
VEXA_REGISTER_ELEMENT_KIND(ILinkDocumentElement);
VEXA_REGISTER_ELEMENT_KIND(IPureGraphicsElement);
VEXA_REGISTER_ELEMENT_KIND(IDrawingLine);

namespace {

// Writes the style, and the node id where it is not the node's place among the pieces written
// (the id it gets back when read without one), so shapes with the usual ids keep their text.
void WriteNodeFields(pugi::xml_node& node, const IGraphicsNode& graphics, int64_t place) {
    if (graphics.GetGraphicsStyleId().IsValid()) WriteId(node, "style", graphics.GetGraphicsStyleId());
    // With place 3, a piece whose id is 3 gets no node attribute, while a piece whose id is 7 is
    // written with node 7.
    if (graphics.GetGraphicsNodeId() != GraphicsNodeId(place)) WriteInt(node, "node", graphics.GetGraphicsNodeId().AsInt64());
}

// Appends nothing and returns an empty node when the curve is missing or is not an ILine3d;
// WriteChildren takes the empty node as the sign to skip the piece.
pugi::xml_node WriteSegment(pugi::xml_node& parent, const char* name, const ICurve3d* pCurve) {
    if (!pCurve || !pCurve->QueryObject<ILine3d>()) return pugi::xml_node();
    pugi::xml_node node = parent.append_child(name);
    WriteVector(node, "start", pCurve->GetStartPoint());
    WriteVector(node, "end", pCurve->GetEndPoint());
    return node;
}

// Pieces that the format has no name for (curves that are not straight) are left out; place
// counts the pieces written, depth first.
void WriteChildren(pugi::xml_node& parent, const IGraphicsGroupBase& group, int64_t& place) {
    for (const IGraphicsNode* pChild : group.GetChildren()) {
        pugi::xml_node node;
        // Set only by the last branch of the chain, so after it a non-null value means that the
        // written piece has children to descend into.
        const IGraphicsGroupBase* pGroup = nullptr;
        if (const auto* pLine = pChild->QueryObject<IGraphicsLine>()) {
            node = parent.append_child("Line");
            WriteVector(node, "start", pLine->GetStartPoint());
            WriteVector(node, "end", pLine->GetEndPoint());
        } else if (const auto* pCurve = pChild->QueryObject<IGraphicsCurve3d>()) {
            node = WriteSegment(parent, "Curve", pCurve->GetCurve());
        } else if (const auto* pEdge = pChild->QueryObject<IGraphicsBRepEdge>()) {
            node = WriteSegment(parent, "Edge", pEdge->GetCurve());
        } else if (const auto* pArc = pChild->QueryObject<IGraphicsArc>()) {
            node = parent.append_child("Arc");
            WriteVector(node, "center", pArc->GetCenter());
            WriteVector(node, "normal", pArc->GetNormal());
            WriteVector(node, "start", pArc->GetStartPoint());
            WriteDouble(node, "sweep", pArc->GetSweepAngle());
        } else if (const auto* pFace = pChild->QueryObject<IGraphicsBRepFace>()) {
            // Both kinds of face share origin, first and second. The element name alone tells
            // ReadPiece which factory to use and whether a radius and a height must follow.
            node = parent.append_child(pFace->IsPlanar() ? "Face" : "Cylinder");
            WriteVector(node, "origin", pFace->GetOrigin());
            WriteVector(node, "first", pFace->GetFirstDirection());
            WriteVector(node, "second", pFace->GetSecondDirection());
            if (!pFace->IsPlanar()) {
                WriteDouble(node, "radius", pFace->GetRadius());
                WriteDouble(node, "height", pFace->GetHeight());
            }
        } else if (const auto* pText = pChild->QueryObject<IGraphicsText>()) {
            node = parent.append_child("Text");
            WriteVector(node, "position", pText->GetPosition());
            WriteText(node, "text", pText->GetText());
            WriteDouble(node, "height", pText->GetHeight());
        } else if (const auto* pPoint = pChild->QueryObject<IGraphicsPoint>()) {
            node = parent.append_child("Point");
            WriteVector(node, "position", pPoint->GetPosition());
        } else if ((pGroup = pChild->QueryObject<IGraphicsGroupBase>())) {
            node = parent.append_child("Group");
        }
        // The test has to come before the increment of place: a piece that was left out must not
        // use up a number, or the later pieces would no longer match their default ids.
        if (!node) continue;
        WriteNodeFields(node, *pChild, ++place);
        if (pGroup) WriteChildren(node, *pGroup, place);
    }
}

// The attribute tests make both ends mandatory, so a segment with one end missing is refused
// rather than read with a default point.
bool ReadSegment(const pugi::xml_node& node, Vector3d& start, Vector3d& end) {
    return node.attribute("start") && node.attribute("end") && ReadVector(node, "start", start) &&
           ReadVector(node, "end", end);
}

// Declared ahead because ReadChildren and ReadPiece call each other for nested groups.
OwnerPtr<IGraphicsNode> ReadPiece(const pugi::xml_node& node);

// One unreadable piece fails the whole group. Pieces added before it stay in the group, so a
// caller that gets false has to drop the group, as ReadPiece and ElementGraphics::Read do.
bool ReadChildren(const pugi::xml_node& parent, IGraphicsGroupBase& group) {
    for (pugi::xml_node child : parent.children()) {
        OwnerPtr<IGraphicsNode> opPiece = ReadPiece(child);
        if (!opPiece) return false;
        group.AddChild(std::move(opPiece));
    }
    return true;
}

// Picks the factory by element name, then applies the style and node id that all kinds share. The
// result is null for a missing or malformed field, and through ReadChildren that null makes the
// whole shape fail to load.
OwnerPtr<IGraphicsNode> ReadPiece(const pugi::xml_node& node) {
    const std::string name = node.name();
    OwnerPtr<IGraphicsNode> opPiece;
    Vector3d a;
    Vector3d b;
    Vector3d c;
    if (name == "Line" || name == "Curve" || name == "Edge") {
        if (!ReadSegment(node, a, b)) return nullptr;
        OwnerPtr<ILine3d> opLine = ILine3d::Create(a, b);
        if (name == "Line") opPiece = IGraphicsLine::Create(a, b);
        else if (name == "Curve") opPiece = IGraphicsCurve3d::Create(opLine.get());
        else opPiece = IGraphicsBRepEdge::Create(opLine.get());
    } else if (name == "Arc") {
        double sweep = 0;
        // A zero normal is refused because it gives no plane for the arc to turn in.
        if (!ReadVector(node, "center", a) || !ReadVector(node, "normal", b) || !ReadVector(node, "start", c) ||
            !ReadDouble(node, "sweep", sweep) || b.IsZero())
            return nullptr;
        opPiece = NewOwnerPtr<IGraphicsArc>(a, b, c, sweep);
    } else if (name == "Face" || name == "Cylinder") {
        if (!ReadVector(node, "origin", a) || !ReadVector(node, "first", b) || !ReadVector(node, "second", c))
            return nullptr;
        if (name == "Face") {
            opPiece = IGraphicsBRepFace::CreatePlanar(a, b, c);
        } else {
            double radius = 0;
            double height = 0;
            if (!ReadDouble(node, "radius", radius) || !ReadDouble(node, "height", height)) return nullptr;
            // The second direction is passed ahead of the first: for a cylinder, second holds the
            // axis and first the direction at angle zero, and the factory takes the axis before
            // it.
            opPiece = IGraphicsBRepFace::CreateCylindrical(a, c, b, radius, height);
        }
    } else if (name == "Point") {
        if (!ReadVector(node, "position", a)) return nullptr;
        opPiece = IGraphicsPoint::Create(a);
    } else if (name == "Text") {
        std::wstring text;
        double height = 0;
        if (!ReadVector(node, "position", a) || !ReadText(node, "text", text) || !ReadDouble(node, "height", height))
            return nullptr;
        opPiece = IGraphicsText::Create(a, text, height);
    } else if (name == "Group") {
        OwnerPtr<IGraphicsNodeGroup> opGroup = IGraphicsNodeGroup::Create();
        if (!ReadChildren(node, *opGroup)) return nullptr;
        opPiece = std::move(opGroup);
    }
    // Catches an element name that no branch knows as well as a factory that returned nothing.
    if (!opPiece) return nullptr;
    ElementId style;
    // Stays at -1 when the piece has no node attribute, leaving its number to be assigned later in
    // ElementGraphics::Set. A negative id that is actually written in the file is an error.
    int64_t id = -1;
    if (!ReadId(node, "style", style) || !ReadInt(node, "node", id) || (node.attribute("node") && id < 0))
        return nullptr;
    opPiece->SetGraphicsStyleId(style);
    opPiece->SetGraphicsNodeId(GraphicsNodeId(id));
    return opPiece;
}

}  // namespace

// Takes over the shape. A null shape and one without children both end as no shape at all, so
// Write adds no Graphics element for them and Get returns null.
void ElementGraphics::Set(OwnerPtr<IGraphicsElementShape> opShape) {
    if (!opShape || opShape->GetChildCount() == 0) {
        m_pShape.reset();
        return;
    }
    // Ids must be assigned while the shape can still be changed; from the next statement on it is
    // held as const and may be shared.
    opShape->AssignGraphicsNodeIds();
    m_pShape = std::shared_ptr<const IGraphicsElementShape>(opShape.ReleaseOwnership());
}

// Returns the shape marked with ownerId, replacing the held one by a marked copy if it carries
// another id. The pointer is still owned by this object, so do not keep it across a later Set,
// Read or Get with a different id.
const IGraphicsElementShape* ElementGraphics::Get(const ElementId& ownerId) const {
    if (!m_pShape) return nullptr;
    if (m_pShape->GetElementId() != ownerId) {
        // A copy of its own: the shape may be shared with copies of the element under other ids.
        OwnerPtr<IGraphicsNode> opCopy = m_pShape->Clone();
        // Clone hands back the base node type; the cast returns to the shape type so that the
        // owner id can be set before the copy becomes const.
        auto* pShape = static_cast<IGraphicsElementShape*>(opCopy.ReleaseOwnership());
        pShape->SetElementId(ownerId);
        m_pShape = std::shared_ptr<const IGraphicsElementShape>(pShape);
    }
    return m_pShape.get();
}

void ElementGraphics::Write(pugi::xml_node& node) const {
    if (!m_pShape) return;
    pugi::xml_node graphics = node.append_child("Graphics");
    // Numbering starts from zero and is raised before use, so the first piece written has place 1.
    int64_t place = 0;
    WriteChildren(graphics, *m_pShape, place);
}

// A node without Graphics is valid and leaves the element with no shape. The old shape is dropped
// first, so after a failed read nothing of it remains.
bool ElementGraphics::Read(const pugi::xml_node& node) {
    m_pShape.reset();
    pugi::xml_node graphics = node.child("Graphics");
    if (!graphics) return true;
    OwnerPtr<IGraphicsElementShape> opShape = IGraphicsElementShape::Create();
    if (!ReadChildren(graphics, *opShape)) return false;
    Set(std::move(opShape));
    return true;
}

void IGenericElement::SetGraphics(OwnerPtr<IGraphicsElementShape> opShape) {
    ModifyFields([&] { m_graphics.Set(std::move(opShape)); });
}

// Builds a new pattern object from the argument and holds it as shared const, so a later change
// means replacing the object, not editing it.
bool IGenericElement::SetFillPattern(const IHatchPattern& pattern) {
    return SetField(m_pFillPattern, std::make_shared<const IFillPattern>(pattern));
}

namespace {
// Gives null both for an empty pointer and for an object of another type, so callers need a single
// test.
const IDrawingAnnotationText* AnnotationTextOf(const std::shared_ptr<const IObject>& pObject) {
    return dynamic_cast<const IDrawingAnnotationText*>(pObject.get());
}
}  // namespace

IDrawingAnnotationText::IDrawingAnnotationText(const std::wstring& text, const std::wstring& fontPath,
                                               const Vector3d& position, const Vector3d& direction,
                                               const Vector3d& planeVector, double height, const ElementId& planeId,
                                               const ElementId& modelViewId)
    : m_text(text), m_fontPath(fontPath), m_position(position), m_direction(direction), m_planeVector(planeVector),
      m_height(height), m_planeId(planeId), m_modelViewId(modelViewId) {}

// Compares ids, not view objects, and refuses a null view.
bool IDrawingAnnotationText::AcceptsModelView(const IModelView* pModelView) const {
    return pModelView && pModelView->GetElementId() == m_modelViewId;
}

void IDrawingAnnotationText::Write(pugi::xml_node& parent) const {
    pugi::xml_node node = parent.append_child("AnnotationText");
    WriteText(node, "text", m_text);
    WriteText(node, "font", m_fontPath);
    WriteVector(node, "position", m_position);
    WriteVector(node, "direction", m_direction);
    WriteVector(node, "planeVector", m_planeVector);
    WriteDouble(node, "height", m_height);
    WriteId(node, "plane", m_planeId);
    WriteId(node, "view", m_modelViewId);
}

// Null means either that there is no AnnotationText child or that one of its fields failed to
// read. A caller that must tell these apart has to look for the child itself, as
// IGenericElement::ReadFields does.
std::shared_ptr<const IDrawingAnnotationText> IDrawingAnnotationText::Read(const pugi::xml_node& parent) {
    const pugi::xml_node child = parent.child("AnnotationText");
    if (!child) return nullptr;
    const Reader node(child);
    auto p = std::make_shared<IDrawingAnnotationText>(L"");
    // The chain stops at the first field that fails; the half-filled object is then discarded, so
    // no partly read text gets out.
    const bool read = ReadText(node, "text", p->m_text) && ReadText(node, "font", p->m_fontPath) &&
                      ReadVector(node, "position", p->m_position) && ReadVector(node, "direction", p->m_direction) &&
                      ReadVector(node, "planeVector", p->m_planeVector) && ReadDouble(node, "height", p->m_height) &&
                      ReadId(node, "plane", p->m_planeId) && ReadId(node, "view", p->m_modelViewId);
    return read ? p : nullptr;
}

// A text with no valid model view id does not tie the element to a view, so the result is null
// just as for an element without text.
const IElementViewSpecificComponent* IGenericElement::GetViewSpecificComponent() const {
    const IDrawingAnnotationText* pText = AnnotationTextOf(m_pExternal);
    return pText && pText->GetOwnerModelViewId().IsValid() ? pText : nullptr;
}

std::vector<ElementId> IGenericElement::GetReferencedIds() const {
    const IDrawingAnnotationText* pText = AnnotationTextOf(m_pExternal);
    return pText ? ValidElementIds({pText->GetOwnerModelViewId()}) : std::vector<ElementId>();
}

// The validity test matters: a text with no view holds an invalid id, and without the test an
// invalid argument could compare equal to it and report a deletion.
bool IGenericElement::IsDeletedWithReferencedElement(const ElementId& id) const {
    const IDrawingAnnotationText* pText = AnnotationTextOf(m_pExternal);
    return pText && id.IsValid() && id == pText->GetOwnerModelViewId();
}

// The external object is saved only if it is an annotation text; an object of another type leaves
// no trace in the XML.
void IGenericElement::WriteFields(pugi::xml_node& node) const {
    m_graphics.Write(node);
    if (m_pFillPattern) m_pFillPattern->Write(node);
    if (const IDrawingAnnotationText* pText = AnnotationTextOf(m_pExternal)) pText->Write(node);
}

bool IGenericElement::ReadFields(const ElementXml::Reader& node) {
    if (!m_graphics.Read(node.Node())) return false;
    m_pExternal.reset();
    // The child is looked for first so that a missing text is accepted while a present but
    // unreadable one fails the read. The fill pattern below follows the same rule.
    if (node.Node().child("AnnotationText")) {
        m_pExternal = IDrawingAnnotationText::Read(node.Node());
        if (!m_pExternal) return false;
    }
    m_pFillPattern.reset();
    if (!node.Node().child("FillPattern")) return true;
    m_pFillPattern = IFillPattern::Read(node.Node());
    return m_pFillPattern != nullptr;
}

bool IGraphicsElementShapeBehavior::SetGraphicsElementShape(OwnerPtr<IGraphicsElementShape> opShape) {
    if (!m_pElement || !opShape) return false;
    // The transient flag is copied from the element while the shape is still ours; SetShape takes
    // it away in the next statement.
    opShape->SetElementTransient(m_pElement->IsTransient());
    return m_pElement->SetShape(std::move(opShape));
}

IPureGraphicsElement::IPureGraphicsElement()
    : ElementOf(BuiltInCategoryUniIdentities::BICU_GENERIC_MODEL), m_behavior(this) {}

// The behavior is bound to this new element and not copied from the other, since a copied one
// would send shapes to the source element. The graphics may share one shape with the source until
// Get separates them.
IPureGraphicsElement::IPureGraphicsElement(const IPureGraphicsElement& other)
    : ElementOf(other), m_viewId(other.m_viewId), m_graphics(other.m_graphics), m_shapeCount(other.m_shapeCount),
      m_behavior(this) {}

// Leaves m_behavior untouched on purpose: it already points to this element, and assigning the
// other's would redirect it.
IPureGraphicsElement& IPureGraphicsElement::operator=(const IPureGraphicsElement& other) {
    ElementOf::operator=(other);
    m_viewId = other.m_viewId;
    m_graphics = other.m_graphics;
    m_shapeCount = other.m_shapeCount;
    return *this;
}

// The integer argument is ignored. The element is marked transient before the document takes
// ownership, and the caller receives a plain pointer that it does not own.
IPureGraphicsElement* IPureGraphicsElement::Create(IDocument* pDocument, int, bool transient) {
    if (!pDocument) return nullptr;
    OwnerPtr<IPureGraphicsElement> opElement = NewOwnerPtr<IPureGraphicsElement>();
    opElement->SetTransient(transient);
    return pDocument->AddElementOf(std::move(opElement));
}

bool IPureGraphicsElement::SetViewId(const ElementId& id) { return SetField(m_viewId, id); }

// The counter goes up once per call, not per piece, even when a null or childless shape clears the
// graphics. It is copied with the element but not written to XML.
bool IPureGraphicsElement::SetShape(OwnerPtr<IGraphicsElementShape> opShape) {
    return ModifyFields([&] {
        m_graphics.Set(std::move(opShape));
        ++m_shapeCount;
    });
}

void IPureGraphicsElement::WriteFields(pugi::xml_node& node) const {
    ElementXml::WriteId(node, "view", m_viewId);
    m_graphics.Write(node);
}

bool IPureGraphicsElement::ReadFields(const ElementXml::Reader& node) {
    return ElementXml::ReadId(node, "view", m_viewId) && m_graphics.Read(node.Node());
}

// Looks the element up on each call instead of caching a pointer, and gives null without a
// document or when the id leads to an element of another type.
ILinkDocumentElement* ILinkElementProxy::GetLinkDocumentElement() const {
    IDocument* pDocument = GetDocument();
    return pDocument ? dynamic_cast<ILinkDocumentElement*>(pDocument->GetElement(m_linkDocumentElementId)) : nullptr;
}

std::vector<ElementId> ILinkElementProxy::GetReferencedIds() const {
    return ValidElementIds({m_linkDocumentElementId});
}

void ILinkElementProxy::SetLinkDocumentElementId(const ElementId& id) {
    SetField(m_linkDocumentElementId, id);
}

void ILinkElementProxy::SetGraphics(OwnerPtr<IGraphicsElementShape> opShape) {
    ModifyFields([&] { m_graphics.Set(std::move(opShape)); });
}

void ILinkElementProxy::WriteFields(pugi::xml_node& node) const {
    WriteId(node, "linkDocument", m_linkDocumentElementId);
    m_graphics.Write(node);
}

bool ILinkElementProxy::ReadFields(const ElementXml::Reader& node) {
    return ReadId(node, "linkDocument", m_linkDocumentElementId) && m_graphics.Read(node.Node());
}

void ILinkDocumentElement::SetLinkedFilePath(const std::wstring& path) {
    SetField(m_filePath, path);
}

// Appends the id as given, without a check for duplicates; WriteFields keeps the order of the
// list.
void ILinkDocumentElement::AddMemberElementId(const ElementId& id) {
    ModifyFields([&] { m_memberIds.push_back(id); });
}

void ILinkDocumentElement::SetGraphics(OwnerPtr<IGraphicsElementShape> opShape) {
    ModifyFields([&] { m_graphics.Set(std::move(opShape)); });
}

void ILinkDocumentElement::WriteFields(pugi::xml_node& node) const {
    WriteText(node, "linkedFile", m_filePath);
    for (const ElementId& id : m_memberIds) {
        pugi::xml_node child = node.append_child("Member");
        WriteId(child, "id", id);
    }
    m_graphics.Write(node);
}

bool ILinkDocumentElement::ReadFields(const ElementXml::Reader& node) {
    // Reading appends, so without the clear a second read into the same element would add the
    // members to the old ones.
    m_memberIds.clear();
    for (pugi::xml_node child : node.Node().children("Member")) {
        ElementId id;
        if (!ReadId(child, "id", id)) return false;
        m_memberIds.push_back(id);
    }
    return ReadText(node, "linkedFile", m_filePath) && m_graphics.Read(node.Node());
}

// Refuses a null document, ends that are not finite and ends closer than LENGTH_EPS, so a line
// that exists always started with a real length. The document owns the result.
IDrawingLine* IDrawingLine::Create(IDocument* pDocument, const Vector3d& start, const Vector3d& end, bool detailLine,
                                   bool modelCurve) {
    if (!pDocument || !start.IsFinite() || !end.IsFinite() || (end - start).IsZero(Constants::LENGTH_EPS)) return nullptr;
    OwnerPtr<IDrawingLine> opLine = NewOwnerPtr<IDrawingLine>();
    opLine->m_start = start;
    opLine->m_end = end;
    opLine->m_detailLine = detailLine;
    opLine->m_modelCurve = modelCurve;
    // The shape is built before the element is handed over, so the document receives a line that
    // can already be drawn.
    opLine->UpdateGraphics();
    return static_cast<IDrawingLine*>(pDocument->AddElement(std::move(opLine)));
}

// The flags play no part in the shape, so no call to UpdateGraphics is needed.
bool IDrawingLine::SetFlags(bool detailLine, bool modelCurve) {
    return ModifyFields([&] {
        m_detailLine = detailLine;
        m_modelCurve = modelCurve;
    });
}

// Derives the shape from m_start and m_end alone. Code that changes either of them has to call
// this afterwards, or the drawn line keeps its old place.
void IDrawingLine::UpdateGraphics() {
    OwnerPtr<IGraphicsElementShape> opShape = IGraphicsElementShape::Create();
    opShape->AddChild(IGraphicsLine::Create(m_start, m_end));
    m_graphics.Set(std::move(opShape));
}

// The shape is not written, since ReadFields can derive it again from the two ends.
void IDrawingLine::WriteFields(pugi::xml_node& node) const {
    WriteVector(node, "start", m_start);
    WriteVector(node, "end", m_end);
    WriteBool(node, "detailLine", m_detailLine);
    WriteBool(node, "modelCurve", m_modelCurve);
}

bool IDrawingLine::ReadFields(const ElementXml::Reader& node) {
    if (!ReadVector(node, "start", m_start) || !ReadVector(node, "end", m_end) ||
        !ReadBool(node, "detailLine", m_detailLine) || !ReadBool(node, "modelCurve", m_modelCurve))
        return false;
    UpdateGraphics();
    return true;
}

}  // namespace vexa
