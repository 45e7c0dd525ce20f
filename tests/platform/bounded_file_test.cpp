// Whole files read with bounds, on each system's reader: a file up to the bound is read whole,
// a larger one and a folder are refused in words, a missing one is told apart.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/bounded_file.hpp"

namespace kerval {
namespace {

class BoundedFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A folder of its own: other runs of the suite may share the temporary folder.
    folder = std::filesystem::temp_directory_path() /
             ("kerval-bounded-" + std::to_string(std::random_device{}()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  std::string file_of(std::size_t size) {
    const std::filesystem::path path = folder / ("file-" + std::to_string(size));
    std::ofstream(path, std::ios::binary) << std::string(size, 'x');
    return path.string();
  }

  std::filesystem::path folder;
};

constexpr std::size_t one_mebibyte = std::size_t{1} << 20;

TEST_F(BoundedFileTest, AFileUpToTheBoundIsReadWholeAndALargerOneIsRefused) {
  const FileText whole = read_regular_file(file_of(one_mebibyte), one_mebibyte);
  EXPECT_EQ(whole.refusal, "");
  EXPECT_EQ(whole.text, std::string(one_mebibyte, 'x'));
  const FileText larger = read_regular_file(file_of(one_mebibyte + 1), one_mebibyte);
  EXPECT_EQ(larger.refusal, "is larger than 1 MiB, more than any journal of results");
  EXPECT_EQ(larger.text, "");
  EXPECT_EQ(larger.error, 0);
}

TEST_F(BoundedFileTest, AFolderIsRefusedAndAMissingFileToldApart) {
  const FileText directory = read_regular_file(folder.string(), one_mebibyte);
  EXPECT_EQ(directory.refusal, "is a directory, not a file");
  EXPECT_EQ(directory.text, "");
  const FileText missing = read_regular_file((folder / "none").string(), one_mebibyte);
  EXPECT_EQ(missing.error, ENOENT);
  EXPECT_NE(missing.refusal, "");
}

}  // namespace
}  // namespace kerval
