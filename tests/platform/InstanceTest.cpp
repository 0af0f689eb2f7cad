// Instances of a loaded family: creation by one point and by the utilities, their plane, saving,
// reopening and undo, and the graphics drawn from the family's model data at the type's values.
#include <gtest/gtest.h>

#include <cmath>

#include "common/HostFolderTest.h"
#include "common/SolverFixture.h"
#include "tfam/FamilyTemplates.h"
#include "tfam/Sketch.h"
#include "vexa/DocumentManager.h"
#include "vexa/FamilyUtils.h"
#include "vexa/GraphicsNodeUtils.h"
#include "vexa/Instance.h"
#include "vexa/Testing.h"

using namespace vexa;
using fixtures::Add;

namespace {

// Passed to every load here. It matters when the family is already in the document, as in the
// reload test: the load goes on and parameter values are overwritten.
struct KeepExisting : IFamilyLoadOptions {
    bool OnFamilyFound(const IFamily*, FamilyFoundStrategy& strategy) const override {
        strategy = FamilyFoundStrategy::OverwriteParameterValues;
        return true;
    }
};

// The ends of every line the shape draws, in depth-first order.
std::vector<std::pair<Vector3d, Vector3d>> Lines(const IGraphicsElementShape* pShape) {
    std::vector<std::pair<Vector3d, Vector3d>> lines;
    // A missing shape counts as no lines, so a test fails on the count and does not crash.
    if (!pShape) return lines;
    // Curve nodes come first, then line nodes, each kind in the order CollectNodesOf gives. Only
    // the two ends are kept, whatever the curve does between them.
    for (const IGraphicsCurve3d* pCurve : pShape->CollectNodesOf<IGraphicsCurve3d>())
        if (pCurve->GetCurve()) lines.emplace_back(pCurve->GetCurve()->GetStartPoint(), pCurve->GetCurve()->GetEndPoint());
    for (const IGraphicsLine* pLine : pShape->CollectNodesOf<IGraphicsLine>())
        lines.emplace_back(pLine->GetStartPoint(), pLine->GetEndPoint());
    return lines;
}

// The first line where two texts differ; empty when they are equal.
std::string FirstDifference(const std::string& a, const std::string& b) {
    size_t start = 0;
    // Both texts are walked line by line with one start index. That works because the loop goes on
    // only while all earlier lines are equal, so both texts have the same offset. Comparing whole
    // documents this way keeps a failure message down to one pair of lines.
    while (true) {
        const size_t ea = a.find('\n', start);
        const size_t eb = b.find('\n', start);
        const std::string la = a.substr(start, ea == std::string::npos ? std::string::npos : ea - start);
        const std::string lb = b.substr(start, eb == std::string::npos ? std::string::npos : eb - start);
        if (la != lb) return la + "\n  vs\n" + lb;
        // Reached with equal lines when at least one text has ended. "a\nb" against "a\nb\n" gets
        // here on the line b: the first has no further newline, the second has one, so the result
        // is "lengths differ".
        if (ea == std::string::npos || eb == std::string::npos) return ea == eb ? "" : "lengths differ";
        start = ea + 1;
    }
}

// The limit is on the distance between the points, not on each coordinate.
bool Near(const Vector3d& a, const Vector3d& b) { return (a - b).Length() < 1e-6; }

std::string Text(const Vector3d& p) {
    return "(" + std::to_string(p.X()) + ", " + std::to_string(p.Y()) + ", " + std::to_string(p.Z()) + ")";
}

class InstanceTest : public fixtures::HostFolderTest {
protected:
    void SetUp() override {
        ResetHost();
        // The family file is written, and its document closed, before the host document is made;
        // the load below reads that file.
        m_seatPath = SaveSeat(L"seat");
        m_host = fixtures::CreateSampleFamily(L"host");
        m_pDocument = m_host.pDocument;
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pDocument, L"load");
        std::wstring error;
        LoadFamilyInfos infos;
        infos.filePath = m_seatPath;
        m_pFamily = FamilyUtils::LoadFamily(m_pDocument, infos, error, KeepExisting());
        // A fatal failure here keeps the test body from running, so the tests can use m_pFamily
        // without a check.
        ASSERT_NE(m_pFamily, nullptr) << StringUtil::ToString(error);
        op->Commit();
    }

