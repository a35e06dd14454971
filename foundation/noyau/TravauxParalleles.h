#pragma once
// TTravauxParalleles: a few threads that run the pieces of one piece of
// work. Lancer() hands the pieces to the threads and returns at once;
// Attendre() takes what is left itself and returns once every piece has
// run. One piece of work at a time: Lancer() first waits for the last one.
// Whoever launches must leave alone what the pieces use until Attendre().
//
// Threads: Lancer(), Attendre(), EnCours() and the destructor from one
// thread (the launcher); the pieces and `fin` run on the pool's threads
// (and on the launcher's, in Attendre()), and must touch only what was
// handed to them. A piece must not raise.

#include <cstddef>
#include <functional>
#include <memory>

class TTravauxParalleles {
 public:
  // `fils`: the threads, started at the first Lancer(); with none the
  // pieces run in Lancer() itself.
  explicit TTravauxParalleles(int fils);
  ~TTravauxParalleles();
  TTravauxParalleles(const TTravauxParalleles&) = delete;
  TTravauxParalleles& operator=(const TTravauxParalleles&) = delete;

  int Fils() const { return FFils; }
  // Runs travail(0) .. travail(nombre - 1), each once; `fin`, when given,
  // runs on the thread that finishes the last piece (to tell the launcher).
  void Lancer(std::size_t nombre, std::function<void(std::size_t)> travail, std::function<void()> fin = {});
  void Attendre();
  // A launched piece of work not yet waited for.
  bool EnCours() const { return FEnCours; }

  // The threads a machine gives such work: one less than its cores, at most `plafond`.
  static int FilsPourCetteMachine(int plafond);

 private:
  struct TEtat;
  int FFils;
  bool FEnCours = false;
  std::unique_ptr<TEtat> FEtat;
};
