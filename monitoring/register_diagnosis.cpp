/*
 * Adds the eight diagnosis windows to the factory table, each under a name equal to its class
 * name, so that any of them can later be created from that name alone. Each call pairs one window
 * class with its name string.
 */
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

void RegisterDiagnosisWindows(WindowFactories& factories) {
  factories.add<motinf_frm>("motinf_frm");
  factories.add<poweron_frm>("poweron_frm");
  factories.add<swnum_frm>("swnum_frm");
  factories.add<rotrea_frm>("rotrea_frm");
  factories.add<absdata_frm>("absdata_frm");
  factories.add<inertia_frm>("inertia_frm");
  factories.add<vcauto_frm>("vcauto_frm");
  factories.add<debugmod_frm>("debugmod_frm");
}

}  // namespace tavrin
