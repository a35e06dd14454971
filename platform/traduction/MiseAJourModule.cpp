/*
 * Brings one language module file up to date with two requests on the same HTTP client: the digest
 * first, then the module if the local file does not match it. Both share a single deadline,
 * measured from the start of the call. A server answer that cannot be used returns false with a
 * reason, while a bad URL, a failed request, an expired deadline or a failed write raises. The
 * file is written only after the status, digest and content checks have passed.
 */
#include "platform/traduction/MiseAJourModule.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>

#include "foundation/dates/Format.h"
#include "foundation/noyau/ChainesRessource.h"
#include "platform/http/ExceptionHttp.h"

#include "foundation/fichiers/FichierAtomique.h"
#include "foundation/journal/Traceur.h"
#include "foundation/texte/Encodages.h"
#include "platform/crypto/Hachage.h"
#include "platform/http/ClientHttp.h"
#include "platform/http/UrlDecomposee.h"
#include "platform/traduction/ModulesCharges.h"

RESOURCESTRING(MiseAJourModule_RS_DigestIllisible, "empreinte MD5 illisible sur le serveur (statut HTTP %s)");
RESOURCESTRING(MiseAJourModule_RS_StatutModule, "module refusé par le serveur (statut HTTP %s)");
RESOURCESTRING(MiseAJourModule_RS_DigestDifferent, "le module reçu ne correspond pas à son empreinte MD5");
RESOURCESTRING(MiseAJourModule_RS_ModuleInutilisable, "le module reçu n'est pas utilisable : %s");
RESOURCESTRING(MiseAJourModule_RS_DelaiEcoule, "délai de la mise à jour écoulé (%d ms)");

namespace {

void Tracer(TCustomTraceur* traceur, const QString& ligne) {
  if (traceur) traceur->TracerChaine(ligne);
}

// Also filters out a page sent with status 200 in place of the digest: its text is not exactly 32
// hexadecimal characters.
bool EstDigest(const QString& texte) {
  if (texte.size() != 32) return false;
  for (QChar c : texte)
    if (!c.isDigit() && !(c.toLower() >= u'a' && c.toLower() <= u'f')) return false;
  return true;
}

QString Md5EnHexa(const QByteArray& octets) {
  TypeValeurHachage valeur;
  CalculerHachageMD5(octets.constData(), octets.size(), valeur);
  return HachageEnHexa(valeur);
}

// The local module's digest, empty when it has no readable file.
QString DigestLocal(const QString& nomFichier) {
  QFile fichier(nomFichier);
  // An unreadable or oversized file gives an empty digest, which cannot equal a 32-digit one, so
  // the module is downloaded again.
  if (!fichier.open(QIODevice::ReadOnly) || fichier.size() > TailleMaxModule) return QString();
  return Md5EnHexa(fichier.readAll());
}

}  // namespace

qint64 DelaiMiseAJourModuleMs() {
  bool ok = false;
  const double secondes = qEnvironmentVariable(VariableDelaiMiseAJourModule).toDouble(&ok);
  // Fractions are accepted: "2.5" gives 2500 ms. Text that is not a number, zero, a negative value
  // or more than 3600 gives the default; writing the test as !(secondes > 0) also catches NaN.
  if (!ok || !(secondes > 0) || secondes > 3600) return DelaiMiseAJourModuleParDefautMs;
  return qint64(secondes * 1000);
}

