#include "core/main_caption.h"

#include <initializer_list>

#include "core/app.h"
#include "core/helpers.h"
#include "core/window_services.h"
#include "platform/data_files.h"
#include "platform/failure.h"

namespace tavrin {

namespace {

struct MaskRow {
  int menu;
  int item;  // -1: the top menu
  std::initializer_list<int> kinds;
};

// Which items each model kind does not offer.
const MaskRow kMaskRows[] = {
    {2, 1, {1, 2, 3, 4, 5, 6, 8, 10}},              // station settings
    {2, 2, {2, 4, 7, 11, 13}},                      // automatic start
    {4, 2, {4}},                                    // alarm-time data
    {5, 1, {1, 2, 3, 4, 5, 6, 8, 9, 10, 12}},       // function-signal display
    {5, 2, {4, 7, 11, 13}},                         // reasons for no rotation
    {5, 3, {4, 5, 6, 7, 9, 10, 11, 12, 13}},        // setting value
    {5, 4, {4}},                                    // power-on counters
    {5, 6, {1, 2, 3, 4, 5, 6, 7, 8, 12, 13}},       // motor information
    {5, 8, {4, 9, 10, 11}},                         // absolute position data
    {5, 9, {2, 3, 4, 6, 7, 8, 10, 11, 13}},         // VC automatic offset
    {6, 1, {1, 2, 3, 4, 5, 6, 8, 9, 10, 12}},       // I/O signal assignment
    {7, 1, {4, 13}},                                // positioning
    {7, 2, {4}},                                    // motor-less operation
    {7, 3, {10}},                                   // DO forced output
    {7, 4, {4, 7, 11, 13}},                         // step-program run
    {7, 5, {1, 2, 4, 5, 6, 9, 10, 12, 13}},         // single-step feed
    {7, 6, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}}, // program test
    {8, 0, {7, 11}},                                // position blocks
    {8, 1, {7, 11}},                                // speed blocks
    {8, 2, {7, 11}},                                // teaching
    {8, 3, {3, 8}},                                 // point table
    {8, -1, {1, 2, 4, 5, 6, 9, 10, 12, 13}},        // the whole Position data menu
    {9, -1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}}, // the whole Program menu
};

void ApplyMask(App& app, std::initializer_list<int> kinds) {
  bool mine = false;
  for (int k : kinds) mine = mine || k == app.core.ModelKind;
  if (!mine || !app.menus) return;
  for (const MaskedItem& m : MenuMask(app.core.ModelKind)) {
    if (m.item < 0) app.menus->setTopMenuEnabled(m.menu - 1, false);
    else app.menus->setItemEnabled(m.menu, m.item, false);
  }
}

}  // namespace

std::vector<MaskedItem> MenuMask(int kind) {
  std::vector<MaskedItem> out;
  for (const MaskRow& row : kMaskRows)
    for (int k : row.kinds)
      if (k == kind) out.push_back({row.menu, row.item});
  return out;
}

void ApplyMenuMaskBasicKinds(App& app) { ApplyMask(app, {1, 2, 3, 8}); }
void ApplyMenuMaskKind4(App& app) { ApplyMask(app, {4}); }
void ApplyMenuMaskOtherKinds(App& app) { ApplyMask(app, {5, 6, 7, 9, 10, 11, 12, 13}); }

std::string StationCharFor(int station) {
  return std::string(1, static_cast<char>(station < 10 ? '0' + station : 'A' + station - 10));
}

std::string ReadInstallationLine(const App& app, const std::string& file, int n) {
  if (n < 1) throw RuntimeFailure(kInvalidArgument, "line number below 1");
  LineReader lines(app.filePath(file));
  std::string line;
  for (int i = 0; i < n; ++i) line = lines.next();
  return line;
}

void UpdateMainCaption(App& app) {
  CoreState& c = app.core;
  std::string kindText = TrimRight(ReadInstallationLine(app, "kindsdsp.dat", c.ModelKind));
  std::string caption;
  if (app.kind().offersClass()) {
    // The class list is read up to the line of the class, never further than its fourth.
    LineReader classes(app.filePath("clsdisp.dat"));
    std::string classText = classes.next();
    for (int index = 0; index != c.ClassIndex && index < 3; ++index) classText = classes.next();
    caption = kindText + " (" + Trim(classText) + "),";
  } else {
    caption = kindText + " ,";
  }
  std::string baudText = TrimRight(ReadInstallationLine(app, "bolatdsp.dat", c.BaudIndex));
  caption += baudText + "bps" + std::string(5, ' ') + c.TitleText + std::string(20, ' ');
  if (app.kind().isStation()) {
    std::string stationText = TrimRight(ReadInstallationLine(app, "stadisp.dat", c.StationNumber + 1));
    caption = TrimRight(caption) + std::string(4, ' ') + "[" + stationText + c.StationLabel + "]";
    auto n = ParseInteger(stationText);
    if (!n || *n < 0 || *n > 200) throw RuntimeFailure(kTypeMismatch, "station text is not a number");
    c.StationChar = StationCharFor(static_cast<int>(*n));
  }
  if (app.menus) app.menus->setMainCaption(caption);
  const KindProfile kind = app.kind();
  if (kind.isClassic()) ApplyMenuMaskBasicKinds(app);
  else if (kind.streamsWaveform()) ApplyMenuMaskKind4(app);
  else if (kind.isKnown()) ApplyMenuMaskOtherKinds(app);
}

}  // namespace tavrin
