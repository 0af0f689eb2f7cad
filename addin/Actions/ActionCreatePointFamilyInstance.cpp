/*
 * Supplies the plane, level and document helpers for placing point families, and fills the ribbon
 * group of the classic tool. The helpers keep no state of their own, and apart from
 * MoveElementAndRegenerate they leave the document as it is. Failure comes back as null, false, an
 * invalid id or, from GetMousePointOnPlane, the zero vector, which is also a possible point, so
 * callers there should make sure of their view and plane beforehand.
 */
#include "Actions/ActionCreatePointFamilyInstance.h"

#include <cmath>

#include "AddinCommon.h"
#include "tfam/Sketch.h"
#include "vexa/Canvas.h"
#include "vexa/DocumentManager.h"
#include "vexa/GeometryAlgorithms.h"
#include "vexa/Plane.h"
#include "vexa/Regenerator.h"
#include "vexa/Shell.h"
#include "vexa/Ui.h"
#include "vexa/ZmModelViewUtil.h"

using namespace vexa;

namespace {

constexpr const wchar_t* kPlaceOnFaceCmd = L"zmCreatePointFamilyInstanceOnFace";
constexpr const wchar_t* kPlaceOnWorkPlaneCmd = L"zmCreatePointFamilyInstanceOnWorkplane";

}  // namespace

Vector3d GetMousePointOnPlane(IUiView* pView, const IGraphicsPlane* pPlane, const Vector3d& point) {
    UI_WARN_AND_RETURN_UNLESS(pView, Vector3d(), L"当前pCurrentView为空");
    UI_WARN_AND_RETURN_UNLESS(pPlane, Vector3d(), L"当前pPlane为空");
    ICanvas* pCanvas = pView->GetCanvas();
    UI_WARN_AND_RETURN_UNLESS(pCanvas, Vector3d(), L"pCanvas为空");
    ICamera* pCamera = pCanvas->GetCamera();
    UI_WARN_AND_RETURN_UNLESS(pCamera, Vector3d(), L"pCamera为空");
    // The whole line through the point, either side of it: the ray's own range would miss a plane
    // behind the point or far away.
    const Vector3d normal = pPlane->GetNormal();
    const Vector3d direction = pCamera->GetDirection();
    // Solves (point + t * direction - origin) . normal = 0, which gives t = off / along. For the
    // plane z = 0 with normal (0, 0, 1), point (5, 5, 10) and direction (1, 0, -1), along is -1
    // and off is -10, so t is 10 and the result (15, 5, 0). A longer normal scales both values
    // alike and cancels out.
    const double along = direction.Dot(normal);
    const double off = (pPlane->GetOrigin() - point).Dot(normal);
    const double normalLength2 = normal.Dot(normal);
    // A normal of zero length defines no plane and would lead to a division by zero below.
    if (normalLength2 <= 0) return Vector3d();
    // The limit grows with both lengths, so it bounds the cosine between direction and normal
    // whatever their scale. Below it the point is dropped along the normal instead: with normal
    // (0, 0, 2) and z = 10 over the plane z = 0, off is -20, the squared length 4, and the shift
    // -5 * 2 = -10.
    if (std::fabs(along) <= 1e-9 * std::sqrt(normalLength2 * direction.Dot(direction)))
        return point + normal * (off / normalLength2);
    return point + direction * (off / along);
}

ElementId GetPlacementLevelId(IDocument* pDocument, const IModelView* pModelView) {
    ElementId levelId = ZmModelViewUtil::GetWorkLevelId(pModelView);
    if (levelId.IsValid()) return levelId;
    levelId = LevelUtil::GetLowestLevelId(pDocument);
    if (levelId.IsValid()) return levelId;
    const auto levels = LevelUtil::GetAllLevelsFromLowToHigh(pDocument);
    return levels.empty() ? ElementId() : levels.begin()->second;
}

OwnerPtr<IGraphicsPlane> GetWorkPlaneOfModelView(const IModelView* pModelView) {
    if (!pModelView) return nullptr;
    OwnerPtr<IPlane> opPlane = pModelView->GetWorkPlane();
    if (!opPlane) return nullptr;
    return IGraphicsPlane::CreateByDirections(opPlane->GetOrigin(), opPlane->GetDirectionU(), opPlane->GetDirectionV());
}

// A true result does not promise that the point lies within the plane's ranges. False is left for
// a missing plane or a failed projection of a point that is not finite.
bool ProjectPointOntoPlane(const Vector3d& point, const IGraphicsPlane* pPlane, Vector3d& projected) {
    if (!pPlane) return false;
    OwnerPtr<IPlane> opPlane = pPlane->GetPlane();
    Vector2d uv;
    if (AlgorithmProject::Project(point, opPlane.get(), uv, projected)) return true;
    // Outside the plane's ranges the foot is still set.
    return opPlane && point.IsFinite();
}

// Lets a caller keep the id instead of a pointer, which would dangle once the document is closed.
IDocument* GetOpenDocumentByRuntimeId(int64_t runtimeId) {
    for (IDocument* pDocument : IDocumentManager::Get()->GetAllDocuments())
        if (pDocument->GetRuntimeId() == runtimeId) return pDocument;
    return nullptr;
}

bool MoveElementAndRegenerate(IElement* pElement, const Vector3d& vector) {
    UI_WARN_AND_RETURN_UNLESS(pElement, false, L"Element为空");
    MoveUtils::MoveElement(pElement, vector, nullptr);
    IDocument* pDocument = pElement->GetDocument();
    UI_WARN_AND_RETURN_UNLESS(pDocument, false, L"pDocument为空");
    IRegenerator* pRegenerator = pDocument->GetRegenerator();
    UI_WARN_AND_RETURN_UNLESS(pRegenerator, false, L"pRegenerator为空");
    // Asks for this one element by its id rather than for the whole document.
    pRegenerator->RegenerateElement(pElement->GetElementId());
    return true;
}

void ActionCreatePointFamilyInstance::CreateDynamicRibbonCommand(IDocument* pDocument) {
    UI_WARN_AND_RETURN_VOID_UNLESS(pDocument, L"pDoc为空");
    OwnerPtr<IRibbonGroup> opGroup = IRibbonGroup::Create(L"zmInstancePlaceDynamicGroup", CARVEL_TR(L"放置"));
    struct Button {
        const wchar_t* id;
        const wchar_t* caption;
        const wchar_t* icon;
    };
    // The static table is built once and holds untranslated captions; they are translated on each
    // call, so a later change of language is not locked out.
    static const Button kButtons[] = {
        {kPlaceOnFaceCmd, L"放置在面上", L":images/modify/关联到面.png"},
        {kPlaceOnWorkPlaneCmd, L"放置在工作平面上", L":images/modify/关联到工作平面.png"},
    };
    for (const Button& b : kButtons) {
        const std::wstring caption = CARVEL_TR(b.caption);
        opGroup->AddButton(ICommandButtonDefinition::Create(b.id, caption, caption, b.id, b.icon, ButtonStyle::Large));
    }
    IUIConfiguration_Deprecated* pConfiguration = IUIConfiguration_Deprecated::GetImpl();
    if (!pConfiguration) return;
    std::vector<OwnerPtr<IRibbonGroup>> groups;
    groups.push_back(std::move(opGroup));
    pConfiguration->AddDynamicGroup(pConfiguration->GetPageName(pDocument), groups, L"");
}
