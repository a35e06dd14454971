/*
 * Carries orders from an interlocutor to the wire and back. TInterlocuteurReseau checks the
 * connection and passes the order to its communicating object; TCommuniquantOrdres writes it into
 * a frame. A synchronous send publishes its local wait in FAttente and runs a nested loop, during
 * which RecevoirTrame stores the answer in FReponse and ends the wait. The same RecevoirTrame also
 * runs the peer's requests, including while a wait is in progress.
 */
#include "serialisation/ordres/InterlocuteurReseau.h"

#include "serialisation/ordres/ProxiesServices.h"
#include "serialisation/ordres/TextesOrdres.h"

// --- Interlocutors -------------------------------------------------------------

TInterlocuteurReseau::TInterlocuteurReseau(int32_t identifiant, uint8_t genre, TypeClasseComportement donnees)
    : TImplemente(identifiant, donnees), FGenre(genre) {}

bool TInterlocuteurReseau::Connecte() { return FCommuniquant && FCommuniquant->EstConnecte(); }

void TInterlocuteurReseau::EnvoyerOrdreSynchrone(TOrdreReseau* ordre, uint32_t canal, IPtr<IResultat>& resultat) {
  if (!Connecte()) {
    // A closed connection is reported through the result, not raised, so callers have to look at
    // it.
    resultat = NouvelleErreur(ChargerChaine(InterlocuteurReseau_RS_ConnexionClose));
    return;
  }
  FCommuniquant->EnvoyerOrdreSynchrone(FGenre, Destinataires(canal), resultat, canal, ordre);
}

void TInterlocuteurReseau::EnvoyerOrdreAsynchrone(TOrdreReseau* ordre, uint32_t canal, IPtr<IResultat>& resultat) {
  if (!Connecte()) {
    resultat = NouvelleErreur(ChargerChaine(InterlocuteurReseau_RS_ConnexionClose));
    return;
  }
  FCommuniquant->EnvoyerOrdreAsynchrone(FGenre, Destinataires(canal), resultat, canal, ordre);
}

TInterlocuteurClient::TInterlocuteurClient(int32_t identifiant, uint8_t genre, ICommuniquantReseau* communiquant)
    : TInterlocuteurReseau(identifiant, genre, TComportementAsynchrone::Classe()) {
  SetCommuniquant(communiquant);
}

TInterlocuteurDiffusionTCP::TInterlocuteurDiffusionTCP(int32_t identifiant, uint8_t genre,
                                                       ICommuniquantReseau* communiquant,
                                                       std::unique_ptr<TListeProxiesServicesInvocables> listeServeur)
    : TInterlocuteurClient(identifiant, genre, communiquant) {
  SetListeProxiesDefaut(std::move(listeServeur));
}

int32_t TInterlocuteurDiffusionTCP::Destinataires(uint32_t canal) {
  // The tests run in order of priority: 0x60 gives 0 because 0x20 wins, and 0xC0 gives 1 because
  // 0x40 comes before 0x80.
  if (canal & 0x20) return 0;
  if (canal & 0x40) return 1;
  if (canal & 0x80) return 6;
  return 0;
}

// --- TCommuniquantOrdres -------------------------------------------------------

namespace {
// Shared by all connections: while one waits, a synchronous send on another is refused too.
bool EnvoiSynchroneEnCours = false;
}

TCommuniquantOrdres::TCommuniquantOrdres() : TImplemente(true) {}

TCommuniquantOrdres::~TCommuniquantOrdres() = default;

