// The user-base manager over real files: creation, reading back, the current
// and older formats, a file held by a second process, read-only files,
// replacement, stream copies and merges.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include "database/EnregistrementDatabase.h"
#include "database/commandes/CommandesModification.h"
#include "database/exceptions/ExceptionsNetBase.h"
#include "foundation/noyau/CodageOctets.h"
#include "foundation/tests/ProcessusEssai.h"
#include "serialisation/EnregistrementSerialisation.h"
#include "serialisation/objets/Resultat.h"
#include "userbase/fichier/NetBaseUtilisateurs.h"
#include "userbase/fichier/NetTablesBaseUtilisateurs.h"
#include "userbase/fichier/ProduitBaseUtilisateurs.h"
#include "userbase/gestion/GestionBaseUtilisateurs.h"
#include "userbase/tables/BaseXiUtilisateurs.h"
#include "userbase/tests/FichierAncienEssai.h"

namespace {

QByteArray LireOctetsUTI(const QString& chemin) {
  QFile f(chemin);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each test gets its own folder, but the managers it makes in turn share one path. This is why the
// tests put a first manager in an inner block: it must be gone before the next one opens the file.
class GestionBaseUtilisateurs : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    EnregistrerClassesSerialisation();
    DeclarerExceptionsNetBase();
    EnregistrerClassesDatabase();
  }
  // Chemin is computed from Dossier, which works because Dossier is declared first: members are
  // initialised in the order of their declaration, whatever the order written here.
  GestionBaseUtilisateurs() : Chemin(Dossier.filePath(QStringLiteral("DudEruRA2012.profils"))) {}

  // Returns a manager with its name set and its base created but no file opened yet, so that each
  // test picks its own way of opening.
  IPtr<IGestionNetBaseUtilisateurs> NouvelleGestion() {
    IPtr<IGestionNetBaseUtilisateurs> g(
        ::Creer<TGestionBaseUtilisateurs>(CreerPersonnalisationBaseUtilisateurs(), QString(), nullptr));
    g->SetNomFichier(Chemin);
    g->CreerBase();
    return g;
  }
  // The cast is unchecked: it holds because the managers of these tests are created as
  // TGestionBaseUtilisateurs.
  static QString Message(IGestionNetBaseUtilisateurs* g) {
    return static_cast<TGestionBaseUtilisateurs*>(g)->DernierMessage();
  }
  // A base with one article of each table, written to the file.
  void Remplir(IGestionNetBaseUtilisateurs* g) {
    // Only the tables are filled here; a caller that wants the whole base written calls
    // Enregistrer afterwards. The assignment comes last because it needs the numbers returned by
    // the other creations.
    TBaseXiUtilisateurs& b = *g->GetBaseXi();
    TypePalvex px = b.Palvex().NouvelEnregistrement();
    px.Email = "p@x.fr";
    const uint32_t palvex = b.Palvex().Creer(px);
    TypeUtilisateur u = b.Utilisateurs().NouvelEnregistrement();
    u.Nom = "DUPONT";
    // Given in lower case, the login is read back as JDUPONT in the test that reopens the base.
    u.LoginUtilisateur.SetValeur("jdupont");
    u.NumeroPalvex = palvex;
    const uint32_t nu = b.Utilisateurs().Creer(u);
    TypeGroupeUtilisateurs gr = b.Groupes().NouvelEnregistrement();
    gr.Nom = "Profs";
    gr.Autorisations = TypeGenreAutorisation::GA_Modif;
    const uint32_t ng = b.Groupes().Creer(gr);
    TypeProfilServeur p = b.Profils().NouvelEnregistrement();
    p.Nom = "Lycée";
    p.PortTcpEcoute = "4000";
    const uint32_t np = b.Profils().Creer(p);
    TypeAffectationUtilisateur a = b.Affectations().NouvelEnregistrement();
    a.NumeroUtilisateur = nu;
    a.NumeroGroupeUtilisateurs = ng;
    a.NumeroProfilServeur = np;
    b.Affectations().Creer(a);
  }

  QTemporaryDir Dossier;
  QString Chemin;
};

