/*
 * Runs TUtilitaireXML against small documents and schemas: loading, validation, node edits,
 * counting, paths turned into URLs and new documents. Its operations report through a
 * PErreurStatut that is empty on success, so EXPECT_FALSE on a result means that the call worked.
 * On failure the tests look at the message, at the status read by StatutDe and at the lines that a
 * TTraceurEssai collected meanwhile. The wording that comes from the XML parser is not fixed here:
 * it is taken from the trace and must be found again in the error message.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "foundation/journal/Traceur.h"
#include "import/tests/EssaisImport.h"
#include "import/xml/UtilitaireXML.h"

namespace {

// KV_SOURCE_TESTS has to be a string literal, since it is joined to "/donnees/" at compile time.
QString Donnee(const QString& nom) { return QStringLiteral(KV_SOURCE_TESTS "/donnees/") + nom; }

// Gives 0 for an empty error or one of another class, which matches neither of the statuses
// expected here, 0x84 and 0x44.
uint8_t StatutDe(const PErreurStatut& erreur) {
  auto* statut = dynamic_cast<TErreurStatut*>(erreur.get());
  return statut ? statut->Statut() : 0;
}

// A memory tracer that keeps its lines.
struct TTraceurEssai : TCustomTraceur {
  QStringList Lignes;
  // Line numbers and times are turned off so that the traced lines can be compared word for word.
  // The handler keeps this, so the tracer must not be copied or moved, and it drops the two
  // characters that end each line.
  TTraceurEssai() {
    SetAvecNumerosDeLigne(false);
    SetAvecDateEtHeure(false);
    SetOnTraceChangeEvent([this](TCustomTraceur*, const QString& ligne) { Lignes << ligne.chopped(2); });
  }
};

TEST(ChargerXMLTest, FichierAbsent) {
  TTraceurEssai traceur;
  // Starts from a document with content, so that the last check can tell an untouched document
  // from an emptied one.
  TDocumentXML document = TDocumentXML::DepuisTexte("<a/>");
  const QString chemin = Donnee("absent.xml");
  const PErreurStatut erreur = TUtilitaireXML::ChargerXML(chemin, document, &traceur);
  ASSERT_TRUE(erreur);
  EXPECT_EQ(StatutDe(erreur), 0x84);
  const QString message = "Le fichier " + chemin + " n'existe pas ou ne se trouve pas dans ce répertoire.";
  EXPECT_EQ(erreur->GetMessage(), message);
  EXPECT_EQ(traceur.Lignes, QStringList({message, "L'initialisation du document a échoué"}));
  EXPECT_EQ(document.ElementDocument().Nom(), "a");  // left as it was
}

TEST(ChargerXMLTest, FichierCoupeDansUnElement) {
  TTraceurEssai traceur;
  TDocumentXML document;
  const PErreurStatut erreur = TUtilitaireXML::ChargerXML(Donnee("format-tronque.xml"), document, &traceur);
  ASSERT_TRUE(erreur);
  EXPECT_EQ(StatutDe(erreur), 0x84);
  EXPECT_TRUE(document.EstNul());
  ASSERT_EQ(traceur.Lignes.size(), 3);
  EXPECT_EQ(traceur.Lignes[0], "ErreurStatut ligne 4");
  ASSERT_TRUE(traceur.Lignes[1].startsWith("Raison "));
  // Drops the seven characters of "Raison " to keep the parser's own text, which has to come back
  // inside the error message below.
  const QString raison = traceur.Lignes[1].mid(7);
  EXPECT_FALSE(raison.isEmpty());
  EXPECT_TRUE(traceur.Lignes[2].startsWith("Code ") && traceur.Lignes[2].endsWith(' ')) << traceur.Lignes[2];
  EXPECT_EQ(erreur->GetMessage(), "Erreur lors du chargement du fichier : " + raison + " à la ligne 4");
}

TEST(ChargerXMLTest, FichierLu) {
  TDocumentXML document;
  // The tracer is optional: a null one is accepted, here and in failing loads.
  EXPECT_FALSE(TUtilitaireXML::ChargerXML(Donnee("ecole-valide.xml"), document, nullptr));
  EXPECT_EQ(document.ElementDocument().Nom(), "ecole");
}

TEST(ChargerXMLTest, EntitesRefusees) {
  QTemporaryDir dossier;
  const QString chemin = dossier.filePath("bombe.xml");
  QFile f(chemin);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // y stands for four times x, 32 characters in all. The load has to fail and leave no document,
  // rather than give one with the expanded text.
  f.write("<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY x \"xxxxxxxx\"><!ENTITY y \"&x;&x;&x;&x;\">]><a>&y;</a>");
  // Closing writes the buffered bytes to disk; ChargerXML opens the file by its path and would
  // otherwise find it empty.
  f.close();
  TDocumentXML document;
  const PErreurStatut erreur = TUtilitaireXML::ChargerXML(chemin, document, nullptr);
  ASSERT_TRUE(erreur);
  EXPECT_EQ(StatutDe(erreur), 0x84);
  EXPECT_TRUE(erreur->GetMessage().startsWith("Erreur lors du chargement du fichier : ")) << erreur->GetMessage();
  EXPECT_TRUE(document.EstNul());
}

// Reads without going through ChargerXML, so that the errors seen in the validation tests come
// from ValiderXML alone.
TDocumentXML Lire(const QString& nom) { return TDocumentXML::DepuisFichier(Donnee(nom)); }

TEST(ValiderXMLTest, DocumentsAcceptes) {
  for (const auto& [document, schema] : std::vector<std::pair<QString, QString>>{
           {"ecole-valide.xml", "ecole.xsd"}, {"ecole-espace.xml", "ecole-espace.xsd"}}) {
    TTraceurEssai traceur;
    const TDocumentXML doc = Lire(document);
    // The text is taken before validation and compared after it, as any attribute or namespace
    // added by the validation would show there.
    const QString avant = doc.VersTexte();
    EXPECT_FALSE(TUtilitaireXML::ValiderXML(doc, Donnee(schema), &traceur)) << document;
    ASSERT_FALSE(traceur.Lignes.isEmpty());
    EXPECT_TRUE(traceur.Lignes.back().startsWith("Validé par le schéma : ")) << traceur.Lignes.back();
    EXPECT_EQ(doc.VersTexte(), avant);  // the caller's document is not bound
  }
  TTraceurEssai traceur;
  TUtilitaireXML::ValiderXML(Lire("ecole-espace.xml"), Donnee("ecole-espace.xsd"), &traceur);
  // The trace names the namespace, then the schema as a URL, with one blank between them.
  EXPECT_EQ(traceur.Lignes.back(),
            "Validé par le schéma : urn:korvane:ecole " + TUtilitaireXML::Fichier2Url(Donnee("ecole-espace.xsd")));
}

TEST(ValiderXMLTest, DocumentRefuse) {
  TTraceurEssai traceur;
  const PErreurStatut erreur = TUtilitaireXML::ValiderXML(Lire("ecole-invalide.xml"), Donnee("ecole.xsd"), &traceur);
  ASSERT_TRUE(erreur);
  EXPECT_EQ(StatutDe(erreur), 0x84);
  ASSERT_EQ(traceur.Lignes.size(), 3);
  EXPECT_EQ(traceur.Lignes[0], "Erreur ligne 4");
  // As for a failed load, the trace holds the line, then the reason after seven characters of
  // prefix, then a third line.
  const QString raison = traceur.Lignes[1].mid(7);
  EXPECT_TRUE(raison.contains("effectif")) << raison;
  EXPECT_EQ(erreur->GetMessage(), "Le fichier n'est pas valide : " + raison + " à la ligne 4");
}

TEST(ValiderXMLTest, LeSchemaDuDocumentNEstPasSuivi) {
  // The document names a schema that would accept it; the one given refuses it.
  const TDocumentXML doc = Lire("ecole-ailleurs.xml");
  // Shows first that the permissive schema does accept this document, so the refusal below can
  // come only from the schema passed in.
  EXPECT_TRUE(doc.ValiderDetail(Donnee("permissif.xsd")).isEmpty());
  const PErreurStatut erreur = TUtilitaireXML::ValiderXML(doc, Donnee("ecole.xsd"), nullptr);
  ASSERT_TRUE(erreur);
  EXPECT_TRUE(erreur->GetMessage().startsWith("Le fichier n'est pas valide : ")) << erreur->GetMessage();
}

TEST(ValiderXMLTest, SchemaAbsentOuIllisible) {
  TTraceurEssai traceur;
  const QString absent = Donnee("absent.xsd");
  PErreurStatut erreur = TUtilitaireXML::ValiderXML(Lire("ecole-valide.xml"), absent, &traceur);
  ASSERT_TRUE(erreur);
  EXPECT_EQ(StatutDe(erreur), 0x84);
  // A missing schema is reported before any parsing: one traced line, the message itself, instead
  // of the three of a validation error.
  EXPECT_EQ(traceur.Lignes, QStringList({erreur->GetMessage()}));
  // A schema that is no schema: any other failure.
  erreur = TUtilitaireXML::ValiderXML(Lire("ecole-valide.xml"), Donnee("ecole-valide.xml"), nullptr);
  ASSERT_TRUE(erreur);
  EXPECT_EQ(StatutDe(erreur), 0x44);
  EXPECT_TRUE(erreur->GetMessage().startsWith("Erreur lors du chargement du fichier : ")) << erreur->GetMessage();
  EXPECT_TRUE(erreur->GetMessage().endsWith(" à la ligne 0"));
}

TEST(NoeudsXMLTest, AjoutsLecturesSuppressions) {
  TDocumentXML document = TUtilitaireXML::NouveauDocument("1.0", false);
  TNoeudXML racine = TUtilitaireXML::InitialiserEnteteFichierExport(document, "EXPORT", "1.0", "UTF-8");
  TNoeudXML classe;
  EXPECT_FALSE(TUtilitaireXML::AjouterXMLNode(racine, "classe", classe));
  EXPECT_FALSE(TUtilitaireXML::AjouterXMLNodeAttribut(classe, "nom", "6A"));
  EXPECT_FALSE(TUtilitaireXML::AjouterXMLNodeElement(classe, "prof", "Mme Roux"));
  EXPECT_EQ(TUtilitaireXML::GetXMLAttributValue(classe, "nom"), "6A");
  // A missing attribute reads as an empty string, so this call cannot tell it from an attribute
  // with an empty value.
  EXPECT_EQ(TUtilitaireXML::GetXMLAttributValue(classe, "salle"), "");
  EXPECT_EQ(racine.XML(), R"(<EXPORT><classe nom="6A"><prof>Mme Roux</prof></classe></EXPORT>)");
  EXPECT_FALSE(TUtilitaireXML::SupprimerNode(classe));
  EXPECT_EQ(racine.NombreFils(), 0);

  // Failures: the literal texts, status hex 44.
  TNoeudXML nul;
  // Set to a real node, so that finding it null at the end proves that the failed addition cleared
  // it.
  TNoeudXML resultat = racine;
  // The first three calls fail on a null node. The last one removes "classe" a second time: it has
  // no parent left, but its name can still be read for the message.
  const std::vector<std::pair<PErreurStatut, QString>> echecs = {
      {TUtilitaireXML::AjouterXMLNode(nul, "n", resultat), "L'ajout du noeud n à échoué"},
      {TUtilitaireXML::AjouterXMLNodeAttribut(nul, "a", "v"), "L'ajout de l'attribut a à échoué"},
      {TUtilitaireXML::AjouterXMLNodeElement(nul, "e", "v"), "L'ajout de l'element e à échoué"},
      {TUtilitaireXML::SupprimerNode(classe), "La suppression de l'element classe à échoué"}};
  for (const auto& [erreur, message] : echecs) {
    ASSERT_TRUE(erreur) << message;
    EXPECT_EQ(erreur->GetMessage(), message);
    EXPECT_EQ(StatutDe(erreur), 0x44);
  }
  EXPECT_TRUE(resultat.EstNul());
}

TEST(NoeudsXMLTest, NombreTotalDeNoeudsFils) {
  // The element passed in is not counted itself. Text counts when it stands beside an element, as
  // "u" does, and not when it is the sole content.
  const std::vector<std::pair<const char*, int32_t>> cas = {
      {R"(<a x="1" y="2">texte</a>)", 2},            // only child is text: attributes only
      {R"(<a x="1"/>)", 1},
      {R"(<a><b/><c z="1">t</c></a>)", 3},          // b, c, and c's attribute
      {R"(<a x="1"><b>t</b>u</a>)", 3},             // x, b and "u"; b's text is not counted
      {R"(<a><b><c/><d/></b></a>)", 3}};
  for (const auto& [xml, attendu] : cas) {
    // The function adds to the number it is given instead of setting it, so a caller has to start
    // from 0 to get a plain count.
    int32_t nombre = 10;
    EXPECT_FALSE(TUtilitaireXML::GetNombreTotalNoeudFils(TDocumentXML::DepuisTexte(xml).ElementDocument(), nombre));
    EXPECT_EQ(nombre, 10 + attendu) << xml;
  }
}

TEST(Fichier2UrlTest, CheminsEnUrl) {
  // Doubled and final slashes go away, backslashes turn into slashes, and other characters are
  // escaped as UTF-8 bytes, "é" giving %C3%A9. The part after the last dot of the name is left as
  // it is: the blank in "a b" becomes %20, the one in "f.x y" stays.
  const std::vector<std::pair<QString, QString>> cas = {
      {"/srv/ecole/a b/s.xsd", "file:///srv/ecole/a%20b/s.xsd"},
      {"/srv//ecole/", "file:///srv/ecole"},
      {"/tmp/é%#/x.tar.gz", "file:///tmp/%C3%A9%25%23/x.tar.gz"},
      {"/tmp/v1.2/sans_extension", "file:///tmp/v1.2/sans_extension"},
      {"/tmp/a~b-c_d/f.x y", "file:///tmp/a~b-c_d/f.x y"},
      {"C:\\Ecole\\Formats\\import.xml", "file:///C:/Ecole/Formats/import.xml"}};
  for (const auto& [chemin, url] : cas) EXPECT_EQ(TUtilitaireXML::Fichier2Url(chemin), url) << chemin;
  // A relative path is made absolute first.
  EXPECT_EQ(TUtilitaireXML::Fichier2Url("rel.xsd"), "file://" + QDir::currentPath() + "/rel.xsd");
}

TEST(GetXMLDocumentTest, NouveauDocumentEtClasses) {
  TDocumentXML document;
  EXPECT_FALSE(TUtilitaireXML::GetXMLDocument(document, QString(), false));
  EXPECT_FALSE(document.EstNul());
  EXPECT_FALSE(TUtilitaireXML::GetXMLDocument(document, "MSXML", true));
  const QList<TGUID> classes = TUtilitaireXML::ClassesDocumentXML();
  // Stops the test here if the size differs, because the indexes below would reach outside the
  // list. The order counts as well: first and last are checked by place.
  ASSERT_EQ(classes.size(), 3);
  EXPECT_EQ(classes[0], "{88D96A05-F192-11D4-A65F-0040963251E5}"_guid);
  EXPECT_EQ(classes[2], "{F5078F32-C551-11D3-89B9-0000F81FE221}"_guid);
}

}  // namespace
