// Makes the game's pictures and models from the descriptions in tools/art: HUD and menu pictures (ui/),
// textures (textures/), glTF models (models/) and mesh files (meshes/), under the given asset
// folder. The output is checked in; the build's art check runs this into a scratch folder and
// compares byte for byte.
//
//   make_art ASSET_DIR

#include <iostream>
#include <string>

#include "tools/art/hint_art.h"
#include "tools/art/hud_art.h"
#include "tools/art/menu_art.h"
#include "tools/art/skyline_models.h"
#include "tools/art/textures.h"
#include "tools/art/vehicle_models.h"
#include "tools/art/world_models.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_art ASSET_DIR\n";
    return 2;
  }
  try {
    const std::string root = argv[1];
    art::makeHudArt(root + "/ui");
    art::makeHintArt(root + "/ui");
    art::makeMenuArt(root + "/ui");
    art::makeVehicleModels(root + "/models/vehicles");
    art::makeTextures(root + "/textures");
    art::makeWorldModels(root + "/models", root + "/textures");
    art::makeSkylineModels(root + "/models", root + "/meshes", root + "/textures");
  } catch (const std::exception& e) {
    std::cerr << "make_art: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
