// Picks by a point of a view on a project with walls: nearest first, faces and curves, the target
// and the filter obeyed, hidden elements never hit, picks on an instance's own graphics, and the
// reference plane made from an instance's face.
#include <gtest/gtest.h>

#include "common/HostFolderTest.h"
#include "common/PlayJournal.h"
#include "vexa/GraphicsNodeUtils.h"
#include "vexa/Instance.h"
#include "vexa/Picker.h"
#include "vexa/Testing.h"
#include "vexa/Ui.h"

using namespace vexa;

namespace {

using Hits = std::vector<std::pair<ElementId, int64_t>>;

// Compares by distance, so an error counts alike in whatever direction; 1e-6 leaves room for the
// rounding of transforms.
bool Near(const Vector3d& a, const Vector3d& b) { return (a - b).Length() < 1e-6; }

std::string Text(const Vector3d& p) {
    return "(" + std::to_string(p.X()) + ", " + std::to_string(p.Y()) + ", " + std::to_string(p.Z()) + ")";
}

// Refuses the elements and nodes it is told to, and counts what it was asked.
class RefusingFilter : public PickFilter {
public:
    explicit RefusingFilter(IDocument* pDocument) : PickFilter(pDocument) {}
    bool AllowElement(const ElementId& id) override { return id != refusedElement; }
    // Looks at the untransformed node, whose id is the same wherever the instance stands. A
    // reference without a node is refused, and an invalid refusedNode refuses nothing, which is
    // the state of a case that doesn't set it.
    bool AllowGraphicsNode(const IGraphicsNodeReference& reference) override {
        const IGraphicsNode* pNode = reference.GetUntransformedIntersectGraphicsNode();
        return pNode && !(refusedNode.IsValid() && pNode->GetGraphicsNodeId() == refusedNode);
    }
    ElementId refusedElement;
    GraphicsNodeId refusedNode;
};

// Each test starts with two walls in a new project. The first runs along X from (0, 0) to (4000,
// 0), 200 thick and 3000 high, so it fills y from -100 to 100. The second runs along Y from (6000,
// 0) to (6000, 4000), 300 thick and 2500 high, so it fills x from 5850 to 6150. The numbers
// expected in the tests follow from these.
class PointPickTest : public fixtures::HostFolderTest {
protected:
    void SetUp() override {
        ResetHost();
        const fixtures::Replay replay =
            fixtures::PlayJournal(L"new-project p\nwall 0 0 4000 0 200 3000\nwall 6000 0 6000 4000 300 2500\n", Path(L""));
        ASSERT_EQ(replay.failedLine, 0) << replay.error;
        m_pDocument = UiDocumentViewUtils::GetCurrentDocument();
        // The tests count on the order of the journal: m_walls[0] is the wall along X and
        // m_walls[1] the one along Y.
        for (IInstance* p : m_pDocument->GetElementsOf<IInstance>()) m_walls.push_back(p);
        ASSERT_EQ(m_walls.size(), 2u);
        m_level = m_pDocument->GetElementsOf<Level_Deprecated>().front()->GetElementId();
    }

    // Picks along the current view's ray through a point. The plan looks straight down, so the x
    // and y of the point choose the ray, and a point at height 0 still meets a top face at 3000.
    OwnerPtr<IPickResult> PickDown(const Vector3d& at, IPickFilter* pFilter, bool faces, bool curves) {
        OwnerPtr<IPointPickContext> opContext = IPointPickContext::Create();
        opContext->SetDocument(m_pDocument);
        opContext->SetModelView(UiDocumentViewUtils::GetCurrentModelView());
        opContext->SetRay(UiViewUtility::WorldPositionToWorldRay(UiDocumentViewUtils::GetCurrentUiView(), at));
        // The tolerance decides the curve cases: a point 5 beside the level's trace at y = 0 hits
        // it, a point 50 beside it does not.
        opContext->SetPickTolerance(10);
        OwnerPtr<IPickTarget> opTarget = IPickTarget::Create();
        // Starting from nothing enabled makes the two flags the whole truth about what can be hit.
        opTarget->DisableAll();
        if (faces) opTarget->EnableFace();
        if (curves) opTarget->EnableCurve();
        opContext->SetPickTarget(std::move(opTarget));
        // The target is handed over, but the filter is passed as a plain pointer and stays the
        // caller's, so it has to live until the pick is done.
        opContext->SetPickFilter(pFilter);
        return IPicker::PickByPoint(opContext.get());
    }

