/*
 * Gives a serialisable object one parameter per published property, so that it can be written,
 * read and traced without code of its own. DeclarerMetaInfo prepares, once per class, an
 * instanciator holding the name, maker and constraint of each parameter. Each object then fills
 * its own list from it: the constructor makes the part of TSerializable, and Parametres() adds the
 * rest on first use. Methods here reach the list through Parametres(), since FParametres may still
 * be incomplete.
 */
#include "serialisation/parametres/Serializable.h"

#include "foundation/dates/Format.h"
#include "foundation/noyau/ChainesRessource.h"
#include "foundation/reflexion/InfosInterfaces.h"
#include "serialisation/parametres/ProprietesPubliees.h"
#include "serialisation/parametres/TypesParametres.h"

RESOURCESTRING(Serializable_RS_MetaInfoIncomplete_S,
               "Les méta-informations de nom \"%s\" sont incomplètes ou manquantes.");
RESOURCESTRING(Serializable_RS_IndiceHorsListe_DD, "Indice de paramètre hors limites (%d, %d paramètres)");

namespace {

[[noreturn]] void MetaInfoIncomplete(const QString& nomDuType) {
  throw Exception(Format(ChargerChaine(Serializable_RS_MetaInfoIncomplete_S), {nomDuType}));
}

// The entry of a class-kind property's class, then up to the nearest class
// that a parameter class represents (TObject at the latest).
IPtr<IMetaInfo> MetaInfoDeClasse(TClass classe) {
  // Serialisable classes are declared on demand, while others must already be in the registry. The
  // result is null when no ancestor has a parameter class, and the caller then raises.
  IPtr<IMetaInfoClasse> meta = classe && classe->HeriteDe(TObjetSerialisable::ClasseStatique())
                                   ? ::DeclarerMetaInfoClasse(classe)
                                   : TSingletonMetaInfo::GetMetaInfoClasse(classe ? classe : ClasseTObject());
  while (meta && !QueryInterfacePtr<IAvecClasseParametre>(meta)) meta = meta->GetMetaInfoParent();
  return meta;
}

}  // namespace

// TInstanciateurParametres

void TInstanciateurParametres::Instancier(ICustomParametres& parametres) {
  parametres.clear();
  Completer(parametres);
}

void TInstanciateurParametres::Completer(ICustomParametres& parametres) {
  parametres.reserve(FNoms.size());
  // Starts after the parameters already present: with 2 in the list and 5 names, only 2, 3 and 4
  // are made. This relies on inherited properties coming first, so that the existing ones keep
  // their index and value.
  for (qsizetype i = parametres.size(); i < FNoms.size(); ++i) {
    IPtr<ICustomParametre> p = FInstanciateurs[i]->InstancierParametre(FNoms[i]);
    if (!p) MetaInfoIncomplete(FNoms[i]);
    p->GetObjet()->SetContrainte(FContraintes[i]);
    parametres.append(p);
  }
}

void TInstanciateurParametres::Ajouter(const QString& nom, IInstanciateurParametre* instanciateur,
                                       const TContrainteValeur& contrainte) {
  // The three lists run in parallel: one index gives the name, maker and constraint of the same
  // parameter.
  FNoms.append(nom);
  FInstanciateurs.append(IPtr<IInstanciateurParametre>(instanciateur));
  FContraintes.append(contrainte);
}

// TSerializable

TSerializable::TSerializable(TLiberationAuto liberation) : TSerialisableDerive(liberation) {
  // While this constructor runs, the object is not yet of its derived class, so only the
  // parameters of TSerializable itself can be made. Parametres() sees the final class later and
  // completes the list.
  InstancierParametres(ClasseStatique());
}

void TSerializable::InstancierParametres(TClass classe) {
  TVerrouMetaInfo verrou;
  // Kept by the registry once found: the look-up by name is made once per class.
  auto* instanciateur = static_cast<IInstanciateurParametres*>(
      TSingletonMetaInfo::ExtensionRetenue(classe, IInstanciateurParametres::IID));
  if (!instanciateur) {
    IPtr<IMetaInfoClasse> meta = ::DeclarerMetaInfoClasse(classe);
    IPtr<IInstanciateurParametres> trouve = QueryInterfacePtr<IInstanciateurParametres>(meta);
    if (!trouve) MetaInfoIncomplete(classe->ClassName().toUpper());
    instanciateur = trouve.get();
    TSingletonMetaInfo::RetenirExtension(classe, IInstanciateurParametres::IID, instanciateur);
  }
  instanciateur->Completer(FParametres);
  // Set last: if Completer raises, the class still differs and the next call to Parametres()
  // resumes at the first missing parameter.
  FClasseInstanciee = classe;
}

const ICustomParametres& TSerializable::Parametres() {
  if (FClasseInstanciee != ClassType()) InstancierParametres(ClassType());
  return FParametres;
}

void TSerializable::Serialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) {
  if (!format) format = TFSComplet::Classe();
  // This loop writes no count and no separator. The reader matches parameters by position, not by
  // name, so both sides need the same properties in the same order.
  for (const IPtr<ICustomParametre>& p : Parametres()) format->Serialiser(p.get(), formatter);
}

void TSerializable::Deserialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) {
  if (!format) format = TFSComplet::Classe();
  for (const IPtr<ICustomParametre>& p : Parametres()) format->Deserialiser(p.get(), formatter);
}

