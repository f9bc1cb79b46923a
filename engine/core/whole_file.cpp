#include "engine/core/whole_file.h"

#include <fstream>
#include <random>

namespace bp {

std::optional<std::string> readWholeFile(const std::filesystem::path& file, size_t maxBytes,
                                         std::string* error) {
  auto fail = [&](std::string e) -> std::optional<std::string> {
    if (error) *error = std::move(e);
    return std::nullopt;
  };
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec) return fail("cannot read " + file.string());
  if (size > maxBytes)
    return fail(file.string() + " is " + std::to_string(size) + " bytes, over the limit of " +
                std::to_string(maxBytes));
  std::ifstream in(file, std::ios::binary);
  if (!in) return fail("cannot open " + file.string());
  std::string bytes(static_cast<size_t>(size), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (in.bad()) return fail("cannot read " + file.string());
  bytes.resize(static_cast<size_t>(in.gcount()));  // shorter if it shrank meanwhile
  return bytes;
}

bool writeWholeFile(const std::filesystem::path& file, std::string_view bytes) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  fs::path temp = file;
  temp += ".tmp" + std::to_string(std::random_device{}());
  {
    std::ofstream o(temp, std::ios::binary | std::ios::trunc);
    o.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!o.flush()) {
      o.close();
      fs::remove(temp, ec);
      return false;
    }
  }
  fs::rename(temp, file, ec);
  if (!ec) return true;
  fs::remove(temp, ec);
  return false;
}

}  // namespace bp
