// The frame of the rectangle commands: builds the behaviour, has the host's creator build the
// tool from it, and leaves the lines to the concrete command.
#pragma once

#include "FamDrawRectElementBehavior.h"
#include "vexa/Command.h"

namespace tfam {
class RyxActionBase;
}

namespace vexa {

class FamCmdCreateRectElement : public VexaCommandBase {
public:
    FamCmdCreateRectElement(const std::wstring& commandId, bool flag) : VexaCommandBase(commandId, flag) {}

    bool IsEnabled() const override;
    bool IsVisible() const override;
    bool ShouldEnableTransactionBackupBeforeExecution() const override { return true; }
    OwnerPtr<IAction> ExecuteCommand(const CommandParameters& parameters) override;

    virtual bool ResetCommand();
    virtual bool CheckExecuteCondition() = 0;
    virtual OwnerPtr<FamDrawRectElementBehavior> CreateDrawRectElementBehavior() = 0;
    virtual bool GetPreSetElementId(ElementId& id) = 0;
    virtual bool OnRectFinish(IUiView* pView, const Vector3d& firstCorner, const Vector3d& secondCorner,
                              const ISnap* pFirstSnap, const ISnap* pSecondSnap) = 0;
    virtual bool GetPreviewShape(IUiView* pView, const Vector3d& firstCorner, const Vector3d& secondCorner,
                                 OwnerPtr<IGraphicsElementShape>& opShape) = 0;

    // The tool built last; the host owns it.
    tfam::RyxActionBase* GetDrawRectAction() const { return m_pDrawRectAction; }

protected:
    // The behaviour for the current document with this command's finish and preview; null with a
    // warning.
    OwnerPtr<FamDrawRectElementBehavior> CreateBehaviorForCurrentDocument();

private:
    bool OnInitAction(IUiView* pView);

    tfam::RyxActionBase* m_pDrawRectAction = nullptr;
};

}  // namespace vexa
