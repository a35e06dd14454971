#pragma once
// Vocabulary of the order tests: small orders and commands whose effects the
// tests count, an exception that asks the server to stop, and the start-up
// declarations.

#include "ParametresEssai.h"
#include "serialisation/EnregistrementSerialisation.h"
#include "serialisation/ordres/CommandesReseau.h"
#include "serialisation/ordres/EchangeOrdres.h"
#include "serialisation/ordres/EnregistrementOrdres.h"

namespace essai_ordres {
inline int Executions = 0;
}

// An order that declares only ResultatTraiter (26 letters in its name);
// answers the error "réponse" when Reponse is set.
class TOrdreEssaiResultatTraiter : public TSerializableDerive<TOrdreEssaiResultatTraiter, TOrdreReseau> {
 public:
  static constexpr const char* NomClasse = "TOrdreEssaiResultatTraiter";
  using TSerializableDerive::TSerializableDerive;
  bool Reponse = false;

 protected:
  void Traiter(IPtr<IResultat>& resultat) override {
    ++essai_ordres::Executions;
    resultat = Reponse ? IPtr<IResultat>(NouvelleErreur(QStringLiteral("réponse")).get()) : nullptr;
  }
};

// Answers an error naming its Numero (a request parameter at index 1).
class TOrdreEssaiNumero : public TSerializableDerive<TOrdreEssaiNumero, TOrdreReseau> {
 public:
  static constexpr const char* NomClasse = "TOrdreEssaiNumero";
  using TSerializableDerive::TSerializableDerive;
  static QList<TInfoProprietePubliee> ProprietesPubliees() {
    return {{QStringLiteral("Numero"), TypesBase::Cardinal(), 1}};
  }
  void SetNumero(uint32_t n) { SetParametreCardinal(1, n); }

 protected:
  void Traiter(IPtr<IResultat>& resultat) override {
    ++essai_ordres::Executions;
    resultat = NouvelleErreur(QStringLiteral("numéro %1").arg(GetParametreCardinal(1)));
  }
};

// A command that counts its runs; fails with EEssaiSerialisable when Echec,
// answers the error "refus" when Refus, a success when Succes.
class TCommandeEssai : public TSerializableDerive<TCommandeEssai, TCommandeReseau> {
 public:
  static constexpr const char* NomClasse = "TCommandeEssai";
  using TSerializableDerive::TSerializableDerive;
  static QList<TInfoProprietePubliee> ProprietesPubliees() {
    return {{QStringLiteral("Mode"), TypesBase::Cardinal(), 1}};
  }
  enum TMode : uint32_t { Nil = 0, Echec = 1, Refus = 2, Succes = 3 };
  static TCommandeEssai* Nouvelle(TMode mode, IInterlocuteur* interlocuteur = nullptr) {
    auto* c = Creer<TCommandeEssai>(TLiberationAuto{});
    c->SetInterlocuteur(interlocuteur);
    c->SetParametreCardinal(1, mode);
    return c;
  }

 protected:
  void Traiter(IPtr<IResultat>& resultat) override {
    ++essai_ordres::Executions;
    resultat = nullptr;
    switch (GetParametreCardinal(1)) {
      case Echec: throw EEssaiSerialisable(QStringLiteral("échec de la commande"));
      case Refus: resultat = NouvelleErreur(QStringLiteral("refus")); break;
      case Succes: resultat = NouveauResultat(); break;
      default: break;
    }
  }
};

// An exception after which the server must stop.
class EEssaiArret : public TExceptionSerialisableDerivee<EEssaiArret, EExceptionSerialisable>,
                    public IArretServeurNecessaire {
 public:
  static constexpr const char* NomClasse = "EEssaiArret";
  using TExceptionSerialisableDerivee::TExceptionSerialisableDerivee;
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    return EExceptionSerialisable::QueryInterface(iid, obj);
  }
  int32_t _AddRef() override { return 1; }
  int32_t _Release() override { return 1; }

 protected:
  bool ChercherInterface(const TGUID& iid, void** out) override {
    if (iid == IArretServeurNecessaire::IID) {
      *out = static_cast<IArretServeurNecessaire*>(this);
      return true;
    }
    return EExceptionSerialisable::ChercherInterface(iid, out);
  }
};

class TOrdreEssaiArret : public TSerializableDerive<TOrdreEssaiArret, TOrdreReseau> {
 public:
  static constexpr const char* NomClasse = "TOrdreEssaiArret";
  using TSerializableDerive::TSerializableDerive;

 protected:
  void Traiter(IPtr<IResultat>&) override { throw EEssaiArret(QStringLiteral("base compromise")); }
};

inline void EnregistrerOrdresEssai() {
  EnregistrerParametresEssai();
  EnregistrerClassesSerialisation();
  EnregistrerClassesOrdres();
  TVerrouMetaInfo verrou;
  TOrdreEssaiResultatTraiter::DeclarerMetaInfoClasse();
  TOrdreEssaiNumero::DeclarerMetaInfoClasse();
  TCommandeEssai::DeclarerMetaInfoClasse();
  TOrdreEssaiArret::DeclarerMetaInfoClasse();
  EEssaiSerialisable::DeclarerMetaInfoClasse();
  EEssaiArret::DeclarerMetaInfoClasse();
}
