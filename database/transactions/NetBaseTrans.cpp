/*
 * Keeps the stack of open transactions of a network base and carries its modification commands to
 * the file. FCourante points at the innermost transaction, and the others are reached through
 * their parents. AjouterCommande hands a command to that transaction, or straight to
 * CommitCommandes when none is open; the outermost transaction passes on what it gathered when it
 * commits. CommitCommandes takes over the commands it is given, so a caller must not use them
 * afterwards. Closing the base, or destroying it, first unwinds the stack.
 */
#include "database/transactions/NetBaseTrans.h"

#include <QStringList>
#include <exception>

#include "database/commandes/CommandesModification.h"
#include "database/exceptions/ExceptionsNetBase.h"
#include "database/parametresbase/NetParametresBase.h"
#include "foundation/dates/Format.h"
#include "foundation/journal/JournalEvenements.h"
#include "foundation/noyau/ChainesRessource.h"
#include "foundation/noyau/DictionnaireExtensions.h"
#include "serialisation/servicesapplication/ModeCommit.h"

RESOURCESTRING(NetBaseTrans_RS_ErreurEcriture, "Erreur écriture article mode client/serveur");
RESOURCESTRING(NetBaseTrans_RS_TransactionOuverte, "Transaction restée ouverte à la fermeture de la base");
RESOURCESTRING(NetBaseTrans_RS_TransactionOuverteDetail, "%s : transaction de niveau %d annulée");

namespace {

// Emptying the list matters as much as freeing: callers up the stack free the same list again
// after an exception, and must find nothing left in it.
void LibererCommandesNetBase(QList<TCommandeModification*>& commandes) {
  for (TCommandeModification* c : commandes) c->Liberer();
  commandes.clear();
}

// `cause`, when given, is the detail of the result: what the system said.
[[noreturn]] void LeverArretServeur(const QString& texte, const QString& cause = QString()) {
  IPtr<IErreur> erreur = NouvelleErreur(texte);
  if (!cause.isEmpty()) erreur->AjouterResultat(NouvelleErreur(cause).get());
  throw EExceptionArretServeurNecessaire(IPtr<IResultat>(erreur.get()));
}

// The message of a failed write and of its result's details.
QString CauseEcriture(const std::exception_ptr& echec) {
  // Rethrown only to sort it by type. A result "write failed" with the detail "disk full" gives
  // "write failed : disk full"; empty texts are dropped, and an exception of a foreign type gives
  // an empty string, for which LeverArretServeur adds no detail.
  try {
    std::rethrow_exception(echec);
  } catch (EResultat& e) {
    QStringList textes;
    if (IPtr<IResultat> resultat = e.GetResultat()) {
      textes << resultat->GetMessage();
      for (const IPtr<IResultat>& detail : resultat->GetTousLesResultats()) textes << detail->GetMessage();
    }
    textes.removeAll(QString());
    return textes.isEmpty() ? e.Message() : textes.join(QStringLiteral(" : "));
  } catch (const Exception& e) {
    return e.Message();
  } catch (...) {}
  return QString();
}

}  // namespace

TNetBaseTrans::TNetBaseTrans(int32_t numero, TBaseXi* baseXi, uint32_t options,
                             IPersonnalisationNetBase* personnalisation, TMulticastEventsManager* evenements)
    : TImplemente(numero, baseXi, options, personnalisation, evenements) {
  if (baseXi && !(options & OptionNetBase::SansFichier)) TSetupBaseXi::SetControleurTransaction(*baseXi, this);
}

TNetBaseTrans::~TNetBaseTrans() {
  // Must come first: a transaction that ends calls back into this object to restore its parent and
  // to raise its event.
  AnnulerTransactionsOuvertes();
  if (GetBaseXi()) TSetupBaseXi::SetControleurTransaction(*GetBaseXi(), nullptr);
}

