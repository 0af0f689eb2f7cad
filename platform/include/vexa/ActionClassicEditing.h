// The host's classic edit tools that pick what they edit: the two trims and the radial pattern,
// each configured by a behaviour the add-in plugs in.
#pragma once

#include <string>
#include <vector>

#include "vexa/ActionBase.h"
#include "vexa/ActionEditing.h"
#include "vexa/Core.h"
#include "vexa/Editing.h"
#include "vexa/GraphicsNodeReference.h"
#include "vexa/InputDialog.h"
#include "vexa/PickFilter.h"

namespace vexa {

class ActionInputDialog;
class ICurve3d;
class IDocument;
class IElement;
class IGraphicsNodeGroup;
class IPlane;
class IUiView;

// ---- Trimming or extending several elements to one boundary ----

class IActionTrimMultiElementBehavior {
public:
    virtual ~IActionTrimMultiElementBehavior() = default;
    virtual OwnerPtr<IPickFilter> GetFirstElementPickFilter(IDocument* pDocument) = 0;
    virtual OwnerPtr<IPickFilter> GetSecondElementPickFilter(
        IDocument* pDocument, const std::vector<OwnerPtr<IGraphicsNodeReference>>& firstPicked) = 0;
};

/*! Picks a boundary, then the elements to trim or extend to it one after another: each is cut or
    lengthened where it meets the boundary, the side it was picked at kept (TrimUtils), in one
    transaction "修剪/延伸多个图元" per element; a refused one is rolled back and shown. Escape ends
    it (cancelled while no boundary is picked). Without a behaviour every element may be picked. */
class ActionTrimMultiElement : public ActionBase {
public:
    void SetTrimMultiElementBehavior(OwnerPtr<IActionTrimMultiElementBehavior> opBehavior) {
        m_opBehavior = std::move(opBehavior);
    }
    void InitAction(IUiView* pView) override;
    using ActionBase::OnChildActionFinished;
    void OnChildActionFinished(IUiView* pView) override;

private:
    void PickBoundary();
    void PickTarget();

    OwnerPtr<IActionTrimMultiElementBehavior> m_opBehavior;
    std::vector<OwnerPtr<IGraphicsNodeReference>> m_picked;
    std::vector<OwnerPtr<IGraphicsNodeReference>> m_boundary;
    bool m_isPickNull = false;
};

// ---- Trimming or extending two curves to their corner ----

class IActionTrimToAngleBehavior {
public:
    virtual ~IActionTrimToAngleBehavior() = default;
    virtual OwnerPtr<IPickFilter> GetFirstPickFilter(IDocument* pDocument) = 0;
    virtual OwnerPtr<IPickFilter> GetSecondPickFilter(IDocument* pDocument,
                                                      const std::vector<OwnerPtr<IGraphicsNodeReference>>& firstPicked) = 0;
};

/*! Picks two curves and trims or extends both to the corner where they meet, each keeping the side
    it was picked at, in one transaction "修剪/延伸为角"; then picks the next pair until Escape. */
class ActionTrimToAngle : public ActionBase {
public:
    void SetTrimToAngleBehavior(OwnerPtr<IActionTrimToAngleBehavior> opBehavior) { m_opBehavior = std::move(opBehavior); }
    void InitAction(IUiView* pView) override;
    using ActionBase::OnChildActionFinished;
    void OnChildActionFinished(IUiView* pView) override;

private:
    void Pick(bool first);

