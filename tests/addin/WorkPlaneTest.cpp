// Setting the work plane: the dialog, the set-up by name with its view check and target choice,
// the set-up by pick with its filter, and the two commands' availability.
#include <QAbstractButton>
#include <cmath>

#include "Actions/ActionSetupWorkPlane.h"
#include "ViewToolFixture.h"
#include "common/PlayJournal.h"
#include "tfam/Form.h"
#include "tfam/Sketch.h"
#include "ui/SetupWorkPlaneDlg.h"
#include "vexa/EditMode.h"
#include "vexa/ModalDialogRunner.h"
#include "vexa/ReferenceElements.h"

using namespace vexa;

namespace {

// Narrow text for failure messages, and for searching the replay's output, which is narrow too.
std::string S(const std::wstring& text) { return StringUtil::ToString(text); }

// One Exec call may use up several answers: after a refused OK the dialog stays open and takes the
// next one from the queue. The results come back through the exchange data, where settingType is 1
// for a plane by name, 2 for a pick and 0 after a cancel or close.
TEST(SetupWorkPlaneDlgTest, ChoicesByNameAndByPick) {
    struct Case {
        const char* name;
        std::vector<std::wstring> names;
        int preselect;
        std::vector<ModalDialogAnswer> answers;
        int result;
        int settingType;
        int selectIndex;
        size_t trackEvents;
        size_t messageBoxes;
    };
    const ModalDialogAnswer ok{L"QSetupWorkPlaneDlg", {}, L"okButton"};
    const ModalDialogAnswer pick{L"QSetupWorkPlaneDlg", {{L"rbPickPlane", L"true"}}, L"okButton"};
    // A track event is expected for each press of OK, refused or not, and a message box for each
    // refusal. With the empty list, two plain OKs are refused and the third answer switches to
    // picking: 3 events, 2 boxes, and selectIndex stays at -1. Cancel and the title bar's close
    // give neither.
    const Case cases[] = {
        {"by name, preselected", {L"标高: 1", L"参考面: 左"}, 1, {ok}, QDialog::Accepted, 1, 1, 1, 0},
        {"by name, chosen", {L"标高: 1", L"参考面: 左"}, -1,
         {{L"QSetupWorkPlaneDlg", {{L"cbWorkPlaneNames", L"标高: 1"}}, L"okButton"}}, QDialog::Accepted, 1, 0, 1, 0},
        {"empty list: refused twice, then pick", {}, -1, {ok, ok, pick}, QDialog::Accepted, 2, -1, 3, 2},
        {"preselect -1: refused until chosen", {L"a", L"b"}, -1,
         {ok, {L"QSetupWorkPlaneDlg", {{L"cbWorkPlaneNames", L"b"}}, L"okButton"}}, QDialog::Accepted, 1, 1, 2, 1},
        {"pick a plane", {L"a"}, 0, {pick}, QDialog::Accepted, 2, 0, 1, 0},
        {"cancel", {L"a"}, 0, {{L"QSetupWorkPlaneDlg", {}, L"cancelButton"}}, QDialog::Rejected, 0, 0, 0, 0},
        {"title bar close", {L"a"}, 0, {{L"QSetupWorkPlaneDlg", {}, L"reject"}}, QDialog::Rejected, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Events and message boxes are counted from zero, and an answer left over from one case
        // would be given to the next.
        Testing::ResetHostState();
        for (const ModalDialogAnswer& a : c.answers) Testing::QueueDialogAnswer(a);
        SetupWorkPlaneDlgExchangeData data;
        data.workPlaneNames = c.names;
        data.selectIndex = c.preselect;
        // A value that no case expects, so a dialog that left the field untouched would fail, also
        // on cancel, where 0 must be written.
        data.settingType = 5;
        // The dialog works on the caller's data through a pointer, so the data is declared first
        // and outlives it.
        cmds::SetupWorkPlaneDlg dialog(&data, nullptr);
        EXPECT_EQ(dialog.windowTitle(), QString::fromStdWString(L"工作平面")) << c.name;
        EXPECT_EQ(ModalDialogRunner::Exec(&dialog), c.result) << c.name;
        EXPECT_EQ(data.settingType, c.settingType) << c.name;
        EXPECT_EQ(data.selectIndex, c.selectIndex) << c.name;
        EXPECT_EQ(Testing::GetTrackEvents().size(), c.trackEvents) << c.name;
        ASSERT_EQ(Testing::GetMessageBoxes().size(), c.messageBoxes) << c.name;
        for (const MessageBoxRecord& box : Testing::GetMessageBoxes())
            EXPECT_EQ(box.text, L"请选择参考平面！") << c.name;
        EXPECT_TRUE(Testing::GetDialogErrors().empty()) << c.name;
    }
    // These tests have no fixture that cleans up, so the records of the last case are cleared
    // here.
    Testing::ResetHostState();
}

// The combo box can be used only while the choice by name is checked, which is how the dialog
// opens.
TEST(SetupWorkPlaneDlgTest, TheRadioButtonsToggleTheComboBox) {
    SetupWorkPlaneDlgExchangeData data;
    data.workPlaneNames = {L"a"};
    cmds::SetupWorkPlaneDlg dialog(&data, nullptr);
    auto* pCombo = dialog.findChild<QWidget*>("cbWorkPlaneNames");
    auto* pByName = dialog.findChild<QAbstractButton*>("rbWorkPlaneNames");
    auto* pPick = dialog.findChild<QAbstractButton*>("rbPickPlane");
    // findChild returns null when no child has that object name, so this stops the test before the
    // pointers are used. The journals and dialog answers of the other tests rely on the same
    // object names.
    ASSERT_TRUE(pCombo && pByName && pPick);
    EXPECT_TRUE(pByName->isChecked());
    EXPECT_TRUE(pCombo->isEnabled());
    pPick->click();
    EXPECT_FALSE(pCombo->isEnabled());
    pByName->click();
    EXPECT_TRUE(pCombo->isEnabled());
}

// Adds helpers that create planes, and two ways to prove where a work plane really lies: drawing a
// line on it directly, or through the drawing command as a user would.
class WorkPlaneTest : public ViewToolTest {
protected:
    // The document takes ownership and the returned pointer only refers to the element. The
    // callers have a user transaction open, since this adds to the document without opening one.
    IReferencePlane* AddPlane(const std::wstring& name, const Vector3d& origin, const Vector3d& normal,
                              const Vector3d& direction, int type = RPT_Normal) {
        OwnerPtr<IReferencePlane> op = NewOwnerPtr<IReferencePlane>();
        op->SetName(name);
        op->SetOrigin(origin);
        op->SetNormal(normal);
        op->SetDirection(direction);
        op->SetReferencePlaneType(type);
        return m_pDoc->AddElementOf(std::move(op));
    }
    fixtures::Replay Play(const std::wstring& text) { return fixtures::PlayJournal(text, L"."); }
    // A model line drawn now on the view's work plane: where its start lies.
    Vector3d DrawOnWorkPlane(IModelView* pView) {
        // The transaction is opened first because GetOrCreate may have to add a work plane
        // element. This drawing is a committed step of its own, so steps are counted before
        // calling it.
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pDoc, L"line");
        WorkPlane* pWorkPlane = WorkPlane::GetOrCreate(pView);
        const ElementId planeId = pWorkPlane ? pWorkPlane->GetElementId() : pView->GetWorkPlaneId();
        ElementId onId = ZmModelViewUtil::GetReferencePlaneIdOfWorkPlane(pView);
        // A reference plane behind the work plane is preferred as the line's host; otherwise the
        // line goes on the work plane element, or on the id the view holds if there is no such
        // element.
        IModelLine* pLine = IModelLine::Create(m_pDoc, onId.IsValid() ? onId : planeId,
                                               ILine2d::Create(Vector2d(10, 20), Vector2d(30, 20)), 0);
        op->Commit();
        OwnerPtr<ICurve3d> opCurve = pLine ? pLine->GetCurve3d() : nullptr;
        // When no line or curve came about, a point far from every expected one is returned, so
        // the caller's comparison fails instead of a null pointer being followed.
        return opCurve ? opCurve->GetStartPoint() : Vector3d(1e9, 1e9, 1e9);
    }
    // A model line drawn by two clicks of the straight-line command in the current view: its ends,
    // empty when none was made.
    std::vector<Vector3d> DrawByCommand(const Vector3d& a, const Vector3d& b) {
        auto at = [](const Vector3d& p) {
            return std::to_wstring(p.X()) + L" " + std::to_wstring(p.Y()) + L" " + std::to_wstring(p.Z());
        };
        // New elements are looked for from this index on. That relies on the document listing
        // added elements after the existing ones and on the command removing none.
        const size_t before = m_pDoc->GetAllElements().size();
        const fixtures::Replay replay = Play(L"command famDrawStraightModelLineCmd\npoint " + at(a) + L"\npoint " +
                                             at(b) + L"\nkey Escape\nkey Escape\n");
        EXPECT_EQ(replay.failedLine, 0) << replay.error;
        const std::vector<IElement*> all = m_pDoc->GetAllElements();
        for (size_t i = before; i < all.size(); ++i) {
            const auto* pLine = all[i]->QueryObject<IModelLine>();
            // The command may add other elements besides the line, so those that are not model
            // lines or have no curve are passed over.
            OwnerPtr<ICurve3d> opCurve = pLine ? pLine->GetCurve3d() : nullptr;
            if (opCurve) return {opCurve->GetStartPoint(), opCurve->GetEndPoint()};
        }
        return {};
    }
    // Both ends of a line drawn through the command lie on the plane of that origin and normal.
    void ExpectDrawnOn(const Vector3d& origin, const Vector3d& normal, const std::string& name) {
        // The clicks are given at height 0, so the command itself has to bring the line onto the
        // plane. For origin (0,0,600) and normal (0,0,1) the check below is z - 600 = 0 for both
        // ends.
        const std::vector<Vector3d> ends = DrawByCommand({1234, 2345, 0}, {3456, 2345, 0});
        // Leaves only this helper when it fails; the calling test goes on.
        ASSERT_EQ(ends.size(), 2u) << name;
        for (const Vector3d& p : ends) EXPECT_NEAR((p - origin).Dot(normal), 0, 1e-6) << name;
        // Two equal points would pass the plane check as well, so the line must also have a
        // length.
        EXPECT_GT((ends[1] - ends[0]).Length(), 1) << name;
    }
};

// Whether a label is listed is found out by choosing it: a label that is not in the combo box
// makes the answer fail. The dialog is cancelled each time, so the cases do not change the work
// plane that the last part depends on.
TEST_F(WorkPlaneTest, CandidatesByTypeAndTheLastSameNamedOnePreselected) {
    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pDoc, L"planes");
    // T0 to T3 differ in type, and their heights only keep them apart. The normal and the named
    // type are offered; the picked-face and the internal type are not.
    AddPlane(L"T0", {0, 0, 100}, {0, 0, 1}, {1, 0, 0}, RPT_Normal);
    AddPlane(L"T1", {0, 0, 200}, {0, 0, 1}, {1, 0, 0}, RPT_FromPickedFace);
    AddPlane(L"T2", {0, 0, 300}, {0, 0, 1}, {1, 0, 0}, RPT_Named);
    AddPlane(L"T3", {0, 0, 400}, {0, 0, 1}, {1, 0, 0}, RPT_Internal);
    // Two planes share a name, so their labels are the same and only the height tells which of
    // them was set.
    AddPlane(L"同", {0, 0, 500}, {0, 0, 1}, {1, 0, 0});
    IReferencePlane* pLast = AddPlane(L"同", {0, 0, 600}, {0, 0, 1}, {1, 0, 0});
    AddPlane(L"竖", {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    // Tilted by about 0.001 radians from the upright plane. Outside a sketch it is listed; in the
    // upright sketch it is not, so the parallel check must be stricter than that angle.
    AddPlane(L"斜", {0, 0, 0}, Vector3d(1, 1e-3, 0).Normalized(), {0, 0, 1});
    AddLevel(L"标高 2", 3000);
    // The sketch normal is x cross y: (0,0,1) for the flat sketch and (1,0,0) for the upright one.
    // The lambda adds elements and so has to be called before the commit below.
    auto sketchOf = [this](const Vector3d& x, const Vector3d& y) {
        tfam::FamSketchPlane* pPlane = tfam::FamSketchPlane::Create(m_pDoc, Coordinate3d(Vector3d(), x, y));
        return tfam::FamSketch::Create(m_pDoc, pPlane->GetElementId())->GetElementId();
    };
    const ElementId flat = sketchOf({1, 0, 0}, {0, 1, 0});
    const ElementId upright = sketchOf({0, 1, 0}, {0, 0, 1});
    // The stored label decides the preselected row. Two rows carry this text, and the last of them
    // is expected to win.
    ZmModelViewUtil::SetWorkPlaneName(m_pPlan, L"参考面: 同");
    op->Commit();
    struct Case {
        const char* where;
        ElementId sketch;  // the sketch being edited, invalid for none
        const wchar_t* label;
        bool listed;
    };
    // In a sketch only planes parallel to it are offered, and levels count as flat ones. The type
    // filter still applies there: T1 is parallel to the flat sketch and is left out all the same.
    const Case cases[] = {
        {"no sketch", {}, L"标高: 标高 1", true},     {"no sketch", {}, L"标高: 标高 2", true},
        {"no sketch", {}, L"参考面: T0", true},       {"no sketch", {}, L"参考面: T1", false},
        {"no sketch", {}, L"参考面: T2", true},       {"no sketch", {}, L"参考面: T3", false},
        {"no sketch", {}, L"参考面: 竖", true},       {"no sketch", {}, L"参考面: 斜", true},
        {"flat sketch", flat, L"标高: 标高 2", true}, {"flat sketch", flat, L"参考面: T0", true},
        {"flat sketch", flat, L"参考面: 竖", false},  {"flat sketch", flat, L"参考面: T1", false},
        {"upright sketch", upright, L"标高: 标高 1", false}, {"upright sketch", upright, L"参考面: T2", false},
        {"upright sketch", upright, L"参考面: 竖", true},    {"upright sketch", upright, L"参考面: 斜", false},
    };
    for (const Case& c : cases) {
        const std::string name = std::string(c.where) + ", " + S(c.label);
        const ModalDialogAnswer answer{L"QSetupWorkPlaneDlg", {{L"cbWorkPlaneNames", c.label}}, L"cancelButton"};
        if (!c.sketch.IsValid()) {
            const fixtures::Replay replay = Play(std::wstring(L"answer dialog QSetupWorkPlaneDlg \"cbWorkPlaneNames=") +
                                                 c.label + L"\" cancelButton\ncommand zmSetupWorkPlaneCmd\n");
            // The replay stops at a label that the combo box does not have, so a failed line means
            // the candidate was not listed.
            EXPECT_EQ(replay.failedLine == 0, c.listed) << name << ": " << replay.error;
        } else {
            // Inside a sketch the by-name command is off: the tool runs on its own.
            ASSERT_TRUE(tfam::FamCurrentSketch::EnterSketchEditMode(m_pDoc, c.sketch)) << name;
            Testing::QueueDialogAnswer(answer);
            Actions()->StartAction(NewOwnerPtr<cmds::ActionSetupWorkPlane>());
            // StartAction shows the dialog and uses up the answer before it returns, so the errors
            // can be read at once.
            EXPECT_EQ(Testing::GetDialogErrors().empty(), c.listed) << name;
            tfam::FamCurrentSketch::LeaveSketchEditMode(m_pDoc);
        }
        // An unlisted label leaves an error behind and perhaps an unused answer; either would
        // spoil the next case.
        Testing::ClearDialogErrors();
        Testing::ClearPendingAnswers();
    }
    // OK on the preselected row: the second plane named 同.
    const fixtures::Replay replay = Play(L"answer dialog QSetupWorkPlaneDlg okButton\ncommand zmSetupWorkPlaneCmd\n");
    ASSERT_EQ(replay.failedLine, 0) << replay.error;
    // The id tells the two planes of the same name apart, and the drawn height of 600, not 500,
    // confirms it.
    EXPECT_EQ(ZmModelViewUtil::GetReferencePlaneIdOfWorkPlane(m_pPlan), pLast->GetElementId());
    EXPECT_EQ(DrawOnWorkPlane(m_pPlan).Z(), 600);
    ExpectDrawnOn({0, 0, 600}, {0, 0, 1}, "the plane 同");
}

// The angle between the plan's work plane and the chosen plane decides which view takes it. Up to
// and including pi/6, and from 5pi/6 on, the plan keeps it; in between another view must be found.
// One candidate is taken without asking, several bring up the go-to-view dialog, and with none or
// after a cancel no view takes the plane.
TEST_F(WorkPlaneTest, AnglesDecideTheViewAndTheGoToViewDialogChoosesAmongSeveral) {
    struct Case {
        const char* name;
        double angle;        // between the plan's work plane and the chosen plane
        bool with3D;         // a default 3D view "三维"
        bool withElevation;  // an elevation facing the tilted plane
        const wchar_t* answer;  // the go-to-view dialog's row, or null for none shown / cancel
        const wchar_t* target;  // the view that takes the plane, null for none
    };
    const Case cases[] = {
        {"0: the plan", 0, true, true, nullptr, L"标高 1"},
        {"exactly pi/6: the plan", Constants::MATH_PI_6, true, true, nullptr, L"标高 1"},
        {"between, one candidate", Constants::MATH_PI / 2, true, false, nullptr, L"三维"},
        {"between, none", Constants::MATH_PI / 2, false, false, nullptr, nullptr},
        {"between, several", Constants::MATH_PI / 2, true, true, L"立面 - 东", L"东"},
        {"between, several, cancelled", Constants::MATH_PI / 2, true, true, nullptr, nullptr},
        {"exactly 5pi/6: the plan", 5 * Constants::MATH_PI_6, true, true, nullptr, L"标高 1"},
        {"pi: the plan", Constants::MATH_PI, true, true, nullptr, L"标高 1"},
    };
    for (const Case& c : cases) {
        Testing::ResetHostState();
        Build(true);
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pDoc, L"views");
        // The normal turns from (0,0,1) at angle 0 through (1,0,0) at pi/2 to (0,0,-1) at pi. It
        // stays in the xz plane, so the fixed direction (0,1,0) is at right angles to it in each
        // case.
        const Vector3d normal(std::sin(c.angle), 0, std::cos(c.angle));
        AddPlane(L"P", {0, 0, 0}, normal, {0, 1, 0});
        if (c.with3D) AddView(ModelViewTypes::Family3D, L"三维", {0, 0, 0}, {-1, -1, -1}, {0, 0, 1});
        if (c.withElevation) {
            // The elevation looks along -x and so faces the plane at pi/2, whose normal is
            // (1,0,0). That makes it a second candidate beside the 3D view.
            IModelView* pEast = Testing::AddModelView(m_pDoc, ModelViewTypes::FamilyElevation, ModelViewKind_Elevation, L"东");
            pEast->SetViewDirection({-1, 0, 0});
            pEast->SetUpDirection({0, 0, 1});
        }
        op->Commit();
        // Strict comparisons, because at exactly pi/6 and 5pi/6 the plan keeps the plane and no
        // dialog appears. An answer for it is put in the journal only when it is due.
        const bool several = c.with3D && c.withElevation && c.angle > Constants::MATH_PI_6 &&
                             c.angle < 5 * Constants::MATH_PI_6;
        std::wstring journal = L"answer dialog QSetupWorkPlaneDlg \"cbWorkPlaneNames=参考面: P\" okButton\n";
        if (several)
            journal += c.answer ? std::wstring(L"answer dialog SwitchViewDlg \"m_viewList=") + c.answer + L"\" m_bnOpenView\n"
                                : L"answer dialog SwitchViewDlg m_bnCancel\n";
        journal += L"command zmSetupWorkPlaneCmd\nprint current-view\n";
        const fixtures::Replay replay = Play(journal);
        ASSERT_EQ(replay.failedLine, 0) << c.name << ": " << replay.error;
        // The view that took the plane is recognised by the valid reference plane behind its work
        // plane. If no view has one, the pointer stays null, which is what the cases without a
        // target expect.
        IModelView* pTaken = nullptr;
        for (IModelView* pView : IModelView::GetAllModelViews(m_pDoc))
            if (ZmModelViewUtil::GetReferencePlaneIdOfWorkPlane(pView).IsValid()) pTaken = pView;
        if (!c.target) {
            EXPECT_EQ(pTaken, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(pTaken, nullptr) << c.name;
        EXPECT_EQ(pTaken->GetName(), c.target) << c.name;
        // The switch is posted also when the plan keeps the plane.
        EXPECT_NE(replay.out.find("current view: " + S(c.target)), std::string::npos) << c.name << ": " << replay.out;
    }
}

// In a family, choosing a level creates a hidden reference plane at its height and bases the work
// plane on that. Choosing the same level again does not reuse the first plane.
TEST_F(WorkPlaneTest, ALevelByNameMakesOneHiddenPlanePerChoiceThenSetsTheWorkLevel) {
    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pDoc, L"level");
    Level_Deprecated* pUpper = AddLevel(L"标高 2", 3000);
    op->Commit();
    for (int run = 1; run <= 2; ++run) {
        const fixtures::Replay replay = Play(
            L"answer dialog QSetupWorkPlaneDlg \"cbWorkPlaneNames=标高: 标高 2\" okButton\ncommand zmSetupWorkPlaneCmd\n");
        ASSERT_EQ(replay.failedLine, 0) << replay.error;
        int hidden = 0;
        for (IElement* p : DocUtil::GetElementsByCategoryExceptFamilyAndType(
                 m_pDoc, BuiltInCategoryUniIdentities::BICU_REFERENCE_PLANE, true)) {
            const auto* pPlane = p->QueryObject<IReferencePlane>();
            // Visible planes are ones a user can see and choose, so only hidden ones count as
            // helpers.
            if (!pPlane || p->GetStatus()->IsVisible()) continue;
            ++hidden;
            // This type also keeps the helper planes out of the dialog's list, as T1 shows in the
            // test of the candidates.
            EXPECT_EQ(pPlane->GetReferencePlaneType(), RPT_FromPickedFace);
            EXPECT_EQ(pPlane->GetOrigin().Z(), 3000);
        }
        // One hidden plane after the first run, two after the second.
        EXPECT_EQ(hidden, run);
    }
    EXPECT_EQ(ZmModelViewUtil::GetWorkLevelId(m_pPlan), pUpper->GetElementId());
    EXPECT_EQ(ZmModelViewUtil::GetWorkPlaneName(m_pPlan), L"标高: 标高 2");
    // The work level is changed after the work plane, in a step of its own. Both iterators must
    // come from the same list, which therefore has to be returned by reference and hold at least
    // three steps.
    const std::vector<std::wstring> tail(Committed().end() - 3, Committed().end());
    EXPECT_EQ(tail, (std::vector<std::wstring>{L"修改工作平面", L"修改工作平面", L"修改视图关联标高"}));
    // Checks the geometry as well as the stored name and level: a line drawn now must lie at the
    // height of 标高 2.
    EXPECT_EQ(DrawOnWorkPlane(m_pPlan).Z(), 3000);
    ExpectDrawnOn({0, 0, 3000}, {0, 0, 1}, "the level 标高 2");
}

// Differs from the choice by name in a family in two ways: the work plane moves to the picked
// level without a helper plane, and the view's work level stays as it was.
TEST_F(WorkPlaneTest, ALevelPickedOutsideAFamilyMakesNoPlaneAndKeepsTheWorkLevel) {
    MakeProjectDocument();
    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pDoc, L"level");
    Level_Deprecated* pUpper = AddLevel(L"标高 2", 3000);
    op->Commit();
    const size_t before = m_pDoc->GetAllElements().size();
    const fixtures::Replay replay =
        Play(L"command zmSetupWorkPlaneByPickCmd\npick " + std::to_wstring(pUpper->GetElementId().AsInt64()) +
             L" 0\nprint actions\n");
    ASSERT_EQ(replay.failedLine, 0) << replay.error;
    // The tool has ended by itself after the one accepted pick.
    EXPECT_EQ(replay.out, "no running action\n");
    EXPECT_EQ(ZmModelViewUtil::GetWorkLevelId(m_pPlan), m_pLevel->GetElementId());
    // A pick stores the bare level name, while the choice by name stores the dialog's label with
    // the prefix 标高: in front.
    EXPECT_EQ(ZmModelViewUtil::GetWorkPlaneName(m_pPlan), L"标高 2");
    EXPECT_EQ(ZmModelViewUtil::GetWorkPlaneCoordinate(m_pPlan).GetOrigin().Z(), 3000);
    size_t planes = 0;
    for (IElement* p : m_pDoc->GetAllElements()) planes += p->QueryObject<IReferencePlane>() ? 1 : 0;
    EXPECT_EQ(planes, 0u);
    // Elements may have been added, such as one for the work plane itself, so the count is only
    // required not to shrink; the plane count above is the strict check.
    EXPECT_GE(m_pDoc->GetAllElements().size(), before);
}

// Setting the work plane inside a sketch also acts on the sketch plane, so its origin is read
// after the tool has run. On the level it goes from height 0 to 3000.
TEST_F(WorkPlaneTest, TheSketchPlaneMovesOnlyWhenParallel) {
    struct Case {
        const char* name;
        Vector3d sketchNormal;
        double expectedZ;
    };
    const Case cases[] = {
        {"parallel: moved onto the level", {0, 0, 1}, 3000},
        {"across: stays", {1, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        Testing::ResetHostState();
        Build(true);
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pDoc, L"sketch");
        AddLevel(L"标高 2", 3000);
        AddPlane(L"竖", {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
        // The x axis has to lie in the plane. For the normal (0,0,1) it is UnitX and the second
        // axis comes out as (0,1,0); for (1,0,0) it is UnitY and the second axis is (0,0,1). In
        // both cases x cross y gives the normal back.
        const Vector3d x = c.sketchNormal.Z() != 0 ? Vector3d::UnitX() : Vector3d::UnitY();
        tfam::FamSketchPlane* pPlane =
            tfam::FamSketchPlane::Create(m_pDoc, Coordinate3d(Vector3d(), x, c.sketchNormal.Cross(x)));
        const ElementId sketch = tfam::FamSketch::Create(m_pDoc, pPlane->GetElementId())->GetElementId();
        op->Commit();
        ASSERT_TRUE(tfam::FamCurrentSketch::EnterSketchEditMode(m_pDoc, sketch)) << c.name;
        // Inside the sketch the by-name command is off, so the tool runs on its own.
        EXPECT_FALSE(ICommandManager::Get()->GetCommand(L"zmSetupWorkPlaneCmd")->IsEnabled()) << c.name;
        auto opAction = NewOwnerPtr<cmds::ActionSetupWorkPlane>();
        // The label must be one that the dialog offers in this sketch: an upright sketch does not
        // list levels, so the upright plane is chosen there.
        const std::wstring label = c.sketchNormal.Z() != 0 ? L"标高: 标高 2" : L"参考面: 竖";
        Testing::QueueDialogAnswer({L"QSetupWorkPlaneDlg", {{L"cbWorkPlaneNames", label}}, L"okButton"});
        Actions()->StartAction(std::move(opAction));
        EXPECT_EQ(pPlane->GetPlane().GetOrigin().Z(), c.expectedZ) << c.name;
        EXPECT_TRUE(Testing::GetDialogErrors().empty()) << c.name;
        // Ends the edit mode while its document still exists; the next case resets the host and
        // builds a new one.
        tfam::FamCurrentSketch::LeaveSketchEditMode(m_pDoc);
    }
}

// Without a sketch plane the whole work-plane change is given up with a warning, but the tool goes
// on to the work level, which does not depend on the sketch.
TEST_F(WorkPlaneTest, ASketchWithoutItsPlaneDropsTheWorkPlaneWrite) {
    // In a project the level path makes no helper plane: the work plane is written only where the
    // sketch plane is checked.
    MakeProjectDocument();
    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pDoc, L"sketch");
    AddLevel(L"标高 2", 3000);
    // A sketch on no sketch plane, as a damaged file may hold.
    const ElementId sketch = m_pDoc->AddElementOf(NewOwnerPtr<tfam::FamSketch>())->GetElementId();
    op->Commit();
    ASSERT_TRUE(tfam::FamCurrentSketch::EnterSketchEditMode(m_pDoc, sketch));
    // State before the tool runs. The warning is counted as a difference too, because entering the
    // broken sketch may already have raised it.
    const std::wstring name = ZmModelViewUtil::GetWorkPlaneName(m_pPlan);
    const size_t steps = Committed().size();
    const size_t elements = m_pDoc->GetAllElements().size();
    const int warned = CountWarning(L"pSketchPlane为空");
    Testing::QueueDialogAnswer({L"QSetupWorkPlaneDlg", {{L"cbWorkPlaneNames", L"标高: 标高 2"}}, L"okButton"});
    Actions()->StartAction(NewOwnerPtr<cmds::ActionSetupWorkPlane>());
    EXPECT_TRUE(Testing::GetDialogErrors().empty());
    EXPECT_EQ(CountWarning(L"pSketchPlane为空"), warned + 1);
    // Only the work-level step that follows stays.
    const std::vector<std::wstring> tail(Committed().begin() + static_cast<std::ptrdiff_t>(steps), Committed().end());
    EXPECT_EQ(tail, std::vector<std::wstring>{L"修改视图关联标高"});
    // No work-plane element was written, nor the name.
    EXPECT_EQ(m_pDoc->GetAllElements().size(), elements);
    EXPECT_EQ(ZmModelViewUtil::GetWorkPlaneName(m_pPlan), name);
    tfam::FamCurrentSketch::LeaveSketchEditMode(m_pDoc);
}

// By name is off only while a sketch is edited. By pick is stricter: with an edit mode running, it
// is on for in-place editing and off for a sketch or a mode it does not know.
TEST_F(WorkPlaneTest, CommandsAreEnabledByEditMode) {
    struct Case {
        const wchar_t* mode;  // null: none
        bool byName;
        bool byPick;
    };
    const Case cases[] = {{nullptr, true, true},
                          {FamEditModeTypes::SketchModeType, false, false},
                          {FamEditModeTypes::InplaceEditModeType, true, true},
                          {L"OtherEditModeType", true, false}};
    for (const Case& c : cases) {
        // Each mode is ended at the bottom of the loop, so the modes do not pile up and the next
        // case sees one at most.
        if (c.mode) IEditMode::StartEditMode(m_pDoc, c.mode, ElementId());
        EXPECT_EQ(ICommandManager::Get()->GetCommand(L"zmSetupWorkPlaneCmd")->IsEnabled(), c.byName)
            << (c.mode ? S(c.mode) : "none");
        EXPECT_EQ(ICommandManager::Get()->GetCommand(L"zmSetupWorkPlaneByPickCmd")->IsEnabled(), c.byPick)
            << (c.mode ? S(c.mode) : "none");
        // The availability checks read the same state.
        EXPECT_EQ(CmdAvailibilityUtils::IsInEditMode(), c.mode != nullptr) << (c.mode ? S(c.mode) : "none");
        // Any running mode counts as a family edit mode here, even the made-up one.
        EXPECT_EQ(CmdAvailibilityUtils::IsInFamilyEditMode(), c.mode != nullptr) << (c.mode ? S(c.mode) : "none");
        // The null test guards the conversion, and the conversion to wstring makes this compare
        // the text and not the pointers.
        EXPECT_EQ(CmdAvailibilityUtils::IsInInPlaceEditMode(),
                  c.mode && std::wstring(c.mode) == FamEditModeTypes::InplaceEditModeType)
            << (c.mode ? S(c.mode) : "none");
        if (c.mode) IEditMode::EndEditMode(m_pDoc);
    }
    // The testing switches stand for an edit mode the document does not run itself.
    Testing::SetInPlaceEditMode(true);
    EXPECT_TRUE(CmdAvailibilityUtils::IsInInPlaceEditMode());
    Testing::SetInPlaceEditMode(false);
    // The in-place switch is turned off first, so the family check below depends on the general
    // switch alone.
    Testing::SetEditMode(true);
    EXPECT_TRUE(CmdAvailibilityUtils::IsInFamilyEditMode());
    Testing::SetEditMode(false);
    EXPECT_FALSE(CmdAvailibilityUtils::IsInEditMode());
}

// An accepted pick ends the tool, a refused one leaves it waiting. The cases share one document
// and are judged by that alone, so the work plane left by an earlier pick does not matter.
TEST_F(WorkPlaneTest, PicksByKindInsideAndOutsideASketch) {
    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pDoc, L"geometry");
    IReferencePlane* pFlat = AddPlane(L"平", {0, 0, 500}, {0, 0, 1}, {1, 0, 0});
    IReferencePlane* pUpright = AddPlane(L"竖", {200, 0, 0}, {1, 0, 0}, {0, 1, 0});
    ReferenceLine* pLine =
        ReferenceLine::Create(m_pDoc, m_pPlan->GetWorkPlaneId(), ILine2d::Create(Vector2d(0, 0), Vector2d(100, 0)));
    IReferencePlane* pHidden = AddPlane(L"隐", {0, 0, 900}, {0, 0, 1}, {1, 0, 0});
    // Hidden only after it was added. Its position and normal are as good as those of the flat
    // plane, so a refusal can come only from its being hidden.
    pHidden->GetStatus()->SetIsVisible(false);
    tfam::FamSketchPlane* pSketchPlane = tfam::FamSketchPlane::Create(m_pDoc, Coordinate3d());
    const ElementId sketch = tfam::FamSketch::Create(m_pDoc, pSketchPlane->GetElementId())->GetElementId();
    op->Commit();
    const std::wstring line = std::to_wstring(pLine->GetElementId().AsInt64());
    struct Case {
        const char* name;
        bool inSketch;
        std::wstring pick;  // the pick record's arguments
        bool taken;
    };
    // Outside a sketch a plane in any position is accepted. In the flat sketch the upright plane
    // is refused, but a reference line lying across the normal is still accepted. The end point of
    // the line is refused, as it gives no plane.
    const Case cases[] = {
        {"level trace", false, std::to_wstring(m_pLevel->GetElementId().AsInt64()) + L" 0", true},
        {"flat plane", false, std::to_wstring(pFlat->GetElementId().AsInt64()) + L" 0", true},
        {"upright plane", false, std::to_wstring(pUpright->GetElementId().AsInt64()) + L" 0", true},
        {"hidden plane", false, std::to_wstring(pHidden->GetElementId().AsInt64()) + L" 0", false},
        {"reference line", false, line + L" node 1", true},
        {"reference line face in its plane", false, line + L" node 5", true},
        {"reference line face across", false, line + L" node 6", true},
        {"reference line end point", false, line + L" node 2", false},
        {"sketch: flat plane", true, std::to_wstring(pFlat->GetElementId().AsInt64()) + L" 0", true},
        {"sketch: upright plane", true, std::to_wstring(pUpright->GetElementId().AsInt64()) + L" 0", false},
        {"sketch: line across the normal", true, line + L" node 1", true},
    };
    for (const Case& c : cases) {
        if (c.inSketch) {
            ASSERT_TRUE(tfam::FamCurrentSketch::EnterSketchEditMode(m_pDoc, sketch));
        }
        auto opAction = NewOwnerPtr<cmds::ActionSetupWorkPlaneByPick>();
        cmds::ActionSetupWorkPlaneByPick* pAction = opAction.get();
        // The by-pick command is disabled inside a sketch, so the tool is started directly, for
        // all cases alike.
        Actions()->StartAction(std::move(opAction));
        const fixtures::Replay replay = Play(L"pick " + c.pick + L"\nprint actions\n");
        ASSERT_EQ(replay.failedLine, 0) << c.name << ": " << replay.error;
        const bool running = replay.out != "no running action\n";
        EXPECT_EQ(!running, c.taken) << c.name << ": " << replay.out;
        if (running) {
            // Still prompting for the same thing, so a refused pick has not moved the tool on.
            EXPECT_EQ(TopPrompt(), L"拾取面或参考平面做为工作平面：") << c.name;
            // The refused case must end its tool here, or it would still be running when the next
            // one starts.
            Key(KeyCode::Escape);  // the pick ends with nothing: the tool ends cancelled
            EXPECT_TRUE(Actions()->GetRunningActions().empty()) << c.name;
        }
        (void)pAction;
        // Must be left in each sketch case, since the next one enters the same sketch again.
        if (c.inSketch) tfam::FamCurrentSketch::LeaveSketchEditMode(m_pDoc);
    }
}

// The plane made from the face and the change of the work plane belong to one step, so a single
// undo step covers both.
TEST_F(WorkPlaneTest, APickedFaceLeavesAHiddenPlaneInTheSameStepAndACancelChangesNothing) {
    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pDoc, L"line");
    ReferenceLine* pLine =
        ReferenceLine::Create(m_pDoc, m_pPlan->GetWorkPlaneId(), ILine2d::Create(Vector2d(0, 0), Vector2d(100, 0)));
    op->Commit();
    const std::wstring line = std::to_wstring(pLine->GetElementId().AsInt64());
    const size_t steps = Committed().size();
    fixtures::Replay replay = Play(L"command zmSetupWorkPlaneByPickCmd\nkey Escape\nprint actions\n");
    ASSERT_EQ(replay.failedLine, 0) << replay.error;
    // Escape before any pick leaves no step behind, so the count taken above also serves for the
    // pick that follows.
    EXPECT_EQ(Committed().size(), steps);
    // The face in the line's plane lies flat: the plan takes the plane made from it.
    replay = Play(L"command zmSetupWorkPlaneByPickCmd\npick " + line + L" node 5\nprint actions\n");
    ASSERT_EQ(replay.failedLine, 0) << replay.error;
    EXPECT_EQ(replay.out, "no running action\n");
    // Exactly one step more: a separate step for the helper plane would make it two.
    ASSERT_EQ(Committed().size(), steps + 1);
    EXPECT_EQ(Committed().back(), L"为设置工作平面添加参照平面");
    int hidden = 0;
    for (IElement* p : m_pDoc->GetAllElements())
        if (p->QueryObject<IReferencePlane>() && !p->GetStatus()->IsVisible()) ++hidden;
    // The helper plane is the only hidden one, since the set-up adds just a line. The cancelled
    // run has therefore made none.
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(ZmModelViewUtil::GetReferencePlaneIdOfWorkPlane(m_pPlan).IsValid(), true);
}

// The pick takes a cap of an extrusion by its node ids: the plan's work plane lies in that face.
TEST_F(WorkPlaneTest, APickedExtrusionCapBecomesTheWorkPlane) {
    struct Case {
        const char* name;
        const wchar_t* face;
        double z;
    };
    // The extrusion below runs from -100 to 300 over a sketch at height 0, so its start cap lies
    // at z = -100 and its end cap at z = 300.
    const Case cases[] = {{"the top cap", L"end", 300}, {"the bottom cap", L"start", -100}};
    for (const Case& c : cases) {
        // Each case gets a fresh document, so the plane taken from the top cap is not there when
        // the bottom one is picked.
        Testing::ResetHostState();
        Build(true);
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pDoc, L"box");
        const ElementId plane = tfam::FamSketchPlane::Create(m_pDoc, Coordinate3d())->GetElementId();
        const ElementId sketch = tfam::FamSketch::Create(m_pDoc, plane)->GetElementId();
        const Vector3d corners[] = {{0, 0, 0}, {600, 0, 0}, {600, 400, 0}, {0, 400, 0}};
        // The modulo closes the outline: the fourth line goes from corner 3 back to corner 0,
        // giving a rectangle of 600 by 400.
        for (int i = 0; i < 4; ++i) tfam::Fam2DSketchLine::Create(m_pDoc, sketch, plane, corners[i], corners[(i + 1) % 4], 0);
        tfam::FamExtrusion* pForm = tfam::FamExtrusion::Create(m_pDoc, sketch, -100, 300);
        ASSERT_NE(pForm, nullptr) << c.name;
        op->Commit();
        // The face id is looked up by name because the pick needs the id that this body gave the
        // face.
        const tfam::FormBody::Face* pFace = pForm->GetFormBody()->FindFaceByName(c.face);
        ASSERT_NE(pFace, nullptr) << c.name;
        // The pick path names the form element, then the body node, then the face within it.
        const fixtures::Replay replay =
            Play(L"command zmSetupWorkPlaneByPickCmd\npick " + std::to_wstring(pForm->GetElementId().AsInt64()) + L" node " +
                 std::to_wstring(tfam::TopologyNames::BodyNodeId.AsInt64()) + L" " + std::to_wstring(pFace->id.AsInt64()) +
                 L"\nprint actions\n");
        ASSERT_EQ(replay.failedLine, 0) << c.name << ": " << replay.error;
        EXPECT_EQ(replay.out, "no running action\n") << c.name;
        const Coordinate3d cs = ZmModelViewUtil::GetWorkPlaneCoordinate(m_pPlan);
        // The height alone would also fit a tilted plane through that point, so the axis is
        // checked as well.
        EXPECT_NEAR(cs.GetOrigin().Z(), c.z, 1e-6) << c.name;
        EXPECT_TRUE(Vector3dUtils::IsParallel(cs.GetZ(), Vector3d::UnitZ(), 1e-9)) << c.name;
        EXPECT_TRUE(ZmModelViewUtil::GetReferencePlaneIdOfWorkPlane(m_pPlan).IsValid()) << c.name;
    }
}

}  // namespace
