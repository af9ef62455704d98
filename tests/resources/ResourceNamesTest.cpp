// Every resource name the game and its entry spell out in code exists in the
// generated bundle: the string literals of Classes/ and proj.linux/ that name
// a resource file are resolved against the generator's list of files (and the
// frames of its sprite sheets), allowing for the folder the code joins them
// with and for numbered patterns such as "%s%03d.png". Armature, movement and bone names
// spelled in armature calls resolve against the bundle's armature exports.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "resources/BundleReaders.h"

namespace fs = std::filesystem;

namespace {

// Literals that look like resource names but are not loaded from the bundle.
const std::map<std::string, std::string> kNotResources = {
    // The entry writes the last frame there (--screenshot, and the run without a display).
    {"skyrun-screenshot.png", "screenshot written into the writable folder"},
};

struct Literal {
    int line = 0;
    std::string text;
};

// The string literals of a C++ source, outside comments and #include lines;
// literals written next to each other are joined as the compiler joins them.
std::vector<Literal> stringLiterals(const std::string& src) {
    std::vector<Literal> out;
    int line = 1;
    bool joinable = false; // only blanks and comments since the last literal
    bool lineStart = true;
    size_t i = 0;
    auto skipLine = [&] {
        while (i < src.size() && src[i] != '\n')
            i += src[i] == '\\' && i + 1 < src.size() ? 2 : 1;
    };
    while (i < src.size()) {
        char c = src[i];
        if (c == '\n') {
            ++line;
            lineStart = true;
            ++i;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        if (lineStart && c == '#') {
            size_t end = src.find_first_not_of(" \t", i + 1);
            if (end != std::string::npos && src.compare(end, 7, "include") == 0) {
                skipLine();
                joinable = false;
                continue;
            }
        }
        lineStart = false;
        if (c == '/' && i + 1 < src.size() && src[i + 1] == '/') {
            skipLine();
            continue;
        }
        if (c == '/' && i + 1 < src.size() && src[i + 1] == '*') {
            size_t end = src.find("*/", i + 2);
            end = end == std::string::npos ? src.size() : end + 2;
            for (size_t k = i; k < end; ++k)
                line += src[k] == '\n';
            i = end;
            continue;
        }
        if (c == '\'' && !(i > 0 && std::isdigit(static_cast<unsigned char>(src[i - 1])))) {
            ++i;
            while (i < src.size() && src[i] != '\'' && src[i] != '\n')
                i += src[i] == '\\' ? 2 : 1;
            ++i;
            joinable = false;
            continue;
        }
        if (c == '"') {
            int startLine = line;
            std::string text;
            bool raw = i > 0 && src[i - 1] == 'R';
            if (raw) {
                size_t open = src.find('(', i);
                std::string close = ")" + src.substr(i + 1, open - i - 1) + "\"";
                size_t end = src.find(close, open);
                end = end == std::string::npos ? src.size() : end;
                text = src.substr(open + 1, end - open - 1);
                for (char t : text)
                    line += t == '\n';
                i = end + close.size();
            } else {
                ++i;
                while (i < src.size() && src[i] != '"' && src[i] != '\n') {
                    if (src[i] == '\\' && i + 1 < src.size()) {
                        char e = src[i + 1];
                        text += e == 'n' ? '\n' : e == 't' ? '\t' : e;
                        i += 2;
                    } else {
                        text += src[i++];
                    }
                }
                ++i;
            }
            if (joinable && !out.empty())
                out.back().text += text;
            else
                out.push_back({startLine, text});
            joinable = true;
            continue;
        }
        joinable = false;
        ++i;
    }
    return out;
}

// A literal that names a resource file: no blanks, a known extension and
// something before it (a lone ".png" is an extension being appended).
bool namesResource(const std::string& s) {
    static const std::regex name(R"([^\s]+\.(png|plist|mp3|caf|wav|xml|fnt|dat|ExportJson|json))");
    return std::regex_match(s, name);
}

// The names a literal may stand for, as a pattern: printf numbers become
// digits ("%03d" three of them), "%s" any text. A literal that begins with a
// number or an extension is the end of a name the code builds.
std::regex namePattern(const std::string& literal) {
    std::string re;
    bool tail = literal[0] == '%' || literal[0] == '.';
    for (size_t i = 0; i < literal.size(); ++i) {
        char c = literal[i];
        if (c == '%' && i + 1 < literal.size()) {
            size_t j = i + 1;
            if (literal[j] == '%') {
                re += "%";
                i = j;
                continue;
            }
            std::string width;
            while (j < literal.size() &&
                   (std::isdigit(static_cast<unsigned char>(literal[j])) || literal[j] == '-'))
                width += literal[j++];
            char conv = j < literal.size() ? literal[j] : 's';
            if (conv == 'd' || conv == 'i' || conv == 'u')
                re += width.size() > 1 && width[0] == '0' ? "[0-9]{" + width.substr(1) + "}"
                                                          : "-?[0-9]+";
            else
                re += ".+";
            i = j;
            continue;
        }
        if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos)
            re += '\\';
        re += c;
    }
    return std::regex(tail ? ".*" + re : re);
}

// The names the bundle answers to: each listed path and every shorter path
// the code may join with a folder ("images/Common/a.png", "Common/a.png",
// "a.png"), and every frame name of its sprite sheets.
class BundleNames {
public:
    void addPath(const std::string& path) {
        names_.insert(path);
        for (size_t slash = path.find('/'); slash != std::string::npos;
             slash = path.find('/', slash + 1))
            names_.insert(path.substr(slash + 1));
    }
    void addFrame(const std::string& frame) { names_.insert(frame); }

