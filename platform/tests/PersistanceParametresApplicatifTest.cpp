#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "foundation/application/InformationApplication.h"
#include "foundation/noyau/DictionnaireExtensions.h"
#include "foundation/tests/ImpressionQt.h"
#include "foundation/tests/OutilsEssais.h"
#include "platform/reglages/PersistanceParametresApplicatif.h"
#include "platform/tests/JournalEssai.h"

namespace {

class PersistanceParametres : public ::testing::Test {
 protected:
  void SetUp() override {
    ViderDossierProgrammeEssai();
    qputenv("KV_DONNEES_COMMUNES", Commun.path().toLocal8Bit());
  }
  void TearDown() override {
    TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID);
    qunsetenv("KV_DONNEES_COMMUNES");
    ViderDossierProgrammeEssai();
  }
  static void Version(std::initializer_list<uint8_t> numeros) {
    TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID);
    AjouterService<IInformationApplication>(
        Creer<TInformationApplication>(TypeVersion(numeros, "Korvane"), "Korvane", "Contrôleur KV", "Controleur"));
  }
  QString DossierPartage() const { return Commun.path() + "/Brenmoor/Korvane/Controleur/"; }
  // A shared copy holding one section "S" whose text names the version.
  void Copie(const QString& nom, const QString& texte, bool nousAppartient = true) {
    QDir().mkpath(DossierPartage());
    Ecrire(DossierPartage() + nom, "<?xml version=\"1.0\"?><ROOT><S>" + texte.toUtf8() + "</S></ROOT>");
    if (!nousAppartient) {
      ASSERT_EQ(::chown(QFile::encodeName(DossierPartage() + nom).constData(), 65534, 65534), 0);
    }
  }
  static void Ecrire(const QString& chemin, const QByteArray& contenu) {
    ASSERT_TRUE(EcrireFichierEssai(chemin, contenu));
  }
  static QByteArray Lire(const QString& chemin) { return LireFichierEssai(chemin); }
  QString Journal() const { return JournalEssai.Contenu(); }
  IPtr<TPersistanceParametresApplicatif> Store() {
    return IPtr<TPersistanceParametresApplicatif>(
        Creer<TPersistanceParametresApplicatif>(QString(), Creer<TRecuperateurConfiguration>()));
  }
  static QString TexteSection(IPersistanceParametresApplicatif* p, const QString& section, bool& depuisCopie) {
    TNoeudXML noeud;
    int version = 0;
    if (!p->LireNoeud(section, noeud, version, depuisCopie)) return "(absente)";
    return noeud.Texte();
  }

  QTemporaryDir Commun;
  TJournalEssai JournalEssai;
};

TEST_F(PersistanceParametres, LePremierEnregistrementEcritLeFichierEtSaCopiePartagee) {
  Version({10, 0, 5, 3});
  auto p = Store();
  EXPECT_EQ(p->NomFichier(), DossierProgrammeEssai() + "platform_tests.xcfg");
  EXPECT_EQ(p->GetNoeudRacine().Nom(), "ROOT");
  TNoeudXML s = p->GetNoeud("ControleurActiviteUtilisateur", 1, true);
  s.AjouterFils(s.Document().CreerElement("Delai")).DefinirTexte("120");
  ASSERT_TRUE(p->Sauver());
  const QByteArray attendu =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<ROOT VERSION=\"10.0.5.3\">"
      "<ControleurActiviteUtilisateur VERSION=\"1\"><Delai>120</Delai></ControleurActiviteUtilisateur></ROOT>";
  EXPECT_EQ(Lire(p->NomFichier()), attendu);
  EXPECT_EQ(Lire(DossierPartage() + "10- 0.mxcfg"), attendu);
  EXPECT_EQ(QFileInfo(DossierPartage()).permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ExeOther |
                                                         QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup),
            QFile::Permissions());
  EXPECT_EQ(QFileInfo(DossierPartage() + "10- 0.mxcfg").permissions() & (QFile::ReadOther | QFile::ReadGroup),
            QFile::Permissions());
  EXPECT_EQ(QDir(DossierProgrammeEssai()).entryList(QDir::Files), QStringList{"platform_tests.xcfg"});

  // Read back by the next start.
  auto relu = Store();
  bool depuisCopie = true;
  EXPECT_EQ(TexteSection(relu.get(), "ControleurActiviteUtilisateur", depuisCopie), "120");
  EXPECT_FALSE(depuisCopie);
  EXPECT_FALSE(relu->ASecondaire());
}

