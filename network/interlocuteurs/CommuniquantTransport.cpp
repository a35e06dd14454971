/*
 * Carries serialised orders and their answers between the order exchange and a TCommunicationIp.
 * Going out, EnvoyerTrame picks the transport call by frame code and Canal turns the recipients
 * number into a channel; coming in, TraiterOrdreRecu reads the frame and passes its bytes to
 * RecevoirTrame. The synchronous send adds one thing to the inherited one: it measures how long a
 * failure took, to tell an expired wait from other errors.
 */
#include "network/interlocuteurs/CommuniquantTransport.h"

#include "foundation/dates/Horloge.h"
#include "foundation/noyau/CodageOctets.h"
#include "network/ordres/CodesOrdres.h"

QString NomClasseOrdreSerialise(const QByteArray& contenu) {
  // The name starts after a 4-byte little-endian length. Comparing that length with size - 4 keeps
  // the read inside the buffer: in 10 bytes a length of 6 is accepted, while 7 or a negative one
  // gives an empty name.
  if (contenu.size() < 4) return {};
  const int32_t n = CodageOctets::LireLE<int32_t>(reinterpret_cast<const uint8_t*>(contenu.constData()));
  if (n < 0 || n > contenu.size() - 4) return {};
  return QString::fromUtf8(contenu.constData() + 4, n);
}

TCommuniquantTransport::TCommuniquantTransport(TCommunicationIp& transport, TypeDestinataires destinataires,
                                               uint32_t identInterlocuteur)
    : FTransport(transport), FDestinataires(destinataires), FIdentInterlocuteur(identInterlocuteur) {}

// The number 5 becomes {5, GE_Unique} for a connection, but {0, kind 5} for a broadcast, where the
// value must fit in 8 bits.
TypeInfosEchange TCommuniquantTransport::Canal(uint32_t destinataires) const {
  if (FDestinataires == TypeDestinataires::Connexion) return {int32_t(destinataires), TypeGenreEchange::GE_Unique};
  return {0, TypeGenreEchange(uint8_t(destinataires))};
}

void TCommuniquantTransport::EnvoyerOrdreSynchrone(uint8_t genre, int32_t destinataires, IPtr<IResultat>& resultat,
                                                   uint32_t canal, TOrdreReseau* ordre) {
  const int64_t debut = HorlogeCourante().TicksMs();
  try {
    TCommuniquantOrdres::EnvoyerOrdreSynchrone(genre, destinataires, resultat, canal, ordre);
  } catch (const Exception&) {
    // The exception does not say why the send failed, so elapsed time decides. With a limit of
    // 5000 ms, a failure after 1200 ms is only raised again, and one after 5000 ms counts as an
    // expired wait. A limit of 0 never does.
    const bool delaiDepasse =
        DelaiMaxReponseMs() > 0 && HorlogeCourante().TicksMs() - debut >= DelaiMaxReponseMs() && FTransport.Actif();
    if (delaiDepasse && FDestinataires == TypeDestinataires::Connexion && destinataires != 0)
      FTransport.AbandonnerConnexion(destinataires);
    throw;
  }
}

void TCommuniquantTransport::EnvoyerTrame(uint32_t code, uint32_t connexion, const QByteArray& contenu) {
  const TypeChaineCourte128 nom(NomClasseOrdreSerialise(contenu));
  // An answer goes to a single connection even when this object serves a broadcast, so it bypasses
  // Canal.
  if (code == CodesOrdres::CM_ENVOYER_OrdreReseau)
    FTransport.EnvoyerOrdreReseau(Canal(connexion), nom, contenu, FIdentInterlocuteur, 0);
  else FTransport.RepondreOrdreReseau({int32_t(connexion), TypeGenreEchange::GE_Unique}, nom, contenu);
}

bool TCommuniquantTransport::TraiterOrdreRecu(const sockaddr_in&, const TypeInfosEchange& canal, uint32_t code,
                                              const void* parametre, uint32_t taille) {
  if (code == CodesOrdres::CM_ENVOYER_OrdreReseau) {
    TypeEnvoiOrdreReseau envoi;
    // An unreadable frame is dropped without reaching the order exchange, and the result is true
    // as for a good one.
    if (!TypeEnvoiOrdreReseau::Lire(parametre, taille, envoi)) return true;
    // An order takes its connection from the channel written inside it, an answer from the channel
    // of the frame that brought it.
    RecevoirTrame(code, uint32_t(envoi.Canal.IdentConnexion), envoi.Ordre);
  } else {
    TypeReponseOrdreReseau reponse;
    if (!TypeReponseOrdreReseau::Lire(parametre, taille, reponse)) return true;
    RecevoirTrame(code, uint32_t(canal.IdentConnexion), reponse.Reponse);
  }
  return true;
}
