// libFuzzer target of the short strings and of the version record: whatever
// the bytes of a record (a damaged header or frame), reading its text gives
// it or the size message (an Exception), the bounded forms never read past
// the record, and a text that reads stores again into a record that gives
// the same text back. The first byte chooses the type.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "foundation/fuzz/GrainesFuzz.h"
#include "foundation/noyau/Exceptions.h"
#include "serialisation/chainescourtes/NetVersion.h"

namespace {

// Zeroing first gives every byte a defined value when the input is short: 3 input bytes for a
// 10-byte record leave 7 zeros. Input beyond the record's size is ignored.
template <class T>
T RecordDe(const uint8_t* donnees, size_t taille) {
  T record;
  std::memset(static_cast<void*>(&record), 0, sizeof record);
  std::memcpy(static_cast<void*>(&record), donnees, std::min(taille, sizeof record));
  return record;
}

// Aborts instead of throwing, because the callers' catch blocks would swallow an Exception and
// hide the mismatch.
[[noreturn]] void Ecart(const char* quoi) {
  std::fprintf(stderr, "short string: %s\n", quoi);
  std::abort();
}

template <int N>
void LargeFuzz(const uint8_t* donnees, size_t taille) {
  const auto record = RecordDe<TypeChaineCourteLarge<N>>(donnees, taille);
  // The bounded forms, the comparison and the representation run outside the try: they must cope
  // with any header, and an exception from them ends the run as a failure.
  const QString borne = TexteChaineCourteBorne(&record, N);
  if (borne.size() > N) Ecart("bounded wide text beyond the capacity");
  (void)TComparerChaineCourte<N>::ComparerChaineCourte(&record, &record);
  (void)TStringReprChaineCourte<N>::Instance()->ToStringRepr(&record);
  // A damaged record may refuse to give its text, which is accepted. Once it gives one, storing
  // and reading it again must return the same text.
  try {
    const QString texte = record.Texte();
    const TypeChaineCourteLarge<N> copie(texte);
    if (copie.Texte() != texte) Ecart("wide text not stored again");
  } catch (const Exception&) {}
}

template <int N>
void AnsiFuzz(const uint8_t* donnees, size_t taille) {
  const auto record = RecordDe<TypeChaineCourteAnsi<N>>(donnees, taille);
  const QString borne = TexteChaineCourteAnsiBorne(&record, N);
  if (borne.size() > N) Ecart("bounded single-byte text beyond the capacity");
  (void)TComparerChaineCourteAnsi<N>::ComparerChaineCourteAnsi(&record, &record);
  (void)TStringReprChaineCourteAnsi<N>::Instance()->ToStringRepr(&record);
  try {
    // Compares raw bytes rather than decoded text, so a difference that decoding would mask still
    // shows.
    const QByteArray octets = record.Octets();
    TypeChaineCourteAnsi<N> copie;
    ChaineAnsiEnChaineCourte(&copie, octets, N);
    if (copie.Octets() != octets) Ecart("single-byte text not stored again");
  } catch (const Exception&) {}
}

void VersionFuzz(const uint8_t* donnees, size_t taille) {
  const auto record = RecordDe<TypeNetVersion>(donnees, taille);
  try {
    const TypeVersion version(record);
    const TypeNetVersion copie(version);
    // The application name is compared separately, so a change in it is caught whatever the
    // version comparison covers.
    if (TypeVersion(copie) != version || TypeVersion(copie).NomApplication != version.NomApplication) Ecart("version not stored again");
  } catch (const Exception&) {}
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Without a first byte there is nothing to choose the type with.
  if (size == 0) return 0;
  const uint8_t* reste = data + 1;
  const size_t n = size - 1;
  // The remainder selects the case: a first byte of 11 gives 3, hence AnsiFuzz<30>. Only 7 reaches
  // the default.
  switch (data[0] % 8) {
    case 0: LargeFuzz<30>(reste, n); break;
    case 1: LargeFuzz<255>(reste, n); break;
    case 2: LargeFuzz<48>(reste, n); break;
    case 3: AnsiFuzz<30>(reste, n); break;
    case 4: AnsiFuzz<255>(reste, n); break;
    case 5: AnsiFuzz<50>(reste, n); break;
    // Takes the remaining bytes at their real length, with no record around them; the result is
    // dropped, as only completing the call is tested.
    case 6: (void)TexteChaineFixeAnsi(QByteArray(reinterpret_cast<const char*>(reste), qsizetype(n))); break;
    default: VersionFuzz(reste, n); break;
  }
  return 0;
}

// Records the writers make: texts of each kind, and the program's version.
void EcrireGrainesFuzz(const TEcrireGraineFuzz& ecrire) {
  // `choix` becomes the first byte and must match the case for that record type in the switch
  // above; renumbering the cases means changing these values too.
  const auto graine = [&](const char* nom, uint8_t choix, const void* record, size_t taille) {
    ecrire(QString::fromLatin1(nom), QByteArray(1, char(choix)) +
                                         QByteArray(static_cast<const char*>(record), qsizetype(taille)));
  };
  // The last character takes two UTF-16 code units, so this seed includes a surrogate pair.
  const TypeChaineCourte30 large30(QStringLiteral("Élève € 😀"));
  graine("large30", 0, &large30, sizeof large30);
  // 300 characters against a capacity of 255 exercise a source text that is too long.
  const TypeChaineCourte255 large255(QString(300, u'x'));
  graine("large255", 1, &large255, sizeof large255);
  const TypeChaineCourte30Ansi ansi30(QStringLiteral("Contrôleur"));
  graine("ansi30", 3, &ansi30, sizeof ansi30);
  const TypeChaineCourte255Ansi ansi255(QStringLiteral("KV €"));
  graine("ansi255", 4, &ansi255, sizeof ansi255);
  const TypeNetVersion version(TypeVersion({10, 0, 5, 3}, QStringLiteral("Korvane Contrôleur")));
  graine("version", 7, &version, sizeof version);
}
