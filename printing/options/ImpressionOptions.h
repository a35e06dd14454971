#pragma once
// The option objects of a print job: report options (page, margins, header,
// footer), printable options (fonts, text margins, gutters,
// cross-references) and target options (printer, picture, PDF). Each reads
// and writes itself in a TProprietes tree under fixed keys: reading takes a
// key only when it exists and leaves the field as it was otherwise; a value
// of the wrong kind raises EExceptionPropriete naming the key and leaves
// that field as it was. "Pixels" are output pixels of the process-wide unit
// converter.

#include <QSize>
#include <QString>
#include <QStringList>
#include <QList>
#include <array>
#include <cstdint>

#include "printing/unites/ConvertisseurUnitesImp.h"
#include "serialisation/options/Proprietes.h"
#include "serialisation/valeurs/ConversionChaine.h"

class QPrinter;

enum class TypeGestionRenvoisImp : uint8_t {
  impRenvoisAucun,
  impRenvoisSousBloc,
  impRenvoisApresPage,
  impRenvoisCumulesALaFin
};
enum class TypeCibleRapport : uint8_t {
  impCibleAucune,
  impCibleImprimante,
  impCibleMail,
  impCiblePDF,
  impCibleICAL,
  impCiblePublication
};
enum class TypeFormatDocument : uint8_t { impA5, impA4, impA3, impPersonnalise };
enum class TypeUniteImageImp : uint8_t { imgMillimetre, imgPixel };
enum class TPrinterOrientation : uint8_t { poPortrait, poLandscape };

using TypePica = int32_t;

class TPoliceImpression {
 public:
  TypePica FTailleSouhaitee = 8;
  TypePica FTailleMin = 5;
  QString FNom = QStringLiteral("Arial");

  int TailleSouhaiteeEnPixels(int delta = 0) const;
  int TailleMinEnPixels() const;
  void Assign(const TPoliceImpression& source);
  // The keys under `prefixe` ("PolicePied." for a sub-tree of that name).
  void LireProps(const TProprietes& props, const QString& prefixe = QString());
  void EcrireProps(TProprietes& props) const;
};

class TMargesBase {
 public:
  TMargesBase() = default;
  virtual ~TMargesBase() = default;
  std::array<long double, 4> FVals{};  // left, top, right, bottom
  TypeUniteImp FUnite = TypeUniteImp::impCentimetre;

  // Entry i in pixels: even entries horizontal, odd ones vertical.
  int EnPixels(int i) const;
  void Assign(const TMargesBase& source);
};

class TMarges : public TMargesBase {
 public:
  TMarges() = default;
  TMarges(long double gauche, long double haut, long double droite, long double bas) {
    FVals = {gauche, haut, droite, bas};
  }

  long double Gauche() const { return FVals[0]; }
  long double Haut() const { return FVals[1]; }
  long double Droite() const { return FVals[2]; }
  long double Bas() const { return FVals[3]; }
  void SetGauche(long double v) { FVals[0] = v; }
  void SetHaut(long double v) { FVals[1] = v; }
  void SetDroite(long double v) { FVals[2] = v; }
  void SetBas(long double v) { FVals[3] = v; }

  int GaucheEnPixels() const { return EnPixels(0); }
  int HautEnPixels() const { return EnPixels(1); }
  int DroiteEnPixels() const { return EnPixels(2); }
  int BasEnPixels() const { return EnPixels(3); }
  // Stores the integer and switches the whole object to pixels.
  void SetGaucheEnPixels(int v) { EcrirePixels(0, v); }
  void SetHautEnPixels(int v) { EcrirePixels(1, v); }
  void SetDroiteEnPixels(int v) { EcrirePixels(2, v); }
  void SetBasEnPixels(int v) { EcrirePixels(3, v); }

  long double EnMillimetres(bool estHorizontale, long double dim) const;
  long double GaucheEnMillimetres() const { return EnMillimetres(true, FVals[0]); }
  long double HautEnMillimetres() const { return EnMillimetres(false, FVals[1]); }
  long double DroiteEnMillimetres() const { return EnMillimetres(true, FVals[2]); }
  long double BasEnMillimetres() const { return EnMillimetres(false, FVals[3]); }

