/*
 * Implements the document: its element index, its change recording, and the transactions, groups
 * and undo history built on them. Elements are owned through the index, which files each under its
 * id, kind and category. Inside a transaction, BeforeElementChange or AddElement records an
 * element's earlier state once; commit turns the record into an undo step and rollback swaps the
 * states back. SwapSnapshot exchanges stored and current state, so undo, redo and rollback share
 * it. References between elements are refreshed lazily from a set of stale ids, so code that
 * changes an element has to announce it first.
 */
#include <algorithm>
#include <cwchar>

#include "DocumentState.h"
#include "DocumentStore.h"
#include "vexa/Document.h"
#include "vexa/ModelElements.h"
#include "vexa/Services.h"

namespace vexa {

// Gives the document's layout manager or null. The message, when asked for, is written only on
// failure, so a caller's earlier text survives a success.
IDrawingLayoutManager* IDrawingLayoutManager::Get(IDocument* pDocument, std::wstring* pMessage) {
    if (!pDocument) {
        if (pMessage) *pMessage = L"no document";
        return nullptr;
    }
    IDrawingLayoutManager* pManager = pDocument->GetDrawingLayoutManager();
    if (!pManager && pMessage) *pMessage = L"the document has no drawing layouts";
    return pManager;
}

namespace {

// Hands out blocks of one fixed size from larger pieces. Free blocks form a linked list stored in
// the blocks themselves, so a block must be large enough to hold a pointer.
class NodePool {
public:
    explicit NodePool(size_t size) : m_size(size) {}

    void* Take() {
        if (!m_pFree) Grow();
        void* p = m_pFree;
        // The first bytes of a free block hold the address of the next free one. They have to be
        // read before the caller overwrites the block.
        m_pFree = *static_cast<void**>(p);
        ++m_live;
        return p;
    }
    void Give(void* p) {
        *static_cast<void**>(p) = m_pFree;
        m_pFree = p;
        // Pieces are released only when no block is in use, because the pool does not track which
        // piece a block came from. The free list points into those pieces, so it is reset with
        // them.
        if (--m_live > 0) return;
        for (char* pPiece : m_pieces) ::operator delete(pPiece);
        m_pieces.clear();
        m_pFree = nullptr;
        m_nextPiece = kFirstPiece;
    }

private:
    static constexpr size_t kFirstPiece = 64;
    static constexpr size_t kLargestPiece = 16384;
    static constexpr size_t kLargestPieceBytes = 1 << 20;

    // Adds one piece and threads its blocks onto the free list. Take calls it only when that list
    // is empty.
    void Grow() {
        char* pPiece = static_cast<char*>(::operator new(m_size * m_nextPiece));
        m_pieces.push_back(pPiece);
        // The first block of the piece is taken first, so blocks taken in turn are neighbours.
        for (size_t i = m_nextPiece; i-- > 0;) {
            void* p = pPiece + i * m_size;
            *static_cast<void**>(p) = m_pFree;
            m_pFree = p;
        }
        // Pieces double until a limit is reached. With 1024-byte blocks the limit is 1048576 /
        // 1024 = 1024 blocks; with 16-byte blocks the quotient is 65536, so the cap of 16384
        // applies.
        m_nextPiece = std::min({m_nextPiece * 2, kLargestPiece, std::max(kFirstPiece, kLargestPieceBytes / m_size)});
    }