    bool has(const std::string& literal) const {
        if (literal.find('%') == std::string::npos && literal[0] != '.')
            return names_.count(literal) > 0;
        std::regex pattern = namePattern(literal);
        for (const std::string& n : names_)
            if (std::regex_match(n, pattern))
                return true;
        return false;
    }
    size_t size() const { return names_.size(); }

private:
    std::set<std::string> names_;
};

// The names the bundle's armature exports define.
struct ArmatureNames {
    std::set<std::string> armatures, movements, bones;

    void addExport(const std::string& text) {
        rapidjson::Document doc;
        doc.Parse(text.c_str());
        if (doc.HasParseError() || !doc.IsObject())
            return;
        auto each = [](const rapidjson::Value& v, const char* key, auto&& f) {
            if (!v.IsObject() || !v.HasMember(key) || !v[key].IsArray())
                return;
            for (const rapidjson::Value& item : v[key].GetArray())
                if (item.IsObject() && item.HasMember("name") && item["name"].IsString())
                    f(item);
        };
        each(doc, "armature_data", [&](const rapidjson::Value& a) {
            armatures.insert(a["name"].GetString());
            each(a, "bone_data",
                 [&](const rapidjson::Value& b) { bones.insert(b["name"].GetString()); });
        });
        each(doc, "animation_data", [&](const rapidjson::Value& a) {
            each(a, "mov_data",
                 [&](const rapidjson::Value& m) { movements.insert(m["name"].GetString()); });
        });
    }
};

// Calls whose string arguments name an armature, a movement or a bone.
struct ArmatureCall {
    const char* call;
    const char* kind;
};
const ArmatureCall kArmatureCalls[] = {
    {"KTArmature::create", "armature"},
    {"KTArmature::init", "armature"},
    {"play", "movement"},
    {"playAnimation", "movement"},
    {"getMovement", "movement"},
    {"getBone", "bone"},
    {"getBoneRect", "bone"},
    {"setBoneSkin", "bone"},
};

// The string literals inside the argument lists of the armature calls of a source, with
// their kind ("run01" of `playAnimation(form ? "run01" : "run02", true)` is a movement).
// Literals that name files are not armature names.
std::vector<std::pair<std::string, Literal>> armatureLiterals(const std::string& src) {
    std::vector<std::pair<std::string, Literal>> out;
    for (const ArmatureCall& c : kArmatureCalls) {
        std::string call = c.call;
        for (size_t at = src.find(call); at != std::string::npos; at = src.find(call, at + 1)) {
            char before = at > 0 ? src[at - 1] : ' ';
            if (std::isalnum(static_cast<unsigned char>(before)) || before == '_' ||
                (before == ':' && call.find("::") == std::string::npos))
                continue;
            size_t open = src.find_first_not_of(" \t\n", at + call.size());
            if (open == std::string::npos || src[open] != '(')
                continue;
            int depth = 0;
            size_t close = open;
            for (; close < src.size(); ++close) {
                depth += src[close] == '(' ? 1 : src[close] == ')' ? -1 : 0;
                if (depth == 0)
                    break;
            }
            int line = 1 + static_cast<int>(std::count(src.begin(), src.begin() + open, '\n'));
            for (Literal l : stringLiterals(src.substr(open, close - open + 1))) {
                if (l.text.empty() || namesResource(l.text))
                    continue;
                l.line += line - 1;
                out.emplace_back(c.kind, l);
            }
        }
    }
    return out;
}

TEST(ResourceNames, ArmatureCallsYieldTheirNames) {
    const std::string src = "auto* a = KTArmature::create(\"MajorBoy\");\n"
                            "anim->play(\"run01\", -1, -1, -1, 10000);\n"
                            "playAnimation(form ? \"fei\" : \"fei2\", true);\n"
                            "a->getBone(\"body\"); display(\"x\"); replay(\"no\");\n"
                            "AudioManager::play(\"music/a.mp3\");\n";
    std::vector<std::string> found;
    for (const auto& [kind, l] : armatureLiterals(src))
        found.push_back(kind + ":" + l.text + "@" + std::to_string(l.line));
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found,
              (std::vector<std::string>{"armature:MajorBoy@1", "bone:body@4", "movement:fei2@3",
                                        "movement:fei@3", "movement:run01@2"}));
}

