/*
 * Implements the rig's two dialog helpers. Each one queues a script with onDialog for the next
 * modal dialog, then clicks the window button that opens that dialog. The script has to be queued
 * before the click, because the click runs the dialog. Since click settles events, the dialog's
 * choice is in place when the helper returns.
 */
#include "tests/graphs/graph_rig.h"

#include "graphs/graphsel_frm.h"
#include "graphs/trigger_frm.h"

namespace tavrin::test {

void GraphRig::chooseChannels(graph_frm* w, const std::vector<int>& analogRows, const std::vector<int>& signalRows) {
  onDialog<graphsel_frm>([=](graphsel_frm* d) {
    d->List1->clearSelection();
    d->List2->clearSelection();
    for (int row : analogRows) d->List2->item(row)->setSelected(true);
    for (int row : signalRows) d->List1->item(row)->setSelected(true);
    d->Command3D1[0]->click();
  });
  click(w->Command3D2[0]);
}

void GraphRig::chooseTrigger(graph_frm* w, int row, int edge, int position) {
  onDialog<trigger_frm>([=](trigger_frm* d) {
    // A negative row selects the last list entry, which is the no-trigger item.
    d->List1->setCurrentRow(row < 0 ? d->List1->count() - 1 : row);
    d->Option3D1[edge]->setChecked(true);
    d->Option3D2[position]->setChecked(true);
    d->Command3D1[0]->click();
  });
  click(w->Command3D2[3]);
}

}  // namespace tavrin::test
