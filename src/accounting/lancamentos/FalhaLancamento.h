#pragma once
// What stops a generator on a source row the journal cannot be built from:
// a look-up that finds nothing, an account that is not a PCASP code, a
// sub-element that is not a number. The rebuild then keeps the journal as
// it was and names the row.
#include <QString>
#include <stdexcept>

namespace tavrin {

class FalhaLancamento : public std::runtime_error {
public:
    explicit FalhaLancamento(const QString& motivo) : std::runtime_error(motivo.toStdString()), motivo_(motivo) {}
    const QString& motivo() const { return motivo_; }

private:
    QString motivo_;
};

} // namespace tavrin
