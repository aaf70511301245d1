/*
 * Edits which connector pin carries each signal function and moves that assignment to and from the
 * amplifier's pin parameters. Two variants share this code, the kind-7 window and funcdev2_frm for
 * kind 13, and they differ in row counts, parameter numbers, a version limit and two flags. The
 * pin cells of the screen are the assignment itself: read, write and verify all go through params_
 * against them. freePins holds the pins the edits released. CN1A19Direction decides on which side
 * the switchable pin takes part. Form_Load must fill the tables before the first activation reads
 * anything.
 */
#include "io_signals/funcdev_frm.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMimeData>
#include <QVBoxLayout>

#include "core/app.h"
#include "core/helpers.h"
#include "core/reply_check.h"
#include "core/texts.h"
#include "io_signals/spacepin_frm.h"
#include "monitoring/diagnosis_values.h"
#include "platform/cp932.h"
#include "platform/failure.h"
#include "platform/message_boxes.h"
#include "window_kit/value_widgets.h"

namespace tavrin {

namespace {

constexpr int kNameWidth = 250;
constexpr int kPinWidth = 76;
constexpr int kCellHeight = 19;

AssignmentVariant KindSevenVariant() {
  return {{20, 12, 10, 6}, "36", {"3C", "3D"}, "60", 65, false, true};
}

AssignmentVariant KindThirteenVariant() {
  return {{23, 17, 10, 6}, "3A", {"40", "41"}, "64", 67, true, false};
}

}  // namespace

funcdev_frm::funcdev_frm(App& app) : funcdev_frm(app, "funcdev_frm", KindSevenVariant()) {}

funcdev_frm::funcdev_frm(App& app, std::string formName, AssignmentVariant variant)
    : ExchangeForm(app, std::move(formName), HelpRule::Untouched), variant_(std::move(variant)) {
  build();
}

funcdev2_frm::funcdev2_frm(App& app) : funcdev_frm(app, "funcdev2_frm", KindThirteenVariant()) {}

void funcdev_frm::build() {
  setAcceptDrops(true);
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(2);
  grid->setVerticalSpacing(2);
  // Six header panels: two span the name and pin columns of each side, and four sit over each
  // column.
  for (int i = 0; i < 6; ++i) {
    Panel3D1[i] = makeLabel(IndexedName("Panel3D1", i), false);
    Panel3D1[i]->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel3D1[i]->setAlignment(Qt::AlignCenter);
  }
  // Columns: input name, input pin, a gap, output name, output pin.
  grid->addWidget(Panel3D1[0], 0, 0, 1, 2);
  grid->addWidget(Panel3D1[1], 0, 3, 1, 2);
  grid->addWidget(Panel3D1[2], 1, 0);
  grid->addWidget(Panel3D1[3], 1, 1);
  grid->addWidget(Panel3D1[4], 1, 3);
  grid->addWidget(Panel3D1[5], 1, 4);
  grid->setColumnMinimumWidth(2, 16);

  auto addColumn = [&](std::vector<AssignmentCell*>& column, const char* name, int count, int gridColumn,
                       bool pinCell) {
    for (int i = 0; i < count; ++i) {
      auto* cell = control(new AssignmentCell(this, name, i, pinCell), IndexedName(name, i));
      cell->setFixedSize(pinCell ? kPinWidth : kNameWidth, kCellHeight);
      if (pinCell) cell->setAlignment(Qt::AlignCenter);
      else cell->setIndent(4);
      grid->addWidget(cell, 2 + i, gridColumn);
      column.push_back(cell);
    }
  };
  // Each column gets as many cells as the variant's row count; rows the function file leaves
  // unfilled are hidden in Form_Load.
  addColumn(Label1, "Label1", variant_.rows.inputFunctions, 0, false);
  addColumn(Label2, "Label2", variant_.rows.inputFunctions, 1, true);
  addColumn(Label3, "Label3", variant_.rows.outputFunctions, 3, false);
  addColumn(Label4, "Label4", variant_.rows.outputFunctions, 4, true);

  for (AssignmentCell* c : Label1) connect(c, &AssignmentCell::doubleClicked, this, [this](int i) { Label1_DblClick(i); });
  for (AssignmentCell* c : Label3) {
    // The variant chooses whether a single click or a double click on an output name takes or
    // releases a pin.
    if (variant_.outputNamesByClick) connect(c, &AssignmentCell::clicked, this, [this](int i) { Label3_Click(i); });
    else connect(c, &AssignmentCell::doubleClicked, this, [this](int i) { Label3_DblClick(i); });
  }
  for (AssignmentCell* c : Label2) {
    connect(c, &AssignmentCell::doubleClicked, this, [this](int i) { Label2_DblClick(i); });
    connect(c, &AssignmentCell::mouseMoved, this, [this](int i) { Label2_MouseMove(i); });
    // A drag starts only from a cell that holds a pin, as mouseDown decides.
    connect(c, &AssignmentCell::dragWanted, this, [this, c](int i) {
      if (Label2_MouseDown(i)) startDrag(c);
    });
    // Leaving a cell while dragging highlights the source; dragTag_ names the cell the drag came
    // from while exec runs.
    connect(c, &AssignmentCell::dragLeft, this, [this](int i) { Label2_DragOver(i, dragTag_, true); });
    connect(c, &AssignmentCell::dropped, this, [this](int i, const std::string& tag) { Label2_DragDrop(i, tag); });
  }
  for (AssignmentCell* c : Label4) {
    connect(c, &AssignmentCell::mouseMoved, this, [this](int i) { Label4_MouseMove(i); });
    connect(c, &AssignmentCell::dragWanted, this, [this, c](int i) {
      if (Label4_MouseDown(i)) startDrag(c);
    });
    connect(c, &AssignmentCell::dragLeft, this, [this](int i) { Label4_DragOver(i, dragTag_, true); });
    connect(c, &AssignmentCell::dropped, this, [this](int i, const std::string& tag) { Label4_DragDrop(i, tag); });
  }

  Frame1 = control(new QGroupBox(this), "Frame1");
  auto* options = new QHBoxLayout(Frame1);
  for (int i = 0; i < 2; ++i) {
    Option1[i] = control(new QRadioButton(Frame1), IndexedName("Option1", i));
    connect(Option1[i], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
    options->addWidget(Option1[i]);
  }

  auto* buttons = new QHBoxLayout;
  for (int i = 0; i < 7; ++i) {
    Command3D1[i] = control(new QPushButton(this), IndexedName("Command3D1", i));
    connect(Command3D1[i], &QPushButton::clicked, this, [this, i] { Command3D1_Click(i); });
    buttons->addWidget(Command3D1[i]);
  }

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(Frame1);
  bottom->addStretch(1);
  bottom->addLayout(buttons);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addStretch(1);
  layout->addLayout(bottom);
}

void funcdev_frm::Form_Load() {
  InitChildForm(app(), this);
  Activated = 0;
  InputDrag = DragState{};
  OutputDrag = DragState{};

  // The captions are read in sequence from entry 4601, so their order must match the window, the
  // panels, six buttons, the frame, the two options and the two texts.
  CaptionReader captions(app());
  setCaption(captions.seek("4601"));
  for (QLabel* panel : Panel3D1) SetText(panel, captions.next());
  for (int i = 0; i < 6; ++i) Command3D1[i]->setText(Ui(captions.next()));
  Frame1->setTitle(Ui(captions.next()));
  for (QRadioButton* option : Option1) option->setText(Ui(captions.next()));
  AutoOnText = captions.next();
  NoneText = captions.next();
  // The seventh button takes a shared caption found by its own entry.
  Command3D1[6]->setText(Ui(captions.seek("0003")));
  // Kind 11's amplifier has CN1A-19 as a fixed output; its direction cannot be chosen.
  if (app().core.ModelKind == 11) {
    Frame1->setEnabled(false);
    for (QRadioButton* option : Option1) option->setEnabled(false);
  }

  // Entry 0 answers the version, and entries 1 and 2 give the command codes of the parameter read
  // and write.
  commands_ = CommandGroupLoad(app(), "46", 3);
  params_ = PinParameters(app(), CommandCode(commands_.at(1)), CommandCode(commands_.at(2)));

  tables_ = SignalTables{};
  // The function tables must be read before the rows are hidden, since functions() sizes every
  // filled row.
  ReadFunctionTables(app().core.SystemFilePath, app().core.ModelKind, variant_.rows, tables_);
  for (bool input : {true, false}) {
    auto& names = input ? Label1 : Label3;
    for (std::size_t row = 0; row < names.size(); ++row) {
      const bool filled = row < functions(input).size();
      if (filled) SetText(names[row], functions(input)[row].name);
      // Rows that the function file does not fill take no part in anything.
      names[row]->setVisible(filled);
      cells(input)[row]->setVisible(filled);
    }
  }
  ReadPinTables(app().core.SystemFilePath, app().core.ModelKind, variant_.rows, tables_);
  freePins.clear();
}

void funcdev_frm::Form_Activate() {
  if (Activated == 0) runOrClose([this] { return firstActivation(); });
}

bool funcdev_frm::firstActivation() {
  const std::string& entry = commands_.at(0);
  auto reply = Exchange(app(), CommandCode(entry), DataNumber(entry), 9);
  if (!reply) return false;
  // A version at or below the variant's limit shows message 0055, and the false result reaches
  // runOrClose.
  if (SignedWord(*reply) <= variant_.versionAbove) {
    ShowMessage(app(), "0055", "", kStyleExclamationOk);
    return false;
  }
  Activated = 1;
  readAssignment();
  return true;
}

void funcdev_frm::Command3D1_Click(int index) {
  switch (index) {
    case 0: VerifyAssignment(); break;
    case 1: ReadAssignment(); break;
    case 2: WriteAssignment(); break;
    case 3:
      runStep([this] {
        // The initial assignment goes onto the screen only after OK; nothing is written to the
        // amplifier.
        if (ShowMessage(app(), "0057", "", kStyleExclamationOkCancel) == kButtonOk) setInitialAssignment();
        return true;
      });
      break;
    case 4:
      runStep([this] {
        // The dialog works on this window's own free-pin pair, not on a pair read from the
        // amplifier.
        spacepin_frm dialog(app(), freePins, this);
        dialog.load();
        dialog.run();
        return true;
      });
      break;
    // The help topic is the kind times 100 plus 30, for example 730 on kind 7.
    case 5: ShowHelp(app(), app().core.ModelKind * 100 + 30); break;
    default: closeForm(); break;
  }
}

// ---- reading, writing, verifying ----

void funcdev_frm::ReadAssignment() {
  runStep([this] { return readAssignment(); });
}
void funcdev_frm::WriteAssignment() {
  runStep([this] { return writeAssignment(); });
}
void funcdev_frm::VerifyAssignment() {
  runStep([this] { return verifyAssignment(); });
}
void funcdev_frm::SetInitialAssignment() {
  runStep([this] {
    setInitialAssignment();
    return true;
  });
}

void funcdev_frm::ClearPinLabels() {
  for (bool input : {true, false})
    for (AssignmentCell* c : cells(input)) c->clear();
}

bool funcdev_frm::readAssignment() {
  BusyPointer busy(app());
  // Cells and free lists are emptied first, so no pin from an earlier read or edit survives.
  ClearPinLabels();
  freePins.clear();
  auto direction = params_.read(variant_.directionParam);
  if (!direction) return false;
  // The direction is the last two of the four hex digits. It must be set before the pins are read,
  // because takesPart uses it to place CN1A-19.
  selectDirection(LeadingHex(FourDigits(*direction).substr(2, 2)));
  if (!readPins(true)) return false;
  auto masks = readMasks();
  if (!masks) return false;
  for (std::size_t row = 0; row < tables_.inputFunctions.size(); ++row) {
    const FunctionRecord& f = tables_.inputFunctions[row];
    // An input function whose auto-on bit is set shows the auto-on text in its pin cell, even
    // where a pin was placed.
    if (f.canAutoOn() && ((*masks)[maskIndex(f)] & f.autoOnBit())) setCell(true, static_cast<int>(row), AutoOnText);
  }
  return readPins(false);
}

bool funcdev_frm::readPins(bool input) {
  FreePinList& free = freePins.side(input);
  for (const PinRecord& pin : pins(input)) {
    if (!takesPart(pin, input)) continue;
    auto text = params_.read(pin.dataNumber());
    if (!text) return false;
    const int code = PinCodeOf(*text, pin);
    // Code 0 means the pin carries no function, so it becomes free; otherwise the code is a
    // 1-based function row.
    if (code == 0) {
      free.append(pin.pinName);
    } else if (filledRow(input, code - 1) && cell(input, code - 1).empty()) {
      setCell(input, code - 1, pin.pinName);
    }
    // A second pin with the same function, or a code of no function row, is neither shown
    // nor free: the screen has no place for it.
  }
  return true;
}

std::optional<std::array<unsigned, 2>> funcdev_frm::readMasks() {
  for (int i = 0; i < 2; ++i) {
    auto text = params_.read(variant_.autoOnParams[i]);
    if (!text) return std::nullopt;
    // Each mask keeps only the low 16 bits of the parameter's four hex digits.
    AutoOnMasks[i] = static_cast<unsigned>(LeadingHex(FourDigits(*text))) & 0xFFFFu;
  }
  return AutoOnMasks;
}

bool funcdev_frm::writeAssignment() {
  BusyPointer busy(app());
  // What the write takes from the screen and the tables is taken before the first
  // parameter goes out, so that a code or a bit the parameters cannot carry refuses the
  // write with nothing sent.
  const std::vector<std::string> inputCodes = pinCodes(true);
  const std::vector<AutoOnStep> autoOn = autoOnSteps();
  const std::vector<std::string> outputCodes = pinCodes(false);
  std::string dbr = "0";
  for (std::size_t row = 0; row < tables_.outputFunctions.size(); ++row) {
    // Only the first function whose name starts with DBR decides, and its digit becomes 1 when a
    // pin is assigned to it.
    if (tables_.outputFunctions[row].name.rfind("DBR", 0) != 0) continue;
    if (!cell(false, static_cast<int>(row)).empty()) dbr = "1";
    break;
  }
  auto direction = params_.read(variant_.directionParam);
  if (!direction) return false;
  const std::string read = FourDigits(*direction);
  // A direction that no option stands for is written back as it was read.
  const auto selected = selectedDirection();
  // For example, a read of "0001" with option 0 selected and no DBR pin writes "0" + "00" + "0",
  // which gives "0000".
  const std::string directionDigit = selected ? std::to_string(*selected) : read.substr(3, 1);
  if (!params_.writeAndCheck(variant_.directionParam, dbr + read.substr(1, 2) + directionDigit)) return false;
  // The write keeps the order of the read: direction, input pins, auto-on masks, output pins. Any
  // failed check stops it at that point.
  if (!writePins(true, inputCodes)) return false;
  // The masks are read again so that bits no step touches are written back unchanged.
  auto masks = readMasks();
  if (!masks) return false;
  for (const AutoOnStep& step : autoOn) {
    unsigned& mask = AutoOnMasks[step.mask];
    // On sets the function's bit; off clears it and keeps the mask within 16 bits.
    mask = step.on ? mask | step.bit : mask & ~step.bit & 0xFFFFu;
  }
  for (int i = 0; i < 2; ++i)
    if (!params_.writeAndCheck(variant_.autoOnParams[i], ToHex(AutoOnMasks[i], 4))) return false;
  if (!writePins(false, outputCodes)) return false;
  ShowMessage(app(), "0056", "", kStyleExclamationOk);
  return true;
}

std::vector<std::string> funcdev_frm::pinCodes(bool input) const {
  std::vector<std::string> codes;
  for (const PinRecord& pin : pins(input)) {
    const int row = rowShowing(input, pin.pinName);
    // A pin no row shows gets code "00", meaning no function.
    codes.push_back(row < 0 ? "00" : functions(input)[row].codeByte());
    if (!CanBePinCode(codes.back()))
      throw RuntimeFailure(kTypeMismatch, "function code " + codes.back() + " cannot travel in a pin parameter");
  }
  return codes;
}

std::vector<funcdev_frm::AutoOnStep> funcdev_frm::autoOnSteps() const {
  std::vector<AutoOnStep> steps;
  for (std::size_t row = 0; row < tables_.inputFunctions.size(); ++row) {
    const FunctionRecord& f = tables_.inputFunctions[row];
    const bool on = cell(true, static_cast<int>(row)) == AutoOnText;
    // Every function that can turn on automatically gets a step so its bit can be cleared; a shown
    // auto-on always gets one.
    if (on || f.canAutoOn()) steps.push_back({maskIndex(f), f.autoOnBit(), on});
  }
  return steps;
}

bool funcdev_frm::writePins(bool input, const std::vector<std::string>& codes) {
  for (std::size_t i = 0; i < pins(input).size(); ++i) {
    const PinRecord& pin = pins(input)[i];
    // codes follows the same pin order as pins(input), because pinCodes built it from that list.
    const std::string& code = codes[i];
    auto text = params_.read(pin.dataNumber());
    if (!text) return false;
    const std::string read = FourDigits(*text);
    // Only this pin's byte changes. For example, a read of "1234" with code "05" gives "0534" for
    // a high-byte pin and "1205" otherwise.
    const std::string value = pin.highByte() ? code + read.substr(2, 2) : read.substr(0, 2) + code;
    if (!params_.writeAndCheck(pin.dataNumber(), value)) return false;
  }
  return true;
}

bool funcdev_frm::verifyAssignment() {
  BusyPointer busy(app());
  std::vector<std::string> items;
  auto direction = params_.read(variant_.directionParam);
  if (!direction) return false;
  const auto selected = selectedDirection();
  // With no option checked the direction is not compared.
  if (selected && *selected != LeadingHex(FourDigits(*direction).substr(2, 2)))
    items.push_back(ToCp932(Frame1->title()));
  if (!verifyPins(true, items)) return false;
  auto masks = readMasks();
  if (!masks) return false;
  for (std::size_t row = 0; row < tables_.inputFunctions.size(); ++row) {
    const FunctionRecord& f = tables_.inputFunctions[row];
    const bool shown = cell(true, static_cast<int>(row)) == AutoOnText;
    const bool set = ((*masks)[maskIndex(f)] & f.autoOnBit()) != 0;
    // Automatic ON differs either way: shown but clear, or set but not shown.
    if (shown ? !set : (f.canAutoOn() && set)) items.push_back(f.name + " " + AutoOnText);
  }
  if (!verifyPins(false, items)) return false;
  std::string report;
  for (const auto& item : items) report += (report.empty() ? "" : ", ") + item;
  // Message 0020 means nothing differs; message 0010 lists the differing items, joined by commas.
  ShowMessage(app(), report.empty() ? "0020" : "0010", report, kStyleExclamationOk);
  return true;
}

bool funcdev_frm::verifyPins(bool input, std::vector<std::string>& items) {
  // Every pin is compared, CN1A-19 on both sides: the write gives each of its two bytes the
  // code the screen shows for it, 00 on the side it is not on.
  for (const PinRecord& pin : pins(input)) {
    auto text = params_.read(pin.dataNumber());
    if (!text) return false;
    const int row = rowShowing(input, pin.pinName);
    // A pin no row shows must read code 0, since row -1 plus 1 is 0.
    if (PinCodeOf(*text, pin) != row + 1)
      items.push_back(pin.pinName + " " + (row < 0 ? NoneText : functions(input)[row].name));
  }
  return true;
}

void funcdev_frm::setInitialAssignment() {
  ClearPinLabels();
  for (bool input : {true, false}) {
    for (const PinRecord& pin : pins(input)) {
      const int code = pin.defaultCode();
      // A pin's default code is its 1-based function row, and 0 leaves the pin unassigned.
      if (code != 0 && filledRow(input, code - 1)) setCell(input, code - 1, pin.pinName);
    }
    if (!input) continue;
    for (std::size_t row = 0; row < tables_.inputFunctions.size(); ++row)
      if (tables_.inputFunctions[row].autoOnByDefault()) setCell(true, static_cast<int>(row), AutoOnText);
  }
  freePins.clear();
  // This variant starts with CN1A-19 as an output and lists it as free there; the other variant
  // starts it as an input and lists nothing.
  if (variant_.initialDirectionOutput) {
    freePins.output.append(kSwitchablePin);
    selectDirection(1);
  } else {
    selectDirection(0);
  }
}

// ---- editing by mouse ----

void funcdev_frm::edit(const std::function<void()>& body) {
  // Each mouse edit runs as a step whose body cannot fail on its own.
  runStep([&] {
    body();
    return true;
  });
}

void funcdev_frm::Label1_DblClick(int index) {
  edit([&] { takeOrReleasePin(true, index); });
}
void funcdev_frm::Label3_DblClick(int index) {
  edit([&] { takeOrReleasePin(false, index); });
}
void funcdev_frm::Label3_Click(int index) {
  edit([&] { takeOrReleasePin(false, index); });
}

void funcdev_frm::takeOrReleasePin(bool input, int row) {
  if (!filledRow(input, row)) return;
  FreePinList& free = freePins.side(input);
  const std::string shown = cell(input, row);
  // A row showing auto-on is changed only through its pin cell.
  if (input && shown == AutoOnText) return;
  if (!shown.empty()) {
    // A shown pin goes back to the free list. An empty row takes the first free pin, or stays
    // empty when none is free.
    free.append(shown);
    setCell(input, row, "");
  } else {
    setCell(input, row, free.takeFirst());
  }
}

void funcdev_frm::Label2_DblClick(int index) {
  edit([&] {
    if (!filledRow(true, index)) return;
    const std::string shown = cell(true, index);
    // Double-clicking toggles auto-on. Turning it on frees the pin the row showed; turning it off
    // leaves the row empty. Functions that cannot turn on automatically get message 0058.
    if (shown == AutoOnText) {
      setCell(true, index, "");
    } else if (tables_.inputFunctions[index].canAutoOn()) {
      freePins.input.append(shown);
      setCell(true, index, AutoOnText);
    } else {
      ShowMessage(app(), "0058", "", kStyleExclamationOk);
    }
  });
}

void funcdev_frm::Label2_MouseMove(int index) { mouseMove(true, index); }
void funcdev_frm::Label4_MouseMove(int index) { mouseMove(false, index); }

void funcdev_frm::mouseMove(bool input, int index) {
  if (!filledRow(input, index)) return;
  DragState& d = drag(input);
  // The first move over a cell records the drag source; a later move, with a highlight still on,
  // restores the source's colours instead.
  if (d.active == 0) {
    d.index = index;
    d.text = cell(input, index);
  } else {
    // A drag that ended elsewhere left its source highlighted until now.
    cells(input)[d.index]->swapColours();
    d.active = 0;
  }
}

bool funcdev_frm::Label2_MouseDown(int index) { return mouseDown(true, index); }
bool funcdev_frm::Label4_MouseDown(int index) { return mouseDown(false, index); }

bool funcdev_frm::mouseDown(bool input, int index) const {
  if (!filledRow(input, index)) return false;
  const std::string shown = cell(input, index);
  // Empty cells and auto-on cells cannot be dragged.
  return !shown.empty() && shown != AutoOnText;
}

void funcdev_frm::Label2_DragOver(int, const std::string& sourceTag, bool leaving) {
  dragOver(true, sourceTag, leaving);
}
void funcdev_frm::Label4_DragOver(int, const std::string& sourceTag, bool leaving) {
  dragOver(false, sourceTag, leaving);
}

void funcdev_frm::dragOver(bool input, const std::string& sourceTag, bool leaving) {
  DragState& d = drag(input);
  // Only a drag that left its own column's source, and has not yet highlighted it, highlights the
  // source.
  if (sourceTag != (input ? "Label2" : "Label4") || !leaving || d.active != 0 || !filledRow(input, d.index)) return;
  cells(input)[d.index]->swapColours();
  d.active = 1;
}

void funcdev_frm::Label2_DragDrop(int index, const std::string& sourceTag) {
  edit([&] { dragDrop(true, index, sourceTag); });
}
void funcdev_frm::Label4_DragDrop(int index, const std::string& sourceTag) {
  edit([&] { dragDrop(false, index, sourceTag); });
}

void funcdev_frm::dragDrop(bool input, int target, const std::string& sourceTag) {
  DragState& d = drag(input);
  const int source = d.index;
  if (sourceTag != (input ? "Label2" : "Label4") || target == source || !filledRow(input, target) ||
      !filledRow(input, source))
    return;
  // The two cells trade texts. For example, dragging pin A from row 2 onto row 5 showing B leaves
  // row 2 with B and row 5 with A.
  setCell(input, source, cell(input, target));
  setCell(input, target, d.text);
  // Auto-on that lands on a row unable to carry it is refused with message 0058 and the row is
  // emptied.
  if (input && cell(true, source) == AutoOnText && !tables_.inputFunctions[source].canAutoOn()) {
    ShowMessage(app(), "0058", "", kStyleExclamationOk);
    setCell(true, source, "");
  }
  if (d.active != 0) {
    cells(input)[source]->swapColours();
    d.active = 0;
  }
}

// A drop outside any cell only restores the highlighted source, at most one side per drop.
void funcdev_frm::Form_DragDrop() {
  for (bool input : {true, false}) {
    DragState& d = drag(input);
    if (d.active == 0) continue;
    cells(input)[d.index]->swapColours();
    d.active = 0;
    return;
  }
}

void funcdev_frm::startDrag(AssignmentCell* source) {
  // The source's tag travels as the drag's text.
  auto* drag = new QDrag(source);
  auto* data = new QMimeData;
  data->setText(QString::fromStdString(source->tag()));
  drag->setMimeData(data);
  dragTag_ = source->tag();
  drag->exec(Qt::MoveAction);
  dragTag_.clear();
}

void funcdev_frm::dragEnterEvent(QDragEnterEvent* event) {
  // A drag whose source has no tag is not accepted, so such a drop never reaches Form_DragDrop.
  if (DragSourceTag(event->source()).empty()) return;
  event->acceptProposedAction();
}

void funcdev_frm::dragMoveEvent(QDragMoveEvent* event) { event->acceptProposedAction(); }

void funcdev_frm::dropEvent(QDropEvent* event) {
  event->acceptProposedAction();
  Form_DragDrop();
}

void funcdev_frm::Option1_Click(int index) {
  if (index < 0 || index > 1) return;
  Option1[index]->setChecked(true);
  // Clicking the option already in force changes nothing.
  if (index == CN1A19Direction) return;
  edit([&] {
    // Option 1 moves CN1A-19 off the input side and option 0 moves it off the output side. The pin
    // leaves the old side's free list or cell and joins the new side's free list.
    const bool fromInput = index == 1;
    if (freePins.side(fromInput).contains(kSwitchablePin)) {
      freePins.side(fromInput).remove(kSwitchablePin);
    } else {
      const int row = rowShowing(fromInput, kSwitchablePin);
      if (row >= 0) setCell(fromInput, row, "");
    }
    freePins.side(!fromInput).append(kSwitchablePin);
    CN1A19Direction = index;
  });
}

// ---- the screen ----

std::string funcdev_frm::inputCell(int row) const { return cell(true, row); }
std::string funcdev_frm::outputCell(int row) const { return cell(false, row); }

bool funcdev_frm::filledRow(bool input, int row) const {
  // Only rows the function table fills count; the hidden rows beyond it are never read or changed.
  return row >= 0 && row < static_cast<int>(functions(input).size());
}

std::string funcdev_frm::cell(bool input, int row) const { return TextOf(cells(input).at(row)); }

void funcdev_frm::setCell(bool input, int row, const std::string& text) { SetText(cells(input).at(row), text); }

int funcdev_frm::rowShowing(bool input, const std::string& pin) const {
  // The first row showing the pin wins; -1 means no row shows it.
  for (std::size_t row = 0; row < functions(input).size(); ++row)
    if (cell(input, static_cast<int>(row)) == pin) return static_cast<int>(row);
  return -1;
}

bool funcdev_frm::takesPart(const PinRecord& pin, bool input) const {
  return CountsOnSide(pin.pinName, CN1A19Direction, input);
}

int funcdev_frm::maskIndex(const FunctionRecord& function) const {
  // Functions whose auto-on parameter equals the variant's first number use mask 0; all others use
  // mask 1.
  return function.autoOnParam == variant_.firstAutoOnNumber ? 0 : 1;
}

void funcdev_frm::selectDirection(int direction) {
  CN1A19Direction = direction;
  if (direction == 0 || direction == 1) {
    Option1[direction]->setChecked(true);
    return;
  }
  // A direction other than 0 or 1 unchecks both options. Auto-exclusivity is lifted around the
  // change because a checked exclusive radio button cannot be unchecked directly.
  for (QRadioButton* option : Option1) {
    option->setAutoExclusive(false);
    option->setChecked(false);
    option->setAutoExclusive(true);
  }
}

std::optional<int> funcdev_frm::selectedDirection() const {
  for (int i = 0; i < 2; ++i)
    if (Option1[i]->isChecked()) return i;
  // No option checked yields no value, which the write and the verify treat as "keep what was
  // read".
  return std::nullopt;
}

}  // namespace tavrin
