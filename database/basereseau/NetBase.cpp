/*
 * Carries a network base through its life: checking and opening the file, reading it into the
 * tables base, correcting and verifying the content, writing it back and unloading it.
 * AffecterVersion decides which net data exist, so an open calls it with the file's version before
 * the read and with the application's after it. Errors that let the work go on are gathered and
 * handed back through `erreur`; the others are raised, and a failed open or creation unloads the
 * base. State bits kept in FOptions tell the tables what is under way.
 */
#include "database/basereseau/NetBase.h"

#include <QDir>
#include <QFileInfo>
#include <exception>
#include <typeinfo>

#include "database/base/BaseXi.h"
#include "database/basereseau/ContexteSerialisationNetBase.h"
#include "database/basereseau/FournisseursFlux.h"
#include "database/conversion/DictionnaireConvertisseurs.h"
#include "database/exceptions/ExceptionsNetBase.h"
#include "database/format/FichierNetBase.h"
#include "database/persistance/NetXi.h"
#include "database/session/NotificateurClients.h"
#include "foundation/application/InformationApplication.h"
#include "foundation/application/Verifiables.h"
#include "foundation/journal/JournalEvenements.h"
#include "foundation/noyau/ChainesRessource.h"
#include "foundation/noyau/Exceptions.h"
#include "foundation/noyau/FabriqueGuid.h"
#include "foundation/registre/Registre.h"
#include "serialisation/ordres/ProxiesServices.h"

RESOURCESTRING(NetBase_RS_FichierInexistant, "Le fichier n'existe pas !");
RESOURCESTRING(NetBase_RS_FichierUtilise, "Le fichier est utilisé par un autre processus");
RESOURCESTRING(NetBase_RS_FichierInvalide, "Fichier invalide");
RESOURCESTRING(NetBase_RS_VersionUlterieure, "Lecture de base ultérieure impossible");
RESOURCESTRING(NetBase_RS_Inexistant, "Le fichier %s n'existe pas");
RESOURCESTRING(NetBase_RS_ErreurLecture, "Erreur lecture base");
RESOURCESTRING(NetBase_RS_ErreurEcriture, "Erreur écriture base");
RESOURCESTRING(NetBase_RS_Conversion, "Conversion de la base de %s en %s");
RESOURCESTRING(NetBase_RS_Lecture, "Lecture de la base %s");
RESOURCESTRING(NetBase_RS_Creation, "Création de la base %s");
RESOURCESTRING(NetBase_RS_Enregistrement, "Enregistrement base en cours");
RESOURCESTRING(NetBase_RS_Patchs, "PATCHS CORRECTIFS");
RESOURCESTRING(NetBase_RS_Verifications,
               "---------------------------------------\r\nERREURS VERIFICATIONS FIN LECTURE");
RESOURCESTRING(NetBase_RS_FermetureCourt, "Erreur écriture fichier : fermeture base");
RESOURCESTRING(NetBase_RS_FermetureDetail, "Flush en erreur");
RESOURCESTRING(NetBase_RS_Flush, "Erreur écriture fichier : Flush");
RESOURCESTRING(NetBase_RS_PositionTable, "Table de position %d hors de la base (%d tables)");

namespace {

// An empty collection becomes a null result, which callers read as no error.
IPtr<IResultat> ResultatNetBase(const IPtr<IErreur>& erreur) { return IPtr<IResultat>(erreur.get()); }

// A null result is ignored, so callers can pass on each step's result untested. The collection
// goes by reference because it starts null.
void CollecterNetBase(IResultat* resultat, IPtr<IErreur>& collecte, const QString& texte) {
  if (resultat) AjouterResultatAErreur(resultat, collecte, texte);
}

// Runs `action` when the scope ends.
template <class F>
class TALaFinNetBase {
 public:
  explicit TALaFinNetBase(F action) : FAction(std::move(action)) {}
  // Also runs while an exception unwinds the scope, which is why states are cleared through it.
  ~TALaFinNetBase() { FAction(); }
  TALaFinNetBase(const TALaFinNetBase&) = delete;
  TALaFinNetBase& operator=(const TALaFinNetBase&) = delete;

 private:
  F FAction;
};

TypeVersion TroisNumerosNetBase(const TypeVersion& version) { return TypeVersion(version, 3); }

// Liberer belongs to the object and not to the interface, hence the cast; a null pointer is
// ignored.
void LibererFichierNetBase(IFichierNetBase* fichier) {
  if (auto* objet = dynamic_cast<TObjetInterfacable*>(fichier)) objet->Liberer();
}

}  // namespace

// --- Construction ------------------------------------------------------------------

TNetBase::TNetBase(int32_t numero, TBaseXi* baseXi, uint32_t options, IPersonnalisationNetBase* personnalisation,
                   TMulticastEventsManager* evenements)
    : TImplemente(false), FEvenements(evenements), FNumero(numero), FOptions(options) {
  // Without a file, the customisation still supplies the formatter list and the file object here,
  // but it is not kept: the later hooks test FPersonnalisation and are skipped.
  IPtr<IPersonnalisationNetBase> donnee(personnalisation);
  if (!(options & OptionNetBase::SansFichier)) FPersonnalisation = donnee;
  if (donnee) FListeFormatterClass = donnee->GetListeFormatterClass();
  if (donnee) FFichier = donnee->CreerFichier(this);
  if (!FFichier) FFichier = ::Creer<TFichierNetBase>(static_cast<INetBaseFichier*>(this), nullptr, QString());
  // With no events manager supplied, the file object reports to the base's own.
  FFichier->SetGestionnaireEvenements(FEvenements ? FEvenements : &FEvenementsPropres);
  if (FPersonnalisation)
    FSessionTravail =
        FPersonnalisation->CreerSessionTravail(&FEvenementsPropres, this, static_cast<IControleBase*>(this));
  // Made before SetBaseXi, which installs this list in the tables base.
  FProxiesLocaux = new TListeProxiesServicesInvocables;
  SetBaseXi(baseXi);
}

