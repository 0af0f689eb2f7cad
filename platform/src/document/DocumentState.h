// The document area's state: the faults tests make the store show and the record of committed
// transactions tests read. The testing API puts it back to its default.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace vexa {

class IDocument;

struct DocumentState {
    static DocumentState& Instance();

    // The document manager's open throws, as a failing host library would.
    bool openThrows = false;
    // Names of the transactions committed on each document, oldest first, kept only while the
    // testing API asks for them and dropped when the document goes.
    bool keepCommittedNames = false;
    std::map<const IDocument*, std::vector<std::wstring>> committedNames;
    // The names kept for a document (which need not exist any more); empty when none are.
    const std::vector<std::wstring>& CommittedNamesOf(const IDocument* pDocument) const;
    // Documents are saved only inside it; empty: anywhere.
    std::wstring saveFolder;
};

}  // namespace vexa
