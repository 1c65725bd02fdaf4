#pragma once
// The SAGRES layouts of 2018: the lines of 2019, in the workstation's old
// code page (Windows-1252) but for the movement files of the daily capture,
// which go in UTF-8.
#include "exports/sagres/GeradorSagres.h"

namespace tavrin {

class TSagres2018 : public GeradorSagres {
public:
    using GeradorSagres::GeradorSagres;

    ResultadoSagres Empenhos(const QString& local_sagres, const Dia& sqlCondicaoData) override;

protected:
    Codificacao codificacaoMovimento(const Dia& dia) const override
    {
        return dia ? Codificacao::Utf8 : Codificacao::Windows1252;
    }
    Codificacao codificacaoArquivo() const override { return Codificacao::Windows1252; }
};

} // namespace tavrin
