#pragma once

namespace engine {

// What the browser knows of the network (navigator.onLine): false when the device is plainly
// offline, true otherwise (which does not promise that an address answers). Outside a browser
// page this is always true.
bool BrowserReportsOnline();

}  // namespace engine