TEST_F(PersistanceParametres, UneNouvelleVersionReprendLaCopieDeLaVersionPrecedente) {
  Version({10, 0, 5, 3});
  Copie("9- 5.mxcfg", "9.5");
  Copie("9-12.mxcfg", "9.12");
  Copie("10- 0.mxcfg", "10.0");
  Copie("11- 0.mxcfg", "11.0");
  Copie("0- 0.mxcfg", "0.0");
  Copie("x-1.mxcfg", "x");
  QDir().mkpath(DossierPartage() + "9-13.mxcfg");  // a folder, not a file
  QString fichier;
  TRecuperateurConfiguration recuperateur;
  ASSERT_TRUE(recuperateur.ChercherFichierPrecedent(fichier));
  EXPECT_EQ(fichier, DossierPartage() + "9-12.mxcfg");

  auto p = Store();
  EXPECT_TRUE(p->ASecondaire());
  bool depuisCopie = false;
  EXPECT_EQ(TexteSection(p.get(), "S", depuisCopie), "9.12");
  EXPECT_TRUE(depuisCopie);
  // A section of its own wins.
  p->GetNoeud("S", 0, false).DefinirTexte("propre");
  EXPECT_EQ(TexteSection(p.get(), "S", depuisCopie), "propre");
  EXPECT_FALSE(depuisCopie);
}

TEST_F(PersistanceParametres, UneCopiePartageeDUnAutreUtilisateurEstIgnoree) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
  Version({10, 0});
  Copie("9- 5.mxcfg", "9.5");
  Copie("9- 9.mxcfg", "plantée", false);
  QString fichier;
  TRecuperateurConfiguration recuperateur;
  ASSERT_TRUE(recuperateur.ChercherFichierPrecedent(fichier));
  EXPECT_EQ(fichier, DossierPartage() + "9- 5.mxcfg");
}

TEST_F(PersistanceParametres, UnFichierIllisibleEstMisDeCote) {
  Version({10, 0});
  Copie("9- 5.mxcfg", "9.5");
  struct Cas {
    const char* nom;
    QByteArray contenu;
  };
  const Cas cas[] = {
      {"racine étrangère", "<CONFIG><S>x</S></CONFIG>"}, {"mal formé", "<ROOT><S>x</ROOT>"}, {"vide", ""}};
  int rang = 0;
  for (const Cas& c : cas) {
    const QString chemin = TPersistanceParametresApplicatif::FichierParDefaut();
    Ecrire(chemin, c.contenu);
    auto p = Store();
    bool depuisCopie = false;
    EXPECT_EQ(TexteSection(p.get(), "S", depuisCopie), "9.5") << c.nom;
    EXPECT_TRUE(depuisCopie) << c.nom;
    EXPECT_FALSE(QFileInfo::exists(chemin)) << c.nom;
    EXPECT_EQ(Lire(chemin + (rang == 0 ? QString(".bad") : QStringLiteral(".bad.%1").arg(rang))), c.contenu) << c.nom;
    ++rang;
  }
  const QString journal = Journal();
  EXPECT_EQ(journal.count("Fichier illisible mis de c"), rang) << journal.toStdString();
  EXPECT_TRUE(journal.contains("root invalide"));
  EXPECT_TRUE(journal.contains("Erreur Lecture Fichier XML"));
}

