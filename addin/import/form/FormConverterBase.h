// The run of a form section: one form per child node, its start and end bound to family
// parameters, moved by the family's placement offsets, and one closing step.
#pragma once

#include <pugixml.hpp>

#include <string>
#include <vector>

#include "vexa/Core.h"
#include "vexa/Guid.h"

namespace vexa {
class IDocument;
class IElement;
class IInstance;
class Coordinate3d;
class Vector3d;
}  // namespace vexa
namespace tfam {
class FamForm;
class FamPath3d;
class FamSketch;
}  // namespace tfam
namespace helper {
class FoundationHelper;
class FormHelper;
class AssociatedParameterHelper;
}  // namespace helper
class FormPlacementHelper;

namespace form {

/*! What the form converters share; they borrow every pointer from the import context. */
class FormConverterBase {
public:
    FormConverterBase(const vexa::UniIdentity* pCategory, vexa::IDocument* pDocument, pugi::xml_node root,
                      helper::FoundationHelper* pFoundationHelper, FormPlacementHelper* pPlacementHelper,
                      helper::FormHelper* pFormHelper, helper::AssociatedParameterHelper* pAssociatedParameterHelper);
    virtual ~FormConverterBase() = default;

    /*! Builds each child of the section, binds and places the forms that came of it, then closes
        the section; nothing for a section that is missing or has no child. */
    void Do(const std::wstring& sectionPath);

    /*! Every curve of the path takes a reference to the edge of the forms' bodies it lies on (by
        its ends, and its middle for an arc; either way round), the last such edge winning. False
        after a warning for no path. */
    bool BuildAsocciationBetweenPath3d2Edge(const std::vector<tfam::FamForm*>& forms, tfam::FamPath3d* pPath3d);

protected:
    // The section at the path when it has a child.
    virtual bool SelectSection(const std::wstring& sectionPath, pugi::xml_node& section);
    // The form of one child; null when nothing was built.
    virtual tfam::FamForm* Build(const pugi::xml_node& node) = 0;
    virtual bool AssociateParameters(const pugi::xml_node& node, tfam::FamForm* pForm) = 0;
    virtual bool PostProcessForm(tfam::FamForm* pForm) = 0;
    virtual bool FinishSection() = 0;

    // The base selection, with the caption logged when it succeeds.
    bool SelectSectionWithCaption(const std::wstring& sectionPath, pugi::xml_node& section, const wchar_t* caption);
    // "startParameter" and "endParameter", when given, bound to the two built-in parameters.
    bool AssociateStartAndEnd(const pugi::xml_node& node, tfam::FamForm* pForm, const vexa::UniIdentity& start,
                              const vexa::UniIdentity& end);
    // The generic origin offset, then the sill height.
    bool PlaceByOriginAndSillHeight(tfam::FamForm* pForm);
    /*! The sketch of the node's "sketchId" with the node's profiles drawn into it; null for a
        sketch the package did not map, after a warning when it is gone. */
    tfam::FamSketch* DrawProfiles(const pugi::xml_node& node, vexa::ElementId& sketchId, vexa::ElementId& sketchPlaneId);
    /*! The profile of the node whose attribute names the sketch, drawn into that sketch; false to
        end the node: an unmapped sketch, one gone (after the warning), or one whose loops are not
        closed (then hidden through its status). */
    bool DrawProfileOfSketch(const pugi::xml_node& node, const char* attribute, const wchar_t* warning,
                             vexa::ElementId& sketchId, tfam::FamSketch*& pSketch);
    // The failure text with the node's "id", or with that id.
    static void LogFailure(const wchar_t* text, const pugi::xml_node& node);
    static void LogFailure(const wchar_t* text, int64_t id);
    // Hidden through its status; false after a warning when it has none.
    static bool SwitchOffByStatus(vexa::IElement* pElement);
    // The form recorded under the node's "id" (a present key stays) and marked for regeneration.
    void RecordForm(const pugi::xml_node& node, const tfam::FamForm* pForm);
    // Recorded only.
    void MapForm(const pugi::xml_node& node, const tfam::FamForm* pForm);
    void RegenerateElement(const vexa::ElementId& id);

    // ---- Profile-family profiles ----
    /*! A new sketch on a new sketch plane at the coordinates, hidden through its status, the plane
        knowing its sketch; null after a warning. */
    tfam::FamSketch* CreateProfileSketch(const vexa::Coordinate3d& plane);
    /*! The profile family's instance stood on the plane, its X along the direction, its
        coordinate-system parameter set back to the default system; false after a warning. Lets
        the host's vexa::ImportException through for an instance it cannot place. */
    bool PlaceProfileInstance(vexa::IInstance* pInstance, const vexa::Vector3d& xDirection,
                              const vexa::Coordinate3d& plane);

    const vexa::UniIdentity* m_pCategory;
    vexa::IDocument* m_pDocument;
    pugi::xml_node m_root;
    helper::FoundationHelper* m_pFoundationHelper;
    FormPlacementHelper* m_pPlacementHelper;
    helper::FormHelper* m_pFormHelper;
    helper::AssociatedParameterHelper* m_pAssociatedParameterHelper;
};

}  // namespace form
