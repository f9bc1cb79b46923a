/*
 * Plays the won attempt by placing the vehicle and trailer at recorded poses, not by driving them.
 * The attempt is looked up again at each use, so no pointer to it is kept between calls. Opening,
 * scrubbing, playing and closing all set the pose through show, which also moves the playhead and
 * the bar.
 */
#include "game/level/replay_player.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/ui/slider.h"
#include "game/level/replay_recorder.h"

namespace {

const Replay* wonAttempt(bp::SceneObject& self) {
  const ReplayRecorder* r = self.getComponent<ReplayRecorder>();
  return r && r->won() && !r->attempt().frames.empty() ? &r->attempt() : nullptr;
}

}  // namespace

void ReplayPlayer::Open() {
  if (!wonAttempt(gameObject())) return;
  open_ = true;
  playing_ = true;
  setSpeed(1);
  showObject(WinPanel, false);
  showObject(Bar, true);
  show(0);
}

// The panels swap back even when no attempt is found; only the final pose is skipped.
void ReplayPlayer::Close() {
  const Replay* replay = wonAttempt(gameObject());
  open_ = false;
  playing_ = false;
  showObject(Bar, false);
  showObject(WinPanel, true);
  // Where the vehicle stood when the level was won.
  if (replay) show(replay->duration());
}

void ReplayPlayer::PlayPause() {
  const Replay* replay = wonAttempt(gameObject());
  if (!open_ || !replay) return;
  // At the end, play starts again from the beginning.
  if (!playing_ && t_ >= replay->duration()) t_ = 0;
  playing_ = !playing_;
}

// From double speed this goes straight to half; a second press returns to normal.
void ReplayPlayer::Slower() { setSpeed(speed_ == 0.5f ? 1.0f : 0.5f); }
void ReplayPlayer::Faster() { setSpeed(speed_ == 2.0f ? 1.0f : 2.0f); }

void ReplayPlayer::setSpeed(float s) {
  speed_ = s;
  // Exact comparison works because the callers pass only 0.5, 1 and 2, which floats hold exactly.
  setText(SpeedLabel, s == 0.5f ? "0.5x" : s == 2.0f ? "2x" : "1x");
}

void ReplayPlayer::ScrubTo(float fraction) {
  const Replay* replay = wonAttempt(gameObject());
  if (!open_ || !replay) return;
  // A fraction of 0.25 in an 8 s replay shows second 2. The playing state is untouched, so
  // playback goes on from there.
  show(std::clamp(fraction, 0.0f, 1.0f) * replay->duration());
}

void ReplayPlayer::update() {
  const Replay* replay = wonAttempt(gameObject());
  if (!open_ || !replay || !playing_) return;
  // Real time: the replay plays on whatever the game's clock does.
  float t = t_ + time().unscaledDeltaTime() * speed_;
  if (t >= replay->duration()) {
    t = replay->duration();
    playing_ = false;
  }
  show(t);
}

void ReplayPlayer::show(float t) {
  const Replay* replay = wonAttempt(gameObject());
  if (!replay) return;
  t_ = t;
  const ReplayFrame f = replay->at(t);
  if (bp::SceneObject* v = engine().findWithTag("Player")) v->transform().setPositionAndRotation(f.vehicle.position, f.vehicle.rotation);
  if (replay->trailer)
    if (bp::SceneObject* tr = engine().findWithTag("Trailer")) tr->transform().setPositionAndRotation(f.trailer.position, f.trailer.rotation);
  // Set without notifying, so the playhead's own movement is not taken for a scrub. A zero
  // duration puts the bar at 0 instead of dividing by zero.
  if (bp::Slider* s = Scrub.get()) s->setValueWithoutNotify(replay->duration() > 0 ? t / replay->duration() : 0);
}
