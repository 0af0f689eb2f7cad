/*
 * Holds the one services state and the ordered list of noted host calls; the list lives outside
 * the state, so assigning a fresh ServicesState doesn't empty it.
 */
#include "ServicesState.h"

#include "HostCalls.h"

namespace vexa {
namespace {
std::vector<std::wstring>& HostCalls() {
    static auto* s_calls = new std::vector<std::wstring>();
    return *s_calls;
}
}  // namespace

ServicesState& ServicesState::Instance() {
    static ServicesState* s_state = new ServicesState();
    return *s_state;
}

void NoteHostCall(const std::wstring& call) { HostCalls().push_back(call); }
const std::vector<std::wstring>& GetNotedHostCalls() { return HostCalls(); }
void ClearNotedHostCalls() { HostCalls().clear(); }

}  // namespace vexa
