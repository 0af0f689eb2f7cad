// Parameters: definitions and their library, typed parameter values, the parameters of an element
// and the bindings that copy a family parameter's value into them, and the instance type each
// loaded family type has in the document that loaded it.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "vexa/Core.h"
#include "vexa/Element.h"
#include "vexa/Guid.h"

namespace vexa {

class IDocument;
class IFamily;
class IInstance;
class FamilyParameterDefinition;

enum class ParameterStorageType { Invalid = 0, Int = 4, Integer = 4, Double = 5, String = 6 };

// Who sets a parameter's value: the user, a formula, a binding; 3 marks a copy cut loose from a binding.
enum class ParameterProcessType { Normal = 0, Formula = 1, Binding = 2, Unlinked = 3 };

// Unit types: lengths in millimetres, angles in radians, plain numbers.
UniIdentity GetUnitUid_Length();
UniIdentity GetUnitUid_Angle();
UniIdentity GetUnitUid_None();
// The parameter type of a definition that names none.
UniIdentity GetParameterTypeId_Invalid();

// Definition ids: a family's own definitions and those of loaded families take their element's id;
// built-in definitions take negative ids.
constexpr int kInvalidParameterDefinitionId = -1;

/*! A parameter definition as a value: name, id, uid, storage and unit type. */
class ParameterDefinition {
public:
    ParameterDefinition() = default;
    ParameterDefinition(const std::wstring& name, int id, const UniIdentity& uid, ParameterStorageType storage,
                        const UniIdentity& unit)
        : m_name(name), m_id(id), m_uid(uid), m_storage(storage), m_unit(unit) {}
    static ParameterDefinition CreateInvalidParameterDefinition() { return ParameterDefinition(); }

    const std::wstring& GetName() const { return m_name; }
    int GetId() const { return m_id; }
    const UniIdentity& GetUid() const { return m_uid; }
    ParameterStorageType GetStorageType() const { return m_storage; }
    const UniIdentity& GetUnitTypeId() const { return m_unit; }
    bool IsValid() const { return m_uid.IsValid(); }
    // Valid and known to the document's library.
    bool IsValidParameterDefinition(const IDocument* pDocument) const;

private:
    std::wstring m_name;
    int m_id = kInvalidParameterDefinitionId;
    UniIdentity m_uid;
    ParameterStorageType m_storage = ParameterStorageType::Invalid;
    UniIdentity m_unit;
};

namespace NdbObjectCopyUtils {
// A copy of an object in an owner pointer of its own.
template <class T>
OwnerPtr<T> EmplaceCopyObject(const T& object) {
    return NewOwnerPtr<T>(object);
}
}  // namespace NdbObjectCopyUtils

/*! The definitions a document knows: the built-in ones (one table) and the family parameter
    definitions among its elements (its own and those of the families it loaded). */
class ParameterDefinitionLibrary {
public:
    // Null without a document.
    static ParameterDefinitionLibrary* GetParameterDefinitionLibrary(IDocument* pDocument);
    static ParameterDefinitionLibrary* Get(IDocument* pDocument) { return GetParameterDefinitionLibrary(pDocument); }

