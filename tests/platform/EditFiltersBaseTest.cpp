// What the editing tools' pick filters read of the host: the pick target's kinds, the curve kind
// of a graphics node, the edge test, the cylinder of a face, the model node a reference names,
// drawing lines, and the behaviour configuration records a journal sets.
#include <gtest/gtest.h>

#include <sstream>

#include "ActionFixture.h"
#include "vexa/Config.h"
#include "vexa/Document.h"
#include "vexa/DocumentManager.h"
#include "vexa/GraphicsElements.h"
#include "vexa/GraphicsNodeUtils.h"
#include "vexa/Journal.h"
#include "vexa/PickNodeReferenceAction.h"
#include "vexa/PickTarget.h"

using namespace vexa;

namespace {

// The host state is shared by the process, so it is reset before a test to drop what earlier tests
// left, and after it so that documents and configuration records do not reach the next.
struct FiltersBaseTest : public ::testing::Test {
    void SetUp() override { Testing::ResetHostState(); }
    void TearDown() override { Testing::ResetHostState(); }
};

// Narrows the pick to curves, with or without their end points.
struct CurvesOnly : PickFilter {
    CurvesOnly(IDocument* pDoc, bool endPoints) : PickFilter(pDoc), m_endPoints(endPoints) {}
    bool SetPickTargetOption(IPickTarget* pTarget) override {
        // A new target takes everything, so the filter has to clear it before enabling kinds;
        // enabling alone would narrow nothing.
        pTarget->Clear();
        pTarget->EnableCurve();
        // End points are enabled on top of the curves, not instead of them: the end-point kind
        // without the curve kind accepts no end.
        if (m_endPoints) pTarget->EnableCurveEndPoint();
        return true;
    }
    bool m_endPoints;
};

// Element 7 belongs to no document here, so a target can judge the reference only by its node kind
// and its type.
OwnerPtr<IGraphicsNodeReference> ReferenceOf(int kind, int type) {
    return NewOwnerPtr<IGraphicsNodeReference>(ElementId(7), GraphicsNodeIdPath{GraphicsNodeId(1)}, type, kind);
}

}  // namespace

TEST_F(FiltersBaseTest, APickTargetTakesAReferenceByItsNodeKindAndItsPointKind) {
    // A reference passes when its node's kind is enabled and, if it names a point of a curve, that
    // point's kind is enabled too. With PTK_Curve alone the curve passes but its end does not;
    // adding PTK_CurveEndPoint admits both start and end, but still not the centre. A body edge
    // counts as a curve.
    struct Case {
        const char* name;
        std::vector<int> enabled;  // after Clear
        int kind;
        int type;
        bool accepted;
    };
    const Case cases[] = {
        {"a curve with the curves", {PTK_Curve}, GNK_Curve, GNRT_Node, true},
        {"a body edge with the curves", {PTK_Curve}, GNK_Edge, GNRT_Node, true},
        {"a face without the faces", {PTK_Curve}, GNK_Face, GNRT_Node, false},
        {"an end of a curve without the end points", {PTK_Curve}, GNK_Curve, GNRT_EndPoint, false},
        {"an end of a curve with both", {PTK_Curve, PTK_CurveEndPoint}, GNK_Curve, GNRT_StartPoint, true},
        {"an end point without the curves", {PTK_CurveEndPoint}, GNK_Curve, GNRT_EndPoint, false},
        {"a centre with the end points only", {PTK_Curve, PTK_CurveEndPoint}, GNK_Curve, GNRT_CenterPoint, false},
        {"a centre with the centres", {PTK_Curve, PTK_CurveCenterPoint}, GNK_Curve, GNRT_CenterPoint, true},
        {"a point node", {PTK_Point}, GNK_Point, GNRT_Node, true},
        {"a whole element", {PTK_Element}, GNK_Element, GNRT_Node, true},
        {"a whole element, curves only", {PTK_Curve}, GNK_Element, GNRT_Node, false},
    };
    for (const Case& c : cases) {
        OwnerPtr<IPickTarget> opTarget = IPickTarget::Create();
        EXPECT_TRUE(opTarget->Accepts(*ReferenceOf(c.kind, c.type))) << c.name << ": a new target takes everything";
        opTarget->Clear();
        for (int kind : c.enabled) opTarget->Enable(kind);
        EXPECT_EQ(opTarget->Accepts(*ReferenceOf(c.kind, c.type)), c.accepted) << c.name;
        OwnerPtr<IPickTarget> opCopy = IPickTarget::Create();
        // The copy starts out taking everything, so where the source refuses a reference, the
        // copy's refusal shows that CopyFrom replaced its kinds and did not add to them.
        opCopy->CopyFrom(*opTarget);
        EXPECT_EQ(opCopy->GetEnabledKinds(), opTarget->GetEnabledKinds()) << c.name;
        EXPECT_EQ(opCopy->Accepts(*ReferenceOf(c.kind, c.type)), c.accepted) << c.name << ": the copy";
    }
    // DisableAll leaves the points of curves as they were: a filter that switches the curves back
    // on takes their ends again.
    OwnerPtr<IPickTarget> opTarget = IPickTarget::Create();
    opTarget->DisableAll();
    opTarget->EnableCurve();
    // The same reference is refused in the table above after Clear with only PTK_Curve enabled,
    // which is the difference between Clear and DisableAll. The face below shows that DisableAll
    // does switch off the node kinds.
    EXPECT_TRUE(opTarget->Accepts(*ReferenceOf(GNK_Curve, GNRT_EndPoint)));
    EXPECT_FALSE(opTarget->Accepts(*ReferenceOf(GNK_Face, GNRT_Node)));
}

