#include "backend/api/BackendError.h"

namespace Brasswick::Core::Halvix::Common {

std::string BackendError::ToString() const {
    std::string details;
    if (ErrorDetails) {
        for (const auto& [key, texts] : *ErrorDetails) {
            details += key;
            details += ": ";
            for (std::size_t i = 0; i < texts.size(); ++i) {
                if (i > 0) details += ", ";
                details += texts[i];
            }
            details += " | ";
        }
    }
    std::string text = ApiEndpoint.value_or("");
    text += " BackendError(";
    text += ErrorCodeText(Code);
    text += ", ";
    text += Message.value_or("");
    text += ", ";
    text += std::to_string(HttpCode);
    text += " ";
    text += HttpStatus.value_or("");
    if (!details.empty()) text += " - Details: " + details;
    text += ")";
    return text;
}

std::string BackendError::GenerateErrorReport() const {
    std::string report = ApiEndpoint.value_or("");
    report += ": ";
    report += Message.value_or("");
    if (ErrorDetails) {
        for (const auto& [key, texts] : *ErrorDetails) {
            for (const auto& text : texts) {
                report += "\n";
                report += key;
                report += ": ";
                report += text;
            }
        }
    }
    return report;
}

} // namespace Brasswick::Core::Halvix::Common
