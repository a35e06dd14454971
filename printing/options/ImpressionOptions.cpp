/*
 * Reads and writes print settings in a TProprietes tree and converts their font sizes, margins and
 * page sizes between units. Every LireProps goes through LireCle, while the writers build nested
 * sub-trees that the readers address by dotted keys such as "Page.Marges.Haut", so both sides must
 * change together. Derived targets call their base first, then handle their own keys. A read that
 * raises stops there, and fields read before it keep their new values. Fonts and margins are
 * converted by the process-wide converter, whereas picture sizes and non-printable margins use a
 * converter built on the spot.
 */
#include "printing/options/ImpressionOptions.h"

#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>
#include <functional>

#include "foundation/dates/Format.h"
#include "foundation/noyau/ChainesRessource.h"
#include "printing/options/OptionsApplicationImpression.h"

RESOURCESTRING(ImpressionOptions_RS_ValeurIncorrecte, "Option d'impression \"%s\" : %s");
RESOURCESTRING(ImpressionOptions_RS_HorsLimites, "Option d'impression \"%s\" : valeur hors limites (%d)");

namespace {

// Takes the value at `cle` when there is one; a value of the wrong kind or
// out of range raises an error naming the key, the field left as it was.
void LireCle(const TProprietes& props, const QString& cle, const std::function<void(const TypeValeurProp&)>& lire) {
  TypeValeurProp valeur;
  if (!props.ChercherValeur(cle, valeur)) return;
  // The callback runs inside the try, so a failed conversion and a HorsLimites raised by the
  // callback both leave as the same exception type, with the key in front of the message.
  try {
    lire(valeur);
  } catch (const EExceptionPropriete& e) {
    throw EExceptionProprieteTypeMismatch(
        Format(ChargerChaine(ImpressionOptions_RS_ValeurIncorrecte), {cle, e.Message()}));
  }
}

void LireBool(const TProprietes& props, const QString& cle, bool& champ) {
  // The conversion comes before the assignment, so `champ` is untouched when it raises; the
  // readers below keep the same order.
  LireCle(props, cle, [&](const TypeValeurProp& v) { champ = v.AsBoolean(); });
}

void LireEntier(const TProprietes& props, const QString& cle, int32_t& champ) {
  LireCle(props, cle, [&](const TypeValeurProp& v) { champ = v.AsInteger(); });
}

// Raises a plain EExceptionPropriete. Inside a LireCle callback it is caught and raised again as a
// type mismatch; from a setter called directly it reaches the caller unchanged.
[[noreturn]] void HorsLimites(const QString& cle, int valeur) {
  throw EExceptionPropriete(Format(ChargerChaine(ImpressionOptions_RS_HorsLimites), {cle, valeur}));
}

// An enumeration's ordinal, checked against its last value.
template <class E>
void LireOrdinal(const TProprietes& props, const QString& cle, E& champ, E dernier) {
  LireCle(props, cle, [&](const TypeValeurProp& v) {
    const int32_t ordinal = v.AsInteger();
    // `dernier` must be the highest enumerator and the values must run from 0 without gaps. For
    // "Orientation" 0 and 1 pass and 2 raises, before the cast can produce a value outside the
    // enumeration.
    if (ordinal < 0 || ordinal > int32_t(dernier)) HorsLimites(cle, ordinal);
    champ = E(ordinal);
  });
}

void LireSmallInt(const TProprietes& props, const QString& cle, int16_t& champ) {
  LireCle(props, cle, [&](const TypeValeurProp& v) {
    const int32_t n = v.AsInteger();
    // Tested while still 32 bits wide: 40000 raises here, where a bare cast would wrap it to
    // -25536.
    if (n < INT16_MIN || n > INT16_MAX) HorsLimites(cle, n);
    champ = int16_t(n);
  });
}

void LireMarge(const TProprietes& props, const QString& cle, long double& champ) {
  LireCle(props, cle, [&](const TypeValeurProp& v) { champ = v.AsExtended(); });
}

// A sub-tree added to the tree, filled afterwards.
TProprietes& AjouterSousArbre(TProprietes& props, const QString& cle) {
  auto sous = std::make_shared<TProprietes>();
  props.Ajouter(cle, sous);
  // The local pointer ends with this call, so the reference is usable only as long as `props`
  // holds its share of the sub-tree.
  return *sous;
}

void LirePolice(const TProprietes& props, const QString& cle, TPoliceImpression& police) {
  // The dot turns the sub-tree's name into a path: "Police" gives "Police.TailleMin", which
  // matches what EcrireProps stores inside a "Police" sub-tree.
  police.LireProps(props, cle + '.');
}

// Asked for at each call rather than kept, so pixel results follow the converter that is current
// at that moment.
const TConvertisseurUnitesImp& Convertisseur() { return ConvertisseurUnitesImpCourant(); }

}  // namespace