// A published base is counted by its instantiator: it goes once withdrawn
// (Decharger) or when the instantiator goes.
TNetBase::~TNetBase() {
  // The order matters: the session goes while everything it may use still exists, and the file
  // object is freed only after the destruction event.
  FSessionTravail = nullptr;
  delete FConvertisseurs;
  FControleursPostLecture.clear();
  // The tables base outlives this object, so it must drop the list before the list is deleted.
  if (FBaseXi && !(FOptions & OptionNetBase::SansFichier)) TSetupBaseXi::SetListeProxies(*FBaseXi, nullptr);
  delete FProxiesLocaux;
  // Needs FBaseXi to unhook the placeholder persistences from the tables, so FBaseXi is cleared
  // after it.
  ViderNetDonnees();
  FBaseXi = nullptr;
  Declencher(TypeEvenementNetBase::evt_DestructionBase);
  LibererFichierNetBase(FFichier);
  FContexte = nullptr;
}

// --- Infos -------------------------------------------------------------------------

TypeVersion TNetBase::GetVersionCourante() {
  IPtr<IInformationApplication> information = GetInformationApplication();
  return information ? information->GetVersion() : TypeVersion();
}

bool TNetBase::EstLectureIndirecte() {
  // The cancelling option wins when both are set.
  return (FOptions & OptionNetBase::LectureIndirecte) && !(FOptions & OptionNetBase::AnnuleLectureIndirecte);
}

QString TNetBase::GetIdentifiant() { return (FOptions & OptionNetBase::IdentifiantVide) ? QString() : FIdentifiant; }

// One shared context, made at the first request and kept until the base goes. The name "NetBase"
// leads back to this object.
IPtr<IContexteSerialisation> TNetBase::GetContexteSerialisation() {
  if (!FContexte) {
    auto* contexte = ::Creer<TContexteSerialisationNetBase>(static_cast<INetBaseFichier*>(this));
    FContexte = IPtr<IContexteSerialisation>(contexte);
    contexte->SetObjet(QStringLiteral("NetBase"), this);
  }
  return FContexte;
}

// Unlike GetContexteSerialisation, gives a new context at each call, so objects named in one are
// not seen in another.
IPtr<IInterface> TNetBase::CreerContexteSerialisation() {
  auto* contexte = ::Creer<TContexteSerialisationNetBase>(static_cast<INetBaseFichier*>(this));
  // The counted pointer is taken at once, since an auto-free context goes with its last reference.
  IPtr<IInterface> resultat(static_cast<IContexteSerialisationObjets*>(contexte));
  contexte->SetObjet(QStringLiteral("NetBase"), this);
  return resultat;
}

QString TNetBase::GetNom() const { return FNomAffichage.isEmpty() ? QFileInfo(FNomFichier).fileName() : FNomAffichage; }

// --- State -------------------------------------------------------------------------

void TNetBase::AjouterEtat(int bit) {
  // Setting a bit that is already set must not notify the tables a second time.
  if (AEtat(bit)) return;
  // States and options share this word. A state is given as a bit position, so 3 sets the value 8,
  // whereas the options are tested as masks.
  FOptions |= 1u << bit;
  for (TCustomNetDonnee* donnee : FDonnees)
    if (auto* table = dynamic_cast<TCustomNetTable*>(donnee)) table->EtatAjoute(bit);
  SurChangementEtat(bit, true);
  // The file object is told last, once the tables know the state, and only if it supports partial
  // sending.
  if (bit == EtatNetBase::EnvoiPartiel)
    if (IPtr<INetEnvoiPartiel> envoi = QueryInterfacePtr<INetEnvoiPartiel>(FFichier)) envoi->DebutEnvoiPartiel();
}

void TNetBase::RetirerEtat(int bit) {
  // Mirror of AjouterEtat: only a real change is passed on, so starts and ends stay paired.
  if (!AEtat(bit)) return;
  FOptions &= ~(1u << bit);
  for (TCustomNetDonnee* donnee : FDonnees)
    if (auto* table = dynamic_cast<TCustomNetTable*>(donnee)) table->EtatRetire(bit);
  SurChangementEtat(bit, false);
  if (bit == EtatNetBase::EnvoiPartiel)
    if (IPtr<INetEnvoiPartiel> envoi = QueryInterfacePtr<INetEnvoiPartiel>(FFichier)) envoi->FinEnvoiPartiel();
}

void TNetBase::SetMarqueModification(bool valeur) { FMarqueModification = valeur; }

// Returns true only to the call that makes the session active. The notification group opened here
// is closed by Fermer.
bool TNetBase::ActiverSession() {
  if (FSessionActive) return false;
  FSessionActive = true;
  if (FNotificateur) FNotificateur->DebutGroupement();
  return true;
}

bool TNetBase::SessionTravailOccupee() {
  // No session, or one without this interface, counts as not busy.
  IPtr<ISessionDeTravail> session = QueryInterfacePtr<ISessionDeTravail>(FSessionTravail.get());
  return session && session->EstActive();
}

// --- Services ----------------------------------------------------------------------

void TNetBase::SetBaseXi(TBaseXi* baseXi) {
  FBaseXi = baseXi;
  ActualiserServices();
}

// Chooses the services the tables base uses. A running simulation forces the local list; otherwise
// the replacement list wins if there is one. With a replacement set, the first DebutSimulation
// switches to the local list and the matching FinSimulation switches back.
void TNetBase::ActualiserServices() {
  if (!FBaseXi || (FOptions & OptionNetBase::SansFichier)) return;
  TListeProxiesServicesInvocables* enVigueur = FProxiesRemplacement ? FProxiesRemplacement : FProxiesLocaux;
  TSetupBaseXi::SetListeProxies(*FBaseXi, FNombreSimulations > 0 ? FProxiesLocaux : enVigueur);
}

void TNetBase::SetProxiesServicesLocaux(TListeProxiesServicesInvocables* liste) {
  // The old list is deleted only after the new one is installed, so the tables base does not hold
  // a deleted list. Passing the current list again deletes nothing.
  TListeProxiesServicesInvocables* precedente = FProxiesLocaux;
  // Null is replaced by an empty list, so there is always a local list to fall back on.
  FProxiesLocaux = liste ? liste : new TListeProxiesServicesInvocables;
  ActualiserServices();
  if (precedente != FProxiesLocaux) delete precedente;
}

void TNetBase::SetProxiesRemplacement(TListeProxiesServicesInvocables* liste) {
  // Not owned: the base does not delete this list. Null returns to the local list.
  FProxiesRemplacement = liste;
  ActualiserServices();
}

