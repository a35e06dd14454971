/*
 * Carries one change of a user base record from the controller to a peer's copy and applies it
 * there. The sender builds an order with the record, the ident and the kind of change; the
 * receiver reads it back, and Traiter lets Appliquer translate the idents of linked records into
 * local article numbers before AppliquerReplication checks, stores and announces the change.
 * Idents are what travels, because article numbers are specific to each copy. Each
 * EcrireEnregistrement and its LireEnregistrement must list the same fields in the same order.
 */
#include "network/replication/OrdresModificationBaseUtilisateurs.h"

#include <arpa/inet.h>

#include "foundation/dates/Format.h"
#include "foundation/noyau/ChainesRessource.h"
#include "foundation/noyau/DictionnaireExtensions.h"
#include "serialisation/formatters/Formatter.h"
#include "serialisation/formatters/TextesSerialisation.h"
#include "userbase/fichier/NetBaseUtilisateurs.h"
#include "userbase/gestion/GestionBaseUtilisateurs.h"
#include "userbase/notification/GlobalesNotificationBaseUtilisateurs.h"
#include "userbase/tables/BaseXiUtilisateurs.h"

RESOURCESTRING(Replication_RS_BaseSource,
               "Ordre de réplication refusé : la base utilisateurs du contrôleur est la source des modifications");
RESOURCESTRING(Replication_RS_GenreInconnu, "Ordre de réplication de genre inconnu : %d");
RESOURCESTRING(Replication_RS_Refus, "Modification répliquée impossible dans la table %s");

