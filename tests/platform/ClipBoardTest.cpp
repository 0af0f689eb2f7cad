// The host clipboard on its own: what it refuses to copy, the local frame of a sketch, sketch
// curves pasted into the sketch being edited, the target levels and the load callback.
#include <gtest/gtest.h>

#include "common/FamilyFixtures.h"
#include "common/HostFolderTest.h"
#include "tfam/Sketch.h"
#include "vexa/ClipBoard.h"
#include "vexa/Document.h"
#include "vexa/EditMode.h"
#include "vexa/Testing.h"

using namespace vexa;
using namespace tfam;

namespace {

// Two parallel sketch planes stand on the sample level, at heights 100 and 300, with one sketch
// each. Only the lower sketch gets a line, so the ids of a pasted curve tell whether it landed in
// the other sketch.
class ClipBoardTest : public fixtures::HostFolderTest {
public:
    void SetUp() override {
        HostFolderTest::SetUp();
        f = fixtures::CreateSampleFamily(L"sketch");
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(Doc(), L"sketch");
        // A plane 100 above the level, its X along world Y.
        m_plane = FamSketchPlane::Create(Doc(), Coordinate3d(Vector3d(0, 0, 100), Vector3d(0, 1, 0), Vector3d(-1, 0, 0)), f.level)
                      ->GetElementId();
        m_sketch = FamSketch::Create(Doc(), m_plane)->GetElementId();
        m_otherPlane = FamSketchPlane::Create(Doc(), Coordinate3d(Vector3d(0, 0, 300), Vector3d(0, 1, 0), Vector3d(-1, 0, 0)), f.level)
                           ->GetElementId();
        m_otherSketch = FamSketch::Create(Doc(), m_otherPlane)->GetElementId();
        // The ends are in document coordinates and lie on the plane at height 100. The line runs
        // along world Y, which is the plane's own X.
        m_line = Fam2DSketchLine::Create(Doc(), m_sketch, m_plane, {0, 0, 100}, {0, 400, 100}, 0)->GetElementId();
        op->Commit();
    }
    IDocument* Doc() const { return f.pDocument; }
    static ClipBoard_Deprecated* Board() { return dynamic_cast<ClipBoard_Deprecated*>(IClipBoard::Get()); }
    // The board's own minimum point serves as the paste point. A refused paste is rolled back, so
    // the next call can open its transaction, and the board's error text is read afterwards.
    bool PasteInTransaction(const std::vector<ElementId>& levels, std::vector<ElementId>& pasted) {
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(Doc(), L"粘贴");
        Board()->SetTargetLevelIds(levels);
        const bool done = Board()->Paste(Doc(), ElementId(), Board()->GetMinPt(), pasted);
        if (done) op->Commit();
        else op->Rollback();
        return done;
    }

    fixtures::SampleFamily f;
    ElementId m_plane, m_sketch, m_otherPlane, m_otherSketch, m_line;
};

TEST_F(ClipBoardTest, OnlyModelElementsAreCopied) {
    struct Case {
        const char* name;
        std::vector<ElementId> ids;
    };
    // None of these ids leaves anything to copy, and the mixed case fails as a whole. The board
    // thus stays empty for the paste below.
    const Case cases[] = {{"nothing", {}}, {"a level", {f.level}}, {"a view and a missing id", {f.plan, ElementId(999)}}};
    for (const Case& c : cases) {
        EXPECT_FALSE(Board()->Copy(Doc(), f.plan, c.ids)) << c.name;
        EXPECT_EQ(Board()->GetLastError(), L"没有可复制的图元") << c.name;
        EXPECT_FALSE(Board()->HasContent()) << c.name;
    }
    std::vector<ElementId> pasted;
    // One invalid level id makes a list that is not empty, so the refusal comes from the empty
    // board and not from missing targets.
    EXPECT_FALSE(PasteInTransaction({ElementId()}, pasted));
    EXPECT_EQ(Board()->GetLastError(), L"剪贴板为空");
}

TEST_F(ClipBoardTest, SketchCurvesGoIntoTheSketchBeingEditedOnly) {
    ASSERT_TRUE(Testing::EnterSketchEditMode(Doc(), m_sketch));
    ASSERT_TRUE(Board()->Copy(Doc(), f.plan, {m_line}));
    // The frame is the sketch plane's, not the plan's.
    EXPECT_EQ(Board()->GetLocalCoordinate().GetZ(), Vector3d(0, 0, 1));
    EXPECT_EQ(Board()->GetLocalCoordinate().GetX(), Vector3d(0, 1, 0));
    // This is the line's lower end in document coordinates; in the plane's own frame it would be
    // the origin.
    EXPECT_EQ(Board()->GetMinPt(), Vector3d(0, 0, 100));
    // Leaving the mode does not empty the board: the same content is refused next and accepted
    // after the other sketch is entered.
    IEditMode::EndEditMode(Doc());

    std::vector<ElementId> pasted;
    EXPECT_FALSE(PasteInTransaction({ElementId()}, pasted));
    EXPECT_EQ(Board()->GetLastError(), L"没有正在编辑的草图，不能粘贴草图线");
    EXPECT_TRUE(pasted.empty());

    ASSERT_TRUE(Testing::EnterSketchEditMode(Doc(), m_otherSketch));
    ASSERT_TRUE(PasteInTransaction({ElementId()}, pasted)) << StringUtil::ToString(Board()->GetLastError());
    ASSERT_EQ(pasted.size(), 1u);
    const auto* pCurve = Doc()->GetElement(pasted.front())->QueryObject<FamSketchCurve>();
    ASSERT_TRUE(pCurve);
    // The new curve takes sketch and plane from the sketch being edited, not from the line it was
    // copied from.
    EXPECT_EQ(pCurve->GetSketchId(), m_otherSketch);
    EXPECT_EQ(pCurve->GetSketchPlaneId(), m_otherPlane);
}

TEST_F(ClipBoardTest, AnEmptyTargetListIsRefusedAndEachLevelGetsItsCopy) {
    ASSERT_TRUE(Testing::EnterSketchEditMode(Doc(), m_sketch));
    ASSERT_TRUE(Board()->Copy(Doc(), f.plan, {m_line}));
    std::vector<ElementId> pasted;
    // The board has content and a sketch is being edited, so the empty list is the one thing left
    // to refuse.
    EXPECT_FALSE(PasteInTransaction({}, pasted));
    EXPECT_EQ(Board()->GetLastError(), L"没有要粘贴到的标高");
    // An invalid level id pastes once, unshifted; two entries paste twice.
    ASSERT_TRUE(PasteInTransaction({ElementId(), ElementId()}, pasted));
    EXPECT_EQ(pasted.size(), 2u);
    // Called directly because the helper would open a transaction; the helper's earlier ones have
    // ended.
    EXPECT_FALSE(Board()->Paste(Doc(), ElementId(), Board()->GetMinPt(), pasted)) << "no transaction";
    EXPECT_EQ(Board()->GetLastError(), L"粘贴必须在事务中进行");
}

}  // namespace
