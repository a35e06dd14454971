#pragma once
// A user base as the controller makes it: a manager on a real file, its
// proxies list and its initial articles ("SPR", "INV", Administration,
// Modification, Consultation). Registered as the process's base
// (IGestionBaseUtilisateurs and IGestionNetBaseUtilisateurs) for its life
// when asked. A few words make its articles through the services.

#include <arpa/inet.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include "foundation/noyau/DictionnaireExtensions.h"
#include "userbase/instanciation/ArticlesInitiauxUTI.h"
#include "userbase/tests/ServicesBaseUtilisateursEssai.h"

class TBaseInitialeEssai {
 public:
  explicit TBaseInitialeEssai(bool enregistree) : FEnregistree(enregistree) {
    Gestion = IPtr<IGestionNetBaseUtilisateurs>(
        ::Creer<TGestionBaseUtilisateurs>(CreerPersonnalisationBaseUtilisateurs(), QString(), nullptr));
    Gestion->SetNomFichier(Dossier.filePath(QStringLiteral("DudEruRA2012.profils")));
    Gestion->CreerBase();
    Base = Gestion->GetBaseXi();
    Liste = std::make_unique<TProxiesServicesLocauxUTI>(Base);
    TSetupBaseXi::SetListeProxies(*Base, Liste.get());
    DeclarerArticlesInitiauxBaseUtilisateurs(*Base);
    if (!Gestion->OuvrirBase(true)) throw Exception(QStringLiteral("La base d'essai ne s'ouvre pas"));
    if (FEnregistree)
      TSingletonDictionnaireExtensions::AjouterExtension({IGestionBaseUtilisateurs::IID, IGestionNetBaseUtilisateurs::IID},
                                                         VersIInterface(Gestion.get()));
  }
  ~TBaseInitialeEssai() {
    if (FEnregistree) TSingletonDictionnaireExtensions::SupprimerExtension(IGestionNetBaseUtilisateurs::IID);
    TSetupBaseXi::SetListeProxies(*Base, nullptr);
    Liste.reset();
  }
  TBaseInitialeEssai(const TBaseInitialeEssai&) = delete;
  TBaseInitialeEssai& operator=(const TBaseInitialeEssai&) = delete;

  IPtr<IServiceUtilisateur> Utilisateurs() const { return GetServiceUtilisateur(*Liste); }
  IPtr<IServiceGroupeUtilisateurs> Groupes() const { return GetServiceGroupeUtilisateurs(*Liste); }

  uint32_t Utilisateur(const QString& login, const QString& nom, const QString& prenom = QString(),
                       TypeGenreUtilisateur genre = TypeGenreUtilisateur::GU_Standard) {
    uint32_t n = 0;
    Utilisateurs()->Creer(QString(), nom, prenom, TServicesUTIEssai::Login(login), genre, n);
    return n;
  }
  uint32_t Groupe(const QString& nom, TypeGenreAutorisation genre = TypeGenreAutorisation::GA_Modif,
                  const std::vector<uint8_t>& droits = {}) {
    uint32_t n = 0;
    Groupes()->Creer(genre, nom, droits, {}, n);
    return n;
  }
  uint32_t Profil(const QString& nom, const QString& port) {
    uint32_t n = 0;
    GetServiceProfilServeur(*Liste)->Creer(nom, port, n);
    return n;
  }
  // A planning as its data server leaves it: loaded, in service, its host
  // (none by default) and, when given, its base file.
  bool EtatPlanning(uint32_t n, bool charge, bool enService, const QString& poste = QString(), uint32_t ip = 0,
                    const QString& fichier = QString()) {
    TypeProfilServeur p = Base->Profils().Lire(n);
    p.Charge = charge;
    p.EnService = enService;
    p.PosteHote = poste;
    p.AdresseHote = sockaddr_in{};
    p.AdresseHote.sin_family = AF_INET;
    p.AdresseHote.sin_addr.s_addr = htonl(ip);
    if (!fichier.isEmpty()) p.BaseAssociee = fichier;
    return Base->Profils().ModifierArticle(n, p);
  }
  uint32_t Affectation(uint32_t profil, uint32_t utilisateur, uint32_t groupe) {
    uint32_t n = 0;
    GetServiceAffectationUtilisateur(*Liste)->Creer(profil, utilisateur, groupe, n);
    return n;
  }
  uint32_t Palvex(const QString& email) {
    uint32_t n = 0;
    GetServicePalvex(*Liste)->Creer(email, QStringLiteral("secret"), n);
    return n;
  }
  uint32_t ParLogin(const QString& login) const {
    return Base->Utilisateurs().RechercherParLogin(TServicesUTIEssai::Login(login));
  }
  TypeUtilisateur LireParLogin(const QString& login) const { return Base->Utilisateurs().Lire(ParLogin(login)); }
  TypeGroupeUtilisateurs LireParNom(const QString& nom) const {
    return Base->Groupes().Lire(Base->Groupes().RechercherParNom(nom));
  }
  // The base as a peer receives it (written in full first: a stream of a
  // file that holds appended commands is not read back whole).
  QByteArray Flux() const {
    Gestion->Enregistrer();
    QBuffer flux;
    flux.open(QIODevice::ReadWrite);
    Gestion->EcrireDansFlux(&flux, false);
    return flux.data();
  }
  QByteArray OctetsFichier() const {
    QFile f(Gestion->GetNomFichier());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  QTemporaryDir Dossier;
  IPtr<IGestionNetBaseUtilisateurs> Gestion;
  TBaseXiUtilisateurs* Base = nullptr;
  std::unique_ptr<TProxiesServicesLocauxUTI> Liste;

 private:
  bool FEnregistree;
};
