// The importer's workshop for solids: profile and path curves of form nodes, the creators of the
// five kinds of forms, and the form map of the import in progress.
#pragma once

#include <pugixml.hpp>

#include <string>

#include "import/ImportIdMaps.h"

namespace vexa {
class IDocument;
}
namespace tfam {
class FamExtrusion;
class FamBlend;
class FamRevolution;
class FamSweep;
class FamSweptLoft;
}  // namespace tfam

namespace helper {

class FoundationHelper;

/*! One per process, pointed at the import whose sections run next; owns none of its values. */
class FormHelper {
public:
    static FormHelper* Get();
    // Stores the four values in this order, replacing the previous ones.
    void Init(vexa::IDocument* pDocument, pugi::xml_node xml, RevitIdMap* pFormMap, FoundationHelper* pFoundationHelper);

    vexa::IDocument* GetDocument() const { return m_pDoc; }
    RevitIdMap* GetFormMap() const { return m_pFormMap; }
    FoundationHelper* GetFoundationHelper() const { return m_pFoundationHelper; }

    // The node's "Profile" (or "Path") children drawn into the sketch as the foundation's outlines are.
    bool ConvertProfiles(const pugi::xml_node& node, const vexa::ElementId& sketchId,
                         const vexa::ElementId& sketchPlaneId);
    bool ConvertPaths(const pugi::xml_node& node, const vexa::ElementId& sketchId, const vexa::ElementId& sketchPlaneId);
    /*! The "Profile" children whose attribute reads as the expected id, drawn as outlines; false
        after a warning when the sketch plane is none. */
    bool ConvertProfile(const pugi::xml_node& node, const std::wstring& attributeName, int64_t expectedValue,
                        const vexa::ElementId& sketchId, const vexa::ElementId& sketchPlaneId);
    // The "Line" and "Arc" elements of the "Path3D" and "PathSelected" children, into the path.
    bool ConvertPath3D(const pugi::xml_node& node, const vexa::ElementId& pathId);
    // The model line drawn into the sketch as its axis; true whatever came of it.
    bool CreateRevolutionAxis(const pugi::xml_node& modelLineNode, const vexa::ElementId& sketchId,
                              const vexa::ElementId& sketchPlaneId);

    // Each null after a developer warning for a missing input, or when the host refuses; the
    // sketches (and path) that went into the new form are switched off.
    tfam::FamExtrusion* CreateExtrusion(double startOffset, double endOffset, const vexa::ElementId& sketchId,
                                        const vexa::ElementId& sketchPlaneId);
    tfam::FamBlend* CreateBlend(double bottomOffset, double topOffset, const vexa::ElementId& bottomSketchId,
                                const vexa::ElementId& topSketchId);
    tfam::FamRevolution* CreateRevolution(double startAngle, double endAngle, const vexa::ElementId& sketchId);
    tfam::FamSweep* CreateSweep(const vexa::ElementId& pathId, const vexa::ElementId& profileSketchId);
    tfam::FamSweptLoft* CreateSweptBlend(const vexa::ElementId& pathId, const vexa::ElementId& bottomSketchId,
                                         const vexa::ElementId& topSketchId);

    // The sketch or 3D path of that id switched off; other ids are passed over.
    void SwitchOff(const vexa::ElementId& id) const;

private:
    FormHelper() = default;
    void ConvertChildren(const pugi::xml_node& node, const std::wstring& name, const vexa::ElementId& sketchId,
                         const vexa::ElementId& sketchPlaneId);

    vexa::IDocument* m_pDoc = nullptr;
    pugi::xml_node m_xml;
    FoundationHelper* m_pFoundationHelper = nullptr;
    RevitIdMap* m_pFormMap = nullptr;
};

}  // namespace helper
