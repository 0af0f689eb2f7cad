// Length and angle measuring: the pick filter, the angle tool, the length callbacks.
#include <cmath>
#include <cstdio>
#include <functional>

#include "Actions/ActionMeasureAngle.h"
#include "Actions/MeasureAngleFilter.h"
#include "Commands/CmdMeasureLength.h"
#include "ShellFixture.h"
#include "common/PointText.h"
#include "tfam/RyxActionDrawStraightElement.h"
#include "vexa/ActionManager.h"
#include "vexa/Command.h"
#include "vexa/Document.h"
#include "vexa/GraphicsElements.h"
#include "vexa/GraphicsSettingsElement.h"
#include "vexa/TemporaryDimension.h"
#include "vexa/Ui.h"
#include "vexa/ViewInput.h"

using namespace vexa;
using fixtures::Fmt;

namespace {

// A node of the host's kind 20, which nothing else here makes.
class Kind20Node : public IGraphicsNode {
public:
    // The literal 20 stands in for a node kind without a class of its own here, so the filter can
    // be judged on the number alone.
    int GetGraphicsNodeType() const override { return 20; }
    // The node has no state, so a fresh one is a full copy.
    OwnerPtr<IGraphicsNode> Clone() const override { return NewOwnerPtr<Kind20Node>(); }
};

// Wraps a single node as child 0 of a temporary shape and refers to it by the path {0}. The shape
// is local and is destroyed on return, so callers use the reference without it. The id is only a
// label for the filter; no element of the document is looked up here.
OwnerPtr<IGraphicsNodeReference> ReferenceTo(const ElementId& id, OwnerPtr<IGraphicsNode> opNode) {
    OwnerPtr<IGraphicsElementShape> opShape = IGraphicsElementShape::Create();
    opShape->SetElementId(id);
    opShape->AddChild(std::move(opNode));
    // Ids are assigned after the child has been added, so that the child gets one too.
    opShape->AssignGraphicsNodeIds();
    return IGraphicsNodeReference::CreateInShape(*opShape, {0});
}

/*! A plan view (work plane at 0) of a document with graphics styles for the measuring tools and:
    E1, two lines from the origin along X and along -Y; E2, a line through the origin along Y;
    E3, a line parallel to E1; E4, a body with an upright face along the line y = x and a
    horizontal one; E5, an arc. */
class MeasureTest : public HostTest {
protected:
    // The base set-up runs first, then the view, whose document receives everything else. The
    // styles are added before the settings element because the settings store their ids.
    void SetUp() override {
        HostTest::SetUp();
        m_view = Testing::CreateDocumentWithView(L"doc", L"QDVI_BaseLevel", ModelViewKind_Plan, L"plan");
        IDocument* pDoc = m_view.pDocument;
        // Length and angle get separate styles, so a tool that used the other one's style would
        // fail the comparison of ids.
        m_lengthStyle = pDoc->AddElementOf(NewOwnerPtr<IGraphicsStyle>())->GetElementId();
        m_angleStyle = pDoc->AddElementOf(NewOwnerPtr<IGraphicsStyle>())->GetElementId();
        GraphicsSettingsElement* pSettings = pDoc->AddElementOf(NewOwnerPtr<GraphicsSettingsElement>());
        pSettings->SetStyleId(BuiltInCategoryUniIdentities::BICU_LENGTH_MEASURE_TOOL, L"", m_lengthStyle);
        pSettings->SetStyleId(BuiltInCategoryUniIdentities::BICU_ANGLE_MEASURE_TOOL, L"", m_angleStyle);
        // The order of the pieces is what the tests pick by: {0} is the line along X and {1} the
        // one along -Y.
        e1 = Add({[] { return Node(IGraphicsLine::Create({0, 0, 0}, {10, 0, 0})); },
                  [] { return Node(IGraphicsLine::Create({0, 0, 0}, {0, -10, 0})); }});
        e2 = Add({[] { return Node(IGraphicsLine::Create({0, 0, 0}, {0, 10, 0})); }});
        e3 = Add({[] { return Node(IGraphicsLine::Create({0, 5, 0}, {10, 5, 0})); }});
        // A face is given by a corner and two edge vectors. (10,10,0) x (0,0,3) is (30,-30,0), a
        // normal without a Z part, so piece 0 is upright. Piece 1 has the normal (0,0,100) and is
        // horizontal.
        e4 = Add({[] { return Node(IGraphicsBRepFace::CreatePlanar({0, 0, 0}, {10, 10, 0}, {0, 0, 3})); },
                  [] { return Node(IGraphicsBRepFace::CreatePlanar({0, 0, 3}, {10, 0, 0}, {0, 10, 0})); }});
        e5 = Add({[] { return Node(NewOwnerPtr<IGraphicsArc>(Vector3d(20, 0, 0), Vector3d(0, 0, 1), Vector3d(25, 0, 0), 1.0)); }});
        IUiDocumentViewManager::Get()->ActivateUiView(m_view.pUiView);
    }

