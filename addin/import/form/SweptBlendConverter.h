// "SweptBlends": one swept blend per child, along a drawn or picked path from its bottom profile to
// its top profile, each drawn in a sketch or of a profile family.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "import/form/FormConverterBase.h"

namespace vexa {
class Coordinate3d;
}
namespace tfam {
class FamSweptLoft;
}

namespace form {

class SweptBlendConverter : public FormConverterBase {
public:
    using FormConverterBase::FormConverterBase;

    tfam::FamSweptLoft* BuildSweepWithProfile(const pugi::xml_node& node);
    // A picked path always gets a new 3D path.
    tfam::FamSweptLoft* BuildSweepWithProfileAndSelectedPath(const pugi::xml_node& node);
    // An end whose sketch id is "-1" takes the instance of the profile family "ProfileFamilys" names.
    tfam::FamSweptLoft* BuildSweepWithProfileFamily(const pugi::xml_node& node);
    tfam::FamSweptLoft* BuildSweepWithProfileFamilyAndSelectedPath(const pugi::xml_node& node);

    // (bottom, top) profile ids of "ProfileFamilys", a later child overriding; -1 for none.
    static std::pair<int64_t, int64_t> ReadProfileFamilys(const pugi::xml_node& node);
    /*! A swept blend on the path, an end whose text is "-1" from its instance, the other from its
        sketch; null without the instance such an end needs, or when the host refuses. */
    tfam::FamSweptLoft* CreateSweptBlendWithProfileFamilies(const std::wstring& id, const vexa::ElementId& pathId,
                                                            const vexa::ElementId& bottomSketchId,
                                                            const vexa::ElementId& topSketchId,
                                                            const std::wstring& bottomSketchText,
                                                            const std::wstring& topSketchText,
                                                            vexa::IInstance* pBottomInstance,
                                                            vexa::IInstance* pTopInstance);
    /*! The instance placed on a new sketch at the first (bottom) or last profile plane, both
        attached to that end; the end stays without a profile after a warning. */
    void SetProfile2SweptBlend(tfam::FamSweptLoft* pSweptBlend, vexa::Coordinate3d& plane, vexa::IInstance* pInstance,
                               bool first);

protected:
    bool SelectSection(const std::wstring& sectionPath, pugi::xml_node& section) override;
    // By either sketch id exactly "-1" (a profile family) and a "pathSketchId" given (a drawn path).
    tfam::FamForm* Build(const pugi::xml_node& node) override;
    bool AssociateParameters(const pugi::xml_node& node, tfam::FamForm* pForm) override;
    bool PostProcessForm(tfam::FamForm* pForm) override;
    bool FinishSection() override;

private:
    // The ends drawn into their sketches, bottom first; false to end the node.
    bool DrawEnds(const pugi::xml_node& node, bool bottom, bool top, vexa::ElementId& bottomSketchId,
                  vexa::ElementId& topSketchId, bool& curves);
    // The path sketch with the node's path drawn; null to end the node.
    tfam::FamSketch* DrawPathSketch(const pugi::xml_node& node, vexa::ElementId& pathSketchId);
    // A new 3D path with the node's picked curves, tied to the forms' edges; null to end the node.
    tfam::FamPath3d* NewPickedPath(const pugi::xml_node& node);
    // The swept blend of the profile-family variants over the path.
    tfam::FamSweptLoft* BuildWithProfileFamilies(const pugi::xml_node& node, const vexa::ElementId& pathId,
                                                 const vexa::ElementId& bottomSketchId,
                                                 const vexa::ElementId& topSketchId);
    // The swept blend of the drawn variants over the path, recorded and regenerated.
    tfam::FamSweptLoft* BuildWithSketches(const pugi::xml_node& node, const vexa::ElementId& pathId,
                                          const vexa::ElementId& bottomSketchId, const vexa::ElementId& topSketchId);
};

}  // namespace form
