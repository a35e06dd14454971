/*
 * Holds the rules of the users list without touching a widget: who appears and in what order, what
 * a cell shows, who may change it and what an entry does to the user base. Construire sorts the
 * users into FAffichage; the other methods turn a list row into an Ident there, then into an
 * article number, and read the article afresh. An edit passes OuvrirEdition for rights and limits,
 * then ValiderEdition, which stores it; a creation gathers login and name over several calls until
 * the first name creates the user. FSuperviseurConnecte, set by DefinirConnecte, weighs in these
 * rights. Recuperer replaces the base file with the server stopped around it.
 */
#include "controller/utilisateurs/ListeUtilisateurs.h"

#include <QFileInfo>
#include <algorithm>

#include "foundation/noyau/ChainesRessource.h"
#include "foundation/noyau/DictionnaireExtensions.h"
#include "foundation/noyau/Exceptions.h"
#include "userbase/ecrans/WrappersBaseUtilisateurs.h"
#include "userbase/gestion/GestionBaseUtilisateurs.h"
#include "userbase/services/ServiceUtilisateur.h"
#include "userbase/services/ServicesBaseUtilisateurs.h"
#include "userbase/tables/BaseXiUtilisateurs.h"

RESOURCESTRING(EcrListeUtilisateurs_RS_Login, "Id. de connexion");
RESOURCESTRING(EcrListeUtilisateurs_RS_Nom, "Nom");
RESOURCESTRING(EcrListeUtilisateurs_RS_Prenom, "Prénom");
RESOURCESTRING(EcrListeUtilisateurs_RS_Civilite, "Civ.");
RESOURCESTRING(EcrListeUtilisateurs_RS_Admin, "Adm.");
RESOURCESTRING(EcrListeUtilisateurs_RS_HintAdmin,
               "Administrateurs : Désigner dans cette colonne les utilisateurs qui pourront devenir administrateurs "
               "de planning");
RESOURCESTRING(EcrListeUtilisateurs_RS_MotDePasse, "Mot de passe");
RESOURCESTRING(EcrListeUtilisateurs_RS_Verrou, "V");
RESOURCESTRING(EcrListeUtilisateurs_RS_HintVerrou,
               "Verrou : pour interdire la modification du mot de passe par l'utilisateur");
RESOURCESTRING(EcrListeUtilisateurs_RS_Email, "Email");
RESOURCESTRING(EcrListeUtilisateurs_RS_TelFixe, "Tél. Fixe");
RESOURCESTRING(EcrListeUtilisateurs_RS_TelPortable, "Tél. portable");
RESOURCESTRING(EcrListeUtilisateurs_RS_LDAP, "Ident. LDAP");
RESOURCESTRING(EcrListeUtilisateurs_RS_Creation, "Cliquez ici pour créer un utilisateur");
RESOURCESTRING(EcrListeUtilisateurs_RS_MotDePasseSPR, "Seul le SPR peut modifier les mots de passe.");
RESOURCESTRING(EcrListeUtilisateurs_RS_SuperviseurAdmin, "Le superviseur est toujours administrateur !");
RESOURCESTRING(EcrListeUtilisateurs_RS_AdminSPR,
               "Seul le SPR peut permettre à un utilisateur de devenir administrateur.");
RESOURCESTRING(EcrListeUtilisateurs_RS_DejaAdmin, "Cet utilisateur est déjà administrateur d'un planning.");
RESOURCESTRING(EcrListeUtilisateurs_RS_ModificationImpossible, "Modification impossible !");
RESOURCESTRING(EcrListeUtilisateurs_RS_SupprimerSPR, "Il est impossible de supprimer l'utilisateur SPR.");
RESOURCESTRING(EcrListeUtilisateurs_RS_SupprimerAffecte,
               "Impossible de supprimer un utilisateur affecté à un profil d'utilisation pour au moins un planning !");
