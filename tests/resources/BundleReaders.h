// How the bundle tests open each kind of file: images and property lists
// through the engine's own readers; the string table with tinyxml2 set up as
// the game's loader sets it up; sounds with mpg123 and libsndfile, the
// decoders the audio engine uses. Switching a function here switches every
// bundle check with it.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace bundletest {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
};

// Decodes a whole PNG file; false with a reason when it cannot.
bool readImage(const std::string& path, Image& out, std::string& error);

// A property-list value: text for scalars (as the engine's dictionary holds
// them), or a dictionary, or an array.
struct PlistValue {
    enum Kind { Text, Dict, Array } kind = Text;
    std::string text;
    std::map<std::string, PlistValue> dict;
    std::vector<PlistValue> array;
    const PlistValue* find(const std::string& key) const;
};

bool readPlist(const std::string& path, PlistValue& root, std::string& error);

// A frame of a sprite sheet as the game draws it: its rectangle cut from the page the plist
// names (from the plist's folder). False with a reason when the sheet, the frame or the page
// cannot be read, or the rectangle leaves the page.
bool readFrame(const std::string& plistPath, const std::string& frame, Image& out,
               std::string& error);

// key -> text of the UI string table; the first entry of a key wins.
bool readStringTable(const std::string& path, std::map<std::string, std::string>& out,
                     std::string& error);

// Decodes a sound file completely; the number of sample frames and, when
// asked, the samples of the first channel.
bool readSound(const std::string& path, long& frames, std::string& error,
               std::vector<short>* samples = nullptr);

// Every path `skyrun_resgen --list` prints (the generator is in $SKYRUN_RESGEN); a failed
// run is a test failure.
std::vector<std::string> generatorList();

} // namespace bundletest
