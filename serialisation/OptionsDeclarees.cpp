/*
 * Binds each option of a record to its wrapper by turning a descriptor's byte offset into a typed
 * reference. Declarer must store the addresses and descriptors before BindOptions walks them.
 */
#include "serialisation/OptionsDeclarees.h"

namespace {
// C must be the type that the descriptor's kind stands for, as nothing checks it here. The same
// offset serves the live record and the defaults, since both have the same layout.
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
  FAdresse = adresse;
  // Only the pointer is kept, so the defaults must outlive the binding; TOptionsWrapperRTTI passes
  // its own member.
  FDefauts = defauts;
  // An empty name leaves the one already set.
  if (!nomOptions.isEmpty()) FNomOptions = nomOptions;
  FOpts = opts;
}

void TOptionsWrapperDeclare::BindOptions(TypeModeLiaison mode) {
  for (const TypeInfoOpt& o : FOpts) {
    switch (o.TypeInf) {
      case TypeGenreOption::Booleen:
        Bind(o.Name, Champ<bool>(FAdresse, o), mode, o.Descr, Champ<bool>(FDefauts, o));
        break;
      case TypeGenreOption::Cardinal:
        Bind(o.Name, Champ<uint32_t>(FAdresse, o), mode, o.Descr, Champ<uint32_t>(FDefauts, o));
        break;
      case TypeGenreOption::Entier:
        Bind(o.Name, Champ<int32_t>(FAdresse, o), mode, o.Descr, Champ<int32_t>(FDefauts, o));
        break;
      case TypeGenreOption::Texte:
        Bind(o.Name, Champ<QString>(FAdresse, o), mode, o.Descr, Champ<QString>(FDefauts, o));
        break;
      case TypeGenreOption::Enumeration:
        // The enumeration is handled as its single byte; DecrireChamp has set the Enumeration
        // pointer dereferenced here.
        BindOctet(o.Name, Champ<uint8_t>(FAdresse, o), mode, *o.Enumeration, o.Descr, Champ<uint8_t>(FDefauts, o));
        break;
      case TypeGenreOption::Ensemble:
        BindSet(o.Name, static_cast<char*>(FAdresse) + o.Offset, mode, o.Enumeration, int(o.Taille), o.Descr,
                static_cast<const char*>(FDefauts) + o.Offset);
        break;
      case TypeGenreOption::Autre:
        break;
    }
  }
}