    IDocument* m_pDocument = nullptr;
    std::vector<IInstance*> m_walls;
    ElementId m_level;
};

}  // namespace

TEST_F(PointPickTest, TheViewingRayRunsFromTheCameraSideThroughThePoint) {
    const Ray3d ray = UiViewUtility::WorldPositionToWorldRay(UiDocumentViewUtils::GetCurrentUiView(), Vector3d(5, 6, 7));
    EXPECT_TRUE(Near(ray.direction, Vector3d(0, 0, -1))) << Text(ray.direction);
    // The origin has to lie far above the model, or a pick could start below the top of a tall
    // element and miss it.
    EXPECT_GT(ray.origin.Z(), 1e6);
    // The direction from the origin to the point equals the ray's own, so the point lies on the
    // ray and in front of its origin.
    EXPECT_TRUE(Near((Vector3d(5, 6, 7) - ray.origin).Normalized(), ray.direction));
    EXPECT_GT(UiViewUtility::GetPickTolerance(UiDocumentViewUtils::GetCurrentUiView()), 0);
}

TEST_F(PointPickTest, PicksFindWhatTheRayMeetsNearestFirstAsTheTargetAndFilterAllow) {
    RefusingFilter filter(m_pDocument);
    const ElementId wall = m_walls[0]->GetElementId();
    const ElementId other = m_walls[1]->GetElementId();
    struct Case {
        const char* name;
        Vector3d at;
        bool faces, curves;
        ElementId refusedElement;
        GraphicsNodeId refusedNode;
        bool hideWall;
        Hits hits;  // element and last node id, nearest first
        Vector3d frontPoint;
        // Built from hits, which therefore has to be declared before it. A case that leaves it out
        // expects exactly the hits it lists; the case with 3 lists one.
        size_t count = hits.size();  // more hits than listed: only the first are checked
    };
    // Node 2 is the top face and node 1 the bottom. At (1000, 50) the ray enters the first wall at
    // z = 3000 and leaves at 0, so 2 comes before 1; the upright faces run along the ray and give
    // no hit. On a curve the picked point is the one on the curve: the ray at y = 5 gives (500, 0,
    // 0). Where bottom and trace tie at depth 0, their order is left open.
    const Case cases[] = {
        {"down through the wall: its top, then its bottom", {1000, 50, 0}, true, true, {}, {}, false,
         {{wall, 2}, {wall, 1}}, {1000, 50, 3000}},
        {"beside every wall: nothing", {1000, 500, 0}, true, true, {}, {}, false, {}, {}},
        {"the other wall, lower", {6000, 1000, 0}, true, false, {}, {}, false, {{other, 2}, {other, 1}}, {6000, 1000, 2500}},
        {"on the level's trace, curves only", {500, 5, 0}, false, true, {}, {}, false, {{m_level, 1}}, {500, 0, 0}},
        // The bottom and the trace lie at the same depth.
        {"faces and curves: the top face is nearer than the trace", {500, 5, 0}, true, true, {}, {}, false,
         {{wall, 2}}, {500, 5, 3000}, 3},
        {"a hidden wall is never hit", {500, 5, 0}, true, true, {}, {}, true, {{m_level, 1}}, {500, 0, 0}},
        {"the filter refuses the wall", {500, 5, 0}, true, true, wall, {}, false, {{m_level, 1}}, {500, 0, 0}},
        {"the filter refuses its top face", {1000, 50, 0}, true, false, {}, GraphicsNodeId(2), false, {{wall, 1}},
         {1000, 50, 0}},
    };
    for (const Case& c : cases) {
        // One filter serves every case, so both refusals are set anew each time, also to nothing.
        filter.refusedElement = c.refusedElement;
        filter.refusedNode = c.refusedNode;
        if (c.hideWall) {
            // Hiding is a transaction of its own so that one Undo at the end of the case takes
            // exactly it back.
            OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pDocument, L"hide");
            m_walls[0]->GetStatus()->SetIsVisible(false);
            op->Commit();
        }
        const OwnerPtr<IPickResult> opResult = PickDown(c.at, &filter, c.faces, c.curves);
        Hits hits;
        // Reduces each hit to its element and the last id of its node path; an empty path becomes
        // -1, which none of the cases list.
        for (const IGraphicsNodeReference* p : opResult->GetAll())
            hits.emplace_back(p->GetElementId(), p->GetGraphicsNodeIdPath().empty() ? -1 : p->GetGraphicsNodeIdPath().back().AsInt64());
        // This has to be an ASSERT: the prefix taken next would run past the end if there were
        // fewer hits than listed.
        ASSERT_EQ(hits.size(), c.count) << c.name;
        const Hits first(hits.begin(), hits.begin() + static_cast<std::ptrdiff_t>(c.hits.size()));
        EXPECT_EQ(first, c.hits) << c.name;
        if (!opResult->IsEmpty()) {
            EXPECT_TRUE(Near(opResult->GetFront()->GetPickedPoint(), c.frontPoint))
                << c.name << " " << Text(opResult->GetFront()->GetPickedPoint());
        }
        if (c.hideWall) {
            // If the wall stayed hidden, the later cases would find no face to refuse and fail for
            // the wrong reason.
            ASSERT_TRUE(m_pDocument->Undo()) << c.name;
        }
    }
}

