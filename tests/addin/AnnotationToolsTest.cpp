// The dimension and annotation text tools in a door family's plan: what the dimension picks take,
// the steps, the dimensions made and labelled through the journal; the texts placed.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "Actions/CreateAnnotationTextAction.h"
#include "Actions/CreateDimensionAction.h"
#include "Actions/DimensionPickFilter.h"
#include "DoorPlanFixture.h"
#include "common/PlayJournal.h"
#include "tfam/Dimension.h"
#include "tfam/FamilyUi.h"
#include "tfam/Form.h"
#include "tfam/Sketch.h"
#include "vexa/ActionManager.h"
#include "vexa/AnnotationText.h"
#include "vexa/Dimension.h"
#include "vexa/Document.h"
#include "vexa/GraphicsElements.h"
#include "vexa/ModelElements.h"
#include "vexa/ReferenceElements.h"
#include "vexa/SnapSettings.h"
#include "vexa/Testing.h"
#include "vexa/Ui.h"
#include "vexa/ViewInput.h"
#include "vexa/ZmModelViewUtil.h"

using namespace vexa;

namespace {

// A reference to the only piece of a loose shape of element 3.
OwnerPtr<IGraphicsNodeReference> LooseReference(OwnerPtr<IGraphicsNode> opNode, int type = GNRT_Node) {
    // The ids are assigned before the reference is made, because the path {0} finds the child by
    // its id. A null result is passed on, and the caller asserts on it.
    OwnerPtr<IGraphicsElementShape> opShape = IGraphicsElementShape::Create();
    opShape->SetElementId(ElementId(3));
    opShape->AddChild(std::move(opNode));
    opShape->AssignGraphicsNodeIds();
    OwnerPtr<IGraphicsNodeReference> op = IGraphicsNodeReference::CreateInShape(*opShape, {0});
    if (op) op->SetGraphicsNodeReferenceType(type);
    return op;
}

// The helpers search the running actions, the temporary graphics or the document afresh on each
// call and cache nothing, since a tool or an element may be gone after the next key or click. The
// pointers they return are borrowed, so call the helper again after each step.
class AnnotationToolsTest : public DoorPlanTest {
protected:
    // One placement through the running tool: pick, Enter, pick, Enter, move, click.
    void Place(const ElementId& first, const ElementId& second, const Vector3d& position) const {
        // The tool must be waiting for a first pick. Enter after a pick confirms it, whereas Enter
        // with nothing picked would end the tool. A failed ASSERT leaves only this helper and not
        // the test, so callers check the resulting dimensions themselves.
        ASSERT_TRUE(ViewInput::Pick(m_pView, *CurveOf(first)));
        ViewInput::Key(m_pView, KeyCode::Enter);
        ASSERT_TRUE(ViewInput::Pick(m_pView, *CurveOf(second)));
        ViewInput::Key(m_pView, KeyCode::Enter);
        ViewInput::MovePoint(m_pView, position);
        ViewInput::Click(m_pView, position);
    }
    // All running actions are searched because the tool runs a child pick beside itself, so it
    // need not be the one on top. Null means the tool has ended, which several tests assert
    // directly.
    static CreateDimensionAction* Tool() {
        for (const IActionManager::RunningAction& a : IActionManager::Get()->GetRunningActions())
            if (auto* p = dynamic_cast<CreateDimensionAction*>(a.pAction)) return p;
        return nullptr;
    }
    static CreateAnnotationTextAction* TextTool() {
        for (const IActionManager::RunningAction& a : IActionManager::Get()->GetRunningActions())
            if (auto* p = dynamic_cast<CreateAnnotationTextAction*>(a.pAction)) return p;
        return nullptr;
    }
    // This reads the drawn text nodes, not the annotation objects behind them, so it shows that a
    // text was really drawn. Elements without a model shape add nothing.
    std::vector<const IGraphicsText*> Texts() const {
        std::vector<const IGraphicsText*> texts;
        for (const IGenericElement* p : m_pDoc->GetElementsOf<IGenericElement>())
            if (const IGraphicsElementShape* pShape = p->GetElementModelShape())
                for (const IGraphicsText* pText : pShape->CollectNodesOf<IGraphicsText>()) texts.push_back(pText);
        return texts;
    }
    // Where the preview's value text stands across the dimension; NaN without a preview.
    static double PreviewTextX() {
        // The first text found decides. NaN lies near no number, so an EXPECT_NEAR on the result
        // also fails when no preview is drawn.
        for (const IGraphicsElementShape* pShape : IActionManager::Get()->GetAllTempGraphics())
            for (const IGraphicsText* pText : pShape->CollectNodesOf<IGraphicsText>()) return pText->GetPosition().X();
        return std::nan("");
    }
    // Each step tolerates null, so the result of a lookup that found nothing can be passed
    // straight in. An element that is not generic, or that carries another external object, gives
    // null too.
    static const IDrawingAnnotationText* AnnotationOf(const IElement* pElement) {
        const auto* pGeneric = pElement ? pElement->QueryObject<IGenericElement>() : nullptr;
        return pGeneric ? dynamic_cast<const IDrawingAnnotationText*>(pGeneric->GetExternalObject()) : nullptr;
    }
};

}  // namespace

// The direction is what a second pick is later compared with. Lines, plane traces and upright
// faces have one in the plan, while points and faces lying in the plan give the zero vector.
TEST_F(AnnotationToolsTest, NodeDirections) {
    const Vector3d z = Vector3d::UnitZ();
    GraphicsNodeIdPath left, right;
    const tfam::FamExtrusion* pBox = Box(left, right);
    ASSERT_NE(pBox, nullptr);
    const ElementId boxId = pBox->GetElementId();
    // A face of a form is addressed by two ids: the body node first, then the face looked up by
    // its topology name.
    const GraphicsNodeIdPath cap{tfam::TopologyNames::BodyNodeId, pBox->GetTopologyNames().Find(L"end")};
    struct Case {
        const char* name;
        std::function<OwnerPtr<IGraphicsNodeReference>()> reference;
        // The zero vector stands for "no direction". The sign does not matter, as the comparison
        // is for parallelism.
        Vector3d direction;
    };
    const Case cases[] = {
        {"line", [&] { return CurveOf(m_a); }, {1, 0, 0}},
        {"line's start", [&] { return CurveOf(m_a, GNRT_StartPoint); }, {}},
        {"line's end", [&] { return CurveOf(m_c, GNRT_EndPoint); }, {}},
        {"upright plane trace", [&] { return TraceOf(PlaneNamed(L"中心(左/右)")); }, {0, 1, 0}},
        {"a form's upright side face", [&] { return FaceOf(boxId, right); }, {0, 1, 0}},
        {"a form's lying cap", [&] { return FaceOf(boxId, cap); }, {}},
    };
    for (const Case& c : cases) {
        OwnerPtr<IGraphicsNodeReference> op = c.reference();
        ASSERT_TRUE(op) << c.name;
        const Vector3d d = GetNodeDirection(m_pDoc, op.get(), z);
        // Two zero vectors are accepted explicitly, so the test does not depend on what IsParallel
        // says about them. The second check catches the opposite slip, where a zero vector passes
        // as parallel to a real one.
        EXPECT_TRUE(Vector3dUtils::IsParallel(d, c.direction) || (d.IsZero() && c.direction.IsZero()))
            << c.name << ": (" << d.X() << ", " << d.Y() << ", " << d.Z() << ")";
        EXPECT_EQ(d.IsZero(), c.direction.IsZero()) << c.name;
    }
    // A missing document or reference yields "no direction" instead of a crash, so callers need
    // not test for either first.
    EXPECT_TRUE(GetNodeDirection(nullptr, CurveOf(m_a).get(), z).IsZero()) << "no document";
    EXPECT_TRUE(GetNodeDirection(m_pDoc, nullptr, z).IsZero()) << "no reference";
}

