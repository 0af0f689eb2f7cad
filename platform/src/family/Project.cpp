/*
 * Creates and edits the walls, levels and views of a project document. A wall is an instance of
 * the wall category: its coordinate system gives the start point (origin), the direction (X) and
 * the vertical (Z), while length, thickness and height are kept as parameter text, read through
 * ValueOf and written through Number. CreateWall puts such an instance on a level, and
 * MakeWallShape turns its three values into a box in the wall's own axes. The
 * CreateInstanceUtility functions use the same axes and level height to place an instance on a
 * picked wall and to set its sill height.
 */
#include <cmath>

#include "GraphicsContent.h"
#include "vexa/Category.h"
#include "vexa/Document.h"
#include "vexa/DocumentManager.h"
#include "vexa/GraphicsSettingsElement.h"
#include "vexa/Instance.h"
#include "vexa/Services.h"

namespace vexa {

namespace {

constexpr const wchar_t* kAuthor = L"vexa";
constexpr const wchar_t* kDate = L"2026-12-27";

// Missing or non-numeric text reads as 0, and whatever a failed parse left in the variable is
// dropped. Callers cannot tell a real 0 from an unreadable value.
double ValueOf(const IInstance& instance, const UniIdentity& uid) {
    double value = 0;
    return StringUtil::TryParseDouble(instance.GetInstanceValueText(uid), value) ? value : 0;
}

// Formats through a throwaway length parameter, so the text has the form that a length parameter
// itself produces. ValueOf parses this text back, so a stored size is only as exact as the text.
std::wstring Number(double value) {
    OwnerPtr<IParameter> op = NewOwnerPtr<IParameter>(
        ParameterDefinition(L"", kInvalidParameterDefinitionId, GetParamDef_LineFamilyLengthBuiltInParameter(),
                            ParameterStorageType::Double, GetUnitUid_Length()),
        false);
    op->SetValueAsDouble(value);
    return op->GetValueText();
}

// Gives 0 for a null document, an unknown id or an element that is not a level, so callers may
// pass an id they have not checked. The result looks the same as a level at height 0.
double LevelHeight(const IDocument* pDocument, const ElementId& id) {
    const IElement* pElement = pDocument ? pDocument->GetElement(id) : nullptr;
    const auto* pLevel = pElement ? pElement->QueryObject<Level_Deprecated>() : nullptr;
    return pLevel ? pLevel->GetLevelHeight() : 0;
}

template <class T>
T* AddNamed(IDocument* pDocument, const std::wstring& name) {
    // The document takes ownership here and the returned pointer is only borrowed. Naming comes
    // after adding, so null means that either the element or its name was refused.
    T* p = pDocument->AddElementOf(NewOwnerPtr<T>());
    if (p && !p->SetName(name)) return nullptr;
    return p;
}

// Sets only what every view needs; the level links and the camera are left to the caller. The up
// vector should be perpendicular to the direction: a plan looking along (0,0,-1) with up (0,1,0)
// has +X on its right.
IModelView* AddView(IDocument* pDocument, const std::wstring& name, const wchar_t* type, int kind,
                    const Vector3d& direction, const Vector3d& up) {
    IModelView* pView = AddNamed<IModelView>(pDocument, name);
    if (!pView) return nullptr;
    pView->SetViewType(type);
    pView->SetViewKind(kind);
    pView->SetViewDirection(direction);
    pView->SetUpDirection(up);
    return pView;
}

// A family document's graphics content, and the temporary style that tool previews are drawn in.
void AddProjectGraphicsContent(IDocument* pDocument) {
    tfam::AddGraphicsContent(pDocument);
    GraphicsSettingsElement* pSettings = GraphicsSettingsElement::Get(pDocument);
    const ICategoryLibrary* pLibrary = ICategoryLibrary::Get(pDocument);
    const ICategory* pCategory =
        pLibrary ? pLibrary->GetCategory(BuiltInCategoryUniIdentities::BICU_TEMP_STYLE) : nullptr;
    // Without the settings element or the category, the document keeps the general graphics
    // content and gets no temporary style; the caller is not told.
    if (!pSettings || !pCategory) return;
    IGraphicsStyle* pStyle = AddNamed<IGraphicsStyle>(pDocument, pCategory->GetName());
    if (!pStyle) return;
    // The link is made from both sides: the style names its category, and the settings map that
    // category to the style's id. The id is read from the element after it has been added to the
    // document.
    pStyle->SetTargetCategoryUid(BuiltInCategoryUniIdentities::BICU_TEMP_STYLE);
    pSettings->SetStyleId(BuiltInCategoryUniIdentities::BICU_TEMP_STYLE, L"", pStyle->GetElementId());
}

}  // namespace

// Accepts null, and decides by the category of the instance, not by its family name. The other
// wall methods rely on this check before they dereference their argument.
bool ProjectUtils::IsWall(const IElement* pElement) {
    const IInstance* pInstance = pElement ? pElement->QueryObject<IInstance>() : nullptr;
    return pInstance && pInstance->GetCategoryUid() == BuiltInCategoryUniIdentities::BICU_WALL;
}

ElementId ProjectUtils::GetWallLevelId(const IInstance* pWall) {
    return IsWall(pWall) ? pWall->GetAssociatedPlaneId() : ElementId();
}

// The end is not stored but derived from origin, X axis and length: origin (1000,0,0), X (0,1,0)
// and length 3000 give the end (1000,3000,0). Both outputs stay untouched when the element is not
// a wall.
bool ProjectUtils::GetWallLocationLine(const IInstance* pWall, Vector3d& start, Vector3d& end) {
    if (!IsWall(pWall)) return false;
    const Coordinate3d& cs = pWall->GetCoordinateSystem();
    start = cs.GetOrigin();
    end = start + cs.GetX() * ValueOf(*pWall, GetParamDef_LineFamilyLengthBuiltInParameter());
    return true;
}

bool ProjectUtils::SetWallLocationLine(IInstance* pWall, const Vector3d& start, const Vector3d& end) {
    if (!IsWall(pWall)) return false;
    const Coordinate3d& cs = pWall->GetCoordinateSystem();
    const Vector3d along = end - start;
    // A line that is too short has no usable direction, and one that leaves the plane
    // perpendicular to the wall's Z would tilt the wall. With Z upright, a line from (0,0,0) to
    // (3000,0,500) gives a dot product of 500 to compare with the tolerance. Only the direction is
    // tested, so the start may lie at another height.
    if (!along.IsFinite() || along.Length() < Constants::LENGTH_EPS ||
        std::fabs(along.Dot(cs.GetZ())) > Constants::LENGTH_EPS)
        return false;
    const Vector3d x = along.Normalized();
    // Z is kept and Y is rebuilt as Z × X, which keeps the axes right-handed: X (1,0,0) and Z
    // (0,0,1) give Y (0,1,0). The length is written only if the new axes were accepted.
    return pWall->SetCoordinateSystem(Coordinate3d(start, x, cs.GetZ().Cross(x))) &&
           pWall->SetInstanceValueText(GetParamDef_LineFamilyLengthBuiltInParameter(), Number(along.Length()));
}

// The box runs from 0 to length in X and from 0 to height in Z, and is centred on the location
// line in Y. A thickness of 200 therefore spans -100 to 100.
OwnerPtr<IGraphicsElementShape> ProjectUtils::MakeWallBox(double length, double thickness, double height) {
    OwnerPtr<IGraphicsElementShape> opShape = IGraphicsElementShape::Create();
    const double y0 = -thickness / 2;
    const Vector3d along(length, 0, 0);
    const Vector3d across(0, thickness, 0);
    const Vector3d up(0, 0, height);
    struct Face {
        GraphicsNodeId id;
        Vector3d origin, u, v;  // outward normal u × v
    };
    // The order of the two edge vectors decides which way a face looks. For the bottom, across ×
    // along points to -Z, out of the box; swapping them would turn the face inward. The inner face
    // is the one on the negative Y side, the outer face the one on the positive side.
    const Face faces[] = {
        {WallBottomFaceId, {0, y0, 0}, across, along}, {WallTopFaceId, {0, y0, height}, along, across},
        {WallStartFaceId, {0, y0, 0}, up, across},     {WallEndFaceId, {length, y0, 0}, across, up},
        {WallInnerFaceId, {0, y0, 0}, along, up},      {WallOuterFaceId, {0, -y0, 0}, up, along},
    };
    for (const Face& f : faces) {
        OwnerPtr<IGraphicsBRepFace> opFace = IGraphicsBRepFace::CreatePlanar(f.origin, f.u, f.v);
        // A face that cannot be built is left out and the rest of the shape is still returned, so
        // a caller may get fewer than six faces.
        if (!opFace) continue;
        opFace->SetGraphicsNodeId(f.id);
        opShape->AddChild(std::move(opFace));
    }
    return opShape;
}

IDocument* ProjectUtils::CreateProjectDocument(const std::wstring& name) {
    IDocument* pDocument = IDocumentManager::Get()->CreateDocument(name);
    if (!pDocument) return nullptr;
    OwnerPtr<IUserTransaction> opTransaction = IUserTransaction::Create(pDocument, L"新建项目");
    Level_Deprecated* pLevel = AddNamed<Level_Deprecated>(pDocument, kLevelName);
    // The plan comes first: it is the view a new document shows.
    IModelView* pPlan = AddView(pDocument, kLevelName, L"PlanViewType", ModelViewKind_Plan, Vector3d(0, 0, -1),
                                Vector3d(0, 1, 0));
    IModelView* p3d = AddView(pDocument, L"三维", L"View3DViewType", ModelViewKind_3D, Vector3d(-1, 1, -1).Normalized(),
                              Vector3d(-1, 1, 2).Normalized());
    // One check covers the transaction and all three elements, so nothing below needs a null test.
    // On failure the document is closed rather than returned half built.
    if (!opTransaction || !pLevel || !pPlan || !p3d) {
        IDocumentManager::Get()->CloseDocument(pDocument);
        return nullptr;
    }
    pLevel->SetLevelHeight(0);
    pPlan->SetLevelId(pLevel->GetElementId());
    pPlan->SetWorkLevelId(pLevel->GetElementId());
    // The eye lies at -20000 times the unnormalized direction (-1,1,-1), so the line of sight
    // passes through the origin. Changing one of the two without the other would move the model
    // off centre.
    p3d->SetCamera({false, Vector3d(20000, -20000, 20000)});
    p3d->SetWorkLevelId(pLevel->GetElementId());
    AddProjectGraphicsContent(pDocument);
    opTransaction->Commit();
    // Clearing after the commit keeps the set-up itself from being undone. The modified flag is
    // reset last, so a new document starts out as unchanged although elements were just added.
    pDocument->ClearUndoRedo();
    pDocument->SetModified(false);
    return pDocument;
}

// Adds a level together with a plan view of the same name that is tied to it. The caller must
// already have a transaction open on a project document; this method neither opens nor commits
// one. The error text is optional, and null is returned on each failure.
Level_Deprecated* ProjectUtils::CreateLevel(IDocument* pDocument, const std::wstring& name, double height,
                                           std::wstring* pError) {
    auto fail = [pError](const std::wstring& text) -> Level_Deprecated* {
        if (pError) *pError = text;
        return nullptr;
    };
    if (!pDocument || pDocument->IsFamilyDocument()) return fail(L"标高只能在项目中创建");
    if (name.empty()) return fail(L"标高没有名称");
    if (!std::isfinite(height)) return fail(L"标高的高度无效");
    if (!pDocument->GetOpenTransaction()) return fail(L"没有打开的事务");
    Level_Deprecated* pLevel = AddNamed<Level_Deprecated>(pDocument, name);
    IModelView* pPlan = pLevel ? AddView(pDocument, name, L"PlanViewType", ModelViewKind_Plan, Vector3d(0, 0, -1),
                                         Vector3d(0, 1, 0))
                               : nullptr;
    // Also covers a refused level, because the view is attempted only when the level exists.
    if (!pPlan) return fail(L"文档拒绝修改");
    pLevel->SetLevelHeight(height);
    pPlan->SetLevelId(pLevel->GetElementId());
    pPlan->SetWorkLevelId(pLevel->GetElementId());
    return pLevel;
}

IFamily* ProjectUtils::GetOrCreateWallFamily(IDocument* pDocument) {
    if (!pDocument) return nullptr;
    // A family with the right name but another category is not used; the code then goes on to
    // create one of its own. A new family needs the type added below, since CreateWall asks for it
    // by name.
    if (IFamily* pFamily = IFamily::GetFamilyByName(pDocument, kWallFamilyName))
        if (pFamily->GetCategoryUid() == BuiltInCategoryUniIdentities::BICU_WALL) return pFamily;
    FamilyConfigElement* pFamily = AddNamed<FamilyConfigElement>(pDocument, kWallFamilyName);
    if (!pFamily || !pFamily->SetCategoryUid(BuiltInCategoryUniIdentities::BICU_WALL)) return nullptr;
    return pFamily->AddFamilyType(kWallTypeName, {}) ? pFamily : nullptr;
}

// Takes plan coordinates and lifts them to the height of the level. Arguments are checked before
// the family is fetched or created, so rejected input leaves the document unchanged.
IInstance* ProjectUtils::CreateWall(IDocument* pDocument, const ElementId& levelId, const Vector2d& start,
                                    const Vector2d& end, double thickness, double height, std::wstring* pError) {
    auto fail = [pError](const std::wstring& text) -> IInstance* {
        if (pError) *pError = text;
        return nullptr;
    };
    if (!pDocument) return fail(L"没有文档");
    const IElement* pLevelElement = pDocument->GetElement(levelId);
    if (!pLevelElement || !pLevelElement->QueryObject<Level_Deprecated>()) return fail(L"墙必须在标高上");
    const Vector3d along(end.X() - start.X(), end.Y() - start.Y(), 0);
    if (!along.IsFinite() || along.IsZero() || !std::isfinite(thickness) || !std::isfinite(height))
        return fail(L"墙的长度必须大于零");
    if (!(thickness > 0)) return fail(L"墙的厚度必须大于零");
    if (!(height > 0)) return fail(L"墙的高度必须大于零");
    IFamily* pFamily = GetOrCreateWallFamily(pDocument);
    if (!pFamily) return fail(L"文档拒绝了修改");
    const double z = LevelHeight(pDocument, levelId);
    const Vector3d x = along.Normalized();
    // For a start of (0,0), an end of (0,4000) and a level at 3000, the origin is (0,0,3000), X is
    // (0,1,0) and Y is (-1,0,0). The wall's thickness is later laid out along that Y.
    const Coordinate3d cs(Vector3d(start.X(), start.Y(), z), x, Vector3d(0, 0, 1).Cross(x));
    IInstance* pWall = CreateInstanceUtility::CreateInstanceByOnePoint(
        pDocument, levelId, cs, cs.GetOrigin(), pFamily->GetElementId(), kWallTypeName, ElementId::InvalidID, 0, true, 0,
        true, true);
    if (!pWall || !pWall->SetInstanceValueText(GetParamDef_LineFamilyLengthBuiltInParameter(), Number(along.Length())) ||
        !pWall->SetInstanceValueText(GetParamDef_WallThicknessBuiltInParameter(), Number(thickness)) ||
        !pWall->SetInstanceValueText(GetParamDef_WallHeightBuiltInParameter(), Number(height)))
        return fail(L"文档拒绝了修改");
    return pWall;
}

// The shape is in the wall's own axes and is not moved to its place in the model. A size that
// cannot be read enters as 0.
OwnerPtr<IGraphicsElementShape> ProjectUtils::MakeWallShape(const IInstance& wall) {
    return ProjectUtils::MakeWallBox(ValueOf(wall, GetParamDef_LineFamilyLengthBuiltInParameter()),
                                     ValueOf(wall, GetParamDef_WallThicknessBuiltInParameter()),
                                     ValueOf(wall, GetParamDef_WallHeightBuiltInParameter()));
}

// Turns a pick on a wall into an insertion point on the wall's centre plane. The position and the
// wall id are written only on success, and the view is needed both for its document and for its
// kind.
bool CreateInstanceUtility::GetPositionAndWallId(const IModelView* pModelView, const IGraphicsNodeReference& reference,
                                                 const ElementId&, const std::wstring&, Vector3d& position,
                                                 ElementId& wallId) {
    const IDocument* pDocument = pModelView ? pModelView->GetDocument() : nullptr;
    const IElement* pElement = pDocument ? pDocument->GetElement(reference.GetElementId()) : nullptr;
    if (!ProjectUtils::IsWall(pElement)) {
        DBG_WARN(L"拾取的不是墙", kAuthor, kDate);
        return false;
    }
    if (!reference.HasPickedPoint()) {
        DBG_WARN(L"拾取的墙上没有拾取点", kAuthor, kDate);
        return false;
    }
    const IInstance* pWall = pElement->QueryObject<IInstance>();
    const Coordinate3d& cs = pWall->GetCoordinateSystem();
    const Vector3d& picked = reference.GetPickedPoint();
    // Subtracts the part of the pick that lies along the wall's Y, so a hit on either side lands
    // on the centre plane. With origin (0,0,0) and Y (0,1,0), a pick at (1500,100,900) becomes
    // (1500,0,900).
    Vector3d onCentre = picked - cs.GetY() * (picked - cs.GetOrigin()).Dot(cs.GetY());
    if (pModelView->GetViewKind() == ModelViewKind_Plan) {
        // A pick in plan carries no useful height, so Z is replaced by that of the view's work
        // level, or of the wall's own level if the view has none. In other views the picked height
        // stays.
        const ElementId level = pModelView->GetWorkLevelId().IsValid() ? pModelView->GetWorkLevelId()
                                                                        : ProjectUtils::GetWallLevelId(pWall);
        onCentre.SetZ(LevelHeight(pDocument, level));
    }
    position = onCentre;
    wallId = pWall->GetElementId();
    return true;
}

bool CreateInstanceUtility::SetWindowSillHeightParameter(const IModelView* pModelView, const Vector3d& position,
                                                         IInstance* pInstance) {
    if (!pModelView || !pInstance) return false;
    IDocument* pDocument = pInstance->GetDocument();
    const IElement* pHost = pDocument ? pDocument->GetElement(pInstance->GetHostElementId()) : nullptr;
    const IInstance* pWall = ProjectUtils::IsWall(pHost) ? pHost->QueryObject<IInstance>() : nullptr;
    // If the host is not a wall, the level height is 0 and the sill is measured from the model's
    // zero height.
    const double levelHeight = LevelHeight(pDocument, pWall ? ProjectUtils::GetWallLevelId(pWall) : ElementId());
    double sill = position.Z() - levelHeight;
    if (pModelView->GetViewKind() == ModelViewKind_Plan) {
        // In plan the sill comes from the default of the family type, or 0 if that is missing or
        // unreadable, and the instance is lifted to match. A level at 3000 and a default of 900
        // put it at 3900. In other views the sill is the height of the position above the level,
        // and the instance is not moved.
        const FamilyType* pType = pInstance->GetFamilyType();
        double value = 0;
        sill = pType && StringUtil::TryParseDouble(pType->GetFamilyParameter(L"默认窗台高度"), value) ? value : 0;
        Vector3d raised = pInstance->GetPosition();
        raised.SetZ(levelHeight + sill);
        if (!pInstance->SetPosition(raised)) return false;
    }
    return pInstance->SetInstanceValueText(GetParamDef_WindowSillHeightBuiltInParameter(), Number(sill));
}

}  // namespace vexa
