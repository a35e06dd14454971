/*
 * Carries article numbers across process boundaries as identities and surrounds served calls with
 * a transaction. A service hands its numbered parameters to DeclarerProxyAvecNumeros, which builds
 * a proxy, gives each parameter a serialiser bound to a table, and registers the result. During a
 * call the serialiser turns number into identity on writing and identity into number on reading,
 * while the annex data opens the transaction before the call and ends it after. Serialisers and
 * annex data read back from a stream hold no pointer of their own, so they find their table or
 * base by name in the formatter's serialisation context.
 */
#include "userbase/services/ServicesBaseUtilisateurs.h"

#include "database/basereseau/NetBase.h"
#include "database/persistance/NetXi.h"
#include "database/session/ResultatsBase.h"
#include "database/transactions/DonneesAnnexesBase.h"
#include "database/xi/Xi.h"
#include "foundation/dates/Format.h"
#include "foundation/noyau/ChainesRessource.h"
#include "foundation/noyau/DictionnaireExtensions.h"
#include "serialisation/ordres/ContexteSerialisationObjets.h"
#include "userbase/fichier/NetTablesBaseUtilisateurs.h"
#include "userbase/gestion/GestionUtilisateurConnecte.h"
#include "userbase/services/FluxSerialisable.h"
#include "userbase/services/ProxyServiceLocal.h"

RESOURCESTRING(ServicesUTI_RS_SansTransaction, "La base n'accepte pas de transaction");
RESOURCESTRING(ServicesUTI_RS_TableNumerosAbsente, "Table des numéros d'articles absente : %s");

namespace {

// A table without persistence has no network name, so its class name stands in and the refusal
// still names a table.
QString NomNetTableServicesUTI(TXiClientServeur_& table) {
  IPersistanceXi* p = table.GetPersistance();
  return p ? p->GetNom() : QString::fromLatin1(table.ClassName());
}

// The object of that name in the formatter's serialisation context; null when none.
TObjetInterfacable* ObjetDuContexteServicesUTI(IFormatter* formatter, const QString& nom) {
  // A null formatter, or a context that does not hold objects, ends as null here rather than as an
  // exception.
  IPtr<IContexteSerialisation> contexte = formatter ? formatter->GetContexteSerialisation() : nullptr;
  IPtr<IContexteSerialisationObjets> objets = QueryInterfacePtr<IContexteSerialisationObjets>(contexte.get());
  if (!objets || nom.isEmpty()) return nullptr;
  // A lookup that raises counts as absent. Each caller decides what absence means: TableDeLAppel
  // raises, while the Deserialiser methods keep a null pointer.
  try {
    return objets->GetObjet(nom);
  } catch (const Exception&) {
    return nullptr;
  }
}

TXiClientServeur_* TableDuContexteServicesUTI(IFormatter* formatter, const QString& nom) {
  // The cast gives null both for a missing object and for one of another class registered under
  // that name.
  auto* net = dynamic_cast<TNetXi*>(ObjetDuContexteServicesUTI(formatter, nom));
  return net ? net->Table() : nullptr;
}

[[noreturn]] void RefuserArticleParDefautServicesUTI(TXiClientServeur_& table) {
  IPtr<TResultatBaseArticleParDefaut> refus(Creer<TResultatBaseArticleParDefaut>(NomNetTableServicesUTI(table)));
  refus->CommeResultat()->Declencher();
  // Keeps the noreturn promise should Declencher come back: callers have no code after the refusal
  // and would otherwise go on with the change.
  throw Exception(refus->GetMessage());
}

}  // namespace

// --- Services ------------------------------------------------------------------------------

void TServicesBase::VerifierModificationAutorisee(TXiClientServeur_& table, uint32_t numero) {
  // Existence is tested first so that an unknown number gets its own exception instead of a
  // refusal of rights.
  if (!table.EnregistrementDe(numero)) throw EExceptionArticleInexistant(&table, numero);
  if (!table.ModificationAutorisee(numero)) RefuserArticleParDefautServicesUTI(table);
}

void TServicesBase::VerifierSuppressionAutorisee(TXiClientServeur_& table, uint32_t numero) {
  if (!table.EnregistrementDe(numero)) throw EExceptionArticleInexistant(&table, numero);
  if (!table.SuppressionAutorisee(numero)) RefuserArticleParDefautServicesUTI(table);
}

