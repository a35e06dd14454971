#pragma once
// The round trip of a property tree through its XML store: the tree is
// written under "Options", the document turned into bytes, parsed again and
// read back, and the two trees compared value by value. What the store
// promises: every value written reads back the same (numbers, dates, sets
// and blocks exactly, floats as the same double, texts with their line
// breaks as CR LF, names character for character); a tree it cannot write
// (a character XML cannot carry) is refused while writing.
//
// ArbreDepuisOctets builds a tree of every kind of value from any bytes, so
// that a test (random bytes) and a libFuzzer target share one generator.

#include <QString>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

#include "platform/xml/DocumentXML.h"
#include "serialisation/options/Proprietes.h"
#include "serialisation/options/SauvegardeurXML.h"

namespace aller_retour_xml {

class TOctets {
 public:
  TOctets(const uint8_t* donnees, size_t taille) : FDonnees(donnees), FTaille(taille) {}
  bool Fini() const { return FPosition >= FTaille; }
  uint8_t Octet() { return Fini() ? 0 : FDonnees[FPosition++]; }
  template <class T>
  T Valeur() {
    T v{};
    uint8_t brut[sizeof(T)] = {};
    for (uint8_t& o : brut) o = Octet();
    std::memcpy(&v, brut, sizeof(T));
    return v;
  }
  // A short text: mostly readable, sometimes any code unit at all.
  QString Texte(int longueurMax) {
    const int longueur = Octet() % (longueurMax + 1);
    QString texte;
    for (int i = 0; i < longueur; ++i) {
      const uint8_t genre = Octet();
      if (genre < 160) texte += QChar(u'a' + genre % 26);
      else if (genre < 200) texte += QChar(char16_t(u" \t\r\n<>&\"'é€_-:;,/\\"[genre % 19]));
      else if (genre < 230) texte += QChar(char16_t(Valeur<uint16_t>() % 0x800));
      else texte += QChar(char16_t(Valeur<uint16_t>()));
    }
    return texte;
  }