// ---- TPoliceImpression

int TPoliceImpression::TailleSouhaiteeEnPixels(int delta) const {
  // `delta` is in picas and is added before the conversion: size 8 with delta 2 converts 10 picas,
  // and a negative delta shrinks the font.
  return Convertisseur().PicasEnPixelsY(FTailleSouhaitee + delta);
}
int TPoliceImpression::TailleMinEnPixels() const { return Convertisseur().PicasEnPixelsY(FTailleMin); }

void TPoliceImpression::Assign(const TPoliceImpression& source) {
  FTailleSouhaitee = source.FTailleSouhaitee;
  FTailleMin = source.FTailleMin;
  FNom = source.FNom;
}

void TPoliceImpression::LireProps(const TProprietes& props, const QString& prefixe) {
  LireEntier(props, prefixe + "TailleSouhaitee", FTailleSouhaitee);
  LireEntier(props, prefixe + "TailleMin", FTailleMin);
  LireCle(props, prefixe + "Nom", [&](const TypeValeurProp& v) { FNom = v.AsString(); });
}

// Writes bare keys, unlike LireProps, which takes a prefix: the caller passes the font's own
// sub-tree here.
void TPoliceImpression::EcrireProps(TProprietes& props) const {
  props.Ajouter("TailleSouhaitee", FTailleSouhaitee);
  props.Ajouter("TailleMin", FTailleMin);
  props.Ajouter("Nom", FNom);
}

// ---- Margins

int TMargesBase::EnPixels(int i) const {
  // Parity picks the axis because the entries run left, top, right, bottom. `i` must lie between 0
  // and 3, as the array access is not checked.
  const bool x = i % 2 == 0;
  const long double v = FVals[size_t(i)];
  switch (FUnite) {
    case TypeUniteImp::impCentimetre:
      return x ? Convertisseur().CentimetresEnPixelsX(v) : Convertisseur().CentimetresEnPixelsY(v);
    case TypeUniteImp::impInch:
      return x ? Convertisseur().InchesEnPixelsX(v) : Convertisseur().InchesEnPixelsY(v);
    case TypeUniteImp::impPixel:
      // Already in pixels, so no converter is involved. Adding 0.5 and flooring rounds halves
      // upwards: 2.5 gives 3 and -2.5 gives -2.
      return int(std::floor(v + 0.5L));
  }
  return 0;
}

void TMargesBase::Assign(const TMargesBase& source) {
  FUnite = source.FUnite;
  FVals = source.FVals;
}

void TMarges::EcrirePixels(int i, int v) {
  FVals[size_t(i)] = v;
  // The unit belongs to all four entries, and the other three are not converted: a 1.0 centimetre
  // margin left alone counts as 1 pixel from here on. Set all four together.
  FUnite = TypeUniteImp::impPixel;
}

// `dim` is read in this object's unit, whatever entry it came from; 0.5 centimetre gives 5. The
// axis only matters for pixels, whose size can differ between horizontal and vertical.
long double TMarges::EnMillimetres(bool estHorizontale, long double dim) const {
  switch (FUnite) {
    case TypeUniteImp::impCentimetre:
      return dim * 10;
    case TypeUniteImp::impInch:
      return dim / UnSur2_54 * 10;
    case TypeUniteImp::impPixel: {
      const TConvertisseurUnitesImp& c = Convertisseur();
      // Rounded to a whole output pixel first, then taken to screen pixels and from those to
      // millimetres.
      const long double ecran = std::nearbyintl(dim);
      return estHorizontale ? c.PixelsEcranXEnMillimetres(c.PixelsEnPixelsEcranX(ecran))
                            : c.PixelsEcranYEnMillimetres(c.PixelsEnPixelsEcranY(ecran));
    }
  }
  return 0;
}

// ---- TRenduImage

void TRenduImage::SetTailleDocumentPersonnaliseX(int v) {
  if (v <= 0) HorsLimites("TailleDocumentPersonnaliseX", v);
  // Too large a width is cut silently, 5000 becoming 3000, while zero or less has already raised
  // and left the old width in place.
  FTailleDocumentPersonnalise.setWidth(std::min(v, FTailleMaxDocPerso));
}

