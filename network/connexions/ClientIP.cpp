/*
 * Implements the counted buffer reference, the creation of a connection record and the type
 * descriptions of two record types. Records are copied freely, and TRefBuffer makes those copies
 * share their buffers: each copy adds a reference and each destruction gives one back.
 * NouveauClientIP is where a record gets its buffers; one built by default has none.
 */
#include "network/connexions/ClientIP.h"

#include "foundation/conteneurs/BufferDynamique.h"
#include "foundation/dates/Horloge.h"

TRefBuffer TRefBuffer::Nouveau() {
  TRefBuffer r;
  // Stored without AddRef, unlike in a copy: the creation itself counts as the reference that the
  // destructor gives back.
  r.FBuffer = new TBufferDynamique;
  return r;
}

TRefBuffer::TRefBuffer(const TRefBuffer& autre) : FBuffer(autre.FBuffer) {
  if (FBuffer) FBuffer->AddRef();
}

TRefBuffer& TRefBuffer::operator=(const TRefBuffer& autre) {
  // AddRef comes before ReleaseRef for self-assignment: a count of 1 goes to 2 and back to 1,
  // while the other order would reach 0 and free the buffer still in use.
  if (autre.FBuffer) autre.FBuffer->AddRef();
  if (FBuffer) FBuffer->ReleaseRef();
  FBuffer = autre.FBuffer;
  return *this;
}

TRefBuffer::~TRefBuffer() {
  if (FBuffer) FBuffer->ReleaseRef();
}

TypeClientIP NouveauClientIP(const sockaddr_in& adresse, int32_t identConnexion, TypeDefinitionProtocole proto) {
  TypeClientIP c;
  c.Adresse = adresse;
  c.ConnexionPrete = true;
  c.IdentConnexion = identConnexion;
  // A connection that is its own parent is a direct one; the controller's server relies on this
  // equality to choose between disconnecting a client and removing an indirect connection.
  c.IdentConnexionParent = identConnexion;
  c.Proto = proto;
  c.Statut = TypeStatutConnection::NonAutorise;
  c.Login.SetValeur(QString());
  c.MotDePasse.SetValeur(QString());
  c.LoginEtendu.SetValeur(QString());
  c.MotDePasseEtendu.SetValeur(QString());
  c.HeureConnexion = HorlogeCourante().Maintenant();
  // Two separate buffers, emission then reception, so the two directions never write into the same
  // one.
  c.BuffersCommunication = {TRefBuffer::Nouveau(), TRefBuffer::Nouveau()};
  return c;
}

// Credentials, socket, buffers and challenge are not among the described fields, so code that
// works from this description does not see them.
const TTypeInfo* TypeClientIP::InfoType() {
  using R = TypeClientIP;
  // Built once, on the first call; later calls return the same pointer, which stays valid until
  // the program ends.
  static const TTypeInfo info =
      TDeclarationEnregistrement<R>(QStringLiteral("TypeClientIP"))
          .ChampSansInfo(QStringLiteral("Adresse"), &R::Adresse, QStringLiteral("sockaddr_in"), 16, 4)
          .Champ(QStringLiteral("Host"), &R::Host)
          .Champ(QStringLiteral("IdentConnexion"), &R::IdentConnexion)
          .Champ(QStringLiteral("IdentConnexionParent"), &R::IdentConnexionParent)
          .Champ(QStringLiteral("IdentConnexionServeur"), &R::IdentConnexionServeur)
          .Champ(QStringLiteral("IdentEtendu"), &R::IdentEtendu)
          .Champ(QStringLiteral("IdentProfilServeur"), &R::IdentProfilServeur)
          .Champ(QStringLiteral("EnService"), &R::EnService)
          .Champ(QStringLiteral("GenreUtilisateur"), &R::GenreUtilisateur)
          .Champ(QStringLiteral("IdentUtilisateur"), &R::IdentUtilisateur)
          .Champ(QStringLiteral("HeureConnexion"), &R::HeureConnexion, TypesBase::DateTime())
          .Champ(QStringLiteral("StrIdentiteClient"), &R::StrIdentiteClient)
          .Champ(QStringLiteral("StrBaseDemandee"), &R::StrBaseDemandee)
          .Terminer();
  return &info;
}

const TTypeInfo* TypeClientAContacter::InfoType() {
  using R = TypeClientAContacter;
  // Socket and WinSocket are left out: they only have meaning for the running connection attempt.
  static const TTypeInfo info = TDeclarationEnregistrement<R>(QStringLiteral("TypeClientAContacter"))
                                    .Champ(QStringLiteral("Adresse"), &R::Adresse)
                                    .Champ(QStringLiteral("Port"), &R::Port)
                                    .Champ(QStringLiteral("Nom"), &R::Nom)
                                    .Champ(QStringLiteral("IdentConnexion"), &R::IdentConnexion)
                                    .Champ(QStringLiteral("CnxEnCours"), &R::CnxEnCours)
                                    .Terminer();
  return &info;
}
