// Replays journals with vexa-host as a user would and checks its exit status and what it says.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "common/FamilyFixtures.h"
#include "vexa/FileSystem.h"

using namespace vexa;

namespace {

// Runs the real vexa-host program on small journals and compares its exit status and output with
// what a user should see. Each run gets a fresh folder holding the journal, and RunHost makes it
// the working folder, so journals and arguments can use relative names. The shell sends stdout and
// stderr to files there, which are read back whole into a HostRun; a file that cannot be opened
// reads as an empty string. The tests then search or compare that text.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A status of -1 stands for a run without a normal exit, so it matches none of the expected
// statuses, which lie from 0 to 2.
struct HostRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs vexa-host in `folder` with the given arguments, under `env` (as "env -u NAME"); its logs go
// into the folder too.
HostRun RunHost(const std::string& folder, const std::string& args, const std::string& env = "") {
    // Single quotes keep spaces in the folder and build paths together, so neither path may hold a
    // single quote itself. The arguments stay unquoted for the shell to split into words. The env
    // prefix comes after the cd and so applies to the host alone, and && keeps the host from
    // starting in the wrong folder when the cd fails. The log folder and both output files are
    // relative and land in the run's folder.
    const std::string command = "cd '" + folder + "' && " + env + " '" + VEXA_BUILD_DIR +
                                "/bin/vexa-host' --log-dir logs " + args + " >host.out 2>host.err";
    HostRun run;
    const int raw = std::system(command.c_str());
    // system() gives a wait status, not an exit code: on Linux an exit with 2 arrives as 512, and
    // WEXITSTATUS turns it back into 2.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = ReadText(folder + "/host.out");
    run.err = ReadText(folder + "/host.err");
    return run;
}

std::string FolderOf(const fixtures::HostFolders& folders) {
    const std::string file = StringUtil::ToString(folders / L"j.journal");
    return file.substr(0, file.rfind('/'));
}

// Journals work on a copy, so a replay that saves cannot change the example in the source tree.
// The name must be that of a file directly in the examples folder, as it also becomes the copy's
// name.
std::string CopyExample(const fixtures::HostFolders& folders, const wchar_t* name) {
    const std::wstring copy = folders / name;
    FileUtility::Copy(StringUtil::ToWString(VEXA_SOURCE_DIR) + L"/examples/" + name, copy);
    return StringUtil::ToString(copy);
}

}  // namespace

