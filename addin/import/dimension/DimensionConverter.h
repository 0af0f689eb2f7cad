// The dimension and constraint pass: the converter chosen for the family's category run over the
// "Dimensions" section.
#pragma once

#include <pugixml.hpp>

#include <string>

#include "import/dimension/DimensionConverterBase.h"
#include "vexa/Core.h"

namespace dimension {

class IDimensionConverterFactory {
public:
    virtual ~IDimensionConverterFactory() = default;
    virtual void Run(vexa::IDocument* pDocument, pugi::xml_node root, helper::FoundationHelper* pFoundationHelper,
                     helper::FormHelper* pFormHelper, helper::DimensionHelper* pDimensionHelper,
                     FormPlacementHelper* pPlacementHelper, const pugi::xml_node& section,
                     ExistingConstraintMap& existing) = 0;
    virtual vexa::OwnerPtr<IDimensionConverter> CreateConverter() = 0;
};

/*! A new converter matches the existing constraints, then converts the section. */
class DimensionConverterFactoryBase : public IDimensionConverterFactory {
public:
    void Run(vexa::IDocument* pDocument, pugi::xml_node root, helper::FoundationHelper* pFoundationHelper,
             helper::FormHelper* pFormHelper, helper::DimensionHelper* pDimensionHelper,
             FormPlacementHelper* pPlacementHelper, const pugi::xml_node& section,
             ExistingConstraintMap& existing) override;
};

template <class Converter>
class DimensionConverterFactory : public DimensionConverterFactoryBase {
public:
    vexa::OwnerPtr<IDimensionConverter> CreateConverter() override { return vexa::NewOwnerPtr<Converter>(); }
};

class DimensionConverter {
public:
    DimensionConverter(vexa::IDocument* pDocument, pugi::xml_node root, helper::FoundationHelper* pFoundationHelper,
                       helper::FormHelper* pFormHelper, helper::DimensionHelper* pDimensionHelper,
                       FormPlacementHelper* pPlacementHelper, IDimensionConverterFactory* pFactory);
    // The caption and the count line when the section has an element; nothing otherwise.
    void Do(const std::wstring& sectionPath);

    // Columns, beams, windows and doors have their own converters; every other category the generic one.
    static vexa::OwnerPtr<IDimensionConverterFactory> CreateConverterFactory(const vexa::UniIdentity& category);

private:
    vexa::IDocument* m_pDocument;
    pugi::xml_node m_root;
    IDimensionConverterFactory* m_pFactory;
    helper::DimensionHelper* m_pDimensionHelper;
    helper::FormHelper* m_pFormHelper;
    helper::FoundationHelper* m_pFoundationHelper;
    FormPlacementHelper* m_pPlacementHelper;
};

}  // namespace dimension
