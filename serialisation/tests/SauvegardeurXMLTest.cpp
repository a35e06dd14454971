/*
 * Checks how a property tree is turned into XML and back: the element name gives the kind of
 * value, the nom attribute its path, and the val attribute or the element text its content. Round
 * trips go through real bytes, written and parsed again, so escaping and line ends are tested as
 * well. Other tests compare the exact markup, or read hand-written elements with odd or faulty
 * values. Helpers put the content under an Options root, which is the element that reading and
 * writing start from.
 */
#include <gtest/gtest.h>

#include "foundation/tests/ImpressionQt.h"
#include "serialisation/options/SauvegardeurXML.h"

namespace {

// Creating an element does not place it in the document, so it is attached here before it is
// returned.
TNoeudXML Racine(const TDocumentXML& doc, const QString& nom = QStringLiteral("Options")) {
  TNoeudXML racine = doc.CreerElement(nom);
  doc.Noeud().AjouterFils(racine);
  return racine;
}

// Writes the tree under a root element, then parses the bytes back.
TDocumentXML EcrireEtRelire(const TProprietes& props) {
  const TDocumentXML doc = TDocumentXML::Nouveau();
  TSauvegardeurXML::EcrireXML(props, Racine(doc));
  return TDocumentXML::DepuisOctets(doc.VersOctets());
}

TDocumentXML Document(const char* corps) {
  return TDocumentXML::DepuisTexte(QStringLiteral("<Options>") + QString::fromUtf8(corps) +
                                   QStringLiteral("</Options>"));
}

TEST(SauvegardeurXML, ChaqueGenreFaitLAllerRetour) {
  TProprietes p;
  // Written as a subtraction because 2147483648 does not fit an int: its negation would have a
  // wider type and select another kind of value.
  p.Ajouter("i", -2147483647 - 1);
  p.Ajouter("c", 4294967295u);
  p.Ajouter("g", int64_t(-9000000000000000000));
  p.Ajouter("e", -1.25E-7L);
  p.Ajouter("vide", "");
  // Markup characters, a carriage return, a tab and a trailing space are what an XML parser may
  // alter if they are not escaped.
  p.Ajouter("texte", "Élève <b> & \"x\"\r\nligne 2\t ");
  p.Ajouter("vrai", true);
  p.Ajouter("faux", false);
  TypeByteSet s;
  s.Inclure(0);
  s.Inclure(255);
  p.Ajouter("ens", s);
  p.Ajouter("blob", TypeValeurProp::Blob(QByteArray("\x00\xFF\x10", 3)));
  p.Ajouter("blobvide", TypeValeurProp::BlobVide());
  p.Ajouter("date", TypeValeurProp::DateTime(45123.75));
  p.Ajouter("sous.arbre.n", 3);
  p.Ajouter("sous.vide", std::make_shared<TProprietes>());

  TProprietes relu;
  // Must be gone after the read: LireXML replaces the content of the tree and does not add to it.
  relu.Ajouter("efface", 1);
  EXPECT_EQ(TSauvegardeurXML::LireXML(relu, EcrireEtRelire(p).ElementDocument()), 0);
  const QStringList chemins = p.CheminsFeuilles();
  EXPECT_EQ(relu.CheminsFeuilles(), chemins);
  for (const QString& c : chemins) EXPECT_TRUE(relu.GetAvecException(c) == p.GetAvecException(c)) << c.toStdString();
  // An empty branch has no leaf path, so the loop above cannot see it and it is checked on its
  // own.
  EXPECT_TRUE(relu.ProprieteExiste("sous.vide"));
  EXPECT_EQ(relu.GetBlob("blob"), QByteArray("\x00\xFF\x10", 3));
  EXPECT_EQ(relu.GetAvecException("blobvide").TypeProp(), TypeTypeProp::tvBlob);
}

TEST(SauvegardeurXML, Disposition) {
  TProprietes p;
  p.Ajouter("b", true);
  p.Ajouter("A.x", 1.5L);
  TypeByteSet s;
  // Members 1 and 9 are each bit 1 of their byte, the first and the second, hence the leading 0202
  // in the expected text.
  s.Inclure(1);
  s.Inclure(9);
  p.Ajouter("s", s);
  p.Ajouter("t", "a\nb");
  p.Ajouter("z", TypeValeurProp::Blob("\x0A\xBC"));
  const TDocumentXML doc = TDocumentXML::Nouveau();
  TNoeudXML racine = Racine(doc);
  // Already there before the write, to show that EcrireXML appends to the element without clearing
  // it.
  racine.AjouterFils(doc.CreerCommentaire("gardé"));
  TSauvegardeurXML::EcrireXML(p, racine);
  EXPECT_EQ(racine.XML(),
            "<Options><!--gardé-->"
            "<Proprietes nom=\"A\"><Extended nom=\"x\" val=\"1.5\"/></Proprietes>"
            "<Boolean nom=\"b\" val=\"-1\"/>"
            "<Set nom=\"s\">0202000000000000000000000000000000000000000000000000000000000000</Set>"
            "<String nom=\"t\">a\r\nb</String>"
            "<Blob nom=\"z\">0ABC</Blob>"
            "</Options>");
}

TEST(SauvegardeurXML, UnFichierDUneVersionPrecedenteSeRelit) {
  // Covers forms that the writer does not produce in these tests but the reader accepts: a dotted
  // path in nom, "$10" as hexadecimal for 16, "True" beside -1, and a lone line feed that is read
  // as a carriage return and line feed. White space and comments between elements are skipped.
  const TDocumentXML doc = Document(
      "\r\n\t<!-- options -->\r\n"
      "\t<Integer nom=\"debug.niveau\" val=\"$10\"/>\r\n"
      "\t<Boolean nom=\"actif\" val=\"True\"/>\r\n"
      "\t<Proprietes nom=\"p\">\r\n\t\t<String nom=\"t\">un\ndeux</String>\r\n\t</Proprietes>\r\n"
      "\t<Set nom=\"s\">ff</Set>\r\n"
      "\t<Blob nom=\"b\">0102zz03</Blob>\r\n"
      "\t<String>sans nom</String>\r\n"
      "\t<Cardinal nom=\"c\" val=\"4294967297\"/>\r\n");
  TProprietes p;
  TSauvegardeurXML::LireXML(p, doc.ElementDocument());
  EXPECT_EQ(p.Get("debug.niveau", 0), 16);
  EXPECT_TRUE(p.Get("actif", false));
  EXPECT_EQ(p.Get("p.t", ""), "un\r\ndeux");
  TypeByteSet s;
  EXPECT_TRUE(p.GetSet("s", s.Octets.data(), 32));
  // The text gives a single byte; the rest of the 32 is filled with zeros.
  EXPECT_EQ(s.Octets[0], 0xFF);
  EXPECT_EQ(s.Octets[1], 0);
  // Bytes past a pair that is not hexadecimal are zero.
  EXPECT_EQ(p.GetBlob("b"), QByteArray("\x01\x02\x00\x00", 4));
  // An element without nom is stored under the empty name.
  EXPECT_EQ(p.Get("", ""), "sans nom");
  EXPECT_EQ(p.Get("c", 0u), 1u);  // kept in 32 bits
}

TEST(SauvegardeurXML, LesErreursGardentCeQuiPrecede) {
  struct Cas {
    const char* corps;
    const char* message;
  };
  // Each row has a valid "a" before the faulty element. Tag names are case-sensitive, so "integer"
  // is unknown, while property names are not, so "A" collides with "a".
  const Cas cas[] = {
      {"<Integer nom=\"a\" val=\"1\"/><integer nom=\"b\" val=\"2\"/>", "Tag de type inconnu : integer"},
      {"<Integer nom=\"a\" val=\"1\"/><Integer nom=\"b\" val=\"1x\"/>", "'1x' n'est pas une valeur entière valide"},
      {"<Integer nom=\"a\" val=\"1\"/><Extended nom=\"b\" val=\"1,5\"/>",
       "'1,5' n'est pas une valeur en virgule flottante correcte"},
      {"<Integer nom=\"a\" val=\"1\"/><Boolean nom=\"b\" val=\"oui\"/>", "'oui' n'est pas une valeur booléenne"},
      {"<Integer nom=\"a\" val=\"1\"/><Integer nom=\"A\" val=\"2\"/>",
       "La liste de chaînes n'autorise pas les doublons"},
  };
  for (const Cas& c : cas) {
    TProprietes p;
    try {
      TSauvegardeurXML::LireXML(p, Document(c.corps).ElementDocument());
      ADD_FAILURE() << c.corps;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), QString::fromUtf8(c.message));
    }
    // A failed read is not rolled back: what came before the fault stays in the tree.
    EXPECT_EQ(p.Get("a", 0), 1) << c.corps;
  }
}

