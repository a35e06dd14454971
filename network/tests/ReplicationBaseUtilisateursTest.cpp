// The replication of the controller's user base over real loopback
// connections: peers in other processes (network_aide_pair) connected to
// the server component, the base on a real file, and a data server's copy
// of the base in a third process (network_aide_copie_uti) that applies what
// the peers received.

#include <gtest/gtest.h>

#include <QFile>
#include <memory>

#include "database/fichiers/SynchronisationGroupee.h"
#include "foundation/dates/Horloge.h"
#include "foundation/tests/OutilsEssais.h"
#include "foundation/tests/ProcessusEssai.h"
#include "network/composant/BRServeur.h"
#include "network/interlocuteurs/CommuniquantTransport.h"
#include "network/ordres/CodesOrdres.h"
#include "network/replication/EnregistrementReplication.h"
#include "network/replication/OrdresModificationBaseUtilisateurs.h"
#include "network/replication/ReplicationBaseUtilisateurs.h"
#include "network/tests/EcrivainTrames.h"
#include "network/tests/PairEssai.h"
#include "network/tests/ReplicationServieEssai.h"
#include "network/tests/ServeurTcpEssai.h"
#include "serialisation/formatters/BinaryFormatter.h"
#include "serialisation/invocation/AppelService.h"
#include "serialisation/invocation/OrdresInvocation.h"
#include "serialisation/tests/PairTcpEssai.h"
#include "userbase/tests/BaseUtilisateursEssai.h"
#include "userbase/tests/ServicesBaseUtilisateursEssai.h"

namespace {

// The serving side's interlocutor: the base's proxies list and its context.
// (the kind of a data server: the proxy management and the user-base services).
class TInterlocuteurServiReplication : public TImplemente<TInterlocuteur, ITypeDeClient> {
 public:
  // The 5 is the interlocutor number that the peers put in their requests. The proxy list is moved
  // in, so the services must have been fetched from it before this object is built.
  TInterlocuteurServiReplication(std::unique_ptr<TListeProxiesServicesInvocables> liste, IInterface* contexte)
      : TImplemente(5, TComportementLocal::Classe()) {
    SetListeProxiesDefaut(std::move(liste));
    SetInterfaceAssociee(contexte);
  }
  uint32_t GetTypeDeClient() override { return MasqueGestionProxies | MasqueServicesBaseUtilisateurs; }
};

// Reads the plain binary values of a serialised order, one by one.
class TLecteurOrdreReplication {
 public:
  // The buffer is opened before the formatter is created on it. Reads advance through it in order,
  // so callers must ask for the values in the order they were written.
  explicit TLecteurOrdreReplication(const QByteArray& octets) {
    FFlux.setData(octets);
    FFlux.open(QIODevice::ReadOnly);
    F = CreerPossede<TBinaryFormatter>(TEncodage::UTF8().get(), true, &FFlux, false);
  }
  QString Texte() {
    QString v;
    F->LireString(v);
    return v;
  }
  // The value starts at 0, so a read that sets nothing still returns something defined. The other
  // readers do the same.
  uint32_t Cardinal() {
    uint32_t v = 0;
    F->LireCardinal(v);
    return v;
  }
  int32_t Entier() {
    int32_t v = 0;
    F->LireInteger(v);
    return v;
  }
  bool Booleen() {
    bool v = false;
    F->LireBool(v);
    return v;
  }
  // True once each byte has been consumed. The tests use it to show that an order carries nothing
  // after the fields they know.
  bool Fin() const { return FFlux.atEnd(); }

