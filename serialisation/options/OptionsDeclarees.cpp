/*
 * Binds the fields of an options record through descriptors instead of code written for each
 * record. Declarer stores the record's address, its defaults and the descriptors; BindOptions then
 * walks them and picks a binding by type. Declarer must therefore come first, since both addresses
 * are null until then.
 */
#include "serialisation/options/OptionsDeclarees.h"

namespace {

// The caller must choose C to match the descriptor's type, as nothing here checks the cast.
template <class C>
C& Champ(void* base, const TypeInfoOpt& o) {
  return *reinterpret_cast<C*>(static_cast<char*>(base) + o.Offset);
}
template <class C>
const C& Champ(const void* base, const TypeInfoOpt& o) {
  return *reinterpret_cast<const C*>(static_cast<const char*>(base) + o.Offset);
}

}  // namespace

void TOptionsWrapperDeclare::Declarer(void* adresse, const void* defauts, const QString& nomOptions,
                                      const QList<TypeInfoOpt>& opts) {
  // Only the addresses are kept, so the record and its defaults must outlive their use by the
  // wrapper.
  FAdresse = adresse;
  FDefauts = defauts;
  // An empty name keeps the one already set.
  if (!nomOptions.isEmpty()) FNomOptions = nomOptions;
  FOpts = opts;
}

void TOptionsWrapperDeclare::BindOptions(TypeModeLiaison mode) {
  for (const TypeInfoOpt& o : FOpts) {
    const TTypeInfo* t = o.TypeInf;
    if (!t) continue;
    // Base types are recognised by the address of their type information, ahead of the tests on
    // Kind, so a Boolean never reaches the enumeration branch.
    if (t == TypesBase::Boolean()) {
      Bind(o.Name, Champ<bool>(FAdresse, o), mode, o.Descr, Champ<bool>(FDefauts, o));
    } else if (t == TypesBase::Cardinal()) {
      Bind(o.Name, Champ<uint32_t>(FAdresse, o), mode, o.Descr, Champ<uint32_t>(FDefauts, o));
    } else if (t == TypesBase::Integer()) {
      Bind(o.Name, Champ<int32_t>(FAdresse, o), mode, o.Descr, Champ<int32_t>(FDefauts, o));
    } else if (t == TypesBase::String()) {
      Bind(o.Name, Champ<QString>(FAdresse, o), mode, o.Descr, Champ<QString>(FDefauts, o));
    } else if (t->Kind == TTypeKind::tkEnumeration && o.Taille == 1) {
      // The field is accessed as one uint8_t, hence the size test above.
      BindOctet(o.Name, Champ<uint8_t>(FAdresse, o), mode, t, o.Descr, Champ<uint8_t>(FDefauts, o));
    } else if (t->Kind == TTypeKind::tkSet) {
      // Sets vary in size, so the field goes by address with its byte count.
      BindSet(o.Name, static_cast<char*>(FAdresse) + o.Offset, mode, t, int(o.Taille), o.Descr,
              static_cast<const char*>(FDefauts) + o.Offset);
    }
  }
}
