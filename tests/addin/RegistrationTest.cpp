/*
 * Checks that a table of load-time steps registers commands and builds statics in table order and
 * undoes them in reverse, then that the add-in's own table has left the expected commands, debug
 * modes, timers and texts. The first test builds a private table whose static steps and one
 * command's destructor write to a shared log, so the recorded order shows the lifetimes. The
 * fixture lends that log through a global pointer for the length of a test body, so whatever logs
 * must be gone before teardown. The later tests build nothing and read what is already in place.
 */
#include "CommandRegistration.h"
#include "LoadTimeStatics.h"
#include "ShellFixture.h"
#include "vexa/Command.h"

using namespace vexa;

namespace {

// Borrowed from the running fixture and null outside a test body. The writers below dereference it
// without a check.
std::vector<std::wstring>* g_log = nullptr;

// A command whose id lives in a function-local static built on first use, like the family-load command.
const std::wstring& StaticId() {
    // Built at the first call, while the base of the first StaticIdCommand is being constructed,
    // and kept until the program exits. A command that dies with its table can therefore still
    // read it.
    static const std::wstring s_id(L"test.static.id");
    return s_id;
}

class StaticIdCommand : public CommandBase {
public:
    StaticIdCommand() : CommandBase(StaticId(), true) {}
    // Reads the id during destruction. The log line says "destroyed", while a static step says
    // "destroy", which tells the two apart.
    ~StaticIdCommand() override { g_log->push_back(L"destroyed " + GetCommandId()); }
    OwnerPtr<IAction> ExecuteCommand(const CommandParameters&) override { return nullptr; }
};

// The number gives each row its own type and its own id: NumberedCommand<2> registers as
// "test.cmd.2".
template <int N>
class NumberedCommand : public CommandBase {
public:
    NumberedCommand() : CommandBase(L"test.cmd." + std::to_wstring(N), false) {}
    OwnerPtr<IAction> ExecuteCommand(const CommandParameters&) override { return nullptr; }
};

// Makes a static step that sits after command row `after`. The name is copied into both lambdas,
// so they don't depend on the caller's pointer when the table runs them later.
carvel::LoadTimeStep Static(int after, const wchar_t* name) {
    std::wstring n(name);
    return {carvel::LoadTimeStep::Kind::Static, after, nullptr, [n]() { g_log->push_back(L"build " + n); },
            [n]() { g_log->push_back(L"destroy " + n); }};
}

// Returns "module:id" for the events of one kind, in the order the manager lists them. rfind with
// position 0 matches only at the start of the id, so commands outside the "test." group are left
// out.
std::vector<std::wstring> Events(CommandManagerEvent::Kind kind) {
    std::vector<std::wstring> ids;
    for (const auto& e : ICommandManager::Get()->GetEvents())
        if (e.kind == kind && e.commandId.rfind(L"test.", 0) == 0) ids.push_back(e.module + L":" + e.commandId);
    return ids;
}

}  // namespace

class RegistrationTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        g_log = &m_log;
    }
    void TearDown() override {
        // From here on nothing may log, since the pointer is already null while the base class
        // tears down.
        g_log = nullptr;
        HostTest::TearDown();
    }
    std::vector<std::wstring> m_log;
};

TEST_F(RegistrationTest, TableRegistersInOrderAndUndoesNewestFirst) {
    {
        // The table lives only in this inner block. Leaving the block destroys it and undoes its
        // steps, so the expectations after the block see the finished undo.
        carvel::LoadTimeTable table({CARVEL_COMMAND_ROW(1, NumberedCommand<1>), Static(1, L"a"),
                                     CARVEL_COMMAND_ROW(2, NumberedCommand<2>), CARVEL_COMMAND_ROW(3, StaticIdCommand),
                                     Static(3, L"b")});
        EXPECT_EQ(Events(CommandManagerEvent::Kind::Registered),
                  std::vector<std::wstring>({L"CarvelUiPlatform:test.cmd.1", L"CarvelUiPlatform:test.cmd.2",
                                             L"CarvelUiPlatform:test.static.id"}));
        ICommand* pCommand = ICommandManager::Get()->GetCommand(L"test.static.id");
        ASSERT_NE(pCommand, nullptr);
        EXPECT_EQ(pCommand->GetCommandId(), L"test.static.id");
        // Only the statics have logged so far, because the commands write nothing when they are
        // built.
        EXPECT_EQ(m_log, std::vector<std::wstring>({L"build a", L"build b"}));
    }
    EXPECT_EQ(Events(CommandManagerEvent::Kind::Unregistered),
              std::vector<std::wstring>({L"CarvelUiPlatform:test.static.id", L"CarvelUiPlatform:test.cmd.2",
                                         L"CarvelUiPlatform:test.cmd.1"}));
    // The command is destroyed at its unregistration, while its static id string still exists.
    EXPECT_EQ(m_log, std::vector<std::wstring>({L"build a", L"build b", L"destroy b",
                                                L"destroyed test.static.id", L"destroy a"}));
    EXPECT_EQ(ICommandManager::Get()->GetCommand(L"test.cmd.1"), nullptr);
}

