// The writers of each resource kind. Each one adds its files to the bundle;
// with a record-only bundle they only name the files.
#pragma once

#include "tools/resgen/Bundle.h"
#include "tools/resgen/Manifest.h"

namespace resgen {

void writeImage(const Entry& e, Bundle& out);
// A sheet's plist (format 2) and its page PNG beside it (same name, .png).
void writeSheet(const Sheet& sheet, Bundle& out);
// A particle plist and its texture beside it (same name, .png).
void writeParticle(const Entry& e, Bundle& out);
// An orthogonal TMX tile map (one CSV layer) and its tile strip beside it (same name, .png).
void writeTileMap(const Entry& e, Bundle& out);
void writeSound(const Entry& e, Bundle& out);
// A bitmap font's .fnt description and its page PNG beside it (same name, .png).
void writeBitmapFont(const Entry& e, Bundle& out);
void writeStringTable(const Manifest& m, Bundle& out);
// A binary data table through the game's table writer (big-endian).
void writeTable(const Table& table, Bundle& out);

// An armature export (JSON) and its sheet (plist and page) beside it.
void writeArmature(const Armature& armature, Bundle& out);
std::string xmlEscape(const std::string& text);

} // namespace resgen
