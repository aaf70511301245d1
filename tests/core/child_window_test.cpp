#include "core/child_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include "core/amplifier_holds.h"
#include "core/serial_link.h"
#include "core/texts.h"
#include "core/window_manager.h"
#include "platform/failure.h"
#include "platform/message_boxes.h"
#include <QTimer>
#include "tests/support/rig.h"
#include "tests/support/wait.h"

namespace tavrin {
namespace {

struct Counts {
  int loads = 0, activations = 0, deactivations = 0, unloads = 0;
  bool refuseClose = false;
  bool failLoad = false;
};

class ProbeForm : public ChildForm {
 public:
  ProbeForm(App& app, std::string name, Counts& c) : ChildForm(app, std::move(name)), c_(c) {}

 protected:
  void Form_Load() override {
    ++c_.loads;
    if (c_.failLoad) throw RuntimeFailure(kFileNotFound);
  }
  void Form_Activate() override { ++c_.activations; }
  void Form_Deactivate() override { ++c_.deactivations; }
  void Form_Unload(bool& cancel) override {
    ++c_.unloads;
    cancel = c_.refuseClose;
  }

 private:
  Counts& c_;
};

class ChildWindowTest : public ::testing::Test {
 protected:
  ChildWindowTest() : area(new QMdiArea), windows(*rig.app, area) {
    main.setCentralWidget(area);
    main.resize(1000, 700);
    main.show();
    auto& f = rig.app->state<WindowFactories>();
    f.add("a_frm", [this](App& app) { return new ProbeForm(app, "a_frm", a); });
    f.add("b_frm", [this](App& app) { return new ProbeForm(app, "b_frm", b); });
    rig.app->windows = &windows;
  }
  void settle() { QApplication::processEvents(); }
  test::Rig rig;
  QMainWindow main;
  QMdiArea* area;
  MdiWindowManager windows;
  Counts a, b;
};

TEST_F(ChildWindowTest, SingleInstanceAndActivationFollowsTheActiveChild) {
  QWidget* first = windows.showWindow("a_frm");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(a.loads, 1);
  EXPECT_EQ(a.activations, 1);
  EXPECT_EQ(windows.showWindow("a_frm"), first);  // brought to the front, not loaded again
  EXPECT_EQ(a.loads, 1);
  windows.showWindow("b_frm");
  EXPECT_EQ(a.deactivations, 1);
  EXPECT_EQ(b.activations, 1);
  windows.showWindow("a_frm");
  EXPECT_EQ(b.deactivations, 1);
  EXPECT_EQ(a.activations, 2);
  EXPECT_EQ(windows.loadedChildCount(), 2);
  EXPECT_EQ(windows.showWindow("nonexistent_frm"), nullptr);
}

TEST_F(ChildWindowTest, FailedLoadShowsFailureAndClosesOnFirstActivation) {
  a.failLoad = true;
  windows.showWindow("a_frm");
  settle();
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0039"});
  EXPECT_EQ(rig.boxes.shown[0].detail, "53");
  EXPECT_EQ(a.activations, 0);
  EXPECT_EQ(windows.loadedChildCount(), 0);
}

TEST_F(ChildWindowTest, ClosingCanBeRefusedAndCloseAllStopsThere) {
  windows.showWindow("a_frm");
  windows.showWindow("b_frm");
  b.refuseClose = true;
  EXPECT_EQ(windows.closeAll(), CloseOutcome::Refused);
  settle();
  EXPECT_EQ(windows.findWindow("b_frm") != nullptr, true);
  b.refuseClose = false;
  EXPECT_EQ(windows.closeAll(), CloseOutcome::Closed);
  settle();
  EXPECT_EQ(windows.loadedChildCount(), 0);
  EXPECT_EQ(a.unloads, 1);
  EXPECT_EQ(b.unloads, 2);
}

// A close that arrives while a handler of the window runs is held; the window stays the
// window of its name meanwhile, and every close ends once, with one question.
class HeldCloseTest : public ChildWindowTest {
 protected:
  HeldCloseTest() {
    form = static_cast<ChildForm*>(windows.showWindow("a_frm"));
    QObject::connect(form, &ChildForm::closeEnded, [this](bool closed) { ended.push_back(closed); });
  }
  // A close key while a handler of the window runs.
  void closeInHandler() {
    ChildForm::HandlerScope handler(form);
    EXPECT_EQ(MdiWindowManager::closeWindow(form), CloseOutcome::Pending);
    EXPECT_TRUE(form->closeHeld());
    EXPECT_EQ(a.unloads, 0);
  }
  QPointer<ChildForm> form;
  std::vector<bool> ended;
};

TEST_F(HeldCloseTest, IsCarriedOutOnceTheHandlerHasReturned) {
  closeInHandler();
  // Reopening it meanwhile finds the same window and loads nothing.
  EXPECT_EQ(windows.showWindow("a_frm"), form);
  EXPECT_EQ(windows.findWindow("a_frm"), form);
  EXPECT_EQ(a.loads, 1);
  settle();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(form);
  EXPECT_EQ(a.unloads, 1);
  EXPECT_EQ(ended, std::vector<bool>{true});
  EXPECT_EQ(windows.findWindow("a_frm"), nullptr);
}

// A close key queued behind the handler runs before the held close is carried out: the two
// are one close, whose closing steps run once, also when they refuse.
TEST_F(HeldCloseTest, ANormalCloseMeanwhileIsTheSameClose) {
  a.refuseClose = true;
  closeInHandler();
  EXPECT_EQ(MdiWindowManager::closeWindow(form), CloseOutcome::Refused);
  settle();
  EXPECT_TRUE(form);
  EXPECT_EQ(a.unloads, 1);
  EXPECT_EQ(ended, std::vector<bool>{false});
  EXPECT_EQ(form->closeState(), ChildForm::CloseState::Open);

  a.refuseClose = false;
  EXPECT_EQ(MdiWindowManager::closeWindow(form), CloseOutcome::Closed);
  EXPECT_EQ(ended, (std::vector<bool>{false, true}));
}

TEST_F(HeldCloseTest, CloseAllWaitsForItAndNamesIt) {
  windows.showWindow("b_frm");
  ChildForm::HandlerScope handler(form);
  QPointer<ChildForm> waitingFor;
  EXPECT_EQ(windows.closeAll(&waitingFor), CloseOutcome::Pending);
  EXPECT_EQ(waitingFor, form);
  // The windows after it wait for it too.
  EXPECT_NE(windows.findWindow("b_frm"), nullptr);
  EXPECT_EQ(b.unloads, 0);
}

TEST_F(ChildWindowTest, ClosedWindowIsCreatedAndLoadedAnew) {
  auto* form = static_cast<ChildForm*>(windows.showWindow("a_frm"));
  form->closeForm();
  settle();
  EXPECT_EQ(windows.findWindow("a_frm"), nullptr);
  windows.showWindow("a_frm");
  EXPECT_EQ(a.loads, 2);
}

TEST(ChildWindowSetup, SizeFormForScreenBySmallAndLargeScreens) {
  test::Rig rig;
  for (int h : {400, 480, 768}) {
    rig.app->platform.screenHeightOverride = h;
    ChildForm form(*rig.app, "x_frm");
    EXPECT_EQ(SizeFormForScreen(*rig.app, &form), h);
    EXPECT_EQ(form.wantsMaximized(), h != 768) << h;
    EXPECT_EQ(form.size(), QSize(640, h == 400 ? 400 : 480)) << h;
  }
}

}  // namespace
}  // namespace tavrin

