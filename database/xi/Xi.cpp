/*
 * Keeps numbered articles in a table, with hooks that can refuse changes and nested transactions.
 * Inserer, Modifier and Supprimer ask the hooks, turn pending levels into a real one, make the
 * change, then tell the hooks. InitTrans only raises a counter; the first change saves the state
 * and opens a level in FArticles, FNumerosLibres and the hooks, which are later closed along with
 * it. A rollback gets slots and free numbers back from the two lists' own levels, and contents
 * from backup records and from deleted articles kept alive.
 */
#include "database/xi/Xi.h"

#include <algorithm>
#include <exception>

#include "foundation/noyau/ChainesRessource.h"
#include "foundation/reflexion/ChampsRTTI.h"
#include "serialisation/options/OptionsLibrairies.h"

RESOURCESTRING(XiObj_RS_ArticleInexistant, "Article inexistant");

// Transaction marks of an article (MarqueTransaction), for a level of stamp S
// (4 for an outermost level, the enclosing level's stamp + 4 for a nested one):
//   S + 1  created in that level;
//   S + 2  backed up in that level (its backup record keeps the previous mark);
//   -2     created in an outermost level that committed;
//   0      created outside any level; otherwise the value it had.

// One materialised level.
struct TXi::TInfosTransaction {
  std::unique_ptr<TEtatXi> Etat;                                   // the table as it was, with the enclosing level
  std::vector<std::unique_ptr<TSauvegardeHook>> SauvegardesHooks;  // one per hook, in order
  // Outermost levels reuse stamp 4, so marks 5 and 6 must be gone from the articles once such a
  // level ends.
  int32_t Tampon = 4;
  std::vector<std::pair<TArticleXi_*, TArticleXi_*>> Backups;  // (article, its record before the level)
  std::vector<TArticleXi_*> Crees;                             // created in this level, alive
  std::vector<TArticleXi_*> Supprimes;  // deleted in this level and not created in it, kept alive

  TInfosTransaction* Englobante() const { return static_cast<TInfosTransaction*>(Etat->TransactionEnglobante); }
};

// --- Base objects ----------------------------------------------------------------------

TObjIntf::~TObjIntf() = default;

HRESULT TObjIntf::QueryInterface(const TGUID& iid, void** obj) {
  if (ChercherInterface(iid, obj)) return S_OK;
  *obj = nullptr;
  return E_NOINTERFACE;
}

bool TObjIntf::ChercherInterface(const TGUID& iid, void** out) {
  if (iid != IInterface::IID) return false;
  *out = static_cast<IInterface*>(this);
  return true;
}

TSauvegardeHook::~TSauvegardeHook() = default;

QString THookXi::ToString() const { return QString::fromLatin1(ClassName()); }

namespace {

// The class name of the table is put in front only in debug mode and when a table is given.
QString MessageArticleInexistant(const TXi* table) {
  const QString texte = ChargerChaine(XiObj_RS_ArticleInexistant);
  if (table && OptionsLibrairies().debug) return QString::fromLatin1(table->ClassName()) + QLatin1Char(' ') + texte;
  return texte;
}

}  // namespace

EExceptionArticleInexistant::EExceptionArticleInexistant(const TXi* table, uint32_t numero)
    : TExceptionDerivee(MessageArticleInexistant(table)), FTable(table), FNumero(numero) {}

// --- Table -----------------------------------------------------------------------------

TXi::TEtatXi::~TEtatXi() = default;

TXi::TXi(const TypeDescriptionArticle& description)
    : FAllocateurBackups(description.Objets, description.DestructeurNecessaire, 5),
      FAllocateurArticles(description.Objets, description.DestructeurNecessaire, 10),
      FAllocateurBufferTmp(description.Taille, 1, std::max(description.Alignement, alignof(void*))),
      FDescription(description) {
  // The blank article is built outside the allocators, which is why the destructor frees it by
  // hand with the same alignment.
  void* memoire = ::operator new(FDescription.Objets.Taille, std::align_val_t(FDescription.Objets.Alignement));
  FDescription.Objets.Construire(memoire);
  FArticleVierge = static_cast<TArticleXi_*>(memoire);
  FIndexCreation = CreerIndexCreation(*this);
}

TXi::~TXi() {
  try {
    while (FTransaction) RollbackMaterialise();
  } catch (...) {
    // A table being destroyed has no one left to report to.
  }
  FIndexCreation.reset();
  while (!FHooks.empty()) FHooks.pop_back();
  FAllocateurArticles.Clear();
  FAllocateurBackups.Clear();
  FInfosChamps.reset();
  FDescription.Objets.Detruire(FArticleVierge);
  ::operator delete(static_cast<void*>(FArticleVierge), std::align_val_t(FDescription.Objets.Alignement));
}