void TNetBase::DebutSimulation() {
  // A counter, so simulations may be nested: the local list stays in force until the last one
  // ends.
  ++FNombreSimulations;
  ActualiserServices();
}

void TNetBase::FinSimulation() {
  // An end without a start leaves the counter at zero.
  if (FNombreSimulations > 0) --FNombreSimulations;
  ActualiserServices();
}

// --- Names -------------------------------------------------------------------------

bool TNetBase::SetNomFichier(const QString& nom, bool sansFichier) {
  const QString complet = nom.isEmpty() ? QString() : QFileInfo(nom).absoluteFilePath();
  const QString precedent = FNomFichier;
  // Only the remembered name changes in this case; the file object keeps its own. Detacher relies
  // on it to forget the name.
  if (sansFichier) {
    FNomFichier = complet;
  } else {
    IPtr<IResultat> erreur;
    // When the file object refuses the name, its previous one is put back, FNomFichier stays as it
    // was and no event goes out. The caller learns of it only through the false result.
    FFichier->SetNomFichier(complet, true, erreur);
    if (erreur) {
      IPtr<IResultat> ignore;
      FFichier->SetNomFichier(precedent, false, ignore);
      return false;
    }
    // Read back from the file object, so both hold the same name.
    FNomFichier = FFichier->GetNomFichier();
  }
  if (FNomFichier != precedent) Declencher(TypeEvenementNetBase::evt_NomBaseChange);
  return true;
}

// --- Net data ----------------------------------------------------------------------

TCustomNetDonnee* TNetBase::GetNetDonneeParNom(const QString& nom) {
  // The name itself is the fallback when the translator changes nothing. Translation uses the
  // version of the file as it was read, not the version the base has since taken.
  QString cherche = nom;
  if (FTraducteurNom) FTraducteurNom->TraduireNomDonnee(nom, FVersionInitiale, cherche);
  return FDonneesParNom.value(cherche, nullptr);
}

TCustomNetDonnee* TNetBase::GetNetTableParNom(const QString& nom) {
  TCustomNetDonnee* donnee = GetNetDonneeParNom(nom);
  // Data that exist under this name but are not a table give null.
  return FNetTables.contains(donnee) ? donnee : nullptr;
}

TCustomNetDonnee* TNetBase::GetNetTableParNum(int32_t indice) {
  if (indice < 0 || indice >= FNetTables.size())
    throw ERangeError(Format(ChargerChaine(NetBase_RS_PositionTable), {indice, int32_t(FNetTables.size())}));
  return FNetTables[indice];
}

void TNetBase::AjouterNetDonnee(TCustomNetDonnee* donnee, bool estTable) {
  if (!donnee) return;
  FDonnees.append(donnee);
  FDonneesParNom.insert(donnee->Nom(), donnee);
  // The order of adding is the position GetNetTableParNum uses. Data that are not tables are left
  // out of it.
  if (estTable) FNetTables.append(donnee);
  FFichier->AjouterNetDonnee(donnee);
}

// Gives a table its net counterpart if the base's version already has it. For a table introduced
// in 2.1, a base in 2.0 gets no net table, and null is returned.
TNetXi* TNetBase::CreerNetXi(const TFabriqueNetXi& fabrique, std::type_index classeTable, const QString& nom,
                             const QList<uint8_t>& versionNumeros) {
  TXiClientServeur_* table = FBaseXi ? FBaseXi->GetTableFromType(classeTable) : nullptr;
  if (fabrique && FVersion >= TypeVersion(versionNumeros, QString())) {
    IPtr<ISessionDeTravail> session = QueryInterfacePtr<ISessionDeTravail>(FSessionTravail.get());
    TNetXi* netXi = fabrique(this, FBaseXi, table, nom, session.get(), versionNumeros);
    AjouterNetDonnee(netXi, true);
    return netXi;
  }
  // The table exists in memory but has no place in this version of the base; it gets a placeholder
  // persistence, which ViderNetDonnees later removes.
  if (table) {
    auto* bidon = ::Creer<TPersistanceBidonPourIdentsAuto>(table);
    FPersistancesBidon.append(bidon);
    table->SetPersistance(bidon);
  }
  return nullptr;
}

void TNetBase::ViderNetDonnees() {
  // The lists are emptied before the objects are freed, so an object that looks back into the base
  // while going finds no freed neighbour.
  const QList<TCustomNetDonnee*> donnees = std::exchange(FDonnees, {});
  FNetTables.clear();
  FDonneesParNom.clear();
  for (TCustomNetDonnee* donnee : donnees) donnee->Liberer();
  // A table is unhooked only if it still uses this placeholder; a persistence set since then is
  // left alone. The placeholder is freed after the tables have let go of it.
  for (TPersistanceBidonPourIdentsAuto* bidon : std::exchange(FPersistancesBidon, {})) {
    if (FBaseXi)
      for (int32_t i = 0; i < FBaseXi->NombreTables(); ++i)
        if (TXiClientServeur_* table = FBaseXi->GetTableFromIndex(i); table && table->GetPersistance() == bidon)
          table->SetPersistance(nullptr);
    bidon->Liberer();
  }
}

// Changes the version and, unless the change is minor, rebuilds the net data to match. `initiale`
// also records it as the version the base came from, which conversions and patches use later.
void TNetBase::AffecterVersion(const TypeVersion& version, bool initiale) {
  // Same first three numbers: the net data would be the same, so they are kept and only the
  // version is recorded.
  if (TroisNumerosNetBase(version) == TroisNumerosNetBase(FVersion) && !FVersion.Numeros.isEmpty() &&
      !version.Numeros.isEmpty()) {
    FVersion = version;
    if (initiale) FVersionInitiale = version;
    return;
  }
  // Tested before FVersion is overwritten. Going from 5.1.3 to 5.2.0 gives a new identifier, since
  // 5.1.3 is below 5.2; going to 5.1.7 keeps it, since 5.1.3 is not below 5.1.
  if (!FVersion.Numeros.isEmpty() && FVersion < TypeVersion(version, 2)) FIdentifiant = TBRFactoryGUID::CreateGUID();
  FVersion = version;
  if (initiale) FVersionInitiale = version;
  const TypeVersion courante = GetVersionCourante();
  // Converters are wanted only when the base is not in the application's version. An existing
  // dictionary is kept, as LireDepuisFournisseur has yet to run it.
  if (!FVersion.Numeros.isEmpty() && FVersion != courante && !FConvertisseurs)
    FConvertisseurs = new TDictionnaireConvertisseurs;
  // The old net data go before CreerNetDonnees makes those of the new version, which would
  // otherwise mix with them.
  ViderNetDonnees();
  // An empty version means no base: no net data are made, and the initial version is forgotten
  // too.
  if (FVersion.Numeros.isEmpty()) {
    FVersionInitiale = TypeVersion();
    return;
  }
  CreerNetDonnees();
  if (TroisNumerosNetBase(FVersion) < TroisNumerosNetBase(courante)) AjouterEtat(EtatNetBase::VersionAncienne);
  else RetirerEtat(EtatNetBase::VersionAncienne);
}

