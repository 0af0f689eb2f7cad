/*
 * Describes parameters, turns their values into text and back, and ties them to one another by
 * bindings. Definitions come from two sources: a fixed built-in table with negative ids, and the
 * FamilyParameterDefinition elements of a document, whose element id is the definition id.
 * ParameterDefinitionLibrary searches both. From a definition an IParameter is made, a detached
 * copy of the value that takes effect once it is handed to SetParameter or SetFamilyParameter.
 * Family and instance types keep values as text, while a ParameterizedElement keeps doubles in its
 * own fields. UpdateBindings copies the value of a source definition into the bound target.
 */
#include "vexa/Parameters.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <pugixml.hpp>

#include "vexa/Document.h"
#include "vexa/ModelElements.h"

namespace vexa {

using namespace ElementXml;

namespace {

// Storing and finding the library service must use the same key, otherwise each request would
// attach another library to the document.
const char* const kLibraryKey = "vexa::ParameterDefinitionLibrary";

struct BuiltIn {
    const wchar_t* name;
    ParameterStorageType storage;
    // A function rather than a ready identity, so the table needs no UniIdentity at start-up; the
    // identity is made when a definition is first built from the row.
    UniIdentity (*unit)();
};

// The position of a row is its meaning: it selects the key in BuiltInUid, gives the id and is
// hard-coded in the GetParamDef functions. Bindings are saved with these ids, so moving or
// inserting a row in the middle would make saved bindings name another parameter. New rows belong
// at the end, together with a key.
const BuiltIn kBuiltIns[] = {
    {L"长度", ParameterStorageType::Double, GetUnitUid_Length},
    {L"宽度", ParameterStorageType::Double, GetUnitUid_Length},
    {L"高度", ParameterStorageType::Double, GetUnitUid_Length},
    {L"厚度", ParameterStorageType::Double, GetUnitUid_Length},
    {L"放置类型", ParameterStorageType::Int, GetUnitUid_None},
    {L"坐标系", ParameterStorageType::String, GetUnitUid_None},
    {L"窗台高度", ParameterStorageType::Double, GetUnitUid_Length},
    {L"墙高", ParameterStorageType::Double, GetUnitUid_Length},
    {L"截面宽度", ParameterStorageType::Double, GetUnitUid_Length},
    {L"截面高度", ParameterStorageType::Double, GetUnitUid_Length},
    {L"柱高度", ParameterStorageType::Double, GetUnitUid_Length},
    {L"关联平面", ParameterStorageType::Int, GetUnitUid_None},
    {L"底部偏移", ParameterStorageType::Double, GetUnitUid_Length},
    {L"拉伸起点", ParameterStorageType::Double, GetUnitUid_Length},
    {L"拉伸终点", ParameterStorageType::Double, GetUnitUid_Length},
    {L"融合起点", ParameterStorageType::Double, GetUnitUid_Length},
    {L"融合终点", ParameterStorageType::Double, GetUnitUid_Length},
    {L"起始角度", ParameterStorageType::Double, GetUnitUid_Angle},
    {L"结束角度", ParameterStorageType::Double, GetUnitUid_Angle},
    {L"连接件角度", ParameterStorageType::Double, GetUnitUid_Angle},
    {L"连接件半径", ParameterStorageType::Double, GetUnitUid_Length},
    {L"连接件直径", ParameterStorageType::Double, GetUnitUid_Length},
    {L"桥架连接件宽度", ParameterStorageType::Double, GetUnitUid_Length},
    {L"桥架连接件高度", ParameterStorageType::Double, GetUnitUid_Length},
    {L"桥架连接件角度", ParameterStorageType::Double, GetUnitUid_Angle},
    {L"风管连接件宽度", ParameterStorageType::Double, GetUnitUid_Length},
    {L"风管连接件高度", ParameterStorageType::Double, GetUnitUid_Length},
    {L"风管连接件椭圆长轴", ParameterStorageType::Double, GetUnitUid_Length},
    {L"风管连接件椭圆短轴", ParameterStorageType::Double, GetUnitUid_Length},
};

// Built-in definitions take the ids below this one, in table order.
constexpr int kFirstBuiltInId = -100;

// The index is used unchecked and must lie within the table. The keys, not the displayed names,
// make the identity, so a name in kBuiltIns can change without changing the uid.
UniIdentity BuiltInUid(size_t index) {
    static const wchar_t* const kKeys[] = {L"PD_LineFamilyLength", L"PD_DoorOrWindowWidth", L"PD_DoorOrWindowHeight",
                                           L"PD_WallThickness",     L"PD_InstancePlacementType",
                                           L"PD_CoordinateSystem",  L"PD_WindowSillHeight",
                                           L"PD_WallHeight",        L"PD_RectSectionWidth",
                                           L"PD_RectSectionHeight", L"PD_ColumnHeight",
                                           L"PD_AssociatedPlane",   L"PD_BottomOffset",
                                           L"PD_ExtrusionStartOffset", L"PD_ExtrusionEndOffset",
                                           L"PD_BlendStartOffset",  L"PD_BlendEndOffset",
                                           L"PD_RevolutionStartAngle", L"PD_RevolutionEndAngle",
                                           L"PD_MEPConnectorAngle", L"PD_MEPConnectorRadius",
                                           L"PD_MEPConnectorDiameter", L"PD_CableTrayConnectorWidth",
                                           L"PD_CableTrayConnectorHeight", L"PD_CableTrayConnectorAngle",
                                           L"PD_VentilatingPipeConnectorShapWidth",
                                           L"PD_VentilatingPipeConnectorShapHeight",
                                           L"PD_VentilatingPipeConnectorEllipseXAxis",
                                           L"PD_VentilatingPipeConnectorEllipseYAxis"};
    // Catches a row added to one table and not to the other. It compares the lengths only, so two
    // swapped keys would still compile.
    static_assert(sizeof kKeys / sizeof kKeys[0] == sizeof kBuiltIns / sizeof kBuiltIns[0], "one key per built-in");
    return UniIdentity::CreateBuiltIn(kKeys[index]);
}

// Ids count downwards from the first one: index 0 gets -100, index 5 gets -105 and the last row,
// index 28, gets -128. Being negative, they cannot collide with the element ids that family
// definitions use.
ParameterDefinition BuiltInDefinition(size_t index) {
    const BuiltIn& b = kBuiltIns[index];
    return ParameterDefinition(b.name, kFirstBuiltInId - static_cast<int>(index), BuiltInUid(index), b.storage, b.unit());
}

// Wraps the library so that the document can hold it as a service.
class LibraryService : public IDocumentService {
public:
    ParameterDefinitionLibrary library;
};

// Negative ids belong to built-ins and are turned away before the document is asked. An id that
// names an element of another class also gives null, through the dynamic_cast.
FamilyParameterDefinition* DefinitionOfId(const IDocument* pDocument, int id) {
    if (!pDocument || id < 0) return nullptr;
    return dynamic_cast<FamilyParameterDefinition*>(pDocument->GetElement(ElementId(id)));
}

// A linear search over the whole document that takes the first match, whichever family it belongs
// to. Callers that need a certain family check GetFamilyId afterwards or search through
// DefinitionsOfFamily.
FamilyParameterDefinition* DefinitionOfUid(const IDocument* pDocument, const UniIdentity& uid) {
    if (!pDocument || !uid.IsValid()) return nullptr;
    for (FamilyParameterDefinition* p : pDocument->GetElementsOf<FamilyParameterDefinition>())
        if (p->GetParameterUid() == uid) return p;
    return nullptr;
}

// The definitions of one family of the document (its own for an invalid id), by id.
std::vector<FamilyParameterDefinition*> DefinitionsOfFamily(const IDocument* pDocument, const ElementId& familyId) {
    std::vector<FamilyParameterDefinition*> found;
    if (!pDocument) return found;
    for (FamilyParameterDefinition* p : pDocument->GetElementsOf<FamilyParameterDefinition>())
        if (p->GetFamilyId() == familyId) found.push_back(p);
    return found;
}

// Without a format or precision, to_chars writes the fewest digits that read back as exactly the
// same double, and ignores the locale. So 0.1 becomes 0.1, and equal texts can stand for equal
// values. The longest such text has 24 characters, which fits the buffer.
std::wstring ShortestText(double v) {
    char buffer[32];
    const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::wstring(buffer, r.ptr);
}

bool IsAngle(const UniIdentity& unit) { return unit == GetUnitUid_Angle(); }

}  // namespace

// Made once: every value text of a definition asks for its unit.
UniIdentity GetUnitUid_Length() {
    // The static is initialized once, on the first call, so it is ready even if that call comes
    // from another file's static initialization.
    static const UniIdentity s_uid = UniIdentity::CreateBuiltIn(L"Unit_Length");
    return s_uid;
}
UniIdentity GetUnitUid_Angle() {
    static const UniIdentity s_uid = UniIdentity::CreateBuiltIn(L"Unit_Angle");
    return s_uid;
}
UniIdentity GetUnitUid_None() {
    static const UniIdentity s_uid = UniIdentity::CreateBuiltIn(L"Unit_None");
    return s_uid;
}
// Stands for no type at all; it is the shared invalid identity, so IsValid is the way to test for
// it.
UniIdentity GetParameterTypeId_Invalid() { return UniIdentity::InvalidUid; }

// The numbers here and in the later run of these functions are row positions in kBuiltIns. Row 0
// is the length, row 5 the coordinate system that GetParameterValueStorage treats specially.
UniIdentity GetParamDef_LineFamilyLengthBuiltInParameter() { return BuiltInUid(0); }
UniIdentity GetParamDef_DoorOrWindowWidthBuiltInParameter() { return BuiltInUid(1); }
UniIdentity GetParamDef_DoorOrWindowHeightBuiltInParameter() { return BuiltInUid(2); }
UniIdentity GetParamDef_WallThicknessBuiltInParameter() { return BuiltInUid(3); }
UniIdentity GetParamDef_InstancePlacementTypeBuiltInParamter() { return BuiltInUid(4); }
UniIdentity GetParamDef_CoordinateSystemBuiltInParameter() { return BuiltInUid(5); }
UniIdentity GetParamDef_WindowSillHeightBuiltInParameter() { return BuiltInUid(6); }
UniIdentity GetParamDef_WallHeightBuiltInParameter() { return BuiltInUid(7); }

namespace CoordinateListText {

// Nine numbers per system, in the order origin, X axis, Y axis, joined by commas, with semicolons
// between systems. The default axes at the origin give 0,0,0,1,0,0,0,1,0. The third axis is not
// written, and Parse relies on this same order.
std::wstring Format(const std::vector<Coordinate3d>& systems) {
    std::vector<std::wstring> parts;
    for (const Coordinate3d& cs : systems) {
        std::vector<std::wstring> numbers;
        for (const Vector3d* p : {&cs.GetOrigin(), &cs.GetX(), &cs.GetY()})
            for (double v : {p->X(), p->Y(), p->Z()}) numbers.push_back(ShortestText(v));
        parts.push_back(StringUtil::Join(numbers, L","));
    }
    return StringUtil::Join(parts, L";");
}

// Reads what Format writes. Blank text is a valid empty list. The result is collected apart and
// moved out at the end, so on failure the caller's list keeps its former content.
bool Parse(const std::wstring& text, std::vector<Coordinate3d>& systems) {
    std::vector<Coordinate3d> found;
    if (!StringUtil::Trim(text).empty()) {
        for (const std::wstring& part : StringUtil::SplitString(text, L";", true)) {
            const std::vector<std::wstring> numbers = StringUtil::SplitString(part, L",", true);
            if (numbers.size() != 9) return false;
            double v[9];
            // Text that parses to infinity or NaN is refused too, because such a number would
            // spoil the axis checks and the normalizing below.
            for (size_t i = 0; i < 9; ++i)
                if (!StringUtil::TryParseDouble(StringUtil::Trim(numbers[i]), v[i]) || !std::isfinite(v[i])) return false;
            const Vector3d x(v[3], v[4], v[5]);
            const Vector3d y(v[6], v[7], v[8]);
            // Two axes span a system only if neither is zero and they are not parallel: X 1,0,0
            // with Y 2,0,0 has a zero cross product and is refused. They need not be
            // perpendicular, so Y 1,1,0 passes this check.
            if (x.IsZero() || y.IsZero() || x.Cross(y).IsZero()) return false;
            found.emplace_back(Vector3d(v[0], v[1], v[2]), x.Normalized(), y.Normalized());
        }
    }
    systems = std::move(found);
    return true;
}

}  // namespace CoordinateListText

// The result of Parse is dropped on purpose of the signature: malformed text, like a parameter
// that is not a string, comes back as an empty list and cannot be told apart from one.
std::vector<Coordinate3d> IParameter::GetValueAsCoordinate() const {
    std::vector<Coordinate3d> systems;
    if (m_storage == ParameterStorageType::String) CoordinateListText::Parse(m_string, systems);
    return systems;
}

// Gives the raw number without regard to a unit, unlike IParameter::GetValueText. A right angle
// held in radians reads 1.5707963267948966 here and 90 there.
std::wstring ParameterValueDouble::GetValueAsString() const { return ShortestText(m_value); }

std::wstring ParameterValueCurveByPoints::GetValueAsString() const { return CoordinateListText::Format(m_value); }

bool IParameter::IsValidParameter(const IParameter* pParameter) {
    return pParameter && pParameter->m_uid.IsValid() && pParameter->m_storage != ParameterStorageType::Invalid;
}

// The caller owns the returned copy; changing it does not touch this parameter until it is passed
// to SetParameterValueStorage. Null means an invalid parameter.
OwnerPtr<IParameterValueStorage> IParameter::GetParameterValueStorage() const {
    if (!IsValidParameter(this)) return nullptr;
    // Must come before the switch: this parameter is stored as a string, and the String case would
    // hand out the bare text instead of coordinate systems.
    if (m_uid == GetParamDef_CoordinateSystemBuiltInParameter())
        return NewOwnerPtr<ParameterValueCurveByPoints>(GetValueAsCoordinate());
    switch (m_storage) {
        case ParameterStorageType::Int: return NewOwnerPtr<ParameterValueInt>(m_int);
        case ParameterStorageType::Double: return NewOwnerPtr<ParameterValueDouble>(m_double);
        case ParameterStorageType::String: return NewOwnerPtr<ParameterValueString>(m_string);
        default: return nullptr;
    }
}

// Nothing is converted between storage types: an int value offered to a double parameter is
// refused and the old value stays.
bool IParameter::SetParameterValueStorage(const IParameterValueStorage& value) {
    if (value.GetStorageType() != m_storage) return false;
    switch (m_storage) {
        case ParameterStorageType::Int: m_int = value.GetValueAsInt(); return true;
        case ParameterStorageType::Double: m_double = value.GetValueAsDouble(); return true;
        case ParameterStorageType::String: m_string = value.GetValueAsString(); return true;
        default: return false;
    }
}

// The outcome of the parse is not reported. The variable starts at 0, so that is the answer
// whenever ParseDouble leaves it unwritten.
double ParameterValueString::GetValueAsDouble() const {
    double value = 0;
    StringUtil::ParseDouble(m_value, value);
    return value;
}

// Continues with rows 8 to 28 of the same table, so the last function here must match its last
// row.
UniIdentity GetParamDef_RectSectionWidthBuiltInParameter() { return BuiltInUid(8); }
UniIdentity GetParamDef_RectSectionHeightBuiltInParameter() { return BuiltInUid(9); }
UniIdentity GetParamDef_ColumnHeightBuiltInParameter() { return BuiltInUid(10); }
UniIdentity GetParamDef_AssociatedPlaneBuiltInParameter() { return BuiltInUid(11); }
UniIdentity GetParamDef_BottomOffsetBuiltInParameter() { return BuiltInUid(12); }
UniIdentity GetParamDef_ExtrusionStartOffsetBuiltInParameter() { return BuiltInUid(13); }
UniIdentity GetParamDef_ExtrusionEndOffsetBuiltInParameter() { return BuiltInUid(14); }
UniIdentity GetParamDef_BlendStartOffsetBuiltInParameter() { return BuiltInUid(15); }
UniIdentity GetParamDef_BlendEndOffsetBuiltInParameter() { return BuiltInUid(16); }
UniIdentity GetParamDef_RevolutionStartAngleBuiltInParameter() { return BuiltInUid(17); }
UniIdentity GetParamDef_RevolutionEndAngleBuiltInParameter() { return BuiltInUid(18); }
UniIdentity GetParamDef_MEPConnectorAngleBuiltInParameter() { return BuiltInUid(19); }
UniIdentity GetParamDef_MEPConnectorRadiusBuiltInParameter() { return BuiltInUid(20); }
UniIdentity GetParamDef_MEPConnectorDiameterBuiltInParameter() { return BuiltInUid(21); }
UniIdentity GetParamDef_CableTrayConnectorWidthBuiltInParameter() { return BuiltInUid(22); }
UniIdentity GetParamDef_CableTrayConnectorHeightBuiltInParameter() { return BuiltInUid(23); }
UniIdentity GetParamDef_CableTrayConnectorAngleBuiltInParameter() { return BuiltInUid(24); }
UniIdentity GetParamDef_VentilatingPipeConnectorShapWidthBuiltInParameter() { return BuiltInUid(25); }
UniIdentity GetParamDef_VentilatingPipeConnectorShapHeightBuiltInParameter() { return BuiltInUid(26); }
UniIdentity GetParamDef_VentilatingPipeConnectorEllipseXAxisBuiltInParameter() { return BuiltInUid(27); }
UniIdentity GetParamDef_VentilatingPipeConnectorEllipseYAxisBuiltInParameter() { return BuiltInUid(28); }

// Being well formed is not enough: the uid must also be found in the document or among the
// built-ins. A definition whose element has been deleted therefore fails here, though it still
// holds its name and id.
bool ParameterDefinition::IsValidParameterDefinition(const IDocument* pDocument) const {
    if (!IsValid() || !pDocument) return false;
    ParameterDefinitionLibrary* pLibrary =
        ParameterDefinitionLibrary::GetParameterDefinitionLibrary(const_cast<IDocument*>(pDocument));
    return pLibrary && pLibrary->GetParameterDefinitionByUidEX(m_uid).IsValid();
}

// The library is made on the first request and then reused. The returned pointer refers into the
// service held by the document, so callers must not delete it or keep it beyond that service.
ParameterDefinitionLibrary* ParameterDefinitionLibrary::GetParameterDefinitionLibrary(IDocument* pDocument) {
    if (!pDocument) return nullptr;
    auto* pService = dynamic_cast<LibraryService*>(pDocument->GetService(kLibraryKey));
    if (!pService)
        pService = static_cast<LibraryService*>(
            pDocument->SetService(kLibraryKey, OwnerPtr<IDocumentService>(new LibraryService())));
    // Set on each request, for a new service and a found one alike, because the lookups read
    // definitions through this pointer.
    pService->library.m_pDocument = pDocument;
    return &pService->library;
}

// Builds the whole list anew on each call, and the lookups below do so per query; a caller with
// many lookups does better to keep the result.
std::vector<ParameterDefinition> ParameterDefinitionLibrary::GetBuiltInParameterDefinitions() {
    std::vector<ParameterDefinition> all;
    for (size_t i = 0; i < sizeof kBuiltIns / sizeof kBuiltIns[0]; ++i) all.push_back(BuiltInDefinition(i));
    return all;
}

// Elements of the document are searched before the built-in table, so a family definition carrying
// a built-in uid would hide the built-in one. A miss gives an invalid definition, which callers
// test with IsValid.
ParameterDefinition ParameterDefinitionLibrary::GetParameterDefinitionByUidEX(const UniIdentity& uid) const {
    if (const FamilyParameterDefinition* p = DefinitionOfUid(m_pDocument, uid)) return p->GetParameterDefinition();
    for (const ParameterDefinition& d : GetBuiltInParameterDefinitions())
        if (d.GetUid() == uid) return d;
    return ParameterDefinition::CreateInvalidParameterDefinition();
}

// The sign of the id decides the source: 250 can only match an element of the document, while -103
// skips the document and finds the wall thickness in the table.
ParameterDefinition ParameterDefinitionLibrary::GetParameterDefinitionById(int id) const {
    if (const FamilyParameterDefinition* p = DefinitionOfId(m_pDocument, id)) return p->GetParameterDefinition();
    for (const ParameterDefinition& d : GetBuiltInParameterDefinitions())
        if (d.GetId() == id) return d;
    return ParameterDefinition::CreateInvalidParameterDefinition();
}

// The same lookup as GetParameterDefinitionByUidEX, but the caller gets an owned copy, and a miss
// is null instead of an invalid definition.
OwnerPtr<ParameterDefinition> ParameterDefinitionLibrary::GetParameterDefinitionByUid(const UniIdentity& uid) const {
    ParameterDefinition d = GetParameterDefinitionByUidEX(uid);
    return d.IsValid() ? NdbObjectCopyUtils::EmplaceCopyObject(d) : nullptr;
}

// A miss is not signalled separately; the answer is then the id of the invalid definition.
int ParameterDefinitionLibrary::GetParameterDefinitionIdByUid(const UniIdentity& uid) const {
    return GetParameterDefinitionByUidEX(uid).GetId();
}

UniIdentity ParameterDefinitionLibrary::GetParameterDefinitionUidById(int id) const {
    return GetParameterDefinitionById(id).GetUid();
}

// Family parameter definitions as definitions.

UniIdentity FamilyParameterDefinition::GetParameterUid() const {
    if (m_uid.IsValid()) return m_uid;
    // Older files kept no uid: the family's own names are unique, a loaded family's prefixed by it.
    const std::wstring owner = m_familyId.IsValid() ? std::to_wstring(m_familyId.AsInt64()) + L"/" : L"";
    // For a parameter W the hashed name is FamilyParameter:W in the family's own document and
    // FamilyParameter:42/W when it belongs to the loaded family 42. Without the prefix, two loaded
    // families with a parameter of the same name would share a uid. Since the name goes in,
    // renaming such a definition changes its uid.
    return UniIdentity(GuidUtils::FromName(L"FamilyParameter:" + owner + GetName()), GetName());
}

// Yes/no shares the integer storage, so the kind cannot be told from the storage alone; KindOf
// needs its extra flag for this reason.
ParameterStorageType FamilyParameterDefinition::GetStorageType() const {
    switch (m_kind) {
        case FamilyParameterKind_Text: return ParameterStorageType::String;
        case FamilyParameterKind_YesNo:
        case FamilyParameterKind_Integer: return ParameterStorageType::Int;
        case FamilyParameterKind_Length:
        case FamilyParameterKind_Angle:
        case FamilyParameterKind_Number: return ParameterStorageType::Double;
        default: return ParameterStorageType::Invalid;
    }
}

UniIdentity FamilyParameterDefinition::GetUnitTypeId() const {
    if (m_kind == FamilyParameterKind_Length) return GetUnitUid_Length();
    if (m_kind == FamilyParameterKind_Angle) return GetUnitUid_Angle();
    return GetUnitUid_None();
}

// The reverse of GetStorageType and GetUnitTypeId. A double with any unit other than length or
// angle becomes a plain number, and a storage type without a kind gives -1, which callers must
// check before using it as a kind.
int FamilyParameterDefinition::KindOf(ParameterStorageType storage, const UniIdentity& unit, bool isYesNo) {
    switch (storage) {
        case ParameterStorageType::String: return FamilyParameterKind_Text;
        case ParameterStorageType::Int: return isYesNo ? FamilyParameterKind_YesNo : FamilyParameterKind_Integer;
        case ParameterStorageType::Double:
            if (unit == GetUnitUid_Length()) return FamilyParameterKind_Length;
            if (unit == GetUnitUid_Angle()) return FamilyParameterKind_Angle;
            return FamilyParameterKind_Number;
        default: return -1;
    }
}

ParameterDefinition FamilyParameterDefinition::GetParameterDefinition() const {
    return ParameterDefinition(GetName(), GetParameterDefinitionId(), GetParameterUid(), GetStorageType(), GetUnitTypeId());
}

// The text is read as GetValueText writes it, so angles are expected in degrees. The result of
// SetValueText is not passed on: text that does not parse leaves the parameter at its initial
// value.
OwnerPtr<IParameter> FamilyParameterDefinition::MakeParameter(const std::wstring& valueText) const {
    OwnerPtr<IParameter> op = NewOwnerPtr<IParameter>(GetParameterDefinition(), !m_instance);
    op->SetDocument(GetDocument());
    op->SetIsUserVisible(m_visible);
    op->SetIsModifiable(!IsDeterminedByFormula());
    // A formula takes precedence over the stored process type, in step with the modifiable flag
    // set just before.
    op->SetParameterProcessType(IsDeterminedByFormula() ? ParameterProcessType::Formula
                                                        : static_cast<ParameterProcessType>(m_processType));
    op->SetValueText(valueText);
    return op;
}

// Parameters.

IParameter::IParameter(const ParameterDefinition& definition, bool isTypeParameter)
    : m_uid(definition.GetUid()), m_definitionId(definition.GetId()), m_storage(definition.GetStorageType()),
      m_unit(definition.GetUnitTypeId()), m_isTypeParameter(isTypeParameter) {}

// The text form in which values are saved and compared. SetValueText is its counterpart, and the
// two must change together, in particular the conversion between radians in memory and degrees in
// text.
std::wstring IParameter::GetValueText() const {
    switch (m_storage) {
        case ParameterStorageType::Int: return std::to_wstring(m_int);
        case ParameterStorageType::String: return m_string;
        case ParameterStorageType::Double: {
            if (!IsAngle(m_unit)) return ShortestText(m_double);
            // Degrees rounded well below any tolerance, so that 90 reads back as 90.
            const double degrees = std::round(m_double * 180 / Constants::MATH_PI * 1e10) / 1e10;
            // Rounding can leave a negative zero, which would be written as -0. An angle of -1e-13
            // radians is about -5.7e-12 degrees and rounds to -0; replacing it by 0 keeps its text
            // equal to that of a true zero.
            return ShortestText(degrees == 0 ? 0 : degrees);
        }
        default: return std::wstring();
    }
}

// The old value stays when the text does not fit the storage type. For an angle, 90 is stored as
// about 1.5708, while for a length 90 stays 90.
bool IParameter::SetValueText(const std::wstring& text) {
    switch (m_storage) {
        case ParameterStorageType::Int: {
            int64_t v = 0;
            if (!StringUtil::TryParseInt64(text, v)) return false;
            m_int = v;
            return true;
        }
        case ParameterStorageType::String: m_string = text; return true;
        case ParameterStorageType::Double: {
            double v = 0;
            // Infinity and NaN are refused even where the parser accepts them.
            if (!StringUtil::TryParseDouble(text, v) || !std::isfinite(v)) return false;
            m_double = IsAngle(m_unit) ? v * Constants::MATH_PI / 180 : v;
            return true;
        }
        default: return false;
    }
}

// The document is set after the copy, since the assignment brings over the state of the source
// parameter, which may belong to another document. A null source leaves a default parameter.
Parameter::Parameter(IDocument* pDocument, const IParameter* pParameter) {
    if (pParameter) static_cast<IParameter&>(*this) = *pParameter;
    SetDocument(pDocument);
}

// Family types' parameters.

std::vector<FamilyParameterDefinition*> FamilyType::GetParameterDefinitions() const {
    return DefinitionsOfFamily(GetDocument(), m_familyId);
}

// One parameter per definition of the family, whether or not this type has a value for it. Values
// are keyed by name here, unlike in InstanceType, and a name without an entry falls back to the
// definition's default text.
std::vector<OwnerPtr<IParameter>> FamilyType::GetFamilyParametersDeprecated() const {
    std::vector<OwnerPtr<IParameter>> parameters;
    for (const FamilyParameterDefinition* pDefinition : GetParameterDefinitions()) {
        auto it = m_values.find(pDefinition->GetName());
        parameters.push_back(pDefinition->MakeParameter(it == m_values.end() ? pDefinition->GetValueText() : it->second));
    }
    return parameters;
}

OwnerPtr<IParameter> FamilyType::GetFamilyParameterById(int definitionId) const {
    // The list is a temporary that lives until the loop is left, so the match is moved out of it
    // and the others are destroyed. All parameters are built to find one.
    for (OwnerPtr<IParameter>& op : GetFamilyParametersDeprecated())
        if (op->GetParameterDefinitionId() == definitionId) return std::move(op);
    return nullptr;
}

// The type's own document is preferred, and the argument serves while the type is in none. The
// definition is looked up by id, then by uid, because an id from another document may be absent
// here or name something of another family.
bool FamilyType::SetFamilyParameter(IDocument* pDocument, const IParameter* pParameter) {
    if (!pParameter) return false;
    IDocument* pOwn = GetDocument() ? GetDocument() : pDocument;
    const FamilyParameterDefinition* pDefinition = DefinitionOfId(pOwn, pParameter->GetParameterDefinitionId());
    if (!pDefinition || pDefinition->GetFamilyId() != m_familyId)
        pDefinition = DefinitionOfUid(pOwn, pParameter->GetParameterDefinitionUid());
    if (!pDefinition || pDefinition->GetFamilyId() != m_familyId) return false;
    const std::wstring text = pParameter->GetValueText();
    // Equal text is not enough to stop: the type must already hold its own entry. Otherwise a
    // value that merely equals the default would not be recorded, and would follow later changes
    // of that default.
    if (GetFamilyParameter(pDefinition->GetName()) == text && m_values.count(pDefinition->GetName())) return true;
    SetFamilyParameter(pDefinition->GetName(), text);
    // Success is judged by reading the value back, which also covers the case that the setter kept
    // something else.
    return GetFamilyParameter(pDefinition->GetName()) == text;
}

// Instance types.

VEXA_REGISTER_ELEMENT_KIND(InstanceType);

InstanceType::InstanceType() : ElementOf(BuiltInCategoryUniIdentities::BICU_FAMILY_TYPE) {}

void InstanceType::SetFamilyId(const ElementId& id) { SetField(m_familyId, id); }

IFamily* InstanceType::GetFamily() const {
    IElement* pElement = GetDocument() ? GetDocument()->GetElement(m_familyId) : nullptr;
    return dynamic_cast<IFamily*>(pElement);
}
void InstanceType::SetFamilyTypeId(const ElementId& id) { SetField(m_typeId, id); }
void InstanceType::SetValueTexts(const std::map<UniIdentity, std::wstring>& values) { SetField(m_values, values); }

// Without a document the id cannot be checked and is returned as it is. With one, it must name a
// FamilyType, so a type that was deleted gives an empty list.
std::vector<ElementId> InstanceType::GetTypeElementIds() const {
    const IDocument* pDocument = GetDocument();
    if (!m_typeId.IsValid() || (pDocument && !dynamic_cast<FamilyType*>(pDocument->GetElement(m_typeId)))) return {};
    return {m_typeId};
}

// An existing definition of another family is treated as not found, so an instance type cannot get
// at parameters foreign to its family.
const FamilyParameterDefinition* InstanceType::FindDefinition(int id) const {
    const FamilyParameterDefinition* p = DefinitionOfId(GetDocument(), id);
    return p && p->GetFamilyId() == m_familyId ? p : nullptr;
}

// Searches within the family instead of using DefinitionOfUid, which might stop at a definition of
// another family.
const FamilyParameterDefinition* InstanceType::FindDefinition(const UniIdentity& uid) const {
    for (const FamilyParameterDefinition* p : DefinitionsOfFamily(GetDocument(), m_familyId))
        if (p->GetParameterUid() == uid) return p;
    return nullptr;
}

// The value is chosen in three steps: the entry written here, then that of the family type, then
// the definition's default. With a default of 800 and 900 in the type the parameter shows 900,
// until this instance type gets a value of its own.
OwnerPtr<IParameter> InstanceType::MakeParameter(const FamilyParameterDefinition& definition) const {
    auto it = m_values.find(definition.GetParameterUid());
    std::wstring text = definition.GetValueText();
    if (it != m_values.end()) {
        text = it->second;
    } else if (const auto* pType =
                   GetDocument() ? dynamic_cast<const FamilyType*>(GetDocument()->GetElement(m_typeId)) : nullptr) {
        // Until a value is written here, the type's own stands.
        const auto& values = pType->GetParameterValues();
        auto found = values.find(definition.GetName());
        if (found != values.end()) text = found->second;
    }
    OwnerPtr<IParameter> op = definition.MakeParameter(text);
    const bool bound = GetBinding(definition.GetParameterDefinitionId()) != nullptr;
    op->SetIsBoundParameter(bound);
    // Set after MakeParameter of the definition, so that a binding replaces the process type
    // chosen there.
    if (bound) op->SetParameterProcessType(ParameterProcessType::Binding);
    return op;
}

std::vector<OwnerPtr<IParameter>> InstanceType::GetAllParameters() const {
    std::vector<OwnerPtr<IParameter>> all;
    for (const FamilyParameterDefinition* p : DefinitionsOfFamily(GetDocument(), m_familyId)) all.push_back(MakeParameter(*p));
    return all;
}

OwnerPtr<IParameter> InstanceType::GetParameterByUid(const UniIdentity& uid) const {
    const FamilyParameterDefinition* p = FindDefinition(uid);
    return p ? MakeParameter(*p) : nullptr;
}

OwnerPtr<IParameter> InstanceType::GetParameterById(int definitionId) const {
    const FamilyParameterDefinition* p = FindDefinition(definitionId);
    return p ? MakeParameter(*p) : nullptr;
}

// Ids outside the family, formula results and bound parameters are all locked; SetParameter asks
// this unless it is forced.
bool InstanceType::IsParameterModifiable(int definitionId) const {
    const FamilyParameterDefinition* p = FindDefinition(definitionId);
    return p && !p->IsDeterminedByFormula() && !GetBinding(definitionId);
}

// The uid is tried first because it identifies the parameter across documents, and the id serves
// as fallback. Force passes over formulas and bindings, but not over a missing definition or a
// different storage type.
bool InstanceType::SetParameter(const IParameter* pParameter, bool force) {
    if (!pParameter) return false;
    const FamilyParameterDefinition* p = FindDefinition(pParameter->GetParameterDefinitionUid());
    if (!p) p = FindDefinition(pParameter->GetParameterDefinitionId());
    if (!p || p->GetStorageType() != pParameter->GetStorageType()) return false;
    if (!force && !IsParameterModifiable(p->GetParameterDefinitionId())) return false;
    const std::wstring text = pParameter->GetValueText();
    auto it = m_values.find(p->GetParameterUid());
    // Compared with this instance type's own entry, not with the value shown. Setting 900 while
    // the type also says 900 still writes an entry, and from then on changes of the type no longer
    // come through.
    if (it != m_values.end() && it->second == text) return true;
    return ModifyFields([&] { m_values[p->GetParameterUid()] = text; });
}

const IParameterBinding* InstanceType::GetBinding(int targetDefinitionId) const { return m_bindings.Find(targetDefinitionId); }

// One binding per target; an existing one has to go through ChangeBinding. The source is not
// examined here but in UpdateBindings. With updateNow the result covers all bindings, so false can
// come back although the new binding is in the list.
bool InstanceType::AddBinding(int targetDefinitionId, int sourceDefinitionId, const ElementId& sourceElementId,
                              bool updateNow) {
    if (GetBinding(targetDefinitionId) || !FindDefinition(targetDefinitionId)) return false;
    if (!ModifyFields([&] { m_bindings.Put({targetDefinitionId, sourceDefinitionId, sourceElementId}); })) return false;
    return !updateNow || UpdateBindings();
}

// Changes the link alone; the target keeps its old value until UpdateBindings runs. An identical
// binding succeeds without touching the element.
bool InstanceType::ChangeBinding(int targetDefinitionId, int sourceDefinitionId, const ElementId& sourceElementId) {
    if (!GetBinding(targetDefinitionId)) return false;
    const IParameterBinding changed(targetDefinitionId, sourceDefinitionId, sourceElementId);
    if (*GetBinding(targetDefinitionId) == changed) return true;
    return ModifyFields([&] { m_bindings.Put(changed); });
}

// The value copied last stays in m_values, so the parameter does not fall back to the type's
// value, but becomes an ordinary modifiable one if no formula determines it.
bool InstanceType::DeleteBinding(int targetDefinitionId) {
    if (!GetBinding(targetDefinitionId)) return false;
    return ModifyFields([&] { m_bindings.Remove(targetDefinitionId); });
}

// A binding that cannot be resolved is skipped and makes the result false, while the others are
// still brought up to date.
bool InstanceType::UpdateBindings() {
    bool all = true;
    for (const IParameterBinding binding : m_bindings.GetAll()) {
        const FamilyParameterDefinition* pTarget = FindDefinition(binding.GetTargetParameterDefinitionId());
        const FamilyParameterDefinition* pSource = DefinitionOfId(GetDocument(), binding.GetSourceParameterDefinitionId());
        const bool sourceElementThere = !binding.GetSourceElementId().IsValid() ||
                                        GetDocument()->GetElement(binding.GetSourceElementId()) != nullptr;
        // A source must be a definition of the document's own family, hence the invalid family id,
        // and of the same storage type as the target. A source element is optional, but one that
        // is named must exist.
        if (!pTarget || !pSource || pSource->GetFamilyId().IsValid() || !sourceElementThere ||
            pSource->GetStorageType() != pTarget->GetStorageType()) {
            all = false;
            continue;
        }
        // The detour through a parameter brings the text into its standard form: a default of 1.50
        // is parsed and written as 1.5. Otherwise the comparison below could see a change where
        // the number is the same.
        const std::wstring text = pSource->MakeParameter(pSource->GetValueText())->GetValueText();
        auto it = m_values.find(pTarget->GetParameterUid());
        // Skipping equal values keeps Regenerate from modifying the element on each run.
        if (it != m_values.end() && it->second == text) continue;
        if (!ModifyFields([&] { m_values[pTarget->GetParameterUid()] = text; })) all = false;
    }
    return all;
}

// Names the elements this one depends on, including the definitions used as binding sources. Unset
// ids may be among those collected, so the list goes through ValidElementIds last.
std::vector<ElementId> InstanceType::GetReferencedIds() const {
    std::vector<ElementId> ids{m_familyId, m_typeId};
    m_bindings.AppendSourceIds(ids);
    return ValidElementIds(ids);
}

void InstanceType::Regenerate() { UpdateBindings(); }

void InstanceType::WriteFields(pugi::xml_node& node) const {
    WriteId(node, "family", m_familyId);
    WriteId(node, "type", m_typeId);
    for (const auto& v : m_values) {
        pugi::xml_node child = node.append_child("Value");
        WriteText(child, "uid", v.first.GetGuidString());
        WriteText(child, "value", v.second);
    }
    m_bindings.Write(node);
}

// Values are cleared first, so nothing from before survives reading. On false the element may be
// partly filled and should not be used. If a uid occurs twice, the later value wins.
bool InstanceType::ReadFields(const ElementXml::Reader& node) {
    m_values.clear();
    if (!ReadId(node, "family", m_familyId) || !ReadId(node, "type", m_typeId)) return false;
    for (pugi::xml_node child : node.Node().children("Value")) {
        std::wstring uid;
        std::wstring value;
        if (!ReadText(child, "uid", uid) || !ReadText(child, "value", value)) return false;
        const UniIdentity identity = UniIdentity::FromGuidString(uid);
        if (!identity.IsValid()) return false;
        m_values[identity] = value;
    }
    return m_bindings.Read(node);
}

// ---- ParameterBindingList ----

const IParameterBinding* ParameterBindingList::Find(int targetDefinitionId) const {
    const int index = IndexOf(targetDefinitionId);
    return index < 0 ? nullptr : &m_bindings[index];
}

int ParameterBindingList::IndexOf(int targetDefinitionId) const {
    for (size_t i = 0; i < m_bindings.size(); ++i)
        if (m_bindings[i].GetTargetParameterDefinitionId() == targetDefinitionId) return static_cast<int>(i);
    return -1;
}

// Replaces an entry for the same target in place, which keeps one binding per target and leaves
// the order of the rest unchanged.
void ParameterBindingList::Put(const IParameterBinding& binding) {
    const int index = IndexOf(binding.GetTargetParameterDefinitionId());
    if (index < 0) m_bindings.push_back(binding);
    else m_bindings[index] = binding;
}

// An unknown target is ignored. Removing an entry shifts the indexes of those behind it.
void ParameterBindingList::Remove(int targetDefinitionId) {
    const int index = IndexOf(targetDefinitionId);
    if (index >= 0) m_bindings.erase(m_bindings.begin() + index);
}

void ParameterBindingList::AppendSourceIds(std::vector<ElementId>& ids) const {
    for (const IParameterBinding& b : m_bindings) {
        // A source id from 0 up is also the id of the defining element and counts as a reference.
        // A built-in id such as -100 has no element and is left out.
        if (b.GetSourceParameterDefinitionId() >= 0) ids.push_back(ElementId(b.GetSourceParameterDefinitionId()));
        ids.push_back(b.GetSourceElementId());
    }
}

void ParameterBindingList::Write(pugi::xml_node& node) const {
    for (const IParameterBinding& b : m_bindings) {
        pugi::xml_node child = node.append_child("Binding");
        WriteInt(child, "target", b.GetTargetParameterDefinitionId());
        WriteInt(child, "source", b.GetSourceParameterDefinitionId());
        WriteId(child, "element", b.GetSourceElementId());
    }
}

// The names must match those in Write. A missing or unreadable part ends the reading with false,
// and the bindings read up to then stay in the list.
bool ParameterBindingList::Read(const ElementXml::Reader& node) {
    m_bindings.clear();
    for (pugi::xml_node child : node.Node().children("Binding")) {
        int target = kInvalidParameterDefinitionId;
        int source = kInvalidParameterDefinitionId;
        ElementId element;
        if (!ReadInt(child, "target", target) || !ReadInt(child, "source", source) || !ReadId(child, "element", element))
            return false;
        m_bindings.emplace_back(target, source, element);
    }
    return true;
}

// The position within GetAllBindings, valid until the bindings change, or -1 for an unbound
// target.
int IParameterBindings::GetBindingIndex(int targetDefinitionId) const {
    const std::vector<IParameterBinding> all = GetAllBindings();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].GetTargetParameterDefinitionId() == targetDefinitionId) return static_cast<int>(i);
    return -1;
}

