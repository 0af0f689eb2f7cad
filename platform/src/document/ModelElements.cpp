/*
 * Implements the elements for views, sheets, levels, reference planes and family data, their XML
 * form, and the document queries that find them. Field setters go through SetField or
 * ModifyFields, while the ReadFields methods assign members directly. Elements refer to each other
 * by id and look the target up in the document when it is needed, so several methods return null
 * or nothing outside a document. Levels and reference planes build their shape on demand and cache
 * it. Family parameters and types also advance process-wide counters that show when something
 * changed.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <pugixml.hpp>
#include <unordered_set>

#include "vexa/Document.h"
#include "vexa/GraphicsNodeReference.h"
#include "vexa/GraphicsNodes.h"
#include "vexa/ModelElements.h"
#include "vexa/Plane.h"
#include "vexa/ReferenceElements.h"
#include "vexa/ZmModelViewUtil.h"

namespace vexa {

using namespace ElementXml;

VEXA_REGISTER_ELEMENT_KIND(IModelView);
VEXA_REGISTER_ELEMENT_KIND(IDrawingViewport);
VEXA_REGISTER_ELEMENT_KIND(IDrawingLayout);
VEXA_REGISTER_ELEMENT_KIND(Level_Deprecated);
VEXA_REGISTER_ELEMENT_KIND(IReferencePlane);
VEXA_REGISTER_ELEMENT_KIND(FamilyParameterDefinition);
VEXA_REGISTER_ELEMENT_KIND(FamilyType);
VEXA_REGISTER_ELEMENT_KIND(FamilyConfigElement);
VEXA_REGISTER_ELEMENT_KIND(FamilyDocumentSettings);

namespace {
// Each family document has its settings from the start.
struct SettingsInFamilies {
    // Runs during static initialisation, through the object declared with the struct, so no
    // explicit setup call is needed.
    SettingsInFamilies() { ElementKindRegistry::RequireInFamilyDocuments(FamilyDocumentSettings::KindName, true); }
} s_settingsInFamilies;
}  // namespace

namespace {

bool ReadHiddenElements(const pugi::xml_node& node, std::set<ElementId>& ids) {
    // The set is replaced, not extended, by a read.
    ids.clear();
    for (pugi::xml_node child : node.children("Hidden")) {
        ElementId id;
        // A single invalid id fails the read. A repeated id does no harm, since the set keeps it
        // once.
        if (!ReadId(child, "id", id) || !id.IsValid()) return false;
        ids.insert(id);
    }
    return true;
}

}  // namespace

// Keeps one shared copy of each view type text, and views hold a pointer to it. Equal types
// therefore have equal pointers, and many views of one type cost one string.
const std::wstring* IModelView::SharedViewType(const std::wstring& type) {
    // Never deleted, so the pointers held by views stay good even during shutdown. The set may
    // rehash as it grows, but its elements do not move.
    static auto* s_types = new std::unordered_set<std::wstring>();
    static const std::wstring* s_none = &*s_types->insert(std::wstring()).first;
    // insert returns the element already there when the text is known, so the same text gives the
    // same address.
    return type.empty() ? s_none : &*s_types->insert(type).first;
}

// The pointer must come from SharedViewType; the address of the argument would dangle after the
// call.
void IModelView::SetViewType(const std::wstring& type) { SetField(m_pViewType, SharedViewType(type)); }
void IModelView::SetViewKind(int kind) { SetField(m_viewKind, kind); }
void IModelView::SetOrigin(const Vector3d& origin) { SetField(m_origin, origin); }
// Directions are stored as given and are not normalised here.
void IModelView::SetViewDirection(const Vector3d& direction) { SetField(m_viewDirection, direction); }
void IModelView::SetUpDirection(const Vector3d& direction) { SetField(m_upDirection, direction); }
void IModelView::SetViewBox(const Box3d& box) { SetField(m_viewBox, box); }
void IModelView::SetViewBoxEnabled(bool enabled) { SetField(m_viewBoxEnabled, enabled); }
void IModelView::SetWorkLevelId(const ElementId& id) { SetField(m_workLevelId, id); }
void IModelView::SetCamera(const ModelViewCamera& camera) { SetField(m_camera, camera); }
void IModelView::SetLevelId(const ElementId& id) { SetField(m_levelId, id); }
void IModelView::SetViewRange(const PlanViewRange& range) { SetField(m_viewRange, range); }
void IModelView::SetReservedElementId(const ElementId& id) { SetField(m_reservedElementId, id); }
void IModelView::SetWorkPlaneId(const ElementId& id) { SetField(m_workPlaneId, id); }

ElementId IModelView::GetWorkPlaneId() const {
    if (!GetDocument()) return ElementId();
    // A view without a WorkPlane element uses its own id in place of a work plane id.
    return WorkPlane::Get(this) ? m_workPlaneId : GetElementId();
}

Coordinate3d IModelView::GetPlaneCoordinate3d() const { return ZmModelViewUtil::GetDefaultWorkPlaneCoordinate(this); }

OwnerPtr<IPlane> IModelView::GetWorkPlane() const {
    if (!GetDocument()) return nullptr;
    // Each call makes a new plane that the caller owns; changing it does not change the view.
    return ReferencePlaneUtils::CreateUnboundedPlane(ZmModelViewUtil::GetWorkPlaneCoordinate(this));
}

bool IModelView::SetWorkPlane(OwnerPtr<IPlane> opPlane) {
    if (!opPlane) return false;
    WorkPlane* pPlane = WorkPlane::GetOrCreate(this);
    // Only the coordinate is taken over from the plane. The reference plane id is cleared, so the
    // work plane no longer names a plane it was set from. If SetCoordinate fails, that id is left
    // alone.
    return pPlane && pPlane->SetCoordinate(opPlane->GetCoordinate()) && pPlane->SetReferencePlaneId(ElementId());
}

std::wstring IModelView::GetWorkPlaneName() const {
    // Asking for the name uses Get and does not create a work plane, unlike SetWorkPlaneName.
    const WorkPlane* pPlane = WorkPlane::Get(this);
    return pPlane ? pPlane->GetWorkPlaneName() : std::wstring();
}

bool IModelView::SetWorkPlaneName(const std::wstring& name) {
    WorkPlane* pPlane = WorkPlane::GetOrCreate(this);
    return pPlane && pPlane->SetWorkPlaneName(name);
}

bool IModelView::SetElementVisibleByElementId(const ElementId& id, bool visible) {
    if (!id.IsValid()) return false;
    // Already in the wanted state: report success without recording a modification.
    if (IsElementVisibleByElementId(id) == visible) return true;
    return ModifyFields([&] {
        // Only hidden ids are stored, so an element the view has never heard of counts as visible
        // in this test.
        if (visible) m_invisibleElementIds.erase(id);
        else m_invisibleElementIds.insert(id);
    });
}

const IGraphicsElementShape* IModelView::GetGraphicsElementShape(const ElementId& id) const {
    IDocument* pDocument = GetDocument();
    // The element's model shape is returned as it is; hiding the element in this view does not
    // matter here. See IsElementShown for that.
    const IElement* pElement = pDocument ? pDocument->GetElement(id) : nullptr;
    return pElement ? pElement->GetElementModelShape() : nullptr;
}

// An element is shown only if every test passes: it has a shape, its own status is visible, this
// view does not hide it or its category, its view-specific component accepts the view, and the
// document's filters let it through. The null tests come first because the later ones dereference
// both pointers.
bool IModelView::IsElementShown(const IElement* pElement) const {
    IDocument* pDocument = GetDocument();
    if (!pDocument || !pElement || !pElement->GetElementModelShape()) return false;
    if (!pElement->GetStatus()->IsVisible()) return false;
    if (!IsElementVisibleByElementId(pElement->GetElementId())) return false;
    if (!IsCategoryVisible(pElement->GetCategoryUid())) return false;
    const IElementViewSpecificComponent* pOwnView = pElement->GetViewSpecificComponent();
    // No component means the element is not tied to particular views, so the test is skipped.
    if (pOwnView && !pOwnView->AcceptsModelView(this)) return false;
    return pDocument->GetElementVisibilityFilterManager()->IsElementVisible(pElement, this);
}

// Only the two levels are reported. The hidden ids, the reserved element and the work plane are
// not, so DescribeMissingReference has just two cases to tell apart.
std::vector<ElementId> IModelView::GetReferencedIds() const { return ValidElementIds({m_workLevelId, m_levelId}); }

std::wstring IModelView::DescribeMissingReference(const ElementId& id) const {
    // If both fields hold the same id, the message speaks of the work level.
    if (id == m_workLevelId) return L"视图“" + GetName() + L"”的工作标高不存在。";
    return L"视图“" + GetName() + L"”的标高不存在。";
}

// Two rules keep a view: it is the last one in the document, or a viewport on a sheet shows it.
// The reason is user-facing text and is set only when the result is false.
bool IModelView::CanBeDeleted(std::wstring& reason) const {
    const IDocument* pDocument = GetDocument();
    if (!pDocument) return true;
    if (pDocument->GetModelViews().size() <= 1) {
        reason = L"文档至少要保留一个视图";
        return false;
    }
    for (const ElementId& id : pDocument->GetReferringIds(GetElementId())) {
        // A viewport names its view in GetReferencedIds, which ties the two together. Referring
        // elements of other kinds do not block the deletion.
        if (pDocument->GetElement(id)->QueryObject<IDrawingViewport>()) {
            reason = L"视图已放置在图纸上，不能删除";
            return false;
        }
    }
    return true;
}

std::vector<IModelView*> IModelView::GetAllModelViews(const IDocument* pDocument) {
    return pDocument ? pDocument->GetModelViews() : std::vector<IModelView*>();
}

void IModelView::WriteFields(pugi::xml_node& node) const {
    // SharedViewType does not return null, not even for an empty type, which is why the pointer is
    // dereferenced without a test.
    WriteText(node, "viewType", *m_pViewType);
    WriteInt(node, "viewKind", m_viewKind);
    WriteVector(node, "origin", m_origin);
    WriteVector(node, "viewDirection", m_viewDirection);
    WriteVector(node, "upDirection", m_upDirection);
    WriteBox(node, "viewBox", m_viewBox);
    WriteBool(node, "viewBoxEnabled", m_viewBoxEnabled);
    WriteId(node, "workLevel", m_workLevelId);
    WriteBool(node, "perspective", m_camera.perspective);
    WriteVector(node, "eyePoint", m_camera.eyePoint);
    // Distances and extents are saved for a perspective camera only; for another camera they are
    // not kept in the file.
    if (m_camera.perspective) {
        WriteDouble(node, "nearDistance", m_camera.nearDistance);
        WriteDouble(node, "farDistance", m_camera.farDistance);
        WriteDouble(node, "leftExtent", m_camera.leftExtent);
        WriteDouble(node, "rightExtent", m_camera.rightExtent);
        WriteDouble(node, "bottomExtent", m_camera.bottomExtent);
        WriteDouble(node, "topExtent", m_camera.topExtent);
    }
    // A scale of 0.01, that is 1:100, is left out. The member's initial value has to stay 0.01 as
    // well, or such views would load with another scale.
    if (m_viewScale != 0.01) WriteDouble(node, "viewScale", m_viewScale);
    // The view range goes with the level: without a valid level none of its four heights is
    // written.
    if (m_levelId.IsValid()) {
        WriteId(node, "level", m_levelId);
        WriteDouble(node, "rangeTop", m_viewRange.top);
        WriteDouble(node, "rangeCutPlane", m_viewRange.cutPlane);
        WriteDouble(node, "rangeBottom", m_viewRange.bottom);
        WriteDouble(node, "rangeViewDepth", m_viewRange.viewDepth);
    }
    // Written only when set, so views that use neither keep their old text.
    if (m_reservedElementId.IsValid()) WriteId(node, "reservedElement", m_reservedElementId);
    if (m_workPlaneId.IsValid()) WriteId(node, "workPlane", m_workPlaneId);
    // One child node for each hidden id, in the form ReadHiddenElements expects.
    for (const ElementId& id : m_invisibleElementIds) {
        pugi::xml_node child = node.append_child("Hidden");
        WriteId(child, "id", id);
    }
    WriteCategoryGraphics(node);
}

bool IModelView::SetViewScale(double scale) {
    // Refuses zero, negative values and NaN; a plain scale <= 0 would let NaN through.
    if (!(scale > 0)) return false;
    return SetField(m_viewScale, scale);
}

namespace {
bool ReadViewScale(const ElementXml::Reader& node, double& scale) {
    // Starts from the current scale, so a file without the entry passes the check and keeps it,
    // and a bad value does not reach the caller's variable.
    double value = scale;
    if (!ReadDouble(node, "viewScale", value) || !(value > 0)) return false;
    scale = value;
    return true;
}
}  // namespace

bool IModelView::ReadFields(const ElementXml::Reader& node) {
    // Without this entry the view keeps the type it has.
    if (const char* text = node.Find("viewType")) {
        // Views in a row mostly have the same type.
        thread_local std::string s_lastText;
        // Remembers the last text and its shared string for each thread, so threads that read
        // views do not disturb each other's pair.
        thread_local const std::wstring* s_pLast = nullptr;
        // Comparing the raw text saves the conversion and the set lookup for repeated types. The
        // null test is needed for the first view: s_lastText is empty then and would match an
        // empty type while s_pLast is still unset.
        if (!s_pLast || std::strcmp(s_lastText.c_str(), text) != 0) {
            s_pLast = SharedViewType(pugi::as_wide(text));
            // Copied, because the text belongs to the XML and need not outlive this read.
            s_lastText = text;
        }
        m_pViewType = s_pLast;
    }
    // The chain stops at the first failure, with earlier members already changed. Names must match
    // WriteFields, including those it writes only in some cases.
    return ReadInt(node, "viewKind", m_viewKind) &&
           ReadVector(node, "origin", m_origin) && ReadVector(node, "viewDirection", m_viewDirection) &&
           ReadVector(node, "upDirection", m_upDirection) && ReadBox(node, "viewBox", m_viewBox) &&
           ReadBool(node, "viewBoxEnabled", m_viewBoxEnabled) && ReadId(node, "workLevel", m_workLevelId) &&
           ReadBool(node, "perspective", m_camera.perspective) && ReadVector(node, "eyePoint", m_camera.eyePoint) &&
           ReadDouble(node, "nearDistance", m_camera.nearDistance) &&
           ReadDouble(node, "farDistance", m_camera.farDistance) &&
           ReadDouble(node, "leftExtent", m_camera.leftExtent) && ReadDouble(node, "rightExtent", m_camera.rightExtent) &&
           ReadDouble(node, "bottomExtent", m_camera.bottomExtent) &&
           ReadDouble(node, "topExtent", m_camera.topExtent) && ReadId(node, "level", m_levelId) &&
           ReadDouble(node, "rangeTop", m_viewRange.top) && ReadDouble(node, "rangeCutPlane", m_viewRange.cutPlane) &&
           ReadDouble(node, "rangeBottom", m_viewRange.bottom) &&
           ReadDouble(node, "rangeViewDepth", m_viewRange.viewDepth) && ReadViewScale(node, m_viewScale) &&
           ReadId(node, "reservedElement", m_reservedElementId) && ReadId(node, "workPlane", m_workPlaneId) &&
           ReadHiddenElements(node.Node(), m_invisibleElementIds) && ReadCategoryGraphics(node.Node());
}

void IDrawingViewport::SetModelViewId(const ElementId& id) { SetField(m_modelViewId, id); }
void IDrawingViewport::WriteFields(pugi::xml_node& node) const { WriteId(node, "modelView", m_modelViewId); }
bool IDrawingViewport::ReadFields(const ElementXml::Reader& node) { return ReadId(node, "modelView", m_modelViewId); }

std::vector<IDrawingViewport*> IDrawingLayout::GetViewports() const {
    std::vector<IDrawingViewport*> viewports;
    IDocument* pDoc = GetDocument();
    if (!pDoc) return viewports;
    // Ids that do not lead to a viewport are passed over, so the result can be shorter than the
    // stored list. The order is the order of adding.
    for (const ElementId& id : m_viewportIds)
        if (auto* p = dynamic_cast<IDrawingViewport*>(pDoc->GetElement(id))) viewports.push_back(p);
    return viewports;
}

std::vector<ElementId> IDrawingViewport::GetReferencedIds() const { return ValidElementIds({m_modelViewId}); }

// A viewport has a single reference, so the id is not needed to choose the message.
std::wstring IDrawingViewport::DescribeMissingReference(const ElementId&) const {
    return L"视口“" + GetName() + L"”的视图不存在。";
}

std::vector<ElementId> IDrawingLayout::GetReferencedIds() const { return ValidElementIds(m_viewportIds); }

void IDrawingLayout::AddViewport(const ElementId& viewportId) {
    // The id is appended without a check, so adding the same viewport twice lists it twice.
    ModifyFields([&] { m_viewportIds.push_back(viewportId); });
}

// Which viewport is active is kept in the document's layout manager under the layout's id, not in
// the layout, so WriteFields does not save it.
IDrawingViewport* IDrawingLayout::GetActivatedViewport() const {
    IDocument* pDoc = GetDocument();
    IDrawingLayoutManager* pManager = pDoc ? pDoc->GetDrawingLayoutManager() : nullptr;
    if (!pManager) return nullptr;
    auto it = pManager->m_activatedViewports.find(GetElementId());
    if (it == pManager->m_activatedViewports.end()) return nullptr;
    // The stored id is matched against the current viewports, so an entry for one that is gone
    // gives null.
    for (IDrawingViewport* pViewport : GetViewports())
        if (pViewport->GetElementId() == it->second) return pViewport;
    return nullptr;
}

bool IDrawingLayout::ActivateViewport(const ElementId& viewportId) {
    IDocument* pDoc = GetDocument();
    IDrawingLayoutManager* pManager = pDoc ? pDoc->GetDrawingLayoutManager() : nullptr;
    if (!pManager) return false;
    // An invalid id means deactivate. This succeeds even if no viewport was active.
    if (!viewportId.IsValid()) {
        pManager->m_activatedViewports.erase(GetElementId());
        return true;
    }
    const std::vector<IDrawingViewport*> viewports = GetViewports();
    const bool own = std::any_of(viewports.begin(), viewports.end(),
                                 [&](const IDrawingViewport* p) { return p->GetElementId() == viewportId; });
    // Only a viewport of this layout can be activated; otherwise the present one stays active.
    if (!own) return false;
    pManager->m_activatedViewports[GetElementId()] = viewportId;
    return true;
}

void IDrawingLayout::WriteFields(pugi::xml_node& node) const {
    for (const ElementId& id : m_viewportIds) {
        pugi::xml_node child = node.append_child("Viewport");
        WriteId(child, "id", id);
    }
}

bool IDrawingLayout::ReadFields(const ElementXml::Reader& node) {
    // A read replaces the list and does not append to it.
    m_viewportIds.clear();
    for (pugi::xml_node child : node.Node().children("Viewport")) {
        ElementId id;
        if (!ReadId(child, "id", id)) return false;
        m_viewportIds.push_back(id);
    }
    return true;
}

void Level_Deprecated::SetLevelHeight(double elevation) { SetField(m_elevation, elevation); }
Coordinate3d Level_Deprecated::GetPlaneCoordinate3d() const {
    // A level is horizontal: the world X and Y axes, lifted to its elevation.
    return Coordinate3d(Vector3d(0, 0, m_elevation), Vector3d::UnitX(), Vector3d::UnitY());
}
OwnerPtr<IGraphicsPlane> Level_Deprecated::GetGraphicsPlane() const {
    return IGraphicsPlane::CreateByDirections(Vector3d(0, 0, m_elevation), Vector3d::UnitX(), Vector3d::UnitY());
}

// Returns the cached shape while it still fits, and otherwise builds a new one. The caller gets a
// plain pointer, so it should not hold on to it across a change of the level.
const IGraphicsElementShape* Level_Deprecated::GetElementModelShape() const {
    const Vector3d start(-1000, 0, m_elevation);
    const Vector3d end(1000, 0, m_elevation);
    const IGraphicsNode* pTrace = m_pShape ? m_pShape->FindNodeById(TraceNodeId) : nullptr;
    const IGraphicsLine* pLine = pTrace ? pTrace->QueryObject<IGraphicsLine>() : nullptr;
    // Comparing the start is enough, since only Z can vary between two traces. Raising a level
    // from 0 to 3000 changes the start from (-1000, 0, 0) to (-1000, 0, 3000), which forces a
    // rebuild. The element id is compared too, so a shape made under another id is not reused.
    if (pLine && m_pShape->GetElementId() == GetElementId() && pLine->GetStartPoint() == start) return m_pShape.get();
    std::shared_ptr<IGraphicsElementShape> pShape(IGraphicsElementShape::Create().ReleaseOwnership());
    pShape->SetElementId(GetElementId());
    OwnerPtr<IGraphicsLine> opLine = IGraphicsLine::Create(start, end);
    // The cache test above finds the line by this id; without it every call would build the shape
    // again.
    opLine->SetGraphicsNodeId(TraceNodeId);
    pShape->AddChild(std::move(opLine));
    m_pShape = pShape;
    return m_pShape.get();
}

void Level_Deprecated::WriteFields(pugi::xml_node& node) const { WriteDouble(node, "elevation", m_elevation); }
bool Level_Deprecated::ReadFields(const ElementXml::Reader& node) { return ReadDouble(node, "elevation", m_elevation); }

void IReferencePlane::SetOrigin(const Vector3d& origin) { SetField(m_origin, origin); }
void IReferencePlane::SetNormal(const Vector3d& normal) { SetField(m_normal, normal); }
void IReferencePlane::SetDirection(const Vector3d& direction) { SetField(m_direction, direction); }

bool IReferencePlane::SetReferencePlaneType(int type) {
    // The same limits are checked in ReadFields, so keep the two in step when a type is added.
    if (type < RPT_Normal || type > RPT_Internal) return false;
    return SetField(m_referencePlaneType, type);
}

// A negative type is refused before SetField is reached.
bool IReferencePlane::SetReferenceType(int type) { return type >= 0 && SetField(m_referenceType, type); }
void IReferencePlane::SetIsExcluded(bool excluded) { SetField(m_isExcluded, excluded); }
bool IReferencePlane::SetPlaneProperty(int property) { return property >= 0 && SetField(m_planeProperty, property); }

bool IReferencePlane::SetExtents(const Vector2d& min, const Vector2d& max) {
    // Both sides must have a positive length: equal or swapped corners and NaN are refused.
    if (!(min.X() < max.X()) || !(min.Y() < max.Y())) return false;
    return SetField(m_extentMin, min) && SetField(m_extentMax, max);
}

// Builds a frame from the stored normal and direction, neither of which has to be of unit length
// or perpendicular to the other. X lies in the plane, and Y completes it so that X, Y and the
// normal are right-handed.
Coordinate3d IReferencePlane::GetPlaneCoordinate3d() const {
    const Vector3d n = m_normal.Normalized();
    // Without a usable normal the frame falls back to the world X and Y axes at the origin point.
    if (n.IsZero()) return Coordinate3d(m_origin, Vector3d::UnitX(), Vector3d::UnitY());
    // A direction off the plane is taken into it; one along the normal gives way to a world axis.
    Vector3d x = m_direction - n * m_direction.Dot(n);
    // Normalize fails when nothing is left of the direction once its part along the normal is
    // removed.
    if (!x.Normalize()) {
        // World X serves unless the normal is close to it, when its projection would be almost
        // zero. For normal (1, 0, 0) and the same direction, Y is chosen: x becomes (0, 1, 0), and
        // the cross product gives (0, 0, 1).
        const Vector3d axis = std::fabs(n.X()) < 0.9 ? Vector3d::UnitX() : Vector3d::UnitY();
        x = (axis - n * axis.Dot(n)).Normalized();
    }
    return Coordinate3d(m_origin, x, n.Cross(x));
}

OwnerPtr<IPlane> IReferencePlane::GetPlane() const {
    // The plane is unbounded, so the stored extents play no part in it.
    return ReferencePlaneUtils::CreateUnboundedPlane(GetPlaneCoordinate3d());
}

const IGraphicsElementShape* IReferencePlane::GetElementModelShape() const {
    // The trace reaches 1000 to each side of the origin, whatever the extents or the length of
    // m_direction.
    const Vector3d halfLength = m_direction.Normalized() * 1000.0;
    const Vector3d start = m_origin - halfLength;
    const Vector3d end = m_origin + halfLength;
    const IGraphicsNode* pTrace = m_pShape ? m_pShape->FindNodeById(TraceNodeId) : nullptr;
    const IGraphicsLine* pLine = pTrace ? pTrace->QueryObject<IGraphicsLine>() : nullptr;
    // Both ends are compared, because origin and direction can change independently; the start
    // alone does not fix the line.
    if (pLine && m_pShape->GetElementId() == GetElementId() && pLine->GetStartPoint() == start &&
        pLine->GetEndPoint() == end)
        return m_pShape.get();
    // A zero direction gives no trace, so such a plane has no shape.
    if (halfLength.IsZero()) return nullptr;
    std::shared_ptr<IGraphicsElementShape> pShape(IGraphicsElementShape::Create().ReleaseOwnership());
    pShape->SetElementId(GetElementId());
    // The id is set before the node is handed over, because the move leaves opNode empty.
    auto add = [&pShape](const GraphicsNodeId& id, OwnerPtr<IGraphicsNode> opNode) {
        opNode->SetGraphicsNodeId(id);
        pShape->AddChild(std::move(opNode));
    };
    add(TraceNodeId, IGraphicsLine::Create(start, end));
    add(TraceStartNodeId, IGraphicsPoint::Create(start));
    add(TraceEndNodeId, IGraphicsPoint::Create(end));
    m_pShape = pShape;
    return m_pShape.get();
}

IReferencePlane* IReferencePlane::Create(IDocument* pDocument, const IPlane& plane, int option) {
    // A range is used only if both ends are finite. One that is open at one end keeps the default
    // for both.
    const auto extent = [](const Intervald& range, double& min, double& max) {
        if (std::isfinite(range.GetMin()) && std::isfinite(range.GetMax())) {
            min = range.GetMin();
            max = range.GetMax();
        }
    };
    // Default extents for open ranges. With U from 0 to 500 and an infinite V, the corners are (0,
    // -1000) and (500, 1000).
    double minU = -1000, maxU = 1000, minV = -1000, maxV = 1000;
    extent(plane.GetURange(), minU, maxU);
    extent(plane.GetVRange(), minV, maxV);
    return ReferencePlaneUtils::CreateByDirections(pDocument, plane.GetOrigin(), plane.GetDirectionU(),
                                                   plane.GetDirectionV(), Vector2d(minU, minV), Vector2d(maxU, maxV),
                                                   option);
}

// Makes a plane from a picked level or planar face and remembers where it came from. Null is
// returned for a missing document or source, a type out of range, or a node that is not a planar
// face.
IReferencePlane* IReferencePlane::CreateByGraphicsNodeReference(IDocument* pDocument,
                                                                const IGraphicsNodeReference& reference, int type,
                                                                int /*option*/) {
    const IElement* pSource = pDocument ? pDocument->GetElement(reference.GetElementId()) : nullptr;
    if (!pSource || type < RPT_Normal || type > RPT_Internal) return nullptr;
    Vector3d origin, normal, direction;
    if (const auto* pLevel = pSource->QueryObject<Level_Deprecated>()) {
        // A level needs no graphics node: its height alone fixes a horizontal plane.
        origin = Vector3d(0, 0, pLevel->GetLevelHeight());
        normal = Vector3d::UnitZ();
        direction = Vector3d::UnitX();
    } else {
        // The element's own shape is in the world; the node a pick carries may be in an instance's
        // coordinates.
        const IGraphicsElementShape* pShape = pSource->GetElementModelShape();
        const IGraphicsNode* pNode = pShape && !reference.GetGraphicsNodeIdPath().empty() ? reference.FindGraphicsNode(*pShape) : nullptr;
        // The node carried by the reference is used only if the path is empty or not found in the
        // element's own shape.
        if (!pNode) pNode = reference.GetUntransformedIntersectGraphicsNode();
        const auto* pFace = pNode ? pNode->QueryObject<IGraphicsBRepFace>() : nullptr;
        // A curved face has no single normal to build a plane from.
        if (!pFace || !pFace->IsPlanar()) return nullptr;
        origin = pFace->GetOrigin();
        direction = pFace->GetFirstDirection().Normalized();
        // On a planar face the normal is the same everywhere, so the parameters (0, 0) will do.
        normal = pFace->GetNormal(Vector2d(0, 0));
    }
    auto opPlane = NewOwnerPtr<IReferencePlane>();
    // The fields are set directly and not through the setters, because the plane is not in the
    // document yet.
    opPlane->m_origin = origin;
    opPlane->m_normal = normal;
    opPlane->m_direction = direction;
    opPlane->m_referencePlaneType = type;
    opPlane->m_sourceElementId = reference.GetElementId();
    opPlane->m_sourceNodeIds = reference.GetGraphicsNodeIdPath();
    // Ownership passes to the document here; the caller gets a pointer it must not delete.
    return pDocument->AddElementOf(std::move(opPlane));
}

