// Skin file:
//   magic    8 bytes "KVSKIN\r\n"
//   version  u32 = 1
//   body     one zlib stream (compress2, default level) of:
//     u32 n, n × { str name, u32 PNG size }          index of the pictures
//     u32 n, n × element
//     u32 n, n × font                                 the skin's fonts
//     i32 charset
//     the n PNG files, in index order
//   str     u32 byte length (at most 4096), UTF-8
//   rect    i32 left, top, width, height (|left|, |top| <= 32767, 0 <= width, height <= 32767)
//   font    str family, i32 size (|size| <= 1000), u8 style, u32 colour
//   element str name, str picture, rect normal, hot, pressed, disabled, text,
//           font, u32 hot colour, u32 pressed colour, 8 × i32 margins (|m| <= 32767),
//           u8 fill x, u8 fill y, u32 n, n × { str name, rect }
// Integers little-endian.

#include "controls/skin/FichierSkin.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <span>

#include "foundation/dates/Format.h"
#include "foundation/noyau/CodageOctets.h"
#include "platform/compression/CompressionZlib.h"

RESOURCESTRING(FichierSkin_RS_EnTeteInvalide, "Ce fichier n'est pas un fichier de skin.");
RESOURCESTRING(FichierSkin_RS_VersionInconnue, "Version de fichier de skin inconnue : %d.");
RESOURCESTRING(FichierSkin_RS_Tronque, "Fichier de skin tronqué ou corrompu.");
RESOURCESTRING(FichierSkin_RS_ImageInvalide, "Image « %s » du skin illisible.");
RESOURCESTRING(FichierSkin_RS_HorsLimites, "Fichier de skin invalide : %s hors limites (%d).");
RESOURCESTRING(FichierSkin_RS_DescriptionInvalide, "Description de skin « %s » invalide : %s");

