// What every source of the add-in shares: the module key, translation and developer warnings.
#pragma once

#include <string>

#include "vexa/Services.h"

namespace carvel {

// Module key of every registration and translation.
constexpr const wchar_t* kModuleName = L"CarvelUiPlatform";

inline std::wstring Translate(const std::wstring& text) {
    return vexa::TranslatorManager::Get()->Translate(kModuleName, text);
}

}  // namespace carvel

#define CARVEL_TR(text) ::carvel::Translate(text)

#define UI_WARN(message) DBG_WARN(message, L"carvel", L"2026-12-21")
#define UI_WARN_AND_RETURN_UNLESS(condition, value, message) \
    DBG_WARN_AND_RETURN_UNLESS(condition, value, message, L"carvel", L"2026-12-21")
#define UI_WARN_AND_RETURN_VOID_UNLESS(condition, message) \
    DBG_WARN_AND_RETURN_VOID_UNLESS(condition, message, L"carvel", L"2026-12-21")
