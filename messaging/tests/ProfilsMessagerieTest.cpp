// The messaging profiles in the settings file: the section written and read
// back, the names, the identifiers, damaged input and a failed save.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QSet>
#include <QTemporaryDir>

#include "foundation/tests/OutilsEssais.h"
#include "messaging/profils/GestionProfilsMessagerie.h"
#include "platform/reglages/PersistanceParametresApplicatif.h"
#include "userbase/tests/ServicesBaseUtilisateursEssai.h"
#include "platform/xml/XMLUtils.h"

namespace {

// Drives the profile manager through a real settings file in a temporary directory. Ouvrir builds
// a settings store on that file and a manager on top of the store; calling it again stands for a
// restart, since the new pair knows only what was saved. Tests build profiles with ProfilEssai,
// change them through the manager, then compare its list with the file, read separately by Contenu
// and Section. Profiles are keyed by an exact identifier, while names must differ by more than
// case. A change that cannot be saved raises an error, whose text MessageDe returns, and is
// undone.
TypeProfilMessagerie ProfilEssai(const QString& nom, const QString& motDePasse = QStringLiteral("mdp")) {
  TypeProfilMessagerie p;
  p.Identifiant = QStringLiteral("{00000000-0000-0000-0000-000000000001}");
  p.Nom = nom;
  p.Parametres.NomServeur = QStringLiteral("smtp.") + nom.toLower() + QStringLiteral(".fr");
  p.Parametres.PortIpServeur = 465;
  p.Parametres.AvecAuthentification = true;
  p.Parametres.Identifiant = QStringLiteral("compte");
  p.Parametres.MotDePasse = motDePasse;
  p.Parametres.TLSImplicite = true;
  p.Parametres.TimeOut = 20000;
  return p;
}

// What a profile keeps across a restart: the saved fields only.
TypeProfilMessagerie Relu(TypeProfilMessagerie p) {
  // The start is Vide and not a default-constructed structure, whose port is 25 and
  // TousEnCopieCachee true: fields that are not saved come back empty or false, not with those
  // defaults.
  TypeParametresSmtp s = TypeParametresSmtp::Vide();
  s.NomServeur = p.Parametres.NomServeur;
  s.PortIpServeur = p.Parametres.PortIpServeur;
  s.AvecAuthentification = p.Parametres.AvecAuthentification;
  s.Identifiant = p.Parametres.Identifiant;
  s.MotDePasse = p.Parametres.MotDePasse;
  s.TLSImplicite = p.Parametres.TLSImplicite;
  s.IgnorerStartTls = p.Parametres.IgnorerStartTls;
  s.TimeOut = p.Parametres.TimeOut;
  p.Parametres = s;
  return p;
}

// A set, so that the tests do not depend on the order of the list.
QSet<QString> Noms(const TArrayProfilMessagerie& liste) {
  QSet<QString> noms;
  for (const TypeProfilMessagerie& p : liste) noms.insert(p.Nom);
  return noms;
}

class ProfilsMessagerie : public testing::Test {
 protected:
  void SetUp() override { Ouvrir(); }
  void Ouvrir() {
    // The manager was built on the raw pointer of the store, so it is released before that store
    // is replaced.
    Gestion = nullptr;
    Parametres = IPtr<IPersistanceParametresApplicatif>(Creer<TPersistanceParametresApplicatif>(Fichier()));
    Gestion = IPtr<IGestionProfilsMessagerie>(Creer<TGestionProfilsMessagerie>(Parametres.get()));
  }
  QString Fichier() const { return Dossier.filePath(QStringLiteral("essai.xcfg")); }
  QByteArray Contenu() const { return LireFichierEssai(Fichier()); }
  TNoeudXML Section() const {
    // Parses the file again from disk, so it shows what was saved and not what the open store
    // holds in memory.
    return SelectionnerNoeud(LireDocumentParametres(Fichier()).ElementDocument(), QStringLiteral("PROFILSMESSAGERIE"));
  }
  TypeProfilMessagerie Seul() {
    const TArrayProfilMessagerie liste = Gestion->RecupererListe();
    EXPECT_EQ(liste.size(), 1);
    // On an empty list, value(0) gives a default profile where an index would be out of range; the
    // test then fails without crashing.
    return liste.value(0);
  }

