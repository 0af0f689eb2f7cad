// Values built once at load: debug modes, the open-command timer, texts translated once,
// the import version, axis vectors, font keys and the rich-text format bar's icon paths.
#pragma once

#include <string>
#include <vector>

#include "CommandRegistration.h"
#include "vexa/Geometry.h"
#include "vexa/Services.h"

namespace vexa {
extern DebugMode& DEBUG_MODE_DisableRevitParameterImport;
}

extern vexa::DebugMode& DEBUG_MODE_DisablePreviewOnInstanceCreation;
extern vexa::DebugMode& DEBUG_MODE_CreateFamilyFileByCode;
extern vexa::DebugMode& DEBUG_MODE_OpenFileBySavedVersion;
extern vexa::DebugMode& DEBUG_MODE_CMD_FAMILY_OPEN_FILE_WITHOUT_USER_INPUT;
extern vexa::PerformanceTimer& TIMER_CMD_FAMILY_OPEN_FILE_WITHOUT_USER_INPUT;

namespace carvel {

// Captions translated at load, for the mirror, alignment and radial-pattern tools.
struct MirrorOptionTexts {
    const std::wstring& pickAxis;
    const std::wstring& drawAxis;
    const std::wstring& copy;
};
MirrorOptionTexts GetClassicMirrorTexts();
MirrorOptionTexts GetDynamicMirrorTexts();
const std::wstring& GetAlignmentOffsetText();

struct RadialPatternTexts {
    const std::wstring& rotationCentre;
    const std::wstring& specifyCentre;
    const std::wstring& defaultPoint;
    const std::wstring& intervalAngle;
    const std::wstring& totalAngle;
};
RadialPatternTexts GetRadialPatternTexts();

// Package version the Revit import accepts.
const std::wstring& GetImportVersionText();

const vexa::Vector3d& GetAxisX();
const vexa::Vector3d& GetAxisY();
const vexa::Vector3d& GetAxisZ();

struct FontKeys {
    const std::wstring& unifont;
    const std::wstring& bigfont;
    const std::wstring& shapeExtension;
};
FontKeys GetRichTextEditorFontKeys();
FontKeys GetFormatBarFontKeys();

// The eighteen icon paths in load order: bold, italic, undeline, left, middle, right, top,
// center, bottom; for each the normal path, then the sel path.
std::vector<std::wstring> GetFormatBarIconPaths();
const std::wstring& GetFormatBarIconPath(const std::wstring& kind, bool selected);

// Steps of the load-time table, each placed after the command number the load order fixes.
std::vector<LoadTimeStep> ClassicMirrorTextSteps();         // after command 9
std::vector<LoadTimeStep> PreviewDebugModeSteps();          // after command 9
std::vector<LoadTimeStep> DynamicPanelTextSteps();          // after command 13
std::vector<LoadTimeStep> CreateByCodeDebugModeSteps();     // after command 70
std::vector<LoadTimeStep> OpenCommandTimerSteps();          // after command 73
std::vector<LoadTimeStep> ImportStaticSteps();              // after command 80
std::vector<LoadTimeStep> RichTextStaticSteps();            // after command 82

}  // namespace carvel