TEST_F(AnnotationToolsTest, TheFilterTakesWhatCanBeDimensioned) {
    // This filter keeps its initial stage and has no first reference, so it judges a candidate
    // alone. The filters for the second pick also compare the candidate with what was picked
    // first.
    DimensionPickFilter first(m_pDoc);
    first.SetWorkPlaneNormal(Vector3d::UnitZ());
    struct Case {
        const char* name;
        std::function<OwnerPtr<IGraphicsNodeReference>()> reference;
        bool allowed;
    };
    // An arc has no straight direction to measure across, but its start is a plain point and is
    // taken. The upright face spans (1,2,0) and (0,0,1), so its normal (2,-1,0) has no Z part and
    // the face crosses the plan in a line. The lying face has the normal (0,0,1) and leaves no
    // such line.
    const Case loose[] = {
        {"arc", [] { return LooseReference(NewOwnerPtr<IGraphicsArc>(Vector3d(), Vector3d::UnitZ(), Vector3d(1, 0, 0), 1.0)); }, false},
        {"arc's start", [] { return LooseReference(NewOwnerPtr<IGraphicsArc>(Vector3d(), Vector3d::UnitZ(), Vector3d(1, 0, 0), 1.0), GNRT_StartPoint); }, true},
        {"upright face", [] { return LooseReference(IGraphicsBRepFace::CreatePlanar({0, 0, 0}, {1, 2, 0}, {0, 0, 1})); }, true},
        {"lying face", [] { return LooseReference(IGraphicsBRepFace::CreatePlanar({0, 0, 0}, {1, 0, 0}, {0, 1, 0})); }, false},
        {"curved face", [] { return LooseReference(IGraphicsBRepFace::CreateCylindrical({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1, 1)); }, false},
        {"text", [] { return LooseReference(IGraphicsText::Create({0, 0, 0}, L"x", 1)); }, false},
    };
    // The node kinds are judged on the candidate's own node, once the model node exists.
    for (const Case& c : loose) {
        OwnerPtr<IGraphicsNodeReference> op = c.reference();
        ASSERT_TRUE(op) << c.name;
        // A reference to line A serves as the carrier, since the loose shape belongs to no element
        // of this document. The reference type is copied along with the node: it alone tells the
        // arc from the arc's start. The node is cloned because the carrier takes ownership of it.
        OwnerPtr<IGraphicsNodeReference> opInModel = CurveOf(m_a, op->GetGraphicsNodeReferenceType());
        opInModel->SetIntersectGraphicsNode(op->GetUntransformedIntersectGraphicsNode()->Clone());
        EXPECT_EQ(first.AllowGraphicsNode(*opInModel), c.allowed) << c.name;
    }

    // The filter is handed a bare pointer, so the reference is kept in a local that lives to the
    // end of the test.
    OwnerPtr<IGraphicsNodeReference> opA = CurveOf(m_a);
    DimensionPickFilter second(m_pDoc);
    second.SetWorkPlaneNormal(Vector3d::UnitZ());
    // Stage 1 is the second pick. It needs both the first reference, to refuse the same thing
    // again, and its direction, to refuse what is not parallel.
    second.SetStage(1);
    second.SetFirstReference(opA.get());
    second.SetFirstDirection(GetNodeDirection(m_pDoc, opA.get(), Vector3d::UnitZ()));
    // A line and its own end point are zero apart, so both are refused. Line C crosses line A and
    // has no single distance to it, yet each end of C has one, so its start point is allowed.
    const Case picked[] = {
        {"the first line again", [&] { return CurveOf(m_a); }, false},
        {"a point of the first line", [&] { return CurveOf(m_a, GNRT_EndPoint); }, false},
        {"a parallel line", [&] { return CurveOf(m_b); }, true},
        {"a crossing line", [&] { return CurveOf(m_c); }, false},
        {"a point of the crossing line", [&] { return CurveOf(m_c, GNRT_StartPoint); }, true},
    };
    for (const Case& c : picked) EXPECT_EQ(second.AllowGraphicsNode(*c.reference()), c.allowed) << c.name;

    // A form's faces: the side faces stand on the plan, its caps lie in it.
    GraphicsNodeIdPath left, right;
    const tfam::FamExtrusion* pBox = Box(left, right);
    ASSERT_NE(pBox, nullptr);
    const ElementId boxId = pBox->GetElementId();
    const GraphicsNodeIdPath cap{tfam::TopologyNames::BodyNodeId, pBox->GetTopologyNames().Find(L"start")};
    OwnerPtr<IGraphicsNodeReference> opLeft = FaceOf(boxId, left);
    // The same second-pick setup, now with a face picked first. The direction is the one in which
    // the face crosses the plan, along Y, and lines are compared with it just as faces are.
    DimensionPickFilter afterFace(m_pDoc);
    afterFace.SetWorkPlaneNormal(Vector3d::UnitZ());
    afterFace.SetStage(1);
    afterFace.SetFirstReference(opLeft.get());
    afterFace.SetFirstDirection(GetNodeDirection(m_pDoc, opLeft.get(), Vector3d::UnitZ()));
    struct FaceCase {
        const char* name;
        DimensionPickFilter* pFilter;
        GraphicsNodeIdPath face;
        bool allowed;
    };
    // The cap is refused on the first pick already, because it lies in the plan and gives no
    // direction. The right side face passes only because it is parallel to the left one and is a
    // different face.
    const FaceCase faces[] = {
        {"a side face, first pick", &first, left, true},
        {"a cap, first pick", &first, cap, false},
        {"the same face again", &afterFace, left, false},
        {"the parallel side face", &afterFace, right, true},
    };
    for (const FaceCase& c : faces) EXPECT_EQ(c.pFilter->AllowGraphicsNode(*FaceOf(boxId, c.face)), c.allowed) << c.name;
    // Faces and lines may be mixed. C runs along Y like the side faces and is taken, while A runs
    // along X and would cross them.
    EXPECT_TRUE(afterFace.AllowGraphicsNode(*CurveOf(m_c))) << "a line along the faces";
    EXPECT_FALSE(afterFace.AllowGraphicsNode(*CurveOf(m_a))) << "a line across them";
    // The second filter refuses this same line C, so the parallel rule belongs to the second stage
    // and not to the line.
    EXPECT_TRUE(first.AllowGraphicsNode(*CurveOf(m_c))) << "the first pick takes any line";

    EXPECT_TRUE(second.AllowElement(m_a)) << "a line";
    EXPECT_FALSE(second.AllowElement(ElementId(999999))) << "no element";
    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pDoc, L"drawing");
    // The element has no shape and no content, only the category of a dimension's text. The
    // category alone must be enough for the refusal, in both stages, so that a dimension cannot be
    // measured from another one's drawing.
    IGenericElement* pText = m_pDoc->AddElementOf(NewOwnerPtr<IGenericElement>());
    pText->GetBasicInformation()->SetCategoryUid(BuiltInCategoryUniIdentities::BICU_DIMENSION_TEXT);
    op->Commit();
    EXPECT_FALSE(first.AllowElement(pText->GetElementId())) << "a dimension's drawing";
    EXPECT_FALSE(second.AllowElement(pText->GetElementId())) << "a dimension's drawing, second pick";

    // The cases above take faces, curves and points, so the filter has to switch these kinds on in
    // the pick target as well as allow them afterwards.
    OwnerPtr<IPickTarget> opTarget = IPickTarget::Create();
    EXPECT_TRUE(first.SetPickTargetOption(opTarget.get()));
    for (int kind : {GNK_Face, GNK_Edge, GNK_Point, GNK_Curve}) EXPECT_TRUE(opTarget->IsEnabled(kind)) << kind;
}

