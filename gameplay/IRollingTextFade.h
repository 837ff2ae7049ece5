#pragma once
// A letter-by-letter text reveal as speech bubbles drive it. The rolling text
// component implements it.
#include <string>

#include "engine/core/TypeRegistry.h"

class IRollingTextFade {
public:
    virtual ~IRollingTextFade() = default;
    // Starts revealing `text`; with useLocalizedText the text is set as already localised.
    virtual void BeginFade(const std::string& text, bool useLocalizedText) = 0;
    // Shows the whole text at once.
    virtual void ForceComplete() = 0;
    virtual bool IsFadeComplete() const = 0;
};
ENGINE_INTERFACE(IRollingTextFade);
