#include "engine/render/code_pages.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace bp {
namespace {

namespace fs = std::filesystem;

// Resident kB of the mapping that starts at `at`, from /proc/self/smaps.
size_t residentKb(const void* at) {
  char head[32];
  std::snprintf(head, sizeof head, "%lx-", reinterpret_cast<unsigned long>(at));
  std::ifstream smaps("/proc/self/smaps");
  std::string line;
  bool inside = false;
  while (std::getline(smaps, line)) {
    if (line.rfind(head, 0) == 0) inside = true;
    size_t kb = 0;
    if (inside && std::sscanf(line.c_str(), "Rss: %zu kB", &kb) == 1) return kb;
  }
  return 0;
}

// A file of library-like bytes mapped read-only, executable (as the loader maps code) unless
// asked for as data.
struct CodeFile {
  static constexpr size_t kSize = 256 * 1024;
  fs::path path;
  unsigned char* map = nullptr;
  void* writable = nullptr;

  explicit CodeFile(const std::string& name, int prot = PROT_READ | PROT_EXEC) {
    path = fs::temp_directory_path() / (name + "-" + std::to_string(getpid()) + ".so");
    std::vector<unsigned char> bytes(kSize);
    for (size_t i = 0; i < kSize; ++i) bytes[i] = static_cast<unsigned char>(i * 7 + 3);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), kSize);
    FILE* f = std::fopen(path.c_str(), "rb");
    void* m = mmap(nullptr, kSize, prot, MAP_PRIVATE, fileno(f), 0);
    std::fclose(f);
    if (m != MAP_FAILED) map = static_cast<unsigned char*>(m);
  }
  ~CodeFile() {
    if (map) munmap(map, kSize);
    if (writable) munmap(writable, 4096);
    fs::remove(path);
  }
  // A writable private mapping of the same file, as a loaded library's data segment is.
  bool placeData() {
    FILE* f = std::fopen(path.c_str(), "rb");
    void* m = mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE, fileno(f), 0);
    std::fclose(f);
    writable = m == MAP_FAILED ? nullptr : m;
    return writable != nullptr;
  }
  void touchAll() const {
    volatile unsigned sum = 0;
    for (size_t i = 0; i < kSize; i += 4096) sum = sum + map[i];
  }
  bool intact() const {
    for (size_t i = 0; i < kSize; ++i)
      if (map[i] != static_cast<unsigned char>(i * 7 + 3)) return false;
    return true;
  }
};

TEST(CodePagesTest, NamedCleanCodeIsGivenBackAndStillReadsTheSame) {
  CodeFile named("bp-code-pages-driver"), other("bp-code-pages-other");
  ASSERT_TRUE(named.map && other.map);
  named.touchAll();
  other.touchAll();
  ASSERT_GT(residentKb(named.map), 0u);
  const size_t otherBefore = residentKb(other.map);
  ASSERT_GT(otherBefore, 0u);

  const CodePagesReleased r = releaseCodePages({"bp-code-pages-driver"});
  EXPECT_EQ(r.mappings, 1u);
  EXPECT_GE(r.bytes, CodeFile::kSize / 2);
  EXPECT_EQ(residentKb(named.map), 0u);
  EXPECT_EQ(residentKb(other.map), otherBefore);  // not named: left alone
  // Used again, it is mapped back from the file as it was.
  EXPECT_TRUE(named.intact());
  EXPECT_GT(residentKb(named.map), 0u);
}

TEST(CodePagesTest, CodeWrittenSinceItWasMappedIsKept) {
  // A debugger's breakpoint: the page is made writable, patched and protected again.
  CodeFile patched("bp-code-pages-patched");
  ASSERT_TRUE(patched.map);
  patched.touchAll();
  ASSERT_EQ(mprotect(patched.map, 4096, PROT_READ | PROT_WRITE | PROT_EXEC), 0);
  patched.map[100] = 0xCC;
  ASSERT_EQ(mprotect(patched.map, 4096, PROT_READ | PROT_EXEC), 0);

  releaseCodePages({"bp-code-pages-patched"});
  EXPECT_EQ(patched.map[100], 0xCC);
  EXPECT_GT(residentKb(patched.map), 0u);
  // The clean pages after it (a mapping of their own, or kept with it) read as before.
  for (size_t i = 4096; i < CodeFile::kSize; ++i) ASSERT_EQ(patched.map[i], static_cast<unsigned char>(i * 7 + 3)) << i;
}

TEST(CodePagesTest, ReadOnlyDataIsGivenBackOnceItsLibraryIsPlaced) {
  // Before its writable data is mapped, a library's read-only mapping may still be the loader's
  // first span, about to be mapped over: it is left alone.
  for (const bool placed : {true, false}) {
    SCOPED_TRACE(placed ? "placed" : "still loading");
    CodeFile data("bp-code-pages-tables", PROT_READ);
    ASSERT_TRUE(data.map);
    if (placed) {
      ASSERT_TRUE(data.placeData());
    }
    data.touchAll();
    const size_t before = residentKb(data.map);
    ASSERT_GT(before, 0u);

    const CodePagesReleased r = releaseCodePages({"bp-code-pages-tables"});
    EXPECT_EQ(r.mappings, placed ? 1u : 0u);
    EXPECT_EQ(residentKb(data.map), placed ? 0u : before);
    EXPECT_TRUE(data.intact());
  }
}

}  // namespace
}  // namespace bp
