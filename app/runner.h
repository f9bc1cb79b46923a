#pragma once
// The frame loop of the game binary, the same for every backend: on the wall clock in a window,
// on a fixed frame time otherwise.

#include <chrono>
#include <optional>
#include <string>

namespace bp {

class Engine;
class ScriptPlayer;
struct Options;

// How many frames a run takes (nullopt: until a quit, or the window closes): --frames N; else
// until the script's quit; else, in a window, until it closes; else a display-less rendered run
// takes 600 frames, and a headless one is an error. A run without a window ends with its
// screenshot frame. Every script line must fall inside the run: false and `error` otherwise.
bool frameLimit(const Options& o, bool window, const ScriptPlayer& script, std::optional<int>& frames,
                std::string& error);

// Runs frames until the limit, the script's quit or a quit request; takes the screenshot.
// Returns the exit status. A rendered run logs how long after `started` its first frame was on
// the screen ("first frame presented after N ms"), the start-up figure that matters to a player.
int runFrames(Engine& engine, const Options& o, std::optional<int> frames,
              std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now());

}  // namespace bp
