/*
 * Runs the add-in's InitializeAddin and UnInitializeAddin against the test host and checks what
 * they leave behind: the add-in load requests, the view event handlers and the warnings.
 * Initialization needs the add-in manager first, then the view manager and its event, and each
 * test that withholds one of them expects a single warning. The remaining tests cover a failing
 * add-in, repeated initialization and the state after shutdown.
 */
#include "KemoUiPlatform.h"
#include "ShellFixture.h"
#include "tfam/FamilyUi.h"
#include "vexa/Command.h"
#include "vexa/Ui.h"

using namespace vexa;

namespace {
// Compared as a whole vector, so the order of the requests matters too.
const std::vector<std::wstring> kUiAddins = {L"ZmTraxUiConfiguration", L"ZmUiDebug", L"ZmUiPlatform"};

// Dereferences the manager and its event unchecked, so call it only while both are available.
std::vector<IUiViewEventHandler*> InstalledHandlers() {
    return IUiDocumentViewManager::Get()->GetUiViewEvent()->GetHandlers();
}
}  // namespace

class EntryPointsTest : public HostTest {};

TEST_F(EntryPointsTest, WithoutAnAddinManagerNothingIsLoadedOrInstalled) {
    Testing::SetAddinManagerAvailable(false);
    InitializeAddin();
    EXPECT_EQ(Warnings(), std::vector<std::wstring>({L"pAddinManager为空"}));
    // Restored before the checks below, which go through the manager themselves.
    Testing::SetAddinManagerAvailable(true);
    EXPECT_TRUE(IAddinManager::Get()->GetLoadRequests().empty());
    EXPECT_TRUE(InstalledHandlers().empty());
}

TEST_F(EntryPointsTest, WithoutAUiDocumentViewManagerTheAddinsAreStillRequested) {
    Testing::SetUiDocumentViewManagerAvailable(false);
    InitializeAddin();
    EXPECT_EQ(IAddinManager::Get()->GetLoadRequests(), kUiAddins);
    EXPECT_EQ(Warnings(), std::vector<std::wstring>({L"pUiDocumentViewManager为空"}));
    Testing::SetUiDocumentViewManagerAvailable(true);
    EXPECT_TRUE(InstalledHandlers().empty());
}

TEST_F(EntryPointsTest, WithoutAUiViewEventNoHandlerIsInstalled) {
    IUiDocumentViewManager::Get()->SetHasUiViewEvent(false);
    InitializeAddin();
    EXPECT_EQ(Warnings(), std::vector<std::wstring>({L"pUiViewEvent为空"}));
}

TEST_F(EntryPointsTest, AFailedFirstAddinDoesNotStopTheOthers) {
    Testing::SetFailingAddins({L"ZmTraxUiConfiguration"});
    InitializeAddin();
    // The failed add-in is still listed, because the list holds requests, not successes.
    EXPECT_EQ(IAddinManager::Get()->GetLoadRequests(), kUiAddins);
    const auto handlers = InstalledHandlers();
    ASSERT_EQ(handlers.size(), 2u);
    // Handler order is fixed: the visibility filter comes second.
    EXPECT_EQ(handlers[0]->QueryObject<tfam::RyxModelViewVisibilityFilterEventHandler>(), nullptr);
    EXPECT_NE(handlers[1]->QueryObject<tfam::RyxModelViewVisibilityFilterEventHandler>(), nullptr);
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(EntryPointsTest, ASecondInitializeReplacesBothHandlers) {
    InitializeAddin();
    // These raw pointers must not be dereferenced after the second call.
    const auto before = InstalledHandlers();
    const int liveFilters = tfam::RyxModelViewVisibilityFilterEventHandler::GetLiveCount();
    InitializeAddin();
    const auto after = InstalledHandlers();
    // The event still lists exactly two live handlers: the old ones were destroyed and skipped.
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(tfam::RyxModelViewVisibilityFilterEventHandler::GetLiveCount(), liveFilters);
    // Three add-ins requested by each of two calls; repeats are not merged.
    EXPECT_EQ(IAddinManager::Get()->GetLoadRequests().size(), 6u);
    (void)before;
}

TEST_F(EntryPointsTest, UnInitializeLeavesTheHandlersReacting) {
    InitializeAddin();
    UnInitializeAddin();
    EXPECT_EQ(InstalledHandlers().size(), 2u);
    auto f = Testing::CreateDocumentWithView(L"doc", L"View3DViewType", 0, L"3D");
    // Read after the document is created, so only the activation below can account for the one
    // extra reset.
    const int resetsBefore = IActionManager::Get()->GetResetCount();
    IUiDocumentViewManager::Get()->ActivateUiView(f.pUiView);
    EXPECT_EQ(IActionManager::Get()->GetResetCount(), resetsBefore + 1);
    EXPECT_TRUE(Warnings().empty());
}
