// The real message boxes: each style's icon and buttons, and the count of open boxes that
// lets the program's end wait for a box's answer.
#include "platform/message_boxes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "tests/support/wait.h"

namespace tavrin {
namespace {

struct BoxLook {
  int style;
  QMessageBox::Icon icon;
  QMessageBox::StandardButtons buttons;
};

class BoxStyleTest : public ::testing::TestWithParam<BoxLook> {};

// The box is read while it is open, then closed with its first button.
TEST_P(BoxStyleTest, ShowsTheIconAndButtonsOfItsStyle) {
  const BoxLook& look = GetParam();
  QtMessageBoxes boxes;
  std::optional<QMessageBox::Icon> icon;
  QMessageBox::StandardButtons buttons;
  int openWhileShown = 0;
  const QDeadlineTimer patience(test::kPatienceMs);
  QTimer reader;
  QObject::connect(&reader, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) {
      if (patience.hasExpired()) reader.stop();
      return;
    }
    reader.stop();
    icon = box->icon();
    buttons = box->standardButtons();
    openWhileShown = boxes.openCount();
    box->buttons().front()->click();
  });
  reader.start(5);
  MessageBoxRequest request;
  request.text = "text";
  request.style = look.style;
  boxes.show(request);
  ASSERT_TRUE(icon.has_value());
  EXPECT_EQ(*icon, look.icon);
  EXPECT_EQ(buttons, look.buttons);
  EXPECT_EQ(openWhileShown, 1);
  EXPECT_EQ(boxes.openCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Styles, BoxStyleTest,
    ::testing::Values(BoxLook{kStylePlainOk, QMessageBox::NoIcon, QMessageBox::Ok},
                      BoxLook{kStyleStopOk, QMessageBox::Critical, QMessageBox::Ok},
                      BoxLook{kStyleQuestionYesNoCancel, QMessageBox::Question,
                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel},
                      BoxLook{kStyleExclamationOk, QMessageBox::Warning, QMessageBox::Ok},
                      BoxLook{kStyleExclamationOkCancel, QMessageBox::Warning, QMessageBox::Ok | QMessageBox::Cancel},
                      BoxLook{kStyleInformationOk, QMessageBox::Information, QMessageBox::Ok}),
    [](const auto& info) { return "Style" + std::to_string(info.param.style); });

// What waits for the boxes runs once the outermost has been answered, not inside a box that
// another box's wait opened.
TEST(OpenBoxes, WhatWaitsRunsWhenTheLastBoxHasGone) {
  ScriptedMessageBoxes boxes;
  std::vector<std::string> order;
  boxes.whenNoneOpen([&] { order.push_back("at once"); });
  boxes.whileShown = [&](const MessageBoxRequest& r) {
    order.push_back(r.code + " open " + std::to_string(boxes.openCount()));
    if (r.code == "outer") {
      boxes.whenNoneOpen([&] { order.push_back("after the boxes"); });
      MessageBoxRequest inner;
      inner.code = "inner";
      boxes.show(inner);
      order.push_back("inner answered");
    }
  };
  MessageBoxRequest outer;
  outer.code = "outer";
  boxes.show(outer);
  EXPECT_EQ(order, (std::vector<std::string>{"at once", "outer open 1", "inner open 2", "inner answered",
                                             "after the boxes"}));
  EXPECT_EQ(boxes.openCount(), 0);
}

}  // namespace
}  // namespace tavrin
