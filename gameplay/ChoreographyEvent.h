#pragma once
// The old place of the camera shot, now kernel/ChoreographyEvent.h (beside the camera service,
// so the kernel's tuning asset can hold one). Kept only for the cut-scene tasks, which still
// include it by this path; include kernel/ChoreographyEvent.h.
#include "kernel/ChoreographyEvent.h"