TEST_F(GestionBaseUtilisateurs, SansFichierCreeUnFichierExclusifEtLEcrit) {
  IPtr<IGestionNetBaseUtilisateurs> g = NouvelleGestion();
  // With true, a missing file is created; the tests that pass false open a file that is already
  // there.
  ASSERT_TRUE(g->OuvrirBase(true)) << Message(g.get()).toStdString();
  EXPECT_EQ(g->GetNetBase()->GetModeOuverture(), TypeModeOuvertureFichier::GOF_LectureEcritureExclusive);
  const QByteArray o = LireOctetsUTI(Chemin);
  // The last field read below starts at 272 and takes 4 bytes, so 276 bytes are enough for all the
  // fixed offsets used here.
  ASSERT_GE(o.size(), 276);
  const auto* u = reinterpret_cast<const uint8_t*>(o.constData());
  // The number is stored low byte first: 341 is 0x0155, so the file starts with the bytes 55 01.
  EXPECT_EQ(CodageOctets::LireLE<uint16_t>(u), 341);
  // Byte 4 holds the length of the product name and its text starts at byte 5; for Korvane the
  // length is 7.
  EXPECT_EQ(o.mid(5, u[4]), QByteArray("Korvane"));
  EXPECT_EQ(CodageOctets::LireLE<uint32_t>(u + 260), 3u);
  EXPECT_EQ(CodageOctets::LireLE<uint32_t>(u + 264), 0u);
  // The field at 268 is the one the version test raises from 2 to 3 to get a file that is refused
  // as a later one.
  EXPECT_EQ(CodageOctets::LireLE<uint32_t>(u + 268), 2u);
  EXPECT_EQ(CodageOctets::LireLE<uint32_t>(u + 272), 0u);
  // Only the presence of the table names is checked, not their place in the file.
  for (const char* table : {"Palvex", "ProfilServeur", "Utilisateur", "GroupeUtilisateurs", "AffectationUtilisateur"})
    EXPECT_TRUE(o.contains(QByteArray(table))) << table;
}

TEST_F(GestionBaseUtilisateurs, UneBaseEnregistreeSeRelit) {
  {
    IPtr<IGestionNetBaseUtilisateurs> g = NouvelleGestion();
    ASSERT_TRUE(g->OuvrirBase(true));
    Remplir(g.get());
    ASSERT_TRUE(g->Enregistrer());
    // Releases the file before the second manager opens it.
    g->LibererBase();
  }
  IPtr<IGestionNetBaseUtilisateurs> g = NouvelleGestion();
  ASSERT_TRUE(g->OuvrirBase(false)) << Message(g.get()).toStdString();
  TBaseXiUtilisateurs& b = *g->GetBaseXi();
  ASSERT_EQ(b.Utilisateurs().NombreArticles(), 1u);
  // The only article created in a fresh table has number 1. The account is then reached through
  // the number stored in the user, which shows that the link survived the writing.
  const TypeUtilisateur u = b.Utilisateurs().LireArticleExistant(1);
  EXPECT_EQ(u.Nom, "DUPONT");
  EXPECT_EQ(u.LoginUtilisateur.GetValeur(), "JDUPONT");
  EXPECT_EQ(b.Palvex().LireArticleExistant(u.NumeroPalvex).Email, "p@x.fr");
  EXPECT_EQ(b.Groupes().LireArticleExistant(1).Nom, "Profs");
  // The accented letter checks that text outside ASCII comes back unchanged.
  EXPECT_EQ(b.Profils().LireArticleExistant(1).Nom, "Lycée");
  EXPECT_EQ(b.Affectations().NombreArticles(), 1u);
}

