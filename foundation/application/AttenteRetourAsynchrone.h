#pragma once
// The wait of an asynchronous operation (an HTTP request, a mail sent).
//
// The waiting thread calls Attendre() again and again until its operation is
// over: each call raises EAbort with "Le traitement a été interrompu." once
// Interrompre() has been called, and otherwise runs one pass of the calling
// thread's event loop (every pending event; when none waits, it blocks until
// the next one or until Reveiller()). Reveiller() and Interrompre() may be
// called from any thread: a completion arriving on a worker thread calls
// Reveiller() so that the waiting thread looks again. A wake-up given while
// nobody waits is kept for the next Attendre(), so none is lost.
//
// A thread without an event loop (no Qt event dispatcher) waits on the
// object itself until Reveiller() or Interrompre().
// The object's reference count is the main thread's business: other threads
// only call Reveiller() and Interrompre() on an object that the waiting side
// keeps alive.

#include <condition_variable>

#include "foundation/noyau/AnnotationsFils.h"
#include "foundation/noyau/Exceptions.h"
#include "foundation/noyau/ObjetInterfacable.h"

class QAbstractEventDispatcher;

struct IAttenteRetourAsynchrone : IInterface {
  static constexpr TGUID IID = "{6D833844-7B19-415A-8A8E-41181CDF1B18}"_guid;
  using Parent = IInterface;
  // One wait step of the waiting thread.
  virtual void Attendre() = 0;
  // Lets the waiting thread look again (any thread).
  virtual void Reveiller() = 0;
  // Marks the wait interrupted, then wakes the waiting thread (any thread).
  virtual void Interrompre() = 0;

 protected:
  ~IAttenteRetourAsynchrone() = default;
};

class TAttenteRetourAsynchrone : public TImplemente<TObjetInterfacable, IAttenteRetourAsynchrone> {
 public:
  static constexpr const char* NomClasse = "TAttenteRetourAsynchrone";
  using TImplemente::TImplemente;

  void Attendre() override;
  void Reveiller() override;
  void Interrompre() override;

  bool Interrompu() const;

 private:
  mutable TMutex FVerrou;
  std::condition_variable FReveil;
  bool FInterrompu KV_GUARDED_BY(FVerrou) = false;
  bool FReveilEnAttente KV_GUARDED_BY(FVerrou) = false;                // a wake-up not yet seen by Attendre
  QAbstractEventDispatcher* FBoucle KV_GUARDED_BY(FVerrou) = nullptr;  // the loop Attendre blocks in, while it does
};

// A new wait object, freed by its reference count.
IPtr<IAttenteRetourAsynchrone> CreerAttenteRetourAsynchrone();