    size_t m_size;
    void* m_pFree = nullptr;
    size_t m_live = 0;
    size_t m_nextPiece = kFirstPiece;
    std::vector<char*> m_pieces;
};

// Blocks up to 1 KiB: the nodes of the element maps and the elements themselves.
constexpr size_t kPooledSizes = 65;

// One pool per 16 bytes of block size; the document model runs on one thread.
NodePool* PoolFor(size_t size) {
    static NodePool* s_pools[kPooledSizes] = {};
    // Rounds up to the next multiple of 16: 17 bytes give slot 2 and a 32-byte block. A size of
    // 1024 gives slot 64, the last pooled one, and 1025 gives slot 65, which goes to the heap.
    const size_t slot = (size + 15) / 16;
    if (slot >= kPooledSizes) return nullptr;
    // Pools are made on demand and not deleted, so blocks can still be given back while static
    // objects are destroyed.
    if (!s_pools[slot]) s_pools[slot] = new NodePool(slot * 16);
    return s_pools[slot];
}

}  // namespace

void* ElementNodePool::Take(size_t size) {
    NodePool* pPool = PoolFor(size);
    return pPool ? pPool->Take() : ::operator new(size);
}

// The size must be the one passed to Take, because it alone decides which pool, or the heap,
// receives the block.
void ElementNodePool::Give(void* p, size_t size) {
    if (NodePool* pPool = PoolFor(size)) pPool->Give(p);
    else ::operator delete(p);
}

// Starts at the given place and moves on past removed entries, whose pointer is null. The id is
// remembered beside the place so that the iterator can find itself again after the vector has
// shifted.
ElementIndex::Ordered::const_iterator::const_iterator(const Ordered* pOwner, size_t at) : m_pOwner(pOwner), m_at(at) {
    const std::vector<value_type>& entries = pOwner->m_entries;
    while (m_at < entries.size() && !entries[m_at].second) ++m_at;
    m_atEnd = m_at >= entries.size();
    if (!m_atEnd) m_id = entries[m_at].first;
}

size_t ElementIndex::Ordered::const_iterator::Place() const {
    const std::vector<value_type>& entries = m_pOwner->m_entries;
    // An insertion or compaction may have moved the entry. The stored place is trusted only while
    // it still holds the remembered id; otherwise a binary search finds the id or the next larger
    // one.
    if (m_at >= entries.size() || entries[m_at].first != m_id) m_at = m_pOwner->LowerBound(m_id);
    return m_at;
}

ElementIndex::Ordered::const_iterator& ElementIndex::Ordered::const_iterator::operator++() {
    if (m_atEnd) return *this;
    const std::vector<value_type>& entries = m_pOwner->m_entries;
    size_t at = Place();
    // Past the entry itself; when it went away, its place holds the next one already.
    if (at < entries.size() && entries[at].first == m_id) ++at;
    *this = const_iterator(m_pOwner, at);
    return *this;
}

// First place whose id is not smaller than the given one. Removed entries keep their ids and take
// part in the search, so the order holds across gaps.
size_t ElementIndex::Ordered::LowerBound(const ElementId& id) const {
    return static_cast<size_t>(
        std::lower_bound(m_entries.begin(), m_entries.end(), id,
                         [](const value_type& e, const ElementId& key) { return e.first < key; }) -
        m_entries.begin());
}

// Place of an id, or size() when it is absent. The place may hold a removed entry, so callers
// check the pointer as well.
size_t ElementIndex::Ordered::PlaceOf(const ElementId& id) const {
    if (m_entries.empty() || m_entries.back().first < id) return m_entries.size();
    // Ids given out in turn sit at their distance from the first one.
    const int64_t guess = id.AsInt64() - m_entries.front().first.AsInt64();
    // With a first id of 100, id 105 is tried at place 5. If an entry between them has been
    // compacted away, the id there differs and the binary search below takes over.
    if (guess >= 0 && static_cast<uint64_t>(guess) < m_entries.size() &&
        m_entries[static_cast<size_t>(guess)].first == id)
        return static_cast<size_t>(guess);
    const size_t at = LowerBound(id);
    return at < m_entries.size() && m_entries[at].first == id ? at : m_entries.size();
}

IElement* ElementIndex::Ordered::Find(const ElementId& id) const {
    const size_t at = PlaceOf(id);
    return at < m_entries.size() ? m_entries[at].second : nullptr;
}

// Treats a removed entry as absent, whereas Find returns its null pointer directly.
ElementIndex::Ordered::const_iterator ElementIndex::Ordered::find(const ElementId& id) const {
    const size_t at = PlaceOf(id);
    return at < m_entries.size() && m_entries[at].second ? const_iterator(this, at) : end();
}

// Adds or replaces the entry for an id and keeps the vector sorted. m_live counts entries with an
// element, so replacing a live one leaves it unchanged.
void ElementIndex::Ordered::Put(const ElementId& id, IElement* pElement) {
    // Ids mostly come in order (an open adds them so): then the new one goes last at no search.
    if (m_entries.empty() || m_entries.back().first < id) {
        m_entries.emplace_back(id, pElement);
        ++m_live;
        return;
    }
    // The last id is not smaller than this one here, so the search ends inside the vector and the
    // place can be read without a bounds check.
    const size_t at = LowerBound(id);
    if (m_entries[at].first != id) {
        m_entries.insert(m_entries.begin() + static_cast<std::ptrdiff_t>(at), value_type(id, pElement));
        ++m_live;
        return;
    }
    // A removed entry with this id is brought back in place, as when undo restores a deleted
    // element.
    if (!m_entries[at].second) ++m_live;
    m_entries[at].second = pElement;
}

// Empties the entry instead of erasing it, which avoids shifting the rest at each removal. Unknown
// and already removed ids are ignored.
void ElementIndex::Ordered::Remove(const ElementId& id) {
    const size_t at = LowerBound(id);
    if (at == m_entries.size() || m_entries[at].first != id || !m_entries[at].second) return;
    m_entries[at].second = nullptr;
    --m_live;
    while (!m_entries.empty() && !m_entries.back().second) m_entries.pop_back();
    const size_t gaps = m_entries.size() - m_live;
    // Compaction waits until gaps outnumber live entries by more than 16. With 20 live entries, 36
    // gaps stay and 37 are swept out.
    if (gaps <= m_live + 16) return;
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(), [](const value_type& e) { return !e.second; }),
                    m_entries.end());
}

