/*
 * Reads every .txt manifest in a folder into one Manifest of images, sheets, tables, armatures,
 * rigs, strings, sounds, fonts, particles and tilemaps. loadManifests hands the files to parseFile
 * in name order. parseFile works line by line: an open armature, rig, table or strings block takes
 * every line until its end, and other lines become entries sorted by kind. An Entry holds one
 * line's words, key=value pairs, quoted label, file and line, and its accessors give fallbacks and
 * located errors. Once all files are read, three passes run in a fixed order: they resolve table
 * references, colour outfit bones and fill sheets that use pack=.
 */
#include "tools/resgen/Manifest.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>

namespace resgen {

// Returns positional word i, or the fallback when the line had fewer words. For a bone picture,
// word 0 is its SIZE and word 1 may be its colour.
std::string Entry::word(size_t i, const std::string& fallback) const {
    return i < words.size() ? words[i] : fallback;
}

// Returns the value of key k, or the fallback when the line did not set it. A key written with an
// empty value (k=) returns that empty string, not the fallback.
std::string Entry::key(const std::string& k, const std::string& fallback) const {
    auto it = keys.find(k);
    return it == keys.end() ? fallback : it->second;
}

// Reads a numeric key, with a fallback when the key is absent. Any failure from std::stod, whether
// invalid text or out of range, is rethrown as an error that names the file, line, key and text.
double Entry::num(const std::string& k, double fallback) const {
    auto it = keys.find(k);
    if (it == keys.end())
        return fallback;
    try {
        return std::stod(it->second);
    } catch (...) {
        throw std::runtime_error(where() + ": " + k + "=" + it->second + " is not a number");
    }
}

// An explicit role= of text, plate or figure is returned as is, art becomes the empty role, and
// any other non-empty value throws. Without role=, an entry with a non-empty quoted label, or of
// kind title or text, defaults to text; every other entry has no role. parseFile calls this once
// per entry line only so that a bad role fails at its own line.
std::string Entry::role() const {
    const std::string r = key("role");
    if (r == "text" || r == "plate" || r == "figure")
        return r;
    if (r == "art")
        return "";
    if (!r.empty())
        throw std::runtime_error(where() + ": role=" + r + " is not text, plate, figure or art");
    if ((hasLabel && !label.empty()) || kind == "title" || kind == "text")
        return "text";
    return "";
}

std::string Entry::where() const {
    return file + ":" + std::to_string(line);
}

// Parses WxH with both sides in 1..4096, and sscanf must match exactly three items. "320x240"
// gives w=320 and h=240. "320x240px" matches a fourth character and is refused, and "320*240"
// fails the separator check.
void parseSize(const std::string& text, int& w, int& h) {
    char x = 0;
    char rest = 0;
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || x != 'x' || w <= 0 ||
        h <= 0 || w > 4096 || h > 4096)
        throw std::runtime_error("bad size '" + text + "'");
}

namespace {

// Strips blanks, tabs and carriage returns from both ends; an all-blank string becomes empty.
std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos)
        return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// Splits a line into words; a double-quoted run is one word and is marked as
// the label. "#" starts a comment only at the start of a word that is not a
// colour (colours are #rrggbb).
void tokenize(const std::string& line, Entry& e, std::vector<std::string>& out) {
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        if (i >= line.size())
            break;
        if (line[i] == '"') {
            size_t end = line.find('"', i + 1);
            if (end == std::string::npos)
                throw std::runtime_error(e.where() + ": unclosed quote");
            // Only one label is kept per line: a later quoted run replaces an earlier one, and
            // quoted text never enters the word list.
            e.label = line.substr(i + 1, end - i - 1);
            e.hasLabel = true;
            i = end + 1;
            continue;
        }
        size_t end = i;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r')
            ++end;
        std::string w = line.substr(i, end - i);
        // A word such as #ff8800 or #ff880080 is kept as a colour. Any other word starting with #
        // ends the line, while a # in the middle of a word stays literal.
        if (w[0] == '#' && !std::regex_match(w, std::regex("#[0-9a-fA-F]{6}([0-9a-fA-F]{2})?")))
            break;
        out.push_back(w);
        i = end;
    }
}

