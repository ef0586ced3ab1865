// Image tests: reads every image of every test/blackbox/<Format>/ folder (or of the folders given) with default
// options, counts per symbology and level the symbols found with their exact text and the false results,
// prints a table, and fails when a count drops below the folder's committed minimum or a false result appears.
//
// Usage: BlackboxTest [--only FORMAT,...] [--no-minimums] DIR...
//   A DIR holding manifest.jsonl is one folder; any other DIR is searched for such folders one level down.
//   Each folder has manifest.jsonl (one JSON object per image: file, level, symbols[{format, text}]) with
//   paths relative to the folder, and minimum.txt ("<level> <count>" lines; a missing file means no minimum).
#include "Barcode.h"
#include "ImageLoader.h"
#include "ReadBarcode.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace Ormix;

namespace {

// Just enough JSON for the manifest lines: objects, arrays, strings (with \u escapes), numbers, literals.
struct Json
{
    // Tells which of the fields below is filled; a fresh value is Null, so the parser leaves
    // `kind` alone for a null literal.
    enum Kind
    {
        Null,
        Bool,
        Number,
        String,
        Array,
        Object
    } kind = Null;
    std::string str;
    // Holds the value of a Number, and 1 or 0 for a Bool.
    double num = 0;
    std::vector<Json> items;
    std::vector<std::string> keys; // object members: keys[i] names values[i]
    std::vector<Json> values;

    // Returns a pointer into this object, or null when the key is absent. The first of two equal
    // keys wins, and a value that is not an object has no keys, so the search finds nothing.
    const Json* get(const std::string& key) const
    {
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (keys[i] == key) return &values[i];
        return nullptr;
    }
    // An absent key and a value of another kind both give an empty string, so callers cannot tell
    // these from an empty text.
    std::string text(const std::string& key) const
    {
        auto* v = get(key);
        return v && v->kind == String ? v->str : std::string();
    }
};

// Recursive-descent parser with one cursor, `p`, which each parsing step leaves just past what it
// consumed. It keeps a reference to the text, which must outlive the parser.
class JsonParser
{
    const std::string& s;
    std::size_t p = 0;

    void ws()
    {
        while (p < s.size() && std::isspace(static_cast<unsigned char>(s[p]))) ++p;
    }
    [[noreturn]] void fail() const { throw std::runtime_error("bad JSON at offset " + std::to_string(p)); }
    void expect(char c)
    {
        ws();
        if (p >= s.size() || s[p] != c) fail();
        ++p;
    }
    // Appends a code point as one to four UTF-8 bytes, the lead byte first. For example 0xFC takes
    // the second branch: 0xC0 | 3 gives C3 and 0x80 | 0x3C gives BC.
    static void utf8(std::string& out, unsigned cp)
    {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    unsigned hex4()
    {
        // Without this check `substr` would return a shorter tail at the end of the text, and it
        // would be converted as if it were whole.
        if (p + 4 > s.size()) fail();
        unsigned v = std::stoul(s.substr(p, 4), nullptr, 16);
        p += 4;
        return v;
    }
    std::string string()
    {
        expect('"');
        std::string out;
        while (p < s.size() && s[p] != '"') {
            char c = s[p++];
            if (c != '\\') {
                out += c;
                continue;
            }
            // A backslash at the very end has no character to escape.
            if (p >= s.size()) fail();
            char e = s[p++];
            switch (e) {
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'u': {
                unsigned cp = hex4();
                // Code points above 0xFFFF are written as two escapes. D83D followed by DE00 gives
                // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The length test keeps the second
                // escape, six characters long, inside the text.
                if (cp >= 0xD800 && cp < 0xDC00 && p + 6 <= s.size() && s[p] == '\\' && s[p + 1] == 'u') {
                    p += 2;
                    unsigned lo = hex4();
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
                }
                utf8(out, cp);
                break;
            }
            // A quote, backslash or slash after the backslash stands for itself.
            default:
                out += e;
            }
        }
        // The loop also ends when the text runs out; then this call fails instead of accepting an
        // unterminated string.
        expect('"');
        return out;
    }

public:
    explicit JsonParser(const std::string& str) : s(str) {}

    // Picks the kind from the first character after white space and calls itself for members and
    // elements, so nesting is as deep as the call stack allows.
    Json value()
    {
        ws();
        if (p >= s.size()) fail();
        Json j;
        char c = s[p];
        if (c == '{') {
            j.kind = Json::Object;
            ++p;
            ws();
            // An empty object must leave here, since the loop below demands at least one key. At
            // the end of the text `s[p]` reads the terminating null character, which matches
            // nothing and leads to a failure further on.
            if (s[p] == '}') return ++p, j;
            // `++p` in the loop condition steps over the comma and is nonzero, so another member
            // must follow; a comma before the closing brace therefore fails in `string()`.
            do {
                auto key = string();
                expect(':');
                j.keys.push_back(key);
                // Pushed in step with the key, because `get` pairs the two vectors by index.
                j.values.push_back(value());
                ws();
            } while (s[p] == ',' && ++p);
            expect('}');
        } else if (c == '[') {
            j.kind = Json::Array;
            ++p;
            ws();
            if (s[p] == ']') return ++p, j;
            do {
                j.items.push_back(value());
                ws();
            } while (s[p] == ',' && ++p);
            expect(']');
        } else if (c == '"') {
            j.kind = Json::String;
            j.str = string();
        } else if (s.compare(p, 4, "true") == 0 || s.compare(p, 5, "false") == 0) {
            j.kind = Json::Bool;
            j.num = s[p] == 't';
            p += s[p] == 't' ? 4 : 5;
        } else if (s.compare(p, 4, "null") == 0) {
            p += 4;
        } else {
            j.kind = Json::Number;
            std::size_t used = 0;
            // `substr` limits the copy to 32 characters instead of the rest of the line, and
            // `used` reports how many belong to the number: "12," advances the cursor by 2. `stod`
            // throws when no number starts here.
            j.num = std::stod(s.substr(p, 32), &used);
            p += used;
        }
        return j;
    }
};

// Counts for one printed row; `ms` has one entry per image timed for that row, not per symbol.
struct Tally
{
    int found = 0, expected = 0, falses = 0;
    std::vector<double> ms;
};

struct Options
{
    // Formats to keep; empty means no filtering.
    std::set<std::string> only;
    bool minimums = true;
    bool verbose = false;
};

// Takes a copy because it sorts. The values 3, 1, 2 give 2, and 1, 2, 3, 10 give 2.5. A row can
// have no times of its own, when its format never comes first in an image, and then gets 0.
double Median(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Reads one folder; adds to the tallies keyed by (format, level). Returns false on a broken folder.
bool RunFolder(const fs::path& dir, const Options& opts, std::map<std::pair<std::string, std::string>, Tally>& tallies)
{
    std::ifstream manifest(dir / "manifest.jsonl");
    if (!manifest) {
        std::cerr << dir << ": no manifest.jsonl\n";
        return false;
    }
    // A folder of mixed symbologies (such as the real photos) also gets a row of its own totals, which its
    // minimum.txt applies to.
    const std::string folder = dir.filename().string();
    const bool mixed = BarcodeFormatFromString(folder) == BarcodeFormat::None;
    std::string line;
    // An image that fails to load clears this, but the remaining images are still read.
    bool ok = true;
    while (std::getline(manifest, line)) {
        if (line.empty()) continue;
        Json entry = JsonParser(line).value();
        std::string file = entry.text("file"), level = entry.text("level");
        struct Expected
        {
            std::string format, text;
            std::vector<std::pair<std::string, std::string>> alts; // other (format, text) a correct reader may give
            bool matched = false;

            // Format and text must match as a pair: the format of one alternative with the text of
            // another does not count.
            bool is(const std::string& f, const std::string& t) const
            {
                return (format == f && text == t) || std::count(alts.begin(), alts.end(), std::pair(f, t));
            }
        };
        std::vector<Expected> expected;
        if (auto* symbols = entry.get("symbols"))
            for (const auto& s : symbols->items) {
                expected.push_back({s.text("format"), s.text("text"), {}});
                if (auto* alts = s.get("alts"))
                    for (const auto& a : alts->items)
                        expected.back().alts.emplace_back(a.text("format"), a.text("text"));
            }
        // An image without symbols is read too when it says so (a negative case): any result is a false one.
        // Where "complete" is false, only the listed symbols are known, so other results are not counted.
        auto* complete = entry.get("complete");
        // Without the key the list counts as complete; with it, only a literal true does.
        const bool isComplete = !complete || (complete->kind == Json::Bool && complete->num != 0);
        if (expected.empty() && !complete) continue;
        // The first listed symbol names the whole image. The `--only` filter looks at this name
        // alone, so an image listing EAN-13 first is skipped under `--only QRCode` even if it also
        // lists a QR Code.
        std::string imageFormat = expected.empty() ? std::string("(none)") : expected.front().format;
        if (!opts.only.empty() && !opts.only.count(imageFormat)) continue;

        Cli::LoadedImage image;
        std::string error;
        if (!Cli::LoadImage((dir / file).string(), image, error)) {
            std::cerr << (dir / file).string() << ": " << error << "\n";
            ok = false;
            continue;
        }

        // The clock starts after loading, so file access and image decoding are not part of the
        // time.
        auto start = std::chrono::steady_clock::now();
        auto results = ReadBarcodes(image.view(), ReaderOptions());
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();

        // This reference stays valid while the lines below insert further keys, because a
        // `std::map` does not move its elements.
        auto& imageTally = tallies[{imageFormat, level}];
        imageTally.ms.push_back(ms);
        // Each symbol is expected under its own format, while the time and false results go to the
        // row of the image's first format.
        for (const auto& e : expected) ++tallies[{e.format, level}].expected;
        if (mixed) {
            tallies[{folder, level}].expected += static_cast<int>(expected.size());
            tallies[{folder, level}].ms.push_back(ms);
        }

        for (const auto& r : results) {
            std::string format = ToString(r.format()), text = r.text();
            // Skipping matched entries lets each one be used once: with one symbol listed, a
            // second identical result finds no match and is false if the list is complete.
            auto match = std::find_if(expected.begin(), expected.end(),
                                      [&](const Expected& e) { return !e.matched && e.is(format, text); });
            if (match != expected.end()) {
                match->matched = true;
                // Credited to the listed format, even when the result matched through an
                // alternative of another format.
                ++tallies[{match->format, level}].found;
                if (mixed) ++tallies[{folder, level}].found;
            } else if (isComplete) {
                ++imageTally.falses;
                std::cout << "FALSE " << (dir / file).string() << ": " << format << ": " << text << "\n";
            }
        }
        if (opts.verbose)
            for (const auto& e : expected)
                if (!e.matched)
                    std::cout << "MISSED " << (dir / file).string() << ": " << e.format << ": " << e.text << "\n";
    }
    return ok;
}

// An absent file fails the first read and gives an empty map. Reading stops at the first pair that
// does not parse, and a repeated level keeps its last count.
std::map<std::string, int> ReadMinimums(const fs::path& dir)
{
    std::map<std::string, int> res;
    std::ifstream in(dir / "minimum.txt");
    std::string level;
    int count;
    while (in >> level >> count) res[level] = count;
    return res;
}

} // namespace

// Exit status: 0 when all is well, 1 for a failed image, a count below minimum or a false result,
// 2 for unusable arguments.
int main(int argc, char** argv)
{
    Options opts;
    std::vector<fs::path> folders;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--only" && i + 1 < argc) {
            std::stringstream list(argv[++i]);
            for (std::string f; std::getline(list, f, ',');) opts.only.insert(f);
        } else if (a == "--no-minimums") {
            opts.minimums = false;
        } else if (a == "--verbose") {
            opts.verbose = true;
        } else if (fs::exists(fs::path(a) / "manifest.jsonl")) {
            folders.emplace_back(a);
        } else if (fs::is_directory(a)) {
            for (const auto& d : fs::directory_iterator(a))
                if (d.is_directory() && fs::exists(d.path() / "manifest.jsonl")) folders.push_back(d.path());
        } else {
            std::cerr << "not a folder: " << a << "\n";
            return 2;
        }
    }
    // Directory iteration has no specified order; sorting keeps the order of messages the same
    // between runs.
    std::sort(folders.begin(), folders.end());
    if (folders.empty()) {
        std::cerr << "no image folders given\n";
        return 2;
    }