OwnerPtr<IGraphicsNodeReference> IReferencePlane::GetSourceReference() const {
    // Planes that were not made from another element have no source. Otherwise each call creates a
    // new reference for the caller to own.
    if (!m_sourceElementId.IsValid()) return nullptr;
    return IGraphicsNodeReference::Create(m_sourceElementId, m_sourceNodeIds);
}

void IReferencePlane::WriteFields(pugi::xml_node& node) const {
    WriteVector(node, "origin", m_origin);
    WriteVector(node, "normal", m_normal);
    WriteVector(node, "direction", m_direction);
    if (m_sourceElementId.IsValid()) WriteId(node, "sourceElement", m_sourceElementId);
    // Written only when set, so the planes of older files keep their text.
    if (m_referencePlaneType != RPT_Normal) WriteInt(node, "referencePlaneType", m_referencePlaneType);
    if (m_referenceType != 0) WriteInt(node, "referenceType", m_referenceType);
    if (m_isExcluded) WriteBool(node, "excluded", m_isExcluded);
    if (m_planeProperty != 0) WriteInt(node, "planeProperty", m_planeProperty);
    // The default of 1000 to each side is left out. If one corner differs, all four numbers are
    // written. These defaults must equal the members' initial values, or planes without the
    // entries would change on loading.
    if (m_extentMin != Vector2d(-1000, -1000) || m_extentMax != Vector2d(1000, 1000)) {
        WriteDouble(node, "extentMinX", m_extentMin.X());
        WriteDouble(node, "extentMinY", m_extentMin.Y());
        WriteDouble(node, "extentMaxX", m_extentMax.X());
        WriteDouble(node, "extentMaxY", m_extentMax.Y());
    }
}

