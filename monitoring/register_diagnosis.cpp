#include "monitoring/register_diagnosis.h"

#include "core/child_window.h"
#include "monitoring/absdata_frm.h"
#include "monitoring/debugmod_frm.h"
#include "monitoring/inertia_frm.h"
#include "monitoring/motinf_frm.h"
#include "monitoring/poweron_frm.h"
#include "monitoring/rotrea_frm.h"
#include "monitoring/swnum_frm.h"
#include "monitoring/vcauto_frm.h"

namespace tavrin {

namespace {
template <class W>
void Add(WindowFactories& factories, const char* name) {
  factories.add(name, [](App& app) -> ChildForm* { return new W(app); });
}
}  // namespace

void RegisterDiagnosisWindows(WindowFactories& factories) {
  Add<motinf_frm>(factories, "motinf_frm");
  Add<poweron_frm>(factories, "poweron_frm");
  Add<swnum_frm>(factories, "swnum_frm");
  Add<rotrea_frm>(factories, "rotrea_frm");
  Add<absdata_frm>(factories, "absdata_frm");
  Add<inertia_frm>(factories, "inertia_frm");
  Add<vcauto_frm>(factories, "vcauto_frm");
  Add<debugmod_frm>(factories, "debugmod_frm");
}

}  // namespace tavrin