namespace tavrin {
namespace {

// A real modal box taking the focus from the active child changes nothing for the child:
// no deactivation, and no repeated first activation when the box goes.
TEST_F(ChildWindowTest, ModalBoxDoesNotDeactivateTheActiveChild) {
  QtMessageBoxes real;
  rig.app->platform.boxes = &real;
  windows.showWindow("a_frm");
  main.activateWindow();
  settle();
  const int activations = a.activations;
  // The box goes once it has taken the focus (or, should it never, after the test's patience).
  const QDeadlineTimer patience(test::kPatienceMs);
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    QWidget* box = QApplication::activeModalWidget();
    if (box && (QApplication::activeWindow() == box || patience.hasExpired())) {
      closer.stop();
      box->close();
    }
  });
  closer.start(5);
  ShowMessage(*rig.app, "0001", "", kStyleExclamationOk);
  settle();
  EXPECT_EQ(a.deactivations, 0);
  EXPECT_EQ(a.activations, activations);
  EXPECT_EQ(windows.activeForm()->formName(), "a_frm");
  rig.app->platform.boxes = &rig.boxes;
}

}  // namespace
}  // namespace tavrin

namespace tavrin {
namespace {

// A window activated while another exchange is under way (its reply check's message box is
// open) does its activation only when that exchange has ended.
TEST_F(ChildWindowTest, ActivationWaitsForTheExchangeUnderWay) {
  windows.showWindow("a_frm");
  rig.app->link().SendRequest("05", "00");  // an exchange begins
  windows.showWindow("b_frm");
  EXPECT_EQ(b.activations, 0);
  rig.app->link().endExchange();
  test::RunEventsUntil([&] { return b.activations != 0; });
  EXPECT_EQ(b.activations, 1);
  EXPECT_EQ(a.deactivations, 1);
}

}  // namespace
}  // namespace tavrin

