// "Revolutions": one revolution per child, its profile turned about the model line drawn into its sketch as the axis.
#pragma once

#include "import/form/FormConverterBase.h"

namespace form {

class RevolutionConverter : public FormConverterBase {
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
