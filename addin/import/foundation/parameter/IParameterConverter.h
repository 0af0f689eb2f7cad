// The parameter converters: one per family category, each turning one "familyParameter" element
// of a type into a family parameter (on the first type) or a value of the current type; their base
// with the two name maps; and the factories that make a converter per element.
#pragma once

#include <pugixml.hpp>

#include <string>

#include "tfam/FamilyManager.h"
#include "vexa/Guid.h"
#include "vexa/Parameters.h"

namespace vexa {
class IDocument;
}
namespace helper {
class FoundationHelper;
}

namespace foundation {
namespace parameter {

// Handed to every converter call; it carries no behaviour.
class ParameterChecker {
public:
    virtual ~ParameterChecker() = default;
};

class IParameterConverter {
public:
    virtual ~IParameterConverter() = default;
    virtual void Do(vexa::IDocument* pDocument, pugi::xml_node root, helper::FoundationHelper* pHelper,
                    tfam::FamFamilyManager* pFamilyManager, ParameterChecker* pChecker, const pugi::xml_node& parameter,
                    bool isFirstType) = 0;
};

// The attributes of a "familyParameter" element the converters read.
struct ParameterAttributes {
    std::wstring name, value, pg, pt, isIns, bp, st;
    static ParameterAttributes Read(const pugi::xml_node& parameter);
};

class ParameterConverterBase : public IParameterConverter {
public:
    // The row of the "bp" text (an invalid identity for a parameter of the family's own); false,
    // after a log line naming the text, when the map lacks it.
    static bool GetBuiltInParameterUid(const std::wstring& bp, vexa::UniIdentity& uid);
    // The host's kind of a "pt" text; false for a text the map lacks or the host has no kind for.
    static bool GetParameterTypeInfo(const std::wstring& typeName, tfam::FamilyParameterType& type,
                                     vexa::ParameterStorageType& storage, vexa::UniIdentity& unit,
                                     vexa::UniIdentity& parameterType);

    // Defines the parameter (or adds the built-in) with its value in the current type.
    static void AddParameter(vexa::IDocument* pDocument, tfam::FamFamilyManager* pFamilyManager,
                             const vexa::UniIdentity& builtInUid, const std::wstring& typeName,
                             const std::wstring& name, const std::wstring& value, bool isInstance, bool secondFlag,
                             const std::wstring& text);
    // Sets the value of the existing parameter (by the built-in when valid, else by name) in the current type.
    static void SetParameterValue(tfam::FamFamilyManager* pFamilyManager, const vexa::UniIdentity& builtInUid,
                                  const std::wstring& typeName, const std::wstring& name, const std::wstring& value);
    // Sets or adds the built-in length with a measured value; nothing for a value not above DOUBLE_EPS.
    static void SetOrAddBuiltInLengthParameter(vexa::IDocument* pDocument, tfam::FamFamilyManager* pFamilyManager,
                                               const vexa::UniIdentity& builtInUid, double value);

protected:
    // What steps 1 to 3 of every converter read: the attributes, the built-in and the instance flag.
    struct Prepared {
        ParameterAttributes attributes;
        vexa::UniIdentity uid;
        bool isInstance = false;
    };
    // False when "bp" is unmapped.
    static bool Prepare(const pugi::xml_node& parameter, Prepared& prepared);
    // The generic rule's last step.
    static void AddOrSet(vexa::IDocument* pDocument, tfam::FamFamilyManager* pFamilyManager,
                         const vexa::UniIdentity& uid, const ParameterAttributes& attributes, bool isInstance,
                         bool isFirstType);
};

class GenericParameterConverter : public ParameterConverterBase {
public:
    void Do(vexa::IDocument* pDocument, pugi::xml_node root, helper::FoundationHelper* pHelper,
            tfam::FamFamilyManager* pFamilyManager, ParameterChecker* pChecker, const pugi::xml_node& parameter,
            bool isFirstType) override;
};

// The length, section width and height take the beam's measures.
class BeamParameterConverter : public ParameterConverterBase {
public:
    void Do(vexa::IDocument* pDocument, pugi::xml_node root, helper::FoundationHelper* pHelper,
            tfam::FamFamilyManager* pFamilyManager, ParameterChecker* pChecker, const pugi::xml_node& parameter,
            bool isFirstType) override;
};

// "b"/"宽度" and "h"/"深度" are the section width and height; the column height comes from the levels.
class ColumnParameterConverter : public ParameterConverterBase {
public:
    void Do(vexa::IDocument* pDocument, pugi::xml_node root, helper::FoundationHelper* pHelper,
            tfam::FamFamilyManager* pFamilyManager, ParameterChecker* pChecker, const pugi::xml_node& parameter,
            bool isFirstType) override;
};

// The sill height takes the package's sill plane.
class WindowParameterConverter : public ParameterConverterBase {
public:
    void Do(vexa::IDocument* pDocument, pugi::xml_node root, helper::FoundationHelper* pHelper,
            tfam::FamFamilyManager* pFamilyManager, ParameterChecker* pChecker, const pugi::xml_node& parameter,
            bool isFirstType) override;
};

// Elbows, tees, crosses and transitions by the generic rule; other fittings import no parameter.
class DuctFittingParameterConverter : public ParameterConverterBase {
public:
    void Do(vexa::IDocument* pDocument, pugi::xml_node root, helper::FoundationHelper* pHelper,
            tfam::FamFamilyManager* pFamilyManager, ParameterChecker* pChecker, const pugi::xml_node& parameter,
            bool isFirstType) override;
};

class DuctFittingParameter4ElbowConverter : public ParameterConverterBase {
public:
    void Do(vexa::IDocument* pDocument, pugi::xml_node root, helper::FoundationHelper* pHelper,
            tfam::FamFamilyManager* pFamilyManager, ParameterChecker* pChecker, const pugi::xml_node& parameter,
            bool isFirstType) override;
};

class IParameterConverterFactory {
public:
    virtual ~IParameterConverterFactory() = default;
    virtual void Convert(vexa::IDocument* pDocument, pugi::xml_node root, helper::FoundationHelper* pHelper,
                         tfam::FamFamilyManager* pFamilyManager, ParameterChecker* pChecker,
                         const pugi::xml_node& parameter, bool isFirstType) = 0;
    virtual vexa::OwnerPtr<IParameterConverter> Create() = 0;
};

// A new converter for every element.
class ParameterConverterFactoryBase : public IParameterConverterFactory {
public:
    void Convert(vexa::IDocument* pDocument, pugi::xml_node root, helper::FoundationHelper* pHelper,
                 tfam::FamFamilyManager* pFamilyManager, ParameterChecker* pChecker, const pugi::xml_node& parameter,
                 bool isFirstType) override;
};

template <class Converter>
class ParameterConverterFactory : public ParameterConverterFactoryBase {
public:
    vexa::OwnerPtr<IParameterConverter> Create() override { return vexa::NewOwnerPtr<Converter>(); }
};

}  // namespace parameter
}  // namespace foundation
