/*
 * Converts user rights between a set of numbered bits, a structure with one boolean per right and
 * a byte array, and supplies the sets that go with each authorisation kind. One correspondence
 * table drives both directions between set and structure, so a right is tied to its bit in a
 * single place. Reading into the structure first completes sets that lack the FormatCourant
 * marker. Sets stored by older versions are upgraded in place by a separate function, which the
 * conversions here do not call.
 */
#include "userbase/droits/DroitsFonctionnels.h"

#include <algorithm>

// Both ends of an interval are included and the intervals are merged: {{1, 3}, {3, 4}} gives bits
// 1 to 4. An interval whose end is below its start adds nothing.
TypeEnsembleDroits EnsembleDroitsDe(std::initializer_list<std::pair<int, int>> intervalles) {
  TypeEnsembleDroits e;
  for (const auto& [debut, fin] : intervalles)
    for (int bit = debut; bit <= fin; ++bit) e.Inclure(bit);
  return e;
}

std::vector<int> BitsDe(const TypeEnsembleDroits& ensemble) {
  std::vector<int> bits;
  for (int bit = 0; bit < 256; ++bit)
    if (ensemble.Contient(bit)) bits.push_back(bit);
  return bits;
}

const std::vector<TypeCorrespondanceDroit>& CorrespondancesDroits() {
  using D = TypeDroitsFonctionnels;
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. Rows are not in bit order. Bit 29 has no row: it can sit in a set but is lost on a
  // passage through the structure.
  static const std::vector<TypeCorrespondanceDroit> table = {
      {"UsageExclusif", &D::UsageExclusif, 1},
      {"CreationSuppressionCours", &D::CreationSuppressionCours, 2},
      {"ReservationDeSalles", &D::ReservationDeSalles, 3},
      {"RechercheDeSalles", &D::RechercheDeSalles, 4},
      {"AccesSallesDesCoursProteges", &D::AccesSallesDesCoursProteges, 5},
      {"ConsultationProfs", &D::ConsultationProfs, 100},
      {"ConsultationOccProfs", &D::ConsultationOccProfs, 102},
      {"ConsultationCours", &D::ConsultationCours, 101},
      {"ServicesMatieres", &D::ServicesMatieres, 50},
      {"ServicesEnseignants", &D::ServicesEnseignants, 51},
      {"ServicesDiplomes", &D::ServicesDiplomes, 52},
      {"ServicesSalles", &D::ServicesSalles, 53},
      {"CreerMatiere", &D::CreerMatiere, 6},
      {"SupprimerMatiere", &D::SupprimerMatiere, 7},
      {"ModifierMatiere", &D::ModifierMatiere, 8},
      {"CreerProf", &D::CreerProf, 9},
      {"SupprimerProf", &D::SupprimerProf, 10},
      {"ModifierProf", &D::ModifierProf, 11},
      {"CreerDiplome", &D::CreerDiplome, 12},
      {"SupprimerDiplome", &D::SupprimerDiplome, 13},
      {"ModifierDiplome", &D::ModifierDiplome, 14},
      {"CreerTD", &D::CreerTD, 15},
      {"SupprimerTD", &D::SupprimerTD, 16},
      {"ModifierTD", &D::ModifierTD, 17},
      {"CreerEleve", &D::CreerEleve, 18},
      {"SupprimerEleve", &D::SupprimerEleve, 19},
      {"ModifierEleve", &D::ModifierEleve, 20},
      {"CreerSalle", &D::CreerSalle, 21},
      {"SupprimerSalle", &D::SupprimerSalle, 22},
      {"ModifierSalle", &D::ModifierSalle, 23},
      {"CreerCours", &D::CreerCours, 24},
      {"SupprimerCours", &D::SupprimerCours, 25},
      {"ModifierCours", &D::ModifierCours, 26},
      {"PlacementAutomatique", &D::PlacementAutomatique, 27},
      {"RepartirSalles", &D::RepartirSalles, 33},
      {"ServiceWeb", &D::ServiceWeb, 28},
      {"VisualisationReservationSalle", &D::VisualisationReservationSalle, 103},
      {"EnvoiMails", &D::EnvoiMails, 55},
      {"CreerCursus", &D::CreerCursus, 30},
      {"SupprimerCursus", &D::SupprimerCursus, 31},
      {"ModifierCursus", &D::ModifierCursus, 32},
      {"Impressions", &D::Impressions, 56},
      {"GenerationPDF", &D::GenerationPDF, 57},
      {"ExportICal", &D::ExportICal, 58},
      {"LettresEtSMSTypes", &D::LettresEtSMSTypes, 59},
      {"EmissionSMS", &D::EmissionSMS, 34},
      {"GenerationPagesHTML", &D::GenerationPagesHTML, 35},
      {"CreerCalendriers", &D::CreerCalendriers, 67},
      {"ModifierCalendriers", &D::ModifierCalendriers, 60},
      {"SupprimerCalendriers", &D::SupprimerCalendriers, 68},
      {"AccesAbsences", &D::AccesAbsences, 61},
      {"AccesPlanning", &D::AccesPlanning, 62},
      {"AccesEtatsRecap", &D::AccesEtatsRecap, 63},
      {"AccesCourriersSMS", &D::AccesCourriersSMS, 64},
      {"AccesStage", &D::AccesStage, 65},
      {"FormatCourant", &D::FormatCourant, 54},
      {"CreationDemandeReservation", &D::CreationDemandeReservation, 36},
      {"DemandeReservationSiSalleLibre", &D::DemandeReservationSiSalleLibre, 37},
      {"CreerParent", &D::CreerParent, 38},
      {"SupprimerParent", &D::SupprimerParent, 39},
      {"ModifierParent", &D::ModifierParent, 40},
      {"ConsulterCoutHoraire", &D::ConsulterCoutHoraire, 66},
      {"ModifierCoutHoraire", &D::ModifierCoutHoraire, 41},
  };
  return table;
}

