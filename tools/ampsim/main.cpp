// ampsim: serves a simulated amplifier on a pseudo-terminal and prints the device path.
//   ampsim --install DIR [--kind K] [--station N] [--log FILE] [--reply-delay MS] [--move-polls N]
// --log writes every request received to FILE, one line each as command code and data, and a
// line "EOT" for each EOT character.
// --reply-delay answers every request MS milliseconds late, as a slow line would.
// --move-polls keeps each step-program move going for N end-of-move polls (default 1), so that
// a move lasts long enough for a user to stop it.
// Commands on standard input: "alarm <code>", "clear", "silence <n>", "flood", "quit".

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "core/helpers.h"
#include "platform/data_files.h"
#include "tools/ampsim/amplifier.h"
#include "tools/ampsim/connect.h"
#include "tools/ampsim/step_programs_model.h"

int main(int argc, char** argv) {
  std::string install;
  int kind = 0;
  int station = -1;
  std::string logPath;
  int replyDelayMs = 0;
  int movePolls = -1;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--install" && i + 1 < argc) install = argv[++i];
    else if (a == "--kind" && i + 1 < argc) kind = std::atoi(argv[++i]);
    else if (a == "--station" && i + 1 < argc) station = std::atoi(argv[++i]);
    else if (a == "--log" && i + 1 < argc) logPath = argv[++i];
    else if (a == "--reply-delay" && i + 1 < argc) replyDelayMs = std::atoi(argv[++i]);
    else if (a == "--move-polls" && i + 1 < argc) movePolls = std::atoi(argv[++i]);
    else {
      std::fprintf(stderr,
                   "usage: ampsim --install DIR [--kind K] [--station N] [--log FILE] [--reply-delay MS] "
                   "[--move-polls N]\n");
      return 2;
    }
  }
  if (install.empty()) {
    std::fprintf(stderr, "ampsim: --install DIR is required\n");
    return 2;
  }
  if (install.back() != '/') install += '/';
  // Unless told otherwise, be the amplifier the installation is set up for.
  try {
    if (kind == 0) {
      tavrin::LineReader sys(install + "sysfix.dat");
      kind = static_cast<int>(tavrin::DecimalValue(sys.next()));
    }
    if (station < 0) {
      tavrin::LineReader sta(install + "stafix.dat");
      station = static_cast<int>(tavrin::DecimalValue(sta.next()));
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ampsim: cannot read the settings in %s\n", install.c_str());
    return 1;
  }
  ampsim::Amplifier amp(kind, install, station < 0 ? 0 : station);
  ampsim::InstallDefaultModels(amp);
  if (movePolls >= 0) amp.model<ampsim::StepProgramsModel>().movePolls = movePolls;
  ampsim::PtyServer server(amp);
  server.setReplyDelayMs(replyDelayMs);
  if (!server.ok()) {
    std::fprintf(stderr, "ampsim: cannot create a pseudo-terminal: %s\n", std::strerror(errno));
    return 1;
  }
  std::ofstream log;
  if (!logPath.empty()) {
    log.open(logPath, std::ios::app);
    if (!log) {
      std::fprintf(stderr, "ampsim: cannot write the request log %s\n", logPath.c_str());
      return 1;
    }
    server.logRequestsTo(&log);
  }
  std::printf("%s\n", server.devicePath().c_str());
  std::fflush(stdout);
  server.run(/*commandsOnStdin=*/true);
  return 0;
}