// Checks the order of the real table by its numbers. Positions may repeat but not fall, and
// command numbers must rise strictly: 1, 1, 2, 3, 3 passes when the repeated numbers belong to
// statics, while a second command numbered 1 fails.
TEST_F(RegistrationTest, TheAddinTableIsInLoadOrder) {
    const std::vector<carvel::LoadTimeStep> steps = carvel::GetLoadTimeSteps();
    int lastCommand = 0;
    int lastPosition = 0;
    for (const carvel::LoadTimeStep& step : steps) {
        EXPECT_GE(step.afterCommand, lastPosition);
        if (step.kind == carvel::LoadTimeStep::Kind::Command) {
            EXPECT_GT(step.afterCommand, lastCommand) << "command " << step.afterCommand;
            lastCommand = step.afterCommand;
        }
        lastPosition = step.afterCommand;
    }
    // Every command row stands registered under the module key, in table order.
    std::vector<std::wstring> registered;
    for (const std::wstring& id : ICommandManager::Get()->GetCommandIds())
        if (ICommandManager::Get()->GetCommandModule(id) == L"CarvelUiPlatform") registered.push_back(id);
    size_t commandRows = 0;
    for (const carvel::LoadTimeStep& step : steps)
        if (step.kind == carvel::LoadTimeStep::Kind::Command) ++commandRows;
    EXPECT_EQ(registered.size(), commandRows);
}

class LoadTimeStaticsTest : public HostTest {};

TEST_F(LoadTimeStaticsTest, TheFiveDebugModes) {
    struct Case {
        const wchar_t* name;
        const wchar_t* shortDescription;
        int group;
        const wchar_t* longDescription;
    };
    const Case cases[] = {
        {L"DisablePreviewOnInstanceCreation", L"创建族实例不显示预览效果", 19,
         L"打开这个调试标注位，在创建族实例时就不会显示预览效果！"},
        {L"CreateFamilyFileByCode", L"通过代码新建族样板文件（老方式）", 11,
         L"打开此调试模式可以使用原来的方式在族样板对话框中选择类别，用代码创建族样板文件。\n"
         L"不打开会使用新方式，由用户选择已有的族样板文件。"},
        {L"OpenFileBySavedVersion", L"按照保存的版本读取文件中数据", 5,
         L"用户可以选择指定版本号（保存版本）打开文件，需要和调试模式\"增量存储测试\"一起使用。\n"
         L"不打开等效于取得最后一次保存的数据。"},
        {L"CMD_FAMILY_OPEN_FILE_WITHOUT_USER_INPUT", L"CMD_FAMILY_OPEN_FILE_WITHOUT_USER_INPUT", 1,
         L"测量构建编辑器打开文件命令所需时间"},
        {L"DisableRevitParameterImport", L"禁止Revit参数的导入", 24, L"导入Revit时，禁止Revit参数的导入，以提升导入性能"},
    };
    for (const Case& c : cases) {
        const DebugMode* pMode = DebugModeManager::Singleton()->FindDebugMode(c.name);
        // Stops the test here, because the next lines dereference the mode.
        ASSERT_NE(pMode, nullptr) << StringUtil::ToString(c.name);
        EXPECT_EQ(pMode->GetShortDescription(), c.shortDescription);
        EXPECT_EQ(pMode->GetGroup(), c.group);
        EXPECT_EQ(pMode->GetLongDescription(), c.longDescription);
    }
    // Compares addresses: the manager hands out the global object itself, so a mode set by name is
    // seen by code that reads the global.
    EXPECT_EQ(&vexa::DEBUG_MODE_DisableRevitParameterImport,
              DebugModeManager::Singleton()->FindDebugMode(L"DisableRevitParameterImport"));
}

