#pragma once
// What the step programs and the point programs both need around their exchanges: the busy
// pointer while a transfer or a printout runs, the 32-bit word of a reply, and an entry of a
// window's command list.

#include <cstdint>
#include <optional>
#include <string>

#include "core/command_table.h"
#include "platform/ui_seams.h"
#include "window_kit/busy_pointer.h"

namespace tavrin {

class App;

// The 32-bit word of the 8 hex digits from the reply's character firstCharacter (from 1) on;
// digits that are no hex number are a run-time failure.
std::uint32_t ReplyWord(const std::string& reply, int firstCharacter = 3);


}  // namespace tavrin
