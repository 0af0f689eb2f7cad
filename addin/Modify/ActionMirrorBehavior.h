// The classic mirror behaviour: the axis type and copy options, the filters for the objects and
// the axis, and the mirroring with the selection of its result.
#pragma once

#include "vexa/ActionEditing.h"

namespace vexa {

class ActionMirrorBehavior : public IActionMirrorBehavior {
public:
    ActionMirrorBehavior() = default;

    bool DefineInputDialog(std::wstring& title, std::vector<OwnerPtr<IControlDefinition>>& controls) override;
    void OnActionInputEvent(IActionInputEventArgs* pArgs) override;
    bool CanMirror() override { return true; }
    void OnMirrorFinished(IUiView* pView, const Matrix4d& transform,
                          const std::vector<OwnerPtr<IGraphicsNodeReference>>& objects) override;
    bool IsPickAxis() override { return m_isPickAxis; }
    bool IsCopy() override { return m_isCopy; }
    OwnerPtr<IPickFilter> GetElementPickFilter(IDocument* pDocument) override;
    OwnerPtr<IPickFilter> GetMirrorAxisPickFilter(IDocument* pDocument,
                                                  const std::vector<OwnerPtr<IGraphicsNodeReference>>& objects) override;
    ~ActionMirrorBehavior() override = default;

private:
    bool m_isPickAxis = true;
    bool m_isCopy = true;
};

}  // namespace vexa
