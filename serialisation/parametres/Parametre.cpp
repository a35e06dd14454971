/*
 * Writes, reads, copies, traces and creates named parameters. The common fields are handled here,
 * while the value goes through the methods that each kind supplies. DeclarerParametre must run
 * first for a class: it links the class to its value type and attaches the instanciators that
 * later build parameters by class. TFSElements chooses between the value-only and the complete
 * form, and ComparerObjets gives any two objects an order.
 */
#include "serialisation/parametres/Parametre.h"

#include "foundation/journal/ValeursSecretes.h"

// TCustomParametre

TCustomParametre::TCustomParametre(QString nom, bool autoLibere)
    : TSerialisableDerive(TLiberationAuto{autoLibere}), FNom(std::move(nom)) {}

// Deserialiser reads the same fields in the same order; a change here must be made there too, or
// every later read is shifted.
void TCustomParametre::Serialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) {
  ExigerEcrit(formatter->EcrireBool(false));
  ExigerEcrit(formatter->EcrireString(FNom));
  ExigerEcrit(formatter->EcrireBool(FLibererValeur));
  ExigerEcrit(formatter->EcrireInteger(FReserve));
  SerialiserValeur(formatter, format);
}

void TCustomParametre::Deserialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) {
  bool entete = false;
  ExigerLu(formatter->LireBool(entete));
  QString nom;
  ExigerLu(formatter->LireString(nom));
  FNom = nom;
  // The sender's flag stays in the bytes: what this side frees is its own choice.
  bool libererLu = false;
  ExigerLu(formatter->LireBool(libererLu));
  int32_t reserve = 0;
  ExigerLu(formatter->LireInteger(reserve));
  FReserve = reserve;
  DeserialiserValeur(formatter, format);
}

void TCustomParametre::Assigner(TCustomParametre* source) {
  if (!source) throw EInvalidCast(TexteTranstypageIncorrect());
  FNom = source->FNom;
  FLibererValeur = source->FLibererValeur;
}

bool TCustomParametre::ValeurSecrete() {
  // The name is tested first, which spares the type look-up. A value without a type entry counts
  // as not secret.
  if (EstNomDeSecret(FNom)) return true;
  IPtr<IMetaInfo> type = MetaInfoValeur();
  return type && EstTypeDeSecret(type->GetNom());
}

// The value goes out with the heading, and a secret one is replaced by the mask without calling
// TracerValeur. TracerContenu therefore has nothing to add.
QString TCustomParametre::TracerEnTete(TCustomTraceur* traceur) {
  if (!FTracable) return {};
  if (ValeurSecrete()) return TracerDonnee(traceur, NomTraceValeur().toLatin1().constData(), MasqueSecret());
  return TracerValeur(false, traceur);
}

QString TCustomParametre::TracerContenu(bool, TCustomTraceur*) { return {}; }

QString TCustomParametre::Tracer(bool complet, TCustomTraceur* traceur) {
  return TracerParagrapheClasse(*this, ClassName(), complet, traceur);
}

QString TCustomParametre::TracerSiActif() { return FTracable ? Tracer(false, nullptr) : QString(); }

void TCustomParametre::DeclarerParametre(IMetaInfoClasse* metaInfo, IPtr<IMetaInfo> typeValeur) {
  if (!metaInfo) return;
  TVerrouMetaInfo verrou;
  const TClass classe = metaInfo->GetClasse();
  // When two classes are declared for one value type, each gets its own link to the type, but the
  // type stays linked to the first. A null typeValeur makes no link.
  if (typeValeur && !QueryInterfacePtr<IAvecMetaInfoTypeDonnee>(metaInfo)) {
    AttacherExtension(metaInfo, IAvecMetaInfoTypeDonnee::IID, Creer<TAvecMetaInfoTypeDonnee>(typeValeur, metaInfo));
    if (IPtr<IAvecClasseParametre> lien = QueryInterfacePtr<IAvecClasseParametre>(typeValeur))
      lien->AjouterClasseParametre(classe);
    else AttacherExtension(typeValeur.get(), IAvecClasseParametre::IID, Creer<TAvecClasseParametre>(metaInfo));
  }
  AttacherExtension(metaInfo, IInstanciateurParametre::IID, Creer<TInstanciateurParametre>(classe));
  AttacherExtension(metaInfo, IInstanciateur::IID, Creer<TInstanciateurParametre>(classe));
}

