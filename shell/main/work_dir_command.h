// Commands 110 "&Répertoire de travail..." and 115 "Répertoire &ITE...": the
// directory chooser of template 19, its answer stored in the default section
// (`WorkDir`, `ITEWorkDir`) and used at once: the choosers of the capture,
// the recording, the replay and the file to send start there, and the next
// worker receives there (the workers read the keys when they start).
#pragma once

namespace corvil::shell {

void ChooseWorkDirectory(int command);

}  // namespace corvil::shell
