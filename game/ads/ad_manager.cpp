/*
 * Runs the ads as cards that are switched on and off. A request passes available(), and a
 * full-screen card also needs both full-screen cards to be down; it then pauses the game through
 * cover(true), and a task on real time carries it on. Each cover(true) is paired with one
 * cover(false) when the card closes. Meanwhile update() gathers the play time that the frequency
 * cap reads, and lateUpdate() refits the medium rectangle to the current AdSpace.
 */
#include "game/ads/ad_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/store/store.h"
#include "game/ads/ad_space.h"
#include "game/state/saved_keys.h"

namespace {
}  // namespace

void AdManager::describe(bp::TypeBuilder& t) {
  t.field("fill", &AdManager::fill)
      .field("instantClose", &AdManager::instantClose)
      .field("closeDelay", &AdManager::closeDelay)
      .field("rewardSeconds", &AdManager::rewardSeconds)
      .field("interstitialInterval", &AdManager::interstitialInterval)
      .field("firstInterstitialAfter", &AdManager::firstInterstitialAfter)
      .field("interstitial", &AdManager::interstitial)
      .field("closeButton", &AdManager::closeButton)
      .field("banner", &AdManager::banner)
      .field("mrec", &AdManager::mrec)
      .field("rewarded", &AdManager::rewarded)
      .field("rewardCountdown", &AdManager::rewardCountdown)
      .op("ShowInterstitial", &AdManager::ShowInterstitial)
      .op("CloseInterstitial", &AdManager::CloseInterstitial)
      .op("ShowBanner", &AdManager::ShowBanner)
      .op("HideBanner", &AdManager::HideBanner)
      .op("ShowMRec", &AdManager::ShowMRec)
      .op("HideMRec", &AdManager::HideMRec)
      .op("showRewardedVideo", &AdManager::showRewardedVideo)
      .op("MediationDebugger", &AdManager::MediationDebugger);
}

void AdManager::awake() {
  if (_Instance && _Instance != this) {
    // A second copy leaves before it touches _Instance or the cards, so the first manager stays in
    // charge.
    destroy(gameObject());
    return;
  }
  _Instance = this;
  // The manager's own cards pause the application, so it has to keep running for their timers.
  gameObject().setRunsWhilePaused(true);
  engine().keepAcrossLoads(gameObject());
  for (auto* card : {&interstitial, &closeButton, &banner, &mrec, &rewarded}) showObject(*card, false);
}

void AdManager::onDestroy() {
  // A rejected copy is destroyed too; the comparison keeps it from clearing the surviving
  // manager's pointer.
  if (_Instance == this) _Instance = nullptr;
  // An ad that goes away with its manager must not leave the game paused.
  while (covers_ > 0) cover(false);
}

AdManager* ads() { return AdManager::_Instance; }

void AdManager::update() {
  // Unscaled time keeps the game's time scale out of the frequency cap, and paused frames do not
  // count.
  if (!engine().applicationPaused()) playSeconds_ += time().unscaledDeltaTime();
}

void AdManager::lateUpdate() {
  // Refitting each frame lets the box follow a change of panel or screen size.
  if (mrecOn_) placeMRec();
}

void AdManager::placeMRec() {
  bp::RectTransform* box = mrec ? mrec->getComponent<bp::RectTransform>() : nullptr;
  if (!box) return;
  // Saved only once: a later pass would record the fitted place, and the box could not return to
  // its own.
  if (!mrecPlace_) mrecPlace_ = Place{box->anchorMin(), box->anchorMax(), box->pivot(), box->anchoredPosition()};
  AdSpace* space = AdSpace::current();
  const bp::RectTransform* room = space ? space->gameObject().getComponent<bp::RectTransform>() : nullptr;
  bp::Transform& t = box->transform();
  // The width is a divisor below, so a room with no width yet is treated like no room at all.
  if (!room || room->size().x <= 0) {
    box->setAnchors(mrecPlace_->anchorMin, mrecPlace_->anchorMax);
    box->setPivot(mrecPlace_->pivot);
    box->setAnchoredPosition(mrecPlace_->position);
    if (t.localScale() != bp::Vec3(1, 1, 1)) t.setLocalScale({1, 1, 1});
    return;
  }
  // Screen pixels per unit, of the room's canvas and of the box's own.
  const auto c = room->worldCorners();
  // Corners 0 and 3 are taken as the ends of the width: 450 pixels across 225 units gives 2 pixels
  // per unit.
  const float roomUnit = glm::length(bp::Vec2(c[3] - c[0])) / room->size().x;
  const bp::Vec3 parentScale = t.parent() ? t.parent()->lossyScale() : bp::Vec3(1);
  // The lower bound keeps the divisions below finite when the parent is scaled to zero.
  const float boxUnit = std::max(parentScale.x, 1e-6f);
  bp::Vec2 lo(c[0]), hi(c[0]);
  for (const bp::Vec3& p : c) {
    lo = glm::min(lo, bp::Vec2(p));
    hi = glm::max(hi, bp::Vec2(p));
  }
  // Its full size is its size in the room's units; smaller only where the room is.
  const bp::Vec2 full = box->size() * roomUnit;
  // A 300 x 250 box at 2 pixels per unit wants 600 x 500 pixels. In a room of 450 x 500 the ratios
  // are 0.75 and 1, so fit is 0.75. The 1 in the list stops a larger room from enlarging the box.
  const float fit = std::max(0.0f, std::min({1.0f, (hi.x - lo.x) / full.x, (hi.y - lo.y) / full.y}));
  // Dividing by boxUnit cancels the parent's scale. With the numbers above and a boxUnit of 1 the
  // scale is 1.5, and 300 units then cover the room's 450 pixels.
  const float scale = fit * roomUnit / boxUnit;
  box->setAnchors({0, 0}, {0, 0});
  box->setPivot({0.5f, 0.5f});
  // With both anchors at the parent's lower corner, this is the room's centre in parent units. It
  // presumes that this corner lies at the pixel origin.
  box->setAnchoredPosition((lo + hi) * 0.5f / boxUnit);
  if (t.localScale() != bp::Vec3(scale, scale, 1)) t.setLocalScale({scale, scale, 1});
}

