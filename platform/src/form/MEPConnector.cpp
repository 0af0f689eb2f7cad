/*
 * Places connectors on planar faces, keeps them in step with those faces, and draws and stores
 * them. Creation of every kind runs through CreateOnFace and Place, which keep a reference to the
 * face together with the origin and normal read from it. Regenerate reads the face again and
 * either updates that position or marks the connector lost. The kinds differ in their starting
 * shape, their system type and the parameter list they return, and that list decides what
 * GetFieldValue and SetFieldValue accept. The outline is built on demand from the stored fields
 * alone, so a lost connector can still be drawn.
 */
#include "tfam/MEPConnector.h"

#include <algorithm>
#include <cmath>
#include <pugixml.hpp>

#include "../constraint/NodeIdText.h"
#include "vexa/Document.h"
#include "vexa/Services.h"

namespace tfam {

using namespace vexa;
using namespace vexa::ElementXml;

VEXA_REGISTER_ELEMENT_KIND(ElectricalConnector);
VEXA_REGISTER_ELEMENT_KIND(CableTrayConnector);
VEXA_REGISTER_ELEMENT_KIND(ConduitConnector);
VEXA_REGISTER_ELEMENT_KIND(VentilatingPipeConnector);
VEXA_REGISTER_ELEMENT_KIND(WaterPipeConnector);

namespace {

constexpr const wchar_t* kAuthor = L"tfam";
constexpr const wchar_t* kDate = L"2026-12-27";
// Segments of an elliptic outline.
constexpr int kEllipseSegments = 32;

// NaN and infinity fail. Negative values pass because angles are tested here too; SetSize adds the
// sign check for lengths.
bool IsSize(double value) { return std::isfinite(value) && std::fabs(value) <= Constants::MAX_MODEL_SIZE; }

// The planar face a reference names in its element's graphics; null when it does not resolve.
const IGraphicsBRepFace* PlanarFaceOf(const IDocument* pDocument, const IGraphicsNodeReference& reference) {
    if (!pDocument || !reference.IsValid() || reference.GetGraphicsNodeIdPath().empty()) return nullptr;
    const IElement* pElement = pDocument->GetElement(reference.GetElementId());
    // The lookup goes through the element's present graphics, so a face that has vanished from
    // them gives null, which Regenerate takes as lost. The result points into those graphics:
    // callers read values from it at once and do not keep it.
    const IGraphicsElementShape* pShape = pElement ? pElement->GetElementModelShape() : nullptr;
    const IGraphicsNode* pNode = pShape ? reference.FindGraphicsNode(*pShape) : nullptr;
    const auto* pFace = pNode ? pNode->QueryObject<IGraphicsBRepFace>() : nullptr;
    return pFace && pFace->IsPlanar() ? pFace : nullptr;
}

// Only the element id and the node path are stored, the same two values ReadReference builds the
// reference from.
void WriteReference(pugi::xml_node& node, const IGraphicsNodeReference& reference) {
    WriteId(node, "element", reference.GetElementId());
    WriteText(node, "nodes", FormatNodeIds(reference.GetGraphicsNodeIdPath()));
}

// The reference is assigned only after both values have been read and parsed, so a failure leaves
// it as it was.
bool ReadReference(const Reader& node, GraphicsNodeReference& reference) {
    ElementId id;
    std::wstring text;
    GraphicsNodeIdPath ids;
    if (!ReadId(node, "element", id) || !ReadText(node, "nodes", text) || !ParseNodeIds(text, ids)) return false;
    reference = GraphicsNodeReference(id, ids);
    return true;
}

// Text with six decimals, as std::to_wstring writes it: 1.5 becomes "1.500000;". Values that agree
// in that text count as equal for the shape cache.
std::wstring Key(double value) { return std::to_wstring(value) + L";"; }

}  // namespace

MEPConnector::MEPConnector() : ParameterizedElement(BuiltInCategoryUniIdentities::BICU_MEPCONNECTOR) {}

// All checks come before the first write, so a refused placement leaves the connector unchanged.
// The edge list may be empty. Edges are tested for an id and a path but, unlike the face, are not
// looked up in the graphics.
bool MEPConnector::Place(IDocument* pDocument, MEPConnector& connector, const IGraphicsNodeReference& face,
                         const std::vector<GraphicsNodeReference>& edges, int systemType, int shape) {
    // The face has to resolve here, because a new connector has no earlier position to fall back
    // on as Regenerate does.
    const IGraphicsBRepFace* pFace = PlanarFaceOf(pDocument, face);
    DBG_WARN_AND_RETURN_UNLESS(pFace, false, L"连接件的面无效", kAuthor, kDate);
    for (const GraphicsNodeReference& edge : edges)
        DBG_WARN_AND_RETURN_UNLESS(edge.IsValid() && !edge.GetGraphicsNodeIdPath().empty(), false,
                                   L"连接件的边无效", kAuthor, kDate);
    // Rebuilt from id and path, so the connector holds its own reference and does not depend on
    // the caller's object.
    connector.m_face = GraphicsNodeReference(face.GetElementId(), face.GetGraphicsNodeIdPath());
    connector.m_edges.clear();
    for (const GraphicsNodeReference& edge : edges)
        connector.m_edges.emplace_back(edge.GetElementId(), edge.GetGraphicsNodeIdPath());
    connector.m_origin = pFace->GetCentroid();
    // A planar face has the same normal everywhere, so any parameter point will do.
    connector.m_normal = pFace->GetNormal(Vector2d(0, 0));
    connector.m_systemType = systemType;
    connector.m_shape = shape;
    return true;
}

// The connector is filled in before it joins the document, which is why Place writes its fields
// directly. If Place refuses, the owning pointer destroys the connector and the document is not
// touched; otherwise ownership moves to the document and the caller gets a plain pointer.
template <class Kind>
Kind* MEPConnector::CreateOnFace(IDocument* pDocument, const IGraphicsNodeReference& face,
                                 const std::vector<GraphicsNodeReference>& edges, int systemType, int shape) {
    DBG_WARN_AND_RETURN_UNLESS(pDocument, nullptr, L"pDoc为空", kAuthor, kDate);
    OwnerPtr<Kind> opConnector = NewOwnerPtr<Kind>();
    if (!Place(pDocument, *opConnector, face, edges, systemType, shape)) return nullptr;
    return pDocument->AddElementOf(std::move(opConnector));
}

bool MEPConnector::SetShapType(ConnectorShapType shape) {
    const int code = static_cast<int>(shape);
    // An enum can hold a number outside its named values. ReadFields accepts the same range, 0 to
    // 2, so a further shape has to be allowed in both places and drawn in GetElementModelShape.
    if (code < 0 || code > 2) return false;
    return SetField(m_shape, code);
}

bool MEPConnector::SetShowRadius(bool showRadius) { return SetField(m_showRadius, showRadius); }

// Zero is allowed; an outline that needs the size is then not drawn with it.
bool MEPConnector::SetSize(double& field, double value) { return IsSize(value) && value >= 0 && SetField(field, value); }

bool MEPConnector::SetSystemTypeCode(int code) { return SetField(m_systemType, code); }

// Unlike sizes, an angle may be negative, and it is not wrapped to one turn.
bool MEPConnector::SetAngleValue(double value) { return IsSize(value) && SetField(m_angle, value); }

// The kind's own parameter list is the gate: an identity not in it gives false and leaves the
// value untouched. The last branch takes whatever is left as the height, so a parameter newly
// added to a list needs its own branch here and in SetFieldValue unless it means the height.
bool MEPConnector::GetFieldValue(const UniIdentity& uid, double& value) const {
    const std::vector<UniIdentity> uids = GetFieldParameterUids();
    if (std::find(uids.begin(), uids.end(), uid) == uids.end()) return false;
    if (uid == GetParamDef_MEPConnectorAngleBuiltInParameter() || uid == GetParamDef_CableTrayConnectorAngleBuiltInParameter())
        value = m_angle;
    else if (uid == GetParamDef_MEPConnectorRadiusBuiltInParameter())
        value = m_radius;
    else if (uid == GetParamDef_MEPConnectorDiameterBuiltInParameter())
        value = m_radius * 2;
    else if (uid == GetParamDef_CableTrayConnectorWidthBuiltInParameter() ||
             uid == GetParamDef_VentilatingPipeConnectorShapWidthBuiltInParameter() ||
             uid == GetParamDef_VentilatingPipeConnectorEllipseXAxisBuiltInParameter())
        value = m_width;
    else
        value = m_height;
    return true;
}

// Must map each identity to the same field as GetFieldValue, or a value would not read back as it
// was set. False also comes back when the value is out of range.
bool MEPConnector::SetFieldValue(const UniIdentity& uid, double value) {
    const std::vector<UniIdentity> uids = GetFieldParameterUids();
    if (std::find(uids.begin(), uids.end(), uid) == uids.end()) return false;
    if (uid == GetParamDef_MEPConnectorAngleBuiltInParameter() || uid == GetParamDef_CableTrayConnectorAngleBuiltInParameter())
        return SetAngleValue(value);
    if (uid == GetParamDef_MEPConnectorRadiusBuiltInParameter()) return SetSize(m_radius, value);
    // Only the radius is stored, so a diameter of 100 is kept as 50 and doubled again on reading.
    // The size limit applies to the halved value.
    if (uid == GetParamDef_MEPConnectorDiameterBuiltInParameter()) return SetSize(m_radius, value / 2);
    // Rectangle width and ellipse X axis share one field, so setting one changes the other. Both
    // are full extents, which the drawing halves.
    if (uid == GetParamDef_CableTrayConnectorWidthBuiltInParameter() ||
        uid == GetParamDef_VentilatingPipeConnectorShapWidthBuiltInParameter() ||
        uid == GetParamDef_VentilatingPipeConnectorEllipseXAxisBuiltInParameter())
        return SetSize(m_width, value);
    return SetSize(m_height, value);
}

// Takes centroid and normal just as Place does, so a face that has not changed yields the stored
// position. The outputs are written only on success.
bool MEPConnector::ResolveFace(Vector3d& origin, Vector3d& normal) const {
    const IGraphicsBRepFace* pFace = PlanarFaceOf(GetDocument(), m_face);
    if (!pFace) return false;
    origin = pFace->GetCentroid();
    normal = pFace->GetNormal(Vector2d(0, 0));
    return true;
}

void MEPConnector::Regenerate() {
    ParameterizedElement::Regenerate();
    Vector3d origin;
    Vector3d normal;
    // The flag is set once; regenerating a connector that is already lost changes nothing.
    if (!ResolveFace(origin, normal)) {
        // Stays where it was, so a lost face never moves it.
        if (!m_lost) SetField(m_lost, true);
        return;
    }
    // The lost flag is part of the test, so a face that returns to the very same place still
    // clears it. The tolerance keeps rounding noise from counting as a move.
    if (!m_lost && Vector3dUtils::IsEqual(origin, m_origin, Constants::LENGTH_EPS) &&
        Vector3dUtils::IsEqual(normal, m_normal))
        return;
    // Position and flag go through one ModifyFields call, so they change together.
    ModifyFields([&] {
        m_origin = origin;
        m_normal = normal;
        m_lost = false;
    });
}

// Adds the elements that carry the face and the edges to those of the base class. Each is searched
// for in the growing list first, so a face on element 7 with edges on 7 and 9 adds 7 and 9 once
// each.
std::vector<ElementId> MEPConnector::GetReferencedIds() const {
    std::vector<ElementId> ids = ParameterizedElement::GetReferencedIds();
    std::vector<ElementId> own{m_face.GetElementId()};
    for (const GraphicsNodeReference& edge : m_edges) own.push_back(edge.GetElementId());
    for (const ElementId& id : ValidElementIds(own))
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    return ids;
}

const IGraphicsElementShape* MEPConnector::GetElementModelShape() const {
    // The key covers every field the outline is built from, and the element id stamped on it. A
    // field newly used in the drawing must be added here, or a stale shape would be returned.
    const std::wstring key = Key(m_origin.X()) + Key(m_origin.Y()) + Key(m_origin.Z()) + Key(m_normal.X()) +
                             Key(m_normal.Y()) + Key(m_normal.Z()) + Key(m_width) + Key(m_height) + Key(m_radius) +
                             std::to_wstring(m_shape) + std::to_wstring(GetElementId().AsInt64());
    // The pointer belongs to the cache, and a later call may replace the shape once a field has
    // changed, so callers should not hold on to it.
    if (m_pShape && m_shapeKey == key) return m_pShape.get();
    OwnerPtr<IGraphicsElementShape> opShape = IGraphicsElementShape::Create();
    const Coordinate3d cs(m_origin, m_normal);
    // Turns a point in the connector's own plane, measured from its origin, into world
    // coordinates.
    const auto at = [&](double x, double y) { return cs.GetWorldPoint(Vector3d(x, y, 0)); };
    if (m_shape == static_cast<int>(ConnectorShapType::Round) && m_radius > 0) {
        // A full turn, starting at the point one radius along the local x axis.
        opShape->AddChild(NewOwnerPtr<IGraphicsArc>(m_origin, cs.GetZ(), at(m_radius, 0), 2 * Constants::MATH_PI));
    } else if (m_shape == static_cast<int>(ConnectorShapType::Ellipse) && m_width > 0 && m_height > 0) {
        // Each segment spans 360 / 32 = 11.25 degrees and starts where the previous one ended; the
        // last ends at a full turn and closes the outline. With width 200 and height 100 the first
        // point is (100, 0), and segment 8 starts at (0, 50).
        for (int i = 0; i < kEllipseSegments; ++i) {
            const double a = 2 * Constants::MATH_PI * i / kEllipseSegments;
            const double b = 2 * Constants::MATH_PI * (i + 1) / kEllipseSegments;
            opShape->AddChild(IGraphicsLine::Create(at(m_width / 2 * std::cos(a), m_height / 2 * std::sin(a)),
                                                    at(m_width / 2 * std::cos(b), m_height / 2 * std::sin(b))));
        }
    } else if (m_width > 0 && m_height > 0) {
        // Halves, so that the rectangle is centred on the origin: 200 by 100 has its corners at
        // 100 and 50 either side.
        const double w = m_width / 2;
        const double h = m_height / 2;
        opShape->AddChild(IGraphicsLine::Create(at(-w, -h), at(w, -h)));
        opShape->AddChild(IGraphicsLine::Create(at(w, -h), at(w, h)));
        opShape->AddChild(IGraphicsLine::Create(at(w, h), at(-w, h)));
        opShape->AddChild(IGraphicsLine::Create(at(-w, h), at(-w, -h)));
    }
    // With no usable size the shape has no children, but it is still cached and returned, not
    // null.
    opShape->SetElementId(GetElementId());
    // Has to follow the last AddChild, so that all the lines or the arc are there to receive ids.
    opShape->AssignGraphicsNodeIds();
    m_pShape = std::shared_ptr<const IGraphicsElementShape>(opShape.ReleaseOwnership());
    m_shapeKey = key;
    return m_pShape.get();
}

// Origin and normal are written although they come from the face, since they are all a lost
// connector has to stand on. Edges become repeated "Edge" children in list order.
void MEPConnector::WriteFields(pugi::xml_node& node) const {
    ParameterizedElement::WriteFields(node);
    pugi::xml_node face = node.append_child("Face");
    WriteReference(face, m_face);
    for (const GraphicsNodeReference& edge : m_edges) {
        pugi::xml_node child = node.append_child("Edge");
        WriteReference(child, edge);
    }
    WriteVector(node, "origin", m_origin);
    WriteVector(node, "normal", m_normal);
    WriteBool(node, "lost", m_lost);
    WriteInt(node, "shape", m_shape);
    WriteBool(node, "showRadius", m_showRadius);
    WriteInt(node, "systemType", m_systemType);
    WriteDouble(node, "width", m_width);
    WriteDouble(node, "height", m_height);
    WriteDouble(node, "radius", m_radius);
    WriteDouble(node, "angle", m_angle);
}

// Members are filled as they are read, so after a false result the connector may be partly
// overwritten.
bool MEPConnector::ReadFields(const Reader& node) {
    if (!ParameterizedElement::ReadFields(node)) return false;
    const pugi::xml_node face = node.Node().child("Face");
    // The face must be present and parse, but it need not resolve yet; Regenerate deals with a
    // face that is gone.
    if (!face || !ReadReference(Reader(face), m_face)) return false;
    // Cleared first so that reading replaces the edges instead of adding to them. No "Edge" child
    // at all is valid.
    m_edges.clear();
    for (pugi::xml_node child : node.Node().children("Edge")) {
        GraphicsNodeReference edge;
        if (!ReadReference(Reader(child), edge)) return false;
        m_edges.push_back(edge);
    }
    if (!ReadVector(node, "origin", m_origin) || !ReadVector(node, "normal", m_normal) || !ReadBool(node, "lost", m_lost) ||
        !ReadInt(node, "shape", m_shape) || !ReadBool(node, "showRadius", m_showRadius) ||
        !ReadInt(node, "systemType", m_systemType) || !ReadDouble(node, "width", m_width) ||
        !ReadDouble(node, "height", m_height) || !ReadDouble(node, "radius", m_radius) ||
        !ReadDouble(node, "angle", m_angle))
        return false;
    // Reading bypasses the setters, so the shape range and the size limit are tested here, along
    // with origin and normal, which have no setter in this file.
    return m_shape >= 0 && m_shape <= 2 && m_origin.IsFinite() && m_normal.IsFinite() && IsSize(m_width) &&
           IsSize(m_height) && IsSize(m_radius) && IsSize(m_angle);
}

// ---- The kinds ----

ElectricalConnector* ElectricalConnector::Create(IDocument* pDocument, const IGraphicsNodeReference& face,
                                                 const std::vector<GraphicsNodeReference>& edges,
                                                 ElectricalSystemType systemType) {
    return CreateOnFace<ElectricalConnector>(pDocument, face, edges, static_cast<int>(systemType),
                                             static_cast<int>(ConnectorShapType::Rectangle));
}

std::vector<UniIdentity> ElectricalConnector::GetFieldParameterUids() const {
    // With only the angle listed, radius, width and height are refused by GetFieldValue and
    // SetFieldValue for this kind.
    return {GetParamDef_MEPConnectorAngleBuiltInParameter()};
}

CableTrayConnector* CableTrayConnector::Create(IDocument* pDocument, const IGraphicsNodeReference& face,
                                               const std::vector<GraphicsNodeReference>& edges,
                                               CableTraySystemType systemType) {
    return CreateOnFace<CableTrayConnector>(pDocument, face, edges, static_cast<int>(systemType),
                                            static_cast<int>(ConnectorShapType::Rectangle));
}

std::vector<UniIdentity> CableTrayConnector::GetFieldParameterUids() const {
    // The cable tray has its own angle identity, stored in the same field as the general one. Only
    // the listed identity is accepted for this kind.
    return {GetParamDef_CableTrayConnectorWidthBuiltInParameter(), GetParamDef_CableTrayConnectorHeightBuiltInParameter(),
            GetParamDef_CableTrayConnectorAngleBuiltInParameter()};
}

ConduitConnector* ConduitConnector::Create(IDocument* pDocument, const IGraphicsNodeReference& face,
                                           const std::vector<GraphicsNodeReference>& edges) {
    // A conduit takes no system type from the caller, so the undefined cable tray code is stored.
    return CreateOnFace<ConduitConnector>(pDocument, face, edges, static_cast<int>(CableTraySystemType::Undefined),
                                          static_cast<int>(ConnectorShapType::Round));
}

std::vector<UniIdentity> ConduitConnector::GetFieldParameterUids() const {
    // Radius and diameter are two views of one stored radius, so setting either changes both.
    return {GetParamDef_MEPConnectorRadiusBuiltInParameter(), GetParamDef_MEPConnectorDiameterBuiltInParameter(),
            GetParamDef_MEPConnectorAngleBuiltInParameter()};
}

VentilatingPipeConnector* VentilatingPipeConnector::Create(IDocument* pDocument, const IGraphicsNodeReference& face,
                                                           const std::vector<GraphicsNodeReference>& edges) {
    // Starts as a rectangle; SetShapType can change it afterwards.
    return CreateOnFace<VentilatingPipeConnector>(pDocument, face, edges,
                                                  static_cast<int>(VentilatingSystemType::Undefined),
                                                  static_cast<int>(ConnectorShapType::Rectangle));
}

std::vector<UniIdentity> VentilatingPipeConnector::GetFieldParameterUids() const {
    // Lists the sizes of all three shapes whatever the current one is, so the sizes for a shape
    // can be set before switching to it. The seven identities share four fields: width, height,
    // radius and angle.
    return {GetParamDef_VentilatingPipeConnectorShapWidthBuiltInParameter(),
            GetParamDef_VentilatingPipeConnectorShapHeightBuiltInParameter(),
            GetParamDef_MEPConnectorRadiusBuiltInParameter(),
            GetParamDef_MEPConnectorDiameterBuiltInParameter(),
            GetParamDef_VentilatingPipeConnectorEllipseXAxisBuiltInParameter(),
            GetParamDef_VentilatingPipeConnectorEllipseYAxisBuiltInParameter(),
            GetParamDef_MEPConnectorAngleBuiltInParameter()};
}

WaterPipeConnector* WaterPipeConnector::Create(IDocument* pDocument, const IGraphicsNodeReference& face,
                                               const std::vector<GraphicsNodeReference>& edges) {
    return CreateOnFace<WaterPipeConnector>(pDocument, face, edges, static_cast<int>(WaterSystemType::Undefined),
                                            static_cast<int>(ConnectorShapType::Round));
}

std::vector<UniIdentity> WaterPipeConnector::GetFieldParameterUids() const {
    // The same three identities as for a conduit in another order, which makes no difference to
    // GetFieldValue and SetFieldValue, as they only test membership.
    return {GetParamDef_MEPConnectorAngleBuiltInParameter(), GetParamDef_MEPConnectorRadiusBuiltInParameter(),
            GetParamDef_MEPConnectorDiameterBuiltInParameter()};
}

}  // namespace tfam
