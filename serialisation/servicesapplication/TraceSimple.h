#pragma once
// TTraceSimple: a named plain-text trace file with an activation level
// (0: inactive), an indentation and optional dated lines. Each line is
//   [dd/mm/yyyy hh:nn:ss:zzz : ]<indentation spaces><text>CR LF
// in UTF-8 without byte-order mark, appended by opening and closing the file
// (its folder is created at the first line); failures are swallowed.
// Every trace is kept in a process-wide list and can be addressed by its
// exact name (the ...ParNom operations do nothing for an unknown name); the
// finaliser run frees the traces still listed. Main thread only.

#include <QList>
#include <QString>
#include <initializer_list>

#include "foundation/dates/Format.h"

class TTraceSimple {
 public:
  static constexpr const char* NomClasse = "TTraceSimple";

  TTraceSimple(const QString& nom, bool tracesControle, int nbNiveaux, bool traceDatee, const QString& fichier);
  virtual ~TTraceSimple();
  TTraceSimple(const TTraceSimple&) = delete;
  TTraceSimple& operator=(const TTraceSimple&) = delete;

  virtual QString GetNomFichier() const { return FNomFichierTrace; }
  const QString& Nom() const { return FNomTrace; }
  int NbNiveaux() const { return FNbNiveaux; }
  int NiveauActivation() const { return FNiveauActivation; }
  int NiveauIndentation() const { return FNiveauIndentation; }

  void Activer(int niveau);
  void Desactiver();
  void Indenter();
  void Desindenter();
  void Tracer(const QString& texte, int niveau = 1);
  void FormatterEtTracer(const QString& format, std::initializer_list<TArgFormat> arguments, int niveau = 1);
  void TracerSi(const QString& texte, bool condition, int niveau = 1);
  void Effacer();

  // The trace of that exact name, or null.
  static TTraceSimple* Trouver(const QString& nom);
  static void ActiverParNom(const QString& nom, int niveau);
  static void DesactiverParNom(const QString& nom);
  static void IndenterParNom(const QString& nom);
  static void DesindenterParNom(const QString& nom);
  static void TracerParNom(const QString& nom, const QString& texte, int niveau = 1);
  static void FormatterEtTracerParNom(const QString& nom, const QString& format,
                                      std::initializer_list<TArgFormat> arguments, int niveau = 1);
  static void TracerSiParNom(const QString& nom, const QString& texte, bool condition, int niveau = 1);
  static void EffacerParNom(const QString& nom);
  // Frees every listed trace (the finaliser run).
  static void Finaliser();

 private:
  void EcrireLigne(const QString& texte);

  QString FNomTrace;
  QString FNomFichierTrace;
  int FNbNiveaux;
  int FNiveauActivation = 0;
  int FNiveauIndentation = 0;
  bool FTraceDatee;
  bool FTracesControle;
};

// The network trace "Reseau": control lines, 9 levels, dated, in the program
// folder, named as the executable with ".Reseau.traces" for its extension, at the level of the
// machine value "Software\Brenmoor\Traces" "Reseau" (0 when absent).
// Created once; later calls answer the same trace.
TTraceSimple* CreerTraceReseau();