 private:
  // Declared before the formatter, which holds a pointer to it, so that it is destroyed after it.
  QBuffer FFlux;
  TObjetPossede<TBinaryFormatter> F;
};

// A user order as it travels.
struct TUtilisateurLuReplication {
  QString Classe;
  // Starts at true and the kind below at -1, values the tests do not expect, so that a read that
  // did not happen makes them fail.
  bool ReponseAttendue = true;
  // 1 is a modification and 2 a deletion; the copy's announcements also show 0 for a creation.
  int32_t Genre = -1;
  uint32_t Ident = 0;
  QStringList Textes;  // Civilite, Nom, Prenom
  QString Login, MotDePasse;
  bool MDPModifiable = false, AdminPotentiel = false;
  int32_t GenreUtilisateur = -1;
  QStringList Autres;  // Email, fixe, portable, LDAP, CAS
  uint32_t IdentPalvex = 0;
  bool Fin = false;
};

// Reads in the order the fields travel: class name, answer flag, kind, identity, then the user
// record. A deletion ends at the identity, so reading on would run past its data.
TUtilisateurLuReplication LireUtilisateurReplication(const QByteArray& ordre) {
  TLecteurOrdreReplication l(ordre);
  TUtilisateurLuReplication u;
  u.Classe = l.Texte();
  u.ReponseAttendue = l.Booleen();
  u.Genre = l.Entier();
  const uint32_t ident = l.Cardinal();
  if (u.Genre == 2) {
    u.Ident = ident;
    u.Fin = l.Fin();
    return u;
  }
  u.Ident = l.Cardinal();
  // The identity comes twice, first for the order and then at the head of the user record, and the
  // two must agree. An ASSERT cannot be used here because the function returns a value.
  EXPECT_EQ(u.Ident, ident);
  for (int i = 0; i < 3; ++i) u.Textes << l.Texte();
  u.Login = l.Texte();
  u.MotDePasse = l.Texte();
  u.MDPModifiable = l.Booleen();
  u.AdminPotentiel = l.Booleen();
  u.GenreUtilisateur = l.Entier();
  for (int i = 0; i < 5; ++i) u.Autres << l.Texte();
  u.IdentPalvex = l.Cardinal();
  u.Fin = l.Fin();
  return u;
}

// Goes through the encrypted type so that tests compare the plain password and not the hexadecimal
// form.
QString MotDePasseClairReplication(const QString& hexa) {
  TypeMotDePasseCrypte m;
  m.SetValeurCrypteeHexa(hexa);
  return m.GetValeur();
}

// A file that cannot be opened gives an empty array, which then fails a comparison with real
// content.
QByteArray OctetsFichierReplication(const QString& nom) {
  QFile f(nom);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The order side of peer A: what the caller sends goes out of the peer's
// socket, and the answer the peer reads comes back to the caller.
class TRelaisPairReplication : public TCommuniquantOrdres {
 public:
  // The peer is kept by reference and must outlive the relay.
  TRelaisPairReplication(TPairEssai& pair, int32_t ident) : FPair(pair), FIdent(ident) {}
  bool EstConnecte() override { return true; }
  // Run when the answer has arrived, before the caller reads it.
  std::function<void()> AvantReponse;

 protected:
  // Sends and waits in one call: the answer is handed to RecevoirTrame before this returns, so a
  // synchronous caller finds it ready. The order is wrapped in the envelope a network peer would
  // use, on the single-connection channel.
  void EnvoyerTrame(uint32_t code, uint32_t, const QByteArray& contenu) override {
    TypeEnvoiOrdreReseau envoi;
    envoi.Canal = {FIdent, TypeGenreEchange::GE_Unique};
    envoi.NomClasse = TypeChaineCourte128(NomClasseOrdreSerialise(contenu));
    envoi.IdentInterlocuteur = 5;
    envoi.Ordre = contenu;
    FPair.Envoyer(TrameClaire(code, FIdent, 2, envoi.Ecrire()));
    for (;;) {
      const TTrameLueEssai lue = LireTrameEssai(FPair.LireTrame());
      if (!lue.Valide) return;
      // A peer connected as a data server also receives replication orders. They may arrive before
      // the answer and are passed over.
      if (lue.Code != CodesOrdres::CM_REPONDRE_OrdreReseau) continue;
      TypeReponseOrdreReseau reponse;
      if (!TypeReponseOrdreReseau::Lire(lue.Parametre.constData(), uint32_t(lue.Parametre.size()), reponse)) return;
      // Runs before the answer is delivered, which lets a test look at the base as it was when the
      // answer arrived.
      if (AvantReponse) AvantReponse();
      RecevoirTrame(CM_REPONDRE_OrdreReseau, 0, reponse.Reponse);
      return;
    }
  }

 private:
  TPairEssai& FPair;
  int32_t FIdent;
};

// The data server's copy, in its process.
class TCopieReplication {
 public:
  // The second process opens its own copy of the file, so it shares no memory with the
  // controller's base.
  explicit TCopieReplication(const QString& fichier) {
    EXPECT_TRUE(FProcessus.Demarrer(QStringLiteral("network_aide_copie_uti"), {fichier}));
  }
  QString Commande(const QString& ligne) { return FProcessus.Commande(ligne, 20000); }
  // The order is binary and the commands are lines of text, so its bytes travel as hexadecimal.
  QString Appliquer(const QByteArray& ordre) {
    return Commande(QStringLiteral("appliquer ") + QString::fromLatin1(ordre.toHex()));
  }

 private:
  TProcessusEssai FProcessus;
};

class ReplicationBaseUtilisateurs : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    Qt = CreerApplicationQtEssai<QCoreApplication>();
    // The service and order classes are registered once for the suite, before any order is written
    // or read by class name.
    TServicesUTIEssai::Enregistrer();
    EnregistrerClassesReplication();
  }
  static void TearDownTestSuite() { Qt.reset(); }