void TRenduImage::SetTailleDocumentPersonnaliseY(int v) {
  if (v <= 0) HorsLimites("TailleDocumentPersonnaliseY", v);
  // The height has a floor instead of a ceiling: 100 becomes 300, and large values pass unchanged.
  FTailleDocumentPersonnalise.setHeight(std::max(v, FTailleMinDocPerso));
}

QSize TRenduImage::TailleStandardMM(TypeFormatDocument format) {
  switch (format) {
    case TypeFormatDocument::impA5:
      return {148, 210};
    case TypeFormatDocument::impA4:
      return {210, 297};
    case TypeFormatDocument::impA3:
      return {297, 420};
    case TypeFormatDocument::impPersonnalise:
      break;
  }
  // Reached by the custom format, whose size belongs to each object and is unknown to this static
  // method. TailleDocumentPixel tests for this empty size before converting.
  return {0, 0};
}

QSize TRenduImage::TailleDocumentPixel() const {
  // A custom size is stored in screen pixels, so it needs no conversion, whatever
  // FUniteDocumentPersonnalise says.
  if (FFormatDocument == TypeFormatDocument::impPersonnalise) return FTailleDocumentPersonnalise;
  const QSize mm = TailleStandardMM(FFormatDocument);
  if (mm.isEmpty()) return {0, 0};
  const TConvertisseurUnitesImp c;
  return {c.MillimetresEnPixelsEcranX(mm.width()), c.MillimetresEnPixelsEcranY(mm.height())};
}

QSize TRenduImage::TailleDocumentPersonnaliseMM() const {
  const TConvertisseurUnitesImp c;
  // Multiplying by 10 before rounding keeps a tenth of a millimetre of precision: 1024 pixels at
  // 96 per inch are 270.93 mm, stored as 2709.
  return {int(std::nearbyintl(c.PixelsEcranXEnMillimetres(FTailleDocumentPersonnalise.width()) * 10)),
          int(std::nearbyintl(c.PixelsEcranYEnMillimetres(FTailleDocumentPersonnalise.height()) * 10))};
}

QSize TRenduImage::TailleDocumentMM() const {
  if (FFormatDocument == TypeFormatDocument::impPersonnalise) return TailleDocumentPersonnaliseMM();
  const QSize mm = TailleStandardMM(FFormatDocument);
  // Brings the standard sizes to the same tenths as the custom branch: A4 becomes 2100 x 2970.
  return mm * 10;
}

// The two size limits are left out because no method changes them, so they are equal in every
// instance.
void TRenduImage::Assign(const TRenduImage& source) {
  FFormatDocument = source.FFormatDocument;
  FTailleDocumentPersonnalise = source.FTailleDocumentPersonnalise;
  FUniteDocumentPersonnalise = source.FUniteDocumentPersonnalise;
}

// ---- Targets

void TOptionsCible::LireProps(const TProprietes& props) {
  LireBool(props, "UnDocumentParRessource", FUnDocumentParRessource);
}

void TOptionsCible::EcrireProps(TProprietes& props) const {
  // The alert fields and the non-printable margins stay out of the tree; Assign is what carries
  // them from one target to another.
  props.Ajouter("UnDocumentParRessource", FUnDocumentParRessource);
}

void TOptionsCible::Assign(const TOptionsCible& source) {
  FMargesNonImprimable.Assign(source.FMargesNonImprimable);
  FUnDocumentParRessource = source.FUnDocumentParRessource;
  FDeclencherAlerteCible = source.FDeclencherAlerteCible;
  FLimiteAlerteCible = source.FLimiteAlerteCible;
}

TOptionsCibleImprimante::TOptionsCibleImprimante(const QPrinter* imprimante) {
  // Without a usable printer the margins stay at zero and the list of paper formats stays empty.
  if (!imprimante || !imprimante->isValid()) return;
  const QRectF page = imprimante->pageRect(QPrinter::DevicePixel);
  const QRectF papier = imprimante->paperRect(QPrinter::DevicePixel);
  // The printable area's corner relative to the sheet's corner is the physical offset, in device
  // pixels, hence the resolution passed with it.
  CalculerMargesNonImprimable(QPoint(qRound(page.left() - papier.left()), qRound(page.top() - papier.top())),
                              QSize(imprimante->logicalDpiX(), imprimante->logicalDpiY()));
  const QPrinterInfo info(*imprimante);
  for (const QPageSize& taille : info.supportedPageSizes())
    FFormatPapierDisponible.append({taille.name(), int16_t(taille.windowsId())});
}