TypeEnsembleDroits DroitsVersEnsemble(const TypeDroitsFonctionnels& droits) {
  TypeEnsembleDroits e;
  for (const TypeCorrespondanceDroit& c : CorrespondancesDroits())
    if (droits.*c.Champ) e.Inclure(c.Bit);
  return e;
}

// FormatCourant marks a set that is already complete, which is returned unchanged. Since the
// marker is added here too, a second pass changes nothing. A set holding only UsageExclusif gains
// 6 to 23, 26, 27, 30 to 33, 103 and the marker.
TypeEnsembleDroits CompleterEnsembleDroits(const TypeEnsembleDroits& ensemble) {
  TypeEnsembleDroits e = ensemble;
  if (e.Contient(BitsDroits::FormatCourant)) return e;
  for (int bit : {26, 30, 31, 32, BitsDroits::FormatCourant, 103}) e.Inclure(bit);
  for (int bit = 6; bit <= 23; ++bit) e.Inclure(bit);
  if (e.Contient(BitsDroits::UsageExclusif)) {
    e.Inclure(27);
    e.Inclure(33);
  }
  if (e.Contient(BitsDroits::CreationSuppressionCours)) {
    e.Inclure(24);
    e.Inclure(25);
  }
  return e;
}

// Works on a completed copy, so the result can hold rights the caller's set lacks: even an empty
// set gives CreerMatiere (bit 6) as true.
TypeDroitsFonctionnels EnsembleVersDroits(const TypeEnsembleDroits& ensemble) {
  const TypeEnsembleDroits complet = CompleterEnsembleDroits(ensemble);
  TypeDroitsFonctionnels droits;
  for (const TypeCorrespondanceDroit& c : CorrespondancesDroits()) droits.*c.Champ = complet.Contient(c.Bit);
  return droits;
}

std::vector<uint8_t> EnsembleDroitsVersTableau(const TypeEnsembleDroits& ensemble) {
  return std::vector<uint8_t>(ensemble.Octets.begin(), ensemble.Octets.end());
}

TypeEnsembleDroits TableauVersEnsembleDroits(const std::vector<uint8_t>& tableau) {
  TypeEnsembleDroits e;
  // The smaller size bounds the copy: a short or empty array fills only the leading bytes, and
  // surplus bytes in a long one are ignored.
  std::copy_n(tableau.begin(), std::min(tableau.size(), e.Octets.size()), e.Octets.begin());
  return e;
}

TypeEnsembleDroits DroitsParDefaut(TypeGenreAutorisation genre) {
  switch (genre) {
    case TypeGenreAutorisation::GA_Admin: return EnsembleDroitsDe({{1, 41}, {50, 68}});
    // Compared with GA_Admin, this leaves out 34 to 37, 41 and 66.
    case TypeGenreAutorisation::GA_Modif: return EnsembleDroitsDe({{1, 33}, {38, 40}, {50, 65}, {67, 68}});
    case TypeGenreAutorisation::GA_ModifRestreinte:
    case TypeGenreAutorisation::GA_Consult: break;
  }
  return EnsembleDroitsDe({{50, 55}, {62, 65}, {67, 68}, {100, 103}});
}