// Names: "a.png,b.png" lists several; "run%03d.png" with a first word "1-8"
// is a numbered series.
std::vector<std::string> expandNames(const std::string& folder, const std::string& namesText,
                                     Entry& e) {
    std::vector<std::string> names;
    size_t start = 0;
    // The loop runs while start <= size, so a trailing comma yields one more, empty piece. That
    // piece is skipped, like the empty pieces of ",,".
    while (start <= namesText.size()) {
        size_t comma = namesText.find(',', start);
        std::string one =
            namesText.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!one.empty()) {
            if (one.find('%') != std::string::npos) {
                int a = 0, b = 0;
                char dash = 0;
                // Each series reads its range from the entry's first word, where parseFile moved
                // it from after the name. The range needs a >= 0 and b >= a, and gives at most
                // 1000 names. With "run%03d.png" and "1-3" the names are folder + run001.png,
                // run002.png and run003.png.
                if (e.words.empty() ||
                    std::sscanf(e.words[0].c_str(), "%d%c%d", &a, &dash, &b) != 3 || dash != '-' ||
                    a < 0 || b < a || b - a > 999)
                    throw std::runtime_error(e.where() + ": series " + one +
                                             " needs a range like 1-8");
                for (int n = a; n <= b; ++n) {
                    char buf[512];
                    // The piece itself is the format string and is formatted with one int. The
                    // result is cut to 511 characters by the buffer.
                    std::snprintf(buf, sizeof buf, one.c_str(), n);
                    names.push_back(folder + buf);
                }
            } else {
                names.push_back(folder + one);
            }
        }
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    // The range word is removed only after all pieces are expanded, so several series in one list
    // share the same range. Removing it leaves the kind's own words starting at index 0.
    if (!names.empty() && namesText.find('%') != std::string::npos)
        e.words.erase(e.words.begin());
    return names;
}

// Words of a table line: blank-separated; a double-quoted run is one word
// (a string cell with blanks); "#" at the start of an unquoted word ends the line.
struct TableWord {
    std::string text;
    bool quoted = false;
};

// Unlike tokenize, this keeps a quoted flag per word, so a quoted "none" or number can be refused
// in numeric columns. Labels get no special treatment, and any unquoted word starting with # ends
// the line, colours included.
std::vector<TableWord> tableWords(const std::string& line, const std::string& where) {
    std::vector<TableWord> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        if (i >= line.size())
            break;
        if (line[i] == '"') {
            size_t end = line.find('"', i + 1);
            if (end == std::string::npos)
                throw std::runtime_error(where + ": unclosed quote");
            out.push_back({line.substr(i + 1, end - i - 1), true});
            i = end + 1;
            continue;
        }
        if (line[i] == '#')
            break;
        size_t end = i;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r')
            ++end;
        out.push_back({line.substr(i, end - i), false});
        i = end;
    }
    return out;
}

// Maps a column type name to Cell::Type. On an unknown name it returns false and leaves type
// unchanged.
bool tableType(const std::string& name, Cell::Type& type) {
    static const std::pair<const char*, Cell::Type> kTypes[] = {{"byte", Cell::Byte},
                                                                {"short", Cell::Short},
                                                                {"int", Cell::Int},
                                                                {"float", Cell::Float},
                                                                {"string", Cell::String}};
    for (const auto& [n, t] : kTypes) {
        if (name == n) {
            type = t;
            return true;
        }
    }
    return false;
}

// Checks a value against its column: integers in the range of their width,
// floats to exactly two decimals (the table stores hundredths), "none" only
// where the four-byte no-value marker fits.
Cell tableCell(const TableWord& word, Cell::Type type, const std::string& where) {
    Cell cell;
    cell.type = type;
    if (type == Cell::String) {
        if (word.text.size() > 32767)
            throw std::runtime_error(where + ": string longer than 32767 bytes");
        cell.text = word.text;
        return cell;
    }
    // Only an unquoted none is the marker; a quoted "none" falls through and fails as a number.
    if (!word.quoted && word.text == "none") {
        if (type != Cell::Int && type != Cell::Float)
            throw std::runtime_error(where + ": none fits only int and float columns");
        cell.none = true;
        return cell;
    }
    std::smatch m;
    if (type == Cell::Float) {
        if (word.quoted ||
            !std::regex_match(word.text, m, std::regex("([-+]?)([0-9]{1,8})(?:\\.([0-9]{1,2}))?")))
            throw std::runtime_error(where + ": '" + word.text +
                                     "' is not a number with at most two decimals");
        // Floats are stored as whole hundredths. "3.5" pads its fraction to "50" and gives
        // 3*100+50 = 350, and "-0.07" gives -7. With at most eight integer digits the product
        // stays well within long long before the range check.
        std::string frac = m[3].str();
        while (frac.size() < 2)
            frac += '0';
        long long hundredths = std::stoll(m[2].str()) * 100 + std::stoll(frac);
        cell.number = m[1].str() == "-" ? -hundredths : hundredths;
        // The upper limit leaves out 0x7fffffff itself, which the int check below also refuses as
        // the no-value marker, so a stored float can never read as none.
        if (cell.number >= 0x7fffffffLL || cell.number < -2147483648LL)
            throw std::runtime_error(where + ": " + word.text + " is out of range");
        return cell;
    }
    if (word.quoted || !std::regex_match(word.text, std::regex("[-+]?[0-9]{1,10}")))
        throw std::runtime_error(where + ": '" + word.text + "' is not a whole number");
    cell.number = std::stoll(word.text);
    // The bounds follow the column width: byte is -128..127, short is -32768..32767, and int is
    // the signed 32-bit range without 0x7fffffff. Ten digits are allowed, so values just past the
    // int range reach this check and get its message.
    long long lo = type == Cell::Byte ? -128 : type == Cell::Short ? -32768 : -2147483648LL;
    long long hi = type == Cell::Byte ? 127 : type == Cell::Short ? 32767 : 2147483647LL;
    if (cell.number < lo || cell.number > hi || (type == Cell::Int && cell.number == 0x7fffffffLL))
        throw std::runtime_error(where + ": " + word.text +
                                 " does not fit its column (or is the no-value marker)");
    return cell;
}

