// The placement tools run as the user reaches them: the point-instance commands of both UIs, with
// their previews, undo steps, face filter and helpers.
#include <algorithm>
#include <cmath>

#include "Actions/ActionCreatePointFamilyInstance.h"
#include "Actions/SetupRelatedPlanePickFaceFilter.h"
#include "PlacementFixture.h"
#include "common/PlayJournal.h"
#include "Ryx/RyxActionCreatePointFamilyInstance.h"
#include "vexa/Canvas.h"
#include "vexa/Category.h"
#include "vexa/GraphicsElements.h"
#include "vexa/Plane.h"

using namespace vexa;
using placement::Example;
using placement::Near;
using placement::PlacementTest;
using placement::Text;

namespace {

// These ids serve twice: to start the tools, and as the expected ids of the ribbon buttons that
// lead to them.
constexpr const wchar_t* kOnFace = L"zmCreatePointFamilyInstanceOnFace";
constexpr const wchar_t* kOnWorkPlane = L"zmCreatePointFamilyInstanceOnWorkplane";

// A tool under way keeps one hidden instance in the document, so this count tells whether a
// placement is pending (1) or has been cleaned up (0).
size_t CountHidden(const std::vector<IInstance*>& instances) {
    size_t n = 0;
    for (const IInstance* p : instances) n += p->IsVisible() ? 0 : 1;
    return n;
}

}  // namespace

TEST_F(PlacementTest, ThreeWorkPlanePlacementsThenCancelLeaveThreeStepsInBothUis) {
    std::wstring typeName;
    IFamily* pFamily = LoadFile(Example(L"table.fmx"), &typeName);
    ASSERT_NE(pFamily, nullptr);
    // Both rounds work on the same document, so the checks are relative to its state at the start
    // of the round. The first goes from 0 to 3 instances and undoes one; the second starts at 2,
    // reaches 5 and ends at 4.
    for (bool newUi : {true, false}) {
        SCOPED_TRACE(newUi ? "new UI" : "classic UI");
        Testing::SetNewUiEnabled(newUi);
        const std::vector<std::wstring> stepsBefore = m_pDoc->GetUndoStepNames();
        const size_t instancesBefore = Instances().size();
        ASSERT_TRUE(Run(kOnWorkPlane, {{L"FamilyName", pFamily->GetName()}, {L"FamilyType", typeName}}));
        // The hidden instance exists as soon as the command has run, before the first click.
        ASSERT_EQ(CountHidden(Instances()), 1u) << "the placement under way";
        const std::vector<Vector3d> points = {{100, 200, 0}, {-300, 50, 0}, {800, -400, 0}};
        // The command is started once for three clicks: after a placement the tool prepares the
        // next one by itself.
        for (const Vector3d& p : points) Click(p);
        // After the third click a fourth placement is pending. Escape has to end the tool and take
        // that hidden instance away.
        Key(KeyCode::Escape);
        EXPECT_EQ(Actions()->GetActionCount(), 0u);

        std::vector<std::wstring> expected = stepsBefore;
        // One step per click, all with the same name. The cancelled fourth placement must add
        // none.
        for (size_t i = 0; i < points.size(); ++i) expected.push_back(L"放置对象到");
        EXPECT_EQ(m_pDoc->GetUndoStepNames(), expected);
        const std::vector<IInstance*> all = Instances();
        ASSERT_EQ(all.size(), instancesBefore + points.size()) << "no hidden fourth";
        EXPECT_EQ(CountHidden(all), 0u);
        // New instances come at the end of the list in click order, so the offset instancesBefore
        // skips those left from the first round.
        for (size_t i = 0; i < points.size(); ++i)
            EXPECT_TRUE(Near(all[instancesBefore + i]->GetPosition(), points[i]))
                << Text(all[instancesBefore + i]->GetPosition());
        // One undo takes back one whole placement.
        ASSERT_TRUE(m_pDoc->Undo());
        EXPECT_EQ(Instances().size(), instancesBefore + points.size() - 1);
    }
}

