#include "userbase/services/ServicesBaseUtilisateurs.h"

#include "database/session/ResultatsBase.h"
#include "database/transactions/DonneesAnnexesBase.h"
#include "database/xi/Xi.h"
#include "foundation/noyau/ChainesRessource.h"
#include "serialisation/ordres/ContexteSerialisationObjets.h"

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
  return courante && courante->EstSimulation() ? TGestionDonneesAnnexesBase::Simulation() : QByteArray();
}

IPtr<IInterface> TGestionDonneesAnnexesBaseXi::DebuterInvocation(const QByteArray& donneesAnnexes) {
  // The bytes are checked, and the transaction opened, by the manager of
  // the base's network base; a base without one refuses the call.
  IPtr<INetBaseTrans> controleur =
      FBase ? QueryInterfacePtr<INetBaseTrans>(FBase->Controleur()) : IPtr<INetBaseTrans>();
  IPtr<TGestionDonneesAnnexesBase> gestion(Creer<TGestionDonneesAnnexesBase>(controleur.get()));
  IPtr<IInterface> contexte = gestion->DebuterInvocation(donneesAnnexes);
  if (!contexte) throw Exception(ChargerChaine(ServicesUTI_RS_SansTransaction));
  return contexte;
}

void TGestionDonneesAnnexesBaseXi::TerminerInvocation(IInterface* contexteAnnexe, bool succes) {
  IPtr<TGestionDonneesAnnexesBase> gestion(Creer<TGestionDonneesAnnexesBase>(nullptr));
  gestion->TerminerInvocation(contexteAnnexe, succes);
}

// --- Article numbers -----------------------------------------------------------------------

TSerialisateurNumeroArticle::TSerialisateurNumeroArticle(TLiberationAuto)
    : TSerialisableDerive(4, sizeof(uint32_t), TypesBase::Cardinal()) {}

TSerialisateurNumeroArticle::TSerialisateurNumeroArticle(TXiClientServeur_* table)
    : TSerialisableDerive(4, sizeof(uint32_t), TypesBase::Cardinal()), FTable(table) {
  if (table) FNomTable = NomNetTableServicesUTI(*table);
}

void TSerialisateurNumeroArticle::SerialiserValeur(TConteneurParametre* conteneur, IFormatter* formatter,
                                                   bool entreeSortie) {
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