// TInstanciateurParametre

IInterface* TInstanciateurParametre::CreerInstance() {
  const auto* classe = dynamic_cast<const TMetaClasseSerialisable*>(Classe());
  if (!classe || !classe->HeriteDe(TCustomParametre::ClasseStatique())) return nullptr;
  return classe->Construire(true);
}

IPtr<ICustomParametre> TInstanciateurParametre::InstancierParametre(const QString& nom) {
  IInterface* cree = CreerInstance();
  auto* parametre = cree ? dynamic_cast<TCustomParametre*>(cree) : nullptr;
  if (!parametre) return {};
  // The auto-free object is held by a reference before it is used any further.
  IPtr<ICustomParametre> resultat(parametre->CommeParametre());
  parametre->SetNom(nom);
  return resultat;
}

// The meta-information links

TAvecMetaInfoTypeDonnee::TAvecMetaInfoTypeDonnee(IPtr<IMetaInfo> typeDonnee, IMetaInfoClasse* proprietaire)
    : TImplemente(true), FTypeDonnee(std::move(typeDonnee)), FProprietaire(proprietaire) {}

TAvecMetaInfoTypeDonnee::~TAvecMetaInfoTypeDonnee() {
  if (!FTypeDonnee) return;
  IPtr<IAvecClasseParametre> lien = QueryInterfacePtr<IAvecClasseParametre>(FTypeDonnee);
  auto* avec = dynamic_cast<TAvecClasseParametre*>(lien.get());
  // The back link is cleared only if it still names this owner: when a second class of the same
  // type goes away, the first one's link must survive. The raw pointer is compared, which takes no
  // reference on an entry that may be in destruction.
  if (avec && avec->ClasseParametreBrute() == FProprietaire) avec->SetMetaInfoClasseParametre(nullptr);
}

TAvecClasseParametre::TAvecClasseParametre(IMetaInfoClasse* classeParametre)
    : TImplemente(true), FClasseParametre(classeParametre) {}

// TFSElements

TClass TFSElements::ClasseStatique() {
  static const TMetaClasse classe(NomClasse, TFSComplet::ClasseStatique());
  return &classe;
}

TypeClasseFormatSerialisation TFSElements::Classe() {
  static const TFSElements format;
  return &format;
}

// A null object, or one without IFSElements, takes the complete form. Deserialiser makes the same
// choice, which keeps writer and reader in step.
void TFSElements::Serialiser(IInterface* objet, IFormatter* formatter) const {
  if (IPtr<IFSElements> e = objet ? QueryInterfacePtr<IFSElements>(objet) : IPtr<IFSElements>())
    e->SerialiserElements(formatter, this);
  else TFSComplet::Serialiser(objet, formatter);
}

void TFSElements::Deserialiser(IInterface* objet, IFormatter* formatter) const {
  if (IPtr<IFSElements> e = objet ? QueryInterfacePtr<IFSElements>(objet) : IPtr<IFSElements>())
    e->DeserialiserElements(formatter, this);
  else TFSComplet::Deserialiser(objet, formatter);
}

// TCustomComparable

TypeResultatComparaison TCustomComparable::ComparerObjets(IInterface* objet1, IInterface* objet2, int32_t mode) {
  // The comparer receives mode unchanged and its answer is not reversed again for it. If only
  // objet2 is comparable and answers 1 against objet1, the result is -1.
  if (IPtr<IComparable> c = objet1 ? QueryInterfacePtr<IComparable>(objet1) : IPtr<IComparable>())
    return c->Comparer(objet2, mode);
  if (IPtr<IComparable> c = objet2 ? QueryInterfacePtr<IComparable>(objet2) : IPtr<IComparable>())
    return -c->Comparer(objet1, mode);
  // Compared as integers, since C++ guarantees no order for < on unrelated pointers. With a below
  // b the result is -1, or 1 when mode is 1; two nulls give 0.
  const quintptr a = reinterpret_cast<quintptr>(objet1), b = reinterpret_cast<quintptr>(objet2);
  return AppliquerModeComparaison(a < b ? -1 : (a > b ? 1 : 0), mode);
}