    /*! A family whose one model line runs between two planes that a width dimension holds apart:
        two types, "窄" 800 and "宽" 1600 wide. */
    std::wstring SaveSeat(const std::wstring& name) {
        IDocument* pDocument = IDocumentManager::Get()->CreateFamilyDocument(name, BuiltInCategoryUniIdentities::BICU_POINT_FAMILY);
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(pDocument, L"create");
        Level_Deprecated* pLevel = Add<Level_Deprecated>(pDocument, L"参照标高");
        const fixtures::ParametricFamily f = fixtures::AddParametricFixture(pDocument);
        fixtures::AddSnappedLine(pDocument, f, pLevel->GetElementId());
        tfam::FamFamilyManager* pManager = tfam::FamFamilyManager::GetFamilyManagerFW(pDocument);
        // The document already has one type, which becomes the narrow one; only the wide type is
        // added.
        pManager->GetFamilyTypes().front()->SetName(L"窄");
        pManager->SetParameterValueAsDouble(pManager->GetParameterDefinition(L"宽度"), 800);
        FamilyType* pWide = pManager->AddNewType(L"宽");
        // SetParameterValueAsDouble names no type and writes to the current one. Without this
        // switch, 1600 would replace the 800 of the narrow type.
        pManager->SetCurrentFamilyType(pWide);
        pManager->SetParameterValueAsDouble(pManager->GetParameterDefinition(L"宽度"), 1600);
        // Makes the narrow type current again, so that is the state the file is saved in.
        pManager->SetCurrentType(L"窄");
        op->Commit();
        const std::wstring path = Path(name + L".fmx");
        EXPECT_TRUE(fixtures::SaveFamily(pDocument, path));
        IDocumentManager::Get()->CloseDocument(pDocument);
        return path;
    }

    // An invalid plane id places the instance without a host. Each success is committed as a
    // transaction of its own and so is one undo step; on failure nothing is committed and the
    // result is null.
    IInstance* Place(const std::wstring& type, const ElementId& planeId, const Vector3d& point,
                     const Coordinate3d& cs = Coordinate3d(), double angle = 0) {
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pDocument, L"place");
        IInstance* pInstance = CreateInstanceUtility::CreateInstanceByOnePoint(
            m_pDocument, planeId, cs, point, m_pFamily->GetElementId(), type, ElementId::InvalidID, angle, true, 0, true, true);
        if (pInstance) op->Commit();
        return pInstance;
    }

    IReferencePlane* AddPlane(const Vector3d& origin, const Vector3d& normal) {
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pDocument, L"plane");
        IReferencePlane* pPlane = Add<IReferencePlane>(m_pDocument, L"p");
        pPlane->SetOrigin(origin);
        pPlane->SetNormal(normal);
        // The direction has to lie in the plane, so it is the cross product of Z and the normal: a
        // normal of (1, 0, 0) gives (0, 1, 0). For a normal along Z that product is zero, and X is
        // used in its place.
        pPlane->SetDirection(Vector3d(0, 0, 1).Cross(normal).IsZero() ? Vector3d(1, 0, 0) : Vector3d(0, 0, 1).Cross(normal));
        op->Commit();
        return pPlane;
    }

    std::wstring m_seatPath;
    fixtures::SampleFamily m_host;
    // The same document as m_host.pDocument, kept for short access. Once a test closes it, this
    // pointer and m_pFamily must not be used.
    IDocument* m_pDocument = nullptr;
    IFamily* m_pFamily = nullptr;
};

}  // namespace

