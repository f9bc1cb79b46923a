/*
 * Runs a table of shop names through parseVehicleName, some splitting into family and index and
 * others giving no value, then checks one garage scene name.
 */
#include "game/frontend/vehicle_name.h"

#include <gtest/gtest.h>

namespace {

TEST(VehicleName, ReadsTheFamilyAndTheIndexOfAShopName) {
  struct Case {
    const char* name;
    bool ok;
    VehicleType type;
    int index;
  };
  // Truck12 needs both digits read; a missing, signed, non-numeric or five-digit index is refused.
  for (Case c : {Case{"Car0", true, VehicleType::Car, 0}, Case{"Bus1", true, VehicleType::Bus, 1},
                 Case{"Truck12", true, VehicleType::Truck, 12}, Case{"Car", false, {}, 0},
                 Case{"Car-1", false, {}, 0}, Case{"Carx", false, {}, 0}, Case{"Van0", false, {}, 0},
                 Case{"Car99999", false, {}, 0}, Case{"", false, {}, 0}}) {
    SCOPED_TRACE(c.name);
    const auto v = parseVehicleName(c.name);
    // Fatal on a mismatch, so v is never dereferenced empty below; refused rows carry only filler
    // type and index.
    ASSERT_EQ(v.has_value(), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(v->type, c.type);
    EXPECT_EQ(v->index, c.index);
  }
  EXPECT_EQ(garageScene(VehicleType::Bus), "BusGarage");
}

}  // namespace
