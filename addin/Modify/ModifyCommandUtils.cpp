/*
 * Holds the checks and the transactions that modify commands share. The tests read the current
 * document, view and selection afresh at each call and tell whether a command may run. The pick
 * filter factory prepares the two picks of an alignment, and the transaction functions carry out
 * the align, mirror and offset edits. Each of these checks its input before it opens a
 * transaction, and once open the transaction is committed or rolled back before the function
 * returns. Nothing is stored here between calls, but a successful mirror replaces the
 * application's selection and highlights.
 */
#include "Modify/ModifyCommandUtils.h"

#include <set>

#include "AddinCommon.h"
#include "Modify/AlignmentPickFilter.h"
#include "Modify/EditPickFilterRules.h"
#include "tfam/Sketch.h"
#include "tfam/Solver.h"
#include "vexa/CommonDialog.h"
#include "vexa/Document.h"
#include "vexa/Editing.h"
#include "vexa/PickTarget.h"
#include "vexa/Plane.h"
#include "vexa/ZmModelViewUtil.h"
#include "tfam/Constraint.h"
#include "vexa/Command.h"
#include "vexa/Config.h"
#include "vexa/GraphicsElements.h"
#include "vexa/GraphicsNodes.h"
#include "vexa/ModelElements.h"
#include "vexa/ReferenceElements.h"
#include "vexa/Ui.h"

