#pragma once
// A server component over a real user-base file, as the controller runs
// it: the manager opens (or creates) the file, the server decides logins on
// its base, runs the orders of logged-in client programs in their user's
// context and serves the user-base services to them (one interlocutor per
// connection with the base's proxies list and serialisation context).
// Listens on 127.0.0.1, ports chosen by the system. Main thread only.

#include <QHash>

#include "network/composant/BRServeur.h"
#include "serialisation/invocation/GestionProxies.h"
#include "userbase/gestion/GestionUtilisateurConnecte.h"
#include "userbase/tests/ServicesBaseUtilisateursEssai.h"

class TInterlocuteurServiEssai : public TImplemente<TInterlocuteur, ITypeDeClient> {
 public:
  TInterlocuteurServiEssai(TBaseXiUtilisateurs* base, IInterface* contexte, IGestionUtilisateurConnecte* connecte)
      : TImplemente(4, TComportementLocal::Classe()) {
    auto proxies = std::make_unique<TProxiesServicesLocauxUTI>(base);
    // The services read the user the server sets for each order.
    proxies->SetUtilisateurConnecte(connecte);
    SetListeProxiesDefaut(std::move(proxies));
    SetInterfaceAssociee(contexte);
  }
  uint32_t GetTypeDeClient() override { return MasqueGestionProxies | MasqueServicesBaseUtilisateurs; }
};

class TServeurBaseEssai {
 public:
  static void Enregistrer() { TServicesUTIEssai::Enregistrer(); }

  explicit TServeurBaseEssai(const QString& fichier) {
    Gestion = IPtr<IGestionNetBaseUtilisateurs>(
        ::Creer<TGestionBaseUtilisateurs>(CreerPersonnalisationBaseUtilisateurs(), QString(), nullptr));
    Gestion->SetNomFichier(fichier);
    Gestion->CreerBase();
    Ouverte = Gestion->OuvrirBase(true);
    Base = Gestion->GetBaseXi();
    Contexte = Gestion->GetNetBase()->GetContexteSerialisation();
    Connecte = IPtr<IGestionUtilisateurConnecte>(::Creer<TGestionUtilisateurConnecte>(Gestion.get()));
    S.SetBaseUtilisateurs(Base);
    S.SetGestionUtilisateurConnecte(Connecte.get());
    S.GetTransportTcp()->AdresseLocale = QStringLiteral("127.0.0.1");
    S.GetTransportUdp()->AdresseLocale = QStringLiteral("127.0.0.1");
    S.OrdresAutorises().Autoriser(uint8_t(TypeGenreProcess::GP_Client), true,
                                  {QStringLiteral("TOrdreInvocationService")});
    S.InterlocuteurRecepteur = [this](int32_t connexion, uint32_t) -> IPtr<IInterlocuteur> {
      IPtr<IInterlocuteur>& i = FInterlocuteurs[connexion];
      if (!i) i = IPtr<IInterlocuteur>(Creer<TInterlocuteurServiEssai>(Base, Contexte.get(), Connecte.get()));
      return i;
    };
    S.GetTransportTcp()->SurDeconnexion = [this](TCommunicationTcpServeur*, int32_t connexion, int32_t) {
      FInterlocuteurs.remove(connexion);
    };
  }
  ~TServeurBaseEssai() {
    S.DesactiverTransports(TypeModeDeconnexionApplicatif::MDA_Aucun, 0, true);
    FInterlocuteurs.clear();
    Contexte = nullptr;
    if (Gestion) Gestion->LibererBase();
  }

  // A user who may log in (an administrator when `admin`); its number.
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
    return Base->Utilisateurs().Creer(u);
  }

  IPtr<IGestionNetBaseUtilisateurs> Gestion;
  TBaseXiUtilisateurs* Base = nullptr;
  IPtr<IContexteSerialisation> Contexte;
  IPtr<IGestionUtilisateurConnecte> Connecte;
  bool Ouverte = false;
  TBRServeur S;

 private:
  QHash<int32_t, IPtr<IInterlocuteur>> FInterlocuteurs;
};
