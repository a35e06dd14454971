#pragma once
// TParametreSecuriteClientServeur: the controller's client/server security
// settings: a level from 1 to 4, the no-ban and per-machine modes, the
// choice between interdiction and control of addresses, the filtering of
// peer kinds, and the address rules. They are kept as one parameter text
// (TexteParametresSecurite.h) saved in the settings section
// "PARAMETRESSECURITECLIENTSERVEUR", applied to the blacklist and to the
// presence limiter, and a periodic HTML snapshot of the security state is
// appended to the day's report "<program folder>/<journaux>/<connexions>/yyyy-mm-dd.log".
//
// The blacklist and the limiter belong to the server component, which must
// keep them alive while they are attached; the settings store is counted.
// A level outside 1 to 4 counts as 3. A parameter text is read whole before
// anything is applied: a bad one raises EConvertError with the reason and
// changes nothing. Main thread only (window timer, screens and transports).

#include <QString>
#include <memory>

#include "foundation/dates/Horloge.h"
#include "foundation/noyau/ObjetInterfacable.h"
#include "platform/reglages/PersistanceParametresApplicatif.h"

class QTimer;
class TClassBlackListageClientServeur;
class TClassLimitationDemandeDePresence;

struct IFournisseurLogStatistiques : IInterface {
  static constexpr TGUID IID = "{76411F22-03DC-4CE1-8D39-2141019E10C4}"_guid;
  using Parent = IInterface;
  // The report file of the day before today.
  virtual void GetFichierLogStatistiques(QString& nomFichier) = 0;
  virtual void GetNomLogStatistiques(QString& nom) = 0;

 protected:
  ~IFournisseurLogStatistiques() = default;
};

struct IAdminParametresSecuriteClientServeur : IInterface {
  static constexpr TGUID IID = "{099109C2-DB67-4269-B8E5-31B2164AEE5B}"_guid;
  using Parent = IInterface;
  virtual void GetParametres(QString& texte) = 0;
  virtual void GetEtatSecurite(QString& texte) = 0;
  // Raises EConvertError, and changes nothing, for a text that does not read.
  virtual void SetParametres(const QString& texte) = 0;
  virtual bool GetModePasDeBlacklistage() = 0;
  virtual void SetModePasDeBlacklistage(bool valeur) = 0;
  virtual bool GetModeMachine() = 0;
  virtual void SetModeMachine(bool valeur) = 0;
  virtual int32_t GetNiveauSecurite() = 0;
  // Stores the level only: nothing is applied until the next parameter text.
  virtual void SetNiveauSecurite(int32_t niveau) = 0;

 protected:
  ~IAdminParametresSecuriteClientServeur() = default;
};

class TParametreSecuriteClientServeur
    : public TImplemente<TObjetInterfacable, IFournisseurLogStatistiques, IAdminParametresSecuriteClientServeur> {
 public:
  static constexpr const char* NomClasse = "TParametreSecuriteClientServeur";
  static inline const QString NomSection = QStringLiteral("PARAMETRESSECURITECLIENTSERVEUR");
  static constexpr int NiveauParDefaut = 3;

  TParametreSecuriteClientServeur(IPersistanceParametresApplicatif* persistance, bool connexionPenaliteReduite);
  ~TParametreSecuriteClientServeur() override;

  void AttacherBlackListes(TClassBlackListageClientServeur* blackListe, TClassLimitationDemandeDePresence* limitation);
  // Loads the settings and applies their text; a stored text that does not read is journalled and left as it is.
  void Recharger();
  void ReglerTimerRapport();
  void DecoderParametres(const QString& texte);
  QString CoderParametres() const;
  void EnregistrerConnexions();
  void ProduireChainePourAffichageBlackListIP(QString& texte);
  void ProduireChainePourAffichageLimitationDemandeDePresence(QString& texte);
  QString GetNomFichierRapport(TDateTime jour) const;

  void AppliquerNiveauBlackListe();
  void AppliquerNiveauLimitation();

  // IFournisseurLogStatistiques
  void GetFichierLogStatistiques(QString& nomFichier) override;
  void GetNomLogStatistiques(QString& nom) override { nom = QStringLiteral("ConnexionsTCP"); }
  // IAdminParametresSecuriteClientServeur
  void GetParametres(QString& texte) override { texte = FTexteParametres; }
  void GetEtatSecurite(QString& texte) override;
  void SetParametres(const QString& texte) override { DecoderParametres(texte); }
  bool GetModePasDeBlacklistage() override { return FModePasDeBlacklistage; }
  void SetModePasDeBlacklistage(bool valeur) override;
  bool GetModeMachine() override { return FModeMachine; }
  void SetModeMachine(bool valeur) override;
  int32_t GetNiveauSecurite() override { return FNiveauSecurite; }
  void SetNiveauSecurite(int32_t niveau) override { FNiveauSecurite = NiveauValide(niveau); }

  const QString& TexteParametres() const { return FTexteParametres; }
  // The attached blacklist and limiter (null when none): the monitoring screen reads their records whole.
  TClassBlackListageClientServeur* BlackListe() const { return FBlackListe; }
  TClassLimitationDemandeDePresence* LimitationPresence() const { return FLimitationPresence; }
  const QString& DossierJournaux() const { return FDossierJournaux; }
  void SetDossierJournaux(const QString& dossier) { FDossierJournaux = dossier; }
  const QString& SousDossierConnexions() const { return FSousDossierConnexions; }
  void SetSousDossierConnexions(const QString& dossier) { FSousDossierConnexions = dossier; }
  bool GererParInterdiction() const { return FGererParInterdiction; }
  bool FiltrageDesApplications() const { return FFiltrageDesApplications; }
  bool ConnexionPenaliteReduite() const { return FConnexionPenaliteReduite; }
  // The report timer: active, and its interval in milliseconds.
  bool RapportActif() const;
  int IntervalleRapport() const;

  static int32_t NiveauValide(int32_t niveau) { return niveau >= 1 && niveau <= 4 ? niveau : NiveauParDefaut; }
  // The head of a day's report (byte-order mark included), for a day.
  static QString EnTeteRapport(TDateTime jour);

 private:
  void ChargerParametres();
  void EnregistrerParametres();
  void SurTimerRapport() { EnregistrerConnexions(); }

  IPtr<IPersistanceParametresApplicatif> FPersistance;
  TClassBlackListageClientServeur* FBlackListe = nullptr;            // not owned
  TClassLimitationDemandeDePresence* FLimitationPresence = nullptr;  // not owned
  QString FTexteParametres;
  QString FDossierJournaux;
  QString FSousDossierConnexions;
  bool FConnexionPenaliteReduite = false;
  bool FModePasDeBlacklistage = false;
  bool FModeMachine = false;
  std::unique_ptr<QTimer> FTimerRapport;
  bool FGererParInterdiction = true;
  bool FFiltrageDesApplications = false;
  int32_t FNiveauSecurite = NiveauParDefaut;
};

// The process-wide instance, which the program creates at start with its
// settings store and frees at the end (nullptr); the screens read it. Counted.
TParametreSecuriteClientServeur* GetParametresSecuriteClientServeur();
void DefinirParametresSecuriteClientServeur(TParametreSecuriteClientServeur* parametres);
