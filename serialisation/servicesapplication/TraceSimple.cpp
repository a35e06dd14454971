/*
 * Appends text lines to a file when their level is within the one the trace is activated at. The
 * constructor enters each trace in a shared list and the destructor takes it out; the ...ParNom
 * calls find it there and forward to the matching instance method. All output ends in EcrireLigne,
 * which checks no level: Tracer and FormatterEtTracer do so before calling it, while the control
 * lines of Activer and Desactiver go straight to it.
 */
#include "serialisation/servicesapplication/TraceSimple.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "foundation/dates/DateTime.h"
#include "foundation/dates/Horloge.h"
#include "foundation/fichiers/RepertoireProgramme.h"
#include "foundation/noyau/ChainesRessource.h"
#include "foundation/noyau/ClassesFinalisables.h"
#include "foundation/registre/BRRegistre.h"

RESOURCESTRING(TraceSimple_RS_Desactivee, "Trace désactivée.");
RESOURCESTRING(TraceSimple_RS_Activee, "Trace activée (%d).");

namespace {

// Never destroyed: the finaliser run, at exit, comes after the static objects made later.
QList<TTraceSimple*>& Traces() {
  static auto* traces = new QList<TTraceSimple*>;
  return *traces;
}

struct TFinaliseurTraces : TClasseFinalisable<TFinaliseurTraces> {
  static void Finaliser() { TTraceSimple::Finaliser(); }
};

}  // namespace

TTraceSimple::TTraceSimple(const QString& nom, bool tracesControle, int nbNiveaux, bool traceDatee,
                           const QString& fichier)
    : FNomTrace(nom),
      FNomFichierTrace(fichier),
      FNbNiveaux(nbNiveaux),
      FTraceDatee(traceDatee),
      FTracesControle(tracesControle) {
  // The static's initialiser runs once, at the first trace built, so the finaliser is registered a
  // single time and only if a trace ever exists.
  static const bool enregistre = (TFinaliseurTraces::Enregistrer(), true);
  (void)enregistre;
  Traces().append(this);
}

TTraceSimple::~TTraceSimple() {
  Desactiver();
  Traces().removeAll(this);
}

// An unchanged level writes nothing. Otherwise the control line depends on the new level: 3
// announces activation with 3, while 0 or less announces deactivation.
void TTraceSimple::Activer(int niveau) {
  if (niveau == FNiveauActivation) return;
  FNiveauActivation = niveau;
  if (!FTracesControle) return;
  EcrireLigne(niveau <= 0 ? ChargerChaine(TraceSimple_RS_Desactivee)
                          : Format(ChargerChaine(TraceSimple_RS_Activee), {niveau}));
}

void TTraceSimple::Desactiver() {
  if (FNiveauActivation == 0) return;
  if (FTracesControle) EcrireLigne(ChargerChaine(TraceSimple_RS_Desactivee));
  FNiveauActivation = 0;
}

void TTraceSimple::Indenter() { FNiveauIndentation += 2; }

void TTraceSimple::Desindenter() {
  // Steps are of 2, so the guard keeps the indentation from going below 0 when there are more
  // calls to Desindenter than to Indenter.
  if (FNiveauIndentation > 1) FNiveauIndentation -= 2;
}

void TTraceSimple::Tracer(const QString& texte, int niveau) {
  if (FNiveauActivation >= niveau) EcrireLigne(texte);
}

void TTraceSimple::FormatterEtTracer(const QString& format, std::initializer_list<TArgFormat> arguments, int niveau) {
  // Formatting comes after the level test, so a filtered message costs no formatting.
  if (FNiveauActivation >= niveau) EcrireLigne(Format(format, arguments));
}

void TTraceSimple::TracerSi(const QString& texte, bool condition, int niveau) {
  if (condition) Tracer(texte, niveau);
}

void TTraceSimple::Effacer() { QFile::remove(GetNomFichier()); }

void TTraceSimple::EcrireLigne(const QString& texte) {
  try {
    const QString fichier = GetNomFichier();
    if (fichier.isEmpty()) return;
    QFile f(fichier);
    if (!f.exists()) {
      const QString dossier = QFileInfo(fichier).absolutePath();
      // The folder is only checked when the file is missing.
      if (!QDir().mkpath(dossier)) return;
    }
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return;
    QString ligne;
    if (FTraceDatee)
      ligne = FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss:zzz"), HorlogeCourante().Maintenant()) +
              QStringLiteral(" : ");
    ligne += QString(FNiveauIndentation, u' ') + texte + QStringLiteral("\r\n");
    // The file is opened without text translation, so the CR LF goes out exactly as built.
    f.write(ligne.toUtf8());
  } catch (...) {}
}

// A linear search in creation order: with two traces of the same name, the older one is found.
TTraceSimple* TTraceSimple::Trouver(const QString& nom) {
  for (TTraceSimple* t : Traces())
    if (t->FNomTrace == nom) return t;
  return nullptr;
}

void TTraceSimple::ActiverParNom(const QString& nom, int niveau) {
  if (TTraceSimple* t = Trouver(nom)) t->Activer(niveau);
}
void TTraceSimple::DesactiverParNom(const QString& nom) {
  if (TTraceSimple* t = Trouver(nom)) t->Desactiver();
}
void TTraceSimple::IndenterParNom(const QString& nom) {
  if (TTraceSimple* t = Trouver(nom)) t->Indenter();
}
void TTraceSimple::DesindenterParNom(const QString& nom) {
  if (TTraceSimple* t = Trouver(nom)) t->Desindenter();
}
void TTraceSimple::TracerParNom(const QString& nom, const QString& texte, int niveau) {
  if (TTraceSimple* t = Trouver(nom)) t->Tracer(texte, niveau);
}
void TTraceSimple::FormatterEtTracerParNom(const QString& nom, const QString& format,
                                           std::initializer_list<TArgFormat> arguments, int niveau) {
  if (TTraceSimple* t = Trouver(nom)) t->FormatterEtTracer(format, arguments, niveau);
}
void TTraceSimple::TracerSiParNom(const QString& nom, const QString& texte, bool condition, int niveau) {
  if (TTraceSimple* t = Trouver(nom)) t->TracerSi(texte, condition, niveau);
}
void TTraceSimple::EffacerParNom(const QString& nom) {
  if (TTraceSimple* t = Trouver(nom)) t->Effacer();
}

// Each delete runs the destructor, which removes the trace from the list; that removal is what
// makes the loop end.
void TTraceSimple::Finaliser() {
  while (!Traces().isEmpty()) delete Traces().last();
}

TTraceSimple* CreerTraceReseau() {
  const QString nom = QStringLiteral("Reseau");
  if (TTraceSimple* existante = TTraceSimple::Trouver(nom)) return existante;
  const QFileInfo executable(CheminExecutable());
  const QString fichier =
      AvecSeparateurFinal(RepertoireExecutable()) + executable.completeBaseName() + QStringLiteral(".Reseau.traces");
  auto* trace = new TTraceSimple(nom, true, 9, true, fichier);
  // The constructor has already listed the trace, so the finaliser frees it. With the default of
  // 0, Activer finds the level unchanged and writes no line.
  TRegistre registre;
  registre.Chemin = QStringLiteral("Software\\Brenmoor\\Traces");
  trace->Activer(registre.LireMachineClefInt(QStringLiteral("Reseau"), 0));
  return trace;
}
