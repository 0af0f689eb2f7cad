// The radial pattern tool's default behaviour, declared in the published header.
#include "AddinCommon.h"
#include "LoadTimeStatics.h"
#include "Modify/ModifyCommandUtils.h"
#include "Ryx/RyxDynamicPanelToolsExport.h"
#include "Ryx/RyxDynamicPanelUtils.h"
#include "tfam/RyxDrawActions.h"
#include "vexa/CommonDialog.h"
#include "vexa/Document.h"
#include "vexa/Editing.h"
#include "vexa/Ui.h"

namespace tfam {
namespace {

// Keeps the radial pattern's settings as the panel edits them and turns a configuration into
// copies on request. Each panel callback notes which item changed and takes over its value; the
// two text items put the last accepted value back when the text is refused. ConnectAction has to
// come before InitDynamicPanelItems, because the items are added through the connected tool. The
// tool then reads the settings as one configuration and passes one back for the array. The angle
// type lives in the preset store, while the count can pass to a later instance through a static.
const wchar_t* const kPresetGroup = L"ActionRadialPatternBehavior";

// The preset key of an item and its default; an empty key for no item.
std::wstring PresetKey(EnRadialPatternInputEvent event, vexa::Any& defaultValue) {
    // The defaults here serve the preset accessors only: the panel's count starts from
    // m_arrayCount, not from the 2 below.
    switch (event) {
        case INPUT_EVENT_RADARR_ROTATE_CENTER: defaultValue = vexa::Any(true); return L"INPUT_EVENT_RADARR_ROTATE_CENTER";
        case INPUT_EVENT_RADARR_ARRAY_COUNT: defaultValue = vexa::Any(2); return L"INPUT_EVENT_RADARR_ARRAY_COUNT";
        case INPUT_EVENT_RADARR_ARRAY_TYPE:
            defaultValue = vexa::Any(RAAT_IntervalAngle);
            return L"INPUT_EVENT_RADARR_ARRAY_TYPE";
        case INPUT_EVENT_RADARR_ANGLE: defaultValue = vexa::Any(0); return L"INPUT_EVENT_RADARR_ANGLE";
        // The empty key tells both preset accessors to leave the store alone.
        default: defaultValue = vexa::Any(); return std::wstring();
    }
}

// Null after a warning when there is no item, no text input behind it or no control. Both text
// callbacks then return before they change any state.
ryx::TextControl* TextControlOf(ryx::ValueInputBase* pItem) {
    auto* pText = pItem ? pItem->QueryObject<ryx::TextValueInput>() : nullptr;
    UI_WARN_AND_RETURN_UNLESS(pText, nullptr, L"itemPtr为空");
    ryx::TextControl* pTextControl = pText->textControl();
    UI_WARN_AND_RETURN_UNLESS(pTextControl, nullptr, L"pTextControl为空");
    return pTextControl;
}

void ShowRadialMessage(const wchar_t* text) {
    vexa::UiCommonDialog::ShowMessageBox(CARVEL_TR(L"径向阵列"), CARVEL_TR(text), 1);
}

}  // namespace

// Stays 3 until a behaviour is destroyed with the keep setting on, or a caller writes through
// LastUsedArrayCount.
int RyxActionRadialPatternBehavior::S_arrayCount = 3;

// The keep setting is read here and again in the destructor, so turning it on while the behaviour
// lives still saves the count for the next one.
RyxActionRadialPatternBehavior::RyxActionRadialPatternBehavior()
    : m_arrayCount(carvel::KeepsPreEditValue() ? S_arrayCount : 3), m_presetGroup(kPresetGroup) {}

RyxActionRadialPatternBehavior::RyxActionRadialPatternBehavior(const RyxActionRadialPatternBehavior&) = default;
RyxActionRadialPatternBehavior& RyxActionRadialPatternBehavior::operator=(const RyxActionRadialPatternBehavior&) = default;

// Copies save their count here too, so the instance destroyed last decides what the next one
// starts with.
RyxActionRadialPatternBehavior::~RyxActionRadialPatternBehavior() {
    if (carvel::KeepsPreEditValue()) S_arrayCount = m_arrayCount;
}

// The pointer is borrowed: the behaviour never deletes the tool, and OnDestroyAction drops it.
void RyxActionRadialPatternBehavior::ConnectAction(RyxActionBaseWithDynamicPanel* pAction) { m_pAction = pAction; }

vexa::Any RyxActionRadialPatternBehavior::GetDynamicPanelItemValue(EnRadialPatternInputEvent event) {
    vexa::Any value;
    const std::wstring key = PresetKey(event, value);
    if (key.empty()) return value;
    ArchitectureDynamicPanelParameterManager* pStore = ArchitectureDynamicPanelParameterManager::GetInstance();
    // The value already holds the default at this point, so a failed lookup has to leave it
    // untouched for the right default to be stored and returned.
    if (!pStore->GetValue(m_presetGroup, key, value)) pStore->AddValue(m_presetGroup, key, value);
    return value;
}

// False only means that the item has no preset key; true does not tell whether the store took the
// value.
bool RyxActionRadialPatternBehavior::SetDynamicPanelItemValue(EnRadialPatternInputEvent event, vexa::Any value) {
    vexa::Any defaultValue;
    const std::wstring key = PresetKey(event, defaultValue);
    if (key.empty()) return false;
    carvel::WriteDynamicPanelPreset(m_presetGroup, key, value);
    return true;
}

// Affects later reads and writes only. To have the angle type come from the new group, call it
// before InitDynamicPanelItems.
void RyxActionRadialPatternBehavior::SetDynamicPanelPresetKey(const std::wstring& group) { m_presetGroup = group; }

bool RyxActionRadialPatternBehavior::InitDynamicPanelItems() {
    if (!m_pAction) return false;
    const carvel::RadialPatternTexts texts = carvel::GetRadialPatternTexts();
    // The radio index is the reverse of the flag: 0 is the specified centre and 1 the default
    // point, which is where a new behaviour starts.
    m_pAction->AddBoolValueInputGroup(INPUT_EVENT_RADARR_ROTATE_CENTER, texts.rotationCentre,
                                      {texts.specifyCentre, texts.defaultPoint}, ryx::ECheckGroupStyle::RadioButton,
                                      [this](ryx::ValueInputBase* pItem) { OnRotateCenterChanged(pItem); },
                                      m_isSpecifyCenter ? 0 : 1, {});
    m_pAction->AddTextValueInput(INPUT_EVENT_RADARR_ARRAY_COUNT, CARVEL_TR(L"阵列个数"), std::to_wstring(m_arrayCount),
                                 [this](ryx::ValueInputBase* pItem) { OnArrayCountChanged(pItem); });
    // Read before the group is built, because the type doubles as the initial radio index. The
    // enum values 0 and 1 must therefore stay in the order of the two labels.
    m_angleType = GetDynamicPanelItemValue(INPUT_EVENT_RADARR_ARRAY_TYPE).GetValue<EnRadialArrayAngleType>(RAAT_IntervalAngle);
    m_pAction->AddBoolValueInputGroup(INPUT_EVENT_RADARR_ARRAY_TYPE, CARVEL_TR(L"阵列方式"),
                                      {texts.intervalAngle, texts.totalAngle}, ryx::ECheckGroupStyle::RadioButton,
                                      [this](ryx::ValueInputBase* pItem) { OnAngleTypeChanged(pItem); }, m_angleType, {});
    m_pAction->AddTextValueInput(INPUT_EVENT_RADARR_ANGLE, CARVEL_TR(L"角度"), vexa::StringUtil::ToWString(m_angleInDegrees, 2),
                                 [this](ryx::ValueInputBase* pItem) { OnAngleChanged(pItem); });
    return true;
}

void RyxActionRadialPatternBehavior::OnRotateCenterChanged(ryx::ValueInputBase* pItem) {
    auto* pGroup = pItem ? pItem->QueryObject<ryx::BoolValueInputGroup>() : nullptr;
    UI_WARN_AND_RETURN_VOID_UNLESS(pGroup, L"itemPtr为空");
    m_isSpecifyCenter = pGroup->index() == 0;
    m_inputChangeType = INPUT_EVENT_RADARR_ROTATE_CENTER;
}

void RyxActionRadialPatternBehavior::OnArrayCountChanged(ryx::ValueInputBase* pItem) {
    ryx::TextControl* pTextControl = TextControlOf(pItem);
    if (!pTextControl) return;
    // Set before the text is checked, so a refused entry is also reported as the last change.
    m_inputChangeType = INPUT_EVENT_RADARR_ARRAY_COUNT;
    const std::wstring text = pTextControl->text();
    int count = 0;
    // A count that reads as no 32-bit integer, or beyond the bound, fails as the pattern does.
    const bool read = carvel::ReadPanelInteger(text, count);
    if (!carvel::IsPanelCountPattern(text) || !read || count < 2 || count > MaxArrayCount) {
        // The member has not been touched yet, so the field returns to the last accepted count.
        // Entries such as 1 or 10001 end here.
        pTextControl->setText(std::to_wstring(m_arrayCount), nullptr);
        return;
    }
    m_arrayCount = count;
    // The pattern lets a decimal through: 5.7 is read as 5, and the field is then rewritten to
    // show the 5 in use. Plain digits stay as typed.
    if (!carvel::IsAllDigits(text)) pTextControl->setText(std::to_wstring(m_arrayCount), nullptr);
}

void RyxActionRadialPatternBehavior::OnAngleTypeChanged(ryx::ValueInputBase* pItem) {
    auto* pGroup = pItem ? pItem->QueryObject<ryx::BoolValueInputGroup>() : nullptr;
    UI_WARN_AND_RETURN_VOID_UNLESS(pGroup, L"itemPtr为空");
    m_angleType = pGroup->index() == 0 ? RAAT_IntervalAngle : RAAT_TotalAngle;
    m_inputChangeType = INPUT_EVENT_RADARR_ARRAY_TYPE;
    // Stored at once, so the next panel that uses this preset group opens with the same choice.
    SetDynamicPanelItemValue(INPUT_EVENT_RADARR_ARRAY_TYPE, vexa::Any(m_angleType));
}

void RyxActionRadialPatternBehavior::OnAngleChanged(ryx::ValueInputBase* pItem) {
    ryx::TextControl* pTextControl = TextControlOf(pItem);
    if (!pTextControl) return;
    m_inputChangeType = INPUT_EVENT_RADARR_ANGLE;
    const std::wstring text = pTextControl->text();
    double degrees = 0;
    // A reading that is no finite number fails as the pattern does.
    if (!carvel::IsPanelSignedNumberPattern(text) || !carvel::ReadPanelNumber(text, degrees)) {
        // Neither angle member has changed yet, so this shows the last accepted angle again.
        pTextControl->setText(vexa::StringUtil::ToWString(m_angleInDegrees, 2), nullptr);
        return;
    }
    m_angleInDegrees = degrees;
    // Both units are kept and must change together: degrees feed the field, radians the
    // configuration. An entry of 90 gives about 1.5708.
    m_angle = degrees / 180.0 * vexa::Constants::MATH_PI;
    // Only the display is rounded. For 12.345 the members keep all three decimals while the field
    // is rewritten with two.
    if (!carvel::IsPanelTwoDecimalsPattern(text)) pTextControl->setText(vexa::StringUtil::ToWString(degrees, 2), nullptr);
}

void RyxActionRadialPatternBehavior::OnPostProcess() {}

tag_InputEventReturn RyxActionRadialPatternBehavior::GetDefineConfigRPB() {
    return tag_InputEventReturn(m_angleType, m_angle, m_arrayCount, m_isSpecifyCenter, m_rotateCenter);
}

bool RyxActionRadialPatternBehavior::DefinePromptMsg(std::wstring& prompt, EnRadialArrayStatus status) {
    // A status without a case leaves the caller's prompt as it was, and the result is still true.
    switch (status) {
        case RAS_GettingCenterPoint: prompt = CARVEL_TR(L"径向阵列选中物体 - 请输入旋转中心点"); break;
        case RAS_GettingStartPoint: prompt = CARVEL_TR(L"径向阵列选中物体 - 请输入旋转角度起点"); break;
        case RAS_GettingEndPoint: prompt = CARVEL_TR(L"径向阵列选中物体 - 请输入旋转角度终点"); break;
        default: break;
    }
    return true;
}

bool RyxActionRadialPatternBehavior::DefineCursorType(vexa::CursorType& cursor, EnRadialArrayStatus) {
    cursor = vexa::CursorType_Default;
    return true;
}

EnRadialArrayStatus RyxActionRadialPatternBehavior::GetRadialArrayStatus() const { return m_status; }
EnRadialPatternInputEvent RyxActionRadialPatternBehavior::getInputChangeType() const { return m_inputChangeType; }
bool RyxActionRadialPatternBehavior::OnInitAction(vexa::IUiView*) { return false; }
bool RyxActionRadialPatternBehavior::OnEnterGettingPointState(vexa::IUiView*, EnRadialArrayStatus) { return false; }
bool RyxActionRadialPatternBehavior::OnActionFinished(vexa::IUiView*) { return false; }

bool RyxActionRadialPatternBehavior::OnDestroyAction() {
    // From here on InitDynamicPanelItems returns false until a tool is connected again.
    m_pAction = nullptr;
    return false;
}

bool RyxActionRadialPatternBehavior::GetPreviewGRepOnPickPointUpdated(EnRadialArrayStatus&, vexa::IUiView*,
                                                                      const vexa::Vector3d&,
                                                                      vexa::OwnerPtr<vexa::IGraphicsNodeGroup>&) {
    return false;
}

int RyxActionRadialPatternBehavior::RadialArrayElements(vexa::IUiView* pView, std::vector<vexa::ElementId>& elements,
                                                        const vexa::Vector3d& axisDirection,
                                                        tag_InputEventReturn configuration) {
    vexa::IUiDocument* pUiDoc = pView ? pView->GetUiDocument() : nullptr;
    UI_WARN_AND_RETURN_UNLESS(pUiDoc, 0, L"pUiDoc为空");
    vexa::IDocument* pDoc = pUiDoc->GetDbDocument();
    UI_WARN_AND_RETURN_UNLESS(pDoc, 0, L"pDoc为空");
    // Tested with a tolerance and for both angle types, before a transaction exists: a zero step
    // would lay the copies on top of each other.
    if (vexa::MathUtils::IsEqual(configuration.angle, 0, vexa::Constants::DOUBLE_EPS)) {
        ShowRadialMessage(L"旋转角度为0，请重新输入！");
        return 0;
    }
    // Another behaviour's configuration may carry any count; the whole span over one step would
    // divide by zero.
    if (configuration.arrayCount < 2) {
        ShowRadialMessage(L"阵列个数不能小于2");
        return 0;
    }
    // Opened only after the configuration has passed its checks, so a refused one leaves no
    // transaction behind.
    vexa::OwnerPtr<vexa::IUserTransaction> opTransaction =
        vexa::IUserTransaction::Create(pDoc, CARVEL_TR(L"旋径向阵列选中物体"), true);
    UI_WARN_AND_RETURN_UNLESS(opTransaction, 0, L"ut为空");
    double step = configuration.angle;
    // A total angle of 90 degrees with a count of 4 gives three steps of 30 degrees. An interval
    // angle is already the step and stays as it is.
    if (configuration.angleType == RAAT_TotalAngle) step /= configuration.arrayCount - 1;
    std::vector<vexa::ElementId> created;
    vexa::RadialArrayUtils::CreateRadialArrayElements(pDoc, elements, configuration.rotateCenter, axisDirection,
                                                      configuration.arrayCount, step, created);
    // An empty list is the sign of failure used here. The rollback comes before the message, so
    // the transaction is not left open while the box is shown.
    if (created.empty()) {
        opTransaction->Rollback();
        ShowRadialMessage(L"径向阵列失败");
        return 0;
    }
    opTransaction->Commit();
    std::vector<vexa::ElementId> copies;
    for (const vexa::ElementId& id : created) {
        // Invalid ids are only kept out of the selection. The copies are committed by now, so the
        // result stays 1 even if no id is left to select.
        if (id.AsInt64() < 0) {
            UI_WARN(L"elementId invalid");
            continue;
        }
        copies.push_back(id);
    }
    carvel::SelectAndHighlightElements(pDoc, copies);
    return 1;
}

}  // namespace tfam
