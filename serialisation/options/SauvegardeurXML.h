#pragma once
// TSauvegardeurXML: the store of a property tree under an XML element.
//
//   node     := { value }                       one element per direct value, in name order
//   value    := <Integer nom=N val=I/>           signed decimal
//             | <Cardinal nom=N val=U/>          unsigned decimal
//             | <Int64 nom=N val=I/>             signed decimal
//             | <Extended nom=N val=F/>          float text
//             | <TDateTime nom=N val=F/>         days since 1899-12-30, float text
//             | <Boolean nom=N val="-1"|"0"/>
//             | <String nom=N>text</String>      line breaks read back as CR LF
//             | <Set nom=N>64 hex digits</Set>   the 32 bytes, byte 0 first, upper case
//             | <Blob nom=N>hex pairs</Blob>     upper case; empty for an empty block
//             | <Proprietes nom=N> node </Proprietes>
//   float text: at most 15 significant digits, "." separator, "1E20" style for
//               very large or very small magnitudes; a double that 15 digits
//               do not give back gets its shortest exact text (up to 17);
//               "INF", "-INF" and "NAN" for the values that are no numbers
// "nom" is written after the value, "val" last. Element names are compared
// exactly. See docs/formats/proprietes.md.
//
// Reading is for outside input: an unknown element raises
// EExceptionSauvegardeurXML "Tag de type inconnu : %s", a bad number the
// conversion error, a name met twice the duplicate error, a tree deeper than
// ProfondeurMaxXML levels (nesting and dotted names together) a depth error;
// the values read before the failure stay in the tree. Writing refuses
// (EExceptionSauvegardeurXML) a name or a text holding a character that XML
// cannot carry, so that every value written reads back the same: numbers
// and bytes exactly, floats as the same double, texts with their line
// breaks as CR LF. Text between the
// elements (indentation) and comments are skipped. The node's document is
// used by one thread at a time.

#include "platform/xml/DocumentXML.h"
#include "serialisation/options/Proprietes.h"

class EExceptionSauvegardeurXML : public TExceptionDerivee<EExceptionSauvegardeurXML, EExceptionSauvegardeur> {
 public:
  using TExceptionDerivee::TExceptionDerivee;
  static constexpr const char* NomClasse = "EExceptionSauvegardeurXML";
};

// The float text of the store, and its reading (which raises the conversion error).
QString TexteReelXML(long double valeur);
long double LireReelXML(const QString& texte);

class TSauvegardeurXML : public TSauvegardeur {
 public:
  static constexpr int ProfondeurMaxXML = 256;

  explicit TSauvegardeurXML(TNoeudXML noeud) : FNode(std::move(noeud)) {}

  // Empties the tree, then reads every element under the node; 0.
  int Lire(TProprietes& props) override;
  // Appends the tree's values under the node (its other children stay).
  void Ecrire(const TProprietes& props) override;
  void Rewind() override {}

  static void EcrireXML(const TProprietes& props, const TNoeudXML& noeud);
  static int LireXML(TProprietes& props, const TNoeudXML& noeud);
  static int MettreAJourXML(TProprietes& reference, const TNoeudXML& noeud, TProprietes* inconnues);

  // The element name of each kind, in the order of TypeTypeProp.
  static QString NomElement(TypeTypeProp type);

 private:
  void LireNiveau(TProprietes& props, const TNoeudXML& noeud, int profondeur);

  TNoeudXML FNode;
};
