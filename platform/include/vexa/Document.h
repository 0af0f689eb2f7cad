// Documents: elements keyed by id, user transactions that record what they change, undo and
// redo, saving to a family file, and the document's services (element updates, drawing layouts,
// the transaction error processor).
#pragma once

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "vexa/Core.h"
#include "vexa/Element.h"
#include "vexa/Regenerator.h"
#include "vexa/ModelElements.h"
#include "vexa/VisibilityFilter.h"

namespace vexa {

class IGraphicsStyleManager;
class IGraphicsMaterialManager;

/*! Blocks of one size for the elements of documents and the nodes of their maps, cut from large
    pieces: an open takes hundreds of thousands at once and a close gives them all back, in
    neighbouring memory rather than one heap block each. The pieces go back when the last block of
    a size does. */
class ElementNodePool {
public:
    static void* Take(size_t size);
    static void Give(void* p, size_t size);
};

template <class T>
struct ElementNodeAllocator {
    using value_type = T;
    ElementNodeAllocator() = default;
    template <class U>
    ElementNodeAllocator(const ElementNodeAllocator<U>&) {}
    T* allocate(size_t n) {
        return n == 1 ? static_cast<T*>(ElementNodePool::Take(sizeof(T))) : std::allocator<T>().allocate(n);
    }
    void deallocate(T* p, size_t n) {
        if (n == 1) ElementNodePool::Give(p, sizeof(T));
        else std::allocator<T>().deallocate(p, n);
    }
    template <class U>
    bool operator==(const ElementNodeAllocator<U>&) const { return true; }
    template <class U>
    bool operator!=(const ElementNodeAllocator<U>&) const { return false; }
};

class IDocument;
class IUserTransaction;
class IUserTransactionGroup;

class IDrawingLayoutManager {
public:
    // The layout manager of a document, or null with a message.
    static IDrawingLayoutManager* Get(IDocument* pDocument, std::wstring* pMessage);
    IDrawingLayout* GetLayout(const std::wstring& name) const;
    // The layout a sheet view (kind 4) shows: the one of its name; null for any other view.
    IDrawingLayout* GetLayout(const IModelView* pSheetView) const;

private:
    friend class IDocument;
    friend class IDrawingLayout;
    IDocument* m_pDocument = nullptr;
    // Per layout id, the viewport activated inside the sheet: view state, never saved nor undone.
    std::map<ElementId, ElementId> m_activatedViewports;
};

struct ElementUpdateCall {
    std::vector<ElementId> ids;
    std::wstring transactionName;  // the transaction open at the call, or empty
};

// Records each call and marks the elements for regeneration.
class IElementUpdateService {
public:
    void UpdateElements(const std::vector<ElementId>& ids);
    const std::vector<ElementUpdateCall>& GetCalls() const { return m_calls; }

private:
    friend class IDocument;
    IDocument* m_pDocument = nullptr;
    std::vector<ElementUpdateCall> m_calls;
};

/*! Decides what happens to a transaction that reported errors: true commits it anyway, false
    rolls it back. */
class ITransactionErrorProcessor : public IObject, public WeakReferenceable {
public:
    ~ITransactionErrorProcessor() override = default;
    virtual bool ProcessErrors(IDocument* pDocument, const std::wstring& transactionName,
                               const std::vector<std::wstring>& errors) = 0;
};

struct DocumentSaveResult {
    int errorCode = 0;  // a DocumentSaveError
    std::wstring message;
};

enum DocumentSaveError { DocumentSave_Saved = 0, DocumentSave_PathNotFound = 1, DocumentSave_MaterialNotSaved = 2,
                         DocumentSave_WriteFailed = 3, DocumentSave_ReadOnly = 4 };

/*! The elements of a document in id order: all of them, by kind (the key an element is saved
    under) and by category. The document keeps it in step with every change, rollback, undo,
    redo and open, so a walk costs what it visits, not the document's size. */
class ElementIndex {
public:
    /*! Elements by id in one sorted array. A removed element leaves a gap, so one put back (an
        undo of its deletion) takes its old place without moving the rest; the gaps are closed
        once they outnumber the elements. An iterator finds its place again by id after the array
        changes: elements may be added and removed while a walk goes on, as with a map. */
    class Ordered {
    public:
        using value_type = std::pair<ElementId, IElement*>;

