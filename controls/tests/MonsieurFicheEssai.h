#pragma once
// Doubles for the windows' tests: a help-sheet service that records what it
// is asked (registered while a TServiceAideEssai lives) and a skin data with
// a colour set and seven fonts of its own.

#include <QFont>
#include <QStringList>

#include "controls/aide/MonsieurFiche.h"
#include "controls/skin/BRbsSkinData.h"
#include "foundation/noyau/ObjetInterfacable.h"

namespace test_controles {

class TMonsieurFicheEssai : public TImplemente<TObjetInterfacable, IMonsieurFiche> {
 public:
  TMonsieurFicheEssai() : TImplemente(true) {}
  QStringList Affichees;
  int AfficherFiche(const QString& nom) override {
    Affichees << nom;
    return 1;
  }
  QString GetTitreFiche(const QString& nom) override { return QStringLiteral("Fiche ") + nom; }
  int Afficher(const QString& nom) override { return AfficherFiche(nom); }
  QString GetTitre(const QString& nom) override { return GetTitreFiche(nom); }
};

struct TServiceAideEssai {
  TServiceAideEssai() : Service(Creer<TMonsieurFicheEssai>()) { AjouterService<IMonsieurFiche>(Service); }
  ~TServiceAideEssai() { TSingletonDictionnaireExtensions::SupprimerExtension(IMonsieurFiche::IID); }
  TServiceAideEssai(const TServiceAideEssai&) = delete;
  TServiceAideEssai& operator=(const TServiceAideEssai&) = delete;
  TMonsieurFicheEssai* Service;
};

// Font kind k: DejaVu Sans of 6 + k points, bold for kind 3, colour 0x010101 × k.
inline TBRbsSkinData* SkinEssai(QObject* parent) {
  auto* skin = new TBRbsSkinData(parent);
  TJeuxCouleurs jeu{0xF0E0D0, 0xE0D0C0, 0xD0C0B0, 0xC0B0A0, 0xB0A090, 0x806040, 0x604020, QStringLiteral("Essai")};
  skin->SetSkinJeuxCouleurs(jeu);
  for (int genre = 0; genre < TBRbsSkinData::NombrePolicesInitiales; ++genre) {
    TPolice& police = skin->GetPolice(genre);
    police.Police = QFont(QStringLiteral("DejaVu Sans"), 6 + genre);
    police.Police.setBold(genre == 3);
    police.Couleur = TColor(0x010101 * genre);
  }
  return skin;
}

}  // namespace test_controles