    bool ok = true;
    std::map<std::pair<std::string, std::string>, Tally> tallies;
    std::map<std::pair<std::string, std::string>, int> minimums;
    for (const auto& dir : folders) {
        // `&=` evaluates the call even when `ok` is already false, so one broken folder does not
        // stop the others.
        ok &= RunFolder(dir, opts, tallies);
        // Keyed by folder name, whereas tallies use the manifest's format names; a minimum applies
        // to a symbology's row only where the two are spelled alike.
        for (const auto& [level, count] : ReadMinimums(dir)) minimums[{dir.filename().string(), level}] = count;
    }

    std::printf("%-18s %-6s %9s %6s %9s %8s\n", "symbology", "level", "found", "false", "median ms", "minimum");
    for (const auto& [key, t] : tallies) {
        // Drops rows that only collected times, such as "(none)" when no negative image gave a
        // result.
        if (!t.expected && !t.falses) continue;
        auto m = minimums.find(key);
        // -1 stands for no minimum: no count is below it, and the table shows a dash.
        int minimum = m != minimums.end() ? m->second : -1;
        bool below = opts.minimums && t.found < minimum;
        std::printf("%-18s %-6s %4d/%-4d %6d %9.1f %8s%s\n", key.first.c_str(), key.second.c_str(), t.found, t.expected,
                    t.falses, Median(t.ms), minimum < 0 ? "-" : std::to_string(minimum).c_str(),
                    below      ? "  BELOW MINIMUM"
                    : t.falses ? "  FALSE RESULTS"
                               : "");
        // False results fail the run even with `--no-minimums`, which only switches off the count
        // check.
        ok &= !below && !t.falses;
    }
    return ok ? 0 : 1;
}
