// Damaged packages through the import command, from a fixed seed: each run imports one into a new
// family and must end without a crash, a hang or a sanitizer report, leave no per-run folder and
// no nested document open, and write nothing but the log outside the per-run folder.
// VEXA_IMPORT_MUTATION_RUN=N replays run N alone.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "ImportRevitFixture.h"
#include "common/ImportMutations.h"

using namespace vexa;

namespace {

constexpr uint64_t kSeed = 0x5eed2fa1u;
constexpr uint64_t kRuns = 240;
constexpr auto kRunLimit = std::chrono::seconds(60);

/*! Aborts the process, naming the run, when one run takes longer than the limit. */
class Watchdog {
public:
    Watchdog()
        : m_thread([this] {
              std::unique_lock<std::mutex> lock(m_mutex);
              while (!m_stop) {
                  const uint64_t started = m_started;
                  if (m_wake.wait_for(lock, kRunLimit, [&] { return m_stop || m_started != started; })) continue;
                  std::fprintf(stderr, "hang: %s\n", m_what.c_str());
                  std::abort();
              }
          }) {}
    ~Watchdog() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    void Started(const std::string& what) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_what = what;
            ++m_started;
        }
        m_wake.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::string m_what;
    uint64_t m_started = 0;
    bool m_stop = false;
    std::thread m_thread;
};

}  // namespace

class ImportMutationTest : public ImportRevitTest {
protected:
    // A new family from the template, and a sentinel tree beside the per-run folders.
    void StartRun(const std::wstring& familyTemplate) {
        ResetHost();
        ASSERT_TRUE(NewFamilyFrom(TemplatePath(familyTemplate)));
        m_pFamily = CurrentDocument();
        ASSERT_TRUE(fixtures::PlantSentinels(FileSystem::GetLocalAppDataDirPath(L"AppTrax")));
    }
};

TEST_F(ImportMutationTest, DamagedPackagesLeaveNoFolderNoOpenDocumentAndNothingWrittenOutside) {
    const std::vector<fixtures::ImportSeed> seeds = fixtures::ImportSeeds();
    uint64_t first = 0, last = kRuns;
    if (const char* only = std::getenv("VEXA_IMPORT_MUTATION_RUN")) {
        first = std::strtoull(only, nullptr, 10);
        last = first + 1;
    }
    Watchdog watchdog;
    for (uint64_t run = first; run < last; ++run) {
        StartRun(fixtures::SeedOfRun(seeds, kSeed, run).familyTemplate);
        fixtures::Mutant mutant;
        const std::wstring package = Path(L"mutant.2fmx");
        ASSERT_TRUE(fixtures::WriteMutant(seeds, kSeed, run, package, mutant)) << mutant.what;
        const std::map<std::string, std::string> before = fixtures::FolderTree(m_folders->Root().Path(), package);
        watchdog.Started(mutant.what);
        EXPECT_TRUE(ImportPath(package)) << mutant.what;
        EXPECT_EQ(fixtures::FolderNames(FileSystem::GetLocalAppDataDirPath(L"AppTrax")),
                  (std::vector<std::string>{"sentinel", "sentinel.xml"}))
            << mutant.what;
        EXPECT_EQ(OpenDocumentCount(), 1) << mutant.what;
        EXPECT_EQ(fixtures::TreeChanges(before, fixtures::FolderTree(m_folders->Root().Path(), package)), "")
            << mutant.what;
        if (HasFailure()) break;
    }
    // Questions a damaged package raises (a family loaded twice, ...) go unanswered here.
    ResetHost();
}
