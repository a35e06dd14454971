/*
 * Shows a modal message box described by a flag word and returns the answer of the button pressed.
 * The low four bits of the flags choose the set of buttons, the next four the icon, and a caption
 * given by the caller replaces the default one. Where no box can be shown, the title and text go
 * to standard error and the answer is ResultatModal::Aucun.
 */
#include "desktop/BoitesSysteme.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>
#include <map>

#include "foundation/application/ServiceNT.h"
#include "foundation/noyau/ChainesRessource.h"
#include "foundation/noyau/ThreadPrincipal.h"

RESOURCESTRING(Boites_RS_Ok, "OK");
RESOURCESTRING(Boites_RS_Annuler, "Annuler");
RESOURCESTRING(Boites_RS_Abandonner, "Abandonner");
RESOURCESTRING(Boites_RS_Reessayer, "Réessayer");
RESOURCESTRING(Boites_RS_Ignorer, "Ignorer");
RESOURCESTRING(Boites_RS_Oui, "Oui");
RESOURCESTRING(Boites_RS_Non, "Non");

namespace {

struct TBouton {
  int Reponse;
  const TChaineRessource* Texte;
  QMessageBox::ButtonRole Role;
};

// Flags of 0x24, for example, mask to 4 here, Oui and Non, and to 0x20 in IconeDe, the question
// icon. Sets not listed, 0 included, get the single OK button.
QList<TBouton> BoutonsDe(unsigned drapeaux) {
  const TBouton ok{ResultatModal::Ok, &Boites_RS_Ok, QMessageBox::AcceptRole};
  const TBouton annuler{ResultatModal::Annuler, &Boites_RS_Annuler, QMessageBox::RejectRole};
  const TBouton oui{ResultatModal::Oui, &Boites_RS_Oui, QMessageBox::YesRole};
  const TBouton non{ResultatModal::Non, &Boites_RS_Non, QMessageBox::NoRole};
  const TBouton reessayer{ResultatModal::Reessayer, &Boites_RS_Reessayer, QMessageBox::AcceptRole};
  switch (drapeaux & 0xF) {
    case 1: return {ok, annuler};
    case 2:
      return {{ResultatModal::Abandonner, &Boites_RS_Abandonner, QMessageBox::RejectRole},
              reessayer,
              {ResultatModal::Ignorer, &Boites_RS_Ignorer, QMessageBox::AcceptRole}};
    case 3: return {oui, non, annuler};
    case 4: return {oui, non};
    case 5: return {reessayer, annuler};
    default: return {ok};
  }
}

QMessageBox::Icon IconeDe(unsigned drapeaux) {
  // Compared as a whole field, since 0x30 shares its bits with 0x10 and 0x20.
  switch (drapeaux & 0xF0) {
    case 0x10: return QMessageBox::Critical;
    case 0x20: return QMessageBox::Question;
    case 0x30: return QMessageBox::Warning;
    case 0x40: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

// Qt widgets need a QApplication, not a bare QCoreApplication, and the main thread. The cast also
// gives null when no application object exists.
bool PeutAfficher() {
  return qobject_cast<QApplication*>(QCoreApplication::instance()) && EstThreadPrincipal() &&
         !ServiceNTBrenmoor().EstLance();
}

}  // namespace

int MessageBoxAvecBoutons(const QString& titre, const QString& texte, unsigned drapeaux, const TypeNomsBoutons& noms) {
  if (!PeutAfficher()) {
    std::fprintf(stderr, "%s\n%s\n", qUtf8Printable(titre), qUtf8Printable(texte));
    return ResultatModal::Aucun;
  }
  QMessageBox boite(IconeDe(drapeaux), titre, texte);
  boite.setObjectName(QStringLiteral("BoiteSysteme"));
  boite.setWindowModality(Qt::ApplicationModal);
  std::map<QAbstractButton*, int> reponses;
  QAbstractButton* echappement = nullptr;
  for (const TBouton& b : BoutonsDe(drapeaux)) {
    const QString& nom = noms.Nom[std::size_t(b.Reponse - 1)];
    QPushButton* bouton = boite.addButton(nom.isEmpty() ? ChargerChaine(*b.Texte) : nom, b.Role);
    bouton->setObjectName(QStringLiteral("bouton") + QString::number(b.Reponse));
    reponses[bouton] = b.Reponse;
    // Annuler becomes the escape button wherever it stands; OK holds that place only until an
    // Annuler comes, so the set of OK and Annuler ends with Annuler.
    if (b.Reponse == ResultatModal::Annuler || (!echappement && b.Reponse == ResultatModal::Ok)) echappement = bouton;
  }
  if (echappement) boite.setEscapeButton(echappement);
  boite.exec();
  const auto it = reponses.find(boite.clickedButton());
  if (it != reponses.end()) return it->second;
  // Reached when no button of the map was clicked: the answer is then the escape button's, or
  // Aucun for a set without one, such as Oui and Non.
  return echappement ? reponses[echappement] : ResultatModal::Aucun;
}

int MessageBoxStandard(const QString& titre, const QString& texte, unsigned drapeaux) {
  return MessageBoxAvecBoutons(titre, texte, drapeaux, TypeNomsBoutons{});
}