namespace carvel {

// Gives one id for each selected reference, so an element selected through two of its edges
// appears twice. A caller that needs distinct ids has to remove the duplicates itself.
std::vector<vexa::ElementId> SelectedElementIds() {
    std::vector<vexa::ElementId> ids;
    for (const auto& opReference : vexa::Selection::Get()->GetGraphicsNodeReferences())
        ids.push_back(opReference->GetElementId());
    return ids;
}

bool ModifyBasicTest() {
    return vexa::UiDocumentViewUtils::GetCurrentDocument() && !vexa::CmdAvailibilityUtils::IsSelectSectionBox();
}

// Gives 0 for a reference plane that the constraint utility reports as pinned while its own pinned
// flag is off, 2 for one with plane property 2, and 1 for the rest, null and other elements
// included. The pinned test comes first, so such a plane with property 2 still gives 0.
int ReferencePlaneKind(const vexa::IElement* pElement) {
    const auto* pPlane = pElement ? pElement->QueryObject<vexa::IReferencePlane>() : nullptr;
    if (!pPlane) return 1;
    if (tfam::ConstraintUtility::ElementIsPinned(pPlane) && !pPlane->IsPinned()) return 0;
    return pPlane->GetPlaneProperty() == 2 ? 2 : 1;
}

// One refused element is enough to fail the whole selection, while ids without an element are
// skipped. The reference plane and reference line rules apply only in family documents; annotation
// text is looked for in any document, but only if the caller asks for it.
bool ModifySelectionTest(const vexa::VexaCommandBase& command, bool refuseAnnotationText) {
    if (!command.CheckSelectedElementIsInEditMode()) return false;
    const vexa::IDocument* pDoc = vexa::UiDocumentViewUtils::GetCurrentDocument();
    if (!pDoc) return false;
    for (const vexa::ElementId& id : SelectedElementIds()) {
        const vexa::IElement* pElement = pDoc->GetElement(id);
        if (!pElement) continue;
        if (pDoc->IsFamilyDocument()) {
            if (pElement->QueryObject<vexa::IReferencePlane>() && ReferencePlaneKind(pElement) == 0) return false;
            const auto* pLine = pElement->QueryObject<vexa::ReferenceLine>();
            if (pLine && pLine->m_kind == 0) return false;
        }
        if (refuseAnnotationText && IsDrawingAnnotationText(pDoc, id)) return false;
    }
    return !vexa::CmdAvailibilityUtils::IsSelectSectionBox();
}

// Unlike ModifySelectionTest, this does not look at the single elements; it asks for a current
// view and a current UI document instead.
bool ModifyViewTest(const vexa::VexaCommandBase& command) {
    if (!command.CheckSelectedElementIsInEditMode()) return false;
    vexa::IUiDocumentViewManager* pManager = vexa::IUiDocumentViewManager::Get();
    UI_WARN_AND_RETURN_UNLESS(pManager, false, L"pUiDocumentViewManager为空");
    if (!pManager->GetCurrentUiView() || !pManager->GetCurrentUiDocument()) return false;
    return !vexa::CmdAvailibilityUtils::IsSelectSectionBox();
}

bool IsViewLookingAlongWorkPlane(vexa::IUiView* pView) {
    UI_WARN_AND_RETURN_UNLESS(pView, false, L"视图指针无效");
    const vexa::IModelView* pModelView = pView->GetModelView();
    UI_WARN_AND_RETURN_UNLESS(pModelView, false, L"ModelView无效");
    // The ray through the world origin stands for the viewing direction. It runs along the work
    // plane when it is perpendicular to the plane's normal: with normal (0,0,1), a ray (1,0,0)
    // gives true and a ray (0,0,-1) gives false.
    const vexa::Ray3d ray = vexa::UiViewUtility::WorldPositionToWorldRay(pView, vexa::Vector3d::Zero());
    vexa::OwnerPtr<vexa::IPlane> opWorkPlane = pModelView->GetWorkPlane();
    UI_WARN_AND_RETURN_UNLESS(opWorkPlane, false, L"工作平面无效");
    return vexa::Vector3dUtils::IsPerpendicular(ray.direction, opWorkPlane->GetNormal(), vexa::Constants::DOUBLE_EPS);
}

namespace {

// Follows the id to its element, to the generic element and to the external object that one holds.
// A gap at any step gives null, so the two tests below need a single check.
const vexa::IObject* WrappedObject(const vexa::IDocument* pDocument, const vexa::ElementId& id) {
    const vexa::IElement* pElement = pDocument ? pDocument->GetElement(id) : nullptr;
    const auto* pGeneric = pElement ? pElement->QueryObject<vexa::IGenericElement>() : nullptr;
    return pGeneric ? pGeneric->GetExternalObject() : nullptr;
}

}  // namespace

bool IsDrawingViewport(const vexa::IDocument* pDocument, const vexa::ElementId& id) {
    const vexa::IObject* pObject = WrappedObject(pDocument, id);
    return pObject && pObject->QueryObject<vexa::IDrawingViewport>();
}

bool IsDrawingAnnotationText(const vexa::IDocument* pDocument, const vexa::ElementId& id) {
    const vexa::IObject* pObject = WrappedObject(pDocument, id);
    return pObject && pObject->QueryObject<vexa::IDrawingAnnotationText>();
}

bool KeepsPreEditValue() {
    // The match is exact: a record holding "True" or "1" counts as off.
    return vexa::IBehaviorConfig::Get()->GetConfigRecordValueAsString(vexa::BehaviorConfigRecordNames::KeepPreEditValue) ==
           L"true";
}

namespace {

// Returns the untranslated text, which AlignInTransaction passes through CARVEL_TR. Codes not
// listed share the general failure message.
std::wstring AlignmentErrorText(int error) {
    switch (error) {
        case vexa::AOE_Unsupported: return L"不支持的对齐方式";
        case vexa::AOE_Perpendicular: return L"垂直的几何体之间不可执行对齐操作";
        case vexa::AOE_NotPerpendicularToSketchPlane: return L"第一个平面与草图线所在的草图平面不垂直，不可执行对齐操作";
        default: return L"对齐操作失败";
    }
}

}  // namespace

vexa::OwnerPtr<vexa::IPickFilter> CreateAlignmentPickFilter(int pick, vexa::IDocument* pDocument,
                                                            const NodeReferences& kept, vexa::IUiView* pView) {
    UI_WARN_AND_RETURN_UNLESS(pDocument, nullptr, L"pDocument为空");
    // Pick 1 is the reference to align to and pick 2 the one to move; another number gives no
    // filter.
    if (pick != 1 && pick != 2) return nullptr;
    const vexa::IModelView* pModelView = pView ? pView->GetModelView() : nullptr;
    // In a 3D view the normal stays zero, which PickFilterRules::StandsAcrossWorkPlane treats as
    // perpendicular to every face. Other views use the Z axis of their work plane.
    const vexa::Vector3d normal = pModelView && pModelView->GetViewType() == L"View3DViewType"
                                      ? vexa::Vector3d()
                                      : vexa::ZmModelViewUtil::GetWorkPlaneCoordinate(pModelView).GetZ();
    vexa::OwnerPtr<vexa::AlignmentPickFilter> opFilter = vexa::NewOwnerPtr<vexa::AlignmentPickFilter>(pDocument);
    opFilter->SetWorkPlaneNormal(normal);
    // The first pick has nothing to be compared with, so it keeps the kinds the filter's
    // constructor switched on and lets every element pass.
    if (pick == 1) {
        opFilter->SetAllowAllElements(true);
        return vexa::OwnerPtr<vexa::IPickFilter>(std::move(opFilter));
    }
    opFilter->SetFirstPickedReferences(kept);
    if (PickFilterRules::IsSketchBeingEdited(pDocument)) opFilter->SetRestrictToCurrentSketch(true);
    opFilter->SetAllowAllElements(false);
    // An empty list or a null first entry is handled like a whole node, so the target is not
    // narrowed below.
    const int type = kept.empty() || !kept.front() ? vexa::GNRT_Node : kept.front()->GetGraphicsNodeReferenceType();
    // After a first pick on a curve's start or end, only curves, points and curve ends are
    // offered. The new target replaces the filter's own and belongs to it from then on.
    if (type == vexa::GNRT_StartPoint || type == vexa::GNRT_EndPoint) {
        vexa::OwnerPtr<vexa::IPickTarget> opTarget = vexa::IPickTarget::Create();
        PickFilterRules::EnableCurveEndKinds(*opTarget);
        opFilter->SetPickTarget(std::move(opTarget));
    }
    return vexa::OwnerPtr<vexa::IPickFilter>(std::move(opFilter));
}

// Widens a pick on part of a reference plane or sketch plane to the whole node. It changes the
// first entry in place and returns true; on false the list is as it was.
bool AlignPlanesAsWhole(vexa::IDocument* pDocument, NodeReferences& picked) {
    if (!pDocument || picked.empty() || !picked.front()) return false;
    const vexa::IElement* pElement = pDocument->GetElement(picked.front()->GetElementId());
    if (!pElement || !(pElement->QueryObject<vexa::IReferencePlane>() || pElement->QueryObject<tfam::FamSketchPlane>()))
        return false;
    picked.front()->SetGraphicsNodeReferenceType(vexa::GNRT_Node);
    return true;
}

void AlignInTransaction(vexa::IUiView* pView, const vexa::IGraphicsNodeReference& first,
                        const vexa::IGraphicsNodeReference& second, double distance) {
    UI_WARN_AND_RETURN_VOID_UNLESS(pView, L"IUiView为空");
    vexa::IUiDocument* pUiDocument = pView->GetUiDocument();
    UI_WARN_AND_RETURN_VOID_UNLESS(pUiDocument, L"IUiDocument为空");
    vexa::IDocument* pDocument = pUiDocument->GetDbDocument();
    UI_WARN_AND_RETURN_VOID_UNLESS(pDocument, L"IDocument为空");
    vexa::OwnerPtr<vexa::IUserTransaction> opTransaction =
        vexa::IUserTransaction::Create(pDocument, CARVEL_TR(L"对齐"), true);
    UI_WARN_AND_RETURN_VOID_UNLESS(opTransaction, L"事务创建不成功");
    const vexa::IModelView* pModelView = pView->GetModelView();
    vexa::OwnerPtr<vexa::IPlane> opPlane = pModelView ? pModelView->GetWorkPlane() : nullptr;
    // Starting from a real code gives the message below a defined value even if the call fails
    // without setting one.
    vexa::EnAlignmentOperationErrors error = vexa::AOE_Unsupported;
    if (!vexa::AlignmentUtils::AlignGraphicsNodeReference(pDocument, opPlane.get(), first, second, distance, error,
                                                          vexa::Constants::DOUBLE_EPS)) {
        vexa::UiCommonDialog::ShowMessageBox(CARVEL_TR(L"对齐"), CARVEL_TR(AlignmentErrorText(error)), 1);
        opTransaction->Rollback();
        return;
    }
    // In a family document the constraint check runs after the alignment but inside the same
    // transaction, so it judges the aligned geometry and a bad result can still undo it. The list
    // owns its entries, while first and second are only borrowed, hence the clones.
    if (pDocument->IsFamilyDocument()) {
        NodeReferences references;
        references.push_back(first.Clone());
        references.push_back(second.Clone());
        // Only 0 is accepted; any other result is turned into the message and rolls the alignment
        // back.
        const int result = tfam::ConstraintUtility::IsSatisfyConstraintCondition(pDocument, references, {0, 0});
        if (result != 0) {
            vexa::UiCommonDialog::ShowMessageBox(CARVEL_TR(L"String_Geometry_Constraint"),
                                                 tfam::SolverHelper::GetSolveResultString(result), 1);
            opTransaction->Rollback();
            return;
        }
    }
    opTransaction->Commit();
}

void MirrorInTransaction(vexa::IUiView* pView, const vexa::Matrix4d& transform, const NodeReferences& objects,
                         bool copy) {
    UI_WARN_AND_RETURN_VOID_UNLESS(pView, L"pCurrentView为空");
    vexa::IUiDocument* pUiDocument = pView->GetUiDocument();
    vexa::IDocument* pDocument = pUiDocument ? pUiDocument->GetDbDocument() : nullptr;
    UI_WARN_AND_RETURN_VOID_UNLESS(pDocument, L"pDoc为空");
    // The set removes duplicates: references to elements 7, 7 and 9 become 7 and 9, so an element
    // selected twice is mirrored once.
    std::set<vexa::ElementId> idSet;
    for (const vexa::OwnerPtr<vexa::IGraphicsNodeReference>& opObject : objects)
        if (opObject) idSet.insert(opObject->GetElementId());
    // Leaves before a transaction exists, so an empty request does nothing to the document.
    if (idSet.empty()) return;
    vexa::OwnerPtr<vexa::IUserTransaction> opTransaction =
        vexa::IUserTransaction::Create(pDocument, CARVEL_TR(L"镜像"), true);
    UI_WARN_AND_RETURN_VOID_UNLESS(opTransaction, L"事务创建失败");
    std::vector<vexa::ElementId> resultIds;
    std::wstring errorText;
    if (!vexa::MirrorUtils::MirrorElements(pDocument, std::vector<vexa::ElementId>(idSet.begin(), idSet.end()), transform,
                                           copy, resultIds, &errorText)) {
        vexa::UiCommonDialog::ShowMessageBox(CARVEL_TR(L"镜像"), errorText, 1);
        opTransaction->Rollback();
        return;
    }
    opTransaction->Commit();
    // Done only after the commit; when the mirror fails, the selection and highlights stay as they
    // were.
    SelectAndHighlightElements(pDocument, resultIds);
}

// With an empty id list both the selection and the highlights end up empty.
void SelectAndHighlightElements(vexa::IDocument* pDocument, const std::vector<vexa::ElementId>& ids) {
    vexa::ISelection::Get()->Clear(pDocument);
    vexa::IHighlights::Get()->Clear();
    vexa::GraphicsNodeReferenceOwnerPtrSet selected;
    NodeReferences highlighted;
    for (const vexa::ElementId& id : ids) {
        vexa::OwnerPtr<vexa::IGraphicsNodeReference> opReference =
            vexa::IGraphicsNodeReference::CreateGraphicsElementShapeReference(id);
        // The selection and the highlights take different containers, each owning its entries. The
        // clone has to be made first, since the move on the next line empties opReference.
        selected.insert(opReference->Clone());
        highlighted.push_back(std::move(opReference));
    }
    vexa::ISelection::Get()->ReplaceGraphicsNodeReferences(pDocument, selected);
    vexa::IHighlights::Get()->SetGraphicsNodeReferences(highlighted);
}

// True means that the offset was tried, even if it was rolled back with a message; false means
// that it never began. Only the first reference's element is used to find the handler and to ask
// whether an offset is possible, while the geometry comes from curves.
bool OffsetInTransaction(vexa::IDocument* pDocument, const vexa::IPlane* pWorkPlane, bool copy,
                         const NodeReferences& references, const vexa::OffsetCurves& curves,
                         const wchar_t* transactionWarning) {
    UI_WARN_AND_RETURN_UNLESS(pDocument, false, L"文档为空");
    if (references.empty() || !references.front()) return false;
    const vexa::IElement* pElement = pDocument->GetElement(references.front()->GetElementId());
    if (!pElement) return false;
    const vexa::ICommonEditOffsetManager* pOffsetManager = vexa::ICommonEditOffsetManager::Get();
    UI_WARN_AND_RETURN_UNLESS(pOffsetManager, false, L"pOffsetManager为空");
    const vexa::ICommonEditOffsetHandler* pHandler = pOffsetManager->GetOffsetHandler(pElement);
    // Asked before the transaction is created, so a refused element opens none.
    if (!pHandler || !pHandler->CanBeOffset(pElement, std::wstring())) return false;
    vexa::OwnerPtr<vexa::IUserTransaction> opTransaction =
        vexa::IUserTransaction::Create(pDocument, CARVEL_TR(L"偏移"), true);
    UI_WARN_AND_RETURN_UNLESS(opTransaction, false, transactionWarning);
    std::vector<vexa::ElementId> results;
    if (vexa::OffsetUtils::OffsetElements(pDocument, pWorkPlane, copy, curves, results)) {
        opTransaction->Commit();
    } else {
        vexa::UiCommonDialog::ShowMessageBox(CARVEL_TR(L"偏移"), CARVEL_TR(L"偏移操作不满足约束条件！"), 1);
        opTransaction->Rollback();
    }
    return true;
}

// Adds to the group it is given and creates one only when there is none, so repeated calls gather
// their curves in one preview. Null curves are skipped, and a list without usable curves still
// leaves a group behind.
void AddOffsetPreviewCurves(const std::vector<vexa::OwnerPtr<vexa::ICurve3d>>& curves,
                            vexa::OwnerPtr<vexa::IGraphicsNodeGroup>& opGroup) {
    if (!opGroup) opGroup = vexa::IGraphicsNodeGroup::Create();
    for (const vexa::OwnerPtr<vexa::ICurve3d>& opCurve : curves)
        if (opCurve) opGroup->AddChild(vexa::IGraphicsCurve3d::Create(opCurve.get()));
}

}  // namespace carvel
