// Projects replayed from journals: their level and views, walls and their faces, the position of a
// window on a wall and its sill, and a project saved and opened again.
#include <gtest/gtest.h>

#include "common/HostFolderTest.h"
#include "common/PlayJournal.h"
#include "tfam/FamilyTemplates.h"
#include "vexa/Category.h"
#include "vexa/DocumentManager.h"
#include "vexa/FamilyUtils.h"
#include "vexa/GraphicsSettingsElement.h"
#include "vexa/Instance.h"
#include "vexa/Services.h"
#include "vexa/Ui.h"

using namespace vexa;

namespace {

bool Near(const Vector3d& a, const Vector3d& b) { return (a - b).Length() < 1e-6; }

std::string Text(const Vector3d& p) {
    return "(" + std::to_string(p.X()) + ", " + std::to_string(p.Y()) + ", " + std::to_string(p.Z()) + ")";
}

// Gives LoadFamily the same answer for whatever family it reports as found, so loading does not
// depend on which one it is.
struct KeepExisting : IFamilyLoadOptions {
    bool OnFamilyFound(const IFamily*, FamilyFoundStrategy& strategy) const override {
        strategy = FamilyFoundStrategy::OverwriteParameterValues;
        return true;
    }
};

class ProjectTest : public fixtures::HostFolderTest {
protected:
    // Runs a journal on the host as it stands, so a later call continues with the project an
    // earlier one made. Files named in it are looked up in the test's own folder. In the result,
    // failedLine is 0 on success, else the number of the failed line within this text, counted
    // from 1.
    fixtures::Replay Play(const std::wstring& text) { return fixtures::PlayJournal(text, Path(L"")); }

    // Asked for anew at each use, since opening or closing a project changes the answer.
    IDocument* Current() const { return UiDocumentViewUtils::GetCurrentDocument(); }

    // Skips instances that are not walls, such as windows. With two walls it returns the first in
    // the document's order, and with none it returns null.
    IInstance* OnlyWall() const {
        const std::vector<IInstance*> instances = Current()->GetElementsOf<IInstance>();
        for (IInstance* p : instances)
            if (ProjectUtils::IsWall(p)) return p;
        return nullptr;
    }

    IModelView* ViewNamed(const std::wstring& name) const {
        for (IModelView* p : Current()->GetModelViews())
            if (p->GetName() == name) return p;
        return nullptr;
    }

    // Loads the example window in a step of its own. When loading fails, op is destroyed without a
    // Commit and the result is null, so callers check it. They call this before opening a
    // transaction of their own.
    IFamily* LoadWindow() {
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(Current(), L"load");
        LoadFamilyInfos infos;
        // The source folder is built in as a macro, so the example is found whatever folder the
        // test runs in.
        infos.filePath = StringUtil::ToWString(VEXA_SOURCE_DIR) + L"/examples/window.fmx";
        std::wstring error;
        IFamily* pFamily = FamilyUtils::LoadFamily(Current(), infos, error, KeepExisting());
        if (pFamily) op->Commit();
        return pFamily;
    }
};

}  // namespace

TEST_F(ProjectTest, ANewProjectHasItsLevelItsPlanCurrentAndA3DView) {
    // The printed undo list shows that what a new project starts with is not a step the user could
    // undo.
    const fixtures::Replay replay = Play(L"new-project 住宅\nprint undo\n");
    ASSERT_EQ(replay.failedLine, 0) << replay.error;
    IDocument* pDocument = Current();
    ASSERT_NE(pDocument, nullptr);
    EXPECT_FALSE(pDocument->IsFamilyDocument());
    const std::vector<Level_Deprecated*> levels = pDocument->GetElementsOf<Level_Deprecated>();
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0]->GetName(), L"标高 1");
    EXPECT_EQ(levels[0]->GetLevelHeight(), 0);
    // The plan has the same name as its level, so the kind and the work level are checked too, to
    // be sure the right view is current.
    const IModelView* pCurrent = UiDocumentViewUtils::GetCurrentModelView();
    ASSERT_NE(pCurrent, nullptr);
    EXPECT_EQ(pCurrent->GetName(), L"标高 1");
    EXPECT_EQ(pCurrent->GetViewKind(), ModelViewKind_Plan);
    EXPECT_EQ(pCurrent->GetWorkLevelId(), levels[0]->GetElementId());
    ASSERT_NE(ViewNamed(L"三维"), nullptr);
    EXPECT_EQ(ViewNamed(L"三维")->GetViewType(), L"View3DViewType");
    EXPECT_EQ(replay.out, "undo: none\nredo: none\n");
}

