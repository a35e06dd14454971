#pragma once
// A server component over a real user-base file, as the controller runs
// it: the manager opens (or creates) the file with the server's
// instantiator, the server decides logins on its base, runs the orders of
// logged-in peers in their user's context and serves them the base's
// published services through the controller's interlocutor 8
// (TServicesServeurControleur); each durable change of the base is
// replicated to the peers (TReplicationEnService: every logged-in peer gets
// the user orders, the restricted ones unless it may have passwords), the
// manager being registered under IGestionBaseUtilisateurs. Listens on
// 127.0.0.1, ports chosen by the system. Main thread only.

#include "network/composant/BRServeur.h"
#include "network/composant/ServicesServeurControleur.h"
#include "network/replication/EnregistrementReplication.h"
#include "network/replication/ReplicationBaseUtilisateurs.h"
#include "userbase/gestion/GestionUtilisateurConnecte.h"
#include "userbase/instanciation/InstanciateursBaseUTI.h"
#include "userbase/tests/ServicesBaseUtilisateursEssai.h"

class TServeurBaseEssai {
 public:
  static void Enregistrer() {
    TServicesUTIEssai::Enregistrer();
    EnregistrerClassesReplication();
  }

  // `replication` false: no replication (a benchmark's reference).
  explicit TServeurBaseEssai(const QString& fichier, bool replication = true) {
    Gestion = IPtr<IGestionNetBaseUtilisateurs>(::Creer<TGestionBaseUtilisateurs>(
        ::Creer<TInstanciateurBaseUTIServeur>(GenresBaseUtilisateurs::Controleur), QString(), nullptr));
    Gestion->SetNomFichier(fichier);
    // The replication reads the announced base through the registered manager.
    TSingletonDictionnaireExtensions::AjouterExtension(
        {IGestionBaseUtilisateurs::IID, IGestionNetBaseUtilisateurs::IID}, VersIInterface(Gestion.get()));
    Connecte = IPtr<IGestionUtilisateurConnecte>(::Creer<TGestionUtilisateurConnecte>(Gestion.get()));
    // The services read the registered one, the server sets it around each order.
    AjouterService<IGestionUtilisateurConnecte>(Connecte.get());
    S.SetGestionUtilisateurConnecte(Connecte.get());
    S.GetTransportTcp()->AdresseLocale = QStringLiteral("127.0.0.1");
    S.GetTransportUdp()->AdresseLocale = QStringLiteral("127.0.0.1");
    // Before the base is read: it is published to interlocutor 8.
    Services = std::make_unique<TServicesServeurControleur>(S, Gestion.get());
    if (replication) Replication = std::make_unique<TReplicationEnService>(S);
    Gestion->CreerBase();
    Ouverte = Gestion->OuvrirBase(true);
    Base = Gestion->GetBaseXi();
    S.SetBaseUtilisateurs(Base);
    Services->DonnerServeurAuxServices();
  }
  ~TServeurBaseEssai() {
    S.DesactiverTransports(TypeModeDeconnexionApplicatif::MDA_Aucun, 0, true);
    if (Gestion) Gestion->LibererBase();
    S.SetBaseUtilisateurs(nullptr);
    Replication.reset();
    Services.reset();
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionUtilisateurConnecte::IID);
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionBaseUtilisateurs::IID);
  }

  // A user who may log in (a profile administrator when `admin`); its number.
  uint32_t Utilisateur(const QString& login, const QString& motDePasse, const QString& nom, bool admin = true) {
    TypeLoginCrypte l;
    l.SetValeur(login);
    if (const uint32_t present = Base->Utilisateurs().RechercherParLogin(l)) return present;
    TypeUtilisateur u = Base->Utilisateurs().NouvelEnregistrement();
    u.LoginUtilisateur = l;
    u.MotDePasse.SetValeur(motDePasse);
    u.Nom = nom;
    u.GenreUtilisateur = TypeGenreUtilisateur::GU_Standard;
    u.AdminPotentiel = admin;
    const uint32_t n = Base->Utilisateurs().Creer(u);
    if (n && admin) {
      // Administrator of a profile: the user services let it change others.
      TypeAffectationUtilisateur a = Base->Affectations().NouvelEnregistrement();
      a.NumeroUtilisateur = n;
      a.NumeroGroupeUtilisateurs = GroupeAdministration();
      a.NumeroProfilServeur = ProfilEssai();
      Base->Affectations().Creer(a);
    }
    return n;
  }

  uint32_t GroupeAdministration() {
    TypeGroupeUtilisateurs modele;
    modele.Autorisations = TypeGenreAutorisation::GA_Admin;
    if (const uint32_t g = Base->Groupes().IndexAutorisations()->ChercherNumero(&modele)) return g;
    TypeGroupeUtilisateurs g = Base->Groupes().NouvelEnregistrement();
    g.Nom = QStringLiteral("Administration");
    g.Autorisations = TypeGenreAutorisation::GA_Admin;
    return Base->Groupes().Creer(g);
  }
  uint32_t ProfilEssai() {
    TXiProfilServeur& profils = Base->Profils();
    for (uint32_t n = 1; n <= profils.NumeroMaximum(); ++n)
      if (profils.EnregistrementDe(n) && profils.Ref(n).Nom == QLatin1String("Essai")) return n;
    TypeProfilServeur p = Base->Profils().NouvelEnregistrement();
    p.Nom = QStringLiteral("Essai");
    p.PortTcpEcoute = QStringLiteral("4000");
    return profils.Creer(p);
  }

  IPtr<IGestionNetBaseUtilisateurs> Gestion;
  TBaseXiUtilisateurs* Base = nullptr;
  IPtr<IGestionUtilisateurConnecte> Connecte;
  bool Ouverte = false;
  TBRServeur S;
  std::unique_ptr<TServicesServeurControleur> Services;
  std::unique_ptr<TReplicationEnService> Replication;
};
