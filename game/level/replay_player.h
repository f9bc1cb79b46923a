#pragma once
// The win panel's replay of the attempt just won: the vehicle (and its trailer) moved along the
// recorded poses, with play and pause, a scrub bar, half and double speed, and the cameras of the
// level (the camera button steps through them as in play). Closing it puts the panel back.

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "engine/ui/slider.h"
#include "game/common/engine_links.h"

class ReplayPlayer : public bp::Component {
  BP_COMPONENT(ReplayPlayer)
 public:
  bp::Ref<bp::SceneObject> Bar;       // the replay's controls
  bp::Ref<bp::SceneObject> WinPanel;  // hidden while the replay shows
  bp::Ref<bp::Slider> Scrub;
  LabelRef SpeedLabel;

  void update() override;

  void Open();
  void Close();
  void PlayPause();
  // 0.5x, 2x: each switches between its speed and normal speed.
  void Slower();
  void Faster();
  void ScrubTo(float fraction);

  bool open() const { return open_; }
  bool playing() const { return playing_; }
  float playhead() const { return t_; }
  float speed() const { return speed_; }

  static void describe(bp::TypeBuilder& t) {
    t.needs("Bar", &ReplayPlayer::Bar)
        .needs("WinPanel", &ReplayPlayer::WinPanel)
        .needs("Scrub", &ReplayPlayer::Scrub)
        .field("SpeedLabel", &ReplayPlayer::SpeedLabel)
        .op("Open", &ReplayPlayer::Open)
        .op("Close", &ReplayPlayer::Close)
        .op("PlayPause", &ReplayPlayer::PlayPause)
        .op("Slower", &ReplayPlayer::Slower)
        .op("Faster", &ReplayPlayer::Faster)
        .op("ScrubTo", &ReplayPlayer::ScrubTo);
  }

 private:
  void show(float t);
  void setSpeed(float s);

  bool open_ = false;
  bool playing_ = false;
  float t_ = 0;
  float speed_ = 1;
};
