/*
 * Adds the vehicle components to the type registry the caller passes in, one add per type. Nothing
 * is kept here, so the registry alone holds the result.
 */
#include "engine/core/type_registry.h"
#include "game/vehicle/car_audio.h"
#include "game/vehicle/car_controller.h"
#include "game/vehicle/car_input.h"
#include "game/vehicle/control_choice.h"
#include "game/vehicle/control_hint.h"
#include "game/vehicle/controll_selection.h"
#include "game/vehicle/easy_suspension.h"
#include "game/vehicle/lamp_glow.h"
#include "game/vehicle/level_loader.h"
#include "game/vehicle/parking_sensors.h"
#include "game/vehicle/sensor_strip.h"
#include "game/vehicle/skid_marks.h"
#include "game/vehicle/speed_readout.h"
#include "game/vehicle/steering_wheel.h"
#include "game/vehicle/trailer.h"
#include "game/vehicle/trailer_hitch.h"

void registerVehicleTypes(bp::TypeRegistry& types) {
  types.add<CarController>();
  types.add<CarAudio>();
  types.add<LampGlow>();
  types.add<CarInput>();
  types.add<SteeringWheel>();
  types.add<ControllSelection>();
  types.add<ControlChoice>();
  types.add<ControlHint>();
  types.add<SkidMarks>();
  types.add<ParkingSensors>();
  types.add<SensorStrip>();
  types.add<SpeedReadout>();
  types.add<EasySuspension>();
  types.add<Trailer>();
  types.add<TrailerHitch>();
  types.add<LevelLoader>();
  // CarLoader has no include of its own name above; its declaration comes in through one of the
  // other headers, so removing an include that looks spare can break this line.
  types.add<CarLoader>();
}
