/*
 * Runs a list of load-time steps forward and later undoes them backward. m_done counts the
 * finished steps, and m_ids keeps, at the same index, what each registration returned so that it
 * can be unregistered.
 */
#include "CommandRegistration.h"

#include "AddinCommon.h"

namespace carvel {

void UnregisterModuleCommand(const std::wstring& commandId) {
    vexa::ICommandManager::Get()->UnregisterCommand(commandId);
}

LoadTimeTable::LoadTimeTable(std::vector<LoadTimeStep> steps) : m_steps(std::move(steps)) {
    const std::wstring moduleName(kModuleName);
    m_ids.resize(m_steps.size());
    for (; m_done < m_steps.size(); ++m_done) {
        LoadTimeStep& step = m_steps[m_done];
        if (step.kind == LoadTimeStep::Kind::Command) {
            if (step.registerCommand) m_ids[m_done] = step.registerCommand(moduleName);
        } else if (step.build) {
            step.build();
        }
    }
}

LoadTimeTable::~LoadTimeTable() {
    while (m_done > 0) {
        // Lowered first: with m_done at 3, the steps at 2, 1 and 0 are undone.
        --m_done;
        LoadTimeStep& step = m_steps[m_done];
        if (step.kind == LoadTimeStep::Kind::Command) {
            UnregisterModuleCommand(m_ids[m_done]);
            std::wstring().swap(m_ids[m_done]);
        } else if (step.destroy) {
            step.destroy();
        }
    }
}

}  // namespace carvel
