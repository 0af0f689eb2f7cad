/*
 * Renders a type-erased value as text through exact any_cast probes, with no numeric conversion: a
 * float or an empty value matches none and falls to the last return.
 */
#include "vexa/Any.h"

#include <cstdint>

namespace vexa {

std::wstring Any::ToWString() const {
    if (const auto* p = std::any_cast<std::wstring>(&m_value)) return *p;
    if (const auto* p = std::any_cast<bool>(&m_value)) return *p ? L"true" : L"false";
    if (const auto* p = std::any_cast<int>(&m_value)) return std::to_wstring(*p);
    if (const auto* p = std::any_cast<int64_t>(&m_value)) return std::to_wstring(*p);
    if (const auto* p = std::any_cast<double>(&m_value)) return std::to_wstring(*p);
    return L"";
}

}  // namespace vexa
