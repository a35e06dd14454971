#pragma once
// The client of the maker's SMS web service.
//
// Each operation writes one XML request (ISO-8859-1, root "BSMS" carrying the
// header), posts it with HTTP/1.0 to the service, reads the XML answer and
// turns the service's answer code into an error code, a text and a title:
//   EnvoyerSMS           batches of 100, request "SMS" elements
//   RecupererListeDeSMS  batches of 50, one "MAJ" element
//   RecupererTousLesSMS  one "MAJ_GLOBALE" element
//   GetDateEcheance      the header alone
// Bodies travel as "xml=" followed by the document under the program's
// scrambler (CrypterFluxSMS). The service's address is a setting
// (ReglagesServicesWeb: an "https://" address is reached over TLS); in test
// mode the developer options' test server.
//
// The operations never raise: failures come back as code 5 with their text.
// Only the factory raises. One object for one use; main thread only (the
// requests block it).

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

#include "foundation/dates/DateTime.h"
#include "foundation/noyau/Exceptions.h"
#include "platform/xml/DocumentXML.h"

struct TypeEnteteSMS {
  QString NoClient;
  QString NoEtablissement;
  QString Produit;
  uint32_t Version = 0;
  uint32_t SousVersion = 0;
  uint32_t Release = 0;
  uint32_t SousRelease = 0;
  uint32_t IdentUtilConnecte = 0;
  QString NomUtilConnecte;
  QString NomCategorieSMSType;
  QString LibelleSMSType;
  QString IpLocale;
};

struct TypeSMS {
  QString ID;
  QString Telephone;
  QString MessageSMS;
  int32_t GenreRessourceInt = 0;
  QString GenreRessourceStr;
  QString NomRessource;
  QString ClasseCible;
  QString NomCible;
  int32_t CodeStatut = 0;
  QString Erreur;
  double Cout = 0;
  QString NomCategorieSMSType;
  QString LibelleSMSType;
};

// Grows when an answer brings more SMS than it holds.
using TypeTabSMS = QList<TypeSMS>;

enum CodeRetourServeurSMS : uint8_t {
  CRSS_OK = 0,
  CRSS_ClientNonAutorise = 1,
  CRSS_ClientNonReference = 2,
  CRSS_ContratExpire = 3,
  CRSS_ContratResilie = 4,
  CRSS_Erreur = 5,
};

class EMauvaisFormat : public TExceptionDerivee<EMauvaisFormat, Exception> {
 public:
  static constexpr const char* NomClasse = "EMauvaisFormat";
  using TExceptionDerivee::TExceptionDerivee;
};

// "xml=" then the bytes scrambled (an empty input gives "xml=" alone).
void CrypterFluxSMS(QByteArray& flux);
// The reverse; EMauvaisFormat "Format de flux incorrect." unless it begins with "xml=".
void DecrypterFluxSMS(QByteArray& flux);

// Set by the SMS module's start-up: the parameters dialog then offers the SMS test.
bool ModuleSMSPresent();
void DefinirModuleSMSPresent(bool present);

class TGestionnaireSMS {
 public:
  // Test mode from the developer options.
  TGestionnaireSMS();
  explicit TGestionnaireSMS(bool modeTest);
  virtual ~TGestionnaireSMS();
  TGestionnaireSMS(const TGestionnaireSMS&) = delete;
  TGestionnaireSMS& operator=(const TGestionnaireSMS&) = delete;

  // The constructors of the subclasses call it.
  virtual void Initialiser();

  bool EnvoyerSMS(const TypeEnteteSMS& entete, int nombreSMS, TypeTabSMS& tabSMS, uint8_t& codeErreur,
                  QString& texteErreur, QString& titreErreur, TDateTime& dateFinContrat);
  bool RecupererListeDeSMS(const TypeEnteteSMS& entete, int& nombreSMS, TypeTabSMS& tabSMS, uint8_t& codeErreur,
                           QString& texteErreur, QString& titreErreur, TDateTime& dateFinContrat);
  bool RecupererTousLesSMS(const TypeEnteteSMS& entete, int& nombreSMS, TypeTabSMS& tabSMS,
                           TDateTime dateDebutImport, TDateTime dateFinImport, uint8_t& codeErreur,
                           QString& texteErreur, QString& titreErreur, TDateTime& dateFinContrat);
  bool GetDateEcheance(const TypeEnteteSMS& entete, TDateTime& dateFinContrat, uint8_t& codeErreur,
                       QString& texteErreur, QString& titreErreur);

