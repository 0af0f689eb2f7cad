// vexa-host: loads the add-in, lists its commands or replays a journal.
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "vexa/Command.h"
#include "vexa/DocumentManager.h"
#include "vexa/FileSystem.h"
#include "vexa/Journal.h"
#include "vexa/JournalManager.h"
#include "vexa/Services.h"
#include "vexa/Testing.h"

// Qt's platform plugins keep a few allocations until process exit.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libQt5Gui\nleak:libQt5Core\nleak:libQt5Widgets\nleak:libfontconfig\nleak:libQt5XcbQpa\n"
           "leak:libqoffscreen\n";
}


extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

namespace {

const wchar_t* const kAddinName = L"CarvelUiPlatform";

std::wstring ExecutableDir() {
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) return L".";
        if (static_cast<size_t>(n) < buffer.size()) {
            std::string path(buffer.data(), static_cast<size_t>(n));
            return vexa::StringUtil::ToWString(path.substr(0, path.find_last_of('/')));
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::wstring AbsoluteDir(const char* path) {
    return vexa::FileSystem::GetCanonicalPath(vexa::StringUtil::ToWString(path));
}

// An existing folder, or one made now; a file at the path is not one.
bool UsableFolder(const std::wstring& path) {
    const vexa::FileInfo info(path);
    if (info.Exists()) return info.IsDirectory();
    return vexa::FileUtility::CreateDirectories(path);
}

void PrintUsage() {
    std::cout << "usage: vexa-host [--addins-dir DIR] [--log-dir DIR] [--temp-dir DIR] [--work-dir DIR]\n"
                 "                 [--out-dir DIR] [--app-data-dir DIR] [--new-ui | --classic-ui] [--verbose]\n"
                 "                 (--list-commands | --journal FILE)\n";
}

// What an option that takes a value needs; empty for the others.
std::string OptionValue(const std::string& arg) {
    if (arg == "--journal") return "a journal file";
    if (arg == "--addins-dir" || arg == "--log-dir" || arg == "--temp-dir" || arg == "--work-dir" || arg == "--out-dir" ||
        arg == "--app-data-dir")
        return "a folder";
    return "";
}

// Why the journal cannot be replayed; empty when it can.
std::string JournalProblem(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return path + ": no such file";
    if (S_ISDIR(info.st_mode)) return path + " is a folder, not a journal file";
    if (access(path.c_str(), R_OK) != 0) return path + " cannot be read";
    return "";
}

/*! Qt wants a runtime folder of the user's own; without one the host makes a private one for the
    run (mode 0700, fresh, so nobody else can have placed anything in it) and removes it after. */
class RuntimeFolder {
public:
    RuntimeFolder() {
        const char* set = std::getenv("XDG_RUNTIME_DIR");
        if (set && *set) return;
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/vexa-runtime-XXXXXX";
        if (!mkdtemp(pattern.data())) return;
        m_path = pattern;
        setenv("XDG_RUNTIME_DIR", m_path.c_str(), 1);
    }
    ~RuntimeFolder() {
        if (!m_path.empty()) vexa::FileUtility::RemoveAll(vexa::StringUtil::ToWString(m_path));
    }
    RuntimeFolder(const RuntimeFolder&) = delete;
    RuntimeFolder& operator=(const RuntimeFolder&) = delete;

private:
    std::string m_path;
};

// Where the journal's outputs go: made when missing, named $OUT in journal paths, and the only
// folder documents are saved in; the user's application data goes below it too, so what the
// commands save there (the importer's nested families) stays inside.
bool SetOutputFolder(const char* path) {
    const std::wstring folder = AbsoluteDir(path);
    if (!vexa::FileUtility::CreateDirectories(folder)) return false;
    vexa::JournalPlayer::SetPathName(L"OUT", folder);
    vexa::Testing::SetSaveFolder(folder);
    vexa::Testing::SetLocalAppDataFolder(vexa::FilePath::Combine(folder, L"appdata"));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Dialogs are Qt widgets; with no main window yet they are answered from the journal, so they
    // run offscreen unless a platform is asked for.
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    const RuntimeFolder runtimeFolder;
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    // The host journal records a user's presses on dialog buttons.
    vexa::IJournalManager::WatchUserPresses();
    std::wstring addinsDir = ExecutableDir() + L"/../lib";
    std::wstring journal;
    std::wstring tempDir;
    bool listCommands = false;
    bool verbose = false;
    const char* outputFolder = nullptr;
    std::wstring appDataDir;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--list-commands") {
            listCommands = true;
        } else if (arg == "--journal" && i + 1 < argc) {
            journal = vexa::StringUtil::ToWString(argv[++i]);
        } else if (arg == "--addins-dir" && i + 1 < argc) {
            addinsDir = vexa::StringUtil::ToWString(argv[++i]);
        } else if (arg == "--log-dir" && i + 1 < argc) {
            vexa::Testing::SetLogFolder(AbsoluteDir(argv[++i]));
        } else if (arg == "--temp-dir" && i + 1 < argc) {
            tempDir = AbsoluteDir(argv[++i]);
        } else if (arg == "--work-dir" && i + 1 < argc) {
            vexa::Testing::SetWorkingFolder(AbsoluteDir(argv[++i]));
        } else if (arg == "--new-ui") {
            vexa::Testing::SetNewUiEnabled(true);
        } else if (arg == "--classic-ui") {
            vexa::Testing::SetNewUiEnabled(false);
        } else if (arg == "--out-dir" && i + 1 < argc) {
            outputFolder = argv[++i];
        } else if (arg == "--app-data-dir" && i + 1 < argc) {
            appDataDir = AbsoluteDir(argv[++i]);
        } else if (arg == "--verbose") {
            verbose = true;
        } else if (arg == "--help" || arg == "-h") {
            PrintUsage();
            return 0;
        } else if (!OptionValue(arg).empty()) {
            std::cerr << "vexa-host: " << arg << " needs " << OptionValue(arg) << "\n";
            PrintUsage();
            return 2;
        } else {
            std::cerr << "vexa-host: unknown argument " << arg << "\n";
            PrintUsage();
            return 2;
        }
    }
    if (!listCommands && journal.empty()) {
        PrintUsage();
        return 2;
    }
    const std::string journalProblem = journal.empty() ? "" : JournalProblem(vexa::StringUtil::ToString(journal));
    if (!journalProblem.empty()) {
        std::cerr << "vexa-host: --journal: " << journalProblem << "\n";
        return 2;
    }
    if (outputFolder && !SetOutputFolder(outputFolder)) {
        std::cerr << "vexa-host: --out-dir: cannot make the folder " << outputFolder << "\n";
        return 2;
    }
    if (!appDataDir.empty()) vexa::Testing::SetLocalAppDataFolder(appDataDir);
    // The family templates the build writes beside the executables, named $TEMPLATES in journals.
    const std::wstring templates = vexa::FileSystem::GetCanonicalPath(ExecutableDir() + L"/../data/templates");
    if (vexa::FileInfo(templates).IsDirectory()) vexa::JournalPlayer::SetPathName(L"TEMPLATES", templates);
    if (!tempDir.empty()) {
        if (!UsableFolder(tempDir)) {
            std::cerr << "vexa-host: --temp-dir " << vexa::StringUtil::ToString(tempDir)
                      << " is not a folder and cannot be made one\n";
            return 2;
        }
        vexa::Testing::SetTempFolder(tempDir);
    }

