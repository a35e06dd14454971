/*
 * Gives the tests a network base whose whole content is a list of integers, written in one of two
 * layouts that the base's version decides. The base makes a single datum, and both reach the same
 * stock through a raw pointer, so the stock has to outlive them. Loading reads the count in the
 * header first and then uses it to read the values. The tests call EnregistrerEssaiNetBase before
 * they make a base.
 */
#pragma once
// The small vocabulary of the network-base tests and of their helper
// program: a store of integers standing for the base of tables
// (TStockEssai), its datum (TDonneeStock: named "ENTIERS", "ENTIERS_V1" in
// the layout of versions before 2.1), a network base (TNetBaseEssai) whose
// program version is given, and its kind's customisation
// (TPersonnalisationEssai, extension ".base").

#include <QList>

#include "database/basereseau/PersonnalisationNetBase.h"
#include "database/tests/BaseFichierEssai.h"

namespace EssaiNetBase {

using EssaiFichierBase::TCommandeAjout;

struct TStockEssai {
  QList<int32_t> Valeurs;
};

// Header: the count; data: the values. In the older layout every value is
// written as a pair (value, 0).
class TDonneeStock : public TSerialisableDerive<TDonneeStock, TCustomNetDonnee> {
 public:
  static constexpr const char* NomClasse = "TDonneeStock";
  using TSerialisableDerive::TSerialisableDerive;
  // The layout fixes both the name and the version handed to the base class, so the two layouts
  // are never found under one name.
  TDonneeStock(IInfosNetBase* base, TStockEssai* stock, bool ancienne)
      : TSerialisableDerive(base, ancienne ? QStringLiteral("ENTIERS_V1") : QStringLiteral("ENTIERS"),
                            ancienne ? QList<uint8_t>{2, 0} : QList<uint8_t>{2, 1}),
        FStock(stock),
        FAncienne(ancienne) {}

  QString GetNomListe() override { return QStringLiteral("TStockEssai"); }
  void AppliquerCommande(TCommandeModification* commande, IPtr<IResultat>& resultat) override {
    resultat = nullptr;
    // A command of another type changes nothing and reports nothing.
    if (auto* ajout = dynamic_cast<TCommandeAjout*>(commande)) FStock->Valeurs.append(ajout->Valeur);
  }

 protected:
  void SerialiserEntete(IFormatter* f, IPtr<IResultat>&) override { f->EcrireInteger(int32_t(FStock->Valeurs.size())); }
  void SerialiserDonnees(IFormatter* f, IPtr<IResultat>&) override {
    for (int32_t v : FStock->Valeurs) {
      f->EcrireInteger(v);
      if (FAncienne) f->EcrireInteger(0);
    }
  }
  void DeserialiserEntete(IFormatter* f, IPtr<IResultat>&) override {
    ExigerLu(f->LireInteger(FNombre));
    const int64_t taille = FAncienne ? 8 : 4;
    // The count is held against the bytes left before DeserialiserDonnees reserves room for it. In
    // the older layout 1000 values need 8000 bytes; the product is made in 64 bits so that a huge
    // count cannot wrap round.
    if (FNombre < 0 || int64_t(FNombre) * taille > LimitesFlux::OctetsRestants(f->GetFlux()))
      throw EReadError(QStringLiteral("Fichier invalide"));
  }
  void DeserialiserDonnees(IFormatter* f, IPtr<IResultat>&) override {
    // The values read replace what the stock held; they are not added to it.
    FStock->Valeurs.clear();
    FStock->Valeurs.reserve(FNombre);
    for (int32_t i = 0; i < FNombre; ++i) {
      int32_t v = 0;
      ExigerLu(f->LireInteger(v));
      if (FAncienne) {
        int32_t zero = 0;
        // The second number of the pair is read to move the stream on, and its value is not looked
        // at.
        ExigerLu(f->LireInteger(zero));
      }
      FStock->Valeurs.append(v);
    }
  }

