/*
 * Keeps a panel's input items in step with the Qt widgets that show them, and separately passes
 * events by channel to registered handlers. The items hold the values; the widgets exist only when
 * a QApplication does, and without one the same calls work on the items alone. A user's edit and a
 * call to commitText, setChecked or chooseOption end in the same place: the item takes its new
 * value first, then Changed tells the panel's listener. Those three calls return an empty string
 * on success or when nothing changes, and a message when the item or option does not fit.
 */
#include "ryx/ValueInput.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QWidget>

#include <algorithm>
#include <map>

#include "RyxState.h"
#include "vexa/Core.h"

namespace ryx {
namespace {

// Living panels in order of construction, not owned by the list. Constructor and destructor keep
// it current, so the last entry is the newest panel still alive.
std::vector<DynamicPanel*>& LivePanels() {
    static auto* s_panels = new std::vector<DynamicPanel*>();
    return *s_panels;
}

QString Q(const std::wstring& text) { return QString::fromStdWString(text); }

}  // namespace

// Each call counts, even with the text already held. The text is stored before the listener runs,
// so a listener that reads the control sees the new value.
void TextControl::setText(const std::wstring& text, const void*) {
    m_text = text;
    ++m_setCount;
    if (m_listener) m_listener(m_text);
}

TextValueInput::TextValueInput(uint16_t id, std::wstring caption, const std::wstring& text,
                               ValueInputCallback callback)
    : ValueInputBase(id, std::move(caption), std::move(callback)) {
    // The initial text goes through setText and so counts as a set, but no row is listening yet.
    m_control.setText(text, nullptr);
}

BoolValueInputGroup::BoolValueInputGroup(uint16_t id, std::wstring caption, std::vector<std::wstring> options,
                                         std::vector<bool> checks, ECheckGroupStyle style,
                                         std::vector<std::wstring> tooltips, ValueInputCallback callback)
    : ValueInputBase(id, std::move(caption), std::move(callback)), m_options(std::move(options)),
      m_checks(std::move(checks)), m_style(style), m_tooltips(std::move(tooltips)) {
    // Afterwards there is one check for each option: three options with the single check true
    // become true, false, false, and surplus checks are cut off.
    m_checks.resize(m_options.size(), false);
    // A radio group shows one option at most.
    if (m_style == ECheckGroupStyle::RadioButton) {
        // The first check wins: false, true, true becomes false, true, false. With none set the
        // index is -1, which matches no position, so all stay off.
        const int first = index();
        for (size_t i = 0; i < m_checks.size(); ++i) m_checks[i] = static_cast<int>(i) == first;
    }
}

// For a check group with several options on, this is only the first of them; -1 means none is.
int BoolValueInputGroup::index() const {
    for (size_t i = 0; i < m_checks.size(); ++i)
        if (m_checks[i]) return static_cast<int>(i);
    return -1;
}

// Does what a click on the option does: a radio option switches the others off, a check option
// flips only itself. An option out of range is ignored and does not count as a choice.
void BoolValueInputGroup::choose(size_t option) {
    if (option >= m_checks.size()) return;
    m_choiceMade = true;
    if (m_style != ECheckGroupStyle::RadioButton) {
        m_checks[option] = !m_checks[option];
        return;
    }
    for (size_t i = 0; i < m_checks.size(); ++i) m_checks[i] = i == option;
}

NotificationCenter* NotificationCenter::get() {
    static auto* s_center = new NotificationCenter();
    return s_center;
}

// The same handler may sit on several channels, but a repeated pair is ignored, so one event does
// not reach it twice. Handlers are not owned and must be removed before they are destroyed.
void NotificationCenter::addHandler(int channel, INotificationCenterEventHandler* pHandler) {
    if (!pHandler) return;
    const auto entry = std::make_pair(channel, pHandler);
    if (std::find(m_handlers.begin(), m_handlers.end(), entry) == m_handlers.end()) m_handlers.push_back(entry);
}

// Removes the handler from this channel only; a pair that is not registered is no error.
void NotificationCenter::removeHandler(int channel, INotificationCenterEventHandler* pHandler) {
    m_handlers.erase(std::remove(m_handlers.begin(), m_handlers.end(), std::make_pair(channel, pHandler)),
                     m_handlers.end());
}

// Tells whether at least one handler on the channel took the event. Handlers run in the order they
// were added.
bool NotificationCenter::send(int channel, NotificationCenterEventArgs* pArgs) {
    bool taken = false;
    // A handler may leave while the event goes round.
    const auto handlers = m_handlers;
    for (const auto& entry : handlers) {
        // The live list is asked again before each call, because an earlier handler may have
        // removed, and even destroyed, this one. A handler added during the round waits for the
        // next event.
        const bool stillThere = std::find(m_handlers.begin(), m_handlers.end(), entry) != m_handlers.end();
        // The call stands left of the "or" on purpose: the other way round, handlers after the
        // first taker would be skipped.
        if (entry.first == channel && stillThere) taken = entry.second->onEvent(pArgs) || taken;
    }
    return taken;
}

size_t NotificationCenter::handlerCount(int channel) const {
    return static_cast<size_t>(
        std::count_if(m_handlers.begin(), m_handlers.end(), [&](const auto& e) { return e.first == channel; }));
}

// The Qt side of a panel, with maps from each item to its widgets. Without a QApplication the maps
// stay empty, and a failed lookup is how the setters know to change the item directly. The panel
// widget is held weakly because Qt may destroy it first.
struct DynamicPanel::Widgets {
    QPointer<QWidget> pPanel;
    QFormLayout* pLayout = nullptr;
    std::map<const ValueInputBase*, QLineEdit*> edits;
    std::map<const ValueInputBase*, QCheckBox*> checks;
    std::map<const ValueInputBase*, std::vector<QAbstractButton*>> options;
    // Set while the program writes a widget, so no change is reported.
    bool writing = false;
};

DynamicPanel::DynamicPanel(std::wstring caption) : m_caption(std::move(caption)), m_opWidgets(new Widgets()) {
    // The cast also fails for an application without a GUI, where creating a QWidget would abort
    // the program.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        m_opWidgets->pPanel = new QWidget();
        m_opWidgets->pPanel->setObjectName(QStringLiteral("DynamicPanel"));
        m_opWidgets->pPanel->setWindowTitle(Q(m_caption));
        m_opWidgets->pLayout = new QFormLayout(m_opWidgets->pPanel);
        m_opWidgets->pPanel->show();
    }
    // A panel without widgets is listed too, so current() finds it in either case.
    LivePanels().push_back(this);
}