    // The invalid definition when there is none.
    ParameterDefinition GetParameterDefinitionByUidEX(const UniIdentity& uid) const;
    ParameterDefinition GetParameterDefinitionById(int id) const;
    // Null when there is none.
    OwnerPtr<ParameterDefinition> GetParameterDefinitionByUid(const UniIdentity& uid) const;
    int GetParameterDefinitionIdByUid(const UniIdentity& uid) const;
    UniIdentity GetParameterDefinitionUidById(int id) const;
    // The built-in definitions, in table order.
    static std::vector<ParameterDefinition> GetBuiltInParameterDefinitions();

private:
    friend class IDocument;
    IDocument* m_pDocument = nullptr;
};

// Identities of built-in parameters.
UniIdentity GetParamDef_LineFamilyLengthBuiltInParameter();
UniIdentity GetParamDef_DoorOrWindowWidthBuiltInParameter();
UniIdentity GetParamDef_DoorOrWindowHeightBuiltInParameter();
UniIdentity GetParamDef_WallThicknessBuiltInParameter();
// How a family's instances are placed (an integer: 1 point or line, 2 on a host, 4 a component).
UniIdentity GetParamDef_InstancePlacementTypeBuiltInParamter();
// The coordinate systems a family's instance is placed by: a list (Parameter::GetValueAsCoordinate).
UniIdentity GetParamDef_CoordinateSystemBuiltInParameter();
// A window instance's sill: its height above its wall's level.
UniIdentity GetParamDef_WindowSillHeightBuiltInParameter();
// A wall's height above its level.
UniIdentity GetParamDef_WallHeightBuiltInParameter();

namespace CoordinateListText {
// Coordinate systems as a text parameter holds them: each its origin, X axis and Y axis (nine
// numbers, comma-separated), systems separated by ";".
std::wstring Format(const std::vector<Coordinate3d>& systems);
// False for a text that is no such list (an empty text is an empty list).
bool Parse(const std::wstring& text, std::vector<Coordinate3d>& systems);
}  // namespace CoordinateListText
UniIdentity GetParamDef_RectSectionWidthBuiltInParameter();
UniIdentity GetParamDef_RectSectionHeightBuiltInParameter();
// The rich text's style; its custom data is a tfam::ITextStyleCustomData.
UniIdentity GetParamDef_RichTextStyleBuiltInParameter();
UniIdentity GetParamDef_ColumnHeightBuiltInParameter();
// The plane an instance is associated with (its element id) and its offset along the plane's normal.
UniIdentity GetParamDef_AssociatedPlaneBuiltInParameter();
UniIdentity GetParamDef_BottomOffsetBuiltInParameter();
// A form's offsets (millimetres along its sketch plane's normal) and a revolution's angles (radians).
UniIdentity GetParamDef_ExtrusionStartOffsetBuiltInParameter();
UniIdentity GetParamDef_ExtrusionEndOffsetBuiltInParameter();
UniIdentity GetParamDef_BlendStartOffsetBuiltInParameter();
UniIdentity GetParamDef_BlendEndOffsetBuiltInParameter();
UniIdentity GetParamDef_RevolutionStartAngleBuiltInParameter();
UniIdentity GetParamDef_RevolutionEndAngleBuiltInParameter();
// An MEP connector's sizes (millimetres) and angles (radians), by the kinds that have them.
UniIdentity GetParamDef_MEPConnectorAngleBuiltInParameter();
UniIdentity GetParamDef_MEPConnectorRadiusBuiltInParameter();
UniIdentity GetParamDef_MEPConnectorDiameterBuiltInParameter();
UniIdentity GetParamDef_CableTrayConnectorWidthBuiltInParameter();
UniIdentity GetParamDef_CableTrayConnectorHeightBuiltInParameter();
UniIdentity GetParamDef_CableTrayConnectorAngleBuiltInParameter();
UniIdentity GetParamDef_VentilatingPipeConnectorShapWidthBuiltInParameter();
UniIdentity GetParamDef_VentilatingPipeConnectorShapHeightBuiltInParameter();
UniIdentity GetParamDef_VentilatingPipeConnectorEllipseXAxisBuiltInParameter();
UniIdentity GetParamDef_VentilatingPipeConnectorEllipseYAxisBuiltInParameter();

/*! A value handed to the family library with the definition it is for. */
class IParameterValueStorage {
public:
    virtual ~IParameterValueStorage() = default;
    virtual ParameterStorageType GetStorageType() const = 0;
    // Each kind answers its own value and a conversion of it for the others.
    virtual double GetValueAsDouble() const = 0;
    virtual int64_t GetValueAsInt() const = 0;
    virtual std::wstring GetValueAsString() const = 0;
};

class ParameterValueDouble : public IParameterValueStorage {
public:
    explicit ParameterValueDouble(double value) : m_value(value) {}
    ParameterStorageType GetStorageType() const override { return ParameterStorageType::Double; }
    double GetValueAsDouble() const override { return m_value; }
    int64_t GetValueAsInt() const override { return static_cast<int64_t>(m_value); }
    std::wstring GetValueAsString() const override;

private:
    double m_value;
};

class ParameterValueInt : public IParameterValueStorage {
public:
    explicit ParameterValueInt(int64_t value) : m_value(value) {}
    ParameterStorageType GetStorageType() const override { return ParameterStorageType::Int; }
    double GetValueAsDouble() const override { return static_cast<double>(m_value); }
    int64_t GetValueAsInt() const override { return m_value; }
    std::wstring GetValueAsString() const override { return std::to_wstring(m_value); }

private:
    int64_t m_value;
};

// A yes/no value, held as the integer 1 or 0.
class ParameterValueBool : public ParameterValueInt {
public:
    explicit ParameterValueBool(bool value) : ParameterValueInt(value ? 1 : 0) {}
};

class ParameterValueString : public IParameterValueStorage {
public:
    explicit ParameterValueString(const std::wstring& value) : m_value(value) {}
    ParameterStorageType GetStorageType() const override { return ParameterStorageType::String; }
    double GetValueAsDouble() const override;
    int64_t GetValueAsInt() const override { return static_cast<int64_t>(GetValueAsDouble()); }
    std::wstring GetValueAsString() const override { return m_value; }

private:
    std::wstring m_value;
};

/*! The coordinate systems a coordinate-system parameter holds (the points a curve by points is
    placed by), as a value. */
class ParameterValueCurveByPoints : public IParameterValueStorage {
public:
    ParameterValueCurveByPoints() = default;
    explicit ParameterValueCurveByPoints(const std::vector<Coordinate3d>& value) : m_value(value) {}
    ParameterStorageType GetStorageType() const override { return ParameterStorageType::String; }
    double GetValueAsDouble() const override { return 0; }
    int64_t GetValueAsInt() const override { return 0; }
    // CoordinateListText's form.
    std::wstring GetValueAsString() const override;

