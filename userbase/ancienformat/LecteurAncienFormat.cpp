/*
 * Loads an older user-base file from memory into the tables of a TBaseXiUtilisateurs.
 * LireBaseUtilisateursAncienne passes one TLecteurAncien through the four table readers, so each
 * starts where the previous one stopped and their order is that of the file. A reader picks the
 * record layout from the version, takes the whole block of records in one checked step, inserts
 * them one by one, then checks the end mark. Assignments also need the other three tables filled,
 * because they refer to their records by identity. Exceptions pass straight through, with no
 * rollback of the records already inserted.
 */
#include "userbase/ancienformat/LecteurAncienFormat.h"

#include <cstring>
#include <vector>

#include "foundation/noyau/ChainesRessource.h"
#include "foundation/noyau/CodageOctets.h"
#include "foundation/noyau/ExceptionsFlux.h"
#include "foundation/texte/Encodages.h"
#include "serialisation/chainescourtes/ChainesCourtes.h"
#include "userbase/droits/InterventionsBaseUtilisateurs.h"
#include "userbase/tables/BaseXiUtilisateurs.h"

RESOURCESTRING(AncienFormat_RS_FichierInvalide, "Fichier invalide");
RESOURCESTRING(AncienFormat_RS_VersionProfils, "Version ProfilServeur inconnue");
RESOURCESTRING(AncienFormat_RS_VersionUtilisateurs, "Version Utilisateurs inconnue");
RESOURCESTRING(AncienFormat_RS_VersionGroupes, "Version groupe utilisateurs inconnue");
RESOURCESTRING(AncienFormat_RS_FinProfils, "Un problème est survenu lors de la lecture des profils serveur !");
RESOURCESTRING(AncienFormat_RS_FinUtilisateurs, "Un problème est survenu lors de la lecture des utilisateurs !");
RESOURCESTRING(AncienFormat_RS_FinGroupes, "Problème de lecture des groupes utilisateurs");
RESOURCESTRING(AncienFormat_RS_FinAffectations, "Problème de lecture de l'affectation utilisateur");

namespace AncienFormatUtilisateurs {
TypeVersion VersionFichier() { return TypeVersion({1, 0, 0, 0}); }
// Fewer than two bytes also count as the older format, and the size test keeps the 16-bit read
// inside the data. Loading such a short file then fails on its first Cardinal with "Fichier
// invalide".
bool EstAncienFormat(std::span<const uint8_t> debutFichier) {
  return debutFichier.size() < 2 || CodageOctets::LireLE<uint16_t>(debutFichier.data()) != SignatureFormatCourant;
}
}  // namespace AncienFormatUtilisateurs

namespace {

// A field of a record: its offset and, for a string, its kind and capacity.
struct TypeChampAncien {
  int Decalage = -1;  // -1: absent
  // True for 16-bit characters behind a 2-byte length, false for single-byte characters behind a
  // 1-byte length.
  bool Large = false;
  // In characters, without the length prefix: 32 takes 33 bytes in a narrow field and 66 in a wide
  // one.
  int Capacite = 0;
};

// A forward-only cursor over the file's bytes. It does not own them, so they must outlive it and
// the spans it returns. FPosition stays at or below the size, because it moves only after a check;
// the subtractions of the bounds tests rely on this, as they would wrap otherwise.
class TLecteurAncien {
 public:
  explicit TLecteurAncien(std::span<const uint8_t> octets) : FOctets(octets) {}