TEST_F(ProjectTest, ANewProjectHasAFamilysGraphicsSettingsAndTheTemporaryStyle) {
    // Made before the project, because new-project changes the current document; the pointer keeps
    // the family within reach for the comparison.
    IDocument* pFamily = tfam::FamilyDocumentUtility::CreateFamilyDocument(BuiltInCategoryUniIdentities::BICU_WINDOW, L"");
    ASSERT_NE(pFamily, nullptr);
    ASSERT_EQ(Play(L"new-project 住宅\n").failedLine, 0);
    IDocument* pProject = Current();
    ASSERT_NE(pProject->GetGraphicsStyleManager(), nullptr) << "a style manager";
    namespace C = BuiltInCategoryUniIdentities;
    struct Case {
        const char* name;
        UniIdentity category;
        // False for the temporary style, which the project has and the family must not have.
        bool inFamily;
    };
    const Case cases[] = {
        {"walls", C::BICU_WALL, true},
        {"windows", C::BICU_WINDOW, true},
        {"model lines", C::BICU_MODEL_LINE, true},
        {"the temporary style", C::BICU_TEMP_STYLE, false},
    };
    for (const Case& c : cases) {
        const ElementId styleId = GraphicsSettingsElement::CategoryIdToGStyleId(pProject, c.category, 0, L"");
        // The cast gives null both for an id without an element and for an element that is no
        // style, so one ASSERT covers both.
        const auto* pStyle = dynamic_cast<const IGraphicsStyle*>(pProject->GetElement(styleId));
        ASSERT_NE(pStyle, nullptr) << c.name;
        EXPECT_EQ(pStyle->GetTargetCategoryUid(), c.category) << c.name;
        EXPECT_EQ(GraphicsSettingsElement::CategoryIdToGStyleId(pFamily, c.category, 0, L"").IsValid(), c.inFamily)
            << c.name;
        // Without a style in the family there is nothing to compare with.
        if (!c.inFamily) continue;
        const auto* pFamilyStyle = dynamic_cast<const IGraphicsStyle*>(
            pFamily->GetElement(GraphicsSettingsElement::CategoryIdToGStyleId(pFamily, c.category, 0, L"")));
        ASSERT_NE(pFamilyStyle, nullptr) << c.name;
        // The styles are two elements in two documents, so their data is compared by value.
        EXPECT_TRUE(*pStyle->GetGraphicsStyleData() == *pFamilyStyle->GetGraphicsStyleData()) << c.name;
    }
    EXPECT_EQ(pProject->GetUndoStepNames(), std::vector<std::wstring>()) << "the content is the first state";
    IDocumentManager::Get()->CloseDocument(pFamily);
}

