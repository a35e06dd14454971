/*
 * Keeps a registry of builders by class name and runs a class's chain on a widget, parents first,
 * while a depth counter tells that loading is under way.
 */
#include "controls/fiches/Constructeurs.h"

#include <QHash>
#include <QList>

namespace {

struct TEntreeConstructeur {
  TConstructeurFiche Constructeur;
  QString Parente;
};

QHash<QString, TEntreeConstructeur>& RegistreConstructeurs() {
  static QHash<QString, TEntreeConstructeur> registre;
  return registre;
}

int& ProfondeurChargement() {
  static int profondeur = 0;
  return profondeur;
}

}  // namespace

void EnregistrerConstructeur(const QString& classe, TConstructeurFiche constructeur, const QString& classeParente) {
  RegistreConstructeurs().insert(classe, {std::move(constructeur), classeParente});
}

void RetirerConstructeur(const QString& classe) { RegistreConstructeurs().remove(classe); }

bool AConstructeur(const QString& classe) { return RegistreConstructeurs().contains(classe); }

bool ExecuterConstructeurs(const QString& classe, QWidget* cible) {
  const QHash<QString, TEntreeConstructeur>& registre = RegistreConstructeurs();
  QList<TConstructeurFiche> chaine;
  QStringList vues;
  // Walks from the class to its parents and stops at the first unregistered name or at one already
  // seen, so a cycle ends. The builders are copied out, so one may alter the registry while the
  // chain runs.
  for (QString nom = classe; registre.contains(nom) && !vues.contains(nom); nom = registre[nom].Parente) {
    vues << nom;
    chaine.prepend(registre[nom].Constructeur);
  }
  if (chaine.isEmpty()) return false;
  // The destructor lowers the depth even when a builder throws; a count, not a flag, lets one
  // builder build another widget.
  struct TProfondeur {
    TProfondeur() { ++ProfondeurChargement(); }
    ~TProfondeur() { --ProfondeurChargement(); }
  } chargement;
  for (const TConstructeurFiche& constructeur : chaine)
    if (constructeur) constructeur(cible);
  return true;
}

bool ChargementEnCours() { return ProfondeurChargement() > 0; }
