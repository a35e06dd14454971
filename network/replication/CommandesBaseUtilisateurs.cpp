/*
 * Implements the commands by which a peer copies the controller's user base or its file, and those
 * that tell the server component which base a connection requests. A request is serialised by the
 * sender, read back and run by Traiter on the receiver, and the answer returns through the
 * SerialiserReponse and DeserialiserReponse pair. Each pair must keep the same field order,
 * inherited part first. The two copy commands check the sender before anything else and carry
 * their bytes in FFlux, which only a binary formatter can transport.
 */
#include "network/replication/CommandesBaseUtilisateurs.h"

#include <QFileInfo>

#include "foundation/noyau/ChainesRessource.h"
#include "foundation/noyau/DictionnaireExtensions.h"
#include "serialisation/formatters/Formatter.h"
#include "userbase/gestion/GestionBaseUtilisateurs.h"

RESOURCESTRING(CommandesUTI_RS_ProfilPasDispo, "Profil pas dispo");
RESOURCESTRING(CommandesUTI_RS_Reservee, "Commande réservée aux serveurs connectés");
RESOURCESTRING(CommandesUTI_RS_BaseAbsente, "Base utilisateurs non disponible");

namespace {

// Takes the network interface from its own service if there is one, otherwise asks the general
// user base service for it. The result may be null, so the callers test it.
IPtr<IGestionNetBaseUtilisateurs> GestionCommandesUTI() {
  if (IPtr<IGestionNetBaseUtilisateurs> g = GetService<IGestionNetBaseUtilisateurs>()) return g;
  return QueryInterfacePtr<IGestionNetBaseUtilisateurs>(GetService<IGestionBaseUtilisateurs>().get());
}

// The connection that sent the command must be a logged-in data server,
// HTTP server or relay of the server component.
void ExigerPairPrivilegieUTI(uint32_t identConnexion) {
  IPtr<IServeurBaseUtilisateurs> serveur = GetService<IServeurBaseUtilisateurs>();
  TypeClientIP client;
  // The order of the tests matters: `client` is filled by LireConnexionBase before its kind is
  // examined. A missing server component, an unknown connection and an unsuitable peer all end in
  // the same error.
  if (!serveur || !serveur->LireConnexionBase(int32_t(identConnexion), client) || !EstPairPrivilegieUTI(client))
    throw Exception(ChargerChaine(CommandesUTI_RS_Reservee));
}

IPtr<IBinaryFormatter> FormatterBinaireCommandesUTI(IFormatter* formatter) {
  IPtr<IBinaryFormatter> binaire = QueryInterfacePtr<IBinaryFormatter>(formatter);
  // A formatter without the binary interface cannot carry a raw stream, so the answer fails here
  // as a write error.
  if (!binaire) throw CreerErreurEcriture();
  return binaire;
}

std::unique_ptr<QBuffer> NouveauFluxCommandesUTI() {
  auto flux = std::make_unique<QBuffer>();
  // Opened for both directions because the same buffer is filled first and read afterwards.
  flux->open(QIODevice::ReadWrite);
  return flux;
}

void LireFluxCommandesUTI(IFormatter* formatter, std::unique_ptr<QBuffer>& flux) {
  IPtr<IBinaryFormatter> binaire = QueryInterfacePtr<IBinaryFormatter>(formatter);
  if (!binaire) throw CreerErreurLecture();
  // A fresh buffer replaces the former one, so bytes of an earlier answer cannot stay behind the
  // new ones.
  flux = NouveauFluxCommandesUTI();
  ExigerLu(binaire->LireFlux(flux.get()));
  // Back to the first byte, so that whoever consumes the buffer next starts at the beginning of
  // the data.
  flux->seek(0);
}

void EcrireFluxCommandesUTI(IFormatter* formatter, QBuffer* flux) {
  IPtr<IBinaryFormatter> binaire = FormatterBinaireCommandesUTI(formatter);
  // A null stream is sent as an empty one: the field is still present on the wire and
  // LireFluxCommandesUTI finds what it expects.
  QBuffer vide;
  vide.open(QIODevice::ReadOnly);
  ExigerEcrit(binaire->EcrireFlux(flux ? static_cast<QIODevice*>(flux) : &vide));
}

}  // namespace

