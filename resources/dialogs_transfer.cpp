// The transfer dialogs: progress, the choosers of the file to send and of
// the work directory, the Kermit parameters and the photo reception.
#include "resources/builders.h"
#include "resources/definitions.h"
#include "resources/file_chooser.h"

namespace corvil::res {
namespace {

using namespace build;
namespace pg = ctl::progress;
constexpr uint32_t kValue = style::NoPrefix;

// The hidden default button takes Enter, so that Enter does not cancel.
constexpr Control kReceiveProgress[] = {
    Label("Nom : ", 7, 8, 80, 8),
    Static(pg::Name, nullptr, 90, 8, 83, 8, kValue),
    Label("Taille du fichier :", 7, 22, 80, 8),
    Static(pg::Size, nullptr, 90, 22, 83, 8, kValue),
    Label("Pourcentage reçu :"_ansi, 7, 36, 80, 8),
    Static(pg::Percent, nullptr, 90, 36, 83, 8, kValue),
    Label("Nombre d'octets reçus : "_ansi, 7, 50, 80, 8),
    Static(pg::Bytes, nullptr, 90, 50, 83, 8, kValue),
    Static(pg::Notice, nullptr, 7, 62, 166, 8, kValue),
    Button(cmd::Cancel, "Annuler", 65, 75, 50, 14),
    DefButton(cmd::Ok, nullptr, 0, 0, 1, 1, style::Hidden),
};

constexpr Control kSendProgress[] = {
    Label("Nom : ", 7, 8, 92, 8),
    Static(pg::Name, nullptr, 101, 8, 81, 8, kValue),
    Label("Taille du fichier :", 7, 22, 92, 8),
    Static(pg::Size, nullptr, 101, 22, 81, 8, kValue),
    Label("Pourcentage envoyé :"_ansi, 7, 36, 92, 8),
    Static(pg::Percent, nullptr, 101, 36, 81, 8, kValue),
    Label("Nombre d'octets envoyés : "_ansi, 7, 50, 92, 8),
    Static(pg::Bytes, nullptr, 101, 50, 81, 8, kValue),
    Static(pg::Notice, nullptr, 7, 62, 175, 8, kValue),
    Button(cmd::Cancel, "Annuler", 70, 76, 50, 14),
    DefButton(cmd::Ok, nullptr, 0, 0, 1, 1, style::Hidden),
};

// A directory chooser: the file controls are there but hidden.
constexpr auto kWorkDir =
    Concat(FileChooser({7, 7, 100, 68, "&Type de fichier :", style::Hidden, 108, 66, 58}),
           {
               DefButton(cmd::Ok, "OK", 112, 6, 50, 14),
               Button(cmd::Cancel, "Annuler", 112, 23, 50, 14),
               Button(cmd::Help, "&Aide", 112, 44, 50, 14),
           });

constexpr auto kFileToSend =
    Concat(FileChooser({7, 103, 92, 68, "&Type de fichier :", 0, 205, 86, 62}),
           {
               DefButton(cmd::Ok, "OK", 205, 6, 62, 14),
               Button(cmd::Cancel, "Annuler", 205, 23, 62, 14),
               Button(ctl::filetosend::Parameters, "&Paramètres..."_ansi, 205, 44, 62, 14),
               Button(cmd::Help, "&Aide", 205, 61, 62, 14),
           });

// Ten columns, the send lists above the receive lists. The columns are in
// the order of their titles; each list's identifier is its settings key.
// Widths fit the longest item ("4096", "12-bit") and title word ("contrôle").
constexpr struct {
  int x, width, key;
} kColumns[] = {
    {7, 31, str::KeyKermitSendMaxsize},   {39, 24, str::KeyKermitSendTimeout},
    {64, 24, str::KeyKermitSendMark},     {89, 24, str::KeyKermitSendEol},
    {114, 27, str::KeyKermitSendQuote},   {142, 24, str::KeyKermitSend8bits},
    {167, 24, str::KeyKermitSendRepeat},  {192, 36, str::KeyKermitSendChecksum},
    {229, 24, str::KeyKermitSendPadchar}, {254, 24, str::KeyKermitSendPadcount},
};
constexpr int kReceiveOffset = str::KeyKermitReceiveMaxsize - str::KeyKermitSendMaxsize;

constexpr Control Title(int i, Text text) {
  return Label(text, kColumns[i].x, 5, kColumns[i].width, 18, style::AlignCenter);
}
constexpr Control SendList(int i) {
  return DropList(kColumns[i].key, kColumns[i].x, 36, kColumns[i].width, 90);
}
constexpr Control ReceiveList(int i) {
  return DropList(kColumns[i].key + kReceiveOffset, kColumns[i].x, 64, kColumns[i].width, 90);
}

constexpr Control kKermit[] = {
    Title(0, "Taille paquet"),
    Title(1, "Attente paquet"),
    Title(2, "Début paquet"_ansi),
    Title(3, "Fin de ligne"),
    Title(4, "Préfixe contrôle"_ansi),
    Title(5, "Préfixe 8 bits"_ansi),
    Title(6, "Préfixe répét."_ansi),
    Title(7, "Check- sum"),
    Title(8, "Car. de rempl."),
    Title(9, "Nb. rempl."),
    Label("&Emission :", 7, 26, 80, 8),
    SendList(0),
    SendList(1),
    SendList(2),
    SendList(3),
    SendList(4),
    SendList(5),
    SendList(6),
    SendList(7),
    SendList(8),
    SendList(9),
    Label("&Réception :"_ansi, 7, 54, 80, 8),
    ReceiveList(0),
    ReceiveList(1),
    ReceiveList(2),
    ReceiveList(3),
    ReceiveList(4),
    ReceiveList(5),
    ReceiveList(6),
    ReceiveList(7),
    ReceiveList(8),
    ReceiveList(9),
    DefButton(cmd::Ok, "OK", 119, 93, 50, 14),
    Button(cmd::Cancel, "Annuler", 173, 93, 50, 14),
    Button(cmd::Help, "&Aide", 227, 93, 50, 14),
};

constexpr Control kPhoto[] = {
    Label("Taille reçue :"_ansi, 7, 7, 46, 8),
    Static(ctl::photo::Received, "0", 55, 7, 40, 8, style::AlignRight),
    Label("octets", 98, 7, 30, 8),
    DefButton(cmd::Cancel, "Annuler", 42, 21, 50, 14),
};

}  // namespace

const Dialog kReceiveProgressDialog =
    MakeDialog(dlg::ReceiveProgress, " : Réception de fichier"_ansi, 8, 0, 0, 180, 101, kDialog,
               kReceiveProgress);
const Dialog kSendProgressDialog =
    MakeDialog(dlg::SendProgress, " : Envoi de fichier", 8, 0, 0, 189, 102, kDialog, kSendProgress);
const Dialog kWorkDirDialog =
    MakeDialog(dlg::WorkDir, "Répertoire de travail"_ansi, 8, 20, 20, 168, 135, kDialog, kWorkDir);
const Dialog kFileToSendDialog = MakeDialog(dlg::FileToSend, "Fichier à envoyer"_ansi, 8, 20, 20,
                                            274, 136, kDialog, kFileToSend);
const Dialog kKermitDialog =
    MakeDialog(dlg::KermitParameters, "Paramètres du protocole Kermit"_ansi, 8, 20, 20, 284, 115,
               kDialog, kKermit);
const Dialog kPhotoDialog = MakeDialog(dlg::PhotoReception, "Réception d'une image"_ansi, 8, 0, 0,
                                       135, 41, kDialog, kPhoto);

}  // namespace corvil::res
