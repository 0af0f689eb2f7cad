/*
 * Draws straight lines by alternating two point picks, start and end, with m_status telling which
 * has just ended. The work specific to an element is left to optional callbacks for the dialog,
 * prompt, preview, coinciding points and finished line. After each line the draw mode decides
 * whether to stop, chain on from the end point or ask for a new start.
 */
#include "vexa/ActionDrawStraightElement.h"

#include "vexa/PickPointAction.h"

namespace vexa {

void ActionDrawStraightElement::InitAction(IUiView*) {
    DefineInputDialogParams params;
    if (m_defineInputDialog && m_defineInputDialog(params))
        m_opDialog.Reset(new ActionInputDialog(std::move(params), [this](IActionInputEventArgs* pArgs) {
            if (m_onInputEvent) m_onInputEvent(pArgs);
        }));
    StartPickStartPoint();
}

void ActionDrawStraightElement::OnChildActionFinished(IUiView* pView) {
    if (m_status == DLS_GettingStartPoint) {
        if (m_isCancelled) {
            MarkFinishStatus(AFS_Finished);
            return;
        }
        m_start = m_picked;
        // Moved out before the end pick starts, because StartPickEndPoint resets m_opPickedSnap.
        m_opStartSnap = std::move(m_opPickedSnap);
        StartPickEndPoint();
        return;
    }
    // Cancelling the end point drops only the line in progress and asks for a new start;
    // cancelling at the start point finishes the command.
    if (m_isCancelled) {
        CleanupTempGraphicsShape();
        UpdateView();
        StartPickStartPoint();
        return;
    }
    const Vector3d end = m_picked;
    if (Vector3dUtils::SqrDistance(m_start, end) < Constants::MIN_MODEL_SIZE) {
        // For points that nearly coincide there are three outcomes. Without a callback the end
        // point is asked again; a callback answering false skips the line but moves on; one
        // answering true lets the line be recorded like any other.
        if (!m_defineCoincide) {
            StartPickEndPoint();
            return;
        }
        if (!m_defineCoincide(pView)) {
            CleanupTempGraphicsShape();
            UpdateView();
            StartNextLine(end);
            return;
        }
    }
    CleanupTempGraphicsShape();
    m_finishedLines.emplace_back(m_start, end);
    // An id is stored even without a callback, as InvalidID, so that m_createdIds and
    // m_finishedLines stay matched index by index.
    m_createdIds.push_back(m_onLineFinished
                               ? m_onLineFinished(pView, m_start, end, m_opStartSnap.get(), m_opPickedSnap.get())
                               : ElementId::InvalidID);
    UpdateView();
    // Must follow the callback above, since chaining moves m_opPickedSnap away.
    StartNextLine(end);
}

void ActionDrawStraightElement::StartNextLine(const Vector3d& end) {
    if (m_drawLineMode == DLM_Single) {
        MarkFinishStatus(AFS_Finished);
        return;
    }
    if (m_drawLineMode == DLM_Chain) {
        // The next line starts where this one ended, snapped as it was.
        m_start = end;
        m_opStartSnap = std::move(m_opPickedSnap);
        StartPickEndPoint();
        return;
    }
    StartPickStartPoint();
}

void ActionDrawStraightElement::StartPickStartPoint() {
    SetStatus(DLS_GettingStartPoint);
    m_opStartSnap.Reset();
    m_opPickedSnap.Reset();
    OwnerPtr<IPickPointAction> opPick = IPickPointAction::Create({&m_picked, &m_isCancelled, nullptr, &m_opPickedSnap});
    opPick->SetSnapCandidatesPreprocessor(m_opPreprocessor.get());
    StartChildAction(std::move(opPick));
}

void ActionDrawStraightElement::StartPickEndPoint() {
    SetStatus(DLS_GettingEndPoint);
    auto onMove = [this](IUiView* pView, const Vector3d& point, const Vector3d&) { UpdatePreview(pView, point); };
    m_opPickedSnap.Reset();
    OwnerPtr<IPickPointAction> opPick =
        IPickPointAction::Create({&m_picked, &m_isCancelled, nullptr, &m_opPickedSnap}, onMove);
    opPick->SetSnapCandidatesPreprocessor(m_opPreprocessor.get());
    StartChildAction(std::move(opPick));
}

void ActionDrawStraightElement::SetStatus(DrawLineStatus status) {
    m_status = status;
    SetPromptMessage(m_definePrompt ? m_definePrompt(status) : std::wstring());
}

void ActionDrawStraightElement::UpdatePreview(IUiView* pView, const Vector3d& cursor) {
    OwnerPtr<IGraphicsNodeGroup> opPreview;
    // A preview callback replaces the plain line and is asked even when the cursor is still at the
    // start point.
    if (m_onLineUpdate) {
        opPreview = m_onLineUpdate(pView, m_start, cursor);
    } else if (Vector3dUtils::SqrDistance(m_start, cursor) >= Constants::MIN_MODEL_SIZE) {
        opPreview = IGraphicsNodeGroup::Create();
        opPreview->AddChild(IGraphicsLine::Create(m_start, cursor));
    }
    DrawTempGraphicsNodeGroup(std::move(opPreview));
}

}  // namespace vexa
