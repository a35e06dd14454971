/*
 * Builds serialisers for parameter values from type information, then uses them to move values
 * between C++ memory and a formatter. CreerSerialisateurParametre chooses one by type kind and
 * recurses into array elements and record fields, giving null when some part cannot be carried. A
 * serialiser works on the value at the address held by a TConteneurParametre; records and arrays
 * pass their fields or elements through member containers, which must be left empty between uses.
 * SerialiserValeur and DeserialiserValeur handle a value's bytes, while Serialiser and
 * Deserialiser handle the description of the serialiser itself. The libererObjets flag decides
 * whether a slot being overwritten or emptied also frees the object it points to.
 */
#include "serialisation/invocation/SerialisateursParametres.h"

#include <cstring>

#include "foundation/dates/Format.h"
#include "foundation/reflexion/InfosInterfaces.h"
#include "serialisation/invocation/TextesInvocation.h"

namespace {

// The local form of an open array, whatever its element type.
struct TTableauOuvertBrut {
  // The index of the last element is kept, not the count: three elements give 2 and an empty array
  // gives -1.
  const void* PtrValeurs;
  int32_t TailleMoinsUn;
};
// The serialisers cast the address of a declared open array to this pair, so both must have the
// same size whatever the element type.
static_assert(sizeof(TTableauOuvertBrut) == sizeof(TTableauOuvert<int32_t>));

IInterface*& SlotInterface(void* adresse) { return *static_cast<IInterface**>(adresse); }
// The slot is declared with the parameter's own class but read here as a TObjetInterfacable
// pointer. That holds only when this base starts at the object's address, which DeserialiserValeur
// checks on the objects it reads.
TObjetInterfacable*& SlotObjet(void* adresse) { return *static_cast<TObjetInterfacable**>(adresse); }
char* Octets(void* adresse, std::size_t decalage) { return static_cast<char*>(adresse) + decalage; }
const char* Octets(const void* adresse, std::size_t decalage) { return static_cast<const char*>(adresse) + decalage; }

// Whether the C++ bytes of a value of `type` are its original bytes, and any
// bytes make a valid value.
bool EstBrutNatif(const TTypeInfo* type) {
  // Equal sizes are the first condition: a 10-byte extended kept in 16 C++ bytes already fails
  // here, as does a type whose original size is unknown or negative.
  if (!type || type->Taille < 0 || std::size_t(type->Taille) != type->TailleNative) return false;
  switch (type->Kind) {
    case TTypeKind::tkInteger:
    case TTypeKind::tkChar:
    case TTypeKind::tkWChar:
    case TTypeKind::tkFloat:
    case TTypeKind::tkSet:
    case TTypeKind::tkInt64:
    case TTypeKind::tkString: return true;
    case TTypeKind::tkEnumeration:  // any byte is not a value of a Boolean or an enumeration
      return false;
    case TTypeKind::tkArray:
      // Open arrays (negative count) are refused. For the others the distance between two elements
      // must equal the original element size, otherwise C++ padding would shift every element
      // after the first.
      return type->NombreElements >= 0 && EstBrutNatif(type->TypeElement) &&
             type->PasNatif == std::size_t(type->TypeElement->Taille);
    case TTypeKind::tkRecord:
      // One field at another offset, or one field whose own type fails the test, is enough to
      // refuse the whole record. The test goes down through nested records and arrays.
      for (const TChampEnregistrement& c : type->Champs)
        if (!EstBrutNatif(c.Type) || c.OffsetNatif != std::size_t(c.Offset)) return false;
      return true;
    default: return false;
  }
}

// The size in the stream, not in memory; float types other than single and extended take 8 bytes.
int32_t TailleFlottant(TFloatType type) {
  switch (type) {
    case TFloatType::ftSingle: return 4;
    case TFloatType::ftExtended: return 10;
    default: return 8;
  }
}

IPtr<ISerialisateurParametre> Raw(int32_t taille, std::size_t tailleNative, const TTypeInfo* type) {
  // The stream size may be smaller than the C++ size but not larger, since reading and writing use
  // that many bytes from the value's address. A null result tells the callers that the type cannot
  // be carried; this is also how a set without element information, of size 0, is refused.
  if (taille <= 0 || tailleNative < std::size_t(taille)) return nullptr;
  return IPtr<ISerialisateurParametre>(Creer<TSerialisateurParametreRaw>(taille, tailleNative, type));
}

// The element description of an array serialiser.
bool DeclarerElement(TSerialisateurParametreTableau* tableau, const QString& nomComplet, const TTypeInfo* typeElement,
                     TInfosADeclarer* declarer) {
  // The element gets the array's full name plus a suffix, so an array "Liste" describes its
  // elements as "Liste.Elements". An element of native size 0 is refused because that size is used
  // as the step from one element to the next.
  IPtr<ISerialisateurParametre> element =
      CreerSerialisateurParametre(nomComplet + QStringLiteral(".Elements"), typeElement, declarer);
  if (!element || element->TailleNative() == 0) return false;
  tableau->Element().Nom = QStringLiteral("Elements");
  tableau->Element().NomComplet = nomComplet + QStringLiteral(".Elements");
  tableau->Element().SetSerialisateur(element.get());
  return true;
}

// A field, or the whole variant part, placed by its original offset. Its size is not declared but
// measured up to the next offset, so it includes any padding that follows: offsets 0 and 4 give
// the first field 4 bytes even if it is a single byte.
struct TypeInfoChampEnregistement {
  const TChampEnregistrement* PtrInfoChamp = nullptr;  // none for the variant part
  int32_t Offset = 0;
  int32_t Taille = 0;
  QString Nom;
  bool CalculerTaille(int32_t offsetSuivant) {
    Taille = offsetSuivant - Offset;
    // Two entries at the same offset, or a last one starting at the record's end, give a size of 0
    // or less, and the record is then refused.
    return Taille > 0;
  }
};

// Works in three passes: list the fields, folding overlapping ones into a single variant part;
// measure and check them; then make one description per entry. Any failure gives null, so a partly
// described record is never returned.
IPtr<ISerialisateurParametre> CreerRecord(const QString& nomComplet, const TTypeInfo* type, TInfosADeclarer* declarer) {
  const int32_t tailleTotale = type->Taille;
  if (tailleTotale < 0 || type->TailleNative < std::size_t(tailleTotale)) return nullptr;
  QList<TypeInfoChampEnregistement> infos;
  qsizetype debutVariable = -1;
  for (qsizetype i = 0; i < type->Champs.size(); ++i) {
    const TChampEnregistrement& c = type->Champs.at(i);
    // An offset that does not grow means a variant part begins again over earlier fields. With
    // offsets 0, 4, 8, 4 the fourth field triggers this: the first field at or beyond 4 is index
    // 1, so only field 0 is kept and one entry covers everything from offset 4 to the end. The
    // search always stops, at the latest on the current field itself.
    if (i > 0 && c.Offset <= type->Champs.at(i - 1).Offset) {
      qsizetype j = 0;
      while (type->Champs.at(j).Offset < c.Offset) ++j;
      infos.resize(j);
      debutVariable = j;
      TypeInfoChampEnregistement variable;
      variable.Offset = c.Offset;
      variable.Nom = QStringLiteral("PartieVariable") + type->Nom;
      infos.append(variable);
      // The remaining fields need no entry of their own: the variant entry is the last one and
      // reaches the end of the record.
      break;
    }
    TypeInfoChampEnregistement info;
    info.PtrInfoChamp = &c;
    info.Offset = c.Offset;
    info.Nom = c.Nom;
    infos.append(info);
  }
  // Sizes can be computed only once the list is complete, since each depends on the next entry.
  // With a total of 12 and offsets 0 and 4, the entries take 4 and 8 bytes.
  for (qsizetype i = 0; i < infos.size(); ++i)
    if (!infos[i].CalculerTaille(i + 1 < infos.size() ? infos[i + 1].Offset : tailleTotale)) return nullptr;
  // The variant part is copied as bytes: its fields must be laid out as the original.
  if (debutVariable >= 0)
    for (qsizetype j = debutVariable; j < type->Champs.size(); ++j) {
      const TChampEnregistrement& c = type->Champs.at(j);
      // The test is strict: a field without type information, a Boolean, an enumeration, a string
      // or an interface in the variant part makes the whole record impossible to carry.
      if (!EstBrutNatif(c.Type) || c.OffsetNatif != std::size_t(c.Offset)) return nullptr;
    }

  IPtr<TSerialisateurParametreRecord> record(Creer<TSerialisateurParametreRecord>());
  record->SetTaille(tailleTotale);
  record->SetTailleNative(type->TailleNative);
  record->Champs().SetNombreParametres(int32_t(infos.size()));
  for (qsizetype i = 0; i < infos.size(); ++i) {
    const TypeInfoChampEnregistement& info = infos.at(i);
    TInfoParametreServiceInvocable* champ = record->Champs().GetIemeParametre(int32_t(i));
    champ->Nom = info.Nom;
    champ->NomComplet = nomComplet + QLatin1Char('.') + info.Nom;
    champ->Offset = info.Offset;
    IPtr<ISerialisateurParametre> s;
    if (!info.PtrInfoChamp) {
      // The original offset can serve as the C++ offset because the loop above has shown that they
      // are equal for the fields folded into this part.
      champ->OffsetNatif = std::size_t(info.Offset);
      s = Raw(info.Taille, std::size_t(info.Taille), nullptr);
    } else if (!info.PtrInfoChamp->Type) {
      // A field declared without information: plain bytes when its C++ size is its original size.
      champ->OffsetNatif = info.PtrInfoChamp->OffsetNatif;
      if (info.PtrInfoChamp->TailleNative == std::size_t(info.Taille))
        s = Raw(info.Taille, std::size_t(info.Taille), nullptr);
    } else {
      champ->OffsetNatif = info.PtrInfoChamp->OffsetNatif;
      s = CreerSerialisateurParametre(champ->NomComplet, info.PtrInfoChamp->Type, declarer);
    }
    // Also catches the untyped field whose C++ size differs from its original one, for which no
    // serialiser was made.
    if (!s || s->TailleNative() == 0) return nullptr;
    champ->SetSerialisateur(s.get());
  }
  return IPtr<ISerialisateurParametre>(record.get());
}

}  // namespace

