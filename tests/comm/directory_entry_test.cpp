// The directory's entries and their storage in CORVIL.INI: the list in file
// order, loading an entry as the dialog shows it (with the stored values it
// corrects), saving it key by key, deleting it, and names the file cannot
// hold.
#include "comm/directory_entry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <vector>

#include "comm/entry_list.h"
#include "tests/comm/directory_rig.h"

namespace corvil::comm {
namespace {

namespace fs = std::filesystem;
using platform::Parity;
using testing::DirectoryFixture;

class EntryList_ : public DirectoryFixture {};

TEST_F(EntryList_, SectionsInFileOrderWithoutThePortsSection) {
  struct Case {
    const char* ini;
    std::string current;
    std::vector<std::string> names;
    int selected;
  };
  const std::string d = Defaut();
  const Case cases[] = {
      {"", d, {d}, 0},  // no file: the current entry alone
      {"[B]\n[D\xE9"
       "faut]\nPort=COM1:1200,E,7,1\n[Ports]\nCOM1=/dev/null\n[A]\n",
       d,
       {"B", d, "A"},
       1},
      {"[B]\n[A]\n", "Serveur", {"Serveur", "B", "A"}, 0},  // added first when missing
      {"[b]\n[B]\n[a]\n", "A", {"b", "a"}, 1},              // each name once, compared without case
      {"[a=b]\n; a comment\n[ spaced ]\nk=v\n", "a=b", {"a=b", "spaced"}, 0},
      {"[ports]\n[PORTS]\n[x]\n", "x", {"x"}, 0},
  };
  for (const Case& c : cases) {
    fs::remove(Ini());
    if (*c.ini) PutIni(c.ini);
    const EntryList list = EntryListFor(c.current);
    EXPECT_EQ(list.names, c.names) << c.ini;
    EXPECT_EQ(list.current, c.selected) << c.ini;
  }
}

TEST_F(EntryList_, AThousandSectionsAndVeryLongNamesAreListedWhole) {
  std::string ini;
  const std::string long_name(300, 'N');
  for (int i = 0; i < 1000; ++i) ini += "[S" + std::to_string(i) + "]\nPort=COM1:1200,e,7,1\n";
  ini += "[" + long_name + "]\n";
  PutIni(ini);
  const auto start = std::chrono::steady_clock::now();
  const std::vector<std::string> names = ListEntries();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - start);
  ASSERT_EQ(names.size(), 1001u);
  EXPECT_EQ(names[0], "S0");
  EXPECT_EQ(names[999], "S999");
  EXPECT_EQ(names[1000], long_name);
  EXPECT_LT(ms.count(), 5000);  // bound only: no quadratic blow-up beyond reason
}

TEST_F(EntryList_, StorableNames) {
  const struct {
    std::string name;
    bool ok;
  } cases[] = {
      {"Serveur", true}, {"a=b", true},    {"T\xE9l\xE9tel", true}, {std::string(300, 'x'), true},
      {"", false},       {"a]b", false},   {" lead", false},        {"trail ", false},
      {"Ports", false},  {"PORTS", false}, {"a\nb", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsStorableEntryName(c.name), c.ok) << c.name;
}

TEST(PortGroupOfText, AsTheLists) {
  const struct {
    const char* text;
    std::optional<PortGroup> group;
  } cases[] = {
      {"", std::nullopt},
      {"COM2:9600,n,8,1", PortGroup{2, "9600", Parity::None, 8}},
      {"COM1:1200,E,7,1", PortGroup{1, "1200", Parity::Even, 7}},
      {"COM3:75,o,7,1", PortGroup{3, "75", Parity::Odd, 7}},
      {"COM4:1234,x,5,2", PortGroup{4, "1200", Parity::None, 7}},  // not in the tables
      {"COM1:56000,e,8,1", PortGroup{1, "56000", Parity::Even, 8}},
      {"COM5", PortGroup{5, "1200", Parity::Even, 7}},  // missing fields: defaults
      {"garbage", PortGroup{0, "1200", Parity::Even, 7}},
  };
  for (const auto& c : cases) EXPECT_EQ(PortGroupOfText(c.text), c.group) << c.text;
}

class EntryStorage : public DirectoryFixture {
 protected:
  DirectoryEntry Load(const std::string& section) {
    const std::optional<DirectoryEntry> e = LoadDirectoryEntry(section, base_);
    EXPECT_TRUE(e.has_value()) << section;
    return e.value_or(DirectoryEntry{});
  }
  ModemSettings base_;
};

TEST_F(EntryStorage, LoadingCorrectsTheModemTypeAndWritesItBack) {
  const struct {
    const char* stored;
    int type;
    const char* written;
  } cases[] = {
      {"501", 501, "501"}, {"504", 504, "504"}, {"117", 503, "503"},  {"118", 504, "504"},
      {"119", 501, "501"}, {"abc", 502, "502"}, {"9999", 502, "502"}, {"", 502, nullptr},
  };
  for (const auto& c : cases) {
    PutIni(std::string("[S]\nPort=COM1:1200,e,7,1\nModemType=") + c.stored + "\n");
    EXPECT_EQ(Load("S").modem.type, c.type) << c.stored;
    EXPECT_EQ(Stored("S", str::KeyModemType),
              c.written ? std::optional<std::string>(c.written) : std::optional<std::string>(""))
        << c.stored;
  }
}

TEST_F(EntryStorage, AnEntryWithoutPortLoadsNothingAndCorrectsNothing) {
  PutIni("[S]\nModemType=abc\nPhoneNumber=3615\n");
  const std::string before = GetIni();
  EXPECT_FALSE(LoadDirectoryEntry("S", base_).has_value());
  EXPECT_FALSE(LoadDirectoryEntry("Absent", base_).has_value());
  EXPECT_EQ(GetIni(), before);
}

TEST_F(EntryStorage, LoadingShowsOutOfRangeValuesAsTheirDefaults) {
  PutIni(
      "[S]\nPort=COM1\nModeScreen=150\nMacroLevel=31\nExecMacro=4\nProtocol=325\n"
      "PhoneNumber=3615\nCallServer=1\n[T]\nPort=COM1\nModeScreen=142\nMacroLevel=30\n"
      "ExecMacro=11\n[U]\nPort=COM1\nMacroLevel=2\nExecMacro=10\nModeScreen=abc\n");
  DirectoryEntry s = Load("S");
  EXPECT_EQ(s.mode, mode::Videotex40);
  EXPECT_EQ(s.macro_level, 0);
  EXPECT_EQ(s.exec_macro, 0);  // only kept with a level
  EXPECT_EQ(s.protocol, cmd::ProtoZModem);
  EXPECT_EQ(s.modem.phone_number, "3615");
  EXPECT_TRUE(s.modem.call_server);
  DirectoryEntry t = Load("T");
  EXPECT_EQ(t.mode, mode::Unix);
  EXPECT_EQ(t.macro_level, 30);
  EXPECT_EQ(t.exec_macro, 0);
  EXPECT_EQ(t.protocol, cmd::ProtoDax);
  EXPECT_EQ(t.text_send.line_reply, "{CR}");  // the reply of the text modes
  DirectoryEntry u = Load("U");
  EXPECT_EQ(u.mode, mode::Videotex40);
  EXPECT_EQ(u.exec_macro, 10);
  EXPECT_EQ(u.text_send.line_reply, "{SUITE}");
  EXPECT_EQ(Stored("S", str::KeyModeScreen), "150");  // shown as 140, not rewritten
}

TEST_F(EntryStorage, HayesStringsComeFromAHayesEntryOnly) {
  PutIni(
      "[H]\nPort=COM2:9600,n,8,1\nModemType=504\nHayesInit1=AT&F\nHayesInit5=ATX4\n"
      "HayesNumero=ATDP\nHayesEndChar=0\n"
      "HayesWaitInit1=5\n[M]\nPort=COM1\nModemType=502\nHayesInit1=ignored\n");
  base_.init = {"ATZ", "two", "", "", ""};
  const DirectoryEntry h = Load("H");
  EXPECT_EQ(h.modem.init, (std::array<std::string, 5>{"AT&F", "", "", "", "ATX4"}));
  EXPECT_EQ(h.modem.prefix, "ATDP");
  EXPECT_EQ(h.modem.end_char, 13);
  EXPECT_EQ(h.modem.wait_init1, 10);
  const DirectoryEntry m = Load("M");
  EXPECT_EQ(m.modem.init, base_.init);  // the working copies stay
}

TEST_F(EntryStorage, SavingWritesEveryKeyAsTheEntryHasIt) {
  DirectoryEntry e;
  e.port = PortGroup{2, "9600", Parity::None, 8};
  e.mode = mode::Unix;
  e.macro_level = 3;
  e.exec_macro = 7;
  e.modem.type = modem::Hayes;
  e.modem.init = {"ATZ", "", "AT&C1", "", ""};
  e.modem.prefix = "ATDT";
  e.modem.end_char = 13;
  e.modem.wait_init1 = 20;
  e.modem.phone_number = "0123456789";
  e.modem.call_server = true;
  e.protocol = cmd::ProtoKermit;  // not the directory's to write
  e.text_send.line_reply = "{CR}";
  e.text_send.line_column = 1;  // what an entry without end-of-line sign reads as
  ASSERT_EQ(SaveDirectoryEntry("Hayes", Defaut(), e), SaveResult::Saved);

  EXPECT_EQ(Stored("Hayes", str::KeyPort), "COM2:9600,n,8,1");
  EXPECT_EQ(Stored("Hayes", str::KeyModemType), "504");
  EXPECT_EQ(Stored("Hayes", str::KeyMacroLevel), "3");
  EXPECT_EQ(Stored("Hayes", str::KeyExecMacro), "7");
  EXPECT_EQ(Stored("Hayes", str::KeyModeScreen), "142");
  EXPECT_EQ(Stored("Hayes", str::KeyCallServer), "1");
  EXPECT_EQ(Stored("Hayes", str::KeyPhoneNumber), "0123456789");
  EXPECT_EQ(Stored("Hayes", str::KeyHayesInit1), "ATZ");
  EXPECT_EQ(Stored("Hayes", str::KeyHayesInit2), std::nullopt);
  EXPECT_EQ(Stored("Hayes", str::KeyHayesInit3), "AT&C1");
  EXPECT_EQ(Stored("Hayes", str::KeyHayesEndChar), "13");
  EXPECT_EQ(Stored("Hayes", str::KeyHayesWaitInit1), "20");
  EXPECT_EQ(Stored("Hayes", str::KeyProtocol), std::nullopt);
  EXPECT_EQ(Stored("Hayes", str::KeyFunctionKey), std::nullopt);
  EXPECT_EQ(Stored(Defaut(), str::KeyRaccroche), std::nullopt);

  const DirectoryEntry back = LoadDirectoryEntry("Hayes", ModemSettings{}).value();
  EXPECT_EQ(back.port, e.port);
  EXPECT_EQ(back.mode, e.mode);
  EXPECT_EQ(back.macro_level, 3);
  EXPECT_EQ(back.exec_macro, 7);
  EXPECT_EQ(back.modem.init, e.modem.init);
  EXPECT_EQ(back.modem.phone_number, e.modem.phone_number);
  EXPECT_EQ(back.text_send, e.text_send);
}

TEST_F(EntryStorage, SavingRemovesWhatTheEntryNoLongerHas) {
  PutIni(
      "[S]\nPort=COM1:1200,e,7,1\nMacroLevel=2\nExecMacro=3\nCallServer=1\nPhoneNumber=3615\n"
      "HayesInit1=ATZ\nHayesInit2=x\nHayesInit3=x\nHayesInit4=x\nHayesInit5=x\nHayesNumero=ATDT\n"
      "HayesEndChar=13\nHayesWaitInit1=10\nProtocol=325\nFunctionKey=1\n");
  DirectoryEntry e;  // a direct cable, no macro, no call
  e.port = PortGroup{1, "19200", Parity::None, 8};
  e.modem.type = modem::Direct;
  e.exec_macro = 5;  // without a level it is not kept
  ASSERT_EQ(SaveDirectoryEntry("S", Defaut(), e), SaveResult::Saved);
  for (int key : {str::KeyMacroLevel, str::KeyExecMacro, str::KeyCallServer, str::KeyHayesInit1,
                  str::KeyHayesInit2, str::KeyHayesInit3, str::KeyHayesInit4, str::KeyHayesInit5,
                  str::KeyHayesNumero, str::KeyHayesEndChar, str::KeyHayesWaitInit1})
    EXPECT_EQ(Stored("S", key), std::nullopt) << key;
  EXPECT_EQ(Stored("S", str::KeyPhoneNumber), "3615");  // a direct cable leaves the number
  EXPECT_EQ(Stored("S", str::KeyProtocol), "325");
  EXPECT_EQ(Stored("S", str::KeyFunctionKey), "1");
  EXPECT_EQ(Stored("S", str::KeyPort), "COM1:19200,n,8,1");

  e.modem.type = modem::Minitel2;  // any other type removes an empty number
  ASSERT_EQ(SaveDirectoryEntry("S", Defaut(), e), SaveResult::Saved);
  EXPECT_EQ(Stored("S", str::KeyPhoneNumber), std::nullopt);
}

TEST_F(EntryStorage, AMinitel1BEntryStoresThePulseLengthsInTheDefaultSection) {
  DirectoryEntry e;
  e.modem.type = modem::Minitel1;
  e.modem.hangup_length = 5;
  e.modem.pickup_length = 14;
  ASSERT_EQ(SaveDirectoryEntry("M", Defaut(), e), SaveResult::Saved);
  EXPECT_EQ(Stored(Defaut(), str::KeyRaccroche), "5");
  EXPECT_EQ(Stored(Defaut(), str::KeyDecroche), "14");
  EXPECT_EQ(Stored("M", str::KeyPort), std::nullopt);  // no port group: no Port
}

TEST_F(EntryStorage, NamesTheFileCannotHoldAreRefusedBeforeAnyWrite) {
  PutIni("[A]\nk=v\n");
  const std::string before = GetIni();
  DirectoryEntry e;
  e.port = PortGroup{1, "1200", Parity::Even, 7};
  for (const std::string name : {"a]b", "", " x", "Ports", "x\ny"}) {
    EXPECT_EQ(SaveDirectoryEntry(name, Defaut(), e), SaveResult::BadName) << name;
    EXPECT_EQ(GetIni(), before) << name;
  }
  const std::string stored[] = {"a=b", std::string(300, 'L'), "Caf\xE9 ; [x"};
  for (const std::string& name : stored) {
    ASSERT_EQ(SaveDirectoryEntry(name, Defaut(), e), SaveResult::Saved) << name;
    EXPECT_EQ(Stored(name, str::KeyPort), "COM1:1200,e,7,1") << name;
    EXPECT_EQ(FindEntryExact(ListEntries(), name) >= 0, true) << name;
  }
}

TEST_F(EntryStorage, AFileThatCannotBeRewrittenIsReported) {
  PutIni("[A]\nk=v\n");
  fs::permissions(Ini(), fs::perms::owner_read);
  DirectoryEntry e;
  EXPECT_EQ(SaveDirectoryEntry("A", Defaut(), e), SaveResult::NotWritten);
  EXPECT_EQ(DeleteDirectoryEntry("A", Defaut()), DeleteResult::NotWritten);
  fs::permissions(Ini(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(EntryStorage, DeletingRemovesTheWholeSectionExceptTheDefaultOne) {
  PutIni(
      "[D\xE9"
      "faut]\nk=v\n[A]\nk=v\n[B]\nk=v\n[A]\nk=2\n[Ports]\nCOM1=/dev/null\n");
  EXPECT_EQ(DeleteDirectoryEntry(Defaut(), Defaut()), DeleteResult::Refused);
  EXPECT_EQ(DeleteDirectoryEntry("d\xC9"
                                 "FAUT",
                                 Defaut()),
            DeleteResult::Refused);
  EXPECT_EQ(DeleteDirectoryEntry("ports", Defaut()), DeleteResult::Refused);
  EXPECT_EQ(DeleteDirectoryEntry("A", Defaut()), DeleteResult::Deleted);
  EXPECT_EQ(ListEntries(), (std::vector<std::string>{Defaut(), "B"}));
  EXPECT_EQ(StoredRaw("Ports", "COM1"), "/dev/null");
}

}  // namespace
}  // namespace corvil::comm