  // The order of these members matters: destruction runs backwards, so the manager goes first,
  // then the store it was built on, then the directory.
  QTemporaryDir Dossier;
  IPtr<IPersistanceParametresApplicatif> Parametres;
  IPtr<IGestionProfilsMessagerie> Gestion;
};

TEST_F(ProfilsMessagerie, LaSectionEcriteEtRelue) {
  TypeProfilMessagerie p = ProfilEssai(QStringLiteral("Ecole"));
  // This name and Confirmes are set only to check that they do not reach the file.
  p.Parametres.NomExpediteur = QStringLiteral("non sauvé");
  p.Parametres.Confirmes = true;
  Gestion->AjouterProfil(p);
  const TypeProfilMessagerie stocke = Seul();
  // A fresh braced upper-case GUID, whatever the caller gave.
  EXPECT_NE(stocke.Identifiant, p.Identifiant);
  // 36 characters of GUID and the two braces.
  EXPECT_EQ(stocke.Identifiant.size(), 38);
  EXPECT_EQ(stocke.Identifiant, stocke.Identifiant.toUpper());
  EXPECT_TRUE(stocke.Identifiant.startsWith(u'{') && stocke.Identifiant.endsWith(u'}'));

  const TNoeudXML section = Section();
  ASSERT_TRUE(section);
  EXPECT_EQ(section.Attribut(QStringLiteral("VERSION")).value_or(QString()), "1");
  const QList<TNoeudXML> profils = SelectionnerNoeuds(section, QStringLiteral("PROFIL"));
  ASSERT_EQ(profils.size(), 1);
  QStringList enfants, textes;
  // Only elements are kept, because the children may also include text nodes.
  for (const TNoeudXML& n : profils[0].Fils())
    if (n.Type() == TypeNoeudXML::Element) {
      enfants << n.Nom();
      textes << TexteDuNoeud(n);
    }
  EXPECT_EQ(enfants, (QStringList{"IDENTIFIANTPROFIL", "NOM", "NOMSERVEUR", "PORTIPSERVEUR", "AVECAUTHENTIFICATION",
                                  "IDENTIFIANT", "MOTDEPASSE", "TLSIMPLICITE", "IGNORERSTARTTLS", "TIMEOUT"}));
  EXPECT_EQ(textes.value(0), stocke.Identifiant);
  EXPECT_EQ(textes.mid(1, 4), (QStringList{"Ecole", "smtp.ecole.fr", "465", "true"}));
  // Positions 5 and 6, the account and the password, are left out; the form of the password text
  // is checked in TexteDuMotDePasse.
  EXPECT_EQ(textes.mid(7), (QStringList{"true", "false", "20000"}));
  EXPECT_FALSE(Contenu().contains("mdp"));
  // The search text stops before the accented letter, so it matches whatever the encoding of the
  // file.
  EXPECT_FALSE(Contenu().contains("non sauv"));

  // After a restart: the saved fields, the others empty or false.
  Ouvrir();
  TypeProfilMessagerie attendu = Relu(p);
  // The identifier was drawn by AjouterProfil, so the expected profile has to take the stored one.
  attendu.Identifiant = stocke.Identifiant;
  EXPECT_EQ(Seul(), attendu);
  EXPECT_FALSE(Seul().Parametres.Confirmes);
  EXPECT_FALSE(Seul().Parametres.TousEnCopieCachee);
  EXPECT_TRUE(Seul().Parametres.NomExpediteur.isEmpty());
}

TEST_F(ProfilsMessagerie, TexteDuMotDePasse) {
  // The text has two digits per scrambled byte, for max(16, 2n + 4) bytes. Up to 6 characters give
  // 16 bytes and 32 digits; 7 give 18 bytes and 36 digits; 10 give 24 bytes and 48 digits. An
  // empty password is scrambled too, and gives 32 digits, not an empty text.
  const struct {
    QString MotDePasse;
    qsizetype Chiffres;
  } cas[] = {{QString(), 32}, {QStringLiteral("a"), 32}, {QStringLiteral("abcdef"), 32},
             {QStringLiteral("abcdefg"), 36}, {QStringLiteral("0123456789"), 48}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.MotDePasse.toStdString());
    const QString texte = TGestionProfilsMessagerie::CrypterMotDePasse(c.MotDePasse);
    EXPECT_EQ(texte.size(), c.Chiffres);
    EXPECT_EQ(texte, texte.toUpper());
    EXPECT_EQ(TGestionProfilsMessagerie::DecrypterMotDePasse(texte), c.MotDePasse);
  }
  // What cannot be read back gives an empty password, no error.
  for (const QString& illisible : {QStringLiteral("pas de l'hexa"), QStringLiteral("ABC"), QStringLiteral("0A0B0C"),
                                   TGestionProfilsMessagerie::CrypterMotDePasse(QStringLiteral("x")).toLower()})
    EXPECT_EQ(TGestionProfilsMessagerie::DecrypterMotDePasse(illisible), QString()) << illisible.toStdString();
}

