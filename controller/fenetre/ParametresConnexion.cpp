/*
 * Carries the server's UDP activation, its two ports and the automatic lock flag between the
 * running controller and the registry. Reading first dates both hives to choose which one takes
 * precedence, then passes each setting's present value as the default for its own lookup. Writing
 * stamps the date that the next reading compares. Both directions move the shared registry
 * component to the subkey through a scoped guard, so its root is back in place when they return.
 */
#include "controller/fenetre/ParametresConnexion.h"

#include <QRegularExpression>
#include <QTimeZone>

#include "foundation/dates/DateTime.h"
#include "foundation/dates/Horloge.h"
#include "foundation/registre/RegistreComposant.h"
#include "network/composant/BRServeur.h"

namespace {

const QString ValeurDerniereSauvegarde = QStringLiteral("Derniere Sauvegarde");
const QString ValeurActivationUdp = QStringLiteral("Activation UDP");
const QString ValeurPortUdpEcoute = QStringLiteral("Port UDP Ecoute");
const QString ValeurPortUdpServeur = QStringLiteral("Port UDP Serveur");
const QString ValeurPremierPortTcp = QStringLiteral("Premier Port TCP Ecoute");
const QString ValeurPortTcpServeur = QStringLiteral("Port TCP Serveur");
const QString ValeurVerrouillage = QStringLiteral("Verrouillage automatique actif");
const QString ValeurIconifier = QStringLiteral("Iconifier contrôleur");

// The key + "\Connexion" while it lives, the key back after.
class TSousCleConnexion {
 public:
  // FRacine keeps the root as it was before the move, which the destructor needs; copying is
  // deleted because a second guard would put the root back while the first is still in use.
  explicit TSousCleConnexion(TRegistreComposant& registre) : FRegistre(registre), FRacine(registre.Racine()) {
    FRegistre.SetRacine(FRacine + SousCleConnexion);
  }
  ~TSousCleConnexion() { FRegistre.SetRacine(FRacine); }
  TSousCleConnexion(const TSousCleConnexion&) = delete;
  TSousCleConnexion& operator=(const TSousCleConnexion&) = delete;

 private:
  TRegistreComposant& FRegistre;
  QString FRacine;
};

// False for an empty text or a service name; valeur is then 0, so use it only after a true result.
bool EstEntier(const QString& texte, int& valeur) {
  bool ok = false;
  valeur = texte.trimmed().toInt(&ok);
  return ok;
}

}  // namespace

QDateTime LireDateSauvegarde(const QString& texte) {
  static const QRegularExpression forme(
      QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{4})(?:\\s+(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?)?\\s*$"));
  const QRegularExpressionMatch m = forme.match(texte);
  if (!m.hasMatch()) return QDateTime();
  const QDate date(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
  const QTime heure(m.captured(4).isEmpty() ? 0 : m.captured(4).toInt(), m.captured(5).isEmpty() ? 0 : m.captured(5).toInt(),
                    m.captured(6).isEmpty() ? 0 : m.captured(6).toInt());
  // The pattern only counts digits, so the calendar check is made here: "31/2/2020" matches but
  // gives no valid date, and hour 24 is refused too.
  if (!date.isValid() || !heure.isValid()) return QDateTime();
  // Both hives' dates are read as UTC, so they compare by their written digits, with no
  // daylight-saving shift.
  return QDateTime(date, heure, Qt::UTC);
}

// verrouillageAutomatique is read as well as written: its value on entry is the default.
void LireParametresConnexion(TBRServeurControleur& serveur, bool& verrouillageAutomatique,
                             TRegistreComposant& registre) {
  // Comes before the lookups because the ports held by the server from here on are their defaults.
  serveur.InitialiserPorts();
  const TSousCleConnexion sousCle(registre);
  const QDateTime plusAncienne(QDate(100, 1, 1), QTime(0, 0), Qt::UTC);
  auto date = [&](const QString& texte) {
    const QDateTime d = LireDateSauvegarde(texte);
    return d.isValid() ? d : plusAncienne;
  };
  const QDateTime utilisateur = date(registre.LireChaineUtilisateur(ValeurDerniereSauvegarde, DateSauvegardeParDefaut));
  const QDateTime machine = date(registre.LireChaineMachine(ValeurDerniereSauvegarde, DateSauvegardeParDefaut));
  // 0: the user's value wins; 1: the machine's.
  const int ordre = utilisateur > machine ? 0 : 1;
  serveur.ActivationUdp = registre.LireEntier(ValeurActivationUdp, serveur.ActivationUdp ? 1 : 0, ordre) != 0;
  int port = 0;
  // The older integer is looked up first and its result becomes the default of the string lookup
  // below, so a stored string prevails. A port held as a service name has no integer default and
  // skips this step.
  if (EstEntier(serveur.GetPortUdpServeur(), port))
    serveur.SetPortUdpServeur(QString::number(registre.LireEntier(ValeurPortUdpEcoute, port, ordre)));
  serveur.SetPortUdpServeur(registre.LireChaine(ValeurPortUdpServeur, serveur.GetPortUdpServeur(), ordre));
  if (EstEntier(serveur.GetPortTcpServeur(), port))
    serveur.SetPortTcpServeur(QString::number(registre.LireEntier(ValeurPremierPortTcp, port, ordre)));
  serveur.SetPortTcpServeur(registre.LireChaine(ValeurPortTcpServeur, serveur.GetPortTcpServeur(), ordre));
  verrouillageAutomatique = registre.LireEntier(ValeurVerrouillage, verrouillageAutomatique ? 1 : 0, ordre) != 0;
}

void EcrireParametresConnexion(TBRServeurControleur& serveur, bool verrouillageAutomatique,
                               TRegistreComposant& registre, QDateTime maintenant) {
  if (!maintenant.isValid()) maintenant = DateTimeToQDateTime(HorlogeCourante().Maintenant());
  const TSousCleConnexion sousCle(registre);
  registre.EcrireChaine(ValeurDerniereSauvegarde, maintenant.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")));
  registre.EcrireEntier(ValeurActivationUdp, serveur.ActivationUdp ? 1 : 0);
  registre.EcrireChaine(ValeurPortUdpServeur, serveur.GetPortUdpServeur());
  // Deleted after the string is written, so an interruption between the two still leaves a stored
  // port.
  registre.DetruireValeur(ValeurPortUdpEcoute);
  registre.EcrireChaine(ValeurPortTcpServeur, serveur.GetPortTcpServeur());
  registre.EcrireEntier(ValeurVerrouillage, verrouillageAutomatique ? 1 : 0);
  registre.DetruireValeur(ValeurPremierPortTcp);
  registre.DetruireValeur(ValeurIconifier);
}
