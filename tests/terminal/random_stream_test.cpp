// Any byte stream, in any mode, keeps the page within its invariants: checked
// after every byte the decoder takes, on seeded streams made of the pieces
// that matter (sequences cut short, positions out of range, long CSI).
#include <gtest/gtest.h>

#include <random>

#include "script_host.h"
#include "terminal/invariants.h"
#include "terminal/videotex_codes.h"

namespace corvil::terminal {
namespace {

using testing::Rig;
using namespace c0;

class StreamMaker {
 public:
  explicit StreamMaker(uint32_t seed) : rng_(seed) {}

  std::vector<uint8_t> Make(size_t size) {
    out_.clear();
    while (out_.size() < size) Piece();
    // End in the middle of a sequence now and then.
    if (Pick(2)) {
      static const uint8_t kStarts[] = {ESC, US, REP, SEP, SS2, 0xFF, SS3};
      out_.push_back(kStarts[Pick(sizeof kStarts)]);
    }
    return out_;
  }

 private:
  int Pick(int n) { return static_cast<int>(rng_() % n); }
  void Put(int b) { out_.push_back(static_cast<uint8_t>(b)); }
  void Any(int n) {
    for (int i = 0; i < n; ++i) Put(Pick(256));
  }
  void Number() {
    static const char* kNumbers[] = {"",   "0",  "1",   "2",  "5",  "24",          "25",
                                     "79", "80", "200", "-3", "+4", "99999999999", " 7"};
    for (const char* p = kNumbers[Pick(14)]; *p; ++p) Put(*p);
  }

  void Piece() {
    switch (Pick(16)) {
      case 0:
      case 1:
      case 2:  // text
        for (int i = Pick(30); i >= 0; --i) Put(0x20 + Pick(0x5F));
        break;
      case 3:
        Put(Pick(0x20));
        break;
      case 4:  // Videotex attributes
        Put(ESC), Put(0x40 + Pick(0x20));
        break;
      case 5:  // positions, in and out of range
        Put(US), Put(Pick(3) ? 0x40 + Pick(30) : Pick(256)),
            Put(Pick(3) ? 0x41 + Pick(45) : Pick(256));
        break;
      case 6:  // downloaded patterns and headers
        Put(US), Put(0x23), Put(Pick(2) ? 0x20 : 0x20 + Pick(0x60));
        for (int i = Pick(40); i > 0; --i) Put(Pick(3) ? 0x40 + Pick(0x40) : Pick(256));
        break;
      case 7:
        Put(REP), Put(Pick(256));
        break;
      case 8: {
        static const uint8_t kSep[] = {'S', 'V', '^', 'p', 'q', 'A'};
        Put(SEP), Put(kSep[Pick(6)]);
        break;
      }
      case 9:
        Put(SS2), Put(0x20 + Pick(0x60)), Put(Pick(2) ? 'a' + Pick(26) : Pick(256));
        break;
      case 10: {  // protocol sequences, mode switches among them
        static const uint8_t kPro[][4] = {{esc::PRO1, pro1::OperatingStatus},
                                          {esc::PRO1, pro1::Identification},
                                          {esc::PRO1, pro1::Reset},
                                          {esc::PRO2, pro2::ToUnix, pro2::SwitchTo},
                                          {esc::PRO2, pro2::ToVideotex, pro2::SwitchTo},
                                          {esc::PRO2, pro2::ToVideotex, pro2::SwitchBack},
                                          {esc::PRO2, pro2::Start, pro2::Roll},
                                          {esc::PRO2, pro2::Stop, pro2::Roll},
                                          {esc::CursorReport},
                                          {0x25, 0x41},
                                          {0x2F, 0x3F},
                                          {esc::G0Designation, 0x20, 0x42},
                                          {esc::G1Designation, 0x20, 0x43},
                                          {esc::G0Designation, 0x30},
                                          {'7'},
                                          {'8'},
                                          {'c'}};
        const auto& p = kPro[Pick(17)];
        Put(ESC);
        for (int i = 0; i < 4 && (i == 0 || p[i]); ++i) Put(p[i]);
        break;
      }
      case 11: {  // CSI
        Put(ESC), Put('[');
        if (Pick(20) == 0) {
          for (int i = 0; i < 260; ++i) Put('0' + Pick(10));
        } else {
          for (int i = Pick(4); i >= 0; --i) {
            Number();
            if (i) Put(';');
          }
        }
        static const char kFinals[] = "@ABCDHJKLMPhlmsuz{?xmmmmH";
        Put(Pick(8) ? kFinals[Pick(sizeof kFinals - 1)] : Pick(256));
        break;
      }
      case 12:
        for (int i = Pick(30); i >= 0; --i) Put(Pick(2) ? LF : VT);
        break;
      case 13:
        Put(0xFF), Put(Pick(2) ? 0xD8 : Pick(256));
        break;
      case 14:  // photograph header and service code
        Put(ESC), Put(Pick(2) ? esc::PhotoHeader : esc::ServiceCode);
        Any(Pick(20));
        if (Pick(2))
          Put(0xFF), Put(0xD8);
        else
          Put(0x30);
        break;
      default:
        Any(1 + Pick(8));
        break;
    }
  }

  std::mt19937 rng_;
  std::vector<uint8_t> out_;
};

TEST(RandomStreams, PageKeepsItsInvariantsAfterEveryByte) {
  for (int start : {mode::Videotex40, mode::Videotex80, mode::Unix, mode::Bbs}) {
    for (uint32_t seed = 1; seed <= 4; ++seed) {
      Rig rig(start);
      rig.host.line.modem_type = seed % 2 ? modem::Hayes : modem::Direct;
      rig.host.armed_number = "3615 CODE";
      std::string failure;
      size_t failed_at = 0;
      rig.host.on_next = [&] {
        if (failure.empty()) {
          failure = CheckPageInvariants(rig.page);
          failed_at = rig.host.pos;
        }
      };
      rig.host.input = StreamMaker(seed * 7919 + start).Make(6000);
      while (rig.host.pos < rig.host.input.size() && failure.empty()) {
        rig.decoder.DecodeByte(rig.host.input[rig.host.pos++]);
        failure = CheckPageInvariants(rig.page);
        failed_at = rig.host.pos;
      }
      ASSERT_EQ(failure, "") << "mode " << start << " seed " << seed << " after byte " << failed_at;
    }
  }
}

}  // namespace
}  // namespace corvil::terminal
