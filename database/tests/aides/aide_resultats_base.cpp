// Rebuilds the result that comes on its input (an object written by the
// binary formatter in the complete format) and prints
// "<class>|<message>|<cancellation 0 or 1>|<detail count>", then ends with 0;
// a stream that does not rebuild prints "illisible <message>" and ends with 1.

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <cstdio>

#include "database/EnregistrementDatabase.h"
#include "foundation/noyau/ObjetPossede.h"
#include "serialisation/EnregistrementSerialisation.h"
#include "serialisation/formatters/BinaryFormatter.h"
#include "serialisation/objets/Resultat.h"
#include "serialisation/options/OptionsLibrairies.h"

int main(int argc, char* argv[]) {
  QCoreApplication application(argc, argv);
  EnregistrerClassesSerialisation();
  EnregistrerClassesDatabase();
  OptionsLibrairies().debug = QCoreApplication::arguments().contains(QStringLiteral("debug"));
  QFile entree;
  if (!entree.open(stdin, QIODevice::ReadOnly)) return 2;
  QByteArray octets = entree.readAll();
  QBuffer tampon(&octets);
  tampon.open(QIODevice::ReadOnly);
  try {
    TObjetPossede<TBinaryFormatter> f = CreerPossede<TBinaryFormatter>(TEncodage::UTF8().get(), true, &tampon, false);
    IPtr<IResultat> r = QueryInterfacePtr<IResultat>(f->LireObjet(TFSComplet::Classe(), TResultat::ClasseStatique()));
    if (!r) throw Exception(QStringLiteral("pas un résultat"));
    auto* objet = dynamic_cast<TObjetSerialisable*>(r.get());
    const QString ligne = QString::fromLatin1(objet ? objet->ClassName() : "?") + QLatin1Char('|') + r->GetMessage() +
                          QLatin1Char('|') + QString::number(r->EstAnnulation() ? 1 : 0) + QLatin1Char('|') +
                          QString::number(r->NombreResultats());
    std::fputs(ligne.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    return 0;
  } catch (const Exception& e) {
    std::fputs(("illisible " + e.Message()).toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    return 1;
  }
}
