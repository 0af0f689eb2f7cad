/*
 * Drives picks through a view's input and checks what they hand back. A small parent tool starts a
 * pick as its child; the pick asks its filter, writes accepted references through pointers into
 * the parent's fields, and then leaves the parent as the current action. The parent therefore has
 * to outlive its pick, and each case clears the actions before it starts a new tool. Refusals,
 * Enter, Escape and points on curves are checked by which action is current and what the fields
 * hold. The last test looks at references alone, with no action or document.
 */
#include "ActionFixture.h"
#include "vexa/Document.h"
#include "vexa/ModelElements.h"
#include "vexa/PickNodeReferenceAction.h"

using namespace vexa;
using namespace actiontest;

namespace {

// Refuses one element, or every reference of one kind, and may narrow the pick target.
class TestFilter : public PickFilter {
public:
    // The tests pass -1 for a kind to switch that rule off, and a default ElementId to refuse no
    // particular element.
    TestFilter(IDocument* pDoc, ElementId refusedElement, int refusedKind, int disabledKind)
        : PickFilter(pDoc), m_refusedElement(refusedElement), m_refusedKind(refusedKind), m_disabledKind(disabledKind) {}
    bool AllowElement(const ElementId& id) override { return id != m_refusedElement; }
    bool AllowGraphicsNode(const IGraphicsNodeReference& r) override { return r.GetGraphicsNodeKind() != m_refusedKind; }
    // Returns true only when it has changed the target. The negative check comes first so that -1
    // is never passed on as a kind.
    bool SetPickTargetOption(IPickTarget* pTarget) override {
        if (m_disabledKind < 0) return false;
        pTarget->Enable(m_disabledKind, false);
        return true;
    }

private:
    ElementId m_refusedElement;
    int m_refusedKind;
    int m_disabledKind;
};

// Starts one reference pick as its child and remembers what came back.
class PickingTool : public ActionBase {
public:
    PickingTool(bool pickOne, OwnerPtr<IPickFilter> opFilter) : m_pickOne(pickOne), m_opFilter(std::move(opFilter)) {}
    // Runs as part of starting the tool, so the pick is already the current action when
    // StartPicking returns.
    void InitAction(IUiView*) override {
        // The exchange data takes the addresses of this tool's fields, so the results can be read
        // here once the pick has finished.
        auto opPick = NewOwnerPtr<PickNodeReferenceAction>(
            PickNodeReferenceExchangeData(m_pickOne, &m_references, &m_pickNull, &m_point, false, &m_elementId));
        // The filter moves on to the pick and m_opFilter is empty afterwards, so a tool is good
        // for one start.
        opPick->SetPickFilter(std::move(m_opFilter));
        StartChildAction(std::move(opPick));
    }
    // Counted, not flagged, so that a test can tell one finish from two. It is called for a
    // cancelled pick as well.
    void OnChildActionFinished(IUiView*) override { ++m_finishedPicks; }

    bool m_pickOne;
    OwnerPtr<IPickFilter> m_opFilter;
    std::vector<OwnerPtr<IGraphicsNodeReference>> m_references;
    // Tells a pick ended by Escape from one that gathered something; both finish the child in the
    // same way.
    bool m_pickNull = false;
    Vector3d m_point;
    ElementId m_elementId;
    int m_finishedPicks = 0;
};

class PickTest : public ActionTest {
protected:
    // The raw pointer is taken before ownership passes to the action manager. It is for looking at
    // the tool while it is still among the actions, and must not be used after a reset.
    PickingTool* StartPicking(bool pickOne, OwnerPtr<IPickFilter> opFilter) {
        auto op = NewOwnerPtr<PickingTool>(pickOne, std::move(opFilter));
        PickingTool* p = op.get();
        Actions()->StartAction(std::move(op));
        return p;
    }
    // A model view serves as a plain element here; the tests need only its id.
    ElementId AddElement() {
        auto op = NewOwnerPtr<IModelView>();
        return m_view.pDocument->AddElementOf(std::move(op))->GetElementId();
    }
    bool Pick(const IGraphicsNodeReference& r) { return ViewInput::Pick(m_view.pUiView, r); }
};

}  // namespace