TEST(ResourceNames, SourceScannerSeesOnlyCode) {
    const std::string src = "#include \"kite/a.png\"\n"
                            "// \"comment.png\"\n"
                            "/* \"block.png\"\n */ const char* a = \"images/\" \"joined.png\";\n"
                            "char q = '\"'; int n = 1'000; auto s = \"x.plist\";\n"
                            "auto r = R\"(raw \"y\".png)\"; auto e = \"esc\\\"aped.mp3\";\n";
    std::vector<std::string> texts;
    std::vector<int> lines;
    for (const Literal& l : stringLiterals(src)) {
        texts.push_back(l.text);
        lines.push_back(l.line);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"images/joined.png", "x.plist", "raw \"y\".png",
                                               "esc\"aped.mp3"}));
    EXPECT_EQ(lines, (std::vector<int>{4, 5, 6, 6}));
    EXPECT_TRUE(namesResource("images/joined.png"));
    EXPECT_FALSE(namesResource(".png"));
    EXPECT_FALSE(namesResource("could not read a.png"));
    EXPECT_FALSE(namesResource("saveDB.sqlite3"));
}

TEST(ResourceNames, NamesResolveAllowingForFoldersAndNumbers) {
    BundleNames names;
    names.addPath("images/Common/rank_head_001.png");
    names.addPath("images/Plist/hit.plist");
    names.addFrame("sheyingshi_007.png");
    names.addFrame("bossbglight12.png");
    struct Case {
        const char* literal;
        bool found;
    };
    const Case cases[] = {
        {"images/Common/rank_head_001.png", true},
        {"Common/rank_head_001.png", true},
        {"rank_head_001.png", true},
        {"rank_head_002.png", false},
        {"ages/Common/rank_head_001.png", false},
        {"images/hit.plist", false},
        {"hit.plist", true},
        {"sheyingshi_%03d.png", true},
        {"sheyingshi_%02d.png", false},
        {"%s%03d.png", true},
        {"rank_head_%03d.png", true},
        {"bossbglight%d.png", true},
        {"%03d.png", true},
        {"missing_%03d.png", false},
        {"a+b(1).png", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(names.has(c.literal), c.found) << c.literal;
}

TEST(ResourceNames, EveryNameTheCodeSpellsIsInTheBundle) {
    const char* sourceDir = std::getenv("SKYRUN_SOURCE_DIR");
    const char* bundleDir = std::getenv("SKYRUN_BUNDLE_DIR");
    ASSERT_TRUE(sourceDir && bundleDir) << "SKYRUN_SOURCE_DIR and SKYRUN_BUNDLE_DIR must be set";

    BundleNames names;
    ArmatureNames armatureNames;
    int sheets = 0;
    for (const std::string& p : bundletest::generatorList()) {
        names.addPath(p);
        if (p.size() > 11 && p.compare(p.size() - 11, 11, ".ExportJson") == 0) {
            std::ifstream in(std::string(bundleDir) + "/" + p, std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            armatureNames.addExport(text.str());
        }
        if (p.size() < 6 || p.compare(p.size() - 6, 6, ".plist") != 0)
            continue;
        bundletest::PlistValue root;
        std::string err;
        if (!bundletest::readPlist(std::string(bundleDir) + "/" + p, root, err))
            continue;
        if (const bundletest::PlistValue* frames = root.find("frames")) {
            for (const auto& [frame, value] : frames->dict)
                names.addFrame(frame);
            ++sheets;
        }
    }
    ASSERT_GT(names.size(), 0u) << "skyrun_resgen --list gave nothing";
    ASSERT_GT(sheets, 0) << "no sprite sheet read from " << bundleDir;
    ASSERT_TRUE(armatureNames.armatures.count("MajorBoy")) << "no armature export read";

    std::string missing;
    std::set<std::string> seen;
    std::set<std::string> allowedSeen;
    for (const char* folder : {"Classes", "proj.linux"}) {
        fs::path root = fs::path(sourceDir) / folder;
        ASSERT_TRUE(fs::is_directory(root)) << root;
        std::vector<fs::path> files;
        for (const auto& e : fs::recursive_directory_iterator(root)) {
            std::string ext = e.path().extension().string();
            if (e.is_regular_file() &&
                (ext == ".cpp" || ext == ".h" || ext == ".hpp" || ext == ".cc" || ext == ".inl"))
                files.push_back(e.path());
        }
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            std::ifstream in(file, std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            for (const Literal& l : stringLiterals(text.str())) {
                if (!namesResource(l.text))
                    continue;
                seen.insert(l.text);
                if (kNotResources.count(l.text)) {
                    allowedSeen.insert(l.text);
                    continue;
                }
                // A compiled-in table cell may list several names separated by ",".
                std::stringstream pieces(l.text);
                for (std::string piece; std::getline(pieces, piece, ',');) {
                    if (!names.has(piece))
                        missing += fs::relative(file, sourceDir).string() + ":" +
                                   std::to_string(l.line) + ": \"" + piece + "\"\n";
                }
            }
            for (const auto& [kind, l] : armatureLiterals(text.str())) {
                const std::set<std::string>& known = kind == "armature"   ? armatureNames.armatures
                                                     : kind == "movement" ? armatureNames.movements
                                                                          : armatureNames.bones;
                if (!known.count(l.text))
                    missing += fs::relative(file, sourceDir).string() + ":" +
                               std::to_string(l.line) + ": " + kind + " \"" + l.text + "\"\n";
            }
        }
    }
    // The scan must see the code: the fallback image is spelled out in the resource paths.
    EXPECT_TRUE(seen.count("images/error.png"))
        << "the scan found no resource names in " << sourceDir;
    EXPECT_EQ(missing, "")
        << "names the code loads that the bundle lacks (add them to tools/manifests):\n"
        << missing;
    // An allow-list entry no code spells any more is stale.
    for (const auto& [literal, why] : kNotResources)
        EXPECT_TRUE(allowedSeen.count(literal))
            << "\"" << literal << "\" is allowed but no longer in the code";
}

} // namespace
