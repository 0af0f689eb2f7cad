/*
 * Walks the type elements of one package section and turns them into family types, each made
 * current before its parameter elements go through the converter factory, because values land in
 * the current type. The first type element also defines the parameters, so its formulas are set
 * once its parameters have been converted and before the next type. The factory is chosen by
 * category in CreateConverterFactory and handed to the constructor as a raw pointer. The wall
 * thickness is added before the section is looked up, and one solve follows the whole pass.
 */
#include "import/foundation/parameter/ParameterConverter.h"

#include <functional>
#include <unordered_map>

#include "AddinCommon.h"
#include "import/ImportXml.h"
#include "tfam/FamilyTemplates.h"
#include "tfam/Solver.h"
#include "vexa/Category.h"

using namespace vexa;

namespace foundation {
namespace parameter {

namespace {

template <class Converter>
OwnerPtr<IParameterConverterFactory> MakeFactory() {
    return NewOwnerPtr<ParameterConverterFactory<Converter>>();
}

// Who sets a formula parameter's value while its formula is set, and afterwards.
const ParameterProcessType kBeforeFormula = static_cast<ParameterProcessType>(3);
const ParameterProcessType kAfterFormula = static_cast<ParameterProcessType>(4);

}  // namespace

OwnerPtr<IParameterConverterFactory> ParameterConverter::CreateConverterFactory(const UniIdentity& category) {
    namespace C = BuiltInCategoryUniIdentities;
    using Factory = std::function<OwnerPtr<IParameterConverterFactory>()>;
    static std::unordered_map<UniIdentity, Factory> s_registry;
    // Filled on the first call and kept for later ones; the entries are functions, so each call
    // still gives the caller a factory of its own.
    if (s_registry.empty()) {
        s_registry[C::BICU_COLUMN] = &MakeFactory<ColumnParameterConverter>;
        s_registry[C::BICU_BEAM] = &MakeFactory<BeamParameterConverter>;
        s_registry[C::BICU_WINDOW] = &MakeFactory<WindowParameterConverter>;
        s_registry[C::BICU_AIR_PIPE_FITTINGS] = &MakeFactory<DuctFittingParameterConverter>;
    }
    const auto it = s_registry.find(category);
    if (it != s_registry.end()) return it->second();
    return MakeFactory<GenericParameterConverter>();
}

void ParameterConverter::AddWallThickness(const pugi::xml_node& root) {
    const pugi::xml_node walls = root.select_node("Walls").node();
    pugi::xml_node wall;
    importXml::ForEachElement(walls, [&wall](const pugi::xml_node& child) {
        // Keeps the first wall: once it is set, later elements leave it alone.
        if (!wall) wall = child;
    });
    if (!wall) return;
    tfam::FamTemplateUtility::AddBuiltInParameterDefination(
        m_pDocument, NewOwnerPtr<ParameterValueDouble>(importXml::Double(wall, "width")),
        GetParamDef_WallThicknessBuiltInParameter(), true, false, std::wstring(), static_cast<ParameterProcessType>(3),
        tfam::FamilyParameterType::Length);
}

void ParameterConverter::Do(const std::wstring& sectionPath) {
    const pugi::xml_node root = m_xml.child("InterOpToTRAX");
    UI_WARN_AND_RETURN_VOID_UNLESS(root, L"rootNode为空");
    AddWallThickness(root);
    const pugi::xml_node section = importXml::Section(m_xml, sectionPath);
    if (!section) return;
    const std::wstring currentType = importXml::Text(section, "currentType");
    tfam::FamFamilyManager* pFamilyManager = tfam::FamFamilyManager::GetFamilyManagerFW(m_pDocument);
    UI_WARN_AND_RETURN_VOID_UNLESS(pFamilyManager, L"pFamilyManager为空");
    // Leaves before the log line and the solve, so a section without types changes nothing beyond
    // what AddWallThickness did.
    if (!importXml::HasElementChild(section) || !m_pFactory) return;

    ImportUtility::WriteImportLogLine(L"[族]转换参数");
    int types = 0;
    int added = 0;
    importXml::ForEachElement(section, [&](const pugi::xml_node& type) {
        // Goes by position in the section, not by name or by whether the family already has the
        // type.
        const bool isFirstType = types == 0;
        ++types;
        const std::wstring name = importXml::Text(type, "name");
        // A type already in the family is reused and not counted: three elements, one of them with
        // a known name, log 3 and 2.
        if (!pFamilyManager->GetTypeByName(name) && pFamilyManager->AddNewType(name)) ++added;
        pFamilyManager->SetCurrentType(name);
        importXml::ForEachElement(type, [&](const pugi::xml_node& parameter) {
            m_pFactory->Convert(m_pDocument, m_xml, m_pHelper, pFamilyManager, m_pChecker, parameter, isFirstType);
        });
        // Runs after the parameter loop, since SetFormula2Parameter looks each definition up by
        // name and passes over those not yet defined.
        if (isFirstType) SetFormula2Parameter(pFamilyManager, type);
    });
    const std::map<std::wstring, ElementId> typeMap = pFamilyManager->GetFamilyTypeMap();
    // An unknown name makes no switch, so the type set last in the loop stays current.
    if (typeMap.count(currentType)) pFamilyManager->SetCurrentType(currentType);
    ImportUtility::WriteImportLogLine(StringUtil::FormatWString(L"共%d个参数类型，成功转换了%d个", types, added));
    tfam::SolverHelper::SolveDocument(m_pDocument, nullptr);
}

void ParameterConverter::SetFormula2Parameter(tfam::FamFamilyManager* pFamilyManager, const pugi::xml_node& type) {
    UI_WARN_AND_RETURN_VOID_UNLESS(pFamilyManager, L"pFamilyManager为空");
    importXml::ForEachElement(type, [&](const pugi::xml_node& parameter) {
        const std::wstring name = importXml::Text(parameter, "name");
        if (name.empty()) return;
        const std::wstring error = importXml::Text(parameter, "errMsg");
        // An exporter's error wins over the formula: the element is logged and its formula is not
        // read.
        if (!error.empty()) {
            ImportUtility::WriteImportLogLine(StringUtil::FormatWString(CARVEL_TR(L"Error: 参数名: %s, %s"), name, error));
            return;
        }
        const std::wstring formula = importXml::Text(parameter, "formula");
        if (formula.empty()) return;
        tfam::FamParameterDefinition* pDefinition = pFamilyManager->GetParameterDefinition(name);
        if (!pDefinition) return;
        pFamilyManager->SetParameterProcessAndEditingType(pDefinition, kBeforeFormula);
        pDefinition->SetIsDeterminedByFormula(true);
        pDefinition->SetFormula(formula);
        pFamilyManager->SetParameterProcessAndEditingType(pDefinition, kAfterFormula);
    });
}

}  // namespace parameter
}  // namespace foundation
