// Commands and the command manager; actions and the action manager come with it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "vexa/Action.h"
#include "vexa/ActionManager.h"
#include "vexa/Core.h"

namespace vexa {

class IUiView;

/*! One value of a command's parameter map: text, bool, 64-bit integer, int or double. */
class CommandParameterValue {
public:
    enum class Type { None, Text, Bool, Int64, Int, Double };

    CommandParameterValue() = default;
    CommandParameterValue(const std::wstring& v) : m_type(Type::Text), m_text(v) {}
    CommandParameterValue(const wchar_t* v) : m_type(Type::Text), m_text(v) {}
    CommandParameterValue(bool v) : m_type(Type::Bool), m_int(v ? 1 : 0) {}
    CommandParameterValue(int64_t v) : m_type(Type::Int64), m_int(v) {}
    CommandParameterValue(int v) : m_type(Type::Int), m_int(v) {}
    CommandParameterValue(double v) : m_type(Type::Double), m_double(v) {}

    Type GetType() const { return m_type; }
    bool IsText() const { return m_type == Type::Text; }
    // Each reader converts where the conversion is plain (a number from a text that holds exactly one).
    std::wstring AsWString() const;
    bool AsBool() const;
    int64_t AsInt64() const;
    int AsInt() const;
    double AsDouble() const;
    bool operator==(const CommandParameterValue& o) const;

private:
    Type m_type = Type::None;
    std::wstring m_text;
    int64_t m_int = 0;
    double m_double = 0;
};

using CommandParameters = std::unordered_map<std::wstring, CommandParameterValue>;

class ICommand : public IObject, public WeakReferenceable {
public:
    ~ICommand() override = default;
    virtual const std::wstring& GetCommandId() const = 0;
    virtual bool IsEnabled() const = 0;
    virtual bool IsVisible() const = 0;
    virtual OwnerPtr<IAction> ExecuteCommand(const CommandParameters& parameters) = 0;
    virtual bool HasCommandData() const = 0;
    virtual bool ShouldPopExistingActionsBeforeExecution() const = 0;
    virtual bool ShouldClearSelectionBeforeExecution() const = 0;
    virtual bool ShouldClearNotificationMessagesBeforeExecution() const = 0;
    virtual bool ShouldEnableTransactionBackupBeforeExecution() const = 0;
};

/*! The host's command base: stores the id and the flag; every question has the host's default. */
class CommandBase : public ICommand {
public:
    CommandBase(const std::wstring& commandId, bool flag) : m_commandId(commandId), m_flag(flag) {}

    const std::wstring& GetCommandId() const override { return m_commandId; }
    bool IsEnabled() const override { return true; }
    bool IsVisible() const override { return true; }
    bool HasCommandData() const override { return false; }
    bool ShouldPopExistingActionsBeforeExecution() const override { return true; }
    // The host clears the selection only for commands that ask for it.
    bool ShouldClearSelectionBeforeExecution() const override { return false; }
    bool ShouldClearNotificationMessagesBeforeExecution() const override { return true; }
    bool ShouldEnableTransactionBackupBeforeExecution() const override { return false; }

    bool GetFlag() const { return m_flag; }

private:
    std::wstring m_commandId;
    bool m_flag;
};

/*! The command base that keeps the data of the last command that saved some, for the whole host
    run (shared by every command): a placement saves it, a later command reads it back. */
class VexaCommandBase : public CommandBase {
public:
    using CommandBase::CommandBase;

    // Replaces the kept data with this map.
    static void SaveCurrentCommandData(const std::map<int, std::wstring>& data);
    // The kept data, for the host and its tests.
    static const std::map<int, std::wstring>& GetCurrentCommandData();

    /*! False when the current document's top edit mode refuses a selected element (a sketch mode:
        anything but its sketch, plane, curves and their constraints); true without a mode. */
    bool CheckSelectedElementIsInEditMode() const;

protected:
    // The text kept under the key; empty for a key never saved.
    static std::wstring GetLastCommandData(int key);
};

struct CommandManagerEvent {
    enum class Kind { Registered, Unregistered, Executed, Refused };
    Kind kind;
    std::wstring module;
    std::wstring commandId;
};

/*! Hears of every command the command manager runs, around its run (the journal records them). */
class ICommandRecorder {
public:
    virtual ~ICommandRecorder() = default;
    virtual void BeginCommand(const std::wstring& commandId, const CommandParameters& parameters) = 0;
    virtual void EndCommand() = 0;
};

/*! Owns the registered commands and runs them the way the host does. */
class ICommandManager {
public:
    static ICommandManager* Get();

