// The host's editing tools: copying along a line (its input and behaviour), rotating the selection
// and deleting it.
#pragma once

#include <string>
#include <vector>

#include "vexa/ActionBase.h"
#include "vexa/Core.h"
#include "vexa/Geometry.h"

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

}  // namespace vexa