TEST_F(AnnotationToolsTest, ThreePicksMakeADimensionAndTheToolRepeats) {
    // Setting up the document may commit steps of its own, so undo steps are counted from here and
    // not from zero.
    const size_t steps = m_pDoc->GetCommittedTransactionNames().size();
    ASSERT_TRUE(Run(L"zmCreateDimensionCmd"));
    ASSERT_NE(Tool(), nullptr);
    EXPECT_EQ(Tool()->GetCursorType(), 13);
    EXPECT_EQ(Tool()->GetPromptMessage(), L"请选择线性标注的第一个点。");
    ASSERT_TRUE(ViewInput::Pick(m_pView, *CurveOf(m_a)));
    ViewInput::Key(m_pView, KeyCode::Enter);
    EXPECT_EQ(Tool()->GetStep(), 1);
    EXPECT_EQ(Tool()->GetPromptMessage(), L"请选择线性标注的第二个点。");
    // The pick counts as taken only if Pick reports success and the tool is left running alone. If
    // the child pick is still running beside it, the tool is still waiting for a second reference,
    // which is a refusal too.
    EXPECT_FALSE(ViewInput::Pick(m_pView, *CurveOf(m_c)) && IActionManager::Get()->GetRunningActions().size() == 1)
        << "a crossing line is refused";
    ASSERT_TRUE(ViewInput::Pick(m_pView, *CurveOf(m_b)));
    ViewInput::Key(m_pView, KeyCode::Enter);
    EXPECT_EQ(Tool()->GetStep(), 2);
    EXPECT_EQ(Tool()->GetPromptMessage(), L"请选择线性标注的位置。");
    EXPECT_NEAR(PreviewTextX(), 0, 1e-6) << "the first preview stands at the default position";
    // The two lines run along X, so the cursor's X moves the value text along them and the
    // distance stays 500. The value is shown with two decimals.
    ViewInput::MovePoint(m_pView, {1200, 250, 0});
    bool textShown = false;
    // The flag gathers over every text of every temporary shape, so the value may stand in any of
    // them.
    for (const IGraphicsElementShape* pShape : IActionManager::Get()->GetAllTempGraphics())
        for (const IGraphicsText* pText : pShape->CollectNodesOf<IGraphicsText>()) textShown |= pText->GetText() == L"500.00";
    EXPECT_TRUE(textShown) << "the preview shows the distance";
    ViewInput::Click(m_pView, {1200, 250, 0});
    ASSERT_EQ(Dimensions().size(), 1u);
    EXPECT_NEAR(Dimensions()[0]->CalcDimValue(), 500, 1e-6);
    // The whole round of three picks makes one undo step, named after the tool.
    EXPECT_EQ(m_pDoc->GetCommittedTransactionNames().size(), steps + 1);
    EXPECT_EQ(m_pDoc->GetCommittedTransactionNames().back(), L"创建尺寸标注");
    ASSERT_NE(Tool(), nullptr) << "the tool goes on";
    // Later rounds start at step 3, not step 0. The prompt is the same, but here the tool already
    // has a position from the round before, which the next preview starts from.
    EXPECT_EQ(Tool()->GetStep(), 3);
    EXPECT_EQ(Tool()->GetPromptMessage(), L"请选择线性标注的第一个点。");

    // A line and a point of the crossing line, in the next round.
    ASSERT_TRUE(ViewInput::Pick(m_pView, *CurveOf(m_a)));
    ViewInput::Key(m_pView, KeyCode::Enter);
    ASSERT_TRUE(ViewInput::Pick(m_pView, *CurveOf(m_c, GNRT_EndPoint)));
    ViewInput::Key(m_pView, KeyCode::Enter);
    EXPECT_NEAR(PreviewTextX(), 1200, 1e-6) << "until the cursor moves, the previous placement's position";
    // No cursor move comes before this click, so the click itself must set the position and
    // override the 1200 shown by the preview.
    ViewInput::Click(m_pView, {1600, 400, 0});
    ASSERT_EQ(Dimensions().size(), 2u);
    // Dimensions are listed in the order they were made, so index 1 is the one from this round.
    EXPECT_NEAR(Dimensions()[1]->CalcDimValue(), 800, 1e-6) << "from line A to (1500, 800)";

    ViewInput::Key(m_pView, KeyCode::Escape);
    EXPECT_EQ(Tool(), nullptr) << "Escape ends it";
}

TEST_F(AnnotationToolsTest, EnterOrEscapeFinishesInEveryStep) {
    struct Case {
        const char* name;
        int picks;
        int key;
    };
    // The number is how many references are picked and confirmed before the key. The key then
    // arrives with nothing newly picked: with one pick, the first Enter confirms line A and the
    // second Enter, on an empty pick, ends the tool.
    const Case cases[] = {{"Enter first", 0, KeyCode::Enter},   {"Escape first", 0, KeyCode::Escape},
                          {"Enter second", 1, KeyCode::Enter},  {"Escape second", 1, KeyCode::Escape},
                          {"Escape position", 2, KeyCode::Escape}};
    for (const Case& c : cases) {
        ASSERT_TRUE(Run(L"zmCreateDimensionCmd")) << c.name;
        const ElementId ids[] = {m_a, m_b};
        for (int i = 0; i < c.picks; ++i) {
            ViewInput::Pick(m_pView, *CurveOf(ids[i]));
            ViewInput::Key(m_pView, KeyCode::Enter);
        }
        ViewInput::Key(m_pView, c.key);
        EXPECT_EQ(Tool(), nullptr) << c.name;
        EXPECT_TRUE(Dimensions().empty()) << c.name;
        // The next case starts from an empty action stack even if this one failed and left its
        // tool running.
        IActionManager::Get()->PopAllActions();
    }
}

