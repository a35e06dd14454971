// The day's security report: an HTML page left open, one snapshot appended per tick.
//
//   head (written once, while the file is empty), each piece followed by CR LF:
//     U+FEFF "<HTML>"
//     "<HEAD><STYLE type="text/css">" and the rules of the classes body, titre,
//     titreborddroit, contenu, contenuborddroit, contenubordgauche, "</STYLE></HEAD>"
//     "<BODY class=body>"
//     "Suivi des connexions du dd/mm/yyyy<BR><BR>"
//   snapshot (no line breaks):
//     <br><hr align="left" width="800px">hh:nn:ss<br>
//     limiter table (empty without periods)
//     <table><tr><td width=440px class=body valign="top">Adresses IP connectées
//     blacklist table</td><td class=body valign="top">Postes connectés identifiés</td></tr></table>

#include <QDir>
#include <QFile>

#include "foundation/dates/DateTime.h"
#include "foundation/dates/Format.h"
#include "foundation/dates/ParametresRegionaux.h"
#include "foundation/fichiers/RepertoireExecutable.h"
#include "network/securite/BlackListageClientServeur.h"
#include "network/securite/LimitationDemandeDePresence.h"
#include "network/securite/ParametreSecuriteClientServeur.h"

namespace {
const QString CRLF = QStringLiteral("\r\n");
}

// No separator is added after RepertoireExecutable, so its result has to end with one. The quotes
// in the date pattern keep the hyphens literal, and the time part of the day has no effect on the
// name.
QString TParametreSecuriteClientServeur::GetNomFichierRapport(TDateTime jour) const {
  return RepertoireExecutable() + FDossierJournaux + QLatin1Char('/') + FSousDossierConnexions + QLatin1Char('/') +
         FormatDateTime(QStringLiteral("yyyy'-'mm'-'dd"), jour) + QStringLiteral(".log");
}

// A TDateTime counts in days, so subtracting 1 gives yesterday. The name is returned without
// checking that the file exists.
void TParametreSecuriteClientServeur::GetFichierLogStatistiques(QString& nomFichier) {
  nomFichier = GetNomFichierRapport(Date() - 1);
}

// The leading U+FEFF becomes the UTF-8 byte-order mark when EnregistrerConnexions converts the
// text, which tells a reader how to decode the accented letters. The page is left without closing
// tags because later snapshots are appended after this head.
QString TParametreSecuriteClientServeur::EnTeteRapport(TDateTime jour) {
  const QString police = QStringLiteral("font-family: Verdana, Arial, Helvetica, sans-serif; font-size: 10px;");
  return QChar(0xFEFF) + QStringLiteral("<HTML>") + CRLF + QStringLiteral("<HEAD><STYLE type=\"text/css\">") + CRLF +
         QStringLiteral(".body, .titre, .titreborddroit, .contenu, .contenuborddroit, .contenubordgauche {") + police +
         QStringLiteral("}") + CRLF +
         QStringLiteral(
             ".titre {border-left: 1px solid black; border-top: 1px solid black; "
             "border-bottom: 1px solid black;}") +
         CRLF +
         QStringLiteral(
             ".titreborddroit {border-left: 1px solid black; border-top: 1px solid black; "
             "border-right: 1px solid black; border-bottom: 1px solid black;}") +
         CRLF + QStringLiteral(".contenu, .contenuborddroit, .contenubordgauche {border-bottom: 1px solid #999999;}") +
         CRLF + QStringLiteral(".contenu {border-left: 1px solid grey;}") + CRLF +
         QStringLiteral(".contenubordgauche {border-left: 1px solid black;}") + CRLF +
         QStringLiteral(".contenuborddroit {border-left: 1px solid grey; border-right: 1px solid black;}") + CRLF +
         QStringLiteral("</STYLE></HEAD>") + CRLF + QStringLiteral("<BODY class=body>") + CRLF +
         Format(QStringLiteral("Suivi des connexions du %s<BR><BR>"),
                {FormatDateTime(ParametresRegionaux::FormatDateCourt(), jour)}) +
         CRLF;
}

// Appends one snapshot to the file of the current day. The file is opened and closed within each
// call, so a new day simply leads to a new name and no state is carried between ticks.
void TParametreSecuriteClientServeur::EnregistrerConnexions() {
  const QString dossier = RepertoireExecutable() + FDossierJournaux;
  // mkpath creates missing parents and succeeds when the folder is already there, so both calls
  // can be repeated at each tick.
  QDir().mkpath(dossier);
  QDir().mkpath(dossier + QLatin1Char('/') + FSousDossierConnexions);
  // The clock is read once for the file name, the head and the time shown. Separate readings
  // around midnight could put a snapshot of one day into the file of the other.
  const TDateTime maintenant = Now();
  QFile fichier(GetNomFichierRapport(maintenant));
  // If the file cannot be opened, this snapshot is lost and the next tick tries again.
  if (!fichier.open(QIODevice::WriteOnly | QIODevice::Append)) return;
  QString texte;
  // The size decides, not a flag, so a program restarted during the day continues the same page
  // without writing a second head.
  if (fichier.size() == 0) texte = EnTeteRapport(DateOf(maintenant));
  // These stay empty when nothing is attached; the time and the two-column table are still
  // written, so the page shows that the tick took place.
  QString limitation, liste;
  if (FLimitationPresence)
    FLimitationPresence->ProduireChainePourAffichageHTMLEvenementLimitationDemandeDePresence(limitation);
  if (FBlackListe) FBlackListe->ProduireChainePourAffichageHTMLBlackListIP(liste);
  texte += QStringLiteral("<br><hr align=\"left\" width=\"800px\">") +
           FormatDateTime(ParametresRegionaux::FormatHeureLong(), maintenant) + QStringLiteral("<br>") + limitation +
           QStringLiteral("<table><tr><td width=440px class=body valign=\"top\">Adresses IP connectées") + liste +
           QStringLiteral("</td><td class=body valign=\"top\">Postes connectés identifiés</td></tr></table>");
  // Head and snapshot go out in a single write, so the head is not written by a separate call.
  fichier.write(texte.toUtf8());
  fichier.flush();
}
