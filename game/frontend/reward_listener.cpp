/*
 * Polls the saved outcome each frame and runs the matching list of bindings.
 */
#include "game/frontend/reward_listener.h"

#include "engine/core/engine.h"
#include "game/state/saved_keys.h"

void RewardListener::update() {
  bp::Store* store = engine().service<bp::Store>();
  const int outcome = keys::get(store, keys::Reward);
  if (outcome != keys::RewardGranted && outcome != keys::RewardFailed) return;
  // Cleared before the bindings run, so an outcome they store themselves is not wiped here.
  keys::set(store, keys::Reward, keys::RewardNone);
  bp::invokeAll(outcome == keys::RewardGranted ? onGranted : onFailed);
}
