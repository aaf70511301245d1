// The two ways a waveform is sampled: polled (the amplifier stores the samples and the
// window reads them back one request each) and streamed (model kind 4: the amplifier sends
// a record per sampling period until EOT, and the window finds the trigger itself).
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <exception>

#include "core/app.h"
#include "core/helpers.h"
#include "core/reply_check.h"
#include "core/serial_link.h"
#include "core/texts.h"
#include "graphs/graph_frm.h"
#include "platform/clock.h"
#include "platform/failure.h"
#include "platform/message_boxes.h"
#include "platform/serial_port.h"
#include "window_kit/busy_pointer.h"

namespace tavrin {

namespace {
// The fixed base period of the classic kinds' sampling: 2000/1125 ms.
constexpr double kClassicBasePeriod = 2000.0 / 1125.0;
// The newer kinds count their periods in units of 1/4500 s.
constexpr double kPeriodUnit = 1000.0 / 4500.0;
constexpr int kRecordTimeoutMs = 3000;

// Where the classic kinds keep the sampling divider in drive memory.
std::string DividerAddress(int kind) {
  switch (kind) {
    case 1: return "200033F2";
    case 2: return "200032F2";
    default: return "20002AB2";
  }
}

std::string OrFF(const std::string& code) { return code.empty() ? "FF" : code; }
}  // namespace

std::string graph_frm::channelSetup(bool analogCodes) const {
  const GraphData& g = data();
  std::string setup;
  for (const std::string& code : g.GraphDigitalCodes) setup += OrFF(code);
  for (int c = 0; c < 2; ++c) setup += OrFF(analogCodes ? g.GraphAnalogCodes[c] : g.GraphAnalogIndex[c]);
  return setup;
}

std::int32_t graph_frm::ComputeSamplingDivider() {
  GraphData& g = data();
  // A run stopped or closed meanwhile (inside a message box of its exchanges) reads no more.
  if (g.GraphCancel == 1) return -1;
  std::optional<std::string> reply = exchange(11, "", 9);
  if (!reply || g.GraphCancel == 1) return -1;
  const std::int64_t stepCount = SignedFromHex(reply->substr(2, 4));
  reply = exchange(10, "", 9);
  if (!reply) return -1;
  const std::int64_t baseCount = SignedFromHex(reply->substr(2, 4));

  const double step = (stepCount + 1) * kPeriodUnit;
  const double base = (baseCount + 1) * kPeriodUnit;
  // A step of zero (count FFFF) leaves no divider to find.
  if (stepCount + 1 == 0) throw RuntimeFailure(kDivisionByZero, "sampling step period of zero");
  const double wanted = LeadingNumber(Caption(Panel3D5[5])) / g.SampleCount;
  std::int64_t divider = std::clamp<std::int64_t>(RoundHalfEven((wanted - base) / step), 0, 65535);

  if (app().kind().streamsWaveform() && app().core.BaudIndex == 2) {
    // At the slow line speed the stream's records must not come faster than the line
    // carries them.
    if (baseCount + 1 == 0) throw RuntimeFailure(kDivisionByZero, "sampling base period of zero");
    const std::int64_t minimum = StreamAnalogCount == 2 ? 64 : 48;
    const std::int64_t lower = minimum / (baseCount + 1);
    if (lower > divider) divider = lower;
  }
  g.SamplingPeriod = base + step * divider;
  return static_cast<std::int32_t>(divider);
}

void graph_frm::SamplePolled() {
  GraphData& g = data();
  const int kind = app().core.ModelKind;
  const bool classic = KindProfile(kind).isClassic();

  Command3D2[2]->setEnabled(true);
  std::string idle = WaitSamplingDone();
  Command3D2[2]->setEnabled(false);
  if (idle.empty() || g.GraphCancel == 1) return;

  std::int64_t divider;
  if (classic) {
    const double wanted = LeadingNumber(Caption(Panel3D5[5])) / g.SampleCount;
    std::int64_t h = RoundHalfEven(wanted / kClassicBasePeriod);
    if (h == 0) h = 1;
    divider = h;
    for (std::int64_t bit = 512; bit >= 1; bit /= 2)
      if (h & bit) {
        divider = bit;
        break;
      }
    // The divider travels as 4 hex digits.
    if (divider > 0xFFFF) throw RuntimeFailure(kOverflow, "sampling divider beyond 4 hex digits");
    g.SamplingPeriod = kClassicBasePeriod * divider;
  } else {
    divider = ComputeSamplingDivider();
    if (divider == -1) return;
  }

  // A stop or a close inside the message box of a step keeps the later steps from arming the
  // sampling.
  if (!setUpStep(0, channelSetup(classic))) return;
  if (!setUpStep(classic ? 12 : 1, (classic ? DividerAddress(kind) : "") + ToHex(divider, 4))) return;
  const std::string trigger =
      std::to_string(g.TriggerPosition) + (g.TriggerEdge != 0 ? "1" : "0") + g.TriggerCode;
  if (!setUpStep(2, trigger)) return;
  if (!setUpStep(4, ExecuteCode)) return;
  Command3D2[2]->setEnabled(true);

  if (classic && g.TriggerCode != "FF") {
    // The amplifier needs the samples before the trigger, and about one second more.
    const int before = PreTriggerSamples(Caption(Panel3D12[1]), g.SampleCount);
    const std::int64_t seconds = RoundHalfEven(1 + before * g.SamplingPeriod / 1000);
    SetCaption(Panel3D13, g.SamplingStatusTexts[2]);
    Panel3D13->show();
    Clock& clock = *app().platform.clock;
    const std::int64_t endMs = RoundHalfEven(clock.nowMs() / 1000.0 + seconds) * 1000;
    for (;;) {
      processEvents();
      if (g.GraphCancel == 1) {
        Panel3D13->hide();
        Command3D2[2]->setEnabled(false);
        return;
      }
      const std::int64_t left = endMs - clock.nowMs();
      if (left <= 0) break;
      clock.sleepMs(static_cast<int>(std::min<std::int64_t>(left, 20)));
    }
    Panel3D13->hide();
  }

  std::string done = WaitSamplingDone();
  Command3D2[2]->setEnabled(false);
  if (done.empty() || g.GraphCancel == 1) return;

  BusyPointer busy(app());
  const std::string& sampleEntry = command(5);
  const std::optional<std::uint64_t> base = ParseHex(DataNumber(sampleEntry));
  if (!base) throw RuntimeFailure(kTypeMismatch, "sample data number is not hex");
  double t = 0;
  for (int i = 0; i < g.SampleCount; ++i) {
    processEvents();
    // A close meanwhile has cancelled the run: the window is going, and what it has read
    // is not drawn.
    if (g.GraphCancel == 1) return;
    t += g.SamplingPeriod;
    std::optional<std::string> reply = Exchange(app(), CommandCode(sampleEntry), HexText(*base + i, 2), 17);
    if (!reply) return;
    g.GraphDigitalData[i] = reply->substr(5, 1);
    const double raw[2] = {static_cast<double>(SignedFromHex(reply->substr(6, 4))),
                           static_cast<double>(SignedFromHex(reply->substr(10, 4)))};
    for (int c = 0; c < 2; ++c) {
      if (g.GraphAnalogCodes[c].empty()) break;
      (c == 0 ? g.GraphCh1Data : g.GraphCh2Data)[i] = ScaleAnalogValue(g.GraphAnalogCodes[c], raw[c]);
      g.GraphTimeData[i] = t;
    }
  }
  busy.restore();
  Panel3D13->hide();
  DrawGraph();
}

std::string graph_frm::ReadStreamRecord() {
  SerialPort* port = app().platform.port;
  Clock& clock = *app().platform.clock;
  const std::int64_t start = clock.nowMs();
  std::string record;
  bool timedOut = false;
  for (;;) {
    const int waiting = port ? port->inBufferCount() : 0;
    if (waiting >= StreamRecordLength) {
      record = port->input(StreamRecordLength);
      break;
    }
    const std::int64_t elapsed = clock.nowMs() - start;
    if (elapsed > kRecordTimeoutMs) {
      timedOut = true;
      break;
    }
    // A part of a record is waiting: the rest is on its way.
    if (waiting > 0 || !port || !port->isOpen()) clock.sleepMs(1);
    else port->waitReadable(static_cast<int>(kRecordTimeoutMs + 1 - elapsed));
  }
  if (app().link().OverflowShown() == 1) return "1";
  if (timedOut) return "";
  if (record[0] != kSTX) return "Err";
  // Every character after STX is a hex digit: a record that is not one cannot be decoded.
  if (!ParseHex(record.substr(1))) return "Err";
  return record;
}

void graph_frm::endStream(const std::string& message) {
  streaming_ = false;
  Command3D2[2]->setEnabled(false);
  Panel3D13->hide();
  if (!message.empty()) {
    ShowMessage(app(), message, "", kStyleExclamationOk);
    setFocus();
  }
}

void graph_frm::SampleStreamed() {
  GraphData& g = data();
  SerialLink& link = app().link();
  SerialPort* port = app().platform.port;
  const int n = g.SampleCount;

  link.setOverflowShown(0);
  const int mask = 1 << (g.TriggerBit & 3);
  StreamRing.fill(std::string());
  Command3D2[2]->setEnabled(true);

  StreamAnalogCount = 0;
  for (const std::string& index : g.GraphAnalogIndex) StreamAnalogCount += index.empty() ? 0 : 1;
  // A stop or a close inside the message box of a set-up step keeps the stream from starting.
  if (!setUpStep(0, channelSetup(false))) return endStream("");
  const std::int32_t divider = ComputeSamplingDivider();
  if (divider == -1) return endStream("");
  if (!setUpStep(1, ToHex(divider, 4))) return endStream("");

  const std::string position = Caption(Panel3D12[1]).substr(0, 3);
  int after;  // records from the trigger record on
  bool triggered = false;
  if (position == "pos") after = static_cast<int>(RoundHalfEven(n * 7 / 8.0));
  else if (position == "cen") after = static_cast<int>(RoundHalfEven(n * 0.5));
  else if (position == "pre") after = static_cast<int>(RoundHalfEven(n / 8.0));
  else {
    after = n - 1;
    triggered = true;
  }
  if (port) port->discardInput();
  StreamRecordLength = StreamAnalogCount == 1 ? 6 : 10;
  SetCaption(Panel3D13, g.SamplingStatusTexts[2]);
  Panel3D13->show();
  if (triggered) Panel3D13->hide();

  // The trigger bit starts at the target level, so that the first record cannot be the edge.
  int previous = g.TriggerEdge == 0 ? mask : (~mask & 15);
  const int target = g.TriggerEdge == 0 ? mask : 0;

  if (g.GraphCancel == 1) return endStream("");
  const std::string& startEntry = command(9);
  const std::string count = std::to_string(StreamAnalogCount);
  link.SendRequest(CommandCode(startEntry), DataNumber(startEntry) + std::string(4 - count.size(), '0') + count);
  streaming_ = true;
  // No reply follows the stream start: the link's exchange ends with the stream, however it
  // ends, and a failure inside the stream still tells the amplifier to stop.
  struct StreamEnd {
    SerialLink& link;
    SerialPort* port;
    bool& streaming;
    ~StreamEnd() {
      if (std::uncaught_exceptions() > 0 && port) {
        port->discardOutput();
        port->output(std::string(1, kEOT));
      }
      streaming = false;
      link.endExchange();
    }
  } streamEnd{link, port, streaming_};

  int w = 0;
  // One record: false when the run ends here.
  auto next = [&](std::string& record) {
    // No wait of a run that a close may go ahead of: the stream holds the line until its
    // loop has seen its end.
    QApplication::processEvents();
    record = ReadStreamRecord();
    if (g.GraphCancel == 1 || link.OverflowShown() == 1) {
      endStream("");
      return false;
    }
    if (record == "Err") {
      port->discardOutput();
      port->output(std::string(1, kEOT));
      endStream("0002");
      return false;
    }
    if (record.empty()) {
      endStream("0001");
      return false;
    }
    StreamRing[w] = record;
    if (++w == n) w = 0;
    return true;
  };

  std::string record;
  for (int filled = 0; filled < n - after; ++filled)
    if (!next(record)) return;
  SetCaption(Panel3D13, g.SamplingStatusTexts[0]);
  while (after > 0) {
    if (!next(record)) return;
    const int nibble = static_cast<int>(*ParseHex(record.substr(1, 1)));
    if (((nibble ^ previous) & mask) != 0 && (nibble & mask) == target) {
      triggered = true;
      Panel3D13->hide();
    }
    previous = nibble;
    if (triggered) --after;
  }
  streaming_ = false;
  port->discardOutput();
  port->output(std::string(1, kEOT));

  // The ring from its oldest record on.
  double t = 0;
  int k = 0;
  for (int i = 0, at = w; i < n; ++i, at = (at + 1) % n) {
    t += g.SamplingPeriod;
    const std::string& r = StreamRing[at];
    if (r.empty()) continue;
    const double raw[2] = {static_cast<double>(SignedFromHex(r.substr(2, 4))),
                           StreamAnalogCount != 1 ? static_cast<double>(SignedFromHex(r.substr(6, 4))) : 0.0};
    g.GraphDigitalData[k] = r.substr(1, 1);
    g.GraphTimeData[k] = t;
    for (int c = 0; c < 2; ++c) {
      if (g.GraphAnalogCodes[c].empty()) break;
      (c == 0 ? g.GraphCh1Data : g.GraphCh2Data)[k] = ScaleAnalogValue(g.GraphAnalogCodes[c], raw[c]);
    }
    ++k;
  }
  DrawGraph();
  Command3D2[2]->setEnabled(false);
}

}  // namespace tavrin
