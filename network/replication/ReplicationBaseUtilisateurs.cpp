/*
 * Turns each change announced by the controller's user base into an order for its peers. A
 * notifier method checks the source with BaseSource, copies the live article with
 * LireArticleAnnonce and hands Diffuser one or two closures from EcritureDe. Diffuser parks them
 * until the commit is durable, and EnvoyerReplication then writes and sends the bytes. The record
 * is therefore fixed at the announcement, while the recipients are determined at the sending. The
 * parked closures share FEtat with the replication, so that they can tell when it has gone.
 */
#include "network/replication/ReplicationBaseUtilisateurs.h"

#include "database/fichiers/SynchronisationGroupee.h"
#include "foundation/noyau/DictionnaireExtensions.h"
#include "network/interlocuteurs/CommuniquantTransport.h"
#include "network/interlocuteurs/InterlocuteursReseau.h"
#include "network/replication/OrdresModificationBaseUtilisateurs.h"
#include "serialisation/ordres/EchangeOrdres.h"
#include "userbase/gestion/InterfacesGestionBaseUtilisateurs.h"
#include "userbase/notification/GlobalesNotificationBaseUtilisateurs.h"
#include "userbase/tables/BaseXiUtilisateurs.h"

// Held by shared pointer because the closures given to ApresDurable may outlive the replication.
// They read Serveur when they run, not when they are queued.
struct TReplicationBaseUtilisateurs::TEtat {
  TBRServeur* Serveur = nullptr;  // null once the replication is gone
};

namespace {

// One replication order and who gets it; its bytes written when it leaves.
struct TEnvoiReplication {
  std::function<QByteArray()> Ecrire;
  TypeGenreEchange Genre = TypeGenreEchange::GE_TousLogues;
  uint32_t Drapeaux = 0;
  // 1: only the peers that may have passwords, -1: only the others, 0: all.
  int Privilegies = 0;
};

// Sends one order now, or does nothing when the replication has gone or the transport is missing
// or inactive. That state is tested here again because it may have changed since the announcement.
void EnvoyerReplication(TBRServeur* serveur, const TEnvoiReplication& envoi) {
  TCommunicationTcpServeur* tcp = serveur ? serveur->GetTransportTcp() : nullptr;
  if (!tcp || !tcp->Actif()) return;
  if (envoi.Privilegies != 0) {
    const bool privilegies = envoi.Privilegies > 0;
    // The sign of Privilegies picks the side: 1 makes the captured flag true and keeps the
    // privileged peers, -1 makes it false and keeps exactly the others. A value of 0 installs no
    // filter.
    tcp->FiltreDiffusion = [privilegies](const TypeClientIP& c) { return EstPairPrivilegieUTI(c) == privilegies; };
  }
  // FiltreDiffusion belongs to the transport, not to this sending. The guard clears it on each way
  // out from here, including the early return below; otherwise the next broadcast would inherit
  // the restriction.
  struct TFinFiltre {
    TCommunicationTcpServeur* Tcp;
    ~TFinFiltre() { Tcp->FiltreDiffusion = nullptr; }
  } fin{tcp};
  const TypeInfosEchange canal{0, envoi.Genre};
  if (!tcp->ADesDestinataires(canal)) return;  // not even written
  // The class name sent with the order is read back from these bytes, so they must be written
  // first.
  const QByteArray octets = envoi.Ecrire();
  tcp->EnvoyerOrdreReseau(canal, TypeChaineCourte128(NomClasseOrdreSerialise(octets)), octets,
                          uint32_t(TReplicationBaseUtilisateurs::IdentInterlocuteurReplication), envoi.Drapeaux);
}

// The channel kind is derived from the flags, so the two cannot disagree; the flags are kept as
// well because they are sent with the order.
TEnvoiReplication EnvoiDeOrdre(std::function<QByteArray()> ecrire, uint32_t drapeaux, int privilegies) {
  TEnvoiReplication envoi;
  envoi.Ecrire = std::move(ecrire);
  envoi.Genre = GetCanalDiffusionTcp(drapeaux).Genre;
  envoi.Drapeaux = drapeaux;
  envoi.Privilegies = privilegies;
  return envoi;
}

// Writes the order made of these copies (taken at the announcement) when called.
template <typename Ordre, typename... Arguments>
std::function<QByteArray()> EcritureDe(Arguments... arguments) {
  // Capturing by value is required: the closure runs after the notifier method has returned, when
  // its local record no longer exists.
  return [=] {
    TObjetPossede<Ordre> ordre = CreerPossede<Ordre>(nullptr, arguments...);
    return EcrireRequeteOrdre(ordre.get(), nullptr);
  };
}

// The live record of an announced change into `r` (a deletion has none);
// false when the article is gone again before its announcement.
template <typename Table, typename Enregistrement>
bool LireArticleAnnonce(Table& table, TypeGenreModif genre, uint32_t ident, Enregistrement& r) {
  // A deletion succeeds without touching `r`, which keeps its default values. This is enough, as a
  // deletion order carries only its kind and ident.
  if (genre == TypeGenreModif::GM_Suppression) return true;
  // The announcement gives the ident, but the article is read by its number, and 0 means that no
  // article holds the ident.
  const uint32_t numero = table.NumeroParIdent(ident);
  if (!numero) return false;
  table.LireArticle(numero, r);
  return true;
}

}  // namespace

