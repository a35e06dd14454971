/*
 * Places four skinned memos in a two-by-two grid under a title, all of them children of the window
 * passed in, so Qt deletes them with it. Each memo shows one setting: both bars without word wrap,
 * a limit on the number of lines, a bar kept visible beside a short text, and colours taken from a
 * skin.
 */
#include "lists/outils/GalerieMemo.h"

#include <QLabel>

#include "controls/couleurs/JeuxCouleurs.h"
#include "controls/skin/BRbsSkinData.h"
#include "lists/memo/SkinMemoScrollBars.h"

void AjouterGalerieMemo(QWidget* fenetre, int gauche, int haut) {
  auto* titre = new QLabel(QStringLiteral("<b>Mémos</b> : deux barres, 3 lignes maximum, barre inactive, skin"), fenetre);
  titre->move(gauche, haut);
  QStringList lignes;
  for (int i = 1; i <= 12; ++i)
    lignes << QStringLiteral("Ligne %1 d'une question un peu plus longue que le mémo n'est large").arg(i);
  auto* deuxBarres = new TBRSkinMemoScrollBars(fenetre);
  deuxBarres->setGeometry(gauche, haut + 22, 230, 90);
  deuxBarres->SetWordWrap(false);
  deuxBarres->SetScrollBars(TScrollStyle::ssBoth);
  deuxBarres->SetLines(lignes);
  auto* limite = new TBRSkinMemoScrollBars(fenetre);
  limite->setGeometry(gauche + 240, haut + 22, 230, 90);
  limite->SetScrollBars(TScrollStyle::ssVertical);
  limite->SetNombreMaxLignes(3);
  limite->SetTexte(QStringLiteral("Trois lignes\nau plus\ndans ce mémo\n(la quatrième est coupée)"));
  auto* inactive = new TBRSkinMemoScrollBars(fenetre);
  inactive->setGeometry(gauche, haut + 122, 230, 60);
  inactive->SetScrollBars(TScrollStyle::ssVertical);
  inactive->SetScrollBarsTjsVisible(true);
  inactive->SetTexte(QStringLiteral("Texte court : barre inactive"));
  // Static, so that the address given to the last memo stays valid after this function returns.
  static TBRbsSkinData skin;
  skin.SetSkinJeuxCouleurs(JeuCouleursOlive());
  auto* habille = new TBRSkinMemoScrollBars(fenetre);
  habille->setGeometry(gauche + 240, haut + 122, 230, 60);
  habille->SetScrollBars(TScrollStyle::ssVertical);
  habille->SetCouleurMemo(JeuCouleursOlive().CouleurLight);
  // Only the first six of the twelve lines built above go into this memo.
  habille->SetLines(lignes.mid(0, 6));
  habille->SetBRSkinData(&skin);
}
