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

}  // namespace platform
