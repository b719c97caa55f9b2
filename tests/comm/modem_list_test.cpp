#include "comm/modem_list.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>

namespace corvil::comm {
namespace {

const std::map<int, std::string> kStrings = {{str::V23Prefix, "<V23>"},
                                             {str::KeyFormat, "Format"},
                                             {str::KeySpeed, "Speed"},
                                             {str::KeyParity, "Parity"},
                                             {str::KeyHayesInit1, "HayesInit1"},
                                             {str::KeyHayesInit2, "HayesInit2"},
                                             {str::KeyHayesInit3, "HayesInit3"},
                                             {str::KeyHayesInit4, "HayesInit4"},
                                             {str::KeyHayesInit5, "HayesInit5"},
                                             {str::KeyHayesNumero, "HayesNumero"},
                                             {str::KeyHayesEndChar, "HayesEndChar"},
                                             {str::KeyHayesWaitInit1, "HayesWaitInit1"},
                                             {str::KeyIdem, "Idem"}};

const MdmNames kNames = MdmNames::FromStrings([](int id) { return kStrings.at(id); });

MdmFile Signed(const std::string& body) {
  char line[32];
  std::snprintf(line, sizeof line, ";Id=%X\n", MdmCheckValue(body));
  return ParseMdm(line + body);
}

using Items = std::vector<std::string>;

TEST(ModemList, TheV23FilterChoosesTheModemsShown) {
  const MdmFile file =
      Signed("[Hayes]\n[<V23>Minitel modem]\n[Fast]\n[<v23>Slow]\n[hayes]\n[<V23>]\n[]\n");
  EXPECT_EQ(ModemListItems(file, false, kNames), (Items{"", "Hayes", "Fast"}));
  EXPECT_EQ(ModemListItems(file, true, kNames), (Items{"", "Minitel modem", "Slow"}));

  EXPECT_EQ(ModemListItems(ParseMdm(";Id=1\n[Hayes]\n"), false, kNames), (Items{""}));
  EXPECT_EQ(ModemListItems(MdmFile{}, true, kNames), (Items{""}));
}

TEST(ModemList, AModemTakesWhatItLacksAlongItsIdemChain) {
  const MdmFile file = Signed(
      "[Base]\nFormat=8 bits\nSpeed=9600\nParity=N\nHayesInit1=ATZ\nHayesInit2=AT&F\n"
      "HayesNumero=ATDT\nHayesEndChar=13\nHayesWaitInit1=20\n"
      "[Middle]\nIdem=base\nSpeed=19200\nHayesInit2=\nHayesInit3=ATM0\n"
      "[Top]\nIdem=Middle\nHayesInit2=ATE0\nHayesNumero=ATDP\n"
      "[<V23>Slow]\nIdem=Top\nFormat=7\nSpeed=1200\nParity=e\n");
  const auto top = ReadModemEntry(file, "Top", false, kNames);
  ASSERT_TRUE(top);
  EXPECT_EQ(top->data_bits, 8);
  EXPECT_EQ(top->speed, "19200");
  EXPECT_EQ(top->parity, Parity::None);
  EXPECT_EQ(top->init, (std::array<std::string, 5>{"ATZ", "ATE0", "ATM0", "", ""}));
  EXPECT_EQ(top->prefix, "ATDP");
  EXPECT_EQ(top->end_char, 13);
  EXPECT_EQ(top->wait_init1, 20);

  // An empty value is taken from further along.
  EXPECT_EQ(ReadModemEntry(file, "Middle", false, kNames)->init[1], "AT&F");

  const auto slow = ReadModemEntry(file, "Slow", true, kNames);
  ASSERT_TRUE(slow);
  EXPECT_EQ(slow->data_bits, 7);
  EXPECT_EQ(slow->speed, "1200");
  EXPECT_EQ(slow->parity, Parity::Even);
  EXPECT_EQ(slow->prefix, "ATDP");
  EXPECT_FALSE(ReadModemEntry(file, "Slow", false, kNames));  // without the filter
  EXPECT_FALSE(ReadModemEntry(file, "", false, kNames));      // the blank item
  EXPECT_FALSE(ReadModemEntry(file, "Other", false, kNames));
}

TEST(ModemList, AnIdemChainEndsWhereItComesBack) {
  const MdmFile file = Signed(
      "[A]\nIdem=B\nHayesInit1=ATA\n"
      "[B]\nIdem=C\nHayesInit2=ATB\n"
      "[C]\nIdem=a\nHayesInit3=ATC\nHayesInit1=not this\n"
      "[Self]\nIdem=SELF\nHayesInit1=ATS\n"
      "[Lost]\nIdem=Nowhere\nHayesInit1=ATL\n");
  const std::pair<const char*, std::array<std::string, 5>> cases[] = {
      {"A", {"ATA", "ATB", "ATC", "", ""}},
      {"B", {"not this", "ATB", "ATC", "", ""}},
      {"Self", {"ATS", "", "", "", ""}},
      {"Lost", {"ATL", "", "", "", ""}},
  };
  for (const auto& [name, init] : cases) {
    const auto e = ReadModemEntry(file, name, false, kNames);
    ASSERT_TRUE(e) << name;
    EXPECT_EQ(e->init, init) << name;
    EXPECT_FALSE(e->data_bits) << name;  // no line settings stated
    EXPECT_FALSE(e->speed) << name;
    EXPECT_FALSE(e->parity) << name;
    EXPECT_EQ(e->end_char, 13) << name;
    EXPECT_EQ(e->wait_init1, 10) << name;
  }

  // A long chain that loops back to its start is read once through.
  std::string body;
  const int n = 20000;
  for (int i = 0; i < n; ++i)
    body += "[s" + std::to_string(i) + "]\nIdem=s" + std::to_string((i + 1) % n) + "\n";
  body += "HayesInit5=last\n";
  EXPECT_EQ(ReadModemEntry(Signed(body), "s0", false, kNames)->init[4], "last");
}

TEST(ModemList, OddValuesReadAsTheProfileFunctionsReadThem) {
  const std::string long_name(300, 'N');
  const MdmFile file =
      Signed("[" + long_name +
             "]\nFormat=abc\nParity=odd\nHayesEndChar=10abc\nHayesWaitInit1=5\n"
             "HayesInit1=" +
             std::string(60, 'A') +
             "\n"
             "[Letters]\nFormat=7\nParity=x\nHayesEndChar=abc\nHayesWaitInit1=x\n");
  EXPECT_EQ(ModemListItems(file, false, kNames), (Items{"", long_name, "Letters"}));
  const auto e = ReadModemEntry(file, long_name, false, kNames);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->data_bits, 8);
  EXPECT_EQ(e->parity, Parity::Odd);
  EXPECT_EQ(e->end_char, 10);
  EXPECT_EQ(e->wait_init1, 10);
  EXPECT_EQ(e->init[0], std::string(40, 'A'));

