/*
 * Builds a blend from an XML node by drawing its bottom and top profiles, lofting between them at
 * the two offsets and passing on the vertex pairs that say which corners are joined. Both profiles
 * must be drawn and hold curves before the form is created, and the finished form is recorded
 * last.
 */
#include "import/form/BlendConverter.h"

#include <set>

#include "AddinCommon.h"
#include "import/ImportXml.h"
#include "import/helper/FormHelper.h"
#include "import/helper/FoundationHelper.h"
#include "tfam/Form.h"
#include "tfam/Sketch.h"
#include "vexa/Document.h"

using namespace vexa;

namespace form {

namespace {

// Repeated indices count once: 0, 0, 1, 1 gives 2.
size_t DistinctCount(const std::vector<int>& values) { return std::set<int>(values.begin(), values.end()).size(); }

}  // namespace

bool BlendConverter::SelectSection(const std::wstring& sectionPath, pugi::xml_node& section) {
    return SelectSectionWithCaption(sectionPath, section, L"[族]转换融合体");
}

// Null means no blend for this node. Just a failed creation writes the conversion line here; an
// empty profile ends quietly.
tfam::FamForm* BlendConverter::Build(const pugi::xml_node& node) {
    if (!m_pFoundationHelper || !m_pFormHelper) return nullptr;
    ElementId bottomSketchId, topSketchId;
    tfam::FamSketch* pBottom = nullptr;
    tfam::FamSketch* pTop = nullptr;
    if (!DrawProfileOfSketch(node, "bottomSketchId", L"pBottomSketch为空", bottomSketchId, pBottom)) return nullptr;
    if (!DrawProfileOfSketch(node, "topSketchId", L"pTopSketch为空", topSketchId, pTop)) return nullptr;
    if (pBottom->GetAll2DCurvesNormal().empty() || pTop->GetAll2DCurvesNormal().empty()) return nullptr;

    tfam::FamBlend* pBlend = m_pFormHelper->CreateBlend(importXml::Double(node, "bottomOffset"),
                                                        importXml::Double(node, "topOffset"), bottomSketchId, topSketchId);
    if (!pBlend) {
        LogFailure(L"[族] 融合体 id:%ld转换失败", node);
        return nullptr;
    }
    std::vector<int> bottom, top;
    ReadVertexIndexPairs(node, bottom, top);
    pBlend->SetBottomVertexIndexPairArrayFromRevit(bottom);
    pBlend->SetTopVertexIndexPairArrayFromRevit(top);
    // The exported vertex map is used unless one side names exactly two different vertices. Bottom
    // 0, 1, 2, 3 with top 0, 1, 2, 2 counts 4 and 3 and switches it on; bottom 0, 0, 1, 1 counts 2
    // and leaves it alone.
    if (DistinctCount(bottom) != 2 && DistinctCount(top) != 2) pBlend->SetUseVertexConnectionMapFromRevit(true);
    RecordForm(node, pBlend);
    return pBlend;
}

// Each pair adds one entry to both lists, so equal positions belong together. The lists are not
// cleared first; pass empty ones for a fresh result.
void BlendConverter::ReadVertexIndexPairs(const pugi::xml_node& node, std::vector<int>& bottom, std::vector<int>& top) {
    for (pugi::xml_node pairs = node.child("VertexIndexPairs"); pairs; pairs = pairs.next_sibling("VertexIndexPairs")) {
        importXml::ForEachElement(pairs, [&](const pugi::xml_node& pair) {
            bottom.push_back(importXml::Int(pair, "bottom"));
            top.push_back(importXml::Int(pair, "top"));
        });
    }
}

// The bottom offset was passed first at creation; here the start parameter likewise precedes the
// end parameter.
bool BlendConverter::AssociateParameters(const pugi::xml_node& node, tfam::FamForm* pForm) {
    return AssociateStartAndEnd(node, pForm, GetParamDef_BlendStartOffsetBuiltInParameter(),
                                GetParamDef_BlendEndOffsetBuiltInParameter());
}

bool BlendConverter::PostProcessForm(tfam::FamForm* pForm) { return PlaceByOriginAndSillHeight(pForm); }

bool BlendConverter::FinishSection() { return true; }

}  // namespace form