bool IReferencePlane::ReadFields(const ElementXml::Reader& node) {
    if (!ReadVector(node, "origin", m_origin) || !ReadVector(node, "normal", m_normal) ||
        !ReadVector(node, "direction", m_direction) || !ReadInt(node, "referencePlaneType", m_referencePlaneType) ||
        !ReadId(node, "sourceElement", m_sourceElementId) || !ReadInt(node, "referenceType", m_referenceType) ||
        !ReadBool(node, "excluded", m_isExcluded) || !ReadInt(node, "planeProperty", m_planeProperty))
        return false;
    // Begins with the present extents, so missing entries keep them, and the order of the corners
    // is checked before the members are touched.
    double minX = m_extentMin.X(), minY = m_extentMin.Y(), maxX = m_extentMax.X(), maxY = m_extentMax.Y();
    if (!ReadDouble(node, "extentMinX", minX) || !ReadDouble(node, "extentMinY", minY) ||
        !ReadDouble(node, "extentMaxX", maxX) || !ReadDouble(node, "extentMaxY", maxY) || !(minX < maxX) || !(minY < maxY))
        return false;
    m_extentMin = Vector2d(minX, minY);
    m_extentMax = Vector2d(maxX, maxY);
    // Applies the same limits as the setters, but after the members were assigned, so a failed
    // read can leave the rejected numbers in place.
    return m_referencePlaneType >= RPT_Normal && m_referencePlaneType <= RPT_Internal && m_referenceType >= 0 &&
           m_planeProperty >= 0;
}

