#include "app/PrefsCommand.h"

#include <cstdio>
#include <iostream>

#include "platform/store/DataDirectory.h"
#include "platform/store/SettingsStore.h"

namespace app {

int RunPrefsCommand(const Options& options) {
  engine::SettingsStore store(engine::ResolveDataDirectory(options.dataDir));
  if (options.prefsSet) {
    store.SetInt(options.prefsKey, options.prefsValue);
    if (!store.IsPersistent()) {
      std::cerr << "brindlow: the setting could not be saved in " << store.FilePath().string()
                << "\n";
      return 1;
    }
    return 0;
  }
  // A key written by another program may hold anything: control characters are escaped so that
  // each setting stays one line.
  for (const auto& [key, value] : store.All()) {
    for (char c : key) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte < 0x20 || byte == 0x7f || c == '\\') {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
        std::cout << escaped;
      } else {
        std::cout << c;
      }
    }
    std::cout << "=" << value << "\n";
  }
  return 0;
}

}  // namespace app
