#pragma once
// The choice, update and loading of the language module.
//
// Config.lng, in the program folder (RepertoireExecutable(), which
// KV_REPERTOIRE_PROGRAMME moves), is read once per process as Windows-1252
// text; a missing or unreadable file counts as empty. Each line is
// "key=value": the key is a locale code ("fr-FR"), a language ("fr") or
// "Defaut", the value the module's file name relative to the program
// folder. Lines end with CR LF (a lone LF is accepted too). Two settings
// count anywhere but on the first line: "CheminMiseAJour=<URL prefix>",
// where modules are updated from, and "MenuChangementDeLangue=Visible".
// Keys compare case-sensitively; the first matching line in file order wins.
//
// Objects that depend on the language register an INotifiableChangementDeLangue;
// ChargerModuleDeRessources asks each listener to prepare (any refusal keeps
// the old module everywhere), attaches the module to every program module,
// then tells each listener to switch.
// Main thread only.

#include <QList>
#include <QString>
#include <string_view>

#include "foundation/noyau/ChainesRessource.h"
#include "foundation/noyau/Interface.h"
#include "foundation/texte/TableTraductions.h"
#include "platform/traduction/ChainesTraduction.h"

class TCustomTraceur;

// Each language module gives its locale under this name; the program has no text of its own.
RESOURCESTRING(ChangementDeLangue_RS_LocaleModuleDeRessources, "");
static_assert(std::string_view(ChangementDeLangue_RS_LocaleModuleDeRessources.Nom) == CleLocaleModuleLangue);

struct INotifiableChangementDeLangue : IInterface {
  static constexpr TGUID IID = "{6A839580-0498-4E00-B216-1882F1485993}"_guid;
  using Parent = IInterface;
  // Prepares for the module; false refuses the change.
  virtual bool AvantChangementDeLangue(TypeModule module) = 0;
  virtual void ApresChangementDeLangue(TypeModule module) = 0;

 protected:
  ~INotifiableChangementDeLangue() = default;
};

// The ordered listeners.
class TListeNotifiables {
 public:
  bool Ajouter(INotifiableChangementDeLangue* notifiable);
  bool Retirer(INotifiableChangementDeLangue* notifiable);
  bool EstVide() const { return FListe.isEmpty(); }
  QList<IPtr<INotifiableChangementDeLangue>> Liste() const { return FListe; }

 private:
  QList<IPtr<INotifiableChangementDeLangue>> FListe;
};

// One language-module file.
class TModuleDeRessources {
 public:
  TModuleDeRessources(const QString& nomFichier, TCustomTraceur* traceur);
  ~TModuleDeRessources();
  TModuleDeRessources(const TModuleDeRessources&) = delete;
  TModuleDeRessources& operator=(const TModuleDeRessources&) = delete;

  // Loads the file as data on first call (0 when it cannot be). With
  // `appelantProprietaire` the caller takes the handle over and the next call loads again.
  TypeModule Handle(bool appelantProprietaire);
  // Makes the module the resource module of every program module.
  void AttacherATousLesModules();
  // Brings the file up to date from `cheminMiseAJour` (platform/traduction/MiseAJourModule.h);
  // true when it is current afterwards (otherwise `raison` says why). Raises
  // on a bad URL, a failed request or the deadline.
  bool MettreAJour(const QString& cheminMiseAJour, QString* raison = nullptr);
  // Why the last Handle() answered 0.
  const QString& RaisonEchecChargement() const { return FRaisonEchec; }

  const QString& NomFichier() const { return FNomFichier; }

 private:
  QString FNomFichier;
  TCustomTraceur* FTraceur;
  TypeModule FDernierHandle = 0;
  QString FRaisonEchec;
};

class TChangementDeLangue {
 public:
  TChangementDeLangue() = delete;

  static bool EnregistrerNotifiable(INotifiableChangementDeLangue* notifiable);
  static bool DesenregistrerNotifiable(INotifiableChangementDeLangue* notifiable);

  static bool MenuChangementDeLangueAutorise();
  // The update path of Config.lng, empty when none.
  static QString CheminMiseAJour();
  // The module's full path for a locale ("fr_FR", "fr-FR"; empty: only
  // "Defaut" lines), or empty when Config.lng is empty. A candidate whose
  // file is missing is passed over when `avecVerifPresence`, unless an update
  // path is set. Raises Exception("Fichier Config.lng incorrect") when no line fits.
  static QString NomModulePourLaLocale(const QString& locale, bool avecVerifPresence);

  static bool ChargerModuleDeRessourcesFichier(const QString& fichierRessources, TCustomTraceur* traceur);
  // False when Config.lng names no module for the locale.
  static bool ChargerModuleDeRessources(const QString& locale, TCustomTraceur* traceur);

  // The start-up load: the "Defaut" module, after its update. Never raises:
  // a failure (Config.lng naming no module, a module that cannot be loaded,
  // an update abandoned) is journalled and kept as CauseEchecChargement().
  static bool ChargerModuleAuDemarrage();
  // Why the last load of a module failed (the file and the reason), empty
  // after a load that succeeded.
  static QString CauseEchecChargement();

  // Config.lng is read again at its next use (tests, a changed installation).
  static void OublierConfiguration();
  // The text of Config.lng as read.
  static QString TexteConfiguration();
};
