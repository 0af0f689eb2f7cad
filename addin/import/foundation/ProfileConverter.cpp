#include "import/foundation/ProfileConverter.h"

#include "AddinCommon.h"
#include "import/ImportXml.h"
#include "import/helper/FoundationHelper.h"
#include "tfam/Sketch.h"
#include "vexa/Document.h"
#include "vexa/Instance.h"
#include "vexa/ModelElements.h"

using namespace vexa;

namespace {

// The section, when it has an element child.
pugi::xml_node FilledSection(const pugi::xml_node& xml, const std::wstring& sectionPath) {
    const pugi::xml_node section = importXml::Section(xml, sectionPath);
    return importXml::HasElementChild(section) ? section : pugi::xml_node();
}

}  // namespace

namespace foundation {

void Path3dConverter::Do(const std::wstring& sectionPath) {
    const pugi::xml_node section = FilledSection(m_xml, sectionPath);
    if (!section || !m_pHelper) return;
    ImportUtility::WriteImportLogLine(L"[族]转换3d路径");
    int total = 0;
    int converted = 0;
    for (pugi::xml_node child = section.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        ++total;
        const int64_t id = importXml::Int64(child, "id");
        const tfam::FamPath3d* pPath = m_pHelper->CreatePath3D(child);
        if (!pPath) {
            ImportUtility::WriteImportLogLine(StringUtil::FormatWString(L"[族]3d路径 id:%ld转换失败", id));
            UI_WARN(L"pPath3D为空");
            return;
        }
        if (RevitIdMap* pMap = m_pHelper->GetPath3DMap()) pMap->emplace(id, pPath->GetElementId());
        ++converted;
    }
    ImportUtility::WriteImportLogLine(StringUtil::FormatWString(L"共%d个3d路径，成功转换了%d个", total, converted));
}

void ProfileConverter::Do(const std::wstring& sectionPath) {
    const pugi::xml_node section = FilledSection(m_xml, sectionPath);
    if (!section || !m_pHelper || !m_pDocument) return;
    ImportUtility::WriteImportLogLine(L"[族]转换轮廓");
    const RevitIdMap* pPlanes = m_pHelper->GetSketchPlaneMap();
    for (pugi::xml_node child = section.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        const auto it = pPlanes ? pPlanes->find(importXml::Int64(child, "sketchPlaneId")) : RevitIdMap::const_iterator();
        if (!pPlanes || it == pPlanes->end()) continue;
        const auto* pSketchPlane = dynamic_cast<const tfam::FamSketchPlane*>(m_pDocument->GetElement(it->second));
        UI_WARN_AND_RETURN_VOID_UNLESS(pSketchPlane, L"pSketchPlane为空");
        m_pHelper->ConvertProfileNode(child, L"Profile", pSketchPlane->GetSketchId(), pSketchPlane->GetElementId());
    }
}

}  // namespace foundation

void ProfileFamilyInstanceConverter::Do(const std::wstring& sectionPath) {
    const pugi::xml_node section = FilledSection(m_xml, sectionPath);
    if (!section || !m_pHelper || !m_pDocument) return;
    ImportUtility::WriteImportLogLine(L"[族]转换轮廓族族实例");
    importXml::ForEachElement(section, [this](const pugi::xml_node& child) {
        const int64_t profileId = importXml::Int64(child, "profileId");
        auto* pFamily = dynamic_cast<Family*>(IFamily::GetFamilyByName(m_pDocument, importXml::Text(child, "profileName")));
        if (!pFamily) return;
        const FamilyType* pType = pFamily->GetFamilyTypeByName(importXml::Text(child, "profileTypeName"));
        if (!pType) return;
        const InstanceType* pInstanceType =
            CreateInstanceUtility::CreateOrGetType(m_pDocument, pFamily->GetElementId(), pType->GetName());
        if (!pInstanceType) return;
        if (RevitIdMap* pMap = m_pHelper->GetProfileFamilyTypeMap()) (*pMap)[profileId] = pInstanceType->GetElementId();
    });
}
