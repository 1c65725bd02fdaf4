/*
 * Builds a workbook of commitments with a balance to pay by accumulating the yearly databases into
 * one map keyed by year and commitment number. Each database first adds its own open commitments;
 * those after 2012 then apply their payments and cancellations, and 2015 its liquidations, to rows
 * already in the map. A movement only updates an existing row, so the years have to be read in
 * ascending order. The finished list is then written out, where rows settled by later movements
 * are dropped and the remaining balances become sheet formulas.
 */
#include "interchange/PlanilhaRestosAPagar.h"

#include "interchange/RotinaAnoAnterior.h"

#include "core/ArquivosDados.h"
#include "core/Interaction.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "shell/TdmAnoAnterior.h"

#include <QFile>
#include <set>
#include <xlsxwriter.h>

namespace tavrin {

namespace {

// Trimming matters beyond looks: ANOLOA read through here becomes part of the map key, and padding
// on it would make the lookups from the movement queries miss.
QString texto(const db::Query& q, const char* campo)
{
    return q.field(QString::fromLatin1(campo)).asString().trimmed();
}

// The pointer goes straight into the map, so changes through it reach the list; std::map keeps it
// valid while other rows are inserted. Null means the commitment has no row.
LinhaPlanilhaRP* linhaDe(ListaPlanilhaRP& lista, int nemp, const QString& ano)
{
    const auto it = lista.find({ano, nemp});
    return it == lista.end() ? nullptr : &it->second;
}

// An entry's position in kColunas is its sheet column, and gravarPlanilhaRP writes to fixed
// positions: entry 23, VALOR_EMP, must stay column X for the formulas to read it.
struct ColunaPlanilhaRP {
    const char* cabecalho;
    const char* formato; // of the data cells; null for none
    double largura;      // 0: the default
};

// Columns A to AG; N and O stay empty.
const ColunaPlanilhaRP kColunas[] = {
    {"NEMP", nullptr, 0},
    {"ANO", nullptr, 0},
    {"ORGAO", "00000", 0},
    {"FUNCAO", "00", 0},
    {"SUBFUNCAO", "000", 0},
    {"PROGRAMA", "0000", 0},
    {"ACAO", "0000", 0},
    {"NDESP", nullptr, 11},
    {"FONTE", "000", 0},
    {"SUBELEMENTO", "00", 0},
    {"DATA", nullptr, 11},
    {"FORNECEDOR", "00000000000000", 20},
    {"HISTORICO", nullptr, 0},
    {"", nullptr, 0},
    {"", nullptr, 0},
    {"TPCRED", nullptr, 0},
    {"NUMEROOBRA", "00000000", 0},
    {"TPMETA", nullptr, 0},
    {"NUMEROLICI", "000000000", 10},
    {"OPERADOR", "00000000000", 12},
    {"TPEMPENHO", nullptr, 0},
    {"MMAA", "000000", 0},
    {"DATACAD", nullptr, 11},
    {"VALOR_EMP", "#,##0.00", 15},
    {"VALOR_CANC_ANT", "#,##0.00", 15},
    {"VALOR_CANC_EXERC_ANT", "#,##0.00", 15},
    {"VALOR_LIQ_ANT", "#,##0.00", 15},
    {"VALOR_LIQ_EXERC_ANT", "#,##0.00", 15},
    {"VALOR_PG_ANT", "#,##0.00", 15},
    {"VALOR_PG_EXERC_ANT", "#,##0.00", 15},
    {"VALOR_RESTOS_A_PAGAR", "#,##0.00", 15},
    {"VALOR_RP_PROCESSADO", "#,##0.00", 15},
    {"VALOR_RP_NAO_PROCESSADO", "#,##0.00", 15},
};

double numero(Currency v)
{
    return double(v.raw()) / double(Currency::kScale);
}

// A commitment of the year as a row of the sheet.
LinhaPlanilhaRP linhaEmpenhoPlanilhaRP(db::Query& q, int nemp, const QString& anoLoa, Currency valor, Currency anulado,
                                       Currency pago)
{
    LinhaPlanilhaRP l;
    l.nemp = nemp;
    l.ano = anoLoa;
    l.orgao = texto(q, "ORGAO");
    l.funcao = texto(q, "FUNCAO");
    l.subfuncao = texto(q, "SUBFUNCAO");
    l.programa = texto(q, "PROGRAMA");
    l.acao = texto(q, "ACAO");
    l.ndesp = texto(q, "NDESP");
    l.fonte = texto(q, "FONTE");
    l.subelemento = texto(q, "SUBELEMENTO");
    l.data = q.field(QStringLiteral("DATA")).asDate();
    l.fornecedor = texto(q, "FORNECEDOR");
    l.historico = texto(q, "HISTORICO");
    l.tpcred = texto(q, "TPCREDOR");
    l.numeroObra = texto(q, "NUMEROOBRA");
    l.tpmeta = texto(q, "TPMETA");
    l.numeroLici = texto(q, "NUMEROLICI");
    l.tpempenho = texto(q, "TPEMPENHO");
    // The annulments are counted once, in the cancelled amount.
    l.valorEmp = valor;
    l.valorCanc = anulado;
    l.valorLiq = q.field(QStringLiteral("VL_LIQ")).asCurrency() - q.field(QStringLiteral("VL_ESTLIQ")).asCurrency();
    l.valorPg = pago;
    // Liquidated is never less than paid: with 50 liquidated and 80 paid, valorLiq becomes 80,
    // which keeps the processed balance (liquidated less paid) from starting at -30.
    if (l.valorPg > l.valorLiq)
        l.valorLiq = l.valorPg;
    return l;
}

} // namespace

void acumularExercicioPlanilhaRP(db::Database& banco, int ano, ListaPlanilhaRP& lista)
{
    db::Query q(banco);
    q.setSql(sqlEmpenhosComMovimentos());
    q.open();
    for (; !q.eof(); q.next()) {
        const Currency anulado = q.field(QStringLiteral("VL_ANULADO")).asCurrency();
        const Currency pago =
            q.field(QStringLiteral("VL_PAGO")).asCurrency() - q.field(QStringLiteral("VL_EST_PAG")).asCurrency();
        const Currency valor = q.field(QStringLiteral("VALOR")).asCurrency();
        const int nemp = q.field(QStringLiteral("NEMP")).asInt();
        const QString anoLoa = texto(q, "ANOLOA");
        // Only a positive balance enters: 1000 less 200 annulled and 500 paid leaves 300 and is
        // added, while 1000 - 200 - 800 leaves 0 and is skipped. A key already in the list keeps
        // the amounts accumulated so far.
        if (!(valor - anulado - pago > Currency()) || linhaDe(lista, nemp, anoLoa))
            continue;
        const LinhaPlanilhaRP l = linhaEmpenhoPlanilhaRP(q, nemp, anoLoa, valor, anulado, pago);
        lista.emplace(std::pair{l.ano, l.nemp}, l);
    }
    if (ano <= 2012)
        return;

    // Restos a pagar still marked as not liquidated in that year's table, when it has the mark.
    std::set<std::pair<QString, int>> naoLiquidados;
    // The mark is looked up only for 2013 and 2014. If the query fails, the set keeps whatever was
    // read, possibly nothing, and the payments below are still applied.
    if (ano < 2015) {
        try {
            db::Query n(banco);
            n.setSql(QStringLiteral("select ANO, NEMP from TBRESTOSAPG where LIQUIDADO = 'N'"));
            n.open();
            for (; !n.eof(); n.next())
                naoLiquidados.insert({n.field(0).asString().trimmed(), n.field(1).asInt()});
        } catch (const db::DbError&) {}
    }
    db::Query pg(banco);
    pg.setSql(QStringLiteral("select NEMP_RP, ANO_RP, TPLANCAMENTO, VL_EMP from TBCAIXA where RD = 2 and OE = 2 and "
                             "NEMP_RP is not null and ANO_RP >= '2012' order by NEMP_RP, ANO_RP"));
    pg.open();
    for (; !pg.eof(); pg.next()) {
        const QString anoRp = pg.field(1).asString().trimmed();
        // A payment names its commitment by original year and number. It finds no row, and is
        // passed over, when that commitment was not listed, for instance because its own year's
        // database did not open.
        LinhaPlanilhaRP* l = linhaDe(lista, pg.field(0).asInt(), anoRp);
        if (!l)
            continue;
        const Currency v = pg.field(3).asCurrency();
        // Type 1 adds and any other type subtracts: from 300 paid, a type 1 entry of 100 gives 400
        // and a type 2 entry of the same amount brings it back to 300.
        l->valorPg = pg.field(2).asInt() == 1 ? l->valorPg + v : l->valorPg - v;
        if (naoLiquidados.count({anoRp, l->nemp}))
            l->valorLiq = l->valorLiq + v;
    }
    db::Query canc(banco);
    canc.setSql(QStringLiteral("select NEMP, ANO, VALOR from TBCANCEL_RESTOS order by NEMP, ANO"));
    canc.open();
    for (; !canc.eof(); canc.next())
        if (LinhaPlanilhaRP* l = linhaDe(lista, canc.field(0).asInt(), canc.field(1).asString().trimmed()))
            l->valorCanc = l->valorCanc + canc.field(2).asCurrency();
    if (ano != 2015)
        return;
    db::Query liq(banco);
    liq.setSql(QStringLiteral("select EMPENHO, ANO, VALOR from TBLIQUIDACAO_RP order by EMPENHO, ANO"));
    liq.open();
    for (; !liq.eof(); liq.next())
        if (LinhaPlanilhaRP* l = linhaDe(lista, liq.field(0).asInt(), liq.field(1).asString().trimmed()))
            l->valorLiq = l->valorLiq + liq.field(2).asCurrency();
}

bool gravarPlanilhaRP(const ListaPlanilhaRP& lista, const CabecalhoPlanilhaRP& c, const QString& arquivo)
{
    const QString temp = arquivoTemporarioAoLado(arquivo);
    const QByteArray nome = QFile::encodeName(temp);
    lxw_workbook* wb = prepararArquivoDados(temp) ? workbook_new(nome.constData()) : nullptr;
    if (!wb) {
        QFile::remove(temp);
        return false;
    }
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    std::vector<lxw_format*> formatos;
    for (const ColunaPlanilhaRP& col : kColunas) {
        lxw_format* f = nullptr;
        if (col.formato) {
            f = workbook_add_format(wb);
            format_set_num_format(f, col.formato);
        }
        formatos.push_back(f);
    }
    // Empty text writes no cell at all. The column index also selects the format, as formatos has
    // one entry per column, null where none is set.
    const auto escrever = [&](lxw_row_t r, int col, const QString& t) {
        if (!t.isEmpty())
            worksheet_write_string(ws, r, lxw_col_t(col), t.toUtf8().constData(), formatos[std::size_t(col)]);
    };
    worksheet_write_string(ws, 0, 0, c.entidade.toUtf8().constData(), nullptr);
    for (std::size_t i = 0; i < std::size(kColunas); ++i) {
        if (kColunas[i].largura > 0)
            worksheet_set_column(ws, lxw_col_t(i), lxw_col_t(i), kColunas[i].largura, nullptr);
        if (*kColunas[i].cabecalho)
            worksheet_write_string(ws, 1, lxw_col_t(i), kColunas[i].cabecalho, nullptr);
    }
    const QString mmaa = c.competencia;
    const QString dataCad = c.hoje.toString(QStringLiteral("dd/MM/yyyy"));
    lxw_row_t r = 2;
    for (const auto& [chave, l] : lista) {
        // Checked again because later years may have settled the row: 1000 less 200 cancelled is
        // not more than 800 paid, so it is omitted, and r does not advance, leaving no blank line.
        if (!(l.valorEmp - l.valorCanc > l.valorPg))
            continue;
        worksheet_write_number(ws, r, 0, l.nemp, nullptr);
        const QString textos[] = {
            l.ano,        l.orgao,    l.funcao, l.subfuncao,   l.programa,
            l.acao,       l.ndesp,    l.fonte,  l.subelemento, l.data.toString(QStringLiteral("dd/MM/yyyy")),
            l.fornecedor, l.historico};
        for (int i = 0; i < int(std::size(textos)); ++i)
            escrever(r, i + 1, textos[i]);
        escrever(r, 15, l.tpcred);
        escrever(r, 16, l.numeroObra);
        escrever(r, 17, l.tpmeta);
        escrever(r, 18, l.numeroLici);
        escrever(r, 19, c.operador);
        escrever(r, 20, l.tpempenho);
        escrever(r, 21, mmaa);
        escrever(r, 22, dataCad);
        // The values fill X to AD, with the three EXERC_ANT columns at zero. Liquidated is raised
        // to paid once more, since later payments may have overtaken it.
        const Currency valores[] = {
            l.valorEmp, l.valorCanc, Currency(), l.valorPg > l.valorLiq ? l.valorPg : l.valorLiq,
            Currency(), l.valorPg,   Currency()};
        for (int i = 0; i < int(std::size(valores)); ++i)
            worksheet_write_number(ws, r, lxw_col_t(23 + i), numero(valores[i]), formatos[std::size_t(23 + i)]);
        // Rows are counted from 0 in the library and from 1 in formulas, so r = 2 is sheet row 3.
        const QString n = QString::number(r + 1);
        // With X = 1000, Y = 100, AA = 500 and AC = 300, the total is 600, split into 200
        // processed and 400 not processed. The two parts add up to the total.
        const QString formulas[] = {QStringLiteral("=(X%1-Y%1)-AC%1").arg(n), QStringLiteral("=AA%1-AC%1").arg(n),
                                    QStringLiteral("=(X%1-Y%1)-AA%1").arg(n)};
        for (int i = 0; i < 3; ++i)
            worksheet_write_formula(ws, r, lxw_col_t(30 + i), formulas[i].toUtf8().constData(),
                                    formatos[std::size_t(30 + i)]);
        ++r;
    }
    // The order is essential: libxlsxwriter produces the file in workbook_close, and QFile::rename
    // does not overwrite, so the old target has to go first. If closing fails, the evaluation
    // stops there and the old target is untouched.
    if (workbook_close(wb) != LXW_NO_ERROR || (QFile::exists(arquivo) && !QFile::remove(arquivo)) ||
        !QFile::rename(temp, arquivo)) {
        QFile::remove(temp);
        return false;
    }
    return true;
}

void gerarPlanilhaRPComMensagens(const ParametrosPlanilhaRP& p)
{
    ListaPlanilhaRP lista;
    for (int ano = 2012; ano <= 2015; ++ano) {
        // A year that does not open, or fails, is left out; what it added stays.
        try {
            db::Database banco;
            banco.connect(CaminhoBancoExercicio(p.conexaoAtual, ano));
            acumularExercicioPlanilhaRP(banco, ano, lista);
        } catch (const db::DbError&) {}
    }
    if (gravarPlanilhaRP(lista, p.cabecalho, p.arquivo) && p.abrir)
        p.abrir(p.arquivo);
    ui().info(QStringLiteral("Confira as informações geradas na planilha."));
}

} // namespace tavrin