// One line inside a table block; false at its "end".
bool tableLine(const std::string& line, const std::string& where, Table& table) {
    std::vector<TableWord> w = tableWords(line, where);
    // Blank and comment-only lines keep the table open.
    if (w.empty())
        return true;
    // A quoted first word never matches a keyword and ends in the error at the bottom.
    std::string head = w[0].quoted ? std::string() : w[0].text;
    if (head == "end") {
        if (table.columns.empty())
            throw std::runtime_error(where + ": table " + table.entry.path + " has no fields");
        // Sets the row limit from count=: short, the default, allows 32767 rows, while int and
        // none allow 2147483647.
        size_t most = table.entry.key("count", "short") == "short" ? 32767 : 2147483647;
        if (table.rows.size() > most)
            throw std::runtime_error(where + ": too many rows for the count of " +
                                     table.entry.path);
        return false;
    }
    if (head == "fields") {
        // A table without a count may switch layouts: each fields line holds for the rows below
        // it (nested records such as a header, then groups of slots).
        if (!table.columns.empty() && table.entry.key("count", "short") != "none")
            throw std::runtime_error(where + ": fields given twice");
        table.columns.clear();
        for (size_t i = 1; i < w.size(); ++i) {
            TableColumn c;
            std::string typeName = w[i].text;
            // rfind splits "hp:short" into the name hp and the type short, so a name may itself
            // hold colons. A bare type leaves the column unnamed.
            size_t colon = typeName.rfind(':');
            if (colon != std::string::npos) {
                c.name = typeName.substr(0, colon);
                typeName = typeName.substr(colon + 1);
            }
            if (w[i].quoted || !tableType(typeName, c.type))
                throw std::runtime_error(where + ": unknown column type '" + w[i].text +
                                         "' (byte, short, int, float, string)");
            table.columns.push_back(c);
        }
        if (table.columns.empty())
            throw std::runtime_error(where + ": fields needs at least one column");
        return true;
    }
    if (head == "row") {
        if (table.columns.empty())
            throw std::runtime_error(where + ": row before fields");
        // Every row must give one value per current column. Each cell is checked against its
        // column type, with a location that names the column, or gives its 1-based position when
        // it has no name.
        if (w.size() - 1 != table.columns.size())
            throw std::runtime_error(where + ": row has " + std::to_string(w.size() - 1) +
                                     " values for " + std::to_string(table.columns.size()) +
                                     " fields");
        std::vector<Cell> row;
        for (size_t i = 1; i < w.size(); ++i) {
            const TableColumn& c = table.columns[i - 1];
            row.push_back(tableCell(
                w[i], c.type,
                where + " (" + (c.name.empty() ? "column " + std::to_string(i) : c.name) + ")"));
        }
        table.rows.push_back(std::move(row));
        return true;
    }
    throw std::runtime_error(where + ": expected fields, row or end in table " + table.entry.path);
}