// Runs one table of journals and arguments, each in its own folder. Cases that pass stand beside
// those that fail to mark the border between them, such as closed quotes next to an open one. In
// this table status 1 goes with a journal that fails at one of its lines, and status 2 with
// arguments that give the host no usable journal or folder.
TEST(HostJournal, MalformedJournalsFailWithStatusAndReason) {
    const std::string openTable = "command zmCarvelOpenProject FilePath=table.fmx\n";
    // This command brings up a message box that offers only OK and Cancel, which lets the cases
    // try answers outside that choice, by word and by number.
    const std::string removeView = "command zmFamilyRemoveSelectedModelViewCmd ModelViewType=QDVI_3D ModelViewName=三维\n";
    struct Case {
        const char* name;
        std::string journal;  // written to j.journal in a fresh folder holding a copy of table.fmx
        const char* args;     // the host's arguments; JOURNAL is the journal's file
        int status;
        const char* message;  // the end of the line the host writes on stderr, or (status 0) a line of its output
    };
    // Byte columns count from 1: "echo caf" takes eight bytes, so the Latin-1 byte after it is at
    // column 9. 4294967297 is 2^32 + 1 and would become 1 if cut to 32 bits, so that case needs
    // the range check to come before any narrowing. The lowest int passes that check and fails
    // only on the unknown command, which shows the order of the two checks. Literals are split
    // before "etc" and "echo" because a \x escape would take the letter e as one more hex digit.
    const Case cases[] = {
        {"open quote in echo", "echo \"abc\n", "--journal JOURNAL", 1, "j.journal:1: a quote is not closed"},
        {"open quote in a parameter", "echo first\ncommand X \"FilePath=a.fmx\n", "--journal JOURNAL", 1,
         "j.journal:2: a quote is not closed"},
        {"escaped quote leaves it open", "echo \"a\\\"\n", "--journal JOURNAL", 1, "j.journal:1: a quote is not closed"},
        {"closed quotes pass", "echo \"a \\\"b\\\" c\"\n", "--journal JOURNAL", 0, "a \"b\" c"},
        {"a last answer unused", "echo a\nanswer savefile x.fmx\n", "--journal JOURNAL", 1,
         "j.journal:2: nothing asked for \"answer savefile x.fmx\" by the end of the journal"},
        {"the first of the unused answers", "answer openfile a.fmx\nanswer messagebox yes\necho b\n",
         "--journal JOURNAL", 1, "j.journal:1: nothing asked for \"answer openfile a.fmx\" by the end of the journal"},
        {"an unused dialog answer", "answer dialog reject\n", "--journal JOURNAL", 1,
         "j.journal:1: nothing asked for \"answer dialog reject\" by the end of the journal"},
        {"int above its range", "command zmNoSuch N:int=4294967297\n", "--journal JOURNAL", 1,
         "j.journal:1: parameter \"N\" needs a whole number from -2147483648 to 2147483647"},
        {"int one above its range", "command zmNoSuch N:int=2147483648\n", "--journal JOURNAL", 1,
         "j.journal:1: parameter \"N\" needs a whole number from -2147483648 to 2147483647"},
        {"int one below its range", "command zmNoSuch N:int=-2147483649\n", "--journal JOURNAL", 1,
         "j.journal:1: parameter \"N\" needs a whole number from -2147483648 to 2147483647"},
        {"int at its range passes the parameter check", "command zmNoSuch N:int=-2147483648\n", "--journal JOURNAL", 1,
         "j.journal:1: no command \"zmNoSuch\""},
        {"int64 above its range", "command zmNoSuch N:int64=9223372036854775808\n", "--journal JOURNAL", 1,
         "j.journal:1: parameter \"N\" needs a whole number from -9223372036854775808 to 9223372036854775807"},
        {"Latin-1 byte", "echo a\necho caf\xe9\n", "--journal JOURNAL", 1, "j.journal:2: invalid UTF-8 at byte column 9"},
        {"overlong slash", "command zmCarvelOpenProject FilePath=\xc0\xaf" "etc\n", "--journal JOURNAL", 1,
         "j.journal:1: invalid UTF-8 at byte column 38"},
        {"surrogate", "echo \xed\xa0\x80\n", "--journal JOURNAL", 1, "j.journal:1: invalid UTF-8 at byte column 6"},
        {"above U+10FFFF", "echo \xf4\x90\x80\x80\n", "--journal JOURNAL", 1, "j.journal:1: invalid UTF-8 at byte column 6"},
        {"cut sequence at the end", "echo \xe4\xb8", "--journal JOURNAL", 1, "j.journal:1: invalid UTF-8 at byte column 6"},
        {"a bad byte stops the journal before it runs", "answer savefile x.fmx\n\xff\n", "--journal JOURNAL", 1,
         "j.journal:2: invalid UTF-8 at byte column 1"},
        {"byte-order mark skipped", "\xef\xbb\xbf" "echo 中文\n", "--journal JOURNAL", 0, "中文"},
        {"lone CR ends a line", "echo a\recho \"b\r", "--journal JOURNAL", 1, "j.journal:2: a quote is not closed"},
        {"CR LF ends a line", "echo a\r\necho b\r\nprint nothing\r\n", "--journal JOURNAL", 1,
         "j.journal:3: nothing called \"nothing\" to print"},
        {"words after a printer", "print documents extra words\n", "--journal JOURNAL", 1,
         "j.journal:1: print documents takes no more words: \"extra\""},
        {"words after select none", openTable + "select none x\n", "--journal JOURNAL", 1,
         "j.journal:2: select none takes no more words"},
        {"journal is a folder", "", "--journal .", 2, "vexa-host: --journal: . is a folder, not a journal file"},
        {"journal missing", "", "--journal nothing.journal", 2, "vexa-host: --journal: nothing.journal: no such file"},
        {"journal with no file", "", "--journal", 2, "vexa-host: --journal needs a journal file"},
        {"folder option with no folder", "", "--journal JOURNAL --out-dir", 2, "vexa-host: --out-dir needs a folder"},
        {"$OUT with no output folder", "answer savefile $OUT/a.fmx\n", "--journal JOURNAL", 1,
         "j.journal:1: $OUT names no folder in this replay"},
        {"yes to OK and Cancel", openTable + "answer messagebox yes\n" + removeView, "--journal JOURNAL", 1,
         "j.journal:3: no answer for the message box \"警告\": 是否删除三维视图? (it offers ok, cancel, not yes)"},
        {"42 to OK and Cancel", openTable + "answer messagebox 42\n" + removeView, "--journal JOURNAL", 1,
         "(it offers ok, cancel, not 42)"},
        {"-7 to OK and Cancel", openTable + "answer messagebox -7\n" + removeView, "--journal JOURNAL", 1,
         "(it offers ok, cancel, not -7)"},
        {"ok to OK and Cancel", openTable + "answer messagebox ok\n" + removeView + "print views\n", "--journal JOURNAL",
         0, "view: 参照标高 [QDVI_BaseLevel] (current)"},
        {"maybe for a check box", openTable + "answer dialog SnapSetDialog checkBox_tange=maybe pushButton_Ok\ncommand zmSnapSettingCmd\n",
         "--journal JOURNAL", 1,
         "j.journal:3: no answer for the dialog SnapSetDialog: \"maybe\" is no value for the check box \"checkBox_tange\" "
         "(true or false)"},
        {"an entry the dialog lacks", openTable + "answer dialog SnapSetDialog checkBox_nothing=true pushButton_Ok\ncommand zmSnapSettingCmd\n",
         "--journal JOURNAL", 1, "j.journal:3: no answer for the dialog SnapSetDialog: it has no entry \"checkBox_nothing\" to fill in"},
        {"no message boxes", "print messageboxes\n", "--journal JOURNAL", 0, "messageboxes: none"},
        {"no dialogs", "print dialogs\n", "--journal JOURNAL", 0, "dialogs: none"},
        {"no warnings", "print warnings\n", "--journal JOURNAL", 0, "warnings: none"},
        {"no recorded commands", "print recorded-commands\n", "--journal JOURNAL", 0, "recorded-commands: none"},
    };
    for (const Case& c : cases) {
        // Made inside the loop, so no file or output of an earlier case can satisfy a later one.
        fixtures::HostFolders folders;
        const std::string folder = FolderOf(folders);
        CopyExample(folders, L"table.fmx");
        const std::string journal = folder + "/j.journal";
        // Binary mode writes the CR and invalid UTF-8 bytes exactly as the case gives them. The
        // stream is a temporary that closes at the end of the statement, so the journal is
        // complete on disk before the host starts.
        std::ofstream(journal, std::ios::binary) << c.journal;
        std::string args = c.args;
        // Cases such as "--journal ." have no placeholder and go through unchanged; calling
        // replace with npos would throw. The 7 is the length of the word JOURNAL.
        const size_t at = args.find("JOURNAL");
        if (at != std::string::npos) args.replace(at, 7, "j.journal");
        // The temporary folder goes in front so that a case ending in a bare "--journal" or
        // "--out-dir" really ends the command line there. Put behind, it would stand where the
        // missing value belongs.
        const HostRun run = RunHost(folder, "--temp-dir temp " + args);
        // EXPECT lets the remaining cases run after a failure, so the case's name is printed to
        // tell which one it was.
        EXPECT_EQ(run.status, c.status) << c.name << "\n" << run.err;
        const std::string& said = c.status == 0 ? run.out : run.err;
        EXPECT_NE(said.find(c.message), std::string::npos) << c.name << ": the host said\n" << said;
    }
}

