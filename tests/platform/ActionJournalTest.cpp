/*
 * Plays journal text against small tools and compares the printed output, the error text and the
 * number of the failing record. Three commands registered by the fixture start the tools: one
 * takes two points, one shows the id of a picked element, and one shows which piece of graphics
 * was picked. The records of a journal then act on whichever tool is running, and "print actions"
 * brings the tool's prompt back as text to compare. A tool left running would affect the next
 * journal, so tests that play several reset the action manager in between.
 */
#include <limits>
#include <sstream>

#include "ActionFixture.h"
#include "tfam/AnnotationRichText.h"
#include "vexa/Command.h"
#include "vexa/Document.h"
#include "vexa/Journal.h"
#include "vexa/GraphicsElements.h"
#include "vexa/ModelElements.h"
#include "vexa/PickNodeReferenceAction.h"
#include "tfam/Form.h"

using namespace vexa;
using namespace actiontest;
using tfam::AnnotationTextInput;
using tfam::IAnnotationRichText;

namespace {

// Picks one element and shows its id as the prompt.
class PickOneTool : public ActionBase {
public:
    // The exchange data holds pointers to m_refs and m_none, which the pick fills in before
    // OnChildActionFinished runs.
    void InitAction(IUiView*) override {
        SetPromptMessage(L"选择图元");
        StartChildAction(NewOwnerPtr<PickNodeReferenceAction>(PickNodeReferenceExchangeData(true, &m_refs, &m_none)));
    }
    void OnChildActionFinished(IUiView*) override {
        // m_none is tested first, since a pick that ended without a result need not leave anything
        // at m_refs[0].
        SetPromptMessage(m_none ? L"nothing" : L"picked " + std::to_wstring(m_refs[0]->GetElementId().AsInt64()));
    }

private:
    std::vector<OwnerPtr<IGraphicsNodeReference>> m_refs;
    bool m_none = false;
};

// Picks one piece of graphics and shows what it names: element, node ids, point type, node kind
// and where the node lies.
class PickNodeTool : public ActionBase {
public:
    void InitAction(IUiView*) override {
        StartChildAction(NewOwnerPtr<PickNodeReferenceAction>(PickNodeReferenceExchangeData(true, &m_refs, &m_none)));
    }
    // Turns the picked reference into one line of text and shows it as the prompt. A pick of node
    // 3 of element 12 at the end of a trace reads "picked 12 node 3, type 0, point (1000 0 0)". A
    // pick without a result leaves the prompt unset.
    void OnChildActionFinished(IUiView*) override {
        if (m_none) return;
        const IGraphicsNodeReference& reference = *m_refs[0];
        std::string text = "picked " + std::to_string(reference.GetElementId().AsInt64()) + " node";
        // A pick of a whole element has an empty id path, so the text then ends in "node" with no
        // number after it.
        for (const GraphicsNodeId& id : reference.GetGraphicsNodeIdPath()) text += " " + std::to_string(id.AsInt64());
        // Indexed by the node kind, so the order must follow the GNK_ values from GNK_Element to
        // GNK_Curve. A kind outside that range prints "unknown" and does not read past the array.
        static const char* const s_kinds[] = {"element", "face", "edge", "point", "curve"};
        const int kind = reference.GetGraphicsNodeKind();
        text += ", type " + std::to_string(reference.GetGraphicsNodeReferenceType()) + ", " +
                (kind >= GNK_Element && kind <= GNK_Curve ? s_kinds[kind] : "unknown");
        // May be null, so each query below is guarded. A point adds its position and a line its
        // two ends; other nodes add nothing.
        const IGraphicsNode* pNode = reference.GetUntransformedIntersectGraphicsNode();
        if (const IGraphicsPoint* pPoint = pNode ? pNode->QueryObject<IGraphicsPoint>() : nullptr)
            text += " " + Fmt(pPoint->GetPosition());
        if (const IGraphicsLine* pLine = pNode ? pNode->QueryObject<IGraphicsLine>() : nullptr)
            text += " " + Fmt(pLine->GetStartPoint()) + "-" + Fmt(pLine->GetEndPoint());
        // Printed exactly as it was given with the pick, which need not be where the node lies.
        if (reference.HasPickedPoint()) text += " at " + Fmt(reference.GetPickedPoint());
        SetPromptMessage(StringUtil::ToWString(text));
    }

private:
    std::vector<OwnerPtr<IGraphicsNodeReference>> m_refs;
    bool m_none = false;
};

// Makes a command out of any of the tools here. Running it returns a new tool, which the host then
// starts.
template <class Tool>
class ToolCmd : public CommandBase {
public:
    ToolCmd(const std::wstring& id, std::vector<std::string>* pLog) : CommandBase(id, false), m_pLog(pLog) {}
    OwnerPtr<IAction> ExecuteCommand(const CommandParameters&) override { return Make(); }

private:
    // Passes the log to tools whose constructor takes one and builds the others without arguments.
    // The choice has to be "if constexpr": with a plain "if" both branches are compiled, and
    // PickOneTool has no constructor that takes a log.
    OwnerPtr<IAction> Make() {
        if constexpr (std::is_constructible<Tool, std::vector<std::string>*>::value) return NewOwnerPtr<Tool>(m_pLog);
        else return NewOwnerPtr<Tool>();
    }
    std::vector<std::string>* m_pLog;
};

// Adds the three test commands to the host of ActionTest and a helper that plays journal text.
class ActionJournalTest : public ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        ICommandManager::Get()->RegisterCommand(L"test", NewOwnerPtr<ToolCmd<TwoPointTool>>(L"testTwoPointCmd", &m_log));
        ICommandManager::Get()->RegisterCommand(L"test", NewOwnerPtr<ToolCmd<PickOneTool>>(L"testPickOneCmd", &m_log));
        ICommandManager::Get()->RegisterCommand(L"test", NewOwnerPtr<ToolCmd<PickNodeTool>>(L"testPickNodeCmd", &m_log));
    }
    void TearDown() override {
        ActionTest::TearDown();
        // The registered commands hold a pointer to m_log, which dies with the fixture, so none of
        // them may stay registered for the next test.
        ICommandManager::Get()->UnregisterCommand(L"testTwoPointCmd");
        ICommandManager::Get()->UnregisterCommand(L"testPickOneCmd");
        ICommandManager::Get()->UnregisterCommand(L"testPickNodeCmd");
    }
    // Returns 0 when the whole text has played, otherwise the number of the failing record counted
    // from 1, with the reason in error. The output printed up to that point is stored in out in
    // both cases.
    int Play(const std::wstring& text, std::string& out, std::wstring& error) {
        std::ostringstream stream;
        const int line = JournalPlayer::PlayText(text, L".", stream, &error);
        out = stream.str();
        return line;
    }
};

}  // namespace

