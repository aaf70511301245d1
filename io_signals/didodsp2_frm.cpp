/*
 * Shows the on/off state of DI and DO pins. Form_Load reads captions, the command list and the pin
 * and function tables. The first activation reads the counts and the direction word, reads each
 * pin's assigned function, lays out pin names with their function abbreviations, then starts
 * polling. Each timer tick walks the pin maps again and lights each pin label from a status bit of
 * its reply. InputSide tells GetPinFunctionAbbrev which side's tables to search, and Primed makes
 * the first tick walk the DO side without using its replies.
 */
#include "io_signals/didodsp2_frm.h"

#include <QGridLayout>

#include "core/app.h"
#include "core/helpers.h"
#include "core/reply_check.h"
#include "io_signals/signal_maps.h"
#include "monitoring/diagnosis_values.h"
#include "platform/failure.h"
#include "window_kit/value_widgets.h"

namespace tavrin {

namespace {
constexpr TableRows kRows{23, 17, 10, 6};
// The direction parameter of kind 13.
const std::string kDirectionParam = "3A";
}  // namespace

didodsp2_frm::didodsp2_frm(App& app) : StatusDisplayForm(app, "didodsp2_frm") {
  auto* inputs = new QGridLayout;
  auto* outputs = new QGridLayout;
  Label4 = makeColumnLabels(inputs, "Label4", kLabels, 2, 0, 64);
  Label6 = makeColumnLabels(inputs, "Label6", kLabels, 2, 1, 52);
  Label5 = makeColumnLabels(outputs, "Label5", kLabels, 2, 0, 64);
  Label7 = makeColumnLabels(outputs, "Label7", kLabels, 2, 1, 52);
  buildFrame(inputs, outputs);
}

void didodsp2_frm::Form_Load() {
  Activated = 0;
  Primed = 0;
  setPlacement(Placement::TopLeft);
  loadCaptions("1301");
  commands_ = CommandFixedCountLoad(app(), "4801", 6);
  // The sixth command's code is the one PinParameters reads parameters with.
  params_ = PinParameters(app(), CommandCode(commands_.at(5)), std::string());
  ClearStatusLabels();

  tables_ = SignalTables{};
  ReadPinTables(app().core.SystemFilePath, app().core.ModelKind, kRows, tables_);
  freePins.clear();
  ReadFunctionTables(app().core.SystemFilePath, app().core.ModelKind, kRows, tables_);
  // Function names go in from index 1, so code k finds functions[k-1] and index 0 stays empty;
  // names beyond the array's size are dropped.
  for (bool input : {true, false}) {
    auto& names = input ? InputFunctionNames : OutputFunctionNames;
    const auto& functions = input ? tables_.inputFunctions : tables_.outputFunctions;
    names.fill(std::string());
    for (std::size_t k = 1; k <= functions.size() && k < names.size(); ++k) names[k] = functions[k - 1].name;
  }
}

void didodsp2_frm::ClearStatusLabels() {
  for (auto* labels : {&Label4, &Label5, &Label6, &Label7})
    for (QLabel* label : *labels) {
      label->clear();
      QPalette palette = label->palette();
      palette.setColor(QPalette::WindowText, Qt::black);
      label->setPalette(palette);
    }
}

void didodsp2_frm::ClearPinTables() {
  InputPinNames.fill(std::string());
  OutputPinNames.fill(std::string());
  InputPinCodes.fill(0);
  OutputPinCodes.fill(0);
}

void didodsp2_frm::Form_Activate() {
  // Only the first activation does the setup, and Activated stays 0 after a failed attempt.
  if (Activated == 0) runOrClose([this] { return firstActivation(); });
}

bool didodsp2_frm::firstActivation() {
  // The order matters: walkPinMap needs the counts, the shown filter needs PinDirection, and the
  // layout needs the pin functions read just before it.
  if (!readCounts(commands_)) return false;
  auto direction = readWord(commands_.at(4));
  if (!direction) return false;
  PinDirection = *direction;
  ReadPinFunctions();
  if (!ShowPinLayout()) return false;
  startPoll();
  Activated = 1;
  return true;
}

void didodsp2_frm::ReadPinFunctions() { readPinFunctions(); }

bool didodsp2_frm::readPinFunctions() {
  BusyPointer busy(app());
  ClearPinTables();
  auto direction = params_.read(kDirectionParam);
  if (!direction) return false;
  // d is the hex value read from that part of the 3A reply; CountsOnSide uses it to decide which
  // side a pin counts on.
  const int d = LeadingHex(MidText(*direction, 3, 4));
  for (bool input : {true, false}) {
    const auto& pins = input ? tables_.inputPins : tables_.outputPins;
    auto& names = input ? InputPinNames : OutputPinNames;
    auto& codes = input ? InputPinCodes : OutputPinCodes;
    const int rows = input ? kRows.inputPins : kRows.outputPins;
    // Every row of the table is read; a row that the pin file left empty names parameter 00
    // and no pin.
    for (int i = 0; i < rows; ++i) {
      const PinRecord pin = i < static_cast<int>(pins.size()) ? pins[i] : PinRecord{};
      auto text = params_.read(pin.dataNumber());
      if (!text) return false;
      // Code 0 means the pin has no function; such a pin is listed as free on the side it counts
      // on.
      const int code = PinCodeOf(*text, pin);
      if (code != 0) {
        // An output keeps its function whatever the direction; an input only while CN1A-19
        // is an input.
        if (!input || CountsOnSide(pin.pinName, d, true)) {
          names[i] = pin.pinName;
          codes[i] = code;
        }
      } else if (CountsOnSide(pin.pinName, d, input)) {
        freePins.side(input).append(pin.pinName);
      }
    }
  }
  return true;
}

bool didodsp2_frm::ShowPinLayout() {
  for (bool input : {true, false}) {
    // Set before the walk, because layOut calls GetPinFunctionAbbrev, which reads InputSide to
    // search the same side's tables.
    InputSide = input ? 1 : 0;
    const auto& pinLabels = input ? Label4 : Label5;
    const auto& functionLabels = input ? Label6 : Label7;
    auto shown = [&](const std::string& pinName) { return CountsOnSide(pinName, PinDirection, input); };
    // The replies are not used: the layout only follows the words the amplifier answers.
    auto layOut = [&](int slot, const PinMapRecord& record, const std::string&) {
      SetText(slotLabel(pinLabels, slot), record.pinName);
      const std::string abbrev = GetPinFunctionAbbrev(record.pinName);
      SetText(slotLabel(functionLabels, slot), abbrev.empty() ? "" : "(" + abbrev + ")");
    };
    // The input side is laid out first, and a failed walk on either side ends the activation as a
    // failure.
    if (walkPinMap(input ? kInputPinMapIndex : kOutputPinMapIndex, commands_.at(input ? 2 : 3),
                   input ? InputCount : OutputCount, true, shown, layOut) == SideRead::Failed)
      return false;
  }
  return true;
}

std::string didodsp2_frm::GetPinFunctionAbbrev(const std::string& pinName) const {
  const bool input = InputSide == 1;
  const auto& names = input ? InputPinNames : OutputPinNames;
  const auto& codes = input ? InputPinCodes : OutputPinCodes;
  for (std::size_t r = 0; r < names.size(); ++r) {
    if (names[r] != pinName) continue;
    const auto& functionNames = input ? InputFunctionNames : OutputFunctionNames;
    // A code outside the stored function names throws instead of indexing past them.
    if (codes[r] < 0 || codes[r] >= static_cast<int>(functionNames.size()))
      throw RuntimeFailure(kSubscriptOutOfRange, "function code without a name");
    FunctionRecord function;
    // The record is built only so that shortName can derive the abbreviation from the name.
    function.name = functionNames[codes[r]];
    return function.shortName();
  }
  // A pin with no assigned function gets an empty abbreviation, so its label shows no brackets.
  return {};
}

void didodsp2_frm::Timer1_Timer() {
  // A tick counts as successful when ShowMappedStatus returns non-empty text.
  pollTick([this] { return !ShowMappedStatus().empty(); });
}

void didodsp2_frm::Command3D1_Click(int index) {
  if (index != 0) {
    closeWindow();
    return;
  }
  // The help topic comes from the model kind, so kind 13 opens topic 1310.
  ShowHelp(app(), app().core.ModelKind * 100 + 10);
}

std::string didodsp2_frm::ShowMappedStatus() {
  for (bool input : {true, false}) {
    const auto& labels = input ? Label4 : Label5;
    auto shown = [&](const std::string& pinName) { return CountsOnSide(pinName, PinDirection, input); };
    auto light = [&](int slot, const PinMapRecord& record, const std::string& reply) {
      SetStatusLook(slotLabel(labels, slot), StatusBitSet(StatusWord(reply), record.bit()));
    };
    // Only the DO side primes: its first exchange ends the first tick.
    const bool useReplies = input || Primed != 0;
    // Unused sets Primed so that the next tick uses the DO replies, and this tick ends as a
    // success.
    switch (walkPinMap(input ? kInputPinMapIndex : kOutputPinMapIndex, commands_.at(input ? 2 : 3),
                       input ? InputCount : OutputCount, useReplies, shown, light)) {
      // An empty result reports a failed exchange to pollTick.
      case SideRead::Failed: return {};
      case SideRead::Unused: Primed = 1; return "0";
      case SideRead::Done: break;
    }
  }
  return "0";
}

}  // namespace tavrin