namespace detail_invocation {
TTypeInfo ConstruireTableauOuvert(const TTypeInfo* element, std::size_t tailleNative) {
  TTypeInfo t;
  t.Kind = TTypeKind::tkArray;
  t.Nom = QStringLiteral("array of %1").arg(element ? element->Nom : QStringLiteral("?"));
  t.TypeElement = element;
  // The negative count is what CreerSerialisateurParametre tests to choose the open array
  // serialiser instead of the fixed-size one.
  t.NombreElements = -1;  // open
  t.Taille = 8;
  t.Alignement = 4;
  t.TailleNative = tailleNative;
  return t;
}
}  // namespace detail_invocation

// Counts the bytes from the one holding the lowest element to the one holding the highest, as
// leading empty bytes are not stored. For elements 10 to 20 the first byte starts at 8, so (20 - 8
// + 8) / 8 = 2 bytes; for 0 to 7 the result is 1 and for 0 to 8 it is 2.
int32_t TailleEnsemble(const TTypeInfo* typeEnsemble) {
  const TTypeInfo* e = typeEnsemble ? typeEnsemble->TypeElement : nullptr;
  if (!e) return 0;
  return int32_t((e->MaxValue - (e->MinValue / 8) * 8 + 8) / 8);
}

// Returns null for a missing type or a kind that cannot be carried, and a null from a nested
// element or field makes the enclosing type null too. Callers must test the result. The name
// serves only to build the full names of nested descriptions.
IPtr<ISerialisateurParametre> CreerSerialisateurParametre(const QString& nomComplet, const TTypeInfo* type,
                                                          TInfosADeclarer* declarer) {
  if (!type) return nullptr;
  switch (type->Kind) {
    case TTypeKind::tkInteger:
    case TTypeKind::tkChar:
    case TTypeKind::tkEnumeration:
    case TTypeKind::tkWChar: return Raw(type->TailleOrdinale(), type->TailleNative, type);
    case TTypeKind::tkFloat: return Raw(TailleFlottant(type->FloatType), type->TailleNative, type);
    case TTypeKind::tkSet: return Raw(TailleEnsemble(type), type->TailleNative, type);
    case TTypeKind::tkInt64: return Raw(8, type->TailleNative, type);
    case TTypeKind::tkClass: {
      // Optional collector: it is handed down through arrays and records, so classes met at any
      // depth are added to it.
      if (declarer) declarer->Ajouter(type->Classe);
      IPtr<ISerialisateurParametre> s(Creer<TSerialisateurParametreObject>(type->Classe));
      return s;
    }
    case TTypeKind::tkUString: {
      IPtr<ISerialisateurParametre> s(Creer<TSerialisateurParametreString>());
      return s;
    }
    case TTypeKind::tkArray: {
      // The element type may be missing here; the function called refuses it.
      if (type->NombreElements < 0) return CreerSerialisateurTableauOuvert(nomComplet, type->TypeElement, declarer);
      if (!type->TypeElement) return nullptr;  // no element information: its bytes are unknown here
      IPtr<TSerialisateurParametreTableauTailleFixe> t(Creer<TSerialisateurParametreTableauTailleFixe>());
      if (!DeclarerElement(t.get(), nomComplet, type->TypeElement, declarer)) return nullptr;
      if (type->PasNatif < t->Element().Serialisateur->TailleNative()) return nullptr;
      t->SetNombreElements(type->NombreElements);
      t->SetTailleNative(type->TailleNative);
      return IPtr<ISerialisateurParametre>(t.get());
    }
    case TTypeKind::tkRecord: return CreerRecord(nomComplet, type, declarer);
    case TTypeKind::tkInterface: {
      // An interface type without information falls back on the basic interface, so
      // DeserialiserValeur then asks the object it reads for nothing more specific.
      IPtr<ISerialisateurParametre> s(
          Creer<TSerialisateurParametreInterface>(type->Interface ? type->Interface->Guid : IInterface::IID));
      return s;
    }
    case TTypeKind::tkDynArray: {
      // TableauDynamique supplies the length, resizing and element access for the concrete C++
      // array type. Without it the array could not be handled from its address alone.
      if (!type->TypeElement || !type->TableauDynamique) return nullptr;
      IPtr<TSerialisateurParametreTableauDynamique> t(Creer<TSerialisateurParametreTableauDynamique>());
      if (!DeclarerElement(t.get(), nomComplet, type->TypeElement, declarer)) return nullptr;
      t->SetAcces(type->TableauDynamique);
      t->SetTailleNative(type->TailleNative);
      return IPtr<ISerialisateurParametre>(t.get());
    }
    default: return nullptr;
  }
}