  QString URLPourFacture(const QString& rne) const;
  QString URLPourEtats(const QString& produit, const QString& noref, TDateTime debut, TDateTime fin, int genre,
                       int hauteur, const uint32_t (&couleurs)[7]) const;

  const QString& VersionBSMS() const { return FVersionBSMS; }
  bool ModeTest() const { return FModeTest; }
  // The service's base address ("http://host:port").
  QString AdresseBase() const;

 protected:
  virtual void EcrireEntete(const TypeEnteteSMS& entete) = 0;
  virtual bool AjouterSMSAEnvoyer(TypeTabSMS& tabSMS, int debut, int fin) = 0;
  virtual void AjouterSMSAMettreAJour(const TypeTabSMS& tabSMS, int debut, int fin) = 0;
  virtual void AjouterMajGlobale(TDateTime debut, TDateTime fin) = 0;
  virtual void LireSMSReponse(int& nombreSMS, TypeTabSMS& tabSMS) = 0;
  virtual bool LaReponseEstOK(uint8_t& codeErreur, QString& texteErreur, TDateTime& dateFinContrat) = 0;

  // The exchange: traces, then the post (when sending is on).
  void TraiterRequete(const QString& chemin, const QString& traceRequete, const QString& traceReponse);
  void PosterRequete(const QString& chemin);

  // Shared by both versions.
  void EcrireEnteteCommun(const TypeEnteteSMS& entete, bool version30);
  bool LaReponseEstOKCommun(bool verifierVersion, uint8_t& codeErreur, QString& texteErreur,
                            TDateTime& dateFinContrat);

  bool FModeTest = false;
  TDocumentXML FXMLDoc;
  QString FVersionBSMS;
  QString FRequeteEnvoiSMS;
  QString FRequeteMajSMS;
  QString FRequeteMajGlobaleSMS;
  QString FRequeteDateEcheanceSMS;
  QString FRequeteFacturesSMS;
  QString FRequeteEtatsSMS;
};

class TGestionnaireSMSV20 : public TGestionnaireSMS {
 public:
  TGestionnaireSMSV20();
  explicit TGestionnaireSMSV20(bool modeTest);
  void Initialiser() override;

 protected:
  void EcrireEntete(const TypeEnteteSMS& entete) override;
  bool AjouterSMSAEnvoyer(TypeTabSMS& tabSMS, int debut, int fin) override;
  void AjouterSMSAMettreAJour(const TypeTabSMS& tabSMS, int debut, int fin) override;
  void AjouterMajGlobale(TDateTime debut, TDateTime fin) override;
  void LireSMSReponse(int& nombreSMS, TypeTabSMS& tabSMS) override;
  bool LaReponseEstOK(uint8_t& codeErreur, QString& texteErreur, TDateTime& dateFinContrat) override;
};

class TGestionnaireSMSV30 : public TGestionnaireSMSV20 {
 public:
  TGestionnaireSMSV30();
  explicit TGestionnaireSMSV30(bool modeTest);
  void Initialiser() override;

 protected:
  void EcrireEntete(const TypeEnteteSMS& entete) override;
  bool AjouterSMSAEnvoyer(TypeTabSMS& tabSMS, int debut, int fin) override;
  bool LaReponseEstOK(uint8_t& codeErreur, QString& texteErreur, TDateTime& dateFinContrat) override;

 private:
  TypeEnteteSMS FEntete;  // the header of the request being written
};

// By the developer option VersionGestionnaireSMS: 20 or 30; another value
// raises Exception "Version %d du serveur de SMS inexistante".
std::unique_ptr<TGestionnaireSMS> CreerGestionnaireSMS();

// The subscription page: the maker's redirection page with the product and
// the distribution country; OuvrirPageInscriptionSMS opens it.
QString GetURLInscriptionSMS();
void OuvrirPageInscriptionSMS();
