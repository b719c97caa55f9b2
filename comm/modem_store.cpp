#include "comm/modem_store.h"

namespace corvil::comm {
namespace {

constexpr int kInitKeys[5] = {str::KeyHayesInit1, str::KeyHayesInit2, str::KeyHayesInit3,
                              str::KeyHayesInit4, str::KeyHayesInit5};

void WriteTextOrRemove(ModemSettingsStore& store, std::string_view section, int key,
                       std::string_view text, size_t max) {
  if (text.empty())
    store.WriteString(section, key, std::nullopt);
  else
    store.WriteString(section, key, text.substr(0, max));
}

}  // namespace

void LoadEntryModem(ModemSettingsStore& store, std::string_view section, ModemSettings& s) {
  const int stored = store.ReadInt(section, str::KeyModemType, modem::Minitel1);
  s.type = CorrectModemType(stored);
  if (s.type != stored) store.WriteInt(section, str::KeyModemType, s.type);

  if (s.type == modem::Hayes) {
    for (size_t i = 0; i < s.init.size(); ++i)
      s.init[i] = store.ReadString(section, kInitKeys[i], "", kHayesTextMax + 1);
    s.prefix = store.ReadString(section, str::KeyHayesNumero, "", kHayesTextMax + 1);
    s.end_char = NormalizeEndChar(store.ReadInt(section, str::KeyHayesEndChar, kDefaultEndChar));
    s.wait_init1 =
        NormalizeWaitInit1(store.ReadInt(section, str::KeyHayesWaitInit1, kMinWaitInit1));
  }
  s.phone_number = store.ReadString(section, str::KeyPhoneNumber, "", kPhoneNumberMax + 1);
  s.call_server = store.ReadInt(section, str::KeyCallServer, 0) != 0;
}

void LoadPulseLengths(ModemSettingsStore& store, std::string_view default_section,
                      ModemSettings& s) {
  const struct {
    int key;
    int def;
    int* value;
  } lengths[] = {{str::KeyRaccroche, kDefaultHangUpLength, &s.hangup_length},
                 {str::KeyDecroche, kDefaultPickUpLength, &s.pickup_length}};
  for (const auto& l : lengths) {
    const int stored = store.ReadInt(default_section, l.key, l.def);
    *l.value = ValidPulseLength(stored, l.def);
    if (*l.value != stored) store.WriteInt(default_section, l.key, *l.value);
  }
}

void SaveEntryModem(ModemSettingsStore& store, std::string_view section,
                    std::string_view default_section, const ModemSettings& s) {
  store.WriteInt(section, str::KeyModemType, s.type);
  if (s.call_server)
    store.WriteString(section, str::KeyCallServer, "1");
  else
    store.WriteString(section, str::KeyCallServer, std::nullopt);
  if (s.type != modem::Direct)
    WriteTextOrRemove(store, section, str::KeyPhoneNumber, s.phone_number, kPhoneNumberMax);

  if (s.type == modem::Hayes) {
    for (size_t i = 0; i < s.init.size(); ++i)
      WriteTextOrRemove(store, section, kInitKeys[i], s.init[i], kHayesTextMax);
    WriteTextOrRemove(store, section, str::KeyHayesNumero, s.prefix, kHayesTextMax);
    store.WriteInt(section, str::KeyHayesEndChar, NormalizeEndChar(s.end_char));
    store.WriteInt(section, str::KeyHayesWaitInit1, NormalizeWaitInit1(s.wait_init1));
    return;
  }
  for (int key : kInitKeys) store.WriteString(section, key, std::nullopt);
  for (int key : {str::KeyHayesNumero, str::KeyHayesEndChar, str::KeyHayesWaitInit1})
    store.WriteString(section, key, std::nullopt);
  if (s.type == modem::Minitel1) {
    store.WriteInt(default_section, str::KeyRaccroche,
                   ValidPulseLength(s.hangup_length, kDefaultHangUpLength));
    store.WriteInt(default_section, str::KeyDecroche,
                   ValidPulseLength(s.pickup_length, kDefaultPickUpLength));
  }
}

}  // namespace corvil::comm
