/*
 * Combines forms that are already in the form helper's map, so it depends on the members having
 * been converted before its section runs. Build resolves the child ids to document elements, then
 * feeds each boolean result back in as the left operand of the next step. The steps after Build
 * have nothing to do here and just report success, so a combination gets no parameter binding or
 * placement move of its own.
 */
#include "import/form/CombinationFormConverter.h"

#include "AddinCommon.h"
#include "import/ImportXml.h"
#include "import/helper/FormHelper.h"
#include "tfam/Form.h"
#include "vexa/CommonDialog.h"
#include "vexa/Document.h"

using namespace vexa;

namespace form {

bool CombinationFormConverter::SelectSection(const std::wstring& sectionPath, pugi::xml_node& section) {
    return SelectSectionWithCaption(sectionPath, section, L"[族]转换拉伸体");
}

tfam::FamForm* CombinationFormConverter::Build(const pugi::xml_node& node) {
    RevitIdMap* pFormMap = m_pFormHelper ? m_pFormHelper->GetFormMap() : nullptr;
    if (!pFormMap) return nullptr;
    std::vector<ElementId> members;
    std::vector<bool> solids;
    importXml::ForEachElement(node, [&](const pugi::xml_node& child) {
        const std::wstring id = importXml::Text(child, "id");
        // An empty or unmapped id drops that member without a message, and the rest close up: if
        // the first one is missing, the second becomes the base of the fold.
        const auto found = id.empty() ? pFormMap->end() : pFormMap->find(importXml::Int64(id));
        if (found == pFormMap->end()) return;
        members.push_back(found->second);
        solids.push_back(importXml::Text(child, "isSolid") == L"True");
    });
    if (members.size() < 2) return nullptr;

    // The node names the last combination that got a body, however the fold ends.
    tfam::FamCombinationForm* pLastGood = nullptr;
    // Every exit from the fold goes through here, so after a failure at the third member the
    // node's id still maps to the combination of the first two, although Build returns null.
    auto finish = [&](tfam::FamCombinationForm* pResult) {
        if (pLastGood) pFormMap->emplace(importXml::Int64(node, "id"), pLastGood->GetElementId());
        return pResult;
    };
    ElementId accumulated = members[0];
    // For members A, B, C flagged True, False, True, B is cut from A, then C is joined to that
    // result. A's own flag is never consulted.
    for (size_t j = 1; j < members.size(); ++j) {
        const ElementId left = accumulated;
        const ElementId right = members[j];
        if (!left.IsValid() || !right.IsValid()) {
            UI_WARN(L"id1或id2为无效id");
            return finish(nullptr);
        }
        auto* pLeft = dynamic_cast<tfam::FamForm*>(m_pDocument->GetElement(left));
        auto* pRight = dynamic_cast<tfam::FamForm*>(m_pDocument->GetElement(right));
        if (!pLeft || !pRight) {
            UI_WARN(L"pForm1或pForm2为空");
            return finish(nullptr);
        }
        const int operation = static_cast<int>(solids[j] ? tfam::BooleanOperationTypes::Join
                                                         : tfam::BooleanOperationTypes::Cut);
        tfam::FamCombinationForm* pCombination = tfam::FamCombinationForm::Create(m_pDocument, left, right, operation);
        if (!pCombination) {
            LogFailure(L"[族] 布尔体 id:%ld转换失败", node);
            return finish(nullptr);
        }
        if (!pCombination->GetGraphicsBRepBody()) {
            UiCommonDialog::ShowMessageBox(CARVEL_TR(L"String_Boolean_Operation"),
                                           CARVEL_TR(L"String_Boolean_Operation_Failed"), MessageBoxButtons::Notice);
            LogFailure(L"[族] 布尔体 id:%ld转换失败", node);
            return finish(nullptr);
        }
        // Operands are hidden only once the new body exists, so a step whose boolean fails leaves
        // its two inputs as they were.
        if (!SwitchOffByStatus(pLeft) || !SwitchOffByStatus(pRight)) return finish(nullptr);
        accumulated = pCombination->GetElementId();
        pLastGood = pCombination;
    }
    return finish(pLastGood);
}

bool CombinationFormConverter::AssociateParameters(const pugi::xml_node&, tfam::FamForm*) { return true; }

bool CombinationFormConverter::PostProcessForm(tfam::FamForm*) { return true; }

bool CombinationFormConverter::FinishSection() { return true; }

}  // namespace form
