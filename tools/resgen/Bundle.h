// The output folder: writes files (creating their folders) and keeps the list
// of every path written, so the generator can print it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace resgen {

class Bundle {
public:
    // An empty root only records paths (for --list).
    explicit Bundle(std::string root);

    void write(const std::string& path, const std::vector<uint8_t>& bytes);
    void write(const std::string& path, const std::string& text);
    bool recordOnly() const { return root_.empty(); }
    const std::vector<std::string>& paths() const { return paths_; }

private:
    std::string root_;
    std::vector<std::string> paths_;
};

} // namespace resgen
