// What the form converters lean on: profile-family instances as sweep profiles and their
// placement, switched-off sketches that still drive, owned sketches that keep their forms
// regenerating, path curves that follow a form's edge, and the small value utilities.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "common/FormFixture.h"
#include "tfam/FamilyManager.h"
#include "tfam/Form.h"
#include "tfam/Sketch.h"
#include "vexa/DocumentManager.h"
#include "vexa/FamilyUtils.h"
#include "vexa/Instance.h"
#include "vexa/Plane.h"

using namespace vexa;
using namespace tfam;

namespace {

// Answers the question a load asks when the family is already in the document. The tests place one
// file several times, so the second and later loads meet that case.
struct KeepExisting : IFamilyLoadOptions {
    bool OnFamilyFound(const IFamily*, FamilyFoundStrategy& strategy) const override {
        // Returning true lets the load go on with the chosen strategy, so PlaceFamily gets a
        // family back on a repeated load too.
        strategy = FamilyFoundStrategy::OverwriteParameterValues;
        return true;
    }
};

// Adds helpers for making and placing families. The two Save helpers work in a document of their
// own with their own transaction, while PlaceFamily and PathSketch change Doc() and need a
// transaction already open there.
class FormProfilesTest : public fixtures::FormFamilyTest {
public:
    // A family of the category whose model lines draw the rectangle w × h about the origin.
    std::wstring SaveRectangleFamily(const std::wstring& name, const UniIdentity& category, double w, double h) {
        IDocument* pDocument = IDocumentManager::Get()->CreateFamilyDocument(name, category);
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(pDocument, L"create");
        // The level comes first because the model lines are created on it by id.
        const ElementId level = fixtures::Add<Level_Deprecated>(pDocument, L"参照标高")->GetElementId();
        fixtures::Add<FamilyType>(pDocument, L"默认");
        // The corners run counter-clockwise from the lower left. For 100 × 60 they are (-50, -30),
        // (50, -30), (50, 30) and (-50, 30).
        const Vector2d corners[] = {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
        // The remainder closes the loop: the line for i = 3 runs from corner 3 back to corner 0,
        // so neighbouring lines share their end points exactly.
        for (int i = 0; i < 4; ++i) IModelLine::Create(pDocument, level, ILine2d::Create(corners[i], corners[(i + 1) % 4]), 0);
        op->Commit();
        const std::wstring path = Path(name + L".fmx");
        EXPECT_TRUE(fixtures::SaveFamily(pDocument, path));
        // The family document is done with once it is saved. Callers get just the path and load
        // the family from the file.
        IDocumentManager::Get()->CloseDocument(pDocument);
        return path;
    }
    /*! A family of the category whose loop is drawn in a sketch instead: a 100 × 60 rectangle about
        its origin, the sketch shown and taken by no form. */
    std::wstring SaveSketchedFamily(const std::wstring& name, const UniIdentity& category) {
        IDocument* pDocument = IDocumentManager::Get()->CreateFamilyDocument(name, category);
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(pDocument, L"create");
        fixtures::Add<Level_Deprecated>(pDocument, L"参照标高");
        fixtures::Add<FamilyType>(pDocument, L"默认");
        // A default coordinate system puts the sketch plane at the origin on z = 0, which is why
        // the corners below have a zero Z.
        const ElementId plane = FamSketchPlane::Create(pDocument, Coordinate3d())->GetElementId();
        const ElementId sketch = FamSketch::Create(pDocument, plane)->GetElementId();
        const Vector3d corners[] = {{-50, -30, 0}, {50, -30, 0}, {50, 30, 0}, {-50, 30, 0}};
        // Same closing step as for the model lines, but with points in space, as the sketch lines
        // take them together with the plane.
        for (int i = 0; i < 4; ++i) Fam2DSketchLine::Create(pDocument, sketch, plane, corners[i], corners[(i + 1) % 4], 0);
        op->Commit();
        const std::wstring path = Path(name + L".fmx");
        EXPECT_TRUE(fixtures::SaveFamily(pDocument, path));
        IDocumentManager::Get()->CloseDocument(pDocument);
        return path;
    }
    // An instance of the family in the file at the world origin; in the open transaction.
    IInstance* PlaceFamily(const std::wstring& path) {
        std::wstring error;
        LoadFamilyInfos infos;
        infos.filePath = path;
        // Every call loads the file again, even if the family is present already. A null family
        // means the load failed, and the callers test for null before they go on.
        IFamily* pFamily = FamilyUtils::LoadFamily(Doc(), infos, error, KeepExisting());
        if (!pFamily) return nullptr;
        // The first type is used, so the family needs at least one. Both Save helpers add one for
        // this reason.
        const std::wstring type = pFamily->GetFamilyTypes().front()->GetName();
        return CreateInstanceUtility::CreateInstanceByOnePoint(Doc(), ElementId(), Coordinate3d(), Vector3d(),
                                                               pFamily->GetElementId(), type, ElementId(), 0, true, 0,
                                                               true, true);
    }
    // A path sketch of one line on z = 0.
    ElementId PathSketch(const Vector3d& a, const Vector3d& b) {
        // Each path gets a plane and a sketch of its own, so two forms built in one test do not
        // share a path.
        const ElementId plane = FamSketchPlane::Create(Doc(), Coordinate3d())->GetElementId();
        const ElementId sketch = FamSketch::Create(Doc(), plane)->GetElementId();
        Fam2DSketchLine::Create(Doc(), sketch, plane, a, b, 0);
        return sketch;
    }
};

// A sweep and a swept blend take the loop of a profile family's instance where the instance
// stands; moving the instance moves the body.
TEST_F(FormProfilesTest, AProfileFamilysLoopPlacedByItsInstanceIsTheProfile) {
    const std::wstring profile = SaveRectangleFamily(L"矩形轮廓", BuiltInCategoryUniIdentities::BICU_PROFILE, 100, 60);
    // Ids are kept instead of pointers, and the elements are looked up again after each
    // transaction.
    ElementId sweepId, loftId, instanceId;
    ASSERT_TRUE(InTransaction([&] {
        IInstance* pInstance = PlaceFamily(profile);
        if (!pInstance) return false;
        instanceId = pInstance->GetElementId();
        // The sweep is created with an empty profile id; its loop comes from the instance further
        // down. The path is 1000 long, and the profile plane is asked for at its middle.
        FamSweep* pSweep = FamSweep::Create(Doc(), PathSketch({0, 0, 0}, {1000, 0, 0}), ElementId(), 0,
                                            SweepProfilePlaneLocationTypes::AtCurveMiddle);
        if (!pSweep) return false;
        sweepId = pSweep->GetElementId();
        Coordinate3d plane;
        // The plane has to be known before the instance is placed on it, and the instance must
        // stand there before the sweep takes it, because the loop is used where the instance is.
        if (!pSweep->ComputeProfilePlane(plane)) return false;
        CreateInstanceUtility::CreatePointBasedPositionHelper(pInstance, ElementId(), plane.GetX(), plane.GetY(),
                                                              plane.GetOrigin(), ElementId());
        if (!pSweep->SetInstanceIdOfProfileFamily(instanceId)) return false;
        // A swept blend from the same loop to itself along a second path.
        IInstance* pSecond = PlaceFamily(profile);
        // The second path runs from Y 500 to Y 1300, so it is 800 long. Both profile ids start
        // empty.
        FamSweptLoft* pLoft = FamSweptLoft::Create(Doc(), ElementId(), ElementId(), PathSketch({0, 500, 0}, {0, 1300, 0}));
        if (!pSecond || !pLoft) return false;
        loftId = pLoft->GetElementId();
        Coordinate3d start, end;
        // The flag chooses the end of the path: true gives the plane at its start, false the one
        // at its end.
        if (!pLoft->ComputeProfilePlane(start, true) || !pLoft->ComputeProfilePlane(end, false)) return false;
        // A third instance of the same family. The blend needs two, one for each end, and the
        // sweep already uses the first.
        IInstance* pFirst = Get<IInstance>(PlaceFamily(profile)->GetElementId());
        CreateInstanceUtility::CreatePointBasedPositionHelper(pFirst, ElementId(), start.GetX(), start.GetY(),
                                                              start.GetOrigin(), ElementId());
        CreateInstanceUtility::CreatePointBasedPositionHelper(pSecond, ElementId(), end.GetX(), end.GetY(),
                                                              end.GetOrigin(), ElementId());
        // The first instance stands at the start plane and the second at the end plane, matching
        // the order of the two setters.
        return pLoft->SetInstanceIdOfProfileFamily1(pFirst->GetElementId()) &&
               pLoft->SetInstanceIdOfProfileFamily2(pSecond->GetElementId());
    }));
    struct Case {
        const char* name;
        ElementId form;
        double volume;
        size_t faces;
    };
    // A straight path makes each volume area times length: 6000 × 1000 = 6,000,000 for the sweep
    // and 6000 × 800 = 4,800,000 for the blend. The six faces are four sides and two ends.
    const Case cases[] = {{"the sweep", sweepId, 100.0 * 60 * 1000, 6}, {"the swept blend", loftId, 100.0 * 60 * 800, 6}};
    for (const Case& c : cases) {
        std::shared_ptr<const FormBody> pBody = Get<FamForm>(c.form)->GetFormBody();
        ASSERT_TRUE(pBody) << c.name << ": " << StringUtil::ToString(Get<FamForm>(c.form)->GetErrorText());
        // The tolerance is relative, a thousandth of the expected volume: 6000 for the sweep, 4800
        // for the blend.
        EXPECT_NEAR(pBody->GetVolume(), c.volume, 1e-3 * c.volume) << c.name;
        EXPECT_EQ(pBody->GetFaces().size(), c.faces) << c.name;
    }
    // The box is copied, since the next transaction gives the sweep a new body.
    const Box3d before = Get<FamForm>(sweepId)->GetFormBody()->GetBox();
    ASSERT_TRUE(InTransaction([&] {
        IInstance* pInstance = Get<IInstance>(instanceId);
        const Coordinate3d& cs = pInstance->GetCoordinateSystem();
        // Just the origin is raised, by 200. Both axes are kept, so the loop shifts without
        // turning, and the volume has to stay as it was.
        return pInstance->SetCoordinateSystem(Coordinate3d(cs.GetOrigin() + Vector3d(0, 0, 200), cs.GetX(), cs.GetY()));
    }));
    std::shared_ptr<const FormBody> pMoved = Get<FamForm>(sweepId)->GetFormBody();
    ASSERT_TRUE(pMoved);
    EXPECT_NEAR(pMoved->GetBox().GetCenter().Z(), before.GetCenter().Z() + 200, 1e-6) << "the profile went with the instance";
    EXPECT_NEAR(pMoved->GetVolume(), 100.0 * 60 * 1000, 1e-3 * 100 * 60 * 1000);
    // Moved as a whole, the sweep takes its profile's instance along: the body keeps its shape.
    for (const ElementId& id : {sweepId, loftId}) {
        // Measured anew for each form: the sweep already stands 200 higher than it was built, and
        // the blend is still in its first place.
        const Box3d box = Get<FamForm>(id)->GetFormBody()->GetBox();
        ASSERT_TRUE(InTransaction([&] { return MoveUtils::MoveElement(Get<IElement>(id), Vector3d(0, 0, 300), nullptr); }));
        std::shared_ptr<const FormBody> pBody = Get<FamForm>(id)->GetFormBody();
        ASSERT_TRUE(pBody);
        // Both the lowest and the highest point have to rise by 300. Comparing the centre alone
        // would miss a body that was stretched evenly about it.
        EXPECT_NEAR(pBody->GetBox().GetMinPoint().Z(), box.GetMinPoint().Z() + 300, 1e-6);
        EXPECT_NEAR(pBody->GetBox().GetMaxPoint().Z(), box.GetMaxPoint().Z() + 300, 1e-6);
    }
}

// What a profile family draws in a free sketch is its loop, as its model lines are; another
// family's sketch curves stay out of its instances.
TEST_F(FormProfilesTest, AProfileFamilysSketchIsItsLoop) {
    struct Case {
        const char* name;
        UniIdentity category;
        bool body;
    };
    // Both files hold the same 100 × 60 sketch and differ in category alone, so the category must
    // be what decides whether a body results.
    const Case cases[] = {{"a profile family", BuiltInCategoryUniIdentities::BICU_PROFILE, true},
                          {"a point family", BuiltInCategoryUniIdentities::BICU_POINT_FAMILY, false}};
    for (const Case& c : cases) {
        const std::wstring file = SaveSketchedFamily(StringUtil::ToWString(c.name), c.category);
        ElementId sweepId;
        // The transaction has to succeed for both families: the sweep accepts the point family's
        // instance too, and the difference shows afterwards, as a missing body.
        ASSERT_TRUE(InTransaction([&] {
            IInstance* pInstance = PlaceFamily(file);
            FamSweep* pSweep = FamSweep::Create(Doc(), PathSketch({0, 0, 0}, {1000, 0, 0}), ElementId(), 0,
                                                SweepProfilePlaneLocationTypes::AtCurveMiddle);
            if (!pInstance || !pSweep) return false;
            sweepId = pSweep->GetElementId();
            Coordinate3d plane;
            // The instance is placed by SetCoordinateSystem, because
            // CreatePointBasedPositionHelper throws for a family that is not a profile family. The
            // order of the chain matters: plane is filled by the first call and used by the
            // second.
            return pSweep->ComputeProfilePlane(plane) && pInstance->SetCoordinateSystem(plane) &&
                   pSweep->SetInstanceIdOfProfileFamily(pInstance->GetElementId());
        })) << c.name;
        std::shared_ptr<const FormBody> pBody = Get<FamForm>(sweepId)->GetFormBody();
        // The error text is part of the message, so a body that is unexpectedly missing tells why
        // the form could not be built.
        ASSERT_EQ(pBody != nullptr, c.body) << c.name << ": " << StringUtil::ToString(Get<FamForm>(sweepId)->GetErrorText());
        if (pBody) {
            EXPECT_NEAR(pBody->GetVolume(), 100.0 * 60 * 1000, 1) << c.name;
        }
    }
}

// An instance's own parameters: the coordinate systems it is placed by within it (one default
// system until set) and its instance values; set through the instance, so undo takes them back.
TEST_F(FormProfilesTest, AnInstanceKeepsItsCoordinateSystemParameter) {
    const std::wstring profile = SaveRectangleFamily(L"轮廓", BuiltInCategoryUniIdentities::BICU_PROFILE, 100, 60);
    ElementId instanceId;
    ASSERT_TRUE(InTransaction([&] {
        IInstance* pInstance = PlaceFamily(profile);
        if (pInstance) instanceId = pInstance->GetElementId();
        return pInstance != nullptr;
    }));
    // Fetches the instance and its parameter anew on each call, so it reports the current state
    // after an edit or an undo. An invalid parameter gives an empty list, which none of the size
    // checks below would accept.
    auto coordinates = [&] {
        OwnerPtr<IParameter> op =
            Get<IInstance>(instanceId)->GetElementParameters()->GetParameterByUid(GetParamDef_CoordinateSystemBuiltInParameter());
        return IParameter::IsValidParameter(op) ? op->GetValueAsCoordinate() : std::vector<Coordinate3d>();
    };
    ASSERT_EQ(coordinates().size(), 1u) << "the default system";
    EXPECT_TRUE(Vector3dUtils::IsEqual(coordinates().front().GetOrigin(), Vector3d(), 1e-12));
    IElementParameters* pParameters = Get<IInstance>(instanceId)->GetElementParameters();
    // Asking for a parameter the instance does not hold gives an empty pointer, so a caller has to
    // test the result before using it.
    EXPECT_FALSE(pParameters->GetParameterByUid(GetParamDef_WallThicknessBuiltInParameter())) << "none it does not hold";
    ASSERT_TRUE(InTransaction([&] {
        OwnerPtr<IParameter> op = pParameters->GetParameterByUid(GetParamDef_CoordinateSystemBuiltInParameter());
        OwnerPtr<IParameterValueStorage> opValue = op->GetParameterValueStorage();
        // The storage comes back as its base type. The coordinate list is reachable just through
        // this class, and another type ends the transaction with false.
        auto* pValue = dynamic_cast<ParameterValueCurveByPoints*>(opValue.get());
        if (!pValue) return false;
        // The list keeps the default system in front and adds a second one 500 along X, so the
        // size tells the set value from the default.
        pValue->SetValue(std::vector<Coordinate3d>{Coordinate3d(), Coordinate3d(Vector3d(500, 0, 0), Vector3d::UnitX(), Vector3d::UnitY())});
        // The value travels in two steps, from the storage into the parameter and from the
        // parameter to the instance. The second is skipped if the first is refused.
        return op->SetParameterValueStorage(*pValue) && pParameters->SetParameter(op.get(), true);
    }));
    ASSERT_EQ(coordinates().size(), 2u);
    EXPECT_NEAR(coordinates().back().GetOrigin().X(), 500, 1e-9);
    ASSERT_TRUE(Doc()->Undo());
    EXPECT_EQ(coordinates().size(), 1u) << "undo restores the default";
}

TEST_F(FormProfilesTest, ThePointBasedPlacementTakesProfileFamiliesOnly) {
    const std::wstring profile = SaveRectangleFamily(L"轮廓", BuiltInCategoryUniIdentities::BICU_PROFILE, 100, 60);
    const std::wstring seat = SaveRectangleFamily(L"座", BuiltInCategoryUniIdentities::BICU_POINT_FAMILY, 100, 60);
    // Comparisons with NaN are false, so a length check written as a comparison may let it
    // through. It gets a case of its own for that reason.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        int instance;  // 0 none, 1 of the profile family, 2 of a point family
        Vector3d x, y;
        bool throws;
    };
    // The parallel case uses X = (1, 0, 0) and Y = (-2, 0, 0): opposite directions count as
    // parallel too, whatever their lengths. Only the last case is accepted, so the placement
    // checked after the loop is the one it made.
    const Case cases[] = {
        {"no instance", 0, {1, 0, 0}, {0, 1, 0}, true},
        {"a point family's instance", 2, {1, 0, 0}, {0, 1, 0}, true},
        {"a zero X", 1, {0, 0, 0}, {0, 1, 0}, true},
        {"parallel directions", 1, {1, 0, 0}, {-2, 0, 0}, true},
        {"a direction that is no number", 1, {1, nan, 0}, {0, 1, 0}, true},
        {"good, Y made perpendicular", 1, {0, 1, 0}, {1, 1, 1}, false},
    };
    const Vector3d origin(10, 20, 30);
    ASSERT_TRUE(InTransaction([&] {
        IInstance* pProfile = PlaceFamily(profile);
        IInstance* pSeat = PlaceFamily(seat);
        if (!pProfile || !pSeat) return false;
        for (const Case& c : cases) {
            IInstance* pInstance = c.instance == 1 ? pProfile : c.instance == 2 ? pSeat : nullptr;
            bool threw = false;
            // A refusal arrives as an ImportException, not as a false return. The exception is
            // caught for each case, so the remaining ones still run in the same transaction.
            try {
                EXPECT_TRUE(CreateInstanceUtility::CreatePointBasedPositionHelper(pInstance, ElementId(), c.x, c.y, origin,
                                                                                  ElementId()))
                    << c.name;
            } catch (const ImportException& e) {
                threw = true;
                EXPECT_FALSE(e.GetMessage().empty()) << c.name;
            }
            EXPECT_EQ(threw, c.throws) << c.name;
        }
        const Coordinate3d& cs = pProfile->GetCoordinateSystem();
        EXPECT_TRUE(Vector3dUtils::IsEqual(cs.GetOrigin(), origin, 1e-9));
        EXPECT_TRUE(Vector3dUtils::IsEqual(cs.GetX(), Vector3d(0, 1, 0), 1e-9));
        // Y loses its part along X and is then normalised: (1, 1, 1) less 1 × (0, 1, 0) is (1, 0,
        // 1), which becomes about (0.707, 0, 0.707). X is kept as given.
        EXPECT_TRUE(Vector3dUtils::IsEqual(cs.GetY(), Vector3d(1, 0, 1).Normalized(), 1e-9));
        // The point family's instance was offered once and refused, so it must still stand at the
        // origin, where it was placed.
        EXPECT_TRUE(Vector3dUtils::IsEqual(pSeat->GetCoordinateSystem().GetOrigin(), Vector3d(), 1e-12)) << "a refusal moves nothing";
        return true;
    }));
}

// Switched off, a sketch's curves are neither drawn nor picked, new ones included, yet the form
// still follows them; a sketch and plane owned by their form keep the form regenerating.
TEST_F(FormProfilesTest, ASwitchedOffOwnedSketchHidesItsCurvesAndStillDrives) {
    ElementId sketch, formId;
    std::vector<ElementId> sides;
    ASSERT_TRUE(InTransaction([&] {
        // These three are filled by the lookup below and passed on unchanged, so the definition
        // gets the storage, unit and type that belong to a length.
        ParameterStorageType storage;
        UniIdentity unit, type;
        FamFamilyManager::GetFamilyParameterDefinition(FamilyParameterType::Length, storage, unit, type);
        FamFamilyManager* pManager = FamFamilyManager::GetFamilyManagerFW(Doc());
        FamParameterDefinition* pHeight = pManager->AddFamilyParameterDefinition(L"板厚", FamilyParameterType::Length,
                                                                                 storage, unit, type, false);
        pManager->SetParameterValueAsDouble(pHeight, 18);
        // Rectangle fills in the sketch id and returns the side ids. As used below, side 0 is the
        // bottom, side 1 the right and side 2 the top; side 3, the left one, stays where it is.
        sides = Rectangle(sketch, 0, 0, 600, 400);
        // The end offset of 10 is a start value. The binding further down replaces it with the
        // parameter's 18, so finding 18 proves that the binding works.
        FamExtrusion* pForm = FamExtrusion::Create(Doc(), sketch, 0, 10);
        if (!pForm) return false;
        formId = pForm->GetElementId();
        FamSketch* pSketch = Get<FamSketch>(sketch);
        // Bindings take a definition's numeric id, while the built-in parameter is known by its
        // identity, so the library is searched for the match.
        int endOffset = kInvalidParameterDefinitionId;
        for (const ParameterDefinition& d : ParameterDefinitionLibrary::GetBuiltInParameterDefinitions())
            if (d.GetUid() == GetParamDef_ExtrusionEndOffsetBuiltInParameter()) endOffset = d.GetId();
        // The plane is given the same owner as its sketch. Each call is tried only if the one
        // before succeeded, and any refusal fails the transaction.
        return pSketch->SetOwnerFormId(formId) && pSketch->GetSketchPlaneFW()->SetOwnerFormId(formId) &&
               pSketch->SetSwitchedOn(false) &&
               pForm->AddBinding(endOffset, pManager->GetFamilyParamerDefinitionId(pHeight->GetElementId()),
                                 pManager->GetElementId(), true);
    }));
    const IModelView* pPlan = Get<IModelView>(f.plan);
    // Visibility is checked in two places: the element's own status, and what the plan view makes
    // of it.
    for (const ElementId& id : sides) {
        EXPECT_FALSE(Get<IElement>(id)->GetStatus()->IsVisible());
        EXPECT_FALSE(pPlan->IsElementShown(Get<IElement>(id)));
    }
    // The regeneration after the commit has carried the bound value over: 18, not the 10 the form
    // was created with.
    EXPECT_NEAR(Get<FamExtrusion>(formId)->GetEndOffset(), 18, 1e-12);
    ElementId added;
    ASSERT_TRUE(InTransaction([&] {
        // The right side moves from x = 600 to 900 and the two sides touching it are stretched to
        // meet it. In between the loop is open, so the three edits belong in one transaction.
        Get<FamSketchCurve>(sides[1])->SetCurve2d(ILine2d::Create({900, 0}, {900, 400}));
        Get<FamSketchCurve>(sides[0])->SetCurve2d(ILine2d::Create({0, 0}, {900, 0}));
        Get<FamSketchCurve>(sides[2])->SetCurve2d(ILine2d::Create({900, 400}, {0, 400}));
        FamFamilyManager* pManager = FamFamilyManager::GetFamilyManagerFW(Doc());
        pManager->SetParameterValueAsDouble(pManager->GetParameterDefinition(L"板厚"), 25);
        // The extra line lies apart from the rectangle and is deleted again before the commit, so
        // the loop that the form sees at the end is still the closed rectangle.
        added = Fam2DSketchLine::Create(Doc(), sketch, Get<FamSketch>(sketch)->GetSketchPlaneId(), {2000, 0, 0},
                                        {2000, 100, 0}, 0)
                    ->GetElementId();
        return Doc()->DeleteElement(added);
    }));
    const FamExtrusion* pForm = Get<FamExtrusion>(formId);
    EXPECT_NEAR(pForm->GetEndOffset(), 25, 1e-12) << "the owned sketch leaves the form regenerating";
    ASSERT_TRUE(pForm->GetFormBody());
    // The volume needs both changes to have arrived: 900 × 400 × 25 = 9,000,000. With the old
    // width it would be 6,000,000, with the old height 6,480,000.
    EXPECT_NEAR(pForm->GetFormBody()->GetVolume(), 900.0 * 400 * 25, 1e-3) << "hidden curves still drive";
    ElementId fresh;
    ASSERT_TRUE(InTransaction([&] {
        // The same line again, but this time it is kept, so that its visibility can be read after
        // the commit. It was drawn while the sketch was off.
        fresh = Fam2DSketchLine::Create(Doc(), sketch, Get<FamSketch>(sketch)->GetSketchPlaneId(), {2000, 0, 0},
                                        {2000, 100, 0}, 0)
                    ->GetElementId();
        return fresh.IsValid();
    }));
    EXPECT_FALSE(Get<IElement>(fresh)->GetStatus()->IsVisible()) << "a curve drawn into a switched-off sketch";
    ASSERT_TRUE(InTransaction([&] { return Get<FamSketch>(sketch)->SetSwitchedOn(true); }));
    // Switching on brings back the curves that were hidden by the switch and also the one that was
    // drawn while it was off.
    for (const ElementId& id : {sides[0], sides[1], fresh}) EXPECT_TRUE(pPlan->IsElementShown(Get<IElement>(id)));
}

// A 3D path's curve given a box's edge follows it when the box changes, keeping its own
// direction, and keeps the reference through a save.
TEST_F(FormProfilesTest, APathCurveFollowsTheEdgeItWasGiven) {
    ElementId sketch, formId, curveId;
    std::vector<ElementId> sides;
    ASSERT_TRUE(InTransaction([&] {
        sides = Rectangle(sketch, 0, 0, 600, 400);
        FamExtrusion* pForm = FamExtrusion::Create(Doc(), sketch, 0, 300);
        FamPath3d* pPath = FamPath3d::Create(Doc());
        if (!pForm || !pPath) return false;
        formId = pForm->GetElementId();
        // The top edge over the +X side, drawn from its far end.
        Fam3DSketchLine* pLine = Fam3DSketchLine::Create(Doc(), pPath->GetElementId(), {600, 400, 300}, {600, 0, 300}, 0);
        if (!pLine) return false;
        curveId = pLine->GetElementId();
        const FormBody& body = *pForm->GetFormBody();
        // Side faces are named after the curve that made them, "side:" and the curve's id, and
        // "end" is the face at the end offset. This finds the faces without relying on their order
        // in the body.
        const FormBody::Face* pSide = body.FindFaceByName(L"side:" + std::to_wstring(sides[1].AsInt64()));
        const FormBody::Face* pTop = body.FindFaceByName(L"end");
        // The edge wanted is the one both faces list, here the line at x = 600, z = 300. The
        // reference path then names the side face first and the edge second.
        for (const GraphicsNodeId& edgeId : pSide->edgeIds)
            if (std::find(pTop->edgeIds.begin(), pTop->edgeIds.end(), edgeId) != pTop->edgeIds.end())
                return pLine->SetGNodeRefObj(NewOwnerPtr<GraphicsNodeReference>(formId, GraphicsNodeIdPath{pSide->id, edgeId}));
        // Without a common edge there is nothing to refer to, so the transaction fails and the
        // test stops here.
        return false;
    }));
    // Looks the curve up on each call, through Get and its id, so it goes on working after the
    // document has been closed and opened again.
    auto ends = [this, &curveId] {
        const FamSketchCurve* pCurve = Get<FamSketchCurve>(curveId);
        return std::make_pair(pCurve->GetStartPoint(), pCurve->GetEndPoint());
    };
    // The box grows from 600 to 900 in X and from 300 to 500 in height, while the path curve
    // itself is not touched. Whatever moves it has to come from its reference.
    ASSERT_TRUE(InTransaction([&] {
        Get<FamSketchCurve>(sides[0])->SetCurve2d(ILine2d::Create({0, 0}, {900, 0}));
        Get<FamSketchCurve>(sides[1])->SetCurve2d(ILine2d::Create({900, 0}, {900, 400}));
        Get<FamSketchCurve>(sides[2])->SetCurve2d(ILine2d::Create({900, 400}, {0, 400}));
        return Get<FamExtrusion>(formId)->SetEndOffset(500);
    }));
    // The curve was drawn from y = 400 to y = 0, and its start must remain the end at 400: (600,
    // 400, 300) becomes (900, 400, 500). Taking over the edge's own direction could swap the two
    // ends.
    EXPECT_TRUE(Vector3dUtils::IsEqual(ends().first, Vector3d(900, 400, 500), 1e-6));
    EXPECT_TRUE(Vector3dUtils::IsEqual(ends().second, Vector3d(900, 0, 500), 1e-6)) << "its own direction kept";
    std::string saved;
    // The document is replaced by the reopened one, so pointers obtained earlier are dead. The ids
    // stay valid and are used from here on.
    fixtures::SaveCloseAndOpen(f.pDocument, Path(L"edge.fmx"), saved);
    ASSERT_NE(f.pDocument, nullptr);
    const auto* pCurve = Get<Fam3DSketchCurve>(curveId);
    ASSERT_TRUE(pCurve && pCurve->GetGNodeRefObj());
    EXPECT_EQ(pCurve->GetGNodeRefObj()->GetElementId(), formId);
    // The height is changed once more after reopening. Stored end points alone would still read
    // 500, so a Z of 200 shows that the reference goes on driving the curve.
    ASSERT_TRUE(InTransaction([&] { return Get<FamExtrusion>(formId)->SetEndOffset(200); }));
    EXPECT_TRUE(Vector3dUtils::IsEqual(ends().first, Vector3d(900, 400, 200), 1e-6)) << "after reopening";
}

TEST(FormValueUtilitiesTest, RangedPlanesParametersAndCoordinateValues) {
    const double inf = Constants::MATH_INFINITY;
    struct PlaneCase {
        const char* name;
        Vector3d normal;
        Intervald range;
        bool made;
    };
    // The accepted normals are not of unit length on purpose, as the plane has to normalise them.
    // In the last row the minimum, 5, is above the maximum, -5, so the range holds nothing.
    const PlaneCase planes[] = {
        {"unbounded", {0, 0, 2}, {-inf, inf}, true},
        {"bounded, slanted", {1, 1, 0}, {-5, 5}, true},
        {"a zero normal", {0, 0, 0}, {-inf, inf}, false},
        {"an empty range", {0, 0, 1}, {5, -5}, false},
    };
    for (const PlaneCase& c : planes) {
        OwnerPtr<IGraphicsPlane> op = IGraphicsPlane::Create(Vector3d(1, 2, 3), c.normal, c.range, c.range);
        ASSERT_EQ(static_cast<bool>(op), c.made) << c.name;
        // CreateByNormal takes no ranges, so it is compared just where the range is unbounded.
        // That includes the zero normal, which both ways of creating a plane must refuse.
        if (c.range.GetMin() == -inf && c.range.GetMax() == inf) {
            OwnerPtr<IGraphicsPlane> opByNormal = IGraphicsPlane::CreateByNormal(Vector3d(1, 2, 3), c.normal);
            ASSERT_EQ(static_cast<bool>(opByNormal), c.made) << c.name << " by normal";
            if (op) {
                EXPECT_TRUE(Vector3dUtils::IsEqual(opByNormal->GetNormal(), op->GetNormal(), 1e-12)) << c.name;
            }
        }
        // For the refused cases the null result was the whole check.
        if (!op) continue;
        EXPECT_TRUE(Vector3dUtils::IsEqual(op->GetNormal(), c.normal.Normalized(), 1e-12)) << c.name;
        OwnerPtr<IPlane> opPlane = op->GetPlane();
        ASSERT_TRUE(opPlane) << c.name;
        EXPECT_EQ(opPlane->GetURange().GetMin(), c.range.GetMin()) << c.name;
        EXPECT_EQ(opPlane->GetVRange().GetMax(), c.range.GetMax()) << c.name;
        // The point lies four normals away from the plane's origin, so its distance is 4 times the
        // normal's length: 8 for (0, 0, 2) and about 5.66 for (1, 1, 0).
        EXPECT_NEAR(Coordinate3dUtils::DistanceToXOY(op->GetCoordinate(), Vector3d(1, 2, 3) + c.normal * 4),
                    4 * c.normal.Length(), 1e-9)
            << c.name;
    }

    EXPECT_FALSE(IParameter::IsValidParameter(nullptr));
    // A parameter made without a definition is as invalid as a null pointer, so callers can use
    // this one check for both.
    EXPECT_FALSE(IParameter::IsValidParameter(NewOwnerPtr<IParameter>()));
    ParameterDefinition coordinates;
    for (const ParameterDefinition& d : ParameterDefinitionLibrary::GetBuiltInParameterDefinitions())
        if (d.GetUid() == GetParamDef_CoordinateSystemBuiltInParameter()) coordinates = d;
    IParameter parameter(coordinates, false);
    ASSERT_TRUE(IParameter::IsValidParameter(&parameter));
    // The value goes in as text and is read back as typed storage, so formatting and parsing are
    // tested together.
    parameter.SetValueAsString(CoordinateListText::Format({Coordinate3d(Vector3d(5, 0, 0), Vector3d(0, 1, 0), Vector3d(0, 0, 1))}));
    OwnerPtr<IParameterValueStorage> opValue = parameter.GetParameterValueStorage();
    auto* pPoints = dynamic_cast<ParameterValueCurveByPoints*>(opValue.get());
    ASSERT_NE(pPoints, nullptr);
    ASSERT_EQ(pPoints->GetValue().size(), 1u);
    EXPECT_TRUE(Vector3dUtils::IsEqual(pPoints->GetValue()[0].GetOrigin(), Vector3d(5, 0, 0), 1e-12));
    // Passing a single system replaces the whole list with one entry. The origin at (5, 0, 0) is
    // gone, and the X axis read back below is the default one.
    pPoints->SetValue(Coordinate3d());
    ASSERT_TRUE(parameter.SetParameterValueStorage(*pPoints));
    ASSERT_EQ(parameter.GetValueAsCoordinate().size(), 1u);
    EXPECT_TRUE(Vector3dUtils::IsEqual(parameter.GetValueAsCoordinate()[0].GetX(), Vector3d::UnitX(), 1e-12));
    // A storage of the wrong type is reported by the return value; no conversion from the double
    // is tried.
    EXPECT_FALSE(parameter.SetParameterValueStorage(ParameterValueDouble(2))) << "another storage type";

    Box3d box;
    box.MergePoint(Vector3d(0, 0, 0));
    box.MergePoint(Vector3d(10, 10, 10));
    // The boundary belongs to the box: x = 10 is its largest X and counts as inside.
    EXPECT_TRUE(box.Contain(Vector3d(10, 5, 5)));
    EXPECT_FALSE(box.Contain(Vector3d(10.5, 5, 5)));
    // The third argument widens the box on its sides: with 1 the limit in X is 11, so 10.5 is
    // inside, though it was outside without it.
    EXPECT_TRUE(box.Contain(Vector3d(10.5, 5, 5), 1));
}

}  // namespace
