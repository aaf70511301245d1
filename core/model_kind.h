#pragma once
// The amplifier's model kind (1 to 13) and the groups of kinds that share a behaviour. Code
// asks the profile by what a rule means (kind.isStation(), kind.hasPinFunctions()) rather than
// comparing kind numbers; a rule that belongs to one window alone is named next to it.

namespace tavrin {

class KindProfile {
 public:
  constexpr explicit KindProfile(int kind) : kind_(kind) {}

  // The kind's number: the record number in every per-kind data file.
  constexpr int number() const { return kind_; }
  // A kind of the list, 1 to 13 (0 before the settings have been read).
  constexpr bool isKnown() const { return kind_ >= 1 && kind_ <= 13; }

  // Kinds 1, 2, 3 and 8: the classic amplifiers.
  constexpr bool isClassic() const { return kind_ == 1 || kind_ == 2 || kind_ == 3 || kind_ == 8; }
  // Kinds 1 to 4 and 8: the classic amplifiers and the streamed-waveform kind.
  constexpr bool isClassicOrStreamed() const { return isClassic() || streamsWaveform(); }
  // Kind 4: samples its waveform as a stream.
  constexpr bool streamsWaveform() const { return kind_ == 4; }
  // Kinds 1 to 3: offer the class option ("N", "B", "M", "S").
  constexpr bool offersClass() const { return kind_ >= 1 && kind_ <= 3; }
  // Kinds 3 and 8: parameter rows lettered "R" or "P", position units.
  constexpr bool hasSubtype() const { return kind_ == 3 || kind_ == 8; }
  // Kinds 7, 9, 11, 12 and 13: addressed by station.
  constexpr bool isStation() const { return kind_ == 7 || kind_ == 9 || kind_ == 11 || kind_ == 12 || kind_ == 13; }
  // Kinds 7, 11 and 13: connector pins with assignable functions.
  constexpr bool hasPinFunctions() const { return kind_ == 7 || kind_ == 11 || kind_ == 13; }
  // Kind 13: stores point programs.
  constexpr bool storesPointPrograms() const { return kind_ == 13; }
  // Kinds 1, 2, 3, 5, 6, 8, 9, 10 and 12: may start the step program at start-up.
  constexpr bool mayAutoStart() const {
    return isKnown() && kind_ != 4 && kind_ != 7 && kind_ != 11 && kind_ != 13;
  }

 private:
  int kind_;
};

}  // namespace tavrin
