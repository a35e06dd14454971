/*
 * Connects a server component to the user-base services that its peers may invoke. The controller
 * finds or makes the interlocutor registry, adds its interlocutor, then routes received orders
 * through that registry. Whether a base is published is worked out again at each question, from
 * the base manager and the interlocutor's lists, so no flag has to follow the base. Once the base
 * is open, DonnerServeurAuxServices hands its profile service a view of the server. The destructor
 * cuts the routing before it empties the registry.
 */
#include "network/composant/ServicesServeurControleur.h"

#include <arpa/inet.h>

#include "database/base/ListeNetBases.h"
#include "database/base/ServiceBasePubliee.h"
#include "foundation/noyau/DictionnaireExtensions.h"
#include "network/adresses/HoteLocal.h"
#include "network/composant/BRServeur.h"
#include "serialisation/invocation/GestionProxies.h"
#include "serialisation/invocation/OrdresInvocation.h"
#include "userbase/fichier/NetBaseUtilisateurs.h"
#include "userbase/gestion/GestionBaseUtilisateurs.h"
#include "userbase/proxies/ProxiesServicesLocauxUTI.h"
#include "userbase/services/ServeurProfilsUTI.h"
#include "userbase/services/ServiceProfilServeur.h"

namespace {

// The server as the server-profile service sees it.
class TServeurProfilsComposant : public TImplemente<TObjetInterfacable, IServeurProfilsUTI> {
 public:
  explicit TServeurProfilsComposant(TBRServeur& serveur) : TImplemente(true), FServeur(serveur) {}
  // `adresse` is written only when the connection is known, so on false the caller's value is
  // unchanged.
  bool LireAdresseClient(int32_t identConnexion, sockaddr_in& adresse) override {
    uint32_t numero = 0;
    TypeClientIP client;
    if (!FServeur.GetTransportTcp()->LireConnexion(identConnexion, numero, client)) return false;
    adresse = client.Adresse;
    return true;
  }
  void SetIdentProfilServeurConnexion(int32_t identConnexion, uint32_t identProfil) override {
    uint32_t numero = 0;
    TypeClientIP client;
    if (!FServeur.GetTransportTcp()->LireConnexion(identConnexion, numero, client)) return;
    client.IdentProfilServeur = identProfil;
    // The record was changed in a local copy; without this write the new profile would be lost.
    FServeur.GetTransportTcp()->EcrireConnexion(numero, client);
  }
  QList<uint32_t> AdressesLocalesIPv4() override {
    QStringList textes;
    ListerAdressesIPLocales(textes);
    QList<uint32_t> adresses;
    for (const QString& t : textes) {
      in_addr a{};
      if (::inet_pton(AF_INET, t.toLatin1().constData(), &a) == 1) adresses.append(a.s_addr);
    }
    return adresses;
  }

 private:
  TBRServeur& FServeur;
};

}  // namespace

// The published user base as the published-base service sees it: its
// network identifier is the one of its services' list, when that list is
// registered in the interlocutor (the base is published); none otherwise.
class TInterlocuteurServicesServeur::TBasePublieeServie : public TNetBaseListee {
 public:
  // Only stores the pointers, which matters because the interlocutor passes itself while it is
  // still being constructed.
  TBasePublieeServie(IInterlocuteur* interlocuteur, IGestionNetBaseUtilisateurs* gestion)
      : FInterlocuteur(interlocuteur), FGestion(gestion) {}

  // The list of the published base's services, or null.
  TListeProxiesServicesInvocables* ListePubliee() const {
    // Each step may give null: no manager, no base yet, or a base without a list of local
    // services.
    TNetBaseUtilisateurs* base = FGestion ? FGestion->GetNetBase() : nullptr;
    TListeProxiesServicesInvocables* liste = base ? base->GetListeProxiesLocaux() : nullptr;
    // A list whose identifier is still empty cannot have been registered under it.
    if (!liste || liste->IdentifiantReseau().EstVide()) return nullptr;
    try {
      // The pointers are compared because finding some list under the identifier is not enough: it
      // has to be this base's own.
      return FInterlocuteur->GetListeProxies(liste->IdentifiantReseau()) == liste ? liste : nullptr;
    } catch (const Exception&) {
      // A lookup that raises means "not published" here, not an error for the caller.
      return nullptr;
    }
  }

  void AttacherBaseXi(TBaseXi*) override {}
  // "Loaded" means published in this class: an open base whose list is not registered answers
  // false.
  bool EstChargee() const override { return ListePubliee() != nullptr; }
  bool EstModifiee() const override { return false; }
  QString NomFichier() const override { return QString(); }
  QString NomAffichage() const override { return QString(); }
  QString Repertoire() const override { return QString(); }
  // ListePubliee runs again here, so the identifier is empty if the base was withdrawn since
  // EstChargee was asked.
  TGUID IdentifiantReseau() const override {
    TListeProxiesServicesInvocables* liste = ListePubliee();
    return liste ? liste->IdentifiantReseau() : TGUID();
  }