IPtr<ISerialisateurParametre> CreerSerialisateurTableauOuvert(const QString& nomComplet, const TTypeInfo* typeElement,
                                                              TInfosADeclarer* declarer) {
  if (!typeElement) return nullptr;
  IPtr<TSerialisateurParametreTableauOuvert> t(Creer<TSerialisateurParametreTableauOuvert>());
  if (!DeclarerElement(t.get(), nomComplet, typeElement, declarer)) return nullptr;
  // This is the size of the pointer and index pair; the elements live elsewhere and have their own
  // native size.
  t->SetTailleNative(sizeof(TTableauOuvertBrut));
  return IPtr<ISerialisateurParametre>(t.get());
}

// --- Raw ---------------------------------------------------------------------------

TSerialisateurParametreRaw::TSerialisateurParametreRaw(int32_t taille, std::size_t tailleNative, const TTypeInfo* type)
    : TSerialisableDerive(TLiberationAuto{true}), FTaille(taille), FType(type) {
  // Two sizes are kept: FTaille bytes go through the stream, while TailleNative bytes are copied
  // or cleared in memory.
  SetTailleNative(tailleNative);
}

TConteneurParametre* TSerialisateurParametreRaw::CreerConteneur(TGestionnaireConteneurs&, const QString& nom) {
  return NouveauConteneur(nom);
}

void TSerialisateurParametreRaw::CopierValeur(const void* source, void* destination, bool) {
  ExigerNatif();
  // The whole C++ value is copied, including bytes that are never sent, and memmove accepts a
  // source and destination that are the same or overlap.
  std::memmove(destination, source, TailleNative());
}

void TSerialisateurParametreRaw::ViderValeur(void* adresse, bool) {
  ExigerNatif();
  std::memset(adresse, 0, TailleNative());
}

void TSerialisateurParametreRaw::SerialiserValeur(TConteneurParametre* conteneur, IFormatter* formatter, bool) {
  ExigerNatif();
  // Sends only the first FTaille bytes, for instance 10 of the 16 a C++ extended may occupy.
  ExigerEcrit(formatter->EcrireOctets(conteneur->FAdresseValeur, FTaille));
}

void TSerialisateurParametreRaw::DeserialiserValeur(TConteneurParametre* conteneur, IFormatter* formatter, bool) {
  ExigerNatif();
  ExigerLu(formatter->LireOctets(conteneur->FAdresseValeur, FTaille));
  // Variant parts and untyped record fields are created without a type, so their bytes are
  // accepted as they come.
  if (!FType) return;
  if (FType == TypesBase::Boolean()) {
    // A C++ bool may hold only 0 or 1, so any other byte, such as 255, is brought back to 1 before
    // the value is used.
    auto* b = static_cast<uint8_t*>(conteneur->FAdresseValeur);
    *b = *b != 0;
  } else if (FType->Kind == TTypeKind::tkEnumeration) {
    // An ordinal outside the declared bounds would not be a value of the enumeration. With bounds
    // 0 to 2, a 5 is read, the slot is set to zero so that the bad value does not stay in the
    // container, and the error is raised.
    const int64_t v = FType->LireOrdinal(conteneur->FAdresseValeur);
    if (v < FType->MinValue || v > FType->MaxValue) {
      ViderValeur(conteneur->FAdresseValeur, false);
      throw EReadError(Format(ChargerChaine(Invocation_RS_ValeurHorsBornes_SD), {FType->Nom, int64_t(v)}));
    }
  }
}

void TSerialisateurParametreRaw::Serialiser(IFormatter* formatter, TypeClasseFormatSerialisation) {
  // Only the size describes a raw value; its type is not written, so two types of equal size have
  // the same description.
  ExigerEcrit(formatter->EcrireInteger(FTaille));
}

