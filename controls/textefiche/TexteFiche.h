#pragma once
// Form text: one object described by its published properties, read into an
// existing object through its Q_PROPERTYs, so that the setters run, in the
// text's order.
//
//   object Nom: TClasse
//     Largeur = 422                       integer ($ for hexadecimal)
//     Titre = 'Elev'#233'e' +              quoted text, #codes, "+" continues
//       ' suite'
//     Possible = True                     identifier (True and False are Booleans)
//     Boutons = [BRBCancel, BRBOK]        set (a list of identifiers)
//     Contenu = {0A0B0C}                  bytes in hexadecimal
//     Lignes = ('un' 'deux')              list of values
//     Header.Largeur = 6330               a field of a Q_GADGET property
//   end
//
// The values are given to the property as QVariants (qlonglong, double,
// QString, bool, QStringList, QByteArray, QVariantList); Qt's conversions
// and the converters the program registers turn them into the property's
// type. A dotted name reads the gadget, writes its field and writes it back.
// A syntax error, an unknown or read-only property, a value the property
// refuses or a nested object raises EReadError with the line; the
// properties before it stay written. A setter's own exception passes.

#include <QList>
#include <QString>
#include <QVariant>

class QObject;

class TTexteFiche {
 public:
  struct TPropriete {
    QString Nom;
    QVariant Valeur;
    int Ligne = 0;
  };
  struct TObjet {
    QString Nom;
    QString Classe;
    QList<TPropriete> Proprietes;
  };

  TTexteFiche() = delete;
  // A character code above this is refused.
  static constexpr qlonglong CodeMaximal = 0x10FFFF;

  static TObjet Analyser(const QString& texte);
  // Analyses then writes each property into `cible` (its name too).
  static void Lire(const QString& texte, QObject& cible);
  static void Ecrire(const TObjet& objet, QObject& cible);
};