// ---- ParameterizedElement ----

ParameterDefinition ParameterizedElement::FieldDefinition(const UniIdentity& uid) const {
    const std::vector<UniIdentity> uids = GetFieldParameterUids();
    if (std::find(uids.begin(), uids.end(), uid) == uids.end()) return ParameterDefinition();
    for (const ParameterDefinition& d : ParameterDefinitionLibrary::GetBuiltInParameterDefinitions())
        if (d.GetUid() == uid) return d;
    return ParameterDefinition();
}

// Translates the id into a uid and asks the overload above, so both ways of naming a parameter
// obey the same list of fields.
ParameterDefinition ParameterizedElement::FieldDefinition(int definitionId) const {
    for (const ParameterDefinition& d : ParameterDefinitionLibrary::GetBuiltInParameterDefinitions())
        if (d.GetId() == definitionId) return FieldDefinition(d.GetUid());
    return ParameterDefinition();
}

// Accepts an invalid definition and answers null, which lets the getters pass on the result of
// FieldDefinition unchecked. Null also comes back when the class has no value for the field at
// present.
OwnerPtr<IParameter> ParameterizedElement::MakeParameter(const ParameterDefinition& definition) const {
    double value = 0;
    if (!definition.IsValid() || !GetFieldValue(definition.GetUid(), value)) return nullptr;
    OwnerPtr<IParameter> op = NewOwnerPtr<IParameter>(definition, false);
    op->SetDocument(GetDocument());
    op->SetValueAsDouble(value);
    if (GetBinding(definition.GetId())) {
        op->SetIsBoundParameter(true);
        op->SetIsModifiable(false);
        op->SetParameterProcessType(ParameterProcessType::Binding);
    }
    return op;
}

