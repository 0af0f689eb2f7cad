// The model lines the nine commands make in a door family: on which plane, from which points,
// with which constraints, in which undo step; what a failure leaves; what a save keeps.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "FamDrawArcBy3PtsModelLineCmd.h"
#include "FamDrawArcByCenterEndPtModelLineCmd.h"
#include "FamDrawArcByCenterEndPtModelLineWithoutRefCmd.h"
#include "FamDrawCircleModelLineCmd.h"
#include "FamDrawEllipseArcModelLineBehavior.h"
#include "FamDrawRectModelLineCmd.h"
#include "FamDrawRectModelLineWithoutRefCmd.h"
#include "FamDrawStraightModelLineCmd.h"
#include "ModelLineCommandUtils.h"
#include "NewFamilyFixture.h"
#include "common/PointText.h"
#include "tfam/Constraint.h"
#include "tfam/FamilyUi.h"
#include "vexa/ActionManager.h"
#include "vexa/Document.h"
#include "vexa/ReferenceElements.h"
#include "vexa/Services.h"
#include "vexa/Snap.h"
#include "vexa/SnapSettings.h"
#include "vexa/Ui.h"
#include "vexa/ViewInput.h"
#include "vexa/ZmModelViewUtil.h"

using namespace vexa;
using fixtures::Fmt;

namespace {

// A new door family in the plan of its level (work plane: the level at 0).
class ModelLineCommandsTest : public NewFamilyTest {
protected:
    // The base set-up has to run first, and m_pDoc is read after the family is made, so that it
    // points at the new family's document.
    void SetUp() override {
        NewFamilyTest::SetUp();
        // The template opens in its 3D view; draw in the plan of its level. The snapping test
        // switches snapping on.
        m_pView = NewDoorFamilyInLevelPlan();
        ASSERT_NE(m_pView, nullptr);
        m_pDoc = CurrentDocument();
        // The tests compare Warnings() with exact lists, so messages left over from opening the
        // family must go before a test begins.
        DebugMessageMgr::GetDebugMessageMgr()->Clear();
    }

    // The cast gives null when the registered command is of another type than T, so the tests
    // assert the pointer before calling its callbacks. Calling them directly passes points and
    // snaps in without any clicks.
    template <class T>
    static T* Command(const wchar_t* id) {
        return dynamic_cast<T*>(ICommandManager::Get()->GetCommand(id));
    }
    void Click(const Vector3d& p) const { ViewInput::Click(m_pView, p); }
    // An ASSERT in this void helper leaves the helper but not the test, so callers still check the
    // number of lines before indexing them. Popping the actions ends the command, which may still
    // be waiting: the straight line command, for one, starts its next line from the last point.
    void Draw(const wchar_t* commandId, const std::vector<Vector3d>& points) const {
        ASSERT_TRUE(Run(commandId));
        for (const Vector3d& p : points) Click(p);
        IActionManager::Get()->PopAllActions();
    }
    // The tests rely on creation order here: back() is taken as the newest line and fixed indices
    // as the order of drawing.
    std::vector<IModelLine*> Lines() const { return m_pDoc->GetElementsOf<IModelLine>(); }
    std::vector<tfam::FamConstraint*> Constraints() const { return m_pDoc->GetElementsOf<tfam::FamConstraint>(); }
    // Counts committed transactions. Most tests compare it with a count taken just before the
    // call, because steps of earlier cases may still be in the list.
    size_t Steps() const { return m_pDoc->GetCommittedTransactionNames().size(); }
    static std::vector<std::wstring> Warnings() { return DebugMessageMgr::GetDebugMessageMgr()->GetMessageTexts(); }
    // Returns the first plane of that name, or a default ElementId, which callers test with
    // IsValid().
    ElementId PlaneNamed(const std::wstring& name) const {
        for (IReferencePlane* pPlane : m_pDoc->GetElementsOf<IReferencePlane>())
            if (pPlane->GetBasicInformation()->GetName() == name) return pPlane->GetElementId();
        return ElementId();
    }
    IModelView* ModelView() const { return m_pView->GetModelView(); }
    // Runs the change in a committed transaction.
    void Change(const std::function<void()>& change) const {
        // The callback runs inside this open transaction, so it must not call a drawing command:
        // those report an error when another transaction is already open.
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pDoc, L"set-up");
        ASSERT_TRUE(op);
        change();
        ASSERT_TRUE(op->Commit());
    }
    // Gives an empty string for points within 1e-6 of each other. Comparing the result with ""
    // makes a failure print both points instead of a bare false.
    static std::string Near(const Vector3d& a, const Vector3d& b) {
        return Vector3dUtils::IsEqual(a, b, 1e-6) ? "" : Fmt(a) + " is not " + Fmt(b);
    }

    // Borrowed from the application. A test that closes the document has to fetch this pointer
    // again before it uses the helpers above, which read it at each call.
    IDocument* m_pDoc = nullptr;
    IUiView* m_pView = nullptr;
};

// Makes by hand the snap a click near the plane would give, with the plane as its one reference.
// Its position is left at the default, since the callbacks take the curve's points as separate
// arguments.
OwnerPtr<ISnap> SnapOnPlane(const ElementId& planeId) {
    std::vector<OwnerPtr<IGraphicsNodeReference>> references;
    references.push_back(IGraphicsNodeReference::Create(planeId));
    return ISnap::Create(ST_OnPlane, Vector3d(), std::move(references));
}

}  // namespace

