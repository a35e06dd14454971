/*
 * Imports users line by line into the open user base and declares the table, columns and saved
 * options that the import offers. ValiderTuple drives each line: it checks lengths and identifying
 * fields, opens or continues a transaction, has RechercherOuCreerUtilisateur turn the line into a
 * user number, then passes that number to MettreAJourUtilisateur. Field values are reached through
 * raw pointers that DeclarerChamps sets, so it must run before any line is validated. The open lot
 * and its line count are shared by ValiderTuple, which fills them, and ValiderLot, which commits
 * and resets them.
 */
#include "import/utilisateurs/ImportUtilisateurs.h"

#include "foundation/dates/Format.h"
#include "import/champsstd/ChampsStd.h"
#include "platform/crypto/Cryptage.h"
#include "serialisation/options/Proprietes.h"
#include "userbase/ecrans/WrappersBaseUtilisateurs.h"
#include "userbase/proxies/ProxiesServicesLocauxUTI.h"
#include "userbase/services/ServiceUtilisateur.h"
#include "userbase/tables/BaseXiUtilisateurs.h"
#include "userbase/tables/XiUtilisateur.h"

RESOURCESTRING(SupImportBaseUtilisateurs_RS_LibTableUtilisateurs, "Utilisateurs");
RESOURCESTRING(SupImportUtilisateurs_RS_LibIdLDAP, "Identifiant LDAP");
RESOURCESTRING(SupImportUtilisateurs_RS_LibCivUser, "Civilité");
RESOURCESTRING(SupImportUtilisateurs_RS_LibNomUser, "Nom d'utilisateur");
RESOURCESTRING(SupImportUtilisateurs_RS_LibPrenomUser, "Prénom");
RESOURCESTRING(SupImportUtilisateurs_RS_LibIDCas, "Identifiant CAS");
RESOURCESTRING(SupImportUtilisateurs_RS_LibNewCas, "Nouvel Identifiant CAS");
RESOURCESTRING(SupImportUtilisateurs_RS_LibLogin, "Identifiant de connexion");
RESOURCESTRING(SupImportUtilisateurs_RS_LibPwd, "Mot de passe");
RESOURCESTRING(SupImportUtilisateurs_RS_LibMail, "Adresse EMail");
RESOURCESTRING(SupImportUtilisateurs_RS_LibTel, "Téléphone fixe");
RESOURCESTRING(SupImportUtilisateurs_RS_LibMobile, "Téléphone mobile");
RESOURCESTRING(SupImportUtilisateurs_RS_ImportCreationUnUtilisateur, "Un utilisateur a été ajouté");
RESOURCESTRING(SupImportUtilisateurs_RS_ImportCreationPlusieursUtilisateurs, "%d utilisateurs ont été ajoutés");
RESOURCESTRING(SupImportUtilisateurs_RS_ImportModificationUnUtilisateur, "Un utilisateur a été modifié");
RESOURCESTRING(SupImportUtilisateurs_RS_ImportModificationPlusieursUtilisateurs, "%d utilisateurs ont été modifiés");
RESOURCESTRING(SupImportUtilisateurs_RS_ErreurCreationUnUtilisateur,
               "Une erreur pendant la création : Id CAS existe déjà");
RESOURCESTRING(SupImportUtilisateurs_RS_ErreurCreationPlusieursUtilisateurs,
               "%d erreurs pendant la création : Id CAS existe déjà");
RESOURCESTRING(SupImportUtilisateurs_RS_ErreurModificationUnUtilisateur,
               "Une erreur en modification : Id CAS existe déjà");
RESOURCESTRING(SupImportUtilisateurs_RS_ErreurModificationPlusieursUtilisateurs,
               "%d erreurs en modification : Id CAS existe déjà");
// The placeholders must keep this order: ValiderTuple passes the login first, then the limit.
RESOURCESTRING(SupImportUtilisateurs_RS_LoginTropLong,
               "L'identifiant de connexion \"%s\" a plus de %d caractères : la ligne ne sera pas importée");
RESOURCESTRING(SupImportUtilisateurs_RS_MotDePasseTropLong,
               "Le mot de passe a plus de %d caractères : la ligne ne sera pas importée");