  void SetUp() override {
    DefinirHorloge(&Horloge);
    AjouterService<IGestionBaseUtilisateurs>(static_cast<IGestionBaseUtilisateurs*>(E.Gestion.get()));
    Martin = E.Utilisateur(QStringLiteral("martin"), QStringLiteral("Martin"));
    // The process's connected user, which the server sets for each peer's order.
    Connecte = std::make_unique<TConnecteEssaiUTI>(E);
    E.Base->Utilisateurs().SetNumeroSuperviseur(Connecte->Superviseur);
    Durand = E.Utilisateur(QStringLiteral("durand"), QStringLiteral("Durand"));
    TypeUtilisateur avecMotDePasse = E.Lire(Martin);
    // Set before the file is copied, so the copy starts with the same password as the controller.
    avecMotDePasse.MotDePasse.SetValeur(QStringLiteral("secret1"));
    E.Base->Utilisateurs().ModifierVerifie(Martin, avecMotDePasse);
    ASSERT_TRUE(E.Gestion->Enregistrer());
    Copie = E.Dossier.filePath(QStringLiteral("Copie.profils"));
    // From here on, changes made by the tests exist on the controller alone until an order is
    // applied to the copy.
    ASSERT_TRUE(QFile::copy(E.Gestion->GetNomFichier(), Copie));
    // A Palvex account the copy does not have.
    TypePalvex p = E.Base->Palvex().NouvelEnregistrement();
    p.Email = QStringLiteral("martin@example.org");
    const uint32_t palvex = E.Base->Palvex().Creer(p);
    TypeUtilisateur u = E.Lire(Martin);
    u.NumeroPalvex = palvex;
    E.Base->Utilisateurs().ModifierVerifie(Martin, u);
    IdentPalvex = E.Base->Palvex().IdentParNumero(palvex);

    // The three services are taken while E still owns the list. It is moved into the interlocutor
    // a few lines below.
    ServiceProfil = GetServiceProfilServeur(*E.Liste);
    ServiceGroupe = GetServiceGroupeUtilisateurs(*E.Liste);
    ServiceAffectation = GetServiceAffectationUtilisateur(*E.Liste);
    Contexte = E.Gestion->GetNetBase()->GetContexteSerialisation();
    Servi = IPtr<TInterlocuteur>(Creer<TInterlocuteurServiReplication>(std::move(E.Liste), Contexte.get()));
    // Every connection is given the same interlocutor. The lambda captures the fixture, so
    // TearDown clears it before the members go.
    S.InterlocuteurRecepteur = [this](int32_t, uint32_t) { return IPtr<IInterlocuteur>(Servi.get()); };
    S.OrdresAutorises().Autoriser(uint8_t(TypeGenreProcess::GP_Serveur), true,
                                  {QStringLiteral("TOrdreInvocationService")});
    // Turned on after the base changes above, so the replication works only on what the tests do.
    ASSERT_TRUE(ActiverReplicationEssai(S, R, Connectes));
  }
  // Undoes SetUp with the replication stopped first. The registered service and the clock both
  // point into the fixture, so they are withdrawn before it is destroyed.
  void TearDown() override {
    ArreterReplicationEssai(S);
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionBaseUtilisateurs::IID);
    Connecte.reset();
    R.reset();
    S.InterlocuteurRecepteur = nullptr;
    Servi = nullptr;
    ServiceProfil = nullptr;
    ServiceGroupe = nullptr;
    ServiceAffectation = nullptr;
    DefinirHorloge(nullptr);
  }

  // Writes the program kind and the login status into the connection's record, so a test picks a
  // role without going through a login. Returns the connection's identity.
  int32_t Connecter(TPairEssai& pair, TypeGenreProcess genre, TypeStatutConnection statut) {
    return ConnecterPairEssai(*S.GetTransportTcp(), Connectes, pair, [&](TypeClientIP& client) {
      client.GenreClient = genre;
      client.Statut = statut;
    });
  }
  // A number locates a record in one base, while the identity is what travels in orders and is
  // valid on the copy too.
  uint32_t IdentUtilisateur(uint32_t numero) const { return E.Ident(numero); }
  uint32_t CreerProfil(const QString& nom, const QString& port) {
    uint32_t n = 0;
    ServiceProfil->Creer(nom, port, n);
    return n;
  }
  // A command sent by a peer that waits for its answer; the answer (class, bytes).
  std::pair<QString, QByteArray> Demander(TPairEssai& pair, int32_t id, TOrdreReseau& commande) {
    // Without this flag the wait below could go on for an answer that was not asked for.
    commande.SetReponseAttendue(true);
    TypeEnvoiOrdreReseau envoi;
    envoi.Canal = {id, TypeGenreEchange::GE_Unique};
    envoi.Ordre = EcrireRequeteOrdre(&commande, nullptr);
    // The class name is read back from the serialised bytes, so the order must be written first.
    envoi.NomClasse = TypeChaineCourte128(NomClasseOrdreSerialise(envoi.Ordre));
    envoi.IdentInterlocuteur = 5;
    EXPECT_TRUE(pair.Envoyer(TrameClaire(CodesOrdres::CM_ENVOYER_OrdreReseau, id, 2, envoi.Ecrire())));
    for (;;) {
      const TTrameLueEssai lue = LireTrameEssai(pair.LireTrame());
      // A broken or missing frame returns an empty class name, which matches none of the classes
      // the tests expect.
      if (!lue.Valide) return {};
      if (lue.Code != CodesOrdres::CM_REPONDRE_OrdreReseau) continue;
      TypeReponseOrdreReseau reponse;
      if (!TypeReponseOrdreReseau::Lire(lue.Parametre.constData(), uint32_t(lue.Parametre.size()), reponse)) return {};
      return {reponse.NomClasse.Texte(), reponse.Reponse};
    }
  }

  static inline std::unique_ptr<QCoreApplication> Qt;
  THorlogeManuelle Horloge;
  // Declared before the objects that use its base and services, so it is destroyed after them.
  TServicesUTIEssai E;
  std::unique_ptr<TConnecteEssaiUTI> Connecte;
  IPtr<IServiceProfilServeur> ServiceProfil;
  IPtr<IServiceGroupeUtilisateurs> ServiceGroupe;
  IPtr<IServiceAffectationUtilisateur> ServiceAffectation;
  IPtr<IContexteSerialisation> Contexte;
  IPtr<TInterlocuteur> Servi;
  TBRServeur S;
  TObjetPossede<TReplicationBaseUtilisateurs> R;
  std::vector<int32_t> Connectes;
  uint32_t Martin = 0, Durand = 0, IdentPalvex = 0;
  QString Copie;
};