// Follows the order of GetFieldParameterUids and leaves out fields without a value, so the list
// can be shorter than that of the uids.
std::vector<OwnerPtr<IParameter>> ParameterizedElement::GetAllParameters() const {
    std::vector<OwnerPtr<IParameter>> all;
    for (const UniIdentity& uid : GetFieldParameterUids())
        if (OwnerPtr<IParameter> op = MakeParameter(FieldDefinition(uid))) all.push_back(std::move(op));
    return all;
}

OwnerPtr<IParameter> ParameterizedElement::GetParameterByUid(const UniIdentity& uid) const {
    return MakeParameter(FieldDefinition(uid));
}

OwnerPtr<IParameter> ParameterizedElement::GetParameterById(int definitionId) const {
    return MakeParameter(FieldDefinition(definitionId));
}

bool ParameterizedElement::IsParameterModifiable(int definitionId) const {
    return FieldDefinition(definitionId).IsValid() && !GetBinding(definitionId);
}

// The value goes straight into the field as a double. Force lets a bound field be written, but the
// next UpdateBindings puts the source's value back if it differs.
bool ParameterizedElement::SetParameter(const IParameter* pParameter, bool force) {
    if (!pParameter) return false;
    const ParameterDefinition definition = FieldDefinition(pParameter->GetParameterDefinitionUid());
    if (!definition.IsValid() || definition.GetStorageType() != pParameter->GetStorageType()) return false;
    if (!force && GetBinding(definition.GetId())) return false;
    return SetFieldValue(definition.GetUid(), pParameter->GetValueAsDouble());
}

