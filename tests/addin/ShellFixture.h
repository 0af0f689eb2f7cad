#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "vexa/Services.h"
#include "vexa/Testing.h"

// Every add-in test starts from a clean host.
class HostTest : public ::testing::Test {
protected:
    void SetUp() override { vexa::Testing::ResetHostState(); }
    void TearDown() override {
        // A question nobody answered is a fault of the test or of the code under test.
        for (const std::wstring& e : vexa::Testing::GetDialogErrors()) ADD_FAILURE() << "unanswered: " << vexa::StringUtil::ToString(e);
        vexa::Testing::ResetHostState();
    }

    static std::vector<std::wstring> Warnings() {
        return vexa::DebugMessageMgr::GetDebugMessageMgr()->GetMessageTexts();
    }
    static int CountWarning(const std::wstring& text) {
        const auto all = Warnings();
        return static_cast<int>(std::count(all.begin(), all.end(), text));
    }
};
