/*
 * Ties each named set of base parameters to its base, applies recorded commands to it and brings
 * it back when a transaction is rolled back. Before a change, AvantModification walks the open
 * transactions and asks the rollback infos found there for a copy; EnregistrerModification then
 * hands the change to the base. Rollback finds each copied set by name in the dictionary and has
 * it read its copy. For a command, AppliquerCommande looks the set up in the same way and calls
 * its receiver.
 */
#include "database/parametresbase/NetParametresBase.h"

#include <QBuffer>

#include "database/basereseau/NetBase.h"
#include "database/commandes/CommandesModification.h"
#include "foundation/dates/Format.h"
#include "foundation/noyau/ChainesRessource.h"
#include "serialisation/objets/ExceptionsNet.h"

RESOURCESTRING(NetParametresBase_RS_NomIncorrect, "Nom de paramètres de base incorrect (décalage ?)");
RESOURCESTRING(NetParametresBase_RS_Doublon, "Paramètres de base en double : %s");

// --- One set -----------------------------------------------------------------------

TNetParametresBase::TNetParametresBase(QString nom, TNetBase* base, TParametresBase* parametres)
    : TImplemente(true), FNom(std::move(nom)), FBase(base), FParametres(parametres) {}

void TNetParametresBase::Lire(IFormatter* formatter) {
  QString nom;
  ExigerLu(formatter->LireString(nom));
  // The name serves as a check of the position in the stream: if it differs by more than case,
  // what was read does not belong to this set.
  if (nom.compare(FNom, Qt::CaseInsensitive) != 0)
    throw EExceptionLectureFichier(
        IPtr<IResultat>(NouvelleErreur(ChargerChaine(NetParametresBase_RS_NomIncorrect)).get()));
}

void TNetParametresBase::Ecrire(IFormatter* formatter) { ExigerEcrit(formatter->EcrireString(FNom)); }

void TNetParametresBase::AvantModification() {
  // A copy is of use only to a rollback, so none is made without a base or outside a transaction.
  if (!FBase || !FBase->EnTransaction()) return;
  IPtr<IBaseTrans> controleur = QueryInterfacePtr<IBaseTrans>(static_cast<IBaseDeDonnees*>(FBase));
  if (!controleur) return;
  // Goes from the current transaction out through its parents, because a rollback of an outer one
  // must also find the state from before this change. A transaction without these infos is passed
  // over.
  for (IPtr<ITransactionBase> t = controleur->GetTransactionCourante(); t; t = t->GetTransactionParente())
    if (auto* infos =
            dynamic_cast<TInfosRollbackParametresBase*>(t->GetInfos(TInfosRollbackParametresBase::NomInfos())))
      infos->AddBackupSiNecessaire(this);
}

void TNetParametresBase::EnregistrerModification(int32_t numero, bool immediat, const ICustomParametres& parametres) {
  if (!FBase) return;
  if (IPtr<IGestionNetModifParametreBase> gestion =
          QueryInterfacePtr<IGestionNetModifParametreBase>(static_cast<IBaseDeDonnees*>(FBase)))
    gestion->NotifierModification(FNom, numero, immediat, parametres);
}

bool TNetParametresBase::ModificationAutorisee() {
  if (!FBase) return true;
  if (FBase->GetMarqueModification()) return false;
  // The session is activated only once the base is loaded; before that, the change is allowed
  // without it.
  if (FBase->EstChargee()) FBase->ActiverSession();
  return true;
}

int32_t TNetParametresBase::GetNumeroBase() { return FBase ? FBase->GetNumero() : 0; }
QString TNetParametresBase::GetNomFichier() { return FBase ? FBase->GetNomFichier() : QString(); }
bool TNetParametresBase::EstChargee() { return FBase && FBase->EstChargee(); }

// --- The sets of a base -------------------------------------------------------------

