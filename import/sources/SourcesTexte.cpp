#include "import/sources/SourcesTexte.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QTextStream>
#include <QThread>
#include <algorithm>

#include "foundation/noyau/ChainesRessource.h"
#include "foundation/texte/FichierTexte.h"

RESOURCESTRING(ImportExportTxt_RS_FinDesDonnees, "Import demandé après fin des données");

namespace {

constexpr char16_t GuillemetTexte = u'"';

QStringList CouperEnLignes(const QString& texte) {
  QStringList lignes;
  qsizetype debut = 0;
  const qsizetype n = texte.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = texte[i];
    if (c != u'\r' && c != u'\n') continue;
    lignes.append(texte.mid(debut, i - debut));
    if (c == u'\r' && i + 1 < n && texte[i + 1] == u'\n') ++i;
    debut = i + 1;
  }
  if (debut < n) lignes.append(texte.mid(debut));
  return lignes;
}

const TOptionsFormatImportExport& OptionsTexteParDefaut() {
  static const TOptionsFormatImportExport options;
  return options;
}

}  // namespace

QStringList DecouperLigneDelimitee(const QString& ligne, QChar separateur) {
  QStringList valeurs;
  const qsizetype n = ligne.size();
  qsizetype i = 0;
  while (i < n) {
    QString valeur;
    if (ligne[i] == GuillemetTexte) {
      ++i;
      while (i < n) {
        if (ligne[i] == GuillemetTexte) {
          if (i + 1 < n && ligne[i + 1] == GuillemetTexte) {
            valeur += QChar(GuillemetTexte);
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        valeur += ligne[i++];
      }
    }
    // What follows a closing quote up to the separator stays in the same value.
    const qsizetype debut = i;
    while (i < n && ligne[i] != separateur) ++i;
    valeur += ligne.mid(debut, i - debut);
    valeurs.append(valeur);
    if (i < n) {
      // On the separator: one at the very end adds a last, empty value.
      ++i;
      if (i == n) valeurs.append(QString());
    }
  }
  return valeurs;
}

QString JoindreLigneDelimitee(const QStringList& valeurs, QChar separateur) {
  if (valeurs.size() == 1 && valeurs.front().isEmpty()) return QStringLiteral("\"\"");
  QString ligne;
  for (qsizetype k = 0; k < valeurs.size(); ++k) {
    if (k > 0) ligne += separateur;
    const QString& valeur = valeurs[k];
    const bool citer = valeur.contains(separateur) || valeur.contains(QChar(GuillemetTexte)) || valeur.contains(QChar(0));
    if (!citer) {
      ligne += valeur;
      continue;
    }
    QString double_ = valeur;
    double_.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    ligne += QChar(GuillemetTexte) + double_ + QChar(GuillemetTexte);
  }
  return ligne;
}

// --- TTextStreamReader

TTextStreamReader::TTextStreamReader(QIODevice& flux, PEncodage encodageSiPasBOM)
    : FStream(flux), FDefaultEncoding(encodageSiPasBOM ? std::move(encodageSiPasBOM) : TEncodage::ANSI()) {
  Rembobiner();
}

void TTextStreamReader::Rembobiner() {
  if (!FStream.isSequential()) FStream.seek(0);
  FStrs.clear();
  FCharge = false;
  FCurseur = 0;
}

void TTextStreamReader::Charger() {
  if (FCharge) return;
  QString texte;
  LireContenuFlux(FStream, texte, FDefaultEncoding);
  FStrs = CouperEnLignes(texte);
  FCharge = true;
}

QString TTextStreamReader::ReadLine() {
  Charger();
  if (FCurseur >= FStrs.size()) return QString();
  return FStrs[FCurseur++];
}

int32_t TTextStreamReader::GetNbLignes() {
  Charger();
  return int32_t(FStrs.size());
}

const QStringList& TTextStreamReader::AllLines() {
  Charger();
  return FStrs;
}

// --- TSourceImportTxt

TSourceImportTxt::TSourceImportTxt(QIODevice& flux, QChar separateurChamps, int32_t nbLignesIgnorees,
                                   TOptionsFormatImportExport* optionsFormat, PEncodage encodageSiPasBOM)
    : FReader(flux, std::move(encodageSiPasBOM)), FSeparateurChamps(separateurChamps) {
  SetOptionsFormat(optionsFormat);
  // An empty text gives -1: nothing is skipped.
  FNbLignesIgnorees = std::min(nbLignesIgnorees, FReader.GetNbLignes() - 1);
}

TSourceImportTxt::TSourceImportTxt(std::unique_ptr<QIODevice> flux, QChar separateurChamps, int32_t nbLignesIgnorees,
                                   TOptionsFormatImportExport* optionsFormat, PEncodage encodageSiPasBOM)
    : FFluxPossede(std::move(flux)),
      FReader(*FFluxPossede, std::move(encodageSiPasBOM)),
      FSeparateurChamps(separateurChamps) {
  SetOptionsFormat(optionsFormat);
  FNbLignesIgnorees = std::min(nbLignesIgnorees, FReader.GetNbLignes() - 1);
}

TSourceImportTxt::~TSourceImportTxt() = default;

const TOptionsFormatImportExport& TSourceImportTxt::Options() const {
  const TOptionsFormatImportExport* options = GetOptionsFormat();
  return options ? *options : OptionsTexteParDefaut();
}

void TSourceImportTxt::IgnorerEntete() {
  for (int32_t i = 0; i < FNbLignesIgnorees; ++i) FReader.ReadLine();
}

void TSourceImportTxt::InitialiserSource() {
  TChampImportExport::SetLocaleMode(0);
  FReader.Rembobiner();
  if (IProgression* progression = Progression()) {
    progression->SetValeurMax(uint32_t(FReader.GetNbLignes()));
    progression->SetValeur(0);
  }
  IgnorerEntete();
  FCompteur = 0;
}

bool TSourceImportTxt::ProchainTupleImport() {
  if (FNombreTuple != -1 && FNombreTuple < FCompteur) return false;
  return !FReader.Eof();
}

void TSourceImportTxt::ImporterTuple(TCorrespondanceImport& correspondance) {
  if (!ProchainTupleImport()) throw EExceptionImportExport(ChargerChaine(ImportExportTxt_RS_FinDesDonnees));
  const auto suite = [this] {
    if (IProgression* progression = Progression()) progression->SetValeur(uint32_t(FReader.NumeroLigne()));
    ++FCompteur;
  };
  try {
    const QStringList valeurs = DecouperLigneDelimitee(FReader.ReadLine(), FSeparateurChamps);
    FStrLigne = JoindreLigneDelimitee(valeurs, FSeparateurChamps);
    for (int32_t i = 0; i < correspondance.NbChampsSources(); ++i) {
      const QString valeur = i < valeurs.size() ? valeurs[i] : QString();
      correspondance.NotifierDonneeImport(GetChampSource(i), Options(), valeur);
    }
  } catch (...) {
    suite();
    throw;
  }
  suite();
}

void TSourceImportTxt::InitialiserCorrespondance(std::unique_ptr<TCorrespondanceImport>& correspondance) {
  FReader.Rembobiner();
  IgnorerEntete();
  if (!ProchainTupleImport()) return;
  const QStringList valeurs = DecouperLigneDelimitee(FReader.ReadLine(), FSeparateurChamps);
  for (qsizetype k = 1; k <= valeurs.size(); ++k) {
    if (k == 1) {
      if (correspondance) correspondance->Vider();
      else correspondance = std::make_unique<TCorrespondanceImport>(true);
    }
    const QString nom = QString::number(k);
    FChampSource.append(nom);
    correspondance->Associer(nom, nullptr);
  }
}

QStringList TSourceImportTxt::GetEntreeCourante() {
  const QStringList& lignes = FReader.AllLines();
  const int32_t curseur = FReader.NumeroLigne();
  if (curseur < 0 || curseur >= lignes.size()) return {};
  return DecouperLigneDelimitee(lignes[curseur], FSeparateurChamps);
}

void TSourceImportTxt::CopierLignesIgnorees(QTextStream& destination) {
  FReader.Rembobiner();
  for (int32_t i = 0; i < FNbLignesIgnorees; ++i) destination << FReader.ReadLine() << "\r\n";
}

// --- TSourceImportClipboard

namespace {

std::unique_ptr<QIODevice> MemoirePressePapiers() {
  auto memoire = std::make_unique<QBuffer>();
  memoire->open(QIODevice::ReadWrite);
  QString texte;
  if (qGuiApp && QThread::currentThread() == qGuiApp->thread()) texte = QGuiApplication::clipboard()->text();
  if (!texte.isEmpty()) {
    memoire->write(TEncodage::Unicode()->GetBytes(texte));
    memoire->seek(0);
  }
  return memoire;
}

}  // namespace

TSourceImportClipboard::TSourceImportClipboard(QChar separateurChamps, int32_t nbLignesIgnorees,
                                               TOptionsFormatImportExport* optionsFormat)
    : TSourceImportTxt(MemoirePressePapiers(), separateurChamps, nbLignesIgnorees, optionsFormat,
                       TEncodage::Unicode()) {}
