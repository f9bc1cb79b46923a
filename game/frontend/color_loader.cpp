/*
 * Parses the vehicle number from CarID, reads the paint saved under it and applies that to the
 * material once, at start.
 */
#include "game/frontend/color_loader.h"

#include <charconv>

#include "engine/core/engine.h"
#include "engine/store/store.h"
#include "game/state/saved_keys.h"

namespace {
constexpr int kPaints = 8;
}

void ColorLoader::start() {
  bp::Store* store = engine().service<bp::Store>();
  int n = 0;
  const auto [end, ec] = std::from_chars(CarID.data(), CarID.data() + CarID.size(), n);
  // The end check refuses text such as "3a", which from_chars would otherwise accept as 3.
  if (!store || CarID.empty() || ec != std::errc{} || end != CarID.data() + CarID.size()) {
    debugLog("ColorLoader on '" + gameObject().name() + "' needs its CarID as a number");
    return;
  }
  paint(keys::get(*store, keys::color(vehicleType, n)));
}

void ColorLoader::paint(int id) {
  if (id < 0 || id >= kPaints) return;
  if (const bp::Color* c = itemAt(Colors, id)) setMaterialColor(mat, *c);
}
