// "Openings": one void per child, extruded 500 each way from a chain of its straight edges.
#pragma once

#include "import/form/FormConverterBase.h"

namespace form {

class OpeningConverter : public FormConverterBase {
public:
    using FormConverterBase::FormConverterBase;

protected:
    bool SelectSection(const std::wstring& sectionPath, pugi::xml_node& section) override;
    tfam::FamForm* Build(const pugi::xml_node& node) override;
    bool AssociateParameters(const pugi::xml_node& node, tfam::FamForm* pForm) override;
    bool PostProcessForm(tfam::FamForm* pForm) override;
    bool FinishSection() override;
};

}  // namespace form
