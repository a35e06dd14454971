/*
 * Turns list rows into texts, states and messages, and decides which edits reach the user base. A
 * row is mapped to an article number through the name index and the article is read afresh at each
 * question, so nothing read from the tables is kept between calls. An edit takes two steps:
 * OuvrirEdition tells whether and how a cell opens, then ValiderNom, ValiderPort or Detacher check
 * the row, the rights and the planning's state again before writing through the service. A rename
 * can move the row in name order, so callers must refresh before they reuse a row number.
 */
#include "controller/plannings/ListePlannings.h"

#include <arpa/inet.h>

#include <QLocale>
#include <QStringList>

#include "foundation/application/InformationApplication.h"
#include "foundation/dates/DateTime.h"
#include "foundation/noyau/ChainesRessource.h"
#include "network/adresses/IPEndPoint.h"
#include "network/connexions/ClientIP.h"
#include "userbase/ecrans/WrappersBaseUtilisateurs.h"
#include "userbase/services/ServiceProfilServeur.h"
#include "userbase/services/ServicesBaseUtilisateurs.h"
#include "userbase/tables/BaseXiUtilisateurs.h"

RESOURCESTRING(EcrListeProfilsServeur_RS_Etat, "E.");
RESOURCESTRING(EcrListeProfilsServeur_RS_HintEtat, "État du planning (Fermé / ouvert / en service)");
RESOURCESTRING(EcrListeProfilsServeur_RS_Label, "Label");
RESOURCESTRING(EcrListeProfilsServeur_RS_Base, "Base de données");
RESOURCESTRING(EcrListeProfilsServeur_RS_NouveauPoste, "Poste");
RESOURCESTRING(EcrListeProfilsServeur_RS_Administ, "Administ.");
RESOURCESTRING(EcrListeProfilsServeur_RS_HintAdminist, "Administrateurs du planning");
RESOURCESTRING(EcrListeProfilsServeur_RS_Port, "Port TCP");
RESOURCESTRING(EcrListeProfilsServeur_RS_Titre, "Liste des plannings");
RESOURCESTRING(EcrListeProfilsServeur_RS_AucunPlanning, "Aucun planning créé !");
RESOURCESTRING(EcrListeProfilsServeur_RS_CreationSurServeur, "La création des plannings se fait sur Serveur Korvane.");
RESOURCESTRING(EcrListeProfilsServeur_RS_Application, "Application");
// Handed out unfilled by TitresDetails as the panel's format; Details builds the version text with
// TexteVersion instead.
RESOURCESTRING(EcrListeProfilsServeur_RS_Version, "Version : %d.%d.%d.%d");
RESOURCESTRING(EcrListeProfilsServeur_RS_Poste, "Poste");
// Details replaces the literal %s, so the marker must survive any change of the wording.
RESOURCESTRING(EcrListeProfilsServeur_RS_AdresseIP, "Adresse IP : %s");
RESOURCESTRING(EcrListeProfilsServeur_RS_EnServiceDepuis, "Base en service depuis");
RESOURCESTRING(EcrListeProfilsServeur_RS_LUtilisateur, "L'utilisateur");
RESOURCESTRING(EcrListeProfilsServeur_RS_PasAdministrateur, "n'est pas un administrateur de ce planning !");
RESOURCESTRING(EcrListeProfilsServeur_RS_NomUtilise, "Ce nom est déjà utilisé dans la liste !");
RESOURCESTRING(EcrListeProfilsServeur_RS_ModificationImpossible, "Modification impossible !");
RESOURCESTRING(EcrListeProfilsServeur_RS_EnService, "Ce planning est en service.");
RESOURCESTRING(EcrListeProfilsServeur_RS_PortUtilise, "Ce numéro de port TCP est déjà utilisé par un autre planning !");
RESOURCESTRING(EcrListeProfilsServeur_RS_Ouvert, "Ce planning est ouvert.");
RESOURCESTRING(EcrListeProfilsServeur_RS_TitrePoste, "Impossible de modifier le poste associé à un planning !");
// Used alone as a notice when the planning has no host, and followed by the question below when it
// has one.
RESOURCESTRING(EcrListeProfilsServeur_RS_ExplicationPoste,
               "Pour modifier le poste associé à un planning, vous devez le supprimer afin de pouvoir charger le "
               "planning à partir du nouveau poste à associer.");
