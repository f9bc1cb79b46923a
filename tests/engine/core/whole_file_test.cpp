// Whole-file reads: the exact bytes (binary, empty, large), and the refusals with their words.
// Whole-file writes: all or nothing, under the file's own name, its folder made.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/whole_file.h"
#include "tests/support/temp_folder.h"

namespace bp::test {
namespace {

namespace fs = std::filesystem;

class WholeFile : public TempFolderTest {};

TEST_F(WholeFile, GivesEveryByteOfTheFile) {
  std::string binary("\0\x01\xff\r\n\x1a", 6);
  // The size is no round number of blocks, and the marks 4093 bytes apart fall at shifting offsets
  // within 4096-byte blocks (4093, then 4090), so a lost, repeated or swapped block would show.
  std::string large(3 * 1024 * 1024 + 17, 'x');
  for (size_t i = 0; i < large.size(); i += 4093) large[i] = static_cast<char>(i);
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {{"empty", ""}, {"binary", binary}, {"text", "{\"a\": 1}\n"}, {"large", large}};
  for (const auto& c : cases) {
    // A successful read must leave the caller's error string alone, which an initially empty
    // string could not show.
    std::string error = "untouched";
    // The limit equals the file's size each time, so the empty file has to pass with a limit of 0.
    auto got = readWholeFile(write(c.name, c.bytes), c.bytes.size(), &error);
    ASSERT_TRUE(got) << c.name << ": " << error;
    EXPECT_EQ(*got, c.bytes) << c.name;
    EXPECT_EQ(error, "untouched") << c.name;
  }
}

TEST_F(WholeFile, RefusesAFileOverTheLimitBeforeReadingIt) {
  const fs::path p = write("big", std::string(101, 'b'));
  std::string error;
  EXPECT_FALSE(readWholeFile(p, 100, &error));
  EXPECT_EQ(error, p.string() + " is 101 bytes, over the limit of 100");
  EXPECT_TRUE(readWholeFile(p, 101));  // the limit itself is allowed
}

TEST_F(WholeFile, AMissingFileOrAFolderCannotBeRead) {
  for (const fs::path& p : {dir / "missing.png", dir}) {
    std::string error;
    EXPECT_FALSE(readWholeFile(p, 1 << 20, &error)) << p;
    EXPECT_EQ(error, "cannot read " + p.string());
  }
  EXPECT_FALSE(readWholeFile(dir / "missing.png", 1 << 20));  // no error wanted: none written
}

TEST_F(WholeFile, AFileThatCannotBeOpenedSaysSo) {
  const fs::path p = write("locked", "secret");
  fs::permissions(p, fs::perms::none);
  // A user such as root can open the file despite its mode, and then the refusal cannot be
  // provoked.
  if (std::ifstream(p)) GTEST_SKIP() << "running with rights that ignore file permissions";
  std::string error;
  EXPECT_FALSE(readWholeFile(p, 1 << 20, &error));
  EXPECT_EQ(error, "cannot open " + p.string());
}

TEST_F(WholeFile, AWriteReplacesTheFileWholeAndLeavesNothingBeside) {
  const fs::path p = dir / "made" / "below" / "record";
  ASSERT_TRUE(writeWholeFile(p, "first, and longer"));
  // At 7 bytes against the first write's 17, this one would leave a tail of the old text if the
  // file were overwritten without being cut. Its leading zero shows that the length, not a
  // terminator, decides what is written.
  ASSERT_TRUE(writeWholeFile(p, std::string("\0second", 7)));
  EXPECT_EQ(readWholeFile(p, 100), std::string("\0second", 7));
  // The single entry is the record itself, so no temporary file is left next to it.
  EXPECT_EQ(std::distance(fs::directory_iterator(p.parent_path()), fs::directory_iterator()), 1);
}

TEST_F(WholeFile, AWriteThatCannotBeMadeLeavesTheOldFile) {
  // A folder where the file would go, and a file where its folder would be.
  const fs::path folder = dir / "folder";
  // The inner folder makes the target non-empty, and finding it afterwards shows that the failed
  // write did not clear the target away.
  fs::create_directories(folder / "inside");
  std::string error;
  EXPECT_FALSE(writeWholeFile(folder, "bytes", &error, WriteSync::kDisk));
  EXPECT_TRUE(error.starts_with("cannot write " + folder.string() + ": ")) << error;
  EXPECT_TRUE(fs::is_directory(folder / "inside"));
  const fs::path old = write("old", "kept");
  EXPECT_FALSE(writeWholeFile(old / "below", "bytes", &error));
  // The message names the .tmp path because the write goes to that neighbour first, and it cannot
  // be created beneath a plain file.
  EXPECT_TRUE(error.starts_with("cannot create " + (old / "below").string() + ".tmp")) << error;
  EXPECT_EQ(readWholeFile(old, 100), "kept");
  // The two entries are "folder" and "old"; a folder.tmp left by the first failed write would make
  // three.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
}

}  // namespace
}  // namespace bp::test
