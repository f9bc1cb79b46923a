#pragma once
// The scene-side pieces of the advertising service: creating it, a facade, the rewarded-video
// result label, an orientation switch and the medium rectangle that follows a panel.

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/template.h"
#include "engine/core/type_registry.h"
#include "game/common/engine_links.h"

// Creates the one AdManager from its template unless "AdManager(Clone)" already exists.
class adInitialize : public bp::Component {
  BP_COMPONENT(adInitialize)
 public:
  bp::AssetRef<bp::Template> AdManagerPrefb;
  void start() override;
  static void describe(bp::TypeBuilder& t) { t.field("AdManagerPrefb", &adInitialize::AdManagerPrefb); }
};

// Forwards to the AdManager; its request and destroy operations do nothing.
class TW_AdsManager : public bp::Component {
  BP_COMPONENT(TW_AdsManager)
 public:
  void ShowBanner();
  void HideBanner();
  void ShowInterstitial();
  void ShowRewardedVideo();
  void ShowNative();
  void HideNative();
  void MediationDebugger();
  void RequestBanner() {}
  void RequestInterstitial() {}
  void RequestRewardedVideo() {}
  void DestroyBanner() {}
  static void describe(bp::TypeBuilder& t);
};

// Shows the outcome of the last rewarded video and clears it.
class ShowReward : public bp::Component {
  BP_COMPONENT(ShowReward)
 public:
  LabelRef Result;
  void start() override { setText(Result, "Loaded"); }
  void update() override;
  static void describe(bp::TypeBuilder& t) { t.field("Result", &ShowReward::Result); }
};

// Shows the first child in portrait and the second in landscape while enabled.
class OrientationChecker : public bp::Component {
  BP_COMPONENT(OrientationChecker)
 public:
  void onEnable() override;
  void onDisable() override;
  static void describe(bp::TypeBuilder&) {}

 private:
  bp::Ref<bp::SceneObject> shown_;
};

// A panel that carries this shows the medium rectangle while it is enabled.
class MBREnableDisable : public bp::Component {
  BP_COMPONENT(MBREnableDisable)
 public:
  void onEnable() override;
  void onDisable() override;
  static void describe(bp::TypeBuilder&) {}
};