RESOURCESTRING(EcrListeUtilisateurs_RS_QuestionSuppression, "Voulez-vous vraiment supprimer l'utilisateur");
RESOURCESTRING(EcrListeUtilisateurs_RS_FiltreRecuperation, "Fichier utilisateurs |*.Prs;*.Profils");
RESOURCESTRING(EcrListeUtilisateurs_RS_TitreRecuperation, "Récupération des utilisateurs ...");
RESOURCESTRING(EcrListeUtilisateurs_RS_QuestionRecuperation,
               "Tous les utilisateurs, profils et plannings déjà existants vont être remplacés par ceux définis dans "
               "le fichier %s.");
RESOURCESTRING(EcrListeUtilisateurs_RS_Desactivation, "Pour cela le contrôleur va être désactivé.");
RESOURCESTRING(EcrListeUtilisateurs_RS_Confirmation, "Confirmez-vous cette récupération ?");
RESOURCESTRING(EcrListeUtilisateurs_RS_ArretRefuse,
               "Le contrôleur n'a pas pu être désactivé : la récupération n'a pas eu lieu.");
RESOURCESTRING(EcrListeUtilisateurs_RS_BaseAbsente, "Base utilisateurs absente");

RESOURCESTRING(Chaines_KV_RS_ModifierLogin, "Impossible de modifier l'identifiant de connexion");
RESOURCESTRING(Chaines_KV_RS_ModifierNom, "Impossible de modifier le nom de l'utilisateur");
RESOURCESTRING(Chaines_KV_RS_ModifierPrenom, "Impossible de modifier le prénom de l'utilisateur");
RESOURCESTRING(Chaines_KV_RS_ModifierCivilite, "Impossible de modifier la civilité de l'utilisateur");
RESOURCESTRING(Chaines_KV_RS_ModifierMotDePasse, "Impossible de modifier le mot de passe de l'utilisateur");
RESOURCESTRING(Chaines_KV_RS_ModifierVerrou,
               "Impossible de modifier le verrouillage du mot de passe pour l'utilisateur");
RESOURCESTRING(Chaines_KV_RS_LoginExistant, "Identifiant déjà existant");
RESOURCESTRING(Chaines_KV_RS_UtilisateurExistant, "Cet utilisateur existe déjà");

namespace {

TMessageEcran MessageUtil(const TChaineRessource& texte) { return {ChargerChaine(texte), QString()}; }

// The typed login, encrypted; false when it cannot be.
bool LoginSaisi(const QString& texte, TypeLoginCrypte& login) {
  try {
    login.SetValeur(texte);
    return true;
  } catch (const Exception&) {
    return false;
  }
}

// The text of the supervisor's row's refusals: text + " '" + Nom + "' !".
TMessageEcran RefusSuperviseur(const TChaineRessource& texte, const QString& nom) {
  return {ChargerChaine(texte) + QStringLiteral(" '") + nom + QStringLiteral("' !"), QString()};
}

// Folds three cases into one False: no base, number 0 (a row without a user) and an article that
// cannot be read. After True the caller may rely on `base` and `u`.
bool LireUtilisateurUtil(TBaseXiUtilisateurs* base, uint32_t numero, TypeUtilisateur& u) {
  return base && numero && base->Utilisateurs().LireArticle(numero, u);
}

// Each encryption has its own bytes: only the clear text tells an empty password.
bool MotDePasseVide(const TypeMotDePasseCrypte& m) { return m.GetValeur().isEmpty(); }

// Trims blanks and control characters at both ends.
QString SansBlancsAuxBords(const QString& texte) {
  // "\t a@b \n" gives "a@b", and a text of blanks alone gives an empty one. The bound is code
  // 0x20, so a no-break space (0xA0) stays.
  int debut = 0;
  int fin = int(texte.size());
  while (debut < fin && texte[debut].unicode() <= 0x20) ++debut;
  while (fin > debut && texte[fin - 1].unicode() <= 0x20) --fin;
  return texte.mid(debut, fin - debut);
}

// An exception is turned into False here, as for the creation below, so nothing escapes into the
// list's edit handler.
bool ModifierEmailUtil(TBaseXiUtilisateurs* base, uint32_t numero, const QString& email) {
  try {
    if (!base || !base->ListeProxies()) return false;
    ServiceDeLaListe<IServiceUtilisateur>(*base->ListeProxies())->ModifierEmail(numero, email);
    return true;
  } catch (...) {
    return false;
  }
}

bool CreerUtilisateurUtil(TBaseXiUtilisateurs* base, const QString& nom, const QString& prenom,
                          const TypeLoginCrypte& login, uint32_t& numero) {
  numero = 0;
  try {
    if (!base || !base->ListeProxies()) return false;
    ServiceDeLaListe<IServiceUtilisateur>(*base->ListeProxies())
        ->Creer(QString(), nom, prenom, login, TypeGenreUtilisateur::GU_Standard, numero);
    // Returning without an exception is not enough: a creation counts once the service has given a
    // number.
    return numero != 0;
  } catch (...) {
    // The service may have written a number before it raised, so the caller gets 0 again.
    numero = 0;
    return false;
  }
}

}  // namespace

