/*
 * Turns local changes of the table into commands and events, and applies the commands that come
 * in. A local change passes through AvantModification, EnregistrerModification and
 * ApresModification; a deletion's command waits in FSuppressionEnAttente between the last two.
 * Incoming commands enter through AppliquerCommande, which decodes the record, checks it when it
 * has a sender, and passes it to TraiterCommande. The encoding methods and AppliquerCommande share
 * the single record Enregistrement(), so each of them overwrites what the previous one left there.
 */
#include "database/commandes/NetXiTrans.h"

#include <QBuffer>

#include "database/basereseau/InterfacesNetBase.h"
#include "database/commandes/CommandesModification.h"
#include "database/session/ResultatsBase.h"
#include "foundation/dates/Format.h"
#include "foundation/journal/JournalEvenements.h"
#include "foundation/noyau/ChainesRessource.h"
#include "serialisation/formatters/BinaryFormatter.h"

RESOURCESTRING(NetXiTrans_RS_ExpediteurRefuse,
               "Commande d'article refusée : l'expéditeur n'est pas le serveur de la base");
RESOURCESTRING(NetXiTrans_RS_OperationInconnue, "Commande d'article refusée : opération inconnue (%d)");
RESOURCESTRING(NetXiTrans_RS_IdentInvalide, "Commande d'article refusée : ident invalide (%d)");
RESOURCESTRING(NetXiTrans_RS_IdentEnDouble, "Commande d'article refusée : l'ident %d existe déjà");
RESOURCESTRING(NetXiTrans_RS_CommandeRefusee, "Commande d'article reçue refusée");
RESOURCESTRING(NetXiTrans_RS_CommandeRefuseeDetail, "%s, %s de l'article d'ident %d : %s");
RESOURCESTRING(NetXiTrans_RS_OpCreation, "création");
RESOURCESTRING(NetXiTrans_RS_OpModification, "modification");
RESOURCESTRING(NetXiTrans_RS_OpSuppression, "suppression");

namespace {

// A null encoding falls back to UTF-8. The buffer must be open and must outlive the formatter,
// which is why callers declare it first.
TObjetPossede<TBinaryFormatter> FormatterValeursNetXi(const TEncodage* encodage, QBuffer* tampon) {
  return CreerPossede<TBinaryFormatter>(encodage ? encodage : TEncodage::UTF8().get(), true, tampon, false);
}

int32_t zeroNetXiTrans = 0;

// A scratch article of the table, released in every case.
class TArticleRecuNetXiTrans {
 public:
  // The destructor releases the article even when a check throws halfway; copying is deleted
  // because two copies would release it twice.
  explicit TArticleRecuNetXiTrans(TXi* table) : FTable(table), FArticle(table->AllouerArticleTemporaire()) {}
  ~TArticleRecuNetXiTrans() { FTable->LibererArticleTemporaire(FArticle); }
  TArticleRecuNetXiTrans(const TArticleRecuNetXiTrans&) = delete;
  TArticleRecuNetXiTrans& operator=(const TArticleRecuNetXiTrans&) = delete;
  void* Article() const { return FArticle; }

 private:
  TXi* FTable;
  void* FArticle;
};

}  // namespace

TNetXiTrans::~TNetXiTrans() { RemettreCommande(nullptr); }

// Frees the command still held before keeping the new one, so at most one deletion is pending;
// nullptr just empties the slot. The static_cast is unchecked, so the argument has to be a
// TCommandeModificationArticle.
void TNetXiTrans::RemettreCommande(TCommandeModification* commande) {
  if (FSuppressionEnAttente) FSuppressionEnAttente->Liberer();
  FSuppressionEnAttente = static_cast<TCommandeModificationArticle*>(commande);
}

