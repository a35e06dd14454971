/*
 * Keeps an event journal as an HTML page that grows by one script line per event. An event passes
 * the level threshold of its category, then the file is opened or created with its page head,
 * backed up and emptied if it has grown too large, and the line is appended. The private steps
 * report failure by throwing EInOutError; Ecrire and Afficher absorb it, so callers see no
 * exception. The open file and the category table are shared by these steps, which count on Ouvrir
 * having run first.
 */
#include "foundation/journal/JournalEvenements.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <utility>

#include "foundation/dates/DateTime.h"
#include "foundation/noyau/ChainesRessource.h"
#include "foundation/noyau/DictionnaireExtensions.h"
#include "foundation/noyau/Exceptions.h"

RESOURCESTRING(Journal_RS_Informations, "Informations");
RESOURCESTRING(Journal_RS_Avertissement, "Avertissement");
RESOURCESTRING(Journal_RS_Anomalie, "Anomalie");
RESOURCESTRING(Journal_RS_SuccesSecurite, "SuccesSecurite");
RESOURCESTRING(Journal_RS_EchecSecurite, "EchecSecurite");
RESOURCESTRING(Journal_RS_TailleMax, "Taille maximale atteinte");
RESOURCESTRING(Journal_RS_SauvegardeDans, "Sauvegarde dans le fichier : ");

namespace PrioriteJournal {
QString Informations() { return ChargerChaine(Journal_RS_Informations); }
QString Avertissement() { return ChargerChaine(Journal_RS_Avertissement); }
QString Anomalie() { return ChargerChaine(Journal_RS_Anomalie); }
QString SuccesSecurite() { return ChargerChaine(Journal_RS_SuccesSecurite); }
QString EchecSecurite() { return ChargerChaine(Journal_RS_EchecSecurite); }
}  // namespace PrioriteJournal

IPtr<IJournauxEvenements> GetJournauxEvenements() { return GetService<IJournauxEvenements>(); }

bool TryGetJournauxEvenements(IPtr<IJournauxEvenements>& journaux) {
  journaux = GetJournauxEvenements();
  return bool(journaux);
}

namespace {

const QString Interne = QStringLiteral("Interne");

// A JavaScript string body that is safe inside a <SCRIPT> element: quotes,
// backslashes, markup characters and every control or line-separator
// character are escaped; a CR LF pair is one "\n".
QString EchapperPourScript(const QString& texte) {
  QString r;
  r.reserve(texte.size() + 8);
  for (qsizetype i = 0; i < texte.size(); ++i) {
    const char16_t c = texte[i].unicode();
    switch (c) {
      case u'\\': r += QStringLiteral("\\\\"); break;
      case u'"': r += QStringLiteral("\\\""); break;
      case u'\'': r += QStringLiteral("\\'"); break;
      case u'\n': r += QStringLiteral("\\n"); break;
      case u'\r':
        if (i + 1 < texte.size() && texte[i + 1] == QLatin1Char('\n')) {
          r += QStringLiteral("\\n");
          ++i;
        } else {
          r += QStringLiteral("\\r");
        }
        break;
      case u'<':
      case u'>':
      case u'&':
      case u'\u2028':
      case u'\u2029': r += QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0')); break;
      default:
        if (c < 0x20 || c == 0x7F) r += QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0'));
        else r += QChar(c);
    }
  }
  return r;
}

// The standard data folder, for a journal given no folder.
QString DossierDonneesParDefaut() {
  const QString d = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  return d.isEmpty() ? QDir::homePath() : d;
}

}  // namespace

TJournalEvenementsHTML::TJournalEvenementsHTML(const QString& dossier, const QString& nomBase,
                                               const QString& sousDossier)
    : TImplemente(true) {
  const QString racine = dossier.isEmpty() ? DossierDonneesParDefaut() : dossier;
  FDossier = QDir(racine).filePath(sousDossier.isEmpty() ? QStringLiteral("JournalEvenements") : sousDossier);
  FNomBase = nomBase.isEmpty() ? QStringLiteral("Journal") : nomBase;
  FDossierTemporaire = QDir::tempPath();
  // Sauvegarder takes the name of this category for its own line, so it must exist from the start.
  // With an activation level of 1, events of level 0 and 1 are written and those of level 2 are
  // dropped.
  AjouterCategorie(Interne, Interne, Interne, true, 1, 1);
}

