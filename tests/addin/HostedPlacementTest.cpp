// The dispatch's one-point tools, on the work plane and in a wall: their previews and debug mode,
// clicks on and off the wall, a window's position and sill in a plan and an elevation, no snapping
// on walls, and placed instances following type edits and their planes.
#include <algorithm>

#include "Actions/ActionCreateOnePointInstance.h"
#include "Actions/ActionCreateOnePointInstanceOnHost.h"
#include "LoadTimeStatics.h"
#include "PlacementFixture.h"
#include "common/PlayJournal.h"
#include "tfam/Sketch.h"
#include "vexa/Category.h"
#include "vexa/PickPointAction.h"
#include "vexa/ReferenceElements.h"
#include "vexa/SnapSettings.h"
#include "vexa/ZmModelViewUtil.h"

using namespace vexa;
using placement::Example;
using placement::Near;
using placement::PlacementTest;
using placement::Text;

namespace {

// Drives the one-point placement commands with simulated moves, clicks and keys, then checks the
// instances, undo steps and temporary graphics they leave behind. The shared fixture builds a wall
// and loads two families, whose names are handed to the commands. A started tool goes on asking
// for points until it is cancelled, so it has to be ended before the next case begins. Two tests
// start from the base fixture instead and play a text journal that builds its own project.
constexpr const wchar_t* kDispatch = L"zmCreateTRAXFamilyInstance";
// Compared as exact text with the undo step names, once for each window placed.
constexpr const wchar_t* kHostStep = L"创建TRAX基于Host的点式族实例";

// A wall from (0, 0) to (4000, 0), 200 thick and 3000 high, and the example window and chair loaded.
class HostedPlacementTest : public PlacementTest {
protected:
    // The base runs first because the wall needs its document and level. A failed assertion here
    // makes the test framework skip the test body, so tests can use the wall and both families
    // without checking them again.
    void SetUp() override {
        PlacementTest::SetUp();
        auto op = IUserTransaction::Create(m_pDoc, L"wall");
        IInstance* pWall = ProjectUtils::CreateWall(m_pDoc, m_levelId, Vector2d(0, 0), Vector2d(4000, 0), 200, 3000);
        ASSERT_NE(pWall, nullptr);
        m_wallId = pWall->GetElementId();
        op->Commit();
        // Drops the wall's own step. The families load after this, so tests take the undo list as
        // they find it and compare against that copy.
        m_pDoc->ClearUndoRedo();
        m_pWindow = LoadFile(Example(L"window.fmx"), &m_typeName);
        ASSERT_NE(m_pWindow, nullptr);
        m_pChair = LoadFile(Example(L"chair.fmx"), &m_chairType);
        ASSERT_NE(m_pChair, nullptr);
    }
    // The preview flag and the snap settings are global, not part of the document. They are put
    // back here because TearDown also runs after a failed assertion, so a test that stops half way
    // doesn't change the next one.
    void TearDown() override {
        DEBUG_MODE_DisablePreviewOnInstanceCreation.Set(false);
        ISnapSettings::GetGlobalSnapSettings()->RestoreDefaults();
        PlacementTest::TearDown();
    }

    // Leaves the tool waiting for a point; the caller clicks and then sends Escape. The names come
    // from the loaded family, so they match what the document holds.
    bool StartWindowTool() { return Run(kDispatch, {{L"FamilyName", m_pWindow->GetName()}, {L"FamilyType", m_typeName}}); }

    // Filters by category, so the wall and chairs don't count. The order of Instances() is kept,
    // and tests take back() as the window placed last.
    std::vector<IInstance*> Windows() const {
        std::vector<IInstance*> windows;
        for (IInstance* p : Instances())
            if (p->GetCategoryUid() == BuiltInCategoryUniIdentities::BICU_WINDOW) windows.push_back(p);
        return windows;
    }