namespace {

// The longest byte array a record field may announce (rights are 32 bytes).
constexpr int32_t TailleMaxTableauReplication = 1 << 16;

// The length goes first as an Integer, then the bytes. An empty array is just the length 0, which
// LireTableauReplication accepts without reading further.
void EcrireTableauReplication(IFormatter* f, const std::vector<uint8_t>& octets) {
  ExigerEcrit(f->EcrireInteger(int32_t(octets.size())));
  if (!octets.empty()) ExigerEcrit(f->EcrireOctets(octets.data(), int32_t(octets.size())));
}

std::vector<uint8_t> LireTableauReplication(IFormatter* f) {
  int32_t n = 0;
  ExigerLu(f->LireInteger(n));
  // Checked before the allocation, since the length comes from the peer: a negative one would
  // become a huge size_t. With 10 bytes left in the stream, a length of 32 is refused, and 65537
  // is refused however much is left.
  if (n < 0 || n > TailleMaxTableauReplication || n > LimitesFlux::OctetsRestants(f->GetFlux()))
    throw EReadError(Format(ChargerChaine(Formatter_RS_LongueurIncorrecte_D), {n}));
  std::vector<uint8_t> octets(std::size_t(n), 0);
  if (n > 0) ExigerLu(f->LireOctets(octets.data(), n));
  return octets;
}

QString LireTexteReplication(IFormatter* f) {
  QString s;
  ExigerLu(f->LireString(s));
  return s;
}

uint32_t LireCardinalReplication(IFormatter* f) {
  uint32_t v = 0;
  ExigerLu(f->LireCardinal(v));
  return v;
}

bool LireBoolReplication(IFormatter* f) {
  bool v = false;
  ExigerLu(f->LireBool(v));
  return v;
}

// An enumeration sent as an Integer: a value outside 0..max is refused.
template <class E>
E LireGenreReplication(IFormatter* f, int32_t max) {
  int32_t v = 0;
  ExigerLu(f->LireInteger(v));
  // Tested before the cast to one byte, which would turn 256 into 0 and -1 into 255.
  if (v < 0 || v > max) throw EReadError(Format(ChargerChaine(Replication_RS_GenreInconnu), {v}));
  return E(uint8_t(v));
}

// Raised when a table refuses the operation itself after its check has let it through; the message
// names the table by its class.
[[noreturn]] void RefuserReplication(const TXi& table) {
  throw Exception(Format(ChargerChaine(Replication_RS_Refus), {QString::fromLatin1(table.ClassName())}));
}

// Creation, modification or deletion of the article holding `ident` in
// `table` (a copy), through the checks of the checked operations; announced
// by `annoncer`. A modification or deletion of an ident no article holds
// does nothing. `completer` gives the record what does not travel.
template <class Table, class T, class Annonce, class Completer>
void AppliquerReplication(Table& table, TypeGenreModif genre, uint32_t ident, T enregistrement, Annonce annoncer,
                          Completer completer) {
  // The ident of the order wins over the one inside the record, so the article stored and the one
  // announced are the same.
  enregistrement.Ident = ident;
  if (genre == TypeGenreModif::GM_Creation) {
    // A creation has no former article, so the fields that do not travel are taken from a new
    // record of this table.
    T nouveau = table.NouvelEnregistrement();
    completer(enregistrement, nouveau);
    // No result is read from the check, so it can stop the order only by raising; that is why it
    // stands before the insertion.
    table.VerifierCreation(&enregistrement);
    if (!table.InsererArticle(enregistrement)) RefuserReplication(table);
    // The counter follows the idents received but does not go back: at 12, ident 15 moves it to 15
    // and ident 9 leaves it at 12. Otherwise a later ident drawn from it could collide with a
    // replicated one.
    if (ident > table.CompteurIdent()) table.SetCompteurIdent(ident);
    annoncer(&table, genre, ident);
    return;
  }
  // The ident is turned into the article's number in this copy; 0 means that no article holds it,
  // and nothing is announced.
  const uint32_t numero = table.NumeroParIdent(ident);
  if (!numero) return;
  if (genre == TypeGenreModif::GM_Suppression) {
    // A deletion uses only the number: its record never travelled, so `enregistrement` holds
    // nothing useful apart from the ident.
    table.VerifierSuppression(numero);
    if (!table.Supprimer(numero)) RefuserReplication(table);
    annoncer(&table, genre, ident);
    return;
  }
  T ancien;
  // The stored article is read before the check and the write, so that the check already sees the
  // record with its local fields restored.
  table.LireArticle(numero, ancien);
  completer(enregistrement, ancien);
  table.VerifierModification(numero, &enregistrement);
  if (!table.ModifierArticle(numero, enregistrement)) RefuserReplication(table);
  // Announced last, once the table holds the new values, so a listener that reads the article
  // finds the change done.
  annoncer(&table, genre, ident);
}

}  // namespace

// --- Base ----------------------------------------------------------------------------------

TOrdreModificationBaseUtilisateurs::TOrdreModificationBaseUtilisateurs(TLiberationAuto liberation)
    : TSerializableDerive(liberation) {}

TOrdreModificationBaseUtilisateurs::TOrdreModificationBaseUtilisateurs(IInterlocuteur* interlocuteur, uint32_t ident,
                                                                       TypeGenreModif genre)
    : TOrdreModificationBaseUtilisateurs(TLiberationAuto{}) {
  // The work is left to Initialiser because the concrete orders construct their base with
  // TLiberationAuto and set these same three values afterwards.
  Initialiser(interlocuteur, ident, genre);
}

void TOrdreModificationBaseUtilisateurs::Initialiser(IInterlocuteur* interlocuteur, uint32_t ident,
                                                     TypeGenreModif genre) {
  SetInterlocuteur(interlocuteur);
  FIdent = ident;
  FGenre = genre;
}

void TOrdreModificationBaseUtilisateurs::SerialiserRequete(IFormatter* formatter,
                                                           TypeClasseFormatSerialisation format) {
  TCommandeReseau::SerialiserRequete(formatter, format);
  ExigerEcrit(formatter->EcrireInteger(int32_t(FGenre)));
  ExigerEcrit(formatter->EcrireCardinal(FIdent));
  // A deletion stops at the ident. The kind is written first because the reader needs it to know
  // whether a record follows.
  if (FGenre != TypeGenreModif::GM_Suppression) EcrireEnregistrement(formatter);
}

