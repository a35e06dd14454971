/*
 * Sets up a small client/server base over a real file, so that tests can change groups and look at
 * what the file keeps. TBaseTransEssai is the entry point: it creates the tables, builds a
 * TNetBaseTransEssai over them, creates or opens the file, then sets the two marks. The network
 * base makes its data in CreerNetDonnees, with a parameter datum on request, and
 * TPersonnalisationTransEssai supplies the file object and the formatter list. The tables and the
 * personalisation have to outlive the network base, which the destructor of TBaseTransEssai sees
 * to.
 */
#pragma once
// The small vocabulary of the transaction and command tests and of their
// helper program: a base of tables with one table of groups
// (TBaseXiGroupesTrans), its net table that records commands
// (TNetXiGroupesTrans, datum "Groupes"), and the client/server network base
// over a file (TNetBaseTransEssai, extension ".base"), created, opened and
// closed by TBaseTransEssai.

#include <QDir>

#include "database/commandes/CommandesModification.h"
#include "database/commandes/NetXiTrans.h"
#include "database/format/FichierNetBase.h"
#include "database/parametresbase/NetParametresBase.h"
#include "database/publication/ParametresBase.h"
#include "database/tests/BaseFichierEssai.h"
#include "database/tests/TablesClientServeurEssai.h"
#include "database/transactions/NetBaseTrans.h"

namespace EssaiBaseTrans {

class TNetXiGroupesTrans : public TNetTableDe<TypeGroupeEssai, TNetXiTrans> {
 public:
  static constexpr const char* NomClasse = "TNetXiGroupesTrans";
  const char* ClassName() const override { return NomClasse; }
  TNetXiGroupesTrans(IInfosNetBase* base, TBaseXi* tables, TXiClientServeur_* table)
      : TNetTableDe(base, tables, table, QStringLiteral("Groupes"), nullptr, QList<uint8_t>{1, 0}) {
    Declarer();
  }

 protected:
  // The stored article has the same type as the one in the table, so a plain assignment copies it.
  // Here `e` is the source; in LireArticle it is the target.
  void EcrireArticle(const void* e, void* article, int32_t, IPtr<IResultat>&) override {
    *static_cast<TypeGroupeEssai*>(article) = *static_cast<const TypeGroupeEssai*>(e);
  }
  void LireArticle(const void* article, void* e, int32_t, uint32_t, IPtr<IResultat>&) override {
    *static_cast<TypeGroupeEssai*>(e) = *static_cast<const TypeGroupeEssai*>(article);
  }
};

class TBaseXiGroupesTrans : public TBaseXi {
 public:
  static constexpr const char* NomClasse = "TBaseXiGroupesTrans";
  const char* ClassName() const override { return NomClasse; }
  TXiGroupesEssai* Groupes = nullptr;

 protected:
  friend class TBaseXi;
  // The constructor is protected and TBaseXi a friend, so that instances come from TBaseXi::Creer,
  // which also has to run CreerTables. Groupes is null until then.
  TBaseXiGroupesTrans() = default;
  void CreerTables() override { Groupes = AjouterTable(std::make_unique<TXiGroupesEssai>()); }
};

class TPersonnalisationTransEssai : public TImplemente<TObjetInterfacable, IPersonnalisationNetBase> {
 public:
  TPersonnalisationTransEssai()
      : TImplemente(true),
        FListe(::Creer<EssaiFichierBase::TListeFormattersEssai>(&TClasseNetDatabaseFormatter::Instance())) {}
  IFichierNetBase* CreerFichier(TNetBase* base) override {
    // A new file object at each call, whereas GetListeFormatterClass below gives out the one list
    // built in the constructor.
    return ::Creer<TFichierNetBase>(static_cast<INetBaseFichier*>(base), nullptr, QStringLiteral(".base"));
  }
  IPtr<IInterface> CreerSessionTravail(TMulticastEventsManager*, TNetBase*, IControleBase*) override { return {}; }
  TListePatcheursNetBase GetPatcheurs(TNetBase*) override { return {}; }
  IPtr<IVerificateurNetBase> GetVerificateur(TNetBase*) override { return {}; }
  void ApresInstanciation(TNetBase*) override {}
  void ApresChargement(TNetBase*) override {}
  void AvantFermeture(TNetBase*) override {}
  void AvantDetachement(TNetBase*) override {}
  IPtr<IListeNetFormatterClass> GetListeFormatterClass() override { return FListe; }
  bool EstActif() override { return true; }

 private:
  IPtr<IListeNetFormatterClass> FListe;
};

class TNetBaseTransEssai : public TNetBaseTrans {
 public:
  static constexpr const char* NomClasse = "TNetBaseTransEssai";
  TNetBaseTransEssai(TBaseXiGroupesTrans* tables, IPersonnalisationNetBase* personnalisation)
      : TNetBaseTrans(0, tables, 0, personnalisation, &tables->Evenements()), Tables(tables) {}
  const char* ClassName() const override { return NomClasse; }
  TypeVersion GetVersionCourante() override { return TypeVersion({2, 1, 0, 4}, QStringLiteral("Essai")); }
  TBaseXiGroupesTrans* Tables;
  TNetXiGroupesTrans* Net = nullptr;
  // With the datum "PARAMBASE" and its set "Reglages", whose applied
  // commands go to Recus ("<Numero>:<parameter count>").
  bool AvecParametres = false;
  // Stays null unless AvecParametres was true when CreerNetDonnees ran.
  TNetDonneeParametresBase* Parametres = nullptr;
  TParametresBase Reglages{false};
  QStringList Recus;
  int Sessions = 0;

