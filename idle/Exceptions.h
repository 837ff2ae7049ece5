#pragma once
// The idle framework's exception types. It shares the kernel's standard
// failures (one InvalidCastException for both layers) and adds its own here.
// Framework code mostly builds these to hand to TicworkLog::LogException
// rather than throwing them.
#include "kernel/Exceptions.h"

namespace Ticwork {

using Brasswick::Core::ArgumentException;
using Brasswick::Core::ArgumentNullException;
using Brasswick::Core::ArgumentOutOfRangeException;
using Brasswick::Core::Exception;
using Brasswick::Core::InvalidCastException;
using Brasswick::Core::InvalidOperationException;
using Brasswick::Core::KeyNotFoundException;
using Brasswick::Core::NotImplementedException;
using Brasswick::Core::NullReferenceException;

} // namespace Ticwork