    const std::vector<Coordinate3d>& GetValue() const { return m_value; }
    void SetValue(const std::vector<Coordinate3d>& value) { m_value = value; }
    // One system (a default one is the world's).
    void SetValue(const Coordinate3d& value) { m_value = {value}; }

private:
    std::vector<Coordinate3d> m_value;
};

/*! A parameter's value with what it belongs to: its definition (uid and id), its storage type and
    whether it is a type parameter, visible to the user, modifiable and bound. */
class IParameter {
public:
    IParameter() = default;
    IParameter(const ParameterDefinition& definition, bool isTypeParameter);
    virtual ~IParameter() = default;

    OwnerPtr<IParameter> Clone() const { return NewOwnerPtr<IParameter>(*this); }
    // A parameter with a definition and a storage type; false for none.
    static bool IsValidParameter(const IParameter* pParameter);
    static bool IsValidParameter(const OwnerPtr<IParameter>& opParameter) { return IsValidParameter(opParameter.get()); }
    IDocument* GetDocument() const { return m_pDocument; }
    void SetDocument(IDocument* pDocument) { m_pDocument = pDocument; }

    const UniIdentity& GetParameterDefinitionUid() const { return m_uid; }
    int GetParameterDefinitionId() const { return m_definitionId; }
    ParameterStorageType GetStorageType() const { return m_storage; }
    const UniIdentity& GetUnitTypeId() const { return m_unit; }
    bool IsTypeParameter() const { return m_isTypeParameter; }
    bool IsUserVisible() const { return m_isUserVisible; }
    void SetIsUserVisible(bool visible) { m_isUserVisible = visible; }
    // False for a value a formula or a binding sets.
    bool IsModifiable() const { return m_isModifiable; }
    void SetIsModifiable(bool modifiable) { m_isModifiable = modifiable; }
    bool IsBoundParameter() const { return m_isBound; }
    void SetIsBoundParameter(bool bound) { m_isBound = bound; }
    ParameterProcessType GetParameterProcessType() const { return m_processType; }
    void SetParameterProcessType(ParameterProcessType type) { m_processType = type; }
    void SetParameterProcessType(int type) { m_processType = static_cast<ParameterProcessType>(type); }