namespace {
// Counters for the whole process, across all documents, and not saved. Only a difference from an
// earlier reading means something, not the number itself.
uint64_t s_formulaSerial = 0;
uint64_t s_valueSerial = 0;
uint64_t s_typeRevision = 0;
}  // namespace

uint64_t FamilyParameterDefinition::GetFormulaSerial() { return s_formulaSerial; }
uint64_t FamilyParameterDefinition::GetValueSerial() { return s_valueSerial; }

// A formula change also counts as a value change, since a computed value may come out differently.
// A new value text advances the value counter alone.
void FamilyParameterDefinition::NoteFormulaChange() {
    ++s_formulaSerial;
    ++s_valueSerial;
}

// Assigning a mark copies nothing but advances the counters. As a member, it makes a defaulted
// assignment of its owner count as a formula change, although no setter runs.
FamilyParameterDefinition::AssignmentMark& FamilyParameterDefinition::AssignmentMark::operator=(const AssignmentMark&) {
    NoteFormulaChange();
    return *this;
}

void FamilyParameterDefinition::SetParameterKind(int kind) {
    // The counters move only if SetField reports success.
    if (SetField(m_kind, kind)) NoteFormulaChange();
}
void FamilyParameterDefinition::SetValueText(const std::wstring& value) {
    if (SetField(m_value, value)) ++s_valueSerial;
}
// This setter and the next three leave the counters alone, so code that watches those does not
// notice these changes.
void FamilyParameterDefinition::SetParameterUid(const UniIdentity& uid) { SetField(m_uid, uid); }
void FamilyParameterDefinition::SetIsInstance(bool instance) { SetField(m_instance, instance); }
void FamilyParameterDefinition::SetIsUserVisible(bool visible) { SetField(m_visible, visible); }
void FamilyParameterDefinition::SetParameterProcessType(int type) { SetField(m_processType, type); }
void FamilyParameterDefinition::SetFamilyId(const ElementId& id) {
    // The family is part of what the formula counter tracks, so moving a parameter to another
    // family advances it.
    if (SetField(m_familyId, id)) NoteFormulaChange();
}
void FamilyParameterDefinition::SetIsDeterminedByFormula(bool byFormula) {
    if (SetField(m_byFormula, byFormula)) NoteFormulaChange();
}
void FamilyParameterDefinition::StoreFormula(const std::wstring& formula) {
    if (SetField(m_formula, formula)) NoteFormulaChange();
}

