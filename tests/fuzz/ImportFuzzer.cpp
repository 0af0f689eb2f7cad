// libFuzzer target of the Revit importer. An input whose first byte is even is a package; one
// whose first byte is odd is the main document of a seed package (the byte chooses the seed),
// packed with the seed's other entries. Each input is imported through the command into a new
// family, and the run aborts when the import leaves a per-run folder or a nested document open
// or writes outside the per-run folder anything but the log.
//
// VEXA_FUZZ_SEEDS=DIR writes the seeds and the mutation test's inputs to DIR at start, as a
// first corpus.
#include <QApplication>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "common/FamilyFixtures.h"
#include "common/ImportMutations.h"
#include "vexa/Command.h"
#include "vexa/Services.h"
#include "vexa/Ui.h"

using namespace vexa;

namespace {

constexpr uint64_t kSeed = 0x5eed2fa1u;
constexpr uint64_t kCorpusRuns = 240;

const std::vector<fixtures::ImportSeed>& Seeds() {
    static const std::vector<fixtures::ImportSeed> s_seeds = fixtures::ImportSeeds();
    return s_seeds;
}

std::wstring TemplatePath(const std::wstring& name) {
    return StringUtil::ToWString(VEXA_BUILD_DIR) + L"/data/templates/" + name + L".fmx";
}

void Fail(const char* what) {
    std::fprintf(stderr, "import fuzzer: %s\n", what);
    std::abort();
}

// The seeds as inputs of both kinds, and the mutation test's packages.
void WriteCorpus(const std::string& folder) {
    const std::wstring root = StringUtil::ToWString(folder);
    FileUtility::CreateDirectories(root);
    for (size_t i = 0; i < Seeds().size(); ++i) {
        const std::wstring path = FilePath::Combine(root, L"seed-" + std::to_wstring(i));
        std::string bytes;
        Seeds()[i].package.Write(path);
        FileUtility::ReadFile(path, bytes);
        FileUtility::WriteFile(path + L"-package", std::string(1, '\0') + bytes);
        FileUtility::WriteFile(path + L"-main", std::string(1, static_cast<char>(2 * i + 1)) + Seeds()[i].package.Entries()[0].second);
        FileUtility::RemoveAll(path);
    }
    for (uint64_t run = 0; run < kCorpusRuns; ++run) {
        const std::wstring path = FilePath::Combine(root, L"run-" + std::to_wstring(run));
        fixtures::Mutant mutant;
        std::string bytes;
        if (!fixtures::WriteMutant(Seeds(), kSeed, run, path, mutant) || !FileUtility::ReadFile(path, bytes)) continue;
        FileUtility::WriteFile(path, std::string(1, '\0') + bytes);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication s_app(*argc, *argv);
    DebugMessageMgr::GetDebugMessageMgr()->SetEchoToStderr(false);
    if (const char* corpus = std::getenv("VEXA_FUZZ_SEEDS")) WriteCorpus(corpus);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const bool asDocument = data[0] % 2 == 1;
    const fixtures::ImportSeed& seed = Seeds()[(data[0] / 2) % Seeds().size()];
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

    Testing::ResetHostState();
    std::unique_ptr<fixtures::HostFolders> folders(new fixtures::HostFolders());
    Testing::SetCommonAppDataFolder(*folders / L"appdata");
    if (!ICommandManager::Get()->ExecuteCommand(L"zmCarvelNewProject",
                                                {{L"FilePath", TemplatePath(asDocument ? seed.familyTemplate : L"常规构件")}}))
        Fail("no family from the template");
    const std::wstring appTrax = FileSystem::GetLocalAppDataDirPath(L"AppTrax");
    if (!fixtures::PlantSentinels(appTrax)) Fail("no sentinel tree");

    const std::wstring package = *folders / L"input.2fmx";
    if (asDocument) {
        fixtures::RevitPackage packed;
        const auto& entries = seed.package.Entries();
        for (size_t i = 0; i < entries.size(); ++i)
            packed.Raw(StringUtil::ToString(entries[i].first), i == 0 ? bytes : entries[i].second);
        if (!packed.Write(package)) Fail("package not written");
    } else if (!FileUtility::WriteFile(package, bytes)) {
        Fail("package not written");
    }
    const std::map<std::string, std::string> before = fixtures::FolderTree(folders->Root().Path(), package);
    Testing::QueueMessageBoxAnswer(MessageBoxResult::Ok);
    ICommandManager::Get()->ExecuteCommand(L"zmImportRevit", {{L"FilePath", package}});
    if (fixtures::FolderNames(appTrax) != std::vector<std::string>{"sentinel", "sentinel.xml"}) Fail("a per-run folder left");
    if (IDocumentManager::Get()->GetDocumentCount() != 1) Fail("a nested document left open");
    if (fixtures::FolderTree(folders->Root().Path(), package) != before) Fail("written outside the per-run folder");
    Testing::ResetHostState();
    return 0;
}