const IParameterBinding* ParameterizedElement::GetBinding(int targetDefinitionId) const {
    return m_bindings.Find(targetDefinitionId);
}

bool ParameterizedElement::AddBinding(int targetDefinitionId, int sourceDefinitionId, const ElementId& sourceElementId,
                                      bool updateNow) {
    if (GetBinding(targetDefinitionId) || !FieldDefinition(targetDefinitionId).IsValid()) return false;
    const FamilyParameterDefinition* pSource = DefinitionOfId(GetDocument(), sourceDefinitionId);
    // Fields take doubles, so the source must be a double definition of the document's own family.
    // It is checked before the binding is stored, so a built-in id, being negative, is refused as
    // a source.
    if (!pSource || pSource->GetFamilyId().IsValid() || pSource->GetStorageType() != ParameterStorageType::Double)
        return false;
    if (!ModifyFields([&] { m_bindings.Put({targetDefinitionId, sourceDefinitionId, sourceElementId}); })) return false;
    return !updateNow || UpdateBindings();
}

bool ParameterizedElement::ChangeBinding(int targetDefinitionId, int sourceDefinitionId, const ElementId& sourceElementId) {
    if (!GetBinding(targetDefinitionId)) return false;
    const IParameterBinding changed(targetDefinitionId, sourceDefinitionId, sourceElementId);
    if (*GetBinding(targetDefinitionId) == changed) return true;
    return ModifyFields([&] { m_bindings.Put(changed); });
}

