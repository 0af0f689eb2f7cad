// The related-plane commands and their tool as the user reaches them: attaching the selection to
// a plane from a picked face or to the work plane, the undo step, refusals, previews, removal.
#include <cmath>
#include <map>

#include "Actions/ActionSetupNewRelatedPlane.h"
#include "PlacementFixture.h"
#include "common/PlayJournal.h"
#include "common/PointText.h"
#include "common/SolverFixture.h"
#include "tfam/Constraint.h"
#include "tfam/Solver.h"
#include "tfam/Form.h"
#include "tfam/Sketch.h"
#include "vexa/Category.h"
#include "vexa/CommonDialog.h"
#include "vexa/GraphicsNodeUtils.h"
#include "vexa/ReferenceElements.h"
#include "vexa/ZmModelViewUtil.h"

using namespace vexa;
using placement::PlacementTest;

namespace {

// Ids of the commands under test. The setup command has no tool of its own and passes its
// parameters on to the face command. Tests that start the action directly give it 0 for the face
// mode and 1 for the work-plane mode.
constexpr const wchar_t* kSetup = L"zmSetupNewRelatedPlane";
constexpr const wchar_t* kOnFace = L"zmSetupNewRelatedPlaneOnFace";
constexpr const wchar_t* kOnWorkPlane = L"zmSetupNewRelatedPlaneOnWorkplane";
constexpr const wchar_t* kRemove = L"zmRemoveRelatedPlane";

std::wstring Example(const wchar_t* name) { return StringUtil::ToWString(VEXA_SOURCE_DIR "/examples/") + name; }

// An absolute tolerance in model units, so it suits lengths and coordinates but not relative
// comparison of very large values.
bool Near(double a, double b) { return std::fabs(a - b) < 1e-6; }

// Centre of the element's model box. The tool is expected to bring this centre over the target
// point, so the tests measure it instead of relying on the insertion point.
Vector3d BoxCentreOf(const IElement* pElement) {
    return GraphicsNodeUtils::GetBox(pElement->GetElementModelShape()).GetCenter();
}

// Hears the parameters of each command the manager runs.
struct ParameterRecorder : ICommandRecorder {
    std::vector<std::pair<std::wstring, CommandParameters>> runs;
    void BeginCommand(const std::wstring& id, const CommandParameters& parameters) override {
        // Keeps copies, in the order in which the commands begin. A command started from inside
        // another one gets its own entry after the outer one.
        runs.emplace_back(id, parameters);
    }
    void EndCommand() override {}
};

// Gives each test a loaded chair family, one wall and an empty undo history. Chairs are placed by
// the tests themselves, since some need the state before or after placing. The pointers kept here
// are borrowed from the document.
class RelatedPlaneTest : public PlacementTest {
protected:
    void SetUp() override {
        PlacementTest::SetUp();
        m_pChairFamily = LoadFile(Example(L"chair.fmx"), &m_chairType);
        ASSERT_NE(m_pChairFamily, nullptr);
        auto op = IUserTransaction::Create(m_pDoc, L"wall");
        // The wall runs along X from 0 to 4000 and is 3000 high, so the pick at (2000, 0, 3000)
        // used below lies halfway along its top face.
        m_pWall = ProjectUtils::CreateWall(m_pDoc, m_levelId, Vector2d(0, 0), Vector2d(4000, 0), 200, 3000);
        ASSERT_NE(m_pWall, nullptr);
        op->Commit();
        // Drops the setup steps, so that a test can compare the whole list of undo steps with the
        // single step it expects, or require that there is none.
        m_pDoc->ClearUndoRedo();
    }

    // A chair placed on the work plane (the level) as the user places it.
    IInstance* PlaceChair(const Vector3d& point) {
        // EXPECT is used because a fatal ASSERT can't be used in a function that returns a value.
        // A failed run is reported and the helper carries on.
        EXPECT_TRUE(Run(L"zmCreatePointFamilyInstanceOnWorkplane",
                        {{L"FamilyName", m_pChairFamily->GetName()}, {L"FamilyType", m_chairType}}));
        Click(point);
        Key(KeyCode::Escape);
        m_pDoc->ClearUndoRedo();
        // Relies on the newest instance being last in the list.
        return Instances().back();
    }
    // Replaces the selection and keeps the given order. The refusal tests depend on this: the
    // chair comes first, so it has already been changed when the second element is refused.
    static void Select(const std::vector<ElementId>& ids) {
        ISelection::Get()->Clear(nullptr);
        for (const ElementId& id : ids) ISelection::Get()->Add(id);
    }
    // Clicks the wall's top face at a chosen point. The reference names only the face, so the
    // point has to be set on it before it is sent to the view. A failed assertion here leaves only
    // this helper, not the calling test.
    void PickWallTop(const Vector3d& at) {
        OwnerPtr<IGraphicsNodeReference> opFace = IGraphicsNodeReference::CreateInShapeByIds(
            *m_pWall->GetElementModelShape(), {ProjectUtils::WallTopFaceId});
        ASSERT_TRUE(opFace);
        opFace->SetPickedPoint(at);
        ViewInput::Pick(m_view.pUiView, *opFace);
    }
    static size_t MessageCount() { return Testing::GetMessageBoxes().size(); }
    // Joins title and text as "title | text" so one comparison covers both, and returns an empty
    // string when no box has been shown.
    static std::wstring LastMessage() {
        const auto& boxes = Testing::GetMessageBoxes();
        return boxes.empty() ? std::wstring() : boxes.back().title + L" | " + boxes.back().text;
    }

