// The one ordered table of the add-in's load-time registrations, run by a single load-time static.
#include "Actions/FamilyTypeEditAction.h"
#include "Actions/ShowAllViewAction.h"
#include "Actions/ViewManipulationActions.h"
#include "CommandRegistration.h"
#include "FamDrawArcBy3PtsModelLineCmd.h"
#include "FamDrawArcBy3PtsModelLineWithoutRefCmd.h"
#include "FamDrawArcByCenterEndPtModelLineCmd.h"
#include "FamDrawArcByCenterEndPtModelLineWithoutRefCmd.h"
#include "FamDrawCircleModelLineCmd.h"
#include "FamDrawEllipseArcModelLineCmd.h"
#include "FamDrawRectModelLineCmd.h"
#include "FamDrawRectModelLineWithoutRefCmd.h"
#include "FamDrawStraightModelLineCmd.h"
#include "Commands/CmdCloseDocument.h"
#include "Commands/CmdCopy.h"
#include "Commands/CmdCut.h"
#include "Commands/CmdMoveInsertPointForPaste.h"
#include "Commands/CmdPaste.h"
#include "Commands/CmdPasteToLevel.h"
#include "Commands/CmdCreatePointFamilyInstance.h"
#include "Commands/CmdCreate3DPerspectiveView.h"
#include "Commands/CmdCreate3DView.h"
#include "Commands/CmdCreateElevationView.h"
#include "Commands/CmdCreatePlanView.h"
#include "Commands/CmdCreateDimension.h"
#include "Commands/CmdCreateAnnotationText.h"
#include "Commands/CmdFilterSelection.h"
#include "Commands/CmdMeasureAngle.h"
#include "Commands/CmdMeasureLength.h"
#include "Commands/CmdNotImplemented.h"
#include "Commands/CmdPropertyPalette.h"
#include "Commands/CmdReBuild3DPerspectiveView.h"
#include "Commands/CmdRedo.h"
#include "Commands/CmdRelatedPlane.h"
#include "Commands/CmdRemoveSelectedModelViewFamily.h"
#include "Commands/CmdSetupWorkPlane.h"
#include "Commands/CmdSnapSet.h"
#include "Commands/CmdGraphicsStyle.h"
#include "Commands/LineTypeMgrCmd.h"
#include "Commands/CmdTemporaryShowHideElement.h"
#include "Commands/CmdUndo.h"
#include "Commands/CreateTRAXFamilyInstanceCmd.h"
#include "Commands/DisplayFilterCmd.h"
#include "Commands/FamCmdPickFilter.h"
#include "Commands/NewFileCmd.h"
#include "Commands/NewFileUseTemplateCmd.h"
#include "Commands/OpenFileByTemporaryCopyCmd.h"
#include "Commands/OpenFileCmd.h"
#include "Commands/SaveFileAsCmd.h"
#include "Commands/SaveFileCmd.h"
#include "Commands/SwitchTo3DViewCmd.h"
#include "Commands/TileWndCmd.h"
#include "LoadTimeStatics.h"
#include "import/ExportRevitAutoTestCmd.h"
#include "import/ImportRevitCmd.h"
#include "Test/CmdTestDeleteFamilyType.h"
#include "Test/CmdTestLoadFamilyWithFirstType.h"
#include "Commands/CmdBatchLoadFamily.h"
#include "Commands/CmdEditSelectedForm.h"
#include "Commands/CmdCreateRichText.h"
#include "Commands/CmdRichTextModify.h"
#include "Commands/CmdFamilyLoad.h"
#include "Commands/CmdSetFamilyScale.h"
#include "Commands/EditFamilyOfSelectedInstanceCmd.h"
#include "Modify/CADDeletion.h"
#include "Modify/CmdMoveSelection.h"
#include "Modify/DeletionCommands.h"
#include "Modify/ModifyCommands.h"

