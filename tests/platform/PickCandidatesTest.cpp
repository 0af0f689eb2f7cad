// The reference pick's candidate under the cursor: the move callback, the pixel tolerance, the
// filter, Tab widening the candidate to the curves joined end to end in the work plane, and a pick
// at a point as a move there, then the click.
#include "ActionFixture.h"
#include "vexa/Document.h"
#include "vexa/ModelElements.h"
#include "vexa/PickNodeReferenceAction.h"
#include "vexa/Plane.h"
#include "vexa/ReferenceElements.h"

using namespace vexa;
using namespace actiontest;

namespace {

class RefuseOne : public PickFilter {
public:
    RefuseOne(IDocument* pDoc, ElementId refused) : PickFilter(pDoc), m_refused(refused) {}
    bool AllowElement(const ElementId& id) override { return id != m_refused; }

private:
    ElementId m_refused;
};

// Starts one single reference pick with the option's callback, handler and tolerance.
class CandidateTool : public ActionBase {
public:
    // The handler gets a bare pointer to the work plane, which the fixture owns, so the plane must
    // outlive the tool's use of it.
    CandidateTool(OwnerPtr<IPickFilter> opFilter, const IPlane* pWorkPlane)
        : m_opFilter(std::move(opFilter)), m_handler(pWorkPlane) {}
    void InitAction(IUiView*) override {
        PickNodeReferenceOption option(0, 1);
        // Notes how many references are the candidate at the moment of the call, which lets a test
        // prove that the candidate is found before the callback runs.
        option.moveCallback = [this](IUiView*, const Vector3d& point, const Vector3d&) {
            moves.push_back(point);
            candidates.push_back(PickCandidate::GetReferences().size());
        };
        // The option points at this tool's own handler, so the tool has to live as long as the
        // pick.
        option.pPostEventHandler = &m_handler;
        option.pickPixelTolerance = 10;
        StartChildAction(PickNodeReferenceAction::Create(
            PickNodeReferenceExchangeData(true, &references, &pickNull, &point, false, nullptr), std::move(m_opFilter),
            option));
    }
    void OnChildActionFinished(IUiView*) override { ++finished; }

    OwnerPtr<IPickFilter> m_opFilter;
    PickConnectedElements m_handler;
    std::vector<Vector3d> moves;
    std::vector<size_t> candidates;
    std::vector<OwnerPtr<IGraphicsNodeReference>> references;
    bool pickNull = false;
    Vector3d point;
    int finished = 0;
};

// Free lines: a, b, c joined end to end, d apart, e joined to a but rising out of the ground.
class PickCandidatesTest : public ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_view.pDocument, L"lines");
        auto line = [&](const Vector3d& s, const Vector3d& e) {
            return IModelLine::Create(m_view.pDocument, OwnerPtr<ICurve3d>(ILine3d::Create(s, e)), 0)->GetElementId();
        };
        a = line({0, 0, 0}, {1000, 0, 0});
        // b is drawn towards a's end, and c starts where b starts, so the chain can be followed
        // only by matching ends whatever way the lines run.
        b = line({1000, 1000, 0}, {1000, 0, 0});
        c = line({1000, 1000, 0}, {0, 1000, 0});
        d = line({0, 5000, 0}, {1000, 5000, 0});
        // Shares the origin with a, but its other end is 500 up, so only the work plane keeps it
        // out of the chain.
        e = line({0, 0, 0}, {-1000, 0, 500});
        op->Commit();
        // Without bounds in both directions, so a line is left out for leaving the plane and never
        // for lying too far away.
        m_opGround = IPlane::Create({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, Intervald(Constants::MATH_NEGINFINITY, Constants::MATH_INFINITY),
                                    Intervald(Constants::MATH_NEGINFINITY, Constants::MATH_INFINITY));
    }
    CandidateTool* Start(OwnerPtr<IPickFilter> opFilter = nullptr) {
        auto op = NewOwnerPtr<CandidateTool>(std::move(opFilter), m_opGround.get());
        CandidateTool* p = op.get();
        Actions()->StartAction(std::move(op));
        return p;
    }
    // Keeps the order of the candidate's references, so the comparisons check the order of the
    // chain as well.
    static std::vector<ElementId> Candidate() {
        std::vector<ElementId> ids;
        for (const auto& op : PickCandidate::GetReferences()) ids.push_back(op->GetElementId());
        return ids;
    }

    ElementId a, b, c, d, e;
    OwnerPtr<IPlane> m_opGround;
};

}  // namespace