// Empties the tables so that a read or an initialisation starts from nothing. With indirect
// reading the customisation is not called here; Lire calls its ApresChargement instead.
void TNetBase::PreparerTables() {
  if (FBaseXi) FBaseXi->Vider();
  if (!EstLectureIndirecte() && FPersonnalisation) FPersonnalisation->ApresInstanciation(this);
}

// Takes over only the format code and the file extension; content, version and name stay as they
// are.
void TNetBase::Assigner(TNetBase* source) {
  FCodeFormat = source->FCodeFormat;
  if (FFichier->GetExtension() != source->FFichier->GetExtension())
    FFichier->SetExtension(source->FFichier->GetExtension());
}

// --- File check --------------------------------------------------------------------

int TNetBase::ControlerVersionFichier(IListeNetFormatterClass*, int32_t retourSonde, const TClasseNetFormatter*,
                                      const TypeVersion& version, uint8_t, QString& erreur) {
  // Answer 0 leaves the decision to the probe result. For a probe result of 1, which
  // VerifierFichier would report as an invalid file, a version later than the application's gets a
  // more precise message.
  if (retourSonde != 1) return 0;
  if (TroisNumerosNetBase(version) > TroisNumerosNetBase(GetVersionCourante())) {
    erreur = ChargerChaine(NetBase_RS_VersionUlterieure);
    return -1;
  }
  return 0;
}

// Probes the file before anything is opened and raises if it cannot be read. On success the base
// takes the file's format code and version, which prepares the net data for the read.
void TNetBase::VerifierFichier(const QString& nom) {
  const TClasseNetFormatter* classe = nullptr;
  TypeVersion version;
  uint8_t code = 0;
  const QString complet = QFileInfo(nom).absoluteFilePath();
  // Without a formatter list nothing can be recognised, so only existence is tested, to choose
  // between the "invalid" and "does not exist" messages.
  const int32_t sonde = FListeFormatterClass ? FListeFormatterClass->SonderFichier(complet, classe, version, code)
                                             : (QFileInfo::exists(complet) ? -1 : -3);
  QString erreur;
  const int reponse = ControlerVersionFichier(FListeFormatterClass.get(), sonde, classe, version, code, erreur);
  // A negative answer is a refusal with its own message or a general one; a positive answer
  // without a message accepts the file whatever the probe found.
  if (reponse == 0) {
    switch (sonde) {
      case -3: erreur = ChargerChaine(NetBase_RS_FichierInexistant); break;
      case -2: erreur = ChargerChaine(NetBase_RS_FichierUtilise); break;
      case -1:
      case 1: erreur = ChargerChaine(NetBase_RS_FichierInvalide); break;
      default: break;
    }
  } else if (reponse < 0 && erreur.isEmpty()) {
    erreur = ChargerChaine(NetBase_RS_FichierInvalide);
  }
  if (!erreur.isEmpty()) throw EExceptionNet(IPtr<IResultat>(NouvelleErreur(erreur).get()));
  // Reached only by an accepted file: a refused one leaves the format code, version and net data
  // untouched.
  FCodeFormat = code;
  AffecterVersion(version, true);
}

// --- Opening modes -----------------------------------------------------------------

void TNetBase::OuvrirFichier(const QList<TypeModeOuvertureFichier>& modes,
                             IGestionResultatVerrouillageFichier* gestionnaireVerrou) {
  // A handler given for this call takes precedence over the one the base keeps.
  IGestionResultatVerrouillageFichier* gestionnaire =
      gestionnaireVerrou ? gestionnaireVerrou : FGestionnaireVerrou.get();
  // Creation, a complete write or the matching option may make the file; a plain open of a missing
  // file must fail.
  const bool creerSiAbsent =
      AEtat(EtatNetBase::Creation) || (FOptions & OptionNetBase::CreerSiAbsent) || AEtat(EtatNetBase::EcritureComplete);
  // Modes are tried in the order given and the first that works is kept. When all fail, the
  // function returns without raising and the file object has no open file; Creer tests for that,
  // and on an open the stream supplier raises.
  for (int i = 0; i < modes.size(); ++i) {
    const TypeModeOuvertureFichier mode = modes[i];
    // Each attempt starts from a closed file, so nothing is left over from the mode before.
    FFichier->Fermer();
    IPtr<IResultat> erreur;
    try {
      if (FFichier->Existe()) FFichier->Ouvrir(mode, false, erreur);
      else if (creerSiAbsent) FFichier->Creer(mode, erreur);
      else
        // A missing file is a failed attempt (the read would find nothing to read).
        erreur = IPtr<IResultat>(
            NouvelleErreur(Format(ChargerChaine(NetBase_RS_Inexistant), {FFichier->GetNomFichier()})).get());
    } catch (const Exception& e) {
      // An exception counts as a failed attempt, so the next mode still gets its turn.
      erreur = IPtr<IResultat>(NouvelleErreur(e.Message()).get());
    }
    // Both are needed: no error reported and a file really open.
    if (!erreur && FFichier->GetFichierReseau()) {
      FModeOuverture = mode;
      if (gestionnaire) gestionnaire->OuvertureReussie(this, mode);
      return;
    }
    FFichier->Fermer();
    if (gestionnaire)
      gestionnaire->EchecOuverture(this, mode,
                                   i + 1 < modes.size() ? modes[i + 1] : TypeModeOuvertureFichier::GOF_Aucun, FFichier);
  }
}

// --- Open --------------------------------------------------------------------------

