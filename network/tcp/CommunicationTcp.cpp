/*
 * Handles the serialised network orders and their answers on top of the IP layer, and keeps the
 * global long-processing state. A received order is decoded, put to AutoriserOrdreReseau, then
 * passed to the callback or refused. A refusal is answered with a serialised exception when the
 * order says that it awaits an answer. The constructor registers both handlers, which return true
 * even for a frame they ignore.
 */
#include "network/tcp/CommunicationTcp.h"

#include <QBuffer>

#include "foundation/noyau/ObjetPossede.h"
#include "network/ordres/CodesOrdres.h"
#include "serialisation/formatters/BinaryFormatter.h"
#include "serialisation/formatters/FormatsSerialisation.h"
#include "serialisation/ordres/CommandesReseau.h"

using namespace std::placeholders;

namespace {
const QString MessageReponseForcee = QStringLiteral(" Réponse forcée sur requete non autorisée");

// A binary formatter (UTF-8, exceptions on) over a buffer.
class TFormatterTcp {
 public:
  explicit TFormatterTcp(const QByteArray& octets = {}) {
    FTampon.setData(octets);
    FTampon.open(QIODevice::ReadWrite);
    FFormatter = CreerPossede<TBinaryFormatter>(TEncodage::UTF8().get(), true, &FTampon, false);
  }
  IFormatter* operator->() { return FFormatter.get(); }
  QByteArray Octets() const { return FTampon.data(); }

 private:
  // Declared before the formatter, which works on its address: members are destroyed in reverse
  // order, so the buffer outlives the formatter.
  QBuffer FTampon;
  TObjetPossede<TBinaryFormatter> FFormatter;
};
}  // namespace

// The name is read first only to reach the Boolean that follows it in the stream.
bool OrdreAttendReponse(const QByteArray& ordre) {
  try {
    TFormatterTcp f(ordre);
    QString nom;
    bool attendue = true;
    f->LireString(nom);
    f->LireBool(attendue);
    return attendue;
  } catch (const Exception&) {
    // With unreadable bytes the sender may still be waiting, so the order counts as awaiting an
    // answer.
    return true;
  }
}

TCommunicationTcp::TCommunicationTcp() {
  // The two sizes declare the limits of the frame: no shorter than the header, no longer than the
  // largest order. The handler takes the address, the channel, the bytes and their length; the
  // third argument of the callback is dropped.
  DeclarerOrdre(CodesOrdres::CM_ENVOYER_OrdreReseau, QStringLiteral("CM_ENVOYER_OrdreReseau"),
                TypeEnvoiOrdreReseau::TailleEntete, CodesOrdres::TailleMaxOrdre,
                std::bind(&TCommunicationTcp::TraiterOrdreReseauRecu, this, _1, _2, _4, _5));
  DeclarerOrdre(CodesOrdres::CM_REPONDRE_OrdreReseau, QStringLiteral("CM_REPONDRE_OrdreReseau"),
                TypeReponseOrdreReseau::TailleEntete, CodesOrdres::TailleMaxOrdre,
                std::bind(&TCommunicationTcp::TraiterReponseOrdreReseau, this, _1, _2, _4, _5));
}

bool TCommunicationTcp::DesactiverCommunication(TypeModeDeconnexionApplicatif cause) {
  const bool fait = TCommunicationIp::DesactiverCommunication(cause);
  // Cleared after the base class has run, and whatever its result, so that the next activation
  // starts without a global long processing.
  FTraitementLongGlobal = false;
  return fait;
}

// Refuses by default: a descendant must override this before an order can reach
// SurReceptionOrdreReseau.
bool TCommunicationTcp::AutoriserOrdreReseau(int32_t, const QString&, uint32_t, uint32_t) { return false; }

bool TCommunicationTcp::TraiterOrdreReseauRecu(const sockaddr_in& adresse, const TypeInfosEchange& canal, const void* p,
                                               uint32_t n) {
  // The length is tested first, since an empty frame has no first byte to read.
  if (n == 0 || *static_cast<const uint8_t*>(p) != 1) return true;
  TypeEnvoiOrdreReseau envoi;
  if (!TypeEnvoiOrdreReseau::Lire(p, n, envoi)) return true;
  const QString nomClasse = envoi.NomClasse.Texte();
  if (AutoriserOrdreReseau(canal.IdentConnexion, nomClasse, envoi.DrapeauxEnvoi, envoi.IdentInterlocuteur)) {
    if (SurReceptionOrdreReseau)
      SurReceptionOrdreReseau(this, adresse, canal, nomClasse, envoi.DrapeauxEnvoi, envoi.IdentInterlocuteur,
                              envoi.Ordre);
    return true;
  }
  if (!OrdreAttendReponse(envoi.Ordre)) return true;
  TObjetPossede<TOrdreDeclencherException> ordre =
      CreerPossede<TOrdreDeclencherException>(nullptr, Exception(MessageReponseForcee));
  // The answer is an exception object written in response mode, under the class name that is sent
  // beside it.
  TFormatterTcp f;
  f->EcrireObjetClasse(ordre->AsInterface(), TFSModeReponse::Classe());
  // Back to the sender alone, whatever kind of channel its frame named.
  RepondreOrdreReseau({canal.IdentConnexion, TypeGenreEchange::GE_Unique},
                      TypeChaineCourte128(QString::fromLatin1(TOrdreDeclencherException::NomClasse)), f.Octets());
  return true;
}

bool TCommunicationTcp::TraiterReponseOrdreReseau(const sockaddr_in&, const TypeInfosEchange& canal, const void* p,
                                                  uint32_t n) {
  TypeReponseOrdreReseau reponse;
  if (!TypeReponseOrdreReseau::Lire(p, n, reponse)) return true;
  // Nothing matches the answer to a request here; the receiver of the callback has to do it.
  if (SurReceptionReponseOrdreReseau)
    SurReceptionReponseOrdreReseau(this, canal, reponse.NomClasse.Texte(), reponse.Reponse);
  return true;
}

// Kind 2 compares with the state kept here, kind 3 leaves storage and comparison to the
// descendant, and another kind changes nothing. Repeating the current state returns false and
// notifies nobody.
bool TCommunicationTcp::ChangerTraitementLong(bool etat, int genre, int32_t identConnexion) {
  TypeInfosEchange canal;
  bool change = false;
  if (genre == 2) {
    change = etat != FTraitementLongGlobal;
    FTraitementLongGlobal = etat;
    canal = GetCanalTousLogues();
  } else if (genre == 3) {
    change = SetTraitementLongConnexion(etat, identConnexion);
    // Identifier 0 names no single connection, so the channel becomes the one for all.
    canal = identConnexion ? TypeInfosEchange{identConnexion, TypeGenreEchange::GE_Unique} : GetCanalTous();
  } else {
    return false;
  }
  if (change) {
    SignalerChangementTraitementLong(etat, genre, canal.IdentConnexion);
    // A change on one connection is signalled locally but not broadcast from here.
    if (genre == 2) DiffuserTraitementLong(etat, canal);
  }
  return change;
}

void TCommunicationTcp::SignalerChangementTraitementLong(bool etat, int genre, int32_t identConnexion) {
  if (SurChangementTraitementLong) SurChangementTraitementLong(this, etat, genre, identConnexion);
}

bool TCommunicationTcp::EnvoyerMessage(const TypeInfosEchange& canal, const QByteArray& message424) {
  // The message has a fixed size of 424 bytes; another length is refused before anything is
  // queued.
  if (message424.size() != TailleMessage) return false;
  return EnvoyerOrdre(canal, CodesOrdres::CM_ENVOYER_MESSAGE, 0, message424);
}