TEST_F(PickCandidatesTest, AMoveMakesTheNearestAllowedReferenceWithinTenPixelsTheCandidate) {
    // The plan's camera spans 10000 over 1000 pixels: ten pixels are 100.
    struct Case {
        const char* name;
        Vector3d cursor;
        bool refuseB;
        std::vector<ElementId> candidate;
    };
    // From (990,40) line b is 10 away and line a 40, both within the 100 allowed, so b wins until
    // the filter refuses it. 99 and 101 are 9.9 and 10.1 pixels.
    const Case cases[] = {
        {"on a line", {500, 0, 0}, false, {a}},
        {"99 off it", {500, 99, 0}, false, {a}},
        {"101 off it", {500, 101, 0}, false, {}},
        {"the nearer of two", {990, 40, 0}, false, {b}},
        {"the nearer one refused", {990, 40, 0}, true, {a}},
    };
    for (const Case& c : cases) {
        // A fresh tool for each case, so that exactly one move is expected below.
        Actions()->PopAllActions();
        CandidateTool* pTool = Start(c.refuseB ? OwnerPtr<IPickFilter>(NewOwnerPtr<RefuseOne>(m_view.pDocument, b)) : nullptr);
        Move(c.cursor.X(), c.cursor.Y(), c.cursor.Z());
        EXPECT_EQ(Candidate(), c.candidate) << c.name;
        ASSERT_EQ(pTool->moves.size(), 1u) << c.name << ": the callback hears the move once the candidate is found";
        // The count noted inside the callback has to equal the final one.
        EXPECT_EQ(pTool->candidates.back(), c.candidate.size()) << c.name;
    }
}

TEST_F(PickCandidatesTest, TabWidensTheCandidateToTheChainInTheWorkPlaneAndAClickPicksItAll) {
    struct Case {
        const char* name;
        bool refuseB;
        std::vector<ElementId> chain;
    };
    // From a the chain goes to b at (1000,0,0) and on to c at (1000,1000,0). c touches a nowhere,
    // so with b refused it is out of reach and a stays alone.
    const Case cases[] = {
        {"the joined lines lying in the plane", false, {a, b, c}},
        {"stopped by a line the filter refuses", true, {a}},
    };
    for (const Case& c : cases) {
        Actions()->PopAllActions();
        CandidateTool* pTool = Start(c.refuseB ? OwnerPtr<IPickFilter>(NewOwnerPtr<RefuseOne>(m_view.pDocument, b)) : nullptr);
        // 50 off line a: near enough to make it the candidate, yet far enough to tell the cursor's
        // point from the nearest point on the line.
        Move(500, 50, 0);
        Key(KeyCode::Tab);
        EXPECT_EQ(Candidate(), c.chain) << c.name;
        // The click comes at the same place and takes the widened candidate as it stands, so even
        // a single pick can return several references.
        Click(500, 50, 0);
        ASSERT_EQ(pTool->finished, 1) << c.name;
        std::vector<ElementId> picked;
        for (const auto& op : pTool->references) picked.push_back(op->GetElementId());
        EXPECT_EQ(picked, c.chain) << c.name;
        EXPECT_EQ(pTool->point, Vector3d(500, 50, 0)) << c.name << ": the cursor's point";
        // The candidate does not outlast the pick.
        EXPECT_TRUE(Candidate().empty()) << c.name;
    }
    // Without a candidate Tab widens nothing.
    Actions()->PopAllActions();
    Start();
    // The nearest lines, c and d, are each 2000 away, far beyond the tolerance.
    Move(500, 3000, 0);
    Key(KeyCode::Tab);
    EXPECT_TRUE(Candidate().empty());
}

TEST_F(PickCandidatesTest, APickAtAPointIsAMoveThereThenTheClick) {
    CandidateTool* pTool = Start();
    IGraphicsNodeReference reference(d, {});
    // The point lies on d, so the move there finds d by itself before the click.
    reference.SetPickedPoint({200, 5000, 0});
    EXPECT_TRUE(ViewInput::Pick(m_view.pUiView, reference));
    ASSERT_EQ(pTool->moves.size(), 1u);
    EXPECT_EQ(pTool->moves.front(), Vector3d(200, 5000, 0));
    EXPECT_EQ(pTool->candidates.front(), 1u);
    ASSERT_EQ(pTool->references.size(), 1u);
    EXPECT_EQ(pTool->references.front()->GetElementId(), d);
    EXPECT_EQ(pTool->point, Vector3d(200, 5000, 0));
    // A pick without a point moves nothing.
    Actions()->PopAllActions();
    pTool = Start();
    // With no point there is no place to move the cursor to: the reference goes to the pick
    // directly and still finishes it.
    EXPECT_TRUE(ViewInput::Pick(m_view.pUiView, IGraphicsNodeReference(a, {})));
    EXPECT_TRUE(pTool->moves.empty());
    EXPECT_EQ(pTool->finished, 1);
}
