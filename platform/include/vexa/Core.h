// Core host types: element ids, owner and weak pointers, the object base, wide-string helpers.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace vexa {

class ElementId {
public:
    static const ElementId InvalidID;

    constexpr ElementId() = default;
    constexpr explicit ElementId(int64_t id) : m_id(id) {}

    constexpr int64_t AsInt64() const { return m_id; }
    constexpr bool IsValid() const { return m_id >= 0; }
    constexpr bool GetIsValidId() const { return IsValid(); }

    constexpr bool operator==(const ElementId& o) const { return m_id == o.m_id; }
    constexpr bool operator!=(const ElementId& o) const { return m_id != o.m_id; }
    constexpr bool operator<(const ElementId& o) const { return m_id < o.m_id; }

private:
    int64_t m_id = -1;
};

struct ElementIdHash {
    size_t operator()(const ElementId& id) const { return std::hash<int64_t>()(id.AsInt64()); }
};

/*! How an owner pointer destroys its object: with delete, through the pointer's own type. */
template <class T>
struct OwnerDelete {
    OwnerDelete() = default;
    template <class U, class = std::enable_if_t<std::is_convertible<U*, T*>::value>>
    OwnerDelete(const OwnerDelete<U>&) {}
    void operator()(T* p) const { delete p; }
};

/*! A deleter for an object whose base has no virtual destructor: it deletes the concrete type. */
template <class Concrete>
struct OwnerDeleteAs {
    OwnerDeleteAs() = default;
    OwnerDeleteAs(const OwnerDelete<Concrete>&) {}
    template <class T>
    void operator()(T* p) const { delete static_cast<Concrete*>(p); }
};

/*! Sole owner of a heap object. Owned host types have virtual destructors, so an owner pointer
    converts to one of a base type without losing the right deleter; a type without one names its
    deleter (OwnerDeleteAs). The deleter is an empty base, so the pointer stays one word. */
template <class T, class Deleter = OwnerDelete<T>>
class OwnerPtr : private Deleter {
public:
    OwnerPtr() = default;
    OwnerPtr(std::nullptr_t) {}
    explicit OwnerPtr(T* p) : m_p(p) {}
    template <class U, class E,
              class = std::enable_if_t<std::is_convertible<U*, T*>::value && std::is_constructible<Deleter, const E&>::value>>
    OwnerPtr(OwnerPtr<U, E>&& o) : Deleter(o.GetDeleter()), m_p(o.ReleaseOwnership()) {}
    OwnerPtr(OwnerPtr&& o) noexcept : Deleter(o.GetDeleter()), m_p(o.ReleaseOwnership()) {}
    OwnerPtr& operator=(OwnerPtr&& o) noexcept {
        if (this != &o) Reset(o.ReleaseOwnership());
        return *this;
    }
    template <class U, class E,
              class = std::enable_if_t<std::is_convertible<U*, T*>::value && std::is_constructible<Deleter, const E&>::value>>
    OwnerPtr& operator=(OwnerPtr<U, E>&& o) {
        Reset(o.ReleaseOwnership());
        return *this;
    }
    OwnerPtr(const OwnerPtr&) = delete;
    OwnerPtr& operator=(const OwnerPtr&) = delete;
    ~OwnerPtr() { Reset(); }

    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    T& operator*() const { return *m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    bool IsValid() const { return m_p != nullptr; }
    const Deleter& GetDeleter() const { return *this; }

    T* ReleaseOwnership() {
        T* p = m_p;
        m_p = nullptr;
        return p;
    }
    void Reset(T* p = nullptr) {
        T* old = m_p;
        m_p = p;
        if (old) static_cast<const Deleter&>(*this)(old);
    }

private:
    T* m_p = nullptr;
};

template <class T, class... Args>
OwnerPtr<T> NewOwnerPtr(Args&&... args) {
    return OwnerPtr<T>(new T(std::forward<Args>(args)...));
}

template <class T>
OwnerPtr<T> TransferOwnership(OwnerPtr<T>& p) {
    return OwnerPtr<T>(p.ReleaseOwnership());
}

/*! Base of every object that others may refer to weakly: a weak reference reads null once the
    object is destroyed. */
class WeakReferenceable {
public:
    WeakReferenceable() = default;
    // A copy is another object: weak references to the original do not follow it.
    WeakReferenceable(const WeakReferenceable&) {}
    WeakReferenceable& operator=(const WeakReferenceable&) { return *this; }
    virtual ~WeakReferenceable() {
        if (m_alive) *m_alive = false;
    }

