// The test run keeps the debug log off the console; tests read it through
// ScopedLogCapture instead.
#include "engine/log/Debug.h"

namespace {
const bool quiet = (engine::Debug::SetConsole(false), true);
}