void TNetBase::MessageLecture(IProgression* indicateur) {
  if (!indicateur) return;
  const TypeVersion application = GetVersionCourante();
  // A base from an earlier version is announced as a conversion, with both version numbers;
  // otherwise the file name is shown.
  if (FVersionInitiale < TroisNumerosNetBase(application) || AEtat(EtatNetBase::VersionAncienne))
    indicateur->SetTexte(Format(ChargerChaine(NetBase_RS_Conversion),
                                {TypeVersion(FVersionInitiale, 4).EnChaine(), TypeVersion(application, 4).EnChaine()}));
  else indicateur->SetTexte(Format(ChargerChaine(NetBase_RS_Lecture), {FNomFichier}));
  indicateur->SetValeur(0);
  // One step per table, plus the one LireDepuisFournisseur adds after the file is read.
  indicateur->SetValeurMax(NombreNetTables() + 1);
  indicateur->Afficher();
}

bool TNetBase::GetMessageAbandon(int, const TypeVersion&, QString& message, QString& titre) {
  message.clear();
  titre.clear();
  // False means there is no special message, so CompleterAbandon adds neither title nor text.
  return false;
}

void TNetBase::CompleterAbandon(EExceptionAbandonLecture& e, const IPtr<IErreur>& collecte) {
  // Errors gathered so far are attached even for a silent abandon, which gets no title or message.
  if (collecte) e.AjouterResultatParent(ResultatNetBase(collecte));
  if (e.Cause() == TypeCauseAbandonLecture::ResterSilencieux) return;
  QString message;
  QString titre;
  if (GetMessageAbandon(int(e.Cause()), FVersionInitiale, message, titre)) {
    e.SetTitre(titre);
    if (!message.isEmpty()) e.AjouterResultatParent(IPtr<IResultat>(NouvelleErreur(message).get()));
  }
}

void TNetBase::Ouvrir(const QString& nom, const QList<TypeModeOuvertureFichier>& modes, IProgression* indicateur,
                      uint8_t genre, uint32_t numero, IGestionResultatVerrouillageFichier* gestionnaireVerrou,
                      IPtr<IResultat>& erreur) {
  erreur = nullptr;
  // A compaction handler that made the file readable gets one more open, not more.
  for (int essai = 0;; ++essai) {
    // Set by OuvrirUneFois when the file holds commands. In that case it returns without raising,
    // with the file closed and the base unloaded.
    bool aConvertir = false;
    OuvrirUneFois(nom, modes, indicateur, genre, numero, gestionnaireVerrou, aConvertir);
    if (!aConvertir) return;
    const TypeVersion versionFichier = FVersionInitiale;
    // Only the first attempt may call the handler: if the compacted file still holds commands, the
    // second attempt ends in the exception below.
    if (essai == 0 && FCompactage &&
        FCompactage->Compacter(QFileInfo(nom).absoluteFilePath(), FCodeFormat, versionFichier, indicateur))
      continue;
    throw EExceptionAbandonLecture(TypeCauseAbandonLecture::ErreurInconnue,
                                   IPtr<IResultat>(NouvelleErreur(ChargerChaine(NetBase_RS_ErreurLecture)).get()));
  }
}

void TNetBase::OuvrirUneFois(const QString& nom, const QList<TypeModeOuvertureFichier>& modes, IProgression* indicateur,
                             uint8_t genre, uint32_t numero, IGestionResultatVerrouillageFichier* gestionnaireVerrou,
                             bool& aConvertir) {
  FIdentifiant.clear();
  FModeOuverture = TypeModeOuvertureFichier::GOF_Aucun;
  // Outside the try: a file refused here raises directly, without the unloading and the failure
  // hook used further down.
  VerifierFichier(nom);
  bool reussi = false;
  std::exception_ptr echec;
  IPtr<IErreur> collecte;
  try {
    SetNomFichier(nom, false);
    OuvrirFichier(modes.isEmpty() ? GetModesOuvertureParDefaut() : modes, gestionnaireVerrou);
    // Comes after VerifierFichier has made the net data and before the read fills the tables.
    PreparerTables();
    AvantLectureFichier();
    MessageLecture(indicateur);
    bool lu = false;
    try {
      IPtr<IFournisseurFluxLecture> fournisseur(::Creer<TFournisseurFluxLectureFichiersVerrouilles>());
      IPtr<IResultat> resultat;
      Lire(fournisseur.get(), indicateur, resultat);
      CollecterNetBase(resultat.get(), collecte, ChargerChaine(NetBase_RS_ErreurLecture));
      lu = true;
    } catch (EExceptionLectureCommandesSurConversion&) {
      // Not a failure yet: with `lu` false the steps after the read are skipped, and the common
      // exit closes and unloads without raising.
      aConvertir = true;
    }
    if (lu) {
      // User parameters are either loaded from their own store or, failing that, set to defaults
      // when the base wants it.
      if (GererParametresUtilisateur(true)) {
        ChargerParametresUtilisateur(genre, numero, indicateur);
      } else if (InitialiserParametresUtilisateurParDefaut()) {
        IPtr<IResultat> resultat;
        InitialiserParametresUtilisateur(resultat);
        CollecterNetBase(resultat.get(), collecte, ChargerChaine(NetBase_RS_ErreurLecture));
      }
      // From here on the base is in the application's version. Passing false keeps
      // FVersionInitiale as the file's version, which ApresLectureFichier still receives.
      AffecterVersion(GetVersionCourante(), false);
      TraiterVersionLue(FVersion);
      try {
        // Runs after the version change, so the controllers see the base as it will be used. A
        // refusal takes the errors gathered so far with it and then goes through the failure exit.
        for (const IPtr<IControleurPostLecture>& controleur : FControleursPostLecture) controleur->Controler(this);
      } catch (EExceptionAbandonLecture& e) {
        CompleterAbandon(e, collecte);
        throw;
      }
      ApresLectureFichier(FVersionInitiale, indicateur);
      Declencher(TypeEvenementNetBase::evt_FinLectureBase);
      reussi = true;
    }
  } catch (...) {
    // Kept rather than handled here, so that failures and files to be compacted share one
    // clean-up; it is raised again once that is done.
    echec = std::current_exception();
  }
  if (indicateur) indicateur->Masquer();
  if (reussi) {
    ApresOuvertureReussie();
    return;
  }
  // The file is closed before the base is unloaded and the failure hook is called.
  FFichier->Fermer();
  Decharger();
  ApresEchecOuverture();
  if (echec) std::rethrow_exception(echec);
}