// Takes the table's bytes before the run and compares them afterwards, so the plain save in the
// middle of the journal must not reach the original file. $OUT in the journal stands for the
// folder given with --out-dir, and the document's file must then be the copy there.
TEST(HostJournal, AReplayWithAnOutputFolderSavesOnlyThere) {
    fixtures::HostFolders folders;
    const std::string folder = FolderOf(folders);
    const std::string table = CopyExample(folders, L"table.fmx");
    const std::string before = ReadText(table);
    // The table is changed and saved in place, then saved as a file of the output folder.
    std::ofstream(folder + "/j.journal") << "command zmCarvelOpenProject FilePath=table.fmx\n"
                                             "select 3\ncommand zmTemporaryHideSelection\n"
                                             "command zmCarvelSaveFile\n"
                                             "command zmCarvelSaveFileAs FilePath=$OUT/copy.fmx\n"
                                             "print document-file\n";
    const HostRun run = RunHost(folder, "--temp-dir temp --out-dir out --journal j.journal");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadText(table), before) << "the file outside the output folder is as it was";
    EXPECT_TRUE(FileInfo(StringUtil::ToWString(folder + "/out/copy.fmx")).IsFile());
    // The output folder was given as the relative "out", but the host is expected to print it with
    // the full path of the working folder in front.
    EXPECT_NE(run.out.find("document file: " + folder + "/out/copy.fmx"), std::string::npos) << run.out;
}

