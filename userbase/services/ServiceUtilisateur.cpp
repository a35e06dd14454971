/*
 * Creates, edits and deletes user records and describes the service for remote calls. Single-field
 * edits go through ModifierChamp, which checks the caller, changes a copy of the record, writes it
 * and queues the announcement. Methods with stricter rules refuse either before that call or
 * inside the change they pass to it. Deletion takes the user's assignments along in one
 * transaction. An online account is first created through IServicePalvex, then linked to the user
 * by its number.
 */
#include "userbase/services/ServiceUtilisateur.h"

#include "foundation/noyau/ChainesRessource.h"
#include "serialisation/invocation/AppelService.h"
#include "userbase/fichier/NetTablesBaseUtilisateurs.h"
#include "userbase/gestion/GestionUtilisateurConnecte.h"
#include "userbase/notification/GlobalesNotificationBaseUtilisateurs.h"
#include "userbase/services/AnnoncesDifferees.h"
#include "userbase/services/ServiceAffectationUtilisateur.h"
#include "userbase/services/ServicePalvex.h"

// Raised by Creer for a genre other than GU_Standard that a user already has.
RESOURCESTRING(ServiceUtilisateur_RS_GenreUnique, "Un utilisateur de ce genre \"unique\" existe déjà !!");
RESOURCESTRING(ServiceUtilisateur_RS_NomVide, "Un utilisateur doit avoir un nom !!");
RESOURCESTRING(ServiceUtilisateur_RS_LoginVide, "Un utilisateur ne peut pas avoir un login vide !!");
RESOURCESTRING(ServiceUtilisateur_RS_MotDePasseRefuse, "Autorisation de modification du mot de passe refusée");
RESOURCESTRING(ServiceUtilisateur_RS_CASAutreUtilisateur,
               "Modification de l'identifiant CAS interdite car déjà affecté à un autre utilisateur");
// Raised when a different value is already there; it has to be cleared with an empty one before a
// new one is accepted.
RESOURCESTRING(ServiceUtilisateur_RS_CASDejaRenseigne,
               "Modification de l'identifiant CAS interdite car une valeur est déjà renseignée");
RESOURCESTRING(ServiceUtilisateur_RS_ArticleInitial, "Le login et le genre de cet utilisateur ne peuvent pas changer");