void GetDroitsParDefaut(TypeGenreAutorisation genre, TypeEnsembleDroits& ensemble) {
  ensemble = DroitsParDefaut(genre);
}

// Wider than the defaults except for GA_Admin, where both are equal. GA_Modif may additionally
// receive 34 to 37, 41 and 66; the two remaining kinds, 56 to 61 and 66.
TypeEnsembleDroits DroitsAttribuables(TypeGenreAutorisation genre) {
  if (genre == TypeGenreAutorisation::GA_Admin || genre == TypeGenreAutorisation::GA_Modif)
    return EnsembleDroitsDe({{1, 41}, {50, 68}});
  return EnsembleDroitsDe({{50, 68}, {100, 103}});
}

// Covers bits without a row in the table as well; only bit 0 stays out.
TypeEnsembleDroits DroitsGroupeAdministrationInitial() { return EnsembleDroitsDe({{1, 255}}); }

namespace {

void InclureBitsDroits(TypeEnsembleDroits& e, std::initializer_list<int> bits) {
  for (int bit : bits) e.Inclure(bit);
}

void ExclureBitsDroits(TypeEnsembleDroits& e, std::initializer_list<int> bits) {
  for (int bit : bits) e.Exclure(bit);
}

// The upgrade of a set written by a program of major version 1, by its release V4.
void MettreAJourDroitsVersion1(TypeEnsembleDroits& e, TypeGenreAutorisation genre, int v4) {
  const bool modification = genre == TypeGenreAutorisation::GA_Admin || genre == TypeGenreAutorisation::GA_Modif;
  if (v4 == 1) e.Inclure(5);
  // The kind decides here, sometimes against the stored bits: GA_Modif loses 34 even if it had it,
  // and the restricted kinds lose 56 to 59.
  if (v4 >= 5 && v4 <= 7) {
    if (genre == TypeGenreAutorisation::GA_Admin) {
      InclureBitsDroits(e, {34, 35, 55, 56, 57, 58, 59});
    } else if (genre == TypeGenreAutorisation::GA_Modif) {
      // Bit 29 is read only here, where it carries over to 55 (EnvoiMails).
      if (e.Contient(29)) e.Inclure(55);
      InclureBitsDroits(e, {35, 56, 57, 58, 59});
      e.Exclure(34);
    } else {
      e.Inclure(55);
      ExclureBitsDroits(e, {56, 57, 58, 59});
    }
  }
  if (v4 == 8) {
    if (modification) e.Inclure(60);
    else e.Exclure(60);
  }
  e.Inclure(61);
}

}  // namespace

void MettreAJourEnsembleDroits(TypeEnsembleDroits& e, TypeGenreAutorisation genre, const TypeVersion& version) {
  const TypeVersion v(version, 4);
  if (v.Numeros[0] == 1) {
    MettreAJourDroitsVersion1(e, genre, v.Numeros[3]);
  } else if (v == TypeVersion{3, 0, 0, 0} && genre == TypeGenreAutorisation::GA_Modif) {
    // These moves must precede the later block, which adds 62 and 63 unconditionally and would
    // make both tests true.
    if (e.Contient(62)) {
      e.Inclure(36);
      e.Exclure(62);
    }
    if (e.Contient(63)) {
      e.Inclure(37);
      e.Exclure(63);
    }
    // Inverts 37 after the move: a set arriving with 63 ends without 37, one arriving with neither
    // ends with it.
    if (e.Contient(37)) e.Exclure(37);
    else e.Inclure(37);
  }
  if (v < TypeVersion{3, 0, 2, 0}) {
    InclureBitsDroits(e, {62, 63, 64, 65});
    if (e.Contient(20)) e.Inclure(40);
    if (e.Contient(18)) e.Inclure(38);
    if (e.Contient(19)) e.Inclure(39);
    // Relies on the version 1 step having run: a GA_Admin set from a V4 of 8 gets 60 there, then
    // 67 and 68 here.
    if (e.Contient(60)) InclureBitsDroits(e, {67, 68});
  }
}