        class const_iterator {
        public:
            using iterator_category = std::forward_iterator_tag;
            using value_type = Ordered::value_type;
            using difference_type = std::ptrdiff_t;
            using pointer = const value_type*;
            using reference = const value_type&;

            const_iterator() = default;
            reference operator*() const { return m_pOwner->m_entries[Place()]; }
            pointer operator->() const { return &**this; }
            const_iterator& operator++();
            const_iterator operator++(int) {
                const_iterator was = *this;
                ++*this;
                return was;
            }
            bool operator==(const const_iterator& o) const {
                return m_pOwner == o.m_pOwner && m_atEnd == o.m_atEnd && (m_atEnd || m_id == o.m_id);
            }
            bool operator!=(const const_iterator& o) const { return !(*this == o); }

        private:
            friend class Ordered;
            const_iterator(const Ordered* pOwner, size_t at);
            // The entry's place now, found again by id when the array changed.
            size_t Place() const;

            const Ordered* m_pOwner = nullptr;
            mutable size_t m_at = 0;
            ElementId m_id;
            bool m_atEnd = true;
        };
        using iterator = const_iterator;

        const_iterator begin() const { return const_iterator(this, 0); }
        const_iterator end() const { return const_iterator(this, m_entries.size()); }
        size_t size() const { return m_live; }
        bool empty() const { return m_live == 0; }
        // The element of the id, or null; at once where the ids run without holes.
        IElement* Find(const ElementId& id) const;
        // As a map answers them.
        const_iterator find(const ElementId& id) const;
        size_t count(const ElementId& id) const { return Find(id) ? 1 : 0; }

    private:
        friend class ElementIndex;
        friend class IDocument;
        // Where the id is or would go.
        size_t LowerBound(const ElementId& id) const;
        // Where the id is, or the end.
        size_t PlaceOf(const ElementId& id) const;
        void Put(const ElementId& id, IElement* pElement);
        void Remove(const ElementId& id);
        void Reserve(size_t count) { m_entries.reserve(count); }

        // By id; a gap holds a null element. The last entry is never a gap.
        std::vector<value_type> m_entries;
        size_t m_live = 0;
    };

    const Ordered& GetAll() const { return m_all; }
    // Empty when the document has none.
    const Ordered& GetOfKind(const std::wstring& kind) const;
    const Ordered& GetOfCategory(const UniIdentity& category) const;
    // The elements of the kinds whose first element passes the test.
    std::vector<const Ordered*> FindKinds(const std::function<bool(const IElement&)>& test) const;

private:
    friend class IDocument;
    friend class DocumentStore;
    void Insert(IElement* pElement);
    void Erase(const IElement* pElement);
    void MoveCategory(IElement* pElement, const UniIdentity& from);
    void Clear();
    // Room for this many more elements in all, before an open adds them.
    void Reserve(size_t count) { m_all.Reserve(m_all.m_entries.size() + count); }
    Ordered& KindOf(const wchar_t* kind);
    Ordered& CategoryOf(const UniIdentity& category);

    Ordered m_all;
    // Buckets stay once made (a kind or category seldom comes and goes), so a pointer to one
    // stays good until Clear.
    std::map<std::wstring, Ordered, std::less<>> m_byKind;
    std::unordered_map<UniIdentity, Ordered> m_byCategory;
    // The buckets found last: a document mixes few kinds and categories.
    static constexpr size_t kRecent = 4;
    struct RecentKind {
        const wchar_t* kind = nullptr;
        Ordered* pBucket = nullptr;
    };
    struct RecentCategory {
        Guid category;
        Ordered* pBucket = nullptr;
    };
    RecentKind m_recentKinds[kRecent];
    RecentCategory m_recentCategories[kRecent];
    size_t m_nextRecentKind = 0;
    size_t m_nextRecentCategory = 0;
};

/*! Something another library keeps for a document; destroyed with the document. */
class IDocumentService {
public:
    virtual ~IDocumentService() = default;
    /*! The document is about to commit a transaction (its errors accepted) or to be saved: the
        moment to add the elements it must have, with IDocument::AddSetUpElement. */
    virtual void CompleteSetUp(IDocument* /*pDocument*/) {}
};

/*! A document. Every change of its elements goes through an open user transaction, which keeps
    the first state of each element it touches; commit makes that one undo step. A change made
    while no transaction is open is applied but cannot be undone, and it clears undo and redo,
    unless it changes display state only (IElement::IsDisplayState), which leaves both. */
class IDocument {
public:
    explicit IDocument(const std::wstring& name, bool isFamilyDocument = false);
    ~IDocument();
    IDocument(const IDocument&) = delete;
    IDocument& operator=(const IDocument&) = delete;