TReplicationBaseUtilisateurs::TReplicationBaseUtilisateurs(TBRServeur& serveur)
    : TImplemente(false), FEtat(std::make_shared<TEtat>()) {
  // Set before the notifiers are added, because BaseSource reads it on each announcement.
  FEtat->Serveur = &serveur;
  AjouterNotifierChangementUtilisateurs(this, &TReplicationBaseUtilisateurs::SurUtilisateur);
  AjouterNotifierChangementGroupesUtilisateurs(this, &TReplicationBaseUtilisateurs::SurGroupe);
  AjouterNotifierChangementAffectationsUtilisateurs(this, &TReplicationBaseUtilisateurs::SurAffectation);
  AjouterNotifierChangementProfilsServeurs(this, &TReplicationBaseUtilisateurs::SurProfil);
  const QStringList commandes = {QString::fromLatin1(TCommandeRecupererBaseUtilisateurs::NomClasse),
                                 QString::fromLatin1(TCommandeFichierProfils::NomClasse),
                                 QString::fromLatin1(TCommandeSignalerDechargementBase::NomClasse)};
  // These three kinds of process get the full set of base commands; the kinds in the next loop get
  // only the unloading notice.
  for (TypeGenreProcess genre :
       {TypeGenreProcess::GP_Serveur, TypeGenreProcess::GP_ServeurHttp, TypeGenreProcess::GP_Relais})
    serveur.OrdresAutorises().Autoriser(uint8_t(genre), true, commandes);
  for (TypeGenreProcess genre : {TypeGenreProcess::GP_Inconnu, TypeGenreProcess::GP_Controleur,
                                 TypeGenreProcess::GP_Client, TypeGenreProcess::GP_ServiceWeb})
    serveur.OrdresAutorises().Autoriser(uint8_t(genre), true,
                                        {QString::fromLatin1(TCommandeSignalerDechargementBase::NomClasse)});
}

TReplicationBaseUtilisateurs::~TReplicationBaseUtilisateurs() {
  // Each removal names the same object and method as its addition in the constructor. One left
  // behind would call into a freed object.
  RetirerNotifierChangementUtilisateurs(this, &TReplicationBaseUtilisateurs::SurUtilisateur);
  RetirerNotifierChangementGroupesUtilisateurs(this, &TReplicationBaseUtilisateurs::SurGroupe);
  RetirerNotifierChangementAffectationsUtilisateurs(this, &TReplicationBaseUtilisateurs::SurAffectation);
  RetirerNotifierChangementProfilsServeurs(this, &TReplicationBaseUtilisateurs::SurProfil);
  // Orders still waiting for durability hold this state; with a null server, EnvoyerReplication
  // drops them.
  FEtat->Serveur = nullptr;
}

