/*
 * Turns the text of an input script into a list of timed steps plus start-up settings, and writes
 * steps back as text. parse_script cuts the text into lines and parse_script_line splits each into
 * words, sending those that start with "at" to parse_step and other non-comment lines to
 * parse_header. Both add to one Script, so lines must arrive in order: settings come before the
 * first step, and step times never go down. A failure returns false with a message in error, and
 * lines accepted earlier stay in the Script. format_step writes the same grammar that parse_step
 * reads, so a new kind of step needs a change in both.
 */
#include "platform/script.h"

#include "platform/ad_network_sim.h"
#include "platform/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace pk {

namespace {

// The words are views into the line they were cut from, so that line's text must outlive this
// struct. The two vectors run in parallel: "at 2 tap" gives starts 0, 3 and 5. The offsets let a
// caller go back to the raw line where spacing matters.
struct Words {
    std::vector<std::string_view> words;
    std::vector<size_t> starts;  // offset of each word in the line
};

Words split_words(std::string_view line) {
    Words w;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        // Trailing blanks bring the scan to the end of the line with no word begun; without this
        // stop an empty word would be added, and callers take front() of the first word unchecked.
        if (i == line.size()) break;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        w.words.push_back(line.substr(start, i - start));
        w.starts.push_back(start);
    }
    return w;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// from_chars reads "inf" and "nan" too: a script number is always finite.
bool finite_number(std::string_view s, double& out) {
    // from_chars refuses a leading plus, so it is dropped here and "+5" reads as 5.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    return read_real(s, out) && std::isfinite(out);
}

// Succeeds only when the whole word is the number: "12x" stops at the x and fails, though out may
// already hold 12, so callers must not use it after a false. A leading plus is refused, and so is
// a minus when T is unsigned.
template <class T>
bool whole_number(std::string_view s, T& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

constexpr double k_max_canvas_number = 1e6;
// A script covers a session, not a calendar (the clock step moves the date): past a day a wait
// is a mistake, and far enough out a frame no longer moves a double's seconds at all.
constexpr double k_max_step_time = 86400;

struct StepForm {
    std::string_view word;
    StepKind kind;
    size_t numbers;  // canvas numbers after the word
};

// The count must equal what parse_step reads back by position: a drag is two points and a
// duration, a wheel is a point and its notches. No entry may exceed 5, the size of the array the
// numbers land in.
constexpr StepForm k_pointer_forms[] = {
    {"tap", StepKind::Tap, 2},  {"down", StepKind::Down, 2}, {"move", StepKind::Move, 2},
    {"up", StepKind::Up, 2},    {"drag", StepKind::Drag, 5}, {"wheel", StepKind::Wheel, 3},
};

// Always returns false, so a check can report and leave in one statement, or end an || chain whose
// result becomes ok.
bool fail(std::string& error, std::string message) {
    error = std::move(message);
    return false;
}

bool parse_header(const Words& w, std::string_view line, Script& out, std::string& error) {
    std::string_view key = w.words[0];
    if (!out.steps.empty()) return fail(error, "\"" + std::string(key) + "\" must come before the first step");
    // Passes when the setting has not been given yet. Each branch calls it after checking the
    // value and before storing it, so a repeated line leaves the first value in place.
    auto once = [&](bool given) { return given ? fail(error, "\"" + std::string(key) + "\" is given twice") : true; };
    if (key == "seed") {
        uint64_t seed = 0;
        if (w.words.size() != 2 || !whole_number(w.words[1], seed)) return fail(error, "seed takes one whole number");
        if (!once(out.seed.has_value())) return false;
        out.seed = seed;
        return true;
    }
    if (key == "clock") {
        // The date and time are two words, so the value is taken from the raw line after the key
        // rather than from the word list.
        auto t = parse_utc(trim(line.substr(w.starts[0] + key.size())));
        if (!t) return fail(error, "clock takes a UTC time as YYYY-MM-DD HH:MM:SS");
        if (!once(out.clock.has_value())) return false;
        out.clock = *t;
        return true;
    }
    if (key == "screen") {
        if (w.words.size() != 2) return fail(error, "screen takes one name");
        if (!once(!out.screen.empty())) return false;
        out.screen = w.words[1];
        return true;
    }
    if (key == "battle") {
        // Zero in out.battle means no battle was given, which works as the marker because accepted
        // worlds start at 1.
        int world = 0;
        if (w.words.size() != 2 || !whole_number(w.words[1], world) || world < 1 || world > 4)
            return fail(error, "battle takes a world from 1 to 4");
        if (!once(out.battle != 0)) return false;
        out.battle = world;
        return true;
    }
    if (key == "hard") {
        if (w.words.size() != 1) return fail(error, "hard takes nothing after it");
        out.hard = true;
        return true;
    }
    if (key == "ads") {
        if (w.words.size() != 2) return fail(error, "ads takes one list of settings such as fill=0.8,reward=after:2");
        // The settings are parsed only to find mistakes while the line is known; probe is thrown
        // away and the text itself is kept.
        AdNetworkSettings probe;
        if (std::string bad = parse_ad_settings(w.words[1], probe); !bad.empty()) return fail(error, bad);
        if (!once(!out.ads.empty())) return false;
        out.ads = w.words[1];
        return true;
    }
    return fail(error, "unknown line \"" + std::string(trim(line)) + "\" (steps start with \"at T\")");
}

bool parse_step(const Words& w, std::string_view line, Script& out, std::string& error) {
    if (w.words.size() < 3) return fail(error, "a step reads \"at T WHAT ...\"");
    // Built on the side and appended only at the end, so a rejected line adds no step. Times must
    // be finite as well as in range, because a NaN would pass both comparisons. Equal times are
    // allowed: 2, 2, 3 is accepted, while 2, 1.5 fails on the second step.
    Step s;
    if (!finite_number(w.words[1], s.at) || s.at < 0 || s.at > k_max_step_time)
        return fail(error, "the time after \"at\" must be seconds from 0 to 86400");
    if (!out.steps.empty() && s.at < out.steps.back().at)
        return fail(error, "the time " + std::string(w.words[1]) + " is earlier than the step before");
    std::string_view what = w.words[2];
    // The size check above keeps this subtraction from wrapping. word() does no bounds check, so
    // the argument count has to be tested before it is called.
    size_t args = w.words.size() - 3;
    auto word = [&](size_t i) { return w.words[3 + i]; };
    auto exactly = [&](size_t n, std::string_view form) {
        return args == n ? true : fail(error, std::string(what) + " reads \"" + std::string(form) + "\"");
    };

    bool ok = true;
    if (what == "press") {
        s.kind = StepKind::Press;
        if ((ok = exactly(1, "press NAME"))) s.name = word(0);
    } else if (what == "key") {
        // Back has its own kind and carries no name; other keys become Key and must be known to
        // script_key_char, whose 0 for an unknown name triggers the failure.
        s.kind = StepKind::Back;
        ok = exactly(1, "key NAME");
        if (ok && word(0) != "back") {
            s.kind = StepKind::Key;
            s.name = word(0);
            ok = script_key_char(s.name) || fail(error, "keys are back, space, 1 to 6 and p, not \"" + s.name + "\"");
        }
    } else if (what == "screenshot") {
        s.kind = StepKind::Screenshot;
        if ((ok = exactly(1, "screenshot FILE.png"))) s.name = word(0);
    } else if (what == "expect-screen") {
        s.kind = StepKind::ExpectScreen;
        ok = exactly(1, "expect-screen N") &&
             ((whole_number(word(0), s.screen) && s.screen >= 0) || fail(error, "expect-screen takes a screen number"));
    } else if (what == "expect-text") {
        s.kind = StepKind::ExpectText;
        if (args < 1) return fail(error, "expect-text reads \"expect-text NAME TEXT\"");
        s.name = word(0);
        // The text starts at the fifth word and is cut from the raw line, so runs of spaces inside
        // it survive. With only a name given, the expected text is empty.
        std::string_view text = args > 1 ? trim(line.substr(w.starts[4])) : std::string_view{};
        // Quotes keep leading or trailing spaces, or an empty text.
        if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
        s.text = text;
    } else if (what == "buttons" || what == "background" || what == "foreground") {
        s.kind = what == "buttons" ? StepKind::Buttons : what == "background" ? StepKind::Background : StepKind::Foreground;
        ok = exactly(0, what);
    } else if (what == "clock") {
        s.kind = StepKind::Clock;
        std::string_view v = args == 1 ? word(0) : std::string_view{};
        // The order of the tests below matters: sign proves v has a first character, and
        // whole_number fails on an empty rest, so v[1] exists when it is read. The bound is
        // 3,162,240,000 seconds, which does not fit in 32 bits, hence the long long.
        long long seconds = 0;
        bool sign = !v.empty() && (v.front() == '+' || v.front() == '-');
        // One sign only: from_chars would read a second one ("--60" as +60, past the bound).
        if (!sign || !whole_number(v.substr(1), seconds) || seconds < 0 || v[1] == '-' || seconds > 100LL * 366 * 86400)
            return fail(error, "clock reads \"clock +SECONDS\" or \"clock -SECONDS\" (whole seconds)");
        s.seconds = double(v.front() == '-' ? -seconds : seconds);
    } else if (what == "frame") {
        s.kind = StepKind::Frame;
        ok = exactly(1, "frame DT") &&
             ((finite_number(word(0), s.seconds) && s.seconds >= 0 && s.seconds <= 1) ||
              fail(error, "frame takes a frame length from 0 to 1 second"));
    } else {
        const StepForm* form = nullptr;
        for (const StepForm& f : k_pointer_forms)
            if (f.word == what) form = &f;
        if (!form) return fail(error, "unknown step \"" + std::string(what) + "\"");
        s.kind = form->kind;
        std::string_view shape = form->numbers == 5 ? "X1 Y1 X2 Y2 SECONDS" : form->numbers == 3 ? "X Y NOTCHES" : "X Y";
        if (args != form->numbers) return fail(error, std::string(what) + " reads \"" + std::string(what) + " " + std::string(shape) + "\"");
        // Sized for the longest form; the count check above keeps the loop within it.
        double v[5] = {};
        for (size_t i = 0; i < args; ++i)
            if (!finite_number(word(i), v[i])) return fail(error, std::string(what) + ": \"" + std::string(word(i)) + "\" is not a number");
        // Points are held as floats: a larger number would become infinity there (and the
        // conversion itself is undefined). Far off the canvas is still a point; this is not.
        for (size_t i = 0; i < std::min<size_t>(args, 4); ++i)
            if (std::abs(v[i]) > k_max_canvas_number)
                return fail(error, std::string(what) + ": \"" + std::string(word(i)) + "\" is not a point from -1000000 to 1000000");
        s.from = {float(v[0]), float(v[1])};
        if (s.kind == StepKind::Drag) {
            s.to = {float(v[2]), float(v[3])};
            s.seconds = v[4];
            if (s.seconds < 0 || s.seconds > 60) return fail(error, "a drag lasts from 0 to 60 seconds");
        }
        if (s.kind == StepKind::Wheel) {
            s.seconds = v[2];
            if (std::abs(s.seconds) > 100) return fail(error, "a wheel turns from -100 to 100 notches");
        }
    }
    // Reached by the branches that record a failure in ok instead of returning; error is already
    // filled in.
    if (!ok) return false;
    out.steps.push_back(std::move(s));
    return true;
}

}  // namespace

// Blank lines and lines whose first word starts with # succeed without touching out. A # later in
// a line is an ordinary word, so "seed 5 # note" fails on its word count.
bool parse_script_line(std::string_view line, Script& out, std::string& error) {
    Words w = split_words(line);
    if (w.words.empty() || w.words[0].front() == '#') return true;
    if (w.words[0] == "at") return parse_step(w, line, out, error);
    return parse_header(w, line, out, error);
}

bool parse_script(std::string_view text, Script& out, std::string& error) {
    int number = 0;
    // A byte-order mark from a text editor is not part of the first line.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++number;
        if (!parse_script_line(line, out, error)) {
            error = "line " + std::to_string(number) + ": " + error;
            return false;
        }
        // Zero marks a step not yet numbered, so only the step this line added is stamped; a
        // comment or blank line after it leaves the number alone. Blank and comment lines still
        // count towards number.
        if (!out.steps.empty() && out.steps.back().line == 0) out.steps.back().line = number;
    }
    // These rules span several lines, and settings may come in any order, so they can only be
    // checked once all lines are read. Parsing line by line through parse_script_line does not
    // apply them.
    if (out.hard && out.battle == 0) return fail(error, "\"hard\" goes with a \"battle W\" line");
    if (!out.screen.empty() && out.battle != 0) return fail(error, "a script starts on a screen or in a battle, not both");
    return true;
}

