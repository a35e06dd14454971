/*
 * Supplies what the registry classes share around the store: typed values, the access point to the
 * installed store, path splitting and the texts of the error codes. The installed store is one
 * pointer for the whole program, set by DefinirMagasinRegistre and read through
 * MagasinRegistreCourant. While it is null, a built-in store that refuses everything takes its
 * place, so callers get an error code and never have to test for a missing store.
 */
#include "foundation/registre/MagasinRegistre.h"

#include <atomic>

#include "foundation/dates/Format.h"
#include "foundation/noyau/ChainesRessource.h"

RESOURCESTRING(MagasinRegistre_RS_Succes, "L'opération a réussi.");
RESOURCESTRING(MagasinRegistre_RS_Introuvable, "Le fichier spécifié est introuvable.");
RESOURCESTRING(MagasinRegistre_RS_AccesRefuse, "Accès refusé.");
RESOURCESTRING(MagasinRegistre_RS_NonDisponible, "Le registre n'est pas disponible.");
RESOURCESTRING(MagasinRegistre_RS_ParametreIncorrect, "Paramètre incorrect.");
RESOURCESTRING(MagasinRegistre_RS_RucheEndommagee, "La base de données du Registre est endommagée.");
RESOURCESTRING(MagasinRegistre_RS_ErreurEntreeSortie, "Une opération d'E/S du Registre a échoué.");
RESOURCESTRING(MagasinRegistre_RS_TypeNonGere, "Type de données non pris en charge.");
RESOURCESTRING(MagasinRegistre_RS_Inconnue, "Erreur inconnue %d.");

// Like the other makers below, sets the type together with the one field that belongs to it and
// leaves the rest at their defaults. Setting a field by hand without Type would make the size, the
// comparison and the typed reads look at the wrong field.
TValeurRegistre TValeurRegistre::DeChaine(const QString& texte) {
  TValeurRegistre v;
  v.Type = TypeValeurRegistre::Chaine;
  v.Chaine = texte;
  return v;
}

TValeurRegistre TValeurRegistre::DeEntier(uint32_t valeur) {
  TValeurRegistre v;
  v.Type = TypeValeurRegistre::Entier32;
  v.Entier = valeur;
  return v;
}

TValeurRegistre TValeurRegistre::DeBinaire(const QByteArray& octets) {
  TValeurRegistre v;
  v.Type = TypeValeurRegistre::Binaire;
  v.Binaire = octets;
  return v;
}

TValeurRegistre TValeurRegistre::DeMultiChaine(const QStringList& chaines) {
  TValeurRegistre v;
  v.Type = TypeValeurRegistre::MultiChaine;
  v.Chaines = chaines;
  return v;
}

// Only the multi-string form counts terminating zeros. The string "ab" gives 2 * 2 = 4 bytes,
// while the list "ab", "c" gives 1 + 3 + 2 = 6 units, so 12 bytes; an empty list still takes 2.
int64_t TValeurRegistre::TailleDonnees() const {
  switch (Type) {
    case TypeValeurRegistre::Chaine: return 2 * int64_t(Chaine.size());
    case TypeValeurRegistre::Entier32: return 4;
    case TypeValeurRegistre::Binaire: return Binaire.size();
    case TypeValeurRegistre::MultiChaine: {
      int64_t unites = 1;  // the final zero
      for (const QString& s : Chaines) unites += s.size() + 1;
      return 2 * unites;
    }
  }
  return 0;
}

// Compares only the field that the type selects, so leftovers in the other fields do not make two
// values differ. The string comparison is case-sensitive, unlike that of key and value names.
bool operator==(const TValeurRegistre& a, const TValeurRegistre& b) {
  if (a.Type != b.Type) return false;
  switch (a.Type) {
    case TypeValeurRegistre::Chaine: return a.Chaine == b.Chaine;
    case TypeValeurRegistre::Entier32: return a.Entier == b.Entier;
    case TypeValeurRegistre::Binaire: return a.Binaire == b.Binaire;
    case TypeValeurRegistre::MultiChaine: return a.Chaines == b.Chaines;
  }
  return false;
}