TEST_F(ProjectTest, AWallIsABoxOfSixPlanarFacesUnderFixedIds) {
    const fixtures::Replay replay = Play(L"new-project p\nwall 0 0 4000 3000 300 2800\nprint undo\n");
    ASSERT_EQ(replay.failedLine, 0) << replay.error;
    EXPECT_EQ(replay.out, "undo: 创建墙\nredo: none\n");
    const IInstance* pWall = OnlyWall();
    ASSERT_NE(pWall, nullptr);
    EXPECT_EQ(pWall->GetCategoryUid(), BuiltInCategoryUniIdentities::BICU_WALL);
    EXPECT_EQ(pWall->GetFamily()->GetName(), L"基本墙");
    // From (0, 0) to (4000, 3000) is 5000 long, which gives the direction (0.8, 0.6). The y axis
    // is that turned a quarter to the left, pointing to the outer side.
    const Vector3d x(0.8, 0.6, 0);
    const Vector3d y(-0.6, 0.8, 0);
    const Vector3d z(0, 0, 1);
    struct Case {
        const char* name;
        GraphicsNodeId id;
        Vector3d centre;
        Vector3d normal;
    };
    // Half the length along the wall: (2000, 1500, 0), on its centre line at the bottom.
    const Vector3d mid = x * 2500;
    // Sides lie half the thickness of 300 from the centre plane, and upright faces have their
    // centre at half the height of 2800. The outer one is at (2000, 1500) + 150 * (-0.6, 0.8) =
    // (1910, 1620), z = 1400. Each normal points out of the box.
    const Case cases[] = {
        {"bottom", ProjectUtils::WallBottomFaceId, mid, -z},
        {"top", ProjectUtils::WallTopFaceId, mid + z * 2800, z},
        {"start", ProjectUtils::WallStartFaceId, z * 1400, -x},
        {"end", ProjectUtils::WallEndFaceId, x * 5000 + z * 1400, x},
        {"inner", ProjectUtils::WallInnerFaceId, mid - y * 150 + z * 1400, -y},
        {"outer", ProjectUtils::WallOuterFaceId, mid + y * 150 + z * 1400, y},
    };
    const IGraphicsElementShape* pShape = pWall->GetElementModelShape();
    ASSERT_NE(pShape, nullptr);
    EXPECT_EQ(pShape->CollectNodesOf<IGraphicsBRepFace>().size(), 6u);
    for (const Case& c : cases) {
        // Looks the face up by its fixed id, so a change in the order of the faces does no harm
        // but a change of the ids does.
        const IGraphicsNode* pNode = pShape->FindNodeById(c.id);
        const auto* pFace = pNode ? pNode->QueryObject<IGraphicsBRepFace>() : nullptr;
        ASSERT_NE(pFace, nullptr) << c.name;
        EXPECT_TRUE(pFace->IsPlanar()) << c.name;
        const Vector3d centre = pFace->GetPoint(Vector2d(0.5, 0.5));
        EXPECT_TRUE(Near(centre, c.centre)) << c.name << " " << Text(centre);
        EXPECT_TRUE(Near(pFace->GetNormal(Vector2d(0.5, 0.5)), c.normal)) << c.name;
        // The base graphics hold the same face in the wall's own coordinates.
        const IGraphicsNode* pBase = pWall->GetBaseGraphicsElementShape()->FindNodeById(c.id);
        ASSERT_NE(pBase, nullptr) << c.name;
        const Vector3d local = pBase->QueryObject<IGraphicsBRepFace>()->GetPoint(Vector2d(0.5, 0.5));
        // The local face taken through the wall's transform must land on the drawn one; this ties
        // the two sets of graphics together.
        EXPECT_TRUE(Near(pWall->GetTransformMatrix().TransformPoint(local), c.centre)) << c.name;
    }
}

TEST_F(ProjectTest, AWallWithoutLengthThicknessOrHeightFailsAndChangesNothing) {
    ASSERT_EQ(Play(L"new-project p\n").failedLine, 0);
    // The whole model as text is the measure of "changes nothing": a half-made wall would show up
    // in it.
    const std::string before = Current()->GetModelDataXml();
    struct Case {
        const wchar_t* record;
        const char* reason;
    };
    // Four numbers are enough for a wall, so the first record gets as far as the length, which is
    // 0. Zero and negative thickness have the same message. The last two fail earlier, in reading
    // the record: one number too few, and a word where a number belongs.
    const Case cases[] = {
        {L"wall 10 10 10 10", "墙的长度必须大于零"},
        {L"wall 0 0 1000 0 0 3000", "墙的厚度必须大于零"},
        {L"wall 0 0 1000 0 200 0", "墙的高度必须大于零"},
        {L"wall 0 0 1000 0 -200 3000", "墙的厚度必须大于零"},
        {L"wall 0 0 1000", "takes X1 Y1 X2 Y2"},
        {L"wall 0 0 1000 x", "is no number"},
    };
    for (const Case& c : cases) {
        const fixtures::Replay replay = Play(std::wstring(c.record) + L"\n");
        EXPECT_EQ(replay.failedLine, 1) << StringUtil::ToString(c.record);
        // Searches for the reason within the message, so other text around it is allowed.
        EXPECT_NE(replay.error.find(c.reason), std::string::npos) << StringUtil::ToString(c.record) << ": " << replay.error;
        EXPECT_EQ(Current()->GetModelDataXml(), before) << StringUtil::ToString(c.record);
        EXPECT_TRUE(Current()->GetUndoStepNames().empty()) << StringUtil::ToString(c.record);
    }
}

