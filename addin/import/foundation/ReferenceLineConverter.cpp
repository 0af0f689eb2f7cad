/*
 * Collects the flagged curve nodes by id, then has the helper build one reference line from each
 * group, so nodes that share an id end up in a single line. A group that fails is logged and
 * passed over. The count line closes the run whenever the section exists, even if no group was
 * found.
 */
#include "import/foundation/ReferenceLineConverter.h"

#include "import/ImportXml.h"
#include "vexa/ReferenceElements.h"

using namespace vexa;

namespace {

// The host's reference type of a line: 1 and 2 as they stand, 0 for anything else.
int ReferenceTypeOf(const pugi::xml_node& node) {
    const int64_t isRef = importXml::Int64(node, "isRef");
    return isRef == 1 || isRef == 2 ? static_cast<int>(isRef) : 0;
}

}  // namespace

void ReferenceLineConverter::Do(const std::wstring& sectionPath) {
    const pugi::xml_node section = importXml::Section(m_xml, sectionPath);
    if (!section) return;
    helper::CurveGroups groups;
    GroupReferenceLineNodes(section, groups);
    CreateReferenceLines(groups);
}

void ReferenceLineConverter::GroupReferenceLineNodes(const pugi::xml_node& section, helper::CurveGroups& groups) const {
    importXml::ForEachElement(section, [&groups](const pugi::xml_node& child) {
        if (StringUtil::ToBool(importXml::Text(child, "isRefLine")))
            helper::FoundationHelper::AddToCurveGroup(groups, child);
    });
}

void ReferenceLineConverter::CreateReferenceLines(const helper::CurveGroups& groups) {
    int total = 0;
    int converted = 0;
    bool straight = true;
    for (const helper::CurveGroup& group : groups) {
        ++total;
        // Relies on each group holding at least one node; the first node alone decides the
        // reference type of the whole line.
        const pugi::xml_node& first = group.nodes.front();
        const int64_t id = importXml::Int64(group.id);
        ReferenceLine* pLine = m_pHelper ? m_pHelper->CreateReferenceLine(group.nodes) : nullptr;
        if (!pLine) {
            ImportUtility::WriteImportLogLine(StringUtil::FormatWString(L"[族]参照线 id:%ld转换失败", id));
            continue;
        }
        // A line without a valid element id stays in the total but is neither counted as converted
        // nor mapped.
        if (!pLine->GetElementId().IsValid()) continue;
        pLine->SetProjectReferenceType(ReferenceTypeOf(first));
        straight = pLine->IsStraightLine();
        ++converted;
        // With emplace, an id that is already in the curve map keeps its earlier element.
        if (RevitIdMap* pMap = m_pHelper->GetCurveMap()) pMap->emplace(id, pLine->GetElementId());
    }
    ImportUtility::WriteImportLogLine(StringUtil::FormatWString(
        straight ? L"共%d个参照线（直线型），成功转换了%d个" : L"共%d个参照线（弧形或圆形），成功转换了%d个", total,
        converted));
}