    IFamily* m_pChairFamily = nullptr;
    std::wstring m_chairType;
    IInstance* m_pWall = nullptr;
};

}  // namespace

TEST_F(RelatedPlaneTest, FaceModeAttachesToAPlaneFromTheFaceInOneUndoStep) {
    IInstance* pChair = PlaceChair({1000, 1500, 0});
    const ElementId chairId = pChair->GetElementId();
    // Taken after the chair is placed and the history cleared, so one undo at the end must bring
    // the document back to exactly this text.
    const std::string before = m_pDoc->GetModelDataXml();
    Select({chairId});
    ASSERT_TRUE(Run(kSetup));
    ASSERT_NE(Running<ActionSetupNewRelatedPlane>(), nullptr) << "forwarded to the face command";
    EXPECT_FALSE(pChair->IsVisible()) << "the source is hidden while the face is picked";
    PickWallTop({2000, 0, 3000});
    EXPECT_EQ(Actions()->GetActionCount(), 0u);

    // Looked up again by id once the tool has finished, so the checks read what the document holds
    // now.
    pChair = static_cast<IInstance*>(m_pDoc->GetElement(chairId));
    ASSERT_TRUE(pChair->HasRelatedPlane());
    const auto* pPlane = dynamic_cast<IReferencePlane*>(m_pDoc->GetElement(pChair->GetAssociatedPlaneId()));
    ASSERT_NE(pPlane, nullptr);
    EXPECT_EQ(pPlane->GetReferencePlaneType(), RPT_FromPickedFace);
    // The chair stands at height 3000 with offset 0, so the height comes from the new plane and
    // not from an offset above the level.
    EXPECT_TRUE(Near(pChair->GetPosition().Z(), 3000)) << fixtures::Fmt(pChair->GetPosition());
    EXPECT_TRUE(Near(pChair->GetOffset(), 0));
    const Vector3d centre = BoxCentreOf(pChair);
    EXPECT_TRUE(Near(centre.X(), 2000) && Near(centre.Y(), 0)) << "its box over the picked point " << fixtures::Fmt(centre);
    EXPECT_TRUE(pChair->IsVisible());
    EXPECT_EQ(pChair->GetInstanceValueText(GetParamDef_AssociatedPlaneBuiltInParameter()),
              std::to_wstring(pPlane->GetElementId().AsInt64()));
    EXPECT_EQ(pChair->GetInstanceValueText(GetParamDef_BottomOffsetBuiltInParameter()), L"0");
    EXPECT_EQ(ISelection::Get()->GetElementIds(), std::vector<ElementId>{chairId});
    ASSERT_EQ(IHighlights::Get()->GetGraphicsNodeReferences().size(), 1u);
    EXPECT_EQ(IHighlights::Get()->GetGraphicsNodeReferences()[0]->GetElementId(), chairId);

    // A single step covers the plane, the association and the move. Separate commits would show up
    // as more names here, and the undo below would then restore only part of the document.
    EXPECT_EQ(m_pDoc->GetUndoStepNames(), std::vector<std::wstring>{L"对象关联到"});
    ASSERT_TRUE(m_pDoc->Undo());
    EXPECT_EQ(m_pDoc->GetModelDataXml(), before) << "plane, association and move undone together";
}

