// The child process of the serialisation tests: reads, from its standard
// input, objects written by another process with TBinaryFormatter in the
// complete format, and describes on its standard output what it rebuilt.
//
// Input:  Integer count, then per item a Byte kind (0 object, 1 exception)
//         and the object (class name, then content).
// Output: one line per item:
//   objet <ClassName> [<Numero> <Texte>] for TObjetEssai
//   resultat <ClassName> erreur=<0|1> annulation=<0|1> "<message>" [<details...>]
//   exception <class caught> "<message>" [result description]
// Any failure: "erreur <class> <message>" and exit code 1.

#include <QBuffer>
#include <QFile>
#include <cstdio>

#include "ObjetsEssai.h"

namespace {

QString Decrire(IResultat* r) {
  auto* objet = dynamic_cast<TObjetSerialisable*>(r);
  QString s = QStringLiteral("%1 erreur=%2 annulation=%3 \"%4\" [")
                  .arg(QString::fromLatin1(objet ? objet->ClassName() : "?"))
                  .arg(r->EstErreur() ? 1 : 0)
                  .arg(r->EstAnnulation() ? 1 : 0)
                  .arg(r->GetMessage());
  const IResultats details = r->GetResultats();
  for (qsizetype i = 0; i < details.size(); ++i) s += (i ? QStringLiteral(" ") : QString()) + Decrire(details[i].get());
  return s + QStringLiteral("]");
}

QString DecrireException(const EExceptionSerialisable& e) {
  QString s = QStringLiteral("\"%1\"").arg(e.Message());
  if (const auto* r = dynamic_cast<const EResultat*>(&e)) {
    IPtr<IResultat> resultat = const_cast<EResultat*>(r)->GetResultat();
    if (resultat) s += QStringLiteral(" ") + Decrire(resultat.get());
  }
  return s;
}

// Raises the exception with its own class and says which handler caught it.
QString LeverEtAttraper(const EExceptionSerialisable& e) {
  try {
    e.Relancer();
  } catch (const EResultatAnnulation& x) {
    return QStringLiteral("EResultatAnnulation ") + DecrireException(x);
  } catch (const EResultat& x) {
    return QStringLiteral("EResultat ") + DecrireException(x);
  } catch (const EEssaiSerialisable& x) {
    return QStringLiteral("EEssaiSerialisable ") + DecrireException(x);
  } catch (const EExceptionSerialisable& x) {
    return QStringLiteral("EExceptionSerialisable ") + DecrireException(x);
  }
  return QStringLiteral("non levee");
}

QString LireElement(IFormatter* f) {
  uint8_t genre = 0;
  f->LireByte(genre);
  if (genre == 1) {
    std::unique_ptr<EExceptionSerialisable> e = LireException(f, TFSComplet::Classe());
    return e ? QStringLiteral("exception ") + LeverEtAttraper(*e) : QStringLiteral("exception NIL");
  }
  IPtr<IInterface> objet = f->LireObjet(TFSComplet::Classe());
  if (!objet) return QStringLiteral("objet NIL");
  if (IPtr<IResultat> r = QueryInterfacePtr<IResultat>(objet)) return QStringLiteral("resultat ") + Decrire(r.get());
  QString s;
  if (auto* essai = dynamic_cast<TObjetEssai*>(objet.get()))
    s = QStringLiteral("objet %1 %2 %3")
            .arg(QString::fromLatin1(essai->ClassName()))
            .arg(essai->Numero)
            .arg(essai->Texte);
  else if (auto* autre = dynamic_cast<TObjetSerialisable*>(objet.get()))
    s = QStringLiteral("objet %1").arg(QString::fromLatin1(autre->ClassName()));
  LibererObjetLu(objet);
  return s;
}

}  // namespace

int main() {
  EnregistrerClassesEssai();
  QFile entree;
  entree.open(stdin, QIODevice::ReadOnly);
  QBuffer flux;
  flux.setData(entree.readAll());
  flux.open(QIODevice::ReadOnly);
  QFile sortie;
  sortie.open(stdout, QIODevice::WriteOnly);
  int code = 0;
  try {
    TObjetPossede<TBinaryFormatter> f = CreerPossede<TBinaryFormatter>(TEncodage::UTF8().get(), true, &flux, false);
    int32_t nombre = 0;
    f->LireInteger(nombre);
    for (int32_t i = 0; i < nombre; ++i) sortie.write((LireElement(f.get()) + QStringLiteral("\n")).toUtf8());
  } catch (const Exception& e) {
    sortie.write(QStringLiteral("erreur %1 %2\n").arg(QString::fromLatin1(e.ClassName()), e.Message()).toUtf8());
    code = 1;
  }
  sortie.flush();
  ListeFinaliseurs::ExecuterFinaliseurs();
  return code;
}