// Runs every command through real clicks and undoes it before the next one. The document is empty
// again at the start of each case, which is why lines and constraints are compared as totals.
TEST_F(ModelLineCommandsTest, EachCurveIsOneNamedUndoStep) {
    struct Case {
        const wchar_t* id;
        std::vector<Vector3d> points;
        const wchar_t* step;
        size_t lines;
        // Snapping is off here, so these are only the constraints a command makes by itself. The
        // rectangle's 7 are 4 at the corners and 3 between sides; the two picks would add one each
        // if they had snapped.
        size_t constraints;
    };
    const Case cases[] = {
        {L"famDrawStraightModelLineCmd", {{0, 0, 0}, {100, 0, 0}}, L"绘制直线模型线", 1, 0},
        {L"famDrawArcBy3PtsModelLineCmd", {{-100, 0, 0}, {100, 0, 0}, {0, 100, 0}}, L"绘制三点圆弧模型线", 1, 0},
        {L"famDrawArcBy3PtsModelLineWithoutReferenceCmd",
         {{-100, 0, 0}, {100, 0, 0}, {0, 100, 0}},
         L"绘制三点圆弧模型线",
         1,
         0},
        {L"famDrawCircleModelLineCmd", {{0, 0, 0}, {50, 0, 0}}, L"绘制圆模型线", 1, 0},
        {L"famDrawEllipseArcModelLineCmd", {{-100, 0, 0}, {100, 0, 0}, {0, 40, 0}}, L"绘制椭圆弧模型线", 1, 0},
        {L"famDrawArcByByCenterEndPtModelLineCmd",
         {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}},
         L"绘制圆心-起点-终点圆弧模型线",
         1,
         0},
        {L"famDrawArcByByCenterEndPtModelLineWithoutReferenceCmd",
         {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}},
         L"绘制圆心-起点-终点圆弧模型线",
         1,
         0},
        {L"famDrawRectModelLineCmd", {{0, 0, 0}, {300, 200, 0}}, L"绘制矩形模型线", 4, 7},
        {L"famDrawRectModelLineWithoutReferenceCmd", {{0, 0, 0}, {300, 200, 0}}, L"绘制矩形模型线", 4, 0},
    };
    for (const Case& c : cases) {
        const std::string name = StringUtil::ToString(c.id);
        const size_t steps = Steps();
        Draw(c.id, c.points);
        // Fatal on purpose: without exactly one new step, back() below would name some other step
        // and the undo would take back the wrong thing.
        ASSERT_EQ(Steps(), steps + 1) << name;
        EXPECT_EQ(m_pDoc->GetCommittedTransactionNames().back(), c.step) << name;
        EXPECT_EQ(Lines().size(), c.lines) << name;
        EXPECT_EQ(Constraints().size(), c.constraints) << name;
        ASSERT_TRUE(Run(L"zmUndoCmd")) << name;
        // For the rectangle this shows that one undo removes all four lines together with their
        // seven constraints.
        EXPECT_TRUE(Lines().empty()) << name;
        EXPECT_TRUE(Constraints().empty()) << name;
    }
    // Checked once after the loop, as messages add up over the cases and a single one from any
    // command would show here.
    EXPECT_EQ(Warnings(), std::vector<std::wstring>());
}

// The cases build on one another: each set-up changes the same view and nothing resets it, so the
// view's own plane must come first, while no work plane has been set.
TEST_F(ModelLineCommandsTest, CurvesGoOnTheReferencePlaneOfTheWorkPlaneElseOnItsElement) {
    const ElementId left = PlaneNamed(L"左");
    ASSERT_TRUE(left.IsValid());
    struct Case {
        const char* name;
        std::function<void()> setUp;
        // A function and not a value, because the second case's plane id can be read only after
        // its set-up has given the view a work plane.
        std::function<ElementId()> expectedPlane;
    };
    const Case cases[] = {
        {"the view's own plane", [] {}, [this] { return ModelView()->GetElementId(); }},
        {"a work plane of its own",
         [this] {
             Change([this] {
                 ModelView()->SetWorkPlane(
                     IPlane::Create({0, 0, 500}, {1, 0, 0}, {0, 1, 0}, Intervald(-1e9, 1e9), Intervald(-1e9, 1e9)));
             });
         },
         [this] { return ModelView()->GetWorkPlaneId(); }},
        {"the plane 左", [&] { Change([&] { ZmModelViewUtil::SetReferencePlaneIdOfWorkPlane(ModelView(), left); }); },
         [&] { return left; }},
    };
    for (const Case& c : cases) {
        c.setUp();
        const ElementId expected = c.expectedPlane();
        ASSERT_TRUE(expected.IsValid()) << c.name;
        // Asks the shared helper first, so that a wrong choice of plane can be told from a command
        // that does not use the helper's answer.
        EXPECT_EQ(ModelLineCommandUtils::GetDrawingPlaneId(ModelView()), expected) << c.name;
        for (const wchar_t* id : {L"famDrawStraightModelLineCmd", L"famDrawCircleModelLineCmd"}) {
            // Both points have x = -450, where the plane 左 stands. They lie in it and stay 100
            // apart on each of the three planes, so neither the line nor the circle shrinks to
            // nothing when projected.
            Draw(id, {{-450, 0, 0}, {-450, 100, 0}});
            ASSERT_FALSE(Lines().empty()) << c.name;
            EXPECT_EQ(Lines().back()->GetSketchPlaneId(), expected) << c.name;
        }
    }
    EXPECT_EQ(Warnings(), std::vector<std::wstring>());
}

