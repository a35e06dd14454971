/*
 * Plays the part of a module loader for language files, which are XML documents read wholly into
 * memory. A load turns a file into a handle, RessourceBrute() gives the bytes of a named resource,
 * and a separate map says which module supplies the resources of a program module. The executable
 * has a fixed handle and takes its resources from the Qt resource system instead. The registry is
 * shared by the process and guarded by one mutex. EcrireModuleLangue() produces the same format,
 * and DefautModuleLangue() checks it without registering anything.
 */
#include "platform/traduction/ModulesCharges.h"
#include "foundation/noyau/AnnotationsFils.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include "foundation/dates/Format.h"
#include "foundation/fichiers/RepertoireProgramme.h"
#include "foundation/noyau/ChainesRessource.h"
#include "platform/traduction/ChainesTraduction.h"
#include "platform/xml/DocumentXML.h"

RESOURCESTRING(ModulesCharges_RS_Absent, "fichier absent");
RESOURCESTRING(ModulesCharges_RS_TropGrand, "fichier de plus de %d octets");
RESOURCESTRING(ModulesCharges_RS_PasUnModule, "ce n'est pas un module de ressources (format 1)");
RESOURCESTRING(ModulesCharges_RS_SansChaines, "le module ne contient aucune chaîne traduite");
RESOURCESTRING(ModulesCharges_RS_SansLocale, "le module ne donne pas sa locale");

namespace {

// Loaded modules are numbered from 2, and 0 stays free to mean "no module" or a failed load.
constexpr TypeModule HandleExecutable = 1;

// The content is a copy in memory and the file is not kept open, so replacing the file on disk
// does not change a module already loaded.
struct TModuleCharge {
  QString Chemin;
  QHash<QString, QByteArray> Ressources;
};

struct TEtatModules {
  TMutex Verrou;
  // Neither LibererModule() nor Finaliser() brings it back, so a released handle is not given to a
  // later module and simply finds nothing.
  TypeModule Suivant KV_GUARDED_BY(Verrou) = HandleExecutable + 1;
  QHash<TypeModule, TModuleCharge> Charges KV_GUARDED_BY(Verrou);
  // Holds only real redirections: a program module that is absent from it is its own resource
  // module.
  QHash<TypeModule, TypeModule> Ressources KV_GUARDED_BY(Verrou);  // program module -> its resource module
  bool Enregistre KV_GUARDED_BY(Verrou) = false;
};

// Never destroyed: the finaliser list may run after the static destructors.
TEtatModules& EtatModules() {
  static TEtatModules* const etat = new TEtatModules;
  return *etat;
}

// The resources of a module's bytes; false (and the reason) when they are not one.
bool LireModule(const QByteArray& octets, const QString& chemin, QHash<QString, QByteArray>& ressources,
                QString& raison) {
  // On failure `ressources` may already be partly filled; the callers discard it.
  try {
    const TDocumentXML document = TDocumentXML::DepuisOctets(octets, chemin);
    const TNoeudXML racine = document.ElementDocument();
    // A missing "format" attribute reads as an empty string and is refused like any value other
    // than "1".
    if (racine.EstNul() || racine.Nom() != QLatin1String("ModuleDeRessources") ||
        racine.Attribut(QStringLiteral("format")).value_or(QString()) != QLatin1String("1")) {
      raison = ChargerChaine(ModulesCharges_RS_PasUnModule);
      return false;
    }
    for (const TNoeudXML& ressource : racine.Fils()) {
      if (ressource.Type() != TypeNoeudXML::Element || ressource.Nom() != QLatin1String("ressource")) continue;
      const QString nom = ressource.Attribut(QStringLiteral("nom")).value_or(QString());
      // Unnamed resources are skipped, and the first of several with the same name wins.
      if (nom.isEmpty() || ressources.contains(nom)) continue;
      QString contenu;
      // The children are turned back into markup, entities included, because "CHAINES" is later
      // searched as text for its 'cle="' entries rather than walked as a tree.
      for (const TNoeudXML& fils : ressource.Fils()) contenu += fils.XML();
      ressources.insert(nom, contenu.toUtf8());
    }
    return true;
  } catch (const Exception& e) {
    raison = e.Message();
    return false;
  }
}

bool LireFichierModule(const QString& chemin, QHash<QString, QByteArray>& ressources, QString& raison) {
  QFile fichier(chemin);
  if (!fichier.exists()) {
    raison = ChargerChaine(ModulesCharges_RS_Absent);
    return false;
  }
  if (!fichier.open(QIODevice::ReadOnly)) {
    raison = fichier.errorString();
    return false;
  }
  // Asking for one byte over the limit reveals a file that is too large without reading all of it:
  // exactly TailleMaxModule bytes pass, one more is refused.
  const QByteArray octets = fichier.read(TailleMaxModule + 1);
  if (octets.size() > TailleMaxModule) {
    raison = Format(ChargerChaine(ModulesCharges_RS_TropGrand), {TailleMaxModule});
    return false;
  }
  return LireModule(octets, chemin, ressources, raison);
}

}  // namespace