RESOURCESTRING(EcrListeProfilsServeur_RS_QuestionPoste, "Voulez-vous supprimer le poste associé à ce planning ?");
RESOURCESTRING(EcrListeProfilsServeur_RS_HintEnService, "Planning en service");
RESOURCESTRING(EcrListeProfilsServeur_RS_HintArrete, "Planning arrêté");
RESOURCESTRING(EcrListeProfilsServeur_RS_HintFerme, "Planning fermé");

namespace {

constexpr int LongueurNomPlanning = 32;

// Swallows what the service raises: the list shows the stored state after.
template <class F>
void AppelerServicePlanning(F&& appel) {
  // The lookup of the base is inside the try too, so a failure there ends like one in the call
  // itself. The validating methods thus return an empty message whether or not the service made
  // the change; the refreshed list tells the result.
  try {
    IPtr<IGestionBaseUtilisateurs> gestion = GetGestionBaseUtilisateurs();
    TBaseXiUtilisateurs* base = gestion ? gestion->GetBaseXi() : nullptr;
    // Without a base or its list of proxies there is no service to ask, and the write is dropped
    // without a message.
    if (!base || !base->ListeProxies()) return;
    IPtr<IServiceProfilServeur> s = ServiceDeLaListe<IServiceProfilServeur>(*base->ListeProxies());
    if (s) appel(*s);
  } catch (...) {
  }
}

// Removes inner blanks as well as outer ones: "80 80" becomes "8080". Other white space, such as a
// tab, stays.
QString SansEspaces(QString texte) {
  texte.remove(QLatin1Char(' '));
  return texte;
}

}  // namespace

// An empty function is accepted: NumeroConnecte tests it and then answers as if nobody were logged
// in.
TListePlannings::TListePlannings(std::function<uint32_t()> connecte) : FConnecte(std::move(connecte)) {}

const std::vector<TColonnePlanning>& TListePlannings::Colonnes() {
  // Built at the first call and kept, with the titles as loaded then. The entries must stay in the
  // order of the enum Colonne, which the other methods use as column index; the names do not
  // follow it, since ColPort is index 5 but is named "09".
  static const std::vector<TColonnePlanning> colonnes = {
      {"00", ChargerChaine(EcrListeProfilsServeur_RS_Etat), 16, ChargerChaine(EcrListeProfilsServeur_RS_HintEtat)},
      {"01", ChargerChaine(EcrListeProfilsServeur_RS_Label), 150, QString()},
      {"02", ChargerChaine(EcrListeProfilsServeur_RS_Base), 150, QString()},
      {"03", ChargerChaine(EcrListeProfilsServeur_RS_NouveauPoste), 100, QString()},
      {"04", ChargerChaine(EcrListeProfilsServeur_RS_Administ), 60,
       ChargerChaine(EcrListeProfilsServeur_RS_HintAdminist)},
      {"09", ChargerChaine(EcrListeProfilsServeur_RS_Port), 60, QString()},
  };
  return colonnes;
}

QString TListePlannings::TitreListe() { return QStringLiteral(" ") + ChargerChaine(EcrListeProfilsServeur_RS_Titre); }

QString TListePlannings::TexteAucunPlanning() {
  return ChargerChaine(EcrListeProfilsServeur_RS_AucunPlanning) + QStringLiteral("\r\n\r\n") +
         ChargerChaine(EcrListeProfilsServeur_RS_CreationSurServeur);
}

QStringList TListePlannings::TitresDetails() {
  return {ChargerChaine(EcrListeProfilsServeur_RS_Application), ChargerChaine(EcrListeProfilsServeur_RS_Version),
          ChargerChaine(EcrListeProfilsServeur_RS_Poste), ChargerChaine(EcrListeProfilsServeur_RS_AdresseIP),
          ChargerChaine(EcrListeProfilsServeur_RS_EnServiceDepuis)};
}

// The pointer outlives the local reference taken here and gives no ownership. Use it within the
// call and ask again next time, as the methods below do.
TBaseXiUtilisateurs* TListePlannings::Base() {
  IPtr<IGestionBaseUtilisateurs> gestion = GetGestionBaseUtilisateurs();
  return gestion ? gestion->GetBaseXi() : nullptr;
}

int TListePlannings::NombreLignesDonnees() const {
  TBaseXiUtilisateurs* base = Base();
  return base ? int(base->Profils().NombreArticles()) : 0;
}

uint32_t TListePlannings::PlanningDeLigne(int row) const {
  TBaseXiUtilisateurs* base = Base();
  // Title rows and a missing base give 0, which LirePlanning takes as no article.
  if (!base || row < FixedRows) return 0;
  // Ranks in the name index start at 1: row 2 asks for rank 1, row 5 for rank 4.
  return base->Profils().IndexNom()->GetNumero(row - FixedRows + 1);
}

