// Every kind of user file, opened through its window's own open routine as File > Open runs
// it. The first byte picks the window; the rest of the input is the file.
//
// Each window lives, with its rig (the simulated amplifier of a model kind that has the
// window), for the whole run: it is made once, at its first input.
#include <QLineEdit>
#include <memory>

#include "core/app.h"
#include "core/child_window.h"
#include "fuzz/fuzz_support.h"
#include "platform/data_files.h"
#include "graphs/register_graphs.h"
#include "monitoring/register_alarm.h"
#include "parameters/register_parameters.h"
#include "position_tables/register_position_tables.h"
#include "programs/register_point_programs.h"
#include "programs/register_step_programs.h"
#include "tests/support/window_rig.h"

namespace {

using namespace tavrin;

struct FileCase {
  const char* window;
  int kind;
  void (*registerWindows)(WindowFactories&);
  const char* variant;  // of the simulated amplifier, when the window needs one
};

const FileCase kCases[] = {
    {"paramet_frm", 1, RegisterParameterWindows, nullptr},          // .prm
    {"paramet_frm", 5, RegisterParameterWindows, nullptr},          // .prm of another layout
    {"alarmdsp_frm", 1, RegisterAlarmWindows, nullptr},             // .amo
    {"posblock_frm", 3, RegisterPositionTableWindows, nullptr},     // .pos
    {"spdblock_frm", 8, RegisterPositionTableWindows, nullptr},     // .spd
    {"posvk7dx_frm", 7, RegisterPositionTableWindows, nullptr},     // .ptb
    {"prgope_frm", 1, RegisterStepProgramWindows, nullptr},         // .prg
    {"prgope2_frm", 13, RegisterPointProgramWindows, "B2"},         // .pgf
    {"graph_frm", 1, RegisterGraphWindows, nullptr},                // .grf
    {"almgraph_frm", 1, RegisterGraphWindows, nullptr},             // .agf
};
constexpr std::size_t kCaseCount = sizeof(kCases) / sizeof(kCases[0]);

struct OpenWindow {
  std::unique_ptr<test::WindowRig> rig;
  ChildForm* form = nullptr;
  FileWindow* file = nullptr;
};

OpenWindow& WindowOf(std::size_t index) {
  // Never destroyed: at exit Qt's globals may already be gone.
  static OpenWindow* windows = new OpenWindow[kCaseCount];
  OpenWindow& w = windows[index];
  if (!w.rig) {
    const FileCase& c = kCases[index];
    w.rig = std::make_unique<test::WindowRig>(c.kind);
    c.registerWindows(w.rig->factories());
    if (c.variant) w.rig->amp->setVariant(c.variant);
    w.form = w.rig->show<ChildForm>(c.window);
    w.file = dynamic_cast<FileWindow*>(w.form);
    if (!w.file) abort();  // every case names a file window
  }
  return w;
}

// Seeds: with TAVRIN_FUZZ_SAVED_FILES naming a folder, every window first saves its file
// there through its own save routine, prefixed with the byte that picks the window.
void SaveSeeds(const std::string& folder) {
  for (std::size_t i = 0; i < kCaseCount; ++i) {
    OpenWindow& w = WindowOf(i);
    const std::string path = w.rig->file("seed." + w.file->fileExtension());
    w.rig->app->core.CurrentFileName = path;
    if (QLineEdit* box = w.file->fileNameBox()) box->setText(QString::fromLocal8Bit(path.c_str()));
    try {
      w.file->saveFileRoutine();
    } catch (...) {
    }
    w.rig->app->core.CurrentFileName.clear();
    if (!FileExists(path)) continue;
    test::WriteFile(folder + "/saved_" + std::to_string(i) + "_" + kCases[i].window + "." + w.file->fileExtension(),
                    std::string(1, static_cast<char>(i)) + test::ReadFile(path));
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tavrin::fuzz::StartQt();
  if (const char* folder = getenv("TAVRIN_FUZZ_SAVED_FILES")) SaveSeeds(folder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  OpenWindow& w = WindowOf(data[0] % kCaseCount);
  test::WindowRig& rig = *w.rig;
  const std::string path = rig.file("fuzz." + w.file->fileExtension());
  test::WriteFile(path, std::string(reinterpret_cast<const char*>(data) + 1, size - 1));

  // What the main window's File > Open does once the file dialog has given the name.
  CoreState& c = rig.app->core;
  c.CurrentFileName = path;
  if (QLineEdit* box = w.file->fileNameBox()) box->setText(QString::fromLocal8Bit(path.c_str()));
  try {
    w.file->openFileRoutine();
  } catch (...) {
  }
  if (w.form->formName() == "prgope2_frm") c.ProgramFileLoaded = -1;
  c.CurrentFileName.clear();
  test::WindowRig::settle();
  tavrin::fuzz::Forget(rig);
  return 0;
}