void TNetBase::ApresOuvertureReussie() { MemoriserBase(FNomFichier); }

// --- Read --------------------------------------------------------------------------

void TNetBase::Lire(IFournisseurFluxLecture* fournisseur, IProgression* indicateur, IPtr<IResultat>& erreur) {
  erreur = nullptr;
  const QString texte = ChargerChaine(NetBase_RS_ErreurLecture);
  IPtr<IErreur> collecte;
  try {
    // Tells the tables base of the step reached: 0 before a read, 1 after it, 2 and 3 before and
    // after the unloading in Decharger.
    NotifierChargementBaseXi(0);
    IPtr<IResultat> resultat;
    AvantLecture(resultat);
    CollecterNetBase(resultat.get(), collecte, texte);
    // The base does not count as loaded while its content is being replaced; if the read fails, it
    // stays so.
    RetirerEtat(EtatNetBase::Chargee);
    AjouterEtat(EtatNetBase::LectureEnCours);
    {
      // Clears the reading state even if the read raises.
      TALaFinNetBase finLecture([this] { RetirerEtat(EtatNetBase::LectureEnCours); });
      LireDepuisFournisseur(fournisseur, indicateur, collecte);
    }
    // Counterpart of PreparerTables, which skipped the customisation for an indirect read.
    if (EstLectureIndirecte() && FPersonnalisation) FPersonnalisation->ApresChargement(this);
    Declencher(TypeEvenementNetBase::evt_FinLectureDonnees);
    {
      uint8_t optionsIndicateur = 0;
      if (indicateur) {
        indicateur->SetValeur(0);
        // The indicator's options are changed for the corrections and checks only; the guard puts
        // them back on every way out.
        optionsIndicateur = indicateur->GetOptions();
        indicateur->SetOptions(2);
      }
      TALaFinNetBase restaurer([indicateur, optionsIndicateur] {
        if (indicateur) indicateur->SetOptions(optionsIndicateur);
      });
      // Corrections and patches come before the verifier and the final check, so that these judge
      // the corrected content.
      AvantCorrections(resultat);
      CollecterNetBase(resultat.get(), collecte, texte);
      if (FPersonnalisation) {
        // Patch results are gathered apart and joined to the rest as one group under their own
        // heading.
        IPtr<IErreur> patchs;
        for (const IPtr<IPatcheurNetBase>& patcheur : FPersonnalisation->GetPatcheurs(this))
          if (patcheur)
            CollecterNetBase(patcheur->Patcher(this, FVersionInitiale, AEtat(EtatNetBase::VersionAncienne)).get(),
                             patchs, ChargerChaine(NetBase_RS_Patchs));
        CollecterNetBase(ResultatNetBase(patchs).get(), collecte, texte);
        if (IPtr<IVerificateurNetBase> verificateur = FPersonnalisation->GetVerificateur(this))
          CollecterNetBase(verificateur->Verifier(FBaseXi).get(), collecte, texte);
      }
      if (FBaseXi) FBaseXi->ApresChargementTables();
      TraiterApresLecture(indicateur, resultat);
      CollecterNetBase(resultat.get(), collecte, texte);
      if (FBaseXi) {
        IPtr<IResultat> verification =
            FBaseXi->VerifierApresLecture(CreerOptionsVerification(uint8_t(FOptionsVerification)).get());
        // Only a verification that amounts to an error is reported; a milder result is dropped.
        if (verification && verification->EstErreur()) {
          IPtr<IErreur> titre = NouvelleErreur(ChargerChaine(NetBase_RS_Verifications));
          titre->AjouterResultat(verification.get());
          CollecterNetBase(ResultatNetBase(titre).get(), collecte, texte);
        }
      }
    }
    // Set before the event and the notification, so that whoever receives them finds the base
    // already loaded.
    AjouterEtat(EtatNetBase::Chargee);
    Declencher(TypeEvenementNetBase::evt_ChargementBaseChange);
    NotifierChargementBaseXi(1);
  } catch (EExceptionLectureCommandesSurConversion&) {
    // Passed on unchanged: OuvrirUneFois needs this exact type to ask for a compaction, and the
    // handlers below would turn it into an abandon.
    throw;
  } catch (EExceptionAbandonLecture& e) {
    CompleterAbandon(e, collecte);
    throw;
  } catch (EExceptionNet& e) {
    CollecterNetBase(e.GetResultat().get(), collecte, texte);
    // The new exception already carries the collected errors, so CompleterAbandon gets an empty
    // collection and does not attach them twice.
    EExceptionAbandonLecture abandon(TypeCauseAbandonLecture::ErreurInconnue, ResultatNetBase(collecte));
    CompleterAbandon(abandon, {});
    throw abandon;
  } catch (const Exception& e) {
    CollecterNetBase(NouvelleErreur(e.Message()).get(), collecte, texte);
    EExceptionAbandonLecture abandon(TypeCauseAbandonLecture::ErreurInconnue, ResultatNetBase(collecte));
    CompleterAbandon(abandon, {});
    throw abandon;
  }
  // The read succeeded; what comes back here are errors that did not stop it.
  erreur = ResultatNetBase(collecte);
}