// Covers both kinds of curve: those on a plane lose the height of the picked points, while the
// free arc keeps it.
TEST_F(ModelLineCommandsTest, PointsOffTheWorkPlaneAreTakenOntoIt) {
    Draw(L"famDrawStraightModelLineCmd", {{0, 0, 300}, {100, 50, -70}});
    ASSERT_EQ(Lines().size(), 1u);
    OwnerPtr<ICurve3d> opLine = Lines()[0]->GetCurve3d();
    // The heights 300 and -70 are dropped and x and y stay, so the picks are projected straight
    // down and not moved along the line.
    EXPECT_EQ(Near(opLine->GetStartPoint(), {0, 0, 0}), "");
    EXPECT_EQ(Near(opLine->GetEndPoint(), {100, 50, 0}), "");

    // The circle's radius is measured in the plane: 3-4-5 there, whatever the height.
    Draw(L"famDrawCircleModelLineCmd", {{2010, 2010, 0}, {2040, 2050, 900}});
    ASSERT_EQ(Lines().size(), 2u);
    const IArc2d* pCircle = dynamic_cast<const IArc2d*>(Lines()[1]->GetCurve().GetCurve2d());
    ASSERT_NE(pCircle, nullptr);
    EXPECT_TRUE(pCircle->IsCircle());
    // The picks differ by 30 and 40 in the plane, which gives 50. Had the height of 900 counted,
    // the radius would be about 901.
    EXPECT_DOUBLE_EQ(pCircle->GetRadius(), 50);

    // The free three-point arc passes through the world points themselves.
    Draw(L"famDrawArcBy3PtsModelLineWithoutReferenceCmd", {{-3000, 0, 0}, {-3000, 200, 0}, {-3000, 100, 100}});
    ASSERT_EQ(Lines().size(), 3u);
    // A free curve is read through GetFreeCurve3d, whereas curves on a plane are read through
    // GetCurve2d. A null here would mean the arc was put on a plane.
    const IArc3d* pArc = dynamic_cast<const IArc3d*>(Lines()[2]->GetCurve().GetFreeCurve3d());
    ASSERT_NE(pArc, nullptr);
    EXPECT_EQ(Near(pArc->GetStartPoint(), {-3000, 0, 0}), "");
    EXPECT_EQ(Near(pArc->GetEndPoint(), {-3000, 200, 0}), "");
    // The third pick is also the middle of the arc: the centre is (-3000, 100, 0), the radius 100,
    // and the pick lies straight above the centre, halfway between the ends.
    EXPECT_EQ(Near(pArc->GetMiddlePoint(), {-3000, 100, 100}), "");
}

TEST_F(ModelLineCommandsTest, AnObliqueEllipseIsProjectedOntoTheWorkPlane) {
    // Tilted about X: the minor half-axis of 5 goes up and sideways, and shows 3 wide on the plan.
    Draw(L"famDrawEllipseArcModelLineCmd", {{-10, 0, 0}, {10, 0, 0}, {0, 3, 4}});
    ASSERT_EQ(Lines().size(), 1u);
    const IEllipse2d* pEllipse = dynamic_cast<const IEllipse2d*>(Lines()[0]->GetCurve().GetCurve2d());
    ASSERT_NE(pEllipse, nullptr);
    EXPECT_NEAR(pEllipse->GetMajorRadius(), 10, 1e-9);
    // The half-axis (0, 3, 4) has length 5. Without its height it is (0, 3, 0), so the drawn
    // radius is 3, while the major axis lies in the plane and keeps its 10.
    EXPECT_NEAR(pEllipse->GetMinorRadius(), 3, 1e-9);
    OwnerPtr<ICurve3d> opCurve = Lines()[0]->GetCurve3d();
    EXPECT_EQ(Near(opCurve->GetStartPoint(), {-10, 0, 0}), "");
    EXPECT_EQ(Near(opCurve->GetEndPoint(), {10, 0, 0}), "");
    EXPECT_EQ(Lines()[0]->GetSketchPlaneId(), ModelView()->GetElementId());
}

