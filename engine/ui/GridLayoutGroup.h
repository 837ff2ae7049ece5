#pragma once
// GridLayoutGroup: children in cells of cellSize, filled row by row
// (startAxis Horizontal) or column by column from startCorner. Without a
// constraint the grid takes as many columns (or rows) as fit the rect; a fixed
// column or row count decides the other count from the number of children.
// The occupied block is placed in the rect by childAlignment.
#include "engine/core/ComponentRegistry.h"
#include "engine/core/MathJson.h"
#include "engine/ui/LayoutGroup.h"

namespace Engine {

class GridLayoutGroup : public ComponentImpl<GridLayoutGroup, LayoutGroup> {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    const Vector2& cellSize() const { return _cellSize; }
    void SetCellSize(const Vector2& size) { SetProperty(_cellSize, size); }
    const Vector2& spacing() const { return _spacing; }
    void SetSpacing(const Vector2& spacing) { SetProperty(_spacing, spacing); }
    Corner startCorner() const { return _startCorner; }
    void SetStartCorner(Corner corner) { SetProperty(_startCorner, corner); }
    Axis startAxis() const { return _startAxis; }
    void SetStartAxis(Axis axis) { SetProperty(_startAxis, axis); }
    Constraint constraint() const { return _constraint; }
    void SetConstraint(Constraint constraint) { SetProperty(_constraint, constraint); }
    int constraintCount() const { return _constraintCount; }
    // At least 1.
    void SetConstraintCount(int count) { SetProperty(_constraintCount, count < 1 ? 1 : count); }

protected:
    void CalculateAxis(int axis) override;
    void ApplyAxis(int axis) override;

private:
    Vector2 _cellSize{100, 100};
    Vector2 _spacing;
    Corner _startCorner = Corner::UpperLeft;
    Axis _startAxis = Axis::Horizontal;
    Constraint _constraint = Constraint::Flexible;
    int _constraintCount = 2;

public:
    ENGINE_JSON_FIELDS(GridLayoutGroup, LayoutGroup, _cellSize, _spacing, _startCorner, _startAxis, _constraint,
                       _constraintCount)
};

} // namespace Engine