bool EstPairPrivilegieUTI(const TypeClientIP& client) {
  // The login comes first: the kind of a connection that is not logged in gives it no right here.
  if (!client.EstLogue()) return false;
  switch (client.GenreClient) {
    case TypeGenreProcess::GP_Serveur:
    case TypeGenreProcess::GP_ServeurHttp:
    case TypeGenreProcess::GP_Relais: return true;
    default: return false;
  }
}

// --- The base's copy -----------------------------------------------------------------------

TCommandeRecupererBaseUtilisateurs::TCommandeRecupererBaseUtilisateurs(TLiberationAuto liberation)
    : TSerializableDerive(liberation) {}

TCommandeRecupererBaseUtilisateurs::TCommandeRecupererBaseUtilisateurs(IInterlocuteur* interlocuteur, bool partiel)
    : TCommandeRecupererBaseUtilisateurs(TLiberationAuto{}) {
  // The delegated constructor sets up the base class; only the sending side comes through here,
  // the receiver gets FPartiel from DeserialiserRequete.
  SetInterlocuteur(interlocuteur);
  FPartiel = partiel;
}

void TCommandeRecupererBaseUtilisateurs::SerialiserRequete(IFormatter* formatter,
                                                           TypeClasseFormatSerialisation format) {
  TCommandeReseauBaseUtilisateurs::SerialiserRequete(formatter, format);
  ExigerEcrit(formatter->EcrireBool(FPartiel));
}

void TCommandeRecupererBaseUtilisateurs::DeserialiserRequete(IFormatter* formatter,
                                                             TypeClasseFormatSerialisation format) {
  TCommandeReseauBaseUtilisateurs::DeserialiserRequete(formatter, format);
  ExigerLu(formatter->LireBool(FPartiel));
}

void TCommandeRecupererBaseUtilisateurs::SerialiserReponse(IFormatter* formatter,
                                                           TypeClasseFormatSerialisation format) {
  TCommandeReseauBaseUtilisateurs::SerialiserReponse(formatter, format);
  // The flag goes back with the answer, so TraiterReponse reads the stream in the same mode as it
  // was written, from the answer alone.
  ExigerEcrit(formatter->EcrireBool(FPartiel));
  EcrireFluxCommandesUTI(formatter, FFlux.get());
}

void TCommandeRecupererBaseUtilisateurs::DeserialiserReponse(IFormatter* formatter,
                                                             TypeClasseFormatSerialisation format) {
  TCommandeReseauBaseUtilisateurs::DeserialiserReponse(formatter, format);
  ExigerLu(formatter->LireBool(FPartiel));
  LireFluxCommandesUTI(formatter, FFlux);
}

void TCommandeRecupererBaseUtilisateurs::Traiter(IPtr<IResultat>& resultat) {
  resultat = nullptr;
  // Checked before the base is looked up, so a peer without the right learns nothing about whether
  // a base is present.
  ExigerPairPrivilegieUTI(IdentifiantEmetteur());
  IPtr<IGestionNetBaseUtilisateurs> gestion = GestionCommandesUTI();
  if (!gestion || !gestion->GetNetBase()) throw Exception(ChargerChaine(CommandesUTI_RS_BaseAbsente));
  // An existing buffer is reused; otherwise one is created and stays owned by the command until
  // the answer is serialised.
  if (!FFlux) FFlux = NouveauFluxCommandesUTI();
  gestion->EcrireDansFlux(FFlux.get(), FPartiel);
}

void TCommandeRecupererBaseUtilisateurs::TraiterReponse(IPtr<IResultat>& resultat) {
  resultat = nullptr;
  IPtr<IGestionNetBaseUtilisateurs> gestion = GestionCommandesUTI();
  // FFlux is null until DeserialiserReponse has run, so calling this before the answer raises the
  // same error as a missing base manager.
  if (!gestion || !FFlux) throw Exception(ChargerChaine(CommandesUTI_RS_BaseAbsente));
  gestion->LireDepuisFlux(FFlux.get(), FPartiel);
}

// --- The base file -------------------------------------------------------------------------

void TCommandeFichierProfils::SerialiserReponse(IFormatter* formatter, TypeClasseFormatSerialisation format) {
  TCommandeReseau::SerialiserReponse(formatter, format);
  ExigerEcrit(formatter->EcrireString(FNomFichier));
  EcrireFluxCommandesUTI(formatter, FFlux.get());
}