TEST_F(ReplicationBaseUtilisateurs, LaRoutePrincipaleJusquALaCopieDUnServeurDeDonnees) {
  // A sends the change. B is a logged-in data server, C a client that is not logged in and D a
  // logged-in client. The four roles show who receives what.
  TPairEssai a, b, c, d;
  const int32_t idA = Connecter(a, TypeGenreProcess::GP_Serveur, TypeStatutConnection::AutoriseModif);
  Connecter(b, TypeGenreProcess::GP_Serveur, TypeStatutConnection::AutoriseModif);
  Connecter(c, TypeGenreProcess::GP_Client, TypeStatutConnection::NonAutorise);
  Connecter(d, TypeGenreProcess::GP_Client, TypeStatutConnection::AutoriseConsult);

  // A renames Martin through the user service, over its connection.
  IPtr<TRelaisPairReplication> relais(Creer<TRelaisPairReplication>(a, idA));
  IPtr<TInterlocuteurReseau> appelant(
      Creer<TInterlocuteurReseau>(5, uint8_t(TypeDefinitionProtocole::TCP), TComportementSynchrone::Classe()));
  // The caller and the relay point at each other. Both links are cut once the call is done, before
  // either is destroyed.
  appelant->SetCommuniquant(relais.get());
  appelant->SetInterfaceAssociee(Contexte.get());
  relais->SetRecepteur(appelant.get());
  bool changeAvantReponse = false;
  relais->AvantReponse = [&] { changeAvantReponse = E.Lire(Martin).Nom == QLatin1String("Renomme-A"); };
  {
    IPtr<TInvocateurOrdres> invocateur(Creer<TInvocateurOrdres>(appelant.get()));
    IPtr<IGestionDonneesAnnexes> annexes;
    IPtr<IServiceUtilisateur> service;
    for (const auto& p : RecupererProxiesEssai(invocateur.get(), annexes)) {
      p->SetInvocateur(invocateur.get());
      // Picks the user service among the proxies the server returned, by its interface identifier.
      if (p->GetGUIDService() == IServiceUtilisateur::IID) service = InterfaceDuProxy<IServiceUtilisateur>(p.get());
    }
    ASSERT_TRUE(service);
    invocateur->SetGestionDonneesAnnexes(annexes.get());
    // Fetching the proxies may already have run the callback, so the flag is cleared to make it
    // tell about the rename alone.
    changeAvantReponse = false;
    service->ModifierNom(Martin, QStringLiteral("Renomme-A"));
  }
  appelant->SetCommuniquant(nullptr);
  relais->SetRecepteur(nullptr);
  // The callback saw the new name when the answer reached the peer, so the base is changed before
  // the server answers.
  EXPECT_TRUE(changeAvantReponse);

  // B, a data server, gets the change with the password.
  const TOrdreRecuReplication pourB = LireOrdreReplication(b);
  ASSERT_TRUE(pourB.Valide);
  EXPECT_EQ(pourB.Canal, (TypeInfosEchange{0, TypeGenreEchange::GE_TousLogues}));
  EXPECT_EQ(pourB.Drapeaux, 0x40u);
  EXPECT_EQ(pourB.Interlocuteur, 8u);
  EXPECT_EQ(pourB.Nom.toUpper(), "TORDREMODIFICATIONUTILISATEUR");
  const TUtilisateurLuReplication u = LireUtilisateurReplication(pourB.Ordre);
  EXPECT_EQ(u.Classe, "TORDREMODIFICATIONUTILISATEUR");
  // An order sent to a whole group of connections asks for no answer.
  EXPECT_FALSE(u.ReponseAttendue);
  EXPECT_EQ(u.Genre, 1);
  EXPECT_EQ(u.Ident, IdentUtilisateur(Martin));
  EXPECT_EQ(u.Textes, (QStringList{QString(), QStringLiteral("Renomme-A"), QString()}));
  // 136 hexadecimal characters are 68 bytes of encrypted login. The password below has 56, or 28
  // bytes.
  ASSERT_EQ(u.Login.size(), 136);
  EXPECT_EQ(u.Login, u.Login.toUpper());
  EXPECT_EQ(u.Login, E.Lire(Martin).LoginUtilisateur.GetValeurCrypteeHexa());
  ASSERT_EQ(u.MotDePasse.size(), 56);
  // The password was set as secret1 and comes back in capitals.
  EXPECT_EQ(MotDePasseClairReplication(u.MotDePasse), "SECRET1");
  EXPECT_EQ(u.GenreUtilisateur, int32_t(TypeGenreUtilisateur::GU_Standard));
  EXPECT_EQ(u.Autres.size(), 5);
  EXPECT_EQ(u.IdentPalvex, IdentPalvex);
  EXPECT_TRUE(u.Fin);

  // D, a logged-in client program, gets the same layout with an encrypted empty password.
  const TUtilisateurLuReplication pourD = LireUtilisateurReplication(LireOrdreReplication(d).Ordre);
  EXPECT_EQ(pourD.Textes, u.Textes);
  EXPECT_EQ(pourD.Login, u.Login);
  // An empty password still fills 56 characters, so both kinds of receiver read the same layout.
  ASSERT_EQ(pourD.MotDePasse.size(), 56);
  EXPECT_EQ(MotDePasseClairReplication(pourD.MotDePasse), "");
  EXPECT_TRUE(pourD.Fin);

  // A profile change reaches every connection: C's first order is that one.
  const uint32_t profil = CreerProfil(QStringLiteral("Lycee"), QStringLiteral("50123"));
  TOrdreRecuReplication profilPourB;
  // B comes last on purpose: profilPourB keeps the order of the last peer read, and that is the
  // one applied to the copy later. C was sent no user change, being not logged in, so this is the
  // first order it has to read.
  for (TPairEssai* pair : {&c, &b}) {
    const TOrdreRecuReplication p = LireOrdreReplication(*pair);
    ASSERT_TRUE(p.Valide);
    EXPECT_EQ(p.Nom.toUpper(), "TORDREMODIFICATIONPROFILSERVEUR");
    EXPECT_EQ(p.Canal, (TypeInfosEchange{0, TypeGenreEchange::GE_TousConnectes}));
    EXPECT_EQ(p.Drapeaux, 0x20u);
    profilPourB = p;
  }

  // A deletion carries the kind and the identity alone.
  const uint32_t identDurand = IdentUtilisateur(Durand);
  E.Service->Supprimer(Durand);
  const TOrdreRecuReplication suppression = LireOrdreReplication(b);
  const TUtilisateurLuReplication s = LireUtilisateurReplication(suppression.Ordre);
  EXPECT_EQ(s.Genre, 2);
  EXPECT_EQ(s.Ident, identDurand);
  EXPECT_TRUE(s.Fin);

  // The copy applies what B received: the Palvex account it does not know becomes 0.
  TCopieReplication copie(Copie);
  const uint32_t identMartin = IdentUtilisateur(Martin);
  // The fields start with the name and end with the login, the password and the Palvex number.
  // That number is 0 because the file was copied before the account was created.
  EXPECT_EQ(copie.Commande(QStringLiteral("utilisateur %1").arg(identMartin)), "Martin;;MARTIN;SECRET1;0");
  EXPECT_EQ(copie.Appliquer(pourB.Ordre), "ok");
  EXPECT_EQ(copie.Commande(QStringLiteral("utilisateur %1").arg(identMartin)), "Renomme-A;;MARTIN;SECRET1;0");
  EXPECT_EQ(copie.Appliquer(suppression.Ordre), "ok");
  EXPECT_EQ(copie.Commande(QStringLiteral("utilisateur %1").arg(identDurand)), "absent");
  const uint32_t identProfil = E.Base->Profils().IdentParNumero(profil);
  // B received this order before the deletion but it is applied after it here; the two touch
  // different tables.
  EXPECT_EQ(copie.Appliquer(profilPourB.Ordre), "ok");
  EXPECT_EQ(copie.Commande(QStringLiteral("profil %1").arg(identProfil)), "Lycee;50123;0.0.0.0:0");
  // One entry per applied order, in the order of application: a letter for the table, the kind,
  // then the identity.
  EXPECT_EQ(copie.Commande(QStringLiteral("annonces")),
            QStringLiteral("U1:%1 U2:%2 P0:%3").arg(identMartin).arg(identDurand).arg(identProfil));
}

