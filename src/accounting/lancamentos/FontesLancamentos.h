#pragma once
// Everything the journal generators read, taken once per rebuild in the
// rebuild's own transaction: the source rows typed and split by month, and
// the look-ups as hash maps (chart of accounts, bodies, managing units,
// commitments, works, assets, consolidated debts, the event rules). No
// generator runs a query of its own or searches a list per row.
//
// Each source is read in its table's order ending on its key, so one
// database always gives the same journal.
#include "accounting/lancamentos/FontesTesouraria.h"
#include "accounting/lancamentos/RegrasEventos.h"
#include "core/Currency.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>
#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace tavrin {

namespace db {
class Database;
class Transaction;
} // namespace db

// Rows of the sources, fields spelt as the columns.
struct EmpenhoFonte {
    int NEMP = 0;
    QDate DATA;
    QString ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, DETALHE_FT, SUBELEMENTO, SUBELEMENTO_STN, ANOLOA,
        MMAA, NUMEROOBRA;
    std::optional<int> TPCREDOR, NUMEROBENS, DIVIDACONSOLIDADA;
    Currency VALOR;
};
struct AnulacaoEmpenhoFonte {
    int CODIGO = 0, EMPENHO = 0;
    QDate DATA;
    Currency VALOR;
    QString MMAA;
};
struct LiquidacaoFonte {
    int CODIGO = 0, EMPENHO = 0, PARCELA = 0;
    QDate DATA;
    Currency VALOR;
    QString MMAA;
};
// A restos a pagar account of the chart: its code, ANO_RP, PCASP account
// and EXTRAORC (4 the restos of one year, 5 "Outros Exercícios").
struct ContaRestosPlano {
    int CODIGO = 0;
    QString ANO_RP, CONTABIL_PCASP;
    int EXTRAORC = 0;
};
// The account the restos of year `ano` kept under the liability `pcasp`
// open and move under: the first of `contas` on that liability for that
// year, else its first "Outros Exercícios" one of that year or a later one
// (the older restos it gathers); 0 when there is none. Never an account of
// another liability, nor one of a single later year.
int contaRestosDoPassivo(const std::vector<ContaRestosPlano>& contas, const QString& ano, const QString& pcasp);
// The chart's restos a pagar accounts, in code order.
std::vector<ContaRestosPlano> lerContasRestos(db::Database& banco, db::Transaction* t = nullptr);

// A works, asset or debt register row: the account it books and, for a
// debt, its kind (7 and 8 court orders).
struct RegistroPatrimonial {
    QString CONTABIL_PCASP;
    int TIPO = 0;
};
// The multi-year plan of one programme and action: the body of its first
// DESPESA row (in órgão order) and the sums of the plan's four years.
struct TotalPPAFonte {
    QString PROGRAMA, ACAO, ORGAO;
    std::array<Currency, 4> VL_ANO;
};
// A revenue forecast of the budget law with the treasury nature of its code
// (tbReceita of the forecast's own revenue-table version).
struct PrevisaoReceitaFonte {
    QString CODIGO, UND_GESTORA, FONTE;
    int TIPO_LANC = 0, VERSAO_REC = 0;
    Currency VL_LEIATUAL;
    std::optional<QString> CODIGOSTN; // nullopt: the code is not in tbReceita
};
struct DotacaoLOAFonte {
    QString ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE;
    Currency VL_LEIATUAL;
};
struct DecretoFonte {
    QString NUMERO, ANO;
    QDate DATA;
    QString ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, TIPO, MMAA;
    Currency VALOR, VALOR_SF, VALOR_EA, VALOR_AD, VALOR_OC;
};
struct RemanejamentoFonte {
    int CODIGO = 0;
    QString TIPO, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, ANO, MMAA, OFICIO;
    QDate DATA;
    Currency VALOR;
};
struct LiquidacaoRPFonte {
    int CODIGO = 0, EMPENHO = 0;
    QString ANO;
    QDate DATA;
    Currency VALOR;
    QString MMAA;
};
struct CancelamentoRPFonte {
    int NUMERO_EST = 0, NEMP = 0;
    QString ANO;
    QDate DATA;
    Currency VALOR;
    QString LIQUIDADO, LIQUIDADO_EXRC, MMAA;
};
// A consolidated debt contract (TBDIVIDACONSOLIDADA) and an interest row
// registered on one (TBJUROS_DIVIDA).
struct DividaFonte {
    int ID_DIVIDA = 0;
    QString ANO, ORIGEM, CONTABIL_PCASP, UND_GESTORA;
    Currency VALOR_PRINCIPAL, VALOR_CANCELADO;
};
struct JurosDividaFonte {
    int ID = 0, ID_DIVIDA = 0;
    QString MMAA, CONTABIL_PCASP;
    Currency VALOR;
};
// A restos a pagar row's key: the commitment number and its year.
using ChaveResto = std::pair<int, QString>;

// The managing unit of a source row's body.
struct UnidadeLancamento {
    QString undGestora;
    QString mscPo;
};

template <class T>
using PorMes = QHash<QString, std::vector<T>>;

class FontesLancamentos {
public:
    static FontesLancamentos ler(db::Database& banco, db::Transaction& t);

