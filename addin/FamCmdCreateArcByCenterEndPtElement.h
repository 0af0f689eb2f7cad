// The frame of the centre-start-end arc commands: builds the behaviour, has the host's creator
// build the tool from it, and leaves the arc itself to the concrete command.
#pragma once

#include "FamDrawArcByCenterEndPtElementBehavior.h"
#include "vexa/Command.h"

namespace tfam {
class RyxActionBase;
}

namespace vexa {

class FamCmdCreateArcByCenterEndPtElement : public VexaCommandBase {
public:
    FamCmdCreateArcByCenterEndPtElement(const std::wstring& commandId, bool flag) : VexaCommandBase(commandId, flag) {}

    bool IsEnabled() const override;
    bool IsVisible() const override;
    bool ShouldEnableTransactionBackupBeforeExecution() const override { return true; }
    OwnerPtr<IAction> ExecuteCommand(const CommandParameters& parameters) override;

    virtual bool ResetCommand();
    virtual bool CheckExecuteCondition() = 0;
    virtual OwnerPtr<FamDrawArcByCenterEndPtElementBehavior> CreateDrawArcByCenterEndPtElementBehavior() = 0;
    virtual bool GetPreSetElementId(ElementId& id) = 0;
    virtual bool OnArcFinish(IUiView* pView, const Vector3d& centre, const Vector3d& start, const Vector3d& end) = 0;

    // The tool built last; the host owns it.
    tfam::RyxActionBase* GetDrawArcAction() const { return m_pDrawArcByCenterEndPtAction; }

protected:
    // The behaviour for the current document with this command's OnArcFinish; null with a warning.
    OwnerPtr<FamDrawArcByCenterEndPtElementBehavior> CreateBehaviorForCurrentDocument();

private:
    bool OnInitAction(IUiView* pView);

    tfam::RyxActionBase* m_pDrawArcByCenterEndPtAction = nullptr;
};

}  // namespace vexa