TypeModule ModuleExecutable() { return HandleExecutable; }

QList<TypeModule> ModulesProgramme() { return {HandleExecutable}; }

QString NomFichierModule(TypeModule module) {
  if (module == HandleExecutable) return CheminExecutable();
  TEtatModules& e = EtatModules();
  TVerrouMutex verrou(e.Verrou);
  const auto it = e.Charges.constFind(module);
  return it == e.Charges.cend() ? QString() : it->Chemin;
}

// The file is read and parsed before the lock is taken, so a slow disk does not hold up the other
// users of the registry. Loading the same path twice gives two independent handles. On failure
// nothing is registered.
TypeModule ChargerModuleDonnees(const QString& chemin, QString* raison) {
  TModuleCharge module;
  // Made absolute so that NomFichierModule() still names the right file if the working directory
  // changes.
  module.Chemin = QFileInfo(chemin).absoluteFilePath();
  QString pourquoi;
  if (!LireFichierModule(chemin, module.Ressources, pourquoi)) {
    if (raison) *raison = pourquoi;
    return 0;
  }
  TEtatModules& e = EtatModules();
  TVerrouMutex verrou(e.Verrou);
  const TypeModule handle = e.Suivant++;
  e.Charges.insert(handle, std::move(module));
  if (!e.Enregistre) {
    e.Enregistre = true;
    TSingletonModulesCharges::Enregistrer();
  }
  return handle;
}

// False for an unknown handle and for the executable, which is not in the map. Associations made
// with DefinirModuleRessources() are left as they are and have to be changed separately.
bool LibererModule(TypeModule module) {
  TEtatModules& e = EtatModules();
  TVerrouMutex verrou(e.Verrou);
  return e.Charges.remove(module);
}

bool EstModuleCharge(TypeModule module) {
  if (module == HandleExecutable) return true;
  TEtatModules& e = EtatModules();
  TVerrouMutex verrou(e.Verrou);
  return e.Charges.contains(module);
}

QByteArray RessourceBrute(TypeModule module, const QString& nom, bool* trouvee) {
  if (trouvee) *trouvee = false;
  if (module == HandleExecutable) {
    QFile ressource(QStringLiteral(":/") + nom);
    // An empty name would designate the root ":/" rather than a resource.
    if (nom.isEmpty() || !ressource.open(QIODevice::ReadOnly)) return QByteArray();
    if (trouvee) *trouvee = true;
    return ressource.readAll();
  }
  TEtatModules& e = EtatModules();
  TVerrouMutex verrou(e.Verrou);
  const auto it = e.Charges.constFind(module);
  if (it == e.Charges.cend() || !it->Ressources.contains(nom)) return QByteArray();
  if (trouvee) *trouvee = true;
  // Returned by value: the bytes stay usable after the lock is released and even after the module
  // is freed.
  return it->Ressources.value(nom);
}

TypeModule ModuleRessourcesDe(TypeModule moduleProgramme) {
  TEtatModules& e = EtatModules();
  TVerrouMutex verrou(e.Verrou);
  return e.Ressources.value(moduleProgramme, moduleProgramme);
}

