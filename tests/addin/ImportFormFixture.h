// The form converters on their own: a family from a template, inline sections, the sketch passes
// run first, and the form, placement and parameter helpers pointed at the test's maps.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "ImportFoundationFixture.h"
#include "import/foundation/SketchConverter.h"
#include "import/foundation/SketchPlaneConverter.h"
#include "import/helper/AssociatedParameterHelper.h"
#include "import/helper/FormHelper.h"
#include "import/helper/FormPlacementHelper.h"
#include "tfam/Constraint.h"
#include "tfam/Form.h"
#include "tfam/Sketch.h"

class ImportFormTest : public ImportFoundationTest {
protected:
    // The family and its sketches, the helpers ready for the form sections.
    void StartForms(const std::wstring& templateName, const std::string& sections, const std::string& attributes = "") {
        Start(templateName, sections, attributes);
        m_formMap.clear();
        helper::FormHelper::Get()->Init(m_pFamily, m_xml, &m_formMap, Helper());
        FormPlacementHelper::Get()->Init(&m_category, m_pFamily, m_xml, Helper());
        helper::AssociatedParameterHelper::Get()->Init(m_pFamily);
        foundation::SketchPlaneConverter(m_xml, Helper()).Do(L"InterOpToTRAX/SketchPlanes");
        foundation::SketchConverter(m_xml, Helper()).Do(L"InterOpToTRAX/Sketchs");
    }
    // One section through its converter, the document regenerated; the lines it logged.
    template <class Converter>
    std::vector<std::wstring> Run(const wchar_t* sectionPath) {
        const size_t before = LogSize();
        Converter(&m_category, m_pFamily, m_xml, Helper(), FormPlacementHelper::Get(), helper::FormHelper::Get(),
                  helper::AssociatedParameterHelper::Get())
            .Do(sectionPath);
        m_pFamily->GetRegenerator()->Regenerate();
        const std::vector<std::wstring> log = Log();
        return std::vector<std::wstring>(log.begin() + static_cast<long>(before), log.end());
    }
    template <class T = tfam::FamForm>
    T* Form(int64_t revitId) const {
        const auto it = m_formMap.find(revitId);
        return it == m_formMap.end() ? nullptr : dynamic_cast<T*>(m_pFamily->GetElement(it->second));
    }
    tfam::FamSketch* SketchOf(int64_t revitId) const {
        const auto it = m_sketchMap.find(revitId);
        return it == m_sketchMap.end() ? nullptr : dynamic_cast<tfam::FamSketch*>(m_pFamily->GetElement(it->second));
    }
    std::vector<int> ConstraintTypes() const {
        std::vector<int> types;
        for (const tfam::FamConstraint* p : m_pFamily->GetElementsOf<tfam::FamConstraint>())
            types.push_back(p->GetConstraintType());
        return types;
    }
    size_t CountConstraints(int type) const {
        const std::vector<int> types = ConstraintTypes();
        return static_cast<size_t>(std::count(types.begin(), types.end(), type));
    }

    RevitIdMap m_formMap;
};

namespace formxml {

// A sketch plane of that id through the point with that normal, and a sketch on it.
inline std::string PlaneAndSketch(int planeId, int sketchId, const std::string& origin = "0,0,0",
                                  const std::string& normal = "0,0,1", const std::string& xvec = "1,0,0",
                                  const std::string& yvec = "0,1,0") {
    return "<SketchPlane id=\"" + std::to_string(planeId) + "\" origin=\"" + origin + "\" normal=\"" + normal +
           "\" xvec=\"" + xvec + "\" yvec=\"" + yvec + "\"/>|<Sketch id=\"" + std::to_string(sketchId) +
           "\" sketchPlaneId=\"" + std::to_string(planeId) + "\"/>";
}
// The sketch planes and sketches of the pairs above.
inline std::string Sketches(const std::vector<std::string>& pairs) {
    std::string planes = "  <SketchPlanes>\n", sketches = "  <Sketchs>\n";
    for (const std::string& pair : pairs) {
        const size_t bar = pair.find('|');
        planes += "    " + pair.substr(0, bar) + "\n";
        sketches += "    " + pair.substr(bar + 1) + "\n";
    }
    return planes + "  </SketchPlanes>\n" + sketches + "  </Sketchs>\n";
}
// Lines through the points in order (closed when the last equals the first), ids from firstId.
inline std::string Lines(const std::vector<std::string>& points, int firstId) {
    std::string xml;
    for (size_t i = 0; i + 1 < points.size(); ++i)
        xml += "<Line id=\"" + std::to_string(firstId + static_cast<int>(i)) + "\" start=\"" + points[i] + "\" end=\"" +
               points[i + 1] + "\"/>";
    return xml;
}
// A closed rectangle from (x0, y0) to (x1, y1) at z.
inline std::string Rectangle(int x0, int y0, int x1, int y1, int firstId, int z = 0) {
    auto p = [z](int x, int y) { return std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(z); };
    return Lines({p(x0, y0), p(x1, y0), p(x1, y1), p(x0, y1), p(x0, y0)}, firstId);
}

}  // namespace formxml
