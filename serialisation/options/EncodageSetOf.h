#pragma once
// TEncodageSetOf: a set of 0..255 (TypeByteSet) as a compact text and back.
//
//   text  := "[" [ item { "," item } ] "]"
//   item  := number | number ".." number      (a run of two or more elements)
//
// The writer lists the elements in increasing order, each run of consecutive
// elements as "first..last", with no blanks: {1, 3, 4, 5} is "[1,3..5]" and
// the empty set "[]". The reader also takes blanks around the text, at the
// start of each item and at the end of the last one; numbers are standard
// integers taken as a byte (their low 8 bits); a range whose end is below its
// start adds nothing. Thread-safe.

#include <QString>

#include "foundation/noyau/ClassesFinalisables.h"
#include "serialisation/options/Proprietes.h"

class TEncodageSetOf : public TClasseNonInstanciable {
 public:
  // Always true.
  static bool EncoderSetOfEnCHaine(QString& chaine, const TypeByteSet& ensemble);
  // False for a text that is not of the grammar; decoding stops at the first
  // bad item, and the elements set before it stay set.
  static bool DecoderChaineEnSetOf(const QString& chaine, TypeByteSet& ensemble);
};