// Gives the users in login order with ranks from 1. Logins b (number 4), a (7) and a (2) come out
// as 2, 7, 4 with ranks 1, 2, 3. The clear login is read once per user and kept beside its rank,
// not fetched again at each comparison.
std::vector<TRangLogin> RangsParLogin(const TXiUtilisateur& table) {
  struct TLogin {
    QString Texte;
    TRangLogin Rang;
  };
  std::vector<TLogin> logins;
  for (uint32_t n : table.ListeNumerosArticles()) {
    TypeUtilisateur u;
    // An article that cannot be read is left out and takes no rank, so the ranks have no gap.
    if (table.LireArticle(n, u)) logins.push_back({u.LoginUtilisateur.GetValeur(), {n, u.Ident, 0}});
  }
  std::sort(logins.begin(), logins.end(), [](const TLogin& a, const TLogin& b) {
    // This comparison is case-sensitive and goes by character code, not by language: "Zoe" comes
    // before "anne". Equal logins fall back on the number, which keeps the order the same from one
    // refresh to the next.
    const int c = QString::compare(a.Texte, b.Texte);
    return c != 0 ? c < 0 : a.Rang.Numero < b.Rang.Numero;
  });
  std::vector<TRangLogin> rangs;
  rangs.reserve(logins.size());
  for (std::size_t i = 0; i < logins.size(); ++i) {
    logins[i].Rang.Rang = uint32_t(i + 1);
    rangs.push_back(logins[i].Rang);
  }
  return rangs;
}

// The position in this vector is the column number used by the switches below and by the screen,
// so a column inserted or moved here must be followed there. The quoted name is not that number:
// "07" stands at position 2. The vector is built at the first call, and the titles keep the texts
// loaded then.
const std::vector<TColonneUtilisateurs>& TListeUtilisateurs::Colonnes() {
  static const std::vector<TColonneUtilisateurs> colonnes = {
      {"00", ChargerChaine(EcrListeUtilisateurs_RS_Login), 100, QString()},
      {"01", ChargerChaine(EcrListeUtilisateurs_RS_Nom), 100, QString()},
      {"07", ChargerChaine(EcrListeUtilisateurs_RS_Prenom), 80, QString()},
      {"10", ChargerChaine(EcrListeUtilisateurs_RS_Civilite), 30, QString()},
      {"02", ChargerChaine(EcrListeUtilisateurs_RS_Admin), 32, ChargerChaine(EcrListeUtilisateurs_RS_HintAdmin)},
      {"03", ChargerChaine(EcrListeUtilisateurs_RS_MotDePasse), 80, QString()},
      {"04", ChargerChaine(EcrListeUtilisateurs_RS_Verrou), 20, ChargerChaine(EcrListeUtilisateurs_RS_HintVerrou)},
      {"05", ChargerChaine(EcrListeUtilisateurs_RS_Email), 100, QString()},
      {"08", ChargerChaine(EcrListeUtilisateurs_RS_TelFixe), 80, QString()},
      {"09", ChargerChaine(EcrListeUtilisateurs_RS_TelPortable), 80, QString()},
      {"06", ChargerChaine(EcrListeUtilisateurs_RS_LDAP), 100, QString()},
  };
  return colonnes;
}

QString TListeUtilisateurs::LibelleCreation() { return ChargerChaine(EcrListeUtilisateurs_RS_Creation); }