namespace {

// Minimal sizes, to bound counts by the bytes left.
constexpr std::size_t TailleMinChaine = 4;
// Four i32 fields: left, top, width, height.
constexpr std::size_t TailleRect = 16;
// An empty family name still costs its 4-byte length, so the smallest font takes 4 + 4 + 1 + 4 =
// 13 bytes.
constexpr std::size_t TailleMinPolice = TailleMinChaine + 4 + 1 + 4;
// Two empty strings, five rectangles, a font, two colours, eight margins, two fill bytes and a
// count: 8 + 80 + 13 + 8 + 32 + 2 + 4 = 147 bytes. A field added to the element must be added here
// too, or the bound on the count becomes too loose.
constexpr std::size_t TailleMinElement = 2 * TailleMinChaine + 5 * TailleRect + TailleMinPolice + 8 + 32 + 2 + 4;

// Adds the skin's composite types to the byte writer. Each method returns the writer, so calls
// chain in the order the bytes are laid down; TLecteur must take them back in that same order.
struct TEcrivain : CodageOctets::TEcrivainOctetsDe<TEcrivain> {
  TEcrivain& Chaine(const QString& s) {
    const QByteArray utf8 = s.toUtf8();
    // The prefix counts UTF-8 bytes, not characters: "é" is written with length 2.
    return U32(uint32_t(utf8.size())).Bloc(utf8);
  }
  // Stores width and height rather than right and bottom, since QRect's right() is left + width -
  // 1.
  TEcrivain& Rect(const QRect& r) {
    return I32(int32_t(r.left())).I32(int32_t(r.top())).I32(int32_t(r.width())).I32(int32_t(r.height()));
  }
  // The size and the style are written from the fields themselves, as i32 and u8; changing the
  // type of either field would change the file format.
  TEcrivain& Police(const TPoliceSkin& p) {
    return Chaine(p.Nom).Valeur(p.Taille).Valeur(p.Style).U32(uint32_t(p.Couleur));
  }
};

// Being noreturn, it can end a branch that would otherwise have to return a value, as in the catch
// of CorpsFichierSkin.
[[noreturn]] void Tronque() { throw ESkinInvalide(ChargerChaine(FichierSkin_RS_Tronque)); }

// A cursor over bytes it does not own: FReste is a view of what is still unread and shrinks from
// the front. The QByteArray given to the constructor must outlive the reader and stay unmodified.
// A read that cannot be satisfied throws, so callers need no test after each field.
class TLecteur {
 public:
  explicit TLecteur(const QByteArray& octets)
      : FReste(reinterpret_cast<const uint8_t*>(octets.constData()), std::size_t(octets.size())) {}
  // T alone decides how many bytes are consumed, so it must be the exact type the writer used for
  // that field.
  template <class T>
  T Entier() {
    T v{};
    if (!CodageOctets::Decoder(FReste, v)) Tronque();
    return v;
  }
  // A count of items of at least `tailleMin` bytes each, checked against
  // its ceiling and against what is left.
  uint32_t Nombre(std::size_t tailleMin, uint32_t maximum, const char* quoi) {
    const uint32_t n = Entier<uint32_t>();
    if (n > maximum) HorsLimites(quoi, n);
    // Dividing what is left, instead of multiplying n, cannot overflow. With 100 bytes left and
    // fonts of at least 13 bytes, a count of 7 passes and 8 is refused.
    if (n > FReste.size() / tailleMin) Tronque();
    return n;
  }
  // A value in [minimum, maximum].
  int32_t Borne(int32_t minimum, int32_t maximum, const char* quoi) {
    const int32_t v = Entier<int32_t>();
    if (v < minimum || v > maximum) HorsLimites(quoi, v);
    return v;
  }
  QString Chaine() {
    const uint32_t n = Entier<uint32_t>();
    // Both tests come before the bytes are touched: subspan past the end of the view is undefined
    // behaviour. A length of 0 is valid and gives an empty string.
    if (n > TailleMaxChaineSkin || n > FReste.size()) Tronque();
    const QString s = QString::fromUtf8(reinterpret_cast<const char*>(FReste.data()), qsizetype(n));
    FReste = FReste.subspan(n);
    return s;
  }
  // Bounded so that no edge (x + width - 1) overflows.
  QRect Rect() {
    // Read into locals one statement at a time, because the evaluation order of constructor
    // arguments in parentheses is unspecified and the fields could be swapped.
    const int32_t x = Borne(-CoordonneeMaxSkin, CoordonneeMaxSkin, "rectangle");
    const int32_t y = Borne(-CoordonneeMaxSkin, CoordonneeMaxSkin, "rectangle");
    const int32_t l = Borne(0, CoordonneeMaxSkin, "rectangle");
    const int32_t h = Borne(0, CoordonneeMaxSkin, "rectangle");
    return QRect(x, y, l, h);
  }
  TPoliceSkin Police() {
    TPoliceSkin p;
    p.Nom = Chaine();
    // Only the size has a range here, -1000 to 1000; any style byte and any colour are accepted as
    // stored.
    p.Taille = Borne(-TaillePoliceMaxSkin, TaillePoliceMaxSkin, "taille de police");
    p.Style = Entier<uint8_t>();
    p.Couleur = TColor(Entier<uint32_t>());
    return p;
  }
  TypeRemplissageSkin Remplissage() {
    const uint8_t v = Entier<uint8_t>();
    // Repeter (1) is the highest enumerator, so 2 to 255 are refused before the cast can produce a
    // value with no name. A new enumerator has to move this limit.
    if (v > uint8_t(TypeRemplissageSkin::Repeter)) Tronque();
    return TypeRemplissageSkin(v);
  }
  QByteArray Octets(uint32_t n) {
    if (n > FReste.size()) Tronque();
    // This constructor copies the bytes, so the picture stays valid once the inflated body is
    // released.
    const QByteArray o(reinterpret_cast<const char*>(FReste.data()), qsizetype(n));
    FReste = FReste.subspan(n);
    return o;
  }
  bool Fini() const { return FReste.empty(); }

 private:
  // The int64_t parameter holds both unsigned counts and signed coordinates: a count of 4294967295
  // is reported as such, not as -1.
  [[noreturn]] static void HorsLimites(const char* quoi, int64_t valeur) {
    throw ESkinInvalide(Format(ChargerChaine(FichierSkin_RS_HorsLimites), {QString::fromUtf8(quoi), valeur}));
  }

