// The file server of the "Serveur de fichiers" page, run on the visit's
// connection until the terminal closes its window: a few folders and files
// served by tools/ite-server. Gives what the status row then says.
#pragma once

#include <string>

#include "tools/ite-server/ite_server.h"

namespace corvil::demo {

iteserver::Folder DemoFileTree();
std::string RunIteSession(int fd);

}  // namespace corvil::demo
