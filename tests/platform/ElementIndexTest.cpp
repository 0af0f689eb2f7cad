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

struct State {
    IDocument* pDocument = nullptr;
    OwnerPtr<IUserTransaction> opTransaction;
    OwnerPtr<IUserTransactionGroup> opGroup;
    std::vector<ElementId> added;
    std::wstring path;
};

void Begin(State& s) { s.opTransaction = IUserTransaction::Create(s.pDocument, L"step"); }
void Commit(State& s) { s.opTransaction->Commit(); }
void AddPlane(State& s) { s.added.push_back(Add<IReferencePlane>(s.pDocument, L"plane")->GetElementId()); }
void AddLevel(State& s) { s.added.push_back(Add<Level_Deprecated>(s.pDocument, L"level")->GetElementId()); }
void Recategorize(State& s, const UniIdentity& category) {
    s.pDocument->GetElement(s.added.back())->SetCategoryUid(category);
}

// Checks the index against a scan of every id the document can have given out.
void ExpectIndexMatchesScan(const IDocument& document, int64_t lastId, const std::string& step) {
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
            EXPECT_TRUE(index.GetOfKind(kind).empty()) << step << ": stale kind";
        }
    for (const UniIdentity& category : {BuiltInCategoryUniIdentities::BICU_DOOR, BuiltInCategoryUniIdentities::BICU_ELEVATION,
                                        BuiltInCategoryUniIdentities::BICU_REFERENCE_PLANE})
        if (!byCategory.count(category)) {
            EXPECT_TRUE(index.GetOfCategory(category).empty()) << step << ": stale category";
        }
    std::vector<IReferencePlane*> planes;
    for (IElement* p : byKind[L"ReferencePlane"]) planes.push_back(static_cast<IReferencePlane*>(p));
    EXPECT_EQ(document.GetElementsOf<IReferencePlane>(), planes) << step;
}

struct Step {
    const char* name;
    void (*run)(State&);
};

const Step kSteps[] = {
    {"add in a transaction", [](State& s) { Begin(s); AddPlane(s); AddLevel(s); AddPlane(s); }},
    {"commit", [](State& s) { Commit(s); }},
    {"change a category and commit", [](State& s) {
         Begin(s);
         Recategorize(s, BuiltInCategoryUniIdentities::BICU_DOOR);
         Commit(s);
     }},
    {"delete, add and change in one transaction", [](State& s) {
         Begin(s);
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
         s.pDocument->DeleteElement(s.added[1]);
         Commit(s);
     }},
    {"roll the group back", [](State& s) { s.opGroup->Rollback(); }},
    {"a transaction left open is rolled back with it", [](State& s) {
         Begin(s);
         AddPlane(s);
         s.pDocument->DeleteElement(s.added[2]);
         s.opTransaction.Reset();
     }},
    {"a change outside a transaction", [](State& s) { AddLevel(s); Recategorize(s, BuiltInCategoryUniIdentities::BICU_DOOR); }},
    {"save and reopen", [](State& s) {
         bool written = false;
         DocumentSaveResult result;
         ASSERT_TRUE(s.pDocument->SaveAs(s.path, written, result));
         IDocumentManager::Get()->CloseDocument(s.pDocument);
         DocumentOpenError error;
         s.pDocument = IDocumentManager::Get()->OpenDocument(s.path, DocumentLoadOptions(), error, nullptr);
         ASSERT_NE(s.pDocument, nullptr);
     }},
    {"delete everything deletable after reopening", [](State& s) {
         Begin(s);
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

// A query over a base class gathers the kinds derived from it, still ordered by id.
TEST_F(ElementIndexTest, BaseClassQueryMergesKindsInIdOrder) {
    IDocument* pDocument = fixtures::CreateSampleFamily(L"merge").pDocument;
    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(pDocument, L"mix");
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
