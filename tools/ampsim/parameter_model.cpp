// The commands of the parameter editor.
#include "tools/ampsim/amplifier.h"

namespace ampsim {

void InstallParameterModel(Amplifier&) {}

}  // namespace ampsim