RESOURCESTRING(SupImportUtilisateurs_RS_BaseAbsente, "Aucune base des utilisateurs n'est ouverte");

namespace {

// These keys link the texts registered in InitialiserImport to the counts added in ValiderTuple,
// so both places must use the same constant.
const QString EntiteUtilisateurs = QStringLiteral("Utilisateurs");
const QString EntiteIdCAS = QStringLiteral("IdCAS");

std::unique_ptr<TChampImportString> ChampTexteUtilisateur(const char* nom, bool obligatoire) {
  return std::make_unique<TChampImportString>(QString::fromLatin1(nom), obligatoire);
}

// Case is ignored but accents are not: "dupont" equals "DUPONT", while "Elodie" differs from
// "Élodie".
bool MemeTexteMajuscules(const QString& a, const QString& b) { return a.toUpper() == b.toUpper(); }

}  // namespace

// Groups what one line needs to read and write the base. ValiderTuple builds it anew for each
// line, and it holds the table by reference, so it must not outlive that base.
struct TImportUtilisateurs::TAccesBase {
  TXiUtilisateur& Table;
  IPtr<IServiceUtilisateur> Service;

  // Number 0 means no user, so it is ruled out before the comparison and cannot match a supervisor
  // or guest number that would itself be 0.
  bool EstProtege(uint32_t numero) const {
    return numero != 0 && (numero == Table.NumeroSuperviseur() || numero == Table.NumeroInvite());
  }
  // Some user holds that CAS identifier.
  bool CasPris(const QString& cas) const {
    // The search takes a model record in which just the key field is filled. The answer is also
    // true when the holder is the user being updated, so callers first make sure the wanted value
    // differs from the stored one.
    TypeUtilisateur modele;
    modele.IdentifiantCAS = cas;
    return Table.IndexIdentifiantCAS()->ChercherNumero(&modele) != 0;
  }
};

// An undeclared field, a field without a value and an empty text all give "". The callers treat ""
// as "nothing supplied", which is why an empty cell never erases stored data.
QString TImportUtilisateurs::Valeur(const TChampImportString* champ) {
  return champ && champ->ValeurEstRenseignee() ? champ->Val() : QString();
}

void TImportUtilisateurs::DeclarerChamps() {
  // Keeps a raw pointer to the field before its ownership moves on to the field tree. The members
  // therefore own nothing and are valid only as long as that tree.
  auto prendre = [](std::unique_ptr<TChampImportString> champ, TChampImportString*& membre) {
    membre = champ.get();
    return champ;
  };
  // Login and name are both required inside their group, but the group itself is optional beside
  // the CAS identifier; only the outer choice is required. ValiderTuple tests the same either-or
  // again on the values of the line.
  std::vector<std::unique_ptr<TChampImportExport>> idEtNom;
  idEtNom.push_back(prendre(ChampTexteUtilisateur("Login", true), FLogin));
  idEtNom.push_back(prendre(ChampTexteUtilisateur("Nom", true), FNom));
  std::vector<std::unique_ptr<TChampImportExport>> casOuNom;
  casOuNom.push_back(prendre(ChampTexteUtilisateur("CAS", false), FIdCAS));
  casOuNom.push_back(std::make_unique<TChampImportExport>("IDetNOM", std::move(idEtNom), false));
  AjouterChamp(std::make_unique<TChampImportExport>("CASouNOM", std::move(casOuNom), true));
  AjouterChamp(prendre(ChampTexteUtilisateur("IDLDAP", false), FIdentLDAP));
  AjouterChamp(prendre(ChampTexteUtilisateur("Civ", false), FCiv));
  AjouterChamp(prendre(ChampTexteUtilisateur("Prenom", false), FPreNom));
  AjouterChamp(prendre(ChampTexteUtilisateur("NewCAS", false), FNewCAS));
  AjouterChamp(prendre(ChampTexteUtilisateur("Pwd", false), FPwd));
  AjouterChamp(prendre(ChampTexteUtilisateur("Mail", false), FEmail));
  auto fixe = std::make_unique<TChampImportTelephone>("Fixe", false);
  FFixe = fixe.get();
  AjouterChamp(std::move(fixe));
  auto portable = std::make_unique<TChampImportTelephone>("Port", false);
  FPort = portable.get();
  AjouterChamp(std::move(portable));
}