    OwnerPtr<IActionTrimToAngleBehavior> m_opBehavior;
    std::vector<OwnerPtr<IGraphicsNodeReference>> m_picked;
    std::vector<OwnerPtr<IGraphicsNodeReference>> m_first;
    bool m_isPickNull = false;
};

// ---- Radial patterns ----

/*! What a radial pattern asks of its behaviour: the count (the originals included), which elements
    may be arrayed, and the array itself. */
class IActionRadialPatternBehavior {
public:
    virtual ~IActionRadialPatternBehavior() = default;
    virtual int GetArrayCount() const = 0;
    // The option bar while the tool runs; false for none.
    virtual bool DefineInputDialog(DefineInputDialogParams& params) = 0;
    virtual void OnActionInputEvent(IActionInputEventArgs* pArgs) = 0;
    virtual bool IsElementArrayable(const IElement* pElement) const = 0;
    // The copies of the ids turned about the axis through the centre by k · step; true once done.
    virtual bool OnRadialPatternFinished(IDocument* pDocument, const std::vector<ElementId>& ids, const Vector3d& centre,
                                         const Vector3d& axis, double step) = 0;
};

/*! The host's default: the count in its option bar ("zmEditArrayCount", a whole number, 4 at
    first); the array is one transaction "径向阵列" (RadialArrayUtils), a refusal (a count below 2
    among them) rolled back and shown with its reason. */
class DefRadialPatternActionBehavior : public IActionRadialPatternBehavior {
public:
    static constexpr const wchar_t* CountId = L"zmEditArrayCount";
    int GetArrayCount() const override { return m_count; }
    void SetArrayCount(int count) { m_count = count; }
    bool DefineInputDialog(DefineInputDialogParams& params) override;
    void OnActionInputEvent(IActionInputEventArgs* pArgs) override;
    bool IsElementArrayable(const IElement* pElement) const override;
    bool OnRadialPatternFinished(IDocument* pDocument, const std::vector<ElementId>& ids, const Vector3d& centre,
                                 const Vector3d& axis, double step) override;

private:
    int m_count = 4;
};

class ActionRadialPatternInput {
public:
    void SetRadialPatternBehavior(OwnerPtr<IActionRadialPatternBehavior> opBehavior) { m_opBehavior = std::move(opBehavior); }
    // Hands the behaviour over; empty afterwards.
    OwnerPtr<IActionRadialPatternBehavior> GetRadialPatternBehavior() { return std::move(m_opBehavior); }

private:
    OwnerPtr<IActionRadialPatternBehavior> m_opBehavior;
    OwnerPtr<ActionInputDialog> m_opDialog;
};

/*! Arrays the selection about the work plane's normal, the turn picked as the rotate tool picks it
    (the centre, a point on the first ray and one on the second); the step is the angle from the
    first ray to the second. Nothing arrayable selected: a notice, and the tool ends. */
class ActionRadialPattern : public ActionRotateElement {
public:
    explicit ActionRadialPattern(OwnerPtr<IActionRadialPatternBehavior> opBehavior);
    ~ActionRadialPattern() override;
    IActionRadialPatternBehavior* GetBehavior() const { return m_opBehavior.get(); }
    // Shows the behaviour's option bar, then picks the turn.
    void InitAction(IUiView* pView) override;

protected:
    std::vector<ElementId> GetElementIdsToTurn() const override;
    std::wstring GetEmptySelectionNotice() const override { return L"请先选中对象，再进行阵列操作。"; }
    std::wstring GetPointPrompt(int step) const override;
    void OnTurnPicked(IUiView* pView, const std::vector<ElementId>& ids, const Vector3d& centre, const Vector3d& axis,
                      double angle) override;

private:
    OwnerPtr<IActionRadialPatternBehavior> m_opBehavior;
    OwnerPtr<ActionInputDialog> m_opDialog;
};

class ActionRadialPatternCreator {
public:
    // Null, with a developer warning, for no input or an input without a behaviour.
    static OwnerPtr<IAction> Create(OwnerPtr<ActionRadialPatternInput> opInput);
};

// ---- Offsets ----

/*! What the offset tool asks of its behaviour: its option bar, the values set there, the preview,
    the pick filter and the offset itself. */
class IActionOffsetBehavior {
public:
    virtual ~IActionOffsetBehavior() = default;
    virtual bool DefineInputDialog(std::wstring& title, std::vector<OwnerPtr<IControlDefinition>>& controls) = 0;
    virtual bool OnActionInputEvent(IActionInputEventArgs* pArgs) = 0;
    // The offset curves of the picked elements, to apply; true once a transaction ran.
    virtual bool OnOffsetFinished(IDocument* pDocument, const IPlane* pWorkPlane,
                                  const std::vector<OwnerPtr<IGraphicsNodeReference>>& references,
                                  const OffsetCurves& curves) = 0;
    // The view and the work plane are the tool's; the preview of the curves goes into the group.
    virtual bool GetOffsetPreviewGraphics(IUiView* pView, const IPlane* pWorkPlane,
                                          const std::vector<OwnerPtr<ICurve3d>>& curves,
                                          OwnerPtr<IGraphicsNodeGroup>& opGroup) = 0;
    virtual bool IsFixedOffset(bool& fixed) = 0;
    virtual bool GetOffsetValue(double& value) = 0;
    virtual bool IsCopy(bool& copy) = 0;
    virtual bool IsFixedOffsetChanged() = 0;
    virtual OwnerPtr<IPickFilter> GetOffsetPickFilter(IDocument* pDocument) = 0;
};

class ActionOffsetInput {
public:
    explicit ActionOffsetInput(OwnerPtr<IActionOffsetBehavior> opBehavior = nullptr) : m_opBehavior(std::move(opBehavior)) {}
    void SetOffsetBehavior(OwnerPtr<IActionOffsetBehavior> opBehavior) { m_opBehavior = std::move(opBehavior); }
    // Hands the behaviour over; empty afterwards.
    OwnerPtr<IActionOffsetBehavior> GetOffsetBehavior() { return std::move(m_opBehavior); }

private:
    OwnerPtr<IActionOffsetBehavior> m_opBehavior;
};

/*! Offsets picked elements in the work plane, one after another until Escape: with a fixed value
    by the behaviour's value towards the side the cursor is on (a click takes it), else by the
    distance from a first point to a second; the preview follows the cursor. The behaviour's
    option bar shows while it runs; a change of the fixed mode there starts again from the pick. */
class ActionOffset : public ActionBase {
public:
    explicit ActionOffset(OwnerPtr<IActionOffsetBehavior> opBehavior);
    ~ActionOffset() override;
    IActionOffsetBehavior* GetBehavior() const { return m_opBehavior.get(); }
    void InitAction(IUiView* pView) override;
    using ActionBase::OnChildActionFinished;
    void OnChildActionFinished(IUiView* pView) override;
    // An input of the option bar, handed to the behaviour.
    void OnInputEvent(IActionInputEventArgs* pArgs);

private:
    enum Step { PickingElement, PickingSide, PickingFirstPoint, PickingSecondPoint };
    void PickElement();
    void PickPoint(Step step);
    // The offset curves for the cursor at the point; false for none.
    bool CurvesAt(IUiView* pView, const Vector3d& point, OffsetCurves& curves) const;
    void Preview(IUiView* pView, const Vector3d& point);

    OwnerPtr<IActionOffsetBehavior> m_opBehavior;
    OwnerPtr<ActionInputDialog> m_opDialog;
    Step m_step = PickingElement;
    std::vector<OwnerPtr<IGraphicsNodeReference>> m_picked;
    std::vector<OwnerPtr<IGraphicsNodeReference>> m_references;
    bool m_isPickNull = false;
    Vector3d m_point, m_firstPoint;
    bool m_isCancelled = false;
};

class ActionOffsetCreator {
public:
    // Null, with a developer warning, for no input or an input without a behaviour.
    static OwnerPtr<IAction> Create(OwnerPtr<ActionOffsetInput> opInput);
};

}  // namespace vexa
