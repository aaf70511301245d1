// A window that talks to the amplifier as it opens has painted itself, frame and controls,
// before its first request leaves and before the test-mode confirmation asks: the exchange
// holds the user-interface thread, and nothing would paint it meanwhile.
//
// Under a real display the screen at the first request can be looked at:
//   TAVRIN_SCREENSHOT_DIR=/tmp/shots QT_QPA_PLATFORM=xcb xvfb-run -a
//     build/test/tests/app/test_app --gtest_filter='*FirstPaint*'
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QScreen>
#include <QWindow>
#include <cstdlib>
#include <set>

#include "core/main_window.h"
#include "core/window_manager.h"
#include "tests/app/every_window.h"
#include "tests/support/rig.h"
#include "tests/support/wait.h"

namespace tavrin {
namespace {

// Notes every widget that has painted.
class PaintLog : public QObject {
 public:
  PaintLog() { qApp->installEventFilter(this); }
  bool painted(const QObject* widget) const { return widgets_.count(widget) != 0; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) widgets_.insert(watched);
    return false;
  }

 private:
  std::set<const QObject*> widgets_;
};

struct OpeningCase {
  const char* name;
  int menu, item;
  bool confirms;  // asks the test-mode confirmation after its first request
};

class FirstPaint : public ::testing::TestWithParam<OpeningCase> {
 protected:
  FirstPaint() {
    test::RegisterEveryWindow(rig.app->state<WindowFactories>());
    test::FillUnitTables(*rig.app);
    main = std::make_unique<mdimain_frm>(*rig.app);
    main->MDIForm_Load();
    main->resize(1000, 700);
    main->show();
    // A real display shows the window a moment later (at once without one).
    test::RunEventsUntil([&] { return main->windowHandle()->isExposed(); });
    QApplication::processEvents();
  }
  // Whether the window now opening has painted its frame and its own face.
  bool openingWindowPainted() const {
    const auto frames = main->area()->subWindowList();
    if (frames.isEmpty()) return false;
    QMdiSubWindow* frame = frames.last();
    return log.painted(frame) && log.painted(frame->widget());
  }
  void screenshot(const std::string& moment) {
    const char* dir = std::getenv("TAVRIN_SCREENSHOT_DIR");
    if (!dir || !QApplication::primaryScreen()) return;
    // What the display shows, not what the widgets would paint now.
    QPixmap shot = QApplication::primaryScreen()->grabWindow(main->winId());
    shot.save(QString("%1/%2-%3.png").arg(dir, GetParam().name, QString::fromStdString(moment)));
  }
  test::Rig rig;
  std::unique_ptr<mdimain_frm> main;
  PaintLog log;
};

TEST_P(FirstPaint, PaintsBeforeTheFirstRequestAndTheConfirmation) {
  const auto& c = GetParam();
  int requests = 0;
  bool paintedAtRequest = false;
  auto amplifier = rig.port.peer;
  rig.port.peer = [&](const std::string& bytes) {
    if (requests++ == 0) {
      paintedAtRequest = openingWindowPainted();
      screenshot("first-request");
    }
    amplifier(bytes);
  };
  int confirmations = 0;
  bool paintedAtConfirmation = false;
  rig.boxes.whileShown = [&](const MessageBoxRequest& box) {
    if (box.code != "0048" || confirmations++ > 0) return;
    paintedAtConfirmation = openingWindowPainted();
    screenshot("confirmation");
  };
  main->submenu(c.menu, c.item)->trigger();
  QApplication::processEvents();
  ASSERT_NE(main->windows().findWindow(c.name), nullptr);
  ASSERT_GT(requests, 0);
  EXPECT_TRUE(paintedAtRequest);
  EXPECT_EQ(confirmations, c.confirms ? 1 : 0);
  if (c.confirms) {
    EXPECT_TRUE(paintedAtConfirmation);
  }
  main->windows().closeAll();
  QApplication::processEvents();
}
INSTANTIATE_TEST_SUITE_P(Windows, FirstPaint,
                         ::testing::Values(OpeningCase{"monidsp_frm", 3, 0, false},
                                           OpeningCase{"swnum_frm", 5, 5, false},
                                           OpeningCase{"poweron_frm", 5, 4, false},
                                           OpeningCase{"jogope_frm", 7, 0, true},
                                           OpeningCase{"doout_frm", 7, 3, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavrin
