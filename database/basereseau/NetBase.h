#pragma once
// TNetBase: the file side of a base of tables. It owns its file object and
// its net data (one datum per persisted table, made for the version of the
// data in memory); it creates a base file, opens and reads one (trying the
// open modes in order, reading from a memory copy of the open file,
// converting an older version, replaying the appended commands), writes the
// whole base, saves copies, flushes and closes, and fires its events
// (TEvenementNetBase) in its own events manager.
//
// Flag set: the options given at creation and the states set meanwhile
// share one 32-bit set (OptionNetBase, EtatNetBase); setting or clearing a
// state tells the data (SurChangementEtat) and, for the partial send, the
// file object.
//
// Errors: partial failures are gathered as details of one error result
// (AErreur); an operation that cannot go on raises an EExceptionNet
// descendant. A failed Ouvrir, Creer or PreparerNouvelleBase leaves the
// base unloaded and its file closed.
//
// Ownership: created without auto-free and freed by its owner; it owns its
// file object, its data and its proxy lists, not its base of tables.
// Main thread only.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <typeindex>

#include "database/basereseau/InterfacesNetBase.h"
#include "database/format/InterfacesFichierBase.h"
#include "database/instanciation/InstanciateurBase.h"
#include "serialisation/formatters/BinaryFormatterWithSize.h"

class TDictionnaireConvertisseurs;
class TNotificateurClients;
class TNetXi;
class TPersistanceBidonPourIdentsAuto;
class TXiClientServeur_;
struct ISessionDeTravail;

// Makes the net table of a client/server table.
using TFabriqueNetXi =
    std::function<TNetXi*(TNetBase* base, TBaseXi* baseTables, TXiClientServeur_* table, const QString& nom,
                          ISessionDeTravail* session, const QList<uint8_t>& version)>;

namespace OptionNetBase {
inline constexpr uint32_t SansCommandes = 1u << 1;
inline constexpr uint32_t SansFichier = 0x200;
inline constexpr uint32_t CreerSiAbsent = 1u << 10;
inline constexpr uint32_t LectureIndirecte = 0x800;
inline constexpr uint32_t AnnuleLectureIndirecte = 1u << 12;
inline constexpr uint32_t IdentifiantVide = 0x2000;
inline constexpr uint32_t SansNotificationSession = 1u << 17;
}  // namespace OptionNetBase

namespace EtatNetBase {
inline constexpr int LectureEnCours = 0;
inline constexpr int Creation = 2;
inline constexpr int VersionAncienne = 3;
inline constexpr int EnvoiPartiel = 8;
inline constexpr int LectureIndirecte = 11;
inline constexpr int EcritureComplete = 14;
inline constexpr int Chargee = 15;
}  // namespace EtatNetBase