// Compares both streams whole instead of searching them, so a single extra line, such as a warning
// from Qt, fails the test.
TEST(HostJournal, ARunThatGoesWellSaysNothingOnStderr) {
    struct Case {
        const char* name;
        const char* args;
        const char* err;  // all that stderr holds
    };
    // The verbose line must appear once, with these three names in this order. A build that
    // installs one of those add-ins needs a new expected text.
    const Case cases[] = {
        {"quiet", "--journal j.journal", ""},
        {"verbose: the optional add-ins, once", "--verbose --journal j.journal",
         "vexa-host: add-ins not installed: ZmTraxUiConfiguration, ZmUiDebug, ZmUiPlatform\n"},
    };
    for (const Case& c : cases) {
        fixtures::HostFolders folders;
        const std::string folder = FolderOf(folders);
        std::ofstream(folder + "/j.journal") << "echo hello\n";
        // Without a runtime folder of its own the host makes one, so Qt has nothing to complain of.
        const HostRun run = RunHost(folder, std::string("--temp-dir temp ") + c.args, "env -u XDG_RUNTIME_DIR");
        EXPECT_EQ(run.status, 0) << c.name;
        EXPECT_EQ(run.out, "hello\n") << c.name;
        EXPECT_EQ(run.err, c.err) << c.name;
    }
}

// Checks how a rich text note is printed and that it can be selected by number. The numbers 30 and
// 25 belong to the example file, so a rebuilt table.fmx may need others here.
TEST(HostJournal, TheExampleNoteIsPrintedAndSelected) {
    fixtures::HostFolders folders;
    CopyExample(folders, L"table.fmx");
    const std::string folder = FolderOf(folders);
    std::ofstream(folder + "/j.journal") << "command zmCarvelOpenProject FilePath=table.fmx\n"
                                            "print elements\nselect 30\nprint selection\n";
    const HostRun run = RunHost(folder, "--journal j.journal");
    // Stops at a failed run, since the searches below would only fail again for the same reason.
    ASSERT_EQ(run.status, 0) << run.err;
    // The content keeps its formatting codes, while the text drops them and shows the paragraph
    // break \P as "|". The expected string stops after the first line's x of -2000, which leaves
    // the rest of that position open; the second line is searched for on its own for the same
    // reason.
    const std::string note =
        "element 30 AnnotationRichText \"说明\": content \"\\pxsm1.5;桌面 Table top\\P\\pxsm1.5;\\W700;实木 oak\" "
        "text \"桌面 Table top|实木 oak\" fonts \"宋体\" \"宋体\" align 0 0 at (-2000, -800, 0) box 40 x 12 in view 25; "
        "line \"桌面 Table top\" at (-2000, ";
    EXPECT_NE(run.out.find(note), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("; line \"实木 oak\" at (-2000, "), std::string::npos) << run.out;
    // The newline closes the match, so "selected: 301" or a longer list does not pass.
    EXPECT_NE(run.out.find("selected: 30\n"), std::string::npos) << run.out;
}
