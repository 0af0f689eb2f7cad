// The host's variant: carries values of any copyable type, read back by their type.
#pragma once

#include <any>
#include <string>
#include <typeinfo>

namespace vexa {

class Any {
public:
    Any() = default;
    template <class T, class = std::enable_if_t<!std::is_same<std::decay_t<T>, Any>::value>>
    Any(T&& value) : m_value(std::forward<T>(value)) {}
    // Text literals are kept as wide strings.
    Any(const wchar_t* text) : m_value(std::wstring(text ? text : L"")) {}

    bool IsEmpty() const { return !m_value.has_value(); }
    template <class T>
    bool Is() const { return m_value.type() == typeid(T); }
    // The value when it holds a T, else the fallback.
    template <class T>
    T GetValue(const T& fallback = T()) const {
        const T* p = std::any_cast<T>(&m_value);
        return p ? *p : fallback;
    }
    // A readable text of the common value types (text, bool, integers, double); empty otherwise.
    std::wstring ToWString() const;

private:
    std::any m_value;
};

}  // namespace vexa