DynamicPanel::~DynamicPanel() {
    auto& panels = LivePanels();
    // The panel leaves the list first, so current() no longer returns it while it is being torn
    // down.
    panels.erase(std::remove(panels.begin(), panels.end(), this), panels.end());
    // A row losing its focus as the widget goes reports nothing.
    m_onChange = nullptr;
    m_opWidgets->writing = true;
    // Deletes the child widgets as well, while the items their handlers refer to still exist; if
    // Qt has already destroyed the widget, the pointer is null and the delete does nothing.
    delete m_opWidgets->pPanel.data();
}

TextValueInput* DynamicPanel::addText(uint16_t id, const std::wstring& caption, const std::wstring& text,
                                      ValueInputCallback callback) {
    auto opItem = std::make_unique<TextValueInput>(id, caption, text, std::move(callback));
    // The plain pointer is taken before ownership moves to the panel. It stays valid when more
    // items are added, since only the owning pointers move. The other add methods work the same
    // way.
    TextValueInput* pItem = opItem.get();
    m_items.push_back(std::move(opItem));
    AddRow(pItem);
    return pItem;
}

BoolValueInput* DynamicPanel::addBool(uint16_t id, const std::wstring& caption, bool checked,
                                      ValueInputCallback callback) {
    auto opItem = std::make_unique<BoolValueInput>(id, caption, checked, std::move(callback));
    BoolValueInput* pItem = opItem.get();
    m_items.push_back(std::move(opItem));
    AddRow(pItem);
    return pItem;
}

BoolValueInputGroup* DynamicPanel::addGroup(uint16_t id, const std::wstring& caption,
                                            const std::vector<std::wstring>& options, const std::vector<bool>& checks,
                                            ECheckGroupStyle style, const std::vector<std::wstring>& tooltips,
                                            ValueInputCallback callback) {
    auto opItem = std::make_unique<BoolValueInputGroup>(id, caption, options, checks, style, tooltips,
                                                        std::move(callback));
    BoolValueInputGroup* pItem = opItem.get();
    m_items.push_back(std::move(opItem));
    AddRow(pItem);
    return pItem;
}

