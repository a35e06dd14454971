/*
 * Scrambles buffers by XOR with a keystream, and builds the login and password values on that.
 * CrypterTampon draws a seed, lays out seed and payload, and calls AppliquerCryptage, where a
 * TBrouilleur seeded by the buffer's first bytes yields 16-bit words; decryption rebuilds the same
 * words from the same seed. The key material is shared by the process under a mutex and copied
 * when each TBrouilleur is built, so a buffer must be read under the material that wrote it. Text
 * functions add UTF-16 or single-byte handling, and the credential types normalize and check
 * lengths before encrypting.
 */
#include "platform/crypto/Cryptage.h"
#include "foundation/noyau/AnnotationsFils.h"

#include <QByteArray>
#include <cstring>
#include <optional>
#include <vector>

#include "foundation/noyau/ChainesRessource.h"
#include "foundation/noyau/Exceptions.h"
#include "foundation/reflexion/Comparaisons.h"
#include "foundation/texte/Casse.h"
#include "foundation/texte/Encodages.h"
#include "platform/crypto/CryptographieMS.h"

RESOURCESTRING(Cryptage_RS_TaillePaire, "La mémoire tampon de cryptage doit être de taille paire");
RESOURCESTRING(Cryptage_RS_HexaIncorrect, "Valeur héxadécimale incorrecte");
RESOURCESTRING(Cryptage_RS_LoginTropLong, "L'identifiant ne peut dépasser 32 caractères");
RESOURCESTRING(Cryptage_RS_MotDePasseTropLong, "Le mot de passe ne peut dépasser 12 caractères");

namespace {

// Part of the format: it sets both the number of warm-up steps and the index range, so another
// value would make existing buffers unreadable.
constexpr int TaillePool = 146;

TMutex g_verrouMateriau;
std::optional<TypeMateriauCleCryptage> g_materiau KV_GUARDED_BY(g_verrouMateriau);

uint16_t Echanger(uint16_t v) { return uint16_t((v << 8) | (v >> 8)); }

// One step of a generator on (x, y) with counter c.
void Pas(uint16_t& x, uint16_t& y, uint16_t& c) {
  // Sums wrap at 16 bits, as the format needs. From x=1, y=2, c=0: t is 3, then x=2, y=0x0300 and
  // c=1.
  const uint16_t t = uint16_t(x + y + c);
  ++c;
  x = y;
  y = Echanger(t);
}

// The state is worked on in locals: the pool's stores cannot then make the
// compiler reload it at every step.
class TBrouilleur {
 public:
  // Mixes each key byte into both generators, (a, b) and (d, e), which share the counter c here.
  // The order of the steps is part of the format.
  TBrouilleur(const uint8_t* cle, int longueur) {
    const TypeMateriauCleCryptage m = MateriauCleCryptage();
    uint16_t a = m[0], b = m[1], c = 0, d = m[2], e = m[3];
    for (int i = 0; i < longueur; ++i) {
      const uint16_t k = cle[i];
      Pas(a, b, c);
      a = uint16_t(b + k);
      Pas(a, e, c);
      d = uint16_t(e + k);
      Pas(d, b, c);
      b = uint16_t(b + k);
      Pas(d, e, c);
      e = uint16_t(e + k);
    }
    // The first generator fills the pool and its counter runs on: a 4-byte key costs 16 steps and
    // the pool 146, so C starts at 162.
    for (uint16_t& mot : Pool) {
      Pas(a, b, c);
      mot = b;
    }
    A = a;
    B = b;
    C = c;
    D = d;
    E = e;
  }

  // The next words of the stream, given to `suite` while it answers true.
  template <class Suite>
  void Generer(int nombre, Suite suite) {
    uint16_t a = A, b = B, c = C, d = D, e = E, f = F;
    // The second generator picks a slot, the word there is the output, and the first generator
    // refills the slot. The refill comes before `suite` can stop the loop, so the saved state
    // always matches a whole number of words.
    for (int i = 0; i < nombre; ++i) {
      Pas(d, e, f);
      const unsigned index = unsigned(e) % TaillePool;
      const uint16_t sortie = Pool[index];
      Pas(a, b, c);
      Pool[index] = b;
      if (!suite(sortie)) break;
    }
    A = a;
    B = b;
    C = c;
    D = d;
    E = e;
    F = f;
  }