    const std::wstring& GetName() const { return m_name; }
    void SetName(const std::wstring& name) { m_name = name; }
    // Tells the documents of this run apart, also after one closed: never used twice.
    int64_t GetRuntimeId() const { return m_runtimeId; }

    // Family documents.
    bool IsFamilyDocument() const { return m_isFamilyDocument; }
    UniIdentity GetFamilyCategory() const;
    bool SetFamilyCategory(const UniIdentity& category);
    FamilyDocumentSettings* GetFamilySettings() const;

    // The file and how it was opened.
    const std::wstring& GetFilePath() const { return m_filePath; }
    bool HasFilePath() const { return !m_filePath.empty(); }
    bool IsOpenedWithoutWritePermission() const { return m_withoutWritePermission; }
    bool IsOpenedWhileOccupied() const { return m_occupied; }
    bool IsReadOnly() const { return m_withoutWritePermission || m_occupied || m_openedReadOnly; }
    // Changed since it was opened or last saved.
    bool IsModified() const { return m_changeCount != m_savedChangeCount; }
    // False counts the document as saved in its present state; true as changed.
    void SetModified(bool modified);
    // The per-document working folder the family file is unpacked into (made on first use).
    std::wstring GetWorkingFolder();

    // Elements.
    // Takes the element and gives it the next free id; null when the document refuses the change.
    IElement* AddElement(OwnerPtr<IElement> opElement);
    template <class T>
    T* AddElementOf(OwnerPtr<T> opElement) {
        return static_cast<T*>(AddElement(OwnerPtr<IElement>(std::move(opElement))));
    }
    /*! Adds an element the document must have, as part of its set-up: it takes the next id but
        joins no undo step and does not count as a change. Only while the document completes its
        set-up (IDocumentService::CompleteSetUp); null at any other time. */
    IElement* AddSetUpElement(OwnerPtr<IElement> opElement);
    IElement* GetElement(const ElementId& id) const;
    // The element, after the open transaction has kept its state; null when missing or refused.
    IElement* GetElementForModify(const ElementId& id);
    // Deletes too the elements that go with it (IElement::IsDeletedWithReferencedElement), and theirs.
    bool DeleteElement(const ElementId& id);
    /*! The same, with the reason of a refusal: the element is missing, the document refuses
        changes, or the element is a model view the document cannot lose (its last one, or one a
        drawing layout shows). */
    bool DeleteElement(const ElementId& id, std::wstring& reason);
    size_t GetElementCount() const { return m_index.GetAll().size(); }
    // All elements, by id.
    std::vector<IElement*> GetAllElements() const;
    std::vector<ElementId> GetElementIds() const;
    const ElementIndex& GetElementIndex() const { return m_index; }
    // The elements that list the id among their referenced ids, by id.
    std::vector<ElementId> GetReferringIds(const ElementId& id) const;
    // The elements of a category, or of one kind, by id.
    std::vector<IElement*> GetElementsByCategory(const UniIdentity& category) const;
    std::vector<IElement*> GetElementsByKind(const std::wstring& kind) const;
    // The elements that are a T (of T's kind or of a kind derived from T), by id.
    template <class T>
    std::vector<T*> GetElementsOf() const {
        std::vector<T*> found;
        const std::vector<const ElementIndex::Ordered*> kinds =
            m_index.FindKinds([](const IElement& e) { return dynamic_cast<const T*>(&e) != nullptr; });
        for (const ElementIndex::Ordered* pKind : kinds)
            for (const auto& e : *pKind) found.push_back(static_cast<T*>(e.second));
        if (kinds.size() > 1)
            std::sort(found.begin(), found.end(),
                      [](const T* a, const T* b) { return a->GetElementId() < b->GetElementId(); });
        return found;
    }
    // The T with the lowest id, or null.
    template <class T>
    T* GetFirstElementOf() const {
        T* pFirst = nullptr;
        for (const ElementIndex::Ordered* pKind :
             m_index.FindKinds([](const IElement& e) { return dynamic_cast<const T*>(&e) != nullptr; })) {
            IElement* p = pKind->begin()->second;
            if (!pFirst || p->GetElementId() < pFirst->GetElementId()) pFirst = static_cast<T*>(p);
        }
        return pFirst;
    }
    std::vector<IModelView*> GetModelViews() const;