    // An elevation looking at the wall's side from -y, made current.
    IUiView* OpenElevation() {
        auto op = IUserTransaction::Create(m_pDoc, L"elevation");
        IModelView* pModelView = Testing::AddModelView(m_pDoc, L"ElevationViewType", ModelViewKind_Elevation, L"南");
        // Looking along +y puts the wall's face at y = -100 nearest to the viewer, so that is the
        // face a click meets.
        pModelView->SetViewDirection(Vector3d(0, 1, 0));
        // With z up on the screen, the z of a click is a height on the wall.
        pModelView->SetUpDirection(Vector3d(0, 0, 1));
        pModelView->SetWorkLevelId(m_levelId);
        op->Commit();
        m_pDoc->ClearUndoRedo();
        IUiView* pView = IUiDocumentViewManager::Get()->CreateUiView(m_view.pUiDocument, pModelView);
        // Tools start in the current view, so the new view is activated before it is returned.
        IUiDocumentViewManager::Get()->ActivateUiView(pView);
        return pView;
    }

    ElementId m_wallId;
    IFamily* m_pWindow = nullptr;
    std::wstring m_typeName;
    IFamily* m_pChair = nullptr;
    std::wstring m_chairType;
};

}  // namespace

// Runs both tools with the debug mode off and on. Every case takes a copy of the model, the undo
// names and the highest id after the tool has started, so what follows is measured against that
// state and not against an empty document.
TEST_F(HostedPlacementTest, BothOnePointToolsPreviewWithoutChangeReadTheDebugModeOnceAndPlaceAStepPerClick) {
    struct Case {
        const char* name;
        const IFamily* pFamily;
        std::wstring type;
        bool onHost;
        bool debugMode;
        Vector3d first, second;  // two clicks that place
        const wchar_t* step;
    };
    // The wall spans y = -100 to 100, so the window clicks at y = 50 and y = -50 both hit it, one
    // on either side of its centre plane. The chair clicks need no wall.
    const Case cases[] = {
        {"chair on the work plane", m_pChair, m_chairType, false, false, {300, 300, 0}, {-200, 100, 0}, L"创建TRAX普通点式族实例"},
        {"chair, debug mode: no preview", m_pChair, m_chairType, false, true, {300, 300, 0}, {-200, 100, 0},
         L"创建TRAX普通点式族实例"},
        {"window on the wall", m_pWindow, m_typeName, true, false, {1000, 50, 0}, {3000, -50, 0}, kHostStep},
        {"window, debug mode: no preview", m_pWindow, m_typeName, true, true, {1000, 50, 0}, {3000, -50, 0}, kHostStep},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to be set before the command runs, since the tool takes the value over when it
        // starts.
        DEBUG_MODE_DisablePreviewOnInstanceCreation.Set(c.debugMode);
        // Instances from earlier cases stay in the document, so counts and indexes below are
        // relative to this number.
        const size_t before = Instances().size();
        ASSERT_TRUE(Run(kDispatch, {{L"FamilyName", c.pFamily->GetName()}, {L"FamilyType", c.type}}));
        if (c.onHost) {
            ASSERT_NE(Running<ActionCreateOnePointInstanceOnHost>(), nullptr);
            EXPECT_EQ(Running<ActionCreateOnePointInstanceOnHost>()->IsPreviewEnabled(), !c.debugMode);
        } else {
            ASSERT_NE(Running<ActionCreateOnePointInstance>(), nullptr);
            EXPECT_EQ(Running<ActionCreateOnePointInstance>()->IsPreviewEnabled(), !c.debugMode);
        }
        DEBUG_MODE_DisablePreviewOnInstanceCreation.Set(!c.debugMode);  // read once: no effect now
        const std::string xml = m_pDoc->GetModelDataXml();
        const std::vector<std::wstring> steps = m_pDoc->GetUndoStepNames();
        ElementId highest;
        // The highest id in use predicts the next one. If it is 41, the first instance placed must
        // get 42; a preview that had created an element would have pushed it further.
        for (const ElementId& id : m_pDoc->GetElementIds()) highest = std::max(highest, id);

        Move(c.first);
        // The two sides are equal when a preview shows with debug mode off (empty is false,
        // debugMode is false) or none shows with it on (both true).
        EXPECT_EQ(Actions()->GetAllTempGraphics().empty(), c.debugMode) << "a preview under the cursor";
        EXPECT_EQ(m_pDoc->GetModelDataXml(), xml) << "a preview is no change";
        EXPECT_EQ(m_pDoc->GetUndoStepNames(), steps);
        if (c.onHost) {
            // y = 2000 is far outside the wall's 100 on either side, so there is no host under the
            // cursor.
            Move({1000, 2000, 0});
            EXPECT_TRUE(Actions()->GetAllTempGraphics().empty()) << "off the wall the preview goes";
            Click({1000, 2000, 0});
            EXPECT_EQ(Instances().size(), before) << "a click off the wall places nothing";
            // The miss must not end the tool: the clicks below go to the same run of it.
            EXPECT_NE(Running<IPickPointAction>(), nullptr) << "and picks again";
        }
        // Two clicks in one run show that the tool starts over after a placement without a new
        // command.
        Click(c.first);
        Click(c.second);
        ASSERT_EQ(Instances().size(), before + 2);
        EXPECT_EQ(Instances()[before]->GetElementId(), ElementId(highest.AsInt64() + 1)) << "previews used no ids";
        std::vector<std::wstring> expected = steps;
        // One step is expected for each click, so two placements can be undone one at a time.
        expected.push_back(c.step);
        expected.push_back(c.step);
        EXPECT_EQ(m_pDoc->GetUndoStepNames(), expected);
        if (c.onHost) {
            for (const IInstance* p : {Instances()[before], Instances()[before + 1]})
                EXPECT_EQ(p->GetHostElementId(), m_wallId);
        }

        Key(KeyCode::Escape);
        EXPECT_EQ(Actions()->GetActionCount(), 0u) << "cancel finishes the tool and the dispatch";
        EXPECT_TRUE(Actions()->GetAllTempGraphics().empty());
        // The flag was inverted after the start, which leaves it on after the cases without debug
        // mode.
        DEBUG_MODE_DisablePreviewOnInstanceCreation.Set(false);
    }
}