TEST_F(RelatedPlaneTest, CancellingOrEndingTheToolAnyWayLeavesTheDocumentAsItWas) {
    const ElementId chairId = PlaceChair({1000, 1500, 0})->GetElementId();
    const std::string before = m_pDoc->GetModelDataXml();
    struct Case {
        const char* name;
        const wchar_t* command;
        bool switchDocument;  // another document is current when the tool is ended
    };
    // Both modes are ended in two ways: by Escape, and by popping the actions while another
    // document is current. The cases share one chair and one snapshot, which works because each
    // case has to leave the document as it found it.
    const Case cases[] = {
        {"face pick cancelled", kOnFace, false},
        {"work-plane pick cancelled", kOnWorkPlane, false},
        {"face tool ended after a switch", kOnFace, true},
        {"work-plane tool ended after a switch", kOnWorkPlane, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Select({chairId});
        ASSERT_TRUE(Run(c.command));
        ASSERT_NE(Running<ActionSetupNewRelatedPlane>(), nullptr);
        if (c.switchDocument) {
            Testing::ViewFixture other =
                Testing::CreateDocumentWithView(L"other", L"PlanViewType", ModelViewKind_Plan, L"p");
            // Makes the other document current before the tool is ended, so the clean-up has to
            // reach the document the tool started in and not the current one. The first view is
            // activated again for the next case.
            IUiDocumentViewManager::Get()->ActivateUiView(other.pUiView);
            Actions()->PopAllActions();
            IUiDocumentViewManager::Get()->ActivateUiView(m_view.pUiView);
        } else {
            Key(KeyCode::Escape);
        }
        EXPECT_EQ(Actions()->GetActionCount(), 0u);
        EXPECT_EQ(m_pDoc->GetModelDataXml(), before) << "the source shows again where it was";
        // The tool hides the source while it runs, and in work-plane mode also moves it, so a
        // leftover step here would mean that this temporary change had been committed.
        EXPECT_FALSE(m_pDoc->CanUndo());
    }
}

TEST_F(RelatedPlaneTest, WorkPlaneModeMovesOverTheOriginFirstPreviewsAndPlacesAtThePick) {
    IInstance* pChair = PlaceChair({1000, 1500, 0});
    const ElementId chairId = pChair->GetElementId();
    Select({chairId});
    ASSERT_TRUE(Run(kOnWorkPlane));
    // Before the pick the source sits over the origin's projection onto the work plane.
    Vector3d centre = BoxCentreOf(pChair);
    EXPECT_TRUE(Near(centre.X(), 0) && Near(centre.Y(), 0)) << fixtures::Fmt(centre);
    // The work plane is the level itself, so the association is the same before and after; only
    // the place and the visibility change.
    EXPECT_EQ(pChair->GetAssociatedPlaneId(), m_levelId);
    EXPECT_FALSE(pChair->IsVisible());

    // Taken after the tool has started, because starting it has already moved and hidden the
    // chair. Only the effect of the cursor move is compared.
    const std::string xml = m_pDoc->GetModelDataXml();
    const std::vector<std::wstring> steps = m_pDoc->GetUndoStepNames();
    Move({700, -300, 0});
    const std::vector<const IGraphicsElementShape*> shown = Actions()->GetAllTempGraphics();
    // Exactly one temporary shape is expected, and the size is asserted before it is indexed. Its
    // box must be centred on the cursor at (700, -300) while the chair itself stays over the
    // origin.
    ASSERT_EQ(shown.size(), 1u);
    const Vector3d previewCentre = GraphicsNodeUtils::GetBox(shown[0]).GetCenter();
    EXPECT_TRUE(Near(previewCentre.X(), 700) && Near(previewCentre.Y(), -300)) << fixtures::Fmt(previewCentre);
    EXPECT_EQ(m_pDoc->GetModelDataXml(), xml) << "the preview changes nothing";
    EXPECT_EQ(m_pDoc->GetUndoStepNames(), steps);

    Click({2500, 800, 0});
    EXPECT_EQ(Actions()->GetActionCount(), 0u);
    centre = BoxCentreOf(pChair);
    EXPECT_TRUE(Near(centre.X(), 2500) && Near(centre.Y(), 800)) << fixtures::Fmt(centre);
    EXPECT_TRUE(pChair->IsVisible());
    // The move over the origin made at the start and the final placing are merged into one step.
    EXPECT_EQ(m_pDoc->GetUndoStepNames(), std::vector<std::wstring>{L"对象关联到"});
}

TEST_F(RelatedPlaneTest, AWorkPlaneMadeFromASelectedElementIsRefusedAndChangesNothing) {
    // The chair goes first and is changed; the work plane comes from the wall's top face.
    const ElementId chairId = PlaceChair({1000, 1500, 0})->GetElementId();
    {
        // Builds the work plane from the wall's own face, so the plane depends on the wall.
        // Selecting that wall together with the chair then asks the tool to move something its
        // target plane is derived from.
        OwnerPtr<IGraphicsNodeReference> opFace =
            IGraphicsNodeReference::Create(m_pWall->GetElementId(), {ProjectUtils::WallTopFaceId}, GNRT_Node);
        auto op = IUserTransaction::Create(m_pDoc, L"work plane");
        IReferencePlane* pPlane = IReferencePlane::CreateByGraphicsNodeReference(m_pDoc, *opFace, 0);
        ASSERT_NE(pPlane, nullptr);
        ASSERT_TRUE(ZmModelViewUtil::SetReferencePlaneIdOfWorkPlane(m_view.pModelView, pPlane->GetElementId()));
        op->Commit();
        m_pDoc->ClearUndoRedo();
    }
    const std::string before = m_pDoc->GetModelDataXml();
    Select({chairId, m_pWall->GetElementId()});
    EXPECT_FALSE(ICommandManager::Get()->GetCommand(kOnWorkPlane)->IsEnabled()) << "a wall disables the commands";
    // Started directly because the command is disabled for this selection. The refusal comes while
    // the action starts, so no click is needed before the message and the rollback are checked.
    Actions()->StartAction(NewOwnerPtr<ActionSetupNewRelatedPlane>(1));
    EXPECT_EQ(LastMessage(), L"关联到工作平面失败 | 当前工作平面与选中对象存在依赖关系，请重新设置工作平面");
    EXPECT_EQ(Actions()->GetActionCount(), 0u) << "the tool ends cancelled";
    EXPECT_EQ(m_pDoc->GetModelDataXml(), before);
    EXPECT_FALSE(m_pDoc->CanUndo());
}

TEST_F(RelatedPlaneTest, AFaceModeRefusalMidwayRollsTheWholeRunBack) {
    // The chair goes first and is changed; the second chair stands on no plane to be positioned by.
    const ElementId chairId = PlaceChair({1000, 1500, 0})->GetElementId();
    // Creates an instance without hosting it, which gives the run an element it can't position.
    // The assertion on the missing association guards this precondition: with a plane, the run
    // would not be refused for the reason tested here.
    auto opLoose = IUserTransaction::Create(m_pDoc, L"loose");
    InstanceType* pType = CreateInstanceUtility::CreateOrGetType(m_pDoc, m_pChairFamily->GetElementId(), m_chairType);
    IInstance* pLoose = CreateInstanceUtility::CreateFamilyInstance(m_pDoc, pType, false, 0, false);
    ASSERT_NE(pLoose, nullptr);
    ASSERT_EQ(pLoose->GetPlaneAssociation(), nullptr);
    opLoose->Commit();
    m_pDoc->ClearUndoRedo();
    const std::string before = m_pDoc->GetModelDataXml();
    Select({chairId, pLoose->GetElementId()});
    EXPECT_FALSE(Run(kOnFace)) << "not on the chair's plane: the commands are off";
    Actions()->StartAction(NewOwnerPtr<ActionSetupNewRelatedPlane>(0));
    // The refusal comes only after the pick, when the plane exists and the chair has been changed,
    // so the comparison below covers a rollback of real work and not just an early exit.
    PickWallTop({2000, 0, 3000});
    EXPECT_EQ(Actions()->GetActionCount(), 0u) << "finished cancelled";
    EXPECT_EQ(m_pDoc->GetModelDataXml(), before) << "the chair's change, the plane and the hiding undone";
    EXPECT_FALSE(m_pDoc->CanUndo());
}

// Pairs a chair with a plain reference plane. The plane has to shift along with the chair but gets
// no source reference, so it is moved and not attached.
TEST_F(RelatedPlaneTest, OtherElementsAreMovedButKeepTheirAssociation) {
    IInstance* pChair = PlaceChair({1000, 1500, 0});
    auto op = IUserTransaction::Create(m_pDoc, L"plane");
    auto* pPlane = fixtures::Add<IReferencePlane>(m_pDoc, L"面");
    pPlane->SetOrigin({0, 1000, 0});
    op->Commit();
    m_pDoc->ClearUndoRedo();
    const ElementId planeId = pPlane->GetElementId();
    Select({pChair->GetElementId(), planeId});
    EXPECT_FALSE(ICommandManager::Get()->GetCommand(kOnWorkPlane)->IsEnabled()) << "a plane disables the commands";
    Actions()->StartAction(NewOwnerPtr<ActionSetupNewRelatedPlane>(1));
    Click({3000, 3000, 0});
    EXPECT_EQ(Actions()->GetActionCount(), 0u);
    const auto* pMoved = static_cast<IReferencePlane*>(m_pDoc->GetElement(planeId));
    EXPECT_FALSE((pMoved->GetOrigin() - Vector3d(0, 1000, 0)).IsZero()) << "moved with the chair";
    // The level is at height 0 and the pick lies on it, so a shift along the work plane leaves the
    // height at 0.
    EXPECT_TRUE(Near(pMoved->GetOrigin().Z(), 0)) << "along the work plane";
    EXPECT_FALSE(pMoved->GetSourceReference());
    EXPECT_EQ(static_cast<IInstance*>(m_pDoc->GetElement(pChair->GetElementId()))->GetAssociatedPlaneId(), m_levelId);
    EXPECT_EQ(m_pDoc->GetUndoStepNames(), std::vector<std::wstring>{L"对象关联到"});
}

TEST_F(RelatedPlaneTest, AnEmptySelectionShowsItsMessageAndStartsNothing) {
    Select({});
    const std::vector<const wchar_t*> commands = {kSetup, kOnFace, kOnWorkPlane, kRemove};
    for (const wchar_t* id : commands) EXPECT_FALSE(Run(id)) << StringUtil::ToString(id) << " is disabled";
    // Counted after the disabled commands were tried, so the one extra message can come only from
    // starting the action.
    const size_t messages = MessageCount();
    Actions()->StartAction(NewOwnerPtr<ActionSetupNewRelatedPlane>(0));
    ASSERT_EQ(MessageCount(), messages + 1);
    EXPECT_EQ(LastMessage(), L"设置关联平面 | 没有选中任何对象！");
    EXPECT_EQ(Testing::GetMessageBoxes().back().buttons, 1);
    EXPECT_FALSE(m_pDoc->CanUndo());
    Actions()->PopAllActions();
}

TEST_F(RelatedPlaneTest, SetupForwardsItsExactMapToTheFaceCommand) {
    const ElementId chairId = PlaceChair({1000, 1500, 0})->GetElementId();
    ParameterRecorder recorder;
    ICommandManager::SetRecorder(&recorder);
    Select({});
    // With nothing selected this run must not reach the recorder at all. The two entries expected
    // below both come from the second run.
    Run(kSetup, {{L"A", L"1"}});
    Select({chairId});
    const CommandParameters parameters = {{L"A", L"1"}, {L"B", L"两"}};
    Run(kSetup, parameters);
    // The recorder lives on this function's stack, so it is detached before the checks, some of
    // which can leave the test early.
    ICommandManager::SetRecorder(nullptr);
    std::vector<std::wstring> ids;
    for (const auto& run : recorder.runs) ids.push_back(run.first);
    EXPECT_EQ(ids, (std::vector<std::wstring>{kSetup, kOnFace})) << "nothing sent for an empty selection";
    ASSERT_EQ(recorder.runs.size(), 2u);
    // Equal sizes together with a match for each sent entry mean that the maps are the same, with
    // nothing added or dropped on the way.
    EXPECT_EQ(recorder.runs[1].second.size(), parameters.size());
    for (const auto& entry : parameters) {
        auto it = recorder.runs[1].second.find(entry.first);
        ASSERT_NE(it, recorder.runs[1].second.end());
        EXPECT_EQ(it->second.AsWString(), entry.second.AsWString());
    }
    // The face tool is still waiting for its pick, so it is ended here.
    Actions()->PopAllActions();
}

TEST_F(RelatedPlaneTest, RemovalKeepsThePlaceAndCommitsOnlyWhenSomethingChanged) {
    IInstance* pChair = PlaceChair({1000, 1500, 0});
    const ElementId chairId = pChair->GetElementId();
    Select({chairId});
    // Attaches the chair through the real tool first, then clears the history so that only the
    // removal is listed later.
    ASSERT_TRUE(Run(kOnFace));
    PickWallTop({2000, 0, 3000});
    m_pDoc->ClearUndoRedo();
    pChair = static_cast<IInstance*>(m_pDoc->GetElement(chairId));
    const Vector3d place = pChair->GetPosition();
    ASSERT_TRUE(pChair->HasRelatedPlane());

    Select({chairId});
    ASSERT_TRUE(Run(kRemove));
    EXPECT_FALSE(pChair->HasRelatedPlane());
    EXPECT_EQ(pChair->GetAssociatedPlaneId(), m_levelId) << "hosted by the lowest level";
    // Position and host are checked together: the host goes back to the level at height 0 while
    // the place stays at 3000, which is why the offset below must become 3000.
    EXPECT_TRUE((pChair->GetPosition() - place).IsZero());
    EXPECT_EQ(m_pDoc->GetUndoStepNames(), std::vector<std::wstring>{L"删除对象的关联平面"});
    // The level no longer carries it up with the wall's top.
    EXPECT_TRUE(Near(pChair->GetOffset(), 3000));

    // Nothing left to remove: disabled, and run anyway it rolls back; the views still refresh.
    EXPECT_FALSE(Run(kRemove));
    const int updates = IUiDocumentViewManager::Get()->GetCurrentUiDocument()->GetUpdateViewCount();
    // Calls the command object itself, which gets past the enabled check that made the run above
    // fail. The list of steps must not grow, yet the view update count must rise by one.
    ICommandManager::Get()->GetCommand(kRemove)->ExecuteCommand({});
    EXPECT_EQ(m_pDoc->GetUndoStepNames(), std::vector<std::wstring>{L"删除对象的关联平面"});
    EXPECT_EQ(IUiDocumentViewManager::Get()->GetCurrentUiDocument()->GetUpdateViewCount(), updates + 1);
}

TEST_F(RelatedPlaneTest, AJournalAttachesAChairToTheWallTopAndRemovesItAgain) {
    // Plays a whole session from text. The element numbers follow from the order of creation, so a
    // line added before the selection, or a command that creates more elements, shifts them and
    // the expected output.
    const fixtures::Replay replay = fixtures::PlayJournal(
        L"new-project 项目\n"
        L"wall 0 0 4000 0 200 3000\n"
        L"command zmCmdTestLoadFamilyWithFirstType FilePath=chair.fmx\n"
        L"command zmCreateTRAXFamilyInstance FamilyName=chair FamilyType=餐椅\n"
        L"point 1000 1500 0\n"
        L"key Escape\n"
        // The wall is element 46, its top face node 2; the chair is element 54.
        L"select 54\n"
        L"command zmSetupNewRelatedPlane\n"
        L"pick 46 node 2 at 2000 0 3000\n"
        L"print instances\n"
        L"print undo\n"
        L"print selection\n"
        L"command zmRemoveRelatedPlane\n"
        L"print instances\n"
        L"command zmSetupNewRelatedPlaneOnWorkplane\n"
        L"print instances\n"
        L"move 2500 1000 0\n"
        L"print preview\n"
        L"point 2500 1000 0\n"
        L"print instances\n"
        L"print undo\n",
        StringUtil::ToWString(VEXA_SOURCE_DIR "/examples"));
    ASSERT_EQ(replay.failedLine, 0) << replay.error << "\n" << replay.out;
    // The chair's box is 480 by 450 around its location: at X 2500 it spans 2260 to 2740, and at Y
    // 1000 it spans 775 to 1225. The preview line at Y 775 is therefore the lower edge of that box
    // under the cursor.
    const char* const expected[] = {
        // On the plane made from the wall's top, over the picked point.
        "instance 54 family \"chair\" type \"餐椅\" location (2000, 0, 3000) x (1, 0, 0) host 55 plane 55 offset 0 shown y (0, 1, 0) z (0, 0, 1) box (1760, -225, 3000) (2240, 225, 3000)\n"
        "undo: 创建墙, 加载构件, 创建TRAX普通点式族实例, 对象关联到\n"
        "redo: none\n"
        "selected: 54\n",
        // Removed: where it was, on the level.
        "instance 54 family \"chair\" type \"餐椅\" location (2000, 0, 3000) x (1, 0, 0) host 1 plane 1 offset 3000 shown y (0, 1, 0) z (0, 0, 1) box (1760, -225, 3000) (2240, 225, 3000)\n",
        // The work plane: over the origin and hidden before the pick, previewed under the cursor.
        "instance 54 family \"chair\" type \"餐椅\" location (0, 0, 0) x (1, 0, 0) host 1 plane 1 offset 0 hidden y (0, 1, 0) z (0, 0, 1) box (-240, -225, 0) (240, 225, 0)\n"
        "line (2260, 775, 0) (2740, 775, 0)\n",
        "instance 54 family \"chair\" type \"餐椅\" location (2500, 1000, 0) x (1, 0, 0) host 1 plane 1 offset 0 shown y (0, 1, 0) z (0, 0, 1) box (2260, 775, 0) (2740, 1225, 0)\n"
        "undo: 创建墙, 加载构件, 创建TRAX普通点式族实例, 对象关联到, 删除对象的关联平面, 对象关联到\n",
    };
    size_t at = 0;
    for (const char* text : expected) {
        // Searches from the previous hit onwards, so the texts must appear in this order while
        // other output may lie between them.
        const size_t found = replay.out.find(text, at);
        ASSERT_NE(found, std::string::npos) << text << "\nin\n" << replay.out;
        at = found;
    }
}

namespace {

/*! A family with the parametric planes ("左" and "右" held about the fixed centre by "宽度"), a
    box form on a sketch plane 500 above the level, a loaded point family and its view. */
class RelatedPlaneFormTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        m_family = fixtures::CreateSampleFamily(L"forms");
        IDocument* pDoc = m_family.pDocument;
        IUiDocumentViewManager* pManager = IUiDocumentViewManager::Get();
        IUiDocument* pUiDoc = pManager->CreateUiDocument(pDoc);
        // The commands and clicks work on the active view, so the family document gets a UI
        // document and a plan view before the elements are made.
        m_pView = pManager->CreateUiView(pUiDoc, static_cast<IModelView*>(pDoc->GetElement(m_family.plan)));
        pManager->ActivateUiView(m_pView);
        auto op = IUserTransaction::Create(pDoc, L"forms");
        m_planes = fixtures::AddParametricFixture(pDoc);
        auto* pSketchPlane = tfam::FamSketchPlane::Create(pDoc, Coordinate3d(Vector3d(0, 0, 500), Vector3d::UnitX(), Vector3d::UnitY()));
        m_sketch = tfam::FamSketch::Create(pDoc, pSketchPlane->GetElementId())->GetElementId();
        // A closed rectangle at the sketch plane's height. Side i runs from corner i to corner (i
        // + 1) % 4, so side 3 goes from (-600, 300) back to (-600, 0) and is the left one.
        const Vector3d corners[] = {{-600, 0, 500}, {0, 0, 500}, {0, 300, 500}, {-600, 300, 500}};
        for (int i = 0; i < 4; ++i)
            m_sides.push_back(tfam::Fam2DSketchLine::Create(pDoc, m_sketch, pSketchPlane->GetElementId(), corners[i],
                                                            corners[(i + 1) % 4], 0)
                                  ->GetElementId());
        m_pForm = tfam::FamExtrusion::Create(pDoc, m_sketch, 0, 200);
        ASSERT_NE(m_pForm, nullptr);
        m_formId = m_pForm->GetElementId();
        // A second plane at 1000, well away from the sketch at 500, so that following it shows
        // clearly in the height.
        auto* pHigh = fixtures::Add<IReferencePlane>(pDoc, L"高");
        pHigh->SetOrigin({0, 0, 1000});
        m_highId = pHigh->GetElementId();
        ASSERT_TRUE(op->Commit());
        pDoc->ClearUndoRedo();
    }
    IDocument* Doc() const { return m_family.pDocument; }
    // Finds the form by id at each call instead of keeping a pointer, so it can be used after an
    // undo too.
    tfam::FamGeneralForm* Form() const { return Doc()->GetElement(m_formId)->QueryObject<tfam::FamGeneralForm>(); }
    // Reads the height from the sketch's current plane, which shows both a move of the plane and a
    // switch to another one.
    double SketchHeight() const {
        const auto* pSketch = Doc()->GetElement(m_sketch)->QueryObject<tfam::FamSketch>();
        return pSketch->GetSketchPlane()->GetPlane().GetOrigin().Z();
    }
    // The left side held on "左", as a snapped drawing leaves it.
    void AlignLeftSide() {
        auto op = IUserTransaction::Create(Doc(), L"align");
        // Index 3 is the left side of the rectangle. The constraint ties that line to the "左"
        // plane, so the form can no longer move freely in X.
        OwnerPtr<IGraphicsNodeReference> opCurve = IGraphicsNodeReference::Create(m_sides[3], GraphicsNodeId(1), 0);
        OwnerPtr<IGraphicsNodeReference> opPlane = IGraphicsNodeReference::Create(m_planes.left);
        ASSERT_NE(tfam::ConstraintUtility::AddGeometryConstraint(Doc(), tfam::ECT_Alignment, opPlane.get(), opCurve.get(),
                                                                ElementId(), ElementId(), Coordinate3d()),
                  nullptr);
        ASSERT_TRUE(op->Commit());
        Doc()->ClearUndoRedo();
    }
    // Runs a change inside its own transaction and commits it, giving one undo step per call. An
    // ASSERT that fails inside the lambda leaves only the lambda, so the commit still follows.
    template <class Change>
    void InTransaction(Change&& change) {
        auto op = IUserTransaction::Create(Doc(), L"change");
        change();
        ASSERT_TRUE(op->Commit());
    }

    fixtures::SampleFamily m_family;
    fixtures::ParametricFamily m_planes;
    IUiView* m_pView = nullptr;
    ElementId m_sketch;
    std::vector<ElementId> m_sides;
    tfam::FamExtrusion* m_pForm = nullptr;
    ElementId m_formId;
    ElementId m_highId;
};

}  // namespace