    // Made when the first weak reference asks for it.
    std::shared_ptr<const bool> GetAliveFlag() const {
        if (!m_alive) m_alive = std::make_shared<bool>(true);
        return m_alive;
    }

private:
    mutable std::shared_ptr<bool> m_alive;
};

template <class T>
class WeakPtr {
public:
    WeakPtr() = default;
    WeakPtr(T* p) : m_p(p), m_alive(p ? static_cast<const WeakReferenceable*>(p)->GetAliveFlag() : nullptr) {}

    T* Get() const { return (m_alive && *m_alive) ? m_p : nullptr; }
    T* operator->() const { return Get(); }
    bool IsAlive() const { return Get() != nullptr; }
    // Identity, even after the object is gone.
    const void* Address() const { return m_p; }

private:
    T* m_p = nullptr;
    std::shared_ptr<const bool> m_alive;
};

class IObject {
public:
    virtual ~IObject() = default;

    template <class T>
    T* QueryObject() { return dynamic_cast<T*>(this); }
    template <class T>
    const T* QueryObject() const { return dynamic_cast<const T*>(this); }
};

namespace StringUtil {
// Invalid sequences (overlong forms, surrogates, code points above U+10FFFF, stray or missing
// continuation bytes) become U+FFFD.
std::wstring ToWString(const std::string& utf8);
// The value with that many decimals (0 to 20, clamped), rounded: ToWString(2.5, 2) is "2.50".
std::wstring ToWString(double value, int decimals);
// The strict form: answers false at the first invalid sequence, with its byte offset in pBadOffset.
bool TryDecodeUtf8(const std::string& utf8, std::wstring& text, size_t* pBadOffset);
// The same over a byte range, reusing the storage of `text`, which is unspecified on false.
bool TryDecodeUtf8(const char* data, size_t size, std::wstring& text);
std::string ToString(const std::wstring& text);
// The UTF-8 of the text, after what `out` holds.
void AppendUtf8(std::string& out, const std::wstring& text);
std::wstring Trim(const std::wstring& text);
bool StartsWith(const std::wstring& text, const std::wstring& prefix);
bool EndsWith(const std::wstring& text, const std::wstring& suffix);
std::wstring ToLower(const std::wstring& text);
// Whole-text numbers: succeed only when the trimmed text is consumed entirely.
bool TryParseInt64(const std::wstring& text, int64_t& value);
// How much of a trimmed text a decimal integer took: nothing, a leading part, or all of it.
// The value is set whenever a number was read (also for a leading part).
enum class NumberParse { None, Leading, Whole };
NumberParse ParseInt64(const std::wstring& text, int64_t& value);
bool TryParseInt(const std::wstring& text, int& value);
bool TryParseDouble(const std::wstring& text, double& value);
/*! The lenient form: the decimal number at the start of the trimmed text (sign, digits, fraction,
    exponent), 0 when it begins with none; the answer tells how much of the text it took. */
NumberParse ParseDouble(const std::wstring& text, double& value);
// "true", "yes" or "1", in any case and with blanks around; false for anything else.
bool ToBool(const std::wstring& text);
// Splits at every occurrence of the separator; empty parts are kept when keepEmptyParts is true.
std::vector<std::wstring> SplitString(const std::wstring& text, const std::wstring& separator, bool keepEmptyParts);
std::wstring Join(const std::vector<std::wstring>& parts, const std::wstring& separator);
// ToWString(value, precision) without trailing zeros: 2 → "2", 1.25 → "1.25".
std::wstring DoubleToString(double value, int precision);
/*! "%s", "%d", "%ld" and "%lld" each take the next argument, already formatted; "%%" is a percent
    sign; a placeholder with no argument left stays as it is. */
std::wstring FormatWStringArgs(const std::wstring& format, const std::vector<std::wstring>& args);
// Each argument is formatted by its own type, so a 64-bit id prints whole whatever the placeholder.
inline std::wstring FormatArgument(const std::wstring& text) { return text; }
inline std::wstring FormatArgument(const wchar_t* text) { return text ? std::wstring(text) : std::wstring(); }
template <class T, class = std::enable_if_t<std::is_integral<T>::value>>
std::wstring FormatArgument(T value) {
    return std::to_wstring(value);
}
template <class... Args>
std::wstring FormatWString(const std::wstring& format, const Args&... args) {
    return FormatWStringArgs(format, std::vector<std::wstring>{FormatArgument(args)...});
}
}  // namespace StringUtil

// Compares without regard to case (ASCII and what towlower folds): <0, 0 or >0.
int StrICmp(const std::wstring& a, const std::wstring& b);

}  // namespace vexa

namespace std {
template <>
struct hash<vexa::ElementId> {
    size_t operator()(const vexa::ElementId& id) const { return std::hash<int64_t>()(id.AsInt64()); }
};
}  // namespace std
