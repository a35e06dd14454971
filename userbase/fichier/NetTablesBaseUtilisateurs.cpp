/*
 * Converts the records of the user base between their stored form and the form held in memory, one
 * table class per kind of article. Stored references are identities and references in memory are
 * article numbers, so each conversion that has a reference looks it up in the table it points to,
 * which must already hold that article. CreerNetTablesBaseUtilisateurs picks the user and group
 * classes from the version of the file; those for older forms read and refuse to write. Creation,
 * change and deletion pass through a common base that wraps them in a transaction when none is
 * running and the base can record commands.
 */
#include "userbase/fichier/NetTablesBaseUtilisateurs.h"

#include "database/exceptions/ExceptionsNetBase.h"
#include "database/transactions/NetBaseTrans.h"
#include "foundation/dates/Format.h"
#include "foundation/noyau/ChainesRessource.h"
#include "serialisation/objets/Resultat.h"
#include "userbase/droits/InterventionsBaseUtilisateurs.h"
#include "userbase/tables/BaseXiUtilisateurs.h"
#include "userbase/tables/ComparateurLogins.h"

// The placeholders must keep the count, order and type of the arguments passed to Format below:
// the two "Cause" texts take a text and then a number, the other texts with a placeholder take one
// text.
RESOURCESTRING(NetTablesUTI_RS_Deserialisation, "Erreur conversion déserialisation %s");
RESOURCESTRING(NetTablesUTI_RS_Serialisation, "Erreur conversion sérialisation %s");
RESOURCESTRING(NetTablesUTI_RS_TableObsolete, "Table obsolète et supprimée");
RESOURCESTRING(NetTablesUTI_RS_ArticleInexistant, "Article inexistant %s");
RESOURCESTRING(NetTablesUTI_RS_CauseIdent, "%s - IDENT = %d");
RESOURCESTRING(NetTablesUTI_RS_CauseNumero, "%s - Numero = %d");
RESOURCESTRING(NetTablesUTI_RS_Decalage, "décalage");
RESOURCESTRING(NetTablesUTI_RS_DecalageNombre, "décalage entre nombre d'articles");
RESOURCESTRING(NetTablesUTI_RS_LectureSeule, "Enregistrement %s en lecture seule");