TEST_F(InstanceTest, OnePointInputsMakeInstancesOnTheirHostOrRefuse) {
    struct Case {
        const char* name;
        // When false, the id of a type element is passed as the family, so the id exists but is of
        // the wrong kind.
        bool knownFamily;
        const wchar_t* type;
        int host;  // 0 none, 1 the level, 2 the reference plane, 3 a missing id, 4 a type element
        bool withPosition;
        bool created;
        Vector3d location;
        bool onPlane;
    };
    // The height of 25 keeps the point off the level, which shows that an instance hosted there
    // stays at the given point and is not dropped onto its host.
    const Vector3d p(300, 40, 25);
    const Case cases[] = {
        {"no host at the point", true, L"窄", 0, true, true, p, false},
        {"no host, no point: the origin", true, L"宽", 0, false, true, Vector3d(), false},
        {"on the level at the point", true, L"窄", 1, true, true, p, true},
        {"on the plane, no point: the origin projected", true, L"窄", 2, false, true, Vector3d(), true},
        {"unknown family", false, L"窄", 0, true, false, Vector3d(), false},
        {"unknown type", true, L"无此类型", 0, true, false, Vector3d(), false},
        {"missing host", true, L"窄", 3, true, false, Vector3d(), false},
        {"host that is no plane nor instance", true, L"窄", 4, true, false, Vector3d(), false},
    };
    for (const Case& c : cases) {
        // The order must match the numbers described at Case::host, which index this array.
        const ElementId hosts[] = {ElementId::InvalidID, m_host.level, m_host.plane, ElementId(99999), m_host.type};
        const size_t before = m_pDocument->GetElementCount();
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pDocument, L"one point");
        // The input object is made even for a bad host, family or type; the refusal comes from
        // CreateByOnePoint, which returns null.
        OwnerPtr<IOnePointInstanceInput> opInput = IOnePointInstanceInput::Create(
            m_pDocument, hosts[c.host], c.knownFamily ? m_pFamily->GetElementId() : m_host.type, c.type);
        ASSERT_TRUE(opInput) << c.name;
        if (c.withPosition) opInput->SetPosition(p);
        IInstance* pInstance = IInstance::CreateByOnePoint(opInput.get(), true, true);
        EXPECT_EQ(pInstance != nullptr, c.created) << c.name;
        if (pInstance) {
            EXPECT_TRUE(Near(pInstance->GetLocation()->GetPoint(0), c.location)) << c.name << " " << Text(pInstance->GetPosition());
            EXPECT_EQ(pInstance->GetFamilyTypeName(), c.type) << c.name;
            EXPECT_EQ(pInstance->GetHostElementId(), hosts[c.host]) << c.name;
            EXPECT_EQ(pInstance->GetPlaneAssociation() != nullptr, c.onPlane) << c.name;
            // Without a plane the lookup gives a default ElementId, even though the instance
            // exists.
            EXPECT_EQ(IElementPosition::GetAssociatedPlaneId(pInstance), c.onPlane ? hosts[c.host] : ElementId()) << c.name;
            EXPECT_EQ(pInstance->GetCategoryUid(), BuiltInCategoryUniIdentities::BICU_POINT_FAMILY) << c.name;
        }
        // Undoes the case whether or not it made an instance, so each case starts from the same
        // document and the element count must be back at its earlier value. pInstance is not used
        // after this.
        op->Rollback();
        EXPECT_EQ(m_pDocument->GetElementCount(), before) << c.name;
    }
}

TEST_F(InstanceTest, InstancesSurviveSaveReopenAndUndo) {
    // Only the id is kept, because it is compared again after the document has been closed and
    // reopened.
    const ElementId planeId = AddPlane(Vector3d(0, 0, 100), Vector3d(0, 0, 1))->GetElementId();
    // Taken after the plane is committed, so undoing the two placements leads back to exactly this
    // text.
    const std::string empty = m_pDocument->GetModelDataXml();
    // The point is 50 above the plane at 100, and the instance is turned a quarter. Both facts are
    // checked after the reopening.
    ASSERT_NE(Place(L"窄", planeId, Vector3d(10, 20, 150), Coordinate3d(), Constants::MATH_PI / 2), nullptr);
    ASSERT_NE(Place(L"宽", ElementId::InvalidID, Vector3d(-500, 0, 0)), nullptr);
    const std::string placed = m_pDocument->GetModelDataXml();
    InstanceType* pNarrow = m_pFamily->FindInstanceTypeByName(L"窄");
    ASSERT_EQ(pNarrow->GetInstances().size(), 1u);
    EXPECT_EQ(m_pFamily->GetFamilyTypeByName(L"宽")->GetInstances().size(), 1u);

    // The latest placement goes first: one undo leaves the narrow instance, the second leaves
    // none.
    ASSERT_TRUE(m_pDocument->Undo());
    EXPECT_EQ(m_pDocument->GetElementsOf<IInstance>().size(), 1u);
    ASSERT_TRUE(m_pDocument->Undo());
    EXPECT_EQ(FirstDifference(m_pDocument->GetModelDataXml(), empty), "");
    // Both placements must be back before the save, since the reopened document is expected to
    // hold two instances.
    ASSERT_TRUE(m_pDocument->Redo());
    ASSERT_TRUE(m_pDocument->Redo());
    EXPECT_EQ(FirstDifference(m_pDocument->GetModelDataXml(), placed), "");

    ASSERT_TRUE(fixtures::SaveFamily(m_pDocument, Path(L"host.fmx")));
    // Saving adds the kinds every family document must have.
    const std::string saved = m_pDocument->GetModelDataXml();
    // Past this point only ids and texts taken earlier are used; the element and family pointers
    // belong to the closed document.
    IDocumentManager::Get()->CloseDocument(m_pDocument);
    DocumentOpenError error;
    IDocument* pAgain = IDocumentManager::Get()->OpenDocument(Path(L"host.fmx"), DocumentLoadOptions(), error, nullptr);
    ASSERT_NE(pAgain, nullptr);
    EXPECT_EQ(FirstDifference(pAgain->GetModelDataXml(), saved), "");
    const std::vector<IInstance*> instances = pAgain->GetElementsOf<IInstance>();
    ASSERT_EQ(instances.size(), 2u);
    // The order is that of placement: index 0 is the narrow instance on the plane, index 1 the
    // wide one without a host. The offset is 150 - 100 = 50, and a quarter turn about Z takes the
    // X axis to (0, 1, 0).
    EXPECT_EQ(instances[0]->GetAssociatedPlaneId(), planeId);
    EXPECT_DOUBLE_EQ(instances[0]->GetOffset(), 50);
    EXPECT_TRUE(Near(instances[0]->GetCoordinateSystem().GetX(), Vector3d(0, 1, 0)));
    // The reopened family still draws its types from the model data it was loaded with.
    EXPECT_EQ(Lines(instances[1]->GetElementModelShape()).size(), 1u);
}