namespace {
const ElementIndex::Ordered& NoElements() {
    static const ElementIndex::Ordered s_none;
    return s_none;
}

// Copies the pointers, so a caller can add or delete elements while going through the result.
// Pointers to elements deleted meanwhile become invalid.
std::vector<IElement*> ToVector(const ElementIndex::Ordered& elements) {
    std::vector<IElement*> all;
    all.reserve(elements.size());
    for (const auto& e : elements) all.push_back(e.second);
    return all;
}
}  // namespace

const ElementIndex::Ordered& ElementIndex::GetOfKind(const std::wstring& kind) const {
    auto it = m_byKind.find(kind);
    return it == m_byKind.end() ? NoElements() : it->second;
}

const ElementIndex::Ordered& ElementIndex::GetOfCategory(const UniIdentity& category) const {
    auto it = m_byCategory.find(category);
    return it == m_byCategory.end() ? NoElements() : it->second;
}

// Tests one element per non-empty kind, the one with the lowest id, and takes the answer for the
// whole kind. The test must therefore depend on the kind and not on the single element.
std::vector<const ElementIndex::Ordered*> ElementIndex::FindKinds(
    const std::function<bool(const IElement&)>& test) const {
    std::vector<const Ordered*> kinds;
    for (const auto& k : m_byKind)
        if (!k.second.empty() && test(*k.second.begin()->second)) kinds.push_back(&k.second);
    return kinds;
}

// Returns the bucket for a kind and creates it if needed. A short list of recent kinds, compared
// by address, spares the map lookup; the same text at another address still reaches the same
// bucket through the map.
ElementIndex::Ordered& ElementIndex::KindOf(const wchar_t* kind) {
    for (const RecentKind& r : m_recentKinds)
        if (r.kind == kind && r.pBucket) return *r.pBucket;
    auto it = m_byKind.find(kind);
    if (it == m_byKind.end()) it = m_byKind.emplace(kind, Ordered()).first;
    // Overwrites the oldest cached entry in turn. The cached pointer relies on the map not moving
    // its values when others are added, and Clear has to drop it.
    m_recentKinds[m_nextRecentKind++ % kRecent] = {kind, &it->second};
    return it->second;
}

ElementIndex::Ordered& ElementIndex::CategoryOf(const UniIdentity& category) {
    for (const RecentCategory& r : m_recentCategories)
        if (r.pBucket && r.category == category.GetGuid()) return *r.pBucket;
    Ordered& bucket = m_byCategory[category];
    m_recentCategories[m_nextRecentCategory++ % kRecent] = {category.GetGuid(), &bucket};
    return bucket;
}

namespace {
// Formulas keep their parsed forms while their family's definitions stay. Kind names are compared
// as texts: a literal need not have one address in every library.
void NoteIfDefinition(const IElement* pElement) {
    const wchar_t* kind = pElement->GetKindName();
    if (kind == FamilyParameterDefinition::KindName || std::wcscmp(kind, FamilyParameterDefinition::KindName) == 0)
        FamilyParameterDefinition::NoteFormulaChange();
}
}  // namespace

// Files an element under its id, kind and category. The id has to be set beforehand, since all
// three entries are sorted by it.
void ElementIndex::Insert(IElement* pElement) {
    NoteIfDefinition(pElement);
    const ElementId id = pElement->GetElementId();
    m_all.Put(id, pElement);
    KindOf(pElement->GetKindName()).Put(id, pElement);
    CategoryOf(pElement->GetCategoryUid()).Put(id, pElement);
}

// Finds the buckets from the element's present kind and category, so it must run before the
// element is destroyed. A category changed without MoveCategory would leave an entry behind in the
// old bucket.
void ElementIndex::Erase(const IElement* pElement) {
    NoteIfDefinition(pElement);
    const ElementId id = pElement->GetElementId();
    m_all.Remove(id);
    KindOf(pElement->GetKindName()).Remove(id);
    CategoryOf(pElement->GetCategoryUid()).Remove(id);
}

// Called after the element has taken its new category, with the old one passed in. Objects that
// are not the indexed element for their id, such as clones, are ignored.
void ElementIndex::MoveCategory(IElement* pElement, const UniIdentity& from) {
    const ElementId id = pElement->GetElementId();
    if (from == pElement->GetCategoryUid() || m_all.Find(id) != pElement) return;
    CategoryOf(from).Remove(id);
    CategoryOf(pElement->GetCategoryUid()).Put(id, pElement);
}

