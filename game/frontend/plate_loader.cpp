/*
 * Runs as one task that finds the folder, lists it, picks a file, reads it and hands the texture
 * to the targets, giving up the frame while the worker is busy. A step that comes back empty ends
 * the task before a material is touched.
 */
#include "game/frontend/plate_loader.h"

#include "engine/core/scene_object.h"
#include "engine/render/mesh_renderer.h"
#include "game/state/saved_keys.h"

bp::Task PlateLoader::load() {
  const auto folder = plates::localFolder(*this, path);
  if (!folder) co_return;
  const auto listing = plates::list(*this, *folder);
  if (!listing) co_return;
  while (!listing->done()) co_await bp::WaitForNextFrame{};
  plates::logSkipped(*this, listing->value());
  const std::filesystem::path* file = itemAt(listing->value().files, FileIndex);
  if (!file) co_return;
  const auto image = plates::read(*this, *file, *folder);
  if (!image) co_return;
  while (!image->done()) co_await bp::WaitForNextFrame{};
  if (!image->value().ok()) {
    plates::logRefused(*this, *file, image->value().error);
    co_return;
  }
  // An unset target, or one without a mesh renderer, is passed over and the other still gets the
  // picture.
  for (const bp::Ref<bp::SceneObject>& target : {target1, target2})
    if (bp::MeshRenderer* r = target ? target->getComponent<bp::MeshRenderer>() : nullptr)
      r->material().setMainTexture(image->value().texture);
}
