// The element category tree: grouping, order, counts, kind clashes and moves.
#include <gtest/gtest.h>

#include "InfoOfElementWithCategory.h"
#include "ShellFixture.h"
#include "common/FamilyFixtures.h"

using cmds::ElementsWithCategoryInfoTree;
using vexa::ElementId;

namespace {

using Ids = std::set<ElementId>;

// Names come back in the order the tree holds its categories and are not sorted here, so comparing
// the result with a literal vector checks order as well as content.
std::vector<std::wstring> CategoryNames(const ElementsWithCategoryInfoTree& tree) {
    std::vector<std::wstring> names;
    for (const auto& opCategory : tree.GetCategories()) names.push_back(opCategory->GetName());
    return names;
}

// Gives each test its own host folders on top of the HostTest state, plus access to the assert
// reports that the tree's kind clashes produce.
class CategoryTreeTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        m_folders.reset(new fixtures::HostFolders());
    }
    // The base teardown runs first, so the folders still exist while the host state is being taken
    // down.
    void TearDown() override {
        HostTest::TearDown();
        m_folders.reset();
    }
    // Returns the list by value, so each call is a snapshot of that moment and a later clash shows
    // up only in a new call.
    static std::vector<vexa::AssertReport> Reports() { return vexa::AssertHelper::GetInstance()->GetReports(); }

    std::unique_ptr<fixtures::HostFolders> m_folders;  // the log channel "assert" writes a file
};

}  // namespace

TEST_F(CategoryTreeTest, FamiliesKeepFirstAppearanceAndTypesSortByCodeUnit) {
    ElementsWithCategoryInfoTree tree;
    // T2 goes in before T1, so a type list in insertion order would fail below. Family B arrives
    // between the two A elements, so the third call has to find the existing A rather than append
    // another one.
    tree.AddInstanceElementInfo(ElementId(1), L"T2", L"A", L"门");
    tree.AddInstanceElementInfo(ElementId(2), L"T1", L"B", L"门");
    tree.AddInstanceElementInfo(ElementId(3), L"T1", L"A", L"门");
    // Code units: "T" < "T1" (a prefix first), "Z" < "a", U+FF21 (one unit) > U+1F600 (a surrogate pair).
    for (const wchar_t* type : {L"a", L"\U0001F600", L"\xFF21", L"T", L"Z"}) tree.AddInstanceElementInfo(ElementId(10), type, L"C", L"门");

    const cmds::InstanceCategoryInfoTree* pDoors = tree.GetInstanceCategoryInfo(L"门");
    ASSERT_NE(pDoors, nullptr);
    ASSERT_EQ(pDoors->GetFamilies().size(), 3u);
    EXPECT_EQ(pDoors->GetFamilies()[0].GetName(), L"A");
    EXPECT_EQ(pDoors->GetFamilies()[1].GetName(), L"B");
    std::vector<std::wstring> typesOfA, typesOfC;
    // Types are iterated as key and node pairs. Family A is checked through the node's own name
    // and C through the key, so both have to carry the type name.
    for (const auto& type : pDoors->GetFamilies()[0].GetTypes()) typesOfA.push_back(type.second.GetName());
    for (const auto& type : pDoors->GetFamilies()[2].GetTypes()) typesOfC.push_back(type.first);
    EXPECT_EQ(typesOfA, (std::vector<std::wstring>{L"T1", L"T2"}));
    // The emoji sorts before U+FF21 because its leading surrogate, 0xD83D, is below 0xFF21.
    // Comparing whole code points would swap the last two, as 0x1F600 is the larger value.
    EXPECT_EQ(typesOfC, (std::vector<std::wstring>{L"T", L"Z", L"a", L"\U0001F600", L"\xFF21"}));
    EXPECT_EQ(tree.GetFamilyInfo(L"门", L"A")->GetCount(), 2u);
    // One element under five types of C counts once per type.
    EXPECT_EQ(tree.GetFamilyInfo(L"门", L"C")->GetCount(), 5u);
    // 2 for A, 1 for B and 5 for C. The category adds up its families' counts and not distinct
    // ids, of which there are only four.
    EXPECT_EQ(pDoors->GetCount(), 8u);
}