// Forgets the entries without deleting elements; the document destructor does that itself. The
// recent lists are reset because their pointers lead into the maps just cleared.
void ElementIndex::Clear() {
    FamilyParameterDefinition::NoteFormulaChange();
    m_all = Ordered();
    m_byKind.clear();
    m_byCategory.clear();
    for (RecentKind& r : m_recentKinds) r = RecentKind();
    for (RecentCategory& r : m_recentCategories) r = RecentCategory();
}

// Logs the request with the name of the open transaction, or an empty name, and then regenerates
// the elements in the order given. Without a document only the log entry is made.
void IElementUpdateService::UpdateElements(const std::vector<ElementId>& ids) {
    IUserTransaction* pTransaction = m_pDocument ? m_pDocument->GetOpenTransaction() : nullptr;
    m_calls.push_back({ids, pTransaction ? pTransaction->GetName() : std::wstring()});
    if (m_pDocument)
        for (const ElementId& id : ids) m_pDocument->GetRegenerator()->RegenerateElement(id);
}

namespace {
// Numbers start at 1 and rise by one per document, so they are not reused within a run.
int64_t NextRuntimeId() {
    static int64_t s_next = 0;
    return ++s_next;
}
}  // namespace

IDocument::IDocument(const std::wstring& name, bool isFamilyDocument)
    : m_name(name), m_runtimeId(NextRuntimeId()), m_isFamilyDocument(isFamilyDocument) {
    m_updateService.m_pDocument = this;
    m_regenerator.m_pDocument = this;
    m_layoutManager.m_pDocument = this;
    m_filterManager.m_pDocument = this;
    if (isFamilyDocument) {
        // The loading flag keeps these first elements out of the change count and the undo
        // history, so a new family document does not start out with unrecorded changes.
        m_loading = true;
        for (const std::wstring& kind : ElementKindRegistry::GetKindsMadeWithFamilyDocuments())
            AddElement(ElementKindRegistry::Create(kind));
        m_loading = false;
    }
}

IDocument::~IDocument() {
    // Whoever still holds an open transaction or group of this document finds it closed.
    if (m_pOpenTransaction) m_pOpenTransaction->Detach();
    for (IUserTransactionGroup* pGroup : m_openGroups) pGroup->m_pDocument = nullptr;
    m_openGroups.clear();
    m_services.clear();
    m_pRecording.reset();
    m_undo.clear();
    m_redo.clear();
    // The elements go after the index, in id order: for an opened family, the order they were made in.
    std::vector<ElementIndex::Ordered::value_type> owned = std::move(m_index.m_all.m_entries);
    m_index.Clear();
    for (const auto& e : owned) delete e.second;
    DocumentState& state = DocumentState::Instance();
    if (!state.committedNames.empty()) state.committedNames.erase(this);
}

const std::vector<std::wstring>& IDocument::GetCommittedTransactionNames() const {
    return DocumentState::Instance().CommittedNamesOf(this);
}

// Works by the distance between two counters. With 7 changes counted, false sets the saved count
// to 7 and true sets it to 6.
void IDocument::SetModified(bool modified) { m_savedChangeCount = modified ? m_changeCount - 1 : m_changeCount; }

IDocumentService* IDocument::GetService(const std::string& key) const {
    auto it = m_services.find(key);
    return it == m_services.end() ? nullptr : it->second.get();
}

IDocumentService* IDocument::SetService(const std::string& key, OwnerPtr<IDocumentService> opService) {
    OwnerPtr<IDocumentService>& slot = m_services[key];
    slot = std::move(opService);
    return slot.get();
}

// Takes ownership of an element that already has its id and files it. If the id is in use it
// returns null and the document does not take the element.
IElement* IDocument::InsertLoaded(OwnerPtr<IElement> opElement) {
    IElement* p = opElement.get();
    if (m_index.m_all.Find(p->m_id)) return nullptr;
    opElement.ReleaseOwnership();
    p->m_pDocument = this;
    // Keeps the next id above every id present: an element arriving with id 40 raises a next id of
    // 10 to 41.
    if (p->m_id.AsInt64() >= m_nextId) m_nextId = p->m_id.AsInt64() + 1;
    m_index.Insert(p);
    // What a document reads is gone over whole at the first question (see RefreshReferences).
    if (!m_references.whole) m_references.stale.insert(p->m_id);
    return p;
}

