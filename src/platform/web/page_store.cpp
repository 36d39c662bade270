#include "platform/web/page_store.h"

#include <emscripten.h>
#include <sqlite3.h>

namespace platform::web {
namespace {

// clang-format off
EM_JS(int, js_storage_mounted, (), { return Module.smashbeltStorage && Module.smashbeltStorage.mounted ? 1 : 0; });
// clang-format on

// A commit hook runs before the commit is final, so the copy is queued: the
// microtask runs once control is back in JavaScript, after SQLite returned.
// clang-format off
EM_JS(void, js_queue_sync, (), {
  var storage = Module.smashbeltStorage;
  if (!storage) return;
  storage.dirty = true;  // from now on the page waits for this copy (smashbelt.flushed)
  queueMicrotask(function() { storage.sync(); });
});
// clang-format on

// clang-format off
EM_JS(void, js_notice, (const char* line), {
  var el = document.getElementById("notice");
  if (!el) return;
  el.textContent = UTF8ToString(line);
  el.hidden = el.textContent.length == 0;
});
// clang-format on

int onCommit(void*) {
  js_queue_sync();
  return 0;  // let the commit go ahead
}

int watchConnection(sqlite3* db, const char**, const sqlite3_api_routines*) {
  sqlite3_commit_hook(db, &onCommit, nullptr);
  return SQLITE_OK;
}

}  // namespace

std::filesystem::path storeFile() { return "/data/prefs.db"; }

bool persistentStorage() { return js_storage_mounted() != 0; }

void syncAfterEveryCommit() {
  // Registered as an automatic extension: SQLite calls it for each new connection.
  sqlite3_auto_extension(reinterpret_cast<void (*)()>(&watchConnection));
}

void showNotice(const std::string& line) { js_notice(line.c_str()); }

}  // namespace platform::web
