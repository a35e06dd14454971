/*
 * Supplies the two ways of reading a user-base file. The current layout uses the inherited header
 * reading followed by a product-name check; the older one loads the whole file into the base
 * during the header step. The class singletons create the formatters, and the list registers them
 * for probing and names the one that writes.
 */
#include "userbase/fichier/FormattersBaseUtilisateurs.h"

#include "database/exceptions/ExceptionsNetBase.h"
#include "foundation/noyau/ChainesRessource.h"
#include "foundation/noyau/ExceptionsFlux.h"
#include "serialisation/objets/Resultat.h"
#include "userbase/ancienformat/LecteurAncienFormat.h"
#include "userbase/fichier/NetBaseUtilisateurs.h"

RESOURCESTRING(FormattersUTI_RS_MauvaisProduit, "Fichier profils avec mauvais nom de produit");
RESOURCESTRING(FormattersUTI_RS_FichierInvalide, "Fichier invalide");

namespace {
TNetBaseUtilisateurs* NetBaseDuFichierUTI(IFichierNetBase* fichier) {
  // Null without a file or when its net base is of another kind: the current formatter then skips
  // the product check, while the older one raises.
  return fichier ? dynamic_cast<TNetBaseUtilisateurs*>(fichier->GetNetBase()) : nullptr;
}
}  // namespace

const TClasseNetFormatterBaseUtilisateurs& TClasseNetFormatterBaseUtilisateurs::Instance() {
  static const TClasseNetFormatterBaseUtilisateurs classe;
  return classe;
}

TNetFormatter* TClasseNetFormatterBaseUtilisateurs::CreerFormatter(QIODevice* flux, const TEncodage* encodage,
                                                                   IFichierNetBase* fichier) const {
  return Creer<TNetFormatterBaseUtilisateurs>(this, fichier, flux, encodage);
}

void TNetFormatterBaseUtilisateurs::LireEnteteFichier(IPtr<IResultat>& erreur) {
  // Must come first: it fills the header from which the product name is taken below.
  TNetDatabaseFormatter::LireEnteteFichier(erreur);
  TNetBaseUtilisateurs* base = NetBaseDuFichierUTI(Fichier());
  const QString produit = TypeVersion(EnteteFichier().VersionBase).NomApplication;
  if (base && !base->EstApplicationCompatible(produit))
    throw EExceptionLectureStream(
        IPtr<IResultat>(NouvelleErreur(ChargerChaine(FormattersUTI_RS_MauvaisProduit)).get()));
}

const TClasseNetFormatterBaseUtilisateursAncienne& TClasseNetFormatterBaseUtilisateursAncienne::Instance() {
  static const TClasseNetFormatterBaseUtilisateursAncienne classe;
  return classe;
}

TNetFormatter* TClasseNetFormatterBaseUtilisateursAncienne::CreerFormatter(QIODevice* flux, const TEncodage* encodage,
                                                                           IFichierNetBase* fichier) const {
  return Creer<TNetFormatterBaseUtilisateursAncienne>(this, fichier, flux, encodage);
}

int32_t TNetFormatterBaseUtilisateursAncienne::LireVersion(TypeVersion& version, uint8_t& code) {
  // Nothing is read from the stream: the version is a constant here, and the finer one is known
  // only after LireEnteteFichier has read the file.
  version = AncienFormatUtilisateurs::VersionFichier();
  code = Classe()->GetCodeFormat();
  return 1;
}

void TNetFormatterBaseUtilisateursAncienne::LireEnteteFichier(IPtr<IResultat>& erreur) {
  erreur = nullptr;
  TNetBaseUtilisateurs* base = NetBaseDuFichierUTI(Fichier());
  if (!base || !base->BaseUtilisateurs()) throw EReadError(ChargerChaine(FormattersUTI_RS_FichierInvalide));
  // The base's own version, 3.0.2.<release>, not the file's.
  const TypeVersion reference = base->GetVersionCourante();
  // 1.0.0.0 first (the data of that version made before any article is
  // read), then 1.0.0.V, which shares its first three numbers.
  base->AffecterVersion(AncienFormatUtilisateurs::VersionFichier(), true);
  QIODevice* flux = GetFlux();
  // Probing looks at the first word, so the position may no longer be 0, and the older reader
  // needs the file from its first byte.
  flux->seek(0);
  const QByteArray octets = flux->readAll();  // the open file is already held in memory
  const TypeResultatLectureAncienne r = LireBaseUtilisateursAncienne(
      std::span(reinterpret_cast<const uint8_t*>(octets.constData()), size_t(octets.size())), *base->BaseUtilisateurs(),
      base->Interventions(), reference);
  base->AffecterVersion(r.VersionInitiale, true);
}

void TListeNetFormatterClassBaseUtilisateurs::DeclarerClasses() {
  // The registration order is the probing order. The two classes split on the first word, 341 or
  // anything else, so a file suits only one of them.
  Enregistrer(&TClasseNetFormatterBaseUtilisateurs::Instance());
  Enregistrer(&TClasseNetFormatterBaseUtilisateursAncienne::Instance());
  SetClasseEcriture(&TClasseNetFormatterBaseUtilisateurs::Instance());
}
