/*
 * Runs the absolute-position window. The constructor places twenty caption labels and six value
 * panels at fixed twip positions converted to pixels. Form_Load reads the captions from
 * dispchr.dat and the command group "19", and sets the per-kind scale parameter numbers and status
 * item offsets. On the older path it also decodes entries 0 and 2 once into positionNumber_ and
 * statusItemBase_, which every tick builds on, so Form_Load must run before the first tick. Each
 * timer tick runs tickOlder or tickNewer through pollTick, and started keeps Form_Activate from
 * starting the poll twice.
 */
#include "monitoring/absdata_frm.h"

#include <cmath>
#include <limits>

#include "core/app.h"
#include "core/helpers.h"
#include "core/reply_check.h"
#include "core/texts.h"
#include "monitoring/diagnosis_values.h"
#include "platform/data_files.h"
#include "platform/failure.h"

namespace tavrin {

namespace {

struct Box {
  int left, top, width, height;  // twips
};

// Caption labels and value panels where the window places them.
constexpr Box kCaptionBoxes[20] = {
    {120, 120, 3225, 495},   {3480, 120, 5895, 495},  {120, 720, 3045, 375},   {3240, 720, 2655, 375},
    {120, 1680, 2895, 255},  {3240, 1680, 2655, 255}, {6120, 1680, 3135, 255}, {120, 2040, 1815, 375},
    {2040, 2040, 3135, 375}, {5280, 2040, 3375, 375}, {2040, 2520, 3135, 495}, {5280, 2520, 3855, 495},
    {2040, 3120, 1095, 375}, {5280, 3120, 1095, 375}, {2040, 3600, 3135, 495}, {5280, 3600, 3855, 495},
    {2040, 4200, 1095, 375}, {5280, 4200, 1095, 375}, {120, 4680, 5295, 375},  {120, 5160, 7455, 375}};
constexpr Box kValueBoxes[6] = {{120, 1200, 3045, 375},  {3240, 1200, 2655, 375}, {3240, 3120, 1935, 375},
                                {6480, 3120, 1935, 375}, {3240, 4200, 1935, 375}, {6480, 4200, 1935, 375}};
// Twips are divided by 15 with integer truncation, so the 9435 by 5610 twip window becomes 629 by
// 374 pixels.
constexpr int kTwipsPerPixel = 15;

QRect Pixels(const Box& b) {
  return QRect(b.left / kTwipsPerPixel, b.top / kTwipsPerPixel, b.width / kTwipsPerPixel, b.height / kTwipsPerPixel);
}

// For kinds 2, 6 and 10, head value 1 is left empty; Form_Load disables its caption and hides
// several others.
bool HeadValue1Empty(int kind) { return kind == 2 || kind == 6 || kind == 10; }

// Pads to two digits only: 7 gives "07", while 123 stays "123".
std::string TwoDecimalDigits(int n) {
  std::string s = std::to_string(n);
  return s.size() < 2 ? "0" + s : s;
}

}  // namespace

std::optional<int> ScaleFromText(const std::string& text) {
  std::string t = Trim(text);
  // One leading minus is allowed. A plus sign, a second point or an inner blank rejects the text:
  // "-12.5" passes, while "1.2.3" and "." do not.
  std::size_t i = !t.empty() && t[0] == '-' ? 1 : 0;
  bool digit = false, point = false;
  for (; i < t.size(); ++i) {
    if (t[i] >= '0' && t[i] <= '9') digit = true;
    else if (t[i] == '.' && !point) point = true;
    else return std::nullopt;
  }
  if (!digit) return std::nullopt;
  std::int64_t v = DecimalValue(t);
  // A text such as "40000" passes the character check but is rejected here by the 16-bit bounds.
  if (v < std::numeric_limits<std::int16_t>::min() || v > std::numeric_limits<std::int16_t>::max()) return std::nullopt;
  return static_cast<int>(v);
}

std::string ScaledHeadValue(std::optional<int> scale0, std::optional<int> scale1, std::int64_t headValue) {
  // A scale of 0 has no quotient: the value stays empty and the poll goes on.
  if (!scale0 || !scale1 || *scale0 == 0) return {};
  // For example, scale0 10, scale1 25 and head value 3 give 25 / 10 x 3 = 7.5, which rounds half
  // to even to 8.
  double scaled = static_cast<double>(*scale1) / static_cast<double>(*scale0) * static_cast<double>(headValue);
  // Magnitudes past 2^31 are dropped before rounding. The 32-bit check after rounding then catches
  // a value such as 2147483647.6, which rounds just past the limit.
  if (!std::isfinite(scaled) || std::fabs(scaled) > 2147483648.0) return {};
  std::int64_t rounded = RoundHalfEven(scaled);
  if (rounded < std::numeric_limits<std::int32_t>::min() || rounded > std::numeric_limits<std::int32_t>::max()) return {};
  return std::to_string(rounded);
}

absdata_frm::absdata_frm(App& app) : ExchangeForm(app, "absdata_frm", HelpRule::WhileActive, 50) {
  // 9435 and 5610 twips become 629 by 374 pixels at 15 twips per pixel.
  setFixedSize(9435 / kTwipsPerPixel, 5610 / kTwipsPerPixel);
  for (int i = 0; i < 20; ++i) {
    Panel3D1[i] = makeLabel(IndexedName("Panel3D1", i), false);
    Panel3D1[i]->setGeometry(Pixels(kCaptionBoxes[i]));
  }
  for (int i = 0; i < 6; ++i) {
    Panel3D2[i] = makeLabel(IndexedName("Panel3D2", i), true, 0);
    Panel3D2[i]->setGeometry(Pixels(kValueBoxes[i]));
  }
  Command3D1 = control(new QPushButton(this), "Command3D1");
  Command3D1->setGeometry(Pixels({7710, 4920, 1515, 525}));
  connect(Command3D1, &QPushButton::clicked, this, [this] { Command3D1_Click(); });
}

bool absdata_frm::olderKinds() const {
  return app().kind().isClassicOrStreamed();
}

void absdata_frm::Form_Load() {
  // Resetting started lets a reloaded window start its poll again on its next activation.
  started = 0;
  InitChildForm(app(), this);
  const int kind = app().core.ModelKind;

  // The caption, then one label per following line of the group, up to the first line of
  // another group; the file's last line is not used.
  LineReader lines(app().filePath("dispchr.dat"));
  std::string line;
  while (!lines.atEnd()) {
    line = lines.next();
    // Skips lines until one starts with "1901". If none does, the last line read becomes the
    // caption.
    if (line.compare(0, 4, "1901") == 0) break;
  }
  setCaption(TextFromColumn6(line));
  for (int i = 0; !lines.atEnd(); ++i) {
    line = lines.next();
    // Captions stop at the first line not starting with "19", or at the file's last line, which is
    // never used as a caption.
    if (line.compare(0, 2, "19") != 0 || lines.atEnd()) break;
    if (i >= 20) throw RuntimeFailure(kNoControlElement, "more than twenty absolute-position captions");
    SetText(Panel3D1[i], TextFromColumn6(line));
  }
  Command3D1->setText(Ui(DisplayText(app(), "0003")));

  commands_ = CommandGroupLoad(app(), "19", 6);
  if (kind == 1) {
    ScaleParameterNumbers[0] = "04";
    ScaleParameterNumbers[1] = "05";
  } else if (KindProfile(kind).hasSubtype()) {
    ScaleParameterNumbers[0] = "05";
    ScaleParameterNumbers[1] = "06";
  }
  // Kinds outside 1, 2, 3 and 8 keep both offsets at 0, so their status items are read at
  // statusItemBase_ - 1.
  if (kind == 1 || kind == 3 || kind == 8) {
    StatusItemOffsets[0] = 13;
    StatusItemOffsets[1] = 14;
  } else if (kind == 2) {
    StatusItemOffsets[0] = 11;
    StatusItemOffsets[1] = 12;
  }
  if (olderKinds()) {
    if (commands_.size() < 3) throw RuntimeFailure(kSubscriptOutOfRange, "absolute position needs three commands");
    if (kind == 2) {
      // The kind-2 amplifier numbers its position data ten lower.
      char& first = commands_[0][3];
      if (first < '1' || first > '9') throw RuntimeFailure(kTypeMismatch, "position data number");
      --first;
    }
    // The position number is parsed as decimal and the status base as hex, matching how each is
    // formatted when sent in tickOlder.
    auto position = ParseInteger(DataNumber(commands_[0]));
    auto status = ParseHex(DataNumber(commands_[2]));
    if (!position || *position < 0 || !status) throw RuntimeFailure(kTypeMismatch, "absolute position data numbers");
    positionNumber_ = static_cast<int>(*position);
    statusItemBase_ = static_cast<int>(*status);
  } else if (commands_.size() < 6) {
    throw RuntimeFailure(kSubscriptOutOfRange, "absolute position needs six commands");
  }
  // These kinds get no scaled value, so the captions tied to it are disabled or hidden.
  if (HeadValue1Empty(kind)) {
    Panel3D1[3]->setEnabled(false);
    for (int i : {4, 5, 6, 18, 19}) Panel3D1[i]->hide();
  }
}

void absdata_frm::Form_Activate() {
  EnableHelpMenu(app(), 0);
  // Activation repeats each time the window gains focus; started lets only the first activation
  // start the poll.
  if (started == 0) {
    startPoll();
    started = 1;
  }
}

void absdata_frm::Command3D1_Click() { closeWindow(); }

void absdata_frm::Timer1_Timer() {
  // Each tick returns false at the first failed read, so panels after that point keep their
  // previous text for this tick.
  pollTick([this] { return olderKinds() ? tickOlder() : tickNewer(); });
}

bool absdata_frm::tickOlder() {
  const int kind = app().core.ModelKind;
  if (!ScaleParameterNumbers[0].empty()) {
    for (int i = 0; i < 2; ++i) {
      std::string text = ReadDataValue(app(), CommandCode(commands_[1]), ScaleParameterNumbers[i]);
      if (text.empty()) return false;
      ScaleValues[i] = ScaleFromText(text);
    }
  }
  const std::string positionCommand = CommandCode(commands_[0]);
  // The three position reads send positionNumber_ + 1, + 2 and + 3 in decimal; for positionNumber_
  // 24 these are "25", "26" and "27".
  auto head = Exchange(app(), positionCommand, TwoDecimalDigits(positionNumber_ + 1), 17);
  if (!head) return false;
  const std::string headData = ReplyData(*head, 12);
  SetText(Panel3D2[0], TrimLeft(headData));
  SetText(Panel3D2[1],
          HeadValue1Empty(kind) ? std::string() : ScaledHeadValue(ScaleValues[0], ScaleValues[1], DecimalValue(headData)));
  for (int k = 1; k <= 2; ++k) {
    auto reply = Exchange(app(), positionCommand, TwoDecimalDigits(positionNumber_ + 1 + k), 17);
    if (!reply) return false;
    // k 1 fills panel 3 and k 2 fills panel 5, each with the reply data from its sixth character
    // on.
    SetText(Panel3D2[k == 1 ? 3 : 5], TrimLeft(ReplyData(*reply, 12).substr(5)));
  }
  for (int j = 0; j < 2; ++j) {
    // For example, offset 13 and base 0x20 give item 13 + 32 - 1 = 44, which is sent as hex "2C".
    const int item = StatusItemOffsets[j] + statusItemBase_ - 1;
    std::string text = ReadStatusValue(app(), CommandCode(commands_[2]), HexAtLeastTwo(static_cast<unsigned>(item)));
    if (text.empty()) return false;
    SetText(Panel3D2[j == 0 ? 2 : 4], text);
  }
  return true;
}

bool absdata_frm::tickNewer() {
  const int kind = app().core.ModelKind;
  // Entries in reading order and the value each one feeds.
  static constexpr int kTargets[6] = {0, 1, 2, 4, 3, 5};
  // kTargets sends entry 3 to panel 4 and entry 4 to panel 3, so the middle two panels are filled
  // in swapped reading order.
  for (int entry = 0; entry < 6; ++entry) {
    QLabel* target = Panel3D2[kTargets[entry]];
    // For kinds 6 and 10, entry 1 is not exchanged at all and panel 1 is blanked instead.
    if (entry == 1 && (kind == 6 || kind == 10)) {
      SetText(target, "");
      continue;
    }
    auto reply = Exchange(app(), CommandCode(commands_[entry]), DataNumber(commands_[entry]), 13);
    if (!reply) return false;
    SetText(target, std::to_string(SignedLong(*reply)));
  }
  return true;
}

}  // namespace tavrin
