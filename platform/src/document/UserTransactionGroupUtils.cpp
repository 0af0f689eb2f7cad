/*
 * Keeps a document's open transaction groups in a service attached to it and identifies them by
 * integer ids. Start creates the service on first use and appends a group; Abort finds one by id,
 * while the commit takes the last in the list. A group leaves the list only after its rollback or
 * commit succeeded, so a failed call leaves it active under the same id.
 */
#include <algorithm>
#include <utility>
#include <vector>

#include "vexa/Document.h"

namespace vexa {
namespace {

const char* const kServiceKey = "vexa.transactionGroups";

// The open groups of a document by id, oldest first; destroyed with the document.
class TransactionGroups : public IDocumentService {
public:
    std::vector<std::pair<int, OwnerPtr<IUserTransactionGroup>>> open;
    // Not lowered when a group ends, so an id is not reused: after starting 0 and 1 and aborting
    // 1, the next start gets 2. A failed creation uses up no id.
    int nextId = 0;
};

// Only Start passes make as true; the other calls get null when the service does not exist yet and
// return false without creating it.
TransactionGroups* GroupsOf(const IDocument* pDocument, bool make) {
    if (!pDocument) return nullptr;
    auto* pGroups = dynamic_cast<TransactionGroups*>(pDocument->GetService(kServiceKey));
    if (pGroups || !make) return pGroups;
    return static_cast<TransactionGroups*>(const_cast<IDocument*>(pDocument)->SetService(
        kServiceKey, OwnerPtr<IDocumentService>(new TransactionGroups())));
}

}  // namespace

bool UserTransactionGroupUtils::Start(IDocument* pDocument, const std::wstring& name, int& groupId) {
    groupId = -1;
    TransactionGroups* pGroups = GroupsOf(pDocument, true);
    if (!pGroups) return false;
    OwnerPtr<IUserTransactionGroup> opGroup = IUserTransactionGroup::Create(pDocument, name);
    if (!opGroup) return false;
    groupId = pGroups->nextId++;
    pGroups->open.emplace_back(groupId, std::move(opGroup));
    return true;
}

bool UserTransactionGroupUtils::Abort(IDocument* pDocument, int groupId) {
    TransactionGroups* pGroups = GroupsOf(pDocument, false);
    if (!pGroups) return false;
    auto it = std::find_if(pGroups->open.begin(), pGroups->open.end(),
                           [groupId](const auto& entry) { return entry.first == groupId; });
    if (it == pGroups->open.end()) return false;
    if (!it->second->Rollback()) return false;
    pGroups->open.erase(it);
    return true;
}

bool UserTransactionGroupUtils::CommitLatestActiveWithTransactionsMergedIntoOne(IDocument* pDocument) {
    TransactionGroups* pGroups = GroupsOf(pDocument, false);
    if (!pGroups || pGroups->open.empty()) return false;
    // The back entry is the most recently started group still open: with 0, 1 and 2 started and 2
    // aborted, this commits 1.
    if (!pGroups->open.back().second->Commit()) return false;
    pGroups->open.pop_back();
    return true;
}

bool UserTransactionGroupUtils::IsActive(const IDocument* pDocument, int groupId) {
    const TransactionGroups* pGroups = GroupsOf(pDocument, false);
    if (!pGroups) return false;
    return std::any_of(pGroups->open.begin(), pGroups->open.end(),
                       [groupId](const auto& entry) { return entry.first == groupId; });
}

}  // namespace vexa
