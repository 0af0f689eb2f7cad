// Replays a journal text as vexa-host does and keeps what it printed.
#pragma once

#include <sstream>
#include <string>

#include "vexa/Journal.h"
#include "vexa/Services.h"

namespace fixtures {

struct Replay {
    int failedLine = 0;  // 0: every record passed
    std::string error;
    std::string out;
};

// Relative paths in the journal resolve against the folder.
inline Replay PlayJournal(const std::wstring& text, const std::wstring& folder) {
    std::ostringstream stream;
    std::wstring error;
    Replay replay;
    replay.failedLine = vexa::JournalPlayer::PlayText(text, folder, stream, &error);
    replay.error = vexa::StringUtil::ToString(error);
    replay.out = stream.str();
    return replay;
}

}  // namespace fixtures
