/*
 * Keeps the process-wide registry of entries, indexed by name, by GUID and by class.
 * TSingletonMetaInfo forwards to a single TListeMetaInfo, made on first use and detached by
 * Finaliser. The name and GUID indexes hold counted references; the class index and the retained
 * extensions are plain pointers that depend on them. Instanciators are attached to entries as
 * extensions and turn a class into a new object.
 */
#include "serialisation/metainfo/MetaInfo.h"

#include <QUuid>
#include <memory>
#include <utility>

#include "foundation/noyau/SectionCritiquePartagee.h"

namespace {

TypeSectionCritiquePartagee g_sectionMetaInfo;
// Freed by the finaliser run only (a static destructor could run before it).
TListeMetaInfo* g_liste = nullptr;

TGUID NouveauGuid() {
  const QUuid u = QUuid::createUuid();
  TGUID g;
  g.D1 = u.data1;
  g.D2 = u.data2;
  g.D3 = u.data3;
  for (int i = 0; i < 8; ++i) g.D4[std::size_t(i)] = u.data4[i];
  return g;
}

}  // namespace

QString NomMetaInfo(const QString& nom) {
  // One character for one character, as the original's locale upper-casing
  // (QString::toUpper would turn "ß" into "SS").
  QString r;
  r.reserve(nom.size());
  for (qsizetype i = 0; i < nom.size(); ++i) {
    const QChar c = nom.at(i);
    if (c.isHighSurrogate() && i + 1 < nom.size() && nom.at(i + 1).isLowSurrogate()) {
      // The pair is upper-cased as one code point: U+10428 becomes U+10400, which again takes two
      // units.
      const char32_t u = QChar::toUpper(QChar::surrogateToUcs4(c, nom.at(i + 1)));
      if (QChar::requiresSurrogates(u)) {
        r += QChar(QChar::highSurrogate(u));
        r += QChar(QChar::lowSurrogate(u));
      } else {  // never shrinks to one unit: kept as it was
        r += c;
        r += nom.at(i + 1);
      }
      // Skips the low half, already handled with the high one.
      ++i;
    } else {
      // A lone surrogate also comes here and stays unchanged.
      r += c.toUpper();
    }
  }
  return r;
}

// --- TMetaInfo ---------------------------------------------------------------

TClass TMetaInfo::ClasseStatique() {
  // Made on the first call, so the parent's reference is ready whatever the order of static
  // initialisation.
  static const TMetaClasse classe(NomClasse, ClasseTObjetInterfacable());
  return &classe;
}

TMetaInfo::TMetaInfo(QString nom, const TGUID& guid, bool guidConnu)
    : TImplemente(true), FGuid(guid), FGuidConnu(guidConnu), FNom(std::move(nom)) {}

bool TMetaInfo::AjouterExtension(const TGUID& guid, IAvecConteneur* extension) {
  return TObjetInterfacableExtensible::AjouterExtension(guid, extension);
}

// Answers for the entry object's own class, TMetaInfo or TMetaInfoClasse through ClassType(), and
// not for the class that the entry describes.
IPtr<IMetaInfoClasse> TMetaInfo::GetMetaInfoClasse() { return TSingletonMetaInfo::GetMetaInfoClasse(ClassType()); }

TClass TMetaInfoClasse::ClasseStatique() {
  static const TMetaClasse classe(NomClasse, TMetaInfo::ClasseStatique());
  return &classe;
}

// The GUID stays unknown until GetGuidMetaInfo draws one. The parent is held counted, so an entry
// keeps its ancestors' entries alive.
TMetaInfoClasse::TMetaInfoClasse(TClass classe, IPtr<IMetaInfoClasse> parent)
    : TImplemente(NomMetaInfo(classe->ClassName()), TGUID{}, false),
      FClasse(classe),
      FMetaInfoParent(std::move(parent)) {}

// --- TListeMetaInfo ----------------------------------------------------------

QList<IPtr<IMetaInfo>>& TListeMetaInfo::ListeParNom(const QString& nom) {
  return FAssocStringInterface[NomMetaInfo(nom)];
}

IPtr<IMetaInfo> TListeMetaInfo::GetMetaInfo(const TGUID& guid, const QString& nom, const QStringList& autresNoms) {
  // A known GUID settles it: the names passed are then ignored, even if they differ from the
  // registered ones.
  if (const auto it = FAssocGuidInterface.constFind(guid); it != FAssocGuidInterface.cend()) return *it;
  OublierExtensionsRetenues();
  IPtr<IMetaInfo> entree(Creer<TMetaInfo>(nom, guid, true));
  FAssocGuidInterface.insert(guid, entree);
  ListeParNom(nom).append(entree);
  // The other names must differ from `nom` and from one another by more than case; a repeated name
  // would list the entry twice, and GetMetaInfoParNom would answer null for it.
  for (const QString& autre : autresNoms) ListeParNom(autre).append(entree);
  return entree;
}

IPtr<IMetaInfoClasse> TListeMetaInfo::GetMetaInfoClasse(TClass classe) {
  if (!classe) return nullptr;
  // Class entries are made here only, one per class.
  if (IMetaInfoClasse* connue = FAssocClasseInterface.value(classe)) return IPtr<IMetaInfoClasse>(connue);
  // Ancestors come first: for C derived from B derived from A, the entries are made in the order
  // A, B, C. The recursion stops at the null parent of the root.
  IPtr<IMetaInfoClasse> parent = GetMetaInfoClasse(classe->Parent());
  OublierExtensionsRetenues();
  IPtr<IMetaInfoClasse> entree(Creer<TMetaInfoClasse>(classe, parent));
  // This list holds the counted reference that keeps the plain pointer in the class index valid.
  ListeParNom(classe->ClassName()).append(IPtr<IMetaInfo>(entree));
  FAssocClasseInterface.insert(classe, entree.get());
  return entree;
}

