/*
 * Keeps the table of registered commands and runs one by id: running actions may refuse it, older
 * actions are popped, the selection is cleared if the command asks for it, and the action it
 * returns is started. Registrations, refusals and runs go into an event list, and an optional
 * recorder brackets each run. The rest converts command parameters between types, keeps the last
 * saved command data, and answers availability questions from the current document, its top edit
 * mode, the selection and the flags in CommandState.
 */
#include <algorithm>
#include <iostream>

#include "CommandState.h"
#include "vexa/ActionModify.h"
#include "vexa/Command.h"
#include "vexa/EditMode.h"
#include "vexa/PickNodeReferenceAction.h"
#include "vexa/Ui.h"

namespace vexa {

std::wstring CommandParameterValue::AsWString() const {
    switch (m_type) {
        case Type::Text: return m_text;
        case Type::Bool: return m_int ? L"true" : L"false";
        case Type::Int64:
        case Type::Int: return std::to_wstring(m_int);
        case Type::Double: return std::to_wstring(m_double);
        case Type::None: break;
    }
    return L"";
}

// Text is true only in the four spellings listed, so "yes" or "2" is false.
bool CommandParameterValue::AsBool() const {
    if (m_type == Type::Text) return m_text == L"true" || m_text == L"1" || m_text == L"True" || m_text == L"TRUE";
    if (m_type == Type::Double) return m_double != 0;
    return m_int != 0;
}

// Text that does not parse gives 0, so a caller can't tell it from a real zero. A double is cut
// toward zero: 2.9 gives 2 and -2.9 gives -2.
int64_t CommandParameterValue::AsInt64() const {
    if (m_type == Type::Text) {
        int64_t v = 0;
        return StringUtil::TryParseInt64(m_text, v) ? v : 0;
    }
    if (m_type == Type::Double) return static_cast<int64_t>(m_double);
    return m_int;
}

int CommandParameterValue::AsInt() const { return static_cast<int>(AsInt64()); }

double CommandParameterValue::AsDouble() const {
    if (m_type == Type::Text) {
        double v = 0;
        return StringUtil::TryParseDouble(m_text, v) ? v : 0;
    }
    if (m_type == Type::Double) return m_double;
    return static_cast<double>(m_int);
}

// The type takes part, so an Int 1 and an Int64 1 are not equal although both convert to the same
// number.
bool CommandParameterValue::operator==(const CommandParameterValue& o) const {
    return m_type == o.m_type && m_text == o.m_text && m_int == o.m_int && m_double == o.m_double;
}

// Allocated once and never deleted, so the state can still be reached from destructors that run at
// program exit.
CommandState& CommandState::Instance() {
    static CommandState* s_state = new CommandState();
    return *s_state;
}

// Replaces the whole map; keys from the previous save do not survive.
void VexaCommandBase::SaveCurrentCommandData(const std::map<int, std::wstring>& data) {
    CommandState::Instance().lastCommandData = data;
}

const std::map<int, std::wstring>& VexaCommandBase::GetCurrentCommandData() {
    return CommandState::Instance().lastCommandData;
}

// A missing key gives an empty string, just as a key saved with empty text does.
std::wstring VexaCommandBase::GetLastCommandData(int key) {
    const std::map<int, std::wstring>& data = CommandState::Instance().lastCommandData;
    auto it = data.find(key);
    return it == data.end() ? std::wstring() : it->second;
}

namespace {
// Returns a reference to the slot so that SetRecorder can assign through it. The pointer is not
// owned: whoever sets it must keep the recorder alive or set null first.
ICommandRecorder*& Recorder() {
    static ICommandRecorder* s_recorder = nullptr;
    return s_recorder;
}

class ModifyCommand : public CommandBase {
public:
    ModifyCommand() : CommandBase(ActionModify::CommandId, true) {}
    OwnerPtr<IAction> ExecuteCommand(const CommandParameters&) override { return NewOwnerPtr<ActionModify>(); }
};

// The view's default tool stays at the bottom, as the host keeps it; only its own command
// replaces it.
void PopToDefaultTool(IActionManager& actions, const std::wstring& commandId) {
    IUiDocumentViewManager* pManager = IUiDocumentViewManager::Get();
    IUiView* pView = pManager ? pManager->GetCurrentUiView() : nullptr;
    const std::wstring defaultId = pView ? pView->GetDefaultCommandId() : std::wstring();
    const std::vector<IActionManager::RunningAction> running = actions.GetRunningActions();
    // The bottom action stays only if the view has a default id, the new command is not that
    // default, and the bottom action is no child and carries that id. With default A and running
    // actions A, B, starting C leaves A; starting A itself pops everything, so A begins afresh.
    // The empty test must come before front().
    const bool keepBottom = !defaultId.empty() && defaultId != commandId && !running.empty() &&
                            !running.front().isChild && running.front().pAction->GetCommandId() == defaultId;
    if (keepBottom) {
        actions.PopAllAbove(running.front().pAction);
    } else {
        actions.PopAllActions();
    }
}

enum class CommandRestriction { None, Allowed, Refused };

// A running action that names the commands it lets run refuses every other one; those it names
// run on top of it.
CommandRestriction RestrictionOfRunningActions(const IActionManager& actions, const std::wstring& commandId) {
    CommandRestriction restriction = CommandRestriction::None;
    for (const IActionManager::RunningAction& running : actions.GetRunningActions()) {
        // A null list means the action sets no limits, whereas an empty list refuses every
        // command.
        const std::vector<std::wstring>* pAllowed = running.pAction ? running.pAction->GetAllowedCommandIds() : nullptr;
        if (!pAllowed) continue;
        // One action that does not list the id decides at once. If one running action allows A and
        // B and another only B, then A is refused and B is allowed.
        if (std::find(pAllowed->begin(), pAllowed->end(), commandId) == pAllowed->end()) return CommandRestriction::Refused;
        restriction = CommandRestriction::Allowed;
    }
    return restriction;
}
}  // namespace

ICommandManager* ICommandManager::Get() {
    // The host's own commands come first.
    static ICommandManager* s_mgr = [] {
        // Registered inside the initializer, so the modify command's id is taken before any caller
        // gets the manager, and a second command with that id is refused.
        auto* p = new ICommandManager();
        p->RegisterCommand(L"vexa", NewOwnerPtr<ModifyCommand>());
        return p;
    }();
    return s_mgr;
}

void ICommandManager::SetRecorder(ICommandRecorder* pRecorder) { Recorder() = pRecorder; }

// The first registration of an id wins; a later one is logged as Refused and its command is not
// kept. A null command returns false without an event.
bool ICommandManager::RegisterCommand(const std::wstring& module, OwnerPtr<ICommand> opCommand) {
    if (!opCommand) return false;
    const std::wstring id = opCommand->GetCommandId();
    if (GetCommand(id)) {
        m_events.push_back({CommandManagerEvent::Kind::Refused, module, id});
        return false;
    }
    m_events.push_back({CommandManagerEvent::Kind::Registered, module, id});
    m_commands.push_back({id, Entry{module, std::move(opCommand)}});
    return true;
}

bool ICommandManager::UnregisterCommand(const std::wstring& commandId) {
    auto it = std::find_if(m_commands.begin(), m_commands.end(), [&](const auto& e) { return e.first == commandId; });
    if (it == m_commands.end()) return false;
    // Logged while the entry still holds its module name.
    m_events.push_back({CommandManagerEvent::Kind::Unregistered, it->second.module, commandId});
    // Take the command out first so that its destructor sees a consistent table.
    OwnerPtr<ICommand> opCommand = std::move(it->second.opCommand);
    m_commands.erase(it);
    return true;
}

// The table keeps ownership. The pointer holds until that id is unregistered, even when the vector
// grows, since only the owning pointers move.
ICommand* ICommandManager::GetCommand(const std::wstring& commandId) const {
    for (const auto& e : m_commands)
        if (e.first == commandId) return e.second.opCommand.get();
    return nullptr;
}

std::wstring ICommandManager::GetCommandModule(const std::wstring& commandId) const {
    for (const auto& e : m_commands)
        if (e.first == commandId) return e.second.module;
    return L"";
}

std::vector<std::wstring> ICommandManager::GetCommandIds() const {
    std::vector<std::wstring> ids;
    for (const auto& e : m_commands) ids.push_back(e.first);
    return ids;
}

// An unknown id, a disabled command and a refusal by a running action all give false and one
// Refused event. True says only that the command passed these checks, not that it returned an
// action.
bool ICommandManager::ExecuteCommand(const std::wstring& commandId, const CommandParameters& parameters) {
    ICommand* pCommand = GetCommand(commandId);
    IActionManager* pActions = IActionManager::Get();
    const CommandRestriction restriction = RestrictionOfRunningActions(*pActions, commandId);
    if (!pCommand || !pCommand->IsEnabled() || restriction == CommandRestriction::Refused) {
        m_events.push_back({CommandManagerEvent::Kind::Refused, GetCommandModule(commandId), commandId});
        return false;
    }
    // One event: requests the started tool posts run after the whole command.
    pActions->RunEvent([&] {
        // A command that a running action allows must run on top of it, so nothing is popped then,
        // even if the command asks for it.
        if (restriction == CommandRestriction::None && pCommand->ShouldPopExistingActionsBeforeExecution())
            PopToDefaultTool(*pActions, commandId);
        if (pCommand->ShouldClearSelectionBeforeExecution()) {
            IUiDocumentViewManager* pManager = IUiDocumentViewManager::Get();
            IUiDocument* pUiDoc = pManager ? pManager->GetCurrentUiDocument() : nullptr;
            ISelection::Get()->Clear(pUiDoc ? pUiDoc->GetDbDocument() : nullptr);
        }
        m_events.push_back({CommandManagerEvent::Kind::Executed, GetCommandModule(commandId), commandId});
        // Comes before the command runs, and EndCommand comes after its action was handed to
        // StartAction, so the recorder can assign what happens in between to this command.
        if (ICommandRecorder* pRecorder = Recorder()) pRecorder->BeginCommand(commandId, parameters);
        OwnerPtr<IAction> opAction = pCommand->ExecuteCommand(parameters);
        if (opAction) {
            auto* pBase = opAction->QueryObject<ActionBase>();
            // An action without an id takes the command's, which PopToDefaultTool later compares
            // with the view's default id. An id the action already has is kept.
            if (pBase && pBase->GetCommandId().empty()) pBase->SetCommandId(commandId);
            pActions->StartAction(std::move(opAction));
        }
        // Read again, as the command may have changed or removed the recorder while it ran.
        if (ICommandRecorder* pRecorder = Recorder()) pRecorder->EndCommand();
    });
    return true;
}

bool ActionManager::SendCommand(const std::wstring& commandId, const CommandParameters& parameters) {
    return ICommandManager::Get()->ExecuteCommand(commandId, parameters);
}

// Starts the action directly, without the restriction check, the popping and the events of
// ExecuteCommand.
bool ActionManager::StartAction(OwnerPtr<IAction> opAction) {
    if (!opAction) return false;
    IActionManager::Get()->StartAction(std::move(opAction));
    return true;
}

}  // namespace vexa

