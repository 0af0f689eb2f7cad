/*
 * Resolves each record step by step, from family name to family, from type name to family type,
 * and from both to an instance type of the document, whose id is stored in the helper's map. A
 * record that fails at one of these steps is dropped silently and the next one is tried.
 */
#include "import/foundation/ProfileFamilyInstanceConverter.h"

#include "import/ImportXml.h"
#include "import/helper/FoundationHelper.h"
#include "vexa/Instance.h"
#include "vexa/ModelElements.h"

using namespace vexa;

void ProfileFamilyInstanceConverter::Do(const std::wstring& sectionPath) {
    const pugi::xml_node section = importXml::FilledSection(m_xml, sectionPath);
    if (!section || !m_pHelper || !m_pDocument) return;
    ImportUtility::WriteImportLogLine(L"[族]转换轮廓族族实例");
    RevitIdMap* pMap = m_pHelper->GetProfileFamilyTypeMap();
    importXml::ForEachElement(section, [this, pMap](const pugi::xml_node& child) {
        // The cast is needed because the lookup returns the interface; a family of another class
        // is skipped like one that was not found.
        auto* pFamily = dynamic_cast<Family*>(IFamily::GetFamilyByName(m_pDocument, importXml::Text(child, "profileName")));
        if (!pFamily) return;
        const FamilyType* pType = pFamily->GetFamilyTypeByName(importXml::Text(child, "profileTypeName"));
        if (!pType) return;
        const InstanceType* pInstanceType =
            CreateInstanceUtility::CreateOrGetType(m_pDocument, pFamily->GetElementId(), pType->GetName());
        if (!pInstanceType || !pMap) return;
        (*pMap)[importXml::Int64(child, "profileId")] = pInstanceType->GetElementId();
    });
}