// Checks how a click on a face becomes a position on the wall: y is replaced by the centre plane's
// 0, x is kept, and z comes from the type or from the click depending on the view.
TEST_F(HostedPlacementTest, TheWindowGoesOntoTheWallsCentrePlaneWithItsSillInAPlanAndAnElevation) {
    struct Case {
        const char* name;
        bool elevation;
        Vector3d click;
        Vector3d position;  // on the centre plane y = 0
        double sill;
    };
    const Case cases[] = {
        // In a plan the click meets the top face; the window rises to its type's default sill.
        {"plan", false, {1000, 60, 0}, {1000, 0, 900}, 900},
        // In an elevation the click meets the side at y = -100; its height is the sill.
        {"elevation", true, {2500, -100, 1200}, {2500, 0, 1200}, 1200},
    };
    // The plan case comes first because the elevation, once opened, stays the current view.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IUiView* pView = c.elevation ? OpenElevation() : m_view.pUiView;
        ASSERT_TRUE(StartWindowTool());
        // Sent to the chosen view directly, as the same tool has to answer in either of them.
        ASSERT_TRUE(ViewInput::Click(pView, c.click));
        ViewInput::Key(pView, KeyCode::Escape);
        ASSERT_FALSE(Windows().empty());
        const IInstance* pWindow = Windows().back();
        EXPECT_TRUE(Near(pWindow->GetPosition(), c.position)) << Text(pWindow->GetPosition());
        EXPECT_EQ(pWindow->GetHostElementId(), m_wallId);
        // The sill is compared as displayed text. The cast to int matters: std::to_string of the
        // double 900 would give "900.000000", not "900".
        EXPECT_EQ(pWindow->GetInstanceValueText(GetParamDef_WindowSillHeightBuiltInParameter()),
                  StringUtil::ToWString(std::to_string(static_cast<int>(c.sill))));
    }
}