std::unique_ptr<TXi::TEtatXi> TXi::SauvegarderEtat() const {
  auto etat = std::make_unique<TEtatXi>();
  etat->TransactionEnglobante = FTransaction;
  etat->Count = FCount;
  etat->NiveauxEnAttente = FNiveauxEnAttente;
  return etat;
}

void TXi::RestaurerEtat(const TEtatXi& etat) {
  FTransaction = static_cast<TInfosTransaction*>(etat.TransactionEnglobante);
  FCount = etat.Count;
  FNiveauxEnAttente = etat.NiveauxEnAttente;
}

void TXi::VerifierExistence(uint32_t numero, bool zeroAutorise) const {
  if (numero == 0 && zeroAutorise) return;
  if (!ArticleExiste(numero)) throw EExceptionArticleInexistant(this, numero);
}

// In the default case every absent number shares the one blank article, so a caller must not write
// to it.
TArticleXi_* TXi::GetArticle(uint32_t numero, TypeModeGetArticle mode) const {
  if (TArticleXi_* a = FArticles.Article(numero)) return a;
  switch (mode) {
    case TypeModeGetArticle::gaNil: return nullptr;
    case TypeModeGetArticle::gaException: throw EExceptionArticleInexistant(this, numero);
    default: return FArticleVierge;
  }
}

// The caller's record is overwritten even when the number is absent: it then gets the blank
// content and the result is false.
bool TXi::LireArticle(uint32_t numero, void* enregistrement) const {
  const TArticleXi_* a = FArticles.Article(numero);
  FDescription.Copier(Enregistrement(a ? a : FArticleVierge), enregistrement);
  return a != nullptr;
}

// Walks the numbers from 1 upwards and skips the holes, so the list is rising.
std::vector<uint32_t> TXi::ListeNumerosArticles() const {
  std::vector<uint32_t> numeros;
  numeros.reserve(FCount);
  const uint32_t m = NumeroMaximum();
  for (uint32_t n = 1; n <= m; ++n)
    if (FArticles.Article(n)) numeros.push_back(n);
  return numeros;
}

// Built on the first call and kept until the table is destroyed.
const TInfosChamps* TXi::GetInfosChamps() const {
  if (!FInfosChamps) FInfosChamps = CreerInfosChamps(FDescription.TypeInfo);
  return FInfosChamps.get();
}

void* TXi::AllouerArticleTemporaire(bool) {
  // The record is always built blank: a C++ record cannot start as raw bytes.
  void* memoire = FAllocateurBufferTmp.Allouer();
  FDescription.ConstruireEnregistrement(memoire);
  return memoire;
}

// Expects a record from AllouerArticleTemporaire of the same table; null is ignored. The record is
// destroyed before its memory goes back.
void TXi::LibererArticleTemporaire(void* enregistrement, bool) {
  if (!enregistrement) return;
  FDescription.DetruireEnregistrement(enregistrement);
  FAllocateurBufferTmp.Liberer(enregistrement);
}

void TXi::InitialiserArticle(void*) {}
bool TXi::ModificationAutorisee(uint32_t) { return true; }
bool TXi::SuppressionAutorisee(uint32_t) { return true; }

// Refused while a level is open, pending ones included: SauvegardesHooks matches FHooks by index,
// so a hook added in between would have no saved entry at Commit or Rollback.
void TXi::AjouterHook(std::unique_ptr<THookXi> hook) {
  if (NiveauxOuverts() > 0)
    throw EExceptionTransactionXi(QStringLiteral("Ajout d'un hook impossible pendant une transaction de la table"));
  if (&hook->Table() != this) throw EArgumentException(QStringLiteral("Hook d'une autre table"));
  FHooks.push_back(std::move(hook));
}

template <class F>
void TXi::PrevenirHooks(F action) {
  // Every hook is told, even when one raises; the first exception goes on after.
  std::exception_ptr premiere;
  for (std::size_t i = 0; i < FHooks.size(); ++i) {
    try {
      action(FHooks[i].get());
    } catch (...) {
      if (!premiere) premiere = std::current_exception();
    }
  }
  if (premiere) std::rethrow_exception(premiere);
}

// --- Changes ---------------------------------------------------------------------------

