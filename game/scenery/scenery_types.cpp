/*
 * Adds the scenery components to the type registry in a single call. A new component needs its
 * header included above and its own add line here to be registered by this function.
 */
#include "engine/core/type_registry.h"
#include "game/scenery/flare_look_at.h"
#include "game/scenery/mobile_color_grading.h"
#include "game/scenery/parallax.h"
#include "game/scenery/red_blue.h"
#include "game/scenery/rotators.h"
#include "game/scenery/shaft_volume.h"
#include "game/scenery/simple_flare.h"
#include "game/scenery/timed_object_detroyer.h"

void registerSceneryTypes(bp::TypeRegistry& types) {
  types.add<CraneRotate>();
  types.add<SkyRotate>();
  types.add<WindRotate>();
  types.add<Parallax>();
  types.add<RedBlue>();
  types.add<TimedObjectDetroyer>();
  types.add<FlareLookAt>();
  types.add<ShaftVolume>();
  types.add<SimpleFlare>();
  types.add<MobileColorGrading>();
}
