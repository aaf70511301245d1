/*
 * Tests the main MDI window mdimain_frm: its ten menus built from menuinf.dat, the per-kind masks
 * that disable items, the caption, the File items that act on the active file window, port
 * reopening, closing, help, and the station guard tied to amplifier holds. The fixture builds the
 * window only in load(), so a test can first rewrite menuinf.dat or set the kind. exitProgram is
 * swapped for a counter, so Exit can be checked without ending the run. A failing load shows
 * message "0039" with the failure number as its detail and leaves LoadFailed at 1.
 */
#include "core/main_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QLineEdit>
#include <QMenu>
#include <sstream>

#include "core/amplifier_holds.h"
#include "core/app.h"
#include "core/child_window.h"
#include "core/main_caption.h"
#include "core/settings_dialogs.h"
#include "core/texts.h"
#include "core/window_manager.h"
#include "platform/atomic_save.h"
#include "platform/failure.h"
#include "platform/message_boxes.h"
#include "tests/support/cases.h"
#include "tests/support/rig.h"

namespace tavrin {
namespace {

using test::ReadFile;
using test::WriteFile;

class MainWindowTest : public ::testing::Test {
 protected:
  // The kind goes to the rig at construction; StationGuardTest passes its parameter here so the
  // window loads for that kind.
  explicit MainWindowTest(int kind = 1) : rig(kind) {}
  // exitProgram is set before MDIForm_Load, so Exit at any later point only increments the
  // counter.
  mdimain_frm& load() {
    main = std::make_unique<mdimain_frm>(*rig.app);
    main->exitProgram = [this] { ++exits; };
    main->MDIForm_Load();
    main->show();
    return *main;
  }
  void setMenuFile(const std::string& text) { WriteFile(rig.file("menuinf.dat"), text); }
  // Menus are counted from 1 here and items from 0 (Exit is submenu 1, item 3), while mainmenu
  // counts top menus from 0.
  std::string itemText(int menu, int item) { return main->submenu(menu, item)->text().toStdString(); }
  test::Rig rig;
  std::unique_ptr<mdimain_frm> main;
  int exits = 0;
};

// Uses the sample menuinf.dat, whose first line becomes TitleText.
TEST_F(MainWindowTest, BuildsTheTenMenusFromMenuinf) {
  load();
  EXPECT_EQ(main->LoadFailed, 0);
  // The captions keep their access keys: Alt+F opens the File menu, X then ends the program.
  EXPECT_EQ(main->mainmenu(0)->title(), "&File");
  EXPECT_EQ(QKeySequence::mnemonic(main->mainmenu(0)->title()), QKeySequence(Qt::ALT | Qt::Key_F));
  EXPECT_EQ(main->mainmenu(9)->title(), "&Help");
  EXPECT_EQ(itemText(1, 3), "E&xit");
  EXPECT_EQ(itemText(5, 9), "V&C automatic offset");
  EXPECT_EQ(itemText(10, 1), "&Version information");
  EXPECT_EQ(rig.app->core.TitleText, "Servo Amplifier Setup Software");
  // Actions carry object names in the "submenuN(i)" form, so an item can be found by name.
  EXPECT_NE(main->findChild<QAction*>("submenu4(2)"), nullptr);
  // File items Open, Save As and Print start disabled; Exit stays enabled.
  EXPECT_FALSE(main->itemEnabled(1, 0));
  EXPECT_FALSE(main->itemEnabled(1, 2));
  EXPECT_TRUE(main->itemEnabled(1, 3));
}

// A header is "title array,count": the array number (1 to 10) picks the item list and the count
// how many item lines follow; titles go to the top menus in file order, so the array 10 header
// becomes mainmenu(0).
TEST_F(MainWindowTest, HeaderFormsGroupsAndCounts) {
  setMenuFile(
      "Title\r\n"
      "Help 10,2\r\nfirst\r\nsecond\r\n"
      "Odd 11,2\r\n"
      "Next 3,00\r\n"
      "Third 3,1\r\nonly\r\n");
  load();
  EXPECT_EQ(main->LoadFailed, 0);
  EXPECT_EQ(main->mainmenu(0)->title(), "Help");
  EXPECT_EQ(itemText(10, 0), "first");
  EXPECT_EQ(itemText(10, 1), "second");
  // Group 11 names no item array: the lines after it are further headers.
  EXPECT_EQ(main->mainmenu(1)->title(), "Odd");
  // Count "00" reads no items, so the next line is again a header; "Third" then fills item 0 of
  // array 3 and item 1 stays empty.
  EXPECT_EQ(main->mainmenu(2)->title(), "Next");
  EXPECT_EQ(main->mainmenu(3)->title(), "Third");
  EXPECT_EQ(itemText(3, 0), "only");
  EXPECT_EQ(itemText(3, 1), "");
}

// A header without a comma takes its count from the two characters at the start of the line.
TEST_F(MainWindowTest, HeaderWithoutCommaTakesItsCountFromTheLineStart) {
  setMenuFile(
      "Title\r\n"
      "02 3\r\nfirst\r\nsecond\r\n"
      "Help 10\r\n"
      "Last 9,1\r\nitem\r\n");
  load();
  EXPECT_EQ(main->LoadFailed, 0);
  // The title is the text before the space, and the number after it names the array even without a
  // comma: "02 3" reads two items into array 3.
  EXPECT_EQ(main->mainmenu(0)->title(), "02");
  EXPECT_EQ(itemText(3, 0), "first");
  EXPECT_EQ(itemText(3, 1), "second");
  EXPECT_EQ(main->mainmenu(1)->title(), "Help");  // "He" counts no items
  EXPECT_EQ(itemText(10, 0), "");
  EXPECT_EQ(main->mainmenu(2)->title(), "Last");
  EXPECT_EQ(itemText(9, 0), "item");
}

// A broken menu file and the failure number expected as the message detail, as text.
struct BadMenu {
  const char* text;
  const char* failure;
};
class BadMenuTest : public MainWindowTest, public ::testing::WithParamInterface<BadMenu> {};
// Each broken file ends the load with LoadFailed 1 and exactly one message, "0039".
TEST_P(BadMenuTest, FailsTheLoadWithItsNumber) {
  setMenuFile(GetParam().text);
  load();
  EXPECT_EQ(main->LoadFailed, 1);
  ASSERT_EQ(rig.messages(), std::vector<std::string>{"0039"});
  EXPECT_EQ(rig.boxes.shown[0].detail, GetParam().failure);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, BadMenuTest,
    ::testing::Values(BadMenu{"T\r\nFile 1,05\r\na\r\nb\r\nc\r\nd\r\ne\r\n", "340"},  // a fifth File item
                      BadMenu{"T\r\nFile 1,04\r\na\r\nb\r\n", "62"},                  // items past the end
                      BadMenu{"T\r\nFile 1,00\r\n\r\n", "5"},                         // a blank header line
                      BadMenu{"T\r\nA 11,0\r\nB 11,0\r\nC 11,0\r\nD 11,0\r\nE 11,0\r\nF 11,0\r\nG 11,0\r\n"
                              "H 11,0\r\nI 11,0\r\nJ 11,0\r\nK 11,0\r\n",
                              "340"}),  // an eleventh menu
    test::CaseName());

// The window closes on MDIForm_Activate, not during the load; processEvents lets the close take
// effect before visibility is checked.
TEST_F(MainWindowTest, FailedLoadClosesTheWindowOnActivation) {
  setMenuFile("T\r\nFile 1,05\r\na\r\nb\r\nc\r\nd\r\ne\r\n");
  load();
  main->MDIForm_Activate();
  QApplication::processEvents();
  EXPECT_FALSE(main->isVisible());
}

// The masks as the product table gives them: one row per item, columns kinds 1 to 13.
struct MaskTableRow {
  int menu, item;  // item -1: the whole top menu
  // One character per kind 1 to 13, "x" where the item is disabled for that kind.
  const char* kinds;
};
// Items without a row are enabled, except File items 0 to 2.
const MaskTableRow kExpectedMasks[] = {
    {2, 1, "xxxxxx.x.x..."}, {2, 2, ".x.x..x...x.x"}, {4, 2, "...x........."}, {5, 1, "xxxxxx.xxx.x."},
    {5, 2, "...x..x...x.x"}, {5, 3, "...xxxx.xxxxx"}, {5, 4, "...x........."}, {5, 6, "xxxxxxxx...xx"},
    {5, 8, "...x....xxx.."}, {5, 9, ".xxx.xxx.xx.x"}, {6, 1, "xxxxxx.xxx.x."}, {7, 1, "...x........x"},
    {7, 2, "...x........."}, {7, 3, ".........x..."}, {7, 4, "...x..x...x.x"}, {7, 5, "xx.xxx..xx.xx"},
    {7, 6, "xxxxxxxxxxxx."}, {8, 0, "......x...x.."}, {8, 1, "......x...x.."}, {8, 2, "......x...x.."},
    {8, 3, "..x....x....."}, {8, -1, "xx.xxx..xx.xx"}, {9, -1, "xxxxxxxxxxxx."},
};

class MaskTest : public MainWindowTest, public ::testing::WithParamInterface<int> {};
// Every item of every menu is checked, not just the listed ones, so any extra disabled item fails
// too; item counts come from kItemCounts.
TEST_P(MaskTest, DisablesExactlyTheItemsOfTheKind) {
  const int kind = GetParam();
  rig.setKind(kind);
  load();
  ASSERT_EQ(main->LoadFailed, 0) << kind;
  for (int menu = 1; menu <= 10; ++menu) {
    bool topExpected = true;
    // A top menu is enabled unless its -1 row marks this kind.
    for (const auto& row : kExpectedMasks)
      if (row.menu == menu && row.item == -1) topExpected = row.kinds[kind - 1] != 'x';
    EXPECT_EQ(main->topMenuEnabled(menu - 1), topExpected) << "kind " << kind << " mainmenu(" << menu - 1 << ")";
    for (int item = 0; item < mdimain_frm::kItemCounts[menu - 1]; ++item) {
      bool expected = !(menu == 1 && item < 3);  // File items wait for a file window
      for (const auto& row : kExpectedMasks)
        if (row.menu == menu && row.item == item) expected = row.kinds[kind - 1] != 'x';
      EXPECT_EQ(main->itemEnabled(menu, item), expected) << "kind " << kind << " submenu" << menu << "(" << item << ")";
    }
  }
}
// Range's end is exclusive, so this covers kinds 1 to 13.
INSTANTIATE_TEST_SUITE_P(Kinds, MaskTest, ::testing::Range(1, 14), test::KindName());

// UpdateMainCaption writes to this window although it is never loaded or shown. BaudIndex 2 gives
// "19200bps" and ClassIndex 2 the class text after the model name; with no station number, 20
// spaces follow the title.
TEST(MainCaption, FormsWithClassWithoutClassAndWithStation) {
  test::Rig rig;
  mdimain_frm main(*rig.app);
  auto& c = rig.app->core;
  c.TitleText = "Title";
  c.BaudIndex = 2;
  c.ClassIndex = 2;
  c.StationLabel = " Station";
  UpdateMainCaption(*rig.app);
  EXPECT_EQ(main.windowTitle().toStdString(), "TRV-A100 (Multi-axis),19200bps     Title" + std::string(20, ' '));
  // Kind 8 gets a bare space after its name: the class part is left out although ClassIndex is
  // unchanged.
  c.ModelKind = 8;
  UpdateMainCaption(*rig.app);
  EXPECT_EQ(main.windowTitle().toStdString(), "TRV-A800P ,19200bps     Title" + std::string(20, ' '));
  c.ClassIndex = 7;
  c.ModelKind = 2;
  UpdateMainCaption(*rig.app);  // a class beyond the list takes its fourth line
  EXPECT_EQ(main.windowTitle().toStdString(), "TRV-A200 (Special),19200bps     Title" + std::string(20, ' '));
  // With a station number the 20 spaces give way to four spaces and "[12 Station]", the number
  // followed by StationLabel; StationChar is set on the way to StationCharFor(12).
  c.ModelKind = 7;
  c.StationNumber = 12;
  UpdateMainCaption(*rig.app);
  EXPECT_EQ(main.windowTitle().toStdString(), "TRV-N700 ,19200bps     Title    [12 Station]");
  EXPECT_EQ(c.StationChar, "C");
  c.StationNumber = 40;  // stadisp.dat has 32 lines
  try {
    UpdateMainCaption(*rig.app);
    ADD_FAILURE() << "a missing station line must fail";
  } catch (const RuntimeFailure& f) {
    EXPECT_EQ(f.number(), kReadPastEnd);
  }
}

// From 10 on, letters follow from "A", so 12 is "C".
TEST(MainCaption, StationCharacters) {
  EXPECT_EQ(StationCharFor(0), "0");
  EXPECT_EQ(StationCharFor(9), "9");
  EXPECT_EQ(StationCharFor(10), "A");
  EXPECT_EQ(StationCharFor(12), "C");
}

// A window with the File items, whose save can be refused.
class FileProbe : public ChildForm, public FileWindow {
 public:
  // The line edit is given the form as its Qt parent, so the form deletes it.
  explicit FileProbe(App& app) : ChildForm(app, "probe_frm"), box(new QLineEdit(this)) {}
  std::string fileExtension() const override { return "prb"; }
  // CurrentFileName is read while it still holds the chosen path; NoteOpenChangedWindow is called
  // only when the open changed the window, which decides whether the box takes the new name.
  void openFileRoutine() override {
    if (changes) {
      opened = app().core.CurrentFileName;
      NoteOpenChangedWindow(app());
    }
    // A failure is shown as a message only, not thrown, so the menu handler sees an ordinary
    // return.
    if (fails) ShowMessage(app(), "0039", "9", kStyleExclamationOk);
  }
  // A refused save shows "0062" and returns without writing or throwing; the box must then keep
  // its old name.
  void saveFileRoutine() override {
    if (refuse) {
      ShowMessage(app(), "0062", "", kStyleExclamationOk);
      return;
    }
    AtomicSave(app().core.CurrentFileName, "new");
  }
  // Throws instead of reporting, so the print failure must be caught and shown by the main window.
  void printRoutine() override { throw RuntimeFailure(kDeviceUnavailable); }
  QLineEdit* fileNameBox() override { return box; }
  QLineEdit* box;
  bool refuse = false;
  bool changes = true;  // the open changes what the window holds
  bool fails = false;   // the open reports a failure (after its change, if any)
  std::string opened;