namespace carvel {
namespace {

// Moves the steps of one group to the end of the list in their own order. The group arrives by
// value, so emptying its steps touches no other copy, and the std::function members are moved
// rather than copied.
void Append(std::vector<LoadTimeStep>& steps, std::vector<LoadTimeStep> more) {
    for (LoadTimeStep& s : more) steps.push_back(std::move(s));
}

// Lays out the whole load sequence as data: 82 numbered commands with seven groups of further
// steps among them. The position in this list decides when a step runs; LoadTimeTable never reads
// the numbers, so moving a row changes the order even if its number stays. Nothing is registered
// while the list is being built.
std::vector<LoadTimeStep> BuildSteps() {
    std::vector<LoadTimeStep> steps;
    // A row stores a pointer to RegisterModuleCommand for its class and leaves build and destroy
    // empty. The command object comes into being only when LoadTimeTable calls that pointer, so
    // the class must be default-constructible and convertible to ICommand.
    steps.push_back(CARVEL_COMMAND_ROW(1, vexa::FamDrawArcBy3PtsModelLineCmd));
    steps.push_back(CARVEL_COMMAND_ROW(2, vexa::FamDrawArcBy3PtsModelLineWithoutRefCmd));
    steps.push_back(CARVEL_COMMAND_ROW(3, vexa::FamDrawArcByCenterEndPtModelLineCmd));
    steps.push_back(CARVEL_COMMAND_ROW(4, vexa::FamDrawArcByCenterEndPtModelLineWithoutRefCmd));
    steps.push_back(CARVEL_COMMAND_ROW(5, vexa::FamDrawCircleModelLineCmd));
    steps.push_back(CARVEL_COMMAND_ROW(6, vexa::FamDrawEllipseArcModelLineCmd));
    steps.push_back(CARVEL_COMMAND_ROW(7, vexa::FamDrawRectModelLineCmd));
    steps.push_back(CARVEL_COMMAND_ROW(8, vexa::FamDrawRectModelLineWithoutRefCmd));
    steps.push_back(CARVEL_COMMAND_ROW(9, vexa::FamDrawStraightModelLineCmd));
    // Placed after command 9 and before 10, so these steps run once the first nine commands are
    // registered. At unload the order turns round: they are undone after command 10 is gone and
    // before 9 goes.
    Append(steps, ClassicMirrorTextSteps());
    Append(steps, PreviewDebugModeSteps());
    // From here on a command's index in GetRegisteredIds need not equal its number minus one,
    // because group steps take records too. If the two groups above brought one step each, command
    // 10 would stand at index 11 instead of 9.
    steps.push_back(CARVEL_COMMAND_ROW(10, vexa::CreateTRAXFamilyInstanceCmd));
    steps.push_back(CARVEL_COMMAND_ROW(11, vexa::FamilyTypeEditCmd));
    // The row carries no id text: RegisterModuleCommand asks the new object for it, and that
    // answer is what the table's destructor later unregisters.
    steps.push_back(CARVEL_COMMAND_ROW(12, vexa::CmdViewManager));
    steps.push_back(CARVEL_COMMAND_ROW(13, vexa::CmdZoomFit));
    Append(steps, DynamicPanelTextSteps());
    steps.push_back(CARVEL_COMMAND_ROW(14, tfam::CmdAlignment));
    // Names without a prefix are looked up from namespace carvel outward, since the macro's
    // argument is resolved where the row stands; the others name their namespace outright.
    steps.push_back(CARVEL_COMMAND_ROW(15, CmdCut));
    steps.push_back(CARVEL_COMMAND_ROW(16, CmdCopy));
    steps.push_back(CARVEL_COMMAND_ROW(17, CmdPaste));
    steps.push_back(CARVEL_COMMAND_ROW(18, CmdPasteToLevel));
    steps.push_back(CARVEL_COMMAND_ROW(19, vexa::CmdCloseDocument));
    // A class apart from CmdCopy in row 16. The table compares no ids, so two rows whose objects
    // gave the same one would both be handed to the command manager.
    steps.push_back(CARVEL_COMMAND_ROW(20, vexa::CmdCopySelection));
    steps.push_back(CARVEL_COMMAND_ROW(21, vexa::CmdCreate3DView));
    steps.push_back(CARVEL_COMMAND_ROW(22, vexa::CmdCreate3DPerspectiveView));
    steps.push_back(CARVEL_COMMAND_ROW(23, vexa::CmdReBuild3DPerspectiveView));
    steps.push_back(CARVEL_COMMAND_ROW(24, vexa::CmdCreateAnnotationText));
    steps.push_back(CARVEL_COMMAND_ROW(25, vexa::CmdCreateDimension));
    steps.push_back(CARVEL_COMMAND_ROW(26, vexa::CmdCreateElevationView));
    steps.push_back(CARVEL_COMMAND_ROW(27, tfam::CmdCreateLinearArray));
    steps.push_back(CARVEL_COMMAND_ROW(28, vexa::CmdCreatePlanView));
    steps.push_back(CARVEL_COMMAND_ROW(29, vexa::CmdCreateRadialArray));
    steps.push_back(CARVEL_COMMAND_ROW(30, tfam::CmdCreateRichText));
    steps.push_back(CARVEL_COMMAND_ROW(31, tfam::CmdRichTextModify));
    steps.push_back(CARVEL_COMMAND_ROW(32, vexa::CmdDeleteCADElement));
    steps.push_back(CARVEL_COMMAND_ROW(33, vexa::CmdDeleteSelection));
    steps.push_back(CARVEL_COMMAND_ROW(34, CmdEditSelectedForm));
    steps.push_back(CARVEL_COMMAND_ROW(35, cmds::CmdFamilyLoad));
    steps.push_back(CARVEL_COMMAND_ROW(36, cmds::CmdFilterSelection));
    steps.push_back(CARVEL_COMMAND_ROW(37, vexa::CmdGraphicsStyle));
    steps.push_back(CARVEL_COMMAND_ROW(38, vexa::CmdGraphicsStyleView));
    steps.push_back(CARVEL_COMMAND_ROW(39, tfam::CmdMeasureLength));
    steps.push_back(CARVEL_COMMAND_ROW(40, tfam::CmdMeasureAngle));
    steps.push_back(CARVEL_COMMAND_ROW(41, tfam::CmdMirrorElement));
    steps.push_back(CARVEL_COMMAND_ROW(42, vexa::CmdMoveInsertPointForPaste));
    steps.push_back(CARVEL_COMMAND_ROW(43, tfam::CmdMoveSelection));
    steps.push_back(CARVEL_COMMAND_ROW(44, CmdNotImplemented));
    steps.push_back(CARVEL_COMMAND_ROW(45, tfam::CmdOffset));
    steps.push_back(CARVEL_COMMAND_ROW(46, vexa::CmdPropertyPalette));
    steps.push_back(CARVEL_COMMAND_ROW(47, vexa::CmdRemoveSelectedModelViewFamily));
    steps.push_back(CARVEL_COMMAND_ROW(48, vexa::CmdRotateElement));
    steps.push_back(CARVEL_COMMAND_ROW(49, tfam::CmdSetFamilyScale));
    steps.push_back(CARVEL_COMMAND_ROW(50, vexa::CmdSetupWorkPlane));
    steps.push_back(CARVEL_COMMAND_ROW(51, vexa::CmdSetupWorkPlaneByPick));
    steps.push_back(CARVEL_COMMAND_ROW(52, vexa::CmdSnapSet));
    steps.push_back(CARVEL_COMMAND_ROW(53, vexa::CmdTemporaryHideSelectedElements));
    steps.push_back(CARVEL_COMMAND_ROW(54, vexa::CmdTemporaryHideOtherElements));
    steps.push_back(CARVEL_COMMAND_ROW(55, vexa::CmdResetTemporaryHiddenElements));
    steps.push_back(CARVEL_COMMAND_ROW(56, CmdBatchLoadFamily));
    steps.push_back(CARVEL_COMMAND_ROW(57, cmds::CmdTrimMultiElement));
    steps.push_back(CARVEL_COMMAND_ROW(58, cmds::CmdTrimToAngle));
    steps.push_back(CARVEL_COMMAND_ROW(59, CmdUndo));
    steps.push_back(CARVEL_COMMAND_ROW(60, CmdRedo));
    steps.push_back(CARVEL_COMMAND_ROW(61, CmdRemoveRelatedPlane));
    steps.push_back(CARVEL_COMMAND_ROW(62, CmdSetupNewRelatedPlane));
    // Wrokplane is how the class name is spelled where it is declared; the row must match it
    // letter for letter or the build fails.
    steps.push_back(CARVEL_COMMAND_ROW(63, CmdSetupNewRelatedPlaneOnWrokplane));
    steps.push_back(CARVEL_COMMAND_ROW(64, CmdSetupNewRelatedPlaneOnFace));
    steps.push_back(CARVEL_COMMAND_ROW(65, CmdCreatePointFamilyInstanceOnWrokplane));
    steps.push_back(CARVEL_COMMAND_ROW(66, CmdCreatePointFamilyInstanceOnFace));
    steps.push_back(CARVEL_COMMAND_ROW(67, vexa::DisplayFilterCmd));
    steps.push_back(CARVEL_COMMAND_ROW(68, vexa::EditFamilyOfSelectedInstanceCmd));
    steps.push_back(CARVEL_COMMAND_ROW(69, tfam::CmdPickFilter));
    steps.push_back(CARVEL_COMMAND_ROW(70, vexa::LineTypeMgrCmd));
    // Follows command 70, so these steps run before NewFileCmd is registered and are undone after
    // it is unregistered.
    Append(steps, CreateByCodeDebugModeSteps());
    steps.push_back(CARVEL_COMMAND_ROW(71, vexa::NewFileCmd));
    steps.push_back(CARVEL_COMMAND_ROW(72, vexa::NewFileUseTemplateCmd));
    steps.push_back(CARVEL_COMMAND_ROW(73, vexa::OpenFileByTemporaryCopyCmd));
    // Sits between commands 73 and 74: at load these steps are finished before OpenFileCmd is
    // registered, and at unload they outlast it.
    Append(steps, OpenCommandTimerSteps());
    steps.push_back(CARVEL_COMMAND_ROW(74, vexa::OpenFileCmd));
    steps.push_back(CARVEL_COMMAND_ROW(75, vexa::SaveFileAsCmd));
    steps.push_back(CARVEL_COMMAND_ROW(76, vexa::SaveFileCmd));
    steps.push_back(CARVEL_COMMAND_ROW(77, vexa::SwitchTo3DViewCmd));
    steps.push_back(CARVEL_COMMAND_ROW(78, vexa::TileWndCmd));
    steps.push_back(CARVEL_COMMAND_ROW(79, vexa::ImportRevitCmd));
    steps.push_back(CARVEL_COMMAND_ROW(80, vexa::ExportRevitAutoTestCmd));
    // Comes after commands 79 and 80, so these steps are undone before either of the two is
    // unregistered.
    Append(steps, ImportStaticSteps());
    steps.push_back(CARVEL_COMMAND_ROW(81, CmdTestDeleteFamilyType));
    steps.push_back(CARVEL_COMMAND_ROW(82, CmdTestLoadFamilyWithFirstType));
    // Last to run, hence first to be undone at unload, while the commands above are still
    // registered.
    Append(steps, RichTextStaticSteps());
    return steps;
}

}  // namespace

// Lies outside the unnamed namespace so that the header's declaration has a definition other
// sources can link to. Each call builds a new list and runs nothing.
std::vector<LoadTimeStep> GetLoadTimeSteps() { return BuildSteps(); }

namespace {
// Building this static at module load is what registers the commands; destroying it takes them
// back. The host's command manager must therefore be reachable that early and that late.
// kModuleName is constexpr and so ready before it, whereas dynamically initialised globals of
// other sources may not be.
LoadTimeTable s_loadTimeTable(GetLoadTimeSteps());
}

}  // namespace carvel
