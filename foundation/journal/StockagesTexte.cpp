/*
 * Carries logger text to its destinations. TDualStorage repeats each call on two storages and
 * skips a null one. The line buffers gather text until adln, then hand the line to flush, which
 * sends it to the debug messages, a memo or a message box. The stream storage writes UTF-8 bytes
 * at once. TDbgStorage joins these: a memory stream first, a replaceable echo second.
 */
#include "foundation/journal/StockagesTexte.h"

#include <QDebug>
#include <QFileDevice>

#include "foundation/application/MessageSimple.h"

TDualStorage::TDualStorage(std::unique_ptr<TTextStorage> aStorage1, std::unique_ptr<TTextStorage> aStorage2)
    : FStorage1(std::move(aStorage1)), FStorage2(std::move(aStorage2)) {}

void TDualStorage::clear() {
  if (FStorage1) FStorage1->clear();
  if (FStorage2) FStorage2->clear();
}

void TDualStorage::ad(const QString& aStr) {
  if (FStorage1) FStorage1->ad(aStr);
  if (FStorage2) FStorage2->ad(aStr);
}

void TDualStorage::ad_() {
  if (FStorage1) FStorage1->ad_();
  if (FStorage2) FStorage2->ad_();
}

void TDualStorage::adln() {
  if (FStorage1) FStorage1->adln();
  if (FStorage2) FStorage2->adln();
}

void TStringBuffer::adln() {
  flush(fBuffer);
  fBuffer.clear();
}

void TStringBuffer::FlusherLigneOuverte() {
  // The buffer is emptied before flush runs, so a second call finds nothing left to send.
  if (!fBuffer.isEmpty()) flush(std::exchange(fBuffer, QString()));
}

void TDebugStorage::flush(const QString& aStr) { qDebug().noquote() << aStr; }

void TMemoStorage::flush(const QString& aStr) {
  if (!FMemo) return;
  FMemo->AjouterLigne(aStr);
  FMemo->DefilerEnBas();
}

void TDialogStorage::flush(const QString& aStr) {
  AfficherMessageSimple(true, aStr, QStringLiteral("Debug log"), GenreMessage::Information, BoutonsMessage::Fermer);
}

void TUTF8StreamStorage::clear() {
  if (auto* tampon = qobject_cast<QBuffer*>(FStream)) {
    // Clearing the bytes leaves the buffer's position where it was; without the seek the next
    // write would start at the old offset.
    tampon->buffer().clear();
    tampon->seek(0);
  } else if (auto* fichier = qobject_cast<QFileDevice*>(FStream)) {
    fichier->resize(0);
    fichier->seek(0);
  }
}

void TUTF8StreamStorage::ad(const QString& aStr) {
  if (!aStr.isEmpty()) FStream->write(aStr.toUtf8());
}

void TUTF8StreamStorage::ad_() { FStream->write(" ", 1); }

void TUTF8StreamStorage::adln() { FStream->write("\r\n", 2); }

// The base is built before FMemStream exists, so the first storage starts null and is set once the
// stream is open.
TDbgStorage::TDbgStorage() : TDualStorage(nullptr, std::make_unique<TNilStorage>()) {
  FMemStream = std::make_unique<QBuffer>();
  FMemStream->open(QIODevice::ReadWrite);
  FStorage1 = std::make_unique<TMemStreamStorage>(FMemStream.get());
}

TDbgStorage::~TDbgStorage() {
  // The storages on the stream go before it.
  FStorage1.reset();
  FStorage2.reset();
}

void TDbgStorage::adln() {
  // The exchange makes the line end serve once: the text goes to both storages, and later lines go
  // without it until SetLineEnd is called again.
  if (!FLineEnd.isEmpty()) TDualStorage::ad(std::exchange(FLineEnd, QString()));
  TDualStorage::adln();
}

void TDbgStorage::SetEcho(std::unique_ptr<TTextStorage> echo) {
  // A null echo becomes a TNilStorage. The replaced echo is destroyed here, so a line buffer still
  // holding an open line flushes it now.
  FStorage2 = echo ? std::move(echo) : std::make_unique<TNilStorage>();
}