TEST(SauvegardeurXML, UneArborescenceTropProfondeEstRefusee) {
  const QString chemin = QStringList(300, QStringLiteral("a")).join(QLatin1Char('.'));
  const TDocumentXML doc = TDocumentXML::Nouveau();
  TNoeudXML racine = Racine(doc);
  TNoeudXML element = racine.AjouterFils(doc.CreerElement("Integer"));
  element.DefinirAttribut("nom", chemin);
  element.DefinirAttribut("val", "1");
  TProprietes p;
  EXPECT_THROW(TSauvegardeurXML::LireXML(p, racine), EExceptionSauvegardeurXML);
  // The same depth made by nesting.
  TNoeudXML parent = racine;
  // Takes the first element away, so the second read can fail only because of the nesting.
  racine.RetirerFils(element);
  for (int i = 0; i < 200; ++i) {
    TNoeudXML fils = parent.AjouterFils(doc.CreerElement("Proprietes"));
    // Each element adds two levels, so 200 of them make 400. Counting elements alone would miss
    // half the depth.
    fils.DefinirAttribut("nom", "a.b");
    parent = fils;
  }
  EXPECT_THROW(TSauvegardeurXML::LireXML(p, racine), EExceptionSauvegardeurXML);
}

TEST(SauvegardeurXML, MettreAJourDepuisUnNoeud) {
  const TDocumentXML doc = Document("<Integer nom=\"connu\" val=\"5\"/><Integer nom=\"autre\" val=\"6\"/>");
  TProprietes reference, inconnues;
  reference.Ajouter("connu", 1);
  reference.Ajouter("seul", 2);
  // The shared name takes the value of the node, 5, a name absent from the node keeps its own, and
  // the unknown one goes to the separate tree.
  TSauvegardeurXML::MettreAJourXML(reference, doc.ElementDocument(), &inconnues);
  EXPECT_EQ(reference.Get("connu", 0), 5);
  EXPECT_EQ(reference.Get("seul", 0), 2);
  EXPECT_FALSE(reference.ProprieteExiste("autre"));
  EXPECT_EQ(inconnues.CheminsFeuilles(), QStringList{"autre"});
}

}  // namespace