void TNetBase::LireDepuisFournisseur(IFournisseurFluxLecture* fournisseur, IProgression* indicateur,
                                     IPtr<IErreur>& collecte) {
  const QString texte = ChargerChaine(NetBase_RS_ErreurLecture);
  // Names of the tables the file contained, filled by the read and used below to find those it
  // lacked.
  QStringList nomsLus;
  // Before the guard: if it raises, no stream has been installed and there is nothing to restore.
  fournisseur->Preparer(FFichier);
  {
    // Gives the file object its own file back even if the read fails, and before the initial
    // articles and conversions run.
    TALaFinNetBase restituer([this, fournisseur] { fournisseur->Restituer(FFichier); });
    try {
      IPtr<IResultat> resultat;
      FFichier->Lire(&nomsLus, indicateur, resultat);
      CollecterNetBase(resultat.get(), collecte, texte);
    } catch (EExceptionFormatFichierInconnu& e) {
      // Unknown formats and read errors become an abandon with the same result, so callers have a
      // single exception type to deal with.
      throw EExceptionAbandonLecture(TypeCauseAbandonLecture::ErreurInconnue, e.GetResultat());
    } catch (EExceptionLectureFichier& e) {
      throw EExceptionAbandonLecture(TypeCauseAbandonLecture::ErreurInconnue, e.GetResultat());
    }
    if (indicateur) indicateur->Avancer(1);
  }
  // Tables read from the file made their initial articles themselves.
  if (FBaseXi) {
    for (int32_t i = 0; i < FBaseXi->NombreTables(); ++i) {
      TXiClientServeur_* table = FBaseXi->GetTableFromIndex(i);
      // A table missing from the file, for example one added since the version that wrote it, gets
      // its initial articles here, as in a new base.
      if (!table || nomsLus.contains(QString::fromLatin1(table->ClassName()))) continue;
      const std::type_index classe(typeid(*table));
      CollecterNetBase(FBaseXi->AppliquerGestionnairesArticlesInitiaux(classe, 0).get(), collecte, texte);
    }
  }
  // Conversions run once everything is in the tables. The dictionary serves for one read and is
  // then deleted; AffecterVersion makes another when needed.
  if (FConvertisseurs) {
    IPtr<IErreur> conversion = FConvertisseurs->TraiterPostLecture();
    delete std::exchange(FConvertisseurs, nullptr);
    CollecterNetBase(ResultatNetBase(conversion).get(), collecte, texte);
  }
}

// --- New base ----------------------------------------------------------------------

void TNetBase::PreparerNouvelleBase(const std::function<void(TNetBase*)>& initialiseur, bool complete,
                                    IPtr<IResultat>& erreur) {
  erreur = nullptr;
  try {
    // A new base has no file to give its format code, so it takes that of the writing formatter.
    if (FListeFormatterClass)
      if (const TClasseNetFormatter* ecriture = FListeFormatterClass->GetClasseEcriture())
        FCodeFormat = ecriture->GetCodeFormat();
    AffecterVersion(GetVersionCourante(), true);
    PreparerTables();
    // Works on emptied tables whose net data already exist, before the initial articles are added.
    if (initialiseur) initialiseur(this);
    // Set after AffecterVersion, which may itself replace the identifier.
    FIdentifiant = TBRFactoryGUID::CreateGUID();
    for (TCustomNetDonnee* donnee : FNetTables)
      if (auto* table = dynamic_cast<TCustomNetTable*>(donnee)) table->PreparerNouvelleTable();
    IPtr<IErreur> collecte;
    if (FBaseXi) {
      // No class is given, unlike after a read, where the handlers are applied one missing table
      // at a time.
      CollecterNetBase(FBaseXi->AppliquerGestionnairesArticlesInitiaux(std::nullopt, 0).get(), collecte,
                       ChargerChaine(NetBase_RS_ErreurLecture));
      FBaseXi->ApresChargementTables();
    }
    IPtr<IResultat> resultat;
    InitialiserParametresUtilisateur(resultat);
    CollecterNetBase(resultat.get(), collecte, ChargerChaine(NetBase_RS_ErreurLecture));
    // CreerNouvelleBase passes false because Creer follows and signals the loading itself, after
    // reading the file back.
    if (complete) {
      AjouterEtat(EtatNetBase::Chargee);
      Declencher(TypeEvenementNetBase::evt_ChargementBaseChange);
      Declencher(TypeEvenementNetBase::evt_FinLectureBase);
      Declencher(TypeEvenementNetBase::evt_FinLectureParametresUtilisateurs);
    }
    erreur = ResultatNetBase(collecte);
  } catch (...) {
    // A half-prepared base is not left behind: it is unloaded before the exception goes on.
    Decharger();
    throw;
  }
}

void TNetBase::CreerNouvelleBase(const QString& nom, const QList<TypeModeOuvertureFichier>& modes,
                                 const std::function<void(TNetBase*)>& initialiseur, IProgression* indicateur,
                                 uint8_t genre, uint32_t numero,
                                 IGestionResultatVerrouillageFichier* gestionnaireVerrou, IPtr<IResultat>& erreur) {
  SetNomFichier(nom, false);
  // The content is first built in memory; Creer then writes it out.
  PreparerNouvelleBase(initialiseur, false, erreur);
  Creer(nom, modes, indicateur, gestionnaireVerrou, genre, numero, erreur);
}

// Writes the base held in memory to a new file, empties the tables, reads the file back and writes
// once more. The base in use is thus one that has been through its file, like a base opened
// normally.
void TNetBase::Creer(const QString& nom, const QList<TypeModeOuvertureFichier>& modes, IProgression* indicateur,
                     IGestionResultatVerrouillageFichier* gestionnaireVerrou, uint8_t genre, uint32_t numero,
                     IPtr<IResultat>& erreur) {
  erreur = nullptr;
  IPtr<IErreur> collecte;
  try {
    SetNomFichier(nom, false);
    // This state lets OuvrirFichier create the missing file; the guard clears it at the end of the
    // try block, also on an exception.
    AjouterEtat(EtatNetBase::Creation);
    TALaFinNetBase finCreation([this] { RetirerEtat(EtatNetBase::Creation); });
    OuvrirFichier(modes.isEmpty() ? GetModesOuvertureParDefaut() : modes, gestionnaireVerrou);
    // OuvrirFichier does not raise when every mode fails, so the absence of an open file is tested
    // here.
    if (!FFichier->GetFichierReseau())
      throw EExceptionNet(
          IPtr<IResultat>(NouvelleErreur(Format(ChargerChaine(NetBase_RS_Inexistant), {FNomFichier})).get()));
    if (indicateur) {
      indicateur->SetTexte(Format(ChargerChaine(NetBase_RS_Creation), {FNomFichier}));
      indicateur->Afficher();
    }
    IPtr<IResultat> resultat;
    Enregistrer(genre, numero, indicateur, 1, gestionnaireVerrou, resultat);
    CollecterNetBase(resultat.get(), collecte, ChargerChaine(NetBase_RS_ErreurEcriture));
    MessageLecture(indicateur);
    // The publication is withdrawn before the tables are emptied for the read-back.
    if (FPersonnalisation) FPersonnalisation->AvantFermeture(this);
    PreparerTables();
    AvantLectureFichier();
    IPtr<IFournisseurFluxLecture> fournisseur(::Creer<TFournisseurFluxLectureFichiersVerrouilles>());
    Lire(fournisseur.get(), indicateur, resultat);
    CollecterNetBase(resultat.get(), collecte, ChargerChaine(NetBase_RS_ErreurLecture));
    if (GererParametresUtilisateur(true)) ChargerParametresUtilisateur(genre, numero, indicateur);
    ApresLectureFichier(FVersionInitiale, indicateur);
    Declencher(TypeEvenementNetBase::evt_FinLectureBase);
    Declencher(TypeEvenementNetBase::evt_FinLectureParametresUtilisateurs);
    // The second write stores what the read and the steps after it have changed.
    Enregistrer(genre, numero, indicateur, 1, gestionnaireVerrou, resultat);
    CollecterNetBase(resultat.get(), collecte, ChargerChaine(NetBase_RS_ErreurEcriture));
    if (indicateur) indicateur->Masquer();
    ApresOuvertureReussie();
  } catch (...) {
    if (indicateur) indicateur->Masquer();
    // False: user parameters of a failed creation are not saved.
    FermerAvecParametres(false, genre, numero, indicateur);
    ApresEchecOuverture();
    throw;
  }
  erreur = ResultatNetBase(collecte);
}

