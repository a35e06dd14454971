/*
 * Sets up what a service test needs and offers small tools to observe or disturb it.
 * TServicesUTIEssai creates and opens a base in a temporary directory, builds the proxies list on
 * it and takes the user service from that list. Enregistrer is to be called before an instance is
 * built, which the suites do in SetUpTestSuite. Users are created through the service, while
 * groups, profiles and assignments are written straight to their tables. The connected user is
 * built on such an instance and must be destroyed before it; the listener, the refusing hook and
 * the byte writer are independent of it.
 */
#pragma once
// A user base on a real file with its proxies list and its user service,
// for the tests of the services.

#include <QBuffer>
#include <QTemporaryDir>
#include <functional>

#include "database/EnregistrementDatabase.h"
#include "database/exceptions/ExceptionsNetBase.h"
#include "database/xi/Xi.h"
#include "foundation/noyau/DictionnaireExtensions.h"
#include "serialisation/EnregistrementSerialisation.h"
#include "serialisation/formatters/BinaryFormatter.h"
#include "serialisation/invocation/EnregistrementInvocation.h"
#include "serialisation/ordres/EnregistrementOrdres.h"
#include "userbase/fichier/NetBaseUtilisateurs.h"
#include "userbase/fichier/ProduitBaseUtilisateurs.h"
#include "userbase/gestion/GestionBaseUtilisateurs.h"
#include "userbase/gestion/GestionUtilisateurConnecte.h"
#include "userbase/notification/GlobalesNotificationBaseUtilisateurs.h"
#include "userbase/proxies/ProxiesServicesLocauxUTI.h"

class TServicesUTIEssai {
 public:
  static void Enregistrer() {
    EnregistrerClassesSerialisation();
    DeclarerExceptionsNetBase();
    EnregistrerClassesDatabase();
    EnregistrerClassesOrdres();
    EnregistrerClassesInvocation();
    EnregistrerServicesBaseUtilisateurs();
  }
  explicit TServicesUTIEssai(const QString& nom = QStringLiteral("Services.profils")) {
    Gestion = IPtr<IGestionNetBaseUtilisateurs>(
        ::Creer<TGestionBaseUtilisateurs>(CreerPersonnalisationBaseUtilisateurs(), QString(), nullptr));
    // The order matters: the file name is set before the base is created, and the base is opened
    // before its tables are used through Base.
    Gestion->SetNomFichier(Dossier.filePath(nom));
    Gestion->CreerBase();
    Gestion->OuvrirBase(true);
    Base = Gestion->GetBaseXi();
    Liste = std::make_unique<TProxiesServicesLocauxUTI>(Base);
    Service = GetServiceUtilisateur(*Liste);
  }
  // Lets go of the service, then of the list, while Gestion still holds the base they work on. A
  // test may have moved the list out already, in which case the reset does nothing.
  ~TServicesUTIEssai() {
    Service = nullptr;
    Liste.reset();
  }
  static TypeLoginCrypte Login(const QString& texte) {
    TypeLoginCrypte l;
    l.SetValeur(texte);
    return l;
  }
  uint32_t Utilisateur(const QString& login, const QString& nom,
                       TypeGenreUtilisateur genre = TypeGenreUtilisateur::GU_Standard) {
    uint32_t n = 0;
    // The service returns the new number through its last argument.
    Service->Creer(QString(), nom, QString(), Login(login), genre, n);
    return n;
  }
  // Writes to the table directly, without going through the group service, and gives the group the
  // modification right.
  uint32_t Groupe(const QString& nom) {
    TypeGroupeUtilisateurs g = Base->Groupes().NouvelEnregistrement();
    g.Nom = nom;
    g.Autorisations = TypeGenreAutorisation::GA_Modif;
    return Base->Groupes().Creer(g);
  }
  // Assigns the user to `nombre` new profiles in `groupe` (a new group when 0); the assignments' numbers.
  std::vector<uint32_t> Affecter(uint32_t utilisateur, int nombre, uint32_t groupe = 0) {
    // The default name comes from the user's number, for example "Groupe de 5" for user 5, so
    // another call with 0 for the same user asks for the same name again.
    if (!groupe) groupe = Groupe(QStringLiteral("Groupe de %1").arg(utilisateur));
    std::vector<uint32_t> affectations;
    for (int i = 0; i < nombre; ++i) {
      TypeProfilServeur p = Base->Profils().NouvelEnregistrement();
      // Counts over the life of the instance, not per call. A first call for two profiles makes
      // Profil 1 and Profil 2 on ports 4001 and 4002, and the next call starts at Profil 3 on
      // 4003.
      ++ProfilsCrees;
      p.Nom = QStringLiteral("Profil %1").arg(ProfilsCrees);
      p.PortTcpEcoute = QString::number(4000 + ProfilsCrees);
      TypeAffectationUtilisateur a = Base->Affectations().NouvelEnregistrement();
      a.NumeroUtilisateur = utilisateur;
      a.NumeroGroupeUtilisateurs = groupe;
      // The profile has to be created first, because the assignment stores its number.
      a.NumeroProfilServeur = Base->Profils().Creer(p);
      affectations.push_back(Base->Affectations().Creer(a));
    }
    return affectations;
  }
  TypeUtilisateur Lire(uint32_t n) const { return Base->Utilisateurs().Lire(n); }
  uint32_t Ident(uint32_t n) const { return Base->Utilisateurs().IdentParNumero(n); }