 private:
  const uint8_t* FDonnees;
  size_t FTaille;
  size_t FPosition = 0;
};

inline double Reel(TOctets& o) {
  switch (o.Octet() % 8) {
    case 0: return std::numeric_limits<double>::infinity();
    case 1: return -std::numeric_limits<double>::infinity();
    case 2: return std::numeric_limits<double>::quiet_NaN();
    case 3: return double(o.Valeur<int16_t>()) / 8;
    default: return o.Valeur<double>();  // any bits: denormals, extremes, NaNs
  }
}

inline void Remplir(TProprietes& props, TOctets& o, int profondeur) {
  const int nombre = o.Octet() % 8;
  for (int i = 0; i < nombre && !o.Fini(); ++i) {
    const QString nom = o.Texte(6);
    TypeValeurProp valeur;
    switch (o.Octet() % 10) {
      case 0: valeur = o.Valeur<int32_t>(); break;
      case 1: valeur = o.Valeur<uint32_t>(); break;
      case 2: valeur = o.Valeur<int64_t>(); break;
      case 3: valeur = (long double)Reel(o); break;
      case 4: valeur = o.Texte(12); break;
      case 5: valeur = bool(o.Octet() & 1); break;
      case 6: {
        auto sousArbre = std::make_shared<TProprietes>();
        if (profondeur < 4) Remplir(*sousArbre, o, profondeur + 1);
        valeur = TypeValeurProp(sousArbre);
        break;
      }
      case 7: {
        TypeByteSet ensemble;
        for (uint8_t& octet : ensemble.Octets) octet = o.Octet();
        valeur = ensemble;
        break;
      }
      case 8: {
        QByteArray bloc(o.Octet() % 24, '\0');
        for (char& c : bloc) c = char(o.Octet());
        valeur = TypeValeurProp::Blob(bloc);
        break;
      }
      default: valeur = TypeValeurProp::DateTime(Reel(o)); break;
    }
    try {
      props.Affecter(nom, valeur);  // a name the tree refuses (a bad path) is left out
    } catch (const Exception&) {}
  }
}

inline std::shared_ptr<TProprietes> ArbreDepuisOctets(const uint8_t* donnees, size_t taille) {
  TOctets o(donnees, taille);
  auto props = std::make_shared<TProprietes>();
  Remplir(*props, o, 0);
  return props;
}

inline QString LignesCRLF(QString texte) {
  texte.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  texte.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  texte.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return texte;
}

inline bool MemeReel(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// Empty when `relu` is what the store promises for `ecrit`; otherwise where they differ.
inline QString Difference(const TProprietes& ecrit, const TProprietes& relu, const QString& chemin = QString()) {
  if (ecrit.NbProprietes() != relu.NbProprietes())
    return chemin + QStringLiteral(": %1 values written, %2 read").arg(ecrit.NbProprietes()).arg(relu.NbProprietes());
  for (int i = 0; i < ecrit.NbProprietes(); ++i) {
    QString nomA, nomB;
    TypeValeurProp a, b;
    ecrit.GetPropNumero(i, nomA, a);
    relu.GetPropNumero(i, nomB, b);
    const QString ici = chemin + u'/' + nomA;
    if (nomA != nomB) return ici + QStringLiteral(": read as the name \"%1\"").arg(nomB);
    if (a.TypeProp() != b.TypeProp()) return ici + QStringLiteral(": another kind");
    bool meme = true;
    switch (a.TypeProp()) {
      case TypeTypeProp::tvExtended: meme = MemeReel(double(a.AsExtended()), double(b.AsExtended())); break;
      case TypeTypeProp::tvTDateTime: meme = MemeReel(a.AsDateTime(), b.AsDateTime()); break;
      case TypeTypeProp::tvString: meme = LignesCRLF(a.AsString()) == b.AsString(); break;
      case TypeTypeProp::tvProprietes: {
        const QString dedans = Difference(*a.AsProprietes(), *b.AsProprietes(), ici);
        if (!dedans.isEmpty()) return dedans;
        break;
      }
      default: meme = a == b; break;
    }
    if (!meme) return ici + QStringLiteral(": another value");
  }
  return QString();
}

inline bool ContientCaractereNonXML(const TProprietes& props) {
  for (int i = 0; i < props.NbProprietes(); ++i) {
    QString nom;
    TypeValeurProp valeur;
    props.GetPropNumero(i, nom, valeur);
    auto mauvais = [](const QString& t) {
      for (qsizetype k = 0; k < t.size(); ++k) {
        const char16_t c = t[k].unicode();
        if ((c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c == 0xFFFE || c == 0xFFFF) return true;
        if (QChar::isHighSurrogate(c) && !(k + 1 < t.size() && QChar::isLowSurrogate(t[k + 1].unicode()))) return true;
        if (QChar::isLowSurrogate(c) && !(k > 0 && QChar::isHighSurrogate(t[k - 1].unicode()))) return true;
      }
      return false;
    };
    if (mauvais(nom)) return true;
    if (valeur.TypeProp() == TypeTypeProp::tvString && mauvais(valeur.AsString())) return true;
    if (valeur.TypeProp() == TypeTypeProp::tvProprietes && ContientCaractereNonXML(*valeur.AsProprietes())) return true;
  }
  return false;
}

// Empty when the round trip keeps the store's promise.
inline QString AllerRetour(const TProprietes& props) {
  TDocumentXML document = TDocumentXML::Nouveau();
  TNoeudXML racine = document.CreerElement(QStringLiteral("Options"));
  document.DefinirElementDocument(racine);
  try {
    TSauvegardeurXML::EcrireXML(props, racine);
  } catch (const EExceptionSauvegardeurXML&) {
    return ContientCaractereNonXML(props) ? QString() : QStringLiteral("refused a tree that XML can carry");
  }
  if (ContientCaractereNonXML(props)) return QStringLiteral("wrote a character that XML cannot carry");
  const QByteArray octets = document.VersOctets();
  TProprietes relu;
  try {
    const TDocumentXML lu = TDocumentXML::DepuisOctets(octets);
    TSauvegardeurXML::LireXML(relu, lu.ElementDocument());
  } catch (const Exception& e) {
    return QStringLiteral("not read back: ") + e.Message() + u'\n' + QString::fromUtf8(octets);
  }
  const QString difference = Difference(props, relu);
  return difference.isEmpty() ? QString() : difference + u'\n' + QString::fromUtf8(octets);
}

}  // namespace aller_retour_xml