// Plays a whole session: two points with a preview between them, Escape on the finished tool, then
// a pick by another tool.
TEST_F(ActionJournalTest, RecordsDriveTheRunningTool) {
    const ElementId id = m_view.pModelView->GetElementId();
    const std::wstring journal = L"command testTwoPointCmd\n"
                                 L"print actions\n"
                                 L"move 5 5 0\n"
                                 L"point 0 0 0\n"
                                 L"move 10 0 0\n"
                                 L"print preview\n"
                                 L"point 10 0.5 -2\n"
                                 L"print actions\n"
                                 L"key Escape\n"
                                 L"print actions\n"
                                 L"print preview\n"
                                 L"command testPickOneCmd\n"
                                 L"pick " + std::to_wstring(id.AsInt64()) + L"\n"
                                 L"print actions\n";
    std::string out;
    std::wstring error;
    ASSERT_EQ(Play(journal, out, error), 0) << StringUtil::ToString(error);
    // The second action has no prompt, so only "(child)" is printed for it. The two equal line
    // records both come from the single "print preview". After Escape both the tool and its
    // preview are gone.
    EXPECT_EQ(out,
              "action 1: first point\n"
              "action 2 (child)\n"
              "line (0, 0, 0) (10, 0, 0)\n"
              "line (0, 0, 0) (10, 0, 0)\n"
              "action 1: done\n"
              "no running action\n"
              "no preview\n"
              "action 1: picked " + std::to_string(id.AsInt64()) + "\n");
    // The second point was sent as 10 0.5 -2 and is logged as (10 0 -2), because Fmt drops
    // fractions. "cancel asked" shows that Escape reached the tool itself, as no pick was left to
    // take it.
    EXPECT_EQ(Log(), "first (0 0 0), second (10 0 -2), cancel asked, destroyed");
}