TEST_F(PlacementTest, WorkPlanePreviewFollowsTheCursorAndChangesNothing) {
    std::wstring typeName;
    IFamily* pFamily = LoadFile(Example(L"table.fmx"), &typeName);
    ASSERT_NE(pFamily, nullptr);
    ASSERT_TRUE(Run(kOnWorkPlane, {{L"FamilyName", pFamily->GetName()}, {L"FamilyType", typeName}}));
    // Taken after the command has run, so the hidden instance is already part of the snapshot and
    // the comparison covers the cursor move alone.
    const std::string xml = m_pDoc->GetModelDataXml();
    const std::vector<std::wstring> steps = m_pDoc->GetUndoStepNames();
    Move({500, 500, 0});
    // The preview lives in the actions' temporary graphics. It must be present there while the
    // model data and the undo steps below stay equal to their snapshots.
    const std::vector<const IGraphicsElementShape*> shown = Actions()->GetAllTempGraphics();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(m_pDoc->GetModelDataXml(), xml);
    EXPECT_EQ(m_pDoc->GetUndoStepNames(), steps);
}

TEST_F(PlacementTest, EndingTheToolAfterADocumentSwitchRemovesItsHiddenInstance) {
    std::wstring typeName;
    IFamily* pFamily = LoadFile(Example(L"table.fmx"), &typeName);
    ASSERT_NE(pFamily, nullptr);
    for (bool newUi : {true, false}) {
        SCOPED_TRACE(newUi ? "new UI" : "classic UI");
        Testing::SetNewUiEnabled(newUi);
        ASSERT_TRUE(Run(kOnWorkPlane, {{L"FamilyName", pFamily->GetName()}, {L"FamilyType", typeName}}));
        ASSERT_EQ(CountHidden(Instances()), 1u);
        // Another document becomes current while the placement is under way.
        Testing::ViewFixture other = Testing::CreateDocumentWithView(L"other", L"PlanViewType", ModelViewKind_Plan, L"p");
        // From here the current document differs from the one the tool started in. Instances()
        // still reads m_pDoc, so the checks below look at the project.
        IUiDocumentViewManager::Get()->ActivateUiView(other.pUiView);
        // Ends the tool without Escape, as key input would go to the project's view.
        Actions()->PopAllActions();
        EXPECT_EQ(CountHidden(Instances()), 0u) << "the group is aborted on its own document";
        EXPECT_TRUE(Instances().empty());
        // Holds because the fixture emptied the history and no click was made: an aborted
        // placement must leave no step behind.
        EXPECT_FALSE(m_pDoc->CanUndo());
        // Makes the project current again, so that the second round's command starts there and not
        // in the other document.
        IUiDocumentViewManager::Get()->ActivateUiView(m_view.pUiView);
    }
}

TEST_F(PlacementTest, ClassicToolShowsItsRibbonGroupWhileItRuns) {
    std::wstring typeName;
    IFamily* pFamily = LoadFile(Example(L"table.fmx"), &typeName);
    ASSERT_NE(pFamily, nullptr);
    // The two UIs show their controls differently: the classic one adds a ribbon group, read from
    // the configuration, while the new one hands a setup to a utility that records it. The test
    // covers them one after the other.
    Testing::SetNewUiEnabled(false);
    ASSERT_TRUE(Run(kOnFace, {{L"FamilyName", pFamily->GetName()}, {L"FamilyType", typeName}}));
    IUIConfiguration_Deprecated* pConfig = IUIConfiguration_Deprecated::GetImpl();
    const std::vector<const IRibbonGroup*> groups = pConfig->GetDynamicGroups(pConfig->GetPageName(m_pDoc));
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0]->GetId(), L"zmInstancePlaceDynamicGroup");
    EXPECT_EQ(groups[0]->GetCaption(), L"放置");
    ASSERT_EQ(groups[0]->GetButtons().size(), 2u);
    struct Expect {
        const wchar_t* id;
        const wchar_t* caption;
        const wchar_t* icon;
    };
    // Order matters, as the loop compares by index. The id stands for both button id and command
    // id, and the caption is also the expected tooltip.
    const Expect buttons[] = {{kOnFace, L"放置在面上", L":images/modify/关联到面.png"},
                              {kOnWorkPlane, L"放置在工作平面上", L":images/modify/关联到工作平面.png"}};
    for (size_t i = 0; i < 2; ++i) {
        const ICommandButtonDefinition* pButton = groups[0]->GetButtons()[i].get();
        EXPECT_EQ(pButton->GetId(), buttons[i].id);
        EXPECT_EQ(pButton->GetCommandId(), buttons[i].id);
        EXPECT_EQ(pButton->GetCaption(), buttons[i].caption);
        EXPECT_EQ(pButton->GetTooltip(), buttons[i].caption);
        EXPECT_EQ(pButton->GetIcon(), buttons[i].icon);
        EXPECT_EQ(pButton->GetStyle(), ButtonStyle::Large);
    }
    // The group belongs to the running tool: once Escape ends it, the page must have no dynamic
    // group left.
    Key(KeyCode::Escape);
    EXPECT_TRUE(pConfig->GetDynamicGroups(pConfig->GetPageName(m_pDoc)).empty());

    Testing::SetNewUiEnabled(true);
    // The record is shared by all callers, so it is emptied first; the single setup found below
    // then comes from this run.
    tfam::AddDynamicPannelUtil::ClearRecordedSetups();
    ASSERT_TRUE(Run(kOnFace, {{L"FamilyName", pFamily->GetName()}, {L"FamilyType", typeName}}));
    const auto& setups = tfam::AddDynamicPannelUtil::GetRecordedSetups();
    ASSERT_EQ(setups.size(), 1u);
    EXPECT_EQ(setups[0].context, L"InstanceCreation");
    EXPECT_EQ(setups[0].pageId, L"zmFamModifyPage");
    // Compares pointers: the setup must name the very action that is running, not merely one of
    // the same type.
    EXPECT_EQ(setups[0].pAction, Running<RyxActionCreatePointFamilyInstance>());
}

