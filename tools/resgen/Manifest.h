// The manifests: small line-based text files, one resource per line.
//
//   # comment
//   folder images/Common/            sets the folder of the entries below
//   btn_back_up.png  button 120x52 #2e86de "返回"
//   sheet images/Plist/hit.plist     starts a sprite sheet; "end" closes it
//   frame hit%03d.png 1-6 64x64 #ffcc00 burst
//   table data/db/skyWarDate.dat     starts a binary data table; "end" closes it
//   fields hp:int moveTime:float     the column types of its rows
//   row 10 2.5
//
// An entry is a name, a kind, then positional words; "key=value" words and
// one quoted label are picked out wherever they stand.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace resgen {

struct Entry {
    std::string file; // manifest file name, for messages
    int line = 0;
    std::string path; // bundle-relative path (folder + name)
    std::string kind;
    std::vector<std::string> words; // positional words after the kind
    std::map<std::string, std::string> keys;
    std::string label;
    bool hasLabel = false;
    // An outfit picture: each bone it shows and that bone's colour (#rrggbb), resolved from the
    // armature and the costume frames it names.
    std::map<std::string, std::string> bones;

    std::string word(size_t i, const std::string& fallback = "") const;
    std::string key(const std::string& k, const std::string& fallback = "") const;
    double num(const std::string& k, double fallback) const;
    std::string where() const;
    // What the picture holds for the layout check: "text" (it carries words: a quoted label,
    // a title or text, or role=text), "plate" (role=plate: a label sits on it), "figure"
    // (role=figure: read without words, kept off words and plates) or "" (art).
    // Throws on a role other than text, plate, figure or art.
    std::string role() const;
};

struct Frame {
    Entry entry;                    // path holds the frame name
    std::vector<std::string> names; // expanded names of a numbered series
    bool packed = false; // a file entry (sheet pack=), drawn as that file; path stays its own
};

struct Sheet {
    Entry entry; // path of the plist
    std::vector<Frame> frames;
};

// One value of a data table, already checked against its column type.
struct Cell {
    enum Type { Byte, Short, Int, Float, String } type = Int;
    bool none = false;    // the no-value marker (int and float columns)
    long long number = 0; // the stored integer (a float column holds hundredths)
    std::string text;
};

struct TableColumn {
    std::string name; // documents the column; not written
    Cell::Type type = Cell::Int;
};

// A binary data table: a row count (16-bit; count= may say int, or none for
// no count), then every row's cells in column order.
struct Table {
    Entry entry; // path of the .dat file; key "count"
    std::vector<TableColumn> columns;
    std::vector<std::vector<Cell>> rows;
};

// One bone of an armature export: its place under its parent and the picture it shows,
// drawn like a sheet frame (kind, size, colour, shape).
struct ArmatureBone {
    std::string name;
    std::string parent; // empty for a root
    double x = 0, y = 0;
    int z = 0;
    Entry picture; // path holds the frame name (prefixed); kind and words draw it
    bool contour = false;
    bool hang = false;  // the picture hangs below the joint instead of centring on it
    bool still = false; // keeps its rest pose in every movement (a backdrop)
};

// A movement: frames, loop, and the motion style its key frames follow.
struct ArmatureMove {
    std::string name;
    int frames = 2;
    bool loop = true;
    std::string style;
    int durationTo = 0;
};

struct ArmatureEvent {
    std::string movement;
    std::string bone;
    int frame = 0;
    std::string name;
};

// An armature export (.ExportJson) with its sheet beside it. A rig is the same block kept by
// name so that armatures can start from it (rig=NAME, pictures prefixed with prefix=).
struct Armature {
    Entry entry; // path of the export; keys name, sheet, rig, prefix, colour
    std::vector<ArmatureBone> bones;
    std::vector<ArmatureMove> moves;
    std::vector<ArmatureEvent> events;
};

struct Manifest {
    std::vector<Entry> images; // kinds drawn into one PNG each
    std::vector<Sheet> sheets;
    std::vector<Entry> particles;
    std::vector<Entry> tilemaps;
    std::vector<Entry> sounds;
    std::vector<Entry> fonts; // bitmap fonts
    std::vector<Table> tables;
    std::vector<std::pair<std::string, std::string>> strings; // key, text
    std::string stringTablePath;
    std::vector<Armature> armatures;
    std::map<std::string, Armature> rigs;
};

// Reads every *.txt of the folder in name order. Throws std::runtime_error
// with file and line on a malformed entry.
Manifest loadManifests(const std::string& folder);

// "120x52" -> 120, 52. Throws on anything else.
void parseSize(const std::string& text, int& w, int& h);

} // namespace resgen
