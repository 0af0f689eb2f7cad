// The one ordered table of the add-in's load-time registrations, run by a single load-time static.
#include "CommandRegistration.h"
#include "Commands/CmdCloseDocument.h"
#include "Commands/CmdRedo.h"
#include "Commands/CmdUndo.h"
#include "Commands/OpenFileByTemporaryCopyCmd.h"
#include "Commands/OpenFileCmd.h"
#include "LoadTimeStatics.h"
#include "Test/CmdTestDeleteFamilyType.h"
#include "Test/CmdTestLoadFamilyWithFirstType.h"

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
    steps.push_back(CARVEL_COMMAND_ROW(19, vexa::CmdCloseDocument));
    steps.push_back(CARVEL_COMMAND_ROW(59, CmdUndo));
    steps.push_back(CARVEL_COMMAND_ROW(60, CmdRedo));
    Append(steps, CreateByCodeDebugModeSteps());
    steps.push_back(CARVEL_COMMAND_ROW(73, vexa::OpenFileByTemporaryCopyCmd));
    Append(steps, OpenCommandTimerSteps());
    steps.push_back(CARVEL_COMMAND_ROW(74, vexa::OpenFileCmd));
    Append(steps, ImportStaticSteps());
    steps.push_back(CARVEL_COMMAND_ROW(81, CmdTestDeleteFamilyType));
    steps.push_back(CARVEL_COMMAND_ROW(82, CmdTestLoadFamilyWithFirstType));
    Append(steps, RichTextStaticSteps());
    return steps;
}

}  // namespace

std::vector<LoadTimeStep> GetLoadTimeSteps() { return BuildSteps(); }

namespace {
LoadTimeTable s_loadTimeTable(GetLoadTimeSteps());
}

}  // namespace carvel