void TImportUtilisateurs::InitialiserImport(TCorrespondanceImport& correspondance) {
  TImportAvecRapport::InitialiserImport(correspondance);
  // Each entity takes four texts: creation of one, creation of several, modification of one,
  // modification of several. The CAS entity fills these slots with error messages, so a conflict
  // is reported by counting a "creation" or "modification" of that entity.
  InitialiserTexteRapport({{EntiteUtilisateurs, &SupImportUtilisateurs_RS_ImportCreationUnUtilisateur,
                            &SupImportUtilisateurs_RS_ImportCreationPlusieursUtilisateurs,
                            &SupImportUtilisateurs_RS_ImportModificationUnUtilisateur,
                            &SupImportUtilisateurs_RS_ImportModificationPlusieursUtilisateurs},
                           {EntiteIdCAS, &SupImportUtilisateurs_RS_ErreurCreationUnUtilisateur,
                            &SupImportUtilisateurs_RS_ErreurCreationPlusieursUtilisateurs,
                            &SupImportUtilisateurs_RS_ErreurModificationUnUtilisateur,
                            &SupImportUtilisateurs_RS_ErreurModificationPlusieursUtilisateurs}});
}

// The returned handler captures this object, so it must not be called after the import is
// destroyed. The code is passed on unchanged once counted.
TypeHandlerImportExport TImportUtilisateurs::HandlerComptage(TypeHandlerImportExport suivant) {
  return [this, suivant = std::move(suivant)](TypeCodeValidationImportExport code, TObjetImportExport* emetteur,
                                              EExceptionImportExport* e, int32_t numero,
                                              const TStringDynArray& champs) {
    using namespace CodeValidationImportExport;
    if (code == ValeursObligatoiresManquantes || code == TupleRefuse) SetNbLigneIgnoree(NbLigneIgnoree() + 1);
    else if (code == LectureTupleImpossible) SetNbLignesErreurs(NbLignesErreurs() + 1);
    if (suivant) suivant(code, emetteur, e, numero, champs);
  };
}