TEST_F(PickTest, ARefusedPickKeepsPickingAndAnAcceptedOneFinishes) {
    const ElementId wall = AddElement();
    const ElementId refused = AddElement();
    // An empty node path with the default type and kind refers to the element as a whole.
    auto element = [](ElementId id) { return IGraphicsNodeReference(id, {}); };
    auto face = [](ElementId id) {
        return IGraphicsNodeReference(id, {GraphicsNodeId(1), GraphicsNodeId(3)}, GNRT_Node, GNK_Face);
    };
    struct Case {
        const char* name;
        IGraphicsNodeReference reference;
        int refusedKind;   // the filter refuses references of this node kind
        int disabledKind;  // the filter takes this kind out of the pick target
        bool accepted;
    };
    // In the last three rows both kinds are -1 and the element is not the refused one, so no rule
    // of TestFilter is against them: the pick itself must turn them away.
    const Case cases[] = {
        {"an element the filter allows", element(wall), -1, -1, true},
        {"an element the filter refuses", element(refused), -1, -1, false},
        {"a reference the filter refuses", face(wall), GNK_Face, -1, false},
        {"a kind the target leaves out", face(wall), -1, GNK_Face, false},
        {"another kind than the one left out", element(wall), -1, GNK_Face, true},
        {"an element not in the document", element(ElementId(999)), -1, -1, false},
        {"an invalid reference", IGraphicsNodeReference(), -1, -1, false},
        {"a face without its node path", IGraphicsNodeReference(wall, {}, GNRT_Node, GNK_Face), -1, -1, false},
    };
    for (const Case& c : cases) {
        // An accepted case leaves its tool current and the wall highlighted. Without this
        // clearing, the next refused case would find a highlight it did not make.
        IActionManager::Reset();
        IHighlights::Get()->Clear();
        PickingTool* pTool = StartPicking(
            true, NewOwnerPtr<TestFilter>(m_view.pDocument, refused, c.refusedKind, c.disabledKind));
        // The current action is the child pick, not the tool that started it.
        auto* pPick = dynamic_cast<PickNodeReferenceAction*>(IActionManager::CurrentAction());
        ASSERT_NE(pPick, nullptr) << c.name;
        // True means that the input was taken, not that the reference was accepted, so refused
        // rows expect it as well.
        EXPECT_TRUE(Pick(c.reference)) << c.name;
        // A refusal is counted and nothing else changes: the pick stays current, ready for another
        // try, with nothing written or highlighted.
        if (!c.accepted) {
            EXPECT_EQ(IActionManager::CurrentAction(), pPick) << c.name;
            EXPECT_EQ(pPick->GetRefusedCount(), 1) << c.name;
            EXPECT_TRUE(pTool->m_references.empty()) << c.name;
            EXPECT_TRUE(IHighlights::Get()->GetElementIds().empty()) << c.name;
            continue;
        }
        // An accepted single pick ends itself, and its parent becomes current again.
        EXPECT_EQ(IActionManager::CurrentAction(), pTool) << c.name;
        EXPECT_EQ(pTool->m_finishedPicks, 1) << c.name;
        ASSERT_EQ(pTool->m_references.size(), 1u) << c.name;
        EXPECT_TRUE(*pTool->m_references[0] == c.reference) << c.name;
        EXPECT_EQ(pTool->m_elementId, wall) << c.name;
        EXPECT_FALSE(pTool->m_pickNull) << c.name;
        // The highlight of the picked element outlasts the pick.
        EXPECT_EQ(IHighlights::Get()->GetElementIds(), std::vector<ElementId>({wall})) << c.name;
    }
}

