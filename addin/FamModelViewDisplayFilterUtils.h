// The display rules of model views: which rules a view supports, which one is active, and
// activating one.
#pragma once

#include <string>
#include <vector>

#include "vexa/Document.h"

namespace vexa {
class IUiDocument;
}

namespace fam {

class FamModelViewDisplayFilterUtils {
public:
    // The one instance; it holds nothing.
    static FamModelViewDisplayFilterUtils* Get();

    std::vector<std::wstring> GetModelViewSupportedFilterRules(vexa::IModelView* pModelView) const;
    std::wstring GetModelViewDefaultFilterRule(vexa::IModelView* pModelView) const;
    // A new rule for the one name known, empty for any other.
    vexa::OwnerPtr<vexa::IElementVisibilityFilter> CreateModelViewFilterRule(
        const std::wstring& ruleInternalName) const;
    // The name of the view's enabled rule, empty when none is.
    std::wstring GetModelViewCurrentActivedFilter(vexa::IModelView* pModelView) const;
    /*! Activates the view's rule of that name and, when asked, deactivates its other rules (a
        failure among those only warns). False when the rule could not be activated. */
    bool ActiveModelViewFilter(vexa::IModelView* pModelView, const std::wstring& filterName,
                               bool deactivateOthers) const;
    // The model views of the UI document's views that take several rules; one per UI view.
    std::vector<vexa::IModelView*> GetModelViewWithMultipleFilterRules(vexa::IUiDocument* pUIDoc) const;
    // Both view types take several rules, or neither does.
    bool IsSameRuleGroup(const std::wstring& viewTypeA, const std::wstring& viewTypeB) const;
};

}  // namespace fam