TEST_F(ActionJournalTest, RecordsFailWithAClearMessage) {
    struct Case {
        const wchar_t* name;
        const wchar_t* journal;
        const wchar_t* error;
    };
    // The first four cases need an empty action stack. The others start a tool in their first
    // record, so that the second record is the one that fails.
    const Case cases[] = {
        {L"click without a tool", L"point 1 2 3", L"point: no tool is running"},
        {L"move without a tool", L"move 1 2 3", L"move: no tool is running"},
        {L"key without a tool", L"key Escape", L"key: no tool is running"},
        {L"pick without a tool", L"pick 1", L"pick: no tool is running"},
        {L"two coordinates", L"command testTwoPointCmd\npoint 1 2", L"point needs three numbers X Y Z"},
        {L"a word for a number", L"command testTwoPointCmd\nmove 1 y 3", L"move needs three numbers X Y Z"},
        {L"an unknown key", L"command testTwoPointCmd\nkey Hyper",
         L"key needs one key name (Escape, Enter, Tab, Space, Backspace, Delete, Left, Right, Up, Down, Home, End, "
         L"Alt, CapsLock) or character, after modifiers such as Ctrl+ or Shift+"},
        {L"an id that is no number", L"command testPickOneCmd\npick x",
         L"pick needs one element id, then the indices of a piece of its graphics"},
        {L"an element not in the document", L"command testPickOneCmd\npick 999",
         L"pick: no element 999 in the current view's document"},
        {L"a tool that takes no pick", L"command testTwoPointCmd\npick 1", L"pick: the running tool takes no pick"},
        {L"a NaN click", L"command testTwoPointCmd\npoint nan 0 0", L"point: X Y Z must be finite numbers"},
        {L"an infinite move", L"command testTwoPointCmd\nmove inf 0 0", L"move: X Y Z must be finite numbers"},
        {L"a negative infinity", L"command testTwoPointCmd\npoint 0 -infinity 0", L"point: X Y Z must be finite numbers"},
        {L"a NaN pick point", L"command testPickOneCmd\npick 1 at 0 0 NAN", L"pick: at needs three numbers X Y Z"},
    };
    for (const Case& c : cases) {
        // Removes the tool that the case before may have left running; without this, "no tool is
        // running" would depend on the order of the cases.
        IActionManager::Reset();
        std::string out;
        std::wstring error;
        const int line = Play(c.journal, out, error);
        // The expected number is that of the last record: 1 for a journal of one line, 2 for one
        // that first starts a tool. This also proves that the command record itself succeeded.
        EXPECT_EQ(line, std::wstring(c.journal).find(L'\n') == std::wstring::npos ? 1 : 2) << StringUtil::ToString(c.name);
        EXPECT_EQ(error, c.error) << StringUtil::ToString(c.name);
    }
}

