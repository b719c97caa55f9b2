#include "tools/demo-service/terminal_input.h"

#include <gtest/gtest.h>

namespace corvil::demo {
namespace {

InputEvent K(Key k) {
  InputEvent e;
  e.kind = InputEvent::Kind::Key;
  e.key = k;
  return e;
}

InputEvent C(char32_t ch) {
  InputEvent e;
  e.kind = InputEvent::Kind::Char;
  e.ch = ch;
  return e;
}

InputEvent Id(std::string s) {
  InputEvent e;
  e.kind = InputEvent::Kind::Identification;
  e.identification = std::move(s);
  return e;
}

TEST(TerminalInput, WhatTheTerminalSends) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<InputEvent> events;
  } cases[] = {
      {"ENVOI",
       "\x13"
       "A",
       {K(Key::Envoi)}},
      {"RETOUR",
       "\x13"
       "B",
       {K(Key::Retour)}},
      {"REPETITION",
       "\x13"
       "C",
       {K(Key::Repetition)}},
      {"GUIDE",
       "\x13"
       "D",
       {K(Key::Guide)}},
      {"ANNULATION",
       "\x13"
       "E",
       {K(Key::Annulation)}},
      {"SOMMAIRE",
       "\x13"
       "F",
       {K(Key::Sommaire)}},
      {"CORRECTION",
       "\x13"
       "G",
       {K(Key::Correction)}},
      {"SUITE",
       "\x13"
       "H",
       {K(Key::Suite)}},
      {"CONNEXION/FIN",
       "\x13"
       "I",
       {K(Key::ConnexionFin)}},
      {"other SEP codes",
       "\x13S\x13\x5e"
       "1",
       {C('1')}},
      {"digits and ENVOI",
       "12\x13"
       "A",
       {C('1'), C('2'), K(Key::Envoi)}},
      {"G2 accents",
       "\x19"
       "Be\x19"
       "Aa\x19"
       "Kc\x19"
       "Hi",
       {C(U'é'), C(U'à'), C(U'ç'), C(U'ï')}},
      {"G2 letter without that accent",
       "\x19"
       "Kx",
       {C('x')}},
      {"G2 symbols",
       "\x19#\x19j\x19z\x19"
       "0",
       {C(U'£'), C(U'Œ'), C(U'œ'), C(U'°')}},
      {"identification",
       "\x01"
       "Cv;\x04",
       {Id("Cv;")}},
      {"identification among keys",
       "a\x01Pv2\x04\x13"
       "A",
       {C('a'), Id("Pv2"), K(Key::Envoi)}},
      {"status answers dropped", "\x1b\x3a\x73\x48\x1b\x3a\x75\x61x", {C('x')}},
      {"cursor report dropped", "\x1f\x45\x40y", {C('y')}},
      {"CSI dropped", "\x1b[12;5Hz", {C('z')}},
      {"Return of a text terminal", "\r\n", {K(Key::Envoi)}},
      {"Backspace and Delete", "\x08\x7f", {K(Key::Correction), K(Key::Correction)}},
      {"French set of the 80-column keyboard", "\x0e{\x0f{", {C(U'é'), C('{')}},
      {"a control byte ends a sequence",
       "\x19\x13"
       "A",
       {K(Key::Envoi)}},
      {"an unfinished identification",
       "\x01"
       "Cv\x13"
       "A",
       {K(Key::Envoi)}},
      {"UTF-8 from a telnet client", "\xC3\xA9t\xC3\xA9", {C(U'é'), C('t'), C(U'é')}},
  };
  for (const Case& c : cases) {
    TerminalInput in;
    EXPECT_EQ(in.Feed(c.bytes), c.events) << c.what;
    // The same bytes one at a time give the same events.
    TerminalInput split;
    std::vector<InputEvent> got;
    for (char ch : c.bytes)
      for (const InputEvent& e : split.Feed(std::string_view(&ch, 1))) got.push_back(e);
    EXPECT_EQ(got, c.events) << c.what << " (split)";
  }
}

TEST(TerminalInput, AnOverlongIdentificationIsDropped) {
  TerminalInput in;
  EXPECT_TRUE(in.Feed("\x01" + std::string(100, 'x') + "\x04").empty());
  EXPECT_EQ(in.Feed("\x13"
                    "A"),
            std::vector<InputEvent>{K(Key::Envoi)});
}

TEST(TerminalInput, AnyByteStreamIsSafe) {
  TerminalInput in;
  std::string all;
  for (int i = 0; i < 4096; ++i) all += static_cast<char>((i * 7919) & 0xFF);
  in.Feed(all);
  EXPECT_EQ(in.Feed("\x18\x13"
                    "F"),
            std::vector<InputEvent>{K(Key::Sommaire)});
}

}  // namespace
}  // namespace corvil::demo
