#pragma once
// TPersonnalisationNetBase: the customisation of the network bases of one
// kind, on the base instantiator: it makes each base's file object
// (TFichierNetBase with the kind's extension), gives the kind's formatter
// classes and patches, and publishes the main base (number 0) once it has
// been read, withdrawing it before it is closed. A kind derives from it and
// gives Instancier and GetGestionProxies. Created auto-free. Main thread only.

#include "database/basereseau/NetBase.h"
#include "database/format/FichierNetBase.h"
#include "database/instanciation/InstanciateurBase.h"

class TPersonnalisationNetBase : public TImplemente<TCustomInstanciateurBase, IPersonnalisationNetBase> {
 public:
  TPersonnalisationNetBase(bool enregistreServices, IPtr<IListeNetFormatterClass> liste, QString extension)
      : TImplemente(enregistreServices), FListe(std::move(liste)), FExtension(std::move(extension)) {}

  using TCustomInstanciateurBase::ApresChargement;
  using TCustomInstanciateurBase::ApresInstanciation;
  using TCustomInstanciateurBase::AvantDetachement;
  using TCustomInstanciateurBase::AvantFermeture;

  IFichierNetBase* CreerFichier(TNetBase* base) override {
    return ::Creer<TFichierNetBase>(static_cast<INetBaseFichier*>(base), nullptr, FExtension);
  }
  IPtr<IInterface> CreerSessionTravail(TMulticastEventsManager*, TNetBase*, IControleBase*) override { return {}; }
  TListePatcheursNetBase GetPatcheurs(TNetBase*) override { return FPatcheurs; }
  IPtr<IVerificateurNetBase> GetVerificateur(TNetBase*) override { return {}; }
  void ApresInstanciation(TNetBase* base) override { TCustomInstanciateurBase::ApresInstanciation(base); }
  void ApresChargement(TNetBase* base) override { TCustomInstanciateurBase::ApresChargement(base); }
  void AvantFermeture(TNetBase* base) override { TCustomInstanciateurBase::AvantFermeture(base); }
  void AvantDetachement(TNetBase* base) override { TCustomInstanciateurBase::AvantDetachement(base); }
  IPtr<IListeNetFormatterClass> GetListeFormatterClass() override { return FListe; }
  bool EstActif() override { return true; }

  void AjouterPatcheur(IPatcheurNetBase* patcheur) { FPatcheurs.append(IPtr<IPatcheurNetBase>(patcheur)); }

 private:
  IPtr<IListeNetFormatterClass> FListe;
  QString FExtension;
  TListePatcheursNetBase FPatcheurs;
};