TEST_F(ProfilsMessagerie, ProfilVideEtMotDePasseIllisibleDansLeFichier) {
  TypeProfilMessagerie vide;
  // With the default structure the port would be 25; Vide lets the reloaded profile be compared
  // with Vide below.
  vide.Parametres = TypeParametresSmtp::Vide();
  Gestion->AjouterProfil(vide);
  Gestion->AjouterProfil(ProfilEssai(QStringLiteral("Lycee"), QStringLiteral("0123456789")));
  EXPECT_TRUE(Contenu().contains("<NOM/>"));
  EXPECT_TRUE(Contenu().contains("<NOMSERVEUR/>"));
  EXPECT_TRUE(Contenu().contains("<IDENTIFIANT/>"));
  // The password of the second made unreadable in the file.
  QByteArray contenu = Contenu();
  QString texte;
  for (const TNoeudXML& n : SelectionnerNoeuds(Section(), QStringLiteral("PROFIL/MOTDEPASSE")))
    if (TexteDuNoeud(n).size() == 48) texte = TexteDuNoeud(n);
  ASSERT_FALSE(texte.isEmpty());
  contenu.replace(texte.toLatin1(), "ZZ-pas-hexadecimal");
  // The file is changed behind the open store, so it has to be reopened before the change can be
  // seen.
  ASSERT_TRUE(EcrireFichierEssai(Fichier(), contenu));
  Ouvrir();
  const TArrayProfilMessagerie liste = Gestion->RecupererListe();
  ASSERT_EQ(liste.size(), 2);
  for (const TypeProfilMessagerie& p : liste) {
    // An unreadable password costs only the password: the profile stays in the list with its other
    // fields.
    EXPECT_TRUE(p.Parametres.MotDePasse.isEmpty());
    if (p.Nom.isEmpty()) {
      EXPECT_EQ(p.Parametres, TypeParametresSmtp::Vide());
    } else {
      EXPECT_EQ(p.Parametres.NomServeur, "smtp.lycee.fr");
    }
  }
}

TEST_F(ProfilsMessagerie, NomsUniquesSansEgardALaCasse) {
  // The message quotes the name that was asked for, so it reads "Ecole" even when the existing
  // profile is "ECOLE".
  const QString doublon = QStringLiteral("Un profil de messagerie existe déjà avec ce nom (Ecole)");
  const struct {
    const char* Existant;
    // Case is ignored but accents count: "École" and "Ecole" can exist together.
    bool Refuse;
  } cas[] = {{"ECOLE", true}, {"ecole", true}, {"Ecole", true}, {"École", false}, {"Ecole 2", false}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Existant);
    // The first pass creates the profile {E}, the later ones rename it.
    Gestion->ModifierProfil(QStringLiteral("{E}"), ProfilEssai(QString::fromUtf8(c.Existant)));
    const QByteArray avant = Contenu();
    // MessageDe gives an empty string when nothing is raised, which is the expected result for the
    // accepted names.
    EXPECT_EQ(MessageDe([&] { Gestion->AjouterProfil(ProfilEssai(QStringLiteral("Ecole"))); }),
              c.Refuse ? doublon : QString());
    EXPECT_EQ(Gestion->RecupererListe().size(), c.Refuse ? 1 : 2);
    if (c.Refuse) {
      // A refused name must leave the file identical byte for byte.
      EXPECT_EQ(Contenu(), avant);
    }
    // Removes the profile added by an accepted case, so that the next pass starts again with {E}
    // alone.
    for (const TypeProfilMessagerie& p : Gestion->RecupererListe())
      if (p.Identifiant != QLatin1String("{E}")) Gestion->SupprimerProfil(p.Identifiant);
  }
  // A profile keeps, or changes the case of, its own name.
  Gestion->ModifierProfil(QStringLiteral("{E}"), ProfilEssai(QStringLiteral("ecole")));
  // The uniqueness check has to skip the profile being changed, or it would collide with its own
  // old name.
  EXPECT_EQ(MessageDe([&] { Gestion->ModifierProfil(QStringLiteral("{E}"), ProfilEssai(QStringLiteral("Ecole"))); }),
            QString());
  EXPECT_EQ(Seul().Nom, "Ecole");
  // Another one may not take it.
  EXPECT_EQ(MessageDe([&] { Gestion->ModifierProfil(QStringLiteral("{F}"), ProfilEssai(QStringLiteral("Ecole"))); }),
            doublon);
}

