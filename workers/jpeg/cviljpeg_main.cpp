// cviljpeg: the worker that decodes one photograph received in the Videotex
// stream and hands it to corvil row by row.
#include <string>
#include <vector>

#include "workers/jpeg/jpeg_worker.h"

int main(int argc, char** argv) {
  std::vector<std::string> words;
  for (int i = 1; i < argc; ++i) words.emplace_back(argv[i]);
  corvil::jpeg::JpegWorker worker;
  return worker.Run(words);
}
