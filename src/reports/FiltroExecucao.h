#pragma once
// What the report launcher hands down to a report: the period of filter 03,
// the competência for printing, the print scope with the work group, and the
// nine filters, as typed values. Reports turn them into SQL conditions
// through the helpers below, always with bound parameters: no text the user
// typed or picked reaches the SQL.
//
//   db::Params p{{"inicio", f.inicio}, {"fim", f.fim}};
//   QString sql = kSql + condicaoEscopo(f, ColunasEscopo::deEmpenho("e.nemp", "e.orgao"), p);
#include "core/Competencia.h"
#include "db/Database.h"
#include "execution/ExtratoFornecedor.h"
#include "shell/EscopoImpressao.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace tavrin {

struct FiltroExecucao {
    // Filter 03 and the competência for printing.
    QDate inicio, fim;
    Competencia competencia{1, 2021};
    EscopoImpressao escopo = EscopoImpressao::GrupoTrabalho;
    int grupoTrabalho = 0;
    QString conta;               // 01 "Conta Reduzida" (digits)
    bool detalhar = false;       // 02 "Detalhar (Histórico)"
    QString codigoReceita;       // 04, digits without the points
    QString numeroLicitacao;     // 05
    QString modalidadeLicitacao; // 06, the first two characters of the text, as typed
    QString ano;                 // 07
    QString obra;                // 08
    bool soEstorno = false;      // 09 "Só Estorno"
    bool imprimirDataHora = false;

    // dd/mm/aaaa, as the titles print them.
    QString dataInicialPeriodo() const;
    QString dataFinalPeriodo() const;
    // "PERÍODO: 01/03/2021" + ligacao + "31/03/2021"
    QString linhaPeriodo(const QString& ligacao = QStringLiteral(" até ")) const;
};

// The columns, with their table alias, that the print scope and filter 01
// restrict; an empty name leaves that part out.
struct ColunasEscopo {
    QString numeroEmpenho; // group scope: the work group's block of commitment numbers
    QString orgao;         // group scope without a number: the work group's órgãos; UG scope: not incorporated
    QString conta;         // group scope: the work group's accounts; UG scope: groups of no incorporated body
    QString contaFiltro;   // filter 01: the bank account
    QString chaveFiltro;   // filter 01 also matches this counterpart column ("conta ou chave")

    // A commitment table: its number column and its órgão column.
    static ColunasEscopo deEmpenho(const QString& numero, const QString& orgao);
    // A table with an órgão only.
    static ColunasEscopo deOrgao(const QString& orgao);
    // A treasury table: the bank account, and the columns filter 01 compares.
    static ColunasEscopo deConta(const QString& conta, const QString& contaFiltro = {}, const QString& chave = {});
};

// The conditions of the print scope and of filter 01 (" and ..." each),
// with their values added to `params` (names beginning "escopo").
QString condicaoEscopo(const FiltroExecucao& f, const ColunasEscopo& colunas, db::Params& params);
// The print scope alone, for callers outside the launcher.
QString condicaoEscopo(EscopoImpressao escopo, int grupoTrabalho, const ColunasEscopo& colunas, db::Params& params);

// The field filter of TFrmSelecaoCampo on a commitment alias: NDESP begins
// with the code, any other field equals it; empty without a filter.
QString condicaoCampo(const std::optional<FiltroExtrato>& filtro, const QString& alias, db::Params& params);

// Filters 05 and 06 on the procurement columns of an alias.
QString condicaoLicitacao(const FiltroExecucao& f, const QString& alias, db::Params& params);

// The SQL of a report's main query with its bound values (what the query
// function runs; a benchmark runs it bare).
struct ConsultaRelatorio {
    QString sql;
    db::Params params;
};

// Commitment number bounds of a work group: G000000 and (G+1)000000, both excluded.
std::int64_t inicioBlocoGrupo(int grupo);
std::int64_t fimBlocoGrupo(int grupo);

// Checks of the launcher's fields.
inline const QString kMsgAnoInvalido = QStringLiteral("Ano inválido!");
// Filter 07: empty, or four characters.
bool anoFiltroValido(const QString& ano);

} // namespace tavrin
