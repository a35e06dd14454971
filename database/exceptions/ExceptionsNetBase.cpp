/*
 * Declares the net exception classes by name and lets the stop-the-server exception hand out its
 * extra interface.
 */
#include "database/exceptions/ExceptionsNetBase.h"

bool EExceptionArretServeurNecessaire::ChercherInterface(const TGUID& iid, void** out) {
  // The cast is needed because the interface is a second base, at its own address in the object.
  // _AddRef() counts nothing, so the pointer lasts only as long as the exception itself.
  if (iid == IArretServeurNecessaire::IID) {
    *out = static_cast<IArretServeurNecessaire*>(this);
    return true;
  }
  return EExceptionNet::ChercherInterface(iid, out);
}

void DeclarerExceptionsNetBase() {
  // Held to the end, over DeclarerExceptionsNet() too.
  TVerrouMetaInfo verrou;
  DeclarerExceptionsNet();
  EExceptionLectureStream::DeclarerMetaInfoClasse();
  EExceptionFormatFichierInconnu::DeclarerMetaInfoClasse();
  EExceptionFichierManquant::DeclarerMetaInfoClasse();
  EExceptionLectureCommandesSurConversion::DeclarerMetaInfoClasse();
  EExceptionDeserializationNetDonnee::DeclarerMetaInfoClasse();
  EExceptionSerializationNetDonnee::DeclarerMetaInfoClasse();
  EExceptionEcritureFichier::DeclarerMetaInfoClasse();
  EExceptionEcritureFichierPhysique::DeclarerMetaInfoClasse();
  EExceptionEcritureCommande::DeclarerMetaInfoClasse();
  EExceptionSerialisationArticle::DeclarerMetaInfoClasse();
  EExceptionDeserialisationArticle::DeclarerMetaInfoClasse();
  EExceptionVerrouillageFichier::DeclarerMetaInfoClasse();
  EExceptionControlePostLecture::DeclarerMetaInfoClasse();
  EExceptionAbandonLecture::DeclarerMetaInfoClasse();
  EExceptionArretServeurNecessaire::DeclarerMetaInfoClasse();
}
