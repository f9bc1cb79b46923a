/*
 * Enters the advertising components, the manager and its scene-side helpers alike, in the type
 * registry that the caller passes in.
 */
#include "engine/core/type_registry.h"
#include "game/ads/ad_components.h"
#include "game/ads/ad_manager.h"
#include "game/ads/ad_space.h"

void registerAdsTypes(bp::TypeRegistry& types) {
  types.add<AdManager>();
  types.add<adInitialize>();
  types.add<TW_AdsManager>();
  types.add<ShowReward>();
  types.add<OrientationChecker>();
  types.add<MBREnableDisable>();
  types.add<AdSpace>();
}
