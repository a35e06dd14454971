/*
 * Sends e-mails over SMTP, in clear or under TLS, one command and one checked reply at a time.
 * DebutSessionSmtp connects, greets the server, moves to TLS and logs in; Envoyer can then run
 * once per message, and FinSessionSmtp closes. Commands pass through EnvoyerCommande, which takes
 * the plain or the TLS path from the state of the session. With an FAttente the socket is polled
 * with a zero wait and the waiting happens in AttendreDonnees; without one the socket read itself
 * blocks. Failures are raised as exceptions, except that FinSessionSmtp only traces those of type
 * Exception.
 */
#include "messaging/smtp/ClientSmtp.h"

#include <QCoreApplication>
#include <QTimer>

#include "foundation/application/MessageSimple.h"
#include "foundation/conteneurs/MethodesMathematique.h"
#include "foundation/dates/Format.h"
#include "foundation/dates/Horloge.h"
#include "foundation/journal/Traceur.h"
#include "foundation/noyau/AnnotationsFils.h"
#include "foundation/noyau/ChainesRessource.h"
#include "foundation/texte/Encodages.h"
#include "platform/reseau/SocketClient.h"
#include "platform/tls/SessionTLS.h"

RESOURCESTRING(ClientSmtp_RS_EchecEchange, "Echec de l'échange SMTP. Message du serveur : %s");
RESOURCESTRING(ClientSmtp_RS_DelaiDepasse, "Délai d'attente dépassé, le serveur SMTP n'a pas répondu.");
RESOURCESTRING(ClientSmtp_RS_Deconnecte, "Reçu buffer de taille nulle. Déconnecté ?");
RESOURCESTRING(ClientSmtp_RS_ErreurSocket, "Erreur socket asynchrone %d");
RESOURCESTRING(ClientSmtp_RS_Interrompu, "L'envoi d'un courrier électronique a été interrompu.");
RESOURCESTRING(ClientSmtp_RS_ParametresIncomplets, "Les paramètres d'envoi des e-mails sont incomplets.");
RESOURCESTRING(ClientSmtp_RS_SansDestinataire, "Impossible d'envoyer un courrier électronique sans destinataire.");
RESOURCESTRING(ClientSmtp_RS_NonDelivreA, "Le courrier électronique n'a pas pu être délivré à %s.");
RESOURCESTRING(ClientSmtp_RS_NonDelivreAListe, "Le courrier électronique n'a pas pu être délivré à :");
RESOURCESTRING(ClientSmtp_RS_TitreConfirmation, "Message interne : confirmation d'envoi d'un courrier électronique");
RESOURCESTRING(ClientSmtp_RS_Confirmation,
               "Veuillez confirmer ou annuler l'envoi d'un courrier électronique à %s (hors du domaine Brenmoor)");
RESOURCESTRING(ClientSmtp_RS_AuthentificationEnClair,
               "Le serveur SMTP ne propose pas de communication chiffrée : l'identifiant et le mot de passe ne "
               "sont pas envoyés en clair (choisir « Communication non chiffrée » pour l'accepter).");
RESOURCESTRING(ClientSmtp_RS_AdresseIncorrecte, "Adresse électronique incorrecte (%s) : %s");

