// The host's editing tools: copying along a line (its input and behaviour), rotating the selection
// and deleting it.
#pragma once

#include <string>
#include <vector>

#include "vexa/ActionBase.h"
#include "vexa/Core.h"
#include "vexa/Geometry.h"
#include "vexa/GraphicsNodeReference.h"
#include "vexa/InputDialog.h"
#include "vexa/Matrix4d.h"
#include "vexa/PickFilter.h"

namespace vexa {

class IUiView;

// What a copy tool waits for.
enum CopyActionStatus : int { CAS_None = 0, CAS_GettingStartPoint = 1, CAS_GettingEndPoint = 2 };

/*! What a copy tool asks of its behaviour: the prompts, which of the selected elements to copy,
    and the copy of a finished line. */
class IActionCopyBehavior {
public:
    virtual ~IActionCopyBehavior() = default;
    virtual std::wstring GetPromptMessage(CopyActionStatus status) const = 0;
    virtual void OnLineFinished(IUiView* pView, const Vector3d& start, const Vector3d& end,
                                const std::vector<ElementId>& ids) const = 0;
    virtual std::vector<ElementId> GetElementIdsToBeCopied(IUiView* pView, const std::vector<ElementId>& selected) = 0;
};

/*! The host's copy behaviour: copies the elements that may be copied (each once, views and types
    left out) by end − start in one transaction "复制"; a refused copy is rolled back and shown. */
class ActionCopyBehavior : public IActionCopyBehavior {
public:
    std::wstring GetPromptMessage(CopyActionStatus status) const override;
    void OnLineFinished(IUiView* pView, const Vector3d& start, const Vector3d& end,
                        const std::vector<ElementId>& ids) const override;
    std::vector<ElementId> GetElementIdsToBeCopied(IUiView* pView, const std::vector<ElementId>& selected) override;
};

/*! The input of a copy tool: the behaviour it will hold. */
class ActionCopyInput {
public:
    void SetCopyActionBehavior(OwnerPtr<IActionCopyBehavior> opBehavior) { m_opBehavior = std::move(opBehavior); }
    // Hands the behaviour over; empty afterwards.
    OwnerPtr<IActionCopyBehavior> GetCopyActionBehavior() { return std::move(m_opBehavior); }

private:
    OwnerPtr<IActionCopyBehavior> m_opBehavior;
};

/*! Rotates the selection: the centre, then a point on the first ray, then one on the second, all
    on the view's work plane; the selection turns by the angle from the first ray to the second
    about the work plane's normal, in one transaction "旋转". Nothing selected: a notice, and the
    tool ends. A refused turn is rolled back and shown. Escape cancels. Tools that pick a turn the
    same way derive from it. */
class ActionRotateElement : public ActionBase {
public:
    void InitAction(IUiView* pView) override;
    using ActionBase::OnChildActionFinished;
    void OnChildActionFinished(IUiView* pView) override;

protected:
    // The elements the turn acts on, of the selection.
    virtual std::vector<ElementId> GetElementIdsToTurn() const;
    virtual std::wstring GetEmptySelectionNotice() const { return L"请先选中对象，再进行旋转操作。"; }
    // The prompt for the centre (step 0) and the points on the two rays (1 and 2).
    virtual std::wstring GetPointPrompt(int step) const;
    // The turn picked: counter-clockwise by the angle (radians) about the axis through the centre.
    virtual void OnTurnPicked(IUiView* pView, const std::vector<ElementId>& ids, const Vector3d& centre,
                              const Vector3d& axis, double angle);

private:
    void PickNext();
    std::vector<ElementId> m_ids;
    int m_step = 0;
    Vector3d m_picked;
    bool m_isCancelled = false;
    Vector3d m_centre, m_first;
};

class ActionDeleteSelection;

/*! Asked before the delete-selection tool deletes: may reorder the ids; proceed says whether to
    delete at all. */
class Protocol4DeleteSelection {
public:
    virtual ~Protocol4DeleteSelection() = default;
    virtual bool PreDeletion(ActionDeleteSelection& action, std::vector<ElementId>& ids, bool& proceed) = 0;
};

/*! Deletes the selected elements at its start in one transaction "删除", in the order the protocol
    leaves them (without one: the selection's), only when it says proceed; a refusal is rolled back
    and shown. The selection loses what was deleted. It ends at once. */
class ActionDeleteSelection : public ActionBase {
public:
    // Not owned; null for none.
    void SetDeletionProtocol(Protocol4DeleteSelection* pProtocol) { m_pProtocol = pProtocol; }
    IDocument* GetDocument() const { return GetDoc(); }
    void InitAction(IUiView* pView) override;

private:
    Protocol4DeleteSelection* m_pProtocol = nullptr;
};

// ---- Alignment and mirror: the host's actions with pluggable behaviours ----

/*! What the host alignment tool asks of its behaviour: the option bar, the distance kept after
    aligning, a pick filter for each of its two picks (pickStep 1 and 2), the adjustment of the
    first pick, and the alignment of the two picked references. */
class IActionAlignmentBehavior {
public:
    virtual ~IActionAlignmentBehavior() = default;
    virtual bool DefineInputDialog(std::wstring& title, std::vector<OwnerPtr<IControlDefinition>>& controls) = 0;
    virtual double GetDistanceAfterAlignment() = 0;
    virtual void OnActionInputEvent(IActionInputEventArgs* pArgs) = 0;
    virtual void OnAlignmentFinished(IUiView* pView, const IGraphicsNodeReference& first,
                                     const IGraphicsNodeReference& second) = 0;
    virtual OwnerPtr<IPickFilter> GetElementPickFilter(int pickStep, IDocument* pDocument,
                                                       const std::vector<OwnerPtr<IGraphicsNodeReference>>& firstPicked,
                                                       IUiView* pView) = 0;
    virtual bool AdjustPickedReferences(IDocument* pDocument, std::vector<OwnerPtr<IGraphicsNodeReference>>& picked) = 0;
};

/*! The input of the alignment tool: the behaviour it will hold. */
class ActionAlignmentInput {
public:
    void SetAlignmentActionBehavior(OwnerPtr<IActionAlignmentBehavior> opBehavior) { m_opBehavior = std::move(opBehavior); }
    // Hands the behaviour over; empty afterwards.
    OwnerPtr<IActionAlignmentBehavior> TakeAlignmentActionBehavior() { return std::move(m_opBehavior); }

private:
    OwnerPtr<IActionAlignmentBehavior> m_opBehavior;
};

/*! The host alignment tool: its option bar from the behaviour; pick 1 (the reference to align
    to), AdjustPickedReferences, pick 2 (the reference to move), then OnAlignmentFinished; again
    from pick 1 until Escape there ends it (Escape in pick 2 goes back to pick 1). */
class ActionAlignment : public ActionBase {
public:
    explicit ActionAlignment(OwnerPtr<IActionAlignmentBehavior> opBehavior);
    ~ActionAlignment() override;
    IActionAlignmentBehavior* GetBehavior() const { return m_opBehavior.get(); }
    // 1 or 2: the pick running.
    int GetPickStep() const { return m_step; }

