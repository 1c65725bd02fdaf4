#pragma once
// The generator of the SAGRES capture: one operation per file kind, each
// writing exactly the file it is given (no folder created, no name added).
// One class per layout year answers them (TSagres2018 to TSagres2021,
// chosen by criarGeradorSagres); an operation never talks to the user, it
// answers whether its file was written and, when not, why.
//
//   std::unique_ptr<ISagres> g = criarGeradorSagres(contexto);   // null for another year
//   ResultadoSagres r = g->Empenhos(pasta + "/201001032021Empenhos.txt", std::nullopt);
//   if (!r) mostrar(r.motivo);
#include "core/Contexto.h"
#include "db/Database.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace tavrin {

// The date column that the daily capture narrows a kind to.
enum class ColunaDia { Data, DataMov, DataCad };

// One day of the daily capture: the records of that day only. Absent: the
// whole competência.
struct FiltroDia {
    ColunaDia coluna = ColunaDia::Data;
    QDate dia;
};
using Dia = std::optional<FiltroDia>;

// Where the budget update writes the structure files it brings along: each
// at a name prefix followed by its own name. A capture that writes its files
// as one set also says where each is written meanwhile (gravarEm, given the
// final path), so that they take their names with the others.
struct ArquivosAdicionaisSagres {
    ArquivosAdicionaisSagres(QString prefixo = {}) : prefixo(std::move(prefixo)) {}
    QString prefixo;
    std::function<QString(const QString& final)> gravarEm;
    // The path the file `nome` is written to.
    QString caminho(const QString& nome) const
    {
        const QString final = prefixo + nome;
        return gravarEm ? gravarEm(final) : final;
    }
};

// Done, or not done and why (the file, the field and the record named).
// Done files may come with what the user must know about them (records the
// file leaves out, named).
struct ResultadoSagres {
    bool ok = true;
    QString motivo;
    QStringList avisos;
    explicit operator bool() const { return ok; }
};

// What every operation reads of the working context: the year database,
// the competência (MMAAAA), the managing unit and the revenue edition.
struct ContextoSagres {
    db::Database* banco = nullptr;
    QString competencia;                      // "MMAAAA"
    QString unidadeGestora;                   // "201001"
    int versaoReceita = kVersaoReceitaPadrao; // the revenue table's edition in use

    QString ano() const { return competencia.mid(2, 4); }
};

class ISagres {
public:
    virtual ~ISagres() = default;