// An appended creation of a Palvex account of ident 0 (which the next writing
// of the base would lose) or of the greatest ident: the opening refuses it,
// keeps nothing of it, and the base it writes whole opens the same.
TEST_F(GestionBaseUtilisateurs, UneCreationDIdentInvalideAjouteeAuFichierEstRefuseeALOuverture) {
  // The two ends of the range: 0, and UINT32_MAX, after which a 32-bit counter has no next
  // identity because adding 1 wraps to 0.
  for (const uint32_t ident : {0u, UINT32_MAX}) {
    {
      IPtr<IGestionNetBaseUtilisateurs> g = NouvelleGestion();
      ASSERT_TRUE(g->OuvrirBase(true));
      TypePalvex px = g->GetBaseXi()->Palvex().NouvelEnregistrement();
      px.Ident = ident;
      px.Email = "hors@x.fr";
      // Inserted as it stands, as a damaged file or a forged command carries it.
      const uint32_t numero = g->GetBaseXi()->Palvex().Inserer(px);
      ASSERT_NE(numero, 0u);
      // The command needs the network table that goes with the Palvex table; it is found by its
      // name.
      TNetXiBaseUtilisateurs* net =
          g->GetNetBase()->NetTableUTI(QString::fromLatin1(NetTablesBaseUtilisateurs::Palvex));
      ASSERT_NE(net, nullptr);
      QList<TCommandeModification*> commandes{
          ::Creer<TCommandeModificationArticle>(net, numero, GenreCommandeNet::Creation)};
      IPtr<IResultat> erreur;
      // The command goes straight to the file, without Enregistrer, so the bad article is met as
      // an appended command at the next opening.
      g->GetNetBase()->GetFichier()->EcrireCommandes(commandes, erreur);
      // The list holds plain pointers and frees nothing, so the command is released by hand once
      // it has been written.
      commandes[0]->Liberer();
      ASSERT_FALSE(erreur && erreur->EstErreur()) << ident;
      g->LibererBase();
    }
    // The first opening meets the appended command, the second reads the file that the first one
    // left.
    for (int ouverture = 0; ouverture < 2; ++ouverture) {
      IPtr<IGestionNetBaseUtilisateurs> g = NouvelleGestion();
      ASSERT_TRUE(g->OuvrirBase(true)) << ident << " " << Message(g.get()).toStdString();
      TXiPalvex& palvex = g->GetBaseXi()->Palvex();
      EXPECT_EQ(palvex.NombreArticles(), 0u) << ident << ", opening " << ouverture;
      // The counter matters as much as the count: a refused identity that still raised it would
      // shift the identities of the accounts created later.
      EXPECT_EQ(palvex.CompteurIdent(), 0u) << ident << ", opening " << ouverture;
      g->LibererBase();
    }
    EXPECT_FALSE(LireOctetsUTI(Chemin).contains("hors@x.fr")) << ident;
    // The next identity must start from a missing file, not from the base left by this round.
    QFile::remove(Chemin);
  }
}

TEST_F(GestionBaseUtilisateurs, FichierTenuParUnAutreProcessus) {
  {
    // Creates the file, then lets the manager go so that the other process can take it.
    IPtr<IGestionNetBaseUtilisateurs> g = NouvelleGestion();
    ASSERT_TRUE(g->OuvrirBase(true));
  }
  TProcessusEssai aide;
  ASSERT_TRUE(aide.Demarrer(QStringLiteral("aide_base_utilisateurs"), {QStringLiteral("tenir"), Chemin}));
  // Waits until the helper says it holds the file. Without this the opening below could come first
  // and succeed.
  ASSERT_EQ(aide.LireLigne(), QStringLiteral("pret"));
  IPtr<IGestionNetBaseUtilisateurs> g = NouvelleGestion();
  EXPECT_FALSE(g->OuvrirBase(false));
  EXPECT_EQ(Message(g.get()), "Le fichier DudEruRA2012.profils est en cours d'utilisation.");
  aide.EcrireLigne(QStringLiteral("fin"));
  // The file is opened again only after the helper has ended, when its hold on the file is gone.
  ASSERT_FALSE(aide.AttendreFin(30000, true).DelaiDepasse);
  // The same manager is used after its failed opening, with its base created anew.
  g->CreerBase();
  EXPECT_TRUE(g->OuvrirBase(false)) << Message(g.get()).toStdString();
}

TEST_F(GestionBaseUtilisateurs, FichierEnLectureSeule) {
  {
    IPtr<IGestionNetBaseUtilisateurs> g = NouvelleGestion();
    ASSERT_TRUE(g->OuvrirBase(true));
  }
  // Mode 0444 leaves read permission only, for the owner as well.
  ASSERT_EQ(::chmod(QFile::encodeName(Chemin).constData(), 0444), 0);
  IPtr<IGestionNetBaseUtilisateurs> g = NouvelleGestion();
  const bool ouvert = g->OuvrirBase(false);
  // A user such as root is not stopped by permission bits. The opening then succeeds and there is
  // no message to check, so the test is skipped rather than failed.
  if (ouvert) GTEST_SKIP() << "the file system lets this user write a read-only file";
  EXPECT_EQ(Message(g.get()), "Le fichier DudEruRA2012.profils est en lecture seule.");
}

TEST_F(GestionBaseUtilisateurs, EnregistrerUneBaseOuverteEnLectureNEcritRien) {
  {
    IPtr<IGestionNetBaseUtilisateurs> g = NouvelleGestion();
    ASSERT_TRUE(g->OuvrirBase(true));
  }
  const QByteArray avant = LireOctetsUTI(Chemin);
  IPtr<IGestionNetBaseUtilisateurs> g = NouvelleGestion();
  IPtr<IResultat> erreur;
  // Opened through the network base because OuvrirBase takes no list of modes; the list given here
  // leaves read-only as the one choice.
  g->GetNetBase()->Ouvrir(Chemin, {TypeModeOuvertureFichier::GOF_LectureSeule}, nullptr, 0, 0, nullptr, erreur);
  ASSERT_EQ(g->GetNetBase()->GetModeOuverture(), TypeModeOuvertureFichier::GOF_LectureSeule);
  Remplir(g.get());
  // The call returns true although the file keeps its bytes, so true does not prove that something
  // was written.
  EXPECT_TRUE(g->Enregistrer());
  EXPECT_EQ(LireOctetsUTI(Chemin), avant);
}

TEST_F(GestionBaseUtilisateurs, RemplacerParUnFichierIllisibleLeveApresRelecture) {
  {
    IPtr<IGestionNetBaseUtilisateurs> g = NouvelleGestion();
    ASSERT_TRUE(g->OuvrirBase(true));
    Remplir(g.get());
    ASSERT_TRUE(g->Enregistrer());
  }
  const QByteArray avant = LireOctetsUTI(Chemin);
  const QString illisible = Dossier.filePath(QStringLiteral("autre.profils"));
  {
    QFile f(illisible);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The first two bytes are those of the current format, 55 01, so the file starts like a good
    // one; the other 40 cannot make up its header. The explicit length 2 sets how many bytes are
    // taken from the literal.
    f.write(QByteArray("\x55\x01", 2) + QByteArray(40, 'x'));
  }
  IPtr<IGestionNetBaseUtilisateurs> g = NouvelleGestion();
  ASSERT_TRUE(g->OuvrirBase(false));
  try {
    // Must throw: the line after it is reached only when no exception came, and records the
    // failure.
    g->RemplacerFichierBase(illisible);
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    // The message names the manager's own file, not the one that was given to replace it.
    EXPECT_EQ(e.Message(), "Lecture de la base utilisateurs DudEruRA2012.profils impossible");
  }
  EXPECT_EQ(g->GetBaseXi()->Utilisateurs().NombreArticles(), 1u);  // its own file read again
  // The file is released first, so the comparison also covers anything the release might write.
  g->LibererBase();
  EXPECT_EQ(LireOctetsUTI(Chemin), avant);
}

TEST_F(GestionBaseUtilisateurs, RemplacerParUnAutreFichier) {
  const QString autre = Dossier.filePath(QStringLiteral("autre.profils"));
  {
    IPtr<IGestionNetBaseUtilisateurs> g = NouvelleGestion();
    // Replaces the name set by NouvelleGestion before the opening, so this base goes to the other
    // file.
    g->SetNomFichier(autre);
    ASSERT_TRUE(g->OuvrirBase(true));
    Remplir(g.get());
    ASSERT_TRUE(g->Enregistrer());
  }
  IPtr<IGestionNetBaseUtilisateurs> g = NouvelleGestion();
  ASSERT_TRUE(g->OuvrirBase(true));
  EXPECT_EQ(g->GetBaseXi()->Utilisateurs().NombreArticles(), 0u);
  EXPECT_TRUE(g->RemplacerFichierBase(autre));
  EXPECT_EQ(g->GetBaseXi()->Utilisateurs().NombreArticles(), 1u);
  // The content now comes from the other file, but the manager keeps its own path.
  EXPECT_EQ(g->GetNomFichier(), Chemin);
}

