#pragma once
// The SAGRES layouts of 2019: every file in UTF-8 without a byte-order mark.
// The later years derive from it and replace only what changed.
#include "exports/sagres/GeradorSagres.h"

namespace tavrin {

class TSagres2019 : public GeradorSagres {
public:
    using GeradorSagres::GeradorSagres;

    ResultadoSagres Empenhos(const QString& local_sagres, const Dia& sqlCondicaoData) override;

protected:
    Codificacao codificacaoMovimento(const Dia&) const override { return Codificacao::Utf8; }
    Codificacao codificacaoArquivo() const override { return Codificacao::Utf8; }
};

} // namespace tavrin