TEST_F(PlacementTest, InstancesGoOnTheWorkLevelOrTheLowestLevelWithoutAReferencePlane) {
    std::wstring typeName;
    IFamily* pFamily = LoadFile(Example(L"table.fmx"), &typeName);
    ASSERT_NE(pFamily, nullptr);
    auto op = IUserTransaction::Create(m_pDoc, L"levels");
    auto* pLow = fixtures::Add<Level_Deprecated>(m_pDoc, L"低");
    // Below the other levels, though neither the first nor the last one added, so a choice by
    // order of creation would not give the expected result.
    pLow->SetElevation(-1000);
    auto* pHigh = fixtures::Add<Level_Deprecated>(m_pDoc, L"高");
    pHigh->SetElevation(3000);
    op->Commit();
    struct Case {
        const char* name;
        ElementId workLevel;
        ElementId expected;
    };
    // With a work level set, its id is expected although it is the highest level. With an invalid
    // id there is none, and the lowest level, at -1000, takes its place.
    const Case cases[] = {
        {"work level", pHigh->GetElementId(), pHigh->GetElementId()},
        {"no work level: the lowest", ElementId(), pLow->GetElementId()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto opLevel = IUserTransaction::Create(m_pDoc, L"work level");
        // Changing the view is a document change, so it needs a transaction, committed before the
        // tool starts.
        m_view.pModelView->SetWorkLevelId(c.workLevel);
        opLevel->Commit();
        // Asks the helper directly first, then places an instance with the tool, so a failure
        // shows whether the level was chosen wrongly or not used.
        EXPECT_EQ(GetPlacementLevelId(m_pDoc, m_view.pModelView), c.expected);
        ASSERT_TRUE(Run(kOnWorkPlane, {{L"FamilyName", pFamily->GetName()}, {L"FamilyType", typeName}}));
        Click({10, 20, 0});
        Key(KeyCode::Escape);
        ASSERT_FALSE(Instances().empty());
        // Instances from the earlier case stay in the document; the last in the list is the one
        // just placed.
        EXPECT_EQ(Instances().back()->GetAssociatedPlaneId(), c.expected);
    }
}

TEST(MousePointOnPlaneTest, TheWholeLineAlongTheViewMeetsThePlane) {
    // This test has no fixture, so it resets the host itself, here and again at its end, to keep
    // its document and view away from other tests.
    Testing::ResetHostState();
    Testing::ViewFixture f = Testing::CreateDocumentWithView(L"d", L"View3DViewType", ModelViewKind_3D, L"3d");
    ICamera* pCamera = f.pUiView->GetCanvas()->GetCamera();
    ASSERT_NE(pCamera, nullptr);
    const Vector3d direction = pCamera->GetDirection();
    // A plane across the view direction, through the origin.
    const Vector3d u = direction.Cross(Vector3d(0, 0, 1)).IsZero() ? Vector3d(1, 0, 0) : direction.Cross(Vector3d(0, 0, 1)).Normalized();
    // Perpendicular to both the view direction and u, so u, v and the direction form an orthogonal
    // set of unit vectors. The expected points below depend on that.
    const Vector3d v = direction.Cross(u).Normalized();
    OwnerPtr<IGraphicsPlane> opAcross = IGraphicsPlane::CreateByDirections(Vector3d(), u, v);
    // This plane contains the view direction, so a line along the view runs parallel to it and has
    // no single meeting point.
    OwnerPtr<IGraphicsPlane> opAlong = IGraphicsPlane::CreateByDirections(Vector3d(), u, direction.Normalized());
    // A point of the plane across the view. Moving it along the direction, either way, does not
    // change where its line meets that plane, so it is the expected answer for the first three
    // cases.
    const Vector3d side = u * 70 + v * 30;
    struct Case {
        const char* name;
        const IGraphicsPlane* pPlane;
        Vector3d point;
        Vector3d expected;
    };
    // The signs put the plane 200 ahead of the point, 200 behind it and 5000 ahead. In the last
    // case the point lies 40 off the plane along v; projecting drops that part and leaves u * 5.
    const Case cases[] = {
        {"plane ahead", opAcross.get(), side - direction.Normalized() * 200, side},
        {"plane behind the point", opAcross.get(), side + direction.Normalized() * 200, side},
        {"plane past 1000", opAcross.get(), side - direction.Normalized() * 5000, side},
        {"line along the plane: the projection", opAlong.get(), Vector3d() + u * 5 + v * 40, u * 5},
    };
    for (const Case& c : cases) {
        const Vector3d got = RyxGetMousePointOnPlane(f.pUiView, c.pPlane, c.point);
        EXPECT_TRUE(Near(got, c.expected)) << c.name << ": " << Text(got);
        // Both functions must agree within the tolerance of Near, so a change to one has to hold
        // for the other.
        EXPECT_TRUE(Near(GetMousePointOnPlane(f.pUiView, c.pPlane, c.point), got)) << c.name << ": one implementation";
    }
    // A missing view or plane gives the zero vector. The point passed in is not zero, so handing
    // it back unchanged would fail here.
    EXPECT_TRUE(Near(GetMousePointOnPlane(nullptr, opAcross.get(), side), Vector3d()));
    EXPECT_TRUE(Near(GetMousePointOnPlane(f.pUiView, nullptr, side), Vector3d()));
    Testing::ResetHostState();
}

TEST_F(PlacementTest, AJournalPlacesOnTheWorkPlaneAndOnAWallFaceAndRepeatsWithoutParameters) {
    const std::wstring examples = StringUtil::ToWString(VEXA_SOURCE_DIR "/examples");
    // One string, joined from adjacent literals, with one journal command per line. The second
    // placement command names no family or type, so it has to reuse those of the first.
    const fixtures::Replay replay = fixtures::PlayJournal(
        L"new-project 项目\n"
        L"wall 0 0 4000 0 200 3000\n"
        L"command zmCmdTestLoadFamilyWithFirstType FilePath=table.fmx\n"
        L"command zmCreateTRAXFamilyInstance FamilyName=table FamilyType=1200x600\n"
        L"point 3000 2500 0\n"
        L"key Escape\n"
        // The wall is element 46; its top face is node 2.
        L"command zmCreatePointFamilyInstanceOnFace\n"
        L"pick 46 node 2 at 3500 0 3000\n"
        L"key Escape\n"
        L"print instances\n"
        L"print undo\n",
        examples);
    // Zero means that no line failed. Stops here otherwise, since the output checks below would
    // then only repeat the same failure.
    ASSERT_EQ(replay.failedLine, 0) << replay.error << "\n" << replay.out;
    EXPECT_NE(replay.out.find("family \"table\" type \"1200x600\" location (3000, 2500, 0)"), std::string::npos)
        << replay.out;
    // The wall runs from x = 0 to 4000 at y = 0 and is 3000 high, so the picked point lies on its
    // top face and the instance must land exactly there.
    EXPECT_NE(replay.out.find("location (3500, 0, 3000)"), std::string::npos) << "on the wall's top face\n" << replay.out;
    // The closing line break is part of the match: nothing may follow the second placement, so the
    // cancelled ones left no step.
    EXPECT_NE(replay.out.find("undo: 创建墙, 加载构件, 放置对象到, 放置对象到\n"), std::string::npos) << replay.out;
}

TEST_F(PlacementTest, TheFaceFilterRefusesFlaggedExcludedAndDependentElementsAndCurvedFaces) {
    std::wstring typeName;
    IFamily* pFamily = LoadFile(Example(L"table.fmx"), &typeName);
    ASSERT_NE(pFamily, nullptr);
    auto op = IUserTransaction::Create(m_pDoc, L"content");
    // Parallel walls, 4000 long and told apart by y, that differ for the filter just in what is
    // done to them afterwards.
    auto wall = [&](double y) {
        return ProjectUtils::CreateWall(m_pDoc, m_levelId, Vector2d(0, y), Vector2d(4000, y), 200, 3000)->GetElementId();
    };
    const ElementId plain = wall(0);
    const ElementId flagged = wall(1000);
    const ElementId excluded = wall(2000);
    Testing::SetElementStateFlag(m_pDoc->GetElement(flagged)->GetBasicInformation(), true);
    // An instance on a plane made from the excluded wall's top face, another on one from the plain wall.
    auto onTopFaceOf = [&](const ElementId& wallId) {
        // Builds a chain: wall face, reference plane made from that face, instance placed on that
        // plane. The filter has to follow it back from the instance to the wall.
        OwnerPtr<IGraphicsNodeReference> opTop =
            IGraphicsNodeReference::Create(wallId, GraphicsNodeIdPath{ProjectUtils::WallTopFaceId});
        IReferencePlane* pPlane = IReferencePlane::CreateByGraphicsNodeReference(m_pDoc, *opTop, 1, 0);
        EXPECT_NE(pPlane, nullptr);
        return CreateInstanceUtility::CreateInstanceByOnePoint(m_pDoc, pPlane->GetElementId(), Coordinate3d(),
                                                               Vector3d(100, 0, 3000), pFamily->GetElementId(),
                                                               typeName, ElementId::InvalidID, 0.0, true, 0, true, true)
            ->GetElementId();
    };
    const ElementId dependent = onTopFaceOf(excluded);
    // Built exactly like the dependent instance but from a wall that is not excluded, so a filter
    // that refused every instance on a face's plane would fail.
    const ElementId independent = onTopFaceOf(plain);
    IGenericElement* pPost = fixtures::Add<IGenericElement>(m_pDoc, L"柱体");
    OwnerPtr<IGraphicsElementShape> opShape = IGraphicsElementShape::Create();
    // The order of the children matters: the node cases below address the cylinder as {0} and the
    // flat face as {1}.
    opShape->AddChild(IGraphicsBRepFace::CreateCylindrical({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 50, 3000));
    opShape->AddChild(IGraphicsBRepFace::CreatePlanar({-50, -50, 3000}, {100, 0, 0}, {0, 100, 0}));
    // The shape passes to the element here; opShape must not be used afterwards.
    pPost->SetGraphics(std::move(opShape));
    op->Commit();

    SetupRelatedPlanePickFaceFilter filter(m_pDoc);
    // Only the wall is listed. The instance standing on its plane is not, so its refusal must come
    // from the dependency.
    filter.SetExcludedElementIds({excluded});
    struct Case {
        const char* name;
        ElementId element;
        bool allowed;
    };
    // The last row uses an id that no element here bears: an unknown element must be refused, not
    // looked into.
    const Case elements[] = {
        {"a plain wall", plain, true},
        {"a wall with the state flag", flagged, false},
        {"an excluded wall", excluded, false},
        {"on a plane from an excluded element", dependent, false},
        {"on a plane from another element", independent, true},
        {"no element", ElementId(9999), false},
    };
    // EXPECT keeps the loop going, so one run reports all wrong rows by name.
    for (const Case& c : elements) EXPECT_EQ(filter.AllowElement(c.element), c.allowed) << c.name;

    struct NodeCase {
        const char* name;
        ElementId element;
        GraphicsNodePath path;
        bool allowed;
    };
    // The post supplies both a refused and an allowed face, which shows that the decision falls on
    // the face and not on the whole element.
    const NodeCase nodes[] = {
        {"a wall's planar face", plain, {1}, true},
        {"a cylindrical face", pPost->GetElementId(), {0}, false},
        {"a planar face beside it", pPost->GetElementId(), {1}, true},
    };
    for (const NodeCase& c : nodes) {
        const IGraphicsElementShape* pShape = m_pDoc->GetElement(c.element)->GetElementModelShape();
        ASSERT_NE(pShape, nullptr) << c.name;
        // The reference is made from the element's own model shape, so the path must lead to an
        // existing child of it; otherwise the test stops here.
        OwnerPtr<IGraphicsNodeReference> opReference = IGraphicsNodeReference::CreateInShape(*pShape, c.path);
        ASSERT_TRUE(opReference) << c.name;
        EXPECT_EQ(filter.AllowGraphicsNode(*opReference), c.allowed) << c.name;
    }
    IPickTarget target;
    // The filter also sets what the pick looks for: faces are switched on, and curves must stay
    // off.
    EXPECT_TRUE(filter.SetPickTargetOption(&target));
    EXPECT_TRUE(target.IsEnabled(GNK_Face));
    EXPECT_FALSE(target.IsEnabled(GNK_Curve));
}
