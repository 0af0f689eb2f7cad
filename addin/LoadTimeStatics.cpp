/*
 * Holds the add-in's load-time values in static slots and supplies the steps that fill them. The
 * functions ending in Steps return lists whose entries build a slot or link timers when run, some
 * with an undo that destroys the slot; making a list builds nothing. The getters and the global
 * references only give access to the slots, so they are of use from the time the matching step has
 * run until its undo.
 */
#include "LoadTimeStatics.h"

#include "AddinCommon.h"
#include "LoadTimeValue.h"

using carvel::LoadTimeStep;
using carvel::LoadTimeValue;

namespace {

LoadTimeValue<vexa::DebugMode> s_modePreview;
LoadTimeValue<vexa::DebugMode> s_modeCreateByCode;
LoadTimeValue<vexa::DebugMode> s_modeSavedVersion;
LoadTimeValue<vexa::DebugMode> s_modeOpenTimer;
LoadTimeValue<vexa::DebugMode> s_modeRevitParameters;
LoadTimeValue<vexa::PerformanceTimer> s_openTimer;

LoadTimeValue<std::wstring> s_classicMirror[3];
LoadTimeValue<std::wstring> s_alignmentOffset;
LoadTimeValue<std::wstring> s_dynamicMirror[3];
LoadTimeValue<std::wstring> s_radial[5];
LoadTimeValue<std::wstring> s_importVersion;
LoadTimeValue<vexa::Vector3d> s_axes[3];
LoadTimeValue<std::wstring> s_editorFontKeys[3];
LoadTimeValue<std::wstring> s_formatBarFontKeys[3];
LoadTimeValue<std::wstring> s_iconPaths[18];

// A kind's position i fixes its slots, 2 * i and 2 * i + 1. The string is both the lookup key and
// part of the image path, so its spelling has to match callers and resources.
const wchar_t* const kIconKinds[] = {L"bold", L"italic", L"undeline", L"left", L"middle",
                                     L"right", L"top", L"center", L"bottom"};

// The arguments are captured by copy because the step runs after this function has returned. The
// slot is captured by reference, which holds because the slots passed here are statics of this
// file.
template <class T, class... Args>
LoadTimeStep StaticStep(int afterCommand, LoadTimeValue<T>& value, Args... args) {
    return LoadTimeStep{LoadTimeStep::Kind::Static, afterCommand, nullptr,
                        [&value, args...]() { value.Build(args...); }, [&value]() { value.Destroy(); }};
}

// Translation happens when the step runs, not when the list is made. Only the pointer is captured,
// so text has to be a literal or live as long as the step.
LoadTimeStep TranslatedTextStep(int afterCommand, LoadTimeValue<std::wstring>& value, const wchar_t* text) {
    return LoadTimeStep{LoadTimeStep::Kind::Static, afterCommand, nullptr,
                        [&value, text]() { value.Build(CARVEL_TR(text)); }, [&value]() { value.Destroy(); }};
}

}  // namespace

namespace vexa {
// Has to stay below the slots: statics of one file are initialized in order of definition, and Get
// is called on a slot here.
DebugMode& DEBUG_MODE_DisableRevitParameterImport = s_modeRevitParameters.Get();
}

vexa::DebugMode& DEBUG_MODE_DisablePreviewOnInstanceCreation = s_modePreview.Get();
vexa::DebugMode& DEBUG_MODE_CreateFamilyFileByCode = s_modeCreateByCode.Get();
vexa::DebugMode& DEBUG_MODE_OpenFileBySavedVersion = s_modeSavedVersion.Get();
vexa::DebugMode& DEBUG_MODE_CMD_FAMILY_OPEN_FILE_WITHOUT_USER_INPUT = s_modeOpenTimer.Get();
vexa::PerformanceTimer& TIMER_CMD_FAMILY_OPEN_FILE_WITHOUT_USER_INPUT = s_openTimer.Get();

