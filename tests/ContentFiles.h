// SPDX-License-Identifier: MIT
// Test support for the content readers: a fresh working directory per test, holding small
// data files that the test writes itself under the game's relative names.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

class ContentFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous_ = std::filesystem::current_path();
        char pattern[] = "/tmp/velmora-content-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        std::filesystem::current_path(folder_);
    }

    void TearDown() override
    {
        if (folder_.empty()) {
            return;   // skipped before SetUp made the folder
        }
        std::filesystem::current_path(previous_);
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    // Writes text to path (slashes; folders are created), relative to the test's folder.
    static void WriteFile(const std::string& path, const std::string& text)
    {
        const std::filesystem::path file(path);
        if (file.has_parent_path()) {
            std::filesystem::create_directories(file.parent_path());
        }
        std::ofstream out(file, std::ios::binary);
        out << text;
    }

    std::filesystem::path previous_;
    std::filesystem::path folder_;
};
