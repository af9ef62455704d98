// Armature exports: the JSON the armature reader loads (version 1.6: frames carry their
// indices, bones their rest poses, sprite displays their skins) and the sheet of the bones'
// pictures beside it. Movements are short but real: every bone's key frames follow the
// movement's motion style, so a played movement visibly moves.
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

#include "tools/resgen/Art.h"
#include "tools/resgen/Writers.h"

namespace resgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Prints four decimals, then trims trailing zeros and a bare point: 1.5 gives "1.5" and 2.0 gives
// "2"; magnitudes under 5e-5 are forced to 0 so they print "0" and not "-0".
std::string num(double v) {
    if (std::fabs(v) < 5e-5)
        v = 0;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4f", v);
    std::string s = buf;
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.')
        s.pop_back();
    return s;
}

// Escapes only quotes and backslashes; every other character passes through unchanged.
std::string quote(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

// Drops everything from the last dot on: "a/b.png" gives "a/b".
std::string stem(const std::string& name) {
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// Keeps the trailing slash and gives "" for a bare file name, so two bare names count as the same
// folder.
std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// How a style moves the bones: limb swing (radians), root bob and arc (points), root sway,
// root turn, root scale pulse; "grow" and "fall" styles run one way instead of there and back.
struct Style {
    double limb = 0.2, bob = 0, arc = 0, dx = 0, turn = 0, pulse = 0;
    bool oneWay = false;
};

// The table is built on the first call; an unknown name throws with the caller's location.
Style styleOf(const std::string& name, const std::string& where) {
    static const std::map<std::string, Style> styles = {
        {"idle", {0.12, 2, 0, 0, 0, 0, false}},     {"run", {0.7, 5, 0, 0, 0, 0, false}},
        {"jump", {0.35, 0, 50, 0, 0, 0, false}},    {"fall", {0.4, 3, -15, 0, 0, 0, false}},
        {"fly", {0.3, 8, 0, 0, 0, 0, false}},       {"attack", {1.0, 0, 0, 10, 0, 0, false}},
        {"hurt", {0.3, 0, 0, -12, 0.25, 0, false}}, {"die", {0.5, 0, -20, 0, -1.4, 0, true}},
        {"drive", {0.15, 3, 0, 0, 0, 0, false}},    {"pulse", {0.1, 0, 0, 0, 0, 0.12, false}},
        {"sweep", {0.4, 10, 0, 60, 0, 0, false}},   {"grow", {0.3, 0, 20, 0, 0.6, 0.8, true}},
    };
    auto it = styles.find(name);
    if (it == styles.end())
        throw std::runtime_error(where + ": unknown motion style " + name);
    return it->second;
}

// +1 for a left limb, -1 for a right one, 0 along the spine.
int sideOf(const std::string& bone) {
    // rfind with position 0 tests for a prefix; the +1 tests come first, so a name that matches
    // both sides gets +1; back() expects a non-empty name.
    if (bone.rfind("zuo", 0) == 0 || bone.back() == 'L')
        return 1;
    if (bone.rfind("you", 0) == 0 || bone.back() == 'R')
        return -1;
    return 0;
}

struct Pose {
    double x = 0, y = 0, rotation = 0, scale = 1;
};

// u runs from 0 to 1 over the movement. A root bone in a one-way style moves in a straight line
// from rest to its full arc, turn and pulse at u = 1. Other roots follow sin(2πu): the bob uses
// its absolute value so it only ever rises, and the arc is a single hump of sin(πu). Limbs swing
// by limb times side, and spine bones swing at 30% of that. For run at u = 0.25 the root rises 5
// and a left limb turns 0.7.
Pose poseAt(const Style& s, bool root, int side, double u) {
    Pose p;
    double phase = 2 * kPi * u;
    double wave = std::sin(phase);
    if (root) {
        if (s.oneWay) {
            p.y = s.arc * u;
            p.rotation = s.turn * u;
            p.scale = 1 + s.pulse * u;
        } else {
            p.y = s.bob * std::fabs(wave) + s.arc * std::sin(kPi * u);
            p.x = s.dx * wave;
            p.rotation = s.turn * wave;
            p.scale = 1 + s.pulse * wave;
        }
    } else {
        p.rotation = side != 0 ? s.limb * side * wave : 0.3 * s.limb * wave;
    }
    return p;
}

} // namespace

Sheet armatureSheet(const Armature& a) {
    const Entry& e = a.entry;
    const std::string name = e.key("name");
    const std::string sheetPath = e.key("sheet");
    if (name.empty() || sheetPath.empty())
        throw std::runtime_error(e.where() + ": armature needs name= and sheet=");
    if (a.bones.empty() || a.moves.empty())
        throw std::runtime_error(e.where() + ": armature " + name + " needs bones and moves");
    // The export and its sheet must share a folder, compared by the text up to the last slash.
    if (folderOf(sheetPath) != folderOf(e.path))
        throw std::runtime_error(e.where() + ": the sheet must sit beside the export");

    // Maps each name to its bone; if two bones share a name, the later one wins.
    std::map<std::string, const ArmatureBone*> bones;
    for (const ArmatureBone& b : a.bones)
        bones[b.name] = &b;
    for (const ArmatureBone& b : a.bones)
        if (!b.parent.empty() && !bones.count(b.parent))
            throw std::runtime_error(e.where() + ": bone " + b.name + " has no parent " + b.parent);
    std::set<std::string> moveNames;
    for (const ArmatureMove& m : a.moves)
        moveNames.insert(m.name);
    // Checked here so that each event written later lands on a key frame of a real bone in a real
    // movement.
    for (const ArmatureEvent& ev : a.events)
        if (!moveNames.count(ev.movement) || !bones.count(ev.bone))
            throw std::runtime_error(e.where() + ": event " + ev.name + " names movement " +
                                     ev.movement + " and bone " + ev.bone +
                                     ", not both in the armature");

    // The sheet: every picture once, in bone order; the armature's colour where none is given.
    Sheet sheet;
    sheet.entry = e;
    sheet.entry.path = sheetPath;
    std::set<std::string> seen;
    for (const ArmatureBone& b : a.bones) {
        // Bones that share a picture path put it on the sheet only once, in the order the picture
        // is first used.
        if (!seen.insert(b.picture.path).second)
            continue;
        Entry pic = b.picture;
        bool coloured = false;
        for (const std::string& word : pic.words)
            coloured = coloured || word[0] == '#';
        if (!coloured)
            pic.words.insert(pic.words.begin() + 1, e.key("colour", "#90a4ae"));
        sheet.frames.push_back(Frame{pic, {pic.path}});
    }
    return sheet;
}

void writeArmature(const Armature& a, Bundle& out) {
    const Entry& e = a.entry;
    const std::string name = e.key("name");
    const std::string sheetPath = e.key("sheet");
    // The pictures' sizes, as the sheet draws them.
    std::map<std::string, std::pair<int, int>> sizes;
    for (const ArmatureBone& b : a.bones) {
        int w = 0, h = 0;
        parseSize(b.picture.word(0), w, h);
        sizes.emplace(b.picture.path, std::make_pair(w, h));
    }

    std::ostringstream j;
    j << "{\n\"content_scale\": 1,\n\"armature_data\": [{\"name\": " << quote(name)
      << ", \"version\": 1.6, \"strVersion\": \"1.6.0.0\",\n\"bone_data\": [\n";
    for (size_t i = 0; i < a.bones.size(); ++i) {
        const ArmatureBone& b = a.bones[i];
        // A hanging bone's skin moves down by half its picture's height less one, so it hangs from
        // the joint: a picture 40 high gives y = -19.
        double skinY = b.hang ? -(sizes[b.picture.path].second / 2.0 - 1) : 0;
        j << "  {\"name\": " << quote(b.name) << ", \"parent\": " << quote(b.parent)
          << ", \"x\": " << num(b.x) << ", \"y\": " << num(b.y) << ", \"z\": " << b.z
          << ", \"kX\": 0, \"kY\": 0, \"cX\": 1, \"cY\": 1, \"display_data\": [{\"name\": "
          << quote(b.picture.path)
          << ", \"displayType\": 0, \"skin_data\": [{\"x\": 0, \"y\": " << num(skinY)
          << ", \"cX\": 1, \"cY\": 1, \"kX\": 0, \"kY\": 0}]}]}"
          << (i + 1 < a.bones.size() ? ",\n" : "\n");
    }
    j << "]}],\n\"animation_data\": [{\"name\": " << quote(name) << ", \"mov_data\": [\n";
    for (size_t m = 0; m < a.moves.size(); ++m) {
        const ArmatureMove& mv = a.moves[m];
        Style style = styleOf(mv.style, e.where());
        // dr and drTW both take the movement's frame count, and to takes its durationTo.
        j << "  {\"name\": " << quote(mv.name) << ", \"dr\": " << mv.frames
          << ", \"to\": " << mv.durationTo << ", \"drTW\": " << mv.frames
          << ", \"lp\": " << (mv.loop ? "true" : "false")
          << ", \"twE\": 0, \"sc\": 1, \"mov_bone_data\": [\n";
        for (size_t i = 0; i < a.bones.size(); ++i) {
            const ArmatureBone& b = a.bones[i];
            std::map<int, std::string> keys; // frame index -> event name (may be empty)
            // Five key frames spread evenly over the movement: with 9 frames, last is 8 and the
            // keys are 0, 2, 4, 6, 8; with 3 frames the rounded values repeat and merge into 0, 1,
            // 2; with 1 frame all of them collapse to 0.
            int last = std::max(0, mv.frames - 1);
            for (int k = 0; k <= 4; ++k)
                keys[static_cast<int>(std::lround(k * last / 4.0))];
            for (const ArmatureEvent& ev : a.events)
                if (ev.movement == mv.name && ev.bone == b.name)
                    keys[std::min(std::max(ev.frame, 0), last)] = ev.name;
            j << "    {\"name\": " << quote(b.name) << ", \"dl\": 0, \"frame_data\": [";
            bool first = true;
            for (const auto& [fi, event] : keys) {
                // u goes from 0 at the first key to 1 at the last, so a back-and-forth style ends
                // on the pose it started with.
                double u = last > 0 ? double(fi) / last : 0;
                // Still bones keep the rest pose; only a bone without a parent gets the root
                // motion.
                Pose p = b.still ? Pose{} : poseAt(style, b.parent.empty(), sideOf(b.name), u);
                // The rotation is written into kX and kY with opposite signs.
                j << (first ? "" : ", ") << "{\"fi\": " << fi << ", \"x\": " << num(p.x)
                  << ", \"y\": " << num(p.y) << ", \"kX\": " << num(-p.rotation)
                  << ", \"kY\": " << num(p.rotation) << ", \"cX\": " << num(p.scale)
                  << ", \"cY\": " << num(p.scale) << ", \"dI\": 0, \"twE\": 0, \"z\": 0";
                if (!event.empty())
                    j << ", \"evt\": " << quote(event);
                j << "}";
                first = false;
            }
            j << "]}" << (i + 1 < a.bones.size() ? ",\n" : "\n");
        }
        j << "  ]}" << (m + 1 < a.moves.size() ? ",\n" : "\n");
    }
    j << "]}],\n\"texture_data\": [\n";
    size_t t = 0;
    // t counts the entries so the last one can drop its trailing comma, since a map gives no
    // index.
    for (const auto& [picture, size] : sizes) {
        double w = size.first, h = size.second;
        j << "  {\"name\": " << quote(stem(picture)) << ", \"width\": " << num(w)
          << ", \"height\": " << num(h) << ", \"pX\": 0.5, \"pY\": 0.5";
        bool contour = false;
        for (const ArmatureBone& b : a.bones)
            contour = contour || (b.contour && b.picture.path == picture);
        // A picture gets a rectangular contour around its centre if any bone using it asks for
        // one: for 40 by 20 the corners sit at ±20, ±10.
        if (contour)
            j << ", \"contour_data\": [{\"vertex\": [{\"x\": " << num(-w / 2)
              << ", \"y\": " << num(-h / 2) << "}, {\"x\": " << num(-w / 2)
              << ", \"y\": " << num(h / 2) << "}, {\"x\": " << num(w / 2)
              << ", \"y\": " << num(h / 2) << "}, {\"x\": " << num(w / 2)
              << ", \"y\": " << num(-h / 2) << "}]}]";
        j << "}" << (++t < sizes.size() ? ",\n" : "\n");
    }
    // config_file_path names the sheet file without its folder, with its extension replaced by
    // .png.
    size_t slash = sheetPath.rfind('/');
    std::string sheetFile = slash == std::string::npos ? sheetPath : sheetPath.substr(slash + 1);
    j << "],\n\"config_file_path\": [" << quote(stem(sheetFile) + ".png") << "]\n}\n";
    out.write(e.path, j.str());
}

} // namespace resgen
