/*
 * Adapts the offset tool to the family editor: finished curves go to the shared offset routine
 * that works in a transaction, and picks go through a filter made for the document, both given the
 * copy state as it is at the call.
 */
#include "Ryx/RyxZmActionOffsetBehavior.h"

#include "Modify/ModifyCommandUtils.h"
#include "Ryx/ZmOffsetPickFilter.h"

namespace tfam {

// One variable for all instances, handed to the base constructor; the first behaviour built starts
// at 1000.0.
double RyxZmActionOffsetBehavior::s_lastOffsetValue = 1000.0;

RyxZmActionOffsetBehavior::RyxZmActionOffsetBehavior() : RyxActionOffsetBehavior(s_lastOffsetValue) {}

RyxZmActionOffsetBehavior::~RyxZmActionOffsetBehavior() = default;

bool RyxZmActionOffsetBehavior::OnOffsetFinished(vexa::IDocument* pDocument, const vexa::IPlane* pWorkPlane,
                                                 const GraphicsNodeReferences& references,
                                                 const vexa::OffsetCurves& curves) {
    return carvel::OffsetInTransaction(pDocument, pWorkPlane, IsCopyOn(), references, curves, L"事务创建不成功");
}

vexa::OwnerPtr<vexa::IPickFilter> RyxZmActionOffsetBehavior::GetOffsetPickFilter(vexa::IDocument* pDocument) {
    return ZmOffsetPickFilter::CreateForDocument(pDocument, IsCopyOn());
}

}  // namespace tfam
