// The family-types pass: the package's types, their parameters and values, the first type's
// formulas, the wall thickness, then the type current in Revit and a solve.
#pragma once

#include <pugixml.hpp>

#include <string>

#include "import/foundation/parameter/IParameterConverter.h"

namespace foundation {
namespace parameter {

class ParameterConverter {
public:
    // The factory of the category's converter (the generic one for a category without its own).
    static vexa::OwnerPtr<IParameterConverterFactory> CreateConverterFactory(const vexa::UniIdentity& category);

    ParameterConverter(const vexa::UniIdentity& category, vexa::IDocument* pDocument, pugi::xml_node xml,
                       helper::FoundationHelper* pHelper, IParameterConverterFactory* pFactory,
                       ParameterChecker* pChecker)
        : m_category(category), m_pDocument(pDocument), m_xml(xml), m_pHelper(pHelper), m_pFactory(pFactory),
          m_pChecker(pChecker) {}

    void Do(const std::wstring& sectionPath);
    // Sets the formulas the type element lists, or logs the exporter's error for them.
    void SetFormula2Parameter(tfam::FamFamilyManager* pFamilyManager, const pugi::xml_node& type);

private:
    void AddWallThickness(const pugi::xml_node& root);

    vexa::UniIdentity m_category;
    vexa::IDocument* m_pDocument;
    pugi::xml_node m_xml;
    helper::FoundationHelper* m_pHelper;
    IParameterConverterFactory* m_pFactory;
    ParameterChecker* m_pChecker;
};

}  // namespace parameter
}  // namespace foundation
