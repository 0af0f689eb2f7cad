/*
 * Supplies the shared element-section pass with the helper's sketch factory, the sketch map and
 * the log texts. The section itself is not tested here, so an unfilled one still reaches the pass.
 */
#include "import/foundation/SketchConverter.h"

#include "import/foundation/ElementSectionPass.h"
#include "import/helper/FoundationHelper.h"
#include "tfam/Sketch.h"

namespace foundation {

void SketchConverter::Do(const std::wstring& sectionPath) {
    if (!m_pHelper) return;
    auto create = [](helper::FoundationHelper& h, const pugi::xml_node& n) -> vexa::IElement* {
        return h.CreateSketch(n);
    };
    RunElementSection(m_xml, sectionPath, m_pHelper,
                      {create, m_pHelper->GetSketchMap(), L"[族]转换草图", L"[族]草图 id:%ld转换失败", L"pSketch为空",
                       L"共%d个草图，成功转换了%d个"});
}

}  // namespace foundation
