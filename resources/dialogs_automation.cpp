// Capture, page recording, replay and text sending.
#include "resources/builders.h"
#include "resources/definitions.h"
#include "resources/file_chooser.h"

namespace corvil::res {
namespace {

using namespace build;
namespace rp = ctl::recordpages;

// The save chooser with the boxes of the keys that record a page.
constexpr auto kRecordPages =
    Concat(FileChooser({7, 103, 92, 68, "Enregistrer sous le &format:", 0, 201, 84, 55}),
           {
               DefButton(cmd::Ok, "OK", 201, 6, 50, 14),
               Button(cmd::Cancel, "Annuler", 201, 23, 50, 14),
               Button(cmd::Help, "&Aide", 201, 44, 50, 14),
               GroupBox(ctl::None, "&Enregistrer sur", 257, 6, 77, 124),
               Check(rp::OnEnvoi, "Envoi", 263, 18, 65, 10),
               Check(rp::OnSuite, "Suite", 263, 30, 65, 10),
               Check(rp::OnSommaire, "Sommaire", 263, 42, 65, 10),
               Check(rp::OnRetour, "Retour", 263, 54, 65, 10),
               Check(rp::OnRepetition, "Répétition"_ansi, 263, 66, 65, 10),
               Check(rp::OnGuide, "Guide", 263, 78, 65, 10),
               Check(rp::OnEnvoiPage, "Envoi Page", 263, 90, 65, 10),
               Check(rp::OnTab, "Tabulation", 263, 102, 65, 10),
               Check(rp::OnDemand, "A la demande", 263, 114, 65, 10),
           });

constexpr Control kStopCapture[] = {
    DefButton(cmd::Ok, "&Continuer", 7, 2, 56, 14),
    Button(cmd::Cancel, "&Arrêter"_ansi, 68, 2, 56, 14),
};

constexpr Control kReplay[] = {
    DefButton(cmd::Cancel, "&Arrêter"_ansi, 3, 2, 40, 12),
    HBar(ctl::replay::Pages, 47, 3, 84, 10),
};

constexpr Control kTextSending[] = {
    DefButton(cmd::Cancel, "Arrêter"_ansi, 15, 9, 50, 14),
};

// Three groups of mutually exclusive signs; each option is followed by its
// fields, so that the columns "ligne :" and "colonne :" line up.
namespace ts = ctl::textsend;
constexpr int kRowX = 110, kRowEditX = 130, kColX = 147, kColEditX = 178, kNumW = 14;
constexpr uint32_t kFirst = style::Group | style::TabStop;
constexpr uint32_t kNum = style::Number;

constexpr Control kTextSendParameters[] = {
    Label("Fin de &ligne :", 7, 6, 48, 8),
    DropDown(ts::LineReply, 57, 4, 90, 100),
    Check(ts::SplitLine, "&Découper les lignes"_ansi, 7, 18, 100, 10),

    GroupBox(ctl::None, "A&ttente en fin de ligne", 7, 29, 189, 50),
    Radio(ts::LineByCursor, "Déplacement du curseur"_ansi, 13, 40, 95, 10, kFirst),
    Label("colonne :", kColX, 41, 30, 8),
    Edit(ts::LineColumn, kColEditX, 39, kNumW, 12, kNum),
    Radio(ts::LineByString, "Chaîne :"_ansi, 13, 53, 42, 10),
    Edit(ts::LineString, 57, 52, 86, 12),
    Label("colonne :", kColX, 54, 30, 8),
    Edit(ts::LineStringCol, kColEditX, 52, kNumW, 12, kNum),
    Radio(ts::LineByWait, "Attendre :", 13, 66, 48, 10),
    Edit(ts::WaitTenths, 63, 65, 24, 12, kNum),
    Label("1/10 s.", 90, 67, 30, 8),

    GroupBox(ctl::None, "&Fin de page", 7, 80, 189, 72),
    Radio(ts::EndNone, "Pas de détection"_ansi, 13, 90, 92, 10, kFirst),
    Radio(ts::EndNoCursorMove, "Pas de déplacement du curseur"_ansi, 13, 101, 120, 10),
    Radio(ts::EndByCursor, "Déplacement du curseur"_ansi, 13, 112, 95, 10),
    Label("ligne :", kRowX, 113, 20, 8),
    Edit(ts::EndRow, kRowEditX, 111, kNumW, 12, kNum),
    Label("colonne :", kColX, 113, 30, 8),
    Edit(ts::EndColumn, kColEditX, 111, kNumW, 12, kNum),
    Radio(ts::EndByString, "Chaîne :"_ansi, 13, 125, 42, 10),
    Edit(ts::EndString, 57, 124, 51, 12),
    Label("ligne :", kRowX, 126, 20, 8),
    Edit(ts::EndStringRow, kRowEditX, 124, kNumW, 12, kNum),
    Label("colonne :", kColX, 126, 30, 8),
    Edit(ts::EndStringCol, kColEditX, 124, kNumW, 12, kNum),
    Label("Caractères à envoyer :"_ansi, 13, 139, 76, 8),
    DropDown(ts::EndReply, 91, 137, 101, 100),

    GroupBox(ctl::None, "&Changement de page", 7, 153, 189, 60),
    Radio(ts::PageNone, "Pas de détection"_ansi, 13, 163, 92, 10, kFirst),
    Radio(ts::PageByCursor, "Déplacement du curseur"_ansi, 13, 174, 95, 10),
    Label("ligne :", kRowX, 175, 20, 8),
    Edit(ts::PageRow, kRowEditX, 173, kNumW, 12, kNum),
    Label("colonne :", kColX, 175, 30, 8),
    Edit(ts::PageColumn, kColEditX, 173, kNumW, 12, kNum),
    Radio(ts::PageByString, "Chaîne :"_ansi, 13, 187, 42, 10),
    Edit(ts::PageString, 57, 186, 51, 12),
    Label("ligne :", kRowX, 188, 20, 8),
    Edit(ts::PageStringRow, kRowEditX, 186, kNumW, 12, kNum),
    Label("colonne :", kColX, 188, 30, 8),
    Edit(ts::PageStringCol, kColEditX, 186, kNumW, 12, kNum),
    Label("Caractères à envoyer :"_ansi, 13, 201, 76, 8),
    DropDown(ts::PageReply, 91, 199, 101, 100),

    DefButton(cmd::Ok, "OK", 20, 216, 50, 13),
    Button(cmd::Cancel, "Annuler", 76, 216, 50, 13),
    Button(cmd::Help, "&Aide", 132, 216, 50, 13),
};

}  // namespace

const Dialog kRecordPagesDialog = MakeDialog(dlg::RecordPages, "Enregistrement page à page"_ansi, 6,
                                             20, 20, 341, 136, kDialog, kRecordPages);
const Dialog kStopCaptureDialog = MakeDialog(dlg::StopCapture, "Arrêt de la capture"_ansi, 8, 60,
                                             60, 131, 18, kDialog, kStopCapture);
const Dialog kReplayDialog =
    MakeDialog(dlg::Replay, "Lecture d'une capture", 8, 0, 0, 134, 16, kDialog, kReplay);
const Dialog kTextSendingDialog =
    MakeDialog(dlg::TextSending, "Envoi de texte", 8, 0, 0, 81, 31, kDialog, kTextSending);
const Dialog kTextSendParametersDialog =
    MakeDialog(dlg::TextSendParameters, "Paramètres d'envoi des fichiers texte"_ansi, 8, 20, 10,
               203, 232, kDialog, kTextSendParameters);

}  // namespace corvil::res
