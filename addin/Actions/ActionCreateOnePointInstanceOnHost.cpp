/*
 * Places instances on walls by picking twice for each position: the child action yields a point,
 * and GetPickResult then shoots a ray through that point to find the wall under it. The preview on
 * mouse move and the final placement in OnChildActionFinished run the same sequence of wall pick,
 * position on the wall, hosted input, instance and sill height. The preview copies the resulting
 * shape and rolls its transaction back, while the final run commits and starts the next pick. A
 * point off any wall clears the preview while moving and restarts the pick on a click.
 */
#include "Actions/ActionCreateOnePointInstanceOnHost.h"

#include "AddinCommon.h"
#include "LoadTimeStatics.h"
#include "vexa/Category.h"
#include "vexa/Document.h"
#include "vexa/GraphicsNodeUtils.h"
#include "vexa/GraphicsSettingsElement.h"
#include "vexa/Instance.h"
#include "vexa/PickFilter.h"
#include "vexa/PickPointAction.h"
#include "vexa/Picker.h"
#include "vexa/Regenerator.h"
#include "vexa/Ui.h"

using namespace vexa;

namespace {

constexpr const wchar_t* kTransactionName = L"创建TRAX基于Host的点式族实例";

/*! Lets a pick take wall instances only, and of them only model geometry. */
class HostInstanceFilter : public PickFilter {
public:
    explicit HostInstanceFilter(IDocument* pDocument) : PickFilter(pDocument) {}

    bool AllowElement(const ElementId& elementId) override {
        // A missing document, an unknown id and an element that is no instance all end as a null
        // instance and are refused alike.
        IElement* pElement = GetDocument() ? GetDocument()->GetElement(elementId) : nullptr;
        const IInstance* pInstance = pElement ? pElement->QueryObject<IInstance>() : nullptr;
        if (!pInstance) return false;
        const UniIdentity& category = pInstance->GetBasicInformation()->GetCategoryUid();
        // An instance whose category is not set is refused before the comparison with the wall
        // category.
        return category.IsValid() && category == BuiltInCategoryUniIdentities::BICU_WALL;
    }

    bool AllowGraphicsNode(const IGraphicsNodeReference& reference) override {
        const IGraphicsNode* pNode = reference.GetIntersectGraphicsNode();
        if (!pNode) return false;
        return pNode->GetGraphicsNodeProperty() == 0;
    }
};

// The input of a wall-hosted instance at the position, hosted by the wall; null when refused.
OwnerPtr<IOnePointInstanceInput> HostedInput(IDocument* pDocument, const ElementId& familyId,
                                             const std::wstring& typeName, const Vector3d& position,
                                             const ElementId& wallId) {
    // The creation call gets an invalid id as its second argument; the wall is named afterwards
    // through SetHostId, so an input must not be used before that call.
    OwnerPtr<IOnePointInstanceInput> opInput =
        IOnePointInstanceInput::Create(pDocument, ElementId::InvalidID, familyId, typeName);
    UI_WARN_AND_RETURN_UNLESS(opInput, nullptr, L"opInput为空");
    opInput->SetPosition(position);
    opInput->SetHostId(wallId);
    return opInput;
}

}  // namespace

ActionCreateOnePointInstanceOnHost::ActionCreateOnePointInstanceOnHost(const ElementId& familyId,
                                                                       const std::wstring& typeName)
    : m_previewEnabled(!::DEBUG_MODE_DisablePreviewOnInstanceCreation.IsSet()),
      m_familyId(familyId),
      m_typeName(typeName) {}

ActionCreateOnePointInstanceOnHost::~ActionCreateOnePointInstanceOnHost() { CleanupTempGraphicsShape(); }

void ActionCreateOnePointInstanceOnHost::InitAction(IUiView*) { StartPointPick(); }

void ActionCreateOnePointInstanceOnHost::StartPointPick() {
    SetPromptMessage(CARVEL_TR(L"族的实例化：请输入族实例的放置点"));
    m_cancelled = false;
    // Dropped together with the cancel flag, so that a new pick does not start with the snap
    // result of the one before.
    m_opSnap.Reset();
    PickPointExchangeData data(&m_pickedPoint, &m_cancelled, &m_pickedPoints, &m_opSnap, nullptr, 0, false, 1);
    auto onMove = [this](IUiView* pView, const Vector3d& point, const Vector3d&) {
        // The result of the preview is ignored: a move over empty space is normal and must not
        // disturb the running pick.
        if (m_previewEnabled) CreateTempOpeningByOnePointOnHost(pView, point);
    };
    // A point on a wall never snaps, whatever the user's settings say.
    SnapContext context;
    // The settings are held in a local variable, so the change takes effect only once they are set
    // back into the context, and that must happen before the context goes to the pick.
    ISnapSettings settings = context.GetSnapSettings();
    settings.SetSnapDisabled(true);
    context.SetSnapSettings(settings);
    StartChildAction(IPickPointAction::Create(data, onMove, context, 0, false));
}