// Calls the command's callback with hand-made snaps, so the result depends neither on the snap
// settings nor on how near a click falls. Each snapped end must give one constraint.
TEST_F(ModelLineCommandsTest, SnappedEndsOfALineAreTiedWithTheirEndCodes) {
    auto* pCommand = Command<FamDrawStraightModelLineCmd>(L"famDrawStraightModelLineCmd");
    ASSERT_NE(pCommand, nullptr);
    const ElementId left = PlaneNamed(L"左"), right = PlaneNamed(L"右");
    struct Case {
        const char* name;
        bool startSnapped;
        bool endSnapped;
        // The order counts: the start is tied before the end.
        std::vector<int> ends;  // of the constraints made, in order
    };
    const Case cases[] = {
        {"both", true, true, {tfam::EDRT_StartPoint, tfam::EDRT_EndPoint}},
        {"start only", true, false, {tfam::EDRT_StartPoint}},
        {"end only", false, true, {tfam::EDRT_EndPoint}},
        {"none", false, false, {}},
    };
    for (const Case& c : cases) {
        // Nothing is undone between the cases, so constraints pile up. Those from this index on
        // belong to the current case.
        const size_t before = Constraints().size();
        const size_t steps = Steps();
        // Both snaps are made in every case, and the flags decide which is passed. They are owned
        // here and must outlive the call, which gets bare pointers.
        OwnerPtr<ISnap> opStart = SnapOnPlane(left), opEnd = SnapOnPlane(right);
        const ElementId id =
            pCommand->OnLineFinished(m_pView, {-450, 0, 0}, {450, 0, 0}, c.startSnapped ? opStart.get() : nullptr,
                                     c.endSnapped ? opEnd.get() : nullptr);
        ASSERT_TRUE(id.IsValid()) << c.name;
        EXPECT_EQ(Lines().back()->GetElementId(), id) << c.name;
        EXPECT_EQ(Steps(), steps + 1) << c.name;
        std::vector<int> ends;
        const std::vector<tfam::FamConstraint*> all = Constraints();
        for (size_t i = before; i < all.size(); ++i) {
            EXPECT_EQ(all[i]->GetConstraintType(), tfam::ECT_Alignment) << c.name;
            const auto references = all[i]->GetReferenceObjects();
            ASSERT_EQ(references.size(), 2u) << c.name;
            EXPECT_EQ(references[0]->GetElementId(), id) << c.name;
            // The first constraint leads to 左 only if the start was snapped. In "end only" the
            // list is empty too, but the flag is false, so 右 is expected straight away.
            EXPECT_EQ(references[1]->GetElementId(), ends.empty() && c.startSnapped ? left : right) << c.name;
            ends.push_back(references[0]->GetGraphicsNodeReferenceType());
        }
        // Comparing whole lists also catches a constraint too many or too few, so "none" passes
        // only if nothing was made.
        EXPECT_EQ(ends, c.ends) << c.name;
    }
}

