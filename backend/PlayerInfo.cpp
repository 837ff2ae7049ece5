// Compiled into the game library so the type registry knows PlayerInfo from load time on.
#include "backend/PlayerInfo.h"