namespace vexa {
namespace {
IDocument* CurrentDocument() {
    IUiDocumentViewManager* pManager = IUiDocumentViewManager::Get();
    IUiDocument* pUiDocument = pManager ? pManager->GetCurrentUiDocument() : nullptr;
    return pUiDocument ? pUiDocument->GetDbDocument() : nullptr;
}
// The current document's top edit mode, if any.
const IEditMode* CurrentEditMode() {
    IDocument* pDocument = CurrentDocument();
    return pDocument ? IEditMode::GetTopActiveEditMode(pDocument) : nullptr;
}
}  // namespace

bool CmdAvailibilityUtils::IsInDocumentEnvironment() { return CurrentDocument() != nullptr; }
bool CmdAvailibilityUtils::IsInFamilyEnvironment() {
    IDocument* pDocument = CurrentDocument();
    return pDocument && pDocument->IsFamilyDocument();
}
// False without a document too, so this is not simply the opposite of IsInFamilyEnvironment.
bool CmdAvailibilityUtils::IsInProjectEnvironment() {
    IDocument* pDocument = CurrentDocument();
    return pDocument && !pDocument->IsFamilyDocument();
}
bool CmdAvailibilityUtils::IsInProfileFamilyEnvironment() {
    return IsInFamilyEnvironment() && CommandState::Instance().profileFamilyEnvironment;
}
bool CmdAvailibilityUtils::IsInAnimationEnvironment() { return CommandState::Instance().animationEnvironment; }
// The testing switches stand for an edit mode the document does not run itself.
bool CmdAvailibilityUtils::IsInEditMode() { return CommandState::Instance().editMode || CurrentEditMode(); }
bool CmdAvailibilityUtils::IsInInPlaceEditMode() {
    const IEditMode* pMode = CurrentEditMode();
    // The flag counts even when no edit mode is active; pMode may be null, so it is tested before
    // its type is read.
    return CommandState::Instance().inPlaceEditMode ||
           (pMode && pMode->GetEditModeType() == FamEditModeTypes::InplaceEditModeType);
}
bool CmdAvailibilityUtils::IsInFamilyEditMode() { return IsInFamilyEnvironment() && IsInEditMode(); }
bool CmdAvailibilityUtils::IsSelectSectionBox() {
    const IDocument* pDocument = CurrentDocument();
    if (!pDocument) return false;
    // One section box among the selected elements is enough.
    for (const ElementId& id : ISelection::Get()->GetElementIds())
        if (SectionBoxUtils::IsSectionBox(pDocument->GetElement(id))) return true;
    return false;
}

bool VexaCommandBase::CheckSelectedElementIsInEditMode() const {
    const IEditMode* pMode = CurrentEditMode();
    // Without an active edit mode nothing is restricted, so the answer is true, as it is for an
    // empty selection.
    if (!pMode) return true;
    // Not null here, because the mode was found through this same document.
    const IDocument* pDocument = CurrentDocument();
    for (const ElementId& id : ISelection::Get()->GetElementIds())
        if (!pMode->IsElementAllowed(pDocument->GetElement(id))) return false;
    return true;
}

// Looks through all running actions, not just the top one, so a multi-select pick covered by
// another action still counts.
bool CmdAvailibilityUtils::IsInPickNodeReferenceMultiSelectMode() {
    for (const IActionManager::RunningAction& running : IActionManager::Get()->GetRunningActions()) {
        const auto* pPick = dynamic_cast<const PickNodeReferenceAction*>(running.pAction);
        if (pPick && pPick->IsMultiSelect()) return true;
    }
    return false;
}

}  // namespace vexa