namespace {

// Exclusive upper bounds: a file below 3.0.1 uses the Avant_3_0_1 forms, one from 3.0.1 up to but
// not including 3.0.2 uses the Avant_3_0_2 forms.
const TypeVersion Version_3_0_1({3, 0, 1});
const TypeVersion Version_3_0_2({3, 0, 2});
const TypeVersion VersionProfilsInterventions({2});

// Accepts a null table, so that an error message can still be built when there is no table to
// name.
QString NomClasseTableUTI(const TXiClientServeur_* table) {
  return table ? QString::fromLatin1(table->ClassName()) : ChargerChaine(NetTablesUTI_RS_TableObsolete);
}

// Builds a two-level error: the outer text names the table being converted, the nested one names
// the table searched and the value that was not found. With NetTablesUTI_RS_CauseIdent and the
// value 7, the nested text ends in "- IDENT = 7".
IPtr<IResultat> ErreurReferenceUTI(const TChaineRessource& texte, const TXiClientServeur_* table,
                                   const TChaineRessource& cause, const TXiClientServeur_* reference, uint32_t valeur) {
  IPtr<IErreur> erreur = NouvelleErreur(Format(ChargerChaine(texte), {NomClasseTableUTI(table)}));
  const QString inexistant = Format(ChargerChaine(NetTablesUTI_RS_ArticleInexistant), {NomClasseTableUTI(reference)});
  erreur->AjouterResultat(NouvelleErreur(Format(ChargerChaine(cause), {inexistant, int64_t(valeur)})).get());
  return IPtr<IResultat>(erreur.get());
}

// Identity to number; 0 stays 0 when the reference may be empty.
uint32_t NumeroDeIdentUTI(TXiClientServeur_* table, TXiClientServeur_& reference, uint32_t ident, bool requise,
                          IPtr<IResultat>& erreur) {
  // A zero identity is a legal empty reference only when `requise` is false. When it is true, zero
  // goes on without a lookup and is reported like an identity that does not exist.
  if (ident == 0 && !requise) return 0;
  const uint32_t numero = ident ? reference.NumeroParIdent(ident) : 0;
  // Only the first failure is kept, so one `erreur` can be passed through several lookups in a
  // row. An unknown identity other than zero is an error even for an optional reference; the
  // caller then receives 0 as the number.
  if (numero == 0 && !erreur)
    erreur = ErreurReferenceUTI(NetTablesUTI_RS_Deserialisation, table, NetTablesUTI_RS_CauseIdent, &reference, ident);
  return numero;
}

// The reverse of NumeroDeIdentUTI, used when writing, with the same rules: zero passes through for
// an optional reference, the first error is kept, and a failed lookup returns 0.
uint32_t IdentDeNumeroUTI(TXiClientServeur_* table, TXiClientServeur_& reference, uint32_t numero, bool requise,
                          IPtr<IResultat>& erreur) {
  if (numero == 0 && !requise) return 0;
  const uint32_t ident = numero ? reference.IdentParNumero(numero) : 0;
  if (ident == 0 && !erreur)
    erreur = ErreurReferenceUTI(NetTablesUTI_RS_Serialisation, table, NetTablesUTI_RS_CauseNumero, &reference, numero);
  return ident;
}

// Stored ordinals outside the enumeration get the least rights.
TypeGenreUtilisateur GenreUtilisateurNet(uint32_t v) {
  // The test takes GU_Standard as the highest valid ordinal. If a value is added after it in the
  // enumeration, this bound must move too, or the new value would be read back as GU_Standard.
  return v <= uint32_t(TypeGenreUtilisateur::GU_Standard) ? TypeGenreUtilisateur(v) : TypeGenreUtilisateur::GU_Standard;
}
// Same rule for authorisations, with GA_Consult as both the highest ordinal accepted and the
// fallback.
TypeGenreAutorisation AutorisationsNet(uint32_t v) {
  return v <= uint32_t(TypeGenreAutorisation::GA_Consult) ? TypeGenreAutorisation(v)
                                                          : TypeGenreAutorisation::GA_Consult;
}

// The digits "0"-"9" and "A"-"F" only, as the credential types read them;
// false (the bytes partly written) for any other text.
// The value of each character below 128 as a digit, 0xFF for the others.
constexpr std::array<uint8_t, 128> ValeursHexaUTI = [] {
  std::array<uint8_t, 128> v{};
  // The fill must come before the two digit loops: an entry left at 0 would pass for the digit
  // "0".
  for (auto& x : v) x = 0xFF;
  for (int c = '0'; c <= '9'; ++c) v[std::size_t(c)] = uint8_t(c - '0');
  for (int c = 'A'; c <= 'F'; ++c) v[std::size_t(c)] = uint8_t(c - 'A' + 10);
  return v;
}();

// Decodes exactly 2 * N digits into N bytes, two digits per byte with the high half first. Errors
// are gathered during the loop and tested once at the end, so `octets` has to be ignored or
// overwritten when the result is false.
template <std::size_t N>
bool HexaRapideUTI(const QString& texte, std::array<uint8_t, N>& octets) {
  // The exact length is what keeps the indexes 2 * i and 2 * i + 1 inside the text. A login of 136
  // digits needs N = 68, and the last index read is 135.
  if (texte.size() != qsizetype(2 * N)) return false;
  const char16_t* c = reinterpret_cast<const char16_t*>(texte.utf16());
  // No branch per digit: a character outside the table or the digits sets the mark.
  unsigned horsTable = 0;
  uint8_t invalide = 0;
  for (std::size_t i = 0; i < N; ++i) {
    const char16_t a = c[2 * i], b = c[2 * i + 1];
    // Masking with 0x7F keeps the lookup inside the table but can turn a foreign character into a
    // digit: 0x0141 becomes 0x41, the letter "A". The unmasked characters are therefore gathered
    // here, and one at 0x80 or above makes the final test fail.
    horsTable |= unsigned(a | b);
    const uint8_t fort = ValeursHexaUTI[a & 0x7F], faible = ValeursHexaUTI[b & 0x7F];
    invalide |= uint8_t(fort | faible);
    // For the digits "6B", `fort` is 6 and `faible` is 11, which gives 6 * 16 + 11 = 0x6B.
    octets[i] = uint8_t(fort << 4 | (faible & 0x0F));
  }
  // A valid digit is at most 0x0F, while the 0xFF of an invalid one sets the high four bits of
  // `invalide`, and these stay set through the later turns of the loop.
  return horsTable < 0x80 && (invalide & 0xF0) == 0;
}

// Decodes straight into the encrypted bytes of both credentials. The two are handled separately,
// so a refused login does not make the password take the slow path as well.
void CredentialsDepuisHexaUTI(const QString& login, const QString& motDePasse, TypeUtilisateur& xi) {
  // A text the quick reading refuses is read again by the types, which raise.
  if (!HexaRapideUTI(login, xi.LoginUtilisateur.FValeurCryptee)) xi.LoginUtilisateur.SetValeurCrypteeHexa(login);
  if (!HexaRapideUTI(motDePasse, xi.MotDePasse.FValeurCryptee)) xi.MotDePasse.SetValeurCrypteeHexa(motDePasse);
}

// The fields every form of a user record shares.
template <class N>
void CopierUtilisateurNetUTI(const N& net, TypeUtilisateur& xi) {
  xi.Ident = net.Ident;
  xi.GenreUtilisateur = GenreUtilisateurNet(net.GenreUtilisateur);
  CredentialsDepuisHexaUTI(net.LoginUtilisateurHexa, net.MotDePasseHexa, xi);
  // Must stay after the credentials are read, because it receives the record and needs the login
  // of this article in it, not an earlier one.
  PreparerEmpreinteLogin(xi);
  xi.MDPModifiable = net.MDPModifiable;
  xi.AdminPotentiel = net.AdminPotentiel;
  xi.Email = net.Email;
  xi.IdentifiantLDAP = net.IdentifiantLDAP;
  // The flag is not part of the stored record, so it is set here for an article that comes from
  // the stored form.
  xi.Synchronise = true;
}

// The fields every form of a group record shares.
template <class N>
void CopierGroupeNetUTI(const N& net, TypeGroupeUtilisateurs& xi) {
  xi.Ident = net.Ident;
  xi.Nom = net.Nom;
  // Set here because MettreAJourGroupeLuUTI later chooses its treatment from this value; the
  // callers run that step after this copy.
  xi.Autorisations = AutorisationsNet(net.Autorisations);
  xi.Droits = net.Droits;
  xi.DeconnexionAuto = net.DeconnexionAuto;
  xi.DelaiDeconnexion = net.DelaiDeconnexion;
  xi.Synchronise = true;
}

// Shared by the conversions towards older forms. Being [[noreturn]], it lets those functions end
// without returning a value although they declare a result.
[[noreturn]] void LeverLectureSeuleUTI(const QString& nom) {
  throw EExceptionSerialisationArticle(
      IPtr<IResultat>(NouvelleErreur(Format(ChargerChaine(NetTablesUTI_RS_LectureSeule), {nom})).get()));
}

}  // namespace

