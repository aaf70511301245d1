// Filling the grid with the initial values of the parameter table, without the amplifier.
#include "core/app.h"
#include "core/helpers.h"
#include "core/texts.h"
#include "parameters/parameter_editor.h"
#include "parameters/parameter_tables.h"

namespace tavrin {

void ParameterEditor::LoadInitialValues() {
  busy_.show();
  Trap(app_, [&] { loadInitialValues(); });
  busy_.restore();
}

void ParameterEditor::loadInitialValues() {
  const KindProfile kind = app_.kind();
  if (kind.hasSubtype()) {
    // Asked before the grid changes, so that a cancel leaves every row as it was.
    busy_.restore();
    if (!view_.chooseWriteGroup()) return;
    busy_.show();
  }
  const int firstRecord = ParameterFirstRecord(app_);
  ParameterTable table(app_);
  grid_.setRows(OfflineParameterCount + 2);
  const std::string classLetter =
      kind.offersClass() ? ClassLetterFor(app_.core.ClassIndex, app_.core.ClassLetter) : std::string();
  ParameterWalk walk(table, firstRecord, kind.number(), WalkRule::InitialValues, classLetter, app_.core.SubtypeLetter);
  for (int i = 0; i <= OfflineParameterCount; ++i) {
    auto record = walk.next(i);
    if (!record) break;
    const int row = i + 1;
    grid_.setText(row, 0, std::to_string(record->number()));
    grid_.setText(row, 1, TrimRight(record->name));
    grid_.setText(row, 2, TrimRight(record->initial));
    grid_.setText(row, 3, TrimRight(record->unit));
    grid_.setText(row, 4, TrimRight(record->range));
  }
  busy_.restore();
  HomeParameterGrid();
  view_.focusEntry();
}

}  // namespace tavrin
