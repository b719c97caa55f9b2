// The replies of the text sender: free text with tokens {NAME} or {NAME n}
// that stand for the Minitel keys and the control characters. A reply is
// typed as the user would type it; "<Rien>" is no reply at all.
#pragma once

#include <cstdint>
#include <string_view>

namespace corvil::automation {

// Where a reply goes.
class ReplySink {
 public:
  virtual ~ReplySink() = default;
  // A character through the keyboard encoder of the current mode.
  virtual void Type(uint8_t c) = 0;
  // A byte to the line as it is.
  virtual void WriteByte(uint8_t byte) = 0;
  // A Minitel key command (701-709), run to its end.
  virtual void RunKey(int command) = 0;
};

// True for "<Rien>", compared without regard to case.
bool IsNoReply(std::string_view text);

// Types `text`, doing each token's action as it comes. An unknown name in
// braces, or a brace that is never closed, is typed as it stands.
void SendReply(std::string_view text, ReplySink& sink);

}  // namespace corvil::automation
