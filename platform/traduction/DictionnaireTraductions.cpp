/*
 * Holds the translated texts in two tables guarded by one mutex: the current one, which answers
 * lookups, and a pending one, filled when a language change is prepared and swapped in when it is
 * confirmed. Construire fills a table from a module's "CHAINES", dropping texts whose format
 * disagrees with the built-in ones, then applies the "DRC" listings. Publier copies the module's
 * texts to the process-wide string table after construction, a switch or a customisation. The
 * singleton creates the dictionary lazily on the main thread, registers it as a language listener
 * and publishes a pointer that other threads read atomically. VerifierModuleDeRessources turns the
 * resulting state into the start-up error.
 */
#include "platform/traduction/DictionnaireTraductions.h"
#include "foundation/noyau/AnnotationsFils.h"

#include <QFile>
#include <atomic>

#include "foundation/dates/Format.h"
#include "foundation/journal/FichierDefectueux.h"
#include "foundation/noyau/ChainesRessource.h"
#include "foundation/noyau/Exceptions.h"
#include "foundation/noyau/ThreadPrincipal.h"
#include "foundation/texte/Encodages.h"
#include "foundation/texte/ListeDRC.h"
#include "platform/traduction/ModulesCharges.h"
#include "platform/traduction/TextesIntegres.h"

RESOURCESTRING(DictionnaireTraductions_RS_InstallationIncorrecte,
               "Installation incorrecte : impossible de charger le module de ressources.");
RESOURCESTRING(DictionnaireTraductions_RS_AucunModule, "Aucun module de ressources n'a été chargé.");
RESOURCESTRING(DictionnaireTraductions_RS_SansLocale, "Le module de ressources %s ne donne pas sa locale.");

RESOURCESTRING(DictionnaireTraductions_RS_FormatRefuse,
               "Texte traduit ignoré (arguments différents du texte intégré) : %s");
// The arguments are, in order, the key, the module's text and the built-in text.
RESOURCESTRING(DictionnaireTraductions_RS_DetailFormat, "%s\r\nTraduction : %s\r\nTexte intégré : %s");

namespace {

// The built-in texts of the program modules' listings (and of `fichierDRC`),
// by upper-cased name, then those of the process-wide table.
QHash<QString, QString> TextesIntegres(const QString& fichierDRC) {
  QHash<QString, QString> textes;
  // insert() replaces an earlier value, so for a name present in both, a program module's listing
  // wins over `fichierDRC`, which is read before it.
  auto ajouter = [&](const QString& liste) {
    for (const TEntreeDRC& e : LireListeDRC(liste)) textes.insert(e.Nom.toUpper(), e.Texte);
  };
  if (!fichierDRC.isEmpty()) {
    QFile fichier(fichierDRC);
    if (fichier.open(QIODevice::ReadOnly)) ajouter(DepuisWindows1252(fichier.readAll()));
  }
  for (const TypeModule programme : ModulesProgramme())
    ajouter(DepuisWindows1252(RessourceBrute(programme, QStringLiteral("DRC"))));
  const QHash<QString, QString> table = TTableChainesRessource::Instance().TextesIntegres();
  // The process-wide table only fills gaps: a name already given by a listing keeps the listing's
  // text.
  for (auto it = table.cbegin(); it != table.cend(); ++it)
    if (!textes.contains(it.key().toUpper())) textes.insert(it.key().toUpper(), it.value());
  return textes;
}

}  // namespace

TDictionnaireTraductions::TDictionnaireTraductions(const QString& fichierDRC)
    : TImplemente(true), FFichierDRC(fichierDRC) {
  FModule = ModuleRessourcesDe(ModuleExecutable());
  // Passing true keeps the listings' texts even when no language module is attached, so FCourante
  // is set from the start and the lookups can use it without a null test.
  FCourante = Construire(FModule, true);
  Publier();
}

// The translations handed out stay: the table may already be gone at exit.
TDictionnaireTraductions::~TDictionnaireTraductions() = default;

