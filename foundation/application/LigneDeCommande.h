#pragma once
// TCmdLine: the program's command line.
//
// Parameters before the first "--" are the ordinary ones; those after it are
// developer parameters. A switch is a parameter "-" or "/" followed by its
// name; its value is the parameter after it. Position 0 is the program.
//
// The parameters are those of the process (/proc/self/cmdline) unless
// DefinirParametres() set others (start-up, tests). Main thread only.

#include <QString>
#include <QStringList>

#include "foundation/noyau/ClassesFinalisables.h"

class TCmdLine : public TClasseNonInstanciable {
 public:
  // The number of parameters before the first "--".
  static int ParamCount();
  // The parameter at the position, empty past ParamCount.
  static QString ParamStr(int position);
  // The parameter is exactly "-" or "/" followed by the switch.
  static bool IemeParametreEst(int position, const QString& commutateur);
  // The first parameter that is the switch: its value is the next parameter.
  static bool ValeurParam(const QString& commutateur, QString& valeur);
  // Whether some ordinary parameter is the switch.
  static bool ContientCommutateur(const QString& commutateur, Qt::CaseSensitivity casse = Qt::CaseSensitive);
  // Every parameter after the first "--".
  static QStringList ParamsDbg();

  // The program first, then its parameters; an empty list restores those of the process.
  static void DefinirParametres(const QStringList& parametres);
  static QStringList Parametres();
};