// The field keeps the value it was last given; only the link goes.
bool ParameterizedElement::DeleteBinding(int targetDefinitionId) {
    if (!GetBinding(targetDefinitionId)) return false;
    return ModifyFields([&] { m_bindings.Remove(targetDefinitionId); });
}

bool ParameterizedElement::UpdateBindings() {
    bool all = true;
    for (const IParameterBinding binding : m_bindings.GetAll()) {
        const ParameterDefinition target = FieldDefinition(binding.GetTargetParameterDefinitionId());
        const FamilyParameterDefinition* pSource = DefinitionOfId(GetDocument(), binding.GetSourceParameterDefinitionId());
        if (!target.IsValid() || !pSource || pSource->GetStorageType() != ParameterStorageType::Double) {
            all = false;
            continue;
        }
        const double value = pSource->MakeParameter(pSource->GetValueText())->GetValueAsDouble();
        double current = 0;
        // An exact comparison is right here, because the field was filled with this same double
        // and any real difference must be written. It spares SetFieldValue when nothing has
        // changed.
        if (GetFieldValue(target.GetUid(), current) && current == value) continue;
        if (!SetFieldValue(target.GetUid(), value)) all = false;
    }
    return all;
}

std::vector<ElementId> ParameterizedElement::GetReferencedIds() const {
    std::vector<ElementId> ids;
    m_bindings.AppendSourceIds(ids);
    return ValidElementIds(ids);
}

// Writes the bindings alone, so a derived class has to save its own fields and call this as well.
void ParameterizedElement::WriteFields(pugi::xml_node& node) const { m_bindings.Write(node); }

bool ParameterizedElement::ReadFields(const ElementXml::Reader& node) { return m_bindings.Read(node); }

}  // namespace vexa
