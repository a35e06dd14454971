#pragma once
// For the screens' tests and gallery: the user base as the controller makes
// it, registered, its services answering for the logged-in supervisor; and a
// widget that answers IUtilisateurConnecte as the main window does.

#include <QWidget>

#include "controller/acces/UtilisateurConnecte.h"
#include "userbase/tests/BaseInitialeEssai.h"

class TBaseConnecteeEssai : public TBaseInitialeEssai {
 public:
  TBaseConnecteeEssai() : TBaseInitialeEssai(true), Connecte(::Creer<TGestionUtilisateurConnecte>(Gestion.get())) {
    Connecte->SetSuperviseur();
    Liste->SetUtilisateurConnecte(Connecte.get());
  }
  ~TBaseConnecteeEssai() {
    if (Liste) Liste->SetUtilisateurConnecte(nullptr);
  }
  TBaseConnecteeEssai(const TBaseConnecteeEssai&) = delete;
  TBaseConnecteeEssai& operator=(const TBaseConnecteeEssai&) = delete;
  uint32_t IdentDe(uint32_t numero) const { return Base->Utilisateurs().IdentParNumero(numero); }

  IPtr<TGestionUtilisateurConnecte> Connecte;
};

class THoteConnecteEssai : public QWidget, public TSansComptageReferences<IUtilisateurConnecte> {
 public:
  explicit THoteConnecteEssai(uint32_t numero) : Numero(numero) {}
  int32_t QueryInterface(const TGUID& iid, void** objet) override {
    if (iid == IUtilisateurConnecte::IID || iid == IInterface::IID) {
      *objet = static_cast<IUtilisateurConnecte*>(this);
      return S_OK;
    }
    *objet = nullptr;
    return E_NOINTERFACE;
  }
  uint32_t GetNumeroUtilisateurConnecte() override { return Numero; }
  void SetUtilisateurConnecte(uint32_t numero) override { Numero = numero; }
  TypeLoginCrypte GetLoginUtilisateurConnecte() override {
    TypeLoginCrypte vide;
    vide.SetValeur(QString());
    return vide;
  }
  uint32_t Numero;
};
