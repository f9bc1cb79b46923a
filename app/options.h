#pragma once
// The game's command line.

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace bp {

struct Options {
  bool help = false;
  bool headless = false;
  std::string scene;  // first scene; empty = the default
  int frames = -1;    // headless: frames to run (-1: until quit)
  double dt = 1.0 / 60.0;
  std::vector<std::pair<std::string, std::string>> sets;  // --set KEY=VALUE, in order
  std::string dataDir;
  std::string assetsDir;
  bool dumpStore = false;
  std::string logFile;
  bool dev = false;
  bool noAds = false;
  int windowWidth = 0, windowHeight = 0;  // --windowed WxH (0: full screen)
  std::string screenshot;
  int screenshotFrame = -1;
  int frameCap = 0;  // --frame-cap 30|60 (0: vsync only)
  std::string script;
};

// Parses argv; on a bad option returns nullopt and sets `error`.
std::optional<Options> parseOptions(int argc, char** argv, std::string& error);
std::string optionsHelp();

}  // namespace bp
