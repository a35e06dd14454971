/*
 * Exercises the XML document wrapper from parsing to saving: node navigation and XPath selection,
 * edits, byte-exact output, schema validation and refusal of entities. Node handles stay tied to
 * their document, so the tests edit through a handle and then look at the tree or its serialised
 * form. Errors are expected as exceptions, except for a document that breaks its schema, which
 * gives a list of messages. A small listening socket serves to show that parsing and validating
 * open no network connection.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QFile>
#include <QTemporaryDir>

#include "foundation/tests/ImpressionQt.h"
#include "platform/xml/DocumentXML.h"

namespace {

// Uses CRLF line ends and a UTF-8 declaration because one test expects the writer to give back
// exactly these bytes. Changing the layout also changes the child count checked below.
const char* const Options =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<Options>\r\n"
    "\t<!--Réseau-->\r\n"
    "\t<Port type=\"entier\">49300</Port>\r\n"
    "\t<Nom>Contrôleur &amp; serveur</Nom>\r\n"
    "</Options>";

TEST(DocumentXML, ReadsNavigatesAndSelects) {
  const TDocumentXML doc = TDocumentXML::DepuisTexte(QString::fromUtf8(Options));
  const TNoeudXML racine = doc.ElementDocument();
  ASSERT_TRUE(racine);
  EXPECT_EQ(racine.Nom(), "Options");
  EXPECT_EQ(racine.Type(), TypeNoeudXML::Element);
  EXPECT_EQ(racine.NombreFils(), 7);  // indentation texts, comment and elements
  // Children are numbered from 0, and child 0 is the line break and tab before the comment.
  EXPECT_EQ(racine.Fils(1).Type(), TypeNoeudXML::Commentaire);
  EXPECT_EQ(racine.Fils(1).Valeur(), QStringLiteral("Réseau"));

  const TNoeudXML port = racine.SelectionnerNoeud("Port");
  EXPECT_EQ(port.Texte(), "49300");
  EXPECT_EQ(port.Attribut("type"), QStringLiteral("entier"));
  // A missing attribute gives an empty optional, which callers can tell from an attribute that is
  // present but empty.
  EXPECT_FALSE(port.Attribut("absent").has_value());
  EXPECT_EQ(racine.SelectionnerNoeud("Nom/text()").Valeur(), QStringLiteral("Contrôleur & serveur"));
  EXPECT_EQ(racine.SelectionnerNoeud("Port/@type").Valeur(), "entier");
  EXPECT_EQ(racine.SelectionnerNoeud("Port/@type").Type(), TypeNoeudXML::Attribut);
  // Options, Port and Nom: the * test matches elements only, not the comment or the texts.
  EXPECT_EQ(doc.Noeud().SelectionnerNoeuds("//*").size(), 3);
  // A path that matches nothing gives a null node, while a path that cannot be parsed throws.
  EXPECT_FALSE(racine.SelectionnerNoeud("Absent"));
  EXPECT_THROW(racine.SelectionnerNoeuds("Port[[["), EExceptionXML);
  EXPECT_EQ(port.Parent(), racine);
  EXPECT_EQ(port.Document().ElementDocument(), racine);
}

TEST(DocumentXML, SelectsWithDeclaredNamespacePrefixes) {
  const TDocumentXML doc =
      TDocumentXML::DepuisTexte("<racine><element xmlns=\"urn:a\">valeur</element><element>autre</element></racine>");
  // The document never uses the prefix truc. Only the URI it is bound to in the map counts, so the
  // first element matches through its default namespace and, below, the same prefix bound to urn:b
  // finds nothing.
  const TNoeudXML noeud = doc.Noeud().SelectionnerNoeud("//truc:element/text()", {{"truc", "urn:a"}});
  ASSERT_TRUE(noeud);
  EXPECT_EQ(noeud.Valeur(), "valeur");
  EXPECT_EQ(doc.Noeud().SelectionnerNoeuds("//truc:element", {{"truc", "urn:b"}}).size(), 0);
  EXPECT_EQ(doc.Noeud().SelectionnerNoeuds("//element").size(), 1);  // no namespace
  // A prefix missing from the map is an error, not an empty result.
  EXPECT_THROW(doc.Noeud().SelectionnerNoeuds("//inconnu:element"), EExceptionXML);
}

TEST(DocumentXML, WritesBackTheBytesItRead) {
  const QByteArray source(Options);
  const TDocumentXML doc = TDocumentXML::DepuisOctets(source);
  EXPECT_EQ(doc.Noeud().PremierFils().Nom(), "xml");  // the declaration is a node
  EXPECT_EQ(doc.VersOctets(), source);
}

TEST(DocumentXML, WritesInTheDeclaredEncoding) {
  TDocumentXML doc = TDocumentXML::Nouveau();
  // The declaration is added as an ordinary processing instruction, and the document takes its
  // output encoding from it. It goes in before the root element so that it comes first in the
  // output.
  doc.Noeud().AjouterFils(doc.CreerInstructionTraitement("xml", "version=\"1.0\" encoding=\"ISO-8859-1\""));
  TNoeudXML racine = doc.CreerElement("ROOT");
  doc.DefinirElementDocument(racine);
  racine.DefinirAttribut("VERSION", QStringLiteral("été"));
  racine.AjouterFils(doc.CreerTexte(QStringLiteral("€")));
  EXPECT_EQ(doc.Encodage(), "ISO-8859-1");
  const QByteArray octets = doc.VersOctets();
  // In ISO-8859-1 é is the single byte E9. The euro sign has no place there, so it is written as a
  // character reference with its decimal code point: U+20AC is 8364.
  EXPECT_EQ(
      octets,
      QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<ROOT VERSION=\"\xE9t\xE9\">&#8364;</ROOT>"));
  const TDocumentXML relu = TDocumentXML::DepuisOctets(octets);
  EXPECT_EQ(relu.ElementDocument().Attribut("VERSION"), QStringLiteral("été"));
  EXPECT_EQ(relu.ElementDocument().Texte(), QStringLiteral("€"));
}

TEST(DocumentXML, AdjacentTextNodesStaySeparate) {
  TDocumentXML doc = TDocumentXML::Nouveau();
  TNoeudXML racine = doc.CreerElement("a");
  doc.DefinirElementDocument(racine);
  // The value is held with a bare line feed, as the check on t1 shows, and the CR comes back only
  // when the document is written to bytes.
  TNoeudXML t1 = racine.AjouterFils(doc.CreerTexte("\r\n\t"));
  TNoeudXML t2 = racine.AjouterFils(doc.CreerTexte("\t"));
  EXPECT_EQ(racine.NombreFils(), 2);
  EXPECT_EQ(t1.Valeur(), "\n\t");
  EXPECT_EQ(doc.VersOctets(), QByteArray("<a>\r\n\t\t</a>"));
  // Changes only the first text. Had the two been merged on insertion, the tab of the second would
  // be lost and t2 would no longer be a node of its own.
  t1.DefinirValeur("x");
  EXPECT_EQ(racine.XML(), "<a>x\t</a>");
  EXPECT_EQ(t2.FrerePrecedent(), t1);
}

TEST(DocumentXML, EditsTheTree) {
  TDocumentXML doc = TDocumentXML::DepuisTexte("<r><a/><b/><c/></r>");
  TNoeudXML r = doc.ElementDocument();
  TNoeudXML a = r.Fils(0), b = r.Fils(1), c = r.Fils(2);
  // The first argument is the node to place, the second the one it goes in front of. As c is
  // already in the tree it is taken from its old place, so a, b, c becomes c, a, b and not four
  // children.
  r.InsererAvant(c, a);  // moves
  EXPECT_EQ(r.XML(), "<r><c/><a/><b/></r>");
  TNoeudXML retire = r.RetirerFils(a);
  EXPECT_EQ(r.XML(), "<r><c/><b/></r>");
  // A removed node stays usable and can come back.
  retire.DefinirAttribut("n", "1");
  r.AjouterFils(retire);
  EXPECT_EQ(r.XML(), "<r><c/><b/><a n=\"1\"/></r>");
  // A shallow clone leaves out the children but keeps the attributes, hence n="1" on both elements
  // in the output.
  TNoeudXML copie = retire.Cloner(false);
  r.InsererAvant(copie, b);
  EXPECT_EQ(r.XML(), "<r><c/><a n=\"1\"/><b/><a n=\"1\"/></r>");
  retire.SupprimerAttribut("n");
  EXPECT_FALSE(retire.AAttribut("n"));
  // A node cannot go below itself, nor a second element at the top.
  EXPECT_THROW(retire.AjouterFils(r), EExceptionXML);
  EXPECT_THROW(doc.Noeud().AjouterFils(doc.CreerElement("second")), EExceptionXML);
  // Nodes of another document are imported first.
  TDocumentXML autre = TDocumentXML::DepuisTexte("<x><y>z</y></x>");
  EXPECT_THROW(r.AjouterFils(autre.ElementDocument()), EExceptionXML);
  // Importing makes a copy owned by this document; true takes the descendants along, without which
  // x/y would not be found below.
  r.AjouterFils(doc.ImporterNoeud(autre.ElementDocument(), true));
  EXPECT_EQ(r.SelectionnerNoeud("x/y").Texte(), "z");
  // Setting the text replaces the whole content, so the child y disappears.
  r.SelectionnerNoeud("x").DefinirTexte("t");
  EXPECT_EQ(r.SelectionnerNoeud("x").XML(), "<x>t</x>");
}

TEST(DocumentXML, MalformedDocumentGivesLineAndColumn) {
  try {
    TDocumentXML::DepuisTexte("<a>\n  <b>\n</a>");
    FAIL() << "no error";
  } catch (const EExceptionXML& e) {
    EXPECT_TRUE(e.Message().startsWith("Erreur XML ligne 3")) << e.what();
  }
  EXPECT_THROW(TDocumentXML::DepuisTexte(""), EExceptionXML);
  EXPECT_THROW(TDocumentXML::DepuisFichier("/nonexistent/file.xml"), EExceptionXML);
}

TEST(DocumentXML, EntityDeclarationsAreRefused) {
  // Each level repeats the one below ten times, so lol3 would expand to 100 copies of lol, 300
  // characters. The refusal must come from the declarations, whatever the expanded size.
  const char* const bombe =
      "<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [\n <!ENTITY lol \"lol\">\n"
      " <!ENTITY lol2 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">\n"
      " <!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">\n]>\n<lolz>&lol3;</lolz>";
  // An external entity, whose content would come from a local file if the parser resolved it.
  const char* const externe =
      "<?xml version=\"1.0\"?>\n<!DOCTYPE r [<!ENTITY xxe SYSTEM \"file:///etc/passwd\">]>\n<r>&xxe;</r>";
  for (const char* texte : {bombe, externe}) {
    try {
      TDocumentXML::DepuisOctets(texte);
      // ADD_FAILURE records the error and goes on, so the second text is still tried after the
      // first was wrongly accepted.
      ADD_FAILURE() << "accepted: " << texte;
    } catch (const EExceptionXML& e) {
      EXPECT_TRUE(e.Message().contains(QStringLiteral("entités"))) << e.what();
    }
  }
}

// Requires at least one n, since minOccurs is 1 by default, and each must be an integer. One wrong
// value is thus enough to make a document invalid.
const char* const Schema =
    "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">"
    "<xs:element name=\"r\"><xs:complexType><xs:sequence>"
    "<xs:element name=\"n\" type=\"xs:int\" maxOccurs=\"unbounded\"/>"
    "</xs:sequence></xs:complexType></xs:element></xs:schema>";

TEST(DocumentXML, ValidatesAgainstASchema) {
  EXPECT_TRUE(TDocumentXML::DepuisTexte("<r><n>1</n><n>2</n></r>").ValiderAvecSchema(Schema).isEmpty());
  const QStringList erreurs = TDocumentXML::DepuisTexte("<r><n>un</n></r>").ValiderAvecSchema(Schema);
  ASSERT_EQ(erreurs.size(), 1);
  EXPECT_TRUE(erreurs[0].contains("un")) << erreurs[0].toStdString();
  // A schema that cannot be read is an exception, unlike an invalid document, whose errors come
  // back in the list.
  EXPECT_THROW(TDocumentXML::DepuisTexte("<r/>").ValiderAvecSchema("<pas un schéma/>"), EExceptionXML);

  QTemporaryDir dossier;
  const QString chemin = dossier.filePath("s.xsd");
  QFile f(chemin);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(Schema);
  // Closing flushes QFile's buffer, so the schema is complete on disk before Valider opens it by
  // name.
  f.close();
  EXPECT_TRUE(TDocumentXML::DepuisTexte("<r><n>3</n></r>").Valider(chemin).isEmpty());
}

// A listening loopback port that counts the connections made to it.
class TPortEcoute {
 public:
  // The port is left at 0 so that the system picks a free one, and getsockname then tells which.
  // The socket must not block, because Connexions accepts until nothing is waiting.
  TPortEcoute() : FSocket(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)) {
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t longueur = sizeof adresse;
    if (FSocket < 0 || ::bind(FSocket, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) != 0 ||
        ::listen(FSocket, 16) != 0 || ::getsockname(FSocket, reinterpret_cast<sockaddr*>(&adresse), &longueur) != 0)
      ADD_FAILURE() << "no listening socket on 127.0.0.1";
    FPort = ntohs(adresse.sin_port);
  }
  ~TPortEcoute() { ::close(FSocket); }
  TPortEcoute(const TPortEcoute&) = delete;
  TPortEcoute& operator=(const TPortEcoute&) = delete;

  uint16_t Port() const { return FPort; }
  QString Url(const char* fichier) const { return QStringLiteral("http://127.0.0.1:%1/%2").arg(FPort).arg(fichier); }
  // The connections made since the last call (a connection to loopback is
  // complete once connect() returns, so none is still on its way).
  int Connexions() {
    int n = 0;
    // On an empty queue accept4 returns -1 at once and the loop ends. Each accepted connection is
    // closed straight away and counted once.
    for (int c; (c = ::accept4(FSocket, nullptr, nullptr, SOCK_CLOEXEC)) >= 0; ++n) ::close(c);
    return n;
  }

 private:
  int FSocket;
  // Kept in host byte order, ready for the URL; a caller filling in a socket address must apply
  // htons.
  uint16_t FPort = 0;
};

TEST(DocumentXML, NothingIsFetchedFromTheNetwork) {
  TPortEcoute port;
  {  // the port does see a connection
    const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    adresse.sin_port = htons(port.Port());
    EXPECT_EQ(::connect(client, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse), 0);
    ::close(client);
    // Proves that the counter works, and also empties the queue so that the final count starts
    // from zero.
    ASSERT_EQ(port.Connexions(), 1);
  }
  // Both ways for a schema to pull in another one, include and import, point at the listening
  // port.
  const QString schema = QStringLiteral(
                             "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">"
                             "<xs:include schemaLocation=\"%1\"/>"
                             "<xs:import namespace=\"urn:autre\" schemaLocation=\"%2\"/>"
                             "<xs:element name=\"r\"/></xs:schema>")
                             .arg(port.Url("inclus.xsd"), port.Url("importe.xsd"));
  // Two more references to the port: the external DTD subset and an external entity used in the
  // content.
  const QString document = QStringLiteral(
                               "<?xml version=\"1.0\"?>"
                               "<!DOCTYPE r SYSTEM \"%1\" [<!ENTITY e SYSTEM \"%2\">]><r>&e;</r>")
                               .arg(port.Url("r.dtd"), port.Url("entite.txt"));
  // Refused outright or read without them: either way nothing is fetched.
  try {
    // Tried first with a plain document so that the schema is reached for certain; the second
    // document may be refused while parsing, before its schema is looked at.
    TDocumentXML::DepuisTexte("<r/>").ValiderAvecSchema(schema.toUtf8());
  } catch (const EExceptionXML&) {}
  try {
    TDocumentXML::DepuisTexte(document).ValiderAvecSchema(schema.toUtf8());
  } catch (const EExceptionXML&) {}
  EXPECT_EQ(port.Connexions(), 0);
}

TEST(DocumentXML, SavesAtomically) {
  QTemporaryDir dossier;
  const QString chemin = dossier.filePath("o.xml");
  TDocumentXML::DepuisOctets(Options).Enregistrer(chemin);
  TDocumentXML doc = TDocumentXML::DepuisFichier(chemin);
  doc.ElementDocument().SelectionnerNoeud("Port").DefinirTexte("49301");
  // Writes over an existing file, the case where a save through a temporary file has to replace
  // the old one.
  doc.Enregistrer(chemin);
  EXPECT_EQ(TDocumentXML::DepuisFichier(chemin).ElementDocument().SelectionnerNoeud("Port").Texte(), "49301");
  EXPECT_EQ(QDir(dossier.path()).entryList(QDir::Files), QStringList{"o.xml"});  // no temporary left
  // The missing folder is not created, and the failure is reported as an input/output error rather
  // than an XML one.
  EXPECT_THROW(doc.Enregistrer(dossier.filePath("absent/o.xml")), EInOutError);
}

}  // namespace
