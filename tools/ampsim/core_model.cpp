// The commands of the application core: the alarm read.
#include "core/helpers.h"
#include "tools/ampsim/amplifier.h"

namespace ampsim {

void InstallCoreModel(Amplifier& amp) {
  // Current alarm: 4 data digits, the last two the alarm code ("FF": none).
  amp.on("1001", [](Amplifier& a, const Request&) {
    return Reply::Data("00" + (a.alarmRaised() ? a.alarmCode() : std::string("FF")));
  });
}

}  // namespace ampsim