void TOptionsCibleImprimante::CalculerMargesNonImprimable(QPoint decalagePhysique, QSize pixelsParPouce) {
  const TConvertisseurUnitesImp c(pixelsParPouce, TConvertisseurUnitesImp::PixelsPerInchScreen());
  // Rounding up keeps the margin from falling short of the device's own. At 600 pixels per inch an
  // offset of 100 is 42.3 tenths of a millimetre, raised to 43, so 0.43 centimetre.
  const long double gauche = std::ceil(c.PixelsEnMillimetresX(decalagePhysique.x())) / 100;
  const long double haut = std::ceil(c.PixelsEnMillimetresY(decalagePhysique.y())) / 100;
  // Only the left and top offsets are known, so they serve for the opposite sides too. The new
  // object also sets the unit back to centimetres.
  FMargesNonImprimable = TMarges(gauche, haut, gauche, haut);
}

QString TOptionsCibleImprimante::GetTexteFormatPapier() const {
  for (const auto& [nom, code] : FFormatPapierDisponible)
    if (code == FFormatPapier) return nom;
  // The code is not in the list, as when no printer filled it.
  return QString();
}

void TOptionsCibleImprimante::LireProps(const TProprietes& props) {
  TOptionsCible::LireProps(props);
  LireBool(props, "CopiesTriees", FCopiesTriees);
  LireSmallInt(props, "FormatPapier", FFormatPapier);
  LireBool(props, "NoirEtBlanc", FNoirEtBlanc);
}

void TOptionsCibleImprimante::EcrireProps(TProprietes& props) const {
  TOptionsCible::EcrireProps(props);
  props.Ajouter("CopiesTriees", FCopiesTriees);
  // Widened for the tree; LireSmallInt checks the range on the way back. The number of copies and
  // the quality are not written.
  props.Ajouter("FormatPapier", int32_t(FFormatPapier));
  props.Ajouter("NoirEtBlanc", FNoirEtBlanc);
}

void TOptionsCibleImprimante::Assign(const TOptionsCible& source) {
  TOptionsCible::Assign(source);
  // A source of another kind gives only the common fields copied above, and the printer's own stay
  // as they were.
  if (const auto* s = dynamic_cast<const TOptionsCibleImprimante*>(&source)) {
    FFormatPapierDisponible.append(s->FFormatPapierDisponible);
    FNbCopies = s->FNbCopies;
    FFormatPapier = s->FFormatPapier;
    FCopiesTriees = s->FCopiesTriees;
    FQualite = s->FQualite;
    FNoirEtBlanc = s->FNoirEtBlanc;
  }
}

void TOptionsCibleImage::LireProps(const TProprietes& props) {
  TOptionsCible::LireProps(props);
  const TProprietes* source = &props;
  std::shared_ptr<TProprietes> html;
  // The picture keys may sit in an "ImageHTML" sub-tree or directly in `props`. EcrireProps writes
  // only the direct form. `html` is declared outside the block so that it keeps the sub-tree alive
  // while `source` points to it.
  if (props.ProprieteExiste("ImageHTML")) {
    LireCle(props, "ImageHTML", [&](const TypeValeurProp& v) { html = v.AsProprietes(); });
    source = html.get();
  }
  // Starting from the current value makes a missing key harmless: the setter then puts back what
  // was there.
  TypeFormatDocument format = FRenduImage.FormatDocument();
  LireOrdinal(*source, "FormatDocument", format, TypeFormatDocument::impPersonnalise);
  FRenduImage.SetFormatDocument(format);
  LireCle(*source, "TailleDocumentPersonnaliseX",
          [&](const TypeValeurProp& v) { FRenduImage.SetTailleDocumentPersonnaliseX(v.AsInteger()); });
  LireCle(*source, "TailleDocumentPersonnaliseY",
          [&](const TypeValeurProp& v) { FRenduImage.SetTailleDocumentPersonnaliseY(v.AsInteger()); });
  TypeUniteImageImp unite = FRenduImage.UniteDocumentPersonnalise();
  LireOrdinal(*source, "UniteDocumentPersonnalise", unite, TypeUniteImageImp::imgPixel);
  FRenduImage.SetUniteDocumentPersonnalise(unite);
}

