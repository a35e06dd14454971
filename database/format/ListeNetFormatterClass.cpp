/*
 * Picks the formatter class that can read a base file by offering its first 16-bit word to the
 * registered classes in order, and probes files for their version without loading the data.
 * Registration is lazy: the first question runs DeclarerClasses. A probe by name opens the file
 * read-only, then goes the same way as a probe of an open stream: choose the class, have a
 * temporary formatter read the header, put the stream back.
 */
#include "database/format/ListeNetFormatterClass.h"

#include <QFileInfo>

#include "foundation/noyau/CodageOctets.h"

void TListeNetFormatterClass::Declarer() {
  if (FDeclaree) return;
  // Raised before the virtual call, so a DeclarerClasses that questions the list does not start
  // registration again.
  FDeclaree = true;
  DeclarerClasses();
}

const TClasseNetFormatter* TListeNetFormatterClass::GetClasseEcriture() {
  Declarer();
  return FClasseEcriture;
}

const TClasseNetFormatter* TListeNetFormatterClass::GetClasseFichier(IFichierNetBase* fichier) {
  TFichierReseau* ouvert = fichier ? fichier->GetFichierReseau() : nullptr;
  if (!ouvert) return nullptr;
  return GetClasse(ouvert->Formatter(), fichier->GetExtension());
}

const TClasseNetFormatter* TListeNetFormatterClass::GetClasse(IBinaryFormatter* formatter, const QString& extension) {
  Declarer();
  uint16_t mot = 0;
  QIODevice* flux = formatter->GetFlux();
  if (flux && flux->size() > 1) {
    const qint64 position = flux->pos();
    uint8_t octets[2];
    if (flux->seek(0) && flux->read(reinterpret_cast<char*>(octets), 2) == 2)
      mot = CodageOctets::LireLE<uint16_t>(octets);
    // Put back before the classes are asked, since AccepteSignature also receives the formatter
    // and would otherwise find the stream moved.
    flux->seek(position);
  }
  for (const TClasseNetFormatter* classe : FClasses)
    if (classe->AccepteSignature(mot, extension, formatter)) return classe;
  return nullptr;
}

int32_t TListeNetFormatterClass::SonderFichier(const QString& nom, const TClasseNetFormatter*& classe,
                                               TypeVersion& version, uint8_t& code) {
  version = TypeVersion();
  classe = nullptr;
  if (!QFileInfo::exists(nom)) return -3;
  try {
    TObjetPossede<TFichierReseau> fichier =
        CreerPossede<TFichierReseau>(nom, TypeModeOuvertureFichier::GOF_LectureSeule,
                                     ClasseFormatterBinaire<TBinaryFormatter>(), false, false, false);
    // The extension as the file objects keep it, with its dot.
    const QString suffixe = QFileInfo(nom).suffix();
    // A name ending in "x.abc" gives the extension ".abc"; a name without suffix gives an empty
    // string, not a lone dot.
    return SonderFormatter(fichier->Formatter(), suffixe.isEmpty() ? QString() : u'.' + suffixe, classe, version, code);
  } catch (const Exception&) {
    return -2;
  }
}

int32_t TListeNetFormatterClass::SonderFormatter(IBinaryFormatter* formatter, const QString& extension,
                                                 const TClasseNetFormatter*& classe, TypeVersion& version,
                                                 uint8_t& code) {
  classe = GetClasse(formatter, extension);
  if (!classe) return -1;
  QIODevice* flux = formatter->GetFlux();
  const qint64 position = flux->pos();
  // Built without a file object, so LireVersion has only the stream to work from.
  TObjetPossede<TNetFormatter> instance(classe->CreateSurFormatter(formatter));
  const int32_t reponse = instance->LireVersion(version, code);
  flux->seek(position);
  return reponse;
}

void TListeNetFormatterClassGenerique::DeclarerClasses() {
  Enregistrer(&TClasseNetDatabaseFormatter::Instance());
  SetClasseEcriture(&TClasseNetDatabaseFormatter::Instance());
}
