// The display tests draw with Qt fonts: they need a GUI application, made
// once before the first test (the common test main has set the headless platform).
#include <QGuiApplication>

#include <gtest/gtest.h>

namespace {

struct GuiApplication : testing::Environment {
  void SetUp() override {
    static int argc = 1;
    static char name[] = "display_render_tests";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
  }
};

[[maybe_unused]] testing::Environment* const environment =
    testing::AddGlobalTestEnvironment(new GuiApplication);

}  // namespace
