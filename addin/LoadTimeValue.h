// Storage for a value built and destroyed at a fixed step of the load-time table.
#pragma once

#include <new>
#include <utility>

namespace carvel {

/*! Constant-initialised storage, so that a reference to the value can be taken before the table
    builds it; the table alone decides when the value lives. */
template <class T>
class LoadTimeValue {
public:
    constexpr LoadTimeValue() = default;
    LoadTimeValue(const LoadTimeValue&) = delete;
    LoadTimeValue& operator=(const LoadTimeValue&) = delete;

    template <class... Args>
    void Build(Args&&... args) {
        if (m_built) return;
        new (m_storage) T(std::forward<Args>(args)...);
        m_built = true;
    }
    void Destroy() {
        if (!m_built) return;
        Get().~T();
        m_built = false;
    }
    T& Get() { return *std::launder(reinterpret_cast<T*>(m_storage)); }
    const T& Get() const { return *std::launder(reinterpret_cast<const T*>(m_storage)); }
    bool IsBuilt() const { return m_built; }

private:
    alignas(T) unsigned char m_storage[sizeof(T)] = {};
    bool m_built = false;
};

}  // namespace carvel
