#include "programs/program_services.h"

#include "core/app.h"
#include "core/helpers.h"
#include "platform/failure.h"

namespace tavrin {

ProgramBusyPointer::ProgramBusyPointer(App& app) {
  if (app.platform.busy) guard_.emplace(*app.platform.busy);
}

std::uint32_t ReplyWord(const std::string& reply, int firstCharacter) {
  auto word = ParseHex(MidText(reply, firstCharacter, 8));
  if (!word) throw RuntimeFailure(kTypeMismatch, "reply word is not hex");
  return static_cast<std::uint32_t>(*word);
}

const std::string& CommandEntry(const FormCommands& list, int index) {
  if (index < 0 || index >= static_cast<int>(list.size()))
    throw RuntimeFailure(kSubscriptOutOfRange, "no command entry " + std::to_string(index));
  return list[static_cast<std::size_t>(index)];
}

}  // namespace tavrin
