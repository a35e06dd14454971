/*
 * Constant tables that describe the window's tabs and displays, read when the navigation tree is
 * built and when a tab's access is decided. A tab does not contain its displays: it gives a start
 * index and a count into one shared array, so the two tables have to be changed together. Captions
 * and hints are pointers to the resource strings declared first, and the reader loads their text.
 */
#pragma once
// The tabs of the controller's main window and their displays, in the order
// they are created. A tab asks the supervisor's access or, for "PLANGS",
// a potential administrator's; each display shows the screen of its class
// (an empty frame until that screen exists).

#include <array>

#include "foundation/noyau/ChainesRessource.h"

RESOURCESTRING(Onglets_RS_Plannings, "Plannings");
RESOURCESTRING(Onglets_RS_Utilisateurs, "Utilisateurs");
RESOURCESTRING(Onglets_RS_ParametresConnexion, "Paramètres de connexion");
RESOURCESTRING(Onglets_RS_ParametresSecurite, "Paramètres de sécurité");
RESOURCESTRING(Affichages_RS_Liste, "Liste");
RESOURCESTRING(Affichages_RS_HintListe, "Afficher la liste");
RESOURCESTRING(Affichages_RS_ListeUtilisateurs, "Liste des utilisateurs du réseau");
RESOURCESTRING(Affichages_RS_HintListeUtilisateurs, "Afficher la liste des utilisateurs du réseau");
RESOURCESTRING(Affichages_RS_ProfilsUtilisation, "Profils d'utilisation");
RESOURCESTRING(Affichages_RS_HintProfilsUtilisation, "Afficher les profils d'utilisation");
RESOURCESTRING(Affichages_RS_Affectation, "Affectation des utilisateurs");
RESOURCESTRING(Affichages_RS_HintAffectation, "Affecter les utilisateurs aux profils");
RESOURCESTRING(Affichages_RS_ConnexionControleur, "Paramétrer la connexion au contrôleur");
RESOURCESTRING(Affichages_RS_ConnexionParAdresse, "Gérer la connexion par adresse");
RESOURCESTRING(Affichages_RS_ListeConnexions, "Liste des connexions");
RESOURCESTRING(Affichages_RS_HintListeConnexions, "Afficher la liste des dernières connexions");

// Identifiant has to be unique only within its tab: "LISTE" appears in three rows, each under a
// different tab.
struct TDescriptionAffichage {
  const char* Identifiant;
  const TChaineRessource* Caption;
  const char* Image;  // a PNG resource
  const TChaineRessource* Hint;
  const char* ClasseFiche;
};

struct TDescriptionOnglet {
  const char* Identifiant;
  const char* Classe;
  const TChaineRessource* Caption;
  // When false, the check falls through to the potential-administrator flag, since tabs ask with
  // profile 0.
  bool AccesSuperviseur;
  int PremierAffichage;  // into AffichagesControleur
  int NombreAffichages;
};

inline constexpr const char* IdGroupeControleur = "PRNCP";
// Must match a row of OngletsControleur, because Construire finds the starting tab by this
// identifier.
inline constexpr const char* IdOngletPlannings = "PLANGS";

// Order matters here: a row inserted at index 1 would move the starts of the later tabs from 1, 4
// and 5 to 2, 5 and 6. The array size has to match too, as a row left unfilled would hold null
// pointers that Construire dereferences.
inline constexpr std::array<TDescriptionAffichage, 7> AffichagesControleur{{
    {"LISTE", &Affichages_RS_Liste, "AffichageListe", &Affichages_RS_HintListe, "TFrameListeProfilsServeur"},
    {"LST_UTIL", &Affichages_RS_ListeUtilisateurs, "AffichageListe", &Affichages_RS_HintListeUtilisateurs,
     "TFicheListeUtilisateurs"},
    {"LST_PRF_UTIL", &Affichages_RS_ProfilsUtilisation, "AffichageProfilAutorisation",
     &Affichages_RS_HintProfilsUtilisation, "TFicheProfilsUtilisateurs"},
    {"AFF_UTL", &Affichages_RS_Affectation, "AffichageAffectation", &Affichages_RS_HintAffectation,
     "TFicheListesAffectationUtilisateurs"},
    {"LISTE", &Affichages_RS_ConnexionControleur, "AffichageParametres", &Affichages_RS_ConnexionControleur,
     "TFicheParametresControleur"},
    {"LISTE", &Affichages_RS_ConnexionParAdresse, "AffichageParametres", &Affichages_RS_ConnexionParAdresse,
     "TFicheParametreSecuriteClientServeur"},
    {"RECAPITULATIF", &Affichages_RS_ListeConnexions, "AffichageListe", &Affichages_RS_HintListeConnexions,
     "TFichePanneauControleSecuriteClientServeur"},
}};

// The ranges 0, 1 to 3, 4, and 5 to 6 cover the seven displays without gap or overlap.
inline constexpr std::array<TDescriptionOnglet, 4> OngletsControleur{{
    {"PLANGS", "TOngletPlannings", &Onglets_RS_Plannings, false, 0, 1},
    {"UTLS", "TOngletUtilisateurs", &Onglets_RS_Utilisateurs, true, 1, 3},
    {"PRM_CNX", "TOngletParametresConnexion", &Onglets_RS_ParametresConnexion, true, 4, 1},
    {"PRM_SECR", "TOngletParametresSecurite", &Onglets_RS_ParametresSecurite, true, 5, 2},
}};
