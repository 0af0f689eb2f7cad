/*
 * Loads optional add-ins as shared libraries from the configured add-ins folder, keeps their
 * handles and unloads them again. A load passes the list of add-ins set to fail, a readability
 * check and the dynamic loader, then calls the library's InitializeAddin if it has one. An unload
 * calls UnInitializeAddin before the library is closed. Requests are recorded apart from the
 * loaded list and stay readable until cleared.
 */
#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <map>

#include "ServicesState.h"
#include "vexa/FileSystem.h"
#include "vexa/Services.h"

namespace vexa {
namespace {

class AddinManager final : public IAddinManager {
public:
    bool LoadAddin(const std::wstring& name) override {
        // Recorded before the checks, so repeated and failed requests are listed too, in call
        // order.
        m_requests.push_back(name);
        if (IsLoaded(name)) return true;
        ServicesState& state = ServicesState::Instance();
        if (std::find(state.failingAddins.begin(), state.failingAddins.end(), name) != state.failingAddins.end()) {
            std::cerr << "[addin] cannot load " << StringUtil::ToString(name) << std::endl;
            return false;
        }
        // The folder /opt/a and the name Foo give /opt/a/libFoo.so.
        const std::string path = StringUtil::ToString(state.addinsFolder + L"/lib" + name + L".so");
        // A host without every optional add-in is the normal case: noted, not reported.
        if (access(path.c_str(), R_OK) != 0) {
            std::vector<std::wstring>& missing = state.addinsNotInstalled;
            if (std::find(missing.begin(), missing.end(), name) == missing.end()) missing.push_back(name);
            return false;
        }
        // LoadModule refuses relative paths, so a folder such as "." must be made absolute first.
        void* handle = FileSystem::LoadModule(FileSystem::GetCanonicalPath(StringUtil::ToWString(path)));
        if (!handle) return false;
        // Entered before the initializer runs, so a request for the same name from inside it
        // returns at once.
        m_loaded.push_back({name, handle});
        if (auto init = reinterpret_cast<void (*)()>(FileSystem::GetModuleFunction(handle, "InitializeAddin"))) init();
        return true;
    }

    bool UnloadAddin(const std::wstring& name) override {
        auto it = std::find_if(m_loaded.begin(), m_loaded.end(), [&](const auto& e) { return e.first == name; });
        if (it == m_loaded.end()) return false;
        void* handle = it->second;
        // UnloadAll passes a name that lives in this entry, so name must not be read after the
        // erase.
        m_loaded.erase(it);
        if (auto uninit = reinterpret_cast<void (*)()>(FileSystem::GetModuleFunction(handle, "UnInitializeAddin")))
            uninit();
        FileSystem::UnloadModule(handle);
        return true;
    }

    void UnloadAll() override {
        while (!m_loaded.empty()) UnloadAddin(m_loaded.back().first);
    }

    bool IsLoaded(const std::wstring& name) const override {
        return std::any_of(m_loaded.begin(), m_loaded.end(), [&](const auto& e) { return e.first == name; });
    }

    std::vector<std::wstring> GetLoadRequests() const override { return m_requests; }
    void ClearRequests() { m_requests.clear(); }

private:
    std::vector<std::pair<std::wstring, void*>> m_loaded;
    std::vector<std::wstring> m_requests;
};

AddinManager* Instance() {
    static AddinManager* s_mgr = new AddinManager();
    return s_mgr;
}

}  // namespace

IAddinManager* IAddinManager::Get() { return ServicesState::Instance().addinManagerAvailable ? Instance() : nullptr; }

void ClearAddinLoadRequests() { Instance()->ClearRequests(); }

}  // namespace vexa