bool TImportUtilisateurs::ValiderTuple(int32_t, TCorrespondanceImport& correspondance,
                                       const TypeHandlerImportExport&) {
  using enum TypeSolutionErreurImportation;
  // Both lengths are checked before the simulation exit below, so a preview reports the same
  // oversized values that a real run refuses. Spaces around the login do not count: 34 characters
  // including two trailing spaces measure 32 and pass. Spaces in the password do count.
  const QString login = Valeur(FLogin);
  const QString motDePasse = Valeur(FPwd);
  // Longer texts cannot be stored: the line is refused rather than cut.
  if (login.trimmed().size() > TypeLoginCrypte::LongueurMax) {
    if (EnSimulation())
      throw EExceptionImportStatut(SEI_PasDeSolution, login, ChargerChaine(SupImportUtilisateurs_RS_LoginTropLong),
                                   {login, TypeLoginCrypte::LongueurMax});
    return false;
  }
  if (motDePasse.size() > TypeMotDePasseCrypte::LongueurMax) {
    // Unlike the login case, the exception receives an empty text instead of the value, so the
    // password is not carried into the message.
    if (EnSimulation())
      throw EExceptionImportStatut(SEI_PasDeSolution, QString(),
                                   ChargerChaine(SupImportUtilisateurs_RS_MotDePasseTropLong),
                                   {TypeMotDePasseCrypte::LongueurMax});
    return false;
  }
  // Leaving here keeps a simulation from opening a lot or reaching the user base.
  if (EnSimulation()) return true;

  // A name without a login, or a login without a name, does not identify a user here; the CAS
  // identifier alone does. Each field must be both mapped and filled on this line.
  const bool parNomEtLogin = correspondance.ConcerneChamp(FNom) && correspondance.ConcerneChamp(FLogin) &&
                             FNom->ValeurEstRenseignee() && FLogin->ValeurEstRenseignee();
  const bool parCAS = correspondance.ConcerneChamp(FIdCAS) && FIdCAS->ValeurEstRenseignee();
  if (!parNomEtLogin && !parCAS) return false;

  // A full lot is made durable before the next line; a failed commit ends the run.
  if (FLot && FLignesLot >= FLignesParLot) ValiderLot();
  // The commit above stays outside this block on purpose: inside it, a failed commit would be
  // counted as one bad line and the run would continue.
  try {
    IPtr<IGestionBaseUtilisateurs> gestion = GetGestionBaseUtilisateurs();
    TBaseXiUtilisateurs* base = gestion ? gestion->GetBaseXi() : nullptr;
    if (!base || !base->ListeProxies()) throw Exception(ChargerChaine(SupImportUtilisateurs_RS_BaseAbsente));
    // The transaction opens on the first line that needs it, so a run whose lines are all refused
    // earlier opens none.
    if (!FLot) {
      FLot = base->DebuterTransaction(false);
      FLignesLot = 0;
    }
    // Counted before the search, so lines that are then refused or fail also use up a place. With
    // lots of 500, the 501st line to get here first commits the previous 500, then opens a new lot
    // and brings the count to 1.
    ++FLignesLot;
    TAccesBase acces{base->Utilisateurs(), GetServiceUtilisateur(*base->ListeProxies())};
    bool cree = false;
    const uint32_t numero = RechercherOuCreerUtilisateur(acces, Valeur(FNom), login, cree);
    if (numero == 0) return false;
    // Counted before the update, so a user just created appears in the report even if the update
    // then throws and the line is also counted in error.
    if (cree) AjouterCreationEntite(EntiteUtilisateurs, true);
    bool modifie = false, erreurCAS = false;
    MettreAJourUtilisateur(acces, numero, modifie, erreurCAS);
    // A new user whose other data are then filled in counts as a creation only, and an existing
    // user whose data already match is not counted at all.
    if (!cree && modifie) AjouterModificationEntite(EntiteUtilisateurs, true);
    // A CAS conflict does not refuse the line: the user's other data have been handled and only
    // the identifier is reported.
    if (erreurCAS) {
      if (cree) AjouterCreationEntite(EntiteIdCAS, false);
      else AjouterModificationEntite(EntiteIdCAS, false);
    }
  } catch (const Exception&) {
    // The line is in error; the lines before it stay written, the run goes on.
    SetNbLignesErreurs(NbLignesErreurs() + 1);
  }
  // Also reached after a caught exception: the line is already counted in error, and returning
  // false would have it treated as refused as well.
  return true;
}

void TImportUtilisateurs::ValiderLot() {
  // The lot leaves the member before the commit. If Commit throws, the later call from
  // TerminerImport finds no lot and does not try to commit it again.
  IPtr<ITransactionBase> lot = std::move(FLot);
  FLignesLot = 0;
  if (lot) lot->Commit();
}

// Commits the remainder that never filled a lot: with 1200 lines counted in lots of 500,
// ValiderTuple commits twice and the last 200 are left for this call.
void TImportUtilisateurs::ValiderEtTransfererImport(TCorrespondanceImport&, const TypeHandlerImportExport&) {
  ValiderLot();
}

// After a normal end the lot may already be committed, in which case ValiderLot does nothing.
void TImportUtilisateurs::TerminerImport() {
  TImportAvecRapport::TerminerImport();
  // The lines validated before an exception stay written.
  ValiderLot();
}

