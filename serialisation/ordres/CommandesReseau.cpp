/*
 * Implements the base network command, a composite that runs several commands as one, and an order
 * that carries an exception to be raised where it is processed. The composite sends its
 * sub-commands as a count followed by the objects, and runs them in order inside a transaction
 * when a factory service is present. The exception order uses the same exception field for its
 * request and its response, and both processing methods end in Relancer.
 */
#include "serialisation/ordres/CommandesReseau.h"

#include "foundation/dates/Format.h"
#include "foundation/noyau/DictionnaireExtensions.h"
#include "serialisation/formatters/TextesSerialisation.h"
#include "serialisation/ordres/TextesOrdres.h"

TCommandeReseau::TCommandeReseau(TLiberationAuto liberation) : TSerializableDerive(liberation) {
  SetReponseToujours(false);
}

TCommandeReseau::TCommandeReseau(IInterlocuteur* interlocuteur) : TCommandeReseau(TLiberationAuto{}) {
  SetInterlocuteur(interlocuteur);
}

// --- TCommandeReseauComposee ---------------------------------------------------

TCommandeReseauComposee::TCommandeReseauComposee(TLiberationAuto liberation) : TSerializableDerive(liberation) {}

TCommandeReseauComposee::TCommandeReseauComposee(bool reponseToujours, IInterlocuteur* interlocuteur) {
  SetInterlocuteur(interlocuteur);
  // Has to come after the base constructor, which has already set this to false.
  SetReponseToujours(reponseToujours);
}

TCommandeReseauComposee::TCommandeReseauComposee(IInterlocuteur* interlocuteur)
    : TCommandeReseauComposee(false, interlocuteur) {}

// Returns the zero-based position of the command, 0 for the first one added.
int32_t TCommandeReseauComposee::Ajouter(TCommandeReseau* commande) {
  FCommandes.emplace_back(commande);
  return int32_t(FCommandes.size()) - 1;
}

// Runs the sub-commands in the order they were added. An error result does not stop the loop or
// cancel the transaction; only an exception does. If the second of three commands returns an
// error, the third still runs, the transaction is validated and the answer holds that one error.
void TCommandeReseauComposee::Traiter(IPtr<IResultat>& resultat) {
  resultat = nullptr;
  IPtr<ITransactionCommandes> transaction;
  // The service is optional: without it the commands run with no transaction, and the tests on
  // transaction below skip its calls.
  if (IPtr<IFabriqueTransactionCommandes> fabrique = GetService<IFabriqueTransactionCommandes>())
    transaction = fabrique->DebuterTransactionCommandes();
  IPtr<IErreur> erreur;
  try {
    for (const auto& commande : FCommandes) {
      IPtr<IResultat> r;
      commande->Executer(TComportementLocal::Classe(), 0, r);
      if (r && r->EstErreur()) {
        // Created at the first error, so that a run without errors answers null. Results that are
        // not errors are dropped.
        if (!erreur) erreur = NouvelleErreur(QString());
        erreur->AjouterResultat(r.get());
      }
    }
  } catch (...) {
    // Cancels, then lets the same exception go on to the caller; the remaining commands are not
    // run.
    if (transaction) transaction->Annuler();
    throw;
  }
  // Outside the try block, so an exception from Valider does not lead to Annuler.
  if (transaction) transaction->Valider();
  if (erreur) resultat = IPtr<IResultat>(erreur.get());
}

void TCommandeReseauComposee::SerialiserRequete(IFormatter* formatter, TypeClasseFormatSerialisation format) {
  TCommandeReseau::SerialiserRequete(formatter, format);
  // The count goes first because the reader needs it to check the length and to know when to stop.
  formatter->EcrireInteger(int32_t(FCommandes.size()));
  for (const auto& commande : FCommandes) formatter->EcrireObjetClasse(commande->AsInterface(), format);
}

void TCommandeReseauComposee::DeserialiserRequete(IFormatter* formatter, TypeClasseFormatSerialisation format) {
  TCommandeReseau::DeserialiserRequete(formatter, format);
  FCommandes.clear();
  int32_t nombre = 0;
  formatter->LireInteger(nombre);
  // Each sub-command takes at least the 4 bytes of its class name's length.
  if (nombre < 0 || int64_t(nombre) * 4 > LimitesFlux::OctetsRestants(formatter->GetFlux()))
    throw EReadError(Format(ChargerChaine(Formatter_RS_LongueurIncorrecte_D), {nombre}));
  FCommandes.reserve(std::size_t(nombre));
  for (int32_t i = 0; i < nombre; ++i) {
    IInterface* lu = formatter->LireObjetClasse(format, TCommandeReseau::ClasseStatique());
    // The cast gives null for an absent object as well as for one of another class, and both raise
    // EReadError. The sub-commands read before it stay in FCommandes.
    auto* commande = dynamic_cast<TCommandeReseau*>(lu);
    if (!commande) throw EReadError(ChargerChaine(CommandeReseau_RS_SousCommandeVide));
    FCommandes.emplace_back(commande);
  }
}

// --- TOrdreDeclencherException ---------------------------------------------------

TOrdreDeclencherException::TOrdreDeclencherException(IInterlocuteur* interlocuteur, const Exception& exception)
    : TSerializableDerive(TLiberationAuto{}) {
  SetInterlocuteur(interlocuteur);
  // An exception that can be serialised is cloned, since the order outlives the reference it was
  // given. Any other kind is reduced to its message in a new EExceptionSerialisable.
  if (const auto* serialisable = dynamic_cast<const EExceptionSerialisable*>(&exception)) {
    std::unique_ptr<Exception> copie = serialisable->Cloner();
    // Cloner returns the pointer as a plain Exception, so ownership is released and taken back
    // under the type of the field.
    FException.reset(static_cast<EExceptionSerialisable*>(copie.release()));
  } else {
    FException = std::make_unique<EExceptionSerialisable>(exception.Message());
  }
}

void TOrdreDeclencherException::SerialiserRequete(IFormatter* formatter, TypeClasseFormatSerialisation format) {
  TCommandeReseau::SerialiserRequete(formatter, format);
  // The request is the inherited part followed by exactly what a response contains;
  // DeserialiserRequete reads them in the same order.
  SerialiserReponse(formatter, format);
}

void TOrdreDeclencherException::DeserialiserRequete(IFormatter* formatter, TypeClasseFormatSerialisation format) {
  TCommandeReseau::DeserialiserRequete(formatter, format);
  DeserialiserReponse(formatter, format);
}

void TOrdreDeclencherException::SerialiserReponse(IFormatter* formatter, TypeClasseFormatSerialisation format) {
  // An order without an exception writes a null object.
  formatter->EcrireObjet(FException ? FException->AsInterface() : nullptr, format);
}

void TOrdreDeclencherException::DeserialiserReponse(IFormatter* formatter, TypeClasseFormatSerialisation format) {
  FException = LireException(formatter, format);
}

void TOrdreDeclencherException::Traiter(IPtr<IResultat>& resultat) {
  // Cleared before the exception leaves, so the caller's result is null in both cases; without an
  // exception the method simply returns.
  resultat = nullptr;
  if (FException) FException->Relancer();
}

// A response is processed like a request, so the exception is also raised on the side that
// receives the answer.
void TOrdreDeclencherException::TraiterReponse(IPtr<IResultat>& resultat) { Traiter(resultat); }