    int64_t GetValueAsInt() const { return m_int; }
    void SetValueAsInt(int64_t value) { m_int = value; }
    // Lengths in millimetres, angles in radians.
    double GetValueAsDouble() const { return m_double; }
    void SetValueAsDouble(double value) { m_double = value; }
    const std::wstring& GetValueAsString() const { return m_string; }
    void SetValueAsString(const std::wstring& value) { m_string = value; }
    // A list of coordinate systems held as text; empty for a text that is none.
    std::vector<Coordinate3d> GetValueAsCoordinate() const;
    /*! The value as an object: a ParameterValueCurveByPoints for the coordinate-system definition,
        else the value of the storage type; null for an invalid parameter. */
    OwnerPtr<IParameterValueStorage> GetParameterValueStorage() const;
    // False, the value unchanged, for a value of another storage type.
    bool SetParameterValueStorage(const IParameterValueStorage& value);

    /*! The value as a family type's text holds it: integers in decimal, lengths in millimetres and
        angles in degrees in the shortest text that reads back, strings as they are. */
    std::wstring GetValueText() const;
    // False, the value unchanged, for a text that does not read whole as the storage type.
    bool SetValueText(const std::wstring& text);

    // What the parameter's owner attaches to it (a text style's id, ...); null for none.
    IObject* GetCustomData() const { return m_pCustomData.get(); }
    void SetCustomData(std::shared_ptr<IObject> pData) { m_pCustomData = std::move(pData); }

private:
    std::shared_ptr<IObject> m_pCustomData;
    IDocument* m_pDocument = nullptr;
    UniIdentity m_uid;
    int m_definitionId = kInvalidParameterDefinitionId;
    ParameterStorageType m_storage = ParameterStorageType::Invalid;
    UniIdentity m_unit;
    bool m_isTypeParameter = true;
    bool m_isUserVisible = true;
    bool m_isModifiable = true;
    bool m_isBound = false;
    ParameterProcessType m_processType = ParameterProcessType::Normal;
    int64_t m_int = 0;
    double m_double = 0;
    std::wstring m_string;
};

/*! A parameter bound to a document: a copy of another with the document set. */
class Parameter : public IParameter {
public:
    Parameter(IDocument* pDocument, const IParameter* pParameter);
};

/*! One binding: the target definition of an element takes the value of a source definition of
    another element (a family manager: the family's current value). */
class IParameterBinding {
public:
    IParameterBinding() = default;
    IParameterBinding(int target, int source, const ElementId& sourceElement)
        : m_target(target), m_source(source), m_sourceElement(sourceElement) {}
    int GetTargetParameterDefinitionId() const { return m_target; }
    int GetSourceParameterDefinitionId() const { return m_source; }
    ElementId GetSourceElementId() const { return m_sourceElement; }
    bool operator==(const IParameterBinding& o) const {
        return m_target == o.m_target && m_source == o.m_source && m_sourceElement == o.m_sourceElement;
    }

private:
    int m_target = kInvalidParameterDefinitionId;
    int m_source = kInvalidParameterDefinitionId;
    ElementId m_sourceElement;
};

/*! The bindings an element keeps, one per target definition, in the order they were added; the
    element changes them inside its own setters. */
class ParameterBindingList {
public:
    const std::vector<IParameterBinding>& GetAll() const { return m_bindings; }
    // Null, and -1, when the target has no binding.
    const IParameterBinding* Find(int targetDefinitionId) const;
    int IndexOf(int targetDefinitionId) const;
    // A binding of a new target is added, one of a bound target replaces its binding.
    void Put(const IParameterBinding& binding);
    void Remove(int targetDefinitionId);
    // The source definitions (element ids of a family's own) and source elements.
    void AppendSourceIds(std::vector<ElementId>& ids) const;
    // As "Binding" children of the element's node.
    void Write(pugi::xml_node& node) const;
    bool Read(const ElementXml::Reader& node);

private:
    std::vector<IParameterBinding> m_bindings;
};

/*! The bindings of an element's parameters, one per target definition. Changes go through the
    element's setters, so the open transaction keeps them. */
class IParameterBindings {
public:
    virtual ~IParameterBindings() = default;
    virtual std::vector<IParameterBinding> GetAllBindings() const = 0;
    // Null when the target has no binding; valid until the bindings change.
    virtual const IParameterBinding* GetBinding(int targetDefinitionId) const = 0;
    // False when the target is bound already, unknown to the element or the document refuses.
    virtual bool AddBinding(int targetDefinitionId, int sourceDefinitionId, const ElementId& sourceElementId,
                            bool updateNow) = 0;
    virtual bool ChangeBinding(int targetDefinitionId, int sourceDefinitionId, const ElementId& sourceElementId) = 0;
    virtual bool DeleteBinding(int targetDefinitionId) = 0;
    // The target's position among GetAllBindings; negative when it has no binding.
    virtual int GetBindingIndex(int targetDefinitionId) const;
    // Gives every target its source's value; false when a source no longer resolves (that target stays).
    virtual bool UpdateBindings() = 0;
};

/*! An element's parameters, read as copies and written through the element. */
class IElementParameters {
public:
    virtual ~IElementParameters() = default;
    virtual std::vector<OwnerPtr<IParameter>> GetAllParameters() const = 0;
    // Null when the element has none of that definition.
    virtual OwnerPtr<IParameter> GetParameterByUid(const UniIdentity& uid) const = 0;
    virtual OwnerPtr<IParameter> GetParameterById(int definitionId) const = 0;
    // False for a parameter the element lacks, one not modifiable (bound) unless forced, or a refused change.
    virtual bool SetParameter(const IParameter* pParameter, bool force) = 0;
    virtual bool IsParameterModifiable(int definitionId) const = 0;
    virtual IParameterBindings* GetParameterBindings() = 0;
};

/*! The type an instance of a loaded family is placed with: one per family type loaded, holding
    that type's values by definition and the bindings of its parameters to the loading family's. */
class IInstanceType : public IElement {
public:
    // The loaded family.
    virtual ElementId GetFamilyId() const = 0;
    // The family type elements it stands for (one; none once that type is gone).
    virtual std::vector<ElementId> GetTypeElementIds() const = 0;
    virtual IElementParameters* GetElementParameters() = 0;

protected:
    explicit IInstanceType(const UniIdentity& category) : IElement(category) {}
};

class InstanceType : public ElementOf<InstanceType, IInstanceType>, public IElementParameters, public IParameterBindings {
public:
    static constexpr const wchar_t* KindName = L"InstanceType";
    InstanceType();
    // The kind an instance type is of, for the type test by kind name (IElement::GetKindName).
    static const wchar_t* ClassType() { return KindName; }

