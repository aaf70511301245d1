#pragma once
// Names parameterised cases after what they hold, so that a failing case names itself in the
// test's name: "3_SPN_100_E1_010064" for the fourth case {"SPN(100)", "E1 010064"}. The name
// starts with the case's position in the table, which keeps names unique and in table order;
// the fields follow, each as GoogleTest prints it, reduced to letters, digits and "_" and cut
// short. A case that is a plain struct is taken apart field by field.
#include <gtest/gtest.h>

#include <cctype>
#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>

namespace tavrin::test {

namespace case_name_detail {

// Converts to any field type, to count an aggregate's fields.
struct AnyField {
  template <class T>
  operator T() const;
};

// Stops counting past kMaxFields; such a case is printed whole.
inline constexpr std::size_t kMaxFields = 8;

template <class T, class... Fields>
constexpr std::size_t FieldCount() {
  if constexpr (sizeof...(Fields) <= kMaxFields && requires { T{Fields{}..., AnyField{}}; })
    return FieldCount<T, Fields..., AnyField>();
  else
    return sizeof...(Fields);
}

template <class T>
std::string Describe(const T& value);

template <class... Fields>
std::string Join(const Fields&... fields) {
  std::string text;
  ((text += Describe(fields) + " "), ...);
  return text;
}

template <class T>
std::string DescribeFields(const T& v) {
  constexpr std::size_t n = FieldCount<T>();
  if constexpr (n == 0) {
    return {};
  } else if constexpr (n == 1) {
    const auto& [a] = v;
    return Join(a);
  } else if constexpr (n == 2) {
    const auto& [a, b] = v;
    return Join(a, b);
  } else if constexpr (n == 3) {
    const auto& [a, b, c] = v;
    return Join(a, b, c);
  } else if constexpr (n == 4) {
    const auto& [a, b, c, d] = v;
    return Join(a, b, c, d);
  } else if constexpr (n == 5) {
    const auto& [a, b, c, d, e] = v;
    return Join(a, b, c, d, e);
  } else if constexpr (n == 6) {
    const auto& [a, b, c, d, e, f] = v;
    return Join(a, b, c, d, e, f);
  } else if constexpr (n == 7) {
    const auto& [a, b, c, d, e, f, g] = v;
    return Join(a, b, c, d, e, f, g);
  } else {
    const auto& [a, b, c, d, e, f, g, h] = v;
    return Join(a, b, c, d, e, f, g, h);
  }
}

template <class T>
std::string Describe(const T& value) {
  if constexpr (std::is_class_v<T> && std::is_aggregate_v<T>) {
    if constexpr (FieldCount<T>() <= kMaxFields) return DescribeFields(value);
  }
  if constexpr (std::is_enum_v<T>) return std::to_string(static_cast<long long>(value));
  if constexpr (std::is_same_v<T, char>) return std::string(1, value);
  return ::testing::PrintToString(value);
}

// Letters and digits kept, every other run of characters one "_", at most 48 characters.
inline std::string Identifier(const std::string& text) {
  constexpr std::size_t kMaxLength = 48;
  std::string name;
  for (char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c))) name += c;
    else if (!name.empty() && name.back() != '_') name += '_';
    if (name.size() >= kMaxLength) break;
  }
  while (!name.empty() && name.back() == '_') name.pop_back();
  return name;
}

}  // namespace case_name_detail

struct CaseName {
  template <class T>
  std::string operator()(const ::testing::TestParamInfo<T>& info) const {
    const std::string fields = case_name_detail::Identifier(case_name_detail::Describe(info.param));
    return std::to_string(info.index) + (fields.empty() ? "" : "_" + fields);
  }
};

// Names a table of model kinds "kind1", "kind2" ...
struct KindName {
  std::string operator()(const ::testing::TestParamInfo<int>& info) const {
    return "kind" + std::to_string(info.param);
  }
};

}  // namespace tavrin::test
