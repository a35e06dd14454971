/*
 * Declares the messages that the formatters hand to their exceptions. Code loads a text by its
 * identifier with ChargerChaine and, when it has placeholders, fills it through Format. The suffix
 * of an identifier mirrors its arguments: _S for one %s, _SS for two, _D for one %d and no suffix
 * for none. Changing a placeholder therefore means changing the identifier and its callers
 * together.
 */
#pragma once
// The user-visible texts of the serialisation library (resource strings).

#include "foundation/noyau/ChainesRessource.h"

RESOURCESTRING(Formatter_RS_ErreurLecture, "Erreur de lecture du flux");
RESOURCESTRING(Formatter_RS_ErreurEcriture, "Erreur d'écriture dans le flux");
// Filled with the formatter's ClassName, then the name of the type kind.
RESOURCESTRING(Serialisation_RS_EcritureTypeNonPrisEnCharge_SS, "%s.Write () ne sait pas écrire une donnée de type %s");
RESOURCESTRING(Serialisation_RS_LectureTypeNonPrisEnCharge_SS, "%s.Read () ne sait pas lire une donnée de type %s");
// Raised by LireMetaInfo with the name read when the lookup finds no entry.
RESOURCESTRING(MetaInfo_RS_MetaInfoIncomplete_S, "Les méta-informations de nom \"%s\" sont incomplètes ou manquantes.");
RESOURCESTRING(FSFichierCommandes_RS_PasDeCompatibiliteDescendante,
               "L'écriture dans un ancien format n'est pas supportée");
RESOURCESTRING(BinaryFormatter_RS_TypeElementsInconnu_S,
               "Les éléments d'un tableau de type %s n'ont pas d'informations de type à l'exécution");
RESOURCESTRING(CustomFormateurTexte_RS_PasLeBonNombreDeCaracteres_S,
               "L'expression \"%s\" n'a pas le nombre de caractères attendu.");
RESOURCESTRING(FormateurTexte_RS_PasUnBooleen_S, "'%s' n'est pas une valeur booléenne");
RESOURCESTRING(FormateurTexte_RS_PasUnEntier_S, "'%s' n'est pas une valeur entière correcte");
RESOURCESTRING(FormateurTexte_RS_PasUnReel_S, "'%s' n'est pas une valeur en virgule flottante correcte");
RESOURCESTRING(FormateurTexte_RS_DebordementEntier, "Débordement d'entier");
RESOURCESTRING(FormateurTexte_RS_DebordementReel, "Débordement de virgule flottante");
RESOURCESTRING(FormateurTexte_RS_MauvaisFormat, "Mauvais format");
RESOURCESTRING(FormateurTexte_RS_PasUnGuid_S, "'%s' n'est pas un GUID correct");

// Checks that a stream or a peer cannot get round.
RESOURCESTRING(Formatter_RS_ObjetSansMetaInfo, "Impossible d'écrire l'objet : sa classe n'a pas de méta-informations");
// Also raised when the instanciator exists but returns null.
RESOURCESTRING(Formatter_RS_PasDInstanciateur_S,
               "La classe \"%s\" n'a pas d'instanciateur : l'objet qui la nomme ne peut pas être lu");
// Order matters: the name read first, then the expected class.
RESOURCESTRING(Formatter_RS_ClasseInattendue_SS, "La classe \"%s\" lue dans le flux n'est pas une classe %s");
// Receives ProfondeurObjetsMax, the last level accepted, hence "plus de".
RESOURCESTRING(Formatter_RS_ImbricationTropProfonde_D, "Objets imbriqués sur plus de %d niveaux dans le flux");
RESOURCESTRING(Formatter_RS_LongueurIncorrecte_D, "Longueur ou nombre incorrect dans le flux : %d");
RESOURCESTRING(Formatter_RS_TailleIncorrecte_D, "Taille de valeur incorrecte dans le flux : %d");
// Raised only after the object has been read in full.
RESOURCESTRING(Formatter_RS_ObjetCompte, "LireObjetClasse ne rend pas un objet libéré par comptage de références");
RESOURCESTRING(Formatter_RS_PasDEncodage, "Le formateur n'a pas d'encodage de texte");
