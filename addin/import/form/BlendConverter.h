// "Blends": one blend per child, lofted from its bottom to its top profile, with the exporter's vertex pairs.
#pragma once

#include <vector>

#include "import/form/FormConverterBase.h"

namespace form {

class BlendConverter : public FormConverterBase {
public:
    using FormConverterBase::FormConverterBase;
    // The "bottom" and "top" of every pair of every "VertexIndexPairs" child, appended in order.
    static void ReadVertexIndexPairs(const pugi::xml_node& node, std::vector<int>& bottom, std::vector<int>& top);

protected:
    bool SelectSection(const std::wstring& sectionPath, pugi::xml_node& section) override;
    tfam::FamForm* Build(const pugi::xml_node& node) override;
    bool AssociateParameters(const pugi::xml_node& node, tfam::FamForm* pForm) override;
    bool PostProcessForm(tfam::FamForm* pForm) override;
    bool FinishSection() override;
};

}  // namespace form
