// The dialog area's state: the answers queued for the questions to come and what was asked. The
// testing API puts it back to its default.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "vexa/CommonDialog.h"

namespace vexa {

struct DialogState {
    static DialogState& Instance();

    std::deque<int> messageBoxAnswers;
    std::deque<std::wstring> openFileAnswers;
    std::deque<std::wstring> saveFileAnswers;
    std::vector<MessageBoxRecord> messageBoxes;
    std::vector<FileDialogRecord> fileDialogs;
    std::vector<std::wstring> dialogErrors;
    std::deque<ModalDialogAnswer> dialogAnswers;
    std::vector<ModalDialogRecord> modalDialogs;
    bool interactiveDialogs = false;
    struct ColorAnswer {
        bool accept;
        Color color;
        bool smart = false;
    };
    std::deque<ColorAnswer> colorAnswers;
    std::deque<std::wstring> materialAnswers;
    std::vector<ColorDialogRecord> colorDialogs;
    std::vector<MaterialDialogRecord> materialDialogs;
    struct InputAnswer {
        bool accept;
        std::wstring text;
    };
    std::deque<InputAnswer> inputAnswers;
    std::vector<InputBoxRecord> inputBoxes;
};

// Records a question nobody answered, and says so on stderr.
void NoteUnansweredQuestion(const std::wstring& what);

}  // namespace vexa