TEST_F(PointPickTest, APickOnAnInstancesBaseGraphicsNamesItsNodesWithWorldPoints) {
    // The second wall runs along +Y: its own X is the world's Y.
    OwnerPtr<IPointPickContext> opContext = IPointPickContext::Create();
    opContext->SetDocument(m_pDocument);
    // x = 6100 is 100 off the second wall's centre line and within its half thickness of 150, so
    // the ray meets top and bottom.
    opContext->SetRay(UiViewUtility::WorldPositionToWorldRay(UiDocumentViewUtils::GetCurrentUiView(), Vector3d(6100, 1000, 0)));
    const OwnerPtr<IPickResult> opBase = Picker::PickByPoint4InstanceBaseGRep(opContext.get());
    const OwnerPtr<IPickResult> opWorld = IPicker::PickByPoint(opContext.get());
    ASSERT_EQ(opBase->GetCount(), 2u);
    ASSERT_EQ(opWorld->GetCount(), 2u);
    // Comparing by index also requires both picks to return their hits in the same order.
    for (size_t i = 0; i < 2; ++i) {
        const IGraphicsNodeReference* pBase = opBase->GetAll()[i];
        const IGraphicsNodeReference* pWorld = opWorld->GetAll()[i];
        EXPECT_EQ(pBase->GetElementId(), pWorld->GetElementId()) << i;
        EXPECT_EQ(pBase->GetGraphicsNodeIdPath(), pWorld->GetGraphicsNodeIdPath()) << i;
        EXPECT_TRUE(Near(pBase->GetPickedPoint(), pWorld->GetPickedPoint())) << i << " " << Text(pBase->GetPickedPoint());
        // The node the base pick carries is in the wall's own coordinates.
        const auto* pFace = pBase->GetUntransformedIntersectGraphicsNode()->QueryObject<IGraphicsBRepFace>();
        ASSERT_NE(pFace, nullptr) << i;
        // The middle of the face is 2000 along a wall 4000 long. In world coordinates its X would
        // be 6000, so this number tells the two systems apart.
        EXPECT_NEAR(pFace->GetPoint(Vector2d(0.5, 0.5)).X(), 2000, 1e-6) << i;
    }
}

