#pragma once
// Moved to the shared forms kit.
#include "kit/forms/EnterAvanca.h"
