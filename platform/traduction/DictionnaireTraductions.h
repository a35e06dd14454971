#pragma once
// The translation dictionary: the texts of the current language module.
//
// Built from the "CHAINES" resource of the executable's resource module (the
// language module once attached) and from the resource-string listings
// ("DRC") of the program modules, it answers by resource-string name and by
// (identifier, module). It is a language-change listener: a module whose
// "CHAINES" holds nothing is refused, and the old texts stay. Whenever its
// table changes, the translated texts are handed to the process-wide
// resource-string table (foundation/noyau/ChainesRessource.h), so that every
// ChargerChaine() of the program answers in the module's language; the
// strings that the module does not translate keep their built-in text.
//
// Threads: the tables are read and switched under the dictionary's mutex,
// from any thread. The dictionary is created on the main thread only, and
// GetDictionnaire() hands out an uncounted pointer that stays valid until
// the singleton's finaliser runs.
//
// A translated text that is a format unlike the program's own (other
// arguments, or of other kinds: foundation/dates/Format.h, FormatCompatible)
// would make every Format() of that text fail: it is not taken, the
// built-in text stays, and the journal says so once per module load.
//
// "CHAINES" grammar (UTF-8 text, searched, not parsed):
//   entry = 'cle="' KEY '">' VALUE '</chaine>' | 'cle="' KEY '"/>'   (the second: an empty VALUE)
// KEY (up to its closing quote) and VALUE carry XML character entities; a
// 'cle="' followed by neither is passed over; VALUE's line breaks become
// CR LF. An entry without its closing tag ends the reading; an entry whose
// entities are invalid is passed over. The first entry for a name wins.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "foundation/noyau/AnnotationsFils.h"
#include "foundation/noyau/ClassesFinalisables.h"
#include "foundation/noyau/ObjetInterfacable.h"
#include "foundation/texte/TableTraductions.h"
#include "platform/traduction/ChainesTraduction.h"
#include "platform/traduction/ChangementDeLangue.h"

struct IDictionnaireTraductions : INotifiableChangementDeLangue {
  static constexpr TGUID IID = "{78D992CA-0BA9-4117-9B85-4B7B3A511AAF}"_guid;
  using Parent = INotifiableChangementDeLangue;
  virtual QString GetTraductionParCle(const QString& cle) = 0;
  virtual QString GetTraductionParIdentifiant(int32_t idRessource, TypeModule module) = 0;
  virtual void PersonnaliserTraductions(IPersonnalisationTraductions* personnalisation) = 0;
  virtual bool ModuleDeRessourcesValide() = 0;

 protected:
  ~IDictionnaireTraductions() = default;
};

class TDictionnaireTraductions : public TImplemente<TObjetInterfacable, IDictionnaireTraductions> {
 public:
  static constexpr const char* NomClasse = "TDictionnaireTraductions";

  // Built from the executable's current resource module. `fichierDRC`, when
  // set, is a listing file read first for the executable.
  explicit TDictionnaireTraductions(const QString& fichierDRC = QString());
  ~TDictionnaireTraductions() override;

  bool AvantChangementDeLangue(TypeModule module) override;
  void ApresChangementDeLangue(TypeModule module) override;
  QString GetTraductionParCle(const QString& cle) override;
  QString GetTraductionParIdentifiant(int32_t idRessource, TypeModule module) override;
  void PersonnaliserTraductions(IPersonnalisationTraductions* personnalisation) override;
  bool ModuleDeRessourcesValide() override;

  TypeModule ModuleCourant() const;

 private:
  struct TTable {
    TTableTraductions Table;
    QStringList Traduits;  // names, as the program spells them, of the module's texts
  };
  // An empty table for a module without translations, unless `memeSansTraduction`.
  std::unique_ptr<TTable> Construire(TypeModule module, bool memeSansTraduction) const KV_REQUIRES(FVerrou);
  void Publier() KV_REQUIRES(FVerrou);

  mutable TMutex FVerrou;
  QString FFichierDRC KV_GUARDED_BY(FVerrou);
  std::unique_ptr<TTable> FCourante KV_GUARDED_BY(FVerrou);
  TypeModule FModule KV_GUARDED_BY(FVerrou) = 0;
  std::unique_ptr<TTable> FEnAttente KV_GUARDED_BY(FVerrou);
  TypeModule FModuleEnAttente KV_GUARDED_BY(FVerrou) = 0;
};

class TSingletonDictionnaireTraductions : public TClasseFinalisable<TSingletonDictionnaireTraductions> {
 public:
  // The dictionary, created on first call from the main thread; null from
  // another thread before that, and after the finaliser.
  static IDictionnaireTraductions* GetDictionnaire();
  static void Finaliser();
  // A listing file for the next dictionary created (development builds).
  static void DefinirFichierDRC(const QString& fichierDRC);
  // Finaliser, the program's own texts back, and a dictionary may be created again (tests).
  static void Reinitialiser();
};

// The text of a resource string by identifier: the dictionary's when there
// is one, otherwise the module's own built-in text (at most 4095 characters).
QString ChargerChaineRessource(int32_t idRessource, TypeModule module);

// The start-up check: raises Exception("Installation incorrecte : impossible
// de charger le module de ressources.") without a valid language module.
void VerifierModuleDeRessources();