void TDictionnaireNetParametresBase::AjouterNetParametresBase(TNetParametresBase* parametres) {
  if (!parametres) return;
  // Takes the reference before the test for a duplicate, so that the set is released when the test
  // throws.
  IPtr<IPersistanceParametresBase> garde(parametres);
  if (FParametres.contains(parametres->Nom()))
    throw Exception(Format(ChargerChaine(NetParametresBase_RS_Doublon), {parametres->Nom()}));
  // The list keeps the set alive, while the hash holds bare pointers for the lookup. That lookup
  // respects case, unlike the comparison in Lire.
  FReferences.append(garde);
  FParametres.insert(parametres->Nom(), parametres);
}

TNetParametresBase* TDictionnaireNetParametresBase::GetParametre(const QString& nom) const {
  return FParametres.value(nom, nullptr);
}

// --- Copies for a rollback ----------------------------------------------------------

struct TInfosRollbackParametresBase::TCopie {
  // Declared before Formatter and so destroyed after it, since the formatter works on this buffer.
  QBuffer Memoire;
  TObjetPossede<TBinaryFormatter> Formatter;
  TCopie() {
    Memoire.open(QIODevice::ReadWrite);
    Formatter = CreerPossede<TBinaryFormatter>(TEncodage::UTF8().get(), true, &Memoire, false);
  }
};

const QString& TInfosRollbackParametresBase::NomInfos() {
  static const QString nom = QStringLiteral("INFOSTRANSPARAMBASE");
  return nom;
}

TInfosRollbackParametresBase::TInfosRollbackParametresBase(TDictionnaireNetParametresBase* parametres)
    : TInfosTransactionSupplementaire(NomInfos()), FParametres(parametres) {}

TInfosRollbackParametresBase::~TInfosRollbackParametresBase() = default;

void TInfosRollbackParametresBase::AddBackupSiNecessaire(TNetParametresBase* parametres) {
  if (!parametres) return;
  // A later call leaves the first copy alone, as that one holds the state to go back to.
  for (const auto& copie : FCopies)
    if (copie.first == parametres->Nom()) return;
  auto copie = std::make_unique<TCopie>();
  try {
    parametres->Ecrire(copie->Formatter.get());
  } catch (const Exception&) {
    return;
  }
  // The copy joins the list only after a complete write, so Rollback is not given a partial one.
  FCopies.emplace_back(parametres->Nom(), std::move(copie));
}

IFormatter* TInfosRollbackParametresBase::Copie(const QString& nom) {
  for (auto& copie : FCopies)
    if (copie.first == nom) {
      // Writing left the position at the end of the buffer; the caller reads from byte 0.
      copie.second->Memoire.seek(0);
      return copie.second->Formatter.get();
    }
  return nullptr;
}

void TInfosRollbackParametresBase::Rollback() {
  for (auto& copie : FCopies) {
    TNetParametresBase* parametres = FParametres ? FParametres->GetParametre(copie.first) : nullptr;
    // A set the dictionary does not hold is skipped, and the other copies are still restored.
    if (!parametres) continue;
    copie.second->Memoire.seek(0);
    parametres->Lire(copie.second->Formatter.get());
  }
}

// --- The datum ----------------------------------------------------------------------

TNetDonneeParametresBase::TNetDonneeParametresBase(IInfosNetBase* base)
    : TSerialisableDerive(base, NomDonneeParametresBase, QList<uint8_t>{1, 0}) {}

void TNetDonneeParametresBase::AppliquerCommande(TCommandeModification* commande, IPtr<IResultat>& resultat) {
  // Cleared first, so that a command of another kind is ignored without an error.
  resultat = nullptr;
  auto* mp = dynamic_cast<TCommandeModificationParametreBase*>(commande);
  if (!mp) return;
  TNetParametresBase* parametres = FDictionnaire.GetParametre(mp->NomParametres());
  if (parametres && parametres->Recepteur()) parametres->Recepteur()(mp->Numero(), mp->Dictionnaire());
}
