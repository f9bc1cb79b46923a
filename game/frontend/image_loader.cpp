/*
 * Runs as a coroutine that lists the plate folder, then reads its first picture, waiting a frame
 * at a time on each job; a step that fails ends it and leaves the image as it was.
 */
#include "game/frontend/image_loader.h"

bp::Task ImageLoader::load() {
  const auto folder = plates::localFolder(*this, path);
  if (!folder) co_return;
  if (!bp::makeFolder(*folder)) {
    debugLog("cannot create the plate folder " + folder->string());
    co_return;
  }
  const auto listing = plates::list(*this, *folder);
  if (!listing) co_return;
  while (!listing->done()) co_await bp::WaitForNextFrame{};
  plates::logSkipped(*this, listing->value());
  // An empty folder is a normal case, and front() must not be called on an empty list.
  if (listing->value().files.empty()) co_return;
  const std::filesystem::path file = listing->value().files.front();
  const auto image = plates::read(*this, file, *folder);
  if (!image) co_return;
  while (!image->done()) co_await bp::WaitForNextFrame{};
  if (!image->value().ok()) {
    plates::logRefused(*this, file, image->value().error);
    co_return;
  }
  if (bp::UiImage* plate = Plate.get()) plate->setSprite({image->value().texture->name, image->value().texture});
}