 private:
  IInterlocuteur* FInterlocuteur;
  IGestionNetBaseUtilisateurs* FGestion;
};

TInterlocuteurServicesServeur::TInterlocuteurServicesServeur(IGestionNetBaseUtilisateurs* gestion)
    : TImplemente(Identifiant, nullptr),
      FBasePubliee(std::make_unique<TBasePublieeServie>(static_cast<IInterlocuteur*>(this), gestion)) {
  // Filled while still owned here, then handed over as the default list.
  auto liste = std::make_unique<TListeProxiesServicesApplicatifServeur>();
  CreerService<TServiceBasePublieeBaseUtilisateurs>(
      liste.get(), [this]() -> TNetBaseListee* { return FBasePubliee->EstChargee() ? FBasePubliee.get() : nullptr; });
  // The service in this list keeps a function that captures `this`, so it must not be called once
  // the interlocutor is gone.
  SetListeProxiesDefaut(std::move(liste));
}

// Defined here because the unique_ptr can only delete TBasePublieeServie where that class is
// complete.
TInterlocuteurServicesServeur::~TInterlocuteurServicesServeur() = default;

TServicesServeurControleur::TServicesServeurControleur(TBRServeur& serveur, IGestionNetBaseUtilisateurs* gestion)
    : FServeur(serveur), FGestion(gestion) {
  // An already registered registry is shared; FGestionnairePropre records whether this object made
  // it, which decides if the destructor unregisters it.
  FGestionnaire = GetGestionnaireInterlocuteurs();
  if (!FGestionnaire) {
    FGestionnaire = IPtr<IGestionnaireInterlocuteurs>(Creer<TGestionnaireInterlocuteurs>());
    AjouterService<IGestionnaireInterlocuteurs>(FGestionnaire.get());
    FGestionnairePropre = true;
  }
  FInterlocuteur = IPtr<IInterlocuteur>(Creer<TInterlocuteurServicesServeur>(gestion));
  FGestionnaire->Ajouter({TInterlocuteurServicesServeur::Identifiant}, FInterlocuteur.get());
  // The function holds its own counted reference to the registry, so the registry lives at least
  // as long as the function stays installed. The connection identifier is not used to choose the
  // interlocutor.
  FServeur.InterlocuteurRecepteur = [gestionnaire = FGestionnaire](int32_t, uint32_t identInterlocuteur) {
    return gestionnaire->GetInterlocuteur(int32_t(identInterlocuteur));
  };
  // The same single order class is allowed for each of these five kinds of peer.
  for (TypeGenreProcess genre :
       {TypeGenreProcess::GP_Client, TypeGenreProcess::GP_Serveur, TypeGenreProcess::GP_ServeurHttp,
        TypeGenreProcess::GP_Relais, TypeGenreProcess::GP_ServiceWeb})
    FServeur.OrdresAutorises().Autoriser(uint8_t(genre), true,
                                         {QString::fromLatin1(TOrdreInvocationService::NomClasse)});
}

void TServicesServeurControleur::DonnerServeurAuxServices() {
  TNetBaseUtilisateurs* base = FGestion ? FGestion->GetNetBase() : nullptr;
  TListeProxiesServicesInvocables* liste = base ? base->GetListeProxiesLocaux() : nullptr;
  // Without an open base that offers the profile service there is nothing to connect, and the call
  // returns quietly.
  if (!liste || !liste->ProxyRecense(IServiceProfilServeur::IID)) return;
  // SetServeur belongs to the concrete class, so the cast gives null for another implementation of
  // the service.
  auto* service = dynamic_cast<TServiceProfilServeur*>(GetServiceProfilServeur(*liste).get());
  if (!service) return;
  // Made on the first successful call and reused afterwards, so calling again gives the service
  // the same object.
  if (!FServeurProfils) FServeurProfils = IPtr<IInterface>(Creer<TServeurProfilsComposant>(FServeur)->AsInterface());
  service->SetServeur(QueryInterfacePtr<IServeurProfilsUTI>(FServeurProfils.get()).get());
}

TServicesServeurControleur::~TServicesServeurControleur() {
  // Must come first: it stops orders from reaching the registry and drops the reference that the
  // function held.
  FServeur.InterlocuteurRecepteur = nullptr;
  FGestionnaire->Vider();
  // A registry found already registered at construction stays registered.
  if (FGestionnairePropre) TSingletonDictionnaireExtensions::SupprimerExtension(IGestionnaireInterlocuteurs::IID);
  FInterlocuteur = nullptr;
}
