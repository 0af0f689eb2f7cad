/*
 * Fills new family documents with reference planes, levels, parameters, views, materials and
 * styles. CreateFamilyDocument makes the content that is the same for every category.
 * InitFamilyDocument then chooses an initialiser by category; apart from the point family's, these
 * describe their content as a table and pass it to InitKind, which adds it in a fixed order. The
 * helpers for planes, levels and parameters look for the name first, so an element that is already
 * there is kept. Dimensions between planes are made by a function that has to be registered
 * through SetMaker beforehand.
 */
#include "tfam/FamilyTemplates.h"

#include <algorithm>
#include <vector>

#include "GraphicsContent.h"
#include "tfam/FamilyManager.h"
#include "vexa/DocumentManager.h"
#include "vexa/GraphicsElements.h"
#include "vexa/GraphicsMaterial.h"
#include "vexa/GraphicsSettingsElement.h"

namespace tfam {

using namespace vexa;

namespace {

const wchar_t* const kDefaultType = L"默认";

// A plane given by a point on it, its normal and a direction lying in it. The name is also its
// key: AddPlane and FindPlaneOrLevel find planes by name.
struct PlaneDef {
    const wchar_t* name;
    Vector3d origin;
    Vector3d normal;
    Vector3d direction;
    // The reference type the import's matching rules read (0 none).
    int referenceType = 0;
};

struct LevelDef {
    const wchar_t* name;
    double elevation;
};

// The value is text and is used twice, as the definition's own value and as the default type's
// entry.
struct ParameterDef {
    const wchar_t* name;
    int kind;
    const wchar_t* value;
    // The built-in parameter the definition stands for; none for the family's own.
    UniIdentity (*builtIn)() = nullptr;
};

// The tables below fill this by position, so the order of the members matters. The closing true in
// InitFamilyBasedOnProfileFamilyDocument, for example, lands in lineLike.
struct KindContent {
    UniIdentity category;
    std::vector<PlaneDef> planes;
    std::vector<LevelDef> levels;
    std::vector<ParameterDef> parameters;
    // Placed by a start and an end.
    bool lineLike = false;
};

const Vector3d X(1, 0, 0);
const Vector3d Y(0, 1, 0);
const Vector3d Z(0, 0, 1);

// A vertical plane across the X axis at x, and one across the Y axis at y.
PlaneDef AtX(const wchar_t* name, double x, int type = 0) { return {name, Vector3d(x, 0, 0), X, Y, type}; }
PlaneDef AtY(const wchar_t* name, double y, int type = 0) { return {name, Vector3d(0, y, 0), Y, X, type}; }
// A horizontal plane at height z, with X as its direction.
PlaneDef AtZ(const wchar_t* name, double z, int type = 0) { return {name, Vector3d(0, 0, z), Z, X, type}; }

// The reference types of template planes.
constexpr int kCentreFrontBack = 3;
constexpr int kCentreLeftRight = 4;
constexpr int kCentreTopBottom = 5;
constexpr int kFront = 6;
constexpr int kBack = 7;
constexpr int kLeft = 8;
constexpr int kRight = 9;
constexpr int kTop = 10;
constexpr int kBottom = 11;
const wchar_t* const kTopBottomCentre = L"上下中心";

// Does not look for an existing element of that name; callers that must not add a second one call
// FindNamed first. The document owns the result, which is null when it did not take the element.
template <class T>
T* AddNamed(IDocument* pDocument, const std::wstring& name) {
    OwnerPtr<T> op = NewOwnerPtr<T>();
    op->SetName(name);
    return pDocument->AddElementOf(std::move(op));
}

template <class T>
T* FindNamed(IDocument* pDocument, const std::wstring& name) {
    for (T* pT : pDocument->GetElementsOf<T>())
        if (pT->GetName() == name) return pT;
    return nullptr;
}

// A plane that already has the name counts as success and keeps its position. If 顶 stands at 2000
// and a template asks for 2400, it stays at 2000.
bool AddPlane(IDocument* pDocument, const PlaneDef& content) {
    if (FindNamed<IReferencePlane>(pDocument, content.name)) return true;
    IReferencePlane* pPlane = AddNamed<IReferencePlane>(pDocument, content.name);
    if (!pPlane) return false;
    pPlane->SetOrigin(content.origin);
    pPlane->SetNormal(content.normal);
    pPlane->SetDirection(content.direction);
    pPlane->SetReferenceType(content.referenceType);
    return true;
}

// An existing level is returned with its height unchanged; the elevation applies only to a level
// made here.
Level_Deprecated* AddLevel(IDocument* pDocument, const LevelDef& content) {
    if (Level_Deprecated* pLevel = FindNamed<Level_Deprecated>(pDocument, content.name)) return pLevel;
    Level_Deprecated* pLevel = AddNamed<Level_Deprecated>(pDocument, content.name);
    if (pLevel) pLevel->SetLevelHeight(content.elevation);
    return pLevel;
}

FamilyType* DefaultType(IDocument* pDocument) {
    if (FamilyType* pType = FindNamed<FamilyType>(pDocument, kDefaultType)) return pType;
    return AddNamed<FamilyType>(pDocument, kDefaultType);
}

// Treats the definition and the default type's entry separately, so either can exist beforehand.
// An existing definition keeps its kind, value and uid.
bool AddParameter(IDocument* pDocument, const ParameterDef& content) {
    if (!FindNamed<FamilyParameterDefinition>(pDocument, content.name)) {
        FamilyParameterDefinition* pParameter = AddNamed<FamilyParameterDefinition>(pDocument, content.name);
        if (!pParameter) return false;
        pParameter->SetParameterKind(content.kind);
        pParameter->SetValueText(content.value);
        if (content.builtIn) pParameter->SetParameterUid(content.builtIn());
    }
    FamilyType* pType = DefaultType(pDocument);
    if (!pType) return false;
    // Only an empty entry is filled. A type that already holds 1000 for a width keeps it when the
    // template offers 900.
    if (pType->GetFamilyParameter(content.name).empty()) pType->SetFamilyParameter(content.name, content.value);
    return true;
}

// Lets a dimension end at either kind of element: 顶 in the door template is a plane, while 参照标高 is
// a level. A plane wins when both have the name.
const IElement* FindPlaneOrLevel(IDocument* pDocument, const wchar_t* name) {
    if (const IElement* pPlane = FindNamed<IReferencePlane>(pDocument, name)) return pPlane;
    return FindNamed<Level_Deprecated>(pDocument, name);
}

/*! A dimension from one plane (or level) to another, labelled with the parameter when one is
    named; none where the document lacks one of them (a family without the base's level). */
bool AddTemplateDimension(IDocument* pDocument, const wchar_t* from, const wchar_t* to, const wchar_t* label) {
    const IElement* pFrom = FindPlaneOrLevel(pDocument, from);
    const IElement* pTo = FindPlaneOrLevel(pDocument, to);
    const FamilyParameterDefinition* pLabel = label ? FindNamed<FamilyParameterDefinition>(pDocument, label) : nullptr;
    // A missing end or a missing named label counts as success, so the template carries on without
    // the dimension. Only a failure in Make reaches the caller.
    if (!pFrom || !pTo || (label && !pLabel)) return true;
    return FamTemplateDimensions::Make(pDocument, pFrom->GetElementId(), pTo->GetElementId(),
                                       pLabel ? pLabel->GetElementId() : ElementId());
}

// The pointer is a static inside the function, so it is ready at the first call, even when another
// file sets it during its own static initialisation.
FamTemplateDimensions::Maker& TemplateDimensionMaker() {
    static FamTemplateDimensions::Maker maker = nullptr;
    return maker;
}

// Decides by category alone. A kind whose category does not show it sets lineLike in its
// KindContent instead.
bool IsLineLike(const UniIdentity& category) {
    namespace C = BuiltInCategoryUniIdentities;
    return category == C::BICU_LINE_FAMILY || category == C::BICU_BEAM || category == C::BICU_RAILING ||
           category == C::BICU_WALL;
}

/*! How the kind's instances are placed: doors and windows on a host (2), the rest as components
    (4); line-like kinds by two coordinate systems (start and end), the rest by one. */
bool AddPlacementParameters(IDocument* pDocument, const UniIdentity& category, bool lineLike) {
    namespace C = BuiltInCategoryUniIdentities;
    const bool hosted = category == C::BICU_DOOR || category == C::BICU_WINDOW;
    // Starts with one default system. A line-like kind gets a second one with its origin 1000
    // along X, and Format writes the list as the text that the parameter stores.
    std::vector<Coordinate3d> systems{Coordinate3d()};
    if (lineLike) systems.emplace_back(Vector3d(1000, 0, 0), Vector3d::UnitX(), Vector3d::UnitY());
    return FamTemplateUtility::AddBuiltInParameterDefination(pDocument, GetParamDef_InstancePlacementTypeBuiltInParamter(),
                                                             hosted ? L"2" : L"4") &&
           FamTemplateUtility::AddBuiltInParameterDefination(pDocument, GetParamDef_CoordinateSystemBuiltInParameter(),
                                                             CoordinateListText::Format(systems));
}

// Adds a kind's content in order: category, planes, levels, parameters, placement. An in-place
// family skips planes and levels but still gets its parameters and placement. The first failure
// ends the run, and nothing already added is taken back here.
bool InitKind(IDocument* pDocument, const KindContent& content, bool bIsInPlace) {
    FamFamilyManager* pManager = FamFamilyManager::GetFamilyManagerFW(pDocument);
    if (!pManager || !pManager->GetFamilyInfo()->SetCategoryUid(content.category)) return false;
    if (!bIsInPlace) {
        for (const PlaneDef& plane : content.planes)
            if (!AddPlane(pDocument, plane)) return false;
        for (const LevelDef& level : content.levels)
            if (!AddLevel(pDocument, level)) return false;
    }
    for (const ParameterDef& parameter : content.parameters)
        if (!AddParameter(pDocument, parameter)) return false;
    // Either source is enough: the flag in the table or the category itself.
    return AddPlacementParameters(pDocument, content.category, content.lineLike || IsLineLike(content.category));
}

constexpr int kLength = FamilyParameterKind_Length;
constexpr int kAngle = FamilyParameterKind_Angle;
constexpr int kNumber = FamilyParameterKind_Number;

// A view that cannot be added is skipped without a report, so the other views are still made.
void AddView(IDocument* pDocument, const wchar_t* name, const wchar_t* type, int kind, const Vector3d& direction,
             const Vector3d& up, const ElementId& level) {
    IModelView* pView = AddNamed<IModelView>(pDocument, name);
    if (!pView) return;
    pView->SetViewType(type);
    pView->SetViewKind(kind);
    pView->SetViewDirection(direction);
    pView->SetUpDirection(up);
    pView->SetWorkLevelId(level);
}

namespace Bicu = BuiltInCategoryUniIdentities;

// The category is a pointer to one of the global identities, so a row refers to it rather than
// holding a copy.
struct StyleDef {
    const UniIdentity* category;
    double projectionWidth;
    Color projectionColor;
    const wchar_t* projectionLineType;
    double sectionWidth;
    const wchar_t* sectionHatch;
};

// The styles of a new family: its drawing categories, then those that take a material.
std::vector<StyleDef> StyleDefs() {
    std::vector<StyleDef> defs = {
        {&Bicu::BICU_MODEL_LINE, 1, Color::Black, L"实线", 1, L""},
        {&Bicu::BICU_DRAWING_LINE, 1, Color::Black, L"实线", 1, L""},
        {&Bicu::BICU_SKETCH_LINE, 2, Color(255, 0, 255), L"实线", 2, L""},
        {&Bicu::BICU_REFERENCE_PLANE, 1, Color(0, 127, 0), L"点划线", 1, L""},
        {&Bicu::BICU_REFERENCE_LINE, 1, Color(0, 127, 0), L"虚线", 1, L""},
        {&Bicu::BICU_ELEVATION, 1, Color(0, 0, 255), L"实线", 1, L""},
        {&Bicu::BICU_DIMENSION_TEXT, 1, Color::Black, L"实线", 1, L""},
    };
    const UniIdentity* material[] = {&Bicu::BICU_GENERIC_MODEL, &Bicu::BICU_WINDOW, &Bicu::BICU_DOOR,
                                     &Bicu::BICU_COLUMN, &Bicu::BICU_BEAM, &Bicu::BICU_WALL,
                                     &Bicu::BICU_FLOOR, &Bicu::BICU_ROOF, &Bicu::BICU_STAIR, &Bicu::BICU_RAILING};
    for (const UniIdentity* pCategory : material)
        defs.push_back({pCategory, 2, Color::Black, L"实线", 3, L"斜线"});
    return defs;
}

}  // namespace

// The order matters for the names: line types and hatches come first, because the styles at the
// end refer to them by name. AddNamed does not look for existing names, so this is meant for a
// document that has none of this content yet.
void AddGraphicsContent(IDocument* pDocument) {
    ILineTypeNew::AddDefaultLineTypes(pDocument);
    const double kPi = 3.14159265358979323846;
    const IHatchPattern hatches[] = {
        IHatchPattern(L"实体填充", {}),
        IHatchPattern(L"斜线", {{kPi / 4, 3, {}}}),
        IHatchPattern(L"交叉线", {{0, 3, {}}, {kPi / 2, 3, {}}}),
        IHatchPattern(L"砖墙", {{0, 6, {}}, {kPi / 2, 6, {6, -6}}}),
    };
    for (const IHatchPattern& hatch : hatches) {
        IGenericElement* pHatch = AddNamed<IGenericElement>(pDocument, hatch.GetName());
        // One hatch that cannot be added does not hold up the others; the materials and styles
        // below work the same way.
        if (!pHatch) continue;
        pHatch->SetCategoryUid(Bicu::BICU_HATCH_PATTERN);
        pHatch->SetFillPattern(hatch);
    }
    IGraphicsMaterialData plain;
    IGraphicsMaterialData wood;
    wood.SetDiffuse(Color(160, 110, 60));
    wood.SetDiffuseTextureEnabled(true);
    wood.SetDiffuseTextureFile(L"textures/木纹.png");
    IGraphicsMaterialData glass;
    glass.SetDiffuse(Color(180, 210, 230));
    glass.SetTransparency(0.6);
    // The table points at the three local objects above, which is enough because it is read before
    // they go out of scope.
    const std::pair<const wchar_t*, const IGraphicsMaterialData*> instances[] = {
        {L"默认材质", &plain}, {L"木材", &wood}, {L"玻璃", &glass}};
    for (const auto& instance : instances)
        if (IGraphicsMaterial* pInstance = AddNamed<IGraphicsMaterial>(pDocument, instance.first))
            pInstance->SetOwnData(*instance.second);

    // An existing settings element is reused, so the style ids set below go to the one that Get
    // finds.
    GraphicsSettingsElement* pSettings = GraphicsSettingsElement::Get(pDocument);
    if (!pSettings) pSettings = AddNamed<GraphicsSettingsElement>(pDocument, L"图形设置");
    ICategoryLibrary* pLibrary = ICategoryLibrary::Get(pDocument);
    for (const StyleDef& def : StyleDefs()) {
        const ICategory* pCategory = pLibrary ? pLibrary->GetCategory(*def.category) : nullptr;
        // Skips a style whose category the library does not know, and every style when there is no
        // settings element to enter it in.
        if (!pCategory || !pSettings) continue;
        IGraphicsStyle* pStyle = AddNamed<IGraphicsStyle>(pDocument, pCategory->GetName());
        if (!pStyle) continue;
        IGraphicsStyleData data;
        data.SetProjectionLineWidth(def.projectionWidth);
        data.SetProjectionLineColor(def.projectionColor);
        data.SetProjectionLineTypeName(def.projectionLineType);
        data.SetSectionLineWidth(def.sectionWidth);
        // Cut lines are solid for every category, which is why StyleDef has no field for their
        // line type.
        data.SetSectionLineTypeName(L"实线");
        data.SetSectionFaceHatchPattern(def.sectionHatch);
        pStyle->SetGraphicsStyleData(data);
        pStyle->SetTargetCategoryUid(*def.category);
        // Links the category to its style by element id, so the style has to be in the document
        // first.
        pSettings->SetStyleId(*def.category, L"", pStyle->GetElementId());
        // Categories that cannot have a material stop here with only a style. The others also get
        // a material named after them: a category called 墙 gets 墙材质.
        if (!pCategory->CanHaveGraphicsMaterial()) continue;
        if (IGraphicsMaterial* pMaterial = AddNamed<IGraphicsMaterial>(pDocument, pCategory->GetName() + L"材质"))
            pMaterial->SetTargetCategoryUid(*def.category);
    }
}

// Returns null for an invalid category, and an empty name is replaced by a unique temporary one.
// The level comes before the views because each view needs its id as work level.
IDocument* FamilyDocumentUtility::CreateFamilyDocument(const UniIdentity& category, const std::wstring& name) {
    if (!category.IsValid()) return nullptr;
    const std::wstring documentName = name.empty() ? DocumentPathUtils::GetUniqueTempProjectName(true) : name;
    IDocument* pDocument = IDocumentManager::Get()->CreateFamilyDocument(documentName, category);
    OwnerPtr<IUserTransaction> opTransaction = IUserTransaction::Create(pDocument, L"创建族文档");
    // The door and window templates look this level up by name to dimension from it, so renaming
    // it here would leave those dimensions out.
    Level_Deprecated* pLevel = AddLevel(pDocument, {L"参照标高", 0});
    AddPlane(pDocument, AtX(L"中心(左/右)", 0, kCentreLeftRight));
    AddPlane(pDocument, AtY(L"中心(前/后)", 0, kCentreFrontBack));
    DefaultType(pDocument);
    const ElementId level = pLevel ? pLevel->GetElementId() : ElementId();
    // The up direction has to be perpendicular to the view direction: (-1, 1, -1) times (-1, 1, 2)
    // gives 1 + 1 - 2 = 0.
    AddView(pDocument, L"三维", L"QDVI_3D", ModelViewKind_3D, Vector3d(-1, 1, -1).Normalized(),
            Vector3d(-1, 1, 2).Normalized(), level);
    AddView(pDocument, L"参照标高", L"QDVI_BaseLevel", ModelViewKind_Plan, Vector3d(0, 0, -1), Y, level);
    // The vector is the direction of looking, not the side where the viewer stands. 前 looks along
    // +Y, towards a front plane such as the column's at y = -200.
    const std::pair<const wchar_t*, Vector3d> elevations[] = {{L"前", Y}, {L"后", -Y}, {L"左", X}, {L"右", -X}};
    for (const auto& e : elevations)
        AddView(pDocument, e.first, L"QDVI_Elevation", ModelViewKind_Elevation, e.second, Z, level);
    AddGraphicsContent(pDocument);
    if (opTransaction) opTransaction->Commit();
    // Has to follow the commit. It drops the recorded steps, so an undo in the new document cannot
    // take away its starting content.
    pDocument->ClearUndoRedo();
    return pDocument;
}

// Sets the category on the document directly and adds at most one plane. It adds no parameters, so
// InitFamilyDocument appends the placement ones itself.
bool FamTemplateUtility::InitGenericModelFamilyDocument(IDocument* pDocument, bool bIsInPlace) {
    if (!pDocument || !pDocument->SetFamilyCategory(BuiltInCategoryUniIdentities::BICU_POINT_FAMILY)) return false;
    return bIsInPlace || AddPlane(pDocument, AtZ(kTopBottomCentre, 0, kCentreTopBottom));
}

// The end plane stands at the default of 长度, 1000. InitKind puts no dimension between the planes,
// so a change to one number has to be made to the other as well.
bool FamTemplateUtility::InitLineFamilyDocument(IDocument* pDocument, bool bIsInPlace) {
    return InitKind(pDocument,
                    {BuiltInCategoryUniIdentities::BICU_LINE_FAMILY,
                     {AtX(L"起点", 0), AtX(L"终点", 1000, kRight), AtZ(kTopBottomCentre, 0, kCentreTopBottom)},
                     {},
                     {{L"长度", kLength, L"1000", GetParamDef_LineFamilyLengthBuiltInParameter}}},
                    bIsInPlace);
}

// Planes and defaults agree: -200 to 200 is the 400 of 宽度 and of 深度, and both the 顶 plane and the
// upper level stand at the 3000 of 高度.
bool FamTemplateUtility::InitRectangleColumnFamilyDocument(IDocument* pDocument, bool bIsInPlace) {
    return InitKind(pDocument,
                    {BuiltInCategoryUniIdentities::BICU_COLUMN,
                     {AtX(L"左", -200, kLeft), AtX(L"右", 200, kRight), AtY(L"前", -200, kFront), AtY(L"后", 200, kBack),
                      AtZ(kTopBottomCentre, 0, kCentreTopBottom), AtZ(L"顶", 3000)},
                     {{L"高于参照标高", 3000}},
                     {{L"宽度", kLength, L"400", GetParamDef_RectSectionWidthBuiltInParameter},
                      {L"深度", kLength, L"400", GetParamDef_RectSectionHeightBuiltInParameter},
                      {L"高度", kLength, L"3000", GetParamDef_ColumnHeightBuiltInParameter}}},
                    bIsInPlace);
}

// The defaults match the planes: 450 + 450 = 900 wide, head at 2100, wall faces 100 + 100 = 200
// apart. The dimension comes after InitKind because it finds its plane and label by name, and it
// is left out in place, where no planes were added.
bool FamTemplateUtility::InitDoorFamilyDocument(IDocument* pDocument, bool bIsInPlace) {
    return InitKind(pDocument,
                    {BuiltInCategoryUniIdentities::BICU_DOOR,
                     {AtX(L"左", -450, kLeft), AtX(L"右", 450, kRight), AtZ(L"顶", 2100, kTop), AtY(L"内墙", -100),
                      AtY(L"外墙", 100)},
                     {},
                     {{L"宽度", kLength, L"900", GetParamDef_DoorOrWindowWidthBuiltInParameter},
                      {L"高度", kLength, L"2100", GetParamDef_DoorOrWindowHeightBuiltInParameter},
                      {L"墙厚", kLength, L"200"}}},
                    bIsInPlace) &&
           // The head stands "高度" above the level.
           (bIsInPlace || AddTemplateDimension(pDocument, L"参照标高", L"顶", L"高度"));
}

// The sill stands at 900 and the head at 2400, which leaves the 1500 of 高度. The dimension from the
// level to the sill gets no label, hence the nullptr, so no parameter is tied to it here.
bool FamTemplateUtility::InitWindowFamilyDocument(IDocument* pDocument, bool bIsInPlace) {
    return InitKind(pDocument,
                    {BuiltInCategoryUniIdentities::BICU_WINDOW,
                     {AtX(L"左", -600, kLeft), AtX(L"右", 600, kRight), AtZ(L"底", 900, kCentreTopBottom),
                      AtZ(L"顶", 2400, kTop), AtY(L"内墙", -100), AtY(L"外墙", 100), AtZ(kTopBottomCentre, 0)},
                     {},
                     {{L"宽度", kLength, L"1200", GetParamDef_DoorOrWindowWidthBuiltInParameter},
                      {L"高度", kLength, L"1500", GetParamDef_DoorOrWindowHeightBuiltInParameter},
                      {L"默认窗台高度", kLength, L"900", GetParamDef_WindowSillHeightBuiltInParameter},
                      {L"墙厚", kLength, L"200"}}},
                    bIsInPlace) &&
           // The head stands "高度" above the sill, which keeps its height above the level.
           (bIsInPlace || (AddTemplateDimension(pDocument, L"底", L"顶", L"高度") &&
                           AddTemplateDimension(pDocument, L"参照标高", L"底", nullptr)));
}

// The top is at 0 and the beam hangs below it: 梁底 at -600 gives the height of 600, with the centre
// plane halfway at -300. The sides at -150 and 150 give the width of 300.
bool FamTemplateUtility::InitBeamFamilyDocument(IDocument* pDocument, bool bIsInPlace) {
    return InitKind(pDocument,
                    {BuiltInCategoryUniIdentities::BICU_BEAM,
                     {AtX(L"起点", 0), AtX(L"终点", 6000, kRight), AtZ(L"梁顶", 0), AtZ(L"梁底", -600, kBottom),
                      AtY(L"梁左", -150, kFront), AtY(L"梁右", 150, kBack), AtZ(kTopBottomCentre, -300, kCentreTopBottom)},
                     {},
                     {{L"长度", kLength, L"6000", GetParamDef_LineFamilyLengthBuiltInParameter},
                      {L"宽度", kLength, L"300", GetParamDef_RectSectionWidthBuiltInParameter},
                      {L"高度", kLength, L"600", GetParamDef_RectSectionHeightBuiltInParameter}}},
                    bIsInPlace);
}

bool FamTemplateUtility::InitWallFamilyDocument(IDocument* pDocument, bool bIsInPlace, bool bIsCurtainWall) {
    KindContent content{BuiltInCategoryUniIdentities::BICU_WALL,
                  {AtX(L"起点", 0), AtX(L"终点", 4000)},
                  {{L"墙顶标高", 3000}},
                  {{L"长度", kLength, L"4000"}, {L"高度", kLength, L"3000"}}};
    // A curtain wall gets two grid spacings. An ordinary wall gets a thickness of 200 with its two
    // faces at -100 and 100. The choice has to be made before InitKind reads the table.
    if (bIsCurtainWall) {
        content.parameters.push_back({L"网格水平间距", kLength, L"1500"});
        content.parameters.push_back({L"网格垂直间距", kLength, L"1000"});
    } else {
        content.planes.push_back(AtY(L"墙内侧", -100));
        content.planes.push_back(AtY(L"墙外侧", 100));
        content.parameters.push_back({L"厚度", kLength, L"200"});
    }
    return InitKind(pDocument, content, bIsInPlace);
}

// The four planes lie 50 to each side of the origin, which matches the default width and height of
// 100.
bool FamTemplateUtility::InitProfileFamilyDocument(IDocument* pDocument, bool bIsInPlace) {
    return InitKind(pDocument,
                    {BuiltInCategoryUniIdentities::BICU_PROFILE,
                     {AtX(L"轮廓左", -50), AtX(L"轮廓右", 50), AtY(L"轮廓下", -50), AtY(L"轮廓上", 50)},
                     {},
                     {{L"轮廓宽度", kLength, L"100"}, {L"轮廓高度", kLength, L"100"}}},
                    bIsInPlace);
}

// The top stays at 0 and the slab reaches down: 板底 at -150 matches the thickness of 150.
bool FamTemplateUtility::InitFloorFamilyDocument(IDocument* pDocument, bool bIsInPlace) {
    return InitKind(pDocument,
                    {BuiltInCategoryUniIdentities::BICU_FLOOR, {AtZ(L"板顶", 0), AtZ(L"板底", -150)}, {},
                     {{L"厚度", kLength, L"150"}}},
                    bIsInPlace);
}

// Has a single plane, so 厚度 and 坡度 are only parameters here, with no plane placed to match them.
bool FamTemplateUtility::InitRoofFamilyDocument(IDocument* pDocument, bool bIsInPlace) {
    return InitKind(pDocument,
                    {BuiltInCategoryUniIdentities::BICU_ROOF, {AtZ(L"屋面", 0)}, {},
                     {{L"厚度", kLength, L"200"}, {L"坡度", kAngle, L"30"}}},
                    bIsInPlace);
}

// The numbers belong together: 20 steps of 150 reach the upper level at 3000, 20 treads of 280 end
// at 5600, and sides at -600 and 600 give the width of 1200. An unknown stair type returns false
// before the document is touched.
bool FamTemplateUtility::InitStairFamilyDocument(IDocument* pDocument, StairData::EnStairType stairType) {
    KindContent content{BuiltInCategoryUniIdentities::BICU_STAIR,
                  {AtX(L"梯段起点", 0), AtY(L"梯段左边", -600), AtY(L"梯段右边", 600)},
                  {{L"楼梯顶部标高", 3000}},
                  {{L"梯段宽度", kLength, L"1200"}, {L"踏步高度", kLength, L"150"}, {L"踏步深度", kLength, L"280"},
                   {L"踏步数", kNumber, L"20"}}};
    switch (stairType) {
        case StairData::Straight: content.planes.push_back(AtX(L"梯段终点", 5600)); break;
        case StairData::LShaped: content.parameters.push_back({L"平台深度", kLength, L"1200"}); break;
        case StairData::Spiral:
            content.parameters.push_back({L"内径", kLength, L"600"});
            content.parameters.push_back({L"旋转角度", kAngle, L"360"});
            break;
        default: return false;
    }
    return InitKind(pDocument, content, false);
}

// There is no in-place variant, so planes are always added. The railing category makes it
// line-like without a flag.
bool FamTemplateUtility::InitRailingFamilyDocument(IDocument* pDocument) {
    return InitKind(pDocument,
                    {BuiltInCategoryUniIdentities::BICU_RAILING, {AtX(L"起点", 0), AtX(L"终点", 3000)}, {},
                     {{L"扶手高度", kLength, L"1100"}, {L"栏杆间距", kLength, L"110"}}},
                    false);
}

// Uses the point family category, which IsLineLike does not recognise. The closing true therefore
// marks it as line-like, so that it is placed by a start and an end.
bool FamTemplateUtility::InitFamilyBasedOnProfileFamilyDocument(IDocument* pDocument, bool bIsInPlace) {
    return InitKind(pDocument,
                    {BuiltInCategoryUniIdentities::BICU_POINT_FAMILY, {AtX(L"路径起点", 0), AtX(L"路径终点", 1000)}, {},
                     {{L"轮廓", FamilyParameterKind_Text, L""}, {L"长度", kLength, L"1000"}}, true},
                    bIsInPlace);
}

// Chooses the initialiser by category. The unnamed int is not used, and fittingKind matters only
// for air pipe fittings. A category without an entry gives false.
bool FamTemplateUtility::InitFamilyDocument(IDocument* pDocument, const UniIdentity& category, int, bool bIsInPlace,
                                            const std::wstring& fittingKind) {
    namespace C = BuiltInCategoryUniIdentities;
    // Handled before the table because this initialiser does not go through InitKind, so the
    // placement parameters have to be added after it.
    if (category == C::BICU_POINT_FAMILY)
        return InitGenericModelFamilyDocument(pDocument, bIsInPlace) && AddPlacementParameters(pDocument, category, false);
    if (category == C::BICU_AIR_PIPE_FITTINGS) {
        // An empty kind means an elbow, while an unknown one fails instead of falling back to it.
        // The fitting initialisers take no in-place flag, so bIsInPlace has no effect here.
        if (fittingKind.empty() || fittingKind == L"Elbow") return FamMEPTemplates::InitElbowFamilyDocument(pDocument);
        if (fittingKind == L"Tee") return FamMEPTemplates::InitTeeFamilyDocument(pDocument);
        if (fittingKind == L"Cross") return FamMEPTemplates::InitCrossFamilyDocument(pDocument);
        if (fittingKind == L"Transition") return FamMEPTemplates::InitTransitionFamilyDocument(pDocument);
        return false;
    }
    struct Kind {
        const UniIdentity& category;
        bool (*init)(IDocument*, bool);
    };
    // The lambdas fit initialisers with other parameters to the common signature: walls are made
    // as ordinary walls and stairs as straight ones. The stair and railing entries drop the
    // in-place flag. They capture nothing, which is what lets them convert to plain function
    // pointers.
    static const Kind kKinds[] = {
        {C::BICU_WINDOW, &InitWindowFamilyDocument},
        {C::BICU_DOOR, &InitDoorFamilyDocument},
        {C::BICU_COLUMN, &InitRectangleColumnFamilyDocument},
        {C::BICU_BEAM, &InitBeamFamilyDocument},
        {C::BICU_WALL, [](IDocument* p, bool inPlace) { return InitWallFamilyDocument(p, inPlace, false); }},
        {C::BICU_FLOOR, &InitFloorFamilyDocument},
        {C::BICU_ROOF, &InitRoofFamilyDocument},
        {C::BICU_STAIR, [](IDocument* p, bool) { return InitStairFamilyDocument(p, StairData::Straight); }},
        {C::BICU_RAILING, [](IDocument* p, bool) { return InitRailingFamilyDocument(p); }},
        {C::BICU_LINE_FAMILY, &InitLineFamilyDocument},
        {C::BICU_PROFILE, &InitProfileFamilyDocument},
    };
    for (const Kind& kind : kKinds)
        if (kind.category == category) return kind.init(pDocument, bIsInPlace);
    return false;
}

// The ports lie at x = -150 and y = 150, on axes at right angles, in line with the defaults of 90
// for 角度 and 150 for 弯曲半径.
bool FamMEPTemplates::InitElbowFamilyDocument(IDocument* pDocument) {
    return InitKind(pDocument,
                    {BuiltInCategoryUniIdentities::BICU_AIR_PIPE_FITTINGS, {AtX(L"接口1", -150), AtY(L"接口2", 150), AtZ(kTopBottomCentre, 0, kCentreTopBottom)}, {},
                     {{L"公称直径", kLength, L"100"}, {L"角度", kAngle, L"90"}, {L"弯曲半径", kLength, L"150"}}},
                    false);
}

// Two ports face each other along X, 300 apart, and the third branches off at y = 150.
bool FamMEPTemplates::InitTeeFamilyDocument(IDocument* pDocument) {
    return InitKind(pDocument,
                    {BuiltInCategoryUniIdentities::BICU_AIR_PIPE_FITTINGS,
                     {AtX(L"接口1", -150), AtX(L"接口2", 150), AtY(L"接口3", 150),
                      AtZ(kTopBottomCentre, 0, kCentreTopBottom)}, {},
                     {{L"公称直径", kLength, L"100"}, {L"支管直径", kLength, L"100"}}},
                    false);
}

// Adds to the tee's layout a fourth port at y = -150, opposite 接口3.
bool FamMEPTemplates::InitCrossFamilyDocument(IDocument* pDocument) {
    return InitKind(pDocument,
                    {BuiltInCategoryUniIdentities::BICU_AIR_PIPE_FITTINGS,
                     {AtX(L"接口1", -150), AtX(L"接口2", 150), AtY(L"接口3", 150), AtY(L"接口4", -150),
                      AtZ(kTopBottomCentre, 0, kCentreTopBottom)}, {},
                     {{L"公称直径", kLength, L"100"}, {L"支管直径", kLength, L"100"}}},
                    false);
}

// The outlet stands at the default length of 300. Both offset planes are at 75, half of the inlet
// diameter of 150.
bool FamMEPTemplates::InitTransitionFamilyDocument(IDocument* pDocument) {
    return InitKind(pDocument,
                    {BuiltInCategoryUniIdentities::BICU_AIR_PIPE_FITTINGS, {AtX(L"入口", 0), AtX(L"出口", 300),
                      AtZ(kTopBottomCentre, 0, kCentreTopBottom), AtY(L"宽度偏移参照", 75), AtZ(L"高度偏移参照", 75)}, {},
                     {{L"入口直径", kLength, L"150"}, {L"出口直径", kLength, L"100"}, {L"长度", kLength, L"300"}}},
                    false);
}

// Has to run before a door or window template that is not in place: without a maker, Make returns
// false and the whole template reports failure. A later call replaces the earlier maker.
void FamTemplateDimensions::SetMaker(Maker maker) { TemplateDimensionMaker() = maker; }

bool FamTemplateDimensions::Make(IDocument* pDocument, const ElementId& from, const ElementId& to,
                                 const ElementId& labelId) {
    const Maker maker = TemplateDimensionMaker();
    return maker && maker(pDocument, from, to, labelId);
}

namespace {

// The definition's storage type, not the value's, decides which getter and setter are used. The
// definition must not be null.
bool SetCurrentValue(FamFamilyManager& manager, const FamParameterDefinition* pDefinition,
                     const IParameterValueStorage& value) {
    switch (pDefinition->GetStorageType()) {
        case ParameterStorageType::Double: return manager.SetParameterValueAsDouble(pDefinition, value.GetValueAsDouble());
        case ParameterStorageType::Int: return manager.SetParameterValueAsInteger(pDefinition, value.GetValueAsInt());
        case ParameterStorageType::String: return manager.SetParameterValueAsString(pDefinition, value.GetValueAsString());
        default: return false;
    }
}

}  // namespace

// Sets a built-in parameter through the manager and creates its definition when needed. The
// unnamed bool and the FamilyParameterType are not used.
bool FamTemplateUtility::AddBuiltInParameterDefination(IDocument* pDocument, OwnerPtr<IParameterValueStorage> opValue,
                                                       const UniIdentity& builtInUid, bool isInstance, bool,
                                                       const std::wstring& description, ParameterProcessType processType,
                                                       FamilyParameterType) {
    FamFamilyManager* pManager = FamFamilyManager::GetFamilyManagerFW(pDocument);
    if (!pManager || !opValue || !builtInUid.IsValid()) return false;
    // An existing definition gets the value only in the current type, and the manager's setters
    // refuse it if a formula determines it. Its instance flag and process type stay as they are.
    if (FamParameterDefinition* pExisting = pManager->GetParameterDefinition(builtInUid))
        return SetCurrentValue(*pManager, pExisting, *opValue);
    // A new one holds the value in every type; the built-in's own kind decides its storage.
    FamParameterDefinition* pDefinition = AddBuiltInParameterDefination(pDocument, builtInUid, opValue->GetValueAsString());
    if (!pDefinition) return false;
    pDefinition->SetIsInstance(isInstance);
    pManager->SetParameterProcessAndEditingType(pDefinition, processType);
    (void)description;
    // The definition is already in place at this point, so false here means that the formulas did
    // not update, not that nothing was added.
    return pManager->UpdateFormulas();
}

// Writes the text to the definition and to every own type, without the manager's checks on
// formulas or storage. It returns null for a document that is not a family and for a uid outside
// the built-in library.
FamilyParameterDefinition* FamTemplateUtility::AddBuiltInParameterDefination(IDocument* pDocument, const UniIdentity& uid,
                                                                             const std::wstring& valueText) {
    if (!pDocument || !pDocument->IsFamilyDocument()) return nullptr;
    ParameterDefinition builtIn;
    for (const ParameterDefinition& d : ParameterDefinitionLibrary::GetBuiltInParameterDefinitions())
        if (d.GetUid() == uid) builtIn = d;
    // Without a match in the library, builtIn is still as constructed, and this test turns it
    // away.
    if (!builtIn.IsValid()) return nullptr;
    FamilyParameterDefinition* pDefinition = nullptr;
    // Only the document's own definitions count, so the same built-in in one with a valid family
    // id does not stand in for it.
    for (FamilyParameterDefinition* p : pDocument->GetElementsOf<FamilyParameterDefinition>())
        if (!p->GetFamilyId().IsValid() && p->GetParameterUid() == uid) pDefinition = p;
    if (!pDefinition) {
        pDefinition = AddNamed<FamilyParameterDefinition>(pDocument, builtIn.GetName());
        if (!pDefinition) return nullptr;
        // Kind, uid and visibility are set only on a definition made here. An existing one keeps
        // its own and takes just the new value.
        pDefinition->SetParameterKind(FamilyParameterDefinition::KindOf(builtIn.GetStorageType(), builtIn.GetUnitTypeId(), false));
        pDefinition->SetParameterUid(uid);
        pDefinition->SetIsUserVisible(false);
    }
    pDefinition->SetValueText(valueText);
    // Every type holds the value; a family without types gets its default one.
    std::vector<FamilyType*> types;
    for (FamilyType* p : pDocument->GetElementsOf<FamilyType>())
        if (!p->GetFamilyId().IsValid()) types.push_back(p);
    // DefaultType can return null when the type cannot be added; the loop below checks for that
    // before using it.
    if (types.empty()) types.push_back(DefaultType(pDocument));
    for (FamilyType* pType : types) {
        if (!pType) return nullptr;
        pType->SetFamilyParameter(builtIn.GetName(), valueText);
    }
    return pDefinition;
}

}  // namespace tfam
