/*
 * Builds a fixed-size strip with check boxes on the upper row and radio buttons on the lower one,
 * laid out by hand from each control's width. The pressed look cannot be set as a state here, so
 * the function hands back a callback that sends a mouse press to the box concerned. The caller
 * runs it after showing the strip.
 */
#include "controls/outils/GalerieCases.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>

#include "controls/cases/BRCheckBox.h"
#include "controls/cases/BRRadioButton.h"

QWidget* CreerCoinCases(QWidget* parent, std::function<void()>& apresAffichage) {
  auto* coin = new QWidget(parent);
  coin->setFixedSize(820, 70);
  struct Case {
    const char* libelle;
    TCheckBoxState etat;
    bool actif;
  };
  int x = 0;
  TBRSkinCheckBox* enfoncee = nullptr;
  for (const Case c : {Case{"Décochée", TCheckBoxState::cbUnchecked, true}, Case{"&Cochée", TCheckBoxState::cbChecked, true},
                       Case{"Grisée", TCheckBoxState::cbGrayed, true}, Case{"Enfoncée", TCheckBoxState::cbUnchecked, true},
                       Case{"Inactive cochée", TCheckBoxState::cbChecked, false},
                       Case{"Inactive grisée", TCheckBoxState::cbGrayed, false}}) {
    auto* b = new TBRSkinCheckBox(coin);
    b->SetAllowGrayed(true);
    b->SetCaption(QString::fromUtf8(c.libelle));
    b->SetState(c.etat);
    b->setEnabled(c.actif);
    b->move(x, 0);
    // The label picks the box to press: if the text in the table changes without this one,
    // `enfoncee` stays null and the callback does nothing.
    if (QString::fromUtf8(c.libelle) == u"Enfoncée") enfoncee = b;
    x += b->width() + 10;
  }
  auto* droite = new TBRSkinCheckBox(coin);
  droite->setLayoutDirection(Qt::RightToLeft);
  droite->SetCaption(QStringLiteral("De droite à gauche"));
  droite->SetChecked(true);
  droite->move(x, 0);
  auto* retour = new TBRSkinCheckBox(coin);
  retour->SetWordWrap(true);
  retour->resize(150, 17);
  retour->SetCaption(QStringLiteral("Un libellé qui passe à la ligne dans la largeur"));
  retour->SetChecked(true);
  retour->move(x + droite->width() + 10, 0);
  // A radio group (the second checked), and one of another group, disabled.
  x = 0;
  for (int i = 0; i < 3; ++i) {
    auto* r = new TBRSkinRadioButton(coin);
    r->SetCaption(QStringList{QStringLiteral("&Jour"), QStringLiteral("Semaine"), QStringLiteral("Mois")}[i]);
    r->SetGroupeIndex(1);
    r->move(x, 40);
    if (i == 1) r->SetChecked(true);
    x += r->width() + 10;
  }
  auto* inactif = new TBRSkinRadioButton(coin);
  inactif->SetCaption(QStringLiteral("Radio inactif coché"));
  // Groups 2 and 3 keep these two checked buttons apart from "Semaine", checked in group 1.
  inactif->SetGroupeIndex(2);
  inactif->SetChecked(true);
  inactif->setEnabled(false);
  inactif->move(x + 20, 40);
  auto* radioDroite = new TBRSkinRadioButton(coin);
  radioDroite->setLayoutDirection(Qt::RightToLeft);
  radioDroite->SetCaption(QStringLiteral("Radio de droite à gauche"));
  radioDroite->SetGroupeIndex(3);
  radioDroite->SetChecked(true);
  radioDroite->move(inactif->x() + inactif->width() + 10, 40);
  // The callback runs later and may outlive the strip; the QPointer becomes null when the box is
  // deleted.
  const QPointer<TBRSkinCheckBox> presse = enfoncee;
  apresAffichage = [presse] {
    if (!presse) return;
    // No release follows, so the box is left held down. sendEvent delivers at once, which lets the
    // event live on the stack.
    QMouseEvent appui(QEvent::MouseButtonPress, QPointF(5, 8), presse->mapToGlobal(QPointF(5, 8)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(presse, &appui);
  };
  return coin;
}
