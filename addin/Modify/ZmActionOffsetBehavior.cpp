#include "Modify/ZmActionOffsetBehavior.h"

#include "AddinCommon.h"
#include "Modify/OffsetPickFilter.h"
#include "vexa/CommonDialog.h"
#include "vexa/Config.h"
#include "vexa/Document.h"
#include "vexa/GraphicsNodes.h"

namespace vexa {

namespace {

constexpr const wchar_t* kFixedGroupId = L"zmCheckFixedOffsetGroup";
constexpr const wchar_t* kFixedCheckId = L"zmCheckFixedOffset";
constexpr const wchar_t* kOffsetEditId = L"zmEditOffset";
constexpr const wchar_t* kCopyGroupId = L"zmCheckCopyGroup";
constexpr const wchar_t* kCopyCheckId = L"zmCheckCopy";

// "KeepPreEditValue" counts only as exactly "true".
bool KeepPreEditValue() { return IBehaviorConfig::Get()->GetConfigRecordValueAsString(L"KeepPreEditValue") == L"true"; }

}  // namespace

double ZmActionOffsetBehavior::s_lastOffsetValue = 1000.0;

ZmActionOffsetBehavior::ZmActionOffsetBehavior() {
    m_offsetValue = KeepPreEditValue() ? s_lastOffsetValue : 1000.0;
}

ZmActionOffsetBehavior::~ZmActionOffsetBehavior() {
    if (KeepPreEditValue()) s_lastOffsetValue = m_offsetValue;
}

bool ZmActionOffsetBehavior::DefineInputDialog(std::wstring& title, std::vector<OwnerPtr<IControlDefinition>>&) {
    title = CARVEL_TR(L"偏移");
    return true;
}

bool ZmActionOffsetBehavior::OnActionInputEvent(IActionInputEventArgs*) {
    m_isFixedOffsetChanged = false;
    return true;
}

bool ZmActionOffsetBehavior::OnOffsetFinished(IDocument* pDocument, const IPlane* pWorkPlane,
                                              const std::vector<OwnerPtr<IGraphicsNodeReference>>& references,
                                              const OffsetCurves& curves) {
    UI_WARN_AND_RETURN_UNLESS(pDocument, false, L"文档为空");
    if (references.empty() || !references.front()) return false;
    const IElement* pElement = pDocument->GetElement(references.front()->GetElementId());
    if (!pElement) return false;
    const ICommonEditOffsetManager* pOffsetManager = ICommonEditOffsetManager::Get();
    UI_WARN_AND_RETURN_UNLESS(pOffsetManager, false, L"pOffsetManager为空");
    const ICommonEditOffsetHandler* pHandler = pOffsetManager->GetOffsetHandler(pElement);
    if (!pHandler || !pHandler->CanBeOffset(pElement, std::wstring())) return false;
    OwnerPtr<IUserTransaction> opTransaction = IUserTransaction::Create(pDocument, CARVEL_TR(L"偏移"), true);
    UI_WARN_AND_RETURN_UNLESS(opTransaction, false, L"事务创建不成功");
    std::vector<ElementId> results;
    if (OffsetUtils::OffsetElements(pDocument, pWorkPlane, m_isCopy, curves, results)) {
        opTransaction->Commit();
    } else {
        UiCommonDialog::ShowMessageBox(CARVEL_TR(L"偏移"), CARVEL_TR(L"偏移操作不满足约束条件！"), 1);
        opTransaction->Rollback();
    }
    return true;
}

bool ZmActionOffsetBehavior::GetOffsetPreviewGraphics(IUiView*, const IPlane*, const std::vector<OwnerPtr<ICurve3d>>& curves,
                                                      OwnerPtr<IGraphicsNodeGroup>& opGroup) {
    if (!opGroup) opGroup = IGraphicsNodeGroup::Create();
    for (const OwnerPtr<ICurve3d>& opCurve : curves)
        if (opCurve) opGroup->AddChild(IGraphicsCurve3d::Create(opCurve.get()));
    return true;
}

bool ZmActionOffsetBehavior::IsFixedOffset(bool& fixed) {
    fixed = m_isFixedOffset;
    return true;
}

bool ZmActionOffsetBehavior::GetOffsetValue(double& value) {
    value = m_offsetValue;
    return true;
}

bool ZmActionOffsetBehavior::IsCopy(bool& copy) {
    copy = m_isCopy;
    return true;
}

OwnerPtr<IPickFilter> ZmActionOffsetBehavior::GetOffsetPickFilter(IDocument* pDocument) {
    OwnerPtr<OffsetPickFilter> opFilter = NewOwnerPtr<OffsetPickFilter>(pDocument);
    opFilter->SetCopyMode(m_isCopy);
    opFilter->AddJudgersForDocument(pDocument);
    return OwnerPtr<IPickFilter>(std::move(opFilter));
}

}  // namespace vexa
