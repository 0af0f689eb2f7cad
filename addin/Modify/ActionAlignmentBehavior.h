// The classic alignment behaviour: the distance kept after aligning (remembered across uses when
// "KeepPreEditValue" is "true"), the pick filters of the two picks and the alignment itself.
#pragma once

#include "vexa/ActionEditing.h"

namespace vexa {

class ActionAlignmentBehavior : public IActionAlignmentBehavior {
public:
    ActionAlignmentBehavior();
    ~ActionAlignmentBehavior() override;

    bool DefineInputDialog(std::wstring& title, std::vector<OwnerPtr<IControlDefinition>>& controls) override;
    double GetDistanceAfterAlignment() override { return m_distance; }
    void OnActionInputEvent(IActionInputEventArgs* pArgs) override;
    void OnAlignmentFinished(IUiView* pView, const IGraphicsNodeReference& first,
                             const IGraphicsNodeReference& second) override;
    OwnerPtr<IPickFilter> GetElementPickFilter(int pickStep, IDocument* pDocument,
                                               const std::vector<OwnerPtr<IGraphicsNodeReference>>& firstPicked,
                                               IUiView* pView) override;
    bool AdjustPickedReferences(IDocument* pDocument, std::vector<OwnerPtr<IGraphicsNodeReference>>& picked) override;

private:
    double m_distance;
};

}  // namespace vexa