  std::span<const uint8_t> FReste;
};

// A picture decodes as a PNG whose sides, read from its header before any
// pixel is allocated, are within CoteMaxImageSkin.
void VerifierImageSkin(const TImageSkin& image) {
  // QBuffer takes a pointer to a non-const array, hence this local; implicit sharing avoids
  // copying the bytes.
  QByteArray png = image.Png;
  QBuffer tampon(&png);
  tampon.open(QIODevice::ReadOnly);
  QImageReader lecteur(&tampon, "PNG");
  // When the header cannot be read the size is invalid (-1 by -1). That passes the ceiling below
  // and is caught by isEmpty() afterwards.
  const QSize taille = lecteur.size();
  if (taille.width() > CoteMaxImageSkin || taille.height() > CoteMaxImageSkin)
    throw ESkinInvalide(Format(ChargerChaine(FichierSkin_RS_HorsLimites),
                               {QStringLiteral("image « %1 »").arg(image.Nom), std::max(taille.width(), taille.height())}));
  QImage essai;
  // The picture is fully decoded and the result dropped: a correct header does not prove that the
  // pixel data is whole. The emptiness test comes first, so no decoding is tried without a usable
  // size.
  if (taille.isEmpty() || !lecteur.read(&essai))
    throw ESkinInvalide(Format(ChargerChaine(FichierSkin_RS_ImageInvalide), {image.Nom}));
}

}  // namespace

// The first match wins when names repeat. The pointer aims into Elements, so it is valid only
// until that list changes or the content is destroyed.
const TElementSkin* TContenuSkin::Element(const QString& nom) const {
  for (const TElementSkin& e : Elements)
    if (e.Nom.compare(nom, Qt::CaseInsensitive) == 0) return &e;
  return nullptr;
}

QByteArray EcrireCorpsSkin(const TContenuSkin& contenu) {
  TEcrivain e;
  e.Valeur(uint32_t(contenu.Images.size()));
  for (const TImageSkin& image : contenu.Images) {
    e.Chaine(image.Nom);
    // The PNG bytes come at the very end without any separator; this size is what lets the reader
    // cut them apart.
    e.Valeur(uint32_t(image.Png.size()));
  }
  e.Valeur(uint32_t(contenu.Elements.size()));
  for (const TElementSkin& el : contenu.Elements) {
    e.Chaine(el.Nom);
    e.Chaine(el.Image);
    // The order of this list is the file's order and must match the five Rect() calls in
    // LireFichierSkin.
    for (const QRect& r : {el.Normal, el.Survol, el.Enfonce, el.Inactif, el.Texte}) e.Rect(r);
    e.Police(el.Police);
    e.Valeur(uint32_t(el.CouleurSurvol));
    e.Valeur(uint32_t(el.CouleurEnfonce));
    // No count is written, as the array always has eight entries.
    for (int32_t m : el.Marges) e.Valeur(m);
    e.Valeur(uint8_t(el.RemplissageX));
    e.Valeur(uint8_t(el.RemplissageY));
    e.Valeur(uint32_t(el.Rectangles.size()));
    for (const auto& [nom, r] : el.Rectangles) {
      e.Chaine(nom);
      e.Rect(r);
    }
  }
  e.Valeur(uint32_t(contenu.Polices.size()));
  for (const TPoliceSkin& p : contenu.Polices) e.Police(p);
  e.Valeur(contenu.Charset);
  for (const TImageSkin& image : contenu.Images) e.Bloc(image.Png);
  return e.Octets;
}

QByteArray EcrireFichierSkin(const TContenuSkin& contenu) {
  TEcrivain e;
  // Magic and version stay uncompressed, 8 + 4 = 12 bytes (TailleEnTeteSkin), so a reader can
  // reject a file before inflating anything.
  e.Bloc(QByteArray(MagicSkin, sizeof(MagicSkin)));
  e.Valeur(VersionSkin);
  e.Bloc(CompresserZlib(EcrireCorpsSkin(contenu)));
  return e.Octets;
}

QByteArray CorpsFichierSkin(const QByteArray& fichier) {
  // The length is tested first, which also guarantees that bytes 8 to 11, read below as the
  // version, exist.
  if (fichier.size() < TailleEnTeteSkin || !fichier.startsWith(QByteArray(MagicSkin, sizeof(MagicSkin))))
    throw ESkinInvalide(ChargerChaine(FichierSkin_RS_EnTeteInvalide));
  const uint32_t version = CodageOctets::LireLE<uint32_t>(reinterpret_cast<const uint8_t*>(fichier.constData()) + 8);
  if (version != VersionSkin)
    throw ESkinInvalide(Format(ChargerChaine(FichierSkin_RS_VersionInconnue), {int64_t(version)}));
  try {
    // The ceiling of 64 MiB applies to the inflated size, so a small file cannot expand without
    // limit. Compression faults are turned into ESkinInvalide, the type callers expect for a bad
    // skin.
    return DecompresserZlib(fichier.mid(TailleEnTeteSkin), TailleMaxCorpsSkin);
  } catch (const EExceptionCompression&) {
    Tronque();
  }
}

