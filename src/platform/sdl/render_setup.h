#pragma once
// Settings the process makes before any of its threads start (the
// environment is not safe to change once they run); the GL driver reads
// them when the window's renderer is created. No SDL here: the binary calls
// this before it loads the window module.
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform {

// Mesa's software rasteriser starts one thread per core. Past four, waking
// them every frame costs the drawing thread more than they save: on 15 cores
// 3.2 against 2.6 ms of its CPU per frame, and 17.9 against 14.4 ms for the
// whole process. A value the user set is kept. GPU drivers ignore it.
inline void limitSoftwareRasterThreads() { setenv("LP_NUM_THREADS", "4", 0); }

// With no session bus in the environment, D-Bus "autolaunches" one: SDL's
// audio start forks a child that runs dbus-launch. Forking a process that
// has run threads can leave that child stuck on a lock another thread held
// (seen under the address sanitizer: the start hung for good, about one run
// in sixty under load), and a bus started that way would outlive the game.
// An address that cannot connect makes the attempt fail at once; a session
// bus the user has is kept.
inline constexpr const char* kNoSessionBus = "DBUS_SESSION_BUS_ADDRESS=unix:path=/dev/null/no-session-bus";
inline void skipSessionBusAutolaunch() { setenv("DBUS_SESSION_BUS_ADDRESS", std::strchr(kNoSessionBus, '=') + 1, 0); }

// Connecting to an X display opens Xlib's input method, which parses the
// locale's compose table (half a megabyte for UTF-8 locales, one character
// at a time): 15 of the start's milliseconds before the window can open.
// The game takes no typed text, so compose sequences are of no use to it; a
// file that cannot be opened leaves the table empty. A file the user named is kept.
inline constexpr const char* kNoComposeTable = "XCOMPOSEFILE=/dev/null/no-compose-table";
inline void skipComposeTable() { setenv("XCOMPOSEFILE", std::strchr(kNoComposeTable, '=') + 1, 0); }

// The environment for programs the game starts (a browser for a link): the
// user's own, without the two settings above, which serve only the game's
// start (a browser must read the user's compose table and find a session bus).
inline std::vector<char*> childEnvironment() {
  std::vector<char*> env;
  for (char** e = environ; *e; ++e)
    if (std::strcmp(*e, kNoSessionBus) != 0 && std::strcmp(*e, kNoComposeTable) != 0) env.push_back(*e);
  env.push_back(nullptr);
  return env;
}

}  // namespace platform