    IRegenerator* GetRegenerator() { return &m_regenerator; }
    IElementUpdateService* GetElementUpdateService() { return &m_updateService; }
    IElementVisibilityFilterManager* GetElementVisibilityFilterManager() { return &m_filterManager; }
    // The styles of the categories: the document's GraphicsSettingsElement, null without one.
    IGraphicsStyleManager* GetGraphicsStyleManager() const;
    // The graphics materials of the categories; never null.
    IGraphicsMaterialManager* GetGraphicsMaterialManager();
    // The service kept under a key, or null; setting one replaces (and destroys) the one before.
    IDocumentService* GetService(const std::string& key) const;
    IDocumentService* SetService(const std::string& key, OwnerPtr<IDocumentService> opService);
    IDrawingLayoutManager* GetDrawingLayoutManager() { return m_hasLayoutManager ? &m_layoutManager : nullptr; }
    void SetHasDrawingLayoutManager(bool has) { m_hasLayoutManager = has; }

    // Transactions.
    IUserTransaction* GetOpenTransaction() const { return m_pOpenTransaction; }
    // Names of committed transactions, oldest first, as the host's test record keeps them (see
    // Testing::GetCommittedTransactionNames).
    const std::vector<std::wstring>& GetCommittedTransactionNames() const;
    bool CanCreateTransaction() const;
    void SetAllowTransactions(bool allow) { m_allowTransactions = allow; }
    // An error found while the open transaction runs; the commit hands it to the error processor.
    void ReportTransactionError(const std::wstring& error);
    void SetTransactionErrorProcessor(OwnerPtr<ITransactionErrorProcessor> opProcessor);
    ITransactionErrorProcessor* GetTransactionErrorProcessor() const { return m_opErrorProcessor.get(); }
    // Changes applied while no transaction was open.
    int GetUnrecordedChangeCount() const { return m_unrecordedChanges; }

    // Undo and redo, one step per committed transaction (or transaction group).
    bool CanUndo() const { return !m_undo.empty() && !m_pOpenTransaction; }
    bool CanRedo() const { return !m_redo.empty() && !m_pOpenTransaction; }
    /*! Undoes the newest step. A step that cannot be redone is dropped with the redo steps after
        it (see IUserTransaction::SetRedoable); UndoRedoUtils asks the user before that. */
    bool Undo();
    bool Redo();
    // Newest last.
    std::vector<std::wstring> GetUndoStepNames() const;
    std::vector<std::wstring> GetRedoStepNames() const;
    // False when undoing the newest step would drop it and the redo steps.
    bool IsNewestUndoStepRedoable() const { return m_undo.empty() || m_undo.back().redoable; }
    // Tells one state of the undo list from another, so a question asked meanwhile can be checked.
    int64_t GetUndoStateSerial() const { return m_undoSerial; }
    void ClearUndoRedo();

    // States in which the document must not be undone, redone or closed.
    // A: it is being saved (the save handlers run inside).
    bool IsBusyA() const { return m_saving; }
    // B: a transaction group is open, merging the steps of a tool that runs.
    bool IsBusyB() const { return !m_openGroups.empty(); }
    // C: an undo or redo is running, its question to the user included.
    bool IsBusyC() const { return m_undoRedoDepth > 0; }
    // Marks an undo or redo in progress while it lives.
    class UndoRedoScope {
    public:
        explicit UndoRedoScope(IDocument* pDocument) : m_pDocument(pDocument) { ++m_pDocument->m_undoRedoDepth; }
        ~UndoRedoScope() { --m_pDocument->m_undoRedoDepth; }
        UndoRedoScope(const UndoRedoScope&) = delete;
        UndoRedoScope& operator=(const UndoRedoScope&) = delete;