// Finds the wall in two steps with one context: the first pick settles which element lies under
// the ray, the second fetches the node from the instance's base shape. The reference is set only
// when both succeed; on every false return it keeps its earlier content.
bool ActionCreateOnePointInstanceOnHost::GetPickResult(IDocument* pDocument, IUiView* pView, const Vector3d& point,
                                                       IGraphicsNodeReference& reference) {
    UI_WARN_AND_RETURN_UNLESS(pView, false, L"当前视图为空");
    // The point alone may lie in front of or behind the wall. Turned into a ray of this view, it
    // hits whatever the user sees at that spot.
    const Ray3d ray = UiViewUtility::WorldPositionToWorldRay(pView, point);
    UI_WARN_AND_RETURN_UNLESS(pView->GetModelView(), false, L"ModelView为空");
    IUiDocument* pUiDoc = pView->GetUiDocument();
    UI_WARN_AND_RETURN_UNLESS(pUiDoc, false, L"pUiDoc为空");
    UI_WARN_AND_RETURN_UNLESS(pUiDoc->GetDbDocument(), false, L"pDoc为空");
    HostInstanceFilter filter(pDocument);
    OwnerPtr<IPickTarget> opTarget = IPickTarget::Create();
    opTarget->EnableAll();
    OwnerPtr<IPointPickContext> opContext = IPointPickContext::Create();
    opContext->SetDocument(pDocument);
    opContext->SetModelView(pView->GetModelView());
    opContext->SetRay(ray);
    opContext->SetPickTolerance(UiViewUtility::GetPickTolerance(pView));
    opContext->SetPickTarget(std::move(opTarget));
    // The context gets a plain pointer to a local object, so the filter has to outlive both picks
    // below; it does, as both run before this method returns.
    opContext->SetPickFilter(&filter);
    OwnerPtr<IPickResult> opResult = IPicker::PickByPoint(opContext.get());
    if (!opResult || opResult->IsEmpty()) return false;
    IElement* pElement = pDocument->GetElement(opResult->GetFront()->GetElementId());
    // The filter already lets only wall instances through; this covers an id that no longer leads
    // to an instance in the document.
    if (!pElement || !pElement->QueryObject<IInstance>()) return false;
    OwnerPtr<IPickResult> opBase = Picker::PickByPoint4InstanceBaseGRep(opContext.get());
    if (!opBase || opBase->IsEmpty()) return false;
    reference.Set(*opBase->GetFront());
    return true;
}

