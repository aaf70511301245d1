#pragma once
// The main window's caption (model kind, class, baud rate, title and, for the station kinds,
// the station), the station character of every frame, and the per-kind menu masks.

#include <string>
#include <vector>

namespace tavrin {

class App;

// Builds and sets the caption, sets StationChar for the station kinds and applies the mask of
// the model kind. Failures (a missing file, too few lines, a station text that is not a
// number) are thrown to the caller.
void UpdateMainCaption(App& app);

// The station character of a station number: "0".."9", then "A", "B" ...
std::string StationCharFor(int station);

// The three mask procedures: each disables its kinds' items and enables nothing.
void ApplyMenuMaskBasicKinds(App& app);  // kinds 1, 2, 3, 8
void ApplyMenuMaskKind4(App& app);       // kind 4
void ApplyMenuMaskOtherKinds(App& app);  // kinds 5, 6, 7, 9 .. 13

// An item a kind's mask disables: item -1 stands for the whole top menu mainmenu(menu - 1).
struct MaskedItem {
  int menu;  // 1..10 as in submenu1..submenu10
  int item;
};
std::vector<MaskedItem> MenuMask(int kind);

// Line n (from 1) of a text file of the installation; throws 53 or 62.
std::string ReadInstallationLine(const App& app, const std::string& file, int n);

}  // namespace tavrin
