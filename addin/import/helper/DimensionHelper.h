// The importer's workshop for dimension constraints: the two maps of the first dimension pass.
#pragma once

#include "import/dimension/DimensionRecord.h"

namespace vexa {
class IDocument;
}

namespace helper {

/*! One per process, pointed at the import whose sections run next; owns nothing. */
class DimensionHelper {
public:
    static DimensionHelper* Get();
    // Stores the three pointers in this order, replacing the previous ones.
    void Init(vexa::IDocument* pDocument, PlaneDimensionedFormMap* pPlaneDimensionedFormMap,
              DimensionRecordMap* pDimensionRecordMap);

    vexa::IDocument* GetDocument() const { return m_pDoc; }
    DimensionRecordMap* GetDimensionRecordMap() const { return m_pDimensionRecordMap; }
    PlaneDimensionedFormMap* GetPlaneDimensionedFormMap() const { return m_pPlaneDimensionedFormMap; }

private:
    DimensionHelper() = default;

    vexa::IDocument* m_pDoc = nullptr;
    PlaneDimensionedFormMap* m_pPlaneDimensionedFormMap = nullptr;
    DimensionRecordMap* m_pDimensionRecordMap = nullptr;
};

}  // namespace helper
