#pragma once
// A backend still being opened on another thread: opening the sound device can block for tens of
// milliseconds (more where there is none to find), which the first scene's loading can use. Until
// it is there, voices are handed out and their settings kept; the first call that needs sound
// itself (play, stop, report, update, ...) waits for it and passes on what was kept.

#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace bp {

// What the opening thread made, and the lines it would have logged (written to the game's log on
// the game's thread once the backend is taken).
struct OpenedAudio {
  std::unique_ptr<AudioBackend> backend;
  std::vector<std::string> log;
};

std::unique_ptr<AudioBackend> makeDeferredAudioBackend(Log& log, std::future<OpenedAudio> opening);

}  // namespace bp
