#include "Classes/toolkit/GameFiles.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace GameFiles {

// Bundle root used until the engine's file utilities take over.
std::string g_resourceRoot;

static std::string resolve(const std::string& path)
{
    if (!path.empty() && path[0] == '/') {
        return path;
    }
    return g_resourceRoot + path;
}

bool exists(const std::string& path)
{
    if (path.empty()) {
        return false;
    }
    std::error_code ec;
    return std::filesystem::is_regular_file(resolve(path), ec);
}

unsigned char* readAll(const std::string& path, const char* mode, unsigned long* size)
{
    if (path.empty()) {
        return nullptr;
    }
    FILE* file = std::fopen(resolve(path).c_str(), mode);
    if (!file) {
        return nullptr;
    }
    std::fseek(file, 0, SEEK_END);
    long length = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    if (length < 0) {
        std::fclose(file);
        return nullptr;
    }
    unsigned char* buffer = new unsigned char[length > 0 ? length : 1];
    size_t got = std::fread(buffer, 1, static_cast<size_t>(length), file);
    std::fclose(file);
    if (size) {
        *size = got;
    }
    return buffer;
}

std::string writablePath()
{
    std::string base;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home ? home : ".") + "/.local/share";
    }
    std::string path = base + "/skyrun/";
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return path;
}

void setPopupNotify(bool) {}

} // namespace GameFiles