  bool ActiverSession() override {
    ++Sessions;
    return TNetBaseTrans::ActiverSession();
  }
  // Null for a base without the parameter datum, so a test that uses it has to ask for
  // `avecParametres`.
  TNetParametresBase* NetReglages() const {
    return Parametres ? Parametres->Dictionnaire().GetParametre(QStringLiteral("Reglages")) : nullptr;
  }

 protected:
  void CreerNetDonnees() override {
    Net = ::Creer<TNetXiGroupesTrans>(static_cast<IInfosNetBase*>(this), Tables, Tables->Groupes);
    AjouterNetDonnee(Net);
    // The flag is read here and nowhere else; setting it after the data have been created has no
    // effect.
    if (!AvecParametres) return;
    Parametres = ::Creer<TNetDonneeParametresBase>(static_cast<IInfosNetBase*>(this));
    auto* reglages = ::Creer<TNetParametresBase>(QStringLiteral("Reglages"), this, &Reglages);
    // The receiver is in place before the set enters the dictionary. It records in the base
    // itself: number 3 with two parameters adds "3:2" to Recus.
    reglages->SetRecepteur([this](int32_t numero, const TDictionnaireParametres& parametres) {
      Recus << QStringLiteral("%1:%2").arg(numero).arg(parametres.size());
    });
    Parametres->Dictionnaire().AjouterNetParametresBase(reglages);
    AjouterNetDonnee(Parametres, false);
  }
  int ControlerVersionFichier(IListeNetFormatterClass* liste, int32_t retourSonde, const TClasseNetFormatter* classe,
                              const TypeVersion& version, uint8_t code, QString& erreur) override {
    const int reponse = TNetBase::ControlerVersionFichier(liste, retourSonde, classe, version, code, erreur);
    // Changes a single case: when the parent answers 0 and the probe returned 1, the answer
    // becomes 1. A parent answer of 0 with a probe result of 0 stays 0, and any answer other than
    // 0 passes through whatever the probe said.
    return reponse == 0 && retourSonde == 1 ? 1 : reponse;
  }
};

inline void EnregistrerEssaiBaseTrans() {
  EssaiFichierBase::EnregistrerEssaiFichierBase();
  DeclarerCommandesModification();
}

// A base of groups over a file: created (with `noms`) or opened, marks set
// so that changes are recorded.
struct TBaseTransEssai {
  explicit TBaseTransEssai(const QString& chemin, const QStringList& noms = {}, bool creer = true,
                           bool avecParametres = false) {
    Tables = TBaseXi::Creer<TBaseXiGroupesTrans>();
    Base = ::Creer<TNetBaseTransEssai>(Tables.get(), Personnalisation.get());
    // Set between the construction and the creation or opening, in time for CreerNetDonnees.
    Base->AvecParametres = avecParametres;
    IPtr<IResultat> erreur;
    if (creer)
      Base->CreerNouvelleBase(
          chemin, {},
          [&](TNetBase*) {
            // The first groups are created inside the callback, before the marks are set below.
            // When a file is opened instead, `noms` is not used.
            for (const QString& nom : noms) {
              TypeGroupeEssai g = GroupeEssai(nom);
              Tables->Groupes->Creer(g);
            }
          },
          nullptr, 0, 0, nullptr, erreur);
    else Base->Ouvrir(chemin, {}, nullptr, 0, 0, nullptr, erreur);
    Base->SetMarque(true);
    Base->SetMarqueModification(true);
  }
  ~TBaseTransEssai() {
    // An exception that left a destructor would end the program, so a failed close is swallowed
    // and the base is still released.
    try {
      Base->FermerAvecParametres(false, 0, 0, nullptr);
    } catch (...) {}
    // Released in the body because the members are destroyed after it: Tables and Personnalisation
    // are still alive at this point.
    Base->Liberer();
  }
  TBaseTransEssai(const TBaseTransEssai&) = delete;
  TBaseTransEssai& operator=(const TBaseTransEssai&) = delete;

  QStringList Noms() const {
    QStringList noms;
    // One "number:name" text per group, for example "1:g1", in the order in which the table lists
    // its numbers.
    for (uint32_t n : Tables->Groupes->ListeNumerosArticles())
      noms << QStringLiteral("%1:%2").arg(Tables->Groupes->Ref(n).ident).arg(Tables->Groupes->Ref(n).Nom);
    return noms;
  }
  // The first match in list order, or 0 when no group has that name.
  uint32_t NumeroDe(const QString& nom) const {
    for (uint32_t n : Tables->Groupes->ListeNumerosArticles())
      if (Tables->Groupes->Ref(n).Nom == nom) return n;
    return 0;
  }
  void Renommer(const QString& ancien, const QString& nouveau) {
    // Works on a copy of the whole article, so the other fields keep their values. `ancien` has to
    // exist, since an unknown name would pass the number 0 on to the table.
    TypeGroupeEssai g = Tables->Groupes->Lire(NumeroDe(ancien));
    g.Nom = nouveau;
    Tables->Groupes->ModifierVerifie(NumeroDe(ancien), g);
  }

  // Initialised before the constructor body, which hands it to the network base.
  IPtr<IPersonnalisationNetBase> Personnalisation{::Creer<TPersonnalisationTransEssai>()};
  std::unique_ptr<TBaseXiGroupesTrans> Tables;
  TNetBaseTransEssai* Base = nullptr;
};

}  // namespace EssaiBaseTrans
