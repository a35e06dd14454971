/*
 * Writes and reads one datum in fixed steps and gathers their failures into a single error.
 * Serialiser and Deserialiser each hand four steps to NetDonneeEtape, which adds a returned result
 * or a caught exception to that error, and throw it after the last step. Derived classes supply
 * the header and data steps and may add work around them.
 */
#include "database/persistance/NetDonnee.h"

#include "database/exceptions/ExceptionsNetBase.h"
#include "foundation/noyau/ChainesRessource.h"

RESOURCESTRING(NetDonnee_RS_ErreurSerialisation, "Erreur de sérialisation NetDonnee %s");
RESOURCESTRING(NetDonnee_RS_ErreurDeserialisation, "Erreur de désérialisation NetDonnee %s");

namespace {

// Runs one step; its failure (a result, or an exception) joins `erreur`.
template <class Etape>
void NetDonneeEtape(Etape etape, IPtr<IErreur>& erreur, const QString& texte) {
  // Each step starts with its own null result, so an earlier failure is not counted again.
  IPtr<IResultat> resultat;
  try {
    etape(resultat);
  } catch (EResultat& e) {
    resultat = e.GetResultat();
    // An exception without a result would pass for a success at the test below, so its message is
    // made into one.
    if (!resultat) resultat = IPtr<IResultat>(NouvelleErreur(e.Message()).get());
  } catch (const Exception& e) {
    resultat = IPtr<IResultat>(NouvelleErreur(e.Message()).get());
  }
  if (resultat) AjouterResultatAErreur(resultat.get(), erreur, texte);
}

}  // namespace

TCustomNetDonnee::TCustomNetDonnee(TLiberationAuto liberation) : TSerialisableDerive(liberation) {}

TCustomNetDonnee::TCustomNetDonnee(IInfosNetBase* base, QString nom, const QList<uint8_t>& version)
    : TSerialisableDerive(TLiberationAuto{}), FNom(std::move(nom)), FBase(base), FVersion(version, QString()) {}

// The derived parts are already destroyed when the event fires, so a handler may use only what
// this class itself holds.
TCustomNetDonnee::~TCustomNetDonnee() { OnDelete.Invoke(this); }

void TCustomNetDonnee::Serialiser(IFormatter* formatter, TypeClasseFormatSerialisation) {
  const QString texte = Format(ChargerChaine(NetDonnee_RS_ErreurSerialisation), {FNom});
  IPtr<IErreur> erreur;
  NetDonneeEtape([&](IPtr<IResultat>& r) { AvantSerialisation(r); }, erreur, texte);
  NetDonneeEtape([&](IPtr<IResultat>& r) { SerialiserEntete(formatter, r); }, erreur, texte);
  NetDonneeEtape([&](IPtr<IResultat>& r) { SerialiserDonnees(formatter, r); }, erreur, texte);
  NetDonneeEtape([&](IPtr<IResultat>& r) { ApresSerialisation(r); }, erreur, texte);
  if (erreur) throw EExceptionSerializationNetDonnee(IPtr<IResultat>(erreur.get()));
}

void TCustomNetDonnee::Deserialiser(IFormatter* formatter, TypeClasseFormatSerialisation) {
  const QString texte = Format(ChargerChaine(NetDonnee_RS_ErreurDeserialisation), {FNom});
  IPtr<IErreur> erreur;
  NetDonneeEtape([&](IPtr<IResultat>& r) { AvantDeserialisation(r); }, erreur, texte);
  NetDonneeEtape([&](IPtr<IResultat>& r) { DeserialiserEntete(formatter, r); }, erreur, texte);
  // Runs even if the header step failed, so an override must cope with the state that step left
  // behind.
  NetDonneeEtape([&](IPtr<IResultat>& r) { DeserialiserDonnees(formatter, r); }, erreur, texte);
  NetDonneeEtape([&](IPtr<IResultat>& r) { ApresDeserialisation(r); }, erreur, texte);
  if (erreur) throw EExceptionDeserializationNetDonnee(IPtr<IResultat>(erreur.get()));
}

void TCustomNetDonnee::SetEnvoiPartiel(bool actif) {
  if (actif == FEnvoiPartiel) return;
  // Set before the hook runs, so that GetEnvoiPartiel already gives the new mode inside it.
  FEnvoiPartiel = actif;
  if (actif) DebutEnvoiPartiel();
  else FinEnvoiPartiel();
}

void TCustomNetDonnee::AppliquerCommande(TCommandeModification*, IPtr<IResultat>& resultat) { resultat = nullptr; }
