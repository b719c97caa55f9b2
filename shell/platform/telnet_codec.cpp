#include "shell/platform/telnet_codec.h"

namespace corvil::platform {
namespace {
constexpr uint8_t kIac = 255, kDont = 254, kDo = 253, kWont = 252, kWill = 251, kSb = 250,
                  kSe = 240;
constexpr uint8_t kOptBinary = 0, kOptSga = 3;
constexpr uint8_t kCr = 13, kLf = 10, kNul = 0;

void Put(std::vector<uint8_t>& out, uint8_t verb, uint8_t option) {
  out.push_back(kIac);
  out.push_back(verb);
  out.push_back(option);
}
}  // namespace

int TelnetCodec::Supported(uint8_t option) {
  if (option == kOptBinary) return kBinary;
  if (option == kOptSga) return kSga;
  return -1;
}

std::vector<uint8_t> TelnetCodec::Greeting() {
  std::vector<uint8_t> out;
  for (uint8_t option : {kOptBinary, kOptSga}) {
    const int i = Supported(option);
    if (us_[i] == No) {
      us_[i] = WantYes;
      Put(out, kWill, option);
    }
    if (him_[i] == No) {
      him_[i] = WantYes;
      Put(out, kDo, option);
    }
  }
  return out;
}

// Each request is answered at most once per change of state, so two sides
// that both follow this rule cannot loop.
void TelnetCodec::Option(uint8_t verb, uint8_t option, std::vector<uint8_t>& reply) {
  const int i = Supported(option);
  switch (verb) {
    case kWill:
      if (i < 0)
        Put(reply, kDont, option);
      else if (him_[i] == No) {
        him_[i] = Yes;
        Put(reply, kDo, option);
      } else
        him_[i] = Yes;
      break;
    case kWont:
      if (i >= 0 && him_[i] != No) {
        if (him_[i] == Yes) Put(reply, kDont, option);
        him_[i] = No;
      }
      break;
    case kDo:
      if (i < 0)
        Put(reply, kWont, option);
      else if (us_[i] == No) {
        us_[i] = Yes;
        Put(reply, kWill, option);
      } else
        us_[i] = Yes;
      break;
    case kDont:
      if (i >= 0 && us_[i] != No) {
        if (us_[i] == Yes) Put(reply, kWont, option);
        us_[i] = No;
      }
      break;
  }
}

void TelnetCodec::Request(uint8_t verb, uint8_t option, std::vector<uint8_t>& reply,
                          bool congested) {
  if (congested && negotiated_[option]) return;
  negotiated_[option] = true;
  Option(verb, option, reply);
}

void TelnetCodec::Decode(const uint8_t* in, size_t n, std::vector<uint8_t>& data,
                         std::vector<uint8_t>& reply, bool congested) {
  for (size_t k = 0; k < n; ++k) {
    const uint8_t b = in[k];
    switch (state_) {
      case AfterCr:
        state_ = Data;
        if (b == kNul) break;  // CR NUL is a bare CR outside binary mode
        [[fallthrough]];
      case Data:
        if (b == kIac) {
          state_ = Iac;
        } else {
          data.push_back(b);
          if (b == kCr && !binary_in()) state_ = AfterCr;
        }
        break;
      case Iac:
        state_ = Data;
        if (b == kIac)
          data.push_back(kIac);
        else if (b == kWill)
          state_ = Will;
        else if (b == kWont)
          state_ = Wont;
        else if (b == kDo)
          state_ = Do;
        else if (b == kDont)
          state_ = Dont;
        else if (b == kSb)
          state_ = Sub;
        break;  // other commands (NOP, GA, AYT...) carry nothing for the terminal
      case Will:
      case Wont:
      case Do:
      case Dont: {
        const uint8_t verb = state_ == Will   ? kWill
                             : state_ == Wont ? kWont
                             : state_ == Do   ? kDo
                                              : kDont;
        state_ = Data;
        Request(verb, b, reply, congested);
        break;
      }
      case Sub:
        if (b == kIac) state_ = SubIac;
        break;
      case SubIac:
        state_ = b == kSe ? Data : Sub;
        break;
    }
  }
}

void TelnetCodec::Encode(const uint8_t* in, size_t n, std::vector<uint8_t>& out) const {
  for (size_t k = 0; k < n; ++k) {
    out.push_back(in[k]);
    if (in[k] == kIac)
      out.push_back(kIac);
    else if (in[k] == kCr && !binary_out() && (k + 1 >= n || in[k + 1] != kLf))
      out.push_back(kNul);
  }
}

}  // namespace corvil::platform