const TTypeInfo* IServiceUtilisateur::InfoType() {
  using I = IServiceUtilisateur;
  constexpr auto sc = TConventionAppel::ccStdCall;
  // Built once, on the first call, so the pointer returned stays valid afterwards. The names are
  // matched by the strings in NumerosServiceUtilisateur: a new or renamed method that takes a user
  // number needs its line there too.
  static const TTypeInfo info =
      TDeclarationInterface<I>(QStringLiteral("IServiceUtilisateur"))
          .Methode<&I::Creer>("Creer", sc,
                              {{"aCivilite", pfConst},
                               {"aNom", pfConst},
                               {"aPrenom", pfConst},
                               {"aLogin", pfConst},
                               {"aGenre", 0},
                               {"aNumeroCree", pfOut}})
          .Methode<&I::ModifierCivilite>("ModifierCivilite", sc, {{"aNumeroUtilisateur", 0}, {"aCivilite", pfConst}})
          .Methode<&I::ModifierNom>("ModifierNom", sc, {{"aNumeroUtilisateur", 0}, {"aNom", pfConst}})
          .Methode<&I::ModifierPrenom>("ModifierPrenom", sc, {{"aNumeroUtilisateur", 0}, {"aPrenom", pfConst}})
          .Methode<&I::ModifierLogin>("ModifierLogin", sc, {{"aNumeroUtilisateur", 0}, {"aLogin", pfConst}})
          .Methode<&I::ModifierMotDePasse>("ModifierMotDePasse", sc,
                                           {{"aNumeroUtilisateur", 0}, {"aMotDePasse", pfConst}})
          .Methode<&I::ModifierAdminPotentiel>("ModifierAdminPotentiel", sc,
                                               {{"aNumeroUtilisateur", 0}, {"aAdminPotentiel", 0}})
          .Methode<&I::ModifierMDPModifiable>("ModifierMDPModifiable", sc,
                                              {{"aNumeroUtilisateur", 0}, {"aMDPModifiable", 0}})
          .Methode<&I::ModifierEmail>("ModifierEmail", sc, {{"aNumeroUtilisateur", 0}, {"AEmail", pfConst}})
          .Methode<&I::ModifierTelephonePortable>("ModifierTelephonePortable", sc,
                                                  {{"aNumeroUtilisateur", 0}, {"aTelPortable", pfConst}})
          .Methode<&I::ModifierTelephoneFixe>("ModifierTelephoneFixe", sc,
                                              {{"aNumeroUtilisateur", 0}, {"aTelFixe", pfConst}})
          .Methode<&I::ModifierIdentifiantLDAP>("ModifierIdentifiantLDAP", sc,
                                                {{"aNumeroUtilisateur", 0}, {"AIdentifiantLDAP", pfConst}})
          .Methode<&I::ModifierIdentifiantCAS>("ModifierIdentifiantCAS", sc,
                                               {{"aNumeroUtilisateur", 0}, {"aIdentifiantCAS", pfConst}})
          .Methode<&I::EffacerIdentifiantCASTableau>("EffacerIdentifiantCASTableau", sc,
                                                     {{"aTableau", pfConst | pfArray}})
          .Methode<&I::Supprimer>("Supprimer", sc, {{"aNumeroUtilisateur", 0}})
          .Methode<&I::CreerPalvexUtilisateur>(
              "CreerPalvexUtilisateur", sc, {{"aNumeroUtilisateur", 0}, {"aEmail", pfConst}, {"aMotDePasse", pfConst}})
          .Terminer();
  return &info;
}

