#include "idle/Serializer.h"

namespace Ticwork {

// Out of line so the interface has one home for its vtable.
ISerializer::~ISerializer() = default;

} // namespace Ticwork
