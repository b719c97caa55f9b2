// The French set as built, loaded once for the tests that read it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "shell/platform/resource_library.h"

namespace corvil::testing {

class FrenchSet : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    lib_ = platform::ResourceLibrary::Load(CORVIL_RUN_DIR, &error).release();
    if (lib_ == nullptr) load_error_ = error;
  }
  static void TearDownTestSuite() {
    delete lib_;
    lib_ = nullptr;
  }
  void SetUp() override { ASSERT_NE(lib_, nullptr) << load_error_; }

  static const platform::ResourceLibrary& lib() { return *lib_; }

 private:
  static inline platform::ResourceLibrary* lib_ = nullptr;
  static inline std::string load_error_;
};

}  // namespace corvil::testing
