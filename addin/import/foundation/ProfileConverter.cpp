/*
 * Looks up the sketch plane already made for each profile record and hands that plane's sketch id
 * and element id to the helper, which does the drawing. The sketch planes must therefore be
 * converted first, since a record whose plane has no map entry is skipped without a log line.
 */
#include "import/foundation/ProfileConverter.h"

#include "AddinCommon.h"
#include "import/ImportXml.h"
#include "import/helper/FoundationHelper.h"
#include "tfam/Sketch.h"
#include "vexa/Document.h"

using namespace vexa;

namespace foundation {

void ProfileConverter::Do(const std::wstring& sectionPath) {
    const pugi::xml_node section = importXml::FilledSection(m_xml, sectionPath);
    if (!section || !m_pHelper || !m_pDocument) return;
    ImportUtility::WriteImportLogLine(L"[族]转换轮廓");
    const RevitIdMap* pPlanes = m_pHelper->GetSketchPlaneMap();
    if (!pPlanes) return;
    for (pugi::xml_node child = section.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        const auto it = pPlanes->find(importXml::Int64(child, "sketchPlaneId"));
        if (it == pPlanes->end()) continue;
        const auto* pSketchPlane = dynamic_cast<const tfam::FamSketchPlane*>(m_pDocument->GetElement(it->second));
        // A mapped element that is not a family sketch plane ends the whole section, whereas an
        // unmapped id costs one record only.
        UI_WARN_AND_RETURN_VOID_UNLESS(pSketchPlane, L"pSketchPlane为空");
        m_pHelper->ConvertProfileNode(child, L"Profile", pSketchPlane->GetSketchId(), pSketchPlane->GetElementId());
    }
}

}  // namespace foundation
