// A tool's option bar: the controls its definitions make, the events the user's changes send
// (a number field only for a whole valid number of its type), and the journal records that work it.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QWidget>

#include <sstream>

#include "ActionFixture.h"
#include "vexa/ActionDrawStraightElement.h"
#include "vexa/InputDialog.h"
#include "vexa/Journal.h"

using namespace vexa;
using namespace actiontest;

namespace {

// Both fields are strings of its own, so a recorded event can still be read after the callback
// that got it has returned.
struct InputEvent {
    std::wstring id;
    std::wstring value;
};

// A bar with an integer field, a number field with three decimals, a radio group and a check box.
DefineInputDialogParams Definitions() {
    DefineInputDialogParams params;
    params.title = L"参数";
    // An integer field has no start value in this overload, so its text is set on its own; the bar
    // prints it back as 2.
    OwnerPtr<ILineEditDefinition> opCount = ILineEditDefinition::Create(L"count", L"个数", LEIT_Int);
    opCount->SetText(L"2");
    params.controls.push_back(std::move(opCount));
    // The overload with a number formats its start value by the count of decimals: 12.5 with 3
    // becomes "12.500".
    params.controls.push_back(ILineEditDefinition::Create(L"distance", L"距离", 12.5, 3));
    OwnerPtr<IRadioButtonGroupDefinition> opRadio = IRadioButtonGroupDefinition::Create(L"moveTo", L"移动到");
    EXPECT_TRUE(opRadio->AddRadioButton(L"second", L"第二个", L"第二个"));
    EXPECT_TRUE(opRadio->AddRadioButton(L"last", L"最后一个", L"最后一个"));
    // An id can stand in a group just once, and the current button must be one already added. Both
    // refusals leave the group as it was: second and last, with last chosen.
    EXPECT_FALSE(opRadio->AddRadioButton(L"last", L"又一个", L""));
    EXPECT_FALSE(opRadio->SetCurrentRadioButton(L"none"));
    EXPECT_TRUE(opRadio->SetCurrentRadioButton(L"last"));
    params.controls.push_back(std::move(opRadio));
    OwnerPtr<ICheckBoxGroupDefinition> opCheck = ICheckBoxGroupDefinition::Create(L"checks", L"checks");
    EXPECT_TRUE(opCheck->AddCheckBox(L"copy", L"复制", L"复制", CS_Checked));
    // A state of 1 is refused and adds nothing, so the group holds copy alone and the printed bar
    // has a single check line.
    EXPECT_FALSE(opCheck->AddCheckBox(L"other", L"别的", L"", 1));
    params.controls.push_back(std::move(opCheck));
    return params;
}

class InputDialogTest : public ActionTest {
protected:
    // The callback writes into m_events through this, so a bar must not outlive its fixture; each
    // test holds it in a local pointer. Values are stored as text, which lets integers, doubles,
    // ids and booleans share one table: a double of 100 arrives as "100.000000".
    std::unique_ptr<ActionInputDialog> MakeBar() {
        return std::unique_ptr<ActionInputDialog>(new ActionInputDialog(Definitions(), [this](IActionInputEventArgs* pArgs) {
            m_events.push_back({pArgs->GetControlId(), pArgs->GetInputValue().ToWString()});
        }));
    }
    std::vector<InputEvent> m_events;
};

std::string Text(const std::wstring& text) { return StringUtil::ToString(text); }

}  // namespace

TEST_F(InputDialogTest, DefinitionsRefuseWhatTheyCannotShow) {
    // Each refused call spoils one argument: an empty id, a field type of 7, then a negative count
    // of decimals.
    EXPECT_FALSE(ILineEditDefinition::Create(L"", L"x", LEIT_Int));
    EXPECT_FALSE(ILineEditDefinition::Create(L"a", L"x", 7));
    EXPECT_FALSE(ILineEditDefinition::Create(L"a", L"x", 1.0, -1));
    EXPECT_EQ(ILineEditDefinition::Create(L"a", L"x", 100.0, 3)->GetText(), L"100.000");
    EXPECT_FALSE(IRadioButtonGroupDefinition::Create(L"", L"x"));
    EXPECT_FALSE(ICheckBoxGroupDefinition::Create(L"", L"x"));
}