// The gate of the methods that work on a row: false without a base, on a title row or when the
// article cannot be read. The contents of profil count only when it returns true.
bool TListePlannings::LirePlanning(int row, TypeProfilServeur& profil) const {
  TBaseXiUtilisateurs* base = Base();
  const uint32_t n = PlanningDeLigne(row);
  return base && n && base->Profils().LireArticle(n, profil);
}

// Converts the Ident given by FConnecte into the article number that the user and assignment
// tables are asked with here. An Ident of 0 stops before the lookup.
uint32_t TListePlannings::NumeroConnecte() const {
  TBaseXiUtilisateurs* base = Base();
  const uint32_t ident = FConnecte ? FConnecte() : 0;
  return base && ident ? base->Utilisateurs().NumeroParIdent(ident) : 0;
}

bool TListePlannings::Italique(int row) const {
  TypeProfilServeur p;
  return LirePlanning(row, p) && p.Charge;
}

// A cell is light for one of two reasons, tested in turn: the planning's state makes this column
// uneditable, or the logged-in user has no right on the row. The second makes the whole row light.
bool TListePlannings::CelluleLegere(int col, int row) const {
  TypeProfilServeur p;
  if (!LirePlanning(row, p)) return false;
  bool legere;
  // In service, all columns but the administrators are light. Loaded but not in service, the name
  // and the port also stay dark. Closed, the base and the host are the light ones.
  if (p.Charge && p.EnService)
    legere = col != ColAdmin;
  else if (p.Charge)
    legere = col != ColNom && col != ColAdmin && col != ColPort;
  else
    legere = col == ColBase || col == ColPoste;
  if (legere) return true;
  TBaseXiUtilisateurs* base = Base();
  const uint32_t u = NumeroConnecte();
  TypeUtilisateur utilisateur;
  // With nobody logged in the state alone decides. Testing u first also protects base, as
  // NumeroConnecte gives 0 when there is none.
  if (!u || !base->Utilisateurs().LireArticle(u, utilisateur)) return false;
  return !TXiUtilisateur::EstSuperUtilisateur(utilisateur) &&
         !base->Affectations().EstAdministrateurDuProfil(u, PlanningDeLigne(row));
}

QString TListePlannings::ImageEtat(int row) const {
  TypeProfilServeur p;
  if (!LirePlanning(row, p)) return QString();
  // EnService is tested before Charge, so a planning with both flags gets the image of the
  // service.
  if (p.EnService) return QStringLiteral("PlanningPublie");
  if (p.Charge) return QStringLiteral("PlanningCharge");
  return QString();
}

QString TListePlannings::TexteHote(const TypeProfilServeur& profil) {
  // The address decides, not the name: a planning with a host name but a zero address shows
  // nothing.
  if (profil.AdresseHote.sin_addr.s_addr == 0) return QString();
  const uint32_t a = ntohl(profil.AdresseHote.sin_addr.s_addr);
  return QStringLiteral("%1 (%2.%3.%4.%5)")
      .arg(profil.PosteHote)
      .arg(a >> 24)
      .arg((a >> 16) & 0xFF)
      .arg((a >> 8) & 0xFF)
      .arg(a & 0xFF);
}

QString TListePlannings::NomFichierBase(const QString& base) {
  // Takes the later of the two separators. In "C:\Bases\Plan.db" they are last at 8 and 1, so the
  // text from 9, "Plan.db", is kept. With neither, both searches give -1 and mid(0) returns the
  // whole text.
  const qsizetype i = std::max(base.lastIndexOf(QLatin1Char('\\')), base.lastIndexOf(QLatin1Char(':')));
  return base.mid(i + 1);
}

QString TListePlannings::TexteAdministrateurs(uint32_t planning) const {
  TBaseXiUtilisateurs* base = Base();
  if (!base || !planning) return QString();
  TXiUtilisateur& table = base->Utilisateurs();
  QStringList logins;
  for (uint32_t n : table.ListeNumerosArticles()) {
    if (n == table.NumeroSuperviseur()) continue;
    TypeUtilisateur u;
    // Super users are left out as well as the supervisor, and so is a number whose article cannot
    // be read.
    if (!table.LireArticle(n, u) || TXiUtilisateur::EstSuperUtilisateur(u)) continue;
    if (base->Affectations().EstAdministrateurDuProfil(n, planning)) logins << u.LoginUtilisateur.GetValeur();
  }
  return logins.join(QStringLiteral(", "));
}

