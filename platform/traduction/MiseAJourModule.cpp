#include "platform/traduction/MiseAJourModule.h"

#include <QFile>
#include <QFileInfo>

#include "foundation/texte/Encodages.h"
#include "foundation/journal/Traceur.h"
#include "platform/ClientHttp.h"
#include "foundation/fichiers/FichierAtomique.h"
#include "platform/Hachage.h"
#include "platform/traduction/ModulesCharges.h"
#include "platform/UrlDecomposee.h"

namespace {

void Tracer(TCustomTraceur* traceur, const QString& ligne) {
  if (traceur) traceur->TracerChaine(ligne);
}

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
  if (!fichier.open(QIODevice::ReadOnly) || fichier.size() > TailleMaxModule) return QString();
  return Md5EnHexa(fichier.readAll());
}

}  // namespace

bool MettreAJourModule(const QString& nomFichier, const QString& cheminMiseAJour, TCustomTraceur* traceur) {
  TypeUrlDecomposee url;
  url.SetUrlComplete(cheminMiseAJour + QFileInfo(nomFichier).fileName());
  Tracer(traceur, QStringLiteral("Mise à jour de ") + nomFichier + QStringLiteral(" depuis ") + url.UrlPourTrace());
  const QString echec = QStringLiteral("Échec de la mise à jour de ") + nomFichier;
  try {
    TClientHttp client(nullptr, url.PortIp, url.NomServeur);
    const QString authentification = url.AutentificationBasique();

    QString digest;
    {
      TRequeteHttp requete(client, QStringLiteral("GET"), url.ParamUrl + QStringLiteral(".md5"), url.Https);
      requete.DefinirTailleMaximaleReponse(TailleMaxDigestModule);
      requete.Executer({}, authentification);
      if (requete.StatutReponse() == QLatin1String("200")) digest = DepuisWindows1252(requete.Reponse()).trimmed();
    }
    const bool digestLisible = EstDigest(digest);
    if (digestLisible && QFileInfo::exists(nomFichier) &&
        DigestLocal(nomFichier).compare(digest, Qt::CaseInsensitive) == 0) {
      Tracer(traceur, nomFichier + QStringLiteral(" MD5 OK, pas de MAJ"));
      return true;
    }
    Tracer(traceur, nomFichier + QStringLiteral(" MD5 invalide, mise à jour nécessaire"));
    if (!digestLisible) {
      Tracer(traceur, echec);
      return false;
    }

    TRequeteHttp requete(client, QStringLiteral("GET"), url.ParamUrl, url.Https);
    requete.DefinirTailleMaximaleReponse(TailleMaxModule);
    requete.Executer({}, authentification);
    if (requete.StatutReponse() != QLatin1String("200") ||
        Md5EnHexa(requete.Reponse()).compare(digest, Qt::CaseInsensitive) != 0) {
      Tracer(traceur, echec);
      return false;
    }
    EcrireFichierAtomique(nomFichier, requete.Reponse());
    Tracer(traceur, nomFichier + QStringLiteral(" est à jour"));
    return true;
  } catch (const Exception&) {
    Tracer(traceur, echec);
    throw;
  }
}
