#include "import/helper/DimensionHelper.h"

namespace helper {

DimensionHelper* DimensionHelper::Get() {
    static DimensionHelper s_helper;
    return &s_helper;
}

void DimensionHelper::Init(vexa::IDocument* pDocument, PlaneDimensionedFormMap* pPlaneDimensionedFormMap,
                           DimensionRecordMap* pDimensionRecordMap) {
    m_pDoc = pDocument;
    m_pPlaneDimensionedFormMap = pPlaneDimensionedFormMap;
    m_pDimensionRecordMap = pDimensionRecordMap;
}

}  // namespace helper
