/*
 * Turns the command line into an Options value, or into one error message, and builds the help
 * text. The small parsers at the top check a whole value and report only success or failure;
 * parse() words the message around them. parse() walks the arguments once from left to right and
 * stops at the first bad one, so the error is about the earliest problem. Rules that involve two
 * options are checked after the walk, when all of them are known.
 */
#include "engine/engine.h"

#include <charconv>
#include <set>
#include <string_view>

namespace engine {
namespace {

// Screens larger than this are a typing mistake, not a display.
constexpr int max_screen_side = 16384;

// Succeeds only if from_chars uses up the whole text: "12a" stops with ptr at the 'a' and is
// refused. Empty text and numbers outside the range of int come back as an error code. Blanks and
// a leading '+' are not skipped, so they fail too.
bool parse_int(std::string_view text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc{} && ptr == end;
}

// Splits at the first 'x' or 'X': "540x960" has it at index 3, giving "540" and "960". A second
// one, as in "1x2x3", lands in the height text "2x3", which parse_int() refuses. The width may
// already be written when the result is false, so callers must not use the outputs then.
bool parse_size(std::string_view text, int& width, int& height) {
    const auto x = text.find_first_of("xX");
    if (x == std::string_view::npos)
        return false;
    if (!parse_int(text.substr(0, x), width) || !parse_int(text.substr(x + 1), height))
        return false;
    // parse_int() lets negative numbers through, so "-5x10" is turned away only here.
    return width > 0 && height > 0 && width <= max_screen_side && height <= max_screen_side;
}

// Takes the full unsigned 64-bit range; a larger number is refused as out of range instead of
// wrapping round.
bool parse_seed(std::string_view text, std::uint64_t& out) {
    if (text.empty() || text.front() == '-' || text.front() == '+')
        return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc{} && ptr == end;
}

// "none", "all", or a comma-separated subset of the four local ad services.
bool valid_ad_fill(std::string_view text, std::string& bad) {
    // These two words count only when they stand alone: in "banner,all" the item "all" is not in
    // the set below and is refused.
    if (text == "none" || text == "all")
        return true;
    static const std::set<std::string_view> services{"banner", "interstitial", "rewarded", "second"};
    std::size_t start = 0;
    while (true) {
        // For "banner,second" the first comma is at 6, so the item is characters 0 to 5 and start
        // becomes 7; the next search finds no comma, the item is the rest, and the loop ends.
        const auto comma = text.find(',', start);
        const auto item =
            text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        // A trailing or doubled comma yields an empty item, which is refused as well. In "banner,"
        // start equals the length, which substr still allows. Repeated names pass.
        if (!services.contains(item)) {
            bad = std::string(item);
            return false;
        }
        if (comma == std::string_view::npos)
            return true;
        start = comma + 1;
    }
}

} // namespace

// Returns no value on failure, with the reason in error; whatever was gathered so far is dropped.
// argv[0] is skipped as the program name. An option given twice keeps its last value.
std::optional<Options> Options::parse(int argc, const char* const* argv, std::string& error) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // Tells "--opt=" (present but empty) from "--opt" (absent), which an empty string_view
        // alone could not.
        std::optional<std::string_view> inline_value;
        if (arg.starts_with("--")) {
            // Splits at the first '=' only, so "--log=a=b" gives the value "a=b". From here on arg
            // is the bare option name, which both the comparisons and the messages rely on.
            if (const auto eq = arg.find('='); eq != std::string_view::npos) {
                inline_value = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
            }
        }
        auto flag = [&](bool& out) {
            if (inline_value) {
                error = "option " + std::string(arg) + " takes no value";
                return false;
            }
            out = true;
            return true;
        };
        // The value of an option: "--opt VALUE" or "--opt=VALUE".
        auto value = [&](std::string_view what, std::string_view& out) {
            if (inline_value) {
                out = *inline_value;
            } else if (i + 1 < argc) {
                // Moves the loop's own index, captured by reference, so that the value is not read
                // again as an argument of its own. It is taken as it stands, even with a leading
                // dash.
                out = argv[++i];
            } else {
                error = "option " + std::string(arg) + " needs a value (" + std::string(what) + ")";
                return false;
            }
            // Covers both spellings, "--size=" and an empty separate argument, so the parsers and
            // paths below get at least one character.
            if (out.empty()) {
                error = "option " + std::string(arg) + " needs a value (" + std::string(what) +
                        "), got an empty one";
                return false;
            }
            return true;
        };
        std::string_view v;
        if (arg == "--headless") {
            if (!flag(options.headless))
                return std::nullopt;
        } else if (arg == "--automation") {
            if (!flag(options.automation))
                return std::nullopt;
        } else if (arg == "--no-parental-gate") {
            // flag() can only set its target to true, while this option has to end in false; the
            // local merely gives flag() something to set while it checks for a stray value.
            bool off = false;
            if (!flag(off))
                return std::nullopt;
            options.parental_gate = false;
        } else if (arg == "--help" || arg == "-h") {
            // Does not end the parsing: a bad argument after --help still makes the whole call
            // fail.
            if (!flag(options.help))
                return std::nullopt;
        } else if (arg == "--version") {
            if (!flag(options.version))
                return std::nullopt;
        } else if (arg == "--script") {
            if (!value("FILE", v))
                return std::nullopt;
            options.script = std::filesystem::path(v);
        } else if (arg == "--size") {
            if (!value("WxH", v))
                return std::nullopt;
            if (!parse_size(v, options.width, options.height)) {
                error = "option --size: '" + std::string(v) +
                        "' is not a screen size WxH (for example 540x960, each side 1 to " +
                        std::to_string(max_screen_side) + ")";
                return std::nullopt;
            }
        } else if (arg == "--data-dir") {
            if (!value("DIR", v))
                return std::nullopt;
            options.data_dir = std::filesystem::path(v);
        } else if (arg == "--cache-dir") {
            if (!value("DIR", v))
                return std::nullopt;
            options.cache_dir = std::filesystem::path(v);
        } else if (arg == "--resources") {
            if (!value("DIR", v))
                return std::nullopt;
            options.resources_dir = std::filesystem::path(v);
        } else if (arg == "--seed") {
            if (!value("N", v))
                return std::nullopt;
            std::uint64_t seed = 0;
            if (!parse_seed(v, seed)) {
                error = "option --seed: '" + std::string(v) + "' is not a non-negative integer";
                return std::nullopt;
            }
            options.seed = seed;
        } else if (arg == "--log") {
            if (!value("FILE", v))
                return std::nullopt;
            options.log_file = std::filesystem::path(v);
        } else if (arg == "--reduced-motion") {
            options.reduced_motion = true;
        } else if (arg == "--read-aloud") {
            if (!flag(options.read_aloud))
                return std::nullopt;
        } else if (arg == "--ad-fill") {
            if (!value("LIST", v))
                return std::nullopt;
            // Receives the first item that is not a service, so that the message names that item
            // and not the whole list.
            std::string bad;
            if (!valid_ad_fill(v, bad)) {
                error = "option --ad-fill: '" + bad +
                        "' is not an ad service (use a comma-separated subset of "
                        "banner,interstitial,rewarded,second, or none)";
                return std::nullopt;
            }
            // Kept as the text that was typed, not as a parsed set; whoever reads it has to split
            // it again.
            options.ad_fill = std::string(v);
        } else if (arg.starts_with("-")) {
            // Reached only after the known names have failed to match, and also for a lone "-".
            // Arguments without a dash get the other message, since the program takes no
            // positional ones.
            error = "unknown option " + std::string(arg);
            return std::nullopt;
        } else {
            error = "unexpected argument '" + std::string(arg) + "'";
            return std::nullopt;
        }
    }
    // Both would read commands, and only one source can drive the clock.
    if (options.automation && options.script) {
        // Tested after the loop, so the order of the two options on the command line makes no
        // difference.
        error = "options --automation and --script cannot be used together";
        return std::nullopt;
    }
    return options;
}