class TNetBase
    : public TImplemente<TObjetInterfacable, INetBaseFichier, IBaseDeDonnees, IControleBase, IBasePubliable> {
 public:
  static constexpr const char* NomClasse = "TNetBase";
  // `evenements`: shared with the base of tables (not owned); `personnalisation`
  // is dropped with option 0x200.
  TNetBase(int32_t numero, TBaseXi* baseXi, uint32_t options, IPersonnalisationNetBase* personnalisation,
           TMulticastEventsManager* evenements);
  ~TNetBase() override;
  virtual const char* ClassName() const { return NomClasse; }

  // --- IInfosNetBase
  TypeVersion GetVersionInitiale() override { return FVersionInitiale; }
  TypeVersion GetVersion() override { return FVersion; }
  // The program's version for this kind of base: the application's.
  TypeVersion GetVersionCourante() override;
  uint32_t GetOptions() override { return FOptions; }
  int32_t GetNumero() override { return FNumero; }
  bool EstLectureIndirecte() override;

  // --- INetBaseFichier
  QString GetIdentifiant() override;
  void SetIdentifiant(const QString& identifiant) override { FIdentifiant = identifiant; }
  void AffecterVersion(const TypeVersion& version, bool initiale) override;
  void EnregistrerCodeFormat(uint8_t code) override { FCodeFormat = code; }
  void PreparerTables() override;
  int32_t NombreNetTables() override { return int32_t(FNetTables.size()); }
  TCustomNetDonnee* GetNetDonneeParNom(const QString& nom) override;
  void SetTraducteurNom(INetTranslateurNomNetDonnee* traducteur) override { FTraducteurNom = traducteur; }
  TypeModeOuvertureFichier GetModeOuverture() override { return FModeOuverture; }
  IPtr<IListeNetFormatterClass> GetListeFormatterClass() override { return FListeFormatterClass; }
  IPtr<IContexteSerialisation> GetContexteSerialisation() override;

  // --- IBaseDeDonnees
  bool EnModification() override { return FNumero != 0; }
  bool EnTransaction() override { return false; }
  bool ActiverSession() override;
  void Fermer() override;

  // --- IControleBase
  bool GetMarque() override { return FMarque; }
  void SetMarque(bool valeur) override { FMarque = valeur; }
  bool GetMarqueModification() override { return FMarqueModification; }
  void SetMarqueModification(bool valeur) override;

  // --- IBasePubliable
  TListeProxiesServicesInvocables* GetListeProxiesLocaux() override { return FProxiesLocaux; }
  IPtr<IInterface> CreerContexteSerialisation() override;

  // --- State
  bool EstChargee() const { return AEtat(EtatNetBase::Chargee); }
  bool AEtat(int bit) const { return (FOptions & (1u << bit)) != 0; }
  void AjouterEtat(int bit);
  void RetirerEtat(int bit);
  uint8_t GetCodeFormat() const { return FCodeFormat; }
  IFichierNetBase* GetFichier() const { return FFichier; }
  TBaseXi* GetBaseXi() const { return FBaseXi; }
  TMulticastEventsManager& Evenements() { return FEvenementsPropres; }
  EvenementDe<TEvenementNetBase>& EvenementBase() { return FEvenementsPropres.Event<TEvenementNetBase>(); }
  IPersonnalisationNetBase* GetPersonnalisation() const { return FPersonnalisation.get(); }
  TNetBase* GetSource() const { return FSource; }

  // --- Names
  QString GetNomFichier() const { return FNomFichier; }
  // The display name when one is set, else the file name without folder.
  QString GetNom() const;
  void SetNomAffichage(const QString& nom) { FNomAffichage = nom; }
  virtual bool SetNomFichier(const QString& nom, bool sansFichier);

  // --- Net data
  // A name absent gives null; the name goes through the name translator
  // (with the initial version) while one is set.
  TCustomNetDonnee* GetNetTableParNom(const QString& nom);
  // Raises ERangeError outside 0..NombreNetTables()-1.
  TCustomNetDonnee* GetNetTableParNum(int32_t indice);
  // Takes the datum (freed with the data of its version); a table also goes
  // into the list of net tables. The file object writes it.
  void AjouterNetDonnee(TCustomNetDonnee* donnee, bool estTable = true);
  // The net table of the table of that class when the base's version
  // reaches `versionNumeros` and a factory is given (null otherwise: the
  // table, when the base has it, then gets idents from a stand-alone
  // persistence).
  TNetXi* CreerNetXi(const TFabriqueNetXi& fabrique, std::type_index classeTable, const QString& nom,
                     const QList<uint8_t>& versionNumeros);

  // --- Lifecycle
  void CreerNouvelleBase(const QString& nom, const QList<TypeModeOuvertureFichier>& modes,
                         const std::function<void(TNetBase*)>& initialiseur, IProgression* indicateur, uint8_t genre,
                         uint32_t numero, IGestionResultatVerrouillageFichier* gestionnaireVerrou,
                         IPtr<IResultat>& erreur);
  void Ouvrir(const QString& nom, const QList<TypeModeOuvertureFichier>& modes, IProgression* indicateur, uint8_t genre,
              uint32_t numero, IGestionResultatVerrouillageFichier* gestionnaireVerrou, IPtr<IResultat>& erreur);
  virtual void Creer(const QString& nom, const QList<TypeModeOuvertureFichier>& modes, IProgression* indicateur,
                     IGestionResultatVerrouillageFichier* gestionnaireVerrou, uint8_t genre, uint32_t numero,
                     IPtr<IResultat>& erreur);
  virtual void PreparerNouvelleBase(const std::function<void(TNetBase*)>& initialiseur, bool complete,
                                    IPtr<IResultat>& erreur);
  virtual void Lire(IFournisseurFluxLecture* fournisseur, IProgression* indicateur, IPtr<IResultat>& erreur);
  void Enregistrer(uint8_t genre, uint32_t numero, IProgression* indicateur, int parametres,
                   IGestionResultatVerrouillageFichier* gestionnaireVerrou, IPtr<IResultat>& erreur);
  virtual void Ecrire(IBinaryFormatter* cible, IProgression* indicateur, bool flag, IPtr<IResultat>& erreur);
  virtual void FermerAvecParametres(bool enregistrerParametres, uint8_t genre, uint32_t numero,
                                    IProgression* indicateur);
  void Decharger();

  // --- Streams, copies and per-user files
  // Reads the base from one size-prefixed stream of the formatter; a failed
  // read leaves the base unloaded.
  void LireDepuisFlux(TBinaryFormatterWithSize* formatter, IProgression* indicateur, IPtr<IResultat>& erreur);
  void EcrireFichierDansFlux(IBinaryFormatter* formatter, bool verifier);
  // Never raises: a failure is the error.
  void EnregistrerUneCopieSous(const QString& nom, const QStringList& extensions, bool toutesExtensions,
                               bool avecUtilisateurs, bool avecMemeNom, IPtr<IResultat>& erreur);
  void EnregistrerCopie(const QString& nom, bool avecMemeNom, IPtr<IResultat>& erreur);
  virtual bool SupprimerFichiers();
  // The folder of the per-user files: <folder>/<name without extension>/UTILISATEURS.
  QString GetRepertoireUtilisateurs() const;
  QString GetNomFichierParametresUtilisateur(uint8_t genre, uint32_t numero) const;
  QString GetNomFichierImport(uint8_t genre, uint32_t numero) const;
  void ChargerParametresUtilisateur(uint8_t genre, uint32_t numero, IProgression* indicateur);
  void EnregistrerParametresUtilisateur(uint8_t genre, uint32_t numero, IProgression* indicateur);

  // --- Services, simulations, session
  void SetProxiesServicesLocaux(TListeProxiesServicesInvocables* liste);
  // Not owned; null drops the replacement.
  void SetProxiesRemplacement(TListeProxiesServicesInvocables* liste);
  void DebutSimulation();
  void FinSimulation();
  int32_t NombreSimulations() const { return FNombreSimulations; }
  bool SessionTravailOccupee();
  IInterface* GetSessionTravail() const { return FSessionTravail.get(); }
  // Gathers the network notifications of a session (not owned; null: none):
  // batching from ActiverSession until Fermer sends what it gathered.
  void SetNotificateurClients(TNotificateurClients* notificateur) { FNotificateur = notificateur; }
  bool SessionActive() const { return FSessionActive; }
  virtual void SetBaseXi(TBaseXi* baseXi);

  // --- Outside handlers (none by default)
  void SetGestionnaireVerrou(IGestionResultatVerrouillageFichier* gestionnaire) { FGestionnaireVerrou = gestionnaire; }
  IGestionResultatVerrouillageFichier* GetGestionnaireVerrou() const { return FGestionnaireVerrou.get(); }
  void SetCompactage(ICompactageNetBase* compactage) { FCompactage = compactage; }
  void AjouterControleurPostLecture(IControleurPostLecture* controleur) {
    FControleursPostLecture.append(IPtr<IControleurPostLecture>(controleur));
  }
  // The end-of-read verification options (12; 13 adds the interactive check).
  void SetOptionsVerification(int32_t options) { FOptionsVerification = options; }

 protected:
  virtual void AvantLecture(IPtr<IResultat>& erreur) { erreur = nullptr; }
  virtual void TraiterApresLecture(IProgression*, IPtr<IResultat>& erreur) { erreur = nullptr; }
  // Makes the data of the current version; here only CreerNetDonneesSpecifiques.
  virtual void CreerNetDonnees() { CreerNetDonneesSpecifiques(); }
  virtual void CreerNetDonneesSpecifiques() {}
  virtual void Assigner(TNetBase* source);
  virtual void AvantCorrections(IPtr<IResultat>& erreur) { erreur = nullptr; }
  // -1 refuses (the error set), 0 no decision, 1 accepts.
  virtual int ControlerVersionFichier(IListeNetFormatterClass* liste, int32_t retourSonde,
                                      const TClasseNetFormatter* classe, const TypeVersion& version, uint8_t code,
                                      QString& erreur);
  virtual QList<TypeModeOuvertureFichier> GetModesOuvertureParDefaut() {
    return {TypeModeOuvertureFichier::GOF_LectureEcriture};
  }
  virtual void OuvrirFichier(const QList<TypeModeOuvertureFichier>& modes,
                             IGestionResultatVerrouillageFichier* gestionnaireVerrou);
  virtual QStringList GetFichiersAnnexes() { return {}; }
  virtual bool GererParametresUtilisateur(bool /*lecture*/) { return false; }
  virtual bool InitialiserParametresUtilisateurParDefaut() { return true; }
  virtual void TraiterVersionLue(const TypeVersion&) {}
  virtual void ApresOuvertureReussie();
  virtual bool AvantLectureFichier() { return true; }
  virtual bool ApresLectureFichier(const TypeVersion&, IProgression*) { return true; }
  virtual bool GetMessageAbandon(int cause, const TypeVersion& version, QString& message, QString& titre);
  virtual void ApresEchecOuverture() {}
  virtual void Detacher();
  virtual void InitialiserParametresUtilisateur(IPtr<IResultat>& erreur) { erreur = nullptr; }
  virtual void LireParametresUtilisateur(IBinaryFormatter*, IProgression*, IPtr<IResultat>& erreur) {
    erreur = nullptr;
  }
  virtual void EcrireParametresUtilisateur(IBinaryFormatter*, IPtr<IResultat>& erreur) { erreur = nullptr; }
  virtual void ApresParametresUtilisateur(IPtr<IResultat>& erreur) { erreur = nullptr; }
  // Tells the data of a state that changed; nothing here.
  virtual void SurChangementEtat(int /*bit*/, bool /*actif*/) {}
  // The base of tables' open/close notification: 0 loading begins, 1 it
  // ended, 2 unloading begins, 3 it ended. Nothing here.
  virtual void NotifierChargementBaseXi(int /*code*/) {}
  // The work session is told that the base was written; nothing here.
  virtual void NotifierSessionBaseEcrite() {}
  // Makes a base of the same class without file of its own, for a copy.
  virtual TNetBase* CreerCopieSansFichier();
  // Fires an event of the base.
  void Declencher(TypeEvenementNetBase evenement) { EvenementBase().Invoke(this, evenement); }

 private:
  void VerifierFichier(const QString& nom);
  void OuvrirUneFois(const QString& nom, const QList<TypeModeOuvertureFichier>& modes, IProgression* indicateur,
                     uint8_t genre, uint32_t numero, IGestionResultatVerrouillageFichier* gestionnaireVerrou,
                     bool& aConvertir);
  void MessageLecture(IProgression* indicateur);
  void LireDepuisFournisseur(IFournisseurFluxLecture* fournisseur, IProgression* indicateur, IPtr<IErreur>& collecte);
  void CompleterAbandon(class EExceptionAbandonLecture& e, const IPtr<IErreur>& collecte);
  void ViderNetDonnees();
  void ActualiserServices();
  void CopierCompagnons(const QString& nom, const QStringList& extensions, bool toutesExtensions,
                        bool avecUtilisateurs);

  TMulticastEventsManager* FEvenements;
  TMulticastEventsManager FEvenementsPropres;
  IPtr<IPersonnalisationNetBase> FPersonnalisation;
  IPtr<IListeNetFormatterClass> FListeFormatterClass;
  IFichierNetBase* FFichier = nullptr;  // owned
  IPtr<IInterface> FSessionTravail;
  TNotificateurClients* FNotificateur = nullptr;
  int32_t FNumero;
  uint32_t FOptions;
  TypeVersion FVersion;
  TypeVersion FVersionInitiale;
  QString FIdentifiant;
  QString FNomFichier;
  QString FNomAffichage;
  uint8_t FCodeFormat = 0;
  TypeModeOuvertureFichier FModeOuverture = TypeModeOuvertureFichier::GOF_Aucun;
  QHash<QString, TCustomNetDonnee*> FDonneesParNom;
  QList<TCustomNetDonnee*> FDonnees;  // owned, creation order
  QList<TCustomNetDonnee*> FNetTables;
  QList<TPersistanceBidonPourIdentsAuto*> FPersistancesBidon;  // owned
  TDictionnaireConvertisseurs* FConvertisseurs = nullptr;      // owned
  INetTranslateurNomNetDonnee* FTraducteurNom = nullptr;
  QList<IPtr<IControleurPostLecture>> FControleursPostLecture;
  IPtr<ICompactageNetBase> FCompactage;
  TBaseXi* FBaseXi = nullptr;
  TNetBase* FSource = nullptr;
  TListeProxiesServicesInvocables* FProxiesLocaux = nullptr;  // owned
  TListeProxiesServicesInvocables* FProxiesRemplacement = nullptr;
  int32_t FNombreSimulations = 0;
  IPtr<IGestionResultatVerrouillageFichier> FGestionnaireVerrou;
  IPtr<IContexteSerialisation> FContexte;
  bool FMarque = false;
  bool FMarqueModification = false;
  bool FSessionActive = false;
  int32_t FOptionsVerification = 12;
};