TEST_F(PickTest, EndingWithoutAReferenceAndGatheringUntilEnter) {
    const ElementId a = AddElement();
    const ElementId b = AddElement();
    IGraphicsNodeReference withPoint(a, {});
    withPoint.SetPickedPoint({7, 8, 9});

    // No filter at all is allowed too.
    PickingTool* pOne = StartPicking(true, nullptr);
    Key(KeyCode::Enter);  // a single pick is not ended by Enter
    EXPECT_EQ(pOne->m_finishedPicks, 0);
    // Escape still finishes the child, so the parent has to look at m_pickNull to learn that
    // nothing was picked.
    Key(KeyCode::Escape);
    EXPECT_EQ(pOne->m_finishedPicks, 1);
    EXPECT_TRUE(pOne->m_pickNull);
    EXPECT_EQ(IActionManager::CurrentAction(), pOne);

    // The first tool is still current after its pick ended, so it is cleared away before the
    // second starts.
    IActionManager::Reset();
    PickingTool* pMany = StartPicking(false, nullptr);
    Pick(withPoint);
    // This reference carries no point, so the (7,8,9) of the pick before it must survive in
    // m_point.
    Pick(IGraphicsNodeReference(b, {}));
    EXPECT_EQ(pMany->m_finishedPicks, 0);
    // When gathering, Enter is what ends the pick and keeps the references, in the order they were
    // picked.
    Key(KeyCode::Enter);
    EXPECT_EQ(pMany->m_finishedPicks, 1);
    EXPECT_FALSE(pMany->m_pickNull);
    ASSERT_EQ(pMany->m_references.size(), 2u);
    EXPECT_EQ(pMany->m_references[1]->GetElementId(), b);
    EXPECT_EQ(pMany->m_point, Vector3d(7, 8, 9));
}

TEST_F(PickTest, APointPickWritesItsExchangeData) {
    Vector3d point(-1, -1, -1);
    // Starts as true so that the check right after the start proves that the pick resets it.
    bool cancelled = true;
    std::vector<Vector3d> points;
    std::vector<std::string> moves;
    auto opTool = NewOwnerPtr<ActionBase>();
    ActionBase* pTool = opTool.get();
    Actions()->StartAction(std::move(opTool));
    // The exchange data and the callback both refer to locals of this test, so the pick has to end
    // before the test returns; the click below ends it.
    pTool->StartChildAction(IPickPointAction::Create(
        {&point, &cancelled, &points},
        [&](IUiView* pView, const Vector3d& p, const Vector3d&) { moves.push_back(Fmt(p) + (pView ? " in view" : "")); }));
    EXPECT_FALSE(cancelled);
    Move(1, 1, 0);
    // The click writes the point, adds it to the list and ends the pick. It does not count as a
    // move, so the callback has heard (1 1 0) only.
    Click(2, 3, 0);
    EXPECT_EQ(Join(moves), "(1 1 0) in view");
    EXPECT_EQ(point, Vector3d(2, 3, 0));
    EXPECT_EQ(points, std::vector<Vector3d>({{2, 3, 0}}));
    EXPECT_EQ(IActionManager::CurrentAction(), pTool);

    pTool->StartChildAction(IPickPointAction::Create({&point, &cancelled, &points}));
    // Cancelling sets the flag and leaves the point of the earlier pick as it was.
    Key(KeyCode::Escape);
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(point, Vector3d(2, 3, 0));
    EXPECT_EQ(IActionManager::CurrentAction(), pTool);
}