void TSerializable::DeclarerMetaInfo(IMetaInfoClasse* metaInfo) {
  if (!metaInfo) return;
  TVerrouMetaInfo verrou;
  if (!QueryInterfacePtr<IInstanciateurParametres>(metaInfo)) {
    // Built whole before anything is attached: a failure keeps nothing.
    auto* instanciateur = Creer<TInstanciateurParametres>();
    IPtr<IInstanciateurParametres> garde(instanciateur);
    // Must come before the properties are read, because their look-up follows the links from value
    // types to parameter classes that this step declares.
    DeclarerTypesParametres();
    DeclarerProprietesPubliees(metaInfo->GetClasse(), instanciateur);
    AttacherExtension(metaInfo, IInstanciateurParametres::IID, instanciateur);
  }
  TObjetSerialisable::DeclarerMetaInfo(metaInfo);
}

void TSerializable::DeclarerTypesParametres() { DeclarerClassesParametres(); }

// For each property, goes from its type's entry to the linked parameter class, then to that
// class's instanciator. One Ajouter per position makes a parameter's index equal to its property's
// position.
void TSerializable::DeclarerProprietesPubliees(TClass classe, IInstanciateurParametres* instanciateur) {
  TVerrouMetaInfo verrou;
  TListeProprietesPubliees liste(classe);
  for (int i = 0; i < liste.Count(); ++i) {
    const TProprietePubliee* p = liste[i];
    IPtr<IMetaInfo> type;
    TContrainteValeur contrainte;
    switch (p->Type()) {
      case TTypeKind::tkClass:
        type = MetaInfoDeClasse(p->Classe());
        // The parameter class may stand for an ancestor, so the constraint keeps the exact class
        // declared by the property.
        contrainte.Classe = p->Classe();
        break;
      case TTypeKind::tkInterface:
        // All interface properties share this one entry; the specific interface survives only in
        // the constraint, which is left out for IInterface itself as it would exclude nothing.
        type = TSingletonMetaInfo::GetMetaInfoParNom(QStringLiteral("IINTERFACE"));
        if (p->InfoType() && p->InfoType()->Interface && p->InfoType()->Interface->Guid != IInterface::IID) {
          contrainte.Interface = p->InfoType()->Interface->Guid;
          contrainte.AvecInterface = true;
        }
        break;
      default:
        type = p->NomDuType().isEmpty() ? IPtr<IMetaInfo>() : TSingletonMetaInfo::GetMetaInfoParNom(p->NomDuType());
        break;
    }
    IPtr<IAvecClasseParametre> lien =
        type ? QueryInterfacePtr<IAvecClasseParametre>(type) : IPtr<IAvecClasseParametre>();
    IPtr<IMetaInfoClasse> classeParametre = lien ? lien->GetMetaInfoClasseParametre() : IPtr<IMetaInfoClasse>();
    IPtr<IInstanciateurParametre> parametre =
        classeParametre ? QueryInterfacePtr<IInstanciateurParametre>(classeParametre) : IPtr<IInstanciateurParametre>();
    // A break anywhere in the chain ends here. That includes the empty description left by a gap
    // in the indexes, which has no type name.
    if (!parametre) MetaInfoIncomplete(p->NomDuType());
    instanciateur->Ajouter(p->Libelle(), parametre.get(), contrainte);
  }
}

QString TSerializable::TracerEnTete(TCustomTraceur*) { return {}; }

QString TSerializable::TracerContenu(bool complet, TCustomTraceur* traceur) {
  if (!FTracable) return {};
  QString texte;
  // The same complet and traceur go down to each parameter, which applies its own masking.
  for (const IPtr<ICustomParametre>& p : Parametres()) texte += p->GetObjet()->Tracer(complet, traceur);
  return texte;
}

QString TSerializable::Tracer(bool complet, TCustomTraceur* traceur) {
  return TracerParagrapheClasse(*this, ClassName(), complet, traceur);
}

QString TSerializable::TracerSiActif() { return FTracable ? Tracer(false, nullptr) : QString(); }

ICustomParametre* TSerializable::Parametre(int32_t indice) {
  const ICustomParametres& liste = Parametres();
  // With 3 parameters, 0 to 2 are accepted, while -1 and 3 raise EListError. The pointer returned
  // is not counted: the list keeps the parameter alive.
  if (indice < 0 || indice >= liste.size())
    throw EListError(Format(ChargerChaine(Serializable_RS_IndiceHorsListe_DD), {indice, int32_t(liste.size())}));
  return liste[indice].get();
}

// The template argument states the parameter class expected at position i, so the getter and
// setter of a pair must name the same one.
uint32_t TSerializable::GetParametreCardinal(int32_t i) { return GetParametre<TParametreCardinal>(i); }
void TSerializable::SetParametreCardinal(int32_t i, uint32_t v) { SetParametre<TParametreCardinal>(i, v); }
QString TSerializable::GetParametreString(int32_t i) { return GetParametre<TParametreString>(i); }
void TSerializable::SetParametreString(int32_t i, const QString& v) { SetParametre<TParametreString>(i, v); }
IPtr<IInterface> TSerializable::GetParametreInterface(int32_t i) { return GetParametre<TParametreInterface>(i); }
void TSerializable::SetParametreInterface(int32_t i, IPtr<IInterface> v) {
  SetParametre<TParametreInterface>(i, std::move(v));
}
