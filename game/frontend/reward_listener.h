#pragma once
// Links the outcome of a rewarded video ("reward", written by the advertising service) to the
// scene: a granted reward runs onGranted once, a failed video onFailed once; either way the
// outcome is then cleared to 0, so it is never paid twice.

#include <vector>

#include "engine/core/binding.h"
#include "engine/core/component.h"
#include "engine/core/type_registry.h"

class RewardListener : public bp::Component {
  BP_COMPONENT(RewardListener)
 public:
  std::vector<bp::OpBinding> onGranted;
  std::vector<bp::OpBinding> onFailed;

  void update() override;

  static void describe(bp::TypeBuilder& t) {
    t.field("onGranted", &RewardListener::onGranted).field("onFailed", &RewardListener::onFailed);
  }
};