IPtr<IMetaInfo> TListeMetaInfo::GetMetaInfoParNom(const QString& nom) const {
  // constFind leaves the table as it is, where the operator[] in ListeParNom would add the missing
  // name.
  const auto it = FAssocStringInterface.constFind(NomMetaInfo(nom));
  // Two entries under one name are ambiguous, so neither is given.
  if (it == FAssocStringInterface.cend() || it->size() != 1) return nullptr;
  return it->first();
}

TGUID TListeMetaInfo::GetGuidMetaInfo(IMetaInfo* metaInfo) {
  IPtr<ICacheGuid> cache = QueryInterfacePtr<ICacheGuid>(metaInfo);
  if (!cache) return TGUID{};
  // The flag decides, not the GUID's value, so a GUID once given stays the same for later calls.
  if (cache->GetGuidConnu()) return cache->GetGuid();
  TGUID guid = NouveauGuid();
  while (FAssocGuidInterface.contains(guid)) guid = NouveauGuid();
  // Registered so that GetMetaInfo finds this entry under its new GUID and no later draw can take
  // it again.
  FAssocGuidInterface.insert(guid, IPtr<IMetaInfo>(metaInfo));
  cache->SetGuid(guid);
  cache->SetGuidConnu(true);
  return guid;
}

IInterface* TListeMetaInfo::ExtensionRetenue(TClass classe, const TGUID& guid) const {
  return FExtensionsRetenues.value({classe, guid});
}

void TListeMetaInfo::RetenirExtension(TClass classe, const TGUID& guid, IInterface* extension) {
  FExtensionsRetenues.insert({classe, guid}, extension);
}

// --- TSingletonMetaInfo ------------------------------------------------------

void TSingletonMetaInfo::EntrerSectionCritique() { EntrerSectionCritiquePartagee(g_sectionMetaInfo); }
void TSingletonMetaInfo::SortirSectionCritique() { SortirSectionCritiquePartagee(g_sectionMetaInfo); }
void TSingletonMetaInfo::FinaliserSectionCritique() { FinaliserSectionCritiquePartagee(g_sectionMetaInfo); }

TListeMetaInfo& TSingletonMetaInfo::Liste() {
  if (!g_liste) {
    g_liste = new TListeMetaInfo();
    // Runs for each list made, including one made anew by a call that comes after Finaliser.
    Enregistrer();
  }
  return *g_liste;
}

IPtr<IMetaInfo> TSingletonMetaInfo::GetMetaInfo(const TGUID& guid, const QString& nom, const QStringList& autresNoms) {
  return Liste().GetMetaInfo(guid, nom, autresNoms);
}

IPtr<IMetaInfoClasse> TSingletonMetaInfo::GetMetaInfoClasse(TClass classe) { return Liste().GetMetaInfoClasse(classe); }

IPtr<IMetaInfo> TSingletonMetaInfo::GetMetaInfoParNom(const QString& nom) { return Liste().GetMetaInfoParNom(nom); }

TGUID TSingletonMetaInfo::GetGuidMetaInfo(IMetaInfo* metaInfo) { return Liste().GetGuidMetaInfo(metaInfo); }

qsizetype TSingletonMetaInfo::NombreNoms() { return Liste().NombreNoms(); }

IInterface* TSingletonMetaInfo::ExtensionRetenue(TClass classe, const TGUID& guid) {
  return Liste().ExtensionRetenue(classe, guid);
}

void TSingletonMetaInfo::RetenirExtension(TClass classe, const TGUID& guid, IInterface* extension) {
  Liste().RetenirExtension(classe, guid, extension);
}

void TSingletonMetaInfo::Finaliser() {
  std::unique_ptr<TListeMetaInfo> contenu;
  EntrerSectionCritique();
  // Detached under the lock but destroyed after it is left, so the entries' destructors run
  // without the section held.
  contenu.reset(std::exchange(g_liste, nullptr));
  SortirSectionCritique();
  contenu.reset();
  // The section goes last, as the steps above still enter and leave it.
  FinaliserSectionCritique();
}

// --- Instanciators -----------------------------------------------------------

TCustomInstanciateur::TCustomInstanciateur(TClass classe) : TImplemente(true), FClasse(classe) {}

IPtr<IInterface> TCustomInstanciateur::Instancier() {
  IInterface* objet = CreerInstance();
  if (!objet) return nullptr;
  void* obtenue = nullptr;
  // CreerInstance gives an uncounted object; this query takes the reference that Adopter then owns
  // without adding another.
  if (objet->QueryInterface(IInterface::IID, &obtenue) != S_OK || !obtenue) return nullptr;
  return IPtr<IInterface>::Adopter(static_cast<IInterface*>(obtenue));
}

bool AttacherExtension(IMetaInfo* entree, const TGUID& guid, TObjetInterfacable* extension) {
  // Held while it is offered, so that a refused extension is freed here.
  IPtr<IAvecConteneur> garde(extension);
  // A null entry answers false, as a refusal does.
  return entree && entree->AjouterExtension(guid, extension);
}
