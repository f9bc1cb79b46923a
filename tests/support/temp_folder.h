#pragma once
// A test's own folder under the system's temporary one, named after its suite and this process
// (suites of two checkouts may run at once), made before each test and removed after it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace bp::test {

class TempFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* suite = ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name();
    dir = std::filesystem::temp_directory_path() / ("bp-" + std::string(suite) + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // A file of `bytes` in the folder.
  std::filesystem::path write(const std::string& name, const std::string& bytes) {
    const std::filesystem::path p = dir / name;
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }
  std::filesystem::path dir;
};

}  // namespace bp::test
