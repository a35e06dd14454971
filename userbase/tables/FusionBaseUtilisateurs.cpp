/*
 * Runs one template over the five tables, parents before the tables that refer to them, with a
 * single report collecting what could not be carried over. For each table it copies B's records,
 * rewrites their references to A's numbers, applies them, deletes what was not marked as kept,
 * then retries the refused changes.
 */
#include "userbase/tables/FusionBaseUtilisateurs.h"

#include <algorithm>
#include <initializer_list>

#include "foundation/noyau/ChainesRessource.h"
#include "userbase/tables/BaseXiUtilisateurs.h"

RESOURCESTRING(FusionBaseUtilisateurs_RS_ReferenceRequiseAbsente, "Référence requise absente");
RESOURCESTRING(FusionBaseUtilisateurs_RS_RefusParIndexUnique, "Refusé par un index unique");

namespace {

// A reference field of the records of X and the tables it designates in each base.
template <class X>
struct TTraductionFusion {
  uint32_t X::Enregistrement::*Champ;
  TXiClientServeur_* DestinationA;
  TXiClientServeur_* DestinationB;
  bool Requise;
};

// A change of A refused once, tried again after the deletions.
template <class T>
struct TChangementFusion {
  uint32_t NumeroA;  // 0 for an insertion
  T Enregistrement;
};

// Numbers differ between the bases, identities do not: if B's number 7 has identity 42 and A holds
// identity 42 at number 3, the result is 3.
uint32_t TraduireNumeroFusion(uint32_t numeroB, TXiClientServeur_* destinationA, TXiClientServeur_* destinationB) {
  if (!numeroB) return 0;
  const uint32_t ident = destinationB->IdentParNumero(numeroB);
  return ident ? destinationA->NumeroParIdent(ident) : 0;
}

// The number of A that holds the change, 0 when refused.
template <class X>
uint32_t AppliquerChangementFusion(X& a, const TChangementFusion<typename X::Enregistrement>& c) {
  if (c.NumeroA) return a.ModifierArticle(c.NumeroA, c.Enregistrement) ? c.NumeroA : 0;
  return a.InsererArticle(c.Enregistrement);
}

template <class X>
void FusionnerTableUtilisateurs(X& a, X& b, std::initializer_list<TTraductionFusion<X>> references,
                                TypeRapportFusionBaseUtilisateurs& rapport) {
  using T = typename X::Enregistrement;
  const auto ignorer = [&](uint32_t ident, const TChaineRessource& raison) {
    rapport.ArticlesIgnores.push_back({QString::fromLatin1(a.ClassName()), ident, ChargerChaine(raison)});
  };
  // The numbers of A that hold an article of B.
  std::vector<bool> gardes(std::size_t(a.NumeroMaximum()) + 1, false);
  const auto garder = [&gardes](uint32_t numero) {
    // An insertion can return a number above the maximum taken at the start.
    if (numero >= gardes.size()) gardes.resize(std::size_t(numero) + 1, false);
    gardes[numero] = true;
  };
  std::vector<TChangementFusion<T>> refuses;
  uint32_t identMax = 0;

  for (uint32_t numeroB : b.ListeNumerosArticles()) {
    T e = b.Ref(numeroB);
    e.Synchronise = true;
    bool incomplet = false;
    for (const TTraductionFusion<X>& r : references) {
      e.*r.Champ = TraduireNumeroFusion(e.*r.Champ, r.DestinationA, r.DestinationB);
      if (r.Requise && !(e.*r.Champ)) incomplet = true;
    }
    if (incomplet) {
      // Skipped before any marking, so A's article of the same identity, if there is one, goes in
      // the deletion pass.
      ignorer(e.Ident, FusionBaseUtilisateurs_RS_ReferenceRequiseAbsente);
      continue;
    }
    identMax = std::max(identMax, e.Ident);
    // An article without identity (0) is not matched with one of A and goes in as an insertion.
    const uint32_t numeroA = e.Ident ? a.NumeroParIdent(e.Ident) : 0;
    // Marked before the attempt, because a refused replacement is retried on this same number and
    // must outlive the deletions.
    if (numeroA) garder(numeroA);
    TChangementFusion<T> changement{numeroA, std::move(e)};
    if (const uint32_t numero = AppliquerChangementFusion(a, changement)) garder(numero);
    else refuses.push_back(std::move(changement));
  }

  for (uint32_t numeroA : a.ListeNumerosArticles())
    if (!gardes[numeroA]) a.Supprimer(numeroA);

  // If B adds a name that A holds on an article B lacks, the insertion is refused at first and
  // passes here, once the deletion has freed the name.
  for (const TChangementFusion<T>& c : refuses)
    if (!AppliquerChangementFusion(a, c))
      ignorer(c.Enregistrement.Ident, FusionBaseUtilisateurs_RS_RefusParIndexUnique);

  // identMax matters when an article carries an identity above both counters: with 10, 12 and 15
  // the counter becomes 15.
  a.SetCompteurIdent(std::max({a.CompteurIdent(), b.CompteurIdent(), identMax}));
}

}  // namespace

TypeRapportFusionBaseUtilisateurs FusionnerBaseUtilisateurs(TBaseXiUtilisateurs& a, TBaseXiUtilisateurs& b) {
  TypeRapportFusionBaseUtilisateurs rapport;
  FusionnerTableUtilisateurs<TXiPalvex>(a.Palvex(), b.Palvex(), {}, rapport);
  FusionnerTableUtilisateurs<TXiUtilisateur>(
      a.Utilisateurs(), b.Utilisateurs(), {{&TypeUtilisateur::NumeroPalvex, &a.Palvex(), &b.Palvex(), false}}, rapport);
  FusionnerTableUtilisateurs<TXiGroupeUtilisateurs>(
      a.Groupes(), b.Groupes(), {{&TypeGroupeUtilisateurs::NumeroPalvex, &a.Palvex(), &b.Palvex(), false}}, rapport);
  FusionnerTableUtilisateurs<TXiProfilServeur>(a.Profils(), b.Profils(), {}, rapport);
  // An assignment needs all three of its references, whereas a user or group keeps 0 for a Palvex
  // account not found.
  FusionnerTableUtilisateurs<TXiAffectationUtilisateur>(
      a.Affectations(), b.Affectations(),
      {{&TypeAffectationUtilisateur::NumeroProfilServeur, &a.Profils(), &b.Profils(), true},
       {&TypeAffectationUtilisateur::NumeroUtilisateur, &a.Utilisateurs(), &b.Utilisateurs(), true},
       {&TypeAffectationUtilisateur::NumeroGroupeUtilisateurs, &a.Groupes(), &b.Groupes(), true}},
      rapport);
  return rapport;
}
