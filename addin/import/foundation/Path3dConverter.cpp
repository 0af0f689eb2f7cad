#include "import/foundation/Path3dConverter.h"

#include "AddinCommon.h"
#include "import/ImportXml.h"
#include "import/helper/FoundationHelper.h"
#include "tfam/Sketch.h"

using namespace vexa;

namespace foundation {

void Path3dConverter::Do(const std::wstring& sectionPath) {
    const pugi::xml_node section = importXml::FilledSection(m_xml, sectionPath);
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

}  // namespace foundation
