/*
 * Carries service calls between peers as network orders. The calling side copies the service,
 * method entry and parameter bytes into an order, runs it synchronously and returns the answer's
 * bytes; the serving side reads the same fields and passes them to the interlocutor's proxy list.
 * The write and read methods form pairs whose field order must stay identical. A smaller order
 * asks the peer which connection identifier it sees for the sender.
 */
#include "serialisation/invocation/OrdresInvocation.h"

#include "foundation/dates/Format.h"
#include "serialisation/invocation/ServiceInvocable.h"
#include "serialisation/invocation/TextesInvocation.h"
#include "serialisation/ordres/TextesOrdres.h"

// --- TRequeteReseau ----------------------------------------------------------------

void TRequeteReseau::Executer(TypeClasseComportement comportement, uint32_t canal, IPtr<IResultat>& resultat) {
  // An explicit behaviour is kept. Only a null one is replaced, and only while the bound database
  // is in modification; otherwise null goes on to the base class.
  if (!comportement)
    if (IPtr<IBaseDeDonnees> base = GetBaseDeDonnees(); base && base->EnModification())
      comportement = TComportementLocal::Classe();
  TOrdreReseau::Executer(comportement, canal, resultat);
}

void TRequeteReseau::EcrireTableauOctets(IFormatter* formatter, const QByteArray& octets) {
  ExigerEcrit(formatter->EcrireInteger(int32_t(octets.size())));
  // An empty array is its zero length alone; five bytes are written as the length 5 followed by
  // those bytes.
  if (!octets.isEmpty()) ExigerEcrit(formatter->EcrireOctets(octets.constData(), int32_t(octets.size())));
}

void TRequeteReseau::LireTableauOctets(IFormatter* formatter, QByteArray& octets) {
  int32_t longueur = 0;
  ExigerLu(formatter->LireInteger(longueur));
  // Checked before the resize: a length of 1000 with 20 bytes left raises without allocating
  // anything.
  if (longueur < 0 || longueur > LimitesFlux::OctetsRestants(formatter->GetFlux()) ||
      longueur > LimitesFlux::LongueurMaxFlux)
    throw CreerErreurLecture();
  octets.resize(longueur);
  if (longueur != 0) ExigerLu(formatter->LireOctets(octets.data(), longueur));
}

// --- TOrdreInvocationService ----------------------------------------------------

void TOrdreInvocationService::SerialiserRequete(IFormatter* formatter, TypeClasseFormatSerialisation format) {
  // The inherited part comes first. Fields are written without names, so a change of order or type
  // here needs the same change in DeserialiserRequete.
  TRequeteReseau::SerialiserRequete(formatter, format);
  ExigerEcrit(formatter->EcrireGUID(IdentifiantReseau));
  ExigerEcrit(formatter->EcrireGUID(GUIDService));
  ExigerEcrit(formatter->EcrireInteger(Methode));
  EcrireTableauOctets(formatter, DonneesEntree);
  EcrireTableauOctets(formatter, DonneesAnnexes);
}

void TOrdreInvocationService::DeserialiserRequete(IFormatter* formatter, TypeClasseFormatSerialisation format) {
  TRequeteReseau::DeserialiserRequete(formatter, format);
  ExigerLu(formatter->LireGUID(IdentifiantReseau));
  ExigerLu(formatter->LireGUID(GUIDService));
  ExigerLu(formatter->LireInteger(Methode));
  LireTableauOctets(formatter, DonneesEntree);
  LireTableauOctets(formatter, DonneesAnnexes);
}

void TOrdreInvocationService::SerialiserReponse(IFormatter* formatter, TypeClasseFormatSerialisation format) {
  TRequeteReseau::SerialiserReponse(formatter, format);
  EcrireTableauOctets(formatter, DonneesSortie);
}

void TOrdreInvocationService::DeserialiserReponse(IFormatter* formatter, TypeClasseFormatSerialisation format) {
  TRequeteReseau::DeserialiserReponse(formatter, format);
  LireTableauOctets(formatter, DonneesSortie);
}

