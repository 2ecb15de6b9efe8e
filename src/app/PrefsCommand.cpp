#include "app/PrefsCommand.h"

#include <iostream>

#include "platform/store/DataDirectory.h"
#include "platform/store/SettingsStore.h"

namespace app {

int RunPrefsCommand(const Options& options) {
  engine::SettingsStore store(engine::ResolveDataDirectory(options.dataDir));
  if (options.prefsSet) {
    if (options.prefsKey.empty()) {
      std::cerr << "brindlow: prefs set needs a non-empty KEY\n";
      return 2;
    }
    store.SetInt(options.prefsKey, options.prefsValue);
    if (!store.IsPersistent()) {
      std::cerr << "brindlow: the setting could not be saved in " << store.FilePath().string()
                << "\n";
      return 1;
    }
    return 0;
  }
  for (const auto& [key, value] : store.All()) std::cout << key << "=" << value << "\n";
  return 0;
}

}  // namespace app
