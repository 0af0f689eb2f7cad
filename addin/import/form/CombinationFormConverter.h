// "GeomCombinations": the members of each child folded left to right, a solid member joined and a void one cut out, the consumed members switched off.
#pragma once

#include "import/form/FormConverterBase.h"

namespace form {

class CombinationFormConverter : public FormConverterBase {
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