// One line inside an armature or rig block; false at its "end".
//   bone NAME PARENT|- X Y PICTURE KIND SIZE [#COLOUR] [SHAPE] [z=N] [contour=1] [hang=1]
//        [still=1]
//   move NAME FRAMES loop|once STYLE [to=N]
//   event MOVEMENT BONE FRAME NAME
bool armatureLine(const std::string& line, Entry& e, Armature& a) {
    std::vector<std::string> w;
    tokenize(line, e, w);
    if (w.empty())
        return true;
    const std::string& head = w[0];
    // Unlike Entry::num, this requires stod to use up the whole text, so "12px" is refused.
    auto number = [&](const std::string& text) {
        try {
            size_t used = 0;
            double v = std::stod(text, &used);
            if (used == text.size())
                return v;
        } catch (...) {
        }
        throw std::runtime_error(e.where() + ": '" + text + "' is not a number");
    };
    if (head == "end")
        return false;
    if (head == "bone") {
        // A bone line needs at least eight words; the SIZE word at index 7 becomes the picture's
        // first own word.
        if (w.size() < 8)
            throw std::runtime_error(e.where() + ": bone NAME PARENT X Y PICTURE KIND SIZE ...");
        ArmatureBone b;
        b.name = w[1];
        b.parent = w[2] == "-" ? "" : w[2];
        b.x = number(w[3]);
        b.y = number(w[4]);
        // The picture starts as a copy of the line's Entry, so it carries the file, line and any
        // quoted label of this bone line. parseFile builds a fresh Entry for each line, so labels
        // never carry over to the next one.
        b.picture = e;
        b.picture.path = w[5];
        b.picture.kind = w[6];
        for (size_t i = 7; i < w.size(); ++i) {
            size_t eq = w[i].find('=');
            // A key=value word that is not a colour either sets a bone flag or goes to the
            // picture. z, contour, hang and still are bone flags, and the last three are true only
            // for the value 1. Plain words, size and colour among them, stay in order as picture
            // words.
            if (eq != std::string::npos && eq > 0 && w[i][0] != '#') {
                std::string k = w[i].substr(0, eq), v = w[i].substr(eq + 1);
                if (k == "z")
                    b.z = static_cast<int>(number(v));
                else if (k == "contour")
                    b.contour = v == "1";
                else if (k == "hang")
                    b.hang = v == "1";
                else if (k == "still")
                    b.still = v == "1";
                else
                    b.picture.keys[k] = v;
            } else {
                b.picture.words.push_back(w[i]);
            }
        }
        // Bone names must be unique within one armature, and that includes bones copied from its
        // rig.
        for (const ArmatureBone& other : a.bones)
            if (other.name == b.name)
                throw std::runtime_error(e.where() + ": bone " + b.name + " twice");
        a.bones.push_back(b);
        return true;
    }
    if (head == "move") {
        if (w.size() < 5 || (w[3] != "loop" && w[3] != "once"))
            throw std::runtime_error(e.where() + ": move NAME FRAMES loop|once STYLE [to=N]");
        ArmatureMove mv;
        mv.name = w[1];
        mv.frames = static_cast<int>(number(w[2]));
        mv.loop = w[3] == "loop";
        mv.style = w[4];
        for (size_t i = 5; i < w.size(); ++i) {
            if (w[i].rfind("to=", 0) == 0)
                mv.durationTo = static_cast<int>(number(w[i].substr(3)));
            else
                throw std::runtime_error(e.where() + ": unexpected '" + w[i] + "'");
        }
        if (mv.frames < 1)
            throw std::runtime_error(e.where() + ": a movement needs a frame");
        // A move with an existing name replaces it in place and keeps the old order; a new name is
        // appended. Frame counts below one are refused before this, and to= is the only optional
        // word.
        for (ArmatureMove& other : a.moves)
            if (other.name == mv.name) {
                other = mv; // an armature may redefine a movement of its rig
                return true;
            }
        a.moves.push_back(mv);
        return true;
    }
    if (head == "event") {
        if (w.size() != 5)
            throw std::runtime_error(e.where() + ": event MOVEMENT BONE FRAME NAME");
        // Events are stored as given; their movement and bone names are not checked against this
        // armature here.
        a.events.push_back(ArmatureEvent{w[1], w[2], static_cast<int>(number(w[3])), w[4]});
        return true;
    }
    throw std::runtime_error(e.where() + ": expected bone, move, event or end in " + a.entry.path);
}

// The text of a table cell as the game reads it: a number in decimal (a float column's
// hundredths with two decimals), a string as it stands.
std::string cellText(const Cell& c) {
    if (c.type == Cell::String)
        return c.text;
    if (c.type != Cell::Float)
        return std::to_string(c.number);
    // Float hundredths print with two decimals taken from the absolute value: 350 gives "3.50" and
    // -7 gives "-0.07", so the sign survives when the whole part is zero.
    char text[32];
    std::snprintf(text, sizeof text, "%s%lld.%02lld", c.number < 0 ? "-" : "",
                  std::llabs(c.number) / 100, std::llabs(c.number) % 100);
    return text;
}