QString TListePlannings::TexteVersion(const TypeVersion& version) {
  // The application's formatter is preferred; without it the version writes itself, cut to four
  // numbers, after a blank.
  if (const IPtr<IInformationApplication> information = GetInformationApplication())
    return information->FormaterVersion(version, 4, OptionsVersion::SansPrefixe);
  return QStringLiteral(" ") + TypeVersion(version, 4).EnChaine();
}

QString TListePlannings::TexteCellule(int col, int row) const {
  TypeProfilServeur p;
  if (!LirePlanning(row, p)) return QString();
  switch (col) {
    case ColNom:
      return p.Nom;
    case ColBase:
      return NomFichierBase(p.BaseAssociee);
    case ColPoste:
      return TexteHote(p);
    case ColAdmin:
      return TexteAdministrateurs(PlanningDeLigne(row));
    case ColPort:
      return p.PortTcpEcoute;
    // The state column lands here: it has no text, its content being the image named by ImageEtat.
    default:
      return QString();
  }
}

QString TListePlannings::Hint(int col, int row) const {
  TypeProfilServeur p;
  if (!LirePlanning(row, p)) return QString();
  switch (col) {
    case ColEtat:
      return ChargerChaine(p.EnService ? EcrListeProfilsServeur_RS_HintEnService
                           : p.Charge  ? EcrListeProfilsServeur_RS_HintArrete
                                       : EcrListeProfilsServeur_RS_HintFerme);
    case ColBase:
      // The full stored path, where the cell shows the file name alone.
      return p.BaseAssociee;
    default:
      return TexteCellule(col, row);
  }
}

QString TListePlannings::InfoFantome(int row) const {
  TypeProfilServeur p;
  return LirePlanning(row, p) ? p.Nom : QString();
}

TMessagePlanning TListePlannings::RefusEdition(int col, int row) const {
  if (col == ColEtat) return {};
  TBaseXiUtilisateurs* base = Base();
  const uint32_t u = NumeroConnecte();
  TypeUtilisateur utilisateur;
  // False with no base, with nobody logged in or with an unreadable user; the refusal then has no
  // login to name. Testing it first also protects the use of base below.
  const bool existe = base && u && base->Utilisateurs().LireArticle(u, utilisateur);
  if (existe && base->Affectations().EstAdministrateurDuProfil(u, PlanningDeLigne(row))) return {};
  return {ChargerChaine(EcrListeProfilsServeur_RS_LUtilisateur) + QLatin1Char(' ') +
              (existe ? utilisateur.LoginUtilisateur.GetValeur() : QString()) + QLatin1Char(' ') +
              ChargerChaine(EcrListeProfilsServeur_RS_PasAdministrateur),
          QString()};
}

// The checks run from the most general to the most particular: columns without an edit and
// unreadable rows end silently, then the rights are checked, then the planning's state for the
// chosen column. Genre stays Aucune until an edit is granted.
TOuverturePlanning TListePlannings::OuvrirEdition(int col, int row) const {
  TOuverturePlanning o;
  TypeProfilServeur p;
  if (col == ColEtat || col == ColBase || !LirePlanning(row, p)) return o;
  o.Message = RefusEdition(col, row);
  if (!o.Message.Vide()) return o;
  const QString titrePoste = ChargerChaine(EcrListeProfilsServeur_RS_TitrePoste);
  switch (col) {
    case ColNom:
      // A running planning's name does not open and gives no message, whereas its port explains
      // the refusal.
      if (p.EnService) return o;
      o.Genre = TEditionPlanning::Nom;
      o.Initial = p.Nom;
      o.LongueurMax = LongueurNomPlanning;
      return o;
    case ColPort:
      if (p.EnService) {
        o.Message = {ChargerChaine(EcrListeProfilsServeur_RS_EnService),
                     ChargerChaine(EcrListeProfilsServeur_RS_ModificationImpossible)};
        return o;
      }
      o.Genre = TEditionPlanning::Port;
      o.Initial = p.PortTcpEcoute;
      return o;
    case ColPoste:
      // The host can be detached from a closed planning only; a loaded one gets a refusal.
      if (p.Charge) {
        o.Message = {ChargerChaine(EcrListeProfilsServeur_RS_Ouvert),
                     ChargerChaine(EcrListeProfilsServeur_RS_ModificationImpossible)};
      } else if (!p.PosteHote.isEmpty()) {
        // Genre and a question go together here: nothing is written until the caller has a Yes and
        // calls Detacher.
        o.Genre = TEditionPlanning::Detacher;
        o.Message = {ChargerChaine(EcrListeProfilsServeur_RS_ExplicationPoste) + QLatin1Char(' ') +
                         ChargerChaine(EcrListeProfilsServeur_RS_QuestionPoste),
                     titrePoste, true};
      } else {
        o.Message = {ChargerChaine(EcrListeProfilsServeur_RS_ExplicationPoste), titrePoste};
      }
      return o;
    case ColAdmin:
      // Granted whatever the planning's state, once the rights have passed.
      o.Genre = TEditionPlanning::Administrateurs;
      return o;
    default:
      return o;
  }
}