 private:
  // F is the second generator's own counter once the key is absorbed; it starts at 1 and the
  // constructor leaves it alone.
  uint16_t A = 0, B = 0, C = 0, D = 0, E = 0, F = 1;
  std::array<uint16_t, TaillePool> Pool{};
};

// A fresh seed for each value makes two encryptions of the same text differ, hence the comparison
// by decrypted text below.
uint32_t NouvelleGraine() {
  const QByteArray b = TSingletonCryptographieMS::OctetsAleatoires(4);
  uint32_t g = 0;
  std::memcpy(&g, b.constData(), 4);
  return g;
}

// Lower-case digits are refused; OctetsEnHexa writes upper case.
int ValeurHexa(QChar c) {
  if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) return c.unicode() - '0';
  if (c >= QLatin1Char('A') && c <= QLatin1Char('F')) return c.unicode() - 'A' + 10;
  return -1;
}

// Characters 0 to 32 removed at both ends.
QString SansControlesAuxBords(const QString& texte) {
  qsizetype debut = 0, fin = texte.size();
  while (debut < fin && texte[debut].unicode() <= 32) ++debut;
  while (fin > debut && texte[fin - 1].unicode() <= 32) --fin;
  return texte.mid(debut, fin - debut);
}

}  // namespace

TypeMateriauCleCryptage MateriauCleCryptageParDefaut() { return {0x4B56, 0x2A1D, 0x7C3E, 0x5193}; }

// The environment is read once, at the first call, and not at all if DefinirMateriauCleCryptage
// came before. Returns a copy, so the caller works without the lock.
TypeMateriauCleCryptage MateriauCleCryptage() {
  TVerrouMutex verrou(g_verrouMateriau);
  if (!g_materiau) {
    g_materiau = MateriauCleCryptageParDefaut();
    const QByteArray reglage = qgetenv("KVCONTROLEUR_CLE_CRYPTAGE");
    if (reglage.size() == 16) {
      bool ok = true;
      TypeMateriauCleCryptage m{};
      // Four digits per word: "0001000200030004" gives {1, 2, 3, 4}. The words are gathered apart,
      // so that one bad group keeps the whole default instead of a mix.
      for (int i = 0; i < 4 && ok; ++i) m[size_t(i)] = uint16_t(reglage.mid(4 * i, 4).toUShort(&ok, 16));
      if (ok) g_materiau = m;
    }
  }
  return *g_materiau;
}

void DefinirMateriauCleCryptage(const TypeMateriauCleCryptage& materiau) {
  TVerrouMutex verrou(g_verrouMateriau);
  g_materiau = materiau;
}

// The key bytes are read but not changed, which is what lets a second call undo the first. A
// buffer with no payload is left alone, without an error.
void AppliquerCryptage(uint8_t* tampon, int taille, int longueurCle, bool tailleImpaireAutorisee) {
  const int charge = taille - longueurCle;
  if (charge <= 0) return;
  if (!tailleImpaireAutorisee && charge % 2 != 0) throw ERangeError(ChargerChaine(Cryptage_RS_TaillePaire));
  if (charge < 2) return;
  TBrouilleur brouilleur(tampon, longueurCle);
  uint8_t* p = tampon + longueurCle;
  // Low byte first: k = 0x1234 puts 0x34 on p[0] and 0x12 on p[1].
  brouilleur.Generer(charge / 2, [&p](uint16_t k) {
    p[0] ^= uint8_t(k);
    p[1] ^= uint8_t(k >> 8);
    p += 2;
    return true;
  });
}

// The zero fill pads a short payload before scrambling: a 5-character login uses 10 of 64 bytes
// and the other 54 are scrambled zeros. A source that is too long is cut here, so length checks
// belong to the caller. The source must not overlap the destination, which is cleared first.
void CrypterTampon(const uint8_t* source, int longueurSource, uint8_t* destination, bool tailleImpaireAutorisee,
                   int tailleDestination) {
  if (tailleDestination < 4) return;
  std::memset(destination, 0, size_t(tailleDestination));
  const uint32_t graine = NouvelleGraine();
  std::memcpy(destination, &graine, 4);
  const int n = std::min(longueurSource, tailleDestination - 4);
  if (n > 0) std::memcpy(destination + 4, source, size_t(n));
  AppliquerCryptage(destination, tailleDestination, 4, tailleImpaireAutorisee);
}

// Works on a copy to leave the source intact. The destination is cleared beforehand, so it ends in
// zeros after a short payload and is all zeros when the source has no full seed; it must not
// overlap the source.
void DecrypterTampon(const uint8_t* source, int longueurSource, uint8_t* destination, bool tailleImpaireAutorisee,
                     int tailleDestination) {
  std::memset(destination, 0, size_t(std::max(tailleDestination, 0)));
  if (longueurSource < 4) return;
  std::vector<uint8_t> copie(source, source + longueurSource);
  AppliquerCryptage(copie.data(), longueurSource, 4, tailleImpaireAutorisee);
  const int n = std::min(longueurSource - 4, tailleDestination);
  if (n > 0) std::memcpy(destination, copie.data() + 4, size_t(n));
}

