// "Sweeps": one sweep per child, a profile drawn in a sketch or of a profile family moved along a
// path drawn in a sketch or picked from the edges of forms made before.
#pragma once

#include <cstdint>
#include <string>

#include "import/form/FormConverterBase.h"

namespace tfam {
class FamSweep;
}

namespace form {

class SweepConverter : public FormConverterBase {
public:
    using FormConverterBase::FormConverterBase;

    // The drawn profile stands on the path curve the location index names; checked by the host.
    tfam::FamSweep* BuildSweepWithProfile(const pugi::xml_node& node);
    tfam::FamSweep* BuildSweepWithProfileAndSelectedPath(const pugi::xml_node& node);
    // The profile family's instance placed on the profile plane the sweep computes.
    tfam::FamSweep* BuildSweepWithProfileFamily(const pugi::xml_node& node);
    tfam::FamSweep* BuildSweepWithProfileFamilyAndSelectedPath(const pugi::xml_node& node);

    /*! The position among the path sketch's curves of the first whose middle lies in the profile
        plane with the tangent along its normal, else of the first that starts or ends at the
        plane's origin with a tangent (at half either limit) along it; the index stays when none
        does. False after a warning for a missing sketch or plane. */
    bool GetProfileLocationIndex(const vexa::ElementId& profileSketchId, const vexa::ElementId& pathSketchId,
                                 int32_t& index);
    // The host's profile and path checks; false with their log line.
    bool CheckSweepProfileAndPath(tfam::FamSweep* pSweep, int64_t revitId);
    // A sweep on the path sketch without a profile, the profile to stand on the indexed curve.
    tfam::FamSweep* CreateSweepAtProfileLocation(const std::wstring& id, const vexa::ElementId& pathSketchId,
                                                 const vexa::ElementId& profileSketchId, int index);
    // A sweep without a profile on the path, which is switched off; null without an instance.
    tfam::FamSweep* CreateSweepOnPath(const std::wstring& id, const vexa::ElementId& pathId, vexa::IInstance* pInstance);

protected:
    bool SelectSection(const std::wstring& sectionPath, pugi::xml_node& section) override;
    // By "profileSketchId" exactly "-1" (a profile family) and a "pathSketchId" given (a drawn path).
    tfam::FamForm* Build(const pugi::xml_node& node) override;
    bool AssociateParameters(const pugi::xml_node& node, tfam::FamForm* pForm) override;
    bool PostProcessForm(tfam::FamForm* pForm) override;
    bool FinishSection() override;

private:
    /*! The profile family's instance placed on the sweep's profile plane (flipped, turned by the
        node's "ProfileFamily") on a new sketch of that plane, and both attached to the sweep,
        which is regenerated; null when a step fails or the host cannot place the instance. */
    tfam::FamSweep* AttachProfileFamily(const pugi::xml_node& node, tfam::FamSweep* pSweep, vexa::IInstance* pInstance);
};

}  // namespace form
