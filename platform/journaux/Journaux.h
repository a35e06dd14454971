#pragma once
// The journals of the program: the HTML journal file and the system log
// (syslog, in place of the Windows event log), behind IJournauxEvenements.
//
// TEventLogger sends RFC 3164 datagrams "<PRI>Mmm dd hh:mm:ss TAG[PID]: MSG"
// to /dev/log, or to the socket named by the environment setting
// "KVCONTROLEUR_SYSLOG" (tests bind one). Facility: daemon. Sending never
// fails for the caller. Main thread only.

#include <QMap>
#include <QString>

#include "foundation/journal/JournalEvenements.h"

class TEventLogger {
 public:
  enum class TypeEvenement { Erreur, Avertissement, Information, SuccesSecurite, EchecSecurite };

  explicit TEventLogger(QString nomSource);
  ~TEventLogger();
  TEventLogger(const TEventLogger&) = delete;
  TEventLogger& operator=(const TEventLogger&) = delete;

  void LogMessage(const QString& message, TypeEvenement type, uint32_t identifiant, uint16_t categorie);
  void EcrireMessageErreur(const QString& m, uint32_t id, uint16_t cat) {
    LogMessage(m, TypeEvenement::Erreur, id, cat);
  }
  void EcrireMessageAvertissement(const QString& m, uint32_t id, uint16_t cat) {
    LogMessage(m, TypeEvenement::Avertissement, id, cat);
  }
  void EcrireMessageInformation(const QString& m, uint32_t id, uint16_t cat) {
    LogMessage(m, TypeEvenement::Information, id, cat);
  }
  void EcrireMessageSuccesSecurite(const QString& m, uint32_t id, uint16_t cat) {
    LogMessage(m, TypeEvenement::SuccesSecurite, id, cat);
  }
  void EcrireMessageEchecSecurite(const QString& m, uint32_t id, uint16_t cat) {
    LogMessage(m, TypeEvenement::EchecSecurite, id, cat);
  }
  const QString& NomSource() const { return FNomSource; }

 private:
  int FSocket = -1;
  QString FNomSource;
};

// The system-log journal (the second journal kind).
class TJournalEvenementsWindows : public TImplemente<TObjetInterfacable, IJournalEvenements> {
 public:
  TJournalEvenementsWindows();
  void Ecrire(const QString& categorie, const QString& priorite, const QString& texteCourt, const QString& detail,
              uint32_t niveau) override;
  void AjouterCategorie(const QString& cle, const QString& nom, const QString& description, bool obligatoire,
                        uint32_t niveauMax, uint32_t niveauActivation) override;
  void Afficher() override {}
  void SetNiveauActivation(const QString&, uint32_t) override {}
  uint32_t NumeroCategorie(const QString& cle) const { return FNumeros.value(cle, 0); }

 private:
  QMap<QString, uint32_t> FNumeros;
  uint32_t FNombreCategories = 0;
  TEventLogger FLogger;
};

class TJournaux : public TImplemente<TObjetInterfacable, IJournauxEvenements> {
 public:
  // `dossier`: where the HTML journal's folder goes (the application's data folder
  // when empty; the standard data folder with no application).
  explicit TJournaux(QString dossier = QString());
  void Initialiser() override;
  void Ecrire(const QString& categorie, const QString& priorite, const QString& texteCourt, const QString& detail,
              uint32_t niveau) override;
  void AjouterCategorie(const QString& cle, const QString& nom, const QString& description, bool obligatoire,
                        uint32_t niveauMax, uint32_t niveauActivation) override;
  void SetNiveauActivation(const QString& categorie, uint32_t niveau) override;
  void SetActif(TypeGenreJournalEvenement genre, bool actif) override;
  IPtr<IJournalEvenements> GetJournal(TypeGenreJournalEvenement genre) override;
  QString GetNomFichier(TypeGenreJournalEvenement genre) override;
  QFile* GetFlux(TypeGenreJournalEvenement genre) override;
  void Afficher(TypeGenreJournalEvenement genre) override;

 private:
  QString FDossier;
  IPtr<IJournalEvenements> FJournaux[2];
  bool FActifs[2] = {true, true};
};

// The program's journals, created in `dossier` (the HTML journal's folder
// goes under it) and registered as the IJournauxEvenements service, so that
// every warning of the start-up reaches the journal page and the system log.
// RetirerJournauxEvenements removes them (the program's end).
void EnregistrerJournauxEvenements(const QString& dossier);
void RetirerJournauxEvenements();
