/*
 * Reads the 32-bit word of a reply from eight hex digits, turning digits that do not parse into a
 * type-mismatch run-time failure instead of a value.
 */
#include "programs/program_services.h"

#include "core/app.h"
#include "core/helpers.h"
#include "platform/failure.h"

namespace tavrin {

std::uint32_t ReplyWord(const std::string& reply, int firstCharacter) {
  auto word = ParseHex(MidText(reply, firstCharacter, 8));
  if (!word) throw RuntimeFailure(kTypeMismatch, "reply word is not hex");
  return static_cast<std::uint32_t>(*word);
}

}  // namespace tavrin