// Checks the selection records, the list of hidden elements, and picks that name a piece of
// graphics by its place in the shape.
TEST_F(ActionJournalTest, SelectionAndHiddenElementsAndPicksOfGraphics) {
    OwnerPtr<IGraphicsElementShape> opShape = IGraphicsElementShape::Create();
    OwnerPtr<IGraphicsNodeGroup> opBody = IGraphicsNodeGroup::Create();
    // The shape holds one group and the group holds one face, so the index path "0 0" leads to the
    // face: first child of the shape, then first child of the group.
    opBody->AddChild(IGraphicsBRepFace::CreatePlanar({0, 0, 0}, {1, 0, 0}, {0, 0, 1}));
    opShape->AddChild(std::move(opBody));
    IGenericElement* pBody = m_view.pDocument->AddElementOf(NewOwnerPtr<IGenericElement>());
    pBody->SetGraphics(std::move(opShape));
    const std::wstring body = std::to_wstring(pBody->GetElementId().AsInt64());
    const std::wstring view = std::to_wstring(m_view.pModelView->GetElementId().AsInt64());
    // The element is hidden before it is picked. The pick below still succeeds, as a pick by id
    // does not depend on what the view shows.
    m_view.pModelView->SetElementVisibleByElementId(pBody->GetElementId(), false);

    std::string out;
    std::wstring error;
    ASSERT_EQ(Play(L"print selection\nselect " + body + L" " + view + L"\nprint selection\nprint hidden\n"
                   L"command testPickOneCmd\npick " + body + L" 0 0 at 0.5 0 0.5\nprint actions\nselect none\nprint selection",
                   out, error),
              0)
        << StringUtil::ToString(error);
    // The record selects the body before the view, yet the view is printed first, so the printed
    // order is not the order of selecting. PickOneTool shows just the element id, so the index
    // path does not appear in its prompt.
    EXPECT_EQ(out, "selected: none\nselected: " + StringUtil::ToString(view) + ", " + StringUtil::ToString(body) +
                       "\nhidden in plan: " + StringUtil::ToString(body) + "\naction 1: picked " +
                       StringUtil::ToString(body) + "\nselected: none\n");

    struct Case {
        std::wstring journal;
        std::wstring error;
    };
    // The index "7" fails one level down, inside a group that exists, while the view element fails
    // at the first index. Both give the same message, which names the element and not the index.
    const Case cases[] = {
        {L"select 999", L"select: no element 999 in the current document"},
        {L"select", L"select needs element ids, or none"},
        {L"command testPickOneCmd\npick " + body + L" 0 7", L"pick: element " + body + L" has no such piece of graphics"},
        {L"command testPickOneCmd\npick " + view + L" 0", L"pick: element " + view + L" has no such piece of graphics"},
        {L"command testPickOneCmd\npick " + body + L" x", L"pick needs one element id, then the indices of a piece of its graphics"},
        {L"command testPickOneCmd\npick " + body + L" 0 0 at 1 y 3", L"pick: at needs three numbers X Y Z"},
    };
    for (const Case& c : cases) {
        IActionManager::Reset();
        // Any number above 0 passes, because the failing record is the first in some cases and the
        // second in others.
        EXPECT_GT(Play(c.journal, out, error), 0) << StringUtil::ToString(c.journal);
        EXPECT_EQ(error, c.error) << StringUtil::ToString(c.journal);
    }
}

// Sends the points through ViewInput directly, so the check does not rest on the journal's own
// reading of numbers.
TEST_F(ActionJournalTest, NonFinitePointsReachNoTool) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        Vector3d point;
    };
    const Case cases[] = {
        {"NaN x", Vector3d(nan, 0, 0)}, {"infinite y", Vector3d(0, inf, 0)}, {"negative infinite z", Vector3d(0, 0, -inf)}};
    ASSERT_TRUE(ICommandManager::Get()->ExecuteCommand(L"testTwoPointCmd", {}));
    const std::vector<std::string> before = m_log;
    for (const Case& c : cases) {
        // This tool logs nothing on a move, so for moves the return value is the real check. For
        // clicks the unchanged log also shows that no point was taken.
        EXPECT_FALSE(ViewInput::MovePoint(m_view.pUiView, c.point)) << c.name;
        EXPECT_FALSE(ViewInput::Click(m_view.pUiView, c.point)) << c.name;
        EXPECT_EQ(m_log, before) << c.name;
    }
    // Proves that the tool was running and ready all along, so the refusals above were due to the
    // points and not to a missing tool.
    EXPECT_TRUE(ViewInput::Click(m_view.pUiView, Vector3d(1, 2, 3)));
    EXPECT_NE(m_log, before) << "a finite point still reaches the tool";
}