void TOrdreInvocationService::Traiter(IPtr<IResultat>& resultat) {
  // Stays null on success; the refusals below leave by exception instead.
  resultat = nullptr;
  IPtr<IInterlocuteur> interlocuteur = Interlocuteur();
  if (!interlocuteur)
    throw Exception(Format(ChargerChaine(ProxiesServices_RS_ServiceNonRecense_S), {GUIDService.ToString()}));
  TListeProxiesServicesInvocables* liste = interlocuteur->GetListeProxies(IdentifiantReseau);
  if (!liste)
    throw Exception(Format(ChargerChaine(Interlocuteur_RS_ListeProxiesNonRecensee_S), {IdentifiantReseau.ToString()}));
  IPtr<IProxyServiceInvocable> proxy = liste->GetProxy(GUIDService);
  const uint32_t typeDeClient = TypeDeClientDe(interlocuteur.get());
  // One common bit is enough: mask 6 accepts kind 2 (6 & 2 = 2) and refuses kind 1. The test
  // precedes the invocation, so a refused call never reaches the service.
  if ((proxy->GetMasqueTypesDeClient() & typeDeClient) == 0)
    throw Exception(Format(ChargerChaine(Invocation_RS_ServiceNonAutorise_S), {GUIDService.ToString()}));
  IPtr<IInterface> contexte = interlocuteur->GetInterfaceAssociee();
  // A named local, so that it lasts until the invocation below has returned.
  TInvocationEnCours invocation(typeDeClient, IdentifiantEmetteur());
  DonneesSortie = liste->InvoquerViaProxy(GUIDService, Methode, contexte.get(), DonneesEntree, DonneesAnnexes);
}

// --- TOrdreIdentifiantConnexion ---------------------------------------------------

QList<TInfoProprietePubliee> TOrdreIdentifiantConnexion::ProprietesPubliees() {
  return {{QStringLiteral("IdentifiantConnexion"), TypesBase::Cardinal(), 1}};
}

bool TOrdreIdentifiantConnexion::ParametreDansRequete(int32_t indice, TypeClasseFormatSerialisation&) {
  // Complement of ParametreDansReponse: an index travels in one direction only, and the identifier
  // at index 1 belongs to the answer.
  return indice != 0 && indice != 1;
}

bool TOrdreIdentifiantConnexion::ParametreDansReponse(int32_t indice, TypeClasseFormatSerialisation&) {
  return indice == 0 || indice == 1;
}

void TOrdreIdentifiantConnexion::Traiter(IPtr<IResultat>& resultat) {
  resultat = nullptr;
  SetParametreCardinal(1, IdentifiantEmetteur());
}

uint32_t DemanderIdentifiantConnexion(IInterlocuteur* interlocuteur) {
  TObjetPossede<TOrdreIdentifiantConnexion> ordre = CreerOrdre<TOrdreIdentifiantConnexion>(interlocuteur);
  IPtr<IResultat> resultat;
  ordre->Executer(TComportementSynchrone::Classe(), 0, resultat);
  // Tested before the identifier is read, since an error answer carries none. A null result counts
  // as success.
  if (resultat && resultat->EstErreur())
    throw EResultat(IPtr<IResultat>(
        NouvelleErreur(Format(ChargerChaine(Invocation_RS_ErreurIdentifiantConnexion_S), {resultat->GetMessage()}))));
  return ordre->IdentifiantConnexion();
}

// --- TInvocateurOrdres --------------------------------------------------------------

TInvocateurOrdres::TInvocateurOrdres(IInterlocuteur* interlocuteur, const TGUID& identifiantReseau)
    : TImplemente(true), FInterlocuteur(interlocuteur), FIdentifiantReseau(identifiantReseau) {}

QByteArray TInvocateurOrdres::Invoquer(const TGUID& service, int32_t methode, const QByteArray& donneesEntree,
                                       uint32_t) {
  TObjetPossede<TOrdreInvocationService> ordre = CreerOrdre<TOrdreInvocationService>(FInterlocuteur.get());
  ordre->IdentifiantReseau = FIdentifiantReseau;
  ordre->GUIDService = service;
  ordre->Methode = methode;
  ordre->DonneesEntree = donneesEntree;
  // Without a manager the annex bytes stay empty and travel as a zero length.
  if (FGestion) ordre->DonneesAnnexes = FGestion->LireDonneesAnnexes();
  IPtr<IResultat> resultat;
  ordre->Executer(TComportementSynchrone::Classe(), 0, resultat);
  // An error result raises here, so that empty output bytes are not returned as if the call had
  // succeeded.
  if (resultat && resultat->EstErreur()) resultat->Declencher();
  return ordre->DonneesSortie;
}

void DeclarerClassesOrdresInvocation() {
  TOrdreInvocationService::DeclarerMetaInfoClasse();
  TOrdreIdentifiantConnexion::DeclarerMetaInfoClasse();
}