// Calls the finish callbacks with input that cannot give a curve, and checks the exact messages
// and that the model stays as it was.
TEST_F(ModelLineCommandsTest, AFailedCurveCommitsNothingAndSaysWhy) {
    auto* pLine = Command<FamDrawStraightModelLineCmd>(L"famDrawStraightModelLineCmd");
    auto* pArc = Command<FamDrawArcBy3PtsModelLineCmd>(L"famDrawArcBy3PtsModelLineCmd");
    auto* pCircle = Command<FamDrawCircleModelLineCmd>(L"famDrawCircleModelLineCmd");
    auto* pCentreArc = Command<FamDrawArcByCenterEndPtModelLineCmd>(L"famDrawArcByByCenterEndPtModelLineCmd");
    auto* pFreeArc = Command<FamDrawArcByCenterEndPtModelLineWithoutRefCmd>(
        L"famDrawArcByByCenterEndPtModelLineWithoutReferenceCmd");
    auto* pRect = Command<FamDrawRectModelLineCmd>(L"famDrawRectModelLineCmd");
    auto* pFreeRect = Command<FamDrawRectModelLineWithoutRefCmd>(L"famDrawRectModelLineWithoutReferenceCmd");
    // The ellipse arc is tested through its behaviour object, because its callback takes a
    // finished ellipse: an upright or null one can be passed directly.
    FamDrawEllipseArcModelLineBehavior ellipse;
    ASSERT_TRUE(pLine && pArc && pCircle && pCentreArc && pFreeArc && pRect && pFreeRect);
    IUiView* pView = m_pView;
    // Holds a transaction open on the document while the callback runs.
    auto whileBusy = [this](const std::function<void()>& call) {
        // Not committed: the transaction ends when op goes out of scope, so the busy cases too
        // must leave the step count and the model unchanged.
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pDoc, L"busy");
        call();
    };
    // What the host says when it is given no curve, before the command speaks.
    const std::wstring noCurve = L"模型线缺少文档或曲线";
    struct Case {
        const char* name;
        std::function<void()> call;
        std::vector<std::wstring> warnings;
    };
    // The messages also show the order of the checks. The ellipse case with neither view nor curve
    // reports the view alone, so the view is tested first and the callback stops there.
    const Case cases[] = {
        {"line without a view",
         [&] {
             pLine->OnLineFinished(nullptr, {0, 0, 0}, {1, 0, 0}, nullptr, nullptr);
         },
         {L"pCurrentView为空"}},
        {"line while a transaction is open",
         [&] { whileBusy([&] {
                   pLine->OnLineFinished(pView, {0, 0, 0}, {100, 0, 0}, nullptr, nullptr);
               }); },
         {L"事务创建不成功"}},
        {"line upright on the plane",
         [&] {
             // Both ends fall on (0, 0, 0) when projected onto the plan, so the line has no length
             // there.
             pLine->OnLineFinished(pView, {0, 0, 0}, {0, 0, 100}, nullptr, nullptr);
         },
         {noCurve, L"创建ModelLine失败"}},
        {"arc without a view",
         [&] {
             pArc->OnArcFinished(nullptr, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, nullptr, nullptr);
         },
         {L"pCurrentView为空"}},
        // No model line: rolled back without a word of the command's.
        {"arc of collinear points",
         [&] {
             // All three points lie on the X axis, and no circle passes through three points of
             // one straight line.
             pArc->OnArcFinished(pView, {0, 0, 0}, {100, 0, 0}, {50, 0, 0}, nullptr, nullptr);
         },
         {noCurve}},
        {"circle of no radius",
         [&] {
             // Centre and second point differ only in height, so the radius measured in the plane
             // is 0 although the points are 80 apart.
             pCircle->OnCircleFinished(pView, {0, 0, 0}, {0, 0, 80});
         },
         {noCurve}},
        {"circle while a transaction is open",
         [&] { whileBusy([&] {
                   pCircle->OnCircleFinished(pView, {0, 0, 0}, {10, 0, 0});
               }); },
         {L"事务创建不成功"}},
        // Seen edge-on from above, the ellipse projects to no curve: released unmade.
        {"ellipse upright on the plane",
         [&] {
             ellipse.OnDrawEllipseArcFinished(pView, IEllipse3d::Create({0, 0, 0}, {0, 1, 0}, {1, 0, 0}, 10, 5,
                                                                        Constants::MATH_PI, Constants::MATH_2PI, true));
         },
         {noCurve, L"创建ModelLine失败"}},
        {"ellipse without a curve",
         [&] { ellipse.OnDrawEllipseArcFinished(pView, nullptr); },
         {L"opGeomEllipseArc为空"}},
        {"ellipse without a view", [&] { ellipse.OnDrawEllipseArcFinished(nullptr, nullptr); }, {L"pCurrentView为空"}},
        {"centre arc ending on the start's ray",
         [&] {
             // The end lies on the ray from the centre through the start, so there is no angle to
             // sweep.
             pCentreArc->OnArcFinish(pView, {0, 0, 0}, {100, 0, 0}, {300, 0, 0});
         },
         {noCurve, L"创建ModelLine失败"}},
        {"free arc ending on its centre",
         [&] {
             // An end on the centre gives no direction from the centre, so no end point can be
             // placed at the start's radius.
             pFreeArc->OnArcFinish(pView, {0, 0, 0}, {100, 0, 0}, {0, 0, 0});
         },
         {L"圆弧的三点无法确定圆弧"}},
        {"free arc ending opposite its start",
         [&] {
             // The chord from (100, 0, 0) to (-100, 0, 0) has its midpoint on the centre, so there
             // is no direction in which to push it out to the circle. The command on a plane does
             // draw this half turn, clockwise.
             pFreeArc->OnArcFinish(pView, {0, 0, 0}, {100, 0, 0}, {-100, 0, 0});
         },
         {L"圆弧的三点无法确定圆弧"}},
        {"free arc ending farther opposite its start",
         [&] {
             // The end is first brought to the start's radius, which turns -300 into -100 and
             // leads to the same half turn as the case before.
             pFreeArc->OnArcFinish(pView, {0, 0, 0}, {100, 0, 0}, {-300, 0, 0});
         },
         {L"圆弧的三点无法确定圆弧"}},
        {"free arc without a view",
         [&] {
             pFreeArc->OnArcFinish(nullptr, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
         },
         {L"pCurrentView为空"}},
        {"rectangle without width",
         [&] {
             // Both corners have x = 0, so the four corners would coincide in pairs.
             pRect->OnRectFinish(pView, {0, 0, 0}, {0, 300, 0}, nullptr, nullptr);
         },
         {L"获取矩形的四个角点失败"}},
        {"free rectangle without height",
         [&] {
             // The 50 is a height above the plane and does not count as a side: in the plane both
             // corners have y = 0.
             pFreeRect->OnRectFinish(pView, {0, 0, 0}, {300, 0, 50}, nullptr, nullptr);
         },
         {L"获取矩形的四个角点失败"}},
        {"rectangle while a transaction is open",
         [&] { whileBusy([&] {
                   pRect->OnRectFinish(pView, {0, 0, 0}, {300, 200, 0}, nullptr, nullptr);
               }); },
         {L"事务创建不成功"}},
    };
    // One snapshot serves all cases, as each must leave the model exactly like this. A case that
    // changed something would make the later ones fail as well.
    const std::string before = m_pDoc->GetModelDataXml();
    for (const Case& c : cases) {
        DebugMessageMgr::GetDebugMessageMgr()->Clear();
        const size_t steps = Steps();
        c.call();
        // The whole list is compared, so the order of the messages counts and an extra one fails
        // the case.
        EXPECT_EQ(Warnings(), c.warnings) << c.name;
        EXPECT_EQ(Steps(), steps) << c.name;
        EXPECT_TRUE(Lines().empty()) << c.name;
        EXPECT_EQ(m_pDoc->GetModelDataXml(), before) << c.name;
    }

    // Without a document the callbacks stop at once.
    IUiDocumentViewManager::Get()->CloseAll();
    // Drops anything reported while closing, so that the list below holds the answers of the three
    // callbacks and nothing else.
    DebugMessageMgr::GetDebugMessageMgr()->Clear();
    // The view pointer was taken before the document was closed, so the callbacks have to stop at
    // the absent document. They return an invalid id, or false for the rectangle.
    EXPECT_FALSE(pLine->OnLineFinished(pView, {0, 0, 0}, {1, 0, 0}, nullptr, nullptr).IsValid());
    EXPECT_FALSE(pCircle->OnCircleFinished(pView, {0, 0, 0}, {1, 0, 0}).IsValid());
    EXPECT_FALSE(pRect->OnRectFinish(pView, {0, 0, 0}, {1, 1, 0}, nullptr, nullptr));
    EXPECT_EQ(Warnings(), std::vector<std::wstring>({L"pDoc为空", L"pDoc为空", L"pDoc为空"}));
}

