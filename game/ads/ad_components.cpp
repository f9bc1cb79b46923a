/*
 * Ties scene objects to the advertising service. Calls go through ads(), which is null while no
 * manager exists, so a forwarded request is then dropped quietly. The outcome of a rewarded video
 * comes back through the store: AdManager writes keys::Reward, and ShowReward polls that key,
 * shows a text and resets it.
 */
#include "game/ads/ad_components.h"

#include "engine/core/engine.h"
#include "engine/store/store.h"
#include "game/ads/ad_manager.h"
#include "game/state/saved_keys.h"

void adInitialize::start() {
  // The guard goes by object name. If the existing manager had another name, a second one would be
  // created here and AdManager::awake() would destroy it.
  if (engine().find("AdManager(Clone)")) return;
  if (!AdManagerPrefb) {
    debugLog("adInitialize: no AdManagerPrefb");
    return;
  }
  engine().instantiate(*AdManagerPrefb.ptr);
}

void TW_AdsManager::describe(bp::TypeBuilder& t) {
  t.op("ShowBanner", &TW_AdsManager::ShowBanner)
      .op("HideBanner", &TW_AdsManager::HideBanner)
      .op("ShowInterstitial", &TW_AdsManager::ShowInterstitial)
      .op("ShowRewardedVideo", &TW_AdsManager::ShowRewardedVideo)
      .op("ShowNative", &TW_AdsManager::ShowNative)
      .op("HideNative", &TW_AdsManager::HideNative)
      .op("MediationDebugger", &TW_AdsManager::MediationDebugger)
      .op("RequestBanner", &TW_AdsManager::RequestBanner)
      .op("RequestInterstitial", &TW_AdsManager::RequestInterstitial)
      .op("RequestRewardedVideo", &TW_AdsManager::RequestRewardedVideo)
      .op("DestroyBanner", &TW_AdsManager::DestroyBanner);
}
void TW_AdsManager::ShowBanner() {
  if (auto* a = ads()) a->ShowBanner();
}
void TW_AdsManager::HideBanner() {
  if (auto* a = ads()) a->HideBanner();
}
void TW_AdsManager::ShowInterstitial() {
  if (auto* a = ads()) a->ShowInterstitial();
}
void TW_AdsManager::ShowRewardedVideo() {
  if (auto* a = ads()) a->showRewardedVideo();
}
void TW_AdsManager::ShowNative() {
  // Native requests are served by the medium rectangle, the same one MBREnableDisable switches, so
  // the latest call decides.
  if (auto* a = ads()) a->ShowMRec();
}
void TW_AdsManager::HideNative() {
  if (auto* a = ads()) a->HideMRec();
}
void TW_AdsManager::MediationDebugger() {
  if (auto* a = ads()) a->MediationDebugger();
}

void ShowReward::update() {
  bp::Store* store = engine().service<bp::Store>();
  if (!store) return;
  const int reward = keys::get(*store, keys::Reward);
  if (reward == keys::RewardGranted) setText(Result, "Congratulation you got your reward");
  else if (reward == keys::RewardFailed) setText(Result, "Sorry! Video failed to load");
  else return;
  // The reset lets each outcome be handled once; otherwise the label would be rewritten on every
  // update.
  keys::set(*store, keys::Reward, keys::RewardNone);
}

void OrientationChecker::onEnable() {
  const auto& children = transform().children();
  const bp::Screen& screen = engine().screen();
  // A square screen counts as landscape: 1080 x 1920 picks child 0, while 1920 x 1080 and 1000 x
  // 1000 pick child 1.
  const size_t which = screen.height > screen.width ? 0 : 1;
  shown_ = which < children.size() ? &children[which]->gameObject() : nullptr;
  showObject(shown_, true);
}

void OrientationChecker::onDisable() {
  // Hides the remembered child, so the right one goes even if the screen's shape has changed since
  // onEnable().
  showObject(shown_, false);
  shown_ = nullptr;
}

void MBREnableDisable::onEnable() {
  if (auto* a = ads()) a->ShowMRec();
}
void MBREnableDisable::onDisable() {
  if (auto* a = ads()) a->HideMRec();
}