TEST_F(RelatedPlaneFormTest, AFormOnARelatedPlaneFollowsItUntilTheRelatedPlaneIsRemoved) {
    InTransaction([&] { ASSERT_TRUE(Form()->SetAssociatedPlaneId(m_highId)); });
    EXPECT_EQ(Form()->m_hasRelatedPlane, 1);
    EXPECT_EQ(Form()->GetAssociatedPlaneId(), m_highId);
    EXPECT_TRUE(Near(SketchHeight(), 1000)) << "its sketch plane onto the plane";
    auto* pHigh = static_cast<IReferencePlane*>(Doc()->GetElement(m_highId));
    // Moves only the plane. The sketch and the form's body must have followed by the time the
    // transaction is committed.
    InTransaction([&] { pHigh->SetOrigin({0, 0, 1400}); });
    EXPECT_TRUE(Near(SketchHeight(), 1400)) << "it follows the plane";
    EXPECT_TRUE(Near(Form()->GetFormBody()->GetBox().GetMinPoint().Z(), 1400));

    InTransaction([&] { ASSERT_TRUE(Form()->RemoveRelatedPlane()); });
    EXPECT_EQ(Form()->m_hasRelatedPlane, 0);
    EXPECT_NE(Form()->GetAssociatedPlaneId(), m_highId);
    // Moving the plane after the removal shows that the tie is really gone: the form stays at 1400
    // while the plane drops to 300.
    InTransaction([&] { pHigh->SetOrigin({0, 0, 300}); });
    EXPECT_TRUE(Near(SketchHeight(), 1400)) << "it keeps its place";
    // Undo takes the removal back: the form follows again.
    ASSERT_TRUE(Doc()->Undo());
    // Two undos are needed: the first takes back the plane's move to 300 and the second the
    // removal.
    ASSERT_TRUE(Doc()->Undo());
    EXPECT_EQ(Form()->m_hasRelatedPlane, 1);
}