// Rolled-back and simulated changes, and announcements of another base, send
// nothing; a change waits for the sync of its group before it leaves.
TEST_F(ReplicationBaseUtilisateurs, RienNePartSansChangementDurableDeLaBaseDuProcessus) {
  TPairEssai b;
  const int32_t idB = Connecter(b, TypeGenreProcess::GP_Serveur, TypeStatutConnection::AutoriseModif);
  TCommunicationTcpServeur& tcp = *S.GetTransportTcp();
  // One round with a real transaction and one with a simulated one. Each changes the name and then
  // rolls back.
  for (bool simulation : {false, true}) {
    IPtr<ITransactionBase> transaction = E.Base->DebuterTransaction(simulation);
    ASSERT_TRUE(transaction);
    E.Service->ModifierNom(Martin, simulation ? QStringLiteral("Simule") : QStringLiteral("Annule"));
    transaction->Rollback();
  }
  EXPECT_EQ(E.Lire(Martin).Nom, "Martin");
  TBaseUtilisateursEssai autre;
  const uint32_t etranger = autre.Utilisateur(QStringLiteral("etranger"), QStringLiteral("Etranger"));
  NotifierChangementUtilisateurs(&autre.Base.Utilisateurs(), TypeGenreModif::GM_Modification,
                                 autre.Base.Utilisateurs().IdentParNumero(etranger));
  // Martin's identity is given with the table of another base. Nothing may be sent, so the table
  // is what decides and not the identity.
  NotifierChangementUtilisateurs(&autre.Base.Utilisateurs(), TypeGenreModif::GM_Modification, IdentUtilisateur(Martin));
  EXPECT_EQ(tcp.TailleEnAttenteEmission(idB), 0);

  // From here a change is visible in the base at once, but its order is held until Synchroniser.
  // The queue for B is 0 before that call and more than 0 after it.
  SynchronisationGroupee::Ouvrir();
  E.Service->ModifierNom(Martin, QStringLiteral("Durable"));
  EXPECT_EQ(tcp.TailleEnAttenteEmission(idB), 0);
  SynchronisationGroupee::Synchroniser();
  EXPECT_GT(tcp.TailleEnAttenteEmission(idB), 0);
  // The first order B can read is this one, which confirms that none of the cancelled or foreign
  // changes went out.
  const TUtilisateurLuReplication u = LireUtilisateurReplication(LireOrdreReplication(b).Ordre);
  EXPECT_EQ(u.Ident, IdentUtilisateur(Martin));
  EXPECT_EQ(u.Textes.value(1), "Durable");

  // The TCP transport stopped: nothing is built.
  S.DesactiverTransports(TypeModeDeconnexionApplicatif::MDA_Aucun, DrapeauxTransports::Tcp, true);
  // With the transport stopped, the change must still succeed locally.
  E.Service->ModifierNom(Martin, QStringLiteral("Hors ligne"));
  EXPECT_EQ(E.Lire(Martin).Nom, "Hors ligne");
}

// Through the write threads too (two peers whose frames are encrypted), a
// change's replication leaves only after the sync that makes it durable: a
// frame sent between the change and its sync reaches each peer first.
TEST_F(ReplicationBaseUtilisateurs, ChiffreeLaReplicationAttendAussiLaSynchronisation) {
  TCommunicationTcpServeur& tcp = *S.GetTransportTcp();
  // Set before the peers connect, so that their frames go through the two write threads.
  tcp.FilsEcriture = 2;
  TPairEssai pairs[2];
  // Each peer has its own key, so a frame encrypted for one cannot be read as the other's.
  const QString cles[2] = {QStringLiteral("clé du pair 1"), QStringLiteral("clé du pair 2")};
  for (int i = 0; i < 2; ++i) {
    const int32_t id = Connecter(pairs[i], TypeGenreProcess::GP_Serveur, TypeStatutConnection::AutoriseModif);
    TypeInfosFluxDonnees flux;
    ASSERT_TRUE(tcp.GetInfosFluxDonnees(id, flux));
    flux[FluxEmission].Mode = TypeModeFlux::Chiffre;
    flux[FluxEmission].Cle = cles[i];
    // The flow settings were read into a local variable, so they take effect once written back.
    // Only the sending side is encrypted.
    tcp.SetInfosFluxDonnees(id, flux);
  }
  constexpr uint32_t CodeAvant = 0x00990002;

  SynchronisationGroupee::Ouvrir();
  E.Service->ModifierNom(Martin, QStringLiteral("Durable"));
  // A frame that does not depend on the base. Sent after the change but before its sync, it has no
  // reason to wait.
  ASSERT_TRUE(tcp.EnvoyerOrdre(tcp.GetCanalTousConnectes(), CodeAvant, 0, "avant"));
  tcp.EcrireEnAttente();
  for (int i = 0; i < 2; ++i) {
    // Read before the sync. If the replication had been queued at the time of the change, it would
    // arrive here first with another code.
    const TTrameLueEssai avant = LireTrameEssai(pairs[i].LireTrame(), cles[i]);
    ASSERT_TRUE(avant.Valide) << i;
    EXPECT_EQ(avant.Code, CodeAvant) << i;
    EXPECT_EQ(avant.Parametre, QByteArray("avant")) << i;
  }
  SynchronisationGroupee::Synchroniser();
  // The sync has now released the order, and each peer reads it with its own key.
  for (int i = 0; i < 2; ++i) {
    const TOrdreRecuReplication recu = LireOrdreReplication(pairs[i], cles[i]);
    ASSERT_TRUE(recu.Valide) << i;
    const TUtilisateurLuReplication u = LireUtilisateurReplication(recu.Ordre);
    EXPECT_EQ(u.Ident, IdentUtilisateur(Martin)) << i;
    EXPECT_EQ(u.Textes.value(1), "Durable") << i;
  }
}

// The controller's own base is the source of every change: it applies no
// order it receives, whoever sent it.
TEST_F(ReplicationBaseUtilisateurs, LaBaseDuControleurRefuseLesOrdresRecus) {
  TypeUtilisateur pirate = E.Lire(Martin);
  pirate.Nom = QStringLiteral("Pirate");
  const std::pair<const char*, TypeGenreModif> cas[] = {{"modification", TypeGenreModif::GM_Modification},
                                                        {"deletion", TypeGenreModif::GM_Suppression}};
  for (const auto& [nom, genre] : cas) {
    SCOPED_TRACE(nom);
    // The identity is that of a real user and the new name is valid, so the refusal comes from the
    // base being the controller's and not from bad data.
    TObjetPossede<TOrdreModificationUtilisateur> ordre =
        CreerPossede<TOrdreModificationUtilisateur>(nullptr, pirate, 0, IdentUtilisateur(Martin), genre);
    IPtr<IResultat> resultat;
    // A non-empty message stands for the exception that ExecuterLocalement must throw.
    EXPECT_FALSE(MessageDe([&] { ordre->ExecuterLocalement(resultat); }).isEmpty());
    EXPECT_EQ(E.Lire(Martin).Nom, "Martin");
  }
  // Sent by a logged-in data server, even allowed, it comes back as an exception.
  S.OrdresAutorises().Autoriser(uint8_t(TypeGenreProcess::GP_Serveur), true,
                                {QString::fromLatin1(TOrdreModificationUtilisateur::NomClasse)});
  TPairEssai a;
  const int32_t idA = Connecter(a, TypeGenreProcess::GP_Serveur, TypeStatutConnection::AutoriseModif);
  TObjetPossede<TOrdreModificationUtilisateur> recu = CreerPossede<TOrdreModificationUtilisateur>(
      nullptr, pirate, 0, IdentUtilisateur(Martin), TypeGenreModif::GM_Modification);
  EXPECT_EQ(Demander(a, idA, *recu).first.toUpper(), "TORDREDECLENCHEREXCEPTION");
  EXPECT_EQ(E.Lire(Martin).Nom, "Martin");
}