 private:
  void EcrirePixels(int i, int v);
};

// One vertical gap, in entry 1.
class TMargeVerticale : public TMargesBase {
 public:
  explicit TMargeVerticale(long double valeur = 0) { FVals[1] = valeur; }
  long double Valeur() const { return FVals[1]; }
  int EnPixelsVertical() const { return EnPixels(1); }
};

// Entry 0 the horizontal gap, entry 1 the vertical one.
class TGouttieres : public TMargesBase {
 public:
  TGouttieres(long double horizontale = 0, long double verticale = 0) { FVals = {horizontale, verticale, 0, 0}; }
};

// Entry 1 the header height, entry 3 the footer height.
class TMargesHautEtBas : public TMargesBase {
 public:
  TMargesHautEtBas(long double entete = 0, long double pied = 0) { FVals = {0, entete, 0, pied}; }
};

class TRenduImage {
 public:
  explicit TRenduImage(TypeFormatDocument format = TypeFormatDocument::impA4) : FFormatDocument(format) {}

  TypeFormatDocument FormatDocument() const { return FFormatDocument; }
  void SetFormatDocument(TypeFormatDocument f) { FFormatDocument = f; }
  int TailleDocumentPersonnaliseX() const { return FTailleDocumentPersonnalise.width(); }
  int TailleDocumentPersonnaliseY() const { return FTailleDocumentPersonnalise.height(); }
  // At most TailleMaxDocPerso; ERangeError naming the key for 0 or less.
  void SetTailleDocumentPersonnaliseX(int v);
  // At least TailleMinDocPerso; ERangeError naming the key for 0 or less.
  void SetTailleDocumentPersonnaliseY(int v);
  TypeUniteImageImp UniteDocumentPersonnalise() const { return FUniteDocumentPersonnalise; }
  void SetUniteDocumentPersonnalise(TypeUniteImageImp u) { FUniteDocumentPersonnalise = u; }
  int TailleMaxDocPerso() const { return FTailleMaxDocPerso; }
  int TailleMinDocPerso() const { return FTailleMinDocPerso; }

  // Screen pixels.
  QSize TailleDocumentPixel() const;
  // Tenths of a millimetre.
  QSize TailleDocumentMM() const;
  QSize TailleDocumentPersonnaliseMM() const;
  void Assign(const TRenduImage& source);

  // Portrait millimetres of a standard format; 0 x 0 otherwise.
  static QSize TailleStandardMM(TypeFormatDocument format);

 private:
  TypeFormatDocument FFormatDocument;
  QSize FTailleDocumentPersonnalise{1024, 768};
  TypeUniteImageImp FUniteDocumentPersonnalise = TypeUniteImageImp::imgPixel;
  int FTailleMaxDocPerso = 3000;
  int FTailleMinDocPerso = 300;
};

class TOptionsCible {
 public:
  TOptionsCible() = default;
  virtual ~TOptionsCible() = default;
  TOptionsCible(const TOptionsCible&) = delete;
  TOptionsCible& operator=(const TOptionsCible&) = delete;

  virtual void LireProps(const TProprietes& props);
  virtual void EcrireProps(TProprietes& props) const;
  virtual void Assign(const TOptionsCible& source);

  TMarges FMargesNonImprimable;
  bool FUnDocumentParRessource = false;
  bool FDeclencherAlerteCible = false;
  int32_t FLimiteAlerteCible = 0;
};

class TOptionsCibleImprimante : public TOptionsCible {
 public:
  // The non-printable margins of the printer, none without one.
  explicit TOptionsCibleImprimante(const QPrinter* imprimante = nullptr);

  void LireProps(const TProprietes& props) override;
  void EcrireProps(TProprietes& props) const override;
  void Assign(const TOptionsCible& source) override;

  // Left and top from the device's physical offset (device pixels) at its
  // resolution, in tenths of a millimetre rounded up, ÷ 100 (centimetres);
  // right and bottom the same.
  void CalculerMargesNonImprimable(QPoint decalagePhysique, QSize pixelsParPouce);
  QString GetTexteFormatPapier() const;