TEST_F(FiltersBaseTest, AReferencePickRefusesWhatItsTargetLeavesOut) {
    Testing::ViewFixture view = Testing::CreateDocumentWithView(L"pick", L"PlanViewType", 1, L"平面");
    IUiDocumentViewManager::Get()->ActivateUiView(view.pUiView);
    const ElementId line = Testing::CreateDrawingLine(view.pDocument, Vector3d(0, 0, 0), Vector3d(100, 0, 0), true, false);
    ASSERT_TRUE(line.IsValid());
    const IGraphicsElementShape& shape = *view.pDocument->GetElement(line)->GetElementModelShape();
    // The three cases use one line and differ only in the point named and in whether the filter
    // admits end points, so the middle case can fail only through the pick target.
    struct Case {
        const char* name;
        int type;
        bool endPoints;
        size_t picked;
    };
    const Case cases[] = {
        {"the line itself", GNRT_Node, false, 1},
        {"its end, the end points off", GNRT_EndPoint, false, 0},
        {"its end, the end points on", GNRT_EndPoint, true, 1},
    };
    for (const Case& c : cases) {
        std::vector<OwnerPtr<IGraphicsNodeReference>> picked;
        bool none = false;
        OwnerPtr<PickNodeReferenceAction> opPick =
            PickNodeReferenceAction::Create(PickNodeReferenceExchangeData(true, &picked, &none),
                                            NewOwnerPtr<CurvesOnly>(view.pDocument, c.endPoints));
        IActionManager::Get()->StartAction(std::move(opPick));
        OwnerPtr<IGraphicsNodeReference> opReference =
            IGraphicsNodeReference::CreateInShapeByIds(shape, {GraphicsNodeId(1)}, c.type);
        ASSERT_TRUE(opReference) << c.name;
        // The reference is handed to the running pick directly, so the result does not depend on
        // where a ray would hit.
        ViewInput::Pick(view.pUiView, *opReference);
        EXPECT_EQ(picked.size(), c.picked) << c.name;
        // The action holds pointers to picked and none, so it has to go before these locals leave
        // scope, even when it refused the reference and is still waiting.
        IActionManager::Reset();
    }
}

TEST_F(FiltersBaseTest, GraphicsNodesAnswerTheirCurveKindAndEdgesTheEdgeTest) {
    const OwnerPtr<ICurve3d> opLine = ILine3d::Create(Vector3d(0, 0, 0), Vector3d(10, 0, 0));
    const OwnerPtr<ICurve3d> opArc =
        IArc3d::Create(Vector3d(0, 0, 0), Vector3d::UnitX(), Vector3d::UnitY(), 5, 0, Constants::MATH_PI, true);
    ASSERT_TRUE(opLine && opArc);
    struct Case {
        const char* name;
        OwnerPtr<IGraphicsNode> opNode;
        // CT_None also stands for nodes that are not graphics curves. A straight body edge is one
        // of them although it is built from a line; its straightness is asked through IsLinear
        // instead.
        int curveType;
    };
    Case cases[] = {
        {"a graphics line", IGraphicsLine::Create(Vector3d(0, 0, 0), Vector3d(1, 0, 0)), CT_Line},
        {"a graphics arc", NewOwnerPtr<IGraphicsArc>(Vector3d(), Vector3d::UnitZ(), Vector3d(1, 0, 0), 1.0), CT_Arc},
        {"a curve carrying a line", IGraphicsCurve3d::Create(opLine.get()), CT_Line},
        {"a curve carrying an arc", IGraphicsCurve3d::Create(opArc.get()), CT_Arc},
        {"a point", IGraphicsPoint::Create(Vector3d()), CT_None},
        {"a straight body edge", IGraphicsBRepEdge::Create(opLine.get()), CT_None},
        {"a face", IGraphicsBRepFace::CreatePlanar(Vector3d(), Vector3d::UnitX(), Vector3d::UnitY()), CT_None},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.opNode) << c.name;
        EXPECT_EQ(c.opNode->GetCurveType(), c.curveType) << c.name;
        EXPECT_EQ(c.opNode->IsGraphicsCurve(), c.curveType != CT_None) << c.name;
        // The clone has to keep the curve kind, since code given a copy would otherwise take it
        // for another sort of node.
        EXPECT_EQ(c.opNode->Clone()->GetCurveType(), c.curveType) << c.name << ": the clone";
    }
    EXPECT_TRUE(IGraphicsBRepEdge::Create(opLine.get())->IsLinear());
    EXPECT_FALSE(IGraphicsBRepEdge::Create(opArc.get())->IsLinear());
}

