/*
 * Reads and writes one pin assignment parameter through the parameter exchange, using the read and
 * write commands the object was built with.
 */
#include "io_signals/pin_parameters.h"

#include "core/reply_check.h"
#include "core/texts.h"
#include "parameters/parameter_exchange.h"
#include "parameters/value_coding.h"
#include "platform/failure.h"
#include "platform/message_boxes.h"

namespace tavrin {

std::optional<std::string> PinParameters::read(const std::string& dataNumber) const {
  auto value = ReadParameterValue(*app_, readCode_, dataNumber);
  if (!value) return std::nullopt;
  return value->text;
}

int PinParameters::write(const std::string& mode, const std::string& dataNumber, const std::string& value) const {
  // The current read supplies the attribute bits that decide whether to write, and the attribute
  // pair that codes the new value.
  auto current = ReadParameterValue(*app_, readCode_, dataNumber);
  if (!current) return 1;
  if (IsHiddenAttribute(current->attributeBits())) return 0;
  auto field = EncodeValue(value, current->attributePair);
  if (!field) throw RuntimeFailure(kTypeMismatch, "value " + value + " does not fit parameter " + dataNumber);
  // The request is the data number, then the mode, then the coded field.
  return Exchange(*app_, writeCode_, dataNumber + mode + *field, 5) ? 0 : 1;
}

bool PinParameters::writeAndCheck(const std::string& dataNumber, const std::string& value) const {
  if (write("0", dataNumber, value) != 0) return false;
  auto back = read(dataNumber);
  if (!back) return false;
  // The texts are compared as they stand, so a read-back that shows the same number written
  // differently also counts as a mismatch.
  if (*back != value) {
    ShowMessage(*app_, "0008", "", kStyleExclamationOk);
    return false;
  }
  return true;
}

}  // namespace tavrin
