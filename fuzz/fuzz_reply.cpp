// The reply receiver with its frame check, and the reply check with the alarm notice, over
// the fake port and clock. The input plays the amplifier: after every frame the link writes,
// it delivers the next pieces of the input, each at once or after a delay of its own.
#include <memory>

#include "core/app.h"
#include "core/reply_check.h"
#include "core/serial_link.h"
#include "core/texts.h"
#include "fuzz/fuzz_support.h"

namespace {

using tavrin::test::Rig;

Rig* rig = nullptr;
FuzzedDataProvider* input = nullptr;

// Answers a write with up to three pieces of the input.
void Answer(const std::string&) {
  if (!input) return;
  const int pieces = input->ConsumeIntegralInRange(0, 3);
  for (int i = 0; i < pieces && input->remaining_bytes() > 0; ++i) {
    const int delayMs = input->ConsumeBool() ? 0 : input->ConsumeIntegralInRange(1, 2500);
    const std::string bytes = input->ConsumeRandomLengthString(48);
    if (delayMs == 0) rig->port.deliver(bytes);
    else rig->port.deliverAfter(delayMs, bytes);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tavrin::fuzz::StartQt();
  rig = new Rig(1);
  rig->port.peer = Answer;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  input = &in;
  tavrin::App& app = *rig->app;
  const int kind = in.ConsumeIntegralInRange(1, 13);
  const int station = in.ConsumeIntegralInRange(0, 31);
  app.core.ModelKind = kind;
  app.core.StationNumber = station;
  app.core.StationChar = app.kind().isStation() ? std::string(1, station < 10 ? '0' + station : 'A' + station - 10) : "";
  static const int lengths[] = {5, 9, 13, 17, 21};
  int expected = lengths[in.ConsumeIntegralInRange(0, 4)] + (app.kind().isStation() ? 1 : 0);
  const int exchanges = in.ConsumeIntegralInRange(1, 3);
  for (int i = 0; i < exchanges; ++i) {
    tavrin::Trap(app, [&] { tavrin::Exchange(app, "05", "0A", expected); });
    app.link().endExchange();
  }
  if (in.ConsumeBool()) rig->port.raiseEvent(tavrin::SerialPort::kEventReceiveOverflow);
  input = nullptr;

  // Whatever was still on its way arrives and is dropped before the next input.
  rig->clock.setNow(rig->clock.nowMs() + 1000000);
  rig->port.inBufferCount();
  rig->port.discardInput();
  app.link().setOverflowShown(0);
  tavrin::fuzz::Forget(*rig);
  return 0;
}