TEST_F(AnnotationToolsTest, AReferencePickEndingEmptyWithTheFlagClearCancels) {
    // Only a scripted pick ends so: the user's Enter or Escape sets the flag.
    struct Case {
        const char* name;
        int picks;
    };
    const Case cases[] = {{"first reference", 0}, {"second reference", 1}};
    for (const Case& c : cases) {
        ASSERT_TRUE(Run(L"zmCreateDimensionCmd")) << c.name;
        if (c.picks > 0) {
            ASSERT_TRUE(ViewInput::Pick(m_pView, *CurveOf(m_a))) << c.name;
            ViewInput::Key(m_pView, KeyCode::Enter);
        }
        CreateDimensionAction* pTool = Tool();
        ASSERT_NE(pTool, nullptr) << c.name;
        // In the first round the step equals the number of confirmed picks. This makes sure that
        // the handler is called in the intended step and not in a later one.
        ASSERT_EQ(pTool->GetStep(), c.picks) << c.name;
        // The handler is called directly while its child pick is still open, so it finds no
        // reference and no flag set by a key. The status must then be cancelled, not finished, and
        // it is read before the stack is emptied.
        pTool->OnChildActionFinished(m_pView);
        EXPECT_EQ(pTool->GetFinishStatus(), AFS_Cancelled) << c.name;
        EXPECT_TRUE(Dimensions().empty()) << c.name;
        IActionManager::Get()->PopAllActions();
    }
}

TEST_F(AnnotationToolsTest, CreationRefusesWhatHasNoDistance) {
    struct Case {
        const char* name;
        std::function<OwnerPtr<IGraphicsNodeReference>()> first, second;
    };
    // Crossing lines and crossing planes have no single distance, and a line has none to itself.
    // The missing element does not resolve to any geometry at all.
    const Case cases[] = {
        {"crossing lines", [&] { return CurveOf(m_a); }, [&] { return CurveOf(m_c); }},
        {"one line twice", [&] { return CurveOf(m_a); }, [&] { return CurveOf(m_a); }},
        {"a missing element", [&] { return CurveOf(m_a); }, [] { return IGraphicsNodeReference::Create(ElementId(999999)); }},
        {"crossing planes", [&] { return TraceOf(PlaneNamed(L"中心(左/右)")); }, [&] { return TraceOf(PlaneNamed(L"中心(前/后)")); }},
    };
    // The element count shows that a refusal leaves nothing behind, such as a half-made dimension.
    // As refused cases add nothing, one count taken before the loop serves them all.
    const size_t elements = m_pDoc->GetAllElements().size();
    for (const Case& c : cases) {
        EXPECT_EQ(Create(c.first().get(), c.second().get()), nullptr) << c.name;
        EXPECT_EQ(m_pDoc->GetAllElements().size(), elements) << c.name;
    }
    EXPECT_EQ(Create(nullptr, CurveOf(m_a).get()), nullptr) << "no reference";

    // The centre plane's trace and line C both run along Y, 1500 apart. A plane and a line may be
    // mixed as long as they are parallel.
    tfam::FamMultiDistanceDimension* pPlanes =
        Create(TraceOf(PlaneNamed(L"中心(左/右)")).get(), CurveOf(m_c).get());
    ASSERT_NE(pPlanes, nullptr) << "a plane and a parallel line";
    EXPECT_NEAR(pPlanes->CalcDimValue(), 1500, 1e-6);
    // The dimension itself is filed as a family constraint. The category BICU_DIMENSION_TEXT,
    // which the pick filter refuses, is a different one.
    EXPECT_EQ(pPlanes->GetBasicInformation()->GetCategoryUid(), BuiltInCategoryUniIdentities::BICU_FAM_CONSTRAINT);
}

TEST_F(AnnotationToolsTest, ARefusedCreationIsRolledBack) {
    // Line C goes while the position is picked: the pair no longer resolves when it is placed.
    ASSERT_TRUE(Run(L"zmCreateDimensionCmd"));
    ASSERT_TRUE(ViewInput::Pick(m_pView, *CurveOf(m_a)));
    ViewInput::Key(m_pView, KeyCode::Enter);
    ASSERT_TRUE(ViewInput::Pick(m_pView, *CurveOf(m_c, GNRT_EndPoint)));
    ViewInput::Key(m_pView, KeyCode::Enter);
    ASSERT_EQ(Tool()->GetStep(), 2);
    // The deletion is committed while the tool waits in its position step, after both references
    // were accepted. The filter can no longer catch it, so the creation itself has to.
    OwnerPtr<IUserTransaction> opDelete = IUserTransaction::Create(m_pDoc, L"delete");
    ASSERT_TRUE(m_pDoc->DeleteElement(m_c));
    ASSERT_TRUE(opDelete->Commit());
    // Both counts are taken after the deletion, so they show only what the failed placement does.
    const size_t steps = m_pDoc->GetCommittedTransactionNames().size();
    const size_t elements = m_pDoc->GetAllElements().size();
    ViewInput::Click(m_pView, {1300, 100, 0});
    // The message is recorded as title, text and a number, joined by bars.
    EXPECT_EQ(LastMessage(), L"创建尺寸标注 | 创建尺寸标注失败 | 1");
    EXPECT_EQ(m_pDoc->GetCommittedTransactionNames().size(), steps) << "no empty undo step";
    EXPECT_EQ(m_pDoc->GetAllElements().size(), elements);
    ASSERT_NE(Tool(), nullptr);
    // A failed placement leads on to the same step as a successful one, so the tool stays usable.
    EXPECT_EQ(Tool()->GetStep(), 3) << "the next first pick";
    // Lines A and B were not touched by the deletion, so the round succeeds and makes the only
    // dimension in the document.
    Place(m_a, m_b, {1200, 250, 0});
    EXPECT_EQ(Dimensions().size(), 1u) << "and the next one is made";
    IActionManager::Get()->PopAllActions();
}