namespace {

const QString FinLigneSmtp = QStringLiteral("\r\n");
// What stands in the trace for the Base64 credentials.
const QString MasqueIdentifiants = QStringLiteral("********");

// Shared by all the clients of the process. Readers take a copy of the list under the lock and
// work on that copy.
struct TDomainesInternes {
  TMutex Verrou;
  QStringList Domaines KV_GUARDED_BY(Verrou);
};

TDomainesInternes& DomainesInternesSmtp() {
  static TDomainesInternes domaines;
  return domaines;
}

// A continuation line of a multi-line reply: "NNN-".
bool EstLigneDeSuite(QByteArrayView ligne) {
  return ligne.size() >= 4 && std::isdigit(uint8_t(ligne[0])) && std::isdigit(uint8_t(ligne[1])) &&
         std::isdigit(uint8_t(ligne[2])) && ligne[3] == '-';
}

// Complete once it ends with CR LF and its last line is not a continuation.
bool ReponseComplete(const QByteArray& octets) {
  // Example: "250-a", CR LF, "250 b", CR LF is 14 bytes, so fin is 12, the previous LF is at 6 and
  // debut is 7. The last line is then "250 b", with a space after the code, and the reply is
  // complete. With a single line lastIndexOf gives -1 and debut is 0.
  if (!octets.endsWith("\r\n"))
    return false;
  const qsizetype fin = octets.size() - 2;
  const qsizetype debut = octets.lastIndexOf('\n', fin - 1) + 1;
  return !EstLigneDeSuite(QByteArrayView(octets).sliced(debut, fin - debut));
}

QString DecoderAscii(const QByteArray& octets) { return TEncodage::ASCII()->GetString(octets); }

// An address that goes between angle brackets in a command.
void VerifierAdresseSmtp(const QString& champ, const QString& adresse) {
  // A CR LF in the address would end the command and start another one, and an angle bracket would
  // close the address early.
  for (const QChar c : adresse)
    if (c == u'\r' || c == u'\n' || c == u'<' || c == u'>' || c.unicode() < 32)
      throw Exception(Format(ChargerChaine(ClientSmtp_RS_AdresseIncorrecte),
                             {champ, QString(adresse).replace(u'\r', u' ').replace(u'\n', u' ')}));
  if (adresse.trimmed().isEmpty())
    throw Exception(Format(ChargerChaine(ClientSmtp_RS_AdresseIncorrecte), {champ, adresse}));
}

}  // namespace

TClientSmtp::TClientSmtp(const TypeParametresSmtp& parametres, TCustomTraceur* traceur,
                         IPtr<IAttenteRetourAsynchrone> attente)
    : FTraceur(traceur),
      FParametres(parametres),
      FSocket(std::make_unique<TSocketClient>()),
      FSessionTLS(std::make_unique<TSessionTLSClient>()),
      FAttente(std::move(attente)) {
  // The socket reports its errors by callback, so they are only gathered here, one per line. The
  // method that next sees a failure takes the text with std::exchange, which also empties it, so
  // an error is not reported twice.
  FSocket->SetSurErreur([this](int code) {
    if (!FErreursSocket.isEmpty())
      FErreursSocket += FinLigneSmtp;
    FErreursSocket += Format(ChargerChaine(ClientSmtp_RS_ErreurSocket), {code});
  });
  if (FParametres.SontIncomplets())
    throw Exception(ChargerChaine(ClientSmtp_RS_ParametresIncomplets));
}

TClientSmtp::~TClientSmtp() = default;

void TClientSmtp::DefinirDomainesInternes(const QStringList& domaines) {
  TDomainesInternes& d = DomainesInternesSmtp();
  TVerrouMutex verrou(d.Verrou);
  d.Domaines = domaines;
}

QStringList TClientSmtp::DomainesInternes() {
  TDomainesInternes& d = DomainesInternesSmtp();
  TVerrouMutex verrou(d.Verrou);
  return d.Domaines;
}

// Ignores case and looks for the fragment anywhere in the address. An empty fragment is skipped
// because it would match every address. With no domains set no address is internal, and Envoyer
// then asks for no confirmation.
bool TClientSmtp::EstAdresseInterne(const QString& adresse) {
  for (const QString& fragment : DomainesInternes())
    if (!fragment.isEmpty() && adresse.contains(fragment, Qt::CaseInsensitive))
      return true;
  return false;
}

uint32_t TClientSmtp::Ticks() const { return uint32_t(HorlogeCourante().TicksMs()); }

// Milliseconds left since debut, or -1 when TimeOut is 0, meaning no limit. The result is never 0,
// since 0 is what the callers pass for a poll without waiting. Example: with TimeOut 30000 and
// 12000 elapsed it gives 18001; past the limit it gives 1, and AttendreDonnees then decides
// whether to raise.
int TClientSmtp::AttenteRestante(uint32_t debut) const {
  if (FParametres.TimeOut == 0)
    return -1;
  // The unsigned subtraction stays right when the 32-bit counter wraps: from 0xFFFFFF00 to
  // 0x00000100 gives 512.
  const uint32_t ecoule = Ticks() - debut;
  return ecoule >= FParametres.TimeOut ? 1 : int(FParametres.TimeOut - ecoule) + 1;
}

void TClientSmtp::Tracer(const QString& ligne) {
  if (FTraceur)
    FTraceur->TracerChaine(ligne);
}