TEST_F(InstanceTest, EachTypeDrawsItsSolvedModelAndATypeEditRedrawsItsInstances) {
    IInstance* pNarrow = Place(L"窄", ElementId::InvalidID, Vector3d(1000, 0, 0), Coordinate3d(), Constants::MATH_PI / 2);
    IInstance* pWide = Place(L"宽", ElementId::InvalidID, Vector3d());
    ASSERT_TRUE(pNarrow && pWide);
    struct Case {
        const char* name;
        IInstance* pInstance;
        // Base points are in the family's own coordinates, world points have the instance's
        // position applied. For the narrow type, (-400, 0, 0) turned a quarter is (0, -400, 0),
        // and moved by 1000 along X it is (1000, -400, 0).
        Vector3d baseStart, baseEnd, worldStart, worldEnd;
        // Whether the position changes nothing: true for the wide instance, which sits at the
        // origin without a turn.
        bool identity;
    };
    const auto check = [](const Case& c) {
        const auto base = Lines(c.pInstance->GetBaseGraphicsElementShape());
        const auto world = Lines(c.pInstance->GetElementModelShape());
        // The ends are read by index below, so a wrong count has to stop here. It leaves only this
        // lambda; the loop goes on with the next case.
        ASSERT_EQ(base.size(), 1u) << c.name;
        ASSERT_EQ(world.size(), 1u) << c.name;
        EXPECT_TRUE(Near(base[0].first, c.baseStart) && Near(base[0].second, c.baseEnd))
            << c.name << " " << Text(base[0].first) << " " << Text(base[0].second);
        EXPECT_TRUE(Near(world[0].first, c.worldStart) && Near(world[0].second, c.worldEnd))
            << c.name << " " << Text(world[0].first) << " " << Text(world[0].second);
        EXPECT_EQ(c.pInstance->GetElementPosition()->GetTransformMatrix().IsIdentity(), c.identity) << c.name;
        EXPECT_EQ(c.pInstance->GetElementModelShape()->GetElementId(), c.pInstance->GetElementId()) << c.name;
    };
    // Used again after the undo, so the same two instance objects must live through the edit and
    // its undo.
    const Case before[] = {
        {"narrow, turned and moved", pNarrow, {-400, 0, 0}, {400, 0, 0}, {1000, -400, 0}, {1000, 400, 0}, false},
        {"wide, at the origin", pWide, {-800, 0, 0}, {800, 0, 0}, {-800, 0, 0}, {800, 0, 0}, true},
    };
    for (const Case& c : before) check(c);
    // Read after both types have been drawn, so that later builds can be counted from here.
    const int builds = FamilyTypeGraphics::GetBuildCount();
    pNarrow->GetElementModelShape();
    EXPECT_EQ(FamilyTypeGraphics::GetBuildCount(), builds) << "an unchanged type is not solved again";

    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pDocument, L"edit type");
    // The value is given as text. A width of 1000 puts the ends at -500 and 500 around the
    // family's origin.
    m_pFamily->GetFamilyTypeByName(L"窄")->SetFamilyParameter(L"宽度", L"1000");
    op->Commit();
    const Case after[] = {
        {"narrow after the edit", pNarrow, {-500, 0, 0}, {500, 0, 0}, {1000, -500, 0}, {1000, 500, 0}, false},
        {"wide, untouched by the edit", pWide, {-800, 0, 0}, {800, 0, 0}, {-800, 0, 0}, {800, 0, 0}, true},
    };
    for (const Case& c : after) check(c);
    // Compared after both instances have been drawn again; a rebuild of the wide type would make
    // the difference 2.
    EXPECT_EQ(FamilyTypeGraphics::GetBuildCount(), builds + 1) << "only the edited type is solved again";
    // Takes back the type edit alone, as the placements were committed before it. The narrow line
    // must be 800 long again.
    ASSERT_TRUE(m_pDocument->Undo());
    for (const Case& c : before) check(c);
}

