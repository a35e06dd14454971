#pragma once
// TRegistreComposant: the registry access of TRegistre as a component owned
// by its Qt parent, for strings and integers under its key path `Racine`.
// The combined reads take an order number: 0 machine then user (the user's
// value wins), 1 user then machine, anything else the default. Failures set
// the flag and message as TRegistre does. Main thread only.

#include <QObject>
#include <QString>
#include <cstdint>

#include "foundation/registre/BRRegistre.h"

class TRegistreComposant : public QObject {
 public:
  explicit TRegistreComposant(QObject* proprietaire = nullptr) : QObject(proprietaire) {}

  const QString& Racine() const { return FRegistre.Chemin; }
  void SetRacine(const QString& racine) { FRegistre.Chemin = racine; }
  bool Erreur() const { return FRegistre.Erreur(); }
  const QString& MessageErreur() const { return FRegistre.MessageErreur(); }

  QString LireChaineMachine(const QString& nom, const QString& defaut, TypeRegistreAlternatif vue = RA_Defaut);
  QString LireChaineUtilisateur(const QString& nom, const QString& defaut, TypeRegistreAlternatif vue = RA_Defaut);
  int32_t LireEntierMachine(const QString& nom, int32_t defaut, TypeRegistreAlternatif vue = RA_Defaut);
  int32_t LireEntierUtilisateur(const QString& nom, int32_t defaut, TypeRegistreAlternatif vue = RA_Defaut);
  bool EcrireChaineMachine(const QString& nom, const QString& valeur, TypeRegistreAlternatif vue = RA_Defaut);
  bool EcrireChaineUtilisateur(const QString& nom, const QString& valeur, TypeRegistreAlternatif vue = RA_Defaut);
  bool EcrireEntierMachine(const QString& nom, int32_t valeur, TypeRegistreAlternatif vue = RA_Defaut);
  bool EcrireEntierUtilisateur(const QString& nom, int32_t valeur, TypeRegistreAlternatif vue = RA_Defaut);
  bool DetruireValeurMachine(const QString& nom, TypeRegistreAlternatif vue = RA_Defaut);
  bool DetruireValeurUtilisateur(const QString& nom, TypeRegistreAlternatif vue = RA_Defaut);

  QString LireChaine(const QString& nom, const QString& defaut, int ordre);
  int32_t LireEntier(const QString& nom, int32_t defaut, int ordre);
  bool EcrireChaine(const QString& nom, const QString& valeur);
  bool EcrireEntier(const QString& nom, int32_t valeur);
  bool DetruireValeur(const QString& nom);

 private:
  TRegistre FRegistre;
};