  uint32_t Cardinal() {
    Exiger(4);
    const uint32_t v = CodageOctets::LireLE<uint32_t>(FOctets.data() + FPosition);
    FPosition += 4;
    return v;
  }
  // The records of one table: N checked against the bytes left (end mark included).
  std::span<const uint8_t> Enregistrements(int32_t nombre, int taille) {
    // Must come before the conversion below, which would turn a negative count into a huge
    // unsigned one.
    if (nombre < 0) Invalide();
    // Computed in 64 bits, as a large count times the record size does not fit in 32.
    const uint64_t total = uint64_t(nombre) * uint64_t(taille);
    // The 4 is the end mark: two profiles of version 1 need 2 x 372 + 4 = 748 bytes. Once this
    // holds, the loops of the table readers can index their records without further checks.
    if (total + 4 > FOctets.size() - FPosition) Invalide();
    // A view on the file's bytes, not a copy; the cursor then stands on the end mark.
    const std::span<const uint8_t> r = FOctets.subspan(FPosition, size_t(total));
    FPosition += size_t(total);
    return r;
  }
  [[noreturn]] static void Invalide() { throw EReadError(ChargerChaine(AncienFormat_RS_FichierInvalide)); }

 private:
  void Exiger(size_t n) const {
    if (n > FOctets.size() - FPosition) Invalide();
  }
  std::span<const uint8_t> FOctets;
  size_t FPosition = 0;
};

// Consumes the mark as well, which leaves the cursor on the next table's version. It runs after
// the inserts, so on a wrong mark the records of that table are already in the base.
void ControlerMarqueAncienne(TLecteurAncien& lecteur, uint32_t attendue, const TChaineRessource& message) {
  if (lecteur.Cardinal() != attendue) throw Exception(ChargerChaine(message));
}

// Copies the field with its length prefix into a buffer of its own, because the packed layouts
// give no alignment for a 16-bit read. Narrow text is decoded as Windows-1252; wide text needs no
// code page.
QString ChaineAncienne(const uint8_t* enregistrement, const TypeChampAncien& champ) {
  const int taille = champ.Large ? 2 + 2 * champ.Capacite : 1 + champ.Capacite;
  std::vector<uint8_t> copie(enregistrement + champ.Decalage, enregistrement + champ.Decalage + taille);  // aligned
  return champ.Large ? ChaineCourteEnChaine(copie.data(), champ.Capacite)
                     : DepuisWindows1252(ChaineCourteAnsiEnChaine(copie.data(), champ.Capacite));
}

// Takes exactly `nombre` bytes, zeros included, since the explicit length stops QByteArray from
// ending at the first zero.
QByteArray OctetsAnciens(const uint8_t* enregistrement, int decalage, int nombre) {
  return QByteArray(reinterpret_cast<const char*>(enregistrement + decalage), nombre);
}

bool BooleenAncien(const uint8_t* enregistrement, int decalage) { return enregistrement[decalage] != 0; }

// --- Server profiles ---------------------------------------------------------------

struct TypeDispositionProfil {
  // The step from one record to the next, including padding and bytes that no field below covers.
  int Taille;
  TypeChampAncien Nom, Port, Base, Poste;  // a port without capacity is a 16-bit number
  int Adresse, Iconifier, Demarrer;
};

// Null for a version outside 1 to 5, which the caller must test before it uses the layout.
const TypeDispositionProfil* DispositionProfil(uint32_t version) {
  // One row per version, in order, since the version is the index. The offsets follow from the
  // field sizes: in version 3 the name takes 4 to 36 (1 + 32 bytes), the port 37 to 67 (1 + 30),
  // the base 68 to 323 (1 + 255) and the host 324 to 354; the address starts at 356. Version 5 has
  // wide strings, so its name takes 66 bytes and the port starts at 70.
  static const TypeDispositionProfil dispositions[] = {
      {372, {4, false, 32}, {38, false, 0}, {40, false, 255}, {296, false, 30}, 328, 368, 369},
      {420, {4, false, 32}, {38, false, 0}, {40, false, 255}, {296, false, 30}, 328, 418, 419},
      {448, {4, false, 32}, {37, false, 30}, {68, false, 255}, {324, false, 30}, 356, 446, 447},
      {456, {4, false, 32}, {37, false, 30}, {68, false, 255}, {324, false, 30}, 356, 454, 455},
      {808, {4, true, 32}, {70, true, 30}, {132, true, 255}, {644, true, 30}, 708, 806, 807},
  };
  return version >= 1 && version <= 5 ? &dispositions[version - 1] : nullptr;
}

// Expects the cursor just after the version, which the caller has read. The version is settled
// first because the record size depends on it.
void LireProfilsAnciens(TLecteurAncien& lecteur, TBaseXiUtilisateurs& base,
                        IInterventionsBaseUtilisateurs* interventions, uint32_t version) {
  const TypeDispositionProfil* d = DispositionProfil(version);
  if (!d) throw Exception(ChargerChaine(AncienFormat_RS_VersionProfils));
  const int32_t nombre = int32_t(lecteur.Cardinal());
  const uint32_t compteur = lecteur.Cardinal();
  const std::span<const uint8_t> octets = lecteur.Enregistrements(nombre, d->Taille);
  TXiProfilServeur& table = base.Profils();
  table.SetCompteurIdent(compteur);
  // The cast loses nothing: versions above 5 were refused above.
  const TypeVersion versionProfil({1, 0, 0, uint8_t(version)});
  for (int32_t i = 0; i < nombre; ++i) {
    // Computed from the index, so a skipped record does not shift the following ones.
    const uint8_t* e = octets.data() + size_t(i) * size_t(d->Taille);
    TypeProfilServeur p = table.NouvelEnregistrement();
    p.Ident = CodageOctets::LireLE<uint32_t>(e);
    p.Nom = ChaineAncienne(e, d->Nom);
    // Up to version 4, a record without identity or name is dropped, and the intervention does not
    // see it. Version 5 records are all kept.
    if (version <= 4 && (p.Ident == 0 || p.Nom.isEmpty())) continue;
    // Versions 1 and 2 store a number, which becomes decimal text: the bytes 80 and 0 give "80".
    // Later versions store the text itself.
    p.PortTcpEcoute = d->Port.Capacite == 0 ? QString::number(CodageOctets::LireLE<uint16_t>(e + d->Port.Decalage))
                                            : ChaineAncienne(e, d->Port);
    p.BaseAssociee = ChaineAncienne(e, d->Base);
    p.PosteHote = ChaineAncienne(e, d->Poste);
    // Guards the raw copy below: the file holds 16 bytes for the address, so another size would
    // read or write the wrong range.
    static_assert(sizeof(p.AdresseHote) == 16);
    std::memcpy(&p.AdresseHote, e + d->Adresse, sizeof(p.AdresseHote));
    p.Iconifier = BooleenAncien(e, d->Iconifier);
    p.DemarrerEnService = BooleenAncien(e, d->Demarrer);
    if (interventions) interventions->TraiterProfilServeur(versionProfil, p);
    table.InsererArticle(p);
  }
  ControlerMarqueAncienne(lecteur, AncienFormatUtilisateurs::MarqueFinProfils, AncienFormat_RS_FinProfils);
}

// --- Users ---------------------------------------------------------------------------

struct TypeDispositionUtilisateur {
  int Taille;
  TypeChampAncien Nom;
  int Login;       // the 3-character code (V 1, 2, 7), the 35-byte field (V 9), the encrypted record (V 10)
  int MotDePasse;  // the 15-byte field, or the encrypted record (V 10)
  int MDPModifiable, AdminPotentiel;
};

// Versions 2 and 7 share a layout; 3 to 6, 8 and anything above 10 give null. The version passed
// is the effective one, so a stored 9 may arrive here as 10.
const TypeDispositionUtilisateur* DispositionUtilisateur(uint32_t version) {
  // The login is a short string of 1 + 3 bytes at 37, which puts the 15-byte password field at 41
  // and ends it at 55.
  static const TypeDispositionUtilisateur v1{80, {4, false, 32}, 37, 41, 57, 79};
  static const TypeDispositionUtilisateur v2{112, {4, false, 32}, 37, 72, 88, 110};
  static const TypeDispositionUtilisateur v9{91, {4, false, 32}, 37, 73, 89, 90};
  static const TypeDispositionUtilisateur v10{168, {4, true, 32}, 70, 138, 166, 167};
  switch (version) {
    case 1: return &v1;
    case 2:
    case 7: return &v2;
    case 9: return &v9;
    case 10: return &v10;
    default: return nullptr;
  }
}

// The match is exact and case-sensitive; any other login, an empty one included, gives a standard
// user.
TypeGenreUtilisateur GenreSelonLogin(const QString& login) {
  if (login == QLatin1String("SPR")) return TypeGenreUtilisateur::GU_SuperUtilisateur;
  if (login == QLatin1String("INV")) return TypeGenreUtilisateur::GU_Invite;
  if (login == QLatin1String("ENT")) return TypeGenreUtilisateur::GU_ENT;
  if (login == QLatin1String("SSO")) return TypeGenreUtilisateur::GU_SSO;
  return TypeGenreUtilisateur::GU_Standard;
}

// Fills the login and password in one of three ways depending on the version, then reads the login
// back for the steps common to all. Unlike profiles and groups, no record is skipped here for a
// zero identity or an empty name.
void LireUtilisateursAnciens(TLecteurAncien& lecteur, TBaseXiUtilisateurs& base, uint32_t version) {
  const TypeDispositionUtilisateur* d = DispositionUtilisateur(version);
  if (!d) throw Exception(ChargerChaine(AncienFormat_RS_VersionUtilisateurs));
  const int32_t nombre = int32_t(lecteur.Cardinal());
  const uint32_t compteur = lecteur.Cardinal();
  const std::span<const uint8_t> octets = lecteur.Enregistrements(nombre, d->Taille);
  TXiUtilisateur& table = base.Utilisateurs();
  table.SetCompteurIdent(compteur);
  for (int32_t i = 0; i < nombre; ++i) {
    const uint8_t* e = octets.data() + size_t(i) * size_t(d->Taille);
    TypeUtilisateur u = table.NouvelEnregistrement();
    u.Ident = CodageOctets::LireLE<uint32_t>(e);
    u.Nom = ChaineAncienne(e, d->Nom);
    if (version == 10) {
      // Version 10 holds both values already in the encrypted form of the fields, so the bytes are
      // copied unchanged.
      std::memcpy(u.LoginUtilisateur.FValeurCryptee.data(), e + d->Login, TypeLoginCrypte::Taille);
      std::memcpy(u.MotDePasse.FValeurCryptee.data(), e + d->MotDePasse, TypeMotDePasseCrypte::Taille);
    } else if (version == 9) {
      // Version 9 holds raw byte fields, which the types convert themselves; the last argument is
      // false whatever the login.
      u.LoginUtilisateur.DepuisTableauOctets(OctetsAnciens(e, d->Login, 35));
      u.MotDePasse.DepuisTableauOctets(OctetsAnciens(e, d->MotDePasse, 15), false);
    } else {
      u.LoginUtilisateur.SetValeur(ChaineAncienne(e, {d->Login, false, 3}));
      // The login has to be set before the password, because its value decides how the password
      // bytes are converted: the flag is true for "ENT" and "SSO" alone.
      const QString code = u.LoginUtilisateur.GetValeur();
      const bool garderCasse = code == QLatin1String("ENT") || code == QLatin1String("SSO");
      u.MotDePasse.DepuisTableauOctets(OctetsAnciens(e, d->MotDePasse, 15), garderCasse);
    }
    u.MDPModifiable = BooleenAncien(e, d->MDPModifiable);
    u.AdminPotentiel = BooleenAncien(e, d->AdminPotentiel);
    const QString login = u.LoginUtilisateur.GetValeur();
    // A user without a name takes the login as its name, which must happen before the insert.
    if (u.Nom.isEmpty()) u.Nom = login;
    u.GenreUtilisateur = GenreSelonLogin(login);
    table.InsererArticle(u);  // a duplicate login is refused by the index
  }
  ControlerMarqueAncienne(lecteur, AncienFormatUtilisateurs::MarqueFinUtilisateurs, AncienFormat_RS_FinUtilisateurs);
}

// --- Groups -----------------------------------------------------------------------------

struct TypeDispositionGroupe {
  int Taille;
  TypeChampAncien Nom;
  int Autorisations, Droits;
  int DeconnexionAuto, Delai;  // -1: absent (False, 900)
};

// Versions 1 to 6 share a layout, as do 8 and 9. The 32 bytes of rights start at 38 and end at 69,
// so the automatic logout flag is at 70. Version 7 puts the delay at 72 after a padding byte,
// version 8 at 71 directly, hence the sizes 76 and 75.
const TypeDispositionGroupe* DispositionGroupe(uint32_t version) {
  static const TypeDispositionGroupe v1{72, {4, false, 32}, 37, 38, -1, -1};
  static const TypeDispositionGroupe v7{76, {4, false, 32}, 37, 38, 70, 72};
  static const TypeDispositionGroupe v8{75, {4, false, 32}, 37, 38, 70, 71};
  static const TypeDispositionGroupe v10{108, {4, true, 32}, 70, 71, 103, 104};
  if (version >= 1 && version <= 6) return &v1;
  switch (version) {
    case 7: return &v7;
    case 8:
    case 9: return &v8;
    case 10: return &v10;
    default: return nullptr;
  }
}

// The same stored byte means different things by version. Up to version 2, 0 and 1 give GA_Admin,
// 2 gives GA_Modif and the rest GA_Consult. From 3 to 8 the byte is the enumeration value, and an
// unknown one becomes GA_Modif.
TypeGenreAutorisation AutorisationsAnciennes(uint8_t stocke, uint32_t version) {
  using G = TypeGenreAutorisation;
  if (version <= 2) return stocke < 2 ? G::GA_Admin : stocke == 2 ? G::GA_Modif : G::GA_Consult;
  if (version <= 8) {
    const G g = G(stocke);
    return g == G::GA_Admin || g == G::GA_Modif || g == G::GA_Consult ? g : G::GA_Modif;
  }
  // A value outside the enumeration gets the least rights.
  return stocke <= uint8_t(G::GA_Consult) ? G(stocke) : G::GA_Consult;
}

// Takes two versions: `version` chooses the layout and the decoding of the authorisations, while
// `versionLue` is the number stored in the file and forms the returned 1.0.0.V. With version 5
// profiles and a stored 9, records are read as version 10 but the result is 1.0.0.9.
TypeVersion LireGroupesAnciens(TLecteurAncien& lecteur, TBaseXiUtilisateurs& base,
                               IInterventionsBaseUtilisateurs* interventions, const TypeVersion& versionReference,
                               uint32_t version, uint32_t versionLue) {
  const TypeDispositionGroupe* d = DispositionGroupe(version);
  if (!d) throw Exception(ChargerChaine(AncienFormat_RS_VersionGroupes));
  const int32_t nombre = int32_t(lecteur.Cardinal());
  const uint32_t compteur = lecteur.Cardinal();
  const std::span<const uint8_t> octets = lecteur.Enregistrements(nombre, d->Taille);
  TXiGroupeUtilisateurs& table = base.Groupes();
  table.SetCompteurIdent(compteur);
  const TypeVersion versionGroupes({1, 0, 0, uint8_t(versionLue)}, QStringLiteral("Lumaro"));
  // Decided once, as it is the same for each group; without an intervention the groups are
  // inserted as read.
  const bool aMettreAJour = interventions && versionGroupes < versionReference;
  for (int32_t i = 0; i < nombre; ++i) {
    const uint8_t* e = octets.data() + size_t(i) * size_t(d->Taille);
    TypeGroupeUtilisateurs g = table.NouvelEnregistrement();
    g.Ident = CodageOctets::LireLE<uint32_t>(e);
    g.Nom = ChaineAncienne(e, d->Nom);
    // Applies to every version here, whereas profiles are filtered only up to version 4.
    if (g.Ident == 0 || g.Nom.isEmpty()) continue;
    g.Autorisations = AutorisationsAnciennes(e[d->Autorisations], version);
    g.Droits.assign(e + d->Droits, e + d->Droits + 32);
    // The offset is tested first, so an absent field (-1) is not used as an index.
    g.DeconnexionAuto = d->DeconnexionAuto >= 0 && BooleenAncien(e, d->DeconnexionAuto);
    g.DelaiDeconnexion = d->Delai >= 0 ? CodageOctets::LireLE<uint32_t>(e + d->Delai) : DelaiDeconnexionParDefaut;
    // Cleared before the intervention runs, so that nothing it may put there is wiped.
    g.DroitsTessel.clear();
    if (aMettreAJour) interventions->MettreAJourDroitsGroupe(versionGroupes, g);
    table.InsererArticle(g);
  }
  ControlerMarqueAncienne(lecteur, AncienFormatUtilisateurs::MarqueFinGroupes, AncienFormat_RS_FinGroupes);
  return versionGroupes;
}

// --- Assignments -------------------------------------------------------------------------

void LireAffectationsAnciennes(TLecteurAncien& lecteur, TBaseXiUtilisateurs& base) {
  // Still has to be read, to move the cursor to the count; no value is refused.
  lecteur.Cardinal();  // record version, not used
  const int32_t nombre = int32_t(lecteur.Cardinal());
  const uint32_t compteur = lecteur.Cardinal();
  // Four 32-bit identities: the assignment's own, then the profile, the group and the user at 4, 8
  // and 12.
  constexpr int taille = 16;
  const std::span<const uint8_t> octets = lecteur.Enregistrements(nombre, taille);
  TXiAffectationUtilisateur& table = base.Affectations();
  table.SetCompteurIdent(compteur);
  for (int32_t i = 0; i < nombre; ++i) {
    const uint8_t* e = octets.data() + size_t(i) * taille;
    TypeAffectationUtilisateur a = table.NouvelEnregistrement();
    a.Ident = CodageOctets::LireLE<uint32_t>(e);
    // The file refers to records by identity, while the table holds their numbers in the base; the
    // lookups work only once the three other tables are loaded.
    a.NumeroProfilServeur = base.Profils().NumeroParIdent(CodageOctets::LireLE<uint32_t>(e + 4));
    a.NumeroGroupeUtilisateurs = base.Groupes().NumeroParIdent(CodageOctets::LireLE<uint32_t>(e + 8));
    a.NumeroUtilisateur = base.Utilisateurs().NumeroParIdent(CodageOctets::LireLE<uint32_t>(e + 12));
    // An assignment is dropped without an error when one of its three lookups gives 0.
    if (a.NumeroProfilServeur && a.NumeroGroupeUtilisateurs && a.NumeroUtilisateur) table.InsererArticle(a);
  }
  ControlerMarqueAncienne(lecteur, AncienFormatUtilisateurs::MarqueFinAffectations, AncienFormat_RS_FinAffectations);
}

}  // namespace

