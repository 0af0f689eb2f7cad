/*
 * Runs the shared element-section pass with the helper's sketch-plane factory and map. Sketches
 * and profiles look up their planes in that map, so this section has to be converted before
 * theirs.
 */
#include "import/foundation/SketchPlaneConverter.h"

#include "import/foundation/ElementSectionPass.h"
#include "import/helper/FoundationHelper.h"
#include "tfam/Sketch.h"

namespace foundation {

void SketchPlaneConverter::Do(const std::wstring& sectionPath) {
    if (!m_pHelper) return;
    auto create = [](helper::FoundationHelper& h, const pugi::xml_node& n) -> vexa::IElement* {
        return h.CreateSketchPlane(n);
    };
    RunElementSection(m_xml, sectionPath, m_pHelper,
                      {create, m_pHelper->GetSketchPlaneMap(), L"[族]转换草图平面", L"[族]草图平面 id:%ld转换失败",
                       L"pSketchPlane为空", L"共%d个草图平面，成功转换了%d个"});
}

}  // namespace foundation