// "{TABLE:ROW:COLUMN}" in a label or a string: the cell of the table (its file name without
// the extension) in the row whose first value is ROW and the column of that name. Words that
// name a price or an amount take it from the table the game reads, so the two cannot differ.
std::string resolveRefs(const std::string& text, const std::vector<Table>& tables,
                        const std::string& where) {
    std::string out;
    size_t at = 0;
    while (true) {
        // Text after the last reference is appended unchanged. Inserted cell text is not scanned
        // again, because at moves past the closing brace.
        const size_t open = text.find('{', at);
        if (open == std::string::npos)
            return out + text.substr(at);
        const size_t close = text.find('}', open);
        if (close == std::string::npos)
            throw std::runtime_error(where + ": unclosed { in '" + text + "'");
        out += text.substr(at, open - at);
        const std::string ref = text.substr(open + 1, close - open - 1);
        // The first and last colons split the reference, so ROW may itself hold colons:
        // {prices:a:b:cost} looks for row "a:b" and column cost.
        const size_t a = ref.find(':'), b = ref.rfind(':');
        if (a == std::string::npos || a == b)
            throw std::runtime_error(where + ": {" + ref + "} is not {TABLE:ROW:COLUMN}");
        const std::string name = ref.substr(0, a), row = ref.substr(a + 1, b - a - 1),
                          column = ref.substr(b + 1);
        const Table* table = nullptr;
        for (const Table& t : tables) {
            // A table's name is the last segment of its path without the extension, so
            // "data/prices.tbl" is prices. With no slash, rfind gives npos and npos + 1 wraps to
            // 0, so the whole path is used. The name must match exactly one table.
            const size_t slash = t.entry.path.rfind('/') + 1, dot = t.entry.path.rfind('.');
            if (t.entry.path.substr(slash, dot == std::string::npos ? dot : dot - slash) == name) {
                if (table)
                    throw std::runtime_error(where + ": two tables are named " + name);
                table = &t;
            }
        }
        if (!table)
            throw std::runtime_error(where + ": no table " + name);
        // Tables declared with count=none are refused outright.
        if (table->entry.key("count", "short") == "none")
            throw std::runtime_error(where + ": table " + name + " has no plain rows");
        size_t col = table->columns.size();
        // If several columns share the name, the last one is used.
        for (size_t i = 0; i < table->columns.size(); ++i)
            if (table->columns[i].name == column)
                col = i;
        if (col == table->columns.size())
            throw std::runtime_error(where + ": table " + name + " has no column " + column);
        const std::vector<Cell>* found = nullptr;
        // ROW is compared with the first cell's text as cellText prints it. A float key must
        // therefore be written with two decimals, such as 1.50, and an int key without a plus sign
        // or leading zeros. Rows whose key cell is none are skipped, and the match must be unique.
        for (const std::vector<Cell>& r : table->rows) {
            if (r.empty() || r[0].none || cellText(r[0]) != row)
                continue;
            if (found)
                throw std::runtime_error(where + ": table " + name + " has two rows " + row);
            found = &r;
        }
        if (!found)
            throw std::runtime_error(where + ": table " + name + " has no row " + row);
        if ((*found)[col].none)
            throw std::runtime_error(where + ": {" + ref + "} holds no value");
        out += cellText((*found)[col]);
        at = close + 1;
    }
}

// Resolves the table references of every label and string once all tables are read.
void resolveTableRefs(Manifest& m) {
    // Only entries that had a quoted label are changed. Particles, tilemaps, sounds and fonts are
    // not visited. Packed frames do not exist yet at this point; they later copy image entries
    // whose labels are already resolved.
    auto entry = [&m](Entry& e) {
        if (e.hasLabel)
            e.label = resolveRefs(e.label, m.tables, e.where());
    };
    for (Entry& e : m.images)
        entry(e);
    for (Sheet& s : m.sheets)
        for (Frame& f : s.frames)
            entry(f.entry);
    for (Armature& a : m.armatures)
        for (ArmatureBone& b : a.bones)
            entry(b.picture);
    // Every string value is resolved, and its errors are located by its key because strings carry
    // no line.
    for (auto& [key, text] : m.strings)
        text = resolveRefs(text, m.tables, "string " + key);
}

// The non-empty items of a comma-separated key value.
std::vector<std::string> commaList(const std::string& text) {
    // Empty items are dropped: "a,,b," gives a and b, and an empty text gives no items.
    std::vector<std::string> out;
    std::stringstream in(text);
    for (std::string one; std::getline(in, one, ',');)
        if (!one.empty())
            out.push_back(one);
    return out;
}