QStringList TListeUtilisateurs::LibellesVersions() {
  QStringList libelles;
  // Goes from 10, giving " 2012", down to 4, giving " 2006". The leading space is part of the text
  // and separates name and version in NomFichierPropose.
  for (int majeure = 10; majeure >= 4; --majeure) libelles << QStringLiteral(" %1").arg(2002 + majeure);
  return libelles;
}

QString TListeUtilisateurs::NomFichierPropose(const QString& dossier, const QString& version) {
  return dossier + QStringLiteral("/DudEruRA") + version + QStringLiteral(".Profils");
}

QString TListeUtilisateurs::FiltreRecuperation() { return ChargerChaine(EcrListeUtilisateurs_RS_FiltreRecuperation); }
QString TListeUtilisateurs::TitreRecuperation() { return ChargerChaine(EcrListeUtilisateurs_RS_TitreRecuperation); }

// Only the file's name goes into the question, not its folder. When the server is running, a
// sentence on its stop comes between the warning and the final question.
QString TListeUtilisateurs::QuestionRecuperation(const QString& fichier, bool enService) {
  QString question = ChargerChaine(EcrListeUtilisateurs_RS_QuestionRecuperation);
  question.replace(QStringLiteral("%s"), QFileInfo(fichier).fileName());
  if (enService) question += QStringLiteral("\r\n") + ChargerChaine(EcrListeUtilisateurs_RS_Desactivation);
  return question + QStringLiteral("\r\n") + ChargerChaine(EcrListeUtilisateurs_RS_Confirmation);
}

// The base is asked for at each use and not stored, so a call made after a recovery works on the
// base in service at that time. Null when there is none, which the callers test.
TBaseXiUtilisateurs* TListeUtilisateurs::Base() {
  IPtr<IGestionBaseUtilisateurs> gestion = GetGestionBaseUtilisateurs();
  return gestion ? gestion->GetBaseXi() : nullptr;
}

bool TListeUtilisateurs::EstSuperviseur(uint32_t numero) const {
  TBaseXiUtilisateurs* base = Base();
  // Number 0 is ruled out first: a row without a user must not pass for the supervisor, even if
  // the table has no supervisor and answers 0.
  return base && numero && numero == base->Utilisateurs().NumeroSuperviseur();
}

// The rights depend on the exact login text "SPR", upper case included. Ident 0 gives no such
// rights; without a base the previous answer stays.
void TListeUtilisateurs::DefinirConnecte(uint32_t ident) {
  TBaseXiUtilisateurs* base = Base();
  if (!base) return;
  FSuperviseurConnecte = ident && base->Utilisateurs().GetLoginParIdent(ident).GetValeur() == QStringLiteral("SPR");
}

// Must run again after a change to the users, since the rows are frozen here. Without a base the
// list is empty.
void TListeUtilisateurs::Construire() {
  FAffichage.clear();
  TBaseXiUtilisateurs* base = Base();
  if (!base) return;
  TXiUtilisateur& table = base->Utilisateurs();
  // The guest is left out after the ranks are given, so its rank is missing: with the guest second
  // of three, the entries carry 1 and 3. The position in FAffichage, not Rang, is what matches a
  // row.
  for (const TRangLogin& r : RangsParLogin(table))
    if (r.Numero != table.NumeroInvite()) FAffichage.push_back({r.Ident, r.Rang});
}

// Turns a list row into an article number, with 0 for no user. If FixedRows were 2, row 2 would be
// entry 0 and row 1, the creation row, would give 0. Nearly all the methods below start here, so
// their row must be the list's own, fixed rows included.
uint32_t TListeUtilisateurs::UtilisateurDeLigne(int row) const {
  const int rang = row - FixedRows;
  if (rang < 0 || rang >= int(FAffichage.size())) return 0;
  TBaseXiUtilisateurs* base = Base();
  return base ? base->Utilisateurs().NumeroParIdent(FAffichage[std::size_t(rang)].IdentUtil) : 0;
}

