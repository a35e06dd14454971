/*
 * Converts the kinds of address rules to their names and back, and describes the three blacklist
 * records to the reflection layer. Both conversions go through one list in which the position of a
 * name is the numeric value of its kind. The descriptions are built on first request and then
 * shared, so the pointers handed out stay valid while the program runs.
 */
#include "network/securite/TypesBlackListage.h"

#include <QStringList>

namespace {
// The order must follow the enumeration, values 0 to 9, since nothing else ties a name to its
// value. The spelling counts as well: the parameter text holds these names, and one that no longer
// matches reads as ParametreSecuriteClientServeur_Erreur.
const QStringList& Noms() {
  // Built on the first call, so it does not depend on the order in which static objects are
  // initialised.
  static const QStringList noms{
      QStringLiteral("ParametreSecuriteClientServeur_Erreur"),
      QStringLiteral("ParametreSecuriteClientServeur_Aucune"),
      QStringLiteral("ParametreSecuriteClientServeur_AdresseControlee"),
      QStringLiteral("ParametreSecuriteClientServeur_AdressePrivilegiee"),
      QStringLiteral("ParametreSecuriteClientServeur_AdresseInderdite"),
      QStringLiteral("ParametreSecuriteClientServeur_AdresseServeur"),
      QStringLiteral("ParametreSecuriteClientServeur_AdresseServeurHttp"),
      QStringLiteral("ParametreSecuriteClientServeur_AdresseRelais"),
      QStringLiteral("ParametreSecuriteClientServeur_AdresseServiceWeb"),
      QStringLiteral("ParametreSecuriteClientServeur_AdresseClient"),
  };
  return noms;
}
}  // namespace

// A value outside the list, such as 12, gives the name of entry 0 instead of reading past the end.
// The unsigned conversion leaves a single bound to test.
QString NomParametreSecurite(TypeParametreSecuriteClientServeur genre) {
  const uint32_t i = uint32_t(genre);
  return i < uint32_t(Noms().size()) ? Noms()[int(i)] : Noms()[0];
}

// The whole name must match, case included. An unknown name gives index -1, which the test for a
// positive index sends to the same result as entry 0.
TypeParametreSecuriteClientServeur ParametreSecuriteDepuisNom(const QString& nom) {
  const qsizetype i = Noms().indexOf(nom);
  return i > 0 ? TypeParametreSecuriteClientServeur(i)
               : TypeParametreSecuriteClientServeur::ParametreSecuriteClientServeur_Erreur;
}

// The date is registered with an explicit date-time type, while the other fields, the tick count
// included, are described from their member alone.
const TTypeInfo* TypeBlackListageCSIP::InfoType() {
  static const TTypeInfo info =
      TDeclarationEnregistrement<TypeBlackListageCSIP>("TypeBlackListageCSIP")
          .Champ("IP", &TypeBlackListageCSIP::IP)
          .Champ("IdentifiantMachine", &TypeBlackListageCSIP::IdentifiantMachine)
          .Champ("EnBlacklist", &TypeBlackListageCSIP::EnBlacklist)
          .Champ("PointBlackList", &TypeBlackListageCSIP::PointBlackList)
          .Champ("NombreEntreeEnBlackList", &TypeBlackListageCSIP::NombreEntreeEnBlackList)
          .Champ("DateDeDernierEvenement", &TypeBlackListageCSIP::DateDeDernierEvenement, TypesBase::DateTime())
          .Champ("TicksDernierEvenement", &TypeBlackListageCSIP::TicksDernierEvenement)
          .Terminer();
  return &info;
}

const TTypeInfo* TypeBlackListageCSPrivilegeIP::InfoType() {
  using R = TypeBlackListageCSPrivilegeIP;
  static const TTypeInfo info = TDeclarationEnregistrement<R>("TypeBlackListageCSPrivilegeIP")
                                    .Champ("IP", &R::IP)
                                    .Champ("Debut", &R::Debut)
                                    .Champ("Fin", &R::Fin)
                                    .Champ("NumeroFinIntervalle", &R::NumeroFinIntervalle)
                                    .Champ("Privilege", &R::Privilege)
                                    .Champ("Interdiction", &R::Interdiction)
                                    .Terminer();
  return &info;
}

const TTypeInfo* TypeBlackListageCSEvenement::InfoType() {
  using R = TypeBlackListageCSEvenement;
  static const TTypeInfo info = TDeclarationEnregistrement<R>("TypeBlackListageCSEvenement")
                                    .Champ("NomEvenement", &R::NomEvenement)
                                    .Champ("Machine", &R::Machine)
                                    .Champ("Ip", &R::Ip)
                                    .Champ("Malus", &R::Malus)
                                    .Champ("Bonus", &R::Bonus)
                                    .Terminer();
  return &info;
}