void TSerialisateurParametreRaw::Deserialiser(IFormatter* formatter, TypeClasseFormatSerialisation) {
  ExigerLu(formatter->LireInteger(FTaille));
  if (FTaille < 0) throw CreerErreurLecture();
}

void TSerialisateurParametreRaw::SerialiserTraceInfoInvocation(IFormatter* formatter) {
  TSerialisateurParametre::SerialiserTraceInfoInvocation(formatter);
  ElementEntier(formatter, QStringLiteral("Taille"), FTaille);
}

// --- Interface -----------------------------------------------------------------------

TSerialisateurParametreInterface::TSerialisateurParametreInterface(const TGUID& guid)
    : TSerialisableDerive(TLiberationAuto{true}), FGuid(guid) {
  SetTailleNative(sizeof(IInterface*));
}

TConteneurParametre* TSerialisateurParametreInterface::CreerConteneur(TGestionnaireConteneurs&, const QString& nom) {
  return NouveauConteneur(nom);
}

void TSerialisateurParametreInterface::CopierValeur(const void* source, void* destination, bool) {
  IInterface* s = *static_cast<IInterface* const*>(source);
  IInterface*& d = SlotInterface(destination);
  // Copying a slot onto itself, or onto one holding the same interface, must leave the reference
  // count as it is.
  if (s == d) return;
  // The new reference is taken before the old one is given up: releasing the old object first
  // could destroy the new one if only the old object kept it alive.
  if (s) s->_AddRef();
  if (IInterface* ancien = std::exchange(d, s)) ancien->_Release();
}

void TSerialisateurParametreInterface::ViderValeur(void* adresse, bool) {
  // The slot is set to null before the release, so code run by the object's destruction does not
  // find a pointer to it there.
  if (IInterface* ancien = std::exchange(SlotInterface(adresse), nullptr)) ancien->_Release();
}

void TSerialisateurParametreInterface::SerialiserValeur(TConteneurParametre* conteneur, IFormatter* formatter,
                                                        bool entreeSortie) {
  IInterface* valeur = SlotInterface(conteneur->FAdresseValeur);
  // Outside the in/out mode the object itself is written, null included. In in/out mode both sides
  // already hold an object, so only its content goes out, and a null writes nothing at all; the
  // reader therefore stays in step only if its own slot is null as well.
  if (!entreeSortie) formatter->EcrireObjet(valeur, TFSComplet::Classe());
  else if (valeur) TFSComplet::Classe()->Serialiser(valeur, formatter);
}

void TSerialisateurParametreInterface::DeserialiserValeur(TConteneurParametre* conteneur, IFormatter* formatter,
                                                          bool entreeSortie) {
  IInterface* valeur = SlotInterface(conteneur->FAdresseValeur);
  if (entreeSortie) {
    // The content is read into the object already in the slot, so the pointer held by the caller
    // stays the same.
    if (valeur) TFSComplet::Classe()->Deserialiser(valeur, formatter);
    return;
  }
  IPtr<IInterface> objet = formatter->LireObjet(TFSComplet::Classe(), TObjetSerialisable::ClasseStatique());
  if (!objet) {
    ViderValeur(conteneur->FAdresseValeur, false);
    return;
  }
  // The slot keeps its object alive by reference count alone, so an object that does not free
  // itself with its last reference is refused.
  auto* compte = dynamic_cast<TObjetInterfacable*>(objet.get());
  if (!compte || !compte->AutoLiberation()) {
    const auto* serialisable = dynamic_cast<TObjetSerialisable*>(objet.get());
    // The class name is taken first, because the object is freed before the message is built.
    const QString nom = serialisable ? QString::fromLatin1(serialisable->ClassName()) : QString();
    LibererObjetLu(objet);
    throw EReadError(Format(ChargerChaine(Invocation_RS_ObjetNonCompte_S), {nom}));
  }
  void* obtenue = nullptr;
  if (objet->QueryInterface(FGuid, &obtenue) != S_OK || !obtenue) return;  // unchanged; freed with `objet`
  ViderValeur(conteneur->FAdresseValeur, false);
  SlotInterface(conteneur->FAdresseValeur) = static_cast<IInterface*>(obtenue);  // the query's reference
}

void TSerialisateurParametreInterface::Serialiser(IFormatter* formatter, TypeClasseFormatSerialisation) {
  ExigerEcrit(formatter->EcrireGUID(FGuid));
}

void TSerialisateurParametreInterface::Deserialiser(IFormatter* formatter, TypeClasseFormatSerialisation) {
  ExigerLu(formatter->LireGUID(FGuid));
}

void TSerialisateurParametreInterface::SerialiserTraceInfoInvocation(IFormatter* formatter) {
  TSerialisateurParametre::SerialiserTraceInfoInvocation(formatter);
  formatter->DebutEcritureElement(QStringLiteral("Guid"));
  formatter->EcrireGUID(FGuid);
  formatter->FinEcritureElement();
}

// --- Object --------------------------------------------------------------------------

TSerialisateurParametreObject::TSerialisateurParametreObject(TClass classe)
    : TSerialisableDerive(TLiberationAuto{true}), FClasse(classe) {
  SetTailleNative(sizeof(void*));
}

TConteneurParametre* TSerialisateurParametreObject::CreerConteneur(TGestionnaireConteneurs&, const QString& nom) {
  return NouveauConteneur(nom);
}

void TSerialisateurParametreObject::CopierValeur(const void* source, void* destination, bool libererObjets) {
  TObjetInterfacable* s = *static_cast<TObjetInterfacable* const*>(source);
  TObjetInterfacable*& d = SlotObjet(destination);
  if (s == d) return;
  // Object slots are not counted: after a copy two slots share one object, and only one of them
  // may free it later. The equality test above matters here too, since otherwise the object being
  // assigned could be freed just before it is stored.
  if (libererObjets && d) d->Liberer();
  d = s;
}

void TSerialisateurParametreObject::ViderValeur(void* adresse, bool libererObjets) {
  TObjetInterfacable*& d = SlotObjet(adresse);
  // With libererObjets false the pointer is merely forgotten. This is how a temporary container is
  // emptied when the object belongs to another slot.
  if (libererObjets && d) d->Liberer();
  d = nullptr;
}