// --- Common base ---------------------------------------------------------------------

TNetXiBaseUtilisateurs::TNetXiBaseUtilisateurs(IInfosNetBase* base, TBaseXiUtilisateurs* baseXi,
                                               TXiClientServeur_* table, const QString& nom,
                                               IInterventionsBaseUtilisateurs* interventions)
    : TNetXiTrans(base, baseXi, table, nom, nullptr, QList<uint8_t>{1, 0}),
      FBaseXi(baseXi),
      FInterventions(interventions),
      FInfos(base) {}

// Runs `changement` exactly once, either directly or inside a transaction opened for it. If it
// throws inside that transaction, the transaction is rolled back and the same exception goes on to
// the caller.
template <class F>
void TNetXiBaseUtilisateurs::DansUneTransaction(F&& changement) {
  IBaseTrans* controleur = BaseTables() ? BaseTables()->Controleur() : nullptr;
  auto* base = dynamic_cast<TNetBaseTrans*>(FInfos);
  // A transaction is opened only if there is a controller, the base is a TNetBaseTrans, none is
  // already running, and the base has both marks and can record commands. A change made while
  // another transaction is current thus runs within it and leaves commit or rollback to whoever
  // opened it. The pointer tests come first because the later terms dereference them.
  const bool enregistre = controleur && base && !controleur->GetTransactionCourante() && base->GetMarque() &&
                          base->GetMarqueModification() && base->PeutEnregistrerCommandes();
  if (!enregistre) {
    changement();
    return;
  }
  IPtr<ITransactionBase> transaction = controleur->DebuterTransaction(false);
  try {
    changement();
  } catch (...) {
    transaction->Rollback();
    throw;
  }
  // Reached only when the change returned normally; the catch block above rethrows, so a rollback
  // is never followed by this commit.
  transaction->Commit();
}