void TOrdreModificationBaseUtilisateurs::DeserialiserRequete(IFormatter* formatter,
                                                             TypeClasseFormatSerialisation format) {
  TCommandeReseau::DeserialiserRequete(formatter, format);
  // GM_Suppression is the highest kind accepted; any value beyond it raises before the ident is
  // read.
  FGenre = LireGenreReplication<TypeGenreModif>(formatter, int32_t(TypeGenreModif::GM_Suppression));
  FIdent = LireCardinalReplication(formatter);
  if (FGenre != TypeGenreModif::GM_Suppression) LireEnregistrement(formatter);
}

void TOrdreModificationBaseUtilisateurs::Traiter(IPtr<IResultat>& resultat) {
  resultat = nullptr;
  IPtr<IGestionNetBaseUtilisateurs> gestion = GetService<IGestionNetBaseUtilisateurs>();
  // Same search as in the base commands: the direct service first, then the network interface of
  // the general one.
  if (!gestion) gestion = QueryInterfacePtr<IGestionNetBaseUtilisateurs>(GetService<IGestionBaseUtilisateurs>().get());
  TBaseXiUtilisateurs* base = gestion ? gestion->GetBaseXi() : nullptr;
  TNetBaseUtilisateurs* netBase = gestion ? gestion->GetNetBase() : nullptr;
  // A peer without a base, or whose base does not hold this order's table, ignores the change
  // without an error.
  if (!base || !netBase || !netBase->NetTableUTI(NomNetTable())) return;
  // Changes flow from the controller outwards. Applying one to its own base would make a copy
  // overwrite the source, so this is an error and not a silent return.
  if (base->Genre() == GenresBaseUtilisateurs::Controleur) throw Exception(ChargerChaine(Replication_RS_BaseSource));
  Appliquer(*base);
}

// --- Users ---------------------------------------------------------------------------------

TOrdreModificationUtilisateur::TOrdreModificationUtilisateur(IInterlocuteur* interlocuteur,
                                                             const TypeUtilisateur& utilisateur, uint32_t identPalvex,
                                                             uint32_t ident, TypeGenreModif genre)
    : TSerializableDerive(TLiberationAuto{}), FUtilisateur(utilisateur), FIdentPalvex(identPalvex) {
  // The record and the Palvex ident are already set by the initialiser list; this adds what every
  // order of this family shares.
  Initialiser(interlocuteur, ident, genre);
}

// Traiter uses this name to find out whether the local base takes part in this table.
QString TOrdreModificationUtilisateur::NomNetTable() const {
  return QString::fromLatin1(NetTablesBaseUtilisateurs::Utilisateur);
}

void TOrdreModificationUtilisateur::EcrireEnregistrement(IFormatter* f) {
  const TypeUtilisateur& u = FUtilisateur;
  ExigerEcrit(f->EcrireCardinal(u.Ident));
  ExigerEcrit(f->EcrireString(u.Civilite));
  ExigerEcrit(f->EcrireString(u.Nom));
  ExigerEcrit(f->EcrireString(u.Prenom));
  // The login and the password travel in their encrypted form, as hexadecimal text, and are put
  // back the same way without being decrypted here.
  ExigerEcrit(f->EcrireString(u.LoginUtilisateur.GetValeurCrypteeHexa()));
  ExigerEcrit(f->EcrireString(u.MotDePasse.GetValeurCrypteeHexa()));
  ExigerEcrit(f->EcrireBool(u.MDPModifiable));
  ExigerEcrit(f->EcrireBool(u.AdminPotentiel));
  ExigerEcrit(f->EcrireInteger(int32_t(u.GenreUtilisateur)));
  ExigerEcrit(f->EcrireString(u.Email));
  ExigerEcrit(f->EcrireString(u.NumTelephoneFixe));
  ExigerEcrit(f->EcrireString(u.NumTelephonePortable));
  ExigerEcrit(f->EcrireString(u.IdentifiantLDAP));
  ExigerEcrit(f->EcrireString(u.IdentifiantCAS));
  // FIdentPalvex travels instead of NumeroPalvex, which is an article number and would point
  // elsewhere in another copy.
  ExigerEcrit(f->EcrireCardinal(FIdentPalvex));
}

