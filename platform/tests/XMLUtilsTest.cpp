#include <gtest/gtest.h>

#include "foundation/tests/ImpressionQt.h"
#include "platform/xml/XMLUtils.h"

namespace {

// The written form, with CR LF shown as "\n" for readability.
QString Ecrit(const TNoeudXML& n) { return n.XML().replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

TEST(XMLUtils, TypedReads) {
  const TDocumentXML doc = TDocumentXML::DepuisTexte(
      "<o><port>49300</port><actif>TRUE</actif><vide/><nom a=\"x\">Nom</nom><faux>non</faux></o>");
  const TNoeudXML o = doc.ElementDocument();
  EXPECT_TRUE(NoeudExiste(o, "port"));
  EXPECT_FALSE(NoeudExiste(o, "absent"));
  EXPECT_EQ(ValeurNoeud(o, "nom/@a"), "x");
  EXPECT_EQ(ValeurNoeud(o, "absent"), "");
  EXPECT_EQ(TexteDuNoeud(SelectionnerNoeud(o, "nom")), "Nom");
  EXPECT_EQ(LireTexteNoeud(o, "absent", "défaut"), QStringLiteral("défaut"));
  EXPECT_EQ(LireTexteNoeud(o, "vide", "défaut"), "");
  EXPECT_EQ(LireEntierNoeud(o, "port", 1), 49300);
  EXPECT_EQ(LireEntierNoeud(o, "nom", 1), 1);
  EXPECT_EQ(LireEntierNoeud(o, "absent", 2), 2);
  EXPECT_TRUE(LireBooleenNoeud(o, "actif", false));
  EXPECT_FALSE(LireBooleenNoeud(o, "faux", true));
  EXPECT_TRUE(LireBooleenNoeud(o, "vide", true));
  EXPECT_EQ(SelectionnerNoeuds(o, "*").size(), 5);
}

TEST(XMLUtils, WritesAttributesAndElements) {
  TDocumentXML doc = TDocumentXML::DepuisTexte("<o/>");
  TNoeudXML o = doc.ElementDocument();
  EcrireAttribut(o, "a", QStringLiteral("1"));
  EcrireAttribut(o, "b", QStringLiteral("2"));
  EcrireAttribut(o, "a", std::nullopt);
  AjouterElementTexte(o, "t", "texte");
  AjouterElementTexte(o, "v", "");
  AjouterElementBooleen(o, "b", true);
  AjouterElementEntier(o, "e", -5);
  EXPECT_EQ(o.XML(), "<o b=\"2\"><t>texte</t><v/><b>true</b><e>-5</e></o>");
}

TEST(XMLFormateur, IndentsWithTabs) {
  TDocumentXML doc = TDocumentXML::DepuisTexte("<racine><groupe/></racine>");
  TNoeudXML groupe = doc.ElementDocument().PremierFils();
  EXPECT_EQ(TXMLFormateur::Indentation(groupe), 1);
  TXMLFormateur::AjouterElement(groupe, "a", -1);
  EXPECT_EQ(Ecrit(groupe), "<groupe>\n\t\t<a/>\n\t</groupe>");
  TXMLFormateur::AjouterElement(groupe, "b", -1, "valeur");
  EXPECT_EQ(Ecrit(groupe), "<groupe>\n\t\t<a/>\n\t\t<b>valeur</b>\n\t</groupe>");
  TXMLFormateur::AjouterElement(groupe, "avant", 1);  // before <a/>
  EXPECT_EQ(Ecrit(groupe), "<groupe>\n\t\t<avant/>\n\t\t<a/>\n\t\t<b>valeur</b>\n\t</groupe>");
  EXPECT_EQ(doc.VersOctets(),
            "<racine><groupe>\r\n\t\t<avant/>\r\n\t\t<a/>\r\n\t\t<b>valeur</b>\r\n\t</groupe></racine>");
}

TEST(XMLFormateur, IndentsAWholeTreeButNotTexts) {
  TDocumentXML doc = TDocumentXML::DepuisTexte("<r><a><b x=\"1\"/><!--c--><t> texte </t></a><vide/></r>");
  TXMLFormateur::Indenter(doc.ElementDocument());
  EXPECT_EQ(Ecrit(doc.ElementDocument()),
            "<r>\n\t<a>\n\t\t<b x=\"1\"/>\n\t\t<!--c-->\n\t\t<t> texte </t>\n\t</a>\n\t<vide/>\n</r>");
}

TEST(XMLFormateur, CommentsAndTitles) {
  TDocumentXML doc = TDocumentXML::DepuisTexte("<r/>");
  TNoeudXML r = doc.ElementDocument();
  TXMLFormateur::AjouterCommentaire(r, "a--b", TNoeudXML());
  EXPECT_EQ(r.Fils(1).Valeur(), "a==b");
  TDocumentXML doc2 = TDocumentXML::DepuisTexte("<r/>");
  TNoeudXML r2 = doc2.ElementDocument();
  TXMLFormateur::AjouterCommentaireTitre(r2, "Titre", TNoeudXML());
  const QList<TNoeudXML> commentaires = r2.SelectionnerNoeuds("comment()");
  ASSERT_EQ(commentaires.size(), 3);
  EXPECT_EQ(commentaires[0].Valeur(), QString(69, QLatin1Char('*')));
  EXPECT_EQ(commentaires[1].Valeur(), "  Titre  " + QString(60, QLatin1Char(' ')));
  EXPECT_EQ(commentaires[1].Valeur().size(), commentaires[0].Valeur().size());
}

TEST(XMLFormateur, AppendsFragments) {
  TDocumentXML doc = TDocumentXML::DepuisTexte("<r/>");
  TNoeudXML r = doc.ElementDocument();
  TXMLFormateur::AjouterXML(r, "<a>1</a><b/>");
  EXPECT_EQ(Ecrit(r), "<r>\n\t<a>1</a>\n\t<b/>\n</r>");
  TXMLFormateur::AjouterXML(r, "<pas fermé>");
  EXPECT_EQ(r.SelectionnerNoeuds("*").size(), 2);
}

TEST(XMLFormateur, RemovesAndKeepsTheIndentation) {
  TDocumentXML doc = TDocumentXML::DepuisTexte("<r>\n\t<a/>\n\t<b/>\n\t<c/>\n</r>");
  TNoeudXML r = doc.ElementDocument();
  TXMLFormateur::SupprimerElement(r.SelectionnerNoeud("b"));
  EXPECT_EQ(Ecrit(r), "<r>\n\t<a/>\n\t<c/>\n</r>");
  // The last child: the text before it becomes the closing indentation.
  TDocumentXML dernier = TDocumentXML::DepuisTexte("<r>\n\t<a/>\n\t<b/></r>");
  TXMLFormateur::SupprimerElement(dernier.ElementDocument().SelectionnerNoeud("b"));
  EXPECT_EQ(Ecrit(dernier.ElementDocument()), "<r>\n\t<a/>\n</r>");
  // A last element goes with the comment right before it.
  TDocumentXML avecCommentaire = TDocumentXML::DepuisTexte("<r><a/><!--b--><b/></r>");
  TXMLFormateur::SupprimerElement(avecCommentaire.ElementDocument().SelectionnerNoeud("b"));
  EXPECT_EQ(avecCommentaire.ElementDocument().XML(), "<r><a/></r>");
  // Between two comments, the element takes the following one with it.
  TDocumentXML entreCommentaires = TDocumentXML::DepuisTexte("<r><!--x--><a/><!--y--><b/></r>");
  TXMLFormateur::SupprimerElement(entreCommentaires.ElementDocument().SelectionnerNoeud("a"));
  EXPECT_EQ(entreCommentaires.ElementDocument().XML(), "<r><!--x--><b/></r>");
}

TEST(XMLFormateur, SortsChildrenWithTheirComments) {
  TDocumentXML trie = TDocumentXML::DepuisTexte("<r>\n\t<e n=\"a\"/>\n\t<e n=\"B\"/>\n\t<e n=\"c\"/>\n</r>");
  const QString avant = trie.ElementDocument().XML();
  EXPECT_FALSE(TXMLFormateur::TrierNoeudsFils(trie.ElementDocument(), "n"));
  EXPECT_EQ(trie.ElementDocument().XML(), avant);

  TDocumentXML doc =
      TDocumentXML::DepuisTexte("<r>\n\t<e n=\"c\"/>\n\t<!--sur b-->\n\t<e n=\"b\"/>\n\t<e n=\"A\"/>\n</r>");
  TNoeudXML r = doc.ElementDocument();
  EXPECT_TRUE(TXMLFormateur::TrierNoeudsFils(r, "n"));
  QStringList ordre;
  for (const TNoeudXML& e : r.SelectionnerNoeuds("e")) ordre << *e.Attribut("n");
  EXPECT_EQ(ordre, (QStringList{"A", "b", "c"}));
  EXPECT_EQ(r.SelectionnerNoeuds("comment()").size(), 1);
  EXPECT_FALSE(TXMLFormateur::TrierNoeudsFils(r, "n"));
}

TEST(XMLFormateur, MovesAnElementToAPosition) {
  TDocumentXML doc = TDocumentXML::DepuisTexte("<r>\n\t<a/>\n\t<b/>\n\t<c/>\n</r>");
  TNoeudXML r = doc.ElementDocument();
  TXMLFormateur::DeplacerElement(r.SelectionnerNoeud("c"), 1);
  QStringList ordre;
  for (const TNoeudXML& e : r.SelectionnerNoeuds("*")) ordre << e.Nom();
  EXPECT_EQ(ordre, (QStringList{"c", "a", "b"}));
  EXPECT_EQ(Ecrit(r), "<r>\n\t<c/>\n\t<a/>\n\t<b/>\n</r>");
}

}  // namespace