TMessagePlanning TListePlannings::ValiderNom(int row, const QString& texte) {
  TypeProfilServeur p;
  // Checked again because the planning may have gone into service while the editor was open. These
  // cases stop silently, with the same empty message as a success.
  if (!LirePlanning(row, p) || p.EnService || !RefusEdition(ColNom, row).Vide()) return {};
  const QString nom = texte.trimmed();
  const uint32_t n = PlanningDeLigne(row);
  TypeProfilServeur modele;
  modele.Nom = nom;
  // The model carries the name alone, the field this index is searched by.
  const uint32_t autre = Base()->Profils().IndexNom()->ChercherNumero(&modele);
  // Finding the planning itself is no clash, so validating its own name passes.
  if (autre && autre != n) return {ChargerChaine(EcrListeProfilsServeur_RS_NomUtilise), QString()};
  AppelerServicePlanning([&](IServiceProfilServeur& s) { s.ModifierNom(n, nom); });
  return {};
}

TMessagePlanning TListePlannings::ValiderPort(int row, const QString& texte) {
  TypeProfilServeur p;
  if (!LirePlanning(row, p) || !RefusEdition(ColPort, row).Vide()) return {};
  if (p.EnService)
    return {ChargerChaine(EcrListeProfilsServeur_RS_EnService),
            ChargerChaine(EcrListeProfilsServeur_RS_ModificationImpossible)};
  // Cleaned before the comparison, so retyping "8080" as "80 80" counts as unchanged and writes
  // nothing.
  const QString port = SansEspaces(texte);
  if (port == p.PortTcpEcoute) return {};
  const uint32_t n = PlanningDeLigne(row);
  TypeProfilServeur modele;
  modele.PortTcpEcoute = port;
  const uint32_t autre = Base()->Profils().IndexPort()->ChercherNumero(&modele);
  if (autre && autre != n) return {ChargerChaine(EcrListeProfilsServeur_RS_PortUtilise), QString()};
  AppelerServicePlanning([&](IServiceProfilServeur& s) { s.ModifierPortTcp(n, port); });
  return {};
}

void TListePlannings::Detacher(int row) {
  TypeProfilServeur p;
  // The question leaves time for the planning to be loaded, so its state and the rights are tested
  // again before the link is removed.
  if (!LirePlanning(row, p) || p.Charge || !RefusEdition(ColPoste, row).Vide()) return;
  const uint32_t n = PlanningDeLigne(row);
  AppelerServicePlanning([&](IServiceProfilServeur& s) { s.SupprimerAssociationPosteHote(n); });
}

TDetailsPlanning TListePlannings::Details(
    const std::vector<int>& selection,
    const std::function<bool(uint32_t identPlanning, TypeClientIP& client)>& client) const {
  TDetailsPlanning d;
  TypeProfilServeur p;
  // The size is tested before front(), which must not be read on an empty selection. The selection
  // holds list rows, data from 2, not ranks.
  if (selection.size() != 1 || !LirePlanning(selection.front(), p) || !client) return d;
  TypeClientIP c;
  // The lookup goes by the planning's Ident, not by its article number. No connected server leaves
  // Visible false.
  if (!client(p.Ident, c)) return d;
  d.Visible = true;
  d.Titre = p.Nom;
  // A connected server whose planning is not in service still shows the panel, with the time left
  // empty.
  if (p.EnService) {
    const QLocale l = QLocale::system();
    const QDateTime h = DateTimeToQDateTime(c.HeureConnexion);
    d.HeureConnexion = l.toString(h.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                       l.toString(h.time(), QLocale::LongFormat);
  }
  // The address goes in as the socket structure holds it, while the port is turned to host order:
  // bytes 1F 90 read as 8080.
  const TIPEndPoint point(c.Adresse.sin_addr.s_addr, ntohs(c.Adresse.sin_port));
  d.Adresse = ChargerChaine(EcrListeProfilsServeur_RS_AdresseIP).replace(QStringLiteral("%s"), point.ToString());
  d.Version = TexteVersion(TypeVersion(c.Version));
  return d;
}