void TOrdreModificationUtilisateur::LireEnregistrement(IFormatter* f) {
  TypeUtilisateur& u = FUtilisateur;
  u.Ident = LireCardinalReplication(f);
  u.Civilite = LireTexteReplication(f);
  u.Nom = LireTexteReplication(f);
  u.Prenom = LireTexteReplication(f);
  u.LoginUtilisateur.SetValeurCrypteeHexa(LireTexteReplication(f));
  u.MotDePasse.SetValeurCrypteeHexa(LireTexteReplication(f));
  u.MDPModifiable = LireBoolReplication(f);
  u.AdminPotentiel = LireBoolReplication(f);
  // GU_Standard is the upper limit: a user kind above it makes the whole order unreadable, so no
  // part of it is applied.
  u.GenreUtilisateur =
      LireGenreReplication<TypeGenreUtilisateur>(f, int32_t(TypeGenreUtilisateur::GU_Standard));
  u.Email = LireTexteReplication(f);
  u.NumTelephoneFixe = LireTexteReplication(f);
  u.NumTelephonePortable = LireTexteReplication(f);
  u.IdentifiantLDAP = LireTexteReplication(f);
  u.IdentifiantCAS = LireTexteReplication(f);
  FIdentPalvex = LireCardinalReplication(f);
}

void TOrdreModificationUtilisateur::Appliquer(TBaseXiUtilisateurs& base) {
  TypeUtilisateur u = FUtilisateur;
  // The ident received becomes the number of the Palvex article in this base; ident 0 means no
  // link and skips the search. Synchronise does not travel either, and is taken from the local
  // article.
  u.NumeroPalvex = FIdentPalvex ? base.Palvex().NumeroParIdent(FIdentPalvex) : 0;
  AppliquerReplication(base.Utilisateurs(), Genre(), Ident(), u, &NotifierChangementUtilisateurs,
                       [](TypeUtilisateur& e, const TypeUtilisateur& ici) { e.Synchronise = ici.Synchronise; });
}

// --- Groups --------------------------------------------------------------------------------

TOrdreModificationGroupeUtilisateurs::TOrdreModificationGroupeUtilisateurs(IInterlocuteur* interlocuteur,
                                                                           const TypeGroupeUtilisateurs& groupe,
                                                                           uint32_t ident, TypeGenreModif genre)
    : TSerializableDerive(TLiberationAuto{}), FGroupe(groupe) {
  Initialiser(interlocuteur, ident, genre);
}

QString TOrdreModificationGroupeUtilisateurs::NomNetTable() const {
  return QString::fromLatin1(NetTablesBaseUtilisateurs::GroupeUtilisateurs);
}

void TOrdreModificationGroupeUtilisateurs::EcrireEnregistrement(IFormatter* f) {
  const TypeGroupeUtilisateurs& g = FGroupe;
  ExigerEcrit(f->EcrireCardinal(g.Ident));
  ExigerEcrit(f->EcrireString(g.Nom));
  // The enumeration is widened to an Integer, which LireGenreReplication brings back after its
  // range check.
  ExigerEcrit(f->EcrireInteger(int32_t(g.Autorisations)));
  // Both rights arrays carry their own length, so their sizes may differ from one group to
  // another.
  EcrireTableauReplication(f, g.Droits);
  EcrireTableauReplication(f, g.DroitsTessel);
  ExigerEcrit(f->EcrireBool(g.DeconnexionAuto));
  ExigerEcrit(f->EcrireCardinal(g.DelaiDeconnexion));
}

