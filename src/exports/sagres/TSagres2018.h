#pragma once
// The SAGRES layouts of 2018: the lines of 2019, in the workstation's old
// code page (Windows-1252) but for the movement files of the daily capture,
// which go in UTF-8; the extra-budget files grouped per account, and the
// reversals of retentions and transfers as the court read them then.
#include "exports/sagres/GeradorSagres.h"

namespace tavrin {

class TSagres2018 : public GeradorSagres {
public:
    using GeradorSagres::GeradorSagres;

    ResultadoSagres Empenhos(const QString& local_sagres, const Dia& sqlCondicaoData) override;
    // The reversal of a retention carries the row's complement.
    ResultadoSagres EstornoRetencao(const QString& local_sagres, const Dia& sqlCondicaoData) override;
    // One line per extra-budget account and kind of row; no reversal files.
    ResultadoSagres ReceitaExtra(const QString& local_sagres) override;
    ResultadoSagres DespesaExtra(const QString& local_sagres) override;
    ResultadoSagres EstornoReceitaExtraOrcamentaria(const QString&) override { return {}; }
    ResultadoSagres EstornoDespesaExtraOrcamentaria(const QString&) override { return {}; }
    // The reversals of transfers carry kind 0.
    ResultadoSagres TransfRecebida(const QString& local_sagres) override;
    ResultadoSagres TransfConcedida(const QString& local_sagres) override;

    // The reversals of restos a pagar payments without the movement's code;
    // those of their retentions with the complement, as the commitments'.
    ResultadoSagres EstornoPagamentoRestos(const QString& local_sagres) override;
    ResultadoSagres EstornoRetencaoRestos(const QString& local_sagres) override;

    // No inscribed restos file in 2018.
    ResultadoSagres RestosInscritos(const QString&) override { return {}; }

    // No proposal files in 2018.
    ResultadoSagres PLOAAcao(const QString&) override { return {}; }
    ResultadoSagres PLOADotacao(const QString&) override { return {}; }
    ResultadoSagres PLOAPrograma(const QString&) override { return {}; }
    ResultadoSagres PLOAReceitaPrevista(const QString&) override { return {}; }
    ResultadoSagres PLOAUnidadeOrcamentaria(const QString&) override { return {}; }

protected:
    int anoOrcamento() const override { return 2018; }
    bool cadastrosDe2018() const override { return true; }
    Codificacao codificacaoMovimento(const Dia& dia) const override
    {
        return dia ? Codificacao::Utf8 : Codificacao::Windows1252;
    }
    Codificacao codificacaoArquivo() const override { return Codificacao::Windows1252; }
};

} // namespace tavrin
