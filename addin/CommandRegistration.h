// Registration of the add-in's commands with the host's command manager.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "vexa/Command.h"

namespace carvel {

/*! Creates a T, hands it to the command manager under the module name (the host owns it from
    then on; its answer is not examined) and returns the command's id. */
template <class T>
std::wstring RegisterModuleCommand(const std::wstring& moduleName) {
    vexa::OwnerPtr<T> opCommand = vexa::NewOwnerPtr<T>();
    std::wstring commandId = opCommand->GetCommandId();
    vexa::ICommandManager::Get()->RegisterCommand(moduleName, vexa::OwnerPtr<vexa::ICommand>(std::move(opCommand)));
    return commandId;
}

void UnregisterModuleCommand(const std::wstring& commandId);

/*! One step of the load-time table: either the registration of command number N, or the building
    of a static that stands after command N (its undo runs at unload; it may have none). */
struct LoadTimeStep {
    enum class Kind { Command, Static };
    Kind kind;
    int afterCommand;  // the command's own number for Kind::Command
    std::wstring (*registerCommand)(const std::wstring&) = nullptr;
    std::function<void()> build;
    std::function<void()> destroy;
};

/*! Runs the steps in order when built and undoes them newest first when destroyed. */
class LoadTimeTable {
public:
    explicit LoadTimeTable(std::vector<LoadTimeStep> steps);
    ~LoadTimeTable();
    LoadTimeTable(const LoadTimeTable&) = delete;
    LoadTimeTable& operator=(const LoadTimeTable&) = delete;

    const std::vector<std::wstring>& GetRegisteredIds() const { return m_ids; }

private:
    std::vector<LoadTimeStep> m_steps;
    std::vector<std::wstring> m_ids;  // one record per step; empty for statics
    size_t m_done = 0;
};

// The add-in's own table, in load order.
std::vector<LoadTimeStep> GetLoadTimeSteps();

}  // namespace carvel

#define CARVEL_COMMAND_ROW(number, CommandClass) \
    ::carvel::LoadTimeStep { ::carvel::LoadTimeStep::Kind::Command, number, &::carvel::RegisterModuleCommand<CommandClass>, {}, {} }