// Chooses the shading, not the rights, which OuvrirEdition and Basculer decide. For the logged-in
// supervisor, his own row is light from the login to the admin column and on the lock, but not on
// the password. For someone else his whole row is light, and on the other rows the admin and
// password columns are.
bool TListeUtilisateurs::CelluleLegere(int col, int row) const {
  const uint32_t n = UtilisateurDeLigne(row);
  if (!n) return false;
  if (col == ColonneLDAP) return true;
  if (EstSuperviseur(n)) return !FSuperviseurConnecte || (col >= 0 && col <= ColonneAdmin) || col == ColonneVerrou;
  return !FSuperviseurConnecte && (col == ColonneAdmin || col == ColonneMotDePasse);
}

QString TListeUtilisateurs::TexteCellule(int col, int row) const {
  TypeUtilisateur u;
  if (!LireUtilisateurUtil(Base(), UtilisateurDeLigne(row), u)) return QString();
  switch (col) {
    case 0: return u.LoginUtilisateur.GetValeur();
    case 1: return u.Nom;
    case 2: return u.Prenom;
    case 3: return u.Civilite;
    // The mask takes nothing from the password, so the cell tells that there is one but not its
    // length. Admin and lock fall to the default: ImageCellule answers for them.
    case ColonneMotDePasse: return MotDePasseVide(u.MotDePasse) ? QString() : MasqueMotDePasse();
    case 7: return u.Email;
    case 8: return u.NumTelephoneFixe;
    case 9: return u.NumTelephonePortable;
    case ColonneLDAP: return u.IdentifiantLDAP;
    default: return QString();
  }
}

bool TListeUtilisateurs::ImageCellule(int col, int row) const {
  TypeUtilisateur u;
  if (!LireUtilisateurUtil(Base(), UtilisateurDeLigne(row), u)) return false;
  if (col == ColonneAdmin) return u.AdminPotentiel;
  // The padlock is the opposite of the field: it shows when the user may not change the password.
  if (col == ColonneVerrou) return !u.MDPModifiable;
  return false;
}

QString TListeUtilisateurs::TexteCreation(int col) const {
  if (col == 0 && FAvecLoginEnCreation) return FLoginEnCreation.GetValeur();
  if (col == 1) return FNomEnCreation;
  return QString();
}

// The name can be empty, and the login then identifies the user in the hint.
QString TListeUtilisateurs::InfoFantome(int row) const {
  TBaseXiUtilisateurs* base = Base();
  const uint32_t n = UtilisateurDeLigne(row);
  TypeUtilisateur u;
  if (!LireUtilisateurUtil(base, n, u)) return QString();
  return u.Nom.isEmpty() ? u.LoginUtilisateur.GetValeur() : base->Utilisateurs().GetLibelleUtilisateur(n);
}

// Decides whether a cell opens, with what text and what limits. Ouvrir false with an empty Refus
// is a silent refusal, as for a column without an editor or a row without a user. ValiderEdition
// calls it again, so a rule put here holds for opening and for storing.
TOuvertureEdition TListeUtilisateurs::OuvrirEdition(int col, int row, bool creation) const {
  TOuvertureEdition o;
  if (creation) {
    // A creation takes the login, the name and the first name, in columns 0 to 2; the first name
    // alone may stay empty.
    if (col < 0 || col > 2) return o;
    o.Ouvrir = true;
    o.LongueurMax = 32;
    o.Obligatoire = col != 2;
    return o;
  }
  const uint32_t n = UtilisateurDeLigne(row);
  TypeUtilisateur u;
  if (!LireUtilisateurUtil(Base(), n, u)) return o;
  const bool spr = EstSuperviseur(n);
  // Indexed by the column number, so the order must be that of columns 0 to 3, and the range test
  // below must stay in step with its size.
  static const TChaineRessource* const refus[] = {&Chaines_KV_RS_ModifierLogin, &Chaines_KV_RS_ModifierNom,
                                                  &Chaines_KV_RS_ModifierPrenom, &Chaines_KV_RS_ModifierCivilite};
  if (spr && col >= 0 && col <= 3) {
    o.Refus = RefusSuperviseur(*refus[col], u.Nom);
    return o;
  }
  o.Ouvrir = true;
  switch (col) {
    case 0: o.LongueurMax = 32, o.Obligatoire = true, o.Initial = u.LoginUtilisateur.GetValeur(); break;
    case 1: o.LongueurMax = 32, o.Obligatoire = true, o.Initial = u.Nom; break;
    case 2: o.LongueurMax = 32, o.Initial = u.Prenom; break;
    case 3: o.LongueurMax = 30, o.Initial = u.Civilite; break;
    case ColonneMotDePasse:
      // Closed again until the rights are known, so that the refusal leaves with Ouvrir false.
      o.Ouvrir = false;
      if (!FSuperviseurConnecte) {
        // The wording depends on the row: the supervisor's gets the message with his name, the
        // others the general one.
        o.Refus = spr ? RefusSuperviseur(Chaines_KV_RS_ModifierMotDePasse, u.Nom)
                      : MessageUtil(EcrListeUtilisateurs_RS_MotDePasseSPR);
        return o;
      }
      // The editor opens empty: the stored password is never shown.
      o.Ouvrir = true, o.MotDePasse = true, o.LongueurMax = 12;
      break;
    case 7: o.LongueurMax = 80, o.Initial = u.Email; break;
    case 8: o.LongueurMax = 20, o.Initial = u.NumTelephoneFixe; break;
    case 9: o.LongueurMax = 20, o.Initial = u.NumTelephonePortable; break;
    // Admin and lock are toggled by Basculer and LDAP is not edited, so no text editor opens for
    // them.
    default: o.Ouvrir = false; break;
  }
  return o;
}

