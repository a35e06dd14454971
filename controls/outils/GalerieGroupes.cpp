/*
 * Builds sample group boxes, a memo, a rich-text editor and a wait screen, all filled with made-up
 * content. The corners are fixed-size widgets laid out in absolute pixels, and the combined corner
 * only sets two of them side by side. The editor and the wait screen are instead returned as
 * windows already shown at the requested point.
 */
#include "controls/outils/GalerieGroupes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTextCursor>

#include "controls/cases/BRCheckBox.h"
#include "controls/ecranattente/FichePatience.h"
#include "controls/editeur/CadreEditeur.h"
#include "controls/fiches/Constructeurs.h"
#include "controls/enveloppes/BarreDefilementSkin.h"
#include "controls/enveloppes/EditsSkin.h"
#include "controls/groupes/GroupBox.h"
#include "controls/memo/SkinMemo.h"

namespace {

void RemplirGroupe(QWidget* boite) {
  auto* caseACocher = new TBRSkinCheckBox(boite);
  caseACocher->SetCaption(QStringLiteral("Journaliser les connexions"));
  // The positions are read once from contentsRect(), so whatever changes the box's margins has to
  // come before this call. Nothing moves the two controls afterwards.
  caseACocher->move(boite->contentsRect().topLeft() + QPoint(2, 4));
  auto* edition = new TBRbsSkinEdit(boite);
  edition->setText(QStringLiteral("30"));
  edition->setGeometry(QRect(boite->contentsRect().topLeft() + QPoint(2, 30), QSize(120, 17)));
}

}  // namespace

QWidget* CreerCoinGroupes(QWidget* parent) {
  auto* coin = new QWidget(parent);
  // Three boxes 220 wide with gaps of 15 start at 0, 235 and 470, so the last one ends at 690,
  // within the 700.
  coin->setFixedSize(700, 130);
  auto* simple = new TBRSkinGroupBox(coin);
  simple->setGeometry(0, 0, 220, 110);
  simple->SetCaption(QStringLiteral("Paramètres du contrôleur"));
  RemplirGroupe(simple);
  auto* avecCase = new TBRSkinCheckBoxGroupBox(coin);
  avecCase->setGeometry(235, 0, 220, 110);
  avecCase->SetCaption(QStringLiteral("Sécurité renforcée"));
  avecCase->SetCBChecked(true);
  RemplirGroupe(avecCase);
  auto* inactif = new TBRSkinGroupBox(coin);
  inactif->setGeometry(470, 0, 220, 110);
  inactif->SetCaption(QStringLiteral("Groupe désactivé"));
  RemplirGroupe(inactif);
  inactif->SetEnabled(false);
  return coin;
}

QWidget* CreerCoinMemo(QWidget* parent) {
  auto* coin = new QWidget(parent);
  coin->setFixedSize(290, 130);
  auto* memo = new TBRSkinMemo(coin);
  memo->setGeometry(0, 0, 250, 110);
  // The bar is a sibling of the memo, not its child: it stands 2 pixels to the right of it and
  // works for it only through SetVScrollBar.
  auto* barre = new TBRbsSkinScrollBar(Qt::Vertical, coin);
  barre->setGeometry(252, 0, 19, 110);
  memo->SetVScrollBar(barre);
  QStringList lignes;
  // Fourteen lines in a height of 110 leave less than 8 pixels each, so the text overflows and the
  // bar has something to scroll.
  for (int i = 1; i <= 14; ++i) lignes << QStringLiteral("Ligne %1 du mémo skinné").arg(i);
  memo->SetLines(lignes);
  return coin;
}

QWidget* CreerCoinGroupesMemo(QWidget* parent) {
  auto* coin = new QWidget(parent);
  // The width is the 700 of the groups, a gap of 10 and the 290 of the memo, which therefore
  // starts at 710.
  coin->setFixedSize(1000, 130);
  CreerCoinGroupes(coin)->move(0, 0);
  CreerCoinMemo(coin)->move(710, 0);
  return coin;
}

QWidget* MontrerCadreEditeurGalerie(TBRbsSkinData* skinData, int x, int y) {
  TBRSkinCadreEditeur* cadre = Fabriquer<TBRSkinCadreEditeur>();
  cadre->setWindowTitle(QStringLiteral("Cadre éditeur"));
  QTextCursor curseur(cadre->Editeur()->document());
  QTextCharFormat titre;
  titre.setFontWeight(QFont::Bold);
  titre.setFontPointSize(14);
  curseur.insertText(QStringLiteral("Fiche d'aide : l'emploi du temps"), titre);
  QTextCharFormat texte;
  texte.setFontPointSize(10);
  for (int i = 1; i <= 30; ++i) {
    // The block is opened before each paragraph because the title already fills the first one;
    // this also leaves no empty paragraph at the end.
    curseur.insertBlock();
    curseur.insertText(QStringLiteral("Paragraphe %1 : les cours se placent par glisser-déposer. ").arg(i), texte);
  }
  curseur.insertBlock();
  // Starting from a copy of the body format keeps the link at 10 points.
  QTextCharFormat lien = texte;
  lien.setAnchor(true);
  lien.setAnchorHref(QStringLiteral("https://korvane.example/aide"));
  lien.setFontUnderline(true);
  lien.setForeground(QColor(0, 0, 200));
  curseur.insertText(QStringLiteral("Voir le site d'aide"), lien);
  // Text inserted where the editor's own cursor stands pushes that cursor along, so it is sent
  // back to bring the title into view.
  cadre->Editeur()->moveCursor(QTextCursor::Start);
  // A null skin is accepted: both bars then stay as they were created.
  if (skinData) {
    cadre->ScrollBarVert()->SetBRSkinData(skinData);
    cadre->ScrollBarHor()->SetBRSkinData(skinData);
  }
  cadre->move(x, y);
  cadre->show();
  return cadre;
}

QWidget* MontrerEcranAttenteGalerie(TBRbsSkinData* skinData, int x, int y) {
  TFichePatience* fiche = CreerFichePatience(skinData, QStringLiteral("Kvcontroleur"),
                                             QStringLiteral("Vérification des bases de données"), false, false, true,
                                             false);
  // Each trace text carries its own line end.
  for (int i = 1; i <= 24; ++i) fiche->AjouterTrace(QStringLiteral("Base %1 : vérifiée\r\n").arg(i));
  fiche->AjouterTrace(QStringLiteral("Fin de traitement\r\n"));
  fiche->BtnInterrompre()->setEnabled(true);
  fiche->show();
  // Moving after show() makes the requested point the last position applied.
  fiche->move(x, y);
  return fiche;
}