void CrypterChaine(const QString& texte, uint8_t* destination, int taille) {
  CrypterTampon(reinterpret_cast<const uint8_t*>(texte.utf16()), int(texte.size() * 2), destination, false, taille);
}

QString DecrypterChaine(const uint8_t* tampon, int taille) {
  if (taille < 4) return {};
  const int charge = taille - 4;
  if (charge % 2 != 0) throw ERangeError(ChargerChaine(Cryptage_RS_TaillePaire));
  if (charge < 2) return {};
  // Sized for the longest possible text, then cut to the count found.
  QString r(charge / 2, Qt::Uninitialized);
  r.truncate(DecrypterChaineDans(tampon, taille, reinterpret_cast<char16_t*>(r.data())));
  return r;
}

qsizetype DecrypterChaineDans(const uint8_t* tampon, int taille, char16_t* texte) {
  if (taille < 4) return 0;
  const int charge = taille - 4;
  if (charge % 2 != 0) throw ERangeError(ChargerChaine(Cryptage_RS_TaillePaire));
  if (charge < 2) return 0;
  // Decrypted up to the first zero character only.
  TBrouilleur brouilleur(tampon, 4);
  const uint8_t* p = tampon + 4;
  qsizetype n = 0;
  // n counts characters and keystream words alike, since the first zero ends the loop; p and k
  // therefore stay in step. With k = 0x1234, bytes 0x75 0x12 give 0x0041, "A". A text that fills
  // the payload has no zero and ends by the count.
  brouilleur.Generer(charge / 2, [&](uint16_t k) {
    const char16_t c = char16_t(uint8_t(p[2 * n] ^ uint8_t(k)) | uint8_t(p[2 * n + 1] ^ uint8_t(k >> 8)) << 8);
    if (c == 0) return false;
    texte[n++] = c;
    return true;
  });
  return n;
}

// Odd payloads are allowed, as characters take one byte: 9 bytes hold the seed and up to 5
// characters.
QByteArray DecrypterChaineAnsi(const uint8_t* tampon, int taille) {
  if (taille < 4) return {};
  QByteArray clair(taille - 4, '\0');
  DecrypterTampon(tampon, taille, reinterpret_cast<uint8_t*>(clair.data()), true, taille - 4);
  const qsizetype zero = clair.indexOf('\0');
  return zero < 0 ? clair : clair.left(zero);
}

int ComparerChainesCryptees(const uint8_t* a, const uint8_t* b, int taille) {
  // Equal bytes prove equal texts, but different bytes prove nothing because the seeds differ;
  // then both are decrypted.
  if (a == b || std::memcmp(a, b, size_t(taille)) == 0) return 0;
  return ComparerTexteUtilisateur(DecrypterChaine(a, taille), DecrypterChaine(b, taille), true);
}

QString OctetsEnHexa(const uint8_t* octets, int nombre) {
  return QString::fromLatin1(
      QByteArray::fromRawData(reinterpret_cast<const char*>(octets), qsizetype(nombre)).toHex().toUpper());
}

// On false, leading bytes may already have been written. "1F" gives 1 << 4 | 15, that is 31.
bool EssayerHexaEnOctets(const QString& texte, uint8_t* tampon, int taille) {
  if (texte.size() != qsizetype(taille) * 2) return false;
  for (int i = 0; i < taille; ++i) {
    const int fort = ValeurHexa(texte[2 * i]);
    const int faible = ValeurHexa(texte[2 * i + 1]);
    if (fort < 0 || faible < 0) return false;
    tampon[i] = uint8_t(fort << 4 | faible);
  }
  return true;
}

void HexaEnOctets(const QString& texte, uint8_t* tampon, int taille) {
  if (!EssayerHexaEnOctets(texte, tampon, taille)) throw EConvertError(ChargerChaine(Cryptage_RS_HexaIncorrect));
}

// The length is checked after trimming, so outer spaces do not count. The limit matches the
// record: 32 characters of 2 bytes plus the seed make 68. A refused text leaves the previous value
// in place.
void TypeLoginCrypte::SetValeur(const QString& texte) {
  const QString valeur = MajusculesUnPourUn(SansControlesAuxBords(texte));
  if (valeur.size() > LongueurMax) throw EArgumentException(ChargerChaine(Cryptage_RS_LoginTropLong));
  CrypterChaine(valeur, FValeurCryptee.data(), Taille);
}

