// Ways to keep an opened family from being shown, each with the way back, for the open commands' tests.
#pragma once

#include "vexa/Testing.h"
#include "vexa/Ui.h"

namespace fixtures {

/*! One way the showing fails: the UI it runs in, how to break and mend the host, and the
    developer warning expected (null: none). */
struct ShowFailureCase {
    const char* name;
    bool newUi;
    void (*breakIt)();
    void (*mendIt)();
    const wchar_t* warning;
};

inline void RefuseUiViews() { vexa::IUiDocumentViewManager::Get()->SetCanOpenUiViews(false); }
inline void AllowUiViews() { vexa::IUiDocumentViewManager::Get()->SetCanOpenUiViews(true); }
inline void RemoveViewManager() { vexa::Testing::SetUiDocumentViewManagerAvailable(false); }
inline void RestoreViewManager() { vexa::Testing::SetUiDocumentViewManagerAvailable(true); }

}  // namespace fixtures
