// The record of the host services called (panels shown, windows activated, ...), which tests read
// back through the testing API. The areas above may note calls.
#pragma once

#include <string>
#include <vector>

namespace vexa {

void NoteHostCall(const std::wstring& call);
// The calls noted since the last clear, in order.
const std::vector<std::wstring>& GetNotedHostCalls();
void ClearNotedHostCalls();

}  // namespace vexa