// The picked end gives a direction only: the arc stops where that ray meets the circle through the
// start. Both the on-plane and the free command are checked for this.
TEST_F(ModelLineCommandsTest, CentreEndArcsTurnTheShorterWay) {
    auto* pOnPlane = Command<FamDrawArcByCenterEndPtModelLineCmd>(L"famDrawArcByByCenterEndPtModelLineCmd");
    auto* pFree = Command<FamDrawArcByCenterEndPtModelLineWithoutRefCmd>(
        L"famDrawArcByByCenterEndPtModelLineWithoutReferenceCmd");
    ASSERT_TRUE(pOnPlane && pFree);
    struct Case {
        const char* name;
        bool free;
        Vector3d c, s, e;
        // Read only for arcs on a plane. The value given in the free cases has no effect.
        bool counterClockwise;  // on the plane
        Vector3d end;           // where the arc ends
        Vector3d middle;        // its middle point
    };
    // About 70.71, the coordinate of the middle of a quarter circle of radius 100 about the
    // origin.
    const double h = 100 / std::sqrt(2.0);
    // In the last case the start is (0, 0, 100) and the end (0, 10, 0) moves out to (0, 100, 0).
    // The chord's midpoint (0, 50, 50) is then pushed out to radius 100, which gives (0, h, h).
    const Case cases[] = {
        {"a left turn", false, {0, 0, 0}, {100, 0, 0}, {0, 50, 0}, true, {0, 100, 0}, {h, h, 0}},
        {"a right turn", false, {0, 0, 0}, {100, 0, 0}, {0, -50, 0}, false, {0, -100, 0}, {h, -h, 0}},
        {"opposite: clockwise", false, {0, 0, 0}, {100, 0, 0}, {-30, 0, 0}, false, {-100, 0, 0}, {0, -100, 0}},
        // Free: e' on the ray towards e at the start's radius; m' the chord midpoint pushed out.
        {"free, end beyond the circle", true, {0, 0, 0}, {100, 0, 0}, {0, 300, 0}, true, {0, 100, 0}, {h, h, 0}},
        {"free, end inside, in space", true, {0, 0, 0}, {0, 0, 100}, {0, 10, 0}, true, {0, 100, 0}, {0, h, h}},
    };
    for (const Case& c : cases) {
        // The arcs are kept from case to case, so the count is taken anew and back() is the arc
        // just made.
        const size_t count = Lines().size();
        EXPECT_TRUE(c.free ? pFree->OnArcFinish(m_pView, c.c, c.s, c.e) : pOnPlane->OnArcFinish(m_pView, c.c, c.s, c.e))
            << c.name;
        ASSERT_EQ(Lines().size(), count + 1) << c.name;
        const IModelLine* pLine = Lines().back();
        if (!c.free) {
            const IArc2d* pArc = dynamic_cast<const IArc2d*>(pLine->GetCurve().GetCurve2d());
            ASSERT_NE(pArc, nullptr) << c.name;
            EXPECT_EQ(pArc->IsCounterClockwise(), c.counterClockwise) << c.name;
        } else {
            EXPECT_NE(pLine->GetCurve().GetFreeCurve3d(), nullptr) << c.name;
        }
        // Must stay alive while pArc3d is used, because pArc3d points into it.
        OwnerPtr<ICurve3d> opCurve = pLine->GetCurve3d();
        const IArc3d* pArc3d = dynamic_cast<const IArc3d*>(opCurve.get());
        ASSERT_NE(pArc3d, nullptr) << c.name;
        EXPECT_EQ(Near(pArc3d->GetStartPoint(), c.s), "") << c.name;
        EXPECT_EQ(Near(pArc3d->GetEndPoint(), c.end), "") << c.name;
        // The ends alone do not tell the short arc from the long one. For the left turn the short
        // way passes (h, h, 0), while the long way would have its middle at (-h, -h, 0).
        EXPECT_EQ(Near(pArc3d->GetMiddlePoint(), c.middle), "") << c.name;
    }
    EXPECT_EQ(Warnings(), std::vector<std::wstring>());
}

