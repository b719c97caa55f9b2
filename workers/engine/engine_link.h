// What a protocol engine needs from the program that runs it. The worker
// shell implements it over the transfer block and the host's messages; tests
// implement it over a pseudo-terminal. Pure C++: engines stay free of Qt and
// of the system headers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace corvil::worker {

// Size of the host's output queue for the port; word 0 of the transfer block
// counts the bytes still waiting in it.
constexpr unsigned kOutputQueueSize = 16384;

enum class Beep { Asterisk, Hand };

class EngineLink {
 public:
  virtual ~EngineLink() = default;

  // The next received byte (0..255), or -1 when `tenths` tenths of a second
  // passed without one. 0 waits without limit. Returns -1 at once when the
  // transfer is being cancelled or the host went away (see cancelRequested),
  // except that a byte already received is still handed out.
  virtual int getLinkByte(int tenths) = 0;
  // A byte already received, or -1; never waits.
  virtual int pollLinkByte() = 0;
  // Up to `max` bytes already received; never waits. Links that can hand
  // out a run of bytes at once override it: engines read through it.
  virtual std::size_t readLinkBytes(std::uint8_t* buffer, std::size_t max) {
    std::size_t n = 0;
    for (int c; n < max && (c = pollLinkByte()) >= 0;) buffer[n++] = static_cast<std::uint8_t>(c);
    return n;
  }

  // The same, but no further than the first `stop` byte (included): what
  // follows stays received, for the next reader (the terminal, once the
  // transfer is over).
  virtual std::size_t readLinkBytesThrough(std::uint8_t* buffer, std::size_t max,
                                           std::uint8_t stop) {
    std::size_t n = 0;
    for (int c; n < max && (c = pollLinkByte()) >= 0;) {
      buffer[n++] = static_cast<std::uint8_t>(c);
      if (c == stop) break;
    }
    return n;
  }

  // Hand bytes to the host for the line; they are on their way when the call
  // returns. The caller keeps each call within 8192 bytes (the text area).
  virtual void sendBytes(const std::uint8_t* data, std::size_t n) = 0;
  virtual void sendByte(std::uint8_t byte) = 0;

  // Bytes done, total size and file name for the progress dialog; a name of
  // " " keeps the name shown. The link shortens what does not fit its area.
  virtual void reportProgress(long done, long total, const std::string& name) = 0;
  // The file to send, chosen by the user on the host; false when none came.
  virtual bool askUploadName(std::string& directory, std::string& name) = 0;
  // The name under which to store a file whose protocol carries none (the
  // "Réception XModem" dialog); false when the user cancelled.
  virtual bool askDownloadName(std::string& name) = 0;

  // One line of the transfer log, given complete with its CR LF; the link
  // appends it to CORVIL.LOG and commits it at once.
  virtual void writeLog(const std::string& line) = 0;
  // Keep handling the host's messages for that many tenths of a second; 0
  // handles one round of them (returns at the next message or tick at most).
  virtual void pauseTenths(int tenths) = 0;
  // An error box (with its beep when sounds are on).
  virtual void showMessage(const std::string& text) = 0;
  virtual void beep(Beep kind) = 0;

  // A question answered Yes (true) or No; a link that cannot ask gives
  // `defaultYes`, the default button.
  virtual bool askYesNo(const std::string& text, bool defaultYes) {
    (void)text;
    return defaultYes;
  }
  // Where the server's directory listings go (the ITE work directory).
  virtual std::string iteWorkDirectory() { return workDirectory(); }
  // Text the host reads in the text area at the next progress report (the
  // path of a directory listing).
  virtual void publishText(const std::string& text) { (void)text; }
  // How long the log is now, and back to that length: a transfer that
  // turns out to leave no trace in the log cuts what it wrote and closes
  // the log. -1: a log that cannot be cut.
  virtual long logLength() { return -1; }
  virtual void cutLog(long length) { (void)length; }
  // No further log lines of this worker are written.
  virtual void closeLog() {}

  // Word 0 of the transfer block: bytes still queued for the port.
  virtual unsigned outputQueued() = 0;
  // The user cancelled or the host went away: the engine winds down.
  virtual bool cancelRequested() = 0;
  // Where received files go (no trailing separator needed).
  virtual std::string workDirectory() = 0;
  // A free-running millisecond clock; only differences are meaningful.
  virtual std::uint32_t milliseconds() = 0;
};

}  // namespace corvil::worker
