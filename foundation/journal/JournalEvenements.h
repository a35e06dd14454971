#pragma once
// The event journal: lasting events (start, stop, failures, security) with a
// category, a priority, a level, a short text and a detail.
//
// IJournauxEvenements, registered by GUID, forwards each event to the HTML
// journal file and to the system log. The HTML journal (TJournalEvenementsHTML)
// is a page followed by one script line per event; see docs/formats/journal.md.
// Writing never fails for the caller. Main thread only.

#include <QFile>
#include <QMap>
#include <QString>
#include <functional>
#include <memory>

#include "foundation/noyau/ObjetInterfacable.h"

enum class TypeGenreJournalEvenement { GJE_HTML = 0, GJE_Windows = 1 };

namespace PrioriteJournal {
QString Informations();
QString Avertissement();
QString Anomalie();
QString SuccesSecurite();
QString EchecSecurite();
}  // namespace PrioriteJournal

struct IJournalEvenements : IInterface {
  static constexpr TGUID IID = "{BE4C30A3-9420-45EA-9283-8518D5A630CE}"_guid;
  using Parent = IInterface;
  virtual void Ecrire(const QString& categorie, const QString& priorite, const QString& texteCourt,
                      const QString& detail, uint32_t niveau) = 0;
  virtual void AjouterCategorie(const QString& cle, const QString& nom, const QString& description, bool obligatoire,
                                uint32_t niveauMax, uint32_t niveauActivation) = 0;
  virtual void Afficher() = 0;
  virtual void SetNiveauActivation(const QString& categorie, uint32_t niveau) = 0;

 protected:
  ~IJournalEvenements() = default;
};

struct IJournalEvenementsFichier : IJournalEvenements {
  static constexpr TGUID IID = "{EA277627-289A-4434-93DA-8AB7513BAA7A}"_guid;
  using Parent = IJournalEvenements;
  virtual QString GetNomFichier() = 0;
  virtual QFile* GetFlux() = 0;
  virtual int GetNombreMaxSauvegardes() = 0;
  virtual void SetNombreMaxSauvegardes(int nombre) = 0;

 protected:
  ~IJournalEvenementsFichier() = default;
};

struct IJournauxEvenements : IInterface {
  static constexpr TGUID IID = "{1BDF5D05-4FA1-4F53-8A36-8E61D8EABA88}"_guid;
  using Parent = IInterface;
  virtual void Initialiser() = 0;
  virtual void Ecrire(const QString& categorie, const QString& priorite, const QString& texteCourt,
                      const QString& detail, uint32_t niveau) = 0;
  virtual void AjouterCategorie(const QString& cle, const QString& nom, const QString& description, bool obligatoire,
                                uint32_t niveauMax, uint32_t niveauActivation) = 0;
  virtual void SetNiveauActivation(const QString& categorie, uint32_t niveau) = 0;
  virtual void SetActif(TypeGenreJournalEvenement genre, bool actif) = 0;
  virtual IPtr<IJournalEvenements> GetJournal(TypeGenreJournalEvenement genre) = 0;
  virtual QString GetNomFichier(TypeGenreJournalEvenement genre) = 0;
  virtual QFile* GetFlux(TypeGenreJournalEvenement genre) = 0;
  virtual void Afficher(TypeGenreJournalEvenement genre) = 0;

 protected:
  ~IJournauxEvenements() = default;
};

IPtr<IJournauxEvenements> GetJournauxEvenements();
[[nodiscard]] bool TryGetJournauxEvenements(IPtr<IJournauxEvenements>& journaux);

struct TCategorie {
  QString FIdent;
  QString FNom;
  QString FDescription;
  bool FObligatoire = false;
  uint32_t FNiveauActivation = 0;
  uint32_t FNiveauActivationMax = 0;
};

// Where a failed HTML write sends the event instead, so that none is lost.
using TSecoursJournal = std::function<void(const QString& categorie, const QString& priorite, const QString& texteCourt,
                                           const QString& detail)>;

class TJournalEvenementsHTML : public TImplemente<TObjetInterfacable, IJournalEvenementsFichier> {
 public:
  // The folder is `dossier` (the owner passes the application's data folder; the
  // standard data folder when empty) followed by `sousDossier` ("JournalEvenements"
  // when empty); the base name defaults to "Journal".
  explicit TJournalEvenementsHTML(const QString& dossier, const QString& nomBase = QString(),
                                  const QString& sousDossier = QString());
  ~TJournalEvenementsHTML() override;

  void Ecrire(const QString& categorie, const QString& priorite, const QString& texteCourt, const QString& detail,
              uint32_t niveau) override;
  void AjouterCategorie(const QString& cle, const QString& nom, const QString& description, bool obligatoire,
                        uint32_t niveauMax, uint32_t niveauActivation) override;
  void Afficher() override;
  void SetNiveauActivation(const QString& categorie, uint32_t niveau) override;
  QString GetNomFichier() override;
  QFile* GetFlux() override { return FFichier.get(); }
  int GetNombreMaxSauvegardes() override { return FNombreMaxSauvegardes; }
  void SetNombreMaxSauvegardes(int nombre) override { FNombreMaxSauvegardes = nombre; }

  void SetTailleMax(qint64 taille) { FTailleMax = taille; }
  void SetSecours(TSecoursJournal secours) { FSecours = std::move(secours); }
  QString Dossier() const { return FDossier; }
  // The script line of one event (escaped for the page).
  static QString LigneEvenement(qint64 processus, const QString& categorie, const QString& priorite,
                                const QString& texteCourt, const QString& detail, const QString& date,
                                const QString& heure);
  static QString EnTete();

 private:
  void EcrireSansSecours(const QString& categorie, const QString& priorite, const QString& texteCourt,
                         const QString& detail, uint32_t niveau);
  void Ouvrir();
  void EcrireEnTete();
  void Ajouter(const QString& texte);
  void Sauvegarder(qint64 processus, const QString& date, const QString& heure);

  QString FDossier;
  QString FNomBase;
  QString FExtension = QStringLiteral(".log");
  QString FPrefixeSauvegarde = QStringLiteral("Backup");
  QString FDossierTemporaire;
  qint64 FTailleMax = 1000000;
  int FNombreMaxSauvegardes = 10;
  QMap<QString, TCategorie> FCategories;
  std::unique_ptr<QFile> FFichier;
  TSecoursJournal FSecours;
};
