// Elements that draw graphics, per-view visibility, graphics styles, the selection and the
// work plane of views.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "common/FamilyFixtures.h"
#include "common/HostFolderTest.h"
#include "common/PointText.h"
#include "vexa/GraphicsElements.h"
#include "vexa/GraphicsSettingsElement.h"
#include "vexa/Testing.h"
#include "vexa/Ui.h"
#include "vexa/ZmModelViewUtil.h"

using namespace vexa;
using fixtures::Fmt;
using fixtures::Add;

namespace {

// A body of one upright face with one edge, a loose line and a label.
OwnerPtr<IGraphicsElementShape> SampleGraphics() {
    OwnerPtr<IGraphicsElementShape> opShape = IGraphicsElementShape::Create();
    OwnerPtr<IGraphicsNodeGroup> opBody = IGraphicsNodeGroup::Create();
    // The normal is the cross product of the two directions: (100 0 0) x (0 0 50) points along (0
    // -1 0), which the description of this face shows.
    opBody->AddChild(IGraphicsBRepFace::CreatePlanar({0, 0, 0}, {100, 0, 0}, {0, 0, 50}));
    opBody->AddChild(IGraphicsBRepEdge::Create(ILine3d::Create({0, 0, 0}, {100, 0, 0}).get()));
    // The direction (1 0 0) is where the surface parameters start, so the normal at {0, 0} is (1 0
    // 0), and 5 is the radius.
    opBody->AddChild(IGraphicsBRepFace::CreateCylindrical({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 5, 20));
    opShape->AddChild(std::move(opBody));
    OwnerPtr<IGraphicsLine> opLine = IGraphicsLine::Create({0, 10, 0}, {0, 60, 0});
    // The one piece with a style, so "style 42" may appear on a single line of the description.
    opLine->SetGraphicsStyleId(ElementId(42));
    opShape->AddChild(std::move(opLine));
    // Radius 3 turned by 1.5 radians about the z axis: the end point is (3 cos 1.5, 3 sin 1.5, 0),
    // about (0.212 2.992 0).
    opShape->AddChild(NewOwnerPtr<IGraphicsArc>(Vector3d(0, 0, 0), Vector3d(0, 0, 1), Vector3d(3, 0, 0), 1.5));
    opShape->AddChild(IGraphicsText::Create({1, 2, 3}, L"桌面", 2.5));
    return opShape;
}

// Every piece of a shape, one line each, depth first.
std::string Describe(const IGraphicsGroupBase& group, const std::string& indent = "") {
    std::string text;
    for (const IGraphicsNode* pNode : group.GetChildren()) {
        // A line starts with the node's type number. What follows depends on which of the queries
        // below gives a non-null pointer, so a node of another kind shows its number and style
        // alone.
        text += indent + std::to_string(pNode->GetGraphicsNodeType());
        if (pNode->GetGraphicsStyleId().IsValid()) text += " style " + std::to_string(pNode->GetGraphicsStyleId().AsInt64());
        // The normal is taken at surface parameters {0, 0}. A radius is added for faces that are
        // not planar, and std::to_string gives it six decimals, as in "r5.000000".
        if (const auto* pFace = pNode->QueryObject<IGraphicsBRepFace>())
            text += " " + Fmt(pFace->GetNormal({0, 0})) + (pFace->IsPlanar() ? "" : " r" + std::to_string(pFace->GetRadius()));
        if (const auto* pLine = pNode->QueryObject<IGraphicsLine>()) text += " " + Fmt(pLine->GetStartPoint()) + Fmt(pLine->GetEndPoint());
        if (const auto* pEdge = pNode->QueryObject<IGraphicsBRepEdge>()) text += " " + Fmt(pEdge->GetCurve()->GetEndPoint());
        if (const auto* pArc = pNode->QueryObject<IGraphicsArc>()) text += " " + Fmt(pArc->GetEndPoint());
        if (const auto* pText = pNode->QueryObject<IGraphicsText>()) text += " " + StringUtil::ToString(pText->GetText());
        text += "\n";
        // Comes after the line break, so the children follow their group's own line, indented by
        // two more spaces for each level.
        if (const auto* pGroup = pNode->QueryObject<IGraphicsGroupBase>()) text += Describe(*pGroup, indent + "  ");
    }
    return text;
}

class ElementGraphicsTest : public fixtures::HostFolderTest {
protected:
    void SetUp() override {
        HostFolderTest::SetUp();
        m_family = fixtures::CreateSampleFamily(L"graphics");
    }
    // The cast is unchecked, so pass only ids of views. It reads m_family.pDocument and therefore
    // cannot be used once SaveAndReopen has closed that document.
    IModelView* View(const ElementId& id) const { return static_cast<IModelView*>(m_family.pDocument->GetElement(id)); }
    // Saves the family under that name, closes it and opens the file; null when any step fails.
    // The model data as saved goes to pSavedXml when asked for.
    IDocument* SaveAndReopen(const std::wstring& name, std::string* pSavedXml = nullptr) {
        const std::wstring path = *m_folders / name;
        if (!fixtures::SaveFamily(m_family.pDocument, path)) return nullptr;
        // Has to be read between saving and closing: the document pointer is no longer usable
        // after CloseDocument.
        if (pSavedXml) *pSavedXml = m_family.pDocument->GetModelDataXml();
        IDocumentManager::Get()->CloseDocument(m_family.pDocument);
        // Cleared so that nothing reaches the closed document through the fixture. The reopened
        // one is only returned, not stored here, so callers have to look elements up in the
        // result; the ids in m_family remain usable for that.
        m_family.pDocument = nullptr;
        DocumentOpenError error;
        return IDocumentManager::Get()->OpenDocument(path, DocumentLoadOptions(), error, nullptr);
    }

    fixtures::SampleFamily m_family;
};

}  // namespace

TEST_F(ElementGraphicsTest, GraphicsCarryTheElementIdAndSurviveSaveAndOpen) {
    IDocument* pDoc = m_family.pDocument;
    OwnerPtr<IUserTransaction> opTransaction = IUserTransaction::Create(pDoc, L"add");
    IGenericElement* pTable = Add<IGenericElement>(pDoc, L"桌子");
    pTable->SetGraphics(SampleGraphics());
    ILinkDocumentElement* pLink = Add<ILinkDocumentElement>(pDoc, L"link");
    pLink->SetLinkedFilePath(L"/families/椅子.fmx");
    ILinkElementProxy* pProxy = Add<ILinkElementProxy>(pDoc, L"chair leg");
    pProxy->SetLinkDocumentElementId(pLink->GetElementId());
    OwnerPtr<IGraphicsElementShape> opLeg = IGraphicsElementShape::Create();
    opLeg->AddChild(IGraphicsLine::Create({0, 0, 0}, {0, 0, 400}));
    pProxy->SetGraphics(std::move(opLeg));
    // The two refer to each other: the proxy holds the link's id and the link lists the proxy as a
    // member. Each side is set by its own call, and both are checked below.
    pLink->AddMemberElementId(pProxy->GetElementId());
    View(m_family.plan)->SetElementVisibleByElementId(pTable->GetElementId(), false);
    View(m_family.plan)->SetReservedElementId(m_family.plane);
    ASSERT_TRUE(opTransaction->Commit());

    const IGraphicsElementShape* pShape = pTable->GetElementModelShape();
    ASSERT_NE(pShape, nullptr);
    // SampleGraphics gives the shape no element id, so the id found here was put on it when the
    // table took the graphics.
    EXPECT_EQ(pShape->GetElementId(), pTable->GetElementId());
    EXPECT_EQ(pLink->GetElementModelShape(), nullptr);
    EXPECT_EQ(pProxy->GetLinkDocumentElement(), pLink);
    const std::string described = Describe(*pShape);
    // The lines follow the order of SampleGraphics: the group (30) with its planar face (14), edge
    // (19) and cylindrical face (14), then the line (0), the arc (3) and the text (24). A changed
    // sample needs a changed string.
    EXPECT_EQ(described,
              "30\n  14 (0 -1 0)\n  19 (100 0 0)\n  14 (1 0 0) r5.000000\n0 style 42 (0 10 0)(0 60 0)\n"
              "3 (0.212212 2.99248 0)\n24 桌面\n");

    // The ids are copied out now, because the element pointers are gone once the document is
    // closed. The description is kept as text for the same reason.
    const ElementId table = pTable->GetElementId();
    const ElementId link = pLink->GetElementId();
    const ElementId proxy = pProxy->GetElementId();
    std::string xml;
    IDocument* pOpened = SaveAndReopen(L"graphics.fmx", &xml);
    ASSERT_NE(pOpened, nullptr);
    EXPECT_EQ(pOpened->GetModelDataXml(), xml);
    const IElement* pReadTable = pOpened->GetElement(table);
    ASSERT_TRUE(pReadTable && pReadTable->GetElementModelShape());
    EXPECT_EQ(Describe(*pReadTable->GetElementModelShape()), described);
    // Looked up in the opened document with a checked cast, since View() would go through the
    // cleared m_family.pDocument.
    const auto* pReadView = dynamic_cast<const IModelView*>(pOpened->GetElement(m_family.plan));
    ASSERT_NE(pReadView, nullptr);
    EXPECT_EQ(pReadView->GetInvisibleElementsSetByElementId(), std::set<ElementId>({table}));
    EXPECT_EQ(pReadView->GetReservedElementId(), m_family.plane);
    const auto* pReadLink = dynamic_cast<const ILinkDocumentElement*>(pOpened->GetElement(link));
    ASSERT_NE(pReadLink, nullptr);
    EXPECT_EQ(pReadLink->GetMemberElementIds(), std::vector<ElementId>({proxy}));
}

TEST_F(ElementGraphicsTest, AViewShowsWhatItDoesNotHideAndUndoBringsItBack) {
    IDocument* pDoc = m_family.pDocument;
    ElementId line;
    {
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(pDoc, L"add");
        OwnerPtr<IGraphicsElementShape> opShape = IGraphicsElementShape::Create();
        opShape->AddChild(IGraphicsLine::Create({0, 0, 0}, {1, 0, 0}));
        IGenericElement* pLine = Add<IGenericElement>(pDoc, L"line");
        pLine->SetGraphics(std::move(opShape));
        Add<IGenericElement>(pDoc, L"empty");  // draws nothing: never shown
        line = pLine->GetElementId();
        op->Commit();
    }
    // Takes an id and asks the view anew on each call, so the same lambda serves before and after
    // hiding, undo and redo. The lists are compared as vectors, so the order of the shapes counts
    // too.
    auto shown = [&](const ElementId& viewId) {
        std::vector<ElementId> ids;
        for (const IGraphicsElementShape* pShape : ZmModelViewUtil::GetVisibleGrepsInModelViewWithoutCroppedByViewPort(View(viewId)))
            ids.push_back(pShape->GetElementId());
        return ids;
    };
    // The sample's level and reference plane draw their traces.
    EXPECT_EQ(shown(m_family.plan), std::vector<ElementId>({m_family.level, m_family.plane, line}));
    // The first child is cast without a check, which relies on the reference plane drawing a line
    // as its first node.
    EXPECT_EQ(Fmt(static_cast<const IGraphicsLine*>(View(m_family.plan)->GetGraphicsElementShape(m_family.plane)->GetChildren()[0])->GetEndPoint()),
              "(0 1000 0)");
    EXPECT_NE(View(m_family.plan)->GetGraphicsElementShape(m_family.level), nullptr);

    {
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(pDoc, L"hide");
        EXPECT_TRUE(View(m_family.plan)->SetElementVisibleByElementId(line, false));
        // An invalid id is refused with false and leaves the set of hidden elements alone; after
        // the redo below that set holds the line and nothing else.
        EXPECT_FALSE(View(m_family.plan)->SetElementVisibleByElementId(ElementId(), false));
        op->Commit();
    }
    EXPECT_EQ(shown(m_family.plan), std::vector<ElementId>({m_family.level, m_family.plane}));
    EXPECT_EQ(shown(m_family.front), std::vector<ElementId>({m_family.level, m_family.plane, line})) << "other views are not touched";
    // Showing what is shown changes nothing, so it makes no undo step.
    const size_t steps = pDoc->GetUndoStepNames().size();
    {
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(pDoc, L"nothing");
        // The result is true although nothing changes: it tells that the element is valid to show,
        // not that the view was modified.
        EXPECT_TRUE(View(m_family.front)->SetElementVisibleByElementId(line, true));
        op->Commit();
    }
    EXPECT_EQ(pDoc->GetUndoStepNames().size(), steps);
    // Takes back the step "hide". This depends on the empty transaction above having left no step,
    // or that one would be undone instead and the line would stay hidden.
    ASSERT_TRUE(pDoc->Undo());
    EXPECT_EQ(shown(m_family.plan), std::vector<ElementId>({m_family.level, m_family.plane, line}));
    ASSERT_TRUE(pDoc->Redo());
    EXPECT_EQ(View(m_family.plan)->GetInvisibleElementsSetByElementId(), std::set<ElementId>({line}));
}

TEST_F(ElementGraphicsTest, CategoryStylesAreLookedUpByCategoryNameAndScope) {
    IDocument* pDoc = m_family.pDocument;
    EXPECT_FALSE(GraphicsSettingsElement::CategoryIdToGStyleId(pDoc, BuiltInCategoryUniIdentities::BICU_ANGLE_MEASURE_TOOL, 0, L"").IsValid())
        << "no settings yet";
    ElementId length;
    ElementId angle;
    ElementId hidden;
    {
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(pDoc, L"styles");
        length = Add<IGraphicsStyle>(pDoc, L"长度测量")->GetElementId();
        angle = Add<IGraphicsStyle>(pDoc, L"角度测量")->GetElementId();
        hidden = Add<IGraphicsStyle>(pDoc, L"隐藏线")->GetElementId();
        GraphicsSettingsElement* pSettings = Add<GraphicsSettingsElement>(pDoc, L"settings");
        // The empty sub-category stands for the category itself. The angle category gets two
        // entries, one under the empty name and one under 隐藏, and the second must not replace the
        // first.
        pSettings->SetStyleId(BuiltInCategoryUniIdentities::BICU_LENGTH_MEASURE_TOOL, L"", length);
        pSettings->SetStyleId(BuiltInCategoryUniIdentities::BICU_ANGLE_MEASURE_TOOL, L"", angle);
        pSettings->SetStyleId(BuiltInCategoryUniIdentities::BICU_ANGLE_MEASURE_TOOL, L"隐藏", hidden);
        op->Commit();
    }
    struct Case {
        const char* name;
        UniIdentity category;
        int scope;
        const wchar_t* subCategory;
        ElementId expected;
    };
    // A lookup has to match in full and does not fall back: the length category has a style, yet
    // asking it for 隐藏 gives an invalid id, and so does asking for it in scope 1.
    const Case cases[] = {
        {"length", BuiltInCategoryUniIdentities::BICU_LENGTH_MEASURE_TOOL, 0, L"", length},
        {"angle", BuiltInCategoryUniIdentities::BICU_ANGLE_MEASURE_TOOL, 0, L"", angle},
        {"sub-category", BuiltInCategoryUniIdentities::BICU_ANGLE_MEASURE_TOOL, 0, L"隐藏", hidden},
        {"unknown sub-category", BuiltInCategoryUniIdentities::BICU_LENGTH_MEASURE_TOOL, 0, L"隐藏", ElementId()},
        {"category without a style", BuiltInCategoryUniIdentities::BICU_WALL, 0, L"", ElementId()},
        {"another scope", BuiltInCategoryUniIdentities::BICU_LENGTH_MEASURE_TOOL, 1, L"", ElementId()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GraphicsSettingsElement::CategoryIdToGStyleId(pDoc, c.category, c.scope, c.subCategory), c.expected)
            << c.name;
    // Without a document the result is an invalid id, the same as for a style that is not found.
    EXPECT_FALSE(GraphicsSettingsElement::CategoryIdToGStyleId(nullptr, BuiltInCategoryUniIdentities::BICU_LENGTH_MEASURE_TOOL, 0, L"")
                     .IsValid());
}

TEST(Selection, IsASetOfReferencesInElementOrder) {
    // The selection is one object shared by the whole process, so the state is reset here and
    // again at the end to keep this test and others apart.
    Testing::ResetHostState();
    Selection* pSelection = Selection::Get();
    EXPECT_EQ(pSelection, ISelection::Get());
    const GraphicsNodeIdPath faceIds = {GraphicsNodeId(1), GraphicsNodeId(2)};
    IGraphicsNodeReference face(ElementId(5), faceIds, GNRT_Node, GNK_Face);
    IGraphicsNodeReference pickedFace(ElementId(5), faceIds, GNRT_Node, GNK_Face);
    // The picked point does not count when references are compared: this one equals face and is
    // refused as a duplicate.
    pickedFace.SetPickedPoint({1, 2, 3});
    const IGraphicsNodeReference empty;
    struct Case {
        const char* name;
        const IGraphicsNodeReference* pReference;  // null: the element 9 by id
        bool added;
    };
    // The cases build on one another, and the count goes 1, 2, 2, 3, 3. The whole of element 5 is
    // an entry besides its face, so the fourth case adds although 5 is already present through the
    // face.
    const Case cases[] = {
        {"element 9", nullptr, true},
        {"a face of 5", &face, true},
        {"the same face picked elsewhere", &pickedFace, false},
        {"the whole of 5", nullptr, true},
        {"an empty reference", &empty, false},
    };
    // Runs parallel to cases. An entry is read only where the case has no reference, which is 9
    // for the first case and 5 for the fourth; the others just keep the places aligned.
    const ElementId ids[] = {ElementId(9), ElementId(5), ElementId(5), ElementId(5), ElementId(5)};
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        const Case& c = cases[i];
        const int before = pSelection->GetCount();
        if (c.pReference) { EXPECT_EQ(pSelection->AddGraphicsNodeReference(*c.pReference), c.added) << c.name; }
        else pSelection->Add(ids[i]);
        EXPECT_EQ(pSelection->GetCount(), before + (c.added ? 1 : 0)) << c.name;
    }
    // Three entries give two ids, since the face and the whole of 5 share one. They come in id
    // order, although 9 was added first.
    EXPECT_EQ(pSelection->GetElementIds(), std::vector<ElementId>({ElementId(5), ElementId(9)}));
    // The whole element comes before its pieces.
    EXPECT_EQ((*pSelection->GetGraphicsNodeReferences().begin())->GetGraphicsNodeKind(), GNK_Element);
    EXPECT_EQ(pSelection->GetGraphicsNodeReferences().count(IGraphicsNodeReference::CreateGraphicsElementShapeReference(ElementId(9))), 1u);
    // Compared with the count before rather than with a fixed number, so the check does not depend
    // on what the reset leaves in the counter.
    const int clears = pSelection->GetClearCount();
    pSelection->Clear(nullptr);
    EXPECT_EQ(pSelection->GetCount(), 0);
    EXPECT_EQ(pSelection->GetClearCount(), clears + 1);
    Testing::ResetHostState();
}

TEST_F(ElementGraphicsTest, WorkPlanesOfTheViewKinds) {
    IDocument* pDoc = m_family.pDocument;
    // Declared outside the block because the table of cases uses it after the transaction has
    // ended.
    IModelView* pRaised = nullptr;
    {
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(pDoc, L"views");
        Level_Deprecated* pUpper = Add<Level_Deprecated>(pDoc, L"上层");
        pUpper->SetLevelHeight(3000);
        pRaised = fixtures::AddView(pDoc, L"上层", L"QDVI_BaseLevel", ModelViewKind_Plan);
        pRaised->SetWorkLevelId(pUpper->GetElementId());
        // Moves the view off the world origin, so that its work plane can be told from the default
        // one.
        View(m_family.front)->SetOrigin({0, -500, 0});
        op->Commit();
    }
    struct Case {
        const char* name;
        const IModelView* pView;
        const char* origin;
        const char* x;
        const char* z;
    };
    // A plan lies at the height of its work level, here 0 or 3000, with z upwards. The elevation
    // uses its own origin and looks along y. A view without a work level and a null view both give
    // the world axes at the origin.
    const Case cases[] = {
        {"plan at its level", View(m_family.plan), "(0 0 0)", "(1 0 0)", "(0 0 1)"},
        {"plan of a raised level", pRaised, "(0 0 3000)", "(1 0 0)", "(0 0 1)"},
        {"3D without a work level", View(m_family.view3d), "(0 0 0)", "(1 0 0)", "(0 0 1)"},
        {"front elevation: its own plane", View(m_family.front), "(0 -500 0)", "(1 0 0)", "(0 -1 0)"},
        {"no view", nullptr, "(0 0 0)", "(1 0 0)", "(0 0 1)"},
    };
    for (const Case& c : cases) {
        const Coordinate3d plane = ZmModelViewUtil::GetWorkPlaneCoordinate(c.pView);
        EXPECT_EQ(Fmt(plane.GetOrigin()), c.origin) << c.name;
        EXPECT_EQ(Fmt(plane.GetX()), c.x) << c.name;
        EXPECT_EQ(Fmt(plane.GetZ()), c.z) << c.name;
    }
}

namespace {

// A node the file format has no name for: left out when saved.
class UnsavedNode : public IGraphicsNode {
public:
    int GetGraphicsNodeType() const override { return 20; }
    OwnerPtr<IGraphicsNode> Clone() const override {
        OwnerPtr<IGraphicsNode> opCopy = NewOwnerPtr<UnsavedNode>();
        // The id has to be carried over by hand, as the new node starts without the one this node
        // has.
        opCopy->SetGraphicsNodeId(GetGraphicsNodeId());
        return opCopy;
    }
};

OwnerPtr<IGraphicsNode> WithId(OwnerPtr<IGraphicsNode> opNode, int64_t id) {
    // A negative id means that none is given, and the node is left for the shape to number.
    if (id >= 0) opNode->SetGraphicsNodeId(GraphicsNodeId(id));
    return opNode;
}

// The face is spanned by u and the z axis, so u decides its normal: (1 0 0) gives (0 -1 0), and (0
// 1 0) gives (1 0 0). The rebuild test tells its two faces apart by this.
OwnerPtr<IGraphicsNode> Face(const Vector3d& u, int64_t id = -1) {
    return WithId(OwnerPtr<IGraphicsNode>(IGraphicsBRepFace::CreatePlanar({0, 0, 0}, u, {0, 0, 1})), id);
}

OwnerPtr<IGraphicsNode> Segment(int64_t id = -1) {
    return WithId(OwnerPtr<IGraphicsNode>(IGraphicsLine::Create({0, 0, 0}, {1, 0, 0})), id);
}

// The ids of a shape's nodes, depth first.
std::string NodeIds(const IGraphicsGroupBase& group) {
    std::string text;
    for (const IGraphicsNode* pNode : group.GetChildren()) {
        // A blank separates neighbours, and a group's children follow its id in brackets: a group
        // 1 holding 2 and 3, then a node 4, gives "1 (2 3) 4".
        text += (text.empty() ? "" : " ") + std::to_string(pNode->GetGraphicsNodeId().AsInt64());
        if (const auto* pGroup = pNode->QueryObject<IGraphicsGroupBase>())
            text += " (" + NodeIds(*pGroup) + ")";
    }
    return text;
}

}  // namespace

TEST_F(ElementGraphicsTest, EveryNodeOfAnElementsGraphicsHasAnIdThatSaveAndOpenKeep) {
    struct Case {
        const char* name;
        // A function and not a shape, because SetGraphics takes the shape over and the table is
        // const; each call builds a new one.
        std::function<OwnerPtr<IGraphicsElementShape>()> shape;
        const char* ids;
        const char* idsOpened;  // after save and open
    };
    const Case cases[] = {
        {"no ids given: places in depth-first order",
         [] {
             // The group counts before its children: it takes 1, the face 2, the segment 3, the
             // text 4 and the point 5.
             OwnerPtr<IGraphicsElementShape> op = IGraphicsElementShape::Create();
             OwnerPtr<IGraphicsNodeGroup> opBody = IGraphicsNodeGroup::Create();
             opBody->AddChild(Face({1, 0, 0}));
             opBody->AddChild(Segment());
             op->AddChild(std::move(opBody));
             op->AddChild(IGraphicsText::Create({0, 0, 0}, L"t", 1));
             op->AddChild(IGraphicsPoint::Create({1, 2, 3}));
             return op;
         },
         "1 (2 3) 4 5", "1 (2 3) 4 5"},
        {"given ids kept, a place already given goes past the highest",
         [] {
             // The second node's place is 2, but the third was given that id, so the second gets
             // 11, one past the highest given id of 10. The fourth finds its place 4 free and
             // takes it.
             OwnerPtr<IGraphicsElementShape> op = IGraphicsElementShape::Create();
             op->AddChild(Face({1, 0, 0}, 10));
             op->AddChild(Segment());
             op->AddChild(Segment(2));
             op->AddChild(Segment());
             return op;
         },
         "10 11 2 4", "10 11 2 4"},
        {"a repeated id is given anew",
         [] {
             // The first node keeps 7. The second is treated as if it had no id and takes its
             // place, 2.
             OwnerPtr<IGraphicsElementShape> op = IGraphicsElementShape::Create();
             op->AddChild(Segment(7));
             op->AddChild(Segment(7));
             return op;
         },
         "7 2", "7 2"},
        {"a node the file leaves out does not shift the ids after it",
         [] {
             // The unsaved node takes 1. After opening, the two nodes left would be in places 1
             // and 2 but must still have the ids 2 and 3.
             OwnerPtr<IGraphicsElementShape> op = IGraphicsElementShape::Create();
             op->AddChild(NewOwnerPtr<UnsavedNode>());
             op->AddChild(Segment());
             op->AddChild(Face({1, 0, 0}));
             return op;
         },
         "1 2 3", "2 3"},
    };
    IDocument* pDoc = m_family.pDocument;
    std::vector<ElementId> ids;
    {
        OwnerPtr<IUserTransaction> opTransaction = IUserTransaction::Create(pDoc, L"add");
        for (const Case& c : cases) {
            IGenericElement* pElement = Add<IGenericElement>(pDoc, L"piece");
            pElement->SetGraphics(c.shape());
            ids.push_back(pElement->GetElementId());
            // Checked before the commit: the ids are there as soon as SetGraphics has returned.
            EXPECT_EQ(NodeIds(*pElement->GetElementModelShape()), c.ids) << c.name;
        }
        ASSERT_TRUE(opTransaction->Commit());
    }
    EXPECT_EQ(pDoc->GetModelDataXml().find("node=\"1\""), std::string::npos) << "ids in their places are not written";
    IDocument* pOpened = SaveAndReopen(L"ids.fmx");
    ASSERT_NE(pOpened, nullptr);
    for (size_t i = 0; i < ids.size(); ++i) {
        const IElement* pElement = pOpened->GetElement(ids[i]);
        ASSERT_TRUE(pElement && pElement->GetElementModelShape()) << cases[i].name;
        EXPECT_EQ(NodeIds(*pElement->GetElementModelShape()), cases[i].idsOpened) << cases[i].name;
    }
}

TEST_F(ElementGraphicsTest, AReferenceByIdKeepsItsFaceWhenTheBodyIsRebuiltInAnotherOrder) {
    IDocument* pDoc = m_family.pDocument;
    OwnerPtr<IUserTransaction> opTransaction = IUserTransaction::Create(pDoc, L"body");
    IGenericElement* pBody = Add<IGenericElement>(pDoc, L"body");
    // Replaces the whole shape of the body. The ids stay with the geometry, 10 with normal (0 -1
    // 0) and 11 with normal (1 0 0), and turned changes only which face comes first.
    auto build = [&](bool turned) {
        OwnerPtr<IGraphicsElementShape> op = IGraphicsElementShape::Create();
        if (turned) {
            op->AddChild(Face({0, 1, 0}, 11));
            op->AddChild(Face({1, 0, 0}, 10));
        } else {
            op->AddChild(Face({1, 0, 0}, 10));
            op->AddChild(Face({0, 1, 0}, 11));
        }
        pBody->SetGraphics(std::move(op));
    };
    build(false);
    // The index path {1} means the second child, counted from 0. The reference turns it into the
    // path of ids, here 11, and that is what it goes by afterwards.
    OwnerPtr<IGraphicsNodeReference> opByIndex = IGraphicsNodeReference::CreateInShape(*pBody->GetElementModelShape(), {1});
    ASSERT_TRUE(opByIndex);
    EXPECT_EQ(opByIndex->GetGraphicsNodeIdPath(), GraphicsNodeIdPath({GraphicsNodeId(11)}));
    // A missing node gives "none" instead of a null access, so a lost face shows up as a failed
    // comparison.
    const auto normalOf = [](const IGraphicsNode* pNode) {
        const auto* pFace = pNode ? pNode->QueryObject<IGraphicsBRepFace>() : nullptr;
        return pFace ? Fmt(pFace->GetNormal({0, 0})) : std::string("none");
    };
    // Kept as text, since the next build replaces the shape that the node belongs to.
    const std::string normal = normalOf(opByIndex->GetUntransformedIntersectGraphicsNode());
    EXPECT_EQ(normal, "(1 0 0)");

    build(true);
    // Fetched again after the second build; the shape from before has been replaced.
    const IGraphicsElementShape& rebuilt = *pBody->GetElementModelShape();
    EXPECT_EQ(normalOf(opByIndex->FindGraphicsNode(rebuilt)), normal) << "the id finds the face it named";
    EXPECT_NE(normalOf(rebuilt.GetNodeAt({1})), normal) << "the index now lands on the other face";
    OwnerPtr<IGraphicsNodeReference> opAgain =
        IGraphicsNodeReference::CreateInShapeByIds(rebuilt, opByIndex->GetGraphicsNodeIdPath());
    ASSERT_TRUE(opAgain);
    // A reference made from an index and one made from ids are equal when they name the same node
    // of the same element.
    EXPECT_TRUE(*opAgain == *opByIndex);
    EXPECT_EQ(normalOf(opAgain->GetUntransformedIntersectGraphicsNode()), normal);

    // The node id 11 does exist in the shape, so the null result can come only from the different
    // element id.
    IGraphicsNodeReference otherElements(ElementId(pBody->GetElementId().AsInt64() + 100), {GraphicsNodeId(11)});
    EXPECT_EQ(otherElements.FindGraphicsNode(rebuilt), nullptr) << "a shape of another element";
    EXPECT_FALSE(IGraphicsNodeReference::CreateInShapeByIds(rebuilt, {GraphicsNodeId(12)})) << "an id it does not have";
    opTransaction->Rollback();
}