void TOptionsCibleImage::EcrireProps(TProprietes& props) const {
  TOptionsCible::EcrireProps(props);
  props.Ajouter("FormatDocument", int32_t(FRenduImage.FormatDocument()));
  props.Ajouter("TailleDocumentPersonnaliseX", int32_t(FRenduImage.TailleDocumentPersonnaliseX()));
  props.Ajouter("TailleDocumentPersonnaliseY", int32_t(FRenduImage.TailleDocumentPersonnaliseY()));
  props.Ajouter("UniteDocumentPersonnalise", int32_t(FRenduImage.UniteDocumentPersonnalise()));
}

// The base constructor has chosen the custom format in pixels; a PDF starts as A4 in millimetres
// instead.
TOptionsCiblePDF::TOptionsCiblePDF() {
  FRenduImage.SetFormatDocument(TypeFormatDocument::impA4);
  FRenduImage.SetUniteDocumentPersonnalise(TypeUniteImageImp::imgMillimetre);
}

void TOptionsCiblePDF::LireProps(const TProprietes& props) {
  TOptionsCibleImage::LireProps(props);
  LireBool(props, "OuvertureDossier", FOuvertureDossier);
  LireBool(props, "PDFModifiable", FPDFModifiable);
  LireBool(props, "PDFImprimable", FPDFImprimable);
}

// The folder and its confirmation flag are not written, so they last only as long as the object or
// its copies made by Assign.
void TOptionsCiblePDF::EcrireProps(TProprietes& props) const {
  TOptionsCibleImage::EcrireProps(props);
  props.Ajouter("OuvertureDossier", FOuvertureDossier);
  props.Ajouter("PDFModifiable", FPDFModifiable);
  props.Ajouter("PDFImprimable", FPDFImprimable);
}

void TOptionsCiblePDF::Assign(const TOptionsCible& source) {
  TOptionsCible::Assign(source);
  if (const auto* s = dynamic_cast<const TOptionsCiblePDF*>(&source)) {
    // Copied here because TOptionsCibleImage has no Assign of its own and the base version knows
    // nothing of the picture settings.
    FRenduImage.Assign(s->FRenduImage);
    FRepertoire = s->FRepertoire;
    FUnDocumentParRessource = s->FUnDocumentParRessource;
    FOuvertureDossier = s->FOuvertureDossier;
    FConfirmationRepertoire = s->FConfirmationRepertoire;
  }
}

// ---- TOptionsRapport

TOptionsRapport::TOptionsRapport() : FDebugTrace(OptionsImpressionKV().TraceCadre) {}

void TOptionsRapport::EcrireProps(TProprietes& props) const {
  props.Ajouter("Orientation", int32_t(FOrientation));
  TProprietes& page = AjouterSousArbre(props, "Page");
  page.Ajouter("AvecPied", FAvecPied);
  // The footer lines become one string, split again on the same separator by LireProps; a line
  // that itself contains the separator comes back as two.
  page.Ajouter("Pied", FPied.join(QStringLiteral("\r\n")));
  TProprietes& entete = AjouterSousArbre(page, "Entete");
  entete.Ajouter("NomBase", FAvecBase);
  entete.Ajouter("Logo", FAvecLogo);
  entete.Ajouter("LogoIdent", FLogoIdent);
  entete.Ajouter("NomEtablissement", FAvecEtablissement);
  entete.Ajouter("NumPage", FAvecPage);
  entete.Ajouter("Date", FAvecDate);
  TProprietes& marges = AjouterSousArbre(page, "Marges");
  // Only the numbers are stored, not their unit, so reading takes them in the unit FMargesPage has
  // at that time, centimetres by default.
  marges.Ajouter("Haut", FMargesPage.Haut());
  marges.Ajouter("Bas", FMargesPage.Bas());
  marges.Ajouter("Gauche", FMargesPage.Gauche());
  marges.Ajouter("Droite", FMargesPage.Droite());
  FPolicePied.EcrireProps(AjouterSousArbre(props, "PolicePied"));
}

