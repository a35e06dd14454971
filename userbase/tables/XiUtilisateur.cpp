/*
 * Builds the user table's indexes and answers lookups by login or identity. The login index is
 * ordered by a comparer object that the table owns, while the other indexes are declared by field
 * names. A search by login tries the cache of past searches first, then the comparer on the index.
 */
#include "userbase/tables/XiUtilisateur.h"

#include "foundation/dates/Format.h"
#include "foundation/reflexion/ChampsRTTI.h"
#include "userbase/tables/ComparateurLogins.h"
#include "userbase/tables/XiPalvex.h"

// The comparer must be built before FIndexLogin, which receives its raw pointer; the member order
// in the class guarantees it.
TXiUtilisateur::TXiUtilisateur(TXiPalvex* palvex, int32_t genreBase)
    : FPalvex(palvex),
      FGenreBase(genreBase),
      FComparateurLogins(std::make_unique<TComparateurLogins>(*this)),
      FIndexLogin(CreerHook<TIndexComparaison_>(
          std::unique_ptr<TFiltreChampBool>(), DeclIndexParDefaut(true), &TComparateurLogins::Comparer,
          FComparateurLogins.get(),
          QList<TInfoChamp*>{GetInfoChamp(GetInfosChamps(), QStringLiteral("LoginUtilisateur"))})),
      FIndexNomPrenom(CreerIndex(*this, {QStringLiteral("Nom"), QStringLiteral("Prenom")}, true)),
      FIndexGenre(CreerIndex(*this, {QStringLiteral("GenreUtilisateur")}, false)),
      FIndexPalvex(CreerIndex(*this, {QStringLiteral("NumeroPalvex")}, false)),
      FIndexCAS(CreerIndex(*this, {QStringLiteral("IdentifiantCAS")}, false)) {
  FIndexLogin->SetCleTri(&TComparateurLogins::Cle, FComparateurLogins.get());
}

// The login comparer goes before the indexes (freed by the base table); none compares while it goes.
TXiUtilisateur::~TXiUtilisateur() = default;

void TXiUtilisateur::DeclarerReferences() { DeclarerReference(QStringLiteral("NumeroPalvex"), FPalvex, true); }

bool TXiUtilisateur::EstAdminPotentiel(uint32_t numero) const {
  const void* e = EnregistrementDe(numero);
  return e && static_cast<const TypeUtilisateur*>(e)->AdminPotentiel;
}

// Only a found number is remembered. A login that matches nobody is searched in the index again at
// each call, so a user created later is not hidden by a cached miss.
uint32_t TXiUtilisateur::RechercherParLogin(const TypeLoginCrypte& login) {
  if (const uint32_t retenu = FRecherchesLogins.Trouver(*this, login)) return retenu;
  const uint32_t numero = FComparateurLogins->Rechercher(*FIndexLogin, login);
  if (numero) FRecherchesLogins.Retenir(*this, login, numero);
  return numero;
}

TypeLoginCrypte TXiUtilisateur::GetLoginParIdent(uint32_t ident) {
  const uint32_t numero = NumeroParIdent(ident);
  if (const void* e = numero ? EnregistrementDe(numero) : nullptr)
    return static_cast<const TypeUtilisateur*>(e)->LoginUtilisateur;
  // SetValeur is needed even for an empty text: a default-constructed login does not hold the
  // encrypted form of the empty string.
  TypeLoginCrypte vide;
  vide.SetValeur(QString());
  return vide;
}

QString TXiUtilisateur::GetLibelleUtilisateur(uint32_t numero) const {
  const void* e = EnregistrementDe(numero);
  if (!e) return QString();
  const TypeUtilisateur& u = *static_cast<const TypeUtilisateur*>(e);
  if (!u.Nom.isEmpty()) return Format(QStringLiteral("%s %s %s"), {u.Civilite, u.Nom, u.Prenom});
  return u.LoginUtilisateur.GetValeur();
}

std::size_t TXiUtilisateur::TailleMemoireLogins() const { return FComparateurLogins->TailleMemoire(); }