  const auto l = ReadModemEntry(file, "letters", false, kNames);
  ASSERT_TRUE(l);
  EXPECT_EQ(l->data_bits, 7);
  EXPECT_EQ(l->parity, Parity::None);
  EXPECT_EQ(l->end_char, 0);  // taken as 13 when the dialog is confirmed
  EXPECT_EQ(l->wait_init1, 10);
}

TEST(ModemList, TheDialogValuesBecomeTheEntrysValues) {
  ModemEntry edited;
  edited.init = {std::string(50, 'Z'), "AT&F", "", "", "ATX4"};
  edited.prefix = "ATDT0,";
  edited.end_char = 0;
  edited.wait_init1 = 266;
  ModemSettings s;
  TakeModemCommands(edited, s);
  EXPECT_EQ(s.init, (std::array<std::string, 5>{std::string(40, 'Z'), "AT&F", "", "", "ATX4"}));
  EXPECT_EQ(s.prefix, "ATDT0,");
  EXPECT_EQ(s.end_char, 13);
  EXPECT_EQ(s.wait_init1, 10);

  const ModemEntry shown = ModemCommandsOf(s);
  EXPECT_EQ(shown.init, s.init);
  EXPECT_EQ(shown.end_char, 13);
  EXPECT_EQ(shown.wait_init1, 10);

  for (const char* speed : {"75", "1200"}) EXPECT_TRUE(V23ForSpeed(speed)) << speed;
  for (const char* speed : {"300", "9600", "12000", ""}) EXPECT_FALSE(V23ForSpeed(speed)) << speed;
}

TEST(ModemList, TheShippedListIsSignedAndComplete) {
  const MdmFile file = ReadMdm(CORVIL_RUN_DIR "/CORVIL.MDM");
  ASSERT_EQ(file.status, MdmStatus::Ok) << "CORVIL.MDM needs the check line \";Id=" << std::hex
                                        << std::uppercase <<
      [] {
        std::ifstream in(CORVIL_SOURCE_DIR "/comm/CORVIL.MDM", std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        return MdmCheckValue(bytes);
      }() << "\"";
  EXPECT_EQ(ModemListItems(file, false, kNames),
            (Items{"", "Hayes g\xE9n\xE9rique",
                   "Hayes g\xE9n\xE9rique (num\xE9rotation d\xE9"
                   "cimale)",
                   "Modem V.34", "Modem V.90"}));
  EXPECT_EQ(ModemListItems(file, true, kNames), (Items{"", "Modem V.23 (Minitel)"}));

  const auto v90 = ReadModemEntry(file, "Modem V.90", false, kNames);
  ASSERT_TRUE(v90);
  EXPECT_EQ(v90->speed, "57600");
  EXPECT_EQ(v90->data_bits, 8);
  EXPECT_EQ(v90->init[0], "ATZ");
  EXPECT_EQ(v90->init[2], "ATS7=60");
  EXPECT_EQ(v90->prefix, "ATDT");

  const auto v23 = ReadModemEntry(file, "Modem V.23 (Minitel)", true, kNames);
  ASSERT_TRUE(v23);
  EXPECT_EQ(v23->data_bits, 7);
  EXPECT_EQ(v23->parity, Parity::Even);
  EXPECT_EQ(v23->speed, "1200");
}

}  // namespace
}  // namespace corvil::comm
