/*
 * Places children in equal cells. CellCounts turns the constraint and the rectangle into columns
 * and rows, ApplyLayout fills them line by line along the start axis, and PreferredSize reports
 * the room a parent or fitter should give. Each setter marks the layout dirty only on a real
 * change.
 */
#include "platform/ui/grid_layout_group.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/templates.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_alignment.h"

namespace plat {

void GridLayoutGroup::SetCellSize(Vec2 v) {
  if (v == cellSize_) return;
  cellSize_ = v;
  MarkDirty();
}

void GridLayoutGroup::SetSpacing(Vec2 v) {
  if (v == spacing_) return;
  spacing_ = v;
  MarkDirty();
}

void GridLayoutGroup::SetStartCorner(Corner c) {
  if (c == startCorner_) return;
  startCorner_ = c;
  MarkDirty();
}

void GridLayoutGroup::SetStartAxis(Axis a) {
  if (a == startAxis_) return;
  startAxis_ = a;
  MarkDirty();
}

void GridLayoutGroup::SetConstraint(Constraint c, int count) {
  // The count is later a divisor, so it must be at least 1. Clamping before the comparison keeps a
  // repeated 0 from dirtying the layout each time.
  count = std::max(1, count);
  if (c == constraint_ && count == constraintCount_) return;
  constraint_ = c;
  constraintCount_ = count;
  MarkDirty();
}

void GridLayoutGroup::CellCounts(int n, int& columns, int& rows) {
  const UiRect& r = rectTransform()->rect();
  const LayoutPadding& p = padding();
  auto fit = [](float room, float cell, float gap) {
    // n cells need only n - 1 gaps, so one gap is added to the room: 320 with cells of 100 and
    // gaps of 10 gives 330 / 110 = 3. The small extra keeps rounding from losing a cell that fits
    // exactly. A cell plus gap of zero or less cannot be divided by and counts as one.
    return cell + gap <= 0 ? 1
                           : std::max(1, static_cast<int>((room + gap + 0.001f) / (cell + gap)));
  };
  if (constraint_ == Constraint::FixedColumnCount) {
    columns = constraintCount_;
    // Rounds up: 7 children in 3 columns need 3 rows.
    rows = std::max(1, (n + columns - 1) / columns);
  } else if (constraint_ == Constraint::FixedRowCount) {
    rows = constraintCount_;
    columns = std::max(1, (n + rows - 1) / rows);
  } else {
    columns = fit(r.width - p.left - p.right, cellSize_.x, spacing_.x);
    rows = fit(r.height - p.top - p.bottom, cellSize_.y, spacing_.y);
  }
}

void GridLayoutGroup::ApplyLayout() {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  const auto& kids = ActiveChildren();
  const int n = static_cast<int>(kids.size());
  if (n == 0) return;
  int columns = 1, rows = 1;
  CellCounts(n, columns, rows);
  const bool rowsFirst = startAxis_ == Axis::Horizontal;
  // How many children fill one line before the next starts: a row's columns, or a column's rows.
  const int perLine = rowsFirst ? columns : rows;
  int usedX, usedY;
  if (rowsFirst) {
    // Counts only the cells in use, so that alignment centres what is visible: 2 children in 3
    // columns use 2. The line count may also fall short of the fixed one: 5 children in 4 fixed
    // rows give 2 columns, and filling by rows takes only 3.
    usedX = std::clamp(columns, 1, n);
    usedY = std::clamp(rows, 1, (n + perLine - 1) / perLine);
    // A flexible grid grows downward past its rectangle rather than dropping children.
    if (constraint_ == Constraint::Flexible) usedY = (n + perLine - 1) / perLine;
  } else {
    usedY = std::clamp(rows, 1, n);
    usedX = std::clamp(columns, 1, (n + perLine - 1) / perLine);
    if (constraint_ == Constraint::Flexible) usedX = (n + perLine - 1) / perLine;
  }
  const UiRect& r = rt->rect();
  const LayoutPadding& p = padding();
  // The last cell has no gap after it, hence one gap fewer than cells.
  const Vec2 required(usedX * cellSize_.x + (usedX - 1) * spacing_.x,
                      usedY * cellSize_.y + (usedY - 1) * spacing_.y);
  // Alignment shares out the room left over; when the cells need more than there is, the share is
  // negative and the block spills over the padding.
  const float startX =
      p.left + (r.width - p.left - p.right - required.x) * AlignmentX(childAlignment());
  const float startY =
      p.top + (r.height - p.top - p.bottom - required.y) * AlignmentFromTop(childAlignment());
  const bool flipX = startCorner_ == Corner::UpperRight || startCorner_ == Corner::LowerRight;
  const bool flipY = startCorner_ == Corner::LowerLeft || startCorner_ == Corner::LowerRight;
  for (int i = 0; i < n; ++i) {
    int x = rowsFirst ? i % perLine : i / perLine;
    int y = rowsFirst ? i / perLine : i % perLine;
    // Mirroring within the used cells moves the whole order to the other side: with 3 columns, the
    // fourth child of an UpperRight grid goes to column 2, under the first.
    if (flipX) x = usedX - 1 - x;
    if (flipY) y = usedY - 1 - y;
    kids[i]->SetLayoutPlacement(RectAxis::Horizontal, startX + (cellSize_.x + spacing_.x) * x,
                                cellSize_.x, false);
    kids[i]->SetLayoutPlacement(RectAxis::Vertical, startY + (cellSize_.y + spacing_.y) * y,
                                cellSize_.y, true);
  }
}

// A fixed count is reserved in full even with fewer children, and an empty grid still asks for at
// least one cell.
Vec2 GridLayoutGroup::PreferredSize() {
  const int n = static_cast<int>(ActiveChildren().size());
  int columns = 1, rows = 1;
  if (constraint_ == Constraint::FixedColumnCount) {
    columns = constraintCount_;
    rows = std::max(1, (n + columns - 1) / columns);
  } else if (constraint_ == Constraint::FixedRowCount) {
    rows = constraintCount_;
    columns = std::max(1, (n + rows - 1) / rows);
  } else {
    // With no fixed count the preferred width aims at a square: 10 children ask for 4 columns.
    columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n)))));
    int fitColumns = 1, fitRows = 1;
    CellCounts(n, fitColumns, fitRows);
    // The height instead follows the columns that fit the current width, so it changes when the
    // rectangle is resized: if 2 fit, those 10 children ask for 5 rows.
    rows = std::max(1, (n + fitColumns - 1) / fitColumns);
  }
  const LayoutPadding& p = padding();
  return {p.left + p.right + columns * cellSize_.x + (columns - 1) * spacing_.x,
          p.top + p.bottom + rows * cellSize_.y + (rows - 1) * spacing_.y};
}