// Gives both tools the same click near a snap target. Only the tool decides whether x ends at 1008
// or is pulled 8 units to 1000.
TEST_F(HostedPlacementTest, APointOnAWallNeverSnapsWhileTheWorkPlaneToolSnaps) {
    // A plane seen edge-on at x = 1000 that a cursor at x = 1008 snaps to.
    auto op = IUserTransaction::Create(m_pDoc, L"plane");
    OwnerPtr<IReferencePlane> opPlane = NewOwnerPtr<IReferencePlane>();
    // With its normal along x the plane stands upright and shows in the plan as a line at x =
    // 1000.
    opPlane->SetOrigin(Vector3d(1000, 0, 0));
    opPlane->SetNormal(Vector3d(1, 0, 0));
    opPlane->SetDirection(Vector3d(0, 1, 0));
    // The document takes over ownership here, so opPlane is empty afterwards and must not be used
    // again.
    m_pDoc->AddElementOf(std::move(opPlane));
    op->Commit();
    m_pDoc->ClearUndoRedo();
    ISnapSettings::GetGlobalSnapSettings()->RestoreDefaults();
    // Snapping is switched on explicitly, so the test doesn't depend on what the defaults say.
    ISnapSettings::GetGlobalSnapSettings()->SetSnapDisabled(false);

    struct Case {
        const char* name;
        const IFamily* pFamily;
        std::wstring type;
        double expectedX;
    };
    const Case cases[] = {
        {"window on the wall: the cursor's own point", m_pWindow, m_typeName, 1008},
        {"chair on the work plane: snapped", m_pChair, m_chairType, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = Instances().size();
        ASSERT_TRUE(Run(kDispatch, {{L"FamilyName", c.pFamily->GetName()}, {L"FamilyType", c.type}}));
        // y = 40 lies within the wall's thickness, so the window finds its host at this point; the
        // chair is placed on the work plane at the same spot.
        Click({1008, 40, 0});
        Key(KeyCode::Escape);
        ASSERT_EQ(Instances().size(), before + 1);
        EXPECT_NEAR(Instances().back()->GetPosition().X(), c.expectedX, 1e-6);
    }
    // Read after both tools have ended. If the wall tool turns snapping off while it picks, it has
    // to turn it on again.
    EXPECT_FALSE(ISnapSettings::GetGlobalSnapSettings()->GetSnapDisabled()) << "the user's settings stay";
}

// Tries points on and around the wall while a chair, which is also an instance, stands in the
// model.
TEST_F(HostedPlacementTest, OnlyWallInstancesHostTheWindow) {
    // A chair stands over the wall's start; a click through it still finds the wall behind.
    ASSERT_TRUE(Run(kDispatch, {{L"FamilyName", m_pChair->GetName()}, {L"FamilyType", m_chairType}}));
    Click({500, 0, 0});
    Key(KeyCode::Escape);
    struct Case {
        const char* name;
        Vector3d click;
        bool placed;
    };
    // The wall covers x from 0 to 4000 and y from -100 to 100. The second point misses it by 200
    // sideways, the third by 300 beyond its end.
    const Case cases[] = {
        {"on the wall", {2000, 0, 0}, true},
        {"beside the wall", {2000, 300, 0}, false},
        {"past its end", {4300, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Counting windows alone keeps the wall and the chair out of the comparison.
        const size_t before = Windows().size();
        ASSERT_TRUE(StartWindowTool());
        Click(c.click);
        EXPECT_EQ(Windows().size(), before + (c.placed ? 1 : 0));
        if (c.placed) {
            EXPECT_EQ(Windows().back()->GetHostElementId(), m_wallId);
        }
        // Needed after a miss as well as after a hit, since the tool is still waiting for a point
        // in both cases.
        Key(KeyCode::Escape);
        EXPECT_EQ(Actions()->GetActionCount(), 0u);
    }
}

// Runs the whole path as commands: build, place, print, save, close, reopen and print again. The
// base fixture is enough because the journal makes its own project and wall.
TEST_F(PlacementTest, AJournalPlacesAWindowAndAChairThatSurviveSavingAndReopeningTheProject) {
    const std::wstring examples = StringUtil::ToWString(VEXA_SOURCE_DIR "/examples");
    const std::wstring file = *m_folders / L"项目.fmx";
    // The order of the prints matters. "print undo" follows "print instances" directly, and the
    // comparison at the end uses its "undo:" as the end of the first list. The preview is printed
    // while the cursor is off the wall, before the tool has placed anything.
    const fixtures::Replay replay = fixtures::PlayJournal(
        L"new-project 项目\n"
        L"wall 0 0 4000 0 200 3000\n"
        L"command zmCmdTestLoadFamilyWithFirstType FilePath=chair.fmx\n"
        L"command zmCmdTestLoadFamilyWithFirstType FilePath=window.fmx\n"
        L"command zmCreateTRAXFamilyInstance FamilyName=window FamilyType=默认\n"
        L"move 1500 2000 0\n"
        L"print preview\n"
        L"move 1500 50 0\n"
        L"point 1500 2000 0\n"
        L"point 1500 50 0\n"
        L"key Escape\n"
        L"command zmCreateTRAXFamilyInstance FamilyName=chair FamilyType=餐椅\n"
        L"point 1000 1500 0\n"
        L"key Escape\n"
        L"print instances\n"
        L"print undo\n"
        L"print warnings\n"
        L"command zmCarvelSaveFileAs FilePath=" + file + L"\n"
        L"command zmCloseFile\n"
        L"open-project " + file + L"\n"
        L"print instances\n",
        examples);
    // A failed line would leave later output out, so this is checked before the text is searched.
    ASSERT_EQ(replay.failedLine, 0) << replay.error << "\n" << replay.out;
    EXPECT_NE(replay.out.find("no preview\n"), std::string::npos) << "off the wall\n" << replay.out;
    EXPECT_NE(replay.out.find("family \"window\" type \"默认\" location (1500, 0, 900)"), std::string::npos)
        << replay.out;
    EXPECT_NE(replay.out.find("sill 900"), std::string::npos) << replay.out;
    // Five steps: the wall, two loads, one window and one chair. The point at y = 2000 adds none,
    // so a miss would show up here as an extra name.
    EXPECT_NE(replay.out.find("undo: 创建墙, 加载构件, 加载构件, 创建TRAX基于Host的点式族实例, 创建TRAX普通点式族实例\n"),
              std::string::npos)
        << replay.out;
    EXPECT_EQ(replay.out.find("pStyleMgr为空"), std::string::npos) << "projects have a style manager\n" << replay.out;
    // The instances read back as they were written.
    const std::string marker = "3 instances\n";
    // The three are the wall, the window and the chair; a wall is an instance too.
    const size_t first = replay.out.find(marker);
    ASSERT_NE(first, std::string::npos) << replay.out;
    // Starting one character further on skips the first match and finds the list printed after
    // reopening.
    const size_t second = replay.out.find(marker, first + 1);
    ASSERT_NE(second, std::string::npos) << replay.out;
    // Runs from the count line up to "undo:", so it holds the full first list including its
    // heading.
    const std::string before = replay.out.substr(first, replay.out.find("undo:", first) - first);
    // Takes as many characters as the first list has. A shorter second list gives a shorter string
    // and fails the comparison as well.
    EXPECT_EQ(replay.out.substr(second, before.size()), before);
}

namespace {

// The extent along X of the lines an instance draws in the world.
double WidthOf(const IInstance* pInstance) {
    // The bounds start the wrong way round, so the first point sets both. A shape without lines
    // gives a huge negative width, which no expected value matches.
    double low = 1e300, high = -1e300;
    // A stack in place of recursion; the order of the visits doesn't matter for a minimum and a
    // maximum. A null shape is dropped by the check in the loop.
    std::vector<const IGraphicsNode*> pending(1, pInstance->GetElementModelShape());
    while (!pending.empty()) {
        const IGraphicsNode* pNode = pending.back();
        pending.pop_back();
        if (!pNode) continue;
        // Lines alone count. Curves of other kinds are passed over, and coordinates are used as
        // stored, without applying a transform.
        if (const auto* pLine = pNode->QueryObject<IGraphicsLine>())
            for (const Vector3d& p : {pLine->GetStartPoint(), pLine->GetEndPoint()}) {
                low = std::min(low, p.X());
                high = std::max(high, p.X());
            }
        if (const auto* pGroup = pNode->QueryObject<IGraphicsGroupBase>())
            for (const IGraphicsNode* pChild : pGroup->GetChildren()) pending.push_back(pChild);
    }
    return high - low;
}

}  // namespace

// Places a chair on the work plane and a table on the wall's top face, then changes what they
// depend on, and not the instances, to see both follow.
TEST_F(HostedPlacementTest, PlacedInstancesFollowATypeEditAndTheirMovedPlane) {
    std::wstring tableType;
    IFamily* pTable = LoadFile(Example(L"table.fmx"), &tableType);
    ASSERT_NE(pTable, nullptr);
    ASSERT_TRUE(Run(kDispatch, {{L"FamilyName", m_pChair->GetName()}, {L"FamilyType", m_chairType}}));
    Click({1000, 1500, 0});
    Key(KeyCode::Escape);
    ASSERT_TRUE(Run(L"zmCreatePointFamilyInstanceOnFace", {{L"FamilyName", pTable->GetName()}, {L"FamilyType", tableType}}));
    // Names the top face directly and gives the picked point at z = 3000, the wall's height, so
    // the pick doesn't depend on what a click in the plan would hit.
    OwnerPtr<IGraphicsNodeReference> opTop =
        IGraphicsNodeReference::Create(m_wallId, GraphicsNodeIdPath{ProjectUtils::WallTopFaceId});
    opTop->SetPickedPoint(Vector3d(3500, 0, 3000));
    ASSERT_TRUE(ViewInput::Pick(m_view.pUiView, *opTop));
    Key(KeyCode::Escape);
    const std::vector<IInstance*> placed = Instances();
    IInstance* pChairInstance = nullptr;
    IInstance* pTableInstance = nullptr;
    // The wall is in this list too, so the instances are told apart by family and not by position.
    for (IInstance* p : placed) {
        if (p->GetFamilyId() == m_pChair->GetElementId()) pChairInstance = p;
        if (p->GetFamilyId() == pTable->GetElementId()) pTableInstance = p;
    }
    ASSERT_TRUE(pChairInstance && pTableInstance);

    EXPECT_NEAR(WidthOf(pChairInstance), 480, 1e-6);
    auto opEdit = IUserTransaction::Create(m_pDoc, L"edit type");
    // The value is passed as text. The drawn width goes from 480 to 600 with no call here that
    // touches the instance.
    m_pChair->GetFamilyTypeByName(m_chairType)->SetFamilyParameter(L"宽度", L"600");
    opEdit->Commit();
    EXPECT_NEAR(WidthOf(pChairInstance), 600, 1e-6) << "a type edit redraws its instances";

    IElement* pPlane = m_pDoc->GetElement(pTableInstance->GetAssociatedPlaneId());
    ASSERT_NE(pPlane, nullptr);
    EXPECT_TRUE(Near(pTableInstance->GetPosition(), Vector3d(3500, 0, 3000))) << Text(pTableInstance->GetPosition());
    auto opMove = IUserTransaction::Create(m_pDoc, L"move plane");
    // The plane alone is moved, by 500 along z, so the table's z must go from 3000 to 3500 while x
    // and y stay.
    ASSERT_TRUE(MoveUtils::MoveElement(pPlane, Vector3d(0, 0, 500), nullptr));
    opMove->Commit();
    EXPECT_TRUE(Near(pTableInstance->GetPosition(), Vector3d(3500, 0, 3500))) << "the moved plane carries it "
                                                                                << Text(pTableInstance->GetPosition());
}

// Walks down the order of choice by clearing one setting of the view at a time and reading which
// plane the new chair is tied to.
TEST_F(HostedPlacementTest, TheWorkPlaneToolHostsByTheWorkPlanesPlaneElseTheWorkLevelElseTheLowestLevel) {
    auto op = IUserTransaction::Create(m_pDoc, L"planes");
    auto* pLow = fixtures::Add<Level_Deprecated>(m_pDoc, L"低");
    // Placed below the fixture's level, so that falling back to the lowest level gives a different
    // id from the work level.
    pLow->SetElevation(-1000);
    // Spanned by the x and y axes, so it is horizontal at z = 0 and can serve as a work plane for
    // the plan.
    IReferencePlane* pPlane = ReferencePlaneUtils::CreateByDirections(
        m_pDoc, Vector3d(0, 0, 0), Vector3d::UnitX(), Vector3d::UnitY(), Vector2d(-5000, -5000), Vector2d(5000, 5000), 0);
    ASSERT_NE(pPlane, nullptr);
    op->Commit();
    struct Case {
        const char* name;
        ElementId workPlane;
        ElementId workLevel;
        ElementId expected;
    };
    // The first case sets both plane and level and expects the plane, which shows that the plane
    // wins. A default ElementId means none is set.
    const Case cases[] = {
        {"the work plane's reference plane", pPlane->GetElementId(), m_levelId, pPlane->GetElementId()},
        {"no reference plane: the work level", ElementId(), m_levelId, m_levelId},
        {"neither: the lowest level", ElementId(), ElementId(), pLow->GetElementId()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto opView = IUserTransaction::Create(m_pDoc, L"work plane");
        // Both settings are written in every case, so nothing is carried over from the case
        // before.
        ASSERT_TRUE(ZmModelViewUtil::SetReferencePlaneIdOfWorkPlane(m_view.pModelView, c.workPlane));
        m_view.pModelView->SetWorkLevelId(c.workLevel);
        opView->Commit();
        ASSERT_TRUE(Run(kDispatch, {{L"FamilyName", m_pChair->GetName()}, {L"FamilyType", m_chairType}}));
        Click({100, 2000, 0});
        Key(KeyCode::Escape);
        ASSERT_FALSE(Instances().empty());
        EXPECT_EQ(Instances().back()->GetFamilyId(), m_pChair->GetElementId());
        EXPECT_EQ(Instances().back()->GetAssociatedPlaneId(), c.expected);
    }
}

// Stops the journal while a tool is still running and inspects the one temporary shape it shows.
TEST_F(PlacementTest, BothPreviewsAreDrawnInTheProjectsTemporaryStyleWithoutWarnings) {
    struct Case {
        const char* name;
        const wchar_t* family;
        const wchar_t* type;
        const wchar_t* move;
        bool selectable;  // the work-plane preview is switched off for picks
    };
    // The window's move at y = 60 is on the wall; off the wall there would be no preview to
    // inspect.
    const Case cases[] = {
        {"chair on the work plane", L"chair", L"餐椅", L"move 1000 1500 0\n", false},
        {"window on the wall", L"window", L"默认", L"move 1500 60 0\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The message list is shared by the process, so older messages are removed before the
        // journal runs.
        DebugMessageMgr::GetDebugMessageMgr()->Clear();
        // The last line is a move with no click or Escape after it, which keeps the tool and its
        // preview alive once the journal has ended.
        const fixtures::Replay replay = fixtures::PlayJournal(
            std::wstring(L"new-project 项目\n"
                         L"wall 0 0 4000 0 200 3000\n"
                         L"command zmCmdTestLoadFamilyWithFirstType FilePath=chair.fmx\n"
                         L"command zmCmdTestLoadFamilyWithFirstType FilePath=window.fmx\n"
                         L"command zmCreateTRAXFamilyInstance FamilyName=") +
                c.family + L" FamilyType=" + c.type + L"\n" + c.move,
            StringUtil::ToWString(VEXA_SOURCE_DIR "/examples"));
        ASSERT_EQ(replay.failedLine, 0) << replay.error;
        // The journal made a new project, so the style is looked up there and not in the fixture's
        // document.
        IDocument* pProject = UiDocumentViewUtils::GetCurrentDocument();
        const ElementId tempStyle =
            GraphicsSettingsElement::CategoryIdToGStyleId(pProject, BuiltInCategoryUniIdentities::BICU_TEMP_STYLE, 0, L"");
        ASSERT_TRUE(tempStyle.IsValid());
        const std::vector<const IGraphicsElementShape*> temp = Actions()->GetAllTempGraphics();
        // One shape with one group inside is expected; the style and the selectable flag are read
        // from that group.
        ASSERT_EQ(temp.size(), 1u);
        ASSERT_EQ(temp[0]->GetChildCount(), 1u);
        const auto* pGroup = temp[0]->GetChildren().front()->QueryObject<IGraphicsNodeGroup>();
        ASSERT_NE(pGroup, nullptr);
        EXPECT_EQ(pGroup->GetGraphicsStyleId(), tempStyle);
        EXPECT_EQ(pGroup->IsSelectable(), c.selectable);
        EXPECT_TRUE(DebugMessageMgr::GetDebugMessageMgr()->GetMessages().empty());
        // Ends the tool the journal left running, before the next case creates another project.
        Actions()->PopAllActions();
    }
}