  int32_t FNbCopies = 1;
  int16_t FFormatPapier = 0;
  bool FCopiesTriees = false;
  int16_t FQualite = 0;
  // Paper names with their paper codes.
  QList<std::pair<QString, int16_t>> FFormatPapierDisponible;
  bool FNoirEtBlanc = false;
};

class TOptionsCibleImage : public TOptionsCible {
 public:
  TOptionsCibleImage() : FRenduImage(TypeFormatDocument::impPersonnalise) {}

  void LireProps(const TProprietes& props) override;
  void EcrireProps(TProprietes& props) const override;

  TRenduImage FRenduImage;
};

class TOptionsCiblePDF : public TOptionsCibleImage {
 public:
  TOptionsCiblePDF();

  void LireProps(const TProprietes& props) override;
  void EcrireProps(TProprietes& props) const override;
  // Leaves PDFModifiable and PDFImprimable as they are.
  void Assign(const TOptionsCible& source) override;

  QString FRepertoire;
  bool FOuvertureDossier = false;
  bool FConfirmationRepertoire = true;
  bool FPDFModifiable = false;
  bool FPDFImprimable = true;
};

class TOptionsRapport {
 public:
  // Draws the zone frames when "TraceCadre" of "Options KV Impression" is on.
  TOptionsRapport();
  virtual ~TOptionsRapport() = default;
  TOptionsRapport(const TOptionsRapport&) = delete;
  TOptionsRapport& operator=(const TOptionsRapport&) = delete;

  virtual void LireProps(const TProprietes& props);
  virtual void EcrireProps(TProprietes& props) const;
  bool EnTetePagePresente() const;

  bool FDebugTrace = false;
  TPrinterOrientation FOrientation = TPrinterOrientation::poLandscape;
  QString FNomDuJob;
  bool FAvecDate = true;
  bool FAvecPage = true;
  bool FAvecBase = false;
  bool FAvecLogo = false;
  uint32_t FLogoIdent = 0;
  bool FAvecEtablissement = true;
  QString FEnteteGauche;
  bool FAvecPied = true;
  QStringList FPied;
  TMarges FMargesPage{1.0L, 1.0L, 1.0L, 1.0L};
  TMargesHautEtBas FTaillesEnteteEtPied{0.5L, 0.5L};
  TPoliceImpression FPoliceEntete;
  TPoliceImpression FPolicePied;
  TMargeVerticale FMargePiedPage{0.3L};
  QString FNomBase;
  int32_t FNbRepetitionsPourMassicotage = 1;
  TGouttieres FGouttieresMassicotage{1.0L, 1.0L};
  bool FAvecCopyright = true;
};

class TRenduTitre {
 public:
  TRenduTitre();
  TPoliceImpression FPolice;
  TFontStyles FStylePolice;
  TAlignment FAlignement = TAlignment::taCenter;
  TMargeVerticale FMargeTitre{0.1L};
  TMargeVerticale FMargeSousTitre{0.1L};
};

class TOptionsImprimable {
 public:
  TOptionsImprimable();
  virtual ~TOptionsImprimable() = default;
  TOptionsImprimable(const TOptionsImprimable&) = delete;
  TOptionsImprimable& operator=(const TOptionsImprimable&) = delete;

  virtual void LireProps(const TProprietes& props);
  virtual void EcrireProps(TProprietes& props) const;

  int HauteurLigneStd(int deltaTaillePolice = 0) const;
  int HauteurLigneCommentaireStd(int deltaTaillePolice = 0) const;
  int MiniMargeTexteEnPixels() const;

  bool FRenvoisSontDelegues = false;
  TRenduTitre FRenduTitre;
  QString FTitre = QStringLiteral("Titre non précisé");
  TGouttieres FGouttieresBlocs{1.0L, 1.0L};
  TMarges FMargesTexte{0.04L, 0.05L, 0.04L, 0.05L};
  TPoliceImpression FPolice;
  TPoliceImpression FPoliceCommentaire;
  bool FEstRenvoisParBloc = false;
  TypeGestionRenvoisImp FGestionRenvois = TypeGestionRenvoisImp::impRenvoisAucun;
  TMargeVerticale FMargeCommentaire{0.05L};
};