TEST_F(GestionBaseUtilisateurs, CopieParFluxEtFusion) {
  IPtr<IGestionNetBaseUtilisateurs> source = NouvelleGestion();
  ASSERT_TRUE(source->OuvrirBase(true));
  Remplir(source.get());
  ASSERT_TRUE(source->Enregistrer());
  TypeProfilServeur p = source->GetBaseXi()->Profils().LireArticleExistant(1);
  // These fields are changed after Enregistrer, so the copies must take them from the base in
  // memory and not from the file as it was saved.
  p.Charge = true;
  p.EnService = true;
  // A fraction of one half has an exact binary form, which allows the strict equality check at the
  // end.
  p.HeureActivation = 46100.5;
  source->GetBaseXi()->Profils().ModifierArticle(1, p);
  // Four cases in all: a full and a partial stream, each read once as a replacement and once as a
  // merge. Both targets of a round read the same buffer.
  for (const bool partiel : {false, true}) {
    QBuffer flux;
    flux.open(QIODevice::ReadWrite);
    source->EcrireDansFlux(&flux, partiel);
    for (const bool remplacer : {true, false}) {
      // The source still has its file open, so the target uses the same file name in another
      // folder.
      QTemporaryDir ailleurs;
      IPtr<IGestionNetBaseUtilisateurs> cible(
          ::Creer<TGestionBaseUtilisateurs>(CreerPersonnalisationBaseUtilisateurs(), QString(), nullptr));
      cible->SetNomFichier(ailleurs.filePath(QStringLiteral("DudEruRA2012.profils")));
      cible->CreerBase();
      ASSERT_TRUE(cible->OuvrirBase(true));
      flux.seek(flux.size());  // read from the start whatever the position
      cible->LireDepuisFlux(&flux, remplacer);
      TBaseXiUtilisateurs& b = *cible->GetBaseXi();
      // The target starts empty, so replacing and merging must both end with one article per
      // table.
      EXPECT_EQ(b.Utilisateurs().NombreArticles(), 1u) << partiel << remplacer;
      EXPECT_EQ(b.Affectations().NombreArticles(), 1u);
      ASSERT_EQ(b.Profils().NombreArticles(), 1u);
      // Looked up by identity, since the copy may give the profile another number than in the
      // source.
      const TypeProfilServeur lu = b.Profils().LireArticleExistant(b.Profils().NumeroParIdent(p.Ident));
      EXPECT_TRUE(lu.Charge && lu.EnService);
      EXPECT_EQ(lu.HeureActivation, 46100.5);
    }
  }
}

TEST_F(GestionBaseUtilisateurs, FichierAncienLuParLaGestion) {
  // The old file is built in memory table by table, then written in one go under the name the
  // manager expects.
  TFichierAncienEssai f;
  f.Table(5, 1, 9)
      .Enregistrement(808, 3)
      .Large(4, QStringLiteral("Collège"))
      .Large(70, QStringLiteral("4100"))
      .Fin(555);
  f.Table(1, 1, 9).Enregistrement(80, 4).Ansi(4, QStringLiteral("MARTIN")).Ansi(37, QStringLiteral("SPR"));
  f.Crypte(41, QStringLiteral("mdp"), 15).Fin(666);
  f.Table(2, 1, 9).Enregistrement(72, 5).Ansi(4, QStringLiteral("Direction")).Octet(37, 0).Fin(666);
  // The values 3, 5 and 4 repeat the second arguments given to Enregistrement for the profile, the
  // group and the user, which links the assignment to them.
  f.Table(1, 1, 9).U32(6).U32(3).U32(5).U32(4).Fin(555);
  {
    QFile fichier(Chemin);
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    fichier.write(reinterpret_cast<const char*>(f.Octets.data()), qint64(f.Octets.size()));
  }
  IPtr<IGestionNetBaseUtilisateurs> g = NouvelleGestion();
  ASSERT_TRUE(g->OuvrirBase(true)) << Message(g.get()).toStdString();
  TBaseXiUtilisateurs& b = *g->GetBaseXi();
  EXPECT_EQ(b.Profils().NombreArticles(), 1u);
  ASSERT_EQ(b.Utilisateurs().NombreArticles(), 1u);
  // The user is article 1 of its table although the old file gives it 4: the old values are not
  // kept as article numbers.
  EXPECT_EQ(b.Utilisateurs().LireArticleExistant(1).GenreUtilisateur, TypeGenreUtilisateur::GU_SuperUtilisateur);
  EXPECT_EQ(b.Groupes().NombreArticles(), 1u);
  EXPECT_EQ(b.Affectations().NombreArticles(), 1u);
  // Written back in the current format.
  const QByteArray o = LireOctetsUTI(Chemin);
  EXPECT_EQ(CodageOctets::LireLE<uint16_t>(reinterpret_cast<const uint8_t*>(o.constData())), 341);
}

