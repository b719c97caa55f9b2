// The two work directories: where received files go (`WorkDir`) and where
// the ITE interface keeps its listings (`ITEWorkDir`). The work directory is
// kept without a trailing '/', the ITE one always with one; the root stays
// "/" in both. Names are UTF-8, as the file system holds them.
#pragma once

#include <string>
#include <string_view>

namespace corvil::settings {

// The work directory to use for the stored one: the stored directory when
// it can be entered, else `current_dir`; trailing '/' removed.
std::string CompleteWorkDir(std::string_view stored, std::string_view current_dir);

// The ITE work directory for the stored one: the work directory when none
// is stored (or it is empty), with a trailing '/'.
std::string CompleteIteWorkDir(std::string_view stored, std::string_view work_dir);

// `dir` without its trailing '/' (the root stays "/").
std::string WithoutTrailingSlash(std::string_view dir);
// `dir` with one trailing '/'.
std::string WithTrailingSlash(std::string_view dir);

}  // namespace corvil::settings