    vexa::Testing::SetAddinsFolder(addinsDir);
    vexa::IAddinManager* pAddins = vexa::IAddinManager::Get();
    if (!pAddins->LoadAddin(kAddinName)) {
        std::cerr << "vexa-host: the add-in could not be loaded from " << vexa::StringUtil::ToString(addinsDir) << "\n";
        return 3;
    }
    const std::vector<std::wstring> notInstalled = vexa::Testing::GetAddinsNotInstalled();
    if (verbose && !notInstalled.empty())
        std::cerr << "vexa-host: add-ins not installed: " << vexa::StringUtil::ToString(vexa::StringUtil::Join(notInstalled, L", "))
                  << "\n";

    int status = 0;
    if (listCommands) {
        vexa::ICommandManager* pCommands = vexa::ICommandManager::Get();
        // The host's own commands (module "vexa") are not the add-in's.
        for (const std::wstring& id : pCommands->GetCommandIds())
            if (pCommands->GetCommandModule(id) != L"vexa")
                std::cout << vexa::StringUtil::ToString(pCommands->GetCommandModule(id)) << "\t"
                      << vexa::StringUtil::ToString(id) << "\n";
    } else {
        std::wstring error;
        const int failed = vexa::JournalPlayer::PlayFile(journal, std::cout, &error);
        if (failed != 0) {
            std::cerr << "vexa-host: " << vexa::StringUtil::ToString(journal);
            if (failed > 0) std::cerr << ":" << failed;
            std::cerr << ": " << vexa::StringUtil::ToString(error) << "\n";
            status = 1;
        }
    }
    // Open documents are closed as on a normal exit, so no abnormal-exit record is left behind.
    vexa::IDocumentManager::Get()->CloseAll();
    pAddins->UnloadAll();
    return status;
}