void TOptionsRapport::LireProps(const TProprietes& props) {
  LireOrdinal(props, "Orientation", FOrientation, TPrinterOrientation::poLandscape);
  LireBool(props, "Page.Entete.NomBase", FAvecBase);
  LireBool(props, "Page.Entete.Logo", FAvecLogo);
  LireCle(props, "Page.Entete.LogoIdent", [&](const TypeValeurProp& v) { FLogoIdent = v.AsCardinal(); });
  LireBool(props, "Page.Entete.NomEtablissement", FAvecEtablissement);
  LireBool(props, "Page.Entete.NumPage", FAvecPage);
  LireBool(props, "Page.Entete.Date", FAvecDate);
  // The indices must follow the left, top, right, bottom order of FVals, which differs from the
  // order of the keys here.
  for (auto [cle, i] : {std::pair{"Page.Marges.Haut", 1}, {"Page.Marges.Bas", 3}, {"Page.Marges.Gauche", 0},
                        {"Page.Marges.Droite", 2}})
    LireMarge(props, cle, FMargesPage.FVals[size_t(i)]);
  LireCle(props, "Page.Pied", [&](const TypeValeurProp& v) {
    const QString texte = v.AsString();
    // Splitting an empty string would give a list with one empty line, so an empty text is turned
    // into an empty list explicitly.
    FPied = texte.isEmpty() ? QStringList() : texte.split(QStringLiteral("\r\n"));
  });
  LireBool(props, "Page.AvecPied", FAvecPied);
  LirePolice(props, "PolicePied", FPolicePied);
}

bool TOptionsRapport::EnTetePagePresente() const {
  // Date, page number and logo count by their flag alone, whereas the two texts must also be
  // non-blank: with only FAvecBase on and FNomBase made of spaces, there is no header.
  return FAvecDate || FAvecPage || FAvecLogo || (FAvecBase && !FNomBase.trimmed().isEmpty()) ||
         (FAvecEtablissement && !FEnteteGauche.trimmed().isEmpty());
}

// ---- Printables

TRenduTitre::TRenduTitre() {
  FPolice.FTailleSouhaitee = 12;
  FPolice.FTailleMin = 5;
  FStylePolice.Bits = TFontStyles::fsBold;
}

TOptionsImprimable::TOptionsImprimable() {
  // Lowers the font default of 5, so body and comment texts may shrink further than the title,
  // which keeps 5.
  FPolice.FTailleMin = 3;
  FPoliceCommentaire.FTailleMin = 3;
}

void TOptionsImprimable::EcrireProps(TProprietes& props) const {
  props.Ajouter("GestionRenvois", int32_t(FGestionRenvois));
  FPolice.EcrireProps(AjouterSousArbre(props, "Police"));
  props.Ajouter("EstRenvoisParBloc", FEstRenvoisParBloc);
  TProprietes& titre = AjouterSousArbre(props, "RenduTitre");
  // Of the title settings only the font is stored; its style, alignment and margins keep their
  // constructor values after a read.
  FRenduTitre.FPolice.EcrireProps(AjouterSousArbre(titre, "Police"));
  FPoliceCommentaire.EcrireProps(AjouterSousArbre(props, "PoliceCommentaire"));
}

void TOptionsImprimable::LireProps(const TProprietes& props) {
  LireOrdinal(props, "GestionRenvois", FGestionRenvois, TypeGestionRenvoisImp::impRenvoisCumulesALaFin);
  LirePolice(props, "Police", FPolice);
  LireBool(props, "EstRenvoisParBloc", FEstRenvoisParBloc);
  LirePolice(props, "RenduTitre.Police", FRenduTitre.FPolice);
  LirePolice(props, "PoliceCommentaire", FPoliceCommentaire);
}

// Height of a one-line cell in output pixels. The three parts are converted separately, then
// added: a 33 pixel font between two margins of 5 gives 43.
int TOptionsImprimable::HauteurLigneStd(int deltaTaillePolice) const {
  return FPolice.TailleSouhaiteeEnPixels(deltaTaillePolice) + FMargesTexte.HautEnPixels() +
         FMargesTexte.BasEnPixels();
}

// Same sum as HauteurLigneStd with the comment font; both share FMargesTexte, so changing those
// margins alters both heights.
int TOptionsImprimable::HauteurLigneCommentaireStd(int deltaTaillePolice) const {
  return FPoliceCommentaire.TailleSouhaiteeEnPixels(deltaTaillePolice) + FMargesTexte.HautEnPixels() +
         FMargesTexte.BasEnPixels();
}

int TOptionsImprimable::MiniMargeTexteEnPixels() const {
  const int mini = std::min({FMargesTexte.GaucheEnPixels(), FMargesTexte.HautEnPixels(),
                             FMargesTexte.DroiteEnPixels(), FMargesTexte.BasEnPixels()});
  // Three quarters of the smallest margin, in integer arithmetic: 5 gives 3, while 1 gives 0 and
  // is raised to 1 below, so the result is at least one pixel.
  const int marge = mini * 3 / 4;
  return marge < 1 ? 1 : marge;
}
