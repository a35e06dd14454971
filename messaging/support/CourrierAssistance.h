#pragma once
// A question to the support service: its fields, their checks, and the one
// HTML mail that carries it to the support address (a setting,
// ReglagesServicesWeb). TCourrierAssistanceKV is the controller's: no
// database, no screen capture; LancerQuestionAssistance()
// (LancementAssistance.h) is the whole feature.
//
// The mail body is ASCII: the fields are HTML-escaped, every other
// character an entity, the description in bold. A telephone number is kept
// without blanks and written by pairs. Refusing incomplete SMTP settings
// ends the feature silently (false). Main thread only.

#include <QStringList>

#include "foundation/noyau/Version.h"

class TCourrierAssistance {
 public:
  struct TypeInformationClient {
    QString NumeroClient;
  };
  enum class TypeErreurConformiteInfos { TECIAucun, TECIBase, TECIDescription, TECINomExpediteur, TECITelephone, TECIEmail };

  TCourrierAssistance();
  virtual ~TCourrierAssistance();
  TCourrierAssistance(const TCourrierAssistance&) = delete;
  TCourrierAssistance& operator=(const TCourrierAssistance&) = delete;

  virtual QString GetTexteVersionLogiciel() const;
  virtual QString GetTexteVersionBase() const;
  virtual QString GetTitreLogiciel() const;
  virtual void Init();
  virtual void ActualiserVersionBase() {}

  TypeErreurConformiteInfos VerificationConformiteInfos() const;
  static bool VerificationExistenceBase(const QString& nomBase);
  static QString FormatageTelephonePourAffichage(const QString& telephone);
  // "01 23 45 67 89 ": a blank after every pair.
  static QString FormatageTelephonePourCourrier(const QString& telephone);
  QString Sujet() const;
  // The whole HTML body, before its characters outside ASCII become entities.
  QString CorpsHtml() const;
  // Sends the mail (the saved SMTP settings, asked for when incomplete) and
  // shows the result; true when it went without error.
  bool EnvoyerMailAssistance();

  const QString& Telephone() const { return FTelephone; }
  // Removes every blank.
  void SetTelephone(const QString& telephone);

  TypeInformationClient InformationClient;
  bool AvecVersionBase = false;
  TypeVersion VersionBase;
  TypeVersion VersionLogiciel;
  bool AvecBase = true;
  QString NomBase;
  QString NomFichierZip;
  QStringList Description;
  QString NomEtablissement;
  QString NomExpediteur;
  bool TelephoneDirect = true;
  QString NomContact;
  QString EMailContact;
  bool InclureCaptureEcran = false;
  QString RepertoireTemp;

 protected:
  QString FTelephone;
};

class TCourrierAssistanceKV : public TCourrierAssistance {
 public:
  QString GetTexteVersionLogiciel() const override;
  QString GetTexteVersionBase() const override { return QString(); }
  QString GetTitreLogiciel() const override;
  void Init() override;

  // The SMTP test, then the settings dialog after each failure; false when it is cancelled.
  bool VerificationConnectionInternet();
  bool TestConnectionInternet();
};
