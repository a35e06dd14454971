#pragma once
// The parameter text of the client/server security settings, as it is
// saved and exchanged with the security screens:
//
//   text     := "version 1.0" { ";" section } [ ";" ]
//   section  := "NiveauSecurite:" integer
//             | "BOOLEAN:" name ":" integer          (non-zero is True)
//             | "IP:" [start] ":" [end] ":" kindname ":" kindname
//             | any other kind, ignored
// Reading stops at the first empty section. Kind names are the names of
// TypeParametreSecuriteClientServeur; any other name reads as
// ParametreSecuriteClientServeur_Erreur. An IP section with both addresses
// is a range, with one of them that single address, with none an
// application rule (addresses of the first kind may not be peers of the
// second kind).
//
// LireTexteParametres reads the whole text before anything is applied: a
// text that is not of version 1.0, an integer or an address that does not
// read makes it fail with the reason, and the caller changes nothing.

#include <QString>
#include <vector>

#include "network/securite/TypesBlackListage.h"

struct TSectionParametreSecurite {
  enum class Genre { NiveauSecurite, Booleen, RegleIP, ApplicationInterdite } Type = Genre::NiveauSecurite;
  QString Nom;         // Booleen: the field's name
  int32_t Valeur = 0;  // NiveauSecurite, Booleen
  QString Debut, Fin;  // RegleIP: Fin is empty for a single address
  TypeParametreSecuriteClientServeur Privilege =
      TypeParametreSecuriteClientServeur::ParametreSecuriteClientServeur_Erreur;
  TypeParametreSecuriteClientServeur Interdiction =
      TypeParametreSecuriteClientServeur::ParametreSecuriteClientServeur_Erreur;
};

// The sections of `texte` in order, or false with the reason in `erreur`.
bool LireTexteParametres(const QString& texte, std::vector<TSectionParametreSecurite>& sections, QString& erreur);

// "version 1.0;NiveauSecurite:<n>;BOOLEAN:GererParInterdiction:<0|1>;BOOLEAN:FiltrageDesApplications:<0|1>;"
QString CoderTexteParametres(int32_t niveauSecurite, bool gererParInterdiction, bool filtrageDesApplications);