uint32_t TNetXiTrans::EncoderArticle(uint32_t numero, const TEncodage* encodage, QByteArray& valeurs) {
  valeurs.clear();
  // Loads the article into Enregistrement() and gives its ident; the test below then returns 0
  // with empty bytes when there is no table or no record for that number.
  const uint32_t ident = ArticleVersConteneur(numero, Enregistrement());
  if (!Table() || !Table()->EnregistrementDe(numero)) return 0;
  QBuffer tampon(&valeurs);
  tampon.open(QIODevice::WriteOnly);
  TObjetPossede<TBinaryFormatter> f = FormatterValeursNetXi(encodage, &tampon);
  EcrireEnregistrement(f.get(), Enregistrement());
  return ident;
}

QByteArray TNetXiTrans::LireValeurs(IFormatter* formatter, const TEncodage* encodage) {
  // Emptied first so that no value of the previously handled record stays in the shared one.
  ViderEnregistrement(Enregistrement());
  LireEnregistrement(formatter, Enregistrement());
  QByteArray valeurs;
  QBuffer tampon(&valeurs);
  tampon.open(QIODevice::WriteOnly);
  TObjetPossede<TBinaryFormatter> f = FormatterValeursNetXi(encodage, &tampon);
  EcrireEnregistrement(f.get(), Enregistrement());
  return valeurs;
}

// Passes the values through Enregistrement() rather than copying the bytes: they are decoded with
// the target formatter's own encoding, so they must have been encoded with that one, then written
// in the target's form.
void TNetXiTrans::EcrireValeurs(IFormatter* formatter, const QByteArray& valeurs) {
  // QBuffer needs a non-const array, hence the local copy.
  QByteArray copie = valeurs;
  QBuffer tampon(&copie);
  tampon.open(QIODevice::ReadOnly);
  TObjetPossede<TBinaryFormatter> f = FormatterValeursNetXi(formatter->GetEncoding(), &tampon);
  ViderEnregistrement(Enregistrement());
  LireEnregistrement(f.get(), Enregistrement());
  EcrireEnregistrement(formatter, Enregistrement());
}

INetBaseCommandes* TNetXiTrans::BaseCommandes() const {
  IPtr<INetBaseCommandes> base =
      Base() ? QueryInterfacePtr<INetBaseCommandes>(static_cast<IInterface*>(Base())) : nullptr;
  return base.get();
}

bool TNetXiTrans::DoitEnregistrer() const {
  IPtr<IControleBase> controle = Base() ? QueryInterfacePtr<IControleBase>(static_cast<IInterface*>(Base())) : nullptr;
  INetBaseCommandes* base = BaseCommandes();
  // The null tests come first because the calls after them go through those pointers.
  return controle && base && controle->GetMarque() && base->PeutEnregistrerCommandes() &&
         controle->GetMarqueModification();
}

void TNetXiTrans::EnregistrerModification(int32_t operation, uint32_t numero) {
  // Drops the command of an earlier deletion that never reached ApresModification. Done before the
  // recording test, so that it goes even when this change is not recorded.
  RemettreCommande(nullptr);
  if (!DoitEnregistrer()) return;
  auto* commande = ::Creer<TCommandeModificationArticle>(this, numero, operation);
  if (operation == GenreCommandeNet::Suppression) {
    // Handed over once the article is gone.
    RemettreCommande(commande);
    return;
  }
  BaseCommandes()->AjouterCommande(commande, false);
}

void TNetXiTrans::Publier(int operation, void* argument, uint32_t numero) {
  if (!BaseTables() || !Table()) return;
  BaseTables()->Publisher().NotifierOperationTable(Table(), operation, argument, numero);
}

void TNetXiTrans::AvantModification(int32_t operation, uint32_t numero, const void* argument) {
  using namespace VocabulairePublication;
  // Reset before each use because its address is handed out as a non-const argument, through which
  // a receiver could have changed it.
  zeroNetXiTrans = 0;
  if (operation == GenreCommandeNet::Creation) Publier(OpAvantCreation, const_cast<void*>(argument), 0);
  else if (operation == GenreCommandeNet::Modification)
    Publier(OpAvantModification, const_cast<void*>(argument), numero);
  else if (operation == GenreCommandeNet::Suppression) Publier(OpAvantSuppression, &zeroNetXiTrans, numero);
  TNetXi::AvantModification(operation, numero, argument);
}

