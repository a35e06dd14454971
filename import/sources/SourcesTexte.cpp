#include "import/sources/SourcesTexte.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QTextStream>
#include <QThread>
#include <algorithm>
#include <cstring>
#include <utility>

#include "foundation/noyau/ChainesRessource.h"
#include "foundation/texte/FichierTexte.h"
#include "foundation/texte/OutilsChaines.h"

RESOURCESTRING(ImportExportTxt_RS_FinDesDonnees, "Import demandé après fin des données");

namespace {

constexpr char16_t GuillemetTexte = u'"';

// Where each line of the text starts and ends. The breaks are found by
// searches for CR and for LF, each running ahead to its next one.
std::vector<std::pair<qsizetype, qsizetype>> CouperEnLignes(const QString& texte) {
  std::vector<std::pair<qsizetype, qsizetype>> lignes;
  const QStringView vue(texte);
  const qsizetype n = vue.size();
  qsizetype debut = 0;
  qsizetype cr = vue.indexOf(u'\r');
  qsizetype lf = vue.indexOf(u'\n');
  while (cr >= 0 || lf >= 0) {
    qsizetype i = cr < 0 ? lf : lf < 0 ? cr : std::min(cr, lf);
    lignes.emplace_back(debut, i);
    if (i == cr && i + 1 < n && vue[i + 1] == u'\n') ++i;
    debut = i + 1;
    if (cr >= 0 && cr < debut) cr = vue.indexOf(u'\r', debut);
    if (lf >= 0 && lf < debut) lf = vue.indexOf(u'\n', debut);
  }
  if (debut < n) lignes.emplace_back(debut, n);
  return lignes;
}

// Whether a stream that can seek holds exactly `octets` from its start,
// read in pieces without a copy of the whole. False on any doubt (a stream
// closed, sequential or of another size, a failed read): the caller then
// reads it whole and raises its errors.
bool FluxTientOctets(QIODevice& flux, const QByteArray& octets) {
  if (!flux.isOpen() || !flux.isReadable() || flux.isSequential() || flux.size() != octets.size()) return false;
  if (!flux.seek(0)) return false;
  char morceau[65536];
  qsizetype lus = 0;
  for (;;) {
    const qint64 n = flux.read(morceau, sizeof morceau);
    if (n < 0) return false;
    if (n == 0) return lus == octets.size();
    if (n > octets.size() - lus || std::memcmp(morceau, octets.constData() + lus, std::size_t(n)) != 0) return false;
    lus += qsizetype(n);
  }
}

// `valeurs[k]` becomes the text of `vue`, in its own room when nothing else
// shares it (from line to line no allocation, or one that grows it), appended
// when k is the size.
void PlacerValeur(QStringList& valeurs, qsizetype k, QStringView vue) {
  if (k == valeurs.size()) {
    valeurs.append(vue.toString());
    return;
  }
  QString& valeur = valeurs[k];
  if (vue.isEmpty() || !valeur.isDetached()) {
    valeur = vue.toString();
    return;
  }
  valeur.resize(vue.size());
  std::memcpy(valeur.data(), vue.data(), std::size_t(vue.size()) * sizeof(QChar));
}

void PlacerValeur(QStringList& valeurs, qsizetype k, QString valeur) {
  if (k == valeurs.size()) valeurs.append(std::move(valeur));
  else valeurs[k] = std::move(valeur);
}

const TOptionsFormatImportExport& OptionsTexteParDefaut() {
  static const TOptionsFormatImportExport options;
  return options;
}

}  // namespace

QStringList DecouperLigneDelimitee(const QString& ligne, QChar separateur) {
  QStringList valeurs;
  DecouperLigneDelimitee(QStringView(ligne), separateur, valeurs);
  return valeurs;
}