    // ATRIBUTO_SF of the accounts open for entries; nullptr when absent.
    const QString* atributoConta(const QString& codigo) const;
    // The account an exercise up to `ultimoAno` books under the older chart
    // (`antiga`), when the year's chart carries it open for entries; the
    // current account otherwise: the chart shipped for the older years is
    // of a later edition, which knows only the current one, and a line on an
    // account the year's chart lacks reaches no statement.
    QString contaDaEdicao(int ano, int ultimoAno, const char* antiga, const char* atual) const;
    // An account of the year's chart that takes no entries (a summary
    // account, ESCRITURACAO other than 'S'). An account missing from the
    // chart is not one (atributoConta answers nullptr for both).
    bool contaSintetica(const QString& codigo) const { return contasSinteticas.contains(codigo); }
    // The commitment of a number, the managing unit of a body: a row whose
    // look-up finds nothing cannot be posted (FalhaLancamento).
    const EmpenhoFonte& empenho(int nemp) const;
    UnidadeLancamento unidadeDoOrgao(const QString& orgao) const;
    const RegistroPatrimonial* obra(const QString& numero) const;
    const RegistroPatrimonial* bem(int codigo) const;
    const RegistroPatrimonial* divida(int id) const;
    // The managing unit `undGestora` with its MSC_PO (FalhaLancamento when absent).
    UnidadeLancamento unidade(const QString& undGestora) const;
    // The restos a pagar row of a commitment and year; nullptr when absent.
    const RestoAPagarFonte* resto(int nemp, const QString& ano) const;
    // The same where the row must exist: a missing one stops the generator
    // naming the commitment.
    const RestoAPagarFonte& restoObrigatorio(int nemp, const QString& ano) const;

    // Rows of one month ("MMAAAA"), in source order.
    template <class T>
    static const std::vector<T>& doMes(const PorMes<T>& fonte, const QString& mmaa)
    {
        static const std::vector<T> nenhum;
        const auto it = fonte.constFind(mmaa);
        return it == fonte.cend() ? nenhum : *it;
    }

    PorMes<EmpenhoFonte> empenhos;
    PorMes<AnulacaoEmpenhoFonte> anulacoes;
    PorMes<LiquidacaoFonte> liquidacoes;
    RegrasEventos regras;
    // Some body is a pension body (PODER 8 or 9).
    bool possuiUnidadePrevidenciaria = false;
    // The tbPContas account of the year's payable commitments (RPEXERCICIO 'S').
    std::optional<int> contaRPExercicio;

    QHash<QString, QString> atributosContas;
    QSet<QString> contasSinteticas;
    QHash<int, EmpenhoFonte> empenhoPorNumero;
    QHash<QString, QString> unidadePorOrgao; // tborgao CODIGO -> UND_GESTORA
    QHash<QString, QString> mscPoPorUnidade; // TBEMPRESA UND_GESTORA -> MSC_PO
    QHash<QString, RegistroPatrimonial> obras;
    QHash<int, RegistroPatrimonial> bens, dividas;
    // The consolidated debts in register order (NUMERO, ANO), and the
    // position of each ID_DIVIDA there; their interest by month.
    std::vector<DividaFonte> dividasConsolidadas;
    QHash<int, std::size_t> posicaoDivida;
    PorMes<JurosDividaFonte> jurosDivida;
    // The debt of an ID_DIVIDA; nullptr when absent.
    const DividaFonte* dividaConsolidada(int id) const;

    // The budget opening: plan totals by programme and action; the law's
    // forecasts and appropriations by budget year (ANOLOA), in law order.
    std::vector<TotalPPAFonte> totaisPPA;
    QHash<QString, std::vector<PrevisaoReceitaFonte>> receitasLOA;
    QHash<QString, std::vector<DotacaoLOAFonte>> dotacoesLOA;
    // Credit changes by the month they were registered in.
    PorMes<DecretoFonte> decretos;
    PorMes<RemanejamentoFonte> remanejamentos;
    // Restos a pagar by the month of their inscription, and by commitment and
    // year; their liquidations and cancellations by month.
    PorMes<RestoAPagarFonte> restos;
    QHash<ChaveResto, RestoAPagarFonte> restoPorChave;
    PorMes<LiquidacaoRPFonte> liquidacoesRP;
    PorMes<CancelamentoRPFonte> cancelamentosRP;
    // The CHAVE of a commitment's first not-processed restos payment (any
    // month, reversals included), by NEMP_RP and ANO_RP.
    QHash<ChaveResto, int> chavePagamentoRPNP;
    // The first tbPContas code holding the restos a pagar of a year (ANO_RP),
    // and the first of those on the PCASP account 213110199.
    QHash<QString, int> contaRestosPorAno, contaRestosFornecedoresPorAno;
    // The chart's restos a pagar accounts, in code order.
    std::vector<ContaRestosPlano> contasRestos;
    // contaRestosDoPassivo over the chart's restos accounts.
    int contaRestos(const QString& ano, const QString& pcasp) const;

    // The cash rows, liquidation reversals and their look-ups.
    FontesTesouraria tesouraria;

private:
    static void lerOrcamentoERestos(db::Database& banco, db::Transaction& t, FontesLancamentos& f);
};

} // namespace tavrin