    bool RegisterCommand(const std::wstring& module, OwnerPtr<ICommand> opCommand);
    bool UnregisterCommand(const std::wstring& commandId);
    ICommand* GetCommand(const std::wstring& commandId) const;
    std::wstring GetCommandModule(const std::wstring& commandId) const;
    // Ids in registration order.
    std::vector<std::wstring> GetCommandIds() const;

    /*! Runs a command: refuses it when unknown or disabled, pops running actions and clears the
        selection when it asks, calls ExecuteCommand and starts the action it returns. */
    bool ExecuteCommand(const std::wstring& commandId, const CommandParameters& parameters = {});

    const std::vector<CommandManagerEvent>& GetEvents() const { return m_events; }
    void ClearEvents() { m_events.clear(); }

    // The one recorder told of each command run, for the process; null for none.
    static void SetRecorder(ICommandRecorder* pRecorder);

private:
    struct Entry {
        std::wstring module;
        OwnerPtr<ICommand> opCommand;
    };
    std::vector<std::pair<std::wstring, Entry>> m_commands;
    std::vector<CommandManagerEvent> m_events;
};

class ActionManager {
public:
    static bool SendCommand(const std::wstring& commandId, const CommandParameters& parameters = {});
    // Starts the tool on top of the running ones, in the current view; false for none.
    static bool StartAction(OwnerPtr<IAction> opAction);
};

/*! Where the user is: the command availability rules read these. */
class CmdAvailibilityUtils {
public:
    // A UI document is current.
    static bool IsInDocumentEnvironment();
    // The current document is a family document.
    static bool IsInFamilyEnvironment();
    // The current document is not a family document.
    static bool IsInProjectEnvironment();
    static bool IsInProfileFamilyEnvironment();
    static bool IsInAnimationEnvironment();
    static bool IsInEditMode();
    static bool IsInInPlaceEditMode();
    static bool IsInFamilyEditMode();
    // A reference pick that takes several references runs.
    static bool IsInPickNodeReferenceMultiSelectMode();
    // The selection holds a section box (SectionBoxUtils).
    static bool IsSelectSectionBox();
};

class IDocument;
class IElement;

/*! What a command asks of the host's interactive editing of an element. */
enum CommandInteractionKind {
    CommandInteraction_None = 0,
    CommandInteraction_Edit = 2,  // enter the editing of the element (a form: the edit mode of its sketch)
};

class ICommandInteractionEventArgs {
public:
    // Null for no element or one outside a document.
    static OwnerPtr<ICommandInteractionEventArgs> Create(const IElement* pElement);
    ICommandInteractionEventArgs(IDocument* pDocument, const ElementId& elementId)
        : m_pDocument(pDocument), m_elementId(elementId) {}

    IDocument* GetDocument() const { return m_pDocument; }
    const ElementId& GetElementId() const { return m_elementId; }
    int GetCommandInteractionType() const { return m_kind; }
    void SetCommandInteractionType(int kind) { m_kind = kind; }

private:
    IDocument* m_pDocument;
    ElementId m_elementId;
    int m_kind = CommandInteraction_None;
};

struct InteractionEventRecord {
    ElementId elementId;
    int kind = 0;
    bool handled = false;  // the host's editing took it
};

/*! Raises the command-interaction event to the host's editing and records each one raised. */
class IInteractionEventManager {
public:
    static IInteractionEventManager* Get();
    /*! Kind 2 on a form (tfam::FamGeneralForm) enters the sketch edit mode of its first sketch,
        which lasts until the host finishes it; any other event is recorded and left. False when
        nothing took it. */
    bool Raise(const ICommandInteractionEventArgs& args);
    const std::vector<InteractionEventRecord>& GetRaisedEvents() const;
};

/*! The family editor's name of the same rules. */
class FamilyCmdAvailibilityUtils {
public:
    static bool IsInFamilyEditMode() { return CmdAvailibilityUtils::IsInFamilyEditMode(); }
};

}  // namespace vexa
