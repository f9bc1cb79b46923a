#pragma once
// Runs the game in a window (or an offscreen surface) until it quits; returns the exit status.

namespace bp {
class Engine;
struct Options;
int runWindowed(Engine& engine, const Options& options);
}  // namespace bp