void DeclarerNumerosArticles(TProxyGeneriqueServiceInvocable& proxy, std::span<const TNumeroDeclare> numeros,
                             const std::function<TXiClientServeur_*(const QString&)>& table) {
  for (const TNumeroDeclare& n : numeros) {
    // Declarations are applied one by one, so a raise on the third leaves the first two set on the
    // proxy.
    TInfoMethodeServiceInvocable* methode = proxy.GetInfoMethode(QString::fromLatin1(n.Methode));
    if (!methode) throw EArgumentException(QString::fromLatin1(n.Methode));
    const QString nomTable = QString::fromLatin1(n.NomTable);
    // Without a `table` function the serialiser is made with a null table and looks it up by name
    // later. With one, a null answer is an error, caught here at declaration instead of at the
    // first call.
    TXiClientServeur_* lie = table ? table(nomTable) : nullptr;
    if (table && !lie) throw EArgumentException(nomTable);
    IPtr<TSerialisateurNumeroArticle> s(Creer<TSerialisateurNumeroArticle>(nomTable, lie));
    methode->SetSerialisateurParametre(QString::fromLatin1(n.Parametre), s.get());
  }
}

void TServicesBase::DeclarerProxyAvecNumeros(const TGUID& service, const TTypeInfo* info,
                                             std::span<const TNumeroDeclare> numeros, uint32_t masque) {
  IPtr<TProxyAutoServiceInvocable> proxy = TProxyAutoServiceInvocable::CreerDepuisInterface(info);
  // The numbers are declared before RecenserService, so a proxy whose declaration raises is never
  // registered.
  DeclarerNumerosArticles(*proxy, numeros, [this](const QString& nom) { return TableDesNumeros(nom); });
  RecenserService(service, proxy.get(), masque);
}

// A service that declares numbers must override this: the null makes DeclarerNumerosArticles raise
// EArgumentException for the first of them.
TXiClientServeur_* TServicesBase::TableDesNumeros(const QString&) { return nullptr; }

TXiClientServeur_* TServiceBaseUtilisateurs::TableDesNumeros(const QString& nomTable) {
  namespace N = NetTablesBaseUtilisateurs;
  TBaseXiUtilisateurs& b = BaseUTI();
  if (nomTable == QLatin1String(N::Utilisateur)) return &b.Utilisateurs();
  if (nomTable == QLatin1String(N::GroupeUtilisateurs)) return &b.Groupes();
  if (nomTable == QLatin1String(N::AffectationUtilisateur)) return &b.Affectations();
  if (nomTable == QLatin1String(N::ProfilServeur)) return &b.Profils();
  if (nomTable == QLatin1String(N::Palvex)) return &b.Palvex();
  return nullptr;
}

IPtr<IGestionUtilisateurConnecte> TServiceBaseUtilisateurs::UtilisateurConnecte() const {
  // The user set on the service takes precedence over the process-wide one.
  if (FConnecte) return IPtr<IGestionUtilisateurConnecte>(FConnecte);
  return GetService<IGestionUtilisateurConnecte>();
}

void TServiceBaseUtilisateurs::VerifierAppelant(TypeChangementAppelant changement, uint32_t numeroUtilisateur) const {
  // Rights are checked only while a peer's call is being served; a direct call in process returns
  // here.
  if (!TInvocationEnCours::EnCours()) return;
  VerifierDroitsAppelant(BaseUTI(), UtilisateurConnecte().get(), changement, numeroUtilisateur);
}

// --- Annex data ----------------------------------------------------------------------------

QByteArray TGestionDonneesAnnexesBaseXi::LireDonneesAnnexes() {
  IBaseTrans* controleur = FBase ? FBase->Controleur() : nullptr;
  // Without a base or a controller the call carries no annex bytes, exactly as for a normal
  // transaction.
  if (!controleur) return {};
  IPtr<ITransactionBase> courante = controleur->GetTransactionCourante();
  return courante && courante->EstSimulation() ? TGestionDonneesAnnexesBase::Simulation() : QByteArray();
}

IPtr<IInterface> TGestionDonneesAnnexesBaseXi::DebuterInvocation(const QByteArray& donneesAnnexes) {
  // The bytes are checked, and the transaction opened, by the manager of
  // the base's network base; a base without one refuses the call.
  IPtr<INetBaseTrans> controleur =
      FBase ? QueryInterfacePtr<INetBaseTrans>(FBase->Controleur()) : IPtr<INetBaseTrans>();
  // The controller may be null here; the null context that results is turned into an exception
  // below, so the call does not run outside a transaction.
  IPtr<TGestionDonneesAnnexesBase> gestion(Creer<TGestionDonneesAnnexesBase>(controleur.get()));
  IPtr<IInterface> contexte = gestion->DebuterInvocation(donneesAnnexes);
  if (!contexte) throw Exception(ChargerChaine(ServicesUTI_RS_SansTransaction));
  return contexte;
}

void TGestionDonneesAnnexesBaseXi::TerminerInvocation(IInterface* contexteAnnexe, bool succes) {
  // No controller is needed to finish: the context returned by DebuterInvocation carries what the
  // end of the call uses.
  IPtr<TGestionDonneesAnnexesBase> gestion(Creer<TGestionDonneesAnnexesBase>(nullptr));
  gestion->TerminerInvocation(contexteAnnexe, succes);
}

