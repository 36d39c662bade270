#pragma once
// Settings the process makes before any of its threads start (the
// environment is not safe to change once they run); the GL driver reads
// them when the window's renderer is created. No SDL here: the binary calls
// this before it loads the window module.
#include <cstdlib>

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
inline void skipSessionBusAutolaunch() { setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null/no-session-bus", 0); }

}  // namespace platform