std::string format_script_number(double v) {
    return shortest_real(v);  // shortest text that reads back exactly
}

// Returns 0 for a name it does not know. "back" is among those, as parse_step handles it before
// asking here.
char script_key_char(std::string_view name) {
    if (name == "space") return ' ';
    if (name == "p") return 'p';
    if (name.size() == 1 && name[0] >= '1' && name[0] <= '6') return name[0];
    return 0;
}

// The reverse of script_key_char for the characters it returns: a space gives "space", '3' gives
// "3".
std::string script_key_name(char key) { return key == ' ' ? "space" : std::string(1, key); }

// Writes the step as a line without a newline; Step::line is not written. A step at 1.5 tapping
// (100, 200) becomes "at 1.5 tap 100 200".
std::string format_step(const Step& s) {
    std::string line = "at " + format_script_number(s.at) + " ";
    auto xy = [](Vec2 p) { return format_script_number(p.x) + " " + format_script_number(p.y); };
    switch (s.kind) {
        case StepKind::Press: return line + "press " + s.name;
        case StepKind::Tap: return line + "tap " + xy(s.from);
        case StepKind::Drag: return line + "drag " + xy(s.from) + " " + xy(s.to) + " " + format_script_number(s.seconds);
        case StepKind::Back: return line + "key back";
        case StepKind::Screenshot: return line + "screenshot " + s.name;
        case StepKind::ExpectScreen: return line + "expect-screen " + std::to_string(s.screen);
        // Always quoted, so an empty text or outer spaces survive. Quotes within the text need no
        // escaping, since parse_step strips just one outer pair.
        case StepKind::ExpectText: return line + "expect-text " + s.name + " \"" + s.text + "\"";
        case StepKind::Buttons: return line + "buttons";
        // parse_step insists on a sign, so it is written even for zero: -90 gives "clock -90" and
        // 0 gives "clock +0".
        case StepKind::Clock: return line + "clock " + (s.seconds < 0 ? "-" : "+") + std::to_string(std::llabs((long long)s.seconds));
        case StepKind::Down: return line + "down " + xy(s.from);
        case StepKind::Move: return line + "move " + xy(s.from);
        case StepKind::Up: return line + "up " + xy(s.from);
        case StepKind::Background: return line + "background";
        case StepKind::Foreground: return line + "foreground";
        case StepKind::Frame: return line + "frame " + format_script_number(s.seconds);
        case StepKind::Key: return line + "key " + s.name;
        case StepKind::Wheel: return line + "wheel " + xy(s.from) + " " + format_script_number(s.seconds);
    }
    return line;
}

}  // namespace pk
