/*
 * Writes a recorded session as a text file and reads it back. Each line is one record: a tag, then
 * fields parted by spaces, so text is escaped into single words and floats are written in
 * hexadecimal to return bit for bit. save() and load() share the tags, the kind names and the
 * escaping, and must change together. load() accepts a file only when every record is sound and
 * the closing records are there. The program version and content fingerprint let the caller refuse
 * a replay that does not belong to this build.
 */
#include "replay/replay_file.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "command_line.h"

namespace {

using Kind = engine::InputEvent::Kind;
// load() compares the whole first line with this text, so changing it makes existing replays
// unreadable.
constexpr const char* kMagic = "unicorn-run replay 1";

// Used both ways: save() looks up the name and load() searches for the kind, so names must be
// unique and free of spaces. A new kind needs an entry here, because at() in save() throws for one
// that is absent.
const std::map<Kind, std::string>& kindNames() {
    static const std::map<Kind, std::string> names = {
        {Kind::FingerDown, "down"},   {Kind::FingerMove, "move"},    {Kind::FingerUp, "up"},
        {Kind::FingerCancel, "cancel"}, {Kind::Back, "back"},        {Kind::PressAt, "pressat"},
        {Kind::PressButton, "press"}, {Kind::Script, "script"},
        {Kind::AppLeft, "appleft"},   {Kind::AppBack, "appback"}};
    return names;
}

// Text fields travel as one word: spaces, '%' and anything unprintable as %XX.
std::string escape(const std::string& s) {
    std::string out;
    // Unsigned, so that bytes above 127 print as two digits and not as a sign-extended number. For
    // example, "a b%" becomes "a%20b%25".
    for (unsigned char c : s) {
        if (c > ' ' && c < 127 && c != '%') {
            out += char(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out.empty() ? "%" : out;  // a lone '%' is the empty text
}

// Reverses escape(). A false result can leave part of the text in out, so callers must drop it.
bool unescape(const std::string& word, std::string& out) {
    out.clear();
    if (word == "%") return true;
    for (size_t i = 0; i < word.size(); ++i) {
        if (word[i] != '%') {
            out += word[i];
            continue;
        }
        // An escape needs two more characters: in "ab%4" the '%' is at index 2 of 4, and 2 + 2
        // reaches the size, so the word is refused.
        if (i + 2 >= word.size()) return false;
        unsigned value = 0;
        if (std::sscanf(word.c_str() + i + 1, "%2x", &value) != 1) return false;
        out += char(value);
        i += 2;
    }
    return true;
}

// %a writes the exact binary value, for example 0x1p-1 for 0.5, and strtof reads the same float
// back. A rounded decimal could shift a frame time slightly and send the replay off course.
std::string hexOf(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%a", v);
    return buf;
}

}  // namespace

std::string programVersion() { return kVersion; }

// Hashes the bytes of the .json files directly inside the folder; subfolders are not entered. File
// names are not hashed themselves but set the order. A folder that cannot be read gives the same
// result as one without such files.
std::string contentFingerprint(const std::string& assets) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(assets, ec))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory order is unspecified and the hash depends on order, so without sorting equal
    // content could give different fingerprints.
    std::sort(files.begin(), files.end());
    uint64_t h = 0xcbf29ce484222325ULL;
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        char c;
        while (in.get(c)) h = (h ^ uint8_t(c)) * 0x100000001b3ULL;
    }
    char buf[20];
    std::snprintf(buf, sizeof buf, "%016" PRIx64, h);
    return buf;
}

