#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <QApplication>
#include <string>

#include "vexa/FileSystem.h"
#include "vexa/Services.h"

// Qt's platform plugins keep a few allocations until process exit.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libQt5Gui\nleak:libQt5Core\nleak:libQt5Widgets\nleak:libfontconfig\nleak:libQt5XcbQpa\n"
           "leak:libqoffscreen\n";
}

namespace {

/*! The user's folders (home, state, data, temporary) point into a fresh folder for the run, so a
    test that falls back to a per-user default writes nothing of the user's; a file written to the
    default state folder (the log folder among them) fails the run. */
class OwnFoldersEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        char pattern[] = "/tmp/vexa-test-run-XXXXXX";
        const char* made = mkdtemp(pattern);
        ASSERT_NE(made, nullptr);
        m_root = made;
        for (const char* name : {"home", "state", "data", "tmp"}) ::mkdir((m_root + "/" + name).c_str(), 0700);
        setenv("HOME", (m_root + "/home").c_str(), 1);
        setenv("XDG_STATE_HOME", (m_root + "/state").c_str(), 1);
        setenv("XDG_DATA_HOME", (m_root + "/data").c_str(), 1);
        setenv("TMPDIR", (m_root + "/tmp").c_str(), 1);
    }
    void TearDown() override {
        using vexa::StringUtil::ToWString;
        for (const std::wstring& file : vexa::FileUtility::GetFilesRecursively(ToWString(m_root + "/state")))
            ADD_FAILURE() << "a test wrote to the default state folder: " << vexa::StringUtil::ToString(file);
        vexa::FileUtility::RemoveAll(ToWString(m_root));
    }

private:
    std::string m_root;
};

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    vexa::DebugMessageMgr::GetDebugMessageMgr()->SetEchoToStderr(false);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new OwnFoldersEnvironment());
    return RUN_ALL_TESTS();
}
