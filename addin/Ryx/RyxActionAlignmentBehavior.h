// The alignment tool's default behaviour: the offset item with its preset, the alignment filters
// and the alignment itself.
#pragma once

#include "Ryx/RyxDynamicPanelToolsExport.h"

namespace tfam {

/*! The offset after alignment ("对齐后偏移", one decimal) from the preset "zmEditDistance" /
    "dynamicPanelEditDistance"; with "KeepPreEditValue" on, the last distance used also survives
    the tool in a static. */
class RyxActionAlignmentBehavior : public IRyxActionAlignmentBehavior {
public:
    RyxActionAlignmentBehavior();
    ~RyxActionAlignmentBehavior() override;

    double GetOffsetDistance() override { return m_distance; }
    void OnAlignmentFinished(vexa::IUiView* pView, const vexa::IGraphicsNodeReference& first,
                             const vexa::IGraphicsNodeReference& second) override;
    vexa::OwnerPtr<vexa::IPickFilter> GetElementPickFilter(int state, vexa::IDocument* pDocument,
                                                           const GraphicsNodeReferences& keptReferences,
                                                           vexa::IUiView* pView) override;
    void AdjustPickedReferences(vexa::IDocument* pDocument, GraphicsNodeReferences& pickedReferences) override;
    bool InitDynamicPanelItems(RyxActionBaseWithDynamicPanel* pAction) override;
    void OnPostProcess() override {}

    // The last distance used, kept while the library is loaded.
    static double& LastUsedDistance();

private:
    void OnDistanceChanged(ryx::ValueInputBase* pItem);

    double m_distance = 0.0;
};

}  // namespace tfam
