/*
 * Runs the shared element-section pass with the helper's 3D path factory, its path map and the log
 * texts. Without a helper or a filled section it returns before the pass starts, so nothing is
 * logged at all.
 */
#include "import/foundation/Path3dConverter.h"

#include "import/ImportXml.h"
#include "import/foundation/ElementSectionPass.h"
#include "import/helper/FoundationHelper.h"
#include "tfam/Sketch.h"

namespace foundation {

void Path3dConverter::Do(const std::wstring& sectionPath) {
    // Unlike the sketch sections, an empty one writes no count line.
    if (!importXml::FilledSection(m_xml, sectionPath) || !m_pHelper) return;
    auto create = [](helper::FoundationHelper& h, const pugi::xml_node& n) -> vexa::IElement* {
        return h.CreatePath3D(n);
    };
    RunElementSection(m_xml, sectionPath, m_pHelper,
                      {create, m_pHelper->GetPath3DMap(), L"[族]转换3d路径", L"[族]3d路径 id:%ld转换失败",
                       L"pPath3D为空", L"共%d个3d路径，成功转换了%d个"});
}

}  // namespace foundation