// Gives the element a fresh id and inserts it. Outside loading, a read-only document refuses it;
// otherwise the addition is recorded, or noted as unrecorded when no transaction is open.
IElement* IDocument::AddElement(OwnerPtr<IElement> opElement) {
    if (!opElement) return nullptr;
    if (!m_loading && m_withoutWritePermission) {
        DBG_WARN(L"文档以只读方式打开，不能修改", L"vexa", L"2026-12-21");
        return nullptr;
    }
    const ElementId id(m_nextId++);
    if (!m_loading) {
        if (m_pRecording) {
            m_pRecording->index[id] = m_pRecording->changes.size();
            // A null snapshot means that the element did not exist before, so undoing this change
            // erases it. The index entry also stops later edits in the same transaction from
            // taking a snapshot.
            m_pRecording->changes.push_back({id, nullptr});
        } else {
            NoteUnrecordedChange(opElement->IsDisplayState());
        }
    }
    opElement->m_id = id;
    return InsertLoaded(std::move(opElement));
}

// Adds an element without recording it, which is allowed only while CompleteSetUp runs. Such an
// element is not part of any undo step.
IElement* IDocument::AddSetUpElement(OwnerPtr<IElement> opElement) {
    if (!m_settingUp || !opElement) return nullptr;
    m_loading = true;
    IElement* p = AddElement(std::move(opElement));
    m_loading = false;
    return p;
}

// Lets the services finish their set-up and, if asked, adds one element of each required kind that
// a family document lacks. Finish calls it with false before closing a transaction.
void IDocument::CompleteSetUp(bool addRequiredKinds) {
    m_settingUp = true;
    for (auto& service : m_services) service.second->CompleteSetUp(this);
    if (addRequiredKinds && m_isFamilyDocument) {
        for (const std::wstring& kind : ElementKindRegistry::GetKindsRequiredInFamilyDocuments())
            if (m_index.GetOfKind(kind).empty()) AddSetUpElement(ElementKindRegistry::Create(kind));
    }
    m_settingUp = false;
}

IElement* IDocument::GetElement(const ElementId& id) const { return m_index.m_all.Find(id); }

// The way to obtain an element for editing: its state is saved before the pointer is handed out.
// Null means that the element is missing or the document is read-only.
IElement* IDocument::GetElementForModify(const ElementId& id) {
    IElement* p = GetElement(id);
    if (!p || !BeforeElementChange(id)) return nullptr;
    return p;
}

// Deletes an element and then, recursively, those referring to it that ask to go with it. Circular
// references end because an element already erased is reported as missing.
bool IDocument::DeleteElement(const ElementId& which) {
    // A copy: the caller's may live in the index this changes.
    const ElementId id = which;
    if (!GetElement(id) || !BeforeElementChange(id)) return false;
    std::vector<ElementId> dependents;
    // Dependents are gathered before anything is erased, while the element they refer to still
    // exists.
    for (const ElementId& referring : GetReferringIds(id)) {
        const IElement* pReferring = GetElement(referring);
        if (pReferring && pReferring->IsDeletedWithReferencedElement(id)) dependents.push_back(referring);
    }
    EraseElement(id);
    for (const ElementId& dependent : dependents) DeleteElement(dependent);
    return true;
}

void IDocument::EraseElement(const ElementId& which) {
    const ElementId id = which;
    // Takes over the raw pointer held by the index, so the element is destroyed on return, after
    // its index entries are gone.
    OwnerPtr<IElement> opElement(GetElement(id));
    if (!opElement) return;
    m_index.Erase(opElement.get());
    // Marked again because GetReferringIds, called during deletion, has already used up the mark
    // set by BeforeElementChange.
    m_references.stale.insert(id);
}

bool IDocument::DeleteElement(const ElementId& id, std::wstring& reason) {
    IElement* pElement = GetElement(id);
    if (!pElement) {
        reason = L"要删除的元素不存在";
        return false;
    }
    if (!pElement->CanBeDeleted(reason)) return false;
    // The element is known to exist here, so a failure can only mean that the change was refused.
    if (!DeleteElement(id)) {
        reason = L"文档不能修改";
        return false;
    }
    return true;
}

std::vector<ElementId> IDocument::GetElementIds() const {
    std::vector<ElementId> ids;
    ids.reserve(m_index.GetAll().size());
    for (const auto& e : m_index.GetAll()) ids.push_back(e.first);
    return ids;
}

std::vector<IElement*> IDocument::GetAllElements() const { return ToVector(m_index.GetAll()); }

std::vector<IElement*> IDocument::GetElementsByCategory(const UniIdentity& category) const {
    return ToVector(m_index.GetOfCategory(category));
}

std::vector<IElement*> IDocument::GetElementsByKind(const std::wstring& kind) const {
    return ToVector(m_index.GetOfKind(kind));
}