uint32_t TXi::Inserer(const void* enregistrement) {
  FHookRefus = nullptr;
  // Without free numbers the articles fill 1 to FCount, so FCount + 1 is the next one. The number
  // is only read here, as a hook may still refuse.
  const uint32_t numero = FNumerosLibres.Count() > 0 ? FNumerosLibres.GetVal(0) : FCount + 1;
  // The first hook to refuse ends the insertion, and the hooks after it are not asked. The result
  // 0 is no article's number.
  for (auto& hook : FHooks)
    if (!hook->AvantAjout(numero, enregistrement)) {
      FHookRefus = hook.get();
      FStatut = StatutXi::InsertionRefusee;
      return 0;
    }
  // Comes after the hooks' consent, so a refusal opens no real level, and before the first change,
  // so the saved state and the lists' levels cover all of it.
  if (FNiveauxEnAttente > 0) Materialiser();
  if (FNumerosLibres.Count() > 0) FNumerosLibres.Delete(0);
  auto* article = static_cast<TArticleXi_*>(FAllocateurArticles.AllouerObjet());
  article->Numero = numero;
  FDescription.Copier(enregistrement, ArticleEnregistrement(article));
  if (FTransaction) {
    article->MarqueTransaction = FTransaction->Tampon + 1;
    FTransaction->Crees.push_back(article);
  }
  // A deletion empties a slot without shortening FArticles, so even a number equal to FCount + 1
  // may already have a slot.
  if (numero <= uint32_t(FArticles.Count())) FArticles.SetVal(int32_t(numero - 1), article);
  else FArticles.Append(article);
  ++FCount;
  FStatut = StatutXi::Insere;
  // The article is in place and counted by now: an exception from a hook reaches the caller but
  // does not undo the insertion.
  PrevenirHooks([numero](THookXi* h) { h->ApresAjout(numero); });
  return numero;
}

bool TXi::Modifier(uint32_t numero, const void* enregistrement) {
  FHookRefus = nullptr;
  TArticleXi_* article = FArticles.Article(numero);
  if (!article) {
    FStatut = StatutXi::ModificationInexistant;
    return false;
  }
  void* actuel = ArticleEnregistrement(article);
  for (auto& hook : FHooks)
    if (!hook->AvantModification(numero, actuel, enregistrement)) {
      FHookRefus = hook.get();
      FStatut = StatutXi::ModificationRefusee;
      return false;
    }
  if (FNiveauxEnAttente > 0) Materialiser();
  if (FTransaction) {
    const int32_t tampon = FTransaction->Tampon;
    // Only the first change in a level needs a backup. With stamp 4, an article marked 0 gets a
    // backup holding 0 and the mark 6; the next change sees 6 and skips this. One marked 5 is
    // simply destroyed by a rollback.
    if (article->MarqueTransaction != tampon + 1 && article->MarqueTransaction != tampon + 2) {
      auto* backup = static_cast<TArticleXi_*>(FAllocateurBackups.AllouerObjet());
      backup->Numero = numero;
      backup->MarqueTransaction = article->MarqueTransaction;
      FDescription.Copier(actuel, ArticleEnregistrement(backup));
      article->MarqueTransaction = tampon + 2;
      FTransaction->Backups.emplace_back(article, backup);
    }
  }
  FDescription.Copier(enregistrement, actuel);
  FStatut = StatutXi::Fait;
  PrevenirHooks([numero](THookXi* h) { h->ApresModification(numero); });
  return true;
}

bool TXi::Supprimer(uint32_t numero) {
  FHookRefus = nullptr;
  TArticleXi_* article = FArticles.Article(numero);
  if (!article) {
    FStatut = StatutXi::SuppressionInexistant;
    return false;
  }
  for (auto& hook : FHooks)
    if (!hook->AvantSuppression(numero, ArticleEnregistrement(article))) {
      FHookRefus = hook.get();
      FStatut = StatutXi::SuppressionRefusee;
      return false;
    }
  if (FNiveauxEnAttente > 0) Materialiser();
  // Read before the slot and the count change, while the article still counts.
  const uint32_t plusHaut = NumeroMaximum();
  if (numero < plusHaut) {
    FNumerosLibres.Add(numero);
  } else {
    // The free numbers right below the highest article go with it.
    uint32_t m = plusHaut - 1;
    // With articles 1, 2, 5 and free numbers 3, 4, deleting 5 removes 4 then 3 from the list.
    // FCount falls to 2 and the next insertion gets 3, with no hole left behind.
    while (FNumerosLibres.Count() > 0 && FNumerosLibres.Dernier() == m) {
      FNumerosLibres.Delete(FNumerosLibres.Count() - 1);
      --m;
    }
  }
  FArticles.SetVal(int32_t(numero - 1), nullptr);
  LibererArticle(article);
  // The exception is held back so that the count and status are updated first; hooks therefore run
  // with the old FCount.
  std::exception_ptr erreur;
  try {
    PrevenirHooks([numero](THookXi* h) { h->ApresSuppression(numero); });
  } catch (...) {
    erreur = std::current_exception();
  }
  --FCount;
  FStatut = StatutXi::Fait;
  if (erreur) std::rethrow_exception(erreur);
  return true;
}