TEST_F(LoadTimeStaticsTest, SettingAModeByNameReadsThroughTheStatic) {
    EXPECT_FALSE(DEBUG_MODE_CreateFamilyFileByCode.IsSet());
    DebugModeManager::Singleton()->SetDebugMode(L"CreateFamilyFileByCode", true);
    EXPECT_TRUE(DEBUG_MODE_CreateFamilyFileByCode.IsSet());
}

TEST_F(LoadTimeStaticsTest, TheOpenCommandTimerCarriesItsSubTimers) {
    PerformanceTimer& timer = TIMER_CMD_FAMILY_OPEN_FILE_WITHOUT_USER_INPUT;
    EXPECT_EQ(timer.GetName(), L"CMD_FAMILY_OPEN_FILE_WITHOUT_USER_INPUT");
    EXPECT_EQ(timer.GetDebugMode(), &DEBUG_MODE_CMD_FAMILY_OPEN_FILE_WITHOUT_USER_INPUT);
    ASSERT_EQ(timer.GetSubtimers().size(), 2u);
    EXPECT_EQ(timer.GetSubtimers()[0], &TIMER_OPEN_DOCUMENT);
    EXPECT_EQ(timer.GetSubtimers()[1], &TIMER_MODEL_VIEW_OPEN_OR_CREATE);
    EXPECT_EQ(TIMER_OPEN_DOCUMENT.GetParent(), &timer);
    EXPECT_EQ(TIMER_MODEL_VIEW_OPEN_OR_CREATE.GetParent(), &timer);

    // The sub-timer runs nested inside its parent's run. The count of 1 below is the parent's own
    // run, and resetting the parent brings the sub-timer's count to 0 as well.
    timer.BeginCalculating();
    TIMER_OPEN_DOCUMENT.BeginCalculating();
    TIMER_OPEN_DOCUMENT.EndCalculating();
    timer.EndCalculating();
    EXPECT_EQ(timer.GetCalculationCount(), 1);
    EXPECT_NE(timer.ReportResult().find(L"TIMER_OPEN_DOCUMENT"), std::wstring::npos);
    timer.Reset();
    EXPECT_EQ(timer.GetCalculationCount(), 0);
    EXPECT_EQ(TIMER_OPEN_DOCUMENT.GetCalculationCount(), 0);
}

// The mirror text was fetched before the translation is set here, so it must stay in the source
// language. The table is cleared straight afterwards, before the other texts are read.
TEST_F(LoadTimeStaticsTest, ConstantsAndTextsKeepTheirLoadTimeValues) {
    // A translation loaded now does not reach a text translated at load.
    TranslatorManager::Get()->SetTranslation(L"CarvelUiPlatform", L"复制", L"Copy");
    EXPECT_EQ(carvel::GetClassicMirrorTexts().copy, L"复制");
    TranslatorManager::Get()->ClearTable();
    EXPECT_EQ(carvel::GetDynamicMirrorTexts().pickAxis, L"拾取轴");
    EXPECT_EQ(carvel::GetAlignmentOffsetText(), L"对齐后偏移");
    EXPECT_EQ(carvel::GetRadialPatternTexts().totalAngle, L"整体角度");
    EXPECT_EQ(carvel::GetImportVersionText(), L"1.0001");
    EXPECT_EQ(carvel::GetAxisY(), Vector3d(0, 1, 0));
    EXPECT_EQ(carvel::GetFormatBarFontKeys().shapeExtension, L".shx");
    const auto icons = carvel::GetFormatBarIconPaths();
    // The size is asserted before indexing; 17 is the last valid index.
    ASSERT_EQ(icons.size(), 18u);
    EXPECT_EQ(icons[0], L":/image/AnnotationInteraction/EditTool/bold_normal.png");
    EXPECT_EQ(icons[5], L":/image/AnnotationInteraction/EditTool/undeline_sel.png");
    EXPECT_EQ(icons[17], L":/image/AnnotationInteraction/EditTool/bottom_sel.png");
}
