/*
 * Registers the five I/O signal windows with the factory table, each under a name equal to its
 * class name.
 */
#include "io_signals/register_io_signals.h"

#include "core/child_window.h"
#include "io_signals/didodsp2_frm.h"
#include "io_signals/didodsp_frm.h"
#include "io_signals/funcdev_frm.h"
#include "io_signals/funcdsp_frm.h"

namespace tavrin {

void RegisterIoSignalWindows(WindowFactories& factories) {
  factories.add<didodsp_frm>("didodsp_frm");
  factories.add<didodsp2_frm>("didodsp2_frm");
  factories.add<funcdsp_frm>("funcdsp_frm");
  factories.add<funcdev_frm>("funcdev_frm");
  factories.add<funcdev2_frm>("funcdev2_frm");
}

}  // namespace tavrin