void TOrdreModificationGroupeUtilisateurs::LireEnregistrement(IFormatter* f) {
  TypeGroupeUtilisateurs& g = FGroupe;
  g.Ident = LireCardinalReplication(f);
  g.Nom = LireTexteReplication(f);
  // GA_Consult is the highest value accepted here; a new authorisation placed after it would be
  // refused until this limit follows.
  g.Autorisations = LireGenreReplication<TypeGenreAutorisation>(f, int32_t(TypeGenreAutorisation::GA_Consult));
  g.Droits = LireTableauReplication(f);
  g.DroitsTessel = LireTableauReplication(f);
  g.DeconnexionAuto = LireBoolReplication(f);
  g.DelaiDeconnexion = LireCardinalReplication(f);
}

void TOrdreModificationGroupeUtilisateurs::Appliquer(TBaseXiUtilisateurs& base) {
  // The group's Palvex account does not travel: the copy keeps its own.
  AppliquerReplication(base.Groupes(), Genre(), Ident(), FGroupe, &NotifierChangementGroupesUtilisateurs,
                       [](TypeGroupeUtilisateurs& e, const TypeGroupeUtilisateurs& ici) {
                         // On a modification `ici` is the stored group; on a creation it is the
                         // table's new record, so both fields then start from its values.
                         e.Synchronise = ici.Synchronise;
                         e.NumeroPalvex = ici.NumeroPalvex;
                       });
}

// --- Assignments ---------------------------------------------------------------------------

TOrdreModificationAffectationUtilisateur::TOrdreModificationAffectationUtilisateur(
    IInterlocuteur* interlocuteur, const TypeAffectationUtilisateur& affectation, const TIdents& idents, uint32_t ident,
    TypeGenreModif genre)
    : TSerializableDerive(TLiberationAuto{}), FAffectation(affectation), FIdents(idents) {
  // The idents of the three linked records are passed beside the assignment, which itself only
  // knows their article numbers.
  Initialiser(interlocuteur, ident, genre);
}

QString TOrdreModificationAffectationUtilisateur::NomNetTable() const {
  return QString::fromLatin1(NetTablesBaseUtilisateurs::AffectationUtilisateur);
}

void TOrdreModificationAffectationUtilisateur::EcrireEnregistrement(IFormatter* f) {
  ExigerEcrit(f->EcrireCardinal(FAffectation.Ident));
  // The three links are sent as idents; the article numbers held in FAffectation stay behind.
  ExigerEcrit(f->EcrireCardinal(FIdents.Profil));
  ExigerEcrit(f->EcrireCardinal(FIdents.Groupe));
  ExigerEcrit(f->EcrireCardinal(FIdents.Utilisateur));
}

void TOrdreModificationAffectationUtilisateur::LireEnregistrement(IFormatter* f) {
  FAffectation.Ident = LireCardinalReplication(f);
  FIdents.Profil = LireCardinalReplication(f);
  FIdents.Groupe = LireCardinalReplication(f);
  FIdents.Utilisateur = LireCardinalReplication(f);
}

void TOrdreModificationAffectationUtilisateur::Appliquer(TBaseXiUtilisateurs& base) {
  TypeAffectationUtilisateur a = FAffectation;
  // Each link is translated for this copy: if group ident 40 sits in article 3 here,
  // NumeroGroupeUtilisateurs becomes 3. An ident not held here gives 0, exactly like no link, so
  // the profile, group and user should have been replicated before the assignment.
  a.NumeroProfilServeur = FIdents.Profil ? base.Profils().NumeroParIdent(FIdents.Profil) : 0;
  a.NumeroGroupeUtilisateurs = FIdents.Groupe ? base.Groupes().NumeroParIdent(FIdents.Groupe) : 0;
  a.NumeroUtilisateur = FIdents.Utilisateur ? base.Utilisateurs().NumeroParIdent(FIdents.Utilisateur) : 0;
  AppliquerReplication(base.Affectations(), Genre(), Ident(), a, &NotifierChangementAffectationsUtilisateurs,
                       [](TypeAffectationUtilisateur& e, const TypeAffectationUtilisateur& ici) {
                         e.Synchronise = ici.Synchronise;
                       });
}

