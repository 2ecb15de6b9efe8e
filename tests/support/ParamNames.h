#pragma once

#include <cctype>
#include <string>

namespace test_support {

// A test's name from its case: every character a test name may not hold becomes '_'.
inline std::string TestNameOf(std::string name) {
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

// For INSTANTIATE_TEST_SUITE_P over cases with a `name` field.
struct CaseName {
  template <typename Info>
  std::string operator()(const Info& info) const {
    return TestNameOf(info.param.name);
  }
};

}  // namespace test_support