  // Declared first and so destroyed last: the directory is removed only after Gestion has been
  // released.
  QTemporaryDir Dossier;
  IPtr<IGestionNetBaseUtilisateurs> Gestion;
  // Borrowed from Gestion and not to be used after it.
  TBaseXiUtilisateurs* Base = nullptr;
  std::unique_ptr<TProxiesServicesLocauxUTI> Liste;
  IPtr<IServiceUtilisateur> Service;
  int ProfilsCrees = 0;
};

// The process's connected user for the test's time, as the server sets it
// for a peer's order: the supervisor in modification unless told otherwise
// (the supervisor is made when the base has none).
class TConnecteEssaiUTI {
 public:
  // Receives a bare pointer to the management object, so the instance passed in must outlive this
  // one.
  explicit TConnecteEssaiUTI(TServicesUTIEssai& e) : Connecte(::Creer<TGestionUtilisateurConnecte>(e.Gestion.get())) {
    TXiUtilisateur& table = e.Base->Utilisateurs();
    Superviseur = table.NumeroSuperviseur();
    if (!Superviseur) Superviseur = e.Utilisateur("SPR", "Superviseur", TypeGenreUtilisateur::GU_SuperUtilisateur);
    // Takes the supervisor's identity and not the article number, hence the translation through
    // Ident.
    Connecte->SetEtat(TypeStatutConnection::AutoriseModif, 0, e.Ident(Superviseur), 0);
    AjouterService<IGestionUtilisateurConnecte>(Connecte.get());
  }
  // The registration is process-wide and would otherwise remain for the next test. It is removed
  // before the Connecte member is released.
  ~TConnecteEssaiUTI() { TSingletonDictionnaireExtensions::SupprimerExtension(IGestionUtilisateurConnecte::IID); }
  // A copy's destructor would remove the registration while the first object still relied on it.
  TConnecteEssaiUTI(const TConnecteEssaiUTI&) = delete;
  TConnecteEssaiUTI& operator=(const TConnecteEssaiUTI&) = delete;
  IPtr<TGestionUtilisateurConnecte> Connecte;
  uint32_t Superviseur = 0;
};

// The message of the exception `appel` raises; empty when it raises none.
inline QString MessageDe(const std::function<void()>& appel) {
  try {
    appel();
  } catch (const Exception& e) {
    return e.Message();
  }
  return QString();
}

// The announcements of the users, groups, assignments and profiles lists, in order.
struct TAnnonceUTI {
  TypeGenreModif Genre;
  uint32_t Ident;
  bool operator==(const TAnnonceUTI&) const = default;
};

