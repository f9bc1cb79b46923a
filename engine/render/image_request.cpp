#include "engine/render/image_request.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "engine/core/device_storage.h"
#include "engine/render/image_io.h"

namespace bp {

namespace fs = std::filesystem;

std::optional<fs::path> localFileOf(std::string_view address) {
  constexpr std::string_view kScheme = "file://";
  if (!address.starts_with(kScheme) || address.find('\0') != std::string_view::npos) return std::nullopt;
  fs::path p(address.substr(kScheme.size()));
  if (!p.is_absolute()) return std::nullopt;
  return p;
}

Image shrinkToFit(const Image& image, int maxSide) {
  const int side = std::max(image.width, image.height);
  if (maxSide <= 0 || side <= maxSide) return image;
  // Rounded up, so the result cannot exceed maxSide: 1000 x 500 held to 300 gives f = 1299 / 300 =
  // 4 and a 250 x 125 picture.
  const int f = (side + maxSide - 1) / maxSide;
  Image out;
  out.width = std::max(1, image.width / f);
  out.height = std::max(1, image.height / f);
  out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      // 32 bits suffice for sides up to 4096: at f = 4096 a sum is at most 4096 * 4096 * 255 =
      // 4278190080.
      uint32_t sum[4] = {0, 0, 0, 0};
      for (int dy = 0; dy < f; ++dy)
        for (int dx = 0; dx < f; ++dx) {
          const uint8_t* p = image.pixel(x * f + dx, y * f + dy);
          for (int c = 0; c < 4; ++c) sum[c] += p[c];
        }
      uint8_t* q = &out.rgba[(static_cast<size_t>(y) * out.width + x) * 4];
      for (int c = 0; c < 4; ++c) q[c] = static_cast<uint8_t>(sum[c] / static_cast<uint32_t>(f * f));
    }
  return out;
}

ImageResult loadLocalImage(std::string_view address, const fs::path& folder, int maxSide) {
  ImageResult r;
  const auto file = localFileOf(address);
  if (!file) {
    r.error = "not a file:// address";
    return r;
  }
  std::error_code ec;
  const fs::file_status own = fs::symlink_status(*file, ec);
  if (ec || !fs::exists(own)) {
    r.error = "no such file";
    return r;
  }
  if (!folder.empty() && !staysInside(*file, folder)) {
    r.error = fs::is_symlink(own) ? "a symbolic link out of its folder" : "outside its folder";
    return r;
  }
  const fs::file_status target = fs::status(*file, ec);
  if (ec || fs::is_directory(target)) {
    r.error = "a directory";
    return r;
  }
  // Checked before opening, since opening a named pipe could block the thread.
  if (!fs::is_regular_file(target)) {
    r.error = "not a regular file";
    return r;
  }
  const auto size = fs::file_size(*file, ec);
  if (ec || size > image_limits::kMaxFileBytes) {
    r.error = ec ? "cannot read" : std::to_string(size) + " bytes, over the limit of " +
                                       std::to_string(image_limits::kMaxFileBytes);
    return r;
  }
  // One byte more than it had: a file that grows after the check is still read bounded, and
  // refused by the decoder's own size cap if it went over.
  std::ifstream in(*file, std::ios::binary);
  std::string bytes(std::min<size_t>(size, image_limits::kMaxFileBytes) + 1, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Asking for one byte more than expected normally ends in end-of-file, which sets the fail flag
  // too, so only bad() counts as an error.
  if (in.bad()) {
    r.error = "cannot read";
    return r;
  }
  bytes.resize(static_cast<size_t>(in.gcount()));
  auto image = std::make_shared<Image>();
  if (!decodeImage(bytes, *image, r.error)) return r;
  if (maxSide > 0 && std::max(image->width, image->height) > maxSide)
    image = std::make_shared<Image>(shrinkToFit(*image, maxSide));
  auto tex = std::make_shared<Texture>();
  tex->name = std::string(address);
  tex->image = std::move(image);
  tex->repeat = false;
  r.texture = std::move(tex);
  return r;
}

std::shared_ptr<ImageRequest> requestImage(BackgroundJobs& jobs, std::string address, fs::path folder, int maxSide) {
  auto pending = std::make_shared<ImageRequest>();
  jobs.post([pending, address = std::move(address), folder = std::move(folder), maxSide] {
    // The job shares ownership of `pending`, so the caller may drop it early. The result is stored
    // before finish() is called.
    pending->slot() = loadLocalImage(address, folder, maxSide);
    pending->finish();
  });
  return pending;
}

}  // namespace bp
