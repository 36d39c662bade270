#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Integer and string values under string keys, kept between runs of the app.
// Reads come from an in-memory map; every write goes through to SQLite at once (one
// transaction per write) and reaches the map only after the file has it, so memory
// never shows a value the file would not give back. Used from one thread only.
class Prefs {
 public:
  using Reporter = std::function<void(const std::string&)>;  // receives one-line problem reports
  struct Write {
    std::string key;
    enum class Kind { Int, String, Delete } kind;
    int intValue = 0;
    std::string stringValue = {};  // "= {}" lets Int and Delete writes leave it out without a warning
  };

  // Opens or creates the store file, creating its parent folders. A damaged or unreadable file
  // is renamed to "<file>.damaged-<N>" (with its -wal/-shm/-journal companions; never deleted
  // or overwritten), reported in one line, and the store starts empty at `file`. When the file
  // cannot be used at all (unwritable folder, locked by another process) the store keeps its
  // values in memory for this session, reports that once, and every write returns false.
  static std::unique_ptr<Prefs> open(const std::filesystem::path& file, Reporter report);
  // No file; every write succeeds. For tests.
  static std::unique_ptr<Prefs> inMemory();
  // $XDG_DATA_HOME/smashbelt/prefs.db, else ~/.local/share/smashbelt/prefs.db.
  static std::filesystem::path defaultFile();

  ~Prefs();
  Prefs(const Prefs&) = delete;
  Prefs& operator=(const Prefs&) = delete;

  // A key holds an int or a string, never both: reading the other kind gives the default.
  int getInt(const std::string& key, int defaultValue = 0) const;
  std::string getString(const std::string& key, const std::string& defaultValue = "") const;
  bool hasKey(const std::string& key) const;
  // The same reads for a key given as text (the game's properties, read every
  // frame and at every smash): the store remembers what it last answered for
  // each such key until its next change, so a repeated read costs a comparison
  // of the key, not a search of the maps.
  int getInt(const char* key, int defaultValue = 0) const;
  bool hasKey(const char* key) const;

  // False plus one report line when the write did not reach the file; memory is then unchanged
  // (except in the memory-only fallback, where memory is all there is).
  bool setInt(const std::string& key, int value);                    // replaces a string under `key`
  bool setString(const std::string& key, const std::string& value);  // replaces an int under `key`
  bool deleteKey(const std::string& key);                            // deleting an absent key succeeds
  // All writes in one transaction, in order (a later write to a key wins): all land or none.
  bool apply(const std::vector<Write>& writes);

  // Gathers the writes made through setInt/setString/deleteKey while it lives (by any code,
  // e.g. several game properties) and applies them as one apply() at commit() or when it ends,
  // so a kill in between leaves all of them or none. Reads meanwhile see the gathered values;
  // the file and the store's maps see them only once committed. A batch opened while another is
  // open joins it: the outermost one commits. Writes made during the batch report true; commit()
  // tells whether they landed.
  class Batch {
   public:
    explicit Batch(Prefs& prefs);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    bool commit();

   private:
    Prefs& prefs_;
    bool isOuter_;
    bool isDone_ = false;
  };

  const std::map<std::string, int>& ints() const { return ints_; }
  const std::map<std::string, std::string>& strings() const { return strings_; }
  const std::filesystem::path& file() const { return file_; }  // empty for inMemory()

 private:
  struct Connection;  // the SQLite handle and its kept statements, defined in prefs.cpp
 public:
  struct OpenFailure;  // why a file could not be used, defined in prefs.cpp

 private:
  Prefs(std::filesystem::path file, Reporter report);
  // Opens file_ and loads it into the maps; nothing changes when it fails.
  std::optional<OpenFailure> connect();
  // A write found the file damaged: moves it aside and writes memory plus `writes` to a new
  // store. False (and memory-only from then on) when that fails too.
  bool replaceDamaged(const std::string& what, const std::vector<Write>& writes);
  void tell(const std::string& line) const;
  void applyToMemory(const Write& write);
  // The latest gathered write to `key` while a batch is open, else null.
  const Write* gathered(const std::string& key) const;
  // What a read of `key` finds, remembered until the next change.
  struct Remembered {
    const char* text = nullptr;  // the caller's pointer, a quick first test
    std::string key;             // and its text, which settles it
    std::uint64_t version = 0;
    bool hasAny = false;
    bool hasInt = false;
    int intValue = 0;
  };
  const Remembered& remembered(const char* key) const;
  void changed() { ++version_; }

  std::filesystem::path file_;
  Reporter report_;
  std::unique_ptr<Connection> connection_;  // null for inMemory() and the memory-only fallback
  bool isFileLost_ = false;                 // open() could not use the file: writes are not saved
  std::map<std::string, int> ints_;
  std::map<std::string, std::string> strings_;
  std::optional<std::vector<Write>> batch_;  // set while a Batch is open
  std::uint64_t version_ = 1;                // rises with every change a read could see
  mutable std::array<Remembered, 16> remembered_;
};

}  // namespace engine