// --- Server profiles -----------------------------------------------------------------------

TOrdreModificationProfilServeur::TOrdreModificationProfilServeur(IInterlocuteur* interlocuteur,
                                                                 const TypeProfilServeur& profil, uint32_t ident,
                                                                 TypeGenreModif genre)
    : TSerializableDerive(TLiberationAuto{}), FProfil(profil) {
  Initialiser(interlocuteur, ident, genre);
}

QString TOrdreModificationProfilServeur::NomNetTable() const {
  return QString::fromLatin1(NetTablesBaseUtilisateurs::ProfilServeur);
}

void TOrdreModificationProfilServeur::EcrireEnregistrement(IFormatter* f) {
  const TypeProfilServeur& p = FProfil;
  ExigerEcrit(f->EcrireCardinal(p.Ident));
  ExigerEcrit(f->EcrireString(p.Nom));
  ExigerEcrit(f->EcrireString(p.PortTcpEcoute));
  ExigerEcrit(f->EcrireString(p.BaseAssociee));
  ExigerEcrit(f->EcrireString(p.PosteHote));
  // The address as it lies in memory (network order), the port as a number.
  ExigerEcrit(f->EcrireCardinal(p.AdresseHote.sin_addr.s_addr));
  // Converted to a plain number, so port 8080 travels as 8080 whatever the byte order of the
  // machine; the reader applies htons.
  ExigerEcrit(f->EcrireWord(ntohs(p.AdresseHote.sin_port)));
  ExigerEcrit(f->EcrireBool(p.Charge));
  ExigerEcrit(f->EcrireBool(p.EnService));
  ExigerEcrit(f->EcrireBool(p.Iconifier));
  ExigerEcrit(f->EcrireBool(p.DemarrerEnService));
  ExigerEcrit(f->EcrireTDateTime(p.HeureActivation));
}

void TOrdreModificationProfilServeur::LireEnregistrement(IFormatter* f) {
  TypeProfilServeur& p = FProfil;
  p.Ident = LireCardinalReplication(f);
  p.Nom = LireTexteReplication(f);
  p.PortTcpEcoute = LireTexteReplication(f);
  p.BaseAssociee = LireTexteReplication(f);
  p.PosteHote = LireTexteReplication(f);
  // Cleared first, so nothing of a former address, its family included, survives the reading.
  p.AdresseHote = {};
  p.AdresseHote.sin_addr.s_addr = LireCardinalReplication(f);
  uint16_t port = 0;
  ExigerLu(f->LireWord(port));
  p.AdresseHote.sin_port = htons(port);
  // The family does not travel and is deduced: an address or a port makes it AF_INET, while a
  // profile with neither keeps a wholly zero structure, as for an unset address.
  if (p.AdresseHote.sin_addr.s_addr || port) p.AdresseHote.sin_family = AF_INET;
  p.Charge = LireBoolReplication(f);
  p.EnService = LireBoolReplication(f);
  p.Iconifier = LireBoolReplication(f);
  p.DemarrerEnService = LireBoolReplication(f);
  ExigerLu(f->LireTDateTime(p.HeureActivation));
}

void TOrdreModificationProfilServeur::Appliquer(TBaseXiUtilisateurs& base) {
  // A profile has no links to translate, so the record goes in as received; only Synchronise is
  // kept from this copy.
  AppliquerReplication(base.Profils(), Genre(), Ident(), FProfil, &NotifierChangementProfilsServeurs,
                       [](TypeProfilServeur& e, const TypeProfilServeur& ici) { e.Synchronise = ici.Synchronise; });
}
