// The controls of the system file chooser, placed as it expects them: the
// file name with its list, the directories with their list, the file types
// and the drives. Dialogs 4, 19 and 27 are built on it.
#pragma once

#include <array>
#include <cstddef>

#include "resources/builders.h"

namespace corvil::res::build {

struct FileChooserLayout {
  int name_x, dir_x, width, list_height;
  Text type_label;
  uint32_t file_style;  // style::Hidden in a directory chooser
  int read_only_x, read_only_y, read_only_width;
};

constexpr size_t kFileChooserCount = 11;

// The ten common controls and a label for the directory list, in tab order.
constexpr std::array<Control, kFileChooserCount> FileChooser(const FileChooserLayout& l) {
  namespace fd = ctl::filedlg;
  const int below = 36 + l.list_height;
  return {
      Static(fd::NameLabel, "&Nom de fichier :", l.name_x, 6, l.width, 8, l.file_style),
      Edit(fd::NameEdit, l.name_x, 16, l.width, 12, l.file_style),
      List(fd::FileList, l.name_x, 32, l.width, l.list_height, style::Sort | l.file_style),
      Label("&Répertoires :"_ansi, l.dir_x, 6, l.width, 8),
      Static(fd::DirectoryText, nullptr, l.dir_x, 18, l.width, 8, style::NoPrefix),
      List(fd::DirectoryList, l.dir_x, 32, l.width, l.list_height),
      Static(fd::TypeLabel, l.type_label, l.name_x, below, l.width, 8, l.file_style),
      DropList(fd::TypeCombo, l.name_x, below + 10, l.width, 60, l.file_style),
      Static(fd::DrivesLabel, "&Lecteurs:", l.dir_x, below, l.width, 8),
      DropList(fd::DrivesCombo, l.dir_x, below + 10, l.width, 68),
      Check(fd::ReadOnly, "Lecture &seule", l.read_only_x, l.read_only_y, l.read_only_width, 12),
  };
}

template <size_t A, size_t B>
constexpr std::array<Control, A + B> Concat(const std::array<Control, A>& a,
                                            const Control (&b)[B]) {
  std::array<Control, A + B> all{};
  for (size_t i = 0; i < A; ++i) all[i] = a[i];
  for (size_t i = 0; i < B; ++i) all[A + i] = b[i];
  return all;
}

}  // namespace corvil::res::build