TEST_F(InstanceTest, AnInstanceKeepsItsOffsetFromItsPlane) {
    IReferencePlane* pPlane = AddPlane(Vector3d(100, 0, 0), Vector3d(1, 0, 0));
    IReferencePlane* pOther = AddPlane(Vector3d(500, 0, 0), Vector3d(1, 0, 0));
    IInstance* pInstance = Place(L"窄", pPlane->GetElementId(), Vector3d(150, 20, 0));
    ASSERT_NE(pInstance, nullptr);
    // The offset is measured along the plane's normal: 150 - 100 = 50 in X.
    EXPECT_DOUBLE_EQ(pInstance->GetOffset(), 50);
    struct Case {
        const char* name;
        IElement* pMoved;  // moved by the vector, or (null) the instance takes the other plane
        Vector3d vector;
        Vector3d expected;
    };
    // The moves add up on one instance, so the order matters. The plane goes from 100 to 130 and
    // carries the instance to 130 + 50 = 180; moving the plane along Z changes nothing; a move
    // within the plane stays, giving Y = 30; a move off it is undone by the kept offset; the plane
    // at 500 then gives 500 + 50 = 550.
    const Case cases[] = {
        {"the plane moves along its normal", pPlane, {30, 0, 0}, {180, 20, 0}},
        {"the plane moves in itself", pPlane, {0, 0, 70}, {180, 20, 0}},
        {"the instance moves in its plane", pInstance, {0, 10, 0}, {180, 30, 0}},
        {"the instance moves off its plane and comes back", pInstance, {40, 0, 0}, {180, 30, 0}},
        {"a new plane takes it to its offset", nullptr, {}, {550, 30, 0}},
        {"the old plane no longer carries it", pPlane, {-100, 0, 0}, {550, 30, 0}},
    };
    for (const Case& c : cases) {
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pDocument, L"move");
        std::wstring error;
        if (c.pMoved)
            EXPECT_TRUE(MoveUtils::MoveElement(c.pMoved, c.vector, &error)) << c.name << " " << StringUtil::ToString(error);
        else
            EXPECT_TRUE(pInstance->GetPlaneAssociation()->SetAssociatedPlaneId(pOther->GetElementId())) << c.name;
        // The position is read only after the commit; in the case that moves the instance off its
        // plane, that is where it must be back at 180.
        ASSERT_TRUE(op->Commit()) << c.name;
        EXPECT_TRUE(Near(pInstance->GetPosition(), c.expected)) << c.name << " " << Text(pInstance->GetPosition());
    }
    EXPECT_FALSE(pInstance->GetPlaneAssociation()->SetAssociatedPlaneId(m_host.type)) << "a type is no plane";
}

