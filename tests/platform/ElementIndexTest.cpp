// The element index: all elements, by kind and by category, ordered by id, kept in step with
// every change, commit, rollback, undo, redo, group and reopen.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "common/FamilyFixtures.h"
#include "common/HostFolderTest.h"
#include "vexa/DocumentManager.h"

using namespace vexa;
using fixtures::Add;

namespace {

class ElementIndexTest : public fixtures::HostFolderTest {};

// Two kinds of one base, to query the base.
class MarkBase : public IElement {
protected:
    // Both kinds share this one category, so a category query returns them together and KindName
    // is what tells them apart.
    MarkBase() : IElement(BuiltInCategoryUniIdentities::BICU_DOOR) {}
};
class FirstMark : public ElementOf<FirstMark, MarkBase> {
public:
    static constexpr const wchar_t* KindName = L"FirstMark";
};
class SecondMark : public ElementOf<SecondMark, MarkBase> {
public:
    static constexpr const wchar_t* KindName = L"SecondMark";
};

// One State passes through the whole table of steps. The transaction lives here rather than in a
// step because some steps leave it open for a later one to end, with the index checked in between.
struct State {
    IDocument* pDocument = nullptr;
    OwnerPtr<IUserTransaction> opTransaction;
    OwnerPtr<IUserTransactionGroup> opGroup;
    // Ids in the order the elements were made, and steps pick them by position: after the first
    // step 0 is a plane, 1 a level, 2 a plane. Ids are kept, not pointers, because they still name
    // the element after an undo or a reopen.
    std::vector<ElementId> added;
    std::wstring path;
};

// Create runs before the assignment releases the old handle, so a step must end one transaction
// with Commit, Rollback or Reset before the next Begin.
void Begin(State& s) { s.opTransaction = IUserTransaction::Create(s.pDocument, L"step"); }
void Commit(State& s) { s.opTransaction->Commit(); }
void AddPlane(State& s) { s.added.push_back(Add<IReferencePlane>(s.pDocument, L"plane")->GetElementId()); }
void AddLevel(State& s) { s.added.push_back(Add<Level_Deprecated>(s.pDocument, L"level")->GetElementId()); }
// Works on the element added last, which must still exist because the result of GetElement is used
// directly. That is why the rollback step pops the id of the level it takes back.
void Recategorize(State& s, const UniIdentity& category) {
    s.pDocument->GetElement(s.added.back())->SetCategoryUid(category);
}

// Checks the index against a scan of every id the document can have given out.
void ExpectIndexMatchesScan(const IDocument& document, int64_t lastId, const std::string& step) {
    // The expected lists are filled by one pass over rising ids, so they come out in id order
    // without a sort. A lastId below the highest id in use would make a correct index look wrong.
    std::vector<IElement*> all;
    std::map<std::wstring, std::vector<IElement*>> byKind;
    std::map<UniIdentity, std::vector<IElement*>> byCategory;
    for (int64_t i = 1; i <= lastId; ++i) {
        IElement* p = document.GetElement(ElementId(i));
        if (!p) continue;
        all.push_back(p);
        byKind[p->GetKindName()].push_back(p);
        byCategory[p->GetCategoryUid()].push_back(p);
    }
    // Flattens an ordered list to its pointers, so that order and identity are compared at once,
    // and checks on the way that each key is the id of its element.
    auto values = [](const ElementIndex::Ordered& ordered) {
        std::vector<IElement*> v;
        for (const auto& e : ordered) {
            EXPECT_EQ(e.first, e.second->GetElementId());
            v.push_back(e.second);
        }
        return v;
    };
    const ElementIndex& index = document.GetElementIndex();
    EXPECT_EQ(values(index.GetAll()), all) << step;
    // Looking an id up answers what a walk finds, gaps and ids past the ends included.
    std::map<int64_t, IElement*> walked;
    for (const auto& e : index.GetAll()) walked[e.first.AsInt64()] = e.second;
    // With lastId 100 this looks up -1 to 101: two ids below the first one scanned, each gap, and
    // one id past the end.
    for (int64_t i = -1; i <= lastId + 1; ++i) {
        const auto it = walked.find(i);
        IElement* pWalked = it == walked.end() ? nullptr : it->second;
        // The three ways to look up an id must agree: Find gives the element or null, count 1 or
        // 0, and find an iterator or end.
        const auto found = index.GetAll().find(ElementId(i));
        EXPECT_EQ(index.GetAll().Find(ElementId(i)), pWalked) << step << ": id " << i;
        EXPECT_EQ(index.GetAll().count(ElementId(i)), pWalked ? 1u : 0u) << step << ": id " << i;
        EXPECT_EQ(found == index.GetAll().end() ? nullptr : found->second, pWalked) << step << ": id " << i;
    }
    EXPECT_EQ(document.GetAllElements(), all) << step;
    EXPECT_EQ(document.GetElementsOf<IElement>(), all) << step;
    for (const auto& k : byKind) {
        EXPECT_EQ(values(index.GetOfKind(k.first)), k.second) << step << ": kind " << StringUtil::ToString(k.first);
        EXPECT_EQ(document.GetElementsByKind(k.first), k.second) << step;
    }
    for (const auto& c : byCategory) {
        EXPECT_EQ(values(index.GetOfCategory(c.first)), c.second) << step << ": category "
                                                                  << StringUtil::ToString(c.first.GetGuidString());
        EXPECT_EQ(document.GetElementsByCategory(c.first), c.second) << step;
    }
    // Kinds and categories that have no element any more answer nothing.
    for (const wchar_t* kind : {L"ReferencePlane", L"Level", L"FamilyType"})
        if (!byKind.count(kind)) {
            // The loops above visit just the kinds that still have elements, so a list that kept
            // an entry after its last element went would pass them. Here such a list must be
            // empty.
            EXPECT_TRUE(index.GetOfKind(kind).empty()) << step << ": stale kind";
        }
    for (const UniIdentity& category : {BuiltInCategoryUniIdentities::BICU_DOOR, BuiltInCategoryUniIdentities::BICU_ELEVATION,
                                        BuiltInCategoryUniIdentities::BICU_REFERENCE_PLANE})
        if (!byCategory.count(category)) {
            EXPECT_TRUE(index.GetOfCategory(category).empty()) << step << ": stale category";
        }
    std::vector<IReferencePlane*> planes;
    // The subscript adds an empty list when there is no plane, so this has to come after the stale
    // kind check, which asks byKind.count. The cast holds because the kind name has already chosen
    // the elements.
    for (IElement* p : byKind[L"ReferencePlane"]) planes.push_back(static_cast<IReferencePlane*>(p));
    EXPECT_EQ(document.GetElementsOf<IReferencePlane>(), planes) << step;
}

struct Step {
    const char* name;
    // A plain function pointer, so the lambdas in the table capture nothing and share their data
    // through State.
    void (*run)(State&);
};

// The order matters, as each step starts from what the one before left, and each undo or redo
// counts on the exact transactions committed so far. The check after a step compares the index
// with the document as it is then; it does not test which elements the step should have left.
const Step kSteps[] = {
    {"add in a transaction", [](State& s) { Begin(s); AddPlane(s); AddLevel(s); AddPlane(s); }},
    {"commit", [](State& s) { Commit(s); }},
    {"change a category and commit", [](State& s) {
         Begin(s);
         // The last element added is the second plane. It moves to the door category but keeps its
         // kind, so the kind lists and the category lists no longer split the elements alike.
         Recategorize(s, BuiltInCategoryUniIdentities::BICU_DOOR);
         Commit(s);
     }},
    {"delete, add and change in one transaction", [](State& s) {
         Begin(s);
         // This transaction stays open past the end of the step, so the index is checked with a
         // deletion, an addition and a category change still uncommitted.
         s.pDocument->DeleteElement(s.added[0]);
         AddLevel(s);
         Recategorize(s, BuiltInCategoryUniIdentities::BICU_REFERENCE_PLANE);
     }},
    {"rollback", [](State& s) { s.opTransaction->Rollback(); s.added.pop_back(); }},
    {"undo the category change", [](State& s) { s.pDocument->Undo(); }},
    {"undo the additions", [](State& s) { s.pDocument->Undo(); }},
    {"redo the additions", [](State& s) { s.pDocument->Redo(); }},
    {"redo the category change", [](State& s) { s.pDocument->Redo(); }},
    {"change a category back and forth, then delete it", [](State& s) {
         Begin(s);
         Recategorize(s, BuiltInCategoryUniIdentities::BICU_ELEVATION);
         // The redo just before left this plane in the door category, so it leaves that list,
         // comes back to it and is then deleted, all in one transaction. The next step's single
         // undo has to put it back there.
         Recategorize(s, BuiltInCategoryUniIdentities::BICU_DOOR);
         s.pDocument->DeleteElement(s.added.back());
         Commit(s);
     }},
    {"undo the deletion", [](State& s) { s.pDocument->Undo(); }},
    {"two steps in a group", [](State& s) {
         s.opGroup = IUserTransactionGroup::Create(s.pDocument, L"group");
         Begin(s);
         AddPlane(s);
         Commit(s);
         Begin(s);
         Recategorize(s, BuiltInCategoryUniIdentities::BICU_DOOR);
         // Position 1 is the level from the first step. Rolling the group back must undo both
         // commits: the level returns and the new plane goes.
         s.pDocument->DeleteElement(s.added[1]);
         Commit(s);
     }},
    {"roll the group back", [](State& s) { s.opGroup->Rollback(); }},
    {"a transaction left open is rolled back with it", [](State& s) {
         Begin(s);
         AddPlane(s);
         s.pDocument->DeleteElement(s.added[2]);
         // Drops the handle with neither Commit nor Rollback, so ending the transaction is left to
         // its release.
         s.opTransaction.Reset();
     }},
    {"a change outside a transaction", [](State& s) { AddLevel(s); Recategorize(s, BuiltInCategoryUniIdentities::BICU_DOOR); }},
    {"save and reopen", [](State& s) {
         bool written = false;
         DocumentSaveResult result;
         // A failed ASSERT leaves this lambda alone, not the test. If the open fails, pDocument is
         // null and the loop that runs the steps stops on its own check.
         ASSERT_TRUE(s.pDocument->SaveAs(s.path, written, result));
         IDocumentManager::Get()->CloseDocument(s.pDocument);
         DocumentOpenError error;
         s.pDocument = IDocumentManager::Get()->OpenDocument(s.path, DocumentLoadOptions(), error, nullptr);
         ASSERT_NE(s.pDocument, nullptr);
     }},
    {"delete everything deletable after reopening", [](State& s) {
         Begin(s);
         // The list still holds the ids of the planes rolled back with the group and with the open
         // transaction, so ids with no element behind them may be passed as well.
         for (const ElementId& id : s.added) s.pDocument->DeleteElement(id);
         Commit(s);
     }},
    {"undo after reopening", [](State& s) { s.pDocument->Undo(); }},
};

TEST_F(ElementIndexTest, StaysInStepWithEveryChange) {
    State s;
    s.path = Path(L"index.fmx");
    s.pDocument = fixtures::CreateSampleFamily(L"index").pDocument;
    ExpectIndexMatchesScan(*s.pDocument, 100, "the sample family");
    for (const Step& step : kSteps) {
        step.run(s);
        ASSERT_NE(s.pDocument, nullptr) << step.name;
        ExpectIndexMatchesScan(*s.pDocument, 100, step.name);
    }
}

// The planes of a family made with `count` of them, by id.
std::vector<ElementId> AddPlanes(IDocument* pDocument, int count) {
    // One transaction for all the planes, so a single undo would take them all away again.
    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(pDocument, L"planes");
    std::vector<ElementId> ids;
    for (int i = 0; i < count; ++i) ids.push_back(Add<IReferencePlane>(pDocument, L"plane")->GetElementId());
    op->Commit();
    return ids;
}

std::set<int64_t> PlaneIds(const IDocument& document, int64_t lastId) {
    std::set<int64_t> ids;
    // Reads the document id by id and not through the index, so the walk test has an independent
    // answer. A missing element gives null, which the cast passes on, so gaps drop out.
    for (int64_t i = 1; i <= lastId; ++i)
        if (dynamic_cast<IReferencePlane*>(document.GetElement(ElementId(i)))) ids.insert(i);
    return ids;
}

// A walk over a kind goes on while its elements are deleted and added, as a walk over a map
// would: it meets every element that is there when it comes to it, and only those.
TEST_F(ElementIndexTest, AWalkGoesOnWhileElementsComeAndGo) {
    struct Case {
        const char* name;
        // Run at the walk's n-th element (from 0), the one met, with the planes made at the start.
        void (*change)(IDocument* pDocument, size_t n, const ElementId& met, const std::vector<ElementId>& planes);
    };
    const Case cases[] = {
        {"each one deleted as it is met",
         [](IDocument* pDocument, size_t, const ElementId& met, const std::vector<ElementId>&) {
             pDocument->DeleteElement(met);
         }},
        {"the ones ahead deleted",
         [](IDocument* pDocument, size_t n, const ElementId&, const std::vector<ElementId>& planes) {
             // Deletes 14 planes, positions 6 to 19. Here n counts the planes met, while planes
             // lists those made by AddPlanes, so the two differ if the family has planes of its
             // own.
             if (n == 5)
                 for (size_t i = 6; i < 20; ++i) pDocument->DeleteElement(planes[i]);
         }},
        {"the ones behind deleted",
         [](IDocument* pDocument, size_t n, const ElementId&, const std::vector<ElementId>& planes) {
             if (n == 30)
                 for (size_t i = 0; i < 30; ++i) pDocument->DeleteElement(planes[i]);
         }},
        {"planes added on the way",
         [](IDocument* pDocument, size_t n, const ElementId&, const std::vector<ElementId>&) {
             // The first four bring the total to at least 44, so a walk that takes them in reaches
             // position 42 and meets a second addition close to its end.
             if (n == 3 || n == 42)
                 for (int i = 0; i < 4; ++i) Add<IReferencePlane>(pDocument, L"new");
         }},
        {"so many deleted that the gaps are closed",
         [](IDocument* pDocument, size_t n, const ElementId&, const std::vector<ElementId>& planes) {
             if (n != 10) return;
             // From 11 to 39 the multiples of 7 stay, which are 14, 21, 28 and 35, and the other
             // 25 go in one burst.
             for (size_t i = 11; i < planes.size(); ++i)
                 if (i % 7 != 0) pDocument->DeleteElement(planes[i]);
         }},
        {"the one met deleted and one put last",
         [](IDocument* pDocument, size_t n, const ElementId& met, const std::vector<ElementId>& planes) {
             // With 40 planes this acts at the even positions 0 to 38, so 20 are deleted and 20
             // added. The limit on n stops the additions, so the list does not keep growing ahead
             // of the walk.
             if (n >= planes.size() || n % 2) return;
             pDocument->DeleteElement(met);
             Add<IReferencePlane>(pDocument, L"new");
         }},
    };
    for (const Case& c : cases) {
        IDocument* pDocument = fixtures::CreateSampleFamily(L"walk").pDocument;
        const std::vector<ElementId> planes = AddPlanes(pDocument, 40);
        // Leaves room for the ids of planes added during the walk, which the scans must reach.
        const int64_t lastId = planes.back().AsInt64() + 200;
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(pDocument, L"walk");
        std::vector<int64_t> walked;
        std::vector<int64_t> expected;
        // Has to stay a reference to the live list: a copy would not see the changes made during
        // the walk.
        const ElementIndex::Ordered& kind = pDocument->GetElementIndex().GetOfKind(IReferencePlane::KindName);
        std::set<int64_t> there = PlaneIds(*pDocument, lastId);
        int64_t at = *there.begin();
        // The limit of 200 ends a walk that fails to reach the end, so the test fails instead of
        // hanging.
        for (auto it = kind.begin(); it != kind.end() && walked.size() < 200; ++it) {
            const ElementId met = it->first;
            walked.push_back(met.AsInt64());
            EXPECT_EQ(it->second, pDocument->GetElement(met)) << c.name;
            expected.push_back(at);
            c.change(pDocument, walked.size() - 1, met, planes);
            // The expected next plane is worked out after the change, as the lowest id above the
            // current one. With planes 5, 6 and 7 and the walk at 5, deleting 6 makes it 7; -1
            // means none is left.
            there = PlaneIds(*pDocument, lastId);
            auto next = there.upper_bound(at);
            at = next == there.end() ? -1 : *next;
        }
        EXPECT_EQ(at, -1) << c.name << ": the walk stopped early";
        EXPECT_EQ(walked, expected) << c.name;
        ExpectIndexMatchesScan(*pDocument, lastId, c.name);
        op->Rollback();
        ExpectIndexMatchesScan(*pDocument, lastId, std::string(c.name) + ", rolled back");
        IDocumentManager::Get()->CloseDocument(pDocument);
    }
}

// Many deletions and their undo: every element comes back to its place in each list.
TEST_F(ElementIndexTest, ManyDeletionsUndoneAndRedone) {
    struct Case {
        const char* name;
        bool (*deleted)(size_t i, size_t count);
    };
    // Of 150 planes these delete 75, 135, 150, 75 and 75, which leaves scattered gaps, a few
    // survivors, nothing, or one solid block.
    const Case cases[] = {
        {"every other one", [](size_t i, size_t) { return i % 2 == 0; }},
        {"all but every tenth", [](size_t i, size_t) { return i % 10 != 0; }},
        {"all", [](size_t, size_t) { return true; }},
        {"the last half", [](size_t i, size_t count) { return i >= count / 2; }},
        {"the first half", [](size_t i, size_t count) { return i < count / 2; }},
    };
    for (const Case& c : cases) {
        IDocument* pDocument = fixtures::CreateSampleFamily(L"undo").pDocument;
        const std::vector<ElementId> planes = AddPlanes(pDocument, 150);
        const int64_t lastId = planes.back().AsInt64();
        const std::set<int64_t> before = PlaneIds(*pDocument, lastId);
        const std::string name = c.name;
        {
            // The block releases the transaction before Undo is called, and one transaction for
            // all deletions lets one undo bring every plane back.
            OwnerPtr<IUserTransaction> op = IUserTransaction::Create(pDocument, L"delete");
            for (size_t i = 0; i < planes.size(); ++i)
                if (c.deleted(i, planes.size())) {
                    ASSERT_TRUE(pDocument->DeleteElement(planes[i])) << name;
                }
            op->Commit();
        }
        ExpectIndexMatchesScan(*pDocument, lastId, name + ", deleted");
        ASSERT_TRUE(pDocument->Undo()) << name;
        ExpectIndexMatchesScan(*pDocument, lastId, name + ", undone");
        // The index check alone would also pass if planes were lost from both the document and the
        // index, so the ids are compared with those from before.
        EXPECT_EQ(PlaneIds(*pDocument, lastId), before) << name;
        ASSERT_TRUE(pDocument->Redo()) << name;
        ExpectIndexMatchesScan(*pDocument, lastId, name + ", redone");
        ASSERT_TRUE(pDocument->Undo()) << name;
        ExpectIndexMatchesScan(*pDocument, lastId, name + ", undone again");
        IDocumentManager::Get()->CloseDocument(pDocument);
    }
}

// A query over a base class gathers the kinds derived from it, still ordered by id.
TEST_F(ElementIndexTest, BaseClassQueryMergesKindsInIdOrder) {
    IDocument* pDocument = fixtures::CreateSampleFamily(L"merge").pDocument;
    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(pDocument, L"mix");
    // The kinds are interleaved on purpose. Joining the lists kind by kind would give b, a, c or
    // a, c, b, and only a merge by id gives a, b, c, with the plane left out.
    Add<SecondMark>(pDocument, L"a");
    Add<IReferencePlane>(pDocument, L"p");
    Add<FirstMark>(pDocument, L"b");
    Add<SecondMark>(pDocument, L"c");
    op->Commit();
    std::vector<std::wstring> names;
    for (MarkBase* p : pDocument->GetElementsOf<MarkBase>()) names.push_back(p->GetName());
    EXPECT_EQ(names, std::vector<std::wstring>({L"a", L"b", L"c"}));
    EXPECT_EQ(pDocument->GetElementsOf<FirstMark>().size(), 1u);
    EXPECT_EQ(pDocument->GetFirstElementOf<MarkBase>()->GetName(), L"a");
    EXPECT_EQ(pDocument->GetFirstElementOf<IFamily>(), nullptr);
}

}  // namespace
