/*
 * Registers two content frames with their building functions, creates four dialog boxes around
 * them, then places and shows the boxes. A building function receives just the widget to fill, so
 * the text of the three message boxes passes through one shared string, set before each creation.
 * The skin, if a manager provides one, goes to the general box.
 */
#include "controls/outils/GalerieDialogues.h"

#include <QLabel>
#include <QVBoxLayout>

#include "controls/dialogues/Messages.h"
#include "controls/gestionskin/GestionSkin.h"

namespace {

// NomClasse is the key under which the building function is registered, and ClassName() returns
// the same string.
class TCadreDialogueGalerie : public TBRSkinFrame {
 public:
  static constexpr const char* NomClasse = "TCadreDialogueGalerie";
  using TBRSkinFrame::TBRSkinFrame;
  const char* ClassName() const override { return NomClasse; }
};

class TCadreTexteGalerie : public TBRFrame {
 public:
  static constexpr const char* NomClasse = "TCadreTexteGalerie";
  using TBRFrame::TBRFrame;
  const char* ClassName() const override { return NomClasse; }
};

// Shared by the function that creates the boxes and ConstruireCadreTexte, which reads it while a
// frame is being built.
QString& TexteGalerie() {
  static QString texte;
  return texte;
}

void ConstruireCadreDialogue(QWidget* cible) {
  cible->resize(300, 110);
  auto* colonne = new QVBoxLayout(cible);
  colonne->addWidget(new QLabel(QStringLiteral("Le contenu de la boîte est un cadre skinné,\n"
                                               "sur la teinte claire de son skin.\n"
                                               "La rangée de boutons est en bas, à droite."),
                                cible));
  colonne->addStretch();
}

void ConstruireCadreTexte(QWidget* cible) {
  cible->resize(280, 60);
  auto* colonne = new QVBoxLayout(cible);
  colonne->addWidget(new QLabel(TexteGalerie(), cible));
  colonne->addStretch();
}

}  // namespace

QList<QWidget*> MontrerDialoguesGalerie(int x, int y, int seule) {
  // Registered before the first box is created, since the boxes name their content by frame class.
  EnregistrerConstructeur(QLatin1String(TCadreDialogueGalerie::NomClasse), ConstruireCadreDialogue);
  EnregistrerConstructeur(QLatin1String(TCadreTexteGalerie::NomClasse), ConstruireCadreTexte);
  TBRbsSkinData* skin = nullptr;
  if (const IPtr<IGestionSkin> gestion = GetGestionSkin()) skin = gestion->GetSkinData(0);

  auto* generale = new TBRSkinBoiteDeDialogue;
  generale->Initialiser({BRBOK, BRBCancel, BRBRetry}, QStringLiteral("Boîte de dialogue skinnée"),
                        ClasseCadre<TCadreDialogueGalerie>(), nullptr, skin);
  generale->SetAide(true);
  generale->SetBoutonActif(BRBRetry, false);
  QList<QWidget*> boites{generale};

  // Each text must be in place before the Creer that follows. This relies on the frame being built
  // during that call: built later, the three boxes would show the last text.
  TexteGalerie() = QStringLiteral("Un message d'information, différé :\nil attend que le programme soit libre.");
  boites << TBRInformation::Creer(nullptr, ClasseCadre<TCadreTexteGalerie>());
  TexteGalerie() = QStringLiteral("Voulez-vous vraiment confirmer ?");
  boites << TBRConfirmation::Creer(nullptr, {BRBYes, BRBNo, BRBCancel}, ClasseCadre<TCadreTexteGalerie>());
  TexteGalerie() = QStringLiteral("L'assistant a quelque chose à dire.");
  boites << TBRMrFiche::Creer(nullptr, QStringLiteral("Monsieur Fiche"), ClasseCadre<TCadreTexteGalerie>());

  // The order of `boites` gives `seule` its meaning: 2 keeps the confirmation and deletes the
  // other three. A value outside 0 to 3 keeps all four.
  if (seule >= 0 && seule < boites.size()) {
    for (int i = 0; i < boites.size(); ++i)
      if (i != seule) delete boites[i];
    boites = {boites[seule]};
  }
  int gauche = x;
  int haut = y;
  for (QWidget* boite : boites) {
    boite->move(gauche, haut);
    boite->show();
    haut += boite->height() + 10;
    // Starts a new column once the next top is more than 500 below y. With y at 0 and boxes 160
    // high, the tops are 0, 170 and 340; the next would be 510, so the fourth box goes to the top,
    // 360 further right.
    if (haut > y + 500) {
      haut = y;
      gauche += 360;
    }
  }
  return boites;
}
