// One visit of a terminal: which page it sees, what it typed in the page's
// field, and what it is sent in answer to its keys. No I/O here: the server
// feeds received bytes and the passing of time, and sends what comes out.
#pragma once

#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "tools/demo-service/pages.h"
#include "tools/demo-service/telnet.h"
#include "tools/demo-service/terminal_input.h"

namespace corvil::demo {

// Sent first to every terminal: CSI 6 n, the cursor position request.
inline constexpr std::string_view kAskCursorPosition = "\x1b[6n";

class Session {
 public:
  using Clock = std::chrono::steady_clock;

  struct Options {
    // How long a page that shows the identification waits for it.
    std::chrono::milliseconds identification_wait{1000};
    // A visit without a key for this long is ended.
    std::chrono::milliseconds idle_limit{std::chrono::minutes(30)};
    // A connection that sends nothing at all for this long after it opened
    // is not a terminal: it is ended, without a page.
    std::chrono::milliseconds first_input_limit{std::chrono::seconds(30)};
  };

  Session(Options options, Clock::time_point now);

  // Each returns the bytes to send now.
  std::string Start(Clock::time_point now);
  std::string Receive(std::string_view bytes, Clock::time_point now);
  std::string Tick(Clock::time_point now);

  // The transfer the last key asked for, once (None when there is none):
  // the server runs it on the line, then hands over what became of it.
  Transfer TakeTransfer();
  std::string TransferEnded(std::string_view outcome, Clock::time_point now);

  // When Tick has something to do; none once the visit is over.
  std::optional<Clock::time_point> NextDeadline() const;
  // The goodbye page is out: close the connection.
  bool Finished() const { return finished_; }
  std::string_view page() const;
  const PageContext& context() const { return context_; }

 private:
  struct Due {
    Clock::time_point at;
    std::string bytes;
  };

  void Send(std::string_view data);
  void LeavePage();
  void Show(const Page& p, Clock::time_point now);
  void Render(const Page& p, Clock::time_point now);
  void OnEvent(const InputEvent& e, Clock::time_point now);
  void OnKey(Key key, Clock::time_point now);
  void OnBbsKey(Key key, Clock::time_point now);
  void OnBbsChar(char32_t ch, Clock::time_point now);
  void OnEnvoi(Clock::time_point now);
  // The field's text to `handler`, then what it asks for.
  void TakeField(EnvoiReply (*handler)(std::string_view, PageContext&), Clock::time_point now);
  void OnChar(char32_t ch);
  void ShowStatus(std::string_view text);
  void ClearField();
  int Columns() const { return in_80_columns_ ? 80 : 40; }

  Options options_;
  Telnet telnet_;
  TerminalInput input_;
  PageContext context_;
  const Page* page_ = nullptr;
  const Page* waiting_ = nullptr;  // shown once the identification is in
  Clock::time_point identification_deadline_;
  const Page* origin_ = nullptr;  // where the user pressed GUIDE
  std::deque<Due> due_;           // the rest of an animated page
  std::optional<Field> field_;
  std::u32string typed_;
  bool roll_used_ = false;      // the terminal may be left in roll mode
  bool in_80_columns_ = false;  // the terminal is in the 80-column mode
  bool in_unix_mode_ = false;   // the terminal is in the Unix mode
  bool bbs_ = false;            // the terminal answered CSI 6 n
  bool finished_ = false;
  Transfer transfer_ = Transfer::None;
  bool received_ = false;  // any byte at all came
  Clock::time_point started_;
  Clock::time_point last_key_;
  std::string out_;
};

}  // namespace corvil::demo
