/*
 * Passes the dialog's title and description to the shared overlay base and registers the
 * component.
 */
#include "ui/core/AccountAlreadyLinked.h"

namespace Brasswick::Core {

void AccountAlreadyLinked::Initialize(std::string_view title, std::string_view description) {
    UI::OverlayBase::Initialize(title, description);
}

ENGINE_COMPONENT(AccountAlreadyLinked);

} // namespace Brasswick::Core