bool MettreAJourModule(const QString& nomFichier, const QString& cheminMiseAJour, TCustomTraceur* traceur,
                       QString* raison) {
  const qint64 delai = DelaiMiseAJourModuleMs();
  const QDeadlineTimer echeance(delai);
  // What is left of the deadline for the next request.
  auto reste = [&]() -> qint64 {
    const qint64 ms = echeance.remainingTime();
    if (ms <= 0)
      throw EExceptionWinhttp::AvecTexte(CodesWinHttp::DelaiDepasse,
                                         Format(ChargerChaine(MiseAJourModule_RS_DelaiEcoule), {delai}));
    return ms;
  };
  auto refuser = [&](const QString& pourquoi) {
    if (raison) *raison = pourquoi;
    return false;
  };
  TypeUrlDecomposee url;
  // The prefix and the file name are joined as they are, so the prefix has to end with its own
  // separator. This runs before the try block: a bad URL raises without the failure line in the
  // trace.
  url.SetUrlComplete(cheminMiseAJour + QFileInfo(nomFichier).fileName());
  Tracer(traceur, QStringLiteral("Mise à jour de ") + nomFichier + QStringLiteral(" depuis ") + url.UrlPourTrace());
  const QString echec = QStringLiteral("Échec de la mise à jour de ") + nomFichier;
  try {
    TClientHttp client(nullptr, url.PortIp, url.NomServeur);
    const QString authentification = url.AutentificationBasique();

    QString digest, statutDigest;
    {
      TRequeteHttp requete(client, QStringLiteral("GET"), url.ParamUrl + QStringLiteral(".md5"), url.Https);
      requete.DefinirTailleMaximaleReponse(TailleMaxDigestModule);
      requete.DefinirDelaiTotal(reste());
      requete.Executer({}, authentification);
      statutDigest = requete.StatutReponse();
      // With another status the digest stays empty and fails EstDigest(); the status is kept for
      // the refusal message.
      if (statutDigest == QLatin1String("200")) digest = DepuisWindows1252(requete.Reponse()).trimmed();
    }
    const bool digestLisible = EstDigest(digest);
    if (digestLisible && QFileInfo::exists(nomFichier) &&
        DigestLocal(nomFichier).compare(digest, Qt::CaseInsensitive) == 0) {
      Tracer(traceur, nomFichier + QStringLiteral(" MD5 OK, pas de MAJ"));
      return true;
    }
    Tracer(traceur, nomFichier + QStringLiteral(" MD5 invalide, mise à jour nécessaire"));
    // Without a reference digest a download could not be checked, so the update stops here and the
    // existing file stays.
    if (!digestLisible) {
      Tracer(traceur, echec);
      return refuser(Format(ChargerChaine(MiseAJourModule_RS_DigestIllisible), {statutDigest}));
    }

    TRequeteHttp requete(client, QStringLiteral("GET"), url.ParamUrl, url.Https);
    requete.DefinirTailleMaximaleReponse(TailleMaxModule);
    requete.DefinirDelaiTotal(reste());
    requete.Executer({}, authentification);
    // The first failing check gives the reason. The body is parsed as a module only once its
    // digest matches, so a truncated download is reported as a digest mismatch rather than as a
    // parsing error.
    QString pourquoi;
    if (requete.StatutReponse() != QLatin1String("200"))
      pourquoi = Format(ChargerChaine(MiseAJourModule_RS_StatutModule), {requete.StatutReponse()});
    else if (Md5EnHexa(requete.Reponse()).compare(digest, Qt::CaseInsensitive) != 0)
      pourquoi = ChargerChaine(MiseAJourModule_RS_DigestDifferent);
    else if (const QString defaut = DefautModuleLangue(requete.Reponse()); !defaut.isEmpty())
      pourquoi = Format(ChargerChaine(MiseAJourModule_RS_ModuleInutilisable), {defaut});
    if (!pourquoi.isEmpty()) {
      Tracer(traceur, echec);
      return refuser(pourquoi);
    }
    EcrireFichierAtomique(nomFichier, requete.Reponse());
    Tracer(traceur, nomFichier + QStringLiteral(" est à jour"));
    return true;
  } catch (const EExceptionWinhttp& e) {
    Tracer(traceur, echec);
    // The request cut short by the deadline: the deadline is the reason.
    if (e.Code() == CodesWinHttp::DelaiDepasse && echeance.hasExpired())
      throw EExceptionWinhttp::AvecTexte(CodesWinHttp::DelaiDepasse,
                                         Format(ChargerChaine(MiseAJourModule_RS_DelaiEcoule), {delai}));
    throw;
  } catch (const Exception&) {
    Tracer(traceur, echec);
    throw;
  }
}