// Picks pieces of a reference plane by node id and by index, moves the plane, and checks that the
// same ids still name the same pieces at their new places.
TEST_F(ActionJournalTest, PicksByNodeIdNameTheSamePieceAfterTheShapeIsRebuilt) {
    IReferencePlane* pPlane = m_view.pDocument->AddElementOf(NewOwnerPtr<IReferencePlane>());
    const std::wstring plane = std::to_wstring(pPlane->GetElementId().AsInt64());
    const std::string planeText = StringUtil::ToString(plane);
    const std::wstring view = std::to_wstring(m_view.pModelView->GetElementId().AsInt64());
    // Plays one pick from an empty stack and returns the printed prompt, or "failed: " and the
    // error. The reset comes first so that the tool is printed as "action 1" each time.
    auto pickShows = [&](const std::wstring& words) {
        std::string out;
        std::wstring error;
        IActionManager::Reset();
        const int line = Play(L"command testPickNodeCmd\npick " + words + L"\nprint actions", out, error);
        return line == 0 ? out : "failed: " + StringUtil::ToString(error);
    };
    struct Case {
        const char* name;
        std::wstring words;
        std::string shown;
    };
    // The shape has three pieces: the trace with id 1, its start point with id 2 and its end point
    // with id 3. Indices count from 0, so index 0 is id 1 and index 2 is id 3. The prompt shows
    // the id whichever form was used.
    const Case before[] = {
        {"the trace", plane + L" node 1", "picked " + planeText + " node 1, type 0, curve (-1000 0 0)-(1000 0 0)"},
        {"its end point", plane + L" node 3", "picked " + planeText + " node 3, type 0, point (1000 0 0)"},
        {"its start point, picked at a point", plane + L" node 2 at -990 5 0",
         "picked " + planeText + " node 2, type 0, point (-1000 0 0) at (-990 5 0)"},
        {"the index form names the trace by its id", plane + L" 0",
         "picked " + planeText + " node 1, type 0, curve (-1000 0 0)-(1000 0 0)"},
        {"the index form of the end point", plane + L" 2", "picked " + planeText + " node 3, type 0, point (1000 0 0)"},
        {"the whole plane", plane, "picked " + planeText + " node, type 0, element"},
    };
    for (const Case& c : before) EXPECT_EQ(pickShows(c.words), "action 1: " + c.shown + "\n") << c.name;

    {
        OwnerPtr<IUserTransaction> opTransaction = IUserTransaction::Create(m_view.pDocument, L"move");
        // The trace runs 1000 to each side of the origin along the direction. With origin (0, 500,
        // 0) and direction (0, 1, 0) it goes from 500 - 1000 = -500 to 500 + 1000 = 1500 in y.
        pPlane->SetOrigin({0, 500, 0});
        pPlane->SetDirection({0, 1, 0});
        ASSERT_TRUE(opTransaction->Commit());
    }
    const Case after[] = {
        {"the rebuilt trace", plane + L" node 1", "picked " + planeText + " node 1, type 0, curve (0 -500 0)-(0 1500 0)"},
        {"the moved end point", plane + L" node 3", "picked " + planeText + " node 3, type 0, point (0 1500 0)"},
    };
    for (const Case& c : after) EXPECT_EQ(pickShows(c.words), "action 1: " + c.shown + "\n") << c.name;

    // Unknown ids are reported with the full path that was asked for, as in "1 3". Words that are
    // not numbers from 0 get the general message before any graphics are looked up. Index 3 is one
    // past the last of the three pieces.
    const Case refused[] = {
        {"an id the shape does not have", plane + L" node 9", "failed: pick: element " + planeText + " has no graphics node 9"},
        {"an id below a piece that has none", plane + L" node 1 3",
         "failed: pick: element " + planeText + " has no graphics node 1 3"},
        {"an element without graphics", view + L" node 1",
         "failed: pick: element " + StringUtil::ToString(view) + " has no graphics node 1"},
        {"no id", plane + L" node", "failed: pick: node needs one or more node ids, each a number from 0"},
        {"a word for an id", plane + L" node end", "failed: pick: node needs one or more node ids, each a number from 0"},
        {"a negative id", plane + L" node -1", "failed: pick: node needs one or more node ids, each a number from 0"},
        {"an index past the shape", plane + L" 3", "failed: pick: element " + planeText + " has no such piece of graphics"},
    };
    for (const Case& c : refused) EXPECT_EQ(pickShows(c.words), c.shown) << c.name;
}