void TSerialisateurParametreObject::SerialiserValeur(TConteneurParametre* conteneur, IFormatter* formatter,
                                                     bool entreeSortie) {
  TObjetInterfacable* valeur = SlotObjet(conteneur->FAdresseValeur);
  IInterface* i = valeur ? valeur->AsInterface() : nullptr;
  // As for interfaces, the in/out mode writes only the content of an object the other side already
  // has, and nothing for null.
  if (!entreeSortie) formatter->EcrireObjetClasse(i, TFSComplet::Classe());
  else if (i) TFSComplet::Classe()->Serialiser(i, formatter);
}

void TSerialisateurParametreObject::DeserialiserValeur(TConteneurParametre* conteneur, IFormatter* formatter,
                                                       bool entreeSortie) {
  TObjetInterfacable*& valeur = SlotObjet(conteneur->FAdresseValeur);
  if (entreeSortie) {
    if (valeur) TFSComplet::Classe()->Deserialiser(valeur->AsInterface(), formatter);
    return;
  }
  // The class is checked on its name, before anything is made.
  IInterface* lu =
      formatter->LireObjetClasse(TFSComplet::Classe(), FClasse ? FClasse : TObjetSerialisable::ClasseStatique());
  auto* objet = dynamic_cast<TObjetInterfacable*>(lu);
  // The slot will be read as a plain pointer to the declared class, with no conversion. The object
  // is therefore accepted only if its TObjetInterfacable base lies at the very start of the
  // complete object; a base placed 16 bytes further, for example, would make that pointer wrong.
  if (lu && (!objet || dynamic_cast<void*>(objet) != static_cast<void*>(objet))) {
    const auto* serialisable = dynamic_cast<TObjetSerialisable*>(lu);
    const QString nom = serialisable ? QString::fromLatin1(serialisable->ClassName()) : QString();
    if (objet) objet->Liberer();
    throw EReadError(Format(ChargerChaine(Invocation_RS_ClasseObjet_S), {nom}));
  }
  valeur = objet;
}

// --- String --------------------------------------------------------------------------

TSerialisateurParametreString::TSerialisateurParametreString(TLiberationAuto)
    : TSerialisableDerive(TLiberationAuto{true}) {
  SetTailleNative(sizeof(QString));
}

TConteneurParametre* TSerialisateurParametreString::CreerConteneur(TGestionnaireConteneurs&, const QString& nom) {
  return NouveauConteneur(nom);
}

void TSerialisateurParametreString::CopierValeur(const void* source, void* destination, bool) {
  *static_cast<QString*>(destination) = *static_cast<const QString*>(source);
}

// Assigning an empty string releases the old text properly; clearing the bytes would lose it.
void TSerialisateurParametreString::ViderValeur(void* adresse, bool) { *static_cast<QString*>(adresse) = QString(); }

void TSerialisateurParametreString::SerialiserValeur(TConteneurParametre* conteneur, IFormatter* formatter, bool) {
  ExigerEcrit(formatter->EcrireString(*static_cast<QString*>(conteneur->FAdresseValeur)));
}

void TSerialisateurParametreString::DeserialiserValeur(TConteneurParametre* conteneur, IFormatter* formatter, bool) {
  ExigerLu(formatter->LireString(*static_cast<QString*>(conteneur->FAdresseValeur)));
}

// --- Record --------------------------------------------------------------------------

TSerialisateurParametreRecord::TSerialisateurParametreRecord(TLiberationAuto)
    : TSerialisableDerive(TLiberationAuto{true}), FChamps(CreerPossede<TListeInfoParametresServiceInvocable>()) {}

TConteneurParametre* TSerialisateurParametreRecord::CreerConteneur(TGestionnaireConteneurs& conteneurs,
                                                                   const QString& nom) {
  // Holding the container in a unique_ptr frees it if creating a member container raises. Members
  // are added in field order, and the other methods find them by the same index.
  std::unique_ptr<TConteneurParametre> c(NouveauConteneur(nom));
  for (int32_t i = 0; i < FChamps->NombreParametres(); ++i)
    c->FConteneursMembres.push_back(conteneurs.GetOrCreate(FChamps->GetIemeParametre(i)));
  return c.release();
}

void TSerialisateurParametreRecord::ViderConteneur(TConteneurParametre* conteneur, bool libererObjets) {
  // Values may remain in the member containers after an interrupted read, so they are emptied as
  // well as the record's own value.
  for (int32_t i = 0; i < FChamps->NombreParametres(); ++i)
    FChamps->GetIemeParametre(i)->Serialisateur->ViderConteneur(conteneur->FConteneursMembres.at(std::size_t(i)),
                                                                libererObjets);
  ViderValeur(conteneur->FAdresseValeur, libererObjets);
}

void TSerialisateurParametreRecord::PreparerEnvoi(TConteneurParametre* conteneur) {
  for (int32_t i = 0; i < FChamps->NombreParametres(); ++i)
    FChamps->GetIemeParametre(i)->Serialisateur->PreparerEnvoi(conteneur->FConteneursMembres.at(std::size_t(i)));
}

void TSerialisateurParametreRecord::TerminerReception(TConteneurParametre* conteneur) {
  for (int32_t i = 0; i < FChamps->NombreParametres(); ++i)
    FChamps->GetIemeParametre(i)->Serialisateur->TerminerReception(conteneur->FConteneursMembres.at(std::size_t(i)));
}

void TSerialisateurParametreRecord::CopierValeur(const void* source, void* destination, bool libererObjets) {
  ExigerNatif();
  // Fields are copied one by one rather than as a block, so that strings, interfaces and objects
  // follow their own ownership rules. Padding between fields is not copied.
  for (int32_t i = 0; i < FChamps->NombreParametres(); ++i) {
    TInfoParametreServiceInvocable* c = FChamps->GetIemeParametre(i);
    c->Serialisateur->CopierValeur(Octets(source, c->OffsetNatif), Octets(destination, c->OffsetNatif), libererObjets);
  }
}