void TNetXiTrans::ApresModification(int32_t operation, uint32_t numero) {
  if (operation == GenreCommandeNet::Suppression && FSuppressionEnAttente) {
    // The slot is emptied before the command is handed over, since the base then owns it and the
    // destructor or the next change would otherwise free it again. Without a base the command is
    // freed here.
    TCommandeModification* commande = FSuppressionEnAttente;
    FSuppressionEnAttente = nullptr;
    if (INetBaseCommandes* base = BaseCommandes()) base->AjouterCommande(commande, false);
    else commande->Liberer();
  }
  TNetXi::ApresModification(operation, numero);
  using namespace VocabulairePublication;
  zeroNetXiTrans = 0;
  // A creation is announced with number 0 before and its real number after; a deletion the other
  // way round, as its number no longer designates the article.
  if (operation == GenreCommandeNet::Creation) Publier(OpApresCreation, &zeroNetXiTrans, numero);
  else if (operation == GenreCommandeNet::Modification) Publier(OpApresModification, &zeroNetXiTrans, numero);
  else if (operation == GenreCommandeNet::Suppression) Publier(OpApresSuppression, &zeroNetXiTrans, 0);
}

bool TNetXiTrans::ExpediteurEstServeur(IInterlocuteur* expediteur) const {
  IPtr<IGestionnaireInterlocuteurs> gestionnaire = GetGestionnaireInterlocuteurs();
  IPtr<IInterlocuteur> serveur = gestionnaire ? gestionnaire->GetInterlocuteur(1) : nullptr;
  // Compares the objects themselves, not their identifiers. Without a manager or a registered
  // server the answer is false, so the command is refused.
  return serveur && serveur.get() == expediteur;
}

void TNetXiTrans::VerifierCommandeRecue(int32_t operation, uint32_t ident) {
  TXiClientServeur_* table = Table();
  if (!table) return;
  // Stays 0 for a creation, which is how the scratch article below is either loaded or
  // initialised.
  uint32_t numero = 0;
  if (operation != GenreCommandeNet::Creation) {
    numero = table->NumeroParIdent(ident);
    // An article that is gone: TraiterCommande says so and changes nothing.
    if (!numero) return;
  }
  if (operation == GenreCommandeNet::Suppression) {
    table->VerifierSuppression(numero);
    if (!table->SuppressionAutorisee(numero)) {
      // Built only to take its message, which becomes the text of the refusal.
      IPtr<TResultatBaseArticleParDefaut> refus(::Creer<TResultatBaseArticleParDefaut>(Nom()));
      throw Exception(refus->GetMessage());
    }
    return;
  }
  // The record is written to a scratch article so that the checks see the resulting article while
  // the table itself stays untouched.
  const TArticleRecuNetXiTrans nouveau(table);
  if (numero) table->LireArticle(numero, nouveau.Article());
  else table->InitialiserArticle(nouveau.Article());
  IPtr<IResultat> conversion;
  EcrireArticle(Enregistrement(), nouveau.Article(), operation, conversion);
  if (conversion && conversion->EstErreur()) throw Exception(conversion->GetMessage());
  if (operation == GenreCommandeNet::Modification) {
    table->VerifierModification(numero, nouveau.Article());
    return;
  }
  if (table->AIdents()) {
    const uint32_t identNouveau = table->IdentDe(nouveau.Article());
    // The ident inside the record must match the one the command announces: ident 15 with a record
    // holding 16 is refused, and the message quotes 16.
    if (!IdentCreationValide(identNouveau) || identNouveau != ident)
      throw Exception(Format(ChargerChaine(NetXiTrans_RS_IdentInvalide), {int64_t(identNouveau)}));
    if (table->NumeroParIdent(identNouveau))
      throw Exception(Format(ChargerChaine(NetXiTrans_RS_IdentEnDouble), {int64_t(identNouveau)}));
  }
  table->VerifierCreation(nouveau.Article());
}