TEST_F(ModelLineCommandsTest, ARectangleIsFourLinesHeldTogether) {
    auto* pRect = Command<FamDrawRectModelLineCmd>(L"famDrawRectModelLineCmd");
    ASSERT_NE(pRect, nullptr);
    const ElementId left = PlaneNamed(L"左"), right = PlaneNamed(L"右");
    // 左 stands at x = -450 and 右 at x = 450, so the two picked corners lie on the planes their
    // snaps refer to.
    OwnerPtr<ISnap> opFirst = SnapOnPlane(left), opSecond = SnapOnPlane(right);
    ASSERT_TRUE(pRect->OnRectFinish(m_pView, {-450, 0, 0}, {450, 300, 0}, opFirst.get(), opSecond.get()));
    EXPECT_EQ(m_pDoc->GetCommittedTransactionNames().back(), L"绘制矩形模型线");

    const std::vector<IModelLine*> lines = Lines();
    ASSERT_EQ(lines.size(), 4u);
    // The corners run from the first pick along X first, then up to the second pick and back, so
    // the second pick is corner 2.
    const Vector3d corners[] = {{-450, 0, 0}, {450, 0, 0}, {450, 300, 0}, {-450, 300, 0}};
    for (size_t k = 0; k < 4; ++k) {
        OwnerPtr<ICurve3d> opLine = lines[k]->GetCurve3d();
        EXPECT_EQ(Near(opLine->GetStartPoint(), corners[k]), "") << k;
        // The remainder closes the loop: for k = 3 the line ends at corner 0, where the first one
        // starts.
        EXPECT_EQ(Near(opLine->GetEndPoint(), corners[(k + 1) % 4]), "") << k;
    }
    // Turns a reference into the line's number, counted from 1, so the expected text does not
    // depend on element ids. Whatever is not one of the four lines is called "plane".
    auto lineNumber = [&lines](const IGraphicsNodeReference* pReference) {
        for (size_t k = 0; k < lines.size(); ++k)
            if (lines[k]->GetElementId() == pReference->GetElementId()) return std::to_string(k + 1);
        return std::string("plane");
    };
    // Each constraint as "type: line.point line.point", in the order they were made.
    std::vector<std::string> made;
    for (const tfam::FamConstraint* pConstraint : Constraints()) {
        std::string text = std::to_string(pConstraint->GetConstraintType()) + ":";
        for (const IGraphicsNodeReference* pReference : pConstraint->GetReferenceObjects())
            text += " " + lineNumber(pReference) + "." + std::to_string(pReference->GetGraphicsNodeReferenceType());
        made.push_back(text);
    }
    EXPECT_EQ(made, std::vector<std::string>({"20: 1.1 plane.0", "12: 1.2 2.1", "12: 2.2 3.1", "20: 3.1 plane.0",
                                              "12: 3.2 4.1", "12: 4.2 1.1", "5: 1.0 3.0", "5: 2.0 4.0", "8: 3.0 4.0"}));
    const std::vector<tfam::FamConstraint*> constraints = Constraints();
    // The text above says only "plane", so the ids are checked separately: the first pick belongs
    // to 左 and the second to 右. Indices 0 and 3 follow from the order just compared.
    EXPECT_EQ(constraints[0]->GetReferenceObjects()[1]->GetElementId(), left);
    EXPECT_EQ(constraints[3]->GetReferenceObjects()[1]->GetElementId(), right);

    // One step takes it all back.
    ASSERT_TRUE(Run(L"zmUndoCmd"));
    EXPECT_TRUE(Lines().empty());
    EXPECT_TRUE(Constraints().empty());

    // Free lines: through the corners of the work plane's rectangle, nothing tying them.
    Draw(L"famDrawRectModelLineWithoutReferenceCmd", {{0, 0, 80}, {200, 100, 80}});
    ASSERT_EQ(Lines().size(), 4u);
    EXPECT_TRUE(Constraints().empty());
    // A free line lies on no sketch plane, so its id is invalid.
    EXPECT_FALSE(Lines()[0]->GetSketchPlaneId().IsValid());
    // The picks are 80 above the work plane and the corners are at height 0. The second line ends
    // at the corner opposite the first pick.
    EXPECT_EQ(Near(Lines()[1]->GetCurve3d()->GetEndPoint(), {200, 100, 0}), "");
}

TEST_F(ModelLineCommandsTest, ReopeningKeepsLinesConstraintsAndNodeIds) {
    // The two drawings are far apart and differ in kind: four straight lines with constraints and
    // one arc without, five lines in all.
    Draw(L"famDrawRectModelLineCmd", {{0, 0, 0}, {300, 200, 0}});
    Draw(L"famDrawArcByByCenterEndPtModelLineCmd", {{2000, 2000, 0}, {2100, 2000, 0}, {2000, 2100, 0}});
    ASSERT_EQ(Lines().size(), 5u);
    // Reads m_pDoc through this on each call, so the same lambda describes the first document and
    // later the reopened one.
    auto describe = [this] {
        std::vector<std::string> text;
        for (const IModelLine* pLine : Lines()) {
            std::string line = std::to_string(pLine->GetElementId().AsInt64()) + " on " +
                               std::to_string(pLine->GetSketchPlaneId().AsInt64()) + ":";
            // Node ids are included because they identify parts inside an element's shape, and a
            // reload could renumber them while the geometry still looked the same.
            for (const IGraphicsNode* pNode : pLine->GetElementModelShape()->CollectNodesOf<IGraphicsNode>())
                line += " " + std::to_string(pNode->GetGraphicsNodeId().AsInt64());
            OwnerPtr<ICurve3d> opCurve = pLine->GetCurve3d();
            text.push_back(line + " " + Fmt(opCurve->GetStartPoint()) + Fmt(opCurve->GetEndPoint()));
        }
        for (const tfam::FamConstraint* pConstraint : Constraints()) {
            std::string line = std::to_string(pConstraint->GetConstraintType());
            for (const IGraphicsNodeReference* pReference : pConstraint->GetReferenceObjects())
                line += " " + std::to_string(pReference->GetElementId().AsInt64()) + "." +
                        std::to_string(pReference->GetGraphicsNodeReferenceType());
            text.push_back(line);
        }
        return text;
    };
    // Taken before saving, as the document is gone once the file is closed.
    const std::vector<std::string> drawn = describe();
    const std::wstring path = Path(L"门窗.fmx");
    ASSERT_TRUE(Run(L"zmCarvelSaveFileAs", {{L"FilePath", path}}));
    ASSERT_TRUE(Run(L"zmCloseFile"));
    ASSERT_TRUE(OpenPath(path));
    // The old pointer belongs to the closed document. It has to be replaced before describe() runs
    // again; m_pView is not renewed and must not be used from here on.
    m_pDoc = CurrentDocument();
    ASSERT_NE(m_pDoc, nullptr);
    // Equal lists mean equal order too, so elements must come back in the order in which they were
    // drawn.
    EXPECT_EQ(describe(), drawn);
}