TEST_F(PickTest, APointOfACurveIsPickedAsACurveWithItsPointTypeKept) {
    const ElementId plane = m_view.pDocument->AddElementOf(NewOwnerPtr<IReferencePlane>())->GetElementId();
    const IGraphicsElementShape& shape = *m_view.pDocument->GetElement(plane)->GetElementModelShape();
    struct Case {
        const char* name;
        GraphicsNodeId node;
        int referenceType;
        int disabledKind;  // taken out of the pick target
        int kind;          // the kind the reference names
        bool accepted;
    };
    // The target judges the kind of the node, not the type of point on it. The trace's centre is
    // still a curve, so it passes with points left out and its end fails with curves left out. The
    // trace's end node is a point of its own, and for it the result is the reverse.
    const Case cases[] = {
        {"the start of the trace", IReferencePlane::TraceNodeId, GNRT_StartPoint, -1, GNK_Curve, true},
        {"the start of the trace, faces left out", IReferencePlane::TraceNodeId, GNRT_StartPoint, GNK_Face, GNK_Curve, true},
        {"the centre of the trace, points left out", IReferencePlane::TraceNodeId, GNRT_CenterPoint, GNK_Point, GNK_Curve, true},
        {"the end of the trace, curves left out", IReferencePlane::TraceNodeId, GNRT_EndPoint, GNK_Curve, GNK_Curve, false},
        {"the end point node, points left out", IReferencePlane::TraceEndNodeId, GNRT_Node, GNK_Point, GNK_Point, false},
        {"the end point node, curves left out", IReferencePlane::TraceEndNodeId, GNRT_Node, GNK_Curve, GNK_Point, true},
    };
    for (const Case& c : cases) {
        // Made from the shape, the reference can look its node up and knows its kind at once,
        // unlike those made from ids alone in the next test.
        OwnerPtr<IGraphicsNodeReference> opReference =
            IGraphicsNodeReference::CreateInShapeByIds(shape, {c.node}, c.referenceType);
        ASSERT_TRUE(opReference) << c.name;
        EXPECT_EQ(opReference->GetGraphicsNodeKind(), c.kind) << c.name;
        EXPECT_EQ(opReference->GetGraphicsNodeReferenceType(), c.referenceType) << c.name;
        IActionManager::Reset();
        // The filter refuses no element and no kind itself, so a refusal here comes from the
        // narrowed target alone.
        PickingTool* pTool =
            StartPicking(true, NewOwnerPtr<TestFilter>(m_view.pDocument, ElementId(), -1, c.disabledKind));
        EXPECT_TRUE(Pick(*opReference)) << c.name;
        ASSERT_EQ(pTool->m_references.size(), c.accepted ? 1u : 0u) << c.name;
        if (!c.accepted) continue;
        EXPECT_EQ(pTool->m_references[0]->GetGraphicsNodeReferenceType(), c.referenceType) << c.name;
        EXPECT_EQ(pTool->m_references[0]->GetGraphicsNodeKind(), c.kind) << c.name;
    }
}

TEST(GraphicsNodeReference, AReferenceIsValidWithNodeIdsOrAsTheWholeElement) {
    const ElementId e(4);
    struct Case {
        const char* name;
        IGraphicsNodeReference reference;
        std::vector<int64_t> ids;
        int kind;
        bool valid;
    };
    // A single id of -1 stands for the whole element and leaves the path empty, but -1 inside a
    // path is kept and makes the reference invalid. An empty path is valid only with the node
    // type: an end point needs a node to belong to.
    const Case cases[] = {
        {"the whole element", *IGraphicsNodeReference::Create(e, GraphicsNodeId(-1), GNRT_Node), {}, GNK_Element, true},
        {"a node by its id, not looked up yet", *IGraphicsNodeReference::Create(e, GraphicsNodeId(1), GNRT_StartPoint),
         {1}, GNK_Unknown, true},
        {"a path of ids", *IGraphicsNodeReference::Create(e, {GraphicsNodeId(2), GraphicsNodeId(5)}), {2, 5}, GNK_Unknown,
         true},
        {"a point of no node", *IGraphicsNodeReference::Create(e, GraphicsNodeIdPath(), GNRT_EndPoint), {}, GNK_Element,
         false},
        {"an invalid id in the path", *IGraphicsNodeReference::Create(e, {GraphicsNodeId(2), GraphicsNodeId(-1)}), {2, -1},
         GNK_Unknown, false},
        {"no element", *IGraphicsNodeReference::Create(ElementId(), GraphicsNodeId(1), GNRT_Node), {1}, GNK_Unknown, false},
    };
    for (const Case& c : cases) {
        std::vector<int64_t> ids;
        // Turned into plain numbers so that a failed comparison prints readable ids.
        for (const GraphicsNodeId& id : c.reference.GetGraphicsNodeIdPath()) ids.push_back(id.AsInt64());
        EXPECT_EQ(ids, c.ids) << c.name;
        EXPECT_EQ(c.reference.GetGraphicsNodeKind(), c.kind) << c.name;
        EXPECT_EQ(c.reference.IsValid(), c.valid) << c.name;
    }
}
