// A file server behind the ITE signature, written from the listing format
// and the requests a Minitel user types: it sends "\r$$!$$\r" and the
// listing of a folder by DAX, then answers what the terminal types — a
// folder's number and ENVOI (its listing), a file's number and GUIDE (its
// description between STX), RETOUR (an archive's contents between ACK),
// ENVOI (the file by DAX), ":" and a path with ENVOI (that file), SOMMAIRE
// (the folder above), "*" and SOMMAIRE (the end). The demo service and the
// tests use it. Every wait is bounded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace corvil::iteserver {

struct File {
  std::string name;
  std::string data;
  std::string description;  // sent for GUIDE
  std::string contents;     // sent for RETOUR (archives)
  std::uint32_t date1980 = 0;
};

struct Folder {
  std::string name;  // without its leading '/'
  std::vector<Folder> folders;
  std::vector<File> files;
  std::uint32_t date1980 = 0;
};

// A listing file: a record of 25 bytes for each folder, then each file.
std::string ListingBytes(const Folder& folder);

enum class Request {
  None,     // nothing came in time, or the line closed
  Listing,  // a folder's listing was sent (also going up)
  Description,
  Contents,
  Download,
  Comments,  // "CMT": the server's comments, as a description
  Close,     // "*" and SOMMAIRE
  Unknown,
};

class Server {
 public:
  // `root` is served as ":/" + rootName; `eightBit` for the DAX transfers.
  Server(int fd, Folder root, std::string rootName = "SERVEUR", bool eightBit = false);

  // The signature and the root's listing.
  bool Start();
  // One request answered; what it was. `typed` gets the bytes typed before
  // the function key (and the key's letter after a '|').
  Request ServeOne(int timeoutMs, std::string* typed = nullptr);
  // Every request until the close or a silence of `timeoutMs`.
  std::vector<Request> ServeUntilClosed(int timeoutMs);

  const std::string& Error() const { return error_; }

 private:
  bool SendListing();
  bool SendFile(const File& file, const std::string& path);
  bool SendText(char control, const std::string& text);
  const Folder& Current() const;
  std::string CurrentPath() const;  // "/SERVEUR/docs"
  bool ReadRequest(std::string& typed, char& key, int timeoutMs);

  int fd_;
  Folder root_;
  std::string rootName_;
  bool eightBit_;
  std::vector<int> path_;  // the folders entered, by index
  std::string pending_;
  std::string error_;
};

}  // namespace corvil::iteserver