TEST_F(AnnotationToolsTest, ALabelMovesTheGeometryAndFollowsTheFamilyType) {
    ASSERT_TRUE(Run(L"zmCreateDimensionCmd"));
    Place(m_a, m_b, {1200, 250, 0});
    // The tool would otherwise stay open for its next first pick while the journal records run.
    IActionManager::Get()->PopAllActions();
    ASSERT_EQ(Dimensions().size(), 1u);
    // Journal records name an element by its number, so the id is turned into text once for the
    // records below.
    const std::wstring id = std::to_wstring(Dimensions()[0]->GetElementId().AsInt64());

    const size_t steps = m_pDoc->GetCommittedTransactionNames().size();
    // Labelling ties the distance to the width parameter, whose value is 900 here, so the lines
    // move from 500 to 900 apart. A failedLine of 0 means that every record ran; otherwise it
    // tells which record failed.
    fixtures::Replay r = Play(L"label-dimension " + id + L" 宽度\nprint constraints\n");
    ASSERT_EQ(r.failedLine, 0) << r.error;
    EXPECT_NE(r.out.find("label 宽度"), std::string::npos) << r.out;
    EXPECT_EQ(m_pDoc->GetCommittedTransactionNames().size(), steps + 1) << "one undo step";
    // The absolute value is taken because the test does not fix which of the two lines moves, or
    // in which direction.
    EXPECT_NEAR(std::fabs(LineY(m_b) - LineY(m_a)), 900, 1e-6) << "the lines stand the width apart";

    r = Play(L"family-type 默认 宽度=1000\n");
    ASSERT_EQ(r.failedLine, 0) << r.error;
    EXPECT_NEAR(std::fabs(LineY(m_b) - LineY(m_a)), 1000, 1e-6) << "and follow the type";

    // A second dimension over the same lines cannot take the height as well.
    ASSERT_NE(Create(CurveOf(m_a).get(), CurveOf(m_b).get()), nullptr);
    const std::wstring second = std::to_wstring(Dimensions().back()->GetElementId().AsInt64());
    const size_t boxes = Testing::GetMessageBoxes().size();
    const size_t before = m_pDoc->GetCommittedTransactionNames().size();
    // The refusal is a message box and not a failed record: the journal runs through, one box is
    // added, and neither an undo step nor a label remains.
    r = Play(L"label-dimension " + second + L" 高度\n");
    ASSERT_EQ(r.failedLine, 0) << r.error;
    ASSERT_EQ(Testing::GetMessageBoxes().size(), boxes + 1);
    EXPECT_EQ(Testing::GetMessageBoxes().back().title, L"几何约束判断");
    EXPECT_EQ(m_pDoc->GetCommittedTransactionNames().size(), before) << "nothing changed";
    EXPECT_NEAR(std::fabs(LineY(m_b) - LineY(m_a)), 1000, 1e-6);
    EXPECT_FALSE(Dimensions().back()->GetSegments()[0]->GetLabelId().IsValid());

    struct Case {
        std::wstring record;
    };
    // Here the records themselves fail: one has an unknown parameter name, one an unknown element,
    // and one no parameter at all. Each is played alone, so the failure is in record 1.
    const Case failing[] = {{L"label-dimension " + id + L" 没有"}, {L"label-dimension 999999 宽度"},
                            {L"label-dimension " + id}};
    for (const Case& c : failing) EXPECT_EQ(Play(c.record + L"\n").failedLine, 1) << StringUtil::ToString(c.record);

    // The word "none" takes the label off. Setting the width to 700 afterwards must leave the
    // lines at 1000, where the last labelled value had put them.
    r = Play(L"label-dimension " + id + L" none\nfamily-type 默认 宽度=700\n");
    ASSERT_EQ(r.failedLine, 0) << r.error;
    EXPECT_NEAR(std::fabs(LineY(m_b) - LineY(m_a)), 1000, 1e-6) << "an unlabelled dimension only measures";
}

TEST_F(AnnotationToolsTest, DimensionsAreKeptOverSaveAndReopen) {
    // One dimension joins two lines and the other a plane and a line, so both kinds of reference
    // have to survive the file.
    ASSERT_TRUE(Create(CurveOf(m_a).get(), CurveOf(m_b).get()));
    ASSERT_TRUE(Create(TraceOf(PlaneNamed(L"中心(左/右)")).get(), CurveOf(m_c).get()));
    const std::wstring path = Path(L"dimensioned.fmx");
    fixtures::SaveFamily(m_pDoc, path);
    IDocumentManager::Get()->CloseDocument(m_pDoc);
    // The document is closed and the pointer would dangle, so it is cleared. Everything below uses
    // the reopened document.
    m_pDoc = nullptr;
    ASSERT_TRUE(OpenPath(path));
    IDocument* pReopened = CurrentDocument();
    ASSERT_NE(pReopened, nullptr);
    std::vector<double> values;
    // The values are calculated again from the reopened geometry, so a reference lost in the file
    // would show. The order of creation is kept: 500 first, then 1500.
    for (const tfam::FamMultiDistanceDimension* p : DimensionsOf(pReopened))
        values.push_back(p->CalcDimValue());
    ASSERT_EQ(values.size(), 2u);
    EXPECT_NEAR(values[0], 500, 1e-6);
    EXPECT_NEAR(values[1], 1500, 1e-6);
}

TEST_F(AnnotationToolsTest, DimensionsBetweenTwoFaces) {
    GraphicsNodeIdPath left, right;
    tfam::FamExtrusion* pBox = Box(left, right);
    ASSERT_NE(pBox, nullptr);
    const ElementId boxId = pBox->GetElementId();
    const std::wstring id = std::to_wstring(boxId.AsInt64());
    // The second id of each path is the face's own. The journal records below write the path as
    // node 1 followed by that id, so it has to be valid.
    ASSERT_TRUE(left[1].IsValid() && right[1].IsValid());

    // In the plan, through the tool: the two side faces standing on the level, picked by their ids.
    const size_t before = Dimensions().size();
    // The script follows the tool's steps: a pick and Enter for each face, then the position. The
    // tool starts a new round after placing, so the closing Escape is needed to end it.
    fixtures::Replay r = Play(L"command zmCreateDimensionCmd\n"
                              L"pick " + id + L" node 1 " + std::to_wstring(left[1].AsInt64()) + L"\nkey Enter\n"
                              L"pick " + id + L" node 1 " + std::to_wstring(right[1].AsInt64()) + L"\nkey Enter\n"
                              L"point 2300 800 0\nkey Escape\n");
    ASSERT_EQ(r.failedLine, 0) << r.error;
    ASSERT_EQ(Dimensions().size(), before + 1) << "the tool takes the upright faces";
    EXPECT_NEAR(Dimensions().back()->CalcDimValue(), 600, 1e-6);

    // The lying caps measured on an upright work plane (that of a front elevation).
    const Coordinate3d front(Vector3d(), Vector3d::UnitX(), Vector3d::UnitZ());
    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pDoc, L"caps");
    const GraphicsNodeIdPath start{tfam::TopologyNames::BodyNodeId, pBox->GetTopologyNames().Find(L"start")};
    const GraphicsNodeIdPath end{tfam::TopologyNames::BodyNodeId, pBox->GetTopologyNames().Find(L"end")};
    // In the plan the pick filter refuses the caps, so the dimension is made directly, inside a
    // transaction that the caller opens and commits. On a work plane spanned by X and Z the caps
    // stand upright and are 300 apart.
    tfam::FamMultiDistanceDimension* pCaps = IDimension::CreateDimension(
        m_pDoc, m_pView->GetModelViewId(), front, FaceOf(boxId, start).get(), FaceOf(boxId, end).get(), {2800, 0, 150}, 0);
    ASSERT_NE(pCaps, nullptr);
    ASSERT_TRUE(op->Commit());
    EXPECT_NEAR(pCaps->CalcDimValue(), 300, 1e-6);
    const std::wstring capsId = std::to_wstring(pCaps->GetElementId().AsInt64());

    // A label moves the end cap to the height, and the family type moves it again.
    r = Play(L"label-dimension " + capsId + L" 高度\n");
    ASSERT_EQ(r.failedLine, 0) << r.error;
    // The expected height is read from the family's parameter, so the test does not depend on its
    // default value.
    const double height = std::stod(ParameterOf(m_pDoc, L"高度"));
    // The extrusion is looked up by its id on each call, so the offsets read are those after the
    // latest change. Its height is the end offset less the start offset.
    auto boxHeight = [&] {
        const auto* p = m_pDoc->GetElement(boxId)->QueryObject<tfam::FamExtrusion>();
        return p->GetEndOffset() - p->GetStartOffset();
    };
    EXPECT_NEAR(boxHeight(), height, 1e-6);
    r = Play(L"family-type 默认 高度=2500\n");
    ASSERT_EQ(r.failedLine, 0) << r.error;
    EXPECT_NEAR(boxHeight(), 2500, 1e-6);

    const std::wstring path = Path(L"faces.fmx");
    fixtures::SaveFamily(m_pDoc, path);
    IDocumentManager::Get()->CloseDocument(m_pDoc);
    m_pDoc = nullptr;
    ASSERT_TRUE(OpenPath(path));
    std::vector<double> values;
    for (const tfam::FamMultiDistanceDimension* p : DimensionsOf(CurrentDocument()))
        values.push_back(p->CalcDimValue());
    // Only the two dimensions made here are in the file, the side faces first. The caps come back
    // at 2500, the labelled height, and not at the 300 they were made with.
    ASSERT_EQ(values.size(), 2u);
    EXPECT_NEAR(values[0], 600, 1e-6) << "the side faces, reopened";
    EXPECT_NEAR(values[1], 2500, 1e-6) << "the caps, reopened";
}