IPtr<ITransactionBase> TNetBaseTrans::DebuterTransaction(bool simulation) {
  IPtr<ITransactionBase> transaction(::Creer<TNetTransaction>(this, simulation, GetBaseXi()));
  // The parameters live outside the tables, so the table rollback does not cover them; this
  // attaches their own undo to the transaction, which owns it.
  if (auto* parametres = dynamic_cast<TNetDonneeParametresBase*>(GetNetDonneeParNom(NomDonneeParametresBase)))
    transaction->AjouterInfos(new TInfosRollbackParametresBase(&parametres->Dictionnaire()));
  return transaction;
}

IPtr<ITransactionBase> TNetBaseTrans::GetTransactionCourante() { return IPtr<ITransactionBase>(FCourante); }

void TNetBaseTrans::SetTransactionCourante(ITransactionBase* transaction) {
  IPtr<ITransactionNetBase> net = QueryInterfacePtr<ITransactionNetBase>(transaction);
  // The pointer holds no reference. It stays valid because a transaction destroyed while open
  // takes itself off the stack in its destructor.
  FCourante = net.get();
}

bool TNetBaseTrans::EnModification() { return TNetBase::EnModification() || (FCourante && FCourante->EstSimulation()); }

TMulticastEventsManager* TNetBaseTrans::GetGestionnaireEvenements() {
  return GetBaseXi() ? &GetBaseXi()->Evenements() : &Evenements();
}

bool TNetBaseTrans::PeutEnregistrerCommandes() {
  if (EnModification()) return false;
  // Without a commit mode service, recording is allowed; only a service that answers false forbids
  // it.
  if (IPtr<IModeCommit> mode = GetService<IModeCommit>())
    if (!mode->GetModeCommit()) return false;
  if (AEtat(EtatNetBase::LectureEnCours) || (GetOptions() & OptionNetBase::SansCommandes)) return false;
  return EstChargee();
}

void TNetBaseTrans::AjouterCommande(TCommandeModification* commande, bool immediat) {
  if (!commande) return;
  // Inside a transaction `immediat` is lost: the outermost commit writes with `immediat` false, so
  // there the modification mark alone decides whether the commands reach the file.
  if (FCourante) {
    QList<TCommandeModification*> liste{commande};
    FCourante->AjouterCommandes(liste);
    return;
  }
  QList<TCommandeModification*> liste{commande};
  CommitCommandes(liste, true, immediat);
}

// Two flags decide the outcome. With the mark set, commands are written and notified; with
// `immediat` alone they are written but not notified; with neither they are freed unwritten, and
// the call still returns normally.
void TNetBaseTrans::CommitCommandes(QList<TCommandeModification*>& commandes, bool reessayer, bool immediat) {
  if (commandes.isEmpty()) return;
  const bool marque = GetMarqueModification();
  if (!marque && !immediat) {
    LibererCommandesNetBase(commandes);
    return;
  }
  const bool liberer = immediat && !marque;
  try {
    IPtr<IResultat> erreur;
    GetFichier()->EcrireCommandes(commandes, erreur);
  } catch (EExceptionEcritureCommande&) {
    // This kind of failure gets no second try: the file is not reopened and the server has to
    // stop.
    LibererCommandesNetBase(commandes);
    LeverArretServeur(QStringLiteral("EExceptionEcritureCommande"));
  } catch (EExceptionEcritureFichier& e) {
    const QString texteResultat = e.GetResultat() ? e.GetResultat()->GetMessage() : QString();
    if (IPtr<IJournauxEvenements> journal = GetJournauxEvenements())
      journal->Ecrire(QStringLiteral("Base"), PrioriteJournal::Anomalie(),
                      texteResultat.isEmpty() ? ChargerChaine(NetBaseTrans_RS_ErreurEcriture) : texteResultat,
                      ChargerChaine(NetBaseTrans_RS_ErreurEcriture), 1);
    // False only in the nested call made below after reopening. Its exception lands in the catch
    // of the outer call, which turns it into the server stop, so there is at most one retry.
    if (!reessayer) {
      LibererCommandesNetBase(commandes);
      throw;
    }
    try {
      GetFichier()->Fermer();
      IPtr<IResultat> erreurOuverture;
      GetFichier()->Ouvrir(GetModeOuverture(), false, erreurOuverture);
      // Opening can also report its failure in the result without throwing; it is thrown here so
      // that both kinds end in the same catch.
      if (erreurOuverture && erreurOuverture->EstErreur()) throw EExceptionEcritureFichier(erreurOuverture);
      CommitCommandes(commandes, false, immediat);
    } catch (...) {
      const QString cause = CauseEcriture(std::current_exception());
      LibererCommandesNetBase(commandes);
      LeverArretServeur(QStringLiteral("TentativeReconnexion en échec"), cause);
    }
    // The nested call has already notified and freed the commands; going on would call the
    // notifier a second time, with an empty list.
    return;
  } catch (...) {
    LibererCommandesNetBase(commandes);
    LeverArretServeur(QStringLiteral("Exception inattendue sur CommitCommandes"));
  }
  if (liberer || !FNotificateur) {
    LibererCommandesNetBase(commandes);
    return;
  }
  FNotificateur(commandes);
  LibererCommandesNetBase(commandes);
}

