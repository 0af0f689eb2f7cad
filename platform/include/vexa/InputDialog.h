// A tool's input dialog: the controls a tool defines (line edits, radio-button groups, check-box
// groups), the host's option bar that shows them while the tool runs, and the events a change in
// it sends back to the tool.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vexa/Any.h"
#include "vexa/Core.h"
#include "vexa/Event.h"

class QWidget;

namespace vexa {

class ActionInputEventArgs : public IActionInputEventArgs {
public:
    ActionInputEventArgs(std::wstring id, Any value) : m_id(std::move(id)), m_value(std::move(value)) {}
    std::wstring GetInputId() const override { return m_id; }
    Any GetInputValue() const override { return m_value; }

private:
    std::wstring m_id;
    Any m_value;
};

// What a line edit delivers: text, a whole number (int) or a number (double).
enum LineEditInputType : int { LEIT_Text = 0, LEIT_Int = 1, LEIT_Double = 2 };
// The state of a check box.
enum CheckState : int { CS_Unchecked = 0, CS_Checked = 2 };

/*! One control of an input dialog: its id (the event's) and caption. */
class IControlDefinition {
public:
    virtual ~IControlDefinition() = default;
    const std::wstring& GetId() const { return m_id; }
    const std::wstring& GetCaption() const { return m_caption; }

protected:
    IControlDefinition(const std::wstring& id, const std::wstring& caption) : m_id(id), m_caption(caption) {}

private:
    std::wstring m_id;
    std::wstring m_caption;
};

class ILineEditDefinition : public IControlDefinition {
public:
    // inputType a LineEditInputType; null for another value or an empty id.
    static OwnerPtr<ILineEditDefinition> Create(const std::wstring& id, const std::wstring& caption, int inputType);
    // A number field showing the value with that many decimals; null for an empty id or a
    // negative count.
    static OwnerPtr<ILineEditDefinition> Create(const std::wstring& id, const std::wstring& caption, double value,
                                                int decimals);

    int GetInputType() const { return m_inputType; }
    const std::wstring& GetText() const { return m_text; }
    void SetText(const std::wstring& text) { m_text = text; }
    // The decimals shown; -1 when the tool sets the text itself.
    int GetDecimals() const { return m_decimals; }

    ILineEditDefinition(const std::wstring& id, const std::wstring& caption, int inputType)
        : IControlDefinition(id, caption), m_inputType(inputType) {}

private:
    int m_inputType;
    std::wstring m_text;
    int m_decimals = -1;
};

class IRadioButtonGroupDefinition : public IControlDefinition {
public:
    struct Button {
        std::wstring id;
        std::wstring caption;
        std::wstring secondText;  // the tip
    };
    // Null for an empty id.
    static OwnerPtr<IRadioButtonGroupDefinition> Create(const std::wstring& id, const std::wstring& caption);

    // False for an empty or repeated id.
    bool AddRadioButton(const std::wstring& id, const std::wstring& caption, const std::wstring& secondText);
    // False for an id of no button of the group.
    bool SetCurrentRadioButton(const std::wstring& id);
    const std::vector<Button>& GetRadioButtons() const { return m_buttons; }
    // Empty while none is current.
    const std::wstring& GetCurrentRadioButton() const { return m_current; }

    IRadioButtonGroupDefinition(const std::wstring& id, const std::wstring& caption) : IControlDefinition(id, caption) {}

private:
    std::vector<Button> m_buttons;
    std::wstring m_current;
};

class ICheckBoxGroupDefinition : public IControlDefinition {
public:
    struct CheckBox {
        std::wstring id;
        std::wstring caption;
        std::wstring secondText;  // the tip
        int checkState;           // a CheckState
    };
    // Null for an empty id.
    static OwnerPtr<ICheckBoxGroupDefinition> Create(const std::wstring& id, const std::wstring& caption);

    // False for an empty or repeated id or a state other than 0 and 2.
    bool AddCheckBox(const std::wstring& id, const std::wstring& caption, const std::wstring& secondText, int checkState);
    const std::vector<CheckBox>& GetCheckBoxes() const { return m_boxes; }

    ICheckBoxGroupDefinition(const std::wstring& id, const std::wstring& caption) : IControlDefinition(id, caption) {}

private:
    std::vector<CheckBox> m_boxes;
};

// What a tool fills to define its dialog.
struct DefineInputDialogParams {
    std::wstring title;
    std::vector<OwnerPtr<IControlDefinition>> controls;
};

/*! The option bar the host shows for a running tool: the title, then each control as a Qt widget
    named by its id (a radio button and a check box by their own ids), in the order defined. A
    change the user makes goes to the handler as an IActionInputEventArgs: a line edit's id with an
    int, a double or the text, a radio group's id with the chosen button's id, a check box's group
    id, "_" and its id with a bool. A number field sends nothing for a text that is not a whole
    valid number of its type, and shows its last good text again. The latest bar made is the one
    the journal works. */
class ActionInputDialog {
public:
    using Handler = std::function<void(IActionInputEventArgs* pArgs)>;

    ActionInputDialog(DefineInputDialogParams params, Handler handler);
    ~ActionInputDialog();
    ActionInputDialog(const ActionInputDialog&) = delete;
    ActionInputDialog& operator=(const ActionInputDialog&) = delete;

    // The latest bar still alive; null for none.
    static ActionInputDialog* GetCurrent();

    const std::wstring& GetTitle() const;
    // The bar; null without a Qt application.
    QWidget* GetWidget() const;
    /*! What the user does: a line edit takes the text and Enter, a radio button (or its group, given
        the button id) a click, a check box (by its event id, or its own id) true or false. False,
        with the reason, for no such control or a value it cannot take (nothing is sent then). */
    bool Input(const std::wstring& id, const std::wstring& value, std::wstring& error);
    // One line per control: `edit ID "CAPTION" = TEXT`, `radio ID "CAPTION": BUTTON, *BUTTON`
    // (the checked one starred), `check ID "CAPTION" [x]` or `[ ]`.
    std::vector<std::wstring> Describe() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_pImpl;
};

}  // namespace vexa
