#pragma once
// The texts of goals: descriptions built from localisation terms, and the
// one text form of a double that goal descriptions and messages use.
#include <string>
#include <string_view>
#include <vector>

namespace Ticwork {

class GoalText {
public:
    // Engine::TextFormat::Number: the shortest digits that read back as the same double, in plain decimal
    // notation while the decimal exponent is from -4 to 14 ("3", "2.5",
    // "100000", "0.0001", "-0"), in scientific notation beyond ("1E+15",
    // "1E-05", "1.5E-07"). Not-a-number is "NaN", the infinities "Infinity" and
    // "-Infinity".
    static std::string Number(double value);

    // The text of a localisation term in the current language, fixed for
    // display; the term itself when it has no text.
    static std::string Term(std::string_view term);

    // The pattern with each placeholder "{n}" (optionally "{n,alignment}" or
    // "{n:format}", both ignored for these text arguments) replaced by
    // arguments[n]; "{{" and "}}" are literal braces. A placeholder without its
    // argument, and a lone brace, stay as written: a description never fails
    // over a mistyped term. Engine::TextFormat does the work, and also writes
    // numbers with numeric patterns.
    static std::string Format(std::string_view pattern, const std::vector<std::string>& arguments = {});
};

} // namespace Ticwork
