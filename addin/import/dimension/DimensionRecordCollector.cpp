/*
 * Turns each element of a dimension section into a record and stores it in the dimension helper's
 * map, for later steps to look up by id. An element is first filtered by category and by whether
 * it constrains anything, then its shape, value, position and references are filled in, in that
 * order, because the position depends on shape and value. One unreadable reference drops the whole
 * dimension. Along the way, a dimension that touches both a reference plane and an already
 * imported form also enters that form in a second map.
 */
#include "import/dimension/DimensionRecordCollector.h"

#include <algorithm>
#include <vector>

#include "import/ImportXml.h"
#include "import/helper/DimensionHelper.h"
#include "import/helper/FormHelper.h"

using namespace vexa;

DimensionRecordCollector::DimensionRecordCollector(pugi::xml_node xml, helper::DimensionHelper* pDimensionHelper,
                                                   helper::FormHelper* pFormHelper)
    : m_xml(xml), m_pDimensionHelper(pDimensionHelper), m_pFormHelper(pFormHelper) {}

DimensionShape DimensionRecordCollector::GetDimensionShape(const std::wstring& text) {
    if (text == L"Linear") return DimensionShape_Linear;
    if (text == L"Angular") return DimensionShape_Angular;
    if (text == L"Radial") return DimensionShape_Radial;
    if (text == L"Diameter") return DimensionShape_Diameter;
    return DimensionShape_Unknown;
}

void DimensionRecordCollector::MapDimensionShape(DimensionRecord& record, const std::wstring& text) {
    record.shape = GetDimensionShape(text);
}

// Needs record.shape and record.value set beforehand. An angle's position is its start point
// turned about the centre by half the value: on a quarter arc from (1,0,0) to (0,1,0) around +Z
// that is about (0.71,0.71,0).
void DimensionRecordCollector::ReadDimensionGeometry(DimensionRecord& record, const std::wstring& origin,
                                                     const std::wstring& start, const std::wstring&,
                                                     const std::wstring& center, const std::wstring& normal,
                                                     const std::wstring&, const std::wstring&, const std::wstring&) {
    record.position = importXml::PointOrZero(origin);
    if (record.shape != DimensionShape_Angular) return;
    record.position =
        Vector3dUtils::RotatePointAroundAxis(importXml::PointOrZero(start), importXml::PointOrZero(center),
                                             importXml::PointOrZero(normal), record.value * 0.5);
}

// The flags and formId are shared by all references of one dimension, so they are only ever raised
// here, never reset. With two forms the later one in reading order leaves its id in formId.
bool DimensionRecordCollector::ReadReference(DimensionRecord& record, const pugi::xml_node& reference, bool& hasPlane,
                                             bool& hasForm, int64_t& formId) {
    const std::wstring id = importXml::Text(reference, "id");
    const std::wstring type = importXml::Text(reference, "type");
    const std::wstring assistId = importXml::Text(reference, "assistId");
    const std::wstring refPoint = importXml::Text(reference, "refPoint");
    if (type == L"ReferencePlane") hasPlane = true;
    if (type == L"Extrusion" || type == L"GeomCombination") {
        hasForm = true;
        formId = importXml::Int64(id);
    }
    const ReferenceKind kind = helper::DimensionHelper::GetReferenceKind(type);
    if (kind == ReferenceKind_Unknown) return false;
    DimensionReference r;
    r.id = importXml::Int64(id);
    r.assistId = assistId.empty() ? -1 : importXml::Int64(assistId);
    r.kind = kind;
    r.refPoint = importXml::PointOrZero(refPoint);
    record.references.push_back(r);
    return true;
}

void DimensionRecordCollector::Do(const std::wstring& sectionPath) {
    const pugi::xml_node section = importXml::Section(m_xml, sectionPath);
    // Without a form helper the records are still collected; just the plane-to-form entries are
    // skipped.
    if (!section || !m_pDimensionHelper) return;
    DimensionRecordMap* pRecords = m_pDimensionHelper->GetDimensionRecordMap();
    PlaneDimensionedFormMap* pPlaneForms = m_pDimensionHelper->GetPlaneDimensionedFormMap();
    const RevitIdMap* pFormMap = m_pFormHelper ? m_pFormHelper->GetFormMap() : nullptr;
    if (!pRecords) return;
    importXml::ForEachElement(section, [&](const pugi::xml_node& node) {
        auto text = [&](const char* name) { return importXml::Text(node, name); };
        const std::wstring label = text("paramLabel"), value = text("paramValue");
        DimensionRecord record;
        record.id = importXml::Int64(text("id"));
        record.category = helper::DimensionHelper::GetDimensionCategoryKind(text("category"));
        if (record.category == DimensionCategoryKind_WeakDimension) return;
        // An unlabelled dimension that is neither locked nor equalised drives nothing, so it gets
        // no record.
        if (label.empty() && !StringUtil::ToBool(text("locked")) && !StringUtil::ToBool(text("segsEqual"))) return;
        MapDimensionShape(record, text("dimShape"));
        // An empty text leaves the record's default of -1.
        if (!value.empty()) record.value = importXml::Double(value);
        record.label = label;
        ReadDimensionGeometry(record, text("origin"), text("start"), text("end"), text("center"), text("normal"),
                              text("dirX"), text("dirY"), text("radius"));
        const std::wstring sketchPlaneId = text("sketchPlaneId");
        if (!sketchPlaneId.empty()) record.sketchPlaneId = importXml::Int64(sketchPlaneId);

        std::vector<pugi::xml_node> references;
        importXml::ForEachElement(node, [&](const pugi::xml_node& child) { references.push_back(child); });
        // Must run before the references are read, since record.references keeps this order: A, B,
        // C becomes C, B, A.
        if (StringUtil::ToBool(text("needReverse"))) std::reverse(references.begin(), references.end());
        bool hasPlane = false, hasForm = false;
        int64_t formId = -1;
        for (const pugi::xml_node& reference : references)
            if (!ReadReference(record, reference, hasPlane, hasForm, formId)) return;
        // An absent form is looked up, never entered: no phantom entry for later sections.
        if (hasPlane && hasForm && pFormMap && pPlaneForms) {
            // The map leads from Revit id to element id, while the entry made here goes the other
            // way. An element id already entered keeps its first Revit id.
            const auto it = pFormMap->find(formId);
            if (it != pFormMap->end()) pPlaneForms->emplace(it->second, formId);
        }
        pRecords->emplace(record.id, record);
    });
}