// The base and its file go to logged-in data servers, HTTP servers and
// relays only; the copy reads the base back, replacing or merging.
TEST_F(ReplicationBaseUtilisateurs, LesCommandesDeLaBase) {
  TPairEssai a, d;
  const int32_t idA = Connecter(a, TypeGenreProcess::GP_Serveur, TypeStatutConnection::AutoriseModif);
  const int32_t idD = Connecter(d, TypeGenreProcess::GP_Client, TypeStatutConnection::AutoriseModif);
  // Made after the file was copied, so the copy must learn the new name through the answers below.
  E.Service->ModifierNom(Martin, QStringLiteral("Apres copie"));
  ASSERT_EQ(E.Lire(Martin).Nom, "Apres copie");
  // The copy is made from the file: the base in full on it.
  ASSERT_TRUE(E.Gestion->Enregistrer());

  TCopieReplication copie(Copie);
  // The four table sizes, laid out as the copy's compter command prints them.
  const QString compte = QStringLiteral("%1 %2 %3 %4")
                             .arg(E.Base->Utilisateurs().NombreArticles())
                             .arg(E.Base->Groupes().NombreArticles())
                             .arg(E.Base->Affectations().NombreArticles())
                             .arg(E.Base->Profils().NombreArticles());
  // The same base is sent twice. The first answer replaces the copy's content and the second
  // merges into it, and the counts must not grow from the second.
  for (bool partiel : {true, false}) {
    SCOPED_TRACE(partiel ? "partial: replaced" : "whole: merged");
    TObjetPossede<TCommandeRecupererBaseUtilisateurs> demande =
        CreerPossede<TCommandeRecupererBaseUtilisateurs>(nullptr, partiel);
    const auto [classe, reponse] = Demander(a, idA, *demande);
    EXPECT_EQ(classe.toUpper(), "TCOMMANDERECUPERERBASEUTILISATEURS");
    EXPECT_EQ(copie.Commande(QStringLiteral("reponse_base ") + QString::fromLatin1(reponse.toHex())), "ok");
    EXPECT_EQ(copie.Commande(QStringLiteral("utilisateur %1").arg(IdentUtilisateur(Martin))).section(u';', 0, 0),
              "Apres copie");
    EXPECT_EQ(copie.Commande(QStringLiteral("compter")), compte);
  }

  TObjetPossede<TCommandeFichierProfils> fichier = CreerPossede<TCommandeFichierProfils>();
  const auto [classe, reponse] = Demander(a, idA, *fichier);
  ASSERT_EQ(classe.toUpper(), "TCOMMANDEFICHIERPROFILS");
  // The answer is read back into the command that was sent, and this is how its file name and
  // stream get filled.
  const IPtr<IResultat> lu = LireReponseOrdre(fichier.get(), reponse, nullptr);
  // A null result counts as success here, as does a result that is not an error.
  EXPECT_TRUE(!lu || !lu->EstErreur());
  EXPECT_EQ(fichier->NomFichier(), "Services.profils");
  ASSERT_TRUE(fichier->Flux());
  EXPECT_EQ(fichier->Flux()->data(), OctetsFichierReplication(E.Gestion->GetNomFichier()));

  // A client program gets neither, even logged in.
  TObjetPossede<TCommandeFichierProfils> fichierClient = CreerPossede<TCommandeFichierProfils>();
  TObjetPossede<TCommandeRecupererBaseUtilisateurs> baseClient =
      CreerPossede<TCommandeRecupererBaseUtilisateurs>(nullptr, true);
  // The two commands have different types, so both are cast to the common base for the list to
  // have one element type.
  for (TOrdreReseau* commande :
       {static_cast<TOrdreReseau*>(fichierClient.get()), static_cast<TOrdreReseau*>(baseClient.get())})
    EXPECT_EQ(Demander(d, idD, *commande).first.toUpper(), "TORDREDECLENCHEREXCEPTION");
  // Nor when the allow-list lets it through: the command checks its sender.
  TObjetPossede<TCommandeFichierProfils> local = CreerPossede<TCommandeFichierProfils>();
  // Run directly in the process, without the network or its allow-list. The sender's identity is
  // what leads the command to refuse.
  local->SetIdentifiantEmetteur(uint32_t(idD));
  IPtr<IResultat> resultat;
  EXPECT_EQ(MessageDe([&] { local->ExecuterLocalement(resultat); }), "Commande réservée aux serveurs connectés");

  // Without an open file: "Profil pas dispo".
  IPtr<IGestionNetBaseUtilisateurs> sansFichier(
      ::Creer<TGestionBaseUtilisateurs>(CreerPersonnalisationBaseUtilisateurs(), QString(), nullptr));
  sansFichier->CreerBase();
  // The service is swapped for a base with no file, and put back below because the rest of the
  // test and TearDown expect the one from E.
  TSingletonDictionnaireExtensions::SupprimerExtension(IGestionBaseUtilisateurs::IID);
  AjouterService<IGestionBaseUtilisateurs>(static_cast<IGestionBaseUtilisateurs*>(sansFichier.get()));
  // A is a data server and so is accepted. What remains is the missing file, reported as an error
  // result and not as an exception.
  local->SetIdentifiantEmetteur(uint32_t(idA));
  local->ExecuterLocalement(resultat);
  ASSERT_TRUE(resultat);
  EXPECT_TRUE(resultat->EstErreur());
  EXPECT_EQ(resultat->GetMessage(), "Profil pas dispo");
  TSingletonDictionnaireExtensions::SupprimerExtension(IGestionBaseUtilisateurs::IID);
  AjouterService<IGestionBaseUtilisateurs>(static_cast<IGestionBaseUtilisateurs*>(E.Gestion.get()));

  // The notice of an unloaded base resets what the sender asked for.
  S.GetTransportTcp()->SetBaseDemandee(idA, TypeGenreBaseDemandee::GBD_BasePubliee, QStringLiteral("2026"));
  TObjetPossede<TCommandeSignalerDechargementBase> notice = CreerPossede<TCommandeSignalerDechargementBase>();
  TypeEnvoiOrdreReseau envoi;
  envoi.Canal = {idA, TypeGenreEchange::GE_Unique};
  envoi.Ordre = EcrireRequeteOrdre(notice.get(), nullptr);
  envoi.NomClasse = TypeChaineCourte128(NomClasseOrdreSerialise(envoi.Ordre));
  // Addressed to 8, the interlocutor number that the replication orders also carry, and not to the
  // 5 of the service calls.
  envoi.IdentInterlocuteur = 8;
  ASSERT_TRUE(a.Envoyer(TrameClaire(CodesOrdres::CM_ENVOYER_OrdreReseau, idA, 2, envoi.Ecrire())));
  // The notice is sent without waiting for an answer, so the test waits for the connection's
  // record to change.
  EXPECT_TRUE(AttendreQue([&] {
    uint32_t numero = 0;
    TypeClientIP client;
    return S.GetTransportTcp()->LireConnexion(idA, numero, client) &&
           client.GenreBaseDemandee == TypeGenreBaseDemandee::GBD_Nul && client.StrBaseDemandee.isEmpty();
  }));
}