void GridLayoutGroup::Deserialize(FieldReader& f) {
  LayoutGroup::Deserialize(f);
  f.Get("cellSize", cellSize_);
  f.Get("spacing", spacing_);
  std::string s;
  if (f.Get("startCorner", s)) {
    // The index found here is cast straight to Corner, so the names must stay in the enum's order.
    static const char* kCorners[] = {"UpperLeft", "UpperRight", "LowerLeft", "LowerRight"};
    int i = 0;
    while (i < 4 && s != kCorners[i]) ++i;
    if (i == 4) f.Fail("startCorner must be UpperLeft, UpperRight, LowerLeft or LowerRight");
    startCorner_ = static_cast<Corner>(i);
  }
  if (f.Get("startAxis", s)) {
    if (s == "Horizontal") {
      startAxis_ = Axis::Horizontal;
    } else if (s == "Vertical") {
      startAxis_ = Axis::Vertical;
    } else {
      f.Fail("startAxis must be Horizontal or Vertical");
    }
  }
  if (f.Get("constraint", s)) {
    if (s == "Flexible") {
      constraint_ = Constraint::Flexible;
    } else if (s == "FixedColumnCount") {
      constraint_ = Constraint::FixedColumnCount;
    } else if (s == "FixedRowCount") {
      constraint_ = Constraint::FixedRowCount;
    } else {
      f.Fail("constraint must be Flexible, FixedColumnCount or FixedRowCount");
    }
  }
  // Applies the same minimum as SetConstraint, since loading bypasses that setter.
  if (f.Get("constraintCount", constraintCount_)) constraintCount_ = std::max(1, constraintCount_);
}

}  // namespace plat