bool TReplicationBaseUtilisateurs::LireConnexionBase(int32_t identConnexion, TypeClientIP& client) {
  // LireConnexion also returns a number, which the caller does not need.
  uint32_t numero = 0;
  return FEtat->Serveur && FEtat->Serveur->GetTransportTcp() &&
         FEtat->Serveur->GetTransportTcp()->LireConnexion(identConnexion, numero, client);
}

void TReplicationBaseUtilisateurs::ChangerBaseDemandee(int32_t identConnexion, TypeGenreBaseDemandee genre,
                                                       const QString& base) {
  TCommunicationTcpServeur* tcp = FEtat->Serveur ? FEtat->Serveur->GetTransportTcp() : nullptr;
  if (!tcp) return;
  tcp->SetBaseDemandee(identConnexion, genre, base);
  // The request is already stored for every kind; only these two kinds may go on to notify an
  // intermediary.
  if (genre != TypeGenreBaseDemandee::GBD_Nul && genre != TypeGenreBaseDemandee::GBD_BasePubliee) return;
  uint32_t numero = 0;
  TypeClientIP client;
  // A connection that is its own parent is direct and has nobody to notify. With ident 7 and
  // parent 7 the method stops here; with ident 7 and parent 3, the notice names 7 and goes to
  // connection 3 alone.
  if (!tcp->LireConnexion(identConnexion, numero, client) || client.IdentConnexionParent == client.IdentConnexion)
    return;
  TObjetPossede<TCommandeModificationChargementBase> notice =
      CreerPossede<TCommandeModificationChargementBase>(nullptr, client.IdentConnexion, base, genre);
  const QByteArray octets = EcrireRequeteOrdre(notice.get(), nullptr);
  tcp->EnvoyerOrdreReseau(tcp->GetCanalUnique(client.IdentConnexionParent),
                          TypeChaineCourte128(NomClasseOrdreSerialise(octets)), octets,
                          uint32_t(IdentInterlocuteurReplication), 0);
}

// Gives null, which makes the notifier methods stop, unless the change comes from the controller's
// own base.
TBaseXiUtilisateurs* TReplicationBaseUtilisateurs::BaseSource(const void* table) const {
  if (!FEtat->Serveur || !FEtat->Serveur->EstTcpActif()) return nullptr;
  IPtr<IGestionBaseUtilisateurs> gestion = GetService<IGestionBaseUtilisateurs>();
  TBaseXiUtilisateurs* base = gestion ? gestion->GetBaseXi() : nullptr;
  if (!base || base->Genre() != GenresBaseUtilisateurs::Controleur) return nullptr;
  // The notifier lists are global, so another base's tables may announce there too. Comparing
  // addresses recognises the four tables of this base, whatever their content.
  const bool propre = table == &base->Utilisateurs() || table == &base->Groupes() ||
                      table == &base->Affectations() || table == &base->Profils();
  return propre ? base : nullptr;
}

void TReplicationBaseUtilisateurs::Diffuser(TEcritureOrdre complet, TEcritureOrdre restreint, uint32_t drapeaux) {
  std::vector<TEnvoiReplication> envois;
  // Read before `restreint` is moved from. Without a restricted version, the full one goes to all
  // recipients of the flags (0); with one, they are split into 1 and -1, so no peer gets both.
  const bool avecRestreint = bool(restreint);
  envois.push_back(EnvoiDeOrdre(std::move(complet), drapeaux, avecRestreint ? 1 : 0));
  if (avecRestreint) envois.push_back(EnvoiDeOrdre(std::move(restreint), drapeaux, -1));
  // Once durable, before the answers of the same sync (they go last).
  SynchronisationGroupee::ApresDurable([etat = FEtat, envois = std::move(envois)] {
    for (const TEnvoiReplication& envoi : envois) EnvoyerReplication(etat->Serveur, envoi);
  });
}