    // Turns the owner of a particular node kind into an owner of the base type. It is static so
    // that the lambdas can call it without capturing this.
    static OwnerPtr<IGraphicsNode> Node(OwnerPtr<IGraphicsNode> op) { return op; }
    // Builds an element from node factories and returns its id. Factories are used because the
    // members of an initializer list can't be moved from, whereas the owner that a call returns
    // can be. The n-th factory makes the child that Pick reaches with the path {n}.
    ElementId Add(const std::vector<std::function<OwnerPtr<IGraphicsNode>()>>& pieces) {
        OwnerPtr<IGraphicsElementShape> opShape = IGraphicsElementShape::Create();
        for (const auto& piece : pieces) opShape->AddChild(piece());
        IGenericElement* pElement = m_view.pDocument->AddElementOf(NewOwnerPtr<IGenericElement>());
        pElement->SetGraphics(std::move(opShape));
        return pElement->GetElementId();
    }
    // Picks a piece of an element's graphics in the current view; answers whether a tool took it.
    bool Pick(const ElementId& id, const GraphicsNodePath& path) {
        // The reference is made from the element's stored shape. An empty path means the whole
        // element, {0} its first piece.
        const IGraphicsElementShape* pShape = m_view.pDocument->GetElement(id)->GetElementModelShape();
        return ViewInput::Pick(m_view.pUiView, *IGraphicsNodeReference::CreateInShape(*pShape, path));
    }
    static std::vector<IActionManager::RunningAction> Running() { return IActionManager::Get()->GetRunningActions(); }
    // The tool is the first running action and its pick comes after it. Gives null when nothing
    // runs or when the first action is of another type, so a test checks the result before relying
    // on it.
    static cmds::ActionMeasureAngle* AngleTool() {
        auto running = Running();
        return running.empty() ? nullptr : dynamic_cast<cmds::ActionMeasureAngle*>(running[0].pAction);
    }
    // Gathers the texts from the temporary graphics of all actions, not just of the tool under
    // test. An empty result therefore means that no action shows a text.
    static std::vector<std::wstring> ShownTexts() {
        std::vector<std::wstring> texts;
        for (const IGraphicsElementShape* pShape : IActionManager::Get()->GetAllTempGraphics())
            for (const IGraphicsText* pText : pShape->CollectNodesOf<IGraphicsText>()) texts.push_back(pText->GetText());
        return texts;
    }

    Testing::ViewFixture m_view;
    ElementId m_lengthStyle, m_angleStyle;
    ElementId e1, e2, e3, e4, e5;
};

}  // namespace