// A group, a profile and an assignment made on the controller, and the
// group's deletion with its assignment, applied on the copy by identities.
TEST_F(ReplicationBaseUtilisateurs, LesQuatreTablesArriventSurLaCopieParIdentites) {
  TPairEssai b;
  Connecter(b, TypeGenreProcess::GP_Relais, TypeStatutConnection::AutoriseModif);
  std::vector<uint8_t> droits(32, 0);
  // One byte out of 32 is non-zero, so a shift or a cut in the rights on the way to the copy would
  // show.
  droits[3] = 0x81;
  uint32_t groupe = 0, affectation = 0;
  ServiceGroupe->Creer(TypeGenreAutorisation::GA_Consult, QStringLiteral("Vie scolaire"), droits, {}, groupe);
  const uint32_t profil = CreerProfil(QStringLiteral("College"), QStringLiteral("50124"));
  ServiceAffectation->Creer(profil, Martin, groupe, affectation);
  // The three identities are read now because the deletion below removes the group and its
  // assignment.
  const uint32_t identGroupe = E.Base->Groupes().IdentParNumero(groupe);
  const uint32_t identProfil = E.Base->Profils().IdentParNumero(profil);
  const uint32_t identAffectation = E.Base->Affectations().IdentParNumero(affectation);
  // The expected rights are read back from the base and not from the vector above, so the copy is
  // compared with what the controller stored.
  const std::vector<uint8_t> stockes = E.Base->Groupes().Ref(groupe).Droits;
  const QByteArray droitsControleur(reinterpret_cast<const char*>(stockes.data()), qsizetype(stockes.size()));
  EXPECT_EQ(droitsControleur.size(), 32);
  // Deleting the group also deletes its assignment, so this one call sends two orders.
  ServiceGroupe->Supprimer(groupe);

  TCopieReplication copie(Copie);
  QStringList noms;
  for (int i = 0; i < 5; ++i) {
    const TOrdreRecuReplication o = LireOrdreReplication(b);
    ASSERT_TRUE(o.Valide);
    // Drops the prefix common to the class names, leaving the table's name to compare.
    noms << o.Nom.toUpper().mid(int(qstrlen("TORDREMODIFICATION")));
    EXPECT_EQ(copie.Appliquer(o.Ordre), "ok") << noms.last().toStdString();
    // After the third order the group, the profile and the assignment exist on the copy and the
    // deletions are still to come. This is the one moment to look at them together.
    if (i == 2) {
      EXPECT_EQ(copie.Commande(QStringLiteral("groupe %1").arg(identGroupe)),
                QStringLiteral("Vie scolaire;3;") + QString::fromLatin1(droitsControleur.toHex()));
      EXPECT_EQ(copie.Commande(QStringLiteral("affectation %1").arg(identAffectation)),
                QStringLiteral("%1;%2;%3").arg(identProfil).arg(identGroupe).arg(IdentUtilisateur(Martin)));
    }
  }
  // The assignment's deletion goes before the group's, so the copy does not hold an assignment to
  // a group that is gone.
  EXPECT_EQ(noms, (QStringList{"GROUPEUTILISATEURS", "PROFILSERVEUR", "AFFECTATIONUTILISATEUR",
                               "AFFECTATIONUTILISATEUR", "GROUPEUTILISATEURS"}));
  EXPECT_EQ(copie.Commande(QStringLiteral("groupe %1").arg(identGroupe)), "absent");
  EXPECT_EQ(copie.Commande(QStringLiteral("affectation %1").arg(identAffectation)), "absent");
  // An order naming an ident the copy does not hold changes nothing and announces nothing.
  TypeUtilisateur inconnu = E.Lire(Martin);
  // No record has the identity 999999 on the copy. The order answers ok, and the list of
  // announcements below has no entry for it.
  TObjetPossede<TOrdreModificationUtilisateur> ordre =
      CreerPossede<TOrdreModificationUtilisateur>(nullptr, inconnu, 0, 999999u, TypeGenreModif::GM_Modification);
  EXPECT_EQ(copie.Appliquer(EcrireRequeteOrdre(ordre.get(), nullptr)), "ok");
  EXPECT_EQ(copie.Commande(QStringLiteral("annonces")),
            QStringLiteral("G0:%1 P0:%2 A0:%3 A2:%3 G2:%1").arg(identGroupe).arg(identProfil).arg(identAffectation));
}