void TReplicationBaseUtilisateurs::SurUtilisateur(TypeGenreModif genre, uint32_t ident, TXiUtilisateur* table) {
  TBaseXiUtilisateurs* base = BaseSource(table);
  if (!base) return;
  TypeUtilisateur u;
  if (!LireArticleAnnonce(*table, genre, ident, u)) return;
  // Article numbers are local to a base, so the reference travels as an ident; it is resolved now,
  // while the base still matches the record.
  const uint32_t identPalvex = u.NumeroPalvex ? base->Palvex().IdentParNumero(u.NumeroPalvex) : 0;
  if (genre == TypeGenreModif::GM_Suppression) {
    // A deletion carries no fields and so no password: one unfiltered order serves every logged-in
    // peer.
    Diffuser(EcritureDe<TOrdreModificationUtilisateur>(u, identPalvex, ident, genre), {}, DrapeauxTousLogues);
    return;
  }
  // The password is replaced in a copy made when the order is written, so the full record is
  // untouched, and nothing is done if no unprivileged peer is connected.
  TEcritureOrdre restreint = [u, identPalvex, ident, genre] {
    TypeUtilisateur sansMotDePasse = u;
    sansMotDePasse.MotDePasse.SetValeur(QString());
    return EcritureDe<TOrdreModificationUtilisateur>(sansMotDePasse, identPalvex, ident, genre)();
  };
  Diffuser(EcritureDe<TOrdreModificationUtilisateur>(u, identPalvex, ident, genre), std::move(restreint),
           DrapeauxTousLogues);
}

void TReplicationBaseUtilisateurs::SurGroupe(TypeGenreModif genre, uint32_t ident, TXiGroupeUtilisateurs* table) {
  // The base itself is not needed here, as a group's order carries no separate idents; the call
  // only checks the source.
  if (!BaseSource(table)) return;
  TypeGroupeUtilisateurs g;
  if (!LireArticleAnnonce(*table, genre, ident, g)) return;
  Diffuser(EcritureDe<TOrdreModificationGroupeUtilisateurs>(g, ident, genre), {}, DrapeauxTousLogues);
}

void TReplicationBaseUtilisateurs::SurAffectation(TypeGenreModif genre, uint32_t ident,
                                                  TXiAffectationUtilisateur* table) {
  TBaseXiUtilisateurs* base = BaseSource(table);
  if (!base) return;
  TypeAffectationUtilisateur a;
  TOrdreModificationAffectationUtilisateur::TIdents idents;
  if (!LireArticleAnnonce(*table, genre, ident, a)) return;
  // A deletion leaves the three idents at 0, since its record was never read. Otherwise they are
  // resolved at the announcement, because the numbers in `a` mean nothing in a peer's copy.
  if (genre != TypeGenreModif::GM_Suppression) {
    idents.Profil = base->Profils().IdentParNumero(a.NumeroProfilServeur);
    idents.Groupe = base->Groupes().IdentParNumero(a.NumeroGroupeUtilisateurs);
    idents.Utilisateur = base->Utilisateurs().IdentParNumero(a.NumeroUtilisateur);
  }
  Diffuser(EcritureDe<TOrdreModificationAffectationUtilisateur>(a, idents, ident, genre), {}, DrapeauxTousLogues);
}

void TReplicationBaseUtilisateurs::SurProfil(TypeGenreModif genre, uint32_t ident, TXiProfilServeur* table) {
  if (!BaseSource(table)) return;
  TypeProfilServeur p;
  if (!LireArticleAnnonce(*table, genre, ident, p)) return;
  // Unlike the three other tables, profiles also go to connections that are not logged in.
  Diffuser(EcritureDe<TOrdreModificationProfilServeur>(p, ident, genre), {}, DrapeauxTousConnectes);
}

TReplicationEnService::TReplicationEnService(TBRServeur& serveur)
    : FReplication(std::make_unique<TReplicationBaseUtilisateurs>(serveur)) {
  // The dictionary is given the interface of an object that FReplication owns and frees, so the
  // registration must not outlast this holder.
  AjouterService<IServeurBaseUtilisateurs>(static_cast<IServeurBaseUtilisateurs*>(FReplication.get()));
}

TReplicationEnService::~TReplicationEnService() {
  // The destructor body runs before the members are destroyed, so the service can no longer be
  // looked up by the time FReplication frees the object.
  TSingletonDictionnaireExtensions::SupprimerExtension(IServeurBaseUtilisateurs::IID);
}
