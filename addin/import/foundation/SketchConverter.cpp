#include "import/foundation/SketchConverter.h"

#include <functional>

#include "AddinCommon.h"
#include "import/ImportXml.h"
#include "import/helper/FoundationHelper.h"
#include "tfam/Sketch.h"

using namespace vexa;

namespace foundation {

namespace {

/*! What sets the two sections apart: the creator, the map and the texts. */
struct SectionKind {
    std::function<IElement*(helper::FoundationHelper&, const pugi::xml_node&)> create;
    RevitIdMap* pMap;
    const wchar_t* caption;
    const wchar_t* failure;
    const wchar_t* warning;
    const wchar_t* summary;
};

void ConvertSection(const pugi::xml_node& xml, const std::wstring& sectionPath, helper::FoundationHelper* pHelper,
                    const SectionKind& kind) {
    const pugi::xml_node section = importXml::Section(xml, sectionPath);
    if (!section || !pHelper) return;
    if (importXml::HasElementChild(section)) ImportUtility::WriteImportLogLine(kind.caption);
    int total = 0;
    int converted = 0;
    bool stopped = false;
    importXml::ForEachElement(section, [&](const pugi::xml_node& child) {
        if (stopped) return;
        ++total;
        const int64_t id = importXml::Int64(child, "id");
        const IElement* pElement = kind.create(*pHelper, child);
        if (!pElement) {
            ImportUtility::WriteImportLogLine(StringUtil::FormatWString(kind.failure, id));
            UI_WARN(kind.warning);
            stopped = true;
            return;
        }
        if (kind.pMap) kind.pMap->emplace(id, pElement->GetElementId());
        ++converted;
    });
    if (!stopped) ImportUtility::WriteImportLogLine(StringUtil::FormatWString(kind.summary, total, converted));
}

}  // namespace

void SketchPlaneConverter::Do(const std::wstring& sectionPath) {
    if (!m_pHelper) return;
    ConvertSection(m_xml, sectionPath, m_pHelper,
                   {[](helper::FoundationHelper& h, const pugi::xml_node& n) -> IElement* { return h.CreateSketchPlane(n); },
                    m_pHelper->GetSketchPlaneMap(), L"[族]转换草图平面", L"[族]草图平面 id:%ld转换失败",
                    L"pSketchPlane为空", L"共%d个草图平面，成功转换了%d个"});
}

void SketchConverter::Do(const std::wstring& sectionPath) {
    if (!m_pHelper) return;
    ConvertSection(m_xml, sectionPath, m_pHelper,
                   {[](helper::FoundationHelper& h, const pugi::xml_node& n) -> IElement* { return h.CreateSketch(n); },
                    m_pHelper->GetSketchMap(), L"[族]转换草图", L"[族]草图 id:%ld转换失败", L"pSketch为空",
                    L"共%d个草图，成功转换了%d个"});
}

}  // namespace foundation