TJournalEvenementsHTML::~TJournalEvenementsHTML() = default;

QString TJournalEvenementsHTML::GetNomFichier() { return QDir(FDossier).filePath(FNomBase + FExtension); }

QString TJournalEvenementsHTML::LigneEvenement(qint64 processus, const QString& categorie, const QString& priorite,
                                               const QString& texteCourt, const QString& detail, const QString& date,
                                               const QString& heure) {
  // The order is that of the parameters of AjouterEvenement in the page's script; the process
  // number is passed as a quoted string like the rest.
  const QString arguments[] = {QString::number(processus), categorie, priorite, texteCourt, detail, date, heure};
  QString ligne = QStringLiteral("<SCRIPT>AjouterEvenement (");
  for (int i = 0; i < 7; ++i) {
    if (i) ligne += QStringLiteral(", ");
    ligne += QLatin1Char('"') + EchapperPourScript(arguments[i]) + QLatin1Char('"');
  }
  return ligne + QStringLiteral(");</SCRIPT>");
}

void TJournalEvenementsHTML::AjouterCategorie(const QString& cle, const QString& nom, const QString& description,
                                              bool obligatoire, uint32_t niveauMax, uint32_t niveauActivation) {
  // The activation level comes before the maximum in TCategorie, the reverse of the parameter
  // order here. Adding a key again replaces the whole entry, including a level set since by
  // SetNiveauActivation.
  FCategories.insert(cle, TCategorie{cle, nom, description, obligatoire, niveauActivation, niveauMax});
}

void TJournalEvenementsHTML::SetNiveauActivation(const QString& categorie, uint32_t niveau) {
  const auto it = FCategories.find(categorie);
  if (it != FCategories.end()) it->FNiveauActivation = niveau;
}

void TJournalEvenementsHTML::Ecrire(const QString& categorie, const QString& priorite, const QString& texteCourt,
                                    const QString& detail, uint32_t niveau) {
  // Any failure, from a full disk to a missing folder, hands the raw event to FSecours when one is
  // set. An exception from the fallback is swallowed too, which keeps the promise that writing
  // never fails for the caller.
  try {
    EcrireSansSecours(categorie, priorite, texteCourt, detail, niveau);
  } catch (...) {
    if (FSecours) {
      try {
        FSecours(categorie, priorite, texteCourt, detail);
      } catch (...) {}
    }
  }
}

void TJournalEvenementsHTML::EcrireSansSecours(const QString& categorie, const QString& priorite,
                                               const QString& texteCourt, const QString& detail, uint32_t niveau) {
  const auto it = FCategories.constFind(categorie);
  // An unknown category is dropped silently, and so is a level above the threshold. This comes
  // before Ouvrir, so a filtered event does not even create the file.
  if (it == FCategories.cend() || it->FNiveauActivation < niveau) return;
  Ouvrir();
  const qint64 processus = QCoreApplication::applicationPid();
  const TDateTime maintenant = Now();
  const QString heure = FormatDateTime(QStringLiteral("hh:mm:ss:z"), maintenant);
  const QString date = FormatDateTime(QStringLiteral("ddddd"), maintenant);
  // Checked before the line is added, so the file may pass the limit by one event: at exactly
  // 1000000 bytes the line still goes in, and the next event makes the backup first.
  if (FFichier->size() > FTailleMax) Sauvegarder(processus, date, heure);
  Ajouter(LigneEvenement(processus, it->FNom, priorite, texteCourt, detail, date, heure));
}