uint32_t TNetXiBaseUtilisateurs::Creer(void* enregistrement) {
  uint32_t numero = 0;
  // The number leaves the lambda through the captured variable, since DansUneTransaction returns
  // nothing. The qualified call reaches the inherited method; an unqualified one would come back
  // to this override and recurse without end.
  DansUneTransaction([&] { numero = TNetXiTrans::Creer(enregistrement); });
  return numero;
}

void TNetXiBaseUtilisateurs::Modifier(uint32_t numero, const void* enregistrement) {
  DansUneTransaction([&] { TNetXiTrans::Modifier(numero, enregistrement); });
}

void TNetXiBaseUtilisateurs::Supprimer(uint32_t numero) {
  DansUneTransaction([&] { TNetXiTrans::Supprimer(numero); });
}

// Writes the control mark and then the number of articles, in the order LireMarquesControle
// expects them. A missing table counts as zero articles on both sides.
void TNetXiBaseUtilisateurs::EcrireMarquesControle(IFormatterTypesSimples* formatter) {
  formatter->EcrireCardinal(NetTablesBaseUtilisateurs::MarqueControle);
  formatter->EcrireCardinal(Table() ? Table()->NombreArticles() : 0);
}

void TNetXiBaseUtilisateurs::LireMarquesControle(IFormatterTypesSimples* formatter) {
  uint32_t marque = 0, nombre = 0;
  formatter->LireCardinal(marque);
  // The mark is checked before the count is read, so a stream read from the wrong position is
  // reported as such and not as a difference in the number of articles.
  if (marque != NetTablesBaseUtilisateurs::MarqueControle) throw Exception(ChargerChaine(NetTablesUTI_RS_Decalage));
  formatter->LireCardinal(nombre);
  if (nombre != (Table() ? Table()->NombreArticles() : 0))
    throw Exception(ChargerChaine(NetTablesUTI_RS_DecalageNombre));
}

// Receives untyped pointers: `enregistrement` must point to an N and `article` to an X, as nothing
// checks it here. `erreur` is overwritten by the result of the conversion, and is empty when that
// succeeds.
template <class X, class N>
void TNetXiBaseUtilisateursType<X, N>::EcrireArticle(const void* enregistrement, void* article, int32_t,
                                                     IPtr<IResultat>& erreur) {
  erreur = ConvertirNetVersXi(*static_cast<const N*>(enregistrement), *static_cast<X*>(article));
}

// --- Palvex ------------------------------------------------------------------------------

TNetPalvexUTI::TNetPalvexUTI(IInfosNetBase* base, TBaseXiUtilisateurs* baseXi,
                             IInterventionsBaseUtilisateurs* interventions)
    : TNetXiBaseUtilisateursType(base, baseXi, &baseXi->Palvex(), NetTablesBaseUtilisateurs::Palvex, interventions) {
  Declarer();
}

// Has no reference to resolve, so the result is always empty. A state beyond
// EPX_DemandeSuppression, the highest accepted, becomes EPX_Fantome.
IPtr<IResultat> TNetPalvexUTI::ConvertirNetVersXi(const TypeNetPalvex& net, TypePalvex& xi) {
  xi.Ident = net.Ident;
  xi.Email = net.Email;
  xi.MotDePasse = net.MotDePasse;
  xi.Guid = net.Guid;
  xi.Etat =
      uint8_t(net.Etat) <= uint8_t(TypeEtatPalvex::EPX_DemandeSuppression) ? net.Etat : TypeEtatPalvex::EPX_Fantome;
  xi.Details = net.Details;
  xi.Synchronise = true;
  return {};
}

IPtr<IResultat> TNetPalvexUTI::ConvertirXiVersNet(const TypePalvex& xi, TypeNetPalvex& net) {
  // The values are matched to the fields of TypeNetPalvex by position. Several are texts, so
  // swapping two of them would still compile and would store them in the wrong fields.
  net = {xi.Ident, xi.Email, xi.MotDePasse, xi.Guid, xi.Etat, xi.Details};
  return {};
}

// --- Server profiles -------------------------------------------------------------------------

TNetProfilServeur::TNetProfilServeur(IInfosNetBase* base, TBaseXiUtilisateurs* baseXi,
                                     IInterventionsBaseUtilisateurs* interventions)
    : TNetXiBaseUtilisateursType(base, baseXi, &baseXi->Profils(), NetTablesBaseUtilisateurs::ProfilServeur,
                                 interventions) {
  Declarer();
}

