// The one ordered table of the add-in's load-time registrations, run by a single load-time static.
#include "CommandRegistration.h"
#include "Commands/NewFileCmd.h"
#include "Commands/NewFileUseTemplateCmd.h"
#include "Commands/OpenFileCmd.h"
#include "Commands/SaveFileAsCmd.h"
#include "Commands/SaveFileCmd.h"
#include "LoadTimeStatics.h"

namespace carvel {
namespace {

void Append(std::vector<LoadTimeStep>& steps, std::vector<LoadTimeStep> more) {
    for (LoadTimeStep& s : more) steps.push_back(std::move(s));
}

std::vector<LoadTimeStep> BuildSteps() {
    std::vector<LoadTimeStep> steps;
    Append(steps, ClassicMirrorTextSteps());
    Append(steps, PreviewDebugModeSteps());
    Append(steps, DynamicPanelTextSteps());
    Append(steps, CreateByCodeDebugModeSteps());
    steps.push_back(CARVEL_COMMAND_ROW(71, vexa::NewFileCmd));
    steps.push_back(CARVEL_COMMAND_ROW(72, vexa::NewFileUseTemplateCmd));
    Append(steps, OpenCommandTimerSteps());
    steps.push_back(CARVEL_COMMAND_ROW(74, vexa::OpenFileCmd));
    steps.push_back(CARVEL_COMMAND_ROW(75, vexa::SaveFileAsCmd));
    steps.push_back(CARVEL_COMMAND_ROW(76, vexa::SaveFileCmd));
    Append(steps, ImportStaticSteps());
    Append(steps, RichTextStaticSteps());
    return steps;
}

}  // namespace

std::vector<LoadTimeStep> GetLoadTimeSteps() { return BuildSteps(); }

namespace {
LoadTimeTable s_loadTimeTable(GetLoadTimeSteps());
}

}  // namespace carvel