void TGestionDonneesAnnexesBaseXi::Deserialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) {
  TSerialisableDerive::Deserialiser(formatter, format);
  // Cleared first, so an object read a second time cannot keep its former base when neither name
  // is found.
  FBase = nullptr;
  for (const char* nom : {"BaseXi", "NetBase"}) {
    if (auto* net = dynamic_cast<TNetBase*>(ObjetDuContexteServicesUTI(formatter, QString::fromLatin1(nom)))) {
      FBase = net->GetBaseXi();
      // A network base without a base in memory does not stop the search; the next name is tried.
      if (FBase) return;
    }
  }
}

// --- Article numbers -----------------------------------------------------------------------

TSerialisateurNumeroArticle::TSerialisateurNumeroArticle(TLiberationAuto)
    : TSerialisableDerive(4, sizeof(uint32_t), TypesBase::Cardinal()) {}

TSerialisateurNumeroArticle::TSerialisateurNumeroArticle(const QString& nomTable, TXiClientServeur_* table)
    : TSerialisableDerive(4, sizeof(uint32_t), TypesBase::Cardinal()), FTable(table), FNomTable(nomTable) {}

TXiClientServeur_& TSerialisateurNumeroArticle::TableDeLAppel(IFormatter* formatter) {
  // The bound table wins. The one found by name is not stored, so a serialiser without a table
  // searches again at each call and follows that call's context.
  if (FTable) return *FTable;
  TXiClientServeur_* table = TableDuContexteServicesUTI(formatter, FNomTable);
  if (!table) throw Exception(Format(ChargerChaine(ServicesUTI_RS_TableNumerosAbsente), {FNomTable}));
  return *table;
}

void TSerialisateurNumeroArticle::SerialiserValeur(TConteneurParametre* conteneur, IFormatter* formatter,
                                                   bool entreeSortie) {
  auto* valeur = static_cast<uint32_t*>(conteneur->FAdresseValeur);
  const uint32_t numero = *valeur;
  // Converted before the parameter is touched: if the number names no article, the exception
  // leaves the caller's value as it was.
  const uint32_t ident = TableDeLAppel(formatter).IdentParNumeroAvecException(numero);
  *valeur = ident;
  // The raw serialiser reads the parameter's own memory, so the identity is put there for the time
  // of the write. With number 12 and identity 700, the memory holds 700 while the bytes go out,
  // then 12 again. The number comes back on failure too, since the caller may go on using its
  // variable.
  try {
    TSerialisateurParametreRaw::SerialiserValeur(conteneur, formatter, entreeSortie);
  } catch (...) {
    *valeur = numero;
    throw;
  }
  *valeur = numero;
}

void TSerialisateurNumeroArticle::DeserialiserValeur(TConteneurParametre* conteneur, IFormatter* formatter,
                                                     bool entreeSortie) {
  // Looked up before the read, so a missing table raises before any byte of the parameter is
  // consumed.
  TXiClientServeur_& table = TableDeLAppel(formatter);
  TSerialisateurParametreRaw::DeserialiserValeur(conteneur, formatter, entreeSortie);
  auto* valeur = static_cast<uint32_t*>(conteneur->FAdresseValeur);
  // The raw read leaves an identity in the parameter. It is zeroed before the conversion so that,
  // if no article matches, the parameter holds 0 and not an identity that could pass for a number.
  const uint32_t ident = *valeur;
  *valeur = 0;
  *valeur = table.NumeroParIdentAvecException(ident);
}

void TSerialisateurNumeroArticle::Serialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) {
  TSerialisateurParametreRaw::Serialiser(formatter, format);
  // The name follows the raw form, and Deserialiser reads in the same order; changing one side
  // alone breaks the exchange.
  ExigerEcrit(formatter->EcrireString(FNomTable));
}

void TSerialisateurNumeroArticle::Deserialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) {
  TSerialisateurParametreRaw::Deserialiser(formatter, format);
  ExigerLu(formatter->LireString(FNomTable));
  // May stay null when the reading context has no such table; TableDeLAppel then searches in the
  // context of each call.
  FTable = TableDuContexteServicesUTI(formatter, FNomTable);
}

void TSerialisateurNumeroArticle::SerialiserTraceInfoInvocation(IFormatter* formatter) {
  TSerialisateurParametreRaw::SerialiserTraceInfoInvocation(formatter);
  formatter->DebutEcritureElement(QStringLiteral("NomTable"));
  // The trace shows the table's name beside the raw description, which alone would not tell which
  // table the number belongs to.
  formatter->EcrireString(FNomTable);
  formatter->FinEcritureElement();
}

void DeclarerClassesServicesBaseUtilisateurs() {
  TGestionDonneesAnnexesBaseXi::DeclarerMetaInfoClasse();
  TSerialisateurNumeroArticle::DeclarerMetaInfoClasse();
  TFluxSerialisable::DeclarerMetaInfoClasse();
  TProxyServiceLocal::DeclarerMetaInfoClasse();
}
