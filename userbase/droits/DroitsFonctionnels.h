#pragma once
// The functional rights of a user group: a set of 256 bits kept in the
// group's Droits as 32 bytes (bit n in byte n div 8, least significant bit
// first), and the record of Booleans the screens work on, one per right.
//
// A set without bit 54 (FormatCourant) is in the older layout: reading it
// into a record first completes it (EnsembleVersDroits).

#include <QString>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "foundation/noyau/Version.h"
#include "foundation/reflexion/InfosTypes.h"
#include "userbase/articles/ArticlesBaseUtilisateurs.h"

using TypeEnsembleDroits = TEnsembleOctets<0, 255>;
static_assert(sizeof(TypeEnsembleDroits) == 32, "a rights set is 32 bytes");

// Bits of the set that the code names.
namespace BitsDroits {
inline constexpr int UsageExclusif = 1;
inline constexpr int CreationSuppressionCours = 2;
inline constexpr int FormatCourant = 54;
}  // namespace BitsDroits

// The set of the bits of the closed intervals given ({1, 41}, {50, 68}...).
TypeEnsembleDroits EnsembleDroitsDe(std::initializer_list<std::pair<int, int>> intervalles);
// The bits present, ascending.
std::vector<int> BitsDe(const TypeEnsembleDroits& ensemble);

struct TypeDroitsFonctionnels {
  bool UsageExclusif = false;
  bool CreationSuppressionCours = false;
  bool ReservationDeSalles = false;
  bool RechercheDeSalles = false;
  bool AccesSallesDesCoursProteges = false;
  bool ConsultationProfs = false;
  bool ConsultationOccProfs = false;
  bool ConsultationCours = false;
  bool ServicesMatieres = false;
  bool ServicesEnseignants = false;
  bool ServicesDiplomes = false;
  bool ServicesSalles = false;
  bool CreerMatiere = false;
  bool SupprimerMatiere = false;
  bool ModifierMatiere = false;
  bool CreerProf = false;
  bool SupprimerProf = false;
  bool ModifierProf = false;
  bool CreerDiplome = false;
  bool SupprimerDiplome = false;
  bool ModifierDiplome = false;
  bool CreerTD = false;
  bool SupprimerTD = false;
  bool ModifierTD = false;
  bool CreerEleve = false;
  bool SupprimerEleve = false;
  bool ModifierEleve = false;
  bool CreerSalle = false;
  bool SupprimerSalle = false;
  bool ModifierSalle = false;
  bool CreerCours = false;
  bool SupprimerCours = false;
  bool ModifierCours = false;
  bool PlacementAutomatique = false;
  bool RepartirSalles = false;
  bool ServiceWeb = false;
  bool VisualisationReservationSalle = false;
  bool EnvoiMails = false;
  bool CreerCursus = false;
  bool SupprimerCursus = false;
  bool ModifierCursus = false;
  bool Impressions = false;
  bool GenerationPDF = false;
  bool ExportICal = false;
  bool LettresEtSMSTypes = false;
  bool EmissionSMS = false;
  bool GenerationPagesHTML = false;
  bool CreerCalendriers = false;
  bool ModifierCalendriers = false;
  bool SupprimerCalendriers = false;
  bool AccesAbsences = false;
  bool AccesPlanning = false;
  bool AccesEtatsRecap = false;
  bool AccesCourriersSMS = false;
  bool AccesStage = false;
  bool FormatCourant = false;  // the set is in the current layout; no screen shows it
  bool CreationDemandeReservation = false;
  bool DemandeReservationSiSalleLibre = false;
  bool CreerParent = false;
  bool SupprimerParent = false;
  bool ModifierParent = false;
  bool ConsulterCoutHoraire = false;
  bool ModifierCoutHoraire = false;
  friend bool operator==(const TypeDroitsFonctionnels&, const TypeDroitsFonctionnels&) = default;
};

// One field of the record and its bit.
struct TypeCorrespondanceDroit {
  const char* Nom;
  bool TypeDroitsFonctionnels::*Champ;
  int Bit;
};
// The 63 fields in the record's order.
const std::vector<TypeCorrespondanceDroit>& CorrespondancesDroits();

TypeEnsembleDroits DroitsVersEnsemble(const TypeDroitsFonctionnels& droits);
// Completes a set of the older layout, then reads each field's bit.
TypeDroitsFonctionnels EnsembleVersDroits(const TypeEnsembleDroits& ensemble);
// The completion of a set without bit 54 (the set unchanged with it).
TypeEnsembleDroits CompleterEnsembleDroits(const TypeEnsembleDroits& ensemble);

// The 32 bytes of a group's Droits, and back (the first 32 bytes; missing ones are zero).
std::vector<uint8_t> EnsembleDroitsVersTableau(const TypeEnsembleDroits& ensemble);
TypeEnsembleDroits TableauVersEnsembleDroits(const std::vector<uint8_t>& tableau);

// The rights a new group of that kind gets.
void GetDroitsParDefaut(TypeGenreAutorisation genre, TypeEnsembleDroits& ensemble);
TypeEnsembleDroits DroitsParDefaut(TypeGenreAutorisation genre);
// The rights a group of that kind can give.
TypeEnsembleDroits DroitsAttribuables(TypeGenreAutorisation genre);
// The rights of the administration group created with a new base.
TypeEnsembleDroits DroitsGroupeAdministrationInitial();

// Brings the rights of a group of kind `genre`, read from a file of version
// `version` (taken with four numbers), up to date.
void MettreAJourEnsembleDroits(TypeEnsembleDroits& ensemble, TypeGenreAutorisation genre, const TypeVersion& version);