std::vector<ValueInputBase*> DynamicPanel::items() const {
    std::vector<ValueInputBase*> items;
    for (const auto& opItem : m_items) items.push_back(opItem.get());
    return items;
}

// A number is tried as an id first, so "7" finds the item with id 7 before one captioned "7"; only
// when no id fits are captions compared. Among equals the item added first is found.
ValueInputBase* DynamicPanel::findItem(const std::wstring& idOrCaption) const {
    int64_t id = -1;
    if (vexa::StringUtil::TryParseInt64(idOrCaption, id))
        for (const auto& opItem : m_items)
            if (opItem->id() == id) return opItem.get();
    for (const auto& opItem : m_items)
        if (opItem->caption() == idOrCaption) return opItem.get();
    return nullptr;
}

void DynamicPanel::AddRow(ValueInputBase* pItem) {
    Widgets& w = *m_opWidgets;
    // Without a panel widget the item gets no row, and changes reach it only through the setters.
    if (!w.pPanel) return;
    const QString name = QStringLiteral("item%1").arg(pItem->id());
    if (auto* pText = pItem->QueryObject<TextValueInput>()) {
        auto* pEdit = new QLineEdit(Q(pText->textControl()->text()), w.pPanel);
        pEdit->setObjectName(name);
        w.edits[pItem] = pEdit;
        // The text control may outlive the edit, so its listener holds the edit weakly and does
        // nothing once that is gone.
        QPointer<QLineEdit> guard(pEdit);
        pText->textControl()->setListener([this, guard](const std::wstring& text) {
            if (!guard) return;
            m_opWidgets->writing = true;
            guard->setText(Q(text));
            m_opWidgets->writing = false;
        });
        // Enter or leaving the row commits it.
        QObject::connect(pEdit, &QLineEdit::editingFinished, pEdit, [this, pItem, pEdit] {
            if (m_opWidgets->writing) return;
            // Pressing Enter and then leaving the row fires twice; the second time commitText
            // finds the text unchanged and reports nothing.
            commitText(pItem, pEdit->text().toStdWString());
        });
        w.pLayout->addRow(Q(pItem->caption()), pEdit);
        return;
    }
    if (auto* pBool = pItem->QueryObject<BoolValueInput>()) {
        auto* pBox = new QCheckBox(Q(pItem->caption()), w.pPanel);
        pBox->setObjectName(name);
        pBox->setChecked(pBool->isChecked());
        w.checks[pItem] = pBox;
        // The clicked signal comes from a user or from click(), but not from setChecked, so
        // filling in the box reports no change.
        QObject::connect(pBox, &QCheckBox::clicked, pBox, [this, pBool](bool checked) {
            pBool->setChecked(checked);
            Changed(pBool);
        });
        w.pLayout->addRow(QString(), pBox);
        return;
    }
    auto* pGroup = pItem->QueryObject<BoolValueInputGroup>();
    if (!pGroup) return;
    auto* pRow = new QWidget(w.pPanel);
    pRow->setObjectName(name);
    auto* pRowLayout = new QHBoxLayout(pRow);
    pRowLayout->setContentsMargins(0, 0, 0, 0);
    const bool radio = pGroup->style() == ECheckGroupStyle::RadioButton;
    auto* pButtons = new QButtonGroup(pRow);
    // With exclusivity on, Qt switches the other radio buttons off by itself, just as choose does
    // in the item; check boxes stay independent.
    pButtons->setExclusive(radio);
    for (size_t i = 0; i < pGroup->options().size(); ++i) {
        QAbstractButton* pButton = radio ? static_cast<QAbstractButton*>(new QRadioButton(Q(pGroup->options()[i]), pRow))
                                         : static_cast<QAbstractButton*>(new QCheckBox(Q(pGroup->options()[i]), pRow));
        // For item 7 the row is named item7 and its buttons item7_0, item7_1 and so on, which lets
        // them be found by name.
        pButton->setObjectName(name + QStringLiteral("_%1").arg(i));
        pButton->setChecked(pGroup->isChecked(i));
        if (i < pGroup->tooltips().size()) pButton->setToolTip(Q(pGroup->tooltips()[i]));
        pButtons->addButton(pButton, static_cast<int>(i));
        pRowLayout->addWidget(pButton);
        w.options[pItem].push_back(pButton);
        // The button has already changed when this runs, and choose makes the same change in the
        // item. The two agree only because the button started with the item's check.
        QObject::connect(pButton, &QAbstractButton::clicked, pButton, [this, pGroup, i] {
            pGroup->choose(i);
            Changed(pGroup);
        });
    }
    w.pLayout->addRow(Q(pItem->caption()), pRow);
}

