#pragma once
// The user service of a server, reached by a test peer through its
// connection (ClientServeurEssai.h): the peer keeps a base of its own in a
// temporary folder, whose users stand for the server's by identity (article
// numbers do not travel), fetches the server's proxies and calls through
// them (interlocutor 8 of the server). Capturer() gives the bytes of a call's order without sending it.
// Main thread only.

#include <QTemporaryDir>
#include <functional>

#include "database/base/ServiceBasePubliee.h"
#include "network/tests/ClientServeurEssai.h"
#include "serialisation/tests/PairTcpEssai.h"
#include "userbase/tests/ServicesBaseUtilisateursEssai.h"

class TPairServicesEssai {
 public:
  explicit TPairServicesEssai(TClientServeurEssai& client) {
    FGestion = IPtr<IGestionNetBaseUtilisateurs>(
        ::Creer<TGestionBaseUtilisateurs>(CreerPersonnalisationBaseUtilisateurs(), QString(), nullptr));
    FGestion->SetNomFichier(FDossier.filePath(QStringLiteral("Pair.profils")));
    FGestion->CreerBase();
    Ouverte = FGestion->OuvrirBase(true);
    FContexte = FGestion->GetNetBase()->GetContexteSerialisation();
    FCommuniquant = IPtr<TCommuniquantCapture>(Creer<TCommuniquantCapture>(client));
    FServeur = IPtr<TInterlocuteurReseau>(Creer<TInterlocuteurReseau>(2, uint8_t(3), TComportementSynchrone::Classe()));
    FServeur->SetCommuniquant(FCommuniquant.get());
    FServeur->SetInterfaceAssociee(FContexte.get());
    FCommuniquant->SetRecepteur(FServeur.get());
    FInvocateur = IPtr<TInvocateurOrdres>(Creer<TInvocateurOrdres>(FServeur.get()));
  }
  ~TPairServicesEssai() {
    Service = nullptr;
    FProxies.clear();
    FAnnexes = nullptr;
    FInvocateur = nullptr;
    FCommuniquant->SetRecepteur(nullptr);
    FServeur->SetCommuniquant(nullptr);
    FServeur->SetInterfaceAssociee(nullptr);
    FServeur = nullptr;
    FContexte = nullptr;
    FGestion->LibererBase();
  }
  TPairServicesEssai(const TPairServicesEssai&) = delete;
  TPairServicesEssai& operator=(const TPairServicesEssai&) = delete;

  // Fetches the proxies; false without the user service. A server that
  // publishes its base gives its services in the list of the published
  // base's identifier; another gives them in its default list.
  bool RecupererServices() {
    FProxies = RecupererProxiesEssai(FInvocateur.get(), FAnnexes);
    IPtr<IServiceBasePubliee> publiee;
    for (const auto& p : FProxies) {
      p->SetInvocateur(FInvocateur.get());
      if (p->GetGUIDService() == IServiceBasePubliee::IID) publiee = InterfaceDuProxy<IServiceBasePubliee>(p.get());
    }
    if (publiee) {
      const TGUID liste = publiee->IdentifiantReseauBasePubliee();
      publiee = nullptr;
      FInvocateur = IPtr<TInvocateurOrdres>(Creer<TInvocateurOrdres>(FServeur.get(), liste));
      FProxies = RecupererProxiesEssai(FInvocateur.get(), FAnnexes);
    }
    FInvocateur->SetGestionDonneesAnnexes(FAnnexes.get());
    for (const auto& p : FProxies) {
      p->SetInvocateur(FInvocateur.get());
      if (p->GetGUIDService() == IServiceUtilisateur::IID) Service = InterfaceDuProxy<IServiceUtilisateur>(p.get());
    }
    return Service != nullptr;
  }

  // The number, in the peer's base, of the user of that identity (made when absent).
  uint32_t Numero(uint32_t ident) {
    TXiUtilisateur& table = FGestion->GetBaseXi()->Utilisateurs();
    if (const uint32_t n = table.NumeroParIdent(ident)) return n;
    TypeUtilisateur u = table.NouvelEnregistrement();
    u.Nom = QStringLiteral("?");
    u.LoginUtilisateur.SetValeur(QStringLiteral("pair-%1").arg(ident));
    u.GenreUtilisateur = TypeGenreUtilisateur::GU_Standard;
    table.SetIdentDe(&u, ident);
    return table.Inserer(u);
  }

  // The order bytes of the call `appel` makes, which is not sent.
  QByteArray Capturer(const std::function<void()>& appel) {
    FCommuniquant->Capture = true;
    FCommuniquant->Capturee.clear();
    try {
      appel();
    } catch (const Exception&) {}
    FCommuniquant->Capture = false;
    return FCommuniquant->Capturee;
  }

  bool Ouverte = false;
  IPtr<IServiceUtilisateur> Service;

 private:
  // The peer's communicating object, which may keep an order instead of sending it.
  class TCommuniquantCapture : public TCommuniquantClientEssai {
   public:
    using TCommuniquantClientEssai::TCommuniquantClientEssai;
    bool Capture = false;
    QByteArray Capturee;

   protected:
    void EnvoyerTrame(uint32_t code, uint32_t connexion, const QByteArray& contenu) override {
      if (!Capture) return TCommuniquantClientEssai::EnvoyerTrame(code, connexion, contenu);
      Capturee = contenu;
      SignalerPerteConnexion();
    }
  };
  QTemporaryDir FDossier;
  IPtr<IGestionNetBaseUtilisateurs> FGestion;
  IPtr<IContexteSerialisation> FContexte;
  IPtr<TCommuniquantCapture> FCommuniquant;
  IPtr<TInterlocuteurReseau> FServeur;
  IPtr<TInvocateurOrdres> FInvocateur;
  IPtr<IGestionDonneesAnnexes> FAnnexes;
  TypeTableauProxies FProxies;
};