 protected:
  // The File items follow activation: enabled while this window is active, disabled when it
  // deactivates or unloads.
  void Form_Activate() override { EnableFileMenu(app(), 1); }
  void Form_Deactivate() override { EnableFileMenu(app(), 0); }
  void Form_Unload(bool&) override { EnableFileMenu(app(), 0); }
};

// Has no FileWindow side, so the File items stay disabled for it and do nothing.
class PlainProbe : public ChildForm {
 public:
  explicit PlainProbe(App& app) : ChildForm(app, "plain_frm") {}
};

class FileMenuTest : public MainWindowTest {
 protected:
  // monidsp_frm is registered as a PlainProbe, so opening it builds a window with no File items.
  FileMenuTest() {
    auto& f = rig.app->state<WindowFactories>();
    f.add("probe_frm", [](App& app) { return new FileProbe(app); });
    f.add("plain_frm", [](App& app) { return new PlainProbe(app); });
    f.add("monidsp_frm", [](App& app) { return new PlainProbe(app); });
    load();
  }
  FileProbe* probe() { return static_cast<FileProbe*>(main->windows().showWindow("probe_frm")); }
};

// Showing a window activates it, so the File items switch with each showWindow call.
TEST_F(FileMenuTest, FileItemsFollowTheActiveWindow) {
  probe();
  EXPECT_TRUE(main->itemEnabled(1, 0));
  main->windows().showWindow("plain_frm");
  EXPECT_FALSE(main->itemEnabled(1, 1));
  probe();
  EXPECT_TRUE(main->itemEnabled(1, 2));
}

// The filter gives the window's extension as a description|pattern pair, then all files; after the
// open CurrentFileName is cleared, so the path remains only in the box.
TEST_F(FileMenuTest, OpenHandsThePathToTheWindowAndClearsIt) {
  FileProbe* p = probe();
  rig.fileDialog.next = rig.file("x.prb");
  main->submenu(1, 0)->trigger();
  EXPECT_EQ(p->opened, rig.file("x.prb"));
  EXPECT_EQ(p->box->text().toStdString(), rig.file("x.prb"));
  EXPECT_EQ(rig.app->core.CurrentFileName, "");
  EXPECT_EQ(rig.fileDialog.requests.back().filter, "*.prb|*.prb|All File|*.*");
  EXPECT_FALSE(rig.fileDialog.requests.back().save);
}

// The box names what the window holds: the opened file once the open has changed the
// window, whatever it reported then; the previous one when the open left the window as it was.
TEST_F(FileMenuTest, OpenNamesTheFileTheWindowHolds) {
  // changes and fails set the probe's behaviour; named is whether the box ends up holding the
  // opened path.
  struct Case {
    bool changes, fails, named;
  };
  // Each pass resets the box to "held.prb" before the open, so the passes do not depend on each
  // other.
  for (const Case c : {Case{true, false, true}, Case{true, true, true}, Case{false, true, false}, Case{false, false, false}}) {
    FileProbe* p = probe();
    p->box->setText("held.prb");
    p->changes = c.changes;
    p->fails = c.fails;
    rig.fileDialog.next = rig.file("x.prb");
    main->submenu(1, 0)->trigger();
    EXPECT_EQ(p->box->text().toStdString(), c.named ? rig.file("x.prb") : "held.prb")
        << "changes " << c.changes << ", fails " << c.fails;
  }
}

// With next reset the file dialog returns a cancel, and Save As neither saves nor renames.
TEST_F(FileMenuTest, CancelChangesNothing) {
  FileProbe* p = probe();
  p->box->setText("kept");
  rig.fileDialog.next.reset();
  main->submenu(1, 1)->trigger();
  EXPECT_EQ(p->box->text(), "kept");
}

// The first Save As aims at an existing file and is refused: both the old content and the box's
// name stay. The second writes through AtomicSave and then names the box.
TEST_F(FileMenuTest, SaveAsKeepsTheOldFileWhenTheSaveIsRefused) {
  FileProbe* p = probe();
  p->box->setText("held.prb");
  WriteFile(rig.file("old.prb"), "old");
  rig.fileDialog.next = rig.file("old.prb");
  p->refuse = true;
  main->submenu(1, 1)->trigger();
  EXPECT_EQ(ReadFile(rig.file("old.prb")), "old");
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0062"});
  EXPECT_EQ(p->box->text(), "held.prb");  // nothing was saved under the new name
  p->refuse = false;
  main->submenu(1, 1)->trigger();
  EXPECT_EQ(ReadFile(rig.file("old.prb")), "new");
  EXPECT_EQ(p->box->text().toStdString(), rig.file("old.prb"));
}

// Detail "68" is the number of the kDeviceUnavailable failure that printRoutine throws.
TEST_F(FileMenuTest, PrintFailureIsReported) {
  probe();
  main->submenu(1, 2)->trigger();
  ASSERT_EQ(rig.messages(), std::vector<std::string>{"0039"});
  EXPECT_EQ(rig.boxes.shown[0].detail, "68");
}

// With a window without File items active, Open asks for no file at all; Exit reaches exitProgram
// directly.
TEST_F(FileMenuTest, FileItemsDoNothingForOtherWindowsAndExitEndsAtOnce) {
  main->windows().showWindow("plain_frm");
  main->submenu(1, 0)->trigger();
  EXPECT_TRUE(rig.fileDialog.requests.empty());
  main->submenu(1, 3)->trigger();
  EXPECT_EQ(exits, 1);
}

// For kind 4 the item submenu 3, item 2 is refused with "0052" while another window is open, and
// allowed once all are closed; processEvents lets the closed windows go before the second try.
TEST_F(FileMenuTest, WaveformGuardOfKind4) {
  rig.setKind(4);
  main->windows().showWindow("plain_frm");
  main->submenu(3, 2)->trigger();
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0052"});
  main->windows().closeAll();
  QApplication::processEvents();
  rig.boxes.clear();
  main->submenu(3, 2)->trigger();  // no other window: the waveform window may open
  EXPECT_TRUE(rig.messages().empty());
}

// A message code missing from message.dat is a failure of its own: the handler shows "0039" with
// detail "62" in place of "0052".
TEST_F(FileMenuTest, MenuChoiceWhoseMessageIsMissingReportsTheFailure) {
  test::RemoveLines(rig.file("message.dat"), "0052");
  rig.setKind(4);
  main->windows().showWindow("plain_frm");
  main->submenu(3, 2)->trigger();
  ASSERT_EQ(rig.messages(), std::vector<std::string>{"0039"});
  EXPECT_EQ(rig.boxes.shown[0].detail, "62");
}

// macsts is the text for macsts.dat, or nullptr to remove the file; reopens is whether a click on
// mainmenu(4) opens the port again.
struct ReopenCase {
  const char* macsts;  // nullptr: no file
  int portOpenFailed;
  bool reopens;
};
class ReopenTest : public MainWindowTest, public ::testing::WithParamInterface<ReopenCase> {};
// The port is closed after load so the click alone decides: no file or "0" reopens unless
// PortOpenFailed is 1, and "1" keeps it closed.
TEST_P(ReopenTest, MenuTitleClickReopensAClosedPort) {
  const auto& c = GetParam();
  if (c.macsts) WriteFile(rig.file("macsts.dat"), c.macsts);
  else std::remove(rig.file("macsts.dat").c_str());
  rig.app->core.PortOpenFailed = c.portOpenFailed;
  rig.app->core.PortNumber = 1;
  load();
  rig.port.close();
  main->mainmenu_Click(4);
  EXPECT_EQ(rig.port.isOpen(), c.reopens);
}
INSTANTIATE_TEST_SUITE_P(Cases, ReopenTest,
                         ::testing::Values(ReopenCase{nullptr, 0, true}, ReopenCase{nullptr, 1, false},
                                           ReopenCase{"0\r\n", 0, true}, ReopenCase{"1\r\n", 0, false}),
                         test::CaseName());

// Refusing sets cancel from a reference, so the same window first refuses the close and then
// allows it; close() returns false while the child cancels.
TEST_F(MainWindowTest, ClosingRunsEveryChildsClosingStepsAndMayBeRefused) {
  struct Refusing : ChildForm {
    explicit Refusing(App& app, bool& refuse) : ChildForm(app, "refuse_frm"), refuse_(refuse) {}
    void Form_Unload(bool& cancel) override { cancel = refuse_; }
    bool& refuse_;
  };
  bool refuse = true;
  rig.app->state<WindowFactories>().add("refuse_frm", [&](App& app) { return new Refusing(app, refuse); });
  load();
  main->windows().showWindow("refuse_frm");
  EXPECT_FALSE(main->close());
  refuse = false;
  EXPECT_TRUE(main->close());
}

// The first Help item opens syshelp.hlp with context 10; submenu 8, item 0 names a window with no
// factory registered here, so nothing loads.
TEST_F(MainWindowTest, HelpUsesContext10AndUnbuiltWindowsOpenNothing) {
  load();
  main->submenu(10, 0)->trigger();
  ASSERT_EQ(rig.help.calls.size(), 1u);
  EXPECT_EQ(rig.help.calls[0].second, 10);
  EXPECT_EQ(rig.help.calls[0].first, rig.file("syshelp.hlp"));
  main->submenu(8, 0)->trigger();
  EXPECT_EQ(main->windows().loadedChildCount(), 0);
}

}  // namespace
}  // namespace tavrin

