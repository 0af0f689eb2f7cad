// The family library's view of a family document: its family information (category), its
// parameters and its types, kept by the document's family manager element.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "vexa/Document.h"
#include "vexa/Parameters.h"

namespace tfam {

// The family library's name of a family parameter definition: the document's kind.
using FamParameterDefinition = vexa::FamilyParameterDefinition;

// What a family parameter holds, as the family editor offers it.
enum class FamilyParameterType { Invalid = 0, Length = 2, Angle = 3, Number = 4, Integer = 5, Text = 6, YesNo = 7,
                                 Material = 8 };

/*! The family information of a family document. */
class FamFamilyInfo {
public:
    explicit FamFamilyInfo(vexa::IDocument* pDocument) : m_pDocument(pDocument) {}
    vexa::UniIdentity GetCategoryUid() const;
    // False when the document refuses the change.
    bool SetCategoryUid(const vexa::UniIdentity& category);

private:
    vexa::IDocument* m_pDocument;
};

/*! The family manager: one element of each family document, saved, undone and redone with it.
    A document made in this run gets it at the commit of the first transaction after it was
    first asked for, or at its first save, after the elements it has then (so it shifts no id
    the document's content held before); a file written without it gets it when it is read.
    None of these is an undo step or a change of the document. Until then the manager answers
    for its document with an invalid id. */
class FamFamilyManager : public vexa::ElementOf<FamFamilyManager> {
public:
    static constexpr const wchar_t* KindName = L"FamilyManager";
    FamFamilyManager();

    // The document's manager, the same one for the document's life; null for no document or one
    // that is not a family.
    static FamFamilyManager* GetFamilyManagerFW(vexa::IDocument* pDocument);
    static FamFamilyManager* Get(vexa::IDocument* pDocument) { return GetFamilyManagerFW(pDocument); }

    // Its document, also before the manager is one of its elements.
    vexa::IDocument* GetDocument() const;
    FamFamilyInfo* GetFamilyInfo();
    // The family's own parameter definitions (not those of families it loaded), by id.
    std::vector<vexa::FamilyParameterDefinition*> GetFamilyParameters() const;
    vexa::FamilyParameterDefinition* GetFamilyParameter(const std::wstring& name) const;
    std::vector<vexa::ElementId> GetFamParameterDefinitionIds() const;
    // Null when the family has none of that name or uid.
    FamParameterDefinition* GetParameterDefinition(const std::wstring& name) const;
    FamParameterDefinition* GetParameterDefinition(const vexa::UniIdentity& uid) const;
    // Null when the id is no definition of the family's own.
    FamParameterDefinition* GetParameterDefinition(const vexa::ElementId& id) const;
    // The integer definition id of the family's definition element; kInvalidParameterDefinitionId for none.
    int GetFamilyParamerDefinitionId(const vexa::ElementId& definitionElementId) const;
    FamParameterDefinition* GetFamilyParameterDefinition(const std::wstring& name) const { return GetParameterDefinition(name); }
    // The storage, unit and parameter type of a kind of family parameter; false for none.
    static bool GetFamilyParameterDefinition(FamilyParameterType type, vexa::ParameterStorageType& storage,
                                             vexa::UniIdentity& unit, vexa::UniIdentity& parameterType);
    /*! A new definition of the family, its value in every type the storage type's zero (an empty
        text); null for an invalid or taken name, a storage and unit no kind has, or a refused
        change. The type of a yes/no parameter makes an integer a condition. */
    FamParameterDefinition* AddFamilyParameterDefinition(const std::wstring& name, FamilyParameterType type,
                                                         vexa::ParameterStorageType storage,
                                                         const vexa::UniIdentity& unit,
                                                         const vexa::UniIdentity& parameterType, bool isInstance,
                                                         bool isUserVisible = true,
                                                         const std::wstring& description = std::wstring());
    bool SetParameterProcessAndEditingType(FamParameterDefinition* pDefinition, vexa::ParameterProcessType type);

    // Types, by id.
    std::vector<vexa::FamilyType*> GetFamilyTypes() const;
    vexa::FamilyType* GetFamilyType(const std::wstring& name) const;
    vexa::FamilyType* GetTypeByName(const std::wstring& name) const { return GetFamilyType(name); }
    // The type names and their elements.
    std::map<std::wstring, vexa::ElementId> GetFamilyTypeMap() const;
    std::map<std::wstring, vexa::ElementId> GetFamilyTypeMapFW() const { return GetFamilyTypeMap(); }
    // A new type holding the current type's values; null for an invalid or taken name or a refused change.
    vexa::FamilyType* AddNewType(const std::wstring& name);
    /*! Deletes the family's type of that name; a family keeps its last type. When the type was
        current, the first remaining type becomes current. False when nothing was deleted. */
    bool DeleteFamilyType(const std::wstring& name);

    /*! The current type: the one whose values the definitions hold (GetValueText), the labels
        of dimensions and the bindings of loaded families take, and the value setters write.
        The first type until one is set; null for a family without types. */
    vexa::FamilyType* GetCurrentFamilyType() const;
    vexa::FamilyType* GetCurrentType() const { return GetCurrentFamilyType(); }
    // The same for a document, without making its manager when it has none yet.
    static vexa::FamilyType* GetCurrentFamilyTypeOf(vexa::IDocument* pDocument);
    std::wstring GetCurrentTypeName() const;
    // Makes the type current and its values current; false for an unknown type or a refused change.
    bool SetCurrentType(const std::wstring& name);
    bool SetCurrentFamilyType(const vexa::FamilyType* pType);

    /*! Values of the current type. Each refuses (false, nothing changed) a definition of another
        family, one of another storage type, one a formula sets, and a refused change; each
        runs the formulas of every type afterwards. Angles in radians, lengths in millimetres. */
    bool SetParameterValueAsDouble(const FamParameterDefinition* pDefinition, double value);
    bool SetParameterValueAsInteger(const FamParameterDefinition* pDefinition, int64_t value);
    bool SetParameterValueAsInt(const FamParameterDefinition* pDefinition, int64_t value) {
        return SetParameterValueAsInteger(pDefinition, value);
    }
    bool SetParameterValueAsBool(const FamParameterDefinition* pDefinition, bool value);
    bool SetParameterValueAsString(const FamParameterDefinition* pDefinition, const std::wstring& value);
    bool SetParameterValue(const FamParameterDefinition* pDefinition, const vexa::IParameter* pValue);
    // The current type's value; null for a definition of another family.
    vexa::OwnerPtr<vexa::IParameter> GetParameterValue(const FamParameterDefinition* pDefinition) const;

    /*! Brings every type's formula values up to date with their inputs, then the definitions'
        values to the current type's; false with the first error when a formula cannot be
        evaluated (its values stay). */
    bool UpdateFormulas(std::wstring* pError = nullptr);

    // The family's scale, 1 until set; false for a scale that is not a finite number above zero.
    double GetScale() const { return m_scale; }
    bool SetScale(double scale);

    // A family document keeps its manager.
    bool CanBeDeleted(std::wstring& reason) const override;
    void WriteFields(pugi::xml_node& node) const override;
    bool ReadFields(const vexa::ElementXml::Reader& node) override;

private:
    friend class FamilyManagerService;
    bool SetCurrentValue(const FamParameterDefinition* pDefinition, vexa::IParameter& value);

    vexa::IDocument* m_pFamilyDocument = nullptr;
    FamFamilyInfo m_info{nullptr};
    vexa::ElementId m_currentTypeId;
    double m_scale = 1;
};

}  // namespace tfam
