// Model lines and the planes they lie on: the views' work planes, reference planes and their
// types; constraint records, what they refuse and how they go with their elements; all of it kept
// by a save and an open and taken back by rollback and undo.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <typeinfo>

#include "common/FamilyFixtures.h"
#include "common/HostFolderTest.h"
#include "tfam/Constraint.h"
#include "vexa/DocumentManager.h"
#include "vexa/ReferenceElements.h"
#include "vexa/Services.h"
#include "vexa/Snap.h"
#include "vexa/Testing.h"
#include "vexa/Ui.h"
#include "vexa/ZmModelViewUtil.h"

using namespace vexa;
using namespace tfam;

namespace {

// Each test starts from a fresh sample family in `f`, whose ids name its planes, views and level.
// SaveAndReopen replaces f.pDocument, so element pointers taken earlier are invalid after it,
// while ids can be looked up again.
class ModelLineTest : public fixtures::HostFolderTest {
protected:
    void SetUp() override {
        // The base class goes first, so that its setup is in place before a document is made.
        HostFolderTest::SetUp();
        f = fixtures::CreateSampleFamily(L"lines");
    }
    IDocument* Doc() const { return f.pDocument; }
    // The result of GetElement is used without a check, so the id must name an element of the open
    // document.
    IModelView* View(const ElementId& id) const { return Doc()->GetElement(id)->QueryObject<IModelView>(); }
    // Runs the work in a transaction of that name and commits it.
    bool Committed(const std::wstring& name, const std::function<bool()>& work) {
        // When the work returns false, the transaction is released without a commit, which takes
        // its changes back. The work must therefore return true for anything that is meant to
        // stay, even if it has nothing to report.
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(Doc(), name);
        if (!op || !work()) return false;
        return op->Commit();
    }
    IDocument* SaveAndReopen() {
        const std::wstring path = Path(L"lines.fmx");
        EXPECT_TRUE(fixtures::SaveFamily(Doc(), path));
        // Taken while the document is still open, for comparing with the text after the open.
        m_savedXml = Doc()->GetModelDataXml();
        IDocumentManager::Get()->CloseDocument(Doc());
        DocumentOpenError error;
        // If the open fails, f.pDocument becomes null. Callers therefore assert on the result
        // before they use Doc() again.
        f.pDocument = IDocumentManager::Get()->OpenDocument(path, DocumentLoadOptions(), error, nullptr);
        return f.pDocument;
    }
    size_t CountOf(const std::wstring& kind) const { return Doc()->GetElementsByKind(kind).size(); }