std::vector<ElementId> FamilyParameterDefinition::GetReferencedIds() const { return ValidElementIds({m_familyId}); }

void FamilyParameterDefinition::WriteFields(pugi::xml_node& node) const {
    WriteInt(node, "parameterKind", m_kind);
    WriteText(node, "value", m_value);
    // Written only when they differ from what older files mean, so those stay as they were.
    if (m_uid.IsValid()) WriteText(node, "uid", m_uid.GetGuidString());
    if (m_instance) WriteBool(node, "instance", m_instance);
    if (!m_visible) WriteBool(node, "visible", m_visible);
    if (m_processType != 0) WriteInt(node, "process", m_processType);
    if (m_familyId.IsValid()) WriteId(node, "family", m_familyId);
    if (!m_formula.empty()) WriteText(node, "formula", m_formula);
    if (m_byFormula) WriteBool(node, "byFormula", m_byFormula);
}

bool FamilyParameterDefinition::ReadFields(const ElementXml::Reader& node) {
    // Done before reading, so a read that fails halfway, with some fields already replaced, still
    // counts as a change.
    NoteFormulaChange();
    std::wstring uid;
    if (!ReadInt(node, "parameterKind", m_kind) || !ReadText(node, "value", m_value) || !ReadText(node, "uid", uid) ||
        !ReadBool(node, "instance", m_instance) || !ReadBool(node, "visible", m_visible) ||
        !ReadInt(node, "process", m_processType) || !ReadId(node, "family", m_familyId) ||
        !ReadText(node, "formula", m_formula) || !ReadBool(node, "byFormula", m_byFormula))
        return false;
    // No uid is acceptable, because WriteFields leaves out an invalid one; m_uid then stays as it
    // was.
    if (uid.empty()) return true;
    m_uid = UniIdentity::FromGuidString(uid);
    // Text that is present but gives no valid uid fails the read.
    return m_uid.IsValid();
}

