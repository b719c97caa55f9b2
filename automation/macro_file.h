// The macro file CORVIL.MAC in the settings folder: one section "Macro%d%d"
// per macro (level 1-30, number 0-9), with its title and its text. A macro
// exists only with both.
#pragma once

#include <string>

namespace corvil::automation {

constexpr const char* kMacroFile = "CORVIL.MAC";
constexpr int kMacroLevels = 30;
constexpr int kMacrosPerLevel = 10;
// The lengths typed in the definitions dialog; a run takes 255 of the text.
constexpr size_t kMacroTitleTyped = 20;
constexpr size_t kMacroTextTyped = 256;
// The most of a title a bar button shows.
constexpr size_t kMacroTitleShown = 127;

std::string MacroSection(int level, int number);

struct MacroDefinition {
  std::string title;
  std::string text;
};

// Up to `title_max` and `text_max` characters of each; empty when missing.
MacroDefinition ReadMacro(int level, int number, size_t title_max = kMacroTitleShown,
                          size_t text_max = kMacroTextTyped);
// Writes both, or removes the section when either is empty.
bool SaveMacro(int level, int number, const MacroDefinition& macro);

}  // namespace corvil::automation