void TNetBaseTrans::NotifierModification(const QString& nomParametres, int32_t numero, bool immediat,
                                         const ICustomParametres& parametres) {
  if (!GetMarque() || !PeutEnregistrerCommandes()) return;
  // Same test as in CommitCommandes, made early so that no command is built just to be freed.
  if (!GetMarqueModification() && !immediat) return;
  TCustomNetDonnee* donnee = GetNetDonneeParNom(NomDonneeParametresBase);
  if (!donnee) return;
  AjouterCommande(::Creer<TCommandeModificationParametreBase>(static_cast<INetDonneeCommandes*>(donnee), parametres,
                                                              numero, nomParametres),
                  immediat);
}

void TNetBaseTrans::AnnulerTransactionsOuvertes() {
  // Unwinds from the innermost transaction outwards, with one journal entry for each: two nested
  // transactions left open give two entries. Failures of a rollback are swallowed so that the
  // outer ones still get their turn.
  while (FCourante) {
    IPtr<ITransactionBase> courante(FCourante);
    if (IPtr<IJournauxEvenements> journal = GetJournauxEvenements())
      journal->Ecrire(QStringLiteral("Base"), PrioriteJournal::Anomalie(),
                      ChargerChaine(NetBaseTrans_RS_TransactionOuverte),
                      Format(ChargerChaine(NetBaseTrans_RS_TransactionOuverteDetail),
                             {GetNomFichier(), int64_t(courante->Niveau())}),
                      1);
    try {
      courante->Rollback();
    } catch (...) {}
    // A transaction that could not end leaves the stack anyway.
    if (FCourante == courante.get()) {
      // Without this step a rollback that throws before leaving the stack would keep FCourante
      // unchanged, and the loop would never end.
      IPtr<ITransactionBase> parente = courante->GetTransactionParente();
      SetTransactionCourante(parente.get());
    }
  }
}

void TNetBaseTrans::Fermer() {
  // Rolled back before the base closes, while the tables and the parameters that the rollback
  // restores are still in place.
  AnnulerTransactionsOuvertes();
  TNetBase::Fermer();
}

void TNetBaseTrans::FermerAvecParametres(bool enregistrerParametres, uint8_t genre, uint32_t numero,
                                         IProgression* indicateur) {
  AnnulerTransactionsOuvertes();
  if (GetBaseXi()) GetBaseXi()->Publisher().ViderAbonnes();
  TNetBase::FermerAvecParametres(enregistrerParametres, genre, numero, indicateur);
}

void TNetBaseTrans::SetBaseXi(TBaseXi* baseXi) {
  // A base without a file does not become the controller of its tables, here as in the
  // constructor.
  if (GetOptions() & OptionNetBase::SansFichier) {
    TNetBase::SetBaseXi(baseXi);
    return;
  }
  // The old tables are detached before the switch, since afterwards GetBaseXi no longer returns
  // them.
  if (GetBaseXi() && GetBaseXi() != baseXi) TSetupBaseXi::SetControleurTransaction(*GetBaseXi(), nullptr);
  TNetBase::SetBaseXi(baseXi);
  if (baseXi) TSetupBaseXi::SetControleurTransaction(*baseXi, this);
}