void TCommandeFichierProfils::DeserialiserReponse(IFormatter* formatter, TypeClasseFormatSerialisation format) {
  TCommandeReseau::DeserialiserReponse(formatter, format);
  ExigerLu(formatter->LireString(FNomFichier));
  LireFluxCommandesUTI(formatter, FFlux);
}

// Unlike the copy of the base, a missing file is not an exception: the error is placed in
// `resultat` and FNomFichier and FFlux keep their former values.
void TCommandeFichierProfils::Traiter(IPtr<IResultat>& resultat) {
  resultat = nullptr;
  ExigerPairPrivilegieUTI(IdentifiantEmetteur());
  IPtr<IGestionNetBaseUtilisateurs> gestion = GestionCommandesUTI();
  QIODevice* fichier = gestion ? gestion->GetFluxFichier() : nullptr;
  if (!fichier) {
    resultat = IPtr<IResultat>(NouvelleErreur(ChargerChaine(CommandesUTI_RS_ProfilPasDispo)).get());
    return;
  }
  // A copy of the whole file; the file's own position stays where the appends left it.
  const qint64 position = fichier->pos();
  fichier->seek(0);
  const QByteArray octets = fichier->readAll();
  fichier->seek(position);
  // Only the last part of the path travels; the directory means nothing on the peer's machine.
  FNomFichier = QFileInfo(gestion->GetNomFichier()).fileName();
  FFlux = NouveauFluxCommandesUTI();
  FFlux->write(octets);
  FFlux->seek(0);
}

// --- Base notices --------------------------------------------------------------------------

void TCommandeSignalerDechargementBase::Traiter(IPtr<IResultat>& resultat) {
  resultat = nullptr;
  // The sender speaks for itself: its own connection is changed, with no base name. Without a
  // server component the notice is ignored.
  if (IPtr<IServeurBaseUtilisateurs> serveur = GetService<IServeurBaseUtilisateurs>())
    serveur->ChangerBaseDemandee(int32_t(IdentifiantEmetteur()), TypeGenreBaseDemandee::GBD_Nul, QString());
}

TCommandeModificationChargementBase::TCommandeModificationChargementBase(IInterlocuteur* interlocuteur,
                                                                         int32_t identConnexion, const QString& base,
                                                                         TypeGenreBaseDemandee genre)
    : TSerializableDerive(TLiberationAuto{}) {
  SetInterlocuteur(interlocuteur);
  FIdentConnexion = identConnexion;
  FBase = base;
  FGenre = genre;
}

void TCommandeModificationChargementBase::SerialiserRequete(IFormatter* formatter,
                                                            TypeClasseFormatSerialisation format) {
  TCommandeReseau::SerialiserRequete(formatter, format);
  // The signed identifier travels as a Cardinal and is cast back on arrival: -1 goes out as
  // 4294967295 and becomes -1 again.
  ExigerEcrit(formatter->EcrireCardinal(uint32_t(FIdentConnexion)));
  ExigerEcrit(formatter->EcrireString(FBase));
  ExigerEcrit(formatter->EcrireCardinal(uint32_t(FGenre)));
}

void TCommandeModificationChargementBase::DeserialiserRequete(IFormatter* formatter,
                                                              TypeClasseFormatSerialisation format) {
  TCommandeReseau::DeserialiserRequete(formatter, format);
  uint32_t ident = 0, genre = 0;
  ExigerLu(formatter->LireCardinal(ident));
  ExigerLu(formatter->LireString(FBase));
  ExigerLu(formatter->LireCardinal(genre));
  // Tested on the full 32 bits, before the cast to one byte: 256 would otherwise be cut to 0 and
  // pass for a valid kind.
  if (genre > uint32_t(TypeGenreBaseDemandee::GBD_BaseSauvegarde)) throw CreerErreurLecture();
  FIdentConnexion = int32_t(ident);
  FGenre = TypeGenreBaseDemandee(uint8_t(genre));
}

void TCommandeModificationChargementBase::Traiter(IPtr<IResultat>& resultat) {
  resultat = nullptr;
  // The connection is the one named in the request, not the sender, since an intermediary's own
  // clients are concerned.
  if (IPtr<IServeurBaseUtilisateurs> serveur = GetService<IServeurBaseUtilisateurs>())
    serveur->ChangerBaseDemandee(FIdentConnexion, FGenre, FBase);
}