namespace tavrin {
namespace {

// The station holds still while a window holds the amplifier: a run's end must reach the
// amplifier it began on. The station item and the set button of an open station window are
// disabled meanwhile and enabled again when the last window lets go; the kinds without
// stations never offer the item.
class StationGuardTest : public MainWindowTest, public ::testing::WithParamInterface<int> {
 protected:
  // The parameter is already set when the fixture is constructed, so the kind reaches the rig;
  // staset_frm is registered before load.
  StationGuardTest() : MainWindowTest(GetParam()) {
    auto& f = rig.app->state<WindowFactories>();
    f.add("holder1_frm", [](App& app) { return new ChildForm(app, "holder1_frm"); });
    f.add("holder2_frm", [](App& app) { return new ChildForm(app, "holder2_frm"); });
    f.add<staset_frm>("staset_frm");
    load();
  }
  ChildForm* show(const char* name) { return static_cast<ChildForm*>(main->windows().showWindow(name)); }
};

// isStation decides whether the kind offers the station item at all.
TEST_P(StationGuardTest, StationItemAndSetButtonFollowTheHolds) {
  const bool station = KindProfile(GetParam()).isStation();
  EXPECT_EQ(main->itemEnabled(2, 1), station);
  auto* stationWindow = static_cast<staset_frm*>(show("staset_frm"));
  ASSERT_NE(stationWindow, nullptr);
  // Index 5 is chosen first so that a set that took effect shows as StationNumber 5, not 0.
  stationWindow->Combo1->setCurrentIndex(5);
  ChildForm* first = show("holder1_frm");
  ChildForm* second = show("holder2_frm");
  first->setHoldsAmplifier(true);
  second->setHoldsAmplifier(true);
  // Both windows hold the amplifier, so releasing one below must not enable anything yet.
  EXPECT_FALSE(main->itemEnabled(2, 1));
  EXPECT_FALSE(stationWindow->Command3D1[0]->isEnabled());
  // Set from the keyboard or by a direct call all the same: nothing changes.
  stationWindow->Command3D1_Click(0);
  EXPECT_EQ(rig.app->core.StationNumber, 0);

  first->setHoldsAmplifier(false);
  EXPECT_FALSE(main->itemEnabled(2, 1));
  // Closing the second window, still holding, releases its hold: the item and the set button come
  // back after the close.
  EXPECT_EQ(MdiWindowManager::closeWindow(second), CloseOutcome::Closed);
  EXPECT_EQ(main->itemEnabled(2, 1), station);
  EXPECT_TRUE(stationWindow->Command3D1[0]->isEnabled());
  // The set now takes the combo's index 5.
  stationWindow->Command3D1_Click(0);
  EXPECT_EQ(rig.app->core.StationNumber, 5);
}

INSTANTIATE_TEST_SUITE_P(Kinds, StationGuardTest, ::testing::Values(1, 7, 13), test::KindName());

}  // namespace
}  // namespace tavrin