// Checks that each side of a text's frame can be picked as its own node, and that the text is
// printed with its content, plain text and lines.
TEST_F(ActionJournalTest, RichTextFrameIsPickedSideBySideAndPrinted) {
    AnnotationTextInput input;
    input.pDocument = m_view.pDocument;
    input.modelViewId = m_view.pModelView->GetElementId();
    // The "\P" in the content splits it in two lines. The plain text prints the split as "|", and
    // each line is also listed separately below.
    input.content = L"框\\Pframe";
    input.areaWidth = 20;
    IAnnotationRichText* pText = nullptr;
    {
        OwnerPtr<IUserTransaction> opTransaction = IUserTransaction::Create(m_view.pDocument, L"note");
        pText = IAnnotationRichText::Create(input);
        ASSERT_NE(pText, nullptr);
        pText->SetPosition({0, 0, 0});
        ASSERT_TRUE(opTransaction->Commit());
    }
    const std::wstring id = std::to_wstring(pText->GetElementId().AsInt64());
    const std::string idText = StringUtil::ToString(id);
    // Read after the commit, once the position is set. The loop uses four corners, in order around
    // the frame.
    const std::vector<Vector3d> corners = pText->GetFrameCorners();
    struct Case {
        const wchar_t* node;
        int side;
    };
    // Node ids count from 1 and sides from 0, so side 0 is node 1.
    const Case cases[] = {{L"1", 0}, {L"2", 1}, {L"3", 2}, {L"4", 3}};
    for (const Case& c : cases) {
        std::string out;
        std::wstring error;
        IActionManager::Reset();
        ASSERT_EQ(Play(L"command testPickNodeCmd\npick " + id + L" node " + c.node + L"\nprint actions", out, error), 0)
            << StringUtil::ToString(error);
        // A side runs from its own corner to the next one, and the remainder closes the frame:
        // side 3 goes from corner 3 to corner (3 + 1) % 4 = 0. Both the tool and this text use
        // Fmt, so fractions are dropped alike on both sides of the comparison.
        EXPECT_EQ(out, "action 1: picked " + idText + " node " + std::to_string(c.side + 1) + ", type 0, curve " +
                           Fmt(corners[c.side]) + "-" + Fmt(corners[(c.side + 1) % 4]) + "\n")
            << "side " << c.side;
    }
    std::string out;
    std::wstring error;
    ASSERT_EQ(Play(L"print elements", out, error), 0) << StringUtil::ToString(error);
    EXPECT_NE(out.find("element " + idText + " AnnotationRichText \"\": content \"框\\Pframe\" text \"框|frame\""),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("; line \"框\" at "), std::string::npos) << out;
    EXPECT_NE(out.find("; line \"frame\" at "), std::string::npos) << out;
}

