#pragma once

#include <string>

// The one place where the game reaches the file system: resource look-up in the bundle and the
// writable folder.
namespace GameFiles {

// True when the resource path names an existing file (absolute, or relative to the bundle).
bool exists(const std::string& path);

// Whole contents of a resource, new[]-allocated (the caller delete[]s it); null when it cannot
// be opened, and then the size is left alone.
unsigned char* readAll(const std::string& path, const char* mode, unsigned long* size);

// The writable folder, ending in "/".
std::string writablePath();

// Asks for a notice when a later read fails.
void setPopupNotify(bool notify);

} // namespace GameFiles
