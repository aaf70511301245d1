/*
 * Adds the five core window types to the factory table, each under a name equal to its class name.
 */
#include "core/register_core.h"

#include "core/child_window.h"
#include "core/settings_dialogs.h"
#include "core/version_window.h"

namespace tavrin {

void RegisterCoreWindows(WindowFactories& f) {
  f.add<sysset_frm>("sysset_frm");
  f.add<staset_frm>("staset_frm");
  f.add<selectcls_frm>("selectcls_frm");
  f.add<version_frm>("version_frm");
  f.add<syshelp_frm>("syshelp_frm");
}

}  // namespace tavrin
