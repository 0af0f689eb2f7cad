// The family editor's behaviour of the dynamic-panel offset tool: the default behaviour's panel,
// values and preview, a last value of its own and the family editor's pick filter.
#pragma once

#include "Ryx/RyxActionOffsetBehavior.h"

namespace tfam {

/*! Picks only the kinds the family editor offsets (ZmOffsetPickFilter, built afresh for every pick
    with the copy check's state). Its last value is its own, apart from the default behaviour's and
    the classic one's. */
class RyxZmActionOffsetBehavior : public RyxActionOffsetBehavior {
public:
    RyxZmActionOffsetBehavior();
    ~RyxZmActionOffsetBehavior() override;

    bool OnOffsetFinished(vexa::IDocument* pDocument, const vexa::IPlane* pWorkPlane,
                          const GraphicsNodeReferences& references, const vexa::OffsetCurves& curves) override;
    vexa::OwnerPtr<vexa::IPickFilter> GetOffsetPickFilter(vexa::IDocument* pDocument) override;

private:
    static double s_lastOffsetValue;
};

}  // namespace tfam