// Replaces any file already at the path. A failure part of the way leaves an incomplete file,
// which load() refuses for want of its last records.
bool ReplayFile::save(const std::string& path, std::string& error) const {
    std::ofstream out(path, std::ios::trunc);
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    out << kMagic << "\nversion " << escape(version) << "\ncontent " << content << "\nseed " << seed << "\nads " << (adsOff ? "off" : "on") << "\nfps "
        << hexOf(fps) << "\nclock " << clockTicks << ' ' << zoneMinutes << '\n';
    for (const auto& s : settings) {
        out << "setting " << escape(s.key) << ' ';
        switch (s.kind) {
            case platform::Settings::Kind::Int: out << "int " << s.i; break;
            case platform::Settings::Kind::Float: out << "float " << hexOf(s.f); break;
            case platform::Settings::Kind::String: out << "string " << escape(s.s); break;
        }
        out << '\n';
    }
    for (float t : frameTimes) out << "t " << hexOf(t) << '\n';
    for (const auto& e : events) {
        const engine::InputEvent& v = e.event;
        out << "e " << e.frame << ' ' << kindNames().at(v.kind) << ' ' << v.finger << ' ' << hexOf(v.position.x) << ' '
            << hexOf(v.position.y) << ' ' << escape(v.text) << '\n';
    }
    for (const auto& h : hashes) {
        out << "h " << h.second;
        // The hex setting stays on a stream until changed, so it is put back at once; otherwise
        // the decimal numbers that follow would come out in hexadecimal.
        for (uint64_t part : h.hash.parts) out << ' ' << std::hex << part << std::dec;
        out << '\n';
    }
    out << "frames " << frames << "\nend\n";
    // Pushes buffered text out, so that an error such as a full disk shows in the test below.
    out.flush();
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

std::optional<ReplayFile> ReplayFile::load(const std::string& path, std::string& error) {
    std::error_code ec;
    // On Linux a folder can be opened like a file and fails only on reading, so it is caught here
    // with a clearer message.
    if (std::filesystem::is_directory(path, ec)) {
        error = path + " is a folder, not a replay";
        return std::nullopt;
    }
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    ReplayFile f;
    std::string line;
    int number = 0;
    // Builds messages such as "path:12: why" from the current line number and gives the empty
    // result to return.
    auto fail = [&](const std::string& why) {
        error = path + ":" + std::to_string(number) + ": " + why;
        return std::nullopt;
    };
    if (!std::getline(in, line) || line != kMagic) {
        number = 1;
        return fail("not a replay of this game");
    }
    number = 1;
    bool ended = false, sawFrames = false;
    while (std::getline(in, line)) {
        ++number;
        // Even a blank line after the end record is refused.
        if (ended) return fail("text after the end");
        std::istringstream words(line);
        std::string tag;
        words >> tag;
        bool ok = true;
        if (tag == "version") {
            std::string v;
            ok = bool(words >> v) && unescape(v, f.version);
        } else if (tag == "content") {
            ok = bool(words >> f.content);
        } else if (tag == "seed") {
            ok = bool(words >> f.seed);
        } else if (tag == "ads") {
            std::string v;
            ok = bool(words >> v) && (v == "on" || v == "off");
            f.adsOff = v == "off";
        } else if (tag == "fps") {
            std::string v;
            ok = bool(words >> v);
            if (ok) f.fps = std::strtof(v.c_str(), nullptr);
            // The same range as GameHost accepts. A rate outside it would be replaced by 60 there,
            // and the replay would run at another speed than recorded.
            ok = ok && f.fps >= 1 && f.fps <= 1000;
        } else if (tag == "clock") {
            ok = bool(words >> f.clockTicks >> f.zoneMinutes);
        } else if (tag == "setting") {
            platform::Settings::Stored s;
            std::string key, kind, value;
            ok = bool(words >> key >> kind >> value) && unescape(key, s.key);
            if (ok && kind == "int") {
                s.kind = platform::Settings::Kind::Int;
                ok = bool(std::istringstream(value) >> s.i);
            } else if (ok && kind == "float") {
                s.kind = platform::Settings::Kind::Float;
                s.f = std::strtof(value.c_str(), nullptr);
            } else if (ok && kind == "string") {
                s.kind = platform::Settings::Kind::String;
                ok = unescape(value, s.s);
            } else {
                ok = false;
            }
            // Added even when damaged, which does no harm because the check after the chain then
            // rejects the whole file.
            f.settings.push_back(std::move(s));
        } else if (tag == "t") {
            std::string v;
            ok = bool(words >> v);
            const float t = std::strtof(v.c_str(), nullptr);
            // Frame times are limited to 0 to 10 seconds; NaN fails both comparisons and is
            // refused too.
            ok = ok && t >= 0 && t <= 10;
            f.frameTimes.push_back(t);
        } else if (tag == "e") {
            ReplayEvent e;
            // The coordinates are read as words and left to strtof, since stream input does not
            // reliably accept the hexadecimal form.
            std::string kind, x, y, text;
            ok = bool(words >> e.frame >> kind >> e.event.finger >> x >> y >> text);
            const auto named = std::find_if(kindNames().begin(), kindNames().end(), [&](const auto& k) { return k.second == kind; });
            // Events must be in frame order, though several may share a frame: 10, 10, 12 is
            // accepted, and 10 followed by 9 is refused.
            ok = ok && named != kindNames().end() && unescape(text, e.event.text) && e.frame >= 0 &&
                 (f.events.empty() || e.frame >= f.events.back().frame);
            if (ok) {
                e.event.kind = named->first;
                e.event.position = {std::strtof(x.c_str(), nullptr), std::strtof(y.c_str(), nullptr)};
                f.events.push_back(std::move(e));
            }
        } else if (tag == "h") {
            ReplayHash h;
            ok = bool(words >> h.second);
            // Parts are hexadecimal while the second before them is decimal, as save() writes
            // them. After one part fails the rest are not read.
            for (uint64_t& part : h.hash.parts) ok = ok && bool(words >> std::hex >> part >> std::dec);
            f.hashes.push_back(h);
        } else if (tag == "frames") {
            ok = bool(words >> f.frames) && f.frames >= 0;
            sawFrames = true;
        } else if (tag == "end") {
            ended = true;
        } else {
            return fail("unknown record '" + tag + "'");
        }
        if (!ok) return fail("damaged '" + tag + "' record");
    }
    // These two records are written last, so a file that lost its tail lacks at least one of them.
    if (!ended || !sawFrames) return fail("the file is cut short");
    // The list of times may be empty, but if there is one it must cover each frame: 600 frames
    // need exactly 600 times.
    if (!f.frameTimes.empty() && int64_t(f.frameTimes.size()) != f.frames) return fail("frame times and frames disagree");
    return f;
}