namespace carvel {

// The struct holds references to the slots' texts, not copies, so it must not be used once they
// are destroyed.
MirrorOptionTexts GetClassicMirrorTexts() {
    return {s_classicMirror[0].Get(), s_classicMirror[1].Get(), s_classicMirror[2].Get()};
}
MirrorOptionTexts GetDynamicMirrorTexts() {
    return {s_dynamicMirror[0].Get(), s_dynamicMirror[1].Get(), s_dynamicMirror[2].Get()};
}
const std::wstring& GetAlignmentOffsetText() { return s_alignmentOffset.Get(); }
// The order follows the fields of RadialPatternTexts; a swap would still compile but mix up the
// captions.
RadialPatternTexts GetRadialPatternTexts() {
    return {s_radial[0].Get(), s_radial[1].Get(), s_radial[2].Get(), s_radial[3].Get(), s_radial[4].Get()};
}
const std::wstring& GetImportVersionText() { return s_importVersion.Get(); }
const vexa::Vector3d& GetAxisX() { return s_axes[0].Get(); }
const vexa::Vector3d& GetAxisY() { return s_axes[1].Get(); }
const vexa::Vector3d& GetAxisZ() { return s_axes[2].Get(); }
FontKeys GetRichTextEditorFontKeys() {
    return {s_editorFontKeys[0].Get(), s_editorFontKeys[1].Get(), s_editorFontKeys[2].Get()};
}
FontKeys GetFormatBarFontKeys() {
    return {s_formatBarFontKeys[0].Get(), s_formatBarFontKeys[1].Get(), s_formatBarFontKeys[2].Get()};
}

// An unbuilt slot gives an empty string, so the list has eighteen entries at any time and
// positions stay fixed.
std::vector<std::wstring> GetFormatBarIconPaths() {
    std::vector<std::wstring> paths;
    for (auto& p : s_iconPaths) paths.push_back(p.IsBuilt() ? p.Get() : std::wstring());
    return paths;
}

// For "left", i is 3, so the normal path is slot 6 and the sel path slot 7. An unknown kind gets
// an empty string, static so that the returned reference stays valid. Unlike the list above, this
// calls Get without asking IsBuilt, so the icon steps must have run.
const std::wstring& GetFormatBarIconPath(const std::wstring& kind, bool selected) {
    static const std::wstring s_none;
    for (int i = 0; i < 9; ++i)
        if (kind == kIconKinds[i]) return s_iconPaths[2 * i + (selected ? 1 : 0)].Get();
    return s_none;
}

std::vector<LoadTimeStep> ClassicMirrorTextSteps() {
    return {TranslatedTextStep(9, s_classicMirror[0], L"拾取轴"), TranslatedTextStep(9, s_classicMirror[1], L"绘制轴"),
            TranslatedTextStep(9, s_classicMirror[2], L"复制")};
}

std::vector<LoadTimeStep> PreviewDebugModeSteps() {
    return {StaticStep(9, s_modePreview, std::wstring(L"DisablePreviewOnInstanceCreation"),
                       std::wstring(L"创建族实例不显示预览效果"), 19, std::wstring(L"carvel"), std::wstring(L"2026-12-21"),
                       std::wstring(L"打开这个调试标注位，在创建族实例时就不会显示预览效果！"))};
}

std::vector<LoadTimeStep> DynamicPanelTextSteps() {
    return {TranslatedTextStep(13, s_alignmentOffset, L"对齐后偏移"),
            TranslatedTextStep(13, s_dynamicMirror[0], L"拾取轴"),
            TranslatedTextStep(13, s_dynamicMirror[1], L"绘制轴"),
            TranslatedTextStep(13, s_dynamicMirror[2], L"复制"),
            TranslatedTextStep(13, s_radial[0], L"旋转中心"),
            TranslatedTextStep(13, s_radial[1], L"指定中心"),
            TranslatedTextStep(13, s_radial[2], L"回默认点"),
            TranslatedTextStep(13, s_radial[3], L"间隔角度"),
            TranslatedTextStep(13, s_radial[4], L"整体角度")};
}

std::vector<LoadTimeStep> CreateByCodeDebugModeSteps() {
    return {StaticStep(70, s_modeCreateByCode, std::wstring(L"CreateFamilyFileByCode"),
                       std::wstring(L"通过代码新建族样板文件（老方式）"), 11, std::wstring(L"carvel"),
                       std::wstring(L"2026-12-21"),
                       std::wstring(L"打开此调试模式可以使用原来的方式在族样板对话框中选择类别，用代码创建族样板文件。\n"
                                    L"不打开会使用新方式，由用户选择已有的族样板文件。"))};
}

std::vector<LoadTimeStep> OpenCommandTimerSteps() {
    const std::wstring savedVersionLong =
        L"用户可以选择指定版本号（保存版本）打开文件，需要和调试模式\"增量存储测试\"一起使用。\n"
        L"不打开等效于取得最后一次保存的数据。";
    // The order matters: the timer takes the address of its mode, so the mode is built first, and
    // the two linking steps at the end need the finished timer.
    return {
        StaticStep(73, s_modeSavedVersion, std::wstring(L"OpenFileBySavedVersion"),
                   std::wstring(L"按照保存的版本读取文件中数据"), 5, std::wstring(L"carvel"), std::wstring(L"2026-12-21"),
                   savedVersionLong),
        StaticStep(73, s_modeOpenTimer, std::wstring(L"CMD_FAMILY_OPEN_FILE_WITHOUT_USER_INPUT"),
                   std::wstring(L"CMD_FAMILY_OPEN_FILE_WITHOUT_USER_INPUT"), 1, std::wstring(L"carvel"),
                   std::wstring(L"2026-12-21"), std::wstring(L"测量构建编辑器打开文件命令所需时间")),
        LoadTimeStep{LoadTimeStep::Kind::Static, 73, nullptr,
                     []() { s_openTimer.Build(L"CMD_FAMILY_OPEN_FILE_WITHOUT_USER_INPUT", &s_modeOpenTimer.Get()); },
                     []() { s_openTimer.Destroy(); }},
        LoadTimeStep{LoadTimeStep::Kind::Static, 73, nullptr,
                     []() {
                         // The link is set from both ends: the open-command timer gets a subtimer,
                         // and the subtimer gets its parent.
                         s_openTimer.Get().AddSubtimer(&vexa::TIMER_OPEN_DOCUMENT);
                         vexa::TIMER_OPEN_DOCUMENT.SetParent(&s_openTimer.Get());
                     },
                     {}},
        LoadTimeStep{LoadTimeStep::Kind::Static, 73, nullptr,
                     []() {
                         s_openTimer.Get().AddSubtimer(&vexa::TIMER_MODEL_VIEW_OPEN_OR_CREATE);
                         vexa::TIMER_MODEL_VIEW_OPEN_OR_CREATE.SetParent(&s_openTimer.Get());
                     },
                     {}},
    };
}

// The axes do not go through StaticStep because it would add a Destroy to each; their undo stays
// empty.
std::vector<LoadTimeStep> ImportStaticSteps() {
    return {StaticStep(80, s_modeRevitParameters, std::wstring(L"DisableRevitParameterImport"),
                       std::wstring(L"禁止Revit参数的导入"), 24, std::wstring(L"carvel"), std::wstring(L"2026-12-21"),
                       std::wstring(L"导入Revit时，禁止Revit参数的导入，以提升导入性能")),
            StaticStep(80, s_importVersion, std::wstring(L"1.0001")),
            // The axis vectors have nothing to undo.
            LoadTimeStep{LoadTimeStep::Kind::Static, 80, nullptr, []() { s_axes[0].Build(1.0, 0.0, 0.0); }, {}},
            LoadTimeStep{LoadTimeStep::Kind::Static, 80, nullptr, []() { s_axes[1].Build(0.0, 1.0, 0.0); }, {}},
            LoadTimeStep{LoadTimeStep::Kind::Static, 80, nullptr, []() { s_axes[2].Build(0.0, 0.0, 1.0); }, {}}};
}

// Gives 24 steps: three font keys for the editor, the same three for the format bar in slots of
// their own, then eighteen icon paths.
std::vector<LoadTimeStep> RichTextStaticSteps() {
    std::vector<LoadTimeStep> steps;
    const wchar_t* const keys[] = {L"unifont", L"bigfont", L".shx"};
    for (int i = 0; i < 3; ++i) steps.push_back(StaticStep(82, s_editorFontKeys[i], std::wstring(keys[i])));
    for (int i = 0; i < 3; ++i) steps.push_back(StaticStep(82, s_formatBarFontKeys[i], std::wstring(keys[i])));
    for (int i = 0; i < 9; ++i) {
        // For i = 0 the two steps below fill slot 0 with a path ending in bold_normal.png and slot
        // 1 with one ending in bold_sel.png.
        const std::wstring base = std::wstring(L":/image/AnnotationInteraction/EditTool/") + kIconKinds[i];
        steps.push_back(StaticStep(82, s_iconPaths[2 * i], base + L"_normal.png"));
        steps.push_back(StaticStep(82, s_iconPaths[2 * i + 1], base + L"_sel.png"));
    }
    return steps;
}

}  // namespace carvel
