/*
 * Creates model views, finds and names them, and works out a view's clip box, work level and work
 * plane. The create methods share one path: CanAddView checks the transaction and the name,
 * MakeFrame squares the directions, AddView puts the view into the document, and the perspective
 * and plan methods then set their extra data. No state is kept here; lookups go through the
 * document's views on each call. Work plane queries use the view's WorkPlane if it has one and
 * otherwise fall back to a plane derived from the view kind and work level.
 */
#include "vexa/ZmModelViewUtil.h"

#include <map>

#include "vexa/Document.h"
#include "vexa/GraphicsNodes.h"
#include "vexa/ReferenceElements.h"

namespace vexa {
namespace {

// Both vectors have unit length and stand at right angles once MakeFrame has returned true. After
// a false return the contents must not be used.
struct Frame {
    Vector3d view;
    Vector3d up;
};

// The view direction normalised and the up direction made square to it; false when they make none.
bool MakeFrame(const Vector3d& viewDirection, const Vector3d& upDirection, Frame& frame) {
    frame.view = viewDirection;
    if (!frame.view.Normalize()) return false;
    // Takes away the part of up that runs along the view. With view (0,0,-1) and up (0,1,1) the
    // dot product is -1, which leaves (0,1,0). If up is parallel to the view, nothing is left to
    // normalise and the result is false.
    frame.up = upDirection - frame.view * upDirection.Dot(frame.view);
    return frame.up.Normalize();
}

// The conditions shared by the create methods: an open transaction and a non-empty name not yet
// used by a view of the same type. Views of different types may share a name.
bool CanAddView(IDocument* pDocument, const std::wstring& viewType, const std::wstring& name) {
    return pDocument && pDocument->GetOpenTransaction() && !name.empty() &&
           !ZmModelViewUtil::FindViewByName(pDocument, viewType, name);
}

// The view is filled in before it is added, so it enters the document with its type, name and
// directions in place. The document owns it, and the returned pointer is borrowed.
IModelView* AddView(IDocument* pDocument, const std::wstring& viewType, int viewKind, const std::wstring& name,
                    const Vector3d& origin, const Frame& frame) {
    OwnerPtr<IModelView> opView = NewOwnerPtr<IModelView>();
    opView->SetViewType(viewType);
    opView->SetViewKind(viewKind);
    opView->SetName(name);
    opView->SetOrigin(origin);
    opView->SetViewDirection(frame.view);
    opView->SetUpDirection(frame.up);
    return pDocument->AddElementOf(std::move(opView));
}

// Takes a list fetched beforehand, so the naming loops can try many names without asking the
// document again.
bool IsNameTaken(const std::vector<IModelView*>& views, const std::wstring& name) {
    for (const IModelView* pView : views)
        if (pView->GetName() == name) return true;
    return false;
}

}  // namespace

// Several types share one display name, so the result cannot be turned back into a type. A type
// that is not in the table is returned unchanged.
std::wstring ZmModelViewUtil::GetModelViewTypeName(const std::wstring& viewType) {
    static const std::map<std::wstring, std::wstring> s_names = {
        {ModelViewTypes::View3D, L"三维视图"},        {ModelViewTypes::Family3D, L"三维视图"},
        {ModelViewTypes::Perspective, L"透视视图"},   {ModelViewTypes::FamilyBaseLevel, L"楼层平面"},
        {ModelViewTypes::Plan, L"楼层平面"},          {ModelViewTypes::Elevation, L"立面"},
        {ModelViewTypes::FamilyElevation, L"立面"},
        {ModelViewTypes::Drawing, L"图纸"}};
    auto it = s_names.find(viewType);
    return it == s_names.end() ? viewType : it->second;
}

// Fails, leaving box untouched, when the view is null or its view box is switched off or empty. A
// side that is not wanted is moved to infinity and so no longer limits the box: local z from -10
// to 5 without the far side becomes minus infinity to 5.
bool ZmModelViewUtil::GetModelViewBox(const IModelView* pModelView, TiltBox3d& box, bool withFarSide,
                                       bool withNearSide) {
    if (!pModelView || !pModelView->IsViewBoxEnabled() || pModelView->GetViewBox().IsEmpty()) return false;
    const Box3d& viewBox = pModelView->GetViewBox();
    Vector3d lo = viewBox.GetMinPoint();
    Vector3d hi = viewBox.GetMaxPoint();
    // The view looks down its local -z: the far side is the low one.
    if (!withFarSide) lo.SetZ(Constants::MATH_NEGINFINITY);
    if (!withNearSide) hi.SetZ(Constants::MATH_INFINITY);
    // The third axis is the reversed view direction, so local z grows towards the viewer. This is
    // what makes the low z the far side above.
    box = TiltBox3d(Box3d(lo, hi), pModelView->GetOrigin(), pModelView->GetRightDirection(),
                    pModelView->GetUpDirection(), -pModelView->GetViewDirection());
    return true;
}

// The right direction is used only if up gives no frame, so a right that disagrees with a usable
// up has no effect. A zero view direction fails both attempts and returns null.
IModelView* ZmModelViewUtil::Create3DOrthView(IDocument* pDocument, const std::wstring& name,
                                              const Vector3d& viewDirection, const Vector3d& origin,
                                              const Vector3d& rightDirection, const Vector3d& upDirection) {
    if (!pDocument) return nullptr;
    const std::wstring viewType = pDocument->IsFamilyDocument() ? ModelViewTypes::Family3D : ModelViewTypes::View3D;
    if (!CanAddView(pDocument, viewType, name)) return nullptr;
    // An up along the view direction still makes a frame with the right direction.
    Frame frame;
    // The fallback up is right cross view: right (1,0,0) and view (0,0,-1) give (0,1,0).
    if (!MakeFrame(viewDirection, upDirection, frame) &&
        !MakeFrame(viewDirection, rightDirection.Cross(viewDirection), frame))
        return nullptr;
    return AddView(pDocument, viewType, ModelViewKind_3D, name, origin, frame);
}

// There is no right direction to fall back on here, so an up parallel to the view direction
// returns null.
IModelView* ZmModelViewUtil::Create3DPerspectiveView(IDocument* pDocument, const std::wstring& name,
                                                     const Vector3d& eye, const Vector3d& viewDirection,
                                                     const Vector3d& upDirection, double nearDistance,
                                                     double farDistance, double left, double right, double bottom,
                                                     double top) {
    Frame frame;
    if (!CanAddView(pDocument, ModelViewTypes::Perspective, name) || !MakeFrame(viewDirection, upDirection, frame))
        return nullptr;
    // Tested before AddView so that rejected distances leave no view behind in the document. The
    // negated form also turns away NaN, for which both comparisons are false.
    if (!(nearDistance > 0 && farDistance > nearDistance)) return nullptr;
    // The eye serves both as the view's origin and as the camera's eye point, so the two start out
    // equal.
    IModelView* pView = AddView(pDocument, ModelViewTypes::Perspective, ModelViewKind_3D, name, eye, frame);
    ModelViewCamera camera;
    camera.perspective = true;
    camera.eyePoint = eye;
    camera.nearDistance = nearDistance;
    camera.farDistance = farDistance;
    camera.leftExtent = left;
    camera.rightExtent = right;
    camera.bottomExtent = bottom;
    camera.topExtent = top;
    pView->SetCamera(camera);
    return pView;
}

// Follows the same frame rules as Create3DOrthView, including the fallback to the right direction;
// the view type and kind differ.
IModelView* ZmModelViewUtil::CreateElevationView(IDocument* pDocument, const std::wstring& name,
                                                 const Vector3d& viewDirection, const Vector3d& origin,
                                                 const Vector3d& rightDirection, const Vector3d& upDirection) {
    if (!pDocument) return nullptr;
    const std::wstring viewType =
        pDocument->IsFamilyDocument() ? ModelViewTypes::FamilyElevation : ModelViewTypes::Elevation;
    if (!CanAddView(pDocument, viewType, name)) return nullptr;
    Frame frame;
    if (!MakeFrame(viewDirection, upDirection, frame) &&
        !MakeFrame(viewDirection, rightDirection.Cross(viewDirection), frame))
        return nullptr;
    return AddView(pDocument, viewType, ModelViewKind_Elevation, name, origin, frame);
}

// Looks at views of the given type only, the same scope CanAddView checks. If "A" and "A1" are
// taken the result is "A2". A null document has no views, so baseName comes back as it is.
std::wstring ZmModelViewUtil::GetViewUniqueName(IDocument* pDocument, const std::wstring& viewType,
                                                const std::wstring& baseName) {
    const std::vector<IModelView*> views = GetModelViewByType(pDocument, viewType);
    if (!IsNameTaken(views, baseName)) return baseName;
    // The loop needs no upper limit, because a finite list of views can block only finitely many
    // numbers.
    for (int n = 1;; ++n) {
        const std::wstring name = baseName + std::to_wstring(n);
        if (!IsNameTaken(views, name)) return name;
    }
}

// Unlike GetViewUniqueName, this compares with views of every type and puts the number in
// brackets: with "A" taken the result is "A(1)". On false, name is left untouched.
bool ZmModelViewUtil::GetNewViewName(IDocument* pDocument, const std::wstring& baseName, std::wstring& name) {
    if (!pDocument || baseName.empty()) return false;
    const std::vector<IModelView*> views = pDocument->GetModelViews();
    name = baseName;
    for (int n = 1; IsNameTaken(views, name); ++n) name = baseName + L"(" + std::to_wstring(n) + L")";
    return true;
}

// Returns the first view of the type with exactly this name, or null. CanAddView relies on it to
// keep names unique within a type.
IModelView* ZmModelViewUtil::FindViewByName(IDocument* pDocument, const std::wstring& viewType,
                                            const std::wstring& name) {
    for (IModelView* pView : GetModelViewByType(pDocument, viewType))
        if (pView->GetName() == name) return pView;
    return nullptr;
}

// Keeps the order of the document's own list. A null document gives an empty list, which the
// callers here depend on instead of checking for themselves.
std::vector<IModelView*> ZmModelViewUtil::GetModelViewByType(IDocument* pDocument, const std::wstring& viewType) {
    std::vector<IModelView*> views;
    if (!pDocument) return views;
    for (IModelView* pView : pDocument->GetModelViews())
        if (pView->GetViewType() == viewType) views.push_back(pView);
    return views;
}

// Returns the stored id only if it still leads to a level in the view's document. An id left over
// from a deleted level comes back as a default id, so callers need not check for that.
ElementId ZmModelViewUtil::GetWorkLevelId(const IModelView* pModelView) {
    if (!pModelView || !pModelView->GetDocument()) return ElementId();
    IElement* pLevel = pModelView->GetDocument()->GetElement(pModelView->GetWorkLevelId());
    return pLevel && pLevel->QueryObject<Level_Deprecated>() ? pModelView->GetWorkLevelId() : ElementId();
}

// The level is looked up in the view's own document, so an id that does not name a level there is
// refused before the view changes. An open transaction is required.
bool ZmModelViewUtil::SetWorkLevelId(IModelView* pModelView, const ElementId& levelId) {
    IDocument* pDocument = pModelView ? pModelView->GetDocument() : nullptr;
    if (!pDocument || !pDocument->GetOpenTransaction()) return false;
    IElement* pLevel = pDocument->GetElement(levelId);
    if (!pLevel || !pLevel->QueryObject<Level_Deprecated>()) return false;
    pModelView->SetWorkLevelId(levelId);
    return true;
}

IModelView* ZmModelViewLevelUtil::CreatePlanView(IDocument* pDocument, const std::wstring& name,
                                                 const Level_Deprecated* pLevel, double topOffset,
                                                 double cutPlaneOffset, double bottomOffset, double viewDepth) {
    // The view stores the level by id, and an id has meaning only within its own document, so a
    // level from another document is refused.
    if (!pDocument || !pLevel || pLevel->GetDocument() != pDocument) return nullptr;
    const std::wstring viewType = pDocument->IsFamilyDocument() ? ModelViewTypes::FamilyBaseLevel : ModelViewTypes::Plan;
    if (!CanAddView(pDocument, viewType, name)) return nullptr;
    Frame frame;
    // The result needs no check: these constants are unit vectors at right angles, looking
    // straight down with +Y as up.
    MakeFrame({0, 0, -1}, {0, 1, 0}, frame);
    IModelView* pView = AddView(pDocument, viewType, ModelViewKind_Plan, name, {0, 0, pLevel->GetLevelHeight()}, frame);
    // The work level starts out equal to the view's level. SetWorkLevelId can later move the work
    // level alone.
    pView->SetLevelId(pLevel->GetElementId());
    pView->SetWorkLevelId(pLevel->GetElementId());
    // The values go in by position: top, cut plane, bottom, depth. All are doubles, so the
    // compiler would not notice a swapped pair.
    pView->SetViewRange({topOffset, cutPlaneOffset, bottomOffset, viewDepth});
    return pView;
}

// A work plane set on the view takes precedence; the default is computed only when there is none.
Coordinate3d ZmModelViewUtil::GetWorkPlaneCoordinate(const IModelView* pModelView) {
    if (const WorkPlane* pPlane = WorkPlane::Get(pModelView)) return pPlane->GetPlaneCoordinate3d();
    return GetDefaultWorkPlaneCoordinate(pModelView);
}

// A default id can mean either that the view has no work plane or that its work plane follows no
// reference plane.
ElementId ZmModelViewUtil::GetReferencePlaneIdOfWorkPlane(const IModelView* pModelView) {
    const WorkPlane* pPlane = WorkPlane::Get(pModelView);
    return pPlane ? pPlane->GetReferencePlaneId() : ElementId();
}

// A default referencePlaneId is allowed and detaches the work plane from its reference. A valid id
// must name a reference plane in the view's document.
bool ZmModelViewUtil::SetReferencePlaneIdOfWorkPlane(IModelView* pModelView, const ElementId& referencePlaneId) {
    IDocument* pDocument = pModelView ? pModelView->GetDocument() : nullptr;
    if (!pDocument) return false;
    const IReferencePlane* pReference = nullptr;
    if (referencePlaneId.IsValid()) {
        const IElement* pElement = pDocument->GetElement(referencePlaneId);
        pReference = pElement ? pElement->QueryObject<IReferencePlane>() : nullptr;
        if (!pReference) return false;
    }
    // Comes after the id has been checked, so a wrong id does not create a work plane as a side
    // effect. When the reference is being cleared, the work plane's coordinate and name are not
    // touched.
    WorkPlane* pPlane = WorkPlane::GetOrCreate(pModelView);
    if (!pPlane || !pPlane->SetReferencePlaneId(referencePlaneId)) return false;
    // The plane's place is kept too, so the work plane stays there if the plane is deleted.
    return !pReference || (pPlane->SetCoordinate(pReference->GetPlaneCoordinate3d()) &&
                           pPlane->SetWorkPlaneName(pReference->GetName()));
}

std::wstring ZmModelViewUtil::GetWorkPlaneName(const IModelView* pModelView) {
    return pModelView ? pModelView->GetWorkPlaneName() : std::wstring();
}

bool ZmModelViewUtil::SetWorkPlaneName(IModelView* pModelView, const std::wstring& name) {
    return pModelView && pModelView->SetWorkPlaneName(name);
}

// Elevations and sections work in their own view plane, other kinds on a horizontal plane at the
// height of the work level. A null view gives a default coordinate system.
Coordinate3d ZmModelViewUtil::GetDefaultWorkPlaneCoordinate(const IModelView* pModelView) {
    if (!pModelView) return Coordinate3d();
    const int kind = pModelView->GetViewKind();
    if (kind == ModelViewKind_Elevation || kind == ModelViewKind_Section) {
        const Vector3d right = pModelView->GetRightDirection();
        const Vector3d up = pModelView->GetUpDirection();
        // Both axes are needed to span the view's plane. If either is zero, the code goes on to
        // the horizontal plane below.
        if (!right.IsZero() && !up.IsZero()) return Coordinate3d(pModelView->GetOrigin(), right, up);
    }
    // Stays 0 when the view has no usable work level, which puts the plane at the world's zero
    // height. A level at elevation 3 gives the origin (0,0,3).
    double elevation = 0;
    IDocument* pDocument = pModelView->GetDocument();
    // GetWorkLevelId gives a valid id only for a view that has a document, so pDocument can be
    // dereferenced below once the id is valid.
    const ElementId levelId = GetWorkLevelId(pModelView);
    if (const auto* pLevel = levelId.IsValid() ? dynamic_cast<const Level_Deprecated*>(pDocument->GetElement(levelId))
                                               : nullptr)
        elevation = pLevel->GetElevation();
    return Coordinate3d(Vector3d(0, 0, elevation), Vector3d::UnitX(), Vector3d::UnitY());
}

// Leaves the decision on each element to the view's IsElementShown and does no clipping of its
// own. The shape pointers are borrowed and must not be deleted by the caller.
std::vector<const IGraphicsElementShape*> ZmModelViewUtil::GetVisibleGrepsInModelViewWithoutCroppedByViewPort(
    const IModelView* pModelView) {
    std::vector<const IGraphicsElementShape*> shapes;
    IDocument* pDocument = pModelView ? pModelView->GetDocument() : nullptr;
    if (!pDocument) return shapes;
    for (const IElement* pElement : pDocument->GetAllElements())
        if (pModelView->IsElementShown(pElement)) shapes.push_back(pElement->GetElementModelShape());
    return shapes;
}

// The set sorts by elevation first and by id second. Two levels at the same elevation therefore
// both stay in the result, since their ids differ, and their order is stable.
std::set<std::pair<double, ElementId>> LevelUtil::GetAllLevelsFromLowToHigh(const IDocument* pDocument) {
    std::set<std::pair<double, ElementId>> levels;
    if (!pDocument) return levels;
    for (const Level_Deprecated* pLevel : pDocument->GetElementsOf<Level_Deprecated>())
        levels.emplace(pLevel->GetElevation(), pLevel->GetElementId());
    return levels;
}

// The first entry is the lowest. Of several levels at that elevation, the one whose id sorts first
// is returned; with no levels the result is a default id.
ElementId LevelUtil::GetLowestLevelId(const IDocument* pDocument) {
    const std::set<std::pair<double, ElementId>> levels = GetAllLevelsFromLowToHigh(pDocument);
    return levels.empty() ? ElementId() : levels.begin()->second;
}

// Goes by the type string and not by the view kind. The base level view of a family document
// counts as a plan, just as CreatePlanView treats it.
bool ZmModelViewUtil::IsPlanOrCeilingView(const IModelView* pModelView) {
    if (!pModelView) return false;
    const std::wstring& type = pModelView->GetViewType();
    return type == ModelViewTypes::Plan || type == ModelViewTypes::FamilyBaseLevel || type == ModelViewTypes::Ceiling;
}

}  // namespace vexa
