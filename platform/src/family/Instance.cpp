/*
 * Places families in a document: an instance has a type, a frame, an optional associated plane
 * with an offset along the plane's normal, and values of its own that stand over its type's.
 * Creation runs through AddInstance and then, on a plane, TakePlane, which measures the offset
 * from where the instance was put. Later edits change offset and origin together, or leave it to
 * Regenerate to move the origin back to the kept offset. Drawing goes from a per-document cache of
 * type shapes, to a local copy bearing the instance's id, to a copy in world coordinates. Edits
 * pass through ModifyFields or SetField.
 */
#include "vexa/Instance.h"

#include <cmath>
#include <pugixml.hpp>
#include <set>

#include "vexa/Document.h"
#include "vexa/ReferenceElements.h"
#include "vexa/Services.h"
#include "vexa/ZmModelViewUtil.h"

namespace vexa {

using namespace ElementXml;

VEXA_REGISTER_ELEMENT_KIND(IInstance);

namespace {

constexpr const wchar_t* kAuthor = L"vexa";
constexpr const wchar_t* kDate = L"2026-12-27";

// The coordinates of a plane element of the document; false for any other element.
bool PlaneOf(const IDocument* pDocument, const ElementId& id, Coordinate3d& cs) {
    // A null document and a missing element give false too, so callers use this both to validate
    // an id and to tell a plane host from other hosts.
    const IElement* pElement = pDocument ? pDocument->GetElement(id) : nullptr;
    if (!pElement || !dynamic_cast<const IPlanarElement*>(pElement)) return false;
    return ReferencePlaneUtils::GetPlaneCoordinate3d(pDocument, id, cs);
}

// Positive on the side Z points to: for a level at height 3000 with Z up, a point at height 3200
// gives 200. The result is a length as long as Z is a unit vector.
double SignedDistance(const Coordinate3d& plane, const Vector3d& point) {
    return (point - plane.GetOrigin()).Dot(plane.GetZ());
}

std::wstring IdText(const ElementId& id) { return std::to_wstring(id.AsInt64()); }

// The category an instance of the family takes: the family's, or a generic model's for a family
// recorded before its category was kept.
UniIdentity CategoryOf(const IFamily& family) {
    const UniIdentity& category = family.GetCategoryUid();
    if (!category.IsValid() || category == BuiltInCategoryUniIdentities::BICU_FAMILY_CONFIG)
        return BuiltInCategoryUniIdentities::BICU_GENERIC_MODEL;
    return category;
}

// Null for a null document, a missing element and an element of another kind alike, so callers
// need a single test.
IFamily* FamilyOf(const IDocument* pDocument, const ElementId& id) {
    IElement* pElement = pDocument ? pDocument->GetElement(id) : nullptr;
    return pElement ? dynamic_cast<IFamily*>(pElement) : nullptr;
}

/*! A new instance of the type in the open transaction; the caller places it. Null for a refused
    change. */
IInstance* AddInstance(IDocument* pDocument, const InstanceType& type, const Coordinate3d& cs, const ElementId& hostId) {
    const IFamily* pFamily = FamilyOf(pDocument, type.GetFamilyId());
    // Tested before the element is added, so a type without its family leaves the document as it
    // was.
    if (!pFamily) return nullptr;
    IInstance* pInstance = pDocument->AddElementOf(NewOwnerPtr<IInstance>());
    if (!pInstance) return nullptr;
    // The type has to be set for the instance to know its family: SetInstanceTypeId copies the
    // family id, and the parameter lookups start from it. An invalid hostId is allowed and means
    // no host.
    if (!pInstance->SetName(pFamily->GetName()) || !pInstance->SetCategoryUid(CategoryOf(*pFamily)) ||
        !pInstance->SetInstanceTypeId(type.GetElementId()) || !pInstance->SetCoordinateSystem(cs) ||
        !pInstance->SetHostElementId(hostId))
        return nullptr;
    return pInstance;
}

// Searches the instance types, not the family types. A family type that has no instance type yet
// is therefore reported as missing here; CreateOrGetType is the call that makes one.
InstanceType* TypeOf(IDocument* pDocument, const ElementId& familyId, const std::wstring& typeName) {
    IFamily* pFamily = FamilyOf(pDocument, familyId);
    if (!pFamily) {
        DBG_WARN(L"没有这个族：" + std::to_wstring(familyId.AsInt64()), kAuthor, kDate);
        return nullptr;
    }
    InstanceType* pType = pFamily->FindInstanceTypeByName(typeName);
    if (!pType) DBG_WARN(L"族“" + pFamily->GetName() + L"”没有类型“" + typeName + L"”", kAuthor, kDate);
    return pType;
}

// The model graphics of each type of the document's families, and of the types at instances' own
// values, with what they were built from.
class TypeGraphicsCache : public IDocumentService {
public:
    // What a shape was built from, kept beside it. Nothing marks an entry as stale from outside:
    // FamilyTypeGraphics::Get compares these fields with the present ones and rebuilds on a
    // difference.
    struct Entry {
        std::shared_ptr<const std::string> pModelData;
        std::map<std::wstring, std::wstring> values;
        std::vector<std::wstring> formulas;
        std::shared_ptr<const IGraphicsElementShape> pShape;
        // Separates "not built yet" from "built, and the builder gave null", so a null result is
        // remembered and not tried again on each request.
        bool built = false;
    };
    using Values = std::map<std::wstring, std::wstring>;
    // Instance values come and go as they are edited: past this many, the old ones are dropped (a
    // family drawn at more distinct values at once solves again as it is drawn).
    static constexpr size_t kReplacedKept = 256;
    // Keyed by the family type's id; holds shapes at the type's own values.
    std::map<ElementId, Entry> entries;
    // The second part of the key is just the replaced values, not the merged set, so instances
    // with the same deviations from one type share an entry.
    std::map<std::pair<ElementId, Values>, Entry> replaced;
};

const char* const kCacheKey = "vexa::FamilyTypeGraphics";
// Shared by all documents of the process. Until a builder is set, FamilyTypeGraphics::Get returns
// null.
FamilyTypeGraphics::Builder s_builder = nullptr;
// Grows with each run of the builder and not on a cache hit, which makes the cache's effect
// measurable.
int s_buildCount = 0;
FamilyTypeGraphics::ProfileRule s_profileRule = nullptr;

// One "name=formula" text per parameter, in the family's order. Adding, removing, renaming or
// reordering parameters changes the list as much as editing a formula does, and so makes cached
// shapes stale.
std::vector<std::wstring> FormulasOf(const IFamily& family) {
    std::vector<std::wstring> formulas;
    for (const FamilyParameterDefinition* p : family.GetParameterDefinitions())
        formulas.push_back(p->GetName() + L"=" + p->GetFormula());
    return formulas;
}

}  // namespace

// Instance types and family types.

std::vector<IInstance*> InstanceType::GetInstances() const {
    std::vector<IInstance*> found;
    const IDocument* pDocument = GetDocument();
    if (!pDocument) return found;
    // Walks the document's instances on each call, so the cost grows with their number and not
    // with the number of matches.
    for (IInstance* p : pDocument->GetElementsOf<IInstance>())
        if (p->GetInstanceTypeId() == GetElementId()) found.push_back(p);
    return found;
}

std::vector<IInstance*> FamilyType::GetInstances() const {
    std::vector<IInstance*> found;
    const IDocument* pDocument = GetDocument();
    if (!pDocument) return found;
    // Compares the resolved family type, so instances of several instance types count when these
    // lead to the same family type.
    for (IInstance* p : pDocument->GetElementsOf<IInstance>())
        if (p->GetFamilyType() == this) found.push_back(p);
    return found;
}

// The instance.

IInstance::IInstance() : ElementOf(BuiltInCategoryUniIdentities::BICU_GENERIC_MODEL) {}

IFamily* IInstance::GetFamily() const { return FamilyOf(GetDocument(), m_familyId); }

InstanceType* IInstance::GetInstanceType() const {
    // The type is looked up by id on each call instead of being held as a pointer, so a type that
    // is gone gives null.
    IDocument* pDocument = GetDocument();
    IElement* pElement = pDocument ? pDocument->GetElement(m_typeId) : nullptr;
    return pElement ? pElement->QueryObject<InstanceType>() : nullptr;
}

FamilyType* IInstance::GetFamilyType() const {
    const InstanceType* pType = GetInstanceType();
    IDocument* pDocument = GetDocument();
    // Second of two steps, from instance type to family type. pDocument needs no test of its own,
    // because a found pType proves that it is there.
    IElement* pElement = pType ? pDocument->GetElement(pType->GetFamilyTypeId()) : nullptr;
    return pElement ? pElement->QueryObject<FamilyType>() : nullptr;
}

// Falls back to the instance type's name when the family type cannot be found, and to an empty
// text when neither can.
std::wstring IInstance::GetFamilyTypeName() const {
    if (const FamilyType* pType = GetFamilyType()) return pType->GetName();
    const InstanceType* pInstanceType = GetInstanceType();
    return pInstanceType ? pInstanceType->GetName() : std::wstring();
}

bool IInstance::SetInstanceTypeId(const ElementId& id) {
    IDocument* pDocument = GetDocument();
    IElement* pElement = pDocument ? pDocument->GetElement(id) : nullptr;
    const InstanceType* pType = pElement ? pElement->QueryObject<InstanceType>() : nullptr;
    if (!pType) return false;
    // The first type fixes the family; later types must come from the same one, since the
    // instance's own values are read through that family's parameter definitions.
    if (m_familyId.IsValid() && pType->GetFamilyId() != m_familyId) return false;
    return ModifyFields([&] {
        m_typeId = id;
        m_familyId = pType->GetFamilyId();
    });
}

// Leaves m_offset alone. For an instance on a plane, a frame set here holds until Regenerate,
// which moves the origin along the normal back to the kept offset; Transform and SetBottomOffset
// change both together.
bool IInstance::SetCoordinateSystem(const Coordinate3d& cs) {
    if (!cs.GetOrigin().IsFinite() || !cs.GetX().IsFinite() || !cs.GetY().IsFinite()) return false;
    return ModifyFields([&] { m_coordinate = cs; });
}

bool IInstance::SetPosition(const Vector3d& position) {
    return SetCoordinateSystem(Coordinate3d(position, m_coordinate.GetX(), m_coordinate.GetY()));
}

bool IInstance::SetHostElementId(const ElementId& id) { return SetField(m_hostId, id); }

// Ties the instance to a plane without moving it: the offset is derived from the origin. With the
// plane at 3000 and the origin at 3600 it becomes 600. The frame must therefore be in place before
// this call. The host is not changed.
bool IInstance::TakePlane(const ElementId& id) {
    Coordinate3d plane;
    if (!PlaneOf(GetDocument(), id, plane)) return false;
    const double offset = SignedDistance(plane, m_coordinate.GetOrigin());
    return ModifyFields([&] {
        m_hasPlane = true;
        m_planeId = id;
        m_offset = offset;
    });
}

// Keeps the offset and changes the plane, the reverse of TakePlane. The origin follows in
// Regenerate: with offset 200, going from a plane at 0 to one at 3000 takes it from 200 to 3200.
// An instance without a plane is refused.
bool IInstance::SetAssociatedPlaneId(const ElementId& id) {
    if (!m_hasPlane) return false;
    Coordinate3d plane;
    if (!PlaneOf(GetDocument(), id, plane)) return false;
    return SetField(m_planeId, id);
}

// Being on some plane is not enough: the element must be an IReferencePlane. Another kind of
// planar element gives false, and RemoveRelatedPlane then refuses.
bool IInstance::HasRelatedPlane() const {
    const IDocument* pDocument = GetDocument();
    return m_hasPlane && m_planeId.IsValid() && pDocument &&
           dynamic_cast<const IReferencePlane*>(pDocument->GetElement(m_planeId));
}

bool IInstance::RemoveRelatedPlane() {
    if (!HasRelatedPlane()) return false;
    // The instance stays where it is and is measured from the lowest level instead: an origin at
    // 3500 over a level at 0 gets offset 3500. Without a level the plane id becomes invalid and
    // the offset 0, and Regenerate then leaves the origin alone.
    const ElementId levelId = LevelUtil::GetLowestLevelId(GetDocument());
    Coordinate3d level;
    const bool onLevel = PlaneOf(GetDocument(), levelId, level);
    const double offset = onLevel ? SignedDistance(level, m_coordinate.GetOrigin()) : 0;
    // The texts in m_values are brought up to date just for an instance that already kept them;
    // otherwise this call would add values the instance did not have.
    const bool shown = m_values.count(GetParamDef_AssociatedPlaneBuiltInParameter()) != 0;
    return ModifyFields([&] {
        m_planeId = onLevel ? levelId : ElementId();
        // The host goes along with the plane, so the instance no longer depends on the reference
        // plane through m_hostId.
        m_hostId = m_planeId;
        m_offset = offset;
        if (!shown) return;
        m_values[GetParamDef_AssociatedPlaneBuiltInParameter()] = IdText(m_planeId);
        m_values[GetParamDef_BottomOffsetBuiltInParameter()] = ParameterValueDouble(offset).GetValueAsString();
    });
}

bool IInstance::SetPositionSingleAssociatedPlane(OwnerPtr<IPositionSingleAssociatedPlane> opPosition) {
    // A position is made for one element and is not accepted by another.
    if (!opPosition || opPosition->GetElementId() != GetElementId()) return false;
    Coordinate3d plane;
    if (!PlaneOf(GetDocument(), opPosition->GetAssociatedPlaneId(), plane)) return false;
    const double offset = opPosition->GetOffset();
    // Here the offset is given and the origin follows. It moves along the normal by the missing
    // distance: asked for 500 while at 200, it moves by 300. Its place within the plane stays the
    // same.
    const Vector3d origin = m_coordinate.GetOrigin() + plane.GetZ() * (offset - SignedDistance(plane, m_coordinate.GetOrigin()));
    return ModifyFields([&] {
        m_hasPlane = true;
        m_planeId = opPosition->GetAssociatedPlaneId();
        m_hostId = m_planeId;
        m_offset = offset;
        m_coordinate = Coordinate3d(origin, m_coordinate.GetX(), m_coordinate.GetY());
        if (!opPosition->IsParameterShown()) return;
        // Either parameter identity may be invalid; its text is then left out while the fields are
        // still set.
        if (opPosition->GetAssociatedPlaneParameterUid().IsValid())
            m_values[opPosition->GetAssociatedPlaneParameterUid()] = IdText(m_planeId);
        if (opPosition->GetOffsetParameterUid().IsValid())
            m_values[opPosition->GetOffsetParameterUid()] = ParameterValueDouble(offset).GetValueAsString();
    });
}

// Only gathers and checks the data; the instance changes when the result is passed to
// SetPositionSingleAssociatedPlane. Null for an element that is not an instance, an offset that is
// not finite, or an id that is not a plane.
OwnerPtr<IPositionSingleAssociatedPlane> IPositionSingleAssociatedPlane::CreateSingleAssociatedPlane(
    const IElement* pElement, const ElementId& planeId, double offset, const UniIdentity& planeParameterUid,
    const UniIdentity& offsetParameterUid) {
    if (!pElement || !pElement->QueryObject<IInstance>() || !std::isfinite(offset)) return nullptr;
    Coordinate3d plane;
    if (!PlaneOf(pElement->GetDocument(), planeId, plane)) return nullptr;
    OwnerPtr<IPositionSingleAssociatedPlane> op = NewOwnerPtr<IPositionSingleAssociatedPlane>();
    op->m_elementId = pElement->GetElementId();
    op->m_planeId = planeId;
    op->m_offset = offset;
    op->m_planeParameterUid = planeParameterUid;
    op->m_offsetParameterUid = offsetParameterUid;
    return op;
}

Matrix4d IInstance::GetTransformMatrix() const {
    Matrix4d matrix = Matrix4d::MakeFromCoordinate(m_coordinate);
    if (!m_mirrored) return matrix;
    // The frame is built from X and Y alone and cannot express a mirroring, so that is kept as a
    // flag and applied by negating the Z column. A local point (1, 2, 3) then lands where (1, 2,
    // -3) would without the flag. The origin column is not touched.
    for (int row = 0; row < 3; ++row) matrix.Set(row, 2, -matrix.Get(row, 2));
    return matrix;
}

// Takes the plane's two directions and nothing more: the origin, m_planeId and m_offset keep their
// values. Zero or parallel directions are refused because they span no frame.
bool IInstance::SetAssociatedPlane(const IPlane& plane) {
    const Vector3d x = plane.GetDirectionU();
    const Vector3d y = plane.GetDirectionV();
    if (!x.IsFinite() || !y.IsFinite() || x.IsZero() || y.IsZero() || Vector3dUtils::IsParallel(x, y)) return false;
    return SetCoordinateSystem(Coordinate3d(m_coordinate.GetOrigin(), x, y));
}

bool IInstance::Transform(const Matrix4d& matrix) {
    Matrix4d inverse;
    // The inverse itself is not used; computing it tests that the matrix does not flatten space.
    if (!matrix.Inverse(inverse)) return false;
    const Vector3d origin = matrix.TransformPoint(m_coordinate.GetOrigin());
    const Vector3d x = matrix.TransformVector(m_coordinate.GetX());
    const Vector3d y = matrix.TransformVector(m_coordinate.GetY());
    const Vector3d z = matrix.TransformVector(m_coordinate.GetZ());
    if (!origin.IsFinite() || x.Cross(y).IsZero()) return false;
    // A transform that turns space inside out takes Z against the new X x Y.
    const bool flips = x.Cross(y).Dot(z) < 0;
    Coordinate3d plane;
    const bool onPlane = m_hasPlane && PlaneOf(GetDocument(), m_planeId, plane);
    return ModifyFields([&] {
        m_coordinate = Coordinate3d(origin, x, y);
        // Toggled and not set, so a second mirroring cancels the first.
        if (flips) m_mirrored = !m_mirrored;
        // The offset follows the new origin; with the old one, Regenerate would pull the instance
        // back to its former distance.
        if (onPlane) m_offset = SignedDistance(plane, origin);
    });
}

// Moves the instance as well as storing the number, so offset and origin stay in step. Fails for
// an instance without a plane, since there is no normal to move along.
bool IInstance::SetBottomOffset(double offset) {
    Coordinate3d plane;
    if (!m_hasPlane || !std::isfinite(offset) || !PlaneOf(GetDocument(), m_planeId, plane)) return false;
    const Vector3d origin = m_coordinate.GetOrigin() + plane.GetZ() * (offset - SignedDistance(plane, m_coordinate.GetOrigin()));
    return ModifyFields([&] {
        m_offset = offset;
        m_coordinate = Coordinate3d(origin, m_coordinate.GetX(), m_coordinate.GetY());
        if (m_values.count(GetParamDef_BottomOffsetBuiltInParameter()))
            m_values[GetParamDef_BottomOffsetBuiltInParameter()] = ParameterValueDouble(offset).GetValueAsString();
    });
}

// Parameters.

const FamilyParameterDefinition* IInstance::FindInstanceDefinition(int id) const {
    const IFamily* pFamily = GetFamily();
    if (!pFamily) return nullptr;
    // Type parameters are passed over, so null can also mean that the family has the parameter but
    // keeps it on its types.
    for (const FamilyParameterDefinition* p : pFamily->GetParameterDefinitions())
        if (p->IsInstance() && p->GetParameterDefinitionId() == id) return p;
    return nullptr;
}

const FamilyParameterDefinition* IInstance::FindInstanceDefinition(const UniIdentity& uid) const {
    const IFamily* pFamily = GetFamily();
    if (!pFamily) return nullptr;
    for (const FamilyParameterDefinition* p : pFamily->GetParameterDefinitions())
        if (p->IsInstance() && p->GetParameterUid() == uid) return p;
    return nullptr;
}

// The order of the cases decides where a value comes from. The plane and its offset are read from
// the fields even when m_values holds a text for them; next come the coordinate system and values
// kept in m_values; then the family's instance parameters. A definition that fits no case gives
// null.
OwnerPtr<IParameter> IInstance::MakeParameter(const ParameterDefinition& definition) const {
    OwnerPtr<IParameter> op;
    if (definition.GetUid() == GetParamDef_AssociatedPlaneBuiltInParameter()) {
        op = NewOwnerPtr<IParameter>(definition, false);
        op->SetValueAsInt(m_planeId.AsInt64());
        // The plane is shown but not edited as a parameter; SetParameter refuses it as well, even
        // when forced.
        op->SetIsModifiable(false);
    } else if (definition.GetUid() == GetParamDef_BottomOffsetBuiltInParameter()) {
        op = NewOwnerPtr<IParameter>(definition, false);
        op->SetValueAsDouble(m_offset);
    } else if (definition.GetUid() == GetParamDef_CoordinateSystemBuiltInParameter() || m_values.count(definition.GetUid())) {
        op = NewOwnerPtr<IParameter>(definition, false);
        std::wstring text = GetInstanceValueText(definition.GetUid());
        const bool coordinates = definition.GetUid() == GetParamDef_CoordinateSystemBuiltInParameter();
        Vector3d start, end;
        // A wall is placed by the frames at its two ends, as line-like instances are.
        if (text.empty() && coordinates && ProjectUtils::GetWallLocationLine(this, start, end))
            text = CoordinateListText::Format({m_coordinate, Coordinate3d(end, m_coordinate.GetX(), m_coordinate.GetY())});
        if (text.empty() && coordinates) text = CoordinateListText::Format({Coordinate3d()});
        op->SetValueText(text);
    } else if (const FamilyParameterDefinition* pDefinition = FindInstanceDefinition(definition.GetUid())) {
        auto it = m_values.find(definition.GetUid());
        std::wstring text = pDefinition->GetValueText();
        if (it != m_values.end()) {
            text = it->second;
        } else if (const InstanceType* pType = GetInstanceType()) {
            // The type's value goes before the definition's own, which serves when the instance
            // has no type or the type lacks the parameter.
            if (OwnerPtr<IParameter> opTyped = pType->GetParameterByUid(definition.GetUid())) text = opTyped->GetValueText();
        }
        op = pDefinition->MakeParameter(text);
    }
    if (!op) return nullptr;
    op->SetDocument(GetDocument());
    // Bindings are found by the definition's integer id, while m_values is keyed by its identity.
    if (GetBinding(definition.GetId())) {
        op->SetIsBoundParameter(true);
        op->SetParameterProcessType(ParameterProcessType::Binding);
    }
    return op;
}

std::vector<OwnerPtr<IParameter>> IInstance::GetAllParameters() const {
    std::vector<OwnerPtr<IParameter>> all;
    ParameterDefinitionLibrary* pLibrary = ParameterDefinitionLibrary::Get(GetDocument());
    if (!pLibrary) return all;
    // A set, so the plane and offset parameters appear once here even when m_values also holds
    // their texts.
    std::set<UniIdentity> uids;
    if (m_hasPlane) uids = {GetParamDef_AssociatedPlaneBuiltInParameter(), GetParamDef_BottomOffsetBuiltInParameter()};
    uids.insert(GetParamDef_CoordinateSystemBuiltInParameter());
    for (const auto& value : m_values) uids.insert(value.first);
    for (const UniIdentity& uid : uids) {
        const ParameterDefinition definition = pLibrary->GetParameterDefinitionByUidEX(uid);
        // A kept value whose definition the library does not know is left out of the list, but its
        // text stays in m_values.
        if (!definition.IsValid()) continue;
        if (OwnerPtr<IParameter> op = MakeParameter(definition)) all.push_back(std::move(op));
    }
    if (const IFamily* pFamily = GetFamily())
        for (const FamilyParameterDefinition* p : pFamily->GetParameterDefinitions())
            if (p->IsInstance()) all.push_back(MakeParameter(p->GetParameterDefinition()));
    return all;
}

// Builds the whole list and takes the first match, so repeated lookups in a loop are costly. The
// result belongs to the caller; changes to it reach the instance through SetParameter.
OwnerPtr<IParameter> IInstance::GetParameterByUid(const UniIdentity& uid) const {
    for (OwnerPtr<IParameter>& op : GetAllParameters())
        if (op->GetParameterDefinitionUid() == uid) return std::move(op);
    return nullptr;
}

OwnerPtr<IParameter> IInstance::GetParameterById(int definitionId) const {
    for (OwnerPtr<IParameter>& op : GetAllParameters())
        if (op->GetParameterDefinitionId() == definitionId) return std::move(op);
    return nullptr;
}

bool IInstance::IsParameterModifiable(int definitionId) const {
    const OwnerPtr<IParameter> op = GetParameterById(definitionId);
    // Three kinds are locked: the associated plane, parameters computed by a formula, and bound
    // ones, whose value comes from their source. An unknown id also gives false.
    return op && op->GetParameterDefinitionUid() != GetParamDef_AssociatedPlaneBuiltInParameter() &&
           !(FindInstanceDefinition(definitionId) && FindInstanceDefinition(definitionId)->IsDeterminedByFormula()) &&
           !GetBinding(definitionId);
}

bool IInstance::SetParameter(const IParameter* pParameter, bool force) {
    if (!pParameter) return false;
    OwnerPtr<IParameter> opOwn = GetParameterByUid(pParameter->GetParameterDefinitionUid());
    // The identity is tried first, the integer id after it, for a parameter whose identity the
    // instance does not list.
    if (!opOwn) opOwn = GetParameterById(pParameter->GetParameterDefinitionId());
    if (!opOwn || opOwn->GetStorageType() != pParameter->GetStorageType()) return false;
    // force skips this test so that UpdateBindings can write to bound parameters, which count as
    // locked. The storage type must match in either case.
    if (!force && !IsParameterModifiable(opOwn->GetParameterDefinitionId())) return false;
    const UniIdentity uid = opOwn->GetParameterDefinitionUid();
    if (uid == GetParamDef_AssociatedPlaneBuiltInParameter()) return false;
    // The offset is tied to the origin, so it goes through the method that moves both and is not
    // merely stored as text.
    if (uid == GetParamDef_BottomOffsetBuiltInParameter()) return SetBottomOffset(pParameter->GetValueAsDouble());
    // The coordinate systems, like every value of the instance's own, are kept as their text.
    const std::wstring text = pParameter->GetValueText();
    auto it = m_values.find(uid);
    // An unchanged text succeeds without a modification of the element.
    if (it != m_values.end() && it->second == text) return true;
    return ModifyFields([&] { m_values[uid] = text; });
}

bool IInstance::AddBinding(int targetDefinitionId, int sourceDefinitionId, const ElementId& sourceElementId,
                           bool updateNow) {
    const OwnerPtr<IParameter> opTarget = GetParameterById(targetDefinitionId);
    // A target takes one binding; an existing one is altered with ChangeBinding. The source is not
    // examined here, but when UpdateBindings reads it.
    if (GetBinding(targetDefinitionId) || !opTarget ||
        opTarget->GetParameterDefinitionUid() == GetParamDef_AssociatedPlaneBuiltInParameter())
        return false;
    if (!ModifyFields([&] { m_bindings.Put({targetDefinitionId, sourceDefinitionId, sourceElementId}); })) return false;
    // With updateNow, false can also mean that the binding was stored but some binding of the
    // instance could not be applied.
    return !updateNow || UpdateBindings();
}

bool IInstance::ChangeBinding(int targetDefinitionId, int sourceDefinitionId, const ElementId& sourceElementId) {
    if (!GetBinding(targetDefinitionId)) return false;
    const IParameterBinding changed(targetDefinitionId, sourceDefinitionId, sourceElementId);
    if (*GetBinding(targetDefinitionId) == changed) return true;
    // Stores the new source without copying its value; that happens at the next UpdateBindings,
    // which Regenerate calls.
    return ModifyFields([&] { m_bindings.Put(changed); });
}

bool IInstance::DeleteBinding(int targetDefinitionId) {
    if (!GetBinding(targetDefinitionId)) return false;
    // The value last copied from the source stays in m_values and from then on stands as the
    // instance's own.
    return ModifyFields([&] { m_bindings.Remove(targetDefinitionId); });
}

bool IInstance::UpdateBindings() {
    bool all = true;
    IDocument* pDocument = GetDocument();
    for (const IParameterBinding binding : m_bindings.GetAll()) {
        const OwnerPtr<IParameter> opTarget = GetParameterById(binding.GetTargetParameterDefinitionId());
        // The source's definition id is used as an element id: the definition is itself an element
        // of the document.
        IElement* pSourceElement = pDocument ? pDocument->GetElement(ElementId(binding.GetSourceParameterDefinitionId())) : nullptr;
        const auto* pSource = dynamic_cast<const FamilyParameterDefinition*>(pSourceElement);
        // Only definitions that belong to no family can be sources, and both sides must store the
        // same kind of value.
        if (!opTarget || !pSource || pSource->GetFamilyId().IsValid() ||
            pSource->GetStorageType() != opTarget->GetStorageType()) {
            // A binding that cannot be applied is noted and skipped, so the others still take
            // effect and the result reports the failure.
            all = false;
            continue;
        }
        const OwnerPtr<IParameter> opValue = pSource->MakeParameter(pSource->GetValueText());
        // Equal values are left alone; otherwise each Regenerate would modify the instance with
        // nothing to change.
        if (opValue->GetValueText() == opTarget->GetValueText()) continue;
        // A copy of the target, not of the source, so SetParameter finds the target's definition
        // and just the text is new.
        OwnerPtr<IParameter> opSet = NewOwnerPtr<IParameter>(*opTarget);
        opSet->SetValueText(opValue->GetValueText());
        if (!SetParameter(opSet.get(), true)) all = false;
    }
    return all;
}

ElementId IElementPosition::GetAssociatedPlaneId(const IElement* pElement) {
    const IInstance* pInstance = pElement ? pElement->QueryObject<IInstance>() : nullptr;
    return pInstance ? pInstance->GetAssociatedPlaneId() : ElementId();
}

// An empty result stands both for a value that is not kept and for one kept as empty text.
std::wstring IInstance::GetInstanceValueText(const UniIdentity& uid) const {
    auto it = m_values.find(uid);
    return it == m_values.end() ? std::wstring() : it->second;
}

// Stores the text directly, without consulting definitions, formulas or bindings and without
// moving the instance for an offset. SetParameter is the call that makes those checks.
bool IInstance::SetInstanceValueText(const UniIdentity& uid, const std::wstring& text) {
    if (!uid.IsValid()) return false;
    return ModifyFields([&] { m_values[uid] = text; });
}


// The own values that really differ from the type's, keyed by parameter name as the type's values
// are, so that FamilyTypeGraphics::Get can lay them over these. An empty map means that the
// instance uses the type's shared shape.
std::map<std::wstring, std::wstring> IInstance::GetValuesReplacingType() const {
    std::map<std::wstring, std::wstring> replacing;
    // Most instances keep no value of their own: they cost nothing here.
    const IFamily* pFamily = m_values.empty() ? nullptr : GetFamily();
    const FamilyType* pType = pFamily ? GetFamilyType() : nullptr;
    if (!pType) return replacing;
    for (const FamilyParameterDefinition* p : pFamily->GetParameterDefinitions()) {
        auto it = p->IsInstance() ? m_values.find(p->GetParameterUid()) : m_values.end();
        if (it == m_values.end()) continue;
        // Compared as the definition reads them, so "800" and "800.0" are one value.
        const std::wstring own = p->MakeParameter(it->second)->GetValueText();
        auto typedIt = pType->GetParameterValues().find(p->GetName());
        // A type may hold no value for a parameter; the definition's own then counts as the
        // type's.
        const std::wstring& typedText = typedIt == pType->GetParameterValues().end() ? p->GetValueText() : typedIt->second;
        const std::wstring typed = p->MakeParameter(typedText)->GetValueText();
        // With a type at "800", an own "900" is listed and an own "800" is not, which spares the
        // cache an entry of its own for it. The text is passed on as kept, not as reformatted.
        if (own != typed) replacing[p->GetName()] = it->second;
    }
    return replacing;
}

// The instance has one placement point, at index 0; other indices give a default vector.
Vector3d IInstance::GetPoint(int index) const { return index == 0 ? m_coordinate.GetOrigin() : Vector3d(); }

// Gives the shape in the instance's local coordinates, with the instance's id on it. The result
// belongs to the instance and may be replaced by a later call, so callers clone what they change
// or keep.
const IGraphicsElementShape* IInstance::GetBaseGraphicsElementShape() const {
    // A wall draws its box from its own values; other instances their type's model.
    const bool wall = ProjectUtils::IsWall(this);
    std::shared_ptr<const IGraphicsElementShape> pTypeShape =
        wall ? nullptr : FamilyTypeGraphics::Get(GetFamily(), GetFamilyType(), GetValuesReplacingType());
    // Comparing pointers is enough, because the cache hands out the same shape until it builds a
    // new one, and m_pTypeShape keeps the old one alive so its address cannot be reused. A wall
    // has no type shape to compare, so its values are compared instead.
    if (m_pBaseShape && m_pTypeShape == pTypeShape && m_pBaseShape->GetElementId() == GetElementId() &&
        (!wall || m_shapeValues == m_values))
        return m_pBaseShape.get();
    std::shared_ptr<IGraphicsElementShape> pShape(IGraphicsElementShape::Create().ReleaseOwnership());
    if (wall) pTypeShape = std::shared_ptr<const IGraphicsElementShape>(ProjectUtils::MakeWallShape(*this).ReleaseOwnership());
    // The children are cloned because other instances of the type share the original. Without a
    // type shape the result is an empty shape and not null, which lets GetElementModelShape clone
    // it untested.
    if (pTypeShape)
        for (const IGraphicsNode* pChild : pTypeShape->GetChildren()) pShape->AddChild(pChild->Clone());
    // For a wall the lookup above yields null on the next call, so null must be stored here;
    // keeping the wall's shape would fail the comparison and rebuild on each call.
    if (wall) pTypeShape.reset();
    m_shapeValues = m_values;
    pShape->SetElementId(GetElementId());
    m_pBaseShape = pShape;
    // The world copy was made from the old base and has to go with it.
    m_pWorldShape.reset();
    m_pTypeShape = pTypeShape;
    return m_pBaseShape.get();
}

bool IInstance::PlaceReference(IGraphicsNodeReference& reference) const {
    if (reference.GetElementId() != GetElementId() || reference.GetGraphicsNodeIdPath().empty()) return false;
    const IGraphicsElementShape* pBase = GetBaseGraphicsElementShape();
    const IGraphicsNode* pNode = pBase ? pBase->FindNodeByIdPath(reference.GetGraphicsNodeIdPath()) : nullptr;
    if (!pNode) return false;
    // A clone, because the flip below would otherwise change the cached base shape.
    OwnerPtr<IGraphicsNode> opLocal = pNode->Clone();
    // The reference gets a local node plus a frame, and the frame cannot carry the mirroring. It
    // is therefore worked into the node, by the same negation of Z as in GetTransformMatrix.
    if (m_mirrored) {
        Matrix4d flip;
        flip.Set(2, 2, -1);
        if (!opLocal->Transform(flip)) return false;
    }
    reference.SetPlacedIntersectGraphicsNode(std::move(opLocal), m_coordinate);
    return true;
}

const IGraphicsElementShape* IInstance::GetElementModelShape() const {
    // Must come before the test below: when the base is rebuilt this call drops m_pWorldShape, and
    // a test made earlier would return the outdated copy.
    const IGraphicsElementShape* pBase = GetBaseGraphicsElementShape();
    const Coordinate3d& cs = m_coordinate;
    if (m_pWorldShape && m_pWorldShape->GetElementId() == GetElementId() &&
        m_shapeCoordinate.GetOrigin() == cs.GetOrigin() && m_shapeCoordinate.GetX() == cs.GetX() &&
        m_shapeCoordinate.GetY() == cs.GetY())
        return m_pWorldShape.get();
    // The transform is applied to a copy, so the base stays in local coordinates and can serve
    // again when the instance moves.
    OwnerPtr<IGraphicsNode> opCopy = pBase->Clone();
    std::shared_ptr<IGraphicsElementShape> pShape(
        static_cast<IGraphicsElementShape*>(opCopy.ReleaseOwnership()));
    pShape->Transform(GetTransformMatrix());
    m_pWorldShape = pShape;
    m_shapeCoordinate = cs;
    return m_pWorldShape.get();
}

std::vector<ElementId> IInstance::GetReferencedIds() const {
    // m_planeId is reported just while m_hasPlane is set; invalid ids are put in freely here and
    // taken out by ValidElementIds.
    std::vector<ElementId> ids{m_familyId, m_typeId, m_hostId, m_hasPlane ? m_planeId : ElementId()};
    m_bindings.AppendSourceIds(ids);
    return ValidElementIds(ids);
}

bool IInstance::IsDeletedWithReferencedElement(const ElementId& id) const {
    if (id == m_familyId || id == m_typeId) return true;
    // A hosting element (a wall) takes its instances along; a plane only carries them.
    return id == m_hostId && !(m_hasPlane && id == m_planeId);
}

std::wstring IInstance::DescribeMissingReference(const ElementId& id) const {
    if (id == m_familyId) return L"实例“" + GetName() + L"”的族不存在。";
    if (id == m_typeId) return L"实例“" + GetName() + L"”的类型不存在。";
    // Tested before the host is assumed, since plane and host are often the same id and the
    // message should then name the plane.
    if (m_hasPlane && id == m_planeId) return L"实例“" + GetName() + L"”的关联平面不存在。";
    return L"实例“" + GetName() + L"”的主体不存在。";
}

void IInstance::Regenerate() {
    // Bindings come first because one may set the bottom offset, and the origin below has to
    // follow the offset that results.
    UpdateBindings();
    if (!m_hasPlane || !m_planeId.IsValid()) return;
    Coordinate3d plane;
    if (!PlaneOf(GetDocument(), m_planeId, plane)) return;
    const double distance = SignedDistance(plane, m_coordinate.GetOrigin());
    // The tolerance keeps rounding differences from modifying the instance on each regeneration.
    if (std::fabs(distance - m_offset) < 1e-9) return;
    // The plane has moved and the kept offset wins. With offset 200 and a level raised from 0 to
    // 300, the origin at 200 measures -100, so it moves by 200 - (-100) = 300 to 500.
    SetPosition(m_coordinate.GetOrigin() + plane.GetZ() * (m_offset - distance));
}

void IInstance::WriteFields(pugi::xml_node& node) const {
    WriteId(node, "family", m_familyId);
    WriteId(node, "type", m_typeId);
    WriteId(node, "host", m_hostId);
    // Origin, X and Y are enough to rebuild the frame on reading, so Z is not written.
    WriteVector(node, "origin", m_coordinate.GetOrigin());
    WriteVector(node, "xAxis", m_coordinate.GetX());
    WriteVector(node, "yAxis", m_coordinate.GetY());
    WriteBool(node, "hasPlane", m_hasPlane);
    WriteId(node, "plane", m_planeId);
    WriteDouble(node, "offset", m_offset);
    // Written only when set, so instances of older files keep their text.
    if (m_mirrored) WriteBool(node, "mirrored", m_mirrored);
    m_bindings.Write(node);
    for (const auto& value : m_values) {
        pugi::xml_node child = node.append_child("Value");
        WriteIdentity(child, "uid", value.first);
        WriteText(child, "text", value.second);
    }
}

bool IInstance::ReadFields(const Reader& node) {
    Vector3d origin;
    Vector3d x = Vector3d::UnitX();
    Vector3d y = Vector3d::UnitY();
    if (!ReadId(node, "family", m_familyId) || !ReadId(node, "type", m_typeId) || !ReadId(node, "host", m_hostId) ||
        !ReadVector(node, "origin", origin) || !ReadVector(node, "xAxis", x) || !ReadVector(node, "yAxis", y) ||
        !ReadBool(node, "hasPlane", m_hasPlane) || !ReadId(node, "plane", m_planeId) ||
        !ReadDouble(node, "offset", m_offset))
        return false;
    // Reset first, because WriteFields leaves the attribute out for an instance that is not
    // mirrored, and a value from before would otherwise survive the read.
    m_mirrored = false;
    if (!ReadBool(node, "mirrored", m_mirrored) || !m_bindings.Read(node)) return false;
    // Zero or parallel axes span no frame, so the element is rejected before the frame is built.
    // Some fields have been overwritten by then.
    if (x.Cross(y).IsZero()) return false;
    m_coordinate = Coordinate3d(origin, x, y);
    m_values.clear();
    for (pugi::xml_node child : node.Node().children("Value")) {
        const Reader value(child);
        UniIdentity uid;
        std::wstring text;
        if (!ReadIdentity(value, "uid", uid) || !ReadText(value, "text", text) || !uid.IsValid()) return false;
        // When an identity occurs twice, the later text replaces the earlier one.
        m_values[uid] = text;
    }
    return true;
}

// Creation.

OwnerPtr<IOnePointInstanceInput> IOnePointInstanceInput::Create(IDocument* pDocument, const ElementId& hostId,
                                                                const ElementId& familyId, const std::wstring& typeName) {
    // Records the request; whether host, family and type exist is checked by CreateByOnePoint.
    if (!pDocument) return nullptr;
    OwnerPtr<IOnePointInstanceInput> op = NewOwnerPtr<IOnePointInstanceInput>();
    op->m_pDocument = pDocument;
    op->m_hostId = hostId;
    op->m_familyId = familyId;
    op->m_typeName = typeName;
    return op;
}

// The host decides the frame: none gives the world axes, a plane gives its own axes and an
// association, another instance gives that instance's axes. Other elements are refused. The two
// flags have no effect.
IInstance* IInstance::CreateByOnePoint(const IOnePointInstanceInput* pInput, bool, bool) {
    if (!pInput || !pInput->GetDocument()) return nullptr;
    IDocument* pDocument = pInput->GetDocument();
    InstanceType* pType = TypeOf(pDocument, pInput->GetFamilyId(), pInput->GetFamilyTypeName());
    if (!pType) return nullptr;
    const ElementId& hostId = pInput->GetHostElementId();
    Vector3d position = pInput->HasPosition() ? pInput->GetPosition() : Vector3d();
    if (!hostId.IsValid()) return AddInstance(pDocument, *pType, Coordinate3d(position, Vector3d::UnitX(), Vector3d::UnitY()), hostId);

    const IElement* pHost = pDocument->GetElement(hostId);
    if (!pHost) {
        DBG_WARN(L"实例的主体不存在：" + std::to_wstring(hostId.AsInt64()), kAuthor, kDate);
        return nullptr;
    }
    Coordinate3d plane;
    if (PlaneOf(pDocument, hostId, plane)) {
        // Without a given position the world origin is projected onto the plane: for a horizontal
        // plane at 3000 that is (0, 0, 3000).
        if (!pInput->HasPosition()) position = plane.ProjectOntoXYPlane(Vector3d());
        IInstance* pInstance = AddInstance(pDocument, *pType, Coordinate3d(position, plane.GetX(), plane.GetY()), hostId);
        // A given position is not projected, so a point 500 above the plane keeps its height and
        // TakePlane records an offset of 500.
        return pInstance && pInstance->TakePlane(hostId) ? pInstance : nullptr;
    }
    if (const IInstance* pHostInstance = pHost->QueryObject<IInstance>()) {
        // In the host along its own X axis, upright.
        const Coordinate3d& hostCs = pHostInstance->GetCoordinateSystem();
        if (!pInput->HasPosition()) position = hostCs.GetOrigin();
        // Hosted by an instance, it gets no associated plane, so Regenerate does not move it.
        return AddInstance(pDocument, *pType, Coordinate3d(position, hostCs.GetX(), hostCs.GetY()), hostId);
    }
    DBG_WARN(L"这个元素不能作实例的主体：" + std::to_wstring(hostId.AsInt64()), kAuthor, kDate);
    return nullptr;
}

IInstance* CreateInstanceUtility::CreateInstanceByOnePoint(IDocument* pDocument, const ElementId& planeId,
                                                           const Coordinate3d& cs, const Vector3d& point,
                                                           const ElementId& familyId, const std::wstring& typeName,
                                                           const ElementId& hostId, double angle, bool, int, bool, bool) {
    if (!pDocument) return nullptr;
    InstanceType* pType = TypeOf(pDocument, familyId, typeName);
    if (!pType) return nullptr;
    Coordinate3d plane;
    // An invalid planeId means no plane and passes; a valid id that is not a plane is an error.
    // The checks on ids and numbers come before AddInstance, so a refusal there adds nothing.
    if (planeId.IsValid() && !PlaneOf(pDocument, planeId, plane)) {
        DBG_WARN(L"实例的关联平面不是平面：" + std::to_wstring(planeId.AsInt64()), kAuthor, kDate);
        return nullptr;
    }
    if (hostId.IsValid() && !pDocument->GetElement(hostId)) {
        DBG_WARN(L"实例的主体不存在：" + std::to_wstring(hostId.AsInt64()), kAuthor, kDate);
        return nullptr;
    }
    if (!point.IsFinite() || !std::isfinite(angle)) return nullptr;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // Turns both axes by the angle about the frame's Z. At a quarter turn c is 0 and s is 1, so
    // the new X is the old Y and the new Y is the negated old X. The frame's own origin is not
    // used; point gives the position.
    const Vector3d x = cs.GetX() * c + cs.GetY() * s;
    const Vector3d y = cs.GetY() * c - cs.GetX() * s;
    // Without a host the plane takes that role too. IsDeletedWithReferencedElement recognises the
    // case, and the instance then outlives the plane.
    IInstance* pInstance = AddInstance(pDocument, *pType, Coordinate3d(point, x, y), hostId.IsValid() ? hostId : planeId);
    if (!pInstance) return nullptr;
    if (planeId.IsValid() && !pInstance->TakePlane(planeId)) return nullptr;
    return pInstance;
}

IInstance* CreateInstanceUtility::CreateFamilyInstance(IDocument* pDocument, InstanceType* pType, bool, int, bool) {
    // The type must belong to this very document, because the instance refers to it by id. The new
    // instance sits at the default frame with no host; the caller places it.
    if (!pDocument || !pType || pType->GetDocument() != pDocument) return nullptr;
    return AddInstance(pDocument, *pType, Coordinate3d(), ElementId());
}

bool CreateInstanceUtility::CreatePointBasedPositionHelper(IInstance* pInstance, const ElementId& hostId,
                                                           const Vector3d& xDirection, const Vector3d& yDirection,
                                                           const Vector3d& origin, const ElementId& planeId) {
    // Unusable arguments throw here instead of giving null or false as in the other creation
    // calls; false is returned when one of the setters refuses the change.
    if (!pInstance || !pInstance->GetDocument()) throw ImportException(L"没有要放置的轮廓族实例");
    if (pInstance->GetCategoryUid() != BuiltInCategoryUniIdentities::BICU_PROFILE)
        throw ImportException(L"实例 " + std::to_wstring(pInstance->GetElementId().AsInt64()) + L" 不是轮廓族的实例");
    if (!xDirection.IsFinite() || !yDirection.IsFinite() || !origin.IsFinite() || xDirection.IsZero() ||
        yDirection.IsZero() || Vector3dUtils::IsParallel(xDirection, yDirection))
        throw ImportException(L"轮廓族实例的放置方向无效");
    IDocument* pDocument = pInstance->GetDocument();
    if ((hostId.IsValid() && !pDocument->GetElement(hostId)) || (planeId.IsValid() && !pDocument->GetElement(planeId)))
        throw ImportException(L"轮廓族实例的主体或平面不存在");
    const Vector3d x = xDirection.Normalized();
    // Takes the part of Y along X away, so the axes end up at right angles: X (1, 0, 0) with Y (1,
    // 1, 0) gives (0, 1, 0). The parallel check above ensures that something is left to normalize.
    const Vector3d y = (yDirection - x * yDirection.Dot(x)).Normalized();
    if (!pInstance->SetCoordinateSystem(Coordinate3d(origin, x, y))) return false;
    if (hostId.IsValid() && !pInstance->SetHostElementId(hostId)) return false;
    // SetAssociatedPlaneId requires an instance that already has a plane; for one without, a valid
    // planeId gives false after the frame and host have been set.
    return !planeId.IsValid() || pInstance->SetAssociatedPlaneId(planeId);
}

IInstance* CreateInstanceUtility::CreateFamilyInstance(InstanceType* pType, bool flag1, int option, bool flag2) {
    return pType ? CreateFamilyInstance(pType->GetDocument(), pType, flag1, option, flag2) : nullptr;
}

InstanceType* CreateInstanceUtility::CreateOrGetType(IDocument* pDocument, const ElementId& familyId,
                                                     const std::wstring& typeName) {
    IFamily* pFamily = FamilyOf(pDocument, familyId);
    if (!pFamily) return nullptr;
    if (InstanceType* pType = pFamily->FindInstanceTypeByName(typeName)) return pType;
    // An instance type is made when first asked for, from the family type of the same name, so
    // this lookup can modify the document. Null when the family has neither.
    const FamilyType* pFamilyType = pFamily->GetFamilyTypeByName(typeName);
    if (!pFamilyType) return nullptr;
    InstanceType* pType = pDocument->AddElementOf(NewOwnerPtr<InstanceType>());
    if (!pType) return nullptr;
    pType->SetName(typeName);
    pType->SetFamilyId(familyId);
    pType->SetFamilyTypeId(pFamilyType->GetElementId());
    return pType;
}

// Type graphics.

void FamilyTypeGraphics::SetBuilder(Builder builder) { s_builder = builder; }

int FamilyTypeGraphics::GetBuildCount() { return s_buildCount; }

void FamilyTypeGraphics::SetProfileRule(ProfileRule rule) { s_profileRule = rule; }

// Without a rule set, no element counts as profile geometry.
bool FamilyTypeGraphics::IsProfileGeometry(IDocument& document, const IElement& element) {
    return s_profileRule && s_profileRule(document, element);
}

std::shared_ptr<const IGraphicsElementShape> FamilyTypeGraphics::Get(const IFamily* pFamily, const FamilyType* pType) {
    return Get(pFamily, pType, {});
}

// The shape returned is shared by the instances drawn at the same values, so a caller clones it
// before changing it. Null when the family has no model data, there is no type or document, or no
// builder is set.
std::shared_ptr<const IGraphicsElementShape> FamilyTypeGraphics::Get(const IFamily* pFamily, const FamilyType* pType,
                                                                     const std::map<std::wstring, std::wstring>& replaced) {
    const auto* pRecord = pFamily ? pFamily->QueryObject<FamilyConfigElement>() : nullptr;
    IDocument* pDocument = pFamily ? pFamily->GetDocument() : nullptr;
    if (!pRecord || !pType || !pDocument || !s_builder || pRecord->GetModelData().empty()) return nullptr;
    auto* pCache = dynamic_cast<TypeGraphicsCache*>(pDocument->GetService(kCacheKey));
    // The cache is made on first use and handed to the document, so shapes of different documents
    // do not mix.
    if (!pCache)
        pCache = static_cast<TypeGraphicsCache*>(
            pDocument->SetService(kCacheKey, OwnerPtr<IDocumentService>(new TypeGraphicsCache())));
    std::map<std::wstring, std::wstring> values = pType->GetParameterValues();
    for (const auto& value : replaced) values[value.first] = value.second;
    // Replacements that change nothing lead to the type's own entry and not to a second one.
    const bool own = values == pType->GetParameterValues();
    // Clears the whole map, and just when a new key would go beyond the limit: with 256 kept, a
    // known key is still served and a new one empties the map first. Shapes still held by
    // instances live on through their shared pointers.
    if (!own && pCache->replaced.size() >= TypeGraphicsCache::kReplacedKept &&
        !pCache->replaced.count({pType->GetElementId(), replaced}))
        pCache->replaced.clear();
    // A missing key creates an empty entry whose built flag is false, so the test below goes on to
    // build it.
    TypeGraphicsCache::Entry& entry =
        own ? pCache->entries[pType->GetElementId()] : pCache->replaced[{pType->GetElementId(), replaced}];
    const std::shared_ptr<const std::string> pData = pRecord->GetSharedModelData();
    std::vector<std::wstring> formulas = FormulasOf(*pFamily);
    // Model data is compared by pointer, which is cheap for large models; values and formulas are
    // compared by content.
    if (entry.built && entry.pModelData == pData && entry.values == values && entry.formulas == formulas)
        return entry.pShape;
    // The builder gets the merged values, because pType alone would give the type's own.
    OwnerPtr<IGraphicsElementShape> opShape = s_builder(*pFamily, *pType, values);
    ++s_buildCount;
    entry.built = true;
    entry.pModelData = pData;
    entry.values = std::move(values);
    entry.formulas = std::move(formulas);
    entry.pShape = std::shared_ptr<const IGraphicsElementShape>(opShape.ReleaseOwnership());
    return entry.pShape;
}

}  // namespace vexa
