/*
 * Passes the program's events to two journals, an HTML file and the system log. TJournaux forwards
 * its calls to the entries of FJournaux, which are null until Initialiser has run. On the system
 * side, TJournalEvenementsWindows turns a category into a number and a priority into an event
 * type, then TEventLogger formats one datagram and sends it to a Unix socket.
 * EnregistrerJournauxEvenements creates the whole, initialises it and then publishes it as a
 * service.
 */
#include "platform/journaux/Journaux.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QFileInfo>
#include <cstring>

#include "foundation/application/ApplicationBrenmoor.h"
#include "foundation/dates/DateTime.h"
#include "foundation/noyau/DictionnaireExtensions.h"

namespace {

constexpr int FacilityDaemon = 3;

// In syslog a lower number is more severe. Information has no case of its own and takes the
// default, 6.
int Severite(TEventLogger::TypeEvenement type) {
  switch (type) {
    case TEventLogger::TypeEvenement::Erreur: return 3;
    case TEventLogger::TypeEvenement::Avertissement: return 4;
    case TEventLogger::TypeEvenement::SuccesSecurite: return 5;
    case TEventLogger::TypeEvenement::EchecSecurite: return 4;
    default: return 6;
  }
}

// Read again for each message, so a changed setting applies from the next one. An empty setting
// counts as none.
QString CheminSocket() {
  const QByteArray reglage = qgetenv("KVCONTROLEUR_SYSLOG");
  return reglage.isEmpty() ? QStringLiteral("/dev/log") : QString::fromLocal8Bit(reglage);
}

QString NomSourceParDefaut() {
  // completeBaseName() drops just the last extension: "outil.v2.bin" gives "outil.v2".
  const QString nom = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
  return nom.isEmpty() ? QStringLiteral("kvcontroleur") : nom;
}

// One line: control characters become blanks.
QString SurUneLigne(QString texte) {
  // The text was passed by value, so the caller's string stays as it was. U+2028 and U+2029 are
  // Unicode's line and paragraph separators and would break the line as well.
  for (QChar& c : texte)
    if (c.unicode() < 0x20 || c == QChar(0x2028) || c == QChar(0x2029)) c = QLatin1Char(' ');
  return texte;
}

// Fixed English names, whatever the locale, because the syslog timestamp demands them.
const char* const MoisAnglais[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

TEventLogger::TEventLogger(QString nomSource) : FNomSource(std::move(nomSource)) {}

TEventLogger::~TEventLogger() {
  // Copying is deleted in the class, so the descriptor has a single owner and is closed once.
  if (FSocket >= 0) ::close(FSocket);
}

// The category parameter is ignored; `identifiant` is the number that appears in the text. A
// failure on the way drops the message without telling the caller.
void TEventLogger::LogMessage(const QString& message, TypeEvenement type, uint32_t identifiant, uint16_t) {
  // Opened at the first message and kept. The socket is not connected: the address goes with each
  // datagram, so a log socket that was recreated is reached without reopening this one.
  if (FSocket < 0) FSocket = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (FSocket < 0) return;
  const QByteArray chemin = QFile::encodeName(CheminSocket());
  sockaddr_un adresse{};
  adresse.sun_family = AF_UNIX;
  // The strict bound leaves room for a final zero, which the zero-initialised structure already
  // holds. A path that is too long drops the message.
  if (size_t(chemin.size()) >= sizeof adresse.sun_path) return;
  std::memcpy(adresse.sun_path, chemin.constData(), size_t(chemin.size()));
  const TDateDecomposee d = DecodeDateTime(Now());
  // The day is padded with a blank and the time with zeros, as in "Jan  5 09:07:03". Months count
  // from 1, hence the index minus one.
  const QString horodatage = QStringLiteral("%1 %2 %3:%4:%5")
                                 .arg(QLatin1String(MoisAnglais[d.Mois - 1]))
                                 .arg(d.Jour, 2)
                                 .arg(d.Heure, 2, 10, QLatin1Char('0'))
                                 .arg(d.Minute, 2, 10, QLatin1Char('0'))
                                 .arg(d.Seconde, 2, 10, QLatin1Char('0'));
  // An error from the source "kv outil", process 42, number 2, starts with "<27>", from 3 * 8 + 3,
  // and goes on with "kvoutil[42]:" after the date. Blanks are taken out of the source name
  // because one would end the tag early.
  const QString datagramme = QStringLiteral("<%1>%2 %3[%4]: %5 (%6)")
                                 .arg(FacilityDaemon * 8 + Severite(type))
                                 .arg(horodatage, SurUneLigne(FNomSource).remove(QLatin1Char(' ')))
                                 .arg(QCoreApplication::applicationPid())
                                 .arg(SurUneLigne(message))
                                 .arg(identifiant);
  // The limit counts bytes of UTF-8, not characters.
  const QByteArray octets = datagramme.toUtf8().left(8192);
  ::sendto(FSocket, octets.constData(), size_t(octets.size()), MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&adresse),
           sizeof adresse);
}

// The built-in categories get 1 ("Divers") to 8 ("Export") in the order of the list, so reordering
// it changes the numbers in the log. 0 is left for an unknown category.
TJournalEvenementsWindows::TJournalEvenementsWindows() : TImplemente(true), FLogger(NomSourceParDefaut()) {
  for (const char* cle : {"Divers", "Base", "Archivage", "Sauvegarde", "Analyse", "TacheDeFond", "AntiVirus", "Export"})
    FNumeros.insert(QString::fromLatin1(cle), ++FNombreCategories);
}

void TJournalEvenementsWindows::AjouterCategorie(const QString& cle, const QString& nom, const QString&, bool, uint32_t,
                                                 uint32_t) {
  // A known key keeps its number, and a refused call uses none up; the first category added after
  // the built-in ones gets 9. The name is tested but not stored.
  if (nom.isEmpty() || FNumeros.contains(cle)) return;
  FNumeros.insert(cle, ++FNombreCategories);
}

void TJournalEvenementsWindows::Ecrire(const QString& categorie, const QString& priorite, const QString& texteCourt,
                                       const QString& detail, uint32_t) {
  using T = TEventLogger::TypeEvenement;
  // A priority that matches none of the four below is logged as an error.
  T type = T::Erreur;
  if (priorite == PrioriteJournal::Informations()) type = T::Information;
  else if (priorite == PrioriteJournal::Avertissement()) type = T::Avertissement;
  else if (priorite == PrioriteJournal::SuccesSecurite()) type = T::SuccesSecurite;
  else if (priorite == PrioriteJournal::EchecSecurite()) type = T::EchecSecurite;
  const QString message = categorie + QStringLiteral(" | ") + texteCourt + QStringLiteral(" | ") + detail;
  // The category's number is sent as the identifier, so an event of "Base" ends in "(2)".
  FLogger.LogMessage(message, type, NumeroCategorie(categorie), 0);
}

TJournaux::TJournaux(QString dossier) : TImplemente(true), FDossier(std::move(dossier)) {}

void TJournaux::Initialiser() {
  QString dossier = FDossier;
  if (dossier.isEmpty() && ApplicationBrenmoorEnregistree())
    dossier = ApplicationBrenmoor().GetRepertoireDonneesApplication();
  auto* html = Creer<TJournalEvenementsHTML>(dossier);
  // The fallback below holds its own reference, so this journal lives as long as the callback
  // does. It calls the journal directly and therefore ignores FActifs: events the file refuses
  // still reach the system log after SetActif has turned that log off.
  IPtr<IJournalEvenements> systeme(Creer<TJournalEvenementsWindows>());
  // An event the file cannot take goes to the system log.
  html->SetSecours([systeme](const QString& c, const QString& p, const QString& t, const QString& d) {
    systeme->Ecrire(c, p, t, d, 0);
  });
  // The other methods index this array with int(genre), so these positions must match the values
  // of TypeGenreJournalEvenement.
  FJournaux[0] = html;
  FJournaux[1] = systeme;
}

void TJournaux::Ecrire(const QString& categorie, const QString& priorite, const QString& texteCourt,
                       const QString& detail, uint32_t niveau) {
  for (int i = 0; i < 2; ++i)
    if (FJournaux[i] && FActifs[i]) FJournaux[i]->Ecrire(categorie, priorite, texteCourt, detail, niveau);
}

void TJournaux::AjouterCategorie(const QString& cle, const QString& nom, const QString& description, bool obligatoire,
                                 uint32_t niveauMax, uint32_t niveauActivation) {
  // FActifs is not consulted here, unlike in Ecrire: a journal that is turned off still learns the
  // categories and is up to date when turned on again.
  for (const auto& j : FJournaux)
    if (j) j->AjouterCategorie(cle, nom, description, obligatoire, niveauMax, niveauActivation);
}

void TJournaux::SetNiveauActivation(const QString& categorie, uint32_t niveau) {
  for (const auto& j : FJournaux)
    if (j) j->SetNiveauActivation(categorie, niveau);
}

void TJournaux::SetActif(TypeGenreJournalEvenement genre, bool actif) { FActifs[int(genre)] = actif; }

IPtr<IJournalEvenements> TJournaux::GetJournal(TypeGenreJournalEvenement genre) { return FJournaux[int(genre)]; }

QString TJournaux::GetNomFichier(TypeGenreJournalEvenement genre) {
  // A journal without the file interface, such as the system log, gives an empty name.
  const IPtr<IJournalEvenementsFichier> f = QueryInterfacePtr<IJournalEvenementsFichier>(FJournaux[int(genre)]);
  return f ? f->GetNomFichier() : QString();
}

QFile* TJournaux::GetFlux(TypeGenreJournalEvenement genre) {
  const IPtr<IJournalEvenementsFichier> f = QueryInterfacePtr<IJournalEvenementsFichier>(FJournaux[int(genre)]);
  // Null for a journal that has no file, so the caller must test the result.
  return f ? f->GetFlux() : nullptr;
}

void TJournaux::Afficher(TypeGenreJournalEvenement genre) {
  if (FJournaux[int(genre)]) FJournaux[int(genre)]->Afficher();
}

void EnregistrerJournauxEvenements(const QString& dossier) {
  // A second call changes nothing, even with another folder.
  if (GetJournauxEvenements()) return;
  IPtr<IJournauxEvenements> journaux(Creer<TJournaux>(dossier));
  // Done before the service is registered, so whoever obtains the service finds both journals in
  // place.
  journaux->Initialiser();
  AjouterService<IJournauxEvenements>(journaux.get());
}

void RetirerJournauxEvenements() { TSingletonDictionnaireExtensions::SupprimerExtension(IJournauxEvenements::IID); }
