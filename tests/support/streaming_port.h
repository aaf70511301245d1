#pragma once
// The line of the kinds whose amplifier streams its waveform: the rig's amplifier sends its
// records over a port that carries them as the clock advances.

#include <memory>

#include "core/app.h"
#include "core/serial_link.h"
#include "tests/support/rig.h"
#include "tools/ampsim/connect.h"
#include "tools/ampsim/graphs_model.h"

namespace tavrin::test {

// Puts the streaming port in place of the rig's own; the rig puts its own port back before
// this one goes.
inline std::unique_ptr<ampsim::StreamingSerialPort> UseStreamingPort(Rig& rig) {
  auto streaming = std::make_unique<ampsim::StreamingSerialPort>(rig.clock, *rig.amp);
  streaming->open(1);
  ampsim::Attach(*streaming, *rig.amp);
  streaming->setEventHandler([&rig](int event) { rig.app->link().OnComm(event); });
  rig.app->platform.port = streaming.get();
  return streaming;
}

}  // namespace tavrin::test