IPtr<IResultat> TNetProfilServeur::ConvertirNetVersXi(const TypeNetProfilServeur& net, TypeProfilServeur& xi) {
  xi.Ident = net.Ident;
  xi.Nom = net.Nom;
  xi.PortTcpEcoute = net.PortTcpEcoute;
  xi.BaseAssociee = net.BaseAssociee;
  xi.PosteHote = net.PosteHote;
  // Clears the whole socket address first, so the port and family, which are not stored, are zero
  // after a read. The IPv4 value is then copied as it is, without a change of byte order, as it is
  // when written.
  xi.AdresseHote = sockaddr_in{};
  xi.AdresseHote.sin_addr.s_addr = net.AdresseHote;
  xi.Iconifier = net.Iconifier;
  xi.DemarrerEnService = net.DemarrerEnService;
  xi.Synchronise = true;
  // Runs last, so that the interventions object receives a profile whose stored fields are all
  // filled in and its adjustments are not overwritten. It is skipped for files of version 2 or
  // later, or when either object is absent.
  if (Interventions() && InfosBase() && InfosBase()->GetVersion() < VersionProfilsInterventions)
    Interventions()->TraiterProfilServeur(InfosBase()->GetVersion(), xi);
  return {};
}

IPtr<IResultat> TNetProfilServeur::ConvertirXiVersNet(const TypeProfilServeur& xi, TypeNetProfilServeur& net) {
  // Matched by position to the fields of TypeNetProfilServeur, like the Palvex record above.
  net = {xi.Ident,         xi.Nom,
         xi.PortTcpEcoute, xi.BaseAssociee,
         xi.PosteHote,     xi.AdresseHote.sin_addr.s_addr,
         xi.Iconifier,     xi.DemarrerEnService};
  return {};
}

// Writes the run-time state that the stored profile leaves out: after the control marks, four
// values per profile in the order LireEtatProfils reads them. Article numbers start at 1, hence
// the inclusive upper bound.
void TNetProfilServeur::EcrireEtatProfils(IFormatterTypesSimples* formatter) {
  EcrireMarquesControle(formatter);
  TXiProfilServeur& table = BaseUtilisateurs().Profils();
  for (uint32_t numero = 1; numero <= table.NombreArticles(); ++numero) {
    const TypeProfilServeur p = table.LireArticleExistant(numero);
    formatter->EcrireCardinal(p.Ident);
    formatter->EcrireBool(p.Charge);
    formatter->EcrireBool(p.EnService);
    formatter->EcrireTDateTime(p.HeureActivation);
  }
}

void TNetProfilServeur::LireEtatProfils(IFormatterTypesSimples* formatter) {
  LireMarquesControle(formatter);
  TXiProfilServeur& table = BaseUtilisateurs().Profils();
  // LireMarquesControle has just checked that this equals the count in the stream, so it is also
  // the number of entries to read.
  const uint32_t nombre = table.NombreArticles();
  for (uint32_t i = 0; i < nombre; ++i) {
    uint32_t ident = 0;
    bool charge = false, enService = false;
    TDateTime heure = 0;
    formatter->LireCardinal(ident);
    formatter->LireBool(charge);
    formatter->LireBool(enService);
    formatter->LireTDateTime(heure);
    const uint32_t numero = table.NumeroParIdent(ident);
    // The four values of the entry have already been read at this point. Skipping an unknown
    // profile before reading them would leave the stream out of step for the next entry.
    if (numero == 0) continue;
    // Profiles are matched by identity, so their numbers may differ from those on the writing
    // side. The existing article is read, three fields are replaced and the whole is put back,
    // which keeps its other fields.
    TypeProfilServeur p = table.LireArticleExistant(numero);
    p.Charge = charge;
    p.EnService = enService;
    p.HeureActivation = heure;
    table.ModifierArticle(numero, p);
  }
}

// --- Users ---------------------------------------------------------------------------------

TNetUtilisateur::TNetUtilisateur(IInfosNetBase* base, TBaseXiUtilisateurs* baseXi,
                                 IInterventionsBaseUtilisateurs* interventions)
    : TNetXiBaseUtilisateursType(base, baseXi, &baseXi->Utilisateurs(), NetTablesBaseUtilisateurs::Utilisateur,
                                 interventions) {
  Declarer();
}