// Whatever encoding the file read declares, it is read, and written back in
// UTF-8 under a UTF-8 declaration (as is its shared copy), which the next
// start reads with the same texts.
TEST_F(PersistanceParametres, ToutFichierLuEstEcritEnUTF8) {
  Version({10, 0});
  const QString texte = QStringLiteral("élève €");
  struct Cas {
    const char* Nom;
    QByteArray Contenu;
  };
  const QString texte16 = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?><ROOT><S>%1</S></ROOT>").arg(texte);
  const QByteArray utf16 = QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(texte16.utf16()),
                                                               qsizetype(2 * texte16.size()));
  const Cas cas[] = {
      {"UTF7", "<?xml version=\"1.0\" encoding=\"UTF7\"?><ROOT><S>+AOk-l+AOg-ve +IKw-</S></ROOT>"},
      {"UTF-7", "<?xml version=\"1.0\" encoding=\"UTF-7\"?><ROOT><S>+AOk-l+AOg-ve +IKw-</S></ROOT>"},
      {"windows-1252", "<?xml version=\"1.0\" encoding=\"windows-1252\"?><ROOT><S>\xE9l\xE8ve \x80</S></ROOT>"},
      {"UTF-16", utf16},
      {"sans declaration", "<ROOT><S>\xC3\xA9l\xC3\xA8ve \xE2\x82\xAC</S></ROOT>"},
  };
  for (const Cas& c : cas) {
    const QString chemin = TPersistanceParametresApplicatif::FichierParDefaut();
    Ecrire(chemin, c.Contenu);
    auto p = Store();
    bool depuisCopie = true;
    ASSERT_EQ(TexteSection(p.get(), "S", depuisCopie), texte) << c.Nom;
    EXPECT_FALSE(depuisCopie) << c.Nom;
    ASSERT_TRUE(p->Sauver()) << c.Nom;
    const QByteArray attendu = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<ROOT VERSION=\"10.0\"><S>" +
                               texte.toUtf8() + "</S></ROOT>";
    EXPECT_EQ(Lire(chemin), attendu) << c.Nom;
    EXPECT_EQ(Lire(DossierPartage() + "10- 0.mxcfg"), attendu) << c.Nom;
    p = nullptr;
    auto relu = Store();
    EXPECT_EQ(TexteSection(relu.get(), "S", depuisCopie), texte) << c.Nom;
  }
  EXPECT_FALSE(Journal().contains("Fichier illisible")) << Journal().toStdString();
}

TEST_F(PersistanceParametres, SectionsEtVersions) {
  Ecrire(TPersistanceParametresApplicatif::FichierParDefaut(),
         "<ROOT><A>a</A><B VERSION=\"abc\"/><C VERSION=\"3\">c</C><!-- commentaire --></ROOT>");
  auto p = Store();
  struct Cas {
    const char* section;
    int version;
  };
  for (const Cas& c : {Cas{"A", 1}, Cas{"B", 1}, Cas{"C", 3}}) {
    TNoeudXML n;
    int version = 0;
    bool copie = true;
    ASSERT_TRUE(p->LireNoeud(c.section, n, version, copie)) << c.section;
    EXPECT_EQ(version, c.version) << c.section;
    EXPECT_FALSE(copie);
  }
  TNoeudXML n;
  int version = 0;
  bool copie = false;
  EXPECT_FALSE(p->LireNoeud("Z", n, version, copie));

  EXPECT_EQ(p->GetNoeud("C", 0, false).Texte(), "c");
  const TNoeudXML remplace = p->GetNoeud("A", 2, true);
  EXPECT_EQ(remplace.Texte(), "");
  EXPECT_EQ(p->GetNoeudRacine().XML(),
            "<ROOT><B VERSION=\"abc\"/><C VERSION=\"3\">c</C><!-- commentaire --><A VERSION=\"2\"/></ROOT>");
  p->GetNoeud("Nouvelle", 0, false);
  EXPECT_TRUE(p->GetNoeudRacine().XML().endsWith("<Nouvelle/></ROOT>"));
}

TEST_F(PersistanceParametres, SansInformationDApplicationNiCopieNiVersion) {
  Copie("9- 5.mxcfg", "9.5");  // in "Brenmoor/Korvane/Controleur", which is not looked at
  auto p = Store();
  EXPECT_FALSE(p->ASecondaire());
  ASSERT_TRUE(p->Sauver());
  EXPECT_EQ(Lire(p->NomFichier()), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<ROOT/>");
  EXPECT_EQ(QDir(Commun.path() + "/Brenmoor").entryList(QDir::Files), QStringList());
  TRecuperateurConfiguration r;
  EXPECT_EQ(r.GetRepertoire(), Commun.path() + "/Brenmoor/");
  EXPECT_THROW(r.Sauvegarder(TDocumentXML::Nouveau()), EInOutError);
}

TEST_F(PersistanceParametres, UnFichierQuiNePeutEtreEcritRendFaux) {
  Version({10, 0});
  QTemporaryDir ailleurs;
  Ecrire(ailleurs.filePath("fichier"), "pas un dossier");
  auto p = IPtr<TPersistanceParametresApplicatif>(Creer<TPersistanceParametresApplicatif>(
      ailleurs.filePath("fichier/sous/x.xcfg"), Creer<TRecuperateurConfiguration>()));
  EXPECT_FALSE(p->Sauver());
  // The shared copy is not written either.
  EXPECT_FALSE(QFileInfo::exists(DossierPartage() + "10- 0.mxcfg"));
}

}  // namespace
