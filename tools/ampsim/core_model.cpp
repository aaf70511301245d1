// The commands of the application core: the alarm read.
#include "tools/ampsim/amplifier.h"

namespace ampsim {

void InstallCoreModel(Amplifier& amp) {
  // Current alarm: 4 data digits, the last two the alarm code ("FF": none). A code given
  // with one digit is sent as two, so that the reply keeps its length.
  amp.on("1001", [](Amplifier& a, const Request&) {
    std::string code = a.alarmRaised() ? a.alarmCode() : std::string("FF");
    if (code.size() < 2) code.insert(0, 2 - code.size(), '0');
    return Reply::Data("00" + code.substr(code.size() - 2));
  });
}

}  // namespace ampsim
