/*
 * Provides the file choice and the small widget factories shared by the import screens. A file
 * request goes first to a process-wide hook, if one is set, and otherwise to the system dialogue
 * with options suited to the request. The factories size their controls from the measured width of
 * the caption, so that longer texts get wider controls.
 */
#include "import/ecrans/DialoguesImport.h"

#include <QFileInfo>

#include "import/ecrans/ImportAsciiUtilisateur.h"
#include "lists/dialogues/DialogueSystemeFichiers.h"

namespace {

// Held in a local static, the hook is built at first use and does not depend on the initialisation
// order of other globals.
TCrochetDialogueImport& CrochetDialogueImport() {
  static TCrochetDialogueImport crochet;
  return crochet;
}

int LargeurTexteImport(const QWidget* parent, const QString& texte) {
  return QFontMetrics(parent ? parent->font() : QFont()).horizontalAdvance(texte);
}

}  // namespace

void DefinirCrochetDialogueImport(TCrochetDialogueImport crochet) { CrochetDialogueImport() = std::move(crochet); }

bool ChoisirFichierImport(TDialogueImport dialogue, QString& chemin, const QString& filtre, const QString& extension,
                          const QString& titre, QWidget* proprietaire) {
  // The hook replaces the dialogue entirely: it receives only the request and the path, and its
  // answer is returned as it is.
  if (CrochetDialogueImport()) return CrochetDialogueImport()(dialogue, chemin);
  const QString dossier = chemin.isEmpty() ? QString() : QFileInfo(chemin).absolutePath();
  QString nom = chemin.isEmpty() ? QString() : QFileInfo(chemin).fileName();
  bool choisi = false;
  switch (dialogue) {
    case TDialogueImport::FichierSource:
      choisi = TBRDialogueFichiers::ChoisirFichier(
          nom, filtre, extension, dossier, titre, QString(),
          TOpenOption::ofOverwritePrompt | TOpenOption::ofHideReadOnly | TOpenOption::ofFileMustExist |
              TOpenOption::ofEnableSizing,
          proprietaire);
      break;
    case TDialogueImport::OuvrirFormat:
      choisi = TBRDialogueFichiers::ChoisirFichier(
          nom, filtre, extension, dossier, titre, QString(),
          TOpenOption::ofHideReadOnly | TOpenOption::ofPathMustExist | TOpenOption::ofFileMustExist, proprietaire);
      break;
    case TDialogueImport::EnregistrerFormat:
      // The file is not required to exist, unlike in the two opening cases, since a new format may
      // be saved.
      choisi = TBRDialogueFichiers::ChoisirFichierPourSauvegarde(
          nom, filtre, extension, dossier, titre, QString(),
          TOpenOption::ofHideReadOnly | TOpenOption::ofPathMustExist, proprietaire);
      break;
  }
  // A cancelled dialogue leaves the caller's path as it was.
  if (choisi) chemin = nom;
  return choisi;
}

QString FiltreFormatsImport() {
  const QString libelle = ChargerChaine(Chaines_KV_RS_LabelFormatImport);
  // The three arguments are replaced in a single pass, so a percent sign in the label cannot
  // disturb the others.
  return QStringLiteral("%1 (*.%2)|*.%3").arg(libelle, QStringLiteral("xml"), QStringLiteral("xml"));
}

TBRbsSkinButton* CreerBoutonImport(const QString& caption, QWidget* parent, int largeur) {
  auto* bouton = new TBRbsSkinButton(parent);
  bouton->SetCaption(caption);
  // The requested width is a minimum: with 80 asked and a text of 70 the button is 90 wide.
  bouton->setFixedSize(std::max(largeur, LargeurTexteImport(bouton, caption) + 20), 25);
  return bouton;
}

TBRSkinCheckBox* CreerCaseImport(const QString& caption, QWidget* parent) {
  auto* cases = new TBRSkinCheckBox(parent);
  cases->SetCaption(caption);
  // Multiplying before dividing keeps the extra fifth in integer arithmetic: a text of 100 gives
  // 120, plus 28, so 148.
  cases->setFixedSize(LargeurTexteImport(cases, caption) * 6 / 5 + 28, 18);
  return cases;
}

TBRSkinRadioButton* CreerRadioImport(const QString& caption, int tag, QWidget* parent) {
  auto* radio = new TBRSkinRadioButton(parent);
  radio->SetCaption(caption);
  radio->setProperty("Tag", tag);
  radio->setFixedSize(LargeurTexteImport(radio, caption) * 6 / 5 + 28, 18);
  return radio;
}

QLabel* CreerLibelleImport(const QString& texte, QWidget* parent, bool gras) {
  auto* libelle = new QLabel(texte, parent);
  if (gras) {
    // A copy of the label's font is changed and set back, so only the weight differs.
    QFont police = libelle->font();
    police.setBold(true);
    libelle->setFont(police);
  }
  return libelle;
}