TContenuSkin LireFichierSkin(const QByteArray& fichier) {
  // Kept in a named local because the reader only views these bytes; it must live until the last
  // picture is copied out.
  const QByteArray corps = CorpsFichierSkin(fichier);
  TLecteur l(corps);
  TContenuSkin contenu;
  // An index entry takes at least 8 bytes: an empty name's length and the PNG size.
  const uint32_t nbImages = l.Nombre(TailleMinChaine + 4, NombreMaxImagesSkin, "nombre d'images");
  QList<uint32_t> tailles;
  for (uint32_t i = 0; i < nbImages; ++i) {
    TImageSkin image;
    image.Nom = l.Chaine();
    // Sizes are set aside until the pictures are reached; Octets then checks each against the
    // bytes left.
    tailles.append(l.Entier<uint32_t>());
    contenu.Images.append(image);
  }
  const uint32_t nbElements = l.Nombre(TailleMinElement, NombreMaxElementsSkin, "nombre d'éléments");
  for (uint32_t i = 0; i < nbElements; ++i) {
    TElementSkin el;
    el.Nom = l.Chaine();
    el.Image = l.Chaine();
    el.Normal = l.Rect();
    el.Survol = l.Rect();
    el.Enfonce = l.Rect();
    el.Inactif = l.Rect();
    el.Texte = l.Rect();
    el.Police = l.Police();
    el.CouleurSurvol = TColor(l.Entier<uint32_t>());
    el.CouleurEnfonce = TColor(l.Entier<uint32_t>());
    for (int32_t& m : el.Marges) m = l.Borne(-CoordonneeMaxSkin, CoordonneeMaxSkin, "marge");
    el.RemplissageX = l.Remplissage();
    el.RemplissageY = l.Remplissage();
    // At least 4 + 16 = 20 bytes per named rectangle, and no more than 64 of them for one element.
    const uint32_t nbRects = l.Nombre(TailleMinChaine + TailleRect, NombreMaxRectanglesSkin, "nombre de rectangles");
    for (uint32_t k = 0; k < nbRects; ++k) {
      const QString nom = l.Chaine();
      el.Rectangles.append({nom, l.Rect()});
    }
    contenu.Elements.append(el);
  }
  const uint32_t nbPolices = l.Nombre(TailleMinPolice, NombreMaxPolicesSkin, "nombre de polices");
  for (uint32_t i = 0; i < nbPolices; ++i) contenu.Polices.append(l.Police());
  contenu.Charset = l.Entier<int32_t>();
  // Second pass over the pictures, in index order: only position links a name and size to its
  // bytes.
  for (uint32_t i = 0; i < nbImages; ++i) {
    TImageSkin& image = contenu.Images[qsizetype(i)];
    image.Png = l.Octets(tailles[qsizetype(i)]);
    VerifierImageSkin(image);
  }
  // The body must end exactly with the last picture; leftover bytes mean that the sizes and the
  // data disagree.
  if (!l.Fini()) Tronque();
  return contenu;
}

// skin.json:
//   { "images": ["button", ...],                  pictures <name>.png, in this order
//     "elements": [{ "nom": "button", "image": "button",
//                    "normal": [x, y, w, h], "survol": [...], "enfonce": [...], "inactif": [...],
//                    "texte": [...], "police": {"nom": "Arial", "taille": 8, "style": 0, "couleur": 0},
//                    "couleurSurvol": 0, "couleurEnfonce": 0, "marges": [8 integers],
//                    "remplissage": ["etirer"|"repeter", ...], "rectangles": {"progression": [...]}}],
//     "polices": [{...}], "charset": 1 }
namespace {

[[noreturn]] void Description(const QString& chemin, const QString& raison) {
  throw ESkinInvalide(Format(ChargerChaine(FichierSkin_RS_DescriptionInvalide), {chemin, raison}));
}

// Anything other than an array of four, a missing key included, gives a null rectangle: [1, 2, 3]
// yields QRect(). An entry that is not a whole number counts as 0.
QRect RectJson(const QJsonValue& v) {
  const QJsonArray a = v.toArray();
  return a.size() == 4 ? QRect(a[0].toInt(), a[1].toInt(), a[2].toInt(), a[3].toInt()) : QRect();
}

// Each missing key takes its own default, so an absent "police" object gives Arial, 8 points, no
// style, colour 0.
TPoliceSkin PoliceJson(const QJsonObject& o) {
  TPoliceSkin p;
  p.Nom = o.value(QLatin1String("nom")).toString(QStringLiteral("Arial"));
  p.Taille = o.value(QLatin1String("taille")).toInt(8);
  p.Style = uint8_t(o.value(QLatin1String("style")).toInt(0));
  // toInteger reads 64 bits; with toInt, a colour such as 4278190080 would not fit an int and
  // would fall back to the default.
  p.Couleur = TColor(o.value(QLatin1String("couleur")).toInteger(0));
  return p;
}

// Only the exact word "repeter" repeats; a missing or different value stretches.
TypeRemplissageSkin RemplissageJson(const QJsonValue& v) {
  return v.toString() == QLatin1String("repeter") ? TypeRemplissageSkin::Repeter : TypeRemplissageSkin::Etirer;
}

}  // namespace