bool AdManager::interstitialDue() const {
  if (playSeconds_ < firstInterstitialAfter) return false;
  // With the defaults 60 and 90, a card shown at 60 seconds blocks requests at 149 and lets one
  // through at 150. The zero test matters because lastInterstitialAt_ starts at 0: without it the
  // first card would wait for 90 seconds instead of 60.
  return interstitialsShown_ == 0 || playSeconds_ - lastInterstitialAt_ >= interstitialInterval;
}

bool AdManager::available() const { return !engine().config().noAds && fill == AdFill::Always; }

// covers_ counts the pauses this object has pushed, so it never pops one that belongs to someone
// else.
void AdManager::cover(bool on) {
  if (on) {
    ++covers_;
    engine().pushPause();
  } else if (covers_ > 0) {
    --covers_;
    engine().popPause();
  }
}

void AdManager::ShowInterstitial() {
  ++interstitialRequests_;
  ++requests_;
  if (!available() || showingInterstitial_ || showingRewarded_ || !interstitialDue()) return;
  // Recorded before the instantClose exit, so a card closed at once uses up the interval as well.
  ++interstitialsShown_;
  lastInterstitialAt_ = playSeconds_;
  if (instantClose) return;  // shown and closed at once: nothing stays on screen
  showingInterstitial_ = true;
  showObject(interstitial, true);
  showObject(closeButton, false);
  cover(true);
  startTask(closeButtonLater());
}

bp::Task AdManager::closeButtonLater() {
  co_await bp::WaitForSecondsRealtime{closeDelay};
  // The card may have been closed during the wait; the button must not appear without it.
  if (showingInterstitial_) showObject(closeButton, true);
}

void AdManager::CloseInterstitial() {
  // Without this test a stray call during a rewarded video would release the pause held for that
  // card.
  if (!showingInterstitial_) return;
  showingInterstitial_ = false;
  showObject(interstitial, false);
  showObject(closeButton, false);
  cover(false);
}

void AdManager::ShowBanner() {
  ++requests_;
  // A request that is refused also takes down a banner that was already showing.
  bannerOn_ = available();
  showObject(banner, bannerOn_);
}
void AdManager::HideBanner() {
  ++requests_;
  bannerOn_ = false;
  showObject(banner, false);
}
void AdManager::ShowMRec() {
  ++requests_;
  mrecOn_ = available();
  showObject(mrec, mrecOn_);
}
void AdManager::HideMRec() {
  ++requests_;
  mrecOn_ = false;
  showObject(mrec, false);
}

void AdManager::showRewardedVideo() {
  ++requests_;
  bp::Store* store = engine().service<bp::Store>();
  // A request made while a card is up leaves the reward key as it was, so no outcome is reported
  // for it.
  if (showingRewarded_ || showingInterstitial_) return;
  if (!available()) {
    keys::set(store, keys::Reward, keys::RewardFailed);
    return;
  }
  if (instantClose) {
    keys::set(store, keys::Reward, keys::RewardGranted);
    return;
  }
  showingRewarded_ = true;
  showObject(rewarded, true);
  // The pause comes before the task, because a countdown of zero has no wait before
  // finishRewarded() releases it.
  cover(true);
  startTask(rewardedCountdown());
}

bp::Task AdManager::rewardedCountdown() {
  // Rounded up to whole seconds: 5 shows 5, 4, 3, 2, 1, and 2.5 counts from 3. Zero or less skips
  // the loop and grants the reward without a wait.
  for (int left = static_cast<int>(std::ceil(rewardSeconds)); left > 0; --left) {
    setText(rewardCountdown, std::to_string(left));
    co_await bp::WaitForSecondsRealtime{1};
  }
  finishRewarded();
}

void AdManager::finishRewarded() {
  showingRewarded_ = false;
  showObject(rewarded, false);
  cover(false);
  // ShowReward picks this value up from the store and clears it.
  keys::set(engine().service<bp::Store>(), keys::Reward, keys::RewardGranted);
}

void AdManager::MediationDebugger() {
  debugLog(std::string("ads: house service, fill ") + (fill == AdFill::Always ? "always" : "never") +
           (engine().config().noAds ? ", off (--no-ads)" : "") + ", banner " + (bannerOn_ ? "on" : "off") +
           ", mrec " + (mrecOn_ ? "on" : "off") + ", interstitial " + (showingInterstitial_ ? "showing" : "none") +
           ", rewarded " + (showingRewarded_ ? "showing" : "none"));
}
