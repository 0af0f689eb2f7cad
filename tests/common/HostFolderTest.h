// A test fixture that resets the host and gives each test its own host folders.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/FamilyFixtures.h"
#include "vexa/Testing.h"

namespace fixtures {

/*! Resets the host state and points its folders into a fresh temp folder before each test;
    resets the host state and removes the folders after it. */
class HostFolderTest : public ::testing::Test {
protected:
    void SetUp() override { ResetHost(); }
    void TearDown() override {
        vexa::Testing::ResetHostState();
        m_folders.reset();
    }
    // A fresh host state with fresh folders, as at the start of a test.
    void ResetHost() {
        vexa::Testing::ResetHostState();
        m_folders.reset(new HostFolders());
    }
    std::wstring Path(const std::wstring& name) const { return *m_folders / name; }

    std::unique_ptr<HostFolders> m_folders;
};

}  // namespace fixtures
