/*
 * Runs the dimension conversion for one section of the XML with the converter that suits the
 * family's category. CreateConverterFactory turns the category into a factory, which the caller
 * passes with the document and the helpers to a DimensionConverter. Do then finds the section and
 * hands everything to the factory's Run, which makes a converter, lets it match and then convert,
 * and carries the matches from one step to the other. DimensionConverter keeps plain pointers, so
 * the factory and the helpers must outlive it.
 */
#include "import/dimension/DimensionConverter.h"

#include <functional>
#include <unordered_map>

#include "AddinCommon.h"
#include "import/ImportUtility.h"
#include "import/ImportXml.h"
#include "import/dimension/CategoryDimensionConverters.h"
#include "vexa/Category.h"

using namespace vexa;

namespace dimension {

void DimensionConverterFactoryBase::Run(IDocument* pDocument, pugi::xml_node root,
                                        helper::FoundationHelper* pFoundationHelper, helper::FormHelper* pFormHelper,
                                        helper::DimensionHelper* pDimensionHelper,
                                        FormPlacementHelper* pPlacementHelper, const pugi::xml_node& section,
                                        ExistingConstraintMap& existing) {
    OwnerPtr<IDimensionConverter> opConverter = CreateConverter();
    if (!opConverter) return;
    // Matching has to come first: it fills existing, and Convert leaves out the dimensions it
    // finds there. In the other order, a dimension the document already holds would be built a
    // second time.
    opConverter->MatchExistingConstraints(pDocument, root, pFoundationHelper, section, existing);
    opConverter->Convert(pDocument, root, pFoundationHelper, pFormHelper, pDimensionHelper, pPlacementHelper, section,
                         existing);
}

DimensionConverter::DimensionConverter(IDocument* pDocument, pugi::xml_node root,
                                       helper::FoundationHelper* pFoundationHelper, helper::FormHelper* pFormHelper,
                                       helper::DimensionHelper* pDimensionHelper, FormPlacementHelper* pPlacementHelper,
                                       IDimensionConverterFactory* pFactory)
    : m_pDocument(pDocument),
      m_root(root),
      m_pFactory(pFactory),
      m_pDimensionHelper(pDimensionHelper),
      m_pFormHelper(pFormHelper),
      m_pFoundationHelper(pFoundationHelper),
      m_pPlacementHelper(pPlacementHelper) {}

void DimensionConverter::Do(const std::wstring& sectionPath) {
    UI_WARN_AND_RETURN_VOID_UNLESS(m_root, L"m_pXmlDoc为空");
    // The section is empty for a missing path as well as for one that holds just text or comments,
    // and both end here without a log line.
    const pugi::xml_node section = importXml::FilledSection(m_root, sectionPath);
    if (!section || !m_pFactory) return;
    ImportUtility::WriteImportLogLine(L"[族]转换约束");
    // The map lives for this call alone, so matches from one section do not affect another.
    ExistingConstraintMap existing;
    m_pFactory->Run(m_pDocument, m_root, m_pFoundationHelper, m_pFormHelper, m_pDimensionHelper, m_pPlacementHelper,
                    section, existing);
}

OwnerPtr<IDimensionConverterFactory> DimensionConverter::CreateConverterFactory(const UniIdentity& category) {
    using Maker = std::function<OwnerPtr<IDimensionConverterFactory>()>;
    namespace C = BuiltInCategoryUniIdentities;
    // The table is built on the first call and then reused. It stores functions rather than
    // factories, so each call returns a new factory that belongs to the caller.
    static const std::unordered_map<UniIdentity, Maker> s_makers = {
        {C::BICU_COLUMN,
         [] {
             return OwnerPtr<IDimensionConverterFactory>(
                 NewOwnerPtr<DimensionConverterFactory<ColumnDimensionConverter>>());
         }},
        {C::BICU_BEAM,
         [] {
             return OwnerPtr<IDimensionConverterFactory>(
                 NewOwnerPtr<DimensionConverterFactory<BeamDimensionConverter>>());
         }},
        {C::BICU_WINDOW,
         [] {
             return OwnerPtr<IDimensionConverterFactory>(
                 NewOwnerPtr<DimensionConverterFactory<WindowDimensionConverter>>());
         }},
        {C::BICU_DOOR,
         [] {
             return OwnerPtr<IDimensionConverterFactory>(
                 NewOwnerPtr<DimensionConverterFactory<DoorDimensionConverter>>());
         }},
    };
    const auto it = s_makers.find(category);
    if (it != s_makers.end()) return it->second();
    // A category outside the table is no error and gets the generic converter.
    return NewOwnerPtr<DimensionConverterFactory<GenericDimensionConverter>>();
}

}  // namespace dimension
