#pragma once
// XML helpers over our DOM: XPath selection with typed reads, attribute and
// element writing, and TXMLFormateur, which edits a tree while keeping it
// indented with tabs (a child at depth d+1 is preceded by a line break and
// d+1 tabs, the closing tag of an element at depth d by a line break and d
// tabs) and keeping comments attached to the elements they describe.

#include <optional>

#include "foundation/noyau/ClassesFinalisables.h"
#include "platform/xml/DocumentXML.h"

QList<TNoeudXML> SelectionnerNoeuds(const TNoeudXML& noeud, const QString& chemin);
TNoeudXML SelectionnerNoeud(const TNoeudXML& noeud, const QString& chemin);
bool NoeudExiste(const TNoeudXML& noeud, const QString& chemin);
QString ValeurNoeud(const TNoeudXML& noeud, const QString& chemin);
QString TexteDuNoeud(const TNoeudXML& noeud);
QString LireTexteNoeud(const TNoeudXML& noeud, const QString& chemin, const QString& defaut);
int LireEntierNoeud(const TNoeudXML& noeud, const QString& chemin, int defaut);
bool LireBooleenNoeud(const TNoeudXML& noeud, const QString& chemin, bool defaut);
// No value removes the attribute.
void EcrireAttribut(TNoeudXML noeud, const QString& nom, const std::optional<QString>& valeur);
TNoeudXML AjouterElementTexte(TNoeudXML parent, const QString& nom, const QString& texte);
TNoeudXML AjouterElementBooleen(TNoeudXML parent, const QString& nom, bool valeur);
TNoeudXML AjouterElementEntier(TNoeudXML parent, const QString& nom, int64_t valeur);

class TXMLFormateur : public TClasseNonInstanciable {
 public:
  // The number of ancestors below the document.
  static int Indentation(const TNoeudXML& noeud);

  static TNoeudXML AjouterElement(TNoeudXML parent, const TNoeudXML& noeud, const TNoeudXML& avant);
  // -1, or a position not below the parent's number of children, is the end.
  static TNoeudXML AjouterElement(TNoeudXML parent, const TNoeudXML& noeud, int position);
  static TNoeudXML AjouterElement(TNoeudXML parent, const QString& balise, int position);
  static TNoeudXML AjouterElement(TNoeudXML parent, const QString& balise, const TNoeudXML& avant);
  static TNoeudXML AjouterElement(TNoeudXML parent, const QString& balise, int position, const QString& valeur);
  // "*" is a rule of asterisks; "--" becomes "==".
  static TNoeudXML AjouterCommentaire(TNoeudXML parent, const QString& texte, const TNoeudXML& avant);
  static void AjouterCommentaireTitre(TNoeudXML parent, const QString& texte, const TNoeudXML& avant);
  // Appends the elements of a fragment; a fragment that does not parse adds nothing.
  static void AjouterXML(TNoeudXML parent, const QString& fragment);
  static void SupprimerElement(TNoeudXML noeud);
  static void DeplacerElement(TNoeudXML noeud, int position);
  // Sorts the element children by an attribute, ignoring case; true when anything moved.
  static bool TrierNoeudsFils(TNoeudXML parent, const QString& attribut);
  // Indents the elements below `element` that hold only elements and
  // comments; elements with text keep their content as it is.
  static void Indenter(TNoeudXML element);
};