// Returns the text instead of printing it, so the caller picks the stream. Option names, service
// names and the default are written out by hand here and must be kept in step with parse() and
// valid_ad_fill().
std::string Options::usage(const std::string& program) {
    // A raw string: quotes and line breaks appear as they are, but a closing parenthesis directly
    // followed by a double quote would end it early.
    static const char* const text = R"(Runs the app in a window.

Options:
  --headless         no window and no audio device; frames are drawn into memory at the
                     screen size; time advances 1/60 s a frame
  --automation       read commands from standard input, one per line, and answer each with
                     exactly one line of JSON on standard output; with --headless the clock
                     advances only as commands ask, without it the app runs in its window in
                     real time and commands act between frames
  --script FILE      run the same commands from a file; stop at the first failed command
                     with exit status 1
  --size WxH         screen size in pixels (default 720x1280 headless; a window opens at the
                     size and place it was left at, or the largest 9:16 size that fits)
  --data-dir DIR     folder of the preference store (default: the user's data folder for
                     the app)
  --cache-dir DIR    temporary cache folder (default: the user's cache folder for the app)
  --resources DIR    resource root (default: the installed or built resources)
  --seed N           seed of the shared random generator
  --log FILE         also write the log to FILE
  --ad-fill LIST     which local ad services have an ad to give, a comma-separated subset
                     of banner,interstitial,rewarded,second, or none (default: all)
  --no-parental-gate open links that leave the app (store pages, ads) without first asking
                     the grown-up's question
  --reduced-motion   short fades in place of the panels' slides and bounces
  --read-aloud       read aloud what keyboard focus moves onto (a button's caption, a
                     card's word) for this run, whatever the stored switch says
  --help             show this help and exit
  --version          show the app's name and version and exit

The log goes to standard error (and FILE), one message per line.

Automation commands, one per line; each line gets exactly one reply line,
{"ok":true, ...} or {"ok":false,"error":"..."}. A blank line or a line starting
with '#' does nothing and is answered {"ok":true}. Numbers are decimal (0.5, 12).
  frames N                    run N frames
  wait SECONDS                run frames until SECONDS of app time have passed
  tap PATH                    tap the centre of the object at PATH (scrolled into view
                              first); the reply names the object that took the tap
  tap-at X Y                  the same at screen pixel X, Y
  drag X1 Y1 X2 Y2 [SECONDS]  a pointer drag between two points on the screen
  wheel X Y STEPS             mouse wheel steps at a point (positive: away from the user)
  key NAME                    a key press and release (escape, backspace, alt+left,
                              return, space, left, right, up, down, tab, shift+tab,
                              0-9, kp0-kp9)
  screenshot FILE             write the current frame as PNG
  dump                        the active scene's name and every live object tree
                              and which object has keyboard focus; an object that
                              plays a sound shows its clip, and whether it plays;
                              each drawn object its fill and the colour behind it, a
                              text its colour, place and size as drawn
  prefs                       every stored preference with its integer value
  set-pref KEY VALUE          store an integer preference (persisted at once)
  quit                        end the app
PATH is object names from a root separated by '/'; NAME[k] picks the k-th live child of
that name.
)";
    return "Usage: " + program + " [OPTION]...\n" + text;
}

} // namespace engine
