#pragma once
// A user base on a real file with its proxies list and its user service,
// for the tests of the services.

#include <QBuffer>
#include <QTemporaryDir>

#include "database/EnregistrementDatabase.h"
#include "database/net/ExceptionsNetBase.h"
#include "serialisation/BinaryFormatter.h"
#include "serialisation/EnregistrementSerialisation.h"
#include "userbase/fichier/NetBaseUtilisateurs.h"
#include "userbase/fichier/ProduitBaseUtilisateurs.h"
#include "userbase/gestion/GestionBaseUtilisateurs.h"
#include "userbase/services/ProxiesServicesLocauxUTI.h"

class TServicesUTIEssai {
 public:
  static void Enregistrer() {
    EnregistrerClassesSerialisation();
    DeclarerExceptionsNetBase();
    EnregistrerClassesDatabase();
    EnregistrerServicesBaseUtilisateurs();
  }
  explicit TServicesUTIEssai(const QString& nom = QStringLiteral("Services.profils")) {
    Gestion = IPtr<IGestionNetBaseUtilisateurs>(
        ::Creer<TGestionBaseUtilisateurs>(CreerPersonnalisationBaseUtilisateurs(), QString(), nullptr));
    Gestion->SetNomFichier(Dossier.filePath(nom));
    Gestion->CreerBase();
    Gestion->OuvrirBase(true);
    Base = Gestion->GetBaseXi();
    Liste = std::make_unique<TProxiesServicesLocauxUTI>(Base);
    Service = GetServiceUtilisateur(*Liste);
  }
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
    Service->Creer(QString(), nom, QString(), Login(login), genre, n);
    return n;
  }
  TypeUtilisateur Lire(uint32_t n) const { return Base->Utilisateurs().Lire(n); }
  uint32_t Ident(uint32_t n) const { return Base->Utilisateurs().IdentParNumero(n); }

  QTemporaryDir Dossier;
  IPtr<IGestionNetBaseUtilisateurs> Gestion;
  TBaseXiUtilisateurs* Base = nullptr;
  std::unique_ptr<TProxiesServicesLocauxUTI> Liste;
  IPtr<IServiceUtilisateur> Service;
};

// The in-bytes of a call, written as the proxies read them.
class TOctetsAppelUTI {
 public:
  TOctetsAppelUTI() {
    Flux.open(QIODevice::WriteOnly);
    F = CreerPossede<TBinaryFormatter>(TEncodage::UTF8().get(), true, &Flux, false);
  }
  TOctetsAppelUTI& Cardinal(uint32_t v) {
    F->EcrireCardinal(v);
    return *this;
  }
  TOctetsAppelUTI& Texte(const QString& v) {
    F->EcrireString(v);
    return *this;
  }
  QByteArray Octets() const { return Flux.data(); }

  QBuffer Flux;
  TObjetPossede<TBinaryFormatter> F;
};