// Compares the start of the reply only, so a multi-line reply is judged by the code of its first
// line.
void TClientSmtp::Exiger(const QString& reponse, const char* code) {
  if (!reponse.startsWith(QLatin1String(code), Qt::CaseInsensitive))
    throw Exception(Format(ChargerChaine(ClientSmtp_RS_EchecEchange), {reponse}));
}

void TClientSmtp::VerifierInterruption() const {
  if (FInterrompu)
    throw EAbort(ChargerChaine(ClientSmtp_RS_Interrompu));
}

// Called when a read or a connection attempt has brought nothing yet. Raises once the time since
// debut is used up; otherwise returns so that the caller tries again. A return does not mean that
// data has arrived.
void TClientSmtp::AttendreDonnees(uint32_t debut) {
  if (!DelaiNonEcoule(Ticks(), debut, FParametres.TimeOut))
    throw Exception(ChargerChaine(ClientSmtp_RS_DelaiDepasse));
  if (!FAttente)
    return;  // blocking: the next read waits in the socket again
  // Wakes the loop when the time is up, whatever else happens.
  const int reste = AttenteRestante(debut);
  // No timer without a limit (-1), nor without an application object, which QTimer relies on.
  // Nothing is connected to the timer: its event alone wakes the loop. Each wait restarts it with
  // the time still left.
  if (reste > 0 && QCoreApplication::instance()) {
    if (!FReveilDelai) {
      FReveilDelai = std::make_unique<QTimer>();
      FReveilDelai->setSingleShot(true);
    }
    FReveilDelai->start(reste);
  }
  FAttente->Attendre();
  // An error reported during the wait ends the exchange now instead of at the time limit.
  if (!FErreursSocket.isEmpty()) {
    const QString erreurs = std::exchange(FErreursSocket, QString());
    throw Exception(erreurs);
  }
}

void TClientSmtp::EnvoyerOctets(const QByteArray& octets) {
  if (!FSocket->Envoyer(octets, FParametres.TimeOut == 0 ? -1 : int(FParametres.TimeOut))) {
    const QString erreurs = std::exchange(FErreursSocket, QString());
    throw Exception(erreurs.isEmpty() ? ChargerChaine(ClientSmtp_RS_Deconnecte) : erreurs);
  }
}

// Sends one line and returns the whole reply without judging its code; EnvoyerEtExiger does that.
// The mask changes only the trace, not what is sent.
QString TClientSmtp::EnvoyerCommande(const QString& commande, Masque masque) {
  VerifierInterruption();
  const QString ligne = commande + FinLigneSmtp;
  Tracer(QStringLiteral(">> ") + (masque == Masque::Identifiants ? MasqueIdentifiants : commande));
  const QByteArray octets = TEncodage::ASCII()->GetBytes(ligne);
  // Any state but estNonInitialisee takes the TLS path, so once a session has been started a
  // command does not fall back to clear text.
  if (FSessionTLS->Etat() != TypeEtatSessionTLS::estNonInitialisee) {
    const QByteArray chiffre = FSessionTLS->ChiffrerDonnees(octets);
    EnvoyerOctets(chiffre);
    Tracer(Format(QStringLiteral("  [TLS] >> %d octets"), {chiffre.size()}));
    // Must come before EchangerTLS: it announces that a reply is due, and the loop there stops as
    // soon as the session is outside an exchange.
    FSessionTLS->UnMessageDoitArriver();
    return EchangerTLS();
  }
  EnvoyerOctets(octets);
  return RecevoirReponse();
}

QString TClientSmtp::EnvoyerEtExiger(const QString& commande, const char* code, Masque masque) {
  const QString reponse = EnvoyerCommande(commande, masque);
  Exiger(reponse, code);
  return reponse;
}

QString TClientSmtp::RecevoirReponse() {
  // Taken once, before the loop, so the waits for a reply that comes in pieces share one time
  // limit.
  const uint32_t debut = Ticks();
  QByteArray reponse;
  QByteArray lus;
  for (;;) {
    VerifierInterruption();
    const auto lecture = FSocket->Lire(lus, FAttente ? 0 : AttenteRestante(debut));
    if (lecture == TSocketClient::Lecture::Fin)
      throw Exception(ChargerChaine(ClientSmtp_RS_Deconnecte));
    if (lecture == TSocketClient::Lecture::Donnees) {
      reponse += lus;
      if (ReponseComplete(reponse))
        break;
      continue;
    }
    AttendreDonnees(debut);
  }
  const QString texte = DecoderAscii(reponse);
  Tracer(QStringLiteral("<< ") + texte);
  return texte;
}