TEST_F(InstanceTest, ASingleAssociatedPlanePutsTheInstanceOnItAndShowsItInItsParameters) {
    IReferencePlane* pPlane = AddPlane(Vector3d(0, 0, 800), Vector3d(0, 0, 1));
    IInstance* pInstance = Place(L"窄", m_host.level, Vector3d(150, 20, 0));
    ASSERT_NE(pInstance, nullptr);
    EXPECT_FALSE(pInstance->HasRelatedPlane()) << "a level is no related plane";
    // The ids of the two instance parameters through which the plane and the offset are read as
    // text below.
    const UniIdentity planeUid = GetParamDef_AssociatedPlaneBuiltInParameter();
    const UniIdentity offsetUid = GetParamDef_BottomOffsetBuiltInParameter();
    struct Refusal {
        const char* name;
        const IElement* pElement;
        ElementId planeId;
        double offset;
    };
    // Each row spoils one argument and keeps the others good: a null element, an element that is
    // no instance, an id that is no plane, an offset that is not a number.
    const Refusal refusals[] = {
        {"no element", nullptr, pPlane->GetElementId(), 0},
        {"no instance", pPlane, pPlane->GetElementId(), 0},
        {"no plane", pInstance, m_host.type, 0},
        {"no number", pInstance, pPlane->GetElementId(), std::nan("")},
    };
    for (const Refusal& r : refusals)
        EXPECT_FALSE(IPositionSingleAssociatedPlane::CreateSingleAssociatedPlane(r.pElement, r.planeId, r.offset,
                                                                                 planeUid, offsetUid))
            << r.name;

    {
        // Each transaction has a block of its own, so it is gone before the checks and before the
        // next one is opened.
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pDocument, L"attach");
        OwnerPtr<IPositionSingleAssociatedPlane> opPosition = IPositionSingleAssociatedPlane::CreateSingleAssociatedPlane(
            pInstance, pPlane->GetElementId(), 25, planeUid, offsetUid);
        ASSERT_TRUE(opPosition);
        // Set before the position is handed over. The two parameter texts are read from the
        // instance afterwards.
        opPosition->SetIsParameterShown(true);
        // Ownership passes to the association here, so opPosition must not be used again.
        ASSERT_TRUE(pInstance->GetPlaneAssociation()->SetPositionSingleAssociatedPlane(std::move(opPosition)));
        ASSERT_TRUE(op->Commit());
    }
    // Only the height changes: the plane at 800 plus the offset of 25 gives 825, while X and Y
    // keep the placed values.
    EXPECT_TRUE(Near(pInstance->GetPosition(), {150, 20, 825}));
    EXPECT_TRUE(pInstance->HasRelatedPlane());
    EXPECT_EQ(pInstance->GetHostElementId(), pPlane->GetElementId());
    // The plane parameter holds the element id written as a decimal number, not a name.
    EXPECT_EQ(pInstance->GetInstanceValueText(planeUid), std::to_wstring(pPlane->GetElementId().AsInt64()));
    EXPECT_EQ(pInstance->GetInstanceValueText(offsetUid), L"25");
    {
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pDocument, L"move");
        ASSERT_TRUE(MoveUtils::MoveElement(pPlane, {0, 0, 100}, nullptr));
        ASSERT_TRUE(op->Commit());
    }
    // The plane is now at 900, and the offset of 25 is kept.
    EXPECT_TRUE(Near(pInstance->GetPosition(), {150, 20, 925})) << "it follows the plane";

    {
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pDocument, L"remove");
        // Removing the plane does not move the instance. It is tied to a level again, and its
        // height is restated as an offset from there, so 25 above the plane becomes 925.
        ASSERT_TRUE(pInstance->RemoveRelatedPlane());
        ASSERT_TRUE(op->Commit());
    }
    EXPECT_FALSE(pInstance->HasRelatedPlane());
    EXPECT_EQ(pInstance->GetAssociatedPlaneId(), m_host.level) << "hosted by the lowest level";
    EXPECT_EQ(pInstance->GetHostElementId(), m_host.level);
    EXPECT_EQ(pInstance->GetInstanceValueText(offsetUid), L"925");
    {
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pDocument, L"move");
        // A large move of the former plane shows that no link is left; a remaining one would take
        // the instance down by 500.
        ASSERT_TRUE(MoveUtils::MoveElement(pPlane, {0, 0, -500}, nullptr));
        ASSERT_TRUE(op->Commit());
    }
    EXPECT_TRUE(Near(pInstance->GetPosition(), {150, 20, 925})) << "the plane no longer carries it";
    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pDocument, L"again");
    // A second removal is refused, since a level does not count as a related plane.
    EXPECT_FALSE(pInstance->RemoveRelatedPlane());
}

TEST(GraphicsBoxTest, TheBoxCoversEveryKindOfNodeBelowAShape) {
    OwnerPtr<IGraphicsElementShape> opShape = IGraphicsElementShape::Create();
    // A shape without children and a null shape both give an empty box, not a box at the origin.
    EXPECT_TRUE(GraphicsNodeUtils::GetBox(opShape.get()).IsEmpty());
    EXPECT_TRUE(GraphicsNodeUtils::GetBox(nullptr).IsEmpty());
    opShape->AddChild(IGraphicsLine::Create({0, 0, 0}, {100, 0, 0}));
    // The arc and the face sit one level deeper than the line, so the box has to go down into
    // groups to find them.
    OwnerPtr<IGraphicsNodeGroup> opGroup = IGraphicsNodeGroup::Create();
    opGroup->AddChild(NewOwnerPtr<IGraphicsArc>(Vector3d(0, 0, 50), Vector3d(0, 0, 1), Vector3d(30, 0, 50), Constants::MATH_2PI));
    opGroup->AddChild(IGraphicsBRepFace::CreatePlanar({0, 0, -20}, {0, 40, 0}, {0, 0, 10}));
    opShape->AddChild(std::move(opGroup));
    // Each node sets some of the limits. The line gives X = 100; the full circle of radius 30 at
    // height 50 gives X = -30, Y = -30 and Z = 50; the face gives Y = 40 and Z = -20. Leaving out
    // one of them would change a corner.
    const Box3d box = GraphicsNodeUtils::GetBox(opShape.get());
    EXPECT_TRUE(Near(box.GetMinPoint(), {-30, -30, -20})) << Text(box.GetMinPoint());
    EXPECT_TRUE(Near(box.GetMaxPoint(), {100, 40, 50})) << Text(box.GetMaxPoint());
}

