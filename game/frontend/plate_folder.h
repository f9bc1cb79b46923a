#pragma once
// What PlateLoader and ImageLoader share: the plate folder (a folder of the device's shared
// storage) found on this machine, listed and read on the background worker, with a log line for
// everything refused. A refused picture leaves the plate as it was.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/device_storage.h"
#include "engine/render/image_request.h"

namespace plates {

inline constexpr const char* kDefaultFolder = "/mnt/sdcard/VizIravare/Plate/";
// A plate is a few hundred pixels on screen at most: bigger pictures are shrunk on the worker, so
// the main thread's upload stays small whatever the camera took.
inline constexpr int kPlateSide = 512;

// The local folder for the device path `path`; nullopt (and a log line) if this machine has no
// shared storage or the path is not in it.
std::optional<std::filesystem::path> localFolder(const bp::Component& c, const std::string& path);

// Starts listing / reading; nullptr (and a log line) without a background worker.
std::shared_ptr<bp::Pending<bp::FolderListing>> list(const bp::Component& c, const std::filesystem::path& folder);
std::shared_ptr<bp::ImageRequest> read(const bp::Component& c, const std::filesystem::path& file,
                                       const std::filesystem::path& folder);

// Logs what the listing skipped (the first few, then how many more).
void logSkipped(const bp::Component& c, const bp::FolderListing& listing);
// Logs a refused picture: "plate picture refused: NAME: why".
void logRefused(const bp::Component& c, const std::filesystem::path& file, const std::string& why);

}  // namespace plates