TEST_F(CategoryTreeTest, DuplicatesAreHeldOnceAndCountsSumToTheParent) {
    ElementsWithCategoryInfoTree tree;
    // The second round repeats both calls with the same ids and names, so it must change nothing.
    for (int round = 0; round < 2; ++round) {
        tree.AddInstanceElementInfo(ElementId(7), L"T", L"F", L"窗");
        tree.AddNonInstanceElementInfo(ElementId(4), L"参照平面");
    }
    tree.AddInstanceElementInfo(ElementId(8), L"U", L"F", L"窗");
    tree.AddInstanceElementInfo(ElementId(9), L"U", L"G", L"窗");
    tree.AddNonInstanceElementInfo(ElementId(5), L"参照平面");

    EXPECT_EQ(tree.GetTypeInfo(L"窗", L"F", L"T")->GetCount(), 1u);
    EXPECT_EQ(tree.GetElements(L"参照平面"), Ids({ElementId(4), ElementId(5)}));
    EXPECT_EQ(tree.GetElements(L"窗", L"F", L"U"), Ids({ElementId(8)}));
    for (const auto& opCategory : tree.GetCategories()) {
        const cmds::InstanceCategoryInfoTree* pCategory = tree.GetInstanceCategoryInfo(opCategory->GetName());
        // The lookup yields null for the non-instance category, which has no families to add up.
        if (!pCategory) continue;
        uint64_t families = 0;
        for (const cmds::FamilyInfoTree& family : pCategory->GetFamilies()) {
            uint64_t types = 0;
            for (const auto& type : family.GetTypes()) types += type.second.GetCount();
            EXPECT_EQ(family.GetCount(), types) << vexa::StringUtil::ToString(family.GetName());
            families += family.GetCount();
        }
        EXPECT_EQ(pCategory->GetCount(), families);
    }
    // The sums above would also agree if the repeated element 7 were counted twice at every level,
    // giving 4 here. The fixed total of 3, for elements 7, 8 and 9, rules that out.
    EXPECT_EQ(tree.GetInstanceCategoryInfo(L"窗")->GetCount(), 3u);
    EXPECT_TRUE(Reports().empty());
}

// The names differ only in case, a trailing space or a missing last letter. If two were treated as
// equal, the list would be shorter and one node would count 2.
TEST_F(CategoryTreeTest, NamesCompareWholeAndCaseSensitive) {
    ElementsWithCategoryInfoTree tree;
    const wchar_t* names[] = {L"Wall", L"wall", L"Wall ", L"Wal"};
    int64_t id = 1;
    for (const wchar_t* name : names) tree.AddNonInstanceElementInfo(ElementId(id++), name);
    // This is insertion order; sorting by code unit would put "Wal" first and "wall" last.
    EXPECT_EQ(CategoryNames(tree), (std::vector<std::wstring>{L"Wall", L"wall", L"Wall ", L"Wal"}));
    for (const auto& opCategory : tree.GetCategories()) EXPECT_EQ(opCategory->GetCount(), 1u);
}

// Runs both orders of adding the two kinds under one name, each with asserts enabled and disabled.
// The kind added first owns the name, and the later call leaves one report and no element.
TEST_F(CategoryTreeTest, AKindClashIsReportedOnceAndTheElementSkipped) {
    struct Case {
        const char* name;
        bool assertEnabled;
        bool instanceFirst;
        const char* condition;
        // Empty when asserts are enabled, as those reports carry no function name; the logged ones
        // give the qualified name of the method that met the clash.
        const char* function;
    } cases[] = {
        {"instance under a non-instance name, checking build", true, false, "pInstanceCategoryInfoTree", ""},
        {"non-instance under an instance name, checking build", true, true, "pNonInstanceCategoryInfoTree", ""},
        {"instance under a non-instance name, logged", false, false, "pInstanceCategoryInfoTree",
         "cmds::ElementsWithCategoryInfoTree::AddInstanceElementInfo"},
        {"non-instance under an instance name, logged", false, true, "pNonInstanceCategoryInfoTree",
         "cmds::ElementsWithCategoryInfoTree::AddNonInstanceElementInfo"},
    };
    for (const Case& c : cases) {
        // SetUp runs once for the whole test, so each case clears the host state itself. Otherwise
        // reports from the previous case would break the count of one.
        vexa::Testing::ResetHostState();
        m_folders.reset(new fixtures::HostFolders());
        vexa::Testing::SetAssertEnabled(c.assertEnabled);
        ElementsWithCategoryInfoTree tree;
        const auto addInstance = [&] { tree.AddInstanceElementInfo(ElementId(1), L"T", L"F", L"X"); };
        const auto addOther = [&] { tree.AddNonInstanceElementInfo(ElementId(2), L"X"); };
        if (c.instanceFirst) {
            addInstance();
            addOther();
        } else {
            addOther();
            addInstance();
        }
        // Being an ASSERT, this ends the test on a wrong count, before the lines below index the
        // first report.
        ASSERT_EQ(Reports().size(), 1u) << c.name;
        EXPECT_EQ(Reports()[0].condition, c.condition) << c.name;
        EXPECT_EQ(Reports()[0].function, c.function) << c.name;
        EXPECT_EQ(Reports()[0].logged, !c.assertEnabled) << c.name;
        // Searches for the file name alone, so the directory part of the recorded path does not
        // matter.
        EXPECT_NE(Reports()[0].file.find("InfoOfElementWithCategory.cpp"), std::string::npos) << c.name;
        EXPECT_EQ(vexa::Testing::GetLogLines(L"assert").size(), c.assertEnabled ? 0u : 1u) << c.name;
        // The first element alone is in the tree.
        ASSERT_EQ(tree.GetCategories().size(), 1u) << c.name;
        EXPECT_EQ(tree.GetCategories()[0]->GetCount(), 1u) << c.name;
        EXPECT_EQ(tree.GetCategories()[0]->IsInstance(), c.instanceFirst) << c.name;
        EXPECT_TRUE(Warnings().empty()) << c.name;
    }
}

