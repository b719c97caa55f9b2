#include "tools/ite-server/ite_server.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>

#include "tools/dax-peer/dax_peer.h"

namespace corvil::iteserver {

namespace {

constexpr char kSep = 0x13;
constexpr char kEnvoi = 'A', kRetour = 'B', kGuide = 'D', kSommaire = 'F';
constexpr const char* kIteSignature = "\r$$!$$\r";
// Accented letters as a Minitel sends them: SS2, the accent, the letter.
constexpr const char* kComments =
    "Serveur de fichiers de d\x19"
    "Bemonstration.\r\n"
    "Ouvrez un dossier, lisez la description d'un fichier,\r\n"
    "ajoutez-le \x19"
    "Aa la t\x19"
    "Bel\x19"
    "Beliste pour le recevoir.\r\n";

void PutLe32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

std::string Record(bool directory, const std::string& name, std::uint32_t size,
                   std::uint32_t date) {
  std::string r(1, directory ? '\x01' : '\x00');
  std::string field = name.substr(0, 16);
  field.resize(16, '\0');
  r += field;
  PutLe32(r, size);
  PutLe32(r, date);
  return r;
}

std::uint32_t FolderSize(const Folder& f) {
  std::uint32_t size = 0;
  for (const File& file : f.files) size += static_cast<std::uint32_t>(file.data.size());
  for (const Folder& sub : f.folders) size += FolderSize(sub);
  return size;
}

long long NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      pollfd p{fd, POLLOUT, 0};
      poll(&p, 1, 100);
      continue;
    }
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::string ListingBytes(const Folder& folder) {
  std::string out;
  for (const Folder& f : folder.folders)
    out += Record(true, "/" + f.name, FolderSize(f), f.date1980);
  for (const File& f : folder.files)
    out += Record(false, f.name, static_cast<std::uint32_t>(f.data.size()), f.date1980);
  return out;
}

Server::Server(int fd, Folder root, std::string rootName, bool eightBit)
    : fd_(fd), root_(std::move(root)), rootName_(std::move(rootName)), eightBit_(eightBit) {}

const Folder& Server::Current() const {
  const Folder* f = &root_;
  for (const int i : path_) f = &f->folders[static_cast<std::size_t>(i)];
  return *f;
}

std::string Server::CurrentPath() const {
  std::string path = "/" + rootName_;
  const Folder* f = &root_;
  for (const int i : path_) {
    f = &f->folders[static_cast<std::size_t>(i)];
    path += "/" + f->name;
  }
  return path;
}

bool Server::Start() {
  path_.clear();
  return SendListing();
}

bool Server::SendListing() {
  if (!WriteAll(fd_, kIteSignature)) return false;
  daxpeer::SendOptions o;
  o.name = ":" + CurrentPath();
  o.data = ListingBytes(Current());
  o.field3 = daxpeer::ListingCrc(o.data);
  o.signature = false;
  o.eightBit = eightBit_;
  daxpeer::PeerLine line(fd_);
  const daxpeer::SendReport r = daxpeer::SendFile(line, o);
  // A terminal that holds this listing already stops at the header.
  const bool held = r.end == "#BREAK#" && r.packets == 0;
  if (r.end != "#H" && !held) error_ = "listing " + o.name + ": " + r.error + " " + r.end;
  return r.end == "#H" || held;
}

bool Server::SendFile(const File& file, const std::string& path) {
  daxpeer::SendOptions o;
  o.name = path;
  o.data = file.data;
  o.date = static_cast<long>(file.date1980);
  o.eightBit = eightBit_;
  daxpeer::PeerLine line(fd_);
  const daxpeer::SendReport r = daxpeer::SendFile(line, o);
  if (r.end != "#H") error_ = "file " + path + ": " + r.error;
  return r.end == "#H";
}

bool Server::SendText(char control, const std::string& text) {
  return WriteAll(fd_, std::string(1, control) + text + std::string(1, control));
}

bool Server::ReadRequest(std::string& typed, char& key, int timeoutMs) {
  const long long end = NowMs() + timeoutMs;
  for (;;) {
    const std::size_t sep = pending_.find(kSep);
    if (sep != std::string::npos && sep + 1 < pending_.size()) {
      typed.clear();
      for (std::size_t i = 0; i < sep; ++i)
        if (static_cast<unsigned char>(pending_[i]) >= 0x20) typed.push_back(pending_[i]);
      key = pending_[sep + 1];
      pending_.erase(0, sep + 2);
      return true;
    }
    const long long left = end - NowMs();
    if (left <= 0) return false;
    pollfd p{fd_, POLLIN, 0};
    const int ready = poll(&p, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    char buf[256];
    const ssize_t n = read(fd_, buf, sizeof buf);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return false;
    pending_.append(buf, static_cast<std::size_t>(n));
  }
}

Request Server::ServeOne(int timeoutMs, std::string* typedOut) {
  std::string typed;
  char key = 0;
  if (!ReadRequest(typed, key, timeoutMs)) return Request::None;
  if (typedOut) *typedOut = typed + "|" + key;
  const Folder& here = Current();
  if (key == kSommaire) {
    if (typed == "*") return Request::Close;
    if (!path_.empty()) path_.pop_back();
    return SendListing() ? Request::Listing : Request::None;
  }
  if (key == kEnvoi && typed == "CMT")
    return SendText(0x02, kComments) ? Request::Comments : Request::None;
  if (key == kEnvoi && !typed.empty() && typed[0] == ':') {
    // A path of the téléliste: "/SERVEUR/folder/.../file".
    const std::string prefix = "/" + rootName_ + "/";
    if (typed.compare(1, prefix.size(), prefix) != 0) return Request::Unknown;
    std::string rest = typed.substr(1 + prefix.size());
    const Folder* f = &root_;
    for (std::size_t slash; (slash = rest.find('/')) != std::string::npos;) {
      const std::string name = rest.substr(0, slash);
      rest.erase(0, slash + 1);
      const Folder* next = nullptr;
      for (const Folder& sub : f->folders)
        if (sub.name == name) next = &sub;
      if (next == nullptr) return Request::Unknown;
      f = next;
    }
    for (const File& file : f->files)
      if (file.name == rest)
        return SendFile(file, typed.substr(1)) ? Request::Download : Request::None;
    return Request::Unknown;
  }
  char* stop = nullptr;
  const long n = std::strtol(typed.c_str(), &stop, 10);
  if (typed.empty() || *stop != '\0' || n < 1) return Request::Unknown;
  const std::size_t folders = here.folders.size();
  if (static_cast<std::size_t>(n) <= folders) {
    if (key != kEnvoi) return Request::Unknown;
    path_.push_back(static_cast<int>(n - 1));
    return SendListing() ? Request::Listing : Request::None;
  }
  const std::size_t index = static_cast<std::size_t>(n) - folders - 1;
  if (index >= here.files.size()) return Request::Unknown;
  const File& file = here.files[index];
  switch (key) {
    case kGuide:
      return SendText(0x02, file.description) ? Request::Description : Request::None;
    case kRetour:
      return SendText(0x06, file.contents) ? Request::Contents : Request::None;
    case kEnvoi:
      return SendFile(file, CurrentPath() + "/" + file.name) ? Request::Download : Request::None;
    default:
      return Request::Unknown;
  }
}

std::vector<Request> Server::ServeUntilClosed(int timeoutMs) {
  std::vector<Request> served;
  for (;;) {
    const Request r = ServeOne(timeoutMs);
    served.push_back(r);
    if (r == Request::Close || r == Request::None) return served;
  }
}

}  // namespace corvil::iteserver
