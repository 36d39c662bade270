#pragma once
// A fresh, empty folder of the test's own under the system's temporary
// folder, removed with all it holds when the object goes. Its name is made
// unique by the system, so tests running side by side never share one.
#include <filesystem>
#include <string>
#include <string_view>

namespace testing_support {

class TempFolder {
 public:
  explicit TempFolder(std::string_view prefix = "smashbelt-test");
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }
  std::string string() const { return path_.string(); }

  // Writes `text` to `name` inside the folder, making the folders on the way.
  void write(const std::filesystem::path& name, std::string_view text) const;
  // Empties the folder, for the next case of a table.
  void clear() const;

 private:
  std::filesystem::path path_;
};

}  // namespace testing_support