void TSerialisateurParametreRecord::ViderValeur(void* adresse, bool libererObjets) {
  ExigerNatif();
  for (int32_t i = 0; i < FChamps->NombreParametres(); ++i) {
    TInfoParametreServiceInvocable* c = FChamps->GetIemeParametre(i);
    c->Serialisateur->ViderValeur(Octets(adresse, c->OffsetNatif), libererObjets);
  }
}

void TSerialisateurParametreRecord::SerialiserValeur(TConteneurParametre* conteneur, IFormatter* formatter, bool) {
  ExigerNatif();
  for (int32_t i = 0; i < FChamps->NombreParametres(); ++i) {
    TInfoParametreServiceInvocable* c = FChamps->GetIemeParametre(i);
    TConteneurParametre* champ = conteneur->FConteneursMembres.at(std::size_t(i));
    // Field serialisers write from a container, so the field is first copied into its own. For an
    // object this only borrows the pointer: the record still owns it, hence false here and when
    // emptying.
    c->Serialisateur->CopierValeur(Octets(conteneur->FAdresseValeur, c->OffsetNatif), champ->FAdresseValeur, false);
    try {
      c->Serialisateur->SerialiserValeur(champ, formatter, false);
    } catch (...) {
      // The borrowed value must not stay behind on failure, or a later ViderConteneur with
      // libererObjets would free an object that the record also frees.
      c->Serialisateur->ViderValeur(champ->FAdresseValeur, false);
      throw;
    }
    c->Serialisateur->ViderValeur(champ->FAdresseValeur, false);
  }
}

void TSerialisateurParametreRecord::DeserialiserValeur(TConteneurParametre* conteneur, IFormatter* formatter, bool) {
  ExigerNatif();
  for (int32_t i = 0; i < FChamps->NombreParametres(); ++i) {
    TInfoParametreServiceInvocable* c = FChamps->GetIemeParametre(i);
    TConteneurParametre* champ = conteneur->FConteneursMembres.at(std::size_t(i));
    c->Serialisateur->DeserialiserValeur(champ, formatter, false);
    // Ownership moves here: true frees the object the field held before, then the container is
    // emptied with false because the new object now belongs to the record. Reversing the two flags
    // would leak the first and destroy the second.
    c->Serialisateur->CopierValeur(champ->FAdresseValeur, Octets(conteneur->FAdresseValeur, c->OffsetNatif), true);
    c->Serialisateur->ViderValeur(champ->FAdresseValeur, false);
  }
}

void TSerialisateurParametreRecord::Serialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) {
  // The total size comes first, then the field descriptions; Deserialiser reads them in the same
  // order.
  ExigerEcrit(formatter->EcrireInteger(FTaille));
  FChamps->Serialiser(formatter, format);
}

void TSerialisateurParametreRecord::Deserialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) {
  ExigerLu(formatter->LireInteger(FTaille));
  if (FTaille < 0) throw CreerErreurLecture();
  FChamps->Deserialiser(formatter, format);
}

void TSerialisateurParametreRecord::SerialiserTraceInfoInvocation(IFormatter* formatter) {
  TSerialisateurParametre::SerialiserTraceInfoInvocation(formatter);
  ElementEntier(formatter, QStringLiteral("Taille"), FTaille);
  formatter->DebutEcritureElement(QStringLiteral("InfoChamps"));
  FChamps->SerialiserTraceInfoInvocation(formatter);
  formatter->FinEcritureElement();
}

// --- Arrays --------------------------------------------------------------------------

TSerialisateurParametreTableau::TSerialisateurParametreTableau(TLiberationAuto)
    : TSerialisableDerive(TLiberationAuto{true}), FElement(CreerPossede<TInfoParametreServiceInvocable>()) {
  FElement->Nom = QStringLiteral("Elements");
}

// The check on native information is made here, so methods that begin by fetching the element
// serialiser need no check of their own.
ISerialisateurParametre* TSerialisateurParametreTableau::SerialisateurElement() {
  ExigerNatif();
  return FElement->Serialisateur.get();
}

// Elements are laid out one native size apart, as in a C++ array: element 3 of 8-byte values
// starts at byte 24.
std::size_t TSerialisateurParametreTableau::PasElement() { return SerialisateurElement()->TailleNative(); }

TInfoParametreServiceInvocable* TSerialisateurParametreTableau::GetInfoParametre(const QString& nom) {
  // The part before the first dot is not compared with anything. "Elements" gives the element
  // description, and "Elements.Nom" asks that description for its member "Nom".
  const qsizetype point = nom.indexOf(QLatin1Char('.'));
  if (point < 0) return FElement.get();
  return FElement->GetInfoMembre(nom.mid(point + 1));
}

TConteneurParametre* TSerialisateurParametreTableau::CreerConteneur(TGestionnaireConteneurs& conteneurs,
                                                                    const QString& nom) {
  std::unique_ptr<TConteneurParametre> c(NouveauConteneur(nom));
  // A single member container serves every element in turn, which is why it has to be emptied
  // after each one.
  c->FConteneursMembres.push_back(conteneurs.GetOrCreate(FElement.get()));
  return c.release();
}

void TSerialisateurParametreTableau::ViderConteneur(TConteneurParametre* conteneur, bool libererObjets) {
  ViderValeur(conteneur->FAdresseValeur, libererObjets);
  SerialisateurElement()->ViderConteneur(GetConteneurElement(conteneur), libererObjets);
}

void TSerialisateurParametreTableau::PreparerEnvoi(TConteneurParametre* conteneur) {
  SerialisateurElement()->PreparerEnvoi(GetConteneurElement(conteneur));
}

void TSerialisateurParametreTableau::TerminerReception(TConteneurParametre* conteneur) {
  SerialisateurElement()->TerminerReception(GetConteneurElement(conteneur));
}

void TSerialisateurParametreTableau::Serialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) {
  FElement->Serialiser(formatter, format);
}

void TSerialisateurParametreTableau::Deserialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) {
  FElement->Deserialiser(formatter, format);
}

void TSerialisateurParametreTableau::SerialiserTraceInfoInvocation(IFormatter* formatter) {
  TSerialisateurParametre::SerialiserTraceInfoInvocation(formatter);
  formatter->DebutEcritureElement(QStringLiteral("SousParametreElements"));
  FElement->SerialiserTraceInfoInvocation(formatter);
  formatter->FinEcritureElement();
}