// Checks a typed text and stores it. Valide false makes the screen open the editor again; a
// message with Valide left as it was is shown and the edit ends. Actualiser asks for the list to
// be rebuilt.
TResultatEdition TListeUtilisateurs::ValiderEdition(int col, int row, bool creation, const QString& texte) {
  TResultatEdition r;
  TBaseXiUtilisateurs* base = Base();
  if (!base) return r;
  TXiUtilisateur& table = base->Utilisateurs();
  if (creation) {
    switch (col) {
      case 0: {
        TypeLoginCrypte login;
        // The comma form sets the field and then returns r. An empty login, or one that cannot be
        // encrypted, is asked for again without a message.
        if (!LoginSaisi(texte, login) || login.GetValeur().isEmpty()) return r.Valide = false, r;
        // Any user found is a conflict here, since the new one has no number yet.
        if (table.RechercherParLogin(login)) {
          r.Valide = false;
          r.Message = MessageUtil(Chaines_KV_RS_LoginExistant);
          return r;
        }
        FLoginEnCreation = login;
        FAvecLoginEnCreation = true;
        // Nothing is in the base yet; the refresh makes the creation row show the login through
        // TexteCreation.
        r.Actualiser = true;
        return r;
      }
      case 1:
        if (texte.isEmpty()) return r.Valide = false, r;
        FNomEnCreation = texte;
        r.Actualiser = true;
        return r;
      // The first name is the last step. Without a login from column 0 the service is not called
      // and n stays 0.
      case 2: {
        uint32_t n = 0;
        const bool cree = FAvecLoginEnCreation && CreerUtilisateurUtil(base, FNomEnCreation, texte, FLoginEnCreation, n);
        // Cleared after success and failure alike, but after the call that reads them: the next
        // creation starts from nothing, and a failed one has to be typed again.
        FNomEnCreation.clear();
        FAvecLoginEnCreation = false;
        FLoginEnCreation = TypeLoginCrypte();
        // The new user is explicitly set as not being a potential administrator; that right is
        // given later through Basculer.
        if (cree)
          (void)ModifierAdminPotentielUtilisateur(n, false);
        else
          r.Message = MessageUtil(Chaines_KV_RS_UtilisateurExistant);
        r.Actualiser = true;
        return r;
      }
      default: return r;
    }
  }
  const uint32_t n = UtilisateurDeLigne(row);
  TypeUtilisateur u;
  if (!LireUtilisateurUtil(base, n, u)) return r;
  // The rights and limits are checked again at the time of storing, because the row's user or the
  // rights may have changed while the editor was open.
  const TOuvertureEdition o = OuvrirEdition(col, row, false);
  if (!o.Ouvrir) return r;
  if (o.Obligatoire && texte.isEmpty()) return r.Valide = false, r;
  // The length is measured on the text as typed, before the email is trimmed: 80 characters and a
  // trailing blank are refused.
  if (texte.size() > o.LongueurMax) return r.Valide = false, r;
  // Set before the switch so that a change refused by the base also refreshes the list, which then
  // shows the stored value again.
  r.Actualiser = true;
  switch (col) {
    case 0: {
      TypeLoginCrypte login;
      if (!LoginSaisi(texte, login)) return r.Valide = false, r;
      const uint32_t autre = table.RechercherParLogin(login);
      // The search also finds the user being edited, so retyping one's own login is not a
      // conflict. Another user's login is refused with a message, and unlike in the creation the
      // editor does not open again.
      if (autre && autre != n) {
        r.Message = MessageUtil(Chaines_KV_RS_LoginExistant);
        return r;
      }
      (void)ModifierLoginUtilisateur(n, login);
      break;
    }
    case 1:
      if (!ModifierNomUtilisateur(n, texte)) r.Message = MessageUtil(Chaines_KV_RS_UtilisateurExistant);
      break;
    case 2:
      if (!ModifierPrenomUtilisateur(n, texte)) r.Message = MessageUtil(Chaines_KV_RS_UtilisateurExistant);
      break;
    case 3: (void)ModifierCiviliteUtilisateur(n, texte); break;
    case ColonneMotDePasse:
      // An empty entry keeps the password.
      if (!texte.isEmpty()) {
        TypeMotDePasseCrypte m;
        m.SetValeur(texte);
        (void)ModifierMotDePasseUtilisateur(n, m, true);
      }
      break;
    case 7: (void)ModifierEmailUtil(base, n, SansBlancsAuxBords(texte)); break;
    case 8: (void)ModifierTelephoneFixeUtilisateur(n, texte); break;
    case 9: (void)ModifierTelephonePortableUtilisateur(n, texte); break;
    default: r.Actualiser = false; break;
  }
  return r;
}