namespace tavrin {
namespace {

class SizedForm : public ChildForm {
 public:
  explicit SizedForm(App& app) : ChildForm(app, "sized_frm") {}

 protected:
  void Form_Load() override {
    InitChildForm(app(), this);
    SizeFormForScreen(app(), this);
  }
};

// In the document area a table window keeps the size it chose for the screen: 640 x 480
// pixels in the normal state on a large screen, maximised on a small one.
TEST_F(ChildWindowTest, HostedWindowKeepsItsScreenSize) {
  rig.app->state<WindowFactories>().add("sized_frm", [](App& app) { return new SizedForm(app); });
  for (int h : {768, 400}) {
    rig.app->platform.screenHeightOverride = h;
    auto* form = static_cast<ChildForm*>(windows.showWindow("sized_frm"));
    settle();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->frame()->isMaximized(), h == 400) << h;
    EXPECT_EQ(form->frame()->pos(), QPoint(0, 0)) << h;
    if (h == 768) {
      EXPECT_EQ(form->size(), QSize(640, 480));
    }
    form->closeForm();
    settle();
  }
}

}  // namespace
}  // namespace tavrin

namespace tavrin {
namespace {

// A window that holds the amplifier closes only while no exchange is under way: a close that
// arrives inside another window's exchange (its reply check's box) is held until that
// exchange has ended, and its closing steps then run once. A window that holds nothing closes
// at once, as before; either way the hold ends with the close.
TEST_F(ChildWindowTest, AHolderClosesOnceTheExchangeUnderWayHasEnded) {
  auto* holder = static_cast<ChildForm*>(windows.showWindow("a_frm"));
  auto* plain = static_cast<ChildForm*>(windows.showWindow("b_frm"));
  holder->setHoldsAmplifier(true);
  EXPECT_TRUE(rig.app->state<AmplifierHolds>().any());

  rig.app->link().SendRequest("05", "00");  // another window's exchange begins
  EXPECT_EQ(MdiWindowManager::closeWindow(plain), CloseOutcome::Closed);
  EXPECT_EQ(b.unloads, 1);
  EXPECT_EQ(MdiWindowManager::closeWindow(holder), CloseOutcome::Pending);
  EXPECT_TRUE(holder->closeHeld());
  settle();
  EXPECT_EQ(a.unloads, 0);
  EXPECT_TRUE(holder->holdsAmplifier());

  rig.app->link().endExchange();
  test::RunEventsUntil([&] { return a.unloads != 0; });
  EXPECT_EQ(a.unloads, 1);
  EXPECT_FALSE(rig.app->state<AmplifierHolds>().any());
  EXPECT_EQ(windows.findWindow("a_frm"), nullptr);
}

// An exchange that begins again before the held close's turn is waited for as well.
TEST_F(ChildWindowTest, AHeldCloseWaitsForEveryExchangeThatBeginsBeforeItsTurn) {
  auto* holder = static_cast<ChildForm*>(windows.showWindow("a_frm"));
  holder->setHoldsAmplifier(true);
  rig.app->link().SendRequest("05", "00");
  EXPECT_EQ(MdiWindowManager::closeWindow(holder), CloseOutcome::Pending);
  rig.app->link().endExchange();
  rig.app->link().SendRequest("05", "00");  // before the event loop comes round
  settle();
  settle();
  EXPECT_EQ(a.unloads, 0);
  rig.app->link().endExchange();
  test::RunEventsUntil([&] { return a.unloads != 0; });
  EXPECT_EQ(a.unloads, 1);
}

// A window deleted without closing lets go too, and each change of "some window holds the
// amplifier" is told once.
TEST_F(ChildWindowTest, TheHoldEndsWithTheWindow) {
  std::vector<bool> told;
  QObject::connect(&rig.app->state<AmplifierHolds>(), &AmplifierHolds::changed, [&](bool held) { told.push_back(held); });
  auto* first = static_cast<ChildForm*>(windows.showWindow("a_frm"));
  auto* second = static_cast<ChildForm*>(windows.showWindow("b_frm"));
  first->setHoldsAmplifier(true);
  first->setHoldsAmplifier(true);
  second->setHoldsAmplifier(true);
  first->setHoldsAmplifier(false);
  EXPECT_TRUE(rig.app->state<AmplifierHolds>().any());
  delete second->frame();
  EXPECT_FALSE(rig.app->state<AmplifierHolds>().any());
  EXPECT_EQ(told, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace tavrin
