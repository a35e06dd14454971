#pragma once
// The tabs of the controller's main window and their displays, in the order
// they are created. A tab asks the supervisor's access or, for "PLANGS",
// a potential administrator's; each display shows the screen of its class
// (an empty frame until that screen exists).

#include <array>

struct TDescriptionAffichage {
  const char* Identifiant;
  const char* Caption;
  const char* Image;  // a PNG resource
  const char* Hint;
  const char* ClasseFiche;
};

struct TDescriptionOnglet {
  const char* Identifiant;
  const char* Classe;
  const char* Caption;
  bool AccesSuperviseur;
  int PremierAffichage;  // into AffichagesControleur
  int NombreAffichages;
};

inline constexpr const char* IdGroupeControleur = "PRNCP";
inline constexpr const char* IdOngletPlannings = "PLANGS";

inline constexpr std::array<TDescriptionAffichage, 7> AffichagesControleur{{
    {"LISTE", "Liste", "AffichageListe", "Afficher la liste", "TFrameListeProfilsServeur"},
    {"LST_UTIL", "Liste des utilisateurs du réseau", "AffichageListe", "Afficher la liste des utilisateurs du réseau",
     "TFicheListeUtilisateurs"},
    {"LST_PRF_UTIL", "Profils d'utilisation", "AffichageProfilAutorisation", "Afficher les profils d'utilisation",
     "TFicheProfilsUtilisateurs"},
    {"AFF_UTL", "Affectation des utilisateurs", "AffichageAffectation", "Affecter les utilisateurs aux profils",
     "TFicheListesAffectationUtilisateurs"},
    {"LISTE", "Paramétrer la connexion au contrôleur", "AffichageParametres", "Paramétrer la connexion au contrôleur",
     "TFicheParametresControleur"},
    {"LISTE", "Gérer la connexion par adresse", "AffichageParametres", "Gérer la connexion par adresse",
     "TFicheParametreSecuriteClientServeur"},
    {"RECAPITULATIF", "Liste des connexions", "AffichageListe", "Afficher la liste des dernières connexions",
     "TFichePanneauControleSecuriteClientServeur"},
}};

inline constexpr std::array<TDescriptionOnglet, 4> OngletsControleur{{
    {"PLANGS", "TOngletPlannings", "Plannings", false, 0, 1},
    {"UTLS", "TOngletUtilisateurs", "Utilisateurs", true, 1, 3},
    {"PRM_CNX", "TOngletParametresConnexion", "Paramètres de connexion", true, 4, 1},
    {"PRM_SECR", "TOngletParametresSecurite", "Paramètres de sécurité", true, 5, 2},
}};