namespace {

// Caller side of the interface: each override forwards its arguments to AppelDistant in signature
// order. The rules on names, logins, passwords and CAS identifiers are applied by
// TServiceUtilisateur, not here.
class TAppelantServiceUtilisateur : public TAppelantService<IServiceUtilisateur> {
 public:
  using I = IServiceUtilisateur;
  using TAppelantService::TAppelantService;
  void Creer(const QString& c, const QString& n, const QString& p, const TypeLoginCrypte& l, TypeGenreUtilisateur g,
             uint32_t& cree) override {
    AppelDistant<&I::Creer>(c, n, p, l, g, cree);
  }
  void ModifierCivilite(uint32_t u, const QString& v) override { AppelDistant<&I::ModifierCivilite>(u, v); }
  void ModifierNom(uint32_t u, const QString& v) override { AppelDistant<&I::ModifierNom>(u, v); }
  void ModifierPrenom(uint32_t u, const QString& v) override { AppelDistant<&I::ModifierPrenom>(u, v); }
  void ModifierLogin(uint32_t u, const TypeLoginCrypte& v) override { AppelDistant<&I::ModifierLogin>(u, v); }
  void ModifierMotDePasse(uint32_t u, const TypeMotDePasseCrypte& v) override {
    AppelDistant<&I::ModifierMotDePasse>(u, v);
  }
  void ModifierAdminPotentiel(uint32_t u, bool v) override { AppelDistant<&I::ModifierAdminPotentiel>(u, v); }
  void ModifierMDPModifiable(uint32_t u, bool v) override { AppelDistant<&I::ModifierMDPModifiable>(u, v); }
  void ModifierEmail(uint32_t u, const QString& v) override { AppelDistant<&I::ModifierEmail>(u, v); }
  void ModifierTelephonePortable(uint32_t u, const QString& v) override {
    AppelDistant<&I::ModifierTelephonePortable>(u, v);
  }
  void ModifierTelephoneFixe(uint32_t u, const QString& v) override { AppelDistant<&I::ModifierTelephoneFixe>(u, v); }
  void ModifierIdentifiantLDAP(uint32_t u, const QString& v) override {
    AppelDistant<&I::ModifierIdentifiantLDAP>(u, v);
  }
  void ModifierIdentifiantCAS(uint32_t u, const QString& v) override { AppelDistant<&I::ModifierIdentifiantCAS>(u, v); }
  void EffacerIdentifiantCASTableau(const TTableauOuvert<uint32_t>& t) override {
    AppelDistant<&I::EffacerIdentifiantCASTableau>(t);
  }
  void Supprimer(uint32_t u) override { AppelDistant<&I::Supprimer>(u); }
  void CreerPalvexUtilisateur(uint32_t u, const QString& e, const QString& m) override {
    AppelDistant<&I::CreerPalvexUtilisateur>(u, e, m);
  }
};

// Picks out the two genres whose login is fixed. ModifierLogin relies on it, and the interface has
// no method that changes the genre of an existing user.
bool EstArticleInitialServiceUtilisateur(const TypeUtilisateur& u) {
  return u.GenreUtilisateur == TypeGenreUtilisateur::GU_SuperUtilisateur ||
         u.GenreUtilisateur == TypeGenreUtilisateur::GU_Invite;
}

// The parameters that carry article numbers (identities on the wire).
constexpr TNumeroDeclare NumerosServiceUtilisateur[] = {
    {"Creer", "aNumeroCree", NetTablesBaseUtilisateurs::Utilisateur},
    {"ModifierCivilite", "aNumeroUtilisateur", NetTablesBaseUtilisateurs::Utilisateur},
    {"ModifierNom", "aNumeroUtilisateur", NetTablesBaseUtilisateurs::Utilisateur},
    {"ModifierPrenom", "aNumeroUtilisateur", NetTablesBaseUtilisateurs::Utilisateur},
    {"ModifierLogin", "aNumeroUtilisateur", NetTablesBaseUtilisateurs::Utilisateur},
    {"ModifierMotDePasse", "aNumeroUtilisateur", NetTablesBaseUtilisateurs::Utilisateur},
    {"ModifierAdminPotentiel", "aNumeroUtilisateur", NetTablesBaseUtilisateurs::Utilisateur},
    {"ModifierMDPModifiable", "aNumeroUtilisateur", NetTablesBaseUtilisateurs::Utilisateur},
    {"ModifierEmail", "aNumeroUtilisateur", NetTablesBaseUtilisateurs::Utilisateur},
    {"ModifierTelephonePortable", "aNumeroUtilisateur", NetTablesBaseUtilisateurs::Utilisateur},
    {"ModifierTelephoneFixe", "aNumeroUtilisateur", NetTablesBaseUtilisateurs::Utilisateur},
    {"ModifierIdentifiantLDAP", "aNumeroUtilisateur", NetTablesBaseUtilisateurs::Utilisateur},
    {"ModifierIdentifiantCAS", "aNumeroUtilisateur", NetTablesBaseUtilisateurs::Utilisateur},
    {"EffacerIdentifiantCASTableau", "aTableau.Elements", NetTablesBaseUtilisateurs::Utilisateur},
    {"Supprimer", "aNumeroUtilisateur", NetTablesBaseUtilisateurs::Utilisateur},
    {"CreerPalvexUtilisateur", "aNumeroUtilisateur", NetTablesBaseUtilisateurs::Utilisateur},
};

}  // namespace

// Shares its number table with DeclarerProxy, so both ends treat the same parameters as user
// numbers. For EffacerIdentifiantCASTableau the table names the elements of the array, not the
// array itself.
void EnregistrerAppelantServiceUtilisateur() {
  EnregistrerAppelantAvecNumeros<IServiceUtilisateur, TAppelantServiceUtilisateur, NumerosServiceUtilisateur>();
}

