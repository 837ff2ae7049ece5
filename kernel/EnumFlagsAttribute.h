#pragma once
// Editor annotations of data-asset fields: how the inspector draws a flags
// field, and which element field titles the entries of an array field.
// Nothing reads them at run time.
#include <string>
#include <utility>

namespace Brasswick::Core {

struct EnumFlagsAttribute {
    int numBtnsPerRow = -1;
    bool showTooltip = true;
    bool showLabel = true;

    EnumFlagsAttribute() = default;
    explicit EnumFlagsAttribute(int buttonsPerRow) : numBtnsPerRow(buttonsPerRow) {}
    EnumFlagsAttribute(int buttonsPerRow, bool tooltip) : numBtnsPerRow(buttonsPerRow), showTooltip(tooltip) {}
    EnumFlagsAttribute(int buttonsPerRow, bool tooltip, bool label)
        : numBtnsPerRow(buttonsPerRow), showTooltip(tooltip), showLabel(label) {}
};

struct ArrayElementTitleAttribute {
    std::string Varname;

    explicit ArrayElementTitleAttribute(std::string elementTitleVar) : Varname(std::move(elementTitleVar)) {}
};

} // namespace Brasswick::Core
