/*
 * Changes which elements the current model view shows, through three commands that share one
 * frame. OpenHideScope collects the document, the view and a new transaction into a HideScope; the
 * command then sets visibility element by element, and the transaction is committed at the end.
 * The two hiding commands finish through FinishHiding, which also clears the selection, while the
 * reset commits by itself and leaves the selection alone. A command that returns early does so
 * without Commit.
 */
#include "Commands/CmdTemporaryShowHideElement.h"

#include <algorithm>
#include <vector>

#include "AddinCommon.h"
#include "CommandAvailability.h"
#include "vexa/Document.h"
#include "vexa/GraphicsElements.h"
#include "vexa/Ui.h"
#include "vexa/ZmModelViewUtil.h"

namespace vexa {
namespace {

// What every one of the three works on: the current view of the current document, in its own
// transaction.
struct HideScope {
    // The raw pointers in this struct are borrowed from the host; only the transaction is owned,
    // and it ends with the scope at the latest.
    IUiDocument* pUiDoc = nullptr;
    IDocument* pDoc = nullptr;
    IModelView* pModelView = nullptr;
    // The view's own reserved element, which HideElement and the reset loop compare against before
    // they change anything.
    ElementId reservedId;
    OwnerPtr<IUserTransaction> opTransaction;
};

// Fills the scope; on failure answers the developer warning for the command to report.
bool OpenHideScope(const wchar_t* transactionName, HideScope& scope, std::wstring& failure) {
    scope.pUiDoc = UiDocumentViewUtils::GetCurrentUiDocument();
    if (!scope.pUiDoc) {
        failure = L"pUIDoc为空";
        return false;
    }
    scope.pDoc = UiDocumentViewUtils::GetCurrentDocument();
    if (!scope.pDoc) {
        failure = L"pDoc为空";
        return false;
    }
    scope.pModelView = UiDocumentViewUtils::GetCurrentModelView();
    if (!scope.pModelView) {
        failure = L"pModelView为空";
        return false;
    }
    scope.reservedId = scope.pModelView->GetReservedElementId();
    // Created last, once the pointers are known to be good, so a failure leaves no transaction in
    // the scope.
    scope.opTransaction = IUserTransaction::Create(scope.pDoc, CARVEL_TR(transactionName), true);
    if (!scope.opTransaction) {
        failure = L"事务创建不成功";
        return false;
    }
    return true;
}

void HideElement(const HideScope& scope, const ElementId& id) {
    if (id != scope.reservedId) scope.pModelView->SetElementVisibleByElementId(id, false);
}

// The selection is spent once its elements are hidden or kept.
void FinishHiding(HideScope& scope) {
    // Clearing has to wait until here because both hiding commands read the selection's references
    // in their loops.
    Selection::Get()->Clear(scope.pDoc);
    IHighlights::Get()->Clear();
    scope.opTransaction->Commit();
    scope.pUiDoc->UpdateView();
}

void RemoveFirst(std::vector<const IGraphicsElementShape*>& shapes, const IGraphicsElementShape* pShape) {
    // Erases one match at most, and a shape that is not in the list leaves it unchanged. A link
    // member without a candidate shape therefore needs no special case.
    auto it = std::find(shapes.begin(), shapes.end(), pShape);
    if (it != shapes.end()) shapes.erase(it);
}

bool HasSelection() { return !Selection::Get()->GetGraphicsNodeReferences().empty(); }

}  // namespace

CmdTemporaryHideSelectedElements::CmdTemporaryHideSelectedElements()
    : CommandBase(L"zmTemporaryHideSelection", false) {}

// A selection is the only condition here; neither the base class nor the document environment is
// asked.
bool CmdTemporaryHideSelectedElements::IsEnabled() const { return HasSelection(); }

bool CmdTemporaryHideSelectedElements::IsVisible() const { return CmdAvailibilityUtils::IsInDocumentEnvironment(); }

OwnerPtr<IAction> CmdTemporaryHideSelectedElements::ExecuteCommand(const CommandParameters&) {
    HideScope scope;
    std::wstring failure;
    if (!OpenHideScope(L"隐藏选中物体", scope, failure)) {
        UI_WARN(failure);
        return nullptr;
    }
    for (const OwnerPtr<IGraphicsNodeReference>& opReference : Selection::Get()->GetGraphicsNodeReferences()) {
        const ElementId id = opReference->GetElementId();
        IElement* pElement = scope.pDoc->GetElement(id);
        // One reference whose element cannot be found stops the whole command. FinishHiding is
        // then not reached, so the selection stays and nothing is committed.
        if (!pElement) {
            UI_WARN(L"pElement为空");
            return nullptr;
        }
        const ILinkDocumentElement* pLink = pElement->QueryObject<ILinkDocumentElement>();
        // Hiding a link means hiding its members as well as the link itself. With link 10
        // selected, members 11 and 12, and 12 reserved, elements 11 and 10 are hidden. If the link
        // itself is the reserved element, its members are left alone too.
        if (pLink && id != scope.reservedId)
            for (const ElementId& memberId : pLink->GetMemberElementIds()) HideElement(scope, memberId);
        HideElement(scope, id);
    }
    FinishHiding(scope);
    return nullptr;
}

CmdTemporaryHideOtherElements::CmdTemporaryHideOtherElements() : CommandBase(L"zmTemporaryHideOther", false) {}

bool CmdTemporaryHideOtherElements::IsEnabled() const { return HasSelection(); }

bool CmdTemporaryHideOtherElements::IsVisible() const { return CmdAvailibilityUtils::IsInDocumentEnvironment(); }

OwnerPtr<IAction> CmdTemporaryHideOtherElements::ExecuteCommand(const CommandParameters&) {
    HideScope scope;
    std::wstring failure;
    if (!OpenHideScope(L"隐藏选中以外其他物体", scope, failure)) {
        UI_WARN(failure);
        return nullptr;
    }
    // Starts from what the view shows now, so elements that are already hidden are not touched
    // again.
    std::vector<const IGraphicsElementShape*> candidates =
        ZmModelViewUtil::GetVisibleGrepsInModelViewWithoutCroppedByViewPort(scope.pModelView);
    // Held by reference and still read in the last loop, so the selection must not change before
    // FinishHiding.
    const GraphicsNodeReferenceOwnerPtrSet& selected = Selection::Get()->GetGraphicsNodeReferences();
    // Members of a selected link and the link of a selected proxy stay with what was selected.
    for (const OwnerPtr<IGraphicsNodeReference>& opReference : selected) {
        IElement* pElement = scope.pDoc->GetElement(opReference->GetElementId());
        if (!pElement) {
            UI_WARN(L"pElement为空");
            return nullptr;
        }
        if (const ILinkDocumentElement* pLink = pElement->QueryObject<ILinkDocumentElement>())
            for (const ElementId& memberId : pLink->GetMemberElementIds())
                RemoveFirst(candidates, scope.pModelView->GetGraphicsElementShape(memberId));
        if (const ILinkElementProxy* pProxy = pElement->QueryObject<ILinkElementProxy>())
            if (const ILinkDocumentElement* pLink = pProxy->GetLinkDocumentElement())
                RemoveFirst(candidates, scope.pModelView->GetGraphicsElementShape(pLink->GetElementId()));
    }
    for (const IGraphicsElementShape* pShape : candidates) {
        const ElementId id = pShape->GetElementId();
        // The selection is a set of references, not of ids, so a reference to the element's shape
        // is built for the lookup. With candidates 10, 11, 12 and 13 and link 10 selected, whose
        // members are 11 and 12, the loop above drops 11 and 12, this test keeps 10, and only 13
        // is hidden.
        OwnerPtr<IGraphicsNodeReference> opShapeReference = IGraphicsNodeReference::CreateGraphicsElementShapeReference(id);
        if (selected.count(opShapeReference) == 0) HideElement(scope, id);
    }
    FinishHiding(scope);
    return nullptr;
}

CmdResetTemporaryHiddenElements::CmdResetTemporaryHiddenElements()
    : CommandBase(L"zmResetTemporaryHiddenElements", false) {}

// Does not depend on a selection or on anything being hidden; with an empty hidden set the command
// still commits and refreshes the view.
bool CmdResetTemporaryHiddenElements::IsEnabled() const { return carvel::IsInFamilyProjectOrAnimationEnvironment(); }

bool CmdResetTemporaryHiddenElements::IsVisible() const { return carvel::IsInFamilyProjectOrAnimationEnvironment(); }

OwnerPtr<IAction> CmdResetTemporaryHiddenElements::ExecuteCommand(const CommandParameters&) {
    HideScope scope;
    std::wstring failure;
    if (!OpenHideScope(L"重置临时隐藏", scope, failure)) {
        UI_WARN(failure);
        return nullptr;
    }
    // The set of hidden ids is read through the concrete ModelView, so a view of another class
    // ends the command with a warning.
    ModelView* pConcreteView = dynamic_cast<ModelView*>(scope.pModelView);
    if (!pConcreteView) {
        UI_WARN(L"dynamic_cast<ModelView*>(pModelView) 返回空指针");
        return nullptr;
    }
    // A copy: showing an element changes the set.
    const std::set<ElementId> hidden = pConcreteView->GetInvisibleElementsSetByElementId();
    for (const ElementId& id : hidden)
        if (id != scope.reservedId) pConcreteView->SetElementVisibleByElementId(id, true);
    scope.opTransaction->Commit();
    scope.pUiDoc->UpdateView();
    return nullptr;
}

}  // namespace vexa