// A sheet with pack=PREFIX[,PREFIX...] also holds every file whose bundle path starts with a
// prefix, as a frame named like the file, drawn the same: the files stay for the code that
// loads them by path.
void packSheets(Manifest& m) {
    // The names of all declared frames in all sheets are collected first. A packed file may
    // therefore not reuse any frame name, nor a name already packed into any sheet.
    std::set<std::string> taken;
    for (const Sheet& s : m.sheets)
        for (const Frame& f : s.frames)
            taken.insert(f.names.begin(), f.names.end());
    for (Sheet& s : m.sheets) {
        const std::string pack = s.entry.key("pack");
        if (pack.empty())
            continue;
        const std::vector<std::string> prefixes = commaList(pack);
        for (const Entry& e : m.images) {
            bool inside = false;
            for (const std::string& p : prefixes)
                inside = inside || e.path.compare(0, p.size(), p) == 0;
            if (!inside)
                continue;
            // The frame name is the file name after the last slash, so two packed files with the
            // same file name in different folders collide.
            size_t slash = e.path.rfind('/');
            std::string name = slash == std::string::npos ? e.path : e.path.substr(slash + 1);
            if (!taken.insert(name).second)
                throw std::runtime_error(s.entry.where() + ": frame " + name +
                                         " is already a frame of another sheet");
            // The entry keeps its bundle path: pictures are drawn from it.
            Frame f{e, {name}};
            // Marks the frame as taken from an image entry, which itself stays in m.images.
            f.packed = true;
            s.frames.push_back(f);
        }
        // The check looks at the sheet's whole frame list, so it fails only when the sheet has no
        // frames at all after packing.
        if (s.frames.empty())
            throw std::runtime_error(s.entry.where() + ": pack= matches no file");
    }
}

// A picture of kind outfit shows the hero as the run dresses him: the bones of the armature
// named hero=, each in the colour of its own picture; dress=PREFIX:BONE,BONE... puts on each
// listed bone the sheet frame PREFIX + BONE + ".png" (its colour), and hide=BONE,... leaves bones
// off. A frame or bone that does not exist is an error, so the picture cannot name a costume
// part the run would not find.
void resolveOutfits(Manifest& m) {
    // Builds a lookup from frame name to its entry over the frames declared in sheets; emplace
    // keeps the first entry for a repeated name. Packed frames are not in it, because
    // loadManifests runs this pass before packSheets.
    std::map<std::string, const Entry*> frames;
    for (const Sheet& s : m.sheets)
        for (const Frame& f : s.frames)
            for (const std::string& n : f.names)
                frames.emplace(n, &f.entry);
    // A colour is the picture's second word when it starts with #. Otherwise the fallback is used,
    // and with no fallback the error names the picture's location.
    auto colourOf = [](const Entry& picture, const std::string& fallback, const std::string& what) {
        const std::string c = picture.word(1);
        if (!c.empty() && c[0] == '#')
            return c;
        if (fallback.empty())
            throw std::runtime_error(picture.where() + ": " + what + " has no colour");
        return fallback;
    };
    for (Entry& e : m.images) {
        if (e.kind != "outfit")
            continue;
        const Armature* hero = nullptr;
        // The last armature whose name= equals hero= is used; rigs are not searched.
        for (const Armature& a : m.armatures)
            if (a.entry.key("name") == e.key("hero"))
                hero = &a;
        if (!hero)
            throw std::runtime_error(e.where() + ": hero=" + e.key("hero") + " names no armature");
        for (const ArmatureBone& b : hero->bones)
            e.bones[b.name] = colourOf(b.picture, hero->entry.key("colour"), b.picture.path);
        // Makes dress and hide name only bones the hero has. It checks e.bones, which hide shrinks
        // as it goes, so hiding the same bone twice throws.
        auto bone = [&](const std::string& name) {
            if (!e.bones.count(name))
                throw std::runtime_error(e.where() + ": " + e.key("hero") + " has no bone " + name);
            return name;
        };
        const std::string dress = e.key("dress");
        if (!dress.empty()) {
            const size_t colon = dress.find(':');
            if (colon == std::string::npos)
                throw std::runtime_error(e.where() + ": dress=" + dress +
                                         " is not PREFIX:BONE,BONE...");
            const std::string prefix = dress.substr(0, colon);
            for (const std::string& b : commaList(dress.substr(colon + 1))) {
                // The frame name is prefix + bone + .png: dress=red_:hat,coat looks up red_hat.png
                // and red_coat.png. Each dressed bone takes that frame's colour, which must be
                // present, and the frame is looked up before the bone is checked.
                const std::string frame = prefix + b + ".png";
                auto f = frames.find(frame);
                if (f == frames.end())
                    throw std::runtime_error(e.where() + ": no sheet has the frame " + frame);
                e.bones[bone(b)] = colourOf(*f->second, "", frame);
            }
        }
        // Hiding runs after dressing, so a bone that is both dressed and hidden ends up hidden.
        for (const std::string& b : commaList(e.key("hide")))
            e.bones.erase(bone(b));
    }
}

