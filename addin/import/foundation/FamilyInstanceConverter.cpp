/*
 * Places family instances read from the package's XML and carries over their offsets and
 * parameters. Handle reads one child at a time, resolves its family and type, and picks one of
 * three placements by the host id: no host, a mapped reference plane or a mapped form. Each
 * placement finds or makes a plane and goes through CreateOnPlane, then hands the instance back
 * through a reference that stays null on failure. Parameter associations and values follow, and
 * regeneration comes last. The plane and form maps must be filled before Do runs, since a host
 * found in neither leaves its instance out.
 */
#include "import/foundation/FamilyInstanceConverter.h"

#include <cmath>

#include "AddinCommon.h"
#include "import/ImportXml.h"
#include "import/form/MatchedFaceFinder.h"
#include "import/helper/AssociatedParameterHelper.h"
#include "import/helper/FormHelper.h"
#include "import/helper/FoundationHelper.h"
#include "vexa/Category.h"
#include "vexa/Document.h"
#include "vexa/Instance.h"
#include "vexa/Matrix4d.h"
#include "vexa/ModelElements.h"
#include "vexa/Plane.h"
#include "vexa/ReferenceElements.h"
#include "vexa/Regenerator.h"

using namespace vexa;

// The first alias in list order wins. The result points into the given vector, so it is valid just
// as long as that vector is left unchanged.
const FamilyTypeAlias* FindFamilyTypeAlias(const std::vector<FamilyTypeAlias>& aliases, const std::wstring& familyName,
                                           const std::wstring& typeName, const std::wstring& instanceId) {
    for (const FamilyTypeAlias& alias : aliases)
        if (alias.fname == familyName && alias.type == typeName && alias.instanceIds.find(instanceId) != std::wstring::npos)
            return &alias;
    return nullptr;
}

