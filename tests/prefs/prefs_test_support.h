/*
 * ScratchDir makes a uniquely named folder when constructed and deletes it with all its contents
 * when destroyed, so it has to outlive whatever a test opens inside it. readFile and writeFile
 * move raw bytes between a std::string and a path without newline translation, which lets a test
 * compare or plant exact file contents.
 */
#pragma once
// A scratch folder per test, removed afterwards, and helpers to look at what is in it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tb::test {

class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tb-prefs-XXXXXX").string();
    // mkdtemp fills in the six X's in place, so it needs a writable buffer and path_ can only be
    // taken afterwards.
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
    path_ = pattern;
  }
  ~ScratchDir() {
    // With an error_code a failed removal is dropped instead of throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  // A copy would delete the same folder a second time.
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  // Files whose name contains `part`, for finding what was moved aside.
  std::vector<std::filesystem::path> filesContaining(const std::string& part) const {
    std::vector<std::filesystem::path> out;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path_))
      if (entry.path().filename().string().find(part) != std::string::npos) out.push_back(entry.path());
    return out;
  }

 private:
  std::filesystem::path path_;
};

inline std::string readFile(const std::filesystem::path& path) {
  // A file that cannot be opened reads as an empty string, just like an empty one.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace tb::test
