// The one ordered table of the add-in's load-time registrations, run by a single load-time static.
#include "CommandRegistration.h"
#include "Commands/OpenFileCmd.h"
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
    Append(steps, OpenCommandTimerSteps());
    steps.push_back(CARVEL_COMMAND_ROW(74, vexa::OpenFileCmd));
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