// --- Write -------------------------------------------------------------------------

void TNetBase::Enregistrer(uint8_t genre, uint32_t numero, IProgression* indicateur, int parametres,
                           IGestionResultatVerrouillageFichier*, IPtr<IResultat>& erreur) {
  if (indicateur) indicateur->SetTexte(ChargerChaine(NetBase_RS_Enregistrement));
  // A null target means the base's own file and a complete write.
  Ecrire(nullptr, indicateur, false, erreur);
  // With 2 the user parameters are always saved, with 1 only if the base manages them, and with
  // another value not at all.
  if (parametres == 2 || (parametres == 1 && GererParametresUtilisateur(false)))
    EnregistrerParametresUtilisateur(genre, numero, indicateur);
}

void TNetBase::Ecrire(IBinaryFormatter* cible, IProgression* indicateur, bool, IPtr<IResultat>& erreur) {
  erreur = nullptr;
  const QString texte = ChargerChaine(NetBase_RS_ErreurEcriture);
  IPtr<IErreur> collecte;
  // Writing to a given formatter is only an output of the content: the base's states are left
  // alone.
  const bool complete = !cible;
  if (complete) {
    // The base's own file is about to be rewritten, so the old-version mark no longer applies.
    RetirerEtat(EtatNetBase::VersionAncienne);
    AjouterEtat(EtatNetBase::EcritureComplete);
  }
  TALaFinNetBase fin([this, complete] {
    if (complete) RetirerEtat(EtatNetBase::EcritureComplete);
  });
  try {
    if (indicateur) {
      indicateur->SetValeur(0);
      indicateur->SetValeurMax(NombreNetTables() + 1);
    }
    IPtr<IResultat> resultat;
    FFichier->Ecrire(cible, indicateur, true, resultat);
    CollecterNetBase(resultat.get(), collecte, texte);
    if (indicateur) indicateur->Avancer(1);
    // Reached only when the file write did not raise, so the session is not told of a failed one.
    if (!(FOptions & OptionNetBase::SansNotificationSession)) NotifierSessionBaseEcrite();
  } catch (EExceptionNet& e) {
    CollecterNetBase(e.GetResultat().get(), collecte, texte);
    // Both handlers raise the same write exception, carrying the errors gathered before the
    // failure as well.
    throw EExceptionEcritureFichier(ResultatNetBase(collecte));
  } catch (const Exception& e) {
    CollecterNetBase(NouvelleErreur(e.Message()).get(), collecte, texte);
    throw EExceptionEcritureFichier(ResultatNetBase(collecte));
  }
  erreur = ResultatNetBase(collecte);
}

// --- Close -------------------------------------------------------------------------

void TNetBase::Fermer() {
  // The flag is cleared first, and the notification group is closed only if ActiverSession had
  // marked the session active.
  const bool active = std::exchange(FSessionActive, false);
  if (FNotificateur && active) FNotificateur->FinGroupement();
  // With nothing left to flush the work ends here. The base stays loaded and its file open: this
  // ends a session, while FermerAvecParametres closes the file.
  if (!FFichier->GetAFlusher()) return;
  try {
    FFichier->Flush();
  } catch (EExceptionEcritureFichierPhysique&) {
    if (IPtr<IJournauxEvenements> journal = GetJournauxEvenements())
      journal->Ecrire(QStringLiteral("Base"), PrioriteJournal::Anomalie(), ChargerChaine(NetBase_RS_FermetureCourt),
                      ChargerChaine(NetBase_RS_FermetureDetail), 1);
    // After a physical write failure the content in memory is given up, and the exception tells
    // the caller that the server must stop.
    Decharger();
    throw EExceptionArretServeurNecessaire(IPtr<IResultat>(NouvelleErreur(ChargerChaine(NetBase_RS_Flush)).get()));
  }
}

void TNetBase::FermerAvecParametres(bool enregistrerParametres, uint8_t genre, uint32_t numero,
                                    IProgression* indicateur) {
  // Parameters are saved only from a loaded base that manages them. A failure to save them is
  // swallowed, so the file is still closed and the base unloaded.
  if (enregistrerParametres && EstChargee() && GererParametresUtilisateur(false)) {
    try {
      EnregistrerParametresUtilisateur(genre, numero, indicateur);
    } catch (...) {}
  }
  FFichier->Fermer();
  Decharger();
}

void TNetBase::Decharger() {
  NotifierChargementBaseXi(2);
  // Detached before the tables are emptied, so the customisation's hooks still find the content.
  Detacher();
  if (FBaseXi) FBaseXi->Vider();
  NotifierChargementBaseXi(3);
}

void TNetBase::Detacher() {
  if (FPersonnalisation) {
    // The hooks run first, while the base still has its loaded state, name and services.
    FPersonnalisation->AvantFermeture(this);
    FPersonnalisation->AvantDetachement(this);
  }
  RetirerEtat(EtatNetBase::Chargee);
  Declencher(TypeEvenementNetBase::evt_ChargementBaseChange);
  // Forgets the name without touching the file object; the name event goes out only if there was a
  // name.
  SetNomFichier(QString(), true);
  // The lists are emptied but kept, ready for the next base to be loaded.
  if (FProxiesLocaux) FProxiesLocaux->Vider();
  if (FProxiesRemplacement) FProxiesRemplacement->Vider();
}
