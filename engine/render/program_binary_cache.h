#pragma once
// Linked GL programs kept between runs as the driver's own binaries (glGetProgramBinary), so that a
// second start links from the file instead of compiling GLSL. Internal to the renderer (includes GL).
//
// One file per program in the folder, named after a hash of its two stages' source and the driver
// (GL_VENDOR, GL_RENDERER, GL_VERSION). A file holds a header (the source hash, the driver, the
// binary's format, length and checksum) and the binary. A file that is short, damaged, written by
// another driver or for other source, or that the driver refuses, is ignored: the program is
// compiled from source and the file written again. Files are written whole under a temporary
// name and then renamed, so a killed run never leaves half a file under the real name.

#include <GLES3/gl3.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace bp {

class ProgramBinaryCache {
 public:
  // `folder` is made when the first binary is stored. Needs a current GL context; does nothing
  // where the driver offers no binary format.
  explicit ProgramBinaryCache(std::filesystem::path folder);

  bool usable() const { return formats_ > 0; }
  // Links `program` from the binary stored for these sources; false when there is none that the
  // driver accepts (the program is then as it was: to be compiled).
  bool load(GLuint program, const std::string& vertex, const std::string& fragment);
  // The same, for the sources whose sourceHash is `hash` (a program named in a record of what was
  // drawn, whose sources are not at hand).
  bool load(GLuint program, uint64_t hash);
  // Stores the binary of the linked `program` made from these sources.
  void store(GLuint program, const std::string& vertex, const std::string& fragment);

  std::filesystem::path fileFor(const std::string& vertex, const std::string& fragment) const;
  // What names a program's sources (and the attribute slots bound before linking).
  static uint64_t sourceHash(const std::string& vertex, const std::string& fragment);
  // A hash of the driver (GL_VENDOR, GL_RENDERER, GL_VERSION) that binaries are kept for.
  uint64_t driverHash() const;

 private:
  std::filesystem::path fileFor(uint64_t hash) const;

  std::filesystem::path folder_;
  std::string driver_;
  GLint formats_ = 0;
};

}  // namespace bp
