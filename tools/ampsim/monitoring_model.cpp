// The commands of the monitoring, alarm and diagnosis windows.
#include "tools/ampsim/amplifier.h"

namespace ampsim {

void InstallMonitoringModel(Amplifier&) {}

}  // namespace ampsim