// Toggles the admin or lock cell of a user, or says why not; another column changes nothing. The
// new value is the opposite of the one just read from the base, not of the one on the screen.
TResultatEdition TListeUtilisateurs::Basculer(int col, int row) {
  TResultatEdition r;
  TBaseXiUtilisateurs* base = Base();
  const uint32_t n = UtilisateurDeLigne(row);
  TypeUtilisateur u;
  if (!LireUtilisateurUtil(base, n, u)) return r;
  const bool spr = EstSuperviseur(n);
  if (col == ColonneAdmin) {
    // The supervisor's row is tested before the rights, so its message comes up whoever is logged
    // in.
    if (spr) return r.Message = MessageUtil(EcrListeUtilisateurs_RS_SuperviseurAdmin), r;
    if (!FSuperviseurConnecte) return r.Message = MessageUtil(EcrListeUtilisateurs_RS_AdminSPR), r;
    // Only taking the right away is held back, while the user still administers a profile. Giving
    // it needs no such test, hence AdminPotentiel first.
    if (u.AdminPotentiel && base->Affectations().EstAdministrateurDUnProfil(n)) {
      r.Message = {ChargerChaine(EcrListeUtilisateurs_RS_DejaAdmin),
                   ChargerChaine(EcrListeUtilisateurs_RS_ModificationImpossible)};
      return r;
    }
    (void)ModifierAdminPotentielUtilisateur(n, !u.AdminPotentiel);
    r.Actualiser = true;
  } else if (col == ColonneVerrou) {
    if (spr) return r.Message = RefusSuperviseur(Chaines_KV_RS_ModifierVerrou, u.Nom), r;
    (void)ModifierMDPModifiableUtilisateur(n, !u.MDPModifiable);
    r.Actualiser = true;
  }
  return r;
}

// An empty message means no objection, and it is also the answer for a row without a user, so
// callers test the row separately.
TMessageEcran TListeUtilisateurs::RefusSuppression(int row) const {
  TBaseXiUtilisateurs* base = Base();
  const uint32_t n = UtilisateurDeLigne(row);
  if (!n) return {};
  if (EstSuperviseur(n)) return MessageUtil(EcrListeUtilisateurs_RS_SupprimerSPR);
  // The supervisor may delete a user who still has assignments; for the others an assignment
  // blocks the deletion. `base` needs no test here, since a number other than 0 was read from it.
  if (!FSuperviseurConnecte && base->Affectations().EstUtilisateurAffecte(n))
    return MessageUtil(EcrListeUtilisateurs_RS_SupprimerAffecte);
  return {};
}