IPtr<IResultat> TNetUtilisateur::ConvertirNetVersXi(const TypeNetUtilisateur& net, TypeUtilisateur& xi) {
  IPtr<IResultat> erreur;
  CopierUtilisateurNetUTI(net, xi);
  xi.Civilite = net.Civilite;
  xi.Nom = net.Nom;
  xi.Prenom = net.Prenom;
  xi.NumTelephoneFixe = net.NumTelephoneFixe;
  xi.NumTelephonePortable = net.NumTelephonePortable;
  xi.IdentifiantCAS = net.IdentifiantCAS;
  // The Palvex reference is optional: 0 stays 0. An identity that is not found comes back as an
  // error in the result, with the other fields already filled in.
  xi.NumeroPalvex = NumeroDeIdentUTI(Table(), BaseUtilisateurs().Palvex(), net.IdentPalvex, false, erreur);
  return erreur;
}

IPtr<IResultat> TNetUtilisateur::ConvertirXiVersNet(const TypeUtilisateur& xi, TypeNetUtilisateur& net) {
  IPtr<IResultat> erreur;
  net.Ident = xi.Ident;
  net.GenreUtilisateur = uint32_t(xi.GenreUtilisateur);
  net.Civilite = xi.Civilite;
  net.Nom = xi.Nom;
  net.Prenom = xi.Prenom;
  // The credentials are written as the text of their encrypted bytes; CredentialsDepuisHexaUTI
  // reads them back.
  net.LoginUtilisateurHexa = xi.LoginUtilisateur.GetValeurCrypteeHexa();
  net.MotDePasseHexa = xi.MotDePasse.GetValeurCrypteeHexa();
  net.MDPModifiable = xi.MDPModifiable;
  net.AdminPotentiel = xi.AdminPotentiel;
  net.Email = xi.Email;
  net.NumTelephoneFixe = xi.NumTelephoneFixe;
  net.NumTelephonePortable = xi.NumTelephonePortable;
  net.IdentifiantLDAP = xi.IdentifiantLDAP;
  net.IdentifiantCAS = xi.IdentifiantCAS;
  net.IdentPalvex = IdentDeNumeroUTI(Table(), BaseUtilisateurs().Palvex(), xi.NumeroPalvex, false, erreur);
  return erreur;
}

template <class N>
TNetUtilisateurAncien<N>::TNetUtilisateurAncien(IInfosNetBase* base, TBaseXiUtilisateurs* baseXi,
                                                IInterventionsBaseUtilisateurs* interventions)
    : TNetXiBaseUtilisateursType<TypeUtilisateur, N>(base, baseXi, &baseXi->Utilisateurs(),
                                                     NetTablesBaseUtilisateurs::Utilisateur, interventions) {
  // The base class depends on N, so inherited names need `this->` to be found in this template.
  this->Declarer();
}

template <class N>
IPtr<IResultat> TNetUtilisateurAncien<N>::ConvertirNetVersXi(const N& net, TypeUtilisateur& xi) {
  IPtr<IResultat> erreur;
  CopierUtilisateurNetUTI(net, xi);
  // The older forms hold a single name, which goes whole into Nom. Civilite and Prenom are emptied
  // so that values already in the record do not stay beside it.
  xi.Nom = net.NomUtilisateur;
  xi.Civilite.clear();
  xi.Prenom.clear();
  // Decided at compile time: the Avant_3_0_2 form has IdentPalvex and gets the lookup, while for
  // the Avant_3_0_1 form, which lacks the field, the statement is dropped and still compiles.
  if constexpr (requires { net.IdentPalvex; })
    xi.NumeroPalvex =
        NumeroDeIdentUTI(this->Table(), this->BaseUtilisateurs().Palvex(), net.IdentPalvex, false, erreur);
  return erreur;
}

template <class N>
IPtr<IResultat> TNetUtilisateurAncien<N>::ConvertirXiVersNet(const TypeUtilisateur&, N&) {
  LeverLectureSeuleUTI(this->Nom());
}

// The template members are defined in this source file, so both forms are instantiated here for
// other units to link against.
template class TNetUtilisateurAncien<TypeNetUtilisateurAvant_3_0_2>;
template class TNetUtilisateurAncien<TypeNetUtilisateurAvant_3_0_1>;

// --- Groups ----------------------------------------------------------------------------------

namespace {

// After each group read from a file, when the base and the interventions object are there.
void MettreAJourGroupeLuUTI(IInterventionsBaseUtilisateurs* interventions, IInfosNetBase* infos,
                            TypeGroupeUtilisateurs& g) {
  if (!interventions || !infos) return;
  const TypeVersion versionFichier = infos->GetVersion();
  // An administration group is passed on whatever the version of the file. Any other group is
  // updated only if the file is older than the current version: a 3.0.1 file read under 3.0.2 is
  // updated, a 3.0.2 file is left alone. Autorisations must therefore be set before this call.
  if (g.Autorisations == TypeGenreAutorisation::GA_Admin) interventions->TraiterGroupeAdministration(versionFichier, g);
  else if (versionFichier < infos->GetVersionCourante()) interventions->MettreAJourDroitsGroupe(versionFichier, g);
}

}  // namespace

