/*
 * Hands the level components to the type registry, one add per class, and keeps no state of its
 * own. Each add names a class as a template argument, which is why the components' headers are all
 * included here.
 */
#include "engine/core/type_registry.h"
#include "game/level/ai_bus.h"
#include "game/level/bus_route.h"
#include "game/level/collision_item.h"
#include "game/level/door.h"
#include "game/level/gama_city.h"
#include "game/level/gama_manager.h"
#include "game/level/game_manager.h"
#include "game/level/ghost_car.h"
#include "game/level/helper.h"
#include "game/level/parking_level.h"
#include "game/level/path_arc.h"
#include "game/level/pause_men.h"
#include "game/level/prop_variant.h"
#include "game/level/replay_player.h"
#include "game/level/replay_recorder.h"
#include "game/level/show_me.h"
#include "game/level/success.h"
#include "game/level/time_down.h"
#include "game/level/timer.h"
#include "game/level/trigger_front_back.h"

// A new level component needs both its header above and its own add here, or this function leaves
// it out.
void registerLevelTypes(bp::TypeRegistry& types) {
  types.add<ParkingManager>();
  // ParkingLevel, the base of this class and the next, is abstract and so has no entry; only the
  // two concrete managers do.
  types.add<ParkingCity>();
  types.add<PathArc>();
  types.add<TriggerFrontBack>();
  types.add<ParkingTrigger>();
  types.add<CollisionItem>();
  types.add<PropVariant>();
  types.add<CollisionItemCar>();
  types.add<Door>();
  types.add<AIBus>();
  types.add<BusRoute>();
  types.add<TimeDown>();
  types.add<Timer>();
  types.add<GamaManager>();
  types.add<GamaCity>();
  types.add<Success>();
  types.add<PauseMen>();
  types.add<GameManager>();
  types.add<Helper>();
  types.add<ShowMeRoute>();
  types.add<ShowMe>();
  types.add<ReplayRecorder>();
  types.add<GhostCar>();
  types.add<ReplayPlayer>();
}