void TCommuniquantOrdres::EnvoyerOrdreSynchrone(uint8_t, int32_t destinataires, IPtr<IResultat>& resultat, uint32_t,
                                                TOrdreReseau* ordre) {
  resultat = nullptr;
  if (EnvoiSynchroneEnCours) throw Exception(ChargerChaine(InterlocuteurReseau_RS_Reentrance));
  // Keeps this object alive if the last outside reference goes away during the nested loop.
  IPtr<ICommuniquantReseau> garde(this);
  IInterface* contexte = FRecepteur ? FRecepteur->GetInterfaceAssociee().get() : nullptr;
  // Written before any wait state is set, so a failure here leaves nothing to undo.
  const QByteArray requete = EcrireRequeteOrdre(ordre, contexte);
  TAttenteImbriquee attente;
  EnvoiSynchroneEnCours = true;
  // In place before the frame leaves, so that an answer arriving from then on finds the wait.
  FAttente = &attente;
  FReponse.clear();
  TAttenteImbriquee::TFin fin = TAttenteImbriquee::TFin::PerteConnexion;
  try {
    EnvoyerTrame(CM_ENVOYER_OrdreReseau, uint32_t(destinataires), requete);
    if (ordre->ReponseAttendue()) fin = attente.Attendre(FDelaiMaxReponseMs, FSurAttenteLongue);
  } catch (...) {
    // The wait is a local of this call: a pointer left behind would dangle, and a flag left set
    // would block every later synchronous send.
    FAttente = nullptr;
    EnvoiSynchroneEnCours = false;
    throw;
  }
  FAttente = nullptr;
  // Cleared before the answer is read, since reading it may raise the peer's exception.
  EnvoiSynchroneEnCours = false;
  if (!ordre->ReponseAttendue()) return;
  if (fin != TAttenteImbriquee::TFin::Terminee) throw Exception(ChargerChaine(InterlocuteurReseau_RS_PerteConnexion));
  resultat = LireReponseOrdre(ordre, std::exchange(FReponse, QByteArray()), contexte);
}

void TCommuniquantOrdres::EnvoyerOrdreAsynchrone(uint8_t, int32_t destinataires, IPtr<IResultat>& resultat, uint32_t,
                                                 TOrdreReseau* ordre) {
  resultat = nullptr;
  IInterface* contexte = FRecepteur ? FRecepteur->GetInterfaceAssociee().get() : nullptr;
  // Takes no part in the wait state, so it can be sent while a synchronous order is waiting.
  EnvoyerTrame(CM_ENVOYER_OrdreReseau, uint32_t(destinataires), EcrireRequeteOrdre(ordre, contexte));
}

void TCommuniquantOrdres::RecevoirTrame(uint32_t code, uint32_t connexion, const QByteArray& contenu) {
  IPtr<ICommuniquantReseau> garde(this);
  try {
    if (code == CM_REPONDRE_OrdreReseau) {
      // Only the first answer counts; one that comes with no wait, or after the wait has ended, is
      // dropped.
      if (FAttente && FAttente->Fin() == TAttenteImbriquee::TFin::EnCours) {
        FReponse = contenu;
        FAttente->Terminer();
      }
      return;
    }
    if (code != CM_ENVOYER_OrdreReseau) return;
    // The allowed set is looked up for each request, so a change made by SetEtatPair applies from
    // the next one.
    const TReceptionOrdre reception =
        TraiterRequeteOrdre(contenu, FRecepteur, connexion, FOrdresAutorises.Classes(FGenrePair, FPairConnecte));
    // A success leaves the previous error in place.
    if (!reception.Erreur.isEmpty()) FDerniereErreur = reception.Erreur;
    // The answer goes to the connection the request came from, and before the stop action, which
    // could close it.
    if (reception.Repondre) EnvoyerTrame(CM_REPONDRE_OrdreReseau, connexion, reception.Reponse);
    if (reception.ArretServeur && FSurArretServeur) FSurArretServeur();
  } catch (const Exception& e) {
    FDerniereErreur = e.Message();
  } catch (const std::exception& e) {
    FDerniereErreur = QString::fromUtf8(e.what());
  }
}

void TCommuniquantOrdres::SignalerPerteConnexion() {
  // Makes the pending synchronous send raise; without a wait there is nothing to do.
  if (FAttente) FAttente->PerdreConnexion();
}