TEST_F(InstanceTest, AReloadReplacesTheModelDataAndTheInstancesFollow) {
    IInstance* pInstance = Place(L"窄", ElementId::InvalidID, Vector3d());
    ASSERT_NE(pInstance, nullptr);
    const auto* pRecord = m_pFamily->QueryObject<FamilyConfigElement>();
    // A copy, because the record itself changes with the reload and is compared with this text
    // twice.
    const std::string loaded = pRecord->GetModelData();
    EXPECT_FALSE(loaded.empty());
    EXPECT_EQ(m_pFamily->GetCategoryUid(), BuiltInCategoryUniIdentities::BICU_POINT_FAMILY);

    // The family file changes: its line is gone.
    DocumentOpenError error;
    IDocument* pSeat = IDocumentManager::Get()->OpenDocument(m_seatPath, DocumentLoadOptions(), error, nullptr);
    ASSERT_NE(pSeat, nullptr);
    OwnerPtr<IUserTransaction> opEdit = IUserTransaction::Create(pSeat, L"remove line");
    // The line is removed in the family's own document; the host sees it only once the file is
    // saved to the same path and loaded again.
    ASSERT_TRUE(pSeat->DeleteElement(pSeat->GetFirstElementOf<IModelLine>()->GetElementId()));
    opEdit->Commit();
    ASSERT_TRUE(fixtures::SaveFamily(pSeat, m_seatPath));
    IDocumentManager::Get()->CloseDocument(pSeat);

    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pDocument, L"reload");
    std::wstring text;
    LoadFamilyInfos infos;
    infos.filePath = m_seatPath;
    // A reload must return the same family object. That is what lets m_pFamily, pRecord and the
    // placed instance be used after it.
    ASSERT_EQ(FamilyUtils::LoadFamily(m_pDocument, infos, text, KeepExisting()), m_pFamily);
    op->Commit();
    EXPECT_NE(pRecord->GetModelData(), loaded);
    // The instance itself was not touched; it draws nothing because its family's new model data
    // has no line.
    EXPECT_TRUE(Lines(pInstance->GetElementModelShape()).empty());
    // The undo works on the host alone, and the file on disk still has no line. The line that
    // returns is therefore drawn from the model data kept in the document.
    ASSERT_TRUE(m_pDocument->Undo());
    EXPECT_EQ(pRecord->GetModelData(), loaded);
    EXPECT_EQ(Lines(pInstance->GetElementModelShape()).size(), 1u);
}

TEST_F(InstanceTest, DeletingTheFamilyTypeTakesItsInstances) {
    IInstance* pInstance = Place(L"宽", ElementId::InvalidID, Vector3d());
    ASSERT_NE(pInstance, nullptr);
    // The id is taken while the instance exists, since only a lookup by id can be made after the
    // type and its instances are deleted.
    const ElementId id = pInstance->GetElementId();
    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pDocument, L"delete type");
    ASSERT_TRUE(m_pFamily->DeleteFamilyType(L"宽"));
    op->Commit();
    EXPECT_EQ(m_pDocument->GetElement(id), nullptr);
}

