// The selection's replacement, the highlighted references with their print record, and the
// assertion service.
#include <gtest/gtest.h>

#include "common/FamilyFixtures.h"
#include "common/HostFolderTest.h"
#include "common/PlayJournal.h"
#include "vexa/Services.h"
#include "vexa/Testing.h"
#include "vexa/Ui.h"

using namespace vexa;

namespace {

class SelectionHighlightsTest : public fixtures::HostFolderTest {};

// A reference to one graphics node inside an element, given as a path with a single node id.
OwnerPtr<IGraphicsNodeReference> Node(const ElementId& id, int64_t node) {
    return IGraphicsNodeReference::Create(id, {GraphicsNodeId(node)});
}

}  // namespace

TEST_F(SelectionHighlightsTest, ReplacingTheSelectionAndSettingTheHighlightsCopyTheValidReferences) {
    fixtures::SampleFamily f = fixtures::CreateSampleFamily(L"select");
    ASSERT_TRUE(UiPlatformUtils::PrepareUiForNewDocument(f.pDocument));
    // Selected beforehand so that the replacement has something to drop: the level must be missing
    // from the ids below.
    ISelection::Get()->Add(f.level);

    GraphicsNodeReferenceOwnerPtrSet set;
    set.insert(Node(f.plane, 2));
    // A second reference to the same plane. Three references go in, two valid ones are kept, and
    // they give a single element id.
    set.insert(IGraphicsNodeReference::CreateGraphicsElementShapeReference(f.plane));
    set.insert(IGraphicsNodeReference::Create());  // not valid: left out
    ISelection::Get()->ReplaceGraphicsNodeReferences(f.pDocument, set);
    ASSERT_EQ(ISelection::Get()->GetCount(), 2);
    EXPECT_EQ(ISelection::Get()->GetElementIds(), std::vector<ElementId>({f.plane}));
    for (const auto& opReference : set) {
        if (!opReference->IsValid()) continue;
        // The lookup compares what the references say and not their addresses, so the caller's
        // pointer finds the selection's own copy.
        const auto found = ISelection::Get()->GetGraphicsNodeReferences().find(opReference);
        ASSERT_NE(found, ISelection::Get()->GetGraphicsNodeReferences().end());
        EXPECT_NE(found->get(), opReference.get()) << "a copy, not the caller's reference";
    }

    // Unlike the selection's set, this vector has an order that must be kept: plane/3, level,
    // plane/1. The element ids follow first appearance without repeats, hence plane, level.
    std::vector<OwnerPtr<IGraphicsNodeReference>> highlights;
    highlights.push_back(Node(f.plane, 3));
    highlights.push_back(IGraphicsNodeReference::Create(f.level));
    highlights.push_back(Node(f.plane, 1));
    // Must be gone after the next call, which replaces the highlights and does not add to them.
    IHighlights::Get()->Add(f.type);
    IHighlights::Get()->SetGraphicsNodeReferences(highlights);
    EXPECT_EQ(IHighlights::Get()->GetElementIds(), std::vector<ElementId>({f.plane, f.level}));
    ASSERT_EQ(IHighlights::Get()->GetGraphicsNodeReferences().size(), 3u);
    EXPECT_TRUE(*IHighlights::Get()->GetGraphicsNodeReferences()[0] == *highlights[0]);

    // The ids are read at run time because they depend on how the sample family was built.
    const std::string plane = std::to_string(f.plane.AsInt64()), level = std::to_string(f.level.AsInt64());
    // The journal prints a highlight as element/node, or as the element alone when no node is
    // named. The selection prints the plane once although it holds two references to it.
    fixtures::Replay replay = fixtures::PlayJournal(L"print highlights\nprint selection\n", L"");
    ASSERT_EQ(replay.failedLine, 0) << replay.error;
    EXPECT_EQ(replay.out, "highlighted: " + plane + "/3, " + level + ", " + plane + "/1\nselected: " + plane + "\n");
    // The journal's select highlights whole elements; select none clears both.
    replay = fixtures::PlayJournal(L"select none\nprint highlights\nselect " + StringUtil::ToWString(level) +
                                       L"\nprint highlights\n",
                                   L"");
    ASSERT_EQ(replay.failedLine, 0) << replay.error;
    EXPECT_EQ(replay.out, "highlighted: none\nhighlighted: " + level + "\n");
    IHighlights::Get()->Clear();
    EXPECT_TRUE(IHighlights::Get()->GetGraphicsNodeReferences().empty());
    EXPECT_TRUE(IHighlights::Get()->GetElementIds().empty());
}

// DumpAssertToLog both records and writes to the log, even while assertions are disabled. Assert
// on the helper records only, which is why just the first report is marked as logged.
TEST_F(SelectionHighlightsTest, FailedAssertionsAreRecordedAndTheLoggedOnesWritten) {
    EXPECT_FALSE(IsAssertEnabled());
    DumpAssertToLog("pX", "a.cpp", 12, "ns::F");
    Testing::SetAssertEnabled(true);
    EXPECT_TRUE(IsAssertEnabled());
    AssertHelper::GetInstance()->Assert("pY", "b.cpp", 34);
    // A reference into the service's own list, so it is not read after the host reset; the list is
    // fetched anew there.
    const std::vector<AssertReport>& reports = AssertHelper::GetInstance()->GetReports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].condition, "pX");
    EXPECT_EQ(reports[0].function, "ns::F");
    EXPECT_TRUE(reports[0].logged);
    EXPECT_EQ(reports[1].file, "b.cpp");
    EXPECT_EQ(reports[1].line, 34);
    EXPECT_FALSE(reports[1].logged);
    // A logged line is made of file, line number, function and condition, as in "a.cpp:12 ns::F:
    // pX". The second assertion must not show up here.
    EXPECT_EQ(Testing::GetLogLines(L"assert"), std::vector<std::wstring>({L"a.cpp:12 ns::F: pX"}));
    Testing::ResetHostState();
    EXPECT_FALSE(IsAssertEnabled());
    EXPECT_TRUE(AssertHelper::GetInstance()->GetReports().empty());
}