void TypeLoginCrypte::DepuisChaineCourte(const QByteArray& chaineCourte) { DepuisTableauOctets(chaineCourte); }

// Decrypts the single-byte form, then encrypts it anew as UTF-16 under a new seed, with the same
// trimming and limit as a typed login.
void TypeLoginCrypte::DepuisTableauOctets(const QByteArray& octets) {
  const QByteArray ansi = DecrypterChaineAnsi(reinterpret_cast<const uint8_t*>(octets.constData()), int(octets.size()));
  SetValeur(DepuisWindows1252(ansi));
}

QString TypeMotDePasseCrypte::MarqueurSansMotDePasse() { return QStringLiteral("<MOTDEPASSE>"); }

void TypeMotDePasseCrypte::SetValeur(const QString& texte) { SetValeurAvecCase(MajusculesUnPourUn(texte)); }

// 12 characters of 2 bytes plus the seed make 28. Unlike a login, a password keeps its outer
// spaces.
void TypeMotDePasseCrypte::SetValeurAvecCase(const QString& texte) {
  if (texte.size() > LongueurMax) throw EArgumentException(ChargerChaine(Cryptage_RS_MotDePasseTropLong));
  CrypterChaine(texte, FValeurCryptee.data(), Taille);
}

void TypeMotDePasseCrypte::DepuisChaineCourte(const QByteArray& chaineCourte) {
  DepuisTableauOctets(chaineCourte, false);
}

void TypeMotDePasseCrypte::DepuisTableauOctets(const QByteArray& octets, bool garderCasse) {
  QString texte =
      DepuisWindows1252(DecrypterChaineAnsi(reinterpret_cast<const uint8_t*>(octets.constData()), int(octets.size())));
  // Tested before any change of case. The marker is 12 characters long and would otherwise be
  // stored as a real password.
  if (texte == MarqueurSansMotDePasse()) texte.clear();
  if (garderCasse) SetValeurAvecCase(texte);
  else SetValeur(texte);
}

int ComparerLoginsCryptes(const TypeLoginCrypte& a, const TypeLoginCrypte& b) { return a.ComparerAvec(b); }

int ComparerMotDePasseCryptes(const TypeMotDePasseCrypte& a, const TypeMotDePasseCrypte& b) {
  return a.ComparerAvec(b);
}

// Each pointer must lead to the first of the record's 68 bytes, which are the encrypted value
// itself.
TComparateur_ TComparerLoginCrypte::GetComparateur() {
  return [](const void* a, const void* b) {
    return ComparerChainesCryptees(static_cast<const uint8_t*>(a), static_cast<const uint8_t*>(b),
                                   TypeLoginCrypte::Taille);
  };
}

TComparateur_ TComparerMotDePasseCrypte::GetComparateur() {
  return [](const void* a, const void* b) {
    return ComparerChainesCryptees(static_cast<const uint8_t*>(a), static_cast<const uint8_t*>(b),
                                   TypeMotDePasseCrypte::Taille);
  };
}

const TTypeInfo* TypeLoginCrypte::InfoType() {
  using Octets = std::array<uint8_t, Taille>;
  // Built once, at the first call, so the returned pointer stays valid and the same. The cast is
  // needed because the field belongs to the base template, and its member pointer has the base's
  // type.
  static const TTypeInfo info = TDeclarationEnregistrement<TypeLoginCrypte>(QStringLiteral("TypeLoginCrypte"))
                                    .Champ(QStringLiteral("FValeurCryptee"),
                                           static_cast<Octets TypeLoginCrypte::*>(&TypeLoginCrypte::FValeurCryptee))
                                    .Attribut(DefaultComparer<TComparerLoginCrypte>())
                                    .Terminer();
  return &info;
}

const TTypeInfo* TypeMotDePasseCrypte::InfoType() {
  using Octets = std::array<uint8_t, Taille>;
  static const TTypeInfo info =
      TDeclarationEnregistrement<TypeMotDePasseCrypte>(QStringLiteral("TypeMotDePasseCrypte"))
          .Champ(QStringLiteral("FValeurCryptee"),
                 static_cast<Octets TypeMotDePasseCrypte::*>(&TypeMotDePasseCrypte::FValeurCryptee))
          .Attribut(DefaultComparer<TComparerMotDePasseCrypte>())
          .Terminer();
  return &info;
}