    private:
        IDocument* m_pDocument;
    };

    // Saving. Each writes the model data and the custom data into a new family file next to the
    // target and renames it over the target, so a failed save leaves the old file as it was.
    // isWritten is set when the file was written; the result's code is a DocumentSaveError.
    bool Save(bool& isWritten, DocumentSaveResult& result);
    // Saves under a path, which becomes the document's file and name.
    bool SaveAs(const std::wstring& path, bool& isWritten, DocumentSaveResult& result);
    // The same; the option value is the host's and changes nothing here.
    bool SaveAs(const std::wstring& path, int option, DocumentSaveResult& result);
    bool SaveTo(const std::wstring& path, bool& isWritten, int& errorCode);
    /*! A copy the host restores from after an abnormal exit, written after each committed
        transaction while the document differs from its file. */
    bool WriteRecoveryCopy();

    // The model data as the family file holds it ("Data/model.xml"): the same text for the same
    // elements, whatever happened before.
    std::string GetModelDataXml() const;

private:
    friend class IUserTransaction;
    friend class IUserTransactionGroup;
    friend class IElement;
    friend class IElementBasicInformation;
    friend class IDocumentManager;
    friend class DocumentStore;
    friend class IRegenerator;

    struct Change {
        ElementId id;
        OwnerPtr<IElement> snapshot;  // null: the element did not exist
    };
    struct Step {
        std::wstring name;
        std::vector<Change> changes;
        bool redoable = true;
    };
    struct Recording {
        std::vector<Change> changes;
        std::unordered_map<ElementId, size_t> index;
        int64_t nextIdAtStart = 1;
        std::vector<std::wstring> errors;
        bool redoable = true;
    };

    bool BeforeElementChange(const ElementId& id);
    void EraseElement(const ElementId& id);
    /*! Lets the services add what the document must have; on save and open, a family document
        also gets an element of each kind it must have and lacks. */
    void CompleteSetUp(bool addRequiredKinds);
    void RefreshReferences() const;
    void NoteCategoryChange(IElement* pElement, const UniIdentity& from) { m_index.MoveCategory(pElement, from); }
    void SwapSnapshot(Change& change);
    void NoteUnrecordedChange(bool displayState);
    void BeginRecording();
    // An alternate commit makes no undo step (see IUserTransaction::CommitAlternate).
    void EndRecording(bool commit, const std::wstring& name, bool alternate = false);
    bool IsDisplayStateOnly(const std::vector<Change>& changes) const;
    // Null, the element dropped, when the document has one of that id already.
    IElement* InsertLoaded(OwnerPtr<IElement> opElement);
    // False with the code and the cause (the system's reason and the path).
    bool SaveToPath(const std::wstring& path, bool bind, int& errorCode, std::wstring& cause);

    std::wstring m_name;
    int64_t m_runtimeId;
    bool m_isFamilyDocument = false;
    // Owns the elements: each one in its list of all is the document's.
    ElementIndex m_index;
    // Who refers to whom, brought up to date for the elements changed since the last question.
    struct References {
        std::unordered_map<ElementId, std::vector<ElementId>> of;
        std::unordered_map<ElementId, std::set<ElementId>> to;
        std::set<ElementId, std::less<ElementId>, ElementNodeAllocator<ElementId>> stale;
        // Every element counts as stale.
        bool whole = false;
    };
    mutable References m_references;
    int64_t m_nextId = 1;
    IElementUpdateService m_updateService;
    IRegenerator m_regenerator;
    IDrawingLayoutManager m_layoutManager;
    IElementVisibilityFilterManager m_filterManager;
    std::map<std::string, OwnerPtr<IDocumentService>> m_services;
    bool m_hasLayoutManager = true;

