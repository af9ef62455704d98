// The writers of each resource kind. Each one adds its files to the bundle;
// with a record-only bundle they only name the files.
#pragma once

#include <vector>

#include "tools/resgen/Bundle.h"
#include "tools/resgen/Manifest.h"

namespace resgen {

void writeImage(const Entry& e, Bundle& out);
// Sheets' plists (format 2) and their one page PNG, beside the first plist (same name, .png),
// which holds the frames of all; every plist keeps its own frames and names the page from its
// own folder.
void writeSheets(const std::vector<const Sheet*>& sheets, Bundle& out);
// The page of a sheet of its own: the plist's path with ".png" for its extension.
std::string pageOf(const std::string& plistPath);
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

// An armature export (JSON); its sheet beside it is armatureSheet's, written as any sheet.
void writeArmature(const Armature& armature, Bundle& out);
// The sheet of an armature's pictures; throws on a malformed armature.
Sheet armatureSheet(const Armature& armature);
std::string xmlEscape(const std::string& text);

} // namespace resgen