// Builds in memory the same content as the file reader, from a folder. PNG files are stored as
// read, without being decoded here. Absent arrays read as empty, so a description may leave whole
// sections out.
TContenuSkin LireDossierSkin(const QString& dossier, const QString& dossierImages) {
  const QDir d(dossier);
  const QDir images(dossierImages.isEmpty() ? dossier : dossierImages);
  const QString chemin = d.filePath(QStringLiteral("skin.json"));
  QFile f(chemin);
  // The description may be at most 1 MiB (1048576 bytes). Description throws, so nothing below
  // runs on an unopened file.
  if (!f.open(QIODevice::ReadOnly) || f.size() > (1 << 20)) Description(chemin, QStringLiteral("illisible"));
  QJsonParseError erreur;
  const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &erreur);
  // A failed parse gives a null document, so this one test covers syntax errors as well as a root
  // that is not an object.
  if (!doc.isObject()) Description(chemin, erreur.errorString());
  const QJsonObject racine = doc.object();
  TContenuSkin contenu;
  for (const QJsonValue& v : racine.value(QLatin1String("images")).toArray()) {
    TImageSkin image;
    image.Nom = v.toString();
    QFile png(images.filePath(image.Nom + QStringLiteral(".png")));
    if (image.Nom.isEmpty() || !png.open(QIODevice::ReadOnly)) Description(chemin, image.Nom);
    image.Png = png.readAll();
    contenu.Images.append(image);
  }
  for (const QJsonValue& v : racine.value(QLatin1String("elements")).toArray()) {
    const QJsonObject o = v.toObject();
    TElementSkin el;
    el.Nom = o.value(QLatin1String("nom")).toString();
    el.Image = o.value(QLatin1String("image")).toString();
    el.Normal = RectJson(o.value(QLatin1String("normal")));
    el.Survol = RectJson(o.value(QLatin1String("survol")));
    el.Enfonce = RectJson(o.value(QLatin1String("enfonce")));
    el.Inactif = RectJson(o.value(QLatin1String("inactif")));
    el.Texte = RectJson(o.value(QLatin1String("texte")));
    el.Police = PoliceJson(o.value(QLatin1String("police")).toObject());
    el.CouleurSurvol = TColor(o.value(QLatin1String("couleurSurvol")).toInteger(0));
    el.CouleurEnfonce = TColor(o.value(QLatin1String("couleurEnfonce")).toInteger(0));
    const QJsonArray marges = o.value(QLatin1String("marges")).toArray();
    // Missing margins keep their initial 0 and entries past the eighth are ignored.
    for (int i = 0; i < 8 && i < marges.size(); ++i) el.Marges[std::size_t(i)] = marges[i].toInt();
    const QJsonArray remplissage = o.value(QLatin1String("remplissage")).toArray();
    // at() past the end returns an undefined value, so an axis left out is stretched.
    el.RemplissageX = RemplissageJson(remplissage.at(0));
    el.RemplissageY = RemplissageJson(remplissage.at(1));
    const QJsonObject rectangles = o.value(QLatin1String("rectangles")).toObject();
    // QJsonObject iterates in key order, so the rectangles are sorted by name, not in the order
    // written in the file.
    for (auto it = rectangles.begin(); it != rectangles.end(); ++it)
      el.Rectangles.append({it.key(), RectJson(it.value())});
    if (el.Nom.isEmpty()) Description(chemin, QStringLiteral("élément sans nom"));
    contenu.Elements.append(el);
  }
  for (const QJsonValue& v : racine.value(QLatin1String("polices")).toArray())
    contenu.Polices.append(PoliceJson(v.toObject()));
  contenu.Charset = racine.value(QLatin1String("charset")).toInt(1);
  return contenu;
}
