/*
 * Turns the element children of a section into document elements, in order, through the creator
 * the caller supplies, and files them under their Revit ids.
 */
#include "import/foundation/ElementSectionPass.h"

#include "AddinCommon.h"
#include "import/ImportXml.h"
#include "vexa/Element.h"

using namespace vexa;

namespace foundation {

void RunElementSection(const pugi::xml_node& xml, const std::wstring& sectionPath, helper::FoundationHelper* pHelper,
                       const ElementSectionKind& kind) {
    const pugi::xml_node section = importXml::Section(xml, sectionPath);
    if (!section || !pHelper) return;
    if (importXml::HasElementChild(section)) ImportUtility::WriteImportLogLine(kind.caption);
    int total = 0;
    int converted = 0;
    for (pugi::xml_node child = section.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        ++total;
        const int64_t id = importXml::Int64(child, "id");
        const IElement* pElement = kind.create(*pHelper, child);
        if (!pElement) {
            ImportUtility::WriteImportLogLine(StringUtil::FormatWString(kind.failure, id));
            UI_WARN(kind.warning);
            return;
        }
        // A null map means the elements are made without being recorded. When an id repeats, the
        // second element is still made and counted, while the map keeps pointing at the first.
        if (kind.pMap) kind.pMap->emplace(id, pElement->GetElementId());
        ++converted;
    }
    ImportUtility::WriteImportLogLine(StringUtil::FormatWString(kind.summary, total, converted));
}

}  // namespace foundation
