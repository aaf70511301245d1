#pragma once
// The reply check that ends every exchange, with the alarm notice: the first reply that
// reports an alarm records the time and, unless an alarm window is active, reads the alarm
// code and shows it.

#include <optional>
#include <string>

namespace tavrin {

class App;

// 0 when the reply is usable (its data start at its third character); 1 when a failure was
// found and already shown. A reply shorter than the length the caller asked for is a failure
// ("0002") that leaves the alarm notice alone, except a rejected letter, which the link hands
// back as STX and the letter: that is an error report and, for "b".."f", an alarm report.
// The link stays busy until the check has ended, message boxes included.
int CheckReply(App& app, const std::string& reply);

// True exactly when the reply's status letter is "a" and the previous one seen here was "A".
bool DetectAlarmOnset(App& app, const std::string& reply);

// Line 1 of macsts.dat as a whole number; 0 when the file or the line cannot be read.
int ReadMachineStatusSetting(const App& app);

// One whole exchange: SendRequest, ReceiveReply, CheckReply. The reply when the check
// passed, nullopt when it failed (the reason has been shown).
std::optional<std::string> Exchange(App& app, const std::string& command, const std::string& data,
                                    int expectedLength);

}  // namespace tavrin
