#pragma once
// The windows that run made ready as a user does it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "graphs/graph_frm.h"
#include "graphs/graphsel_frm.h"
#include "graphs/trigger_frm.h"
#include "programs/step_program.h"
#include "tests/app/busy_window_rig.h"

namespace tavrin::test {

// The waveform window ready to sample: the first analog quantity and the first digital signal
// chosen in the channel dialog, and no trigger.
inline void ChooseChannelsAndNoTrigger(BusyWindowRig& rig, graph_frm* w) {
  // Each dialog fills its lists on its first activation.
  rig.modal.script = [](QDialog* d) {
    QApplication::processEvents();
    auto* dialog = dynamic_cast<graphsel_frm*>(d);
    ASSERT_NE(dialog, nullptr);
    ASSERT_GT(dialog->List1->count(), 0);
    ASSERT_GT(dialog->List2->count(), 0);
    dialog->List1->clearSelection();
    dialog->List2->clearSelection();
    dialog->List2->item(0)->setSelected(true);
    dialog->List1->item(0)->setSelected(true);
    dialog->Command3D1[0]->click();
  };
  w->Command3D2[0]->click();
  rig.modal.script = [](QDialog* d) {
    QApplication::processEvents();
    auto* dialog = dynamic_cast<trigger_frm*>(d);
    ASSERT_NE(dialog, nullptr);
    dialog->List1->setCurrentRow(dialog->List1->count() - 1);
    dialog->Option3D1[0]->setChecked(true);
    dialog->Option3D2[0]->setChecked(true);
    dialog->Command3D1[0]->click();
  };
  w->Command3D2[3]->click();
  rig.modal.script = nullptr;
  rig.flush();
}

// Opens the step-program run window from its menu item with `program` opened through File >
// Open, its listing marked as edited: closing the window asks "0036" first.
inline QWidget* OpenEditedStepProgram(BusyWindowRig& rig, const std::string& program) {
  rig.window = "prgope_frm";
  QWidget* w = rig.open({7, 4});
  if (!w) return nullptr;
  WriteFile(rig.file("run.prg"), program);
  rig.fileDialog.next = rig.file("run.prg");
  rig.main->submenu(1, 0)->trigger();
  rig.flush();
  rig.app->state<StepProgramState>().edited = 1;
  return w;
}

}  // namespace tavrin::test