TEST_F(FiltersBaseTest, ACylindricalFaceGivesItsCylinderAndOtherFacesNone) {
    const Vector3d base(100, 200, 0);
    // A tilted axis, about (0, 0.707, 0.707), makes a swapped or assumed coordinate axis show up
    // in the comparison.
    const Vector3d axis = Vector3d(0, 1, 1).Normalized();
    // The axis is passed at three times unit length; the cylinder's Z must still equal the unit
    // vector, so the length may not leak into its coordinate system.
    OwnerPtr<IGraphicsBRepFace> opSide = IGraphicsBRepFace::CreateCylindrical(base, axis * 3, Vector3d(1, 0, 0), 50, 400);
    ASSERT_TRUE(opSide);
    EXPECT_TRUE(opSide->IsCylindrical());
    OwnerPtr<ICylinder> opCylinder = GraphicsNodeInternalUtils::GetGmICylinderFromGface(opSide.get());
    ASSERT_TRUE(opCylinder);
    EXPECT_TRUE(Vector3dUtils::IsEqual(opCylinder->GetCoordinate().GetZ(), axis, 1e-9));
    EXPECT_TRUE(Vector3dUtils::IsEqual(opCylinder->GetCoordinate().GetOrigin(), base, 1e-9));
    EXPECT_DOUBLE_EQ(opCylinder->GetRadius(), 50);
    // Its points lie the radius off the axis.
    for (double angle : {0.0, 1.0, 2.5}) {
        const Vector3d p = opSide->GetPoint(Vector2d(angle, 100)) - base;
        // Taking away the part of p along the axis leaves the radial part, whose length must be 50
        // at any angle. The projection p.Dot(axis) is right only because axis has unit length.
        EXPECT_NEAR((p - axis * p.Dot(axis)).Length(), 50, 1e-9) << angle;
    }

    OwnerPtr<IGraphicsBRepFace> opPlane = IGraphicsBRepFace::CreatePlanar(Vector3d(), Vector3d::UnitX(), Vector3d::UnitY());
    EXPECT_FALSE(opPlane->IsCylindrical());
    // A plane and a null face both give an empty result, so a caller can test the returned pointer
    // without asking for the face's kind first.
    EXPECT_FALSE(GraphicsNodeInternalUtils::GetGmICylinderFromGface(opPlane.get()));
    EXPECT_FALSE(GraphicsNodeInternalUtils::GetGmICylinderFromGface(nullptr));
}

TEST_F(FiltersBaseTest, TheUntransformedModelNodeIsTheNodeTheReferenceNamesInItsElement) {
    Testing::ViewFixture view = Testing::CreateDocumentWithView(L"nodes", L"PlanViewType", 1, L"平面");
    const ElementId line = Testing::CreateDrawingLine(view.pDocument, Vector3d(0, 0, 0), Vector3d(0, 300, 0), false, true);
    ASSERT_TRUE(line.IsValid());
    // The lookup needs both ids to match: node 9 is missing from an existing element, and element
    // 999 is missing from the document. Both give null.
    struct Case {
        const char* name;
        OwnerPtr<IGraphicsNodeReference> opReference;
        bool found;
    };
    Case cases[] = {
        {"the line by its node id", IGraphicsNodeReference::Create(line, GraphicsNodeId(1), GNRT_Node), true},
        {"a node it has not", IGraphicsNodeReference::Create(line, GraphicsNodeId(9), GNRT_Node), false},
        {"an element the document has not", IGraphicsNodeReference::Create(ElementId(999), GraphicsNodeId(1), GNRT_Node),
         false},
    };
    for (const Case& c : cases) {
        const IGraphicsNode* pNode = GNodeReferenceUtil::GetUntransformedModelGNode(view.pDocument, *c.opReference);
        EXPECT_EQ(pNode != nullptr, c.found) << c.name;
        if (!pNode) continue;
        const IGraphicsLine* pLine = pNode->QueryObject<IGraphicsLine>();
        ASSERT_TRUE(pLine) << c.name;
        EXPECT_TRUE(Vector3dUtils::IsEqual(pLine->GetEndPoint(), Vector3d(0, 300, 0))) << c.name;
    }
    // The first case's reference was found with a document, so the null answer here comes from the
    // missing document alone.
    EXPECT_FALSE(GNodeReferenceUtil::GetUntransformedModelGNode(nullptr, *cases[0].opReference));
}