TNetGroupeUtilisateurs::TNetGroupeUtilisateurs(IInfosNetBase* base, TBaseXiUtilisateurs* baseXi,
                                               IInterventionsBaseUtilisateurs* interventions)
    : TNetXiBaseUtilisateursType(base, baseXi, &baseXi->Groupes(), NetTablesBaseUtilisateurs::GroupeUtilisateurs,
                                 interventions) {
  Declarer();
}

IPtr<IResultat> TNetGroupeUtilisateurs::ConvertirNetVersXi(const TypeNetGroupeUtilisateurs& net,
                                                           TypeGroupeUtilisateurs& xi) {
  IPtr<IResultat> erreur;
  CopierGroupeNetUTI(net, xi);
  xi.NumeroPalvex = NumeroDeIdentUTI(Table(), BaseUtilisateurs().Palvex(), net.IdentPalvex, false, erreur);
  xi.DroitsTessel = net.DroitsTessel;
  // Called once both lists of rights are in place, so the update works on what the file held and
  // is not overwritten by a later copy.
  MettreAJourGroupeLuUTI(Interventions(), InfosBase(), xi);
  return erreur;
}

IPtr<IResultat> TNetGroupeUtilisateurs::ConvertirXiVersNet(const TypeGroupeUtilisateurs& xi,
                                                           TypeNetGroupeUtilisateurs& net) {
  IPtr<IResultat> erreur;
  net.Ident = xi.Ident;
  net.Nom = xi.Nom;
  net.Autorisations = uint32_t(xi.Autorisations);
  net.Droits = xi.Droits;
  net.DeconnexionAuto = xi.DeconnexionAuto;
  net.DelaiDeconnexion = xi.DelaiDeconnexion;
  net.IdentPalvex = IdentDeNumeroUTI(Table(), BaseUtilisateurs().Palvex(), xi.NumeroPalvex, false, erreur);
  net.DroitsTessel = xi.DroitsTessel;
  return erreur;
}

template <class N>
TNetGroupeUtilisateursAncien<N>::TNetGroupeUtilisateursAncien(IInfosNetBase* base, TBaseXiUtilisateurs* baseXi,
                                                              IInterventionsBaseUtilisateurs* interventions)
    : TNetXiBaseUtilisateursType<TypeGroupeUtilisateurs, N>(
          base, baseXi, &baseXi->Groupes(), NetTablesBaseUtilisateurs::GroupeUtilisateurs, interventions) {
  this->Declarer();
}

template <class N>
IPtr<IResultat> TNetGroupeUtilisateursAncien<N>::ConvertirNetVersXi(const N& net, TypeGroupeUtilisateurs& xi) {
  IPtr<IResultat> erreur;
  CopierGroupeNetUTI(net, xi);
  if constexpr (requires { net.IdentPalvex; })
    xi.NumeroPalvex =
        NumeroDeIdentUTI(this->Table(), this->BaseUtilisateurs().Palvex(), net.IdentPalvex, false, erreur);
  // The older group forms have no such field, so the list starts empty whatever the record held
  // before.
  xi.DroitsTessel.clear();
  // The rights of a file of the Tessel product are not this product's.
  if (this->InfosBase() && this->InfosBase()->GetVersion().NomApplication == QLatin1String("Tessel")) {
    // The copy must precede the clearing, and both must precede the update below, which then sees
    // the rights in the list where they belong.
    xi.DroitsTessel = xi.Droits;
    xi.Droits.clear();
  }
  MettreAJourGroupeLuUTI(this->Interventions(), this->InfosBase(), xi);
  return erreur;
}

template <class N>
IPtr<IResultat> TNetGroupeUtilisateursAncien<N>::ConvertirXiVersNet(const TypeGroupeUtilisateurs&, N&) {
  LeverLectureSeuleUTI(this->Nom());
}

template class TNetGroupeUtilisateursAncien<TypeNetGroupeUtilisateursAvant_3_0_2>;
template class TNetGroupeUtilisateursAncien<TypeNetGroupeUtilisateursAvant_3_0_1>;

// --- Assignments ------------------------------------------------------------------------------