void DefinirModuleRessources(TypeModule moduleProgramme, TypeModule ressources) {
  TEtatModules& e = EtatModules();
  TVerrouMutex verrou(e.Verrou);
  // Zero or the module itself undoes the redirection. A handle that is not loaded is not detected
  // here.
  if (ressources == 0 || ressources == moduleProgramme) e.Ressources.remove(moduleProgramme);
  else e.Ressources.insert(moduleProgramme, ressources);
}

void TSingletonModulesCharges::Finaliser() {
  TEtatModules& e = EtatModules();
  TVerrouMutex verrou(e.Verrou);
  e.Charges.clear();
  e.Ressources.clear();
  // The registration is used up by this run; clearing the flag makes the next load register the
  // finaliser again.
  e.Enregistre = false;
}

// Writes the locale as the first entry. Since the reader keeps the first entry for a name, an
// entry of `chaines` with the same key does not replace it.
QByteArray EcrireModuleLangue(const QList<std::pair<QString, QString>>& chaines, const QString& locale) {
  TDocumentXML document = TDocumentXML::Nouveau();
  document.Noeud().AjouterFils(
      document.CreerInstructionTraitement(QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
  TNoeudXML racine = document.CreerElement(QStringLiteral("ModuleDeRessources"));
  racine.DefinirAttribut(QStringLiteral("format"), QStringLiteral("1"));
  document.DefinirElementDocument(racine);
  // Indented by hand: one entry a line.
  racine.AjouterFils(document.CreerTexte(QStringLiteral("\n  ")));
  TNoeudXML ressource = racine.AjouterFils(document.CreerElement(QStringLiteral("ressource")));
  racine.AjouterFils(document.CreerTexte(QStringLiteral("\n")));
  ressource.DefinirAttribut(QStringLiteral("nom"), QStringLiteral("CHAINES"));
  auto ajouter = [&](const QString& cle, const QString& valeur) {
    ressource.AjouterFils(document.CreerTexte(QStringLiteral("\n    ")));
    TNoeudXML chaine = ressource.AjouterFils(document.CreerElement(QStringLiteral("chaine")));
    // "cle" has to stay the last attribute: the reader expects '>' or '/>' right after its closing
    // quote and passes over anything else.
    chaine.DefinirAttribut(QStringLiteral("cle"), cle);
    // An empty text is written <chaine cle="A"></chaine>, as a filled one.
    if (valeur.isEmpty()) chaine.AjouterFils(document.CreerTexte(QString()));
    else chaine.DefinirTexte(valeur);
  };
  ajouter(QString::fromLatin1(CleLocaleModuleLangue), locale);
  for (const auto& [cle, valeur] : chaines) ajouter(cle, valeur);
  ressource.AjouterFils(document.CreerTexte(QStringLiteral("\n  ")));
  return document.VersOctets();
}

// Runs the same parsing as a load, then requires at least one string and a non-empty locale; an
// empty result means the module is acceptable. It works on bytes in memory, so a download can be
// judged before it replaces a file.
QString DefautModuleLangue(const QByteArray& octets) {
  if (octets.size() > TailleMaxModule) return Format(ChargerChaine(ModulesCharges_RS_TropGrand), {TailleMaxModule});
  QHash<QString, QByteArray> ressources;
  QString raison;
  if (!LireModule(octets, QString(), ressources, raison)) return raison;
  TTableTraductions table;
  // A module without a "CHAINES" resource gives empty bytes here and is reported as having no
  // translated string.
  ChargerChainesTraduction(ressources.value(QStringLiteral("CHAINES")), table);
  if (table.NombreArticles() == 0) return ChargerChaine(ModulesCharges_RS_SansChaines);
  const TTraduction* locale = table.ChercherTraduction(QString::fromLatin1(CleLocaleModuleLangue));
  if (!locale || locale->Valeur().isEmpty()) return ChargerChaine(ModulesCharges_RS_SansLocale);
  return QString();
}
