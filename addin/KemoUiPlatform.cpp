/*
 * Connects the add-in's load and unload entry points to one shared main UI manager: loading builds
 * the UI, unloading cleans it up.
 */
#include "KemoUiPlatform.h"

#include "AddinCommon.h"
#include "CarvelMainUiManager.h"

namespace {

// Created on first use, after every load-time static, so it is destroyed before them.
vexa::CarvelMainUiManager* GetMainUiManager() {
    static vexa::CarvelMainUiManager s_manager;
    return &s_manager;
}

void InitMainUi() {
    vexa::CarvelMainUiManager* pQdMainUiManager = GetMainUiManager();
    UI_WARN_AND_RETURN_VOID_UNLESS(pQdMainUiManager, L"pQdMainUiManager为空");
    pQdMainUiManager->BuildUi();
}

// Works on the same manager as InitMainUi; the object itself outlives this call, until the
// function's static is destroyed.
void CleanBeforeUnloadAddin() {
    vexa::CarvelMainUiManager* pQdMainUiManager = GetMainUiManager();
    UI_WARN_AND_RETURN_VOID_UNLESS(pQdMainUiManager, L"pQdMainUiManager为空");
    pQdMainUiManager->CleanUp();
}

}  // namespace

extern "C" {
void InitializeAddin() { InitMainUi(); }
void UnInitializeAddin() { CleanBeforeUnloadAddin(); }
}