    void InitAction(IUiView* pView) override;
    using ActionBase::OnChildActionFinished;
    void OnChildActionFinished(IUiView* pView) override;

private:
    void StartPick(IUiView* pView, int step);

    OwnerPtr<IActionAlignmentBehavior> m_opBehavior;
    OwnerPtr<ActionInputDialog> m_opDialog;
    int m_step = 0;
    std::vector<OwnerPtr<IGraphicsNodeReference>> m_first;
    std::vector<OwnerPtr<IGraphicsNodeReference>> m_picked;
    bool m_isPickNull = false;
};

class ActionAlignmentCreator {
public:
    // The tool over the input's behaviour; empty for no input or no behaviour.
    static OwnerPtr<IAction> Create(OwnerPtr<ActionAlignmentInput> opInput);
};

/*! What the host mirror tool asks of its behaviour: the option bar, whether the axis is picked and
    whether copies are made, the filters for the objects and the axis, and the mirroring. */
class IActionMirrorBehavior {
public:
    virtual bool DefineInputDialog(std::wstring& title, std::vector<OwnerPtr<IControlDefinition>>& controls) = 0;
    virtual void OnActionInputEvent(IActionInputEventArgs* pArgs) = 0;
    virtual bool CanMirror() = 0;
    virtual void OnMirrorFinished(IUiView* pView, const Matrix4d& transform,
                                  const std::vector<OwnerPtr<IGraphicsNodeReference>>& objects) = 0;
    virtual bool IsPickAxis() = 0;
    virtual bool IsCopy() = 0;
    virtual OwnerPtr<IPickFilter> GetElementPickFilter(IDocument* pDocument) = 0;
    virtual OwnerPtr<IPickFilter> GetMirrorAxisPickFilter(IDocument* pDocument,
                                                          const std::vector<OwnerPtr<IGraphicsNodeReference>>& objects) = 0;
    virtual ~IActionMirrorBehavior() = default;
};

class ActionMirrorInput {
public:
    void SetMirrorActionBehavior(OwnerPtr<IActionMirrorBehavior> opBehavior) { m_opBehavior = std::move(opBehavior); }
    OwnerPtr<IActionMirrorBehavior> TakeMirrorActionBehavior() { return std::move(m_opBehavior); }

private:
    OwnerPtr<IActionMirrorBehavior> m_opBehavior;
};

/*! The host mirror tool: its option bar from the behaviour; the objects (the selection, else
    picked one by one until Enter), then the axis: picked (a line, an edge, a planar face) or drawn
    by two points, as the behaviour's IsPickAxis says when the axis is asked for (a change of the
    option restarts the axis). The mirror plane holds the axis and the work plane's normal (a picked
    planar face: its plane). With CanMirror, OnMirrorFinished gets the reflection; the tool ends.
    Escape ends it at any step. */
class ActionMirror : public ActionBase {
public:
    explicit ActionMirror(OwnerPtr<IActionMirrorBehavior> opBehavior);
    ~ActionMirror() override;
    IActionMirrorBehavior* GetBehavior() const { return m_opBehavior.get(); }

    void InitAction(IUiView* pView) override;
    using ActionBase::OnChildActionFinished;
    void OnChildActionFinished(IUiView* pView) override;

private:
    enum Step { PickObjects, PickAxis, DrawAxisStart, DrawAxisEnd, Done };
    void StartAxis();
    void MirrorAboutAxis(IUiView* pView, const Vector3d& a, const Vector3d& b, const Vector3d& workNormal);
    void Mirror(IUiView* pView, const Vector3d& point, const Vector3d& normal);

    OwnerPtr<IActionMirrorBehavior> m_opBehavior;
    OwnerPtr<ActionInputDialog> m_opDialog;
    Step m_step = PickObjects;
    std::vector<OwnerPtr<IGraphicsNodeReference>> m_objects;
    std::vector<OwnerPtr<IGraphicsNodeReference>> m_picked;
    bool m_isCancelled = false;
    Vector3d m_point, m_start;
};

class ActionMirrorCreator {
public:
    static OwnerPtr<IAction> Create(OwnerPtr<ActionMirrorInput> opInput);
};

}  // namespace vexa
