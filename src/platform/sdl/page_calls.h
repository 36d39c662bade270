#pragma once
// What the window backend asks of the page it runs in (browser build only;
// src/platform/web answers them).
#include <string>

namespace platform::web {

// Opens the address in a new tab, detached from this page.
void openInNewTab(const std::string& url);
// The device's vibration where the browser offers one; nothing elsewhere.
void vibrate(float seconds);
// Milliseconds on the page's monotonic clock.
double nowMs();

}  // namespace platform::web
