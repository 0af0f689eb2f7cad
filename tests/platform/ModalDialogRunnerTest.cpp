/*
 * Runs a small Qt dialog through ModalDialogRunner and checks that queued answers drive it without
 * a user. An answer fills in entries by object name and then presses a button, and the runner goes
 * on to the next one while the dialog stays open. The first test queues its answers directly, the
 * second through "answer dialog" lines of a journal. Pending answers, errors and the list of
 * dialogs run are state shared by the whole process, so they are reset around each test and
 * between the cases of the first.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <sstream>

#include "vexa/Journal.h"
#include "vexa/ModalDialogRunner.h"
#include "vexa/Testing.h"

using namespace vexa;

namespace {

// A name field, a box that locks it, and an OK that accepts only a name.
class NameDialog : public QDialog {
public:
    // The object names are what the answers refer to, so they must match the entries and buttons
    // in the cases below. The child widgets belong to the dialog and are deleted with it.
    NameDialog() {
        setObjectName(QStringLiteral("NameDialog"));
        setWindowTitle(QStringLiteral("名称"));
        m_pName = new QLineEdit(this);
        m_pName->setObjectName(QStringLiteral("name"));
        m_pLock = new QCheckBox(this);
        m_pLock->setObjectName(QStringLiteral("lock"));
        QPushButton* pOk = new QPushButton(this);
        pOk->setObjectName(QStringLiteral("ok"));
        // Qt emits clicked for a press or click(), but not for setChecked(), so the field is
        // locked only when the box is really clicked.
        connect(m_pLock, &QCheckBox::clicked, [this] { m_pName->setEnabled(!m_pLock->isChecked()); });
        connect(pOk, &QPushButton::clicked, [this] {
            // Counted before the name is checked, so a refused press counts too.
            ++okPresses;
            if (!m_pName->text().isEmpty()) accept();
        });
    }
    QString Name() const { return m_pName->text(); }
    int okPresses = 0;

private:
    QLineEdit* m_pName;
    QCheckBox* m_pLock;
};

// An empty dialog name fits whichever dialog comes. The order of the entries matters, because one
// may lock another.
ModalDialogAnswer Answer(const wchar_t* dialog, std::vector<std::pair<std::wstring, std::wstring>> entries,
                         const wchar_t* button) {
    return ModalDialogAnswer{dialog, std::move(entries), button};
}

class ModalDialogRunnerTest : public ::testing::Test {
protected:
    // Reset before the test as well as after it, so that nothing another test left behind can
    // answer a dialog here.
    void SetUp() override { Testing::ResetHostState(); }
    void TearDown() override { Testing::ResetHostState(); }
};

}  // namespace

TEST_F(ModalDialogRunnerTest, PlaysTheQueuedAnswersUntilTheDialogCloses) {
    struct Case {
        const char* name;
        std::vector<ModalDialogAnswer> answers;
        int result;
        int okPresses;
        const char* text;
        size_t errors;
        size_t left;  // answers not used
    };
    // In "refused, then corrected" the first OK finds no name and leaves the dialog open; the
    // second answer types "b" and presses again, which makes two presses. In the locked case
    // ticking the box disables the name, so "d" is an error and OK is never pressed. With the
    // missing button "e" is already typed, since the entries come first.
    const Case cases[] = {
        {"filled in and confirmed", {Answer(L"NameDialog", {{L"name", L"桌子"}}, L"ok")}, QDialog::Accepted, 1, "桌子", 0, 0},
        {"for whichever dialog comes", {Answer(L"", {{L"name", L"a"}}, L"ok")}, QDialog::Accepted, 1, "a", 0, 0},
        {"refused, then corrected",
         {Answer(L"NameDialog", {}, L"ok"), Answer(L"NameDialog", {{L"name", L"b"}}, L"ok")}, QDialog::Accepted, 2, "b", 0, 0},
        {"refused and left open", {Answer(L"NameDialog", {}, L"ok")}, QDialog::Rejected, 1, "", 1, 0},
        {"cancelled", {Answer(L"NameDialog", {{L"name", L"c"}}, L"reject")}, QDialog::Rejected, 0, "c", 0, 0},
        {"a locked entry cannot be typed into",
         {Answer(L"NameDialog", {{L"lock", L"true"}, {L"name", L"d"}}, L"ok")}, QDialog::Rejected, 0, "", 1, 0},
        {"an entry the dialog lacks", {Answer(L"NameDialog", {{L"colour", L"red"}}, L"ok")}, QDialog::Rejected, 0, "", 1, 0},
        {"a button the dialog lacks", {Answer(L"NameDialog", {{L"name", L"e"}}, L"apply")}, QDialog::Rejected, 0, "e", 1, 0},
        {"an answer for another dialog stays queued", {Answer(L"OtherDialog", {}, L"accept")}, QDialog::Rejected, 0, "", 1, 1},
        {"nothing queued", {}, QDialog::Rejected, 0, "", 1, 0},
    };
    for (const Case& c : cases) {
        Testing::ResetHostState();
        for (const ModalDialogAnswer& a : c.answers) Testing::QueueDialogAnswer(a);
        NameDialog dialog;
        // When the answers run out or one cannot be carried out, the runner returns Rejected with
        // an error and does not wait for input.
        EXPECT_EQ(ModalDialogRunner::Exec(&dialog), c.result) << c.name;
        EXPECT_EQ(dialog.okPresses, c.okPresses) << c.name;
        EXPECT_EQ(dialog.Name().toStdString(), c.text) << c.name;
        EXPECT_EQ(Testing::GetDialogErrors().size(), c.errors) << c.name;
        EXPECT_EQ(Testing::GetPendingAnswers().size(), c.left) << c.name;
        // A dialog is listed once however many answers it took, with the result it finally closed
        // with.
        ASSERT_EQ(Testing::GetModalDialogs().size(), 1u) << c.name;
        EXPECT_EQ(Testing::GetModalDialogs()[0].title, L"名称") << c.name;
        EXPECT_EQ(Testing::GetModalDialogs()[0].result, c.result) << c.name;
    }
}

TEST_F(ModalDialogRunnerTest, JournalQueuesDialogAnswers) {
    std::ostringstream out;
    std::wstring error;
    // A record that runs the dialog, as a command would.
    static QString s_name;
    // The lambda captures nothing, so the typed name leaves it through the static variable.
    JournalPlayer::RegisterRecord(L"name-dialog", [](const JournalRecord&, JournalContext&) {
        NameDialog dialog;
        ModalDialogRunner::Exec(&dialog);
        s_name = dialog.Name();
        return true;
    });
    // The quotes make the whole of name=一 二 one entry in spite of its space. lock=false leaves the
    // box unticked, so the name can still be typed.
    ASSERT_EQ(JournalPlayer::PlayText(L"answer dialog NameDialog \"name=一 二\" lock=false ok\nname-dialog\nprint dialogs",
                                      L".", out, &error),
              0)
        << StringUtil::ToString(error);
    EXPECT_EQ(s_name, QStringLiteral("一 二"));
    EXPECT_EQ(out.str(), "dialog: 名称 (NameDialog) -> accepted\n");
    EXPECT_TRUE(Testing::GetPendingAnswers().empty());

    struct Case {
        const wchar_t* journal;
        const wchar_t* error;
    };
    // The first line has no button at all. In the second, "name" stands where an entry should be
    // but has no "=". In the third the last word has one, so it cannot be the button.
    const Case cases[] = {
        {L"answer dialog", L"answer dialog takes a button, or the dialog's name, entries ENTRY=VALUE and the button to press"},
        {L"answer dialog NameDialog name ok", L"dialog entry \"name\" is not ENTRY=VALUE"},
        {L"answer dialog NameDialog ok name=x", L"answer dialog needs the button to press last"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JournalPlayer::PlayText(c.journal, L".", out, &error), 1) << StringUtil::ToString(c.journal);
        EXPECT_EQ(error, c.error) << StringUtil::ToString(c.journal);
    }
    // The short form names only the button, for whichever dialog comes next.
    Testing::ClearPendingAnswers();
    // Only the output and the pending answers are cleared. The list of dialogs still holds the
    // accepted one from the first journal, so the expected print shows it before the rejected one.
    out.str("");
    ASSERT_EQ(JournalPlayer::PlayText(L"answer dialog reject\nname-dialog\nprint dialogs", L".", out, &error), 0)
        << StringUtil::ToString(error);
    EXPECT_EQ(out.str(), "dialog: 名称 (NameDialog) -> accepted\ndialog: 名称 (NameDialog) -> rejected\n");
}