QString TListeUtilisateurs::QuestionSuppression(int row) const {
  TypeUtilisateur u;
  if (!LireUtilisateurUtil(Base(), UtilisateurDeLigne(row), u)) return QString();
  return ChargerChaine(EcrListeUtilisateurs_RS_QuestionSuppression) + QStringLiteral(" '") +
         u.LoginUtilisateur.GetValeur() + QStringLiteral("'?");
}

bool TListeUtilisateurs::Supprimer(int row) {
  const uint32_t n = UtilisateurDeLigne(row);
  // The refusal is tested again here, so a caller that skips RefusSuppression cannot get round it.
  if (!n || !RefusSuppression(row).Vide()) return false;
  return SupprimerUtilisateur(n);
}

// Answers for the three columns in which Enter goes from one empty cell to the next. The False of
// the others ends that chain in the screen after one edit.
bool TListeUtilisateurs::CelluleVide(int col, int row) const {
  TypeUtilisateur u;
  if (!LireUtilisateurUtil(Base(), UtilisateurDeLigne(row), u)) return false;
  switch (col) {
    case 0: return u.LoginUtilisateur.GetValeur().isEmpty();
    case 1: return u.Nom.isEmpty();
    case ColonneMotDePasse: return MotDePasseVide(u.MotDePasse);
    default: return false;
  }
}

// Counts the rows down to the next empty cell of the column. If FixedRows were 2, four users would
// fill rows 2 to 5: from row 3, with row 4 filled and row 5 empty, the answer is 2. With none left
// it is 3, one row past the last. The other columns give that end value at once.
int TListeUtilisateurs::DecalageSuivant(int col, int row) const {
  const int derniere = FixedRows + NombreLignesDonnees() - 1;
  if (col == 0 || col == 1 || col == ColonneMotDePasse)
    for (int r = row + 1; r <= derniere; ++r)
      if (CelluleVide(col, r)) return r - row;
  return derniere + 1 - row;
}

bool TListeUtilisateurs::RemplacerFichierBase(const QString& fichier) {
  IPtr<IGestionNetBaseUtilisateurs> gestion = GetService<IGestionNetBaseUtilisateurs>();
  // Raised rather than answered as False, so that Recuperer has a text to show.
  if (!gestion) throw Exception(ChargerChaine(EcrListeUtilisateurs_RS_BaseAbsente));
  return gestion->RemplacerFichierBase(fichier);
}

// Runs stop, lock, replacement and restart in that order. The functions of `serveur` may be left
// empty: a missing one is skipped, or replaced by RemplacerFichierBase for the replacement itself.
bool TListeUtilisateurs::Recuperer(const QString& fichier, const TServeurRecuperation& serveur,
                                   TMessageEcran& message) {
  message = {};
  // Noted before the stop, so that a server that was not running is not started at the end.
  const bool enService = serveur.EstTcpActif && serveur.EstTcpActif();
  // A stop that fails ends everything here, before the lock and with the base file untouched.
  if (enService && serveur.Desactiver && !serveur.Desactiver()) {
    message = MessageUtil(EcrListeUtilisateurs_RS_ArretRefuse);
    return false;
  }
  // Done before the replacement, because the logged-in user belongs to the base about to go.
  if (serveur.Verrouiller) serveur.Verrouiller();
  bool remplace = false;
  try {
    remplace = serveur.Remplacer ? serveur.Remplacer(fichier) : RemplacerFichierBase(fichier);
  } catch (const Exception& e) {
    message = {e.Message(), QString()};
  } catch (const std::exception& e) {
    message = {QString::fromUtf8(e.what()), QString()};
  }
  // Outside the try block, so it also runs after a failed replacement and the planning server
  // comes back either way.
  if (enService && serveur.Activer) serveur.Activer();
  return remplace;
}