// Runs the session's state machine until it is outside an exchange: sends what it has ready, feeds
// it what the socket brings and collects the decrypted text. Used for the handshake, for replies
// and for closing, so the result can be empty.
QString TClientSmtp::EchangerTLS() {
  const uint32_t debut = Ticks();
  QByteArray reponse;
  try {
    QByteArray lus;
    for (bool fini = false; !fini;) {
      VerifierInterruption();
      switch (FSessionTLS->EtatEchange()) {
        case TypeEtatEchangeTLS::eetHorsEchange:
          fini = true;
          break;
        case TypeEtatEchangeTLS::eetPreteAEnvoyer: {
          const QByteArray octets = FSessionTLS->DonneesChiffreesAEnvoyer();
          EnvoyerOctets(octets);
          Tracer(Format(QStringLiteral("  [TLS] >> %d octets"), {octets.size()}));
          break;
        }
        case TypeEtatEchangeTLS::eetAttenteDonnees: {
          const auto lecture = FSocket->Lire(lus, FAttente ? 0 : AttenteRestante(debut));
          if (lecture == TSocketClient::Lecture::Fin)
            throw Exception(ChargerChaine(ClientSmtp_RS_Deconnecte));
          if (lecture == TSocketClient::Lecture::Rien) {
            AttendreDonnees(debut);
            break;
          }
          Tracer(Format(QStringLiteral("  [TLS] << %d octets"), {lus.size()}));
          FSessionTLS->TraiterDonneesChiffreesRecues(lus);
          break;
        }
        case TypeEtatEchangeTLS::eetDonneesRecues:
          reponse += FSessionTLS->DonneesRecuesDechiffrees();
          // One decrypted block may hold only part of a multi-line reply. Another message is then
          // announced, so that the loop goes on reading, unless the session is no longer up.
          if (!ReponseComplete(reponse) && FSessionTLS->Etat() == TypeEtatSessionTLS::estInitialisee)
            FSessionTLS->UnMessageDoitArriver();
          break;
      }
    }
  } catch (...) {
    // A failure or an interruption leaves the exchange half done, so the session is given up
    // before the error goes on.
    FSessionTLS->Abandonner();
    throw;
  }
  const QString texte = DecoderAscii(reponse);
  if (!texte.isEmpty())
    Tracer(QStringLiteral("<< ") + texte);
  return texte;
}

QString TClientSmtp::LireReponse() {
  if (FSessionTLS->Etat() == TypeEtatSessionTLS::estNonInitialisee)
    return RecevoirReponse();
  FSessionTLS->UnMessageDoitArriver();
  return EchangerTLS();
}

QString TClientSmtp::Connecter() {
  VerifierInterruption();
  FErreursSocket.clear();
  if (!FSocket->Ouvrir(FParametres.NomServeur, FParametres.PortIpServeur)) {
    const QString erreurs = std::exchange(FErreursSocket, QString());
    throw Exception(erreurs.isEmpty() ? ChargerChaine(ClientSmtp_RS_Deconnecte) : erreurs);
  }
  const uint32_t debut = Ticks();
  while (!FSocket->Connecte(FAttente ? 0 : AttenteRestante(debut))) {
    VerifierInterruption();
    // A socket that has closed itself will not connect any more, so this is tested before waiting
    // again.
    if (!FSocket->EstOuvert()) {
      const QString erreurs = std::exchange(FErreursSocket, QString());
      throw Exception(erreurs.isEmpty() ? ChargerChaine(ClientSmtp_RS_Deconnecte) : erreurs);
    }
    AttendreDonnees(debut);
  }
  QString accueil;
  if (FParametres.TLSImplicite) {
    accueil = DebutTLS();
    // The greeting may already have come with the end of the handshake; it is read only if it has
    // not, as a second read would wait for a line that is not due.
    if (accueil.isEmpty())
      accueil = LireReponse();
  } else {
    accueil = LireReponse();
  }
  Exiger(accueil, "220");
  // A relay answered first: the server's own greeting follows.
  if (accueil.contains(QStringLiteral("proxy"), Qt::CaseInsensitive)) {
    accueil = LireReponse();
    Exiger(accueil, "220");
  }
  // Taken from the last greeting read, so behind a relay the server's own decides. EnvoyerEhlo
  // chooses EHLO or HELO by it.
  FESmtp = accueil.contains(QStringLiteral("ESMTP"));
  return accueil;
}