TEST_F(ProfilsMessagerie, IdentifiantsDeModifierEtSupprimer) {
  // An unknown identifier adds under it, and the profile keeps it after a restart.
  TypeProfilMessagerie p = ProfilEssai(QStringLiteral("Ecole"));
  // Differs from the key passed to ModifierProfil, to show that the argument decides and the field
  // is overwritten.
  p.Identifiant = QStringLiteral("{AUTRE}");
  Gestion->ModifierProfil(QStringLiteral("{CLE}"), p);
  EXPECT_EQ(Seul().Identifiant, "{CLE}");
  Ouvrir();
  EXPECT_EQ(Seul().Identifiant, "{CLE}");
  EXPECT_EQ(Seul().Nom, "Ecole");
  // Identifiers compare exactly.
  Gestion->ModifierProfil(QStringLiteral("{cle}"), ProfilEssai(QStringLiteral("Autre")));
  // {cle} did not replace {CLE}: the two stay separate profiles.
  EXPECT_EQ(Noms(Gestion->RecupererListe()), (QSet<QString>{"Ecole", "Autre"}));

  // Deleting an unknown identifier rewrites the section and changes nothing else.
  TNoeudXML racine = Parametres->GetNoeudRacine();
  // Both additions go into the document held by the open store, one beside the section and one
  // inside it. They reach the file only with the next save.
  AjouterElementTexte(racine, QStringLiteral("AUTRESECTION"), QStringLiteral("garde"));
  TNoeudXML section = Parametres->GetNoeud(TGestionProfilsMessagerie::NomSection, 0, false);
  AjouterElementTexte(section, QStringLiteral("ETRANGER"), QStringLiteral("x"));
  Gestion->SupprimerProfil(QStringLiteral("{INCONNU}"));
  EXPECT_EQ(Gestion->RecupererListe().size(), 2);
  // The section is rebuilt from the list of profiles, so an element the manager does not know
  // disappears from it, while the neighbouring section survives.
  EXPECT_FALSE(Contenu().contains("ETRANGER"));
  EXPECT_TRUE(Contenu().contains("<AUTRESECTION>garde</AUTRESECTION>"));
  Gestion->SupprimerProfil(QStringLiteral("{cle}"));
  EXPECT_EQ(Noms(Gestion->RecupererListe()), QSet<QString>{"Ecole"});
  Ouvrir();
  EXPECT_EQ(Noms(Gestion->RecupererListe()), QSet<QString>{"Ecole"});
}

TEST_F(ProfilsMessagerie, EntreesDuFichier) {
  // The first {A} and {B} carry bad values: a port above 65535, a port that is not a number, a
  // negative time limit and a boolean that is neither true nor false. The second {A} is valid but
  // leaves most fields out.
  const QByteArray contenu =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ROOT><PROFILSMESSAGERIE VERSION=\"1\">"
      "<PROFIL><IDENTIFIANTPROFIL>{A}</IDENTIFIANTPROFIL><NOM>Premier</NOM><PORTIPSERVEUR>70000</PORTIPSERVEUR>"
      "<AVECAUTHENTIFICATION>TRUE</AVECAUTHENTIFICATION><TIMEOUT>-5</TIMEOUT></PROFIL>"
      "<PROFIL><IDENTIFIANTPROFIL>{B}</IDENTIFIANTPROFIL><NOM>Second</NOM><PORTIPSERVEUR>x</PORTIPSERVEUR>"
      "<TLSIMPLICITE>oui</TLSIMPLICITE><TIMEOUT>4294967295</TIMEOUT></PROFIL>"
      "<PROFIL><IDENTIFIANTPROFIL>{A}</IDENTIFIANTPROFIL><NOM>Dernier</NOM><PORTIPSERVEUR>25</PORTIPSERVEUR>"
      "</PROFIL></PROFILSMESSAGERIE></ROOT>";
  ASSERT_TRUE(EcrireFichierEssai(Fichier(), contenu));
  Ouvrir();
  const TArrayProfilMessagerie liste = Gestion->RecupererListe();
  // Three PROFIL elements but two identifiers.
  ASSERT_EQ(liste.size(), 2);
  for (const TypeProfilMessagerie& p : liste) {
    SCOPED_TRACE(p.Identifiant.toStdString());
    if (p.Identifiant == QLatin1String("{A}")) {
      // The later profile of the same identifier wins.
      EXPECT_EQ(p.Nom, "Dernier");
      EXPECT_EQ(p.Parametres.PortIpServeur, 25);
      // The first {A} said TRUE. The later one has no such element and gives false, so it replaces
      // the earlier profile whole and nothing is merged.
      EXPECT_FALSE(p.Parametres.AvecAuthentification);
    } else {
      EXPECT_EQ(p.Nom, "Second");
      // A port that cannot be read becomes 0, not the usual 25.
      EXPECT_EQ(p.Parametres.PortIpServeur, 0);
      EXPECT_FALSE(p.Parametres.TLSImplicite);
      // 4294967295 is the largest 32-bit unsigned value and must come through unchanged; a signed
      // conversion would lose it.
      EXPECT_EQ(p.Parametres.TimeOut, 4294967295u);
    }
  }
  // A damaged file gives no profile, and loading raises nothing.
  ASSERT_TRUE(EcrireFichierEssai(Fichier(), "<ROOT><PROFILSMESSAGERIE><PROFIL><NOM>coupé"));
  Ouvrir();
  EXPECT_TRUE(Gestion->RecupererListe().isEmpty());
  // Without a store, nothing is read or written.
  IPtr<IGestionProfilsMessagerie> sans(Creer<TGestionProfilsMessagerie>(nullptr));
  // The profile then lives in memory only, and having nowhere to save it is not treated as a
  // failed save.
  sans->AjouterProfil(ProfilEssai(QStringLiteral("Ecole")));
  EXPECT_EQ(sans->RecupererListe().size(), 1);
}

