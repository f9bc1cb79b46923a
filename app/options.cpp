/*
 * Turns the argument vector into an Options value in one left-to-right pass, and holds the help
 * text. Each known option either sets a flag or takes the following argument, and numbers are
 * range-checked here so the rest of the program can use them as they are. The first problem ends
 * the pass with a message in `error` and no Options. Text such as paths, scene names and --set
 * values is stored unchecked.
 */
#include "app/options.h"

#include <cstdlib>
#include <sstream>

namespace bp {

namespace {
// Accepts a decimal number only if it fills the whole string: "12" passes, "12x" stops at the x
// and fails. The empty string is refused first, because strtol would return 0 for it with `end` on
// the terminator. `out` is written only on success, so a failed parse leaves the default in place.
bool parseInt(const std::string& s, int& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  const long v = std::strtol(s.c_str(), &end, 10);
  if (*end != '\0' || v < -2147483647L || v > 2147483647L) return false;
  out = static_cast<int>(v);
  return true;
}
}  // namespace

// Nothing ties this text to the parser: an option added to parseOptions must be added here by
// hand. The raw string prints exactly as typed, line breaks included.
std::string optionsHelp() {
  return R"(Usage: baypark [options]

  --scene NAME            first scene (default: Splash, the game's own first screen)
  --set KEY=VALUE         seed the saved-state store before the first scene loads; a value
                          containing '.' is a float, anything else an integer (repeatable)
  --data-dir DIR          where the saved state lives (default: $XDG_DATA_HOME/baypark)
  --assets DIR            asset folder (default: the source tree's assets/)
  --log FILE              write the debug log to FILE instead of stderr
  --dev                   developer mode: debug keys (H wipes the saved state, E adds coins)
  --no-ads                no advertisements at all
  --windowed WxH          a window of W x H pixels instead of full screen
  --screenshot FILE       write the last frame as a PNG
  --screenshot-frame N    ...or frame N instead
  --frame-cap FPS         at most 30 or 60 frames a second (default: the display's vsync)
  --script FILE           scripted input, one command a line (docs/script.md)
  --headless              no window, GPU or sound: fixed frame time, input from --script
  --frames N              run N frames, then quit (headless without it: until the script's quit)
  --dt SECONDS            headless: frame time (default 1/60)
  --dump-store            at exit, print the whole store as one JSON object
  --help                  this text
)";
}

std::optional<Options> parseOptions(int argc, char** argv, std::string& error) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Moves `i` on to the argument it takes, so the loop does not read that argument as an option.
    // It takes whatever comes next, even with a leading dash: "--frames -5" reaches the range
    // check as "-5".
    auto value = [&](std::string& out) -> bool {
      if (i + 1 >= argc) {
        error = a + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--dump-store") {
      o.dumpStore = true;
    } else if (a == "--dev") {
      o.dev = true;
    } else if (a == "--no-ads") {
      o.noAds = true;
    } else if (a == "--scene") {
      if (!value(o.scene)) return std::nullopt;
    } else if (a == "--frames") {
      if (!value(v)) return std::nullopt;
      // Negative counts are refused because -1 is the default that stands for "not given"; 0 is
      // accepted.
      if (!parseInt(v, o.frames) || o.frames < 0) {
        error = "--frames needs a whole number of frames, got '" + v + "'";
        return std::nullopt;
      }
    } else if (a == "--dt") {
      if (!value(v)) return std::nullopt;
      char* end = nullptr;
      o.dt = std::strtod(v.c_str(), &end);
      // Written as !(dt > 0) so that NaN fails too. An empty value parses as 0 and is caught by
      // the same test.
      if (*end != '\0' || !(o.dt > 0) || o.dt > 1.0) {
        error = "--dt needs seconds between 0 and 1, got '" + v + "'";
        return std::nullopt;
      }
    } else if (a == "--set") {
      if (!value(v)) return std::nullopt;
      const auto eq = v.find('=');
      // Splits at the first '=', so "A=b=c" gives key "A" and value "b=c". An empty key is refused
      // here; the value is judged later by seedStore.
      if (eq == std::string::npos || eq == 0) {
        error = "--set needs KEY=VALUE, got '" + v + "'";
        return std::nullopt;
      }
      o.sets.emplace_back(v.substr(0, eq), v.substr(eq + 1));
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return std::nullopt;
    } else if (a == "--assets") {
      if (!value(o.assetsDir)) return std::nullopt;
    } else if (a == "--log") {
      if (!value(o.logFile)) return std::nullopt;
    } else if (a == "--windowed") {
      if (!value(v)) return std::nullopt;
      const auto x = v.find('x');
      // The test for a missing 'x' must come first: npos + 1 wraps to 0, and the second substr
      // would then read the whole string. "1280x720" splits at index 4 into 1280 and 720.
      if (x == std::string::npos || !parseInt(v.substr(0, x), o.windowWidth) ||
          !parseInt(v.substr(x + 1), o.windowHeight) || o.windowWidth < 64 || o.windowHeight < 64 ||
          o.windowWidth > 16384 || o.windowHeight > 16384) {
        error = "--windowed needs WxH such as 1280x720, got '" + v + "'";
        return std::nullopt;
      }
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return std::nullopt;
    } else if (a == "--screenshot-frame") {
      if (!value(v)) return std::nullopt;
      if (!parseInt(v, o.screenshotFrame) || o.screenshotFrame < 0) {
        error = "--screenshot-frame needs a frame number, got '" + v + "'";
        return std::nullopt;
      }
    } else if (a == "--frame-cap") {
      if (!value(v)) return std::nullopt;
      if (!parseInt(v, o.frameCap) || (o.frameCap != 30 && o.frameCap != 60)) {
        error = "--frame-cap needs 30 or 60, got '" + v + "'";
        return std::nullopt;
      }
    } else if (a == "--script") {
      if (!value(o.script)) return std::nullopt;
    } else {
      error = "unknown option '" + a + "' (see --help)";
      return std::nullopt;
    }
  }
  // Checked after the loop so that the two options conflict in either order.
  if (o.headless && !o.screenshot.empty()) {
    error = "--screenshot needs a GPU; it cannot go with --headless";
    return std::nullopt;
  }
  return o;
}

}  // namespace bp
