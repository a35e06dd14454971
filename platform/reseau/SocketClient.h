#pragma once
// A TCP client socket on a POSIX descriptor, always non-blocking inside.
//
// Ouvrir() resolves the name at once and starts the connection. Lire()
// answers at once with what has arrived (at most 65,536 bytes), or, given a
// wait in milliseconds (blocking use), waits at most that long for it; the
// result tells data, nothing yet, or the end of the stream. While a
// connection or a read is pending, notifiers on the descriptor wake the
// calling thread's event loop (non-blocking use with a wait object).
// Connection and socket errors are reported through the error callback with
// the errno value. Owned and used by one thread.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class QSocketNotifier;


class TSocketClient {
 public:
  enum class Lecture { Donnees, Rien, Fin };
  using TSurErreur = std::function<void(int code)>;

  TSocketClient();
  ~TSocketClient();
  TSocketClient(const TSocketClient&) = delete;
  TSocketClient& operator=(const TSocketClient&) = delete;

  void SetSurErreur(TSurErreur surErreur) { FSurErreur = std::move(surErreur); }
  // Resolves and starts connecting; false when the name cannot be resolved
  // or no socket can be made (the error callback has been called).
  bool Ouvrir(const QString& hote, uint16_t port);
  // Whether the connection is established; waits up to `attenteMs` (0: a look).
  bool Connecte(int attenteMs = 0);
  // Every byte, waiting for room as needed (at most `attenteMs` each time, -1 no limit).
  bool Envoyer(const QByteArray& octets, int attenteMs);
  Lecture Lire(QByteArray& octets, int attenteMs = 0);
  void Fermer();
  bool EstOuvert() const { return FDescripteur >= 0; }
  // The local host's name, for EHLO.
  static QString NomHoteLocal();

 private:
  void Signaler(int code);
  void ActiverNotifications();

  int FDescripteur = -1;
  bool FConnecte = false;
  TSurErreur FSurErreur;
  std::unique_ptr<QSocketNotifier> FLecture;
  std::unique_ptr<QSocketNotifier> FEcriture;
};
