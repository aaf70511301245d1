#pragma once
// Names parameterised cases by their position in the table ("case0", "case1" ...).
#include <gtest/gtest.h>

#include <string>

namespace tavrin::test {
struct CaseName {
  template <class T>
  std::string operator()(const ::testing::TestParamInfo<T>& info) const {
    return "case" + std::to_string(info.index);
  }
};
}  // namespace tavrin::test
