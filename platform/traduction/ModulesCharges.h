#pragma once
// Loaded modules: the program itself and the language modules loaded as
// data, each known by a handle (TypeModule, never 0, never reused).
//
// The program is one module, ModuleExecutable(), whose raw-data resources
// are the Qt resources compiled in (":/DRC" is its resource-string
// listing). A language module is a file in our module format
// (docs/formats/module-langue.md): ChargerModuleDonnees() reads and checks
// it, and answers 0 when the file is missing, unreadable, larger than
// TailleMaxModule or not a module. Every load gives a new handle that
// LibererModule() frees.
//
// Each program module has a resource module, where its texts are looked for:
// itself until DefinirModuleRessources() names a language module, whose
// handle it then holds (the caller passes it its own reference).
// Thread-safe (one mutex); the finaliser frees what is still loaded.

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <utility>

#include "foundation/noyau/ClassesFinalisables.h"
#include "foundation/texte/TableTraductions.h"

inline constexpr int64_t TailleMaxModule = int64_t(64) << 20;

TypeModule ModuleExecutable();
// The program modules, the executable first.
QList<TypeModule> ModulesProgramme();
// The executable's file, or a language module's.
QString NomFichierModule(TypeModule module);

// `raison`, when given, says why the answer is 0.
TypeModule ChargerModuleDonnees(const QString& chemin, QString* raison = nullptr);
// Whether `octets` are a language module the start-up would accept: the
// module format, a "CHAINES" table that translates something and gives its
// locale. Empty when they are; otherwise the reason.
QString DefautModuleLangue(const QByteArray& octets);
// False when the handle is not (or no longer) loaded.
bool LibererModule(TypeModule module);
bool EstModuleCharge(TypeModule module);

// A raw-data resource of a module; empty and `trouvee` false when it has none.
QByteArray RessourceBrute(TypeModule module, const QString& nom, bool* trouvee = nullptr);

TypeModule ModuleRessourcesDe(TypeModule moduleProgramme);
void DefinirModuleRessources(TypeModule moduleProgramme, TypeModule ressources);

// A module file holding the "CHAINES" resource of `chaines` (name and text,
// in this order), the locale entry first; the reader above gives it back.
QByteArray EcrireModuleLangue(const QList<std::pair<QString, QString>>& chaines, const QString& locale);

class TSingletonModulesCharges : public TClasseFinalisable<TSingletonModulesCharges> {
 public:
  static void Finaliser();
};
