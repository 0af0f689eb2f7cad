// The placement command's dispatch by placement type, its refusals and the last command's data,
// and the two point-instance commands that read it back, each reached through the command manager.
#include "Actions/ActionCreateOnePointInstance.h"
#include "Actions/ActionCreateOnePointInstanceOnHost.h"
#include "Actions/ActionCreatePointFamilyInstance.h"
#include "Actions/CreateTRAXFamilyInstanceAction.h"
#include "Commands/CreateTRAXFamilyInstanceCmd.h"
#include "PlacementFixture.h"
#include "Ryx/RyxActionCreatePointFamilyInstance.h"
#include "vexa/Category.h"
#include "vexa/PickNodeReferenceAction.h"

using namespace vexa;
using placement::PlacementTest;

namespace {

// This command picks a tool from the family's data, while the two below start a point tool
// themselves and can run without parameters on the data of the last placement.
constexpr const wchar_t* kDispatch = L"zmCreateTRAXFamilyInstance";
constexpr const wchar_t* kOnFace = L"zmCreatePointFamilyInstanceOnFace";
constexpr const wchar_t* kOnWorkPlane = L"zmCreatePointFamilyInstanceOnWorkplane";

// What the running actions are, bottom first.
std::string Stack() {
    std::string text;
    for (const auto& a : IActionManager::Get()->GetRunningActions()) {
        // Kept when no cast below matches, so an unexpected action shows up in the compared text
        // instead of vanishing from it.
        const char* name = "other";
        // The tests are not exclusive: each match overwrites the name before it, so an object that
        // passes several casts gets the name of the last one.
        if (dynamic_cast<CreateTRAXFamilyInstanceAction*>(a.pAction)) name = "dispatch";
        if (dynamic_cast<ActionCreateOnePointInstance*>(a.pAction)) name = "one-point";
        if (dynamic_cast<ActionCreateOnePointInstanceOnHost*>(a.pAction)) name = "on-host";
        if (dynamic_cast<RyxActionCreatePointFamilyInstance*>(a.pAction)) name = "ryx-point";
        if (dynamic_cast<ActionCreatePointFamilyInstance*>(a.pAction)) name = "classic-point";
        if (dynamic_cast<IPickPointAction*>(a.pAction)) name = "pick-point";
        if (dynamic_cast<PickNodeReferenceAction*>(a.pAction)) name = "pick-reference";
        text += (text.empty() ? "" : " > ") + std::string(name);
    }
    return text.empty() ? "none" : text;
}

// Searches the events recorded since the last ClearEvents. A command that was sent on and turned
// down leaves such an event, which shows that the sending took place.
bool Refused(const std::wstring& id) {
    for (const CommandManagerEvent& e : ICommandManager::Get()->GetEvents())
        if (e.kind == CommandManagerEvent::Kind::Refused && e.commandId == id) return true;
    return false;
}

}  // namespace