// Fixes the exact bytes of a deletion. 1d000000 is 29 in little-endian, the length of the class
// name that follows; then 00 for no answer expected, 2 for the deletion and 7 for the identity.
TEST(ReplicationBaseUtilisateursFormat, UneSuppressionNePorteQueLeGenreEtLIdentite) {
  // This test has no fixture, so it registers the classes itself.
  TServicesUTIEssai::Enregistrer();
  EnregistrerClassesReplication();
  TObjetPossede<TOrdreModificationUtilisateur> ordre =
      CreerPossede<TOrdreModificationUtilisateur>(nullptr, TypeUtilisateur{}, 0, 7u, TypeGenreModif::GM_Suppression);
  EXPECT_EQ(
      EcrireRequeteOrdre(ordre.get(), nullptr).toHex(),
      QByteArray("1d000000") + QByteArray("TORDREMODIFICATIONUTILISATEUR").toHex() + "00" + "02000000" + "07000000");
}

// The base asked by a connection behind a relay: the relay hears of it when
// the connection unloads its base or asks for the published one.
TEST_F(ReplicationBaseUtilisateurs, UnIntermediaireApprendLaBaseDemandeeDerriereLui) {
  TPairEssai relais;
  const int32_t r = Connecter(relais, TypeGenreProcess::GP_Relais, TypeStatutConnection::AutoriseModif);
  const QString cle = QStringLiteral("clé du relais");
  uint32_t numero = 0;
  TypeClientIP client;
  ASSERT_TRUE(S.GetTransportTcp()->LireConnexion(r, numero, client));
  for (TypeInfosFlux& f : client.InfosFluxDonnees) {
    f.Mode = TypeModeFlux::Chiffre;
    f.Cle = TypeChaineCourte60(cle);
  }
  // LireConnexion filled a copy, so the keys count once the record is written back. From then on
  // both directions are encrypted, and the relay's request below must be too.
  S.GetTransportTcp()->EcrireConnexion(numero, client);
  ASSERT_TRUE(relais.Envoyer(
      TrameChiffree(TrameClaire(CodesOrdres::CM_DEMANDER_IDENT_CONNEXION, r, 2, TEcrivain().I32(77).Octets), cle)));
  int32_t fille = 0;
  // The server creates the child connection while handling the request. It is found as the one
  // whose parent is the relay, leaving out the relay's own record.
  ASSERT_TRUE(AttendreQue([&] {
    for (uint32_t n : S.GetTransportTcp()->GetConnexions()->ListeNumerosArticles()) {
      const TypeClientIP& c = S.GetTransportTcp()->GetConnexions()->Ref(n);
      if (c.IdentConnexionParent == r && c.IdentConnexion != r) fille = c.IdentConnexion;
    }
    return fille != 0;
  }));
  // Asking for an archive is not announced to the relay. The second call, for the published base,
  // is.
  R->ChangerBaseDemandee(fille, TypeGenreBaseDemandee::GBD_BaseArchive, QStringLiteral("2025"));
  R->ChangerBaseDemandee(fille, TypeGenreBaseDemandee::GBD_BasePubliee, QStringLiteral("2026"));
  ASSERT_TRUE(S.GetTransportTcp()->LireConnexion(fille, numero, client));
  EXPECT_EQ(client.GenreBaseDemandee, TypeGenreBaseDemandee::GBD_BasePubliee);
  EXPECT_EQ(client.StrBaseDemandee, "2026");
  // The archive asked first sent nothing: the relay's first order is the notice of the published base.
  for (;;) {
    const TTrameLueEssai lue = LireTrameEssai(relais.LireTrame(), cle);
    ASSERT_TRUE(lue.Valide);
    // The answer to the identity request also comes through here and is passed over.
    if (lue.Code != CodesOrdres::CM_ENVOYER_OrdreReseau) continue;
    TypeEnvoiOrdreReseau envoi;
    ASSERT_TRUE(TypeEnvoiOrdreReseau::Lire(lue.Parametre.constData(), uint32_t(lue.Parametre.size()), envoi));
    // The channel names the relay's connection, while the order's content names the child it
    // concerns.
    EXPECT_EQ(envoi.Canal, (TypeInfosEchange{r, TypeGenreEchange::GE_Unique}));
    TLecteurOrdreReplication l(envoi.Ordre);
    // Fields in the order they travel: class name, no answer expected, child connection, name of
    // the base, then its kind. The last check shows that nothing follows.
    EXPECT_EQ(l.Texte(), "TCOMMANDEMODIFICATIONCHARGEMENTBASE");
    EXPECT_FALSE(l.Booleen());
    EXPECT_EQ(l.Cardinal(), uint32_t(fille));
    EXPECT_EQ(l.Texte(), "2026");
    EXPECT_EQ(l.Cardinal(), uint32_t(TypeGenreBaseDemandee::GBD_BasePubliee));
    EXPECT_TRUE(l.Fin());
    break;
  }
}

// Who may copy the base file: logged-in data servers, HTTP servers and relays.
TEST_F(ReplicationBaseUtilisateurs, LeFichierNeVaQuAuxServeursConnectes) {
  const struct {
    TypeGenreProcess Genre;
    TypeStatutConnection Statut;
    // The class of the answer tells the outcome: the command's own class when the file is served,
    // the exception class when it is refused.
    const char* Reponse;
  } cas[] = {
      {TypeGenreProcess::GP_Serveur, TypeStatutConnection::AutoriseConsult, "TCOMMANDEFICHIERPROFILS"},
      {TypeGenreProcess::GP_ServeurHttp, TypeStatutConnection::AutoriseModif, "TCOMMANDEFICHIERPROFILS"},
      {TypeGenreProcess::GP_Relais, TypeStatutConnection::AutoriseModif, "TCOMMANDEFICHIERPROFILS"},
      {TypeGenreProcess::GP_Client, TypeStatutConnection::AutoriseModif, "TORDREDECLENCHEREXCEPTION"},
      {TypeGenreProcess::GP_ServiceWeb, TypeStatutConnection::AutoriseModif, "TORDREDECLENCHEREXCEPTION"},
  };
  // Each case opens a new connection with its own role. The first row is logged in for
  // consultation alone, which is enough for a data server, while the client with modification
  // rights is refused.
  for (const auto& c : cas) {
    SCOPED_TRACE(int(c.Genre));
    TPairEssai pair;
    const int32_t id = Connecter(pair, c.Genre, c.Statut);
    TObjetPossede<TCommandeFichierProfils> fichier = CreerPossede<TCommandeFichierProfils>();
    EXPECT_EQ(Demander(pair, id, *fichier).first.toUpper(), c.Reponse);
  }
}

}  // namespace