std::wstring FamilyType::GetFamilyParameter(const std::wstring& name) const {
    auto it = m_values.find(name);
    // An unknown name and a stored empty value both give an empty string, so the result does not
    // show whether the parameter exists.
    return it == m_values.end() ? std::wstring() : it->second;
}

// Takes the next number of a counter shared by all types, so no two revisions are alike, even
// between types. If A, B and A again are changed from the start, they get 1, 2 and 3.
void FamilyType::Revise() { m_revision = ++s_typeRevision; }

void FamilyType::SetFamilyParameter(const std::wstring& name, const std::wstring& value) {
    ModifyFields([&] {
        m_values[name] = value;
        // Revised inside the modification, together with the value. Setting the value it already
        // has still takes a new number.
        Revise();
    });
}

void FamilyType::RemoveFamilyParameter(const std::wstring& name) {
    ModifyFields([&] {
        // Erasing a name that is not there is harmless, but also takes a new revision.
        m_values.erase(name);
        Revise();
    });
}

void FamilyType::SetParameterValues(const std::map<std::wstring, std::wstring>& values) {
    if (SetField(m_values, values)) Revise();
}

std::vector<ElementId> FamilyType::GetReferencedIds() const { return ValidElementIds({m_familyId}); }

void FamilyType::SetFamilyId(const ElementId& id) {
    if (SetField(m_familyId, id)) Revise();
}

