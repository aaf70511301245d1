/*
 * Registers both waveform windows under the names by which other code opens them.
 */
#include "graphs/register_graphs.h"

#include "core/child_window.h"
#include "graphs/almgraph_frm.h"
#include "graphs/graph_frm.h"

namespace tavrin {

void RegisterGraphWindows(WindowFactories& factories) {
  factories.add<graph_frm>("graph_frm");
  factories.add<almgraph_frm>("almgraph_frm");
}

}  // namespace tavrin
