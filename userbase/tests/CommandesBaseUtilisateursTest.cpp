// The user base records its changes as commands appended to its file at the
// outermost commit: replayed when the file is read again, on the disk before
// the change's answer (a second process killed after it), nothing of a
// rollback or a simulation, and a failed append that leaves the tables as
// they were.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>

#include "foundation/tests/ProcessusEssai.h"
#include "serialisation/objets/Resultat.h"
#include "userbase/tests/ServicesBaseUtilisateursEssai.h"

namespace {

// Entry numbers handed to InvoquerViaProxy with IServiceUtilisateur::IID. The argument bytes are
// written by hand in these tests, so each number has to go with the parameter order of its entry.
constexpr int32_t EntreeCreerCommandesUTI = 3;
constexpr int32_t EntreeModifierNomCommandesUTI = 5;

// A file that cannot be opened gives the same empty array as an empty one.
QByteArray OctetsCommandesUTI(const QString& chemin) {
  QFile f(chemin);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The base written in full into memory: what its tables hold as stored.
QByteArray EcritureCompleteUTI(IGestionNetBaseUtilisateurs& g) {
  QBuffer cible;
  cible.open(QIODevice::ReadWrite);
  {
    // The inner block destroys the formatter before the buffer is read, so anything it writes on
    // its way out is part of the result.
    TObjetPossede<TBinaryFormatter> f = CreerPossede<TBinaryFormatter>(TEncodage::UTF8().get(), true, &cible, false);
    IPtr<IResultat> erreur;
    g.GetNetBase()->Ecrire(f.get(), nullptr, false, erreur);
  }
  return cible.data();
}

// Tests change the base held by E, then judge the file from outside, by its raw bytes or by a
// second manager. E keeps the original file while its base is open, hence the copies, and Liberer
// before a helper process or a new manager takes the file itself.
class CommandesBaseUtilisateurs : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { TServicesUTIEssai::Enregistrer(); }

  QString Chemin() const { return E.Gestion->GetNomFichier(); }
  // A fresh manager on `chemin` (a copy of the file, or the file itself once freed).
  IPtr<IGestionNetBaseUtilisateurs> Ouvrir(const QString& chemin) {
    // The manager needs its file name and an empty base before OuvrirBase can fill it; a failed
    // opening is reported with the manager's last message.
    IPtr<IGestionNetBaseUtilisateurs> g(
        ::Creer<TGestionBaseUtilisateurs>(CreerPersonnalisationBaseUtilisateurs(), QString(), nullptr));
    g->SetNomFichier(chemin);
    g->CreerBase();
    EXPECT_TRUE(g->OuvrirBase(false))
        << static_cast<TGestionBaseUtilisateurs*>(g.get())->DernierMessage().toStdString();
    return g;
  }
  // The file's bytes as they are now, opened under another name.
  IPtr<IGestionNetBaseUtilisateurs> OuvrirCopie() {
    // The counter goes up first, so the names run copie1, copie2 and so on, and a test can keep
    // one copy open while it opens the next.
    const QString copie = E.Dossier.filePath(QStringLiteral("copie%1.profils").arg(++Copies));
    QFile f(copie);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(OctetsCommandesUTI(Chemin()));
    f.close();
    return Ouvrir(copie);
  }
  // Frees the base and its file for another process.
  void Liberer() {
    // The service and the list are let go before the base they work on. E's service helpers are
    // unusable afterwards, but Chemin still answers because the manager itself stays.
    E.Service = nullptr;
    E.Liste.reset();
    E.Gestion->LibererBase();
  }
  static uint32_t ParLogin(IGestionNetBaseUtilisateurs& g, const QString& login) {
    // The login is encrypted anew for the search, and 0 means that no user has it.
    return g.GetBaseXi()->Utilisateurs().RechercherParLogin(TServicesUTIEssai::Login(login));
  }

  TServicesUTIEssai E;
  int Copies = 0;
};

TEST_F(CommandesBaseUtilisateurs, LesChangementsSontAjoutesAuFichierEtRejoues) {
  const QByteArray ecrit = OctetsCommandesUTI(Chemin());
  const uint32_t dupont = E.Utilisateur("jdupont", "Dupont");
  E.Service->ModifierPrenom(dupont, QStringLiteral("Jean"));
  E.Service->ModifierEmail(dupont, QStringLiteral("jean.dupont@ecole.fr"));
  const uint32_t martin = E.Utilisateur("martin", "Martin");
  E.Affecter(martin, 2);
  uint32_t palvex = 0;
  GetServicePalvex(*E.Liste)->Creer(QStringLiteral("p@x.fr"), QStringLiteral("secret"), palvex);
  // A served call, in its transaction.
  E.Liste->InvoquerViaProxy(IServiceUtilisateur::IID, EntreeModifierNomCommandesUTI, nullptr,
                            TOctetsAppelUTI().Cardinal(E.Ident(dupont)).Texte(QStringLiteral("Durand")).Octets(),
                            QByteArray());

  // Appended behind the whole write, which stays as it was.
  const QByteArray ajoute = OctetsCommandesUTI(Chemin());
  // Growth is asserted first, because an unchanged file would also start with its old bytes.
  ASSERT_GT(ajoute.size(), ecrit.size());
  EXPECT_TRUE(ajoute.startsWith(ecrit));
  EXPECT_TRUE(ajoute.mid(ecrit.size()).contains("CMD"));

  IPtr<IGestionNetBaseUtilisateurs> relu = OuvrirCopie();
  // Equal full writes compare everything stored at once; the field checks below then pin the
  // values themselves, which two equally wrong bases would not.
  EXPECT_EQ(EcritureCompleteUTI(*relu), EcritureCompleteUTI(*E.Gestion));
  const TypeUtilisateur u = relu->GetBaseXi()->Utilisateurs().Lire(ParLogin(*relu, QStringLiteral("jdupont")));
  EXPECT_EQ(u.Nom, QStringLiteral("Durand"));
  EXPECT_EQ(u.Prenom, QStringLiteral("Jean"));
  EXPECT_EQ(u.Email, QStringLiteral("jean.dupont@ecole.fr"));
  // Both assignments come from the single Affecter(martin, 2).
  EXPECT_EQ(relu->GetBaseXi()->Affectations().NombreArticles(), 2u);
  EXPECT_EQ(relu->GetBaseXi()->Palvex().NombreArticles(), 1u);

  // A whole write takes the commands in.
  ASSERT_TRUE(E.Gestion->Enregistrer());
  // The marker found behind the old content above has to be gone once the tables are written
  // whole.
  EXPECT_FALSE(OctetsCommandesUTI(Chemin()).contains("CMD"));
  EXPECT_EQ(EcritureCompleteUTI(*OuvrirCopie()), EcritureCompleteUTI(*E.Gestion));
}

TEST_F(CommandesBaseUtilisateurs, UneSuppressionSeRejoue) {
  const uint32_t dupont = E.Utilisateur("jdupont", "Dupont");
  E.Affecter(dupont, 3);
  const uint32_t martin = E.Utilisateur("martin", "Martin");
  E.Affecter(martin, 1);
  // The removal takes the user's assignments along: 3 + 1 were made, 3 go with dupont, and the
  // replay has to end at 1.
  E.Service->Supprimer(dupont);
  IPtr<IGestionNetBaseUtilisateurs> relu = OuvrirCopie();
  EXPECT_EQ(ParLogin(*relu, QStringLiteral("jdupont")), 0u);
  EXPECT_NE(ParLogin(*relu, QStringLiteral("martin")), 0u);
  EXPECT_EQ(relu->GetBaseXi()->Affectations().NombreArticles(), 1u);
  EXPECT_EQ(EcritureCompleteUTI(*relu), EcritureCompleteUTI(*E.Gestion));
}

TEST_F(CommandesBaseUtilisateurs, AnnulationSimulationEtEchecLaissentLeFichierIntact) {
  const uint32_t dupont = E.Utilisateur("jdupont", "Dupont");
  E.Utilisateur("martin", "Martin");
  // The call names the user by its identity, from E.Ident, and not by the record number the local
  // service takes.
  const QByteArray nomDurand = TOctetsAppelUTI().Cardinal(E.Ident(dupont)).Texte(QStringLiteral("Durand")).Octets();
  // The cases run in turn on one base, so each has to leave the two users and the name Dupont for
  // the next.
  struct Cas {
    const char* Nom;
    std::function<void()> Changement;
  } cas[] = {
      {"transaction annulee",
       [&] {
         // The inner transaction commits while the outer one is still open, so its removal must
         // not reach the file. The outer rollback then undoes the rename, the creation and the
         // removal together.
         IPtr<ITransactionBase> t = E.Base->DebuterTransaction(false);
         E.Service->ModifierNom(dupont, QStringLiteral("Durand"));
         E.Utilisateur("leroy", "Leroy");
         IPtr<ITransactionBase> interne = E.Base->DebuterTransaction(false);
         E.Service->Supprimer(dupont);
         interne->Commit();
         t->Rollback();
       }},
      {"simulation d'une modification",
       [&] {
         // Same entry and same kind of arguments as a real rename; only the last parameter makes
         // it a simulation.
         E.Liste->InvoquerViaProxy(IServiceUtilisateur::IID, EntreeModifierNomCommandesUTI, nullptr, nomDurand,
                                   QByteArrayLiteral("SIMULATION"));
       }},
      {"simulation d'une creation",
       [&] {
         // Arguments of the creation entry in order: three texts with the name in the middle, the
         // encrypted login as raw bytes of fixed size, then the kind on one byte.
         TOctetsAppelUTI creer;
         creer.Texte(QString()).Texte(QStringLiteral("Leroy")).Texte(QString());
         const TypeLoginCrypte login = TServicesUTIEssai::Login(QStringLiteral("leroy"));
         creer.F->EcrireOctets(login.FValeurCryptee.data(), TypeLoginCrypte::Taille);
         const uint8_t genre = static_cast<uint8_t>(TypeGenreUtilisateur::GU_Standard);
         creer.F->EcrireOctets(&genre, 1);
         E.Liste->InvoquerViaProxy(IServiceUtilisateur::IID, EntreeCreerCommandesUTI, nullptr, creer.Octets(),
                                   QByteArrayLiteral("SIMULATION"));
       }},
      {"appel refuse par l'index unique",
       [&] {
         // The name Martin already belongs to the second user, so the rename fails inside its
         // transaction and the exception reaches the caller.
         EXPECT_THROW(
             E.Liste->InvoquerViaProxy(
                 IServiceUtilisateur::IID, EntreeModifierNomCommandesUTI, nullptr,
                 TOctetsAppelUTI().Cardinal(E.Ident(dupont)).Texte(QStringLiteral("Martin")).Octets(), QByteArray()),
             EResultatAnnulation);
       }},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // The bytes are taken again for each case, so a failure is charged to the case that caused it.
    const QByteArray avant = OctetsCommandesUTI(Chemin());
    c.Changement();
    EXPECT_EQ(OctetsCommandesUTI(Chemin()), avant);
    EXPECT_EQ(E.Base->Utilisateurs().NombreArticles(), 2u);
    EXPECT_EQ(E.Lire(dupont).Nom, QStringLiteral("Dupont"));
  }
}

TEST_F(CommandesBaseUtilisateurs, LeChangementEstSurLeDisqueAvantSaReponse) {
  E.Utilisateur("jdupont", "Dupont");
  Liberer();
  TProcessusEssai aide;
  ASSERT_TRUE(
      aide.Demarrer(QStringLiteral("aide_base_utilisateurs"),
                    {QStringLiteral("renommer"), Chemin(), QStringLiteral("jdupont"), QStringLiteral("Durand")}));
  // The kill waits for the helper's line, which stands for the answer. The helper then gets no
  // chance to close its base, so the new name can only come from what was already in the file.
  ASSERT_EQ(aide.LireLigne(), QStringLiteral("fait"));
  aide.Tuer();
  IPtr<IGestionNetBaseUtilisateurs> relu = Ouvrir(Chemin());
  EXPECT_EQ(relu->GetBaseXi()->Utilisateurs().Lire(ParLogin(*relu, QStringLiteral("jdupont"))).Nom,
            QStringLiteral("Durand"));
}

TEST_F(CommandesBaseUtilisateurs, UnAjoutQuiEchoueLeveEtLaTableRevient) {
  E.Utilisateur("jdupont", "Dupont");
  Liberer();
  // Read after the release, so that whatever closing the base writes is not taken for a trace of
  // the failed append.
  const QByteArray avant = OctetsCommandesUTI(Chemin());
  TProcessusEssai aide;
  ASSERT_TRUE(aide.Demarrer(QStringLiteral("aide_base_utilisateurs"),
                            {QStringLiteral("limite"), Chemin(), QStringLiteral("jdupont"), QStringLiteral("Durand")}));
  // In a transaction, then outside any: the write fails, is tried again
  // after reopening, and the server has to stop; the user keeps its name.
  for (int i = 0; i < 2; ++i) {
    // Each round gives two lines, the exception's name and then the user's name as the helper's
    // table holds it, so four lines are read in this order.
    EXPECT_EQ(aide.LireLigne(), QStringLiteral("echec EExceptionArretServeurNecessaire"));
    EXPECT_EQ(aide.LireLigne(), QStringLiteral("nom Dupont"));
  }
  aide.Arreter();
  // The file is compared before it is opened again, since the reopening could write to it.
  EXPECT_EQ(OctetsCommandesUTI(Chemin()), avant);
  IPtr<IGestionNetBaseUtilisateurs> relu = Ouvrir(Chemin());
  EXPECT_EQ(relu->GetBaseXi()->Utilisateurs().Lire(ParLogin(*relu, QStringLiteral("jdupont"))).Nom,
            QStringLiteral("Dupont"));
}

}  // namespace
