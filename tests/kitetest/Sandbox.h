#pragma once

// A temporary folder for one test, with the engine's resource and writable roots inside it and the
// file utilities and user defaults purged around it, so no test sees another's files or caches.
//   kitetest::Sandbox sandbox;
//   ASSERT_TRUE(sandbox.open("files"));
//   sandbox.setResourceRoot("bundle/");   // or "" for the sandbox folder itself
//   ...
//   sandbox.close();                      // also done by the destructor

#include <cstdlib>
#include <filesystem>
#include <string>

#include "kite/base/KTAutoreleasePool.h"
#include "kite/platform/KTFileUtils.h"
#include "kite/platform/KTPlatform.h"
#include "kite/support/KTUserDefault.h"

namespace kitetest {

class Sandbox {
public:
    Sandbox() = default;
    ~Sandbox() { close(); }
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    // Makes /tmp/skyrun-<kind>-XXXXXX, purges the file utilities and user defaults and opens an
    // autorelease pool. False when the folder cannot be made.
    bool open(const char* kind) {
        std::string pattern = std::string("/tmp/skyrun-") + kind + "-XXXXXX";
        if (!mkdtemp(pattern.data()))
            return false;
        m_folder = pattern;
        purge();
        kite::KTPoolManager::sharedPoolManager()->push();
        m_poolOpen = true;
        return true;
    }

    // Drops the pool, purges again, puts the roots back to the defaults and removes the folder.
    void close() {
        if (m_folder.empty())
            return;
        leavePool();
        purge();
        kite::ktSetResourceRoot("");
        kite::ktSetWritableRoot("");
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
        m_folder.clear();
    }

    // Drops the sandbox's autorelease pool ahead of close (fixtures that purge caches in between).
    void leavePool() {
        if (m_poolOpen)
            kite::KTPoolManager::sharedPoolManager()->pop();
        m_poolOpen = false;
    }

    // The folder, without a trailing slash.
    const std::string& folder() const { return m_folder; }
    // A path inside the folder.
    std::string path(const std::string& relative) const { return m_folder + "/" + relative; }

    // Resource and writable roots at a folder inside the sandbox (made when missing).
    void setResourceRoot(const std::string& relative) {
        std::filesystem::create_directories(path(relative));
        kite::ktSetResourceRoot(path(relative));
    }
    void setWritableRoot(const std::string& relative) {
        std::filesystem::create_directories(path(relative));
        kite::ktSetWritableRoot(path(relative));
    }

private:
    static void purge() {
        kite::KTUserDefault::purgeSharedUserDefault();
        kite::KTFileUtils::purgeFileUtils();
    }

    std::string m_folder;
    bool m_poolOpen = false;
};

} // namespace kitetest
