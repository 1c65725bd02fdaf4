#include "reports/execucao/TQrEmi_Funcao.h"

#include "report/DbRowSources.h"

#include <QHash>

namespace tavrin {

using namespace report;

namespace {

// The sums by function, alone: an outer join on a grouped sub-select would
// be evaluated again for each function. %1 the account scope of the payment
// rows (c), %2 the commitment scope (e), %3 the same on the carried-over
// commitments (r). A carried-over commitment is its number and year; its
// movements join on both.
const QString kSqlFuncao = QStringLiteral(R"(
select FUNCAO, sum(EMP) EMPENHADO, sum(LIQ) LIQUIDADO, sum(PAG) PAGO, sum(RPI) RP_INSCRITO, sum(RPL) RP_LIQUIDADO,
       sum(RPP) RP_PAGO from (
  select e.FUNCAO, m.EMP, m.LIQ, m.PAG, cast(0 as numeric(18, 2)) RPI, cast(0 as numeric(18, 2)) RPL,
         cast(0 as numeric(18, 2)) RPP
    from (select NEMP, cast(VALOR as numeric(18, 2)) EMP, cast(0 as numeric(18, 2)) LIQ,
                 cast(0 as numeric(18, 2)) PAG from TBEMPENHO
          union all select EMPENHO, -VALOR, 0, 0 from TBESTORNOEMP
          union all select EMPENHO, 0, VALOR, 0 from TBLIQUIDACAO
          union all select EMPENHO, 0, -VALOR, 0 from TBESTORNOLIQ
          union all select c.NEMP, 0, 0, case when c.TPLANCAMENTO = 1 then c.VL_EMP else -c.VL_EMP end
            from TBCAIXA c where c.RD = 2 and c.OE = 1 and c.TPLANCAMENTO in (1, 2) %1) m
    join TBEMPENHO e on e.NEMP = m.NEMP
   where e.DATA between :inicio and :fim %2
  union all
  select r.FUNCAO, 0, 0, 0, x.RPI, x.RPL, x.RPP
    from (select NEMP, ANO, cast(VALOR_RP_P + VALOR_RP_NP as numeric(18, 2)) RPI, cast(0 as numeric(18, 2)) RPL,
                 cast(0 as numeric(18, 2)) RPP from TBRESTOSAPG
          union all select NEMP, ANO, -VALOR, 0, 0 from TBCANCEL_RESTOS
          union all select EMPENHO, ANO, 0, VALOR, 0 from TBLIQUIDACAO_RP
          union all select c.NEMP_RP, c.ANO_RP, 0, 0, case when c.TPLANCAMENTO = 1 then c.VL_EMP else -c.VL_EMP end
            from TBCAIXA c where c.RD = 2 and c.OE = 2 and c.TPLANCAMENTO in (1, 2) %1) x
    join TBRESTOSAPG r on r.NEMP = x.NEMP and r.ANO = x.ANO
   where 1 = 1 %3) u
 group by FUNCAO)");

// One decimal place on purpose: this report has always printed its amounts
// so (1234.56 as 1.234,6); not a slip for "#,##0.00".
const QString kMascara = QStringLiteral("#,##0.0");
const char* const kColunas[] = {"EMPENHADO", "LIQUIDADO", "PAGO", "RP_INSCRITO", "RP_LIQUIDADO", "RP_PAGO"};

} // namespace

ConsultaRelatorio sqlConsultaDespesaFuncao(const SelecaoDespesaFuncao& s)
{
    db::Params p{{QStringLiteral("inicio"), s.inicio}, {QStringLiteral("fim"), s.fim}};
    const QString conta =
        condicaoEscopo(s.escopo, s.grupoTrabalho, ColunasEscopo::deConta(QStringLiteral("c.CODCONTA")), p);
    const QString empenho = condicaoEscopo(
        s.escopo, s.grupoTrabalho, ColunasEscopo::deEmpenho(QStringLiteral("e.NEMP"), QStringLiteral("e.ORGAO")), p);
    // The same bound values serve the carried-over commitments' condition.
    const QString restos = QString(empenho)
                               .replace(QStringLiteral("e.NEMP"), QStringLiteral("r.NEMP"))
                               .replace(QStringLiteral("e.ORGAO"), QStringLiteral("r.ORGAO"));
    return {kSqlFuncao.arg(conta, empenho, restos), p};
}

std::shared_ptr<MemoryRowSource> consultaDespesaFuncao(db::Database& banco, const SelecaoDespesaFuncao& s)
{
    const ConsultaRelatorio c = sqlConsultaDespesaFuncao(s);
    const auto somas = queryRows(banco, c.sql, c.params);
    QHash<QString, int> linhaDaFuncao;
    for (int i = 0; i < somas->rowCount(); ++i)
        linhaDaFuncao.insert(somas->value(i, 0).asString().trimmed(), i);
    QStringList colunas{QStringLiteral("CODIGO"), QStringLiteral("DESCR")};
    for (const char* k : kColunas)
        colunas << QString::fromLatin1(k);
    auto linhas = std::make_shared<MemoryRowSource>(colunas);
    const auto funcoes = queryRows(banco, QStringLiteral("select CODIGO, DESCR from TBFUNCAO order by CODIGO"));
    for (int i = 0; i < funcoes->rowCount(); ++i) {
        std::vector<db::Value> r{funcoes->value(i, 0), funcoes->value(i, 1)};
        const int j = linhaDaFuncao.value(funcoes->value(i, 0).asString().trimmed(), -1);
        for (int k = 0; k < 6; ++k)
            r.push_back(j >= 0 ? somas->value(j, 1 + k).asCurrency() : Currency());
        linhas->addRow(std::move(r));
    }
    return linhas;
}

TQrEmi_Funcao::TQrEmi_Funcao() : FramedReport(HeaderVariant::Subtitle, PageSetup::a4Landscape())
{
    documentName = QStringLiteral("TQrEmi_Funcao");
    montarCabecalhoColunas();
    montarDetalhe();
    montarResumo();
}

void TQrEmi_Funcao::reportStart()
{
    geral_ = {};
}

std::array<Element*, 6> TQrEmi_Funcao::valoresNaBanda(Band& b, double y, const Font& f)
{
    std::array<Element*, 6> e{};
    for (int i = 0; i < 6; ++i)
        e[i] = &b.text(Col::valores + i * Col::largura, y, Col::largura, 4, {}, f, Qt::AlignRight);
    return e;
}

void TQrEmi_Funcao::montarCabecalhoColunas()
{
    Band& h = columnHeader;
    h.name = QStringLiteral("ColumnHeaderBand1");
    h.height = 10;
    const Font f = sans(7, true);
    h.text(Col::codigo, 5, 15, 4, QStringLiteral("Função"), f);
    h.text(Col::descricao, 5, 80, 4, QStringLiteral("Descrição"), f);
    h.text(Col::valores, 0.5, 3 * Col::largura, 4, QStringLiteral("Empenhos do Exercício R$"), f, Qt::AlignHCenter);
    h.text(Col::valores + 3 * Col::largura, 0.5, 3 * Col::largura, 4, QStringLiteral("Restos a Pagar R$"), f,
           Qt::AlignHCenter);
    const char* nomes[] = {"Empenhado", "Liquidado", "Pago", "Inscrito", "Liquidado", "Pago"};
    for (int i = 0; i < 6; ++i)
        h.text(Col::valores + i * Col::largura, 5, Col::largura, 4, QString::fromUtf8(nomes[i]), f, Qt::AlignRight);
    h.line(0, 9.5, page.contentWidth(), 9.5);
}

void TQrEmi_Funcao::montarDetalhe()
{
    Band& d = detail;
    d.name = QStringLiteral("DetailBand1");
    const Font f = sans(7);
    d.field(Col::codigo, 0.5, 15, 4, QStringLiteral("CODIGO"), {}, f);
    d.field(Col::descricao, 0.5, Col::valores - Col::descricao, 4, QStringLiteral("DESCR"), {}, f);
    const auto valores = valoresNaBanda(d, 0.5, f);
    const char* nomes[] = {"lbEmpenhado", "lbLiquidado", "lbPago", "lbRPInscrito", "lbRPLiquidado", "lbRPPago"};
    for (int i = 0; i < 6; ++i)
        valores[i]->named(QString::fromLatin1(nomes[i]));
    d.beforePrint = [this, valores](Band& b) {
        bool algum = false;
        for (int i = 0; i < 6; ++i) {
            const Currency v = row().currency(QString::fromLatin1(kColunas[i]));
            valores[i]->text = v.format(kMascara);
            geral_[i] += v;
            algum = algum || v != Currency();
        }
        // A function without any amount is not shown.
        b.height = algum ? 6.35 : 0;
    };
}

void TQrEmi_Funcao::montarResumo()
{
    Band& s = summary;
    s.name = QStringLiteral("SummaryBand1");
    s.height = 7;
    s.line(Col::valores, 0.5, page.contentWidth(), 0.5);
    s.text(Col::descricao, 1.5, 60, 4, QStringLiteral("Total R$"), sans(7, true));
    const auto valores = valoresNaBanda(s, 1.5, sans(7, true));
    frame.addSignatureBlock(s, 8);
    s.beforePrint = [this, valores](Band&) {
        for (int i = 0; i < 6; ++i)
            valores[i]->text = geral_[i].format(kMascara);
        impresso_ = geral_;
    };
}

} // namespace tavrin
