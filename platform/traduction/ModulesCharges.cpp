#include "platform/traduction/ModulesCharges.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <mutex>

#include "foundation/fichiers/RepertoireProgramme.h"
#include "platform/traduction/ChangementDeLangue.h"
#include "platform/DocumentXML.h"

namespace {

constexpr TypeModule HandleExecutable = 1;

struct TModuleCharge {
  QString Chemin;
  QHash<QString, QByteArray> Ressources;
};

struct TEtatModules {
  std::mutex Verrou;
  TypeModule Suivant = HandleExecutable + 1;
  QHash<TypeModule, TModuleCharge> Charges;
  QHash<TypeModule, TypeModule> Ressources;  // program module -> its resource module
  bool Enregistre = false;
};

// Never destroyed: the finaliser list may run after the static destructors.
TEtatModules& EtatModules() {
  static TEtatModules* const etat = new TEtatModules;
  return *etat;
}

// The resources of a module file, or nothing when it is not one.
bool LireModule(const QString& chemin, QHash<QString, QByteArray>& ressources) {
  QFile fichier(chemin);
  if (!fichier.open(QIODevice::ReadOnly) || fichier.size() > TailleMaxModule) return false;
  const QByteArray octets = fichier.read(TailleMaxModule + 1);
  if (octets.size() > TailleMaxModule) return false;
  try {
    const TDocumentXML document = TDocumentXML::DepuisOctets(octets, chemin);
    const TNoeudXML racine = document.ElementDocument();
    if (racine.EstNul() || racine.Nom() != QLatin1String("ModuleDeRessources") ||
        racine.Attribut(QStringLiteral("format")).value_or(QString()) != QLatin1String("1"))
      return false;
    for (const TNoeudXML& ressource : racine.Fils()) {
      if (ressource.Type() != TypeNoeudXML::Element || ressource.Nom() != QLatin1String("ressource")) continue;
      const QString nom = ressource.Attribut(QStringLiteral("nom")).value_or(QString());
      if (nom.isEmpty() || ressources.contains(nom)) continue;
      QString contenu;
      for (const TNoeudXML& fils : ressource.Fils()) contenu += fils.XML();
      ressources.insert(nom, contenu.toUtf8());
    }
    return true;
  } catch (const Exception&) {
    return false;
  }
}

}  // namespace

TypeModule ModuleExecutable() { return HandleExecutable; }

QList<TypeModule> ModulesProgramme() { return {HandleExecutable}; }

QString NomFichierModule(TypeModule module) {
  if (module == HandleExecutable) return CheminExecutable();
  TEtatModules& e = EtatModules();
  std::lock_guard verrou(e.Verrou);
  const auto it = e.Charges.constFind(module);
  return it == e.Charges.cend() ? QString() : it->Chemin;
}

TypeModule ChargerModuleDonnees(const QString& chemin) {
  TModuleCharge module;
  module.Chemin = QFileInfo(chemin).absoluteFilePath();
  if (!LireModule(chemin, module.Ressources)) return 0;
  TEtatModules& e = EtatModules();
  std::lock_guard verrou(e.Verrou);
  const TypeModule handle = e.Suivant++;
  e.Charges.insert(handle, std::move(module));
  if (!e.Enregistre) {
    e.Enregistre = true;
    TSingletonModulesCharges::Enregistrer();
  }
  return handle;
}

bool LibererModule(TypeModule module) {
  TEtatModules& e = EtatModules();
  std::lock_guard verrou(e.Verrou);
  return e.Charges.remove(module);
}

bool EstModuleCharge(TypeModule module) {
  if (module == HandleExecutable) return true;
  TEtatModules& e = EtatModules();
  std::lock_guard verrou(e.Verrou);
  return e.Charges.contains(module);
}

QByteArray RessourceBrute(TypeModule module, const QString& nom, bool* trouvee) {
  if (trouvee) *trouvee = false;
  if (module == HandleExecutable) {
    QFile ressource(QStringLiteral(":/") + nom);
    if (nom.isEmpty() || !ressource.open(QIODevice::ReadOnly)) return QByteArray();
    if (trouvee) *trouvee = true;
    return ressource.readAll();
  }
  TEtatModules& e = EtatModules();
  std::lock_guard verrou(e.Verrou);
  const auto it = e.Charges.constFind(module);
  if (it == e.Charges.cend() || !it->Ressources.contains(nom)) return QByteArray();
  if (trouvee) *trouvee = true;
  return it->Ressources.value(nom);
}

TypeModule ModuleRessourcesDe(TypeModule moduleProgramme) {
  TEtatModules& e = EtatModules();
  std::lock_guard verrou(e.Verrou);
  return e.Ressources.value(moduleProgramme, moduleProgramme);
}

void DefinirModuleRessources(TypeModule moduleProgramme, TypeModule ressources) {
  TEtatModules& e = EtatModules();
  std::lock_guard verrou(e.Verrou);
  if (ressources == 0 || ressources == moduleProgramme)
    e.Ressources.remove(moduleProgramme);
  else
    e.Ressources.insert(moduleProgramme, ressources);
}

void TSingletonModulesCharges::Finaliser() {
  TEtatModules& e = EtatModules();
  std::lock_guard verrou(e.Verrou);
  e.Charges.clear();
  e.Ressources.clear();
  e.Enregistre = false;
}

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
    chaine.DefinirAttribut(QStringLiteral("cle"), cle);
    chaine.DefinirTexte(valeur);
  };
  ajouter(QString::fromLatin1(ChangementDeLangue_RS_LocaleModuleDeRessources.Nom), locale);
  for (const auto& [cle, valeur] : chaines) ajouter(cle, valeur);
  ressource.AjouterFils(document.CreerTexte(QStringLiteral("\n  ")));
  return document.VersOctets();
}