void DecouperLigneDelimitee(QStringView ligne, QChar separateur, QStringList& valeurs) {
  // The values of the last line keep their place and room: each is
  // overwritten, the ones left over dropped at the end.
  qsizetype k = 0;
  const qsizetype n = ligne.size();
  const QChar* c = ligne.data();
  // Values are short: a plain walk to the separator costs less than a search call.
  const auto finValeur = [&](qsizetype depuis) {
    while (depuis < n && c[depuis] != separateur) ++depuis;
    return depuis;
  };
  qsizetype i = 0;
  while (i < n) {
    if (c[i] != GuillemetTexte) {
      // The common case: the value runs to the separator.
      const qsizetype fin = finValeur(i);
      PlacerValeur(valeurs, k++, ligne.sliced(i, fin - i));
      i = fin;
    } else {
      QString valeur;
      ++i;
      while (i < n) {
        if (c[i] == GuillemetTexte) {
          if (i + 1 < n && c[i + 1] == GuillemetTexte) {
            valeur += QChar(GuillemetTexte);
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        valeur += c[i++];
      }
      // What follows a closing quote up to the separator stays in the same value.
      const qsizetype fin = finValeur(i);
      valeur += ligne.sliced(i, fin - i);
      PlacerValeur(valeurs, k++, std::move(valeur));
      i = fin;
    }
    if (i < n) {
      // On the separator: one at the very end adds a last, empty value.
      ++i;
      if (i == n) PlacerValeur(valeurs, k++, QString());
    }
  }
  if (k < valeurs.size()) valeurs.resize(k);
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
  // The lines stay until the next load has read the bytes: the same bytes
  // keep them, decoded and cut once.
  FCharge = false;
  FCurseur = 0;
}

void TTextStreamReader::Charger() {
  if (FCharge) return;
  // The same bytes as last time keep the lines; they are compared in place.
  if (FOctetsLus && FluxTientOctets(FStream, FOctets)) {
    FCharge = true;
    return;
  }
  QByteArray octets = LireOctetsFlux(FStream);
  if (!FOctetsLus || octets != FOctets) {
    FOctetsLus = false;
    FStrs.clear();
    FStrsFaites = false;
    PEncodage effectif;
    const int marque = DetecterEncodage(octets, effectif, FDefaultEncoding);
    // The text after the mark, read in place.
    FTexte = effectif->GetString(marque > 0 ? QByteArray::fromRawData(octets.constData() + marque, octets.size() - marque)
                                            : octets);
    LibererEncodage(effectif);
    FLignes = CouperEnLignes(FTexte);
    FOctets = std::move(octets);
    FOctetsLus = true;
  }
  FCharge = true;
}

QString TTextStreamReader::ReadLine() { return LireLigneVue().toString(); }

QStringView TTextStreamReader::LireLigneVue() {
  Charger();
  if (std::size_t(FCurseur) >= FLignes.size()) return {};
  const auto [debut, fin] = FLignes[std::size_t(FCurseur++)];
  return QStringView(FTexte).sliced(debut, fin - debut);
}

int32_t TTextStreamReader::GetNbLignes() {
  Charger();
  return int32_t(FLignes.size());
}

const QStringList& TTextStreamReader::AllLines() {
  Charger();
  if (!FStrsFaites) {
    FStrs.clear();
    FStrs.reserve(qsizetype(FLignes.size()));
    for (const auto& [debut, fin] : FLignes) FStrs.append(FTexte.mid(debut, fin - debut));
    FStrsFaites = true;
  }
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
  for (int32_t i = 0; i < FNbLignesIgnorees; ++i) FReader.LireLigneVue();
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
    DecouperLigneDelimitee(FReader.LireLigneVue(), FSeparateurChamps, FValeursLigne);
    FStrLigneAJour = false;
    const TOptionsFormatImportExport& options = Options();
    const qsizetype nombre = FValeursLigne.size();
    const QString vide;
    // One variant hands every value: each value is lent to it (swapped in,
    // swapped back), so that no count of references moves and the variant
    // is empty between values.
    QString& texte = *static_cast<QString*>(FDonnee.data());
    const std::vector<int32_t>* entrees = &EntreesColonnes(correspondance);
    for (int32_t i = 0; i < correspondance.NbChampsSources(); ++i) {
      const QString& nom = i < FChampSource.size() ? FChampSource[i] : vide;
      if (correspondance.Version() != FVersionEntrees) entrees = &EntreesColonnes(correspondance);
      const int32_t entree = (*entrees)[std::size_t(i)];
      if (entree < 0) continue;  // a name without entry: nothing to hand
      if (i >= nombre) {
        correspondance.NotifierDonneeEntree(entree, nom, options, FDonnee);
        continue;
      }
      QString& valeur = FValeursLigne[i];
      texte.swap(valeur);
      const auto rendre = qScopeGuard([&] { texte.swap(valeur); });
      correspondance.NotifierDonneeEntree(entree, nom, options, FDonnee);
    }
  } catch (...) {
    suite();
    throw;
  }
  suite();
}

const std::vector<int32_t>& TSourceImportTxt::EntreesColonnes(const TCorrespondanceImport& correspondance) {
  if (&correspondance == FEntreesDe && correspondance.Version() == FVersionEntrees) return FEntrees;
  // Found again whenever the mapping or the source's names moved.
  const QString vide;
  FEntrees.resize(std::size_t(correspondance.NbChampsSources()));
  for (std::size_t i = 0; i < FEntrees.size(); ++i)
    FEntrees[i] = correspondance.EntreeDe(qsizetype(i) < FChampSource.size() ? FChampSource[qsizetype(i)] : vide);
  FEntreesDe = &correspondance;
  FVersionEntrees = correspondance.Version();
  return FEntrees;
}

const QString& TSourceImportTxt::StrLigne() const {
  if (!FStrLigneAJour) {
    FStrLigne = JoindreLigneDelimitee(FValeursLigne, FSeparateurChamps);
    FStrLigneAJour = true;
  }
  return FStrLigne;
}

void TSourceImportTxt::InitialiserCorrespondance(std::unique_ptr<TCorrespondanceImport>& correspondance) {
  FReader.Rembobiner();
  IgnorerEntete();
  if (!ProchainTupleImport()) return;
  QStringList valeurs;
  DecouperLigneDelimitee(FReader.LireLigneVue(), FSeparateurChamps, valeurs);
  for (qsizetype k = 1; k <= valeurs.size(); ++k) {
    if (k == 1) {
      if (correspondance) correspondance->Vider();
      else correspondance = std::make_unique<TCorrespondanceImport>(true);
    }
    const QString nom = QString::number(k);
    FChampSource.append(nom);
    FEntreesDe = nullptr;
    correspondance->Associer(nom, nullptr);
  }
}

QStringList TSourceImportTxt::GetEntreeCourante() {
  const int32_t curseur = FReader.NumeroLigne();
  if (curseur < 0 || curseur >= FReader.GetNbLignes()) return {};
  QStringList valeurs;
  DecouperLigneDelimitee(FReader.Ligne(curseur), FSeparateurChamps, valeurs);
  return valeurs;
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