    ElementId GetFamilyId() const override { return m_familyId; }
    // The loaded family; null once it is gone.
    IFamily* GetFamily() const;
    void SetFamilyId(const ElementId& id);
    ElementId GetFamilyTypeId() const { return m_typeId; }
    void SetFamilyTypeId(const ElementId& id);
    std::vector<ElementId> GetTypeElementIds() const override;
    IElementParameters* GetElementParameters() override { return this; }
    // The instances placed with it, by id.
    std::vector<IInstance*> GetInstances() const;

    // Values as texts by definition uid (see IParameter::GetValueText).
    const std::map<UniIdentity, std::wstring>& GetValueTexts() const { return m_values; }
    void SetValueTexts(const std::map<UniIdentity, std::wstring>& values);

    std::vector<OwnerPtr<IParameter>> GetAllParameters() const override;
    OwnerPtr<IParameter> GetParameterByUid(const UniIdentity& uid) const override;
    OwnerPtr<IParameter> GetParameterById(int definitionId) const override;
    bool SetParameter(const IParameter* pParameter, bool force) override;
    bool IsParameterModifiable(int definitionId) const override;
    IParameterBindings* GetParameterBindings() override { return this; }

    std::vector<IParameterBinding> GetAllBindings() const override { return m_bindings.GetAll(); }
    const IParameterBinding* GetBinding(int targetDefinitionId) const override;
    bool AddBinding(int targetDefinitionId, int sourceDefinitionId, const ElementId& sourceElementId,
                    bool updateNow) override;
    bool ChangeBinding(int targetDefinitionId, int sourceDefinitionId, const ElementId& sourceElementId) override;
    bool DeleteBinding(int targetDefinitionId) override;
    bool UpdateBindings() override;

