/*
 * Gives a supervisor without a password the one held in a file named by an environment variable.
 * DefinirMotDePasseInitialSPR tests the supervisor, reads and checks the file, then changes the
 * password through the user service under a temporary supervisor context. Each refusal of the file
 * raises before that context is touched.
 */
#include "userbase/instanciation/MotDePasseInitialSPR.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstring>

#include "foundation/dates/Format.h"
#include "foundation/noyau/ChainesRessource.h"
#include "userbase/gestion/GestionUtilisateurConnecte.h"
#include "userbase/services/ServiceUtilisateur.h"
#include "userbase/tables/BaseXiUtilisateurs.h"

RESOURCESTRING(MotDePasseInitialSPR_RS_Illisible, "Fichier du mot de passe du superviseur %s illisible : %s");
RESOURCESTRING(MotDePasseInitialSPR_RS_PasUnFichier, "Fichier du mot de passe du superviseur %s : pas un fichier");
RESOURCESTRING(MotDePasseInitialSPR_RS_Ouvert,
               "Fichier du mot de passe du superviseur %s lisible par d'autres que son propriétaire (droits %s) : "
               "le restreindre à son propriétaire (chmod 600)");
RESOURCESTRING(MotDePasseInitialSPR_RS_TropGrand, "Fichier du mot de passe du superviseur %s trop grand");
RESOURCESTRING(MotDePasseInitialSPR_RS_Vide, "Fichier du mot de passe du superviseur %s : première ligne vide");
RESOURCESTRING(MotDePasseInitialSPR_RS_TropLong,
               "Fichier du mot de passe du superviseur %s : plus de %d caractères sur la première ligne");

namespace {
constexpr qint64 TailleMaxFichierMotDePasseSPR = 4096;
constexpr int LongueurMaxMotDePasseSPR = 12;

[[noreturn]] void RefuserFichierSPR(const TChaineRessource& texte, std::initializer_list<TArgFormat> arguments) {
  throw EFichierMotDePasseSPR(Format(ChargerChaine(texte), arguments));
}
}  // namespace

// No supervisor, or a number whose article is gone, answers false, which the caller reports as
// DejaDefini. The existence test must precede Ref, which reads the article.
bool SuperviseurSansMotDePasse(TBaseXiUtilisateurs& base) {
  TXiUtilisateur& table = base.Utilisateurs();
  const uint32_t spr = table.NumeroSuperviseur();
  return spr && table.ArticleExiste(spr) && table.Ref(spr).MotDePasse.GetValeur().isEmpty();
}