// A form's body prints face by face, and its faces and edges are picked by their node ids:
// [body, face], [face, edge] and [body, edge].
TEST_F(ActionJournalTest, FormsPrintAndTheirFacesAndEdgesArePickedByNodeIds) {
    IDocument* pDocument = m_view.pDocument;
    tfam::FamExtrusion* pForm = nullptr;
    {
        OwnerPtr<IUserTransaction> opTransaction = IUserTransaction::Create(pDocument, L"box");
        tfam::FamSketchPlane* pPlane = tfam::FamSketchPlane::Create(pDocument, Coordinate3d());
        const ElementId sketch = tfam::FamSketch::Create(pDocument, pPlane->GetElementId())->GetElementId();
        // A rectangle of 600 by 400 extruded from 0 to 300 gives the volume 600 * 400 * 300 =
        // 72000000, with four side faces and two end faces.
        const Vector3d corners[] = {{0, 0, 0}, {600, 0, 0}, {600, 400, 0}, {0, 400, 0}};
        // Joins each corner to the next; the last line runs from corner 3 back to corner 0 and
        // closes the outline that the extrusion needs.
        for (int i = 0; i < 4; ++i)
            tfam::Fam2DSketchLine::Create(pDocument, sketch, pPlane->GetElementId(), corners[i], corners[(i + 1) % 4], 0);
        pForm = tfam::FamExtrusion::Create(pDocument, sketch, 0, 300);
        ASSERT_NE(pForm, nullptr);
        opTransaction->Commit();
    }
    const std::wstring form = std::to_wstring(pForm->GetElementId().AsInt64());
    const std::string formText = StringUtil::ToString(form);
    std::string out;
    std::wstring error;
    ASSERT_EQ(Play(L"print forms\nprint body " + form, out, error), 0) << StringUtil::ToString(error);
    // Looked up by name because the ids are given by the body and are not fixed here. The result
    // is dereferenced at once, so a body without a face named "end" would crash the test and not
    // just fail it.
    const tfam::FormBody::Face& end = *pForm->GetFormBody()->FindFaceByName(L"end");
    const std::string endId = std::to_string(end.id.AsInt64());
    EXPECT_NE(out.find("form " + formText + " FamExtrusion solid shown volume 72000000 faces 6\n"), std::string::npos) << out;
    EXPECT_NE(out.find("body " + formText + ": node 1 volume 72000000\n"), std::string::npos) << out;
    // The end face lies at height 300, and its centre is half of 600 and half of 400. Its normal
    // points up, out of the solid.
    EXPECT_NE(out.find("face " + endId + " \"end\" planar centre (300, 200, 300) normal (0, 0, 1)\n"), std::string::npos)
        << out;

    const std::string edgeId = std::to_string(end.edgeIds[0].AsInt64());
    // Writes into the out and error of the test itself, so each call overwrites the output of the
    // one before; the print checks above must come first.
    auto pickShows = [&](const std::wstring& words) {
        IActionManager::Reset();
        const int line = Play(L"command testPickNodeCmd\npick " + form + L" node " + words + L"\nprint actions", out, error);
        return line == 0 ? out : "failed: " + StringUtil::ToString(error);
    };
    struct Case {
        const char* name;
        std::wstring words;
        std::string shown;
    };
    const std::wstring endW = StringUtil::ToWString(endId), edgeW = StringUtil::ToWString(edgeId);
    // The shown path repeats the path that was asked for, so one edge prints differently when it
    // is reached through the face and through the body.
    const Case cases[] = {
        {"a face of the body", L"1 " + endW, "action 1: picked " + formText + " node 1 " + endId + ", type 0, face\n"},
        {"an edge of the face", endW + L" " + edgeW,
         "action 1: picked " + formText + " node " + endId + " " + edgeId + ", type 0, edge\n"},
        {"an edge of the body", L"1 " + edgeW, "action 1: picked " + formText + " node 1 " + edgeId + ", type 0, edge\n"},
        {"an id the body never gave", L"1 999", "failed: pick: element " + formText + " has no graphics node 1 999"},
    };
    for (const Case& c : cases) EXPECT_EQ(pickShows(c.words), c.shown) << c.name;
}
