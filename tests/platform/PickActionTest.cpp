#include "ActionFixture.h"
#include "vexa/Document.h"
#include "vexa/PickNodeReferenceAction.h"

using namespace vexa;
using namespace actiontest;

namespace {

// Refuses one element, or every reference of one kind, and may narrow the pick target.
class TestFilter : public PickFilter {
public:
    TestFilter(IDocument* pDoc, ElementId refusedElement, int refusedKind, int disabledKind)
        : PickFilter(pDoc), m_refusedElement(refusedElement), m_refusedKind(refusedKind), m_disabledKind(disabledKind) {}
    bool AllowElement(const ElementId& id) override { return id != m_refusedElement; }
    bool AllowGraphicsNode(const IGraphicsNodeReference& r) override { return r.GetGraphicsNodeKind() != m_refusedKind; }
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
    void InitAction(IUiView*) override {
        auto opPick = NewOwnerPtr<PickNodeReferenceAction>(
            PickNodeReferenceExchangeData(m_pickOne, &m_references, &m_pickNull, &m_point, false, &m_elementId));
        opPick->SetPickFilter(std::move(m_opFilter));
        StartChildAction(std::move(opPick));
    }
    void OnChildActionFinished(IUiView*) override { ++m_finishedPicks; }

    bool m_pickOne;
    OwnerPtr<IPickFilter> m_opFilter;
    std::vector<OwnerPtr<IGraphicsNodeReference>> m_references;
    bool m_pickNull = false;
    Vector3d m_point;
    ElementId m_elementId;
    int m_finishedPicks = 0;
};

class PickTest : public ActionTest {
protected:
    PickingTool* StartPicking(bool pickOne, OwnerPtr<IPickFilter> opFilter) {
        auto op = NewOwnerPtr<PickingTool>(pickOne, std::move(opFilter));
        PickingTool* p = op.get();
        Actions()->StartAction(std::move(op));
        return p;
    }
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
        IActionManager::Reset();
        IHighlights::Get()->Clear();
        PickingTool* pTool = StartPicking(
            true, NewOwnerPtr<TestFilter>(m_view.pDocument, refused, c.refusedKind, c.disabledKind));
        auto* pPick = dynamic_cast<PickNodeReferenceAction*>(IActionManager::CurrentAction());
        ASSERT_NE(pPick, nullptr) << c.name;
        EXPECT_TRUE(Pick(c.reference)) << c.name;
        if (!c.accepted) {
            EXPECT_EQ(IActionManager::CurrentAction(), pPick) << c.name;
            EXPECT_EQ(pPick->GetRefusedCount(), 1) << c.name;
            EXPECT_TRUE(pTool->m_references.empty()) << c.name;
            EXPECT_TRUE(IHighlights::Get()->GetElementIds().empty()) << c.name;
            continue;
        }
        EXPECT_EQ(IActionManager::CurrentAction(), pTool) << c.name;
        EXPECT_EQ(pTool->m_finishedPicks, 1) << c.name;
        ASSERT_EQ(pTool->m_references.size(), 1u) << c.name;
        EXPECT_TRUE(*pTool->m_references[0] == c.reference) << c.name;
        EXPECT_EQ(pTool->m_elementId, wall) << c.name;
        EXPECT_FALSE(pTool->m_pickNull) << c.name;
        EXPECT_EQ(IHighlights::Get()->GetElementIds(), std::vector<ElementId>({wall})) << c.name;
    }
}

TEST_F(PickTest, EndingWithoutAReferenceAndGatheringUntilEnter) {
    const ElementId a = AddElement();
    const ElementId b = AddElement();
    IGraphicsNodeReference withPoint(a, {});
    withPoint.SetPickedPoint({7, 8, 9});

    PickingTool* pOne = StartPicking(true, nullptr);
    Key(KeyCode::Enter);  // a single pick is not ended by Enter
    EXPECT_EQ(pOne->m_finishedPicks, 0);
    Key(KeyCode::Escape);
    EXPECT_EQ(pOne->m_finishedPicks, 1);
    EXPECT_TRUE(pOne->m_pickNull);
    EXPECT_EQ(IActionManager::CurrentAction(), pOne);

    IActionManager::Reset();
    PickingTool* pMany = StartPicking(false, nullptr);
    Pick(withPoint);
    Pick(IGraphicsNodeReference(b, {}));
    EXPECT_EQ(pMany->m_finishedPicks, 0);
    Key(KeyCode::Enter);
    EXPECT_EQ(pMany->m_finishedPicks, 1);
    EXPECT_FALSE(pMany->m_pickNull);
    ASSERT_EQ(pMany->m_references.size(), 2u);
    EXPECT_EQ(pMany->m_references[1]->GetElementId(), b);
    EXPECT_EQ(pMany->m_point, Vector3d(7, 8, 9));
}

TEST_F(PickTest, APointPickWritesItsExchangeData) {
    Vector3d point(-1, -1, -1);
    bool cancelled = true;
    std::vector<Vector3d> points;
    std::vector<std::string> moves;
    auto opTool = NewOwnerPtr<ActionBase>();
    ActionBase* pTool = opTool.get();
    Actions()->StartAction(std::move(opTool));
    pTool->StartChildAction(IPickPointAction::Create(
        {&point, &cancelled, &points},
        [&](IUiView* pView, const Vector3d& p, const Vector3d&) { moves.push_back(Fmt(p) + (pView ? " in view" : "")); }));
    EXPECT_FALSE(cancelled);
    Move(1, 1, 0);
    Click(2, 3, 0);
    EXPECT_EQ(Join(moves), "(1 1 0) in view");
    EXPECT_EQ(point, Vector3d(2, 3, 0));
    EXPECT_EQ(points, std::vector<Vector3d>({{2, 3, 0}}));
    EXPECT_EQ(IActionManager::CurrentAction(), pTool);

    pTool->StartChildAction(IPickPointAction::Create({&point, &cancelled, &points}));
    Key(KeyCode::Escape);
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(point, Vector3d(2, 3, 0));
    EXPECT_EQ(IActionManager::CurrentAction(), pTool);
}