std::unique_ptr<TDictionnaireTraductions::TTable> TDictionnaireTraductions::Construire(TypeModule module,
                                                                                       bool memeSansTraduction) const {
  auto table = std::make_unique<TTable>();
  const QHash<QString, QString> integres = TextesIntegres(FFichierDRC);
  QStringList refuses;
  ChargerChainesTraduction(
      RessourceBrute(module, QStringLiteral("CHAINES")), table->Table, &table->Traduits,
      [&](const QString& cle, const QString& valeur) {
        // A key without a built-in text has nothing to be compared with and is accepted; this lets
        // through entries that belong to the module alone. Keys are upper-cased to match the way
        // TextesIntegres() stores them.
        const auto it = integres.constFind(cle.toUpper());
        if (it == integres.cend() || FormatCompatible(*it, valeur)) return true;
        refuses.append(Format(ChargerChaine(DictionnaireTraductions_RS_DetailFormat), {cle, valeur, *it}));
        return false;
      });
  for (const QString& refus : std::as_const(refuses))
    JournaliserAvertissement(Format(ChargerChaine(DictionnaireTraductions_RS_FormatRefuse), {NomFichierModule(module)}),
                             refus);
  // This test has to come before the listings are applied: they would add entries of their own,
  // and AvantChangementDeLangue, which recognises an unusable module by its empty table, would
  // then accept it.
  if (table->Table.NombreArticles() == 0 && !memeSansTraduction) return table;
  if (!FFichierDRC.isEmpty()) {
    QFile fichier(FFichierDRC);
    if (fichier.open(QIODevice::ReadOnly))
      AppliquerListeDRC(DepuisWindows1252(fichier.readAll()), table->Table, ModuleExecutable(), &table->Traduits);
  }
  // `trouvee` tells a module without a "DRC" resource, which is skipped, from one whose listing is
  // empty.
  for (const TypeModule programme : ModulesProgramme()) {
    bool trouvee = false;
    const QByteArray drc = RessourceBrute(programme, QStringLiteral("DRC"), &trouvee);
    if (trouvee) AppliquerListeDRC(DepuisWindows1252(drc), table->Table, programme, &table->Traduits);
  }
  return table;
}

// Withdraws the old translations first, so that a string translated by the previous module but not
// by this one falls back to its built-in text instead of staying in the old language. Only the
// names in Traduits are handed over, not the texts that come from the listings alone.
void TDictionnaireTraductions::Publier() {
  TTableChainesRessource& chaines = TTableChainesRessource::Instance();
  chaines.RetirerTraductions();
  if (!FCourante) return;
  for (const QString& nom : std::as_const(FCourante->Traduits))
    if (const TTraduction* t = FCourante->Table.ChercherTraduction(nom)) chaines.DefinirTraduction(nom, t->Valeur());
}

// Does the whole build in advance, leaving the later switch with little more than a move. A
// refusal touches neither the current table nor what was pending.
bool TDictionnaireTraductions::AvantChangementDeLangue(TypeModule module) {
  TVerrouMutex verrou(FVerrou);
  std::unique_ptr<TTable> table = Construire(module, false);
  if (table->Table.NombreArticles() == 0) return false;
  FEnAttente = std::move(table);
  FModuleEnAttente = module;
  return true;
}

void TDictionnaireTraductions::ApresChangementDeLangue(TypeModule module) {
  TVerrouMutex verrou(FVerrou);
  // The pending table is used only for the module it was built from. If another listener refuses
  // module 5, the table prepared for 5 simply waits; preparing module 6 replaces it, and a late
  // confirmation of 5 is then ignored.
  if (!FEnAttente || FModuleEnAttente != module) return;
  FCourante = std::move(FEnAttente);
  FModule = FModuleEnAttente;
  FModuleEnAttente = 0;
  Publier();
}

QString TDictionnaireTraductions::GetTraductionParCle(const QString& cle) {
  TVerrouMutex verrou(FVerrou);
  const TTraduction* t = FCourante->Table.ChercherTraduction(cle);
  // An unknown key gives a null string, not the built-in text.
  return t ? t->Valeur() : QString();
}

QString TDictionnaireTraductions::GetTraductionParIdentifiant(int32_t idRessource, TypeModule module) {
  TVerrouMutex verrou(FVerrou);
  const TTraduction* t = FCourante->Table.ChercherTraduction(idRessource, module);
  return t ? t->Valeur() : QString();
}

// Changes the current table in place, then publishes it again so that ChargerChaine() sees the
// result. The next language change installs a freshly built table, so the customisation has to be
// applied again after it.
void TDictionnaireTraductions::PersonnaliserTraductions(IPersonnalisationTraductions* personnalisation) {
  TVerrouMutex verrou(FVerrou);
  FCourante->Table.PersonnaliserTraductions(personnalisation);
  Publier();
}

// Three things are needed: a module other than the executable itself, a non-empty text for the
// identifier IdentifiantDRCMax of the executable, and a non-empty locale. The module tested is the
// one this dictionary last switched to.
bool TDictionnaireTraductions::ModuleDeRessourcesValide() {
  TVerrouMutex verrou(FVerrou);
  if (FModule == ModuleExecutable()) return false;
  const TTraduction* premiere = FCourante->Table.ChercherTraduction(IdentifiantDRCMax, ModuleExecutable());
  const TTraduction* locale =
      FCourante->Table.ChercherTraduction(QString::fromLatin1(ChangementDeLangue_RS_LocaleModuleDeRessources.Nom));
  return premiere && !premiere->Valeur().isEmpty() && locale && !locale->Valeur().isEmpty();
}