 private:
  TStockEssai* FStock = nullptr;
  bool FAncienne = false;
  int32_t FNombre = 0;
};

class TPersonnalisationEssai : public TPersonnalisationNetBase {
 public:
  TPersonnalisationEssai()
      : TPersonnalisationNetBase(false,
                                 IPtr<IListeNetFormatterClass>(::Creer<EssaiFichierBase::TListeFormattersEssai>(
                                     &TClasseNetDatabaseFormatter::Instance())),
                                 QStringLiteral(".base")) {}
  IPtr<IBasePubliable> Instancier() override { return {}; }
  IPtr<IInterlocuteur> GetGestionProxies() override { return {}; }
  // The published base, or null.
  IBasePubliable* Publiee() {
    try {
      // An exception here means null to the tests. The pointer handed back holds no reference of
      // its own, so it serves for comparing, not for keeping.
      return GetBasePubliee().get();
    } catch (const Exception&) {
      return nullptr;
    }
  }
};

class TNetBaseEssai : public TNetBase {
 public:
  static constexpr const char* NomClasse = "TNetBaseEssai";
  TNetBaseEssai(TStockEssai* stock, IPersonnalisationNetBase* personnalisation, int32_t numero = 1,
                uint32_t options = 0, TypeVersion programme = TypeVersion({2, 1, 0, 4}, QStringLiteral("Essai")))
      : TNetBase(numero, nullptr, options, personnalisation, nullptr), Stock(stock), Programme(std::move(programme)) {}
  const char* ClassName() const override { return NomClasse; }

  TypeVersion GetVersionCourante() override { return Programme; }

  TStockEssai* Stock;
  TypeVersion Programme;
  // False: the version check of the base class decides alone.
  bool AccepteFichiers = true;
  QList<int> EtatsChanges;
  int NombreDechargements = 0;

 protected:
  void CreerNetDonnees() override {
    const bool ancienne = TypeVersion(GetVersion(), 2) < TypeVersion({2, 1});
    AjouterNetDonnee(::Creer<TDonneeStock>(static_cast<IInfosNetBase*>(this), Stock, ancienne));
  }
  int ControlerVersionFichier(IListeNetFormatterClass* liste, int32_t retourSonde, const TClasseNetFormatter* classe,
                              const TypeVersion& version, uint8_t code, QString& erreur) override {
    const int reponse = TNetBase::ControlerVersionFichier(liste, retourSonde, classe, version, code, erreur);
    // Turns an answer of 0 into 1 when the probe returned 1; the other answers of the base class,
    // such as a refusal of a later version, pass unchanged.
    return AccepteFichiers && reponse == 0 && retourSonde == 1 ? 1 : reponse;
  }
  // A bit set is noted as itself and a bit cleared as -bit - 1, so bit 3 gives 3 or -4. The extra
  // -1 keeps bit 0 apart: 0 when set, -1 when cleared.
  void SurChangementEtat(int bit, bool actif) override { EtatsChanges.append(actif ? bit : -bit - 1); }
  // Unloading empties the tables.
  void NotifierChargementBaseXi(int code) override {
    if (code == 3) {
      Stock->Valeurs.clear();
      ++NombreDechargements;
    }
  }
  TNetBase* CreerCopieSansFichier() override {
    // The copy works on the same stock as this base, so a change made through one is seen by the
    // other.
    auto* copie =
        ::Creer<TNetBaseEssai>(Stock, GetPersonnalisation(), GetNumero(), OptionNetBase::SansFichier, Programme);
    return copie;
  }
};

inline void EnregistrerEssaiNetBase() {
  EssaiFichierBase::EnregistrerEssaiFichierBase();
  // Taken after the file tests' own registration has returned, and held to the end of the function
  // while the datum is declared.
  TVerrouMetaInfo verrou;
  TDonneeStock::DeclarerMetaInfoClasse();
}

}  // namespace EssaiNetBase
