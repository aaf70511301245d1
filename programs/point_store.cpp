#include "programs/point_store.h"

#include <QMdiSubWindow>
#include <algorithm>

#include "core/app.h"
#include "core/helpers.h"
#include "programs/prgedit2_frm.h"

namespace tavrin {

InstructionTable PointProgramState::DefaultInstructionTable() {
  return {{
      {0x02000000, "TIM", -1, 1, 2000, -1},
      {0x03000000, "TIMES", -1, 0, 10000, -1},
      {0x01000000, "STOP", 0, 0, 0, 0},
      {0x10000000, "SYNC", -1, 1, 3, 0},
      {0x11000000, "OUTON", -1, 1, 3, 0},
      {0x12000000, "OUTOF", -1, 1, 3, 0},
      {0x20000000, "SPN", -1, 0, 5175, -1},
      {0x21000000, "STC", -1, 0, 20000, -1},
      {0x22000000, "STA", -1, 0, 20000, -1},
      {0x23000000, "STB", -1, 0, 20000, -1},
      {0x24000000, "MOV", -1, -999999, 999999, -1},
      {0x25000000, "MOVA", -1, -999999, 999999, -1},
      {0x26000000, "ZRT", 0, 0, 0, 0},
      {0x04000000, "TRIP", -1, -999999, 999999, 0},
      {0x05000000, "COUNT", -1, -999999, 999999, 0},
  }};
}

PointProgramState& PointPrograms(App& app) { return app.state<PointProgramState>(); }

void InitInstructionTable(App& app) { PointPrograms(app).Instructions = PointProgramState::DefaultInstructionTable(); }

const InstructionDef* FindInstruction(const InstructionTable& table, const std::string& mnemonic) {
  for (const InstructionDef& row : table)
    if (row.Mnemonic == mnemonic) return &row;
  return nullptr;
}

const InstructionDef* FindOpcode(const InstructionTable& table, StepWord opcode) {
  for (const InstructionDef& row : table)
    if (static_cast<StepWord>(row.Opcode) == opcode) return &row;
  return nullptr;
}

void ResetProgramStore(App& app) {
  for (int n = 0; n < kProgramCount; ++n) {
    ProgramRecord& p = PointPrograms(app).ProgramStore[n];
    p.Text = std::string("STOP") + ProgramLineEnd;
    p.Words.fill(0);
    p.Words[0] = kStopWord;
    p.TextCompiles = true;
    p.TextErrors.clear();
    // An editor shows the program the store holds: whatever it showed is gone from memory.
    PutEditorText(app, n, p.Text);
  }
}

namespace {
bool EndsWithLineEnd(const std::string& text) {
  return text.size() >= 2 && text.compare(text.size() - 2, 2, ProgramLineEnd) == 0;
}
}  // namespace

WordsEnd TerminateWords(std::array<StepWord, kProgramWords>& w) {
  if (w[0] == 0) {
    w[0] = kStopWord;
    return WordsEnd::Empty;
  }
  // Words that hold a STOP are ended already, even when a word of no instruction left an
  // empty slot before it: that slot is no end of the program.
  if (std::find(w.begin(), w.end(), kStopWord) != w.end()) return WordsEnd::Ended;
  for (int i = 1; i < kProgramWords; ++i) {
    if (w[i] != 0) continue;
    w[i] = kStopWord;
    return WordsEnd::Appended;
  }
  return WordsEnd::Full;
}

void TerminateProgram(App& app, int n) {
  ProgramRecord& p = PointPrograms(app).ProgramStore[n];
  switch (TerminateWords(p.WorkWords)) {
    case WordsEnd::Empty:
      // Nothing was compiled or read: the program is a lone STOP, lines refused or not.
      p.WorkText = std::string("STOP") + ProgramLineEnd;
      p.WorkCompiles = true;
      p.WorkErrors.clear();
      return;
    case WordsEnd::Appended:
      if (!EndsWithLineEnd(p.WorkText)) p.WorkText += ProgramLineEnd;
      p.WorkText += std::string("STOP") + ProgramLineEnd;
      return;
    case WordsEnd::Ended:
    case WordsEnd::Full: return;
  }
}

void CopyProgramWords(App& app, int n) {
  ProgramRecord& p = PointPrograms(app).ProgramStore[n];
  p.Text = p.WorkText;
  p.Words = p.WorkWords;
  p.TextCompiles = p.WorkCompiles;
  p.TextErrors = p.WorkErrors;
  // The open editor shows the applied program, with nothing left to apply: Write All, Save
  // As and Print then take what it shows.
  PutEditorText(app, n, p.Text);
}

int ProgramLength(const std::array<StepWord, kProgramWords>& words) {
  for (int i = 0; i < kProgramWords; ++i)
    if (words[i] == kStopWord) return i >= 1 ? i + 1 : 0;
  return 0;
}

int ProgramLength(const ProgramRecord& program) { return ProgramLength(program.Words); }

int ProgramLength(App& app, int n) { return ProgramLength(PointPrograms(app).ProgramStore[n]); }

std::string FormatHex(std::int64_t value, int digits) {
  // Negative values keep the width of their type: 8 digits for 32-bit values.
  std::string text = ToHex(static_cast<std::uint64_t>(value) & 0xFFFFFFFFu, 8);
  while (text.size() > 1 && text[0] == '0') text.erase(0, 1);
  text = std::string(digits - 1, '0') + text;
  return text.substr(text.size() - digits);
}

bool IsBlankText(const std::string& text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) > 32) return false;
  return true;
}

void CommitEditorTexts(App& app) {
  PointProgramState& s = PointPrograms(app);
  for (int n = 0; n < kProgramCount; ++n) {
    ProgramRecord& p = s.ProgramStore[n];
    p.WorkText = p.Text;
    if (EditorIsOpen(app, n) && EditorHasUnappliedEdits(app, n)) p.WorkText = EditorText(app, n);
    if (!EndsWithLineEnd(p.WorkText)) p.WorkText += ProgramLineEnd;
  }
}

bool AnyProgramEdited(App& app) {
  if (PointPrograms(app).ProgramsEdited != 0) return true;
  for (int n = 0; n < kProgramCount; ++n)
    if (EditorIsOpen(app, n) && EditorHasUnappliedEdits(app, n)) return true;
  return false;
}

void SetFormSizeTwips(QWidget* window, int widthTwips, int heightTwips) {
  window->setFixedSize(widthTwips / kTwipsPerPixel, heightTwips / kTwipsPerPixel);
  if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget())) frame->adjustSize();
}

}  // namespace tavrin