void FamilyType::WriteFields(pugi::xml_node& node) const {
    // The document's own types are written as they always were.
    if (m_familyId.IsValid()) WriteId(node, "family", m_familyId);
    for (const auto& v : m_values) {
        // Parameter names are stored as data and not as XML names, so they may contain characters
        // such as spaces.
        pugi::xml_node child = node.append_child("Value");
        WriteText(child, "parameter", v.first);
        WriteText(child, "value", v.second);
    }
}

bool FamilyType::ReadFields(const ElementXml::Reader& node) {
    // Comes first, so a failed read, which may have emptied or partly filled the values, also
    // shows as a new revision.
    Revise();
    m_values.clear();
    if (!ReadId(node, "family", m_familyId)) return false;
    for (pugi::xml_node child : node.Node().children("Value")) {
        std::wstring name;
        std::wstring value;
        // A value without a parameter name fails the read. Of two values with the same name, the
        // later one wins.
        if (!ReadText(child, "parameter", name) || !ReadText(child, "value", value) || name.empty()) return false;
        m_values[name] = value;
    }
    return true;
}

FamilyConfigElement* FamilyConfigElement::GetFamilyConfigElementByNameDeprecated(const IDocument* pDocument,
                                                                                 const std::wstring& name) {
    if (!pDocument) return nullptr;
    // Compares names exactly, case included, and takes the first match if several families share a
    // name.
    for (FamilyConfigElement* pConfig : pDocument->GetElementsOf<FamilyConfigElement>())
        if (pConfig->GetName() == name) return pConfig;
    return nullptr;
}

