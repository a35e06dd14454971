/*
 * Checks the declared parameters of an interface method against its C++ signature, and wraps the
 * finished interface description as type information. TDeclarationInterface calls
 * ParametresDeclares for each method and ConstruireInterface at the end, so a mismatch raises
 * before the method is added.
 */
#include "foundation/reflexion/InfosInterfaces.h"

#include "foundation/noyau/Exceptions.h"

namespace detail_infos {

QList<TInfoParametreMethode> ParametresDeclares(const QString& methode,
                                                std::initializer_list<TParametreDeclare> declares,
                                                const QList<const TTypeInfo*>& types, const QList<bool>& modifiables) {
  if (qsizetype(declares.size()) != types.size())
    throw EArgumentException(QStringLiteral("Méthode %1 : %2 paramètres déclarés pour %3")
                                 .arg(methode)
                                 .arg(declares.size())
                                 .arg(types.size()));
  QList<TInfoParametreMethode> parametres;
  qsizetype i = 0;
  for (const TParametreDeclare& d : declares) {
    // pfConst does not count as an output: a const reference is an input, so {"ANom", pfConst}
    // passes while pfVar on it raises.
    const bool sortie = (d.Drapeaux & (pfVar | pfOut)) != 0;
    if (sortie != modifiables.at(i))
      throw EArgumentException(
          QStringLiteral("Méthode %1 : le paramètre %2 doit être %3")
              .arg(methode, QString::fromLatin1(d.Nom),
                   modifiables.at(i) ? QStringLiteral("var ou out") : QStringLiteral("en entrée")));
    TInfoParametreMethode p;
    p.Nom = QString::fromLatin1(d.Nom);
    p.Drapeaux = d.Drapeaux;
    p.Type = types.at(i);
    p.NomType = p.Type ? p.Type->Nom : QString();
    parametres.append(p);
    ++i;
  }
  return parametres;
}

TTypeInfo ConstruireInterface(std::shared_ptr<const TInfoInterface> info) {
  TTypeInfo t;
  // The name is copied before info is moved into t.Interface below, which leaves info null.
  t.Nom = info->Nom;
  t.Kind = TTypeKind::tkInterface;
  t.Taille = 4;
  t.Alignement = 4;
  t.TailleNative = sizeof(void*);
  t.Interface = std::move(info);
  return t;
}

}  // namespace detail_infos