TEST_F(AnnotationToolsTest, ATextIsItsViewsOwnAndKeptOverUndoAndSave) {
    const std::wstring font = Path(L"fonts/楷体.ttf");
    fixtures::Replay r = Play(L"command zmCreateAnnotationTextCmd\n"
                              L"answer dialog TextInfoDlg textContentEdit=门 \"fontPathEdit=" + font +
                              L"\" textHeightEdit=250 textAngleEdit=90 okBtn\n"
                              L"point 100 200 0\nkey Escape\n");
    ASSERT_EQ(r.failedLine, 0) << r.error;
    // The id is kept instead of a pointer, because the element is looked up again after undo,
    // after redo and in the reopened document.
    ElementId textId;
    for (const IGenericElement* p : m_pDoc->GetElementsOf<IGenericElement>())
        if (AnnotationOf(p)) textId = p->GetElementId();
    ASSERT_TRUE(textId.IsValid());
    // The view's and the plane's ids are read now, since this view does not outlive the closing of
    // the document, while the ids are still valid for comparison after reopening.
    const ElementId planId = m_pView->GetModelViewId();
    const ElementId planeId = m_pView->GetModelView()->GetWorkPlaneId();

    // The same checks run on the text as made, redone and reopened, and the second argument tells
    // the three apart in a failure. A failed ASSERT in here leaves only the lambda.
    auto check = [&](IDocument* pDoc, const char* when) {
        const IDrawingAnnotationText* pText = AnnotationOf(pDoc->GetElement(textId));
        ASSERT_NE(pText, nullptr) << when;
        EXPECT_EQ(pText->GetText(), L"门") << when;
        EXPECT_EQ(pText->GetFontPath(), font) << when;
        EXPECT_DOUBLE_EQ(pText->GetHeight(), 250) << when;
        EXPECT_TRUE(Vector3dUtils::IsEqual(pText->GetPosition(), {100, 200, 0})) << when;
        // The dialog's angle of 90 degrees turns the text from the X axis (1,0,0) to the Y axis
        // (0,1,0).
        EXPECT_TRUE(Vector3dUtils::IsEqual(pText->GetDirection(), {0, 1, 0})) << when << ": along the plan's Y axis";
        EXPECT_TRUE(Vector3dUtils::IsEqual(pText->GetPlaneVector(), {0, 0, 1})) << when << ": the plane's normal";
        EXPECT_EQ(pText->GetPlaneId(), planeId) << when;
        EXPECT_EQ(pText->GetOwnerModelViewId(), planId) << when;
        // Drawn in its own view only.
        size_t shownElsewhere = 0;
        // Every view of the document is asked: the owning plan must show the text, and each other
        // view that shows it adds one to the count.
        for (const IModelView* pView : pDoc->GetElementsOf<IModelView>()) {
            const bool shown = pView->IsElementShown(pDoc->GetElement(textId));
            if (pView->GetElementId() == planId) EXPECT_TRUE(shown) << when;
            else shownElsewhere += shown;
        }
        EXPECT_EQ(shownElsewhere, 0u) << when;
    };
    check(m_pDoc, "made");
    // With a single view, a count of zero elsewhere would prove nothing, so the document must hold
    // at least one more.
    ASSERT_GT(m_pDoc->GetElementsOf<IModelView>().size(), 1u);

    r = Play(L"command zmUndoCmd\n");
    ASSERT_EQ(r.failedLine, 0) << r.error;
    EXPECT_EQ(m_pDoc->GetElement(textId), nullptr) << "undone";
    r = Play(L"command zmRedoCmd\n");
    ASSERT_EQ(r.failedLine, 0) << r.error;
    // Redo has to bring the element back under the same id, as the check looks it up by the id
    // noted at first.
    check(m_pDoc, "redone");

    const std::wstring path = Path(L"text.fmx");
    fixtures::SaveFamily(m_pDoc, path);
    IDocumentManager::Get()->CloseDocument(m_pDoc);
    m_pDoc = nullptr;
    ASSERT_TRUE(OpenPath(path));
    check(CurrentDocument(), "reopened");
    r = Play(L"print elements\n");
    EXPECT_NE(r.out.find("annotation \"门\""), std::string::npos) << r.out;

}

TEST_F(AnnotationToolsTest, ATextGoesWithItsView) {
    // A text of the front elevation, on the elevation's own plane; the elevation is not shown.
    IModelView* pFront = nullptr;
    // The active view is left out, and if there are several elevations the last one is taken.
    for (IModelView* p : m_pDoc->GetElementsOf<IModelView>())
        if (p != m_pView->GetModelView() && p->GetViewType() == ModelViewTypes::FamilyElevation) pFront = p;
    ASSERT_NE(pFront, nullptr);
    const ElementId frontId = pFront->GetElementId();
    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pDoc, L"text");
    // The elevation's id is passed twice: the view both owns the text and serves as the plane it
    // lies on. The origin and the directions come from the view too, so the text really lies in
    // that plane.
    const IGenericElement* pText = AnnotationTextUtility::CreateAnnotationText(
        m_pDoc, frontId, frontId, L"立面", L"", pFront->GetOrigin(), pFront->GetRightDirection(),
        pFront->GetViewDirection(), 100, 0);
    ASSERT_NE(pText, nullptr);
    const ElementId textId = pText->GetElementId();
    ASSERT_TRUE(op->Commit());
    EXPECT_TRUE(pFront->IsElementShown(m_pDoc->GetElement(textId)));
    EXPECT_FALSE(m_pView->GetModelView()->IsElementShown(m_pDoc->GetElement(textId)));

    op = IUserTransaction::Create(m_pDoc, L"delete view");
    // Only the view is deleted by name, and the text has to go in the same transaction. That is
    // why one undo brings both back.
    ASSERT_TRUE(m_pDoc->DeleteElement(frontId));
    ASSERT_TRUE(op->Commit());
    EXPECT_EQ(m_pDoc->GetElement(textId), nullptr);
    ASSERT_EQ(Play(L"command zmUndoCmd\n").failedLine, 0);
    EXPECT_NE(m_pDoc->GetElement(textId), nullptr) << "and comes back with it";
}

