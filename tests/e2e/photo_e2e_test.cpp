// Photographs through the real corvil and its JPEG worker, headless, on a
// pseudo-terminal line: pictures in photographic entities and after a bare
// 0xFF 0xD8, painted as corvil-render draws them, with the page going on
// after them; and bad data (garbage, a picture that stops, a worker killed
// in the middle) that end the photograph and leave the page decoding.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/e2e/harness.h"
#include "tests/support/test_photos.h"

namespace corvil::e2e {
namespace {

namespace fs = std::filesystem;

std::string Photo(const std::string& name) { return testing::ReadTestPhoto(name); }

// A data entity (photographic header with its length) holding `payload`.
std::string Entity(const std::string& payload) {
  const size_t n = payload.size();
  std::string e = "\x1b\x70\x23\x40\x7f";
  e += static_cast<char>(0x60 | ((n >> 10) & 0x1F));
  e += static_cast<char>(0x60 | ((n >> 5) & 0x1F));
  e += static_cast<char>(0x40 | (n & 0x1F));
  return e + payload;
}

// Row 2, column 1: photo200 in two data entities, then the end entity; at
// row 18, column 30, grey64 after a bare 0xFF 0xD8; text after each.
std::string PageWithPhotos() {
  const std::string a = Photo("photo200.jpg");
  const std::string b = Photo("grey64.jpg");
  return std::string("\x0c\x1f\x42\x42") + Entity("R" + a.substr(0, 3000)) +
         Entity("R" + a.substr(3000)) + Entity("S") +
         "\x1f\x58\x41"
         "Fin de page" +
         "\x1f\x52\x5f" + b +
         "\x1f\x57\x41"
         "Suite";
}

QRgb GreyAt(const testing::GreyPicture& g, int x, int y) {
  return qRgb(g.At(x, y), g.At(x, y), g.At(x, y));
}

TEST(CorvilPhoto, PicturesArePaintedAsCorvilRenderDrawsThemAndThePageGoesOn) {
  LineRun run("photo");
  ASSERT_TRUE(run.ok());
  run.LineSettings();
  run.Start(std::string(kStartOnDefaultEntry) +
            "wait-text 23 0 \"Suite\" 30\n"
            "wait-idle 10\n"
            "screenshot shot.png\n"
            "dump-page page.txt\n"
            "quit\n");
  const std::string page = PageWithPhotos();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  ASSERT_TRUE(run.line.Send(page));
  const Outcome o = run.Wait(60);
  const std::string log = run.Log();
  ASSERT_EQ(o.status, 0) << log;
  EXPECT_NE(run.Read("page.txt").find("Fin de page"), std::string::npos);
  size_t starts = 0;
  for (size_t at = 0; (at = log.find("photo end", at)) != std::string::npos; ++at) ++starts;
  EXPECT_EQ(starts, 2u) << log;

  WriteAll(run.dir / "page.vdt", page);
  ASSERT_EQ(RunProgram({std::string(CORVIL_RUN_DIR) + "/corvil-render", "--png",
                        (run.dir / "render.png").string(), (run.dir / "page.vdt").string()}),
            0);
  auto picture = [&](const char* name) {
    return QImage(QString::fromStdString((run.dir / name).string()))
        .convertToFormat(QImage::Format_RGB32);
  };
  const QImage shot = picture("shot.png"), render = picture("render.png");
  ASSERT_EQ(shot.size(), QSize(320, 250));
  EXPECT_EQ(shot, render);
  // The pictures' pixels are the decoded greys, at their cells.
  const testing::GreyPicture a = testing::ReadTestPgm("photo200.pgm"),
                             b = testing::ReadTestPgm("grey64.pgm");
  for (int y = 0; y < 150; y += 7)
    for (int x = 0; x < 200; x += 9)
      ASSERT_EQ(shot.pixel(8 + x, 20 + y), GreyAt(a, x, y)) << x << "," << y;
  for (int y = 0; y < 40; y += 3)
    for (int x = 0; x < 64; x += 5)
      ASSERT_EQ(shot.pixel(240 + x, 180 + y), GreyAt(b, x, y)) << x << "," << y;
}

// A replayed page file: the worker pulls the photographs' bytes from the
// file, and the replay goes on after each.
TEST(CorvilPhoto, AReplayedPageShowsItsPictures) {
  LineRun run("photo-replay");
  ASSERT_TRUE(run.ok());
  run.LineSettings();
  WriteAll(run.dir / "page.vdt", PageWithPhotos());
  run.Start(std::string(kStartOnDefaultEntry) +
            "command 113\n"
            "file-dialog \"" +
            (run.dir / "page.vdt").string() +
            "\"\n"
            "wait-text 23 0 \"Suite\" 30\n"
            "wait 1\n"
            "screenshot shot.png\n"
            "command 113\n"
            "file-dialog cancel\n"
            "quit\n");
  const Outcome o = run.Wait(60);
  const std::string log = run.Log();
  ASSERT_EQ(o.status, 0) << log;
  ASSERT_EQ(RunProgram({std::string(CORVIL_RUN_DIR) + "/corvil-render", "--png",
                        (run.dir / "render.png").string(), (run.dir / "page.vdt").string()}),
            0);
  auto picture = [&](const char* name) {
    return QImage(QString::fromStdString((run.dir / name).string()))
        .convertToFormat(QImage::Format_RGB32);
  };
  EXPECT_EQ(picture("shot.png"), picture("render.png"));
}

// Quitting while the worker waits for the rest of its picture: corvil tells
// it to stop and ends normally.
TEST(CorvilPhoto, QuittingDuringAPhotographEndsNormally) {
  LineRun run("photo-quit");
  ASSERT_TRUE(run.ok());
  run.LineSettings();
  run.Start(std::string(kStartOnDefaultEntry) +
            "wait-text 1 0 \"Photo\" 30\n"
            "wait 1\n"
            "quit\n");
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const std::string jpeg = Photo("photo320.jpg");
  ASSERT_TRUE(
      run.line.Send("\x0c\x1f\x41\x41Photo\x1f\x42\x41\xff\xd8" + jpeg.substr(2, jpeg.size() / 3)));
  const Outcome o = run.Wait(20);
  EXPECT_EQ(o.status, 0) << run.Log();
  EXPECT_NE(run.Log().find("photo placed"), std::string::npos);
}

TEST(CorvilPhoto, BadDataEndThePhotographAndThePageGoesOn) {
  LineRun run("photo-bad");
  ASSERT_TRUE(run.ok());
  run.LineSettings();
  run.Start(std::string(kStartOnDefaultEntry) +
            "wait-text 1 0 \"Un\" 30\n"
            "wait-text 2 0 \"Deux\" 30\n"
            "dump-page deux.txt\n"
            "wait-text 3 0 \"Trois\" 30\n"
            "wait-idle 10\n"
            "dump-page page.txt\n"
            "quit\n");
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const std::string jpeg = Photo("photo320.jpg");
  // Garbage after the start: the worker gives up, what follows is the page's.
  std::string garbage;
  uint32_t x = 7;
  for (int i = 0; i < 600; ++i) {
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
    garbage += static_cast<char>(0x20 | (x & 0x5F));  // no control bytes
  }
  ASSERT_TRUE(run.line.Send("\x0c\xff\xd8" + garbage + "\x0c\x1f\x41\x41Un"));
  // A picture that stops: after its silence the page goes on.
  ASSERT_TRUE(run.line.Send("\x1f\x45\x41\xff\xd8" + jpeg.substr(2, jpeg.size() / 3)));
  std::this_thread::sleep_for(std::chrono::milliseconds(3500));
  ASSERT_TRUE(
      run.line.Send("\x1f\x42\x41"
                    "Deux"));
  // A worker killed in the middle of its picture.
  ASSERT_TRUE(run.line.Send("\x1f\x45\x41\xff\xd8" + jpeg.substr(2, jpeg.size() / 3)));
  std::vector<pid_t> workers;
  for (int i = 0; i < 200 && workers.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    workers = run.Children("cviljpeg");
  }
  ASSERT_EQ(workers.size(), 1u);
  kill(workers[0], SIGKILL);
  // What the worker had not taken is the page's again: cleared by the next page.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  ASSERT_TRUE(
      run.line.Send("\x0c\x1f\x43\x41"
                    "Trois"));
  const Outcome o = run.Wait(60);
  const std::string log = run.Log();
  ASSERT_EQ(o.status, 0) << log;
  // Each time the page went on where the picture's data ended.
  EXPECT_EQ(run.Read("deux.txt").substr(0, 9), "\nUn\nDeux\n") << run.Read("deux.txt");
  EXPECT_NE(run.Read("page.txt").find("\n\n\nTrois"), std::string::npos) << run.Read("page.txt");
  EXPECT_NE(log.find("photo end"), std::string::npos);
}

}  // namespace
}  // namespace corvil::e2e
