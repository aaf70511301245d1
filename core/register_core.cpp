#include "core/register_core.h"

#include "core/child_window.h"
#include "core/settings_dialogs.h"
#include "core/version_window.h"

namespace tavrin {

void RegisterCoreWindows(WindowFactories& f) {
  f.add("sysset_frm", [](App& app) { return new sysset_frm(app); });
  f.add("staset_frm", [](App& app) { return new staset_frm(app); });
  f.add("selectcls_frm", [](App& app) { return new selectcls_frm(app); });
  f.add("version_frm", [](App& app) { return new version_frm(app); });
  f.add("syshelp_frm", [](App& app) { return new syshelp_frm(app); });
}

}  // namespace tavrin