// Either pick hands out an instance's piece in the instance's coordinates with its placement,
// which takes it to where it is drawn; a mirrored instance's flip stays with the piece.
TEST_F(PointPickTest, AnInstancesPickedPieceComesWithThePlacementThatDrawsIt) {
    for (const bool mirrored : {false, true}) {
        if (mirrored) {
            OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pDocument, L"mirror");
            // The mirror plane x = 6000 holds the wall's centre line, so the wall stays where it
            // was and the same ray hits it, while its placement now carries a flip. The mirrored
            // pass comes last, so it needn't be undone.
            ASSERT_TRUE(m_walls[1]->Transform(Matrix4d::MakeMirror(Vector3d(6000, 0, 0), Vector3d(1, 0, 0))));
            op->Commit();
        }
        OwnerPtr<IPointPickContext> opContext = IPointPickContext::Create();
        opContext->SetDocument(m_pDocument);
        opContext->SetRay(
            UiViewUtility::WorldPositionToWorldRay(UiDocumentViewUtils::GetCurrentUiView(), Vector3d(6100, 1000, 0)));
        // The braces own both results for as long as the loop runs, and the reference avoids
        // taking an owner out of the list.
        for (const OwnerPtr<IPickResult>& opResult :
             {IPicker::PickByPoint(opContext.get()), Picker::PickByPoint4InstanceBaseGRep(opContext.get())}) {
            ASSERT_FALSE(opResult->IsEmpty()) << mirrored;
            for (const IGraphicsNodeReference* p : opResult->GetAll()) {
                // The element's model shape holds the drawn face in world coordinates; the same id
                // path finds it there, to compare with the picked piece.
                const IGraphicsElementShape* pDrawn = m_pDocument->GetElement(p->GetElementId())->GetElementModelShape();
                const auto* pDrawnFace = pDrawn->FindNodeByIdPath(p->GetGraphicsNodeIdPath())->QueryObject<IGraphicsBRepFace>();
                Coordinate3d placement;
                // Returns the node in the instance's coordinates and writes the placement that
                // belongs to it.
                const IGraphicsNode* pNode = p->GetIntersectGraphicsNode(&placement);
                const auto* pFace = pNode ? pNode->QueryObject<IGraphicsBRepFace>() : nullptr;
                ASSERT_TRUE(pFace && pDrawnFace) << mirrored;
                // The wall starts at (6000, 0), so a zero origin would mean that no placement was
                // written.
                EXPECT_FALSE(placement.GetOrigin().IsZero()) << mirrored << ": the wall's own placement";
                const Matrix4d toWorld = Matrix4d::MakeFromCoordinate(placement);
                // The middle alone would not show a flip, since a mirrored face has the same
                // centre. A corner and a point off the middle do.
                for (const Vector2d& uv : {Vector2d(0, 0), Vector2d(0.5, 0.5), Vector2d(1, 0.25)})
                    EXPECT_TRUE(Near(toWorld.TransformPoint(pFace->GetPoint(uv)), pDrawnFace->GetPoint(uv)))
                        << mirrored << " " << Text(toWorld.TransformPoint(pFace->GetPoint(uv)));
                // A normal is a direction, so it goes through TransformVector, which leaves the
                // placement's origin out.
                EXPECT_TRUE(Near(toWorld.TransformVector(pFace->GetNormal(Vector2d())), pDrawnFace->GetNormal(Vector2d())))
                    << mirrored;
            }
        }
    }
}