// The hooks are told but not asked, and they run before the articles go. An exception from them
// waits until the table is empty.
void TXi::Vider() {
  if (FNiveauxEnAttente > 0) Materialiser();
  std::exception_ptr erreur;
  try {
    PrevenirHooks([](THookXi* h) { h->ApresVidage(); });
  } catch (...) {
    erreur = std::current_exception();
  }
  if (FTransaction) {
    const int32_t cree = FTransaction->Tampon + 1;
    const uint32_t m = NumeroMaximum();
    for (uint32_t n = 1; n <= m; ++n) {
      TArticleXi_* article = FArticles.Article(n);
      if (!article) continue;
      // An article created in this level would not survive its rollback, so it can go now; the
      // others are kept because a rollback puts them back in their slots.
      if (article->MarqueTransaction == cree) FAllocateurArticles.DetruireObjet(article);
      else FTransaction->Supprimes.push_back(article);
    }
    FTransaction->Crees.clear();  // every article created in the level was alive, and is gone
  } else {
    FAllocateurArticles.Clear();
  }
  FNumerosLibres.Clear();
  FArticles.Clear();
  FCount = 0;
  if (erreur) std::rethrow_exception(erreur);
}

void TXi::LibererArticle(TArticleXi_* article) { LibererDansNiveau(FTransaction, article); }

// Shared by deletions, with the current level, and by Commit, with the enclosing one. Without a
// level the article is destroyed at once.
void TXi::LibererDansNiveau(TInfosTransaction* niveau, TArticleXi_* article) {
  if (niveau && article->MarqueTransaction != niveau->Tampon + 1) {
    niveau->Supprimes.push_back(article);  // kept alive for a rollback
    return;
  }
  if (niveau) {
    auto& crees = niveau->Crees;
    // The search runs from the end, where the latest creations are. The next reverse iterator's
    // base points at the element found, which is what erase needs.
    auto it = std::find(crees.rbegin(), crees.rend(), article);
    if (it != crees.rend()) crees.erase(std::next(it).base());
  }
  FAllocateurArticles.DetruireObjet(article);
}

// --- Transactions ----------------------------------------------------------------------

bool TXi::DebuterChargement() {
  if (FChargement || NiveauxOuverts() > 0) return false;
  FChargement = true;
  for (auto& hook : FHooks) hook->DebutChargement();
  return true;
}

// Each hook is told of the end even after one has refused. Without a loading in progress the
// result is true.
bool TXi::TerminerChargement() {
  if (!FChargement) return true;
  FChargement = false;
  bool accepte = true;
  for (auto& hook : FHooks)
    if (!hook->FinChargement()) accepte = false;
  return accepte;
}

int32_t TXi::NiveauxOuverts() const {
  int32_t n = FNiveauxEnAttente;
  // Each real level also stands for the levels that were pending under it. Three InitTrans and one
  // change give 0 + 1 + 2 = 3; a further InitTrans gives 4.
  for (const TInfosTransaction* t = FTransaction; t; t = t->Englobante()) n += 1 + t->Etat->NiveauxEnAttente;
  return n;
}

void TXi::InitTrans() { ++FNiveauxEnAttente; }

// Only the innermost pending level becomes real. The others are saved in its Etat as pending,
// because nothing changed between them and they share the same starting state.
void TXi::Materialiser() {
  --FNiveauxEnAttente;
  auto niveau = std::make_unique<TInfosTransaction>();
  niveau->Etat = SauvegarderEtat();
  niveau->Tampon = FTransaction ? FTransaction->Tampon + 4 : 4;
  niveau->SauvegardesHooks.reserve(FHooks.size());
  for (auto& hook : FHooks) niveau->SauvegardesHooks.push_back(hook->InitTrans());
  FNumerosLibres.InitTrans();
  FArticles.InitTrans();
  FTransaction = niveau.release();
  FNiveauxEnAttente = 0;
}