// GetElements with one name reads non-instance categories and with three names reads instance
// ones. Using the wrong form, or a name that is not there, gives an empty set without a report.
TEST_F(CategoryTreeTest, WrongKindAndMissingLookupsAreEmpty) {
    ElementsWithCategoryInfoTree tree;
    tree.AddInstanceElementInfo(ElementId(1), L"T", L"F", L"门");
    tree.AddNonInstanceElementInfo(ElementId(2), L"模型线");
    EXPECT_TRUE(tree.GetElements(L"门").empty());
    EXPECT_TRUE(tree.GetElements(L"模型线", L"F", L"T").empty());
    EXPECT_TRUE(tree.GetElements(L"门", L"F", L"U").empty());
    EXPECT_TRUE(tree.GetElements(L"门", L"G", L"T").empty());
    EXPECT_EQ(tree.GetNonInstanceCategoryInfo(L"门"), nullptr);
    EXPECT_EQ(tree.GetInstanceCategoryInfo(L"模型线"), nullptr);
    // A category that does not exist gives null silently, whereas one of the wrong kind is
    // reported, as the calls further down show.
    EXPECT_EQ(tree.GetFamilyInfo(L"无", L"F"), nullptr);
    EXPECT_EQ(tree.GetTypeInfo(L"门", L"F", L"U"), nullptr);
    EXPECT_TRUE(Reports().empty()) << "no report for a wrong kind or a missing name";

    // Asking a non-instance category for a family or a type is a clash.
    EXPECT_EQ(tree.GetFamilyInfo(L"模型线", L"F"), nullptr);
    EXPECT_EQ(tree.GetTypeInfo(L"模型线", L"F", L"T"), nullptr);
    // One report per call, in call order, even though both calls hit the same category.
    ASSERT_EQ(Reports().size(), 2u);
    EXPECT_EQ(Reports()[0].condition, "pInstanceCategoryInfoTree");
    EXPECT_EQ(Reports()[0].function, "cmds::ElementsWithCategoryInfoTree::GetFamilyInfo");
    EXPECT_EQ(Reports()[1].function, "cmds::ElementsWithCategoryInfoTree::GetTypeInfo");

    const ElementsWithCategoryInfoTree empty;
    EXPECT_TRUE(empty.GetCategories().empty());
    EXPECT_TRUE(empty.GetElements(L"门").empty());
    EXPECT_EQ(empty.GetFamilyInfo(L"门", L"F"), nullptr);
}

TEST_F(CategoryTreeTest, AMoveHandsEveryCategoryOverInOrder) {
    ElementsWithCategoryInfoTree source;
    source.AddNonInstanceElementInfo(ElementId(3), L"B");
    source.AddInstanceElementInfo(ElementId(1), L"T", L"F", L"A");
    source.AddInstanceElementInfo(ElementId(2), L"U", L"F", L"A");
    // Plain addresses noted before any move. They still match at the end only if the nodes
    // themselves change hands instead of being copied.
    std::vector<const cmds::CategoryInfoTreeBase*> nodes;
    for (const auto& opCategory : source.GetCategories()) nodes.push_back(opCategory.get());

    ElementsWithCategoryInfoTree moved(std::move(source));
    EXPECT_TRUE(source.GetCategories().empty());
    ElementsWithCategoryInfoTree assigned;
    // Gives the target a category of its own, which the assignment has to discard; a merge would
    // leave three categories.
    assigned.AddNonInstanceElementInfo(ElementId(9), L"Z");
    assigned = std::move(moved);
    EXPECT_TRUE(moved.GetCategories().empty());
    {
        // Moves from a tree that is already empty. The block ends before the checks below, so the
        // destructor has run by the time the nodes are read.
        ElementsWithCategoryInfoTree gone(std::move(source));  // destroys nothing of the moved tree
    }
    ASSERT_EQ(assigned.GetCategories().size(), 2u);
    EXPECT_EQ(assigned.GetCategories()[0].get(), nodes[0]);
    EXPECT_EQ(assigned.GetCategories()[1].get(), nodes[1]);
    EXPECT_EQ(CategoryNames(assigned), (std::vector<std::wstring>{L"B", L"A"}));
    EXPECT_EQ(assigned.GetCategories()[1]->GetCount(), 2u);
    // Looks up an element through all three levels, to show that families and types came along
    // with their category.
    EXPECT_EQ(assigned.GetElements(L"A", L"F", L"U"), Ids({ElementId(2)}));
}
