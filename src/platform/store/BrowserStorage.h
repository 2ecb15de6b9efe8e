#pragma once

#include <filesystem>

namespace engine {

// The browser build keeps the data directory in the page's IndexedDB, so saves survive a reload
// and a closed tab. Emscripten's file system holds the files in memory; these calls load and
// write them back.

// Mounts `dataDirectory` on IndexedDB, loads what an earlier visit saved, then calls `ready`
// (later, from the browser's event loop). Outside a browser page it calls `ready` at once.
void OpenBrowserStorage(const std::filesystem::path& dataDirectory, void (*ready)());

// Writes the data directory's changes to IndexedDB, in the background. Calls made while a write
// is under way are folded into one more write after it. Does nothing before the mount.
void FlushBrowserStorage();

}  // namespace engine