// A settings store whose saves fail while `Echouer` is set.
class TPersistanceDefaillanteEssai : public TPersistanceParametresApplicatif {
 public:
  using TPersistanceParametresApplicatif::TPersistanceParametresApplicatif;
  // While the flag is set, the base class is not called at all, so the file on disk stays
  // untouched.
  bool Sauver() override { return !Echouer && TPersistanceParametresApplicatif::Sauver(); }
  bool Echouer = false;
};

TEST_F(ProfilsMessagerie, UnEnregistrementEchoueLeveUneErreurEtAnnuleLeChangement) {
  // The raw pointer is kept to switch the failure on and off. The object belongs to Parametres
  // from the next line on, so the pointer must not be used after the last Ouvrir, which replaces
  // that store.
  auto* defaillante = Creer<TPersistanceDefaillanteEssai>(Fichier());
  Parametres = IPtr<IPersistanceParametresApplicatif>(defaillante);
  Gestion = IPtr<IGestionProfilsMessagerie>(Creer<TGestionProfilsMessagerie>(Parametres.get()));
  Gestion->AjouterProfil(ProfilEssai(QStringLiteral("Ecole")));
  const QString ident = Seul().Identifiant;
  const QByteArray avant = Contenu();
  struct stat etat {};
  ASSERT_EQ(::stat(QFile::encodeName(Fichier()).constData(), &etat), 0);
  // The passwords in the file are only scrambled, so access is limited to the owner.
  EXPECT_EQ(etat.st_mode & 0777, 0600u);

  defaillante->Echouer = true;
  // The three changes run in this order, each on the state the previous failure left: if one were
  // not undone, the following ones would start from a wrong list.
  const QString messages[] = {
      MessageDe([&] { Gestion->AjouterProfil(ProfilEssai(QStringLiteral("Lycee"))); }),
      MessageDe([&] { Gestion->ModifierProfil(ident, ProfilEssai(QStringLiteral("Renomme"))); }),
      MessageDe([&] { Gestion->SupprimerProfil(ident); }),
  };
  for (const QString& m : messages)
    EXPECT_EQ(m, QStringLiteral("Les profils de messagerie n'ont pas pu être enregistrés dans ") + Fichier());
  // Neither "Lycee" nor "Renomme" may appear, and "Ecole" must still be there after the failed
  // deletion.
  EXPECT_EQ(Noms(Gestion->RecupererListe()), QSet<QString>{"Ecole"});
  EXPECT_EQ(Contenu(), avant);
  // Memory and the document agree: the next save writes the one profile as it was.
  defaillante->Echouer = false;
  // Deleting an unknown identifier forces a save without changing the list. Any trace of the
  // failed changes left in memory would reach the file here and show after the restart.
  Gestion->SupprimerProfil(QStringLiteral("{INCONNU}"));
  Ouvrir();
  EXPECT_EQ(Noms(Gestion->RecupererListe()), QSet<QString>{"Ecole"});
  EXPECT_EQ(Seul().Identifiant, ident);
}

}  // namespace
