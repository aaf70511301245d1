#include "graphs/register_graphs.h"

#include "core/child_window.h"
#include "graphs/almgraph_frm.h"
#include "graphs/graph_frm.h"

namespace tavrin {

void RegisterGraphWindows(WindowFactories& factories) {
  factories.add("graph_frm", [](App& app) { return new graph_frm(app); });
  factories.add("almgraph_frm", [](App& app) { return new almgraph_frm(app); });
}

}  // namespace tavrin
