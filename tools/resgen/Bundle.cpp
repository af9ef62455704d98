/*
 * Writes bundle files under a root folder and records each relative path, refusing absolute paths,
 * paths containing "..", and paths already written; with an empty root it only records.
 */
#include "tools/resgen/Bundle.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace resgen {

Bundle::Bundle(std::string root) : root_(std::move(root)) {}

void Bundle::write(const std::string& path, const std::vector<uint8_t>& bytes) {
    // Any occurrence of "..", even inside a name such as "a..b", is refused, not only parent
    // steps.
    if (path.empty() || path[0] == '/' || path.find("..") != std::string::npos)
        throw std::runtime_error("refusing bundle path '" + path + "'");
    // The duplicate check runs before anything is written, so a path given twice throws even in
    // record-only mode.
    for (const std::string& p : paths_)
        if (p == path)
            throw std::runtime_error("two resources write " + path);
    paths_.push_back(path);
    if (root_.empty())
        return;
    std::filesystem::path full = std::filesystem::path(root_) / path;
    std::filesystem::create_directories(full.parent_path());
    // Write beside and rename, so a reader never sees half a file.
    std::string tmp = full.string() + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f)
        throw std::runtime_error("cannot write " + tmp);
    // An empty vector skips fwrite, but fclose is still checked, so a failed flush also throws.
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = std::fclose(f) == 0 && ok;
    if (!ok)
        throw std::runtime_error("cannot write " + tmp);
    std::filesystem::rename(tmp, full);
}

void Bundle::write(const std::string& path, const std::string& text) {
    write(path, std::vector<uint8_t>(text.begin(), text.end()));
}

} // namespace resgen
