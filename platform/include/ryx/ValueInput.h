// The new UI's dynamic input panel: its value items (text, check, option group), the panel that
// shows them in Qt widgets while a tool runs, and the notification centre that carries a change
// to the tool.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace ryx {

enum class ECheckGroupStyle : int { CheckBox = 0, RadioButton = 1 };

class ValueInputBase;
// Called with the item the user changed.
using ValueInputCallback = std::function<void(ValueInputBase* pItem)>;

/*! One item of a panel: a 16-bit id chosen by the tool, a caption and the callback of a change. */
class ValueInputBase {
public:
    static const wchar_t* ClassType() { return L"ryx::ValueInputBase"; }
    virtual ~ValueInputBase() = default;

    uint16_t id() const { return m_id; }
    const std::wstring& caption() const { return m_caption; }
    const ValueInputCallback& callback() const { return m_callback; }
    // The class type of the item's kind.
    virtual const wchar_t* classType() const = 0;
    // This item when it is of that class type (or the base's), else null.
    ValueInputBase* QueryObject(const std::wstring& classType) {
        return classType == ClassType() || classType == this->classType() ? this : nullptr;
    }
    template <class T>
    T* QueryObject() { return static_cast<T*>(QueryObject(T::ClassType())); }

protected:
    ValueInputBase(uint16_t id, std::wstring caption, ValueInputCallback callback)
        : m_id(id), m_caption(std::move(caption)), m_callback(std::move(callback)) {}

private:
    uint16_t m_id;
    std::wstring m_caption;
    ValueInputCallback m_callback;
};

/*! The editable text of a text item; what setText writes the panel shows at once. */
class TextControl {
public:
    const std::wstring& text() const { return m_text; }
    // pSender: the control that asks, null for the program.
    void setText(const std::wstring& text, const void* pSender);
    int setCount() const { return m_setCount; }
    // The panel's widget follows the text.
    void setListener(std::function<void(const std::wstring&)> listener) { m_listener = std::move(listener); }

private:
    std::wstring m_text;
    int m_setCount = 0;
    std::function<void(const std::wstring&)> m_listener;
};

class TextValueInput : public ValueInputBase {
public:
    static const wchar_t* ClassType() { return L"ryx::TextValueInput"; }
    TextValueInput(uint16_t id, std::wstring caption, const std::wstring& text, ValueInputCallback callback);
    const wchar_t* classType() const override { return ClassType(); }
    TextControl* textControl() { return &m_control; }
    const TextControl* textControl() const { return &m_control; }

private:
    TextControl m_control;
};

class BoolValueInput : public ValueInputBase {
public:
    static const wchar_t* ClassType() { return L"ryx::BoolValueInput"; }
    BoolValueInput(uint16_t id, std::wstring caption, bool checked, ValueInputCallback callback)
        : ValueInputBase(id, std::move(caption), std::move(callback)), m_checked(checked) {}
    const wchar_t* classType() const override { return ClassType(); }
    bool isChecked() const { return m_checked; }
    void setChecked(bool checked) { m_checked = checked; }

private:
    bool m_checked;
};

/*! Options shown as radio buttons (style RadioButton, one chosen) or check boxes. */
class BoolValueInputGroup : public ValueInputBase {
public:
    static const wchar_t* ClassType() { return L"ryx::BoolValueInputGroup"; }
    BoolValueInputGroup(uint16_t id, std::wstring caption, std::vector<std::wstring> options, std::vector<bool> checks,
                        ECheckGroupStyle style, std::vector<std::wstring> tooltips, ValueInputCallback callback);
    const wchar_t* classType() const override { return ClassType(); }
    const std::vector<std::wstring>& options() const { return m_options; }
    const std::vector<std::wstring>& tooltips() const { return m_tooltips; }
    ECheckGroupStyle style() const { return m_style; }
    bool isChecked(size_t option) const { return option < m_checks.size() && m_checks[option]; }
    // The first checked option, -1 for none.
    int index() const;
    // Whether the user has chosen an option since the panel was shown.
    bool isChoiceMade() const { return m_choiceMade; }
    // The user's choice: a radio group keeps only that option checked, a check group toggles it.
    void choose(size_t option);

private:
    std::vector<std::wstring> m_options;
    std::vector<bool> m_checks;
    ECheckGroupStyle m_style;
    std::vector<std::wstring> m_tooltips;
    bool m_choiceMade = false;
};

