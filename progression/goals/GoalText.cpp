/*
 * Forwards goal texts to the engine's formatter and to the localisation lookup.
 */
#include "progression/goals/GoalText.h"

#include "engine/text/TextFormat.h"

#include "localization/ScriptLocalization.h"

namespace Ticwork {

std::string GoalText::Number(double value) { return Engine::TextFormat::Number(value); }

std::string GoalText::Term(std::string_view term) {
    return Brasswick::Core::Localization::ScriptLocalization::Get(term, true);
}

std::string GoalText::Format(std::string_view pattern, const std::vector<std::string>& arguments) {
    // The order is kept, so arguments[0] fills {0}: "Win {0}" with "Gold" gives "Win Gold".
    std::vector<Engine::FormatArgument> texts(arguments.begin(), arguments.end());
    return Engine::TextFormat::Format(pattern, texts);
}

} // namespace Ticwork
