/*
 * Gives each FilesTest a sandbox named files, whose bundle/ and data/ folders become the resource
 * and writable roots. Tests write their inputs under bundle() and expect outputs under data().
 * SetUp must open the sandbox before m_root is read, and TearDown closes it. files() returns the
 * shared instance, so root and search-path changes act on that one object.
 */
#pragma once

// A fresh resource folder (bundle/) and writable folder (data/) per test in a sandbox.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "kitetest/Sandbox.h"

#include "kite/base/KTAutoreleasePool.h"
#include "kite/platform/KTFileUtils.h"
#include "kite/platform/linux/KTFileUtilsLinux.h"
#include "kite/support/KTUserDefault.h"

namespace filestest {

namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_sandbox.open("files"));
        m_root = m_sandbox.folder();
        m_sandbox.setResourceRoot("bundle/");
        m_sandbox.setWritableRoot("data/");
    }

    void TearDown() override { m_sandbox.close(); }

    std::string bundle() const { return m_root + "/bundle/"; }
    std::string data() const { return m_root + "/data/"; }

    // Creates any missing parent folders. The stream is closed at the end of the statement, so the
    // content is on disk when the function returns.
    static void writeFile(const std::string& path, const std::string& content) {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }

    static std::string readFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    kite::KTFileUtils* files() { return kite::KTFileUtils::sharedFileUtils(); }

    kitetest::Sandbox m_sandbox;
    std::string m_root;
};

} // namespace filestest