TEST_F(ModelLineCommandsTest, ClickedEndsSnapAndTheLineIsTiedToWhatTheyHit) {
    const ElementId left = PlaneNamed(L"左"), right = PlaneNamed(L"右");
    ASSERT_TRUE(left.IsValid() && right.IsValid());
    // A global setting and not one of the document: with it on, clicks near a plane in the other
    // tests could snap and change the constraint counts they expect.
    ISnapSettings::GetGlobalSnapSettings()->SetSnapDisabled(false);
    // Each line's constraints as "type: end -> what", a line "L<n>" or a plane's name.
    auto describe = [this](const ElementId& lineId) {
        std::vector<std::string> text;
        for (const tfam::FamConstraint* pConstraint : Constraints()) {
            const auto references = pConstraint->GetReferenceObjects();
            // Lists a constraint only under the element in its first reference. One that names the
            // line second is left out, which explains the short lists expected for the rectangle
            // below.
            if (references.empty() || references[0]->GetElementId() != lineId) continue;
            std::string what;
            for (size_t i = 1; i < references.size(); ++i) {
                const IElement* pTarget = m_pDoc->GetElement(references[i]->GetElementId());
                what +=
                    (i > 1 ? "+" : "") + (pTarget->QueryObject<IModelLine>()
                                              ? "line." + std::to_string(references[i]->GetGraphicsNodeReferenceType())
                                              : StringUtil::ToString(pTarget->GetBasicInformation()->GetName()));
            }
            text.push_back(std::to_string(pConstraint->GetConstraintType()) + ": " +
                           std::to_string(references[0]->GetGraphicsNodeReferenceType()) + " -> " + what);
        }
        return text;
    };
    ASSERT_TRUE(Run(L"famDrawStraightModelLineCmd"));
    Click({-449, 700, 0});   // by the plane 左 alone
    // Half a unit from the plane at x = 450, and the line must end at exactly 450.
    Click({449.5, 700, 0});  // by the plane 右 alone
    Click({2000, 2000, 0});  // the next line goes on from there, its end free
    IActionManager::Get()->PopAllActions();
    // Three clicks give two lines, because the second click ends one and starts the next.
    ASSERT_EQ(Lines().size(), 2u);
    EXPECT_EQ(Near(Lines()[0]->GetCurve3d()->GetStartPoint(), {-450, 700, 0}), "");
    EXPECT_EQ(Near(Lines()[0]->GetCurve3d()->GetEndPoint(), {450, 700, 0}), "");
    EXPECT_EQ(describe(Lines()[0]->GetElementId()), std::vector<std::string>({"20: 1 -> 左", "20: 2 -> 右"}));
    // The snap of the shared click is carried over: the second line's start is tied to the plane 右
    // and not to the end of the first line.
    EXPECT_EQ(describe(Lines()[1]->GetElementId()), std::vector<std::string>({"20: 1 -> 右"}));

    // Near both the end of a model line and the plane 右, the model line's end comes first.
    ASSERT_TRUE(Run(L"famDrawStraightModelLineCmd"));
    // The point lies on the plane at x = 450 and one unit from the first line's end at (450, 700,
    // 0), so both are within reach.
    Click({450, 701, 0});
    Click({1000, -1500, 0});
    IActionManager::Get()->PopAllActions();
    ASSERT_EQ(Lines().size(), 3u);
    EXPECT_EQ(describe(Lines()[2]->GetElementId()), std::vector<std::string>({"12: 1 -> line.2"}));
    // One step for each of the three lines, including the two drawn in a single run of the
    // command.
    EXPECT_EQ(m_pDoc->GetCommittedTransactionNames().size(), 3u);

    // A rectangle's picked corners are the starts of its first and third lines.
    ASSERT_TRUE(Run(L"famDrawRectModelLineCmd"));
    Click({-449, 1500, 0});
    Click({449, 2500, 0});
    IActionManager::Get()->PopAllActions();
    // Three lines from before and four sides, so the rectangle's sides are at indices 3 to 6.
    ASSERT_EQ(Lines().size(), 7u);
    EXPECT_EQ(Near(Lines()[3]->GetCurve3d()->GetStartPoint(), {-450, 1500, 0}), "");
    // The corner where the fourth side meets this one is not listed, because that constraint names
    // the fourth side first.
    EXPECT_EQ(describe(Lines()[3]->GetElementId()),
              std::vector<std::string>({"20: 1 -> 左", "12: 2 -> line.1", "5: 0 -> line.0"}));
    // This third side comes second in the type 5 constraint with the first side, so that one shows
    // up in the list above and not here.
    EXPECT_EQ(describe(Lines()[5]->GetElementId()),
              std::vector<std::string>({"20: 1 -> 右", "12: 2 -> line.1", "8: 0 -> line.0"}));
}
