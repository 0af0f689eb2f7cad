#include "Commands/UndoConfirm.h"

#include "vexa/Shell.h"

bool UndoConfirm::Confirm(const std::wstring& text) {
    // The host's text stands on a line of its own; title and text are not translated.
    const std::wstring message = L"下列操作一旦撤消就不能再恢复：\n" + text + L"\n是否继续执行“撤消”操作？";
    const int answer = vexa::UiCommonDialog::ShowMessageBox(L"请确认", message, vexa::MessageBoxButtons::YesNo);
    return answer == vexa::MessageBoxResult::Yes;
}
