#pragma once
// Our subset of RTF, written from a rich-text document and read back into
// one. What is written:
//   {\rtf1\ansi\ansicpg1252\deff0\uc1
//    {\fonttbl{\f0 Arial;}{\f1 ...;}}
//    {\colortbl;\red0\green0\blue0;...}        (entry 0 is "auto")
//    paragraphs: \pard[\qc|\qr|\qj] runs, separated by \par
//    a run:       {\fN\fsH[\b][\i][\ul][\cfK] text}   (H: half-points)
//    a link:      {\field{\*\fldinst{HYPERLINK "url"}}{\fldrslt run...}}
//   }
// Text: "\", "{" and "}" escaped with "\"; a Windows-1252 character above
// 127 as \'xx; any other character as \uN? (N the signed 16-bit UTF-16 unit).
//
// The reader takes that subset and what usually comes with it: unknown
// control words are skipped, so are the groups of destinations marked
// "\*" and the font, colour, style and information tables' text; \plain,
// \pard, \line and \tab are understood. Nesting deeper than
// ProfondeurMaximale, a text that is not RTF or is cut before its end is
// refused with a message, the document untouched.

#include <QByteArray>
#include <QString>

class QTextDocument;

class TTexteRiche {
 public:
  TTexteRiche() = delete;
  static constexpr int ProfondeurMaximale = 256;

  static QByteArray Ecrire(const QTextDocument& document);
  // False with `erreur` set when `rtf` cannot be read.
  [[nodiscard]] static bool Lire(const QByteArray& rtf, QTextDocument& document, QString* erreur = nullptr);
};
