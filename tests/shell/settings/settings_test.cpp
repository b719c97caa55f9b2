// Settings access by string number, the key table's defaults and
// corrections, and the start-up reading.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <set>

#include "common/charset.h"
#include "resources/ids.h"
#include "shell/settings/key_access.h"
#include "shell/settings/key_table.h"
#include "shell/settings/printer_entry.h"
#include "shell/settings/profile.h"
#include "shell/settings/startup_settings.h"
#include "tests/shell/settings/key_names.h"

namespace corvil::settings {
namespace {
namespace fs = std::filesystem;

const std::string kDefaut =
    "D\xE9"
    "faut";

class SettingsFile : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(CORVIL_TEST_TMP) / "settings" /
           testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    file_ = dir_ / "CORVIL.INI";
    UseStringSource(&names_);
  }
  void TearDown() override { UseStringSource(nullptr); }

  void Put(const std::string& cp1252) {
    std::ofstream(file_, std::ios::binary) << charset::Cp1252ToUtf8(cp1252);
  }
  std::string Get() const {
    std::ifstream in(file_, std::ios::binary);
    return charset::Utf8ToCp1252(
        std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  }
  std::optional<std::string> Stored(std::string_view section, int key) const {
    const std::string none = "\x01";
    std::string v = profile::ReadText(section, names_.Text(key), none, 256, file_);
    return v == none ? std::nullopt : std::optional(v);
  }

  TableSource names_{testing_names::KeyNames()};
  fs::path dir_, file_;
};

TEST_F(SettingsFile, KeysAreNamedByTheirStringNumber) {
  Put("[" + kDefaut +
      "]\nFONTSIZE=2\nPhoneNumber=3615\nVXPosKeyboard=70000\n"
      "VYPosKeyboard=-70000\n");
  EXPECT_EQ(ReadIntKey(kDefaut, str::KeyFontSize, 1, file_), 2);
  EXPECT_EQ(ReadStringKey("d\xC9"
                          "FAUT",
                          str::KeyPhoneNumber, "", 3, file_),
            "36");
  EXPECT_EQ(ReadIntKey(kDefaut, str::KeyVXPosKeyboard, 0, file_), 32767);
  EXPECT_EQ(ReadIntKey(kDefaut, str::KeyVYPosKeyboard, 0, file_), -32768);

  ASSERT_TRUE(WriteIntKey(kDefaut, str::KeyMacroLevel, -3, file_));
  ASSERT_TRUE(WriteStringKey(kDefaut, str::KeyPhoneNumber, std::nullopt, file_));
  ASSERT_TRUE(WriteFlagKey(kDefaut, str::KeySoundEffects, true, file_));
  EXPECT_EQ(Get(), "[" + kDefaut +
                       "]\nFONTSIZE=2\nVXPosKeyboard=70000\n"
                       "VYPosKeyboard=-70000\nMacroLevel=-3\nSoundEffects=1\n");
  EXPECT_TRUE(ReadFlagKey(kDefaut, str::KeySoundEffects, file_));
  ASSERT_TRUE(WriteFlagKey(kDefaut, str::KeySoundEffects, false, file_));
  EXPECT_FALSE(Stored(kDefaut, str::KeySoundEffects));

  ASSERT_TRUE(WriteStringKey("Serveur", str::KeyPort, "COM2:9600,n,8,1", file_));
  // The port table is program-wide, not a server of the directory.
  ASSERT_TRUE(profile::WriteText("ports", "COM1", "/dev/ttyUSB0", file_));
  EXPECT_EQ(ListSections(file_), (std::vector<std::string>{kDefaut, "Serveur"}));
  ASSERT_TRUE(RemoveSection("SERVEUR", file_));
  EXPECT_EQ(ListSections(file_), std::vector<std::string>{kDefaut});
}

TEST_F(SettingsFile, AKeyWithoutANameIsNeitherReadNorWritten) {
  names_.Set(str::KeyFontSize, "");
  Put("[" + kDefaut + "]\n=5\n");
  EXPECT_EQ(ReadIntKey(kDefaut, str::KeyFontSize, 1, file_), 1);
  EXPECT_EQ(ReadStringKey(kDefaut, str::KeyFontSize, "abc", 3, file_), "ab");
  EXPECT_FALSE(WriteIntKey(kDefaut, str::KeyFontSize, 2, file_));
  UseStringSource(nullptr);
  EXPECT_EQ(DefaultSection(), "");
  EXPECT_FALSE(WriteStringKey("A", str::KeyPort, "COM1", file_));
}

TEST(KeyTable, EveryKeyHasANameAndOneEntry) {
  const auto names = testing_names::KeyNames();
  std::set<int> seen;
  for (const KeySpec& spec : KeyTable()) {
    EXPECT_TRUE(names.count(spec.id)) << spec.id;
    EXPECT_TRUE(seen.insert(spec.id).second) << spec.id;
    EXPECT_EQ(spec.kind == Kind::Text, spec.size > 0) << spec.id;
  }
  EXPECT_EQ(FindKey(str::KeyPcFaceName)->text, std::string("Terminal"));
  EXPECT_EQ(FindKey(str::KeyAnsiFaceName)->text, std::string("Courier New"));
  EXPECT_EQ(FindKey(str::KeyFontSize)->scope, Scope::Default);
  EXPECT_EQ(FindKey(str::KeyModeScreen)->scope, Scope::Server);
  EXPECT_EQ(FindKey(999), nullptr);
}

struct SettingCase {
  int key;
  std::optional<std::string> stored;  // none: the key is missing
  int16_t value;
  std::optional<std::string> after;  // what the file holds afterwards
};

void PrintTo(const SettingCase& c, std::ostream* os) {
  *os << c.key << "=" << c.stored.value_or("(missing)");
}

class SettingRead : public SettingsFile, public testing::WithParamInterface<SettingCase> {};

TEST_P(SettingRead, DefaultsCorrectionsAndWriteBack) {
  const SettingCase& c = GetParam();
  std::string text = "[" + kDefaut + "]\n";
  if (c.stored) text += names_.Text(c.key) + "=" + *c.stored + "\n";
  Put(text);
  EXPECT_EQ(ReadSetting(c.key, kDefaut, file_), c.value) << c.key << " " << c.stored.value_or("-");
  EXPECT_EQ(Stored(kDefaut, c.key), c.after) << c.key << " " << c.stored.value_or("-");
}

using std::nullopt;
INSTANTIATE_TEST_SUITE_P(
    Settings, SettingRead,
    testing::Values(
        // FontSize: 0 or missing becomes 1, written back; any other value stays.
        SettingCase{str::KeyFontSize, nullopt, 1, "1"}, SettingCase{str::KeyFontSize, "0", 1, "1"},
        SettingCase{str::KeyFontSize, "abc", 1, "1"}, SettingCase{str::KeyFontSize, "2", 2, "2"},
        SettingCase{str::KeyFontSize, "7", 7, "7"},
        // ModeScreen: outside 140-143 becomes 140, written back.
        SettingCase{str::KeyModeScreen, nullopt, 140, "140"},
        SettingCase{str::KeyModeScreen, "143", 143, "143"},
        SettingCase{str::KeyModeScreen, "139", 140, "140"},
        SettingCase{str::KeyModeScreen, "150", 140, "140"},
        // ModemType: older numbers mapped, anything else 502, written back.
        SettingCase{str::KeyModemType, nullopt, 502, "502"},
        SettingCase{str::KeyModemType, "501", 501, "501"},
        SettingCase{str::KeyModemType, "504", 504, "504"},
        SettingCase{str::KeyModemType, "117", 503, "503"},
        SettingCase{str::KeyModemType, "118", 504, "504"},
        SettingCase{str::KeyModemType, "119", 501, "501"},
        SettingCase{str::KeyModemType, "500", 502, "502"},
        SettingCase{str::KeyModemType, "Hayes", 502, "502"},
        // Décroche and Raccroche: outside 3-20 written back as 11 and 7.
        SettingCase{str::KeyDecroche, nullopt, 11, "11"},
        SettingCase{str::KeyDecroche, "3", 3, "3"}, SettingCase{str::KeyDecroche, "20", 20, "20"},
        SettingCase{str::KeyDecroche, "2", 11, "11"}, SettingCase{str::KeyDecroche, "21", 11, "11"},
        SettingCase{str::KeyRaccroche, nullopt, 7, "7"},
        SettingCase{str::KeyRaccroche, "25", 7, "7"},
        // Corrected in memory only.
        SettingCase{str::KeyHayesEndChar, nullopt, 13, nullopt},
        SettingCase{str::KeyHayesEndChar, "0", 13, "0"},
        SettingCase{str::KeyHayesEndChar, "10", 10, "10"},
        SettingCase{str::KeyHayesWaitInit1, "5", 10, "5"},
        SettingCase{str::KeyHayesWaitInit1, "25", 25, "25"},
        // Plain defaults.
        SettingCase{str::KeyProtocol, nullopt, cmd::ProtoDax, nullopt},
        SettingCase{str::KeyProtocol, "325", cmd::ProtoZModem, "325"},
        SettingCase{str::KeyIteSort, nullopt, 1, nullopt},
        // The extended emulation: absent is off, and nothing is written.
        SettingCase{str::KeyExtendedTerminal, nullopt, 0, nullopt},
        SettingCase{str::KeyExtendedTerminal, "1", 1, "1"},
        SettingCase{str::KeyPcFontWeight, nullopt, 400, nullopt},
        SettingCase{str::KeyAnsiFontHeight, nullopt, 12, nullopt},
        SettingCase{str::KeyUXPosKeyboard, nullopt, kNoPosition, nullopt},
        SettingCase{str::KeyUXPosKeyboard, "30000", 30000, "30000"},
        SettingCase{str::KeyKermitSendMaxsize, nullopt, 80, nullopt},
        SettingCase{str::KeyKermitReceiveTimeout, nullopt, 30, nullopt},
        SettingCase{str::KeyGrayScreen, "1", 1, "1"},
        SettingCase{str::KeyGrayScreen, nullopt, 0, nullopt}));

TEST_F(SettingsFile, AFileWithoutTheDefaultSectionStartsWithDefaultsAndWritesThemBack) {
  Put("; my servers\n[Teletel]\nPort=COM2:1200,e,7,1\n");
  const StartupSettings s = ReadStartupSettings(kDefaut, file_);
  EXPECT_EQ(s.font_size, 1);
  EXPECT_EQ(s.server.mode, mode::Videotex40);
  EXPECT_EQ(s.server.modem_type, modem::Minitel1);
  EXPECT_EQ(s.server.protocol, cmd::ProtoDax);
  EXPECT_EQ(s.server.call_server, 0);
  EXPECT_EQ(s.decroche, 11);
  EXPECT_EQ(s.raccroche, 7);
  const std::string here = charset::Utf8ToCp1252(fs::current_path().string());
  EXPECT_EQ(s.work_dir, here);
  EXPECT_EQ(s.ite_work_dir, here + "/");
  // Written back in the order of the reading, in a new default section.
  EXPECT_EQ(Get(), "; my servers\n[Teletel]\nPort=COM2:1200,e,7,1\n\n[" + kDefaut +
                       "]\nFontSize=1\nWorkDir=" + here +
                       "\nModeScreen=140\nModemType=502\nD\xE9"
                       "croche=11\nRaccroche=7\n");
}

TEST_F(SettingsFile, ServerKeysComeFromTheCurrentSection) {
  Put("[" + kDefaut +
      "]\nFontSize=2\nModemType=504\nHayesInit1=ATZ\n"
      "[Serveur]\nModeScreen=142\nModemType=118\nHayesInit1=AT&F\nHayesInit3=ATE0\n"
      "HayesInit4=ATX4\nHayesNumero=ATDT\nHayesEndChar=0\nHayesWaitInit1=3\n"
      "PhoneNumber=3615\nMacroLevel=2\nExecMacro=4\nCallServer=1\nProtocol=319\nExtendedTerminal="
      "1\n");
  const StartupSettings s = ReadStartupSettings("serveur", file_);
  EXPECT_EQ(s.font_size, 2);
  const ServerSettings& v = s.server;
  EXPECT_EQ(v.mode, mode::Unix);
  EXPECT_EQ(v.modem_type, modem::Hayes);
  EXPECT_EQ(v.hayes_init, (std::array<std::string, 3>{"AT&F", "", "ATE0"}));
  EXPECT_EQ(v.hayes_numero, "ATDT");
  EXPECT_EQ(v.hayes_end_char, 13);
  EXPECT_EQ(v.hayes_wait_init1, 10);
  EXPECT_EQ(v.phone_number, "3615");
  EXPECT_EQ(v.macro_level, 2);
  EXPECT_EQ(v.exec_macro, 4);
  EXPECT_EQ(v.call_server, 1);
  EXPECT_EQ(v.protocol, cmd::ProtoKermit);
  EXPECT_TRUE(v.extended_terminal);
  EXPECT_EQ(v.text_send.line_reply, "{CR}");  // the default of mode 142
  EXPECT_EQ(Stored("Serveur", str::KeyModemType), "504");
  EXPECT_EQ(Stored(kDefaut, str::KeyModemType), "504");
  EXPECT_FALSE(Stored(kDefaut, str::KeyModeScreen));
}

TEST_F(SettingsFile, HayesKeysAreReadOnlyForAHayesModem) {
  Put("[" + kDefaut + "]\nModemType=503\nHayesInit1=ATZ\nHayesNumero=ATDT\nHayesEndChar=10\n");
  const ServerSettings v = ReadServerSettings(kDefaut, file_);
  EXPECT_EQ(v.modem_type, modem::Minitel2);
  EXPECT_EQ(v.hayes_init[0], "");
  EXPECT_EQ(v.hayes_numero, "");
  EXPECT_EQ(v.hayes_end_char, 13);
}

TEST_F(SettingsFile, WorkDirectoryIsCompletedAndWrittenBack) {
  const fs::path work = dir_ / "work";
  fs::create_directory(work);
  const std::string path = charset::Utf8ToCp1252(work.string());
  Put("[" + kDefaut + "]\nWorkDir=" + path + "//\n");
  StartupSettings s = ReadStartupSettings(kDefaut, file_);
  EXPECT_EQ(s.work_dir, path);
  EXPECT_EQ(s.ite_work_dir, path + "/");
  EXPECT_EQ(Stored(kDefaut, str::KeyWorkDir), path);

  Put("[" + kDefaut + "]\nWorkDir=" + path + "/absent\nITEWorkDir=/tmp\n");
  s = ReadStartupSettings(kDefaut, file_);
  const std::string here = charset::Utf8ToCp1252(fs::current_path().string());
  EXPECT_EQ(s.work_dir, here);
  EXPECT_EQ(s.ite_work_dir, "/tmp/");
  EXPECT_EQ(Stored(kDefaut, str::KeyWorkDir), here);
  EXPECT_EQ(Stored(kDefaut, str::KeyIteWorkDir), "/tmp");  // completed in memory only

  EXPECT_EQ(CompleteWorkDir("/", "/home"), "/");
  EXPECT_EQ(CompleteWorkDir("", "/home"), "/home");
}

// A folder whose name Windows-1252 cannot spell is read and kept as the file
// system names it: its lines are left as they were, byte for byte (the
// start-up adds the keys it writes back after them).
TEST_F(SettingsFile, AWorkDirectoryOutsideWindows1252IsKeptAsItIs) {
  const fs::path work = dir_ / "\xD0\xBA\xD0\xB0\xD1\x82\xD0\xB0\xD0\xBB\xD0\xBE\xD0\xB3";
  fs::create_directory(work);
  const std::string text = "[" + charset::Cp1252ToUtf8(kDefaut) +
                           "]\nFontSize=1\nWorkDir=" + work.string() +
                           "\nITEWorkDir=" + work.string() + "/ite/\n";
  std::ofstream(file_, std::ios::binary) << text;
  const StartupSettings s = ReadStartupSettings(kDefaut, file_);
  EXPECT_EQ(s.work_dir, work.string());
  EXPECT_EQ(s.ite_work_dir, work.string() + "/ite/");
  std::ifstream in(file_, std::ios::binary);
  const std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(after.substr(0, text.size()), text);
  // Written into a Windows-1252 file, which then becomes UTF-8 whole.
  std::ofstream(file_, std::ios::binary) << "[D\xE9"
                                            "faut]\nWorkDir=/tmp\n";
  ASSERT_TRUE(WritePathKey(kDefaut, str::KeyWorkDir, work.string(), file_));
  EXPECT_EQ(ReadPathKey(kDefaut, str::KeyWorkDir, file_), work.string());
  EXPECT_EQ(Get(),
            "[D\xE9"
            "faut]\nWorkDir=" +
                charset::Utf8ToCp1252(work.string()) + "\n");
}

TEST_F(SettingsFile, JpegSendAndTheMenuSettingsOfTheStart) {
  Put("[" + kDefaut + "]\nJPEGSEND=3\nGrayScreen=1\nFunctionKey=1\n[S]\nSoundEffects=1\n");
  EXPECT_EQ(ReadJpegSend(file_), 3);
  StartupCommands c = ReadStartupCommands("S", file_);
  EXPECT_FALSE(c.sound_effects);  // a program-wide key: only the default section counts
  EXPECT_TRUE(c.gray_screen);
  EXPECT_FALSE(c.function_key);  // a server key
  c = ReadStartupCommands(kDefaut, file_);
  EXPECT_TRUE(c.function_key);
  fs::remove(file_);
  EXPECT_EQ(ReadJpegSend(file_), 0);
}

struct PositionCase {
  int x, y;
  bool usable;
};

void PrintTo(const PositionCase& c, std::ostream* os) { *os << c.x << "," << c.y; }

class WindowPosition : public testing::TestWithParam<PositionCase> {};

// A 200 x 100 window on a 1024 x 768 screen.
TEST_P(WindowPosition, UsedOnlyWhenTheWindowStaysReachable) {
  const PositionCase& c = GetParam();
  EXPECT_EQ(PositionUsable(c.x, c.y, 200, 100, 1024, 768), c.usable) << c.x << "," << c.y;
}

INSTANTIATE_TEST_SUITE_P(Settings, WindowPosition,
                         testing::Values(PositionCase{10, 10, true}, PositionCase{1004, 748, true},
                                         PositionCase{1005, 10, false},
                                         PositionCase{10, 749, false}, PositionCase{-100, 10, true},
                                         PositionCase{-101, 10, false}, PositionCase{10, -60, true},
                                         PositionCase{10, -61, false},
                                         PositionCase{30000, 10, false},
                                         PositionCase{kNoPosition, kNoPosition, false}));

struct PrinterCase {
  const char* device;
  std::optional<PrinterEntry> entry;
};

void PrintTo(const PrinterCase& c, std::ostream* os) { *os << '"' << c.device << '"'; }

class PrinterDevice : public testing::TestWithParam<PrinterCase> {};

TEST_P(PrinterDevice, NameDriverAndPort) {
  EXPECT_EQ(ParsePrinterDevice(GetParam().device), GetParam().entry) << GetParam().device;
}

INSTANTIATE_TEST_SUITE_P(
    Settings, PrinterDevice,
    testing::Values(PrinterCase{"Laser,PSCRIPT,LPT1:", PrinterEntry{"Laser", "PSCRIPT", "LPT1:"}},
                    PrinterCase{"HP LaserJet 4 , HPPCL , LPT1:",
                                PrinterEntry{"HP LaserJet 4", "HPPCL", "LPT1:"}},
                    PrinterCase{"a,b,c,d", PrinterEntry{"a", "b", "c"}},
                    PrinterCase{"Laser,PSCRIPT", nullopt}, PrinterCase{"Laser,,LPT1:", nullopt},
                    PrinterCase{"", nullopt}));

TEST_F(SettingsFile, PrinterComesFromWinIni) {
  const fs::path win = dir_ / "WIN.INI";
  std::ofstream(win) << "[Windows]\r\nDevice=Laser,PSCRIPT,LPT1:\r\n";
  EXPECT_EQ(ReadPrinterEntry(win), (PrinterEntry{"Laser", "PSCRIPT", "LPT1:"}));
  EXPECT_EQ(ReadPrinterEntry(dir_ / "NONE.INI"), nullopt);
}

}  // namespace
}  // namespace corvil::settings