TEST_F(RelatedPlaneFormTest, SelectionTestTakesFormsAndPointInstancesOnOnePlane) {
    // A point family loaded into the family, two instances: one on the level, one on "高"; a line
    // family's instances on either plane, and a wall family's on the level.
    ElementId onLevel, onHigh, lineOnLevel, lineOnHigh, wall, modelLine;
    {
        fixtures::HostFolders folders;
        auto op = IUserTransaction::Create(Doc(), L"load");
        // Creates a small family of the given category, saves it to the temporary folder, closes
        // it and loads it into the tested family. It needs a type named "默认", because the
        // instances below are created with that name. The result is an invalid id if loading
        // fails.
        auto load = [&](const std::wstring& name, const UniIdentity& category) {
            IDocument* pFamilyDoc = IDocumentManager::Get()->CreateFamilyDocument(name, category);
            auto opFamily = IUserTransaction::Create(pFamilyDoc, L"create");
            fixtures::Add<Level_Deprecated>(pFamilyDoc, L"参照标高");
            fixtures::Add<FamilyType>(pFamilyDoc, L"默认");
            opFamily->Commit();
            const std::wstring path = folders / (name + L".fmx");
            EXPECT_TRUE(fixtures::SaveFamily(pFamilyDoc, path));
            IDocumentManager::Get()->CloseDocument(pFamilyDoc);
            std::wstring error;
            LoadFamilyInfos infos;
            infos.filePath = path;
            IFamily* pFamily = FamilyUtils::LoadFamily(Doc(), infos, error, placement::OverwriteOptions());
            EXPECT_NE(pFamily, nullptr) << StringUtil::ToString(error);
            return pFamily ? pFamily->GetElementId() : ElementId();
        };
        const ElementId stoolId = load(L"凳", BuiltInCategoryUniIdentities::BICU_POINT_FAMILY);
        const ElementId railId = load(L"栏杆", BuiltInCategoryUniIdentities::BICU_LINE_FAMILY);
        const ElementId wallId = load(L"隔墙", BuiltInCategoryUniIdentities::BICU_WALL);
        // Places an instance of a family on a given plane and returns an invalid id on failure.
        // The ids are checked together after the commit.
        auto place = [&](const ElementId& family, const ElementId& plane) {
            IInstance* p = CreateInstanceUtility::CreateInstanceByOnePoint(
                Doc(), plane, Coordinate3d(), Vector3d(100, 100, 0), family, L"默认", ElementId(), 0, false, 0, false, false);
            return p ? p->GetElementId() : ElementId();
        };
        onLevel = place(stoolId, m_family.level);
        onHigh = place(stoolId, m_highId);
        lineOnLevel = place(railId, m_family.level);
        lineOnHigh = place(railId, m_highId);
        wall = place(wallId, m_family.level);
        IModelLine* pLine = IModelLine::Create(Doc(), m_family.level, ILine2d::Create(Vector2d(0, 0), Vector2d(100, 0)), 0);
        ASSERT_NE(pLine, nullptr);
        modelLine = pLine->GetElementId();
        // Puts the form on the level, so it shares a plane with the instances placed there and the
        // mixed selections below differ only in what they are meant to test.
        ASSERT_TRUE(Form()->SetAssociatedPlaneId(m_family.level));
        ASSERT_TRUE(op->Commit());
    }
    ASSERT_TRUE(onLevel.IsValid() && onHigh.IsValid() && lineOnLevel.IsValid() && lineOnHigh.IsValid() && wall.IsValid());
    struct Case {
        const char* name;
        std::vector<ElementId> selected;
        bool enabled;
    };
    // A selection is accepted only if its elements are of a suitable kind and share one plane. Ids
    // that no longer name an element don't block the setup commands, but an empty selection does.
    const Case cases[] = {
        {"a form and an instance on one plane", {m_formId, onLevel}, true},
        {"a line family's instance on the same plane", {m_formId, onLevel, lineOnLevel}, true},
        {"an instance on another plane", {m_formId, onLevel, onHigh}, false},
        {"a line family's instance on another plane", {m_formId, lineOnHigh}, false},
        {"a wall instance on the same plane", {m_formId, wall}, false},
        {"a model line", {onLevel, modelLine}, false},
        {"a reference plane", {m_formId, m_highId}, false},
        {"every element deleted", {ElementId(9001), ElementId(9002)}, true},
        {"nothing", {}, false},
    };
    for (const Case& c : cases) {
        ISelection::Get()->Clear(nullptr);
        for (const ElementId& id : c.selected) {
            OwnerPtr<IGraphicsNodeReference> op = IGraphicsNodeReference::Create(id);
            ISelection::Get()->AddGraphicsNodeReference(*op);
        }
        for (const wchar_t* id : {kSetup, kOnFace, kOnWorkPlane})
            EXPECT_EQ(ICommandManager::Get()->GetCommand(id)->IsEnabled(), c.enabled) << c.name;
        // The check matters only for the case with deleted elements; for the others the size or
        // the first id makes the condition false.
        EXPECT_FALSE(ICommandManager::Get()->GetCommand(kRemove)->IsEnabled() && c.selected.size() == 2 &&
                     c.selected[0] == ElementId(9001))
            << "removal is off for deleted elements";
    }
}