TEST_F(AnnotationToolsTest, TheTextLiesOnThePlaneTheWorkPlaneNames) {
    // The plan's work plane follows a level reference plane 100 up, then (the plane deleted) nothing.
    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pDoc, L"plane");
    // The plane lies at height 100, parallel to the plan. The work plane is pointed at it in the
    // same transaction, so both are in place before a text is made.
    IReferencePlane* pPlane = m_pDoc->AddElementOf(NewOwnerPtr<IReferencePlane>());
    pPlane->SetName(L"台面");
    pPlane->SetOrigin({0, 0, 100});
    pPlane->SetNormal({0, 0, 1});
    const ElementId planeId = pPlane->GetElementId();
    ASSERT_TRUE(ZmModelViewUtil::SetReferencePlaneIdOfWorkPlane(m_pView->GetModelView(), planeId));
    ASSERT_TRUE(op->Commit());
    // This is the work plane's own id, expected for the text once there is no reference plane to
    // name.
    const ElementId workPlaneId = m_pView->GetModelView()->GetWorkPlaneId();
    struct Case {
        const char* name;
        std::function<void()> arrange;
        ElementId planeId;
    };
    // The order matters: the second case deletes the plane that the first one needs.
    const Case cases[] = {
        {"a work plane naming a reference plane", [] {}, planeId},
        {"a work plane naming nothing",
         [&] {
             OwnerPtr<IUserTransaction> opDelete = IUserTransaction::Create(m_pDoc, L"delete");
             ASSERT_TRUE(m_pDoc->DeleteElement(planeId));
             opDelete->Commit();
         },
         workPlaneId},
    };
    for (const Case& c : cases) {
        c.arrange();
        const size_t before = m_pDoc->GetElementsOf<IGenericElement>().size();
        // The point is given at height 100, on the reference plane. Only the angle is filled in,
        // since these cases look at the plane and the direction.
        fixtures::Replay r = Play(L"command zmCreateAnnotationTextCmd\n"
                                  L"answer dialog TextInfoDlg textAngleEdit=90 okBtn\npoint 0 0 100\nkey Escape\n");
        ASSERT_EQ(r.failedLine, 0) << c.name << ": " << r.error;
        ASSERT_EQ(m_pDoc->GetElementsOf<IGenericElement>().size(), before + 1) << c.name;
        // The count has just grown by one, so the last generic element is the new text.
        const IDrawingAnnotationText* pText = AnnotationOf(m_pDoc->GetElementsOf<IGenericElement>().back());
        ASSERT_NE(pText, nullptr) << c.name;
        EXPECT_EQ(pText->GetPlaneId(), c.planeId) << c.name;
        // The expected plane may be a reference plane or a work plane, so it is read through the
        // interface for planar elements that both offer. If the plane is missing, the cast gives
        // null and the assertion stops the test.
        const auto* pPlanar = dynamic_cast<const IPlanarElement*>(m_pDoc->GetElement(c.planeId));
        ASSERT_NE(pPlanar, nullptr) << c.name;
        const Coordinate3d frame = pPlanar->GetPlaneCoordinate3d();
        EXPECT_TRUE(Vector3dUtils::IsEqual(pText->GetDirection(), frame.GetY())) << c.name << ": 90° is the plane's Y axis";
        EXPECT_TRUE(Vector3dUtils::IsParallel(pText->GetPlaneVector(), Vector3d::UnitZ())) << c.name;
    }
}

TEST_F(AnnotationToolsTest, ATextPerConfirmedDialog) {
    const size_t steps = m_pDoc->GetCommittedTransactionNames().size();
    ASSERT_TRUE(Run(L"zmCreateAnnotationTextCmd"));
    ASSERT_NE(TextTool(), nullptr);
    EXPECT_EQ(TextTool()->GetPromptMessage(), L"选择文字位置");
    // The answer is queued before the click, because the click opens the dialog, which needs its
    // answer at once.
    Testing::QueueDialogAnswer(
        {L"TextInfoDlg", {{L"textContentEdit", L"门"}, {L"textHeightEdit", L"250"}, {L"textAngleEdit", L"90"}}, L"okBtn"});
    ViewInput::Click(m_pView, {100, 200, 0});
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(Texts()[0]->GetText(), L"门");
    const IGenericElement* pElement = m_pDoc->GetElementsOf<IGenericElement>().back();
    const auto* pAnnotation = dynamic_cast<const IDrawingAnnotationText*>(pElement->GetExternalObject());
    ASSERT_NE(pAnnotation, nullptr) << "the element carries its annotation text";
    EXPECT_EQ(pAnnotation->GetText(), L"门");
    EXPECT_DOUBLE_EQ(Texts()[0]->GetHeight(), 250);
    EXPECT_TRUE(Vector3dUtils::IsEqual(Texts()[0]->GetPosition(), {100, 200, 0}));
    EXPECT_EQ(m_pDoc->GetCommittedTransactionNames().size(), steps + 1);
    EXPECT_EQ(m_pDoc->GetCommittedTransactionNames().back(), L"创建标注文字");
    // The two actions are the tool and its child pick, so a new position is already being asked
    // for without another command.
    ASSERT_EQ(IActionManager::Get()->GetRunningActions().size(), 2u) << "the next pick runs";

    // An empty text is refused and rolled back; the tool picks again.
    Testing::QueueDialogAnswer({L"TextInfoDlg", {{L"textContentEdit", L""}}, L"okBtn"});
    ViewInput::Click(m_pView, {300, 200, 0});
    EXPECT_EQ(LastMessage(), L"创建标注文字 | 创建标注文字失败 | 1");
    EXPECT_EQ(Texts().size(), 1u);
    EXPECT_EQ(m_pDoc->GetCommittedTransactionNames().size(), steps + 1) << "no empty undo step";
    ASSERT_EQ(IActionManager::Get()->GetRunningActions().size(), 2u);

    // A cancelled dialog leaves the tool idle, without a pick, until Escape ends it.
    Testing::QueueDialogAnswer(L"cancelBtn");
    ViewInput::Click(m_pView, {500, 200, 0});
    EXPECT_EQ(Texts().size(), 1u);
    ASSERT_NE(TextTool(), nullptr);
    // Only the tool itself is left, without a child pick. Escape therefore goes to the tool and
    // must end it there.
    EXPECT_EQ(IActionManager::Get()->GetRunningActions().size(), 1u) << "idle";
    ViewInput::Key(m_pView, KeyCode::Escape);
    EXPECT_EQ(TextTool(), nullptr);
}

TEST_F(AnnotationToolsTest, TheTextCommandIsForFamiliesOutsideEditModes) {
    ICommand* pCommand = ICommandManager::Get()->GetCommand(L"zmCreateAnnotationTextCmd");
    ASSERT_NE(pCommand, nullptr);
    EXPECT_TRUE(pCommand->IsEnabled()) << "a family's plan";
    EXPECT_TRUE(pCommand->IsVisible());
    // Edit mode greys the command out but does not hide it. The mode is switched off again so that
    // the cases below are not disabled for this reason.
    Testing::SetEditMode(true);
    EXPECT_FALSE(pCommand->IsEnabled()) << "a family's edit mode";
    EXPECT_TRUE(pCommand->IsVisible()) << "a family's edit mode";
    Testing::SetEditMode(false);
    // The new project becomes the current document while the family stays open, so both have to be
    // closed below before there is no document left.
    ASSERT_EQ(Play(L"new-project 项目\n").failedLine, 0);
    EXPECT_FALSE(pCommand->IsEnabled()) << "a project";
    EXPECT_TRUE(pCommand->IsVisible()) << "a project";
    IDocumentManager::Get()->CloseDocument(CurrentDocument());
    IDocumentManager::Get()->CloseDocument(m_pDoc);
    m_pDoc = nullptr;
    EXPECT_FALSE(pCommand->IsEnabled()) << "no document";
    // Without a document the command is hidden as well, unlike in a project or in edit mode, where
    // it is only disabled.
    EXPECT_FALSE(pCommand->IsVisible());
}

