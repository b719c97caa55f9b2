#include "comm/port_text.h"

#include <gtest/gtest.h>

namespace corvil::comm {
namespace {

using platform::Parity;

TEST(PortText, FieldsReadFromTheFourthCharacter) {
  struct Case {
    const char* text;
    int fields;
    unsigned port;
    uint32_t speed;
    char parity;
    unsigned bits;
  } cases[] = {
      {"COM2:9600,n,8,1", 4, 2, 9600, 'n', 8},
      {"COM1:1200,E,7,1", 4, 1, 1200, 'E', 7},
      {"com3:75,e,7", 4, 3, 75, 'e', 7},
      {"COM1:", 1, 1, 1200, 'E', 7},  // what is missing keeps 1200,E,7
      {"COM4:2400", 2, 4, 2400, 'E', 7},
      {"COM2:9600,x,6,1", 4, 2, 9600, 'x', 6},
      {"XYZ7:300,o,8,1", 4, 7, 300, 'o', 8},  // the first three characters are skipped
      {"COM", 0, 0, 1200, 'E', 7},
      {"COMX:9600,n,8,1", 0, 0, 1200, 'E', 7},
      {"COM1:99999999999,n,8", 4, 1, UINT32_MAX, 'n', 8},
  };
  for (const Case& c : cases) {
    const PortText t = ParsePortText(c.text);
    EXPECT_EQ(t.fields, c.fields) << c.text;
    EXPECT_EQ(t.port, c.port) << c.text;
    EXPECT_EQ(t.speed, c.speed) << c.text;
    EXPECT_EQ(t.parity, c.parity) << c.text;
    EXPECT_EQ(t.data_bits, c.bits) << c.text;
  }
}

TEST(PortText, LinePlannedFromTheStoredText) {
  struct Case {
    int port;
    const char* text;
    const char* device_text;
    uint32_t rate;
    bool makes_line;
    Parity parity;
    int bits;
  } cases[] = {
      // 75 and 38400 or more are built as 1200 and set afterwards.
      {3, "COM3:75,e,7,1", "COM3:1200,e,7", 75, true, Parity::Even, 7},
      {1, "COM1:57600,n,8,1", "COM1:1200,n,8", 57600, true, Parity::None, 8},
      {1, "COM1:256000,n,8,1", "COM1:1200,n,8", 256000, true, Parity::None, 8},
      // A speed that is not in the table is built as stored and set as 1200.
      {1, "COM1:14400,o,8,1", "COM1:14400,o,8", 1200, true, Parity::Odd, 8},
      {1, "COM1:115200,n,8,1", "COM1:1200,n,8", 1200, true, Parity::None, 8},
      // The port that opened names the device, whatever the text says.
      {2, "COM5:9600,N,8,1", "COM2:9600,N,8", 9600, true, Parity::None, 8},
      // Parameters that make no line.
      {1, "COM1:1200,m,7,1", "COM1:1200,m,7", 1200, false, Parity::Even, 7},
      {1, "COM1:1200,e,6,1", "COM1:1200,e,6", 1200, false, Parity::Even, 7},
  };
  for (const Case& c : cases) {
    const LinePlan p = PlanLine(c.port, c.text);
    EXPECT_EQ(p.device_text, c.device_text) << c.text;
    EXPECT_EQ(p.rate, c.rate) << c.text;
    EXPECT_TRUE(p.write_back.empty()) << c.text;
    ASSERT_EQ(p.line.has_value(), c.makes_line) << c.text;
    if (!p.line) continue;
    EXPECT_EQ(p.line->baud, c.rate) << c.text;
    EXPECT_EQ(p.line->parity, c.parity) << c.text;
    EXPECT_EQ(p.line->dataBits, c.bits) << c.text;
    EXPECT_EQ(p.line->stopBits, 1) << c.text;
  }
}

TEST(PortText, NoStoredTextGetsTheDefaultParametersWrittenBack) {
  const LinePlan p = PlanLine(3, "");
  EXPECT_EQ(p.device_text, "COM3:1200,E,7,1");
  EXPECT_EQ(p.write_back, "COM3:1200,E,7,1");
  ASSERT_TRUE(p.line);
  EXPECT_EQ(p.line->baud, 1200u);
  EXPECT_EQ(p.line->parity, Parity::Even);
  EXPECT_EQ(p.line->dataBits, 7);
}

TEST(PortText, SpeedTableInTheDirectoryOrder) {
  const char* texts[] = {"75",    "300",   "1200",  "2400",  "4800",   "9600",
                         "19200", "38400", "56000", "57600", "128000", "256000"};
  ASSERT_EQ(SpeedTable().size(), std::size(texts));
  for (size_t i = 0; i < std::size(texts); ++i) {
    EXPECT_STREQ(SpeedTable()[i].text, texts[i]);
    EXPECT_EQ(FindSpeedText(texts[i]), static_cast<int>(i));
    EXPECT_EQ(FindSpeedRate(SpeedRate(static_cast<int>(i))), static_cast<int>(i));
  }
  // The three rates above 16 bits are stored as codes.
  EXPECT_EQ(SpeedTable()[8].stored, 0xFF1Fu);
  EXPECT_EQ(SpeedTable()[10].stored, 0xFF23u);
  EXPECT_EQ(SpeedTable()[11].stored, 0xFF27u);
  EXPECT_EQ(SpeedRate(8), 56000u);
  EXPECT_EQ(FindSpeedText("115200"), -1);
  EXPECT_EQ(FindSpeedRate(110), -1);
  EXPECT_EQ(SpeedRate(12), 0u);
  EXPECT_EQ(SpeedRate(-1), 0u);
}

TEST(PortText, SavedAsTheDirectoryWritesIt) {
  EXPECT_EQ(FormatPortText(2, "9600", Parity::None, 8), "COM2:9600,n,8,1");
  EXPECT_EQ(FormatPortText(1, "1200", Parity::Even, 7), "COM1:1200,e,7,1");
  EXPECT_EQ(FormatPortText(12, "300", Parity::Odd, 7), "COM12:300,o,7,1");
  for (const char letter : {'n', 'N', 'o', 'O', 'e', 'E'})
    EXPECT_EQ(ParityLetter(*ParityOfLetter(letter)), std::tolower(letter)) << letter;
  EXPECT_FALSE(ParityOfLetter('s'));
}

}  // namespace
}  // namespace corvil::comm