bool ActionCreateOnePointInstanceOnHost::CreateTempOpeningByOnePointOnHost(IUiView* pView, const Vector3d& point) {
    IUiDocument* pUiDoc = pView ? pView->GetUiDocument() : nullptr;
    UI_WARN_AND_RETURN_UNLESS(pUiDoc, false, L"pUiDoc为空");
    IDocument* pDoc = pUiDoc->GetDbDocument();
    UI_WARN_AND_RETURN_UNLESS(pDoc, false, L"无效的文档指针");
    OwnerPtr<IGraphicsNodeReference> opReference = IGraphicsNodeReference::Create();
    // When the cursor leaves the wall, the preview of the last move would otherwise stay on
    // screen.
    if (!GetPickResult(pDoc, pView, point, *opReference)) {
        CleanupTempGraphicsShape();
        return false;
    }
    Vector3d position;
    ElementId wallId(-1);
    // Turns the picked node into the position on the wall and the id of that wall; both start as
    // placeholders, and the id stands at -1 until this call.
    CreateInstanceUtility::GetPositionAndWallId(pView->GetModelView(), *opReference, m_familyId, m_typeName, position,
                                                wallId);
    OwnerPtr<IUserTransaction> opTransaction = IUserTransaction::Create(pDoc, CARVEL_TR(kTransactionName));
    UI_WARN_AND_RETURN_UNLESS(opTransaction, false, L"ut为空");
    // The preview stands at the cursor; only its sill comes from the position on the wall.
    OwnerPtr<IOnePointInstanceInput> opInput = HostedInput(pDoc, m_familyId, m_typeName, point, wallId);
    if (!opInput) return false;
    IInstance* pInstance = IInstance::CreateByOnePoint(opInput.get(), true, true);
    UI_WARN_AND_RETURN_UNLESS(pInstance, false, L"instance为空");
    CreateInstanceUtility::SetWindowSillHeightParameter(pView->GetModelView(), position, pInstance);
    // The sill height must be set before this and the shape copied after it, or the copy would
    // show the geometry from before the change.
    pDoc->GetRegenerator()->Regenerate();
    OwnerPtr<IGraphicsElementShape> opCopy = GRepUtils::CopyGRep(pInstance->GetBaseGraphicsElementShape());
    if (!opCopy) return false;
    const IElementPosition* pPosition = pInstance->GetPositionBehavior();
    UI_WARN_AND_RETURN_UNLESS(pPosition, false, L"无效的指针posBehavior");
    // The copied base shape does not carry the placement, so the instance's matrix is applied to
    // the copy. With a matrix that shifts by (1000, 0, 0), a corner at (50, 0, 0) is drawn at
    // (1050, 0, 0). An identity matrix would change nothing and is skipped.
    const Matrix4d transform = pPosition->GetTransformMatrix();
    if (!transform.IsIdentity()) opCopy->Transform(transform);
    OwnerPtr<IGraphicsNodeGroup> opGroup = GRepUtils::TransferGRepToGGroup(std::move(opCopy));
    // Comes after the last use of pInstance and pPosition, which belong to the temporary instance,
    // and before the test of the group, so the document is restored even when no group came out.
    opTransaction->Rollback();
    if (!opGroup) return false;
    GStyleAndMaterialCleanerVisitor(pDoc, pView->GetModelView(), 2).Traverse(opGroup.get());
    opGroup->SetGraphicsStyleId(
        GraphicsSettingsElement::CategoryIdToGStyleId(pDoc, BuiltInCategoryUniIdentities::BICU_TEMP_STYLE, 0, L""));
    DrawTempGraphicsNodeGroup(std::move(opGroup));
    UpdateView();
    return true;
}

void ActionCreateOnePointInstanceOnHost::OnChildActionFinished(IUiView* pView) {
    // Tested ahead of the view, so that cancelling finishes the tool even when no view is passed
    // in.
    if (m_cancelled) {
        CleanupTempGraphicsShape();
        MarkFinishStatus(AFS_Finished);
        UpdateView();
        return;
    }
    UI_WARN_AND_RETURN_VOID_UNLESS(pView, L"无效的pCurrentView指针");
    IUiDocument* pUiDoc = pView->GetUiDocument();
    UI_WARN_AND_RETURN_VOID_UNLESS(pUiDoc, L"pUiDoc为空");
    IDocument* pDoc = pUiDoc->GetDbDocument();
    UI_WARN_AND_RETURN_VOID_UNLESS(pDoc, L"无效的文档指针");
    OwnerPtr<IGraphicsNodeReference> opReference = IGraphicsNodeReference::Create();
    // The wall is picked afresh at the clicked point instead of being taken over from the preview,
    // which may be switched off. A miss creates nothing and simply asks for another point.
    if (!GetPickResult(pDoc, pView, m_pickedPoint, *opReference)) {
        StartPointPick();
        return;
    }
    Vector3d position;
    ElementId wallId(-1);
    CreateInstanceUtility::GetPositionAndWallId(pView->GetModelView(), *opReference, m_familyId, m_typeName, position,
                                                wallId);
    OwnerPtr<IUserTransaction> opTransaction = IUserTransaction::Create(pDoc, CARVEL_TR(kTransactionName));
    UI_WARN_AND_RETURN_VOID_UNLESS(opTransaction, L"ut为空");
    // Unlike the preview, which stands at the cursor, the final instance takes the position
    // computed on the wall.
    OwnerPtr<IOnePointInstanceInput> opInput = HostedInput(pDoc, m_familyId, m_typeName, position, wallId);
    if (!opInput) return;
    IInstance* pInstance = IInstance::CreateByOnePoint(opInput.get(), true, true);
    UI_WARN_AND_RETURN_VOID_UNLESS(pInstance, L"instance为空");
    // Done before the commit, so that the instance and its sill height enter the document in one
    // transaction.
    CreateInstanceUtility::SetWindowSillHeightParameter(pView->GetModelView(), position, pInstance);
    UI_WARN_AND_RETURN_VOID_UNLESS(pInstance->GetBasicInformation()->GetElementId().IsValid(), L"invalid object id");
    opTransaction->Commit();
    UpdateView();
    StartPointPick();
}
