#pragma once

// The run state reaching up to the box's labels: a loop with presentation/, which includes it.
#include "presentation/BoxLayout.h"
#include "settings/ScanRecord.h" // below: allowed
#include "state/Calibration.h"   // its own folder