    // Its family, its type, and the elements of the bindings' sources (their values flow in).
    std::vector<ElementId> GetReferencedIds() const override;
    // Brings the bound values in.
    void Regenerate() override;

    void WriteFields(pugi::xml_node& node) const override;
    bool ReadFields(const ElementXml::Reader& node) override;

private:
    // The definition of the family's parameter with that id or uid; null when there is none.
    const FamilyParameterDefinition* FindDefinition(int id) const;
    const FamilyParameterDefinition* FindDefinition(const UniIdentity& uid) const;
    OwnerPtr<IParameter> MakeParameter(const FamilyParameterDefinition& definition) const;

    ElementId m_familyId;
    ElementId m_typeId;
    std::map<UniIdentity, std::wstring> m_values;
    ParameterBindingList m_bindings;
};

/*! An element kind whose parameters are some of its fields, each under a built-in definition, and
    whose bound parameters take the values of a family manager's definitions whenever it
    regenerates, so in every type. A kind derives from ElementOf<Kind, ParameterizedElement>, lists
    its fields and writes them through its setters; its WriteFields and ReadFields call these. */
class ParameterizedElement : public IElement, public IElementParameters, public IParameterBindings {
public:
    std::vector<OwnerPtr<IParameter>> GetAllParameters() const override;
    OwnerPtr<IParameter> GetParameterByUid(const UniIdentity& uid) const override;
    OwnerPtr<IParameter> GetParameterById(int definitionId) const override;
    bool SetParameter(const IParameter* pParameter, bool force) override;
    bool IsParameterModifiable(int definitionId) const override;
    IParameterBindings* GetParameterBindings() override { return this; }

    std::vector<IParameterBinding> GetAllBindings() const override { return m_bindings.GetAll(); }
    const IParameterBinding* GetBinding(int targetDefinitionId) const override;
    // The target must be one of the element's parameters, the source a length, angle or number
    // definition of the document's own family.
    bool AddBinding(int targetDefinitionId, int sourceDefinitionId, const ElementId& sourceElementId,
                    bool updateNow) override;
    bool ChangeBinding(int targetDefinitionId, int sourceDefinitionId, const ElementId& sourceElementId) override;
    bool DeleteBinding(int targetDefinitionId) override;
    bool UpdateBindings() override;

    std::vector<ElementId> GetReferencedIds() const override;
    void Regenerate() override { UpdateBindings(); }
    void WriteFields(pugi::xml_node& node) const override;
    bool ReadFields(const ElementXml::Reader& node) override;

protected:
    explicit ParameterizedElement(const UniIdentity& category) : IElement(category) {}
    // The built-in definitions the kind's number fields stand under, in order.
    virtual std::vector<UniIdentity> GetFieldParameterUids() const = 0;
    // False for a definition that is none of the kind's fields.
    virtual bool GetFieldValue(const UniIdentity& uid, double& value) const = 0;
    // Through the kind's setter; false for a definition that is none of its fields or a refused change.
    virtual bool SetFieldValue(const UniIdentity& uid, double value) = 0;

private:
    // The built-in definition of a field of the kind; invalid for none.
    ParameterDefinition FieldDefinition(int definitionId) const;
    ParameterDefinition FieldDefinition(const UniIdentity& uid) const;
    OwnerPtr<IParameter> MakeParameter(const ParameterDefinition& definition) const;

    ParameterBindingList m_bindings;
};

}  // namespace vexa