TEST_F(InputDialogTest, EachChangeSendsItsControlsIdAndValue) {
    std::unique_ptr<ActionInputDialog> opBar = MakeBar();
    ASSERT_TRUE(opBar->GetWidget());
    // Building the bar is enough to make it the current one; the journal finds it the same way.
    EXPECT_EQ(ActionInputDialog::GetCurrent(), opBar.get());
    struct Case {
        const wchar_t* id;
        const wchar_t* value;
        // What Input returns. It is not the same as sending an event: unchecking a box that is
        // already unchecked is taken but sends nothing.
        bool taken;
        std::vector<std::string> events;  // "id=value" sent by this input
    };
    // The refused numbers fail in different ways: 2.5 is not whole, abc is no number, 99999999999
    // is above the 32-bit limit of 2147483647, and 1e400 is above the largest double, about
    // 1.8e308. A button or box also answers to its own id, yet its event carries the group's: last
    // sends moveTo=last.
    const Case cases[] = {
        {L"count", L"5", true, {"count=5"}},
        {L"count", L"2.5", false, {}},
        {L"count", L"abc", false, {}},
        {L"count", L"99999999999", false, {}},
        {L"count", L" 7 ", true, {"count=7"}},
        {L"distance", L"100", true, {"distance=100.000000"}},
        {L"distance", L"1e400", false, {}},
        {L"distance", L"-2.25", true, {"distance=-2.250000"}},
        {L"moveTo", L"second", true, {"moveTo=second"}},
        {L"moveTo", L"third", false, {}},
        {L"last", L"true", true, {"moveTo=last"}},
        {L"checks_copy", L"false", true, {"checks_copy=false"}},
        {L"checks_copy", L"false", true, {}},
        {L"copy", L"true", true, {"checks_copy=true"}},
        {L"checks_copy", L"yes", false, {}},
        {L"nothing", L"1", false, {}},
    };
    // One bar serves all the cases, so their order matters. It starts with last chosen and copy
    // checked; last can send an event only because second was chosen before it, and copy only
    // because checks_copy was unchecked.
    for (const Case& c : cases) {
        const std::string name = Text(c.id) + "=" + Text(c.value);
        m_events.clear();
        std::wstring error;
        EXPECT_EQ(opBar->Input(c.id, c.value, error), c.taken) << name;
        // A refusal must explain itself and an accepted input must leave the text empty; the
        // string is new for each case, so no message carries over.
        EXPECT_EQ(error.empty(), c.taken) << name << ": " << Text(error);
        std::vector<std::string> events;
        for (const InputEvent& e : m_events) events.push_back(Text(e.id) + "=" + Text(e.value));
        EXPECT_EQ(events, c.events) << name;
    }
    // A refused number leaves the last good text in the field.
    EXPECT_EQ(opBar->GetWidget()->findChild<QLineEdit*>(QStringLiteral("count"))->text(), QStringLiteral(" 7 "));
}

TEST_F(InputDialogTest, TheBarShowsItsControlsInOrderAndTheJournalWorksIt) {
    std::unique_ptr<ActionInputDialog> opBar = MakeBar();
    QWidget* pWidget = opBar->GetWidget();
    ASSERT_TRUE(pWidget);
    // Widgets are found by object name, which for buttons and boxes is their own id, without the
    // group's.
    EXPECT_TRUE(pWidget->findChild<QRadioButton*>(QStringLiteral("last"))->isChecked());
    EXPECT_TRUE(pWidget->findChild<QCheckBox*>(QStringLiteral("copy"))->isChecked());
    std::ostringstream out;
    std::wstring error;
    // The script is given no bar; it reaches the current one. An input text is shown as typed, so
    // distance prints 3 afterwards and not 3.000.
    ASSERT_EQ(JournalPlayer::PlayText(L"print input-dialog\ninput distance 3\ninput checks_copy false\nprint input-dialog", L".",
                                      out, &error),
              0)
        << Text(error);
    EXPECT_EQ(out.str(),
              "input dialog: 参数\n"
              "  edit count \"个数\" = 2\n"
              "  edit distance \"距离\" = 12.500\n"
              "  radio moveTo \"移动到\": second, *last\n"
              "  check checks_copy \"复制\" [x]\n"
              "input dialog: 参数\n"
              "  edit count \"个数\" = 2\n"
              "  edit distance \"距离\" = 3\n"
              "  radio moveTo \"移动到\": second, *last\n"
              "  check checks_copy \"复制\" [ ]\n");
    // Only the two input records send events; printing sends none.
    EXPECT_EQ(m_events.size(), 2u);
    // Destroying the bar leaves no current one. Printing then still succeeds and says none, while
    // an input fails with 1 and a message.
    opBar.reset();
    std::ostringstream none;
    EXPECT_EQ(JournalPlayer::PlayText(L"print input-dialog", L".", none, &error), 0);
    EXPECT_EQ(none.str(), "input dialog: none\n");
    EXPECT_EQ(JournalPlayer::PlayText(L"input count 3", L".", none, &error), 1);
    EXPECT_EQ(Text(error), "input: no running tool shows an option bar");
}

TEST_F(InputDialogTest, TheLineToolShowsItsBarWhileItRunsAndSendsItsChanges) {
    auto opDraw = NewOwnerPtr<ActionDrawStraightElement>();
    // Taken before the move below, because the callbacks are set through it while opDraw still
    // owns the tool.
    ActionDrawStraightElement* pDraw = opDraw.get();
    std::vector<std::wstring> ids;
    // Must be set before the tool starts, since the bar is expected as soon as StartAction
    // returns. The callback fills the parameters and returns true.
    pDraw->SetDefineInputDialogCallback([](DefineInputDialogParams& params) {
        params = Definitions();
        return true;
    });
    pDraw->SetOnActionInputEventCallback([&](IActionInputEventArgs* pArgs) { ids.push_back(pArgs->GetControlId()); });
    EXPECT_FALSE(ActionInputDialog::GetCurrent());
    Actions()->StartAction(std::move(opDraw));
    ActionInputDialog* pBar = ActionInputDialog::GetCurrent();
    ASSERT_TRUE(pBar);
    std::wstring error;
    EXPECT_TRUE(pBar->Input(L"count", L"4", error));
    EXPECT_EQ(ids, std::vector<std::wstring>{L"count"});
    // Escape ends the tool and its bar, so pBar is not used past this point.
    Key(KeyCode::Escape);
    EXPECT_FALSE(ActionInputDialog::GetCurrent()) << "the bar goes with the tool";
}
