#pragma once

// A folder on the same layer: nothing keeps commands/ from including checks/ back.
#include "commands/Commands.h"
#include "presentation/RecordText.h" // below: allowed
