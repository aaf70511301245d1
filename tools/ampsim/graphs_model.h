#pragma once
// The simulated amplifier's waveform sampling: the signal and quantity lists it reports, the
// channel, divider and trigger set-up it is given, a sampling that is in progress for a few
// status polls and then holds its samples (sine and ramp signals, square-wave DI/DO bits, the
// trigger signal's edge at the trigger position), the kind-4 stream of records, and the
// waveform recorded before an alarm. Tests pin values down through
// amp.model<GraphsModel>().
//
// The stream needs a line that carries records as time passes: StreamingSerialPort, a fake
// serial port that does, or the pseudo-terminal server, which sends the records of
// Amplifier::unsolicited as real time passes.

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/serial_port.h"

namespace tavrin {
class FakeClock;
}

namespace ampsim {

class Amplifier;

struct GraphsModel {
  // One recorded sample: the digital nibble (bit k = digital channel k) and the raw 16-bit
  // values of the two analog channels.
  struct Sample {
    int nibble = 0;
    int raw[2] = {0, 0};
  };

  // The signal names the amplifier reports, three characters each ("   ": an unused entry).
  std::vector<std::string> diNames;
  std::vector<std::string> doNames;
  // The quantity codes the amplifier reports (kinds other than 1, 2, 3, 8), in its order.
  std::vector<std::string> quantityCodes;
  // 14 characters.
  std::string softwareNumber = "TRV-S400 V1.20";
  // Periods of the newer kinds, in counts n meaning (n + 1) / 4.5 ms.
  int baseCount = 0;
  int stepCount = 8;
  // Samples the newer kinds (other than 4) report.
  int sampleCount = 128;

  // What the window set up.
  std::string channelSetup;  // 4 digital codes, 2 analog entries
  int divider = -1;
  std::string triggerSetup;  // position digit, edge digit, trigger code
  int starts = 0, stops = 0, cancels = 0;
  // A sampling was started and has been neither stopped nor cancelled since.
  bool armed = false;

  // The status polls answer these, front first; then 0 (no sampling in progress). A start
  // queues statusesAfterStart.
  std::deque<int> statuses;
  std::vector<int> statusesAfterStart{1, 1, 2, 2};

  // The samples of the last start. Unset sampleSource: the signals of the set-up.
  std::vector<Sample> samples;
  std::function<Sample(int index)> sampleSource;
  // The read of this sample, and of this sample of the alarm-time waveform, is refused
  // (-1: none).
  int refuseSampleAt = -1;

  // The kind-4 stream.
  bool streaming = false;
  int streamAnalogCount = 0;
  long streamRecords = 0;
  // The nibble of stream record n; unset: square waves of the chosen channels.
  std::function<int(long record)> streamNibbles;
  // A record whose first character is not STX after this many records (-1: never).
  long badRecordAfter = -1;
  // The amplifier floods the line after this many records (-1: never).
  long floodAfter = -1;
  // The amplifier falls silent after this many records (-1: never).
  long silentAfter = -1;

  // The waveform recorded before the alarm: the period digit, the two quantity codes, and
  // the raw values of sample i (unset: a speed swinging and a torque rising to overload).
  char alarmPeriodCode = '3';
  std::string alarmCodes = "8081";
  std::function<Sample(int index)> alarmSource;
  std::vector<std::string> alarmRequests;  // data of every sample request

  // Milliseconds between two stream records.
  double streamPeriodMs() const;
};

// The raw value a quantity code has at sample i of the simulated signals.
int QuantityRaw(const std::string& code, long i);

// The next stream record, or "" while no stream runs.
std::string NextStreamRecord(Amplifier& amp);

// A fake serial port on which a streaming amplifier sends one record per sampling period as
// the clock advances; EOT written to it ends the stream.
class StreamingSerialPort : public tavrin::FakeSerialPort {
 public:
  StreamingSerialPort(tavrin::FakeClock& clock, Amplifier& amp);
  void setAmplifier(Amplifier& amp) { amp_ = &amp; }

  int inBufferCount() override;
  bool waitReadable(int timeoutMs) override;
  void output(const std::string& bytes) override;

 private:
  void pump();
  tavrin::FakeClock& clock_;
  Amplifier* amp_;
  std::int64_t startMs_ = -1;
  long delivered_ = 0;
};

}  // namespace ampsim
