#pragma once
// The title's links that a login may bring; empty until one does. One
// instance lives for the whole container, like the player session.
#include "engine/core/TypeRegistry.h"

#include <string>

namespace Brasswick::Core::Backend {

class TitleInfo {
public:
    std::string TermsOfServiceUrl;
    std::string PrivacyPolicyUrl;
};
ENGINE_CLASS(TitleInfo);

} // namespace Brasswick::Core::Backend
