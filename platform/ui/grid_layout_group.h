#pragma once

// Template fields, besides those of LayoutGroup: "cellSize" ([w, h], default [100, 100]),
// "spacing" ([x, y], default 0), "startCorner" ("UpperLeft" (default), "UpperRight",
// "LowerLeft", "LowerRight"), "startAxis" ("Horizontal" (default) fills rows first,
// "Vertical" columns first), "constraint" ("Flexible" (default), "FixedColumnCount",
// "FixedRowCount"), "constraintCount" (int, default 2).

#include "platform/ui/layout_group.h"

namespace plat {

// Puts children in a grid of equal cells, every child sized to the cell.
class GridLayoutGroup final : public LayoutGroup {
 public:
  OLF_COMPONENT(GridLayoutGroup)

  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  Vec2 cellSize() const { return cellSize_; }
  void SetCellSize(Vec2 v);
  Vec2 spacing() const { return spacing_; }
  void SetSpacing(Vec2 v);
  Corner startCorner() const { return startCorner_; }
  void SetStartCorner(Corner c);
  Axis startAxis() const { return startAxis_; }
  void SetStartAxis(Axis a);
  Constraint constraint() const { return constraint_; }
  int constraintCount() const { return constraintCount_; }
  void SetConstraint(Constraint c, int count);

  void ApplyLayout() override;
  Vec2 PreferredSize() override;
  void Deserialize(FieldReader& fields) override;

 private:
  // Columns and rows for n children in the current rectangle.
  void CellCounts(int n, int& columns, int& rows);

  Vec2 cellSize_{100.0f};
  Vec2 spacing_{0.0f};
  Corner startCorner_ = Corner::UpperLeft;
  Axis startAxis_ = Axis::Horizontal;
  Constraint constraint_ = Constraint::Flexible;
  int constraintCount_ = 2;
};

}  // namespace plat