TEST_F(MeasureTest, TheFilterTakesLinesAndUprightPlanarFaces) {
    cmds::MeasureAngleFilter filter(m_view.pDocument);
    // Whether a face is upright is judged against this normal, so it is set before the faces are
    // tried.
    filter.SetWorkPlaneNormal(Vector3d::UnitZ());
    struct Case {
        const char* name;
        std::function<OwnerPtr<IGraphicsNode>()> node;
        bool allowed;
    };
    // The face cases follow from the cross product of their edges. (1,2,0) x (0,0,1) is (2,-1,0),
    // at right angles to Z, and is allowed. (1,0,0) x (0,1,1) is (0,-1,1), neither parallel nor at
    // right angles to Z, and is refused like the horizontal one. The arc is allowed although the
    // angle tool gets no straight line from it.
    const Case cases[] = {
        {"line", [] { return Node(IGraphicsLine::Create({0, 0, 0}, {1, 0, 0})); }, true},
        {"arc", [] { return Node(NewOwnerPtr<IGraphicsArc>(Vector3d(), Vector3d::UnitZ(), Vector3d(1, 0, 0), 1.0)); }, true},
        {"curve", [] { return Node(IGraphicsCurve3d::Create(ILine3d::Create({0, 0, 0}, {1, 1, 0}).get())); }, true},
        {"edge", [] { return Node(IGraphicsBRepEdge::Create(ILine3d::Create({0, 0, 0}, {0, 0, 1}).get())); }, true},
        {"kind 20", [] { return Node(NewOwnerPtr<Kind20Node>()); }, true},
        {"upright face", [] { return Node(IGraphicsBRepFace::CreatePlanar({0, 0, 0}, {1, 2, 0}, {0, 0, 1})); }, true},
        {"horizontal face", [] { return Node(IGraphicsBRepFace::CreatePlanar({0, 0, 0}, {1, 0, 0}, {0, 1, 0})); }, false},
        {"leaning face", [] { return Node(IGraphicsBRepFace::CreatePlanar({0, 0, 0}, {1, 0, 0}, {0, 1, 1})); }, false},
        {"cylinder", [] { return Node(IGraphicsBRepFace::CreateCylindrical({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1, 1)); }, false},
        {"text", [] { return Node(IGraphicsText::Create({0, 0, 0}, L"x", 1)); }, false},
        {"group", [] { return Node(IGraphicsNodeGroup::Create()); }, false},
    };
    for (const Case& c : cases) {
        OwnerPtr<IGraphicsNodeReference> opReference = ReferenceTo(ElementId(3), c.node());
        ASSERT_TRUE(opReference) << c.name;
        EXPECT_EQ(filter.AllowGraphicsNode(*opReference), c.allowed) << c.name;
    }
    // An empty path leads to no node, so there is nothing to judge and the answer is no.
    EXPECT_FALSE(filter.AllowGraphicsNode(IGraphicsNodeReference(ElementId(3), {}))) << "no graphics";

    // Only the element of the first line is refused, once there is one.
    EXPECT_TRUE(filter.AllowElement(ElementId(3)));
    // The refusal goes by element id and not by line: afterwards every piece of element 3 is out,
    // while element 4 stays open.
    filter.SetFirstLineReference(*ReferenceTo(ElementId(3), Node(IGraphicsLine::Create({0, 0, 0}, {1, 0, 0}))));
    EXPECT_FALSE(filter.AllowElement(ElementId(3)));
    EXPECT_TRUE(filter.AllowElement(ElementId(4)));

    OwnerPtr<IPickTarget> opTarget = IPickTarget::Create();
    EXPECT_TRUE(filter.SetPickTargetOption(opTarget.get()));
    // Picking is narrowed to faces, edges and curves; whole elements and points must stay off.
    for (int kind : {GNK_Element, GNK_Face, GNK_Edge, GNK_Point, GNK_Curve})
        EXPECT_EQ(opTarget->IsEnabled(kind), kind == GNK_Face || kind == GNK_Edge || kind == GNK_Curve) << kind;
}

TEST_F(MeasureTest, TheAngleToolPicksTwoLinesAndShowsTheirAngle) {
    // The view shows 4000 units over 800 pixels: a pixel is 5 wide.
    m_view.pUiView->GetCanvas()->SetHeightInPixels(800);
    // Set before the tool runs, because the pixel width of 4000 / 800 = 5 ends up in the dimension
    // record checked below.
    m_view.pUiView->GetCanvas()->GetCamera()->SetViewHeight(4000);
    ASSERT_TRUE(ICommandManager::Get()->ExecuteCommand(L"zmMeasureAngleCmd"));
    cmds::ActionMeasureAngle* pTool = AngleTool();
    ASSERT_NE(pTool, nullptr);
    // Status 1 waits for the first line and 2 for the second; a tool that has not started has 0.
    EXPECT_EQ(pTool->GetPickStatus(), 1);
    // The two actions are the tool itself and the child action that does the picking.
    ASSERT_EQ(Running().size(), 2u) << "the first pick runs";

    // The answers of Pick are not looked at here; the unchanged line count shows that nothing was
    // taken.
    Pick(e1, {});  // the whole element is no line
    Pick(e4, {1});  // a horizontal face
    EXPECT_EQ(pTool->GetPickedLineCount(), 0u);
    Pick(e1, {0});
    EXPECT_EQ(pTool->GetPickStatus(), 2);
    EXPECT_EQ(pTool->GetPickedLineCount(), 1u);
    // The first line came from E1, so the filter now refuses the whole element, even its piece
    // that would meet the first line at a right angle.
    Pick(e1, {1});  // another line of the same element
    // E3 is another element and passes the filter, so it is the tool that turns it down. The first
    // line is kept and only the second pick runs again.
    Pick(e3, {0});  // parallel: the second pick starts again
    EXPECT_EQ(pTool->GetPickStatus(), 2);
    EXPECT_EQ(pTool->GetPickedLineCount(), 1u);
    ASSERT_EQ(Running().size(), 2u);
    EXPECT_TRUE(ShownTexts().empty());

    // The counter is read just before the last pick, so the check below sees the one clearing that
    // this pick causes, whatever happened earlier.
    const int highlightClears = IHighlights::Get()->GetClearCount();
    // E1 runs along X and E2 along Y, and they meet at the origin, which gives 90 degrees.
    Pick(e2, {0});
    ASSERT_EQ(Running().size(), 1u) << "the result stays on show, no pick runs";
    EXPECT_EQ(ShownTexts(), std::vector<std::wstring>({L"90.00°"}));
    EXPECT_EQ(IHighlights::Get()->GetClearCount(), highlightClears + 1);
    const auto& records = ITemporaryDimensionManager::Get()->GetRecords();
    ASSERT_EQ(records.size(), 1u);
    const TemporaryDimensionRecord& record = records[0];
    EXPECT_EQ(record.kind, TemporaryDimensionRecord::Kind::Rotation);
    // The first point is where the lines meet. The others are the middles of the picked lines:
    // each is 10 long, so they lie at 5 along X and 5 along Y.
    EXPECT_EQ(Fmt(record.points[0]) + Fmt(record.points[1]) + Fmt(record.points[2]), "(0 0 0)(5 0 0)(0 5 0)");
    EXPECT_EQ(record.inputState, 2);
    EXPECT_EQ(record.worldWidthOfOnePixel, 5.0);
    const TemporaryDimensionStyle& s = record.style;
    // The fields are turned into doubles so that one comparison covers them all. The two lists
    // must keep the same order.
    EXPECT_EQ(std::vector<double>({s.m_lineWidth, s.m_fontSize, s.m_arrowSize, double(s.m_precision), double(s.m_arrowType),
                                   double(s.m_textAlignment), double(s.m_backgroundAlpha), double(s.m_textMargin),
                                   s.m_textBoxHeight, s.m_textBoxWidth, s.m_radius}),
              std::vector<double>({1, 16, 4, 2, 2, 2, 60, 20, 16, 44, 200}));
    EXPECT_EQ(s.m_showUnit, TemporaryDimensionStyle().m_showUnit) << "fields not set keep their defaults";
    // The graphics are asked for by tool, since they belong to the tool's own action and not to
    // the finished pick.
    const IGraphicsElementShape* pShown = IActionManager::Get()->GetTempGraphics(pTool);
    ASSERT_NE(pShown, nullptr);
    const IGraphicsGroupBase* pGroup = pShown->GetChildren()[0]->QueryObject<IGraphicsGroupBase>();
    ASSERT_NE(pGroup, nullptr);
    // The style is expected on each piece inside the group, so looking at the group alone would
    // not prove it.
    for (const IGraphicsNode* pChild : pGroup->GetChildren()) EXPECT_EQ(pChild->GetGraphicsStyleId(), m_angleStyle);

    // A click takes the result away and starts over without picking.
    ViewInput::Click(m_view.pUiView, {3, 3, 0});
    EXPECT_TRUE(ShownTexts().empty());
    EXPECT_EQ(pTool->GetPickStatus(), 1);
    EXPECT_EQ(pTool->GetPickedLineCount(), 0u);
    // The pick action is back beside the tool, so the same tool object can measure again without
    // the command being run anew.
    ASSERT_EQ(Running().size(), 2u);

    // An upright face measures as its trace: the line y = x meets E1 at 45 degrees.
    Pick(e4, {0});
    Pick(e1, {0});
    EXPECT_EQ(ShownTexts(), std::vector<std::wstring>({L"45.00°"}));
    // Clears the 45 degree result; until then no pick runs that could take the next line.
    ViewInput::Click(m_view.pUiView, {0, 0, 0});

    // Nothing picked in the second pick: back to the first line; in the first pick: the tool ends.
    Pick(e1, {0});
    // Escape ends the child pick, and the tool decides by its status what follows. With status 2
    // it drops the first line and returns to 1, with status 1 it ends itself as well.
    ViewInput::Key(m_view.pUiView, KeyCode::Escape);
    EXPECT_EQ(pTool->GetPickStatus(), 1);
    EXPECT_EQ(pTool->GetPickedLineCount(), 0u);
    ViewInput::Key(m_view.pUiView, KeyCode::Escape);
    EXPECT_TRUE(Running().empty());
    EXPECT_TRUE(Warnings().empty());
    // Measuring must leave no entry in the document's history.
    EXPECT_TRUE(m_view.pDocument->GetCommittedTransactionNames().empty());
}

TEST_F(MeasureTest, LinesThatGiveNoMeetingPointShowNothingUntilTheNextClick) {
    ASSERT_TRUE(ICommandManager::Get()->ExecuteCommand(L"zmMeasureAngleCmd"));
    cmds::ActionMeasureAngle* pTool = AngleTool();
    Pick(e1, {0});
    // The filter lets the arc through, so the second pick ends as usual and the failure shows only
    // when the angle is worked out.
    Pick(e5, {0});  // an arc gives no straight line
    ASSERT_EQ(Running().size(), 1u);
    // The status stays at 2 with no pick running, the same waiting state as after a good
    // measurement, and a click leads out of it in the same way.
    EXPECT_EQ(pTool->GetPickStatus(), 2);
    EXPECT_TRUE(ShownTexts().empty());
    EXPECT_TRUE(ITemporaryDimensionManager::Get()->GetRecords().empty());
    EXPECT_TRUE(Warnings().empty());
    ViewInput::Click(m_view.pUiView, {0, 0, 0});
    EXPECT_EQ(pTool->GetPickStatus(), 1);
    EXPECT_EQ(Running().size(), 2u);
}

TEST_F(MeasureTest, TheAngleToolWarnsWithoutAViewOrWithAnUnknownStatus) {
    struct Case {
        const char* name;
        std::function<void(cmds::ActionMeasureAngle&)> call;
        const wchar_t* warning;
    };
    // The tools are built directly and never handed to the action manager. In the last case the
    // view is valid but the status is still 0, which belongs to neither pick.
    const Case cases[] = {
        {"start without a view", [](cmds::ActionMeasureAngle& t) { t.InitAction(nullptr); }, L"pCurrentView为空"},
        {"a pick ends without a view", [](cmds::ActionMeasureAngle& t) { t.OnChildActionFinished(nullptr); }, L"pCurrentView为空"},
        {"a pick ends before the tool started",
         [this](cmds::ActionMeasureAngle& t) { t.OnChildActionFinished(m_view.pUiView); }, L"未知的拾取状态"},
    };
    for (const Case& c : cases) {
        // Messages pile up across cases, so they are cleared for the exact comparison of the
        // warnings.
        DebugMessageMgr::GetDebugMessageMgr()->Clear();
        cmds::ActionMeasureAngle tool;
        c.call(tool);
        EXPECT_EQ(Warnings(), std::vector<std::wstring>({c.warning})) << c.name;
        EXPECT_EQ(tool.GetPickStatus(), 0) << c.name;
        // A failed call must not have started a child pick.
        EXPECT_EQ(IActionManager::Get()->GetActionCount(), 0u) << c.name;
    }
}

TEST_F(MeasureTest, TheLengthPreviewIsTheDimensionAndTheLine) {
    tfam::CmdMeasureLength command;
    struct Case {
        const char* name;
        Vector3d start, end;
        bool preview;
    };
    // The limit is 0.1 and counts as far enough: 0.1 gives a preview, 0.09 does not.
    const Case cases[] = {
        {"far apart", {0, 0, 0}, {1000, 0, 0}, true},
        {"just far enough", {0, 0, 0}, {0.1, 0, 0}, true},
        {"closer than the smallest model size", {0, 0, 0}, {0.09, 0, 0}, false},
        {"the same point", {5, 5, 0}, {5, 5, 0}, false},
    };
    for (const Case& c : cases) {
        OwnerPtr<IGraphicsNodeGroup> opGroup = command.OnLineUpdate(m_view.pUiView, c.start, c.end);
        EXPECT_EQ(bool(opGroup), c.preview) << c.name;
    }

    OwnerPtr<IGraphicsNodeGroup> opGroup = command.OnLineUpdate(m_view.pUiView, {0, 0, 0}, {1000, 0, 0});
    ASSERT_TRUE(opGroup);
    const std::vector<IGraphicsNode*> children = opGroup->GetChildren();
    ASSERT_EQ(children.size(), 3u);
    // Two groups come first and the measured segment last. The style sits on the pieces of the
    // groups, while the groups and the segment have none.
    for (size_t i = 0; i < 2; ++i) {
        const IGraphicsGroupBase* pSub = children[i]->QueryObject<IGraphicsGroupBase>();
        ASSERT_NE(pSub, nullptr);
        EXPECT_FALSE(pSub->GetGraphicsStyleId().IsValid()) << "the sub-group keeps its style";
        for (const IGraphicsNode* pPiece : pSub->GetChildren()) EXPECT_EQ(pPiece->GetGraphicsStyleId(), m_lengthStyle);
    }
    EXPECT_EQ(opGroup->CollectNodesOf<IGraphicsText>()[0]->GetText(), L"1000");
    const IGraphicsCurve3d* pSegment = children[2]->QueryObject<IGraphicsCurve3d>();
    ASSERT_NE(pSegment, nullptr);
    EXPECT_FALSE(pSegment->GetGraphicsStyleId().IsValid());
    EXPECT_EQ(Fmt(pSegment->GetCurve()->GetStartPoint()) + Fmt(pSegment->GetCurve()->GetEndPoint()), "(0 0 0)(1000 0 0)");

    struct Prompt {
        DrawLineStatus status;
        const wchar_t* text;
    };
    // A status without a prompt, whether DLS_None or the bare value 3, must give an empty text and
    // not the last prompt.
    for (const Prompt& p : {Prompt{DLS_GettingStartPoint, L"请输入测量起始点"}, Prompt{DLS_GettingEndPoint, L"测量长度"},
                            Prompt{DLS_None, L""}, Prompt{DrawLineStatus(3), L""}})
        EXPECT_EQ(command.DefinePromptMsg(p.status), p.text) << p.status;

    // With every view closed there is no document to fall back on, so the null view below gives no
    // preview and one warning.
    IUiDocumentViewManager::Get()->CloseAll();
    EXPECT_FALSE(command.OnLineUpdate(nullptr, {0, 0, 0}, {10, 0, 0}));
    EXPECT_EQ(Warnings(), std::vector<std::wstring>({L"无效的pDoc指针"}));
}

TEST_F(MeasureTest, MeasuringALengthChangesNothing) {
    // The setting is changed before the command runs, because it decides which action class the
    // command creates.
    for (bool newUi : {true, false}) {
        Testing::SetNewUiEnabled(newUi);
        ASSERT_TRUE(ICommandManager::Get()->ExecuteCommand(L"zmMeasureLengthCmd"));
        ASSERT_FALSE(Running().empty());
        IAction* pTool = Running()[0].pAction;
        EXPECT_EQ(dynamic_cast<tfam::RyxActionDrawStraightElement*>(pTool) != nullptr, newUi);
        // Holds for both settings, so the new action is also an ActionDrawStraightElement and the
        // rest of the loop applies to either.
        ASSERT_NE(dynamic_cast<ActionDrawStraightElement*>(pTool), nullptr);
        EXPECT_EQ(pTool->GetPromptMessage(), L"请输入测量起始点");
        // Counted before the first click, so that an element made by either click would show.
        const size_t elements = m_view.pDocument->GetElementCount();
        ViewInput::Click(m_view.pUiView, {0, 0, 0});
        ViewInput::MovePoint(m_view.pUiView, {300, 400, 0});
        EXPECT_EQ(pTool->GetPromptMessage(), L"测量长度");
        // The distance from (0,0,0) to (300,400,0) is the root of 90000 + 160000, which is 500.
        EXPECT_EQ(ShownTexts(), std::vector<std::wstring>({L"500"}));
        ViewInput::Click(m_view.pUiView, {300, 400, 0});
        EXPECT_TRUE(ShownTexts().empty());
        EXPECT_EQ(m_view.pDocument->GetElementCount(), elements);
        EXPECT_TRUE(m_view.pDocument->GetCommittedTransactionNames().empty());
        // Removes what still runs, so that Running()[0] is the new tool in the next round.
        IActionManager::Get()->PopAllActions();
    }
    // Both commands need a document.
    IUiDocumentViewManager::Get()->CloseAll();
    // Closing the views took the document away, and both commands must then be hidden as well as
    // disabled.
    for (const wchar_t* id : {L"zmMeasureLengthCmd", L"zmMeasureAngleCmd"}) {
        EXPECT_FALSE(ICommandManager::Get()->GetCommand(id)->IsEnabled());
        EXPECT_FALSE(ICommandManager::Get()->GetCommand(id)->IsVisible());
    }
}
