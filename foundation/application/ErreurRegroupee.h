#pragma once
// Errors as the idle services and the verifiables see them.
//
// The result types (IResultat, IErreur) belong to the serialisation, above
// this library. Down here an error is any interface (the caller queries it for
// IErreur), and an error that gathers several others is built by one creator:
// the serialisation installs its own (DefinirCreateurErreurRegroupee) when it
// registers; until then TErreurRegroupee, a plain message with its details.
// Main thread only.

#include <QList>
#include <QString>

#include "foundation/noyau/ObjetInterfacable.h"

using TErreurService = IPtr<IInterface>;

struct IErreurRegroupee : IInterface {
  static constexpr TGUID IID = "{0B8F2C71-6E0A-4C55-9B27-3D1E8A4F6C12}"_guid;
  using Parent = IInterface;
  virtual QString GetMessage() = 0;
  virtual QList<TErreurService> GetDetails() = 0;

 protected:
  ~IErreurRegroupee() = default;
};

class TErreurRegroupee : public TImplemente<TObjetInterfacable, IErreurRegroupee> {
 public:
  TErreurRegroupee(QString message, QList<TErreurService> details);
  QString GetMessage() override { return FMessage; }
  QList<TErreurService> GetDetails() override { return FDetails; }

 private:
  QString FMessage;
  QList<TErreurService> FDetails;
};

using TCreateurErreurRegroupee = TErreurService (*)(const QString& message, const QList<TErreurService>& details);

// nullptr restores the plain TErreurRegroupee.
void DefinirCreateurErreurRegroupee(TCreateurErreurRegroupee createur);
TErreurService CreerErreurRegroupee(const QString& message, const QList<TErreurService>& details);
