// The step-program and point-program compilers: the first byte picks the compiler (and for
// point programs the program number and the argument-range check), the rest is the program
// text as a file or the editor gives it. Step words from the input are decoded back as the
// memory read and the program monitor do.
#include <cstring>

#include "core/app.h"
#include "core/command_table.h"
#include "fuzz/fuzz_support.h"
#include "programs/point_compiler.h"
#include "programs/point_store.h"
#include "programs/step_program.h"

namespace {

using namespace tavrin;
using test::Rig;

Rig* stepRig = nullptr;
Rig* pointRig = nullptr;

void StepProgramText(FuzzedDataProvider& in) {
  App& app = *stepRig->app;
  const bool fromFile = in.ConsumeBool();
  const std::string text = tavrin::fuzz::Rest(in);
  if (fromFile) {
    const std::string path = stepRig->file("fuzz.prg");
    test::WriteFile(path, text);
    app.core.CurrentFileName = path;
    LoadProgramFile(app);
    app.core.CurrentFileName.clear();
  } else {
    CheckProgramText(app, text);
  }
  for (const std::string& step : app.state<StepProgramState>().program.steps)
    if (step.size() >= 3 && (step.compare(0, 3, "TIM") == 0 || step.compare(0, 3, "SYN") == 0)) StepArgument(step);
  tavrin::fuzz::Forget(*stepRig);
}

void PointProgramText(FuzzedDataProvider& in) {
  App& app = *pointRig->app;
  PointProgramState& s = PointPrograms(app);
  const int n = in.ConsumeIntegralInRange(0, static_cast<int>(s.ProgramStore.size()) - 1);
  s.CheckArgumentRanges = in.ConsumeBool() ? -1 : 0;
  s.ProgramStore[n].WorkText = tavrin::fuzz::Rest(in);
  CompileProgram(app, n);
  tavrin::fuzz::Forget(*pointRig);
}

void PointStepWords(FuzzedDataProvider& in) {
  const InstructionTable& table = PointPrograms(*pointRig->app).Instructions;
  while (in.remaining_bytes() >= sizeof(StepWord)) {
    const StepWord word = in.ConsumeIntegral<StepWord>();
    DecodeStepWord(table, word);
    StepListingText(table, word);
  }
}

void ProgramNumber(FuzzedDataProvider& in) { ParseProgramNumber(tavrin::fuzz::Rest(in)); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tavrin::fuzz::StartQt();
  stepRig = new Rig(1);
  stepRig->app->state<StepProgramState>().commands = CommandGroupLoad(*stepRig->app, "04", kStepCommandCount);
  pointRig = new Rig(13);
  InitInstructionTable(*pointRig->app);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0: StepProgramText(in); break;
    case 1: PointProgramText(in); break;
    case 2: PointStepWords(in); break;
    default: ProgramNumber(in); break;
  }
  return 0;
}