// Keeps each announcement twice: in its table's list with kind and identity, and as one letter in
// Ordre. The lists alone could not show how tables interleave; a user followed by two assignments
// gives "UAA".
class TEcouteAnnoncesUTI {
 public:
  TEcouteAnnoncesUTI() {
    AjouterNotifierChangementUtilisateurs(this, &TEcouteAnnoncesUTI::SurUtilisateur);
    AjouterNotifierChangementGroupesUtilisateurs(this, &TEcouteAnnoncesUTI::SurGroupe);
    AjouterNotifierChangementAffectationsUtilisateurs(this, &TEcouteAnnoncesUTI::SurAffectation);
    AjouterNotifierChangementProfilsServeurs(this, &TEcouteAnnoncesUTI::SurProfil);
  }
  // Each removal names the same object and method as its registration, so nothing is called on
  // this listener once it is gone.
  ~TEcouteAnnoncesUTI() {
    RetirerNotifierChangementUtilisateurs(this, &TEcouteAnnoncesUTI::SurUtilisateur);
    RetirerNotifierChangementGroupesUtilisateurs(this, &TEcouteAnnoncesUTI::SurGroupe);
    RetirerNotifierChangementAffectationsUtilisateurs(this, &TEcouteAnnoncesUTI::SurAffectation);
    RetirerNotifierChangementProfilsServeurs(this, &TEcouteAnnoncesUTI::SurProfil);
  }
  void SurUtilisateur(TypeGenreModif g, uint32_t ident, TXiUtilisateur*) {
    Utilisateurs.push_back({g, ident});
    Ordre.push_back('U');
  }
  void SurGroupe(TypeGenreModif g, uint32_t ident, TXiGroupeUtilisateurs*) {
    Groupes.push_back({g, ident});
    Ordre.push_back('G');
  }
  void SurAffectation(TypeGenreModif g, uint32_t ident, TXiAffectationUtilisateur*) {
    Affectations.push_back({g, ident});
    Ordre.push_back('A');
  }
  void SurProfil(TypeGenreModif g, uint32_t ident, TXiProfilServeur*) {
    Profils.push_back({g, ident});
    Ordre.push_back('P');
  }
  // Testing Ordre is enough, as the four handlers all append to it.
  bool Vide() const { return Ordre.empty(); }
  std::vector<TAnnonceUTI> Utilisateurs;
  std::vector<TAnnonceUTI> Groupes;
  std::vector<TAnnonceUTI> Affectations;
  std::vector<TAnnonceUTI> Profils;
  // The tables announced, in order: 'U', 'G', 'A', 'P'.
  std::string Ordre;
};

// Refuses the deletion of one article of its table while `Actif` (the last
// step of a deletion failing after the earlier ones were made).
class THookRefusSuppressionUTI : public THookXi {
 public:
  THookRefusSuppressionUTI(TXi& table, uint32_t numero) : THookXi(table), Numero(numero) {}
  // False refuses the deletion. With Numero 7 and Actif set, deleting 7 returns false and deleting
  // 8 returns true; with Actif cleared both return true.
  bool AvantSuppression(uint32_t numero, const void*) override { return !(Actif && numero == Numero); }
  // The hook has no state to restore, so there is nothing to save and the two methods below stay
  // empty.
  std::unique_ptr<TSauvegardeHook> InitTrans() override { return nullptr; }
  void Rollback(TSauvegardeHook*) override {}
  void Commit(TSauvegardeHook*) override {}
  uint32_t Numero;
  bool Actif = true;
};

// The in-bytes of a call, written as the proxies read them.
class TOctetsAppelUTI {
 public:
  TOctetsAppelUTI() {
    Flux.open(QIODevice::WriteOnly);
    F = CreerPossede<TBinaryFormatter>(TEncodage::UTF8().get(), true, &Flux, false);
  }
  // Returns the object itself so that arguments can be chained in the order in which they are to
  // be read.
  TOctetsAppelUTI& Cardinal(uint32_t v) {
    F->EcrireCardinal(v);
    return *this;
  }
  TOctetsAppelUTI& Texte(const QString& v) {
    F->EcrireString(v);
    return *this;
  }
  QByteArray Octets() const { return Flux.data(); }

  // Declared before F because the formatter writes into it through a pointer and must be destroyed
  // first.
  QBuffer Flux;
  TObjetPossede<TBinaryFormatter> F;
};