TEST_F(ProjectTest, APointOnAWallGoesOntoItsCentrePlaneAtTheWorkLevelInAPlan) {
    ASSERT_EQ(Play(L"new-project p\nwall 0 0 4000 0\n").failedLine, 0);
    const IInstance* pWall = OnlyWall();
    ASSERT_NE(pWall, nullptr);
    IFamily* pWindow = LoadWindow();
    ASSERT_NE(pWindow, nullptr);
    struct Case {
        const char* name;
        const wchar_t* view;
        ElementId element;  // picked
        bool withPoint;
        Vector3d picked;
        bool found;
        Vector3d position;
    };
    const ElementId level = Current()->GetElementsOf<Level_Deprecated>().front()->GetElementId();
    // The wall's centre plane is y = 0 and the level is at 0. In the plan a pick at (1000, 100,
    // 3000) becomes (1000, 0, 0): across onto the plane and down to the level. In 3D the same move
    // across keeps the height: z = 1200 stays.
    const Case cases[] = {
        {"plan, on the outer face", L"标高 1", pWall->GetElementId(), true, {1000, 100, 3000}, true, {1000, 0, 0}},
        {"plan, on the inner face", L"标高 1", pWall->GetElementId(), true, {2500, -100, 1200}, true, {2500, 0, 0}},
        {"3D, the height stays", L"三维", pWall->GetElementId(), true, {1000, 100, 1200}, true, {1000, 0, 1200}},
        {"no picked point", L"标高 1", pWall->GetElementId(), false, {}, false, {}},
        {"not a wall", L"标高 1", level, true, {1000, 100, 0}, false, {}},
    };
    for (const Case& c : cases) {
        // The reference names the outer face in each case, also for the inner side and the level.
        // The results differ by the view, the element and the picked point.
        OwnerPtr<IGraphicsNodeReference> opReference =
            IGraphicsNodeReference::Create(c.element, {ProjectUtils::WallOuterFaceId});
        // Without this call the reference has no picked point at all, which is not the same as a
        // point at the origin.
        if (c.withPoint) opReference->SetPickedPoint(c.picked);
        // Odd starting values make it visible when a refused call writes to its outputs; it must
        // leave both as they were.
        Vector3d position(-1, -1, -1);
        ElementId wall(-5);
        const bool found = CreateInstanceUtility::GetPositionAndWallId(ViewNamed(c.view), *opReference,
                                                                       pWindow->GetElementId(), L"默认", position, wall);
        EXPECT_EQ(found, c.found) << c.name;
        if (!c.found) {
            EXPECT_TRUE(Near(position, Vector3d(-1, -1, -1))) << c.name;
            EXPECT_EQ(wall, ElementId(-5)) << c.name;
            continue;
        }
        EXPECT_TRUE(Near(position, c.position)) << c.name << " " << Text(position);
        EXPECT_EQ(wall, pWall->GetElementId()) << c.name;
    }
}

TEST_F(ProjectTest, AWindowsSillIsItsTypesDefaultInAPlanAndItsHeightElsewhere) {
    ASSERT_EQ(Play(L"new-project p\nwall 0 0 4000 0\n").failedLine, 0);
    const IInstance* pWall = OnlyWall();
    IFamily* pWindow = LoadWindow();
    ASSERT_TRUE(pWall && pWindow);
    struct Case {
        const char* name;
        const wchar_t* view;
        Vector3d position;
        const wchar_t* sill;
        double z;  // where the instance stands after
    };
    // The instance is put at the given position first and the sill set after. In the plan it goes
    // in at z = 0 and is raised to the type's default of 900. In 3D its height above the level at
    // 0 becomes the sill, so 1350 stays 1350, and a negative height is accepted.
    const Case cases[] = {
        {"plan: the type's default, raised to it", L"标高 1", {1000, 0, 0}, L"900", 900},
        {"3D: the height above the level", L"三维", {1000, 0, 1350}, L"1350", 1350},
        {"3D: below the level", L"三维", {1000, 0, -200}, L"-200", -200},
    };
    for (const Case& c : cases) {
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(Current(), L"window");
        OwnerPtr<IOnePointInstanceInput> opInput =
            IOnePointInstanceInput::Create(Current(), ElementId::InvalidID, pWindow->GetElementId(), L"默认");
        opInput->SetPosition(c.position);
        // The input was created with an invalid id, so the wall becomes the host here; the
        // instance is checked for it below.
        opInput->SetHostElementId(pWall->GetElementId());
        IInstance* pInstance = IInstance::CreateByOnePoint(opInput.get(), true, true);
        ASSERT_NE(pInstance, nullptr) << c.name;
        EXPECT_EQ(pInstance->GetHostElementId(), pWall->GetElementId()) << c.name;
        // An instance hosted by the wall has no plane association.
        EXPECT_EQ(pInstance->GetPlaneAssociation(), nullptr) << c.name;
        // The window's X axis follows the wall, which runs along the world's X.
        EXPECT_TRUE(Near(pInstance->GetCoordinateSystem().GetX(), Vector3d(1, 0, 0))) << c.name;
        // Needs the instance to exist, and in the plan it also moves it, so the position is
        // checked after this call and not before.
        ASSERT_TRUE(CreateInstanceUtility::SetWindowSillHeightParameter(ViewNamed(c.view), c.position, pInstance)) << c.name;
        EXPECT_EQ(pInstance->GetInstanceValueText(GetParamDef_WindowSillHeightBuiltInParameter()), c.sill) << c.name;
        EXPECT_DOUBLE_EQ(pInstance->GetPosition().Z(), c.z) << c.name;
        // Removes the window, so the next case starts with the bare wall again.
        op->Rollback();
    }
}