TEST_F(RelatedPlaneFormTest, TheSolverHoldsTheMovedSketchCurvesAndAConflictUndoesTheRun) {
    struct Case {
        const char* name;
        bool aligned;  // the left side held on "左", which the fixed centre and "宽度" hold
        bool attached;
    };
    // The order matters: the conflict case adds the alignment and deletes it again at its end, so
    // the second case finds the same form free to move.
    const Case cases[] = {{"a conflict", true, false}, {"a free form", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.aligned) AlignLeftSide();
        const std::string before = Doc()->GetModelDataXml();
        const size_t messages = Testing::GetMessageBoxes().size();
        ISelection::Get()->Clear(nullptr);
        ISelection::Get()->Add(m_formId);
        ASSERT_TRUE(ICommandManager::Get()->ExecuteCommand(kOnWorkPlane));
        // Placing the form at the pick would carry its left side off the plane it is aligned to.
        // In the first case the solver can't satisfy both and the run is undone; in the second
        // nothing holds the side.
        ViewInput::Click(m_pView, {2000, 2000, 0});
        EXPECT_EQ(IActionManager::Get()->GetActionCount(), 0u);
        if (!c.attached) {
            ASSERT_EQ(Testing::GetMessageBoxes().size(), messages + 1);
            EXPECT_EQ(Testing::GetMessageBoxes().back().title, L"几何约束判断");
            EXPECT_EQ(Testing::GetMessageBoxes().back().text,
                      tfam::SolverHelper::GetSolveResultString(tfam::SolveResult_Inconsistent));
            EXPECT_EQ(Doc()->GetModelDataXml(), before) << "everything undone";
            EXPECT_FALSE(Doc()->CanUndo());
            // Free the form for the next case.
            auto op = IUserTransaction::Create(Doc(), L"free");
            // Deletes only the alignment and leaves the family's other constraints in place, then
            // clears the history so the next case can expect a single step.
            for (tfam::FamConstraint* p : Doc()->GetElementsOf<tfam::FamConstraint>())
                if (p->GetConstraintType() == tfam::ECT_Alignment) Doc()->DeleteElement(p->GetElementId());
            op->Commit();
            Doc()->ClearUndoRedo();
        } else {
            EXPECT_EQ(Testing::GetMessageBoxes().size(), messages);
            EXPECT_EQ(Form()->GetAssociatedPlaneId(), m_family.level);
            // The sketch started at 500 and the level is at 0, so the height shows that the sketch
            // plane itself was moved.
            EXPECT_TRUE(Near(SketchHeight(), 0)) << "its sketch plane on the level";
            EXPECT_EQ(Doc()->GetUndoStepNames(), std::vector<std::wstring>{L"对象关联到"});
        }
    }
}