TEST_F(PointPickTest, APlaneMadeFromAnInstancesFaceLiesOnTheFaceInTheWorld) {
    const IInstance* pWall = m_walls[1];  // along +Y from (6000, 0), 300 thick
    struct Case {
        const char* name;
        GraphicsNodeId face;
        // Some point of the expected plane, not its expected origin; the test checks that it has
        // no distance from the plane along the normal.
        Vector3d pointOnPlane;
        Vector3d normal;
    };
    // The wall's own Y points to the world's -X, so its outer side lies at 6000 - 150 = 5850. In
    // the wall's coordinates that side is at Y = 150 facing +Y, and the end at X = 4000 facing +X.
    // These two cases therefore fail if the plane is made from the local face; the top looks alike
    // in both systems.
    const Case cases[] = {
        {"its top", ProjectUtils::WallTopFaceId, {6000, 0, 2500}, {0, 0, 1}},
        {"its +Y side, facing -X", ProjectUtils::WallOuterFaceId, {5850, 0, 0}, {-1, 0, 0}},
        {"its end", ProjectUtils::WallEndFaceId, {6000, 4000, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pDocument, L"plane");
        // A base-graphics pick carries the face in the wall's coordinates: the plane must not take it.
        OwnerPtr<IGraphicsNodeReference> opReference = IGraphicsNodeReference::Create(pWall->GetElementId(), {c.face});
        // The reference takes ownership of its node, so it gets a copy and the wall keeps its own.
        opReference->SetIntersectGraphicsNode(pWall->GetBaseGraphicsElementShape()->FindNodeById(c.face)->Clone());
        IReferencePlane* pPlane = IReferencePlane::CreateByGraphicsNodeReference(m_pDocument, *opReference, 0);
        ASSERT_NE(pPlane, nullptr) << c.name;
        EXPECT_EQ(pPlane->GetReferencePlaneType(), 0) << c.name;
        EXPECT_TRUE(Near(pPlane->GetNormal(), c.normal)) << c.name << " " << Text(pPlane->GetNormal());
        EXPECT_NEAR((c.pointOnPlane - pPlane->GetOrigin()).Dot(pPlane->GetNormal()), 0, 1e-6) << c.name;
        EXPECT_EQ(pPlane->GetSourceReference()->GetElementId(), pWall->GetElementId()) << c.name;
        // Takes the plane away again, so each case starts from the same document; pPlane must not
        // be used after this.
        op->Rollback();
    }
}

TEST_F(PointPickTest, TheStateFlagAndThePreviewHelpers) {
    EXPECT_FALSE(m_walls[0]->GetBasicInformation()->GetStateFlag());
    // The flag belongs to one element: the second wall's must stay unset.
    Testing::SetElementStateFlag(m_walls[0]->GetBasicInformation(), true);
    EXPECT_TRUE(m_walls[0]->GetBasicInformation()->GetStateFlag());
    EXPECT_FALSE(m_walls[1]->GetBasicInformation()->GetStateFlag());

    // The interval is measured along the direction from the start point: z runs from 3 to 3 - 1000
    // = -997.
    OwnerPtr<IGraphicsLine> opLine = IGraphicsLine::CreateByParametric(Vector3d(1, 2, 3), Vector3d(0, 0, -1), Intervald(0, 1000));
    ASSERT_TRUE(opLine);
    EXPECT_TRUE(Near(opLine->GetEndPoint(), Vector3d(1, 2, -997)));
    // A direction of length zero gives no line but a null owner.
    EXPECT_FALSE(IGraphicsLine::CreateByParametric(Vector3d(), Vector3d(), Intervald(0, 1)));
    EXPECT_TRUE(opLine->GetGeometry());

    OwnerPtr<IGraphicsNode> opCopy = m_walls[0]->GetElementModelShape()->Clone();
    // Clone returns an owner of the plain node type. The pointer is released and taken over in one
    // expression, so the shape has an owner again at once; the cast holds because a shape was
    // cloned.
    OwnerPtr<IGraphicsElementShape> opShape(static_cast<IGraphicsElementShape*>(opCopy.ReleaseOwnership()));
    // Gives each child a style to lose, so that the cleaner's count of 6 and the invalid ids
    // afterwards mean something.
    for (IGraphicsNode* pNode : opShape->GetChildren()) pNode->SetGraphicsStyleId(ElementId(7));
    // The shape is used up here: its six faces become the children of the group.
    OwnerPtr<IGraphicsNodeGroup> opGroup = GRepUtils::TransferGRepToGGroup(std::move(opShape));
    ASSERT_TRUE(opGroup);
    EXPECT_EQ(opGroup->GetChildCount(), 6u);
    EXPECT_EQ(GStyleAndMaterialCleanerVisitor(m_pDocument, nullptr, 2).Traverse(opGroup.get()), 6);
    for (const IGraphicsNode* pNode : opGroup->GetChildren()) EXPECT_FALSE(pNode->GetGraphicsStyleId().IsValid());
    EXPECT_EQ(opGroup->GetChildren().front()->GetGraphicsNodeProperty(), 0);
    // Starts as a translation, so that finding the identity afterwards shows the call wrote to it.
    Matrix4d transform = Matrix4d::MakeTranslate(Vector3d(1, 0, 0));
    const IGraphicsNode* pTop = GraphicsNodeUtils::GetGraphicsNodeAndTransform(
        m_pDocument, m_walls[0]->GetElementModelShape(), {ProjectUtils::WallTopFaceId}, &transform);
    ASSERT_NE(pTop, nullptr);
    EXPECT_TRUE(pTop->QueryObject<IGraphicsBRepFace>()->IsPlanar());
    EXPECT_TRUE(transform.IsIdentity());
}
