/*
 * Turns the parameter records of a package into definitions and values of the host family. A
 * converter reads the record, maps its "bp" name to a host id, may replace that id according to
 * the parameter's name, and then either adds a definition, sets a value or writes a measured
 * length. The type name decides both the storage of a definition and how its value text is parsed.
 * Definitions come into being while the first family type is handled and later types only look
 * them up, so the first type has to run before the others.
 */
#include "import/foundation/parameter/IParameterConverter.h"

#include <cmath>
#include <unordered_map>

#include "AddinCommon.h"
#include "import/ImportXml.h"
#include "import/helper/FoundationHelper.h"
#include "tfam/FamilyTemplates.h"

using namespace vexa;

namespace foundation {
namespace parameter {

namespace {

using tfam::FamilyParameterType;

// A name mapped to InvalidUid is known but has no host counterpart, so its parameter is handled as
// an ordinary one under its own name. That differs from a name absent from the table, whose
// parameter is dropped. Several names share one id: "DOOR_HEIGHT" and "GENERIC_HEIGHT" both reach
// the same built-in parameter.
const std::unordered_map<std::wstring, UniIdentity>& BuiltInNameMap() {
    static const std::unordered_map<std::wstring, UniIdentity> s_map = {
        {L"FURNITURE_HEIGHT", GetParamDef_DoorOrWindowHeightBuiltInParameter()},
        {L"FAMILY_HEIGHT_PARAM", GetParamDef_DoorOrWindowHeightBuiltInParameter()},
        {L"WINDOW_HEIGHT", GetParamDef_DoorOrWindowHeightBuiltInParameter()},
        {L"DOOR_HEIGHT", GetParamDef_DoorOrWindowHeightBuiltInParameter()},
        {L"GENERIC_HEIGHT", GetParamDef_DoorOrWindowHeightBuiltInParameter()},
        {L"FURNITURE_WIDTH", GetParamDef_DoorOrWindowWidthBuiltInParameter()},
        {L"FAMILY_WIDTH_PARAM", GetParamDef_DoorOrWindowWidthBuiltInParameter()},
        {L"DOOR_WIDTH", GetParamDef_DoorOrWindowWidthBuiltInParameter()},
        {L"WINDOW_WIDTH", GetParamDef_DoorOrWindowWidthBuiltInParameter()},
        {L"DOOR_THICKNESS", UniIdentity::InvalidUid},
        {L"GENERIC_THICKNESS", UniIdentity::InvalidUid},
        {L"FAMILY_THICKNESS_PARAM", UniIdentity::InvalidUid},
        {L"RBS_FAMILY_CONTENT_OFFSET_WIDTH", UniIdentity::InvalidUid},
        {L"RBS_FAMILY_CONTENT_OFFSET_HEIGHT", UniIdentity::InvalidUid},
        {L"FAMILY_ROUGH_HEIGHT_PARAM", UniIdentity::InvalidUid},
        {L"FAMILY_ROUGH_WIDTH_PARAM", UniIdentity::InvalidUid},
        {L"INSTANCE_LENGTH_PARAM", GetParamDef_LineFamilyLengthBuiltInParameter()},
        {L"FAMILY_LINE_LENGTH_PARAM", GetParamDef_LineFamilyLengthBuiltInParameter()},
        {L"FAMILY_WPB_DEFAULT_ELEVATION", GetParamDef_LineFamilyLengthBuiltInParameter()},
        {L"INVALID", UniIdentity::InvalidUid},
    };
    return s_map;
}

// Volume and mass have no kind of their own here and are kept as plain numbers. A type name that
// is not listed makes the lookup fail, and the parameter is then neither added nor set.
const std::unordered_map<std::wstring, FamilyParameterType>& ParameterTypeMap() {
    static const std::unordered_map<std::wstring, FamilyParameterType> s_map = {
        {L"Length", FamilyParameterType::Length}, {L"Angle", FamilyParameterType::Angle},
        {L"Number", FamilyParameterType::Number}, {L"Volume", FamilyParameterType::Number},
        {L"Mass", FamilyParameterType::Number},   {L"Integer", FamilyParameterType::Integer},
        {L"YesNo", FamilyParameterType::YesNo},   {L"Text", FamilyParameterType::Text},
        {L"Material", FamilyParameterType::Material},
    };
    return s_map;
}

// The value text as the parameter's kind holds it; null for a kind that takes no value (materials).
OwnerPtr<IParameterValueStorage> ParseValue(FamilyParameterType type, const std::wstring& value) {
    switch (type) {
        case FamilyParameterType::Length:
        case FamilyParameterType::Angle:
        case FamilyParameterType::Number: return NewOwnerPtr<ParameterValueDouble>(importXml::Double(value));
        case FamilyParameterType::Integer:
            return NewOwnerPtr<ParameterValueInt>(static_cast<int32_t>(importXml::Int64(value)));
        case FamilyParameterType::YesNo: return NewOwnerPtr<ParameterValueBool>(StringUtil::ToBool(value));
        case FamilyParameterType::Text: return NewOwnerPtr<ParameterValueString>(value);
        default: return nullptr;
    }
}

// The storage type of the value, not the kind of the parameter, picks the setter. A value with a
// storage type other than these three is not written.
void SetValue(tfam::FamFamilyManager* pManager, const tfam::FamParameterDefinition* pDefinition,
              const IParameterValueStorage& value) {
    switch (value.GetStorageType()) {
        case ParameterStorageType::Double: pManager->SetParameterValueAsDouble(pDefinition, value.GetValueAsDouble()); break;
        case ParameterStorageType::Int: pManager->SetParameterValueAsInteger(pDefinition, value.GetValueAsInt()); break;
        case ParameterStorageType::String: pManager->SetParameterValueAsString(pDefinition, value.GetValueAsString()); break;
        default: break;
    }
}

// Serves both as the starting value of a type lookup and as the kind handed over with built-in
// definitions.
const FamilyParameterType kLengthType = FamilyParameterType::Length;
const ParameterProcessType kImportedProcessType = static_cast<ParameterProcessType>(3);

}  // namespace

ParameterAttributes ParameterAttributes::Read(const pugi::xml_node& parameter) {
    using importXml::Text;
    // The texts are passed by position, so their order must stay in step with the members of
    // ParameterAttributes.
    return {Text(parameter, "name"), Text(parameter, "value"), Text(parameter, "pg"), Text(parameter, "pt"),
            Text(parameter, "isIns"), Text(parameter, "bp"),   Text(parameter, "st")};
}

// True means that the name is in the table, not that the id is valid: "DOOR_THICKNESS" returns
// true with an invalid id. Callers have to test the id itself before they treat the parameter as
// built-in. On false, uid keeps its old value.
bool ParameterConverterBase::GetBuiltInParameterUid(const std::wstring& bp, UniIdentity& uid) {
    const auto it = BuiltInNameMap().find(bp);
    if (it == BuiltInNameMap().end()) {
        ImportUtility::WriteImportLogLine(StringUtil::FormatWString(L"[族] 有内建参数 名字:%s还未建立映射", bp));
        return false;
    }
    uid = it->second;
    return true;
}

bool ParameterConverterBase::GetParameterTypeInfo(const std::wstring& typeName, FamilyParameterType& type,
                                                  ParameterStorageType& storage, UniIdentity& unit,
                                                  UniIdentity& parameterType) {
    // All outputs are set before the lookup, so they hold defined values even when the type name
    // is unknown.
    type = kLengthType;
    storage = ParameterStorageType::Invalid;
    unit = GetUnitUid_None();
    parameterType = GetParameterTypeId_Invalid();
    const auto it = ParameterTypeMap().find(typeName);
    if (it == ParameterTypeMap().end()) return false;
    type = it->second;
    // The family library completes the storage, unit and parameter type for the kind, and its
    // verdict becomes the result.
    return tfam::FamFamilyManager::GetFamilyParameterDefinition(type, storage, unit, parameterType);
}

void ParameterConverterBase::AddParameter(IDocument* pDocument, tfam::FamFamilyManager* pFamilyManager,
                                          const UniIdentity& builtInUid, const std::wstring& typeName,
                                          const std::wstring& name, const std::wstring& value, bool isInstance,
                                          bool secondFlag, const std::wstring& text) {
    FamilyParameterType type;
    ParameterStorageType storage;
    UniIdentity unit, parameterType;
    if (!pFamilyManager || !GetParameterTypeInfo(typeName, type, storage, unit, parameterType)) return;
    tfam::FamParameterDefinition* pDefinition = nullptr;
    // The exporter's second flag has no counterpart in the family library: the parameter stays visible.
    (void)secondFlag;
    // The ordinary definition is made before the value is parsed, because a material yields no
    // value storage. A "Material" parameter thus gets its definition here and leaves at the null
    // check below; with the steps swapped it would be lost.
    if (!builtInUid.IsValid())
        pDefinition = pFamilyManager->AddFamilyParameterDefinition(name, type, storage, unit, parameterType, isInstance,
                                                                   true, text);
    OwnerPtr<IParameterValueStorage> opValue = ParseValue(type, value);
    if (!opValue) return;
    // A built-in parameter receives its value together with its definition. The storage is moved
    // away in that call, so the branch must return before the setter below could dereference it.
    if (builtInUid.IsValid()) {
        tfam::FamTemplateUtility::AddBuiltInParameterDefination(pDocument, std::move(opValue), builtInUid, isInstance,
                                                                secondFlag, text, kImportedProcessType, kLengthType);
        return;
    }
    if (pDefinition) SetValue(pFamilyManager, pDefinition, *opValue);
}

// The counterpart of AddParameter for later family types. It finds the definition by id when the
// id is valid and by name otherwise, and it adds nothing: a definition that is not there leaves
// the value unwritten.
void ParameterConverterBase::SetParameterValue(tfam::FamFamilyManager* pFamilyManager, const UniIdentity& builtInUid,
                                               const std::wstring& typeName, const std::wstring& name,
                                               const std::wstring& value) {
    FamilyParameterType type;
    ParameterStorageType storage;
    UniIdentity unit, parameterType;
    if (!pFamilyManager || !GetParameterTypeInfo(typeName, type, storage, unit, parameterType)) return;
    const tfam::FamParameterDefinition* pDefinition = builtInUid.IsValid()
                                                          ? pFamilyManager->GetParameterDefinition(builtInUid)
                                                          : pFamilyManager->GetParameterDefinition(name);
    // A material passes this test but still changes nothing, as its text parses to no storage.
    if (!pDefinition) return;
    if (OwnerPtr<IParameterValueStorage> opValue = ParseValue(type, value)) SetValue(pFamilyManager, pDefinition, *opValue);
}

void ParameterConverterBase::SetOrAddBuiltInLengthParameter(IDocument* pDocument, tfam::FamFamilyManager* pFamilyManager,
                                                            const UniIdentity& builtInUid, double value) {
    // Callers pass 0 when a size could not be measured, and such a value must not overwrite what
    // the family already has. The negated comparison also turns away negative sizes and NaN.
    if (!builtInUid.IsValid() || !(value > Constants::DOUBLE_EPS) || !pFamilyManager) return;
    if (const tfam::FamParameterDefinition* pDefinition = pFamilyManager->GetParameterDefinition(builtInUid)) {
        pFamilyManager->SetParameterValueAsDouble(pDefinition, value);
        return;
    }
    // Reached only when the family has no definition for the id yet. It is added as a type
    // parameter, with isInstance false, and carries the value with it.
    tfam::FamTemplateUtility::AddBuiltInParameterDefination(pDocument, NewOwnerPtr<ParameterValueDouble>(value),
                                                            builtInUid, false, false, std::wstring(),
                                                            kImportedProcessType, kLengthType);
}

// False means that the "bp" name is not in the table, which has been logged by then; the caller
// drops the record. Members of prepared other than the attributes are not filled in that case.
bool ParameterConverterBase::Prepare(const pugi::xml_node& parameter, Prepared& prepared) {
    prepared.attributes = ParameterAttributes::Read(parameter);
    if (!GetBuiltInParameterUid(prepared.attributes.bp, prepared.uid)) return false;
    prepared.isInstance = StringUtil::ToBool(prepared.attributes.isIns);
    return true;
}

// The first family type creates the definition along with its value, and the later ones only set
// theirs. If the definition was not created in that first pass, the later values find no target
// and are skipped.
void ParameterConverterBase::AddOrSet(IDocument* pDocument, tfam::FamFamilyManager* pFamilyManager,
                                      const UniIdentity& uid, const ParameterAttributes& attributes, bool isInstance,
                                      bool isFirstType) {
    if (isFirstType)
        AddParameter(pDocument, pFamilyManager, uid, attributes.pt, attributes.name, attributes.value, isInstance, false,
                     std::wstring());
    else
        SetParameterValue(pFamilyManager, uid, attributes.pt, attributes.name, attributes.value);
}

// Applies no category rule: the mapped id and the texts of the record are used as they are.
void GenericParameterConverter::Do(IDocument* pDocument, pugi::xml_node, helper::FoundationHelper*,
                                   tfam::FamFamilyManager* pFamilyManager, ParameterChecker*,
                                   const pugi::xml_node& parameter, bool isFirstType) {
    Prepared p;
    if (!Prepare(parameter, p)) return;
    AddOrSet(pDocument, pFamilyManager, p.uid, p.attributes, p.isInstance, isFirstType);
}

void BeamParameterConverter::Do(IDocument* pDocument, pugi::xml_node, helper::FoundationHelper* pHelper,
                                tfam::FamFamilyManager* pFamilyManager, ParameterChecker*,
                                const pugi::xml_node& parameter, bool isFirstType) {
    Prepared p;
    if (!Prepare(parameter, p)) return;
    // A parameter named "l" or "长度", in either case of the letter, is treated as the built-in
    // length whatever its "bp" name maps to. This comes after Prepare, so a record with an unknown
    // "bp" name is dropped even if it is called "l". Without a helper the size is 0 and the family
    // keeps its own length.
    if (StrICmp(p.attributes.name, L"l") == 0 || StrICmp(p.attributes.name, L"长度") == 0)
        p.uid = GetParamDef_LineFamilyLengthBuiltInParameter();
    // Every type takes the measured sizes; the XML value is not used.
    if (p.uid == GetParamDef_LineFamilyLengthBuiltInParameter())
        SetOrAddBuiltInLengthParameter(pDocument, pFamilyManager, p.uid, pHelper ? pHelper->GetBeamLength() : 0);
    else if (p.uid == GetParamDef_RectSectionWidthBuiltInParameter())
        SetOrAddBuiltInLengthParameter(pDocument, pFamilyManager, p.uid, pHelper ? pHelper->GetBeamWidth() : 0);
    else if (p.uid == GetParamDef_RectSectionHeightBuiltInParameter())
        SetOrAddBuiltInLengthParameter(pDocument, pFamilyManager, p.uid, pHelper ? pHelper->GetBeamHeight() : 0);
    else
        AddOrSet(pDocument, pFamilyManager, p.uid, p.attributes, p.isInstance, isFirstType);
}

void ColumnParameterConverter::Do(IDocument* pDocument, pugi::xml_node root, helper::FoundationHelper*,
                                  tfam::FamFamilyManager* pFamilyManager, ParameterChecker*,
                                  const pugi::xml_node& parameter, bool isFirstType) {
    Prepared p;
    if (!Prepare(parameter, p)) return;
    // The section sizes are recognised by name, ignoring case, and the id found through "bp" is
    // replaced. A parameter "b" that came with an invalid id therefore becomes the built-in
    // section width instead of an ordinary parameter.
    if (StrICmp(p.attributes.name, L"b") == 0 || StrICmp(p.attributes.name, L"宽度") == 0)
        p.uid = GetParamDef_RectSectionWidthBuiltInParameter();
    else if (StrICmp(p.attributes.name, L"h") == 0 || StrICmp(p.attributes.name, L"深度") == 0)
        p.uid = GetParamDef_RectSectionHeightBuiltInParameter();
    if (p.uid != GetParamDef_ColumnHeightBuiltInParameter()) {
        // The template's own definition is reused: only its value is set.
        const bool exists = p.uid.IsValid() && pFamilyManager && pFamilyManager->GetParameterDefinition(p.uid);
        // Three cases meet here. A later type only sets its value; a first type whose built-in
        // definition exists does the same; a first type without one adds it. An ordinary parameter
        // has an invalid id, so exists is false and the first type adds it by name.
        if (!isFirstType || exists)
            SetParameterValue(pFamilyManager, p.uid, p.attributes.pt, p.attributes.name, p.attributes.value);
        else
            AddParameter(pDocument, pFamilyManager, p.uid, p.attributes.pt, p.attributes.name, p.attributes.value,
                         p.isInstance, false, std::wstring());
        return;
    }
    const pugi::xml_node rootElement = root.child("InterOpToTRAX");
    UI_WARN_AND_RETURN_VOID_UNLESS(rootElement, L"rootNode为空");
    double height = 0;
    const pugi::xml_node levels = rootElement.select_node("Levels").node();
    pugi::xml_node first, second;
    // Only the first two level elements in document order are kept; further ones are ignored.
    importXml::ForEachElement(levels, [&](const pugi::xml_node& level) {
        if (!first)
            first = level;
        else if (!second)
            second = level;
    });
    // The absolute difference makes the order of the two levels irrelevant: elevations of -500 and
    // 3000 give 3500 either way. With fewer than two levels the height stays 0, and the call below
    // then writes nothing.
    if (first && second) height = std::fabs(importXml::Double(second, "elevation") - importXml::Double(first, "elevation"));
    SetOrAddBuiltInLengthParameter(pDocument, pFamilyManager, p.uid, height);
}

void WindowParameterConverter::Do(IDocument* pDocument, pugi::xml_node, helper::FoundationHelper* pHelper,
                                  tfam::FamFamilyManager* pFamilyManager, ParameterChecker*,
                                  const pugi::xml_node& parameter, bool isFirstType) {
    Prepared p;
    if (!Prepare(parameter, p)) return;
    // For the sill height id the helper's default replaces the value in the record, for every
    // family type; a missing helper gives 0, which leaves the family unchanged.
    if (p.uid == GetParamDef_WindowSillHeightBuiltInParameter())
        SetOrAddBuiltInLengthParameter(pDocument, pFamilyManager, p.uid,
                                       pHelper ? pHelper->GetDefaultWindowSillHeight() : 0);
    else
        AddOrSet(pDocument, pFamilyManager, p.uid, p.attributes, p.isInstance, isFirstType);
}

void DuctFittingParameterConverter::Do(IDocument* pDocument, pugi::xml_node root, helper::FoundationHelper* pHelper,
                                       tfam::FamFamilyManager* pFamilyManager, ParameterChecker* pChecker,
                                       const pugi::xml_node& parameter, bool isFirstType) {
    const std::wstring kind = importXml::CategorySuffix(root.child("InterOpToTRAX"));
    // The category suffix of the root element acts as a gate: a fitting of another kind gets none
    // of its parameters, and nothing is logged. The comparison is exact, including case.
    if (kind != L"Elbow" && kind != L"Tee" && kind != L"Cross" && kind != L"Transition") return;
    // The four accepted kinds share one converter.
    DuctFittingParameter4ElbowConverter().Do(pDocument, root, pHelper, pFamilyManager, pChecker, parameter, isFirstType);
}

void DuctFittingParameter4ElbowConverter::Do(IDocument* pDocument, pugi::xml_node root, helper::FoundationHelper* pHelper,
                                             tfam::FamFamilyManager* pFamilyManager, ParameterChecker* pChecker,
                                             const pugi::xml_node& parameter, bool isFirstType) {
    // Elbow parameters follow the generic rules, so a change to the generic converter reaches all
    // duct fittings let through above.
    GenericParameterConverter().Do(pDocument, root, pHelper, pFamilyManager, pChecker, parameter, isFirstType);
}

void ParameterConverterFactoryBase::Convert(IDocument* pDocument, pugi::xml_node root, helper::FoundationHelper* pHelper,
                                            tfam::FamFamilyManager* pFamilyManager, ParameterChecker* pChecker,
                                            const pugi::xml_node& parameter, bool isFirstType) {
    // A new converter is created for each parameter, so it cannot carry state from one record to
    // the next. A factory that returns null causes the record to be skipped.
    OwnerPtr<IParameterConverter> opConverter = Create();
    if (opConverter) opConverter->Do(pDocument, root, pHelper, pFamilyManager, pChecker, parameter, isFirstType);
}

}  // namespace parameter
}  // namespace foundation
