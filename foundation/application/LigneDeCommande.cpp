/*
 * Reads the process's arguments, or a list set in their place, and answers questions about
 * switches and their values. Every query goes through Tous(), which picks the source, and the
 * ordinary ones stop at the count kept in g_nombre. That count belongs to the current source, so
 * changing the source must reset it.
 */
#include "foundation/application/LigneDeCommande.h"

#include <QFile>
#include <optional>

namespace {

std::optional<QStringList> g_definis;
int g_nombre = 0;  // cached ParamCount; below 1 it is computed again

QStringList ParametresDuProcessus() {
  QFile fichier(QStringLiteral("/proc/self/cmdline"));
  if (!fichier.open(QIODevice::ReadOnly)) return {};
  const QByteArray contenu = fichier.readAll();
  QStringList parametres;
  for (const QByteArray& morceau : contenu.split('\0')) parametres.append(QString::fromLocal8Bit(morceau));
  // Each argument ends with a NUL, so splitting "prog\0-a\0" gives "prog", "-a" and an empty
  // piece. Only that last piece is dropped; an argument that is really empty stays.
  if (!parametres.isEmpty() && contenu.endsWith('\0')) parametres.removeLast();
  return parametres;
}

// A list that was set wins over the process's own, which is read once and then kept. The reference
// points into shared state, so don't hold it across DefinirParametres().
const QStringList& Tous() {
  static QStringList processus;
  if (g_definis) return *g_definis;
  if (processus.isEmpty()) processus = ParametresDuProcessus();
  return processus;
}

bool EstLeCommutateur(const QString& parametre, const QString& commutateur, Qt::CaseSensitivity casse) {
  // The length test comes first, so parametre[0] exists when it is read, even with an empty
  // switch.
  if (parametre.size() != commutateur.size() + 1) return false;
  if (parametre[0] != u'-' && parametre[0] != u'/') return false;
  return QStringView(parametre).mid(1).compare(commutateur, casse) == 0;
}

}  // namespace

int TCmdLine::ParamCount() {
  if (g_nombre < 1) {
    const QStringList& tous = Tous();
    // The search starts at 1 so that the program's own name can't be the separator. For {prog, -a,
    // --, x} fin is 2 and the count 1.
    const qsizetype fin = tous.indexOf(QStringLiteral("--"), 1);
    g_nombre = int((fin < 0 ? tous.size() : fin) - 1);
    if (g_nombre < 0) g_nombre = 0;
  }
  return g_nombre;
}

QString TCmdLine::ParamStr(int position) {
  if (position < 0 || position > ParamCount()) return {};
  return Tous().value(position);
}

bool TCmdLine::IemeParametreEst(int position, const QString& commutateur) {
  if (position < 1 || position > ParamCount()) return false;
  return EstLeCommutateur(ParamStr(position), commutateur, Qt::CaseSensitive);
}

bool TCmdLine::ValeurParam(const QString& commutateur, QString& valeur) {
  valeur.clear();
  const int nombre = ParamCount();
  for (int i = 0; i <= nombre; ++i) {
    if (i > 0 && IemeParametreEst(i, commutateur)) {
      // When the switch is the last ordinary parameter, the value is empty and the result is still
      // true.
      valeur = ParamStr(i + 1);
      return true;
    }
  }
  return false;
}

bool TCmdLine::ContientCommutateur(const QString& commutateur, Qt::CaseSensitivity casse) {
  const int nombre = ParamCount();
  for (int i = 1; i <= nombre; ++i)
    if (EstLeCommutateur(ParamStr(i), commutateur, casse)) return true;
  return false;
}

QStringList TCmdLine::ParamsDbg() {
  const QStringList& tous = Tous();
  const qsizetype fin = tous.indexOf(QStringLiteral("--"), 1);
  if (fin < 0) return {};
  return tous.mid(fin + 1);
}

void TCmdLine::DefinirParametres(const QStringList& parametres) {
  if (parametres.isEmpty()) g_definis.reset();
  else g_definis = parametres;
  g_nombre = 0;
}

QStringList TCmdLine::Parametres() { return Tous(); }
