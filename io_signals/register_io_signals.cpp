#include "io_signals/register_io_signals.h"

#include "core/child_window.h"
#include "io_signals/didodsp2_frm.h"
#include "io_signals/didodsp_frm.h"
#include "io_signals/funcdev_frm.h"
#include "io_signals/funcdsp_frm.h"

namespace tavrin {

namespace {
template <class W>
void Add(WindowFactories& factories, const char* name) {
  factories.add(name, [](App& app) -> ChildForm* { return new W(app); });
}
}  // namespace

void RegisterIoSignalWindows(WindowFactories& factories) {
  Add<didodsp_frm>(factories, "didodsp_frm");
  Add<didodsp2_frm>(factories, "didodsp2_frm");
  Add<funcdsp_frm>(factories, "funcdsp_frm");
  Add<funcdev_frm>(factories, "funcdev_frm");
  Add<funcdev2_frm>(factories, "funcdev2_frm");
}

}  // namespace tavrin