// Runs the command once per combination of category, placement type and number of coordinate
// systems, and compares the tool it starts or the refusal it gives.
TEST_F(PlacementTest, DispatchByPlacementTypeCoordinateSystemsAndCategory) {
    namespace C = BuiltInCategoryUniIdentities;
    struct Case {
        const char* name;
        UniIdentity category;
        int placementType;  // below 0: the type has no placement parameter
        int coordinates;
        const char* stack;            // what runs after the command
        const wchar_t* warning;       // the refusal's warning and notice, or null
        bool linearSent;
    };
    // With type 1 the number of systems decides: one starts the point tool, two go to the linear
    // command, and zero or three are refused with a text of their own. Type 2 starts the host tool
    // with either zero or two. Type 4 starts a tool only with one system, and not for a column.
    const Case cases[] = {
        {"point, one system", C::BICU_POINT_FAMILY, 1, 1, "ryx-point > pick-point", nullptr, false},
        {"point, two systems", C::BICU_POINT_FAMILY, 1, 2, "none", L"暂时不支持此种类别的族实例化", true},
        {"point, no system", C::BICU_POINT_FAMILY, 1, 0, "none", L"不是点式族、线式族类型的常规构件", false},
        {"point, three systems", C::BICU_POINT_FAMILY, 1, 3, "none", L"不是点式族、线式族类型的常规构件", false},
        {"hosted, no system", C::BICU_WINDOW, 2, 0, "dispatch > on-host > pick-point", nullptr, false},
        {"hosted, two systems", C::BICU_WINDOW, 2, 2, "dispatch > on-host > pick-point", nullptr, false},
        {"component, one system", C::BICU_POINT_FAMILY, 4, 1, "dispatch > one-point > pick-point", nullptr, false},
        {"column, one system", C::BICU_COLUMN, 4, 1, "none", L"暂时不支持此种类别的族实例化", false},
        {"component, two systems", C::BICU_POINT_FAMILY, 4, 2, "none", L"暂时不支持此种类别的族实例化", true},
        {"component, no system", C::BICU_POINT_FAMILY, 4, 0, "none", L"暂时不支持此种类别的族实例化", false},
        {"no placement parameter", C::BICU_POINT_FAMILY, -1, 0, "none", L"暂时不支持此种类别的族实例化", false},
        {"placement type 3", C::BICU_POINT_FAMILY, 3, 1, "none", L"暂时不支持此种类别的族实例化", false},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new name for each case, fam0, fam1 and so on, keeps a case from finding the family of
        // an earlier one.
        const std::wstring name = L"fam" + std::to_wstring(index++);
        std::wstring typeName;
        IFamily* pFamily = LoadFamily(name, c.category, c.placementType, c.coordinates, &typeName);
        ASSERT_NE(pFamily, nullptr);
        // Warnings and events are cleared so that the counts below belong to this case alone.
        // Message boxes are not cleared, hence the count taken before the run.
        DebugMessageMgr::GetDebugMessageMgr()->Clear();
        ICommandManager::Get()->ClearEvents();
        const size_t boxesBefore = Testing::GetMessageBoxes().size();
        // The box opens inside Run, so its answer has to be queued beforehand, and only for the
        // cases that expect a box.
        if (c.warning) Testing::QueueMessageBoxAnswer(1);

        // True is expected for the refused cases as well; a refusal shows in the stack, the
        // warning and the box, not in the return value.
        EXPECT_TRUE(Run(kDispatch, {{L"FamilyName", name}, {L"FamilyType", typeName}}));
        EXPECT_EQ(Stack(), c.stack);
        EXPECT_EQ(Refused(L"zmCreateFamLinearInstance"), c.linearSent);
        if (c.warning) {
            EXPECT_EQ(CountWarning(c.warning), 1);
            ASSERT_EQ(Testing::GetMessageBoxes().size(), boxesBefore + 1);
            EXPECT_EQ(Testing::GetMessageBoxes().back().title, L"族的实例化");
            EXPECT_EQ(Testing::GetMessageBoxes().back().text, c.warning);
        } else {
            EXPECT_EQ(Testing::GetMessageBoxes().size(), boxesBefore);
        }
        // The point tool got the family's own name and the type.
        if (auto* pTool = Running<RyxActionCreatePointFamilyInstance>()) {
            // Reached only where the point tool was started, which in this table is the first
            // case.
            EXPECT_EQ(pTool->GetPlaceMode(), 1);
            EXPECT_EQ(pTool->GetFamilyId(), pFamily->GetElementId());
            EXPECT_EQ(pTool->GetFamilyTypeName(), typeName);
        }
        // Leaves the stack empty, since the next case compares the whole of it.
        Actions()->PopAllActions();
        // Every accepted run keeps the data, key 5 for columns only.
        const auto& data = VexaCommandBase::GetCurrentCommandData();
        // Also checked for the cases that end in a warning: their parameters were accepted, so the
        // data is written although no tool starts.
        EXPECT_EQ(data.count(5), c.category == C::BICU_COLUMN ? 1u : 0u);
        EXPECT_EQ(data.at(3), c.category.GetGuidString());
    }
}