std::wstring FamilyConfigElement::GetFamilyFilePath(const IDocument*) const { return m_filePath; }
void FamilyConfigElement::SetFamilyFilePath(const std::wstring& path) { SetField(m_filePath, path); }
bool FamilyConfigElement::SetModelData(const std::string& xml) {
    // Compares the text and not the pointers, so equal data makes no new copy and no modification.
    if (xml == *m_pModelData) return true;
    // The text is replaced as a whole and never edited in place, so whoever still shares the old
    // string keeps it unchanged.
    return SetField(m_pModelData, std::make_shared<const std::string>(xml));
}
void FamilyConfigElement::WriteFields(pugi::xml_node& node) const {
    WriteText(node, "file", m_filePath);
    // The model data is itself XML but is stored as text. pugixml escapes it, so it does not mix
    // with the nodes of the document.
    if (!m_pModelData->empty()) node.append_child("FamilyModelData").text().set(m_pModelData->c_str());
}
bool FamilyConfigElement::ReadFields(const ElementXml::Reader& node) {
    if (!ReadText(node, "file", m_filePath)) return false;
    const pugi::xml_node data = node.Node().child("FamilyModelData");
    // A missing node gives an empty string and not a null pointer, because SetModelData and
    // WriteFields dereference m_pModelData without a test.
    m_pModelData = std::make_shared<const std::string>(data ? data.text().get() : "");
    return true;
}

void FamilyDocumentSettings::SetFamilyCategory(const UniIdentity& category) {
    SetField(m_familyCategory, category);
}
void FamilyDocumentSettings::WriteFields(pugi::xml_node& node) const {
    WriteIdentity(node, "familyCategory", m_familyCategory);
}
bool FamilyDocumentSettings::ReadFields(const ElementXml::Reader& node) {
    return ReadIdentity(node, "familyCategory", m_familyCategory);
}

// What documents and the document utilities answer about these kinds.

FamilyDocumentSettings* IDocument::GetFamilySettings() const {
    const ElementIndex::Ordered& settings = m_index.GetOfKind(FamilyDocumentSettings::KindName);
    // The cast is unchecked and relies on the index listing only FamilyDocumentSettings under that
    // kind name. The first entry is used.
    return settings.empty() ? nullptr : static_cast<FamilyDocumentSettings*>(settings.begin()->second);
}

UniIdentity IDocument::GetFamilyCategory() const {
    FamilyDocumentSettings* pSettings = GetFamilySettings();
    // A document without family settings answers with the invalid uid.
    return pSettings ? pSettings->GetFamilyCategory() : UniIdentity::InvalidUid;
}

bool IDocument::SetFamilyCategory(const UniIdentity& category) {
    FamilyDocumentSettings* pSettings = GetFamilySettings();
    if (!pSettings) return false;
    pSettings->SetFamilyCategory(category);
    // The setter returns nothing, so the value is read back to learn whether it took. Setting the
    // present category again therefore also succeeds.
    return pSettings->GetFamilyCategory() == category;
}

std::vector<IModelView*> IDocument::GetModelViews() const { return GetElementsOf<IModelView>(); }

IDrawingLayout* IDrawingLayoutManager::GetLayout(const std::wstring& name) const {
    if (!m_pDocument) return nullptr;
    for (IDrawingLayout* pLayout : m_pDocument->GetElementsOf<IDrawingLayout>())
        if (pLayout->GetName() == name) return pLayout;
    return nullptr;
}

IDrawingLayout* IDrawingLayoutManager::GetLayout(const IModelView* pSheetView) const {
    if (!pSheetView || pSheetView->GetViewKind() != ModelViewKind_DrawingLayout) return nullptr;
    // A sheet view and its layout are linked only by having the same name, so renaming one without
    // the other breaks this lookup.
    return GetLayout(pSheetView->GetName());
}

namespace DocUtil {

std::vector<IElement*> GetElementsByCategoryExceptFamilyAndType(const IDocument* pDocument, const UniIdentity& category,
                                                                bool includeDrawingLayouts) {
    std::vector<IElement*> found;
    if (!pDocument) return found;
    // Goes through the category index, so only elements of this category are visited, not the
    // whole document.
    for (const auto& e : pDocument->GetElementIndex().GetOfCategory(category)) {
        IElement* p = e.second;
        // Family configurations and types can carry the category too, but they are definitions and
        // not what the caller asks for.
        if (p->QueryObject<FamilyConfigElement>() || p->QueryObject<FamilyType>()) continue;
        const auto* pView = p->QueryObject<IModelView>();
        // Only sheet views are affected by the flag; other views of the category are included
        // either way.
        if (!includeDrawingLayouts && pView && pView->GetViewKind() == ModelViewKind_DrawingLayout) continue;
        found.push_back(p);
    }
    return found;
}

}  // namespace DocUtil

}  // namespace vexa