TEST_F(AnnotationToolsTest, TheTextCommandInASheetFollowsItsLayout) {
    // A sheet "A1" with one viewport on the family's plan, in a document of its own.
    struct Sheet {
        Testing::ViewFixture f;
        // It stays null, and the viewport's id invalid, for a sheet made without a layout. Cases
        // of that kind must not touch either.
        IDrawingLayout* pLayout = nullptr;
        ElementId viewportId;
    };
    auto makeSheet = [](bool withLayout) {
        Sheet s;
        s.f = Testing::CreateDocumentWithView(L"图纸", L"DrawingViewType", ModelViewKind_DrawingLayout, L"A1");
        // The command is judged by the current view, so the sheet has to be the active one. The
        // test asserts this before each case.
        IUiDocumentViewManager::Get()->ActivateUiView(s.f.pUiView);
        if (!withLayout) return s;
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(s.f.pDocument, L"layout");
        IModelView* pShown = Testing::AddModelView(s.f.pDocument, L"PlanViewType", 0, L"plan");
        auto opViewport = NewOwnerPtr<IDrawingViewport>();
        opViewport->SetModelViewId(pShown->GetElementId());
        s.viewportId = s.f.pDocument->AddElementOf(std::move(opViewport))->GetElementId();
        auto opLayout = NewOwnerPtr<IDrawingLayout>();
        opLayout->SetName(L"A1");
        s.pLayout = s.f.pDocument->AddElementOf(std::move(opLayout));
        // Adding the viewport to the document is not enough. The layout must hold it before it can
        // be activated.
        s.pLayout->AddViewport(s.viewportId);
        op->Commit();
        return s;
    };
    struct Case {
        const char* name;
        bool withLayout;
        std::function<void(Sheet&)> change;
        bool enabled;
        const wchar_t* warning;  // null: none
    };
    // The command is off in two situations: the sheet has no layout manager, which also warns, or
    // a viewport is activated, which does not. Activating an invalid id returns to the sheet
    // itself, and deleting the activated viewport has the same effect, so the command is on again
    // in both cases.
    const Case cases[] = {
        {"a sheet without layout manager", false, [](Sheet& s) { s.f.pDocument->SetHasDrawingLayoutManager(false); },
         false, L"获取图纸管理器失败"},
        {"a sheet without layout", false, [](Sheet&) {}, true, nullptr},
        {"a sheet edited itself", true, [](Sheet&) {}, true, nullptr},
        {"a viewport activated in the sheet", true, [](Sheet& s) { ASSERT_TRUE(s.pLayout->ActivateViewport(s.viewportId)); },
         false, nullptr},
        {"the sheet edited again", true,
         [](Sheet& s) {
             ASSERT_TRUE(s.pLayout->ActivateViewport(s.viewportId));
             ASSERT_TRUE(s.pLayout->ActivateViewport(ElementId()));
         },
         true, nullptr},
        {"the activated viewport deleted", true,
         [](Sheet& s) {
             ASSERT_TRUE(s.pLayout->ActivateViewport(s.viewportId));
             OwnerPtr<IUserTransaction> op = IUserTransaction::Create(s.f.pDocument, L"delete");
             ASSERT_TRUE(s.f.pDocument->DeleteElement(s.viewportId));
             op->Commit();
         },
         true, nullptr},
    };
    ICommand* pCommand = ICommandManager::Get()->GetCommand(L"zmCreateAnnotationTextCmd");
    ASSERT_NE(pCommand, nullptr);
    for (const Case& c : cases) {
        Sheet s = makeSheet(c.withLayout);
        ASSERT_EQ(IUiDocumentViewManager::Get()->GetCurrentUiView(), s.f.pUiView) << c.name;
        c.change(s);
        // Messages left from building the sheet are dropped, so the warnings compared below come
        // from asking IsEnabled alone. The command is run only after that comparison, as it could
        // add warnings of its own.
        DebugMessageMgr::GetDebugMessageMgr()->Clear();
        EXPECT_EQ(pCommand->IsEnabled(), c.enabled) << c.name;
        EXPECT_EQ(Warnings(), c.warning ? std::vector<std::wstring>{c.warning} : std::vector<std::wstring>{}) << c.name;
        // Running the command must agree with its enabled state, so a disabled command does not
        // start even when called by name.
        EXPECT_EQ(ICommandManager::Get()->ExecuteCommand(L"zmCreateAnnotationTextCmd", {}), c.enabled) << c.name;
        // A command that started leaves its tool running in the sheet's view, so the actions go
        // first and the document is closed after them.
        IActionManager::Get()->PopAllActions();
        IDocumentManager::Get()->CloseDocument(s.f.pDocument);
    }

    // A viewport the layout does not hold, or another element, is not the layout's to activate.
    Sheet s = makeSheet(true);
    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(s.f.pDocument, L"viewport");
    // This viewport is in the document but was never added to the layout, which separates "exists"
    // from "held by the layout".
    const ElementId loose = s.f.pDocument->AddElementOf(NewOwnerPtr<IDrawingViewport>())->GetElementId();
    op->Commit();
    EXPECT_FALSE(s.pLayout->ActivateViewport(loose));
    EXPECT_FALSE(s.pLayout->ActivateViewport(s.pLayout->GetElementId()));
    // A refused activation leaves the layout as it was, with no viewport activated.
    EXPECT_EQ(s.pLayout->GetActivatedViewport(), nullptr);
}

TEST_F(AnnotationToolsTest, JournalEntriesReachTheDialogThroughItsValidators) {
    // The answer stands before the point in the script, because placing the point is what opens
    // the dialog. The height of 12.5 also shows that the field takes a decimal fraction.
    fixtures::Replay r = Play(
        L"command zmCreateAnnotationTextCmd\n"
        L"answer dialog TextInfoDlg textContentEdit=甲 textHeightEdit=12.5 textAngleEdit=90 okBtn\n"
        L"point 0 100 0\n"
        L"key Escape\n");
    ASSERT_EQ(r.failedLine, 0) << r.error;
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_DOUBLE_EQ(Texts()[0]->GetHeight(), 12.5);

    r = Play(
        L"command zmCreateAnnotationTextCmd\n"
        L"answer dialog TextInfoDlg textHeightEdit=-1 okBtn\n"
        L"point 0 300 0\n");
    // Only a failure is asked for, not which record it falls on: the bad value is in the answer,
    // but the dialog opens at the point.
    EXPECT_NE(r.failedLine, 0) << "a height the field does not take fails the record";
    EXPECT_EQ(Texts().size(), 1u) << "and makes nothing";
    // The refused entry and the unfinished tool are meant here, so both are cleared away and do
    // not reach the next test. This script has no Escape to end the tool.
    Testing::ClearDialogErrors();
    IActionManager::Get()->PopAllActions();
}