void TNetXiTrans::JournaliserRefus(int32_t operation, uint32_t ident, const QString& message) const {
  IPtr<IJournauxEvenements> journal;
  if (!TryGetJournauxEvenements(journal) || !journal) return;
  // Indexed by the operation number: 0 creation, 1 modification, 2 deletion. The range test below
  // keeps other values out of the array, so operation 5 is journalled as "5".
  static const TChaineRessource* const operations[] = {&NetXiTrans_RS_OpCreation, &NetXiTrans_RS_OpModification,
                                                       &NetXiTrans_RS_OpSuppression};
  const QString nomOperation =
      operation >= 0 && operation <= 2 ? ChargerChaine(*operations[operation]) : QString::number(operation);
  journal->Ecrire(
      QStringLiteral("Base"), PrioriteJournal::Anomalie(), ChargerChaine(NetXiTrans_RS_CommandeRefusee),
      Format(ChargerChaine(NetXiTrans_RS_CommandeRefuseeDetail), {Nom(), nomOperation, int64_t(ident), message}), 1);
}

void TNetXiTrans::AppliquerCommande(TCommandeModification* commande, IPtr<IResultat>& resultat) {
  // A command of another class leaves this null result and changes nothing.
  resultat = nullptr;
  auto* article = dynamic_cast<TCommandeModificationArticle*>(commande);
  if (!article) return;
  // Received from a peer (replayed commands have no interlocutor).
  IPtr<IInterlocuteur> expediteur = article->Interlocuteur();
  // Remains 0 until the article is decoded, so a refusal for the sender or the operation is
  // journalled with ident 0.
  uint32_t ident = 0;
  try {
    // Tested before Article() is called, so the bytes of a refused sender are not decoded.
    if (expediteur && !ExpediteurEstServeur(expediteur.get()))
      throw Exception(ChargerChaine(NetXiTrans_RS_ExpediteurRefuse));
    const int32_t operation = article->Operation();
    if (operation != GenreCommandeNet::Creation && operation != GenreCommandeNet::Modification &&
        operation != GenreCommandeNet::Suppression)
      throw Exception(Format(ChargerChaine(NetXiTrans_RS_OperationInconnue), {int64_t(operation)}));
    TArticleNetXiSerialise& contenu = article->Article();
    ident = contenu.Ident();
    QByteArray valeurs = contenu.Valeurs();
    QBuffer tampon(&valeurs);
    tampon.open(QIODevice::ReadOnly);
    TObjetPossede<TBinaryFormatter> f = FormatterValeursNetXi(TEncodage::UTF8().get(), &tampon);
    ViderEnregistrement(Enregistrement());
    // A deletion needs only the ident, so its values are not read and the record stays empty.
    if (operation != GenreCommandeNet::Suppression) LireEnregistrement(f.get(), Enregistrement());
    // Has to come after the record is read, which it checks, and before TraiterCommande, which
    // makes the change.
    if (expediteur) VerifierCommandeRecue(operation, ident);
    TraiterCommande(Enregistrement(), operation, ident, resultat);
  } catch (const Exception& e) {
    resultat = IPtr<IResultat>(NouvelleErreur(e.Message()).get());
  } catch (const std::exception& e) {
    resultat = IPtr<IResultat>(NouvelleErreur(QString::fromUtf8(e.what())).get());
  }
  // Covers both the exceptions turned into errors above and an error answered by TraiterCommande.
  // Failures of replayed commands are returned but not journalled.
  if (expediteur && resultat && resultat->EstErreur())
    JournaliserRefus(article->Operation(), ident, resultat->GetMessage());
}
