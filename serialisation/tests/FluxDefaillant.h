#pragma once
// TFluxDefaillant: a memory device that accepts a given number of bytes of
// writes and then refuses the rest (a full disk, a closed pipe). A write that
// crosses the limit is cut there; every later write answers -1.

#include <QByteArray>
#include <QIODevice>
#include <algorithm>

class TFluxDefaillant : public QIODevice {
 public:
  explicit TFluxDefaillant(qint64 octetsAcceptes) : FReste(octetsAcceptes) {
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
  }

  const QByteArray& Ecrit() const { return FEcrit; }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* donnees, qint64 nombre) override {
    if (FReste <= 0) return -1;
    const qint64 accepte = std::min(nombre, FReste);
    FEcrit.append(donnees, accepte);
    FReste -= accepte;
    return accepte;
  }

 private:
  qint64 FReste;
  QByteArray FEcrit;
};
