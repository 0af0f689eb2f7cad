/*
 * Decides which display rules a model view supports and switches them on and off. Rule names are
 * the keys throughout: a name serves to create a filter, to find it on the view and to activate
 * it. ActiveModelViewFilter works only on a filter the view already has, so the caller must add
 * the created one first. Nothing is stored between calls; the enabled state is read from the
 * filters themselves.
 */
#include "FamModelViewDisplayFilterUtils.h"

#include <algorithm>
#include <set>

#include "AddinCommon.h"
#include "fam/DisplayFilters.h"
#include "vexa/Ui.h"

namespace fam {

using namespace vexa;

namespace {

const wchar_t* const kRangeRule = L"FamModelViewDisplayFilterWithinRange";

// Built once on first use and shared by the multiple-rule test and IsSameRuleGroup, so a view type
// added here changes both.
const std::set<std::wstring>& MultipleRuleViewTypes() {
    static const std::set<std::wstring> s_types = {L"QDVI_BaseLevel", L"QDVI_3D"};
    return s_types;
}

bool IsModelViewRangeFilterRuleSupported(IModelView* pModelView) {
    UI_WARN_AND_RETURN_UNLESS(pModelView, false, L"pModelViwe为空");
    return true;
}

bool IsMultipleFilterRulesSupported(IModelView* pModelView) {
    UI_WARN_AND_RETURN_UNLESS(pModelView, false, L"pModelViwe为空");
    return MultipleRuleViewTypes().count(pModelView->GetViewType()) != 0;
}

}  // namespace

FamModelViewDisplayFilterUtils* FamModelViewDisplayFilterUtils::Get() {
    static FamModelViewDisplayFilterUtils s_utils;
    return &s_utils;
}

std::vector<std::wstring> FamModelViewDisplayFilterUtils::GetModelViewSupportedFilterRules(
    IModelView* pModelView) const {
    UI_WARN_AND_RETURN_UNLESS(pModelView, {}, L"pModelViwe为空");
    std::vector<std::wstring> rules;
    // A name listed here also needs a branch in CreateModelViewFilterRule, which otherwise warns
    // and returns null.
    if (IsModelViewRangeFilterRuleSupported(pModelView)) rules.push_back(kRangeRule);
    return rules;
}

std::wstring FamModelViewDisplayFilterUtils::GetModelViewDefaultFilterRule(IModelView* pModelView) const {
    UI_WARN_AND_RETURN_UNLESS(pModelView, L"", L"pModelViwe为空");
    return IsModelViewRangeFilterRuleSupported(pModelView) ? kRangeRule : L"";
}

OwnerPtr<IElementVisibilityFilter> FamModelViewDisplayFilterUtils::CreateModelViewFilterRule(
    const std::wstring& ruleInternalName) const {
    if (ruleInternalName == kRangeRule) return NewOwnerPtr<VexaFamModelViewDisplayFilterWithinRange>();
    UI_WARN(L"ruleInternalName无法识别");
    return nullptr;
}

std::wstring FamModelViewDisplayFilterUtils::GetModelViewCurrentActivedFilter(IModelView* pModelView) const {
    UI_WARN_AND_RETURN_UNLESS(pModelView, L"", L"pModelViwe为空");
    // Rules are asked in supported order and the first enabled one wins; names for which the view
    // has no filter are passed over.
    for (const std::wstring& name : GetModelViewSupportedFilterRules(pModelView)) {
        IElementVisibilityFilter* pRule = pModelView->GetElementVisibilityFilter(name);
        if (pRule && pRule->IsFilterEnabled()) return name;
    }
    return L"";
}

bool FamModelViewDisplayFilterUtils::ActiveModelViewFilter(IModelView* pModelView, const std::wstring& filterName,
                                                           bool deactivateOthers) const {
    UI_WARN_AND_RETURN_UNLESS(pModelView, false, L"pModelViwe为空");
    UI_WARN_AND_RETURN_UNLESS(!filterName.empty(), false, L"filterName为空");
    const std::vector<std::wstring> rules = GetModelViewSupportedFilterRules(pModelView);
    // An unsupported name is refused without a warning, unlike the failures around it.
    if (std::find(rules.begin(), rules.end(), filterName) == rules.end()) return false;

    IElementVisibilityFilter* pVisibilityFilter = pModelView->GetElementVisibilityFilter(filterName);
    UI_WARN_AND_RETURN_UNLESS(pVisibilityFilter, false, L"pVisibilityFilter为空");
    auto* pModelViewVisibilityFilter = pVisibilityFilter->QueryObject<VexaFamModelViewElementDisplayFilter>();
    UI_WARN_AND_RETURN_UNLESS(pModelViewVisibilityFilter, false, L"pModelViewVisibilityFilter为空");
    // The wanted rule is activated first: if that fails, the function leaves before touching the
    // other rules.
    UI_WARN_AND_RETURN_UNLESS(pModelViewVisibilityFilter->OnActivated(pModelView), false, L"OnActivated失败");
    if (!deactivateOthers) return true;

    // While the supported list holds one rule, that rule is filterName itself and the loop skips
    // it; the loop takes effect once a second rule is listed.
    for (const std::wstring& name : rules) {
        if (name == filterName) continue;
        IElementVisibilityFilter* pDeactiveFilter = pModelView->GetElementVisibilityFilter(name);
        if (!pDeactiveFilter) {
            UI_WARN(L"pDeactiveFilter为空");
            continue;
        }
        auto* pModelViewDeactiveFilter = pDeactiveFilter->QueryObject<VexaFamModelViewElementDisplayFilter>();
        if (!pModelViewDeactiveFilter) {
            UI_WARN(L"pModelViewDeactiveFilter为空");
            continue;
        }
        if (!pModelViewDeactiveFilter->OnDeactived(pModelView)) UI_WARN(L"OnDeactived失败");
    }
    return true;
}

std::vector<IModelView*> FamModelViewDisplayFilterUtils::GetModelViewWithMultipleFilterRules(
    IUiDocument* pUIDoc) const {
    UI_WARN_AND_RETURN_UNLESS(pUIDoc, {}, L"pUIDoc为空");
    std::vector<IModelView*> views;
    for (IUiView* pUiView : pUIDoc->GetAllUiViews()) {
        // A null UI view and one without a model view are handled alike: a warning, then on to the
        // next.
        IModelView* pModelView = pUiView ? pUiView->GetModelView() : nullptr;
        if (!pModelView) {
            UI_WARN(L"pModelViwe为空");
            continue;
        }
        if (IsMultipleFilterRulesSupported(pModelView)) views.push_back(pModelView);
    }
    return views;
}

bool FamModelViewDisplayFilterUtils::IsSameRuleGroup(const std::wstring& viewTypeA,
                                                     const std::wstring& viewTypeB) const {
    const std::set<std::wstring>& group = MultipleRuleViewTypes();
    // Compares membership, not names: QDVI_BaseLevel and QDVI_3D give true == true, QDVI_3D and an
    // unlisted type give true == false, and two different unlisted types give false == false, so
    // those two count as one group.
    return (group.count(viewTypeA) != 0) == (group.count(viewTypeB) != 0);
}

}  // namespace fam
