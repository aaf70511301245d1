#pragma once
// The amplifier parameters of the pin function assignment, read and written as display
// texts through a window's read and write commands (the direction, automatic-ON and pin
// parameters are 4-digit hex values).

#include <optional>
#include <string>

namespace tavrin {

class App;

class PinParameters {
 public:
  PinParameters() = default;
  PinParameters(App& app, std::string readCode, std::string writeCode)
      : app_(&app), readCode_(std::move(readCode)), writeCode_(std::move(writeCode)) {}

  // The display text of the parameter; nullopt when the exchange failed (the reply check
  // has said why).
  std::optional<std::string> read(const std::string& dataNumber) const;
  // Writes the value in the mode ("0" single): 1 when the parameter's read or the write
  // failed, 0 when it was written or when the parameter is marked as not written (nothing is
  // sent then). A value that the parameter's coding cannot carry throws 13.
  int write(const std::string& mode, const std::string& dataNumber, const std::string& value) const;
  // Writes the value in mode "0" and reads it back; a read-back that differs shows "0008".
  // False when anything failed.
  bool writeAndCheck(const std::string& dataNumber, const std::string& value) const;

 private:
  App* app_ = nullptr;
  std::string readCode_;
  std::string writeCode_;
};

}  // namespace tavrin
