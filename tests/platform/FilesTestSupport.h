#pragma once

// A fresh resource folder and writable folder per test, the shared file
// utilities pointed at them, and an autorelease pool around the test.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "kite/base/KTAutoreleasePool.h"
#include "kite/platform/KTFileUtils.h"
#include "kite/platform/linux/KTFileUtilsLinux.h"
#include "kite/support/KTUserDefault.h"

namespace filestest {

namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/skyrun-files-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
        fs::create_directories(bundle());
        fs::create_directories(data());
        kite::KTFileUtils::purgeFileUtils();
        kite::KTUserDefault::purgeSharedUserDefault();
        kite::KTFileUtilsLinux::setResourceRoot(bundle());
        kite::KTFileUtilsLinux::setWritableRoot(data());
        kite::KTPoolManager::sharedPoolManager()->push();
    }

    void TearDown() override {
        kite::KTPoolManager::sharedPoolManager()->pop();
        kite::KTUserDefault::purgeSharedUserDefault();
        kite::KTFileUtils::purgeFileUtils();
        kite::KTFileUtilsLinux::setResourceRoot("");
        kite::KTFileUtilsLinux::setWritableRoot("");
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }

    std::string bundle() const { return m_root + "/bundle/"; }
    std::string data() const { return m_root + "/data/"; }

    static void writeFile(const std::string& path, const std::string& content) {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }

    static std::string readFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    kite::KTFileUtils* files() { return kite::KTFileUtils::sharedFileUtils(); }

    std::string m_root;
};

} // namespace filestest