TNetAffectationUtilisateur::TNetAffectationUtilisateur(IInfosNetBase* base, TBaseXiUtilisateurs* baseXi,
                                                       IInterventionsBaseUtilisateurs* interventions)
    : TNetXiBaseUtilisateursType(base, baseXi, &baseXi->Affectations(),
                                 NetTablesBaseUtilisateurs::AffectationUtilisateur, interventions) {
  Declarer();
}

IPtr<IResultat> TNetAffectationUtilisateur::ConvertirNetVersXi(const TypeNetAffectationUtilisateur& net,
                                                               TypeAffectationUtilisateur& xi) {
  IPtr<IResultat> erreur;
  TBaseXiUtilisateurs& b = BaseUtilisateurs();
  xi.Ident = net.Ident;
  // All three references are required, so an identity of 0 is an error here as well. The lookups
  // all run, but only the first failure is reported.
  xi.NumeroProfilServeur = NumeroDeIdentUTI(Table(), b.Profils(), net.IdentProfilServeur, true, erreur);
  xi.NumeroUtilisateur = NumeroDeIdentUTI(Table(), b.Utilisateurs(), net.IdentUtilisateur, true, erreur);
  xi.NumeroGroupeUtilisateurs = NumeroDeIdentUTI(Table(), b.Groupes(), net.IdentGroupeUtilisateurs, true, erreur);
  xi.Synchronise = true;
  // Its references are required: an assignment that names a missing article is not read.
  if (erreur) throw EExceptionDeserialisationArticle(erreur);
  return erreur;
}

// Here a missing reference is returned as an error and not thrown as on reading; the identity
// concerned is left at 0.
IPtr<IResultat> TNetAffectationUtilisateur::ConvertirXiVersNet(const TypeAffectationUtilisateur& xi,
                                                               TypeNetAffectationUtilisateur& net) {
  IPtr<IResultat> erreur;
  TBaseXiUtilisateurs& b = BaseUtilisateurs();
  net.Ident = xi.Ident;
  net.IdentProfilServeur = IdentDeNumeroUTI(Table(), b.Profils(), xi.NumeroProfilServeur, true, erreur);
  net.IdentUtilisateur = IdentDeNumeroUTI(Table(), b.Utilisateurs(), xi.NumeroUtilisateur, true, erreur);
  net.IdentGroupeUtilisateurs = IdentDeNumeroUTI(Table(), b.Groupes(), xi.NumeroGroupeUtilisateurs, true, erreur);
  return erreur;
}

// --- The five tables ------------------------------------------------------------------------------

std::vector<TNetXiBaseUtilisateurs*> CreerNetTablesBaseUtilisateurs(IInfosNetBase* base, TBaseXiUtilisateurs* baseXi,
                                                                    IInterventionsBaseUtilisateurs* interventions) {
  // Without a base, the version defaults to 3.0.2, which selects the current forms.
  const TypeVersion version = base ? base->GetVersion() : Version_3_0_2;
  std::vector<TNetXiBaseUtilisateurs*> tables;
  // Referenced tables come before those that refer to them: Palvex before users and groups, and
  // the assignments last because they name a profile, a user and a group. Keep this order, since
  // reading turns identities into numbers by searching the referenced tables.
  tables.push_back(::Creer<TNetPalvexUTI>(base, baseXi, interventions));
  tables.push_back(::Creer<TNetProfilServeur>(base, baseXi, interventions));
  // The lowest bound is tested first, because a 3.0.0 file is also below 3.0.2. So 3.0.0 takes
  // this branch, 3.0.1 the next one, and 3.0.2 or later the last.
  if (version < Version_3_0_1) {
    tables.push_back(::Creer<TNetUtilisateurAvant_3_0_1>(base, baseXi, interventions));
    tables.push_back(::Creer<TNetGroupeUtilisateursAvant_3_0_1>(base, baseXi, interventions));
  } else if (version < Version_3_0_2) {
    tables.push_back(::Creer<TNetUtilisateurAvant_3_0_2>(base, baseXi, interventions));
    tables.push_back(::Creer<TNetGroupeUtilisateursAvant_3_0_2>(base, baseXi, interventions));
  } else {
    tables.push_back(::Creer<TNetUtilisateur>(base, baseXi, interventions));
    tables.push_back(::Creer<TNetGroupeUtilisateurs>(base, baseXi, interventions));
  }
  tables.push_back(::Creer<TNetAffectationUtilisateur>(base, baseXi, interventions));
  return tables;
}