TypeResultatLectureAncienne LireBaseUtilisateursAncienne(std::span<const uint8_t> octets, TBaseXiUtilisateurs& base,
                                                         IInterventionsBaseUtilisateurs* interventions,
                                                         const TypeVersion& versionReference) {
  TLecteurAncien lecteur(octets);
  TypeResultatLectureAncienne r;
  // The caller reads each of the first three versions itself, since it reports them and needs the
  // profile version to interpret the next two tables.
  r.VersionProfils = lecteur.Cardinal();
  LireProfilsAnciens(lecteur, base, interventions, r.VersionProfils);
  // Tables of V = 9 written beside V = 5 profiles have the layout of V = 10.
  auto effective = [&](uint32_t v) { return v == 9 && r.VersionProfils == 5 ? 10u : v; };
  r.VersionUtilisateurs = lecteur.Cardinal();
  // The result keeps the stored version; only the choice of layout uses the adjusted one.
  LireUtilisateursAnciens(lecteur, base, effective(r.VersionUtilisateurs));
  r.VersionGroupes = lecteur.Cardinal();
  r.VersionInitiale =
      LireGroupesAnciens(lecteur, base, interventions, versionReference, effective(r.VersionGroupes), r.VersionGroupes);
  LireAffectationsAnciennes(lecteur, base);
  return r;
}
