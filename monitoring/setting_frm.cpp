/*
 * Builds the setting-value window, which polls one amplifier value on a timer once it is first
 * activated. Load sets the fonts, the placement, the captions, the text shown after the number and
 * the single command. Activate starts polling only the first time, guarded by FirstActivation.
 * Each timer tick runs pollOnce through pollTick; pollOnce reads the 32-bit value, switches the
 * picture when the value's band changes and rewrites the number with its suffix.
 */
#include "monitoring/setting_frm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/app.h"
#include "core/command_table.h"
#include "core/helpers.h"
#include "core/reply_check.h"
#include "core/texts.h"
#include "monitoring/diagnosis_values.h"
#include "platform/metafile.h"
#include "window_kit/value_widgets.h"

namespace tavrin {

// kPollMs is handed to the base constructor together with the Help rule. The second label wraps
// and is top-aligned in a sunken frame at least 44 pixels high, which leaves room for a caption of
// more than one line.
setting_frm::setting_frm(App& app) : ExchangeForm(app, "setting_frm", HelpRule::WhileActive, kPollMs) {
  Panel3D1[0] = control(new QLabel(this), "Panel3D1(0)");
  Panel3D1[1] = control(new QLabel(this), "Panel3D1(1)");
  Panel3D1[1]->setWordWrap(true);
  Panel3D1[1]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Panel3D1[1]->setMinimumHeight(44);
  Panel3D1[1]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Image1 = control(new MetafileView(this), "Image1");
  Image1->setFixedSize(300, 180);
  Panel3D2 = control(MakeValueBox(this, 300), "Panel3D2");
  Command3D1 = control(new QPushButton(this), "Command3D1");
  Command3D1->setMinimumWidth(90);
  connect(Command3D1, &QPushButton::clicked, this, &setting_frm::Command3D1_Click);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Panel3D1[0]);
  layout->addWidget(Panel3D1[1]);
  layout->addWidget(Image1, 0, Qt::AlignHCenter);
  layout->addWidget(Panel3D2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Command3D1);
  layout->addLayout(buttons);
  setMinimumWidth(340);
}

void setting_frm::Form_Load() {
  // Reset on each load, so the next activation starts polling again.
  FirstActivation = 0;
  // The four text controls share the system font at 8.25 points; the picture view is not given the
  // font.
  QFont font(app().core.SystemFontName);
  font.setPointSizeF(8.25);
  for (QWidget* w : {static_cast<QWidget*>(Panel3D1[0]), static_cast<QWidget*>(Panel3D1[1]),
                     static_cast<QWidget*>(Panel3D2), static_cast<QWidget*>(Command3D1)})
    w->setFont(font);
  setPlacement(Placement::TopLeft);
  CaptionReader captions(app());
  setCaption(captions.seek("1501"));
  Panel3D1[0]->setText(Ui(captions.next()));
  Panel3D1[1]->setText(Ui(captions.next()));
  // The third caption after 1501 is not placed on a control; it is kept as the text appended to
  // each value.
  suffix_ = captions.next();
  Command3D1->setText(Ui(captions.seek("0003")));
  command_ = CommandSingleKeyLoad(app(), "1501");
}

void setting_frm::Form_Activate() {
  EnableHelpMenu(app(), 0);
  if (FirstActivation != 0) return;
  FirstActivation = 1;
  startPoll();
}

// For example, 5 gives setting1.wmf, 42 gives setting2.wmf, and 100 or 70000 gives setting3.wmf.
// -1 gives the empty name, which pollOnce treats as "keep the current picture".
std::string setting_frm::PictureFor(std::int32_t value) {
  if (value < 0) return {};
  if (value <= 9) return "setting1.wmf";
  if (value <= 99) return "setting2.wmf";
  return "setting3.wmf";
}

void setting_frm::Timer1_Timer() {
  pollTick([this] { return pollOnce(); });
}

bool setting_frm::pollOnce() {
  // On a failed exchange, false goes back to pollTick, and value_, the picture and the text stay
  // as they were.
  auto reply = Exchange(app(), CommandCode(command_), DataNumber(command_), 13);
  if (!reply) return false;
  // The whole 32-bit value: values above 7FFF are positive, not folded into 16 bits.
  value_ = static_cast<std::int32_t>(SignedLong(*reply));
  const std::string picture = PictureFor(value_);
  // Below 0 the picture stays as it is; an unchanged band keeps the loaded picture.
  if (!picture.empty() && Image1->file() != app().filePath(picture)) Image1->setFile(app().filePath(picture));
  // The value, two blanks, then the suffix: 42 with suffix S shows "42  S".
  Panel3D2->setText(Ui(std::to_string(value_) + "  " + suffix_));
  return true;
}

void setting_frm::Command3D1_Click() { closeWindow(); }

}  // namespace tavrin