// Tries the CAS identifier, the name, then the login, and creates a user only when all three find
// nobody. A CAS match that is protected or whose name disagrees is merely dropped and the search
// goes on, whereas a protected user found by name or login refuses the line. For example, if the
// CAS identifier belongs to "Durand" but the line says "Martin", the search continues with
// "Martin".
uint32_t TImportUtilisateurs::RechercherOuCreerUtilisateur(TAccesBase& acces, const QString& nom,
                                                           const QString& login, bool& cree) {
  cree = false;
  const QString prenom = Valeur(FPreNom);
  TypeUtilisateur trouve;
  // 1. By CAS identifier, when the name (and first name) agree.
  if (const QString cas = Valeur(FIdCAS); !cas.isEmpty()) {
    TypeUtilisateur modele;
    modele.IdentifiantCAS = cas;
    const uint32_t numero = acces.Table.IndexIdentifiantCAS()->ChercherEtLire(&modele, &trouve);
    bool tient = numero != 0 && !acces.EstProtege(numero);
    if (tient && !nom.isEmpty())
      tient = MemeTexteMajuscules(trouve.Nom, nom) && (prenom.isEmpty() || MemeTexteMajuscules(trouve.Prenom, prenom));
    if (tient) return numero;
  }
  // 2. By name: with the first name the one user; without it the one user of
  // that name (several homonyms: the line is refused).
  if (!nom.isEmpty()) {
    TypeUtilisateur modele;
    modele.Nom = nom;
    modele.Prenom = prenom;
    TIndexComparaison_* index = acces.Table.IndexNomPrenom();
    uint32_t numero = 0;
    if (!prenom.isEmpty()) {
      // The 2 compares both name and first name; the 1 below compares the name alone. If only
      // "Martin Anne" exists, a line for "Martin Paul" finds nobody here and moves on to the
      // login.
      numero = index->ChercherNumero(&modele, 2);
    } else {
      int32_t premierRang = 0;
      // Two or more matches refuse the line at once, without trying the login; exactly one is
      // taken through its rank in the index; none leads on to the login search.
      const int32_t nombre = index->CompterCorrespondants(&modele, 1, premierRang);
      if (nombre > 1) return 0;
      if (nombre == 1) numero = index->GetNumero(premierRang);
    }
    if (numero != 0) return acces.EstProtege(numero) ? 0 : numero;
  }
  // 3. By login.
  TypeLoginCrypte loginCrypte;
  if (!login.isEmpty()) {
    loginCrypte.SetValeur(login);
    const uint32_t numero = acces.Table.RechercherParLogin(loginCrypte);
    if (numero != 0) return acces.EstProtege(numero) ? 0 : numero;
  }
  // 4. Creation.
  if (nom.isEmpty() || login.isEmpty()) return 0;
  uint32_t numero = 0;
  acces.Service->Creer(QString(), nom, prenom, loginCrypte, TypeGenreUtilisateur::GU_Standard, numero);
  if (numero == 0) return 0;
  cree = true;
  // The user exists by now, so a refusal of this setting is ignored; letting it out would skip the
  // update of the line's other data.
  try {
    acces.Service->ModifierAdminPotentiel(numero, false);
  } catch (const Exception&) {
  }
  return numero;
}

// Writes only values that are supplied and differ from the record as read once at the start. The
// name and login of an existing user are never changed here; they serve only to find or create the
// user.
void TImportUtilisateurs::MettreAJourUtilisateur(TAccesBase& acces, uint32_t numero, bool& modifie,
                                                 bool& erreurCAS) {
  modifie = false;
  erreurCAS = false;
  const TypeUtilisateur stocke = acces.Table.Lire(numero);
  IServiceUtilisateur& service = *acces.Service;
  // The flag is set after the write, so a write that throws is not reported as a change. Such an
  // exception is not caught here: it leaves the method, and the fields that follow are not written
  // for this line.
  const auto changer = [&](const TChampImportString* champ, const QString& valeurStockee, auto&& ecrire) {
    const QString valeur = Valeur(champ);
    if (valeur.isEmpty() || valeur == valeurStockee) return;
    ecrire(valeur);
    modifie = true;
  };
  changer(FCiv, stocke.Civilite, [&](const QString& v) { service.ModifierCivilite(numero, v); });
  changer(FPreNom, stocke.Prenom, [&](const QString& v) { service.ModifierPrenom(numero, v); });
  // The CAS identifier has its own catch, so that a failure here still lets the LDAP identifier,
  // password, mail and telephones be processed.
  try {
    const QString nouveau = Valeur(FNewCAS);
    const QString cas = Valeur(FIdCAS);
    // A new identifier replaces the stored one, while the plain CAS column can only fill an empty
    // one. With "A1" stored, NewCAS "B7" changes it to "B7", but CAS "B7" without NewCAS leaves
    // "A1" in place.
    if (!nouveau.isEmpty() && nouveau != stocke.IdentifiantCAS) {
      if (acces.CasPris(nouveau)) {
        erreurCAS = true;
      } else {
        if (!stocke.IdentifiantCAS.isEmpty()) service.ModifierIdentifiantCAS(numero, QString());
        service.ModifierIdentifiantCAS(numero, nouveau);
        modifie = true;
      }
    } else if (!cas.isEmpty() && stocke.IdentifiantCAS.isEmpty()) {
      if (acces.CasPris(cas)) {
        erreurCAS = true;
      } else {
        service.ModifierIdentifiantCAS(numero, cas);
        modifie = true;
      }
    }
  } catch (const Exception&) {
    erreurCAS = true;
  }
  changer(FIdentLDAP, stocke.IdentifiantLDAP, [&](const QString& v) { service.ModifierIdentifiantLDAP(numero, v); });
  if (const QString motDePasse = Valeur(FPwd); !motDePasse.isEmpty()) {
    // Stored upper-cased: compared the same way. The service decides who may
    // change a password; its refusal leaves the password and the line goes on.
    TypeMotDePasseCrypte crypte;
    crypte.SetValeur(motDePasse);
    // Typing "secret" when "SECRET" is stored counts as equal, so the service is not called and
    // the user is not marked as modified.
    if (crypte.GetValeur() != stocke.MotDePasse.GetValeur()) {
      try {
        service.ModifierMotDePasse(numero, crypte);
        modifie = true;
      } catch (const Exception&) {
      }
    }
  }
  changer(FEmail, stocke.Email, [&](const QString& v) { service.ModifierEmail(numero, v); });
  changer(FFixe, stocke.NumTelephoneFixe, [&](const QString& v) { service.ModifierTelephoneFixe(numero, v); });
  changer(FPort, stocke.NumTelephonePortable, [&](const QString& v) { service.ModifierTelephonePortable(numero, v); });
}

