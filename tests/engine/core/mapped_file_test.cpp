/*
 * Checks that a mapping gives a file's exact bytes, that a path which cannot be mapped yields null
 * and an error naming it, and that a mapping keeps its contents once another file takes over the
 * path.
 */
#include "engine/core/mapped_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/temp_folder.h"

namespace bp {
namespace {

namespace fs = std::filesystem;

class MappedFileTest : public test::TempFolderTest {};

TEST_F(MappedFileTest, HoldsTheFilesBytesExactly) {
  // The explicit length 10 keeps what follows the embedded zero; built from the bare literal, the
  // string would stop at "font".
  for (const std::string& bytes : {std::string("font\0data\xff", 10), std::string(), std::string(70000, 'x')}) {
    SCOPED_TRACE(bytes.size());
    std::string error;
    const auto m = MappedFile::open(write("f.bin", bytes), error);
    ASSERT_NE(m, nullptr) << error;
    ASSERT_EQ(m->size(), bytes.size());
    // An empty file must still give a non-null mapping of size 0, but nothing is asked of its data
    // pointer.
    if (!bytes.empty()) {
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(m->data()), m->size()), bytes);
    }
  }
}

TEST_F(MappedFileTest, AMissingFileOrAFolderIsAnErrorNamingIt) {
  for (const fs::path& p : {dir / "none.ttf", dir}) {
    std::string error;
    EXPECT_EQ(MappedFile::open(p, error), nullptr);
    EXPECT_NE(error.find(p.string()), std::string::npos) << error;
  }
}

// The bytes stay readable after the file is replaced (as a package upgrade replaces a font).
TEST_F(MappedFileTest, TheBytesOutliveTheFilesReplacement) {
  std::string error;
  const auto m = MappedFile::open(write("f.bin", "first"), error);
  ASSERT_NE(m, nullptr);
  const fs::path next = write("g.bin", "second version");
  // A rename points the name at another file and leaves the old one's bytes alone, unlike writing
  // into f.bin in place.
  fs::rename(next, dir / "f.bin");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(m->data()), m->size()), "first");
}

}  // namespace
}  // namespace bp