void parseFile(const std::string& path, const std::string& shortName, Manifest& m) {
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    // All of this state is local to one file, so no folder, sheet or block spans two files.
    std::string folder;
    Sheet* sheet = nullptr;
    bool inStrings = false;
    Table* table = nullptr;
    std::optional<Armature> armature;
    bool armatureIsRig = false;
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        // An open armature or rig block claims every line until its end, with a fresh Entry per
        // line for locations and labels.
        if (armature) {
            Entry at;
            at.file = shortName;
            at.line = lineNo;
            if (!armatureLine(line, at, *armature)) {
                // A finished rig is stored under its path, and a later rig with the same path
                // replaces it; an armature is appended.
                if (armatureIsRig)
                    m.rigs[armature->entry.path] = *armature;
                else
                    m.armatures.push_back(*armature);
                armature.reset();
            }
            continue;
        }
        if (table) {
            // table points at m.tables.back(). No table header can be read while it is set, so
            // m.tables does not grow under it.
            if (!tableLine(line, shortName + ":" + std::to_string(lineNo), *table))
                table = nullptr;
            continue;
        }
        if (inStrings) {
            std::string t = trim(line);
            // Inside a strings block, blank lines and lines starting with # are skipped. Every
            // other line is split at its first =, both sides are trimmed, and the pair is kept in
            // file order.
            if (t.empty() || t[0] == '#')
                continue;
            if (t == "end") {
                inStrings = false;
                continue;
            }
            size_t eq = t.find('=');
            if (eq == std::string::npos)
                throw std::runtime_error(shortName + ":" + std::to_string(lineNo) +
                                         ": expected key = text");
            m.strings.emplace_back(trim(t.substr(0, eq)), trim(t.substr(eq + 1)));
            continue;
        }
        Entry e;
        e.file = shortName;
        e.line = lineNo;
        std::vector<std::string> w;
        tokenize(line, e, w);
        if (w.empty())
            continue;
        const std::string& head = w[0];
        if (head == "folder") {
            // "folder gfx" becomes "gfx/", and a bare folder line clears it. The folder prefixes
            // the names of later non-frame entries only.
            folder = w.size() > 1 ? w[1] : "";
            if (!folder.empty() && folder.back() != '/')
                folder += '/';
            continue;
        }
        if (head == "strings") {
            if (w.size() < 2)
                throw std::runtime_error(e.where() + ": strings needs a path");
            // A later strings header replaces the path, while the strings of all blocks collect in
            // one list.
            m.stringTablePath = w[1];
            inStrings = true;
            continue;
        }
        if (head == "table") {
            if (w.size() < 2 || sheet)
                throw std::runtime_error(e.where() +
                                         ": table needs a path and cannot sit in a sheet");
            e.path = w[1];
            e.kind = "table";
            // After a table path only key=value words are allowed, and count defaults to short.
            for (size_t i = 2; i < w.size(); ++i) {
                size_t eq = w[i].find('=');
                if (eq == std::string::npos || eq == 0)
                    throw std::runtime_error(e.where() + ": unexpected '" + w[i] +
                                             "' after the table path");
                e.keys[w[i].substr(0, eq)] = w[i].substr(eq + 1);
            }
            std::string count = e.key("count", "short");
            if (count != "short" && count != "int" && count != "none")
                throw std::runtime_error(e.where() + ": count= is short, int or none");
            m.tables.push_back(Table{e, {}, {}});
            table = &m.tables.back();
            continue;
        }
        if (head == "armature" || head == "rig") {
            if (w.size() < 2 || sheet)
                throw std::runtime_error(e.where() + ": " + head +
                                         " needs a path (or name) and cannot sit in a sheet");
            e.path = w[1];
            e.kind = head;
            for (size_t i = 2; i < w.size(); ++i) {
                size_t eq = w[i].find('=');
                if (eq == std::string::npos || eq == 0)
                    throw std::runtime_error(e.where() + ": unexpected '" + w[i] + "'");
                e.keys[w[i].substr(0, eq)] = w[i].substr(eq + 1);
            }
            // An armature with rig= starts as a full copy of that rig, with its bones, moves and
            // events. Its prefix= key is put in front of each bone picture path. The rig must be
            // defined earlier, in this file or in one read before it in name order.
            armature.emplace();
            armatureIsRig = head == "rig";
            if (!armatureIsRig && !e.key("rig").empty()) {
                auto rig = m.rigs.find(e.key("rig"));
                if (rig == m.rigs.end())
                    throw std::runtime_error(e.where() + ": no rig " + e.key("rig") +
                                             " defined before");
                *armature = rig->second;
                for (ArmatureBone& b : armature->bones)
                    b.picture.path = e.key("prefix") + b.picture.path;
            }
            // The header entry replaces the rig's, so the armature's own name=, colour= and other
            // keys apply.
            armature->entry = e;
            continue;
        }
        if (head == "sheet") {
            if (w.size() < 2)
                throw std::runtime_error(e.where() + ": sheet needs a path");
            e.path = w[1];
            e.kind = "sheet";
            // Splits the sheet's words after the path: key=value words move into keys, and the
            // rest stay as words in order.
            e.words.assign(w.begin() + 2, w.end());
            for (auto it = e.words.begin(); it != e.words.end();) {
                size_t eq = it->find('=');
                if (eq != std::string::npos && eq > 0) {
                    e.keys[it->substr(0, eq)] = it->substr(eq + 1);
                    it = e.words.erase(it);
                } else {
                    ++it;
                }
            }
            m.sheets.push_back(Sheet{e, {}});
            sheet = &m.sheets.back();
            continue;
        }
        // Outside blocks, end closes a sheet. Lines between sheet and end that do not start with
        // frame still go to the ordinary lists.
        if (head == "end") {
            if (!sheet)
                throw std::runtime_error(e.where() + ": end without sheet");
            sheet = nullptr;
            continue;
        }
        bool isFrame = head == "frame";
        if (isFrame && !sheet)
            throw std::runtime_error(e.where() + ": frame outside a sheet");
        // Entry lines read [frame] NAME [RANGE] KIND, then words and keys. For example, "frame
        // run%02d.png 0-3 sprite 16x16" gives kind sprite, words 0-3 and 16x16, and names
        // run00.png to run03.png; expandNames then drops 0-3.
        size_t first = isFrame ? 1 : 0;
        if (w.size() < first + 2)
            throw std::runtime_error(e.where() + ": expected name and kind");
        std::string nameSpec = w[first];
        // The range of a series sits right after the name; the kind follows it.
        std::vector<std::string> rest(w.begin() + first + 1, w.end());
        if (nameSpec.find('%') != std::string::npos && !rest.empty() &&
            std::regex_match(rest[0], std::regex("[0-9]+-[0-9]+"))) {
            e.words.push_back(rest[0]);
            rest.erase(rest.begin());
        }
        if (rest.empty())
            throw std::runtime_error(e.where() + ": expected a kind");
        e.kind = rest[0];
        for (size_t i = 1; i < rest.size(); ++i) {
            size_t eq = rest[i].find('=');
            // As in bone lines, a key=value word starting with # is kept as a word.
            if (eq != std::string::npos && eq > 0 && rest[i][0] != '#')
                e.keys[rest[i].substr(0, eq)] = rest[i].substr(eq + 1);
            else
                e.words.push_back(rest[i]);
        }
        e.role(); // a bad role fails at its line
        // Frames get no folder prefix.
        std::vector<std::string> names = expandNames(isFrame ? "" : folder, nameSpec, e);
        if (names.empty())
            throw std::runtime_error(e.where() + ": empty name");
        if (isFrame) {
            // One frame holds all the names of a series, and its path is set to the first of them.
            Frame f{e, names};
            f.entry.path = names.front();
            sheet->frames.push_back(f);
            continue;
        }
        // Each expanded name becomes its own copy of the entry, sorted by kind. Any kind not
        // listed, outfit included, goes to images.
        for (const std::string& n : names) {
            Entry one = e;
            one.path = n;
            if (e.kind == "particle")
                m.particles.push_back(one);
            else if (e.kind == "tilemap")
                m.tilemaps.push_back(one);
            else if (e.kind == "music" || e.kind == "effect" || e.kind == "pcm")
                m.sounds.push_back(one);
            else if (e.kind == "bmfont")
                m.fonts.push_back(one);
            else
                m.images.push_back(one);
        }
    }
    // A block still open at the end of the file is an error, and the checks run in this order.
    if (sheet)
        throw std::runtime_error(shortName + ": sheet " + sheet->entry.path + " has no end");
    if (inStrings)
        throw std::runtime_error(shortName + ": strings block has no end");
    if (table)
        throw std::runtime_error(shortName + ": table " + table->entry.path + " has no end");
    if (armature) {
        throw std::runtime_error(shortName + ": armature " + armature->entry.path + " has no end");
    }
}

} // namespace

Manifest loadManifests(const std::string& folder) {
    std::vector<std::string> files;
    DIR* d = opendir(folder.c_str());
    if (!d)
        throw std::runtime_error("cannot open manifest folder " + folder);
    while (dirent* de = readdir(d)) {
        std::string n = de->d_name;
        // Reads only names ending in .txt with at least one character before the extension.
        if (n.size() > 4 && n.compare(n.size() - 4, 4, ".txt") == 0)
            files.push_back(n);
    }
    closedir(d);
    // Sorting makes the parse order independent of directory order. That fixes the entry order and
    // decides which rigs are defined before an armature needs them.
    std::sort(files.begin(), files.end());
    Manifest m;
    for (const std::string& f : files)
        parseFile(folder + "/" + f, f, m);
    // The order of these passes matters. Labels are resolved while images are still separate,
    // before packSheets copies image entries into frames, and outfits read frames before packing
    // adds the packed ones.
    resolveTableRefs(m);
    resolveOutfits(m);
    packSheets(m);
    return m;
}

} // namespace resgen
