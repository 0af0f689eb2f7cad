// "Extrusions": one extrusion per child from its sketch and profile; in door and window families the extrusion faces lying on the host wall's faces are aligned with the wall faces' reference planes.
#pragma once

#include <vector>

#include "import/form/FormConverterBase.h"

namespace form {

class ExtrusionConverter : public FormConverterBase {
public:
    using FormConverterBase::FormConverterBase;
    // Door and window families: wall faces aligned to the faces of the extrusions lying on them.
    bool AddAlignmentOnWall4Extrusion();

protected:
    bool SelectSection(const std::wstring& sectionPath, pugi::xml_node& section) override;
    tfam::FamForm* Build(const pugi::xml_node& node) override;
    bool AssociateParameters(const pugi::xml_node& node, tfam::FamForm* pForm) override;
    bool PostProcessForm(tfam::FamForm* pForm) override;
    bool FinishSection() override;
};

}  // namespace form
