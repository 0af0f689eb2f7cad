// What the dynamic-panel tools share: their presets and the reading of their text items.
#pragma once

#include <string>

#include "vexa/Any.h"

namespace carvel {

// The preset, added with the default when the store lacks it; a value of another type reads as
// the default.
template <class T>
T ReadDynamicPanelPreset(const std::wstring& group, const std::wstring& key, const T& defaultValue);
void WriteDynamicPanelPreset(const std::wstring& group, const std::wstring& key, const vexa::Any& value);

/*! The number a panel text gives: trimmed, the number that leads it, 0 when none leads it. False
    for a reading that is no finite number (a long run of digits), which the item refuses. */
bool ReadPanelNumber(const std::wstring& text, double& value);
/*! The integer that leads the trimmed text (0 when none does); false when it does not fit in 32
    bits. */
bool ReadPanelInteger(const std::wstring& text, int& value);

// Only digits, the empty text too.
bool IsAllDigits(const std::wstring& text);
// The count's pattern "^[0-9]*(\.?([0-9]+))$": digits, at most one point, a digit last.
bool IsPanelCountPattern(const std::wstring& text);
// The same after an optional sign: "^(\+|-)?[0-9]*(\.?([0-9]+))$".
bool IsPanelSignedNumberPattern(const std::wstring& text);
// "^(\+|-)?[0-9]*(\.?([0-9]{2}))$": an optional sign, digits, an optional point, two digits last.
bool IsPanelTwoDecimalsPattern(const std::wstring& text);

}  // namespace carvel