    virtual ResultadoSagres Acao(const QString& local_sagres, const Dia& sqlCondicaoData) = 0;
    virtual ResultadoSagres AtualizacaoOrcamentatia(const QString& local_sagres, const Dia& sqlCondicaoData,
                                                    const ArquivosAdicionaisSagres& CaminhoArqAdicionais) = 0;
    virtual ResultadoSagres CadastroContas(const QString& local_sagres, const Dia& sqlCondicaoData) = 0;
    virtual ResultadoSagres CancelamentoRestos(const QString& local_sagres) = 0;
    virtual ResultadoSagres CodigoAgrupamentoFolhaPagamento(const QString& local_sagres) = 0;
    virtual ResultadoSagres ConciliacaoBancaria(const QString& local_sagres) = 0;
    virtual ResultadoSagres Decretos(const QString& local_sagres, const Dia& sqlCondicaoData) = 0;
    virtual ResultadoSagres DespesaExtra(const QString& local_sagres) = 0;
    virtual ResultadoSagres DiarioFinanceiro(const QString& local_sagres) = 0;
    virtual ResultadoSagres Dotacao(const QString& local_sagres, const Dia& sqlCondicaoData) = 0;
    virtual ResultadoSagres Empenhos(const QString& local_sagres, const Dia& sqlCondicaoData) = 0;
    virtual ResultadoSagres Estorno(const QString& local_sagres, const Dia& sqlCondicaoData) = 0;
    virtual ResultadoSagres EstornoDespesaExtraOrcamentaria(const QString& local_sagres) = 0;
    virtual ResultadoSagres EstornoLiquidacao(const QString& local_sagres, const Dia& sqlCondicaoData) = 0;
    virtual ResultadoSagres EstornoLiquidacaoRestos(const QString& local_sagres) = 0;
    virtual ResultadoSagres EstornoReceitaExtraOrcamentaria(const QString& local_sagres) = 0;
    virtual ResultadoSagres EstornoRetencao(const QString& local_sagres, const Dia& sqlCondicaoData) = 0;
    virtual ResultadoSagres EstornoRetencaoRestos(const QString& local_sagres) = 0;
    virtual ResultadoSagres EstornoPagamento(const QString& local_sagres, const Dia& sqlCondicaoData) = 0;
    virtual ResultadoSagres EstornoPagamentoRestos(const QString& local_sagres) = 0;
    virtual ResultadoSagres Fornecedores(const QString& local_sagres, const Dia& sqlCondicaoData) = 0;
    virtual ResultadoSagres LancamentoContabil(const QString& local_sagres) = 0;
    virtual ResultadoSagres Liquidacao(const QString& local_sagres, const Dia& sqlCondicaoData,
                                       bool folhaTerceiros) = 0;
    virtual ResultadoSagres LiquidacaoRestos(const QString& local_sagres) = 0;
    virtual ResultadoSagres Ordenador(const QString& local_sagres, const Dia& sqlCondicaoData) = 0;
    virtual ResultadoSagres Pagamentos(const QString& local_sagres, const Dia& sqlCondicaoData) = 0;
    virtual ResultadoSagres PagamentosRestos(const QString& local_sagres) = 0;
    virtual ResultadoSagres PLOAAcao(const QString& local_sagres) = 0;
    virtual ResultadoSagres PLOADotacao(const QString& local_sagres) = 0;
    virtual ResultadoSagres PLOAPrograma(const QString& local_sagres) = 0;
    virtual ResultadoSagres PLOAReceitaPrevista(const QString& local_sagres) = 0;
    virtual ResultadoSagres PLOAUnidadeOrcamentaria(const QString& local_sagres) = 0;
    virtual ResultadoSagres Programas(const QString& local_sagres, const Dia& sqlCondicaoData) = 0;
    virtual ResultadoSagres ReceitaExtra(const QString& local_sagres) = 0;
    virtual ResultadoSagres ReceitaOrcamentaria(const QString& local_sagres) = 0;
    virtual ResultadoSagres ReceitaPrevista(const QString& local_sagres) = 0;
    virtual ResultadoSagres RelacionamentoCCorrenteFontePagadora(const QString& local_sagres,
                                                                 const Dia& sqlCondicaoData) = 0;
    virtual ResultadoSagres RelacionamentoDespesaExtra(const QString& local_sagres) = 0;
    virtual ResultadoSagres RelacionamentoEmpenhoLicitacao(const QString& local_sagres) = 0;
    virtual ResultadoSagres RelacionamentoEmpenhoObra(const QString& local_sagres) = 0;
    virtual ResultadoSagres RelacionamentoEmpenhoTipoMeta(const QString& local_sagres) = 0;
    virtual ResultadoSagres RelacionamentoLiquidacaoCodigoAgrupamentoFolhaPagamento(const QString& local_sagres,
                                                                                    bool folhaTerceiros) = 0;
    virtual ResultadoSagres RelacionamentoReceitaExtra(const QString& local_sagres) = 0;
    virtual ResultadoSagres RestosInscritos(const QString& local_sagres) = 0;
    virtual ResultadoSagres Retencao(const QString& local_sagres, const Dia& sqlCondicaoData) = 0;
    virtual ResultadoSagres RetencaoRestos(const QString& local_sagres) = 0;
    virtual ResultadoSagres SaldoInicial(const QString& local_sagres) = 0;
    virtual ResultadoSagres SaldoMensal(const QString& local_sagres) = 0;
    virtual ResultadoSagres TransfConcedida(const QString& local_sagres) = 0;
    virtual ResultadoSagres TransfRecebida(const QString& local_sagres) = 0;
    virtual ResultadoSagres UnidadeOrcamentaria(const QString& local_sagres, const Dia& sqlCondicaoData) = 0;
};

// The generator of the exercise year (characters 3-6 of the competência):
// "2018" to "2021"; null for any other year.
std::unique_ptr<ISagres> criarGeradorSagres(const ContextoSagres& contexto);

} // namespace tavrin