    fixtures::SampleFamily f;
    // The model data as the last SaveAndReopen saved it.
    std::string m_savedXml;
};

std::string Text(const Vector3d& p) {
    return "(" + std::to_string(p.X()) + ", " + std::to_string(p.Y()) + ", " + std::to_string(p.Z()) + ")";
}

void ExpectNear(const Vector3d& actual, const Vector3d& expected, const std::string& what) {
    // The small tolerance is there for points computed through sines and cosines, such as the end
    // of an arc at a quarter turn, which need not be exact.
    EXPECT_TRUE(Vector3dUtils::IsEqual(actual, expected, 1e-9)) << what << ": " << Text(actual) << " instead of " << Text(expected);
}

// The points of an element's graphics under the ids the kind gives them.
std::vector<std::pair<int64_t, Vector3d>> PointNodes(const IElement* pElement) {
    std::vector<std::pair<int64_t, Vector3d>> points;
    const IGraphicsElementShape* pShape = pElement->GetElementModelShape();
    // An element without a model shape gives an empty list, so the callers' checks of the size
    // fail cleanly.
    if (!pShape) return points;
    // The points stay in the order in which the shape gives them, and the tests compare them by
    // index.
    for (const IGraphicsPoint* pPoint : pShape->CollectNodesOf<IGraphicsPoint>())
        points.push_back({pPoint->GetGraphicsNodeId().AsInt64(), pPoint->GetPosition()});
    return points;
}

TEST_F(ModelLineTest, LinesLieOnTheirPlaneOrFreeAndCarryFixedNodeIds) {
    // The plane "中心(左/右)": origin 0, normal X, direction Y, so plane (u, v) is world (0, u, v).
    struct Case {
        const char* name;
        std::function<IModelLine*()> create;
        Vector3d start, end;
        bool hasCenter;
        Vector3d center;
    };
    // The curves are made inside functions, because an element has to be created within a
    // transaction and the table is filled before one is open.
    const Case cases[] = {
        {"line on a plane",
         [&] { return IModelLine::Create(Doc(), f.plane, ILine2d::Create(Vector2d(1, 2), Vector2d(4, 6)), 0); },
         {0, 1, 2}, {0, 4, 6}, false, {}},
        {"arc on a plane",
         [&] {
             // Radius 5 from angle 0 to a quarter turn runs in the plane from (5, 0) to (0, 5).
             // With u along Y and v along Z that is (0, 5, 0) to (0, 0, 5) in the world.
             return IModelLine::Create(Doc(), f.plane, IArc2d::Create(Vector2d(0, 0), 5, 0, Constants::MATH_PI / 2, true),
                                       0);
         },
         {0, 5, 0}, {0, 0, 5}, true, {0, 0, 0}},
        {"line on the plan view's work plane",
         [&] {
             // The plan has no work plane of its own yet, so this id is the view's own. The line
             // must accept it as a plane, and (u, v) becomes (u, v, 0).
             return IModelLine::Create(Doc(), View(f.plan)->GetWorkPlaneId(),
                                       ILine2d::Create(Vector2d(1, 1), Vector2d(2, 3)), 0);
         },
         {1, 1, 0}, {2, 3, 0}, false, {}},
        {"free arc",
         [&] { return IModelLine::Create(Doc(), IArc3d::Create(Vector3d(1, 0, 0), Vector3d(-1, 0, 0), Vector3d(0, 0, 1)), 0); },
         {1, 0, 0}, {-1, 0, 0}, true, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        IModelLine* pLine = nullptr;
        // The assignment hands the new line out of the lambda, and the comparison makes a refused
        // creation fail the transaction. The pointer stays usable after the commit, as the
        // document remains open.
        ASSERT_TRUE(Committed(L"绘制直线模型线", [&] { return (pLine = c.create()) != nullptr; })) << c.name;
        EXPECT_EQ(pLine->GetOwnerElement(), pLine) << c.name;
        EXPECT_EQ(pLine->GetOwnerElement()->GetBasicInformation()->GetElementId(), pLine->GetElementId()) << c.name;
        EXPECT_EQ(pLine->GetCategoryUid(), BuiltInCategoryUniIdentities::BICU_MODEL_LINE) << c.name;
        const IGraphicsElementShape* pShape = pLine->GetElementModelShape();
        ASSERT_NE(pShape, nullptr) << c.name;
        EXPECT_EQ(pShape->GetElementId(), pLine->GetElementId()) << c.name;
        EXPECT_NE(pShape->FindNodeById(IModelLine::GetGraphicsNodeId()), nullptr) << c.name;
        // Point node 2 is the start and 3 the end; 4 is the centre, which only the curved cases
        // have. Constraints and saved files refer to nodes by id, so these numbers must not
        // change.
        std::vector<std::pair<int64_t, Vector3d>> expected = {{2, c.start}, {3, c.end}};
        if (c.hasCenter) expected.push_back({4, c.center});
        const auto points = PointNodes(pLine);
        // Fatal, because the loop below indexes both lists. A straight line that gained a centre
        // point would be caught here as well.
        ASSERT_EQ(points.size(), expected.size()) << c.name;
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_EQ(points[i].first, expected[i].first) << c.name;
            ExpectNear(points[i].second, expected[i].second, c.name);
        }
    }
}

TEST_F(ModelLineTest, CreationRefusesWhatMakesNoLine) {
    struct Case {
        const char* name;
        std::function<IModelLine*()> create;
    };
    // Each case spoils one argument and leaves the others usable, so a null result can be put down
    // to that argument. f.type is an id of an existing element that is no plane.
    const Case cases[] = {
        {"no document", [&] { return IModelLine::Create(nullptr, f.plane, ILine2d::Create({0, 0}, {1, 0}), 0); }},
        {"no curve", [&] { return IModelLine::Create(Doc(), f.plane, OwnerPtr<ICurve2d>(), 0); }},
        {"a plane id of no element", [&] { return IModelLine::Create(Doc(), ElementId(99), ILine2d::Create({0, 0}, {1, 0}), 0); }},
        {"a plane id of a type", [&] { return IModelLine::Create(Doc(), f.type, ILine2d::Create({0, 0}, {1, 0}), 0); }},
        {"an invalid plane id", [&] { return IModelLine::Create(Doc(), ElementId(), ILine2d::Create({0, 0}, {1, 0}), 0); }},
        {"no free curve", [&] { return IModelLine::Create(Doc(), OwnerPtr<ICurve3d>(), 0); }},
    };
    const std::string before = Doc()->GetModelDataXml();
    for (const Case& c : cases) {
        // The transaction is committed and not rolled back, so an element half made before the
        // refusal would stay in the document and show in the model data.
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(Doc(), L"refused");
        EXPECT_EQ(c.create(), nullptr) << c.name;
        op->Commit();
        EXPECT_EQ(Doc()->GetModelDataXml(), before) << c.name;
    }
}

TEST_F(ModelLineTest, RollbackLeavesNothingAndUndoRedoTakeTheLineAndItsConstraints) {
    const std::string before = Doc()->GetModelDataXml();
    {
        // Neither Commit nor Rollback is called. The end of the block releases the transaction,
        // and that alone has to take the line back.
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(Doc(), L"released");
        ASSERT_NE(IModelLine::Create(Doc(), f.plane, ILine2d::Create({0, 0}, {1, 0}), 0), nullptr);
    }
    EXPECT_EQ(Doc()->GetModelDataXml(), before) << "a transaction released without commit";

    ElementId a, b;
    // Both lines and their constraint are made in one transaction, so a single undo has to remove
    // all three, and a single redo has to bring them back.
    ASSERT_TRUE(Committed(L"绘制矩形模型线", [&] {
        a = IModelLine::Create(Doc(), f.plane, ILine2d::Create({0, 0}, {1, 0}), 0)->GetElementId();
        b = IModelLine::Create(Doc(), f.plane, ILine2d::Create({1, 0}, {1, 1}), 0)->GetElementId();
        // Line a ends at (1, 0), where b starts, so the constraint ties two points that already
        // meet.
        return ConstraintUtility::AddCoincidentConstraintOutOfSketch(Doc(), Coordinate3d(), a, EDRT_EndPoint,
                                                                     IModelLine::GetGraphicsNodeId(), b, EDRT_StartPoint,
                                                                     IModelLine::GetGraphicsNodeId()) != nullptr;
    }));
    const std::string drawn = Doc()->GetModelDataXml();
    EXPECT_EQ(Doc()->GetUndoStepNames().back(), L"绘制矩形模型线");
    ASSERT_TRUE(Doc()->Undo());
    EXPECT_EQ(Doc()->GetModelDataXml(), before);
    ASSERT_TRUE(Doc()->Redo());
    // The full text is compared, so the redone elements must come back with the same ids and not
    // merely with the same shapes.
    EXPECT_EQ(Doc()->GetModelDataXml(), drawn);
    EXPECT_EQ(CountOf(L"ModelLine"), 2u);
    EXPECT_EQ(CountOf(L"FamConstraint"), 1u);
}

TEST_F(ModelLineTest, SaveAndOpenKeepLinesConstraintsAndNodeIds) {
    ElementId onPlane, free, reference;
    ASSERT_TRUE(Committed(L"lines", [&] {
        // A radius of 1.0 / 3 has no short decimal form, so the arc also tests that its numbers
        // survive being written as text.
        onPlane = IModelLine::Create(Doc(), f.plane, IArc2d::Create(Vector2d(0.1, 0.2), 1.0 / 3, 0.5, 2.5, false), 0)
                      ->GetElementId();
        free = IModelLine::Create(Doc(), IEllipse3d::Create(Vector3d(1, 2, 3), Vector3d(0, 1, 1), Vector3d(1, 0, 0), 3,
                                                            1, 0, 2, true),
                                  0)
                   ->GetElementId();
        ReferenceLine* pReference =
            ReferenceLine::Create(Doc(), f.plane, IArc2d::Create(Vector2d(0, 0), Vector2d(2, 0), Vector2d(0, 2), true));
        reference = pReference->GetElementId();
        OwnerPtr<IGraphicsNodeReference> opFirst =
            IGraphicsNodeReference::Create(onPlane, GraphicsNodeIdPath{IModelLine::GetGraphicsNodeId()}, GNRT_CenterPoint);
        OwnerPtr<IGraphicsNodeReference> opSecond = IGraphicsNodeReference::Create(f.plane);
        // The && stops at the first failure, and Committed then gives up the whole transaction.
        // The order matters too: the alignment is made before the coincidence, and the checks
        // after the open look for them at indexes 0 and 1.
        return pReference->LockToPlane(f.level) &&
               ConstraintUtility::AddGeometryConstraint(Doc(), ECT_Alignment, opFirst.get(), opSecond.get(), ElementId(),
                                                        ElementId(), Coordinate3d(Vector3d(0, 0, 5), Vector3d(0, 1, 0),
                                                                                  Vector3d(0, 0, 1))) &&
               ConstraintUtility::AddCoincidentConstraintOutOfSketch(Doc(), Coordinate3d(), free, EDRT_EndPoint,
                                                                     IModelLine::GetGraphicsNodeId(), reference,
                                                                     EDRT_StartPoint, ReferenceLine::GetGraphicsNodeId());
    }));
    // Collected before the save, because SaveAndReopen closes the document that these elements
    // belong to.
    std::vector<std::vector<std::pair<int64_t, Vector3d>>> points;
    for (const ElementId& id : {onPlane, free, reference}) points.push_back(PointNodes(Doc()->GetElement(id)));

    ASSERT_NE(SaveAndReopen(), nullptr);
    // Opening must not change or add anything: the text of the opened document is that of the
    // saved one.
    EXPECT_EQ(Doc()->GetModelDataXml(), m_savedXml);
    size_t i = 0;
    for (const ElementId& id : {onPlane, free, reference}) {
        // Looked up again by id in the new document. The i counter keeps step with the list of
        // points taken before.
        const auto again = PointNodes(Doc()->GetElement(id));
        ASSERT_EQ(again.size(), points[i].size()) << "element " << id.AsInt64();
        for (size_t k = 0; k < again.size(); ++k) {
            EXPECT_EQ(again[k].first, points[i][k].first) << "element " << id.AsInt64();
            ExpectNear(again[k].second, points[i][k].second, "element " + std::to_string(id.AsInt64()));
        }
        ++i;
    }
    const auto constraints = Doc()->GetElementsOf<FamConstraint>();
    ASSERT_EQ(constraints.size(), 2u);
    EXPECT_EQ(constraints[0]->GetConstraintType(), ECT_Alignment);
    EXPECT_EQ(constraints[0]->GetCoordinate().GetOrigin(), Vector3d(0, 0, 5));
    // The ends of the coincidence must come back in the order given, with the free curve first,
    // and each with its point type and node path.
    const auto refs = constraints[1]->GetReferenceObjects();
    ASSERT_EQ(refs.size(), 2u);
    EXPECT_EQ(refs[0]->GetElementId(), free);
    EXPECT_EQ(refs[0]->GetGraphicsNodeReferenceType(), EDRT_EndPoint);
    EXPECT_EQ(refs[1]->GetElementId(), reference);
    EXPECT_EQ(refs[1]->GetGraphicsNodeIdPath(), GraphicsNodeIdPath{ReferenceLine::GetGraphicsNodeId()});
    EXPECT_EQ(Doc()->GetElement(reference)->QueryObject<ReferenceLine>()->GetLockedPlaneId(), f.level);
}

TEST_F(ModelLineTest, ALineFollowsItsPlaneAndTheWorkPlaneFollowsItsReferencePlane) {
    // The view pointer is used across several commits, which works because the document is not
    // closed in between.
    IModelView* pPlan = View(f.plan);
    ElementId line;
    ASSERT_TRUE(Committed(L"work plane", [&] {
        line = IModelLine::Create(Doc(), f.plane, ILine2d::Create({0, 0}, {1, 0}), 0)->GetElementId();
        return ZmModelViewUtil::SetReferencePlaneIdOfWorkPlane(pPlan, f.plane);
    }));
    ASSERT_TRUE(Committed(L"move", [&] {
        // Only the plane is changed here. The line and the work plane have to follow through the
        // commit, without being touched by the test.
        Doc()->GetElement(f.plane)->QueryObject<IReferencePlane>()->SetOrigin(Vector3d(250, 0, 0));
        return true;
    }));
    ExpectNear(ZmModelViewUtil::GetWorkPlaneCoordinate(pPlan).GetOrigin(), Vector3d(250, 0, 0), "work plane");
    const auto points = PointNodes(Doc()->GetElement(line));
    ASSERT_EQ(points.size(), 2u);
    ExpectNear(points[0].second, Vector3d(250, 0, 0), "line start");
    // In the plane the line ends at (1, 0). The u axis is world Y and the origin is now at X =
    // 250, which gives (250, 1, 0).
    ExpectNear(points[1].second, Vector3d(250, 1, 0), "line end");

    // A deleted plane leaves the work plane where the plane was when it was chosen.
    ASSERT_TRUE(Committed(L"删除", [&] { return Doc()->DeleteElement(f.plane); }));
    // The plane was chosen at X = 0 and moved to 250 later. After the deletion the origin is
    // expected at 0 again, not at 250, and the normal stays along X.
    EXPECT_EQ(ZmModelViewUtil::GetReferencePlaneIdOfWorkPlane(pPlan), ElementId());
    ExpectNear(ZmModelViewUtil::GetWorkPlaneCoordinate(pPlan).GetOrigin(), Vector3d(0, 0, 0), "without the plane");
    ExpectNear(ZmModelViewUtil::GetWorkPlaneCoordinate(pPlan).GetZ(), Vector3d(1, 0, 0), "without the plane");
}

TEST_F(ModelLineTest, TheWorkPlaneOfAViewAnswersItsQuestions) {
    struct Answers {
        bool ownElement;  // GetWorkPlaneId names a WorkPlane, not the view
        ElementId referencePlane;
        std::wstring name;
        Vector3d origin, normal;
    };
    struct Case {
        const char* name;
        ElementId view;
        std::function<bool(IModelView*)> change;  // in a transaction; null for none
        Answers answers;
    };
    // The ids in the table come from the family made in SetUp, yet each case runs on a new one.
    // That works only because CreateSampleFamily gives the same ids each time. The lambdas capture
    // by reference and read `f` when they are called.
    const Case cases[] = {
        {"plan as made", f.plan, nullptr, {false, ElementId(), L"", {0, 0, 0}, {0, 0, 1}}},
        {"elevation as made", f.front, nullptr, {false, ElementId(), L"", {0, 0, 0}, {0, -1, 0}}},
        {"plan on a reference plane", f.plan,
         [&](IModelView* p) { return ZmModelViewUtil::SetReferencePlaneIdOfWorkPlane(p, f.plane); },
         {true, f.plane, L"中心(左/右)", {0, 0, 0}, {1, 0, 0}}},
        {"3D view on a plane of its own", f.view3d,
         [&](IModelView* p) {
             // The plane gets no bounds, as a work plane has none; the check of the U range below
             // expects infinity in every case.
             const Intervald all(Constants::MATH_NEGINFINITY, Constants::MATH_INFINITY);
             // The axes are Y and Z, and their cross product is X, which is the normal expected
             // for this case.
             return p->SetWorkPlane(IPlane::Create({0, 0, 300}, {0, 1, 0}, {0, 0, 1}, all, all)) &&
                    ZmModelViewUtil::SetWorkPlaneName(p, L"标高 : 顶");
         },
         {true, ElementId(), L"标高 : 顶", {0, 0, 300}, {1, 0, 0}}},
        {"a reference plane, then a plane of its own", f.plan,
         [&](IModelView* p) {
             const Intervald all(Constants::MATH_NEGINFINITY, Constants::MATH_INFINITY);
             // Setting a plane of its own drops the link to the reference plane, so the expected
             // id is invalid, but the name taken from that plane stays. The origin and normal are
             // those of the second call.
             return ZmModelViewUtil::SetReferencePlaneIdOfWorkPlane(p, f.plane) &&
                    p->SetWorkPlane(IPlane::Create({0, 0, 7}, {1, 0, 0}, {0, 1, 0}, all, all));
         },
         {true, ElementId(), L"中心(左/右)", {0, 0, 7}, {0, 0, 1}}},
    };
    for (const Case& c : cases) {
        // Without a new host and family, the work plane set by one case would be the starting
        // point of the next.
        ResetHost();
        f = fixtures::CreateSampleFamily(L"planes");
        // Fetched again in each case, since the views of the family before are gone.
        IModelView* pView = View(c.view);
        if (c.change) {
            ASSERT_TRUE(Committed(L"修改工作平面", [&] { return c.change(pView); })) << c.name;
        }
        const ElementId workPlaneId = pView->GetWorkPlaneId();
        const IElement* pWorkPlane = Doc()->GetElement(workPlaneId);
        // A view without a work plane of its own answers with its own id, so the lookup must find
        // an element in that case too.
        ASSERT_NE(pWorkPlane, nullptr) << c.name;
        EXPECT_EQ(pWorkPlane->QueryObject<WorkPlane>() != nullptr, c.answers.ownElement) << c.name;
        EXPECT_EQ(ZmModelViewUtil::GetReferencePlaneIdOfWorkPlane(pView), c.answers.referencePlane) << c.name;
        EXPECT_EQ(ZmModelViewUtil::GetWorkPlaneName(pView), c.answers.name) << c.name;
        const Coordinate3d cs = ZmModelViewUtil::GetWorkPlaneCoordinate(pView);
        ExpectNear(cs.GetOrigin(), c.answers.origin, c.name);
        ExpectNear(cs.GetZ(), c.answers.normal, c.name);
        // The plane element and the view's plane give the same coordinates.
        const Coordinate3d byId = UiPlatformUtils::GetPlaneCoordinate3d(Doc(), workPlaneId);
        ExpectNear(byId.GetOrigin(), c.answers.origin, c.name);
        OwnerPtr<IPlane> opPlane = pView->GetWorkPlane();
        ASSERT_TRUE(opPlane) << c.name;
        ExpectNear(opPlane->GetNormal(), c.answers.normal, c.name);
        EXPECT_TRUE(std::isinf(opPlane->GetURange().GetMax())) << c.name;
        // The cases as made have no step of their own to take back; Undo there would reach into
        // the making of the family.
        if (!c.change) continue;
        // One undo step takes the change back.
        ASSERT_TRUE(Doc()->Undo()) << c.name;
        EXPECT_EQ(ZmModelViewUtil::GetWorkPlaneName(pView), L"") << c.name;
        // Back to the state as made: the view's own id stands for its work plane again, and the
        // name is empty.
        EXPECT_EQ(pView->GetWorkPlaneId(), pView->GetElementId()) << c.name;
    }
}

TEST_F(ModelLineTest, ReferencePlanesHaveATypeAndAPlane) {
    IReferencePlane* pPlane = Doc()->GetElement(f.plane)->QueryObject<IReferencePlane>();
    EXPECT_EQ(pPlane->GetReferencePlaneType(), RPT_Normal) << "a plane written before types were kept";
    struct Case {
        int type;
        bool taken;
    };
    // Types 1 to 3 are taken, while 4 and -1 are refused by returning false. The last accepted
    // value, 2, is the one that must be read back and saved.
    const Case cases[] = {{1, true}, {3, true}, {4, false}, {-1, false}, {2, true}};
    ASSERT_TRUE(Committed(L"types", [&] {
        for (const Case& c : cases) EXPECT_EQ(pPlane->SetReferencePlaneType(c.type), c.taken) << c.type;
        return true;
    }));
    EXPECT_EQ(pPlane->GetReferencePlaneType(), 2);
    OwnerPtr<IPlane> opPlane = pPlane->GetPlane();
    ASSERT_TRUE(opPlane);
    ExpectNear(opPlane->GetNormal(), Vector3d(1, 0, 0), "normal");
    ExpectNear(opPlane->GetDirectionU(), Vector3d(0, 1, 0), "U");
    // pPlane belongs to the closed document from here on, so the plane is looked up again by its
    // id.
    ASSERT_NE(SaveAndReopen(), nullptr);
    EXPECT_EQ(Doc()->GetElement(f.plane)->QueryObject<IReferencePlane>()->GetReferencePlaneType(), 2);
}

TEST_F(ModelLineTest, APlaneOfOddDirectionsStillGivesCoordinates) {
    struct Case {
        const char* name;
        Vector3d normal, direction;
        Vector3d x, z;
    };
    // The normal (0, 0, 2) is brought to length 1. The direction (1, 0, 1) loses its part along
    // the normal and becomes (1, 0, 0). When nothing of the direction is left, an axis in the
    // plane steps in: X for a normal along Z, Y for one along X. Without a normal the result is
    // the world's X and Z, and the given direction is not used.
    const Case cases[] = {
        {"as made", {1, 0, 0}, {0, 1, 0}, {0, 1, 0}, {1, 0, 0}},
        {"a direction off the plane", {0, 0, 2}, {1, 0, 1}, {1, 0, 0}, {0, 0, 1}},
        {"a direction along the normal", {0, 0, 1}, {0, 0, -3}, {1, 0, 0}, {0, 0, 1}},
        {"no direction", {1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {1, 0, 0}},
        {"no normal", {0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
    };
    IReferencePlane* pPlane = Doc()->GetElement(f.plane)->QueryObject<IReferencePlane>();
    for (const Case& c : cases) {
        // The normal and the direction are set in one transaction, so no commit sees the normal of
        // one case with the direction of another.
        ASSERT_TRUE(Committed(L"plane", [&] {
            pPlane->SetNormal(c.normal);
            pPlane->SetDirection(c.direction);
            return true;
        }));
        const Coordinate3d cs = UiPlatformUtils::GetPlaneCoordinate3d(Doc(), f.plane);
        ExpectNear(cs.GetX(), c.x, c.name);
        ExpectNear(cs.GetZ(), c.z, c.name);
        // Dividing by a zero length would give NaN. The table states no Y, so this is where such a
        // slip would show.
        EXPECT_TRUE(std::isfinite(cs.GetY().Length())) << c.name;
    }
}

TEST_F(ModelLineTest, RectangleCornersLieOnTheWorkPlane) {
    struct Case {
        const char* name;
        ElementId view;
        Vector3d first, second;
        bool ok;
        std::vector<Vector3d> corners;
    };
    // Both points are first dropped onto the work plane. In the plan (0, 0, 5) and (2, 1, -3) lose
    // their Z, which leaves a 2 by 1 rectangle; in the front elevation Y is lost instead. The
    // corners start at the first point and run along the horizontal side first. Points that then
    // share a coordinate, such as x = 1 twice, span no rectangle.
    const Case cases[] = {
        {"plan", f.plan, {0, 0, 5}, {2, 1, -3}, true, {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}}},
        {"front elevation", f.front, {0, 4, 0}, {-2, 9, 3}, true, {{0, 0, 0}, {-2, 0, 0}, {-2, 0, 3}, {0, 0, 3}}},
        {"no width", f.plan, {1, 0, 0}, {1, 5, 0}, false, {}},
        {"no height", f.plan, {0, 2, 0}, {5, 2, 9}, false, {}},
    };
    for (const Case& c : cases) {
        std::vector<Vector3d> corners;
        EXPECT_EQ(UiPlatformUtils::GetRectCorners(View(c.view), c.first, c.second, corners), c.ok) << c.name;
        // On a refusal the expected list is empty, so this also checks that no corners are handed
        // out with a false result.
        ASSERT_EQ(corners.size(), c.corners.size()) << c.name;
        for (size_t i = 0; i < corners.size(); ++i) ExpectNear(corners[i], c.corners[i], c.name);
    }
    std::vector<Vector3d> corners;
    // Without a view there is no work plane to project on, so the call must answer false.
    EXPECT_FALSE(UiPlatformUtils::GetRectCorners(nullptr, {0, 0, 0}, {1, 1, 0}, corners));
}

TEST_F(ModelLineTest, ConstraintsRefuseWhatTheyCannotTie) {
    ElementId line;
    ASSERT_TRUE(Committed(L"line", [&] {
        line = IModelLine::Create(Doc(), f.plane, ILine2d::Create({0, 0}, {1, 0}), 0)->GetElementId();
        return true;
    }));
    // opEnd and opPlane are good references. The others each have one fault: an element that does
    // not exist, a node the line does not have, or a point type that is out of range.
    OwnerPtr<IGraphicsNodeReference> opEnd =
        IGraphicsNodeReference::Create(line, GraphicsNodeIdPath{IModelLine::GetGraphicsNodeId()}, GNRT_EndPoint);
    OwnerPtr<IGraphicsNodeReference> opPlane = IGraphicsNodeReference::Create(f.plane);
    OwnerPtr<IGraphicsNodeReference> opMissing = IGraphicsNodeReference::Create(ElementId(77));
    OwnerPtr<IGraphicsNodeReference> opNoNode =
        IGraphicsNodeReference::Create(line, GraphicsNodeIdPath{GraphicsNodeId(9)}, GNRT_Node);
    OwnerPtr<IGraphicsNodeReference> opBadPoint =
        IGraphicsNodeReference::Create(line, GraphicsNodeIdPath{IModelLine::GetGraphicsNodeId()}, 7);
    struct Case {
        const char* name;
        int type;
        const IGraphicsNodeReference* pFirst;
        const IGraphicsNodeReference* pSecond;
        ElementId sketch;
        const wchar_t* warning;
    };
    // Each case has its own warning text, so the test proves that the call refused for the
    // expected reason and did not trip over something else first.
    const Case cases[] = {
        {"a missing element", ECT_Alignment, opEnd.get(), opMissing.get(), ElementId(), L"约束的参照对象不存在"},
        {"no reference", ECT_Coincident, opEnd.get(), nullptr, ElementId(), L"约束的参照对象无效"},
        {"a node the element lacks", ECT_Parallel, opNoNode.get(), opEnd.get(), ElementId(), L"约束参照的图形节点不存在"},
        {"a point type of none", ECT_Coincident, opBadPoint.get(), opEnd.get(), ElementId(), L"约束参照的点类型无效"},
        {"an unknown type", 6, opEnd.get(), opPlane.get(), ElementId(), L"约束类型无效"},
        {"a missing sketch", ECT_Alignment, opEnd.get(), opPlane.get(), ElementId(55), L"约束所在的草图或草图平面不存在"},
    };
    const std::string before = Doc()->GetModelDataXml();
    for (const Case& c : cases) {
        // Cleared so that the warnings read below can only come from this case.
        DebugMessageMgr::GetDebugMessageMgr()->Clear();
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(Doc(), L"refused");
        EXPECT_EQ(ConstraintUtility::AddGeometryConstraint(Doc(), c.type, c.pFirst, c.pSecond, ElementId(), c.sketch,
                                                           Coordinate3d()),
                  nullptr)
            << c.name;
        // Committed and not rolled back, so that anything left behind by the refused call would
        // show in the model data.
        op->Commit();
        EXPECT_EQ(Doc()->GetModelDataXml(), before) << c.name;
        const auto warnings = DebugMessageMgr::GetDebugMessageMgr()->GetMessageTexts();
        ASSERT_FALSE(warnings.empty()) << c.name;
        EXPECT_EQ(warnings.back(), c.warning) << c.name;
    }
    // This form takes element ids and not references, and it must refuse a missing second element
    // just the same.
    EXPECT_EQ(ConstraintUtility::AddCoincidentConstraintOutOfSketch(Doc(), Coordinate3d(), line, EDRT_EndPoint,
                                                                    IModelLine::GetGraphicsNodeId(), ElementId(40),
                                                                    EDRT_StartPoint, IModelLine::GetGraphicsNodeId()),
              nullptr);
}

TEST_F(ModelLineTest, DeletingAnElementDeletesItsConstraintsAndUndoBringsThemBack) {
    // The lines form a chain: a meets b at (1, 0), and b meets c at (1, 1). a and c are tied only
    // by being parallel, so deleting b must take the two coincidences and leave the third
    // constraint.
    ElementId a, b, c;
    ASSERT_TRUE(Committed(L"lines", [&] {
        a = IModelLine::Create(Doc(), f.plane, ILine2d::Create({0, 0}, {1, 0}), 0)->GetElementId();
        b = IModelLine::Create(Doc(), f.plane, ILine2d::Create({1, 0}, {1, 1}), 0)->GetElementId();
        c = IModelLine::Create(Doc(), f.plane, ILine2d::Create({1, 1}, {0, 1}), 0)->GetElementId();
        const GraphicsNodeId node = IModelLine::GetGraphicsNodeId();
        OwnerPtr<IGraphicsNodeReference> opA = IGraphicsNodeReference::Create(a, node, GNRT_Node);
        OwnerPtr<IGraphicsNodeReference> opC = IGraphicsNodeReference::Create(c, node, GNRT_Node);
        return ConstraintUtility::AddCoincidentConstraintOutOfSketch(Doc(), Coordinate3d(), a, EDRT_EndPoint, node, b,
                                                                     EDRT_StartPoint, node) &&
               ConstraintUtility::AddCoincidentConstraintOutOfSketch(Doc(), Coordinate3d(), b, EDRT_EndPoint, node, c,
                                                                     EDRT_StartPoint, node) &&
               ConstraintUtility::AddGeometryConstraint(Doc(), ECT_Parallel, opA.get(), opC.get(), ElementId(),
                                                        ElementId(), Coordinate3d());
    }));
    ASSERT_EQ(CountOf(L"FamConstraint"), 3u);
    // Line b is the second end of one coincidence and the first end of the other, so the lookup
    // must search both sides.
    EXPECT_EQ(ConstraintUtility::GetConstraintsOfElement(Doc(), b).size(), 2u);
    const std::string drawn = Doc()->GetModelDataXml();

    ASSERT_TRUE(Committed(L"删除", [&] { return Doc()->DeleteElement(b); }));
    EXPECT_EQ(CountOf(L"ModelLine"), 2u);
    const auto left = Doc()->GetElementsOf<FamConstraint>();
    ASSERT_EQ(left.size(), 1u) << "the two coincidences on the deleted line go with it";
    EXPECT_EQ(left[0]->GetConstraintType(), ECT_Parallel);
    ASSERT_TRUE(Doc()->Undo());
    // One undo brings back the line and both constraints together, in the same text as before the
    // deletion.
    EXPECT_EQ(Doc()->GetModelDataXml(), drawn);

    // A deleted plane takes the alignments to it; the lines on it stay.
    ASSERT_TRUE(Committed(L"align", [&] {
        // The ids still hold after the undo, so a can be used again for a new constraint, this
        // time to the level.
        OwnerPtr<IGraphicsNodeReference> opEnd =
            IGraphicsNodeReference::Create(a, GraphicsNodeIdPath{IModelLine::GetGraphicsNodeId()}, GNRT_StartPoint);
        OwnerPtr<IGraphicsNodeReference> opPlane = IGraphicsNodeReference::Create(f.level);
        return ConstraintUtility::AddGeometryConstraint(Doc(), ECT_Alignment, opEnd.get(), opPlane.get(), ElementId(),
                                                        ElementId(), Coordinate3d()) != nullptr;
    }));
    ASSERT_TRUE(Committed(L"删除", [&] { return Doc()->DeleteElement(f.level); }));
    // There were three constraints, and the alignment made the fourth. Deleting the level takes
    // just that one, so three are left.
    EXPECT_EQ(CountOf(L"FamConstraint"), 3u);
    EXPECT_EQ(CountOf(L"ModelLine"), 3u);
}

TEST_F(ModelLineTest, SnapConstraintsTieAnEndToWhatTheSnapHit) {
    ElementId line, other, second;
    ASSERT_TRUE(Committed(L"lines", [&] {
        line = IModelLine::Create(Doc(), f.plane, ILine2d::Create({0, 0}, {1, 0}), 0)->GetElementId();
        other = IModelLine::Create(Doc(), f.plane, ILine2d::Create({1, 0}, {1, 1}), 0)->GetElementId();
        IReferencePlane* pSecond = fixtures::Add<IReferencePlane>(Doc(), L"前");
        // The normal along Y makes this plane cross the sample plane, whose normal is X, for the
        // case of two planes.
        pSecond->SetNormal(Vector3d(0, 1, 0));
        second = pSecond->GetElementId();
        return true;
    }));
    auto snap = [](int type, std::vector<OwnerPtr<IGraphicsNodeReference>> refs) {
        return ISnap::Create(type, Vector3d(), std::move(refs));
    };
    // Filled with push_back and move, because a braced list would copy the pointers. A null second
    // reference is left out, so a snap to one thing carries one reference.
    auto refs = [](OwnerPtr<IGraphicsNodeReference> a, OwnerPtr<IGraphicsNodeReference> b = nullptr) {
        std::vector<OwnerPtr<IGraphicsNodeReference>> v;
        v.push_back(std::move(a));
        if (b) v.push_back(std::move(b));
        return v;
    };
    const GraphicsNodeIdPath curve{IModelLine::GetGraphicsNodeId()};
    struct Case {
        const char* name;
        OwnerPtr<ISnap> opSnap;
        int end;
        bool made;
        std::vector<int> types;  // of the constraints made
    };
    // Two planes give two alignments. If one of them is missing, the call must make none at all,
    // not just the one for the good plane. The case of the centre uses a sound snap, so its
    // refusal is due to the end alone.
    Case cases[] = {
        {"an end point", snap(ST_EndPoint, refs(IGraphicsNodeReference::Create(other, curve, GNRT_StartPoint))), EDRT_EndPoint,
         true, {ECT_Coincident}},
        {"a plane", snap(ST_OnPlane, refs(IGraphicsNodeReference::Create(f.plane))), EDRT_StartPoint, true, {ECT_Alignment}},
        {"two planes", snap(ST_PlanesIntersection, refs(IGraphicsNodeReference::Create(f.plane), IGraphicsNodeReference::Create(second))),
         EDRT_StartPoint, true, {ECT_Alignment, ECT_Alignment}},
        {"a crossing with a missing plane",
         snap(ST_PlanesIntersection, refs(IGraphicsNodeReference::Create(f.plane), IGraphicsNodeReference::Create(ElementId(99)))),
         EDRT_StartPoint, false, {}},
        {"the centre, which no snap ties", snap(ST_OnPlane, refs(IGraphicsNodeReference::Create(f.plane))), EDRT_CenterPoint,
         false, {}},
        {"no snap", nullptr, EDRT_StartPoint, false, {}},
    };
    for (Case& c : cases) {
        // Declared outside the lambda, so that the types found during the transaction can be
        // compared after it.
        std::vector<int> types;
        ASSERT_TRUE(Committed(L"snap", [&] {
            // Constraints of earlier cases stay in the document, and new ones come after them in
            // the list. Reading from the old count on gives just those made by this case.
            const size_t before = CountOf(L"FamConstraint");
            EXPECT_EQ(AddSnapConstraintUtility::AddSnapConstraintOutOfSketch(Doc(), line, c.end, c.opSnap.get(),
                                                                             Coordinate3d()),
                      c.made)
                << c.name;
            const auto all = Doc()->GetElementsOf<FamConstraint>();
            for (size_t i = before; i < all.size(); ++i) {
                types.push_back(all[i]->GetConstraintType());
                const auto references = all[i]->GetReferenceObjects();
                // The line being drawn comes first and what the snap hit second. Each constraint
                // must hold on to the end that was asked for.
                EXPECT_EQ(references[0]->GetElementId(), line) << c.name;
                EXPECT_EQ(references[0]->GetGraphicsNodeReferenceType(), c.end) << c.name;
            }
            // True even where no constraint is made, since a refused snap is an expected result
            // here and the transaction should still commit.
            return true;
        }));
        EXPECT_EQ(types, c.types) << c.name;
    }
}

TEST_F(ModelLineTest, EndPointsOfTheListedKindsComeFirst) {
    // The distance also works as a label: each candidate has a different one, so the order can be
    // read back from the distances alone.
    auto candidate = [](int type, double distance, uint64_t hash) {
        std::vector<OwnerPtr<IGraphicsNodeReference>> refs;
        refs.push_back(IGraphicsNodeReference::Create(ElementId(static_cast<int64_t>(distance * 10))));
        return SnapCandidate{ISnap::Create(type, Vector3d(), std::move(refs)), distance, hash};
    };
    // The kinds are told apart by the hash of their C++ type, so the same interface type must be
    // used for the candidate and for the list.
    const uint64_t line = typeid(IModelLine).hash_code();
    const uint64_t reference = typeid(ReferenceLine).hash_code();
    std::vector<SnapCandidate> candidates;
    candidates.push_back(candidate(ST_EndPoint, 0.1, reference));
    candidates.push_back(candidate(ST_EndPoint, 0.2, line));
    candidates.push_back(candidate(ST_OnPlane, 0.3, line));
    candidates.push_back(candidate(ST_EndPoint, 0.4, line));
    // Only end points on model lines move to the front, so 0.2 and 0.4 lead. The nearer end point
    // at 0.1 is on a reference line, and the snap at 0.3 is no end point, so both follow. Within
    // each group the order stays as it was.
    SnapEndPointPriorityTypesPreprocessor({line}).Process(candidates);
    std::vector<double> order;
    for (const SnapCandidate& c : candidates) order.push_back(c.distance);
    EXPECT_EQ(order, (std::vector<double>{0.2, 0.4, 0.1, 0.3}));
}

}  // namespace
