/*
 * Runs one DAX transfer for the demo service and turns its outcome into the French status text. A
 * download sends a text generated in memory through SendFile; any other transfer value prompts the
 * terminal and waits in ReceiveFile. The outcome is also logged to standard error.
 */
#include "tools/demo-service/dax_service.h"

#include <cstdio>
#include <ctime>

#include "tools/dax-peer/dax_peer.h"

namespace corvil::demo {
namespace {

// The terminal takes its time: the user chooses the file to send.
constexpr int kUploadWaitMs = 180000;

}  // namespace

std::string DaxDemoFile() {
  std::string text =
      "Fichier de démonstration DAX du service de Corvil.\r\n"
      "Il a été envoyé par le serveur, qui a démarré le transfert lui-même.\r\n\r\n";
  for (int n = 1; n <= 400; ++n) {
    // Each line is 65 bytes with its CR LF, so 96 are enough and the loop adds 26000 bytes.
    char line[96];
    std::snprintf(line, sizeof line,
                  "Ligne %03d : le renard brun et rapide saute par-dessus le chien.\r\n", n);
    text += line;
  }
  return text;
}

std::string RunDaxTransfer(int fd, Transfer transfer) {
  daxpeer::PeerLine line(fd);
  if (transfer == Transfer::DaxDownload) {
    daxpeer::SendOptions o;
    o.name = kDaxDemoName;
    o.data = DaxDemoFile();
    o.date = static_cast<long>(std::time(nullptr));
    const daxpeer::SendReport r = daxpeer::SendFile(line, o);
    std::fprintf(stderr, "corvil-demo-service: DAX download %s\n",
                 r.end == "#H" ? "done" : r.error.c_str());
    if (r.end == "#H") return std::string("Fichier envoyé : ") + kDaxDemoName;
    return r.end == "#BREAK#" ? "Transfert interrompu" : "Le terminal n'a pas répondu";
  }
  if (!line.Write("\r!!@!!\r")) return "";
  daxpeer::ReceiveOptions o;
  // ReceiveFile has this one limit for every line it waits for, so the three minutes also apply
  // between packets.
  o.timeoutMs = kUploadWaitMs;
  const daxpeer::ReceiveReport r = daxpeer::ReceiveFile(line, o);
  std::fprintf(stderr, "corvil-demo-service: DAX upload %s\n",
               r.complete ? "done" : r.error.c_str());
  if (!r.complete) return "Aucun fichier reçu";
  return "Reçu : " + r.name.substr(0, 14) + ", " + std::to_string(r.data.size()) + " octets";
}

}  // namespace corvil::demo