TEST_F(RelatedPlaneFormTest, RemovalTakesTheFormsPlaneAndUnlocksALockedReferenceLine) {
    ElementId lineId;
    InTransaction([&] {
        ASSERT_TRUE(Form()->SetAssociatedPlaneId(m_highId));
        ReferenceLine* pLine = ReferenceLine::CreateAsStraightLine(Doc(), m_family.level, {0, 0, 0}, {500, 0, 0}, 0);
        ASSERT_NE(pLine, nullptr);
        ASSERT_TRUE(pLine->LockToPlane(m_highId));
        lineId = pLine->GetElementId();
    });
    Doc()->ClearUndoRedo();
    // Looks the line up anew at each call, so the same helper serves before the removal, after it
    // and after the undo.
    auto line = [&] { return Doc()->GetElement(lineId)->QueryObject<ReferenceLine>(); };
    EXPECT_EQ(line()->m_isLocked, 1);
    struct Case {
        const char* name;
        ElementId id;
    };
    // Either element alone is enough to enable the removal. The loop ends with the form selected,
    // and the line is added to it below, so one run handles both.
    for (const Case& c : {Case{"a locked reference line", lineId}, Case{"a form on a related plane", m_formId}}) {
        ISelection::Get()->Clear(nullptr);
        ISelection::Get()->Add(c.id);
        EXPECT_TRUE(ICommandManager::Get()->GetCommand(kRemove)->IsEnabled()) << c.name;
    }
    ISelection::Get()->Add(lineId);
    ASSERT_TRUE(ICommandManager::Get()->ExecuteCommand(kRemove));
    EXPECT_EQ(line()->m_isLocked, 0);
    EXPECT_FALSE(line()->GetLockedPlaneId().IsValid());
    EXPECT_EQ(Form()->m_hasRelatedPlane, 0);
    EXPECT_EQ(Doc()->GetUndoStepNames(), std::vector<std::wstring>{L"删除对象的关联平面"});
    EXPECT_FALSE(ICommandManager::Get()->GetCommand(kRemove)->IsEnabled());
    // One undo must restore both the line's lock and the form's plane, since the removal was a
    // single step.
    ASSERT_TRUE(Doc()->Undo());
    EXPECT_EQ(line()->m_isLocked, 1);
    EXPECT_EQ(line()->GetLockedPlaneId(), m_highId);
    EXPECT_EQ(Form()->m_hasRelatedPlane, 1);
    // Looks for the plane's id as an attribute in the model text, so the restored link is shown to
    // be written out and not just held in memory.
    EXPECT_NE(Doc()->GetModelDataXml().find("relatedPlane=\"" + std::to_string(m_highId.AsInt64()) + "\""), std::string::npos)
        << "the related plane is saved";
}