void TServiceUtilisateur::DeclarerProxy() {
  DeclarerProxyAvecNumeros(IServiceUtilisateur::IID, IServiceUtilisateur::InfoType(), NumerosServiceUtilisateur,
                           MasqueServicesBaseUtilisateurs);
}

// Takes the article number and turns it into the identity at once, because the lambda runs only
// after the commit. The record must therefore still exist when this is called, which is why
// Supprimer queues its own notice.
void TServiceUtilisateur::Annoncer(TypeGenreModif genre, uint32_t numero) {
  TXiUtilisateur* table = &BaseUTI().Utilisateurs();
  const uint32_t ident = table->IdentParNumero(numero);
  AnnoncerApresCommit(BaseUTI(), [table, genre, ident] { NotifierChangementUtilisateurs(table, genre, ident); });
}

// Read, change, write and announce for one user. The change works on a copy, so a changer that
// throws leaves the stored record untouched and nothing is announced. The caller is checked for
// the given kind of change before the record is read; calls that give no kind use the declared
// default.
template <class F>
void TServiceUtilisateur::ModifierChamp(uint32_t numero, F&& changer, TypeChangementAppelant changement) {
  VerifierAppelant(changement, numero);
  TXiUtilisateur& table = BaseUTI().Utilisateurs();
  TypeUtilisateur u = table.Lire(numero);
  changer(u);
  table.ModifierVerifie(numero, u);
  Annoncer(TypeGenreModif::GM_Modification, numero);
}

void TServiceUtilisateur::Creer(const QString& aCivilite, const QString& aNom, const QString& aPrenom,
                                const TypeLoginCrypte& aLogin, TypeGenreUtilisateur aGenre, uint32_t& aNumeroCree) {
  VerifierAppelant();
  aNumeroCree = 0;
  TXiUtilisateur& table = BaseUTI().Utilisateurs();
  // Genres other than GU_Standard allow one user each. The model record carries only the genre,
  // which is the key looked up, and a non-zero number means that such a user exists.
  if (aGenre != TypeGenreUtilisateur::GU_Standard) {
    TypeUtilisateur modele;
    modele.GenreUtilisateur = aGenre;
    if (table.IndexGenre()->ChercherNumero(&modele)) throw Exception(ChargerChaine(ServiceUtilisateur_RS_GenreUnique));
  }
  if (aNom.isEmpty()) throw Exception(ChargerChaine(ServiceUtilisateur_RS_NomVide));
  // The login is taken out of its wrapper once, for both the empty test and the comparison below;
  // the record stores aLogin as received.
  const QString login = aLogin.GetValeur();
  if (login.isEmpty()) throw Exception(ChargerChaine(ServiceUtilisateur_RS_LoginVide));
  TypeUtilisateur u = table.NouvelEnregistrement();
  u.Civilite = aCivilite;
  u.Nom = aNom;
  u.Prenom = aPrenom;
  u.LoginUtilisateur = aLogin;
  u.GenreUtilisateur = aGenre;
  // The comparison is exact: "SPR" turns the flag on, while "spr" keeps the value given by
  // NouvelEnregistrement.
  if (login == QLatin1String("SPR")) u.MDPModifiable = true;
  aNumeroCree = table.Creer(u);
  if (table.EnregistrementDe(aNumeroCree)) Annoncer(TypeGenreModif::GM_Creation, aNumeroCree);
}

void TServiceUtilisateur::ModifierCivilite(uint32_t n, const QString& v) {
  ModifierChamp(n, [&](TypeUtilisateur& u) { u.Civilite = v; });
}

void TServiceUtilisateur::ModifierNom(uint32_t n, const QString& v) {
  // Tested before ModifierChamp, so an empty name is refused without reading the record.
  if (v.isEmpty()) throw Exception(ChargerChaine(ServiceUtilisateur_RS_NomVide));
  ModifierChamp(n, [&](TypeUtilisateur& u) { u.Nom = v; });
}

void TServiceUtilisateur::ModifierPrenom(uint32_t n, const QString& v) {
  ModifierChamp(n, [&](TypeUtilisateur& u) { u.Prenom = v; });
}