TEST_F(ProjectTest, AProjectIsSavedAndOpenedWhole) {
    ASSERT_EQ(Play(L"new-project p\nwall 0 0 4000 0\nwall 4000 0 4000 3000 250 2700\n").failedLine, 0);
    IFamily* pWindow = LoadWindow();
    ASSERT_NE(pWindow, nullptr);
    {
        // The block ends the transaction before the project is saved.
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(Current(), L"window");
        OwnerPtr<IOnePointInstanceInput> opInput =
            IOnePointInstanceInput::Create(Current(), OnlyWall()->GetElementId(), pWindow->GetElementId(), L"默认");
        opInput->SetPosition(Vector3d(2000, 0, 0));
        IInstance* pInstance = IInstance::CreateByOnePoint(opInput.get(), true, true);
        ASSERT_NE(pInstance, nullptr);
        // The current view is the plan, so the sill becomes the default of 900, which the printed
        // text is searched for after reopening.
        CreateInstanceUtility::SetWindowSillHeightParameter(UiDocumentViewUtils::GetCurrentModelView(), Vector3d(2000, 0, 0),
                                                            pInstance);
        op->Commit();
    }
    bool written = false;
    DocumentSaveResult result;
    ASSERT_TRUE(Current()->SaveAs(Path(L"p.fmx"), written, result));
    // Both the model text and the printed instances are taken before CloseAll, since there is no
    // document to ask afterwards.
    const std::string saved = Current()->GetModelDataXml();
    const fixtures::Replay printed = Play(L"print instances\n");
    IDocumentManager::Get()->CloseAll();

    // The bare name works because Play looks in the folder that SaveAs wrote to.
    const fixtures::Replay replay = Play(L"open-project p.fmx\nprint instances\n");
    ASSERT_EQ(replay.failedLine, 0) << replay.error;
    EXPECT_EQ(Current()->GetModelDataXml(), saved);
    // Equal model text shows that the data came back; equal printing shows that the instances
    // built from it read the same.
    EXPECT_EQ(replay.out, printed.out);
    // Two empty outputs would be equal as well, so the window's sill has to be found in it.
    EXPECT_NE(replay.out.find("sill 900"), std::string::npos) << replay.out;
    EXPECT_EQ(UiDocumentViewUtils::GetCurrentModelView()->GetName(), L"标高 1");
    // A family file is refused by open-project, and the message says why.
    const fixtures::Replay family = Play(L"open-project " + StringUtil::ToWString(VEXA_SOURCE_DIR) + L"/examples/chair.fmx\n");
    EXPECT_EQ(family.failedLine, 1);
    EXPECT_NE(family.error.find("is a family"), std::string::npos) << family.error;
}

TEST_F(ProjectTest, DebugModesAreSetAndClearedByName) {
    // These journals hold no project; a mode is known to the manager by its name alone.
    ASSERT_EQ(Play(L"debug-mode DEBUG_MODE_X on\n").failedLine, 0);
    EXPECT_TRUE(DebugModeManager::Get()->IsDebugModeSet(L"DEBUG_MODE_X"));
    ASSERT_EQ(Play(L"debug-mode DEBUG_MODE_X off\n").failedLine, 0);
    EXPECT_FALSE(DebugModeManager::Get()->IsDebugModeSet(L"DEBUG_MODE_X"));
    // A word other than on or off fails the record instead of being taken as one of them.
    EXPECT_EQ(Play(L"debug-mode DEBUG_MODE_X maybe\n").failedLine, 1);
}