QString LireFichierMotDePasseSPR(const QString& chemin) {
  // One descriptor for the checks and the read: the file checked is the one read.
  const int fd = ::open(QFile::encodeName(chemin).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) RefuserFichierSPR(MotDePasseInitialSPR_RS_Illisible, {chemin, QString::fromLocal8Bit(strerror(errno))});
  // Closes the descriptor on every way out, including the refusals that raise.
  struct Fermeture {
    int Fd;
    ~Fermeture() { ::close(Fd); }
  } fermeture{fd};
  struct stat etat {};
  if (::fstat(fd, &etat) != 0)
    RefuserFichierSPR(MotDePasseInitialSPR_RS_Illisible, {chemin, QString::fromLocal8Bit(strerror(errno))});
  if (!S_ISREG(etat.st_mode)) RefuserFichierSPR(MotDePasseInitialSPR_RS_PasUnFichier, {chemin});
  // Any right for the group or the others refuses the file: 0600 and 0400 pass, while 0640 leaves
  // 040 after the mask and is shown in the message as "0640".
  if (etat.st_mode & (S_IRWXG | S_IRWXO))
    RefuserFichierSPR(MotDePasseInitialSPR_RS_Ouvert,
                      {chemin, QStringLiteral("%1").arg(etat.st_mode & 07777, 4, 8, QLatin1Char('0'))});
  if (etat.st_size > TailleMaxFichierMotDePasseSPR) RefuserFichierSPR(MotDePasseInitialSPR_RS_TropGrand, {chemin});
  // One byte more than the limit, so that a file which grew after fstat is noticed: 4096 bytes are
  // accepted, and reading a 4097th refuses the file.
  QByteArray octets(qsizetype(TailleMaxFichierMotDePasseSPR + 1), '\0');
  qsizetype lus = 0;
  // read may return fewer bytes than asked or be interrupted by a signal, so it is repeated until
  // the end of the file or a full buffer.
  while (lus < octets.size()) {
    const ssize_t n = ::read(fd, octets.data() + lus, size_t(octets.size() - lus));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) RefuserFichierSPR(MotDePasseInitialSPR_RS_Illisible, {chemin, QString::fromLocal8Bit(strerror(errno))});
    if (n == 0) break;
    lus += n;
  }
  if (lus > TailleMaxFichierMotDePasseSPR) RefuserFichierSPR(MotDePasseInitialSPR_RS_TropGrand, {chemin});
  octets.truncate(lus);
  const qsizetype finLigne = octets.indexOf('\n');
  // Without a line feed the whole content is the line. "abc\r\n" gives "abc"; only one "\r" is
  // dropped, and spaces are kept as part of the password.
  QByteArray ligne = finLigne < 0 ? octets : octets.left(finLigne);
  if (ligne.endsWith('\r')) ligne.chop(1);
  const QString motDePasse = QString::fromUtf8(ligne);
  // Both byte buffers held the password in clear and are overwritten before the checks that may
  // raise; the decoded string is what the caller gets.
  octets.fill('\0');
  ligne.fill('\0');
  if (motDePasse.isEmpty()) RefuserFichierSPR(MotDePasseInitialSPR_RS_Vide, {chemin});
  // The size counts UTF-16 units, so a character outside the basic plane counts for two. A line of
  // 12 passes and one of 13 is refused, never cut.
  if (motDePasse.size() > LongueurMaxMotDePasseSPR)
    RefuserFichierSPR(MotDePasseInitialSPR_RS_TropLong, {chemin, LongueurMaxMotDePasseSPR});
  return motDePasse;
}

TypeMotDePasseInitialSPR DefinirMotDePasseInitialSPR(TBaseXiUtilisateurs& base, IGestionUtilisateurConnecte* connecte) {
  if (!SuperviseurSansMotDePasse(base)) return TypeMotDePasseInitialSPR::DejaDefini;
  // An unset variable and an empty one both give an empty path, hence SansFichier.
  const QString chemin = qEnvironmentVariable(VariableFichierMotDePasseSPR);
  if (chemin.isEmpty()) return TypeMotDePasseInitialSPR::SansFichier;
  TypeMotDePasseCrypte motDePasse;
  motDePasse.SetValeur(LireFichierMotDePasseSPR(chemin));
  if (!base.ListeProxies()) throw Exception(QStringLiteral("Base utilisateurs sans services"));
  const IPtr<IServiceUtilisateur> service = ServiceDeLaListe<IServiceUtilisateur>(*base.ListeProxies());
  // The change is the supervisor's own, made with its rights.
  TypeStatutConnection statut = TypeStatutConnection::NonAutorise;
  uint8_t genre = 0;
  uint32_t ident = 0, identEtendu = 0;
  if (connecte) {
    // The current state is saved before SetSuperviseur replaces it.
    connecte->GetEtat(statut, genre, ident, identEtendu);
    connecte->SetSuperviseur();
  }
  // Puts the saved state back when the function ends, even if ModifierMotDePasse raises; otherwise
  // the session would keep the supervisor's rights. It refers to the locals above, so it must be
  // declared after them. Without a connected-user object it does nothing.
  struct Retour {
    IGestionUtilisateurConnecte* Connecte;
    TypeStatutConnection& Statut;
    uint8_t& Genre;
    uint32_t &Ident, &IdentEtendu;
    ~Retour() {
      if (Connecte) Connecte->SetEtat(Statut, Genre, Ident, IdentEtendu);
    }
  } retour{connecte, statut, genre, ident, identEtendu};
  service->ModifierMotDePasse(base.Utilisateurs().NumeroSuperviseur(), motDePasse);
  return TypeMotDePasseInitialSPR::Defini;
}