QString TClientSmtp::EnvoyerEhlo() {
  const QString hote = TSocketClient::NomHoteLocal();
  return EnvoyerEtExiger((FESmtp ? QStringLiteral("EHLO ") : QStringLiteral("HELO ")) + hote, "250");
}

QString TClientSmtp::EnvoyerStartTls() {
  return EnvoyerEtExiger(QStringLiteral("STARTTLS"), "220");
}

QString TClientSmtp::DebutTLS() {
  Tracer(QStringLiteral("(Négociation TLS)"));
  try {
    FSessionTLS->Initialiser(FParametres.NomServeur);
  } catch (...) {
    FSessionTLS->Abandonner();
    throw;
  }
  const QString reponse = EchangerTLS();
  Tracer(QStringLiteral("Info TLS : ") + FSessionTLS->InfoTLS());
  return reponse;
}

QString TClientSmtp::FinTLS() {
  Tracer(QStringLiteral("(Fin TLS)"));
  FSessionTLS->Finaliser();
  return EchangerTLS();
}

QString TClientSmtp::EnvoyerAuthLogin() {
  // An empty reply fails the test too.
  return EnvoyerEtExiger(QStringLiteral("AUTH LOGIN"), "334");
}

QString TClientSmtp::EnvoyerIdentifiantBase64() {
  // The Base64 covers the Windows-1252 bytes: "é" is the single byte E9 and gives "6Q==", where
  // UTF-8 would give "w6k=".
  const QString base64 = QString::fromLatin1(VersWindows1252(FParametres.Identifiant).toBase64());
  return EnvoyerEtExiger(base64, "334", Masque::Identifiants);
}

QString TClientSmtp::EnvoyerMotDePasseBase64() {
  const QString base64 = QString::fromLatin1(VersWindows1252(FParametres.MotDePasse).toBase64());
  return EnvoyerEtExiger(base64, "235", Masque::Identifiants);
}

QString TClientSmtp::EnvoyerMailFrom() {
  // Only the first of several sender addresses, as in From.
  const QString adresse = FParametres.AdresseExpediteur.section(u';', 0, 0).trimmed();
  VerifierAdresseSmtp(QStringLiteral("AdresseExpediteur"), adresse);
  return EnvoyerEtExiger(QStringLiteral("MAIL FROM: <") + adresse + QLatin1Char('>'), "250");
}

QString TClientSmtp::EnvoyerRcptTo(const QString& destinataire) {
  VerifierAdresseSmtp(QStringLiteral("Destinataire"), destinataire);
  return EnvoyerEtExiger(QStringLiteral("RCPT TO: <") + destinataire + QLatin1Char('>'), "250");
}

QString TClientSmtp::EnvoyerData() {
  return EnvoyerEtExiger(QStringLiteral("DATA"), "354");
}

// The text must end with CR LF, so that the dot added here stands alone on its line;
// EnvoyerCommande adds the final CR LF. Example: a line ".b" leaves as "..b", and the server
// removes the extra dot.
QString TClientSmtp::EnvoyerDonnees(const QString& donnees) {
  QString texte = donnees;
  // A line that begins with a dot gets a second one (the first line too).
  if (texte.startsWith(u'.'))
    texte.prepend(u'.');
  texte.replace(QStringLiteral("\r\n."), QStringLiteral("\r\n.."));
  return EnvoyerEtExiger(texte + QLatin1Char('.'), "250");
}

QString TClientSmtp::EnvoyerRSet() { return EnvoyerCommande(QStringLiteral("RSET")); }

QString TClientSmtp::EnvoyerQuit() {
  return EnvoyerEtExiger(QStringLiteral("QUIT"), "221");
}

void TClientSmtp::Deconnecter() {
  if (FSessionTLS->Etat() == TypeEtatSessionTLS::estInitialisee)
    FinTLS();
  FSocket->Fermer();
}

