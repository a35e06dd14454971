/*
 * Implements the part shared by modification commands: they hold a datum, write it as its name and
 * find it again through the formatter's serialisation context. Processing a command hands it to
 * that datum, which applies it. The older file forms skip their extra fields and then join the
 * current reading path. DeclarerLienAlias connects a command's meta-information entry with its
 * alias entry, through two small delegates attached as extensions.
 */
#include "serialisation/ordres/CommandeModification.h"

#include "foundation/noyau/ExceptionsTranstypage.h"
#include "serialisation/ordres/ContexteSerialisationObjets.h"
#include "serialisation/ordres/ReferencementMutuel.h"

namespace {

// Extension of the command's entry. It keeps the link rather than the alias itself and asks it for
// the other side on each call.
class TDelegueAvecAliasCommande : public TImplemente<TObjetInterfacable, IAvecAliasCommande> {
 public:
  explicit TDelegueAvecAliasCommande(IPtr<ILienInterfaces> lien) : TImplemente(true), FLien(std::move(lien)) {}
  IPtr<IMetaInfo> GetAlias() override {
    return QueryInterfacePtr<IMetaInfo>(FLien->GetInterfaceLiee(IAliasCommande::IID));
  }

 private:
  IPtr<ILienInterfaces> FLien;
};

// The mirror extension, carried by the alias entry and leading back to the command's entry.
class TDelegueAliasCommande : public TImplemente<TObjetInterfacable, IAliasCommande> {
 public:
  explicit TDelegueAliasCommande(IPtr<ILienInterfaces> lien) : TImplemente(true), FLien(std::move(lien)) {}
  IPtr<IMetaInfo> GetCommande() override {
    return QueryInterfacePtr<IMetaInfo>(FLien->GetInterfaceLiee(IAvecAliasCommande::IID));
  }

 private:
  IPtr<ILienInterfaces> FLien;
};

}  // namespace

TCommandeModification::TCommandeModification(TLiberationAuto liberation) : TSerializableDerive(liberation) {}

TCommandeModification::TCommandeModification(INetDonneeCommandes* donnee) : TCommandeModification(TLiberationAuto{}) {
  Initialiser(donnee);
}

void TCommandeModification::Initialiser(INetDonneeCommandes* donnee) {
  // Without a manager the interlocutor is left as it was, and the datum is still set.
  if (IPtr<IGestionnaireInterlocuteurs> gestionnaire = GetGestionnaireInterlocuteurs())
    SetInterlocuteur(gestionnaire->GetInterlocuteur(1).get());
  FDonnee = donnee;
}

void TCommandeModification::Traiter(IPtr<IResultat>& resultat) {
  // Cleared first, so a command without a datum answers null.
  resultat = nullptr;
  if (FDonnee) FDonnee->AppliquerCommande(this, resultat);
}

// Common end of the reading paths: reads the name, then resolves it. FDonnee is assigned last, so
// a failure leaves the earlier datum in place.
void TCommandeModification::LireDonnee(IFormatter* formatter) {
  QString nom;
  formatter->LireString(nom);
  IPtr<IContexteSerialisationObjets> contexte =
      QueryInterfacePtr<IContexteSerialisationObjets>(formatter->GetContexteSerialisation());
  if (!contexte) throw EInvalidCast(TexteTranstypageIncorrect());
  TObjetInterfacable* objet = contexte->GetObjet(nom);
  // An unknown name and an object that is no datum both end as null here, and so raise the same
  // EInvalidCast.
  IPtr<INetDonneeCommandes> donnee = objet ? QueryInterfacePtr<INetDonneeCommandes>(objet->AsInterface()) : nullptr;
  if (!donnee) throw EInvalidCast(TexteTranstypageIncorrect());
  // Only the raw pointer is kept and the local reference ends with this method, so the datum must
  // outlive the command.
  FDonnee = donnee.get();
}

void TCommandeModification::SerialiserRequete(IFormatter* formatter, TypeClasseFormatSerialisation format) {
  TNotificationReseau::SerialiserRequete(formatter, format);
  // The name follows the inherited fields, the order DeserialiserRequete relies on. A command
  // without a datum writes an empty name, which keeps the field present.
  formatter->EcrireString(FDonnee ? FDonnee->GetNomDonnee() : QString());
}

void TCommandeModification::DeserialiserRequete(IFormatter* formatter, TypeClasseFormatSerialisation format) {
  TNotificationReseau::DeserialiserRequete(formatter, format);
  LireDonnee(formatter);
}

void TCommandeModification::SerialiserFichierCommandes(IFormatter* formatter, TypeClasseFormatSerialisation) {
  // Unlike the request, the file form does not call the inherited method: the datum name comes
  // first.
  formatter->EcrireString(FDonnee ? FDonnee->GetNomDonnee() : QString());
}

void TCommandeModification::DeserialiserFichierCommandes(IFormatter* formatter, TypeClasseFormatSerialisation) {
  LireDonnee(formatter);
}

void TCommandeModification::DeserialiserFichierCommandesPlusFormat(IFormatter* formatter,
                                                                   TypeClasseFormatSerialisation format) {
  QString ignore;
  bool ignoreBool = false;
  // Both values are read only to move the stream past them; their order must stay String, then
  // Boolean.
  formatter->LireString(ignore);
  formatter->LireBool(ignoreBool);
  // A virtual call, so a subclass that overrides the current form also reads its own fields from
  // this older one.
  DeserialiserFichierCommandes(formatter, format);
}

void TCommandeModification::DeserialiserFichierCommandesAvantArticleNetXiSerialise(
    IFormatter* formatter, TypeClasseFormatSerialisation format) {
  bool ignore = false;
  formatter->LireBool(ignore);
  DeserialiserFichierCommandes(formatter, format);
}

void TCommandeModification::DeclarerLienAlias(IMetaInfoClasse* metaInfo, IMetaInfo* alias) {
  if (!metaInfo || !alias) return;
  // Taken before the test below, so that testing and attaching happen under one lock and the entry
  // is linked once.
  TVerrouMetaInfo verrou;
  if (Supports<IAvecAliasCommande>(static_cast<IMetaInfo*>(metaInfo))) return;
  auto* referencement = new TReferencementMutuelDInterfaces();
  IPtr<ILienInterfaces> lienCommande = referencement->GetLienInterfaces(IAvecAliasCommande::IID);
  IPtr<ILienInterfaces> lienAlias = referencement->GetLienInterfaces(IAliasCommande::IID);
  lienCommande->SetInterface(static_cast<IMetaInfo*>(metaInfo));
  lienAlias->SetInterface(alias);
  // The links cross over: the command's entry receives the link set to the alias, and the alias
  // receives the link set to the command.
  AttacherExtension(metaInfo, IAvecAliasCommande::IID, Creer<TDelegueAvecAliasCommande>(lienAlias));
  AttacherExtension(alias, IAliasCommande::IID, Creer<TDelegueAliasCommande>(lienCommande));
}
