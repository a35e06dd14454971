#pragma once
// The numbers and resource names of the program's own mouse cursors, shared
// by the cursor loader and the build-time art generator.

inline constexpr int PremierCurseurNomme = 1;
inline constexpr int DernierCurseurNomme = 35;

inline constexpr const char* NomsCurseurs[DernierCurseurNomme + 1] = {
    nullptr,
    "CurseurDoubleClic",
    "CurseurClicDroit",
    "CurseurFlecheAvecPoigneeVersLeBas",
    "CurseurFlecheAvecPoigneeVersLeHaut",
    "CurseurFlecheAvecPoigneeDoubleVerticale",
    "CurseurFlecheAvecPoigneeVersLaDroite",
    "CurseurFlecheAvecPoigneeVersLaGauche",
    "CurseurFlecheAvecPoigneeDoubleHorizontale",
    "CurDeplacerFichier",
    "CurRangerFichier",
    "CurDetruireFichier",
    "CurseurAbsence",
    "CurseurRetard",
    "CurseurEclusion",
    "CurseurSensInterdit",
    "CurseurPinceau",
    "CurseurPinceauBleu",
    "CurseurPinceauMagenta",
    "CurseurPinceauViolet",
    "CurseurPinceauBleuClair",
    "CurseurPinceauOrange",
    "CurseurPinceauRouge",
    "CurseurPinceauVert",
    "CurseurCliclong",
    "CurseurMainOuverte",
    "CurseurCreationCours",
    "CurseurInfirmerie",
    "CurseurClic",
    "CurseurPinceauGris",
    "CurseurAssistantActive",
    "CurseurPeriodeCloturee",
    "CurseurPinceauBlanc",
    "CurseurCtrl+Clic",
    "CurseurInclureDans",
    "CurseurDeplacerIci",
};

// The text key of a cursor picture that holds its hot spot, "x,y".
inline constexpr const char* CleTextePointChaud = "PointChaud";