// To be called just after the count is read, as it compares it with the bytes left, and before any
// memory is reserved. With 100 bytes left a count of 1000 is a read error, not a large allocation.
// The second limit concerns the memory needed, computed in 64 bits because elements can be far
// larger in memory than in the stream.
int64_t TSerialisateurParametreTableau::BornerNombre(IFormatter* formatter, int32_t lu) {
  const int64_t nombre = lu;
  // Each element takes at least one byte of the stream.
  if (nombre < 0 || nombre > LimitesFlux::OctetsRestants(formatter->GetFlux()) ||
      nombre * int64_t(PasElement()) > LimitesFlux::LongueurMaxFlux)
    throw CreerErreurLecture();
  return nombre;
}

namespace {
// Serialises one element through the element container, left empty afterwards.
void EcrireElementInvocation(ISerialisateurParametre* s, TConteneurParametre* element, const void* valeur,
                             IFormatter* f) {
  // The container only borrows the element, as for a record field: it is emptied without freeing
  // objects on both the normal and the failing path.
  s->CopierValeur(valeur, element->FAdresseValeur, false);
  try {
    s->SerialiserValeur(element, f, false);
  } catch (...) {
    s->ViderValeur(element->FAdresseValeur, false);
    throw;
  }
  s->ViderValeur(element->FAdresseValeur, false);
}
// Reads one element through the element container into `valeur`.
void LireElementInvocation(ISerialisateurParametre* s, TConteneurParametre* element, void* valeur, IFormatter* f) {
  s->DeserialiserValeur(element, f, false);
  // Hands the value over to the array: anything the element held is freed, and the container then
  // forgets the object without freeing it.
  s->CopierValeur(element->FAdresseValeur, valeur, true);
  s->ViderValeur(element->FAdresseValeur, false);
}
}  // namespace

void TSerialisateurParametreTableauDynamique::CopierValeur(const void* source, void* destination, bool libererObjets) {
  ISerialisateurParametre* s = SerialisateurElement();
  // Must come before the destination is emptied, otherwise copying an array onto itself would lose
  // its content.
  if (source == destination) return;
  ViderValeur(destination, libererObjets);
  const qsizetype n = FAcces->Longueur(source);
  FAcces->Redimensionner(destination, n);
  // The elements have just been created by the resize and hold nothing to free, hence false.
  // Strings and interfaces get their own reference, but object pointers are shared with the
  // source.
  for (qsizetype i = 0; i < n; ++i)
    s->CopierValeur(FAcces->Element(const_cast<void*>(source), i), FAcces->Element(destination, i), false);
}

void TSerialisateurParametreTableauDynamique::ViderValeur(void* adresse, bool libererObjets) {
  ISerialisateurParametre* s = SerialisateurElement();
  const qsizetype n = FAcces->Longueur(adresse);
  // Elements are emptied before the array is released, because only their serialiser can free the
  // objects they point to.
  for (qsizetype i = 0; i < n; ++i) s->ViderValeur(FAcces->Element(adresse, i), libererObjets);
  FAcces->Liberer(adresse);
}

void TSerialisateurParametreTableauDynamique::SerialiserValeur(TConteneurParametre* conteneur, IFormatter* formatter,
                                                               bool) {
  ISerialisateurParametre* s = SerialisateurElement();
  void* tableau = conteneur->FAdresseValeur;
  const qsizetype n = FAcces->Longueur(tableau);
  // The element count is sent here, whereas an open array sends its last index: three elements
  // give 3 in this form and 2 in the other.
  ExigerEcrit(formatter->EcrireInteger(int32_t(n)));
  for (qsizetype i = 0; i < n; ++i)
    EcrireElementInvocation(s, GetConteneurElement(conteneur), FAcces->Element(tableau, i), formatter);
}

void TSerialisateurParametreTableauDynamique::DeserialiserValeur(TConteneurParametre* conteneur, IFormatter* formatter,
                                                                 bool) {
  ISerialisateurParametre* s = SerialisateurElement();
  void* tableau = conteneur->FAdresseValeur;
  ViderValeur(tableau, false);
  int32_t lu = 0;
  ExigerLu(formatter->LireInteger(lu));
  // The count is checked before the resize, so an absurd value reserves nothing.
  const int64_t n = BornerNombre(formatter, lu);
  FAcces->Redimensionner(tableau, qsizetype(n));
  for (qsizetype i = 0; i < qsizetype(n); ++i)
    LireElementInvocation(s, GetConteneurElement(conteneur), FAcces->Element(tableau, i), formatter);
}

void TSerialisateurParametreTableauOuvert::ViderConteneur(TConteneurParametre* conteneur, bool libererObjets) {
  ISerialisateurParametre* s = SerialisateurElement();
  // Storage exists only when the elements were read from a stream; elements supplied by a caller
  // are left alone. The block is plain bytes with no destructors, so each stored element has to be
  // emptied through its serialiser before the block goes.
  if (conteneur->FStockage) {
    for (qsizetype i = 0; i < conteneur->FNombreStocke; ++i)
      s->ViderValeur(Octets(conteneur->FStockage.get(), std::size_t(i) * PasElement()), libererObjets);
    conteneur->FStockage.reset();
    conteneur->FNombreStocke = 0;
  }
  // Resets the pair, which may still point into the block just freed, and empties the element
  // container.
  TSerialisateurParametreTableau::ViderConteneur(conteneur, libererObjets);
}

void TSerialisateurParametreTableauOuvert::CopierValeur(const void* source, void* destination, bool) {
  ExigerNatif();
  *static_cast<TTableauOuvertBrut*>(destination) = *static_cast<const TTableauOuvertBrut*>(source);
}

// The pair alone: the elements belong to the caller, or to the container's storage.
void TSerialisateurParametreTableauOuvert::ViderValeur(void* adresse, bool) {
  ExigerNatif();
  *static_cast<TTableauOuvertBrut*>(adresse) = TTableauOuvertBrut{nullptr, -1};
}