bool IDocument::CanCreateTransaction() const {
    return m_allowTransactions && !m_pOpenTransaction && !m_withoutWritePermission;
}

// Errors reported while nothing is being recorded are dropped. The others are examined when the
// transaction finishes.
void IDocument::ReportTransactionError(const std::wstring& error) {
    if (m_pRecording) m_pRecording->errors.push_back(error);
}

void IDocument::SetTransactionErrorProcessor(OwnerPtr<ITransactionErrorProcessor> opProcessor) {
    m_opErrorProcessor = std::move(opProcessor);
}

std::vector<ElementId> IDocument::GetReferringIds(const ElementId& id) const {
    RefreshReferences();
    auto it = m_references.to.find(id);
    return it == m_references.to.end() ? std::vector<ElementId>() : std::vector<ElementId>(it->second.begin(), it->second.end());
}

// Keeps two maps in step: what each element refers to, and who refers to it. Only ids marked stale
// are read again, so a question after a small edit costs little.
void IDocument::RefreshReferences() const {
    References& r = m_references;
    if (r.whole) {
        r.of.clear();
        r.to.clear();
        r.stale.clear();
        // Ids arrive in ascending order, so the end is the right hint and each insertion avoids a
        // search.
        for (const auto& e : m_index.GetAll()) r.stale.insert(r.stale.end(), e.first);
        r.whole = false;
    }
    for (const ElementId& id : r.stale) {
        // The old links are withdrawn before the new ones are added. If element 7 referred to 3
        // and 5 and now refers to 5 alone, it leaves both sets and then rejoins that of 5.
        auto old = r.of.find(id);
        if (old != r.of.end()) {
            for (const ElementId& to : old->second) {
                auto it = r.to.find(to);
                // An element may list the same reference twice; the first pass can already have
                // removed the emptied entry.
                if (it == r.to.end()) continue;
                it->second.erase(id);
                if (it->second.empty()) r.to.erase(it);
            }
            r.of.erase(old);
        }
        const IElement* p = GetElement(id);
        std::vector<ElementId> ids = p ? p->GetReferencedIds() : std::vector<ElementId>();
        if (ids.empty()) continue;
        for (const ElementId& to : ids) r.to[to].insert(id);
        r.of[id] = std::move(ids);
    }
    r.stale.clear();
}

// Must be called before an element changes, as it saves the state to return to. It marks the
// references stale and returns false if the document is read-only.
bool IDocument::BeforeElementChange(const ElementId& id) {
    m_references.stale.insert(id);
    if (m_loading) return true;
    if (m_withoutWritePermission) {
        DBG_WARN(L"文档以只读方式打开，不能修改", L"vexa", L"2026-12-21");
        return false;
    }
    const IElement* pElement = GetElement(id);
    if (!m_pRecording) {
        NoteUnrecordedChange(pElement && pElement->IsDisplayState());
        return true;
    }
    // Only the first change in a transaction takes a snapshot. An element edited three times is
    // stored once, in the state it had before the first edit.
    if (m_pRecording->index.count(id)) return true;
    m_pRecording->index[id] = m_pRecording->changes.size();
    m_pRecording->changes.push_back({id, pElement ? pElement->Clone() : nullptr});
    return true;
}

void IDocument::NoteUnrecordedChange(bool displayState) {
    ++m_unrecordedChanges;
    ++m_changeCount;
    // Undo steps hold whole element states, and replaying them over an unrecorded change could
    // overwrite it. Display state is exempt, so it leaves the history intact.
    if (!displayState) ClearUndoRedo();
}

bool IDocument::IsDisplayStateOnly(const std::vector<Change>& changes) const {
    for (const Change& change : changes) {
        const IElement* pNow = GetElement(change.id);
        // A deleted element is judged by its snapshot. One added and deleted within the same
        // recording has neither, and counts as a real change.
        const IElement* pKind = pNow ? pNow : change.snapshot.get();
        if (!pKind || !pKind->IsDisplayState()) return false;
    }
    return true;
}

// Puts the snapshot's state in place and keeps the state it replaced, so the same call undoes it.
void IDocument::SwapSnapshot(Change& change) {
    IElement* pElement = GetElement(change.id);
    OwnerPtr<IElement> current = pElement ? pElement->Clone() : nullptr;
    if (!change.snapshot) {
        if (pElement) EraseElement(change.id);
    } else if (pElement) {
        const UniIdentity category = pElement->GetCategoryUid();
        // Restoring in place keeps the object's address, so pointers to it stay valid. The old
        // category is read beforehand because MoveCategory needs it to find the bucket to leave.
        pElement->RestoreFrom(*change.snapshot);
        m_index.MoveCategory(pElement, category);
        m_references.stale.insert(change.id);
    } else {
        change.snapshot->m_id = change.id;
        InsertLoaded(std::move(change.snapshot));
    }
    change.snapshot = std::move(current);
}

