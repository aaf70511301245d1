#pragma once
// A run-time failure that a procedure's trap reports as message "0039" with its number.

#include <stdexcept>
#include <string>

namespace tavrin {

// Failure numbers shown to the user as the detail of message "0039".
enum FailureNumber : int {
  kInvalidArgument = 5,     // a position or length outside a text, a malformed argument
  kOverflow = 6,            // a number too large for its type
  kSubscriptOutOfRange = 9, // an index outside a list
  kTypeMismatch = 13,       // a text that is not a number
  kDiskFull = 61,
  kFileNotFound = 53,
  kReadPastEnd = 62,
  kDeviceUnavailable = 68,
  kPermissionDenied = 70,
  kPathAccessError = 75,
  kNoControlElement = 340,  // a control-array element that does not exist
};

class RuntimeFailure : public std::runtime_error {
 public:
  explicit RuntimeFailure(int number, const std::string& what = {})
      : std::runtime_error(what.empty() ? "run-time failure " + std::to_string(number) : what),
        number_(number) {}
  int number() const { return number_; }

 private:
  int number_;
};

}  // namespace tavrin