namespace foundation {

namespace {

// The element a map gives for the Revit id; invalid when the map lacks it or holds an invalid id
// for it (a wall plane that was never made), so such an entry is never taken as found.
ElementId Lookup(const RevitIdMap* pMap, int64_t revitId) {
    if (!pMap) return ElementId();
    const auto it = pMap->find(revitId);
    return it == pMap->end() ? ElementId() : it->second;
}

// The turn about the normal from one direction to the other, signed, so that a clockwise X
// follows as a counter-clockwise one does.
double SignedAngle(const Vector3d& from, const Vector3d& to, const Vector3d& normal) {
    // A zero vector has no direction to turn from or to, so it counts as no turn.
    if (from.IsZero() || to.IsZero()) return 0;
    // From (1, 0, 0) to (0, 1, 0) about (0, 0, 1) this is atan2(1, 0), a quarter turn; to (0, -1,
    // 0) it is atan2(-1, 0), a quarter turn back. The lengths of the two directions cancel out,
    // but the normal enters the first argument alone and must be of unit length.
    return std::atan2(from.Cross(to).Dot(normal.Normalized()), from.Dot(to));
}

// Hides an element made merely to carry an instance; false when it is null or has no status to
// change.
bool SwitchOff(IElement* pElement) {
    IElementStatus* pStatus = pElement ? pElement->GetStatus() : nullptr;
    if (!pStatus) return false;
    pStatus->SetIsVisible(false);
    return true;
}

// Writes the bottom offset back when the instance has one; false without parameters.
bool SetBottomOffset(IInstance* pInstance, double offset, const wchar_t* noParameters, bool warnWithoutOffset) {
    IElementParameters* pParameters = pInstance->GetElementParameters();
    UI_WARN_AND_RETURN_UNLESS(pParameters, false, noParameters);
    OwnerPtr<IParameter> opOffset = pParameters->GetParameterByUid(GetParamDef_BottomOffsetBuiltInParameter());
    // An instance without a bottom offset is no failure: the result stays true, and the caller
    // goes on with its remaining steps.
    if (!opOffset) {
        if (warnWithoutOffset) UI_WARN(L"para无效");
        return true;
    }
    opOffset->SetValueAsDouble(offset);
    pParameters->SetParameter(opOffset.get(), false);
    return true;
}

}  // namespace

// The two ways differ in how the family and type are found: without m_hold the package's aliases
// may rename the family, with it the names are taken as given and a fallback type is allowed.
void FamilyInstanceConverter::Do(const std::wstring& sectionPath) {
    if (m_hold)
        HandleWithDimension(sectionPath);
    else
        HandleWithoutDimension(sectionPath);
}

void FamilyInstanceConverter::HandleWithDimension(const std::wstring& sectionPath) { Handle(sectionPath, true); }

void FamilyInstanceConverter::HandleWithoutDimension(const std::wstring& sectionPath) { Handle(sectionPath, false); }

std::vector<FamilyTypeAlias> FamilyInstanceConverter::ReadFamilyTypeAliases(const pugi::xml_node& xml) const {
    std::vector<FamilyTypeAlias> aliases;
    importXml::ForEachElement(importXml::Section(xml, L"InterOpToTRAX/FamilyTypeAliass"), [&](const pugi::xml_node& child) {
        // The values are positional and must follow the member order of FamilyTypeAlias. They are
        // all texts, so a swapped pair would go unnoticed by the compiler.
        aliases.push_back({importXml::Text(child, "instanceIds"), importXml::Text(child, "newfname"),
                           importXml::Text(child, "type"), importXml::Text(child, "fname")});
    });
    return aliases;
}

// A child that cannot be resolved or placed is passed over and the run goes on; it still counts in
// the total, so the summary shows the difference.
void FamilyInstanceConverter::Handle(const std::wstring& sectionPath, bool withDimension) {
    const pugi::xml_node section = importXml::FilledSection(m_xml, sectionPath);
    if (!section) return;
    ImportUtility::WriteImportLogLine(L"[族]转换族实例");
    const std::vector<FamilyTypeAlias> aliases = withDimension ? std::vector<FamilyTypeAlias>() : ReadFamilyTypeAliases(m_xml);
    int total = 0;
    int placed = 0;
    for (pugi::xml_node child = section.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        ++total;
        const std::wstring id = importXml::Text(child, "id");
        const std::wstring familyName = importXml::Text(child, "fname");
        const std::wstring typeName = importXml::Text(child, "type");
        const int64_t hostId = importXml::Int64(child, "hostId");
        const double offset = importXml::Double(child, "offset");
        const bool mirrored = importXml::Text(child, "mirrored") == L"True";
        const Vector3d facing = importXml::Point(child, "facingOrientation");
        const Vector3d origin = importXml::Point(child, "origin");
        const Vector3d xAxis = importXml::Point(child, "xAxis");
        const Vector3d yAxis = importXml::Point(child, "yAxis");
        // The host's normal and origin are optional in the package; an empty text leaves the
        // default vector instead of being parsed.
        const Vector3d hostNormal = importXml::Text(child, "refPlaneNormal").empty() ? Vector3d() : importXml::Point(child, "refPlaneNormal");
        const Vector3d hostOrigin = importXml::Text(child, "refPlaneOrigin").empty() ? Vector3d() : importXml::Point(child, "refPlaneOrigin");
        // The direction the instance faces away from its plane: X (1, 0, 0) and Y (0, 1, 0) give
        // (0, 0, 1). Handle4ReferencePlaneHost compares it with the host's normal.
        const Vector3d zAxis = xAxis.Cross(yAxis);

        IFamily* pFamily = nullptr;
        // Without aliases the package's family name is used directly. Once there are aliases, an
        // instance that matches none of them gets no family and is passed over.
        if (withDimension || aliases.empty()) {
            pFamily = IFamily::GetFamilyByName(m_pDocument, familyName);
        } else if (const FamilyTypeAlias* pAlias = FindFamilyTypeAlias(aliases, familyName, typeName, id)) {
            pFamily = IFamily::GetFamilyByName(m_pDocument, pAlias->newfname);
        }
        if (!pFamily) continue;
        FamilyType* pType = pFamily->GetFamilyTypeByName(typeName);
        // A type named after its own family may be missing under that name; the type "Unknow" then
        // takes its place, in the run with dimensions alone.
        if (!pType && withDimension && StrICmp(familyName, typeName) == 0) pType = pFamily->GetFamilyTypeByName(L"Unknow");
        if (!pType) continue;
        const pugi::xml_node root = m_xml.child("InterOpToTRAX");
        if (!root) continue;
        const UniIdentity category =
            helper::FoundationHelper::GetBuiltInCategoryByRevitName(importXml::Text(root, "builtInCategory"));
        if (category == BuiltInCategoryUniIdentities::BICU_LINE_FAMILY) {
            UI_WARN(L"暂未实现");
            return;
        }

        IInstance* pInstance = nullptr;
        const RevitIdMap* pPlaneMap = m_pFoundationHelper ? m_pFoundationHelper->GetReferencePlaneMap() : nullptr;
        const RevitIdMap* pFormMap = m_pFormHelper ? m_pFormHelper->GetFormMap() : nullptr;
        // The order matters: an id in both maps is taken as a reference plane. Lookup treats an
        // invalid entry as missing, so a plane that was never made still lets the form map be
        // tried.
        if (hostId == ElementId::InvalidID.AsInt64()) {
            Coordinate3d cs;
            Handle4NoneHost(cs, xAxis, yAxis, Constants::MAX_MODEL_SIZE * 0.5, origin, pFamily, pType, pInstance,
                            offset, mirrored, facing);
        } else if (Lookup(pPlaneMap, hostId).IsValid()) {
            Handle4ReferencePlaneHost(hostId, xAxis, yAxis, origin, pFamily, pType, pInstance, offset, hostNormal, zAxis);
        } else if (Lookup(pFormMap, hostId).IsValid()) {
            Handle4FormHost(hostId, xAxis, yAxis, origin, pFamily, pType, pInstance, offset, hostOrigin, hostNormal,
                            zAxis);
        }
        if (!pInstance) continue;
        AssociateInstanceParameters(pInstance, child);
        SetInstanceParams(pInstance, child);
        // Regenerating after both parameter steps lets the instance take up its associations and
        // its values together.
        if (IDocument* pDocument = pInstance->GetDocument())
            pDocument->GetRegenerator()->RegenerateElement(pInstance->GetElementId());
        // Only what was placed counts.
        ++placed;
    }
    ImportUtility::WriteImportLogLine(StringUtil::FormatWString(L"共%d个族实例，成功转换了%d个", total, placed));
}

// The shared last step of the three placements. The type is passed by name, and the angle is zero
// except for a form host, whose plane takes its axes from the face. A failure is logged here, so
// callers simply stop on null.
IInstance* FamilyInstanceConverter::CreateOnPlane(const ElementId& planeId, const Coordinate3d& cs, const Vector3d& origin,
                                                  IFamily* pFamily, FamilyType* pType, double angle) {
    IInstance* pInstance = CreateInstanceUtility::CreateInstanceByOnePoint(
        m_pDocument, planeId, cs, origin, pFamily->GetElementId(), pType->GetName(), ElementId::InvalidID, angle, true,
        0, true, true);
    if (!pInstance)
        ImportUtility::WriteImportLogLine(
            StringUtil::FormatWString(L"族%s类型%s，实例化失败", pFamily->GetName(), pType->GetName()));
    return pInstance;
}

// Gives an instance without a host a hidden reference plane of its own, built from the instance's
// axes. On return cs holds the frame of that plane.
void FamilyInstanceConverter::Handle4NoneHost(Coordinate3d& cs, const Vector3d& xAxis, const Vector3d& yAxis,
                                              double halfExtent, const Vector3d& origin, IFamily* pFamily,
                                              FamilyType* pType, IInstance*& pInstance, double offset, bool mirrored,
                                              const Vector3d& facingOrientation) {
    pInstance = nullptr;
    UI_WARN_AND_RETURN_VOID_UNLESS(pFamily && pType, L"m_pFoundationHelper为空");
    // The frame and the plane below must agree: both pass through the zero point with the
    // instance's axes. The instance's own origin goes in separately, as the placing point.
    cs.Set(Vector3d(), xAxis, yAxis);
    const Intervald unbounded(Constants::MATH_NEGINFINITY, Constants::MATH_INFINITY);
    OwnerPtr<IPlane> opPlane = IPlane::Create(Vector3d(), xAxis, yAxis, unbounded, unbounded);
    UI_WARN_AND_RETURN_VOID_UNLESS(opPlane, L"pPlane为空");
    // The plane is made unbounded and then cut to a finite square about the zero point. Handle
    // passes half of MAX_MODEL_SIZE, so each side is MAX_MODEL_SIZE long.
    opPlane->SetURange(Intervald(-halfExtent, halfExtent));
    opPlane->SetVRange(Intervald(-halfExtent, halfExtent));
    IReferencePlane* pPlane = IReferencePlane::Create(m_pDocument, *opPlane, 0);
    UI_WARN_AND_RETURN_VOID_UNLESS(pPlane, L"pRefPlane为空");
    UI_WARN_AND_RETURN_VOID_UNLESS(SwitchOff(pPlane), L"无法获取状态集");
    pInstance = CreateOnPlane(pPlane->GetElementId(), cs, origin, pFamily, pType, 0);
    if (!pInstance) return;
    // The mirror is taken at the instance's origin, so the placing point stays where it is while
    // the rest changes sides.
    if (mirrored)
        if (IElementTransformation* pTransformation = pInstance->GetElementTransformation())
            pTransformation->Transform(Matrix4d::MakeMirror(origin, facingOrientation));
    UI_WARN_AND_RETURN_VOID_UNLESS(pInstance->GetElementParameters(), L"pElementParameters无效");
    SetBottomOffset(pInstance, offset, L"pElementParameters无效", true);
}

// Places the instance on the mapped plane itself, then ties it to a level of the same height where
// there is one, and finally corrects its orientation if it faces another way than its host.
void FamilyInstanceConverter::Handle4ReferencePlaneHost(int64_t hostId, const Vector3d& xAxis, const Vector3d& yAxis,
                                                        const Vector3d& origin, IFamily* pFamily, FamilyType* pType,
                                                        IInstance*& pInstance, double offset, const Vector3d& hostNormal,
                                                        const Vector3d& zAxis) {
    pInstance = nullptr;
    UI_WARN_AND_RETURN_VOID_UNLESS(pFamily && pType && m_pFoundationHelper, L"m_pFoundationHelper为空");
    const RevitIdMap* pMap = m_pFoundationHelper->GetReferencePlaneMap();
    UI_WARN_AND_RETURN_VOID_UNLESS(pMap, L"GetReferencePlaneMap为空");
    const ElementId planeId = Lookup(pMap, hostId);
    const IElement* pPlaneElement = planeId.IsValid() ? m_pDocument->GetElement(planeId) : nullptr;
    Coordinate3d planeCs;
    UI_WARN_AND_RETURN_VOID_UNLESS(pPlaneElement && ReferencePlaneUtils::GetPlaneCoordinate3d(m_pDocument, planeId, planeCs),
                                   L"pRefPlane为空");
    // The instance starts out along the plane's own axes; a differing direction is dealt with at
    // the end through the associated plane.
    pInstance = CreateOnPlane(planeId, planeCs, origin, pFamily, pType, 0);
    if (!pInstance) return;
    IElementPosition* pPosition = pInstance->GetElementPosition();
    UI_WARN_AND_RETURN_VOID_UNLESS(pPosition, L"pElePosition为空");
    ElementId associated = planeId;
    // Only a level plane has a height: an upright plane keeps the instance where it crosses a level.
    const bool level = Vector3dUtils::IsParallel(planeCs.GetZ(), Vector3d(0, 0, 1), Constants::DOUBLE_EPS);
    for (const Level_Deprecated* pLevel : m_pDocument->GetElementsOf<Level_Deprecated>()) {
        // A horizontal plane with its origin at Z = 3000 is replaced by the first level of height
        // 3000. If no level matches, the plane itself stays associated.
        if (level && std::fabs(pLevel->GetLevelHeight() - planeCs.GetOrigin().Z()) < Constants::DOUBLE_EPS) {
            associated = pLevel->GetElementId();
            break;
        }
    }
    pPosition->SetAssociatedPlaneId(associated);
    // Without parameters the orientation below is not attempted either.
    if (!SetBottomOffset(pInstance, offset, L"无法获取有效参数组件", false)) return;
    // An instance with X (1, 0, 0) and Y (0, -1, 0) has the Z axis (0, 0, -1); on a host with
    // normal (0, 0, 1) the two differ, and the steps below run. When they agree the placement
    // stands as it is.
    if (Vector3dUtils::IsEqual(hostNormal, zAxis, Constants::DOUBLE_EPS)) return;
    Coordinate3d oriented(origin, xAxis, yAxis);
    // The frame is carried through the host plane's local matrix before it becomes the associated
    // plane. If that fails, the instance keeps the orientation it was placed with.
    if (!oriented.Transform(planeCs.GetLocalMatrix())) return;
    const Intervald unbounded(Constants::MATH_NEGINFINITY, Constants::MATH_INFINITY);
    OwnerPtr<IPlane> opPlane = IPlane::Create(oriented.GetOrigin(), oriented.GetX(), oriented.GetY(), unbounded, unbounded);
    if (opPlane)
        if (IAssociatedPlaneComponent* pComponent = pPosition->GetAssociatedPlaneComponent())
            pComponent->SetAssociatedPlane(*opPlane);
}

// Places the instance on a face of the converted form, through a hidden reference plane made from
// that face. The Y and Z axes are not needed: the face fixes the normal, which leaves one turn
// about it, and the X axis gives that.
void FamilyInstanceConverter::Handle4FormHost(int64_t hostId, const Vector3d& xAxis, const Vector3d&,
                                              const Vector3d& origin, IFamily* pFamily, FamilyType* pType,
                                              IInstance*& pInstance, double offset, const Vector3d& hostFaceOrigin,
                                              const Vector3d& hostNormal, const Vector3d&) {
    pInstance = nullptr;
    UI_WARN_AND_RETURN_VOID_UNLESS(pFamily && pType && m_pFoundationHelper, L"m_pFoundationHelper为空");
    const ElementId formId = Lookup(m_pFormHelper ? m_pFormHelper->GetFormMap() : nullptr, hostId);
    const IGraphicsBRepFace* pFace = nullptr;
    // The form is known by id, but its face has to be found again by the origin and normal the
    // package gives for it.
    const bool found = formId.IsValid() && form::MatchedFaceFinderFromTransformedForm4Instance(m_pDocument, m_pPlacementHelper)
                                               .Execute(hostFaceOrigin, hostNormal, formId, pFace) &&
                       pFace;
    OwnerPtr<IGraphicsNodeReference> opReference;
    if (found) {
        // The reference names the face by a path of two nodes, the body first and the face within
        // it, so the owning body has to be known.
        const IGraphicsBRepBody* pBody = form::GetOwnerBody(m_pDocument, formId, *pFace);
        UI_WARN_AND_RETURN_VOID_UNLESS(pBody, L"pBody 为空？");
        opReference =
            IGraphicsNodeReference::Create(formId, {pBody->GetGraphicsNodeId(), pFace->GetGraphicsNodeId()}, GNRT_Node);
    }
    // This also catches a missing form or an unmatched face, since the reference is still null
    // then.
    UI_WARN_AND_RETURN_VOID_UNLESS(opReference && opReference->IsValid(), L"nodeReference非法");
    IReferencePlane* pPlane = ReferencePlane::CreateByGraphicsNodeReference(m_pDocument, *opReference, RPT_FromPickedFace, 0);
    UI_WARN_AND_RETURN_VOID_UNLESS(pPlane, L"创建ReferencePlane失败");
    UI_WARN_AND_RETURN_VOID_UNLESS(SwitchOff(pPlane), L"无法获取状态集");
    // The plane, and the instance with it, follow the face as the form changes.
    UI_WARN_AND_RETURN_VOID_UNLESS(pPlane->SetSourceReference(*opReference), L"创建ReferencePlane失败");
    const Coordinate3d planeCs = pPlane->GetPlaneCoordinate3d();
    // The plane's X axis comes from the face and need not match the instance's. With plane X (1,
    // 0, 0), plane Z (0, 0, 1) and instance X (0, 1, 0), the instance is turned by a quarter.
    pInstance = CreateOnPlane(pPlane->GetElementId(), planeCs, origin, pFamily, pType,
                              SignedAngle(planeCs.GetX(), xAxis, planeCs.GetZ()));
    if (!pInstance) return;
    IElementPosition* pPosition = pInstance->GetElementPosition();
    UI_WARN_AND_RETURN_VOID_UNLESS(pPosition, L"无法获取定位信息");
    // The plane made from the face stays the associated one, with no search for a level, so the
    // tie to the form is kept.
    pPosition->SetAssociatedPlaneId(pPlane->GetElementId());
    SetBottomOffset(pInstance, offset, L"无法获取参数信息", false);
}

// Links the instance's parameters to others by name, taking the pairs from the attributes of the
// first element child. The instance must already exist, and a missing helper ends the step with a
// warning.
void FamilyInstanceConverter::AssociateInstanceParameters(IInstance* pInstance, const pugi::xml_node& element) {
    UI_WARN_AND_RETURN_VOID_UNLESS(pInstance && m_pAssociatedParameterHelper, L"pInstance为空");
    pugi::xml_node first = element.first_child();
    while (first && first.type() != pugi::node_element) first = first.next_sibling();
    // An attribute width="W1" links the instance's parameter "width" to "W1": the attribute's name
    // is the instance's side. Without an element child the node is null, and pugixml then gives an
    // empty range.
    for (const pugi::xml_attribute& attribute : first.attributes()) {
        const std::wstring name = StringUtil::ToWString(attribute.name());
        const std::wstring value = StringUtil::ToWString(attribute.value());
        if (name.empty() || value.empty()) continue;
        m_pAssociatedParameterHelper->SetAssociatedParameter(pInstance, value, name);
    }
    // The bottom offset is linked by its built-in definition instead of a name, so it has an entry
    // of its own on the instance's element.
    const std::wstring bottomOffset = importXml::Text(element, "instanceBottomOffsetParameter");
    if (!bottomOffset.empty())
        m_pAssociatedParameterHelper->SetAssociatedParameter(pInstance, bottomOffset,
                                                             GetParamDef_BottomOffsetBuiltInParameter());
}

// Copies the values of the "Param" children into the instance's parameters of the same name. A
// name the instance lacks is passed over without a message.
void FamilyInstanceConverter::SetInstanceParams(IInstance* pInstance, const pugi::xml_node& element) {
    UI_WARN_AND_RETURN_VOID_UNLESS(pInstance, L"pInstance为空");
    IElementParameters* pParameters = pInstance->GetElementParameters();
    const ParameterDefinitionLibrary* pLibrary = ParameterDefinitionLibrary::Get(pInstance->GetDocument());
    if (!pParameters || !pLibrary) return;
    for (const pugi::xml_node& param : element.children("Param")) {
        const std::wstring name = importXml::Text(param, "name");
        const std::wstring value = importXml::Text(param, "value");
        const std::wstring storage = importXml::Text(param, "st");
        for (OwnerPtr<IParameter>& opParameter : pParameters->GetAllParameters()) {
            // The search does not stop at the first hit, so parameters that share a name all
            // receive the value.
            if (pLibrary->GetParameterDefinitionById(opParameter->GetParameterDefinitionId()).GetName() != name) continue;
            // The storage text decides how the value is parsed: "2.5" with "Double" is set as the
            // number 2.5, with "String" as the text itself. Any other storage text sets nothing,
            // and the parameter is written back with the value it had.
            if (storage == L"Double")
                opParameter->SetValueAsDouble(importXml::Double(value));
            else if (storage == L"Integer")
                opParameter->SetValueAsInt(static_cast<int>(importXml::Int64(value)));
            else if (storage == L"String")
                opParameter->SetValueAsString(value);
            else if (storage == L"ElementId")
                opParameter->SetValueAsInt(importXml::Int64(value));
            pParameters->SetParameter(opParameter.get(), false);
        }
    }
}

}  // namespace foundation