void TJournalEvenementsHTML::Ouvrir() {
  // The name is checked as well as the handle: a file deleted while open would go on taking writes
  // that nobody could find. Opening again then creates a fresh one.
  if (FFichier && FFichier->isOpen() && QFileInfo::exists(FFichier->fileName())) return;
  if (!QDir().mkpath(FDossier)) throw EInOutError(FDossier);
  FFichier = std::make_unique<QFile>(GetNomFichier());
  const bool nouveau = !FFichier->exists();
  // Append mode: lines from several processes never overwrite each other.
  if (!FFichier->open(QIODevice::ReadWrite | QIODevice::Append)) throw EInOutError(FFichier->errorString());
  // An existing but empty file gets the head as well, since event lines need the script it
  // defines.
  if (nouveau || FFichier->size() == 0) EcrireEnTete();
}

void TJournalEvenementsHTML::EcrireEnTete() {
  QString tete = EnTete();
  // The page text must come with bare line feeds; a CR LF already in it would become CR CR LF.
  tete.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  FFichier->write("\xEF\xBB\xBF");
  FFichier->write(tete.toUtf8());
  FFichier->write("\r\n");
  if (!FFichier->flush()) throw EInOutError(FFichier->errorString());
}

void TJournalEvenementsHTML::Ajouter(const QString& texte) {
  const QByteArray ligne = texte.toUtf8() + "\r\n";
  if (FFichier->write(ligne) != ligne.size() || !FFichier->flush()) throw EInOutError(FFichier->errorString());
}

void TJournalEvenementsHTML::Sauvegarder(qint64 processus, const QString& date, const QString& heure) {
  const QString nom = FPrefixeSauvegarde + QLatin1Char('_') +
                      FormatDateTime(QStringLiteral("dd_mm_yy__hh_nn_ss_zzz"), Now()) + FExtension;
  const QString chemin = QDir(FDossier).filePath(nom);
  // QFile::copy refuses to overwrite, so a file of the same name has to go first.
  QFile::remove(chemin);
  // The flush lets the copy, which reads the file by name, see every buffered byte. The journal is
  // emptied only after the copy succeeded; if it fails, the exception leaves the journal whole.
  if (!FFichier->flush() || !QFile::copy(FFichier->fileName(), chemin)) throw EInOutError(chemin);
  if (!FFichier->resize(0)) throw EInOutError(FFichier->errorString());
  EcrireEnTete();
  const auto interne = FCategories.value(Interne);
  // Uses Ajouter and not Ecrire, which would go through the level and size checks again from
  // inside a write.
  Ajouter(LigneEvenement(processus, interne.FNom, PrioriteJournal::Informations(), ChargerChaine(Journal_RS_TailleMax),
                         ChargerChaine(Journal_RS_SauvegardeDans) + nom, date, heure));
  // One backup too many: the oldest goes.
  const QFileInfoList sauvegardes =
      QDir(FDossier).entryInfoList({FPrefixeSauvegarde + QLatin1Char('*')}, QDir::Files, QDir::NoSort);
  // At most one file goes per backup: with a limit of 10, the eleventh backup removes the oldest.
  if (sauvegardes.size() > FNombreMaxSauvegardes) {
    // By creation, then by modification: files made within one tick of the
    // file system's clock share their creation time.
    auto anciennete = [](const QFileInfo& f) {
      return std::pair(f.birthTime().isValid() ? f.birthTime() : f.lastModified(), f.lastModified());
    };
    const QFileInfo* plusAncienne = &sauvegardes.first();
    for (const QFileInfo& f : sauvegardes)
      if (anciennete(f) < anciennete(*plusAncienne)) plusAncienne = &f;
    QFile::remove(plusAncienne->absoluteFilePath());
  }
}

void TJournalEvenementsHTML::Afficher() {
  try {
    Ouvrir();
    // The copy has the extension ".html" so that the desktop opens it as a web page, which ".log"
    // would not ensure. It is a snapshot: later events do not appear in it.
    const QString copie = QDir(FDossierTemporaire).filePath(FNomBase + QStringLiteral(".html"));
    QFile::remove(copie);
    if (QFile::copy(GetNomFichier(), copie)) QProcess::startDetached(QStringLiteral("xdg-open"), {copie});
  } catch (...) {}
}
