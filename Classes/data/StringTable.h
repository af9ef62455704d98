#pragma once

#include <cstddef>
#include <map>
#include <string>

// Reads the UI string table: a "resources" root whose "string" children map their "name"
// attribute to their text. The first entry of a key wins. A missing or malformed file leaves the
// map as it was, with a log line; false then.
bool loadStringTableFile(const std::string& path, std::map<std::string, std::string>& texts);
bool parseStringTable(const char* data, size_t length, std::map<std::string, std::string>& texts);
