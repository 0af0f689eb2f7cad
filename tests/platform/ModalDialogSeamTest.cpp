// The modal-dialog seam: queued answers click what the user could click, and nothing else.
#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>
#include <QVBoxLayout>

#include "vexa/Shell.h"
#include "vexa/Testing.h"

using namespace vexa;

namespace {

// A dialog with a button that accepts, one that does nothing, a hidden, a disabled one, and one
// placed below the dialog's bottom edge.
struct SampleDialog {
    QDialog dialog;
    SampleDialog() {
        dialog.setObjectName("sample");
        dialog.setWindowTitle(QString::fromStdWString(L"示例"));
        dialog.resize(200, 120);
        // The layout places the four buttons made in the loop. outsideBtn is not added to it, so
        // the geometry set by hand further down stays as given.
        auto* pLayout = new QVBoxLayout(&dialog);
        for (const char* name : {"okBtn", "idleBtn", "hiddenBtn", "disabledBtn"}) {
            auto* pButton = new QPushButton(QString::fromLatin1(name), &dialog);
            pButton->setObjectName(QString::fromLatin1(name));
            pLayout->addWidget(pButton);
        }
        // idleBtn gets no such connection, so a click on it leaves the dialog open, and its case
        // expects an error.
        QObject::connect(dialog.findChild<QPushButton*>("okBtn"), &QPushButton::clicked, &dialog, &QDialog::accept);
        dialog.findChild<QPushButton*>("hiddenBtn")->setVisible(false);
        dialog.findChild<QPushButton*>("disabledBtn")->setEnabled(false);
        auto* pOutside = new QPushButton(QString::fromLatin1("outside"), &dialog);
        pOutside->setObjectName("outsideBtn");
        // The dialog is 120 high, so y = 300 lies wholly below its bottom edge. The button accepts
        // when clicked, so a click that did get through would show as Accepted and fail the case.
        pOutside->setGeometry(10, 300, 80, 20);
        QObject::connect(pOutside, &QPushButton::clicked, &dialog, &QDialog::accept);
    }
};

}  // namespace

TEST(ModalDialogSeam, AnswersClickReachableButtonsOnly) {
    struct Case {
        const wchar_t* answer;  // null: none queued
        int result;
        bool error;
    };
    const Case cases[] = {
        {L"okBtn", QDialog::Accepted, false},   {L"reject", QDialog::Rejected, false},
        {L"idleBtn", QDialog::Rejected, true},  {L"hiddenBtn", QDialog::Rejected, true},
        {L"disabledBtn", QDialog::Rejected, true}, {L"outsideBtn", QDialog::Rejected, true},
        {L"noSuchBtn", QDialog::Rejected, true}, {nullptr, QDialog::Rejected, true},
    };
    for (const Case& c : cases) {
        const std::string name = c.answer ? StringUtil::ToString(c.answer) : "unanswered";
        // The errors and dialogs are counted per case, so each case must start from an empty
        // record.
        Testing::ResetHostState();
        SampleDialog sample;
        if (c.answer) Testing::QueueDialogAnswer(c.answer);
        EXPECT_EQ(UiCommonDialog::ExecModalDialog(&sample.dialog), c.result) << name;
        EXPECT_EQ(Testing::GetDialogErrors().size(), c.error ? 1u : 0u) << name;
        ASSERT_EQ(Testing::GetModalDialogs().size(), 1u) << name;
        EXPECT_EQ(Testing::GetModalDialogs()[0].title, L"示例") << name;
        EXPECT_EQ(Testing::GetModalDialogs()[0].result, c.result) << name;
        // A refused answer must be used up as well, or it would be left for the next dialog.
        EXPECT_TRUE(Testing::GetPendingAnswers().empty()) << name;
    }
    Testing::ResetHostState();
}