void TClientSmtp::DebutSessionSmtp() {
  try {
    Connecter();
    QString reponse = EnvoyerEhlo();
    // An implicit TLS session is already up here and skips this step. After the switch EHLO is
    // sent again, because SMTP starts afresh under TLS.
    if (!FParametres.IgnorerStartTls && FSessionTLS->Etat() == TypeEtatSessionTLS::estNonInitialisee &&
        reponse.contains(QStringLiteral("STARTTLS"))) {
      EnvoyerStartTls();
      DebutTLS();
      EnvoyerEhlo();
    }
    if (FParametres.AvecAuthentification) {
      // Checked before AUTH LOGIN, so that no credential leaves in clear unless IgnorerStartTls
      // accepts it.
      if (FSessionTLS->Etat() != TypeEtatSessionTLS::estInitialisee && !FParametres.IgnorerStartTls)
        throw Exception(ChargerChaine(ClientSmtp_RS_AuthentificationEnClair));
      EnvoyerAuthLogin();
      EnvoyerIdentifiantBase64();
      EnvoyerMotDePasseBase64();
    }
  } catch (const Exception& e) {
    Tracer(QStringLiteral("Exception : ") + e.Message());
    throw;
  }
}

// Needs a session opened by DebutSessionSmtp. Recipients outside the internal domains are
// confirmed one by one, but only when the sender is internal. A refused recipient raises before
// DATA, so the message then goes to nobody.
void TClientSmtp::Envoyer(const QStringList& destinataires, const QString& donnees) {
  QStringList retenus;
  if (EstAdresseInterne(FParametres.AdresseExpediteur)) {
    for (const QString& destinataire : destinataires) {
      if (EstAdresseInterne(destinataire)) {
        retenus.append(destinataire);
        continue;
      }
      // OK and Cancel; any answer but OK drops the recipient.
      const int reponse = AfficherMessageSimple(true, Format(ChargerChaine(ClientSmtp_RS_Confirmation), {destinataire}),
                                                ChargerChaine(ClientSmtp_RS_TitreConfirmation), GenreMessage::Confirmation,
                                                BoutonsMessage::Fermer | BoutonsMessage::Annuler);
      if (reponse == ResultatModal::Ok)
        retenus.append(destinataire);
    }
  } else {
    retenus = destinataires;
  }
  if (retenus.isEmpty())
    throw Exception(ChargerChaine(ClientSmtp_RS_SansDestinataire));
  try {
    const bool reinitialiser = FReinitialisationNecessaire;
    // Set before the first command, so that even after a failure halfway the next message starts
    // with RSET, which clears the sender and recipients left on the server. The first message
    // sends none.
    FReinitialisationNecessaire = true;
    if (reinitialiser)
      EnvoyerRSet();
    EnvoyerMailFrom();
    for (const QString& destinataire : retenus)
      EnvoyerRcptTo(destinataire);
    EnvoyerData();
    EnvoyerDonnees(donnees);
  } catch (Exception& e) {
    QString prefixe;
    if (retenus.size() == 1) {
      prefixe = Format(ChargerChaine(ClientSmtp_RS_NonDelivreA), {retenus.front()});
    } else {
      prefixe = ChargerChaine(ClientSmtp_RS_NonDelivreAListe);
      for (const QString& destinataire : retenus)
        prefixe += FinLigneSmtp + QLatin1Char('\t') + destinataire;
    }
    // The same exception object goes on, with its type kept and the recipients put before its
    // text.
    e.SetMessage(prefixe + FinLigneSmtp + e.Message());
    Tracer(QStringLiteral("Exception : ") + e.Message());
    throw;
  }
}

void TClientSmtp::FinSessionSmtp() {
  try {
    EnvoyerQuit();
    Deconnecter();
  } catch (const Exception& e) {
    Tracer(QStringLiteral("Exception ignorée : ") + e.Message());
    // Reached when QUIT or the TLS closing failed: the socket is closed directly, without another
    // try at ending TLS.
    FSocket->Fermer();
  }
}

// The flag is looked at before each command and on each turn of the reading loops; waking FAttente
// makes a waiting client see it at once. Nothing here clears it, so later commands raise too.
void TClientSmtp::Interrompre() {
  FInterrompu = true;
  if (FAttente)
    FAttente->Interrompre();
}

// Stops after MAIL FROM: connection, login and sender are tried, but with no recipient and no DATA
// nothing is delivered.
void TClientSmtp::Tester() {
  DebutSessionSmtp();
  EnvoyerMailFrom();
  FinSessionSmtp();
}
