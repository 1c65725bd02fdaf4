#pragma once
// What the year's check shares among its files: the failures' collector,
// the helpers of its queries and the families of checks conferirAno runs.
#include "ConferenciaAno.h"
#include "core/Currency.h"
#include "db/Query.h"

#include <QString>
#include <QStringList>
#include <map>
#include <span>
#include <vector>

namespace tavrin::gerador::conferencia {

// Collects failures, keeping only the first few of each rule.
struct Falhas {
    QStringList& lista;
    std::map<QString, int> porRegra;
    void operator()(const QString& regra, const QString& texto)
    {
        const int n = ++porRegra[regra];
        if (n <= 5)
            lista << texto;
        else if (n == 6)
            lista << QStringLiteral("%1: mais ocorrências omitidas").arg(regra);
    }
};

inline void abrirConsulta(db::Query& q, const QString& sql, const db::Params& p)
{
    q.setSql(sql);
    q.bind(p);
    q.open();
}

inline QString dinheiro(Currency c)
{
    return c.format();
}

// The legislature's appropriations (órgãos of PODER 1) on fonte 001.
inline const QString kSqlDotacoesDoLegislativo = QStringLiteral(R"(
select count(*) from TBLOADESPESAS d join TBORGAO o on o.CODIGO = d.ORGAO where o.PODER = '1' and d.FONTE = '001')");

// The registries and what the outside files read (ConferenciaCadastrosAno.cpp).
void conferirCadastros(db::Database& banco, int ano, Falhas& falha);
void conferirArquivosExternos(db::Database& banco, int ano, Falhas& falha);

// The treasury, the monthly shares and the FUNDEB (ConferenciaTesourariaAno.cpp).
void conferirTesouraria(db::Database& banco, Falhas& falha);
void conferirRepassesEFundeb(db::Database& banco, Falhas& falha);
void conferirRestosEPassagens(db::Database& banco, Falhas& falha);

// The year's own setting (ConferenciaRegistrosAno.cpp).
void conferirRegistrosDoAno(db::Database& banco, int ano, Falhas& falha);

// The banks (ConferenciaCaixaAno.cpp).
void conferirExercicioEBancos(db::Database& banco, int ano, Falhas& falha);
void conferirCaixaPorFonte(db::Database& banco, Falhas& falha);
void conferirVinculadasGastas(db::Database& banco, Falhas& falha);
void conferirBancoDaFonte(db::Database& banco, Falhas& falha);

// The budget and the decrees (ConferenciaOrcamentoAno.cpp).
void conferirDecretosEDias(db::Database& banco, Falhas& falha);
void conferirPrevidenciaOrcamentoEEmpenhos(db::Database& banco, int ano, Falhas& falha);
void conferirCoberturaDasFontes(db::Database& banco, int ano, Falhas& falha);
void conferirLimitesDosDecretos(db::Database& banco, int ano, Falhas& falha);

// How a city's year runs (ConferenciaCidadeAno.cpp).
void conferirCamara(db::Database& banco, int ano, Falhas& falha);
void conferirPisoDoLegislativo(db::Database& banco, const std::vector<LimiteAno>& limites, Falhas& falha);
void conferirRitmoDoAno(db::Database& banco, Falhas& falha);
void conferirConsignacoes(db::Database& banco, int ano, Falhas& falha);

// A rule checked by one query over the year's tables: its name, what is
// wrong (after the row's name), and the SQL of the rows at fault (a name of
// the row, then what it holds).
struct RegraPorConsulta {
    const char* regra;
    const char* oQue;
    const char* sql;
};
// Every row each rule's query answers, named as a failure of the rule
// (ConferenciaJanelasAno.cpp).
void conferirPorConsultas(db::Database& banco, std::span<const RegraPorConsulta> regras, Falhas& falha);

// That the books are a city's: creditors, sub-elements, procurements (ConferenciaLivrosAno.cpp).
void conferirLivrosDaCidade(db::Database& banco, Falhas& falha);

// What the windows' saves ask beyond the save rules' table (ConferenciaJanelasAno.cpp).
void conferirJanelas(db::Database& banco, Falhas& falha);

// The save rules (ConferenciaRegrasAno.cpp).
void conferirRegrasGravacao(db::Database& banco, int ano, Falhas& falha);

} // namespace tavrin::gerador::conferencia
