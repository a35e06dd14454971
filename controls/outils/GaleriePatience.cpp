/*
 * Opens a title label and, below it, sample wait windows frozen at chosen values. The skinned ones
 * are stacked in a column and receive the title as their first argument, while TPatienter has no
 * parent and is tied to the title by a signal. Both paths end by enabling every top-level window
 * again.
 */
#include "controls/outils/GaleriePatience.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>

#include "controls/gestionskin/GestionSkin.h"
#include "controls/patience/MerePatience.h"
#include "controls/patience/Patienter.h"

QWidget* CreerPagePatienceGalerie(bool fenetres, bool patienter_) {
  auto* page = new QLabel(QStringLiteral("<b>Fenêtres d'attente</b> : barre et pourcentage, jauge infinie, "
                                         "bouton et ligne d'information, TPatienter"));
  page->setContentsMargins(8, 8, 8, 8);
  page->resize(900, 40);
  page->move(0, 0);
  page->show();
  TBRbsSkinData* skin = nullptr;
  if (const IPtr<IGestionSkin> gestion = GetGestionSkin()) skin = gestion->GetSkinData(1);

  int y = 60;
  // In this case TPatienter is shown whatever patienter_ says.
  if (!fenetres) {
    auto* seul = new TPatienter(nullptr, QStringLiteral("Chargement des comptes"));
    // Having no parent, the window is deleted when the title is destroyed. It is also the
    // connection's context, so if it goes first the connection goes with it and nothing is deleted
    // twice.
    QObject::connect(page, &QObject::destroyed, seul, [seul] { delete seul; });
    seul->move(0, y);
    seul->show();
    for (QWidget* fenetre : QApplication::topLevelWidgets()) fenetre->setEnabled(true);
    return page;
  }
  // Advances the shared y: a first window 100 high at 60 puts the next one at 172.
  auto placer = [&](QWidget* fenetre) {
    fenetre->move(0, y);
    y += fenetre->height() + 12;
  };
  TBRSkinPatience* barre = TBRSkinPatience::CreateAvecTexte(
      page, QStringLiteral("Copie des fichiers de la base"), OptionsProgression::Pourcentage, skin);
  barre->SetValeur(62);
  placer(barre);
  barre->Afficher();

  TBRSkinPatience* jauge = TBRSkinPatience::CreateAvecTexte(page, QStringLiteral("Connexion à l'annuaire du domaine"),
                                                            OptionsProgression::JaugeInfinie, skin);
  placer(jauge);
  jauge->Afficher();

  TBRSkinPatience* bouton = TBRSkinPatience::CreateAvecTexte(
      page,
      QStringLiteral("Importation des élèves et des professeurs depuis l'annuaire : les comptes existants sont "
                     "mis à jour, les autres sont créés"),
      OptionsProgression::Interruptible | OptionsProgression::InfoProgression | OptionsProgression::TexteProgression |
          OptionsProgression::Restant,
      skin);
  // The maximum comes before the value, so that 12 is read against 40. The text below repeats both
  // figures by hand and must follow them.
  bouton->SetValeurMax(40);
  bouton->SetValeur(12);
  bouton->SetTexteInfoProgression(QStringLiteral("Fichier 12 sur 40 : restent"));
  placer(bouton);
  bouton->Afficher();

  if (patienter_) {
    auto* patienter = new TPatienter(nullptr, QStringLiteral("Chargement des comptes"));
    QObject::connect(page, &QObject::destroyed, patienter, [patienter] { delete patienter; });
    // Uses 60 and not y, which has moved down by now, to stand level with the first window and 20
    // pixels to its right.
    patienter->move(barre->width() + 20, 60);
    patienter->show();
  }

  // Each wait window disabled the others: all enabled again for the picture.
  for (QWidget* fenetre : QApplication::topLevelWidgets()) fenetre->setEnabled(true);
  return page;
}