TEST_F(PlacementTest, RefusalsWriteNoLastCommandData) {
    std::wstring typeName;
    ASSERT_NE(LoadFamily(L"椅子", BuiltInCategoryUniIdentities::BICU_POINT_FAMILY, 1, 1, &typeName), nullptr);
    // Values that none of the cases pass in, so a write by a refused run would show in the
    // comparison.
    const std::map<int, std::wstring> kept = {{1, L"旧"}, {2, L"旧型"}};
    VexaCommandBase::SaveCurrentCommandData(kept);
    struct Case {
        const char* name;
        CommandParameters parameters;
        const wchar_t* warning;
    };
    // Each case spoils one thing. The third key comes with a valid name and type, so only the
    // count can be at fault; "Family" keeps the count at two and fails on the missing name.
    const Case cases[] = {
        {"a third key", {{L"FamilyName", L"椅子"}, {L"FamilyType", typeName}, {L"X", L"1"}},
         L"CreateTRAXFamilyInstanceCmd命令参数个数不正确"},
        {"no family name", {{L"Family", L"椅子"}, {L"FamilyType", typeName}}, L"所需的参数不存在"},
        {"an empty type", {{L"FamilyName", L"椅子"}, {L"FamilyType", L""}}, L"CreateTRAXFamilyInstanceCmd命令参数值不正确"},
        {"an unknown type", {{L"FamilyName", L"椅子"}, {L"FamilyType", L"无此类型"}},
         L"CreateTRAXFamilyInstanceCmd命令参数值不正确"},
        {"an unknown family", {{L"FamilyName", L"无此族"}, {L"FamilyType", typeName}},
         L"CreateTRAXFamilyInstanceCmd命令参数值不正确"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DebugMessageMgr::GetDebugMessageMgr()->Clear();
        // The result is not checked; the warning, the empty stack and the untouched data tell that
        // the run was refused.
        Run(kDispatch, c.parameters);
        EXPECT_EQ(CountWarning(c.warning), 1);
        EXPECT_EQ(Stack(), "none");
        EXPECT_EQ(VexaCommandBase::GetCurrentCommandData(), kept);
    }
}

TEST_F(PlacementTest, DispatchIsForProjectsOutsideTheAnimationEnvironment) {
    ICommand* pCommand = ICommandManager::Get()->GetCommand(kDispatch);
    ASSERT_NE(pCommand, nullptr);
    EXPECT_TRUE(pCommand->IsEnabled());
    EXPECT_TRUE(pCommand->IsVisible());
    EXPECT_TRUE(pCommand->ShouldClearSelectionBeforeExecution());
    Testing::SetAnimationEnvironment(true);
    EXPECT_FALSE(pCommand->IsEnabled());
    EXPECT_FALSE(pCommand->IsVisible());
    // Must be switched off again before the family document is tried, or the command would be
    // disabled for the animation and the last check would prove nothing.
    Testing::SetAnimationEnvironment(false);
    fixtures::SampleFamily family = fixtures::CreateSampleFamily(L"fam");
    Testing::ViewFixture f;
    IUiDocumentViewManager* pManager = IUiDocumentViewManager::Get();
    IUiDocument* pUiDoc = pManager->CreateUiDocument(family.pDocument);
    // The family's plan view is activated because the command is asked about its state without
    // being given a document.
    pManager->ActivateUiView(pManager->CreateUiView(pUiDoc, static_cast<IModelView*>(family.pDocument->GetElement(family.plan))));
    EXPECT_FALSE(pCommand->IsEnabled()) << "a family document is no project";
}

TEST_F(PlacementTest, PointCommandsRepeatTheLastPlacementWithoutParameters) {
    std::wstring typeName;
    IFamily* pFamily = LoadFamily(L"桌子", BuiltInCategoryUniIdentities::BICU_POINT_FAMILY, 1, 1, &typeName);
    ASSERT_NE(pFamily, nullptr);
    // This run supplies the stored name, type and category that the cases below read back.
    ASSERT_TRUE(Run(kDispatch, {{L"FamilyName", L"桌子"}, {L"FamilyType", typeName}}));
    EXPECT_EQ(VexaCommandBase::GetCurrentCommandData().at(4), kOnWorkPlane) << "sent on, the point command saved last";
    Actions()->PopAllActions();

    struct Case {
        const char* name;
        bool newUi;
        const wchar_t* command;
        const char* stack;
        int placeMode;
    };
    // The two settings act independently: the UI flag chooses the tool's class, while the command
    // chooses the place mode and what is picked, 0 with a reference for a face and 1 with a point
    // for the work plane.
    const Case cases[] = {
        {"face, new UI", true, kOnFace, "ryx-point > pick-reference", 0},
        {"work plane, new UI", true, kOnWorkPlane, "ryx-point > pick-point", 1},
        {"face, classic UI", false, kOnFace, "classic-point > pick-reference", 0},
        {"work plane, classic UI", false, kOnWorkPlane, "classic-point > pick-point", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Testing::SetNewUiEnabled(c.newUi);
        // Run without parameters, each command reads the stored data and saves it again with its
        // own id under key 4, so every case can build on the one before.
        ASSERT_TRUE(Run(c.command));
        EXPECT_EQ(Stack(), c.stack);
        const auto* pClassic = Running<ActionCreatePointFamilyInstance>();
        const auto* pRyx = Running<RyxActionCreatePointFamilyInstance>();
        ASSERT_TRUE(pClassic || pRyx);
        // Only one of the two tools is expected to run, and the assertion above makes sure there
        // is one, so the conditional never reads through a null pointer.
        EXPECT_EQ(pClassic ? pClassic->GetPlaceMode() : pRyx->GetPlaceMode(), c.placeMode);
        EXPECT_EQ(pClassic ? pClassic->GetFamilyId() : pRyx->GetFamilyId(), pFamily->GetElementId());
        EXPECT_EQ(pClassic ? pClassic->GetFamilyTypeName() : pRyx->GetFamilyTypeName(), typeName);
        const auto& data = VexaCommandBase::GetCurrentCommandData();
        // The whole map is compared, so an extra entry, such as the key 5 kept for columns, would
        // fail as well.
        const std::map<int, std::wstring> expected = {
            {1, L"桌子"}, {2, typeName}, {3, BuiltInCategoryUniIdentities::BICU_POINT_FAMILY.GetGuidString()}, {4, c.command}};
        EXPECT_EQ(data, expected);
        // A single Escape has to end both the pick and the tool beneath it.
        Key(KeyCode::Escape);
        EXPECT_EQ(Stack(), "none");
    }
}

// A lone family name counts as incomplete parameters and not as a request to repeat the last
// placement.
TEST_F(PlacementTest, PointCommandWithOnlyTheFamilyNameWarnsAndStartsNothing) {
    std::wstring typeName;
    ASSERT_NE(LoadFamily(L"桌子", BuiltInCategoryUniIdentities::BICU_POINT_FAMILY, 1, 1, &typeName), nullptr);
    struct Case {
        const wchar_t* command;
        const wchar_t* valueWarning;
    };
    for (const Case& c : {Case{kOnFace, L"CmdSetOnePointInstanceOnFace命令参数值不正确"},
                          Case{kOnWorkPlane, L"CmdSetOnePointInstanceOnWrokplane命令参数值不正确"}}) {
        DebugMessageMgr::GetDebugMessageMgr()->Clear();
        Run(c.command, {{L"FamilyName", L"桌子"}});
        // One run gives two warnings, first for the missing parameter and then for the values as a
        // whole, and each must appear exactly once.
        EXPECT_EQ(CountWarning(L"没有找到所需参数"), 1) << StringUtil::ToString(c.command);
        EXPECT_EQ(CountWarning(c.valueWarning), 1) << StringUtil::ToString(c.command);
        EXPECT_EQ(Stack(), "none");
        // Nothing was placed earlier in this test, so the data stays empty unless a refused run
        // writes to it.
        EXPECT_TRUE(VexaCommandBase::GetCurrentCommandData().empty());
    }
}
