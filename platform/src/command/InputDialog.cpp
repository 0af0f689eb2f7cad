/*
 * Builds a bar of line edits, radio buttons and check boxes from a list of control definitions and
 * reports entries to one handler as an id and a value. The definitions check what they are given
 * and answer null or false when it is bad. Input drives the same widgets from text, so its events
 * take the same path as the user's, and Describe prints their present state. Without a
 * QApplication there are no widgets: Input then fails and Describe is empty. Live dialogs are
 * listed in creation order, and the newest is the current one.
 */
#include "vexa/InputDialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "vexa/Services.h"

namespace vexa {

// ---- Definitions ----

OwnerPtr<ILineEditDefinition> ILineEditDefinition::Create(const std::wstring& id, const std::wstring& caption,
                                                          int inputType) {
    // The range test relies on LEIT_Text being the lowest and LEIT_Double the highest input type.
    if (id.empty() || inputType < LEIT_Text || inputType > LEIT_Double) return nullptr;
    return NewOwnerPtr<ILineEditDefinition>(id, caption, inputType);
}

OwnerPtr<ILineEditDefinition> ILineEditDefinition::Create(const std::wstring& id, const std::wstring& caption,
                                                          double value, int decimals) {
    // This overload makes a double field whose start text is the value written with the given
    // decimals. They do not limit later entries: Commit sends the number as typed, without
    // rounding.
    if (id.empty() || decimals < 0) return nullptr;
    OwnerPtr<ILineEditDefinition> opEdit = NewOwnerPtr<ILineEditDefinition>(id, caption, LEIT_Double);
    opEdit->m_decimals = decimals;
    opEdit->m_text = StringUtil::ToWString(value, decimals);
    return opEdit;
}

OwnerPtr<IRadioButtonGroupDefinition> IRadioButtonGroupDefinition::Create(const std::wstring& id,
                                                                          const std::wstring& caption) {
    if (id.empty()) return nullptr;
    return NewOwnerPtr<IRadioButtonGroupDefinition>(id, caption);
}

bool IRadioButtonGroupDefinition::AddRadioButton(const std::wstring& id, const std::wstring& caption,
                                                 const std::wstring& secondText) {
    if (id.empty()) return false;
    // Ids must be unique within the group, since Input finds a button by its id.
    for (const Button& b : m_buttons)
        if (b.id == id) return false;
    m_buttons.push_back({id, caption, secondText});
    return true;
}

// Only a button already added can become current; an unknown id leaves the earlier choice in
// place.
bool IRadioButtonGroupDefinition::SetCurrentRadioButton(const std::wstring& id) {
    for (const Button& b : m_buttons)
        if (b.id == id) {
            m_current = id;
            return true;
        }
    return false;
}

OwnerPtr<ICheckBoxGroupDefinition> ICheckBoxGroupDefinition::Create(const std::wstring& id, const std::wstring& caption) {
    if (id.empty()) return nullptr;
    return NewOwnerPtr<ICheckBoxGroupDefinition>(id, caption);
}

bool ICheckBoxGroupDefinition::AddCheckBox(const std::wstring& id, const std::wstring& caption,
                                           const std::wstring& secondText, int checkState) {
    if (id.empty() || (checkState != CS_Unchecked && checkState != CS_Checked)) return false;
    // The box id is joined to the group id to form the event id, so a duplicate would make two
    // boxes report under the same name.
    for (const CheckBox& b : m_boxes)
        if (b.id == id) return false;
    m_boxes.push_back({id, caption, secondText, checkState});
    return true;
}

// ---- The option bar ----

namespace {

// The dialogs are not owned here; the constructor adds them and the destructor removes them. The
// vector is never deleted, so a dialog destroyed at program exit can still take itself out.
std::vector<ActionInputDialog*>& LiveDialogs() {
    static auto* s_dialogs = new std::vector<ActionInputDialog*>();
    return *s_dialogs;
}

QString Q(const std::wstring& text) { return QString::fromStdWString(text); }

}  // namespace

struct ActionInputDialog::Impl {
    // The records below point to the definitions held here, so the control list must stay as it is
    // once Build has run.
    DefineInputDialogParams params;
    Handler handler;
    // Parent of the controls, which are deleted with it; the widget pointers in the records below
    // are borrowed.
    std::unique_ptr<QWidget> opWidget;
    struct Edit {
        const ILineEditDefinition* pDefinition;
        QLineEdit* pWidget;
        // The text last accepted, put back when a number does not parse.
        QString goodText;
    };
    struct Radio {
        const IRadioButtonGroupDefinition* pDefinition;
        std::vector<QRadioButton*> buttons;
    };
    struct Check {
        const ICheckBoxGroupDefinition* pDefinition;
        std::vector<QCheckBox*> boxes;
    };
    std::vector<Edit> edits;
    std::vector<Radio> radios;
    std::vector<Check> checks;
    // One line per control, in the order defined.
    std::vector<std::function<std::vector<std::wstring>()>> describers;

    // The arguments live on the stack, so the handler must not keep the pointer after it returns.
    void Send(const std::wstring& id, Any value) {
        if (!handler) return;
        ActionInputEventArgs args(id, std::move(value));
        handler(&args);
    }