std::wstring DynamicPanel::commitText(ValueInputBase* pItem, const std::wstring& text) {
    auto* pText = pItem ? pItem->QueryObject<TextValueInput>() : nullptr;
    if (!pText) return L"item " + std::to_wstring(pItem ? pItem->id() : 0) + L" takes no text";
    auto it = m_opWidgets->edits.find(pItem);
    // When the call comes from the program, the row still shows the old text and is updated here;
    // when it comes from the row itself the texts agree and nothing is written.
    if (it != m_opWidgets->edits.end() && it->second->text().toStdWString() != text) {
        m_opWidgets->writing = true;
        it->second->setText(Q(text));
        m_opWidgets->writing = false;
    }
    // The user's text stands in the control when the callback reads it.
    if (text == pText->textControl()->text()) return std::wstring();
    // Reached only when the text differs. It must come before Changed, so the listener reads the
    // new value.
    pText->textControl()->setText(text, nullptr);
    Changed(pItem);
    return std::wstring();
}

std::wstring DynamicPanel::setChecked(ValueInputBase* pItem, bool checked) {
    auto* pBool = pItem ? pItem->QueryObject<BoolValueInput>() : nullptr;
    if (!pBool) return L"item " + std::to_wstring(pItem ? pItem->id() : 0) + L" is no check";
    // A check already in the wanted state is left alone: a click would flip it the wrong way.
    if (pBool->isChecked() == checked) return std::wstring();
    auto it = m_opWidgets->checks.find(pItem);
    if (it != m_opWidgets->checks.end()) {
        // The click runs the handler set in AddRow, which updates the item and reports the change.
        // Doing so here as well would report it twice.
        it->second->click();
        return std::wstring();
    }
    pBool->setChecked(checked);
    Changed(pItem);
    return std::wstring();
}

std::wstring DynamicPanel::chooseOption(ValueInputBase* pItem, const std::wstring& optionTextOrIndex) {
    auto* pGroup = pItem ? pItem->QueryObject<BoolValueInputGroup>() : nullptr;
    if (!pGroup) return L"item " + std::to_wstring(pItem ? pItem->id() : 0) + L" has no options";
    const std::vector<std::wstring>& options = pGroup->options();
    int64_t index = -1;
    // Option text goes before position: with the options "2" and "0", the word "0" picks the
    // second one by its text. Only a word that matches no text is read as a zero-based index.
    auto byText = std::find(options.begin(), options.end(), optionTextOrIndex);
    if (byText != options.end()) index = byText - options.begin();
    else if (!vexa::StringUtil::TryParseInt64(optionTextOrIndex, index) || index < 0 ||
             index >= static_cast<int64_t>(options.size()))
        return L"item " + std::to_wstring(pItem->id()) + L" has no option \"" + optionTextOrIndex + L"\"";
    const size_t option = static_cast<size_t>(index);
    // A radio button already on takes no click.
    if (pGroup->style() == ECheckGroupStyle::RadioButton && pGroup->isChecked(option)) return std::wstring();
    auto it = m_opWidgets->options.find(pItem);
    if (it != m_opWidgets->options.end() && option < it->second.size()) {
        // As with a check box, the click handler updates the group and reports, so the direct path
        // below is for groups without buttons.
        it->second[option]->click();
        return std::wstring();
    }
    pGroup->choose(option);
    Changed(pItem);
    return std::wstring();
}

// Only the panel's listener is called, not the item's own callback. The listener may be unset, and
// the destructor clears it to silence late signals.
void DynamicPanel::Changed(ValueInputBase* pItem) {
    if (m_onChange) m_onChange(pItem);
}

// Null without a QApplication, and also once Qt has destroyed the widget.
QWidget* DynamicPanel::widget() const { return m_opWidgets->pPanel.data(); }

// When the newest panel is destroyed, the one made before it that still lives becomes current
// again.
DynamicPanel* DynamicPanel::current() { return LivePanels().empty() ? nullptr : LivePanels().back(); }

// Only reports the setting; Changed does not consult it, so keeping to the order is up to whoever
// listens.
bool DynamicPanel::isChangeEventFirst() { return RyxState::Instance().changeEventFirst; }

}  // namespace ryx
