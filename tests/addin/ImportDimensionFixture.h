// The dimension passes on their own: a family from a template with inline sketches and forms, the
// test's planes and sketch lines entered in the maps, and the dimension helper pointed at the
// test's record maps.
#pragma once

#include <string>
#include <vector>

#include "ImportFormFixture.h"
#include "import/dimension/DimensionConverter.h"
#include "import/dimension/DimensionRecordCollector.h"
#include "import/helper/DimensionHelper.h"
#include "tfam/Constraint.h"
#include "tfam/Dimension.h"

using helper::GraphicsNodeReferences;

class ImportDimensionTest : public ImportFormTest {
protected:
    void StartDimensions(const std::wstring& templateName, const std::string& sections,
                         const std::string& attributes = "") {
        StartForms(templateName, sections, attributes);
        m_records.clear();
        m_planeForms.clear();
        Dimensions()->Init(m_pFamily, &m_planeForms, &m_records);
    }
    static helper::DimensionHelper* Dimensions() { return helper::DimensionHelper::Get(); }

    // A plane of the test's, entered in the reference-plane map under the Revit id.
    vexa::ElementId MapPlane(int64_t revitId, const std::wstring& name, const vexa::Vector3d& origin,
                             const vexa::Vector3d& normal, int referenceType = 0) {
        vexa::IReferencePlane* p = AddPlane(name, origin, normal, referenceType);
        if (!p) return vexa::ElementId();
        m_planeMap.emplace(revitId, p->GetElementId());
        return p->GetElementId();
    }
    // A line in the sketch of that Revit id, entered in the curve map.
    vexa::ElementId MapLine(int64_t revitId, const vexa::Vector3d& start, const vexa::Vector3d& end,
                            int64_t revitSketch) {
        vexa::ElementId sketchId, planeId;
        if (!Helper()->GetSketch(revitSketch, sketchId, planeId)) return vexa::ElementId();
        tfam::Fam2DSketchLine* p = Helper()->Create2DSketchLine(start, end, sketchId, planeId);
        if (!p) return vexa::ElementId();
        m_curveMap.emplace(revitId, p->GetElementId());
        return p->GetElementId();
    }

    // The family's length parameter of that name, made with the value when missing.
    tfam::FamParameterDefinition* GetOrAddLength(const std::wstring& name, double value = 0) {
        tfam::FamFamilyManager* pManager = tfam::FamFamilyManager::GetFamilyManagerFW(m_pFamily);
        if (tfam::FamParameterDefinition* p = pManager->GetParameterDefinition(name)) return p;
        vexa::ParameterStorageType storage;
        vexa::UniIdentity unit, type;
        tfam::FamFamilyManager::GetFamilyParameterDefinition(tfam::FamilyParameterType::Length, storage, unit, type);
        tfam::FamParameterDefinition* p =
            pManager->AddFamilyParameterDefinition(name, tfam::FamilyParameterType::Length, storage, unit, type, false);
        if (p) pManager->SetParameterValueAsDouble(p, value);
        return p;
    }

    void Collect() { DimensionRecordCollector(m_xml, Dimensions(), helper::FormHelper::Get()).Do(kSection); }
    // Both passes through the category's converter; the lines logged.
    std::vector<std::wstring> Convert() {
        const size_t before = LogSize();
        Collect();
        vexa::OwnerPtr<dimension::IDimensionConverterFactory> opFactory =
            dimension::DimensionConverter::CreateConverterFactory(m_category);
        dimension::DimensionConverter(m_pFamily, m_xml, Helper(), helper::FormHelper::Get(), Dimensions(),
                                      FormPlacementHelper::Get(), opFactory.get())
            .Do(kSection);
        m_pFamily->GetRegenerator()->Regenerate();
        const std::vector<std::wstring> log = Log();
        return std::vector<std::wstring>(log.begin() + static_cast<long>(before), log.end());
    }

    template <class T>
    std::vector<T*> All() const {
        return m_pFamily->GetElementsOf<T>();
    }
    // The constraint and dimension elements of the document.
    size_t CountConstraintElements() const {
        size_t n = 0;
        for (const vexa::IElement* p : m_pFamily->GetAllElements())
            if (p->GetCategoryUid() == vexa::BuiltInCategoryUniIdentities::BICU_FAM_CONSTRAINT) ++n;
        return n;
    }

    static constexpr const wchar_t* kSection = L"InterOpToTRAX/Dimensions";
    DimensionRecordMap m_records;
    PlaneDimensionedFormMap m_planeForms;
};

namespace dimxml {

inline std::string Ref(const std::string& id, const std::string& type, const std::string& more = "") {
    return "<Ref id=\"" + id + "\" type=\"" + type + "\"" + (more.empty() ? "" : " " + more) + "/>";
}
inline std::string Dim(const std::string& attributes, const std::vector<std::string>& references) {
    std::string xml = "<Dimension " + attributes + ">";
    for (const std::string& r : references) xml += r;
    return xml + "</Dimension>";
}
inline std::string Section(const std::vector<std::string>& dimensions) {
    std::string xml = "  <Dimensions>\n";
    for (const std::string& d : dimensions) xml += "    " + d + "\n";
    return xml + "  </Dimensions>\n";
}

}  // namespace dimxml
