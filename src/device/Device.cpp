// The device answers: nothing to avoid on desktop, the simulated insets when a notch is simulated.
#include "device/Device.h"

#include <algorithm>

namespace {
Device::Insets simulated;  // what --safe-area asked for; none by default
}  // namespace

bool Device::iPhoneX() { return simulated.top > 0 || simulated.bottom > 0; }

Device::Insets Device::SafeInsets() { return simulated; }

void Device::SimulateNotch(float top, float bottom) { simulated = {std::max(0.0f, top), std::max(0.0f, bottom)}; }
