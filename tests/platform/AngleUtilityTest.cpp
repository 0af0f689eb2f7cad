/*
 * Checks how a picked node of an element's graphics becomes a line on a work plane, how two lines
 * are intersected beyond their ends, and how an index path into a shape becomes a reference to a
 * node. The conversion cases wrap one node in a shape, take a reference to it and compare the
 * resulting line as formatted text, with empty text standing for no line. The reference cases walk
 * a nested shape by index path and compare kind, type and id path. A shape needs its element id
 * before a reference can be made in it, and the id paths compared here come from numbering its
 * nodes after the children are added.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "common/PointText.h"
#include "tfam/AngleUtility.h"
#include "vexa/GraphicsNodeReference.h"
#include "vexa/GraphicsNodes.h"

using namespace vexa;
using fixtures::Fmt;

namespace {

// One element's graphics holding a single node, and the reference a pick of it gives.
OwnerPtr<IGraphicsNodeReference> ReferenceTo(OwnerPtr<IGraphicsNode> opNode) {
    // The shape is local and goes away on return, so the reference handed back has to keep the
    // node alive by itself. The element id must be set first, because a shape that belongs to no
    // element yields no reference.
    OwnerPtr<IGraphicsElementShape> opShape = IGraphicsElementShape::Create();
    opShape->SetElementId(ElementId(7));
    opShape->AddChild(std::move(opNode));
    opShape->AssignGraphicsNodeIds();
    // The path {0} names the first child of the shape, which is the node just moved in.
    return IGraphicsNodeReference::CreateInShape(*opShape, {0});
}

}  // namespace

TEST(AngleUtility, TurnsPickedGraphicsIntoLinesOnTheWorkPlane) {
    // Parallel to the default plane but 100 higher, so projecting onto it changes only z: (1 2 5)
    // lands on (1 2 100).
    const Coordinate3d raised({0, 0, 100}, Vector3d::UnitX(), Vector3d::UnitY());
    struct Case {
        const char* name;
        // A factory and not a node, because ReferenceTo takes ownership and the table itself is
        // const.
        std::function<OwnerPtr<IGraphicsNode>()> node;
        Coordinate3d plane;
        const char* line;  // "" when there is none
    };
    // With no picked point the line starts at the middle of the projected segment and runs to one
    // end. For example (1 2 5)-(1 8 9) projects to (1 2 0)-(1 8 0), whose middle is (1 5 0),
    // giving (1 5 0)-(1 8 0). The upright face spans x from 10 to 0 at y 5, and its trace runs
    // from the middle (5 5 0) to the corner the face was created from, (10 5 0).
    const Case cases[] = {
        {"a line in the plane", [] { return OwnerPtr<IGraphicsNode>(IGraphicsLine::Create({0, 0, 0}, {10, 0, 0})); },
         Coordinate3d(), "(5 0 0)-(10 0 0)"},
        {"a line above the plane is projected", [] { return OwnerPtr<IGraphicsNode>(IGraphicsLine::Create({1, 2, 5}, {1, 8, 9})); },
         Coordinate3d(), "(1 5 0)-(1 8 0)"},
        {"onto a raised plane", [] { return OwnerPtr<IGraphicsNode>(IGraphicsLine::Create({1, 2, 5}, {1, 8, 9})); },
         raised, "(1 5 100)-(1 8 100)"},
        {"an upright line has no trace", [] { return OwnerPtr<IGraphicsNode>(IGraphicsLine::Create({3, 3, 0}, {3, 3, 10})); },
         Coordinate3d(), ""},
        {"a straight graphics curve",
         [] { return OwnerPtr<IGraphicsNode>(IGraphicsCurve3d::Create(ILine3d::Create({0, 0, 0}, {0, 5, 0}).get())); },
         Coordinate3d(), "(0 2.5 0)-(0 5 0)"},
        {"a straight edge",
         [] { return OwnerPtr<IGraphicsNode>(IGraphicsBRepEdge::Create(ILine3d::Create({5, 0, 0}, {0, 5, 0}).get())); },
         Coordinate3d(), "(2.5 2.5 0)-(0 5 0)"},
        {"an arc is no line",
         [] { return OwnerPtr<IGraphicsNode>(NewOwnerPtr<IGraphicsArc>(Vector3d(), Vector3d::UnitZ(), Vector3d(1, 0, 0), 1.0)); },
         Coordinate3d(), ""},
        {"an upright face gives its trace over its width",
         [] { return OwnerPtr<IGraphicsNode>(IGraphicsBRepFace::CreatePlanar({10, 5, 2}, {-10, 0, 0}, {0, 0, 3})); },
         Coordinate3d(), "(5 5 0)-(10 5 0)"},
        {"a face parallel to the plane has none",
         [] { return OwnerPtr<IGraphicsNode>(IGraphicsBRepFace::CreatePlanar({0, 0, 2}, {1, 0, 0}, {0, 1, 0})); },
         Coordinate3d(), ""},
        {"a cylinder has none",
         [] {
             return OwnerPtr<IGraphicsNode>(
                 IGraphicsBRepFace::CreateCylindrical({0, 0, 0}, Vector3d::UnitZ(), Vector3d::UnitX(), 2, 3));
         },
         Coordinate3d(), ""},
    };
    for (const Case& c : cases) {
        OwnerPtr<IGraphicsNodeReference> opReference = ReferenceTo(c.node());
        ASSERT_TRUE(opReference) << c.name;
        // Starts out holding a line, so the cases that expect none also prove that a failed
        // conversion empties the pointer and does not leave the old line in it.
        OwnerPtr<IGraphicsLine> opLine = IGraphicsLine::Create();
        const bool converted = AngleUtility::GetGraphicsLineFromNodeReference(opLine, opReference.get(), c.plane);
        const std::string got = opLine ? Fmt(opLine->GetStartPoint()) + "-" + Fmt(opLine->GetEndPoint()) : "";
        // The return value and the pointer must agree: true goes with a line, false with an empty
        // pointer.
        EXPECT_EQ(converted, !got.empty()) << c.name;
        EXPECT_EQ(got, c.line) << c.name;
    }
    // Picked near one end: the line starts at the pick, on the line, and runs to the other end.
    OwnerPtr<IGraphicsNodeReference> opPicked = ReferenceTo(IGraphicsLine::Create({0, 0, 0}, {10, 0, 0}));
    // The pick lies off the line and is brought onto it as (8 0 0). That is 2 from one end and 8
    // from the other, so the line runs to the farther end, (0 0 0).
    opPicked->SetPickedPoint({8, 1, 4});
    // Left empty on purpose, unlike in the loop above: the conversion has to create the line
    // itself.
    OwnerPtr<IGraphicsLine> opPickedLine;
    ASSERT_TRUE(AngleUtility::GetGraphicsLineFromNodeReference(opPickedLine, opPicked.get(), Coordinate3d()));
    EXPECT_EQ(Fmt(opPickedLine->GetStartPoint()) + "-" + Fmt(opPickedLine->GetEndPoint()), "(8 0 0)-(0 0 0)");

    // A reference made from an id alone carries no graphics.
    OwnerPtr<IGraphicsLine> opLine;
    EXPECT_FALSE(AngleUtility::GetGraphicsLineFromNodeReference(opLine, IGraphicsNodeReference::Create(ElementId(7)).get(),
                                                                Coordinate3d()));
    // A null reference is answered with false, just like one without graphics.
    EXPECT_FALSE(AngleUtility::GetGraphicsLineFromNodeReference(opLine, nullptr, Coordinate3d()));
}

TEST(AngleUtility, IntersectsUnboundedLines) {
    struct Case {
        const char* name;
        Vector3d a0, a1, b0, b1;
        const char* point;  // "" when they do not meet
    };
    // The lines count as endless, so the second case meets at (20 0 0) although the first segment
    // stops at x 1 and the other begins at y 3. The oblique pair is y = x and y = 4 - x, which
    // gives (2 2 0). The skew pair would cross at (5 0) seen from above, but lies 1 apart in z and
    // so does not meet. Coincident lines have no single point, and a zero-length line has no
    // direction.
    const Case cases[] = {
        {"crossing segments", {0, 0, 0}, {10, 0, 0}, {5, -5, 0}, {5, 5, 0}, "(5 0 0)"},
        {"meeting beyond both segments", {0, 0, 0}, {1, 0, 0}, {20, 3, 0}, {20, 4, 0}, "(20 0 0)"},
        {"oblique", {0, 0, 0}, {1, 1, 0}, {0, 4, 0}, {1, 3, 0}, "(2 2 0)"},
        {"parallel", {0, 0, 0}, {10, 0, 0}, {0, 5, 0}, {10, 5, 0}, ""},
        {"the same line reversed", {0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {0, 0, 0}, ""},
        {"skew", {0, 0, 0}, {10, 0, 0}, {5, -5, 1}, {5, 5, 1}, ""},
        {"a zero-length line", {0, 0, 0}, {10, 0, 0}, {3, 3, 0}, {3, 3, 0}, ""},
    };
    for (const Case& c : cases) {
        OwnerPtr<IGraphicsLine> a = IGraphicsLine::Create(c.a0, c.a1);
        OwnerPtr<IGraphicsLine> b = IGraphicsLine::Create(c.b0, c.b1);
        // No case expects this value, so a call that returns true without writing the point fails
        // the comparison.
        Vector3d point(-1, -1, -1);
        const bool meet = AngleUtility::CalIntersectPoint(a.get(), b.get(), point);
        // The point is read only when the lines meet; what it holds after a refusal is not
        // checked.
        EXPECT_EQ(meet ? Fmt(point) : "", c.point) << c.name;
    }
    Vector3d point;
    EXPECT_FALSE(AngleUtility::CalIntersectPoint(nullptr, IGraphicsLine::Create({0, 0, 0}, {1, 0, 0}).get(), point));
}

TEST(GraphicsNodeReference, ReferencesInAShapeKnowTheirKindAndKeepTheirNode) {
    OwnerPtr<IGraphicsElementShape> opShape = IGraphicsElementShape::Create();
    opShape->SetElementId(ElementId(3));
    opShape->AddChild(IGraphicsLine::Create({0, 0, 0}, {1, 0, 0}));
    // The group gives the shape a second level, so that paths of two indices can be tried. Its
    // children are added before it is moved into the shape, because opBody is empty afterwards.
    OwnerPtr<IGraphicsNodeGroup> opBody = IGraphicsNodeGroup::Create();
    opBody->AddChild(IGraphicsBRepFace::CreatePlanar({0, 0, 0}, {1, 0, 0}, {0, 0, 1}));
    opBody->AddChild(IGraphicsBRepEdge::Create(ILine3d::Create({0, 0, 0}, {0, 0, 1}).get()));
    opShape->AddChild(std::move(opBody));
    opShape->AddChild(IGraphicsText::Create({0, 0, 0}, L"A", 1));
    opShape->AddChild(IGraphicsPoint::Create({0, 0, 0}));
    opShape->AssignGraphicsNodeIds();

    struct Case {
        GraphicsNodePath path;
        int nodeKind;  // -1: no reference
        int nodeType;
        std::vector<int64_t> ids;  // what the indices name: the ids of the nodes passed
    };
    // An empty path is valid and names the shape itself, with no ids. The last three are refused:
    // the group has only children 0 and 1, a line has no children to step into, and an index may
    // not be negative.
    const Case cases[] = {
        {{0}, GNK_Curve, GNT_Line, {1}},
        {{1, 0}, GNK_Face, GNT_BRepFace, {2, 3}},
        {{1, 1}, GNK_Edge, GNT_BRepEdge, {2, 4}},
        {{1}, GNK_Element, GNT_NodeGroup, {2}},
        {{2}, GNK_Element, GNT_Text, {5}},
        {{3}, GNK_Point, GNT_Point, {6}},
        {{}, GNK_Element, GNT_ElementShape, {}},
        {{1, 2}, -1, 0, {}},
        {{0, 0}, -1, 0, {}},
        {{-1}, -1, 0, {}},
    };
    for (const Case& c : cases) {
        std::string name = "path";
        for (int i : c.path) name += " " + std::to_string(i);
        OwnerPtr<IGraphicsNodeReference> opReference = IGraphicsNodeReference::CreateInShape(*opShape, c.path);
        if (c.nodeKind < 0) {
            EXPECT_FALSE(opReference) << name;
            // There is no reference to look into here, so the checks below must be skipped.
            continue;
        }
        ASSERT_TRUE(opReference) << name;
        EXPECT_EQ(opReference->GetElementId(), ElementId(3)) << name;
        EXPECT_EQ(opReference->GetGraphicsNodeKind(), c.nodeKind) << name;
        EXPECT_EQ(opReference->GetGraphicsNodeReferenceType(), GNRT_Node) << name;
        std::vector<int64_t> ids;
        for (const GraphicsNodeId& id : opReference->GetGraphicsNodeIdPath()) ids.push_back(id.AsInt64());
        EXPECT_EQ(ids, c.ids) << name;
        EXPECT_TRUE(opReference->IsValid()) << name;
        // The node goes with copies, and outlives the shape it came from.
        OwnerPtr<IGraphicsNodeReference> opCopy = IGraphicsNodeReference::Create();
        // The clone is a temporary that dies at the end of this statement, so the copy must hold
        // on to the node without it.
        opCopy->Set(*opReference->Clone());
        ASSERT_NE(opCopy->GetUntransformedIntersectGraphicsNode(), nullptr) << name;
        EXPECT_EQ(opCopy->GetUntransformedIntersectGraphicsNode()->GetGraphicsNodeType(), c.nodeType) << name;
        EXPECT_TRUE(*opCopy == *opReference) << name;
    }
    opShape.Reset();

    OwnerPtr<IGraphicsElementShape> opLoose = IGraphicsElementShape::Create();  // belongs to no element
    opLoose->AddChild(IGraphicsLine::Create({0, 0, 0}, {1, 0, 0}));
    opLoose->AssignGraphicsNodeIds();
    EXPECT_FALSE(IGraphicsNodeReference::CreateInShape(*opLoose, {0}));
    // Nothing else changes between the two calls, so the element id alone decides whether a
    // reference is made.
    opLoose->SetElementId(ElementId(3));
    EXPECT_TRUE(IGraphicsNodeReference::CreateInShape(*opLoose, {0}));
}