// The column keys repeat the field names given in DeclarerChamps, so the two lists must be kept in
// step. The grouping fields CASouNOM and IDetNOM have no column of their own.
void TViewImportBaseUtilisateurs::DeclarerTables() {
  DeclarerTable(QStringLiteral("Users"), ChargerChaine(SupImportBaseUtilisateurs_RS_LibTableUtilisateurs), QString(),
                TImportExport::Classe<TImportUtilisateurs>(),
                {{"IDLDAP", &SupImportUtilisateurs_RS_LibIdLDAP, 255},
                 {"Civ", &SupImportUtilisateurs_RS_LibCivUser, 255},
                 {"Nom", &SupImportUtilisateurs_RS_LibNomUser, 255},
                 {"Prenom", &SupImportUtilisateurs_RS_LibPrenomUser, 255},
                 {"CAS", &SupImportUtilisateurs_RS_LibIDCas, 80},
                 {"NewCAS", &SupImportUtilisateurs_RS_LibNewCas, 80},
                 {"Login", &SupImportUtilisateurs_RS_LibLogin, 255},
                 {"Pwd", &SupImportUtilisateurs_RS_LibPwd, 255},
                 {"Mail", &SupImportUtilisateurs_RS_LibMail, 255},
                 {"Fixe", &SupImportUtilisateurs_RS_LibTel, 20},
                 {"Port", &SupImportUtilisateurs_RS_LibMobile, 20}});
}

// When nothing was saved for the table, the mapping is emptied, so that one left from earlier use
// does not remain in effect.
void TViewImportBaseUtilisateurs::LireOptions(const TProprietes& proprietes, TCorrespondanceImport* correspondance) {
  if (!ViewTable() || !correspondance) return;
  if (const auto sousArbre = SousArbreTable(proprietes)) Table()->ChargerCorrespondance(*correspondance, *sousArbre);
  else correspondance->Vider();
}

void TViewImportBaseUtilisateurs::EcrireOptions(TProprietes& proprietes,
                                                const TCorrespondanceImport* correspondance) const {
  if (!ViewTable()) return;
  const auto sousArbre = SousArbreTableAjoute(proprietes);
  if (!correspondance) return;
  // Emptied before saving so that entries of an older mapping do not survive beside the new ones.
  // Without a mapping the method has already returned, and the subtree keeps what it held.
  sousArbre->Vider();
  correspondance->Sauvegarder(*sousArbre);
}