namespace {

// Answers NonDisponible to everything.
class TMagasinAbsent final : public IMagasinRegistre {
 public:
  // The answers of this store leave the output arguments as they were, so callers must test the
  // code before using them.
  int OuvrirCle(TypeRuche, const QString&) override { return CodeRegistre::NonDisponible; }
  int CreerCle(TypeRuche, const QString&) override { return CodeRegistre::NonDisponible; }
  int LireValeur(TypeRuche, const QString&, const QString&, TValeurRegistre&) override {
    return CodeRegistre::NonDisponible;
  }
  int EcrireValeur(TypeRuche, const QString&, const QString&, const TValeurRegistre&) override {
    return CodeRegistre::NonDisponible;
  }
  int SupprimerValeur(TypeRuche, const QString&, const QString&) override { return CodeRegistre::NonDisponible; }
  int SupprimerCle(TypeRuche, const QString&) override { return CodeRegistre::NonDisponible; }
  int EnumererSousCles(TypeRuche, const QString&, QStringList&) override { return CodeRegistre::NonDisponible; }
  int EnumererValeurs(TypeRuche, const QString&, QStringList&) override { return CodeRegistre::NonDisponible; }
  bool PeutEcrire(TypeRuche) override { return false; }
};

TMagasinAbsent g_magasinAbsent;
// Atomic because the store may be looked up from one thread while another installs it.
std::atomic<IMagasinRegistre*> g_magasin{nullptr};

}  // namespace

IMagasinRegistre& MagasinRegistreCourant() {
  // Pairs with the release store in DefinirMagasinRegistre: a thread that sees the pointer also
  // sees the store fully built. The reference returned is not protected afterwards, so the owner
  // must keep a replaced store alive until nobody uses it any more.
  IMagasinRegistre* m = g_magasin.load(std::memory_order_acquire);
  return m ? *m : g_magasinAbsent;
}

void DefinirMagasinRegistre(IMagasinRegistre* magasin) { g_magasin.store(magasin, std::memory_order_release); }

bool DecouperCheminRegistre(const QString& chemin, QStringList& composants) {
  // Skipping empty parts makes "\A\\B\" give "A", "B", and the empty path give an empty list,
  // which is valid and names the root.
  composants = chemin.split(u'\\', Qt::SkipEmptyParts);
  // The limits themselves are allowed: 512 components pass and 513 do not. On a false answer the
  // list is already filled, so only the result tells whether it may be used.
  if (composants.size() > ProfondeurMaxCles) return false;
  for (const QString& c : composants)
    if (c.size() > LongueurMaxNomCle) return false;
  return true;
}

QString TexteErreurRegistre(int code) {
  switch (code) {
    case CodeRegistre::Succes: return ChargerChaine(MagasinRegistre_RS_Succes);
    case CodeRegistre::Introuvable: return ChargerChaine(MagasinRegistre_RS_Introuvable);
    case CodeRegistre::AccesRefuse: return ChargerChaine(MagasinRegistre_RS_AccesRefuse);
    case CodeRegistre::NonDisponible: return ChargerChaine(MagasinRegistre_RS_NonDisponible);
    case CodeRegistre::ParametreIncorrect: return ChargerChaine(MagasinRegistre_RS_ParametreIncorrect);
    case CodeRegistre::RucheEndommagee: return ChargerChaine(MagasinRegistre_RS_RucheEndommagee);
    case CodeRegistre::ErreurEntreeSortie: return ChargerChaine(MagasinRegistre_RS_ErreurEntreeSortie);
    case CodeRegistre::TypeNonGere: return ChargerChaine(MagasinRegistre_RS_TypeNonGere);
    // A code without a text of its own is still reported by its number: 42 gives "Erreur inconnue
    // 42."
    default: return Format(ChargerChaine(MagasinRegistre_RS_Inconnue), {code});
  }
}