void TXi::Commit() {
  // A level still pending has seen no change, so closing it is only a count.
  if (FNiveauxEnAttente > 0) {
    --FNiveauxEnAttente;
    return;
  }
  if (!FTransaction) throw EExceptionTransactionXi(QStringLiteral("Commit sans transaction ouverte sur la table"));
  std::unique_ptr<TInfosTransaction> niveau(FTransaction);
  // Outer levels share this backup, so the level merges into the next one down and its undo data
  // stays. release() is needed because FTransaction still points to it.
  if (niveau->Etat->NiveauxEnAttente > 0) {
    --niveau->Etat->NiveauxEnAttente;
    niveau.release();
    return;
  }
  TInfosTransaction* englobante = niveau->Englobante();
  for (auto [article, backup] : niveau->Backups) {
    // The mark goes back to its value before this level, then decides the backup's fate. For stamp
    // 8 inside 4, a previous mark 0 passes the backup up and sets 6; a previous 5 or 6 means the
    // enclosing level needs no other backup.
    article->MarqueTransaction = backup->MarqueTransaction;
    if (!englobante || article->MarqueTransaction == englobante->Tampon + 1 ||
        article->MarqueTransaction == englobante->Tampon + 2) {
      FAllocateurBackups.DetruireObjet(backup);
    } else {
      englobante->Backups.emplace_back(article, backup);
      article->MarqueTransaction = englobante->Tampon + 2;
    }
  }
  // Runs after the loop above, since LibererDansNiveau reads the restored marks: an article
  // created in the enclosing level is destroyed, another one waits in its Supprimes.
  for (TArticleXi_* article : niveau->Supprimes) LibererDansNiveau(englobante, article);
  for (TArticleXi_* article : niveau->Crees) {
    if (englobante) {
      article->MarqueTransaction = englobante->Tampon + 1;
      englobante->Crees.push_back(article);
    } else {
      // A leftover 5 would make the next outermost level, again of stamp 4, take the article for
      // one of its own.
      article->MarqueTransaction = -2;
    }
  }
  FTransaction = englobante;
  FNumerosLibres.Commit();
  FArticles.Commit();
  for (std::size_t i = 0; i < FHooks.size(); ++i) FHooks[i]->Commit(niveau->SauvegardesHooks[i].get());
}

void TXi::Rollback() {
  if (FNiveauxEnAttente > 0) {
    --FNiveauxEnAttente;
    return;
  }
  if (!FTransaction) throw EExceptionTransactionXi(QStringLiteral("Rollback sans transaction ouverte sur la table"));
  RollbackMaterialise();
}

void TXi::RollbackMaterialise() {
  std::unique_ptr<TInfosTransaction> niveau(FTransaction);
  // Content and mark are copied back into the same article object, so pointers to it stay valid.
  for (auto [article, backup] : niveau->Backups) {
    FDescription.Copier(ArticleEnregistrement(backup), ArticleEnregistrement(article));
    article->MarqueTransaction = backup->MarqueTransaction;
    FAllocateurBackups.DetruireObjet(backup);
  }
  for (TArticleXi_* article : niveau->Crees) FAllocateurArticles.DetruireObjet(article);
  // All hooks and both lists are rolled back before the first exception goes on.
  std::exception_ptr erreur;
  for (std::size_t i = 0; i < FHooks.size(); ++i) {
    try {
      FHooks[i]->Rollback(niveau->SauvegardesHooks[i].get());
    } catch (...) {
      if (!erreur) erreur = std::current_exception();
    }
  }
  FNumerosLibres.Rollback();
  RestaurerEtat(*niveau->Etat);  // the levels that shared the backup are pending again
  FArticles.Rollback();          // deleted articles are back in their slots
  if (erreur) std::rethrow_exception(erreur);
}

// --- Guard -----------------------------------------------------------------------------

TGardeTransactionXi::~TGardeTransactionXi() {
  // FTable is null once Commit or Rollback was called; otherwise leaving the scope undoes the
  // level.
  if (!FTable) return;
  try {
    FTable->Rollback();
  } catch (...) {
    // Destructors do not raise; the table stays consistent.
  }
}

void TGardeTransactionXi::Commit() {
  // The guard lets go of the table before the call, so if Commit raises, the destructor does not
  // try a rollback on top. A second call finds null and raises.
  TXi* table = std::exchange(FTable, nullptr);
  if (!table) throw EExceptionTransactionXi(QStringLiteral("Transaction de table déjà terminée"));
  table->Commit();
}

void TGardeTransactionXi::Rollback() {
  TXi* table = std::exchange(FTable, nullptr);
  if (!table) throw EExceptionTransactionXi(QStringLiteral("Transaction de table déjà terminée"));
  table->Rollback();
}