void TSerialisateurParametreTableauOuvert::SerialiserValeur(TConteneurParametre* conteneur, IFormatter* formatter,
                                                            bool) {
  ISerialisateurParametre* s = SerialisateurElement();
  const auto& t = *static_cast<TTableauOuvertBrut*>(conteneur->FAdresseValeur);
  // A null pointer or an index below -1 counts as an empty array: -1 is written and the loop does
  // not run.
  const int32_t dernier = t.PtrValeurs ? std::max(t.TailleMoinsUn, -1) : -1;
  ExigerEcrit(formatter->EcrireInteger(dernier));
  for (int32_t i = 0; i <= dernier; ++i)
    EcrireElementInvocation(s, GetConteneurElement(conteneur), Octets(t.PtrValeurs, std::size_t(i) * PasElement()),
                            formatter);
}

void TSerialisateurParametreTableauOuvert::DeserialiserValeur(TConteneurParametre* conteneur, IFormatter* formatter,
                                                              bool) {
  ISerialisateurParametre* s = SerialisateurElement();
  // Drops the elements of an earlier read first and leaves the pair empty, so a failure further on
  // does not expose old or partial content.
  ViderConteneur(conteneur, false);
  int32_t dernier = 0;
  ExigerLu(formatter->LireInteger(dernier));
  if (dernier < -1) throw CreerErreurLecture();
  const int64_t n = BornerNombre(formatter, dernier + 1);
  // The block starts as zero bytes, and elements are then assigned over it without being
  // constructed. Every element type must therefore accept all-zero memory as an empty value, as a
  // null pointer does.
  conteneur->FStockage = BlocZero(std::size_t(n) * PasElement());
  for (int64_t i = 0; i < n; ++i) {
    LireElementInvocation(s, GetConteneurElement(conteneur),
                          Octets(conteneur->FStockage.get(), std::size_t(i) * PasElement()), formatter);
    // Advanced only once an element is complete, so that after a failure ViderConteneur empties
    // just the elements that were stored. The pair is filled in after the last one.
    conteneur->FNombreStocke = qsizetype(i + 1);
  }
  *static_cast<TTableauOuvertBrut*>(conteneur->FAdresseValeur) =
      TTableauOuvertBrut{conteneur->FStockage.get(), dernier};
}

void TSerialisateurParametreTableauTailleFixe::CopierValeur(const void* source, void* destination, bool libererObjets) {
  ISerialisateurParametre* s = SerialisateurElement();
  // Unlike a dynamic array, the destination is not emptied beforehand: its elements are live
  // values, so libererObjets is passed on to settle what becomes of the objects they hold.
  for (int32_t i = 0; i < FNombreElements; ++i)
    s->CopierValeur(Octets(source, std::size_t(i) * PasElement()), Octets(destination, std::size_t(i) * PasElement()),
                    libererObjets);
}

void TSerialisateurParametreTableauTailleFixe::ViderValeur(void* adresse, bool libererObjets) {
  ISerialisateurParametre* s = SerialisateurElement();
  for (int32_t i = 0; i < FNombreElements; ++i)
    s->ViderValeur(Octets(adresse, std::size_t(i) * PasElement()), libererObjets);
}

void TSerialisateurParametreTableauTailleFixe::SerialiserValeur(TConteneurParametre* conteneur, IFormatter* formatter,
                                                                bool) {
  ISerialisateurParametre* s = SerialisateurElement();
  // No count is written with the values. It belongs to the description, so both sides must use the
  // same number of elements or the bytes that follow are misread.
  for (int32_t i = 0; i < FNombreElements; ++i)
    EcrireElementInvocation(s, GetConteneurElement(conteneur),
                            Octets(conteneur->FAdresseValeur, std::size_t(i) * PasElement()), formatter);
}

void TSerialisateurParametreTableauTailleFixe::DeserialiserValeur(TConteneurParametre* conteneur, IFormatter* formatter,
                                                                  bool) {
  ISerialisateurParametre* s = SerialisateurElement();
  for (int32_t i = 0; i < FNombreElements; ++i)
    LireElementInvocation(s, GetConteneurElement(conteneur),
                          Octets(conteneur->FAdresseValeur, std::size_t(i) * PasElement()), formatter);
}

int32_t TSerialisateurParametreTableauTailleFixe::GetTaille() {
  // The product is computed in 64 bits and then limited: 65536 elements of 65536 bytes would wrap
  // to 0 in 32 bits, but give INT32_MAX here.
  const int64_t taille = int64_t(Element().TailleValeur()) * FNombreElements;
  return int32_t(std::clamp<int64_t>(taille, 0, INT32_MAX));
}

void TSerialisateurParametreTableauTailleFixe::Serialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) {
  // The element description precedes the count, and Deserialiser relies on this order.
  TSerialisateurParametreTableau::Serialiser(formatter, format);
  ExigerEcrit(formatter->EcrireInteger(FNombreElements));
}

void TSerialisateurParametreTableauTailleFixe::Deserialiser(IFormatter* formatter,
                                                            TypeClasseFormatSerialisation format) {
  TSerialisateurParametreTableau::Deserialiser(formatter, format);
  ExigerLu(formatter->LireInteger(FNombreElements));
  if (FNombreElements < 0) throw CreerErreurLecture();
}

void TSerialisateurParametreTableauTailleFixe::SerialiserTraceInfoInvocation(IFormatter* formatter) {
  TSerialisateurParametreTableau::SerialiserTraceInfoInvocation(formatter);
  ElementEntier(formatter, QStringLiteral("NombreElements"), FNombreElements);
}

// Covers the concrete serialisers that CreerSerialisateurParametre can create; their common array
// base is not listed. A new kind of serialiser needs its own line here.
void DeclarerClassesSerialisateurs() {
  TSerialisateurParametreRaw::DeclarerMetaInfoClasse();
  TSerialisateurParametreInterface::DeclarerMetaInfoClasse();
  TSerialisateurParametreObject::DeclarerMetaInfoClasse();
  TSerialisateurParametreString::DeclarerMetaInfoClasse();
  TSerialisateurParametreRecord::DeclarerMetaInfoClasse();
  TSerialisateurParametreTableauDynamique::DeclarerMetaInfoClasse();
  TSerialisateurParametreTableauOuvert::DeclarerMetaInfoClasse();
  TSerialisateurParametreTableauTailleFixe::DeclarerMetaInfoClasse();
}
