#include "engine/ui/GridLayoutGroup.h"

#include "engine/ui/RectTransform.h"

#include <cmath>
#include <limits>

namespace Engine {

namespace {
int CeilDiv(int a, int b) { return b > 0 ? (a + b - 1) / b : a; }

// Cells of `cell` with `spacing` between them that fit in `space`.
int CellsThatFit(float space, float cell, float spacing) {
    if (cell + spacing <= 0) return std::numeric_limits<int>::max();
    return Mathf::Max(1, Mathf::FloorToInt((space + spacing + 0.001f) / (cell + spacing)));
}
} // namespace

void GridLayoutGroup::CalculateAxis(int axis) {
    const int n = static_cast<int>(_rectChildren.size());
    if (axis == 0) {
        int minColumns = 1, preferredColumns = 1;
        if (_constraint == Constraint::FixedColumnCount) {
            minColumns = preferredColumns = _constraintCount;
        } else if (_constraint == Constraint::FixedRowCount) {
            minColumns = preferredColumns = CeilDiv(n, _constraintCount);
        } else {
            minColumns = 1;
            preferredColumns = Mathf::CeilToInt(std::sqrt(static_cast<float>(n)));
        }
        SetLayoutInputForAxis(Padding(0) + (_cellSize.x + _spacing.x) * static_cast<float>(minColumns) - _spacing.x,
                              Padding(0) + (_cellSize.x + _spacing.x) * static_cast<float>(preferredColumns) - _spacing.x,
                              -1, 0);
        return;
    }
    int minRows = 1;
    if (_constraint == Constraint::FixedColumnCount) {
        minRows = CeilDiv(n, _constraintCount);
    } else if (_constraint == Constraint::FixedRowCount) {
        minRows = _constraintCount;
    } else {
        const int columns = CellsThatFit(RectSize(0) - Padding(0), _cellSize.x, _spacing.x);
        minRows = CeilDiv(n, columns);
    }
    const float space = Padding(1) + (_cellSize.y + _spacing.y) * static_cast<float>(minRows) - _spacing.y;
    SetLayoutInputForAxis(space, space, -1, 1);
}

void GridLayoutGroup::ApplyAxis(int axis) {
    const int n = static_cast<int>(_rectChildren.size());
    if (axis == 0) {
        // Sizes first; positions come with the vertical pass, once both counts are known.
        for (RectTransform* child : _rectChildren) {
            child->SetAnchors({0, 1}, {0, 1});
            child->SetSizeDelta(_cellSize);
        }
        return;
    }
    if (n == 0) return;
    int columns = 1, rows = 1;
    if (_constraint == Constraint::FixedColumnCount) {
        columns = _constraintCount;
        if (n > columns) rows = CeilDiv(n, columns);
    } else if (_constraint == Constraint::FixedRowCount) {
        rows = _constraintCount;
        if (n > rows) columns = CeilDiv(n, rows);
    } else {
        columns = CellsThatFit(RectSize(0) - Padding(0), _cellSize.x, _spacing.x);
        rows = CellsThatFit(RectSize(1) - Padding(1), _cellSize.y, _spacing.y);
    }
    const int cornerX = static_cast<int>(_startCorner) % 2;
    const int cornerY = static_cast<int>(_startCorner) / 2;
    int perMainAxis = 1, actualColumns = 1, actualRows = 1;
    if (_startAxis == Axis::Horizontal) {
        perMainAxis = columns;
        actualColumns = Mathf::Clamp(columns, 1, n);
        actualRows = Mathf::Clamp(rows, 1, CeilDiv(n, perMainAxis));
    } else {
        perMainAxis = rows;
        actualRows = Mathf::Clamp(rows, 1, n);
        actualColumns = Mathf::Clamp(columns, 1, CeilDiv(n, perMainAxis));
    }
    const float requiredX = static_cast<float>(actualColumns) * _cellSize.x + static_cast<float>(actualColumns - 1) * _spacing.x;
    const float requiredY = static_cast<float>(actualRows) * _cellSize.y + static_cast<float>(actualRows - 1) * _spacing.y;
    const float startX = GetStartOffset(0, requiredX), startY = GetStartOffset(1, requiredY);
    for (int i = 0; i < n; ++i) {
        int x = 0, y = 0;
        if (_startAxis == Axis::Horizontal) {
            x = i % perMainAxis;
            y = i / perMainAxis;
        } else {
            x = i / perMainAxis;
            y = i % perMainAxis;
        }
        if (cornerX == 1) x = actualColumns - 1 - x;
        if (cornerY == 1) y = actualRows - 1 - y;
        RectTransform* child = _rectChildren[static_cast<size_t>(i)];
        SetChildAlongAxis(child, 0, startX + (_cellSize.x + _spacing.x) * static_cast<float>(x), _cellSize.x);
        SetChildAlongAxis(child, 1, startY + (_cellSize.y + _spacing.y) * static_cast<float>(y), _cellSize.y);
    }
}

ENGINE_COMPONENT(GridLayoutGroup);

} // namespace Engine
