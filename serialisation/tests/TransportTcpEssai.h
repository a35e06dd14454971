#pragma once
// The order side of a loopback TCP connection, with a small frame of the
// tests' own: code, connection, length (three int32), then the bytes. The
// requests received are run for the connection `Connexion`.

#include <QTcpSocket>
#include <cstring>

#include "serialisation/ordres/InterlocuteurReseau.h"

class TTransportTcpEssai : public TCommuniquantOrdres {
 public:
  TTransportTcpEssai(QTcpSocket* socket, uint32_t connexion) : FSocket(socket), FConnexion(connexion) {
    QObject::connect(FSocket, &QTcpSocket::readyRead, [this] { Lire(); });
    QObject::connect(FSocket, &QTcpSocket::disconnected, [this] { SignalerPerteConnexion(); });
  }
  bool EstConnecte() override { return FSocket->state() == QAbstractSocket::ConnectedState; }

 protected:
  void EnvoyerTrame(uint32_t code, uint32_t, const QByteArray& contenu) override {
    const uint32_t entete[3] = {code, FConnexion, uint32_t(contenu.size())};
    FSocket->write(reinterpret_cast<const char*>(entete), sizeof entete);
    FSocket->write(contenu);
    FSocket->flush();
  }

 private:
  void Lire() {
    FRecu += FSocket->readAll();
    while (FRecu.size() >= 12) {
      uint32_t entete[3];
      std::memcpy(entete, FRecu.constData(), sizeof entete);
      if (FRecu.size() < 12 + qsizetype(entete[2])) return;
      const QByteArray contenu = FRecu.mid(12, qsizetype(entete[2]));
      FRecu.remove(0, 12 + qsizetype(entete[2]));
      RecevoirTrame(entete[0], FConnexion, contenu);
    }
  }

  QTcpSocket* FSocket;
  uint32_t FConnexion;
  QByteArray FRecu;
};
