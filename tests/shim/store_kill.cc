// Loaded ahead of the game (LD_PRELOAD) by the tests that kill it inside a
// store write: when SMASHBELT_KILL_AT_KEY is set, the process dies of SIGKILL
// at the moment a statement is about to write that key, as a crash or a power
// cut would, whatever else the same commit holds. Named .cc so that the test
// program's own sources (tests/*.cpp) leave it out.
#include <dlfcn.h>
#include <sqlite3.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

using StepFn = int (*)(sqlite3_stmt*);

extern "C" int sqlite3_step(sqlite3_stmt* statement) {
  static const auto real = reinterpret_cast<StepFn>(dlsym(RTLD_NEXT, "sqlite3_step"));
  const char* key = std::getenv("SMASHBELT_KILL_AT_KEY");
  const char* sql = sqlite3_sql(statement);
  if (key && sql && std::strncmp(sql, "INSERT", 6) == 0) {
    // The bound key shows in the expanded text as a quoted literal.
    char* expanded = sqlite3_expanded_sql(statement);
    const bool hit = expanded && std::strstr(expanded, ("'" + std::string(key) + "'").c_str());
    sqlite3_free(expanded);
    if (hit) std::raise(SIGKILL);
  }
  return real(statement);
}