void IDocument::BeginRecording() {
    m_pRecording.reset(new Recording());
    m_pRecording->nextIdAtStart = m_nextId;
}

// Closes the recording by rolling back, by adding an undo step, or, for an alternate commit, by
// keeping the changes without a step. A commit with no changes leaves history and counters alone.
void IDocument::EndRecording(bool commit, const std::wstring& name, bool alternate) {
    std::unique_ptr<Recording> recording = std::move(m_pRecording);
    m_regenerator.m_marked.clear();
    if (!recording) return;
    if (!commit) {
        // Newest first, so the changes are taken back in the reverse of the order they were
        // recorded in.
        for (auto it = recording->changes.rbegin(); it != recording->changes.rend(); ++it) SwapSnapshot(*it);
        // Set after the swaps, because reinserting elements may raise the next id. Ids given out
        // during the transaction become free again.
        m_nextId = recording->nextIdAtStart;
        return;
    }
    if (recording->changes.empty()) return;
    if (alternate) {
        ++m_changeCount;
        // Its changes stay, but no step of the history can restore what came before them.
        if (!IsDisplayStateOnly(recording->changes)) ClearUndoRedo();
        return;
    }
    m_undo.push_back({name, std::move(recording->changes), recording->redoable});
    m_redo.clear();
    ++m_undoSerial;
    ++m_changeCount;
}

bool IDocument::Undo() {
    if (!CanUndo()) return false;
    Step step = std::move(m_undo.back());
    m_undo.pop_back();
    // After the swaps each change holds the state it replaced, so the same step can serve Redo.
    for (auto it = step.changes.rbegin(); it != step.changes.rend(); ++it) SwapSnapshot(*it);
    // The redo steps came after this one; without it they cannot be replayed either.
    if (step.redoable)
        m_redo.push_back(std::move(step));
    else
        m_redo.clear();
    ++m_undoSerial;
    ++m_changeCount;
    DocumentStore::PostRecoveryCopy(*this);
    return true;
}

bool IDocument::Redo() {
    if (!CanRedo()) return false;
    Step step = std::move(m_redo.back());
    m_redo.pop_back();
    // Runs forward, in the order the changes were first recorded, where Undo runs backward.
    for (Change& change : step.changes) SwapSnapshot(change);
    m_undo.push_back(std::move(step));
    ++m_undoSerial;
    ++m_changeCount;
    DocumentStore::PostRecoveryCopy(*this);
    return true;
}

std::vector<std::wstring> IDocument::GetUndoStepNames() const {
    std::vector<std::wstring> names;
    for (const Step& s : m_undo) names.push_back(s.name);
    return names;
}

std::vector<std::wstring> IDocument::GetRedoStepNames() const {
    std::vector<std::wstring> names;
    for (const Step& s : m_redo) names.push_back(s.name);
    return names;
}

void IDocument::ClearUndoRedo() {
    m_undo.clear();
    m_redo.clear();
    ++m_undoSerial;
}

// Opens the document's single transaction and starts recording. The caller owns the result, while
// the document keeps a plain pointer that closing resets. Null means no document, or that a
// transaction is not allowed at the moment.
OwnerPtr<IUserTransaction> IUserTransaction::Create(IDocument* pDocument, const std::wstring& name, bool) {
    if (!pDocument || !pDocument->CanCreateTransaction()) return nullptr;
    OwnerPtr<IUserTransaction> op(new IUserTransaction(pDocument, name));
    pDocument->m_pOpenTransaction = op.get();
    pDocument->BeginRecording();
    return op;
}

IUserTransaction::IUserTransaction(IDocument* pDocument, const std::wstring& name)
    : m_pDocument(pDocument), m_name(name) {}

// Leaving scope without a commit rolls the changes back.
IUserTransaction::~IUserTransaction() {
    if (m_started) Rollback();
}

void IUserTransaction::Detach() {
    m_started = false;
    m_pDocument = nullptr;
}

void IUserTransaction::SetRedoable(bool redoable) {
    if (m_started && m_pDocument->m_pRecording) m_pDocument->m_pRecording->redoable = redoable;
}

bool IUserTransaction::IsInUserTransaction(const IDocument* pDocument, std::wstring* pName) {
    IUserTransaction* pTransaction = pDocument ? pDocument->GetOpenTransaction() : nullptr;
    if (pTransaction && pName) *pName = pTransaction->GetName();
    return pTransaction != nullptr;
}

bool IUserTransaction::Commit() { return Finish(false); }

