// The one ordered table of the add-in's load-time registrations, run by a single load-time static.
#include "CommandRegistration.h"
#include "Commands/CmdMeasureAngle.h"
#include "Commands/CmdMeasureLength.h"
#include "Commands/CmdSnapSet.h"
#include "Commands/CmdTemporaryShowHideElement.h"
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
    steps.push_back(CARVEL_COMMAND_ROW(39, tfam::CmdMeasureLength));
    steps.push_back(CARVEL_COMMAND_ROW(40, tfam::CmdMeasureAngle));
    steps.push_back(CARVEL_COMMAND_ROW(52, vexa::CmdSnapSet));
    steps.push_back(CARVEL_COMMAND_ROW(53, vexa::CmdTemporaryHideSelectedElements));
    steps.push_back(CARVEL_COMMAND_ROW(54, vexa::CmdTemporaryHideOtherElements));
    steps.push_back(CARVEL_COMMAND_ROW(55, vexa::CmdResetTemporaryHiddenElements));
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
