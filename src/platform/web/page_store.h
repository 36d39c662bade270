#pragma once
// The preference store in the browser: the SQLite file lives in a folder the
// page mounts on the browser's IndexedDB (web/shell.html mounts and loads it
// before the game starts). Every committed transaction is copied out to
// IndexedDB right after it commits, so a reload, a closed tab or a killed
// browser keeps every write the game was told had landed.
#include <filesystem>
#include <string>

namespace platform::web {

// Where the store file lives when the page has storage.
std::filesystem::path storeFile();

// False when the browser gave the page no persistent storage (no IndexedDB,
// private mode, quota): the game then plays on an in-memory store.
bool persistentStorage();

// From now on every SQLite connection copies its commits out. Call before
// the store opens.
void syncAfterEveryCommit();

// One line shown over the game (empty clears it).
void showNotice(const std::string& line);

}  // namespace platform::web