bool IUserTransaction::CommitAlternate() { return Finish(true); }

// Ends the transaction. Reported errors undo it unless the error processor chooses to keep the
// changes; without a processor they are logged and the transaction is rolled back.
bool IUserTransaction::Finish(bool alternate) {
    if (!m_started) return false;
    // Regeneration runs while recording is still on, so the changes and errors it produces belong
    // to this transaction.
    m_pDocument->m_regenerator.Regenerate();
    // Copied, so that errors reported while the processor runs do not alter the list it is
    // reading.
    const std::vector<std::wstring> errors =
        m_pDocument->m_pRecording ? m_pDocument->m_pRecording->errors : std::vector<std::wstring>();
    if (!errors.empty()) {
        ITransactionErrorProcessor* pProcessor = m_pDocument->GetTransactionErrorProcessor();
        bool keep = false;
        if (pProcessor) {
            keep = pProcessor->ProcessErrors(m_pDocument, m_name, errors);
        } else {
            for (const std::wstring& e : errors) DBG_WARN(e, L"vexa", L"2026-12-21");
        }
        if (!keep) {
            Rollback();
            return false;
        }
    }
    m_pDocument->CompleteSetUp(false);
    m_started = false;
    m_pDocument->m_pOpenTransaction = nullptr;
    m_pDocument->EndRecording(true, m_name, alternate);
    DocumentState& state = DocumentState::Instance();
    if (state.keepCommittedNames) state.committedNames[m_pDocument].push_back(m_name);
    DocumentStore::PostRecoveryCopy(*m_pDocument);
    return true;
}

bool IUserTransaction::Rollback() {
    if (!m_started || !m_pDocument) return false;
    m_started = false;
    m_pDocument->m_pOpenTransaction = nullptr;
    m_pDocument->EndRecording(false, m_name);
    return true;
}

// Remembers how many undo steps exist now; the steps after that point belong to the group. It
// cannot be opened while a transaction is open.
OwnerPtr<IUserTransactionGroup> IUserTransactionGroup::Create(IDocument* pDocument, const std::wstring& name) {
    if (!pDocument || pDocument->GetOpenTransaction()) return nullptr;
    OwnerPtr<IUserTransactionGroup> op(new IUserTransactionGroup(pDocument, name, pDocument->m_undo.size()));
    pDocument->m_openGroups.push_back(op.get());
    return op;
}

IUserTransactionGroup::IUserTransactionGroup(IDocument* pDocument, const std::wstring& name, size_t firstStep)
    : m_pDocument(pDocument), m_name(name), m_firstStep(firstStep) {}

IUserTransactionGroup::~IUserTransactionGroup() {
    if (m_started) Rollback();
}

void IUserTransactionGroup::Close() {
    m_started = false;
    std::vector<IUserTransactionGroup*>& open = m_pDocument->m_openGroups;
    open.erase(std::remove(open.begin(), open.end(), this), open.end());
}

// Merges the steps committed since the group opened into one step under the group's name. With no
// such steps it succeeds without adding to the history.
bool IUserTransactionGroup::Commit() {
    if (!m_started || !m_pDocument || m_pDocument->GetOpenTransaction()) return false;
    Close();
    std::vector<IDocument::Step>& undo = m_pDocument->m_undo;
    if (undo.size() <= m_firstStep) return true;
    // The earliest state of each element is the one the merged step must bring back.
    IDocument::Step merged{m_name, {}, true};
    std::unordered_map<ElementId, bool> seen;
    for (size_t i = m_firstStep; i < undo.size(); ++i) {
        merged.redoable = merged.redoable && undo[i].redoable;
        for (IDocument::Change& c : undo[i].changes)
            if (seen.emplace(c.id, true).second) merged.changes.push_back(std::move(c));
    }
    undo.erase(undo.begin() + static_cast<std::ptrdiff_t>(m_firstStep), undo.end());
    undo.push_back(std::move(merged));
    ++m_pDocument->m_undoSerial;
    return true;
}

// Takes back the group's steps from newest to oldest and discards them, so they do not become
// available to Redo. Each one raises the change count.
bool IUserTransactionGroup::Rollback() {
    if (!m_started || !m_pDocument || m_pDocument->GetOpenTransaction()) return false;
    Close();
    std::vector<IDocument::Step>& undo = m_pDocument->m_undo;
    while (undo.size() > m_firstStep) {
        IDocument::Step& step = undo.back();
        for (auto it = step.changes.rbegin(); it != step.changes.rend(); ++it) m_pDocument->SwapSnapshot(*it);
        undo.pop_back();
        ++m_pDocument->m_changeCount;
    }
    ++m_pDocument->m_undoSerial;
    return true;
}

}  // namespace vexa