    IUserTransaction* m_pOpenTransaction = nullptr;
    std::unique_ptr<Recording> m_pRecording;
    bool m_allowTransactions = true;
    std::vector<Step> m_undo;
    std::vector<Step> m_redo;
    int64_t m_undoSerial = 0;
    std::vector<IUserTransactionGroup*> m_openGroups;
    bool m_saving = false;
    int m_undoRedoDepth = 0;
    OwnerPtr<ITransactionErrorProcessor> m_opErrorProcessor;
    int m_unrecordedChanges = 0;
    bool m_loading = false;
    bool m_settingUp = false;
    int64_t m_changeCount = 0;
    int64_t m_savedChangeCount = 0;

    std::wstring m_filePath;
    std::wstring m_workingFolder;
    bool m_withoutWritePermission = false;
    bool m_occupied = false;
    bool m_openedReadOnly = false;
    bool m_trackRecovery = false;
    // Opened from a copy (DocumentLoadOptions::GetWorkingCopy).
    bool m_fromWorkingCopy = false;
    // A copy in the temporary folder that nothing but this document refers to; removed with it.
    std::wstring m_temporaryCopy;
    bool m_lockFile = false;
    int m_lockFd = -1;
};

/*! A named change of a document; one open at a time per document. Destroyed while still open,
    it rolls back. */
class IUserTransaction {
public:
    // Null when the document cannot take a transaction now (one is open, transactions are off,
    // the document is read-only).
    static OwnerPtr<IUserTransaction> Create(IDocument* pDocument, const std::wstring& name, bool flag = true);
    ~IUserTransaction();

    // Whether the document has a transaction open; its name goes to pName when asked for.
    static bool IsInUserTransaction(const IDocument* pDocument, std::wstring* pName = nullptr);

    // Answers false when it was not open or its errors made it roll back.
    bool Commit();
    bool CommitEx() { return Commit(); }
    bool FinishCommit() { return CommitEx(); }
    /*! Keeps the changes but makes no undo step of them: like changes made outside a
        transaction, they clear undo and redo, unless they change display state only. For set-up
        work the user should not undo. */
    bool CommitAlternate();
    bool Rollback();
    bool IsStarted() const { return m_started; }
    const std::wstring& GetName() const { return m_name; }
    // Null once the document has closed under it.
    IDocument* GetDocument() const { return m_pDocument; }
    /*! False: the change reaches beyond the document (a file written, a service told), so once
        it is undone it cannot be redone; undoing it asks the user first. */
    void SetRedoable(bool redoable);

private:
    friend class IDocument;
    IUserTransaction(IDocument* pDocument, const std::wstring& name);
    bool Finish(bool alternate);
    void Detach();
    IDocument* m_pDocument;
    std::wstring m_name;
    bool m_started = true;
};

/*! Merges the steps committed while it is open into one undo step. */
class IUserTransactionGroup {
public:
    static OwnerPtr<IUserTransactionGroup> Create(IDocument* pDocument, const std::wstring& name);
    ~IUserTransactionGroup();

    bool Commit();
    // Undoes the steps committed since it started and forgets them.
    bool Rollback();
    bool IsStarted() const { return m_started; }

private:
    friend class IDocument;
    IUserTransactionGroup(IDocument* pDocument, const std::wstring& name, size_t firstStep);
    void Close();
    IDocument* m_pDocument;
    std::wstring m_name;
    size_t m_firstStep;
    bool m_started = true;
};

/*! Transaction groups by id, kept with the document they were started on. A tool holds only the
    id; a group left open when its document closes goes with it. */
class UserTransactionGroupUtils {
public:
    // Starts a group on the document; the id (not negative) goes to groupId. False, with -1, when
    // the document cannot start one now (a transaction is open).
    static bool Start(IDocument* pDocument, const std::wstring& name, int& groupId);
    // Undoes what the group holds and forgets it; false when the document has no open group of that id.
    static bool Abort(IDocument* pDocument, int groupId);
    // Closes the newest open group of the document, its steps merged into one undo step named
    // after the group; false when it has none open or a transaction is open.
    static bool CommitLatestActiveWithTransactionsMergedIntoOne(IDocument* pDocument);
    // Whether the document has an open group of that id.
    static bool IsActive(const IDocument* pDocument, int groupId);
};

// The host's concrete document is this one.
using Document = IDocument;

}  // namespace vexa

#include "vexa/DocumentManager.h"