// An empty login is refused for every user. The rule for fixed logins sits inside the change
// because it needs the genre and login of the record just read.
void TServiceUtilisateur::ModifierLogin(uint32_t n, const TypeLoginCrypte& v) {
  if (v.GetValeur().isEmpty()) throw Exception(ChargerChaine(ServiceUtilisateur_RS_LoginVide));
  ModifierChamp(n, [&](TypeUtilisateur& u) {
    // Sending the login such a user already has is accepted, and the record is then written and
    // announced like another edit. Only a different value is refused.
    if (EstArticleInitialServiceUtilisateur(u) && !u.LoginUtilisateur.MemeValeurQue(v))
      throw Exception(ChargerChaine(ServiceUtilisateur_RS_ArticleInitial));
    u.LoginUtilisateur = v;
  });
}

// Accepts a super user, or the user concerned when the record lets the password be changed. With
// nobody connected, both tests are false and the change is refused.
void TServiceUtilisateur::ModifierMotDePasse(uint32_t n, const TypeMotDePasseCrypte& v) {
  TXiUtilisateur& table = BaseUTI().Utilisateurs();
  const TypeUtilisateur& u = table.Ref(n);
  // Checked here as well as in ModifierChamp, so that a caller refused by this check is stopped
  // before the rights below are worked out.
  VerifierAppelant(TypeChangementAppelant::MotDePasse, n);
  const IPtr<IGestionUtilisateurConnecte> connecte = UtilisateurConnecte();
  const bool super = connecte && connecte->EstSuperUtilisateur();
  // Compares the identity of the connected user with the one in the record, not with n, which is
  // an article number. For a record with identity 12, a connected user of genre 0 and identity 12
  // is the same person; identity 13 is not.
  const bool soiMeme =
      connecte && connecte->GetGenreUtilisateur() == 0 && connecte->GetIdentUtilisateur() == u.Ident;
  // With MDPModifiable false even the user concerned is refused, and only a super user passes.
  if (!super && !(soiMeme && u.MDPModifiable)) throw Exception(ChargerChaine(ServiceUtilisateur_RS_MotDePasseRefuse));
  // The kind of change has to be passed again, otherwise ModifierChamp would check the caller
  // under its default kind.
  ModifierChamp(n, [&](TypeUtilisateur& m) { m.MotDePasse = v; }, TypeChangementAppelant::MotDePasse);
}

void TServiceUtilisateur::ModifierAdminPotentiel(uint32_t n, bool v) {
  ModifierChamp(n, [&](TypeUtilisateur& u) { u.AdminPotentiel = v; });
}

void TServiceUtilisateur::ModifierMDPModifiable(uint32_t n, bool v) {
  ModifierChamp(n, [&](TypeUtilisateur& u) { u.MDPModifiable = v; });
}

void TServiceUtilisateur::ModifierEmail(uint32_t n, const QString& v) {
  ModifierChamp(n, [&](TypeUtilisateur& u) { u.Email = v; });
}

void TServiceUtilisateur::ModifierTelephonePortable(uint32_t n, const QString& v) {
  ModifierChamp(n, [&](TypeUtilisateur& u) { u.NumTelephonePortable = v; });
}

void TServiceUtilisateur::ModifierTelephoneFixe(uint32_t n, const QString& v) {
  ModifierChamp(n, [&](TypeUtilisateur& u) { u.NumTelephoneFixe = v; });
}

void TServiceUtilisateur::ModifierIdentifiantLDAP(uint32_t n, const QString& v) {
  ModifierChamp(n, [&](TypeUtilisateur& u) { u.IdentifiantLDAP = v; });
}