    // Enter in a line edit: a number field sends only a whole valid number of its type.
    void Commit(Edit& edit) {
        // Trimmed for parsing and for the value sent; the field itself keeps the spaces.
        const QString text = edit.pWidget->text().trimmed();
        bool ok = true;
        Any value;
        switch (edit.pDefinition->GetInputType()) {
            // toInt clears ok for empty text, for "12.5" and for numbers outside the range of int.
            case LEIT_Int: value = text.toInt(&ok); break;
            case LEIT_Double: {
                const double number = text.toDouble(&ok);
                ok = ok && std::isfinite(number);
                value = number;
                break;
            }
            default: value = text.toStdWString();
        }
        if (!ok) {
            // With "250" accepted earlier, entering "12x" puts "250" back and sends nothing.
            edit.pWidget->setText(edit.goodText);
            return;
        }
        // Stored before the handler runs, so a commit that the handler itself causes already falls
        // back to the new text.
        edit.goodText = edit.pWidget->text();
        Send(edit.pDefinition->GetId(), std::move(value));
    }

    void Build() {
        opWidget.reset(new QWidget());
        opWidget->setObjectName(QStringLiteral("ActionOptionBar"));
        auto* pLayout = new QHBoxLayout(opWidget.get());
        pLayout->setContentsMargins(6, 3, 6, 3);
        auto* pTitle = new QLabel(Q(params.title), opWidget.get());
        QFont bold = pTitle->font();
        bold.setBold(true);
        pTitle->setFont(bold);
        pLayout->addWidget(pTitle);
        for (const OwnerPtr<IControlDefinition>& opControl : params.controls) {
            if (const auto* pEdit = dynamic_cast<const ILineEditDefinition*>(opControl.get())) {
                pLayout->addWidget(new QLabel(Q(pEdit->GetCaption()), opWidget.get()));
                auto* pWidget = new QLineEdit(Q(pEdit->GetText()), opWidget.get());
                pWidget->setObjectName(Q(pEdit->GetId()));
                pWidget->setFixedWidth(90);
                pLayout->addWidget(pWidget);
                // The start text counts as good without being parsed; it is what a first bad entry
                // falls back to.
                edits.push_back({pEdit, pWidget, pWidget->text()});
                // The text is read when the function is called, so Describe also shows typing not
                // yet confirmed with Enter.
                describers.push_back([pEdit, pWidget] {
                    return std::vector<std::wstring>{L"edit " + pEdit->GetId() + L" \"" + pEdit->GetCaption() + L"\" = " +
                                                     pWidget->text().toStdWString()};
                });
            } else if (const auto* pRadio = dynamic_cast<const IRadioButtonGroupDefinition*>(opControl.get())) {
                pLayout->addWidget(new QLabel(Q(pRadio->GetCaption()), opWidget.get()));
                // Makes the buttons exclusive within this group only. Radio buttons with the same
                // parent exclude each other by default, so without it two groups in the bar would
                // act as one.
                auto* pGroup = new QButtonGroup(opWidget.get());
                Radio radio{pRadio, {}};
                for (const IRadioButtonGroupDefinition::Button& b : pRadio->GetRadioButtons()) {
                    auto* pButton = new QRadioButton(Q(b.caption), opWidget.get());
                    pButton->setObjectName(Q(b.id));
                    pButton->setToolTip(Q(b.secondText));
                    // setChecked does not emit clicked, so the start state sends no event. If no
                    // button has the current id, none is checked.
                    pButton->setChecked(b.id == pRadio->GetCurrentRadioButton());
                    pGroup->addButton(pButton);
                    pLayout->addWidget(pButton);
                    const std::wstring groupId = pRadio->GetId(), buttonId = b.id;
                    // The event carries the group's id, with the button's id as its value: button
                    // "left" in group "side" sends "side" with "left".
                    QObject::connect(pButton, &QRadioButton::clicked, [this, groupId, buttonId] { Send(groupId, buttonId); });
                    radio.buttons.push_back(pButton);
                }
                radios.push_back(radio);
                // Captured by copy, because the local ends with this loop step and entries of
                // radios move when that vector grows.
                describers.push_back([radio] {
                    std::wstring line = L"radio " + radio.pDefinition->GetId() + L" \"" + radio.pDefinition->GetCaption() + L"\":";
                    // The checked button gets a star, and each entry after the first a comma, as
                    // in: radio side "Side": *left, right
                    for (size_t i = 0; i < radio.buttons.size(); ++i)
                        line += std::wstring(i ? L"," : L"") + L" " + (radio.buttons[i]->isChecked() ? L"*" : L"") +
                                radio.buttons[i]->objectName().toStdWString();
                    return std::vector<std::wstring>{line};
                });
            } else if (const auto* pCheck = dynamic_cast<const ICheckBoxGroupDefinition*>(opControl.get())) {
                Check check{pCheck, {}};
                for (const ICheckBoxGroupDefinition::CheckBox& b : pCheck->GetCheckBoxes()) {
                    auto* pBox = new QCheckBox(Q(b.caption), opWidget.get());
                    pBox->setObjectName(Q(b.id));
                    pBox->setToolTip(Q(b.secondText));
                    pBox->setChecked(b.checkState == CS_Checked);
                    pLayout->addWidget(pBox);
                    // Each box reports under its own name: box "snap" in group "opt" sends
                    // "opt_snap" with true or false.
                    const std::wstring eventId = pCheck->GetId() + L"_" + b.id;
                    QObject::connect(pBox, &QCheckBox::clicked, [this, eventId](bool on) { Send(eventId, on); });
                    check.boxes.push_back(pBox);
                }
                checks.push_back(check);
                describers.push_back([check] {
                    std::vector<std::wstring> lines;
                    for (const QCheckBox* pBox : check.boxes)
                        lines.push_back(L"check " + check.pDefinition->GetId() + L"_" + pBox->objectName().toStdWString() +
                                        L" \"" + pBox->text().toStdWString() + L"\" " + (pBox->isChecked() ? L"[x]" : L"[ ]"));
                    return lines;
                });
            }
        }
        pLayout->addStretch(1);
        // Connected by index: a pointer to an entry taken while edits was still growing could have
        // gone stale.
        for (size_t i = 0; i < edits.size(); ++i) {
            QObject::connect(edits[i].pWidget, &QLineEdit::returnPressed, [this, i] { Commit(edits[i]); });
        }
    }
};

ActionInputDialog::ActionInputDialog(DefineInputDialogParams params, Handler handler) : m_pImpl(new Impl()) {
    m_pImpl->params = std::move(params);
    m_pImpl->handler = std::move(handler);
    // Widgets need a QApplication; with only a QCoreApplication, or none, the dialog has no bar
    // but still counts as live.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) m_pImpl->Build();
    LiveDialogs().push_back(this);
}

ActionInputDialog::~ActionInputDialog() {
    std::vector<ActionInputDialog*>& live = LiveDialogs();
    // Removed wherever it stands, so dialogs may be destroyed in any order and GetCurrent falls
    // back to the newest one left.
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

ActionInputDialog* ActionInputDialog::GetCurrent() { return LiveDialogs().empty() ? nullptr : LiveDialogs().back(); }

const std::wstring& ActionInputDialog::GetTitle() const { return m_pImpl->params.title; }

QWidget* ActionInputDialog::GetWidget() const { return m_pImpl->opWidget.get(); }

// Searches line edits, then radio buttons, then check boxes, and the first match decides. The
// error text is written only when the result is false.
bool ActionInputDialog::Input(const std::wstring& id, const std::wstring& value, std::wstring& error) {
    if (!m_pImpl->opWidget) {
        error = L"the option bar has no widgets";
        return false;
    }
    for (Impl::Edit& edit : m_pImpl->edits) {
        if (edit.pDefinition->GetId() != id) continue;
        edit.pWidget->setText(Q(value));
        m_pImpl->Commit(edit);
        // Commit shows a refusal only by putting the earlier text back, so a text that differs
        // from the value means the number was not accepted. Text fields take any value and are
        // left out.
        if (edit.pDefinition->GetInputType() != LEIT_Text && edit.pWidget->text() != Q(value)) {
            error = L"input: " + id + L" takes " +
                    (edit.pDefinition->GetInputType() == LEIT_Int ? L"a whole number" : L"a number") + L", not \"" +
                    value + L"\"";
            return false;
        }
        return true;
    }
    for (Impl::Radio& radio : m_pImpl->radios) {
        // A button can be named in two ways: by the group's id with the button's id as value, or
        // by its own id with the value true.
        const bool group = radio.pDefinition->GetId() == id;
        for (QRadioButton* pButton : radio.buttons) {
            if (pButton->objectName() != Q(group ? value : id)) continue;
            if (!group && value != L"true") {
                error = L"input: a radio button takes true";
                return false;
            }
            // click() emits clicked as a user's click does, so the handler hears of it even if the
            // button was already checked.
            pButton->click();
            return true;
        }
        // The group exists but the button does not, so the search ends with that error instead of
        // going on to the check boxes.
        if (group) {
            error = L"input: " + id + L" has no button " + value;
            return false;
        }
    }
    for (Impl::Check& check : m_pImpl->checks) {
        for (QCheckBox* pBox : check.boxes) {
            const std::wstring boxId = pBox->objectName().toStdWString();
            // Takes the full event id or the bare box id; if two groups share a bare id, the first
            // group defined is used.
            if (id != check.pDefinition->GetId() + L"_" + boxId && id != boxId) continue;
            if (value != L"true" && value != L"false") {
                error = L"input: a check box takes true or false";
                return false;
            }
            // Clicks only when the state has to change: asking for true on a checked box succeeds
            // without an event.
            if (pBox->isChecked() != (value == L"true")) pBox->click();
            return true;
        }
    }
    error = L"input: the option bar has no control " + id;
    return false;
}

std::vector<std::wstring> ActionInputDialog::Describe() const {
    std::vector<std::wstring> lines;
    for (const auto& describe : m_pImpl->describers)
        for (const std::wstring& line : describe()) lines.push_back(line);
    return lines;
}

}  // namespace vexa