TEST(InstancePlacementParameters, TemplatesCarryThePlacementTypeAndCoordinateSystemsByKind) {
    // This test has no fixture class, so it resets the host state itself, before and after.
    Testing::ResetHostState();
    fixtures::HostFolders folders;
    namespace C = BuiltInCategoryUniIdentities;
    struct Case {
        const char* name;
        UniIdentity category;
        int64_t placement;
        size_t systems;
    };
    const Case cases[] = {
        {"window", C::BICU_WINDOW, 2, 1}, {"door", C::BICU_DOOR, 2, 1},        {"column", C::BICU_COLUMN, 4, 1},
        {"point", C::BICU_POINT_FAMILY, 4, 1}, {"line", C::BICU_LINE_FAMILY, 4, 2}, {"beam", C::BICU_BEAM, 4, 2},
        {"floor", C::BICU_FLOOR, 4, 1},
    };
    for (const Case& c : cases) {
        IDocument* pDocument = IDocumentManager::Get()->CreateFamilyDocument(StringUtil::ToWString(c.name), c.category);
        ASSERT_NE(pDocument, nullptr) << c.name;
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(pDocument, L"init");
        ASSERT_TRUE(tfam::FamTemplateUtility::InitFamilyDocument(pDocument, c.category, 0, false)) << c.name;
        op->Commit();
        const FamilyType* pType = tfam::FamFamilyManager::GetFamilyManagerFW(pDocument)->GetCurrentFamilyType();
        ASSERT_NE(pType, nullptr) << c.name;
        // These start values match no case, so a template without one of the parameters fails the
        // comparison below.
        int64_t placement = -1;
        size_t systems = 0;
        // Within this loop op is a parameter and hides the transaction of the same name, which is
        // already committed.
        for (const OwnerPtr<IParameter>& op : pType->GetFamilyParametersDeprecated()) {
            if (op->GetParameterDefinitionUid() == GetParamDef_InstancePlacementTypeBuiltInParamter())
                placement = op->GetValueAsInt();
            if (op->GetParameterDefinitionUid() == GetParamDef_CoordinateSystemBuiltInParameter())
                systems = Parameter(pDocument, op.get()).GetValueAsCoordinate().size();
        }
        EXPECT_EQ(placement, c.placement) << c.name;
        EXPECT_EQ(systems, c.systems) << c.name;
        IDocumentManager::Get()->CloseDocument(pDocument);
    }
    Testing::ResetHostState();
}

TEST(ExampleFamilyInstances, EachExampleTypeDrawsItsOutlineAtItsWidth) {
    Testing::ResetHostState();
    fixtures::HostFolders folders;
    fixtures::SampleFamily host = fixtures::CreateSampleFamily(L"host");
    struct Case {
        const wchar_t* file;
        const wchar_t* type;
        // The expected extent of the drawn outline along X.
        double width;
        int64_t placement;
    };
    const Case cases[] = {
        {L"chair.fmx", L"餐椅", 480, 4},        {L"chair.fmx", L"吧椅", 420, 4},  {L"table.fmx", L"1200x600", 1200, 1},
        {L"table.fmx", L"1600x800", 1600, 1}, {L"window.fmx", L"默认", 1200, 2},
    };
    for (const Case& c : cases) {
        const std::string name = StringUtil::ToString(c.file) + " " + StringUtil::ToString(c.type);
        // Loading and placing share one transaction, so the rollback at the end of the case
        // removes both, and the next type from the same file starts with a new load.
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(host.pDocument, L"load and place");
        LoadFamilyInfos infos;
        infos.filePath = StringUtil::ToWString(VEXA_SOURCE_DIR) + L"/examples/" + c.file;
        std::wstring error;
        IFamily* pFamily = FamilyUtils::LoadFamily(host.pDocument, infos, error, KeepExisting());
        ASSERT_NE(pFamily, nullptr) << name << " " << StringUtil::ToString(error);
        // Placed at the origin without a turn, so the family's X axis stays the world's and the
        // extent along X can be compared with the width.
        IInstance* pInstance = CreateInstanceUtility::CreateInstanceByOnePoint(
            host.pDocument, ElementId::InvalidID, Coordinate3d(), Vector3d(), pFamily->GetElementId(), c.type,
            ElementId::InvalidID, 0, true, 0, true, true);
        ASSERT_NE(pInstance, nullptr) << name;
        const auto lines = Lines(pInstance->GetElementModelShape());
        ASSERT_EQ(lines.size(), 4u) << name;
        // Start values far outside the drawing, in reverse order, so the first point replaces
        // both.
        double minX = 1e9, maxX = -1e9;
        for (const auto& l : lines)
            for (const Vector3d& p : {l.first, l.second}) {
                // Both ends of each line are taken, so neither the order nor the direction of the
                // four lines matters. For a width of 480 only the difference counts, not where the
                // outline is centred.
                minX = std::min(minX, p.X());
                maxX = std::max(maxX, p.X());
            }
        EXPECT_NEAR(maxX - minX, c.width, 1e-6) << name;
        const FamilyType* pType = pFamily->GetFamilyTypeByName(c.type);
        // The family parameter is returned as text, so the expected number is turned into text
        // too.
        EXPECT_EQ(pType->GetFamilyParameter(L"放置类型"), std::to_wstring(c.placement)) << name;
        op->Rollback();
    }
    Testing::ResetHostState();
}