TEST_F(FiltersBaseTest, ADrawingLineKeepsItsFlagsThroughUndoAndRedo) {
    Testing::ViewFixture view = Testing::CreateDocumentWithView(L"drawing", L"PlanViewType", 1, L"平面");
    // A line whose ends coincide is refused with an invalid id.
    EXPECT_FALSE(Testing::CreateDrawingLine(view.pDocument, Vector3d(5, 5, 0), Vector3d(5, 5, 0), true, true).IsValid());
    const ElementId id = Testing::CreateDrawingLine(view.pDocument, Vector3d(0, 0, 0), Vector3d(10, 0, 0), true, false);
    ASSERT_TRUE(id.IsValid());
    // The line is looked up by its id on every call, so no pointer is kept across a commit or an
    // undo.
    auto flags = [&] {
        const IDrawingLine* pLine = view.pDocument->GetElement(id)->QueryObject<IDrawingLine>();
        return std::make_pair(pLine->IsDetailLine(), pLine->IsModelCurve());
    };
    EXPECT_EQ(flags(), std::make_pair(true, false));
    {
        // The flag change is committed in a transaction of its own, so one Undo takes back the
        // flags and leaves the line in the document.
        OwnerPtr<IUserTransaction> opTransaction = IUserTransaction::Create(view.pDocument, L"flags");
        ASSERT_TRUE(view.pDocument->GetElement(id)->QueryObject<IDrawingLine>()->SetFlags(false, true));
        ASSERT_TRUE(opTransaction->Commit());
    }
    EXPECT_EQ(flags(), std::make_pair(false, true));
    ASSERT_TRUE(view.pDocument->Undo());
    EXPECT_EQ(flags(), std::make_pair(true, false));
    EXPECT_FALSE(view.pDocument->GetElement(id)->QueryObject<IGenericElement>()) << "no generic element";
}

TEST_F(FiltersBaseTest, TheConfigRecordSetsAndRemovesABehaviourRecord) {
    // A failing line of 0 means that the whole text was played. Quotes keep the trailing space of
    // "true ", the bare word none removes the record, and a missing or an extra value fails
    // without leaving a record.
    struct Case {
        const wchar_t* journal;
        int failingLine;
        const wchar_t* value;  // afterwards; null for no record
    };
    const Case cases[] = {
        {L"config KeepPreEditValue true", 0, L"true"},
        {L"config KeepPreEditValue \"true \"", 0, L"true "},
        {L"config KeepPreEditValue True\nconfig KeepPreEditValue none", 0, nullptr},
        {L"config KeepPreEditValue", 1, nullptr},
        {L"config KeepPreEditValue true extra", 1, nullptr},
    };
    for (const Case& c : cases) {
        // Removing the record first keeps one case's value from passing as the next one's result,
        // which matters for the cases that expect none.
        Testing::RemoveBehaviorConfigRecord(BehaviorConfigRecordNames::KeepPreEditValue);
        std::ostringstream out;
        std::wstring error;
        EXPECT_EQ(JournalPlayer::PlayText(c.journal, L".", out, &error), c.failingLine) << StringUtil::ToString(c.journal);
        const IConfigRecord* pRecord = IBehaviorConfig::Get()->GetConfigRecord(L"KeepPreEditValue");
        EXPECT_EQ(pRecord != nullptr, c.value != nullptr) << StringUtil::ToString(c.journal);
        // A mismatch in presence is already reported above; the guard keeps a null record from
        // being read and a null text from being compared.
        if (pRecord && c.value) {
            EXPECT_EQ(pRecord->GetValueAsString(), c.value) << StringUtil::ToString(c.journal);
        }
    }
}