TEST_F(GestionBaseUtilisateurs, ProduitEtVersionDuFichierControles) {
  {
    IPtr<IGestionNetBaseUtilisateurs> g = NouvelleGestion();
    ASSERT_TRUE(g->OuvrirBase(true));
  }
  const QByteArray original = LireOctetsUTI(Chemin);
  // Message is looked at only when Lu is false, so the case that must load leaves it empty.
  struct Cas {
    const char* Nom;
    QByteArray Octets;
    const char* Message;
    bool Lu;
  };
  QByteArray autreProduit = original;
  // Seven bytes replace seven, so the length at byte 4 stays right and the later fields do not
  // move.
  autreProduit.replace(5, 7, "Tessel1");
  QByteArray casse = original;
  // Only the case of the letters changes, and the file must still load: the product name is
  // compared without regard to case.
  casse.replace(5, 7, "KORVANE");
  QByteArray ulterieure = original;
  // Byte 268 is the low byte of a field that holds 2 in a fresh file, so writing 3 there makes the
  // whole field 3.
  ulterieure[268] = 3;
  const Cas cas[] = {{"autre produit", autreProduit, "Fichier profils avec mauvais nom de produit", false},
                     {"casse", casse, "", true},
                     {"ultérieure", ulterieure, "Lecture de base ultérieure impossible", false}};
  for (const Cas& c : cas) {
    {
      QFile f(Chemin);
      // Each case writes the file whole again, so nothing an earlier case left in it can count.
      ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      f.write(c.Octets);
    }
    IPtr<IGestionNetBaseUtilisateurs> g = NouvelleGestion();
    QStringList messages;
    try {
      IPtr<IResultat> erreur;
      // Called below OuvrirBase so that the exceptions reach the test itself, with their detailed
      // results.
      g->GetNetBase()->Ouvrir(Chemin, {}, nullptr, 0, 0, nullptr, erreur);
    } catch (EExceptionNet& e) {
      messages << e.Message();
      // The expected text may be in the exception or in one of its results, so all of them are
      // gathered and searched together.
      if (IPtr<IResultat> r = e.GetResultat())
        for (const IPtr<IResultat>& d : r->GetTousLesResultats()) messages << d->GetMessage();
    } catch (const Exception& e) {
      messages << e.Message();
    }
    EXPECT_EQ(g->GetNetBase()->EstChargee(), c.Lu) << c.Nom;
    if (!c.Lu) {
      EXPECT_TRUE(messages.join('|').contains(QString::fromUtf8(c.Message)))
          << c.Nom << ": " << messages.join('|').toStdString();
    }
  }
}

}  // namespace