// An empty value skips both refusals and clears the identifier. If user 5 holds "x", then "x" for
// user 7 is refused as taken, "y" for user 5 is refused as already filled, and "x" for user 5 is
// written again.
void TServiceUtilisateur::ModifierIdentifiantCAS(uint32_t n, const QString& v) {
  TXiUtilisateur& table = BaseUTI().Utilisateurs();
  const TypeUtilisateur actuel = table.Lire(n);
  if (!v.isEmpty()) {
    // The same user holding it already is no other user.
    TypeUtilisateur modele;
    modele.IdentifiantCAS = v;
    const uint32_t detenteur = table.IndexIdentifiantCAS()->ChercherNumero(&modele);
    // Zero means nobody holds the value; n itself is accepted, so sending the same value twice is
    // no error.
    if (detenteur && detenteur != n) throw Exception(ChargerChaine(ServiceUtilisateur_RS_CASAutreUtilisateur));
    if (!actuel.IdentifiantCAS.isEmpty() && actuel.IdentifiantCAS != v)
      throw Exception(ChargerChaine(ServiceUtilisateur_RS_CASDejaRenseigne));
  }
  ModifierChamp(n, [&](TypeUtilisateur& u) { u.IdentifiantCAS = v; });
}

// Clears as many identifiers as it can. Each element is written and announced separately, and no
// transaction is opened around the loop, so the ones already cleared do not depend on the later
// ones.
void TServiceUtilisateur::EffacerIdentifiantCASTableau(const TTableauOuvert<uint32_t>& aTableau) {
  // Stays outside the try: a refused caller gets the error here, instead of having it swallowed
  // once per element.
  VerifierAppelant();
  for (qsizetype i = 0; i < aTableau.Nombre(); ++i) {
    try {
      ModifierIdentifiantCAS(aTableau[i], QString());
    } catch (const Exception&) {}
  }
}

void TServiceUtilisateur::Supprimer(uint32_t n) {
  VerifierAppelant();
  TXiUtilisateur& table = BaseUTI().Utilisateurs();
  // Comes before the transaction, so a refusal has nothing to roll back.
  VerifierSuppressionAutorisee(table, n);
  IPtr<ITransactionBase> transaction = DebuterTransaction(false);
  try {
    IPtr<IServiceAffectationUtilisateur> service = ServiceDeLaListe<IServiceAffectationUtilisateur>(*Liste());
    // The assignments that refer to the user are removed first, through their own service, so both
    // deletions belong to the transaction opened above.
    for (uint32_t a : BaseUTI().Affectations().ListerAffectationsDeLUtilisateur(n)) service->Supprimer(a);
    // The identity has to be read before SupprimerVerifie, since the number no longer leads to a
    // record afterwards.
    const uint32_t ident = table.IdentParNumero(n);
    table.SupprimerVerifie(n);
    TXiUtilisateur* t = &table;
    AnnoncerApresCommit(BaseUTI(),
                        [t, ident] { NotifierChangementUtilisateurs(t, TypeGenreModif::GM_Suppression, ident); });
    // Still inside the try, so a failed commit also goes through Rollback before the exception is
    // passed on. A null transaction means neither is called here.
    if (transaction) transaction->Commit();
  } catch (...) {
    if (transaction) transaction->Rollback();
    throw;
  }
}

void TServiceUtilisateur::CreerPalvexUtilisateur(uint32_t n, const QString& aEmail, const QString& aMotDePasse) {
  // Checked before the account is requested, so a refused caller leaves no account record behind;
  // ModifierChamp checks again when it writes the link.
  VerifierAppelant();
  TXiUtilisateur& table = BaseUTI().Utilisateurs();
  // Reached before the account is created, so a user number that Ref rejects by throwing creates
  // none.
  table.Ref(n);
  uint32_t compte = 0;
  // Creer fills compte through its out parameter, and the link can only be written once that
  // number is known. If it throws, the user record keeps its former NumeroPalvex.
  ServiceDeLaListe<IServicePalvex>(*Liste())->Creer(aEmail, aMotDePasse, compte);
  ModifierChamp(n, [&](TypeUtilisateur& u) { u.NumeroPalvex = compte; });
}