TypeModule TDictionnaireTraductions::ModuleCourant() const {
  TVerrouMutex verrou(FVerrou);
  return FModule;
}

namespace {
// Never destroyed (the finaliser list may run after the static destructors).
struct TEtatDictionnaire {
  // The owning reference, used on the main thread; other threads go through Publie.
  IPtr<IDictionnaireTraductions> Dictionnaire;
  std::atomic<IDictionnaireTraductions*> Publie{nullptr};  // what other threads read
  // True while the constructor runs. Building the dictionary may ask for a text, and such a nested
  // call then gets null instead of starting a second construction.
  bool CreationEnCours = false;
  // Keeps a late call during shutdown from creating the dictionary again; Reinitialiser() lifts
  // it.
  bool Finalise = false;
  QString FichierDRC;
};
TEtatDictionnaire& EtatDictionnaire() {
  static TEtatDictionnaire* const etat = new TEtatDictionnaire;
  return *etat;
}
}  // namespace

IDictionnaireTraductions* TSingletonDictionnaireTraductions::GetDictionnaire() {
  if (!EstThreadPrincipal()) return EtatDictionnaire().Publie.load();
  if (EtatDictionnaire().Dictionnaire || EtatDictionnaire().Finalise || EtatDictionnaire().CreationEnCours)
    return EtatDictionnaire().Dictionnaire.get();
  EtatDictionnaire().CreationEnCours = true;
  try {
    IPtr<IDictionnaireTraductions> dictionnaire(Creer<TDictionnaireTraductions>(EtatDictionnaire().FichierDRC));
    EtatDictionnaire().CreationEnCours = false;
    // The owning reference is stored before the pointer is published, so what another thread reads
    // already has a lasting owner.
    EtatDictionnaire().Dictionnaire = dictionnaire;
    EtatDictionnaire().Publie.store(dictionnaire.get());
    TChangementDeLangue::EnregistrerNotifiable(dictionnaire.get());
    Enregistrer();
  } catch (...) {
    EtatDictionnaire().CreationEnCours = false;
    throw;
  }
  return EtatDictionnaire().Dictionnaire.get();
}

void TSingletonDictionnaireTraductions::Finaliser() {
  // Publication stops before the reference is given up. `ancien` then keeps the object alive while
  // it is being removed from the listeners.
  EtatDictionnaire().Publie.store(nullptr);
  IPtr<IDictionnaireTraductions> ancien = std::move(EtatDictionnaire().Dictionnaire);
  if (ancien) TChangementDeLangue::DesenregistrerNotifiable(ancien.get());
  EtatDictionnaire().Finalise = true;
}

void TSingletonDictionnaireTraductions::DefinirFichierDRC(const QString& fichierDRC) {
  EtatDictionnaire().FichierDRC = fichierDRC;
}

void TSingletonDictionnaireTraductions::Reinitialiser() {
  Finaliser();
  // Finaliser() leaves the published translations in the process-wide table, so they have to be
  // withdrawn here. Finalise is cleared last because Finaliser() has just set it.
  TTableChainesRessource::Instance().RetirerTraductions();
  EtatDictionnaire().Finalise = false;
}

QString ChargerChaineRessource(int32_t idRessource, TypeModule module) {
  if (IDictionnaireTraductions* dictionnaire = TSingletonDictionnaireTraductions::GetDictionnaire())
    return dictionnaire->GetTraductionParIdentifiant(idRessource, module);
  return LoadStrModule(module, idRessource, 4095);
}

void VerifierModuleDeRessources() {
  IDictionnaireTraductions* dictionnaire = TSingletonDictionnaireTraductions::GetDictionnaire();
  if (dictionnaire && dictionnaire->ModuleDeRessourcesValide()) return;
  // The system's text, then the file and what was wrong with it.
  QString cause = TChangementDeLangue::CauseEchecChargement();
  // A recorded load failure is the most precise cause and goes first. Without one, the cause is
  // deduced: an executable that is still its own resource module has had no language module
  // attached; otherwise the attached module is reported as lacking its locale.
  if (cause.isEmpty()) {
    const TypeModule module = ModuleRessourcesDe(ModuleExecutable());
    cause = module == ModuleExecutable()
                ? ChargerChaine(DictionnaireTraductions_RS_AucunModule)
                : Format(ChargerChaine(DictionnaireTraductions_RS_SansLocale), {NomFichierModule(module)});
  }
  throw Exception(ChargerChaine(DictionnaireTraductions_RS_InstallationIncorrecte) + QStringLiteral("\r\n") + cause);
}