namespace {

// The lock handler after the last mode failed, by the state of the file.
TEST_F(GestionBaseUtilisateurs, MessagesDuGestionnaireDeVerrou) {
  {
    IPtr<IGestionNetBaseUtilisateurs> g = NouvelleGestion();
    ASSERT_TRUE(g->OuvrirBase(true));
  }
  IPtr<IGestionNetBaseUtilisateurs> g = NouvelleGestion();
  IPtr<IResultat> erreur;
  // The handler is called by hand below and needs an open file object to examine; a read-only
  // opening provides one.
  g->GetNetBase()->Ouvrir(Chemin, {TypeModeOuvertureFichier::GOF_LectureSeule}, nullptr, 0, 0, nullptr, erreur);
  IFichierNetBase* fichier = g->GetNetBase()->GetFichier();
  ASSERT_TRUE(fichier);
  IPtr<IGestionResultatVerrouillageFichier> gestionnaire(::Creer<TGestionnaireResultatVerrouillageFichierUTI>());
  // Plays the failure of a read-write opening, with suivant as the next mode to try, and returns
  // the text of the exception, or "rien" when the handler raises none.
  auto message = [&](TypeModeOuvertureFichier suivant) -> QString {
    try {
      gestionnaire->EchecOuverture(g->GetNetBase(), TypeModeOuvertureFichier::GOF_LectureEcriture, suivant, fichier);
    } catch (EExceptionVerrouillageFichier& e) {
      return e.GetResultat() ? e.GetResultat()->GetMessage() : e.Message();
    }
    return QStringLiteral("rien");
  };
  EXPECT_EQ(message(TypeModeOuvertureFichier::GOF_LectureSeule), "rien");  // another mode remains
  EXPECT_EQ(message(TypeModeOuvertureFichier::GOF_Aucun),
            "Le fichier DudEruRA2012.profils est en cours d'utilisation.");
  // From here the steps build on each other: the file is first writable, then read-only, then gone
  // from its path. Changing their order would change the messages.
  ASSERT_EQ(::chmod(QFile::encodeName(Chemin).constData(), 0444), 0);
  EXPECT_EQ(message(TypeModeOuvertureFichier::GOF_Aucun), "Le fichier DudEruRA2012.profils est en lecture seule.");
  // With nothing left at the path, neither of the two earlier messages applies and the one about
  // rights is given.
  ASSERT_TRUE(QFile::rename(Chemin, Chemin + QStringLiteral(".ailleurs")));
  EXPECT_EQ(message(TypeModeOuvertureFichier::GOF_Aucun),
            "Vous ne possédez pas les droits permettant d'écrire le fichier DudEruRA2012.profils");
}

}  // namespace

namespace {

// A cut or damaged stream raises a clear error; the target stays usable and
// its file is not written.
TEST_F(GestionBaseUtilisateurs, FluxEndommage) {
  IPtr<IGestionNetBaseUtilisateurs> source = NouvelleGestion();
  ASSERT_TRUE(source->OuvrirBase(true));
  Remplir(source.get());
  ASSERT_TRUE(source->Enregistrer());
  QBuffer flux;
  flux.open(QIODevice::ReadWrite);
  source->EcrireDansFlux(&flux, false);
  const QByteArray complet = flux.data();
  QTemporaryDir ailleurs;
  IPtr<IGestionNetBaseUtilisateurs> cible(
      ::Creer<TGestionBaseUtilisateurs>(CreerPersonnalisationBaseUtilisateurs(), QString(), nullptr));
  cible->SetNomFichier(ailleurs.filePath(QStringLiteral("DudEruRA2012.profils")));
  // The cuts go from an empty stream to one that lacks just its last 3 bytes, so even a small loss
  // at the very end must be noticed.
  for (const qsizetype coupe : {qsizetype(0), qsizetype(3), qsizetype(100), complet.size() / 2, complet.size() - 3}) {
    for (const bool remplacer : {true, false}) {
      // Each round ends with LibererBase, so the base must be created again before the next
      // opening. That this opening succeeds shows the target still works after the error.
      cible->CreerBase();
      ASSERT_TRUE(cible->OuvrirBase(true));
      QFile fichier(cible->GetNomFichier());
      ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
      // Taken after the opening, which may itself write the file, so that only the effect of the
      // stream is compared.
      const QByteArray avant = fichier.readAll();
      fichier.close();
      QBuffer b;
      // The data must be set before the buffer is opened: QBuffer ignores setData while it is
      // open.
      b.setData(complet.left(coupe));
      b.open(QIODevice::ReadOnly);
      EXPECT_THROW(cible->LireDepuisFlux(&b, remplacer), Exception) << coupe << remplacer;
      ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
      // Compared before LibererBase, while the target still holds its base, so the check covers
      // the failed read alone.
      EXPECT_EQ(fichier.readAll(), avant) << coupe << remplacer;
      fichier.close();
      cible->LibererBase();
    }
  }
}

}  // namespace
