/*
 * Finds out which user sent an encrypted block by trying each eligible user's cipher on it.
 * IdentifierClient checks the block's shape and picks the direction and filter from the kind of
 * client, then IdentifierParEssai walks the user table and fills the result from the user whose
 * cipher opens the block. The login is accepted only if exactly one does. Deriving ciphers is kept
 * out of the loop where possible by a cache that all calls share.
 */
#include "network/login/IdentificationLogin.h"

#include <cstring>
#include <memory>
#include <vector>

#include "network/chiffrement/ChiffreurClientServeur.h"
#include "userbase/tables/BaseXiUtilisateurs.h"

namespace {

enum class TDirectionIdentification { Serveur, Client };

bool MemesOctetsIdentification(const TypeLoginCrypte& a, const TypeLoginCrypte& b) {
  // Compares raw bytes, without decoding the logins. A difference costs no more than a new
  // derivation.
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// The identification ciphers derived from the users' logins, by direction
// and user article. An entry stands while the stored logins it came from
// (the user's, and the guest's for the direction "server") are the same
// bytes: any change of a login, or a new base, derives the key again.
class TCacheClesIdentification {
 public:
  // The cache owns the cipher. The reference lasts until a call with another base, or one that
  // finds this entry's logins changed.
  TChiffreurClientServeur& Chiffreur(const TBaseXiUtilisateurs& base, TDirectionIdentification direction,
                                     uint32_t numero, const TypeLoginCrypte& loginInvite,
                                     const TypeLoginCrypte& loginUtilisateur) {
    // Entries are indexed by user number, which has meaning only within one base.
    if (&base != FBase) {
      FEntrees[0].clear();
      FEntrees[1].clear();
      FBase = &base;
    }
    const bool serveur = direction == TDirectionIdentification::Serveur;
    std::vector<TEntree>& entrees = FEntrees[serveur ? 0 : 1];
    // The user number is the index, so user 7 needs 8 slots. The reference to the entry is taken
    // after this, because resizing may move the entries.
    if (entrees.size() <= numero) entrees.resize(std::size_t(numero) + 1);
    TEntree& e = entrees[numero];
    if (!e.Chiffreur || !MemesOctetsIdentification(e.Login, loginUtilisateur) ||
        (serveur && !MemesOctetsIdentification(e.LoginInvite, loginInvite))) {
      TypeLoginCrypte vide;
      vide.SetValeur(QString());
      // The cipher is built before the logins are recorded: if construction throws, the entry
      // still differs from the new logins and is derived again next time.
      e.Chiffreur = serveur ? std::make_unique<TChiffreurClientServeur>(loginInvite, loginUtilisateur)
                            : std::make_unique<TChiffreurClientServeur>(loginUtilisateur, vide);
      e.Login = loginUtilisateur;
      e.LoginInvite = loginInvite;
    }
    return *e.Chiffreur;
  }

 private:
  struct TEntree {
    TypeLoginCrypte Login, LoginInvite;
    std::unique_ptr<TChiffreurClientServeur> Chiffreur;
  };
  const TBaseXiUtilisateurs* FBase = nullptr;
  std::vector<TEntree> FEntrees[2];
};

TCacheClesIdentification& CacheClesIdentification() {
  static TCacheClesIdentification cache;
  return cache;
}

// identProfil matters only to filter 2, where a profile that is not found makes every user
// ineligible. An unknown filter admits nobody.
bool UtilisateurEligibleIdentification(TBaseXiUtilisateurs& base, uint32_t numero, const TypeUtilisateur& u, int filtre,
                                       uint32_t identProfil) {
  switch (filtre) {
    case 0: return true;
    case 1: return u.AdminPotentiel;
    case 2:
      // A server speaks for a profile's administrator: of the one named, else of some profile
      // (the supervisor administers them all). Being a potential administrator is not enough.
      if (identProfil) {
        const uint32_t profil = base.Profils().NumeroParIdent(identProfil);
        return profil && base.Affectations().EstAdministrateurDuProfil(numero, profil);
      }
      return base.Affectations().EstAdministrateurDUnProfil(numero);
    default: return false;
  }
}

// Returns 0, 1 or 2, where 2 stands for two or more. The result describes the sender only when 1
// is returned.
int IdentifierParEssai(TBaseXiUtilisateurs& base, TDirectionIdentification direction, int filtre, uint32_t identProfil,
                       const QByteArray& bloc, TResultatIdentification& r) {
  TXiUtilisateur& table = base.Utilisateurs();
  const uint32_t invite = table.NumeroInvite();
  const TypeLoginCrypte loginInvite = invite ? table.Lire(invite).LoginUtilisateur : TypeLoginCrypte();
  TypeLoginCrypte vide;
  vide.SetValeur(QString());
  TypeMotDePasseCrypte mdpVide;
  mdpVide.SetValeur(QString());
  int nombre = 0;
  for (uint32_t numero = 1; numero <= table.NumeroMaximum(); ++numero) {
    // Numbers may have gaps, hence the existence test. The guest is never a candidate.
    if (numero == invite || !table.ArticleExiste(numero)) continue;
    const TypeUtilisateur& u = table.Ref(numero);
    if (!UtilisateurEligibleIdentification(base, numero, u, filtre, identProfil)) continue;
    TChiffreurClientServeur& chiffreur =
        CacheClesIdentification().Chiffreur(base, direction, numero, loginInvite, u.LoginUtilisateur);
    TypeMasqueCryptage masque{};
    // Failing to decrypt is the normal outcome for a user who did not send the block, so the
    // search just goes on.
    if (!chiffreur.TryDechiffrer(bloc.constData(), bloc.size(), masque.data(), int64_t(masque.size()))) continue;
    // A second match makes the sender ambiguous and ends the search before the result is
    // overwritten.
    if (++nombre > 1) break;
    r.GenreUtilisateur = 0;
    r.IdentEtendu = 0;
    r.StrIdentiteClient =
        QStringLiteral("%1 (%2)").arg(table.GetLibelleUtilisateur(numero), u.LoginUtilisateur.GetValeur());
    r.IdentUtilisateur = u.Ident;
    r.Masque = masque;
    // A server presents the guest's login as its main one and the real user as the extended one,
    // the arrangement DeciderLogin relies on when it searches by LoginEtendu. A client's user goes
    // in the main pair and the extended pair is emptied.
    if (direction == TDirectionIdentification::Serveur) {
      r.Login = loginInvite;
      r.LoginEtendu = u.LoginUtilisateur;
      r.MotDePasse = mdpVide;
      r.MotDePasseEtendu = u.MotDePasse;
    } else {
      r.Login = u.LoginUtilisateur;
      r.LoginEtendu = vide;
      r.MotDePasse = u.MotDePasse;
      r.MotDePasseEtendu = mdpVide;
    }
  }
  return nombre;
}

}  // namespace

bool IdentifierClient(TBaseXiUtilisateurs& base, TypeGenreProcess genreClient, uint32_t identProfil,
                      const QByteArray& charge, TResultatIdentification& resultat) {
  // Cleared first, so that every failure below leaves a blank result instead of an earlier
  // identity.
  resultat = TResultatIdentification{};
  if (charge.size() < 1) return false;
  // The first byte is the mode and the rest is the encrypted block.
  const QByteArray bloc = charge.mid(1);
  try {
    // The size is checked once, before the whole table is tried. A block whose size cannot be
    // worked out raises, and counts as not identified.
    if (TChiffreurClientServeur::TailleApresDechiffrement(bloc.constData(), bloc.size()) != 16) return false;
  } catch (const Exception&) {
    return false;
  }
  const bool modeAdministratif = uint8_t(charge[0]) == 0;
  // Only mode 0 goes on to the search; a charge starting with 1 is rejected here.
  if (!modeAdministratif) return false;
  TResultatIdentification r;
  int nombre = 0;
  switch (genreClient) {
    case TypeGenreProcess::GP_Serveur:
    case TypeGenreProcess::GP_ServeurHttp:
    case TypeGenreProcess::GP_Relais:
      // Filter 2 keeps to administrators of the named profile, or of some profile when identProfil
      // is 0.
      nombre = IdentifierParEssai(base, TDirectionIdentification::Serveur, 2, identProfil, bloc, r);
      break;
    case TypeGenreProcess::GP_Client:
    case TypeGenreProcess::GP_ServiceWeb:
      // Filter 0 admits every user but the guest, and identProfil has no effect.
      nombre = IdentifierParEssai(base, TDirectionIdentification::Client, 0, identProfil, bloc, r);
      break;
    default: return false;
  }
  if (nombre != 1) return false;
  // Copied only now, so the first candidate of an ambiguous search never reaches the caller.
  resultat = r;
  return true;
}
