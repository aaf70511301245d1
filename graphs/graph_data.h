#pragma once
// The waveform data that the waveform window, its dialogs, the sampling, the plot and the
// waveform file share: one instance per application (app.state<GraphData>()), read and
// written directly by every party. Part of the graph state lives in captions of the
// waveform window instead (the time span, the trigger position); see graph_frm.h.
//
// Also the small text and number rules of the graphs: optional samples, the scaling of raw
// samples, the number formats of the files and statistics, and fixed-width fields.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>


namespace tavrin {

// A sample slot: empty (no sample) or a number. The first empty channel-1 slot ends a
// waveform.
using Sample = std::optional<double>;

// Run-time failure numbers of arithmetic that the graphs can reach with real data.
inline constexpr int kDivisionByZero = 11;

struct GraphData {
  static constexpr int kMaxSamples = 256;
  static constexpr int kQuantities = 10;
  static constexpr int kSignalSlots = 51;

  // Channel choice.
  std::array<std::string, 2> GraphAnalogCodes;      // quantity code; "" = not chosen
  std::array<std::string, 2> GraphAnalogIndex;      // list position as 2 hex digits (newer kinds)
  std::array<std::string, 4> GraphDigitalCodes;     // signal code, 2 hex digits; "" = not chosen
  std::array<std::string, 2> GraphAnalogSelection;  // list position in decimal; "" = none
  std::array<std::string, 4> GraphDigitalSelection;
  std::array<std::string, 2> GraphChannelNames;
  std::array<std::string, 2> GraphChannelUnits;
  std::array<std::int32_t, 2> GraphChannelRanges{};

  // Quantity list.
  std::array<std::string, kQuantities> AnalogNames;
  std::array<std::string, kQuantities> AnalogUnits;
  std::array<std::int16_t, kQuantities> AnalogFullScale{};
  int ShowHiddenQuantity = 0;

  // Axes.
  std::int32_t Ch1Range = 0;
  std::int32_t Ch2Range = 0;
  std::int32_t GraphTimeSpan = 0;
  std::int32_t GraphTimeDivision = 0;

  // Waveform.
  std::array<Sample, kMaxSamples> GraphCh1Data;
  std::array<Sample, kMaxSamples> GraphCh2Data;
  std::array<Sample, kMaxSamples> GraphTimeData;
  std::array<std::string, kMaxSamples> GraphDigitalData;  // one hex digit, or ""
  int SampleCount = 0;
  double SamplingPeriod = 0;  // milliseconds between two samples

  // Trigger. TriggerCode "" = never chosen; "FF" = no trigger.
  std::string TriggerCode;
  int TriggerEdge = 0;
  int TriggerPosition = 0;
  int TriggerIndex = 0;
  int TriggerBit = 0;

  // Signal lists of the channel and trigger dialogs.
  std::array<std::string, kSignalSlots> DISignalNumbers;
  std::array<std::string, kSignalSlots> DOSignalNumbers;
  int DISignalCount = 0;
  int DOSignalCount = 0;

  // Window texts and flags.
  int GraphCancel = 0;
  std::vector<std::string> GraphCommands;  // command group "06", 13 entries
  std::array<std::string, 3> SamplingStatusTexts;
  std::array<std::string, 6> StatisticsLabels;

  // Which graph the axis dialog works on: 1 the waveform graph, any other value the
  // alarm-time graph.
  int AxisTargetGraph = 0;

  // The plot's working state, kept from one drawing to the next.
  float PlotWidth = 0;
  float PlotHeight = 0;
  std::array<std::int16_t, 4> DigitalBitNow{};
  std::array<std::int16_t, 4> DigitalBitLast{};
  std::array<std::int16_t, 4> DigitalLevel{};

  void clearSamples();
};

// A raw 16-bit sample in the unit of its quantity code; empty for an unknown code (the
// code is compared exactly).
Sample ScaleAnalogValue(const std::string& code, double raw);

// The number at the start of a text: leading blanks skipped, then an optional sign, digits
// and at most one period; the rest is ignored; no digits read 0.
double LeadingNumber(std::string_view text);

// Up to 15 significant digits, no trailing zeros, no leading blank ("-3276.8", "1125").
std::string GeneralNumber(double value);
// Two decimals, no zero before the point (".50", "1.78", "1024.00", "-.50").
std::string TwoDecimals(double value);
// Rounded to at most two decimals, no zero before the point, no trailing zeros, always a
// point ("-1.77", "-710.", "-.5").
std::string UpToTwoDecimals(double value);
// At least one and at most two decimals ("12.0", "3.46", "2.65").
std::string OneOrTwoDecimals(double value);
// A decimal text of r / 2 that keeps its fraction (301 gives "150.5").
std::string HalfText(std::int32_t r);

// A text cut or blank-padded to a byte width; a double-byte character that would be split
// at the edge is left out.
std::string FixedWidth(const std::string& text, std::size_t width);

// A text that is wholly a number (blanks around it, a sign, digits with at most one point,
// an exponent); nullopt for anything else.
std::optional<double> StrictNumber(std::string_view text);
// The number a caption shows, as a divisor: 13 when it is no number, 11 when it is 0.
double CaptionDivisor(const std::string& caption);

// The height of a value in a plot of the given height for a channel range: +range at the
// top, -range at the bottom; a value far outside leaves the plot by at most 100 units.
// A range of 0 is failure 11.
double PlotHeightOf(double plotHeight, double value, std::int32_t range);

// One statistics line: the heading label, then the maximum, minimum, average and RMS of
// the first count samples (an empty sample counts 0), each value rounded to an integer
// first; labels 1 to 4 stand before the four figures.
std::string StatisticsLine(const std::array<std::string, 6>& labels, int heading, const Sample* samples, int count);

// True when the text is empty or holds only blanks.
bool IsBlank(std::string_view text);

// Upper-case hex without leading zeros beyond minDigits ("A" or "0A", "100").
std::string HexText(std::uint64_t value, int minDigits);

// A range or span field of a graph file: its leading number rounded half to even; 6 when it
// does not fit a 32-bit integer.
std::int32_t WholeNumberField(const std::string& field);

// The hex digit of a digital state (0..15).
std::string HexDigit(int value);

}  // namespace tavrin
