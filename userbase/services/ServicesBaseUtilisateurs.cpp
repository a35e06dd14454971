#include "userbase/services/ServicesBaseUtilisateurs.h"

#include "database/session/ResultatsBase.h"
#include "database/xi/Xi.h"
#include "foundation/noyau/ChainesRessource.h"
#include "serialisation/ordres/ContexteSerialisationObjets.h"

RESOURCESTRING(ServicesUTI_RS_FormatInconnu, "Le serveur a reçu des données dans un format inconnu");
RESOURCESTRING(ServicesUTI_RS_SansTransaction, "La base n'accepte pas de transaction");

namespace {

QString NomNetTableServicesUTI(TXiClientServeur_& table) {
  IPersistanceXi* p = table.GetPersistance();
  return p ? p->GetNom() : QString::fromLatin1(table.ClassName());
}

[[noreturn]] void RefuserArticleParDefautServicesUTI(TXiClientServeur_& table) {
  IPtr<TResultatBaseArticleParDefaut> refus(Creer<TResultatBaseArticleParDefaut>(NomNetTableServicesUTI(table)));
  refus->CommeResultat()->Declencher();
  throw Exception(refus->GetMessage());
}

}  // namespace

// --- Services ------------------------------------------------------------------------------

void TServicesBase::VerifierModificationAutorisee(TXiClientServeur_& table, uint32_t numero) {
  if (!table.EnregistrementDe(numero)) throw EExceptionArticleInexistant(&table, numero);
  if (!table.ModificationAutorisee(numero)) RefuserArticleParDefautServicesUTI(table);
}

void TServicesBase::VerifierSuppressionAutorisee(TXiClientServeur_& table, uint32_t numero) {
  if (!table.EnregistrementDe(numero)) throw EExceptionArticleInexistant(&table, numero);
  if (!table.SuppressionAutorisee(numero)) RefuserArticleParDefautServicesUTI(table);
}

void TServicesBase::DeclarerProxyAvecNumeros(const TGUID& service, const TTypeInfo* info,
                                             std::initializer_list<TNumeroDeclare> numeros, uint32_t masque) {
  IPtr<TProxyAutoServiceInvocable> proxy = TProxyAutoServiceInvocable::CreerDepuisInterface(info);
  for (const TNumeroDeclare& n : numeros) {
    TInfoMethodeServiceInvocable* methode = proxy->GetInfoMethode(QString::fromLatin1(n.Methode));
    if (!methode) throw EArgumentException(QString::fromLatin1(n.Methode));
    IPtr<TSerialisateurNumeroArticle> s(Creer<TSerialisateurNumeroArticle>(n.Table));
    methode->SetSerialisateurParametre(QString::fromLatin1(n.Parametre), s.get());
  }
  RecenserService(service, proxy.get(), masque);
}

// --- Annex data ----------------------------------------------------------------------------

QByteArray TGestionDonneesAnnexesBaseXi::LireDonneesAnnexes() {
  IBaseTrans* controleur = FBase ? FBase->Controleur() : nullptr;
  if (!controleur) return {};
  IPtr<ITransactionBase> courante = controleur->GetTransactionCourante();
  return courante && courante->EstSimulation() ? DonneesSimulation() : QByteArray();
}

IPtr<IInterface> TGestionDonneesAnnexesBaseXi::DebuterInvocation(const QByteArray& donneesAnnexes) {
  bool simulation = false;
  if (donneesAnnexes == DonneesSimulation())
    simulation = true;
  else if (!donneesAnnexes.isEmpty())
    throw Exception(ChargerChaine(ServicesUTI_RS_FormatInconnu));
  IPtr<ITransactionBase> transaction = FBase ? FBase->DebuterTransaction(simulation) : IPtr<ITransactionBase>();
  if (!transaction) throw Exception(ChargerChaine(ServicesUTI_RS_SansTransaction));
  return IPtr<IInterface>(transaction.get());
}

void TGestionDonneesAnnexesBaseXi::TerminerInvocation(IInterface* contexteAnnexe, bool succes) {
  IPtr<ITransactionBase> transaction = QueryInterfacePtr<ITransactionBase>(contexteAnnexe);
  if (!transaction) return;
  if (succes && !transaction->EstSimulation())
    transaction->Commit();
  else
    transaction->Rollback();
}

// --- Article numbers -----------------------------------------------------------------------

TSerialisateurNumeroArticle::TSerialisateurNumeroArticle(TLiberationAuto)
    : TSerialisableDerive(4, sizeof(uint32_t), TypesBase::Cardinal()) {}

TSerialisateurNumeroArticle::TSerialisateurNumeroArticle(TXiClientServeur_* table)
    : TSerialisableDerive(4, sizeof(uint32_t), TypesBase::Cardinal()), FTable(table) {
  if (table) FNomTable = NomNetTableServicesUTI(*table);
}

void TSerialisateurNumeroArticle::SerialiserValeur(TConteneurParametre* conteneur, IFormatter* formatter, bool entreeSortie) {
  auto* valeur = static_cast<uint32_t*>(conteneur->FAdresseValeur);
  const uint32_t numero = *valeur;
  uint32_t ident = numero;
  if (FTable) ident = FTable->IdentParNumeroAvecException(numero);
  *valeur = ident;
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
  TSerialisateurParametreRaw::DeserialiserValeur(conteneur, formatter, entreeSortie);
  auto* valeur = static_cast<uint32_t*>(conteneur->FAdresseValeur);
  if (FTable) {
    const uint32_t ident = *valeur;
    *valeur = 0;
    *valeur = FTable->NumeroParIdentAvecException(ident);
  }
}

void TSerialisateurNumeroArticle::Serialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) {
  TSerialisateurParametreRaw::Serialiser(formatter, format);
  formatter->EcrireString(FNomTable);
}

void TSerialisateurNumeroArticle::Deserialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) {
  TSerialisateurParametreRaw::Deserialiser(formatter, format);
  formatter->LireString(FNomTable);
  FTable = nullptr;
}

void TSerialisateurNumeroArticle::SerialiserTraceInfoInvocation(IFormatter* formatter) {
  TSerialisateurParametreRaw::SerialiserTraceInfoInvocation(formatter);
  formatter->DebutEcritureElement(QStringLiteral("NomTable"));
  formatter->EcrireString(FNomTable);
  formatter->FinEcritureElement();
}

void DeclarerClassesServicesBaseUtilisateurs() {
  TGestionDonneesAnnexesBaseXi::DeclarerMetaInfoClasse();
  TSerialisateurNumeroArticle::DeclarerMetaInfoClasse();
}
