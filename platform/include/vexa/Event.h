// Events with weakly held handlers: the lists the UI's events keep, the host's event interface
// and its event template, and the input events of an action's controls.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "vexa/Any.h"
#include "vexa/Core.h"

namespace vexa {

namespace weak_list {
// Adds a handler once; false for null or one listed already.
template <class T>
bool Add(std::vector<WeakPtr<T>>& list, T* p) {
    if (!p) return false;
    for (const WeakPtr<T>& w : list)
        if (w.Get() == p) return false;
    list.push_back(WeakPtr<T>(p));
    return true;
}

template <class T>
bool Delete(std::vector<WeakPtr<T>>& list, T* p) {
    if (!p) return false;
    auto it = std::find_if(list.begin(), list.end(), [&](const WeakPtr<T>& w) { return w.Address() == p; });
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

// Calls each live handler; a handler destroyed meanwhile (even by an earlier one) is skipped.
template <class T, class Args>
void Emit(std::vector<WeakPtr<T>>& list, Args* pArgs) {
    std::vector<WeakPtr<T>> snapshot = list;
    for (const WeakPtr<T>& w : snapshot)
        if (T* p = w.Get()) p->On(pArgs);
    list.erase(std::remove_if(list.begin(), list.end(), [](const WeakPtr<T>& w) { return !w.IsAlive(); }), list.end());
}

template <class T>
std::vector<T*> Live(const std::vector<WeakPtr<T>>& list) {
    std::vector<T*> out;
    for (const WeakPtr<T>& w : list)
        if (T* p = w.Get()) out.push_back(p);
    return out;
}
}  // namespace weak_list

/*! Handlers of one event, held weakly, called in the order of adding. */
template <class Handler, class Args>
class HandlerList {
public:
    bool Add(Handler* pHandler) { return weak_list::Add(m_handlers, pHandler); }
    bool Delete(Handler* pHandler) { return weak_list::Delete(m_handlers, pHandler); }
    void Emit(Args* pArgs) { weak_list::Emit(m_handlers, pArgs); }
    std::vector<Handler*> GetHandlers() const { return weak_list::Live(m_handlers); }

private:
    std::vector<WeakPtr<Handler>> m_handlers;
};

/*! The host's event interface: a name and a sender. */
class IEvent : public IObject, public WeakReferenceable {
public:
    ~IEvent() override = default;
    virtual std::wstring GetName() const = 0;
};

/*! A value changed in a tool's input panel or dialog: the control's id and its value. */
class IActionInputEventArgs : public IObject {
public:
    ~IActionInputEventArgs() override = default;
    virtual std::wstring GetInputId() const = 0;
    virtual Any GetInputValue() const = 0;
    // The id of the control that changed (a check box: its group's id, "_" and its own id).
    std::wstring GetControlId() const { return GetInputId(); }
};

class IActionInputEventHandler : public IObject, public WeakReferenceable {
public:
    ~IActionInputEventHandler() override = default;
    virtual void On(IActionInputEventArgs* pArgs) = 0;
};

/*! The host's event template: a named event of a sender, its handlers held weakly. Raising it
    gives the arguments the event (SetEvent) and calls every live handler. */
template <class Sender, class Interface, class Handler, class Args>
class Event : public Interface {
public:
    Event(const std::wstring& name, Sender* pSender) : m_name(name), m_pSender(pSender) {}
    ~Event() override = default;
    std::wstring GetName() const override { return m_name; }
    // A handler listed already is not added again.
    virtual bool AddHandler(Handler* pHandler) { return weak_list::Add(m_handlers, pHandler); }
    virtual bool DeleteHandler(Handler* pHandler) { return weak_list::Delete(m_handlers, pHandler); }
    virtual Sender* GetSender() const { return m_pSender; }
    void Emit(Args* pArgs) {
        if (pArgs) pArgs->SetEvent(this);
        std::vector<WeakPtr<Handler>> snapshot = m_handlers;
        for (const WeakPtr<Handler>& w : snapshot)
            if (Handler* p = w.Get()) p->On(pArgs);
        m_handlers.erase(std::remove_if(m_handlers.begin(), m_handlers.end(),
                                        [](const WeakPtr<Handler>& w) { return !w.IsAlive(); }),
                         m_handlers.end());
    }
    std::vector<Handler*> GetHandlers() const { return weak_list::Live(m_handlers); }

private:
    std::wstring m_name;
    Sender* m_pSender;
    std::vector<WeakPtr<Handler>> m_handlers;
};

}  // namespace vexa
