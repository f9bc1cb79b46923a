#pragma once
// The advertising service: house ads, local, no network. One AdManager lives for the whole run
// (kept across scene loads; a second copy removes itself) and is reached through _Instance.
//
// - Interstitial: a full-screen card. While it shows, the application is paused behind it
//   (Engine::pushPause: no game time passes and only the card's objects run and take input; the
//   game's own time scale is left alone). Its close button appears after closeDelay seconds of
//   real time; CloseInterstitial takes the card down.
// - Banner: a strip at the bottom; medium rectangle: a 300 x 250 box. Shown and hidden as asked.
// - Rewarded video: a card with a rewardSeconds countdown (real time, game paused behind it);
//   at its end "reward" = 1. With nothing to show, "reward" = 2 at once.
//
// Settings: fill (Always / Never: no ad is ever available), instantClose (cards close at once:
// tests and demos), and the interstitial frequency cap: at most one card every
// interstitialInterval seconds of play, and none in the first firstInterstitialAfter seconds of a
// run. Play time is the run's real time less the time a card covered the game. A request the cap
// turns down counts as a request all the same: the game asks exactly where it always asks. --no-ads turns everything off: nothing shows, rewarded videos report 2.

#include <array>
#include <optional>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/field_codec.h"
#include "engine/core/type_registry.h"
#include "game/common/engine_links.h"

enum class AdFill { Always, Never };

namespace bp {
template <>
struct EnumNames<AdFill> {
  static constexpr std::array<std::string_view, 2> names{"Always", "Never"};
};
}  // namespace bp

class AdManager : public bp::Component {
  BP_COMPONENT(AdManager)
 public:
  static inline AdManager* _Instance = nullptr;

  AdFill fill = AdFill::Always;
  bool instantClose = false;
  float closeDelay = 2;
  float rewardSeconds = 5;
  float interstitialInterval = 90;
  float firstInterstitialAfter = 60;
  // The cards, children of the manager's object.
  bp::Ref<bp::SceneObject> interstitial;
  bp::Ref<bp::SceneObject> closeButton;
  bp::Ref<bp::SceneObject> banner;
  bp::Ref<bp::SceneObject> mrec;
  bp::Ref<bp::SceneObject> rewarded;
  LabelRef rewardCountdown;

  void awake() override;
  void onDestroy() override;
  void update() override;
  void lateUpdate() override;

  void ShowInterstitial();
  void CloseInterstitial();
  void ShowBanner();
  void HideBanner();
  void ShowMRec();
  void HideMRec();
  void showRewardedVideo();
  // The service's diagnostic view: its state in the log.
  void MediationDebugger();

  bool interstitialShowing() const { return showingInterstitial_; }
  bool rewardedShowing() const { return showingRewarded_; }
  bool bannerShowing() const { return bannerOn_; }
  bool mrecShowing() const { return mrecOn_; }
  // Every request made of the service so far, shown or not (what a caller asked for).
  int interstitialRequests() const { return interstitialRequests_; }
  int requests() const { return requests_; }
  // Interstitial cards actually put on screen.
  int interstitialsShown() const { return interstitialsShown_; }
  float playSeconds() const { return playSeconds_; }

  static void describe(bp::TypeBuilder& t);

 private:
  bool available() const;
  // The frequency cap lets a card through now.
  bool interstitialDue() const;
  bp::Task closeButtonLater();
  bp::Task rewardedCountdown();
  void finishRewarded();
  void cover(bool on);
  // The medium rectangle fitted into the shown panel's room for it (ad_space.h), or in its own
  // place when no panel leaves one.
  void placeMRec();

  bool showingInterstitial_ = false;
  bool showingRewarded_ = false;
  bool bannerOn_ = false;
  bool mrecOn_ = false;
  int covers_ = 0;
  int interstitialRequests_ = 0;
  int requests_ = 0;
  int interstitialsShown_ = 0;
  float playSeconds_ = 0;
  float lastInterstitialAt_ = 0;
  // The box's place as its template gives it, taken before the first move.
  struct Place {
    bp::Vec2 anchorMin, anchorMax, pivot, position;
  };
  std::optional<Place> mrecPlace_;
};

// The advertising service when it exists.
AdManager* ads();