class NotificationCenterEventArgs {
public:
    virtual ~NotificationCenterEventArgs() = default;
};

/*! A panel item the user changed. */
class ValueInputChangeEventArgs : public NotificationCenterEventArgs {
public:
    explicit ValueInputChangeEventArgs(ValueInputBase* pItem) : m_pItem(pItem) {}
    ValueInputBase* valueInput() const { return m_pItem; }

private:
    ValueInputBase* m_pItem;
};

/*! A key the host got, sent on channel 1 before the key goes anywhere: while both flags stay set
    the host runs the key's hot key and passes the key on to the running tool. */
class HotkeysEventArgs : public NotificationCenterEventArgs {
public:
    explicit HotkeysEventArgs(int key) : m_key(key) {}
    int key() const { return m_key; }
    bool m_bTriggerHotkey = true;
    bool m_bPassToAction = true;

private:
    int m_key;
};

/*! Hears the events the notification centre sends on the channels it listens to. */
class INotificationCenterEventHandler {
public:
    virtual ~INotificationCenterEventHandler() = default;
    // Answers whether the handler took the event.
    virtual bool onEvent(NotificationCenterEventArgs* pArgs) = 0;
};

/*! Carries events to the handlers of a channel; the panels send their changes on channel 1. */
class NotificationCenter {
public:
    static constexpr int ValueInputChannel = 1;
    // Every key the host gets goes out on this channel as a HotkeysEventArgs.
    static constexpr int HotkeysChannel = 1;
    static NotificationCenter* get();
    void addHandler(int channel, INotificationCenterEventHandler* pHandler);
    void removeHandler(int channel, INotificationCenterEventHandler* pHandler);
    // To every handler of the channel, in the order added; whether one took it.
    bool send(int channel, NotificationCenterEventArgs* pArgs);
    size_t handlerCount(int channel) const;
    // Testing: no handler left.
    void reset() { m_handlers.clear(); }

private:
    std::vector<std::pair<int, INotificationCenterEventHandler*>> m_handlers;
};

/*! The panel of a running tool: owns its items and shows them, one row each, in a Qt widget (made
    only where a Qt application runs). A user change goes to the change handler the tool set. */
class DynamicPanel {
public:
    explicit DynamicPanel(std::wstring caption);
    ~DynamicPanel();
    DynamicPanel(const DynamicPanel&) = delete;
    DynamicPanel& operator=(const DynamicPanel&) = delete;

    const std::wstring& caption() const { return m_caption; }
    TextValueInput* addText(uint16_t id, const std::wstring& caption, const std::wstring& text,
                            ValueInputCallback callback);
    BoolValueInput* addBool(uint16_t id, const std::wstring& caption, bool checked, ValueInputCallback callback);
    BoolValueInputGroup* addGroup(uint16_t id, const std::wstring& caption, const std::vector<std::wstring>& options,
                                  const std::vector<bool>& checks, ECheckGroupStyle style,
                                  const std::vector<std::wstring>& tooltips, ValueInputCallback callback);
    std::vector<ValueInputBase*> items() const;
    // By id, else by caption; null when the panel has no such item.
    ValueInputBase* findItem(const std::wstring& idOrCaption) const;
    void setChangeHandler(std::function<void(ValueInputBase*)> handler) { m_onChange = std::move(handler); }

    // What the user does, through the item's widget where there is one; an empty answer, else
    // why the item cannot take the value.
    std::wstring commitText(ValueInputBase* pItem, const std::wstring& text);
    std::wstring setChecked(ValueInputBase* pItem, bool checked);
    std::wstring chooseOption(ValueInputBase* pItem, const std::wstring& optionTextOrIndex);

    // Null without a Qt application.
    QWidget* widget() const;
    // The panel shown last that still lives (the running tool's); null for none.
    static DynamicPanel* current();
    // Whether a change reaches the tool's onEvent before the item's callback (the host's order,
    // set by the testing API; the callback comes first by default).
    static bool isChangeEventFirst();

private:
    struct Widgets;
    void AddRow(ValueInputBase* pItem);
    void Changed(ValueInputBase* pItem);

    std::wstring m_caption;
    std::vector<std::unique_ptr<ValueInputBase>> m_items;
    std::function<void(ValueInputBase*)> m_onChange;
    std::unique_ptr<Widgets> m_opWidgets;
};

}  // namespace ryx
