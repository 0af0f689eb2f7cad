// The colour chooser and the material library as the style dialogs reach them: answered from the
// queue (or a journal's answer records), recorded, failing loudly when unanswered.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "common/HostFolderTest.h"
#include "vexa/CommonDialog.h"
#include "vexa/DocumentManager.h"
#include "vexa/GraphicsMaterial.h"
#include "vexa/Journal.h"

using namespace vexa;

namespace {

class StyleDialogSeamTest : public fixtures::HostFolderTest {};

TEST_F(StyleDialogSeamTest, TheColourChooserPlaysItsAnswersAndRecordsEachOpening) {
    struct Case {
        const char* name;
        // Held as a function so that the answer is queued inside the loop, after ResetHost, and
        // not while the table is being built.
        std::function<void()> queue;
        bool accepted;
        Color expected;
        size_t errors;
    };
    // Differs from the answered colour and from the Black handed to the dialog, so a variable left
    // alone cannot be mistaken for either.
    const Color initial(1, 2, 3);
    const Case cases[] = {
        {"a colour", [] { CommonDialogAnswers::QueueColorAnswer(true, Color(255, 0, 128, 64)); }, true,
         Color(255, 0, 128, 64), 0},
        {"cancel", [] { CommonDialogAnswers::QueueColorAnswer(false, Color()); }, false, initial, 0},
        {"unanswered", [] {}, false, initial, 1},
    };
    for (const Case& c : cases) {
        // The checks below expect one recorded opening and an error count per case; without the
        // reset both would add up from case to case.
        ResetHost();
        c.queue();
        Color chosen = initial;
        EXPECT_EQ(UiCommonDialog::ShowColorDialog(nullptr, Color::Black, L"线颜色", chosen), c.accepted) << c.name;
        EXPECT_EQ(chosen, c.expected) << c.name;
        ASSERT_EQ(CommonDialogAnswers::GetColorDialogs().size(), 1u) << c.name;
        EXPECT_EQ(CommonDialogAnswers::GetColorDialogs()[0].title, L"线颜色") << c.name;
        // The record holds the colour passed as the dialog's starting colour, not the value
        // already in the variable that receives the choice.
        EXPECT_EQ(CommonDialogAnswers::GetColorDialogs()[0].initial, Color::Black) << c.name;
        EXPECT_EQ(CommonDialogAnswers::GetDialogErrors().size(), c.errors) << c.name;
    }
}

TEST_F(StyleDialogSeamTest, TheMaterialLibraryAddsTheChosenInstanceOnce) {
    IDocument* pDoc = IDocumentManager::Get()->CreateDocument(L"materials");
    // A marker the caller puts in beforehand: finding it again after a result of 0 shows that the
    // call wrote nothing to the id.
    const ElementId kUntouched(-7);
    struct Case {
        const char* name;
        std::wstring answer;  // queued; "-" queues nothing
        int result;
        bool added;
        size_t errors;
    };
    // The order matters, because all cases share one document: the first adds the material, the
    // second must find it there, and the empty answer counts as a cancel and not as an error.
    const Case cases[] = {
        {"a name", L"红砖", 1, true, 0},
        {"the same name again reuses it", L"红砖", 1, false, 0},
        {"cancel", L"", 0, false, 0},
        {"an unknown name", L"黄金", 0, false, 1},
        {"unanswered", L"-", 0, false, 1},
    };
    ElementId first;
    for (const Case& c : cases) {
        // Errors alone are cleared here. A full reset would endanger the document and the material
        // that the second case depends on.
        CommonDialogAnswers::ClearDialogErrors();
        if (c.answer != L"-") CommonDialogAnswers::QueueMaterialAnswer(c.answer);
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(pDoc, L"材质");
        // Counted inside the transaction but before the dialog, so the difference after Commit is
        // what this one call added: 1 in the first case, 0 in the others.
        const size_t before = IGraphicsMaterial::GetAllGraphicsMaterials(pDoc).size();
        ElementId id = kUntouched;
        EXPECT_EQ(UiCommonDialog::ShowMaterialSelectionDialog(pDoc, id, L"", L"", L"", 0, ElementId::InvalidID, L""),
                  c.result)
            << c.name;
        op->Commit();
        EXPECT_EQ(IGraphicsMaterial::GetAllGraphicsMaterials(pDoc).size(), before + (c.added ? 1 : 0)) << c.name;
        EXPECT_EQ(CommonDialogAnswers::GetDialogErrors().size(), c.errors) << c.name;
        if (c.result != 1) {
            EXPECT_EQ(id, kUntouched) << c.name;
            continue;
        }
        // Set by the first accepted case; the second then has to return the same id, which shows
        // reuse and not a second material of equal name.
        if (!first.IsValid()) first = id;
        EXPECT_EQ(id, first) << c.name;
        auto* pMaterial = dynamic_cast<IGraphicsMaterial*>(pDoc->GetElement(id));
        ASSERT_NE(pMaterial, nullptr) << c.name;
        std::wstring name;
        ASSERT_TRUE(pMaterial->GetMaterialInstanceName(name)) << c.name;
        EXPECT_EQ(name, L"红砖") << c.name;
        EXPECT_TRUE(pMaterial->GetOwnData().IsDiffuseTextureEnabled()) << c.name;
    }
}

TEST_F(StyleDialogSeamTest, JournalAnswerRecordsQueueColoursAndMaterials) {
    struct Case {
        const char* name;
        const wchar_t* journal;
        int failingLine;
        std::wstring error;
    };
    const Case cases[] = {
        {"both kinds", L"answer color #FF000080\nanswer color cancel\nanswer material 红砖\nanswer material cancel\n", 1,
         L"nothing asked for \"answer color #FF000080\" by the end of the journal"},
        {"materials only", L"answer material 红砖\n", 1, L"nothing asked for \"answer material 红砖\" by the end of the journal"},
        {"a bad colour", L"answer color red\n", 1, L"a colour answer is #RRGGBB, #RRGGBBAA or cancel"},
        {"a short colour", L"answer color #FFF\n", 1, L"a colour answer is #RRGGBB, #RRGGBBAA or cancel"},
    };
    for (const Case& c : cases) {
        // Keeps answers queued by one journal from reaching the next.
        ResetHost();
        std::ostringstream out;
        std::wstring error;
        const int line = JournalPlayer::PlayText(c.journal, L".", out, &error);
        // Answers nothing asked for fail the journal on their line at its end.
        EXPECT_EQ(line, c.failingLine) << c.name << ": " << StringUtil::ToString(error);
        EXPECT_EQ(error, c.error) << c.name;
    }
}

}  // namespace
